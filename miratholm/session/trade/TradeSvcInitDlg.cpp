/*
 * Runs the service passes of a dialog from timer messages and ends it through one exit, Finish.
 * OnInitDialog and OnRetry start the animation and set a timer; OnTimer kills it and calls
 * RunPass, which works through the services in the dialog's own thread. A full success goes
 * straight to Finish; otherwise the pass stops the animation, fits the window to the failures and
 * brings up the buttons. m_nSuccess, counted afresh in each pass, later decides what OK and Cancel
 * give, and m_nGrownBy carries the window's growth from one pass to the next.
 */
#include "miratholm/session/trade/TradeSvcInitDlg.h"

#include <string>

#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT_PTR kPassTimer = 1;
constexpr UINT kProgramIcon = 2;

// An id without a resource string gives an empty text. The view need not end in a zero byte, so it
// goes through std::string before c_str().
CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

// The static local makes the registration run once per process, however many dialogs are built. It
// has to come before Create or a modal run looks the template up by its id, hence the call in the
// constructor.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 220, 64, "", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
    t.Font(9, "MS Shell Dlg")
        .Control("STATIC", IDC_SVCINIT_PROGRESS, "", WS_VISIBLE, 8, 8, 204, 10)
        .LText(IDC_SVCINIT_LABEL, "", 8, 24, 204, 16)
        .PushButton(IDC_SVCINIT_RETRY, Text(37364), 98, 44, 54, 14)
        .DefPushButton(IDOK, Text(900), 158, 44, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_SVC_INIT), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTradeSvcInitDlg, CDialog)
  ON_BN_CLICKED(IDC_SVCINIT_RETRY, OnRetry)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTradeSvcInitDlg::CTradeSvcInitDlg(CMgrYorv2* module, CWnd* pParent)
    : CDialog(IDD_TRADE_SVC_INIT, pParent),
      m_pModule(module),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kProgramIcon))) {
  RegisterTemplate();
  m_busy.m_nInterval = 80;
}

BOOL CTradeSvcInitDlg::CreateModeless(CWnd* pParent) {
  // Set before Create, because OnInitDialog runs inside it and may already call Finish, which
  // reads this flag.
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_SVC_INIT, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTradeSvcInitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(0xE000));
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CRect label;
  GetDlgItem(IDC_SVCINIT_LABEL)->GetWindowRect(&label);
  // Measured while the label still has its template size; RunPass uses it as the height of one
  // failure.
  m_nLabelHeight = label.Height();
  // Without its animation the dialog has nothing to wait behind: it goes on at once.
  try {
    if (!m_busy.SubclassDlgItem(IDC_SVCINIT_PROGRESS, this)) {
      Finish(IDYES);
      return TRUE;
    }
    m_busy.Start();
  } catch (...) {
    Finish(IDYES);
    return TRUE;
  }
  ShowButtons(FALSE);
  // The pass waits for a timer message, so OnInitDialog can return before the services are asked.
  SetTimer(kPassTimer, 1, nullptr);
  return TRUE;
}

void CTradeSvcInitDlg::ShowButtons(BOOL show) {
  for (int id : {IDOK, static_cast<int>(IDC_SVCINIT_RETRY)}) {
    GetDlgItem(id)->EnableWindow(show);
    GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

int CTradeSvcInitDlg::InitService(int i) {
  CTradeSvcMorv2* service = m_pModule ? m_pModule->GetService(i) : nullptr;
  if (!service) return 0;
  // Resets the last error, so that what RunPass reads after a -1 belongs to this service and not
  // to one asked earlier.
  YorvSetLastError(0, nullptr, nullptr);
  if (!service->InitTSObject()) return -1;
  return service->GetTSObject() ? 1 : 0;
}

void CTradeSvcInitDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPassTimer) {
    // A timer repeats until killed; killing it first gives one pass for each SetTimer.
    KillTimer(kPassTimer);
    RunPass();
  }
}

