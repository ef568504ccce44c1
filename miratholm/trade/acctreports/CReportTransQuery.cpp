#include "miratholm/trade/acctreports/CReportTransQuery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CReportTransQuery, CChildViewWnd)

namespace {

constexpr char kCode[] = "Q040";
constexpr char kStyle[] =
    "<style>body{font-size:[FONTSIZE_NORMAL]px;margin:6px}table{border-collapse:collapse}"
    "td,th{border:1px solid #b8c4d8;padding:2px 6px;font-size:[FONTSIZE_SMALL]px}"
    "th{background:#e8eef8}h1,h2,h3{font-size:[FONTSIZE_LARGE]px}</style>";

void PutField(char* field, size_t width, const CString& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), std::min(width - 1, static_cast<size_t>(text.GetLength())));
}

CString Number(int n) {
  CString t;
  t.Format("%d", n);
  return t;
}

}  // namespace

CString StatementBody(const char* data, int size) {
  if (data == nullptr || size <= 0) return CString();
  const char* end = static_cast<const char*>(std::memchr(data, 0, static_cast<size_t>(size)));
  CString text(data, static_cast<int>(end != nullptr ? end - data : size));
  text.TrimRight();
  return text;
}

CString StatementPage(const CString& body, int fontSize) {
  CString style(kStyle);
  style.Replace("[FONTSIZE_SMALL]", Number(std::max(10, fontSize - 2)));
  style.Replace("[FONTSIZE_NORMAL]", Number(fontSize));
  style.Replace("[FONTSIZE_LARGE]", Number(std::min(32, fontSize + 2)));
  return "<html><head>" + style + "</head>" + body + "</html>";
}

BEGIN_MESSAGE_MAP(CReportTransQuery, CChildViewWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
ON_MESSAGE(kMsgReportLoginDone, OnLoginDone)
END_MESSAGE_MAP()

CReportTransQuery::CReportTransQuery() = default;

CReportTransQuery::~CReportTransQuery() {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
}

int CReportTransQuery::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfCharSet = DEFAULT_CHARSET;
  m_font.CreateFontIndirect(&lf);
  lf.lfHeight = -15;
  lf.lfWeight = FW_BOLD;
  m_boldFont.CreateFontIndirect(&lf);
  JoinReportNotices(m_hWnd, TRUE);
  if (CMgrMsg* msg = GetMgrMsg()) msg->RegisterWnd(WM_MSG_NOTIFY, m_hWnd);
  if (!m_panel.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPanelId)) return -1;
  m_panel.SetMode(0);
  m_panel.SetTitle(ReportText(42167));
  if (!m_html.Create(CRect(0, 0, 0, 0), this, kHtmlId, 3, 0, WS_CHILD)) return -1;
  Render("<body></body>");
  ShowByLogin();
  return 0;
}

void CReportTransQuery::OnDestroy() {
  Subscribe(FALSE);
  if (CMgrMsg* msg = GetMgrMsg()) msg->UnregisterWnd(WM_MSG_NOTIFY, m_hWnd);
  JoinReportNotices(m_hWnd, FALSE);
  CChildViewWnd::OnDestroy();
}

void CReportTransQuery::Subscribe(BOOL bOn) {
  CMgrMsg* msg = GetMgrMsg();
  if (!m_strChannel.IsEmpty() && msg != nullptr) msg->RemoveRef(m_strChannel, m_strKey);
  m_strChannel.Empty();
  m_strKey.Empty();
  if (!bOn || msg == nullptr) return;
  VORN_DRIX_INFO info;
  if (!VornIsLogin() || !VornGetDrixInfo(&info) || info.services.empty()) return;
  const CString account = GetReportLogin().account;
  if (account.IsEmpty() || !msg->AddRef(info.services[0].strName, account, 0)) return;
  m_strChannel = info.services[0].strName;
  m_strKey = account;
}

void CReportTransQuery::Render(const CString& body) {
  if (m_html.GetSafeHwnd() == nullptr) return;
  m_html.SetHtml(StatementPage(body, 13));
}

void CReportTransQuery::ShowByLogin() {
  const BOOL verified = GetReportLogin().verified;
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ShowWindow(verified ? SW_HIDE : SW_SHOW);
  if (m_html.GetSafeHwnd() != nullptr) m_html.ShowWindow(verified ? SW_SHOW : SW_HIDE);
  Layout();
  if (verified && m_nHandle == 0 && m_body.IsEmpty()) {
    Subscribe(TRUE);
    StartQuery();
  }
  Invalidate();
}

BOOL CReportTransQuery::StartQuery() {
  const ReportLogin& login = GetReportLogin();
  if (!login.verified || login.account.IsEmpty()) return FALSE;
  CString title, branch;
  ReadReportService(&title, &branch);
  std::memset(&m_query, 0, sizeof m_query);
  PutField(m_query.szTitle, sizeof m_query.szTitle, title);
  PutField(m_query.szEntry, sizeof m_query.szEntry, branch);
  PutField(m_query.szAccount, sizeof m_query.szAccount, login.account);
  PutField(m_query.szCodes, sizeof m_query.szCodes, kCode);
  m_query.nRequest = 1;
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
  m_nHandle = 0;
  unsigned long handle = 0;
  if (!DrixAsyncQueryTDF(&m_query, &handle)) return FALSE;
  m_nHandle = handle;
  return TRUE;
}

