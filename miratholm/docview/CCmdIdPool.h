// Command ids for menu items built at run time (function menus, favourites and other lists):
// each id of a fixed range is handed out once, with the item's URL, menu caption and title kept
// under it, so that the command and its state can find the item again. The search for a free id
// starts one above the last id handed out and wraps to the first id of the range; the limit
// itself is never handed out.
#pragma once
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/mfc/CString.h"

class CCmdIdPool {
 public:
  CCmdIdPool();
  virtual ~CCmdIdPool();
  CCmdIdPool(const CCmdIdPool&) = delete;
  CCmdIdPool& operator=(const CCmdIdPool&) = delete;

  // Clears the pool; ids from first up to limit (exclusive).
  void SetRange(WORD wFirst, WORD wLimit);
  // The id of the new item; 0 when the range is full.
  WORD Add(const CString& strUrl, const CString& strCaption, const CString& strTitle);
  // FALSE (texts unchanged) for an id not in use.
  BOOL Lookup(WORD wId, CString& strUrl, CString& strCaption, CString& strTitle) const;
  BOOL Remove(WORD wId);
  void Clear();
  WORD GetHint() const { return m_wHint; }
  int GetCount() const { return (int)m_entries.GetCount(); }
  WORD First() const { return m_wFirst; }
  WORD Limit() const { return m_wLimit; }

  struct Entry {
    WORD id;
    CString url, caption, title;
  };
  // The entry of an id in use, NULL otherwise; valid until the id is removed or the pool cleared.
  const Entry* Find(WORD wId) const;

 private:
  WORD FindFree() const;

  CMapWordToPtr m_entries;
  WORD m_wFirst = 0;
  WORD m_wLimit = 0;
  WORD m_wHint = 0;
};

// The main frame's four pools.
constexpr WORD kCmdPool1First = 2001, kCmdPool1Limit = 3500;
constexpr WORD kCmdPool2First = 20001, kCmdPool2Limit = 24000;
constexpr WORD kCmdPool3First = 3501, kCmdPool3Limit = 4000;
constexpr WORD kCmdPool4First = 24001, kCmdPool4Limit = 25000;
