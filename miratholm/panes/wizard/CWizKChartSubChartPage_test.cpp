// The K-line chart's wizard sub-chart page: a layout for every catalogue position and the shape
// each lays out, the records loaded per frequency and written on Finish by their rules, copy to
// all, and the refusals (a second period below the first, a chart without price area and no
// sub-chart).
#include "miratholm/panes/wizard/CWizKChartSubChartPage.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CIndicatorParamRows.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using Page = CWizKChartSubChartPage;
// kSubIndex counts the wizard's pages from 0, so one Back from this page leads to index 3.
constexpr int kKChart = 10, kSubIndex = 4;

class WizKChartSubChartPageTest : public ModeSheetTest {
 protected:
  static int Value(CGoxSpinBox& box) {
    int v = 0;
    box.GetValue(v);
    return v;
  }
  // Windows raises no CBN_SELCHANGE when code sets a combo box's selection, so the notification is
  // sent by hand; without it the page would not react to the new entry.
  static void Pick(Page* page, int id, int index) {
    Wizard::Pick(page, id, index);
    Wizard::Notify(page, id, CBN_SELCHANGE);
  }
  // Returns null when the active page is of another class, which is why the steps assert the
  // result before using it.
  static Page* Open(Wizard* w) {
    w->SetActivePage(kSubIndex);
    return dynamic_cast<Page*>(w->GetActivePage());
  }
  // Hides all six slots of each frequency the iterator yields, so that a test starts with only the
  // slots it shows itself. Call it before any SetShown of the test, which it would undo. Frequency
  // 8 is the one the page then opens on.
  static void Prepare(CKChartModeData& d) {
    d.Validate();
    d.SetFreq(8);
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
      for (int s = 0; s < 6; ++s) d.GetSubChartSetting(it.GetCode(), s)->SetShown(FALSE);
    }
  }
  // The result is released only once the cast has succeeded. With another class the cast gives
  // null, the object stays with result and is deleted there, and the caller gets an empty pointer.
  static std::unique_ptr<CKChartModeData> Result(Wizard& wizard) {
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CKChartModeData*>(result.get());
    if (out) result.release();
    return std::unique_ptr<CKChartModeData>(out);
  }
};

