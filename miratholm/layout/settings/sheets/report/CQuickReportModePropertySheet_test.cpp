// The quick-report settings sheet on its settings object: the report type with its market
// variants, the trade-bar link of type 8, and restore and save of mode 15's defaults.
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

using Sheet = TStepSheet<CQuickReportModePropertySheet>;

// Offers markets 1 and 16 but not 2, so a family's combo box holds two entries by default. A test
// that needs other answers changes the fields before it makes the sheet.
class CHost : public IQuickReportHost {
 public:
  int GetAccountSupportMask() override { return mask; }
  BOOL IsEditSystemPage() override { return edit; }
  int mask = 1 | 16;
  BOOL edit = TRUE;
};

class QuickReportSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    // The restore and save buttons work on def_ through this slot, so a test can prepare the
    // defaults there and read back what was saved.
    defaults_.modes[15] = &def_;
    SetQuickReportHost(&host_);
  }
  void TearDown() override {
    // The host is registered as a plain pointer to a member of this fixture, so it is taken back
    // before the member goes.
    SetQuickReportHost(nullptr);
    ModeSheetTest::TearDown();
  }
  CQuickReportModeData def_;
  CHost host_;
};

// Picks a radio button as a click would. Setting a check from code does not clear the other
// buttons of the group, so they are cleared first and the click notice is sent by hand.
void Choose(CWnd& page, int radio) {
  for (int id = 1161; id <= 1180; ++id) {
    // The low four bits of the style hold the button's type; the mask keeps check boxes and push
    // buttons in the id range untouched.
    if (CWnd* w = page.GetDlgItem(id); w && id != radio && (w->GetStyle() & 0x0F) == BS_AUTORADIOBUTTON) {
      static_cast<CButton*>(w)->SetCheck(BST_UNCHECKED);
    }
  }
  static_cast<CButton*>(page.GetDlgItem(radio))->SetCheck(BST_CHECKED);
  Sheet::Click(page, radio);
}

TEST_F(QuickReportSheetTest, TypesAndMarketVariants) {
  Sheet sheet(&owner_);
  CQuickReportModeData& d = sheet.m_data;
  d.SetLayout(2);
  // The step runs while DoModal does; d refers to the sheet's own copy, which outlives the dialog
  // and is checked again after it closes.
  sheet.steps.push_back([&](Sheet* s) {
    CQuickReportTypePage& p = s->m_page;
    Shot(s, "quick_report_sheet.png");
    EXPECT_EQ(BST_CHECKED, p.m_rdFamily0.GetCheck());  // type 2 belongs to the first family
    EXPECT_EQ(2, p.m_cbFamily0.GetCount());  // markets 1 and 16
    EXPECT_EQ(0, p.m_cbFamily0.GetCurSel());
    EXPECT_EQ(2, p.m_cbFamily3.GetCount());
    EXPECT_TRUE(p.m_cbFamily0.IsWindowEnabled());
    EXPECT_FALSE(p.m_cbFamily1.IsWindowEnabled());
    EXPECT_FALSE(p.m_chkSync.IsWindowEnabled());
    EXPECT_TRUE(p.Commit());  // untouched: the stored type stays
    EXPECT_EQ(2, d.GetLayout());
    Choose(p, 1162);
    // Index 1 is the second and last entry under the default mask; chosen in this family it gives
    // type 10.
    p.m_cbFamily1.SetCurSel(1);
    Sheet::Notify(p, 1243, CBN_SELCHANGE);
    EXPECT_EQ(10, p.m_layout);
    Choose(p, 1169);
    EXPECT_TRUE(p.m_chkSync.IsWindowEnabled());
    p.m_chkSync.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1181);
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(8, d.GetLayout());
    EXPECT_EQ(1, d.m_nSyncTradeBar);
    Choose(p, 1165);
    p.m_chkSync.SetCheck(BST_UNCHECKED);
    Sheet::Click(p, 1181);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(4, d.GetLayout());
  EXPECT_EQ(1, d.m_nSyncTradeBar);  // another type leaves the link as it was
}

TEST_F(QuickReportSheetTest, WithoutSupportedMarketsTheFamiliesGiveNothing) {
  host_.mask = 0;
  host_.edit = FALSE;
  Sheet sheet(&owner_);
  CQuickReportModeData& d = sheet.m_data;
  // A valid type to start from: the family chosen below has no market entry and gives -1, and OK
  // must leave this 4 in place.
  d.SetLayout(4);
  sheet.steps.push_back([&](Sheet* s) {
    CQuickReportTypePage& p = s->m_page;
    EXPECT_FALSE(p.m_cbFamily0.IsWindowVisible());
    EXPECT_EQ(0, p.m_cbFamily0.GetCount());
    Choose(p, 1161);
    EXPECT_EQ(-1, p.m_layout);  // ignored by the settings
    EXPECT_FALSE(p.m_chkSync.IsWindowEnabled());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(4, d.GetLayout());
}

TEST_F(QuickReportSheetTest, RestoresAndSavesTheDefaults) {
  def_.SetLayout(19);  // validated to 0 after a restore
  def_.m_dPaneRatio[0] = 70;
  Sheet sheet(&owner_);
  // Differs from the restored type, so the 0 below can only come from the restore.
  sheet.m_data.SetLayout(3);
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(5052);
    s->Press(5052);
    EXPECT_EQ(0, s->m_data.GetLayout());
    EXPECT_EQ(70, s->m_data.m_dPaneRatio[0]);
    EXPECT_EQ(2, s->m_page.m_cbFamily0.GetCount());  // one entry per market, however often
    EXPECT_EQ(BST_CHECKED, s->m_page.m_rdFamily0.GetCheck());
    Choose(s->m_page, 1165);
    // The save reaches def_ at once, while the sheet is still open, so the cancel that follows has
    // no part in it.
    s->Press(5051);
    EXPECT_EQ(4, def_.GetLayout());
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
