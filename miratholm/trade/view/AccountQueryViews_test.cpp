// The account query views against the brokerage double: the credit summary and positions, a
// futures spread's two rows, the statement, a view's footer strip, a pushed fill querying the
// shown view again and an order handed back to the order form.
#include <gtest/gtest.h>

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

// A futures spread's row names its first leg, and the row under it the second leg's side and
// contract; the second leg's side colours both rows.
// The credit summary: the account ratio alone on its row, the two totals beside their labels
// on the second.
TEST_F(QueryViews, TheCreditSummaryShowsTheRatioAboveTheTwoTotals) {
  // No query runs in this test, so the cells hold what a new view starts with: a ratio of 0.00 and
  // two totals of 0.
  auto* view = MakeView<CViewBookRate>();
  CListCtrl& summary = view->GetSummaryList();
  ASSERT_EQ(summary.GetItemCount(), 2);
  ASSERT_EQ(summary.GetHeaderCtrl()->GetItemCount(), 4);
  const struct {
    int row, column;
    CString text;
  } cells[] = {{0, 0, TradeString(37767)}, {0, 1, "0.00"}, {0, 2, ""},  {0, 3, ""},
               {1, 0, TradeString(37768)}, {1, 1, "0"},    {1, 2, TradeString(37769)}, {1, 3, "0"}};
  for (const auto& c : cells) EXPECT_EQ(summary.GetItemText(c.row, c.column), c.text) << c.row << "," << c.column;
  CRect rc;
  summary.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 48) << "two rows high";
  // The summary stands above the list: the list starts where the summary ends.
  view->MoveWindow(0, 0, 700, 400);
  CRect list;
  view->GetList().GetWindowRect(&list);
  // Both rectangles are read after the move, since the one taken for the height check predates the
  // new layout.
  summary.GetWindowRect(&rc);
  EXPECT_EQ(list.top, rc.bottom);
  EXPECT_GT(list.Height(), 0);
}

TEST_F(QueryViews, AFuturesSpreadShowsItsSecondLegInARowUnderIt) {
  // A fatal assertion inside a helper returns only from that helper. The wrapper stops the test
  // here as well, so it does not go on without the futures account.
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  // The second leg's contract is added before the spread that names it is placed.
  server_->FuturesLedger().AddContract("TXFB7", "TXF02", "0", 22100, 200, 100000);
  sim::FuturesOrderRequest spread = tradetest::FuturesOrder("TXFA7", "S", "2", "100");
  spread.comm2 = "TXFB7";
  spread.bs2 = "B";
  const std::string no = tradetest::PlaceFutures(server_->FuturesLedger(), spread);
  // A second, single-contract order gives the grid a row that must have no leg under it.
  PlaceFutures("B", "1", "22005");
  auto* view = MakeView<CViewStockOrders>();
  view->SetTradeType(1);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  // The order of the two rows is not assumed: the spread is found by its order number in column 4.
  // The fallback to row 1 is only a guess, so the next assertion confirms it before the row is
  // used.
  const int at = Cell(grid, 0, 4) == no.c_str() ? 0 : 1;
  ASSERT_EQ(Cell(grid, at, 4), no.c_str());
  CXTPReportRecord* row = grid->GetRecords()->GetAt(at);
  ASSERT_EQ(row->GetChilds()->GetCount(), 1) << "one leg row";
  EXPECT_EQ(grid->GetRecords()->GetAt(1 - at)->GetChilds()->GetCount(), 0) << "a single contract has none";
  // The cast gives null if the child is another kind of record, and the assertion after it ends
  // the test before the pointer is used.
  auto* leg = dynamic_cast<CFutOptQueryOrder*>(row->GetChilds()->GetAt(0));
  ASSERT_NE(leg, nullptr);
  ASSERT_EQ(leg->GetItemCount(), 18);
  EXPECT_EQ(leg->GetItem(5)->GetCaption(nullptr), TradeString(37143)) << "the second leg buys";
  EXPECT_NE(CString(leg->GetItem(6)->GetCaption(nullptr)).Find("TXF"), -1);
  EXPECT_EQ(leg->GetItem(4)->GetCaption(nullptr), "") << "the leg row repeats nothing of the order";
  EXPECT_EQ(leg->GetOrder(), static_cast<CStockTradeRec*>(row)->GetOrder()) << "it shows its parent's order";
  EXPECT_EQ(Cell(grid, at, 5), TradeString(37144));
  EXPECT_EQ(Cell(grid, at, 7), "2");
  // The spread sells its first leg and buys its second, so a buy colour on the parent row can only
  // come from the second leg.
  EXPECT_EQ(static_cast<CStockTradeRec*>(row)->GetSideBackColor(), GetColor(39)) << "by the second leg's buy";
  // Back to stock orders, the stock columns come back with them.
  view->SetTradeType(0);
  // No query has run since the switch, so changing the trade type empties the grid by itself and
  // futures rows never stand under stock columns.
  EXPECT_EQ(grid->GetRecords()->GetCount(), 0);
  EXPECT_EQ(grid->GetColumns()->Find(6)->GetCaption(), TradeString(kStrColFirst + 9));
  EXPECT_EQ(grid->GetColumns()->Find(5)->GetCaption(), TradeString(kStrColFirst + 8));
}

