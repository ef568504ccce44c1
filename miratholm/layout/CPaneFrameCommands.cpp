// The pane frame's own commands: switching the active tab's mode, adding, closing and naming
// tabs, MultiSync, the tab strip of a single tab, the cross-line option and the zoom button.
// Commands the frame does not handle go on to its active pane.
#include <algorithm>
#include <utility>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/CRotateIntervalDlg.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/PaneWizardHook.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CEdit.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPControl.h"

namespace {

// A question's caption id is one below its text id: 59000 and 59001 ask about MultiSync going on,
// 59002 and 59003 about it going off, 59004 and 59005 about closing a tab.
constexpr UINT kStrCloseTab = 59005;
constexpr UINT kCapCloseTab = 59004;
constexpr UINT kCapMultiSyncOff = 59002;
constexpr UINT kCapMultiSyncOn = 59000;
constexpr UINT kStrRemakeSameMode = 43511;
constexpr UINT kStrMultiSyncOff = 59003;
constexpr UINT kStrMultiSyncOn = 59001;
constexpr UINT kRenameDialog = 221;
constexpr int kRenameEdit = 1121;

// Only IDCANCEL counts as a refusal; whatever else the host returns goes ahead.
BOOL Asked(CWnd* parent, UINT text, UINT caption) {
  return GetCommonHost()->AppMessageBoxCaptioned(parent, text, caption, MB_OKCANCEL) != IDCANCEL;
}

}  // namespace

// The strictest of the edit conditions here: besides the page flags it also refuses while this
// cell rotates its own tabs, which model->Rotate does not cover.
BOOL CPaneFrame::IsEditable() const {
  CPageDocData* model = GetPageDocData();
  return model && !model->System && !model->Lock && !model->Rotate && !IsRotating();
}

// ---- Modes ----

void CPaneFrame::OnSwitchMode(UINT id) { SwitchMode(static_cast<int>(id) - 6150); }

// The settings wizard for the active tab: mode 0 opens on the mode page with the tab's own
// settings of its current mode; a mode opens on that mode's first page with its defaults. On
// Finish the tab's object of the chosen mode takes the result and the tab shows that mode
// afresh (from the mode page, the same mode again only after a Yes); Cancel changes nothing.
// FALSE when no wizard is installed.
BOOL CPaneFrame::RunModeWizard(int mode) {
  const PaneWizardRunner& run = GetPaneWizardRunner();
  CPaneModeSet* set = GetActiveModeSet();
  CPageDocData* model = GetPageDocData();
  // FALSE tells OnSetUpMode to do the job without a wizard. Past this point the answer is TRUE,
  // even when the user cancels, so a cancelled set-up cannot fall through to a plain mode switch.
  if (!run || set == nullptr) return FALSE;
  if (model == nullptr || model->System || model->Lock) return TRUE;
  PaneWizardRequest request;
  request.parent = this;
  request.pane = GetActivePane();
  // Command 8479 arrives as mode 4: request.mode is 4, current is null and atSettings is set.
  // Command 6102 arrives as mode 0: on a tab in mode 1 request.mode becomes 1, current is the
  // tab's own mode-1 object and atSettings stays clear.
  request.mode = mode != 0 ? mode : set->GetMode();
  request.current = mode != 0 ? nullptr : set->GetModeData(request.mode);
  request.atSettings = mode != 0;
  PaneWizardResult result;
  {
    // Not over another dialog: the user is told and the wizard stays shut.
    CModalDialogGuard guard;
    // The guard lives only in this block, so it is gone again before the question further down is
    // put to the user.
    if (!guard.CanShowDialog(this)) return TRUE;
    result = run(request);
  }
  // A cancelled wizard hands back a result without data and ends here. A mode outside 1 to 16 is
  // dropped even if it comes with data.
  if (result.mode < 1 || result.mode > 16 || !result.data) return TRUE;
  // Setting the tab up again in the mode it shows makes its pane afresh: the user says whether.
  if (mode == 0 && result.mode == request.mode &&
      GetCommonHost()->AppMessageBoxId(this, kStrRemakeSameMode, MB_YESNO | MB_ICONQUESTION) == IDNO) {
    return TRUE;
  }
  const int chosenMode = result.mode;
  TakeModeSettings(chosenMode, std::move(result.data));
  // A MultiSync cell's other tabs follow the list, and then the symbol, the tab was set up with.
  CPageViewWnd* view = GetPageViewWnd();
  // The settings are looked up again in the set: result.data was moved away, and TakeModeSettings
  // may have copied it into an object the tab already had.
  CPaneModeSet* now = GetActiveModeSet();
  CModeData* data = now ? now->GetModeData(chosenMode) : nullptr;
  if (mode == 0 && IsMultiSync() && view && data) {
    // The symbol is sent only inside this branch, so a result without a list passes nothing on,
    // even if it names a symbol.
    if (CListID* list = data->GetListID(TRUE)) {
      view->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
      CString symbol;
      if (data->GetSymbolID(&symbol) && !symbol.IsEmpty()) {
        // SendMessage returns after the view has handled the message, so the pointer into the
        // local string stays valid for the whole call.
        view->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
      }
    }
  }
  return TRUE;
}

