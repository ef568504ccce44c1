// The trade report pane against the brokerage double: the account's orders and fills, a push that
// asks again and marks the newest row, a notice for another account, the order actions, the
// three layouts with their splitters and the settings kept in the registry.
#include <gtest/gtest.h>

#include "miratholm/trade/pane/report_pane_testfixture.h"

namespace {

using reporttest::TradeReportPaneTest;


TEST_F(TradeReportPaneTest, TheAccountsOrdersAndFillsShowAndAPushBringsTheFillMarkedNewest) {
  const std::string first = Place("B01-A123", "2330", 2000, 580);
  ASSERT_FALSE(first.empty());
  // Not connected: nothing is listed, the query button says why.
  pane_->OnServiceChanged("BRK", FALSE);
  EXPECT_TRUE(c_->GetAccounts().empty());
  // The empty orders grid says so before any press; the fills grid's painter is not touched.
  EXPECT_EQ(std::string(c_->GetOrdersGrid()->GetEmptyText()), std::string(TradeString(37449)));
  EXPECT_TRUE(c_->GetFillsGrid()->GetEmptyText().IsEmpty());
  c_->GetOrdersGrid()->UpdateWindow();
  EXPECT_TRUE(c_->GetOrdersGrid()->GetPaintManager()->m_strNoItems.IsEmpty()) << "the shared painter keeps its own";
  // The query button weighs the active service as it is now: connected, the empty combo is what
  // it names; a service that is not there is not connected.
  const CString active = DealMgr()->GetActServiceTSID();
  const struct {
    const char* service;
    UINT text;
  } presses[] = {{nullptr, 37450}, {"OFF", 37449}};
  for (const auto& p : presses) {
    messages_.clear();
    if (p.service != nullptr) DealMgr()->SetActServiceTSID(p.service);
    pane_->SendMessage(WM_COMMAND, kIdReportQuery);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], std::string(TradeString(p.text))) << p.text;
  }
  DealMgr()->SetActServiceTSID(active);
  messages_.clear();

  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_EQ(c_->GetAccounts().size(), 2u);
  EXPECT_EQ(c_->GetAccountCombo().GetCurSel(), 0);
  EXPECT_TRUE(c_->GetOrdersGrid()->GetEmptyText().IsEmpty()) << "an account's empty day needs no reason";
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  ASSERT_EQ(c_->GetOrderRowCount(), 1);
  EXPECT_EQ(c_->GetFillRowCount(), 0);
  EXPECT_EQ(std::string(c_->GetOrderAt(0)->OrderNo), first);
  EXPECT_EQ(c_->GetOrderAt(0)->RemainVol, 2000);
  EXPECT_EQ(c_->GetMarkedOrderRow(), 0) << "the first answer marks its newest row";

  // No refresh tick runs while no push asks for one.
  EXPECT_FALSE(::KillTimer(pane_->GetSafeHwnd(), kTimerReportRefresh));
  // A fill at the brokerage and its push: the refresh tick after it asks again.
  ASSERT_TRUE(server_->Ledger().Fill(first, 1000, 580.0).ok());
  Push("B01-A123", 2);
  ASSERT_TRUE(PumpUntil([&] { return c_->GetFillRowCount() == 1 && Idle(); }));
  EXPECT_EQ(c_->GetFillAt(0)->MatchVol, 1000);
  EXPECT_EQ(c_->GetOrderAt(0)->MatchVol, 1000);
  EXPECT_TRUE(c_->GetNotices().empty());
  // A query asks the stock fills again from an empty grid; the answer brings them back.
  pane_->SendMessage(WM_COMMAND, kIdReportQuery);
  EXPECT_EQ(c_->GetFillsGrid()->GetRows()->GetCount(), 0);
  EXPECT_EQ(c_->GetOrdersGrid()->GetRows()->GetCount(), 1) << "the orders keep theirs until the answer";
  ASSERT_TRUE(PumpUntil([&] { return c_->GetFillsGrid()->GetRows()->GetCount() == 1 && Idle(); }));
  {
    // Item 0 of a row is the order's number.
    const std::optional<COrder> order = c_->GetOrderAt(0);
    ASSERT_TRUE(order.has_value());
    ASSERT_FALSE(order->OrderNo.IsEmpty());
    CXTPReportRecord* rec = c_->GetOrdersGrid()->GetRows()->GetAt(0)->GetRecord();
    ASSERT_NE(rec->GetItem(0), nullptr);
    EXPECT_EQ(std::string(rec->GetItem(0)->GetCaption(nullptr).GetString()), std::string(order->OrderNo.GetString()));
  }
  // Pictures of the stacked and side-by-side layouts, when asked for.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    for (int layout : {1, 2}) {
      data_.SetLayout(layout);
      c_->Relayout();
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(pane_->GetSafeHwnd(), (std::string(keep) + "/trade_report_layout" +
                                                             std::to_string(layout) + ".png").c_str()));
    }
  }

  // A push of the other listed account raises a notice; clicking it shows that account.
  const std::string other = Place("B01-A789", "2317", 1000, 100);
  Push("B01-A789", 1);
  ASSERT_EQ(c_->GetNotices().size(), 1u);
  EXPECT_FALSE(c_->GetMessageText().IsEmpty());
  // The message stands after the first row's controls and reaches the pane's right end, also
  // after the pane grew and its controls moved.
  for (int width : {880, 1400}) {
    pane_->MoveWindow(0, 0, width, 360);
    CRect message;
    c_->GetControl(kIdReportMessage)->GetWindowRect(&message);
    pane_->ScreenToClient(&message);
    EXPECT_GE(message.right, width - 4) << width;
    for (UINT id : {kIdReportNotice, kIdReportLayout, kIdReportClose}) {
      CRect button;
      c_->GetControl(id)->GetWindowRect(&button);
      pane_->ScreenToClient(&button);
      EXPECT_GE(message.left, button.right) << "button " << id << " at width " << width;
    }
  }
  pane_->SendMessage(WM_COMMAND, kIdReportNotice);
  EXPECT_TRUE(c_->GetNotices().empty());
  EXPECT_EQ(std::string(c_->GetSelectedAccount()->strId), "B01-A789");
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  EXPECT_EQ(std::string(c_->GetOrderAt(0)->OrderNo), other);
  // A push of another service or an unknown account changes nothing.
  Push("B01-XXXX", 1);
  EXPECT_TRUE(c_->GetNotices().empty());
}

// The notice switches to the accounts with unseen reports in the order their reports came, each
// once however often it reported.
TEST_F(TradeReportPaneTest, TheNoticeShowsTheAccountsInTheOrderTheirReportsCame) {
  server_->AddAccount({"A456", "pw2", "B01", "C01", "Lin"});
  server_->Ledger().AddAccount("A456", "Lin", 5000000, "BANK-3");
  ITSObject* ts = YorvPGetTSObject("BRK");
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A456");
  YorvCopyField(a.UID, sizeof a.UID, "C01");
  YorvCopyField(a.Password, sizeof a.Password, "pw2");
  ts->AddAccount(&a);
  ts->Release();
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_EQ(c_->GetAccounts().size(), 3u);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  ASSERT_EQ(std::string(c_->GetSelectedAccount()->strId), "B01-A123");
  for (const char* account : {"B01-A789", "B01-A456", "B01-A789"}) Push(account, 1);
  ASSERT_EQ(c_->GetNotices().size(), 2u);
  for (const char* expected : {"B01-A789", "B01-A456"}) {
    pane_->SendMessage(WM_COMMAND, kIdReportNotice);
    EXPECT_EQ(std::string(c_->GetSelectedAccount()->strId), expected);
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  }
  EXPECT_TRUE(c_->GetNotices().empty());
}

