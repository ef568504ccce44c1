// The page view's layout commands: split, merge, zoom, stepping back through bar drags, lock,
// link groups, and writing the edited layout back into the page record after every change of
// the split window. Also the next-page step of page rotation.
#include <algorithm>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUI/CArea.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/PageViewHost.h"
#include "platform/mfc/CCmdUI.h"

namespace {

// Asked before a merge gives up a cell that shows something.
constexpr UINT kStrMergeAsk = 47080;
constexpr UINT kStrNameEmpty = 59326;
constexpr UINT kStrNameUsed = 59325;
// Sent to the active pane when a merge has left the page with one cell.
constexpr UINT kMsgSingleCell = 0x60c;

}  // namespace

// TRUE also means that there is a document, which OnUpdateMerge and OnUpdateSplit rely on when
// they read model->System right after it.
BOOL CPageViewWnd::IsEditable() const {
  CPageDocData* model = GetPageDocData();
  return model && !model->Lock && !IsZoomed();
}

// ---- Zoom ----

BOOL CPageViewWnd::Zoom(BOOL zoom) {
  CPageData* page = GetActivePage();
  CPageSplitWnd* split = GetActiveSplitWnd();
  if (page == nullptr || split == nullptr) return FALSE;
  if (zoom) {
    if (!CanZoom() || m_pActiveFrame == nullptr) return FALSE;
    // The flag in the page record and the state of the split window change together; the frame's
    // button then follows.
    page->Zoom = 1;
    split->ZoomPane(m_pActiveFrame, TRUE);
    m_pActiveFrame->SetZoomButtonState(TRUE);
    // Zooming marks the document with level 1, while layout changes use level 2.
    GetHost()->SetModifiedLevel(1, TRUE, FALSE);
    return TRUE;
  }
  if (!IsZoomed()) return FALSE;
  page->Zoom = 0;
  // Fetched first, because ZoomPane(nullptr, FALSE) forgets the zoomed cell and its button still
  // has to be reset.
  CWnd* zoomed = split->GetZoomedPane();
  split->ZoomPane(nullptr, FALSE);
  if (auto* frame = dynamic_cast<CPaneFrame*>(zoomed)) frame->SetZoomButtonState(FALSE);
  GetHost()->SetModifiedLevel(1, TRUE, FALSE);
  CRect rc;
  split->GetClientRect(&rc);
  // The size has not changed, so no WM_SIZE would come by itself. With the zoom off this one takes
  // the ordinary path and lays out the cells for the present size.
  split->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
  return TRUE;
}

void CPageViewWnd::ToggleZoom() {
  if (GetHost()->IsInPrintPreview()) return;
  if (IsZoomed())
    Zoom(FALSE);
  else if (CanZoom())
    Zoom(TRUE);
  // Set from the real state, so the button is also right when the zoom was refused.
  if (m_pActiveFrame) m_pActiveFrame->SetZoomButtonState(IsZoomed());
  GetHost()->UpdateChildFrameTitle(IsZoomed());
}

void CPageViewWnd::ClearLayoutHistory() {
  if (CPageSplitWnd* split = GetActiveSplitWnd()) split->ClearLayoutHistory();
}

// ---- Split and merge ----

BOOL CPageViewWnd::SplitActiveCell(int kind) {
  CPageSplitWnd* split = GetActiveSplitWnd();
  CPageDocData* model = GetPageDocData();
  CPageData* page = GetActivePage();
  if (!IsEditable() || split == nullptr || m_pActiveFrame == nullptr || page == nullptr) return FALSE;
  // The range test also turns away the -1 that SplitKindOf gives for an unknown command.
  if (kind < SPLIT_VERT || kind > SPLIT_HORZ3 || !split->CheckCanSplit(m_pActiveFrame, kind)) return FALSE;
  const bool three = kind == SPLIT_VERT3 || kind == SPLIT_HORZ3;
  if (model->GetTabCount() + (three ? 3 : 2) > kMaxDocumentTabs) {
    ShowDocumentTabLimit(this, MB_OK);
    return FALSE;
  }
  // A two-way split adds one cell and a three-way split two: a page of 4 cells becomes 5 or 6.
  const int newCells = three ? 2 : 1;
  if (page->PaneNo + newCells > kMaxPageCells) return FALSE;
  CRect rc;
  m_pActiveFrame->GetWindowRect(&rc);
  // Kept in screen coordinates; OnSplitAction finds the new cells by the place of the old one.
  m_rcDestroyedFrame = rc;
  long values[2] = {};
  for (int k = 0; k < newCells; ++k) {
    // The record gets its entries before the window is split, because Split needs their tab lists.
    // Each list's address travels as a long, so a long must be wide enough for a pointer.
    page->InsertPane(-1, new CPaneModeSet);
    values[k] = static_cast<long>(reinterpret_cast<LONG_PTR>(page->GetTabList(page->PaneNo - 1)));
  }
  // The stored layouts have fewer cells than the page will have, and stepping back to one would
  // mix the two.
  split->ClearLayoutHistory();
  const BOOL ok = three ? split->Split3(m_pActiveFrame, kind, values[0], values[1]) : split->Split(m_pActiveFrame, kind, values[0]);
  // On failure the entries just added are taken off the end again, so that the record matches the
  // window.
  if (!ok)
    for (int k = 0; k < newCells; ++k) page->RemovePane(page->PaneNo - 1);
  return ok;
}

