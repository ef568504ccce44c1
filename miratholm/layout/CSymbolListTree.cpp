/*
 * Keeps per-slot caches of lists, groups, sub-groups and symbols, and ties tree items to them. A
 * top-level group's item data holds a cache index plus a slot bit; deeper items hold only a row
 * number, so resolving one starts from its top ancestor. Each slot caches the children of one
 * group at a time, and a lookup that misses reloads along the item's path. Expandable items start
 * with a blank placeholder child, which is replaced on expansion. The refresh methods reload the
 * caches, patch the tree with redraw off, and reopen the remembered path for the list sections.
 */
#include "miratholm/layout/CSymbolListTree.h"

#include <cstring>

#include "miratholm/common/global/IStockMgr.h"

namespace {

// The top bit of a group's item data tells the two slots apart, leaving 31 bits for the index.
constexpr DWORD kSlotBit = 0x80000000u;

// Redraw off for the life of the object, on again (and the tree invalidated) on every path.
class NoRedraw {
 public:
  explicit NoRedraw(CTreeCtrl* tree) : m_tree(tree) {
    if (m_tree && m_tree->m_hWnd) m_tree->SetRedraw(FALSE);
  }
  ~NoRedraw() {
    // The window is tested again because it may have gone since the constructor ran.
    if (m_tree && m_tree->m_hWnd) {
      m_tree->SetRedraw(TRUE);
      m_tree->Invalidate();
    }
  }

 private:
  CTreeCtrl* m_tree;
};

}  // namespace

CSymbolListTree::CSymbolListTree(int openImage, int closedImage, int leafImage)
    : m_openImage(openImage), m_closedImage(closedImage), m_leafImage(leafImage) {}

CSymbolListTree::~CSymbolListTree() { m_expandedPath.clear(); }

// A manager set on the object wins over the global one. The result is null when neither exists, so
// callers test it before use.
CGoxSymbolListMgr* CSymbolListTree::GetListMgr() const {
  if (m_pLists) return m_pLists;
  return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
}

CString CSymbolListTree::Title(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// ---- Caches ----

BOOL CSymbolListTree::LoadLists(int type) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  if (mgr == nullptr) return FALSE;
  std::vector<GoxSymbolListInfo>& lists = m_lists[Slot(type)];
  const int n = mgr->GetGoxSymbolListCount(type);
  // Cleared before the count is tested, so a manager without lists leaves an empty cache and not
  // the previous one.
  lists.clear();
  if (n <= 0) return FALSE;
  lists.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // A record the manager fails to fill stays zeroed, with an empty name, and the row numbers
    // still match the manager's.
    std::memset(&lists[static_cast<size_t>(i)], 0, sizeof(GoxSymbolListInfo));
    mgr->GetGoxSymbolListInfo(i, &lists[static_cast<size_t>(i)], type);
  }
  return TRUE;
}

BOOL CSymbolListTree::LoadGroups(int kind) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  if (mgr == nullptr) return FALSE;
  const int n = mgr->GetGroupCount(kind, 0);
  // With no groups reported the old cache is kept, so items already in the tree still resolve.
  if (n <= 0) return FALSE;
  std::vector<GroupInfo>& groups = m_groups[Slot(kind)];
  groups.clear();
  for (int i = 0; i < n; ++i) {
    GroupInfo rec{};
    if (!mgr->GetGroupInfo(kind, 0, i, &rec) || rec.nType != kind) continue;
    int handle = 0;
    // Top-level groups enter the cache only if the manager knows their handle and they have
    // sub-groups. Skipped ones leave no gap, so a cache index can be lower than the manager's: if
    // the manager's group 0 is dropped, its group 1 becomes index 0.
    if (mgr->GetGroupHandle(rec.nType, rec.szID, &handle, 0) && mgr->GetGroupCount(rec.nType, handle) != 0) groups.push_back(rec);
  }
  return TRUE;
}

