// The back and forward history of one document, as a browser keeps it: one record per location
// shown, with the document's title and, for pages, the key under which the page's edited state
// was kept in the page-file store; a module view's own state travels as the tag of the record's
// URL. Going to a record reopens its location through the main frame;
// while that runs the record is pending, so that the document being opened does not record
// itself again. A record that owns a stored state deletes it from the store when it goes.
//
// UI thread only.
#pragma once
#include "miratholm/docview/CUrlInfo.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

class CgoxDoc;

// The help tag a document shown in the help pane carries in its recorded URL.
inline constexpr char kHelpTag[] = ";KelvoHELP";

class CNavRecord {
 public:
  CNavRecord(const CUrlInfo& url, const CString& strTitle) : m_url(url), m_strTitle(strTitle) {}
  // Deletes the record's stored state, if any (failures are logged).
  virtual ~CNavRecord();
  CNavRecord(const CNavRecord&) = delete;
  CNavRecord& operator=(const CNavRecord&) = delete;

  CUrlInfo GetUrlInfo() const { return m_url; }
  void SetUrlInfo(const CUrlInfo& url) { m_url = url; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
  int GetModifiedLevel() const { return m_nModifiedLevel; }
  void SetModifiedLevel(int nLevel) { m_nModifiedLevel = nLevel; }
  CString GetSavedStateKey() const { return m_strKey; }
  void SetSavedStateKey(const CString& strKey) { m_strKey = strKey; }

 private:
  CUrlInfo m_url;
  CString m_strTitle;
  int m_nModifiedLevel = 0;
  CString m_strKey;
};

class CNavHistory {
 public:
  CNavHistory() = default;
  virtual ~CNavHistory();
  CNavHistory(const CNavHistory&) = delete;
  CNavHistory& operator=(const CNavHistory&) = delete;

  // FALSE for a capacity of 0 or less (only the owner is stored then).
  BOOL Init(CgoxDoc* pOwner, int nCapacity, int nListLimit);
  // After current, dropping the forward records, and the oldest when full. NULL uninitialised.
  CNavRecord* AddRecord(const CUrlInfo& url, const CString& strTitle);
  CNavRecord* GetCurrentRecord() const;
  // The record being restored, or the current one outside Go.
  CNavRecord* GetPendingRecord() const;
  BOOL RemoveAt(int nIndex);
  BOOL CanGo(int nOffset) const;
  BOOL CanGoBack() const { return CanGo(-1); }
  BOOL CanGoForward() const { return CanGo(1); }
  BOOL Go(int nOffset);
  BOOL GoBack() { return Go(-1); }
  BOOL GoForward() { return Go(1); }
  // At most the list limit of records before current, oldest first.
  int GetBackList(CPtrArray& out) const;
  // At most the list limit of records after current, nearest first.
  int GetForwardList(CPtrArray& out) const;
  void Clear();

  BOOL RecordDocument(CgoxDoc* pDoc);
  BOOL UpdateCurrent(CgoxDoc* pDoc);
  BOOL IsCurrent(CgoxDoc* pDoc) const;
  BOOL SaveCurrentState(CgoxDoc* pDoc);
  BOOL IsRestoring(CgoxDoc* pDoc) const;

  int GetCurrentIndex() const { return m_nCurrent; }
  int GetCapacity() const { return m_nCapacity; }
  CNavRecord* GetAt(int nIndex) const;

 private:
  CUrlInfo RecordedUrlOf(CgoxDoc* pDoc) const;
  BOOL Restore(CNavRecord* pRecord);
  // What opens a kept page again: its key, or the key with the symbol a following view shows.
  CString SavedPageTarget(const CString& key) const;

  CgoxDoc* m_pOwner = nullptr;
  CPtrArray m_records;
  int m_nCurrent = -1;
  int m_nCapacity = 0;
  int m_nListLimit = 0;
  int m_nPending = -1;
};