TEST_F(TradeReportPaneTest, RowCancelAndCancelCheckedSendTheCancelsOfWorkingOrders) {
  const std::string a = Place("B01-A123", "2330", 1000, 580);
  const std::string b = Place("B01-A123", "2330", 3000, 575);
  const std::string done = Place("B01-A123", "2317", 1000, 100);
  ASSERT_TRUE(server_->Ledger().Fill(done, 1000, 100.0).ok());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 3; }));
  // Nothing checked: the pane says so.
  EXPECT_EQ(c_->CancelChecked(), 0);
  ASSERT_FALSE(messages_.empty());
  // The buys are checked: the two working ones (a filled order has no check to set); those two
  // are cancelled.
  c_->CheckRows(2);
  int checked = 0;
  for (int i = 0; i < c_->GetOrderRowCount(); ++i) checked += c_->GetSource(false)->IsRowChecked(i) ? 1 : 0;
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(c_->CancelChecked(), 2);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  sim::LedgerRows rows = server_->Ledger().Query("SELECT order_no, qcancel FROM orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["qcancel"], "1000");
  EXPECT_EQ(rows[1]["qcancel"], "3000");
  EXPECT_EQ(rows[2]["qcancel"], "0");
  // A filled order's row has no cancel to send.
  for (int i = 0; i < c_->GetOrderRowCount(); ++i) EXPECT_EQ(c_->OnRowCommand(6901, i), 0) << i;
}

// The grids run in virtual mode: one row record stands for every row. A pushed new order becomes
// the first row and every check moves with its row; a header click sorts by the column's key (the
// third click gives the answer's order back, newest first) and a new order pushed into a sorted
// grid takes its place by the key; a click on a row's cancel button in the grid cancels that
// row's order.
TEST_F(TradeReportPaneTest, VirtualRowsSortKeepTheirChecksAndTakePushedOrdersFirst) {
  const std::string a = Place("B01-A123", "2330", 1000, 580);
  const std::string b = Place("B01-A123", "2317", 1000, 100);
  data_.SetLayout(0);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; }));
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  ASSERT_TRUE(grid->IsVirtualMode());
  EXPECT_EQ(grid->GetRecords()->GetAt(0), grid->GetRecords()->GetAt(1)) << "one record for every row";
  CTradeReportSource* source = c_->GetSource(false);
  auto rowOf = [&](const std::string& no) { return source->FindRow(no.c_str()); };
  EXPECT_EQ(rowOf(b), 0) << "newest first";
  EXPECT_FALSE(c_->GetOrderAt(0)->ProdName.IsEmpty()) << "the symbol's name comes with the order";
  // A click on a's check cell in the grid checks that row alone.
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  auto cellOf = [&](int row, int item) {
    CPoint pt(grid->GetColumns()->Find(item)->GetRect().CenterPoint().x, 0);
    for (pt.y = grid->GetReportRectangle().top; pt.y < grid->GetReportRectangle().bottom; ++pt.y)
      if (CXTPReportRow* hit = grid->HitTest(pt); hit != nullptr && hit->GetIndex() == row) break;
    return pt;
  };
  auto clickAt = [&](CPoint pt) {
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  };
  clickAt(cellOf(rowOf(a), source->GetCheckColumnIndex()));
  EXPECT_TRUE(source->IsRowChecked(rowOf(a)));
  EXPECT_FALSE(source->IsRowChecked(rowOf(b)));
  EXPECT_NE(dynamic_cast<CLombOwnerCheckTextItem*>(grid->GetRecords()->GetAt(0)->GetItem(source->GetCheckColumnIndex())),
            nullptr)
      << "the cell leaves its check to the source";
  // A pushed new order is asked alone and takes the first row; the check and the focus stay with
  // their order.
  grid->SetFocusedRow(grid->GetRows()->GetAt(rowOf(a)));
  const std::string n = Place("B01-A123", "2330", 2000, 575);
  YorvNotifyRecord r{};
  YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
  YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
  YorvCopyField(r.OrderNo, sizeof r.OrderNo, n.c_str());
  pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 3; }));
  EXPECT_EQ(rowOf(n), 0);
  EXPECT_EQ(c_->GetMarkedOrderRow(), 0);
  EXPECT_TRUE(source->IsRowChecked(rowOf(a)));
  EXPECT_FALSE(source->IsRowChecked(rowOf(b)));
  EXPECT_EQ(grid->GetFocusedRowIndex(), rowOf(a));
  // The same order pushed again keeps the count.
  pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(PumpUntil([&] { return !c_->IsRefreshPending() && Idle(); }));
  EXPECT_EQ(c_->GetOrderRowCount(), 3);
  // Header clicks on the price: ascending, descending, then the answer's order.
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CPoint priceTitle = grid->GetColumns()->Find(7)->GetRect().CenterPoint();
  auto prices = [&] {
    std::vector<double> out;
    for (int i = 0; i < c_->GetOrderRowCount(); ++i) out.push_back(c_->GetOrderAt(i)->Price);
    return out;
  };
  clickAt(priceTitle);
  EXPECT_EQ(prices(), (std::vector<double>{100, 575, 580}));
  EXPECT_TRUE(source->IsRowChecked(rowOf(a))) << "the check follows its order through the sort";
  EXPECT_EQ(grid->GetFocusedRowIndex(), rowOf(a)) << "so does the focus";
  clickAt(priceTitle);
  EXPECT_EQ(prices(), (std::vector<double>{580, 575, 100}));
  clickAt(priceTitle);
  EXPECT_EQ(prices(), (std::vector<double>{575, 100, 580}));
  // A new order pushed into a sorted grid takes its place by the key.
  clickAt(priceTitle);
  const std::string m = Place("B01-A123", "2330", 1000, 570);
  YorvCopyField(r.OrderNo, sizeof r.OrderNo, m.c_str());
  pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 4; }));
  EXPECT_EQ(prices(), (std::vector<double>{100, 570, 575, 580}));
  // The whole list asked again stays sorted.
  c_->Query(TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(prices(), (std::vector<double>{100, 570, 575, 580}));
  clickAt(priceTitle);
  clickAt(priceTitle);
  EXPECT_EQ(prices(), (std::vector<double>{570, 575, 100, 580})) << "the third click: newest first";
  // The buttons column does not sort.
  clickAt(grid->GetColumns()->Find(3)->GetRect().CenterPoint());
  EXPECT_EQ(source->GetSortColumn(), 7);
  // The cancel button of a's row, clicked in the grid.
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CPoint cancel = cellOf(rowOf(a), 3);
  cancel.x = grid->GetColumns()->Find(3)->GetRect().left + 10;
  ASSERT_LT(cancel.y, grid->GetReportRectangle().bottom);
  clickAt(cancel);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(server_->Ledger().Query("SELECT qcancel FROM orders WHERE order_no = ?1", {a})[0]["qcancel"], "1000");
  EXPECT_EQ(server_->Ledger().Query("SELECT qcancel FROM orders WHERE order_no = ?1", {b})[0]["qcancel"], "0");
}

