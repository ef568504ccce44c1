/*
 * Keeps a paper size and an orientation in the application profile and lets the user change them
 * in a dialog whose template is built in code. RunPrintSetup loads the stored pair into the dialog
 * and, on IDOK, passes it to StorePrintSetup, which writes it and then makes it the print default.
 * Loading and storing both fall back to A4 and portrait for values that are not offered.
 */
#include "miratholm/app/AppPrintSetup.h"

#include <iterator>

#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/session/LoginDlg.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"

namespace {

enum : UINT {
  kIddPrintSetup = 8434,
  kIdcPaper = 8435,
  kIdcPortrait = 8436,
  kIdcLandscape = 8437,
  kIdsCaption = 47052,  // "Print settings"
  kIdsPaper = 47074,
  kIdsOrientation = 47075,
  kIdsPortrait = 47076,
  kIdsLandscape = 47077,
  kIdsOk = 900,
  kIdsCancel = 901,
};

// The two tables run in parallel, and the combo box uses the same index: row 5 shows "Letter" and
// stands for DMPAPER_LETTER. Reorder both together.
constexpr short kPapers[] = {DMPAPER_A4, DMPAPER_A3, DMPAPER_A5, DMPAPER_B4, DMPAPER_B5, DMPAPER_LETTER, DMPAPER_LEGAL};
constexpr const char* kPaperNames[] = {"A4", "A3", "A5", "B4", "B5", "Letter", "Legal"};
static_assert(std::size(kPapers) == std::size(kPaperNames));

constexpr char kSection[] = "Settings";

bool IsOfferedPaper(int paper) {
  for (short p : kPapers)
    if (p == paper) return true;
  return false;
}

void RegisterPrintSetupTemplate() {
  // The initializer runs once per process, so the texts loaded at the first dialog stay in the
  // template for later ones.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 180, 96, LoadSessionText(kIdsCaption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, LoadSessionText(kIdsPaper), 7, 9, 50, 9)
        .ComboBox(kIdcPaper, 60, 7, 113, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .GroupBox(-1, LoadSessionText(kIdsOrientation), 7, 26, 166, 42)
        .RadioButton(kIdcPortrait, LoadSessionText(kIdsPortrait), 14, 38, 150, 10, WS_GROUP | WS_TABSTOP)
        .RadioButton(kIdcLandscape, LoadSessionText(kIdsLandscape), 14, 52, 150, 10)
        .DefPushButton(IDOK, LoadSessionText(kIdsOk), 68, 75, 50, 14)
        .PushButton(IDCANCEL, LoadSessionText(kIdsCancel), 123, 75, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kIddPrintSetup), t) != FALSE;
  }();
  (void)registered;
}

CPrintSetupDlg::Answer& Chooser() {
  static CPrintSetupDlg::Answer answer;
  return answer;
}

}  // namespace

const short* PrintSetupPapers(int* count) {
  if (count) *count = static_cast<int>(std::size(kPapers));
  return kPapers;
}

CPrintSetup LoadPrintSetup() {
  CPrintSetup setup;
  CWinApp* app = AfxGetApp();
  if (!app) return setup;
  const int paper = static_cast<int>(app->GetProfileInt(kSection, "PrintPaper", DMPAPER_A4));
  // The check comes before the narrowing: 65545 would become 9 as a short and pass for A4, but as
  // an int it is refused.
  if (IsOfferedPaper(paper)) setup.paper = static_cast<short>(paper);
  if (app->GetProfileInt(kSection, "PrintOrientation", DMORIENT_PORTRAIT) == DMORIENT_LANDSCAPE)
    setup.orientation = DMORIENT_LANDSCAPE;
  return setup;
}

BOOL StorePrintSetup(const CPrintSetup& setup) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  const short paper = IsOfferedPaper(setup.paper) ? setup.paper : static_cast<short>(DMPAPER_A4);
  const short orientation = setup.orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // Both writes must succeed before the setup is applied; on FALSE the print defaults stay as they
  // were.
  if (!app->WriteProfileInt(kSection, "PrintPaper", paper) ||
      !app->WriteProfileInt(kSection, "PrintOrientation", orientation))
    return FALSE;
  ApplyPrintSetup(CPrintSetup{paper, orientation});
  return TRUE;
}

void ApplyPrintSetup(const CPrintSetup& setup) {
  SetDefaultPrinterOrientation(setup.orientation);
  CPrintDialog::SetDefaultPaperSize(setup.paper);
}

CPrintSetupDlg::CPrintSetupDlg(CWnd* parent) : CDialog(kIddPrintSetup, parent) {}

void CPrintSetupDlg::SetAnswer(Answer answer) { Chooser() = std::move(answer); }

INT_PTR CPrintSetupDlg::DoModal() {
  // The answer works on the dialog object without a window, so it edits m_setup directly and its
  // result is what DoModal returns.
  if (Chooser()) return Chooser()(*this);
  RegisterPrintSetupTemplate();
  return CDialog::DoModal();
}

BOOL CPrintSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdcPaper))) {
    for (size_t i = 0; i < std::size(kPapers); ++i) {
      combo->AddString(kPaperNames[i]);
      if (kPapers[i] == m_setup.paper) combo->SetCurSel(static_cast<int>(i));
    }
    // No row was selected if m_setup holds a paper outside the table; row 0, A4, is then shown.
    if (combo->GetCurSel() < 0) combo->SetCurSel(0);
  }
  CheckRadioButton(kIdcPortrait, kIdcLandscape, m_setup.orientation == DMORIENT_LANDSCAPE ? kIdcLandscape : kIdcPortrait);
  return TRUE;
}

void CPrintSetupDlg::OnOK() {
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdcPaper))) {
    const int sel = combo->GetCurSel();
    // Without a selection GetCurSel gives -1, and the paper stays as it was.
    if (sel >= 0 && sel < static_cast<int>(std::size(kPapers))) m_setup.paper = kPapers[sel];
  }
  m_setup.orientation = IsDlgButtonChecked(kIdcLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // The base call ends the dialog, so the controls are read before it.
  CDialog::OnOK();
}

BOOL RunPrintSetup(CWnd* owner) {
  CPrintSetupDlg dlg(owner);
  dlg.m_setup = LoadPrintSetup();
  if (dlg.DoModal() != IDOK) return FALSE;
  return StorePrintSetup(dlg.m_setup);
}
