// The brokerage edition's account views against the brokerage double after a day of stock and
// futures trading: each view's rows and totals are the books', the realised gains equal a
// direct computation from the fills, the shown rows follow the account of the answer, and a view
// made anew in the same desktop shows the kept answer without asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/broker/CHolmStockRealizedDetailDlg.h"
#include "miratholm/trade/broker/CHolmViewStockSubscription.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "platform/display/display.h"
#include "miratholm/trade/broker/HolmCreditViews.h"
#include "miratholm/trade/broker/HolmFuturesViews.h"
#include "miratholm/trade/broker/HolmMoney.h"
#include "miratholm/trade/broker/HolmStockViews.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

TEST(HolmMoney, AmountsAreExactHundredths) {
  struct Case {
    const char* text;
    BOOL ok;
    int64_t cents;
  } cases[] = {{"0", TRUE, 0},           {"1,234.5", TRUE, 123450}, {"-87390", TRUE, -8739000},
               {"0.005", TRUE, 1},       {"-0.005", TRUE, -1},      {"12.345", TRUE, 1235},
               {"", FALSE, 0},           {"12a", FALSE, 0},         {"--", FALSE, 0},
               {"99999999999999999999", FALSE, 0}};
  for (const Case& c : cases) {
    int64_t cents = -1;
    EXPECT_EQ(holm::ParseCents(c.text, &cents), c.ok) << c.text;
    EXPECT_EQ(cents, c.cents) << c.text;
  }
  EXPECT_EQ(holm::FormatCents(123450), "1,234.5");
  EXPECT_EQ(holm::FormatCents(-8739000), "-87,390");
  EXPECT_EQ(holm::FormatCents(5), "0.05");
  EXPECT_EQ(holm::FormatCents2(-100), "-1.00");
  int64_t rate = 0;
  EXPECT_TRUE(holm::RateOfReturn(8739000, -50000000, &rate));
  EXPECT_EQ(rate, 1748) << "17.478% rounds to 17.48%";
  EXPECT_TRUE(holm::RateOfReturn(-1, -300, &rate));
  EXPECT_EQ(rate, -33);
  EXPECT_FALSE(holm::RateOfReturn(100, 0, &rate));
}

// A date cell shows a real day only: no date (0), a negative one or one that is no day of the
// calendar gives a blank cell; a six-digit date is of this century.
TEST(HolmDates, ADateCellIsBlankWithoutARealDay) {
  const struct {
    long date;
    const char* shown;
  } cases[] = {{20270104, "2027/01/04"}, {270104, "2027/01/04"}, {0, ""}, {-5, ""}, {20271340, ""}};
  for (const auto& c : cases) {
    std::unique_ptr<CXTPReportRecordItem> cell(HolmDateCell(c.date));
    EXPECT_EQ(std::string(cell->GetCaption(nullptr).GetString()), c.shown) << c.date;
  }
}

// A detail line's row: the date without leading zeros, whole-number amounts rounded and grouped
// (an exact zero empty), the quantity shown even at zero, and the lower row's credit amounts,
// cost and matched shares where the upper row has its cost and gains.
TEST(HolmRealizedDetail, ADetailLineIsARowOfItsGrid) {
  RealizedDetailLine line;
  line.fields = {{"TDate", "20270104"}, {"Market", "H"}, {"OT", "0"},     {"BS", "S"},       {"OrderNo", "A0001"},
                 {"Price", "590"},      {"Qty", "0"},    {"Amt", "590000.6"}, {"Fee", "0"},  {"Tax", "1770"},
                 {"CRAmtc", "10"},      {"CRIntc", "2.4"}, {"Cost", "500000"}, {"Gains", "-1234.4"},
                 {"CostR", "7"},        {"QtyR", "1000"}};
  const struct {
    BOOL lower;
    int item;
    const char* shown;
  } cases[] = {{FALSE, 0, "2027/1/4"},  {FALSE, 3, "A0001"}, {FALSE, 4, "590.00"}, {FALSE, 5, "0"},      {FALSE, 6, "590,001"},
               {FALSE, 7, ""},          {FALSE, 8, "1,770"}, {FALSE, 16, "500,000"}, {FALSE, 17, "-1,234"},
               {TRUE, 15, "12"},        {TRUE, 17, "7"},     {TRUE, 18, "1,000"}};
  for (const auto& c : cases) {
    CHolmStockRealizedDetailRec rec(line, c.lower);
    EXPECT_EQ(rec.GetItemCount(), c.lower ? 19 : 18);
    CXTPReportRecordItem* cell = rec.GetItem(c.item);
    ASSERT_NE(cell, nullptr) << c.item;
    EXPECT_EQ(cell->GetCaption(nullptr), c.shown) << c.lower << " " << c.item;
  }
  EXPECT_EQ(RealizedOrderTypeText(1, 5, 'B'), BrokerString(kStrKindMargin) + TradeString(kStrBuy));
  EXPECT_EQ(RealizedOrderTypeText(0, 5, 'B'), BrokerString(kStrKindCash) + TradeString(kStrBuy))
      << "without credit trading every line is a cash one";
  EXPECT_EQ(RealizedOrderTypeText(1, 0, 'L'), BrokerString(kStrKindCash) + TradeString(37209));
  // The credit kinds of their own, and the day trades naming their leg instead of the side.
  const struct {
    int credit, kind, side;
    UINT base, tail;
  } kinds[] = {{1, 7, 'S', kStrKindBorrowedSell, kStrSell},   {1, 8, 'S', kStrKindDayTradeSell, kStrSell},
               {1, 9, 'B', kStrKindDayTradeLegs, kStrLegBuy}, {1, 9, 'S', kStrKindDayTradeLegs, kStrLegSell},
               {1, 15, 'B', kStrKindDayTradeLegs, kStrLegBuyFirst}, {1, 15, 'S', kStrKindDayTradeLegs, kStrLegSellFirst},
               {0, 15, 'S', kStrKindCash, kStrLegSellFirst},  {0, 9, 'B', kStrKindCash, kStrLegBuy},
               {1, 11, 'B', 0, kStrBuy}};
  for (const auto& k : kinds) {
    const CString tail = k.tail == kStrBuy || k.tail == kStrSell ? TradeString(k.tail) : BrokerString(k.tail);
    EXPECT_EQ(RealizedOrderTypeText(k.credit, k.kind, k.side), (k.base ? BrokerString(k.base) : CString()) + tail)
        << k.credit << " " << k.kind << " " << static_cast<char>(k.side);
  }
}

TEST(HolmSubscription, TheBrokersTemplateIsFilledLiterallyNeverAsAFormat) {
  struct Case {
    const char* templ;
    const char* account;
    const char* address;
  } cases[] = {
      {"https://b.example/s?b=%s&a=%s", "12-345", "https://b.example/s?b=012&a=0000345"},
      {"https://b.example/s?b=%s&a=%s", "B01-D0001", "https://b.example/s?b=B01&a=00D0001"},
      {"https://b.example/s?b=%s&a=%s", "12-34-5", "https://b.example/s?b=012&a=00034-5"},
      // Format sequences other than the two placeholders stay as written.
      {"https://b.example/%n%d%x?b=%s&a=%s&c=%s%%", "1-2", "https://b.example/%n%d%x?b=001&a=0000002&c=%s%%"},
      {"https://b.example/?b=%s&a=%s", "A B-1&2", "https://b.example/?b=A%20B&a=00001%262"},
      {"https://b.example/%s", "123", ""},
      {"", "1-2", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSubscriptionAddress(c.templ, c.account), c.address) << c.templ;
}

// The books' fee and tax of an amount, as the brokerage charges them.
long long Fee(long long amount) { return std::max(20LL, static_cast<long long>(std::floor(amount * 0.001425))); }
long long Tax(long long amount) { return static_cast<long long>(std::floor(amount * 0.003)); }

class BrokerViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDesk(10000000, 1200));
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    tradetest::AddCustomerAccount(ts, 1, "B01-A124");
    ts->Release();
  }
  void SeedBooks() override {
    sim::BrokerageLedger& books = server_->Ledger();
    books.AddStock("2317", "Hon Hai", 100.0);
    books.SetHolding("A123", "2330", 0, 2000, 500.0);
    books.AddAccount("A124", "Wang", 1000000, "BANK-2");
    server_->AddAccount({"A124", "pw1", "B01", "C01", "Wang"});
  }

  std::string Place(const char* aid, const char* stock, const char* bs, const char* ot, const char* price) {
    sim::LedgerOrderRequest o = tradetest::StockOrder(stock, bs, "1", price, "0", ot);
    o.aid = aid;
    return tradetest::PlaceStock(server_->Ledger(), o);
  }
  void Trade(const char* aid, const char* stock, const char* bs, const char* ot, double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    ASSERT_TRUE(server_->Ledger().Fill(Place(aid, stock, bs, ot, text), 1000, price).ok());
  }
  // The day: a day trade of Hon Hai (bought at 100, sold at 102), a sale of TSMC from the
  // holding (cost 500, sold at 590), a margin purchase of Hon Hai at 101.
  void TradeTheDay() {
    Trade("A123", "2317", "B", "0", 100);
    Trade("A123", "2317", "S", "0", 102);
    Trade("A123", "2330", "S", "0", 590);
    Trade("A123", "2317", "B", "3", 101);
  }
  // The gains of a sale computed from its amounts and the fee and tax the books charge.
  static long long SaleGains(long long sold, long long cost) { return sold - Fee(sold) - Tax(sold) - cost; }
};

