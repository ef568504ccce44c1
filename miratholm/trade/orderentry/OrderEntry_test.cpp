// The single order view against the brokerage double: an order entered in its form reaches the
// ledger with its fields and can be cancelled; the checks refuse a bad field by name and send
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/CHKHoldingDlg.h"
#include "miratholm/trade/orderentry/CStockHoldingDlg.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/CViewTradeMHK.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/layout_frame_testutil.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

// An order, and the field its check should refuse (None: it passes).
struct FieldCase {
  const char* what;
  COrder order;
  OrderField field;
};

COrder StockOrder(const char* account, const char* symbol, int side, double price, int shares, int tt = 0, int pt = 0) {
  COrder o;
  o.AccDeal = account;
  o.ProdID = symbol;
  o.BS = side;
  o.Price = price;
  o.Vol = shares;
  o.TT = tt;
  o.PT = pt;
  return o;
}

TEST(OrderFieldCheck, EachFieldIsCheckedAndARefusalNamesIt) {
  const OrderPriceLimits limits{580, 638, 522};
  const FieldCase cases[] = {
      {"a limit buy on the ladder", StockOrder("B01-A1", "2330", 'B', 575, 2000), OrderField::None},
      {"an odd lot of 10 shares", StockOrder("B01-A1", "2330", 'S', 575, 10, 1), OrderField::None},
      {"a market order has no price", StockOrder("B01-A1", "2330", 'B', 0, 1000, 0, 4), OrderField::None},
      {"no account", StockOrder("", "2330", 'B', 575, 1000), OrderField::Account},
      {"no symbol", StockOrder("B01-A1", "", 'B', 575, 1000), OrderField::Symbol},
      {"a symbol with other characters", StockOrder("B01-A1", "23'0", 'B', 575, 1000), OrderField::Symbol},
      {"a symbol of another market", StockOrder("B01-A1", "0005.hk", 'B', 575, 1000), OrderField::Symbol},
      {"no side", StockOrder("B01-A1", "2330", 0, 575, 1000), OrderField::Side},
      {"no price", StockOrder("B01-A1", "2330", 'B', 0, 1000), OrderField::Price},
      {"a text that was no number", StockOrder("B01-A1", "2330", 'B', -1, 1000), OrderField::Price},
      {"off the tick of 1", StockOrder("B01-A1", "2330", 'B', 575.5, 1000), OrderField::Price},
      {"above the limit up", StockOrder("B01-A1", "2330", 'B', 639, 1000), OrderField::Price},
      {"below the limit down", StockOrder("B01-A1", "2330", 'S', 521, 1000), OrderField::Price},
      {"a part of a lot", StockOrder("B01-A1", "2330", 'B', 575, 1500), OrderField::Quantity},
      {"500 lots", StockOrder("B01-A1", "2330", 'B', 575, 500000), OrderField::Quantity},
      {"no quantity", StockOrder("B01-A1", "2330", 'B', 575, 0), OrderField::Quantity},
      {"an odd lot of 1000 shares", StockOrder("B01-A1", "2330", 'B', 575, 1000, 1), OrderField::Quantity},
      {"an odd lot on margin", [] {
         COrder o = StockOrder("B01-A1", "2330", 'B', 575, 10, 1);
         o.OT = 3;
         return o;
       }(),
       OrderField::Kind},
      {"an emerging-board order of 1500 shares", StockOrder("B01-A1", "2330", 'S', 575, 1500, 9), OrderField::None},
      {"an emerging-board order beyond 499 lots", StockOrder("B01-A1", "2330", 'S', 575, 499001, 9), OrderField::Quantity},
      {"an emerging-board order on margin", [] {
         COrder o = StockOrder("B01-A1", "2330", 'B', 575, 10, 9);
         o.OT = 3;
         return o;
       }(),
       OrderField::Kind},
  };
  for (const FieldCase& c : cases) {
    const OrderCheck check = CheckStockOrderFields(c.order, 1000, &limits);
    EXPECT_EQ(check.field, c.field) << c.what << ": " << check.Text().GetString();
    EXPECT_EQ(check.reason.IsEmpty(), c.field == OrderField::None) << c.what;
  }
  // The ladder itself, at its steps.
  const struct {
    double price, tick;
  } ladder[] = {{9.99, 0.01}, {10, 0.05}, {49.95, 0.05}, {50, 0.1}, {99.9, 0.1}, {100, 0.5}, {499.5, 0.5}, {500, 1}, {999, 1}, {1000, 5}};
  for (const auto& step : ladder) EXPECT_DOUBLE_EQ(StockTickSize(step.price), step.tick) << step.price;
  EXPECT_TRUE(CheckStockOrderFields(StockOrder("A", "1101", 'B', 12.35, 1000), 1000, nullptr).ok());
  EXPECT_EQ(CheckStockOrderFields(StockOrder("A", "1101", 'B', 12.33, 1000), 1000, nullptr).field, OrderField::Price);
  EXPECT_EQ(CheckStockOrderFields(StockOrder("A", "2330", 'B', 1005, 1000), 1000, nullptr).field, OrderField::None)
      << "without the day's limits only the ladder counts";
  // A price typed onto the one already in the box (13651380) is refused for being too high, never
  // as a missing price.
  const OrderCheck huge = CheckStockOrderFields(StockOrder("A", "2330", 'B', 13651380, 1000), 1000, &limits);
  EXPECT_EQ(huge.field, OrderField::Price);
  EXPECT_NE(huge.reason, OrderEntryString(kStrNeedPrice));
  EXPECT_NE(huge.reason.Find("638"), -1) << huge.reason.GetString();
  const OrderCheck unbounded = CheckStockOrderFields(StockOrder("A", "2330", 'B', 13651380, 1000), 1000, nullptr);
  EXPECT_EQ(unbounded.field, OrderField::Price);
  EXPECT_NE(unbounded.reason, OrderEntryString(kStrNeedPrice));
}

COrder FutOptOrder(const char* contract, int side, double price, int contracts, int pt = 0, int cond = 'R') {
  COrder o;
  o.AccDeal = "F01-A1";
  o.ProdID = contract;
  o.DealType = CString(contract).Left(3) == "TXO" ? 2 : 1;
  o.BS = side;
  o.Price = price;
  o.Vol = contracts;
  o.PT = pt;
  o.Cond = cond;
  return o;
}

TEST(OrderFieldCheck, FuturesAndOptionsFieldsAreCheckedByTheirOwnRules) {
  const OrderPriceLimits limits{22000, 24200, 19800};
  const FieldCase cases[] = {
      {"a futures limit buy", FutOptOrder("TXFA7", 'B', 22001, 2), OrderField::None},
      {"a futures market IOC", FutOptOrder("MXFA7", 'S', 0, 1, 4, 'I'), OrderField::None},
      {"an option at 7.3", FutOptOrder("TXO22000A7", 'B', 7.3, 5), OrderField::None},
      {"an option at 455", FutOptOrder("TXO21000A7", 'B', 455, 1), OrderField::None},
      {"an option at 1210", FutOptOrder("TXO20000A7", 'B', 1210, 1), OrderField::None},
      {"a futures price off the point", FutOptOrder("TXFA7", 'B', 22000.5, 1), OrderField::Price},
      {"an option at 52.5 (ticks of 1 from 50)", FutOptOrder("TXO22000A7", 'B', 52.5, 1), OrderField::Price},
      {"an option at 7.35", FutOptOrder("TXO22000A7", 'B', 7.35, 1), OrderField::Price},
      {"an option at 1205", FutOptOrder("TXO20000A7", 'B', 1205, 1), OrderField::Price},
      {"above the limit up", FutOptOrder("TXFA7", 'B', 24201, 1), OrderField::Price},
      {"below the limit down", FutOptOrder("TXFA7", 'S', 19799, 1), OrderField::Price},
      {"a market order that stays", FutOptOrder("TXFA7", 'B', 0, 1, 4, 'R'), OrderField::Cond},
      {"no contracts", FutOptOrder("TXFA7", 'B', 22000, 0), OrderField::Quantity},
      {"101 futures", FutOptOrder("TXFA7", 'B', 22000, 101), OrderField::Quantity},
      {"200 options", FutOptOrder("TXO22000A7", 'B', 7.3, 200), OrderField::None},
      {"201 options", FutOptOrder("TXO22000A7", 'B', 7.3, 201), OrderField::Quantity},
      {"a stock code", FutOptOrder("2330", 'B', 575, 1), OrderField::Symbol},
      {"a code with a quote", FutOptOrder("TXF'A7", 'B', 22000, 1), OrderField::Symbol},
      {"no side", FutOptOrder("TXFA7", 0, 22000, 1), OrderField::Side},
      {"no price", FutOptOrder("TXFA7", 'B', -1, 1), OrderField::Price},
  };
  for (const FieldCase& c : cases) {
    const OrderCheck check = CheckFutOptOrderFields(c.order, c.order.DealType == 2 ? nullptr : &limits);
    EXPECT_EQ(check.field, c.field) << c.what << ": " << check.Text().GetString();
  }
  // A pair's price is the difference of its legs' prices: zero and below zero are prices, on the
  // tick of their size.
  const struct {
    int dealType;
    const char *first, *second;
    double price;
    OrderField field;
  } pairs[] = {
      {6, "TXFA7", "TXFB7", -5, OrderField::None},           {6, "TXFA7", "TXFB7", 0, OrderField::None},
      {6, "TXFA7", "TXFB7", 12, OrderField::None},           {6, "TXFA7", "TXFB7", -5.5, OrderField::Price},
      {3, "TXO22000A7", "TXO22100A7", -52.5, OrderField::Price}, {3, "TXO22000A7", "TXO22100A7", -52, OrderField::None},
      {3, "TXO22000A7", "TXO22100A7", -7.3, OrderField::None},  {6, "TXFA7", "TXFB7", -2e7, OrderField::Price},
  };
  for (const auto& p : pairs) {
    COrder o = FutOptOrder(p.first, 'B', p.price, 1);
    o.DealType = p.dealType;
    o.ProdID2 = p.second;
    o.QtyAry[5] = 'S';
    const OrderCheck check = CheckFutOptOrderFields(o, nullptr);
    EXPECT_EQ(check.field, p.field) << p.first << " " << p.price << ": " << check.Text().GetString();
  }
  COrder noAccount = FutOptOrder("TXFA7", 'B', 22000, 1);
  noAccount.AccDeal = "";
  EXPECT_EQ(CheckFutOptOrderFields(noAccount, nullptr).field, OrderField::Account);
  const struct {
    const char* contract;
    const char* quote;
  } ids[] = {{"TXFA7", "FITXA7.TF"}, {"MXFL6", "FIMTXL6.TF"}, {"TXO22000M7", "TXO22000M7.TF"}, {"TXO1", ""}, {"2330", ""}};
  for (const auto& id : ids) EXPECT_EQ(FutOptQuoteId(id.contract), id.quote) << id.contract;
}

COrder HKOrder(const char* symbol, int side, int ot, double price, int shares) {
  COrder o = StockOrder("B01-A1", symbol, side, price, shares);
  o.DealType = 4;
  o.OT = ot;
  return o;
}