void CPaneFrame::TakeModeSettings(int mode, std::unique_ptr<CModeData> data) {
  CPaneModeSet* set = GetActiveModeSet();  // the wizard ran modally: the tab may be gone
  // Leaving here frees the data with its unique_ptr; the tab is untouched.
  if (set == nullptr || !data || mode < 1 || mode > 16) return;
  data->Validate();
  // The mark must be set before the switch: settings not yet initialized take the user's default
  // of the mode when SetActiveMode shows them, which would replace what the wizard returned.
  data->SetInitialized(1);
  if (CModeData* own = set->GetModeData(mode)) {
    // The tab's existing object stays in place and only its contents change, so pointers others
    // hold to it remain good. Without such an object the set takes over the new one through
    // release().
    own->CopyFrom(data.get());
  } else {
    set->AddModeData(data.release(), mode);
  }
  // The pane of the mode is made afresh (the same mode too) on the settings as the user left
  // them: the tab's linked symbol goes in only where they name none.
  CString linked;
  // Read before SetMode(0) below, while the set still names the mode the tab is leaving. Example:
  // a tab in mode 4 with symbol 1101 is set up in mode 1 without a symbol; the mode-1 settings
  // then get 1101. Had the wizard named 2317, that would stay.
  CModeData* previous = set->GetActiveModeData();
  const BOOL hasLinked = previous && previous->GetLinkSymbol(&linked);
  CModeData* chosen = set->GetModeData(mode);
  CString own;
  if (chosen && hasLinked && !chosen->GetSymbolID(&own)) chosen->SetSymbolID(linked, FALSE, FALSE);
  // Switching to the mode already shown makes no new pane. Going through mode 0 first makes the
  // chosen mode count as a change, so the pane is rebuilt on the new settings.
  set->SetMode(0);
  SwitchMode(mode);
}

void CPaneFrame::OnModeWizard() { RunModeWizard(0); }

// The set-up of a mode from the pane's menu: through the wizard where the program has one, else
// the tab takes the mode with its settings as they stand (or the mode's defaults).
void CPaneFrame::OnSetUpMode(UINT id) {
  // The menu ids start one below mode 1: 8476 is mode 1 and 8479 is mode 4.
  const int mode = static_cast<int>(id) - 8475;
  if (RunModeWizard(mode)) return;
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return;
  if (CModeData* data = set->GetModeData(mode)) {
    data->Validate();
    data->SetInitialized(1);
  }
  SwitchMode(mode);
}

void CPaneFrame::OnUpdateSwitchMode(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  CPaneModeSet* set = GetActiveModeSet();
  cmd->Enable(GetPageData() && set && model && !model->System && !model->Lock);
  // A tab in mode 4 checks item 6154 and clears the others. Without an active set no item is
  // checked.
  cmd->SetCheck(set && static_cast<int>(cmd->m_nID) == set->GetMode() + 6150 ? 1 : 0);
}

// The box's row of a mode; -1 for mode 0 and a mode the box does not list.
static int ModeComboRow(CXTPControlComboBox* combo, int mode) {
  // Rows are found by the mode number stored as item data, not by position: in a box holding modes
  // 1 and 4, mode 4 is row 1. The first match wins.
  for (int i = 0; combo != nullptr && mode != 0 && i < combo->GetCount(); ++i)
    if (static_cast<int>(combo->GetItemData(i)) == mode) return i;
  return -1;
}

