/*
 * Runs the sign-in window from the first press of the login button to the closed dialog. OnOK
 * checks the host and the typed credentials, switches the controls to running and hands over to
 * MgrVorn; the answer comes back later as WM_VORN_NOTIFY in OnLoginNotify, which finishes, refuses
 * or retries. m_bRunning decides what a press of the button means and whether an answer still
 * counts. Failover is spread over three steps: OnLoginNotify lowers m_nBackupLeft and posts IDOK,
 * CheckHost sees m_bSwitchHost, and SelectHost picks the backup. Follow-up logins are posted, so
 * the current handler completes its cleanup first.
 */
#include "miratholm/session/LoginDlg.h"

#include <cstdio>
#include <ctime>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/ChangePwdDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/ProxySettingDlg.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

// The resource view is copied into a std::string first, because a string_view need not end in a
// NUL and CString reads up to one.
CString LoadSessionText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

namespace {
// Private message in the WM_USER range, handled by OnRefreshProgress: wParam 2 is ignored, 1 means
// the refresh succeeded, other values mean it failed.
const UINT kRefreshProgress = 0x5A7;
const UINT kProgramIcon = 2;
// The main frames' action message: 3 brings back the full-screen mode of the last close, 4 the
// bars' own step after a login.
const UINT kFrameActionDisplayMode = 3, kFrameActionLoginBars = 4;

// The static initialiser runs once per process, however many login dialogs are constructed.
void RegisterTemplate() {
  static const bool registered = [] {
    // The host combo box and the typed-host edit share the same place (56, 42), so FillHostList
    // must show one and hide the other.
    DialogTemplate t(0, 0, 250, 196, LoadSessionText(37307), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, LoadSessionText(37302), 8, 10, 44, 10)
        .EditText(IDC_LOGIN_USER, 56, 8, 186, 13, ES_AUTOHSCROLL)
        .LText(-1, LoadSessionText(37303), 8, 27, 44, 10)
        .EditText(IDC_LOGIN_PASSWORD, 56, 25, 186, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .LText(-1, LoadSessionText(37304), 8, 44, 44, 10)
        .ComboBox(IDC_LOGIN_HOST, 56, 42, 186, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL)
        .EditText(IDC_LOGIN_TYPED_HOST, 56, 42, 186, 13, ES_AUTOHSCROLL)
        .CheckBox(IDC_LOGIN_AUTO, LoadSessionText(37305), 56, 60, 120, 10)
        .EditText(IDC_LOGIN_HIDDEN, 200, 60, 10, 10)
        .EditText(IDC_LOGIN_MESSAGES, 8, 76, 234, 78,
                  ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .LText(IDC_LOGIN_NOTE, "", 8, 158, 234, 10)
        .PushButton(IDC_LOGIN_PROXY, LoadSessionText(37306), 8, 174, 60, 14)
        .DefPushButton(IDOK, LoadSessionText(37074), 128, 174, 54, 14)
        .PushButton(IDCANCEL, LoadSessionText(37073), 188, 174, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_LOGIN), t) != FALSE;
  }();
  (void)registered;
}

bool IsDottedAddress(const CString& text) {
  int a, b, c, d;
  return std::sscanf(text, "%d.%d.%d.%d", &a, &b, &c, &d) == 4;
}
}  // namespace

BEGIN_MESSAGE_MAP(CLoginDlg, CXTResizeDialog)
  ON_MESSAGE(WM_VORN_NOTIFY, OnLoginNotify)
  ON_MESSAGE(kRefreshProgress, OnRefreshProgress)
  ON_CBN_SELCHANGE(IDC_LOGIN_HOST, OnSelchangeHost)
  ON_BN_CLICKED(IDC_LOGIN_PROXY, OnProxySettings)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(CWnd* pParent)
    : CXTResizeDialog(IDD_LOGIN, pParent), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kProgramIcon))) {
  // The template has to be registered before DoModal or CreateModeless builds the window from
  // IDD_LOGIN.
  RegisterTemplate();
  // A default that SetModules may replace. That must happen before the window is created, since
  // OnInitDialog already fills the host list from this module.
  m_pVorn = GetMgrVorn();
}

