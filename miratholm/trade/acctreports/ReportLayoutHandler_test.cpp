// The layout handlers' shared steps: the order of the set-up and the refresh cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/goxStockApi.h"

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/FillLayouts.h"
#include "miratholm/trade/acctreports/FinanceLayouts.h"
#include "miratholm/trade/acctreports/FutOptFillLayouts.h"
#include "miratholm/trade/acctreports/StoreLayouts.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/reports/ReportRows.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// A handler of one column whose rows are the answer's fills; its steps can be made to fail.
class OneColumnLayout : public CReportLayoutHandler {
 public:
  using CReportLayoutHandler::CReportLayoutHandler;
  void SaveLayout() override {}
  CString GetTitle() override { return "fills"; }
  void ApplyColors(ReportColorStylePtr) override {}
  COLORREF GetColumnColor(UINT, ReportColorStylePtr colors, BOOL) override { return colors->GetStyleColor(1); }
  const std::vector<CString>& GetColumnKeys() override { return keys_; }
  BOOL SetupHeader() override { return headerFails ? FALSE : CReportLayoutHandler::SetupHeader(); }
  BOOL SetupPaintManager() override { return paintFails ? FALSE : CReportLayoutHandler::SetupPaintManager(); }
  BOOL AddColumns() override {
    m_pGrid->AddColumn(new CXTPReportColumn(0, "Symbol", 80));
    return TRUE;
  }
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr colors) override {
    seenColors = colors.use_count();
    if (loadFails) return FALSE;
    for (const ReportMessageFill& f : answer.GetMatchData()) {
      auto* rec = new CXTPReportRecord;
      rec->AddItem(new CXTPReportRecordItemText(f.symbol));
      m_pGrid->AddRecord(rec);
    }
    return TRUE;
  }

  BOOL headerFails = FALSE, paintFails = FALSE, loadFails = FALSE;
  long seenColors = 0;

 private:
  std::vector<CString> keys_{"ID"};
};

// Report messages of the texts given.
class Messages : public IMSGData {
 public:
  explicit Messages(std::vector<std::string> items) : items_(std::move(items)) {}
  int GetResult() const override { return 0; }
  char GetMark() const override { return '0'; }
  BOOL GetStatus(int32_t*, int32_t*) const override { return FALSE; }
  int32_t GetThirdStatus() const override { return 0; }
  int GetCount() const override { return static_cast<int>(items_.size()); }
  LPCSTR GetItem(int i) const override { return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)].c_str() : nullptr; }

 private:
  std::vector<std::string> items_;
};

// A store whose messages are fills of the symbols they name.
COrderHelper Fills(int n) {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& record, ReportMessageFill* out) {
    out->symbol = record.c_str();
    return TRUE;
  };
  COrderHelper answer(readers);
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back(std::to_string(1000 + i));
  Messages messages(items);
  answer.SetMsgData(&messages);
  return answer;
}

class ReportLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 300), frame_, 100));
    grid_.SetPaintManager(new CMiratReportPaintManager);
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd() != nullptr) grid_.DestroyWindow();
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  CWinApp app_;
  CFrameWnd* frame_ = nullptr;
  CAuthMatchReportCtrl grid_;
  CReportFontSet fonts_;
  ReportColorStylePtr colors_ = std::make_shared<CReportColorStyle>();
};

// The set-up stops at the first step that fails: no columns without the header.
TEST_F(ReportLayout, SetUpStopsAtTheFirstStepThatFails) {
  const struct {
    BOOL header, paint, ready;
    int columns;
  } cases[] = {{TRUE, TRUE, FALSE, 0}, {FALSE, TRUE, FALSE, 0}, {FALSE, FALSE, TRUE, 1}};
  for (const auto& c : cases) {
    grid_.GetColumns()->Clear();
    OneColumnLayout layout(&grid_, &fonts_);
    layout.headerFails = c.header;
    layout.paintFails = c.paint;
    EXPECT_EQ(layout.IsReady(), c.ready) << c.header << c.paint;
    EXPECT_EQ(grid_.GetColumns()->GetCount(), c.columns) << c.header << c.paint;
  }
  auto* header = dynamic_cast<CCustomReportHeader*>(grid_.GetReportHeader());
  EXPECT_NE(header, nullptr) << "the trade grids' header";
  CAuthMatchReportCtrl noWindow;
  OneColumnLayout orphan(&noWindow, &fonts_);
  EXPECT_FALSE(orphan.IsReady());
  EXPECT_FALSE(orphan.SetupHeader());
}

// A refresh fills the rows and returns to the reader's place; a failed read keeps the rows unless
// they were cleared; without the grid's window nothing happens. The colour style's reference is
// let go every time.
TEST_F(ReportLayout, ARefreshShowsTheAnswerWhereTheReaderWas) {
  OneColumnLayout layout(&grid_, &fonts_);
  ASSERT_TRUE(layout.IsReady());
  ASSERT_TRUE(layout.Refresh(Fills(100), nullptr, colors_, SB_THUMBPOSITION, 25, TRUE));
  EXPECT_EQ(grid_.GetRows()->GetCount(), 100);
  EXPECT_EQ(grid_.GetTopRowIndex(), 25);
  EXPECT_GE(layout.seenColors, 2) << "the records get a reference of their own";
  EXPECT_EQ(colors_.use_count(), 1);
  ASSERT_TRUE(layout.Refresh(Fills(100), nullptr, colors_, SB_BOTTOM, 0, TRUE));
  const int last = grid_.GetTopRowIndex();
  EXPECT_GT(last, 25);
  EXPECT_EQ(last + grid_.GetReportAreaRows(last, TRUE), 100) << "the last page";

  layout.loadFails = TRUE;
  EXPECT_FALSE(layout.Refresh(Fills(3), nullptr, colors_, SB_TOP, 0, FALSE));
  EXPECT_EQ(grid_.GetRecords()->GetCount(), 100) << "a failed read keeps the rows";
  EXPECT_FALSE(layout.Refresh(Fills(3), nullptr, colors_, SB_TOP, 0, TRUE));
  EXPECT_EQ(grid_.GetRecords()->GetCount(), 0) << "unless they were cleared";
  EXPECT_EQ(colors_.use_count(), 1);

  CAuthMatchReportCtrl closing;
  OneColumnLayout gone(&closing, &fonts_);
  EXPECT_FALSE(gone.Refresh(Fills(3), nullptr, colors_, SB_TOP, 0, TRUE));
  EXPECT_EQ(gone.seenColors, 0) << "nothing is read for a grid without its window";
  EXPECT_EQ(colors_.use_count(), 1);
}

