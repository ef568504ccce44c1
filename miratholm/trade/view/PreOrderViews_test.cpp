// The pre-order rows against the brokerage double: orders the books took outside the market's
// hours come back marked as pre-orders, and the order view's pre-order filter and the pre-order
// view list only them, each in its pre-order row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "platform/display/display.h"
#include "platform/win32/codepage.h"
#include "sim/clock/SimCalendar.h"

namespace {

using query_views_test::QueryViews;

class PreOrderViews : public QueryViews {
 protected:
  void SetUp() override {
    QueryViews::SetUp();
    ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
    // The books' clock on the trading day after the one the accounts were opened on (the books
    // stamp nothing of a day before what they hold of it; a day without trading takes every
    // order as a pre-order), at hours the test sets; the market trades 09:00-13:30.
    const std::string opened = server_->Ledger().Today();
    const int32_t day = SimDateFromDays(SimNextTradingDay(SimDaysFromDate(std::atoi(opened.c_str()))));
    struct tm tm {};
    tm.tm_year = day / 10000 - 1900;
    tm.tm_mon = day / 100 % 100 - 1;
    tm.tm_mday = day % 100;
    tm.tm_isdst = -1;
    midnight_ = static_cast<long long>(std::mktime(&tm));
    for (sim::BrokerageLedgerDb* books :
         {static_cast<sim::BrokerageLedgerDb*>(&server_->Ledger()), static_cast<sim::BrokerageLedgerDb*>(&server_->FuturesLedger())}) {
      books->SetClock([this] { return at_; });
      books->SetTradingHours(900, 1330);
    }
    At(8, 0);
  }
  void At(int hour, int minute) { at_ = midnight_ + hour * 3600 + minute * 60; }
  // Today at that hour as a row's date-time cell shows it.
  std::string Stamp(int hour, int minute) const {
    const time_t t = static_cast<time_t>(midnight_ + hour * 3600 + minute * 60);
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
  }
  // Picks the status filter's choice as the user does.
  static void PickStatus(CViewStockOrders* view, int item) {
    view->GetStatusCombo().SetCurSel(item);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(view->GetStatusCombo().GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view->GetStatusCombo().GetSafeHwnd()));
  }
  // A picture of the view, when asked for.
  static void Shot(CWnd* view, const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      CWnd* frame = view->GetTopLevelParent();
      frame->ShowWindow(SW_SHOW);
      view->ShowWindow(SW_SHOW);
      view->BringWindowToTop();
      frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(frame->GetSafeHwnd(), (std::string(keep) + "/" + name).c_str()));
    }
  }
  std::string OrderNoOf(long long oid) {
    return server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  }
  long long midnight_ = 0;
  long long at_ = 0;
};

struct CellCase {
  int item;
  std::string text;
};