// Each case: the category and position picked for slot 0; how many parameter boxes show, the
// first one's range and label, whether the text field and the choice radios show.
TEST_F(WizKChartSubChartPageTest, EveryPositionHasItsLayout) {
  // Category and item are list indexes from 0, so {0, 3} is the fourth entry of the first
  // category, kind 1004, whose three boxes all show. In rows with params 0 the range and the label
  // are fillers that no check reads.
  const struct {
    int category, item;
    int params, min0, max0;
    UINT label0;
    bool text, choice;
  } cases[] = {
      {0, 0, 2, 1, 90, 44071, false, false},    // 1001
      {0, 1, 1, 2, 300, 44070, false, false},   // 1002
      {0, 3, 3, 1, 360, 44074, false, false},   // 1004
      {0, 24, 2, 1, 360, 44071, false, false},  // 1025: the short period first
      {0, 29, 1, 2, 90, 44070, false, true},    // 1030: its two choices
      {1, 0, 2, 0, 360, 44077, false, false},   // 2001: 0 is taken
      {0, 16, 0, 0, 0, 0, false, false},        // 1017: none
      {2, 24, 0, 0, 0, 0, true, false},         // 37: a symbol
      {3, 11, 1, 1, 360, 44070, false, false},  // 105
  };
  CKChartModeData pane;
  Prepare(pane);
  Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
  // DoModal blocks until the wizard closes, so whatever needs the page's windows is queued
  // beforehand as a step and runs inside it. The step captures by reference; the locals it uses
  // outlive the DoModal call below.
  wizard.steps.push_back([&](Wizard* w) {
    Page* page = Open(w);
    ASSERT_NE(nullptr, page);
    // One routine per catalogue position: 31 + 17 + 34 + 14 + 17 over the five categories.
    EXPECT_EQ(113u, page->m_layout.RoutineCount());
    for (const auto& c : cases) {
      // The trace number is built from the indexes from 0: {3, 11} reads 311, while the layout's
      // key for that same position is 412.
      SCOPED_TRACE(c.category * 100 + c.item);
      // The category has to come first, because changing it puts the indicator list back on its
      // first entry.
      Pick(page, Page::kFirstCategory, c.category);
      EXPECT_EQ(0, page->m_cbIndicator[0].GetCurSel());  // a category starts on its first entry
      Pick(page, Page::kFirstIndicator, c.item);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(k < c.params, Wizard::Visible(page, Page::kFirstSpin + k)) << k;
      // A box the indicator does not use is hidden but still holds 2. For kind 1002, with its
      // single parameter, these are boxes 1 and 2.
      for (int k = c.params; k < 3; ++k) EXPECT_EQ(2, Value(page->m_spParam[static_cast<size_t>(k)]));
      if (c.params > 0) {
        int lo = 0, hi = 0, dp = 0;
        page->m_spParam[0].GetRange(lo, hi, dp);
        EXPECT_EQ(c.min0, lo);
        EXPECT_EQ(c.max0, hi);
        CString label;
        page->GetDlgItemText(Page::kFirstLabel, label);
        EXPECT_EQ(std::string(kchart_pages::Str(c.label0)), std::string(label));
      }
      EXPECT_EQ(c.text, Wizard::Visible(page, Page::kFirstText));
      EXPECT_EQ(c.choice, Wizard::Visible(page, Page::kFirstChoice));
      // The radios come in pairs, two for each of the slots 0-4, so offset 2 is the first radio of
      // slot 1.
      EXPECT_FALSE(Wizard::Visible(page, Page::kFirstChoice + 2));  // slot 1 is not touched
    }
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
}

TEST_F(WizKChartSubChartPageTest, FinishWritesTheRecordsByTheirRules) {
  CKChartModeData pane;
  Prepare(pane);
  // Both frequencies start out alike, and only 8 is edited on the page. What differs between them
  // in the result therefore comes from the edit, and what changes in both was applied to every
  // frequency.
  for (int f : {8, 9}) {
    CSubChartSetting* s0 = pane.GetSubChartSetting(f, 0);
    s0->SetShown(TRUE);
    s0->SetKind(0, 1000);
    s0->SetKind(1, 1001);
    s0->SetParam(0, 7);
    s0->SetParam(1, 14);
    CSubChartSetting* s1 = pane.GetSubChartSetting(f, 1);
    s1->SetShown(TRUE);
    s1->SetKind(0, 1000);
    s1->SetKind(1, 1030);
    // For kind 1030, parameter 1 holds the choice of the radios: 1 for the first, 2 for the
    // second.
    s1->SetParam(1, 1);
  }
  CSubChartSetting* hidden = pane.GetSubChartSetting(8, 2);
  hidden->SetKind(1, 1007);
  hidden->SetParam(0, 44);
  // Only the kind is set here, not the family (index 0); the result is checked for the family that
  // goes with it.
  pane.GetSubChartSetting(8, 3)->SetKind(1, 2004);
  pane.GetSubChartSetting(8, 5)->SetKind(1, 1012);
  Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    Page* page = Open(w);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(8, page->GetShownFreq());
    EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, Page::kFirstSlot));
    EXPECT_EQ(7, Value(page->m_spParam[0]));
    EXPECT_EQ(14, Value(page->m_spParam[1]));
    // Kind 1001 has two parameters, so the third box shows the filler 2.
    EXPECT_EQ(2, Value(page->m_spParam[2]));
    // Kind 2004 is the fourth entry of family 2000, hence category index 1 and indicator index 3.
    // The slot is still hidden, yet its lists are already filled from the record.
    EXPECT_EQ(1, page->m_cbCategory[3].GetCurSel());
    EXPECT_EQ(3, page->m_cbIndicator[3].GetCurSel());
    // The record's values come back when its indicator is chosen again; another indicator
    // starts on the settings' values.
    page->m_spParam[0].SetWindowText("8");
    Pick(page, Page::kFirstIndicator, 3);  // 1004
    EXPECT_EQ(12, Value(page->m_spParam[0]));
    // The 8 typed above was only in the box. Going to 1004 and back refills the box from the
    // record, which still holds 7, so 8 has to be typed again to reach the result.
    Pick(page, Page::kFirstIndicator, 0);
    EXPECT_EQ(7, Value(page->m_spParam[0]));
    page->m_spParam[0].SetWindowText("8");
    // The second choice of kind 1030.
    Wizard::SetCheck(page, Page::kFirstChoice + 2, FALSE);
    // Setting one radio's check from code does not clear the other of its group, so both are set
    // as a user's click would leave them. The click that follows lets the page react.
    Wizard::SetCheck(page, Page::kFirstChoice + 3, TRUE);
    Wizard::Click(*page, Page::kFirstChoice + 3);
    Wizard::Toggle(page, Page::kFirstSlot + 5);  // the sixth slot: its shown flag only
    Wizard::Toggle(page, Page::kFirstSlot + 3);
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CKChartModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  CSubChartSetting* s0 = out->GetSubChartSetting(8, 0);
  EXPECT_EQ(1001, s0->GetKind(1));
  EXPECT_EQ(8, s0->GetParam(0));
  // The filler of the unused third box is stored along with the two real parameters.
  EXPECT_EQ(2, s0->GetParam(2));
  EXPECT_EQ(2, out->GetSubChartSetting(8, 1)->GetParam(1));
  EXPECT_EQ(2, out->GetSubChartSetting(9, 1)->GetParam(1));  // the radios' choice, for every frequency
  // Frequency 9 was not shown while 8 was typed, so it keeps its 7.
  EXPECT_EQ(7, out->GetSubChartSetting(9, 0)->GetParam(0));
  EXPECT_EQ(1007, out->GetSubChartSetting(8, 2)->GetKind(1));  // a hidden slot keeps its indicator
  // Slot 2 stayed hidden on the page, and its parameter came through unchanged.
  EXPECT_EQ(44, out->GetSubChartSetting(8, 2)->GetParam(0));
  EXPECT_TRUE(out->GetSubChartSetting(8, 3)->IsShown());
  EXPECT_EQ(2004, out->GetSubChartSetting(8, 3)->GetKind(1));
  // The family follows from the kind: 2004 belongs to family 2000.
  EXPECT_EQ(2000, out->GetSubChartSetting(8, 3)->GetKind(0));
  EXPECT_TRUE(out->GetSubChartSetting(8, 5)->IsShown());
  EXPECT_EQ(1012, out->GetSubChartSetting(8, 5)->GetKind(1));
}

