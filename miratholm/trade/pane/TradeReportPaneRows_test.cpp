// The trade report pane's rows against the brokerage double: an emerging-board order's shares,
// bursts of pushes and notices of several orders, answers after the pane closed, the push classes,
// each row's cells, their widths, colours and bands, the accounts, the days and a changed price.
#include <gtest/gtest.h>

#include "miratholm/trade/pane/report_pane_testfixture.h"

namespace {

using reporttest::TradeReportPaneTest;

}  // namespace

// An emerging-board order is ordered in shares: its quantity cells count shares, not board lots.
TEST_F(TradeReportPaneTest, AnEmergingBoardOrderShowsItsShares) {
  server_->Ledger().AddStock("7781", "Emerging", 30.0);
  server_->Ledger().SetEmergingStock("7781");
  COrder o;
  o.TSID = "BRK";
  o.AccDeal = "B01-A123";
  o.ProdID = "7781";
  o.TT = 9;
  o.BS = 'B';
  o.Vol = 3500;
  o.Price = 30;
  int out = 0;
  ASSERT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, &out, nullptr)) << o.StatusText;
  const std::string emergingNo(o.OrderNo);
  const std::string board = Place("B01-A123", "2330", 2000, 580);
  ASSERT_TRUE(server_->Ledger().Fill(emergingNo, 1500, 30.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(board, 1000, 580.0).ok());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2 && c_->GetFillRowCount() == 2; }));
  for (int i = 0; i < c_->GetOrderRowCount(); ++i) {
    const bool emerging = std::string(c_->GetOrderAt(i)->ProdID) == "7781";
    EXPECT_EQ(c_->GetOrderAt(i)->TT, emerging ? 9 : 0) << i;
    auto* rec = dynamic_cast<CTradeReportVirtualRec*>(c_->GetOrdersGrid()->GetRows()->GetAt(i)->GetRecord());
    ASSERT_NE(rec, nullptr);
    rec->OnVirtualRow(i);
    // Ordered, working, filled, done: shares for the emerging order, lots for the board-lot one.
    const std::vector<std::string> want = emerging ? std::vector<std::string>{"3500", "2000", "1500", "1500"}
                                                   : std::vector<std::string>{"2", "1", "1", "1"};
    const int cells[] = {8, 9, 10, 14};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(std::string(rec->GetItem(cells[k])->GetCaption(nullptr)), want[k]) << i << " " << cells[k];
  }
  for (int i = 0; i < c_->GetFillRowCount(); ++i) {
    const bool emerging = std::string(c_->GetFillAt(i)->ProdID) == "7781";
    EXPECT_EQ(c_->GetFillAt(i)->MatchVol, emerging ? 1500 : 1000) << i;
  }
}

