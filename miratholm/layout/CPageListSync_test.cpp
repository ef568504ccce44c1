#include "miratholm/layout/CPageListSync.h"

#include <gtest/gtest.h>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/PageTestFixture.h"

namespace {

std::vector<std::string> Texts(const std::vector<CString>& items) {
  std::vector<std::string> out;
  for (const CString& item : items) out.emplace_back(item.GetString());
  return out;
}

TEST(PageListSync, CollectsTheRulesOfEveryPage) {
  CPageData first;
  first.Content = "Warrant:0-1,0-2,0-3;;SyncType:2;Sync:1;:x;CB:0-1,Base-2";
  CPageData second;
  second.Content = "Com:34-0,1,2,0;Com:1-a,b,c;SplitPage:0-4,0-5";
  CPageData blank;

  CPageListSync sync;
  EXPECT_TRUE(sync.AddPageRules(&first, 0));
  EXPECT_TRUE(sync.AddPageRules(&second, 1));
  EXPECT_FALSE(sync.AddPageRules(&blank, 2));
  EXPECT_FALSE(sync.AddPageRules(nullptr, 3));

  const auto rules = sync.GetCellRules();
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_STREQ(rules[0]->Key.GetString(), "Warrant");
  EXPECT_EQ(rules[0]->GetCells(), (std::vector<int>{1, 2, 3}));
  EXPECT_STREQ(rules[1]->Key.GetString(), "CB");
  EXPECT_EQ(rules[1]->GetCells(), (std::vector<int>{1, 2}));
  EXPECT_EQ(rules[2]->GetCell(1), 5);
  EXPECT_EQ(rules[2]->GetCell(2), -1);

  std::vector<CString> group;
  ASSERT_TRUE(sync.GetCellGroup(1, 34, 2, 0, group));
  EXPECT_EQ(Texts(group), (std::vector<std::string>{"2", "0"}));
  EXPECT_TRUE(sync.GetCellGroup(1, 34, 0, 1, group));
  EXPECT_FALSE(sync.GetCellGroup(1, 34, 1, 0, group));
  EXPECT_TRUE(group.empty());
  EXPECT_FALSE(sync.GetCellGroup(0, 34, 2, 0, group));
  EXPECT_EQ(sync.FindComRule(1, 1), nullptr);
}

TEST(PageRule, ParsesComValues) {
  const struct {
    const char* value;
    const char* type;
    size_t groups;
  } cases[] = {
      {"34-0,1,2,0", "34", 2},
      {"1-a,b,c", "", 0},          // fewer items than the group size
      {"2-a,b,c,d,e", "", 1},      // an incomplete last group; the complete one stays
      {"0-a,b", "", 0},            // a type without groups
      {"35-a,b", "", 0},
      {"-a,b", "", 0},
      {"3-a", "", 0},
      {"17-a,b,,c,d", "17", 1},    // empty items are dropped
  };
  for (const auto& c : cases) {
    CPageRule rule("Com", c.value);
    EXPECT_STREQ(rule.Parse().GetString(), c.type) << c.value;
    EXPECT_EQ(rule.Groups.size(), c.groups) << c.value;
  }
  EXPECT_EQ(CPageRule::GroupSize(1), 5);
  EXPECT_EQ(CPageRule::GroupSize(22), 4);
  EXPECT_EQ(CPageRule::GroupSize(33), 3);
  EXPECT_EQ(CPageRule::GroupSize(34), 2);
}

}  // namespace

namespace {

class PageListCell : public pagetest::PageFixture {};

// A list change reaches a cell without a notice window as an empty list to its active pane, then
// as the named list to every tab: the list chosen is not lost for want of a notice. An empty list
// text stops after the empty list.
TEST_F(PageListCell, ACellWithoutANoticeWindowStillShowsTheChosenList) {
  AddPage("One");
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetMsgWnd(), nullptr);
  auto* pane = dynamic_cast<pagetest::CCountingPane*>(frame->GetActivePane());
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->IsReady());
  CListID chosen;
  chosen.SetData(5, "Chips", TRUE);
  const CString none = CListID().ToString();
  CPageListSync sync;
  struct Case {
    const char* text;
    std::vector<CString> lists;
  } cases[] = {{"Chips", {none, chosen.ToString()}}, {"", {none}}};
  for (const Case& c : cases) {
    pane->lists.clear();
    sync.ShowListInCell(c.text, 0, &view, 35091);
    EXPECT_EQ(pane->lists, c.lists) << c.text;
  }
}

}  // namespace