TEST_F(BrokerViews, TheRealisedGainsAndTheCalculatorEqualADirectComputationFromTheFills) {
  TradeTheDay();
  const long long dayTrade = SaleGains(102000, 100000 + Fee(100000));
  const long long tsmc = SaleGains(590000, 500000);
  for (int calc = 0; calc < 2; ++calc) {
    CViewHolmStockRealized* view =
        calc ? MakeView<CViewHolmStockRealizedCalc>() : MakeView<CViewHolmStockRealized>();
    ASSERT_TRUE(RunQuery(view));
    CLombReportCtrl* grid = view->GetGrid();
    ASSERT_EQ(Rows(grid), 3) << "two sales and the totals";
    EXPECT_EQ(Cell(grid, 0, 10), holm::FormatCents(dayTrade * 100));
    EXPECT_EQ(Cell(grid, 1, 10), holm::FormatCents(tsmc * 100));
    EXPECT_EQ(view->GetTotals().gains, (dayTrade + tsmc) * 100);
    EXPECT_EQ(view->GetTotals().cost, -(100000 + Fee(100000) + 500000) * 100);
    EXPECT_EQ(Cell(grid, 2, 10), holm::FormatCents((dayTrade + tsmc) * 100));
    int64_t rate = 0;
    holm::RateOfReturn((dayTrade + tsmc) * 100, view->GetTotals().cost, &rate);
    EXPECT_EQ(Cell(grid, 2, 11), holm::FormatCents(rate) + "%") << "trailing zeros trimmed";
    EXPECT_NE(Cell(grid, 1, 1).Find("2330"), -1);
    EXPECT_EQ(Cell(grid, 1, 5), "590.00");
    EXPECT_EQ(Cell(grid, 1, 6), "1,000");
    // The calculator hides the date and shows the net payment; the realised view the reverse.
    EXPECT_EQ(grid->GetColumns()->Find(2)->IsVisible(), calc == 0);
    EXPECT_EQ(grid->GetColumns()->Find(7)->IsVisible(), calc == 1);
  }
  // The calculator asks without dates, the realised view with them.
  const auto& requests = server_->Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 1].page, "eGains");
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0]);
}

// A realised-gains view that tells which lines its detail button would show.
class CDetailProbeView : public CViewHolmStockRealized {
 public:
  INT_PTR RunDetailDialog(const DetailLines& lines) override {
    shown.push_back(lines);
    return IDOK;
  }
  std::vector<DetailLines> shown;
};

TEST_F(BrokerViews, ARealisedRowsDetailButtonShowsTheLinesBehindIt) {
  TradeTheDay();
  auto* view = MakeView<CDetailProbeView>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  auto press = [&](int row) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = kNotifyCellButton;
    nm.pRow = grid->GetRows()->GetAt(row);
    nm.pt = CPoint(6914, 0);
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  press(1);
  ASSERT_EQ(view->shown.size(), 1u);
  const auto& lines = view->shown[0];
  ASSERT_EQ(lines.upper.size(), 1u) << "the sale";
  ASSERT_EQ(lines.lower.size(), 1u) << "its cost lot";
  EXPECT_EQ(lines.upper[0].Get("Price"), "590.00");
  EXPECT_EQ(lines.upper[0].Get("Gains"), std::to_string(SaleGains(590000, 500000)).c_str());
  EXPECT_EQ(lines.lower[0].Get("QtyR"), "1000");
  press(2);
  EXPECT_EQ(view->shown.size(), 1u) << "the totals row has no lines";

  // A new answer while the dialog is open hands it the sale's lines of that answer; a sale the
  // answer lacks leaves it none.
  CHolmStockRealizedDetailDlg dialog({}, {}, "CViewHolmStockRealized", view);
  view->SetOpenDetail(&dialog, lines);
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(dialog.GetUpperRows().size(), 1u);
  EXPECT_EQ(dialog.GetUpperRows()[0].Get("OrderNo"), lines.upper[0].Get("OrderNo"));
  EXPECT_EQ(dialog.GetLowerRows().size(), 1u);
  CViewHolmStockRealized::DetailLines gone = lines;
  gone.upper[0].fields.emplace_back("OrderNo", "none");
  gone.upper[0].fields.erase(std::find_if(gone.upper[0].fields.begin(), gone.upper[0].fields.end(),
                                          [](const auto& f) { return f.first == "OrderNo"; }));
  view->SetOpenDetail(&dialog, gone);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_TRUE(dialog.GetUpperRows().empty());
  EXPECT_TRUE(dialog.GetLowerRows().empty());
  view->SetOpenDetail(nullptr, {});
}

// The detail dialog makes its grids as it is created and lays them out from its placeholder: the
// upper grid at its top, 125 pixels high, the lower one 131 pixels below it; the calculator's
// lower grid hides the matched credit amounts.
TEST_F(BrokerViews, TheDetailDialogLaysItsGridsOutFromItsPlaceholder) {
  auto* view = MakeView<CViewHolmStockRealized>();
  RealizedDetailLine line;
  line.fields = {{"AID", "B01-A123"}, {"TDate", "20270104"}, {"Qty", "1000"}, {"Gains", "-500"}};
  for (const char* owner : {"CViewHolmStockRealized", "CViewHolmStockRealizedCalc"}) {
    SCOPED_TRACE(owner);
    CHolmStockRealizedDetailDlg dialog({line}, {line, line}, owner, view);
    ASSERT_TRUE(dialog.Create(kRealizedDetailDialog, view));
    CWnd* placeholder = dialog.GetDlgItem(CHolmStockRealizedDetailDlg::kPlaceholder);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->IsWindowVisible());
    CRect place, upper, lower;
    placeholder->GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    ASSERT_NE(dialog.GetUpperGrid()->GetSafeHwnd(), nullptr);
    dialog.GetUpperGrid()->GetWindowRect(&upper);
    dialog.ScreenToClient(&upper);
    dialog.GetLowerGrid()->GetWindowRect(&lower);
    dialog.ScreenToClient(&lower);
    EXPECT_EQ(upper.top, place.top);
    EXPECT_EQ(upper.Height(), 125);
    EXPECT_EQ(upper.Width(), place.Width());
    EXPECT_EQ(lower.top, place.bottom + 131);
    EXPECT_EQ(dialog.GetUpperGrid()->GetRows()->GetCount(), 1);
    EXPECT_EQ(dialog.GetLowerGrid()->GetRows()->GetCount(), 2);
    EXPECT_EQ(dialog.GetLowerGrid()->GetColumns()->Find(15)->IsVisible(), CString(owner) == "CViewHolmStockRealized");
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, BrokerString(kStrColAccount) + ":B01-A123");
    dialog.DestroyWindow();
  }
}

// The realised-gains views of the probe: each tells which lines its detail button would show.
template <class V>
class CDetailProbe : public V {
 public:
  INT_PTR RunDetailDialog(const CViewHolmStockRealized::DetailLines& lines) override {
    shown.push_back(lines);
    return IDOK;
  }
  std::vector<CViewHolmStockRealized::DetailLines> shown;
};

// The middle of a row's detail button as the grid lays it out, found the way a click finds it.
CPoint DetailButtonPoint(CLombReportCtrl* grid, int row) {
  CRect client;
  grid->GetClientRect(&client);
  for (int y = client.top; y < client.bottom; ++y) {
    CXTPReportRow* shown = grid->HitTest(CPoint(client.left + 1, y));
    if (shown == nullptr || shown->GetIndex() != row) continue;
    const CRect rc = shown->GetRect();
    for (int x = client.left; x < client.right; ++x) {
      CRect cell;
      CXTPReportColumn* col = nullptr;
      shown->HitTest(CPoint(x, rc.CenterPoint().y), &cell, &col);
      if (col != nullptr && col->GetItemIndex() == 12) return CPoint(cell.left + 19, rc.CenterPoint().y);
    }
  }
  return CPoint(-1, -1);
}

TEST_F(BrokerViews, TheRealisedGainsAreVirtualRowsWhoseDetailButtonsAreEachRowsOwn) {
  TradeTheDay();
  for (int calc = 0; calc < 2; ++calc) {
    SCOPED_TRACE(calc ? "calculator" : "realised gains");
    CViewHolmStockRealized* view = nullptr;
    std::vector<CViewHolmStockRealized::DetailLines>* shown = nullptr;
    if (calc) {
      auto* v = MakeView<CDetailProbe<CViewHolmStockRealizedCalc>>();
      view = v;
      shown = &v->shown;
    } else {
      auto* v = MakeView<CDetailProbe<CViewHolmStockRealized>>();
      view = v;
      shown = &v->shown;
    }
    ASSERT_TRUE(RunQuery(view));
    CLombReportCtrl* grid = view->GetGrid();
    ASSERT_TRUE(grid->IsVirtualMode());
    ASSERT_EQ(Rows(grid), 3);
    ASSERT_NE(Cell(grid, 0, 1).Find("2317"), -1) << "the answer's order: the day trade first";
    // Gains down: the TSMC sale first, the totals still last.
    grid->GetColumns()->SetSortColumn(grid->GetColumns()->Find(10), FALSE);
    NMHDR nm{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_NE(Cell(grid, 0, 1).Find("2330"), -1);
    EXPECT_NE(Cell(grid, 1, 1).Find("2317"), -1);
    EXPECT_EQ(Cell(grid, 2, 0), BrokerString(kStrTotal) + ":");
    // The CSV lines in the order shown.
    CString csv;
    ASSERT_TRUE(view->BuildCsv(csv));
    const int tsmc = csv.Find("2330"), honHai = csv.Find("2317"), total = csv.Find(BrokerString(kStrTotal));
    EXPECT_TRUE(tsmc > 0 && tsmc < honHai && honHai < total) << csv.GetString();
    // A click on a row's button: that row's lines, each row its own; a press on one row let go
    // on another clicks nothing, nor does the totals row's empty cell.
    auto mouse = [&](UINT message, CPoint at) {
      grid->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
    };
    const CPoint first = DetailButtonPoint(grid, 0), second = DetailButtonPoint(grid, 1), last = DetailButtonPoint(grid, 2);
    ASSERT_GE(first.x, 0);
    ASSERT_GE(second.x, 0);
    for (int row : {1, 0}) {
      mouse(WM_LBUTTONDOWN, row == 0 ? first : second);
      mouse(WM_LBUTTONUP, row == 0 ? first : second);
    }
    ASSERT_EQ(shown->size(), 2u);
    ASSERT_EQ((*shown)[0].upper.size(), 1u);
    ASSERT_EQ((*shown)[1].upper.size(), 1u);
    EXPECT_EQ((*shown)[0].upper[0].Get("Price"), "102.00") << "the day trade's sale";
    EXPECT_EQ((*shown)[1].upper[0].Get("Price"), "590.00") << "the TSMC sale";
    mouse(WM_LBUTTONDOWN, first);
    mouse(WM_LBUTTONUP, second);
    mouse(WM_LBUTTONDOWN, last);
    mouse(WM_LBUTTONUP, last);
    EXPECT_EQ(shown->size(), 2u);
    // A new answer shows the answer's order again.
    ASSERT_TRUE(RunQuery(view));
    EXPECT_NE(Cell(grid, 0, 1).Find("2317"), -1);
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      view->ShowWindow(SW_SHOW);
      view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + (calc ? "/calc.png" : "/realised.png")).c_str()));
    }
    view->ShowWindow(SW_HIDE);
  }
}