namespace {

// The account's orders and fills as the books hold them and as the pane's rows show them:
// "number remaining matched" per order, "number matched" per fill, sorted.
std::vector<std::string> BookOrders(sim::BrokerageLedger& books) {
  std::vector<std::string> out;
  for (auto& r : books.Query("SELECT order_no, qoriginal - qcancel - qmatched AS remain, qmatched FROM orders "
                             "WHERE aid = 'A123'", {}))
    out.push_back(r["order_no"] + " " + r["remain"] + " " + r["qmatched"]);
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<std::string> BookFills(sim::BrokerageLedger& books) {
  std::vector<std::string> out;
  for (auto& r : books.Query("SELECT o.order_no, f.qty FROM fills f JOIN orders o ON o.oid = f.oid "
                             "WHERE f.aid = 'A123'", {}))
    out.push_back(r["order_no"] + " " + r["qty"]);
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<std::string> RowOrders(CTradeReportController* c) {
  std::vector<std::string> out;
  for (int i = 0; i < c->GetOrderRowCount(); ++i) {
    const auto o = c->GetOrderAt(i);
    out.push_back(std::string(o->OrderNo) + " " + std::to_string(o->RemainVol) + " " + std::to_string(o->MatchVol));
  }
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<std::string> RowFills(CTradeReportController* c) {
  std::vector<std::string> out;
  for (int i = 0; i < c->GetFillRowCount(); ++i)
    out.push_back(std::string(c->GetFillAt(i)->OrderNo) + " " + std::to_string(c->GetFillAt(i)->MatchVol));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Bursts of pushes: pushes that come while the pane is being answered (its answer not taken
// yet: nothing is pumped in between) wait for that answer and are asked for in one round after it (never a running query cancelled and
// asked again on each tick); a few pushed orders are asked one by one, a burst of them as the
// whole list. After each burst the rows are the books' orders and fills, and the check and the
// focus stay with their orders.
TEST_F(TradeReportPaneTest, AfterBurstsOfPushesTheRowsAreTheBooksOrdersAndFills) {
  sim::BrokerageLedger& books = server_->Ledger();
  std::vector<std::string> numbers;
  auto book = [&] {
    numbers.push_back(tradetest::PlaceStock(books, tradetest::StockOrder("2330", "B", "3", "580")));
    return numbers.back();
  };
  for (int i = 0; i < 6; ++i) book();
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 6; }));
  CTradeReportSource* source = c_->GetSource(false);
  source->SetRowChecked(source->FindRow(numbers[1].c_str()), TRUE);
  c_->GetOrdersGrid()->SetFocusedRow(c_->GetOrdersGrid()->GetRows()->GetAt(source->FindRow(numbers[2].c_str())));
  auto push = [&](WPARAM kind, const std::string& number) {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
    YorvCopyField(r.OrderNo, sizeof r.OrderNo, number.c_str());
    pane_->SendMessage(kMsgReportTradePush, kind, reinterpret_cast<LPARAM>(&r));
  };
  auto tick = [&] { pane_->SendMessage(WM_TIMER, kTimerReportRefresh, 0); };
  // The orders asked alone, by number; an order the grid shows is asked by its key (the books'
  // id of it), told here by its number, and marked.
  auto askedAlone = [&] {
    std::vector<std::string> out;
    for (const sim::BrokerageRequest& r : server_->Requests()) {
      if (r.page != "eQueryAll2") continue;
      const std::string key = r.Param("p2").value_or(""), number = r.Param("p1").value_or("");
      out.push_back(key.empty() ? (number.empty() ? "(all)" : number)
                                : books.Query("SELECT order_no FROM orders WHERE oid = ?1", {key})[0].at("order_no") + "*");
    }
    return out;
  };
  // A fill of one order: its round starts; two more pushes and a tick while it is answered ask
  // nothing yet, then the two are asked in one round.
  server_->ClearRequests();
  ASSERT_TRUE(books.Fill(numbers[0], 1000, 580.0).ok());
  push(2, numbers[0]);
  tick();
  ASSERT_TRUE(c_->IsBusy());
  ASSERT_TRUE(books.Fill(numbers[3], 2000, 580.0).ok());
  push(2, numbers[3]);
  const std::string fresh = book();
  push(1, fresh);
  tick();
  EXPECT_TRUE(c_->IsRefreshPending()) << "the pushes wait for the answer";
  ASSERT_TRUE(PumpUntil([&] { return !c_->IsRefreshPending() && Idle(); }));
  std::vector<std::string> alone = askedAlone();
  std::sort(alone.begin() + 1, alone.end());
  EXPECT_EQ(alone, (std::vector<std::string>{numbers[0] + "*", numbers[3] + "*", fresh}))
      << "the known orders by their keys, the new one by its number";
  EXPECT_EQ(RowOrders(c_), BookOrders(books));
  EXPECT_EQ(RowFills(c_), BookFills(books));
  EXPECT_EQ(source->FindRow(fresh.c_str()), 0) << "the new order is the first row";

  // A burst of more orders than are asked alone (new ones, fills and a cancel), pushed while the
  // first tick's round is being answered: after it, the whole list once.
  server_->ClearRequests();
  for (int i = 0; i < 30; ++i) {
    const std::string& n = numbers[i % 6];
    if (i == 1 && books.ChangeOrder("A123", numbers[4], "", 0, "", "", "", "").ok()) push(1, numbers[4]);
    else if (i % 3 == 0 && books.Fill(n, 1000, 580.0).ok()) push(2, n);
    else push(1, book());
    if (i % 10 == 0) tick();
  }
  ASSERT_TRUE(PumpUntil([&] { return !c_->IsRefreshPending() && Idle(); }));
  alone = askedAlone();
  ASSERT_EQ(alone.size(), 2u) << ::testing::PrintToString(alone);
  EXPECT_EQ(alone[1], "(all)");
  EXPECT_EQ(RowOrders(c_), BookOrders(books));
  EXPECT_EQ(RowFills(c_), BookFills(books));
  EXPECT_TRUE(source->IsRowChecked(source->FindRow(numbers[1].c_str())));
  EXPECT_EQ(c_->GetOrdersGrid()->GetFocusedRowIndex(), source->FindRow(numbers[2].c_str()));
}

// A notice of several orders: each asked alone by its key, its answer in its row (a new order
// first); an unknown key changes nothing; an entry that cannot be asked ends the round with the
// whole list; a notice of another service or account asks nothing.
TEST_F(TradeReportPaneTest, ANoticeOfSeveralOrdersAsksEachByItsKeyAndMergesItsAnswer) {
  sim::BrokerageLedger& books = server_->Ledger();
  std::vector<std::string> numbers;
  for (int i = 0; i < 3; ++i) numbers.push_back(tradetest::PlaceStock(books, tradetest::StockOrder("2330", "B", "3", "580")));
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 3; }));
  CTradeReportSource* source = c_->GetSource(false);
  auto keyOf = [&](const std::string& number) {
    return books.Query("SELECT oid FROM orders WHERE order_no = ?1", {number})[0].at("oid");
  };
  ASSERT_TRUE(books.Fill(numbers[1], 1000, 580.0).ok());
  numbers.push_back(tradetest::PlaceStock(books, tradetest::StockOrder("2330", "S", "1", "590")));
  server_->ClearRequests();
  CTradeOrdersNotice notice;
  notice.strTsid = "BRK";
  notice.strAccount = "B01-A123";
  for (const std::string& n : {numbers[1], numbers[3], std::string()}) notice.entries.push_back({4, n.empty() ? "99999" : keyOf(n).c_str(), ""});
  ASSERT_TRUE(c_->QueryOrders(notice));
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  std::vector<std::string> keys;
  for (const sim::BrokerageRequest& r : server_->Requests())
    if (r.page == "eQueryAll2") keys.push_back(r.Param("p2").value_or(""));
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> expected{keyOf(numbers[1]), keyOf(numbers[3]), "99999"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected) << "one question per entry, none for the whole list";
  EXPECT_EQ(c_->GetOrderRowCount(), 4);
  EXPECT_EQ(source->FindRow(numbers[3].c_str()), 0) << "the new order first";
  EXPECT_EQ(RowOrders(c_), BookOrders(books));
  // An entry naming no order cannot be asked: the others are, then the whole list once.
  server_->ClearRequests();
  notice.entries = {{4, keyOf(numbers[0]).c_str(), ""}, {4, "", ""}};
  ASSERT_TRUE(c_->QueryOrders(notice));
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  std::vector<std::string> asked;
  for (const sim::BrokerageRequest& r : server_->Requests())
    if (r.page == "eQueryAll2") {
      const std::string number = r.Param("p1").value_or("");
      const std::string key = r.Param("p2").value_or("");
      asked.push_back(key + "/" + (number.empty() && key.empty() ? "(all)" : number));
    }
  EXPECT_EQ(asked, (std::vector<std::string>{keyOf(numbers[0]) + "/", "/(all)"}));
  // Another service, an account the pane does not list, or nothing to ask: nothing asked.
  server_->ClearRequests();
  CTradeOrdersNotice other = notice;
  other.strTsid = "OTHER";
  EXPECT_FALSE(c_->QueryOrders(other));
  other = notice;
  other.strAccount = "B01-Z999";
  EXPECT_FALSE(c_->QueryOrders(other));
  other.strAccount = notice.strAccount;
  other.entries = {{4, "", ""}};
  EXPECT_FALSE(c_->QueryOrders(other));
  usertest::Pump();
  EXPECT_TRUE(server_->Requests().empty());
}

