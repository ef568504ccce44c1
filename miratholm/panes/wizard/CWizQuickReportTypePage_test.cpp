// The quick report's wizard page: the report type it shows for what was loaded, and what Finish
// writes after the user's radio, combo box and trade-bar link choices.
#include "miratholm/panes/wizard/CWizQuickReportTypePage.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kQuickReport = 15;

class CHost : public IQuickReportHost {
 public:
  int GetAccountSupportMask() override { return 1 | 16; }
  BOOL IsEditSystemPage() override { return TRUE; }
};

class WizQuickReportTypePageTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    SetQuickReportHost(&host_);
  }
  void TearDown() override {
    SetQuickReportHost(nullptr);
    ModeSheetTest::TearDown();
  }
  CHost host_;
};

void Choose(CWnd* page, int radio) {
  for (int id = 1161; id <= 1180; ++id) {
    if (CWnd* w = page->GetDlgItem(id); w && (w->GetStyle() & 0x0F) == BS_AUTORADIOBUTTON) {
      static_cast<CButton*>(w)->SetCheck(id == radio ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  Wizard::Click(*page, radio);
}

// Each case: the pane's type and link, the radio chosen (0: none), the item picked in the third
// family's combo box (-1: none), whether the link is clicked; the radio shown at first, and the
// type and link Finish gives.
TEST_F(WizQuickReportTypePageTest, ShowsTheLoadedTypeAndFinishWritesTheChosenOne) {
  const struct {
    int layout, sync, radio, pick;
    bool click;
    int shown, wantLayout, wantSync;
  } cases[] = {
      {2, 0, 0, -1, false, 1161, 2, 0},   // untouched: the loaded type stays
      {3, 0, 0, 1, false, 1164, 5, 0},    // the Hong Kong variant of the third family
      {0, 0, 1169, -1, true, 1161, 8, 1},  // the link goes with type 8
      {8, 1, 1165, -1, true, 1169, 4, 1},  // another type keeps the stored link
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    CQuickReportModeData pane;
    pane.SetLayout(c.layout);
    pane.m_nSyncTradeBar = c.sync;
    Wizard wizard(&owner_, nullptr, kQuickReport, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizQuickReportTypePage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, c.shown));
      EXPECT_EQ(c.layout == 8, Wizard::Enabled(page, 1181));
      if (c.radio) Choose(page, c.radio);
      if (c.pick >= 0) {
        ASSERT_TRUE(Wizard::Enabled(page, CWizQuickReportTypePage::kThirdCombo));
        Wizard::Pick(page, CWizQuickReportTypePage::kThirdCombo, c.pick);
        Wizard::Notify(page, CWizQuickReportTypePage::kThirdCombo, CBN_SELCHANGE);
      }
      if (c.click) Wizard::Toggle(page, 1181);
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    EXPECT_EQ(c.layout, pane.GetLayout());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CQuickReportModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantLayout, out->GetLayout());
    EXPECT_EQ(c.wantSync, out->m_nSyncTradeBar);
  }
}

}  // namespace
