/*
 * Builds the close question's dialog template in code and turns its two radio buttons into a
 * choice of 0 or 1. The constructor registers the template, OnInitDialog checks the button that
 * matches m_choice, and a click on either button stores the choice at once, so GetChoice still
 * answers when the window is gone.
 */
#include "miratholm/app/AppCloseChoice.h"

#include "miratholm/session/LoginDlg.h"
#include "platform/user/dialogtemplate.h"

namespace {

enum : UINT {
  kIddCloseChoice = 228,
  kIdsQuestion = 231,  // "Other windows of the program are open. Close:"
  kIdsExit = 232,
  kIdsFrameOnly = 233,
  kIdsAppTitle = 57344,
  kIdsOk = 900,
  kIdsCancel = 901,
};

// The static's initialiser runs on the first call only, so later dialogs reuse the template with
// the texts loaded then.
void RegisterCloseChoiceTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 84, LoadSessionText(kIdsAppTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, LoadSessionText(kIdsQuestion), 7, 7, 186, 10)
        .RadioButton(kIdcCloseChoiceFrame, LoadSessionText(kIdsFrameOnly), 14, 22, 179, 10, WS_GROUP | WS_TABSTOP)
        .RadioButton(kIdcCloseChoiceExit, LoadSessionText(kIdsExit), 14, 36, 179, 10)
        .DefPushButton(IDOK, LoadSessionText(kIdsOk), 88, 63, 50, 14)
        .PushButton(IDCANCEL, LoadSessionText(kIdsCancel), 143, 63, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kIddCloseChoice), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CCloseChoiceDlg::CCloseChoiceDlg(CWnd* parent) : CDialog(kIddCloseChoice, parent) { RegisterCloseChoiceTemplate(); }

BEGIN_MESSAGE_MAP(CCloseChoiceDlg, CDialog)
ON_COMMAND_RANGE(kIdcCloseChoiceFrame, kIdcCloseChoiceExit, OnChoice)
END_MESSAGE_MAP()

BOOL CCloseChoiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The milder choice unless the other is held: a stray Enter closes one frame, not the program.
  if (m_choice != 1) m_choice = 0;
  CheckRadioButton(kIdcCloseChoiceFrame, kIdcCloseChoiceExit, m_choice == 1 ? kIdcCloseChoiceExit : kIdcCloseChoiceFrame);
  return TRUE;
}

// Relies on the two ids being consecutive, as the message map's range does: 1161 gives 0, 1162
// gives 1.
void CCloseChoiceDlg::OnChoice(UINT nId) { m_choice = static_cast<int>(nId - kIdcCloseChoiceFrame); }