void CPaneFrame::OnUpdateModeCombo(CCmdUI* cmd) {
  // The command may also belong to a control that is no combo box. Then combo is null and only the
  // enabling below applies.
  auto* combo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(cmd));
  // An open list is the user's: it is not changed under the mouse.
  if (combo != nullptr && combo->GetDroppedState()) return;
  CPageDocData* model = GetPageDocData();
  CPaneModeSet* set = GetActiveModeSet();
  const int mode = set != nullptr ? set->GetMode() : 0;
  const int row = ModeComboRow(combo, mode);
  // Mode 0 leaves the box enabled with no row selected. A tab in mode 1 facing a box that lists 4
  // and 5 gets row -1 and a disabled box.
  const BOOL listed = mode == 0 || combo == nullptr || row >= 0;
  cmd->Enable(GetPageData() && set && model && !model->System && !model->Lock && listed);
  // Update handlers run over and over while the program is idle, so the selection is written only
  // when it differs.
  if (combo != nullptr && combo->GetCurSel() != row) combo->SetCurSel(row);
}

BOOL CPaneFrame::OnModeComboExecute(UINT, NMHDR* pNotify, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
  auto* combo = nm != nullptr ? dynamic_cast<CXTPControlComboBox*>(nm->pControl) : nullptr;
  CPageDocData* model = GetPageDocData();
  // FALSE leaves the notification unhandled. The page flags are tested here as well, so a choice
  // that still arrives from a locked page switches nothing.
  if (combo == nullptr || GetActiveModeSet() == nullptr || model == nullptr || model->System || model->Lock) return FALSE;
  const int row = combo->GetCurSel();
  if (row < 0) return FALSE;
  // The item data is the mode itself; the row number would be wrong as soon as the box leaves out
  // a mode.
  SwitchMode(static_cast<int>(combo->GetItemData(row)));
  if (pResult != nullptr) *pResult = 1;
  return TRUE;
}

// ---- Tabs ----

BOOL CPaneFrame::AddTab() {
  CPageDocData* model = GetPageDocData();
  CPageData* page = GetPageData();
  // This covers the document's limit of 64 tabs only. The limit per cell and the page's lock are
  // left to OnAddTab.
  if (model == nullptr || page == nullptr || model->CheckTabLimit(1)) return FALSE;
  // The new tab goes directly to the right of the active one: with tab 0 active it becomes tab 1.
  const int at = GetActiveTabIndex() + 1;
  auto* set = new CPaneModeSet;
  if (CPaneModeSet* active = page->GetActiveTabSet(page->Active)) {
    RECT rc{};
    active->GetRect(&rc);
    set->SetRect(&rc);
    // The new tab joins the link group of the active tab, so it follows the same symbols.
    set->SetSyncID(active->GetSyncID());
  }
  // The pane is made before anything is inserted, so a failure has only the unused set to delete.
  // After this m_sets, m_panes, the page's tabs and the tab bar each gain an entry at the same
  // index and must stay in step.
  CPaneWnd* pane = CreatePane(0);
  if (pane == nullptr) {
    delete set;
    return FALSE;
  }
  m_sets.insert(m_sets.begin() + at, set);
  m_panes.insert(m_panes.begin() + at, pane);
  page->InsertTab(at, set);
  m_tabBar->AddItem(at, pane->GetDisplayTitle(TRUE));
  m_tabBar->SelectItem(at, FALSE);
  RecalcLayout();
  SetModifiedLevel(2, TRUE, FALSE);
  ShowTab(at, FALSE);
  // Posted, not sent: the mode wizard opens modally, and it should do so only after this method
  // has finished and the new tab is laid out and shown.
  PostMessage(WM_COMMAND, 6102, 0);
  UpdateChildFrameTitle();
  return TRUE;
}