BOOL CPageViewWnd::MergeActiveCell() {
  CPageSplitWnd* split = GetActiveSplitWnd();
  CPageData* page = GetActivePage();
  if (IsZoomed() || page == nullptr || IsPageLocked() || split == nullptr || m_pActiveFrame == nullptr) return FALSE;
  CPaneModeSet* set = m_pActiveFrame->GetActiveModeSet();
  // The question is skipped for mode 0, as no content is lost then.
  if (set && set->GetMode() != 0 &&
      GetCommonHost()->AppMessageBoxId(this, kStrMergeAsk, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
    return FALSE;
  // Takes the first direction the split window accepts, trying them in order from MERGE_LEFT to
  // MERGE_BOTTOM.
  int kind = -1;
  for (int k = MERGE_LEFT; k <= MERGE_BOTTOM && kind < 0; ++k)
    if (split->CanMergedBy(m_pActiveFrame, k)) kind = k;
  if (kind < 0 || !split->MergedBy(m_pActiveFrame, kind)) return FALSE;
  // The active pane is looked up anew, since the merge took away the cell that was active before.
  if (GetPaneCount() == 1)
    if (CPaneWnd* pane = GetActivePaneWnd()) pane->SendMessage(kMsgSingleCell, 0, 0);
  return TRUE;
}

// ---- Bookkeeping after the split window changed ----

void CPageViewWnd::PruneOrphanEntries() {
  CPageData* page = GetActivePage();
  CPageSplitWnd* split = GetActiveSplitWnd();
  // Equal counts are taken to mean that each entry still has its cell.
  if (page == nullptr || split == nullptr || page->PaneNo == split->GetPaneCount()) return;
  BOOL removed = FALSE;
  // Runs from the last entry down, so that removing one does not shift those still to be visited.
  // An entry is in use when some frame shows the very same active tab set.
  for (int e = page->PaneNo - 1; e >= 0; --e) {
    CPaneModeSet* set = page->GetActiveTabSet(e);
    bool used = false;
    for (int i = 0; i < split->GetPaneCount() && !used; ++i) {
      CPaneFrame* frame = GetPaneFrame(i);
      used = frame && set && frame->GetActiveModeSet() == set;
    }
    if (!used) {
      page->RemovePane(e);
      removed = TRUE;
    }
  }
  // The snapshots may still point to the pane that went away with its entry.
  if (removed) split->ClearLayoutHistory();
}

// Picks the first cell that overlaps the place of the destroyed one, normally the neighbour that
// grew into it. With no rectangle stored, the first frame found is taken. The rectangle is then
// cleared, so that a later call does not use it again.
void CPageViewWnd::ActivateFrameUnderDestroyedRect() {
  const CRect stored(m_rcDestroyedFrame);
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    CRect rc;
    frame->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CRect common;
    if (common.IntersectRect(&rc, &stored) || stored.IsRectEmpty()) {
      ActivatePaneFrame(i, FALSE);
      m_rcDestroyedFrame = RECT{};
      frame->RecalcLayout();
      return;
    }
  }
}

// A group needs two cells. With active tabs in groups 3, 3 and 5, the cell in group 5 is set to -1
// and repainted, and the others stay. Tabs in the background are not counted.
void CPageViewWnd::ClearLoneGroups() {
  const int count = GetPaneCount();
  for (int i = 0; i < count; ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
    if (set == nullptr || set->GetSyncID() < 0) continue;
    bool shared = false;
    for (int j = 0; j < count && !shared; ++j) {
      CPaneFrame* other = j == i ? nullptr : GetPaneFrame(j);
      CPaneModeSet* otherSet = other ? other->GetActiveModeSet() : nullptr;
      shared = otherSet && otherSet->GetSyncID() == set->GetSyncID();
    }
    if (!shared) {
      set->SetSyncID(-1);
      frame->Invalidate(FALSE);
    }
  }
}

// Brings the page record in line with the window: rectangles, entry order, frames, size and active
// cell. It runs after each change and may be repeated without harm to the record.
void CPageViewWnd::WriteLayoutBack() {
  CPageData* page = GetActivePage();
  CPageSplitWnd* split = GetActiveSplitWnd();
  if (page == nullptr || split == nullptr) return;
  // Cells are stored as if there were no page tab strip. With a strip 30 wide, a cell that starts
  // at 30 + kPageTabGap is stored with left 0.
  const int shift = m_rcTabStrip.right > m_rcTabStrip.left ? (m_rcTabStrip.right - m_rcTabStrip.left) + kPageTabGap : 0;
  const BOOL zoomed = split->IsZoomed();
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    CRect rc;
    frame->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(-shift, 0);
    // While zoomed, one cell fills the window and the rest are hidden, so the stored rectangles
    // are left alone.
    if (!zoomed)
      for (int t = 0; t < frame->GetTabCount(); ++t) frame->GetModeSet(t)->SetRect(&rc);
    // The active tab set identifies the cell, so that entry i belongs to cell i; the next line and
    // page->Active both count on that order.
    page->MovePaneEntry(i, i, frame->GetActiveModeSet());
    if (CPaneEntry* entry = page->GetPaneEntry(i)) entry->Frame = frame;
  }
  CRect client;
  split->GetClientRect(&client);
  page->Size = CSize(client.Width(), client.Height());
  const int active = FindPaneFrame(m_pActiveFrame);
  // Without an active frame the former index stays.
  if (active >= 0) page->Active = active;
}