// A financed position's ratio is its value over the loan: 50 x 1000 x 100 / 30000 = 166.67. A
// short one's is its collateral over its value: 90000 x 100 / (60 x 1000) = 150. The account adds
// up the upper and lower parts before dividing, (50000 + 90000) x 100 / (30000 + 60000) = 155.56,
// which is not the mean of the two ratios.
TEST(CreditRatios, PositionAndAccountRatios) {
  COrder financed;
  financed.OT = 1;
  financed.Vol = 1000;
  financed.IntAmt[0] = 30000;
  COrder shortSale;
  shortSale.OT = 2;
  shortSale.Vol = 1000;
  shortSale.IntAmt[4] = 90000;
  EXPECT_NEAR(CViewBookRate::PositionRatio(financed, 50), 166.67, 0.005);
  EXPECT_NEAR(CViewBookRate::PositionRatio(shortSale, 60), 150.00, 0.005);
  EXPECT_EQ(CViewBookRate::PositionRatio(financed, 0), 0) << "no price yet";
  COrder noFinance = financed;
  // With no financed amount the divisor would be zero; the ratio is then 0, as it is without a
  // price.
  noFinance.IntAmt[0] = 0;
  EXPECT_EQ(CViewBookRate::PositionRatio(noFinance, 50), 0);
  // PositionRatio is handed its price, while AccountRatio takes each position's price from the
  // order's Amt[3], so both must be filled in first.
  financed.Amt[3] = 50;
  shortSale.Amt[3] = 60;
  EXPECT_NEAR(CViewBookRate::AccountRatio({&financed, &shortSale}), 155.56, 0.005);
  shortSale.Amt[3] = 0;
  // Without its price the short position adds its collateral but no value.
  EXPECT_NEAR(CViewBookRate::AccountRatio({&financed, &shortSale}), (50000.0 + 90000) * 100 / 30000, 0.005);
}