// Pushes ask for their refresh as the next message after those already queued, not after a
// timer's period: three pushes of one moment queue one refresh tick, which asks for all three.
TEST_F(TradeReportPaneTest, PushesOfOneMomentQueueOneRefreshTickRightBehindThem) {
  sim::BrokerageLedger& books = server_->Ledger();
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  const int before = c_->GetOrderRowCount();
  for (int i = 0; i < 3; ++i) {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
    const std::string number = tradetest::PlaceStock(books, tradetest::StockOrder("2330", "B", "1", "580"));
    YorvCopyField(r.OrderNo, sizeof r.OrderNo, number.c_str());
    pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  }
  EXPECT_TRUE(c_->IsRefreshPending());
  int ticks = 0;
  MSG m;
  while (::PeekMessageA(&m, pane_->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE))
    if (m.wParam == kTimerReportRefresh) {
      ++ticks;
      ::DispatchMessageA(&m);
    }
  EXPECT_EQ(ticks, 1) << "one tick, queued at once";
  EXPECT_FALSE(c_->IsRefreshPending()) << "the tick took the three pushes";
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == before + 3; }));
}

// A query still being answered when the pane closes: its answer, when it comes, touches nothing
// of the closed pane (the sanitizer build would tell), for the whole list and for a pushed order.
TEST_F(TradeReportPaneTest, AnAnswerThatComesAfterThePaneClosedDoesNothing) {
  const std::string first = Place("B01-A123", "2330", 2000, 580);
  sim::BrokerageConfig slow = server_->GetConfig();
  slow.delayMs = 300;
  server_->SetConfig(slow);
  const struct {
    const char* asked;
    std::function<void()> start;
  } cases[] = {
      {"the list", [&] { c_->Query(TRUE); }},
      {"a pushed order",
       [&] {
         YorvNotifyRecord r{};
         YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
         YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
         YorvCopyField(r.OrderNo, sizeof r.OrderNo, first.c_str());
         pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
         pane_->SendMessage(WM_TIMER, kTimerReportRefresh, 0);
       }},
  };
  const auto openAndList = [&] {
    if (!pane_) {
      pane_ = std::make_unique<CTradeReportPane>();
      ASSERT_TRUE(pane_->CreatePane(frame_, 2, &data_));
      pane_->ShowWindow(SW_SHOW);
      c_ = pane_->GetController();
    }
    pane_->OnServiceChanged("BRK", TRUE);
    ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  };
  for (const auto& k : cases) {
    ASSERT_NO_FATAL_FAILURE(openAndList()) << k.asked;
    server_->SetPageFault("eQueryAll2", sim::BrokerageFault::Delay);
    server_->ClearRequests();
    k.start();
    ASSERT_TRUE(c_->IsBusy()) << k.asked;
    // The pane goes while the double holds the request it has received, so its answer always
    // comes after the pane (on a loaded machine the worker may otherwise not have sent it yet).
    ASSERT_TRUE(PumpUntil([&] { return !server_->Requests().empty(); })) << k.asked;
    pane_->DestroyWindow();
    pane_.reset();
    c_ = nullptr;
    // The double answers after its delay; the answer's message finds no pane. The trade API's
    // one worker answers in turn, so once a new pane has its list the late answer has come and
    // its message has been handled before the new one's.
    server_->ClearFaults();
    ASSERT_NO_FATAL_FAILURE(openAndList()) << k.asked;
    pane_->DestroyWindow();
    pane_.reset();
    c_ = nullptr;
  }
}

TEST(TradeReportColumns, ItemZeroIsTheOrderNumberWhereverTheExpandedTypesShowIt) {
  // The expanded report types add item 0: the order's number, its own id before the service
  // numbered it; the column is captioned and sorted by it.
  const struct {
    int market;
    bool fills;
  } tables[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, true}};
  COrder numbered, waiting;
  numbered.OrderNo = "A0001";
  numbered.OID = "77";
  numbered.AccDeal = "B01-A123";
  waiting.OID = "78";
  waiting.AccDeal = "B01-A789";
  for (const auto& t : tables) {
    const CTradeReportColumnTable& table = TradeReportColumns(t.market, t.fills);
    UINT caption = 0;
    for (int i = 0; i < table.nCount; ++i)
      if (table.pRows[i].nItemIndex == 0) caption = table.pRows[i].nCaptionId;
    EXPECT_EQ(caption, 51001u) << t.market << t.fills;
    EXPECT_EQ(std::string(TradeReportSortKeyOf(t.market, t.fills, 0, numbered).first.text), "A0001") << t.market << t.fills;
    EXPECT_EQ(std::string(TradeReportSortKeyOf(t.market, t.fills, 0, waiting).first.text), "78") << t.market << t.fills;
  }
  CString text;
  EXPECT_TRUE(text.LoadString(kStrRepName));
}