TEST_F(BrokerViews, TheDayTradeGainsShowOnlyTheDayTradesWithTheirLegs) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmStockDayTradeQuery>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << "the Hon Hai day trade and the totals";
  EXPECT_NE(Cell(grid, 0, 1).Find("2317"), -1);
  EXPECT_EQ(Cell(grid, 0, 4), "1,000");
  EXPECT_EQ(Cell(grid, 0, 5), "100.00") << "the buy leg's price";
  EXPECT_EQ(Cell(grid, 0, 6), "102.00") << "the sell leg's price";
  EXPECT_EQ(Cell(grid, 0, 7), holm::FormatCents(Fee(100000) * 100));
  EXPECT_EQ(Cell(grid, 0, 8), holm::FormatCents(Fee(102000) * 100));
  EXPECT_EQ(Cell(grid, 0, 9), holm::FormatCents(Tax(102000) * 100));
  EXPECT_EQ(Cell(grid, 0, 12), holm::FormatCents(SaleGains(102000, 100000 + Fee(100000)) * 100));
  EXPECT_EQ(Cell(grid, 1, 5), "") << "no prices on the totals row";
  EXPECT_EQ(Cell(grid, 1, 12), Cell(grid, 0, 12));
  EXPECT_EQ(Cell(grid, 1, 13), Cell(grid, 0, 13)) << "one day trade: the totals take its rate";
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));
  EXPECT_EQ(csv.Replace("\n", "\n"), 3) << "a header and two rows";

  // Another day's range has no day trade: the user hears so.
  view->SetDateRange(20200101, 20200102);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 0);
  ASSERT_EQ(messages_.size(), 1u);
}

// The day trades are virtual rows; their kind column sorts by the credit kind's code, not by its
// text, either way, and the totals row stays last.
TEST_F(BrokerViews, TheDayTradesSortByTheCreditKindsCode) {
  Trade("A123", "2317", "B", "3", 101);
  Trade("A123", "2317", "S", "3", 103);
  Trade("A123", "2330", "B", "0", 590);
  Trade("A123", "2330", "S", "0", 592);
  auto* view = MakeView<CViewHolmStockDayTradeQuery>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(grid->IsVirtualMode());
  ASSERT_EQ(Rows(grid), 3);
  for (int r = 0; r < 2; ++r) {
    auto* key = dynamic_cast<CXTPReportRecordItemNumber*>(view->StoredRowRecord(r)->GetItem(3));
    ASSERT_NE(key, nullptr) << "the kind cell keys by its code";
    EXPECT_EQ(key->GetValue(), r == 0 ? 5 : 0);
  }
  for (bool up : {true, false}) {
    grid->GetColumns()->SetSortColumn(grid->GetColumns()->Find(3), up);
    NMHDR nm{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(Cell(grid, up ? 0 : 1, 3), HolmTradeKindText(0, 'S')) << up;
    EXPECT_EQ(Cell(grid, up ? 1 : 0, 3), HolmTradeKindText(5, 'S')) << up;
    EXPECT_EQ(Cell(grid, 2, 0), BrokerString(kStrTotal) + ":") << up;
  }
}

// The realised and day-trade views ask for one account at a time (their query names a single
// account, so the combo offers no every-accounts entry), narrowed by credit kind and side.
TEST_F(BrokerViews, TheGainsViewsShowOneAccountAndNarrowByCreditKindAndSide) {
  TradeTheDay();
  Trade("A123", "2317", "S", "3", 103);  // the margin purchase sold the same day
  Trade("A124", "2317", "B", "0", 100);
  Trade("A124", "2317", "S", "0", 101);
  struct Case {
    bool dayTrades;
    int all, margin;  // rows (without the totals) of the first account, every kind and margin only
  } cases[] = {{false, 3, 1}, {true, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayTrades ? "day trades" : "realised");
    CHolmAccountView* view = c.dayTrades ? static_cast<CHolmAccountView*>(MakeView<CViewHolmStockDayTradeQuery>())
                                         : MakeView<CViewHolmStockRealized>();
    CLombReportCtrl* grid = view->GetGrid();
    ASSERT_EQ(view->GetAccountCombo().GetCount(), 2) << "the two accounts, no every-accounts entry";
    EXPECT_FALSE(view->HasAllAccountsItem());
    view->SelectAccount("B01-A123", FALSE);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
    EXPECT_FALSE(view->IsAllAccountsSelected());
    const size_t asked = Requests();
    ASSERT_TRUE(RunQuery(view));
    EXPECT_EQ(Requests(), asked + 1) << "one query, for the chosen account";
    ASSERT_EQ(Rows(grid), c.all + 1);
    for (int r = 0; r < c.all; ++r)
      EXPECT_TRUE(Cell(grid, r, 0) != "B01-A124" && Cell(grid, r, 0) != "A124") << "only the chosen account's rows";

    // The kind filter narrows the kept answer at once, without asking again.
    ASSERT_TRUE(view->SelectKindItem(5));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kKindComboId, CBN_SELCHANGE), (LPARAM)view->GetKindCombo().GetSafeHwnd());
    ASSERT_EQ(Rows(grid), c.margin + 1);
    EXPECT_EQ(Cell(grid, 0, c.dayTrades ? 3 : 4), HolmTradeKindText(5, 'S'));
    ASSERT_TRUE(view->SelectKindItem(-1));
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kKindComboId, CBN_SELCHANGE), (LPARAM)view->GetKindCombo().GetSafeHwnd());
    ASSERT_EQ(Rows(grid), c.all + 1);

    // Every row is a sale: hiding the sells hides them all, and the buys then stay shown.
    view->RunSideCommand(kSideSellsCommand);
    EXPECT_EQ(view->GetSideFlags(), kSideBuys);
    EXPECT_EQ(Rows(grid), 0);
    view->RunSideCommand(kSideBuysCommand);
    EXPECT_EQ(view->GetSideFlags(), kSideBuys) << "the only side shown stays shown";
    view->RunSideCommand(kSideSellsCommand);
    EXPECT_EQ(Rows(grid), c.all + 1);
    EXPECT_EQ(Requests(), asked + 1);

    // The other account: only its rows, after its own query.
    view->SelectAccount("B01-A124", FALSE);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
    EXPECT_EQ(Rows(grid), 0) << "the kept answer is the first account's";
    ASSERT_TRUE(RunQuery(view));
    EXPECT_EQ(Rows(grid), 2);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(BrokerViews, RowsFollowTheAnswersAccountAndAViewMadeAnewShowsTheKeptAnswer) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmStockHisMatch>();
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 2);
  view->SelectAccount("B01-A123", FALSE);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 4) << "the day's four fills";
  const int64_t* t = view->GetTotals();
  EXPECT_EQ(t[0], 2000 * 100) << "bought";
  EXPECT_EQ(t[1], 2000 * 100) << "sold";
  EXPECT_EQ(t[2], (100000 + 101000) * 100LL);
  EXPECT_EQ(t[3], (102000 + 590000) * 100LL);
  EXPECT_EQ(t[6], (SaleGains(102000, 100000 + Fee(100000)) + SaleGains(590000, 500000)) * 100);
  EXPECT_EQ(t[7], t[4] + t[5]);
  ASSERT_NE(view->GetSummaryList(), nullptr);
  EXPECT_EQ(view->GetSummaryList()->GetItemCount(), 4);
  // The kind in its side's colour, the gain and the rate in the colours of their signs.
  for (int row = 0; row < 4; ++row) {
    const CString kind = Cell(grid, row, 5), gain = Cell(grid, row, 18);
    const bool buy = kind.Find(TradeString(kStrBuy)) >= 0;
    EXPECT_EQ(DrawnColor(grid, row, 5), GetColor(buy ? 0 : 1)) << row;
    EXPECT_EQ(DrawnColor(grid, row, 18), gain == "0" ? RGB(0, 0, 0) : gain.Left(1) == "-" ? RGB(0, 128, 0) : RGB(255, 0, 0)) << row;
  }
  EXPECT_EQ(HolmSignColor(0), RGB(0, 0, 0));
  EXPECT_EQ(HolmSignColor(-1), RGB(0, 128, 0));
  // The fee to the whole dollar (142.5 shows 143), the two taxes in whole dollars; the second
  // date starts hidden.
  bool sawFee = false;
  for (int row = 0; row < 4; ++row) {
    for (int item : {8, 9, 14}) EXPECT_EQ(Cell(grid, row, item).Find('.'), -1) << row << " " << item;
    sawFee = sawFee || Cell(grid, row, 8) == "143";
  }
  EXPECT_TRUE(sawFee);
  EXPECT_FALSE(grid->GetColumns()->Find(20)->IsVisible());
  // The totals under the grid are whole amounts.
  const struct {
    int64_t cents;
    const char* shown;
  } totals[] = {{12345, "123"}, {12355, "124"}, {123456789, "1,234,568"}, {-12345, "-123"}, {0, "0"}};
  for (const auto& c : totals) EXPECT_EQ(CViewHolmStockHisMatch::TotalText(c.cents), CString(c.shown)) << c.cents;
  {
    // The file writes no value ("--") of the price, quantity, fee, tax, interest, fee and gain
    // columns as 0; the credit amounts keep what the grid shows.
    CViewTitleReport* base = view;
    const struct {
      int item;
      const char *shown, *written;
    } csv[] = {{6, "--", "0"}, {7, "--", "0"}, {9, "--", "0"}, {12, "--", "0"}, {13, "--", "0"},
               {18, "--", "0"}, {10, "--", "--"}, {16, "--", "--"}, {6, "580.00", "580.00"}};
    for (const auto& c : csv) EXPECT_EQ(base->GetCsvCellText(c.item, c.shown), CString(c.written)) << c.item;
  }

  // Another account's rows are not this answer's: the grid empties without a request, and
  // the queried account shows them again.
  const size_t asked = Requests();
  view->SelectAccount("B01-A124", FALSE);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
  EXPECT_EQ(Rows(grid), 0);
  view->SelectAccount("B01-A123", FALSE);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
  EXPECT_EQ(Rows(grid), 4);

  // The same class made again in the same desktop shows the kept answer at once.
  auto* again = MakeView<CViewHolmStockHisMatch>();
  usertest::Pump();
  EXPECT_EQ(Rows(again->GetGrid()), 4);
  EXPECT_EQ(again->GetDataAccount(), "B01-A123");
  EXPECT_EQ(Requests(), asked);
  EXPECT_TRUE(messages_.empty());

  // The account column shows only while the combo offers more than one account.
  EXPECT_TRUE(grid->GetColumns()->Find(0)->IsVisible());
  const CString service = DealMgr()->GetActServiceTSID();
  ITSObject* ts = DealMgr()->GetTSObject(service);
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO one{};
  for (int i = 0; i < ts->GetAccCount(); ++i)
    if (ts->GetAccount(i, &one) && std::string(one.TradeID) == "B01-A123") break;
  ASSERT_EQ(std::string(one.TradeID), "B01-A123");
  ts->ClearAccounts();
  ts->AddAccount(&one);
  ts->Release();
  view->SetTradeService(service, TRUE);
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1);
  EXPECT_FALSE(grid->GetColumns()->Find(0)->IsVisible());
}