// A click on the check column's title checks every row, the next one clears them; checking the
// buys in between leaves that state as it was, and a new arrangement starts it over.
TEST_F(TradeReportPaneTest, TheCheckColumnsTitleChecksAllRowsAndThenNone) {
  Place("B01-A123", "2330", 1000, 580);
  Place("B01-A123", "2317", 1000, 100);
  data_.SetLayout(0);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; }));
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CXTPReportColumn* check = grid->GetColumns()->Find(c_->GetSource(false)->GetCheckColumnIndex());
  ASSERT_NE(check, nullptr);
  const CPoint title = check->GetRect().CenterPoint();
  ASSERT_EQ(grid->GetReportHeader()->HitTest(title), check);
  auto checked = [&] {
    int n = 0;
    for (int i = 0; i < c_->GetOrderRowCount(); ++i) n += c_->GetSource(false)->IsRowChecked(i) ? 1 : 0;
    return n;
  };
  auto clickTitle = [&] {
    grid->GetReportHeader()->OnLButtonDown(title);
    grid->GetReportHeader()->OnLButtonUp(0, title);
  };
  clickTitle();
  EXPECT_EQ(checked(), 2);
  c_->CheckRows(2);
  clickTitle();
  EXPECT_EQ(checked(), 0);
  clickTitle();
  EXPECT_EQ(checked(), 2);
  // A press on the title let go over another column is a drag, not a click.
  grid->GetReportHeader()->OnLButtonDown(title);
  grid->GetReportHeader()->OnLButtonUp(0, grid->GetColumns()->Find(4)->GetRect().CenterPoint());
  EXPECT_EQ(checked(), 2);
  // A new arrangement starts the title over: its next click checks every row again.
  c_->Relayout();
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CPoint again = check->GetRect().CenterPoint();
  grid->GetReportHeader()->OnLButtonDown(again);
  grid->GetReportHeader()->OnLButtonUp(0, again);
  EXPECT_EQ(checked(), 2);
}

// The check button's menu lists the buys, the sells, all and none under their own ids and
// strings; each item checks the rows it names.
// Each grid's answer to a query the user asked for broadcasts a refresh of the pane's market to
// the panes of the other frames; a silent query broadcasts nothing.
TEST_F(TradeReportPaneTest, EachAnswerToTheUsersQueryBroadcastsARefreshAndASilentOneNone) {
  struct Probe : CWnd {
    std::vector<std::pair<WPARAM, LPARAM>> heard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kMsgReportRefresh) heard.emplace_back(wParam, lParam);
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  StockMgr()->AddNotifyWnd(probe.GetSafeHwnd());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  ASSERT_TRUE(c_->GetLayoutStyle()->ShowsFills());
  const WPARAM own = reinterpret_cast<WPARAM>(pane_->GetSafeHwnd());
  const auto fromPane = [&] {
    return std::count_if(probe.heard.begin(), probe.heard.end(), [&](const auto& h) { return h.first == own; });
  };
  probe.heard.clear();
  ASSERT_TRUE(c_->Query(TRUE));
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  usertest::Pump();
  EXPECT_EQ(fromPane(), 0) << "a silent query";
  ASSERT_TRUE(c_->Query(FALSE));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && fromPane() >= 2; }));
  EXPECT_EQ(fromPane(), 2) << "the orders' answer and the fills'";
  for (const auto& h : probe.heard) EXPECT_EQ(h.second, 1) << "the stock market's code";
  StockMgr()->RemoveNotifyWnd(probe.GetSafeHwnd());
  probe.DestroyWindow();
}

// A refused answer to a query the user asked for is told in a box; the same refusal of a silent
// query (another frame's broadcast, a push) raises none: the user asked nothing there.
TEST_F(TradeReportPaneTest, ARefusedAnswerIsBoxedOnlyForTheUsersQuery) {
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  server_->SetFault(sim::BrokerageFault::ResultError);
  messages_.clear();
  ASSERT_TRUE(c_->Query(TRUE));
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_TRUE(messages_.empty()) << "a silent query";
  ASSERT_TRUE(c_->Query(FALSE));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && !messages_.empty(); }));
  EXPECT_NE(messages_[0].find("E999"), std::string::npos) << messages_[0];
  server_->ClearFaults();
}

TEST_F(TradeReportPaneTest, TheCheckMenusItemsCheckTheRowsTheyName) {
  Place("B01-A123", "2330", 1000, 580);
  Place("B01-A123", "2317", 1000, 100);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; }));
  CTradeReportMenuButton& button = c_->GetCheckMenuButton();
  EXPECT_EQ(static_cast<CWnd*>(&button), c_->GetControl(kIdReportCheckMenu));
  CMenu& menu = button.GetMenu();
  ASSERT_EQ(menu.GetMenuItemCount(), 4u);
  auto checked = [&] {
    int n = 0;
    for (int i = 0; i < c_->GetOrderRowCount(); ++i) n += c_->GetSource(false)->IsRowChecked(i) ? 1 : 0;
    return n;
  };
  const struct {
    UINT id;
    int checked;  // both rows are buys
  } items[] = {{58230, 2}, {58231, 0}, {58232, 2}, {58233, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(items[i].id);
    EXPECT_EQ(menu.GetMenuItemID(i), items[i].id);
    CString text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    EXPECT_EQ(text, TradeString(items[i].id));
    EXPECT_TRUE(button.RunItem(c_, items[i].id));
    EXPECT_EQ(checked(), items[i].checked);
  }
  EXPECT_FALSE(button.RunItem(c_, 1)) << "no such item";
  // The arrow in the button's right 10 pixels; the frame runs round the whole button.
  button.MoveWindow(0, 0, 80, 24);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 80, 24);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  for (POINT black : {POINT{72, 11}, POINT{76, 11}, POINT{73, 12}, POINT{74, 13}})
    EXPECT_EQ(::GetPixel(dc, black.x, black.y), RGB(0, 0, 0)) << black.x << "," << black.y;
  EXPECT_NE(::GetPixel(dc, 74, 15), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 69, 12), ::GetPixel(dc, 1, 12)) << "no frame line before the arrow";
  EXPECT_EQ(::GetPixel(dc, 79, 12), ::GetPixel(dc, 0, 12));
  ::SelectObject(dc, old);
  ::DeleteObject(bmp);
  ::DeleteDC(dc);
  button.ResetMenu();
  EXPECT_EQ(menu.GetMenuItemCount(), 0u);
  EXPECT_FALSE(button.RunItem(c_, 58232));
}