BOOL CLoginDlg::CreateModeless(CWnd* pParent) {
  // Makes Finish hide the window instead of calling EndDialog, which is for modal dialogs. The
  // owner of the object destroys the window later.
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_LOGIN, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// The typed host is not exchanged here; CheckHost reads it from its edit when the server list is
// empty.
void CLoginDlg::DoDataExchange(CDataExchange* pDX) {
  CXTResizeDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOGIN_HOST, m_host);
  DDX_Control(pDX, IDOK, m_btnLogin);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_LOGIN_PROXY, m_btnProxy);
  DDX_Control(pDX, IDC_LOGIN_MESSAGES, m_messages);
  DDX_Text(pDX, IDC_LOGIN_USER, m_strUser);
  DDX_Text(pDX, IDC_LOGIN_PASSWORD, m_strPassword);
}

BOOL CLoginDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // The four factors are the shares of a size change that the left, top, right and bottom edges
  // follow: 0,1,0,1 keeps the button at the left and moves it down, 1,1,1,1 moves it with the
  // lower right corner.
  SetResize(IDC_LOGIN_PROXY, 0, 1, 0, 1);
  SetResize(IDOK, 1, 1, 1, 1);
  SetResize(IDCANCEL, 1, 1, 1, 1);
  for (int id : {IDC_LOGIN_USER, IDC_LOGIN_PASSWORD, IDC_LOGIN_HOST, IDC_LOGIN_TYPED_HOST, IDC_LOGIN_MESSAGES})
    SetResize(id, 0, 0, 1, 0);
  SetResize(IDC_LOGIN_MESSAGES, 0, 0, 1, 1);
  SetResize(IDC_LOGIN_NOTE, 0, 1, 1, 1);
  FillHostList(TRUE);
  for (CXTButton* b : {&m_btnLogin, &m_btnCancel, &m_btnProxy}) b->SetXButtonStyle(0x1010, TRUE);
  // Also sets the module's connection state to 0, so opening the dialog resets that state.
  SetLoginIdle(TRUE);
  m_btnCancel.SetWindowText(LoadSessionText(37073));
  m_messages.SetWindowText("");
  if (CWnd* hidden = GetDlgItem(IDC_LOGIN_HIDDEN)) {
    hidden->ShowWindow(SW_HIDE);
    hidden->EnableWindow(FALSE);
  }
  CWnd* user = GetDlgItem(IDC_LOGIN_USER);
  if (!m_strUser.IsEmpty()) {
    GetDlgItem(IDC_LOGIN_PASSWORD)->SetFocus();
  } else if (user != nullptr) {
    user->SetFocus();
    user->SendMessage(EM_SETSEL, 0, -1);
    user->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  // One retryable failure brings this to 0, which is when OnLoginNotify offers a backup host.
  m_nRetry = 1;
  int pending = m_pVorn != nullptr ? m_pVorn->TakePendingCode() : 0;
  if (pending != 0)
    ShowMessage(LoadSessionText(MgrVorn::GetLoginErrorTextId(pending)));
  else if (!m_strNotice.IsEmpty())
    ShowMessage(m_strNotice);
  bool autoLogin = GetUserSettings().m_nAutoLogin != 0 && !m_strPassword.IsEmpty();
  // Both commands are posted, so they run after initialisation has ended. A pending error code
  // suppresses the automatic login, so that the message stays readable and the same login is not
  // simply repeated.
  if (pending == 0 && autoLogin)
    PostMessage(WM_COMMAND, IDOK, 0);
  else if (GetSessionHost()->IsUnattended())
    PostMessage(WM_COMMAND, IDCANCEL, 0);
  SetDlgItemText(IDC_LOGIN_NOTE, LoadSessionText(43785));
  // FALSE tells the dialog manager to keep the focus set above.
  return FALSE;
}

