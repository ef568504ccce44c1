// CListComboPair: the data behind a toolbar's pair of list combos. The group combo chooses a
// source (all the user's lists, the account lists, or one symbol group); the list combo one
// list or one group member. The pair fills both from the stock manager's symbol-list manager,
// turns the selection into a CListID and shows a CListID as a selection. UI thread only.
#pragma once

#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"

class CXTPControlComboBox;

class CListComboPair {
 public:
  CListComboPair() = default;
  CListComboPair(const CListComboPair&) = delete;
  CListComboPair& operator=(const CListComboPair&) = delete;

  // Loads the groups of types 1 and 3 and the lists of types 1 and 6 and fills the group combo
  // for mode 0.
  BOOL Attach(CXTPControlComboBox* groupCombo, CXTPControlComboBox* listCombo);
  BOOL LoadGroups(int groupType, BOOL keepSelection);
  BOOL LoadMembers(int groupType, const CString& groupId);
  BOOL ReloadLists1(BOOL keepSelection);
  BOOL ReloadLists6(BOOL keepSelection);
  // The sources a pane of the mode can show: the lists, the account lists when there are some,
  // then the groups that have members (mode 4 adds the special groups).
  void FillGroupCombo(int mode);
  // The list combo shows what the group combo's choice holds (rebuilt only when the choice
  // changed, the list combo is empty, or force).
  void OnGroupComboChanged(CXTPControlComboBox* combo, BOOL force);
  BOOL SyncGroupSelection(int position);
  BOOL SyncListSelection(int position);
  void GetSelectedListID(CListID* out) const;
  void SelectListID(int mode, const CListID* id);
  int FindMember(int index, const CString& text) const;
  int FindList(const CString& text, int listType) const;

  int GetShownGroupSel() const { return m_nShownGroupSel; }
  int GetMode() const { return m_nMode; }
  CXTPControlComboBox* GetGroupCombo() const { return m_pGroupCombo; }
  CXTPControlComboBox* GetListCombo() const { return m_pListCombo; }

 private:
  static CGoxSymbolListMgr* ListMgr();
  void SelectGroupMember(const CString& text, int k, int groupType);
  // The first group item's position: after 46001, and 46004 when there are account lists.
  int FirstGroupItem() const;

  CXTPControlComboBox* m_pGroupCombo = nullptr;
  CXTPControlComboBox* m_pListCombo = nullptr;
  std::vector<HalpGroupInfo> m_groups[2];
  std::vector<HalpGroupInfo> m_members[2];
  std::vector<GoxSymbolListInfo> m_lists1;
  std::vector<GoxSymbolListInfo> m_lists6;
  int m_nShownGroupSel = -1;
  int m_nMode = 0;
};
