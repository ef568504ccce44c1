// The symbol-group band's data: records to entries, the exchange's order of group codes, item
// sorting and the numbering the band's menu commands follow.
#include "miratholm/tick/TickGroupBand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"

namespace {

HalpGroupInfo Rec(const char* code, const char* name, bool group) {
  HalpGroupInfo r = {};
  std::strncpy(r.szID, code, sizeof r.szID - 1);
  std::strncpy(r.szName, name, sizeof r.szName - 1);
  r.bHasSub = group ? 1 : 0;
  return r;
}

std::vector<std::string> Codes(const CTickGroupList& l) {
  std::vector<std::string> out;
  for (const TickGroupEntry& e : l.Entries()) out.emplace_back(static_cast<const char*>(e.strCode));
  return out;
}

}  // namespace

// The codes an exchange lists come first in the list's order, the rest after in look-up order;
// an exchange without a list, or a list naming none of them, keeps the look-up's order.
TEST(TickGroupList, ExchangeOrderOfGroupCodes) {
  struct Case {
    int exch;
    std::vector<const char*> codes;
    std::vector<std::string> want;
  } cases[] = {
      {7, {"G00001", "G04410", "G00002", "G03020"}, {"G03020", "G04410", "G00001", "G00002"}},
      {1, {"G00040", "G00020"}, {"G00020", "G00040"}},
      {1, {"X1", "X2"}, {"X1", "X2"}},
      {99, {"G00040", "G00020"}, {"G00040", "G00020"}},
  };
  for (const Case& c : cases) {
    CTickGroupList l;
    std::vector<HalpGroupInfo> recs;
    for (const char* code : c.codes) {
      recs.push_back(Rec(code, "g", true));
      recs.push_back(Rec((std::string(code) + "-1").c_str(), "item", false));
    }
    l.AddRecords(recs.data(), static_cast<int>(recs.size()));
    l.Finish(c.exch);
    EXPECT_EQ(c.want, Codes(l)) << c.exch;
  }
}

// Items join the group of the record before them (a leading item and one after an unknown
// group are dropped), sort by code as signed bytes with a prefix first, and are numbered over
// all groups; a group without items takes no number.
TEST(TickGroupList, ItemsSortedAndNumberedForTheMenu) {
  CTickGroupList l;
  const HalpGroupInfo recs[] = {
      Rec("24", "stray", false),  Rec("G00020", "industry", true), Rec("24b", "B", false),
      Rec("G00020", "again", true), Rec("24", "A", false),       Rec("G00030", "concept", true),
      Rec("G00040", "index", true), Rec("TW", "TAIEX", false),    Rec("G00040", "index", true),
      Rec("\xB0", "high", false),    Rec("OTC", "dropped", false),
  };
  l.AddRecords(recs, static_cast<int>(std::size(recs)));
  l.Finish(1);
  ASSERT_EQ((std::vector<std::string>{"G00020", "G00030", "G00040"}), Codes(l));
  const auto& e = l.Entries();
  ASSERT_EQ(2u, e[0].items.size());
  EXPECT_STREQ("24", e[0].items[0].first);  // the prefix first
  EXPECT_STREQ("24b", e[0].items[1].first);
  EXPECT_TRUE(e[1].items.empty());
  // "OTC" follows an item, not a group: dropped. "\xB0" is below "T" as a signed byte.
  ASSERT_EQ(2u, e[2].items.size());
  EXPECT_STREQ("\xB0", e[2].items[0].first);
  EXPECT_STREQ("TW", e[2].items[1].first);
  EXPECT_EQ(1, e[0].nLastItemIndex);
  EXPECT_EQ(1, e[1].nLastItemIndex);
  EXPECT_EQ(3, e[2].nLastItemIndex);
  CString group, item;
  ASSERT_TRUE(l.FindCommand(2, &group, &item));
  EXPECT_STREQ("G00020", group);
  EXPECT_STREQ("24b", item);
  ASSERT_TRUE(l.FindCommand(3, &group, &item));
  EXPECT_STREQ("G00040", group);
  EXPECT_STREQ("\xB0", item);
  EXPECT_FALSE(l.FindCommand(5, &group, &item));
  EXPECT_FALSE(l.FindCommand(0, &group, &item));
}
