/*
 * Builds its dialog template in memory on the first construction, then runs the note box on it;
 * the two setters act only while the window exists.
 */
#include "miratholm/common/controls/CAlertNoteDlg.h"

#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNAMIC(CSample, CObject)

namespace {

void RegisterTemplate() {
  static bool done = false;
  // The flag lets a later construction skip the registration, which has to come before a dialog
  // with this number is created.
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 200, 60, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg").LText(CAlertNoteDlg::kIdText, "", 7, 7, 186, 24).DefPushButton(IDOK, ACP("確定"), 75, 38, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CAlertNoteDlg::IDD), t);
}

}  // namespace

CAlertNoteDlg::CAlertNoteDlg(CWnd* pOwner) : CDialog(IDD, pOwner), m_pOwner(pOwner) { RegisterTemplate(); }

BOOL CAlertNoteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(m_pOwner);
  return TRUE;
}

BOOL CAlertNoteDlg::SetText(const CString& text) {
  if (!GetSafeHwnd()) return FALSE;
  SetWindowText(text);
  return TRUE;
}

BOOL CAlertNoteDlg::SetItemText(const CString& text) {
  if (!GetSafeHwnd()) return FALSE;
  SetDlgItemText(kIdText, text);
  return TRUE;
}