TEST(OrderFieldCheck, HongKongOrdersGoOnTheirLadderInWholeLots) {
  const struct {
    const char* what;
    COrder order;
    int lot;
    OrderField field;
  } cases[] = {
      {"an enhanced limit buy of two lots", HKOrder("0005", 'B', 12, 62.5, 800), 400, OrderField::None},
      {"62.55 is on the 0.05 ladder", HKOrder("0005", 'B', 12, 62.55, 400), 400, OrderField::None},
      {"62.52 is not", HKOrder("0005", 'B', 12, 62.52, 400), 400, OrderField::Price},
      {"0.249 (ticks of 0.001)", HKOrder("8001", 'B', 12, 0.249, 1000), 1000, OrderField::None},
      {"0.252 (ticks of 0.005 from 0.25)", HKOrder("8001", 'B', 12, 0.252, 1000), 1000, OrderField::Price},
      {"380.2 (ticks of 0.2)", HKOrder("0700", 'S', 12, 380.2, 100), 100, OrderField::None},
      {"380.1", HKOrder("0700", 'S', 12, 380.1, 100), 100, OrderField::Price},
      {"no price on a limit order", HKOrder("0005", 'B', 12, 0, 400), 400, OrderField::Price},
      {"an at-auction order has none", HKOrder("0005", 'S', 10, 0, 400), 400, OrderField::None},
      {"another order type", HKOrder("0005", 'B', 11, 62.5, 400), 400, OrderField::Kind},
      {"part of a lot", HKOrder("0005", 'B', 12, 62.5, 1000), 400, OrderField::Quantity},
      {"no shares", HKOrder("0005", 'B', 12, 62.5, 0), 400, OrderField::Quantity},
      {"10000 lots", HKOrder("0005", 'B', 12, 62.5, 4000000), 400, OrderField::Quantity},
      {"an unknown lot takes any shares", HKOrder("0005", 'B', 12, 62.5, 7), 0, OrderField::None},
      {"a Taiwan code", HKOrder("2330A", 'B', 12, 62.5, 400), 400, OrderField::Symbol},
      {"six digits", HKOrder("000005", 'B', 12, 62.5, 400), 400, OrderField::Symbol},
      {"no side", HKOrder("0005", 0, 12, 62.5, 400), 400, OrderField::Side},
  };
  for (const auto& c : cases) {
    const OrderCheck check = CheckHKOrderFields(c.order, c.lot);
    EXPECT_EQ(check.field, c.field) << c.what << ": " << check.Text().GetString();
  }
  const struct {
    const char* typed;
    const char* code;
  } codes[] = {{"0005", "0005"}, {"5", "0005"}, {"0005.hk", "0005"}, {" 700.HK ", "0700"}, {"2330.TW", ""}, {"AB", ""}, {"123456", ""}};
  for (const auto& c : codes) EXPECT_EQ(CTradeBarHK::StockCode(c.typed), c.code) << c.typed;
}

TEST(OpenInterest, EqualPositionsMergeAndAGainNeedsAPrice) {
  auto position = [](const char* contract, int side, int contracts, double cost, const char* currency = "TWD") {
    COrder o = FutOptOrder(contract, side, cost, contracts);
    o.Currency = currency;
    o.Amt[0] = 10.0 * contracts;
    o.AttrValue1 = 100.0 * contracts;
    o.OIMark = 20250300 + contracts;  // the later day the more contracts
    o.OIMark2 = o.OIMark;
    return o;
  };
  COrder flagged = position("TXFA7", 'B', 5, 22000);
  flagged.Offset = 1;
  const std::vector<COrder> merged = MergeOpenInterest({position("TXFA7", 'B', 1, 22000), position("TXFA7", 'S', 2, 22100),
                                                        position("TXFA7", 'B', 3, 22040), position("TXFA7", 'B', 1, 22000, "USD"),
                                                        position("TXO22000A7", 'B', 2, 80), flagged});
  ASSERT_EQ(merged.size(), 5u) << "another side, currency or offset flag stays apart";
  EXPECT_EQ(merged[4].Vol, 5);
  EXPECT_EQ(merged[0].Vol, 4);
  EXPECT_DOUBLE_EQ(merged[0].Price, 22030) << "the cost weighted by the contracts";
  EXPECT_DOUBLE_EQ(merged[0].Amt[0], 40);
  EXPECT_DOUBLE_EQ(merged[0].AttrValue1, 400) << "the extra attribute summed";
  EXPECT_EQ(merged[0].OIMark, 20250303) << "the latest mark of the three";
  EXPECT_EQ(merged[0].OIMark2, 20250303);
  const struct {
    COrder p;
    double current, gain;
  } gains[] = {
      {position("TXFA7", 'B', 2, 22000), 22010, 200 * 10 * 2},
      {position("TXFA7", 'S', 1, 22000), 22010, -200 * 10},
      {position("MXFA7", 'B', 1, 22000), 21990, -50 * 10},
      {position("TXO22000A7", 'S', 3, 80), 75.5, 50 * 4.5 * 3},
      {position("TXFA7", 'B', 1, 22000), kNoPriceValue, kNoPriceValue},
      {position("TXFA7", 'B', 1, 22000), 0, kNoPriceValue},
  };
  for (const auto& g : gains) EXPECT_DOUBLE_EQ(OpenInterestGain(g.p, g.current), g.gain) << g.p.ProdID << " " << g.current;
  COrder losing = position("TXFA7", 'B', 1, 22000);
  losing.Amt[0] = -1250;
  CModeViewFutOptOIRec row(losing, kNoPriceValue);
  auto gainColour = [&row] {
    XTP_REPORTRECORDITEM_DRAWARGS args{};
    args.pItem = row.GetItem(4);
    XTP_REPORTRECORDITEM_METRICS metrics;
    metrics.clrForeground = RGB(1, 2, 3);
    row.GetItemMetrics(&args, &metrics);
    return metrics.clrForeground;
  };
  EXPECT_EQ(row.GetItem(4)->GetCaption(nullptr), "-1,250") << "without a price the record's own gain";
  EXPECT_EQ(gainColour(), RGB(255, 0, 0)) << "a loss in red";
  row.SetGain(12345);
  EXPECT_EQ(row.GetItem(4)->GetCaption(nullptr), "12,345");
  EXPECT_NE(gainColour(), RGB(255, 0, 0));
  row.SetGain(kNoPriceValue);
  EXPECT_EQ(row.GetItem(4)->GetCaption(nullptr), "-1,250") << "the price gone: the record's again";
  EXPECT_EQ(row.GetItem(2)->GetHyperlinksCount(), 1) << "the contracts are the closing order's link";
  COrder even = position("TXFA7", 'B', 1, 22000);
  even.Amt[0] = 0;
  EXPECT_EQ(CModeViewFutOptOIRec(even, kNoPriceValue).GetItem(4)->GetCaption(nullptr), "0") << "nothing gained shows 0";
}

TEST(OpenInterest, CombinationsOfTheSameLegsMergeAndTakeBothLegsGains) {
  auto combo = [](const char* leg2, int side2, int contracts, double cost, double cost2) {
    COrder o = FutOptOrder("TXFA7", 'B', cost, contracts);
    o.DealType = 6;
    o.ProdID2 = leg2;
    o.QtyAry[5] = side2;
    o.Vol2 = contracts;
    o.Price2 = cost2;
    o.Amt[2] = 5.0 * contracts;
    o.AttrValue2 = 7.0 * contracts;
    return o;
  };
  const std::vector<COrder> merged =
      MergeOpenInterest({combo("TXFB7", 'S', 1, 22000, 22050), combo("TXFB7", 'S', 3, 22040, 22090),
                         combo("TXFB7", 'B', 1, 22000, 22050), combo("TXFC7", 'S', 1, 22000, 22050)});
  ASSERT_EQ(merged.size(), 3u) << "another second leg or its side stays apart";
  EXPECT_EQ(merged[0].Vol, 4);
  EXPECT_EQ(merged[0].Vol2, 4);
  EXPECT_DOUBLE_EQ(merged[0].Price, 22030);
  EXPECT_DOUBLE_EQ(merged[0].Price2, 22080) << "the second leg's cost weighted by its contracts";
  EXPECT_DOUBLE_EQ(merged[0].Amt[2], 20);
  EXPECT_DOUBLE_EQ(merged[0].AttrValue2, 28) << "the second leg's extra attribute summed";
  EXPECT_DOUBLE_EQ(merged[2].AttrValue2, 7) << "a single combination keeps its own";
  // Long the near month, short the far: 200 x (22010 - 22000) - 200 x (22070 - 22050).
  const COrder spread = combo("TXFB7", 'S', 1, 22000, 22050);
  EXPECT_DOUBLE_EQ(OpenInterestGain(spread, 22010, 22070), 200.0 * 10 - 200.0 * 20);
  EXPECT_DOUBLE_EQ(OpenInterestGain(spread, 22010, kNoPriceValue), kNoPriceValue) << "both legs need a price";
  EXPECT_DOUBLE_EQ(OpenInterestGain(spread, 22010), kNoPriceValue) << "one price values no combination";
  CModeViewFutOptOIRec row(spread, kNoPriceValue);
  EXPECT_EQ(row.GetItem(0)->GetCaption(nullptr).Find("TXFB7"), -1) << "the row names its first leg";
  ASSERT_TRUE(row.HasChildren()) << "the second leg in a row under it";
  auto* leg = dynamic_cast<CModeViewFutOptOIRec*>(row.GetChilds()->GetAt(0));
  ASSERT_NE(leg, nullptr);
  EXPECT_NE(leg->GetItem(0)->GetCaption(nullptr).Find("TXFB7"), -1);
  EXPECT_EQ(leg->GetItem(1)->GetCaption(nullptr), TradeString(37144)) << "the second leg's side";
  EXPECT_EQ(leg->GetItemCount(), 3);
  EXPECT_EQ(leg->GetOrder(), row.GetOrder()) << "the leg shows the position's own order";
  EXPECT_EQ(row.GetSideBackColor(), GetColor(40)) << "a combination's rows take the second leg's side";
  EXPECT_EQ(leg->GetSideBackColor(), GetColor(40));
  EXPECT_FALSE(CModeViewFutOptOIRec(FutOptOrder("TXFA7", 'B', 22000, 1), kNoPriceValue).HasChildren()) << "one leg, one row";
  EXPECT_EQ(row.GetItem(4)->GetCaption(nullptr), "5") << "without prices both legs' gains of the record";
  COrder named = spread;
  named.Currency = "TWD";
  EXPECT_EQ(CModeViewFutOptOIRec(named, kNoPriceValue).GetItem(5)->GetCaption(nullptr), "TWD");
  named.CurrencyName = "NT dollar";
  EXPECT_EQ(CModeViewFutOptOIRec(named, kNoPriceValue).GetItem(5)->GetCaption(nullptr), "NT dollar")
      << "the broker's name of the currency";
}

