// The time-and-sales pane's wizard display page: the display type radios and the controls they
// enable, the speed and column entries shown and picked, the layout that shows its own controls,
// the choices that reach the settings at once and the values that only Finish writes.
#include "miratholm/panes/wizard/CWizTSPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizTSDisplayPage;
constexpr int kTS = 5;

class WizTSPagesTest : public ModeSheetTest {};

// Each case: the stored type, marquee speed, columns and layout; the type radio chosen (0: none),
// the speed and column entries picked (-1: none) and whether the layout entry is picked; what the
// page shows (speed entry, column entry, marquee speed enabled, columns enabled, the layout-0
// controls visible) and what Finish gives (type, speed, columns, layout).
TEST_F(WizTSPagesTest, TypeAndLayoutRulesAndFinishWritesTheWorkingValues) {
  const struct {
    int type, marquee, column, uiType;
    int choose, pickMarquee, pickColumn;
    bool pickLayout;
    int marqueeShown, columnShown;
    bool marqueeOn, columnOn, layout0;
    int wantType, wantMarquee, wantColumn, wantUIType;
  } cases[] = {
      // A list: its columns, header and marks enabled, the speed not.
      {1, 3, 2, 0, 0, -1, -1, false, 1, 1, false, true, true, 1, 3, 2, 0},
      // A marquee: the speed alone.
      {2, 6, 5, 0, 0, -1, -1, false, 2, 4, true, false, true, 2, 6, 5, 0},
      // A type that is neither enables nothing and stays; columns off 1..5 show none and stay.
      {7, 0, 9, 0, 0, -1, -1, false, 0, -1, false, false, true, 7, 0, 9, 0},
      // Choosing and picking give the radio's type, three times the speed entry, the column entry's number.
      {1, 0, 1, 0, Page::kTypeMarquee, 2, -1, false, 0, 0, false, true, true, 2, 6, 1, 0},
      {2, 3, 1, 0, Page::kTypeList, -1, 3, false, 1, 0, true, false, true, 1, 3, 4, 0},
      // The offered layout: layout 1's controls; a stored layout 0 takes it when picked.
      {1, 0, 1, 1, 0, -1, -1, false, 0, 0, false, true, false, 1, 0, 1, 1},
      {1, 0, 1, 0, 0, -1, -1, true, 0, 0, false, true, true, 1, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.uiType * 100 + c.choose);
    VURModeData pane;
    pane.SetType(c.type);
    pane.SetMarqueeData(c.marquee);
    pane.SetColumn(c.column);
    pane.SetUIType(c.uiType);
    pane.SetSortField(0);
    pane.SetShowHeader(1);
    const CString before = SaveModeXml(pane);
    Wizard wizard(&owner_, nullptr, kTS, &pane, true);
    ASSERT_EQ(3, wizard.GetPageCount());
    CModeData* data = wizard.GetChosenData();
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.type == 1, Wizard::Checked(page, Page::kTypeList) == BST_CHECKED);
      EXPECT_EQ(c.type == 2, Wizard::Checked(page, Page::kTypeMarquee) == BST_CHECKED);
      EXPECT_EQ(c.marqueeShown, page->m_cbMarquee.GetCurSel());
      EXPECT_EQ(c.columnShown, page->m_cbColumn.GetCurSel());
      EXPECT_EQ(c.marqueeOn, Wizard::Enabled(page, Page::kMarquee));
      EXPECT_EQ(c.columnOn, Wizard::Enabled(page, Page::kColumn));
      EXPECT_EQ(c.columnOn, Wizard::Enabled(page, Page::kHeader));
      EXPECT_EQ(1, page->m_cbUIType.GetCount());
      EXPECT_EQ(c.layout0, Wizard::Visible(page, Page::kList));
      EXPECT_EQ(!c.layout0, Wizard::Visible(page, Page::kSort0));
      if (c.choose) {
        Wizard::Choose(page, c.choose, {Page::kTypeList, Page::kTypeMarquee});
        EXPECT_EQ(c.choose == Page::kTypeMarquee, Wizard::Enabled(page, Page::kMarquee));
        EXPECT_EQ(c.choose == Page::kTypeList, Wizard::Enabled(page, Page::kColumn));
      }
      if (c.pickMarquee >= 0) Wizard::Pick(page, Page::kMarquee, c.pickMarquee);
      if (c.pickColumn >= 0) Wizard::Pick(page, Page::kColumn, c.pickColumn);
      Wizard::Toggle(page, Page::kHeader);
      // Nothing but the layout and the sort order reaches the settings before Finish.
      EXPECT_STREQ(before, SaveModeXml(*data));
      if (c.pickLayout) {
        Wizard::Pick(page, Page::kUIType, 0);
        EXPECT_FALSE(Wizard::Visible(page, Page::kList));
        EXPECT_TRUE(Wizard::Visible(page, Page::kSort1));
      }
      Wizard::Choose(page, Page::kSort1, {Page::kSort0, Page::kSort1});
      EXPECT_EQ(1, dynamic_cast<VURModeData*>(data)->GetSortField());
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<VURModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantType, out->GetType());
    EXPECT_EQ(c.wantMarquee, out->GetMarqueeData());
    EXPECT_EQ(c.wantColumn, out->GetColumn());
    EXPECT_EQ(c.wantUIType, out->GetUIType());
    EXPECT_EQ(1, out->GetSortField());
    EXPECT_EQ(0, out->GetShowHeader());
    EXPECT_STREQ(before, SaveModeXml(pane));
  }
}

// The field page follows the display page on the wizard's own settings object.
TEST_F(WizTSPagesTest, FieldPageFollowsTheDisplayPage) {
  VURModeData pane;
  Wizard wizard(&owner_, nullptr, kTS, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    ASSERT_NE(nullptr, dynamic_cast<Page*>(w->GetActivePage()));
    w->Press(ID_WIZNEXT);
  });
  wizard.steps.push_back([&](Wizard* w) {
    ASSERT_NE(nullptr, dynamic_cast<CWizTSFieldPage*>(w->GetActivePage()));
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  EXPECT_NE(nullptr, dynamic_cast<VURModeData*>(wizard.TakeResult().get()));
}

}  // namespace
