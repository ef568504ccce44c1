// The side cell of the stock order and fill rows: one text for the same order in both grids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportSortKeys.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/pane/report_testutil.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "platform/win32/codepage.h"

namespace {

struct StockFillProbe : CQuickStockMatchQuery {
  using CQuickStockMatchQuery::CQuickStockMatchQuery;
  void Fill(const COrder& o) { FillCells(o, 0, 0); }
};
struct FutOptFillProbe : CQuickFutOptMatchQuery {
  using CQuickFutOptMatchQuery::CQuickFutOptMatchQuery;
  void Fill(const COrder& o, int nSub) { FillCells(o, nSub, 0); }
};
struct OverseasOrderProbe : CQuickOverseasAuthQuery {
  using CQuickOverseasAuthQuery::CQuickOverseasAuthQuery;
  void Fill(const COrder& o) { FillCells(o, 0, 0); }
};
struct OverseasFillProbe : CQuickOverseasMatchQuery {
  using CQuickOverseasMatchQuery::CQuickOverseasMatchQuery;
  void Fill(const COrder& o) { FillCells(o, 0, 0); }
};

// The credit kind, the side and, for odd lots and the like, the trade kind in brackets, in the
// order row's side cell, the fill row's and the order query view's row alike.
TEST(TradeReportSides, StockOrderFillAndQueryRowsNameTheCreditKindSideAndTradeKind) {
  CStockOrderSource orders(nullptr, nullptr);
  CStockMatchSource fills(nullptr, nullptr);
  reporttest::StockOrderProbe order(new COrder, &orders, TRUE);
  StockFillProbe fill(new COrder, &fills, TRUE);
  const struct {
    int ot, tt;
    char bs;
    const char* side;
  } cases[] = {
      {0, 0, 'B', "買進"},        {0, 0, 'S', "賣出"},          {0, 1, 'B', "買進(零股)"},
      {0, 1, 'S', "賣出(零股)"},  {5, 0, 'B', "融資買進"},      {6, 0, 'S', "融券賣出"},
      {0, 2, 'B', "買進(盤後)"},  {0, 11, 'S', "賣出(盤中零股)"},
  };
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "2330";
    o.OT = c.ot;
    o.TT = c.tt;
    o.BS = c.bs;
    o.Vol = o.MatchVol = 5;
    o.Price = 580;
    order.Fill(o);
    fill.Fill(o);
    EXPECT_EQ(std::string(order.GetCellText(5)), ACP(c.side)) << c.side;
    EXPECT_EQ(std::string(fill.GetCellText(3)), ACP(c.side)) << c.side;
    CStockQueryOrderRec query(FALSE, new CPtrArray, new COrder(o), TRUE, nullptr);
    ASSERT_NE(query.GetItem(6), nullptr);
    EXPECT_EQ(std::string(query.GetItem(6)->GetCaption(nullptr)), ACP(c.side)) << c.side;
  }
}

// An odd-lot order whose open volume comes back negative was ordered for that many shares more
// and has nothing open; the columns and their sort keys agree. An average price shows only when
// there is one.
TEST(TradeReportSides, AnOddLotOrderWithANegativeOpenVolumeCountsThoseSharesAsOrderedAndDone) {
  CStockOrderSource orders(nullptr, nullptr);
  reporttest::StockOrderProbe row(new COrder, &orders, TRUE);
  const struct {
    int tt, vol, remain, match;
    double price2;
    const char *ordered, *open, *done, *avg;
  } cases[] = {
      {1, 300, -200, 300, 21.5, "500", "0", "500", "21.50"},
      {1, 300, 100, 200, 0, "300", "100", "200", "--"},
      {0, 5, 2, 0, 0, "5", "2", "3", "--"},
      {0, 5, -1, 0, 0, "5", "0", "5", "--"},
  };
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "2330";
    o.TT = c.tt;
    o.BS = 'B';
    o.Vol = c.vol;
    o.RemainVol = c.remain;
    o.MatchVol = c.match;
    o.Price = 21.5;
    o.Price2 = c.price2;
    row.Fill(o);
    const std::string shares = c.tt == 1 ? std::string(row.GetCellText(8)).substr(std::strlen(c.ordered)) : "";
    EXPECT_EQ(std::string(row.GetCellText(8)), c.ordered + shares) << c.tt << " " << c.remain;
    EXPECT_EQ(std::string(row.GetCellText(9)), c.open + shares) << c.tt << " " << c.remain;
    EXPECT_EQ(std::string(row.GetCellText(14)), c.done + shares) << c.tt << " " << c.remain;
    EXPECT_EQ(std::string(row.GetCellText(11)), c.avg);
    // The sort keys weigh odd-lot shares in thousands (the volume unit is 1 here).
    const double weight = c.tt == 1 ? 0.001 : 1;
    EXPECT_DOUBLE_EQ(TradeReportSortKeyOf(0, false, 8, o).first.number, std::atof(c.ordered) * weight);
    EXPECT_DOUBLE_EQ(TradeReportSortKeyOf(0, false, 9, o).first.number, std::atof(c.open) * weight);
    EXPECT_DOUBLE_EQ(TradeReportSortKeyOf(0, false, 14, o).first.number, std::atof(c.done) * weight);
  }
}