// The base's quote steps change nothing and show no symbol.
TEST_F(ReportLayout, TheBaseQuoteStepsChangeNothing) {
  OneColumnLayout layout(&grid_, &fonts_);
  EXPECT_TRUE(layout.OnQuote(nullptr, nullptr, "2330.TW", colors_));
  EXPECT_TRUE(layout.UpdateAllQuotes(nullptr, nullptr, colors_));
  EXPECT_FALSE(layout.IsSymbolShown(nullptr, nullptr, "2330.TW"));
  EXPECT_EQ(colors_.use_count(), 1);
}

// The futures fill page as a handler: its fourteen columns, a row an order with a combination's
// leg under it, sells and buys in their own columns and colours, each row's live price from the
// answer ("--" without one).
TEST_F(ReportLayout, TheFuturesFillPageShowsOrdersWithTheirLegsAndLivePrices) {
  CMatchFutOptQueryLayout layout(&grid_, &fonts_, "ReportLayoutTest");
  ASSERT_TRUE(layout.IsReady());
  EXPECT_EQ(grid_.GetColumns()->GetCount(), 14);
  // Futures fill messages as "order symbol second-symbol side": 3 contracts at 18000 each.
  COrderHelper::MsgReaders readers;
  readers.futOptFill = [](const std::string& record, ReportFutOptFill* out) {
    char order[8] = {}, symbol[8] = {}, second[8] = {}, side = 0;
    if (std::sscanf(record.c_str(), "%7s %7s %7s %c", order, symbol, second, &side) != 4) return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    out->symbol2 = std::strcmp(second, "-") == 0 ? "" : second;
    out->side = side;
    out->contracts = 3;
    out->price = 18000;
    return TRUE;
  };
  COrderHelper answer(readers);
  Messages fills({"F1 TXFA7 - S", "F2 TXFA7 TXFB7 B", "F2 TXFB7 TXFB7 S"});
  answer.SetMsgData(&fills);
  std::vector<CGroupOrder>* orders = answer.ViewLayoutAuthMatch();
  ASSERT_TRUE(orders != nullptr && orders->size() == 2u && (*orders)[1].legs.size() == 1u);
  (*orders)[0].livePrice = 18010;
  (*orders)[1].legs[0].livePrice = 18020;
  ASSERT_TRUE(layout.Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE));
  CXTPReportRecords* records = grid_.GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  auto text = [](CXTPReportRecord* r, int i) { return r->GetItem(i)->GetCaption(nullptr); };
  // The order as entered beside it as filled; without a pooled quote no live price.
  CXTPReportRecord* first = records->GetAt(0);
  ASSERT_NE(dynamic_cast<CMatchFutOptQueryRec*>(first), nullptr);
  EXPECT_EQ(text(first, 1), CString("F1"));
  EXPECT_EQ(text(first, 6), CString("18000.00"));
  EXPECT_EQ(text(first, 7), CString("3"));
  EXPECT_EQ(text(first, 9), CString("18,000.00"));
  EXPECT_EQ(text(first, 10), CString("3"));
  EXPECT_EQ(text(first, 11), CString("0"));
  EXPECT_EQ(text(first, 12), CString("--"));
  ASSERT_EQ(grid_.GetRows()->GetCount(), 3) << "the combination's leg shows under it";
  auto colour = [&](int row, int i) {
    CXTPReportRow* r = grid_.GetRows()->GetAt(row);
    return static_cast<CAuthMatchReportRec*>(r->GetRecord())->GetItemTextColor(r->GetRecord()->GetItem(i), r, 0x123456);
  };
  EXPECT_EQ(colour(0, 9), colors_->GetStyleColor(37)) << "a sale's fill in the sell colour";
  CXTPReportRecord* second = records->GetAt(1);
  EXPECT_EQ(text(second, 3), TradeString(37201)) << "the combination's side";
  EXPECT_EQ(colour(1, 9), colors_->GetStyleColor(36)) << "a purchase's fill in the buy colour";
  ASSERT_EQ(second->GetChilds()->GetCount(), 1);
  CXTPReportRecord* child = second->GetChilds()->GetAt(0);
  EXPECT_EQ(text(child, 2), CString("TXFB7"));
  EXPECT_TRUE(text(child, 1).IsEmpty()) << "the leg names no order of its own";
  EXPECT_EQ(text(child, 3), TradeString(37202)) << "the second leg's side";
  EXPECT_EQ(text(child, 10), CString("3"));
  EXPECT_EQ(text(child, 12), CString("--"));
  EXPECT_EQ(layout.GetTitle(), ReportText(50219));
  // The rows share the style while they show; it goes with them.
  grid_.ResetContent(FALSE);
  EXPECT_EQ(colors_.use_count(), 1);
}

// Stock fill messages as "order symbol side shares price time kind" ("-" for no symbol).
COrderHelper::MsgReaders StockFillReaders() {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& record, ReportMessageFill* out) {
    char order[8] = {}, symbol[8] = {}, time[8] = {}, side = 0;
    int kind = 0;
    if (std::sscanf(record.c_str(), "%7s %7s %c %lld %lf %7s %d", order, symbol, &side, &out->shares, &out->price, time,
                    &kind) != 7)
      return FALSE;
    out->orderNo = order;
    out->symbol = std::strcmp(symbol, "-") == 0 ? "" : symbol;
    out->side = side;
    out->time = time;
    out->orderType = kind;
    return TRUE;
  };
  return readers;
}

// The grid's rows as "cell|cell|...", the side words and total labels written as {CB} (cash
// buy), {CS} (cash sell), {MS} (margin sell), {T}, {B}, {S}.
std::vector<CString> RowTexts(CXTPReportRecords* records) {
  std::vector<CString> rows;
  for (int i = 0; i < records->GetCount(); ++i) {
    CString row;
    for (int c = 0; c < records->GetAt(i)->GetItemCount(); ++c)
      row += (c > 0 ? "|" : "") + CString(records->GetAt(i)->GetItem(c)->GetCaption(nullptr));
    rows.push_back(row);
  }
  return rows;
}

