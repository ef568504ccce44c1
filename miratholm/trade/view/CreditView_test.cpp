// The credit view against the brokerage double and a quote source: a symbol's quote update
// reprices its positions at once.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

TEST_F(QueryViews, ASymbolsQuoteUpdateRepricesItsCreditPositions) {
  CHalpTestSource src;
  src.SetDate(20250310);
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  StockMgrStop();
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  server_->Ledger().SetHolding("A123", "2330", 1, 2000, 500.0);  // on margin
  auto* view = MakeView<CViewBookRate>();
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 1), "500") << "the reference before the first deal";
  // Hidden, the view reads no price on its own; the notice alone brings the new one.
  view->ShowWindow(SW_HIDE);
  src.Deal(tsmc, 93000, 52000, 1000);
  const struct {
    WPARAM kind;
    const char* symbol;
  } ignored[] = {{6, "2330.TW"}, {5, ""}};
  for (const auto& c : ignored) {
    view->SendMessage(WM_STOCKMGR2_QUOTE, c.kind, reinterpret_cast<LPARAM>(c.symbol));
    EXPECT_EQ(list.GetItemText(0, 1), "500") << c.kind << " '" << c.symbol << "'";
  }
  ASSERT_TRUE(PumpUntil([&] {
    view->SendMessage(WM_STOCKMGR2_QUOTE, 5, reinterpret_cast<LPARAM>("2330.TW"));
    return list.GetItemText(0, 1) == "520";
  }));
  StockMgrStop();
  HalpSetDataSource(nullptr);
}

}  // namespace