// A row shows the order as the last answer gave it: an order filled at the brokerage since (no
// push told the pane) is refused by its own number, and a working one is cancelled as the service
// holds it now.
TEST_F(TradeReportPaneTest, ARowsCancelIsBuiltFromTheOrderAsTheServiceHoldsItNow) {
  const std::string filled = Place("B01-A123", "2330", 1000, 580);
  const std::string part = Place("B01-A123", "2317", 3000, 100);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; }));
  ASSERT_TRUE(server_->Ledger().Fill(filled, 1000, 580.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(part, 1000, 100.0).ok());
  auto rowOf = [&](const std::string& no) {
    for (int i = 0; i < c_->GetOrderRowCount(); ++i)
      if (std::string(c_->GetOrderAt(i)->OrderNo) == no) return i;
    return -1;
  };
  const int stale = rowOf(filled);
  ASSERT_GE(stale, 0);
  ASSERT_GT(c_->GetOrderAt(0)->RemainVol, 0) << "the rows still show both orders working";
  messages_.clear();
  EXPECT_EQ(c_->OnRowCommand(6901, stale), 0);
  EXPECT_FALSE(messages_.empty()) << "the refusal names the order";
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  const int working = rowOf(part);
  ASSERT_GE(working, 0);
  EXPECT_EQ(c_->OnRowCommand(6901, working), 1);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  sim::LedgerRows rows = server_->Ledger().Query("SELECT order_no, qcancel FROM orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["qcancel"], "0") << "nothing sent for the filled order";
  EXPECT_EQ(rows[1]["qcancel"], "2000") << "what still worked";
}

// The Hong Kong market asks the stock account's sub-brokerage books: its day's orders and fills
// show, a cancellable order's row offers its cancel alone, and the cancel reaches the books.
TEST_F(TradeReportPaneTest, HongKongOrdersAndFillsShowAndARowsCancelReachesTheBooks) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddAccount("A123", 500000.0, "HK-1");
  hk.AddStock("0700", "Tencent", 320.0, 100);
  hk.AddStock("0005", "HSBC", 60.0, 400);
  auto place = [&](const char* stock, const char* qty, const char* price) {
    sim::LedgerResult r = hk.PlaceOrder({"A123", "0", stock, "0", "B", qty, price, "L", ""});
    EXPECT_TRUE(r.ok()) << r.message;
    return hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(r.id)})[0]["order_no"];
  };
  const std::string filled = place("0005", "400", "60");
  ASSERT_TRUE(hk.Fill(filled, 400, 60.0).ok());
  const std::string working = place("0700", "300", "310");
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  // The stock accounts' books make the overseas button one of the pane's markets.
  ASSERT_TRUE(c_->GetControl(kIdReportMarketFirst + 2)->IsWindowVisible());
  EXPECT_FALSE(c_->GetControl(kIdReportMarketFirst + 1)->IsWindowVisible()) << "no futures account";
  pane_->SendMessage(WM_COMMAND, kIdReportMarketFirst + 2, 0);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2 && c_->GetFillRowCount() == 1; }));
  EXPECT_EQ(std::string(c_->GetSelectedAccount()->strId), "B01-A123");
  EXPECT_EQ(std::string(c_->GetFillAt(0)->ProdID), "0005");
  EXPECT_EQ(c_->GetFillAt(0)->MatchVol, 400);
  std::vector<int> fillItems;
  CXTPReportColumns* fillColumns = c_->GetFillsGrid()->GetColumns();
  for (int i = 0; i < fillColumns->GetCount(); ++i)
    if (fillColumns->GetAt(i)->IsVisible()) fillItems.push_back(fillColumns->GetAt(i)->GetItemIndex());
  EXPECT_EQ(fillItems, (std::vector<int>{2, 3, 5, 4, 6, 9}));
  int workingRow = -1;
  for (int i = 0; i < c_->GetOrderRowCount(); ++i) {
    // The row record shows each row's own buttons when the grid hands that row out.
    CXTPReportRecord* rec = c_->GetOrdersGrid()->GetRows()->GetAt(i)->GetRecord();
    auto* buttons = dynamic_cast<CTradeReportButtonsItem*>(rec->GetItem(c_->GetSource(false)->GetColumnTable().nButtons));
    ASSERT_NE(buttons, nullptr);
    const bool isWorking = std::string(c_->GetOrderAt(i)->OrderNo) == working;
    EXPECT_EQ(c_->GetOrderAt(i)->DealType, 4);
    // Its one button stays in every order's row, enabled only while the order works.
    ASSERT_EQ(buttons->GetButtonCount(), 1) << i;
    EXPECT_EQ(buttons->GetButton(0)->bEnabled, isWorking ? TRUE : FALSE) << i;
    if (isWorking) {
      workingRow = i;
      // A foreign order's one cancel button takes a wide slot.
      EXPECT_EQ(buttons->GetButtonWidth(), CTradeReportButtonsItem::kCancelButtonWidth);
      EXPECT_EQ(c_->GetSource(false)->HitCellButton(i, 0, 37), 6901);
      EXPECT_EQ(c_->GetSource(false)->HitCellButton(i, 0, 38), 0);
    }
  }
  ASSERT_GE(workingRow, 0);
  EXPECT_EQ(c_->OnRowCommand(6902, workingRow), 0) << "a Hong Kong order is not changed from here";
  EXPECT_EQ(c_->OnRowCommand(6903, workingRow), 0) << "nor is its price: its row offers no such button";
  EXPECT_EQ(c_->OnRowCommand(6901, workingRow), 1);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(hk.Query("SELECT qcancel FROM hk_orders WHERE order_no = ?1", {working})[0]["qcancel"], "300");
  // The filled one was never cancellable; the cancelled one is not cancelled twice.
  for (int i = 0; i < c_->GetOrderRowCount(); ++i)
    EXPECT_EQ(c_->OnRowCommand(6901, i), 0) << i;
}

// A pre-order the sub-brokerage holds for the next session offers its own cancel instead of the
// working order's, and that cancel deletes it on the books.
TEST_F(TradeReportPaneTest, AHongKongPreOrdersRowDeletesItByItsOwnCancel) {
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddAccount("A123", 500000.0, "HK-1");
  hk.AddStock("0700", "Tencent", 320.0, 100);
  sim::LedgerResult placed = hk.PlaceOrder({"A123", "0", "0700", "0", "B", "300", "310", "L", ""});
  ASSERT_TRUE(placed.ok()) << placed.message;
  const std::string pre = hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  hk.HoldForNextSession(pre);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  pane_->SendMessage(WM_COMMAND, kIdReportMarketFirst + 2, 0);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  EXPECT_EQ(c_->GetSource(false)->HitCellButton(0, 0, 37), 6918);
  EXPECT_EQ(c_->OnRowCommand(6901, 0), 0) << "a pre-order is not cancelled as a working order";
  EXPECT_EQ(c_->OnRowCommand(6918, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(hk.Query("SELECT qcancel FROM hk_orders WHERE order_no = ?1", {pre})[0]["qcancel"], "300");
  EXPECT_EQ(c_->OnRowCommand(6918, 0), 0) << "deleted once";
}

// A click on a row's status cell: a stock order shows the service's message and code for it
// (the box asks the service under the selected account when the row lacks them), a Hong Kong
// order shows its code and status; a click on another cell opens nothing.
TEST_F(TradeReportPaneTest, AStatusClickOpensTheOrdersDetailOrItsCodeAndStatus) {
  const std::string no = Place("B01-A123", "2330", 1000, 580);
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddAccount("A123", 500000.0, "HK-1");
  hk.AddStock("0700", "Tencent", 320.0, 100);
  ASSERT_TRUE(hk.PlaceOrder({"A123", "0", "0700", "0", "B", "100", "318", "L", ""}).ok());
  data_.SetLayout(0);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  std::vector<std::string> opened, texts;
  c_->SetModalRunner([&](CDialog& dialog, COrder& order) -> INT_PTR {
    auto* box = dynamic_cast<CViewErrMsgBox*>(&dialog);
    EXPECT_NE(box, nullptr);
    opened.push_back(std::string(order.OrderNo) + "/" + std::string(order.AccDeal));
    texts.push_back(box != nullptr ? std::string(box->GetText()) : std::string("?"));
    return IDCANCEL;
  });
  auto click = [&](int item) {
    XTP_NM_REPORTRECORDITEM n{};
    n.hdr.hwndFrom = c_->GetOrdersGrid()->GetSafeHwnd();
    n.hdr.idFrom = kIdReportOrdersGrid;
    n.hdr.code = static_cast<UINT>(NM_CLICK);
    n.pRow = c_->GetOrdersGrid()->GetRows()->GetAt(0);
    n.pColumn = c_->GetOrdersGrid()->GetColumns()->Find(item);
    ASSERT_NE(n.pColumn, nullptr) << item;
    pane_->SendMessage(WM_NOTIFY, kIdReportOrdersGrid, reinterpret_cast<LPARAM>(&n));
  };
  click(13);
  EXPECT_TRUE(opened.empty()) << "the time cell is no link";
  // A plain status is no link; one the service words itself opens the order's detail.
  click(c_->GetSource(false)->GetColumnTable().nStatus);
  EXPECT_TRUE(opened.empty()) << "a plain status opens nothing";
  auto wordStatus = [&] { const_cast<COrder*>(c_->GetSource(false)->OrderOfRow(0))->StatusKind = 2; };
  wordStatus();
  click(c_->GetSource(false)->GetColumnTable().nStatus);
  ASSERT_EQ(opened, std::vector<std::string>{no + "/B01-A123"});
  EXPECT_EQ(texts[0], "") << "without the row's texts the box asks the service";
  auto* linked = const_cast<COrder*>(c_->GetSource(false)->OrderOfRow(0));
  linked->NoteText = "Refused";
  linked->ErrorCode = "E12";
  click(c_->GetSource(false)->GetColumnTable().nStatus);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(texts[1], std::string(CViewErrMsgBox::FormatText("E12", "Refused")));
  opened.pop_back();
  // The status cell asks the pane what is a link: the row's status, not the cell beside it.
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  const int status = c_->GetSource(false)->GetColumnTable().nStatus;
  auto* cell = dynamic_cast<CRecordItemVirtualText*>(grid->GetRecords()->GetAt(0)->GetItem(status));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetOwnerWnd(), pane_->GetSafeHwnd());
  grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CXTPReportRow* first = grid->GetRows()->GetAt(0);
  const CRect statusRect = first->GetItemRect(cell);
  ASSERT_FALSE(statusRect.IsRectEmpty());
  CPoint on = statusRect.CenterPoint(), beside(statusRect.left - 3, statusRect.CenterPoint().y);
  EXPECT_NE(pane_->SendMessage(kMsgVirtualLinkHit, static_cast<WPARAM>(status), reinterpret_cast<LPARAM>(&on)), 0);
  EXPECT_EQ(pane_->SendMessage(kMsgVirtualLinkHit, static_cast<WPARAM>(status), reinterpret_cast<LPARAM>(&beside)), 0);

  c_->OnMarketButton(2);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  messages_.clear();
  click(c_->GetSource(false)->GetColumnTable().nStatus);
  EXPECT_TRUE(messages_.empty()) << "a plain status shows nothing";
  wordStatus();
  click(c_->GetSource(false)->GetColumnTable().nStatus);
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(std::string(TradeString(37438))), std::string::npos);
  EXPECT_NE(messages_[0].find(std::string(c_->GetOrderAt(0)->StatusText)), std::string::npos);
}

