// Applying the page rules in a page view: the cells named by a page's rules take a symbol, its
// base symbol, a list or a sort order.
#include <algorithm>

#include "clientlibs/goxSymbol/CListID.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageListSync.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/CModeData.h"

namespace {

constexpr UINT kStrWarrantList = 35091;
constexpr UINT kStrPreferredList = 35094;
constexpr UINT kStrGroup = 62902;
constexpr UINT kStrChooseListOfGroup = 62903;
constexpr int kQuickReportMode = 15;

// The cell of the view's current page that a rule item names.
CPaneFrame* CellOf(CPageViewWnd* view, const CString& item) {
  const int dash = item.Find('-');
  if (item.IsEmpty() || dash < 0) return nullptr;
  const CString number = item.Mid(dash + 1);
  // Digits only after the first "-": "Base-2" and "0-2" both name cell 2, and a sign or a blank
  // names none.
  if (number.IsEmpty() || number.SpanIncluding("0123456789") != number) return nullptr;
  return view->GetPaneFrame(std::atoi(number));
}

void SendToItem(CPageViewWnd* view, const std::vector<CString>& items, size_t i, const CString& text) {
  // A rule may have fewer items than its key can use; the absent cells are passed over.
  if (i >= items.size()) return;
  CPaneFrame* frame = CellOf(view, items[i]);
  if (frame == nullptr) return;
  CPaneModeSet* set = frame->GetActiveModeSet();
  if (set && set->GetMode() == kQuickReportMode) {
    // SendMessage returns after the pane has handled the message, so the pointer to the text's
    // buffer holds for the whole call.
    if (CPaneWnd* pane = frame->GetActivePane()) pane->SendMessage(WM_PAGE_BROADCAST_SYMBOL, reinterpret_cast<WPARAM>(text.GetString()), 0);
    return;
  }
  frame->SendSymbolToTabs(&text, TRUE, nullptr, -1);
}

}  // namespace

BOOL CPageListSync::Offer(CListID* list, CPageViewWnd* view, const CString& text) {
  BOOL any = FALSE;
  for (const auto& rule : m_rules) {
    if (rule->Key == "Com") continue;
    // TRUE tells that a rule naming cells exists, not that a cell took the text.
    any = TRUE;
    ApplyRule(list, view, *rule, text);
  }
  return any;
}

// For the warrant and preferred keys the position of an item sets its role. With
// "Warrant:0-1,0-2,0-3" a list or a sort text goes to cell 1, a symbol to cell 2 and its base
// symbol to cell 3; "Preferred" sends the symbol itself to both.
void CPageListSync::ApplyRule(CListID* list, CPageViewWnd* view, const CPageRule& rule, const CString& text) {
  const std::vector<CString> items = SplitItems(rule.Value, ',');
  if (view == nullptr || rule.Key.IsEmpty() || items.empty()) return;
  const bool warrant = rule.Key == "Warrant" || rule.Key == "Warrant_HK";
  const bool preferred = rule.Key == "Preferred";
  if (warrant || preferred) {
    // Without a list the text is still applied; a list of another type ends the rule here.
    if (list && list->GetType() != 5) return;
    // The list change is tested before the sort, so a list whose name contains "sort" is still
    // shown as a list.
    if (text.Find("SymbolListChange") >= 0) {
      const int colon = text.Find(':');
      const int cell = rule.GetCell(0);
      // "SymbolListChange:Chips" passes on "Chips"; with nothing after the colon, or no colon, the
      // text is empty and the message comes up instead.
      ShowListInCell(colon >= 0 ? text.Mid(colon + 1) : CString(), cell, view, preferred ? kStrPreferredList : kStrWarrantList);
    } else if (text.Find("sort") >= 0) {
      ApplySort(list, text, items[0], view);
    } else {
      SendToItem(view, items, 1, text);
      SendToItem(view, items, 2, preferred ? text : view->GetHost()->GetBaseSymbol(text));
    }
    return;
  }
  if (rule.Key == "SplitPage") {
    SendToItem(view, items, 0, text);
    SendToItem(view, items, 1, text);
    return;
  }
  if (rule.Key.CompareNoCase("CB") == 0) {
    const CString base = view->GetHost()->GetBaseSymbol(text);
    // "CB:0-1,Base-2" sends the symbol to cell 1 and its base symbol to cell 2; the word "Base" in
    // the item decides, not its position.
    for (size_t i = 0; i < items.size(); ++i) SendToItem(view, items, i, items[i].Find("Base") >= 0 ? base : text);
  }
}

