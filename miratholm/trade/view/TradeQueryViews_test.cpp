// The query views against the brokerage double: a query's request, its answer and rows, the
// error text, the time-out, a late answer dropped and a closed view that receives nothing. The
// account query views have a file of their own.
#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewBookStock.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "platform/win32/date_testutil.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewLuskHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/view/CReportSummaryTable.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/view/CUnGainsDetailDlg.h"
#include "miratholm/trade/view/CAvgCostDlg.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

using query_views_test::CGate;
using query_views_test::QueryViews;

TEST_F(QueryViews, TheDayOrdersBecomeRowsOfTheSelectedAccount) {
  FillOrder(PlaceOrder("2330", "B", "2", "575"), 1000, 574.5);
  PlaceOrder("2317", "B", "1", "101");
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  // One column to each cell of the order row.
  ASSERT_EQ(grid->GetColumns()->GetCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(grid->GetColumns()->GetAt(i)->GetItemIndex(), i) << i;
  EXPECT_NE(Cell(grid, 0, 5).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, 0, 6), "2");
  EXPECT_EQ(Cell(grid, 0, 7), "575.00");
  EXPECT_EQ(Cell(grid, 0, 8), "1") << "one lot still working";
  EXPECT_EQ(Cell(grid, 0, 9), "1") << "one lot filled";
  EXPECT_NE(Cell(grid, 0, 4).Find(TradeString(kStrBuy)), -1);
  EXPECT_EQ(Cell(grid, 1, 6), "1");
  EXPECT_EQ(Cell(grid, 1, 9), "0");

  EXPECT_NE(view->GetStatusText().Find('['), -1) << "the answer's time is shown";
  EXPECT_TRUE(messages_.empty());

  // The check column's header checks every row, then none; another header checks nothing.
  auto checked = [&] {
    int n = 0;
    for (int i = 0; i < grid->GetRecords()->GetCount(); ++i) n += grid->GetRecords()->GetAt(i)->GetItem(0)->IsChecked() ? 1 : 0;
    return n;
  };
  view->SendMessage(WM_LOMB_HEADER_CLICK, (WPARAM)grid->GetColumns()->Find(8), 0);
  EXPECT_EQ(checked(), 0);
  view->SendMessage(WM_LOMB_HEADER_CLICK, (WPARAM)grid->GetColumns()->Find(0), 0);
  EXPECT_EQ(checked(), 2);
  view->SendMessage(WM_LOMB_HEADER_CLICK, (WPARAM)grid->GetColumns()->Find(0), 0);
  EXPECT_EQ(checked(), 0);
  // Odd lots count their quantities in shares; after-hours orders have no price column.
  const struct {
    int type;
    UINT ordered, working, filled;
    bool price;
  } types[] = {{1, 64235, 64236, 64237, true}, {2, kStrColFirst + 9, kStrColFirst + 11, 61009, false},
               {0, kStrColFirst + 9, kStrColFirst + 11, 61009, true}};
  EXPECT_EQ(grid->GetColumns()->Find(0)->GetCaption(), TradeString(61000));
  EXPECT_EQ(grid->GetColumns()->Find(2)->GetCaption(), TradeString(61002)) << "the order time";
  for (const auto& t : types) {
    CComboBox& combo = view->GetTradeTypeCombo();
    for (int i = 0; i < combo.GetCount(); ++i)
      if (static_cast<int>(combo.GetItemData(i)) == t.type) combo.SetCurSel(i);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(671, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_EQ(grid->GetColumns()->Find(6)->GetCaption(), TradeString(t.ordered)) << t.type;
    EXPECT_EQ(grid->GetColumns()->Find(8)->GetCaption(), TradeString(t.working)) << t.type;
    EXPECT_EQ(grid->GetColumns()->Find(9)->GetCaption(), TradeString(t.filled)) << t.type;
    EXPECT_EQ(grid->GetColumns()->Find(7)->IsVisible(), t.price) << t.type;
  }
}

// The order view by the name the trade screens give it: both filters and the day's orders; the
// single-filter view is one of its kind.
TEST_F(QueryViews, TheOrderViewOfTheScreensListsTheDaysOrdersUnderBothFilters) {
  PlaceOrder("2330", "B", "2", "575");
  ASSERT_NE(CRuntimeClass::FromName("CViewQuery"), nullptr);
  EXPECT_TRUE(RUNTIME_CLASS(CViewQueryNext)->IsDerivedFrom(RUNTIME_CLASS(CViewQuery)));
  auto* view = MakeView<CViewQuery>();
  EXPECT_GT(view->GetTradeTypeCombo().GetCount(), 0);
  EXPECT_GT(view->GetStatusCombo().GetCount(), 0);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetGrid()->GetRecords()->GetCount(), 1);
  EXPECT_NE(Cell(view->GetGrid(), 0, 5).Find("2330"), -1);
}

TEST_F(QueryViews, ARowsCancelButtonCancelsTheWorkingOrderAndAsksAgain) {
  PlaceOrder("2330", "B", "2", "575");
  ConfirmOrders();
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  PressRowButton(view, grid, 0, 6901);  // cancel
  EXPECT_EQ(forms_, 1) << "the order form asked once";
  auto rows = server_->Ledger().Query("SELECT qcancel FROM orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["qcancel"], "2000");
  // The view asks again and shows the order with nothing left working.
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && Cell(grid, 0, 8) == "0"; }));
}

// The day's orders whose change dialog answers with a fixed entry, as a user would type it.
class CScriptedOrders : public CViewStockOrders {
 public:
  INT_PTR RunModifyDialog(COrder& order) override {
    ++asked;
    if (!answer) return IDCANCEL;
    return ApplyOrderModify(order, price, entry, 1000).IsEmpty() ? IDOK : IDCANCEL;
  }
  int asked = 0;
  bool answer = true;
  BOOL price = TRUE;
  CString entry;
};

TEST_F(QueryViews, ARowsChangeButtonSendsTheNewPriceOrTheCutAndAsksAgain) {
  PlaceOrder("2330", "B", "3", "575");
  ConfirmOrders();
  auto* view = MakeView<CScriptedOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  auto* buttons = dynamic_cast<CLombButtonsItem*>(grid->GetRecords()->GetAt(0)->GetItem(1));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->GetButtonCount(), 4) << "cancel, change, detail and again";
  auto press = [&] { PressRowButton(view, grid, 0, 6902); };  // change
  auto books = [&](const char* column) {
    return server_->Ledger().Query(std::string("SELECT ") + column + " AS v FROM orders", {})[0]["v"];
  };
  // A dialog closed without OK sends nothing.
  view->answer = false;
  press();
  EXPECT_EQ(view->asked, 1);
  EXPECT_EQ(forms_, 0);
  // A new price reaches the books, and the view shows it after asking again.
  view->answer = true;
  view->entry = "570";
  press();
  EXPECT_EQ(forms_, 1);
  EXPECT_EQ(std::atof(books("price").c_str()), 570.0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && Cell(grid, 0, 7) == "570.00"; }));
  // A cut of one lot leaves two working.
  view->price = FALSE;
  view->entry = "1";
  press();
  EXPECT_EQ(forms_, 2);
  EXPECT_EQ(books("qcancel"), "1000");
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && Cell(grid, 0, 8) == "2"; }));
}

// The day's orders whose change dialog is the real window, typed into and closed with OK.
class CTypedOrders : public CViewStockOrders {
 public:
  INT_PTR RunModifyDialog(COrder& order) override {
    COrderModifyDlg dialog(&order, this);
    if (!dialog.Create(kOrderModifyDialog, this)) return IDCANCEL;
    const int radio = price ? COrderModifyDlg::kPriceRadio : COrderModifyDlg::kCutRadio;
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), radio), BM_CLICK, 0, 0);
    dialog.SetDlgItemText(price ? COrderModifyDlg::kPriceEdit : COrderModifyDlg::kCutEdit, entry);
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    dialog.GetDlgItemText(COrderModifyDlg::kReason, reason);
    const INT_PTR answer = reason.IsEmpty() ? IDOK : IDCANCEL;
    dialog.DestroyWindow();
    return answer;
  }
  BOOL price = TRUE;
  CString entry, reason;
};

// A spread's price is the difference of its legs': a change to zero or below goes out as a new
// price and the books reprice the order; a cut still goes out as a cut.
TEST_F(QueryViews, ASpreadsPriceChangedToZeroOrBelowReachesTheBooksAsANewPrice) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFB7", "index", "0", 22050, 200, 100000);
  sim::FuturesOrderRequest spread = tradetest::FuturesOrder("TXFA7", "B", "3", "-40");
  spread.comm2 = "TXFB7";
  spread.bs2 = "S";
  const std::string no = tradetest::PlaceFutures(books, spread);
  ASSERT_FALSE(no.empty());
  ConfirmOrders();
  auto* view = MakeView<CTypedOrders>();
  view->SetTradeType(1);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  auto book = [&](const char* column) {
    return books.Query(std::string("SELECT ") + column + " AS v FROM fut_orders WHERE order_no = ?1", {no})[0]["v"];
  };
  const struct {
    BOOL price;
    const char* entry;
    double bookPrice;
    const char* cancelled;
  } steps[] = {{TRUE, "0", 0, "0"}, {TRUE, "-5", -5, "0"}, {FALSE, "1", -5, "1"}, {TRUE, "12", 12, "1"}};
  int forms = 0;
  for (const auto& s : steps) {
    view->price = s.price;
    view->entry = s.entry;
    PressRowButton(view, grid, 0, 6902);
    EXPECT_TRUE(view->reason.IsEmpty()) << s.entry << ": " << view->reason.GetString();
    EXPECT_EQ(forms_, ++forms) << s.entry;
    EXPECT_DOUBLE_EQ(std::atof(book("price").c_str()), s.bookPrice) << s.entry;
    EXPECT_EQ(book("qcancel"), s.cancelled) << s.entry;
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  }
}

// The rows are the last answer: an order filled or cancelled at the brokerage since is still
// shown working. A cancel or a change reads the orders again just before it goes out: such an
// order is not sent (no order form, nothing on the books) and the view says why; one still
// working goes out; orders that cannot be read again send nothing.
TEST_F(QueryViews, ACancelOrChangeReadsTheOrdersAgainAndRefusesOneNoLongerWorking) {
  sim::BrokerageLedger& books = server_->Ledger();
  auto numberOf = [&](long long oid) {
    return books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  };
  const std::string filled = numberOf(PlaceOrder("2330", "B", "2", "575"));
  const std::string cancelled = numberOf(PlaceOrder("2317", "B", "1", "101"));
  const std::string working = numberOf(PlaceOrder("2330", "S", "1", "590"));
  ConfirmOrders();
  auto* view = MakeView<CScriptedOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3);
  auto rowOf = [&](const std::string& no) {
    for (int i = 0; i < grid->GetRows()->GetCount(); ++i) {
      auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRows()->GetAt(i)->GetRecord());
      // Found by its number; the row still shows it working.
      if (rec != nullptr && rec->GetOrder() != nullptr && rec->GetOrder()->OrderNo == no.c_str())
        return rec->GetOrder()->RemainVol > 0 ? i : -1;
    }
    return -1;
  };
  ASSERT_TRUE(books.Fill(filled, 2000, 575).ok());
  ASSERT_TRUE(books.ChangeOrder("A123", cancelled, "", 0, "", "", "", "").ok());
  auto cancelledQty = [&](const std::string& no) {
    return books.Query("SELECT qcancel FROM orders WHERE order_no = ?1", {no})[0]["qcancel"];
  };
  view->entry = "570";
  const struct {
    const std::string& no;
    UINT command;
    UINT reason;
  } since[] = {{filled, 6901, 62274}, {filled, 6902, 62274}, {cancelled, 6901, 62275}, {cancelled, 6902, 62275}};
  for (const auto& c : since) {
    messages_.clear();
    const int row = rowOf(c.no);
    ASSERT_GE(row, 0) << c.no;
    PressRowButton(view, grid, row, c.command);
    EXPECT_EQ(forms_, 0) << "nothing sent for " << c.no << " " << c.command;
    CString reason;
    reason.Format(TradeString(c.reason), c.no.c_str());
    ASSERT_EQ(messages_.size(), 1u) << c.no;
    EXPECT_EQ(messages_[0], reason.GetString());
  }
  EXPECT_EQ(cancelledQty(filled), "0");
  EXPECT_DOUBLE_EQ(std::atof(books.Query("SELECT price FROM orders WHERE order_no = ?1", {filled})[0]["price"].c_str()), 575.0);

  // The orders cannot be read again: nothing goes out.
  messages_.clear();
  server_->SetPageFault("eQueryAll2", sim::BrokerageFault::ResultError);
  PressRowButton(view, grid, rowOf(working), 6901);
  EXPECT_EQ(forms_, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], TradeString(62276).GetString());
  EXPECT_EQ(cancelledQty(working), "0");
  server_->ClearFaults();

  // The one still working is cancelled.
  messages_.clear();
  PressRowButton(view, grid, rowOf(working), 6901);
  EXPECT_EQ(forms_, 1);
  EXPECT_EQ(cancelledQty(working), "1000");
  EXPECT_TRUE(messages_.empty());
}