// A broker that lets the past fills of footer 7201 span one month, with no limit back.
class BrokerDateRules : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><View Id='7201' F5='1'/></ServiceInfo>";
    ASSERT_NO_FATAL_FAILURE(StartDesk(10000000, 1200));
  }
};

// The query button checks the span before it asks: longer than the broker's months, refused and
// said; the start after the end, likewise; within it, asked.
TEST_F(BrokerDateRules, ThePastFillsAskOnlyForASpanTheBrokerAllows) {
  auto* view = MakeView<CViewHolmStockHisMatch>(7201);
  const long day = view->GetEndDate();
  const size_t asked = Requests();
  const struct {
    long start, end;
    bool sent;
  } cases[] = {{20200106, day, false}, {day, 20200106, false}, {20200106, 20200106, true}, {day, day, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(view->SetDateRange(c.start, c.end));
    messages_.clear();
    const size_t before = Requests();
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    EXPECT_EQ(Requests() > before, c.sent) << c.start << "-" << c.end << " " << (messages_.empty() ? "" : messages_[0]);
    if (!c.sent) {
      EXPECT_EQ(messages_.size(), 1u) << c.start << "-" << c.end;
    }
  }
  EXPECT_GT(Requests(), asked);
}

TEST_F(BrokerViews, TheDaysTransactionsSumTheFillsOfTheBooks) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmStockRtTrans>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 5) << "the day's four fills and the totals";
  const int64_t* s = view->GetSums();
  EXPECT_EQ(s[0], 2000 * 100);
  EXPECT_EQ(s[1], (100000 + 101000) * 100LL);
  EXPECT_EQ(s[5], (102000 + 590000) * 100LL);
  EXPECT_EQ(s[2], (SaleGains(102000, 100000 + Fee(100000)) + SaleGains(590000, 500000)) * 100);
  EXPECT_EQ(Cell(grid, 4, 7), holm::FormatCents((Fee(100000) + Fee(102000) + Fee(590000) + Fee(101000)) * 100));
  EXPECT_EQ(Cell(grid, 4, 19), holm::FormatCents(s[2]));
  // The totals' rate is -100 times the summed gain over the summed cost, trimmed; a plain
  // quantity.
  CString cost = Cell(grid, 4, 18);
  cost.Remove(',');
  int64_t rate = 0;
  ASSERT_TRUE(holm::RateOfReturn(s[2], holm::CentsOf(cost), &rate)) << cost.GetString();
  EXPECT_NE(rate, 0);
  EXPECT_EQ(Cell(grid, 4, 20), holm::FormatCents(rate) + "%");
  EXPECT_EQ(Cell(grid, 4, 6), "4000");
  // The kind in its side's colour (the totals row's none), the gain and the rate in their signs'.
  for (int row = 0; row < 5; ++row) {
    const CString kind = Cell(grid, row, 3), gain = Cell(grid, row, 19), ratio = Cell(grid, row, 20);
    const bool buy = kind.Find(TradeString(kStrBuy)) >= 0, sell = kind.Find(TradeString(kStrSell)) >= 0;
    EXPECT_EQ(DrawnColor(grid, row, 3), GetColor(row == 4 ? 5 : buy ? 0 : sell ? 1 : 5)) << row;
    auto sign = [](const CString& t) { return t.Left(1) == "-" ? RGB(0, 128, 0) : t == "0" || t.IsEmpty() || t == "0%" ? RGB(0, 0, 0) : RGB(255, 0, 0); };
    EXPECT_EQ(DrawnColor(grid, row, 19), sign(gain)) << row << " " << gain.GetString();
    EXPECT_EQ(DrawnColor(grid, row, 20), sign(ratio)) << row << " " << ratio.GetString();
  }
  // The summary: two rows of four label and value pairs, whole numbers.
  CListCtrl* summary = view->GetSummaryList();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetItemCount(), 2);
  EXPECT_EQ(summary->GetItemText(0, 1), "2,000");
  EXPECT_EQ(summary->GetItemText(0, 3), "201,000");
  EXPECT_EQ(summary->GetItemText(1, 3), "692,000");
  EXPECT_EQ(summary->GetItemText(1, 6), "");
}

TEST(HolmRtTransCells, ARateIsTrimmedAndZeroIsBare) {
  const struct { int64_t gain, cost; const char* text; } cases[] = {
      {-2439100, -45000000, "-5.42%"}, {0, -45000000, "0%"}, {875000, -5000000, "17.5%"}, {100, 0, "0%"}};
  for (const auto& c : cases) {
    int64_t rate = 0;
    holm::RateOfReturn(c.gain, c.cost, &rate);
    EXPECT_EQ(holm::FormatCents(rate) + "%", c.text) << c.gain << "/" << c.cost;
  }
}

// The fee shows to the whole dollar, the two taxes cut to whole dollars, the other amounts to the
// cent without trailing zeros; all grouped.
TEST(HolmRtTransCells, TheFeeAndTaxesAreWholeDollars) {
  const struct { int item; int64_t cents; const char* text; } cases[] = {
      {7, 123456, "1,235"}, {7, 0, "0"}, {7, 40, "0"},       {8, 123499, "1,234"}, {9, -99, "0"},
      {9, -150099, "-1,500"}, {12, 123450, "1,234.5"}, {17, 0, "0"}, {19, -2500, "-25"}};
  for (const auto& c : cases) EXPECT_EQ(RtTransAmountText(c.item, c.cents), c.text) << c.item << " " << c.cents;
}

// A merged row is one per side, order type and symbol; the margin and short order types merge
// whether the answer writes them 1 and 2 or 5 and 6.
TEST(HolmRtTransCells, TheMergeKeyIsSideOrderTypeAndSymbol) {
  const struct { int side; const char* ot; const char* symbol; const char* key; } cases[] = {
      {'B', "0", "2330", "66_0_2330"}, {'S', "1", "2330", "83_5_2330"}, {'S', "5", "2330", "83_5_2330"},
      {'B', "2", "2317", "66_6_2317"}, {'B', "16", "2317", "66_16_2317"}, {'N', "", "", "78_0_"}};
  for (const auto& c : cases) EXPECT_EQ(RtTransMergeKey(c.side, c.ot, c.symbol), c.key) << c.ot;
}

