/*
 * Lets the user build the ordered list of sub-window kinds to rotate and tick the chosen ones.
 * ResetControls loads both list boxes from the sheet's working copy; adding, removing and moving
 * then change the list boxes alone, and Commit reads the result back into the working copy. An
 * entry carries its kind number as item data, but the two lists are matched against each other by
 * the name shown. The constructor registers the dialog template, since the page's window is built
 * from it later.
 */
#include "miratholm/layout/settings/sheets/tick/CTickRotatePage.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map repeats these numbers as literals, so the two must change together.
enum : int { kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kAvailable = 1202, kRotation = 1203 };
// A kind's name is the string at this base plus its number: kind 21 is string 39071.
constexpr UINT kKindNameBase = 39050;
constexpr UINT kNothingSelected = 43500;
constexpr UINT kMoveUpTip = 43615, kMoveDownTip = 43616;
constexpr int kKinds = 45;

// Shared by all rotation pages and read whenever the catalogue is built, so a change shows at the
// next fill.
BOOL g_systemPagesEditable = FALSE;

// The page's layout under the resource number it is built with (the settings wizard shows it
// under a number of its own).
void RegisterTemplate(UINT id) {
  // Each resource number is registered once per process; a later page with the same number finds
  // it in the set and returns.
  static std::set<UINT> registered;
  if (!registered.insert(id).second) return;
  {
    // Neither list box sorts, because position carries the order of the catalogue and of the
    // rotation. The rotation list is owner-drawn for its check boxes and needs LBS_HASSTRINGS so
    // that its names can be read back and searched.
    DialogTemplate t(0, 0, 280, 182, ACP("輪播"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選視窗:"), 7, 9, 80, 8)
        .ListBox(kAvailable, 7, 22, 100, 150, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(kAdd, ACP("加入 >"), 114, 60, 46, 14)
        .PushButton(kRemove, ACP("< 移除"), 114, 80, 46, 14)
        .LText(-1, ACP("輪播視窗:"), 167, 9, 80, 8)
        .ListBox(kRotation, 167, 22, 86, 150, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 257, 60, 16, 14)
        .PushButton(kDown, "", 257, 80, 16, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  }
}

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Gives an empty text for an index outside the list, LB_ERR included.
CString ItemText(CListBox& box, int index) {
  CString text;
  if (index >= 0 && index < box.GetCount()) box.GetText(index, text);
  return text;
}

}  // namespace

// A double click in the catalogue takes the same path as the Add button.
BEGIN_MESSAGE_MAP(CTickRotatePage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnRemove)
  ON_BN_CLICKED(1103, OnUp)
  ON_BN_CLICKED(1104, OnDown)
  ON_LBN_SELCHANGE(1202, OnAvailableSelChange)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1203, OnRotationSelChange)
END_MESSAGE_MAP()

void CTickRotatePage::SetSystemPagesEditable(BOOL editable) { g_systemPagesEditable = editable; }

CTickRotatePage::CTickRotatePage() : CTickRotatePage(IDD_TICK_ROTATE_PAGE, 0) {}

CTickRotatePage::CTickRotatePage(UINT nIDTemplate, UINT nIDCaption) : CModePropertyPage(nIDTemplate, nIDCaption) {
  RegisterTemplate(nIDTemplate);
}

// Null when the working copy is not a tick pane's; ResetControls and Commit then leave everything
// as it is.
CTickModeData* CTickRotatePage::Data() const { return dynamic_cast<CTickModeData*>(GetWorkingCopy()); }

void CTickRotatePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kRemove, m_btnRemove);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
  DDX_Control(pDX, kAvailable, m_lbAvailable);
  DDX_Control(pDX, kRotation, m_lbRotation);
}

BOOL CTickRotatePage::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the buttons and lists; everything below
  // needs them attached.
  CPropertyPage::OnInitDialog();
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, Str(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, Str(kMoveDownTip));
  }
  m_btnUp.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
  m_btnDown.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
  m_btnUp.SetDisplayStyle(2);
  m_btnDown.SetDisplayStyle(2);
  ResetControls();
  return TRUE;
}

// Constructing the CPaintDC validates the window; without it Windows would keep sending WM_PAINT.
void CTickRotatePage::OnPaint() { CPaintDC dc(this); }

void CTickRotatePage::Tell(UINT id) { GetCommonHost()->AppMessageBoxId(this, id, MB_OK); }

// Starts from 1..45, without 38 and 39 while system pages are locked, then moves the first kind of
// each pair in front of its anchor. A pair (21, 5) turns 4 5 into 4 21 5. Pairs apply in turn, so
// a later one sees the moves of those before it.
std::vector<int> CTickRotatePage::BuildKindCatalogue() const {
  std::vector<int> kinds;
  for (int k = 1; k <= kKinds; ++k) {
    if ((k == 38 || k == 39) && !g_systemPagesEditable) continue;
    kinds.push_back(k);
  }
  for (const auto& [kind, anchor] : CTickModeData::GetKindOrderPairs()) {
    auto from = std::find(kinds.begin(), kinds.end(), kind);
    // A kind that is not offered is skipped, so a pair cannot bring 38 or 39 back.
    if (from == kinds.end()) continue;
    kinds.erase(from);
    // The anchor is looked up after the erase, which shifts positions and invalidates iterators.
    // An anchor that is not in the list puts the kind at the end.
    kinds.insert(std::find(kinds.begin(), kinds.end(), anchor), kind);
  }
  return kinds;
}

