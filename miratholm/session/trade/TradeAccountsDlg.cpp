/*
 * Manages the additional UIDs of one trade service through three dialogs: a password prompt, a
 * login for one UID, and the list from which UIDs are added, ordered, logged in or out and
 * removed. The list dialog keeps m_rows and the list box in step, index for index, as a copy of
 * the entry's users without the main UID. Its handlers change the entry or the module first and
 * the rows only after that succeeded. Add and Login open the login dialog and read its end code
 * and public members afterwards. The entry has to be set before the list is shown, because
 * OnInitDialog fills it from there.
 */
#include "miratholm/session/trade/TradeAccountsDlg.h"

#include <string>

#include "miratholm/session/SessionHost.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT_PTR kSubmitTimer = 1;

CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

void RegisterTemplates() {
  // Runs once per process, whichever of the three dialogs is constructed first, and registers all
  // the templates together.
  static const bool registered = [] {
    // In a dialog template 0x0080 is the system's class atom for a button. The buttons made that
    // way have no caption, because OnInitDialog gives them pictures.
    DialogTemplate list(0, 0, 220, 170, Text(37496), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    list.Font(9, "MS Shell Dlg")
        .LText(-1, Text(37488), 8, 10, 44, 10)
        .EditText(IDC_ACC_UID, 54, 8, 100, 13, ES_AUTOHSCROLL | ES_UPPERCASE)
        .LText(-1, Text(37487), 8, 27, 44, 10)
        .EditText(IDC_ACC_PASSWORD, 54, 25, 100, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .PushButton(IDC_ACC_ADD, Text(37484), 160, 8, 52, 14)
        .LText(IDC_ACC_LABEL, "", 8, 44, 204, 10)
        .ListBox(IDC_ACC_LIST, 8, 56, 176, 106, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
        .Control(0x0080, IDC_ACC_UP, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 190, 56, 22, 16)
        .Control(0x0080, IDC_ACC_DOWN, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 190, 74, 22, 16)
        .Control(0x0080, IDC_ACC_REMOVE, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 190, 92, 22, 16)
        .Control(0x0080, IDC_ACC_LOGIN, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 190, 110, 22, 16)
        .Control(0x0080, IDC_ACC_LOGOUT, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 190, 128, 22, 16)
        .PushButton(IDC_ACC_CLOSE, Text(47051), 190, 148, 22, 14);
    DialogTemplate login(0, 0, 190, 92, Text(37485), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    login.Font(9, "MS Shell Dlg")
        .LText(-1, Text(37488), 8, 10, 50, 10)
        .EditText(IDC_ACC_UID, 60, 8, 122, 13, ES_AUTOHSCROLL | ES_UPPERCASE)
        .LText(-1, Text(37487), 8, 28, 50, 10)
        .EditText(IDC_ACC_PASSWORD, 60, 26, 122, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .EditText(IDC_ACC_STATUS, 8, 46, 174, 13, ES_READONLY | ES_AUTOHSCROLL)
        .DefPushButton(IDOK, Text(37074), 68, 70, 54, 14)
        .PushButton(IDCANCEL, Text(37073), 128, 70, 54, 14);
    DialogTemplate password(0, 0, 180, 62, Text(37485), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    password.Font(9, "MS Shell Dlg")
        .LText(-1, Text(37488), 8, 10, 50, 10)
        .LText(IDC_ACC_UID, "", 60, 10, 112, 10)
        .LText(-1, Text(37487), 8, 26, 50, 10)
        .EditText(IDC_ACC_PASSWORD, 60, 24, 112, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .DefPushButton(IDOK, Text(900), 58, 42, 54, 14)
        .PushButton(IDCANCEL, Text(37073), 118, 42, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_UID_PASSWORD), password) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_ACCOUNTS), list) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_ACCOUNT_LOGIN), login) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// With no one to answer, yes/no questions get IDYES and other boxes IDOK, so the callers go on as
// if confirmed. The low four bits of type are the button set: MB_YESNO | MB_ICONQUESTION is 0x24,
// and masking leaves 4, which is MB_YESNO.
int CTradeAccountUi::Ask(CWnd* owner, const CString& text, UINT type) {
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, AfxGetAppName(), type);
}

// ---- the password of one UID --------------------------------------------------------------------

CTradeUidPasswordDlg::CTradeUidPasswordDlg(CWnd* pParent) : CDialog(IDD_TRADE_UID_PASSWORD, pParent) {
  RegisterTemplates();
}

BOOL CTradeUidPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_ACC_UID, m_strUID);
  GetDlgItem(IDC_ACC_PASSWORD)->SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to its own choice.
  return FALSE;
}

void CTradeUidPasswordDlg::OnOK() {
  // Read before the base class ends the dialog, because the edit control is gone once DoModal
  // returns; the caller takes the password from the member.
  GetDlgItemText(IDC_ACC_PASSWORD, m_strPassword);
  CDialog::OnOK();
}

// ---- the login of one UID -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeAccountLoginDlg, CDialog)
  ON_WM_TIMER()
  ON_EN_SETFOCUS(IDC_ACC_UID, OnEditFocus)
  ON_EN_SETFOCUS(IDC_ACC_PASSWORD, OnEditFocus)
END_MESSAGE_MAP()

CTradeAccountLoginDlg::CTradeAccountLoginDlg(const CString& uid, CWnd* pParent)
    : CTradeAccountLoginDlg(uid, CString(), pParent) {}

// Used with a password when the list dialog already has both values and wants the login to start
// by itself through m_bAutoSubmit.
CTradeAccountLoginDlg::CTradeAccountLoginDlg(const CString& uid, const CString& password, CWnd* pParent)
    : CDialog(IDD_TRADE_ACCOUNT_LOGIN, pParent), m_strUID(uid), m_strPassword(password) {
  RegisterTemplates();
}

BOOL CTradeAccountLoginDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_ACCOUNT_LOGIN, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

int CTradeAccountLoginDlg::Ask(const CString& text, UINT type) {
  // The list dialog hands its own m_pUi to the login dialog, so the boxes of both go through the
  // same object; without one, each uses its default.
  return (m_pUi ? m_pUi : &m_defaultUi)->Ask(this, text, type);
}

CString CTradeAccountLoginDlg::GetStatus() {
  CString s;
  GetDlgItemText(IDC_ACC_STATUS, s);
  return s;
}

BOOL CTradeAccountLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_ACC_UID, m_strUID);
  SetDlgItemText(IDC_ACC_PASSWORD, m_strPassword);
  // With auto-submit the timer presses OK after about 100 ms, when the window is up. Otherwise the
  // dialog is for one given UID, so that field is locked and only the password is asked for.
  if (m_bAutoSubmit)
    m_nTimer = SetTimer(kSubmitTimer, 100, nullptr);
  else
    GetDlgItem(IDC_ACC_UID)->EnableWindow(FALSE);
  // With both values present there is nothing to type, so the UID is locked as well and TRUE
  // leaves the focus to the dialog manager.
  if (!m_strUID.IsEmpty() && !m_strPassword.IsEmpty()) {
    GetDlgItem(IDC_ACC_UID)->EnableWindow(FALSE);
    return TRUE;
  }
  // The focus goes to the first value that is missing.
  GetDlgItem(m_strUID.IsEmpty() ? IDC_ACC_UID : IDC_ACC_PASSWORD)->SetFocus();
  return FALSE;
}

void CTradeAccountLoginDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSubmitTimer) return;
  // The tick must submit once only. It is killed before OnOK, since a login may last longer than
  // the 100 ms period and a later tick would submit again.
  KillTimer(kSubmitTimer);
  m_nTimer = 0;
  OnOK();
}

// A push button that gets the focus also becomes the default button; this gives Enter back to OK
// as soon as the customer returns to an edit field.
void CTradeAccountLoginDlg::OnEditFocus() { SendMessage(DM_SETDEFID, IDOK, 0); }

void CTradeAccountLoginDlg::OnOK() {
  if (!m_pEntry) return;
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  SetDlgItemText(IDC_ACC_STATUS, "");
  GetDlgItemText(IDC_ACC_UID, m_strUID);
  GetDlgItemText(IDC_ACC_PASSWORD, m_strPassword);
  SetDlgItemText(IDC_ACC_STATUS, Text(37375));
  // A disabled OK button is the sign of a running login, which OnCancel goes by. The paths out of
  // this method below therefore enable it again.
  ok->EnableWindow(FALSE);
  cancel->SetWindowText(Text(59251));
  // The password goes to the service as typed.
  m_strUID.Trim();
  // Puts the focus on the field at fault, shows the reason in a box and leaves it in the status
  // line. It returns void, so the callers can refuse and leave in one statement.
  auto refuse = [&](UINT id, int focus) {
    GetDlgItem(focus)->SetFocus();
    Ask(Text(id), MB_OK | MB_ICONWARNING);
    SetDlgItemText(IDC_ACC_STATUS, Text(id));
    ok->EnableWindow(TRUE);
  };
  if (m_strUID.IsEmpty()) return refuse(59387, IDC_ACC_UID);
  if (m_strPassword.IsEmpty()) return refuse(59388, IDC_ACC_PASSWORD);
  // Done before the comparisons, so that "c01" is looked up and logged in as "C01".
  m_strUID.MakeUpper();
  // The main UID is not one of the additional users, so it is turned away and the dialog stays
  // open for another UID.
  if (m_strUID == m_pEntry->MainUID()) {
    Ask(Text(59384), MB_OK | MB_ICONINFORMATION);
    SetDlgItemText(IDC_ACC_STATUS, "");
    ok->EnableWindow(TRUE);
    return;
  }
  // Being logged in already counts as success: m_bResult is set and the dialog ends with 0, which
  // the list dialog treats as not cancelled.
  if (m_pEntry->IsUserLoggedIn(m_strUID)) {
    Ask(Text(59384), MB_OK | MB_ICONINFORMATION);
    SetDlgItemText(IDC_ACC_STATUS, "");
    ok->EnableWindow(TRUE);
    m_bResult = TRUE;
    Finish(0);
    return;
  }
  // The TRUE asks for a login; the list dialog makes the same call with FALSE and an empty
  // password to log a UID out.
  BOOL connected = m_pModule && m_pModule->ConnectUID(m_pEntry->TSID(), m_strUID, m_strPassword, TRUE, this);
  if (!connected) {
    CString text = m_pModule ? m_pModule->GetLastErrorText() : CString();
    // A failure without a text of its own gets a general message, so neither the box nor the
    // status line is left blank.
    if (text.IsEmpty()) text = Text(37047);
    SetDlgItemText(IDC_ACC_STATUS, text);
    Ask(text, MB_OK | MB_ICONWARNING);
    ok->EnableWindow(TRUE);
    // Made ready for another try: Enter means OK again, the UID stays and the password has to be
    // typed anew.
    SendMessage(DM_SETDEFID, IDOK, 0);
    SetDlgItemText(IDC_ACC_PASSWORD, "");
    GetDlgItem(IDC_ACC_PASSWORD)->SetFocus();
    m_bResult = FALSE;
    // An auto-submitted login closes on failure too, with end code 0 and m_bResult FALSE. OnAdd
    // tells that from a cancel and returns the focus to its own UID field, where the typed values
    // still stand. A login opened from a row stays up instead.
    if (m_bAutoSubmit) Finish(0);
    return;
  }
  SetDlgItemText(IDC_ACC_STATUS, Text(59383));
  // Enabled before the box appears, since from here on OnCancel must close the dialog and not
  // abort a login.
  ok->EnableWindow(TRUE);
  // Makes a later Cancel end with IDOK, which matters when the dialog stays open below.
  m_bLoggedIn = TRUE;
  m_bResult = TRUE;
  Ask(Text(59383), MB_ICONMASK);
  cancel->SetWindowText(Text(47051));
  cancel->SetFocus();
  // Closes by itself only when the entry knows the UID. Otherwise the window stays, with its
  // second button reading as set above, until the customer closes it.
  if (m_pEntry->FindUser(m_strUID)) Finish(0);
}

