// The program's one news cache: the quote service's news categories, one provider object per
// news provider (it starts the provider's news with the service, holds its news days and loads
// their headlines) and the headline store every news window reads, newest first.
//
// The cache changes only from the quote service's news notifications, which the stock manager
// hands to CNewsCage::OnNotify before it passes them on to the news windows. Windows read it
// through a CNewsSourceList snapshot (providers the login may use, categories, the user's check
// marks and filter switches) that they own. Everything here runs on the UI thread.
#pragma once
#include <ctime>
#include <memory>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

// Local time of a date yyyymmdd and a time hhmmss; 0 when the date is missing, not 8 digits or
// has a year, month or day of 0. A time that is missing or not 6 digits counts as 00:00:00.
time_t ParseNewsTime(const char* date, const char* time);

// One stored headline. The item owns its header's two buffers; a copy (a window's list entry)
// has both set to null.
class CNewsHeadlineItem {
 public:
  CNewsHeadlineItem();
  CNewsHeadlineItem(const CNewsHeadlineItem& other);
  CNewsHeadlineItem& operator=(const CNewsHeadlineItem& other);
  virtual ~CNewsHeadlineItem();

  // Frees the header's buffers, zeroes the numbers and the header, stripe flag back to 1.
  void Reset();

  int m_nMark = 0;       // mark word of the news day it came from
  time_t m_tTime = 0;    // ParseNewsTime of the header's date and time
  CString m_strKey;      // "provider,date,serial"
  CString m_strSymbols;  // the header's symbol codes joined by ","
  CString m_strCategories;
  NEWS_HEADER m_header;
  BYTE m_bStripe = 1;    // alternate-row shading
};

// Every headline loaded, ordered by time, then provider code, then serial, each descending.
class CNewsStore {
 public:
  CNewsStore() = default;
  CNewsStore(const CNewsStore&) = delete;
  CNewsStore& operator=(const CNewsStore&) = delete;
  virtual ~CNewsStore();

  // Takes the header with its buffers (the caller's header is zeroed). A headline equal in
  // time, provider and serial to a stored one replaces it in place.
  void Insert(int nMark, time_t tTime, const CString& key, NEWS_HEADER* header);
  CNewsHeadlineItem* GetAt(int i) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void RemoveProvider(const char* id);
  void RemoveAll();

 private:
  std::vector<std::unique_ptr<CNewsHeadlineItem>> m_items;
};

// One provider of the quote service: its news days, their handles and the loading of their
// headlines into the store. The reference count counts the windows that want the provider's live
// news; it survives Setup and Release.
class CgoxNewsProviderInfo {
 public:
  CgoxNewsProviderInfo();
  CgoxNewsProviderInfo(const CgoxNewsProviderInfo&) = delete;
  CgoxNewsProviderInfo& operator=(const CgoxNewsProviderInfo&) = delete;
  virtual ~CgoxNewsProviderInfo();  // Release(TRUE)

  BOOL Setup(const NEWS_PROVIDER* record, CNewsStore* store);
  // Drops the provider's headlines from the store, lets the day handles go and forgets the days;
  // stops the provider's news with the service when windows still want it or bForce is set.
  void Release(BOOL bForce);
  void AddNews();
  void RemoveNews();
  int GetRefCount() const { return m_nRef; }

  const NEWS_PROVIDER* GetRecord() const { return &m_record; }
  int GetSymbolInfoCount() const { return static_cast<int>(m_days.size()); }
  NEWS_SYMBOL_INFO* GetSymbolInfo(int i);
  int FindSymbolInfo(const char* dayCode) const;
  HNEWSSYMBOL GetSymbolHandle(int i) const;
  // Loads count headlines of a day from serial first into the store and raises the day's highest
  // serial to the last one asked for. FALSE without a store, day, handle or with count <= 0.
  BOOL LoadHeadlines(int day, int first, int count);

 private:
  int m_nRef = 0;
  NEWS_PROVIDER m_record;
  std::vector<NEWS_SYMBOL_INFO> m_days;
  std::vector<HNEWSSYMBOL> m_handles;  // index-aligned with m_days; null where none was given
  CNewsStore* m_store = nullptr;
};

// A window's snapshot of the news sources: providers, categories, check marks and the five
// filter switches. Index arguments outside the records make getters return 0 and setters do
// nothing.
class CNewsSourceList {
 public:
  CNewsSourceList() = default;
  CNewsSourceList(const CNewsSourceList&) = delete;
  CNewsSourceList& operator=(const CNewsSourceList&) = delete;