// A foreign order's and fill's side: buy, sell or neither, the special session after it; a price
// not given reads "--", and the hidden price-kind column its number.
TEST(TradeReportSides, ForeignRowsNameTheSpecialSessionAndShowNoPriceAsADash) {
  COverseasOrderSource orders(nullptr, nullptr);
  COverseasMatchSource fills(nullptr, nullptr);
  OverseasOrderProbe order(new COrder, &orders, TRUE);
  OverseasFillProbe fill(new COrder, &fills, TRUE);
  const struct {
    char bs;
    int pt;
    const char* side;
  } cases[] = {{'B', 0, "買進"}, {'S', 0, "賣出"}, {'N', 0, "－"}, {'B', 5, "買進(特別時段)"}, {'S', 5, "賣出(特別時段)"}};
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "0700";
    o.BS = c.bs;
    o.PT = c.pt;
    o.Vol = 100;
    order.Fill(o);
    fill.Fill(o);
    EXPECT_EQ(std::string(order.GetCellText(4)), ACP(c.side));
    EXPECT_EQ(std::string(fill.GetCellText(3)), ACP(c.side));
    EXPECT_EQ(std::string(order.GetCellText(8)), "--") << "no price";
    EXPECT_EQ(std::string(order.GetCellText(13)), "--") << "no average price";
    EXPECT_EQ(std::string(fill.GetCellText(4)), "--");
    EXPECT_EQ(std::string(order.GetCellText(16)), std::to_string(c.pt));
  }
  COrder priced;
  priced.BS = 'B';
  priced.Price = 385.2;
  priced.Price2 = 385.4;
  priced.PriceDecimals = 1;
  order.Fill(priced);
  EXPECT_EQ(std::string(order.GetCellText(8)), "385.2");
  EXPECT_EQ(std::string(order.GetCellText(13)), "385.4");
}

// A futures fill's value column: the fill's own value, and on a combined fill's second-leg
// entry that leg's, each with the contract's decimals.
TEST(TradeReportSides, FutureFillRowsShowEachLegsValueWithItsDecimals) {
  CFutOptMatchSource fills(nullptr, nullptr);
  FutOptFillProbe fill(new COrder, &fills, TRUE);
  COrder o;
  o.DealType = 6;
  o.ProdID = "TXFA7";
  o.ProdID2 = "TXFB7";
  o.BS = 'B';
  o.QtyAry[5] = 'S';
  o.MatchVol = o.Vol2 = 2;
  o.Price = 22000;
  o.Price2 = 22050;
  o.HedgeOne = 12.75;
  o.LegValue2 = 3.26;
  const struct {
    int decimals, sub;
    const char* value;
  } cases[] = {{2, 0, "12.75"}, {2, 1, "3.26"}, {0, 0, "13"}, {1, 1, "3.3"}};
  for (const auto& c : cases) {
    o.PriceDecimals = c.decimals;
    fill.Fill(o, c.sub);
    EXPECT_EQ(std::string(fill.GetCellText(5)), c.value) << c.decimals << " " << c.sub;
  }
}

}  // namespace
