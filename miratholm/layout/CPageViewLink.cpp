// The page view's side of symbol linking: a symbol or list chosen in one pane reaches the panes
// of its link group on the page, the other tabs of MultiSync cells, the active cells of the other
// pages when the document synchronises symbols, and the panes named by the page URL's query.
#include <algorithm>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageListSync.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/report/CReportModeData.h"

namespace {

// Compared with a page's whole content string. On a page that matches, SyncSymbolAcrossPages and
// ApplyUrlQuery ask the host for the list that belongs to the symbol and use that list with it.
constexpr char kComponentStocks[] = "SyncType:componentstocks";
// ApplyUrlQuery skips a page with this content, so its tabs keep their stored settings.
// SyncSymbolAcrossPages makes no such exception.
constexpr char kNoInitParam[] = "SyncType:NoInitParam";

// The result points into the string's own buffer, so the string must live unchanged until the
// receiver is done. That holds with SendMessage, which returns after the handler has run; a posted
// message would outlive the text.
WPARAM Text(const CString& s) { return reinterpret_cast<WPARAM>(s.GetString()); }

CModeData* ActiveData(CPaneModeSet* set) { return set ? set->GetActiveModeData() : nullptr; }

// The settings the URL's parameter goes to. A page file may keep a tab's mode without its
// settings (the delivered chart page does); the cell is made only later and would then start from
// the mode's defaults, so the tab gets its default settings here, as a chosen mode does, and the
// parameter lands in them. Modes without a settings class in this build take no parameter.
CModeData* ActiveDataForParam(CPaneModeSet* set) {
  if (set == nullptr) return nullptr;
  if (CModeData* data = set->GetActiveModeData()) return data;
  const int mode = set->GetMode();
  // A tab without a usable mode, or whose mode has no settings class, is turned away before
  // anything is created, so the set stays as it was.
  if (mode <= 0 || !set->IsModeValid() || GetModeDataClass(mode) == nullptr) return nullptr;
  CModeData* fresh = CreateModeDataFromDefaults(mode);
  if (fresh == nullptr) return nullptr;
  // The new settings are validated and marked initialised before the set receives them, so the set
  // never holds them half prepared.
  fresh->Validate();
  fresh->SetInitialized(1);
  set->AddModeData(fresh, mode);
  return fresh;
}

// The symbol part of a link parameter (before "|").
CString SymbolPart(const CString& text) {
  // "ABC|2,X" gives "ABC"; text without a bar is returned whole.
  const int bar = text.Find('|');
  return bar < 0 ? text : text.Left(bar);
}

}  // namespace

// Walks the items between semicolons and returns what follows the key in the first item that
// contains it. With the key "PaneTab," the query "PageTab,2;PaneTab,1" gives "1". An empty key or
// no match gives an empty string, so a caller can't tell a missing item from one without a value.
CString CPageViewWnd::GetUrlParam(const CString& key, const CString& query) {
  if (key.IsEmpty()) return CString();
  int start = 0;
  while (start <= query.GetLength()) {
    int end = query.Find(';', start);
    if (end < 0) end = query.GetLength();
    const CString item = query.Mid(start, end - start);
    const int at = item.Find(key);
    if (at >= 0) return item.Mid(at + key.GetLength());
    // For the last item end equals the query's length, so start moves one past it and the loop
    // ends.
    start = end + 1;
  }
  return CString();
}

