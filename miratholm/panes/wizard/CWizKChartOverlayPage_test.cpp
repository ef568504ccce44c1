// The K-line chart's wizard overlay page: stored values out of range shown and written as their
// defaults, an unchecked line left as stored, copy to all, the SAR start below its maximum.
#include "miratholm/panes/wizard/CWizKChartOverlayPage.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizKChartOverlayPage;
constexpr int kKChart = 10, kOverlayIndex = 3;

class WizKChartOverlayPageTest : public ModeSheetTest {};

// Each case: the periods stored for lines 1-3 (line 3 unchecked), the text typed into line 3's
// period, the SAR values typed (SAR on), whether CDP is checked then copied to all; whether Finish
// is refused with a box, and the periods written.
TEST_F(WizKChartOverlayPageTest, FinishWritesTheRecordsByTheirRules) {
  const struct {
    int ma1, ma2, ma3;
    const char* typed3;
    const char* sar[3];
    bool copyCdp;
    bool refused;
    int want1, want2, want3;
  } cases[] = {
      {0, 721, 25, "99", {"0.02", "0.02", "0.2"}, false, false, 5, 10, 25},
      {7, 8, 9, "30", {"0.02", "0.02", "0.2"}, true, false, 7, 8, 9},
      {7, 8, 9, "30", {"0.5", "0.02", "0.2"}, false, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ma1) + c.sar[0]);
    CKChartModeData pane;
    pane.Validate();
    pane.SetFreq(8);
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
      CKChartMainSetting* m = pane.GetMainSetting(it.GetCode());
      ASSERT_NE(nullptr, m);
      m->SetMA(0, c.ma1);
      m->SetMA(1, c.ma2);
      m->SetMA(2, c.ma3);
      m->SetMAShown(0, TRUE);
      m->SetMAShown(1, TRUE);
      m->SetMAShown(2, FALSE);
      m->SetSARShown(FALSE);
      m->SetCDP(0);
    }
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    bool refused = false;
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(kOverlayIndex);
      auto* page = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(8, page->GetShownFreq());
      int shown = 0;
      page->m_spMA[0].GetValue(shown);
      EXPECT_EQ(c.ma1 >= 1 && c.ma1 <= 720 ? c.ma1 : 5, shown);
      page->m_spMA[2].SetWindowText(c.typed3);
      Wizard::Toggle(page, Page::kSAR);
      for (int j = 0; j < 3; ++j) page->m_spSAR[j].SetWindowText(c.sar[j]);
      if (c.copyCdp) {
        Wizard::Toggle(page, Page::kCDP);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(Page::kCopy, BN_CLICKED), 0);
        for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
          EXPECT_EQ(1, page->Record(it.GetCode()).cdpShown) << it.GetCode();
          EXPECT_EQ(1, page->Record(it.GetCode()).sarShown) << it.GetCode();
        }
      }
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        still->CloseBoxes(false);
        refused = true;
        EXPECT_EQ(1, still->boxes);
        EXPECT_EQ(kOverlayIndex, still->GetActiveIndex());
        still->Press(IDCANCEL);
      });
    });
    const int result = static_cast<int>(wizard.DoModal());
    EXPECT_EQ(c.refused, refused);
    if (c.refused) continue;
    ASSERT_EQ(ID_WIZFINISH, result);
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CKChartModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    CKChartMainSetting* m8 = out->GetMainSetting(8);
    CKChartMainSetting* m2 = out->GetMainSetting(2);
    ASSERT_TRUE(m8 && m2);
    EXPECT_EQ(c.want1, m8->GetMA(0));
    EXPECT_EQ(c.want2, m8->GetMA(1));
    EXPECT_EQ(c.want3, m8->GetMA(2));
    EXPECT_TRUE(m8->GetSARShown());
    EXPECT_EQ(c.copyCdp, m2->GetCDP() != 0);
    EXPECT_EQ(c.copyCdp, m2->GetSARShown() != 0);
  }
}

// Each case: the text typed into a shown line's period before another frequency is picked; whether
// the pick is undone, and the period the left frequency's record then holds (-1: the bad value
// stays in the controls, not looked at).
TEST_F(WizKChartOverlayPageTest, FrequencyChangeKeepsTheOldFrequencyOnABadValue) {
  const struct {
    const char* typed;
    bool undone;
    int wantPeriod;
  } cases[] = {{"0", true, -1}, {"721", true, -1}, {"12", false, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CKChartModeData pane;
    pane.Validate();
    pane.SetFreq(8);
    CKChartMainSetting* m = pane.GetMainSetting(8);
    ASSERT_NE(nullptr, m);
    m->SetMA(0, 7);
    m->SetMAShown(0, TRUE);
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(kOverlayIndex);
      auto* page = dynamic_cast<Page*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      ASSERT_EQ(8, page->GetShownFreq());
      page->m_spMA[0].SetWindowText(c.typed);
      w->CloseBoxes(true);
      Wizard::Pick(page, Page::kFreq, 0);
      w->CloseBoxes(false);
      const int selected = static_cast<int>(page->m_cbFreq.GetItemData(page->m_cbFreq.GetCurSel()));
      EXPECT_EQ(c.undone, selected == 8);
      EXPECT_EQ(c.undone ? 8 : selected, page->GetShownFreq());
      if (c.wantPeriod >= 0) {
        EXPECT_EQ(c.wantPeriod, page->Record(8).maPeriod[0]);
      }
      w->Press(IDCANCEL);
    });
    wizard.DoModal();
  }
}

}  // namespace