// The day's transactions are virtual rows: a header click sorts the fills either way and the
// totals row stays last.
TEST_F(BrokerViews, TheDaysTransactionsSortEitherWayWithTheTotalsLast) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmStockRtTrans>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(grid->IsVirtualMode());
  ASSERT_EQ(Rows(grid), 5);
  const CString totals = Cell(grid, 4, 5);
  for (int direction : {1, -1}) {
    grid->GetColumns()->SetSortColumn(grid->GetColumns()->Find(5), direction > 0);
    NMHDR nm{grid->GetSafeHwnd(), kReportGridId, static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)};
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
    std::vector<double> amounts;
    for (int r = 0; r < 4; ++r) {
      CString a = Cell(grid, r, 5);
      a.Remove(',');
      amounts.push_back(std::atof(a));
    }
    EXPECT_TRUE(direction > 0 ? std::is_sorted(amounts.begin(), amounts.end())
                              : std::is_sorted(amounts.rbegin(), amounts.rend()))
        << direction;
    EXPECT_EQ(Cell(grid, 4, 5), totals) << "the totals row last, " << direction;
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/rttrans.png").c_str()));
  }
}

TEST_F(BrokerViews, TheDaysTransactionsMergePerSideKindAndSymbolWithTheSameSums) {
  TradeTheDay();
  Trade("A123", "2317", "B", "0", 104);  // a second cash buy of Hon Hai
  auto* view = MakeView<CViewHolmStockRtTrans>();
  EXPECT_EQ(view->GetModeItem(), kRtModeDetail) << "a new view lists every transaction";
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 6) << "five fills and the totals";
  const std::vector<int64_t> detailSums(view->GetSums(), view->GetSums() + 7);
  const CString detailTotalFee = Cell(grid, 5, 7), detailTotalQty = Cell(grid, 5, 6);
  EXPECT_TRUE(grid->GetColumns()->Find(4)->IsVisible());

  const size_t asked = Requests();
  ASSERT_TRUE(view->SelectModeItem(kRtModeMerged));
  ASSERT_EQ(Rows(grid), 5) << "the two cash buys of Hon Hai make one row";
  EXPECT_EQ(Requests(), asked) << "no new query";
  int found = 0;
  for (int r = 0; r < 4; ++r) {
    if (Cell(grid, r, 1).Find("2317") == -1 || Cell(grid, r, 3) != HolmTradeKindText(0, 'B')) continue;
    ++found;
    EXPECT_EQ(Cell(grid, r, 6), "2000");
    EXPECT_EQ(Cell(grid, r, 5), "102.00") << "the summed amount over the summed quantity";
    EXPECT_EQ(Cell(grid, r, 7), holm::FormatCents((Fee(100000) + Fee(104000)) * 100));
  }
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(grid->GetColumns()->Find(4)->IsVisible()) << "a merged row has no order number";
  {
    // The file writes no value ("--") of the fee, tax and net as 0, and marks the account,
    // symbol, kind and order number as texts (not the market).
    CViewTitleReport* base = view;
    const struct {
      int item;
      const char *shown, *written;
      bool text;
    } csv[] = {{7, "--", "0", false},  {8, "--", "0", false},  {17, "--", "0", false}, {9, "--", "--", false},
               {19, "--", "--", false}, {7, "1,425", "1,425", false}, {0, "A123", "A123", true},
               {1, "2317", "2317", true}, {2, "--", "--", false}, {3, "--", "--", true}, {4, "A0001", "A0001", true}};
    for (const auto& c : csv) {
      EXPECT_EQ(base->GetCsvCellText(c.item, c.shown), CString(c.written)) << c.item;
      EXPECT_EQ(base->IsTextColumn(c.item) != FALSE, c.text) << c.item;
    }
    CString file;
    ASSERT_TRUE(view->BuildCsv(file));
    EXPECT_EQ(file.Replace("\n", "\n"), 6) << "a header, four rows and the totals";
    EXPECT_NE(file.Find("A123"), -1);
  }
  EXPECT_EQ(std::vector<int64_t>(view->GetSums(), view->GetSums() + 7), detailSums);
  EXPECT_EQ(Cell(grid, 4, 7), detailTotalFee);
  EXPECT_EQ(Cell(grid, 4, 6), detailTotalQty);

  ASSERT_TRUE(view->SelectModeItem(kRtModeDetail));
  EXPECT_EQ(Rows(grid), 6);
  EXPECT_TRUE(grid->GetColumns()->Find(4)->IsVisible());
}

TEST_F(BrokerViews, TheAccountChangeDataListsTheBooksCorrections) {
  TradeTheDay();
  sim::LedgerRows fills = server_->Ledger().Query("SELECT omid FROM fills WHERE stock = '2330'", {});
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_TRUE(server_->Ledger().CorrectFill(std::atoll(fills[0].at("omid").c_str()), 900, 590).ok());
  auto* view = MakeView<CViewHolmStockPersonalInfo>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_NE(Cell(grid, 0, 4).Find("2330"), -1);
  EXPECT_EQ(Cell(grid, 0, 5), "900");
  EXPECT_EQ(Cell(grid, 0, 6), "531,000.00");
  EXPECT_EQ(Cell(grid, 0, 9), "1,000");
  EXPECT_EQ(Cell(grid, 0, 10), "590,000.00");
  EXPECT_TRUE(messages_.empty());
  // Two header rows: the corrected fill's four columns and the original's, each under its group.
  auto* header = dynamic_cast<CTreeReportHeader*>(grid->GetReportHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetDepth(), 2);
  for (int column = 0; column < 13; ++column) {
    const CString full = header->GetColumnFullCaption(column);
    const UINT group = column < 5 ? 0u : column < 9 ? static_cast<UINT>(kStrGroupCorrected) : static_cast<UINT>(kStrGroupOriginal);
    if (group == 0) {
      EXPECT_EQ(full.Find(BrokerString(kStrGroupCorrected)), -1) << column;
    }
    else EXPECT_EQ(full.Find(BrokerString(group)), 0) << column;
  }
  EXPECT_GE(header->GetColumnFullCaption(9).Find(BrokerString(kStrColOrgQty)), 0);
  // The fill's identity sorts, its figures do not; every column is centred.
  for (int item = 0; item < 13; ++item) {
    CXTPReportColumn* column = grid->GetColumns()->Find(item);
    ASSERT_NE(column, nullptr) << item;
    EXPECT_EQ(column->IsSortable() != FALSE, item < 5) << item;
    EXPECT_EQ(column->GetAlignment() & (DT_CENTER | DT_RIGHT), DT_CENTER) << item;
  }
  // An answer of another kind leaves the rows and the answer they came from.
  ITSResult* other = YorvPCreateResult();
  EXPECT_EQ(static_cast<CHolmAccountView*>(view)->ParseResult(other), 0);
  other->Release();
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(Cell(grid, 0, 5), "900");
  view->SendMessage(WM_COMMAND, MAKEWPARAM(670, CBN_SELCHANGE), 0);
  EXPECT_EQ(Rows(grid), 1) << "the rows rebuilt from the held answer";
}

TEST_F(BrokerViews, TheMarginDetailListsTheCreditFillsWithTheirTotal) {
  TradeTheDay();
  Trade("A123", "2317", "B", "3", 99);
  auto* view = MakeView<CViewHolmStockMarginDetail>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3) << "two margin purchases and the totals";
  EXPECT_EQ(Cell(grid, 0, 7), "101.00");
  EXPECT_EQ(Cell(grid, 0, 12), "101,000");
  EXPECT_EQ(Cell(grid, 2, 12), "200,000");
  EXPECT_EQ(Cell(grid, 2, 8), "2,000");
  EXPECT_EQ(Cell(grid, 2, 10), holm::FormatCents((Fee(101000) + Fee(99000)) * 100));
  // The unrealised gain at the reference price 100: -1000 and +1000.
  EXPECT_EQ(Cell(grid, 2, 20), "0");
  // The kind in its side's colour (the totals row's none), the unrealised gain in its sign's.
  for (int row = 0; row < 3; ++row) {
    const CString gain = Cell(grid, row, 20);
    EXPECT_EQ(DrawnColor(grid, row, 5), GetColor(row < 2 ? 0 : 5)) << row;
    EXPECT_EQ(DrawnColor(grid, row, 20), gain == "0" ? RGB(0, 0, 0) : gain.Left(1) == "-" ? RGB(0, 128, 0) : RGB(255, 0, 0)) << row;
  }
}

