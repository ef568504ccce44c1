#include "miratholm/common/text/RecentSymbols.h"

#include <new>

#include "miratholm/common/global/IStockMgr.h"
#include "platform/mfc/CWinApp.h"

namespace {
constexpr const char* kSection = "MiratSymbolEntry";
constexpr const char* kEntryFormat = "MiratSymbol #%d";
}  // namespace

// ---- CSymbolMRUList ------------------------------------------------------------------------------

CSymbolMRUList::CSymbolMRUList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                               int nMaxDispLen)
    : m_nSize(nSize < 1 ? 1 : (nSize > kMaxSize ? kMaxSize : nSize)),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat) {
  m_arrNames = new CString[static_cast<size_t>(m_nSize)];
}

CSymbolMRUList::~CSymbolMRUList() { delete[] m_arrNames; }

void CSymbolMRUList::Add(LPCTSTR lpszSymbol) {
  if (!lpszSymbol) return;
  CString id = lpszSymbol;
  if (id.GetLength() > kMaxLength) id = id.Left(kMaxLength);
  int i = 0;
  for (; i < m_nSize - 1; ++i)
    if (m_arrNames[i].CompareNoCase(id) == 0) break;
  // Found at i: slots i-1 .. 0 move down; not found (i == size - 1): the last slot drops.
  for (int j = i; j > 0; --j) m_arrNames[j] = m_arrNames[j - 1];
  m_arrNames[0] = id;
}

void CSymbolMRUList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return;
  for (int j = nIndex; j < m_nSize - 1; ++j) m_arrNames[j] = m_arrNames[j + 1];
  m_arrNames[m_nSize - 1].Empty();
}

void CSymbolMRUList::ReadList() {
  CWinApp* app = AfxGetApp();
  int kept = 0;
  for (int n = 1; n <= m_nSize; ++n) {
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), n);
    const CString text = app ? app->GetProfileString(m_strSectionName, entry, "") : CString();
    const int dot = text.Find('.');
    if (dot < 1) continue;
    if (g_pStockMgr) {
      CString name;
      if (!g_pStockMgr->LookUpSymbolGetString(2, text.Left(dot), text.Mid(dot + 1), name)) continue;
    }
    m_arrNames[kept++] = text;
  }
  for (int i = kept; i < m_nSize; ++i) m_arrNames[i].Empty();
}

void CSymbolMRUList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  app->WriteProfileString(m_strSectionName, nullptr, nullptr);
  int n = 0;
  for (int i = 0; i < m_nSize; ++i) {
    if (m_arrNames[i].IsEmpty()) continue;
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), ++n);
    app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
  }
}

// ---- CRecentSymbols ------------------------------------------------------------------------------

CRecentSymbols::~CRecentSymbols() {
  if (!m_pList) return;
  Save();
  delete m_pList;
  m_pList = nullptr;
}

void CRecentSymbols::Recreate() {
  CString copies[CSymbolMRUList::kMaxSize];
  int count = 0;
  if (m_pList)
    for (int i = 0; i < m_pList->GetSize() && count < CSymbolMRUList::kMaxSize; ++i) copies[count++] = (*m_pList)[i];
  delete m_pList;
  m_pList = nullptr;
  try {
    m_pList = new CSymbolMRUList(1, kSection, kEntryFormat, CSymbolMRUList::kMaxSize, 30);
  } catch (const std::bad_alloc&) {
    m_pList = nullptr;
    return;
  }
  // Added back from the last to the first, so the order stays as it was.
  for (int i = count - 1; i >= 0; --i)
    if (!copies[i].IsEmpty()) m_pList->Add(copies[i]);
}

BOOL CRecentSymbols::Add(const char* symbolId) {
  if (!symbolId) return FALSE;
  if (!m_pList) Recreate();
  if (m_pList) m_pList->Add(symbolId);
  return TRUE;
}

BOOL CRecentSymbols::Load() {
  Recreate();
  if (m_pList) m_pList->ReadList();
  return TRUE;
}

BOOL CRecentSymbols::Save() {
  if (!m_pList) return FALSE;
  Recreate();
  if (m_pList) m_pList->WriteList();
  return TRUE;
}

void CRecentSymbols::Clear() {
  if (!m_pList) return;
  for (int i = m_pList->GetSize() - 1; i >= 0; --i) m_pList->Remove(i);
}

BOOL SaveSymbolWindowHeight(int height) {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  return app->WriteProfileInt("", "SymbolWindowHeight", height);
}

int LoadSymbolWindowHeight() {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  return static_cast<int>(app->GetProfileInt("", "SymbolWindowHeight", -1));
}
