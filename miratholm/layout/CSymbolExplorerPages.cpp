/*
 * Drives two tree pages through a shared base that inserts the top items, reacts to notices and
 * sends selections to the explorer's owner window. Fill makes only the top items; OnItemExpanding
 * later asks the page's FillChildren for the level below, so data is loaded on demand. Item data
 * holds a row number into the caches of CSymbolListTree, and that class resolves an item back to
 * its record. Those caches are reloaded often, so records are copied before a call that can refill
 * them. Selections leave through SendMessage with pointers that are valid only during the call.
 */
#include "miratholm/layout/CSymbolExplorerPages.h"

#include <cstdlib>
#include <cstring>

#include "miratholm/common/global/IStockMgr.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWnd.h"

namespace {

// Borrowed, not owned: the host must outlive its use here or be reset to null. While it is null, a
// right click opens no menu.
IExplorerSymbolMenuHost* g_menuHost = nullptr;

// Valid only for events whose header is a tree-view notification; the cast does not check that.
NMTREEVIEWA* TreeView(ExplorerEvent* event) { return event ? reinterpret_cast<NMTREEVIEWA*>(event->header) : nullptr; }

}  // namespace

void SetExplorerSymbolMenuHost(IExplorerSymbolMenuHost* host) { g_menuHost = host; }

// ---- Shared ----

CSymbolPageBase::CSymbolPageBase(UINT title, int tabImage, int open, int closed, int leaf, BOOL kind3)
    : CSymbolListTree(open, closed, leaf), m_nTitle(title), m_nTabImage(tabImage), m_bKind3(kind3) {}

// The tab's tool: the page's title, by the title's id.
BOOL CSymbolPageBase::AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) {
  auto* tabCtrl = dynamic_cast<CTabCtrl*>(tabs);
  if (tabCtrl == nullptr || tips == nullptr) return FALSE;
  CRect rc;
  // Without a tab rectangle the tool is still added, with an empty area.
  if (!tabCtrl->GetItemRect(index, &rc)) rc.SetRectEmpty();
  // Removing the tool first lets this be called again for the same tab, for example after its
  // rectangle moved, without adding the tool twice.
  tips->DelTool(tabs, m_nTitle);
  return tips->AddTool(tabs, m_nTitle, &rc, m_nTitle);
}

void CSymbolPageBase::RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) {
  if (tabs != nullptr && tips != nullptr) tips->DelTool(tabs, m_nTitle);
}

BOOL CSymbolPageBase::InsertTab(CTabCtrl* tabs, int index) {
  if (tabs == nullptr) return FALSE;
  CString text;
  text.LoadString(m_nTitle);
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;  // a picture as on the other pages' tabs
  // The structure wants a writable pointer, but inserting only reads it. The string must live
  // until InsertItem returns.
  item.pszText = const_cast<LPSTR>(text.GetString());
  item.iImage = m_nTabImage;
  return tabs->InsertItem(index, &item) >= 0;
}

// Does nothing without a live owner window. SendMessage returns only after the owner has handled
// the message, which is why callers may pass the address of a local string or list id.
void CSymbolPageBase::Announce(ExplorerEvent* event, UINT message, WPARAM wParam) {
  if (event && event->owner && event->owner->m_hWnd) event->owner->SendMessage(message, wParam, 0);
}

HTREEITEM CSymbolPageBase::SelectInLists(ExplorerEvent* event, BOOL withLists, BOOL* result) {
  NMTREEVIEWA* info = TreeView(event);
  *result = TRUE;
  if (info == nullptr || event->tree == nullptr) {
    *result = FALSE;
    return nullptr;
  }
  CTreeCtrl* tree = event->tree;
  HTREEITEM item = info->itemNew.hItem;
  // Top items are section titles or whole groups' roots; for them this returns null with *result
  // left TRUE, so the page announces nothing.
  if (item == nullptr || tree->GetParentItem(item) == nullptr) return nullptr;
  for (int type : {1, 6}) {
    if (!(type == 1 ? IsInListsSection(tree, item) : IsInAccountListsSection(tree, item))) continue;
    // A member's parent is named like a cached list, while a list's own parent is the section
    // title. That difference decides between announcing a symbol and announcing a list.
    if (IsListMember(tree, item, type)) {
      const CString symbol = GetListMemberSymbol(tree, item, type);
      Announce(event, kMsgShowSymbol, reinterpret_cast<WPARAM>(symbol.GetString()));
    } else if (withLists) {
      CListID id = MakeListID(type, tree->GetItemText(item));
      Announce(event, kMsgShowList, reinterpret_cast<WPARAM>(&id));
    }
    return nullptr;
  }
  return item;
}