void CTradeAccountLoginDlg::OnCancel() {
  // Cancel has three meanings, tested in this order: stop a running login, close after a
  // successful one, or give up.
  CWnd* ok = GetDlgItem(IDOK);
  if (ok && !ok->IsWindowEnabled()) {
    // A login is running: stop it and stay.
    if (m_pModule) m_pModule->Tracker().Abort(1);
    SetDlgItemText(IDC_ACC_STATUS, Text(37165));
    ok->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->SetWindowText(Text(47051));
    return;
  }
  if (m_bLoggedIn) {
    Finish(IDOK);
    return;
  }
  // Emptied so that a caller checking m_strUID finds no UID to switch to.
  m_strUID.Empty();
  Finish(IDCANCEL);
}

void CTradeAccountLoginDlg::Finish(int result) {
  // m_nTimer is nonzero only while the first tick is outstanding. A modeless dialog is merely
  // hidden, so a timer left running would still submit from the hidden window.
  if (m_nTimer) KillTimer(kSubmitTimer);
  m_nTimer = 0;
  m_nResult = result;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}

// ---- the list of UIDs ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeAccountsDlg, CDialog)
  ON_BN_CLICKED(IDC_ACC_ADD, OnAdd)
  ON_BN_CLICKED(IDC_ACC_CLOSE, OnClose)
  ON_BN_CLICKED(IDC_ACC_UP, OnUp)
  ON_BN_CLICKED(IDC_ACC_DOWN, OnDown)
  ON_BN_CLICKED(IDC_ACC_REMOVE, OnRemove)
  ON_BN_CLICKED(IDC_ACC_LOGIN, OnLogin)
  ON_BN_CLICKED(IDC_ACC_LOGOUT, OnLogout)
  ON_LBN_SELCHANGE(IDC_ACC_LIST, OnSelChange)
