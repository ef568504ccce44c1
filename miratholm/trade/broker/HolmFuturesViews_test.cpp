// The futures record views against the brokerage double: the buy/sell report's totals in their
// four rows, shown also for a day without fills; the past withdrawals' total in whole dollars,
// 0 for none; and the date pickers back on the day when the service drops.
#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/HolmFuturesViews.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"

namespace {

class HolmFuturesViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDesk(10000000, 1200));
    server_->FuturesLedger().AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  }
  void Fill(const char* bs, int qty, double price) {
    sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
    const std::string q = std::to_string(qty), p = std::to_string(static_cast<long long>(price));
    ASSERT_TRUE(books.Fill(tradetest::PlaceFutures(books, "TXFA7", bs, q.c_str(), p.c_str()), qty, price).ok());
  }
};

TEST_F(HolmFuturesViews, TheBuySellTotalsAreFourRowsAndShowForADayWithoutFills) {
  auto* view = MakeView<CViewHolmTFXBuySellReport>();
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(view->GetGrid()), 0);
  CListCtrl* totals = view->GetSummaryList();
  ASSERT_NE(totals, nullptr);
  ASSERT_EQ(totals->GetItemCount(), 4) << "the money, then the quantities, fees and taxes";
  EXPECT_EQ(totals->GetItemText(1, 5), "0") << "no contracts";
  ASSERT_NO_FATAL_FAILURE(Fill("B", 3, 22000));
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 1);
  // The money's five pairs in the first row; three pairs in each of the others.
  const struct {
    int row, col;
    UINT label;
  } labels[] = {{0, 0, 62172}, {0, 8, 62176}, {1, 0, 62177}, {1, 4, 62179}, {2, 4, 62182}, {3, 4, 62185}};
  for (const auto& l : labels) EXPECT_EQ(totals->GetItemText(l.row, l.col), BrokerString(l.label)) << l.row << " " << l.col;
  EXPECT_EQ(totals->GetItemText(1, 6), "");
  EXPECT_EQ(totals->GetItemText(1, 5), "3") << "the futures and options contracts together";
  EXPECT_EQ(DrawnColor(view->GetGrid(), 0, 4), GetColor(0)) << "a buy in the buy colour";
  ASSERT_NO_FATAL_FAILURE(Fill("S", 1, 22100));
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 2);
  CLombReportCtrl* grid = view->GetGrid();
  for (int row = 0; row < 2; ++row) {
    CXTPReportRecordItem* side = grid->GetRows()->GetAt(row)->GetRecord()->GetItem(4);
    const bool buy = side->GetCaption(grid->GetColumns()->Find(4)) == TradeString(kStrBuy);
    EXPECT_EQ(DrawnColor(grid, row, 4), GetColor(buy ? 0 : 1)) << row;
  }
  // Fee and tax as the brokerage writes them, grouped.
  for (int item : {7, 8}) {
    const CString text = Cell(view->GetGrid(), 0, item);
    EXPECT_EQ(text, COrderUtil::ConvertNumber(text, -1)) << item;
    EXPECT_NE(text, "") << item;
  }
}

// Only a combination's fill (trade types 8 and 10) with a second-leg symbol gets a child row.
TEST(FuturesFills, OnlyACombinationWithASecondSymbolHasASecondLeg) {
  const struct { int type; const char* symbol; bool leg; } cases[] = {
      {8, "TXFB7", true}, {10, "TXFB7", true}, {8, "", false}, {0, "TXFB7", false}, {1, "TXFB7", false}, {9, "TXFB7", false}};
  for (const auto& c : cases) EXPECT_EQ(FuturesFillHasSecondLeg(c.type, c.symbol), c.leg) << c.type << " " << c.symbol;
}

// A fill's open/close cell names the action of its code: new, close, day trade, automatic.
TEST(FuturesFills, TheOpenCloseCellNamesTheCodesOwnAction) {
  const struct { const char* code; UINT text; } cases[] = {{"0", 37276}, {"1", 37277}, {"2", 37278}, {"3", 37369}};
  for (const auto& c : cases) EXPECT_EQ(FuturesOffsetText(c.code), TradeString(c.text)) << c.code;
  EXPECT_TRUE(FuturesOffsetText("9").IsEmpty());
  EXPECT_NE(FuturesOffsetText("1"), FuturesOffsetText("2")) << "a close is no day trade";
}

// Of the futures records only the past day trades have an export button.
TEST_F(HolmFuturesViews, OnlyThePastDayTradesHaveAnExportButton) {
  EXPECT_EQ(MakeView<CViewHolmTFXBuySellReport>()->GetCsvButton().GetSafeHwnd(), nullptr);
  EXPECT_EQ(MakeView<CViewHolmTFXHisWithdraw>()->GetCsvButton().GetSafeHwnd(), nullptr);
  EXPECT_EQ(MakeView<CViewHolmTFXOpen>()->GetCsvButton().GetSafeHwnd(), nullptr);
  EXPECT_NE(MakeView<CViewHolmTFXHisDayTradeQuery>()->GetCsvButton().GetSafeHwnd(), nullptr);
}

TEST_F(HolmFuturesViews, ThePastWithdrawalsTotalIsWholeDollarsAndZeroForNone) {
  auto* view = MakeView<CViewHolmTFXHisWithdraw>();
  ASSERT_TRUE(RunQuery(view));
  CListCtrl* totals = view->GetSummaryList();
  ASSERT_NE(totals, nullptr);
  ASSERT_EQ(totals->GetItemCount(), 1) << "the total also for no withdrawal";
  EXPECT_EQ(totals->GetItemText(0, 0), BrokerString(62201));
  EXPECT_EQ(totals->GetItemText(0, 1), "0");
  ASSERT_TRUE(server_->FuturesLedger().Withdraw("A123", "TWD", "12000").ok());
  ASSERT_TRUE(server_->FuturesLedger().Withdraw("A123", "TWD", "500").ok());
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 2);
  EXPECT_EQ(totals->GetItemText(0, 1), "12,500");
  EXPECT_EQ(Cell(view->GetGrid(), 0, 8).Find('.'), -1) << "the amount a whole number";
  // The application's time of day, from the brokerage's stamp of date and time.
  const std::string stamp = server_->FuturesLedger().Query("SELECT create_time FROM fut_withdrawals ORDER BY oid", {})[0].at("create_time");
  ASSERT_GE(stamp.size(), 15u);
  EXPECT_EQ(Cell(view->GetGrid(), 0, 1), (stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2)).c_str());
}

TEST_F(HolmFuturesViews, ADroppedServicePutsTheDatePickersBackOnTheDay) {
  const long today = GetMarketToday();
  // The first of the month before: a day that exists whatever the day pinned (a year back from
  // 29 February does not).
  const long month = today / 100 % 100;
  const long before = month == 1 ? (today / 10000 - 1) * 10000 + 1201 : today / 100 * 100 - 100 + 1;
  CHolmAccountView* views[] = {MakeView<CViewHolmTFXHisWithdraw>(), MakeView<CViewHolmTFXQueryTrans>()};
  for (CHolmAccountView* view : views) {
    ASSERT_TRUE(view->SetDateRange(before, before));
    view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
    EXPECT_EQ(view->GetStartDate(), today) << view->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(view->GetEndDate(), today) << view->GetRuntimeClass()->m_lpszClassName;
  }
}

}  // namespace