// Brings the symbol to the tabs of one split window whose sync id equals group, leaving out the
// sender, which the callers have already served. The split must be a child of this view. pageIndex
// must name the page that the split shows, because the active tab and the MultiSync flag are read
// from that page's entries.
void CPageViewWnd::LinkSymbolToGroup(CPageSplitWnd* split, int pageIndex, CPaneWnd* sender, int group, const CString& symbol) {
  CPageDocData* model = GetPageDocData();
  if (split == nullptr || split->GetParent() != this || model == nullptr) return;
  // The sync object gets the first offer, even when group is -1; if it takes the symbol, no pane
  // here is touched.
  if (m_sync && m_sync->Offer(nullptr, this, symbol)) return;
  if (group == -1) return;
  CPageData* page = model->GetPage(pageIndex);
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    auto* frame = dynamic_cast<CPaneFrame*>(split->GetPane(i));
    if (frame == nullptr) continue;
    CPaneEntry* entry = page ? page->GetPaneEntry(i) : nullptr;
    const BOOL multi = entry && entry->MultiSync;
    // Without a model entry the frame's own tab index is used, and the cell counts as not
    // MultiSync.
    const int active = entry ? entry->Active : frame->GetActiveTabIndex();
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      CPaneModeSet* set = frame->GetModeSet(t);
      if (pane == nullptr || pane == sender || set == nullptr || set->GetSyncID() != group) continue;
      // In a MultiSync cell the tabs of the group follow together: the active tab, if ready, is
      // told by message, and the others get the symbol written into their settings. In other cells
      // just the active tab follows.
      if (multi) {
        if (pane->IsReady() && t == active)
          pane->SendMessage(WM_PANE_SHOW_SYMBOL, Text(symbol), 0);
        else if (CModeData* data = ActiveData(set))
          data->SetSymbolID(symbol, TRUE, FALSE);
      } else if (t == active) {
        pane->SendMessage(WM_PANE_SHOW_SYMBOL, Text(symbol), 0);
      }
    }
    frame->RefreshTabTitles(TRUE);
  }
}

// Handles pages in two ways: where the panes exist, the active cell gets messages and passes the
// symbol on to its link group; elsewhere the symbol is written into the stored settings. Nothing
// happens while SyncSymbol is off or the symbol is empty.
void CPageViewWnd::SyncSymbolAcrossPages(BOOL withList, CListID* list, const CString& symbol) {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || !model->SyncSymbol || symbol.IsEmpty()) return;
  // Declared outside the loop because list may be pointed at it, and that pointer is used after
  // the block that fills it has ended.
  CListID component;
  for (int j = 0; j < static_cast<int>(model->pages.size()); ++j) {
    CPageData* page = model->GetPage(j);
    if (page == nullptr) continue;
    if (page->GetContent() == kComponentStocks) {
      const CString v1 = GetHost()->GetComponentList(symbol);
      if (!v1.IsEmpty()) {
        component.SetData(2, v1, FALSE);
        list = &component;
        withList = TRUE;
      }
    }
    CPageSplitWnd* split = GetSplitWnd(j);
    if (split && split->ArePanesCreated()) {
      auto* frame = dynamic_cast<CPaneFrame*>(split->GetPane(page->Active));
      // The view's active cell is skipped because OnShowSymbol and OnShowList have already served
      // it before they call here.
      if (frame == nullptr || frame == m_pActiveFrame) continue;
      CPaneWnd* pane = frame->GetActivePane();
      if (pane && pane->IsReady()) {
        // The list goes first and the symbol second, the same order as in OnShowList, so the
        // symbol is applied to a pane that already has its new list.
        if (withList && list) pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
        pane->SendMessage(WM_PANE_SHOW_SYMBOL, Text(symbol), 0);
      }
      // The pane is passed as the sender, so the group update does not send it the symbol a second
      // time.
      if (CPaneModeSet* set = frame->GetActiveModeSet()) LinkSymbolToGroup(split, j, pane, set->GetSyncID(), symbol);
      if (frame->IsMultiSync())
        frame->ApplyActiveSymbolToTabs();
      else
        frame->RefreshTabTitle(frame->GetActiveTabIndex(), TRUE);
      continue;
    }
    // The page has not been shown: its settings take the symbol, to show it when they open.
    CPaneModeSet* activeSet = page->GetActiveTabSet(page->Active);
    if (activeSet == nullptr) continue;
    const int group = activeSet->GetSyncID();
    for (int e = 0; e < page->PaneNo; ++e) {
      CPaneEntry* entry = page->GetPaneEntry(e);
      if (entry == nullptr) continue;
      for (CPaneModeSet* set : entry->tabs) {
        // The active tab's set is taken whatever its group; another set must share a group of 0 or
        // more. With group 3 the sets of group 3 follow, with group -1 the active one alone.
        if (set == nullptr || (set != activeSet && (group < 0 || set->GetSyncID() != group))) continue;
        CModeData* data = ActiveData(set);
        if (data == nullptr) continue;
        if (withList && list && data->HasListID())
          if (CListID* own = data->GetListID(TRUE)) own->SetData(list->GetType(), list->GetID(), FALSE);
        // A locked symbol stays as it is, although the list above may already have been replaced.
        if (!data->IsSymbolLocked()) data->SetSymbolID(symbol, FALSE, FALSE);
      }
    }
  }
}