namespace {

TEST(TradePushClasses, EachKindIsAnsweredAsItsStatusAndAccountSay) {
  const struct {
    int kind;
    bool selected, listed;
    int status, action, flag, extra;
    CTradePushClass want;
  } cases[] = {
      {0, true, true, 300, 0, 0, 0, {1, 7, false}},
      {0, true, true, 200, 0, 0, 0, {0, 0, false}},
      {0, false, true, 300, 0, 0, 0, {0, 0, true}},
      {0, false, true, 100, 0, 1, 0, {1, 7, true}},     // a notice, and the selected account too
      {0, false, false, 100, 0, 1, 0, {1, 7, false}},   // whichever account it names
      {0, true, true, 100, 0, 0, 0, {0, 0, false}},
      {1, true, true, 0, 4, 0, 0, {1, 4, false}},       // the broker's handling of the status
      {1, true, true, 0, 0, 0, 0, {1, 0, false}},       // unconfigured: nothing to do
      {2, true, true, 1, 0, 0, 0, {1, 3, false}},
      {2, true, true, 1, 0, 1, 0, {1, 7, false}},
      {2, true, true, 0, 0, 0, 0, {1, 0, false}},
      {3, true, true, 0, 0, 0, 0, {0, 2, false}},       // changes nothing
      {4, true, true, 0, 0, 0, 0, {3, 7, false}},
      {5, true, true, 0, 0, 0, 0, {2, 3, false}},
      {5, true, true, 0, 0, 0, 1, {2, 7, false}},
      {5, false, true, 0, 0, 0, 1, {0, 0, true}},
      {5, false, false, 0, 0, 0, 1, {0, 0, false}},     // an account the pane does not list
      {6, true, true, 0, 0, 0, 0, {0, 0, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " status " << c.status << " selected " << c.selected);
    const CTradePushClass got =
        CTradeReportController::ClassifyPushKind(c.kind, c.selected, c.listed, c.status, c.action, c.flag, c.extra);
    EXPECT_EQ(got.nTarget, c.want.nTarget);
    EXPECT_EQ(got.nMask, c.want.nMask);
    EXPECT_EQ(got.bNotice, c.want.bNotice);
  }
}

TEST_F(TradeReportPaneTest, APushIsWeighedByItsServiceAccountTypeAndKind) {
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  ASSERT_EQ(c_->GetAccounts().size(), 2u);
  CTradePushInfo push;
  push.strTsid = "BRK";
  push.strAccount = "B01-A123";
  push.nType = 1;
  push.nKind = 3;
  EXPECT_EQ(c_->OnTradePush(push), 0) << "a kind 3 push changes nothing";
  push.nKind = 1;
  push.strStatus = "10";
  EXPECT_EQ(c_->OnTradePush(push), 0) << "a status the broker did not configure asks nothing";
  EXPECT_FALSE(::KillTimer(pane_->GetSafeHwnd(), kTimerReportRefresh));
  push.nKind = 5;
  push.nType = 2;
  EXPECT_EQ(c_->OnTradePush(push), 0) << "the account's id with another type is not listed";
  push.strTsid = "OTHER";
  push.nType = 1;
  EXPECT_EQ(c_->OnTradePush(push), 0) << "another service's push";
  EXPECT_TRUE(c_->GetNotices().empty());

  // A notice names a market the pane can switch to: none while that market's button is disabled.
  CWnd* stocks = c_->GetControl(1161);
  ASSERT_NE(stocks, nullptr);
  stocks->EnableWindow(FALSE);
  push.strAccount = "B01-A789";
  push.nKind = 0;
  push.nStatus = 300;
  EXPECT_EQ(c_->OnTradePush(push), 0);
  EXPECT_TRUE(c_->GetNotices().empty());
  stocks->EnableWindow(TRUE);

  // Status 100 with its flag for the other account: a notice for it and the selected account's
  // grids asked again.
  push.strTsid = "BRK";
  push.strAccount = "B01-A789";
  push.nKind = 0;
  push.nStatus = 100;
  push.nFlag = 1;
  EXPECT_EQ(c_->OnTradePush(push), 1);
  EXPECT_EQ(c_->GetNotices().size(), 1u);
  EXPECT_TRUE(::KillTimer(pane_->GetSafeHwnd(), kTimerReportRefresh)) << "the refresh tick is set";

  // The notice blinks; with the user's option 0x8 its tick switches to the noticed account.
  pane_->SendMessage(WM_TIMER, kTimerReportNotice, 0);
  usertest::Pump();
  EXPECT_EQ(c_->GetNotices().size(), 1u) << "without the option the notice waits for its click";
  ASSERT_TRUE(VornSetLoginInfo(19, "12"));
  pane_->SendMessage(WM_TIMER, kTimerReportNotice, 0);
  usertest::Pump();
  VornSetLoginInfo(19, "0");
  EXPECT_TRUE(c_->GetNotices().empty());
  ASSERT_NE(c_->GetSelectedAccount(), nullptr);
  EXPECT_EQ(c_->GetSelectedAccount()->strId, "B01-A789");
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
}

// A market order names no price: its row shows the market in the price column, for a stock order
// (as the quick-trade ladder and the order grid send it: price type 4, no price) and a futures
// order alike, while a limit order shows its price.
TEST_F(TradeReportPaneTest, AMarketOrdersPriceColumnSaysMarket) {
  sim::BrokerageFuturesLedger& futures = server_->FuturesLedger();
  futures.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  const struct {
    int dealType;
    const char *account, *symbol;
    int vol, pt;
    double price;
    const char* shown;  // the price column's text
  } cases[] = {
      {0, "B01-A123", "2330", 2000, 4, 0, nullptr},
      {0, "B01-A123", "2330", 1000, 0, 575, "575"},
      {1, "F01-A123", "TXFA7", 1, 4, 0, nullptr},
      {1, "F01-A123", "TXFA7", 2, 0, 21900, "21900"},
  };
  std::vector<std::string> numbers;
  for (const auto& c : cases) {
    COrder o;
    o.TSID = "BRK";
    o.AccDeal = c.account;
    o.DealType = c.dealType;
    o.ProdID = c.symbol;
    o.BS = 'B';
    o.Vol = c.vol;
    o.PT = c.pt;
    o.Price = c.price;
    o.Cond = c.dealType != 0 && c.pt == 4 ? 'I' : 'R';
    int out = 0;
    ASSERT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, &out, nullptr)) << c.symbol << " " << o.StatusText;
    numbers.emplace_back(o.OrderNo);
  }
  const std::string market(TradeString(kStrPriceMarket));
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  for (int m = 0; m < 2; ++m) {
    if (m == 1) {
      ASSERT_TRUE(c_->GetControl(kIdReportMarketFirst + 1)->IsWindowVisible());
      pane_->SendMessage(WM_COMMAND, kIdReportMarketFirst + 1, 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2; })) << m;
    const int priceCell = m == 0 ? 7 : 5;
    for (int i = 0; i < c_->GetOrderRowCount(); ++i) {
      const std::optional<COrder> o = c_->GetOrderAt(i);
      ASSERT_TRUE(o.has_value());
      const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto& k) {
        return numbers[&k - cases] == std::string(o->OrderNo);
      });
      ASSERT_NE(c, std::end(cases)) << o->OrderNo;
      EXPECT_EQ(o->PT, c->pt) << c->symbol << " " << c->vol;
      auto* rec = dynamic_cast<CTradeReportVirtualRec*>(c_->GetOrdersGrid()->GetRows()->GetAt(i)->GetRecord());
      ASSERT_NE(rec, nullptr);
      rec->OnVirtualRow(i);
      EXPECT_EQ(std::string(rec->GetItem(priceCell)->GetCaption(nullptr)), c->shown ? std::string(c->shown) : market)
          << c->symbol << " " << c->vol;
    }
  }
}


}  // namespace

