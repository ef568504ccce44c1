/*
 * Moves items between the catalogue list of one category and the ordered check list of chosen
 * items, and keeps both lists and their buttons in step. ResetControls loads the controls from the
 * working copy; after that the handlers change only the controls, and Commit writes the ids,
 * marks, title flag and fonts back. Between the two the controls are the page's only record of the
 * edits. Item data in both lists carries the catalogue id, while entries are matched between the
 * lists by label. The template has to be registered and the controls bound before any of this can
 * run.
 */
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"

#include <iterator>

#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kSeparator = 1141, kShowTitle = 1182, kAvailable = 1202,
  kChosen = 1203, kCategory = 1242, kFontSize = 1243, kTextFace = 1244, kDigitFace = 1246,
};
constexpr UINT kNothingSelected = 43500, kNoItem = 43502, kNoChecked = 43503, kCategoryNames = kBarCategoryNames,
               kMoveUpTip = 43615, kMoveDownTip = 43616;

using Category = BarCategory;
constexpr const auto& kCatalogue = kBarCatalogue;

// The function-local static runs the lambda on the first call only, so opening a second page does
// not register the dialog again. The page's constructor calls it because the template must exist
// before the dialog is created.
void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 214, ACP("項目"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .ComboBox(kCategory, 7, 7, 100, 120, list)
        .ListBox(kAvailable, 7, 24, 100, 120, WS_VSCROLL)
        .PushButton(kAdd, ACP("加入 >"), 114, 50, 46, 14)
        .PushButton(kRemove, ACP("< 移除"), 114, 70, 46, 14)
        .LText(-1, ACP("顯示項目:"), 167, 9, 80, 8)
        .ListBox(kChosen, 167, 24, 86, 120, WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 257, 50, 16, 14)
        .PushButton(kDown, "", 257, 70, 16, 14)
        .LText(kSeparator, "", 7, 150, 266, 8);
    AddFontRow(t, 162, kFontSize, kTextFace, kDigitFace, list)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 7, 184, 80, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_BAR_ITEMS_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// An id's offset in its run is also its offset among the labels: 211 lies in [201, 212), so its
// label is 43041 + 10 = 43051, while 14 is already past the first run and gives 0.
UINT BarItemLabel(UINT id) {
  for (const Category& c : kCatalogue) {
    if (id >= c.first && id < c.end) return c.label + (id - c.first);
  }
  return 0;
}

std::vector<UINT> BarIdVector(const CUIntArray& ids) {
  std::vector<UINT> out;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i]);
  return out;
}

void ListChosenBars(CCheckListBox& chosen, const std::vector<UINT>& ids, const std::vector<UINT>& marked) {
  chosen.ResetContent();
  // An id outside the catalogue shows nothing and is gone after the next save.
  for (UINT id : ids) {
    // Label 0 is the test for an unknown id: of 2, 999 and 101 only 2 and 101 are added. The id is
    // kept as item data because Commit and RemoveItem read it back from there.
    if (const UINT label = BarItemLabel(id)) chosen.SetItemData(chosen.AddString(SheetString(label)), id);
  }
  // For an empty list this is -1, which clears the selection.
  chosen.SetCurSel(chosen.GetCount() - 1);
  for (UINT id : marked) {
    for (int i = 0; i < chosen.GetCount(); ++i) {
      // Marks are found by id, so a marked id that was not listed is ignored, and of duplicate
      // entries only the first gets the check.
      if (chosen.GetItemData(i) == id) {
        chosen.SetCheck(i, 1);
        break;
      }
    }
  }
}

void FollowAvailableBar(CListBox& available, CListBox& chosen, CButton& add, CButton& remove) {
  const int at = available.GetCurSel();
  // Without a selection the Add button and the focus stay as they are.
  if (at == LB_ERR) return;
  if (chosen.FindString(-1, ListItemText(available, at)) != LB_ERR) {
    add.EnableWindow(FALSE);
    remove.SetFocus();
  } else {
    add.EnableWindow(TRUE);
  }
}