void CTradeSvcInitDlg::RunPass() {
  m_strError.Empty();
  m_nSuccess = 0;
  int n = m_pModule ? m_pModule->GetServiceCount() : 0;
  for (int i = 0; i < n; ++i) {
    CTradeSvcMorv2* service = m_pModule->GetService(i);
    if (!service) continue;
    int got = InitService(i);
    CString line;
    if (got == 1) {
      ++m_nSuccess;
      continue;
    }
    int kind = 0;
    char code[64] = {}, message[512] = {};
    // The trade API's error is read only after a -1. A service that has no object, or a failure
    // with no error to read, gets the general text 37367.
    if (got == 0 || !YorvGetLastError(&kind, code, sizeof code, message, sizeof message)) {
      line.Format("%s %s\n", static_cast<LPCSTR>(service->GetName()), static_cast<LPCSTR>(Text(37367)));
    } else if (kind >= 1 && kind <= 4) {
      // Indexed by kind - 1: kind 3 takes 37368, and kind 4 takes 37367, the same text as a
      // service without an object.
      static const UINT kinds[4] = {37365, 37366, 37368, 37367};
      CString detail;
      if (code[0] || message[0]) detail.Format("[%s] - %s\n", code, message);
      line.Format("%s %s\n%s", static_cast<LPCSTR>(service->GetName()), static_cast<LPCSTR>(Text(kinds[kind - 1])),
                  static_cast<LPCSTR>(detail));
    }
    m_strError += line;
  }
  // With no module or no services both numbers are 0, so the dialog ends with IDYES without
  // showing a result.
  if (m_nSuccess == n) {
    Finish(IDYES);
    return;
  }
  m_busy.Stop();
  // One label height for each failed service.
  int failures = n - m_nSuccess;
  // The change against the growth already applied, so passes do not add up. With a label height of
  // 26, three failures give 2 * 26 - 0 = 52; a retry that leaves one gives 0 - 52 = -52 and brings
  // back the first size.
  int grow = (failures > 1 ? failures - 1 : 0) * m_nLabelHeight - m_nGrownBy;
  if (grow != 0) {
    CRect rc;
    GetWindowRect(&rc);
    // Moving up by half the change keeps the window's vertical centre in place.
    MoveWindow(rc.left, rc.top - grow / 2, rc.Width(), rc.Height() + grow);
    CWnd* label = GetDlgItem(IDC_SVCINIT_LABEL);
    CRect lr;
    label->GetWindowRect(&lr);
    ScreenToClient(&lr);
    label->MoveWindow(lr.left, lr.top, lr.Width(), lr.Height() + grow);
    for (int id : {IDOK, static_cast<int>(IDC_SVCINIT_RETRY)}) {
      CWnd* b = GetDlgItem(id);
      CRect br;
      b->GetWindowRect(&br);
      ScreenToClient(&br);
      b->MoveWindow(br.left, br.top + grow, br.Width(), br.Height());
    }
    m_nGrownBy += grow;
  }
  SetDlgItemText(IDC_SVCINIT_LABEL, m_strError);
  GetDlgItem(IDC_SVCINIT_LABEL)->UpdateWindow();
  ShowButtons(TRUE);
  GetDlgItem(IDOK)->SetFocus();
}

void CTradeSvcInitDlg::OnRetry() {
  ShowButtons(FALSE);
  m_busy.Start();
  SetTimer(kPassTimer, 1, nullptr);
}

// One service obtained is enough for IDYES; the plain button result is left for a pass that
// obtained none.
void CTradeSvcInitDlg::OnOK() { Finish(m_nSuccess > 0 ? IDYES : IDOK); }

void CTradeSvcInitDlg::OnCancel() { Finish(m_nSuccess > 0 ? IDYES : IDCANCEL); }

// EndDialog is for a modal run only. A modeless dialog is just hidden and its window lives on, so
// its result is read from m_nResult.
void CTradeSvcInitDlg::Finish(int result) {
  m_nResult = result;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}

void CTradeSvcInitDlg::OnDestroy() {
  m_busy.Stop();
  KillTimer(kPassTimer);
  CDialog::OnDestroy();
}