END_MESSAGE_MAP()

CTradeAccountsDlg::CTradeAccountsDlg(CWnd* pParent) : CDialog(IDD_TRADE_ACCOUNTS, pParent) { RegisterTemplates(); }

BOOL CTradeAccountsDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_ACCOUNTS, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

int CTradeAccountsDlg::Ask(const CString& text, UINT type) {
  return (m_pUi ? m_pUi : &m_defaultUi)->Ask(this, text, type);
}

CString CTradeAccountsDlg::RowText(const Row& row) {
  // The literals are UTF-8, while the list box takes text in the ANSI code page; as statics they
  // are converted once, on the first row.
  static const CString in = Utf8ToAcp(" (已登入)").c_str(), out = Utf8ToAcp(" (未登入)").c_str();
  return row.text + (row.loggedIn ? in : out);
}

BOOL CTradeAccountsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must precede FillList, which works through m_list and needs it attached to the control.
  m_list.SubclassDlgItem(IDC_ACC_LIST, this);
  const int ids[5] = {IDC_ACC_UP, IDC_ACC_DOWN, IDC_ACC_REMOVE, IDC_ACC_LOGIN, IDC_ACC_LOGOUT};
  // Cells of the list buttons' picture strip: up, down, remove, log in (check), log out (cross).
  const int cells[5] = {3, 4, 7, 6, 1};
  // The index ties ids, cells and m_buttons together, so a change of order has to be made in both
  // arrays.
  for (int k = 0; k < 5; ++k) {
    m_buttons[k].SubclassDlgItem(ids[k], this);
    m_buttons[k].SetBitmap(55, 16, 16, cells[k], RGB(192, 192, 192));
    m_buttons[k].SetDisplayStyle(2, TRUE);
  }
  RefreshLabel();
  FillList();
  return TRUE;
}

