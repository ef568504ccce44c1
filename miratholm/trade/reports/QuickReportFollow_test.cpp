// The link a sent quick-report order follows to the trade desktop.
#include "miratholm/trade/reports/QuickReportFollow.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTrade/COrder.h"

namespace {

TEST(QuickReportFollow, TheLinkNamesTheOrdersServiceKindTradeTypeAndAccountAsAQuery) {
  const struct {
    const char *tsid, *account;
    int kind, tradeType;
    const char* link;
  } cases[] = {
      {"BRK", "B01-A123", 0, 3, "Q:BRK:0:3:B01-A123:1"},
      {"BRK", "F01-A123", 1, 0, "Q:BRK:1:0:F01-A123:1"},
      {"", "", 4, 0, "Q::4:0::1"},
      // A separator in a field would move the fields after it: the field is left empty.
      {"B:RK", "X:1", 2, 0, "Q::2:0::1"},
  };
  for (const auto& c : cases) {
    COrder o;
    o.TSID = c.tsid;
    o.AccDeal = c.account;
    o.DealType = c.kind;
    o.TT = c.tradeType;
    EXPECT_EQ(std::string(QuickReportFollowLink(o).GetString()), c.link);
  }
  COrder o;
  EXPECT_FALSE(FollowQuickReportOrder(nullptr, o)) << "nobody to follow";
  std::string seen;
  SetQuickReportFollower([&](CWnd*, const CString& link) {
    seen = link.GetString();
    return TRUE;
  });
  o.TSID = "BRK";
  EXPECT_TRUE(FollowQuickReportOrder(nullptr, o));
  EXPECT_EQ(seen, "Q:BRK:0:0::1");
  SetQuickReportFollower({});
}

}  // namespace
