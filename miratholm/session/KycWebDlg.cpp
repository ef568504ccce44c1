#include "miratholm/session/KycWebDlg.h"

#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kWebId = 1;
constexpr UINT kHtmlId = 1;
constexpr UINT kStrSubmitted = 65016;
constexpr int kLogInfo = GOXLOG_INFO, kLogError = GOXLOG_ERROR;

void Log(int level, const CString& text) { GoxMainLog()(level).Write("%s", text.GetString()); }

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 320, 240, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg");
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KYC_WEB), t) != FALSE;
  }();
  (void)registered;
}

// The host of an address ("http://host:port/path" gives "host"), lower case.
CString HostOf(const CString& url) {
  CString rest = url;
  const int scheme = rest.Find("://");
  if (scheme >= 0) rest = rest.Mid(scheme + 3);
  const int end = rest.FindOneOf(":/?#");
  if (end >= 0) rest = rest.Left(end);
  rest.MakeLower();
  return rest;
}

// One message box of a page's alert at a time, for the whole program.
bool g_alertOpen = false;

}  // namespace

// ---- CKycWebWnd ----

BEGIN_MESSAGE_MAP(CKycWebWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CKycWebWnd::CKycWebWnd() = default;
CKycWebWnd::~CKycWebWnd() = default;

BOOL CKycWebWnd::Create(CWnd* parent, const RECT& rect, UINT id) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

int CKycWebWnd::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  auto html = std::make_unique<CGoxHtmlCtrl>();
  // The page's actions need its script; where the web engine cannot run, the page still shows.
  CString why;
  html->EnableScript(&why);
  // The page's surroundings follow the main frame's colours; a trade login at the program's
  // start can come before the first frame, and then the page still shows, in the first style.
  const int style = GetSessionHost()->GetFirstFrameColorStyle();
  if (!html->Create(CRect(0, 0, 0, 0), this, kHtmlId, 3, style >= 0 ? style : 0, WS_CHILD | WS_VISIBLE)) return -1;
  html->Navigate("about:blank");
  html->SetHtmlExternal(this);
  // The page fills the dialog edge to edge.
  html->Set3DBorder(FALSE);
  html->m_dwOption = 16;
  m_html = std::move(html);
  return 1;
}

void CKycWebWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_html && m_html->m_hWnd) m_html->MoveWindow(0, 0, cx, cy);
}

void CKycWebWnd::OnDestroy() {
  if (m_html && m_html->m_hWnd) {
    m_html->SetHtmlExternal(nullptr);
    m_html->ShowWindow(SW_HIDE);
    m_html->Stop();
    m_html->DestroyWindow();
  }
  CWnd::OnDestroy();
}

void CKycWebWnd::Navigate(const CString& url) {
  // Only the page's own server may call back into the program.
  m_html->SetTrustedHosts({HostOf(url)});
  // The session's cookies are set for the page's site; the page keeps the headers it was given.
  CString siteHeaders;
  GetSessionHost()->BuildWebHeaders(url, &siteHeaders);
  m_html->Navigate2(url, 0, nullptr, m_headers, m_postData, m_postLength);
}

void CKycWebWnd::OpenPage(const CString& url, const CString& headers, const void* postData, int postLength, CWnd* owner) {
  if (!m_html || !owner) return;
  SetUrl(url);
  m_owner = owner;
  m_headers = headers;
  m_postData = postData;
  m_postLength = postLength;
  if (!url.IsEmpty()) Navigate(url);
}

void CKycWebWnd::OnDocumentComplete(const CString& url) {
  // The blank page the control starts on is not the customer's page.
  if (url.IsEmpty() || url == "about:blank" || !m_html) return;
  m_url = url;
  // A page taller than the dialog scrolls with the control's own bar.
  m_html->SetScroll(TRUE);
  m_html->SetCustomScrollType(0);
}

BOOL CKycWebWnd::OnKycSubmit() {
  Log(kLogInfo, "CKycWebWnd::OnAction KYCSubmit");
  if (m_owner && m_owner->m_hWnd) m_owner->PostMessage(WM_KYC_WEB_ACTION, kKycSubmitAction, 0);
  return TRUE;
}

BOOL CKycWebWnd::OnKycNavigate(const CString& json) {
  Log(kLogInfo, "CKycWebWnd::OnAction KYCNavigate");
  Json::CharReaderBuilder builder;
  builder["collectComments"] = true;
  Json::Value root;
  std::string errors;
  std::istringstream in(json.GetString());
  if (!Json::parseFromStream(builder, in, &root, &errors)) return FALSE;
  CString line;
  line.Format("CKycWebWnd::OnAction - KYCNavigate Json Param : %s", json.GetString());
  Log(kLogInfo, line);
  const Json::Value params = root.isObject() ? root["Params"] : Json::Value();
  if (!params.isArray() || params.empty()) {
    Log(kLogError, "CKycWebWnd::OnAction - KYCNavigate Params empty");
    return TRUE;
  }
  const Json::Value& first = params[0];
  const CString url = first.isString() ? CString(first.asCString()) : CString();
  if (url.IsEmpty()) {
    Log(kLogError, "CKycWebWnd::OnAction - KYCNavigate sUrl empty");
    return TRUE;
  }
  // Another page gets the first page's headers and body again; its cookies follow its host.
  if (m_html) {
    SetUrl(url);
    Navigate(url);
  }
  return TRUE;
}

int CKycWebWnd::ShowAlert(const CString& text) { return ::MessageBoxA(m_hWnd, text, AfxGetAppName(), MB_OK); }

BOOL CKycWebWnd::OnAlert(const CString& text) {
  Log(kLogInfo, "CKycWebWnd::OnAction Alert");
  if (g_alertOpen) return TRUE;
  g_alertOpen = true;
  ShowAlert(text);
  g_alertOpen = false;
  return TRUE;
}