// A working order's row offers cancel and change, a filled one nothing. The change sends what the
// dialog gives (a new price here) under the selected account and asks again; a dialog closed
// without OK sends nothing.
TEST_F(TradeReportPaneTest, ARowsChangeButtonSendsWhatTheDialogGives) {
  const std::string working = Place("B01-A123", "2330", 2000, 575);
  const std::string done = Place("B01-A123", "2317", 1000, 100);
  ASSERT_TRUE(server_->Ledger().Fill(done, 1000, 100.0).ok());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; }));
  int workingRow = -1, doneRow = -1;
  for (int i = 0; i < c_->GetOrderRowCount(); ++i) {
    CXTPReportRecord* rec = c_->GetOrdersGrid()->GetRows()->GetAt(i)->GetRecord();
    auto* buttons = dynamic_cast<CTradeReportButtonsItem*>(rec->GetItem(c_->GetSource(false)->GetColumnTable().nButtons));
    ASSERT_NE(buttons, nullptr);
    const bool isWorking = std::string(c_->GetOrderAt(i)->OrderNo) == working;
    // Every order's row shows the three buttons; a done order's are disabled and take no click.
    ASSERT_EQ(buttons->GetButtonCount(), 3) << i;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(buttons->GetButton(b)->bEnabled, isWorking ? TRUE : FALSE) << i << " " << b;
    if (!isWorking) EXPECT_EQ(c_->GetSource(false)->HitCellButton(i, 100, 120), 0);
    if (isWorking) {
      // Cancel, change and change the price as pictures in small slots; a click finds its button
      // by the slot.
      EXPECT_EQ(buttons->GetButtonWidth(), CTradeReportButtonsItem::kButtonWidth);
      EXPECT_EQ(buttons->GetButton(0)->nImage, 4);
      EXPECT_EQ(buttons->GetButton(1)->nImage, 9);
      EXPECT_EQ(buttons->GetButton(2)->nImage, 10);
      CTradeReportSource* source = c_->GetSource(false);
      const struct {
        int x, command;
      } hits[] = {{100, 6901}, {118, 6901}, {119, 6902}, {137, 6902}, {138, 6903}, {156, 6903}, {157, 0}, {99, 0}};
      for (const auto& h : hits) EXPECT_EQ(source->HitCellButton(i, 100, h.x), h.command) << h.x;
    }
    (isWorking ? workingRow : doneRow) = i;
  }
  ASSERT_TRUE(workingRow >= 0 && doneRow >= 0);
  // The column fit asks each row's text of the grid's one record through the pane's hook, the
  // row bound by its own index: here each order's number.
  ASSERT_FALSE(pane_->IsQuickReportPane());
  for (int i : {workingRow, doneRow, workingRow}) {
    CXTPReportRow* row = c_->GetOrdersGrid()->GetRows()->GetAt(i);
    auto* rec = dynamic_cast<CStockTradeRec*>(row->GetRecord());
    ASSERT_NE(rec, nullptr);
    CString text;
    ASSERT_TRUE(rec->GetVirtualCellText(pane_.get(), row, 0, &text));
    EXPECT_EQ(std::string(text.GetString()), std::string(c_->GetOrderAt(i)->OrderNo.GetString())) << i;
    EXPECT_FALSE(rec->GetVirtualCellText(c_->GetOrdersGrid(), row, 0, &text)) << "no host of such rows";
  }
  int asked = 0;
  std::string account;
  const char* entry = nullptr;  // the dialog's new price; none: closed without OK
  int only = -2;                // what the dialog offered
  c_->SetModalRunner([&](CDialog& dialog, COrder& order) -> INT_PTR {
    auto* modify = dynamic_cast<COrderModifyDlg*>(&dialog);
    EXPECT_NE(modify, nullptr);
    EXPECT_NE(dynamic_cast<COrderModifyStock*>(&dialog), nullptr) << "a stock order changes in the stock dialog";
    ++asked;
    only = modify != nullptr ? modify->GetOnly() : -2;
    account = order.AccDeal.GetString();
    if (entry == nullptr) return IDCANCEL;
    return ApplyOrderModify(order, only == COrderModifyDlg::kOnlyPrice, entry, 1000).IsEmpty() ? IDOK : IDCANCEL;
  });
  auto book = [&](const char* column) {
    return server_->Ledger().Query("SELECT price, qcancel FROM orders WHERE order_no = ?1", {working})[0][column];
  };
  EXPECT_EQ(c_->OnRowCommand(6903, workingRow), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(only, COrderModifyDlg::kOnlyPrice) << "the price button gives a new price";
  EXPECT_EQ(std::atof(book("price").c_str()), 575.0) << "closed without OK";
  entry = "570";
  EXPECT_EQ(c_->OnRowCommand(6903, workingRow), 1);
  EXPECT_EQ(std::atof(book("price").c_str()), 570.0);
  EXPECT_EQ(account, "B01-A123");
  // The change button takes lots off what is still working.
  entry = "1";
  EXPECT_EQ(c_->OnRowCommand(6902, workingRow), 1);
  EXPECT_EQ(only, COrderModifyDlg::kOnlyCut);
  EXPECT_EQ(book("qcancel"), "1000");
  EXPECT_EQ(c_->OnRowCommand(6902, doneRow), 0) << "nothing left to change";
  EXPECT_EQ(c_->OnRowCommand(6903, doneRow), 0);
  EXPECT_EQ(asked, 3);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderAt(0).has_value(); }));
}