  virtual void Release();
  virtual int GetProviderCount() const;
  virtual BOOL GetProvider(int i, NEWS_PROVIDER* out) const;
  virtual BOOL GetFilterProvider() const { return m_bFilterProvider; }
  virtual BOOL IsProviderChecked(int i) const;
  virtual void SetFilterProvider(BOOL b) { m_bFilterProvider = b ? 1 : 0; }
  virtual void SetProviderChecked(int i, BOOL b);
  virtual int GetCategoryCount() const;
  virtual BOOL GetCategory(int i, NEWS_CATEGORY* out) const;
  virtual BOOL GetFilterCategory() const { return m_bFilterCategory; }
  virtual BOOL IsCategoryChecked(int i) const;
  virtual void SetFilterCategory(BOOL b) { m_bFilterCategory = b ? 1 : 0; }
  virtual void SetCategoryChecked(int i, BOOL b);
  virtual BOOL GetFilterMarked() const { return m_bFilterMarked; }
  virtual void SetFilterMarked(BOOL b) { m_bFilterMarked = b ? 1 : 0; }
  virtual BOOL GetFilterSymbol() const { return m_bFilterSymbol; }
  virtual void SetFilterSymbol(BOOL b) { m_bFilterSymbol = b ? 1 : 0; }
  virtual BOOL GetFilterDate() const { return m_bFilterDate; }
  virtual void SetFilterDate(BOOL b) { m_bFilterDate = b ? 1 : 0; }
  virtual ~CNewsSourceList();

  // Clears the snapshot and takes both arrays (allocated with new[]); every mark starts at 0.
  void Assign(NEWS_PROVIDER* providers, int nProviders, NEWS_CATEGORY* categories, int nCategories);
  void Clear();

 private:
  NEWS_PROVIDER* m_providers = nullptr;
  int m_nProviders = 0;
  NEWS_CATEGORY* m_categories = nullptr;
  int m_nCategories = 0;
  std::vector<int> m_providerMarks;
  std::vector<int> m_categoryMarks;
  int m_bFilterProvider = 0;
  int m_bFilterCategory = 0;
  int m_bFilterMarked = 0;
  int m_bFilterSymbol = 0;
  int m_bFilterDate = 0;
};

class CNewsCage : public CObject {
  DECLARE_DYNCREATE(CNewsCage)

 public:
  CNewsCage();
  CNewsCage(const CNewsCage&) = delete;
  CNewsCage& operator=(const CNewsCage&) = delete;
  ~CNewsCage() override;

  // The edition identity of the program, passed with every headline and text request.
  static void SetEditionIdentity(const CString& edition);
  static const CString& GetEditionIdentity();

  void LoadCategories();
  void FreeCategories();
  int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
  BOOL GetCategory(int i, NEWS_CATEGORY* out) const;

  // id NULL reloads every provider; a provider list that changed also reloads every one.
  void ReloadProviders(const char* id);
  // id NULL deletes every provider object and empties the store; otherwise deletes that id's
  // objects and leaves their slots empty.
  void RemoveProviders(const char* id);
  int GetProviderCount() const { return static_cast<int>(m_providers.size()); }
  BOOL GetProviderAt(int i, CgoxNewsProviderInfo** out) const;
  BOOL GetProviderRecord(int i, NEWS_PROVIDER* out) const;
  CgoxNewsProviderInfo* FindProvider(const char* id) const;

  // A provider's live news (NULL or "" for every provider): counted per provider.
  void AddNews(const char* id);
  void RemoveNews(const char* id);

  BOOL FillSourceList(CNewsSourceList* out) const;
  // The text of a stored headline; the caller frees *text with delete[].
  BOOL GetNewsDetail(const NEWS_HEADER* header, char** text, int* length) const;

  int GetHeadlineCount() const { return m_store.GetCount(); }
  CNewsHeadlineItem* GetHeadline(int i) const { return m_store.GetAt(i); }
  int FindHeadline(const char* providerId, const char* date, int serial) const;
  BOOL GetLastNewsDay(CString* out) const;
  BOOL GetFirstNewsDay(CString* out) const;
  void ClearHeadlines() { m_store.RemoveAll(); }
  void RemoveProviderHeadlines(const char* id) { m_store.RemoveProvider(id); }

  // Takes a quote-service news notification (kinds 12, 16-19, 23); TRUE when the notification
  // is for the news windows.
  virtual BOOL OnNotify(int kind, const void* data);

 private:
  BOOL NewsDay(BOOL last, CString* out) const;

  std::vector<NEWS_CATEGORY> m_categories;
  std::vector<std::unique_ptr<CgoxNewsProviderInfo>> m_providers;  // a slot may be empty
  CNewsStore m_store;
};
