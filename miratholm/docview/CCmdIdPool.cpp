/*
 * Hands out ids from a WORD range and owns one heap Entry per id in a map of untyped pointers.
 * SetRange must come before the first Add, because the default range 0 to 0 holds no id. Add asks
 * FindFree for an id and advances the hint, while Remove and Clear free entries, with Clear also
 * resetting the hint.
 */
#include "miratholm/docview/CCmdIdPool.h"

#include <new>

CCmdIdPool::CCmdIdPool() : m_entries(10) {}

CCmdIdPool::~CCmdIdPool() { Clear(); }

void CCmdIdPool::SetRange(WORD wFirst, WORD wLimit) {
  Clear();
  m_wFirst = wFirst;
  m_wLimit = wLimit;
  m_wHint = wFirst;
}

// Searches from above the hint to the limit, then from the first id. With 10 to 15 and hint 10 the
// order is 11, 12, 13, 14, 10. 0xFFFF can mean "none" because the exclusive limit keeps it out of
// the range.
WORD CCmdIdPool::FindFree() const {
  void* used = nullptr;
  const WORD start = (WORD)(m_wHint + 1);
  for (unsigned id = start; id < m_wLimit; ++id)
    if (!m_entries.Lookup((WORD)id, used)) return (WORD)id;
  for (unsigned id = m_wFirst; id < start && id < m_wLimit; ++id)
    if (!m_entries.Lookup((WORD)id, used)) return (WORD)id;
  return 0xFFFF;
}

WORD CCmdIdPool::Add(const CString& strUrl, const CString& strCaption, const CString& strTitle) {
  const WORD id = FindFree();
  if (id == 0xFFFF) return 0;
  Entry* entry = new (std::nothrow) Entry{id, strUrl, strCaption, strTitle};
  if (!entry) return 0;
  m_entries.SetAt(id, entry);
  ++m_wHint;
  return id;
}

BOOL CCmdIdPool::Lookup(WORD wId, CString& strUrl, CString& strCaption, CString& strTitle) const {
  void* p = nullptr;
  if (!m_entries.Lookup(wId, p) || !p) return FALSE;
  const Entry* entry = static_cast<const Entry*>(p);
  strUrl = entry->url;
  strCaption = entry->caption;
  strTitle = entry->title;
  return TRUE;
}

const CCmdIdPool::Entry* CCmdIdPool::Find(WORD wId) const {
  void* p = nullptr;
  return m_entries.Lookup(wId, p) ? static_cast<const Entry*>(p) : nullptr;
}

BOOL CCmdIdPool::Remove(WORD wId) {
  void* p = nullptr;
  if (!m_entries.Lookup(wId, p)) return FALSE;
  delete static_cast<Entry*>(p);
  m_entries.RemoveKey(wId);
  return TRUE;
}

void CCmdIdPool::Clear() {
  POSITION pos = m_entries.GetStartPosition();
  while (pos) {
    WORD id;
    void* p;
    m_entries.GetNextAssoc(pos, id, p);
    // The cast back to Entry is needed for the three strings to be destroyed.
    delete static_cast<Entry*>(p);
  }
  m_entries.RemoveAll();
  m_wHint = m_wFirst;
}
