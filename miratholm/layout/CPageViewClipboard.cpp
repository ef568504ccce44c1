// Copying the active cell to the clipboard and pasting a copied cell into the active cell: its
// tabs appended, its active tab added, the whole cell or the active tab replaced. The pasted tabs
// take the cell's link group; a MultiSync cell's tabs take the pasted symbol.
#include <algorithm>
#include <memory>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/LayoutDialogs.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CCmdUI.h"

namespace {

// Asked when some of the copied tabs fit; the next one is shown when the cell has no free place.
constexpr UINT kStrCellTabsAsk = 35085;
constexpr UINT kStrCellTabsFull = 35086;

// An Active out of range falls back to the first tab. The result may be NULL, for an empty cell or
// an empty slot.
CPaneModeSet* ActiveSet(const CPaneEntry& entry) {
  if (entry.Active < 0 || entry.Active >= static_cast<int>(entry.tabs.size())) return entry.tabs.empty() ? nullptr : entry.tabs.front();
  return entry.tabs[static_cast<size_t>(entry.Active)];
}

CModeData* ActiveData(CPaneModeSet* set) { return set ? set->GetActiveModeData() : nullptr; }

// The clipboard's tabs take the target's link group; a MultiSync target takes the symbol.
void CopyLinkSettings(CPaneEntry& clip, CPaneEntry& target) {
  // Has to run before the target's tabs are changed, because the group is read from the target's
  // first tab. -1, no group, is used when there is none. The target tabs given the symbol here are
  // the ones it had before the paste.
  CString symbol;
  if (CModeData* data = ActiveData(ActiveSet(clip))) data->GetSymbolID(&symbol);
  const int group = target.tabs.empty() || target.tabs.front() == nullptr ? -1 : target.tabs.front()->GetSyncID();
  for (CPaneModeSet* set : clip.tabs)
    if (set) set->SetSyncID(group);
  if (target.MultiSync)
    for (CPaneModeSet* set : target.tabs)
      if (CModeData* data = ActiveData(set)) data->SetSymbolID(symbol, FALSE, TRUE);
}

}  // namespace

BOOL CPageViewWnd::CopyActiveCell() {
  CPageData* page = GetActivePage();
  if (page == nullptr) return FALSE;
  // A selection inside the pane goes first; the whole cell is copied when the pane reports that it
  // copied nothing.
  if (CPaneWnd* pane = GetActivePaneWnd())
    if (pane->CopySelection()) return TRUE;
  CPaneEntry* entry = page->GetPaneEntry(page->Active);
  return entry && GetHost()->CopyCellToClipboard(*entry);
}