TEST_F(BrokerViews, TheFuturesPositionAndTransactionsAreTheBooks) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  auto order = [&](const char* bs, const char* qty, const char* price) {
    return tradetest::PlaceFutures(books, "TXFA7", bs, qty, price);
  };
  ASSERT_TRUE(books.Fill(order("B", "3", "22000"), 3, 22000).ok());
  ASSERT_TRUE(books.Fill(order("S", "1", "22050"), 1, 22050).ok());
  ASSERT_TRUE(books.Withdraw("A123", "TWD", "12000").ok());

  auto* position = MakeView<CViewHolmTFXPositionState>();
  ASSERT_EQ(position->GetAccountCombo().GetCount(), 1) << "only the futures account";
  ASSERT_TRUE(RunQuery(position));
  CLombReportCtrl* grid = position->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  EXPECT_EQ(Cell(grid, 0, 1), "202701");
  EXPECT_EQ(Cell(grid, 0, 3), "3");
  EXPECT_EQ(Cell(grid, 0, 4), "22,000.0000");
  EXPECT_EQ(Cell(grid, 0, 5), "1");
  EXPECT_EQ(Cell(grid, 0, 7), "2") << "two contracts left long";
  EXPECT_EQ(Cell(grid, 0, 8), "0");

  auto* trans = MakeView<CViewHolmTFXQueryTrans>();
  ASSERT_TRUE(RunQuery(trans));
  grid = trans->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  long long fees = 0;
  for (const sim::LedgerRow& f : books.Query("SELECT fee FROM fut_fills", {})) fees += std::llround(std::atof(f.at("fee").c_str()));
  ASSERT_EQ(trans->GetTotals().size(), 12u);
  EXPECT_EQ(trans->GetTotals()[0], "4") << "futures contracts";
  EXPECT_EQ(trans->GetTotals()[1], std::to_string(fees).c_str());
  EXPECT_EQ(trans->GetTotals()[8], "4");
  // Prices to four places; fee and tax to the cent without trailing zeros; the side in its colour.
  for (int row = 0; row < 2; ++row) {
    CXTPReportRecord* rec = grid->GetRows()->GetAt(row)->GetRecord();
    auto text = [&](int item) { return rec->GetItem(item)->GetCaption(grid->GetColumns()->Find(item)); };
    EXPECT_TRUE(text(7) == "22,000.0000" || text(7) == "22,050.0000") << text(7).GetString();
    for (int item : {9, 10}) {
      EXPECT_EQ(text(item), CStrUtil::TrimNumberString(text(item))) << item;
      EXPECT_NE(text(item), "") << item;
    }
    EXPECT_EQ(DrawnColor(grid, row, 6), GetColor(text(6) == TradeString(kStrBuy) ? 0 : 1)) << row;
  }
  ASSERT_NE(trans->GetSummaryList(), nullptr);
  EXPECT_EQ(trans->GetSummaryList()->GetItemCount(), 6);
  // The totals stay with the summary through a service change.
  trans->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_EQ(Rows(grid), 0);
  ASSERT_EQ(trans->GetTotals().size(), 12u);
  EXPECT_EQ(trans->GetTotals()[0], "4");

  // The record views of the futures MIX queries: their rows, a side, and their totals.
  const long long dayGain = (22050 - 22000) * 200;
  struct Case {
    CHolmFutRecordView* view;
    int rows, item;
    const char* cell;
    size_t total;
    const char* totalText;
  } cases[] = {
      {MakeView<CViewHolmTFXBuySellReport>(), 2, 6, "3", 7, "4"},
      {MakeView<CViewHolmTFXHisDayTradeQuery>(), 1, 4, "1", 0, ""},
      {MakeView<CViewHolmTFXHisWithdraw>(), 1, 8, "12,000", 0, "12,000"},
      {MakeView<CViewHolmTFXOpen>(), 1, 13, "10,000", 0, ""},  // the gain a whole number
  };
  for (Case& c : cases) {
    const char* name = c.view->GetRuntimeClass()->m_lpszClassName;
    ASSERT_TRUE(RunQuery(c.view)) << name;
    EXPECT_EQ(Rows(c.view->GetGrid()), c.rows) << name;
    if (c.view == cases[0].view) {
      // The buy/sell report asks for its currency, then for the day it starts from.
      std::optional<sim::BrokerageRequest> asked;
      for (const sim::BrokerageRequest& r : server_->Requests())
        if (r.page == "efTrans") asked = r;
      ASSERT_TRUE(asked.has_value());
      EXPECT_EQ(asked->Param("p0").value_or(""), "TWD");
      EXPECT_EQ(asked->Param("p1").value_or(""), std::to_string(c.view->GetStartDate()));
    }
    // A choice in the account combo asks at once.
    const size_t before = Requests();
    c.view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)c.view->GetAccountCombo().GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return c.view->GetPendingCount() == 0; }));
    EXPECT_EQ(Requests(), before + 1) << name;
    EXPECT_EQ(Rows(c.view->GetGrid()), c.rows) << name;
    if (*c.cell) {
      EXPECT_EQ(Cell(c.view->GetGrid(), c.rows - 1, c.item), c.cell) << name;
    }
    if (*c.totalText) {
      ASSERT_GT(c.view->GetTotalTexts().size(), c.total) << name;
      EXPECT_EQ(c.view->GetTotalTexts()[c.total], c.totalText) << name;
    }
  }
  EXPECT_EQ(cases[3].view->GetTotalTexts()[0], holm::FormatCents(dayGain * 100)) << "the day trade's gain";
  EXPECT_TRUE(messages_.empty());
}

// One press asks for the summary, then for the positions; each credit kind shows its own two
// amount columns.
// A switch of account while the position query runs keeps it running: its answer stays hidden
// under the other account and shows, with no request, when its account is chosen again.
TEST_F(BrokerViews, AnAnswerForAnotherAccountWaitsUntilItsAccountIsChosenAgain) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  ASSERT_TRUE(books.Fill(tradetest::PlaceFutures(books, "TXFA7", "B", "2", "22000"), 2, 22000).ok());
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 2, "F01-B456");
  ts->Release();
  auto* view = MakeView<CViewHolmTFXPositionState>();
  CComboBox& combo = view->GetAccountCombo();
  ASSERT_EQ(combo.GetCount(), 2);
  auto choose = [&](int index) {
    combo.SetCurSel(index);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)combo.GetSafeHwnd());
  };
  // The books hold only this account's position.
  const CString askedId = "F01-A123";
  int asked = -1;
  for (int i = 0; i < combo.GetCount() && asked < 0; ++i) {
    choose(i);
    if (view->GetSelectedAccount() != nullptr && view->GetSelectedAccount()->strId == askedId) asked = i;
  }
  ASSERT_GE(asked, 0);
  usertest::Pump();
  view->SetUserQuery(TRUE);
  ASSERT_TRUE(view->Query());
  choose(1 - asked);
  EXPECT_EQ(view->GetPendingCount(), 1) << "the query still runs";
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(Rows(view->GetGrid()), 0) << "not this account's answer";
  EXPECT_EQ(view->GetDataAccount(), askedId);
  const size_t requests = Requests();
  choose(asked);
  ASSERT_EQ(Rows(view->GetGrid()), 1);
  EXPECT_EQ(Cell(view->GetGrid(), 0, 3), "2");
  choose(1 - asked);
  EXPECT_EQ(Rows(view->GetGrid()), 0);
  EXPECT_EQ(Requests(), requests) << "a change of account asks nothing";
}

TEST_F(BrokerViews, TheCreditViewShowsTheLimitAndEachCreditPositionOfTheBooks) {
  TradeTheDay();
  Trade("A123", "2330", "S", "4", 600);
  auto* view = MakeView<CViewHolmStockQueryCredit>();
  view->SelectAccount("B01-A123", FALSE);
  const size_t asked = Requests();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Requests(), asked + 2);
  EXPECT_EQ(server_->Requests()[asked].page, "eCredit");
  EXPECT_EQ(server_->Requests()[asked + 1].page, "ePositionList2");
  const sim::LedgerRows limit = server_->Ledger().Query("SELECT credit_limit FROM accounts WHERE aid = 'A123'", {});
  EXPECT_EQ(view->GetSummaryText(), limit[0].at("credit_limit").c_str());
  ASSERT_NE(view->GetSummaryList(), nullptr);
  EXPECT_EQ(view->GetSummaryList()->GetItemCount(), 1);
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << "the margin purchase and the short sale";
  struct Case {
    int row;
    const char* symbol;
    const char* price;
    bool marginColumns;
  } cases[] = {{0, "2317", "101.00", true}, {1, "2330", "600.00", false}};
  for (const Case& c : cases) {
    // The symbol's name with its code in brackets.
    const CString symbol = Cell(grid, c.row, 1);
    EXPECT_EQ(symbol.Right(static_cast<int>(std::strlen(c.symbol)) + 2), CString("(") + c.symbol + ")") << symbol.GetString();
    EXPECT_GT(symbol.Find('('), 0) << "a name before the code";
    EXPECT_EQ(Cell(grid, c.row, 6), c.price) << c.symbol;
    EXPECT_EQ(Cell(grid, c.row, 7), "1,000") << c.symbol;
    for (int item : {9, 10}) EXPECT_EQ(Cell(grid, c.row, item).IsEmpty(), !c.marginColumns) << c.symbol << " " << item;
    for (int item : {11, 12}) EXPECT_EQ(Cell(grid, c.row, item).IsEmpty(), c.marginColumns) << c.symbol << " " << item;
  }
  EXPECT_EQ(Cell(grid, 0, 9), holm::FormatCents(Fee(101000) * 100)) << "the margin purchase's fee";
  EXPECT_EQ(Cell(grid, 0, 10), "0") << "no tax on a purchase";
  EXPECT_EQ(Cell(grid, 0, 15), "60,600") << "six tenths of the purchase financed";
  EXPECT_EQ(Cell(grid, 1, 11), holm::FormatCents(Tax(600000) * 100)) << "the short sale's tax";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(BrokerViews, TheHoldingsAreTheBooksPositionsWithTheirValueAndCost) {
  TradeTheDay();
  auto* view = MakeView<CViewHolmStockQueryHolding>();
  view->SelectAccount("B01-A123", FALSE);
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2) << view->GetAnswerText().GetString();
  sim::BrokerageLedger& books = server_->Ledger();
  const double tsmcRef = std::atof(books.Query("SELECT ref FROM stocks WHERE stock = '2330'", {})[0].at("ref").c_str());
  const double tsmcCost = std::atof(books.Query("SELECT cost FROM holdings WHERE aid = 'A123' AND stock = '2330' AND grp = 0", {})[0].at("cost").c_str());
  // Rows by symbol: Hon Hai (bought and sold in cash, 1000 on margin), TSMC (2000 at the start, 1000 sold).
  int honHai = Cell(grid, 0, 0).Find("2317") != -1 ? 0 : 1, tsmc = 1 - honHai;
  EXPECT_EQ(Cell(grid, honHai, 2), "") << "no cash shares left: blank";
  EXPECT_EQ(Cell(grid, honHai, 5), "1,000") << "the margin position";
  EXPECT_EQ(Cell(grid, honHai, 6), "100,000.00") << "at the reference price";
  EXPECT_EQ(Cell(grid, tsmc, 1), "2,000");
  EXPECT_EQ(Cell(grid, tsmc, 2), "1,000");
  EXPECT_EQ(books.Position("A123", "2330", 0), 1000);
  const double* t = view->GetTotals();
  EXPECT_DOUBLE_EQ(t[0], tsmcCost) << "the cash holdings' cost";
  EXPECT_DOUBLE_EQ(t[1], 100000) << "the margin position's value";
  EXPECT_DOUBLE_EQ(t[2], 0);
  EXPECT_DOUBLE_EQ(t[3], std::round(tsmcRef * 1000)) << "the cash shares at the reference price";
  CString whole;
  whole.Format("%.f", t[3] - t[0]);
  EXPECT_EQ(Cell(grid, tsmc, 13), COrderUtil::ConvertNumber(whole, -1)) << "the gain in whole dollars";
  // Four totals, one a row: label, whole dollars, unit.
  CListCtrl* totals = view->GetSummaryList();
  ASSERT_NE(totals, nullptr);
  ASSERT_EQ(totals->GetItemCount(), 4);
  whole.Format("%.0f", t[0]);
  EXPECT_EQ(totals->GetItemText(0, 0), BrokerString(kStrHoldSumCost));
  EXPECT_EQ(totals->GetItemText(0, 1), COrderUtil::ConvertNumber(whole, -1));
  EXPECT_EQ(totals->GetItemText(3, 0), BrokerString(kStrHoldSumValue));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(totals->GetItemText(row, 2), BrokerString(kStrUnitDollar)) << row;
  EXPECT_TRUE(messages_.empty()) << "no message for an answer, empty or not";
  // Two header rows: the margin group over its three columns, the stock column over both rows.
  auto* header = dynamic_cast<CTreeReportHeader*>(grid->GetReportHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetDepth(), 2);
  EXPECT_EQ(header->GetColumnFullCaption(5).Find(BrokerString(kStrHoldGroupMargin)), 0);
  EXPECT_EQ(header->GetColumnFullCaption(0), BrokerString(kStrColStock));
  {
    // A header row for each level, each as high as a grid's one header row.
    CClientDC dc(grid);
    CXTPReportPaintManager* shared = GetSharedPaintManager();
    EXPECT_EQ(grid->GetPaintManager()->GetHeaderHeight(grid, &dc, 1000), 2 * shared->GetHeaderHeight(grid, &dc, 1000));
    shared->InternalRelease();
  }
}

