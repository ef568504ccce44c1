/*
 * Runs a modal wizard whose page 0 picks a pane mode and whose later pages are borrowed from that
 * mode's own settings sheet. Choosing a mode swaps in its pages and its working copy; Finish
 * applies the pages that were shown, and the result is cloned before the sheet goes. The borrowed
 * pages and the working copy live in the sheet held by m_modeSheet, so both are detached before it
 * is replaced or destroyed.
 */
#include "miratholm/layout/wizard/CWizardPropertySheet.h"

#include <utility>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr int kKChartMode = 10;
// The common refusal when a choice is needed and none is made.
constexpr UINT kStrNothingChosen = 43500;

// The static runs the registration once per process; a failed result is kept too and not retried.
void RegisterModePageTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    for (int mode = 1; mode <= 16; ++mode) {
      const int i = mode - 1;
      // Four buttons to a row: mode 6 has i = 5, so column 1, row 1, at x = 79, y = 33. WS_GROUP
      // on the first button alone keeps all sixteen in one radio group.
      t.RadioButton(CWizardModePage::kFirstModeButton + mode, "", 7 + (i % 4) * 72, 7 + (i / 4) * 26, 68, 22,
                    BS_PUSHLIKE | (mode == 1 ? WS_GROUP : 0));
    }
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizardModePage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

bool IsWizardModeOffered(int mode) {
  // The match-report mode only for the logins that have match reports.
  if (mode == 14) return !CNewPageDlg::IsPaneModeHidden(14);
  return mode >= 1 && mode <= 16;
}

// ---- Mode page ----

CWizardModePage::CWizardModePage() : CPropertyPage(kTemplate) { RegisterModePageTemplate(); }

// Null when the parent is not this wizard, so callers test it.
CWizardPropertySheet* CWizardModePage::Wizard() const { return DYNAMIC_DOWNCAST(CWizardPropertySheet, GetParent()); }

BOOL CWizardModePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int mode = 1; mode <= 16; ++mode) {
    CWnd* button = GetDlgItem(kFirstModeButton + mode);
    if (!button) continue;
    button->SetWindowText(SheetString(36001 + mode));
    // A mode the program does not offer keeps its place but cannot be chosen.
    button->EnableWindow(IsWizardModeOffered(mode));
  }
  if (CWizardPropertySheet* w = Wizard()) CheckMode(w->GetChosenMode());
  return TRUE;
}

// Returns 0 for no choice. A disabled button does not count even if checked, because CheckMode can
// preselect a mode that is not offered.
int CWizardModePage::CheckedMode() const {
  for (int mode = 1; mode <= 16; ++mode) {
    auto* b = static_cast<CButton*>(GetDlgItem(kFirstModeButton + mode));
    if (b && b->IsWindowEnabled() && b->GetCheck() == BST_CHECKED) return mode;
  }
  return 0;
}

