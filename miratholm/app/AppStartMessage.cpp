#include "miratholm/app/AppStartMessage.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/session/LoginDlg.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kIddStartMessage = 234;
constexpr UINT kIdcStartMessagePage = 1001;
constexpr UINT kIdsStartMessageCaption = 57344;  // the application's title

void RegisterStartMessageTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 200, LoadSessionText(kIdsStartMessageCaption),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg");
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kIddStartMessage), t) != FALSE;
  }();
  (void)registered;
}

// Markup characters of a plain text become their entities, line ends breaks.
CString EscapeText(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\r': break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStartMessageDlg, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CStartMessageDlg::CStartMessageDlg() : CDialog(kIddStartMessage, nullptr) {}

CStartMessageDlg::~CStartMessageDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CStartMessageDlg::CreateUnder(CWnd* owner) {
  RegisterStartMessageTemplate();
  if (!CDialog::Create(kIddStartMessage, owner)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CStartMessageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  m_html = std::make_unique<CGoxHtmlCtrl>();
  if (!m_html->Create(this, rc, kIdcStartMessagePage)) m_html.reset();
  return TRUE;
}

void CStartMessageDlg::SetSize(int cx, int cy) {
  if (!GetSafeHwnd() || cx <= 0 || cy <= 0) return;
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStartMessageDlg::SetHtmlText(const CString& html) { Show(html); }

void CStartMessageDlg::SetPlainText(const CString& text) { Show("<html><body>" + EscapeText(text) + "</body></html>"); }

void CStartMessageDlg::Show(const CString& page) {
  m_page = page;
  if (m_html && m_html->GetSafeHwnd()) m_html->SetHtml(page);
}

void CStartMessageDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_html && m_html->GetSafeHwnd()) m_html->MoveWindow(0, 0, cx, cy);
}

// Closing hides the window: the session keeps it for the next message.
void CStartMessageDlg::OnCancel() { ShowWindow(SW_HIDE); }
void CStartMessageDlg::OnOK() { ShowWindow(SW_HIDE); }

CString TradeServiceText(const CString& tsid, const char* key) {
  CDealMgr* deal = DealMgr();
  if (!deal || !key) return CString();
  CMapStringToString texts;
  deal->GetBrokerInfo(tsid, &texts);
  CString value;
  return texts.Lookup(key, value) ? value.Trim() : CString();
}

CString FuturesPasswordPageUrl(const CString& tsid) {
  const CString url = TradeServiceText(tsid, "FutChgPwdUrl");
  CString lower = url;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0 ? url : CString();
}