// The stock view's sells of the day's start (column 1) and of today's buys (column 3): q0 the
// day's start, q3 bought, q4 working sells, q5 sold, q6 what can be sold.
TEST(HoldingPicker, TheDayStartAndTodaysBuysOfferWhatIsNotBeingSoldUpToWhatCanBeSold) {
  const struct {
    const char* what;
    int q0, q3, q4, q5, q6, right, dayStart, bought;
  } cases[] = {
      {"day trade, working sells within today's buys", 3000, 2000, 1000, 0, 4000, 1, 3000, 2000},
      {"day trade, working sells beyond today's buys", 3000, 1000, 2000, 0, 4000, 1, 2000, 1000},
      {"day trade, working sells beyond the day's start", 1000, 3000, 2000, 0, 4000, 1, 1000, 2000},
      {"day trade, working sells equal to today's buys", 3000, 1000, 1000, 0, 4000, 1, 3000, 1000},
      {"any other day-trade answer counts as one", 3000, 2000, 1000, 0, 4000, 2, 3000, 2000},
      {"no day trade: the start less all working sells", 3000, 1000, 1000, 0, 4000, 0, 2000, -1},
      {"no day trade: today's sales do not count, what can be sold does", 3000, 1000, 1000, 500, 1500, 0, 1500, -1},
      {"day trade, sold from the start: no more than can be sold", 3000, 0, 0, 1000, 2000, 1, 2000, 0},
      {"day trade, today's buys sold again", 0, 1000, 0, 1000, 0, 1, 0, 0},
      {"more working sells than held", 1000, 0, 3000, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    int q[28] = {};
    q[0] = c.q0, q[3] = c.q3, q[4] = c.q4, q[5] = c.q5, q[6] = c.q6;
    EXPECT_EQ(std::min(CStockHoldingDlg::DayStartToSell(q, c.right), q[6]), c.dayStart) << c.what;
    if (c.bought >= 0) {
      EXPECT_EQ(std::min(CStockHoldingDlg::BoughtToSell(q), q[6]), c.bought) << c.what;
    }
  }
}

// A Hong Kong holding before its row: slot 1 today's buys, slot 2 what may still be sold (the
// previous holding and today's buys less the shares held back and those of working sells, not
// clamped); a holding with none of the three above 0 is no row.
TEST(HoldingPicker, AHongKongHoldingShowsWhatMayBeSoldAndNothingLeftIsNoRow) {
  const struct {
    const char* what;
    int q0, q3, q4, working, sellable;
    bool row;
  } cases[] = {
      {"held and bought", 2000, 400, 0, 0, 2400, true},
      {"less held back and working sells", 2000, 400, 200, 800, 1400, true},
      {"all of it offered", 2000, 0, 0, 2000, 0, true},
      {"bought today only", 0, 400, 0, 400, 0, true},
      {"nothing held, a sell working", 0, 0, 0, 800, -800, false},
      {"nothing at all", 0, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    COrder h;
    h.QtyAry[0] = c.q0, h.QtyAry[3] = c.q3, h.QtyAry[4] = c.q4, h.Vol2 = c.working;
    EXPECT_EQ(static_cast<bool>(CHKHoldingDlg::PrepareHolding(&h)), c.row) << c.what;
    EXPECT_EQ(h.QtyAry[1], c.q3) << c.what;
    EXPECT_EQ(h.QtyAry[2], c.sellable) << c.what;
    EXPECT_EQ(CHKHoldingDlg::SellableShares(h), c.sellable) << c.what;
  }
}

// The holdings are asked for the foreign markets' trade date of the service, not another date
// type's.
TEST(HoldingPicker, TheHongKongHoldingsAreAskedForTheForeignMarketsTradeDate) {
  const bool started = DealMgr() == nullptr;
  CDealMgr* deal = started ? DealMgrStart() : DealMgr();
  ASSERT_NE(deal, nullptr);
  auto midnight = [](int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_isdst = -1;
    return static_cast<int>(std::mktime(&t));
  };
  const Vorn_TDATE stock{midnight(2020, 1, 2), 0, 0, 0}, foreign{midnight(2026, 6, 30), 0, 0, 0};
  ASSERT_TRUE(VornSetTDate("HKDATE", deal->ConvertTT2TDateType(4), &stock));
  ASSERT_TRUE(VornSetTDate("HKDATE", deal->ConvertTT2TDateType(100), &foreign));
  EXPECT_EQ(CHKHoldingDlg::QueryTradeDate("HKDATE"), 20260630) << "the foreign date type's, not the stock one's";
  if (started) DealMgrStop();
}

// The open positions are asked for the trade date of the trade type's date type: the futures
// market's for futures, options and all of them, not the stock market's.
TEST(OpenInterest, ThePositionsAreAskedForTheFuturesMarketsTradeDate) {
  const bool started = DealMgr() == nullptr;
  CDealMgr* deal = started ? DealMgrStart() : DealMgr();
  ASSERT_NE(deal, nullptr);
  auto midnight = [](int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_isdst = -1;
    return static_cast<int>(std::mktime(&t));
  };
  const Vorn_TDATE stock{midnight(2020, 1, 2), 0, 0, 0}, futures{midnight(2026, 6, 30), 0, 0, 0};
  ASSERT_TRUE(VornSetTDate("OIDATE", deal->ConvertTT2TDateType(4), &stock));
  ASSERT_TRUE(VornSetTDate("OIDATE", deal->ConvertTT2TDateType(7), &futures));
  for (int type : {5, 6, 7, 8, 10}) EXPECT_EQ(COpenInterestDlg::QueryTradeDate("OIDATE", type), 20260630) << type;
  EXPECT_EQ(COpenInterestDlg::QueryTradeDate("OIDATE", 0), 20200102) << "a stock kind takes the stock date";
  if (started) DealMgrStop();
}

// A main frame whose active trade pane holds a service's key.
class CTradePaneFrame : public CFrameWnd, public IDesktopFrame {
 public:
  CString key;
  int GetActiveDesktopID() const override { return 3; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  CString GetActiveTradePaneKey() override { return key; }
};

class OrderEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(
        server_, 5000000, "<ServiceInfo><Footer Id='2' Height='22'>&lt;b&gt;Note&lt;/b&gt;</Footer></ServiceInfo>"));
    frame_ = new tradetest::CLayoutFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 300)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    deal_ = DealMgr();
    deal_->SetOrderConfirm([this](CWnd*, const CString& form) {
      forms_.push_back(form.GetString());
      return IDYES;
    });
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
    view_ = new CViewTrade;
    ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59648));
    view_->SendMessage(WM_INITIALUPDATE, 0, 0);
    form_ = view_->GetTradeBar().GetActiveTradeDlg();
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    delete view_;
    usertest::Pump();
    YorvPFini();
    DealMgrStop();
    StockMgrStop();
    server_->Stop();
  }
  // Serves messages until the picker's query has ended with rows (bounded, so a lost answer
  // fails the test's next check).
  static void WaitForRows(CStockHoldingDlg* picker) {
    for (int i = 0; i < 30000 && (picker->IsQueryRunning() || picker->GetRowCount() == 0); ++i) {
      usertest::Pump();
      Sleep(1);
    }
  }
  void Enter(const char* symbol, const char* price, const char* qty, int side) {
    form_->SetFieldText(CTradeBarStock::kIdSymbol, symbol);
    form_->SetFieldText(CTradeBarStock::kIdPrice, price);
    form_->SetFieldText(CTradeBarStock::kIdQuantity, qty);
    form_->SetSide(side);
  }
  sim::LedgerRows Orders() { return server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {}); }
  // The holder's futures account F01-A123 beside the stock account, with TXFA7 on the books.
  void AddFuturesAccount() {
    server_->FuturesLedger().AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
    server_->FuturesLedger().AddAccount("A123", 5000000, "");
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    tradetest::AddCustomerAccount(ts, 2, "F01-A123");
    ts->Release();
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  CViewTrade* view_ = nullptr;
  CTradeBarStock* form_ = nullptr;
  CDealMgr* deal_ = nullptr;
  std::vector<std::string> messages_, forms_;
};

// A form's footer note shows the view's footer of that index; a note without data shows none.
TEST_F(OrderEntry, AFormsFooterNoteShowsTheViewsFooterOfThatIndex) {
  view_->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarShowFooter), 0);
  EXPECT_EQ(view_->GetFooterWnd(), nullptr);
  view_->SetFooterId(1);  // the note's index counts from the view's own footer
  TradeBarFooterNote note;
  note.nIndex = 1;
  EXPECT_EQ(view_->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarShowFooter), reinterpret_cast<LPARAM>(&note)), 0);
  ASSERT_NE(view_->GetFooterWnd(), nullptr);
  EXPECT_EQ(view_->GetFooterWndHeight(), 22);
}

// The form's fields flow onto the next row where it is narrow; a label goes with its field, so
// no row ends in a label whose field stands on the next.
// An order without an account takes the active service's first account of the kind asked for,
// with the key the service gave it; an order with an account keeps it.
TEST_F(OrderEntry, AnOrderWithoutAnAccountTakesTheFirstOfItsKindWithItsKey) {
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  const struct {
    int type;
    const char *id, *key;
  } accounts[] = {{2, "F01-7", "KEY-F7"}, {2, "F01-8", "KEY-F8"}, {4, "B02-9", "KEY-B9"}};
  for (const auto& acc : accounts) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = acc.type;
    YorvCopyField(a.TradeID, sizeof a.TradeID, acc.id);
    YorvCopyField(a.TradeKey, sizeof a.TradeKey, acc.key);
    ts->AddAccount(&a);
  }
  ts->Release();
  const struct {
    int kind;
    const char* given;
    BOOL filled;
    const char *id, *key;
  } cases[] = {{2, "", TRUE, "F01-7", "KEY-F7"}, {1, "", TRUE, "B01-A123", ""}, {3, "", FALSE, "", ""},
               {2, "F01-8", TRUE, "F01-8", ""}};
  for (const auto& c : cases) {
    COrder o;
    o.AccDeal = c.given;
    EXPECT_EQ(c.filled, CViewTrade::FillOrderAccount(c.kind, &o)) << c.kind;
    EXPECT_EQ(std::string(c.id), o.AccDeal.GetString()) << c.kind;
    EXPECT_EQ(std::string(c.key), o.AccKey.GetString()) << c.kind;
  }
}

// Before an order is taken into a grid it gets the service's first account of its kind and a
// new order's status bits; a refused one is taken only on Yes to its reason and the question
// (after its symbol for stock orders), and a spread is never held back.
TEST_F(OrderEntry, ARefusedOrderIsTakenOnlyWhenTheCustomerSaysYes) {
  int answer = IDNO;
  std::vector<std::pair<std::string, UINT>> asked;
  CViewTrade::SetMessageSink([&](CWnd*, const CString& text, UINT type) {
    asked.emplace_back(text.GetString(), type);
    return answer;
  });
  const std::string question = OrderEntryString(kStrTakeAnyway).GetString();
  COrder good = StockOrder("", "2330", 'B', 575, 1000);
  good.Flags = ORDER_FLAG_SENT | ORDER_FLAG_STRATEGY;
  ASSERT_TRUE(view_->CheckStockOrder(&good));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(good.AccDeal, "B01-A123");
  EXPECT_EQ(good.AccUI, "B01-A123");
  EXPECT_EQ(good.Flags, ORDER_FLAG_STRATEGY | 0x10u) << "the view's own row mark stays, the sent bit does not";

  COrder futures;
  futures.DealType = 1;
  futures.ProdID = "TXFA7";
  futures.BS = 'B';
  EXPECT_FALSE(view_->CheckFutOptOrder(&futures)) << "no futures account";
  EXPECT_TRUE(asked.empty());
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());

  const struct {
    int dealType;
    int answer;
    BOOL taken;
    const char* prefix;  // before the reason; nullptr: nothing asked
  } cases[] = {{0, IDNO, FALSE, "2330: "}, {0, IDYES, TRUE, "2330: "}, {1, IDNO, FALSE, ""}, {1, IDYES, TRUE, ""},
               {6, IDNO, TRUE, nullptr}};
  for (const auto& c : cases) {
    COrder o = c.dealType == 0 ? StockOrder("", "2330", 'B', 575, 0) : futures;  // no quantity
    o.DealType = c.dealType;
    if (c.dealType == 6) o.ProdID2 = "TXFB7";
    answer = c.answer;
    asked.clear();
    EXPECT_EQ(c.taken, c.dealType == 0 ? view_->CheckStockOrder(&o) : view_->CheckFutOptOrder(&o)) << c.dealType;
    if (c.prefix == nullptr) {
      EXPECT_TRUE(asked.empty()) << c.dealType;
      continue;
    }
    ASSERT_EQ(asked.size(), 1u) << c.dealType;
    const std::string reason = view_->GetLastCheck().Text().GetString();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(asked[0].first, c.prefix + reason + "\n\n" + question) << c.dealType;
    EXPECT_EQ(asked[0].second, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)) << "No by default";
  }
}

TEST_F(OrderEntry, ALabelGoesOntoTheNextRowWithItsField) {
  struct Probe : CTradeBarStock {
    using CTradeBarForm::FieldFlow;
  };
  CWnd a, label, field;
  for (CWnd* w : {&a, &label, &field})
    ASSERT_TRUE(w->CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 1, 1), frame_, 0));
  Probe::FieldFlow flow(200);
  flow.Place(a, 100);
  flow.Place(label, 40, 18, 60);  // 40 more would fit the row, not with its 60-pixel field
  flow.Place(field, 60);
  CRect ra, rl, rf;
  a.GetWindowRect(&ra);
  label.GetWindowRect(&rl);
  field.GetWindowRect(&rf);
  EXPECT_GT(rl.top, ra.top) << "the label starts the next row";
  EXPECT_EQ(rl.top, rf.top) << "beside its field";
  EXPECT_LT(rl.left, rf.left);
}