// The futures and options orders the same: one filled since the last answer is not cancelled.
TEST_F(QueryViews, AFuturesCancelReadsTheOrdersAgainAndRefusesOneFilledSince) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  const std::string no = PlaceFutures("B", "2", "22005");
  ConfirmOrders();
  auto* view = MakeView<CViewStockOrders>();
  view->SetTradeType(1);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  ASSERT_TRUE(server_->FuturesLedger().Fill(no, 2, 22004).ok());
  PressRowButton(view, grid, 0, 6901);
  EXPECT_EQ(forms_, 0);
  CString reason;
  reason.Format(TradeString(62274), no.c_str());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], reason.GetString());
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT qcancel FROM fut_orders WHERE order_no = ?1", {no})[0]["qcancel"], "0");
}

// The futures order views offer the futures trade types (the single-filter view the first
// three), every kind first; futures and options list apart; a stock view offers the stock
// trade types again.
TEST_F(QueryViews, TheFuturesOrderViewsOfferTheFuturesTradeTypes) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  server_->FuturesLedger().AddContract("TXO22000A7", "index", "1", 300, 50, 20000);
  PlaceFutures("B", "2", "22005");
  sim::FuturesOrderRequest option = tradetest::FuturesOrder("TXO22000A7", "B", "1", "300");
  option.productType = "1";
  ASSERT_FALSE(tradetest::PlaceFutures(server_->FuturesLedger(), option).empty());
  ConfirmOrders();
  auto items = [](CComboBox& combo) {
    std::vector<std::pair<CString, int>> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      out.emplace_back(text, static_cast<int>(combo.GetItemData(i)));
    }
    return out;
  };
  const std::vector<std::pair<CString, int>> futures = {
      {TradeString(37292), 7}, {TradeString(37290), 5}, {TradeString(37291), 6}, {TradeString(37293), 8}};
  auto* view = MakeView<CViewQuery>();
  view->SetTradeType(1);
  EXPECT_EQ(items(view->GetTradeTypeCombo()), futures);
  EXPECT_EQ(view->GetTradeTypeCombo().GetCurSel(), 0) << "every kind first";
  const int rows[] = {2, 1, 1, 2};
  for (int entry = 0; entry < 4; ++entry) {
    CComboBox& combo = view->GetTradeTypeCombo();
    combo.SetCurSel(entry);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(671, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    ASSERT_TRUE(RunQuery(view));
    EXPECT_EQ(view->GetGrid()->GetRecords()->GetCount(), rows[entry]) << entry;
  }
  auto* next = MakeView<CViewQueryNext>();
  next->SetTradeType(1);
  EXPECT_EQ(items(next->GetTradeTypeCombo()), (std::vector<std::pair<CString, int>>(futures.begin(), futures.begin() + 3)));
  view->SetTradeType(0);
  EXPECT_EQ(items(view->GetTradeTypeCombo()),
            (std::vector<std::pair<CString, int>>{{TradeString(37287), 0}, {TradeString(37288), 1}, {TradeString(37289), 2}}));
  EXPECT_EQ(view->GetTradeTypeCombo().GetCurSel(), 0);
}

TEST_F(QueryViews, TheGridButtonsCheckBySideAndCancelTheCheckedWorkingOrdersTogether) {
  PlaceOrder("2330", "B", "1", "575");
  PlaceOrder("2317", "B", "1", "101");
  PlaceOrder("2330", "S", "1", "590");
  ConfirmOrders();
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3);
  auto checked = [&] {
    std::vector<bool> v;
    for (int i = 0; i < grid->GetRecords()->GetCount(); ++i) v.push_back(grid->GetRecords()->GetAt(i)->GetItem(0)->IsChecked());
    return v;
  };
  view->SendMessage(WM_COMMAND, MAKEWPARAM(753, BN_CLICKED), 0);
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, true})) << "the sell";
  view->SendMessage(WM_COMMAND, MAKEWPARAM(750, BN_CLICKED), 0);
  EXPECT_EQ(checked(), (std::vector<bool>{true, true, true}));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(752, BN_CLICKED), 0);
  EXPECT_EQ(checked(), (std::vector<bool>{true, true, false})) << "the buys";
  view->SendMessage(WM_COMMAND, MAKEWPARAM(754, BN_CLICKED), 0);
  EXPECT_EQ(forms_, 1) << "one form for both";
  auto rows = server_->Ledger().Query("SELECT bs, qcancel FROM orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["qcancel"], "1000");
  EXPECT_EQ(rows[1]["qcancel"], "1000");
  EXPECT_EQ(rows[2]["qcancel"], "0") << "the unchecked sell keeps working";
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && Cell(grid, 0, 8) == "0"; }));
  // Nothing checked: the view says so and sends nothing.
  view->SendMessage(WM_COMMAND, MAKEWPARAM(751, BN_CLICKED), 0);
  messages_.clear();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(754, BN_CLICKED), 0);
  EXPECT_EQ(forms_, 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], TradeString(kStrNothingChecked).GetString());
  EXPECT_EQ(messageTypes_.back(), 0u) << "the plain box";
}

TEST_F(QueryViews, TheDetailWindowListsTheOrdersEventsWithTheLotsLeftOpen) {
  const long long oid = PlaceOrder("2330", "B", "3", "575");
  FillOrder(oid, 1000, 574.0);
  sim::BrokerageLedger& books = server_->Ledger();
  const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 2, "", "570", "L", "").ok());
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 1, "1", "", "", "").ok());
  auto* order = new COrder;
  order->AccDeal = "B01-A123";
  order->ProdID = "2330";
  order->BS = 'B';
  order->OrderNo = no.c_str();
  order->Vol = 3000;
  order->Price = 575;
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  EXPECT_NE(dialog.GetHeader().GetText(1).Find(no.c_str()), -1) << dialog.GetHeader().GetText(1).GetString();
  EXPECT_EQ(dialog.GetHeader().GetText(3).Find("3"), 0) << "three lots";
  EXPECT_EQ(dialog.GetHeader().GetSide(), 'B');
  EXPECT_EQ(dialog.GetColumnCaption(3), TradeString(59258)) << "a board-lot order counts lots";
  ASSERT_TRUE(dialog.IsQuerying());
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_TRUE(messages_.empty()) << messages_[0];
  auto events = books.Query("SELECT action FROM events WHERE oid = ?1 ORDER BY id", {std::to_string(oid)});
  ASSERT_EQ(dialog.GetRowCount(), static_cast<int>(events.size()));
  ASSERT_EQ(dialog.GetRowCount(), 4) << "placed, filled, price changed, reduced";
  const char* open[] = {"3", "2", "2", "1"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dialog.GetCellText(i, 9), TradeString(kStrEventFirst + std::atoi(events[i]["action"].c_str()))) << i;
    EXPECT_EQ(dialog.GetCellText(i, 3), open[i]) << i;
    EXPECT_EQ(dialog.GetCellText(i, 1), TradeString(37143)) << i;
  }
  EXPECT_EQ(dialog.GetCellText(0, 5), "3") << "the placing orders three lots";
  EXPECT_EQ(dialog.GetCellText(1, 7), "1") << "one lot filled";
  EXPECT_EQ(dialog.GetCellText(1, 8), "574.00");
  EXPECT_EQ(dialog.GetCellText(2, 4), "570.00");
  EXPECT_EQ(dialog.GetCellText(3, 6), "1") << "one lot taken off";
  // A picture of the window, when asked for.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    dialog.ShowWindow(SW_SHOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(dialog.GetSafeHwnd(), (std::string(keep) + "/order_detail.png").c_str()));
  }
  // A link of an event opens the error box of an order whose state is a message, never of one
  // whose state is plain.
  std::vector<std::string> boxes;
  dialog.SetErrorBoxRunner([&](const COrder& o) { boxes.push_back(o.OrderNo.GetString()); });
  auto link = [&](int row) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = dialog.GetGrid()->GetSafeHwnd();
    nm.hdr.idFrom = COrderDetailDlg::kGrid;
    nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
    nm.pRow = dialog.GetGrid()->GetRows()->GetAt(row);
    nm.pColumn = dialog.GetGrid()->GetColumns()->Find(9);
    nm.nHyperlink = 0;
    dialog.SendMessage(WM_NOTIFY, COrderDetailDlg::kGrid, reinterpret_cast<LPARAM>(&nm));
  };
  link(0);
  EXPECT_TRUE(boxes.empty());
  dynamic_cast<CStockTradeRec*>(dialog.GetGrid()->GetRows()->GetAt(1)->GetRecord())->GetOrder()->StatusKind = 2;
  link(1);
  EXPECT_EQ(boxes, std::vector<std::string>{no});

  // A stop while querying leaves the rows and drops the late answer; an order the answer
  // lacks is said so.
  ASSERT_TRUE(dialog.StartQuery());
  dialog.StopQuery();
  EXPECT_FALSE(dialog.IsQuerying());
  usertest::Pump();
  EXPECT_EQ(dialog.GetRowCount(), 4);
  EXPECT_TRUE(messages_.empty());
  // An answer with a code the trade library has no text for: the service's message and code in
  // one error box; the rows stay.
  server_->SetPageFault("eQueryOrderDetail", sim::BrokerageFault::ResultError);
  ASSERT_TRUE(dialog.StartQuery());
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], std::string(Utf8ToAcp("系統忙碌中，請稍後再試")) + " E999");
  EXPECT_EQ(messageTypes_[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
  EXPECT_EQ(dialog.GetRowCount(), 4);
  dialog.DestroyWindow();
}

// Each event is a step row: the lots open after it, the quantity the event names in its own
// column (a reduction's and a cancel's cut among them), the fill price and the event's name.
TEST_F(QueryViews, TheDetailWindowsStepRowsNameEachEventsCutAndTheLotsLeft) {
  const long long oid = PlaceOrder("2330", "B", "5", "575");
  FillOrder(oid, 1000, 574.0);
  sim::BrokerageLedger& books = server_->Ledger();
  const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 1, "2", "", "", "").ok());
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 2, "", "570", "L", "").ok());
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 0, "", "", "", "").ok());
  auto* order = new COrder;
  order->AccDeal = "B01-A123";
  order->ProdID = "2330";
  order->BS = 'B';
  order->OrderNo = no.c_str();
  order->Vol = 5000;
  order->Price = 575;
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  ASSERT_EQ(dialog.GetRowCount(), 5) << "placed, filled, reduced, price changed, cancelled";
  const struct {
    const char* open;
    const char* price;
    const char* ordered;
    const char* cut;
    const char* filled;
    const char* fillPrice;
    UINT event;
  } steps[] = {
      {"5", "575.00", "5", "--", "--", "--", 59276},
      {"4", "575.00", "--", "--", "1", "574.00", 37166},  // at the order's price, filled lower
      {"2", "575.00", "--", "2", "--", "--", 37164},
      {"2", "570.00", "--", "--", "--", "--", 64375},
      {"0", "570.00", "--", "2", "--", "--", 37167},      // the price the change set
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& s = steps[i];
    ASSERT_NE(dynamic_cast<CDetailRec*>(dialog.GetGrid()->GetRecords()->GetAt(i)), nullptr);
    const std::vector<std::string> cells = {dialog.GetCellText(i, 3).GetString(), dialog.GetCellText(i, 5).GetString(),
                                            dialog.GetCellText(i, 6).GetString(), dialog.GetCellText(i, 7).GetString(),
                                            dialog.GetCellText(i, 8).GetString(), dialog.GetCellText(i, 9).GetString()};
    EXPECT_EQ(cells, (std::vector<std::string>{s.open, s.ordered, s.cut, s.filled, s.fillPrice,
                                               TradeString(s.event).GetString()}));
    EXPECT_EQ(dialog.GetCellText(i, 4), s.price);
  }
  dialog.DestroyWindow();
}