namespace {

// The kind of each cell of a row record, one letter per item as the records are built: t text,
// y type, c check, b order buttons, x the cancel button, d detail, p product, q quick number,
// r report number, n number, m time, v status.
std::string CellKinds(CXTPReportRecord* rec) {
  std::string kinds;
  for (int i = 0; rec != nullptr && i < rec->GetItemCount(); ++i) {
    CXTPReportRecordItem* item = rec->GetItem(i);
    if (dynamic_cast<CLombOwnerCheckTextItem*>(item)) kinds += 'c';
    else if (dynamic_cast<CTradeReportDetailItem*>(item)) kinds += 'd';
    else if (auto* b = dynamic_cast<CTradeReportButtonsItem*>(item)) kinds += b->GetButtonWidth() == 19 ? 'b' : 'x';
    else if (dynamic_cast<CRecordItemVirtualText*>(item)) kinds += 'v';
    else if (dynamic_cast<CQuickRecordItemType*>(item)) kinds += 'y';
    else if (dynamic_cast<CReportRecordItemProdID*>(item)) kinds += 'p';
    else if (dynamic_cast<CQuickRecordItemNumber*>(item)) kinds += 'q';
    else if (dynamic_cast<CReportRecordItemNumber*>(item)) kinds += 'r';
    else if (dynamic_cast<CXTPReportRecordItemNumber*>(item)) kinds += 'n';
    else if (dynamic_cast<CXTPReportRecordItemDateTime*>(item)) kinds += 'm';
    else if (dynamic_cast<CXTPReportRecordItemText*>(item)) kinds += 't';
    else kinds += '?';
  }
  return kinds;
}

}  // namespace

// Each grid's row record builds its columns' own cells (type cells that sort by trade type and
// side, product cells, numbers, times, the status link, the buttons); an empty time shows
// nothing, and a click on an order's detail button opens that order's detail.
TEST_F(TradeReportPaneTest, TheRowsBuildTheirColumnsCellsAndTheDetailButtonOpensTheDetail) {
  const std::string no = Place("B01-A123", "2330", 2000, 580);
  ASSERT_TRUE(server_->Ledger().Fill(no, 1000, 580.0).ok());
  sim::BrokerageForeignLedger& hk = server_->ForeignLedger();
  hk.AddAccount("A123", 500000.0, "HK-1");
  hk.AddStock("0005", "HSBC", 60.0, 400);
  const sim::LedgerResult placed = hk.PlaceOrder({"A123", "0", "0005", "0", "B", "800", "60", "L", ""});
  ASSERT_TRUE(placed.ok()) << placed.message;
  const std::string hkNo = hk.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(hk.Fill(hkNo, 400, 60.0).ok());
  data_.SetLayout(1);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1 && c_->GetFillRowCount() == 1; }));
  CLombReportCtrl* orders = c_->GetOrdersGrid();
  auto* rec = dynamic_cast<CTradeReportVirtualRec*>(orders->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  rec->OnVirtualRow(0);
  EXPECT_EQ(CellKinds(rec), "tycbpytqqqqqvmqmmttd");
  EXPECT_EQ(CellKinds(c_->GetFillsGrid()->GetRecords()->GetAt(0)), "tttttttt");
  const COrder order = *c_->GetOrderAt(0);
  EXPECT_EQ(std::string(rec->GetCellText(1)), std::string(GetTradeTypeText(order.TT)));
  EXPECT_EQ(std::string(rec->GetCellText(4)), std::string(order.ProdID));
  // The times are the answer's stamps: the entry to the millisecond, the last change (none in
  // this answer) and the trading day.
  ASSERT_GT(order.StampTime, 0);
  ASSERT_GT(order.TradeTime, 0);
  EXPECT_EQ(std::string(rec->GetCellText(13)), std::string(COleDateTime(order.StampTime).Format("%H:%M:%S")) + ".000");
  EXPECT_EQ(std::string(rec->GetCellText(15)), "");
  EXPECT_EQ(std::string(rec->GetCellText(16)), std::string(COleDateTime(order.TradeTime).Format("%Y/%m/%d")));
  auto* fill = dynamic_cast<CTradeReportVirtualRec*>(c_->GetFillsGrid()->GetRecords()->GetAt(0));
  ASSERT_NE(fill, nullptr);
  fill->OnVirtualRow(0);
  ASSERT_TRUE(c_->GetFillAt(0).has_value());
  EXPECT_EQ(std::string(fill->GetCellText(6)), std::string(COleDateTime(c_->GetFillAt(0)->StampTime).Format("%H:%M:%S")) + ".000");
  EXPECT_EQ(std::string(rec->GetCellText(10)), "1");
  // The detail button: one picture of the large set in a 38-pixel slot.
  auto* detail = dynamic_cast<CTradeReportDetailItem*>(rec->GetItem(19));
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->GetButtonCount(), 1);
  EXPECT_EQ(detail->GetButton(0)->nId, 6914);
  EXPECT_EQ(detail->GetButton(0)->nImage, 12);
  EXPECT_EQ(detail->GetIconSize(), 32);
  // The user shows the detail column and clicks the button.
  CXTPReportColumn* column = orders->GetColumns()->Find(19);
  ASSERT_NE(column, nullptr);
  column->SetVisible(TRUE);
  pane_->MoveWindow(0, 0, 1600, 360);
  orders->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CXTPReportRow* row = orders->GetRows()->GetAt(0);
  const CRect cell = row->GetItemRect(detail);
  ASSERT_FALSE(cell.IsRectEmpty());
  std::vector<std::string> opened;
  c_->SetModalRunner([&](CDialog& dialog, COrder& o) -> INT_PTR {
    EXPECT_NE(dynamic_cast<COrderDetailDlg*>(&dialog), nullptr);
    opened.push_back(std::string(o.OrderNo) + "/" + std::string(o.AccDeal));
    return IDCANCEL;
  });
  const CPoint beside(cell.left + CTradeReportDetailItem::kSlotWidth + 4, cell.CenterPoint().y);
  const CPoint on(cell.left + CTradeReportDetailItem::kSlotWidth / 2, cell.CenterPoint().y);
  for (CPoint pt : {beside, on}) {
    orders->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(detail->GetPressPoint(), pt) << "the cell keeps the press point";
    orders->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(detail->GetPressPoint(), CPoint(-1, -1));
  }
  ASSERT_EQ(opened, std::vector<std::string>{no + "/B01-A123"}) << "beside the button nothing opens";
  EXPECT_TRUE(detail->GetButton(0)->rc.PtInRect(on));
  EXPECT_EQ(c_->OnRowCommand(6914, 5), 0) << "no row, no detail";

  // Hong Kong: the foreign order and fill records.
  pane_->SendMessage(WM_COMMAND, kIdReportMarketFirst + 2, 0);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1 && c_->GetFillRowCount() == 1; }));
  rec = dynamic_cast<CTradeReportVirtualRec*>(c_->GetOrdersGrid()->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  rec->OnVirtualRow(0);
  EXPECT_EQ(CellKinds(rec), "cxmtytprrttrrrtvn");
  const COrder foreign = *c_->GetOrderAt(0);
  EXPECT_EQ(std::string(rec->GetCellText(2)), std::string(COleDateTime(foreign.OrderTime).Format("%H:%M:%S")));
  EXPECT_EQ(std::string(rec->GetCellText(11)), "400") << "the report number of the filled shares";
  EXPECT_EQ(c_->GetSource(false)->GetDetailButtons(0).size(), 0u) << "a foreign row has no detail button";
  auto* fills = dynamic_cast<CTradeReportVirtualRec*>(c_->GetFillsGrid()->GetRecords()->GetAt(0));
  ASSERT_NE(fills, nullptr);
  fills->OnVirtualRow(0);
  EXPECT_EQ(CellKinds(fills), "tqptqrmrrttt");
  EXPECT_EQ(std::string(fills->GetCellText(5)), "400");
  // A time cell with no time shows nothing, not the calendar's first day.
  EXPECT_EQ(fills->GetCellText(6).IsEmpty(), c_->GetFillAt(0)->OrderTime == 0);
  EXPECT_LT(fills->GetItem(6)->GetCaption(nullptr).Find("1899"), 0);
}