// Pastes by choice: 0 appends the copied tabs, 1 adds the active one, 2 replaces the whole cell
// and 3 replaces the active tab. The page record is changed first and the frame is then told to
// follow it. FALSE means that the target cell was left as it was.
BOOL CPageViewWnd::PasteCell(int choice) {
  CPageDocData* model = GetPageDocData();
  CPageData* page = GetActivePage();
  IPageViewHost* host = GetHost();
  CPaneEntry* target = page ? page->GetPaneEntry(page->Active) : nullptr;
  if (model == nullptr || target == nullptr || model->Lock || !host->ClipboardHasCell() || m_pActiveFrame == nullptr) return FALSE;
  auto clip = std::make_unique<CPaneEntry>();
  if (!host->PasteCellFromClipboard(clip.get()) || clip->tabs.empty()) return FALSE;
  // Read before the switch, because choice 0 empties the clipboard entry; the symbol is needed
  // again at the end for a MultiSync cell.
  CString symbol;
  CListID* list = nullptr;
  if (CModeData* data = ActiveData(ActiveSet(*clip))) {
    data->GetSymbolID(&symbol);
    list = data->GetListID(TRUE);
  }
  // The limit is tested with the number of tabs in the copied cell, whichever choice was made.
  if (model->CheckTabLimit(static_cast<int>(clip->tabs.size()))) return FALSE;
  CPaneFrame* frame = m_pActiveFrame;
  // Three tabs with Active 5 give 2. The inner max keeps the upper bound from being -1 for an
  // empty cell, which std::clamp does not allow.
  const int active = std::clamp(target->Active, 0, std::max(0, static_cast<int>(target->tabs.size()) - 1));
  const int count = static_cast<int>(target->tabs.size());
  // Replaced tabs are collected here and deleted after the frame has taken the new list, since its
  // panes may use them until then.
  std::vector<CPaneModeSet*> retired;
  switch (choice) {
    case 0: {
      if (count >= kMaxCellTabs) {
        GetCommonHost()->AppMessageBoxId(this, kStrCellTabsFull, MB_OK);
        return FALSE;
      }
      // With 2 places free and 5 tabs copied the user is asked; on yes the first 2 are pasted and
      // the other 3 deleted.
      const int free = kMaxCellTabs - count;
      if (static_cast<int>(clip->tabs.size()) > free &&
          GetCommonHost()->AppMessageBoxId(this, kStrCellTabsAsk, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return FALSE;
      CopyLinkSettings(*clip, *target);
      for (size_t k = static_cast<size_t>(free); k < clip->tabs.size(); ++k) delete clip->tabs[k];
      if (static_cast<int>(clip->tabs.size()) > free) clip->tabs.resize(static_cast<size_t>(free));
      // The new tabs follow the active one in their own order: with the active tab at index 1 they
      // start at index 2.
      target->tabs.insert(target->tabs.begin() + active + 1, clip->tabs.begin(), clip->tabs.end());
      // The pointers now belong to the target, so the clipboard entry must let go of them or two
      // entries would hold the same tabs.
      clip->tabs.clear();
      GetHost()->SetModifiedLevel(2, TRUE, FALSE);
      frame->InsertTabs(active, &target->tabs);
      break;
    }
    case 1: {
      if (count >= kMaxCellTabs) {
        GetCommonHost()->AppMessageBoxId(this, kStrCellTabsFull, MB_OK);
        return FALSE;
      }
      CopyLinkSettings(*clip, *target);
      // Copied after CopyLinkSettings, so that the copy is made from a tab already in the target's
      // group. The clipboard entry keeps its own tab.
      auto* copy = new CPaneModeSet(*ActiveSet(*clip));
      target->tabs.insert(target->tabs.begin() + active + 1, copy);
      GetHost()->SetModifiedLevel(2, TRUE, FALSE);
      frame->InsertTabs(active, &target->tabs);
      break;
    }
    case 2: {
      // The display and rotation settings belong to the target cell and are put back below; the
      // tabs, the active index and AssignTab come from the copy.
      const BOOL showTab = target->ShowTab, multi = target->MultiSync, rotate = target->Rotate;
      const int rotateTime = target->RotateTime;
      // Saved now, because the list it is read from is cleared a few steps down.
      const int group = target->tabs.empty() || target->tabs.front() == nullptr ? -1 : target->tabs.front()->GetSyncID();
      CopyLinkSettings(*clip, *target);
      retired = target->tabs;
      target->tabs.clear();
      // An empty slot becomes a fresh set, so the loop that sets the group needs no null test.
      for (CPaneModeSet* set : clip->tabs) target->tabs.push_back(set ? new CPaneModeSet(*set) : new CPaneModeSet);
      target->Active = std::clamp(clip->Active, 0, static_cast<int>(target->tabs.size()) - 1);
      target->AssignTab = clip->AssignTab;
      target->ShowTab = showTab;
      target->MultiSync = multi;
      target->Rotate = rotate;
      target->RotateTime = rotateTime;
      // This also reaches the sets made for empty slots, which CopyLinkSettings passed over.
      for (CPaneModeSet* set : target->tabs) set->SetSyncID(group);
      GetHost()->SetModifiedLevel(2, TRUE, FALSE);
      frame->ReplaceAllTabs(target->Active, &target->tabs);
      break;
    }
    case 3: {
      GetHost()->SetModifiedLevel(2, TRUE, FALSE);
      CopyLinkSettings(*clip, *target);
      retired.push_back(target->tabs[static_cast<size_t>(active)]);
      // The copy takes the slot of the retired tab, so the number of tabs and the active index
      // stay the same.
      target->tabs[static_cast<size_t>(active)] = new CPaneModeSet(*ActiveSet(*clip));
      frame->ReplaceTab(active, &target->tabs);
      break;
    }
    default:
      return FALSE;
  }
  // The frame has switched to the new list by now, so the old tabs can go.
  for (CPaneModeSet* set : retired) delete set;
  frame->RedrawTabBar();
  frame->RecalcLayout();
  ActivatePaneFrameOf(frame);
  if (frame->IsMultiSync()) {
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      CModeData* data = ActiveData(frame->GetModeSet(t));
      // A pane that is ready gets the list, if there is one, and then the symbol by message.
      // Otherwise they are written into the tab's data, where the pane finds them later.
      if (pane && pane->IsReady()) {
        if (list) pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
        // SendMessage returns after the pane has handled it, so the pointer into the local string
        // is good for the whole call.
        pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
      } else if (data) {
        data->SetSymbolID(symbol, TRUE, FALSE);
        CListID* own = data->GetListID(TRUE);
        if (own == nullptr || list == nullptr) break;
        own->SetData(list->GetType(), list->GetID(), FALSE);
      } else {
        break;
      }
      frame->RefreshTabTitle(t, t == frame->GetActiveTabIndex());
    }
  }
  WriteLayoutBack();
  return TRUE;
}

void CPageViewWnd::OnCopyCell() { CopyActiveCell(); }

void CPageViewWnd::OnUpdateCopyCell(CCmdUI* cmd) {
  CPageData* page = GetActivePage();
  CPaneModeSet* set = page ? page->GetActiveTabSet(page->Active) : nullptr;
  // Mode 0 has nothing to copy; MergeActiveCell likewise gives up such a tab without asking.
  cmd->Enable(set && set->GetMode() != 0);
}

void CPageViewWnd::OnPasteAsTab() { PasteCell(1); }

void CPageViewWnd::OnPasteWithChoice() {
  // Tested before the dialog opens, so that the user is not asked for a choice PasteCell would
  // then refuse.
  if (!GetHost()->ClipboardHasCell() || IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CPasteCellDlg dlg(this);
  if (dlg.DoModal() == IDOK) PasteCell(dlg.GetChoice());
}

void CPageViewWnd::OnUpdatePaste(CCmdUI* cmd) {
  CPageData* page = GetActivePage();
  CPaneEntry* entry = page ? page->GetPaneEntry(page->Active) : nullptr;
  // PasteCell tests the lock and the clipboard itself, but not zoom or rotation; those two are
  // kept out here.
  cmd->Enable(GetPageDocData() && !IsZoomed() && entry && !entry->Rotate && !IsPageLocked() && GetHost()->ClipboardHasCell());
}