CString Expand(const char* row) {
  CString text = row;
  text.Replace("{CB}", ReportText(37203) + ReportText(37201));
  text.Replace("{CS}", ReportText(37203) + ReportText(37202));
  text.Replace("{MS}", ReportText(37204) + ReportText(37202));
  text.Replace("{T}", ReportText(58345));
  text.Replace("{B}", ReportText(58346));
  text.Replace("{S}", ReportText(58347));
  return text;
}

// The grouped fill pages show each of the store's price groups as its fill rows, then the buy
// total (when it has a buy), the sell total (when it has a sale) and a blank row: by order
// number on page 4, by side with a row per symbol on page 5. Shares count in the symbol's
// trading units (1 where the symbol table has none); a total's average price has four decimals; the cells keep their colour under both styles.
TEST_F(ReportLayout, TheGroupedFillPagesShowEachGroupsFillsThenItsTotals) {
  const COrderHelper::MsgReaders readers = StockFillReaders();
  COrderHelper answer(readers);
  Messages fills({"A1 2330 B 1000 574 090100 0", "A2 2330 S 1000 571 090300 0", "A1 2330 B 3000 578 090200 0",
                  "A3 2317 B 2000 100.5 090400 0", "A4 2603 S 3000 52 090500 5"});
  answer.SetMsgData(&fills);
  const struct {
    int page;
    std::vector<const char*> keys;
    std::vector<int> align;  // 'L' or 'R'
    std::vector<const char*> rows;
    int buyColor, totalColor;
    double firstTotalPrice;
  } pages[] = {
      {4,
       {"NO", "STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"},
       {'L', 'L', 'L', 'R', 'R', 'R', 'R'},
       {"A1|2330|{CB}|574.00|1,000|574,000|--", "A1|2330|{CB}|578.00|3,000|1,734,000|--", "{T}|{B}||577.0000|4,000|2,308,000|",
        "||||||", "A2|2330|{CS}|571.00|1,000|571,000|--", "{T}|{S}||571.0000|1,000|571,000|", "||||||",
        "A3|2317|{CB}|100.50|2,000|201,000|--", "{T}|{B}||100.5000|2,000|201,000|", "||||||",
        "A4|2603|{MS}|52.00|3,000|156,000|--", "{T}|{S}||52.0000|3,000|156,000|", "||||||"},
       103, 112, 577.0},
      {5,
       {"STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"},
       {'L', 'L', 'R', 'R', 'R', 'R'},
       {"2330|{CB}|577.00|4,000|2,308,000|--", "2317|{CB}|100.50|2,000|201,000|--", "{T}|{B}|418.1667|6,000|2,509,000|", "|||||",
        "2330|{CS}|571.00|1,000|571,000|--", "2603|{MS}|52.00|3,000|156,000|--", "{T}|{S}|181.7500|4,000|727,000|", "|||||"},
       117, 126, 418.1667},
  };
  for (const auto& p : pages) {
    std::unique_ptr<CFillLayout> layout = MakeFillLayout(p.page, &grid_, &fonts_, "ReportLayoutTest");
    ASSERT_TRUE(layout->IsReady());
    EXPECT_EQ(layout->GetTitle(), ReportText(p.page == 4 ? 58320 : 58321));
    ASSERT_EQ(grid_.GetColumns()->GetCount(), static_cast<int>(p.keys.size())) << p.page;
    for (size_t i = 0; i < p.keys.size(); ++i) {
      EXPECT_EQ(layout->GetColumnKeys()[i], CString(p.keys[i])) << p.page;
      CXTPReportColumn* col = grid_.GetColumns()->GetAt(static_cast<int>(i));
      EXPECT_EQ(col->GetAlignment() & (DT_LEFT | DT_RIGHT | DT_CENTER), p.align[i] == 'R' ? DT_RIGHT : DT_LEFT) << p.keys[i];
      const bool volume = std::strcmp(p.keys[i], "MATCHVOL") == 0;
      EXPECT_EQ(CString(col->GetCaption()), ReportText(volume ? 50058 : (p.page == 4 ? 58330u : 58360u) + i)) << p.keys[i];
    }
    EXPECT_FALSE(layout->Refresh(COrderHelper(readers), nullptr, colors_, SB_TOP, 0, TRUE)) << "no price view";
    EXPECT_EQ(grid_.GetRecords()->GetCount(), 0);
    ASSERT_TRUE(layout->Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE)) << p.page;
    const std::vector<CString> rows = RowTexts(grid_.GetRecords());
    ASSERT_EQ(rows.size(), p.rows.size()) << p.page;
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i], Expand(p.rows[i])) << p.page << " row " << i << ": " << rows[i].GetString();
    // A buy's side cell, and a total's cells, in each style's colour, drawn in the style shown.
    const int side = p.page == 4 ? 2 : 1;
    auto* buy = dynamic_cast<CAuthMatchReportRecordItemText*>(grid_.GetRecords()->GetAt(0)->GetItem(side));
    auto* total = dynamic_cast<CAuthMatchReportRecordItemText*>(grid_.GetRecords()->GetAt(2)->GetItem(side + 1));
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_DOUBLE_EQ(buy->GetValue(), CAuthMatchReportRecordItemText::kNoNumber);
    EXPECT_DOUBLE_EQ(total->GetValue(), p.firstTotalPrice) << "a total's value is its text's number";
    for (int style = 0; style < 2; ++style) {
      CReportColorStyle look(*colors_);
      look.SetStyle(style);
      EXPECT_EQ(buy->GetTextColors()[static_cast<size_t>(style)], look.GetStyleColor(p.buyColor)) << p.page;
      EXPECT_EQ(total->GetTextColors()[static_cast<size_t>(style)], look.GetStyleColor(p.totalColor)) << p.page;
    }
    EXPECT_EQ(buy->GetColorIndex(), colors_->GetStyle());
    EXPECT_EQ(colors_.use_count(), 1);
  }
}

