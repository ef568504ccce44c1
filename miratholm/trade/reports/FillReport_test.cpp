// The fill report against the brokerage double: its pages' rows and group sums and its summary
// band equal the books' fills of the day, the page cycle, and the stored column layout read
// back column by column.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/reports/CReportMatchView.h"
#include "miratholm/trade/reports/CReportOIView.h"
#include "miratholm/trade/reports/ReportFrame_test.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

class CHostFrame : public CReportTestFrame, public ITradeViewHost {
 public:
  CWnd* GetActiveTabWindow() const override { return m_pActive; }
  CWnd* m_pActive = nullptr;
};

ReportFill Fill(const char* time, const char* no, char side, const char* sym, long long qty, double price) {
  ReportFill f;
  f.strTime = time;
  f.strOrderNo = no;
  f.cSide = side;
  f.strSymbol = sym;
  f.nQty = qty;
  f.dPrice = price;
  f.dAmount = price * static_cast<double>(qty);
  f.dFee = 10;
  f.nTax = side == 'S' ? 3 : 0;
  return f;
}

TEST(FillReportData, PagesCycleAndUnknownPagesFallBackToTheFirst) {
  const struct {
    int page, normal, next;
    const char* indicator;
  } cases[] = {{0, 0, 2, "1/5"}, {1, 0, 2, "1/5"}, {2, 2, 3, "2/5"}, {3, 3, 4, "3/5"},
               {4, 4, 5, "4/5"}, {5, 5, 0, "5/5"}, {9, 0, 2, "1/5"}, {-3, 0, 2, "1/5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeFillPage(c.page), c.normal) << c.page;
    EXPECT_EQ(NextFillPage(c.page), c.next) << c.page;
    EXPECT_EQ(FillPageIndicator(c.page), c.indicator) << c.page;
  }
}

TEST(FillReportData, GroupedPagesSumTheirFillsAndKeepThemUnder) {
  const std::vector<ReportFill> fills = {Fill("09:01:00", "A1", 'B', "2330", 1000, 574), Fill("09:03:00", "A2", 'S', "2330", 1000, 571),
                                         Fill("09:02:00", "A1", 'B', "2330", 3000, 578), Fill("09:04:00", "A3", 'B', "2317", 2000, 100.5)};
  const std::vector<FillReportRow> byTime = BuildFillPage(0, fills);
  ASSERT_EQ(byTime.size(), 4u);
  EXPECT_EQ(byTime[1].strTime, "09:02:00") << "oldest first";
  EXPECT_EQ(BuildFillPage(2, fills)[0].strTime, "09:04:00") << "the query page: newest first";

  const std::vector<FillReportRow> byOrder = BuildFillPage(4, fills);
  ASSERT_EQ(byOrder.size(), 3u);
  EXPECT_EQ(byOrder[0].strOrderNo, "A1");
  EXPECT_EQ(byOrder[0].nQty, 4000);
  EXPECT_DOUBLE_EQ(byOrder[0].dPrice, 577) << "quantity-weighted";
  EXPECT_DOUBLE_EQ(byOrder[0].dAmount, 574000 + 1734000);
  EXPECT_EQ(byOrder[0].nFills, 2);
  EXPECT_EQ(byOrder[0].strTime, "09:02:00") << "the order's latest fill";
  EXPECT_EQ(byOrder[0].children.size(), 2u);
  EXPECT_TRUE(BuildFillPage(3, fills)[0].children.empty()) << "the merged page has no fills under its rows";

  const std::vector<FillReportRow> bySide = BuildFillPage(5, fills);
  ASSERT_EQ(bySide.size(), 2u);
  EXPECT_EQ(bySide[0].cSide, 'B');
  EXPECT_EQ(bySide[0].nQty, 6000);
  ASSERT_EQ(bySide[0].children.size(), 2u) << "2330 and 2317";
  EXPECT_EQ(bySide[0].children[0].nQty, 4000);
  EXPECT_EQ(bySide[1].nQty, 1000);

  const FillSummary s = SummarizeFills(fills);
  EXPECT_EQ(s.nBuyQty, 6000);
  EXPECT_EQ(s.nSellQty, 1000);
  EXPECT_DOUBLE_EQ(s.Net(), 571000 - (574000 + 1734000 + 201000) - 40 - 3);
}

// A group's fills take the texts of the fill before them where the values are the same: every
// cell shows its own fill's value, whichever of them repeat.
TEST(FillReportData, GroupedRecordsShowEachFillsOwnTexts) {
  std::vector<ReportFill> fills = {Fill("09:01:00", "A1", 'B', "2330", 1000, 574), Fill("09:02:00", "A1", 'B', "2330", 1000, 574.5),
                                   Fill("09:03:00", "A1", 'B', "2330", 3000, 574.5), Fill("09:04:00", "A2", 'S', "2317", 2000, 100),
                                   Fill("09:05:00", "A2", 'S', "2317", 2000, 100)};
  fills[1].dFee = 20;
  fills[2].nTax = 5;
  fills[4].dFee = 0;
  CXTPReportControl grid;
  AddFillPageRecords(grid, 4, fills);
  const CString buy(Utf8ToAcp("買").c_str()), sell(Utf8ToAcp("賣").c_str());
  // Time, order, side, symbol, quantity, price, amount, fee, tax, count by item index.
  const int items[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
  const struct {
    int group, fill;  // fill -1: the group row
    const char* texts[10];
  } rows[] = {
      {0, -1, {"09:03:00", "A1", buy, "2330", "5,000", "574.4", "2,872,000", "40", "5", "3"}},
      {0, 0, {"09:01:00", "A1", buy, "2330", "1,000", "574", "574,000", "10", "0", ""}},
      {0, 1, {"09:02:00", "A1", buy, "2330", "1,000", "574.5", "574,500", "20", "0", ""}},
      {0, 2, {"09:03:00", "A1", buy, "2330", "3,000", "574.5", "1,723,500", "10", "5", ""}},
      {1, -1, {"09:05:00", "A2", sell, "2317", "4,000", "100", "400,000", "10", "6", "2"}},
      {1, 0, {"09:04:00", "A2", sell, "2317", "2,000", "100", "200,000", "10", "3", ""}},
      {1, 1, {"09:05:00", "A2", sell, "2317", "2,000", "100", "200,000", "0", "3", ""}},
  };
  ASSERT_EQ(grid.GetRecords()->GetCount(), 2);
  for (const auto& row : rows) {
    CXTPReportRecord* rec = grid.GetRecords()->GetAt(row.group);
    if (row.fill >= 0) rec = rec->GetChilds()->GetAt(row.fill);
    ASSERT_NE(rec, nullptr) << row.group << "/" << row.fill;
    for (size_t c = 0; c < std::size(items); ++c) {
      CXTPReportRecordItem* cell = rec->GetItem(items[c]);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->GetCaption(nullptr), row.texts[c]) << "group " << row.group << " fill " << row.fill << " item " << items[c];
    }
  }
}

TEST(FillReportData, StoredLayoutIsReadColumnByColumn) {
  const std::vector<CString> keys = {"NO", "ID", "TYPE"};
  ColumnLayout layout;
  layout.visible = {true, true, false};
  layout.nSortKey = 1;
  layout.nSortDir = -1;
  const CString section = BuildLayoutSection("CMatchQueryData", keys, layout);
  EXPECT_EQ(section, "CMatchQueryData,NO,1,ID,1,TYPE,0,SORT,-1_ID,/CMatchQueryData;");
  // Another kind's section stays; the kind's own old one is replaced at the end.
  const CString stored = ReplaceLayoutSection("CMatchQueryData,NO,0,SORT,0_,/CMatchQueryData;X,SORT,0_,/X;", section, "CMatchQueryData");
  EXPECT_EQ(stored, CString("X,SORT,0_,/X;") + section);
  const ColumnLayout back = ParseLayoutSection(stored, "CMatchQueryData", keys);
  EXPECT_EQ(back.visible, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(back.nSortKey, 1);
  EXPECT_EQ(back.nSortDir, -1);

  const struct {
    const char* text;
    std::vector<bool> visible;
    int sortKey;
    int sortDir;
  } cases[] = {
      {"K,BOGUS,0,NO,0,SORT,1_NO,/K;", {false, true, true}, 0, 1},    // an unknown column is dropped
      {"K,NO,0,NO,1,ID,0,SORT,0_,/K;", {false, false, true}, -1, 0},  // a repeated one too
      {"K,NO,x,TYPE,0,SORT,1_GONE,/K;", {true, true, false}, -1, 0},  // a bad flag and an unknown sort key
      {"KK,NO,0,SORT,1_NO,/KK;", {true, true, true}, -1, 0},          // another kind of the same start
      {"K,NO,0", {true, true, true}, -1, 0},                          // no end: nothing is read
      {"K,SORT,-1_TYPE,/K;", {true, true, true}, 2, -1},              // descending
      {"K,SORT,2_ID,/K;", {true, true, true}, 1, -1},                 // any other number than 1 too
      {"K,SORT,0_ID,/K;", {true, true, true}, -1, 0},                 // 0: no sort, even with a key
      {"K,SORT,x_ID,/K;", {true, true, true}, -1, 0},                 // no number: no sort
  };
  for (const auto& c : cases) {
    const ColumnLayout got = ParseLayoutSection(c.text, "K", keys);
    EXPECT_EQ(got.visible, c.visible) << c.text;
    EXPECT_EQ(got.nSortKey, c.sortKey) << c.text;
    EXPECT_EQ(got.nSortDir, c.sortDir) << c.text;
  }
}

class FillReportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 1000000, ""));
    server_->Ledger().AddStock("2317", "Hon Hai", 100.0);
    server_->Ledger().SetHolding("A123", "2317", 0, 2000, 98.0);
    StockMgrStart()->Create(nullptr, TRUE);
    frame_ = new CHostFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 560)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    // The page and the column layouts are kept in the settings of a key of the test's own.
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    server_->Stop();
  }
  CReportMatchView* MakeView() {
    auto* view = new CReportMatchView;
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 520), frame_, 59648));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    return view;
  }
  template <class P>
  bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    return pred();
  }
  bool RunQuery(CReportMatchView* view) {
    usertest::Pump();
    if (view->GetPendingCount() == 0 && !view->Query()) return false;
    return PumpUntil([&] { return view->GetPendingCount() == 0; });
  }
  // Places the order and fills shares of it at a price; its order number in no_.
  void FillStock(const char* stock, const char* bs, const char* lots, const char* price, long long shares, double at) {
    const std::string no = tradetest::PlaceStock(server_->Ledger(), tradetest::StockOrder(stock, bs, lots, price));
    ASSERT_FALSE(no.empty());
    ASSERT_TRUE(server_->Ledger().Fill(no, shares, at).ok());
    no_ = no;
  }
  std::string no_;
  static CString Cell(CXTPReportRecord* rec, int item) {
    CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(item) : nullptr;
    return cell != nullptr ? cell->GetCaption(nullptr) : CString("<none>");
  }
  // The customer's futures account F01-A123 beside the stock account, with TXFA7 on the books.
  void AddFuturesAccount() {
    server_->FuturesLedger().AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  }
  // A TXFA7 order on the futures books; its order number.
  std::string PlaceFutures(const char* bs, const char* contracts, const char* price) {
    return tradetest::PlaceFutures(server_->FuturesLedger(), "TXFA7", bs, contracts, price);
  }
  CWinApp app_;
  std::unique_ptr<sim::BrokerageServer> server_;
  CHostFrame* frame_ = nullptr;
};

