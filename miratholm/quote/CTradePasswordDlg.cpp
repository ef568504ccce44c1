/*
 * Builds the password dialog from a template made in code and runs its login through a callback.
 * The owner sets the user id before the window is created, because it is copied into the box only
 * then, and the service id and callbacks before OK is pressed. OK stores the tick, Login stores
 * the fields and calls the callback, and Finish records the result. A pending flag shared with
 * Cancel decides whether there is a login to abort.
 */
#include "miratholm/quote/CTradePasswordDlg.h"

#include "miratholm/session/UserSettings.h"
#include "platform/user/dialogtemplate.h"

namespace {

CString Text(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

void RegisterTemplate() {
  // The static initialiser runs once per process, at the first construction, so the template
  // exists before any window is created from it and keeps the texts loaded at that time.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 190, 84, Text(11068), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(11070, Text(11070), 8, 10, 50, 10)
        .EditText(IDC_TRADEPWD_USER, 62, 8, 120, 13, ES_AUTOHSCROLL)
        .LText(11071, Text(11071), 8, 28, 50, 10)
        .EditText(IDC_TRADEPWD_PASSWORD, 62, 26, 120, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .CheckBox(IDC_TRADEPWD_KEEP, Text(11072), 62, 44, 120, 10)
        .DefPushButton(IDOK, Text(900), 72, 62, 54, 14)
        .PushButton(IDCANCEL, Text(901), 128, 62, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_PASSWORD), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CTradePasswordDlg::CTradePasswordDlg(CWnd* pParent) : CDialog(IDD_TRADE_PASSWORD, pParent) {
  RegisterTemplate();
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
}

BOOL CTradePasswordDlg::CreateModeless(CWnd* pParent) {
  // Finish reads this flag: a modeless window is hidden, since EndDialog is meant for modal
  // dialogs only.
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_PASSWORD, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTradePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  SetDlgItemText(IDC_TRADEPWD_USER, m_strUserID);
  GetDlgItem(IDC_TRADEPWD_USER)->EnableWindow(FALSE);
  const CTradeSettings& trade = GetUserSettings().m_trade;
  if (GetDlgItem(IDC_TRADEPWD_KEEP) && trade.m_nTradeKeepPass) {
    SetDlgItemText(IDC_TRADEPWD_PASSWORD, trade.m_strTradePWD);
    CheckDlgButton(IDC_TRADEPWD_KEEP, BST_CHECKED);
  }
  GetDlgItem(IDC_TRADEPWD_PASSWORD)->SetFocus();
  // FALSE tells the dialog manager that the focus is already set; with TRUE it would move the
  // focus itself.
  return FALSE;
}

void CTradePasswordDlg::Tell(const CString& text) {
  // Stored before the box opens, because MessageBoxA returns only after the user has closed it.
  m_strLastBox = text;
  ::MessageBoxA(m_hWnd, text, Text(11068), MB_OK | MB_ICONEXCLAMATION);
}

void CTradePasswordDlg::Finish(int code) {
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}

BOOL CTradePasswordDlg::Login() {
  m_bLoginPending = 1;
  CString user, password;
  GetDlgItemText(IDC_TRADEPWD_USER, user);
  GetDlgItemText(IDC_TRADEPWD_PASSWORD, password);
  user.Trim();
  password.Trim();
  // Stays FALSE for an empty field and also for an empty service id, which shows no message.
  BOOL ok = FALSE;
  if (user.IsEmpty()) {
    Tell(Text(59394));
    GetDlgItem(IDC_TRADEPWD_USER)->SetFocus();
  } else if (password.IsEmpty()) {
    Tell(Text(59388));
    GetDlgItem(IDC_TRADEPWD_PASSWORD)->SetFocus();
  } else if (!m_strServiceID.IsEmpty()) {
    CTradeSettings& trade = GetUserSettings().m_trade;
    trade.m_strTradePID = user;
    // Remembered only while the user keeps it.
    if (trade.m_nTradeKeepPass)
      trade.m_strTradePWD = password;
    else
      trade.m_strTradePWD.Empty();
    // Saved before the login is tried, so a refused login has already changed the stored id and
    // password.
    trade.Serialize(FALSE);
    CString error;
    ok = m_login && m_login(m_strServiceID, m_hWnd, 4, &error);
    if (!ok) Tell(error);
  }
  m_bLoginPending = 0;
  return ok;
}

void CTradePasswordDlg::OnOK() {
  CString okText, cancelText;
  GetDlgItemText(IDOK, okText);
  GetDlgItemText(IDCANCEL, cancelText);
  // A disabled OK keeps a second login from starting while messages are dispatched during the
  // first.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  SetDlgItemText(IDCANCEL, Text(6906));
  // Must come before Login, which reads this flag to decide whether the password is kept or
  // emptied.
  GetUserSettings().m_trade.m_nTradeKeepPass = IsDlgButtonChecked(IDC_TRADEPWD_KEEP) == BST_CHECKED ? 1 : 0;
  if (Login()) {
    Finish(IDOK);
    return;
  }
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  SetDlgItemText(IDOK, okText);
  SetDlgItemText(IDCANCEL, cancelText);
}

void CTradePasswordDlg::OnCancel() {
  if (m_bLoginPending) {
    if (m_abort) m_abort();
    // Cleared so that a second Cancel does not abort again.
    m_bLoginPending = 0;
  }
  Finish(IDCANCEL);
}