// The groupId must not point into m_subgroups, which is overwritten below; callers pass the id of
// a copied record. Pointers into the slot's earlier sub-groups become invalid.
BOOL CSymbolListTree::LoadSubgroups(int kind, LPCSTR groupId) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  int handle = 0;
  if (mgr == nullptr || !mgr->GetGroupHandle(kind, groupId, &handle, 0)) return FALSE;
  const int n = mgr->GetGroupCount(kind, handle);
  if (n <= 0) return FALSE;
  std::vector<GroupInfo>& subs = m_subgroups[Slot(kind)];
  subs.assign(static_cast<size_t>(n), GroupInfo{});
  for (int i = 0; i < n; ++i) mgr->GetGroupInfo(kind, handle, i, &subs[static_cast<size_t>(i)]);
  // Only kinds 1 and 3 are completed with a flag, a full id and a kind.
  if (kind != 1 && kind != 3) return FALSE;
  for (GroupInfo& sub : subs) {
    sub.bHasSub = kind == 1 ? 1 : 0;
    // A sub-group is reached through its group: "group,sub-group", of the group's kind.
    const CString full = CString(groupId) + "," + sub.szID;
    // For group "G" and sub-group "S" the id becomes "G,S". An id that already has a comma gets no
    // further prefix, and one too long for the field keeps its short form. The comparison is
    // strict, to leave room for the terminating zero.
    if (std::strchr(groupId, ',') == nullptr && full.GetLength() < static_cast<int>(sizeof(sub.szID))) std::strcpy(sub.szID, full);
    sub.nType = static_cast<int16_t>(kind);
  }
  return TRUE;
}

// The slot keeps the symbols of the last group loaded, so records found earlier become invalid. On
// failure the earlier symbols stay in place.
BOOL CSymbolListTree::LoadGroupSymbols(int kind, LPCSTR groupId) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  int handle = 0;
  if (mgr == nullptr || !mgr->GetGroupHandle(kind, groupId, &handle, 0)) return FALSE;
  const int n = mgr->GetGroupSymbolCount(handle);
  if (n <= 0) return FALSE;
  std::vector<SymbolInfo>& symbols = m_groupSymbols[Slot(kind)];
  symbols.assign(static_cast<size_t>(n), SymbolInfo{});
  for (int i = 0; i < n; ++i) mgr->GetGroupSymbolInfo(handle, i, &symbols[static_cast<size_t>(i)]);
  return TRUE;
}

BOOL CSymbolListTree::UpdateGroupRecord(int kind, LPCSTR groupId) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  if (mgr == nullptr || groupId == nullptr) return FALSE;
  const int n = mgr->GetGroupCount(kind, 0);
  if (n <= 0) return FALSE;
  GroupInfo rec{};
  for (int i = 0; i < n; ++i) {
    mgr->GetGroupInfo(kind, 0, i, &rec);
    if (std::strcmp(rec.szID, groupId) == 0) break;
  }
  for (GroupInfo& cached : m_groups[Slot(kind)])
    if (std::strcmp(cached.szID, rec.szID) == 0) cached = rec;
  return TRUE;
}

BOOL CSymbolListTree::ListsChanged(int type) const {
  CGoxSymbolListMgr* mgr = GetListMgr();
  if (mgr == nullptr) return FALSE;
  // Compares counts only, so a renamed list or one swapped for another does not count as a change.
  return mgr->GetGoxSymbolListCount(type) != static_cast<int>(m_lists[Slot(type)].size());
}

// ---- Item tests ----

