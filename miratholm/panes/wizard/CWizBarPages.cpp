/*
 * Lets the user choose, tick and order bars on one wizard page and set the title line and fonts on
 * the next. On the list page the vectors loaded from the settings fill the chosen list box; from
 * then on that box is the working copy, and SaveToModeData reads rows and ticks back from it. The
 * available list shows one catalogue group at a time, less the bars already chosen, so adding,
 * removing or changing the group has to keep the two lists in step. The display page instead keeps
 * its edits in members as they happen.
 */
#include "miratholm/panes/wizard/CWizBarPages.h"

#include <iterator>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;

constexpr UINT kNothingSelected = 43500, kNoBar = 43502, kNoChecked = 43503, kMoveUpTip = 43615,
               kMoveDownTip = 43616;
// Follows the size of the catalogue array, so the range checks adapt when a group is added. The
// group names, numbered from kBarCategoryNames, have to keep the same order.
constexpr int kGroups = static_cast<int>(std::size(kBarCatalogue));

void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate list(0, 0, 280, 170, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // LBS_HASSTRINGS matters on the owner-drawn chosen list: AddBar searches its rows by text and
    // RemoveBar reads a name from it.
    list.Font(9, "MS Shell Dlg")
        .ComboBox(CWizBarListPage::kGroup, 7, 7, 100, 120, kList)
        .ListBox(CWizBarListPage::kAvailable, 7, 24, 100, 130, WS_VSCROLL)
        .PushButton(CWizBarListPage::kAdd, ACP("加入 >"), 114, 50, 46, 14)
        .PushButton(CWizBarListPage::kRemove, ACP("< 移除"), 114, 70, 46, 14)
        .LText(-1, ACP("顯示項目:"), 167, 9, 80, 8)
        .ListBox(CWizBarListPage::kChosen, 167, 24, 86, 130, WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(CWizBarListPage::kUp, "", 257, 50, 16, 14)
        .PushButton(CWizBarListPage::kDown, "", 257, 70, 16, 14);
    AddFrame(list);
    DialogTemplate display(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    display.Font(9, "MS Shell Dlg").CheckBox(CWizBarDisplayPage::kShowTitle, ACP("顯示標題列"), 7, 8, 80, 10);
    AddFontRow(display, 26, CWizBarDisplayPage::kFontSize, CWizBarDisplayPage::kTextFace,
               CWizBarDisplayPage::kDigitFace, kList);
    AddFrame(display);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizBarListPage::kTemplate), list) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizBarDisplayPage::kTemplate), display);
  }();
  (void)registered;
}

void ToArray(const std::vector<UINT>& v, CUIntArray& out) {
  // Emptied first, because SaveToModeData fills the same array twice.
  out.RemoveAll();
  for (UINT id : v) out.Add(id);
}

}  // namespace

// ---- Bar list ----

BEGIN_MESSAGE_MAP(CWizBarListPage, CWizTipPage)
  ON_WM_PAINT()
  ON_CBN_SELENDOK(CWizBarListPage::kGroup, OnGroupChange)
  ON_LBN_SELCHANGE(CWizBarListPage::kAvailable, OnAvailableSelChange)
  ON_LBN_DBLCLK(CWizBarListPage::kAvailable, OnAdd)
  ON_BN_CLICKED(CWizBarListPage::kAdd, OnAdd)
  ON_BN_CLICKED(CWizBarListPage::kRemove, OnRemove)
  ON_BN_CLICKED(CWizBarListPage::kUp, OnUp)
  ON_BN_CLICKED(CWizBarListPage::kDown, OnDown)
  ON_LBN_SELCHANGE(CWizBarListPage::kChosen, OnChosenSelChange)
END_MESSAGE_MAP()

CWizBarListPage::CWizBarListPage() : CWizTipPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizBarListPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CBarModeData*>(data);
  if (!d) return;
  m_barIDs = BarIdVector(d->GetBarIDs());
  m_selectIDs = BarIdVector(d->GetSelectIDs());
}

void CWizBarListPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CBarModeData*>(data);
  if (!d) return;
  // The list as it stands; a page never shown gives back what it took.
  if (m_lbChosen.GetSafeHwnd()) {
    // Rows are read top to bottom, so both vectors keep the order shown. With rows 5, 8 and 9, of
    // which 5 and 9 are ticked, m_barIDs becomes 5, 8, 9 and m_selectIDs 5, 9.
    m_barIDs.clear();
    m_selectIDs.clear();
    for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
      const auto id = static_cast<UINT>(m_lbChosen.GetItemData(i));
      m_barIDs.push_back(id);
      if (m_lbChosen.GetCheck(i)) m_selectIDs.push_back(id);
    }
  }
  CUIntArray ids;
  ToArray(m_barIDs, ids);
  d->SetBarIDs(ids);
  ToArray(m_selectIDs, ids);
  d->SetSelectIDs(ids);
}

// Refuses an empty list and a list without a tick, each with its own message; one ticked row is
// enough. A page whose window was never created has nothing to check and passes.
BOOL CWizBarListPage::Commit() {
  if (!m_lbChosen.GetSafeHwnd()) return TRUE;
  if (m_lbChosen.GetCount() == 0) {
    TellSheetUser(this, kNoBar);
    return FALSE;
  }
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    if (m_lbChosen.GetCheck(i)) return TRUE;
  }
  TellSheetUser(this, kNoChecked);
  return FALSE;
}

void CWizBarListPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
  DDX_Control(pDX, kGroup, m_cbGroup);
}

BOOL CWizBarListPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (m_tip.GetSafeHwnd()) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, SheetString(kMoveDownTip));
  }
  SetMoveButtonImage(m_btnUp, true);
  SetMoveButtonImage(m_btnDown, false);
  HideFrame(this);
  ResetControls();
  return TRUE;
}

