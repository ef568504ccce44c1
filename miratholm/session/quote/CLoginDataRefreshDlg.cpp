/*
 * Shows a data refresh running at login and opens the quote connection afterwards. The dialog
 * starts a CLoginRefreshThread from a timer, appends a time-stamped line to its log for each step
 * it can name, and calls End when the thread reports its result or cannot start. End reports the
 * outcome to MgrVorn, drops the thread, serializes the settings and connects CMgrHalp, whether or
 * not the refresh worked. An m_nEndState other than 0 marks that this has begun, and progress
 * messages after that are ignored.
 */
#include "miratholm/session/quote/CLoginDataRefreshDlg.h"

#include <ctime>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "platform/mfc/CEdit.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT_PTR kStartTimer = 1, kCancelTimer = 2;

CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 220, 130, ACP("資料更新"), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_REFRESH_BUSY, "", 7, 7, 206, 9)
        .EditText(IDC_REFRESH_LOG, 7, 19, 206, 84, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_REFRESH_CANCEL, ACP("取消"), 163, 109, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_LOGIN_DATA_REFRESH), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLoginDataRefreshDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_REFRESH_CANCEL, OnCancelButton)
  ON_MESSAGE(WM_DATA_REFRESH_PROGRESS, OnProgress)
END_MESSAGE_MAP()

CLoginDataRefreshDlg::CLoginDataRefreshDlg(CWnd* pParent) : CDialog(IDD_LOGIN_DATA_REFRESH, pParent) {
  RegisterTemplate();
}

CLoginDataRefreshDlg::~CLoginDataRefreshDlg() {
  m_thread.reset();
  delete[] m_exch;
}

BOOL CLoginDataRefreshDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_LOGIN_DATA_REFRESH, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

CString CLoginDataRefreshDlg::GetLog() const {
  CString s;
  if (CWnd* w = GetDlgItem(IDC_REFRESH_LOG)) w->GetWindowText(s);
  return s;
}

BOOL CLoginDataRefreshDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL)) {
    cancel->ShowWindow(SW_HIDE);
    cancel->EnableWindow(FALSE);
  }
  if (CWnd* parent = GetParent()) {
    parent->ShowWindow(SW_HIDE);
    parent->EnableWindow(FALSE);
  }
  m_busy = std::make_unique<CAnimProgressCtrl>(16, 0);
  m_busy->m_nInterval = 80;
  m_busy->Start();
  if (!m_busy->SubclassDlgItem(IDC_REFRESH_BUSY, this)) m_busy.reset();
  // The thread is started from the message loop, after OnInitDialog has returned, rather than in
  // here. Cancel stays hidden for the first 15000 ms.
  SetTimer(kStartTimer, 1);
  SetTimer(kCancelTimer, 15000);
  return TRUE;
}

// An exchange step has REFRESH_STEP_EXCHANGE in the high 16 bits and the exchange id in the low
// 16, so REFRESH_STEP_EXCHANGE | 5 names exchange 5. An unknown step gives an empty text, which
// OnProgress leaves out of the log.
CString CLoginDataRefreshDlg::StepText(int step) {
  switch (step) {
    case REFRESH_STEP_SETTING1: return Text(37127);
    case REFRESH_STEP_SETTING2: return Text(37128);
    case REFRESH_STEP_SETTING3: return Text(38983);
    case REFRESH_STEP_GROUPS: return Text(37124);
    default: break;
  }
  if ((step & 0xFFFF0000) != REFRESH_STEP_EXCHANGE) return CString();
  int id = step & 0xFFFF;
  // A negative m_nExch means not loaded yet. A failed load sets it to 0, so it is not tried again
  // at every step and the id is shown as a number instead.
  if (m_nExch < 0 && !HalpGetExch(&m_exch, &m_nExch, 1)) m_nExch = 0;
  CString name;
  for (int i = 0; i < m_nExch; i++)
    if (m_exch[i].nExchID == id) name = m_exch[i].szName;
  if (name.IsEmpty()) name.Format("%d", id);
  CString line;
  line.Format("%s : %s", static_cast<const char*>(Text(37123)), static_cast<const char*>(name));
  return line;
}