// A futures order's modify goes as the change its dialog reports; a stock order's new price on a
// simulated service as the simulated price change.
TEST(TradeReportOrderActions, EachCommandSendsWithItsOption) {
  const struct {
    UINT command;
    int dealType, futOptType;
    BOOL sim;
    int option;
  } cases[] = {
      {6901, 0, 1, FALSE, AUTH_CANCEL},           {6902, 0, 0, FALSE, AUTH_MODIFY},
      {6902, 4, 0, TRUE, AUTH_MODIFY},            {6902, 1, 1, FALSE, AUTH_MODIFY},
      {6902, 3, 0, FALSE, AUTH_MODIFY_PRICE},     {6903, 0, 1, TRUE, AUTH_MODIFY_PRICE_SIM},
      {6903, 0, 1, FALSE, AUTH_MODIFY_PRICE},     {6903, 6, 1, TRUE, AUTH_MODIFY_PRICE},
      {6903, 4, 1, TRUE, AUTH_MODIFY_PRICE_SIM},  {6918, 0, 1, FALSE, AUTH_CANCEL_PRE},
      {6914, 0, 1, FALSE, -1},
  };
  const int kept = COrderModifyFutOpt::m_nModifyType;
  for (const auto& c : cases) {
    COrderModifyFutOpt::m_nModifyType = c.futOptType;
    EXPECT_EQ(MapCommandToAuthOption(c.command, c.dealType, c.sim), c.option) << c.command << " " << c.dealType;
  }
  COrderModifyFutOpt::m_nModifyType = kept;
  // The one-order cancel: option 5 for exactly one order, a plain cancel for more.
  const struct {
    int orders, option;
  } single[] = {{1, kAuthCancelSingle}, {2, AUTH_CANCEL}, {3, AUTH_CANCEL}};
  for (const auto& c : single) EXPECT_EQ(MapCommandToAuthOption(6906, 0, FALSE, c.orders), c.option) << c.orders;
}

TEST_F(TradeReportPaneTest, LayoutsFollowTheButtonTheDockingSideAndTheSplitter) {
  // The layout button: 2 -> 0 -> 2; 1 stays 1.
  const struct { int from, to; } button[] = {{2, 0}, {0, 2}, {1, 1}};
  for (const auto& b : button) {
    data_.SetLayout(b.from);
    pane_->SendMessage(WM_COMMAND, kIdReportLayout);
    EXPECT_EQ(data_.GetLayout(), b.to) << b.from;
  }
  // Docking: left/right make it stacked; top/bottom turn stacked into side by side and keep 0.
  const struct { int from, side, to; } docking[] = {{0, 0, 1}, {2, 1, 1}, {1, 3, 2}, {0, 2, 0}, {2, 3, 2}};
  for (const auto& d : docking) {
    data_.SetLayout(d.from);
    pane_->OnDockingChanged(d.side);
    EXPECT_EQ(data_.GetLayout(), d.to) << d.from << " " << d.side;
  }
  // Side by side at a ratio of 0.5 on 600 pixels: the bar at 300-304, the grids beside it.
  data_.SetLayout(2);
  data_.SetSideRatio(0.5);
  c_->Relayout();
  pane_->MoveWindow(0, 0, 600, 300);
  const CTradeReportLayoutStyle* side = c_->GetLayoutStyle();
  EXPECT_EQ(side->GetSplitter().left, 300);
  EXPECT_EQ(side->GetSplitter().right, 304);
  EXPECT_EQ(side->GetOrdersRect().right, 299);
  EXPECT_EQ(side->GetFillsRect().left, 305);
  EXPECT_TRUE(c_->GetFillsGrid()->IsWindowVisible());
  // A drag beyond the right edge keeps the bar inside and stores the ratio.
  const CPoint bar(302, side->GetSplitter().top + 5);
  pane_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
  pane_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(900, bar.y));
  pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(900, bar.y));
  EXPECT_EQ(side->GetSplitter().right, 600);
  EXPECT_NEAR(data_.GetSideRatio(), 596.0 / 600, 1e-9);
  // Stacked without a ratio splits the space below the toolbar in the middle.
  data_.SetLayout(1);
  data_.SetStackedRatio(0);
  c_->Relayout();
  const CTradeReportLayoutStyle* stacked = c_->GetLayoutStyle();
  EXPECT_LT(stacked->GetOrdersRect().bottom, stacked->GetSplitter().top);
  EXPECT_LT(stacked->GetSplitter().bottom, stacked->GetFillsRect().top);
  EXPECT_NEAR(stacked->GetOrdersRect().Height(), stacked->GetFillsRect().Height(), 30);
  EXPECT_FALSE(c_->GetControl(kIdReportLayout)->IsWindowVisible()) << "the stacked style has no layout button";
  EXPECT_FALSE(c_->GetControl(kIdReportExpand)->IsWindowVisible()) << "the pane has no expanded column set";
  EXPECT_TRUE(c_->GetControl(kIdReportOrdersCaption)->IsWindowVisible());
  // The close button follows the layout button side by side; with the orders alone it stands
  // at the row's right end, and a message fills the room between.
  const auto placed = [&](UINT id) {
    CRect rc;
    c_->GetControl(id)->GetWindowRect(&rc);
    pane_->ScreenToClient(&rc);
    return rc;
  };
  CRect client;
  for (int layout : {2, 0}) {
    data_.SetLayout(layout);
    c_->Relayout();
    pane_->MoveWindow(0, 0, 900, 300);
    pane_->GetClientRect(&client);
    const CRect close = placed(kIdReportClose), button = placed(kIdReportLayout);
    EXPECT_EQ(close.top, button.top) << layout;
    if (layout == 2) EXPECT_EQ(close.left, button.right + 3);
    else EXPECT_EQ(close.right, client.right - 2);
  }
  c_->SetMessage("A message");
  const CRect message = placed(kIdReportMessage);
  EXPECT_TRUE(c_->GetControl(kIdReportMessage)->IsWindowVisible());
  EXPECT_GE(message.left, placed(kIdReportLayout).right);
  EXPECT_LE(message.right, placed(kIdReportClose).left);
  c_->SetMessage("");
  // Orders alone: no fills grid and neither caption.
  data_.SetLayout(0);
  c_->Relayout();
  EXPECT_FALSE(c_->GetFillsGrid()->IsWindowVisible());
  EXPECT_FALSE(c_->GetControl(kIdReportOrdersCaption)->IsWindowVisible());
  EXPECT_FALSE(c_->GetControl(kIdReportFillsCaption)->IsWindowVisible());
  // Orders alone show the market's own columns in the market's order (the condition only where the
  // service trades for real).
  std::vector<int> shown;
  CXTPReportColumns* columns = c_->GetOrdersGrid()->GetColumns();
  for (int i = 0; i < columns->GetCount(); ++i)
    if (columns->GetAt(i)->IsVisible()) shown.push_back(columns->GetAt(i)->GetItemIndex());
  std::vector<int> expected = CTradeReportController::SingleLayoutOrderItems(c_->GetShownMarket());
  if (DealMgr()->IsTradeSimType(0)) expected.erase(std::find(expected.begin(), expected.end(), 6));
  EXPECT_EQ(shown, expected);
  // Stacked, the orders grid keeps the columns a trader reads first, never the condition.
  data_.SetLayout(1);
  c_->Relayout();
  shown.clear();
  for (int i = 0; i < columns->GetCount(); ++i)
    if (columns->GetAt(i)->IsVisible()) shown.push_back(columns->GetAt(i)->GetItemIndex());
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 7, 9, 10, 12, 13}));
}

// In a pane narrower than its columns, every shown caption of both grids still fits its column
// (the grid scrolls sideways instead), in each layout and market.
TEST_F(TradeReportPaneTest, TheDefaultWidthsFitEveryCaptionInANarrowPane) {
  pane_->MoveWindow(0, 0, 700, 260);
  for (int layout : {2, 1, 0}) {
    data_.SetLayout(layout);
    c_->Relayout();
    for (CLombReportCtrl* grid : {c_->GetOrdersGrid(), c_->GetFillsGrid()}) {
      if (!grid->IsWindowVisible()) continue;
      CClientDC dc(grid);
      CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontCaption);
      CXTPReportColumns* columns = grid->GetColumns();
      for (int i = 0; i < columns->GetCount(); ++i) {
        CXTPReportColumn* col = columns->GetAt(i);
        if (!col->IsVisible() || col->GetCaption().IsEmpty()) continue;
        EXPECT_LE(dc.GetTextExtent(col->GetCaption()).cx + 8, col->GetWidth())
            << "layout " << layout << ": " << col->GetCaption().GetString();
      }
      dc.SelectObject(old);
    }
  }
}

