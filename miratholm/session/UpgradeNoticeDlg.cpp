/*
 * Shows one notice text in red on a small dialog whose template is built in code. The constructor
 * registers the template before any window can be created from it, OnInitDialog copies m_strNotice
 * into the text control, and OnCtlColor recolours that control alone.
 */
#include "miratholm/session/UpgradeNoticeDlg.h"

#include "miratholm/session/LoginDlg.h"
#include "platform/user/dialogtemplate.h"

namespace {
void RegisterTemplate() {
  // The static initialiser runs on the first call only, so constructing more dialogs does not
  // register the template again.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 220, 90, LoadSessionText(10011), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_UPGRADE_TEXT, "", 10, 10, 200, 44)
        .DefPushButton(IDOK, LoadSessionText(900), 54, 64, 50, 14)
        .PushButton(IDCANCEL, LoadSessionText(901), 116, 64, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_UPGRADE_NOTICE), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

BEGIN_MESSAGE_MAP(CUpgradeNoticeDlg, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CUpgradeNoticeDlg::CUpgradeNoticeDlg(CWnd* pParent) : CDialog(IDD_UPGRADE_NOTICE, pParent) { RegisterTemplate(); }

BOOL CUpgradeNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The text is copied once here, so changing m_strNotice afterwards does not alter an open
  // dialog.
  SetDlgItemText(IDC_UPGRADE_TEXT, m_strNotice);
  return TRUE;
}

HBRUSH CUpgradeNoticeDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The notice in red, drawn transparently on the dialog's face.
  if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_UPGRADE_TEXT) {
    pDC->SetTextColor(RGB(255, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
  }
  return brush;
}