BOOL CSymbolListTree::IsListsRoot(CTreeCtrl* tree, HTREEITEM item) const { return item && tree->GetItemText(item) == Title(kListsTitle); }
BOOL CSymbolListTree::IsAccountListsRoot(CTreeCtrl* tree, HTREEITEM item) const {
  return item && tree->GetItemText(item) == Title(kAccountListsTitle);
}
// The walk starts at the item itself, so the section title counts as inside its own section.
BOOL CSymbolListTree::IsInListsSection(CTreeCtrl* tree, HTREEITEM item) const {
  for (; item; item = tree->GetParentItem(item))
    if (IsListsRoot(tree, item)) return TRUE;
  return FALSE;
}
BOOL CSymbolListTree::IsInAccountListsSection(CTreeCtrl* tree, HTREEITEM item) const {
  for (; item; item = tree->GetParentItem(item))
    if (IsAccountListsRoot(tree, item)) return TRUE;
  return FALSE;
}

BOOL CSymbolListTree::IsListMember(CTreeCtrl* tree, HTREEITEM item, int type) const {
  HTREEITEM parent = item ? tree->GetParentItem(item) : nullptr;
  if (parent == nullptr) return FALSE;
  const CString text = tree->GetItemText(parent);
  // Relies on the lists of this type being loaded; with an empty cache nothing counts as a member.
  for (const GoxSymbolListInfo& list : m_lists[Slot(type)])
    if (text == list.szName) return TRUE;
  return FALSE;
}

// ---- Resolution ----

HTREEITEM CSymbolListTree::GetTopAncestor(CTreeCtrl* tree, HTREEITEM item) const {
  while (item && tree->GetParentItem(item)) item = tree->GetParentItem(item);
  return item;
}

GroupInfo* CSymbolListTree::GetTopGroupRecord(CTreeCtrl* tree, HTREEITEM item) {
  HTREEITEM top = GetTopAncestor(tree, item);
  if (top == nullptr) return nullptr;
  // The slot comes from the top item because deeper items carry no slot bit. Data 0x80000002 means
  // slot 1, index 2. The bounds test gives null for an index the cache no longer has, and the
  // pointer is good until the groups are next reloaded.
  const DWORD word = static_cast<DWORD>(tree->GetItemData(top));
  std::vector<GroupInfo>& groups = m_groups[(word & kSlotBit) ? 1 : 0];
  const size_t index = word & ~kSlotBit;
  return index < groups.size() ? &groups[index] : nullptr;
}

GroupInfo* CSymbolListTree::FindGroupRecord(CTreeCtrl* tree, HTREEITEM item) {
  GroupInfo* top = GetTopGroupRecord(tree, item);
  if (top == nullptr) return nullptr;
  const int slot = Slot(top->nType);
  // By text first: the sub-groups loaded last, or the top-level groups.
  const CString text = tree->GetItemText(item);
  std::vector<GroupInfo>& candidates = tree->GetParentItem(item) ? m_subgroups[slot] : m_groups[slot];
  for (GroupInfo& g : candidates)
    if (text == g.szName) return &g;
  std::vector<size_t> path;
  // No text matched, so the stored row numbers are gathered from the item up to just below its top
  // ancestor. If the item holds 4 and its parent 1, the path is {4, 1}; read backwards, it takes
  // row 1 of the group and then row 4 of that sub-group. For a top item the path is empty and the
  // top record is returned.
  for (HTREEITEM at = item; at && tree->GetParentItem(at); at = tree->GetParentItem(at)) path.push_back(tree->GetItemData(at));
  GroupInfo current = *top;
  GroupInfo* result = top;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!LoadSubgroups(current.nType, current.szID)) return nullptr;
    if (*it >= m_subgroups[slot].size()) return nullptr;
    result = &m_subgroups[slot][*it];
    // Copied because the next LoadSubgroups refills the vector result points into, and the id
    // passed to it must survive that.
    current = *result;
  }
  return result;
}