// Beside the fills, half the pane's width: every cell of the orders grid shows its text whole
// (a filled order's status, a working one's condition and side), the grid scrolls sideways.
TEST_F(TradeReportPaneTest, TheOrdersCellsShowTheirTextsWholeBesideTheFills) {
  const std::string filled = Place("B01-A123", "2330", 2000, 580);
  ASSERT_FALSE(Place("B01-A123", "2317", 1000, 100).empty());
  ASSERT_TRUE(server_->Ledger().Fill(filled, 2000, 580.0).ok());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2 && c_->GetFillRowCount() == 1; }));
  for (int width : {880, 1200}) {
    pane_->MoveWindow(0, 0, width, 360);
    data_.SetLayout(2);
    c_->Relayout();
    CLombReportCtrl* grid = c_->GetOrdersGrid();
    CClientDC dc(grid);
    CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontCaption);
    CXTPReportColumns* columns = grid->GetColumns();
    int cells = 0;
    for (int i = 0; i < columns->GetCount(); ++i) {
      CXTPReportColumn* col = columns->GetAt(i);
      if (!col->IsVisible()) continue;
      for (int r = 0; r < grid->GetRows()->GetCount(); ++r) {
        CXTPReportRecordItem* item = grid->GetRows()->GetAt(r)->GetRecord()->GetItem(col);
        const CString text = item != nullptr ? item->GetCaption(col) : CString();
        if (text.IsEmpty()) continue;
        ++cells;
        EXPECT_LE(dc.GetTextExtent(text).cx + 4, col->GetWidth())
            << "width " << width << ", " << col->GetCaption().GetString() << ": " << text.GetString();
      }
    }
    dc.SelectObject(old);
    EXPECT_GT(cells, 10) << width;
  }
}

TEST(TradeReportColumns, TheButtonsColumnHoldsAWorkingOrdersButtonsWhole) {
  // A working order's row carries cancel and change (Hong Kong: cancel only); a column narrower
  // than the buttons cut the change button to a sliver.
  const struct {
    int market, buttons;
  } markets[] = {{0, 2}, {1, 2}, {2, 1}};
  for (const auto& m : markets) {
    const CTradeReportColumnTable& table = TradeReportColumns(m.market, false);
    int width = 0;
    for (int i = 0; i < table.nCount; ++i)
      if (table.pRows[i].nItemIndex == table.nButtons) width = table.pRows[i].nWidth;
    EXPECT_GE(width, m.buttons * CTradeReportButtonsItem::kButtonWidth) << m.market;
  }
}

TEST(TradeReportSortKeys, KindsOrderFirstAndEachColumnReadsItsMember) {
  auto key = [](int market, bool fills, int item, const COrder& o) { return TradeReportSortKeyOf(market, fills, item, o); };
  // Kinds never compare by value: a time key sorts before any text key, an integer before a real.
  EXPECT_LT(CTradeReportSortKey::Time(1e12).Compare(CTradeReportSortKey::Text("")), 0);
  EXPECT_LT(CTradeReportSortKey::Of(CTradeReportSortKey::kInteger, 99).Compare(
                CTradeReportSortKey::Of(CTradeReportSortKey::kReal, -1)), 0);
  EXPECT_EQ(CTradeReportSortKey().Compare(CTradeReportSortKey()), 0) << "empty keys are equal";
  // Stock prices: an order without a price (its price flag) goes before every priced one.
  COrder priced, market, other;
  priced.Price = 0.5;
  market.PT = 2;
  other.TT = 7;
  EXPECT_LT(key(0, false, 7, market).first.Compare(key(0, false, 7, priced).first), 0);
  EXPECT_EQ(key(0, false, 7, market).first.number, -2);
  EXPECT_EQ(key(0, false, 7, other).first.number, -6);
  // Odd lots weigh their shares in thousands against lots.
  COrder lots, odd;
  lots.Vol = lots.RemainVol = 2 * std::max(1, lots.GetVolUnit());
  odd.TT = 1;
  odd.Vol = odd.RemainVol = 500;
  EXPECT_NEAR(key(0, false, 8, odd).first.number, 500.0 / std::max(1, odd.GetVolUnit()) * 0.001, 1e-12);
  EXPECT_LT(key(0, false, 9, odd).first.Compare(key(0, false, 9, lots).first), 0);
  // Equal trade kinds sort by side; a two-leg futures order by its second leg's side.
  COrder buy, sell;
  buy.BS = 'B';
  sell.BS = 'S';
  const auto b = key(0, false, 5, buy), s = key(0, false, 5, sell);
  EXPECT_EQ(b.first.Compare(s.first), 0);
  EXPECT_LT(b.second.Compare(s.second), 0);
  COrder spread;
  spread.DealType = 3;
  spread.BS = 'B';
  spread.QtyAry[5] = 'S';
  EXPECT_EQ(key(1, false, 4, spread).first.number, 'S');
  EXPECT_EQ(key(1, true, 1, spread).first.number, 'S');
  // A futures order's volume column sorts by the volume it shows, filled or not.
  COrder futures;
  futures.DealType = 1;
  futures.Vol = 5;
  futures.MatchVol = 3;
  EXPECT_EQ(key(1, false, 6, futures).first.number, 5);
  // Its date column sorts by the trading day it shows, not by the order's time.
  futures.OrderTime = 2000;
  futures.TradeTime = 1000;
  EXPECT_EQ(key(1, false, 14, futures).first.number, 1000);
  // Hong Kong sides read as the price flag and the side together.
  EXPECT_EQ(std::string(key(2, false, 4, sell).first.text), "0_83");
  // A column without a key leaves its rows equal.
  EXPECT_EQ(key(0, false, 2, buy).first.Compare(key(0, false, 2, sell).first), 0);
}

TEST(TradeReportModeData, TheRatiosAndTheLayoutGoThroughTheRegistry) {
  const struct { const char* stored; double stacked, side; } loads[] = {
      {"0.3,0.65", 0.3, 0.65}, {"0.4", 0.4, 0.0}, {"", 0.0, 0.0}, {"x,y", 0.0, 0.0}};
  HKEY root = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ReportPaneTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
            ERROR_SUCCESS);
  CRegConfig config;
  ASSERT_TRUE(config.Open(root, "Frame"));
  for (const auto& l : loads) {
    config.Save("Setting", "PaneRatio", l.stored);
    CTradeReportModeData d;
    ASSERT_TRUE(d.LoadFromRegistry(&config));
    EXPECT_DOUBLE_EQ(d.GetStackedRatio(), l.stacked) << l.stored;
    EXPECT_DOUBLE_EQ(d.GetSideRatio(), l.side) << l.stored;
  }
  CTradeReportModeData fresh;
  ASSERT_TRUE(fresh.SaveToRegistry(&config));
  EXPECT_EQ(std::string(config.Load("Setting", "PaneRatio", "?")), "0.000000,0.000000");
  EXPECT_EQ(config.Load("Setting", "Layout", -1), 0);
  // A stored layout of 4 is read as it is and used as 0; SetLayout takes only 0..3.
  config.Save("Setting", "Layout", 4);
  ASSERT_TRUE(fresh.LoadFromRegistry(&config));
  EXPECT_EQ(fresh.GetLayout(), 4);
  CTradeReportController c(nullptr);
  c.SetModeData(&fresh);
  EXPECT_EQ(c.GetLayout(), 0);
  for (int bad : {-1, 4}) {
    fresh.SetLayout(bad);
    EXPECT_EQ(fresh.GetLayout(), 4) << bad;
  }
  fresh.SetLayout(3);
  EXPECT_EQ(c.GetLayout(), 3) << "the fills alone";
  EXPECT_FALSE(fresh.SaveToRegistry(nullptr));
  EXPECT_FALSE(fresh.LoadFromRegistry(nullptr));
  RegCloseKey(root);
}

}  // namespace