TEST_F(OrderEntry, ALimitBuyEnteredInTheFormReachesTheLedgerAndIsCancelled) {
  EXPECT_EQ(form_->GetFieldText(CTradeBarStock::kIdAccount), "B01-A123") << "the service's stock account";
  Enter("2330.TW", "575", "2", 'B');
  COrder order;
  form_->BuildOrder(&order);
  ASSERT_TRUE(view_->SendSingleOrder(&order)) << order.StatusText.GetString();
  EXPECT_FALSE(order.OrderNo.IsEmpty());
  ASSERT_EQ(forms_.size(), 1u) << "the order form was confirmed once";
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["aid"], "A123");
  EXPECT_EQ(rows[0]["stock"], "2330");
  EXPECT_EQ(rows[0]["bs"], "B");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 575.0);
  EXPECT_EQ(rows[0]["qoriginal"], "2000") << "two board lots";
  EXPECT_EQ(rows[0]["order_no"], order.OrderNo.GetString());

  // The send button does the same and says the order's number.
  Enter("2330", "570", "1", 'S');
  server_->Ledger().SetHolding("A123", "2330", 0, 3000, 500.0);
  ASSERT_TRUE(form_->Send());
  EXPECT_NE(form_->GetStatus().Find(Orders().back()["order_no"].c_str()), -1) << form_->GetStatus().GetString();
  EXPECT_EQ(Orders().back()["bs"], "S");

  ASSERT_TRUE(deal_->SendOrder(&order, AUTH_CANCEL, nullptr, nullptr)) << order.StatusText.GetString();
  EXPECT_EQ(Orders()[0]["qcancel"], "2000") << "the first order is cancelled whole";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OrderEntry, ABadFieldIsRefusedByNameAndNothingIsSent) {
  const struct {
    const char* symbol;
    const char* price;
    const char* qty;
    int side;
    UINT field;
  } cases[] = {
      {"2330", "575.5", "1", 'B', kStrFieldPrice},
      {"2330", "57a", "1", 'B', kStrFieldPrice},
      {"2330", "575", "0", 'B', kStrFieldQuantity},
      {"2330", "575", "1.5", 'B', kStrFieldQuantity},
      {"2330", "575", "500", 'B', kStrFieldQuantity},
      {"", "575", "1", 'B', kStrFieldSymbol},
      {"0005.hk", "66", "1", 'B', kStrFieldSymbol},
      {"FITX*1.TF", "17000", "1", 'B', kStrFieldSymbol},
      {"2330", "575", "1", 0, kStrFieldSide},
  };
  for (const auto& c : cases) {
    messages_.clear();
    Enter(c.symbol, c.price, c.qty, c.side);
    EXPECT_FALSE(form_->Send()) << c.symbol << " " << c.price << " " << c.qty;
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].find(OrderEntryString(c.field).GetString()), 0u) << messages_[0];
    EXPECT_EQ(form_->GetStatus().GetString(), messages_[0]) << "the form says it too";
  }
  EXPECT_TRUE(forms_.empty()) << "no order reached the confirmation";
  EXPECT_TRUE(Orders().empty());
  // Another market's symbol is refused as such, not for a field it was never checked against.
  messages_.clear();
  Enter("0005.hk", "66", "1", 'B');
  EXPECT_FALSE(form_->Send());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(OrderEntryString(kStrOtherMarket).GetString()), std::string::npos) << messages_[0];
  // Both Taiwan markets' suffixes, in either case, name the stock itself.
  for (const char* symbol : {"2330.TW", "2330.tw", "2330.TWO"}) {
    Enter(symbol, "575", "1", 'B');
    COrder order;
    form_->BuildOrder(&order);
    EXPECT_EQ(order.ProdID, "2330") << symbol;
  }
  // A disconnected service takes no order at all.
  view_->SetTradeService("BRK", FALSE);
  Enter("2330", "575", "1", 'B');
  EXPECT_FALSE(form_->Send());
  EXPECT_EQ(form_->GetStatus(), OrderEntryString(kStrNotConnectedOrder));
  EXPECT_TRUE(Orders().empty());
}

TEST_F(OrderEntry, TheHoldingPickerListsTheAccountsHoldingsAndFillsASell) {
  server_->Ledger().SetHolding("A123", "2330", 0, 3000, 500.0);
  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetRowCount(), 1);
  CXTPReportRecord* row = picker->GetReport()->GetRecords()->GetAt(0);
  EXPECT_NE(row->GetItem(0)->GetCaption(nullptr).Find("2330"), -1);
  EXPECT_EQ(row->GetItem(1)->GetCaption(nullptr), "3") << "three lots at the day's start";
  EXPECT_EQ(row->GetItem(1)->GetHyperlinksCount(), 1) << "the quantity to sell is a link";
  EXPECT_EQ(row->GetItem(2)->GetHyperlinksCount(), 0);
  EXPECT_NE(dynamic_cast<CReportRecordItemLinkNumber*>(row->GetItem(1)), nullptr) << "a link is drawn underlined";
  EXPECT_EQ(dynamic_cast<CReportRecordItemLinkNumber*>(row->GetItem(2)), nullptr);
  EXPECT_FALSE(picker->OrderFromCell(0, 2)) << "working buys make no order";

  ASSERT_TRUE(picker->OrderFromCell(0, 1));
  EXPECT_EQ(form_->GetFieldText(CTradeBarStock::kIdSymbol), "2330");
  EXPECT_EQ(form_->GetFieldText(CTradeBarStock::kIdQuantity), "3");
  form_->SetFieldText(CTradeBarStock::kIdPrice, "580");
  ASSERT_TRUE(form_->Send()) << form_->GetStatus().GetString();
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["bs"], "S");
  EXPECT_EQ(rows[0]["qoriginal"], "3000");
  EXPECT_TRUE(messages_.empty());
}

// The holding pickers list the accounts of their markets and those of no particular market,
// never a futures account.
TEST_F(OrderEntry, TheHoldingPickerListsTheAccountsOfTheStockMarkets) {
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  const struct {
    int type;
    const char* id;
  } accounts[] = {{0, "A01-1"}, {2, "F01-2"}, {3, "H01-3"}, {4, "B02-4"}};
  for (const auto& acc : accounts) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = acc.type;
    YorvCopyField(a.TradeID, sizeof a.TradeID, acc.id);
    ts->AddAccount(&a);
  }
  ts->Release();
  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < picker->GetAccountCombo().GetCount(); ++i) {
    CString text;
    picker->GetAccountCombo().GetLBText(i, text);
    listed.emplace_back(text.GetString());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"B01-A123", "A01-1", "H01-3", "B02-4"}));
  // The first account's kind chooses: a stock or Hong Kong account is selected (the views and
  // the column button follow it), any other kind leaves the choice to the user.
  struct Probe : CStockHoldingDlg {
    using CStockHoldingDlg::SelectFilledAccount;
  };
  Probe probe;
  ASSERT_TRUE(probe.Create(frame_, CPoint(10, 10), nullptr));
  const struct {
    int first, selected;
    BOOL views, columns;
  } firsts[] = {{1, 0, TRUE, TRUE}, {3, 0, FALSE, FALSE}, {4, -1, TRUE, FALSE}, {0, -1, TRUE, FALSE}};
  for (const auto& f : firsts) {
    probe.GetAccountCombo().SetCurSel(-1);
    probe.GetDlgItem(kHoldingColumnsId)->ShowWindow(SW_HIDE);
    probe.SelectFilledAccount({f.first, 0, 3, 4});
    EXPECT_EQ(probe.GetAccountCombo().GetCurSel(), f.selected) << f.first;
    EXPECT_EQ((probe.GetDlgItem(kHoldingViewMenuId)->GetStyle() & WS_VISIBLE) != 0, f.views != FALSE) << f.first;
    EXPECT_EQ((probe.GetDlgItem(kHoldingColumnsId)->GetStyle() & WS_VISIBLE) != 0, f.columns != FALSE) << f.first;
  }
  probe.DestroyWindow();
  // The Hong Kong picker takes the service's foreign accounts and those of no particular market.
  CHKHoldingDlg hk;
  ASSERT_TRUE(hk.Create(frame_, CPoint(10, 10), nullptr));
  listed.clear();
  for (int i = 0; i < hk.GetAccountCombo().GetCount(); ++i) {
    CString text;
    hk.GetAccountCombo().GetLBText(i, text);
    listed.emplace_back(text.GetString());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"A01-1", "H01-3"}));
  hk.DestroyWindow();
}

// A window of the stock manager's list that keeps the announcements it is handed.
class CAnnounceRecorder : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PICKER_REQUERY) seen.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The holdings follow the account: a pushed fill, the owner's refresh and another window's
// announcement of the stock market make the showing picker ask again; its own announcement,
// another market's and anything while it is hidden do not. The user's query announces itself.
// A request a trade view tracks, which counts its cancels.
class HeldRequest final : public ITSRequest {
 public:
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void GetIds(int*, int*) override {}
  int AddAccount(const YorvP_ACCOUNT_INFO*) override { return 0; }
  void SetCASign(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR) override {}
  int Start(const YorvP_NOTIFY*) override { return 0; }
  int Call(CRequestNotify*) override { return 0; }
  int CallNoWait() override { return 0; }
  BOOL IsRunning() override { return TRUE; }
  void Cancel() override { ++cancels; }
  BOOL GetResult(ITSResult**) override { return FALSE; }
  CString GetName() override { return "held"; }
  BOOL SignWith(ICAPlugin*, LPCSTR, LPCSTR, LPCSTR) override { return FALSE; }
  CString GetErrorText() override { return ""; }
  ULONG refs = 1;
  int cancels = 0;
};

TEST_F(OrderEntry, TheHoldingPickerAsksAgainAfterAFillAndOnTheStockMarketsAnnouncements) {
  CStockMgr2* stocks = StockMgrStart();
  ASSERT_TRUE(stocks->Create(frame_, TRUE));
  CAnnounceRecorder recorder;
  ASSERT_TRUE(recorder.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), frame_, 4711));
  stocks->AddNotifyWnd(recorder.GetSafeHwnd());
  server_->Ledger().SetHolding("A123", "2330", 0, 3000, 500.0);
  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetRowCount(), 1);
  usertest::Pump();
  EXPECT_TRUE(recorder.seen.empty()) << "an automatic query announces nothing";
  // The holdings of the stock accounts' trade day, asked by the picker itself.
  auto holdingsAsked = [this] {
    std::optional<sim::BrokerageRequest> asked;
    for (const sim::BrokerageRequest& r : server_->Requests())
      if (r.page == "eRtPosition2") asked = r;
    return asked;
  };
  ASSERT_TRUE(holdingsAsked());
  EXPECT_EQ(holdingsAsked()->Param("p0").value_or("").size(), 8u) << "YYYYMMDD";
  EXPECT_EQ(holdingsAsked()->Param("p1"), "1") << "an automatic query";

  // A fill of 2317 reaches the books; its push reaches the picker through the stock manager.
  server_->Ledger().SetHolding("A123", "2317", 0, 2000, 100.0);
  YorvNotifyRecord fill{};
  ::SendMessage(stocks->GetSafeHwnd(), WM_PICKER_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill));
  EXPECT_TRUE(picker->IsQueryRunning()) << "a pushed fill asks again";
  for (int i = 0; i < 30000 && (picker->IsQueryRunning() || picker->GetRowCount() < 2); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  EXPECT_EQ(picker->GetRowCount(), 2) << "the filled stock is listed";

  const HWND self = picker->GetSafeHwnd(), other = recorder.GetSafeHwnd();
  struct Case {
    const char* what;
    bool shown;
    UINT msg;
    WPARAM w;
    LPARAM l;
    bool asks;
  } cases[] = {
      {"another window's stock announcement", true, WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(other), 1, true},
      {"the owner's unnamed announcement", true, WM_PICKER_REQUERY, 0, 0, true},
      {"its own announcement", true, WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(self), 1, false},
      {"a futures announcement", true, WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(other), 2, false},
      {"a Hong Kong announcement", true, WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(other), 3, false},
      {"the owner's refresh", true, WM_PICKER_REFRESH, 0, 0, true},
      {"a stock announcement while hidden", false, WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(other), 1, false},
      {"a fill while hidden", false, WM_PICKER_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill), false},
      {"a refresh while hidden", false, WM_PICKER_REFRESH, 0, 0, false},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
      usertest::Pump();
      Sleep(1);
    }
    picker->ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
    // The owner's refresh comes from the owner, the rest through the stock manager.
    ::SendMessage(c.msg == WM_PICKER_REFRESH ? self : stocks->GetSafeHwnd(), c.msg, c.w, c.l);
    EXPECT_EQ(static_cast<bool>(picker->IsQueryRunning()), c.asks) << c.what;
  }
  picker->ShowWindow(SW_SHOW);
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  recorder.seen.clear();

  picker->SendMessage(WM_COMMAND, MAKEWPARAM(kHoldingQueryId, BN_CLICKED), 0);
  for (int i = 0; i < 30000 && (picker->IsQueryRunning() || recorder.seen.empty()); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  ASSERT_EQ(recorder.seen.size(), 1u) << "the user's query announces itself once";
  EXPECT_EQ(holdingsAsked()->Param("p1"), "0") << "the user's query";
  EXPECT_EQ(recorder.seen[0].first, reinterpret_cast<WPARAM>(self));
  EXPECT_EQ(recorder.seen[0].second, 1) << "as the stock market's";
  EXPECT_FALSE(picker->IsQueryRunning()) << "and does not answer its own announcement";
  // A service notice (kind 8) checks the connection: the service is logged in, so the accounts
  // are listed anew and asked again; a notice without a service's key or of another kind is not
  // the picker's.
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  CAccountPickerWnd::ServiceNotice notice{};
  EXPECT_EQ(picker->SendMessage(WM_PICKER_SERVICE, 8, reinterpret_cast<LPARAM>(&notice)), 0);
  std::strcpy(notice.szKey, "BRK");
  EXPECT_EQ(picker->SendMessage(WM_PICKER_SERVICE, 12, reinterpret_cast<LPARAM>(&notice)), 0);
  EXPECT_FALSE(picker->IsQueryRunning());
  EXPECT_EQ(picker->SendMessage(WM_PICKER_SERVICE, 8, reinterpret_cast<LPARAM>(&notice)), 1);
  EXPECT_TRUE(picker->IsQueryRunning());
  EXPECT_EQ(picker->GetAccountCombo().GetCount(), 1);
  EXPECT_EQ(picker->GetAccountCombo().GetCurSel(), 0);
  // The login server's connection notices (kind 3, type 18): 0 drops the query in flight and
  // looks at the connection, 2 looks at it; other numbers, types and texts are not the picker's.
  struct NoticeCase {
    const char* what;
    int type;
    const char* text;
    LRESULT answer;
    bool asksAgain;
  } notices[] = {
      {"the connection goes", 18, "0 closing", 1, true},
      {"the connection is ready", 18, "2 ready", 1, true},
      {"another number", 18, "1 other", 0, false},
      {"a text without a number", 18, "ready", 0, false},
      {"an empty text", 18, "", 0, false},
      {"another type", 4, "2 ready", 0, false},
  };
  for (const NoticeCase& c : notices) {
    for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
      usertest::Pump();
      Sleep(1);
    }
    ASSERT_FALSE(picker->IsQueryRunning());
    char record[CAccountPickerWnd::kNoticeSize] = {};
    const int32_t type = c.type;
    std::memcpy(record + CAccountPickerWnd::kNoticeTypeAt, &type, sizeof type);
    std::strcpy(record + CAccountPickerWnd::kNoticeTextAt, c.text);
    EXPECT_EQ(picker->SendMessage(WM_PICKER_SERVICE, 3, reinterpret_cast<LPARAM>(record)), c.answer) << c.what;
    EXPECT_EQ(static_cast<bool>(picker->IsQueryRunning()), c.asksAgain) << c.what;
  }
  // The service disconnected: the trade views' requests in flight are cancelled, the accounts
  // and rows go.
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  ITSObject* ts = deal_->GetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ts->SetState(0);
  HeldRequest inFlight;
  deal_->TrackRequest(&inFlight);
  EXPECT_EQ(picker->SendMessage(WM_PICKER_SERVICE, 8, reinterpret_cast<LPARAM>(&notice)), 1);
  EXPECT_EQ(inFlight.cancels, 1) << "a trade view's request in flight is cancelled";
  EXPECT_EQ(picker->GetAccountCombo().GetCount(), 0);
  EXPECT_EQ(picker->GetRowCount(), 0);
  EXPECT_FALSE(picker->IsQueryRunning());
  ts->SetState(2);
  ts->Release();
  stocks->RemoveNotifyWnd(recorder.GetSafeHwnd());
  recorder.DestroyWindow();
}