// Backup hosts are left out of the box, so an item's position can differ from its index in the
// server list; the item data keeps that index. With primary, backup, primary the items 0 and 1
// carry 0 and 2, and m_nBackupLeft becomes 1.
void CLoginDlg::FillHostList(BOOL select) {
  m_host.ResetContent();
  int listed = 0, remembered = -1;
  int count = m_pVorn != nullptr ? m_pVorn->GetServerCount() : 0;
  const VORN_HOST_INFO* list = m_pVorn != nullptr ? m_pVorn->GetServers() : nullptr;
  for (int i = 0; list != nullptr && i < count; ++i) {
    if (list[i].nBackup != 0) continue;
    int item = m_host.AddString(list[i].szName[0] != '\0' ? list[i].szName : list[i].szHost);
    m_host.SetItemData(item, static_cast<DWORD_PTR>(i));
    if (i == m_pVorn->GetCurrentIndex()) remembered = item;
    ++listed;
  }
  m_nBackupLeft = count - listed;
  CWnd* typed = GetDlgItem(IDC_LOGIN_TYPED_HOST);
  if (listed == 0) {
    if (typed != nullptr) {
      typed->ShowWindow(SW_SHOW);
      typed->EnableWindow(TRUE);
    }
    m_host.ShowWindow(SW_HIDE);
    m_host.EnableWindow(FALSE);
  } else {
    if (typed != nullptr) {
      typed->ShowWindow(SW_HIDE);
      typed->EnableWindow(FALSE);
    }
    // Selecting by code sends no CBN_SELCHANGE, so this does not call SelectHost and the module
    // keeps its own index.
    if (select) m_host.SetCurSel(remembered >= 0 ? remembered : 0);
    // The program, not the user, chooses the host: the box shows the choice.
    m_host.EnableWindow(FALSE);
  }
  CUserSettings& us = GetUserSettings();
  CheckDlgButton(IDC_LOGIN_AUTO, us.m_nAutoLogin != 0 ? BST_CHECKED : BST_UNCHECKED);
  // The value 2 locks automatic login on. The password is locked with it when there is one;
  // without one the edit stays open so the user can supply it.
  if (us.m_nAutoLogin == 2) {
    GetDlgItem(IDC_LOGIN_AUTO)->EnableWindow(FALSE);
    if (!m_strPassword.IsEmpty()) GetDlgItem(IDC_LOGIN_PASSWORD)->EnableWindow(FALSE);
  }
}

// Serves the combo box and, after a failover, CheckHost. No selection means a backup host is
// wanted, and m_nBackupLeft, already lowered by OnLoginNotify, says which.
void CLoginDlg::OnSelchangeHost() {
  int sel = m_host.GetCurSel();
  if (sel < 0)
    SelectHost(m_nBackupLeft, TRUE);
  else
    SelectHost(static_cast<int>(m_host.GetItemData(sel)), FALSE);
}

// For a backup, value counts from 0 among the backup hosts and SelectServer takes it from 1. With
// two backups the first failover passes 1 and selects number 2, the next passes 0 and selects
// number 1, so the last one is tried first.
void CLoginDlg::SelectHost(int value, BOOL backup) {
  if (m_pVorn == nullptr) return;
  if (backup)
    m_pVorn->SelectServer(value + 1);
  else if (value != -1)
    m_pVorn->SetCurrentIndex(value);
}

// The login button stays enabled in both states because it stops a running login. The name and
// password become read-only while it runs. The module's state is 0 when idle and 1 when running;
// EndLogin sets 2.
void CLoginDlg::SetLoginIdle(BOOL idle) {
  m_bRunning = !idle;
  m_btnLogin.EnableWindow(TRUE);
  m_btnLogin.SetWindowText(LoadSessionText(idle ? 37074 : 37075));
  m_btnCancel.EnableWindow(idle);
  m_btnProxy.EnableWindow(idle);
  for (int id : {IDC_LOGIN_USER, IDC_LOGIN_PASSWORD})
    if (CWnd* w = GetDlgItem(id)) w->SendMessage(EM_SETREADONLY, idle ? FALSE : TRUE, 0);
  if (m_pVorn != nullptr) m_pVorn->SetConnState(idle ? 0 : 1);
}

