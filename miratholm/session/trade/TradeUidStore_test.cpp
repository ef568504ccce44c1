#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/session/trade/TradeUidStore.h"

namespace {

YorvP_ACCOUNT_INFO Account(int type, const char* tradeId, int credit) {
  YorvP_ACCOUNT_INFO a{};
  a.Type = type;
  YorvCopyField(a.TradeID, sizeof a.TradeID, tradeId);
  a.Credit = credit;
  return a;
}

// An account is the pair of its type and its trade id in any case: the same pair replaces the
// record held, another type of the same id is an account of its own.
TEST(TradeUidStore, AnAccountIsReplacedOnlyBySameTypeAndId) {
  CTradeUidEntry entry("BRK");
  entry.AddAccount(Account(1, "B01-a123", 1), "U1");
  entry.AddAccount(Account(1, "B01-A123", 2), "U1");
  CTradeUidUser* user = entry.FindUser("U1");
  ASSERT_NE(user, nullptr);
  ASSERT_EQ(user->GetAccountCount(), 1);
  EXPECT_EQ(user->GetAccount(0)->Credit, 2);
  EXPECT_STREQ(user->GetAccount(0)->TradeID, "B01-A123");
  entry.AddAccount(Account(2, "B01-A123", 3), "U1");
  ASSERT_EQ(user->GetAccountCount(), 2);
  EXPECT_EQ(user->GetAccount(0)->Credit, 2);
  EXPECT_EQ(user->GetAccount(1)->Type, 2);
}

// A certificate setting given again (byte for byte) is held once; one differing anywhere is added.
TEST(TradeUidStore, ACertificateSettingIsHeldOnce) {
  CTradeUidEntry entry("BRK");
  entry.AddAccount(Account(1, "B01-A1", 0), "U1");
  YorvP_CASETTINGS ca{};
  ca.Type = 1;
  YorvCopyField(ca.CLSID, sizeof ca.CLSID, "{CA}");
  entry.AddCASetting("U1", ca);
  entry.AddCASetting("U1", ca);
  EXPECT_EQ(entry.FindUser("U1")->GetCASettingCount(), 1);
  ca.Signer[0] = 'S';
  entry.AddCASetting("U1", ca);
  EXPECT_EQ(entry.FindUser("U1")->GetCASettingCount(), 2);
}

TEST(TradeUidStore, SwappingExchangesExactlyTwoPresentUsers) {
  struct Case { const char* a; const char* b; BOOL ok; const char* order; } cases[] = {
      {"U1", "U3", TRUE, "U3 U2 U1"},
      {"U2", "U9", FALSE, "U1 U2 U3"},
      {"U2", "U2", FALSE, "U1 U2 U3"},  // a user does not trade places with itself
  };
  for (const Case& c : cases) {
    CTradeUidEntry entry("BRK");
    for (const char* uid : {"U1", "U2", "U3"}) entry.AddAccount(Account(1, "B01-A1", 0), uid);
    EXPECT_EQ(entry.SwapUsers(c.a, c.b), c.ok) << c.a << c.b;
    CString order;
    for (int i = 0; i < entry.GetUserCount(); ++i) order += (i ? " " : "") + entry.GetUserAt(i)->GetUID();
    EXPECT_STREQ(order, c.order) << c.a << c.b;
  }
}

}  // namespace