// Beside the fills in a narrow pane, the first order of the day comes by its push into the empty
// grid: its side ("現股買進"), its status and every caption still show whole.
TEST_F(TradeReportPaneTest, AnOrderPushedIntoTheEmptyGridShowsItsTextsWhole) {
  pane_->MoveWindow(0, 0, 640, 300);
  data_.SetLayout(2);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetSelectedAccount() != nullptr; }));
  ASSERT_EQ(c_->GetOrderRowCount(), 0);
  const std::string no = Place("B01-A123", "2330", 1000, 580);
  YorvNotifyRecord r{};
  YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
  YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
  YorvCopyField(r.OrderNo, sizeof r.OrderNo, no.c_str());
  pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && !c_->IsRefreshPending() && c_->GetOrderRowCount() == 1; }));
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  auto* rec = dynamic_cast<CTradeReportVirtualRec*>(grid->GetRows()->GetAt(0)->GetRecord());
  ASSERT_NE(rec, nullptr);
  EXPECT_NE(std::string(rec->GetCellText(5)).find(std::string(GetSideText('B'))), std::string::npos);
  CClientDC dc(grid);
  CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontText);
  CXTPReportColumns* columns = grid->GetColumns();
  int cells = 0;
  for (int i = 0; i < columns->GetCount(); ++i) {
    CXTPReportColumn* col = columns->GetAt(i);
    if (!col->IsVisible()) continue;
    EXPECT_LE(dc.GetTextExtent(col->GetCaption()).cx + 8, col->GetWidth()) << col->GetCaption().GetString();
    const CString text = rec->GetCellText(col->GetItemIndex());
    if (text.IsEmpty()) continue;
    ++cells;
    EXPECT_LE(dc.GetTextExtent(text).cx + 4, col->GetWidth()) << col->GetCaption().GetString() << ": " << text.GetString();
  }
  dc.SelectObject(old);
  EXPECT_GT(cells, 6);
}

// A pushed order's row is measured alone: a column its text does not fit is widened to it, a
// column wider than its text keeps its width.
TEST_F(TradeReportPaneTest, APushedRowWiderThanItsColumnWidensItAndANarrowerOneLeavesIt) {
  const std::string no = tradetest::PlaceStock(server_->Ledger(), tradetest::StockOrder("2330", "B", "1", "580"));
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  auto push = [&] {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
    YorvCopyField(r.OrderNo, sizeof r.OrderNo, no.c_str());
    server_->ClearRequests();
    pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
    return PumpUntil([&] { return Idle() && !c_->IsRefreshPending() && !server_->Requests().empty(); });
  };
  ASSERT_TRUE(push());
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  ASSERT_EQ(c_->GetOrderRowCount(), 1);
  // The widest text of the row among the columns sized to their texts.
  CXTPReportColumn* column = nullptr;
  int text = 0;
  for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
    CXTPReportColumn* col = grid->GetColumns()->GetAt(i);
    if (!col->IsVisible() || !col->IsAutoSize()) continue;
    int w = 0;
    grid->MeasureItemWidth(col, grid->GetRows()->GetAt(0)->GetRecord(), &w);
    if (w > text) {
      text = w;
      column = col;
    }
  }
  ASSERT_NE(column, nullptr);
  ASSERT_GE(column->GetWidth(), text + 6);
  const int wide = column->GetWidth() + 40;
  column->SetWidth(wide);
  ASSERT_TRUE(push());
  EXPECT_EQ(column->GetWidth(), wide) << "the row fits: its width stays";
  EXPECT_EQ(c_->GetOrderRowCount(), 1);
  column->SetWidth(text - 10);
  ASSERT_TRUE(push());
  EXPECT_GE(column->GetWidth(), text + 6) << "the row's text is shown whole again";
  CClientDC dc(grid);
  CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontCaption);
  EXPECT_LE(dc.GetTextExtent(column->GetCaption()).cx + 8, column->GetWidth());
  dc.SelectObject(old);
}