// A fill without its symbol ends its group: neither the rest of it nor its totals and blank row
// are shown; the next group follows.
TEST_F(ReportLayout, AFillWithoutASymbolEndsItsGroup) {
  COrderHelper answer(StockFillReaders());
  Messages fills({"A1 2330 B 1000 574 090100 0", "A1 - B 1000 575 090110 0", "A1 2330 S 1000 576 090120 0",
                  "A2 2317 S 2000 100 090200 0"});
  answer.SetMsgData(&fills);
  CMatchByAuthNoLayout layout(&grid_, &fonts_, "ReportLayoutTest");
  ASSERT_TRUE(layout.IsReady());
  ASSERT_TRUE(layout.Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE));
  const std::vector<CString> rows = RowTexts(grid_.GetRecords());
  const char* const want[] = {"A1|2330|{CB}|574.00|1,000|574,000|--", "A2|2317|{CS}|100.00|2,000|200,000|--",
                              "{T}|{S}||100.0000|2,000|200,000|", "||||||"};
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], Expand(want[i])) << i << ": " << rows[i].GetString();
}

// The live price column follows the pooled symbols' quotes by the name the STOCK cell shows:
// one quote changes the rows of its symbol in view, every quote the rows of every symbol; a
// price that rises takes the rising colour, one that falls the falling colour.
TEST_F(ReportLayout, TheGroupedPagesLivePricesFollowTheQuotesOfTheRowsInView) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  const int hon = src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(HalpSInit(frame_->GetSafeHwnd(), 1, "", "", 0));
  {
    CStockkeyPoolMgr pool;
    COrderHelper answer(StockFillReaders());
    Messages fills({"A1 2330 B 1000 574 090100 0", "A2 2317 S 1000 150 090200 0"});
    answer.SetMsgData(&fills);
    CMatchByAuthNoLayout layout(&grid_, &fonts_, "ReportLayoutTest");
    ASSERT_TRUE(layout.IsReady());
    ASSERT_TRUE(layout.Refresh(answer, &pool, colors_, SB_TOP, 0, TRUE));
    CXTPReportRecords* records = grid_.GetRecords();
    ASSERT_EQ(records->GetCount(), 6);
    auto cell = [&](int row, int col) { return dynamic_cast<CAuthMatchReportRecordItemText*>(records->GetAt(row)->GetItem(col)); };
    EXPECT_EQ(CString(cell(0, 1)->GetCaption(nullptr)), CString("TSMC"));
    EXPECT_EQ(cell(0, 1)->GetTooltip(), CString("2330.TW")) << "the name's link opens the symbol";
    EXPECT_EQ(CString(cell(3, 1)->GetCaption(nullptr)), CString("Hon"));
    EXPECT_TRUE(layout.IsSymbolShown(nullptr, &pool, "2317.TW"));
    EXPECT_FALSE(layout.IsSymbolShown(nullptr, &pool, "1101.TW")) << "not pooled";
    EXPECT_FALSE(layout.OnQuote(nullptr, &pool, "1101.TW", colors_));

    src.Deal(tsmc, 32400, 59000, 3);
    src.Deal(hon, 32400, 14000, 2);
    usertest::Pump();
    ASSERT_TRUE(layout.UpdateAllQuotes(nullptr, &pool, colors_));
    EXPECT_EQ(CString(cell(0, 6)->GetCaption(nullptr)), CString("590.00"));
    EXPECT_DOUBLE_EQ(cell(0, 6)->GetValue(), 590.0);
    EXPECT_EQ(CString(cell(3, 6)->GetCaption(nullptr)), CString("140.00"));
    for (int style = 0; style < 2; ++style) {
      CReportColorStyle look(*colors_);
      look.SetStyle(style);
      EXPECT_EQ(cell(0, 6)->GetTextColors()[static_cast<size_t>(style)], look.GetStyleColor(109)) << "risen";
      EXPECT_EQ(cell(3, 6)->GetTextColors()[static_cast<size_t>(style)], look.GetStyleColor(110)) << "fallen";
    }

    // One quote: its rows only.
    src.Deal(tsmc, 32460, 59500, 1);
    src.Deal(hon, 32460, 14500, 1);
    usertest::Pump();
    pool.GetPoolStockKey("2330.TW")->UpdateQuote();
    pool.GetPoolStockKey("2317.TW")->UpdateQuote();
    ASSERT_TRUE(layout.OnQuote(nullptr, &pool, "2317.TW", colors_));
    EXPECT_EQ(CString(cell(3, 6)->GetCaption(nullptr)), CString("145.00"));
    EXPECT_EQ(CString(cell(0, 6)->GetCaption(nullptr)), CString("590.00")) << "another symbol's row";

    // A quote of a symbol whose rows are scrolled out of view changes nothing until they show.
    grid_.MoveWindow(0, 0, 400, 70);
    grid_.Populate();
    grid_.SendMessage(WM_VSCROLL, SB_TOP, 0);
    ASSERT_LT(grid_.GetReportAreaRows(0, TRUE), 4) << "the row of 2317 out of view";
    src.Deal(hon, 32520, 14600, 1);
    usertest::Pump();
    pool.GetPoolStockKey("2317.TW")->UpdateQuote();
    EXPECT_FALSE(layout.IsSymbolShown(nullptr, &pool, "2317.TW"));
    layout.OnQuote(nullptr, &pool, "2317.TW", colors_);
    EXPECT_EQ(CString(cell(3, 6)->GetCaption(nullptr)), CString("145.00"));
    for (int i = 0; i < 3; ++i) grid_.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(layout.IsSymbolShown(nullptr, &pool, "2317.TW"));
    ASSERT_TRUE(layout.OnQuote(nullptr, &pool, "2317.TW", colors_));
    EXPECT_EQ(CString(cell(3, 6)->GetCaption(nullptr)), CString("146.00"));

    // The rows hold their symbols' keys while they show, however often they are built again.
    ASSERT_TRUE(layout.Refresh(answer, &pool, colors_, SB_TOP, 0, TRUE));
    EXPECT_EQ(src.Subscribed().count(tsmc), 1u);
    COrderHelper honOnly(StockFillReaders());
    Messages sale({"A2 2317 S 1000 150 090200 0"});
    honOnly.SetMsgData(&sale);
    ASSERT_TRUE(layout.Refresh(honOnly, &pool, colors_, SB_TOP, 0, TRUE));
    EXPECT_EQ(pool.GetPoolCount(), 1) << "2330 no longer shown";
    EXPECT_EQ(src.Subscribed().count(tsmc), 0u);
    ASSERT_TRUE(layout.Refresh(answer, &pool, colors_, SB_TOP, 0, TRUE));
    EXPECT_EQ(pool.GetPoolCount(), 2);
  }
  HalpFini();
  goxStockFini();
}

