/*
 * Loads groups and lists from the symbol-list manager into vectors and shows them in two linked
 * combos. FillGroupCombo offers the sources, OnGroupComboChanged fills the list combo from the
 * chosen one, and GetSelectedListID and SelectListID translate between the selection and a
 * CListID. Combo items carry pointers into the vectors as item data, and list positions double as
 * vector indexes, so refilling a vector that is on show calls for rebuilding the combo over it.
 * m_nShownGroupSel remembers which group position the list combo was last built for.
 */
#include "miratholm/common/controls/CListComboPair.h"

#include <new>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr UINT kStrMyLists = 46001;
constexpr UINT kStrAccountLists = 46004;
// These markers share the group combo's item data with HalpGroupInfo pointers, so a value has to
// be compared with them before it is used as a pointer.
constexpr DWORD_PTR kValueLists1 = 1, kValueLists6 = 6;

// Picks the slot in m_groups and m_members: type 1 uses 0, type 3 uses 1.
int GroupIndex(int groupType) { return groupType == 1 ? 0 : 1; }

// The modes whose panes show lists and groups.
bool ShowsLists(int mode) {
  switch (mode) {
    case 1:
    case 5:
    case 8:
    case 10:
    case 11:
    case 12:
    case 16:
    case 4:
      return true;
    default:
      return false;
  }
}

}  // namespace

CGoxSymbolListMgr* CListComboPair::ListMgr() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

BOOL CListComboPair::Attach(CXTPControlComboBox* groupCombo, CXTPControlComboBox* listCombo) {
  m_pGroupCombo = groupCombo;
  m_pListCombo = listCombo;
  LoadGroups(1, FALSE);
  LoadGroups(3, FALSE);
  ReloadLists1(FALSE);
  ReloadLists6(FALSE);
  FillGroupCombo(0);
  return TRUE;
}

// Handle 0 asks the manager for the groups themselves. With no manager the result is an empty
// vector and TRUE. Without keepSelection the combos are not touched, and the caller has to refill
// them, as Attach does.
BOOL CListComboPair::LoadGroups(int groupType, BOOL keepSelection) {
  const int k = GroupIndex(groupType);
  CListID saved;
  // The selection must be read before the vector is cleared, because GetSelectedListID follows
  // item data that points into it.
  if (keepSelection) GetSelectedListID(&saved);
  m_groups[k].clear();
  CGoxSymbolListMgr* mgr = ListMgr();
  try {
    const int n = mgr ? mgr->GetGroupCount(groupType, 0) : 0;
    m_groups[k].resize(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i)
      if (!mgr->GetGroupInfo(groupType, 0, i, &m_groups[k][static_cast<size_t>(i)])) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    // A failed GetGroupInfo is thrown as bad_alloc to share this path, so a partly filled vector
    // is not kept.
    m_groups[k].clear();
    return FALSE;
  }
  if (keepSelection) {
    const int mode = m_nMode;
    m_nMode = 0;
    for (CXTPControlComboBox* combo : {m_pGroupCombo, m_pListCombo})
      if (combo) {
        if (combo->GetDroppedState()) combo->ShowDropDown(FALSE);
        combo->ResetContent();
      }
    m_nShownGroupSel = -1;
    // Refills the group combo for the old mode with pointers into the new vector, then looks the
    // saved selection up again by id.
    SelectListID(mode, &saved);
  }
  return TRUE;
}

// Holds the members of one group per type at a time, replacing those loaded before. The group's
// handle makes the same manager calls count and return members instead of groups.
BOOL CListComboPair::LoadMembers(int groupType, const CString& groupId) {
  const int k = GroupIndex(groupType);
  m_members[k].clear();
  CGoxSymbolListMgr* mgr = ListMgr();
  int handle = 0;
  if (!mgr || !mgr->GetGroupHandle(groupType, groupId, &handle, 0)) return FALSE;
  try {
    const int n = mgr->GetGroupCount(groupType, handle);
    m_members[k].resize(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i)
      if (!mgr->GetGroupInfo(groupType, handle, i, &m_members[k][static_cast<size_t>(i)])) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    m_members[k].clear();
    return FALSE;
  }
  return TRUE;
}