// The holding picker's three views of one answer: day-trade shortcuts where the brokerage lets
// the account trade the stock within the day, odd shares, and the emerging board.
TEST_F(OrderEntry, ThePickersViewsOfferDayTradesOddLotsAndTheEmergingBoard) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddStock("2317", "Hon Hai", 200.0);
  books.AddStock("7781", "Emerging", 35.5);
  books.SetStockDayTrade("2317", 0);
  books.SetEmergingStock("7781");
  books.SetAccountDayTrade("A123", true);
  books.SetHolding("A123", "2330", 0, 3250, 500.0);  // three lots and 250 odd shares
  books.SetHolding("A123", "2317", 0, 2000, 190.0);
  books.SetHolding("A123", "7781", 0, 3500, 32.0);
  auto trade = [&](const char* bs, const char* stock, const char* lots) {
    sim::LedgerOrderRequest o;
    o.aid = "A123", o.tt = "0", o.ot = "0", o.bs = bs, o.stock = stock, o.quantity = lots, o.priceType = "L", o.price = "580";
    const sim::LedgerResult placed = books.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.code;
    auto no = books.Query("SELECT order_no, qoriginal FROM orders WHERE oid = ?1", {std::to_string(placed.id)});
    ASSERT_TRUE(books.Fill(no[0]["order_no"], std::atoll(no[0]["qoriginal"].c_str()), 580).ok());
  };
  auto working = [&](const char* stock, const char* lots) {
    sim::LedgerOrderRequest o;
    o.aid = "A123", o.tt = "0", o.ot = "0", o.bs = "S", o.stock = stock, o.quantity = lots, o.priceType = "L", o.price = "999";
    ASSERT_TRUE(books.PlaceOrder(o).ok());
  };
  books.AddStock("0050", "ETF", 180.0);
  books.AddStock("2412", "Chunghwa", 120.0);
  books.SetHolding("A123", "0050", 0, 2000, 170.0);
  books.SetHolding("A123", "2412", 0, 2000, 110.0);
  trade("B", "2330", "1");
  trade("S", "2330", "5");  // beyond the holding: sold first, nothing left to sell
  trade("B", "2317", "1");
  working("2317", "1");     // not day-traded: a working sell counts against the day's start
  trade("S", "0050", "1");  // one of two lots sold: one left
  trade("B", "2412", "2");
  trade("S", "2412", "1");  // day-traded: the sale offsets today's buys first

  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetViewKind(), 1);
  ASSERT_EQ(picker->GetRowCount(), 4) << "the emerging-board holding is not the stock view's";
  auto row = [&](int i) { return picker->GetReport()->GetRecords()->GetAt(i); };
  auto rowOf = [&](const char* stock) {
    for (int i = 0; i < picker->GetRowCount(); ++i)
      if (row(i)->GetItem(0)->GetCaption(nullptr).Find(stock) != -1) return i;
    return -1;
  };
  EXPECT_EQ(row(rowOf("2317"))->GetItem(3)->GetHyperlinksCount(), 0) << "2317 is not day-traded";
  EXPECT_FALSE(picker->OrderFromCell(rowOf("2317"), 3));
  EXPECT_EQ(row(rowOf("2330"))->GetItem(3)->GetHyperlinksCount(), 1) << "today's buy of 2330 sells within the day";
  EXPECT_EQ(row(rowOf("2330"))->GetItem(5)->GetHyperlinksCount(), 1) << "what was sold first is bought back";
  // Each link's order never sells more than the books let the account sell (lots "" = no order).
  const struct {
    const char* stock;
    int column;
    const char* side;
    const char* lots;
  } clicks[] = {{"2330", 1, "S", ""},  {"2330", 3, "S", ""},  {"2330", 5, "B", "5"}, {"2317", 1, "S", "1"},
                {"0050", 1, "S", "1"}, {"2412", 1, "S", "2"}, {"2412", 3, "S", "2"}};
  for (const auto& c : clicks) {
    const int r = rowOf(c.stock);
    ASSERT_NE(r, -1) << c.stock;
    if (*c.lots == '\0') {
      EXPECT_FALSE(picker->OrderFromCell(r, c.column)) << c.stock << " " << c.column;
      continue;
    }
    ASSERT_TRUE(picker->OrderFromCell(r, c.column)) << c.stock << " " << c.column;
    COrder order;
    form_->BuildOrder(&order);
    EXPECT_EQ(order.BS, c.side[0]) << c.stock << " " << c.column;
    EXPECT_EQ(form_->GetFieldText(CTradeBarStock::kIdQuantity), c.lots) << c.stock << " " << c.column;
    EXPECT_EQ(order.TT, 0);
  }
  // The 0050 sale proposed is one the books take.
  ASSERT_TRUE(picker->OrderFromCell(rowOf("0050"), 1));
  form_->SetFieldText(CTradeBarStock::kIdPrice, "180");
  EXPECT_TRUE(form_->Send()) << form_->GetStatus().GetString();

  // The odd-lot view: the odd shares, sold as an odd-lot order.
  ASSERT_TRUE(picker->SwitchView(2));
  ASSERT_EQ(picker->GetRowCount(), 1) << "only 2330 holds odd shares";
  EXPECT_EQ(row(0)->GetItem(1)->GetCaption(nullptr), "250");
  ASSERT_TRUE(picker->OrderFromCell(0, 1));
  COrder odd;
  form_->BuildOrder(&odd);
  EXPECT_EQ(odd.TT, 1);
  EXPECT_EQ(odd.Vol, 250);
  EXPECT_EQ(odd.BS, 'S');

  // The emerging board: its holdings in shares, sold as orders of that board.
  ASSERT_TRUE(picker->SwitchView(3));
  ASSERT_EQ(picker->GetRowCount(), 1);
  EXPECT_NE(row(0)->GetItem(0)->GetCaption(nullptr).Find("7781"), -1);
  EXPECT_EQ(row(0)->GetItem(1)->GetCaption(nullptr), "3,500");
  ASSERT_TRUE(picker->OrderFromCell(0, 1));
  COrder emerging;
  form_->BuildOrder(&emerging);
  EXPECT_EQ(emerging.TT, 9);
  EXPECT_EQ(emerging.Vol, 3500);
  // A dismissed menu only empties the grid; the view stays.
  EXPECT_FALSE(picker->SwitchView(0));
  EXPECT_EQ(picker->GetRowCount(), 0);
  EXPECT_EQ(picker->GetViewKind(), 3);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(OrderEntry, ACreditViewOrdersOnMarginAndThePickerSellsAMarginHolding) {
  view_->SetTradeType(1);
  EXPECT_EQ(form_->GetCreditType(), 3) << "a credit order view opens on margin";
  Enter("2330", "575", "1", 'B');
  ASSERT_TRUE(form_->Send()) << form_->GetStatus().GetString();
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0]["ot"], "3");

  // A margin holding's day's-start lots, clicked in the picker, become a margin sell.
  view_->SetTradeType(0);
  server_->Ledger().SetHolding("A123", "2330", 1, 2000, 500.0);
  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetRowCount(), 1);
  ASSERT_TRUE(picker->OrderFromCell(0, 7));
  EXPECT_EQ(form_->GetCreditType(), 3);
  EXPECT_EQ(form_->GetFieldText(CTradeBarStock::kIdQuantity), "2");
  form_->SetFieldText(CTradeBarStock::kIdPrice, "580");
  ASSERT_TRUE(form_->Send()) << form_->GetStatus().GetString();
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_EQ(Orders()[1]["bs"], "S");
  EXPECT_EQ(Orders()[1]["ot"], "3");
}

// No trade type (-1) leaves the form as it was; a service that does not trade now sends nothing
// and says so.
TEST_F(OrderEntry, NoTradeTypeLeavesTheFormAndAStoppedServiceSendsNothing) {
  view_->SetTradeType(1);
  view_->SetTradeType(static_cast<DWORD>(-1));
  EXPECT_EQ(form_->GetCreditType(), 3) << "still on margin";
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  ts->SetState(0);
  ts->Release();
  Enter("2330", "575", "1", 'B');
  COrder order;
  form_->BuildOrder(&order);
  EXPECT_FALSE(view_->SendSingleOrder(&order));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], OrderEntryString(kStrTradingStopped).GetString());
  EXPECT_TRUE(forms_.empty()) << "nothing reached the confirmation";
  EXPECT_TRUE(Orders().empty());
}

// An order loaded from an account view keeps its credit kind, whether the view names it as the
// form does (3 margin, 4 short) or by the holding's record kind (5 margin, 6 short).
TEST_F(OrderEntry, ALoadedOrderKeepsItsCreditKind) {
  const struct { int ot, expect; } cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 3}, {6, 4}, {9, 0}};
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "2330";
    o.BS = 'S';
    o.OT = c.ot;
    o.Vol = 2000;
    o.Price = 580;
    ASSERT_TRUE(form_->LoadOrder(1, &o));
    EXPECT_EQ(form_->GetCreditType(), c.expect) << "record kind " << c.ot;
  }
}

// A two-leg order typed into the futures form, FIRST/SECOND, keeps both codes whole and an options
// pair goes to the books as one options order.
TEST_F(OrderEntry, AnOptionsSpreadTypedInTheFuturesFormIsBookedAsAnOptionsOrder) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  server_->FuturesLedger().AddContract("TXO22000A7", "call", "1", 120, 50, 10000);
  server_->FuturesLedger().AddContract("TXO22100A7", "call", "1", 80, 50, 10000);
  auto* view = new CViewTradeFutOpt;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59650));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  CTradeBarFutOpt* form = view->GetTradeBar().GetActiveFutOptDlg();
  ASSERT_NE(form, nullptr);
  const std::string typed = "TXO22000A7.TF/TXO22100A7.TF";
  CWnd* contract = form->GetDlgItem(CTradeBarFutOpt::kIdContract);
  ASSERT_NE(contract, nullptr);
  for (char c : typed) contract->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarFutOpt::kIdContract)), typed);
  form->SetFieldText(CTradeBarFutOpt::kIdContract, "TXO22000A7/TXO22100A7");
  form->SetFieldText(CTradeBarFutOpt::kIdPrice, "40");
  ASSERT_TRUE(form->Send()) << form->GetStatus().GetString();
  const auto rows = server_->FuturesLedger().Query("SELECT * FROM fut_orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("product_type"), "1");
  EXPECT_EQ(rows[0].at("comm2"), "TXO22100A7");
  view->DestroyWindow();
  delete view;
}