SymbolInfo* CSymbolListTree::FindSymbolRecord(CTreeCtrl* tree, HTREEITEM item) {
  GroupInfo* top = GetTopGroupRecord(tree, item);
  if (top == nullptr) return nullptr;
  const int slot = Slot(top->nType);
  const CString text = tree->GetItemText(item);
  for (SymbolInfo& s : m_groupSymbols[slot])
    if (text == s.szName) return &s;
  // An item that is itself a group has no symbol record. This call may reload sub-groups, which
  // leaves the symbol cache alone.
  if (FindGroupRecord(tree, item)) return nullptr;
  HTREEITEM parentItem = tree->GetParentItem(item);
  GroupInfo* parent = parentItem ? FindGroupRecord(tree, parentItem) : nullptr;
  if (parent == nullptr) return nullptr;
  const GroupInfo group = *parent;
  if (!LoadGroupSymbols(group.nType, group.szID)) return nullptr;
  // With the parent's symbols freshly loaded, the row number stored when the item was inserted
  // picks the record; a row beyond the new count gives null.
  const size_t index = tree->GetItemData(item);
  return index < m_groupSymbols[slot].size() ? &m_groupSymbols[slot][index] : nullptr;
}

std::pair<std::optional<GroupInfo>, std::optional<GroupInfo>> CSymbolListTree::GetGroupContext(CTreeCtrl* tree, HTREEITEM item) {
  if (item == nullptr) return {};
  if (HTREEITEM parentItem = tree->GetParentItem(item)) {
    std::optional<GroupInfo> self, parent;
    // Each record is copied at once, since finding the parent can reload the sub-groups and
    // invalidate the first pointer.
    if (GroupInfo* g = FindGroupRecord(tree, item)) self = *g;
    if (GroupInfo* p = FindGroupRecord(tree, parentItem)) parent = *p;
    return {parent, self};
  }
  GroupInfo* g = FindGroupRecord(tree, item);
  if (g == nullptr || g->bHasSub == 0) return {};
  const GroupInfo group = *g;
  // A top-level group stands for its first sub-group. Without one both halves stay empty, and
  // MakeGroupListID then gives an empty id.
  if (!LoadSubgroups(group.nType, group.szID) || m_subgroups[Slot(group.nType)].empty()) return {};
  return {group, m_subgroups[Slot(group.nType)].front()};
}

CString CSymbolListTree::GetListMemberSymbol(CTreeCtrl* tree, HTREEITEM item, int type) {
  HTREEITEM parent = item ? tree->GetParentItem(item) : nullptr;
  CGoxSymbolListMgr* mgr = GetListMgr();
  if (parent == nullptr || mgr == nullptr) return CString();
  const CListID id = MakeListID(type, tree->GetItemText(parent));
  if (id.GetID().IsEmpty()) return CString();
  SymbolInfo info{};
  // The parent's text names the list and the item data is the member's row in it, so this needs
  // the item data InsertListSymbols stored.
  if (!mgr->GetGoxSymbolInfo(id.GetID(), static_cast<int>(tree->GetItemData(item)), &info, type)) return CString();
  return CString(info.szSymbol);
}

// Index 2 becomes 2 in slot 0 and 0x80000002 in slot 1; GetTopGroupRecord undoes this.
DWORD CSymbolListTree::EncodeGroupItemData(int index, const GroupInfo& record) {
  return (static_cast<DWORD>(index) & ~kSlotBit) | (Slot(record.nType) ? kSlotBit : 0);
}

// ---- List ids ----

CListID CSymbolListTree::MakeListID(int type, LPCSTR listName) const {
  CListID id;
  if (listName == nullptr) return id;
  // Lists are matched by name, and the first match wins. A null or unknown name gives an empty id,
  // which callers test for.
  for (const GoxSymbolListInfo& list : m_lists[Slot(type)])
    if (std::strcmp(list.szName, listName) == 0) {
      id.SetData(type, list.szID, TRUE);
      break;
    }
  return id;
}

