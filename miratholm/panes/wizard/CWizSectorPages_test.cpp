// The sector pane's wizard group page: the groups and sub-groups it offers from the sector-group
// table for the keys it loaded, the national index it tells the settings object at once, and the
// keys and fields it saves.
#include "miratholm/panes/wizard/CWizSectorPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

using Sheet = TStepSheet<CSectorModePropertySheet>;

class WizSectorGroupPageTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[9] = &def_;
    CSectorGroupTable::Get().SetRows({{"Industry", "IND", "1", "Semis", "24"},
                                      {"Industry", "IND", "1", "Semis", "24"},
                                      {"Industry", "IND", "1", "Parts", "28"},
                                      {"short", "row"},
                                      {"National", "TSE", "0", "", ""},
                                      {"Concept", "CON", "1", "AI", "AI"}});
  }
  void TearDown() override {
    CSectorGroupTable::Get().SetRows({});
    ModeSheetTest::TearDown();
  }
  CSectorModeData def_;
};

// Each case: the stored group and sub-group keys, the group and sub-group entries picked (-1:
// none); the group entry and sub-group count shown, whether the sub-group list is enabled; the
// keys and national flag saved.
TEST_F(WizSectorGroupPageTest, OffersTheTablesGroupsAndSavesTheChoice) {
  const struct {
    const char *group, *sub;
    int pickGroup, pickSub;
    int shownGroup, subCount;
    bool subEnabled;
    const char *wantGroup, *wantSub;
    int wantNational;
  } cases[] = {
      {"ind", "ind,28", -1, -1, 0, 2, true, "IND", "IND,28", 0},  // keys match in any case
      {"GONE", "GONE,1", -1, -1, 0, 2, true, "IND", "IND,24", 0},  // gone: the first group and sub-group
      {"", "", -1, -1, 0, 2, true, "IND", "IND,24", 0},
      {"IND", "IND,24", 2, -1, 0, 2, true, "CON", "CON,AI", 0},
      {"IND", "IND,24", -1, 1, 0, 2, true, "IND", "IND,28", 0},
      // The national index: one empty sub-group, the list disabled.
      {"IND", "IND,24", 1, -1, 0, 2, false, "TSE", "TSE,", 1},
      {"TSE", "", -1, -1, 1, 1, false, "TSE", "TSE,", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << "/" << c.pickGroup << "/" << c.pickSub);
    CSectorModeData pane;
    pane.SetGroupID("OLD");
    pane.SetGroupIdx(c.group);
    pane.SetGroupSubIdx(c.sub);
    for (int i = 0; i < CSectorModeData::kFields; ++i) pane.SetShowField(i, 1);
    CWizSectorGroupPage page;
    page.LoadFromModeData(&pane);
    Sheet sheet(&owner_);
    sheet.AddPage(&page);
    sheet.steps.push_back([&](Sheet* s) {
      s->SetActivePage(&page);
      ASSERT_TRUE(page.GetSafeHwnd());
      EXPECT_EQ(3, page.m_cbGroup.GetCount());
      EXPECT_EQ(c.shownGroup, page.m_cbGroup.GetCurSel());
      EXPECT_EQ(c.subCount, page.m_cbSubGroup.GetCount());
      if (c.pickGroup >= 0) {
        page.m_cbGroup.SetCurSel(c.pickGroup);
        Sheet::Notify(page, CWizSectorGroupPage::kGroup, CBN_SELCHANGE);
      }
      if (c.pickSub >= 0) {
        page.m_cbSubGroup.SetCurSel(c.pickSub);
        Sheet::Notify(page, CWizSectorGroupPage::kSubGroup, CBN_SELCHANGE);
      }
      EXPECT_EQ(c.subEnabled, page.m_cbSubGroup.IsWindowEnabled() != FALSE);
      // The flag reaches the settings object at once; the keys wait for Finish.
      EXPECT_EQ(c.wantNational, s->m_data.GetNationalIndex());
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
    CSectorModeData out;
    for (int i = 0; i < CSectorModeData::kFields; ++i) out.SetShowField(i, 1);
    page.SaveToModeData(&out);
    EXPECT_STREQ("OLD", out.GetGroupID());
    EXPECT_STREQ(c.wantGroup, out.GetGroupIdx());
    EXPECT_STREQ(c.wantSub, out.GetGroupSubIdx());
    EXPECT_EQ(c.wantNational, out.GetNationalIndex());
    for (int i = 0; i < CSectorModeData::kFields; ++i) EXPECT_EQ(c.wantNational && i >= 4 ? 0 : 1, out.GetShowField(i)) << i;
  }
}

// Without the table the lists stay empty and the loaded keys are saved as they were.
TEST_F(WizSectorGroupPageTest, WithoutTheTableTheKeysStay) {
  CSectorGroupTable::Get().SetRows({});
  CSectorModeData pane;
  pane.SetGroupIdx("IND");
  pane.SetGroupSubIdx("IND,28");
  pane.SetNationalIndex(1);
  CWizSectorGroupPage page;
  page.LoadFromModeData(&pane);
  Sheet sheet(&owner_);
  sheet.AddPage(&page);
  sheet.steps.push_back([&](Sheet* s) {
    s->SetActivePage(&page);
    EXPECT_EQ(0, page.m_cbGroup.GetCount());
    EXPECT_EQ(0, page.m_cbSubGroup.GetCount());
    s->Press(IDCANCEL);
  });
  sheet.DoModal();
  CSectorModeData out;
  page.SaveToModeData(&out);
  EXPECT_STREQ("IND", out.GetGroupIdx());
  EXPECT_STREQ("IND,28", out.GetGroupSubIdx());
  EXPECT_EQ(0, out.GetNationalIndex());
}

}  // namespace
