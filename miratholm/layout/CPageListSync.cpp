/*
 * Turns the rule text of pages into rule objects and answers lookups on them. AddPageRules cuts a
 * text into entries for AddRule, which keeps those with a known key and also files a "Com" rule
 * that parses under its page and type, both containers sharing one object. GetCellGroup reads this
 * back: page and type pick the rule, cell and tab the group in it.
 */
#include "miratholm/layout/CPageListSync.h"

#include <cstdlib>

#include "miratholm/layout/CPageData.h"

namespace {

const char* const kRuleKeys[] = {"Com", "Warrant", "Warrant_HK", "SplitPage", "CB", "Preferred"};

std::string GroupKey(const CString& first, const CString& second) {
  return std::string(first.GetString()) + "|" + second.GetString();
}

// The type goes in as text, so type "34" of page 1 gives "Com|1|34", which FindComRule rebuilds
// from the number.
std::string ComKey(int pageIndex, const CString& type) {
  return "Com|" + std::to_string(pageIndex) + "|" + type.GetString();
}

}  // namespace

std::vector<CString> SplitItems(const CString& text, char separator) {
  std::vector<CString> items;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(separator, start);
    if (end < 0) end = text.GetLength();
    // Dropping empty items shifts the later ones: "a,,b" gives b index 1, not 2.
    if (end > start) items.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  return items;
}

int CPageRule::GroupSize(int type) {
  static const int kSizes[35] = {0, 5, 3, 2, 3, 2, 2, 2, 2, 2, 3, 3, 3, 2, 2, 2, 3, 4,
                                 3, 2, 2, 2, 4, 2, 4, 2, 3, 3, 2, 2, 2, 3, 2, 3, 2};
  return type >= 1 && type <= 34 ? kSizes[type] : 0;
}

// "34-0,1,2,0" has group size 2 and yields the groups "0|1" and "2|0". A repeated pair of first
// items replaces the earlier group.
CString CPageRule::Parse() {
  const int dash = Value.Find('-');
  if (dash <= 0) return CString();
  const CString prefix = Value.Left(dash);
  const std::vector<CString> items = SplitItems(Value.Mid(dash + 1), ',');
  if (items.size() < 2) return CString();
  Type = std::atoi(prefix.GetString());
  const int size = GroupSize(Type);
  if (size == 0 || static_cast<int>(items.size()) < size) return CString();
  for (size_t i = 0; i < items.size(); i += static_cast<size_t>(size)) {
    if (i + static_cast<size_t>(size) > items.size()) return CString();
    // Each size in the table from type 1 on is at least 2, so a complete group has an item i + 1.
    Groups[GroupKey(items[i], items[i + 1])] =
        std::vector<CString>(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(i) + size);
  }
  return prefix;
}

BOOL CPageRule::GetGroup(int first, int second, std::vector<CString>& items) const {
  const auto it = Groups.find(std::to_string(first) + "|" + std::to_string(second));
  if (it == Groups.end()) return FALSE;
  items = it->second;
  return TRUE;
}

int CPageRule::GetCell(size_t i) const {
  const std::vector<CString> items = SplitItems(Value, ',');
  if (i >= items.size()) return -1;
  const int dash = items[i].Find('-');
  if (dash < 0) return -1;
  const CString number = items[i].Mid(dash + 1);
  char* end = nullptr;
  const long cell = std::strtol(number.GetString(), &end, 10);
  // The whole rest must be a number: "Base-2" gives 2, while "0-" and "0-3x" give -1.
  if (number.IsEmpty() || *end != 0 || cell < 0) return -1;
  return static_cast<int>(cell);
}

std::vector<int> CPageRule::GetCells() const {
  std::vector<int> cells;
  const size_t count = SplitItems(Value, ',').size();
  // Items without a cell stay in as -1, so positions match those of GetCell.
  for (size_t i = 0; i < count; ++i) cells.push_back(GetCell(i));
  return cells;
}

BOOL CPageListSync::AddPageRules(const CPageData* page, int pageIndex) {
  if (page == nullptr || page->Content.IsEmpty()) return FALSE;
  for (const CString& entry : SplitItems(page->Content, ';')) {
    const int colon = entry.Find(':');
    // An entry needs a key before its colon; ":x" is skipped, and the page still answers TRUE.
    if (colon <= 0) continue;
    AddRule(entry.Left(colon), entry.Mid(colon + 1), pageIndex);
  }
  return TRUE;
}

BOOL CPageListSync::AddRule(const CString& key, const CString& value, int pageIndex) {
  if (key.IsEmpty() || value.IsEmpty()) return FALSE;
  bool known = false;
  for (const char* k : kRuleKeys) known = known || key == k;
  if (!known) return FALSE;
  auto rule = std::make_shared<CPageRule>(key, value);
  m_rules.push_back(rule);
  if (key == "Com") {
    const CString type = rule->Parse();
    // A later rule of the same page and type takes over the lookup; a malformed one stays in
    // m_rules only.
    if (!type.IsEmpty()) m_comRules[ComKey(pageIndex, type)] = rule;
  }
  return TRUE;
}

const CPageRule* CPageListSync::FindComRule(int pageIndex, int type) const {
  const auto it = m_comRules.find(ComKey(pageIndex, CString(std::to_string(type).c_str())));
  return it == m_comRules.end() ? nullptr : it->second.get();
}

BOOL CPageListSync::GetCellGroup(int pageIndex, int type, int cell, int tab, std::vector<CString>& items) const {
  items.clear();
  const CPageRule* rule = FindComRule(pageIndex, type);
  return rule != nullptr && rule->GetGroup(cell, tab, items);
}

std::vector<std::shared_ptr<CPageRule>> CPageListSync::GetCellRules() const {
  std::vector<std::shared_ptr<CPageRule>> rules;
  for (const auto& rule : m_rules)
    if (rule->Key != "Com") rules.push_back(rule);
  return rules;
}
