/*
 * Builds the groups and items behind a menu from look-up records and finds the item a menu command
 * stands for. Records are added first, then Finish orders, sorts and numbers them, and only then
 * does FindCommand give valid answers. The entry vector holds the display order, while the map
 * from code to position serves adding and ordering, so both must change together.
 */
#include "miratholm/tick/TickGroupBand.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"

// OrderGroupsByExchange matches each piece between commas whole, so the lists must hold no blanks.
const char* TickGroupOrderList(int exchId) {
  switch (exchId) {
    case 1:
    case 2: return "G00020,G00030,G00040,G04410,G04210,G04010,G05010";
    case 7: return "G03020,G04010,G04210,G04410,G05012";
    case 8:
    case 9: return "G02030,G04410,G04210,G04010,G05011";
    case 10: return "G01420";
    case 11: return "G01320";
    case 12: return "G01520";
    default: return "";
  }
}

void CTickGroupList::Clear() {
  m_groups.clear();
  m_groupIndex.clear();
}

namespace {
// A fixed text field of a record, read up to its terminator or its end.
CString FieldText(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }
}  // namespace

void CTickGroupList::AddRecords(const HalpGroupInfo* records, int count) {
  if (!records) return;
  for (int i = 0; i < count; ++i) {
    const HalpGroupInfo& r = records[i];
    const CString code = FieldText(r.szID, sizeof r.szID), name = FieldText(r.szName, sizeof r.szName);
    int flag = 0;
    std::memcpy(&flag, &r.bHasSub, sizeof flag);
    if (flag != 0) {
      AddGroupHeader(code, name);
    } else if (i > 0) {
      const HalpGroupInfo& prev = records[i - 1];
      // In a run of two items the second is looked up under the first one's code, so a further
      // item of a group needs the group's record repeated before it.
      AddGroupMember(FieldText(prev.szID, sizeof prev.szID), code, name);
    }
  }
}

void CTickGroupList::AddGroupHeader(const CString& code, const CString& name) {
  // A repeated group keeps its first name and position.
  if (m_groupIndex.count(code)) return;
  m_groupIndex[code] = static_cast<int>(m_groups.size());
  TickGroupEntry e;
  e.strCode = code;
  e.strName = name;
  m_groups.push_back(std::move(e));
}

void CTickGroupList::AddGroupMember(const CString& groupCode, const CString& code, const CString& name) {
  auto it = m_groupIndex.find(groupCode);
  if (it == m_groupIndex.end() || it->second < 0 || it->second >= static_cast<int>(m_groups.size())) return;
  m_groups[static_cast<size_t>(it->second)].items.emplace_back(code, name);
}

void CTickGroupList::OrderGroupsByExchange(int exchId) {
  const CString list(TickGroupOrderList(exchId));
  if (list.IsEmpty() || m_groups.empty() || m_groups.size() != m_groupIndex.size()) return;
  const int n = static_cast<int>(m_groups.size());
  std::vector<int> order;
  std::vector<bool> taken(static_cast<size_t>(n), false);
  int start = 0;
  while (start <= list.GetLength()) {
    int comma = list.Find(',', start);
    // The last code has no comma after it; its end is the list's end, and start then passes the
    // length and ends the loop.
    if (comma < 0) comma = list.GetLength();
    const CString code = list.Mid(start, comma - start);
    start = comma + 1;
    auto it = m_groupIndex.find(code);
    // The taken test keeps an entry from being placed twice if a list repeats a code.
    if (it == m_groupIndex.end() || it->second < 0 || it->second >= n || taken[static_cast<size_t>(it->second)]) continue;
    taken[static_cast<size_t>(it->second)] = true;
    order.push_back(it->second);
  }
  if (order.empty()) return;
  for (int i = 0; i < n; ++i)
    if (!taken[static_cast<size_t>(i)]) order.push_back(i);
  if (static_cast<int>(order.size()) != n) return;
  std::vector<TickGroupEntry> sorted;
  sorted.reserve(static_cast<size_t>(n));
  for (int i : order) sorted.push_back(m_groups[static_cast<size_t>(i)]);
  m_groups.swap(sorted);
  // The entries have moved, so the map is rewritten; otherwise AddGroupMember would put items into
  // the wrong group.
  for (int i = 0; i < n; ++i) m_groupIndex[m_groups[static_cast<size_t>(i)].strCode] = i;
}

void CTickGroupList::SortGroupItems() {
  auto less = [](const std::pair<CString, CString>& a, const std::pair<CString, CString>& b) {
    const char* x = a.first;
    const char* y = b.first;
    for (;; ++x, ++y) {
      if (!*x || !*y) return !*x && *y;
      // As signed chars the bytes from 0x80 up are negative and sort before ASCII: 0xB0 is -80,
      // "T" is 84.
      const auto cx = static_cast<signed char>(*x), cy = static_cast<signed char>(*y);
      if (cx != cy) return cx < cy;
    }
  };
  for (TickGroupEntry& e : m_groups) std::stable_sort(e.items.begin(), e.items.end(), less);
}

// Groups with 2, 0 and 2 items get 1, 1 and 3; an empty group repeats the number before it, or -1
// when it comes first.
void CTickGroupList::NumberGroupItems() {
  int last = -1;
  for (TickGroupEntry& e : m_groups) {
    last += static_cast<int>(e.items.size());
    e.nLastItemIndex = last;
  }
}

void CTickGroupList::Finish(int exchId) {
  // Ordering has to come before numbering, since the numbers follow the entries' positions.
  OrderGroupsByExchange(exchId);
  SortGroupItems();
  NumberGroupItems();
}

BOOL CTickGroupList::FindCommand(int id, CString* groupCode, CString* itemCode) const {
  const int index = id - 1;
  int first = 0;
  for (const TickGroupEntry& e : m_groups) {
    // With last indexes 1, 1 and 3, id 3 is index 2: the empty second group spans 2 to 1 and
    // cannot match, so the third group's first item is found. An id of 0 gives index -1, which is
    // below every range.
    if (index >= first && index <= e.nLastItemIndex) {
      if (groupCode) *groupCode = e.strCode;
      if (itemCode) *itemCode = e.items[static_cast<size_t>(index - first)].first;
      return TRUE;
    }
    first = e.nLastItemIndex + 1;
  }
  return FALSE;
}