void CLoginDlg::ShowMessage(const CString& text) {
  char stamp[16];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof(stamp), "%H:%M:%S", &tm);
  CString line;
  line.Format("%s %s\r\n", stamp, text.GetString());
  // An empty selection at the end of the text makes ReplaceSel append, and the scroll keeps the
  // newest line in view.
  int end = m_messages.GetWindowTextLength();
  m_messages.SetSel(end, end);
  m_messages.ReplaceSel(line);
  m_messages.SendMessage(EM_SCROLLCARET, 0, 0);
}

CString CLoginDlg::GetMessages() const {
  CString s;
  m_messages.GetWindowText(s);
  return s;
}

int CLoginDlg::Ask(const CString& text, UINT type) {
  m_strLastBox = text;
  // The low four bits of type hold the button set. Headless, the expired-password question is thus
  // answered with yes, and the backup-host question, which has MB_DEFBUTTON2, with no.
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_YESNO ? ((type & MB_DEFBUTTON2) ? IDNO : IDYES) : IDOK;
  return ::MessageBoxA(m_hWnd, text, LoadSessionText(10011), type | MB_TOPMOST);
}

// Makes sure the module has a host before a login starts. FALSE means the user was told what is
// missing and OnOK must stop.
BOOL CLoginDlg::CheckHost() {
  // Set by an accepted failover. The switch has to come first, since the texts below and the login
  // itself use the module's current server.
  if (m_bSwitchHost) {
    OnSelchangeHost();
    m_bSwitchHost = FALSE;
  }
  if (m_host.GetCount() == 0) {
    CWnd* typed = GetDlgItem(IDC_LOGIN_TYPED_HOST);
    if (typed == nullptr) {
      Ask(LoadSessionText(37077), MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    CString text;
    typed->GetWindowText(text);
    text.Trim();
    if (!text.IsEmpty() && IsDottedAddress(text)) {
      if (m_pVorn != nullptr) {
        // Index -1 marks a host that is not from the list; OnLoginNotify offers no backup hosts
        // for it.
        m_pVorn->SetCurrentIndex(-1);
        m_pVorn->SetDefaultHost(text);
      }
      return TRUE;
    }
    Ask(LoadSessionText(37078), MB_OK | MB_ICONWARNING);
    typed->SetFocus();
    typed->SendMessage(EM_SETSEL, 0, -1);
    return FALSE;
  }
  // A filled list without a selection is the state after a failover. The backup host is not an
  // item of the box, so its name and path are written into the edit part instead.
  if (m_host.GetCurSel() < 0) {
    CString host, path;
    if (m_pVorn != nullptr) m_pVorn->GetCurrentServer(host, path);
    CString text;
    text.Format("%s(%s-%s)", LoadSessionText(37076).GetString(), host.GetString(), path.GetString());
    m_host.SetWindowText(text);
    m_host.Invalidate();
    return TRUE;
  }
  // Reached just for a selected listed host: typed and backup hosts return earlier and leave the
  // remembered index alone.
  if (m_pVorn != nullptr) RegWriteDword("Setting", "LastHostIdx", static_cast<DWORD>(m_pVorn->GetCurrentIndex()));
  return TRUE;
}

// One button, two meanings: while a login runs a press stops it, otherwise it validates the input
// and starts one. The automatic login, the failover and the login after a password change come
// through here too, as posted IDOK commands.
void CLoginDlg::OnOK() {
  UpdateData(TRUE);
  m_bCancelling = FALSE;
  if (m_bRunning) {
    if (m_pVorn != nullptr) m_pVorn->NotifyAppInitState(3);
    // An answer already on its way is dropped by OnLoginNotify while this is set. The next press
    // clears it.
    m_bCancelling = TRUE;
    m_nRetry = 1;
    // A login stopped on a listed host may fail over to every backup host again.
    if (m_pVorn != nullptr) {
      const int current = m_pVorn->GetCurrentIndex();
      const int count = m_pVorn->GetServerCount();
      const VORN_HOST_INFO* list = m_pVorn->GetServers();
      // When the stopped attempt was on a backup host the count is kept, so hosts already tried
      // are not offered again.
      if (list != nullptr && current >= 0 && current < count && list[current].nBackup == 0) {
        m_nBackupLeft = 0;
        for (int i = 0; i < count; ++i)
          if (list[i].nBackup != 0) ++m_nBackupLeft;
      }
    }
    if (m_pVorn != nullptr) m_pVorn->Connect(FALSE, 1);
    SetLoginIdle(TRUE);
    ShowMessage(LoadSessionText(47492));
    return;
  }
  if (!CheckHost()) return;
  // Blanks at both ends are removed before the check, so a password of two spaces counts as
  // missing. The edits keep what was typed.
  m_strUser.Trim();
  m_strPassword.Trim();
  if (m_strUser.IsEmpty() || m_strPassword.IsEmpty()) {
    Ask(LoadSessionText(37069), MB_OK | MB_ICONWARNING);
    GetDlgItem(m_strUser.IsEmpty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD)->SetFocus();
    return;
  }
  // Must precede HandleConn, because OnLoginNotify discards answers that arrive while m_bRunning
  // is FALSE.
  SetLoginIdle(FALSE);
  CString host, path;
  if (m_pVorn != nullptr) m_pVorn->GetCurrentServer(host, path);
  CString connecting;
  // The loaded text is itself the format string and receives the host as its one argument.
  connecting.Format(LoadSessionText(37079), host.GetString());
  ShowMessage(connecting);
  // TRUE means just that the login has started; its outcome arrives through OnLoginNotify.
  if (m_pVorn != nullptr && m_pVorn->HandleConn(m_strUser, m_strPassword, this, "")) {
    ShowMessage(LoadSessionText(37080));
    return;
  }
  SetLoginIdle(TRUE);
  ShowMessage(LoadSessionText(37077));
  Ask(LoadSessionText(37077), MB_OK | MB_ICONWARNING);
}

void CLoginDlg::OnCancel() {
  // An IDCANCEL command sent by code does not pass through the disabled button, so the running
  // state is checked here as well.
  if (m_bRunning) return;
  Finish(IDCANCEL);
}

// Neither way destroys the dialog object, so EndLogin can go on using its members after this
// returns. m_nResult tells the owner of a modeless dialog how it ended.
void CLoginDlg::Finish(int code) {
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}

// Takes the result code in lParam, where 0 is success. Success stores the credentials and closes
// the dialog; a refusal returns to idle and then may offer a new password (code 4) or a backup
// host (retryable codes).
LRESULT CLoginDlg::OnLoginNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0) return 0;
  // Late answers to a stopped or finished attempt end here and change nothing.
  if (m_bCancelling || !m_bRunning) return 1;
  int code = static_cast<int>(lParam);
  m_nLastNotify = code;
  ISessionHost* host = GetSessionHost();
  if (HWND stock = host->GetStockMgrWnd()) {
    // The other window expects a pointer, not the value. SendMessage returns after the handler has
    // run, so a local variable lives long enough, and a write through the pointer cannot change
    // code.
    int copy = code;
    ::SendMessageA(stock, WM_VORN_NOTIFY, 0, reinterpret_cast<LPARAM>(&copy));
  }
  CUserSettings& us = GetUserSettings();
  if (code == 0) {
    int r = m_pVorn != nullptr ? m_pVorn->ApplyLoginResult(this, FALSE) : 1;
    us.m_strUserName = m_strUser;
    us.m_strPassword = m_strPassword;
    // Result 2 turns the accepted login down after all: the module is disconnected and the dialog
    // stays open.
    if (r == 2) {
      ShowMessage(LoadSessionText(59347));
      SetLoginIdle(TRUE);
      if (m_pVorn != nullptr) m_pVorn->Connect(FALSE, 1);
      return 1;
    }
    if (!VornIsLogin()) {
      // The result gave the user nothing to see: the module has logged out.
      SetLoginIdle(TRUE);
      ShowMessage(LoadSessionText(MgrVorn::GetLoginErrorTextId(LOGIN_CODE_NO_RIGHTS)));
      return 1;
    }
    ShowMessage(LoadSessionText(37081));
    host->ShowExchangeRights(m_pVorn);
    // The user's base data is refreshed over this dialog before it closes.
    if (!us.m_bDataRefreshed && host->RunLoginDataRefresh(this)) {
      // A refresh that ran takes over connecting the quote module, so the steps below are skipped.
      EndLogin(2);
      return 1;
    }
    us.UpdateManualRT();
    // The marker is cleared before the quote module connects.
    host->SetQuoteRefreshMarker(0);
    if (m_pQuote != nullptr) m_pQuote->Connect(TRUE, 3);
    EndLogin(2);
    return 1;
  }
  if (code == LOGIN_CODE_UPGRADE) {
    Finish(IDCANCEL);
    return 1;
  }
  // Controls are released before the message boxes below, which block this handler until answered.
  SetLoginIdle(TRUE);
  // An expired password is changed on the refused login's proof, so that login stays with the
  // library until the change was offered.
  if (m_pVorn != nullptr && code != 4) m_pVorn->Connect(FALSE, 1);
  CString text;
  // Code 10 brings its own text from the module; text 37224 stands in when that is empty.
  if (code == 10 && m_pVorn != nullptr) {
    text = m_pVorn->GetLastErrorText();
    if (text.IsEmpty()) text = LoadSessionText(37224);
  } else {
    text = LoadSessionText(MgrVorn::GetLoginErrorTextId(code));
  }
  ShowMessage(text);
  // A refused name or password is typed again: the password, selected, gives way to it.
  if (!MgrVorn::IsRetryableCode(code) && code != 4)
    if (CWnd* password = GetDlgItem(IDC_LOGIN_PASSWORD); password != nullptr && password->IsWindowEnabled()) {
      password->SetFocus();
      password->SendMessage(EM_SETSEL, 0, -1);
    }
  if (GetSessionHost()->IsUnattended()) {
    // No one can answer: the program goes on without a session.
    if (m_pVorn != nullptr) m_pVorn->Connect(FALSE, 1);
    Finish(IDCANCEL);
    return 1;
  }
  if (code == 4) {
    CString newPassword;
    if (Ask(LoadSessionText(37317), MB_YESNO | MB_ICONQUESTION) == IDYES && RunChangePassword(&newPassword)) {
      ShowMessage(LoadSessionText(37315));
      m_strPassword = newPassword;
      // The edit needs the new password as well as the member, because OnOK reads the members back
      // from the controls.
      SetDlgItemText(IDC_LOGIN_PASSWORD, newPassword);
      // Posted, not sent: the refused login is disconnected below before the new attempt starts.
      PostMessage(WM_COMMAND, IDOK, 0);
    }
    if (m_pVorn != nullptr) m_pVorn->Connect(FALSE, 1);
    return 1;
  }
  if (MgrVorn::IsRetryableCode(code) && m_pVorn != nullptr && m_pVorn->GetCurrentIndex() != -1) {
    // A declined offer leaves the counter at 0 or less, so the next retryable failure asks again
    // as long as backup hosts remain.
    if (--m_nRetry <= 0 && m_nBackupLeft > 0) {
      if (Ask(LoadSessionText(37090), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        --m_nBackupLeft;
        m_bSwitchHost = TRUE;
        // Clearing the selection is what sends OnSelchangeHost to the backup branch when the
        // posted IDOK reaches CheckHost.
        if (RegReadDword("Vorn", "EnableSelectHost", 0) == 0) m_host.SetCurSel(-1);
        PostMessage(WM_COMMAND, IDOK, 0);
        m_nRetry = 1;
      }
    }
  }
  return 1;
}

// The current password goes along as the known old one, for the change dialog to check the typed
// old password against. newPassword is written just when that dialog ends with OK.
BOOL CLoginDlg::RunChangePassword(CString* newPassword) {
  CChangePwdDlg dlg(this);
  dlg.m_strKnownOld = m_strPassword;
  dlg.m_bExpired = TRUE;
  if (GetSessionHost()->RunModal(&dlg) != IDOK) return FALSE;
  *newPassword = dlg.m_strNew;
  return TRUE;
}

// Success and failure both complete the login; a failed refresh does not keep the user out. Since
// m_bDataRefreshed is set on success alone, a failure leaves the refresh due at the next login.
LRESULT CLoginDlg::OnRefreshProgress(WPARAM wParam, LPARAM lParam) {
  if (wParam == 2) return 1;
  if (wParam == 1) {
    GetUserSettings().m_bDataRefreshed = TRUE;
    ShowMessage(LoadSessionText(37088) + LoadSessionText(37085));
    if (m_pVorn != nullptr) m_pVorn->NotifyAppInitState(2);
  } else {
    if (m_pVorn != nullptr) m_pVorn->NotifyAppInitState(3);
    ShowMessage(LoadSessionText(37088) + LoadSessionText(37087));
  }
  GetUserSettings().UpdateManualRT();
  GetSessionHost()->SetQuoteRefreshMarker(0);
  if (m_pQuote != nullptr) m_pQuote->Connect(TRUE, 3);
  EndLogin(2);
  return 1;
}

// 0 returns to idle, 1 to running, and other values complete the login and close the dialog.
void CLoginDlg::EndLogin(int how) {
  if (how == 0) {
    SetLoginIdle(TRUE);
    return;
  }
  if (how == 1) {
    SetLoginIdle(FALSE);
    return;
  }
  // Cleared directly because SetLoginIdle(TRUE) would put the module's state back to 0 and enable
  // the login button again.
  m_bRunning = FALSE;
  m_btnLogin.EnableWindow(FALSE);
  Finish(IDOK);
  if (m_pVorn != nullptr) {
    m_pVorn->SetConnState(2);
    m_pVorn->CompleteLogin();
    m_pVorn->VersionCheck();
  }
  ISessionHost* host = GetSessionHost();
  // The parent comes to the front if there is one, otherwise the first main frame, so that the
  // closing dialog does not leave another window on top.
  CWnd* front = GetParent() != nullptr ? GetParent() : host->GetFirstMainFrame();
  if (front != nullptr && front->GetSafeHwnd() != nullptr) {
    front->SetForegroundWindow();
    front->BringWindowToTop();
  }
  if (host->GetSessionWnd() != nullptr) {
    // The display mode is restored first and the bars follow, in that order.
    host->BroadcastFrameAction(kFrameActionDisplayMode);
    host->BroadcastFrameAction(kFrameActionLoginBars);
  }
}

BOOL CLoginDlg::RunProxyDialog(CProxySettingDlg& dlg) { return GetSessionHost()->RunModal(&dlg) == IDOK; }

// The caller supplies run, which shows the dialog in its own way. When it returns FALSE the stored
// settings have not been touched.
BOOL EditProxySettings(CWnd* owner, MgrVorn* vorn, const std::function<BOOL(CProxySettingDlg&)>& run) {
  CUserSettings& us = GetUserSettings();
  CProxySettingDlg dlg(owner);
  dlg.LoadSettings(us.m_proxy);
  // The count is checked first because the first entry of the list is read without a further test.
  if (vorn != nullptr && vorn->GetServerCount() > 0) dlg.SetTestTarget(vorn->GetServers()[0].szHost, 443);
  if (!run(dlg)) return FALSE;
  // Starts from the current settings, and StoreSettings then puts the dialog's values into them.
  CProxySettings proxy;
  us.GetProxySettings(proxy);
  dlg.StoreSettings(proxy, &us);
  us.SetProxySettings(proxy);
  us.m_proxy.Serialize(FALSE);
  return TRUE;
}

void CLoginDlg::OnProxySettings() {
  if (m_bRunning) return;
  EditProxySettings(this, m_pVorn, [this](CProxySettingDlg& dlg) { return RunProxyDialog(dlg); });
}

// The check box is read before the base class handler; child windows still exist while their
// parent receives WM_DESTROY.
void CLoginDlg::OnDestroy() {
  BOOL checked = IsDlgButtonChecked(IDC_LOGIN_AUTO) == BST_CHECKED;
  RegWriteDword("Settings", "AutoPro", checked ? 1 : 0);
  CUserSettings& us = GetUserSettings();
  // The locked value 2 survives the dialog, although the registry receives just 1 or 0 from the
  // box.
  if (us.m_nAutoLogin != 2) us.m_nAutoLogin = checked ? 1 : 0;
  CXTResizeDialog::OnDestroy();
}
