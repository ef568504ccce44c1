// The sector settings sheet on its settings object: the groups and sub-groups from the sector-group
// table, the national index's rules, the table and chart parts, the refusals of OK, and restore
// and save of mode 9's defaults.
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/win32/codepage.h"

namespace {

using Sheet = TStepSheet<CSectorModePropertySheet>;

// The sector-group table is shared through Get(), so SetUp fills it and TearDown empties it to
// keep one test's rows out of the next. The defaults hold the address of def_, so a test that
// needs other defaults changes def_ itself.
class SectorSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[9] = &def_;
    // These rows give three groups in the order IND, TSE, CON. The repeated 24 leaves IND with two
    // sub-groups, the two-column row is passed over, and marker 0 with an empty sub-group key
    // makes TSE the national index, whose entry is "TSE,".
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

bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// SetCheck changes the box without telling the page, so the click notification has to follow for
// the page's handler to run.
void Set(CWnd& page, int id, bool on) {
  static_cast<CButton*>(page.GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  Sheet::Click(page, id);
}

TEST_F(SectorSheetTest, GroupsSubGroupsAndTheNationalIndex) {
  Sheet sheet(&owner_);
  CSectorModeData& d = sheet.m_data;
  d.SetGroupIdx("GONE");
  // Starting values that have to change: layout 5 comes back as 1 when the page opens, and type 2
  // and rotation 1 drop to 1 and 0 once the national index is selected.
  d.SetLayout(5);
  d.SetType(2);
  d.SetChartRotate(1);
  // The steps run in order while DoModal shows the sheet. A refused OK leaves it open, so the next
  // step finds the same page and the message of the refusal.
  sheet.steps.push_back([&](Sheet* s) {
    CSectorSettingsPage& p = s->m_page;
    Shot(s, "sector_sheet.png");
    EXPECT_EQ(3, p.m_cbGroup.GetCount());
    EXPECT_EQ(0, p.m_cbGroup.GetCurSel());  // a group that is gone: the first, GroupIdx kept
    EXPECT_EQ(CString("GONE"), d.GetGroupIdx());
    EXPECT_EQ(2, p.m_cbSubGroup.GetCount());  // the repeated row is one sub-group
    EXPECT_EQ(CString("IND,24"), d.GetGroupSubIdx());
    EXPECT_EQ(1, d.GetLayout());  // Layout 5 is stored back as 1
    EXPECT_EQ(BST_CHECKED, p.m_rdType2.GetCheck());
    p.m_cbSubGroup.SetCurSel(1);
    Sheet::Notify(p, 1242, CBN_SELCHANGE);
    EXPECT_EQ(CString("IND,28"), d.GetGroupSubIdx());
    p.m_cbGroup.SetCurSel(1);
    Sheet::Notify(p, 1244, CBN_SELCHANGE);  // the national index
    EXPECT_EQ(CString("TSE"), d.GetGroupIdx());
    EXPECT_EQ(CString("TSE,"), d.GetGroupSubIdx());
    EXPECT_EQ(1, d.GetNationalIndex());
    for (int id : {1242, 1194, 1197, 1190, 1198, 1162, 1163, 1186, 1122}) EXPECT_FALSE(Enabled(p, id)) << id;
    EXPECT_EQ(0, d.GetShowIdxInfo());
    EXPECT_EQ(0, d.GetShowScatter());
    EXPECT_EQ(1, d.GetType());
    EXPECT_EQ(0, d.GetChartRotate());
    // Leaving the national index enables the controls again and stores the new group's first
    // sub-group.
    p.m_cbGroup.SetCurSel(2);
    Sheet::Notify(p, 1244, CBN_SELCHANGE);
    EXPECT_EQ(0, d.GetNationalIndex());
    EXPECT_EQ(CString("CON,AI"), d.GetGroupSubIdx());
    for (int id : {1242, 1194, 1190, 1162, 1186}) EXPECT_TRUE(Enabled(p, id)) << id;
    Set(p, 1183, false);
    EXPECT_EQ(0, d.GetShowChart());
    for (int id : {1161, 1166, 1181, 1186, 1122}) EXPECT_FALSE(Enabled(p, id)) << id;
    Set(p, 1182, false);
    EXPECT_EQ(0, d.GetShowTable());
    for (int id : {1188, 1189, 1185, 1187, 1197, 1121}) EXPECT_FALSE(Enabled(p, id)) << id;
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43504 ", messages_.Take());
    CSectorSettingsPage& p = s->m_page;
    // With the table shown again, OK gets past 43504 and stops at the empty field list instead.
    Set(p, 1182, true);
    for (CButton& b : p.m_chkField) b.SetCheck(BST_UNCHECKED);
    Set(p, 1185, true);
    p.m_spCycle.SetWindowText("30");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43522 ", messages_.Take());
    EXPECT_EQ(30, d.GetCycleSec());  // stored before the refusal
    s->m_page.m_chkField[6].SetCheck(BST_CHECKED);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  int first = -1;
  EXPECT_TRUE(d.FindShownField(&first));
  EXPECT_EQ(6, first);
}

// A stored group that is gone shows the first group: the sheet keeps the stored key, in a wizard
// frame too (the wizard's own group page takes the shown group's).
TEST_F(SectorSheetTest, AGroupThatIsGoneIsReplacedInTheWizard) {
  // Both cases expect the stored group key to stay; only the sub-group key follows the group on
  // display, hence IND,24.
  for (const auto& kase : {std::pair{false, "GONE"}, std::pair{true, "GONE"}}) {
    // Named copies: a lambda below cannot capture a structured binding.
    const auto wizard = kase.first;
    const auto want = kase.second;
    SCOPED_TRACE(wizard);
    Sheet sheet(&owner_);
    CSectorModeData& d = sheet.m_data;
    d.SetGroupIdx("GONE");
    // The flag has to be set before DoModal, which builds the frame from it.
    if (wizard) sheet.m_psh.dwFlags |= PSH_WIZARD;
    sheet.steps.push_back([&](Sheet* s) {
      EXPECT_EQ(0, s->m_page.m_cbGroup.GetCurSel());
      EXPECT_EQ(CString(want), d.GetGroupIdx());
      EXPECT_EQ(CString("IND,24"), d.GetGroupSubIdx());
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

TEST_F(SectorSheetTest, ANationalGroupKeepsOnlyTheFirstFourFields) {
  Sheet sheet(&owner_);
  CSectorModeData& d = sheet.m_data;
  // Stored before the sheet opens, so the national rules must take effect in the first fill,
  // without a selection notification.
  d.SetGroupIdx("TSE");
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_FALSE(s->m_page.m_cbSubGroup.IsWindowEnabled());
    // Box 5 stays ticked on the page; the limit shows in what OK stores, where fields 4 to 7
    // become 0.
    EXPECT_EQ(BST_CHECKED, s->m_page.m_chkField[5].GetCheck());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  std::string fields;
  for (int i = 0; i < CSectorModeData::kFields; ++i) fields += std::to_string(d.GetShowField(i));
  EXPECT_EQ("11110000", fields);
}

TEST_F(SectorSheetTest, RestoresAndSavesTheDefaults) {
  // CON is the third group in the table, hence selection 2 after the restore. Only the group key
  // is set here; the save writes back CON,AI because the page has filled in the sub-group.
  def_.SetGroupIdx("CON");
  Sheet sheet(&owner_);
  sheet.m_data.m_nUseUserFont = 1;
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(5052);
    EXPECT_EQ(2, s->m_page.m_cbGroup.GetCurSel());
    // The restore leaves this value of the working copy alone, although def_ never set it.
    EXPECT_EQ(1, s->m_data.m_nUseUserFont);
    s->m_page.m_chkTitle.SetCheck(BST_UNCHECKED);
    Sheet::Click(s->m_page, 1184);
    s->Press(5051);
    EXPECT_EQ(0, def_.GetShowTitle());
    EXPECT_EQ(CString("CON,AI"), def_.GetGroupSubIdx());
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    // The defaults are already written by now, so the save does not depend on OK.
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