TEST_F(OrderEntry, AFuturesOrderEnteredInTheFuturesViewReachesTheFuturesBook) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  auto* view = new CViewTradeFutOpt;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59650));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  CTradeBarFutOpt* form = view->GetTradeBar().GetActiveFutOptDlg();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(view->GetTradeBar().GetActiveTradeDlg(), nullptr);
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdAccount), "F01-A123") << "only the futures account";
  auto futures = [this] { return server_->FuturesLedger().Query("SELECT * FROM fut_orders ORDER BY oid", {}); };

  form->SetFieldText(CTradeBarFutOpt::kIdContract, "txfa7");
  form->SetFieldText(CTradeBarFutOpt::kIdPrice, "22000.5");
  form->SetFieldText(CTradeBarFutOpt::kIdQuantity, "2");
  EXPECT_FALSE(form->Send()) << "off the point";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].find(OrderEntryString(kStrFieldPrice).GetString()), 0u) << messages_[0];
  EXPECT_TRUE(futures().empty());

  form->SetFieldText(CTradeBarFutOpt::kIdPrice, "22001");
  form->SetSide('S');
  form->SetFieldText(CTradeBarFutOpt::kIdOffset, OrderEntryString(kStrOffsetClose));
  ASSERT_TRUE(form->Send()) << form->GetStatus().GetString();
  auto rows = futures();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["aid"], "A123");
  EXPECT_EQ(rows[0]["comm"], "TXFA7");
  EXPECT_EQ(rows[0]["bs"], "S");
  EXPECT_EQ(rows[0]["qoriginal"], "2") << "contracts, not board lots";
  EXPECT_EQ(rows[0]["offset"], "1");
  EXPECT_EQ(rows[0]["product_type"], "0");
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 22001.0);
  EXPECT_NE(form->GetStatus().Find(rows[0]["order_no"].c_str()), -1) << form->GetStatus().GetString();
  // A market order goes as IOC once the price type says market.
  form->SetFieldText(CTradeBarFutOpt::kIdPriceType, OrderEntryString(kStrMarketPrice));
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdCond), "IOC");

  // Two buys filled on the books are one long position of 3 in the open-interest picker; its
  // contracts' click fills the form with the closing sell.
  sim::FuturesOrderRequest buy;
  buy.aid = "A123";
  buy.productType = "0";
  buy.comm = "TXFA7";
  buy.bs = "B";
  buy.priceType = "L";
  buy.quantity = "2";
  for (const char* price : {"22000", "22003"}) {
    buy.price = price;
    const sim::LedgerResult placed = server_->FuturesLedger().PlaceOrder(buy);
    ASSERT_TRUE(placed.ok()) << placed.message;
    const std::string no = server_->FuturesLedger().Query("SELECT order_no FROM fut_orders WHERE oid = ?1",
                                                          {std::to_string(placed.id)})[0]["order_no"];
    ASSERT_TRUE(server_->FuturesLedger().Fill(no, std::string(price) == "22000" ? 2 : 1, std::atof(price)).ok());
  }
  // Its answer asks for the futures and options holdings of every service anew.
  std::vector<int> refreshed;
  COpenInterestDlg::SetHoldingsRefresh([&refreshed](int type) { refreshed.push_back(type); });
  COpenInterestDlg* picker = form->OpenPositions();
  ASSERT_NE(picker, nullptr);
  for (int i = 0; i < 30000 && (picker->IsQueryRunning() || picker->GetRowCount() == 0); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  COpenInterestDlg::SetHoldingsRefresh(nullptr);
  EXPECT_EQ(refreshed, std::vector<int>{2});
  {
    // The positions of the futures accounts' trade day, of every kind, asked by the picker.
    std::optional<sim::BrokerageRequest> asked;
    for (const sim::BrokerageRequest& r : server_->Requests())
      if (r.page == "efPosition") asked = r;
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Param("p0").value_or("").size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked->Param("p1"), std::to_string(COrderUtil::Transform(7)));
    EXPECT_EQ(asked->Param("p2"), "1") << "an automatic query";
  }
  ASSERT_EQ(picker->GetRowCount(), 1);
  CXTPReportRecord* row = picker->GetReport()->GetRecords()->GetAt(0);
  EXPECT_NE(row->GetItem(0)->GetCaption(nullptr).Find("TXFA7"), -1);
  EXPECT_EQ(row->GetItem(2)->GetCaption(nullptr), "3");
  EXPECT_EQ(row->GetItem(3)->GetCaption(nullptr), "22001.00");
  EXPECT_EQ(row->GetItem(4)->GetCaption(nullptr), "-600") << "no quote: the gain the books answered";
  EXPECT_FALSE(picker->OrderFromCell(0, 3)) << "only the contracts make an order";
  // The kind list shows the last answer again: no options position, then the futures one.
  picker->SetKindFilter(2);
  EXPECT_EQ(picker->GetRowCount(), 0);
  picker->SetKindFilter(1);
  ASSERT_EQ(picker->GetRowCount(), 1);
  // The trade-type menu's choice: the old answer under the new type at once, then a new query;
  // a dismissed menu or an unknown type changes nothing.
  EXPECT_EQ(picker->GetTradeType(), 5);
  picker->ChooseTradeType(6);
  EXPECT_EQ(picker->GetTradeType(), 6);
  EXPECT_EQ(picker->GetRowCount(), 0) << "no options position in the last answer";
  EXPECT_TRUE(picker->IsQueryRunning());
  CString caption;
  picker->GetTypeButton().GetWindowText(caption);
  EXPECT_EQ(caption.Find(OrderEntryString(59596)), 0) << "the options item's text";
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  picker->ChooseTradeType(0);
  picker->ChooseTradeType(8);
  EXPECT_EQ(picker->GetTradeType(), 6);
  EXPECT_FALSE(picker->IsQueryRunning());
  picker->ChooseTradeType(5);
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  ASSERT_EQ(picker->GetRowCount(), 1);
  row = picker->GetReport()->GetRecords()->GetAt(0);
  ASSERT_TRUE(picker->OrderFromCell(0, 2));
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdQuantity), "3");
  EXPECT_EQ(form->GetFieldText(CTradeBarFutOpt::kIdOffset), OrderEntryString(kStrOffsetClose));
  COrder closing;
  form->BuildOrder(&closing);
  EXPECT_EQ(closing.BS, 'S');
  EXPECT_EQ(closing.Offset, 1);
  EXPECT_EQ(closing.ProdID, "TXFA7");
  // The column button hides and shows the gains only; the currency column is made hidden and
  // the button leaves it so.
  CXTPReportColumns* columns = picker->GetReport()->GetColumns();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(columns->GetAt(i)->IsVisible(), i != 5) << "at first, column " << i;
  // The contract on the left, the side centred, the numbers and the currency on the right.
  const int alignments[] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(columns->GetAt(i)->GetAlignment() & (DT_LEFT | DT_CENTER | DT_RIGHT), alignments[i]) << i;
  picker->SendMessage(WM_COMMAND, MAKEWPARAM(kOIColumnsId, BN_CLICKED), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(columns->GetAt(i)->IsVisible(), i < 4) << "column " << i;
  picker->SendMessage(WM_COMMAND, MAKEWPARAM(kOIColumnsId, BN_CLICKED), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(columns->GetAt(i)->IsVisible(), i != 5) << "again, column " << i;
  // A quote notice of a position's contract values its row again at once; another symbol's
  // notice or an empty one takes no row. The rows an answer adds wait for the refresh timer,
  // whose tick shows them and clears the mark.
  const CString quoteId = FutOptQuoteId("TXFA7");
  ASSERT_FALSE(quoteId.IsEmpty());
  struct QuoteCase {
    const char* what;
    const char* symbol;
    bool taken;
  } quoteCases[] = {
      {"the contract's update", quoteId.GetString(), true},
      {"another contract", "MXFA7.TF", false},
      {"a notice without a symbol", "", false},
  };
  for (const QuoteCase& c : quoteCases) EXPECT_EQ(static_cast<bool>(picker->OnQuoteNotice(c.symbol)), c.taken) << c.what;
  for (WPARAM kind : {WPARAM(1), WPARAM(3), WPARAM(5), WPARAM(6)}) {
    char record[472] = {};
    std::strncpy(record, quoteId.GetString(), 19);
    EXPECT_EQ(picker->SendMessage(WM_PICKER_QUOTE, kind, reinterpret_cast<LPARAM>(record)), 1) << kind;
  }
  picker->SetKindFilter(1);
  EXPECT_TRUE(picker->IsRefreshPending()) << "rows added";
  picker->SendMessage(WM_TIMER, kOIQuoteTimer, 0);
  EXPECT_FALSE(picker->IsRefreshPending()) << "the tick showed them";
  // The futures picker follows the futures market's announcements and the owner's refresh only.
  for (auto [w, l, asks] : {std::tuple{WPARAM(1), LPARAM(1), false}, std::tuple{WPARAM(1), LPARAM(2), true},
                            std::tuple{reinterpret_cast<WPARAM>(picker->GetSafeHwnd()), LPARAM(2), false},
                            std::tuple{WPARAM(0), LPARAM(0), true}}) {
    for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
      usertest::Pump();
      Sleep(1);
    }
    picker->SendMessage(WM_PICKER_REQUERY, w, l);
    EXPECT_EQ(static_cast<bool>(picker->IsQueryRunning()), asks) << w << " " << l;
  }
  for (int i = 0; i < 30000 && picker->IsQueryRunning(); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  view->DestroyWindow();
  delete view;
}

TEST_F(OrderEntry, TheFuturesMultiRowGridTakesFuturesRowsAndSendsThemToTheFuturesBook) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  auto* grid = new CViewTradeMFutOpt;
  ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59651));
  grid->SendMessage(WM_INITIALUPDATE, 0, 0);
  CTradeBarFutOpt* form = grid->GetTradeBar().GetActiveFutOptDlg();
  ASSERT_NE(form, nullptr);
  form->SetFieldText(CTradeBarFutOpt::kIdContract, "TXFA7");
  form->SetFieldText(CTradeBarFutOpt::kIdPrice, "22001");
  form->SetFieldText(CTradeBarFutOpt::kIdQuantity, "2");
  EXPECT_TRUE(form->Send());
  form->SetFieldText(CTradeBarFutOpt::kIdQuantity, "101");
  EXPECT_FALSE(form->Send()) << "more contracts than one order carries";
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->GetRow(0)->GetItem(COrderEntryRec::kFoVolume)->GetCaption(nullptr), "2");
  EXPECT_NE(grid->GetRow(0)->GetItem(COrderEntryRec::kFoSymbol)->GetCaption(nullptr).Find("TXFA7"), -1)
      << "a futures row of the futures layout";
  // The contracts changed in the row's cell, as the grid tells an edit: too many are named at
  // once, and a good count clears the reason.
  auto edit = [&](int item, const char* text) {
    grid->GetRow(0)->GetItem(item)->OnEditChanged(nullptr, text);
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetGrid()->GetSafeHwnd();
    nm.hdr.idFrom = kMultiGridId;
    nm.hdr.code = XTP_NM_REPORT_VALUECHANGED;
    grid->GetGrid()->Populate();
    nm.pRow = grid->GetGrid()->GetRows()->GetAt(0);
    nm.pColumn = grid->GetGrid()->GetColumns()->Find(item);
    grid->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
  };
  edit(COrderEntryRec::kFoVolume, "150");
  EXPECT_EQ(grid->GetRow(0)->GetStatus().Find(OrderEntryString(kStrFieldQuantity)), 0) << grid->GetRow(0)->GetStatus();
  edit(COrderEntryRec::kFoVolume, "3");
  EXPECT_EQ(grid->GetRow(0)->GetStatus(), "");
  edit(COrderEntryRec::kFoPrice, "22001.5");
  EXPECT_EQ(grid->GetRow(0)->GetStatus().Find(OrderEntryString(kStrFieldPrice)), 0) << "off the point";
  edit(COrderEntryRec::kFoPrice, "22002");
  EXPECT_EQ(grid->GetRow(0)->GetStatus(), "");
  COrder handed = FutOptOrder("TXFA7", 'S', 22003, 1);
  handed.AccDeal = "";
  ASSERT_TRUE(grid->LoadOrders({handed}));
  EXPECT_EQ(grid->GetRow(0)->GetOrder()->AccDeal, "F01-A123") << "the handed order on top, on the first futures account";
  EXPECT_EQ(grid->SendChecked(), 2);
  auto rows = server_->FuturesLedger().Query("SELECT comm, bs, qoriginal FROM fut_orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 2u) << "each row once, top to bottom";
  EXPECT_EQ(rows[0]["bs"], "S");
  EXPECT_EQ(rows[1]["qoriginal"], "3") << "the count changed in place";
  EXPECT_TRUE(Orders().empty()) << "nothing reached the stock book";
  grid->DestroyWindow();
  delete grid;
}

