// The data of the tick pane's symbol-group band: the groups the quote service reports for the
// pane's symbol (industry, concept, index membership and the like), each with its items, put in
// the exchange's order of group codes, each group's items sorted by code, and every item numbered
// over all groups so that item n is command n + 1 of the band's menu. No windows here.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/windows.h"

struct HalpGroupInfo;

struct TickGroupEntry {
  int nLastItemIndex = -1;  // global index of the entry's last item
  BYTE bReserved = 0;
  BYTE bHover = 0;
  RECT rcItem = {};  // where the entry is drawn; empty when not shown
  CString strCode;
  CString strName;
  std::vector<std::pair<CString, CString>> items;  // (code, name)
};

// The fixed order of group codes of an exchange ("" when the look-up's order stays).
const char* TickGroupOrderList(int exchId);

class CTickGroupList {
 public:
  void Clear();
  // Walks records of the quote library's group look-up: a group record (bHasSub non-zero) adds
  // its group once; an item record (never the first record) joins the group named by the record
  // just before it, and is dropped when that names no group added.
  void AddRecords(const HalpGroupInfo* records, int count);
  void AddGroupHeader(const CString& code, const CString& name);
  void AddGroupMember(const CString& groupCode, const CString& code, const CString& name);
  // Puts the entries in the exchange's order of codes (codes it lists first, the others after in
  // their order); nothing when the list names none of them or the codes are not distinct.
  void OrderGroupsByExchange(int exchId);
  // Sorts each entry's items by code, byte by byte as signed chars, a prefix first.
  void SortGroupItems();
  void NumberGroupItems();
  // The whole rebuild after the records were added: order, sort, number.
  void Finish(int exchId);
  // The entry and item of a menu command (1 ..): FALSE for an id beyond the last item.
  BOOL FindCommand(int id, CString* groupCode, CString* itemCode) const;
  std::vector<TickGroupEntry>& Entries() { return m_groups; }
  const std::vector<TickGroupEntry>& Entries() const { return m_groups; }
  size_t IndexSize() const { return m_groupIndex.size(); }
  // Exactly one entry, and it has no code: the band then shows a single text.
  bool IsSingleEmpty() const { return m_groups.size() == 1 && m_groups[0].strCode.IsEmpty(); }

 private:
  std::vector<TickGroupEntry> m_groups;
  std::map<CString, int> m_groupIndex;
};
