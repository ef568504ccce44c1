// Trade links: empty fields keep their places, and each kind gives its group, tab, view and
// account.
#include "miratholm/frame/TradeLink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TradeLink, EmptyFieldsKeepTheirPlaces) {
  const std::vector<CString> f = SplitKeepEmpty("Q::0:0::0", ':');
  ASSERT_EQ(f.size(), 6u);
  EXPECT_TRUE(f[1].IsEmpty());
  EXPECT_EQ(std::string((LPCSTR)f[2]), "0");
  EXPECT_TRUE(f[4].IsEmpty());
  EXPECT_EQ(SplitKeepEmpty("", ':').size(), 1u);
  EXPECT_EQ(SplitKeepEmpty(":a:", ':').size(), 3u);
}

TEST(TradeLink, EachKindGivesItsGroupViewAndAccount) {
  const struct {
    const char* link;
    BOOL valid;
    const char* service;
    int group, fallback, tab, view;
    const char* account;
  } cases[] = {
      {"M:TS1:508,2", TRUE, "TS1", 8, -1, 2, kTradeOrderView, ""},
      {"M:TS1:508", FALSE, "TS1", -1, -1, -1, kTradeOrderView, ""},  // one number: nothing to show
      {"Q::0:0::0", TRUE, "", 0, -1, -1, kTradeQueryView, ""},        // the frame's own query link
      {"Q:TS1:0:1", TRUE, "TS1", 5, 0, -1, kTradeQueryView, ""},
      {"F:TS2:4:0:A123:6", TRUE, "TS2", 9, -1, -1, kTradePreOrderView, "A123"},
      {"f:TS2:2:3", TRUE, "TS2", 1, -1, -1, kTradeOrderView, ""},
      {"q:TS2:5:0:B9:4", TRUE, "TS2", 11, -1, -1, kTradeMatchView, "B9"},
      // An empty sub kind stays the sub kind: it is not the account that follows it.
      {"Q:TS1:0::C7", TRUE, "TS1", 0, -1, -1, kTradeQueryView, "C7"},
      {"X:TS1:1", FALSE, "TS1", -1, -1, -1, kTradeOrderView, ""},
      {"F:TS1", FALSE, "", -1, -1, -1, kTradeOrderView, ""},
      {"", FALSE, "", -1, -1, -1, kTradeOrderView, ""},
  };
  for (const auto& c : cases) {
    const CTradeLinkTarget t = ParseTradeLink(c.link);
    EXPECT_EQ(t.valid, c.valid) << c.link;
    if (!c.valid) continue;
    EXPECT_EQ(std::string((LPCSTR)t.service), c.service) << c.link;
    EXPECT_EQ(t.group, c.group) << c.link;
    EXPECT_EQ(t.fallbackGroup, c.fallback) << c.link;
    EXPECT_EQ(t.tab, c.tab) << c.link;
    EXPECT_EQ(t.viewKind, c.view) << c.link;
    EXPECT_EQ(std::string((LPCSTR)t.account), c.account) << c.link;
  }
}

}  // namespace