namespace {

// A scheme whose text colour (21) no other rule gives.
struct TextScheme : CColorScheme {
  COLORREF GetColor(int id) override { return id == 21 ? RGB(12, 34, 56) : CColorScheme::GetColor(id); }
};
struct SchemeHost : IPaintHost {
  TextScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

using reporttest::DrawCell;
using reporttest::StockOrderProbe;

}  // namespace

// A two-leg futures order's two rows are drawn in one colour band, sorted either way; the bands
// go by the orders, so the next order takes the other band.
TEST_F(TradeReportPaneTest, ATwoLegOrdersRowsShareOneBand) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF", "0", 22050, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  ASSERT_FALSE(tradetest::PlaceFutures(books, "TXFA7", "B", "1", "21990").empty());
  sim::FuturesOrderRequest spread = tradetest::FuturesOrder("TXFA7", "B", "1", "50");
  spread.comm2 = "TXFB7";
  spread.bs2 = "S";
  ASSERT_FALSE(tradetest::PlaceFutures(books, spread).empty());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  ASSERT_TRUE(c_->GetControl(kIdReportMarketFirst + 1)->IsWindowVisible());
  pane_->SendMessage(WM_COMMAND, kIdReportMarketFirst + 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 3; }));
  CLombReportCtrl* grid = c_->GetOrdersGrid();
  CXTPReportColumn* symbol = grid->GetColumns()->Find(3);
  ASSERT_NE(symbol, nullptr);
  for (BOOL ascending : {TRUE, FALSE}) {
    grid->GetColumns()->SetSortColumn(symbol, ascending);
    c_->OnHeaderClick(symbol);
    c_->OnSortChanged(false);
    ASSERT_EQ(grid->GetRows()->GetCount(), 3);
    c_->GetSource(false)->ClearMarks(LLONG_MAX);
    std::vector<COLORREF> backs;
    for (int row = 0; row < 3; ++row) {
      grid->GetRows()->GetAt(row)->SetSelected(FALSE);
      backs.push_back(DrawCell(grid, row, 5).clrBackground);
    }
    int pair = -1;
    for (int row = 1; row < 3; ++row)
      if (c_->GetOrderAt(row)->OrderNo == c_->GetOrderAt(row - 1)->OrderNo) pair = row - 1;
    ASSERT_GE(pair, 0) << "the order's two rows stand together";
    EXPECT_EQ(backs[pair], backs[pair + 1]) << ascending;
    const int single = pair == 0 ? 2 : 0;
    EXPECT_NE(backs[single], backs[pair]) << ascending;
  }
}

// The trade report draws its cells black but the side (the side's colour) and the status (black
// while it is plain text, else red); only the marked fill is drawn selected.
TEST_F(TradeReportPaneTest, CellsAreBlackButTheSideAndStatusAndTheMarkedFillIsSelected) {
  SchemeHost host;
  SetPaintHost(&host);
  struct Restore {
    ~Restore() { SetPaintHost(nullptr); }
  } restore;
  // Both fills fall in one second (a report's order is its time in whole seconds), so both are
  // the newest however long booking them takes.
  const long long frozen = server_->Ledger().NowSeconds();
  server_->Ledger().SetClock([frozen] { return frozen; });
  const std::string first = Place("B01-A123", "2330", 2000, 580);
  const std::string second = Place("B01-A123", "2317", 1000, 100);
  ASSERT_TRUE(server_->Ledger().Fill(first, 1000, 580.0).ok());
  ASSERT_TRUE(server_->Ledger().Fill(second, 1000, 100.0).ok());
  data_.SetLayout(1);
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 2 && c_->GetFillRowCount() == 2; }));
  CTradeReportSource* orderSource = c_->GetSource(false);
  CTradeReportSource* fillSource = c_->GetSource(true);
  orderSource->ClearMarks(LLONG_MAX);
  fillSource->ClearMarks(LLONG_MAX);
  CLombReportCtrl* orders = c_->GetOrdersGrid();
  auto* rec = dynamic_cast<CTradeReportVirtualRec*>(orders->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  EXPECT_TRUE(rec->IsTradeReport());
  const int status = orderSource->GetColumnTable().nStatus;
  for (int row = 0; row < 2; ++row) {
    orders->GetRows()->GetAt(row)->SetSelected(FALSE);
    for (int item = 0; item < rec->GetItemCount(); ++item) {
      const COLORREF drawn = DrawCell(orders, row, item).clrForeground;
      EXPECT_EQ(drawn, item == 5 ? GetColor(0) : RGB(0, 0, 0)) << "row " << row << " item " << item;
    }
  }
  EXPECT_EQ(rec->GetCachedTextColor(), RGB(12, 34, 56)) << "the scheme's text colour as last drawn";
  // A status the service words itself is red.
  StockOrderProbe probe(new COrder, orderSource, TRUE);
  COrder o = *c_->GetOrderAt(0);
  for (auto [kind, colour] : {std::pair{1, RGB(0, 0, 0)}, std::pair{2, RGB(255, 0, 0)}}) {
    o.StatusKind = kind;
    probe.Fill(o);
    EXPECT_EQ(probe.GetItem(status)->GetTextColor(), colour) << "status kind " << kind;
  }

  // The user's selection gives way to the marks: no fill is marked, then both (the newest).
  CLombReportCtrl* fills = c_->GetFillsGrid();
  fills->GetRows()->GetAt(1)->SetSelected(TRUE);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(DrawCell(fills, row, 0).clrForeground, RGB(0, 0, 0));
    EXPECT_EQ(DrawCell(fills, row, 3).clrForeground, GetColor(0)) << "the side";
    EXPECT_FALSE(fills->GetRows()->GetAt(row)->IsSelected()) << "row " << row;
  }
  long long last = 0;
  ASSERT_TRUE(fillSource->MarkNewest(&last));
  for (int row = 0; row < 2; ++row) {
    ASSERT_TRUE(fillSource->IsRowMarked(row));
    DrawCell(fills, row, 0);
    EXPECT_TRUE(fills->GetRows()->GetAt(row)->IsSelected()) << "row " << row;
  }
}

