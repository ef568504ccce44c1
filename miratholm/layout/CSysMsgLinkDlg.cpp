/*
 * Shows the link dialog from a template built in code and, when the link is clicked, opens the
 * announced page through the common host. The constructor registers the template and loads a
 * default address, which the caller may replace before the click. The page headers and the service
 * id are asked of the registered host at click time, so it must still be alive then.
 */
#include "miratholm/layout/CSysMsgLinkDlg.h"

#include "miratholm/common/system/CommonHost.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrTitle = 37093;
constexpr UINT kStrDefaultLink = 37094;
// Not owned. While it is null, Host() answers with a default object whose strings are empty, so
// callers need no null test.
ISysMsgLinkHost* g_host = nullptr;

ISysMsgLinkHost* Host() {
  static ISysMsgLinkHost none;
  return g_host ? g_host : &none;
}

// Runs from the constructor, so the template exists before the dialog can be created from it; the
// static flag limits registration to once per process.
void RegisterSysMsgTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 220, 70, ACP("系統訊息"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Font(9, "MS Shell Dlg")
      .Control("STATIC", CSysMsgLinkDlg::kIcon, "", SS_ICON | WS_VISIBLE, 7, 7, 20, 20)
      .LText(-1, ACP("有新的系統訊息,請點選下列連結閱讀:"), 34, 9, 180, 10)
      .LText(CSysMsgLinkDlg::kLink, ACP("閱讀系統訊息"), 34, 26, 120, 10, SS_NOTIFY)
      .PushButton(IDCANCEL, ACP("關閉"), 163, 49, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kSysMsgLinkDialog), t);
}

}  // namespace

void SetSysMsgLinkHost(ISysMsgLinkHost* host) { g_host = host; }

CSysMsgLinkDlg::CSysMsgLinkDlg(CWnd* parent) : CDialog(kSysMsgLinkDialog, parent) {
  RegisterSysMsgTemplate();
  m_strLink.LoadString(kStrDefaultLink);
}

void CSysMsgLinkDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kLink, m_link);
}

BOOL CSysMsgLinkDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_link to its control; the link calls below
  // depend on that.
  CDialog::OnInitDialog();
  if (CWnd* icon = GetDlgItem(kIcon)) icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr));
  // Only the dialog opens the address: the link itself just reports the click.
  m_link.EnableShellExecute(FALSE);
  // COLORREF keeps blue in the high byte, so 0xFF0000 is blue and 0x0000FF is red.
  m_link.SetColors(0xFF0000, 0x800080, 0x0000FF);
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow();
  return TRUE;
}

CString CSysMsgLinkDlg::BuildAddress() const {
  CString address = m_strLink;
  address.Replace("@TSID", Host()->GetServiceTSID());
  return address;
}

BOOL CSysMsgLinkDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kLink) {
    const CString headers = Host()->BuildPageRequestHeaders();
    CString title;
    title.LoadString(kStrTitle);
    GetCommonHost()->OpenUrlInExplorer(BuildAddress(), headers, title, "");
    // m_nEnd stays 0 unless the link was used, so GetEndCode tells this ending from a plain close.
    m_nEnd = IDOK;
    EndDialog(IDOK);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