TEST_F(FillReportWindow, ReportsTheDaysStockFillsOnEveryPageWithTheBooksTotals) {
  FillStock("2330", "B", "2", "575", 1000, 574.0);
  ASSERT_TRUE(server_->Ledger().Fill(no_, 1000, 575.0).ok()) << "the same order filled twice";
  FillStock("2317", "S", "1", "100", 1000, 100.5);
  auto* view = MakeView();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetFills().size(), 3u);
  CXTPReportRecords* recs = view->GetGrid().GetRecords();
  ASSERT_EQ(recs->GetCount(), 3) << "page 0: a row a fill";
  // The books' own sums of the day's fills stand for the band.
  const auto books = server_->Ledger().Query(
      "SELECT SUM(CASE WHEN bs='B' THEN qty ELSE 0 END) AS bq, SUM(CASE WHEN bs='S' THEN qty ELSE 0 END) AS sq, "
      "SUM(fee) AS fee, SUM(tax) AS tax FROM fills WHERE aid = 'A123'",
      {});
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(view->GetSummary().nBuyQty, std::stoll(books[0].at("bq")));
  EXPECT_EQ(view->GetSummary().nSellQty, std::stoll(books[0].at("sq")));
  EXPECT_DOUBLE_EQ(view->GetSummary().dFees, std::stod(books[0].at("fee")));
  EXPECT_EQ(view->GetSummary().nTaxes, std::stoll(books[0].at("tax")));
  EXPECT_DOUBLE_EQ(view->GetSummary().dSellAmount, 100500);
  EXPECT_EQ(view->GetSummaryValue(0, 0), "2,000");

  // Pages 2 (query), 3 (merged), 4 (by order), 5 (by side); the page is kept for the next report.
  view->NextPage();
  EXPECT_EQ(view->GetPage(), 2);
  view->NextPage();
  EXPECT_EQ(recs->GetCount(), 2) << "merged per order";
  view->NextPage();
  ASSERT_EQ(view->GetPage(), 4);
  ASSERT_EQ(recs->GetCount(), 2);
  CXTPReportRecord* twice = Cell(recs->GetAt(0), 5) == "2,000" ? recs->GetAt(0) : recs->GetAt(1);
  EXPECT_EQ(Cell(twice, 5), "2,000");
  EXPECT_EQ(Cell(twice, 6), "574.5") << "the weighted price";
  EXPECT_EQ(twice->GetChilds()->GetCount(), 2);
  view->NextPage();
  ASSERT_EQ(recs->GetCount(), 2) << "buys, sells";
  EXPECT_EQ(Cell(recs->GetAt(0), 7), "1,149,000");
  EXPECT_EQ(frame_->fillPage, 5) << "the main frame keeps the page";
  auto* again = MakeView();
  EXPECT_EQ(again->GetPage(), 5);
  view->NextPage();
  EXPECT_EQ(view->GetPage(), 0);

  // A sort chosen on a page comes back with the page's next report.
  view->GetGrid().GetColumns()->SetSortColumn(view->GetGrid().GetColumns()->Find(6), FALSE);
  view->SaveLayout();
  auto* third = MakeView();
  CXTPReportColumnOrder* order = third->GetGrid().GetColumns()->GetSortOrder();
  ASSERT_EQ(order->GetCount(), 1);
  EXPECT_EQ(order->GetAt(0)->GetItemIndex(), 6);
  EXPECT_FALSE(order->GetAt(0)->IsSortedIncreasing());

  // A column hidden from the column menu stays hidden on the page's next report; the last
  // visible column cannot be hidden.
  ASSERT_TRUE(third->ToggleColumn(4));
  EXPECT_FALSE(MakeView()->GetGrid().GetColumns()->Find(4)->IsVisible());
  CXTPReportColumns* cols = third->GetGrid().GetColumns();
  for (int i = 0; i < cols->GetCount(); ++i)
    if (cols->GetAt(i)->IsVisible() && i != 9) third->ToggleColumn(cols->GetAt(i)->GetItemIndex());
  EXPECT_TRUE(cols->Find(9)->IsVisible());
  EXPECT_FALSE(third->ToggleColumn(9));
}

