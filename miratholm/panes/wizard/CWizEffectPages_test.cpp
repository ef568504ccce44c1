// The effect pane's wizard pages: the period checks of the compare page when it is left, the
// repeated symbols it empties, what the symbol and display pages write on Finish, and that the
// settings object's symbol waits for Finish.
#include "miratholm/panes/wizard/CWizEffectPages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kEffect = 16;
using C = CWizEffectComparePage;

class WizEffectPagesTest : public ModeSheetTest {};

void SetOthers(CEffectModeData& d, std::initializer_list<const char*> ids) {
  d.m_arOthersID.RemoveAll();
  for (const char* id : ids) d.m_arOthersID.Add(id);
}

// Each case: the range mode and frequency, the texts typed into the history, start and end
// dates; whether Next leaves the page, the message ids shown, and the start date edit after.
TEST_F(WizEffectPagesTest, LeavingTheComparePageChecksThePeriod) {
  const struct {
    int mode, freq;
    const char *hist, *start, *end;
    bool leaves;
    const char* told;
    const char* startShown;
  } cases[] = {
      {2, 0, "", "2024/2/5", "2024/03/01", true, "", "2024/02/05"},
      {2, 0, "", " 2024 / 2 / 5 ", "2024/03/01", true, "", "2024/02/05"},
      {2, 0, "", "2024-02-05", "2024/03/01", false, "60072 ", "2024-02-05"},
      {2, 0, "", "1969/12/31", "2024/03/01", false, "60073 ", "1969/12/31"},
      {2, 0, "", "2024/02/30", "2024/04/01", true, "", "2024/03/01"},  // rolls over
      {2, 0, "", "2024/03/04", "2024/03/04", false, "", "2024/03/04"},  // the same day
      // Weeks run Sunday to Saturday.
      {2, 1, "", "2024/03/04", "2024/03/09", false, "", "2024/03/04"},
      {2, 1, "", "2024/03/09", "2024/03/10", true, "", "2024/03/09"},
      {2, 2, "", "2024/03/01", "2024/03/31", false, "", "2024/03/01"},
      {2, 9, "", "2024/03/04", "2024/03/04", true, "", "2024/03/04"},  // no such frequency: no check
      {1, 0, "2024/13/01", "x", "x", false, "60073 ", "x"},
      {1, 0, "2024/01/02", "x", "x", true, "", "x"},
      {0, 0, "x", "x", "x", true, "", "x"},  // a relative range reads no date
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.freq << " " << c.hist << " " << c.start << " " << c.end);
    CEffectModeData pane;
    pane.m_nRangeMode = c.mode;
    pane.m_nFreqType = c.freq;
    Wizard wizard(&owner_, nullptr, kEffect, &pane, true);
    ASSERT_EQ(4, wizard.GetPageCount());
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<C*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.mode == 0, Wizard::Enabled(page, C::kRange));
      EXPECT_EQ(c.mode == 2, Wizard::Enabled(page, C::kStartDate));
      page->SetDlgItemText(C::kHistDate, c.hist);
      page->SetDlgItemText(C::kStartDate, c.start);
      page->SetDlgItemText(C::kEndDate, c.end);
      messages_.Take();
      w->Press(ID_WIZNEXT);
      EXPECT_EQ(c.leaves ? 3 : 2, w->GetActiveIndex());
      EXPECT_EQ(c.told, messages_.Take());
      CString shown;
      page->GetDlgItemText(C::kStartDate, shown);
      EXPECT_STREQ(c.startShown, shown);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
  }
}

