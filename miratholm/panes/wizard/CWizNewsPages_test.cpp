// The news pane's wizard display page: the layout radios with the detail window and the speed
// list that follow them, the speed entry a stored speed shows, and that Finish alone writes what
// the page holds.
#include "miratholm/panes/wizard/CWizNewsPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizNewsDisplayPage;
constexpr int kNews = 11;

class WizNewsPagesTest : public ModeSheetTest {};

// Each case: the stored type, detail window and speed; the layout radio chosen (0: none) and the
// speed entry picked (-1: none); what the page shows (checked radio, speed entry, speed enabled)
// and what Finish writes (type, detail window, speed).
TEST_F(WizNewsPagesTest, LayoutRulesAndFinishWritesTheWorkingValues) {
  const struct {
    int type, detail, speed;
    int choose, pickSpeed;
    int radioShown, speedShown;
    bool speedOn;
    int wantType, wantDetail, wantSpeed;
  } cases[] = {
      // Headlines with the story follow their detail window once shown.
      {2, 0, 2, 0, -1, Page::kWithStory, 1, false, 2, 1, 2},
      // Speeds off 1..3 show the middle entry and are written back untouched.
      {1, 0, 0, 0, -1, Page::kHeadlines, 1, false, 1, 0, 0},
      {3, 1, 4, 0, -1, Page::kTicker, 1, true, 3, 0, 4},
      {3, 0, 3, 0, 0, Page::kTicker, 2, true, 3, 0, 1},
      {3, 0, 1, 0, -1, Page::kTicker, 0, true, 3, 0, 1},
      // Choosing a layout sets its detail window.
      {3, 0, 2, Page::kWithStory, -1, Page::kTicker, 1, true, 2, 1, 2},
      {2, 1, 2, Page::kHeadlines, 2, Page::kWithStory, 1, false, 1, 0, 3},
      // A type off 1..3 checks no layout and is written back as it came.
      {7, 1, 2, 0, -1, 0, 1, true, 7, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.speed * 100 + c.choose);
    CNewsModeData pane;
    pane.SetType(c.type);
    pane.m_nShowDetailWnd = c.detail;
    pane.m_nSpeed = c.speed;
    pane.m_nShowTitle = 1;
    const CString before = SaveModeXml(pane);
    Wizard wizard(&owner_, nullptr, kNews, &pane, true);
    ASSERT_EQ(3, wizard.GetPageCount());
    CModeData* data = wizard.GetChosenData();
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      for (int id : {Page::kHeadlines, Page::kWithStory, Page::kTicker}) {
        EXPECT_EQ(id == c.radioShown, Wizard::Checked(page, id) == BST_CHECKED) << id;
      }
      EXPECT_EQ(c.speedShown, page->m_cbSpeed.GetCurSel());
      if (c.choose) {
        Wizard::Choose(page, c.choose, {Page::kHeadlines, Page::kWithStory, Page::kTicker});
        EXPECT_EQ(c.choose == Page::kTicker, Wizard::Enabled(page, Page::kSpeed));
      } else {
        EXPECT_EQ(c.speedOn, Wizard::Enabled(page, Page::kSpeed));
      }
      if (c.pickSpeed >= 0) Wizard::Pick(page, Page::kSpeed, c.pickSpeed);
      Wizard::Toggle(page, Page::kShowTitle);
      // Nothing reaches the settings before Finish.
      EXPECT_STREQ(before, SaveModeXml(*data));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CNewsModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantType, out->GetType());
    EXPECT_EQ(c.wantDetail, out->m_nShowDetailWnd);
    EXPECT_EQ(c.wantSpeed, out->m_nSpeed);
    EXPECT_EQ(0, out->m_nShowTitle);
    EXPECT_STREQ(before, SaveModeXml(pane));
  }
}

// The filter page follows the display page on the wizard's own settings object: a filter it turns
// on reaches the result with what the display page holds.
TEST_F(WizNewsPagesTest, FilterPageFollowsAndFinishWritesBothPages) {
  CNewsModeData pane;
  pane.SetType(1);
  Wizard wizard(&owner_, nullptr, kNews, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = dynamic_cast<Page*>(w->GetActivePage());
    ASSERT_NE(nullptr, page);
    Wizard::Choose(page, Page::kTicker, {Page::kHeadlines, Page::kWithStory, Page::kTicker});
    w->Press(ID_WIZNEXT);
  });
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = dynamic_cast<CWizNewsFilterPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, page);
    Wizard::Toggle(page, 1183);
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* out = dynamic_cast<CNewsModeData*>(result.get());
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(3, out->GetType());
  EXPECT_EQ(1, out->m_nFilterSymbol);
  EXPECT_EQ(0, pane.m_nFilterSymbol);
}

}  // namespace