CListID CSymbolListTree::MakeGroupListID(const std::optional<GroupInfo>& group, const std::optional<GroupInfo>& subgroup) {
  CListID id;
  if (!group || !subgroup) return id;
  // Kind 1 maps to list type 2 and kind 3 stays 3; other kinds give 0.
  const int type = group->nType == 1 ? 2 : group->nType == 3 ? 3 : 0;
  // A sub-group's id may already be "group,sub-group"; the list id names the group once.
  CString sub = subgroup->szID;
  const CString prefix = CString(group->szID) + ",";
  // With group "G", both "S" and "G,S" end as "G,S"; without the cut, the second would become
  // "G,G,S".
  if (sub.Left(prefix.GetLength()) == prefix) sub = sub.Mid(prefix.GetLength());
  id.SetData(type, prefix + sub, TRUE);
  return id;
}

// ---- Tree edits ----

void CSymbolListTree::AddPlaceholder(CTreeCtrl* tree, HTREEITEM item) {
  // A blank child gives the item its expand button before its real children are loaded. It has to
  // be removed when they are inserted.
  HTREEITEM p = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "", 0, 0, 0, 0, 0, item, TVI_LAST);
  (void)p;
}

HTREEITEM CSymbolListTree::AddItem(CTreeCtrl* tree, HTREEITEM parent, const CString& text, int image, DWORD_PTR data, BOOL expandable,
                                   HTREEITEM after) {
  HTREEITEM item = tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                                    static_cast<LPARAM>(data), parent, after);
  if (item && expandable) AddPlaceholder(tree, item);
  return item;
}

CString CSymbolListTree::SymbolName(const CString& symbol) const {
  CString name;
  CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  // The list manager's table is the fallback when the stock manager has none.
  if (table == nullptr && GetListMgr()) table = GetListMgr()->GetSymbolTableMgr();
  // An unknown symbol gives an empty name, so a symbol X is then shown as "(X)".
  if (table == nullptr || !table->LookUpSymbolGetString(2, symbol, "", name)) name.Empty();
  return name;
}

BOOL CSymbolListTree::InsertListSymbols(CTreeCtrl* tree, HTREEITEM item, int type) {
  CGoxSymbolListMgr* mgr = GetListMgr();
  const CListID id = MakeListID(type, tree->GetItemText(item));
  if (mgr == nullptr || id.GetID().IsEmpty() || !mgr->CheckSymbolListExist(id.GetID(), type)) return FALSE;
  const int rows = mgr->GetGoxSymbolCount(id.GetID(), type);
  for (int i = 0; i < rows; ++i) {
    SymbolInfo info{};
    // A row that cannot be read is skipped, but the next ones keep their manager row as item data,
    // which GetListMemberSymbol needs to find them again.
    if (!mgr->GetGoxSymbolInfo(id.GetID(), i, &info, type)) continue;
    const CString symbol = info.szSymbol;
    AddItem(tree, item, SymbolName(symbol) + "(" + symbol + ")", m_leafImage, static_cast<DWORD_PTR>(i), FALSE);
  }
  return TRUE;
}

BOOL CSymbolListTree::ListHasSymbols(int type, int listIndex) const {
  CGoxSymbolListMgr* mgr = GetListMgr();
  const std::vector<GoxSymbolListInfo>& lists = m_lists[Slot(type)];
  if (mgr == nullptr || listIndex < 0 || listIndex >= static_cast<int>(lists.size())) return FALSE;
  const CListID id = MakeListID(type, lists[static_cast<size_t>(listIndex)].szName);
  return !id.GetID().IsEmpty() && mgr->GetGoxSymbolCount(id.GetID(), type) > 0;
}

