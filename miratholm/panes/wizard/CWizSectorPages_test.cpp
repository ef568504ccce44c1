// The sector pane's wizard group page: the groups and sub-groups it offers from the sector-group
// table for the keys it loaded, the national index it tells the settings object at once, and the
// keys and fields it saves.
#include "miratholm/panes/wizard/CWizSectorPages.h"

#include <gtest/gtest.h>

#include <vector>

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

// Each case: the national flag in the settings object, the stored chart type, rotation, index
// information and scatter flags and whether the table is shown; the boxes clicked; then what the
// page enables and what it saves.
TEST_F(WizSectorGroupPageTest, LayoutPageFollowsTheNationalIndexAndSavesItsValues) {
  using P = CWizSectorLayoutPage;
  const struct {
    int national, type, rotate, table;
    std::vector<int> click;
    bool field4Enabled, type2Enabled, rotateEnabled;
    int wantType, wantRotate, wantIdx, wantScatter, wantField4, wantTable;
  } cases[] = {
      {0, 2, 1, 1, {}, true, true, true, 2, 1, 1, 1, 1, 1},
      {1, 2, 1, 1, {}, false, false, false, 1, 0, 0, 0, 0, 1},
      // The table off: its boxes disabled, their values kept.
      {0, 3, 0, 1, {P::kTable, P::kType1}, false, true, true, 1, 0, 1, 1, 1, 0},
      {0, 1, 0, 1, {P::kChartRotate, P::kScatter, P::kField0 + 4}, true, true, true, 1, 1, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.national << "/" << c.type << "/" << c.click.size());
    CSectorModeData pane;
    pane.SetType(c.type);
    pane.SetChartRotate(c.rotate);
    pane.SetShowTable(c.table);
    pane.SetShowChart(1);
    pane.SetShowIdxInfo(1);
    pane.SetShowScatter(1);
    pane.SetCycleSec(10);
    pane.SetChartCycleTime(30);
    for (int i = 0; i < CSectorModeData::kFields; ++i) pane.SetShowField(i, 1);
    P page;
    page.LoadFromModeData(&pane);
    Sheet sheet(&owner_);
    sheet.AddPage(&page);
    sheet.steps.push_back([&](Sheet* s) {
      s->m_data.SetNationalIndex(c.national);  // as the group page leaves it
      s->SetActivePage(&page);
      ASSERT_TRUE(page.GetSafeHwnd());
      int cycle = 0, chartCycle = 0;
      page.m_spCycle.GetValue(cycle);
      page.m_spChartCycle.GetValue(chartCycle);
      EXPECT_EQ(10, cycle);
      EXPECT_EQ(30, chartCycle);
      for (int id : c.click) Sheet::Toggle(&page, id);
      EXPECT_EQ(c.field4Enabled, page.m_chkField[4].IsWindowEnabled() != FALSE);
      EXPECT_EQ(c.type2Enabled, page.m_rdType2.IsWindowEnabled() != FALSE);
      EXPECT_EQ(c.rotateEnabled, page.m_chkChartRotate.IsWindowEnabled() != FALSE);
      CSectorModeData out;
      out.SetNationalIndex(c.national);
      for (int i = 0; i < CSectorModeData::kFields; ++i) out.SetShowField(i, 1);
      page.SaveToModeData(&out);
      EXPECT_EQ(c.wantType, out.GetType());
      EXPECT_EQ(c.wantRotate, out.GetChartRotate());
      EXPECT_EQ(c.wantIdx, out.GetShowIdxInfo());
      EXPECT_EQ(c.wantScatter, out.GetShowScatter());
      EXPECT_EQ(c.wantField4, out.GetShowField(4));
      EXPECT_EQ(1, out.GetShowField(3));
      EXPECT_EQ(c.wantTable, out.GetShowTable());
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
  }
}

// Neither part, or no field, is refused with its message; the page stays.
TEST_F(WizSectorGroupPageTest, LayoutPageRefusesNeitherPartAndNoField) {
  for (const bool noPart : {true, false}) {
    SCOPED_TRACE(noPart);
    CSectorModeData pane;
    pane.SetShowTable(1);
    pane.SetShowChart(noPart ? 0 : 1);
    for (int i = 0; i < CSectorModeData::kFields; ++i) pane.SetShowField(i, 0);
    pane.SetShowField(0, noPart ? 1 : 0);
    CWizSectorLayoutPage page;
    page.LoadFromModeData(&pane);
    Sheet sheet(&owner_);
    sheet.AddPage(&page);
    sheet.steps.push_back([&](Sheet* s) {
      s->SetActivePage(&page);
      if (noPart) Sheet::Toggle(&page, CWizSectorLayoutPage::kTable);
      s->CloseBoxes(true);
      EXPECT_FALSE(page.Commit());
      s->CloseBoxes(false);
      EXPECT_EQ(&page, s->GetActivePage());
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
  }
}

// The font page keeps the faces it shows: a face not installed is saved as the one shown in its
// place; the title check box and the size reach the result only through Save.
TEST_F(WizSectorGroupPageTest, FontPageSavesTheFacesItShows) {
  CSectorModeData pane;
  pane.SetTextFontFace("NoSuchFace");
  pane.SetDigitFontFace("");
  pane.SetShowTitle(0);
  CWizSectorFontPage page;
  page.LoadFromModeData(&pane);
  Sheet sheet(&owner_);
  sheet.AddPage(&page);
  CString shownText, shownDigit;
  sheet.steps.push_back([&](Sheet* s) {
    s->SetActivePage(&page);
    ASSERT_TRUE(page.GetSafeHwnd());
    ASSERT_GE(page.m_cbTextFace.GetCurSel(), 0);
    page.m_cbTextFace.GetLBText(page.m_cbTextFace.GetCurSel(), shownText);
    ASSERT_GE(page.m_cbDigitFace.GetCurSel(), 0);
    page.m_cbDigitFace.GetLBText(page.m_cbDigitFace.GetCurSel(), shownDigit);
    Sheet::Toggle(&page, CWizSectorFontPage::kShowTitle);
    s->Press(IDCANCEL);
  });
  sheet.DoModal();
  CSectorModeData out;
  page.SaveToModeData(&out);
  EXPECT_STRNE("NoSuchFace", out.GetTextFontFace());
  EXPECT_STREQ(shownText, out.GetTextFontFace());
  EXPECT_STREQ(shownDigit, out.GetDigitFontFace());
  EXPECT_EQ(1, out.GetShowTitle());
}

}  // namespace