BOOL CPaneFrame::CloseActiveTab() {
  if (!Asked(this, kStrCloseTab, kCapCloseTab)) return FALSE;
  // The tab count and index are read after the question, because messages go on being handled
  // while its box is open and the tabs may have changed meanwhile. A cell's last tab is not
  // closed.
  CPageData* page = GetPageData();
  const int a = GetActiveTabIndex();
  if (page == nullptr || GetTabCount() <= 1 || a < 0 || a >= GetTabCount()) return FALSE;
  CPaneWnd* pane = m_panes[static_cast<size_t>(a)];
  // The pane leaves the lists before it is destroyed, so a message handled during its destruction
  // cannot reach it through m_panes. The page drops its own tab entry only once the pane is gone.
  m_panes.erase(m_panes.begin() + a);
  m_sets.erase(m_sets.begin() + a);
  DestroyPane(pane);
  m_tabBar->RemoveItem(a);
  page->RemoveTab(a);
  // The left neighbour takes over: closing tab 2 activates tab 1. Closing tab 0 activates index 0
  // again, which is now the former tab 1.
  const int next = std::max(0, a - 1);
  SetActiveTabIndex(next);
  m_tabBar->SelectItem(next, FALSE);
  RecalcLayout();
  SetModifiedLevel(2, TRUE, FALSE);
  ShowTab(next, TRUE);
  return TRUE;
}

void CPaneFrame::OnAddTab() {
  // AddTab() checks neither the lock nor the number of tabs in the cell, so both are tested here.
  if (IsEditable() && GetTabCount() < kMaxCellTabs) AddTab();
}

void CPaneFrame::OnUpdateAddTab(CCmdUI* cmd) { cmd->Enable(GetPageData() && IsEditable() && GetTabCount() < kMaxCellTabs); }

void CPaneFrame::OnCloseTab() {
  if (IsEditable()) CloseActiveTab();
}

void CPaneFrame::OnUpdateCloseTab(CCmdUI* cmd) { cmd->Enable(IsEditable() && GetTabCount() != 1); }

