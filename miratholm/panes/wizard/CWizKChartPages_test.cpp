// The K-line chart's wizard pages: the general page's frequency (1 shown and saved as 2, written
// when the page is left), line width, rotation interval and flags written on Finish only; the font
// page's faces.
#include "miratholm/panes/wizard/CWizKChartPages.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using General = CWizKChartGeneralPage;
constexpr int kKChart = 10;

class WizKChartPagesTest : public ModeSheetTest {};

// Each case: the stored frequency, line width, rotation and interval; the frequency entry picked
// (-1: none), the interval typed, the grid clicked; what the page shows, whether leaving it is
// refused, and what the settings hold after Next and after Finish.
TEST_F(WizKChartPagesTest, GeneralPageWritesTheFrequencyOnLeavingAndTheRestOnFinish) {
  const struct {
    int freq, width, rotate, cycle;
    int pickFreq;
    const char* typed;
    int freqShown, widthShown;
    bool refused;
    int wantFreq, wantCycle;
  } cases[] = {
      {1, 3, 0, 10, -1, "500", 2, 2, false, 2, 10},
      {8, 9, 1, 10, 0, "30", 8, -1, false, 2, 30},
      {8, 1, 1, 10, -1, "200", 8, 0, true, 8, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freq * 10 + c.width);
    CKChartModeData pane;
    pane.Validate();
    pane.SetFreq(c.freq);
    pane.SetLineWidth(c.width);
    pane.SetSymbolRotate(c.rotate);
    pane.SetSymbolCycleTime(c.cycle);
    pane.SetShowGrid(0);
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    ASSERT_EQ(6, wizard.GetPageCount());
    auto* data = dynamic_cast<CKChartModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    bool refused = false;
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<General*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.freqShown, static_cast<int>(page->m_cbFreq.GetItemData(page->m_cbFreq.GetCurSel())));
      EXPECT_EQ(14, page->m_cbFreq.GetCount());
      page->ResetControls();
      EXPECT_EQ(5, page->m_cbLineWidth.GetCount());
      EXPECT_EQ(c.widthShown, page->m_cbLineWidth.GetCurSel());
      if (c.pickFreq >= 0) Wizard::Pick(page, General::kFreq, c.pickFreq);
      Wizard::Toggle(page, General::kGrid);
      page->m_spCycleTime.SetWindowText(c.typed);
      w->CloseBoxes(true);
      w->Press(ID_WIZNEXT);
      w->steps.push_back([&](Wizard* next) {
        next->CloseBoxes(false);
        refused = next->GetActiveIndex() == 1;
        EXPECT_EQ(c.refused ? 1 : 0, next->boxes);
        // Leaving gave the settings the frequency, and nothing else.
        EXPECT_EQ(c.wantFreq, data->GetFreq());
        EXPECT_FALSE(data->GetShowGrid());
        if (refused) {
          next->Press(IDCANCEL);
          return;
        }
        next->Press(ID_WIZFINISH);
      });
    });
    const int result = static_cast<int>(wizard.DoModal());
    EXPECT_EQ(c.refused, refused);
    if (c.refused) continue;
    ASSERT_EQ(ID_WIZFINISH, result);
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CKChartModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantFreq, out->GetFreq());
    EXPECT_EQ(c.wantCycle, out->GetSymbolCycleTime());
    EXPECT_EQ(c.width, out->GetLineWidth());
    EXPECT_TRUE(out->GetShowGrid());
  }
}

// Each case: the stored type, box method and line count; the type radio clicked, the method picked
// (-1: none), the line count typed; whether Finish is refused, and what it writes. The type and
// axis reach the settings only on Finish.
TEST_F(WizKChartPagesTest, ChartTypePageWritesTheBoxAndLinesOnlyWithTheirType) {
  using T = CWizKChartTypePage;
  const struct {
    int type, method, lines;
    int click, pickMethod;
    const char* typed;
    bool refused;
    int wantType, wantMethod, wantLines;
  } cases[] = {
      {1, 0, 3, 6, -1, "7", false, 6, 0, 7},
      {1, 0, 3, 2, 1, "7", false, 2, 1, 3},
      {1, 0, 3, 6, -1, "2000", true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click * 10 + c.pickMethod);
    CKChartModeData pane;
    pane.Validate();
    pane.SetChartTypeAll(c.type);
    pane.SetOXAll(0, c.method);
    pane.SetTLBAll(c.lines);
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    auto* data = dynamic_cast<CKChartModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    bool refused = false;
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(2);
      auto* page = dynamic_cast<T*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, T::kTypeIds[c.type]));
      Wizard::Choose(page, T::kTypeIds[c.click], {1164, 1166, 1168, 1169, 1170, 1171, 1172});
      if (c.pickMethod >= 0) Wizard::Pick(page, T::kBoxMethod, c.pickMethod);
      page->m_spLineCount.SetWindowText(c.typed);
      EXPECT_EQ(c.type, data->GetChartType(data->GetFreq()));
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        still->CloseBoxes(false);
        refused = true;
        EXPECT_EQ(2, still->GetActiveIndex());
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
    EXPECT_EQ(c.wantType, out->GetChartType(out->GetFreq()));
    int method = -1, lines = -1;
    out->GetOX(0, &method);
    out->GetTLB(&lines);
    EXPECT_EQ(c.wantMethod, method);
    EXPECT_EQ(c.wantLines, lines);
  }
}

// An empty or uninstalled text face becomes the system face, which Finish then writes.
TEST_F(WizKChartPagesTest, FontPageFallsBackToTheSystemFace) {
  CFontMgr2* fonts = GetFontMgr();
  ASSERT_NE(nullptr, fonts);
  const CString system = fonts->GetSystemFaceName();
  for (const char* face : {"", "No Such Face"}) {
    SCOPED_TRACE(face);
    CKChartModeData pane;
    pane.Validate();
    pane.SetTextFontFace(face);
    pane.SetFontSize(12);
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(5);
      auto* page = dynamic_cast<CWizKChartFontPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      CString shown;
      if (page->m_cbTextFace.GetCurSel() != CB_ERR) page->m_cbTextFace.GetLBText(page->m_cbTextFace.GetCurSel(), shown);
      // Selected where it is installed, else the family the machine draws it with where that is
      // listed; the working face is the system face either way.
      const bool installed = page->m_cbTextFace.FindString(-1, system) != CB_ERR;
      const CString drawn = CFontMgr2::DrawnFace(system);
      const bool drawnListed = page->m_cbTextFace.FindStringExact(-1, drawn) != CB_ERR;
      EXPECT_STREQ(installed ? system : drawnListed ? drawn : CString(), shown);
      EXPECT_STREQ(system, page->m_strTextFace);
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ(system, made->GetTextFontFace());
    EXPECT_EQ(12, made->GetFontSize());
  }
}

}  // namespace