void CSymbolListTree::CollapseSiblings(CTreeCtrl* tree, HTREEITEM item) {
  auto collapse = [&](HTREEITEM at) {
    // Items without children are left alone, so a leaf never gains an expand button from this.
    if (!tree->ItemHasChildren(at) || tree->GetChildItem(at) == nullptr) return;
    tree->SetItemImage(at, m_closedImage, m_closedImage);
    // The reset deletes the children, so one new placeholder is enough to let the branch be opened
    // and loaded again.
    tree->Expand(at, TVE_COLLAPSE | TVE_COLLAPSERESET);
    AddPlaceholder(tree, at);
  };
  if (item == nullptr) return;
  // The item itself is reset too, so its children are rebuilt from current data each time it is
  // opened.
  collapse(item);
  for (HTREEITEM at = tree->GetPrevSiblingItem(item); at; at = tree->GetPrevSiblingItem(at)) collapse(at);
  for (HTREEITEM at = tree->GetNextSiblingItem(item); at; at = tree->GetNextSiblingItem(at)) collapse(at);
}

void CSymbolListTree::RememberExpandedPath(CTreeCtrl* tree, HTREEITEM item) {
  m_expandedPath.clear();
  HTREEITEM top = GetTopAncestor(tree, item);
  // Pushing to the front while climbing gives top-down order, so the path starts with the top
  // item's text, the order ReexpandPath walks it in.
  for (HTREEITEM at = item; at && at != top; at = tree->GetParentItem(at)) m_expandedPath.push_front(tree->GetItemText(at));
  if (top) m_expandedPath.push_front(tree->GetItemText(top));
}

HTREEITEM CSymbolListTree::FindItemOnPath(CTreeCtrl* tree, HTREEITEM start, LPCSTR text) const {
  if (start == nullptr) return nullptr;
  // The start item may match itself because the path begins with the top item; the later steps
  // find their text among the children.
  if (tree->GetItemText(start) == text) return start;
  for (HTREEITEM at = tree->GetChildItem(start); at; at = tree->GetNextSiblingItem(at))
    if (tree->GetItemText(at) == text) return at;
  return nullptr;
}

void CSymbolListTree::ReexpandPath(CTreeCtrl* tree, HTREEITEM root) {
  // A copy, because expanding an item can lead to OnItemExpanding, which rewrites m_expandedPath
  // during the loop.
  const std::deque<CString> path = m_expandedPath;
  for (const CString& text : path) {
    root = FindItemOnPath(tree, root, text);
    // If an item on the path is gone, for example a deleted list, the branch stays open down to
    // the last one found.
    if (root == nullptr) break;
    tree->Expand(root, TVE_EXPAND);
  }
}

void CSymbolListTree::RefreshLists(CTreeCtrl* tree, int image, int selectedImage) {
  NoRedraw quiet(tree);
  HTREEITEM root = nullptr;
  for (HTREEITEM at = tree->GetRootItem(); at && !root; at = tree->GetNextSiblingItem(at))
    if (IsListsRoot(tree, at)) root = at;
  // A changed count rebuilds the section from scratch at the top of the tree, or removes it when
  // no list is left. With the same count the section stays and is only closed and opened again
  // below.
  if (ListsChanged(1)) {
    if (root) tree->DeleteItem(root);
    root = nullptr;
    LoadLists(1);
    if (!m_lists[0].empty()) {
      root = tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, Title(kListsTitle), image, selectedImage, 0, 0, 0,
                              TVI_ROOT, TVI_FIRST);
      if (root) AddPlaceholder(tree, root);
    }
  }
  if (root == nullptr) return;
  // Runs for a new section as well: the reset drops its placeholder before the next one is added,
  // so there is never more than one.
  tree->Expand(root, TVE_COLLAPSE | TVE_COLLAPSERESET);
  AddPlaceholder(tree, root);
  ReexpandPath(tree, root);
}

