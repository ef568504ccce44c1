#include "miratholm/docview/CFixViewWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CParamParser.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CFixViewWnd, CTextViewWnd)

namespace {

constexpr UINT kHtmlId = 6501;
constexpr int kRecordSize = 130;

// The integer after the first double quote of a token ("V1=\"12\"" gives 12).
int QuotedValue(const CString& token) {
  const int q = token.Find('"');
  return q < 0 ? -1 : std::atoi(token.Mid(q + 1));
}

CString Escape(const std::string& text) {
  CString out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case 0: out += ' '; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFixViewWnd, CTextViewWnd)
  ON_WM_SIZE()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
END_MESSAGE_MAP()

CFixViewWnd::CFixViewWnd() { m_strLoadingHtml.LoadString(37002); }

CFixViewWnd::~CFixViewWnd() = default;

BOOL CFixViewWnd::CreateContent() {
  auto html = std::make_unique<CGoxHtmlCtrl>();
  CRect client;
  GetClientRect(&client);
  if (!html->Create(this, client, kHtmlId)) return FALSE;
  html->SetHtml("<html><body></body></html>");
  m_pHtml = std::move(html);
  return TRUE;
}

void CFixViewWnd::DestroyContent() {
  if (m_pHtml && ::IsWindow(m_pHtml->m_hWnd)) m_pHtml->DestroyWindow();
  m_pHtml.reset();
}

BOOL CFixViewWnd::Redraw() {
  if (!m_pHtml) return FALSE;
  if (!m_strHtml.IsEmpty()) m_pHtml->SetHtml(m_strHtml);
  return TRUE;
}

BOOL CFixViewWnd::ShowHtml(const CString& strHtml) {
  if (!m_pHtml || strHtml.IsEmpty()) return FALSE;
  m_strHtml = strHtml;
  return m_pHtml->SetHtml(strHtml);
}

BOOL CFixViewWnd::ReadPageLayout() {
  BYTE* records = nullptr;
  int count = 0;
  if (!m_pKey || !m_pKey->ReadExtendAttr(&records, &count) || !records || count <= 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    const BYTE* rec = records + static_cast<size_t>(i) * kRecordSize;
    int16_t kind;
    std::memcpy(&kind, rec, 2);
    if (kind <= 200 || kind > 300) continue;
    char text[129];
    std::memcpy(text, rec + 2, 128);
    text[128] = 0;
    CString all(text);
    int pos = 0;
    for (CString token = all.Tokenize(" ", pos); !token.IsEmpty(); token = all.Tokenize(" ", pos)) {
      static const char* const kNames[] = {"Type", "V1", "V2", "V3", "V4"};
      int* const fields[] = {&m_nType, &m_nPageNo, &m_nInfoId, &m_nColumns, &m_nRows};
      for (int k = 0; k < 5; ++k) {
        if (token.Find(kNames[k]) < 0) continue;
        *fields[k] = QuotedValue(token);
        break;
      }
    }
    break;
  }
  if (m_nPageNo < 0) return FALSE;
  return m_pKey->GetFixPageAttr(m_nPageNo, &m_attr);
}

BOOL CFixViewWnd::Subscribe() {
  Unsubscribe();
  if (m_strSymbol.IsEmpty()) return FALSE;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (!mgr || !mgr->CreateFixPageStockKey(m_strSymbol, &key) || !key) return FALSE;
  m_pKey.reset(key);
  if (!ReadPageLayout()) return FALSE;
  return m_pKey->AddFixPage(m_nPageNo, 1);
}

void CFixViewWnd::Unsubscribe() {
  if (m_pKey && m_nPageNo >= 0) m_pKey->RemoveFixPage(m_nPageNo);
  m_pKey.reset();
  m_nType = m_nPageNo = m_nInfoId = m_nColumns = m_nRows = -1;
  m_attr = FixPageAttr{0, 0, 0};
  m_page.clear();
}

void CFixViewWnd::UpdateData() {
  if (m_pKey) m_pKey->UpdateData(1);
}

BOOL CFixViewWnd::LayoutPage() {
  if (!m_pHtml || !::IsWindow(m_pHtml->m_hWnd)) return FALSE;
  CRect client;
  GetClientRect(&client);
  m_pHtml->MoveWindow(&client);
  return TRUE;
}

BOOL CFixViewWnd::Reload() {
  LayoutPage();
  if (!m_pKey) Subscribe();
  if (!m_pKey || m_nPageNo < 0 || m_attr.nCount <= 0) {
    ShowHtml(m_strLoadingHtml.IsEmpty() ? CString("<html><body></body></html>") : m_strLoadingHtml);
    return TRUE;
  }
  char* buffer = nullptr;
  const int n = m_pKey->ReadFixPageField(m_nPageNo, 0, m_attr.nCount, &buffer);
  if (n > 0) SetPageText(buffer, m_attr.nCount, nullptr);
  return TRUE;
}

void CFixViewWnd::OnInitialUpdate() {
  if (CgoxDoc* doc = GetDocument()) doc->SetTitle(m_strSymbol);
  Reload();
}

void CFixViewWnd::OnActivateFrame(BOOL bActive) {
  if (!bActive) return;
  if (m_bChangedHidden) {
    m_bChangedHidden = false;
    OnInitialUpdate();
  }
}

BOOL CFixViewWnd::SetPageText(const char* pData, int nLength, const char* pIds) {
  const int size = std::max(1, static_cast<int>(m_attr.nSize));
  const size_t bytes = static_cast<size_t>(std::max(0, static_cast<int>(m_attr.nCount))) * static_cast<size_t>(size);
  if (m_page.size() != bytes) m_page.assign(bytes, ' ');
  if (!pData || nLength <= 0) return FALSE;
  if (pIds && *pIds) {
    // One cell per id, in order.
    CString ids(pIds);
    int pos = 0, k = 0;
    for (CString id = ids.Tokenize(",", pos); !id.IsEmpty() && k < nLength; id = ids.Tokenize(",", pos), ++k) {
      const int cell = std::atoi(id) - 1;
      if (cell < 0 || static_cast<size_t>(cell + 1) * static_cast<size_t>(size) > bytes) continue;
      std::memcpy(m_page.data() + static_cast<size_t>(cell) * static_cast<size_t>(size),
                  pData + static_cast<size_t>(k) * static_cast<size_t>(size), static_cast<size_t>(size));
    }
  } else {
    const size_t n = std::min(bytes, static_cast<size_t>(nLength) * static_cast<size_t>(size));
    std::memcpy(m_page.data(), pData, n);
  }
  return ShowHtml(BuildPageHtml());
}

CString CFixViewWnd::BuildPageHtml() const {
  const size_t width = m_nColumns > 0 ? static_cast<size_t>(m_nColumns) : std::max<size_t>(1, m_page.size());
  CString body;
  for (size_t at = 0; at < m_page.size(); at += width) body += Escape(m_page.substr(at, width)) + "\n";
  return "<html><body class=\"t01\"><pre>" + body + "</pre></body></html>";
}

BOOL CFixViewWnd::OnPageData(int nKind, const char* pData) {
  if (!pData || !m_pKey) return FALSE;
  if (!m_pKey->OnHalpSDataNotify(nKind, reinterpret_cast<LPARAM>(pData)) || !m_pKey->IsFixPageUpdated(m_nPageNo))
    return FALSE;
  char ranges[HALP_NOTIFY_SIZE - 22 + 1];
  std::memcpy(ranges, pData + 22, sizeof ranges - 1);
  ranges[sizeof ranges - 1] = 0;
  const int size = std::max(1, static_cast<int>(m_attr.nSize));
  if (ranges[0]) {
    CParamParser parser;
    parser.fnParseParam(ranges);
    for (int i = 0; i < parser.fnGetLength(); ++i) {
      int start = 0, count = 0;
      if (!parser.fnGetParamPair(i, start, count)) continue;
      char* buffer = nullptr;
      const int n = m_pKey->ReadFixPageField(m_nPageNo, start, count, &buffer);
      if (n <= 0) continue;
      // The changed cells go into the page one by one.
      CString ids;
      for (int c = 0; c < n / size; ++c) {
        CString one;
        one.Format("%d", start + c + 1);
        ids += (c ? "," : "") + one;
      }
      SetPageText(buffer, n / size, ids);
    }
    return TRUE;
  }
  char* buffer = nullptr;
  const int n = m_pKey->ReadFixPageField(m_nPageNo, 0, m_attr.nCount, &buffer);
  if (n <= 0) return FALSE;
  return SetPageText(buffer, m_attr.nCount, nullptr);
}

LRESULT CFixViewWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  const int kind = static_cast<int>(wParam);
  if (kind != HALPS_FIXPAGE || !lParam) return 0;
  if (!IsWindowVisible()) {
    m_bChangedHidden = true;
    return 0;
  }
  return OnPageData(kind, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
}

void CFixViewWnd::OnSize(UINT nType, int cx, int cy) {
  CTextViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  LayoutPage();
}