LRESULT CReportTransQuery::OnMsgNotify(WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<CMsgSymbol*>(lParam);
  if (s == nullptr || m_strChannel.IsEmpty() || s->m_strMsgID != m_strChannel || s->m_strMsgKey != m_strKey) return 0;
  if (wParam != 2 && wParam != 3) return 0;
  // The newest item of the account's channel: a ready notice is "12" and the query's ready id.
  const int last = s->m_nFirst + s->m_nCount - 1;
  if (last < 0 || last >= s->m_items.GetSize()) return 0;
  const CString item = s->m_items[last];
  if (item.GetLength() < 3 || item.Left(2) != "12") return 0;
  DrixParamAsyncTDFReady ready{};
  PutField(ready.szReadyID, sizeof ready.szReadyID, item.Mid(2, 16));
  return DrixAsyncTDFReady(&ready) ? 1 : 0;
}

LRESULT CReportTransQuery::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  if (!GetReportLogin().verified) return m_panel.GetSafeHwnd() != nullptr ? m_panel.OnRequestNotify(wParam, lParam) : 0;
  return OnAnswerReady(wParam, lParam);
}

LRESULT CReportTransQuery::OnAnswerReady(WPARAM wParam, LPARAM lParam) {
  if (m_nHandle == 0 || static_cast<unsigned long>(lParam) != m_nHandle) return 0;
  IDrixTDF* answer = nullptr;
  int status = -1;
  if (wParam == DRIX_NOTICE_ANSWER && DrixGetInterfaceAsyncQueryTDF(m_nHandle, &answer) && answer != nullptr)
    status = answer->GetStatus();
  if (status != DRIX_STATUS_ASYNC_OK) {
    // Before the ready notice the query is only taken; its answer comes later.
    if (wParam == DRIX_NOTICE_ANSWER && answer == nullptr) return 0;
    static const struct {
      int status;
      UINT text;
    } kRefusals[] = {{7, 50300}, {8, 50301}, {9, 50302}, {10, 57604}, {12, 50303}};
    for (const auto& r : kRefusals)
      if (r.status == status) GetCommonHost()->AppMessageBoxId(this, r.text, 0);
    if (status == DRIX_STATUS_NOT_VERIFIED) {
      GetReportLogin() = ReportLogin{};
      ShowByLogin();
    }
    DrixRelease(m_nHandle);
    m_nHandle = 0;
    return 0;
  }
  IDrixTDFBlock* block = nullptr;
  if (answer->GetBlock(kCode, &block) && block != nullptr) {
    const long long bytes = static_cast<long long>(block->GetRecordSize()) * block->GetRecordCount();
    if (bytes > 0 && bytes <= (1 << 24)) {
      std::vector<char> data(static_cast<size_t>(bytes), '\0');
      if (block->GetRecords(data.data(), static_cast<int>(bytes))) {
        m_body = StatementBody(data.data(), static_cast<int>(bytes));
        Render(m_body);
      }
    }
  }
  DrixRelease(m_nHandle);
  m_nHandle = 0;
  return 1;
}

void CReportTransQuery::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.MoveWindow(client);
  const int line = 22;
  CRect area = client;
  area.DeflateRect(2, 2);
  m_rcTitle = area;
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + line + 4);
  area.top = m_rcTitle.bottom;
  m_rcAccount = area;
  m_rcAccount.bottom = std::min<int>(area.bottom, area.top + line);
  area.top = m_rcAccount.bottom;
  if (m_html.GetSafeHwnd() != nullptr) m_html.MoveWindow(area);
}

void CReportTransQuery::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout();
  Invalidate();
}

void CReportTransQuery::OnSetFocus(CWnd* pOld) {
  CChildViewWnd::OnSetFocus(pOld);
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) m_panel.PostMessage(kMsgReportLoginFocus, 0, 0);
}

LRESULT CReportTransQuery::OnLoginDone(WPARAM, LPARAM) {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
  m_nHandle = 0;
  m_body.Empty();
  Render("<body></body>");
  ShowByLogin();
  return 0;
}

BOOL CReportTransQuery::PreTranslateMessage(MSG* pMsg) {
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) {
    if (pMsg->hwnd == m_panel.m_hWnd || ::IsChild(m_panel.m_hWnd, pMsg->hwnd)) return FALSE;
    if (m_panel.PreTranslateMessage(pMsg)) return TRUE;
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void CReportTransQuery::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!GetReportLogin().verified) return;
  dc.FillSolidRect(client, RGB(250, 250, 252));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_boldFont);
  dc.SetTextColor(RGB(20, 40, 90));
  dc.DrawText(ReportText(50181) + "        " + ReportText(50180), m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.SelectObject(&m_font);
  dc.SetTextColor(RGB(40, 40, 40));
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  dc.DrawText(branch + " - " + GetReportLogin().account, m_rcAccount, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.SelectObject(old);
}