BOOL CSymbolPageBase::InsertAccountListsRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM insertAfter) {
  // The type 6 lists are reloaded first, and with none of them no section appears. A FALSE
  // therefore also covers the plain case of an account without lists.
  if (!LoadLists(6) || m_lists[1].empty()) return FALSE;
  return AddItem(tree, parent, Title(kAccountListsTitle), m_closedImage, 0, TRUE, insertAfter) != nullptr;
}

void CSymbolPageBase::AddGroupRoots(CTreeCtrl* tree, int kind) {
  if (!LoadGroups(kind)) return;
  const std::vector<GroupInfo>& groups = m_groups[Slot(kind)];
  // The item data carries the position in the filtered cache, not the manager's own index, so it
  // is valid only for the cache loaded just above.
  for (int i = 0; i < static_cast<int>(groups.size()); ++i)
    AddItem(tree, TVI_ROOT, groups[static_cast<size_t>(i)].szName, m_closedImage, EncodeGroupItemData(i, groups[static_cast<size_t>(i)]),
            groups[static_cast<size_t>(i)].bHasSub != 0);
}

// Appends to whatever the tree holds, so a refill must clear it first. The order is lists, account
// lists, kind-1 groups, kind-3 groups, and RefreshGroupRoots relies on it when it puts groups
// back.
BOOL CSymbolPageBase::Fill(CTreeCtrl* tree) {
  if (tree == nullptr) return FALSE;
  if (LoadLists(1) && !m_lists[0].empty()) AddItem(tree, TVI_ROOT, Title(kListsTitle), m_closedImage, 0, TRUE);
  InsertAccountListsRoot(tree, TVI_ROOT, TVI_LAST);
  AddGroupRoots(tree, 1);
  if (m_bKind3) AddGroupRoots(tree, 3);
  return TRUE;
}

BOOL CSymbolPageBase::OnItemExpanding(ExplorerEvent* event) {
  NMTREEVIEWA* info = TreeView(event);
  if (info == nullptr || event->tree == nullptr) return FALSE;
  CTreeCtrl* tree = event->tree;
  HTREEITEM item = info->itemNew.hItem;
  tree->SetRedraw(FALSE);
  if (info->action == TVE_EXPAND) {
    CollapseSiblings(tree, item);
    // CollapseSiblings leaves a placeholder under the item. Collapsing with reset deletes it, so
    // FillChildren starts from an item without children and no blank row stays among the real
    // ones.
    tree->Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
    FillChildren(tree, item);
    // Kept so that a later list refresh can open the same branch again.
    RememberExpandedPath(tree, item);
  } else if (info->action == TVE_COLLAPSE) {
    // A plain collapse keeps the children, unlike the reset used when expanding.
    tree->Expand(item, TVE_COLLAPSE);
  }
  tree->SetRedraw(TRUE);
  return TRUE;
}

BOOL CSymbolPageBase::OnDataNotify(ExplorerEvent* event, WPARAM wParam, LPARAM lParam) {
  if (event == nullptr || event->tree == nullptr) return FALSE;
  // Other notices count as handled and change nothing. 13 rebuilds the groups of one kind; 14
  // updates a single group.
  if ((wParam != 13 && wParam != 14) || lParam == 0) return TRUE;
  int16_t kind = 0;
  // The record starts with a 16-bit kind, and for notice 14 the group id follows directly at byte
  // 2. Copying the bytes avoids relying on the record's alignment.
  std::memcpy(&kind, reinterpret_cast<const void*>(lParam), sizeof kind);
  if (kind != 1 && !(kind == 3 && m_bKind3)) return TRUE;
  if (wParam == 13) RefreshGroupRoots(event->tree, kind);
  else UpdateGroupItem(event->tree, kind, reinterpret_cast<const char*>(lParam) + sizeof kind);
  return TRUE;
}