// The credit and futures pages take each entry into an order record first: an entry that cannot
// be taken (no symbol: a combination still waiting for its first leg) gives no row.
TEST_F(ReportLayout, AnEntryThatCannotBeTakenIntoAnOrderGivesNoRow) {
  CFinanceQueryPreLayout credit(&grid_, &fonts_, "ReportLayoutTest");
  ASSERT_TRUE(credit.IsReady());
  char line[65];
  std::snprintf(line, sizeof line, "%-6s%c%10s%-8s%14s%14s%8s   ", "2330", '5', "2000", "20261215", "60000", "0", "150.00");
  COrderHelper store;
  ASSERT_TRUE(store.SetRecordCreditTDF(line, 64, 64, 1));
  store.ViewLayoutCredit()->emplace_back();
  store.ViewLayoutCredit()->back().shares = 1000;
  ASSERT_TRUE(credit.Refresh(store, nullptr, colors_, SB_TOP, 0, TRUE));
  ASSERT_EQ(grid_.GetRecords()->GetCount(), 1);
  EXPECT_EQ(CString(grid_.GetRecords()->GetAt(0)->GetItem(0)->GetCaption(nullptr)), CString("2330"));
  EXPECT_EQ(CString(grid_.GetRecords()->GetAt(0)->GetItem(3)->GetCaption(nullptr)), CString("2026/12/15"));

  CMatchFutOptQueryLayout futures(&grid_, &fonts_, "ReportLayoutTest");
  ASSERT_TRUE(futures.IsReady());
  COrderHelper::MsgReaders readers;
  readers.futOptFill = [](const std::string& record, ReportFutOptFill* out) {
    char order[8] = {}, symbol[8] = {}, second[8] = {}, side = 0;
    if (std::sscanf(record.c_str(), "%7s %7s %7s %c", order, symbol, second, &side) != 4) return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    out->symbol2 = std::strcmp(second, "-") == 0 ? "" : second;
    out->side = side;
    out->contracts = 1;
    out->price = 18000;
    return TRUE;
  };
  COrderHelper answer(readers);
  Messages fills({"F1 TXFA7 - S", "F2 TXFB7 TXFB7 S"});
  answer.SetMsgData(&fills);
  ASSERT_EQ(answer.ViewLayoutAuthMatch()->size(), 2u);
  ASSERT_TRUE(futures.Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE));
  ASSERT_EQ(grid_.GetRecords()->GetCount(), 1) << "F2 waits for its first leg";
  Messages firstLeg({"F2 TXFA7 TXFB7 B"});
  answer.SetMsgData(&firstLeg);
  ASSERT_TRUE(futures.Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE));
  ASSERT_EQ(grid_.GetRecords()->GetCount(), 2);
  EXPECT_EQ(grid_.GetRecords()->GetAt(1)->GetChilds()->GetCount(), 1);
  // The rows share the style while they show; it goes with them.
  grid_.ResetContent(FALSE);
  EXPECT_EQ(colors_.use_count(), 1);
}

// Stock fills with their orders as "order symbol side shares price time ordered left orderPrice
// placed", on 2024-06-03.
COrderHelper::MsgReaders OrderFillReaders() {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& record, ReportMessageFill* out) {
    char order[8] = {}, symbol[8] = {}, time[12] = {}, placed[12] = {}, side = 0;
    if (std::sscanf(record.c_str(), "%7s %7s %c %lld %lf %11s %lld %lld %lf %11s", order, symbol, &side, &out->shares,
                    &out->price, time, &out->orderQty, &out->remaining, &out->orderPrice, placed) != 10)
      return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    out->side = side;
    out->time = time;
    out->orderTime = placed;
    out->date = "20240603";
    return TRUE;
  };
  return readers;
}

// A host whose windows' main frame has the sales-menu kind given.
class SalesKindHost : public IPaintHost {
 public:
  int GetSalesMenuKind(CWnd*) override { return kind; }
  int kind = -1;
};