// The account list drops as wide as its widest account's text.
TEST_F(TradeReportPaneTest, TheAccountListDropsAsWideAsItsWidestAccount) {
  const char* wide = "B01-WWWWWWWWWWWWWWWWWWWWWWWWWWW";  // the longest id an account takes
  ITSObject* ts = YorvPGetTSObject("BRK");
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  YorvCopyField(a.TradeID, sizeof a.TradeID, wide);
  ts->AddAccount(&a);
  ts->Release();
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  CComboBox& combo = c_->GetAccountCombo();
  ASSERT_GE(combo.FindStringExact(-1, wide), 0);
  CClientDC dc(&combo);
  CFont* old = dc.SelectObject(combo.GetFont());
  const int extent = dc.GetTextExtent(wide).cx;
  dc.SelectObject(old);
  EXPECT_GE(combo.GetDroppedWidth(), extent);
}

// The trade manager's service record: change 0 of the service empties the accounts, change 2
// lists them again; another code or a text without a change number changes nothing.
TEST_F(TradeReportPaneTest, TheTradeManagersLogoutAndLoginOfTheServiceFollowTheAccounts) {
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_EQ(c_->GetAccounts().size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  struct Record {
    char head[72] = {};
    int32_t code = 0;
    char text[256] = {};
  };
  const struct {
    int code;
    const char* text;
    size_t accounts;
  } steps[] = {{4, "0 BRK", 2}, {18, "x BRK", 2}, {18, "0 BRK", 0}, {18, "2 BRK", 2}};
  for (const auto& s : steps) {
    Record r;
    r.code = s.code;
    std::strncpy(r.text, s.text, sizeof r.text - 1);
    EXPECT_EQ(pane_->SendMessage(kMsgReportConnection, 3, reinterpret_cast<LPARAM>(&r)), 1) << s.text;
    EXPECT_EQ(c_->GetAccounts().size(), s.accounts) << s.code << " " << s.text;
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  }
}

// The day's order and fill lists are asked for the service's trade date of the stock market,
// and the books answer that day's: a date set to another day shows that day's orders and fills;
// without a trade date the lists name none and show the books' own day.
TEST_F(TradeReportPaneTest, TheDaysListsAreAskedForTheServicesTradeDate) {
  sim::BrokerageLedger& books = server_->Ledger();
  auto local = [](int day, int hour) {
    std::tm t{};
    t.tm_year = 2027 - 1900, t.tm_mon = 0, t.tm_mday = day, t.tm_hour = hour, t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
  };
  // Wednesday 6 and Thursday 7 January, each at ten in the morning.
  long long now = local(6, 10);
  books.SetClock([&now] { return now; });
  const std::string first = tradetest::PlaceStock(books, tradetest::StockOrder("2330", "B", "3", "580"));
  ASSERT_TRUE(books.Fill(first, 1000, 580.0).ok());
  now = local(7, 10);
  const std::string second = tradetest::PlaceStock(books, tradetest::StockOrder("2330", "S", "1", "590"));
  struct Case {
    int day;
    std::vector<std::string> orders, fills;
  };
  // Day 0: the login server told no trade date; the lists name none and the books answer their
  // own day.
  const Case cases[] = {{6, {first + " 2000 1000"}, {first + " 1000"}},
                        {7, {second + " 1000 0"}, {}},
                        {0, {second + " 1000 0"}, {}},
                        {6, {first + " 2000 1000"}, {first + " 1000"}}};
  for (const Case& c : cases) {
    const std::string asked = c.day == 0 ? "" : "2027010" + std::to_string(c.day);
    tradetest::TellTradeDay(asked);
    server_->ClearRequests();
    if (&c == cases) pane_->OnServiceChanged("BRK", TRUE);
    else ASSERT_TRUE(c_->Query(TRUE));
    ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == static_cast<int>(c.orders.size()); }));
    std::vector<std::string> dates;
    for (const sim::BrokerageRequest& r : server_->Requests()) {
      if (r.page == "eQueryAll2") dates.push_back("orders " + r.Param("p5").value_or("-"));
      if (r.page == "eMatch2") dates.push_back("fills " + r.Param("p0").value_or("-"));
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"orders " + asked, "fills " + asked})) << c.day;
    EXPECT_EQ(RowOrders(c_), c.orders) << c.day;
    EXPECT_EQ(RowFills(c_), c.fills) << c.day;
  }
}

// A working order whose price the service changed shows its new price once its push is in.
TEST_F(TradeReportPaneTest, APushedPriceChangeShowsTheOrdersNewPrice) {
  const std::string n = Place("B01-A123", "2330", 2000, 580);
  ASSERT_FALSE(n.empty());
  pane_->OnServiceChanged("BRK", TRUE);
  ASSERT_TRUE(PumpUntil([&] { return Idle() && c_->GetOrderRowCount() == 1; }));
  EXPECT_DOUBLE_EQ(c_->GetOrderAt(0)->Price, 580.0);
  ASSERT_TRUE(server_->Ledger().ChangeOrder("A123", n, "", 2, "", "585", "", "").ok());
  YorvNotifyRecord r{};
  YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
  YorvCopyField(r.Account, sizeof r.Account, "B01-A123");
  YorvCopyField(r.OrderNo, sizeof r.OrderNo, n.c_str());
  pane_->SendMessage(kMsgReportTradePush, 1, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(PumpUntil([&] { return !c_->IsRefreshPending() && Idle(); }));
  ASSERT_EQ(c_->GetOrderRowCount(), 1);
  EXPECT_DOUBLE_EQ(c_->GetOrderAt(0)->Price, 585.0);
}