// Called by the split window after a change: 0 follows a resize, 1 a moved bar or a step back, and
// 2 is handled as new cells. While zoomed nothing is done, so the layout in the record stays that
// of the normal view.
void CPageViewWnd::OnSplitAction(int action) {
  if (IsZoomed()) return;
  if (action == 1 || action == 3) {
    // Entries without a cell go before the layout is written, because WriteLayoutBack pairs
    // entries and cells by index.
    PruneOrphanEntries();
    if (m_pActiveFrame == nullptr) ActivateFrameUnderDestroyedRect();
    ClearLoneGroups();
  }
  WriteLayoutBack();
  if (action == 2) {
    // The new cells show their tab now.
    for (int i = 0; i < GetPaneCount(); ++i) {
      CPaneFrame* frame = GetPaneFrame(i);
      CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr;
      if (pane && !pane->IsReady()) frame->ShowTab(frame->GetActiveTabIndex(), TRUE);
    }
    CPageData* page = GetActivePage();
    const CRect stored(m_rcDestroyedFrame);
    for (int i = 0; i < GetPaneCount(); ++i) {
      CPaneFrame* frame = GetPaneFrame(i);
      if (frame == nullptr) continue;
      CRect rc;
      frame->GetWindowRect(&rc);
      // Looks for a cell, other than the active one, that lies wholly inside the place of the cell
      // that was split. If a cell from 0 to 400 became 0 to 198 and 202 to 400 and the left one is
      // active, the right one is activated.
      if (page && i != page->Active && rc.left >= stored.left && rc.top >= stored.top && rc.right <= stored.right &&
          rc.bottom <= stored.bottom) {
        ActivatePaneFrame(i, FALSE);
        break;
      }
      frame->RecalcLayout();
    }
    // Written a second time, because the active cell may have changed since the first.
    WriteLayoutBack();
  }
  // A resize by itself does not mark the document as changed.
  if (action != 0) GetHost()->SetModifiedLevel(2, TRUE, FALSE);
}

