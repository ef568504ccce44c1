// The advance/decline pane's wizard pages: the series, chart type, overlap and line width rules
// of the first page, the title of the second, and that Finish alone writes what they hold.
#include "miratholm/panes/wizard/CWizAdvPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kAdv = 3;

class WizAdvPagesTest : public ModeSheetTest {};

// Each case: the stored series, type, overlap and line width; the series entry and line width
// entry picked (-1: none) and whether the title is clicked on the second page; what the first
// page shows (radios enabled, overlap ticked and enabled, line width entry) and what Finish gives.
TEST_F(WizAdvPagesTest, SeriesRulesAndFinishWritesTheWorkingValues) {
  const struct {
    int series, type, overlap, width;
    int pickSeries, pickWidth;
    bool clickTitle;
    bool radiosOn, overlapTicked, overlapOn;
    int widthShown;
    int wantSeries, wantType, wantOverlap, wantWidth, wantTitle;
  } cases[] = {
      // A stored bars-only series: bars, no overlap, the first entry shown; kept as it was.
      {11, 1, 1, 2, -1, -1, false, false, false, true, 1, 11, 2, 0, 2, 1},
      // Another series disables the overlap and keeps its value.
      {1, 1, 1, 3, 2, -1, true, true, true, false, 2, 3, 1, 1, 3, 0},
      // A width off 1..5 shows none and stays until one is picked.
      {2, 2, 0, 7, -1, -1, false, true, false, false, -1, 2, 2, 0, 7, 1},
      {2, 2, 0, 7, -1, 3, false, true, false, false, -1, 2, 2, 0, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series * 100 + c.pickSeries * 10 + c.pickWidth);
    CAdvModeData pane;
    pane.SetAdvID(c.series);
    pane.SetType(c.type);
    pane.SetOverlap(c.overlap);
    pane.SetLineWidth(c.width);
    pane.SetShowTitle(1);
    const CString before = SaveModeXml(pane);
    Wizard wizard(&owner_, nullptr, kAdv, &pane, true);
    ASSERT_EQ(3, wizard.GetPageCount());
    CModeData* data = wizard.GetChosenData();
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizAdvTypePage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.radiosOn, Wizard::Enabled(page, CWizAdvTypePage::kType1));
      EXPECT_EQ(c.series == 11 ? 2 : c.type, Wizard::Checked(page, CWizAdvTypePage::kType2) ? 2 : 1);
      EXPECT_EQ(c.overlap && c.series != 11, Wizard::Checked(page, CWizAdvTypePage::kOverlap) == BST_CHECKED);
      // The overlap follows the entry shown, series 1 for a stored bars-only series.
      EXPECT_EQ(c.series == 1 || c.series == 11, Wizard::Enabled(page, CWizAdvTypePage::kOverlap));
      EXPECT_EQ(c.widthShown, page->m_cbLineWidth.GetCurSel());
      if (c.pickSeries >= 0) {
        Wizard::Pick(page, CWizAdvTypePage::kSeries, c.pickSeries);
        Wizard::Notify(page, CWizAdvTypePage::kSeries, CBN_SELCHANGE);
      }
      if (c.pickWidth >= 0) {
        Wizard::Pick(page, CWizAdvTypePage::kLineWidth, c.pickWidth);
        Wizard::Notify(page, CWizAdvTypePage::kLineWidth, CBN_SELCHANGE);
      }
      EXPECT_EQ(c.overlapTicked, Wizard::Checked(page, CWizAdvTypePage::kOverlap) == BST_CHECKED);
      EXPECT_EQ(c.overlapOn, Wizard::Enabled(page, CWizAdvTypePage::kOverlap));
      w->Press(ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizAdvFontPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, CWizAdvFontPage::kShowTitle));
      if (c.clickTitle) Wizard::Toggle(page, CWizAdvFontPage::kShowTitle);
      // Nothing reaches the settings before Finish.
      EXPECT_STREQ(before, SaveModeXml(*data));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CAdvModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantSeries, out->GetAdvID());
    EXPECT_EQ(c.wantType, out->GetType());
    EXPECT_EQ(c.wantOverlap, out->GetOverlap());
    EXPECT_EQ(c.wantWidth, out->GetLineWidth());
    EXPECT_EQ(c.wantTitle, out->GetShowTitle());
    EXPECT_STREQ(before, SaveModeXml(pane));
  }
}

}  // namespace