TEST_F(FillReportWindow, ReportsAFuturesAccountsFills) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  const std::string no = PlaceFutures("B", "3", "22010");
  ASSERT_TRUE(books.Fill(no, 1, 22004).ok());
  ASSERT_TRUE(books.Fill(no, 2, 22007).ok());

  auto* view = MakeView();
  view->SetTradeType(1);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(view->GetFills().size(), 2u);
  EXPECT_EQ(view->GetSummary().nBuyQty, 3);
  EXPECT_EQ(view->GetSummaryValue(0, 1), "2") << "two buy fills";
  for (int i = 0; i < 3; ++i) view->NextPage();
  ASSERT_EQ(view->GetPage(), 4);
  CXTPReportRecords* recs = view->GetGrid().GetRecords();
  ASSERT_EQ(recs->GetCount(), 1);
  EXPECT_EQ(Cell(recs->GetAt(0), 1), no.c_str());
  EXPECT_EQ(Cell(recs->GetAt(0), 5), "3");
  EXPECT_EQ(Cell(recs->GetAt(0), 6), "22006") << "(22004 + 2 x 22007) / 3";
}

double TestPrice(const CString& contract) { return contract == "TXFA7" ? 22100 : kNoPriceValue; }

TEST_F(FillReportWindow, ReportsTheFuturesPositionsSummedPerContractWithTheirGains) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  ASSERT_TRUE(books.Fill(PlaceFutures("B", "2", "22010"), 2, 22000).ok());
  ASSERT_TRUE(books.Fill(PlaceFutures("B", "1", "22040"), 1, 22030).ok());
  auto* view = new CReportOIView;
  view->SetPriceSource(&TestPrice);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 520), frame_, 59648));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1) << "only the futures account";
  usertest::Pump();
  if (view->GetPendingCount() == 0) {
    ASSERT_TRUE(view->Query());
  }
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  ASSERT_FALSE(view->GetPositions().empty());
  // The books' open contracts stand for the band.
  const auto open = books.Query("SELECT net, avg FROM fut_positions WHERE aid = 'A123' AND comm = 'TXFA7'", {});
  ASSERT_EQ(open.size(), 1u);
  const long long net = std::stoll(open[0].at("net"));
  EXPECT_EQ(view->GetLongContracts(), net);
  EXPECT_EQ(view->GetShortContracts(), 0);
  CXTPReportRecords* recs = view->GetGrid().GetRecords();
  ASSERT_EQ(recs->GetCount(), 1) << "one contract and side";
  EXPECT_EQ(Cell(recs->GetAt(0), 3), "3");
  // 200 a point: (22100 - the average cost) x 3 contracts.
  const double avg = std::stod(open[0].at("avg"));
  EXPECT_NEAR(view->GetTotalGain(), 200 * (22100 - avg) * 3, 0.5);
  EXPECT_EQ(view->GetUnpricedCount(), 0);
  view->NextPage();
  EXPECT_EQ(view->GetPage(), 1);
  long long listed = 0;
  for (const COrder& p : view->GetPositions()) listed += p.Vol;
  EXPECT_EQ(listed, net) << "the detail page lists every position";
  // Without a price the gain is "--" and stays out of the total.
  view->SetPriceSource(nullptr);
  EXPECT_TRUE(view->RefreshGains());
  EXPECT_EQ(view->GetSummaryValue(2), "0");
  EXPECT_EQ(view->GetUnpricedCount(), recs->GetCount());
  EXPECT_EQ(Cell(recs->GetAt(0), 6), "--");
}

}  // namespace
