// What the order grids make of the day's answer: the natural order of its rows, and a futures or
// options order the exchange refused at a price (marked, its status a link, the text of why).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "platform/win32/codepage.h"

namespace {

YorvP_RECORD FutOptOrder(const char* number, const char* reject, const char* price) {
  YorvP_RECORD r;
  r.fields.assign(42, CString());
  r.fields[3] = number;
  r.fields[5] = "TXFA7";
  r.fields[17] = "2";
  r.fields[18] = "2";
  r.fields[22] = "ok";
  r.fields[30] = "price out of range";
  r.fields[31] = "F104";
  r.fields[40] = reject;
  r.fields[41] = price;
  return r;
}

TEST(TradeReportFeeds, TheDayAnswerMarksARefusedOrderAndItsStatusLinks) {
  const struct {
    const char* reject;
    bool refused;
  } cases[] = {{"Y", true}, {"y", true}, {"1", true}, {"N", false}, {"", false}, {"0", false}};
  for (const auto& c : cases) {
    const YorvP_RECORD rec = FutOptOrder("F0001", c.reject, "17850.5");
    COrder o;
    ASSERT_TRUE(o.ImportQueryFutOptData(&rec));
    EXPECT_EQ(o.RejectFlag, c.refused) << c.reject;
    EXPECT_DOUBLE_EQ(o.RejectPrice, 17850.5);
    EXPECT_EQ(std::string(o.NoteText), "price out of range");
    EXPECT_EQ(std::string(o.ErrorCode), "F104");
    YorvP_RECORD fine = rec;
    fine.fields[31] = "0";
    COrder ok;
    ASSERT_TRUE(ok.ImportQueryFutOptData(&fine));
    EXPECT_TRUE(ok.ErrorCode.IsEmpty()) << "code 0: no error";
    CFutOptOrderSource source(nullptr, nullptr);
    ASSERT_EQ(source.Merge(&rec), 2);
    const int status = source.GetColumnTable().nStatus;
    // A plain status links only when the order was refused at a price.
    EXPECT_EQ(source.IsActionCell(status, 0) != FALSE, c.refused) << c.reject;
    EXPECT_FALSE(source.IsActionCell(status - 1, 0));
  }
}

TEST(TradeReportFeeds, TheTextNamesTheRefusedPriceInTheOrderDecimals) {
  const struct {
    int decimals, filled;
    double price;
    const char* text;
  } cases[] = {
      {3, 0, 17850.5, "委託於價格 17850.5 遭拒絕。"},
      {3, 0, 0.125, "委託於價格 0.125 遭拒絕。"},
      {0, 0, 17850.5, "委託於價格 17850 遭拒絕。"},
      {-1, 0, 101.25, "委託於價格 101.25 遭拒絕。"},
      {2, 1, 17850.0, "部分成交，其餘委託於價格 17850 遭拒絕。"},
  };
  for (const auto& c : cases) {
    COrder o;
    o.PriceDecimals = c.decimals;
    o.MatchVol = c.filled;
    o.RejectPrice = c.price;
    EXPECT_EQ(std::string(FutOptRejectText(o)), ACP(c.text)) << c.decimals << " " << c.price;
  }
}

// Newest first; among orders of one second the later record first, but the day's Hong Kong
// orders keep the answer's order. Rows marked to lead (Hong Kong orders waiting for their
// session) come first, even an older one, ordered the same way among themselves.
TEST(TradeReportFeeds, AnAnswersRowsGoNewestFirstAndHongKongTiesKeepTheAnswersOrder) {
  const std::vector<long long> times = {100, 300, 300, 200, 300};
  const std::vector<bool> none;
  const struct {
    int market;
    bool fills;
    std::vector<bool> first;
    std::vector<size_t> rows;
  } cases[] = {
      {0, false, none, {4, 2, 1, 3, 0}},
      {1, false, none, {4, 2, 1, 3, 0}},
      {2, false, none, {1, 2, 4, 3, 0}},
      {2, true, none, {4, 2, 1, 3, 0}},
      {2, false, {true, false, false, false, true}, {4, 0, 1, 2, 3}},
      {2, false, {false, true, true, false, false}, {1, 2, 4, 3, 0}},
      {2, false, {false, false, false, true, false}, {3, 1, 2, 4, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TradeReportNaturalOrder(c.market, c.fills, times, c.first), c.rows) << c.market << " " << c.fills;
}

// A cancel or change of an order of trade type 8 or 10 goes by its second side.
TEST(TradeReportFeeds, OrdersOfTradeTypesEightAndTenActByTheirSecondSide) {
  const struct {
    int tt, bs, second, sent, kept;
  } cases[] = {{8, 'B', 'S', 'S', 'B'}, {10, 'S', 'B', 'B', 'S'}, {0, 'B', 'S', 'B', 'S'}, {9, 'S', 'B', 'S', 'B'}};
  for (const auto& c : cases) {
    COrder o;
    o.TT = c.tt;
    o.BS = c.bs;
    o.QtyAry[5] = c.second;
    TakeActingSide(&o);
    EXPECT_EQ(o.BS, c.sent) << c.tt;
    EXPECT_EQ(o.SecondBS(), c.kept) << c.tt;
  }
}

// A two-leg futures order shows on two rows that share its colour band; the bands count the
// orders, not the rows. A stock order's band is its row.
TEST(TradeReportFeeds, BothRowsOfATwoLegOrderShareItsBand) {
  CFutOptOrderSource futures(nullptr, nullptr);
  YorvP_RECORD older = FutOptOrder("F0001", "", ""), spread = FutOptOrder("F0002", "", ""), newest = FutOptOrder("F0003", "", "");
  spread.fields[8] = "TXFB7";
  for (const YorvP_RECORD* r : {&older, &spread, &newest}) ASSERT_EQ(futures.Merge(r), 2);
  ASSERT_EQ(futures.GetRowCount(), 4);
  const int bands[] = {0, 1, 1, 2};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(futures.GetBandPosition(row), bands[row]) << row;
  EXPECT_EQ(futures.GetBandPosition(-1), -1);
  CStockOrderSource stocks(nullptr, nullptr);
  for (int row : {0, 3}) EXPECT_EQ(stocks.GetBandPosition(row), row);
}

// A futures order's row buttons are the ones its service's action flags allow, whatever its
// quantities say: the service knows what it still takes.
TEST(TradeReportFeeds, AFuturesOrdersButtonsFollowItsServicesFlagsAlone) {
  const struct {
    const char* bits;
    const char* ordered;  // ordered and still open
    std::vector<int> commands;
  } cases[] = {{"1", "2", {6901}}, {"1", "0", {6901}}, {"7", "0", {6901, 6902, 6903}}, {"0", "2", {}}};
  for (const auto& c : cases) {
    CFutOptOrderSource futures(nullptr, nullptr);
    YorvP_RECORD r = FutOptOrder("F0009", "", "");
    r.fields[15] = "R";
    r.fields[18] = c.ordered;
    r.fields[28] = c.bits;
    ASSERT_EQ(futures.Merge(&r), 2) << c.bits << "/" << c.ordered;
    std::vector<int> shown;
    for (const auto& [command, caption] : futures.GetCellButtons(0)) shown.push_back(command);
    EXPECT_EQ(shown, c.commands) << c.bits << "/" << c.ordered;
    // The row shows all three, those not allowed disabled.
    std::vector<bool> enabled;
    const auto all = futures.GetShownCellButtons(0, &enabled);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(enabled.size(), 3u);
    for (size_t b = 0; b < all.size(); ++b)
      EXPECT_EQ(enabled[b], std::count(c.commands.begin(), c.commands.end(), all[b].first) == 1) << c.bits << " " << b;
  }
}

}  // namespace