// Pages 0, 2 and 3 show the answer's orders as the trade rows' records: page 0 each order by the
// time it was placed with its first fill and the later ones as children, page 2 a row per fill
// with the live price, change and volume, page 3 each order's fills summed with a child per
// fill. Quantities are in the symbol's trading units (1 where the symbol table has none); the
// live cells follow the quotes of the rows' symbols (the pool keeps a symbol's last quote from
// page to page).
TEST_F(ReportLayout, TheFlatFillPagesShowTheOrdersWithTheirFillsAndLiveCells) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(HalpSInit(frame_->GetSafeHwnd(), 1, "", "", 0));
  {
    CStockkeyPoolMgr pool;
    COrderHelper answer(OrderFillReaders());
    Messages fills({"A1 2330 B 1000 574 090300 3000 2000 575 090100", "A2 2317 S 2000 150 090200 2000 0 150 090150",
                    "A1 2330 B 1000 573 090400 3000 1000 575 090100"});
    answer.SetMsgData(&fills);
    const CString buy = ReportText(37203) + ReportText(37201), sell = ReportText(37203) + ReportText(37202);
    auto expand = [&](const char* row) {
      CString text = row;
      text.Replace("{B}", buy);
      text.Replace("{S}", sell);
      text.Replace("{W}", ReportText(50350));
      text.Replace("{F}", ReportText(50351));
      return text;
    };
    const struct {
      int page;
      std::vector<const char*> rows, children;  // the first row's children
    } pages[] = {
        {0,
         {"09:01:00|A1|TSMC|{B}||575.00|3,000|{W}|574.00|1,000|1,000|--|--",
          "09:01:50|A2|Hon|{S}||150.00|2,000|{F}|150.00|2,000|0|--|--"},
         {"||||||||573.00|1,000|||"}},
        {2,
         {"A2|Hon|{S}|2,000|150.00|300,000|09:02:00|--|--|0|--",
          "A1|TSMC|{B}|1,000|574.00|574,000|09:03:00|590.00|5.00|3|--",
          "A1|TSMC|{B}|1,000|573.00|573,000|09:04:00|590.00|5.00|3|--"},
         {}},
        {3,
         {"A1|TSMC|{B}|3,000|575.00|09:01:00||1,000|2,000|573.50|1,147,000|09:04:00|--",
          "A2|Hon|{S}|2,000|150.00|09:01:50||0|2,000|150.00|300,000|09:02:00|--"},
         {"||||||1,000||1,000|574.00|574,000|09:03:00|", "||||||1,000||2,000|573.00|573,000|09:04:00|"}},
    };
    for (const auto& p : pages) {
      std::unique_ptr<CFillLayout> layout = MakeFillLayout(p.page, &grid_, &fonts_, "ReportLayoutTest");
      ASSERT_TRUE(layout->IsReady()) << p.page;
      ASSERT_TRUE(layout->Refresh(answer, &pool, colors_, SB_TOP, 0, TRUE)) << p.page;
      EXPECT_EQ(layout->GetColumnKeys().size(), p.page == 2 ? 11u : 13u);
      EXPECT_EQ(grid_.GetColumns()->GetCount(), static_cast<int>(layout->GetColumnKeys().size()));
      const std::vector<CString> rows = RowTexts(grid_.GetRecords());
      ASSERT_EQ(rows.size(), p.rows.size()) << p.page;
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expand(p.rows[i])) << p.page << " row " << i;
      const std::vector<CString> children = RowTexts(grid_.GetRecords()->GetAt(0)->GetChilds());
      ASSERT_EQ(children.size(), p.children.size()) << p.page;
      for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i], expand(p.children[i])) << p.page << " child " << i;
      EXPECT_TRUE(layout->IsSymbolShown(nullptr, &pool, "2330.TW")) << p.page;
      EXPECT_FALSE(layout->IsSymbolShown(nullptr, &pool, "1101.TW")) << p.page;

      // A quote changes the live cells of its symbol's rows only; page 3 has none.
      src.Deal(tsmc, 32400 + p.page * 60, 59000 + p.page * 100, 3);
      usertest::Pump();
      EXPECT_EQ(layout->OnQuote(nullptr, &pool, "2330.TW", colors_), p.page != 3) << p.page;
      EXPECT_FALSE(layout->OnQuote(nullptr, &pool, "1101.TW", colors_)) << "not pooled";
      const int live = p.page == 2 ? 7 : 11;
      CString want;
      want.Format("%.2f", (59000 + p.page * 100) / 100.0);
      if (p.page != 3) {
        const int row = p.page == 2 ? 1 : 0, other = p.page == 2 ? 0 : 1;
        auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(grid_.GetRecords()->GetAt(row)->GetItem(live));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(CString(cell->GetCaption(nullptr)), want) << p.page;
        EXPECT_DOUBLE_EQ(cell->GetValue(), (59000 + p.page * 100) / 100.0) << p.page;
        EXPECT_EQ(CString(grid_.GetRecords()->GetAt(other)->GetItem(live)->GetCaption(nullptr)), CString("--"))
            << "another symbol's row, page " << p.page;
      }
    }
  }
  HalpFini();
  goxStockFini();
}

// The quantity captions follow the main frame's sales-menu kind at the next set-up: lots for
// the sales desks' menus, shares for kind 0; the summary figures take the page's colours.
TEST_F(ReportLayout, TheFlatFillPagesCaptionsAndFigureColoursFollowThePage) {
  SalesKindHost host;
  SetPaintHost(&host);
  const struct {
    int kind;
    UINT ordered, filled;
  } kinds[] = {{0, 50052, 50053}, {1, 50057, 50058}, {2, 50057, 50058}, {0, 50052, 50053}};
  for (const auto& k : kinds) {
    host.kind = k.kind;
    CMatchSortLayout layout(&grid_, &fonts_, "ReportLayoutTest");
    ASSERT_TRUE(layout.AddColumns());
    EXPECT_EQ(CString(grid_.GetColumns()->GetAt(6)->GetCaption()), ReportText(k.ordered)) << k.kind;
    EXPECT_EQ(CString(grid_.GetColumns()->GetAt(9)->GetCaption()), ReportText(k.filled)) << k.kind;
    EXPECT_EQ(CFillLayout::Caption(2, 3), ReportText(k.filled)) << "every page's table, kind " << k.kind;
    // The grouped pages' quantity column: lots for the sales desks, shares for kind 0.
    for (int page : {4, 5}) {
      std::unique_ptr<CFillLayout> grouped = MakeFillLayout(page, &grid_, &fonts_, "ReportLayoutTest");
      ASSERT_TRUE(grouped->AddColumns());
      EXPECT_EQ(CString(grid_.GetColumns()->GetAt(page == 4 ? 4 : 3)->GetCaption()), ReportText(k.kind == 0 ? 50053 : 50058))
          << page << " kind " << k.kind;
    }
  }
  SetPaintHost(nullptr);
  CFillLayout::SetSalesMenuKind(1);  // the tables are shared: leave them as a sales desk's
  const struct {
    int page;
    UINT id;
    BOOL flag;
    int color;
  } colors[] = {{0, 50011, TRUE, 7},   {0, 50014, FALSE, 10}, {0, 50015, TRUE, 11}, {0, 50015, FALSE, 12},
                {0, 50016, TRUE, 13},  {0, 50016, FALSE, 14}, {0, 50099, TRUE, 1},  {2, 50012, TRUE, 45},
                {2, 50015, FALSE, 49}, {3, 50013, TRUE, 67},  {3, 50016, FALSE, 72}, {4, 50012, TRUE, 45},
                {4, 50016, TRUE, 50},  {5, 50015, FALSE, 49}, {5, 50099, FALSE, 1}};
  for (const auto& c : colors) {
    std::unique_ptr<CFillLayout> layout = MakeFillLayout(c.page, &grid_, &fonts_, "ReportLayoutTest");
    EXPECT_EQ(layout->GetColumnColor(c.id, colors_, c.flag), colors_->GetStyleColor(c.color)) << c.page << " " << c.id;
  }
}