BOOL CWizBarListPage::PreTranslateMessage(MSG* pMsg) {
  // The tip gets the message before the base class, which may consume it and so end its handling.
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CWizBarListPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizBarListPage::FillAvailableList(int group) {
  m_lbAvailable.ResetContent();
  // Checked after the list is emptied: a group of -1, which GetCurSel gives for no selection,
  // leaves it empty.
  if (group < 0 || group >= m_cbGroup.GetCount() || group >= kGroups) return;
  const BarCategory& g = kBarCatalogue[group];
  // Ids run from first up to but not including end, and the labels run in step. For first 100, end
  // 103 and label 500, ids 100, 101, 102 get strings 500, 501, 502. The id goes to the row
  // AddString returns, wherever the list placed the name.
  for (UINT id = g.first; id < g.end; ++id) {
    m_lbAvailable.SetItemData(m_lbAvailable.AddString(SheetString(g.label + (id - g.first))), id);
  }
}

// Starts over from the vectors, so edits made in the list since the last load or save are lost. An
// empty list passes -1 to UpdateMoveButtons.
void CWizBarListPage::FillChosenList() {
  ListChosenBars(m_lbChosen, m_barIDs, m_selectIDs);
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
}

void CWizBarListPage::RemoveChosenFromAvailable() {
  TakeChosenFromAvailable(m_lbAvailable, m_lbChosen);
  UpdateAddRemove();
}

void CWizBarListPage::ResetControls() {
  if (!m_cbGroup.GetSafeHwnd()) return;
  m_cbGroup.ResetContent();
  for (int i = 0; i < kGroups; ++i) m_cbGroup.AddString(SheetString(kBarCategoryNames + static_cast<UINT>(i)));
  m_cbGroup.SetCurSel(0);
  // Both lists have to be filled before the chosen bars can be taken out of the available ones.
  FillAvailableList(0);
  FillChosenList();
  RemoveChosenFromAvailable();
}

void CWizBarListPage::OnGroupChange() {
  // Refilling brings back the whole group, chosen bars included, so these are taken out again each
  // time.
  FillAvailableList(m_cbGroup.GetCurSel());
  RemoveChosenFromAvailable();
  UpdateAddRemove();
}

void CWizBarListPage::OnAvailableSelChange() { FollowAvailableBar(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove); }

void CWizBarListPage::OnChosenSelChange() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

bool CWizBarListPage::RequireSelection(CListBox& list) {
  if (list.GetCurSel() != LB_ERR) return true;
  TellSheetUser(this, kNothingSelected);
  return false;
}

void CWizBarListPage::AddBar() {
  if (!RequireSelection(m_lbAvailable)) {
    UpdateAddRemove();
    return;
  }
  const int at = m_lbAvailable.GetCurSel();
  const CString name = ListItemText(m_lbAvailable, at);
  if (m_lbChosen.FindString(-1, name) != LB_ERR) {
    // Focus moves away before Add is disabled; a disabled button that held it would leave the
    // keyboard without a target.
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
    return;
  }
  // Below the chosen bar; with none selected after what the pane shows already.
  const int to = InsertChosenBar(m_lbAvailable, m_lbChosen, at, name, -1);
  UpdateMoveButtons(to);
  // Deleted only after InsertChosenBar has been given the row. The next bar moves up into the same
  // row, so selecting that row lets repeated adds walk down the list: of 5 rows, deleting row 2
  // selects row 2, and deleting row 4 selects row 3. Once the list is empty, -1 selects nothing.
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  const int left = m_lbAvailable.GetCount();
  m_lbAvailable.SetCurSel(left == 0 ? -1 : at < left ? at : left - 1);
  UpdateAddRemove();
}

// Compares with the catalogue and not with the available list, from which chosen bars are missing.
bool CWizBarListPage::IsInShownGroup(const CString& name) {
  const int group = m_cbGroup.GetCurSel();
  if (group < 0 || group >= kGroups) return false;
  const BarCategory& g = kBarCatalogue[group];
  for (UINT id = g.first; id < g.end; ++id) {
    if (SheetString(g.label + (id - g.first)) == name) return true;
  }
  return false;
}

void CWizBarListPage::RemoveBar() {
  if (!RequireSelection(m_lbChosen)) {
    UpdateAddRemove();
    return;
  }
  const int at = m_lbChosen.GetCurSel();
  const CString name = ListItemText(m_lbChosen, at);
  // The row must be gone before OnGroupChange runs, or RemoveChosenFromAvailable would take the
  // returning bar out again.
  UpdateMoveButtons(DeleteListEntry(m_lbChosen, at));
  // A bar of the group shown goes back into the available list.
  if (IsInShownGroup(name)) OnGroupChange();
  // Covers a bar of another group, for which OnGroupChange does not run.
  UpdateAddRemove();
}

void CWizBarListPage::MoveBar(bool up) {
  if (!RequireSelection(m_lbChosen)) return;
  const int other = MoveCheckListEntry(m_lbChosen, m_lbChosen.GetCurSel(), up);
  // LB_ERR leaves the buttons as they are; otherwise they follow the row returned.
  if (other != LB_ERR) UpdateMoveButtons(other);
}

void CWizBarListPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CWizBarListPage::UpdateAddRemove() { UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove); }

// ---- Title and fonts ----

BEGIN_MESSAGE_MAP(CWizBarDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizBarDisplayPage::kShowTitle, OnShowTitle)
  ON_CBN_SELCHANGE(CWizBarDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizBarDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizBarDisplayPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizBarDisplayPage::CWizBarDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizBarDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CBarModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nShowTitle = d->GetShowTitle();
}

// Works from the members alone, so unlike the list page it needs no check for a window.
void CWizBarDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CBarModeData*>(data);
  if (!d) return;
  d->SetShowTitle(m_nShowTitle);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
}

void CWizBarDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizBarDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizBarDisplayPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizBarDisplayPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  // ShowFonts needs the face lists filled before it can show the stored faces in them.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  CheckButton(m_chkShowTitle, m_nShowTitle);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
}

void CWizBarDisplayPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
void CWizBarDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizBarDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizBarDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