TEST_F(OrderEntry, ABucketFileKeepsTheRowsAndADamagedOrForeignOneGivesNone) {
  auto* grid = new CViewTradeM;
  ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59652));
  grid->SendMessage(WM_INITIALUPDATE, 0, 0);
  COrder other = StockOrder("B01-Z999", "2330", 'B', 571, 1000);  // not this service's account
  ASSERT_TRUE(grid->LoadOrders({StockOrder("", "2330", 'B', 575, 2000), StockOrder("", "2330", 'S', 580, 10, 1)}));
  ASSERT_EQ(grid->GetRowCount(), 2);
  const CString folder = OrderBucketFolder();
  ASSERT_FALSE(folder.IsEmpty());
  const CString path = folder + "\\morning.xml";
  ASSERT_TRUE(grid->SaveBucket(path));
  // The same file with a row of another account beside them.
  std::vector<COrder> saved;
  CString error;
  ASSERT_TRUE(LoadOrderBucket(path, &saved, &error)) << error.GetString();
  ASSERT_EQ(saved.size(), 2u);
  // Each handed order stands on top of the ones before it; the file keeps them in the order
  // they came in, so loading it gives the grid back as it stood.
  EXPECT_EQ(saved[0].Vol, 2000) << "the bottom row first";
  saved.push_back(other);
  ASSERT_TRUE(SaveOrderBucket(path, saved));
  ASSERT_EQ(grid->LoadBucket(path), 2) << "the other account's order is dropped";
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetRow(0)->GetOrder()->TT, 1) << "the odd lot, handed last, stays one and on top";
  const COrder* first = grid->GetRow(1)->GetOrder();
  EXPECT_EQ(first->AccDeal, "B01-A123");
  EXPECT_EQ(first->Vol, 2000);
  EXPECT_DOUBLE_EQ(first->Price, 575);
  EXPECT_TRUE(messages_.empty());

  // Damaged files: each gives its reason and no rows.
  const std::string posix = PosixPathFromWin(path);
  const char* bad[] = {
      ("<DozovOrdersFile><Orders><Order><Volume>-5</Volume><Side>66</Side><Symbol>2330</Symbol></Order></Orders>"
       "</DozovOrdersFile>"),
      "<DozovOrdersFile><Orders><Order><Side>7</Side><Symbol>2330</Symbol></Order></Orders></DozovOrdersFile>",
      "<DozovOrdersFile><Orders><Order><Price>1e300</Price><Symbol>2330</Symbol></Order></Orders></DozovOrdersFile>",
      "<Other><Orders><Order><Side>66</Side><Symbol>2330</Symbol></Order></Orders></Other>",
      "<DozovOrdersFile><Orders><Order",
  };
  for (const char* text : bad) {
    std::ofstream(posix, std::ios::trunc) << text;
    EXPECT_EQ(grid->LoadBucket(path), -1) << text;
    EXPECT_EQ(grid->GetRowCount(), 0) << text;
    ASSERT_FALSE(messages_.empty()) << text;
    messages_.clear();
  }
  std::string longName(70, 'A');
  std::ofstream(posix, std::ios::trunc) << "<DozovOrdersFile><Orders><Order><Side>66</Side><Symbol>" << longName
                                        << "</Symbol></Order></Orders></DozovOrdersFile>";
  EXPECT_EQ(grid->LoadBucket(path), -1) << "a text longer than any symbol";
  {
    std::ofstream big(posix, std::ios::trunc);
    big << "<DozovOrdersFile><Orders>";
    for (int i = 0; i < kOrderBucketMaxOrders + 1; ++i) big << "<Order><Side>66</Side><Symbol>2330</Symbol></Order>";
    big << "</Orders></DozovOrdersFile>";
  }
  EXPECT_EQ(grid->LoadBucket(path), -1) << "more orders than a bucket holds";
  grid->DestroyWindow();
  delete grid;
}

TEST_F(OrderEntry, TheMultiRowGridSendsTheCheckedRowsOnceAndARefusedOneStopsThemWithItsReason) {
  auto* grid = new CViewTradeM;
  ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59649));
  grid->SendMessage(WM_INITIALUPDATE, 0, 0);
  CTradeBarStock* form = grid->GetTradeBar().GetActiveTradeDlg();
  ASSERT_NE(form, nullptr);
  // The form's order becomes a checked row instead of going out.
  form->SetFieldText(CTradeBarStock::kIdSymbol, "2330");
  form->SetFieldText(CTradeBarStock::kIdPrice, "575");
  form->SetFieldText(CTradeBarStock::kIdQuantity, "2");
  form->SetSide('B');
  EXPECT_TRUE(form->Send());
  // A bad one is refused at once and adds nothing.
  form->SetFieldText(CTradeBarStock::kIdPrice, "575.5");
  EXPECT_FALSE(form->Send());
  ASSERT_EQ(messages_.size(), 1u);
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_TRUE(Orders().empty()) << "nothing was sent yet";
  // Orders handed over by another window: one of them with a price off the ladder.
  ASSERT_TRUE(grid->LoadOrders({StockOrder("", "2330", 'B', 570, 1000), StockOrder("", "2330", 'B', 571.5, 1000)}));
  ASSERT_EQ(grid->GetRowCount(), 3);
  EXPECT_EQ(grid->GetRow(1)->GetOrder()->AccDeal, "B01-A123") << "the first stock account";

  // The refused row stops the send: nothing goes, its reason is said and it takes the focus.
  messages_.clear();
  EXPECT_EQ(grid->SendChecked(), 0);
  EXPECT_TRUE(Orders().empty());
  ASSERT_EQ(messages_.size(), 1u);
  COrderEntryRec* refused = nullptr;
  for (int i = 0; i < grid->GetRowCount(); ++i)
    if (grid->GetRow(i)->GetOrder()->Price == 571.5) refused = grid->GetRow(i);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(messages_[0], refused->GetStatus().GetString());
  ASSERT_NE(grid->GetGrid()->GetFocusedRow(), nullptr);
  EXPECT_EQ(grid->GetGrid()->GetFocusedRow()->GetRecord(), refused);
  // Left unchecked, the others go.
  refused->GetItem(COrderEntryRec::kCheck)->SetChecked(FALSE);
  EXPECT_EQ(grid->SendChecked(), 2);
  auto rows = Orders();
  ASSERT_EQ(rows.size(), 2u) << "each checked row once, top to bottom: the handed orders stand above the form's";
  EXPECT_DOUBLE_EQ(std::atof(rows[0]["price"].c_str()), 570.0);
  EXPECT_EQ(rows[1]["qoriginal"], "2000");
  ASSERT_EQ(grid->GetRowCount(), 1) << "the sent rows leave the grid";
  // Their numbers stay in the form's status line.
  for (const auto& row : rows)
    EXPECT_NE(form->GetStatus().Find(row.at("order_no").c_str()), -1) << form->GetStatus().GetString();
  const CString status = grid->GetRow(0)->GetStatus();
  EXPECT_EQ(status.Find(OrderEntryString(kStrFieldPrice)), 0) << status.GetString();
  EXPECT_NE(status.Find("571.5"), -1);
  EXPECT_EQ(grid->SendChecked(), 0);
  EXPECT_EQ(Orders().size(), 2u);
  EXPECT_EQ(forms_.size(), 1u) << "one confirmation for the rows sent together";

  // Kept rows stay, unchecked, so a second press sends nothing again.
  grid->CheckAll();
  CViewTrade::SetMessageSink([](CWnd*, const CString&, UINT) { return IDYES; });
  grid->DeleteChecked();
  EXPECT_EQ(grid->GetRowCount(), 0);
  grid->SetKeepRows(TRUE);
  ASSERT_TRUE(grid->LoadOrders({StockOrder("", "2330", 'B', 569, 1000)}));
  EXPECT_EQ(grid->SendChecked(), 1);
  EXPECT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->SendChecked(), 0);
  EXPECT_EQ(Orders().size(), 3u);
  grid->DestroyWindow();
  delete grid;
}

// The Hong Kong grid: the form's orders become rows, a row's order type takes its price away or
// brings it back, and the checked rows and a row's own button reach the foreign books once each.
// A foreign account in the holding picker: its Hong Kong holdings in their own view (no view
// menu, no column button, the kind column hidden), whose sellable shares make a sell; a stock
// account brings the stock view back.
TEST_F(OrderEntry, TheHoldingPickerShowsAForeignAccountsHongKongHoldingsInTheirOwnView) {
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  server_->ForeignLedger().SetHolding("A123", "0005", 2000, 58.0);
  server_->Ledger().SetHolding("A123", "2330", 0, 3000, 500.0);
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 3, "H01-A123");
  ts->Release();
  CStockHoldingDlg* picker = form_->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetViewKind(), 1);
  ASSERT_TRUE(picker->SelectAccount("H01-A123"));
  EXPECT_EQ(picker->GetViewKind(), 4);
  WaitForRows(picker);
  ASSERT_EQ(picker->GetRowCount(), 1);
  CXTPReportColumns* columns = picker->GetReport()->GetColumns();
  ASSERT_EQ(columns->GetCount(), 8);
  EXPECT_FALSE(columns->GetAt(0)->IsVisible());
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(columns->GetAt(i)->IsVisible()) << i;
  EXPECT_FALSE(picker->GetDlgItem(kHoldingViewMenuId)->IsWindowVisible());
  EXPECT_FALSE(picker->GetDlgItem(kHoldingColumnsId)->IsWindowVisible());
  CXTPReportRecord* held = picker->GetReport()->GetRecords()->GetAt(0);
  ASSERT_NE(dynamic_cast<CModeViewHKStockHoldingRec*>(held), nullptr);
  EXPECT_NE(held->GetItem(1)->GetCaption(nullptr).Find("0005"), -1);
  EXPECT_EQ(held->GetItem(7)->GetHyperlinksCount(), 1);
  EXPECT_FALSE(picker->OrderFromCell(0, 6)) << "only the sellable shares make an order";
  EXPECT_EQ(held->GetItem(6)->GetCaption(nullptr), "2,000") << "the position";
  ASSERT_TRUE(picker->OrderFromCell(0, 7));
  // The sell goes to the bar's Hong Kong form: the position, nothing bought or sold today, at
  // the books' close without a bid.
  CTradeBarHK* hk = view_->GetTradeBar().GetActiveHKDlg();
  ASSERT_NE(hk, nullptr);
  EXPECT_EQ(hk->GetFieldText(CTradeBarHK::kIdSymbol), "0005");
  EXPECT_EQ(hk->GetFieldText(CTradeBarHK::kIdQuantity), "2000");
  EXPECT_EQ(hk->GetFieldText(CTradeBarHK::kIdPrice), "62.5");
  COrder sale;
  hk->BuildOrder(&sale);
  EXPECT_EQ(sale.BS, 'S');
  EXPECT_EQ(sale.OT, kHKOrderEnhancedLimit) << "a Hong Kong sale names a Hong Kong order type";
  view_->GetTradeBar().ChangeTrade(0, FALSE);

  ASSERT_TRUE(picker->SelectAccount("B01-A123"));
  EXPECT_EQ(picker->GetViewKind(), 1);
  WaitForRows(picker);
  EXPECT_EQ(picker->GetRowCount(), 1);
  EXPECT_EQ(picker->GetReport()->GetColumns()->GetCount(), 19);
  EXPECT_TRUE(picker->GetDlgItem(kHoldingViewMenuId)->IsWindowVisible());
}

