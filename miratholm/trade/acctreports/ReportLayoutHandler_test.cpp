// The layout handlers' shared steps: the order of the set-up and the refresh cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/WembProxy/WembProxy.h"

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/FillLayouts.h"
#include "miratholm/trade/acctreports/FinanceLayouts.h"
#include "miratholm/trade/acctreports/FutOptFillLayouts.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"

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
  CXTPReportRecord* first = records->GetAt(0);
  EXPECT_EQ(text(first, 1), CString("F1"));
  EXPECT_EQ(text(first, 6), CString("18,000.00")) << "a sale's price in the sell column";
  EXPECT_EQ(text(first, 7), CString("3"));
  EXPECT_TRUE(text(first, 9).IsEmpty());
  EXPECT_EQ(text(first, 12), CString("18,010.00"));
  EXPECT_EQ(first->GetItem(6)->GetTextColor(), colors_->GetStyleColor(4));
  CXTPReportRecord* second = records->GetAt(1);
  EXPECT_EQ(text(second, 9), CString("18,000.00")) << "a purchase's price in the buy column";
  EXPECT_EQ(second->GetItem(9)->GetTextColor(), colors_->GetStyleColor(3));
  EXPECT_EQ(text(second, 12), CString("--")) << "no live price";
  ASSERT_EQ(second->GetChilds()->GetCount(), 1);
  CXTPReportRecord* child = second->GetChilds()->GetAt(0);
  EXPECT_EQ(text(child, 2), CString("TXFB7"));
  EXPECT_TRUE(text(child, 1).IsEmpty()) << "the leg names no order of its own";
  EXPECT_EQ(text(child, 12), CString("18,020.00"));
  EXPECT_EQ(layout.GetTitle(), ReportText(50219));
  EXPECT_EQ(colors_.use_count(), 1);
}

// The grouped fill pages show the store's price groups: a row of each group's totals with its
// fills under it, by order number on page 4 and by side (a fill per symbol) on page 5; a store
// without fills has nothing for them.
TEST_F(ReportLayout, TheGroupedFillPagesShowTheStoresPriceGroups) {
  // Stock fill messages as "order symbol side shares price time".
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& record, ReportMessageFill* out) {
    char order[8] = {}, symbol[8] = {}, time[8] = {}, side = 0;
    if (std::sscanf(record.c_str(), "%7s %7s %c %lld %lf %7s", order, symbol, &side, &out->shares, &out->price, time) != 6)
      return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    out->side = side;
    out->time = time;
    return TRUE;
  };
  COrderHelper answer(readers);
  Messages fills({"A1 2330 B 1000 574 090100", "A2 2330 S 1000 571 090300", "A1 2330 B 3000 578 090200",
                  "A3 2317 B 2000 100.5 090400"});
  answer.SetMsgData(&fills);
  auto text = [](CXTPReportRecord* r, int i) { return CString(r->GetItem(i)->GetCaption(nullptr)); };
  const struct {
    int page, groupType;
    const char* firstQty;    // the first group's total
    const char* firstPrice;  // its average price
    const char* firstTime;   // its latest fill
    int firstChildren;
  } pages[] = {{4, 0, "4,000", "577.00", "09:02:00", 2}, {5, 1, "6,000", "418.17", "09:04:00", 2}};
  for (const auto& p : pages) {
    std::unique_ptr<CFillLayout> layout = MakeFillLayout(p.page, &grid_, &fonts_, "ReportLayoutTest");
    ASSERT_TRUE(layout->IsReady());
    EXPECT_FALSE(layout->Refresh(COrderHelper(readers), nullptr, colors_, SB_TOP, 0, TRUE)) << "no price view";
    EXPECT_EQ(grid_.GetRecords()->GetCount(), 0);
    ASSERT_TRUE(layout->Refresh(answer, nullptr, colors_, SB_TOP, 0, TRUE)) << p.page;
    const CGroupOrderMatchVector* groups = answer.ViewLayoutMatchPrice(p.groupType);
    ASSERT_NE(groups, nullptr);
    CXTPReportRecords* records = grid_.GetRecords();
    ASSERT_EQ(records->GetCount(), static_cast<int>(groups->size())) << p.page;
    for (int i = 0; i < records->GetCount(); ++i)
      EXPECT_EQ(records->GetAt(i)->GetChilds()->GetCount(), static_cast<int>((*groups)[static_cast<size_t>(i)].fills.size()))
          << p.page << " group " << i;
    CXTPReportRecord* first = records->GetAt(0);
    EXPECT_EQ(text(first, 4), CString(p.firstQty)) << p.page;
    EXPECT_EQ(text(first, 5), CString(p.firstPrice)) << p.page;
    EXPECT_EQ(text(first, 0), CString(p.firstTime)) << p.page;
    EXPECT_EQ(first->GetChilds()->GetCount(), p.firstChildren) << p.page;
    EXPECT_EQ(colors_.use_count(), 1);
  }
  // Page 5: the buys' 2330 fills summed into one, the sells in a group of their own.
  CXTPReportRecord* tsmc = grid_.GetRecords()->GetAt(0)->GetChilds()->GetAt(0);
  EXPECT_EQ(text(tsmc, 3), CString("2330"));
  EXPECT_EQ(text(tsmc, 4), CString("4,000"));
  EXPECT_EQ(text(tsmc, 7), CString("2"));
  EXPECT_EQ(text(grid_.GetRecords()->GetAt(1), 2), ReportText(50050)) << "the sells";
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
  EXPECT_EQ(CString(grid_.GetRecords()->GetAt(0)->GetItem(3)->GetCaption(nullptr)), CString("20261215"));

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
  EXPECT_EQ(colors_.use_count(), 1);
}

}  // namespace