void CTickRotatePage::FillAvailableList() {
  m_lbAvailable.ResetContent();
  for (int k : BuildKindCatalogue()) {
    m_lbAvailable.SetItemData(m_lbAvailable.AddString(Str(kKindNameBase + static_cast<UINT>(k))),
                              static_cast<DWORD_PTR>(k));
  }
}

// Keeps a kind from standing in both lists. It expects a full catalogue and a finished rotation
// list, so callers run it after filling them.
void CTickRotatePage::DropChosenFromAvailable() {
  for (int i = 0; i < m_lbRotation.GetCount(); ++i) {
    const int at = m_lbAvailable.FindString(-1, ItemText(m_lbRotation, i));
    if (at != LB_ERR) m_lbAvailable.DeleteString(static_cast<UINT>(at));
  }
}

void CTickRotatePage::UpdateAddRemove() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbRotation, m_btnAdd, m_btnRemove);
}

void CTickRotatePage::UpdateButtons(int index) {
  UpdateListPairMoveButtons(m_lbRotation, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CTickRotatePage::ResetControls() {
  CTickModeData* d = Data();
  if (!d) return;
  FillAvailableList();
  const CUIntArray& rotate = d->GetRotatePaneIDs();
  const CUIntArray& chosen = d->GetSelectRotatePaneIDs();
  m_lbRotation.ResetContent();
  for (INT_PTR i = 0; i < rotate.GetSize(); ++i) {
    const int at = m_lbRotation.AddString(Str(kKindNameBase + rotate[i]));
    m_lbRotation.SetItemData(at, rotate[i]);
  }
  // With an empty rotation this passes -1, which clears the selection.
  m_lbRotation.SetCurSel(m_lbRotation.GetCount() - 1);
  UpdateButtons(m_lbRotation.GetCount() - 1);
  for (int j = 0; j < m_lbRotation.GetCount(); ++j) {
    // Checks are matched by kind number; a chosen kind that is not in the rotation has no row to
    // check, and the next Commit leaves it out.
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
      if (m_lbRotation.GetItemData(j) == chosen[i]) m_lbRotation.SetCheck(j, 1);
    }
  }
  DropChosenFromAvailable();
  m_lbAvailable.SetCurSel(0);
  if (m_lbRotation.GetCount() > 0 && m_lbRotation.GetCurSel() == LB_ERR) m_lbRotation.SetCurSel(0);
  UpdateAddRemove();
}

void CTickRotatePage::OnAvailableSelChange() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) return;
  if (m_lbRotation.FindString(-1, ItemText(m_lbAvailable, at)) != LB_ERR) {
    // The focus moves before Add is disabled, as a disabled window that keeps the focus would
    // swallow the keyboard.
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
}

void CTickRotatePage::OnRotationSelChange() { UpdateButtons(m_lbRotation.GetCurSel()); }

void CTickRotatePage::AddKind() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    return;
  }
  const CString name = ItemText(m_lbAvailable, at);
  if (m_lbRotation.FindString(-1, name) != LB_ERR) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
    return;
  }
  // The new kind goes right below the selected one: with row 2 selected it becomes row 3. Without
  // a selection, -1 appends it.
  const int below = m_lbRotation.GetCurSel();
  const int to = m_lbRotation.InsertString(below == LB_ERR ? -1 : below + 1, name);
  m_lbRotation.SetItemData(to, m_lbAvailable.GetItemData(at));
  m_lbRotation.SetCheck(to, 1);
  m_lbRotation.SetCurSel(to);
  UpdateButtons(to);
  // Deleted last, because the name and item data were still being read from this row.
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  const int left = m_lbAvailable.GetCount();
  if (left > 0) {
    // The next entry has moved up into the freed row, so the index stays, except at the end:
    // removing row 4 of 5 selects row 3.
    m_lbAvailable.SetCurSel(at < left ? at : left - 1);
    OnAvailableSelChange();
  }
  UpdateAddRemove();
}

void CTickRotatePage::RemoveKind() {
  const int at = m_lbRotation.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    return;
  }
  const int next = DeleteListEntry(m_lbRotation, at);
  // Rebuilding the catalogue returns the kind to its proper place in the order. A removed 38 or 39
  // does not reappear while system pages are locked.
  FillAvailableList();
  DropChosenFromAvailable();
  m_lbAvailable.SetCurSel(0);
  UpdateButtons(next);
  UpdateAddRemove();
}

void CTickRotatePage::MoveKind(bool up) {
  const int at = m_lbRotation.GetCurSel();
  if (at == LB_ERR) {
    Tell(kNothingSelected);
    return;
  }
  const int other = MoveCheckListEntry(m_lbRotation, at, up);
  if (other != LB_ERR) UpdateButtons(other);
}

BOOL CTickRotatePage::Commit() {
  CTickModeData* d = Data();
  // A page that was never opened has no list window; writing from it would replace the stored
  // rotation with nothing.
  if (!d || !m_lbRotation.GetSafeHwnd()) return TRUE;
  CUIntArray all, chosen;
  for (int i = 0; i < m_lbRotation.GetCount(); ++i) {
    const UINT kind = static_cast<UINT>(m_lbRotation.GetItemData(i));
    all.Add(kind);
    // The chosen kinds are a subset in rotation order: rows 3, 21, 5 with the last two checked
    // give 3 21 5 and 21 5.
    if (m_lbRotation.GetCheck(i)) chosen.Add(kind);
  }
  d->SetRotatePaneIDs(all);
  d->SetSelectRotatePaneIDs(chosen);
  return TRUE;
}