BOOL CPaneFrame::RenameActiveTab(const CString& name) {
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return FALSE;
  CString trimmed = name;
  // "  B " is stored as "B". Whether the name is free is not checked here; the rename dialog does
  // that before it closes with IDOK.
  trimmed.Trim();
  set->SetPaneName(trimmed);
  const int a = GetActiveTabIndex();
  m_tabBar->SetItemText(GetActivePane()->GetDisplayTitle(TRUE), a);
  RedrawTabBar();
  SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

void CPaneFrame::OnRenameTab() {
  CPaneWnd* pane = GetActivePane();
  if (!IsEditable() || pane == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // Passing the frame as target makes the dialog check the name against the cell's tab names, not
  // the page names.
  CRenameDlg dlg(pane->GetDisplayTitle(TRUE), this, this);
  if (dlg.DoModal() == IDOK) RenameActiveTab(dlg.GetName());
}

void CPaneFrame::OnUpdateRenameTab(CCmdUI* cmd) { cmd->Enable(IsEditable()); }

void CPaneFrame::ToggleMultiSync() {
  const BOOL on = !IsMultiSync();
  // The question depends on the state being switched to: turning MultiSync on asks 59001 under
  // caption 59000. A Cancel returns before anything has changed.
  if (!Asked(this, on ? kStrMultiSyncOn : kStrMultiSyncOff, on ? kCapMultiSyncOn : kCapMultiSyncOff)) return;
  SetMultiSync(on);
  CModeData* data = GetActiveModeSet() ? GetActiveModeSet()->GetActiveModeData() : nullptr;
  CListID* list = data ? data->GetListID(TRUE) : nullptr;
  CString symbol;
  if (data) data->GetSymbolID(&symbol);
  CPageViewWnd* view = GetPageViewWnd();
  // With a list at hand, list and symbol are announced to the page after the switch in either
  // direction. The symbol goes out even when it is empty.
  if (list && view) {
    view->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
    view->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
  }
  if (symbol.IsEmpty() || list == nullptr) {
    m_tabBar->SetCaptionText(CString());
    RefreshTabTitles(FALSE);
  }
  SetModifiedLevel(2, TRUE, FALSE);
}

void CPaneFrame::OnMultiSync() {
  CPageDocData* model = GetPageDocData();
  // Rotating pages block the switch; a cell rotating its own tabs does not.
  if (GetPageData() && model && !model->System && !model->Lock && !model->Rotate) ToggleMultiSync();
}

void CPaneFrame::OnUpdateMultiSync(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  CPageData* page = GetPageData();
  cmd->Enable(page && model && !model->System && !model->Lock && !model->Rotate);
  cmd->SetCheck(page && page->GetMultiSync(page->Active) ? 1 : 0);
}

void CPaneFrame::OnShowSingleTab() {
  CPageDocData* model = GetPageDocData();
  // The command concerns a cell with one tab only; with two or more it does nothing.
  if (GetTabCount() > 1 || model == nullptr || model->System || model->Lock || model->Rotate) return;
  SetShowTab(!IsTabBarShown());
  RecalcLayout();
  SetModifiedLevel(2, TRUE, FALSE);
}

void CPaneFrame::OnUpdateShowSingleTab(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->Enable(GetTabCount() <= 1 && model && !model->System && !model->Lock && !model->Rotate);
  cmd->SetCheck(IsTabBarShown() ? 1 : 0);
}

void CPaneFrame::OnCrossLine() {
  if (CPageData* page = GetPageData()) {
    // The option belongs to the page, so the cells of a page share it. It is reported as a level 1
    // change, whereas changes to the tabs report level 2.
    page->ShowCrossLine = !page->ShowCrossLine;
    SetModifiedLevel(1, TRUE, FALSE);
  }
}

void CPaneFrame::OnUpdateCrossLine(CCmdUI* cmd) {
  CPageData* page = GetPageData();
  cmd->Enable(page != nullptr);
  cmd->SetCheck(page && page->ShowCrossLine ? 1 : 0);
}

// 6208: the drawn objects of the active tab's chart go; the drawing tools' side does the work.
void CPaneFrame::OnDeleteDrawings() {
  CPaneWnd* pane = GetActivePane();
  IPaneToolHost* tools = GetPaneToolHost();
  // The number of drawings is not tested here. A WM_COMMAND first asks OnUpdateDeleteDrawings and
  // is dropped when that disables it, so a chart without drawings gets no removal request that
  // way.
  if (pane == nullptr || GetActiveModeSet() == nullptr || tools == nullptr || pane->GetToolPane() == nullptr) return;
  tools->RemovePaneDrawings(this, pane);
}

void CPaneFrame::OnUpdateDeleteDrawings(CCmdUI* cmd) {
  CPaneWnd* pane = GetActivePane();
  IPaneToolHost* tools = GetPaneToolHost();
  // The order of the tests matters: the count is asked for only once the pane and the tools' side
  // are known to exist.
  cmd->Enable(pane != nullptr && GetActiveModeSet() != nullptr && tools != nullptr && pane->GetToolPane() != nullptr &&
              tools->CountPaneDrawings(this, pane) > 0);
}

void CPaneFrame::OnUpdateAlways(CCmdUI* cmd) { cmd->Enable(TRUE); }

// Empty on purpose of routing: a command mapped to a handler counts as handled and does not travel
// on to the pane.
void CPaneFrame::OnNothing() {}

// order[i] is the old index of the tab that moves to place i. With order {2, 0, 1} and old tab 0
// active, the tabs become old 2, old 0, old 1, and the active index becomes 1.
BOOL CPaneFrame::ReorderTabs(const std::vector<int>& order, const std::vector<CString>& names) {
  CPaneEntry* entry = GetPaneEntry();
  const int n = GetTabCount();
  if (entry == nullptr || static_cast<int>(order.size()) != n || static_cast<int>(entry->tabs.size()) != n) return FALSE;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int b : order) {
    // The whole order is checked before anything changes: an index out of range or given twice
    // refuses it, so no tab can be lost or doubled.
    if (b < 0 || b >= n || seen[static_cast<size_t>(b)]) return FALSE;
    seen[static_cast<size_t>(b)] = true;
  }
  const int active = GetActiveTabIndex();
  std::vector<CPaneWnd*> panes;
  std::vector<CPaneModeSet*> sets;
  int newActive = 0;
  for (int i = 0; i < n; ++i) {
    const int b = order[static_cast<size_t>(i)];
    CPaneWnd* pane = m_panes[static_cast<size_t>(b)];
    CPaneModeSet* set = m_sets[static_cast<size_t>(b)];
    // names[i] goes with the new place i, and the list may be shorter than the tabs. A name equal
    // to the title already shown is not stored, so a title the pane made itself does not turn into
    // a fixed name.
    if (i < static_cast<int>(names.size()) && names[static_cast<size_t>(i)] != pane->GetDisplayTitle(TRUE))
      set->SetPaneName(names[static_cast<size_t>(i)]);
    panes.push_back(pane);
    sets.push_back(set);
    if (b == active) newActive = i;
  }
  m_panes = panes;
  m_sets = sets;
  // The page's entry gets the same set pointers in the same new order as m_sets; both lists and
  // Active have to change together.
  entry->tabs = sets;
  entry->Active = newActive;
  // The number of tabs is unchanged, so the bar's items stay and are only relabelled. The pane on
  // show stays the same one, which is why no ShowTab is needed.
  for (int i = 0; i < n; ++i) m_tabBar->SetItemText(m_panes[static_cast<size_t>(i)]->GetDisplayTitle(i == newActive), i);
  m_tabBar->SelectItem(newActive, FALSE);
  SetModifiedLevel(2, TRUE, FALSE);
  return TRUE;
}

void CPaneFrame::OnOrderTabs() {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || GetTabCount() <= 1 || model->System || model->Rotate || IsRotating()) return;
  std::vector<CString> names;
  for (int i = 0; i < GetTabCount(); ++i) names.push_back(GetPaneWnd(i)->GetDisplayTitle(TRUE));
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  COrderDlg dlg(names, GetActiveTabIndex(), this);
  // ReorderTabs compares the order with the tab count at this moment, so an order made for a
  // different number of tabs changes nothing.
  if (dlg.DoModal() == IDOK) ReorderTabs(dlg.GetOrder(), dlg.GetNames());
}