TEST_F(WizKChartSubChartPageTest, CopyToAllAndTheFrequencyList) {
  CKChartModeData pane;
  Prepare(pane);
  pane.GetSubChartSetting(8, 0)->SetShown(TRUE);
  pane.GetSubChartSetting(8, 0)->SetKind(1, 1001);
  pane.GetSubChartSetting(8, 0)->SetParam(0, 7);
  Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    Page* page = Open(w);
    ASSERT_NE(nullptr, page);
    // The record still holds 7 at this point. Finding 11 under the other frequencies shows that
    // the copy takes what is in the controls, not what was last stored.
    page->m_spParam[0].SetWindowText("11");
    Wizard::Click(*page, Page::kCopy);
    // Another frequency shows its own record, the copy.
    int other = 0;
    for (int i = 0; i < page->m_cbFreq.GetCount(); ++i) {
      // The entry is found by the frequency code in its item data, so the test does not depend on
      // the list's order. If no entry carried 9, index 0 would be picked and the check of
      // GetShownFreq would fail.
      if (static_cast<int>(page->m_cbFreq.GetItemData(i)) == 9) other = i;
    }
    Pick(page, Page::kFreq, other);
    EXPECT_EQ(9, page->GetShownFreq());
    EXPECT_EQ(11, Value(page->m_spParam[0]));
    EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, Page::kFirstSlot));
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CKChartModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  // The pane had slot 0 shown for frequency 8 alone, so a shown slot elsewhere proves that the
  // copy carries the shown flag as well as the parameter.
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    SCOPED_TRACE(it.GetCode());
    EXPECT_TRUE(out->GetSubChartSetting(it.GetCode(), 0)->IsShown());
    EXPECT_EQ(11, out->GetSubChartSetting(it.GetCode(), 0)->GetParam(0));
  }
}