void CSymbolListTree::RefreshAccountLists(CTreeCtrl* tree) {
  NoRedraw quiet(tree);
  HTREEITEM root = nullptr;
  for (HTREEITEM at = tree->GetRootItem(); at && !root; at = tree->GetNextSiblingItem(at))
    if (IsAccountListsRoot(tree, at)) root = at;
  if (root) {
    tree->Expand(root, TVE_COLLAPSE | TVE_COLLAPSERESET);
    AddPlaceholder(tree, root);
    // Children come back only where the remembered path starts with this section; otherwise it
    // stays closed with its placeholder.
    ReexpandPath(tree, root);
    return;
  }
  HTREEITEM first = tree->GetRootItem();
  // A missing section is created after the user's lists when they come first, otherwise at the
  // very top, which keeps the order Fill gives.
  InsertAccountListsRoot(tree, TVI_ROOT, first && IsListsRoot(tree, first) ? first : TVI_FIRST);
}

void CSymbolListTree::RefreshGroupRoots(CTreeCtrl* tree, int kind) {
  NoRedraw quiet(tree);
  // Nothing is deleted unless new groups were loaded, so a failed load leaves the tree as it was.
  if (!LoadGroups(kind)) return;
  const DWORD slotBit = Slot(kind) ? kSlotBit : 0;
  // The two list sections carry no group bits either: they stay, and the kind-1 groups follow
  // them, before the kind-3 groups.
  HTREEITEM lastSection = nullptr;
  for (HTREEITEM at = tree->GetRootItem(); at;) {
    // Read before the item may be deleted, since a deleted handle cannot be asked for its sibling.
    HTREEITEM next = tree->GetNextSiblingItem(at);
    if (IsListsRoot(tree, at) || IsAccountListsRoot(tree, at))
      lastSection = at;
    else if ((static_cast<DWORD>(tree->GetItemData(at)) & kSlotBit) == slotBit)
      tree->DeleteItem(at);
    at = next;
  }
  HTREEITEM after = TVI_LAST;
  // Kind-1 groups go after the last list section, or to the top when there is none; other kinds go
  // to the end.
  if (kind == 1) after = lastSection ? lastSection : TVI_FIRST;
  const std::vector<GroupInfo>& groups = m_groups[Slot(kind)];
  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    const GroupInfo& g = groups[static_cast<size_t>(i)];
    HTREEITEM made = AddItem(tree, TVI_ROOT, g.szName, m_closedImage, EncodeGroupItemData(i, g), g.bHasSub != 0, after);
    // Each new item becomes the anchor for the next. With a fixed anchor the groups would come out
    // in reverse order.
    if (made) after = made;
  }
}

void CSymbolListTree::UpdateGroupItem(CTreeCtrl* tree, int kind, LPCSTR groupId) {
  NoRedraw quiet(tree);
  if (groupId == nullptr) return;
  const DWORD slotBit = Slot(kind) ? kSlotBit : 0;
  std::vector<GroupInfo>& groups = m_groups[Slot(kind)];
  HTREEITEM shown = nullptr;
  // The item is looked up before the record is refreshed, while its index still points to the
  // cached record it was made from.
  for (HTREEITEM at = tree->GetRootItem(); at && !shown; at = tree->GetNextSiblingItem(at)) {
    const DWORD word = static_cast<DWORD>(tree->GetItemData(at));
    const size_t index = word & ~kSlotBit;
    if ((word & kSlotBit) == slotBit && index < groups.size() && std::strcmp(groups[index].szID, groupId) == 0) shown = at;
  }
  // The cache is updated even when no item shows the group; only the tree edits are left out then.
  if (!UpdateGroupRecord(kind, groupId) || shown == nullptr) return;
  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    const GroupInfo& g = groups[static_cast<size_t>(i)];
    if (std::strcmp(g.szID, groupId) != 0) continue;
    tree->SetItemText(shown, g.szName);
    // The index and slot are written again with the text, so the item keeps resolving to this
    // record.
    tree->SetItemData(shown, EncodeGroupItemData(i, g));
    if (HTREEITEM child = tree->GetChildItem(shown)) tree->DeleteItem(child);
    if (g.bHasSub) AddPlaceholder(tree, shown);
    break;
  }
}