// Alt+Q asks again, Alt+C stops a running query.
TEST_F(QueryViews, TheDetailWindowsAltKeysPressItsEnabledButtons) {
  const long long oid = PlaceOrder("2330", "B", "1", "575");
  const std::string no =
      server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  auto* order = new COrder;
  order->AccDeal = "B01-A123";
  order->ProdID = "2330";
  order->BS = 'B';
  order->OrderNo = no.c_str();
  order->Vol = 1000;
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  auto alt = [&](WPARAM key) {
    MSG msg{};
    msg.hwnd = dialog.GetSafeHwnd();
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = key;
    msg.lParam = 1L << 29;
    return dialog.PreTranslateMessage(&msg);
  };
  auto closeCaption = [&] {
    CString text;
    dialog.GetDlgItemText(COrderDetailDlg::kClose, text);
    return text;
  };
  ASSERT_TRUE(dialog.IsQuerying());
  EXPECT_EQ(closeCaption(), TradeString(59251)) << "stops the query";
  dialog.StopQuery();
  EXPECT_EQ(closeCaption(), TradeString(59250)) << "closes the window";
  EXPECT_TRUE(alt('Q'));
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsQuerying(); })) << "asked again";
  EXPECT_TRUE(alt('C'));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  dialog.DestroyWindow();
}

// The window asks the service for the one order's life: its trade day, the service's code of
// its trade type, the refresh flag (1 at opening, 0 once the user asks again), its serial and
// number.
TEST_F(QueryViews, TheDetailWindowAsksForTheOrdersLifeAndRefreshesOnlyAtOpening) {
  const long long oid = PlaceOrder("2330", "B", "1", "575");
  const std::string no =
      server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  auto* order = new COrder;
  order->AccDeal = "B01-A123";
  order->ProdID = "2330";
  order->BS = 'B';
  order->OID = std::to_string(oid).c_str();
  order->OrderNo = no.c_str();
  order->Vol = 1000;
  server_->ClearRequests();
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_EQ(dialog.GetRowCount(), 1) << "placed";
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(COrderDetailDlg::kQuery, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_EQ(dialog.GetRowCount(), 1);
  EXPECT_TRUE(messages_.empty()) << messages_[0];
  std::vector<std::vector<std::string>> asked;
  for (const sim::BrokerageRequest& r : server_->Requests()) {
    if (r.page != "eQueryOrderDetail") continue;
    std::map<std::string, std::string> p(r.params.begin(), r.params.end());
    asked.push_back({p["p0"], p["p1"], p["p2"], p["p3"], p["p4"]});
  }
  const std::string day = server_->Ledger().Today();
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{day, "0", "1", std::to_string(oid), no},
                                                          {day, "0", "0", std::to_string(oid), no}}));
  dialog.DestroyWindow();
  // The service's trade-type codes: most as they are, the two futures types swapped, the
  // foreign ones as one, anything else as "other".
  const std::pair<int, int> codes[] = {{0, 0}, {6, 6}, {7, 8}, {8, 7}, {9, 9}, {10, 10},
                                       {11, 99}, {-1, 99}, {100, 199}, {199, 199}, {101, 99}};
  for (const auto& [type, code] : codes) EXPECT_EQ(COrderDetailDlg::ServiceTradeType(type), code) << type;
}

// A futures order's life comes through the futures request: 1 in place of the day, the
// swapped futures trade-type code; each fill takes its contracts off the open ones.
TEST_F(QueryViews, TheDetailWindowAsksForAFuturesOrdersLifeThroughTheFuturesRequest) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  const std::string no = PlaceFutures("B", "3", "22005");
  ASSERT_TRUE(server_->FuturesLedger().Fill(no, 1, 22004).ok());
  auto* order = new COrder;
  order->AccDeal = "F01-A123";
  order->ProdID = "TXFA7";
  order->BS = 'B';
  order->DealType = 1;
  order->TT = 7;
  order->OrderNo = no.c_str();
  order->Vol = 3;
  order->Price = 22005;
  server_->ClearRequests();
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  EXPECT_TRUE(messages_.empty()) << messages_[0];
  ASSERT_EQ(dialog.GetRowCount(), 2) << "placed, filled";
  EXPECT_EQ(dialog.GetCellText(0, 3), "3");
  EXPECT_EQ(dialog.GetCellText(1, 3), "2");
  std::vector<std::vector<std::string>> asked;
  for (const sim::BrokerageRequest& r : server_->Requests()) {
    if (r.page != "efQueryOrderDetail") continue;
    std::map<std::string, std::string> p(r.params.begin(), r.params.end());
    asked.push_back({p["p0"], p["p1"], p["p2"], p["p4"]});
  }
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"1", "8", "1", no}}));
  dialog.DestroyWindow();
}

// A two-leg order's rows each carry the second leg in a child row: its contracts left follow the
// leg's own cancels and fills, and a fill names the leg's contracts and price.
TEST_F(QueryViews, TheDetailWindowCountsTheSecondLegsContractsOnTheChildRows) {
  auto* order = new COrder;
  order->AccDeal = "F01-A123";
  order->ProdID = "TXO22000A7";
  order->ProdID2 = "TXO22100A7";
  order->BS = 'B';
  order->QtyAry[5] = 'S';
  order->DealType = 3;
  order->TT = 8;
  order->OrderNo = "F0001";
  order->Vol = 5;
  order->Price = 40;
  COrderDetailDlg dialog(order, frame_);
  ASSERT_TRUE(dialog.Create(kOrderDetailDialog, frame_));
  ASSERT_TRUE(PumpUntil([&] { return !dialog.IsQuerying(); }));
  // Placed; filled 2 (and 1 of the second leg at 30.5); reduced by 1.
  ITSResult* answer = YorvPCreateResult(
      "TFXQueryOrderDetail",
      "<Result Code='0'><Data><Records><Record F0='F0001'>"
      "<Detail F0='0' F1='20270104' F2='090000' F3='0' F5='40' F6='0' F7='0' F8='0'/>"
      "<Detail F0='1' F1='20270104' F2='090100' F3='0' F5='41' F6='2' F7='30.5' F8='1'/>"
      "<Detail F0='2' F1='20270104' F2='090200' F3='1' F5='0' F6='0' F7='0' F8='0'/>"
      "</Record></Records></Data></Result>");
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(dialog.LoadAnswer(answer), 3);
  answer->Release();
  CXTPReportRecords* rows = dialog.GetGrid()->GetRecords();
  const struct { int open, legOpen, legFilled; double legPrice; } expected[] = {{5, 5, 0, 0}, {3, 4, 1, 30.5}, {2, 3, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* row = dynamic_cast<CStockTradeRec*>(rows->GetAt(i));
    ASSERT_TRUE(row != nullptr && row->GetOrder() != nullptr);
    EXPECT_EQ(row->GetOrder()->FutOrderVol, expected[i].open);
    EXPECT_EQ(row->GetOrder()->FutOrderVol2, expected[i].legOpen);
    EXPECT_EQ(row->GetOrder()->QtyAry[8], expected[i].legFilled);
    EXPECT_DOUBLE_EQ(row->GetOrder()->Amt[3], expected[i].legPrice);
    ASSERT_EQ(row->GetChilds()->GetCount(), 1);
    CString shown;
    shown.Format("%d", expected[i].legOpen);
    EXPECT_EQ(row->GetChilds()->GetAt(0)->GetItem(3)->GetCaption(nullptr), shown);
  }
  dialog.DestroyWindow();
}

// Without an order there is nothing to show or ask: the window closes at once.
TEST_F(QueryViews, TheDetailWindowWithoutAnOrderClosesAtOnceAndAsksNothing) {
  const size_t asked = server_->Requests().size();
  COrderDetailDlg dialog(nullptr, frame_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.IsQuerying());
  usertest::Pump();
  EXPECT_EQ(server_->Requests().size(), asked);
}

TEST_F(QueryViews, TheDetailHeaderSumsTheOrderUpAndItsBadgeSplitsTheSide) {
  COrder o;
  o.AccDeal = "B01-A123";
  o.OrderNo = "X0001";
  o.ProdID = "2330";
  o.BS = 'S';
  o.Vol = 2000;
  o.PriceDecimals = 2;
  const struct {
    int tt, pt;
    double price;
    CString priceText;
  } prices[] = {
      {2, 0, 580, TradeString(37231)},                    // after hours: at the deal price, whatever it is
      {0, 4, 0, TradeString(37229)},                      // market
      {0, 1, 0, TradeString(37226)},
      {0, 0, 580, "580.00" + TradeString(59255)},
  };
  for (const auto& p : prices) {
    SCOPED_TRACE(p.priceText.GetString());
    o.TT = p.tt;
    o.PT = p.pt;
    o.Price = p.price;
    CString texts[4];
    COrderDetailDlg::BuildHeaderTexts(o, texts);
    EXPECT_NE(texts[3].Find(p.priceText), -1) << texts[3].GetString();
    EXPECT_EQ(texts[1], TradeString(59266) + ":X0001");
  }
  o.TT = 1;
  EXPECT_EQ(COrderDetailDlg::OpenColumnCaption(o), TradeString(59268)) << "odd lots count shares";
  o.DealType = 1;
  EXPECT_EQ(COrderDetailDlg::OpenColumnCaption(o), TradeString(59269));

  COrderDetailHeader header;
  header.SetContent('B', "a", "b", "c", "d", FALSE);
  header.SetContent('N', "", "B2", "", "", FALSE);
  EXPECT_EQ(header.GetSide(), 'B') << "no side keeps the one shown";
  EXPECT_EQ(header.GetText(0), "a");
  EXPECT_EQ(header.GetText(1), "B2");
  header.SetContent('N', "", "", "", "", TRUE);
  EXPECT_EQ(header.GetSide(), 'N');
  EXPECT_EQ(header.GetText(2), "");
  const CString twoChars = Utf8ToAcp("買進").c_str();
  const auto [upper, lower] = COrderDetailHeader::SplitBadgeCaption(twoChars);
  EXPECT_EQ(upper + lower, twoChars);
  EXPECT_EQ(upper, CString(Utf8ToAcp("買").c_str()));
}

TEST_F(QueryViews, TheErrorBoxWidensToItsLongerLineAndCentresItsButton) {
  auto measure = [&](const CString& message, CRect* text, CRect* box, CRect* ok) {
    CViewErrMsgBox dialog("BRK", message, "E999", frame_);
    EXPECT_TRUE(dialog.Create(kErrMsgBoxDialog, frame_));
    CString shown;
    dialog.GetDlgItem(CViewErrMsgBox::kText)->GetWindowText(shown);
    EXPECT_EQ(shown, CViewErrMsgBox::FormatText("E999", message));
    dialog.GetDlgItem(CViewErrMsgBox::kText)->GetWindowRect(text);
    dialog.GetWindowRect(box);
    dialog.GetDlgItem(IDOK)->GetWindowRect(ok);
    dialog.ScreenToClient(ok);
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_LE(std::abs(ok->CenterPoint().x - client.CenterPoint().x), 1) << "the button stands in the middle";
    dialog.DestroyWindow();
  };
  CRect shortText, shortBox, shortOk, longText, longBox, longOk;
  measure("no", &shortText, &shortBox, &shortOk);
  measure(CString('x', 300), &longText, &longBox, &longOk);
  EXPECT_GT(longText.Width(), shortText.Width() + 100);
  EXPECT_EQ(longBox.Width() - shortBox.Width(), longText.Width() - shortText.Width());
  EXPECT_EQ(longText.Height(), shortText.Height());
  EXPECT_EQ(CViewErrMsgBox::FormatText("E1", "bad"),
            TradeString(37438) + ":E1\r\n" + TradeString(37439) + ":bad");
}

COrder Order(const char* symbol, double price, int shares) {
  COrder o;
  o.AccDeal = "B01-A1";
  o.ProdID = symbol;
  o.BS = 'B';
  o.Price = price;
  o.Vol = shares;
  return o;
}

// An ETF steps by 0.05 from 50 where a stock steps by 0.5 from 100: the order form and the
// change of a working order check a price on the ladder of the symbol's quote.
TEST(OrderFieldCheck, APriceIsCheckedOnTheLadderOfItsSymbolsQuote) {
  CHalpTestSource src;
  src.SetDate(20250310);
  QuoteSpreadTable etf;
  etf.decimalPt = 2;
  etf.steps = {{5000, 1}, {INT32_MAX, 5}};
  const int table = src.AddSpreadTable(etf);
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 18500);
  const int fund = src.AddSymbol("0050.TW", "TW50", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 18500);
  src.Info(fund).spreadTable = table;
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  const struct {
    const char* symbol;
    double price;
    OrderField field;
  } cases[] = {
      {"0050", 185.15, OrderField::None},  {"0050", 185.13, OrderField::Price}, {"0050", 203.5, OrderField::None},
      {"0050", 203.55, OrderField::Price}, {"0050", 166.5, OrderField::None},  {"2330", 185.15, OrderField::Price},
      {"2330", 185.5, OrderField::None},
  };
  for (const auto& c : cases) {
    const OrderCheck check = CViewTrade::CheckAgainstQuote(Order(c.symbol, c.price, 1000));
    EXPECT_EQ(check.field, c.field) << c.symbol << " @ " << c.price << ": " << check.Text().GetString();
    COrder working = Order(c.symbol, 185, 2000);
    working.RemainVol = 2000;
    const CString reason = ApplyOrderModify(working, TRUE, FormatOrderPrice(c.price), 1000, quotes);
    EXPECT_EQ(reason.IsEmpty(), c.field == OrderField::None) << "a change to " << c.symbol << " @ " << c.price;
  }
  StockMgrStop();
  HalpFini();
}