void CPageListSync::ShowListInCell(const CString& listText, int cell, CPageViewWnd* view, UINT messageId) {
  CPaneFrame* frame = view ? view->GetPaneFrame(cell) : nullptr;
  if (frame == nullptr) return;
  CString group;
  group.LoadString(kStrGroup);
  if (frame->GetMsgWnd() == nullptr) {
    // Without the notice window of warrant pages the cell's active pane gets an empty list.
    CListID empty;
    if (CPaneWnd* pane = frame->GetActivePane()) pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&empty), 0);
    if (listText.IsEmpty()) return;
  } else {
    // An empty list, or the group entry that is no list of its own, leaves the cell nothing to
    // show: a notice says so in place of the panes.
    CString notice;
    if (listText.IsEmpty())
      notice.LoadString(messageId);
    else if (listText == group)
      notice.LoadString(kStrChooseListOfGroup);
    // For an ordinary list the notice is empty, and ShowNotice is called with it all the same.
    frame->ShowNotice(notice);
  }
  CListID id;
  // For the group entry the ID stays as constructed, so ready panes are sent an empty list.
  if (listText != group) id.SetData(5, listText, TRUE);
  for (int t = 0; t < frame->GetTabCount(); ++t) {
    CPaneWnd* pane = frame->GetPaneWnd(t);
    if (pane == nullptr) continue;
    if (pane->IsReady()) {
      // The ID lives on this stack frame; its address is good only until the message returns.
      pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&id), 0);
    } else if (CModeData* data = frame->GetModeSet(t) ? frame->GetModeSet(t)->GetActiveModeData() : nullptr) {
      // A pane that is not ready gets no message; the list is written to the list ID in its tab's
      // active mode data instead.
      if (data->HasListID())
        if (CListID* own = data->GetListID(TRUE)) own->SetData(5, listText, FALSE);
    }
  }
}

void CPageListSync::ApplySort(CListID* list, const CString& text, const CString& item, CPageViewWnd* view) {
  // ApplyRule lets through any text with "sort" in it; without the colon there are no fields to
  // read, so it ends here.
  if (view == nullptr || text.IsEmpty() || item.IsEmpty() || text.Find("sort:") < 0) return;
  CPaneFrame* frame = CellOf(view, item);
  if (frame == nullptr) return;
  // "sort:" name "," a "," b "," c ";Idxs:" and the comma-separated row order.
  CString rest = text.Mid(text.Find("sort:") + 5);
  // Cuts the next field off the front of rest, together with its separator. If the separator is
  // absent, the field is all that remains and later calls give empty fields.
  auto take = [&rest](char end) {
    const int at = rest.Find(end);
    const CString part = at >= 0 ? rest.Left(at) : rest;
    rest = at >= 0 ? rest.Mid(at + 1) : CString();
    return part;
  };
  // An empty field becomes -1, which keeps it apart from a real 0.
  auto number = [](const CString& part) { return part.IsEmpty() ? -1 : std::atoi(part); };
  // These calls must keep the order of the fields, as each one shortens rest.
  // "sort:Price,0,3,1;Idxs:2,0,1" gives the name Price, start 0, column 3, ascending 1 and the row
  // order 2, 0, 1.
  const CString name = take(',');
  const int start = number(take(','));
  const int column = number(take(','));
  const int ascending = number(take(';'));
  // The label has to go before the split, or atoi would read the first index, "Idxs:2", as 0.
  rest.Replace("Idxs:", "");
  CUIntArray order;
  for (const CString& index : SplitItems(rest, ',')) order.Add(static_cast<UINT>(std::atoi(index)));
  CListID none;
  for (int t = 0; t < frame->GetTabCount(); ++t) {
    CPaneWnd* pane = frame->GetPaneWnd(t);
    if (pane == nullptr) continue;
    if (pane->IsReady()) {
      // A ready pane gets the whole sort text, not the parsed fields, with an empty list standing
      // in when the caller has none.
      pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list ? list : &none), reinterpret_cast<LPARAM>(text.GetString()));
    } else if (CPaneModeSet* set = frame->GetModeSet(t); set && order.GetSize() > 0) {
      // Tabs that are not ready take the parsed order, and only when it has at least one row.
      if (CModeData* quote = set->GetModeData(4)) quote->TakeSortOrder(name, order, start, column, ascending);
    }
  }
}

// Works out page, cell and tab from the pane's place in the windows, then asks GetCellGroup. The
// frame must be a direct child of a split window; otherwise, or for a key other than "Com", the
// answer is FALSE with items empty.
BOOL CPageListSync::GetPaneGroup(const char* key, int type, CPaneWnd* pane, std::vector<CString>& items) const {
  items.clear();
  CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
  CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr;
  auto* split = frame ? dynamic_cast<CPageSplitWnd*>(frame->GetParent()) : nullptr;
  if (view == nullptr || split == nullptr || key == nullptr || CString(key) != "Com") return FALSE;
  const int page = view->IndexOfSplitWnd(split);
  // The frame's own index comes first; its position in the split window counts only when that
  // index is -1.
  const int cell = frame->GetPRIndex() != -1 ? frame->GetPRIndex() : split->FindPane(frame);
  int tab = -1;
  for (int t = 0; t < frame->GetTabCount(); ++t)
    if (frame->GetPaneWnd(t) == pane) tab = t;
  // A pane that is in none of the frame's tabs leaves tab at -1.
  if (cell < 0 || tab < 0) return FALSE;
  return GetCellGroup(page, type, cell, tab, items);
}