TEST_F(QueryViews, TheCreditViewListsTheMarginAndShortPositionsWithTheirAmounts) {
  sim::BrokerageLedger& books = server_->Ledger();
  // 2000 shares at 500 cost 1,000,000, of which 600,000 is shown as the loan. The 1000 shares sold
  // short at 600 bring 600,000, with 540,000 shown as the deposit.
  books.SetHolding("A123", "2330", 1, 2000, 500.0);  // on margin
  books.SetHolding("A123", "2330", 2, 1000, 600.0);  // sold short
  books.SetHolding("A123", "2330", 0, 3000, 400.0);  // cash: no credit position
  auto* view = MakeView<CViewBookRate>();
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  // The margin row is recognised by its 2,000 shares, so the checks hold whichever of the two
  // positions is listed first.
  const int margin = list.GetItemText(0, 3) == "2,000" ? 0 : 1;
  const struct {
    int row, column;
    const char* text;
  } cells[] = {
      {margin, 3, "2,000"},       {margin, 4, "500"},         {margin, 5, "1,000,000"}, {margin, 6, "600,000"},
      {1 - margin, 3, "1,000"},   {1 - margin, 4, "600"},     {1 - margin, 5, "600,000"}, {1 - margin, 6, "540,000"},
  };
  for (const auto& c : cells) EXPECT_EQ(list.GetItemText(c.row, c.column), c.text) << c.row << "," << c.column;
  EXPECT_NE(list.GetItemText(margin, 0).Find("2330"), -1);
  EXPECT_EQ(list.GetItemText(margin, 8), "0.00") << "no price yet";
  // Each total covers a single position here, so it equals that row's column 6: the loan first,
  // then the short sale's deposit.
  EXPECT_EQ(view->GetSummaryText(1), "600,000");
  EXPECT_EQ(view->GetSummaryText(2), "540,000");
  // A price of 580: the margin position 580 x 2000 x 100 / 600000, the short one
  // (600000 + 540000) x 100 / (580 x 1000); the account (1160000 + 1140000) x 100 / (600000 + 580000).
  view->UpdatePrice("2330", 580);
  EXPECT_EQ(list.GetItemText(margin, 1), "580");
  EXPECT_EQ(list.GetItemText(margin, 8), "193.33");
  EXPECT_EQ(list.GetItemText(1 - margin, 8), "196.55");
  EXPECT_EQ(view->GetSummaryText(0), "194.92");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(QueryViews, TheStatementListsTheRangesRecordsAndSumsTheirNetAmounts) {
  // A lot is 1000 shares, so both orders fill completely. They fill at prices other than their
  // limits, which shows that the statement uses the fill price: 2000 x 574 = 1,148,000 bought and
  // 1000 x 571 = 571,000 sold.
  FillOrder(PlaceOrder("2330", "B", "2", "575"), 2000, 574.0);
  FillOrder(PlaceOrder("2330", "S", "1", "570"), 1000, 571.0);
  auto* view = MakeView<CViewBookStock>();
  // The day comes from the ledger and not from the machine's clock, because the fills are booked
  // on the ledger's day.
  const long today = std::atol(server_->Ledger().Today().c_str());
  long start = 0, end = 0;
  ASSERT_TRUE(view->GetDateRange(&start, &end));
  EXPECT_EQ(start, today) << "the pickers open on the market's day";
  EXPECT_EQ(end, today);
  ASSERT_TRUE(view->SetDateRange(today, today));
  ASSERT_TRUE(RunQuery(view));
  CXTListCtrl& list = view->GetList();
  // The expected amounts are worked out from the ledger's own fills. A sale brings its rounded
  // value less fee and tax; a purchase costs its rounded value plus fee and is negative, here
  // -(1,148,000 + fee). Sorting by omid lines the rows up with the list for the comparison by
  // index.
  sim::LedgerRows fills = server_->Ledger().Query(
      "SELECT stock, CASE WHEN bs LIKE '%S' THEN CAST(round(price * qty) AS INTEGER) - fee - tax "
      "ELSE -(CAST(round(price * qty) AS INTEGER) + fee) END AS net FROM fills WHERE aid = 'A123' ORDER BY omid",
      {});
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(fills.size()));
  // The comparison with the ledger would also pass with nothing on either side; the fixed count
  // makes sure that both fills are there.
  ASSERT_EQ(list.GetItemCount(), 2);
  // Expected totals, split by sign: a net below 1, zero included, goes to the payable side and the
  // rest to the receivable side.
  long long payable = 0, receivable = 0;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    EXPECT_NE(list.GetItemText(i, 2).Find(fills[i]["stock"].c_str()), -1) << i;
    const long long net = std::atoll(fills[i]["net"].c_str());
    EXPECT_EQ(list.GetItemText(i, 14), COrderUtil::ConvertNumber(CString(std::to_string(net).c_str()), -1)) << i;
    (net < 1 ? payable : receivable) += net;
  }
  EXPECT_LT(payable, 0) << "the buy is payable";
  EXPECT_GT(receivable, 0) << "the sell is receivable";
  EXPECT_EQ(list.GetItemText(0, 3), "2,000");
  EXPECT_EQ(list.GetItemText(0, 4), "574");
  auto grouped = [](long long v) { return std::string(COrderUtil::ConvertNumber(CString(std::to_string(v).c_str()), -1).GetString()); };
  // The payable total is shown without its minus sign, but the net total keeps its own. Here the
  // purchase outweighs the sale, so the third figure is negative.
  EXPECT_EQ(std::string(view->GetSummaryText(0).GetString()), grouped(-payable));
  EXPECT_EQ(std::string(view->GetSummaryText(1).GetString()), grouped(receivable));
  EXPECT_EQ(std::string(view->GetSummaryText(2).GetString()), grouped(payable + receivable));

  // A range that ends before it starts asks nothing and keeps the rows; an empty range
  // empties them and the summary.
  const size_t asked = server_->Requests().size();
  // The day before is found by calendar arithmetic: taking 1 from a date held as a number fails on
  // the first of a month, where 20240301 would become 20240300.
  const long yesterday = gox::test::AddDays(static_cast<int>(today), -1);
  ASSERT_TRUE(view->SetDateRange(today, yesterday));
  // Query is called directly because a refused range sends no request, so there is no answer to
  // wait for. The unchanged request count proves that nothing went out.
  EXPECT_FALSE(view->Query());
  EXPECT_EQ(server_->Requests().size(), asked);
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_TRUE(messages_.empty());
  // These dates lie long before the fills, so the request is answered with no rows. Unlike the
  // refused range, an empty answer replaces what the list held.
  ASSERT_TRUE(view->SetDateRange(19990101, 19990102));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(view->GetSummaryText(2), "0");
}