void CPaneFrame::OnUpdateOrderTabs(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->Enable(model && GetTabCount() > 1 && !model->System && !model->Rotate && !IsRotating());
}

void CPaneFrame::SetTabRotation(BOOL on, int seconds) {
  SetRotate(on);
  SetRotateTime(seconds);
  // The timer takes milliseconds: 5 seconds become 5000. The time is stored when rotation goes off
  // too, so the dialog can offer it again.
  SetRotateTimer(kTabRotateTimer, seconds * 1000, on);
  SetModifiedLevel(2, TRUE, FALSE);
}

void CPaneFrame::OnTabRotation() {
  CPageDocData* model = GetPageDocData();
  // Rotation of this cell's own tabs is no obstacle here, because this dialog is also the way to
  // stop it.
  if (GetPageData() == nullptr || GetActiveModeSet() == nullptr || GetTabCount() == 1 || model == nullptr || model->System ||
      model->Lock || model->Rotate)
    return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CRotateIntervalDlg dlg(this, IsRotating() ? 1 : 0, GetRotateTime());
  if (dlg.DoModal() == IDOK) SetTabRotation(dlg.m_nMode != 0, dlg.m_nSeconds);
}

void CPaneFrame::OnUpdateTabRotation(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->Enable(GetPageData() && GetActiveModeSet() && GetTabCount() != 1 && model && !model->System && !model->Lock && !model->Rotate);
}

// ---- Enabling of the commands the pane or the main frame carries out ----

void CPaneFrame::OnUpdateModeWizard(CCmdUI* cmd) { cmd->Enable(IsEditable()); }

void CPaneFrame::OnUpdateListCommand(CCmdUI* cmd) {
  CPaneModeSet* set = GetActiveModeSet();
  CModeData* data = GetPageData() && set ? set->GetActiveModeData() : nullptr;
  if (data == nullptr) {
    cmd->Enable(FALSE);
    return;
  }
  BOOL off = FALSE;
  // In the first group a symbol lock turns off all list commands alike. In the second the settings
  // decide for each command id, so a lock can stop 5003 and leave 5005 available. Other modes have
  // no lock, but still need a list.
  switch (set->GetMode()) {
    case 1:
    case 5:
    case 12:
    case 16: off = data->IsSymbolLocked(); break;
    case 4:
    case 8:
    case 10:
    case 11: off = data->IsListCommandLocked(cmd->m_nID); break;
    default: break;
  }
  cmd->Enable(!off && data->HasListID());
}

void CPaneFrame::OnUpdateSymbolCommand(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->Enable(GetPageData() && GetActiveModeSet() && model && !model->System && !model->Lock);
}