// A compared symbol that repeats the main one or an earlier one is emptied: leaving the page is
// refused once (then it passes), and a Finish that did not check first says so and writes the rest.
TEST_F(WizEffectPagesTest, RepeatedComparedSymbolsAreEmptied) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave);
    CEffectModeData pane;
    pane.SetSymbolID("M.TW", TRUE, FALSE);
    SetOthers(pane, {"A.TW", "M.TW", "A.TW", "B.TW", "", ""});
    Wizard wizard(&owner_, nullptr, kEffect, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      if (leave) {
        w->Press(ID_WIZNEXT);
        messages_.Take();
        w->Press(ID_WIZNEXT);
        EXPECT_EQ(2, w->GetActiveIndex());
        EXPECT_EQ("60071 ", messages_.Take());
        w->Press(ID_WIZNEXT);
        EXPECT_EQ(3, w->GetActiveIndex());
        EXPECT_EQ("", messages_.Take());
      } else {
        // Finish while on the page: the save empties them and says so, then the page's own
        // check passes.
        w->Press(ID_WIZNEXT);
        messages_.Take();
      }
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CEffectModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(6, out->m_arOthersID.GetSize());
    EXPECT_STREQ("A.TW", out->m_arOthersID[0]);
    EXPECT_STREQ("", out->m_arOthersID[1]);
    EXPECT_STREQ("", out->m_arOthersID[2]);
    EXPECT_STREQ("B.TW", out->m_arOthersID[3]);
    if (!leave) {
      EXPECT_EQ("60071 ", messages_.Take());
    }
    EXPECT_STREQ("A.TW", pane.m_arOthersID[2]) << "the pane's own object is left alone";
  }
}

// The symbol page: the interval written only while rotating, the settings' symbol left alone
// until Finish; the display page's line width, grid, title and price flags written on Finish.
TEST_F(WizEffectPagesTest, SymbolAndDisplayPagesWriteOnFinish) {
  const struct {
    int rotate;
    const char* interval;
    int pickWidth;
    bool toggleGrid, toggleTitle, toggleHide;
    int wantCycle, wantWidth, wantGrid, wantTitle, wantHide;
  } cases[] = {
      {0, "200", 2, true, false, true, 5, 3, 0, 1, 1},  // rotation off: any text, the interval kept
      {1, "30", -1, false, true, false, 30, 2, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotate);
    CEffectModeData pane;
    pane.m_nRotate = c.rotate;
    pane.m_nCycleTime = 5;
    pane.m_nLineWidth = 2;
    Wizard wizard(&owner_, nullptr, kEffect, &pane, true);
    auto* data = dynamic_cast<CEffectModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizEffectSymbolPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.rotate != 0, Wizard::Checked(page, CWizEffectSymbolPage::kRotate) == BST_CHECKED);
      EXPECT_EQ(c.rotate != 0, page->m_spCycleTime.IsWindowEnabled() != FALSE);
      CString symbol;
      EXPECT_FALSE(data->GetSymbolID(&symbol) && !symbol.IsEmpty()) << "the symbol waits for Finish";
      page->m_spCycleTime.SetWindowText(c.interval);
      w->SetActivePage(3);
    });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizEffectDisplayPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(1, page->m_cbLineWidth.GetCurSel());
      if (c.pickWidth >= 0) Wizard::Pick(page, CWizEffectDisplayPage::kLineWidth, c.pickWidth);
      if (c.toggleGrid) Wizard::Toggle(page, CWizEffectDisplayPage::kDrawGrid);
      // The title and price checks are read by the data exchange too.
      if (c.toggleTitle) Wizard::SetCheck(page, CWizEffectDisplayPage::kDrawTitle, FALSE);
      if (c.toggleHide) Wizard::Toggle(page, CWizEffectDisplayPage::kHidePrice);
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CEffectModeData*>(result.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantCycle, out->m_nCycleTime);
    EXPECT_EQ(c.wantWidth, out->m_nLineWidth);
    EXPECT_EQ(c.wantGrid, out->m_nDrawGrid);
    EXPECT_EQ(c.wantTitle, out->m_nDrawTitle);
    EXPECT_EQ(c.wantHide, out->m_nHidePrice);
    CString symbol;
    EXPECT_TRUE(out->GetSymbolID(&symbol) && !symbol.IsEmpty()) << "Finish writes the symbol shown";
  }
}

}  // namespace