void CTradeAccountsDlg::RefreshLabel() {
  if (!m_pEntry) return;
  CString uid = m_pEntry->GetUID();
  CTradeUidUser* user = m_pEntry->FindUser(uid);
  // Shows the display UID when the user has one, otherwise the plain UID; the same rule names the
  // rows in FillList.
  SetDlgItemText(IDC_ACC_LABEL, user && !user->GetDispUID().IsEmpty() ? user->GetDispUID() : uid);
}

void CTradeAccountsDlg::FillList() {
  m_list.ResetContent();
  m_rows.clear();
  if (m_pEntry) {
    CString main = m_pEntry->MainUID();
    for (int k = 0; k < m_pEntry->GetUserCount(); ++k) {
      CTradeUidUser* u = m_pEntry->GetUserAt(k);
      // Leaving out the main UID makes row and user index differ: with users A (main), B and C,
      // row 0 is B, the user at index 1. The handlers therefore address users by the row's key and
      // not by its position.
      if (!u || u->GetUID() == main) continue;
      Row row{u->GetUID(), u->GetDispUID().IsEmpty() ? u->GetUID() : u->GetDispUID(), u->IsLoggedIn()};
      // Row and string are added together, and the template gives the list box no sorting style;
      // both are needed for index s to mean the same UID in m_rows and in the list.
      m_rows.push_back(row);
      m_list.AddString(RowText(row));
    }
  }
  m_list.SetCurSel(m_rows.empty() ? -1 : 0);
  // Selecting a row from code sends no LBN_SELCHANGE, so the buttons have to be updated by hand
  // here and after the other SetCurSel calls.
  UpdateButtons();
}

void CTradeAccountsDlg::UpdateButtons() {
  int n = static_cast<int>(m_rows.size()), s = m_list.GetCurSel();
  auto enable = [&](int id, BOOL on) { GetDlgItem(id)->EnableWindow(on); };
  m_list.EnableWindow(n > 0);
  // With several rows the buttons need a valid selection; three rows and no selection (-1) disable
  // them all. A single row is taken as selected.
  if (n == 0 || (n > 1 && (s < 0 || s >= n))) {
    for (int id : {IDC_ACC_UP, IDC_ACC_DOWN, IDC_ACC_REMOVE, IDC_ACC_LOGIN, IDC_ACC_LOGOUT}) enable(id, FALSE);
    return;
  }
  if (n == 1) s = 0;
  BOOL in = m_rows[static_cast<size_t>(s)].loggedIn != 0;
  enable(IDC_ACC_LOGIN, !in);
  enable(IDC_ACC_LOGOUT, in);
  enable(IDC_ACC_REMOVE, TRUE);
  // The ends of the list limit the moves: of three rows, the first can only go down, the last only
  // up, and a single row neither.
  enable(IDC_ACC_UP, n > 1 && s > 0);
  enable(IDC_ACC_DOWN, n > 1 && s < n - 1);
}

void CTradeAccountsDlg::OnSelChange() { UpdateButtons(); }

// Returns the code the login dialog passed to Finish; the callers test it against IDCANCEL.
int CTradeAccountsDlg::RunLogin(CTradeAccountLoginDlg* dlg) { return static_cast<int>(dlg->DoModal()); }

void CTradeAccountsDlg::SwitchTo(const CString& uid) {
  if (!m_pEntry) return;
  // The session window switches and tells the main frames; without it the service alone.
  if (GetSessionHost()->SwitchTradeAccount(m_pEntry->TSID(), uid)) return;
  if (m_pModule) m_pModule->SwitchAccountUID(m_pEntry->TSID(), uid);
}

// Enter arrives as IDOK although the template has no such button. Treating it as Add also keeps
// the base class from closing the dialog.
void CTradeAccountsDlg::OnOK() { OnAdd(); }