// TRUE means that the name cannot be used and the user has been told why; FALSE means that it is
// free. With cellNames it is compared with the tabs of the active cell, otherwise with the pages
// of the document.
BOOL CPageViewWnd::CheckNewName(const CString& name, BOOL cellNames) {
  if (name.IsEmpty()) {
    GetCommonHost()->AppMessageBoxId(this, kStrNameEmpty, MB_OK);
    return TRUE;
  }
  if (cellNames) {
    if (m_pActiveFrame && m_pActiveFrame->IsTabNameUsed(name, FALSE)) {
      GetCommonHost()->AppMessageBoxId(this, kStrNameUsed, MB_OK);
      return TRUE;
    }
    return FALSE;
  }
  if (CPageDocData* model = GetPageDocData()) {
    if (model->HasPageName(name)) {
      GetCommonHost()->AppMessageBoxId(this, kStrNameUsed, MB_OK);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Command handlers ----

void CPageViewWnd::OnUndoLayout() {
  CPageSplitWnd* split = GetActiveSplitWnd();
  // Tested here as well as in the update handler, since a command can arrive without the menu item
  // having been updated.
  if (IsEditable() && split && split->CanUndoLayout()) split->UndoLayout();
}

void CPageViewWnd::OnUpdateUndoLayout(CCmdUI* cmd) {
  CPageSplitWnd* split = GetActiveSplitWnd();
  cmd->Enable(IsEditable() && split && split->CanUndoLayout());
}

void CPageViewWnd::OnUnlink() {
  CPageData* page = GetActivePage();
  CPaneModeSet* set = page ? page->GetActiveTabSet(page->Active) : nullptr;
  if (set == nullptr || !IsEditable()) return;
  set->SetSyncID(-1);
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  if (m_pActiveFrame) m_pActiveFrame->Invalidate(FALSE);
  // Taking one cell out of a pair leaves its partner alone in the group, so that one is released
  // too.
  ClearLoneGroups();
}

void CPageViewWnd::OnUpdateUnlink(CCmdUI* cmd) { cmd->Enable(IsEditable() && GetPaneCount() != 1 && IsActivePaneLinked()); }

void CPageViewWnd::OnMerge() { MergeActiveCell(); }

void CPageViewWnd::OnUpdateMerge(CCmdUI* cmd) {
  CPageSplitWnd* split = GetActiveSplitWnd();
  CPageDocData* model = GetPageDocData();
  BOOL can = FALSE;
  // System pages are kept out here; MergeActiveCell itself tests the lock and the zoom, not
  // System.
  if (IsEditable() && !model->System && m_pActiveFrame && split)
    for (int k = MERGE_LEFT; k <= MERGE_BOTTOM && !can; ++k) can = split->CanMergedBy(m_pActiveFrame, k);
  cmd->Enable(can);
}

namespace {

// Maps the four split commands to the splitter's kinds; -1 stands for an id that is none of them.
int SplitKindOf(UINT id) {
  switch (id) {
    case 6109: return SPLIT_VERT;
    case 6110: return SPLIT_VERT3;
    case 6111: return SPLIT_HORZ;
    case 6112: return SPLIT_HORZ3;
    default: return -1;
  }
}

}  // namespace

void CPageViewWnd::OnSplit(UINT id) {
  CPageDocData* model = GetPageDocData();
  if (model && !model->System) SplitActiveCell(SplitKindOf(id));
}

void CPageViewWnd::OnUpdateSplit(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  CPageSplitWnd* split = GetActiveSplitWnd();
  const int kind = SplitKindOf(cmd->m_nID);
  cmd->Enable(IsEditable() && !model->System && m_pActiveFrame && split && kind >= 0 && split->CheckCanSplit(m_pActiveFrame, kind));
}

void CPageViewWnd::OnLock() {
  CPageDocData* model = GetPageDocData();
  // The lock of a system page cannot be switched by the user.
  if (model == nullptr || model->System) return;
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  model->Lock = !model->Lock;
}

void CPageViewWnd::OnUpdateLock(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  cmd->SetCheck(model && model->Lock ? 1 : 0);
  cmd->Enable(model && !model->System);
}

void CPageViewWnd::OnZoomToggle() { ToggleZoom(); }

void CPageViewWnd::OnUpdateZoomToggle(CCmdUI* cmd) {
  if (IsZoomed()) {
    // Enabled without asking CanZoom, so that there is a way back from a zoomed cell in every
    // case.
    cmd->Enable(TRUE);
    cmd->SetCheck(1);
  } else {
    cmd->Enable(CanZoom());
    cmd->SetCheck(0);
  }
}

void CPageViewWnd::OnLinkColors() {
  if (IsZoomed()) return;
  IPageViewHost* host = GetHost();
  host->SetShowLinkColors(!host->GetShowLinkColors());
  // Frames and tab bars both show the link colours, so both are refreshed in each cell.
  for (int i = 0; i < GetPaneCount(); ++i) {
    if (CPaneFrame* frame = GetPaneFrame(i)) {
      frame->Invalidate(FALSE);
      frame->RefreshTabs(frame->GetActivePane());
    }
  }
}

void CPageViewWnd::OnUpdateLinkColors(CCmdUI* cmd) {
  cmd->Enable(!IsZoomed());
  cmd->SetCheck(!IsZoomed() && GetHost()->GetShowLinkColors() ? 1 : 0);
}

void CPageViewWnd::OnUpdateLinked(CCmdUI* cmd) { cmd->Enable(IsActivePaneLinked()); }

void CPageViewWnd::OnUpdateZoomed(CCmdUI* cmd) { cmd->Enable(IsZoomed()); }

void CPageViewWnd::OnUpdateLocked(CCmdUI* cmd) {
  CPageDocData* model = GetPageDocData();
  // A system page counts as locked whatever its Lock flag says.
  cmd->Enable(model && (model->Lock || model->System));
}

void CPageViewWnd::OnUpdateAlways(CCmdUI* cmd) { cmd->Enable(TRUE); }

// ---- System pages ----

BOOL CPageViewWnd::RestoreSystemPage() {
  IPageViewHost* host = GetHost();
  const CString name = host->GetSystemPageName();
  // Nothing else is touched when the page has no system name or the file cannot be reset.
  if (name.IsEmpty() || !goxRcDoResetSysFileByName(name)) return FALSE;
  // The modified level goes to 0 before the document is opened again, so that edits to the old
  // page do not count as changes to the reset one.
  host->SetModifiedLevel(0, TRUE, TRUE);
  return host->ReopenDocument();
}

void CPageViewWnd::OnRestoreSystemPage() { RestoreSystemPage(); }

// ---- Link set-up ----

BOOL CPageViewWnd::MayLink() const { return IsEditable() && GetPaneCount() != 1; }

// Gives a cursor just while the link dialog is open; on FALSE the caller keeps its usual one.
BOOL CPageViewWnd::GetSettingCursor(HCURSOR* cursor) const {
  if (!m_bLinkSetup || cursor == nullptr) return FALSE;
  *cursor = CPaneLinkPickerDlg::FrameCursor(const_cast<CPageViewWnd*>(this));
  return *cursor != nullptr;
}

void CPageViewWnd::OnLinkSetup() {
  if (!MayLink()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  IPageViewHost* host = GetHost();
  const BOOL colorsWereOff = !host->GetShowLinkColors();
  // The colours are shown while links are picked. OnLinkColors is a toggle, so the second call
  // below is made under the same condition, to return to the user's setting.
  if (colorsWereOff) OnLinkColors();
  CPaneLinkPickerDlg dlg(this, m_pActiveFrame);
  // Set for the length of DoModal, because GetSettingCursor reads it while the dialog runs.
  m_bLinkSetup = TRUE;
  dlg.DoModal();
  m_bLinkSetup = FALSE;
  // Runs however the dialog was closed; its result is not looked at.
  FinishLinkSetup();
  if (colorsWereOff) OnLinkColors();
}

void CPageViewWnd::FinishLinkSetup() {
  CPageData* page = GetActivePage();
  if (page == nullptr) return;
  GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  // Lone groups are removed from the page record first; the loop then repaints the cells that have
  // no group, among them those that just lost theirs.
  page->ClearLoneSyncIDs();
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
    if (set && set->GetSyncID() < 0) frame->Invalidate(FALSE);
  }
}

void CPageViewWnd::OnUpdateLinkSetup(CCmdUI* cmd) { cmd->Enable(MayLink()); }

// ---- Next page ----

void CPageViewWnd::ShowNextPage() {
  IPageViewHost* host = GetHost();
  CPageDocData* model = GetPageDocData();
  if (host->GetMainFrame() == nullptr || host->IsInPrintPreview() || model == nullptr || GetPageWndCount() <= 1 ||
      GetActivePage() == nullptr)
    return;
  // The timers stop before the page changes, so that no tick of the old page comes in during the
  // switch.
  SetRotationTimers(FALSE);
  if (CPageSplitWnd* split = GetActiveSplitWnd()) {
    // The old page is shrunk to nothing as well as hidden before the next one takes its place.
    split->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    split->ShowWindow(SW_HIDE);
  }
  const int from = m_nCurrentPage;
  // Wraps round: with 3 pages, page 2 is followed by page 0.
  const int next = (from + 1) % GetPageWndCount();
  if (GetSplitWnd(next) == nullptr) return;
  SwitchPage(from, next);
  // The page has already been switched, so the tab bar just follows it.
  m_tabBar->SelectItem(next, FALSE);
  host->SetModifiedLevel(2, TRUE, FALSE);
}