int InsertChosenBar(CListBox& available, CCheckListBox& chosen, int at, const CString& name, int whenNone) {
  const int below = chosen.GetCurSel();
  // With entry 0 selected the new one gets index 1 and the later ones move down. The source entry
  // must still be in available here, since its id is read by index on the next line; removing it
  // is left to the caller.
  const int to = chosen.InsertString(below != LB_ERR ? below + 1 : whenNone, name);
  chosen.SetItemData(to, available.GetItemData(at));
  chosen.SetCheck(to, 1);
  chosen.SetCurSel(to);
  return to;
}

void TakeChosenFromAvailable(CListBox& available, CListBox& chosen) {
  for (int i = 0; i < chosen.GetCount(); ++i) {
    const int at = available.FindString(-1, ListItemText(chosen, i));
    if (at != LB_ERR) available.DeleteString(static_cast<UINT>(at));
  }
  available.SetCurSel(0);
  if (chosen.GetCount() > 0 && chosen.GetCurSel() == LB_ERR) chosen.SetCurSel(0);
}

// The numbers repeat the control ids of the enum above, so a changed id has to be changed in both
// places. A double click in the available list does the same as Add.
BEGIN_MESSAGE_MAP(CBarItemsPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELENDOK(1242, OnCategoryChanged)
  ON_LBN_SELCHANGE(1202, OnAvailableSelChanged)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnRemove)
  ON_BN_CLICKED(1103, OnUp)
  ON_BN_CLICKED(1104, OnDown)
  ON_LBN_SELCHANGE(1203, OnChosenSelChanged)
END_MESSAGE_MAP()

CBarItemsPage::CBarItemsPage() : CModePropertyPage(IDD_BAR_ITEMS_PAGE) { RegisterTemplate(); }

// Null without a working copy or with one of another type; ResetControls and Commit test for it.
CBarModeData* CBarItemsPage::Data() const { return dynamic_cast<CBarModeData*>(GetWorkingCopy()); }

// Only binds the controls to their members. Values travel through ResetControls and Commit
// instead.
void CBarItemsPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kRemove, m_btnRemove);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
  DDX_Control(pDX, kCategory, m_cbCategory);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kAvailable, m_lbAvailable);
  DDX_Control(pDX, kChosen, m_lbChosen);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CBarItemsPage::OnInitDialog() {
  // Must come first: it runs the exchange that binds the buttons and lists used below.
  CPropertyPage::OnInitDialog();
  // The static stays hidden; OnPaint hands its id to DrawGroupSeparator.
  GetDlgItem(kSeparator)->ShowWindow(SW_HIDE);
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, SheetString(kMoveDownTip));
  }
  m_btnUp.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
  m_btnDown.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
  m_btnUp.SetDisplayStyle(2);
  m_btnDown.SetDisplayStyle(2);
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CBarItemsPage::OnPaint() {
  // Constructing the CPaintDC validates the update region; without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
}

void CBarItemsPage::Tell(UINT id) {
  // Without a host no message appears, but the callers still refuse or return.
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, id, MB_OK);
}

void CBarItemsPage::FillAvailable(int category) {
  m_lbAvailable.ResetContent();
  // Also catches CB_ERR (-1) from a combo box without a selection; the list is then left empty.
  if (category < 0 || category >= static_cast<int>(std::size(kCatalogue))) return;
  const Category& c = kCatalogue[category];
  for (UINT id = c.first; id < c.end; ++id) {
    m_lbAvailable.SetItemData(m_lbAvailable.AddString(SheetString(c.label + (id - c.first))), id);
  }
}

// Has to follow FillAvailable, which lists the whole category again, chosen items included.
void CBarItemsPage::SyncAvailable() {
  TakeChosenFromAvailable(m_lbAvailable, m_lbChosen);
  UpdateAddRemove();
}

void CBarItemsPage::UpdateAddRemove() { UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove); }

void CBarItemsPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CBarItemsPage::ResetControls() {
  CBarModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbCategory.ResetContent();
  for (UINT i = 0; i < std::size(kCatalogue); ++i) m_cbCategory.AddString(SheetString(kCategoryNames + i));
  m_cbCategory.SetCurSel(0);
  FillAvailable(0);
  // The chosen list must be filled before SyncAvailable at the end, which takes its entries out of
  // the available list.
  ListChosenBars(m_lbChosen, BarIdVector(d->GetBarIDs()), BarIdVector(d->GetSelectIDs()));
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
  m_chkShowTitle.SetCheck(d->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  SyncAvailable();
}

void CBarItemsPage::OnCategoryChanged() {
  FillAvailable(m_cbCategory.GetCurSel());
  SyncAvailable();
  UpdateAddRemove();
}

void CBarItemsPage::OnAvailableSelChanged() { FollowAvailableBar(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove); }

void CBarItemsPage::OnChosenSelChanged() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

void CBarItemsPage::AddItem() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    UpdateAddRemove();
    return;
  }
  const CString label = ListItemText(m_lbAvailable, at);
  if (m_lbChosen.FindString(-1, label) != LB_ERR) {
    // The focus leaves Add before it is disabled, as a disabled window can't handle the keyboard.
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
    return;
  }
  // Without a chosen bar selected the bar goes first.
  const int to = InsertChosenBar(m_lbAvailable, m_lbChosen, at, label, 0);
  UpdateMoveButtons(to);
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  const int left = m_lbAvailable.GetCount();
  if (left > 0) {
    // Keeps the selection at the same place so that repeated adds walk down the list: taking entry
    // 1 of 11 selects the new entry 1, taking the last of 10 (index 9, 9 left) selects 8.
    m_lbAvailable.SetCurSel(at < left ? at : left - 1);
    OnAvailableSelChanged();
  }
  UpdateAddRemove();
}

void CBarItemsPage::RemoveItem() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    UpdateAddRemove();
    return;
  }
  // Read before the entry is deleted; the category test below needs it.
  const UINT id = static_cast<UINT>(m_lbChosen.GetItemData(at));
  const int next = DeleteListEntry(m_lbChosen, at);
  UpdateMoveButtons(next);
  const int category = m_cbCategory.GetCurSel();
  // The available list is rebuilt only if the removed item belongs to the category on show. With
  // the first category shown, removing 5 puts it back in its catalogue place, while removing 101
  // changes nothing there.
  if (category >= 0 && category < static_cast<int>(std::size(kCatalogue)) && id >= kCatalogue[category].first &&
      id < kCatalogue[category].end) {
    OnCategoryChanged();
  }
  UpdateAddRemove();
}

void CBarItemsPage::MoveItem(bool up) {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    return;
  }
  const int other = MoveCheckListEntry(m_lbChosen, at, up);
  // LB_ERR stands for no move, so the buttons keep their state.
  if (other != LB_ERR) UpdateMoveButtons(other);
}

BOOL CBarItemsPage::Commit() {
  CBarModeData* d = Data();
  if (!d) return TRUE;
  if (m_lbChosen.GetCount() == 0) {
    Tell(kNoItem);
    return FALSE;
  }
  CUIntArray ids, marked;
  // Both arrays follow the list order, which is the order the user arranged: 3 checked above 2
  // unchecked gives ids {3, 2} and marks {3}.
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    ids.Add(static_cast<UINT>(m_lbChosen.GetItemData(i)));
    if (m_lbChosen.GetCheck(i)) marked.Add(static_cast<UINT>(m_lbChosen.GetItemData(i)));
  }
  // Stored before the marks are tested, so a refusal for want of a checked item leaves the new ids
  // in the working copy beside the earlier marks.
  d->SetBarIDs(ids);
  if (marked.GetSize() == 0) {
    Tell(kNoChecked);
    return FALSE;
  }
  d->SetSelectIDs(marked);
  d->SetShowTitle(m_chkShowTitle.GetCheck() == BST_CHECKED ? 1 : 0);
  d->SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  return TRUE;
}

CBarModePropertySheet::CBarModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CBarModeData>(kKind, pPane, 2, {}) {
  AddPage(&m_pageItems);
}