// The single Hong Kong order view, made by its class name: the bar's Hong Kong form, which takes
// a loaded order and sends it to the foreign books.
TEST_F(OrderEntry, TheHongKongOrderViewSendsItsFormsOrderToTheForeignBooks) {
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  deal_->SetProdLotSize("0005", 400);
  CRuntimeClass* cls = CRuntimeClass::FromName("CViewHKTrade");
  ASSERT_NE(cls, nullptr);
  std::unique_ptr<CViewTrade> view(dynamic_cast<CViewTrade*>(cls->CreateObject()));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59651));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  view->SetTradeType(3);
  CTradeBarHK* form = view->GetTradeBar().GetActiveHKDlg();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(view->GetTradeBar().GetActiveTradeDlg(), nullptr);
  COrder order;
  order.DealType = 4;
  order.ProdID = "0005";
  order.BS = 'B';
  order.Vol = 800;
  order.Price = 62.5;
  ASSERT_TRUE(view->LoadOrder(&order));
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdSymbol), "0005");
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdQuantity), "800");
  ASSERT_TRUE(form->Send()) << form->GetStatus().GetString();
  auto hk = server_->ForeignLedger().Query("SELECT * FROM hk_orders ORDER BY oid", {});
  ASSERT_EQ(hk.size(), 1u);
  EXPECT_EQ(hk[0]["stock"], "0005");
  EXPECT_EQ(hk[0]["qoriginal"], "800");
  view->DestroyWindow();
}

TEST_F(OrderEntry, TheHongKongGridSendsItsRowsToTheForeignBooks) {
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  deal_->SetProdLotSize("0005", 400);
  auto* grid = new CViewTradeMHK;
  ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59650));
  grid->SendMessage(WM_INITIALUPDATE, 0, 0);
  CTradeBarHK* form = grid->GetTradeBar().GetActiveHKDlg();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdAccount), "B01-A123") << "the sub-brokerage books the stock account";
  EXPECT_FALSE(grid->IsAccountColumnShown()) << "one account";
  form->SetFieldText(CTradeBarHK::kIdSymbol, "5.hk");
  form->SetFieldText(CTradeBarHK::kIdPrice, "62.5");
  form->SetFieldText(CTradeBarHK::kIdQuantity, "800");
  form->SetSide('B');
  EXPECT_TRUE(form->Send());
  form->SetFieldText(CTradeBarHK::kIdQuantity, "500");
  EXPECT_FALSE(form->Send()) << "not whole lots";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(OrderEntryString(kStrFieldQuantity).GetString()), std::string::npos) << messages_[0];
  ASSERT_EQ(grid->GetRowCount(), 1);
  // A stock order is no row of this grid.
  EXPECT_FALSE(grid->LoadOrders({StockOrder("", "2330", 'B', 575, 1000)}));
  COrder sell = HKOrder("0005", 'S', 12, 63, 400);
  sell.AccDeal = "";
  server_->ForeignLedger().SetHolding("A123", "0005", 1200, 58.0);
  ASSERT_TRUE(grid->LoadOrders({sell}));
  ASSERT_EQ(grid->GetRowCount(), 2);
  CHKOrderEntryRec* row = grid->GetHKRow(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetOrder()->AccDeal, "B01-A123");
  // At-auction: no price and a price cell that is off; enhanced limit brings a price back.
  auto* type = dynamic_cast<CLombRecItemCombo*>(row->GetItem(CHKOrderEntryRec::kOrderType));
  ASSERT_NE(type, nullptr);
  type->SetValue(kHKOrderAtAuction);
  ASSERT_TRUE(grid->ApplyHKCellEdit(row, CHKOrderEntryRec::kOrderType));
  EXPECT_EQ(row->GetOrder()->Price, 0.0);
  EXPECT_FALSE(row->GetItem(CHKOrderEntryRec::kPrice)->IsEditable());
  EXPECT_TRUE(row->GetStatus().IsEmpty()) << row->GetStatus().GetString();
  // A share count that is no whole lot names the quantity in the row's status.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CHKOrderEntryRec::kVolume));
  ASSERT_NE(volume, nullptr);
  volume->SetValue(300);
  grid->ApplyHKCellEdit(row, CHKOrderEntryRec::kVolume);
  EXPECT_EQ(row->GetStatus().Find(OrderEntryString(kStrFieldQuantity)), 0) << row->GetStatus().GetString();
  // A fraction of a share is refused with the check's text and the cell shows the quantity again.
  messages_.clear();
  volume->SetValue(2.5);
  EXPECT_FALSE(grid->ApplyHKCellEdit(row, CHKOrderEntryRec::kVolume));
  EXPECT_EQ(row->GetOrder()->Vol, 300);
  EXPECT_DOUBLE_EQ(volume->GetValue(), 300);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], COrderUtil::OrderCheckErrorString(-12, "", 999).GetString());
  EXPECT_EQ(grid->SendChecked(), 0) << "the refused row stops the send";
  EXPECT_TRUE(server_->ForeignLedger().Query("SELECT * FROM hk_orders", {}).empty());
  volume->SetValue(400);
  grid->ApplyHKCellEdit(row, CHKOrderEntryRec::kVolume);
  EXPECT_EQ(grid->SendChecked(), 2);
  EXPECT_EQ(grid->GetRowCount(), 0);
  auto hk = server_->ForeignLedger().Query("SELECT * FROM hk_orders ORDER BY oid", {});
  ASSERT_EQ(hk.size(), 2u) << "each row once";
  EXPECT_EQ(hk[0]["aid"], "A123");
  EXPECT_EQ(hk[0]["bs"], "B");
  EXPECT_EQ(hk[0]["ot"], "12");
  EXPECT_DOUBLE_EQ(std::atof(hk[0]["price"].c_str()), 62.5);
  EXPECT_EQ(hk[0]["qoriginal"], "800");
  EXPECT_EQ(hk[1]["bs"], "S");
  EXPECT_EQ(hk[1]["ot"], "10");
  EXPECT_DOUBLE_EQ(std::atof(hk[1]["price"].c_str()), 0.0);

  // A row's own send button sends that row alone; its delete button asks first.
  COrder first = HKOrder("0005", 'B', 12, 62.45, 400), second = HKOrder("0005", 'B', 12, 62, 400);
  first.AccDeal = second.AccDeal = "";
  ASSERT_TRUE(grid->LoadOrders({first, second}));
  ASSERT_EQ(grid->GetRowCount(), 2);
  EXPECT_TRUE(grid->RunRowButton(grid->GetHKRow(1), CHKOrderEntryRec::kCmdSendRow)) << grid->GetHKRow(1)->GetStatus().GetString();
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_DOUBLE_EQ(grid->GetHKRow(0)->GetOrder()->Price, 62.45);
  hk = server_->ForeignLedger().Query("SELECT * FROM hk_orders ORDER BY oid", {});
  ASSERT_EQ(hk.size(), 3u);
  EXPECT_DOUBLE_EQ(std::atof(hk[2]["price"].c_str()), 62.0);
  ASSERT_NE(grid->GetTradeBar().GetActiveForm(), nullptr);
  EXPECT_NE(grid->GetTradeBar().GetActiveForm()->GetStatus().Find(hk[2]["order_no"].c_str()), -1)
      << "the row left; the form's status line keeps its number";

  // The form's holding picker lists the account's Hong Kong holdings; the sellable shares (less
  // a working sell's) become a sell in the form at the holding's close without a quote.
  server_->ForeignLedger().SetHolding("A123", "0005", 2000, 58.0);
  sim::ForeignOrderRequest working{"A123", "0", "0005", "12", "S", "400", "70", "0", ""};
  ASSERT_TRUE(server_->ForeignLedger().PlaceOrder(working).ok());
  CHKHoldingDlg* picker = form->OpenHoldings();
  ASSERT_NE(picker, nullptr);
  for (int i = 0; i < 30000 && (picker->IsQueryRunning() || picker->GetRowCount() == 0); ++i) {
    usertest::Pump();
    Sleep(1);
  }
  ASSERT_EQ(picker->GetRowCount(), 1);
  CXTPReportRecord* held = picker->GetReport()->GetRecords()->GetAt(0);
  EXPECT_NE(held->GetItem(1)->GetCaption(nullptr).Find("0005"), -1);
  ASSERT_NE(dynamic_cast<CModeViewHKStockHoldingRec*>(held), nullptr);
  const COrder* shown = dynamic_cast<CStockTradeRec*>(held)->GetOrder();
  EXPECT_EQ(shown->QtyAry[1], shown->QtyAry[3]) << "today's buys";
  EXPECT_EQ(shown->QtyAry[2], 1200) << "less the 800 shares working sells offer";
  EXPECT_EQ(held->GetItem(7)->GetHyperlinksCount(), 1);
  EXPECT_EQ(picker->GetQuoteSymbols(), "0005.hk") << "the rows' quotes are subscribed";
  // The user's query without an account says so and puts the focus on the account list.
  std::vector<std::string> said;
  CHKHoldingDlg::SetMessageSink([&said](CWnd*, const CString& text, UINT) {
    said.push_back(text.GetString());
    return IDOK;
  });
  picker->GetAccountCombo().SetCurSel(-1);
  EXPECT_FALSE(picker->Query(TRUE));
  EXPECT_EQ(said.size(), 1u);
  EXPECT_EQ(::GetFocus(), picker->GetAccountCombo().GetSafeHwnd());
  CHKHoldingDlg::SetMessageSink(nullptr);
  picker->GetAccountCombo().SetCurSel(0);
  // A picker of a main frame lists the accounts of the service its active trade pane holds (the
  // trade API's active one when the pane holds none).
  for (const auto& [key, accounts] : {std::pair{"", 1}, std::pair{"BRK", 1}, std::pair{"ELSEWHERE", 0}}) {
    auto* main = new CTradePaneFrame;
    main->key = key;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CHKHoldingDlg other;
    ASSERT_TRUE(other.Create(main, CPoint(10, 10), nullptr));
    EXPECT_EQ(other.GetAccountCombo().GetCount(), accounts) << key;
    other.DestroyWindow();
    main->DestroyWindow();
  }
  EXPECT_FALSE(picker->OrderFromCell(0, 6)) << "the position makes no order";
  ASSERT_TRUE(picker->OrderFromCell(0, 7));
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdSymbol), "0005");
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdQuantity), "1200");
  EXPECT_EQ(form->GetFieldText(CTradeBarHK::kIdPrice), "62.5") << "the books' close";
  COrder sale;
  form->BuildOrder(&sale);
  EXPECT_EQ(sale.BS, 'S');
  int answer = IDNO;
  CViewTrade::SetMessageSink([&answer](CWnd*, const CString&, UINT) { return answer; });
  EXPECT_FALSE(grid->RunRowButton(grid->GetHKRow(0), CHKOrderEntryRec::kCmdDeleteRow));
  EXPECT_EQ(grid->GetRowCount(), 1) << "kept after a no";
  answer = IDYES;
  EXPECT_TRUE(grid->RunRowButton(grid->GetHKRow(0), CHKOrderEntryRec::kCmdDeleteRow));
  EXPECT_EQ(grid->GetRowCount(), 0);
  EXPECT_EQ(server_->ForeignLedger().Query("SELECT * FROM hk_orders", {}).size(), 4u) << "three sent rows and the working sell";
  grid->DestroyWindow();
  delete grid;
}

}  // namespace

// A Hong Kong order read back from a bucket is resolved against the broker's market list, as one
// entered in the form is; this service lists no market for it, so it is marked unknown (-1),
// while a Taiwan stock row read the same way is left alone.
TEST_F(OrderEntry, AHongKongOrderReadFromABucketIsResolvedAgainstTheBrokersMarkets) {
  const CString folder = OrderBucketFolder();
  ASSERT_FALSE(folder.IsEmpty());
  const CString path = folder + "\\hk.xml";
  COrder hk = HKOrder("0005", 'B', 12, 62.5, 800);
  hk.AccDeal = "B01-A123";
  ASSERT_TRUE(SaveOrderBucket(path, {hk, StockOrder("B01-A123", "2330", 'B', 575, 2000)}));
  auto* grid = new CViewTradeMHK;
  ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59653));
  grid->SendMessage(WM_INITIALUPDATE, 0, 0);
  ASSERT_EQ(grid->LoadBucket(path), 1) << "the grid takes the foreign order only";
  EXPECT_EQ(grid->GetRow(0)->GetOrder()->MarketNo[0], -1);
  auto* stocks = new CViewTradeM;
  ASSERT_TRUE(stocks->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 260), frame_, 59654));
  stocks->SendMessage(WM_INITIALUPDATE, 0, 0);
  ASSERT_EQ(stocks->LoadBucket(path), 1);
  EXPECT_EQ(stocks->GetRow(0)->GetOrder()->MarketNo[0], 0);
  grid->DestroyWindow();
  delete grid;
  stocks->DestroyWindow();
  delete stocks;
}