TEST_F(PreOrderViews, TheOrderViewsPreOrderFilterListsOnlyTheOrdersBookedOutsideTradingHours) {
  At(8, 10);
  const std::string pre = OrderNoOf(PlaceOrder("2330", "B", "2", "575"));
  At(10, 0);
  PlaceOrder("2317", "B", "1", "99");
  At(14, 5);
  const std::string late = OrderNoOf(PlaceOrder("2317", "B", "3", "0"));  // a price of 0 after the close
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3) << "every order of the day, pre-orders too";
  EXPECT_NE(dynamic_cast<CStockQueryRec*>(grid->GetRecords()->GetAt(0)), nullptr);

  ASSERT_EQ(view->GetStatusCombo().GetCount(), 3);
  CString choice;
  view->GetStatusCombo().GetLBText(2, choice);
  EXPECT_EQ(choice, TradeString(kStrFilterPreOrders));
  PickStatus(view, 2);
  ASSERT_TRUE(view->ShowsPreOrders());
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2) << "the order booked within the trading hours is not a pre-order";
  EXPECT_EQ(grid->GetColumns()->GetCount(), 10) << "the pre-order row's ten cells";
  const int at = Cell(grid, 0, 3) == pre.c_str() ? 0 : 1;
  ASSERT_EQ(Cell(grid, at, 3), pre.c_str());
  ASSERT_NE(dynamic_cast<CStockQueryPreOrderRec*>(grid->GetRecords()->GetAt(at)), nullptr);
  const CellCase cells[] = {
      {2, Stamp(8, 10)},
      {4, (TradeString(kStrOTCash) + TradeString(37143)).GetString()},  // a cash buy
      {6, TradeString(37145).GetString()},  // board lots
      {7, "2"},                             // lots, not shares
      {8, "575.00"},
  };
  for (const auto& c : cells) EXPECT_EQ(Cell(grid, at, c.item), c.text.c_str()) << c.item;
  EXPECT_NE(Cell(grid, at, 5).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, 1 - at, 3), late.c_str());
  EXPECT_EQ(Cell(grid, 1 - at, 2), Stamp(14, 5).c_str());
  EXPECT_EQ(Cell(grid, 1 - at, 8), "0") << "a limit pre-order without a price";
  EXPECT_EQ(grid->GetColumns()->Find(6)->GetCaption(), TradeString(kStrColFirst + 5));
  Shot(view, "pre_orders.png");

  // Back to every order: the order rows and their columns again.
  PickStatus(view, 0);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3);
  EXPECT_NE(dynamic_cast<CStockQueryRec*>(grid->GetRecords()->GetAt(0)), nullptr);
  EXPECT_EQ(grid->GetColumns()->GetCount(), 11);
}

TEST_F(PreOrderViews, ThePreOrderViewShowsTheFuturesPreOrdersInTheirOwnRowsAndCancelsOne) {
  CRuntimeClass* byName = CRuntimeClass::FromName("CViewPreOrders");
  ASSERT_NE(byName, nullptr) << "the trade screens make it by its name";
  At(7, 45);
  const std::string pre = PlaceFutures("B", "2", "22005");
  At(9, 30);
  PlaceFutures("S", "1", "22010");
  At(15, 0);
  const std::string market = PlaceFutures("S", "1", "", "0", "M");
  ConfirmOrders();
  auto* view = MakeView<CViewPreOrders>();
  EXPECT_EQ(view->GetTitleText(), TradeString(kStrTitlePreOrders));
  EXPECT_FALSE(view->GetStatusCombo().IsWindowVisible()) << "one kind of orders: no status filter";
  view->SetTradeType(1);
  EXPECT_EQ(view->GetTitleText(), TradeString(kStrTitleFutPreOrders));
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  EXPECT_EQ(grid->GetColumns()->GetCount(), 12) << "the futures pre-order row's twelve cells";
  const int at = Cell(grid, 0, 4) == pre.c_str() ? 0 : 1;
  ASSERT_EQ(Cell(grid, at, 4), pre.c_str());
  ASSERT_NE(dynamic_cast<CFutOptQueryPreOrder*>(grid->GetRecords()->GetAt(at)), nullptr);
  const CellCase cells[] = {
      {2, Utf8ToAcp("未有資訊")},
      {3, Stamp(7, 45)},
      {5, TradeString(37143).GetString()},
      {6, "TXF01"},
      {7, "2"},
      {8, "22,005"},
      {9, TradeString(37276).GetString()},  // opening
      {10, TradeString(37279).GetString()},  // rest of day
  };
  for (const auto& c : cells) EXPECT_EQ(Cell(grid, at, c.item), c.text.c_str()) << c.item;
  EXPECT_EQ(Cell(grid, 1 - at, 4), market.c_str());
  EXPECT_EQ(Cell(grid, 1 - at, 8), TradeString(kStrPriceMarket)) << "a market pre-order";
  Shot(view, "futures_pre_orders.png");

  // A pre-order is cancelled from its row like any working order.
  PressRowButton(view, grid, at, 6901);
  EXPECT_EQ(forms_, 1);
  auto rows = server_->FuturesLedger().Query("SELECT qcancel FROM fut_orders WHERE order_no = ?1", {pre});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["qcancel"], "2");
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