TEST(OrderModify, AnEntryIsCheckedBeforeItChangesTheOrder) {
  struct Case {
    BOOL price;
    const char* entry;
    bool good;
    double newPrice;
    int newVol;
  };
  const Case cases[] = {
      {TRUE, "570", true, 570, 3000},  {TRUE, " 571 ", true, 571, 3000}, {TRUE, "575", false, 0, 0},
      {TRUE, "0", false, 0, 0},        {TRUE, "-5", false, 0, 0},        {TRUE, "57x", false, 0, 0},
      {TRUE, "", false, 0, 0},         {TRUE, "570.3", false, 0, 0},     {FALSE, "1", true, 0, 1000},
      {FALSE, "2", true, 0, 2000},     {FALSE, "3", false, 0, 0},        {FALSE, "0", false, 0, 0},
      {FALSE, "1.5", false, 0, 0},     {FALSE, "", false, 0, 0},
  };
  for (const Case& c : cases) {
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID = "2330";
    o.BS = 'B';
    o.Price = 575;
    o.Vol = 3000;
    o.MatchVol = 1000;
    o.RemainVol = 2000;
    const CString reason = ApplyOrderModify(o, c.price, c.entry, 1000);
    EXPECT_EQ(reason.IsEmpty(), c.good) << c.entry << ": " << reason.GetString();
    if (c.good) {
      EXPECT_EQ(o.Price, c.newPrice) << c.entry;
      EXPECT_EQ(o.Vol, c.newVol) << c.entry;
    } else {
      EXPECT_EQ(o.Price, 575) << "a refused entry leaves the order: " << c.entry;
      EXPECT_EQ(o.Vol, 3000) << c.entry;
    }
  }
}

// The trade screens make the holdings view by its name; its total gain waits in a hidden summary
// table under its label, and the quote notices of a held symbol's values bring its rows up to
// date (another kind, another symbol or none does nothing).
TEST_F(QueryViews, TheHoldingsViewByItsNameFollowsTheQuotesAndKeepsItsTotalHidden) {
  CRuntimeClass* byName = CRuntimeClass::FromName("CViewHolding");
  ASSERT_NE(byName, nullptr);
  std::unique_ptr<CObject> made(byName->CreateObject());
  EXPECT_NE(dynamic_cast<CViewHolding*>(made.get()), nullptr) << "a holdings view, not an abstract base";
  // The screens' names of the holdings and unrealised-gains views, and the names stored layouts
  // may still give them.
  for (const auto& [name, base] : {std::pair{"CViewStockHoldings", RUNTIME_CLASS(CViewHolding)},
                                   std::pair{"CViewPlaxStockUnGains", RUNTIME_CLASS(CViewPlaxStockUnGains)},
                                   std::pair{"CViewStockUnGains", RUNTIME_CLASS(CViewPlaxStockUnGains)}}) {
    CRuntimeClass* named = CRuntimeClass::FromName(name);
    ASSERT_NE(named, nullptr) << name;
    std::unique_ptr<CObject> view(named->CreateObject());
    ASSERT_NE(view, nullptr) << name;
    EXPECT_TRUE(view->IsKindOf(base)) << name;
  }
  EXPECT_TRUE(RUNTIME_CLASS(CViewHoldingSell)->IsDerivedFrom(RUNTIME_CLASS(CViewHolding)));
  auto* view = MakeView<CViewHolding>();
  EXPECT_FALSE(view->IsProposalView());
  EXPECT_EQ(view->GetTitleText(), TradeString(37301));
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetGrid()->GetRecords()->GetCount(), 1);
  CReportSummaryTable* summary = view->GetSummaryTable();
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(summary->GetListCtrl().GetSafeHwnd(), nullptr);
  EXPECT_FALSE(summary->GetListCtrl().IsWindowVisible());
  EXPECT_EQ(summary->GetListCtrl().GetItemText(0, 0), TradeString(37539));
  EXPECT_EQ(view->GetGainSummaryText(), "0") << "no quote: no gain";
  // The total's row is never selected.
  EXPECT_FALSE(summary->GetListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(summary->GetListCtrl().GetItemState(0, LVIS_SELECTED), 0u);
  const struct {
    int kind;
    const char* symbol;
    bool taken;
  } notices[] = {{3, "2330.TW", true}, {4, "2330.TW", true}, {5, "2330.tw", true}, {6, "2330.TW", false},
                 {1, "2330.TW", false}, {5, "2317.TW", false}, {5, "", false}};
  for (const auto& n : notices) {
    char record[472] = {};
    std::strncpy(record, n.symbol, 19);
    EXPECT_EQ(static_cast<bool>(view->OnQuoteNotice(n.kind, record)), n.taken) << n.kind << " " << n.symbol;
    EXPECT_EQ(view->SendMessage(0x464, n.kind, reinterpret_cast<LPARAM>(record)), 1);
  }
  // A proposal view keeps the price its proposal was made at.
  auto* sell = MakeView<CViewHoldingSell>();
  EXPECT_TRUE(sell->IsProposalView());
  EXPECT_FALSE(sell->OnQuoteNotice(5, "2330.TW"));
  EXPECT_EQ(sell->GetSummaryTable(), nullptr);
}

TEST_F(QueryViews, HoldingsFillFromTheAnswer) {
  auto* holdings = MakeView<CViewStockHoldings>();
  ASSERT_TRUE(RunQuery(holdings));
  {
    // The holdings of the stock accounts' trade day.
    const std::optional<sim::BrokerageRequest> asked = server_->LastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->page, "eRtPosition2");
    EXPECT_EQ(asked->Param("p0").value_or("").size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked->Param("p1"), "1");
  }
  CLombReportCtrl* grid = holdings->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  EXPECT_NE(Cell(grid, 0, 0).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, 0, 3), "2,000") << "the cash position at the day's start";
  // The symbol, the sell button, the price, three blocks of the same five quantities and the
  // gain; the symbol and the price sort.
  CXTPReportColumns* columns = grid->GetColumns();
  ASSERT_EQ(columns->GetCount(), 19);
  CString caption;
  caption.LoadString(37538);
  EXPECT_EQ(columns->GetAt(18)->GetCaption(), caption);
  EXPECT_EQ(columns->GetAt(18)->GetItemIndex(), 19) << "the row's gain cell";
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(static_cast<bool>(columns->GetAt(i)->IsSortable()), i == 0 || i == 2) << i;
    if (i < 18) {
      EXPECT_EQ(columns->GetAt(i)->GetItemIndex(), i);
    }
    if (i >= 8 && i <= 17) {
      EXPECT_EQ(columns->GetAt(i)->GetCaption(), columns->GetAt(i - 5)->GetCaption()) << i;
    }
  }
  // Every caption and every text of a row fits its column (the header keeps 4 pixels either
  // side, a cell 3): none ends in an ellipsis.
  {
    CClientDC dc(grid);
    CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontCaption);
    std::vector<CXTPReportColumn*> shown;
    grid->GetColumns()->GetVisibleColumns(shown);
    for (CXTPReportColumn* col : shown) {
      EXPECT_LE(dc.GetTextExtent(col->GetCaption()).cx + 8, col->GetWidth()) << col->GetCaption().GetString();
      const CString text = grid->GetRecords()->GetAt(0)->GetItem(col)->GetCaption(col);
      EXPECT_LE(dc.GetTextExtent(text).cx + 6, col->GetWidth()) << text.GetString();
    }
    // The fit only widens: a column the user made wider keeps its width, a squeezed one grows
    // back to its caption or its widest text with half a wide character to spare.
    const int half = dc.GetTextExtent(CString(ACP("國"))).cx / 2;
    CXTPReportColumn* symbol = columns->GetAt(0);
    CXTPReportColumn* cash = columns->GetAt(3);
    symbol->SetWidth(400);
    cash->SetWidth(1);
    EXPECT_TRUE(holdings->AutoSizeColumns(TRUE));
    EXPECT_EQ(symbol->GetWidth(), 400);
    const int wider = std::max(dc.GetTextExtent(cash->GetCaption()).cx, dc.GetTextExtent(Cell(grid, 0, 3)).cx);
    EXPECT_GE(cash->GetWidth(), wider + half);
    const int fitted = cash->GetWidth();
    EXPECT_TRUE(holdings->AutoSizeColumns(FALSE));
    EXPECT_EQ(cash->GetWidth(), fitted) << "a second fit changes nothing";
    dc.SelectObject(old);
  }
  auto* buttons = dynamic_cast<CLombButtonsItem*>(grid->GetRecords()->GetAt(0)->GetItem(1));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->GetButtonCount(), 1) << "a position to sell";

  // Without a quote the row keeps the answer's price and shows no gain.
  EXPECT_EQ(holdings->RefreshQuotes(), 0);
  EXPECT_EQ(Cell(grid, 0, 19), "--");
  // A gain is cut towards zero after a thousandth is added away from zero: a whole loss stays whole.
  const struct {
    double price;
    int shares;
    double cost;
    long long gain;
  } gains[] = {{10, 100, 1123.4, -123}, {1, 100, 0.0005, 100}, {580, 2000, 1000000, 160000}, {1385, 1000, 1386973, -1973}};
  for (const auto& g : gains) EXPECT_EQ(CStockHoldingRec::GainAt(g.price, g.shares, g.cost), g.gain) << g.cost;

  // Its sell button offers the sellable board lots at the current price to the frame's order
  // form; nothing is sent from the view.
  PressRowButton(holdings, grid, 0, 6908);
  ASSERT_TRUE(PumpUntil([&] { return !frame_->m_formOrders.empty(); }));
  const COrder& sell = frame_->m_formOrders[0];
  EXPECT_STREQ(sell.ProdID, "2330.TW") << "the form takes symbols with their market";
  EXPECT_EQ(sell.BS, 'S');
  EXPECT_EQ(sell.Vol, 2000);
  EXPECT_EQ(sell.TT, 0);
  EXPECT_STREQ(sell.AccDeal, "B01-A123");
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
  // What is left: an odd lot is offered as one; nothing sellable offers nothing.
  const struct {
    int sellable, vol, tt;
    bool offered;
  } cases[] = {{2350, 2000, 0, true}, {300, 300, 1, true}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    COrder h = sell, out;
    h.QtyAry[6] = c.sellable;
    ASSERT_EQ(holdings->MakeSellOrder(h, &out), c.offered) << c.sellable;
    if (!c.offered) continue;
    EXPECT_EQ(out.Vol, c.vol) << c.sellable;
    EXPECT_EQ(out.TT, c.tt) << c.sellable;
  }
}