namespace {

// The trade-safety sheet writes the pages into the trade API's live settings: a checked limit
// must lie within 1 to 100, an unchecked one keeps its stored value, a sub-option keeps its mark
// while its switch is off.
TEST(TradeSafeSettingSheet, ThePagesCheckTheirLimitsAndWriteTheLiveSettings) {
  CDealMgr* deal = DealMgrStart();
  CTradeSafeSetting* live = deal->GetTradeSafeSetting();
  live->Reset();
  live->nStockSwitches = 0x01 | 0x04;
  live->nStockLimitA = 30;
  live->nStockLimitB = 7;
  live->nStockSubOptions = 0x02;
  live->nFutSwitches = 0x01;
  live->nFutLimit = 5;
  std::vector<std::string> messages;
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    messages.push_back(text.GetString());
    return IDOK;
  });
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Safety", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500)));
  CTradeSafeSettingDlg sheet("Safety", frame, 0, 0);
  ASSERT_TRUE(sheet.Create(frame));
  ASSERT_EQ(sheet.GetPageCount(), 2);
  CTradeSafeStockTab& stock = sheet.GetStockTab();
  ASSERT_NE(stock.GetSafeHwnd(), nullptr) << "the stock page comes first";
  EXPECT_EQ(stock.IsDlgButtonChecked(1181), BST_CHECKED);
  EXPECT_EQ(stock.IsDlgButtonChecked(1182), BST_UNCHECKED);
  EXPECT_FALSE(stock.GetDlgItem(1122)->IsWindowEnabled()) << "limit B follows its box";
  EXPECT_TRUE(stock.GetDlgItem(1297)->IsWindowEnabled());
  CString text;
  stock.GetDlgItemText(1121, text);
  EXPECT_STREQ(text, "30");
  const struct { const char* limitA; BOOL accepted; int stored; } limits[] = {
      {"0", FALSE, 30}, {"101", FALSE, 30}, {"abc", FALSE, 30}, {"1", TRUE, 1}, {"100", TRUE, 100}};
  for (const auto& l : limits) {
    messages.clear();
    stock.SetDlgItemText(1121, l.limitA);
    EXPECT_EQ(stock.OnApply(), l.accepted) << l.limitA;
    EXPECT_EQ(live->nStockLimitA, l.stored) << l.limitA;
    EXPECT_EQ(messages.size(), l.accepted ? 0u : 1u);
    if (!l.accepted && !messages.empty()) {
      EXPECT_EQ(messages[0], std::string(TradeString(62703)));
    }
  }
  // Box 1182 unchecked: any text passes and limit B keeps 7. Box 1183 unchecked: its
  // sub-options keep their marks and are written.
  stock.SetDlgItemText(1122, "500");
  stock.CheckDlgButton(1183, BST_UNCHECKED);
  stock.SendMessage(WM_COMMAND, MAKEWPARAM(1183, BN_CLICKED), 0);
  EXPECT_FALSE(stock.GetDlgItem(1298)->IsWindowEnabled());
  EXPECT_TRUE(stock.OnApply());
  EXPECT_EQ(live->nStockLimitB, 7);
  EXPECT_EQ(live->nStockSwitches, 0x01);
  EXPECT_EQ(live->nStockSubOptions, 0x02);
  // The futures page: its own limit and message.
  sheet.SetActivePage(1);
  CTradeSafeTFXTab& fut = sheet.GetFutTab();
  ASSERT_NE(fut.GetSafeHwnd(), nullptr);
  messages.clear();
  fut.SetDlgItemText(1121, "101");
  EXPECT_FALSE(fut.OnApply());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string(TradeString(62705)));
  fut.SetDlgItemText(1121, "12");
  EXPECT_TRUE(fut.OnApply());
  EXPECT_EQ(live->nFutLimit, 12);
  // Alt+T's hidden button picks the futures page, Alt+S's the stock page.
  sheet.SendMessage(WM_COMMAND, MAKEWPARAM(1115, BN_CLICKED), 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  sheet.SendMessage(WM_COMMAND, MAKEWPARAM(1116, BN_CLICKED), 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  sheet.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
  CViewTitleBase::SetMessageSink(nullptr);
  DealMgrStop();
}

// The product editor: at most 20 products a list, none twice; removing takes exactly the row's.
TEST(TradeSafeSettingSheet, TheProductListsHoldTwentyAtMost) {
  CTradeSafeProdDlg dialog(nullptr);
  CStringArray blocked, allowed, outBlocked, outAllowed;
  for (int i = 0; i < 20; ++i) {
    CString id;
    id.Format("%04d.TW", 1101 + i);
    blocked.Add(id);
  }
  allowed.Add("2330.TW");
  dialog.SetProducts(blocked, allowed);
  EXPECT_EQ(dialog.GetProductCount(0), 20);
  EXPECT_EQ(dialog.GetProductCount(1), 1);
  dialog.GetProducts(outBlocked, outAllowed);
  EXPECT_EQ(outBlocked.GetSize(), 20);
  ASSERT_EQ(outAllowed.GetSize(), 1);
  EXPECT_STREQ(outAllowed[0], "2330.TW");
}

// A reload of the accounts selects the first account of the host layout's market; the remembered
// account only where there is no layout market or it has no account. Without a layout market
// the remembered account stands.
TEST_F(TradeReportPaneTest, AReloadSelectsTheLayoutMarketsFirstAccountElseTheRememberedOne) {
  const auto reload = [&](int market, bool withFutures) {
    ITSObject* ts = YorvPGetTSObject("BRK");
    if (withFutures) {
      YorvP_ACCOUNT_INFO a{};
      a.Type = 2;
      YorvCopyField(a.TradeID, sizeof a.TradeID, "F01-F555");
      ts->AddAccount(&a);
    }
    ts->Release();
    c_->FillAccounts("BRK", TRUE);
    ASSERT_TRUE(c_->SelectAccount("B01-A789", 1)) << "the remembered account";
    c_->SetLayoutMarket([market] { return market; });
    c_->FillAccounts("BRK", TRUE);
  };
  const struct {
    int market;
    bool withFutures;
    const char* selected;
    int selectedMarket;
  } cases[] = {
      {-1, false, "B01-A789", 0},  // no layout market: the remembered account
      {0, false, "", 0},           // stock: the first stock account listed
      {1, false, "B01-A789", 1},   // futures without a futures account: the remembered one
      {1, true, "F01-F555", 1},    // futures with one: that account
  };
  for (const auto& k : cases) {
    ASSERT_NO_FATAL_FAILURE(reload(k.market, k.withFutures));
    const CTradeReportAccount* a = c_->GetSelectedAccount();
    ASSERT_NE(a, nullptr) << k.market;
    std::string expected = k.selected;
    if (expected.empty()) {
      for (const CTradeReportAccount& listed : c_->GetAccounts())
        if (CTradeReportController::AsksMarket(listed.nType, 0)) {
          expected = listed.strId.GetString();
          break;
        }
      EXPECT_NE(expected, "B01-A789") << "the first stock account is another";
    }
    EXPECT_EQ(std::string(a->strId.GetString()), expected) << k.market;
    EXPECT_EQ(c_->GetSelectedMarket(), k.selectedMarket) << k.market;
  }
}

}  // namespace