// Shows a list in the active tab of the other cells in the group; hidden tabs are left out. wParam
// is the list pointer, passed on as it came, and SendMessage makes it enough for the list to live
// until this method returns.
void CPageViewWnd::NotifySyncGroup(CPaneWnd* sender, int group, WPARAM wParam) {
  if (group == -1) return;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr;
    CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
    if (pane && pane != sender && set && set->GetSyncID() == group) pane->SendMessage(WM_PANE_SHOW_LIST, wParam, 0);
  }
}

// wParam points to the symbol text. The active pane is served first, then the other pages, then
// the tabs of the active cell and finally the link group on this page. The result is 1 after that
// full run and 0 if there was nothing to serve or the host opened a page for the symbol.
LRESULT CPageViewWnd::OnShowSymbol(WPARAM wParam, LPARAM lParam) {
  CPaneWnd* pane = GetActivePaneWnd();
  CPaneModeSet* set = m_pActiveFrame ? m_pActiveFrame->GetActiveModeSet() : nullptr;
  if (pane == nullptr || set == nullptr || wParam == 0) return 0;
  const CString symbol(reinterpret_cast<const char*>(wParam));
  if (OpenSymbolPage(symbol, CString())) return 0;
  pane->SendMessage(WM_PANE_SHOW_SYMBOL, wParam, lParam);
  m_pActiveFrame->SetFocus();
  SyncSymbolAcrossPages(FALSE, nullptr, symbol);
  if (m_pActiveFrame->IsMultiSync())
    m_pActiveFrame->ApplyActiveSymbolToTabs();
  else
    m_pActiveFrame->RefreshTabTitles(TRUE);
  // SyncSymbolAcrossPages leaves out the active cell and with it that cell's group, so the group
  // on this page is served here, even while page synchronisation is off.
  if (set->GetSyncID() != -1) LinkSymbolToGroup(GetActiveSplitWnd(), GetPageDocData()->Active, pane, set->GetSyncID(), symbol);
  return 1;
}

// wParam points to a CListID, and lParam to an optional text that becomes part of the key offered
// to the sync object: "Vol" gives "SymbolListChange:Vol", null gives "SymbolListChange:". If the
// offer is taken, no pane sees the list.
LRESULT CPageViewWnd::OnShowList(WPARAM wParam, LPARAM lParam) {
  CString key;
  key.Format("SymbolListChange:%s", lParam ? reinterpret_cast<const char*>(lParam) : "");
  if (m_sync && m_sync->Offer(reinterpret_cast<CListID*>(wParam), this, key)) return 0;
  CPaneWnd* pane = GetActivePaneWnd();
  if (pane == nullptr || m_pActiveFrame == nullptr) return 0;
  const LRESULT result = pane->SendMessage(WM_PANE_SHOW_LIST, wParam, lParam);
  auto* list = reinterpret_cast<CListID*>(wParam);
  CString first;
  const BOOL hasFirst = list != nullptr && GetHost()->GetFirstSymbolOfList(list, &first) && !first.IsEmpty();
  // A list the stock manager does not know goes no further than the active pane.
  if (!hasFirst && (list == nullptr || !GetHost()->HasSymbolList(list))) return 0;
  // The list's first symbol travels with it. For the host the list is written as type and id, so
  // type 5 with id "A" becomes "5,A"; if the host opens a page for it, the rest of the spreading
  // is dropped.
  if (hasFirst) {
    CString listText;
    listText.Format("%d,%s", list->GetType(), list->GetID().GetString());
    if (OpenSymbolPage(first, listText)) return 0;
    pane->SendMessage(WM_PANE_SHOW_SYMBOL, Text(first), lParam);
    SyncSymbolAcrossPages(TRUE, list, first);
  }
  if (m_pActiveFrame->IsMultiSync())
    m_pActiveFrame->ApplyActiveListToTabs();
  else
    m_pActiveFrame->RefreshTabTitles(TRUE);
  CPaneModeSet* set = m_pActiveFrame->GetActiveModeSet();
  if (set && set->GetSyncID() != -1) {
    CModeData* data = ActiveData(set);
    // The group gets the list held in the active cell's settings, read after the pane has handled
    // the message; the incoming list stands in when the cell has no active settings.
    NotifySyncGroup(pane, set->GetSyncID(), reinterpret_cast<WPARAM>(data ? data->GetListID(TRUE) : list));
    m_pActiveFrame->UpdateListBars();
  }
  return result;
}

