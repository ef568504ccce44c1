#include "miratholm/panes/wizard/CWizardPropertySheet.h"

#include <algorithm>
#include <utility>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/panes/wizard/ModeAnimation.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr int kKChartMode = 10;
// The common refusal when a choice is needed and none is made.
constexpr UINT kStrNothingChosen = 43500;
// The mode page's words before a mode is chosen, then each mode's description (+ mode).
constexpr UINT kStrChooseMode = 47054;
// The step list's closing entry.
constexpr UINT kStrFinishStep = 36117;
constexpr int kButtonsPerColumn = 8;
constexpr int kButtonCx = 70, kButtonCy = 18, kButtonGap = 3, kMargin = 7;
// The description's height and the animation's below it, in dialog units.
constexpr int kTextCy = 120, kAnimationCy = 90;
// The step list's width beside the pages, in dialog units.
constexpr int kStepListCx = 84;

// A page's caption: its title string where it has one, else its template's.
CString PageCaption(CPropertyPage* page) {
  const PROPSHEETPAGE& psp = page->m_psp;
  if ((psp.dwFlags & PSP_USETITLE) && psp.pszTitle != nullptr) {
    if (IS_INTRESOURCE(psp.pszTitle)) return SheetString(LOWORD(reinterpret_cast<ULONG_PTR>(psp.pszTitle)));
    return psp.pszTitle;
  }
  LPCDLGTEMPLATE t = nullptr;
  if (psp.dwFlags & PSP_DLGINDIRECT) {
    t = psp.pResource;
  } else {
    HINSTANCE inst = psp.hInstance != nullptr ? psp.hInstance : AfxFindResourceHandle(psp.pszTemplate, RT_DIALOG);
    t = DialogFindTemplate(inst, psp.pszTemplate);
  }
  DialogTemplateSummary sum;
  return t != nullptr && DialogReadTemplate(t, &sum) ? CString(sum.caption) : CString();
}