LRESULT CLoginDataRefreshDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
  if (m_nEndState != 0) return 0;  // the end was handled
  if (wParam == 2) {
    CString text = StepText(static_cast<int>(lParam));
    if (text.IsEmpty()) return 0;
    time_t now = std::time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    CString line;
    line.Format("%s %s\r\n", stamp, static_cast<const char*>(text));
    if (CEdit* log = static_cast<CEdit*>(GetDlgItem(IDC_REFRESH_LOG))) {
      // An empty selection at the very end makes ReplaceSel append instead of overwrite.
      int end = log->GetWindowTextLength();
      log->SetSel(end, end);
      log->ReplaceSel(line);
    }
    return 0;
  }
  End(wParam == 1);
  return 0;
}

void CLoginDataRefreshDlg::End(bool ok) {
  ShowWindow(SW_HIDE);
  CUserSettings& us = GetUserSettings();
  if (ok) us.m_bDataRefreshed = TRUE;
  // Set before the calls below, so that a message arriving late finds the end already handled. The
  // same value, 2 for success or 3 for failure, goes to MgrVorn.
  m_nEndState = ok ? 2 : 3;
  if (MgrVorn* vorn = GetMgrVorn()) vorn->NotifyAppInitState(m_nEndState);
  m_thread.reset();
  us.Serialize(FALSE, FALSE);
  if (CMgrHalp* halp = GetMgrHalp()) {
    halp->SetRTAlive(FALSE);
    halp->Connect(TRUE, 3);
  }
  // The owner stays hidden: the login dialog that owns it closes next, and without one the owner
  // is the hidden session window. Only closing this dialog brings the owner back.
  if (!m_bModeless) EndDialog(IDOK);
}

void CLoginDataRefreshDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kStartTimer) {
    // SetTimer repeats until killed; without this another tick would replace the running thread
    // with a new one.
    KillTimer(kStartTimer);
    m_thread = std::make_unique<CLoginRefreshThread>();
    if (!m_thread->Start(m_hWnd)) {
      End(false);
      return;
    }
    if (GetUserSettings().m_nAppInitialized == 0)
      if (MgrVorn* vorn = GetMgrVorn()) vorn->NotifyAppInitState(1);
  } else if (nIDEvent == kCancelTimer) {
    KillTimer(kCancelTimer);
    if (CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL)) {
      cancel->ShowWindow(SW_SHOW);
      cancel->EnableWindow(TRUE);
    }
  }
}

// Ignored until the timer has enabled the Cancel button, so Enter cannot close the dialog early.
void CLoginDataRefreshDlg::OnOK() {
  CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL);
  if (!cancel || !cancel->IsWindowEnabled()) return;
  CDialog::OnOK();
}

// Asks the thread to stop but leaves the dialog open; closing is left to End, reached through
// OnProgress. m_thread is null before the start timer has fired and after End.
void CLoginDataRefreshDlg::OnCancel() {
  CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL);
  if (!cancel || !cancel->IsWindowEnabled()) return;
  if (m_thread) m_thread->Abort();
}

void CLoginDataRefreshDlg::OnCancelButton() { OnCancel(); }

void CLoginDataRefreshDlg::OnClose() {
  if (CWnd* parent = GetParent()) {
    parent->ShowWindow(SW_SHOW);
    parent->EnableWindow(TRUE);
  }
  CDialog::OnClose();
}

// The busy control is stopped and destroyed while its parent window still exists. Setting m_exch
// to null keeps the destructor from freeing the array twice.
void CLoginDataRefreshDlg::OnDestroy() {
  KillTimer(kStartTimer);
  KillTimer(kCancelTimer);
  if (m_busy) {
    m_busy->Stop();
    m_busy->DestroyWindow();
    m_busy.reset();
  }
  delete[] m_exch;
  m_exch = nullptr;
  m_nExch = -1;
  CDialog::OnDestroy();
}
