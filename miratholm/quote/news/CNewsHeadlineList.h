// One news window's own filtered copy of the headlines in the news cache's store, newest first.
// The window fills it with Query when its filter changes, inserts single announced headlines
// with InsertNew, reads entries for painting and asks it for an article's text. The filter
// rules (provider, category, marked-only, symbol and date range) are the stored headline's.
// UI thread only, like the store it copies from.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "miratholm/quote/news/CNewsCage.h"
#include "platform/mfc/CStringArray.h"

// The codes the quote service relates to a symbol for news (the stock manager's relation 5);
// out is emptied first. Installed by whoever holds the stock manager; without one a symbol has
// no related codes.
using NewsRelationLookup = std::function<BOOL(const CString& symbol, CStringArray* out)>;
void SetNewsRelationLookup(NewsRelationLookup lookup);

// The tests of a stored headline against a window's filter. The code arrays must be sorted
// (byte order); NULL counts as empty.
BOOL NewsPassesFilter(const CNewsHeadlineItem& item, const CNewsSourceList* filter, const CStringArray* symbols,
                      const CStringArray* categoryCodes);
BOOL NewsPassesDateRange(const CNewsHeadlineItem& item, const CNewsSourceList* filter, const CString& from,
                         const CString& to);
// Provider id, date, time and title all equal.
BOOL NewsIsSameHeader(const NEWS_HEADER& a, const NEWS_HEADER& b);
// Fills the item's symbol and category texts from its header's codes (see the .cpp).
void NewsBuildCodeText(const CStringArray* symbols, const CNewsSourceList* filter, CNewsHeadlineItem& item);
// Sorts a code array in byte order.
void NewsSortCodes(CStringArray& codes);

class CNewsHeadlineList {
 public:
  CNewsHeadlineList() = default;
  CNewsHeadlineList(const CNewsHeadlineList&) = delete;
  CNewsHeadlineList& operator=(const CNewsHeadlineList&) = delete;
  virtual ~CNewsHeadlineList();

  virtual void Release();
  // Refills the list: every stored headline (newest first) that passes the filter, at most
  // maxCount of them (-1: no limit). FALSE without a cage.
  virtual BOOL Query(const CNewsSourceList* filter, const CStringArray* symbols, const CStringArray* categoryCodes,
                     const CString& from, const CString& to, int maxCount);
  // Inserts the announced headline at its place; 1 when inserted, 0 when the store does not
  // hold it, the filter rejects it or the list holds it already. Cut back to maxCount after.
  virtual int InsertNew(const NEWS_NOTICE* notice, const CNewsSourceList* filter, const CStringArray* symbols,
                        const CStringArray* categoryCodes, const CString& from, const CString& to, int maxCount);
  // Appends the trimmed codes of the checked categories and sorts; FALSE for a NULL source.
  virtual BOOL GetCheckedCategoryCodes(const CNewsSourceList* src, CStringArray* out);
  // out = the symbol's related codes followed by the symbol.
  virtual BOOL AddSymbolRelations(const CString& symbol, CStringArray* out);
  virtual int GetCount() const { return static_cast<int>(m_items.size()); }
  // A copy of entry i's header (no buffers); FALSE for a bad index or a NULL out.
  virtual BOOL GetHeader(int i, NEWS_HEADER* out) const;
  // The first entry with the same provider id, date, time and title; -1 when none.
  virtual int FindHeader(const NEWS_HEADER* header) const;
  virtual BOOL IsSameNews(int i, const NEWS_NOTICE* notice) const;
  // Asks the quote service to send the news of each symbol again ("" for all when NULL), then
  // empties the list.
  virtual void RequestUpdate(const CStringArray* symbols);

  BOOL SetCage(CNewsCage* cage);
  CNewsCage* GetCage() const { return m_cage; }
  void Clear() { m_items.clear(); }
  CNewsHeadlineItem* GetItem(int i) const;
  // The text of entry i; the caller frees *text with delete[].
  BOOL GetDetail(int i, char** text, int* length) const;
  // For each symbol its related codes and itself, sorted.
  BOOL CollectSymbols(const std::vector<CString>& watched, CStringArray* out);

 private:
  std::vector<std::unique_ptr<CNewsHeadlineItem>> m_items;
  CNewsCage* m_cage = nullptr;
};