BOOL CSymbolPageBase::OnListNotify(ExplorerEvent* event, WPARAM wParam, LPARAM lParam) {
  if (event == nullptr || event->tree == nullptr) return FALSE;
  CTreeCtrl* tree = event->tree;
  if (wParam == 3 && lParam) {
    // The record is read by its offsets (the sender's record may be shorter than the struct).
    const auto* rec = reinterpret_cast<const unsigned char*>(lParam);
    int32_t kind = 0;
    std::memcpy(&kind, rec + offsetof(SymbolListNotice, kind), sizeof kind);
    const char* text = reinterpret_cast<const char*>(rec + offsetof(SymbolListNotice, text));
    if (kind == 4) {
      RefreshLists(tree, m_closedImage, m_closedImage);
    } else if (kind == 18) {
      if (*text == '\0') return FALSE;
      char* end = nullptr;
      const long value = std::strtol(text, &end, 10);
      // No digits were read, so the text is no number; "2" passes, and so does "2 " because
      // trailing characters are not looked at.
      if (end == text) return FALSE;
      // The tree is emptied before Fill, which would otherwise add a second set of top items below
      // the first.
      if (value == 2 && tree->DeleteAllItems()) Fill(tree);
    }
  } else if (wParam == 8 || wParam == 9) {
    RefreshAccountLists(tree);
  }
  return TRUE;
}

// ---- Page 0: symbols ----

CSymbolExplorerPage::CSymbolExplorerPage() : CSymbolPageBase(62910, 0, 7, 8, 9, FALSE) {}

BOOL CSymbolExplorerPage::FillChildren(CTreeCtrl* tree, HTREEITEM item) {
  tree->SetItemImage(item, m_openImage, m_openImage);
  for (int type : {1, 6}) {
    const BOOL inSection = type == 1 ? IsInListsSection(tree, item) : IsInAccountListsSection(tree, item);
    if (!inSection) continue;
    // A section title gets its lists and a list gets its symbols. The lists are reloaded on each
    // expansion, so changes since the last one show up here.
    if (tree->GetParentItem(item) == nullptr) {
      LoadLists(type);
      const std::vector<GoxSymbolListInfo>& lists = m_lists[Slot(type)];
      for (int i = 0; i < static_cast<int>(lists.size()); ++i)
        AddItem(tree, item, lists[static_cast<size_t>(i)].szName, m_closedImage, 0, type == 1 || ListHasSymbols(type, i));
    } else {
      InsertListSymbols(tree, item, type);
    }
    return TRUE;
  }
  GroupInfo* found = FindGroupRecord(tree, item);
  if (found == nullptr) return FALSE;
  // A copy, because the loads below refill the caches that found points into.
  const GroupInfo g = *found;
  // Sub-groups take precedence; the group's symbols are tried only when no sub-groups could be
  // loaded. The children carry plain row numbers, since the slot bit is read from the top item
  // alone.
  if (LoadSubgroups(g.nType, g.szID)) {
    const std::vector<GroupInfo>& subs = m_subgroups[Slot(g.nType)];
    for (int i = 0; i < static_cast<int>(subs.size()); ++i)
      AddItem(tree, item, subs[static_cast<size_t>(i)].szName, m_closedImage, static_cast<DWORD_PTR>(i), subs[static_cast<size_t>(i)].bHasSub != 0);
  } else if (LoadGroupSymbols(g.nType, g.szID)) {
    const std::vector<SymbolInfo>& symbols = m_groupSymbols[Slot(g.nType)];
    for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
      const SymbolInfo& s = symbols[static_cast<size_t>(i)];
      AddItem(tree, item, CString(s.szName) + "(" + s.szSymbol + ")", m_leafImage, static_cast<DWORD_PTR>(i), FALSE);
    }
  }
  return TRUE;
}

BOOL CSymbolExplorerPage::OnSelChanged(ExplorerEvent* event) {
  BOOL result = TRUE;
  HTREEITEM item = SelectInLists(event, FALSE, &result);
  if (item == nullptr) return result;
  CTreeCtrl* tree = event->tree;
  if (FindGroupRecord(tree, item)) return TRUE;
  if (SymbolInfo* s = FindSymbolRecord(tree, item)) {
    // Copied out of the cache, so the text stays valid even if the owner's handler causes a
    // reload.
    const CString symbol = s->szSymbol;
    Announce(event, kMsgShowSymbol, reinterpret_cast<WPARAM>(symbol.GetString()));
  }
  return TRUE;
}