// Another view's re-query broadcast asks the shown holdings and credit views again only for
// the stock kind, and never the view that sent it.
TEST_F(BrokerViews, AStockBroadcastAsksTheShownHoldingsAndCreditViewsAgain) {
  TradeTheDay();
  CHolmAccountView* views[] = {MakeView<CViewHolmStockQueryHolding>(), MakeView<CViewHolmStockQueryCredit>()};
  for (CHolmAccountView* view : views) {
    const char* name = view->GetRuntimeClass()->m_lpszClassName;
    view->SelectAccount("B01-A123", FALSE);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
    frame_->active = view;
    const struct {
      HWND from;
      LPARAM kind;
      bool asks;
    } broadcasts[] = {{frame_->GetSafeHwnd(), 1, true}, {frame_->GetSafeHwnd(), 2, false}, {view->GetSafeHwnd(), 1, false}};
    for (const auto& b : broadcasts) {
      const size_t asked = Requests();
      view->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(b.from), b.kind);
      ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
      EXPECT_EQ(Requests() > asked, b.asks) << name << " " << b.kind;
    }
    frame_->active = nullptr;
  }
  EXPECT_TRUE(messages_.empty());
}

// The subscription tab holds its page window under the title band, down to the view's bottom;
// a dropped service empties it.
TEST_F(BrokerViews, TheSubscriptionTabHoldsAPageWindowThatADroppedServiceEmpties) {
  auto* view = MakeView<CHolmViewStockSubscription>();
  CGoxHtmlCtrl* page = view->GetPageWnd();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetSafeHwnd(), nullptr);
  EXPECT_EQ(page->GetDlgCtrlID(), 6934);
  CRect rc, client;
  page->GetWindowRect(&rc);
  view->ScreenToClient(&rc);
  view->GetClientRect(&client);
  EXPECT_EQ(rc.top, view->GetTitleHeight());
  EXPECT_EQ(rc.bottom, client.bottom - view->GetFooterWndHeight());
  // The page begins at the hidden placeholder 669; the query button is 743.
  CWnd* place = view->GetDlgItem(669);
  ASSERT_NE(place, nullptr);
  EXPECT_FALSE(place->IsWindowVisible());
  CRect mark;
  place->GetWindowRect(&mark);
  view->ScreenToClient(&mark);
  EXPECT_EQ(mark.top, rc.top);
  ASSERT_NE(view->GetDlgItem(743), nullptr);
  // Without the placeholder the page keeps its size and place.
  place->DestroyWindow();
  view->SetWindowPos(nullptr, 0, 0, client.Width() + 40, client.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
  CRect kept;
  page->GetWindowRect(&kept);
  view->ScreenToClient(&kept);
  EXPECT_EQ(kept, rc);
  page->SetHtml("<html><body><p>one</p><p>two</p><p>three</p></body></html>");
  const int shown = page->GetPageHeight();
  view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_LT(page->GetPageHeight(), shown) << "an empty page";
}

// The rows and the sums are the brokerage's position answer: a short sale's position shows in
// the short group with its value, the margin purchase in the margin group, and the sums under
// the grid are the brokerage's.
TEST_F(BrokerViews, TheHoldingsValuesAndSumsAreTheBrokeragesPositionAnswer) {
  TradeTheDay();
  Trade("A123", "2330", "S", "4", 590);
  auto* view = MakeView<CViewHolmStockQueryHolding>();
  view->SelectAccount("B01-A123", FALSE);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(server_->Requests().back().page, "ePosition");
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  sim::BrokerageLedger& books = server_->Ledger();
  const double tsmcRef = std::atof(books.Query("SELECT ref FROM stocks WHERE stock = '2330'", {})[0].at("ref").c_str());
  const int tsmc = Cell(grid, 0, 0).Find("2330") != -1 ? 0 : 1, honHai = 1 - tsmc;
  const int64_t shortCents = std::llround(tsmcRef * 1000 * 100);
  // Share counts whole, amounts with two decimals; the cash group and the gain blank at zero,
  // the credit groups show it.
  const struct {
    int row, item;
    CString text;
  } cells[] = {
      {tsmc, 7, "0"},        {tsmc, 8, "1,000"},     {tsmc, 9, holm::FormatCents2(shortCents)},  // the short sale
      {honHai, 4, "0"},      {honHai, 5, "1,000"},   {honHai, 6, "100,000.00"},  // the margin purchase
      {honHai, 7, "0"},      {honHai, 8, "0"},       {honHai, 9, "0.00"},
      {honHai, 2, ""},       {honHai, 3, ""},        {honHai, 13, ""},  // no cash shares: no value, no gain
  };
  for (const auto& c : cells) EXPECT_EQ(Cell(grid, c.row, c.item), c.text) << "row " << c.row << " item " << c.item;
  const double* t = view->GetTotals();
  EXPECT_DOUBLE_EQ(t[1], 100000) << "the margin positions' value";
  EXPECT_DOUBLE_EQ(t[2], static_cast<double>(shortCents) / 100) << "the short positions' value";
  EXPECT_TRUE(messages_.empty());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    view->ShowWindow(SW_SHOW);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(view->GetSafeHwnd(), (std::string(keep) + "/holdings.png").c_str()));
  }
}