// lParam selects the message: non-zero sends WM_PAGE_BROADCAST_SYMBOL, zero sends
// WM_PANE_SHOW_SYMBOL. MultiSync cells pass it to each ready tab, other cells to a ready active
// tab. A MultiSync tab that is not ready takes the symbol into its settings, but just for the zero
// case.
LRESULT CPageViewWnd::OnBroadcastSymbol(WPARAM wParam, LPARAM lParam) {
  const UINT message = lParam ? WM_PAGE_BROADCAST_SYMBOL : WM_PANE_SHOW_SYMBOL;
  const CString symbol(wParam ? reinterpret_cast<const char*>(wParam) : "");
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    const BOOL multi = frame->IsMultiSync();
    const int active = frame->GetActiveTabIndex();
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      CModeData* data = ActiveData(frame->GetModeSet(t));
      if (pane == nullptr || data == nullptr) continue;
      if (multi) {
        if (pane->IsReady())
          pane->SendMessage(message, wParam, lParam);
        else if (lParam == 0)
          data->SetSymbolID(symbol, TRUE, FALSE);
      } else if (t == active && pane->IsReady()) {
        pane->SendMessage(message, wParam, lParam);
      }
    }
    frame->RefreshTabTitles(TRUE);
  }
  return 1;
}

// Takes a symbol chosen in a pane. The symbol entry gets it first; then it goes either to the main
// frame or, if link is set, to the active pane and its group. A non-empty replacement is what gets
// shown and sent, while the sync object is offered the original symbol.
void CPageViewWnd::ApplySymbolFromPane(const CString* symbol, CPaneWnd* sender, BOOL toMainFrame, BOOL link, const CString& replacement,
                                       int box) {
  if (symbol == nullptr || symbol->IsEmpty()) return;
  CPaneWnd* active = GetActivePaneWnd();
  if (sender == nullptr) sender = active;
  CPaneModeSet* activeSet = m_pActiveFrame ? m_pActiveFrame->GetActiveModeSet() : nullptr;
  if (sender == nullptr || active == nullptr || activeSet == nullptr) return;
  if (activeSet->GetMode() == 4 && m_sync && m_sync->Offer(nullptr, this, *symbol)) return;
  const CString text = replacement.IsEmpty() ? *symbol : replacement;
  ShowInSymbolEntry(text, box);
  if (toMainFrame) {
    GetHost()->ApplySymbolToMainFrame(text);
    return;
  }
  if (!link) return;
  // A symbol from another pane needs the active pane's consent; a refusal also stops the spread to
  // the group. The active pane's own symbol skips the test.
  if (active != sender && !active->AcceptsSymbol(&text)) return;
  active->SendMessage(WM_PANE_SHOW_SYMBOL, Text(text), 0);
  const int group = activeSet->GetSyncID();
  if (group < 0) return;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    const BOOL multi = frame->IsMultiSync();
    const int activeTab = frame->GetActiveTabIndex();
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      CPaneModeSet* set = frame->GetModeSet(t);
      if (pane == nullptr || pane == sender || pane == active || set == nullptr || set->GetSyncID() != group) continue;
      if (multi || t == activeTab) pane->SendMessage(WM_PANE_SHOW_SYMBOL, Text(text), 0);
    }
  }
}

// The main frame's symbol box takes the text once for each tab, up to the active one, of the
// cells up to the active cell; a tab of a "Com" group of type 34 also offers it to the trade pane.
void CPageViewWnd::ShowInSymbolEntry(const CString& text, int value) {
  // Stays -1 without an active frame, and then the loops below make no call. With one page window,
  // active cell 1 and tab 1 active in cells 0 and 1, StartSymbolEntry runs 2 x 2 = 4 times.
  int activeCell = -1;
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_pActiveFrame != nullptr && GetPaneFrame(i) == m_pActiveFrame) activeCell = i;
  for (int j = 0; j < GetPageWndCount(); ++j) {
    CPageSplitWnd* split = GetSplitWnd(j);
    if (split == nullptr) continue;
    for (int i = 0; i <= activeCell && i < split->GetPaneCount() && i < GetPaneCount(); ++i) {
      CPaneFrame* frame = GetPaneFrame(i);
      if (frame == nullptr) continue;
      for (int t = 0; t <= frame->GetActiveTabIndex() && t < frame->GetTabCount(); ++t) {
        std::vector<CString> group;
        const int inGroup = m_sync && m_sync->GetPaneGroup("Com", 34, frame->GetPaneWnd(t), group) ? 1 : 0;
        GetHost()->StartSymbolEntry(text, FALSE, 0, value, inGroup);
      }
    }
  }
}