void CWizardModePage::CheckMode(int mode) {
  for (int m = 1; m <= 16; ++m) {
    if (auto* b = static_cast<CButton*>(GetDlgItem(kFirstModeButton + m))) {
      b->SetCheck(m == mode ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

BOOL CWizardModePage::OnSetActive() {
  const BOOL ok = CPropertyPage::OnSetActive();
  if (CWizardPropertySheet* w = Wizard()) w->SetWizardButtons(PSWIZB_NEXT);
  return ok;
}

BOOL CWizardModePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // A double click on a mode goes on to its first page.
  if (HIWORD(wParam) == BN_DOUBLECLICKED && id > kFirstModeButton && id <= kFirstModeButton + 16) {
    if (CWizardPropertySheet* w = Wizard()) w->PressButton(PSBTN_NEXT);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CWizardModePage::OnWizardNext() {
  const int mode = CheckedMode();
  CWizardPropertySheet* w = Wizard();
  if (mode == 0 || !w) {
    TellSheetUser(this, kStrNothingChosen);
    return -1;
  }
  // The mode's pages must be added before 0 is returned, since Next moves on to the page behind
  // this one; -1 stays here.
  if (!w->ChooseMode(mode)) return -1;
  return 0;
}

// ---- Sheet ----

IMPLEMENT_DYNAMIC(CWizardPropertySheet, CModePropertySheet)

CWizardPropertySheet::CWizardPropertySheet(CWnd* pParent, CWnd* pane, int mode, const CModeData* current,
                                           bool atSettings)
    : CModePropertySheet(nullptr, pParent, 0),
      m_pPane(pane),
      m_nInitialMode(mode),
      m_pInitial(current),
      m_bAtSettings(atSettings) {
  m_psh.dwFlags |= PSH_WIZARD | PSH_WIZARDHASFINISH;
  SetShowIconButtons(FALSE);
  AddPage(&m_pageMode);
  // With atSettings the wizard opens on the first settings page, provided the mode brought any;
  // otherwise it opens on the mode page.
  if (mode >= 1 && mode <= 16 && ChooseMode(mode) && atSettings && GetPageCount() > 1) m_psh.nStartPage = 1;
}

CWizardPropertySheet::~CWizardPropertySheet() {
  // The borrowed pages leave before the sheet that owns them goes.
  while (GetPageCount() > 1) RemovePage(GetPageCount() - 1);
  SetWorkingCopy(nullptr);
  m_modeSheet.reset();
}

// Choosing the same mode again changes nothing, so edits survive going back and forth; another
// mode starts from fresh settings. The new sheet is built before the old one is touched, so a
// failure leaves the previous choice intact.
BOOL CWizardPropertySheet::ChooseMode(int mode) {
  if (mode == m_nChosen && m_modeSheet) return TRUE;
  std::unique_ptr<CModePropertySheet> sheet = CreateWizardModeSheet(mode, m_pPane);
  if (!sheet || !sheet->GetWorkingCopy()) return FALSE;
  CModeData* data = sheet->GetWorkingCopy();
  // The pane's current settings serve only the mode the wizard was opened with, and only if the
  // classes match exactly.
  if (mode == m_nInitialMode && m_pInitial && m_pInitial->GetRuntimeClass() == data->GetRuntimeClass()) {
    data->CopyFrom(m_pInitial);
  } else {
    IDefaultModeSet* defaults = GetDefaultModeSet();
    CModeData* def = defaults ? defaults->GetDefaultModeData(mode) : nullptr;
    if (def && def->GetRuntimeClass() == data->GetRuntimeClass()) data->CopyFrom(def);
    if (mode == kKChartMode) data->Validate();
    // Runs after the copy because a reset can be partial: VURModeData resets its font and list and
    // keeps the other copied defaults.
    data->ResetToDefaults();
  }
  while (GetPageCount() > 1) RemovePage(GetPageCount() - 1);
  // Repoint the working copy before the move below, which frees the old sheet and its data.
  SetWorkingCopy(data);
  m_modeSheet = std::move(sheet);
  m_nChosen = mode;
  for (int i = 0; i < m_modeSheet->GetPageCount(); ++i) AddPage(m_modeSheet->GetPage(i));
  return TRUE;
}

BOOL CWizardPropertySheet::FinishWizard() {
  if (GetActiveIndex() == 0 || !m_modeSheet) {
    // Finish can be pressed on the mode page without Next, so the checked button is read here;
    // without a window the last chosen mode counts.
    const int mode = m_pageMode.GetSafeHwnd() ? m_pageMode.CheckedMode() : m_nChosen;
    if (mode == 0 || !ChooseMode(mode)) {
      TellSheetUser(GetActivePage(), kStrNothingChosen);
      return FALSE;
    }
  }
  // As the mode's own sheet does on OK, for every settings page that was shown, in order.
  for (int i = 1; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    // A page never shown has no window and nothing to apply; the working copy already holds its
    // settings.
    if (!page || !page->GetSafeHwnd()) continue;
    if (!page->ApplyPage()) {
      if (GetActivePage() != page) SetActivePage(page);
      UpdateButtons();
      return FALSE;
    }
  }
  return TRUE;
}

// Creates an object of the same runtime class, so the caller's copy outlives the sheet.
std::unique_ptr<CModeData> CWizardPropertySheet::TakeResult() const {
  CModeData* data = GetWorkingCopy();
  if (!data || m_nChosen == 0) return nullptr;
  CObject* made = data->GetRuntimeClass()->CreateObject();
  std::unique_ptr<CModeData> out(dynamic_cast<CModeData*>(made));
  if (!out) {
    delete made;
    return nullptr;
  }
  out->CopyFrom(data);
  return out;
}

BOOL CWizardPropertySheet::OnInitDialog() {
  CModePropertySheet::OnInitDialog();
  UpdateButtons();
  return TRUE;
}

// On the mode page Next stays enabled even with no further page, as Next is what adds them. With
// three pages, index 1 gets Back and Next, index 2 only Back.
void CWizardPropertySheet::UpdateButtons() {
  const int at = GetActiveIndex();
  if (at <= 0) {
    SetWizardButtons(PSWIZB_NEXT);
  } else if (at + 1 < GetPageCount()) {
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else {
    SetWizardButtons(PSWIZB_BACK);
  }
}

BOOL CWizardPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Returning TRUE without calling the base keeps the wizard open when a page refuses.
  if (id == ID_WIZFINISH && !FinishWizard()) return TRUE;
  const BOOL handled = CModePropertySheet::OnCommand(wParam, lParam);
  if ((id == ID_WIZNEXT || id == ID_WIZBACK) && GetSafeHwnd()) UpdateButtons();
  return handled;
}

LRESULT CWizardPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A step request from a page: x names the page, one past the last is Finish.
  if (message == WM_LBUTTONDOWN && wParam == 0) {
    // The cast keeps the sign, so a negative x matches no page. With four pages, x = 2 opens page
    // 2 and x = 4 posts Finish, which passes through OnCommand and its checks. A real button press
    // carries MK_LBUTTON in wParam and goes to the base.
    const int step = static_cast<short>(LOWORD(lParam));
    if (step == GetPageCount()) {
      PostMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
    } else if (step >= 0 && step < GetPageCount() && step != GetActiveIndex()) {
      if (GetActiveIndex() == 0 && !m_pageMode.CheckedMode()) return 0;
      if (GetActiveIndex() == 0 && !ChooseMode(m_pageMode.CheckedMode())) return 0;
      SetActivePage(step);
      UpdateButtons();
    }
    return 0;
  }
  return CModePropertySheet::WindowProc(message, wParam, lParam);
}

// ---- Running ----

PaneWizardResult RunPaneWizard(const PaneWizardRequest& request) {
  PaneWizardResult result;
  CWizardPropertySheet sheet(request.parent, request.pane, request.mode, request.current, request.atSettings);
  // Any other way of closing returns the result without data.
  if (sheet.DoModal() != ID_WIZFINISH) return result;
  result.data = sheet.TakeResult();
  if (result.data) result.mode = sheet.GetChosenMode();
  return result;
}

void InstallPaneWizard() { SetPaneWizardRunner(RunPaneWizard); }
