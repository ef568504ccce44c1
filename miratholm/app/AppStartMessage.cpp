/*
 * Shows the trade service's message in an HTML dialog and looks up that service's texts. Both
 * message forms take one path: plain text is escaped and wrapped as a page, then goes to
 * SetHtmlText, which remembers the page before the base dialog shows it. The window lives from the
 * first ShowUnder until the destructor, since closing merely hides it. The lookups at the end go
 * through the deal manager and give an empty string when a step fails.
 */
#include "miratholm/app/AppStartMessage.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/session/LoginDlg.h"
#include "platform/mfc/CMapStringToPtr.h"

namespace {

constexpr UINT kIdsStartMessageCaption = 57344;  // the application's title

// Markup characters of a plain text become their entities, line ends breaks.
CString EscapeText(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    // Dropping the carriage return makes a CR LF pair one break: "a<b\r\nc" becomes "a&lt;b<br>c".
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

CStartMessageDlg::CStartMessageDlg() : CHtmlContentDlg(nullptr, 0, 0) {}

CStartMessageDlg::~CStartMessageDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CStartMessageDlg::OnInitDialog() {
  if (!CHtmlContentDlg::OnInitDialog()) return FALSE;
  // The title can only be set here, once the base class has a window.
  SetWindowText(LoadSessionText(kIdsStartMessageCaption));
  return TRUE;
}

void CStartMessageDlg::SetSize(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  CHtmlContentDlg::SetSize(cx, cy);
  if (GetSafeHwnd()) SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStartMessageDlg::SetHtmlText(const CString& html) {
  m_page = html;
  CHtmlContentDlg::SetHtmlText(html);
  ShowContent();
}

void CStartMessageDlg::SetPlainText(const CString& text) {
  SetHtmlText("<html><body>" + EscapeText(text) + "</body></html>");
}

BOOL CStartMessageDlg::ShowUnder(CWnd* owner) {
  if (!GetSafeHwnd() && !Create(IDD, owner)) return FALSE;
  ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow();
  return TRUE;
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
