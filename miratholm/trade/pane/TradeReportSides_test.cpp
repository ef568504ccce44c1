// The side cell of the stock order and fill rows: one text for the same order in both grids.
#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/pane/report_testutil.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "platform/win32/codepage.h"

namespace {

struct StockFillProbe : CQuickStockMatchQuery {
  using CQuickStockMatchQuery::CQuickStockMatchQuery;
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

}  // namespace