void CTradeAccountsDlg::OnAdd() {
  if (!m_pEntry) return;
  CString uid, password;
  GetDlgItemText(IDC_ACC_UID, uid);
  GetDlgItemText(IDC_ACC_PASSWORD, password);
  uid.Trim();
  password.Trim();
  if (uid.IsEmpty()) {
    GetDlgItem(IDC_ACC_UID)->SetFocus();
    Ask(Text(59387), MB_OK | MB_ICONWARNING);
    return;
  }
  if (password.IsEmpty()) {
    GetDlgItem(IDC_ACC_PASSWORD)->SetFocus();
    Ask(Text(59388), MB_OK | MB_ICONWARNING);
    return;
  }
  uid.MakeUpper();
  // Checked before the login dialog is opened, so a UID that is already active causes no second
  // login.
  if (m_pEntry->IsUserLoggedIn(uid)) {
    Ask(Text(59384), MB_OK | MB_ICONINFORMATION);
    return;
  }
  CTradeAccountLoginDlg dlg(uid, password, this);
  dlg.SetEntry(m_pEntry);
  dlg.SetModule(m_pModule);
  dlg.SetUi(m_pUi);
  dlg.m_bAutoSubmit = TRUE;
  int answer = RunLogin(&dlg);
  // Both parts are needed: an auto-submitted login that failed also ends with 0, and only
  // m_bResult tells it from a success.
  if (answer != IDCANCEL && dlg.m_bResult) {
    SetDlgItemText(IDC_ACC_UID, "");
    SetDlgItemText(IDC_ACC_PASSWORD, "");
    // A new login becomes the current UID, unless it is that already.
    if (!dlg.m_strUID.IsEmpty() && dlg.m_strUID != m_pEntry->GetUID()) SwitchTo(dlg.m_strUID);
    FillList();
    // FillList has selected the first row; the selection now moves to the last one, or to -1,
    // which means none, when there are no rows. The buttons were set for the first row and so need
    // the second update below.
    m_list.SetCurSel(static_cast<int>(m_rows.size()) - 1);
    m_list.SetFocus();
    UpdateButtons();
    RefreshLabel();
  } else if (answer != IDCANCEL) {
    GetDlgItem(IDC_ACC_UID)->SetFocus();
  }
}

void CTradeAccountsDlg::OnClose() { Finish(0); }

void CTradeAccountsDlg::OnCancel() { Finish(IDCANCEL); }

void CTradeAccountsDlg::Finish(int result) {
  m_nResult = result;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}

// Swaps the selected row with its neighbour: from row 2, a delta of -1 exchanges rows 2 and 1 and
// the selection follows to row 1. A target outside the list does nothing.
void CTradeAccountsDlg::Move(int delta) {
  int n = static_cast<int>(m_rows.size()), s = m_list.GetCurSel();
  if (!m_pEntry || n == 0 || s < 0 || s >= n) return;
  int t = s + delta;
  if (t < 0 || t >= n) return;
  // The entry holds the lasting order, so it goes first; if it refuses, rows and list stay as they
  // were.
  if (!m_pEntry->SwapUsers(m_rows[static_cast<size_t>(s)].key, m_rows[static_cast<size_t>(t)].key)) return;
  std::swap(m_rows[static_cast<size_t>(s)], m_rows[static_cast<size_t>(t)]);
  RebuildRow(s);
  RebuildRow(t);
  m_list.SetCurSel(t);
  m_list.SetFocus();
  UpdateButtons();
}

void CTradeAccountsDlg::OnUp() { Move(-1); }
void CTradeAccountsDlg::OnDown() { Move(1); }

// A list box cannot change a string in place, so the row is deleted and inserted again at the same
// index. m_rows must already hold the new values, and deleting the selected row drops the
// selection, which is why the callers set it again.
void CTradeAccountsDlg::RebuildRow(int s) {
  m_list.DeleteString(s);
  m_list.InsertString(s, RowText(m_rows[static_cast<size_t>(s)]));
}