// The query button of a view with a symbol filter asks only for a symbol the quotes know: the
// edit then shows its code and name; an unknown one asks nothing, says nothing and leaves the
// rows as they were; an empty edit asks for every row.
TEST_F(BrokerViews, TheSymbolFilterAsksOnlyForASymbolTheQuotesKnow) {
  CHalpTestSource quotes;
  quotes.AddSymbol("2317.TW", "HonHai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  quotes.AddSymbol("2303.TW", "UMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  TradeTheDay();
  server_->Ledger().AddCaveat({"2317", "20261230", 5, 3, "M", 101.5, 10, 5, "20261230", "20270112", "three notices"});
  server_->Ledger().AddCaveat({"2330", "20261229", 20, 1, "N", 0, 0, 0, "", "", ""});
  server_->Ledger().AddCaveat({"2303", "20261229", 20, 1, "N", 0, 0, 0, "", "", ""});  // the books name it not
  auto* warn = MakeView<CViewHolmWarnStock>();
  auto* trans = MakeView<CViewHolmStockRtTrans>();
  auto* dayTrades = MakeView<CViewHolmStockDayTradeQuery>();
  auto* pastFills = MakeView<CViewHolmStockHisMatch>();
  auto* marginFills = MakeView<CViewHolmStockMarginDetail>();
  auto* realised = MakeView<CViewHolmStockRealized>();
  auto* quota = MakeView<CViewHolmStockQueryQuota>();
  struct Case {
    CHolmAccountView* view;
    const char* typed;
    bool asks;
    CString shown;
    int rows;  // -1: as before
  } cases[] = {
      {warn, "2317", true, "2317 HonHai", 1},   {warn, "ZZ99", false, "ZZ99", -1},
      {warn, "", true, "", 3},
      {trans, "2317.TW", true, "2317 HonHai", 4},  // the day trade's two fills, the margin buy and the totals
      {trans, "4444", false, "4444", -1},
      {dayTrades, "2317", true, "2317 HonHai", -1},
      {dayTrades, "ZZ99", false, "ZZ99", -1},
      {pastFills, "2317", true, "2317 HonHai", -1},
      {pastFills, "ZZ99", false, "ZZ99", -1},
      {marginFills, "ZZ99", false, "ZZ99", -1},
      {marginFills, "2317", true, "2317 HonHai", 2},  // the margin purchase and the totals
      {realised, "2317", true, "2317 HonHai", -1},
      {realised, "ZZ99", false, "ZZ99", -1},
      {quota, "2317", true, "2317 HonHai", 1},
      {quota, "ZZ99", false, "ZZ99", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = Rows(c.view->GetGrid());
    const size_t asked = Requests(), said = messages_.size();
    c.view->SetSymbolText(c.typed);
    c.view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return c.view->GetPendingCount() == 0; }));
    EXPECT_EQ(Requests() > asked, c.asks);
    CString shown;
    c.view->GetDlgItem(kSymbolEditId)->GetWindowText(shown);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Rows(c.view->GetGrid()), c.rows < 0 ? before : c.rows);
    if (!c.asks) {
      EXPECT_EQ(messages_.size(), said) << "an unknown symbol is not a message";
    }
  }
  // A row the answer names no stock of takes its name from the quotes.
  warn->SetSymbolText("");
  warn->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return warn->GetPendingCount() == 0; }));
  int umc = 0;
  for (int r = 0; r < Rows(warn->GetGrid()); ++r) umc += Cell(warn->GetGrid(), r, 1) == "2303 UMC";
  EXPECT_EQ(umc, 1);
  HalpFini();
}

// A futures fill's date with a two-digit year is of this century.
TEST(FuturesFillDates, ATwoDigitYearIsOfThisCentury) {
  const long cases[][2] = {{130105, 20130105}, {20130105, 20130105}, {991231, 20991231}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(FuturesFillDate(c[0]), c[1]) << c[0];
}

// The kind and side texts of the two realised-gains forms: the calculator names a sell-first
// sale and a day trade alone; the realised view by their sides.
TEST(RealizedKindTexts, EachFormNamesTheKindsItsOwnWay) {
  const CString buy = TradeString(37143), sell = TradeString(37144);
  const struct {
    int kind, side;
    CString realised, calc;
  } cases[] = {
      {0, 'B', TradeString(37153) + buy, TradeString(37153) + buy},
      {5, 'S', TradeString(37158) + sell, TradeString(37158) + sell},
      {6, 'B', TradeString(37159) + buy, TradeString(37159) + buy},
      {9, 'B', TradeString(61232), TradeString(61233)},
      {9, 'S', TradeString(61231), TradeString(61233)},
      {9, 'N', CString(), TradeString(61233)},
      {15, 'B', TradeString(61368) + TradeString(61366), TradeString(61365)},
      {15, 'S', TradeString(61368) + TradeString(61367), TradeString(61365)},
      {12, 'L', TradeString(37209), TradeString(37209)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealizedKindText(c.kind, c.side), c.realised) << c.kind << " " << c.side;
    EXPECT_EQ(RealizedCalcKindText(c.kind, c.side), c.calc) << c.kind << " " << c.side;
  }
  EXPECT_NE(TradeString(61365), TradeString(61307)) << "the calculator's day trade is not the credit day trade";
}

TEST_F(BrokerViews, TheQuotaOfAStockIsTheAccountsLimitInLotsWithTheSharesItsPositionTakes) {
  EXPECT_EQ(CViewHolmStockQueryQuota::RequestSymbol("2330.TW"), "2330");
  EXPECT_EQ(CViewHolmStockQueryQuota::RequestSymbol("ABCDEFGHIJKLMNOPQRSTUV"), "ABCDEFGHIJKLMNOPQRS");
  struct Case {
    const char* value;
    BOOL stopped;
    CString text;
  } cases[] = {{"999999", FALSE, BrokerString(kStrQuotaNoLimit)},
               {"999999", TRUE, BrokerString(kStrQuotaMarginStop)},
               {"12000", TRUE, BrokerString(kStrQuotaMarginStop)},
               {"12000", FALSE, "12,000"}};
  for (const Case& c : cases)
    EXPECT_EQ(CViewHolmStockQueryQuota::QuotaText(c.value, c.stopped, kStrQuotaMarginStop), c.text) << c.value;

  TradeTheDay();
  auto* view = MakeView<CViewHolmStockQueryQuota>();
  view->SelectAccount("B01-A123", FALSE);
  view->SetSymbolText("2317.TW");
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(server_->Requests().back().page, "eQuota");
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1) << "the asked stock only";
  const sim::LedgerRows a = server_->Ledger().Query("SELECT credit_limit, short_limit FROM accounts WHERE aid = 'A123'", {});
  auto lots = [](const std::string& limit) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", std::atoll(limit.c_str()) / (100 * 1000) * 1000);
    return COrderUtil::ConvertNumber(text, -1);
  };
  EXPECT_EQ(Cell(grid, 0, 1), lots(a[0].at("credit_limit")));
  EXPECT_EQ(Cell(grid, 0, 2), "1,000") << "the margin position";
  EXPECT_EQ(Cell(grid, 0, 3), lots(a[0].at("short_limit")));
  EXPECT_EQ(Cell(grid, 0, 4), "0");
  EXPECT_NE(Cell(grid, 0, 5), "--");
  // Two header rows: each quota group over its two columns, the stock and the dates over both.
  auto* header = dynamic_cast<CTreeReportHeader*>(grid->GetReportHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetDepth(), 2);
  const struct {
    int column;
    UINT group, own;
  } captions[] = {{1, kStrQuotaGroupMargin, kStrColQuota}, {2, kStrQuotaGroupMargin, kStrColQuotaUsed},
                  {3, kStrQuotaGroupShort, kStrColQuota},  {4, kStrQuotaGroupShort, kStrColQuotaUsed}};
  for (const auto& c : captions) {
    const CString full = header->GetColumnFullCaption(c.column);
    EXPECT_EQ(full.Find(BrokerString(c.group)), 0) << c.column;
    EXPECT_GE(full.Find(BrokerString(c.own)), 0) << c.column;
  }
  EXPECT_EQ(header->GetColumnFullCaption(0), BrokerString(kStrColStock));
  EXPECT_EQ(header->GetColumnFullCaption(9), BrokerString(kStrColQuotaStatus));

  view->SetSymbolText("");
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), static_cast<int>(server_->Ledger().Query("SELECT stock FROM stocks", {}).size()));
}

TEST_F(BrokerViews, TheWarningStocksAreTheExchangesListForEveryAccount) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddCaveat({"2317", "20261230", 5, 3, "M", 101.5, 10, 5, "20261230", "20270112", "three notices"});
  books.AddCaveat({"9999", "20261229", 20, 1, "N", 0, 0, 0, "", "", ""});
  auto* view = MakeView<CViewHolmWarnStock>();
  EXPECT_FALSE(view->GetAccountCombo().IsWindowVisible()) << "no account is chosen";
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  EXPECT_EQ(server_->Requests().back().page, "eCaveator");
  EXPECT_EQ(Cell(grid, 1, 0), "2026/12/30");
  EXPECT_NE(Cell(grid, 1, 1).Find("2317"), -1);
  EXPECT_EQ(Cell(grid, 1, 5), "101.50");
  EXPECT_EQ(Cell(grid, 1, 7), "5");
  EXPECT_EQ(Cell(grid, 1, 10), "three notices");
  EXPECT_EQ(Cell(grid, 0, 1), "9999") << "a stock the books do not name shows its code";

  // The symbol narrows the next answer; a stock not listed gives no row and says so.
  view->SetSymbolText("2317.TW");
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 1);
  view->SetSymbolText("2330");
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(Rows(grid), 0);
  EXPECT_EQ(messages_.size(), 1u);

  // A view made anew shows the kept list at once, unfiltered.
  const size_t asked = Requests();
  auto* again = MakeView<CViewHolmWarnStock>();
  usertest::Pump();
  EXPECT_EQ(Rows(again->GetGrid()), 2);
  EXPECT_EQ(Requests(), asked);
}

// The export button is the 26-pixel picture at the title row's right end with the export text as
// its tip; a view too narrow for it beside the query button hides it.
TEST_F(BrokerViews, TheExportButtonIsAPictureAtTheTitleRowsRightEnd) {
  auto* view = MakeView<CViewHolmStockRtTrans>();
  usertest::Pump();
  CGoxIconButton& button = view->GetCsvButton();
  ASSERT_NE(button.GetSafeHwnd(), nullptr);
  CRect client, rc;
  view->GetClientRect(&client);
  button.GetWindowRect(&rc);
  view->ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(client.right - 29, 2, client.right - 3, 28));
  EXPECT_NE(button.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(button.GetDisplayStyle(), 2);
  EXPECT_TRUE(button.SetBitmap(94, 24, 24, 0, RGB(192, 192, 192))) << "the export picture is a resource";
  EXPECT_EQ(view->GetCsvTip(), BrokerString(kStrCsvButton));
  view->MoveWindow(0, 0, 400, 300);
  usertest::Pump();
  EXPECT_EQ(button.GetStyle() & WS_VISIBLE, 0u) << "it would cover the query button";
}

}  // namespace