TEST_F(QueryViews, AViewWithAFooterGivesItsBottomStripToTheServicesText) {
  // The constructor argument is the footer's id; the service has a text with a height for id 1.
  auto* view = MakeView<CViewStockHoldings>(1);
  ASSERT_NE(view->GetFooterWnd(), nullptr);
  EXPECT_EQ(view->GetFooterWndHeight(), 22);
  CRect footer, grid, client;
  view->GetFooterWnd()->GetWindowRect(&footer);
  view->GetGrid()->GetWindowRect(&grid);
  view->GetClientRect(&client);
  // Window rectangles are in screen coordinates and the client rectangle is not, so the first two
  // are converted before their edges are compared.
  view->ScreenToClient(&footer);
  view->ScreenToClient(&grid);
  EXPECT_EQ(footer.bottom, client.bottom);
  EXPECT_EQ(footer.Height(), 22);
  EXPECT_LE(grid.bottom, footer.top) << "the grid ends above the footer";
  // A footer the service does not have, or one without a height, leaves no strip.
  for (DWORD id : {2u, 3u}) {
    auto* plain = MakeView<CViewStockHoldings>(id);
    EXPECT_EQ(plain->GetFooterWndHeight(), 0) << id;
  }
  usertest::Pump();
}

// Builds a push record for stock 2330. The record starts zeroed, so fields not set here read as
// zero, and each copy is given the size of its field. The state matters only to the order report
// cases and is empty otherwise.
YorvNotifyRecord Push(const char* tsid, const char* account, const char* state = "") {
  YorvNotifyRecord n{};
  YorvCopyField(n.State, sizeof n.State, state);
  YorvCopyField(n.TSID, sizeof n.TSID, tsid);
  YorvCopyField(n.Account, sizeof n.Account, account);
  YorvCopyField(n.Stock, sizeof n.Stock, "2330");
  return n;
}