// Works in a fixed order: PageTab picks the active page, PaneTab picks a tab, the ";PG," part is
// cut off and perhaps merged, and what remains goes to the tabs as their parameter. Later steps
// read model->Active, so the page must be chosen first. The caller's query is changed by the cut
// and the merge.
void CPageViewWnd::ApplyUrlQuery(CString& query) {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || query.IsEmpty()) return;
  const CString pageTab = GetUrlParam("PageTab,", query);
  if (!pageTab.IsEmpty()) {
    const int index = std::atoi(pageTab);
    // An index outside the page list leaves the active page alone. Text that is not a number
    // counts as 0 and selects the first page.
    if (index >= 0 && index < static_cast<int>(model->pages.size())) {
      model->Active = index;
      m_nCurrentPage = index;
      m_tabBar->SelectItem(index, FALSE);
    }
  }
  // Without a PageTab item the PaneTab value goes to page 0, not to the active page.
  CPageData* record = model->GetPage(pageTab.IsEmpty() ? 0 : model->Active);
  if (record == nullptr) record = model->GetPage(0);
  if (record && record->Active >= 0) {
    const CString paneTab = GetUrlParam("PaneTab,", query);
    if (!paneTab.IsEmpty()) {
      for (int e = 0; e < record->PaneNo; ++e) {
        CPaneEntry* entry = record->GetPaneEntry(e);
        // The first cell marked AssignTab is the one PaneTab addresses. The search ends there even
        // if the number is out of range and the tab stays.
        if (entry && entry->AssignTab) {
          const int tab = std::atoi(paneTab);
          if (tab >= 0 && tab < static_cast<int>(entry->tabs.size())) entry->Active = tab;
          break;
        }
      }
    }
  }
  CString pageGroup;
  // The ";PG," part runs to the end of the query: "ABC;PG,XYZ|1" leaves "ABC" as the query and
  // "XYZ|1" as the page group.
  const int pg = query.Find(";PG,");
  if (pg >= 0) {
    pageGroup = query.Mid(pg + 4);
    query = query.Left(pg);
  }
  CPageData* current = model->GetActivePage();
  // On a page that inherits, the group's part before the bar takes the place of the symbol. With
  // group "XYZ", the query "ABC|2,K" becomes "XYZ|2,K", plain "ABC" becomes "XYZ|ABC", and an
  // empty query becomes "XYZ". Format gets a copy of query because it writes into query itself.
  if (current && current->Inherit && !pageGroup.IsEmpty()) {
    const int cut = pageGroup.Find('|');
    if (cut >= 0) pageGroup = pageGroup.Left(cut);
    const int bar = query.Find('|');
    if (bar < 0) {
      if (query.IsEmpty())
        query = pageGroup;
      else
        query.Format("%s|%s", pageGroup.GetString(), CString(query).GetString());
    } else {
      query = pageGroup + query.Mid(bar);
    }
  }
  // The page-level items are not part of the panes' parameter.
  CString param;
  // "PageTab,1;ABC|2,K;PaneTab,0" leaves "ABC|2,K".
  for (int start = 0; start <= query.GetLength();) {
    int end = query.Find(';', start);
    if (end < 0) end = query.GetLength();
    const CString item = query.Mid(start, end - start);
    if (item.Find("PageTab,") < 0 && item.Find("PaneTab,") < 0) {
      if (!param.IsEmpty()) param += ";";
      param += item;
    }
    start = end + 1;
  }
  for (int j = 0; j < static_cast<int>(model->pages.size()); ++j) {
    if (j != model->Active && !model->SyncSymbol) continue;
    CPageData* page = model->GetPage(j);
    if (page == nullptr) continue;
    CString pageParam = param;
    // The list part is replaced by the component list, written with type 2 as in
    // SyncSymbolAcrossPages. If the host answers "K" for "ABC", both "ABC" and "ABC|5,Q" become
    // "ABC|2,K"; an empty answer leaves "ABC|".
    if (page->GetContent() == kComponentStocks && !pageParam.IsEmpty()) {
      const CString v1 = GetHost()->GetComponentList(SymbolPart(pageParam));
      CString listText;
      if (!v1.IsEmpty()) listText.Format("2,%s", v1.GetString());
      const int bar = pageParam.Find('|');
      if (bar < 0)
        pageParam.Format("%s|%s", CString(param).GetString(), listText.GetString());
      else
        pageParam = pageParam.Left(bar + 1) + listText;
    }
    if (page->GetContent() == kNoInitParam) continue;
    CPaneModeSet* activeSet = page->GetActiveTabSet(page->Active);
    const int group = activeSet ? activeSet->GetSyncID() : -1;
    // A linked page ignores an empty parameter. Without a group the loop below hands even an empty
    // one to the tabs of the page's cells.
    if (group != -1 && pageParam.IsEmpty()) continue;
    for (int e = 0; e < page->PaneNo; ++e) {
      CPaneEntry* entry = page->GetPaneEntry(e);
      if (entry == nullptr) continue;
      for (CPaneModeSet* set : entry->tabs) {
        if (set == nullptr || (group != -1 && set->GetSyncID() != group)) continue;
        // The call also creates missing settings, so it has to come before SetParamString.
        if (ActiveDataForParam(set)) set->SetParamString(pageParam, TRUE);
      }
    }
  }
}