void CTradeAccountsDlg::OnRemove() {
  int n = static_cast<int>(m_rows.size()), s = m_list.GetCurSel();
  if (!m_pEntry || n == 0 || s < 0 || s >= n) return;
  CString uid = m_rows[static_cast<size_t>(s)].key;
  // Noted now, because after the logout and removal below the entry can no longer be relied on to
  // name this UID as current.
  BOOL wasCurrent = uid == m_pEntry->GetUID();
  if (m_pEntry->IsUserLoggedIn(uid)) {
    if (Ask(Text(59386), MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    // A UID that is logged in is logged out first. If that fails, the reason is shown and both the
    // entry and the row stay.
    if (!m_pModule || !m_pModule->ConnectUID(m_pEntry->TSID(), uid, "", FALSE, this)) {
      CString text = m_pModule ? m_pModule->GetLastErrorText() : CString();
      Ask(text.IsEmpty() ? Text(59345) : text, MB_OK | MB_ICONWARNING);
      return;
    }
    // Asked again after the logout, so a UID the entry no longer has is not removed twice.
    if (m_pEntry->FindUser(uid)) m_pEntry->RemoveUser(uid, TRUE);
    // The current UID has just gone, so the service goes back to the main one.
    if (wasCurrent) SwitchTo(m_pEntry->MainUID());
  } else {
    if (Ask(Text(59385), MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    m_pEntry->RemoveUser(uid, TRUE);
  }
  // Rows and list box lose the same index, which keeps the two in step.
  m_rows.erase(m_rows.begin() + s);
  m_list.DeleteString(s);
  // The selection goes to the row above: removing row 2 selects row 1, removing row 0 selects the
  // new row 0, and an emptied list has none.
  m_list.SetCurSel(m_rows.empty() ? -1 : (s > 0 ? s - 1 : 0));
  m_list.SetFocus();
  RefreshLabel();
  UpdateButtons();
}

void CTradeAccountsDlg::OnLogin() {
  int n = static_cast<int>(m_rows.size()), s = m_list.GetCurSel();
  if (!m_pEntry || n == 0 || s < 0 || s >= n) return;
  CString uid = m_rows[static_cast<size_t>(s)].key;
  CTradeAccountLoginDlg dlg(uid, this);
  dlg.SetEntry(m_pEntry);
  dlg.SetModule(m_pModule);
  dlg.SetUi(m_pUi);
  // m_bResult need not be tested here: without auto-submit a failed login leaves the dialog open,
  // so an end other than IDCANCEL follows a login or a UID found logged in already.
  if (RunLogin(&dlg) != IDCANCEL && !dlg.m_strUID.IsEmpty() && dlg.m_strUID != m_pEntry->GetUID()) SwitchTo(uid);
  // The state is read back from the entry after a cancel as well, so the row shows what the entry
  // holds; if the entry no longer has the UID, the row is left alone.
  if (CTradeUidUser* user = m_pEntry->FindUser(uid)) {
    m_rows[static_cast<size_t>(s)].loggedIn = user->IsLoggedIn();
    RebuildRow(s);
    m_list.SetCurSel(s);
    m_list.SetFocus();
  }
  UpdateButtons();
  RefreshLabel();
}

void CTradeAccountsDlg::OnLogout() {
  if (!m_pEntry) return;
  CString question = Text(59389) + m_pEntry->MainUID() + "\n" + Text(59391);
  if (Ask(question, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  int n = static_cast<int>(m_rows.size()), s = m_list.GetCurSel();
  if (n == 0 || s < 0 || s >= n) return;
  CString uid = m_rows[static_cast<size_t>(s)].key;
  if (!m_pModule || !m_pModule->ConnectUID(m_pEntry->TSID(), uid, "", FALSE, this)) {
    CString text = m_pModule ? m_pModule->GetLastErrorText() : CString();
    Ask(text.IsEmpty() ? Text(59345) : text, MB_OK | MB_ICONWARNING);
    return;
  }
  // Reached only when the module reported the logout as done; until then the row keeps its old
  // state.
  m_rows[static_cast<size_t>(s)].loggedIn = 0;
  RebuildRow(s);
  m_list.SetCurSel(s);
  m_list.SetFocus();
  UpdateButtons();
  // Logging out the current UID hands the service back to the main one. The label is refreshed
  // after that, since it shows the entry's current UID.
  if (uid == m_pEntry->GetUID()) SwitchTo(m_pEntry->MainUID());
  RefreshLabel();
}
