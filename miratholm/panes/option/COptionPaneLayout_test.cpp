// The option pane's two sides over the simulated market's TXO chain: how each grid's columns
// take the grid's width, with and without the parity columns, in a wide and a narrow pane.
#include "miratholm/panes/option/COptionPaneWnd.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/quote/PaneTestRig.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

class LayoutPane : public COptionPaneWnd {
 public:
  COptionModeData settings;
  COptionModeData* GetOptionModeData() override { return &settings; }
};

class OptionLayoutTest : public pane_test::Fixture<pane_test::Host<CFrameWnd>> {
 protected:
  OptionLayoutTest() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.05;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("optionlayout", 1900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    COptionTable::Get().SetRows({});
  }
  void TearDown() override {
    StopAll(pane_);
    COptionTable::Get().SetRows({});
  }
  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  LayoutPane* pane_ = nullptr;
};

// Columns that fit share the spare room: the grid is filled from its left edge to its right,
// no column is narrower than its width and the widths themselves stay as measured. Columns
// that do not fit keep their widths, from the grid's left (the last one cut).
TEST_F(OptionLayoutTest, EachSidesColumnsFillItsGridWhenTheyFitAndKeepTheirWidthsWhenNot) {
  const struct {
    int arbitrage, width;
    bool fits;
  } cases[] = {{1, 1890, true}, {0, 1890, true}, {1, 1200, true}, {1, 420, false}, {0, 360, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "arbitrage " << c.arbitrage << ", width " << c.width);
    pane_ = new LayoutPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetShowArbitrage(c.arbitrage);
    CUIntArray titles;
    for (UINT id : {49u, 50u, 48u, 78u, 52u}) titles.Add(id);
    pane_->settings.SetTitleID(titles);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
    pane_->OnInitialUpdate();
    Pump();
    // Grown from nothing, as a page's cell is.
    for (int w : {200, c.width}) {
      pane_->MoveWindow(0, 0, w, 600, TRUE);
      Pump();
    }
    for (COptionGridWnd* g : {&pane_->CallGrid(), &pane_->PutGrid()}) {
      SCOPED_TRACE(g->GetDlgCtrlID());
      CRect rc;
      g->GetClientRect(&rc);
      ASSERT_GT(rc.Width(), 0);
      CUIntArray computed;
      g->GetComputedWidths(computed);
      const int n = g->GetColumnCount();
      ASSERT_EQ(n, c.arbitrage && g == &pane_->PutGrid() ? 9 : 5);
      int sum = 0;
      for (int i = 0; i < n; ++i) sum += static_cast<int>(computed[i]);
      ASSERT_EQ(sum < rc.Width(), c.fits);
      int x = 0;
      for (int i = 0; i < n; ++i) {
        CGridColumn col;
        ASSERT_TRUE(g->GetColumnInfo(i, &col));
        EXPECT_EQ(col.width, static_cast<int>(computed[i])) << i;
        if (!col.shown) {
          EXPECT_FALSE(c.fits) << i;
          break;
        }
        EXPECT_EQ(col.rect.left, x) << i;
        if (c.fits) {
          EXPECT_GE(col.rect.right - col.rect.left, col.width) << i;
        } else if (col.rect.right <= rc.right) {
          EXPECT_EQ(col.rect.right - col.rect.left, col.width) << i;
        }
        x = col.rect.right;
      }
      if (c.fits) {
        EXPECT_EQ(x, rc.right) << "the last column ends at the grid's right edge";
      }
      int whole = 0;
      EXPECT_EQ(g->GetFirstVisibleColumn(whole), 0);
      EXPECT_EQ(whole, 1);
      EXPECT_EQ(g->GetLastVisibleColumn(whole) == n - 1 && whole == 1, c.fits);
    }
    // The arrows scroll only columns that do not all show.
    EXPECT_EQ(pane_->IsArrowShown(COptionPaneWnd::kIdArrowCallFwd), !c.fits);
    pane_->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
}

}  // namespace