// TRUE means that the host has taken the symbol, and OnShowSymbol and OnShowList then leave this
// page as it is. An empty symbol or a missing main frame gives FALSE.
BOOL CPageViewWnd::OpenSymbolPage(const CString& symbol, const CString& list) {
  if (symbol.IsEmpty() || GetHost()->GetMainFrame() == nullptr) return FALSE;
  return GetHost()->OpenSymbolPage(symbol, list);
}

BOOL CPageViewWnd::SwitchSymbolPage(const CString& symbol, const CString& listText) {
  return OpenSymbolPage(symbol, listText);
}

BOOL CPageViewWnd::PostLinkCommand(int linkType, const CString& linkParam) {
  return GetHost()->PostLinkCommand(linkType, linkParam);
}

// Splits a text such as "SortColumn:Vol--IDs:A,B" into the column "Vol" and a list of type 5 with
// id "A,B". Text without both markers is ignored. The list and the column are locals, so the
// message must be sent, not posted.
void CPageViewWnd::ApplySortedList(const CString& text) {
  if (text.Find("SortColumn") < 0) return;
  const int ids = text.Find("IDs:");
  if (ids < 0) return;
  CListID list;
  list.SetData(5, text.Mid(ids + 4), FALSE);
  CString column = text.Left(ids);
  column.TrimRight('-');
  column.Replace("SortColumn", "");
  column.TrimLeft(':');
  SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), reinterpret_cast<LPARAM>(column.GetString()));
}

// Searches cell by cell and tab by tab for the first quick report whose layout is 8 and whose pane
// exists, and returns null if there is none. With select set, its tab is also brought forward,
// provided that the frame has a window.
CPaneWnd* CPageViewWnd::FindQuickReportPane(BOOL select) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneModeSet* set = frame->GetModeSet(t);
      auto* report = set ? dynamic_cast<CQuickReportModeData*>(set->GetActiveModeData()) : nullptr;
      CPaneWnd* pane = frame->GetPaneWnd(t);
      if (report == nullptr || report->GetLayout() != 8 || pane == nullptr) continue;
      if (select && frame->m_hWnd) frame->SendMessage(WM_TABBAR_SELECT, static_cast<WPARAM>(t), 0);
      return pane;
    }
  }
  return nullptr;
}

// Copies the active cell's symbol and list to its tabs; a cell that is not MultiSync is left
// alone.
void CPageViewWnd::SpreadActiveCellSymbol() {
  if (m_pActiveFrame == nullptr || !m_pActiveFrame->IsMultiSync()) return;
  m_pActiveFrame->ApplyActiveSymbolToTabs();
  m_pActiveFrame->ApplyActiveListToTabs();
}
