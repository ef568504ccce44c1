#include "miratholm/docview/CNavHistory.h"

#include <new>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"


namespace {

// The text without its first help tag.
CString WithoutHelpTag(const CString& text) {
  CString out = text;
  const int at = out.Find(kHelpTag);
  if (at >= 0) out = out.Left(at) + out.Mid(at + (int)(sizeof(kHelpTag) - 1));
  return out;
}

}  // namespace

CNavRecord::~CNavRecord() {
  if (m_strKey.IsEmpty()) return;
  CString err;
  if (!CContentStore::DeleteEntry(m_strKey, err))
    GoxMainLog()(64).Write("CNavRecord::~CNavRecord() --> DeleteFile Fail!!, ErrMsg = %s", (LPCSTR)err);
}

CNavHistory::~CNavHistory() { Clear(); }

BOOL CNavHistory::Init(CgoxDoc* pOwner, int nCapacity, int nListLimit) {
  m_pOwner = pOwner;
  if (nCapacity <= 0) return FALSE;
  try {
    Clear();
    m_records.SetSize(nCapacity);
    for (int i = 0; i < nCapacity; ++i) m_records[i] = nullptr;
  } catch (...) {
    return FALSE;
  }
  m_nCurrent = -1;
  m_nPending = -1;
  m_nCapacity = nCapacity;
  m_nListLimit = nListLimit;
  return TRUE;
}

CNavRecord* CNavHistory::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_records.GetSize()) return nullptr;
  return static_cast<CNavRecord*>(m_records[nIndex]);
}

CNavRecord* CNavHistory::AddRecord(const CUrlInfo& url, const CString& strTitle) {
  if (m_records.GetSize() == 0) return nullptr;
  CNavRecord* record = new (std::nothrow) CNavRecord(url, strTitle);
  if (!record) return nullptr;
  ++m_nCurrent;
  for (int i = m_nCurrent; i < m_records.GetSize(); ++i) {
    delete static_cast<CNavRecord*>(m_records[i]);
    m_records[i] = nullptr;
  }
  if (m_nCurrent >= m_records.GetSize()) {
    delete static_cast<CNavRecord*>(m_records[0]);
    m_records.RemoveAt(0);
    m_records.Add(nullptr);
    m_nCurrent = m_nCapacity - 1;
  }
  m_records[m_nCurrent] = record;
  return record;
}

CNavRecord* CNavHistory::GetCurrentRecord() const { return GetAt(m_nCurrent); }

CNavRecord* CNavHistory::GetPendingRecord() const { return GetAt(m_nPending != -1 ? m_nPending : m_nCurrent); }

BOOL CNavHistory::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= m_records.GetSize()) return FALSE;
  delete static_cast<CNavRecord*>(m_records[nIndex]);
  m_records.RemoveAt(nIndex);
  m_records.Add(nullptr);
  if (m_nCurrent >= nIndex) --m_nCurrent;
  return TRUE;
}

BOOL CNavHistory::CanGo(int nOffset) const {
  if (m_nCurrent < 0 || m_records.GetSize() == 0) return FALSE;
  return GetAt(m_nCurrent + nOffset) != nullptr;
}

int CNavHistory::GetBackList(CPtrArray& out) const {
  out.RemoveAll();
  if (m_nCurrent < 0 || m_records.GetSize() == 0) return 0;
  int first = m_nCurrent - m_nListLimit;
  if (first < 0) first = 0;
  // An empty slot ends the list: only records next to current count.
  for (int i = m_nCurrent - 1; i >= first; --i) {
    if (!GetAt(i)) {
      first = i + 1;
      break;
    }
  }
  for (int i = first; i < m_nCurrent; ++i) out.Add(m_records[i]);
  return (int)out.GetSize();
}

int CNavHistory::GetForwardList(CPtrArray& out) const {
  out.RemoveAll();
  if (m_nCurrent < 0 || m_records.GetSize() == 0) return 0;
  for (int i = m_nCurrent + 1; i < m_records.GetSize() && out.GetSize() < m_nListLimit; ++i) {
    if (!GetAt(i)) break;
    out.Add(m_records[i]);
  }
  return (int)out.GetSize();
}

void CNavHistory::Clear() {
  for (int i = 0; i < m_records.GetSize(); ++i) {
    delete static_cast<CNavRecord*>(m_records[i]);
    m_records[i] = nullptr;
  }
  m_nCurrent = -1;
}

CUrlInfo CNavHistory::RecordedUrlOf(CgoxDoc* pDoc) const {
  CUrlInfo url = pDoc->GetUrlInfo();
  if (pDoc->IsHelpMode() && url.GetUrl().Find(kHelpTag) < 0) {
    CUrlInfo tagged = url;
    if (tagged.Parse(url.GetUrl() + kHelpTag)) url = tagged;
  }
  return url;
}

BOOL CNavHistory::RecordDocument(CgoxDoc* pDoc) {
  if (!pDoc) return FALSE;
  const CUrlInfo url = RecordedUrlOf(pDoc);
  if (IsRestoring(pDoc)) return TRUE;
  return AddRecord(url, pDoc->GetTitle()) != nullptr;
}