void CPaneFrame::OnUpdateModeTools(CCmdUI* cmd) {
  CPaneModeSet* set = GetActiveModeSet();
  // -1 stands for no set or no settings and matches none of the modes below. A tab in mode 4 thus
  // disables 7101 and enables the other ids.
  const int mode = set && set->GetActiveModeData() ? set->GetMode() : -1;
  if (cmd->m_nID == 7101)
    cmd->Enable(mode == 10 || mode == 7 || mode == 16);
  else
    cmd->Enable(mode == 4 || mode == 5);
}

void CPaneFrame::OnUpdateFontStep(CCmdUI* cmd) {
  CPaneModeSet* set = GetActiveModeSet();
  // Modes 13 and 15 take no font steps. For the rest the settings object sets the command's state
  // itself.
  CModeData* data = GetPageData() && set && set->GetMode() != 13 && set->GetMode() != 15 ? set->GetActiveModeData() : nullptr;
  if (data)
    data->UpdateFontSizeCmdUI(cmd);
  else
    cmd->Enable(FALSE);
}

void CPaneFrame::OnUpdateFontCommand(CCmdUI* cmd) {
  CPaneModeSet* set = GetActiveModeSet();
  // Unlike the font steps, this command stays enabled on a page without an active set.
  cmd->Enable(GetPageData() &&
              (set == nullptr || (set->GetMode() != 13 && set->GetMode() != 15 && set->GetActiveModeData() != nullptr)));
}

void CPaneFrame::OnUpdatePaneSettings(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  CPaneWnd* pane = GetActivePane();
  CPaneModeSet* set = GetActiveModeSet();
  cmd->Enable(model && !model->Lock && !model->Rotate && !IsRotating() && pane &&
              pane->CanOpenSettings(set && set->GetActiveModeData() != nullptr));
}

// TRUE means the frame answers the command itself and the pane does not get it. On a locked page
// 6115 stops here, while 6105 and 6106 still go on to the pane as long as there is a page.
BOOL CPaneFrame::StopsPaneCommand(UINT id) const {
  if (id == 6105 || id == 6106) return GetPageData() == nullptr;
  if (id != 6115) return FALSE;
  CPageDocData* model = GetPageDocData();
  CPageData* page = GetPageData();
  return model == nullptr || page == nullptr || page->IsBlank() || model->Lock;
}

// ---- The rename dialog ----

namespace {

void RegisterRenameTemplate() {
  // The template is registered once for the program's run, however many rename dialogs are made.
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 186, 52, ACP("重新命名"));
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("名稱:"), 7, 9, 30, 8)
      .EditText(kRenameEdit, 40, 7, 139, 14, ES_AUTOHSCROLL)
      .DefPushButton(IDOK, ACP("確定"), 75, 31, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 129, 31, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kRenameDialog), t);
}

}  // namespace

CRenameDlg::CRenameDlg(const CString& name, CWnd* target, CWnd* parent)
    : CDialog(kRenameDialog, parent), m_name(name), m_target(target) {
  // The template has to be known before DoModal looks up the dialog by its id, so registering it
  // in the constructor is early enough.
  RegisterRenameTemplate();
}

BOOL CRenameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kRenameEdit)) {
    edit->SetWindowText(m_name);
    // The whole old name is selected, so typing replaces it at once.
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    edit->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus itself.
    return FALSE;
  }
  return TRUE;
}

void CRenameDlg::OnOK() {
  CString text;
  if (CWnd* edit = GetDlgItem(kRenameEdit)) edit->GetWindowText(text);
  text.Trim();
  CPageViewWnd* view = nullptr;
  BOOL cellNames = FALSE;
  // The kind of target picks the names to compare with: a pane frame means the tab names of its
  // cell, a page view means the page names. Any other target ends the dialog as cancelled.
  if (auto* frame = dynamic_cast<CPaneFrame*>(m_target)) {
    view = frame->GetPageViewWnd();
    cellNames = TRUE;
  } else {
    view = dynamic_cast<CPageViewWnd*>(m_target);
  }
  if (view == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  // TRUE means refused: the name is empty or already taken. The dialog then stays open with an
  // empty field, and m_name keeps its earlier value. Trimming first makes a name of spaces count
  // as empty.
  if (view->CheckNewName(text, cellNames)) {
    if (CWnd* edit = GetDlgItem(kRenameEdit)) {
      edit->SetWindowText("");
      edit->SetFocus();
    }
    return;
  }
  m_name = text;
  EndDialog(IDOK);
}