TEST_F(ReportLayout, TheFinancingBandGivesEachFigureItsColourAndTheNetsTheirSigns) {
  const struct {
    UINT id;
    BOOL flag;
    int color;
  } colors[] = {{50011, TRUE, 151}, {50012, TRUE, 152}, {50013, FALSE, 153}, {50014, TRUE, 154}, {50015, TRUE, 155},
                {50015, FALSE, 156}, {50016, TRUE, 157}, {50016, FALSE, 158}, {50099, TRUE, 1}};
  CFinanceQueryPreLayout layout(&grid_, &fonts_, "ReportLayoutTest");
  for (const auto& c : colors) {
    EXPECT_EQ(layout.GetColumnColor(c.id, colors_, c.flag), colors_->GetStyleColor(c.color)) << c.id << " " << c.flag;
  }
}

// The inventory's summary figures: only the nets' colours depend on the sign.
TEST_F(ReportLayout, TheInventoryBandGivesEachFigureItsColour) {
  const struct {
    UINT id;
    BOOL flag;
    int color;
  } colors[] = {{50011, TRUE, 130}, {50012, FALSE, 131}, {50013, TRUE, 132}, {50014, FALSE, 133}, {50015, TRUE, 134},
                {50015, FALSE, 135}, {50016, TRUE, 136}, {50016, FALSE, 137}, {50099, TRUE, 1}};
  CStoreQueryLayout layout(&grid_, &fonts_, "ReportLayoutTest");
  for (const auto& c : colors)
    EXPECT_EQ(layout.GetColumnColor(c.id, colors_, c.flag), colors_->GetStyleColor(c.color)) << c.id << " " << c.flag;
}

// A contract's quote sets the live price of the rows on its key in place, a combination's second
// leg on the leg's own key; the other contract's rows keep theirs.
TEST_F(ReportLayout, TheFuturesFillsLivePricesFollowTheirContractsQuote) {
  CHalpTestSource src;
  const int near = src.AddSymbol("TXFA7.TF", "TX01", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 1800000);
  const int next = src.AddSymbol("TXFB7.TF", "TX02", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 1805000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(HalpSInit(frame_->GetSafeHwnd(), 1, "", "", 0));
  {
    CStockkeyPoolMgr pool;
    for (const char* symbol : {"TXFA7.TF", "TXFB7.TF"}) ASSERT_NE(pool.AddPoolStockKey(symbol, FALSE, TRUE, TRUE, FALSE), nullptr);
    COrderHelper::MsgReaders readers;
    readers.futOptFill = [](const std::string& record, ReportFutOptFill* out) {
      char order[8] = {}, symbol[8] = {}, second[8] = {}, side = 0;
      if (std::sscanf(record.c_str(), "%7s %7s %7s %c", order, symbol, second, &side) != 4) return FALSE;
      out->orderNo = order;
      out->symbol = symbol;
      out->symbol2 = std::strcmp(second, "-") == 0 ? "" : second;
      out->side = side;
      out->contracts = 1;
      out->price = 18000;
      return TRUE;
    };
    COrderHelper answer(readers);
    Messages fills({"F1 TXFB7 - S", "F2 TXFA7 TXFB7 B", "F2 TXFB7 TXFB7 S"});
    answer.SetMsgData(&fills);
    CMatchFutOptQueryLayout layout(&grid_, &fonts_, "ReportLayoutTest");
    ASSERT_TRUE(layout.IsReady());
    ASSERT_TRUE(layout.Refresh(answer, &pool, colors_, SB_TOP, 0, TRUE));
    CXTPReportRecords* records = grid_.GetRecords();
    ASSERT_EQ(records->GetCount(), 2);
    ASSERT_EQ(records->GetAt(1)->GetChilds()->GetCount(), 1);
    CXTPReportRecord* single = records->GetAt(0);
    CXTPReportRecord* combo = records->GetAt(1);
    CXTPReportRecord* leg = combo->GetChilds()->GetAt(0);
    auto live = [](CXTPReportRecord* r) { return dynamic_cast<CXTPReportRecordItemNumber*>(r->GetItem(12))->GetValue(); };
    EXPECT_TRUE(layout.IsSymbolShown(nullptr, &pool, "TXFA7"));
    EXPECT_FALSE(layout.IsSymbolShown(nullptr, &pool, "TXFC7")) << "not pooled";

    src.Deal(near, 32400, 1801000, 1);
    src.Deal(next, 32400, 1806000, 1);
    usertest::Pump();
    const double legBefore = live(leg), singleBefore = live(single);
    pool.GetPoolStockKey("TXFA7.TF")->UpdateQuote();
    ASSERT_TRUE(layout.OnQuote(nullptr, &pool, "TXFA7.TF", colors_));
    EXPECT_EQ(grid_.GetRecords()->GetAt(1), combo) << "the row is changed in place";
    EXPECT_DOUBLE_EQ(live(combo), 18010.0) << "the first leg's contract";
    EXPECT_DOUBLE_EQ(live(leg), legBefore) << "the second leg waits for its own quote";
    EXPECT_DOUBLE_EQ(live(single), singleBefore);
    EXPECT_FALSE(layout.OnQuote(nullptr, &pool, "TXFA7.TF", colors_)) << "nothing changed";

    pool.GetPoolStockKey("TXFB7.TF")->UpdateQuote();
    ASSERT_TRUE(layout.OnQuote(nullptr, &pool, "TXFB7.TF", colors_));
    EXPECT_DOUBLE_EQ(live(leg), 18060.0);
    EXPECT_DOUBLE_EQ(live(single), 18060.0);
    EXPECT_DOUBLE_EQ(live(combo), 18010.0);
  }
  HalpFini();
  goxStockFini();
}

TEST_F(ReportLayout, TheFuturesFillsColourTheirFigureCaptions) {
  CMatchFutOptQueryLayout layout(&grid_, &fonts_, "ReportLayoutTest");
  for (UINT id : {50190u, 50195u, 50200u, 50205u})
    for (BOOL flag : {TRUE, FALSE}) EXPECT_EQ(layout.GetColumnColor(id, colors_, flag), colors_->GetStyleColor(170)) << id;
  for (UINT id : {50189u, 50196u, 50206u, 50011u}) EXPECT_EQ(layout.GetColumnColor(id, colors_, TRUE), colors_->GetStyleColor(1)) << id;
}

}  // namespace