// The books after a morning: the day-start holding of 2,000 TSMC and a filled buy of 1,000 more.
TEST_F(QueryViews, GainsRowsSummaryAndLotsEqualTheBooks) {
  const long long buy = PlaceOrder("2330", "B", "1", "570");
  FillOrder(buy, 1000, 570);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  CLombReportCtrl* grid = gains->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  sim::BrokerageLedger& books = server_->Ledger();
  const sim::LedgerRow h = books.Query("SELECT qty, cost FROM holdings WHERE aid = 'A123' AND stock = '2330'", {})[0];
  const double cost = std::atof(h.at("cost").c_str());
  ASSERT_EQ(h.at("qty"), "3000");
  EXPECT_NE(Cell(grid, 0, 1).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, 0, 5), "3,000");
  EXPECT_EQ(Cell(grid, 0, 7), "580.00");
  CString shownCost = Cell(grid, 0, 6);
  shownCost.Remove(',');
  EXPECT_NEAR(std::atof(shownCost.GetString()), cost, 0.5);
  // 3,000 at 580 less the fee and the tax, less the cost.
  const double value = 3000 * 580.0;
  const double gain = value - static_cast<double>(sim::BrokerageLedger::FeeOf(value) + sim::BrokerageLedger::TaxOf("2330", value, true)) - cost;
  CString shownGain = Cell(grid, 0, 10);
  shownGain.Remove(',');
  EXPECT_NEAR(std::atof(shownGain.GetString()), gain, 0.5);
  EXPECT_EQ(grid->GetRecords()->GetAt(0)->GetItem(10)->GetTextColor(), RGB(255, 0, 0));
  CString rate;
  rate.Format("%.2f%%", gain * 100 / cost);
  EXPECT_EQ(Cell(grid, 0, 11), rate);
  // The totals are the books' sums: the cost of every holding, and the cash holdings' value.
  ASSERT_EQ(gains->GetSummaryValues().size(), 4u);
  EXPECT_NEAR(gains->GetSummaryValues()[0], cost, 0.5);
  EXPECT_DOUBLE_EQ(gains->GetSummaryValues()[3], value);
  ASSERT_EQ(gains->GetSummaryTable()->GetRowCount(), 4);
  // The lots: what was held at the day's start and the day's fill.
  auto* row = dynamic_cast<CPlaxStockUnGainsRec*>(grid->GetRecords()->GetAt(0));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetHolding()->lots.size(), 2u);
  EXPECT_DOUBLE_EQ(row->GetHolding()->lots[0]->dQty, 2000);
  EXPECT_DOUBLE_EQ(row->GetHolding()->lots[1]->dQty, 1000);
  EXPECT_DOUBLE_EQ(row->GetHolding()->lots[1]->dPrice, 570);

  // The what-if at 600: the service's gain and rate in cells 15 and 16.
  EXPECT_FALSE(gains->CalculateRow(row)) << "no price entered, nothing asked";
  EXPECT_EQ(Cell(grid, 0, 15), "");
  // Other notifications of the grid carry no row: they pass by.
  NMHDR click{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(NM_CLICK)};
  gains->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&click));
  row->GetHolding()->dEnteredPrice = 600;
  PressRowButton(gains, grid, 0, kUnGainsCalcCommand);
  const double at600 = 3000 * 600.0;
  const double gain600 = at600 - static_cast<double>(sim::BrokerageLedger::FeeOf(at600) + sim::BrokerageLedger::TaxOf("2330", at600, true)) - cost;
  EXPECT_NEAR(std::atof(Cell(grid, 0, 15).GetString()), gain600, 0.5);
  EXPECT_EQ(Cell(grid, 0, 16).Right(1), "%");
  EXPECT_EQ(grid->GetRecords()->GetAt(0)->GetItem(15)->GetTextColor(), RGB(255, 0, 0));
  // A refused what-if shows the service's text and keeps the cells.
  const CString before = Cell(grid, 0, 15);
  server_->SetPageFault("eCalGain", sim::BrokerageFault::ResultError);
  messages_.clear();
  EXPECT_FALSE(gains->CalculateRow(row));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("E999"), std::string::npos) << messages_[0];
  EXPECT_EQ(Cell(grid, 0, 15), before);
}

// The detail of the holding: a row per lot and the total row, and the CSV of those rows.
TEST_F(QueryViews, GainsDetailListsTheHoldingsLotsAndTheirTotal) {
  const long long buy = PlaceOrder("2330", "B", "1", "570");
  FillOrder(buy, 1000, 570);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  ASSERT_EQ(gains->GetGrid()->GetRecords()->GetCount(), 1);
  CUnGainsData* holding = dynamic_cast<CPlaxStockUnGainsRec*>(gains->GetGrid()->GetRecords()->GetAt(0))->GetHolding();
  CUnGainsDetailDlg dialog(frame_);
  dialog.SetHolding(holding, "");
  ASSERT_TRUE(dialog.Create(kUnGainsDetailDialog, frame_));
  CLombReportCtrl* grid = dialog.GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3) << "two lots and the total";
  EXPECT_EQ(Cell(grid, 1, 6), "1,000");
  EXPECT_EQ(Cell(grid, 1, 4), "570.00");
  EXPECT_EQ(Cell(grid, 2, 0), TradeString(61116));
  EXPECT_EQ(Cell(grid, 2, 6), "3,000");
  EXPECT_EQ(Cell(grid, 2, 7), "") << "no credit amounts: the sum is left empty";
  CString csv;
  ASSERT_TRUE(dialog.BuildCsvText(csv));
  EXPECT_EQ(std::count(csv.GetString(), csv.GetString() + csv.GetLength(), '\n'), 4);
  EXPECT_EQ(csv.Find(TradeString(61279)), -1) << "the cost button's column is left out";

  // A price of the user's own for the day's lot: the service keeps it and the lots come back
  // with it, the lot's cost button marked.
  std::vector<YorvP_ACCOUNT_INFO> blocks;
  ITSObject* ts = DealMgr()->GetTSObject(DealMgr()->GetActServiceTSID());
  ASSERT_NE(ts, nullptr);
  const BOOL built = gains->AddAccountsToRequest(ts, blocks);
  ts->Release();
  ASSERT_TRUE(built);
  dialog.SetAccounts(blocks);
  const CUnGainsData* lot = holding->lots[1].get();
  CAvgCostDlg cost(&dialog);
  cost.SetLot(lot, blocks);
  ASSERT_TRUE(cost.Create(kAvgCostDialog, &dialog));
  {
    // Labels in the first column, the symbol and the lot's price beside theirs, the new price's
    // row left to the box.
    CRegularGrid& info = cost.GetInfoGrid();
    EXPECT_EQ(info.GetSafeHwnd(), cost.GetDlgItem(CAvgCostDlg::kInfo)->GetSafeHwnd());
    ASSERT_EQ(info.GetRowCount(), 3);
    ASSERT_EQ(info.GetColumnCount(), 2);
    CString price;
    price.Format("%.2f", lot->dPrice);
    const CString want[3][2] = {{TradeString(61288), COrderUtil::FormatSymbolString(lot->strStockId, lot->strStockName, 1)},
                                {TradeString(61289), price},
                                {TradeString(61290), ""}};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 2; ++column) EXPECT_EQ(info.GetGridString(column, row), want[row][column]) << row << "," << column;
  }
  messages_.clear();
  EXPECT_FALSE(cost.SendAvgCost(CAvgCostDlg::kSend)) << "an empty box sends nothing";
  ASSERT_EQ(messages_.size(), 1u);
  cost.GetPriceEdit().SetWindowText("565.5");
  ASSERT_TRUE(cost.SendAvgCost(CAvgCostDlg::kSend));
  cost.DestroyWindow();
  ASSERT_TRUE(dialog.Requery() && PumpUntil([&] { return !dialog.IsQuerying(); }));
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3);
  EXPECT_EQ(Cell(grid, 1, 4), "565.50");
  EXPECT_EQ(Cell(grid, 0, 4), "500.00") << "the other lot keeps its price";
  auto* button = dynamic_cast<CLombButtonsItem*>(grid->GetRecords()->GetAt(1)->GetItem(5));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetButton(0)->strCaption, TradeString(61294));
  dialog.DestroyWindow();

  // A holding without lots: no rows, no total.
  CUnGainsData bare;
  CUnGainsDetailDlg empty(frame_);
  empty.SetHolding(&bare, "");
  ASSERT_TRUE(empty.Create(kUnGainsDetailDialog, frame_));
  EXPECT_EQ(empty.GetGrid()->GetRecords()->GetCount(), 0);
  empty.DestroyWindow();
}

// Answers as the service may send them: the reader's skips, the kind and symbol filters and the
// summary without rows.
TEST_F(QueryViews, GainsAnswersAreReadFieldByFieldAndFiltered) {
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  usertest::Pump();
  const CString row =
      "AID='A123' StockName='X' Market='O' Qty='1000' avgPrice='10' RealPrice='0' MarketValue='0' Net1='0' Net2='0' "
      "Net3='0' Net4='0' feerate='0.001425' taxrate='0.003' taxgrate='0' cramt='0' crint='0' dnamt='0' gtamt='0' "
      "dnint='0' gtint='0' hiamt='0'";
  const CString lot = "TDate='20261230' OT='1' BS='s' Market='H' OrderNo='A1' Qty='1' Info1='0' Info2='0' Info3='7' "
                      "Info4='8' Cost='-5' Net1='0' Net2='0' Net3='0' Modify='' RealPrice='0' MarketValue='0'";
  const CString xml = "<Info><Data><Global AssetsNet='5' CRAmt='6'/>"
                      "<Row StockID='1101' OT='1' Cost='-1500' " + row + "><D><L Price='9' " + lot + "/><L " + lot +
                      "/></D></Row>"
                      "<Row StockID='2002' OT='3' Cost='10' " + row + "/>"
                      "<Row StockID='2003' OT='0' " + row + "/>"
                      "</Data></Info>";
  ASSERT_EQ(gains->ParseUnGains(xml), 1);
  CLombReportCtrl* grid = gains->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2) << "the row without Cost is skipped";
  auto holding = [&](int i) { return dynamic_cast<CPlaxStockUnGainsRec*>(grid->GetRecords()->GetAt(i))->GetHolding(); };
  EXPECT_DOUBLE_EQ(holding(0)->dCost, 1500);
  EXPECT_EQ(holding(0)->nKind, 5);
  EXPECT_EQ(holding(1)->nKind, -1);
  ASSERT_EQ(holding(0)->lots.size(), 1u) << "the lot without Price is skipped";
  const CUnGainsData& l = *holding(0)->lots[0];
  EXPECT_EQ(l.cSide, 'S');
  EXPECT_DOUBLE_EQ(l.dLotCost, 5);
  EXPECT_DOUBLE_EQ(l.dCsInt, 0);
  EXPECT_DOUBLE_EQ(l.dInfo3, 7);
  EXPECT_DOUBLE_EQ(l.dCrAmt, 8);
  EXPECT_EQ(l.strStockId, "1101");
  EXPECT_EQ(Cell(grid, 0, 2), TradeString(61285));
  // Without a real price the market value and the gains would read as a loss of the whole cost.
  for (int item = 7; item <= 11; ++item) EXPECT_EQ(Cell(grid, 0, item), "--") << "no price, no gain: cell " << item;
  ASSERT_EQ(gains->GetSummaryValues().size(), 4u);
  EXPECT_DOUBLE_EQ(gains->GetSummaryValues()[1], 6);
  EXPECT_DOUBLE_EQ(gains->GetSummaryValues()[2], 0) << "an absent total is 0";

  // The kind filter re-reads the kept answer: margin holdings only.
  gains->GetKindCombo().SetCurSel(3);
  EXPECT_TRUE(gains->MatchKindFilter(5));
  EXPECT_FALSE(gains->MatchKindFilter(0));
  gains->GetKindCombo().SetCurSel(0);
  gains->SetSymbolFilter("1101");
  gains->ParseUnGains(xml);
  EXPECT_EQ(grid->GetRecords()->GetCount(), 1);
  gains->SetSymbolFilter("");

  ASSERT_EQ(gains->ParseUnGains("<Info><Data><Global UnGainsAmt='12'/></Data></Info>"), 1);
  EXPECT_EQ(grid->GetRecords()->GetCount(), 0);
  EXPECT_DOUBLE_EQ(gains->GetSummaryValues()[3], 12);
  EXPECT_EQ(gains->ParseUnGains("not xml"), 0);
  EXPECT_TRUE(gains->GetSummaryValues().empty());
}

