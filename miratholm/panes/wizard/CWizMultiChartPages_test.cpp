// The multi-chart pane's wizard pages: the list, lock and symbol-id choices of the first page,
// the grid, cycling, mark and line width of the second, the refusals of Finish, and that Finish
// alone writes what they hold.
#include "miratholm/panes/wizard/CWizMultiChartPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using ListPage = CWizMultiChartListPage;
using GridPage = CWizMultiChartLayoutPage;
constexpr int kMultiChart = 12;

class WizMultiChartPagesTest : public ModeSheetTest {};

// Each case: the stored cycle mode, cycle time and line width; whether cycling is clicked and the
// line width entry picked (-1: none); what the second page shows (interval enabled, line width
// entry) and what Finish gives (cycle mode, cycle time, line width).
TEST_F(WizMultiChartPagesTest, BothPagesKeepTheirValuesUntilFinish) {
  const struct {
    int cycle, cycleTime, width;
    bool clickCycle;
    int pickWidth;
    bool intervalOn;
    int widthShown;
    int wantCycle, wantCycleTime, wantWidth;
  } cases[] = {
      {0, 10, 2, false, -1, false, 1, 0, 10, 2},
      {1, 20, 1, false, 4, true, 0, 1, 20, 5},
      // Cycling turned on takes the interval shown; turned off, the stored one stays.
      {0, 30, 3, true, -1, false, 2, 1, 30, 3},
      {1, 40, 3, true, 0, true, 2, 0, 40, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cycle * 100 + c.cycleTime);
    CMultiChartModeData pane;
    pane.SetCycleMode(c.cycle);
    pane.SetCycleTime(c.cycleTime);
    pane.SetLineWidth(c.width);
    pane.SetRow(2);
    pane.SetCol(4);
    pane.SetLockSymbol(0);
    pane.SetShowSymbolID(1);
    pane.SetMark(0);
    const CString before = SaveModeXml(pane);
    const CString listBefore = pane.GetListID(TRUE)->ToString();
    Wizard wizard(&owner_, nullptr, kMultiChart, &pane, true);
    ASSERT_EQ(3, wizard.GetPageCount());
    CModeData* data = wizard.GetChosenData();
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<ListPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, ListPage::kShowSymbolID));
      EXPECT_EQ(BST_UNCHECKED, Wizard::Checked(page, ListPage::kLock));
      EXPECT_FALSE(Wizard::Enabled(page, ListPage::kListName));
      Wizard::Toggle(page, ListPage::kLock);
      Wizard::Toggle(page, ListPage::kShowSymbolID);
      w->Press(ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<GridPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.intervalOn, Wizard::Enabled(page, GridPage::kCycleTime));
      EXPECT_EQ(c.widthShown, page->m_cbLineWidth.GetCurSel());
      if (c.clickCycle) {
        Wizard::Toggle(page, GridPage::kCycle);
        EXPECT_EQ(!c.intervalOn, Wizard::Enabled(page, GridPage::kCycleTime));
      }
      if (c.pickWidth >= 0) Wizard::Pick(page, GridPage::kLineWidth, c.pickWidth);
      Wizard::Toggle(page, GridPage::kVolChart);
      // Nothing reaches the settings before Finish.
      EXPECT_STREQ(before, SaveModeXml(*data));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CMultiChartModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantCycle, out->GetCycleMode());
    EXPECT_EQ(c.wantCycleTime, out->GetCycleTime());
    EXPECT_EQ(c.wantWidth, out->GetLineWidth());
    EXPECT_EQ(2, out->GetRow());
    EXPECT_EQ(4, out->GetCol());
    EXPECT_EQ(1, out->GetVolChart());
    EXPECT_TRUE(out->IsSymbolLocked());
    EXPECT_EQ(0, out->GetShowSymbolID());
    // The list is written back through its text form as it came.
    EXPECT_STREQ(listBefore, out->GetListID(TRUE)->ToString());
    EXPECT_STREQ(before, SaveModeXml(pane));
  }
}

// Finish with a mark asked for and no symbol given, or a grid off 1..5, keeps the wizard open on
// the second page with its one message.
TEST_F(WizMultiChartPagesTest, FinishRefusesAMissingMarkAndAGridOffItsRange) {
  const struct {
    bool mark;
    const char* rows;
    int boxes;
    const char* messages;
  } cases[] = {{true, "2", 0, "43519 "}, {false, "9", 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    CMessageBoxCloser boxes;
    boxes.Start();
    CMultiChartModeData pane;
    pane.SetMark(0);
    pane.SetMarkID("");
    Wizard wizard(&owner_, nullptr, kMultiChart, &pane, true);
    bool stillOpen = false;
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      CWnd* page = w->GetActivePage();
      ASSERT_NE(nullptr, dynamic_cast<GridPage*>(page));
      if (c.mark) Wizard::Toggle(page, GridPage::kMarkOn);
      page->GetDlgItem(GridPage::kRow)->SetWindowText(c.rows);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        stillOpen = true;
        EXPECT_EQ(2, still->GetActiveIndex());
        EXPECT_EQ(c.boxes, boxes.count);
        EXPECT_EQ(c.messages, messages_.Take());
        still->Press(IDCANCEL);
      });
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    EXPECT_TRUE(stillOpen);
    boxes.Stop();
  }
}

}  // namespace