BOOL CNavHistory::UpdateCurrent(CgoxDoc* pDoc) {
  if (!pDoc) return FALSE;
  const CUrlInfo url = RecordedUrlOf(pDoc);
  if (IsRestoring(pDoc)) return TRUE;
  CNavRecord* current = GetCurrentRecord();
  if (!current) return FALSE;
  current->SetUrlInfo(url);
  current->SetTitle(pDoc->GetTitle());
  return TRUE;
}

BOOL CNavHistory::IsCurrent(CgoxDoc* pDoc) const {
  CNavRecord* current = GetCurrentRecord();
  if (!current || !pDoc) return FALSE;
  return pDoc->GetUrlInfo() == current->GetUrlInfo();
}

BOOL CNavHistory::IsRestoring(CgoxDoc* pDoc) const {
  if (m_nPending == -1 || !pDoc) return FALSE;
  CNavRecord* pending = GetAt(m_nPending);
  if (!pending) return FALSE;
  const CString docUrl = pDoc->GetUrlInfo().GetUrl();
  const CString recUrl = pending->GetUrlInfo().GetUrl();
  if (!docUrl.IsEmpty() && !recUrl.IsEmpty() && WithoutHelpTag(docUrl).CompareNoCase(WithoutHelpTag(recUrl)) == 0)
    return TRUE;
  return pending->GetSavedStateKey() == pDoc->GetUrlInfo().GetAddress();
}

BOOL CNavHistory::SaveCurrentState(CgoxDoc* pDoc) {
  CNavRecord* record = GetCurrentRecord();
  if (!record || !pDoc) return FALSE;
  if (record->GetUrlInfo().GetScheme() != kSchemePage) {
    auto* child = dynamic_cast<CChildViewWnd*>(pDoc->GetChildViewWnd());
    if (!child || record->GetUrlInfo().GetScheme() != kSchemeModule) return TRUE;
    CString symbol;
    if (child->GetLinkQuery(symbol)) {
      // A rate view whose user chose another tenor: the location's query becomes it, and the
      // recent-list step brings the record up to date.
      CString text = pDoc->GetUrlInfo().GetUrl();
      const int query = text.Find('?');
      if (query >= 0) text = text.Left(query + 1) + symbol;
      CUrlInfo url = pDoc->GetUrlInfo();
      if (url.Parse(text)) pDoc->SetUrlInfo(url);
      pDoc->AddToRecentList();
      return TRUE;
    }
    // A module view keeps what it can tell of its own state in the tag of the location, where
    // its view finds it again when the record is shown anew.
    const CString state = child->GetViewState();
    if (!state.IsEmpty()) {
      CUrlInfo url = record->GetUrlInfo();
      url.SetTag(state);
      pDoc->SetUrlInfo(url);
      record->SetUrlInfo(pDoc->GetUrlInfo());
    }
    return TRUE;
  }
  record->SetModifiedLevel(pDoc->GetModifiedLevel());
  CString key = record->GetSavedStateKey();
  if (key.IsEmpty()) key = NewTempFileName();
  if (!pDoc->SaveToStore(key)) return FALSE;
  pDoc->SetUrlInfo(record->GetUrlInfo());
  record->SetSavedStateKey(key);
  return TRUE;
}

CString CNavHistory::SavedPageTarget(const CString& key) const {
  CString target = "page://" + key;
  // A profile or Hong Kong view opened to follow the symbol takes the symbol it shows now back
  // to the kept page.
  CgoxDoc* cur = GetDocHost()->GetCurrentDoc(m_pOwner);
  if (!cur) return target;
  const CUrlInfo& url = cur->GetUrlInfo();
  const BOOL follows = (url.GetScheme() == kSchemeHttpF10 ||
                        (url.GetScheme() == kSchemeModule && cur->GetModuleId() == 16)) &&
                       url.GetQuery().Find(";SetSymbolToDoc") >= 0;
  auto* child = follows ? dynamic_cast<CChildViewWnd*>(cur->GetChildViewWnd()) : nullptr;
  CString symbol;
  if (child && child->GetActiveSymbol(symbol)) target.Format("Page://%s?%s", (LPCSTR)key, (LPCSTR)symbol);
  return target;
}

BOOL CNavHistory::Restore(CNavRecord* pRecord) {
  if (!m_pOwner || !pRecord) return FALSE;
  const CString key = pRecord->GetSavedStateKey();
  CgoxDoc* doc = nullptr;
  if (!key.IsEmpty()) {
    doc = GetDocHost()->OpenUrlInDocument(m_pOwner, SavedPageTarget(key), 13);
    if (!doc) return FALSE;
    doc->SetUrlInfo(pRecord->GetUrlInfo());
    doc->SetTitle(pRecord->GetTitle());
    doc->SetModifiedLevel(pRecord->GetModifiedLevel(), TRUE, FALSE);
    return TRUE;
  }
  doc = GetDocHost()->OpenUrlInDocument(m_pOwner, pRecord->GetUrlInfo().GetUrl(), 13);
  if (!doc) return FALSE;
  doc->SetUrlInfo(pRecord->GetUrlInfo());
  doc->SetTitle(pRecord->GetTitle());
  return TRUE;
}

BOOL CNavHistory::Go(int nOffset) {
  if (!CanGo(nOffset)) return FALSE;
  const int target = m_nCurrent + nOffset;
  m_nPending = target;
  const BOOL ok = Restore(GetAt(target));
  m_nPending = -1;
  if (ok) {
    m_nCurrent = target;
    return TRUE;
  }
  RemoveAt(target);
  return FALSE;
}