// Gives a link only for an item without children that is not a group. For symbol X under sub-group
// "G,S" of kind-1 group G, the context gives type 2 and id "G,S", so the link is "X|2,G,S".
CString CSymbolExplorerPage::LinkForItem(CTreeCtrl* tree, HTREEITEM item, CString* symbolOut) {
  if (item == nullptr || tree->ItemHasChildren(item)) return CString();
  CString symbol;
  if (IsInListsSection(tree, item)) {
    symbol = GetListMemberSymbol(tree, item, 1);
  } else if (IsInAccountListsSection(tree, item)) {
    symbol = GetListMemberSymbol(tree, item, 6);
  } else {
    if (FindGroupRecord(tree, item)) return CString();
    if (SymbolInfo* s = FindSymbolRecord(tree, item)) symbol = s->szSymbol;
  }
  const auto context = GetGroupContext(tree, tree->GetParentItem(item));
  const CListID id = MakeGroupListID(context.first, context.second);
  CString link;
  link.Format("%s|%d,%s", symbol.GetString(), id.GetType(), id.GetID().GetString());
  if (symbolOut) *symbolOut = symbol;
  return link;
}

BOOL CSymbolExplorerPage::OnRClick(ExplorerEvent* event) {
  if (event == nullptr || event->tree == nullptr || event->owner == nullptr) return FALSE;
  CTreeCtrl* tree = event->tree;
  // Works on the selected item, not on the one under the cursor, so a right click counts for
  // whatever is selected at that moment.
  HTREEITEM item = tree->GetSelectedItem();
  CString symbol;
  const CString link = LinkForItem(tree, item, &symbol);
  if (link.IsEmpty() || g_menuHost == nullptr) return FALSE;
  return g_menuHost->ShowSymbolMenu(event->owner, link, symbol);
}

// ---- Page 1: lists ----

CListExplorerPage::CListExplorerPage() : CSymbolPageBase(62911, 1, 0, 1, 2, TRUE) {}

BOOL CListExplorerPage::FillChildren(CTreeCtrl* tree, HTREEITEM item) {
  tree->SetItemImage(item, m_openImage, m_openImage);
  for (int type : {1, 6}) {
    if (!(type == 1 ? IsInListsSection(tree, item) : IsInAccountListsSection(tree, item))) continue;
    if (tree->GetParentItem(item) == nullptr) {
      LoadLists(type);
      const std::vector<GoxSymbolListInfo>& lists = m_lists[Slot(type)];
      for (int i = 0; i < static_cast<int>(lists.size()); ++i)
        AddItem(tree, item, lists[static_cast<size_t>(i)].szName, m_leafImage, 0, type == 1 || ListHasSymbols(type, i));
    } else {
      // A list opens onto its members, as on the symbol page: its expand button is never empty.
      InsertListSymbols(tree, item, type);
    }
    return TRUE;
  }
  GroupInfo* found = FindGroupRecord(tree, item);
  if (found == nullptr) return FALSE;
  // Copied for the same reason as on the symbol page: LoadSubgroups overwrites the cache that may
  // hold this record.
  const GroupInfo g = *found;
  if (LoadSubgroups(g.nType, g.szID)) {
    const std::vector<GroupInfo>& subs = m_subgroups[Slot(g.nType)];
    // LoadSubgroups clears bHasSub for kind 3, so the test on g.nType is what gives those
    // sub-groups their expand button.
    for (int i = 0; i < static_cast<int>(subs.size()); ++i)
      AddItem(tree, item, subs[static_cast<size_t>(i)].szName, m_leafImage, static_cast<DWORD_PTR>(i),
              subs[static_cast<size_t>(i)].bHasSub != 0 || g.nType == 3);
  }
  return TRUE;
}

BOOL CListExplorerPage::OnSelChanged(ExplorerEvent* event) {
  BOOL result = TRUE;
  HTREEITEM item = SelectInLists(event, TRUE, &result);
  if (item == nullptr) return result;
  CTreeCtrl* tree = event->tree;
  if (FindGroupRecord(tree, item)) {
    // A top-level group is announced through its first sub-group, because GetGroupContext pairs it
    // with that one. A sub-group is paired with its parent.
    const auto context = GetGroupContext(tree, item);
    CListID id = MakeGroupListID(context.first, context.second);
    Announce(event, kMsgShowList, reinterpret_cast<WPARAM>(&id));
  } else if (SymbolInfo* s = FindSymbolRecord(tree, item)) {
    const CString symbol = s->szSymbol;
    Announce(event, kMsgShowSymbol, reinterpret_cast<WPARAM>(symbol.GetString()));
  }
  return TRUE;
}
