// The news headlines of one symbol as the quote library offers them: a news-symbol handle, a
// copy of its headline records, reloaded when told, and the text of one headline on request.
// The stock manager creates it (CStockMgr::CreateStockNews); its users delete it when done.
#pragma once
#include "clientlibs/HalpProxy/HalpNews.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

class CStockNewsItem {
 public:
  CStockNewsItem();
  explicit CStockNewsItem(const StockNewsHeadline& rec) : m_rec(rec) {}
  CStockNewsItem(const CStockNewsItem& other) = default;
  virtual ~CStockNewsItem() = default;
  StockNewsHeadline m_rec;
};

class CStockNews {
 public:
  CStockNews() = default;
  CStockNews(const CStockNews&) = delete;
  CStockNews& operator=(const CStockNews&) = delete;
  virtual ~CStockNews();

  // Opens the news of the symbol over `kind` days from the key date; FALSE (closed) for an
  // empty symbol or key, a kind below 1, or when the library has no news of the symbol.
  BOOL Open(const char* symbol, const char* key, int kind);
  // Copies the headlines again; FALSE (no items) without a handle or when the library fails.
  BOOL Reload();
  void Close();
  void ClearAndClose();
  int GetCount() const { return static_cast<int>(m_items.GetSize()); }
  BOOL GetHeadline(int index, void* out) const;
  // Index of the first item equal to the record (-1 none).
  int FindHeadline(const StockNewsHeadline* rec) const;
  BOOL Equals(const CStockNews& other) const;
  // A notification for this accessor's symbol, key and kind reloads it (TRUE).
  BOOL OnNewsNotify(const StockNewsNotify* rec);
  // Whether the notification names the item's headline.
  BOOL MatchesNotify(int index, const StockNewsNotify* rec) const;
  // The text of the item's headline (freed by the caller with delete[]).
  BOOL RequestDetail(int index, char** content, int* length);
  int GetKind() const { return m_kind; }

 private:
  const CStockNewsItem* Item(int index) const;
  void DeleteItems();

  HSTOCKNEWS m_hNews = nullptr;
  CString m_symbol;
  CString m_key;
  int m_kind = 0;
  CPtrArray m_items;  // owned CStockNewsItem*
};
