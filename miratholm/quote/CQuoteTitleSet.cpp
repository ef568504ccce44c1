/*
 * Keeps one title set fetched from the title manager and answers questions about its columns. The
 * two select methods drop the held set and fetch another, falling back to the manager's default;
 * the object owns what it gets and deletes it in Release. The other methods read the held set and
 * give 0, an empty text or FALSE while there is none. Only IsSameAsStored goes back to the
 * manager, to compare the held set with a newly fetched one.
 */
#include "miratholm/quote/CQuoteTitleSet.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"

CQuoteTitleSet::~CQuoteTitleSet() { Release(); }

// Clearing the pointer lets Release run repeatedly, as the select methods and the destructor do.
void CQuoteTitleSet::Release() {
  delete m_pTitle;
  m_pTitle = nullptr;
}

BOOL CQuoteTitleSet::SelectAt(int nIndex) {
  Release();
  if (m_pMgr && nIndex >= 0 && nIndex < m_pMgr->GetCount() && m_pMgr->GetTitle(nIndex, &m_pTitle) && m_pTitle)
    return TRUE;
  // Drops anything a failed fetch left behind before GetDefault writes to the same pointer.
  Release();
  return m_pMgr && m_pMgr->GetDefault(&m_pTitle) && m_pTitle;
}

BOOL CQuoteTitleSet::SelectByID(const CString& id) {
  Release();
  if (m_pMgr && m_pMgr->GetTitle(id.GetString(), &m_pTitle) && m_pTitle) return TRUE;
  Release();
  return m_pMgr && m_pMgr->GetDefault(&m_pTitle) && m_pTitle;
}

void CQuoteTitleSet::GetID(CString& out) const {
  if (m_pTitle)
    out = m_pTitle->GetID();
  else
    out.Empty();
}

int CQuoteTitleSet::GetCount() const { return m_pTitle ? m_pTitle->GetCount() : 0; }

int CQuoteTitleSet::GetCycleTime() const { return m_pTitle ? m_pTitle->GetCycleTime() : 0; }

int CQuoteTitleSet::GetLevelCount() const {
  int levels = 0;
  for (int c = 0; c < GetCount() && levels < 3; c++) {
    GoxTitleField f;
    if (!m_pTitle->GetTitleField(c, &f)) return 0;
    // Looks only at levels above those already counted. With the columns 1 and 48/0/49 the first
    // gives 1, the second has a field at level 2 and gives 3, which ends the search.
    for (int l = 2; l >= levels; l--)
      if (f.nField[l] > 0) {
        levels = l + 1;
        break;
      }
  }
  return levels;
}

int CQuoteTitleSet::GetFieldAt(int nLevel, int nColumn) const {
  if (!m_pTitle || nLevel < 0 || nColumn < 0 || nColumn >= GetCount()) return 0;
  GoxTitleField f;
  if (!m_pTitle->GetTitleField(nColumn, &f)) return 0;
  // Levels above 2 count as 2. For a column 48/0/49, level 1 is empty and gives 48.
  for (int l = nLevel > 2 ? 2 : nLevel; l >= 0; l--)
    if (f.nField[l] > 0) return f.nField[l];
  return 0;
}

int CQuoteTitleSet::GetFieldName(int nLevel, int nColumn, char* buf) const {
  if (!buf) return 0;
  buf[0] = 0;
  int field = GetFieldAt(nLevel, nColumn);
  // A field other than 0 means that a set is held, so the pointer needs no test here.
  if (field == 0 || !m_pTitle->GetFieldName(field, buf)) return 0;
  return static_cast<int>(std::strlen(buf));
}

BOOL CQuoteTitleSet::HasFieldInList(int nField) const {
  if (nField <= 0 || !m_pTitle) return FALSE;
  // Whole ids: field 5 is not in a list that holds 15 or 150.
  std::string list = m_pTitle->GetFieldList().GetString();
  size_t i = 0;
  while (i < list.size()) {
    if (list[i] >= '0' && list[i] <= '9') {
      char* end = nullptr;
      long v = std::strtol(list.c_str() + i, &end, 10);
      if (v == nField) return TRUE;
      // Goes on behind the whole number; a step of one digit would find 50 and 0 inside 150.
      i = static_cast<size_t>(end - list.c_str());
    } else {
      ++i;
    }
  }
  return FALSE;
}

BOOL CQuoteTitleSet::IsSameAsStored(BOOL& bCycleChanged, BOOL& bFieldsChanged) const {
  bCycleChanged = bFieldsChanged = FALSE;
  if (!m_pMgr || !m_pTitle) return FALSE;
  CGoxTitle* stored = nullptr;
  for (int i = 0; i < m_pMgr->GetCount(); i++) {
    CGoxTitle* t = nullptr;
    if (!m_pMgr->GetTitle(i, &t) || !t) continue;
    if (t->GetID() == m_pTitle->GetID()) {
      // The match is kept and deleted at the end; every other set fetched on the way is deleted at
      // once.
      stored = t;
      break;
    }
    delete t;
  }
  if (!stored) return FALSE;
  CGoxTitle* held = m_pTitle->Copy();
  bCycleChanged = stored->GetCycleTime() != held->GetCycleTime();
  if (stored->GetCount() != held->GetCount()) {
    bFieldsChanged = TRUE;
  } else {
    for (int c = 0; c < held->GetCount() && !bFieldsChanged; c++) {
      GoxTitleField a, b;
      // Zeroed so that a column that cannot be read compares as empty fields.
      std::memset(&a, 0, sizeof(a));
      std::memset(&b, 0, sizeof(b));
      stored->GetTitleField(c, &a);
      held->GetTitleField(c, &b);
      bFieldsChanged = std::memcmp(a.nField, b.nField, sizeof(a.nField)) != 0;
    }
  }
  BOOL same = *stored == *held ? TRUE : FALSE;
  delete held;
  delete stored;
  return same;
}