// A page's colours reach the grid's painter: the caption text, the header's gradient, the column
// dividers and the rows' two backgrounds; the line under the header keeps the painter's own.
TEST_F(ReportLayout, APagesColoursReachTheHeaderAndTheRows) {
  CMatchFutOptQueryLayout futures(&grid_, &fonts_, "ReportLayoutTest");
  CStoreQueryLayout store(&grid_, &fonts_, "ReportLayoutTest");
  const struct {
    CReportLayoutHandler* layout;
    int caption, top, bottom, divider, even, odd;
  } cases[] = {{&futures, 174, 172, 173, 175, 176, 177}, {&store, 140, 138, 139, 141, 142, 143}};
  for (const auto& c : cases) {
    auto* paint = new CMiratReportPaintManager;
    grid_.SetPaintManager(paint);
    const COLORREF line = paint->m_clrHeaderLine;
    c.layout->ApplyColors(colors_);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(paint->m_clrCaptionText, colors_->GetStyleColor(c.caption));
    EXPECT_EQ(paint->m_clrHeaderTop, colors_->GetStyleColor(c.top));
    EXPECT_EQ(paint->m_clrHeaderBottom, colors_->GetStyleColor(c.bottom));
    EXPECT_EQ(paint->m_clrSeparator, colors_->GetStyleColor(c.divider));
    EXPECT_EQ(paint->m_clrHeaderLine, line);
    EXPECT_EQ(paint->GetRowBackColors(), std::make_pair(colors_->GetStyleColor(c.even), colors_->GetStyleColor(c.odd)));
  }
}

// The margin rows' live price and the ratio at it follow the pooled keys: a financed purchase's
// market value over its collateral, a short sale's guarantee and collateral over its market
// value. A two-leg order's row keeps its cells and never counts as showing its symbol.
TEST_F(ReportLayout, TheFinancingRowsRatioFollowsTheirSymbolsPrice) {
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4800);
  const int hon = src.AddSymbol("2317.TW", "Hon", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5800);
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(HalpSInit(frame_->GetSafeHwnd(), 1, "", "", 0));
  {
    CStockkeyPoolMgr pool;
    for (const char* symbol : {"2330.TW", "2317.TW"}) ASSERT_NE(pool.AddPoolStockKey(symbol, FALSE, TRUE, TRUE, FALSE), nullptr);
    char lines[3 * 64 + 1];
    std::snprintf(lines, sizeof lines, "%-6s%c%10s%-8s%14s%14s%8s   %-6s%c%10s%-8s%14s%14s%8s   %-6s%c%10s%-8s%14s%14s%8s   ",
                  "2330", '5', "2000", "20261215", "60000", "0", "150.00", "2317", '6', "2000", "20261215", "80000", "100000",
                  "140.00", "2317", '6', "2000", "20261215", "80000", "100000", "140.00");
    COrderHelper store;
    ASSERT_TRUE(store.SetRecordCreditTDF(lines, 3 * 64, 64, 3));
    src.Deal(tsmc, 32400, 5000, 1);
    src.Deal(hon, 32400, 6000, 1);
    usertest::Pump();
    const struct {
      bool detail;
      int ratio;
    } pages[] = {{false, 7}, {true, 8}};
    for (const auto& page : pages) {
      std::unique_ptr<CFinanceQueryPreLayout> layout;
      if (page.detail) layout = std::make_unique<CFinanceDetailPreLayout>(&grid_, &fonts_, "ReportLayoutTest");
      else layout = std::make_unique<CFinanceQueryPreLayout>(&grid_, &fonts_, "ReportLayoutTest");
      ASSERT_TRUE(layout->IsReady());
      ASSERT_TRUE(layout->Refresh(store, &pool, colors_, SB_TOP, 0, TRUE));
      CXTPReportRecords* records = grid_.GetRecords();
      ASSERT_EQ(records->GetCount(), 3);
      auto number = [&](int row, int col) { return dynamic_cast<CXTPReportRecordItemNumber*>(records->GetAt(row)->GetItem(col)); };
      // The third row is a two-leg order's: no quote reaches it.
      dynamic_cast<CAuthMatchReportRec*>(records->GetAt(2))->GetOrder()->DealType = 3;
      number(2, page.ratio)->SetValue(1);
      ASSERT_TRUE(layout->UpdateAllQuotes(nullptr, &pool, colors_)) << page.detail;
      EXPECT_NEAR(number(0, page.ratio)->GetValue(), 2000 * 50.0 / 60000 * 100, 1e-9) << page.detail;
      EXPECT_EQ(CString(number(0, page.ratio + 1)->GetCaption(nullptr)), CString("50.00")) << page.detail;
      EXPECT_NEAR(number(1, page.ratio)->GetValue(), 150.0, 1e-9) << page.detail;
      EXPECT_DOUBLE_EQ(number(1, page.ratio + 1)->GetValue(), 60.0) << page.detail;
      EXPECT_DOUBLE_EQ(number(2, page.ratio)->GetValue(), 1) << page.detail;

      src.Deal(hon, 32460, 5900, 1);
      src.Deal(tsmc, 32460, 4000, 1);
      usertest::Pump();
      ASSERT_TRUE(layout->OnQuote(nullptr, &pool, "2330.TW", colors_)) << page.detail;
      EXPECT_NEAR(number(0, page.ratio)->GetValue(), 2000 * 40.0 / 60000 * 100, 1e-9) << page.detail;
      EXPECT_NEAR(number(1, page.ratio)->GetValue(), 150.0, 1e-9) << "another symbol's row";
      EXPECT_DOUBLE_EQ(number(2, page.ratio)->GetValue(), 1) << page.detail;
      EXPECT_TRUE(layout->IsSymbolShown(nullptr, &pool, "2317.TW")) << page.detail;
      dynamic_cast<CAuthMatchReportRec*>(records->GetAt(1))->GetOrder()->DealType = 6;
      EXPECT_FALSE(layout->IsSymbolShown(nullptr, &pool, "2317.TW")) << "both rows of the symbol are two-leg orders' now";
      src.Deal(hon, 32520, 6000, 1);
      src.Deal(tsmc, 32520, 5000, 1);
      usertest::Pump();
      grid_.ResetContent(FALSE);
    }
  }
  HalpFini();
  goxStockFini();
}
