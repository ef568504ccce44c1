// Baskets from the simulated market through its quote server and the quote library to a stock
// key: the basket groups, a fund's members as the key's series 10, a change of members pushed
// while the RT channel is up and caught up when it comes back, members the table lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/quote/SimQuoteServer.h"
#include "tests/quote_client_testutil.h"

namespace {

// The symbols of the kind-6 notices of series 10 the window received.
std::vector<std::string> g_told;

LRESULT CALLBACK BasketProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY && wp == HALPS_SYMBOLTICKLISTCHANGE) {
    HalpNotifyRecord rec;
    if (HalpGetNotify(lp, rec.data, nullptr) && rec.GetInt16(20) == HALP_SERIES_BASKET) g_told.push_back(rec.Symbol());
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

using quotetest::Pump;
using quotetest::PumpUntil;

std::vector<std::string> Members(const CStockKey& key) {
  std::vector<std::string> out;
  for (int i = 0; i < key.GetTickCurrentIndex(TS_BASKET); i++) {
    CString id;
    key.GetTickFieldString(TS_BASKET, i, SF_MEMBERID, id);
    out.push_back(id.GetString());
  }
  return out;
}

SimMarketOptions Quiet(ISimClock* clock) {
  SimMarketOptions o;
  o.seed = 1;
  o.clock = clock;
  o.newsPerDay = 0;
  o.minuteDays = 0;
  o.universe.activityScale = 0.01;
  return o;
}

class QuoteBaskets : public ::testing::Test {
 protected:
  void SetUp() override {
    wnd = StartQuoteClient("QuoteBasketTestWnd", BasketProc, server);
    ASSERT_NE(nullptr, wnd);
    Pump();
    g_told.clear();
  }
  void TearDown() override {
    HalpRTDisconnect();
    HalpFini();
    DestroyWindow(wnd);
    g_told.clear();
  }
  SimManualClock clock{SimMsFromDate(20240603, 9 * 3600)};
  SimMarket market{Quiet(&clock)};
  sim::SimQuoteServer server{&market};
  HWND wnd = nullptr;
};

TEST_F(QuoteBaskets, AFundsMembersAreItsKeysSeriesAndFollowTheServer) {
  // The library lists each basket as a group of its own symbol.
  bool grouped = false;
  for (const QuoteGroupInfo& g : CHalpCore::Get().Groups())
    if (g.type == 5 && g.id == "0050.TW") grouped = g.members == std::vector<int>{market.Find("0050.TW")};
  EXPECT_TRUE(grouped);

  std::vector<int> fund;
  ASSERT_TRUE(market.GetBasket(market.Find("0050.TW"), fund));
  std::vector<std::string> expected;
  for (int m : fund) expected.push_back(market.Universe().At(m).info.id);
  {
    CStockKey key;
    ASSERT_EQ(1, key.Setup("0050.TW", 0, nullptr, "ED", 1, false));
    ASSERT_TRUE(key.UpdateTick(TS_BASKET));
    EXPECT_TRUE(key.IsTickUpdated(TS_BASKET));
    ASSERT_EQ(50, key.GetTickCurrentIndex(TS_BASKET));
    EXPECT_EQ(expected, Members(key));
    EXPECT_EQ("2330.TW", Members(key).front());  // the largest company first
    CString text;
    EXPECT_EQ(QUOTE_NOVALUE, key.GetTickFieldString(TS_BASKET, 50, SF_MEMBERID, text));
    EXPECT_STREQ("--", text.GetString());
    EXPECT_EQ(QUOTE_NOVALUE, key.GetTickFieldString(TS_BASKET, 0, SF_PRICE, text));  // members carry ids only

    // The entry's first read told the windows of the members, as any read of a list does.
    Pump();
    EXPECT_EQ(std::vector<std::string>{"0050.TW"}, g_told);
    g_told.clear();
    // New members while the channel is up: one notice of series 10, read by the key.
    ASSERT_TRUE(server.PutBasket("0050.tw", {"2317.TW", "9999.TW", "2330.tw"}));
    ASSERT_TRUE(PumpUntil([] { return !g_told.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"0050.TW"}, g_told);
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol("0050.TW");
    EXPECT_EQ(1, key.OnHalpSDataNotify(HALPS_SYMBOLTICKLISTCHANGE, reinterpret_cast<LPARAM>(rec.data)));
    ASSERT_TRUE(key.UpdateTick(TS_BASKET));
    EXPECT_TRUE(key.IsTickUpdated(TS_BASKET));
    EXPECT_EQ((std::vector<std::string>{"2317.TW", "", "2330.TW"}), Members(key));  // 9999.TW is not traded

    // A change made while the channel is down is caught up when it comes back.
    g_told.clear();
    ASSERT_TRUE(server.DropLink());
    Pump();
    ASSERT_TRUE(server.PutBasket("0050.TW", {"2454.TW"}));
    Pump();
    EXPECT_TRUE(g_told.empty());
    ASSERT_TRUE(ConnectQuoteRT());
    ASSERT_TRUE(PumpUntil([] { return !g_told.empty(); }));
    key.UpdateTick(TS_BASKET);
    EXPECT_EQ(std::vector<std::string>{"2454.TW"}, Members(key));
    ASSERT_TRUE(key.UpdateTick(TS_BASKET));
    EXPECT_FALSE(key.IsTickUpdated(TS_BASKET));  // nothing new since the last look
  }
  // With the key gone nobody keeps the basket live: a change reaches no window.
  g_told.clear();
  ASSERT_TRUE(server.PutBasket("0050.TW", {"2330.TW"}));
  Pump();
  EXPECT_TRUE(g_told.empty());
  EXPECT_FALSE(server.PutBasket("NOPE.TW", {"2330.TW"}));
}

TEST_F(QuoteBaskets, IndicesAreBasketsAndPlainSymbolsHaveNoMembers) {
  struct Case {
    const char* id;
    bool basket;
  } cases[] = {{"TSE.TW", true}, {"HSI.hk", true}, {"00878.TW", true}, {"2330.TW", false}, {"FITX*1.TF", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CStockKey key;
    ASSERT_EQ(1, key.Setup(c.id, 0, nullptr, "ED", 1, false));
    ASSERT_TRUE(key.UpdateTick(TS_BASKET));
    std::vector<int> members;
    EXPECT_EQ(c.basket, market.GetBasket(market.Find(c.id), members));
    EXPECT_EQ(static_cast<int>(members.size()), key.GetTickCurrentIndex(TS_BASKET));
    EXPECT_EQ(c.basket, key.GetTickCurrentIndex(TS_BASKET) > 0);
  }
}

}  // namespace
