/*
 * Runs the interval dialog on a template that is registered in code. The constructor registers it
 * before any window is created, OnInitDialog loads the starting values, and OnOK validates and
 * copies the choice back into the public members for the caller to read.
 */
#include "miratholm/layout/CRotateIntervalDlg.h"

#include "platform/mfc/CButton.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

void RegisterTemplate() {
  // The static's initializer runs once per process, so constructing further dialogs does not
  // register the template again.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 170, 76, ACP("自動輪播"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .RadioButton(IDC_ROTATE_OFF, ACP("不輪播"), 10, 10, 70, 10)
        .RadioButton(IDC_ROTATE_ON, ACP("每隔"), 10, 28, 40, 10)
        .EditText(IDC_ROTATE_SECONDS, 52, 26, 50, 13, ES_AUTOHSCROLL)
        .LText(-1, ACP("秒輪播一次"), 106, 28, 58, 10)
        .DefPushButton(IDOK, ACP("確定"), 58, 54, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 112, 54, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_ROTATE_INTERVAL), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CRotateIntervalDlg::CRotateIntervalDlg(CWnd* pParent, int nMode, int nSeconds)
    : CDialog(IDD_ROTATE_INTERVAL, pParent), m_nMode(nMode), m_nSeconds(nSeconds) {
  RegisterTemplate();
}

BOOL CRotateIntervalDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_ROTATE_INTERVAL, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CRotateIntervalDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ROTATE_SECONDS, m_spin);
  DDX_SpinBox(pDX, IDC_ROTATE_SECONDS, m_spin, 3, 180, 0, m_nSeconds);
  DDV_MinMaxSpinBox(pDX, IDC_ROTATE_SECONDS, m_spin, 3, 180, 0, m_nSeconds);
}

BOOL CRotateIntervalDlg::OnInitDialog() {
  // The base call runs the first data exchange, which attaches m_spin to its control; the settings
  // below need that window.
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_ROTATE_OFF, IDC_ROTATE_ON, m_nMode == 0 ? IDC_ROTATE_OFF : IDC_ROTATE_ON);
  m_spin.SetRange(3, 180);
  m_spin.SetDP(0);
  m_spin.SetUseInnerMinMax(TRUE);
  m_spin.SetUsePrecision(true);
  m_spin.SetValue(m_nSeconds);
  return TRUE;
}

void CRotateIntervalDlg::OnOK() {
  if (!UpdateData(TRUE)) return;  // a value outside 3-180 keeps the dialog open
  m_nMode = IsDlgButtonChecked(IDC_ROTATE_OFF) ? 0 : 1;
  m_nResult = IDOK;
  // EndDialog belongs to a modal loop. A modeless dialog stays open after OK, and its owner reads
  // m_nResult and destroys it.
  if (m_bModeless) return;
  EndDialog(IDOK);
}
