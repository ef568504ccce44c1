// The gains views against the brokerage double: the unrealised gains of each kind of holding
// from the UnGains pair and the realised gains of the sales from the Gains pair, each row's
// cells read from the books' answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/view/GainsViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "platform/display/display.h"

namespace {

using query_views_test::QueryViews;

class GainsViews : public QueryViews {
 protected:
  static std::vector<std::string> RowTexts(CLombReportCtrl* grid, int row, int cells) {
    std::vector<std::string> out;
    for (int i = 0; i < cells; ++i) out.push_back(Cell(grid, row, i).GetString());
    return out;
  }
  // A picture of the view, when asked for.
  static void Shot(CWnd* view, const std::string& name) {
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
};

// Cash 2330 (2,000 at 500, the rig's), margin and short 2317 (1,000 at 90 and at 110), both
// at 100 now: each kind in its own rows, the kind's last cells its own.
TEST_F(GainsViews, EachKindOfHoldingListsItsRowsWithTheCellsOfItsKind) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.SetHolding("A123", "2317", 1, 1000, 90.0);
  books.SetHolding("A123", "2317", 2, 1000, 110.0);
  ASSERT_NE(CRuntimeClass::FromName("CViewStockUnrealizedGL"), nullptr) << "the trade screens make it by its name";
  auto* view = MakeView<CViewStockUnrealizedGL>();
  const struct {
    int kind;
    CRuntimeClass* row;
    std::vector<std::string> cells;
  } cases[] = {
      // value less fee and tax less cost; the cost base
      {0, RUNTIME_CLASS(CViewStockUnrealizedGLOT0Rec),
       {"2,000", "500.00", "1,000,000.00", "580.00", "1,160,000.00", "154,867", "1,000,000"}},
      // the gain without interest accrued, and the financed 60%
      {5, RUNTIME_CLASS(CViewStockUnrealizedGLOT5Rec),
       {"1,000", "90.00", "90,000.00", "100.00", "100,000.00", "9,558", "90,000", "9,558", "54,000"}},
      // the proceeds held as collateral, the sale's price and the fee of buying back
      {6, RUNTIME_CLASS(CViewStockUnrealizedGLOT6Rec),
       {"1,000", "110.00", "110,000.00", "100.00", "100,000.00", "9,858", "110,000", "110.00", "142"}},
  };
  for (int i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.kind);
    view->GetKindCombo().SetCurSel(i);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(view->GetKindCombo().GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view->GetKindCombo().GetSafeHwnd()));
    ASSERT_EQ(view->GetKind(), c.kind);
    ASSERT_TRUE(RunQuery(view));
    CLombReportCtrl* grid = view->GetGrid();
    ASSERT_EQ(grid->GetRecords()->GetCount(), 1) << "only the holding of the kind";
    EXPECT_TRUE(grid->GetRecords()->GetAt(0)->IsKindOf(c.row));
    // A cash holding's row ends with its labelled buttons.
    if (c.kind == 0) {
      EXPECT_NE(dynamic_cast<CLombTextButtonsItem*>(grid->GetRecords()->GetAt(0)->GetItem(static_cast<int>(c.cells.size()) + 1)), nullptr);
    }
    EXPECT_EQ(grid->GetColumns()->GetCount(), static_cast<int>(c.cells.size()) + 1);
    const std::vector<std::string> texts = RowTexts(grid, 0, static_cast<int>(c.cells.size()) + 1);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.cells);
    EXPECT_NE(texts[0].find(c.kind == 0 ? "2330" : "2317"), std::string::npos);
    Shot(view, "unrealized_gl_" + std::to_string(c.kind) + ".png");
  }
}

TEST_F(GainsViews, TheRealisedGainsListEachSaleAndTheirTotalUnderThem) {
  FillOrder(PlaceOrder("2330", "S", "1", "575"), 1000, 575.0);
  FillOrder(PlaceOrder("2330", "S", "1", "570"), 1000, 570.0);
  ASSERT_NE(CRuntimeClass::FromName("CViewStockRealizedGL"), nullptr);
  auto* view = MakeView<CViewStockRealizedGL>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 3) << "two sales and the total";
  ASSERT_TRUE(grid->GetRecords()->GetAt(0)->IsKindOf(RUNTIME_CLASS(CViewStockRealizedGLRec)));
  ASSERT_TRUE(grid->GetRecords()->GetAt(2)->IsKindOf(RUNTIME_CLASS(CViewStockRealizedGLSummaryRec)));
  // The sales' day is the books' day.
  const std::string day = server_->Ledger().Today();
  const std::string today = day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
  // 575,000 less the fee (819) and the tax (1,725); the lot's cost at 500; gain and its rate.
  const std::vector<std::string> first = RowTexts(grid, 0, 9);
  EXPECT_EQ(first[0], today);
  EXPECT_NE(first[1].find("2330"), std::string::npos);
  EXPECT_EQ(first[2], (TradeString(kStrOTCash) + TradeString(37144)).GetString());
  EXPECT_EQ(std::vector<std::string>(first.begin() + 3, first.end()),
            (std::vector<std::string>{"1,000", "575.00", "572,456", "500,000", "72,456", "14.49"}));
  // 570,000 less 812 and 1,710.
  EXPECT_EQ(Cell(grid, 1, 7), "67,478");
  // The total: the costs, the gains and the rate of their sums.
  EXPECT_EQ(RowTexts(grid, 2, 4), (std::vector<std::string>{"", "1,000,000", "139,934", "13.99"}));
  Shot(view, "realized_gl.png");
}

// The realised gains cover the 30 calendar days up to the market's day, the day the books date
// the sales by, however far the machine's own date lies from it (here a leap year's 1 March).
TEST_F(GainsViews, TheRealisedGainsCoverTheMarketsThirtyDaysUpToItsDay) {
  std::tm at{};
  at.tm_year = 2028 - 1900;
  at.tm_mon = 2;
  at.tm_mday = 1;
  at.tm_hour = 10;
  at.tm_isdst = -1;
  const long long market = static_cast<long long>(std::mktime(&at));
  server_->Ledger().SetClock([market] { return market; });
  ASSERT_NO_FATAL_FAILURE(tradetest::TellMarketClock(*server_));
  long from = 0, to = 0;
  CViewStockRealizedGL::GetDateRange(&from, &to);
  EXPECT_EQ(from, 20280131);
  EXPECT_EQ(to, 20280301);
  FillOrder(PlaceOrder("2330", "S", "1", "575"), 1000, 575.0);
  auto* view = MakeView<CViewStockRealizedGL>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2) << "the sale and the total";
  EXPECT_EQ(RowTexts(grid, 0, 1)[0], "2028/03/01");
}

}  // namespace