TEST(UnGainsTexts, ThePriceBoxKeepsWhatReadsAsANumber) {
  for (const char* good : {"", "1", "1.", "1.5", "-2", "+3.25", ".5"}) EXPECT_TRUE(CFloatEdit::IsAcceptedText(good)) << good;
  for (const char* bad : {"-", ".", "1.5x", "abc", "1 2"}) EXPECT_FALSE(CFloatEdit::IsAcceptedText(bad)) << bad;
}

TEST(UnGainsTexts, KindTextsFollowTheCreditType) {
  struct Case {
    int kind;
    char side;
    int credit;
    CString text;
  } cases[] = {
      {0, 'N', 0, TradeString(37153)},
      {-1, 'N', 0, TradeString(37152)},
      {-1, 'N', 1, ""},
      {5, 'B', 1, TradeString(37158) + TradeString(37143)},
      {6, 'S', 1, TradeString(37159) + TradeString(37144)},
      {15, 'L', 1, TradeString(61316) + TradeString(37209)},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTradeKindText(c.kind, c.side, c.credit), c.text) << c.kind << c.side;
}

TEST_F(QueryViews, HongKongHoldingsBecomeSellRowsWhoseButtonSendsTheRowsOrder) {
  // The sub-brokerage's books: a board lot of 100 shares, 250 held (two lots and an odd 50).
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddStock("0700", "Tencent", 380.0, 100);
  hk.SetHolding("A123", "0700", 250, 352.4);
  DealMgr()->SetProdLotSize("0700", 100);
  ConfirmOrders();
  auto* view = MakeView<CViewLuskHKHolding>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2) << "board lots and the odd lot";
  EXPECT_NE(Cell(grid, 0, 2).Find("0700"), -1);
  EXPECT_EQ(Cell(grid, 0, 4), "250");
  EXPECT_EQ(Cell(grid, 0, 11), "HKD");
  auto order = [&](int row) { return *dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(row))->GetOrder(); };
  EXPECT_EQ(order(0).Vol, 200);
  EXPECT_EQ(order(0).TT, 0);
  EXPECT_EQ(order(1).Vol, 50);
  EXPECT_EQ(order(1).TT, 1);
  EXPECT_EQ(order(0).BS, 'S');

  PressRowButton(view, grid, 0, 6904);
  EXPECT_EQ(forms_, 1) << view->GetLastRefusal().GetString();
  auto rows = hk.Query("SELECT stock, bs, qoriginal, price FROM hk_orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["stock"], "0700");
  EXPECT_EQ(rows[0]["bs"], "S");
  EXPECT_EQ(rows[0]["qoriginal"], "200");
  EXPECT_TRUE(messages_.empty());
  // The holdings are asked again after the send.
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && grid->GetRecords()->GetCount() > 0; }));

  // The checks: no quantity or no price is refused with its reason, and nothing is sent.
  const struct {
    int vol;
    double price;
    const char* what;
  } refused[] = {{0, 380.0, "no quantity"}, {100, 0.0, "no price"}};
  for (const auto& c : refused) {
    COrder o = order(0);
    o.Vol = c.vol;
    o.Price = c.price;
    std::vector<COrder> orders{o};
    EXPECT_NE(view->ConfirmCommand(6904, orders), 7) << c.what;
    EXPECT_FALSE(view->GetLastRefusal().IsEmpty()) << c.what;
  }
  std::vector<COrder> fine{order(0)};
  EXPECT_EQ(view->ConfirmCommand(6904, fine), 7);
}

// A stock of a board of its own (trade type 9) sells all its shares in that trade type: board
// lots and the odd lot apart, each reaching the books as trade type 9; more than a lot goes only
// in whole lots.
TEST_F(QueryViews, AHoldingOfABoardOfItsOwnSellsInItsTradeTypeAndInWholeLotsAboveALot) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddStock("8001", "Board", 10.0, 500);
  hk.SetStockTradeType("8001", "9");
  hk.SetHolding("A123", "8001", 1300, 9.5);
  DealMgr()->SetProdLotSize("8001", 500);
  ConfirmOrders();
  auto* view = MakeView<CViewLuskHKHolding>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2) << "board lots and the odd lot";
  auto order = [&](int row) { return *dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(row))->GetOrder(); };
  EXPECT_EQ(order(0).Vol, 1000);
  EXPECT_EQ(order(0).TT, 9);
  EXPECT_EQ(order(1).Vol, 300);
  EXPECT_EQ(order(1).TT, 9);

  PressRowButton(view, grid, 1, 6904);
  EXPECT_EQ(forms_, 1) << view->GetLastRefusal().GetString();
  auto rows = hk.Query("SELECT tt, qoriginal FROM hk_orders", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["tt"], "9");
  EXPECT_EQ(rows[0]["qoriginal"], "300");
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && grid->GetRecords()->GetCount() > 0; }));

  const struct {
    int vol;
    bool passes;
  } cases[] = {{300, true}, {1000, true}, {1250, false}};
  for (const auto& c : cases) {
    COrder o = order(0);
    o.Vol = c.vol;
    std::vector<COrder> orders{o};
    EXPECT_EQ(view->ConfirmCommand(6904, orders), c.passes ? 7 : 11) << c.vol;
    EXPECT_EQ(view->GetLastRefusal() == TradeString(59590), !c.passes) << c.vol;
  }
}

// The shares held on margin come with the holdings answer and give a third sell row: in whole
// lots for a stock, whole for a stock of a board of its own (any quantity goes there).
TEST_F(QueryViews, MarginSharesOfAHongKongHoldingGiveTheThirdSellRow) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddStock("0005", "HSBC", 62.5, 400);
  hk.SetHolding("A123", "0005", 1300, 60.0);
  hk.SetMarginHolding("A123", "0005", 1000);
  hk.AddStock("8001", "Board", 10.0, 500);
  hk.SetStockTradeType("8001", "9");
  hk.SetHolding("A123", "8001", 500, 9.5);
  hk.SetMarginHolding("A123", "8001", 1250);
  DealMgr()->SetProdLotSize("0005", 400);
  DealMgr()->SetProdLotSize("8001", 500);
  auto* view = MakeView<CViewLuskHKHolding>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  std::vector<std::tuple<std::string, int, int, int>> rows;  // symbol, shares, trade type, order type
  for (int i = 0; i < grid->GetRecords()->GetCount(); ++i) {
    const COrder& o = *dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(i))->GetOrder();
    rows.emplace_back(o.ProdID.GetString(), o.Vol, o.TT, o.OT);
  }
  const std::vector<std::tuple<std::string, int, int, int>> expected = {
      {"0005", 1200, 0, 0}, {"0005", 100, 1, 0}, {"0005", 800, 0, kOTMargin}, {"8001", 500, 9, 0}, {"8001", 1250, 9, kOTMargin}};
  EXPECT_EQ(rows, expected);
}