void RegisterModePageTemplate() {
  static const bool registered = [] {
    // The wizard shows one mode's pages after another in the same place: the mode page is as
    // large as the largest settings page of any mode, so the sheet laid out for it has room for
    // every one of them.
    const SIZE size{CWizardModePage::kPageCx, CWizardModePage::kPageCy};
    DialogTemplate t(0, 0, static_cast<short>(size.cx), static_cast<short>(size.cy), "",
                     WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    // The buttons in place; the page closes them up around the hidden ones when it starts.
    for (int mode = 1; mode <= 16; ++mode) {
      const int i = mode - 1;
      t.PushButton(CWizardModePage::kFirstModeButton + mode, "", kMargin + (i / kButtonsPerColumn) * (kButtonCx + kButtonGap),
                   kMargin + (i % kButtonsPerColumn) * (kButtonCy + kButtonGap), kButtonCx, kButtonCy,
                   mode == 1 ? WS_GROUP : 0);
    }
    const int textX = kMargin + 2 * (kButtonCx + kButtonGap) + 2 * kMargin;
    const int textCx = size.cx - textX - kMargin;
    t.LText(CWizardModePage::kDescription, "", textX, kMargin, static_cast<short>(textCx), static_cast<short>(kTextCy));
    // Where the chosen mode's animation plays; an empty frame until a mode is chosen.
    t.Control("Static", CWizardModePage::kAnimationPlace, "", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, textX,
              kMargin + kTextCy + kMargin, textCx, kAnimationCy);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizardModePage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

namespace {
// "<mode> Settings", the sheets' caption, for the chosen mode.
CString ModeCaption(int mode) {
  CString caption;
  caption.Format(36043, SheetString(36001 + static_cast<UINT>(mode >= 1 && mode <= 16 ? mode : 0)).GetString());
  return caption;
}
}  // namespace

bool IsWizardModeOffered(int mode) { return mode >= 1 && mode <= 16 && !IsPaneModeHidden(mode); }

// ---- Mode page ----

CWizardModePage::CWizardModePage() : CPropertyPage(kTemplate) { RegisterModePageTemplate(); }

std::vector<CModePropertyPage*> CWizardModePage::OwnPages(int mode) {
  switch (mode) {
    case 1: return {&m_tickSymbol, &m_tickLayout, &m_tickChart, &m_tickVolume, &m_tickTabList};
    case 2: return {&m_barList, &m_barDisplay};
    case 3: return {&m_advType, &m_advFont};
    case 4: return {&m_quoteList, &m_quoteTitle, &m_quoteDisplay, &m_quoteAlert};
    case 5: return {&m_tsDisplay, &m_tsField};
    case 6: return {&m_optionProduct, &m_optionDisplay, &m_optionColumn};
    case 7: return {&m_bidAskSymbol, &m_bidAskChart, &m_bidAskChartList, &m_bidAskFont};
    case 8: return {&m_signalAlert, &m_signalFilter, &m_signalCondition, &m_signalDisplay};
    case 9: return {&m_sectorGroup, &m_sectorLayout, &m_sectorFont};
    case 10: return {&m_kchartGeneral, &m_kchartType, &m_kchartWizOverlay, &m_kchartSub, &m_kchartFont};
    case 11: return {&m_newsDisplay, &m_newsFilter};
    case 12: return {&m_multiChartList, &m_multiChartLayout};
    case 13: return {&m_userLink};
    case 14: return {&m_matchReportDisplay, &m_matchReportAccount};
    case 15: return {&m_quickReportType};
    case 16: return {&m_effectSymbol, &m_effectCompare, &m_effectDisplay};
    default: return {};
  }
}

CWizardPropertySheet* CWizardModePage::Wizard() const { return DYNAMIC_DOWNCAST(CWizardPropertySheet, GetParent()); }

BOOL CWizardModePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int mode = 1; mode <= 16; ++mode) {
    CGoxIconButton& button = m_buttons[mode - 1];
    if (!button.SubclassDlgItem(kFirstModeButton + mode, this)) continue;
    button.SetWindowText(SheetString(36001 + mode));
    button.SetBitmap(kPictures, 20, 20, mode - 1, RGB(255, 0, 255));
    button.SetDisplayStyle(1);
  }
  ArrangeButtons();
  if (CWnd* place = GetDlgItem(kAnimationPlace)) {
    CRect r;
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    m_animation.MoveWindow(&r);
  }
  m_animation.SetBKColor(kAnimationBack);
  m_animation.ShowWindow(SW_HIDE);
  if (CWnd* place = GetDlgItem(kAnimationPlace)) place->ShowWindow(SW_SHOW);
  int preset = 0;
  if (CWizardPropertySheet* w = Wizard()) preset = w->GetChosenMode();
  // A match-report preset the login may not use is dropped; a hidden mode the pane shows stays.
  if (preset == 14 && !IsFeatureAllowed(14)) preset = 0;
  CheckMode(preset);
  return TRUE;
}

// The offered modes' buttons one after another down the columns, the hidden ones out of sight.
void CWizardModePage::ArrangeButtons() {
  CRect first;
  CWnd* one = GetDlgItem(kFirstModeButton + 1);
  if (!one) return;
  one->GetWindowRect(&first);
  ScreenToClient(&first);
  CRect unit(0, 0, kButtonCx + kButtonGap, kButtonCy + kButtonGap);
  ::MapDialogRect(m_hWnd, &unit);
  int slot = 0;
  for (int mode = 1; mode <= 16; ++mode) {
    CWnd* button = GetDlgItem(kFirstModeButton + mode);
    if (!button) continue;
    if (!IsWizardModeOffered(mode)) {
      button->ShowWindow(SW_HIDE);
      button->EnableWindow(FALSE);
      continue;
    }
    const int x = first.left + (slot / kButtonsPerColumn) * unit.Width();
    const int y = first.top + (slot % kButtonsPerColumn) * unit.Height();
    button->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++slot;
  }
}

void CWizardModePage::CheckMode(int mode) {
  m_nSelMode = mode >= 1 && mode <= 16 ? mode : 0;
  if (!GetSafeHwnd()) return;
  // The chosen mode's button stays pressed.
  for (int m = 1; m <= 16; ++m) {
    if (m_buttons[m - 1].GetSafeHwnd()) m_buttons[m - 1].SendMessage(BM_SETSTATE, m == m_nSelMode, 0);
  }
  SetDlgItemText(kDescription, SheetString(kStrChooseMode + static_cast<UINT>(m_nSelMode)));
  ShowAnimation();
  if (CWizardPropertySheet* w = Wizard(); w && w->GetActivePage() == this) {
    w->SetWizardButtons(m_nSelMode ? PSWIZB_NEXT | PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
  }
}

// The chosen mode's animation in place of the empty frame; the frame again without one.
void CWizardModePage::ShowAnimation() {
  if (!m_animation.GetSafeHwnd()) return;
  m_animation.RemoveAll();
  CWnd* place = GetDlgItem(kAnimationPlace);
  const std::vector<uint8_t>& gif = ModeAnimationGif(m_nSelMode);
  if (gif.empty() || !m_animation.LoadAnimatedGif(const_cast<uint8_t*>(gif.data()), static_cast<DWORD>(gif.size()))) {
    m_animation.ShowWindow(SW_HIDE);
    if (place) place->ShowWindow(SW_SHOW);
    return;
  }
  m_animation.ShowWindow(SW_SHOW);
  m_animation.Invalidate(TRUE);
  if (place) place->ShowWindow(SW_HIDE);
}

BOOL CWizardModePage::OnSetActive() {
  const BOOL ok = CPropertyPage::OnSetActive();
  if (CWizardPropertySheet* w = Wizard()) {
    w->SetWizardButtons(m_nSelMode ? PSWIZB_NEXT | PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
    // There is nothing before the mode page.
    if (CWnd* back = w->GetDlgItem(ID_WIZBACK)) back->ShowWindow(SW_HIDE);
  }
  return ok;
}

BOOL CWizardModePage::OnKillActive() {
  if (CWizardPropertySheet* w = Wizard()) {
    if (CWnd* back = w->GetDlgItem(ID_WIZBACK)) back->ShowWindow(SW_SHOW);
  }
  return CPropertyPage::OnKillActive();
}

BOOL CWizardModePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id > kFirstModeButton && id <= kFirstModeButton + 16) {
    // A click brings the mode's pages at once, so the step list names them; a mode chosen again
    // keeps its pages and what was changed on them.
    if (HIWORD(wParam) == BN_CLICKED) {
      CheckMode(id - kFirstModeButton);
      if (CWizardPropertySheet* w = Wizard()) {
        w->ChooseMode(id - kFirstModeButton);
        w->FillStepList();
      }
      return TRUE;
    }
    // A double click on a mode goes on to its first page.
    if (HIWORD(wParam) == BN_DOUBLECLICKED) {
      CheckMode(id - kFirstModeButton);
      if (CWizardPropertySheet* w = Wizard()) w->PressButton(PSBTN_NEXT);
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CWizardModePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const LRESULT r = CPropertyPage::WindowProc(message, wParam, lParam);
    if (r == -1) return -1;
    return m_animation.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 0, 0, 0), this, kAnimation) ? 0 : -1;
  }
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

// The button column on the page colour in a sunken frame, a line between it and the description.
void CWizardModePage::Paint() {
  CPaintDC dc(this);
  CRect column;
  bool any = false;
  for (int mode = 1; mode <= 16; ++mode) {
    CWnd* b = GetDlgItem(kFirstModeButton + mode);
    if (!b || !b->IsWindowVisible()) continue;
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    if (any) {
      column.UnionRect(&column, &r);
    } else {
      column = r;
      any = true;
    }
  }
  CWnd* text = GetDlgItem(kDescription);
  if (!any || !text) return;
  column.InflateRect(3, 3);
  dc.FillSolidRect(&column, kPageColour);
  column.InflateRect(1, 1);
  dc.Draw3dRect(&column, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect t;
  text->GetWindowRect(&t);
  ScreenToClient(&t);
  const int x = column.right + (t.left - column.right) / 2;
  dc.MoveTo(x, 0);
  dc.LineTo(x, t.bottom);
}

LRESULT CWizardModePage::OnWizardNext() {
  const int mode = CheckedMode();
  CWizardPropertySheet* w = Wizard();
  if (mode == 0 || !w) {
    TellSheetUser(this, kStrNothingChosen);
    return -1;
  }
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
  if (mode >= 1 && mode <= 16 && ChooseMode(mode) && atSettings && GetPageCount() > 1) m_psh.nStartPage = 1;
}

CWizardPropertySheet::~CWizardPropertySheet() {
  // The borrowed pages leave before the sheet that owns them goes.
  while (GetPageCount() > 1) RemovePage(GetPageCount() - 1);
  SetWorkingCopy(nullptr);
  m_modeSheet.reset();
}

BOOL CWizardPropertySheet::ChooseMode(int mode) {
  if (mode == m_nChosen && m_modeSheet) return TRUE;
  std::unique_ptr<CModePropertySheet> sheet = CreateWizardModeSheet(mode, m_pPane);
  if (!sheet || !sheet->GetWorkingCopy()) return FALSE;
  CModeData* data = sheet->GetWorkingCopy();
  if (mode == m_nInitialMode && m_pInitial && m_pInitial->GetRuntimeClass() == data->GetRuntimeClass()) {
    data->CopyFrom(m_pInitial);
  } else {
    IDefaultModeSet* defaults = GetDefaultModeSet();
    CModeData* def = defaults ? defaults->GetDefaultModeData(mode) : nullptr;
    if (def && def->GetRuntimeClass() == data->GetRuntimeClass()) data->CopyFrom(def);
    if (mode == kKChartMode) data->Validate();
    data->ResetToDefaults();
  }
  while (GetPageCount() > 1) RemovePage(GetPageCount() - 1);
  SetWorkingCopy(data);
  m_modeSheet = std::move(sheet);
  m_nChosen = mode;
  const std::vector<CModePropertyPage*> own = m_pageMode.OwnPages(mode);
  if (!own.empty()) {
    // Every page takes its values first, then they join the sheet in their order.
    for (CModePropertyPage* page : own) LoadPage(page);
    for (CModePropertyPage* page : own) AddPage(page);
  } else {
    for (int i = 0; i < m_modeSheet->GetPageCount(); ++i) AddPage(m_modeSheet->GetPage(i));
  }
  SetTitle(ModeCaption(mode));
  if (GetSafeHwnd()) FillStepList();
  return TRUE;
}

BOOL CWizardPropertySheet::FinishWizard() {
  if (GetActiveIndex() == 0 || !m_modeSheet) {
    const int mode = m_pageMode.GetSafeHwnd() ? m_pageMode.CheckedMode() : m_nChosen;
    if (mode == 0 || !ChooseMode(mode)) {
      TellSheetUser(GetActivePage(), kStrNothingChosen);
      return FALSE;
    }
  }
  // As the mode's own sheet does on OK, for every settings page that was shown, in order.
  for (int i = 1; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    if (!page || !page->GetSafeHwnd()) continue;
    if (!page->ApplyPage()) {
      if (GetActivePage() != page) SetActivePage(page);
      UpdateButtons();
      return FALSE;
    }
    SavePage(page);
  }
  return TRUE;
}

void CWizardPropertySheet::LoadPage(CModePropertyPage* page) {
  if (page) page->LoadFromModeData(GetWorkingCopy());
}

void CWizardPropertySheet::SavePage(CModePropertyPage* page) {
  if (page) page->SaveToModeData(GetWorkingCopy());
}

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
  SetTitle(ModeCaption(m_nChosen));
  // Alt+K finishes and Alt+C cancels from any page.
  wizpage::AddFinishCancelKeys(this);
  // The step list in a column of its own to the right of the pages: the sheet grows by it and
  // the buttons keep to the right edge.
  CRect unit(0, 0, kStepListCx, kMargin);
  ::MapDialogRect(m_hWnd, &unit);
  const int add = unit.right + unit.bottom;
  CRect client;
  GetClientRect(&client);
  CRect line(0, 0, 0, 0);
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    if (DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(child->GetSafeHwnd()))) continue;
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.Height() <= 2 && r.Width() > client.Width() / 2) {
      line = r;
      child->SetWindowPos(nullptr, 0, 0, r.Width() + add, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      child->SetWindowPos(nullptr, r.left + add, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width() + add, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int bottom = line.top > 0 ? line.top - unit.bottom : client.bottom - unit.bottom;
  const CRect at(client.right, unit.bottom, client.right + unit.right, bottom);
  m_stepList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, at, this,
                    kStepList);
  m_stepList.SetFont(GetFont());
  m_stepTips.Create(this);
  for (auto [id, rect] : {std::pair<int, CRect*>{ID_WIZBACK, &m_rcBack}, {ID_WIZNEXT, &m_rcNext}}) {
    if (CWnd* button = GetDlgItem(id)) {
      button->GetWindowRect(rect);
      ScreenToClient(rect);
    }
  }
  UpdateButtons();
  return TRUE;
}

void CWizardPropertySheet::FillStepList() {
  if (!m_stepList.GetSafeHwnd()) return;
  m_stepList.ResetContent();
  m_stepList.AddString(SheetString(36001 + static_cast<UINT>(m_nChosen)));
  for (int i = 1; i < GetPageCount(); ++i) m_stepList.AddString("  " + PageCaption(GetPage(i)));
  m_stepList.AddString(SheetString(kStrFinishStep));
  m_stepList.SetCurSel(std::max(0, GetActiveIndex()));
  if (!m_stepTips.GetSafeHwnd()) return;
  for (int entry = 0; entry < m_stepList.GetCount(); ++entry) {
    const CString tip = StepTip(entry);
    CRect rc;
    if (tip.IsEmpty() || m_stepList.GetItemRect(entry, &rc) == LB_ERR) m_stepTips.DelTool(&m_stepList, static_cast<UINT_PTR>(entry + 1));
    else m_stepTips.AddRectTool(&m_stepList, tip, rc, static_cast<UINT>(entry + 1));
  }
}

CString CWizardPropertySheet::StepTip(int entry) const {
  // The first tip string of each mode's pages (the next pages' tips follow it); the modes not
  // named have none.
  static constexpr struct {
    int mode;
    UINT firstTip;
  } kTips[] = {{1, 47200},  {2, 47205},  {3, 47207},  {4, 62670},  {5, 47212},  {6, 47215},
               {7, 47218},  {8, 47222},  {9, 47226},  {10, 47229}, {11, 47234}, {12, 47236},
               {13, 47238}, {14, 47239}, {15, 47241}, {16, 47242}};
  CString tip;
  if (entry < 1 || entry >= GetPageCount()) return tip;
  for (const auto& t : kTips)
    if (t.mode == m_nChosen) tip.LoadString(t.firstTip + static_cast<UINT>(entry - 1));
  return tip;
}

void CWizardPropertySheet::UpdateButtons() {
  const int at = GetActiveIndex();
  if (at <= 0) {
    const int mode = m_pageMode.GetSafeHwnd() ? m_pageMode.CheckedMode() : m_nChosen;
    SetWizardButtons(mode ? PSWIZB_NEXT | PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
  } else if (at + 1 < GetPageCount()) {
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else {
    SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  }
  // On the mode's last page Back stands where Next was, Next hidden: Finish is the way on.
  const bool last = at > 0 && at + 1 == GetPageCount();
  CWnd* back = GetDlgItem(ID_WIZBACK);
  CWnd* next = GetDlgItem(ID_WIZNEXT);
  if (back && next && !m_rcBack.IsRectEmpty()) {
    const CRect& to = last ? m_rcNext : m_rcBack;
    back->SetWindowPos(nullptr, to.left, to.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    next->ShowWindow(last ? SW_HIDE : SW_SHOW);
  }
  FillStepList();
}

BOOL CWizardPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == static_cast<UINT>(kStepList)) {
    if (HIWORD(wParam) == LBN_SELCHANGE) {
      const int entry = m_stepList.GetCurSel();
      // The last entry is Finish, one past the sheet's pages.
      const int step = entry == m_stepList.GetCount() - 1 ? GetPageCount() : entry;
      if (entry >= 0) SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(step, 0));
      if (GetSafeHwnd()) FillStepList();
    }
    return TRUE;
  }
  if (id == ID_WIZFINISH && !FinishWizard()) return TRUE;
  const BOOL handled = CModePropertySheet::OnCommand(wParam, lParam);
  if ((id == ID_WIZNEXT || id == ID_WIZBACK) && GetSafeHwnd()) UpdateButtons();
  return handled;
}

LRESULT CWizardPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A step request from a page: x names the page, one past the last is Finish. From the mode
  // page a later page first brings the chosen mode's pages.
  if (message == WM_LBUTTONDOWN && wParam == 0) {
    const int step = static_cast<short>(LOWORD(lParam));
    if (step == GetPageCount()) {
      // As if the Finish button itself were pressed.
      CWnd* finish = GetDlgItem(ID_WIZFINISH);
      PostMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), reinterpret_cast<LPARAM>(finish ? finish->GetSafeHwnd() : nullptr));
      return 0;
    }
    if (GetActiveIndex() == 0 && step > 0) {
      const int mode = m_pageMode.CheckedMode();
      if (mode == 0 || !ChooseMode(mode)) return 0;
    }
    if (step >= 0 && step < GetPageCount() && step != GetActiveIndex()) {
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
  if (sheet.DoModal() != ID_WIZFINISH) return result;
  result.data = sheet.TakeResult();
  if (result.data) result.mode = sheet.GetChosenMode();
  return result;
}

void InstallPaneWizard() { SetPaneWizardRunner(RunPaneWizard); }