BOOL CKycWebWnd::OnBringToFront() {
  if (!m_owner || !m_owner->m_hWnd) return FALSE;
  m_owner->PostMessage(WM_KYC_TO_FRONT, 0, 0);
  return TRUE;
}

void CKycWebWnd::OnOpenBrowser(const CString& url) { OpenUrlInBrowser(url); }

// ---- KycWebDlg ----

BEGIN_MESSAGE_MAP(KycWebDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_KYC_WEB_ACTION, OnWebAction)
  ON_MESSAGE(WM_KYC_TO_FRONT, OnToFront)
END_MESSAGE_MAP()

KycWebDlg::KycWebDlg(const CString& url, const CString& headers, const void* postData, int postLength, CWnd* parent)
    : CDialog(IDD_KYC_WEB, parent), m_url(url), m_headers(headers), m_postData(postData), m_postLength(postLength) {
  RegisterTemplate();
}

KycWebDlg::~KycWebDlg() {
  if (m_web && m_web->m_hWnd) m_web->DestroyWindow();
}

BOOL KycWebDlg::CreateModeless(CWnd* parent) {
  m_bModeless = TRUE;
  return Create(IDD_KYC_WEB, parent);
}

int KycWebDlg::OnCreate(LPCREATESTRUCT create) {
  if (CDialog::OnCreate(create) == -1) return -1;
  CRect rc;
  GetWindowRect(&rc);
  auto web = std::make_unique<CKycWebWnd>();
  if (!web->Create(this, CRect(0, 0, rc.Width(), rc.Height()), kWebId)) return -1;
  m_web = std::move(web);
  return 0;
}

BOOL KycWebDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  if (m_web) m_web->OpenPage(m_url, m_headers, m_postData, m_postLength, this);
  SetWindowText(LoadSessionText(0xE000));
  PlaceOnScreen();
  return TRUE;
}

// Two thirds of the screen, in its middle.
void KycWebDlg::PlaceOnScreen() {
  const int cx = ::GetSystemMetrics(SM_CXSCREEN) * 2 / 3, cy = ::GetSystemMetrics(SM_CYSCREEN) * 2 / 3;
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}

void KycWebDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx != 0 && cy != 0 && m_web && m_web->m_hWnd) m_web->MoveWindow(0, 0, cx, cy);
}

BOOL KycWebDlg::PreTranslateMessage(MSG* msg) {
  if (CDialog::PreTranslateMessage(msg)) return TRUE;
  return m_web && m_web->m_hWnd && m_web->PreTranslateMessage(msg);
}

void KycWebDlg::Finish(int code) {
  if (m_web && m_web->m_hWnd) m_web->DestroyWindow();
  m_web.reset();
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}

void KycWebDlg::OnOK() { Finish(IDOK); }
void KycWebDlg::OnCancel() { Finish(IDCANCEL); }

LRESULT KycWebDlg::OnToFront(WPARAM, LPARAM) {
  PlaceOnScreen();
  ::SetForegroundWindow(m_hWnd);
  BringWindowToTop();
  return 0;
}

void KycWebDlg::ShowSubmitNotice(const CString& text) { ::MessageBoxA(m_hWnd, text, AfxGetAppName(), MB_OK); }

LRESULT KycWebDlg::OnWebAction(WPARAM wParam, LPARAM) {
  if (wParam != kKycSubmitAction) return 1;
  m_bSubmitted = TRUE;
  PostMessage(WM_COMMAND, IDCANCEL, 0);
  Log(kLogInfo, "KycWebDlg::OnWebAction() --> PostMessage LoginDlg(WEBACTION)");
  ShowSubmitNotice(LoadSessionText(kStrSubmitted));
  // The data changed: the session ends and the user logs in again on it.
  GetSessionHost()->Logout(0);
  return 1;
}

namespace {

CString FormEncoded(const CString& text) {
  char* encoded = CUrlEncoder::Encode(text);
  const CString out(encoded != nullptr ? encoded : "");
  CUrlEncoder::Free(encoded);
  return out;
}

}  // namespace

CString BuildKycPostBody(const CString& tsid, int idType, const CString& id, const CString& branch) {
  CString body;
  body.Format("TSID=%s&IDType=%d&ID=%s", FormEncoded(tsid).GetString(), idType, FormEncoded(id).GetString());
  if (idType == 2) body += "&BID=" + FormEncoded(branch);
  return body;
}

KycPageResult RunTradeKycPage(CWnd* owner, const CString& tsid, int idType, const CString& id, const CString& branch) {
  char buf[1024] = "";
  if (!VornGetUserExtraValue("", "KycUrl", buf, sizeof buf) || buf[0] == '\0') return kKycPageNone;
  // No one is there to confirm the data: the page waits for the next attended login.
  if (GetSessionHost()->IsUnattended()) return kKycPageNone;
  const CString url(buf);
  // The login's page headers name the user (and carry the quote key to the login's own HTML
  // server); the body names the trade identity the brokerage asks about.
  CString headers;
  if (MgrVorn* vorn = GetMgrVorn()) vorn->BuildPageRequestHeaders(headers, url);
  headers.TrimRight();
  if (!headers.IsEmpty()) headers += "\r\n";
  headers += "Content-Type: application/x-www-form-urlencoded\r\n";
  const CString body = BuildKycPostBody(tsid, idType, id, branch);
  KycWebDlg dlg(url, headers, body.GetString(), body.GetLength(), owner);
  GetSessionHost()->RunModal(&dlg);
  return dlg.m_bSubmitted ? kKycPageSubmitted : kKycPageClosed;
}