// Leaving the page writes every record into the settings at once; a shown symbol slot whose text
// does not resolve keeps the user on the page and is never written.
TEST_F(WizKChartSubChartPageTest, LeavingWritesAtOnceAndAnUnresolvedSymbolKeepsThePage) {
  CNoSymbolStockMgr stocks;
  UseStockMgr(&stocks);
  // A message box is modal and would hold up the step that caused it, so the closer is started
  // before the wizard runs.
  CMessageBoxCloser boxes;
  boxes.Start();
  CKChartModeData pane;
  Prepare(pane);
  pane.GetSubChartSetting(8, 0)->SetShown(TRUE);
  pane.GetSubChartSetting(8, 0)->SetKind(1, 1001);
  Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
  // This is the wizard's own settings object, not the pane's. It is read again after DoModal,
  // while wizard is still in scope.
  auto* data = dynamic_cast<CKChartModeData*>(wizard.GetChosenData());
  ASSERT_NE(nullptr, data);
  wizard.steps.push_back([&](Wizard* w) {
    Page* page = Open(w);
    ASSERT_NE(nullptr, page);
    Wizard::Toggle(page, Page::kFirstSlot + 1);
    // Toggling changes only the control. The settings object gets the flag when the page is left,
    // as the same check after Back shows.
    EXPECT_FALSE(data->GetSubChartSetting(8, 1)->IsShown());
    w->Press(ID_WIZBACK);
    EXPECT_EQ(kSubIndex - 1, w->GetActiveIndex());
    EXPECT_TRUE(data->GetSubChartSetting(8, 1)->IsShown());
    page = Open(w);
    ASSERT_NE(nullptr, page);
    // Category index 2 is family 0, whose kinds have gaps: index 24 is the 25th entry and stands
    // for kind 37, not 25.
    Pick(page, Page::kFirstCategory, 2);
    Pick(page, Page::kFirstIndicator, 24);  // kind 37: a symbol
    EXPECT_EQ(37, page->ChosenKind(0));
    page->GetDlgItem(Page::kFirstText)->SetWindowText("nothing");
    // Slot 0 is shown, so its text must resolve before the page may be left. The stock manager
    // installed above finds no symbol, and the page stays active.
    w->Press(ID_WIZBACK);
    EXPECT_EQ(kSubIndex, w->GetActiveIndex());
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  boxes.Stop();
  // The first Back wrote 1001. Neither the refused Back nor Cancel replaced it with 37.
  EXPECT_EQ(1001, data->GetSubChartSetting(8, 0)->GetKind(1));
}

// Each case: the chart type, slot 0's indicator position, the two periods typed; whether Finish
// is refused with a spin-box message or with 43520.
TEST_F(WizKChartSubChartPageTest, FinishRefusals) {
  // The two kinds of refusal are told apart by boxes, the number of message boxes closed, and
  // messages, the recorded message numbers, each followed by a space.
  const struct {
    int type;
    bool slotShown;
    int item;
    const char *first, *second;
    int boxes;
    const char* messages;
  } cases[] = {
      {1, true, 3, "20", "10", 1, ""},  // 1004: the second below the first
      {1, true, 3, "10", "20", 0, ""},
      {1, true, 0, "20", "10", 0, ""},  // 1001 has no such rule
      {5, false, 0, "5", "10", 0, "43520 "},
      {5, true, 0, "5", "10", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << c.slotShown << c.item << c.first << c.second);
    CKChartModeData pane;
    Prepare(pane);
    pane.SetChartTypeAll(c.type);
    pane.GetSubChartSetting(8, 0)->SetShown(c.slotShown ? TRUE : FALSE);
    pane.GetSubChartSetting(8, 0)->SetKind(1, 1001);
    Wizard wizard(&owner_, nullptr, kKChart, &pane, true);
    const bool refused = c.boxes > 0 || *c.messages;
    wizard.steps.push_back([&](Wizard* w) {
      Page* page = Open(w);
      ASSERT_NE(nullptr, page);
      // The indicator is picked before the periods are typed, because picking one refills the
      // boxes.
      Pick(page, Page::kFirstIndicator, c.item);
      page->m_spParam[0].SetWindowText(c.first);
      page->m_spParam[1].SetWindowText(c.second);
      // Closing has to be switched on before Finish is pressed, since a refusal's message box
      // would otherwise block the step.
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
    });
    // This step matters for the refused rows: the wizard is still open on the page and has to be
    // cancelled for DoModal to return. In the other rows Finish itself ends DoModal.
    wizard.steps.push_back([&](Wizard* w) {
      w->CloseBoxes(false);
      EXPECT_EQ(c.boxes, w->boxes);
      EXPECT_EQ(c.messages, messages_.Take());
      EXPECT_NE(nullptr, dynamic_cast<Page*>(w->GetActivePage()));
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(refused ? IDCANCEL : ID_WIZFINISH, wizard.DoModal());
  }
}

// Every catalogue position's layout: the kind it stands for, its parameters' labels, ranges and
// defaults, a text parameter or none. Key: the category (1-5) followed by the position from 1.
TEST(WizKChartParamLayouts, EveryPositionLaysOutItsKindsParameters) {
  // Only the first rows entries of each array count. The rest are zero from the initializer and
  // are not compared.
  struct Numeric {
    int key, kind, rows;
    unsigned labels[3];
    int min[3], max[3], def[3];
  };
  static const Numeric numeric[] = {
    {11, 1001, 2, {44071,44072}, {1,1}, {90,90}, {6,12}},
    {12, 1002, 1, {44070}, {2}, {300}, {9}},
    {13, 1003, 1, {44070}, {2}, {90}, {9}},
    {14, 1004, 3, {44074,44075,44076}, {1,1,1}, {360,360,360}, {12,26,9}},
    {15, 1005, 1, {44070}, {2}, {90}, {26}},
    {16, 1006, 1, {44070}, {2}, {90}, {26}},
    {17, 1007, 3, {44071,44072,44073}, {2,2,2}, {180,180,180}, {5,10,20}},
    {18, 1008, 2, {44071,44072}, {2,1}, {45,90}, {3,6}},
    {19, 1009, 2, {44071,44072}, {2,1}, {45,90}, {5,10}},
    {110, 1010, 1, {44070}, {1}, {90}, {10}},
    {111, 1011, 1, {44070}, {1}, {90}, {10}},
    {112, 1012, 3, {44071,44072,44073}, {1,1,1}, {90,90,90}, {14,28,42}},
    {113, 1013, 1, {44070}, {2}, {90}, {14}},
    {114, 1014, 1, {44070}, {2}, {90}, {14}},
    {115, 1015, 2, {44071,44072}, {2,2}, {90,90}, {12,24}},
    {116, 1016, 3, {44071,44072,44073}, {2,2,2}, {90,90,90}, {14,28,42}},
    {120, 1020, 1, {44070}, {1}, {10}, {3}},
    {121, 1021, 1, {44070}, {1}, {360}, {14}},
    {122, 1022, 1, {44070}, {1}, {360}, {10}},
    {123, 1023, 2, {44071,44072}, {1,1}, {360,360}, {9,25}},
    {124, 1024, 1, {44070}, {1}, {360}, {10}},
    {125, 1025, 2, {44071,44079}, {1,1}, {360,360}, {12,12}},
    {126, 1026, 2, {44070,44072}, {1,1}, {360,360}, {9,15}},
    {127, 1027, 1, {44070}, {1}, {360}, {42}},
    {129, 1029, 2, {44071,44072}, {1,1}, {360,360}, {10,10}},
    {130, 1030, 1, {44070}, {2}, {90}, {9}},
    {131, 1031, 1, {44070}, {1}, {1000}, {3}},
    {21, 2001, 2, {44077,44078}, {0,0}, {360,360}, {5,10}},
    {25, 2005, 1, {44070}, {2}, {90}, {26}},
    {210, 2010, 1, {44070}, {1}, {360}, {14}},
    {211, 2011, 1, {44070}, {1}, {360}, {6}},
    {216, 2016, 1, {44070}, {1}, {360}, {12}},
    {217, 2017, 1, {44070}, {1}, {360}, {10}},
    {45, 24, 1, {44070}, {1}, {90}, {10}},
    {46, 25, 1, {44070}, {1}, {90}, {10}},
    {412, 105, 1, {44070}, {1}, {360}, {10}},
    {414, 107, 1, {44070}, {1}, {360}, {10}},
  };
  struct Plain {
    int key, kind;
  };
  static const Plain text[] = {{325, 37}, {326, 38}, {327, 39}, {328, 40}, {334, 46}};
  static const Plain none[] = {
    {117, 1017}, {118, 1018}, {119, 1019}, {128, 1028}, {22, 2002}, {23, 2003}, {24, 2004}, {26, 2006},
    {27, 2007}, {28, 2008}, {29, 2009}, {212, 2012}, {213, 2013}, {214, 2014}, {215, 2015}, {31, 1},
    {32, 2}, {33, 3}, {34, 4}, {35, 5}, {36, 6}, {37, 7}, {38, 8}, {39, 9},
    {310, 12}, {311, 13}, {312, 14}, {313, 15}, {314, 16}, {315, 17}, {316, 18}, {317, 19},
    {318, 20}, {319, 21}, {320, 27}, {321, 28}, {322, 29}, {323, 30}, {324, 36}, {329, 41},
    {330, 42}, {331, 43}, {332, 44}, {333, 45}, {41, 10}, {42, 11}, {43, 22}, {44, 23},
    {47, 26}, {48, 34}, {49, 35}, {410, 101}, {411, 103}, {413, 106}, {51, 31}, {52, 32},
    {53, 33}, {54, 201}, {55, 202}, {56, 203}, {57, 204}, {58, 205}, {59, 206}, {510, 207},
    {511, 208}, {512, 209}, {513, 210}, {514, 211}, {515, 212}, {516, 213}, {517, 214},
  };
  // The category is a single digit, so the first character is the category and the remainder the
  // position: 325 gives 3 and 25, 51 gives 5 and 1. A key needs at least two digits, as std::stoi
  // throws on an empty string.
  const auto split = [](int key, int* category, int* item) {
    const std::string digits = std::to_string(key);
    *category = digits[0] - '0';
    *item = std::stoi(digits.substr(1));
  };
  // The wizard names kind 1025's first period the short one, beside its second.
  const auto wizardLabel = [](const IndicatorParamLayout& l, int j) { return l.kind == 1025 && j == 0 ? 44071u : l.labels[j]; };
  int category = 0, item = 0;
  for (const Numeric& n : numeric) {
    SCOPED_TRACE(n.key);
    split(n.key, &category, &item);
    // KindOf counts from 0 and FindIndicatorParamLayout from 1, so key 125 asks KindOf for (0, 24)
    // and the layout for (1, 25).
    EXPECT_EQ(n.kind, Page::KindOf(category - 1, item - 1));
    IndicatorParamLayout l;
    ASSERT_TRUE(FindIndicatorParamLayout(category, item, &l));
    EXPECT_EQ(IndicatorParamLayout::kNumeric, l.shape);
    EXPECT_EQ(n.kind, l.kind);
    ASSERT_EQ(n.rows, l.rows);
    for (int j = 0; j < n.rows; ++j) {
      // For the first row of kind 1025 wizardLabel gives 44071 whatever the layout holds, so the
      // layout's own label is not compared there.
      EXPECT_EQ(n.labels[j], wizardLabel(l, j)) << j;
      EXPECT_EQ(n.min[j], l.min[j]) << j;
      EXPECT_EQ(n.max[j], l.max[j]) << j;
      EXPECT_EQ(n.def[j], l.def[j]) << j;
    }
  }
  // The spans give two arrays of different length one type, so that both can stand in the same
  // list, each paired with the shape its positions must have.
  for (const auto& [list, shape] : {std::pair{std::span<const Plain>(text), IndicatorParamLayout::kText},
                                    std::pair{std::span<const Plain>(none), IndicatorParamLayout::kNone}}) {
    for (const Plain& p : list) {
      SCOPED_TRACE(p.key);
      split(p.key, &category, &item);
      EXPECT_EQ(p.kind, Page::KindOf(category - 1, item - 1));
      IndicatorParamLayout l;
      ASSERT_TRUE(FindIndicatorParamLayout(category, item, &l));
      EXPECT_EQ(shape, l.shape);
    }
  }
  // The tables hold 37 + 5 + 71 rows, as many as the page builds routines. A position added to the
  // catalogue needs a row here and a new total.
  EXPECT_EQ(113u, std::size(numeric) + std::size(text) + std::size(none));
}

}  // namespace
