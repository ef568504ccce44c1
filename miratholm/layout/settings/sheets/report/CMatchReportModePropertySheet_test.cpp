// The match-report settings sheet on its settings object: the display page shows and commits the
// list or ticker with its speed, the title and the report kinds, and the sheet restores and saves
// mode 14's defaults.
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

using Sheet = TStepSheet<CMatchReportModePropertySheet>;

class MatchReportSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[14] = &def_;
  }
  CMatchReportModeData def_;
};

TEST_F(MatchReportSheetTest, DisplayPageShowsAndCommits) {
  struct Case {
    int showType, speed;
    std::vector<UINT> kinds;
    int shownSpeed;
    bool kind1, kind2;
  };
  for (const Case& c : {Case{0, 4, {}, 2, true, true}, Case{1, 1, {2}, 0, false, true}, Case{1, 0, {1, 7}, 2, true, false}}) {
    Sheet sheet(&owner_);
    CMatchReportModeData& d = sheet.m_data;
    d.SetShowType(c.showType);
    d.m_nSpeed = c.speed;
    CUIntArray kinds;
    for (UINT k : c.kinds) kinds.Add(k);
    d.SetShowTypes(&kinds);
    sheet.steps.push_back([&](Sheet* s) {
      CMatchReportDisplayPage& p = s->m_pageDisplay;
      if (c.showType == 0) Shot(s, "match_report_sheet_display.png");
      EXPECT_EQ(c.showType == 1, p.m_cbSpeed.IsWindowEnabled() != FALSE);
      EXPECT_EQ(c.shownSpeed, p.m_cbSpeed.GetCurSel());
      EXPECT_EQ(c.kind1, p.m_chkKind1.GetCheck() == BST_CHECKED);
      EXPECT_EQ(c.kind2, p.m_chkKind2.GetCheck() == BST_CHECKED);
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(c.shownSpeed + 1, d.m_nSpeed) << c.speed;  // 0 and 4 are saved back as 3
  }
}

TEST_F(MatchReportSheetTest, ClearedKindsMeanBothAndTheRadiosWaitForOk) {
  Sheet sheet(&owner_);
  CMatchReportModeData& d = sheet.m_data;
  sheet.steps.push_back([&](Sheet* s) {
    CMatchReportDisplayPage& p = s->m_pageDisplay;
    p.m_chkKind1.SetCheck(BST_UNCHECKED);
    p.m_chkKind2.SetCheck(BST_UNCHECKED);
    p.m_rdList.SetCheck(BST_UNCHECKED);
    p.m_rdTicker.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1162);
    EXPECT_TRUE(p.m_cbSpeed.IsWindowEnabled());
    EXPECT_EQ(0, d.GetShowType());  // nothing before OK
    p.m_chkTitle.SetCheck(BST_UNCHECKED);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.GetShowType());
  EXPECT_EQ(0, d.GetShowTitle());
  EXPECT_EQ(-1, SaveModeXml(d).Find("DisType=\"1"));  // stored empty
  CUIntArray kinds;
  d.GetShowTypes(&kinds);
  EXPECT_EQ("1,2,", ModeListText(kinds));
}

TEST_F(MatchReportSheetTest, RestoresAndSavesTheDefaults) {
  def_.m_nSpeed = 1;
  def_.m_strBID = "9A00";
  Sheet sheet(&owner_);
  sheet.m_data.m_nUseUserFont = 1;
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(5052);
    EXPECT_EQ(CString("9A00"), s->m_data.m_strBID);
    EXPECT_EQ(1, s->m_data.m_nUseUserFont);
    EXPECT_EQ(0, s->m_pageDisplay.m_cbSpeed.GetCurSel());
    s->m_pageDisplay.m_cbSpeed.SetCurSel(1);
    s->Press(5051);
    EXPECT_EQ(2, def_.m_nSpeed);
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