namespace {

BOOL ReloadLists(std::vector<GoxSymbolListInfo>& lists, int type) {
  lists.clear();
  CGoxSymbolListMgr* mgr = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  // Having no manager counts as having no lists, not as a failure.
  if (!mgr) return TRUE;
  try {
    const int n = mgr->GetGoxSymbolListCount(type);
    lists.resize(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i)
      if (!mgr->GetGoxSymbolListInfo(i, &lists[static_cast<size_t>(i)], type)) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    lists.clear();
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CListComboPair::ReloadLists1(BOOL keepSelection) {
  // FillGroupCombo puts this source first, so position 0 means the list combo is showing m_lists1.
  const bool shown = keepSelection && m_pGroupCombo && m_pGroupCombo->GetCurSel() == 0;
  CString saved;
  if (shown && m_pListCombo) {
    const int sel = m_pListCombo->GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(m_lists1.size())) saved = m_lists1[static_cast<size_t>(sel)].szID;
  }
  const BOOL ok = ReloadLists(m_lists1, 1);
  if (ok && shown) {
    // Force is needed because the group position has not changed, while the list items still point
    // into the old contents of the vector.
    OnGroupComboChanged(m_pGroupCombo, TRUE);
    // If the saved list is gone, FindList gives -1 and the list combo ends up without a selection.
    if (m_pListCombo) m_pListCombo->SetCurSel(FindList(saved, 1));
  }
  return ok;
}

BOOL CListComboPair::ReloadLists6(BOOL keepSelection) {
  // Position 1 holds an ordinary group when there are no account lists, so the item data is
  // checked as well.
  const bool shown = keepSelection && m_pGroupCombo && m_pGroupCombo->GetCurSel() == 1 &&
                     m_pGroupCombo->GetItemData(1) == kValueLists6;
  CString saved;
  if (shown && m_pListCombo) {
    const int sel = m_pListCombo->GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(m_lists6.size())) saved = m_lists6[static_cast<size_t>(sel)].szID;
  }
  const BOOL ok = ReloadLists(m_lists6, 6);
  if (ok && shown) {
    OnGroupComboChanged(m_pGroupCombo, TRUE);
    if (m_pListCombo) m_pListCombo->SetCurSel(FindList(saved, 6));
  }
  return ok;
}

// A mode outside ShowsLists leaves the combo empty. In mode 4 with account lists, position 0 is
// 46001, position 1 is 46004, and the groups follow from 2, type 1 before type 3. The group items
// point into m_groups, which must not be resized while they are in use.
void CListComboPair::FillGroupCombo(int mode) {
  if (!m_pGroupCombo) return;
  m_pGroupCombo->ResetContent();
  CGoxSymbolListMgr* mgr = ListMgr();
  if (mgr && ShowsLists(mode)) {
    m_pGroupCombo->SetItemData(m_pGroupCombo->AddString(LoadResString(kStrMyLists)), kValueLists1);
    if (mgr->GetGoxSymbolListCount(6) != 0)
      m_pGroupCombo->SetItemData(m_pGroupCombo->AddString(LoadResString(kStrAccountLists)), kValueLists6);
    const int types[2] = {1, 3};
    for (int t = 0; t < (mode == 4 ? 2 : 1); ++t) {
      for (HalpGroupInfo& g : m_groups[t]) {
        int handle = 0;
        // A group that has no handle or no members is left out, since choosing it would show an
        // empty list.
        if (!mgr->GetGroupHandle(types[t], g.szID, &handle, 0) || mgr->GetGroupCount(types[t], handle) == 0) continue;
        m_pGroupCombo->SetItemData(m_pGroupCombo->AddString(g.szName), reinterpret_cast<DWORD_PTR>(&g));
      }
    }
  }
  m_nMode = mode;
}

void CListComboPair::OnGroupComboChanged(CXTPControlComboBox* combo, BOOL force) {
  if (!combo || combo != m_pGroupCombo || !m_pListCombo) return;
  const int sel = combo->GetCurSel();
  const DWORD_PTR value = sel >= 0 ? combo->GetItemData(sel) : static_cast<DWORD_PTR>(-1);
  // Choosing the same source again keeps the user's place in the list combo.
  if (sel == m_nShownGroupSel && m_pListCombo->GetCount() > 0 && !force) return;
  if (m_pListCombo->GetDroppedState()) m_pListCombo->ShowDropDown(FALSE);
  m_pListCombo->ResetContent();
  if (sel == 0 && value == kValueLists1) {
    for (GoxSymbolListInfo& l : m_lists1) m_pListCombo->SetItemData(m_pListCombo->AddString(l.szName), reinterpret_cast<DWORD_PTR>(&l));
  } else if (sel == 1 && value == kValueLists6) {
    for (GoxSymbolListInfo& l : m_lists6) m_pListCombo->SetItemData(m_pListCombo->AddString(l.szName), reinterpret_cast<DWORD_PTR>(&l));
  } else if (sel >= 0) {
    const auto* group = reinterpret_cast<const HalpGroupInfo*>(value);
    if (group) {
      const int type = group->nType == 1 ? 1 : 3;
      const int k = GroupIndex(type);
      // The old items were removed above, so nothing in the combo points into m_members while it
      // is reloaded.
      if (LoadMembers(type, group->szID))
        for (HalpGroupInfo& m : m_members[k])
          m_pListCombo->SetItemData(m_pListCombo->AddString(m.szName), reinterpret_cast<DWORD_PTR>(&m));
    }
  }
  // A rebuild selects the first entry; callers that want another one set it afterwards.
  m_pListCombo->SetCurSel(m_pListCombo->GetCount() > 0 ? 0 : -1);
  m_nShownGroupSel = sel;
}

BOOL CListComboPair::SyncGroupSelection(int position) {
  if (!m_pGroupCombo || position < 0 || position >= m_pGroupCombo->GetCount()) return FALSE;
  m_pGroupCombo->SetCurSel(position);
  OnGroupComboChanged(m_pGroupCombo, FALSE);
  return TRUE;
}

BOOL CListComboPair::SyncListSelection(int position) {
  if (!m_pListCombo || position < 0 || position >= m_pListCombo->GetCount()) return FALSE;
  m_pListCombo->SetCurSel(position);
  return TRUE;
}

// Reads the source from m_nShownGroupSel and not from the group combo's current choice, because
// the list position refers to what was last built.
void CListComboPair::GetSelectedListID(CListID* out) const {
  if (!out) return;
  const int listSel = m_pListCombo ? m_pListCombo->GetCurSel() : -1;
  const DWORD_PTR value = m_nShownGroupSel >= 0 && m_pGroupCombo ? m_pGroupCombo->GetItemData(m_nShownGroupSel)
                                                                 : static_cast<DWORD_PTR>(-1);
  auto listId = [listSel](const std::vector<GoxSymbolListInfo>& lists) {
    return listSel >= 0 && listSel < static_cast<int>(lists.size()) ? CString(lists[static_cast<size_t>(listSel)].szID)
                                                                    : CString();
  };
  // No list chosen reads as the first kind of lists without an id, whatever the group combo shows.
  if (listSel == -1 || (m_nShownGroupSel == 0 && value == kValueLists1)) {
    out->SetData(1, listId(m_lists1), 1);
  } else if (m_nShownGroupSel == -1) {
    out->SetData(0, "", 1);
  } else if (m_nShownGroupSel == 1 && value == kValueLists6) {
    out->SetData(6, listId(m_lists6), 1);
  } else if (const auto* group = reinterpret_cast<const HalpGroupInfo*>(value)) {
    // A group of type 1 gives a CListID of type 2, and type 3 stays 3. Other types, and a position
    // beyond the members, leave out unchanged.
    const int type = group->nType == 1 ? 2 : group->nType == 3 ? 3 : -1;
    if (type < 0) return;
    const std::vector<HalpGroupInfo>& members = m_members[GroupIndex(group->nType == 1 ? 1 : 3)];
    if (listSel >= static_cast<int>(members.size())) return;
    CString text;
    // Group G1 with member M2 becomes "G1,M2", which SelectGroupMember splits again at the first
    // comma.
    text.Format("%s,%s", group->szID, members[static_cast<size_t>(listSel)].szID);
    out->SetData(type, text, 1);
  }
}

int CListComboPair::FirstGroupItem() const {
  return m_pGroupCombo && m_pGroupCombo->GetCount() > 1 && m_pGroupCombo->GetItemData(1) == kValueLists6 ? 2 : 1;
}

// The index k and groupType must belong together: 0 with 1, or 1 with 3. Text without a comma is
// taken as a member id with an empty group id.
void CListComboPair::SelectGroupMember(const CString& text, int k, int groupType) {
  const int comma = text.Find(',');
  const CString groupId = comma >= 0 ? text.Left(comma) : CString();
  const CString memberId = comma >= 0 ? text.Mid(comma + 1) : text;
  if (!ListMgr() || !m_pGroupCombo) return;
  bool found = false;
  for (int pos = FirstGroupItem(); pos < m_pGroupCombo->GetCount(); ++pos) {
    const auto* group = reinterpret_cast<const HalpGroupInfo*>(m_pGroupCombo->GetItemData(pos));
    if (!group || (group->nType == 1 ? 1 : 3) != groupType || groupId.CompareNoCase(group->szID) != 0) continue;
    m_pGroupCombo->SetCurSel(pos);
    // Loads the group's members into m_members[k] when the choice is new, so the search below has
    // to come after it.
    OnGroupComboChanged(m_pGroupCombo, FALSE);
    for (size_t m = 0; m < m_members[k].size(); ++m)
      if (memberId.CompareNoCase(m_members[k][m].szID) == 0) {
        if (m_pListCombo) m_pListCombo->SetCurSel(static_cast<int>(m));
        found = true;
      }
  }
  // A group that is found without the wanted member also counts as not found, and the group choice
  // is dropped too.
  if (!found) {
    m_pGroupCombo->SetCurSel(-1);
    OnGroupComboChanged(m_pGroupCombo, FALSE);
  }
}

void CListComboPair::SelectListID(int mode, const CListID* id) {
  // Refilling comes first because the positions used below depend on the mode and on which groups
  // have members.
  FillGroupCombo(mode);
  if (!m_pGroupCombo || !m_pListCombo) return;
  if (!id) {
    m_pGroupCombo->SetCurSel(-1);
    OnGroupComboChanged(m_pGroupCombo, FALSE);
    m_pListCombo->SetCurSel(-1);
    return;
  }
  const CString text = id->GetID();
  switch (id->GetType()) {
    case 0: {
      m_pGroupCombo->SetCurSel(0);
      OnGroupComboChanged(m_pGroupCombo, FALSE);
      CGoxSymbolListMgr* mgr = ListMgr();
      m_pListCombo->SetCurSel(mgr ? mgr->GetDefaultListIdx() : -1);
      break;
    }
    case 1:
    // Type 4 is looked up among the same lists as type 1, so GetSelectedListID later reports it as
    // type 1.
    case 4:
      m_pGroupCombo->SetCurSel(0);
      OnGroupComboChanged(m_pGroupCombo, FALSE);
      m_pListCombo->SetCurSel(FindList(text, 1));
      break;
    case 6:
      m_pGroupCombo->SetCurSel(1);
      OnGroupComboChanged(m_pGroupCombo, FALSE);
      m_pListCombo->SetCurSel(FindList(text, 6));
      break;
    // Types 2 and 3 undo the mapping in GetSelectedListID: 2 is a member of a type 1 group, 3 of a
    // type 3 group.
    case 2:
      SelectGroupMember(text, 0, 1);
      break;
    case 3:
      SelectGroupMember(text, 1, 3);
      break;
    default:
      break;
  }
}

// Searches the last loaded group of that slot, ignoring case; index is 0 or 1 as GroupIndex gives
// it.
int CListComboPair::FindMember(int index, const CString& text) const {
  if (index < 0 || index > 1) return -1;
  for (size_t i = 0; i < m_members[index].size(); ++i)
    if (text.CompareNoCase(m_members[index][i].szID) == 0) return static_cast<int>(i);
  return -1;
}

// The result also serves as a list combo position, since the combo is filled in vector order. An
// unknown type or id gives -1, which clears a combo's selection.
int CListComboPair::FindList(const CString& text, int listType) const {
  const std::vector<GoxSymbolListInfo>* lists = listType == 1 ? &m_lists1 : listType == 6 ? &m_lists6 : nullptr;
  if (!lists) return -1;
  for (size_t i = 0; i < lists->size(); ++i)
    if (text.CompareNoCase((*lists)[i].szID) == 0) return static_cast<int>(i);
  return -1;
}