// The Hong Kong holdings take their prices from the quotes (the reference before the day's first
// deal, then the last deal) and follow them; the value is the position at that price, what may
// be sold is the holding less what a working sell offers, and a sell row without a price of its
// own takes the quote's.
TEST_F(QueryViews, HongKongHoldingsShowTheQuotesPriceTheValueAndWhatMayBeSold) {
  CHalpTestSource src;
  src.SetDate(20250310);
  const int tencent = src.AddSymbol("0700.hk", "Tencent", QUOTE_EXCH_HK, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 38000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  StockMgrStop();
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddStock("0700", "Tencent", 380.0, 100);
  hk.SetHolding("A123", "0700", 300, 352.4);
  sim::ForeignOrderRequest working{"A123", "0", "0700", "12", "S", "100", "400", "0", ""};
  ASSERT_TRUE(hk.PlaceOrder(working).ok());
  DealMgr()->SetProdLotSize("0700", 100);
  auto* view = MakeView<CViewLuskHKHolding>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_GT(grid->GetRecords()->GetCount(), 0);
  EXPECT_EQ(Cell(grid, 0, 3), "380.000") << "the reference before the first deal";
  EXPECT_EQ(Cell(grid, 0, 9), "200") << "less the working sell's 100";
  EXPECT_EQ(Cell(grid, 0, 10), "114,000.00");
  src.Deal(tencent, 93000, 38520, 1000);
  ASSERT_TRUE(PumpUntil([&] {
    view->UpdateQuotes();
    return Cell(grid, 0, 3) == "385.200";
  }));
  EXPECT_EQ(Cell(grid, 0, 10), "115,560.00");
  EXPECT_DOUBLE_EQ(dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(0))->GetOrder()->Price, 385.2)
      << "the sell is priced at the first deal (no bid), not at the reference";
  src.Deal(tencent, 93100, 39000, 1000);
  ASSERT_TRUE(PumpUntil([&] {
    view->UpdateQuotes();
    return Cell(grid, 0, 3) == "390.000";
  }));
  EXPECT_DOUBLE_EQ(dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(0))->GetOrder()->Price, 385.2)
      << "and keeps that price";
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// The brokerage's order list: Taiwan and Hong Kong rows at the top, their quantities in lots or
// shares; the checked rows' send stops at the first refusal and sends nothing, else each row
// reaches its books once; a kept row stays and forgets its result.
TEST_F(QueryViews, TheOrderListSendsTaiwanAndHongKongRowsOrNoneAtTheFirstRefusal) {
  StockMgrStop();  // no quotes here: the stocks are the books'
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  DealMgr()->SetProdLotSize("0005", 400);
  ConfirmOrders();
  std::vector<std::string> said;
  std::vector<UINT> types;
  CViewTrade::SetMessageSink([&said, &types](CWnd*, const CString& text, UINT type) {
    said.push_back(text.GetString());
    types.push_back(type);
    return IDYES;
  });
  auto* view = MakeView<CViewLuskHKTradeM>();
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], TradeString(37462).GetString()) << "nothing to send";
  EXPECT_EQ(types[0], static_cast<UINT>(MB_OK)) << "the plain box";

  COrder tw;
  tw.ProdID = "2330";
  tw.BS = 'B';
  tw.Price = 575;
  tw.Vol = 2000;
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 800;
  ASSERT_TRUE(view->LoadOrders({tw, hk}));
  ASSERT_EQ(view->GetRowCount(), 2);
  CLuskHKStockTradeRec* top = view->GetLuskRow(0);
  CLuskHKStockTradeRec* taiwan = view->GetLuskRow(1);
  EXPECT_EQ(top->GetOrder()->DealType, 4) << "the last loaded stands at the top";
  EXPECT_EQ(top->GetOrder()->AccDeal, "B01-A123");
  EXPECT_EQ(top->GetCellText(CLuskHKStockTradeRec::kMarket), OrderEntryString(64534));
  EXPECT_EQ(top->GetCellText(CLuskHKStockTradeRec::kCurrency), "HKD");
  auto volume = [](CLuskHKStockTradeRec* row) {
    return dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CLuskHKStockTradeRec::kVolume));
  };
  EXPECT_EQ(volume(top)->GetValue(), 800) << "Hong Kong shares";
  EXPECT_EQ(volume(taiwan)->GetValue(), 2) << "Taiwan board lots";

  // None checked, then a row without a side: refused, and neither row goes out.
  view->UncheckAll();
  said.clear();
  types.clear();
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(types[0], static_cast<UINT>(MB_OK | MB_TOPMOST)) << "none ticked: on top";
  view->CheckAll();
  taiwan->GetOrder()->BS = 0;
  said.clear();
  types.clear();
  EXPECT_EQ(view->SendCheckedOrders(), 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], TradeString(37453).GetString());
  EXPECT_EQ(types[0], static_cast<UINT>(MB_OK | MB_TOPMOST));
  EXPECT_TRUE(server_->Ledger().Query("SELECT oid FROM orders", {}).empty());
  EXPECT_TRUE(server_->ForeignLedger().Query("SELECT oid FROM hk_orders", {}).empty());
  taiwan->GetOrder()->BS = 'B';
  // More lots than an order carries become the most it may, with the reason.
  volume(taiwan)->SetValue(600);
  said.clear();
  ASSERT_TRUE(view->ApplyLuskCellEdit(taiwan, CLuskHKStockTradeRec::kVolume));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], COrderUtil::OrderCheckErrorString(-11, CString(), 999).GetString());
  EXPECT_EQ(types.back(), static_cast<UINT>(MB_OK | MB_TOPMOST));
  EXPECT_EQ(taiwan->GetOrder()->Vol, 499000);
  EXPECT_EQ(volume(taiwan)->GetValue(), 499);
  volume(taiwan)->SetValue(3);
  ASSERT_TRUE(view->ApplyLuskCellEdit(taiwan, CLuskHKStockTradeRec::kVolume));
  EXPECT_EQ(taiwan->GetOrder()->Vol, 3000);
  // A fraction of a lot is refused and the cell shows the order's lots again.
  volume(taiwan)->SetValue(2.5);
  said.clear();
  EXPECT_FALSE(view->ApplyLuskCellEdit(taiwan, CLuskHKStockTradeRec::kVolume));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], COrderUtil::OrderCheckErrorString(-12, CString(), 999).GetString());
  EXPECT_EQ(taiwan->GetOrder()->Vol, 3000);
  EXPECT_EQ(volume(taiwan)->GetValue(), 3);

  EXPECT_EQ(view->SendCheckedOrders(), 2);
  EXPECT_EQ(view->GetRowCount(), 0);
  EXPECT_EQ(forms_, 1) << "one confirmation for the rows sent together";
  auto orders = server_->Ledger().Query("SELECT stock, qoriginal FROM orders", {});
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["qoriginal"], "3000");
  auto foreign = server_->ForeignLedger().Query("SELECT stock, qoriginal FROM hk_orders", {});
  ASSERT_EQ(foreign.size(), 1u);
  EXPECT_EQ(foreign[0]["qoriginal"], "800");

  // Space ticks the focused row off and on; Delete asks before it removes it.
  ASSERT_TRUE(view->LoadOrders({hk}));
  view->GetGrid()->FocusRecord(view->GetLuskRow(0));
  EXPECT_TRUE(view->OnGridKey(VK_SPACE));
  EXPECT_FALSE(view->GetLuskRow(0)->IsRowChecked());
  EXPECT_TRUE(view->OnGridKey(VK_DELETE));
  EXPECT_EQ(view->GetRowCount(), 0) << "the sink answers yes";
  // The row's own delete button, clicked: the row goes once the click has returned.
  ASSERT_TRUE(view->LoadOrders({hk}));
  {
    CLombReportCtrl* grid = view->GetGrid();
    view->ShowWindow(SW_SHOW);
    grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportColumn* buttons = grid->GetColumns()->Find(CLuskHKStockTradeRec::kButtons);
    ASSERT_NE(buttons, nullptr);
    CXTPReportRow* shown = grid->GetRows()->GetAt(0);
    ASSERT_NE(shown, nullptr);
    const CPoint at(buttons->GetRect().left + 18, shown->GetRect().CenterPoint().y);
    said.clear();
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(view->GetRowCount(), 1) << "the row stays while the click runs";
    usertest::Pump();
    EXPECT_EQ(view->GetRowCount(), 0);
    EXPECT_EQ(said.size(), 1u) << "asked once";
  }

  // Kept rows stay after their own send button, without the send's result.
  view->SetKeepRows(TRUE);
  ASSERT_TRUE(view->LoadOrders({hk}));
  EXPECT_TRUE(view->RunRowCommand(view->GetLuskRow(0), CLuskHKStockTradeRec::kCmdSendRow));
  ASSERT_EQ(view->GetRowCount(), 1);
  EXPECT_TRUE(view->GetLuskRow(0)->GetOrder()->OrderNo.IsEmpty());
  EXPECT_EQ(server_->ForeignLedger().Query("SELECT oid FROM hk_orders", {}).size(), 2u);

  // The layout keeps the rows, in their order, and the keep box: a new list reads them back.
  ASSERT_TRUE(view->LoadOrders({tw}));
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "View-5");
  store.SetCompactMode(TRUE);
  view->DoPropExchange(&store);
  CXTPPropExchangeXMLNode load(TRUE, nullptr, "View-5");
  load.SetCompactMode(TRUE);
  ASSERT_TRUE(load.LoadFromString(store.GetXML())) << store.GetXML().GetString();
  auto* again = MakeView<CViewLuskHKTradeM>();
  again->DoPropExchange(&load);
  ASSERT_EQ(again->GetRowCount(), 2);
  EXPECT_EQ(again->GetLuskRow(0)->GetOrder()->ProdID, "2330");
  EXPECT_EQ(again->GetLuskRow(1)->GetOrder()->ProdID, "0005");
  EXPECT_EQ(again->GetLuskRow(1)->GetOrder()->Vol, 800);
  CViewTrade::SetMessageSink(nullptr);
}

TEST(OrderList, TheSendChecksComeInTheirOrder) {
  auto order = [](int kind, int side, double price, int vol, int tt = 0, int pt = 0, int ot = 0) {
    COrder o;
    o.DealType = kind;
    o.BS = side;
    o.Price = price;
    o.Vol = vol;
    o.TT = tt;
    o.PT = pt;
    o.OT = ot;
    return o;
  };
  const struct {
    const char* what;
    COrder order;
    int lot;
    const char* check;
  } cases[] = {
      {"a good board-lot order", order(0, 'B', 575, 2000), 1000, ""},
      {"no side comes first", order(0, 0, 0, 0), 1000, "CHECK_BS"},
      {"no price", order(0, 'B', 0, 1000), 1000, "CHECK_PRICE"},
      {"a market order needs none", order(0, 'B', 0, 1000, 0, 4), 1000, ""},
      {"no volume", order(0, 'S', 575, 0), 1000, "CHECK_VOL"},
      {"part of a lot", order(0, 'S', 575, 1500), 1000, "CHECK_VOL"},
      {"an odd lot under one lot", order(0, 'S', 575, 500, 1), 1000, ""},
      {"an odd lot of a whole lot", order(0, 'S', 575, 1000, 1), 1000, "CHECK_VOL"},
      {"an at-auction order needs no price", order(4, 'B', 0, 400, 0, 0, 10), 400, ""},
      {"a batch leaves an enhanced limit order's price to the service", order(4, 'B', 0, 400, 0, 0, 12), 400, ""},
      {"kind 5: 500 under one unit passes", order(5, 'B', 10, 500), 1000, ""},
      {"kind 5: 1500 is no whole unit", order(5, 'B', 10, 1500), 1000, "CHECK_ZERO"},
  };
  for (const auto& c : cases) EXPECT_STREQ(LuskCheckOrder(c.order, c.lot).pszCheck, c.check) << c.what;
}

TEST(HongKongHoldings, SellOrdersAreCutToLotsWithTheOddLotApart) {
  struct Sell {
    int vol, tt, ot;
    bool operator==(const Sell&) const = default;
  };
  using S = std::vector<Sell>;
  const struct {
    int dealType, q0, q4, q6, q10, lot;
    S sells;
  } cases[] = {
      {0, 2300, 0, 0, 0, 1000, S{{2000, 0, 0}, {300, 1, 0}}},  // two lots and an odd 300
      {0, 2000, 2000, 0, 0, 1000, S{}},                      // all of it offered: nothing to sell
      {0, 2300, 300, 1250, 0, 500, S{{2000, 0, 0}, {1000, 0, 3}}},  // the margin shares cut to lots too
      {4, 50, 0, 0, 0, 100, S{{50, 1, 0}}},                  // an odd lot alone
      {5, 0, 0, 1250, 0, 500, S{{1250, 9, 3}}},              // emerging: the margin shares whole
      {5, 1300, 0, 1300, 50, 500, S{{1000, 9, 0}, {300, 9, 0}, {1250, 9, 3}}},
  };
  for (const auto& c : cases) {
    COrder h;
    h.DealType = c.dealType;
    h.QtyAry[0] = c.q0;
    h.QtyAry[4] = c.q4;
    h.QtyAry[6] = c.q6;
    h.QtyAry[10] = c.q10;
    S sells;
    for (const COrder& o : CViewLuskHKHolding::SellOrdersOf(h, c.lot)) {
      sells.push_back({o.Vol, o.TT, o.OT});
      EXPECT_EQ(o.BS, 'S');
    }
    EXPECT_TRUE(sells == c.sells) << c.dealType << ": " << c.q0 << " " << c.q4 << " " << c.q6;
  }
}

TEST_F(QueryViews, AnErrorAnswerShowsItsCodeAndMessageAndNoRows) {
  server_->SetPageFault("eQueryAll2", sim::BrokerageFault::ResultError);
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(view->GetGrid()->GetRecords()->GetCount(), 0);
  // Each query of the view (its showing may ask again while one runs) tells the answer's error.
  ASSERT_FALSE(messages_.empty());
  // A code the trade library has no text for: "label:code" and "label:message" on two lines,
  // without an icon.
  const std::string code = std::string(TradeString(kStrErrorCode).GetString()) + ":E999\n" +
                           TradeString(kStrErrorMessage).GetString() + ":";
  for (size_t i = 0; i < messages_.size(); ++i) {
    EXPECT_EQ(messages_[i].rfind(code, 0), 0u) << messages_[i];
    EXPECT_EQ(messageTypes_[i] & MB_ICONMASK, 0u) << messages_[i];
  }
}

TEST_F(QueryViews, RowsWithoutTheirFieldsAreSkippedNotReadPast) {
  server_->SetPageFault("eQueryAll2", sim::BrokerageFault::BadData);
  server_->SetPageFault("eUnGains", sim::BrokerageFault::BadData);
  auto* orders = MakeView<CViewStockOrders>();
  PlaceOrder("2330", "B", "1", "570");
  ASSERT_TRUE(RunQuery(orders));
  EXPECT_EQ(orders->GetGrid()->GetRecords()->GetCount(), 0);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  EXPECT_EQ(gains->GetGrid()->GetRecords()->GetCount(), 0);
}