TEST_F(QueryViews, APushedFillOfTheAccountQueriesTheShownViewAgain) {
  const long long oid = PlaceOrder("2330", "B", "2", "575");
  auto* view = MakeView<CViewStockOrders>();
  // The view must be the frame's active tab before the push arrives, as a view that is not shown
  // takes no notice of it.
  frame_->m_pActive = view;
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetGrid()->GetRecords()->GetCount(), 1);
  ASSERT_EQ(Cell(view->GetGrid(), 0, 9), "0");
  FillOrder(oid, 1000, 574.0);
  // The fill and this second order reach the ledger after the first query, so the grid can show
  // them only by asking again.
  PlaceOrder("2317", "B", "1", "99");
  // The fill comes the way the trade API hands it out: through its stock manager's window.
  YorvNotifyRecord fill = Push("BRK", "B01-A123");
  // The message carries a pointer to the local record, which stays in scope through the wait that
  // follows.
  StockMgr()->Broadcast(WM_TRADE_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill));
  // Waiting for the second row alone is not enough: the pending count must be back at zero too, so
  // that the cells are read after the query has ended.
  ASSERT_TRUE(PumpUntil([&] { return view->GetGrid()->GetRecords()->GetCount() == 2 && view->GetPendingCount() == 0; }));
  // The rows follow the orders' times: on a slow machine the second order may fall in a later
  // second and come first, so the filled order is found by its symbol.
  int filled = -1;
  for (int r = 0; r < 2; ++r)
    if (Cell(view->GetGrid(), r, 5).Find("2330") != -1) filled = r;
  ASSERT_GE(filled, 0);
  EXPECT_EQ(Cell(view->GetGrid(), filled, 9), "1") << "the filled lot";
  EXPECT_TRUE(messages_.empty());

  // Pushes the view has no business with: what each one means to it.
  auto* hidden = MakeView<CViewStockHoldings>();
  usertest::Pump();
  // The expected meaning is 2 for a fill, 1 for an order event and 0 for a push that is not for
  // the view. The state comes last with a default, so the cases that don't depend on it can leave
  // it out.
  struct Case {
    const char* what;
    CViewTitleBase* view;
    const char* tsid;
    const char* account;
    int kind, flags, meaning;
    const char* state = "";
  } cases[] = {
      {"an order report whose status shares a flag", view, "BRK", "B01-A123", 1, 6, 1, "42x"},
      {"an order report whose status has other flags", view, "BRK", "B01-A123", 1, 2, 0, "42"},
      {"an order report of a status without flags", view, "BRK", "B01-A123", 1, 4, 0, "07"},
      {"a fill of the shown view's account", view, "BRK", "B01-A123", 4, 1, 2},
      {"an order of the shown view's account", view, "BRK", "B01-A123", 2, 0, 1},
      {"another trade service", view, "OTHER", "B01-A123", 4, 1, 0},
      {"an account not in the combo", view, "BRK", "B01-Z999", 2, 0, 0},
      {"a fill without its flag", view, "BRK", "B01-A123", 4, 0, 0},
      {"a view that is not the selected tab", hidden, "BRK", "B01-A123", 4, 1, 0},
  };
  for (const Case& c : cases) {
    YorvNotifyRecord n = Push(c.tsid, c.account, c.state);
    // Classification is tested on its own, so one table covers every refusal without waiting for a
    // query that must not happen.
    EXPECT_EQ(c.view->ClassifyTradeReport(c.kind, &n, c.flags), c.meaning) << c.what;
  }
  // The same push counted as a fill in the table above. With no active tab it means nothing, even
  // to the view that was shown until now.
  frame_->m_pActive = nullptr;
  YorvNotifyRecord n = Push("BRK", "B01-A123");
  EXPECT_EQ(view->ClassifyTradeReport(4, &n, 1), 0) << "no tab is shown";
  usertest::Pump();
}

TEST_F(QueryViews, AnOrdersAgainButtonHandsTheOrderAsPlacedToTheOrderForm) {
  const long long oid = PlaceOrder("2330", "B", "3", "575");
  FillOrder(oid, 1000, 575.0);
  // Decreased by a lot after it was placed: it is placed again as it stands now.
  sim::BrokerageLedger& books = server_->Ledger();
  // The change below names the order by its order number as well as its oid, and the number is
  // known only to the ledger.
  const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  ASSERT_TRUE(books.ChangeOrder("A123", no, std::to_string(oid), 1, "1", "", "", "").ok());
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetGrid()->GetRecords()->GetCount(), 1);
  PressRowButton(view, view->GetGrid(), 0, 6903);
  // The press does not have to reach the form at once, so messages are pumped until the frame has
  // received an order.
  ASSERT_TRUE(PumpUntil([&] { return !frame_->m_formOrders.empty(); }));
  const COrder& again = frame_->m_formOrders[0];
  EXPECT_STREQ(again.ProdID, "2330.TW");
  EXPECT_EQ(std::make_pair(again.BS, again.PT), std::make_pair(int{'B'}, 1)) << "a buy again from the buy-side quote";
  // 3000 shares placed less 1000 taken off gives 2000. The 1000 already filled are not deducted;
  // the unfilled remainder would be only 1000.
  EXPECT_EQ(again.Vol, 2000) << "three lots placed, one taken off";
  EXPECT_DOUBLE_EQ(again.Price, 575);
  EXPECT_STREQ(again.AccDeal, "B01-A123");
  // The copy must go out as a new order, so it carries neither the old order's number nor its
  // filled quantity.
  EXPECT_TRUE(again.OrderNo.IsEmpty());
  EXPECT_EQ(again.MatchVol, 0);
  EXPECT_EQ(server_->Ledger().Query("SELECT oid FROM orders", {}).size(), 1u) << "nothing sent from the view";
}

}  // namespace