TEST_F(QueryViews, ARequeryWhileAQueryRunsWaitsForItsAnswerAndKeepsItsTimeOut) {
  auto gate = std::make_shared<CGate>();
  std::atomic<int> calls{0};
  server_->SetPageScript("eQueryAll2", [gate, &calls](const sim::BrokerageRequest&) {
    if (calls++ == 0) gate->Wait();
    sim::BrokerageAnswer answer{200, "<Result><Data></Data></Result>"};
    answer.close = true;
    return answer;
  });
  auto* view = MakeView<CViewStockOrders>();
  usertest::Pump();
  if (view->GetPendingCount() == 0) {
    ASSERT_TRUE(view->Query());
  }
  ASSERT_TRUE(PumpUntil([&] { return calls.load() > 0; }));
  // Pushes and re-queries while the answer is held: no second request, the running one stays.
  for (int i = 0; i < 3; ++i) view->SendMessage(WM_TRADE_REQUERY, 0, 0);
  usertest::Pump();
  EXPECT_EQ(view->GetPendingCount(), 1);
  EXPECT_EQ(calls.load(), 1);
  gate->Open();
  // The answer comes, then the view asks once more for what the pushes announced.
  ASSERT_TRUE(PumpUntil([&] { return calls.load() == 2 && view->GetPendingCount() == 0; }));
  usertest::Pump();
  EXPECT_EQ(calls.load(), 2);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(QueryViews, AQueryWithoutAnswerEndsAtItsTimeOutAndTheLateAnswerIsDropped) {
  PlaceOrder("2330", "B", "2", "575");
  auto gate = std::make_shared<CGate>();
  int calls = 0;
  std::mutex mu;
  server_->SetPageScript("eQueryAll2", [gate, &calls, &mu](const sim::BrokerageRequest&) {
    bool first;
    {
      std::lock_guard<std::mutex> lock(mu);
      first = calls++ == 0;
    }
    if (first) gate->Wait();
    sim::BrokerageAnswer answer{200,
                                first ? "<Result><Data><Row TDate='20240101' TT='0' StockID='9999' BS='B' Qoriginal='1'/>"
                                        "<Row TDate='20240101' TT='0' StockID='9998' BS='B' Qoriginal='1'/></Data></Result>"
                                      : "<Result><Data><Row TDate='20240101' TT='0' StockID='2330' BS='B' Qoriginal='2000'/>"
                                        "</Data></Result>"};
    answer.close = true;  // the next request comes on a connection of its own
    return answer;
  });
  auto* view = MakeView<CViewStockOrders>();
  usertest::Pump();  // the query of the view's showing
  if (view->GetPendingCount() == 0) {
    ASSERT_TRUE(view->Query());
  }
  ASSERT_EQ(view->GetPendingCount(), 1);
  // The request is at the brokerage, held there.
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lock(mu);
    return calls > 0;
  }));
  view->SendMessage(WM_TIMER, kRequestTimer, 0);  // the time-out's moment
  EXPECT_EQ(view->GetPendingCount(), 0);
  EXPECT_TRUE(messages_.empty());  // the time-out cancels quietly
  gate->Open();
  // The next query runs after the late one on the trade API's one worker: its answer is the
  // only one the view shows.
  ASSERT_TRUE(view->Query());
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  ASSERT_EQ(view->GetGrid()->GetRecords()->GetCount(), 1);
  EXPECT_NE(Cell(view->GetGrid(), 0, 5).Find("2330"), -1);
}

TEST_F(QueryViews, AViewClosedDuringItsQueryReceivesNothing) {
  auto gate = std::make_shared<CGate>();
  server_->SetPageScript("eQueryAll2", [gate](const sim::BrokerageRequest&) {
    gate->Wait();
    sim::BrokerageAnswer answer{200, "<Result><Data/></Result>"};
    answer.close = true;
    return answer;
  });
  auto* closing = MakeView<CViewStockOrders>();
  usertest::Pump();
  if (closing->GetPendingCount() == 0) {
    ASSERT_TRUE(closing->Query());
  }
  closing->DestroyWindow();
  views_.clear();
  gate->Open();
  server_->ClearPageAnswers();
  // A later view's query ends normally after the closed one's request was dropped.
  auto* next = MakeView<CViewStockHoldings>();
  ASSERT_TRUE(RunQuery(next));
  EXPECT_EQ(next->GetGrid()->GetRecords()->GetCount(), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(QueryViews, ADisconnectedServiceEmptiesTheAccountsAndStopsTheQuery) {
  auto* view = MakeView<CViewStockHoldings>();
  usertest::Pump();
  view->SetTradeService("BRK", FALSE);
  EXPECT_EQ(view->GetAccountCombo().GetCount(), 0);
  EXPECT_EQ(view->GetPendingCount(), 0);
  EXPECT_FALSE(view->Query()) << "no account to query";
  view->SetTradeService("BRK", TRUE);
  EXPECT_EQ(view->GetAccountCombo().GetCount(), 1);
}

TEST_F(QueryViews, TheDayFillsAreListedWithTheirTotalsAndSortInThreeSteps) {
  FillOrder(PlaceOrder("2330", "B", "2", "575"), 1000, 574.0);
  FillOrder(PlaceOrder("2317", "B", "1", "101"), 1000, 100.5);
  const long long sell = PlaceOrder("2330", "S", "1", "570");
  FillOrder(sell, 1000, 571.0);
  auto* view = MakeView<CViewMatch>();
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 3);
  auto column = [&](int c) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, c).GetString());
    return texts;
  };
  const std::vector<std::string> added = column(3);
  const std::vector<std::string> prices = column(5);
  const size_t at = std::find(prices.begin(), prices.end(), "574") - prices.begin();
  ASSERT_LT(at, prices.size());
  EXPECT_NE(added[at].find("2330"), std::string::npos);
  EXPECT_EQ(column(4)[at], "1,000");
  EXPECT_EQ(column(6)[at], "574,000") << "the fill's amount";
  // Bought 574,000 + 100,500, sold 571,000.
  EXPECT_EQ(view->GetSummaryText(0), "674,500.00");
  EXPECT_EQ(view->GetSummaryText(1), "571,000.00");
  EXPECT_EQ(view->GetSummaryText(2), "103,500.00");
  EXPECT_NE(view->GetStatusText().Find('['), -1);

  // By the symbol: ascending, descending, then back to the order of the answer.
  auto click = [&](int c) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = kTradeListId;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = c;
    view->SendMessage(WM_NOTIFY, kTradeListId, reinterpret_cast<LPARAM>(&nm));
  };
  click(5);
  EXPECT_EQ(column(5), (std::vector<std::string>{"100.5", "571", "574"}));
  click(5);
  EXPECT_EQ(column(5), (std::vector<std::string>{"574", "571", "100.5"}));
  click(5);
  EXPECT_EQ(view->GetSortColumn(), -1);
  EXPECT_EQ(column(3), added);

  // A fill with a bad amount field reads as 0 and the list is cleared for the new answer.
  server_->SetPageFault("eMatch2", sim::BrokerageFault::BadData);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(view->GetSummaryText(0), "0.00");
}

// The summary row is measured taller than the list rows; other lists keep the list's height.
TEST_F(QueryViews, TheSummaryRowIsMeasuredTallerThanTheListRows) {
  for (CViewTitleListView* view : {static_cast<CViewTitleListView*>(MakeView<CViewMatch>()),
                                   static_cast<CViewTitleListView*>(MakeView<CViewBookStock>())}) {
    int high = 0;
    {
      CClientDC dc(view);
      high = dc.GetTextExtent(ACP("國")).cy;
    }
    ASSERT_GT(high, 0);
    const struct {
      UINT id;
      UINT height;
    } cases[] = {{kTradeSummaryListId, static_cast<UINT>(high * 16 / 10)},
                 {kTradeListId, static_cast<UINT>(high * 12 / 10)}};
    for (const auto& c : cases) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_LISTVIEW;
      mis.CtlID = c.id;
      view->SendMessage(WM_MEASUREITEM, c.id, reinterpret_cast<LPARAM>(&mis));
      EXPECT_EQ(mis.itemHeight, c.height) << view->GetRuntimeClass()->m_lpszClassName << " " << c.id;
    }
  }
}

TEST_F(QueryViews, AFuturesFillsViewListsTheFuturesAccountsFillsWithoutASummary) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  const std::string orderNo = PlaceFutures("S", "3", "22010", "1");
  ASSERT_TRUE(server_->FuturesLedger().Fill(orderNo, 2, 22012).ok());

  auto* view = MakeView<CViewMatch>();
  view->SetTradeType(1);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  CString account;
  view->GetAccountCombo().GetLBText(0, account);
  EXPECT_EQ(account, "F01-A123") << "only the futures account";
  EXPECT_EQ(view->GetTitleText(), TradeString(kStrTitleFutFills));
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 1);
  const struct {
    int column;
    const char* text;
  } cells[] = {{2, orderNo.c_str()}, {5, "2"}, {6, "22012"}, {7, "100"}};
  for (const auto& c : cells) EXPECT_EQ(list.GetItemText(0, c.column), c.text) << c.column;
  EXPECT_EQ(list.GetItemText(0, 3), TradeString(37202)) << "a sell";
  EXPECT_NE(list.GetItemText(0, 4).Find("TXFA7"), -1);
  EXPECT_EQ(list.GetItemText(0, 9), TradeString(37277)) << "a closing fill";
  EXPECT_FALSE(list.GetItemText(0, 0).IsEmpty());
  // Back to stocks: the stock columns and accounts return.
  view->SetTradeType(0);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  view->GetAccountCombo().GetLBText(0, account);
  EXPECT_EQ(account, "B01-A123");
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(QueryViews, AFuturesOrdersViewListsTheDaysFuturesOrdersAndChangesAndCancelsAWorkingOne) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  const std::string partly = PlaceFutures("B", "3", "22005");
  ASSERT_TRUE(server_->FuturesLedger().Fill(partly, 1, 22004).ok());
  const std::string filled = PlaceFutures("S", "1", "", "1", "M");
  ASSERT_TRUE(server_->FuturesLedger().Fill(filled, 1, 22010).ok());
  ConfirmOrders();
  auto* view = MakeView<CScriptedOrders>();
  view->SetTradeType(1);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  EXPECT_EQ(view->GetTitleText(), TradeString(kStrTitleFutOrders));
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  int at = Cell(grid, 0, 4) == partly.c_str() ? 0 : 1;
  ASSERT_EQ(Cell(grid, at, 4), partly.c_str());
  // The futures order rows in their own columns: contracts, price and fill price in the
  // contract's decimals (no grouping), working and filled.
  const struct {
    int item;
    const char* text;
  } cells[] = {{7, "3"}, {8, "22005"}, {11, "2"}, {12, "1"}, {13, "22004"}};
  for (const auto& c : cells) EXPECT_EQ(Cell(grid, at, c.item), c.text) << c.item;
  auto* row = dynamic_cast<CFutOptQueryOrder*>(grid->GetRecords()->GetAt(at));
  ASSERT_NE(row, nullptr) << "a futures order row";
  EXPECT_EQ(row->GetOrder()->DealType, 1) << "of the futures market";
  EXPECT_EQ(Cell(grid, at, 5), TradeString(37143));
  EXPECT_EQ(Cell(grid, at, 6), "TXF01") << "the contract by its name";
  EXPECT_EQ(Cell(grid, 1 - at, 9), TradeString(37277)) << "the closing sell says so";
  EXPECT_EQ(Cell(grid, 1 - at, 5), TradeString(37144));
  EXPECT_EQ(Cell(grid, 1 - at, 8), TradeString(kStrPriceMarket)) << "a market order";
  EXPECT_EQ(Cell(grid, 1 - at, 11), "0");
  // Fourteen columns, one to each of the row's first cells: the check, then 38100 onwards.
  ASSERT_EQ(grid->GetColumns()->GetCount(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(grid->GetColumns()->GetAt(i)->GetItemIndex(), i) << i;
    EXPECT_EQ(grid->GetColumns()->GetAt(i)->GetCaption(), TradeString(i == 0 ? 61000 : 38099 + i)) << i;
  }
  // A new price off the point is refused in the dialog; one on it reaches the books.
  view->entry = "22004.5";
  PressRowButton(view, grid, at, 6902);
  EXPECT_EQ(forms_, 0);
  view->entry = "22006";
  PressRowButton(view, grid, at, 6902);
  EXPECT_EQ(forms_, 1);
  EXPECT_DOUBLE_EQ(std::atof(server_->FuturesLedger()
                                 .Query("SELECT price FROM fut_orders WHERE order_no = ?1", {partly})[0]["price"]
                                 .c_str()),
                   22006.0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && grid->GetRecords()->GetCount() == 2; }));
  at = Cell(grid, 0, 4) == partly.c_str() ? 0 : 1;
  PressRowButton(view, grid, at, 6901);
  EXPECT_EQ(forms_, 2);
  auto rows = server_->FuturesLedger().Query("SELECT qcancel FROM fut_orders WHERE order_no = ?1", {partly});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["qcancel"], "2") << "the two contracts still working";
  ASSERT_TRUE(PumpUntil([&] {
    if (view->GetPendingCount() != 0 || grid->GetRecords()->GetCount() != 2) return false;
    for (int i = 0; i < 2; ++i)
      if (Cell(grid, i, 4) == partly.c_str()) return Cell(grid, i, 11) == "0";
    return false;
  }));
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
