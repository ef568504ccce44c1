// The tick pane's wizard pages: the symbol page's symbol, lock, list, rotation and symbol-id rules
// and that it alone writes before Finish; the layout page: the free slot's kinds by layout and their order, what an
// icon click keeps, and what the page writes (the cycle time only with rotation, its range
// checked only then, the tab side as given) once it is committed.
#include "miratholm/panes/wizard/CWizTickPages.h"

#include <gtest/gtest.h>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Sheet = TStepSheet<CModePropertySheet>;
using Page = CWizTickLayoutPage;

// Knows the two symbols the cases use, as ordinary stocks.
class CTwoStocks : public CNoSymbolStockMgr {
 public:
  int LookUpSymbolGetInt(int, const CString& symbol, const CString&, int* type) override {
    *type = 1;
    return symbol == "TSE.TW" || symbol == "2330.TW";
  }
};

class WizTickPagesTest : public ModeSheetTest {
 protected:
  // Runs the steps on the page loaded from data in a sheet of its own; OK commits it.
  int Run(Page& page, CTickModeData& data, std::deque<std::function<void(Sheet*)>> steps) {
    page.LoadFromModeData(&data);
    Sheet sheet(nullptr, &owner_, 1);
    sheet.AddPage(&page);
    sheet.steps = std::move(steps);
    const int result = static_cast<int>(sheet.DoModal());
    EXPECT_TRUE(sheet.steps.empty());
    return result;
  }
  CTwoStocks stocks_;
};

TEST_F(WizTickPagesTest, KindsOfEachLayoutInTheWizardsOrder) {
  const std::vector<int> all = {1,  2,  3,  4,  21, 5,  30, 6,  31, 7,  22, 8,  9,  10, 11, 12, 13, 20, 14, 15, 16, 35, 34,
                                33, 32, 23, 24, 25, 17, 18, 19, 26, 27, 28, 29, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
  CTickModeData data;
  Page page;
  Run(page, data, {[&](Sheet* s) {
        for (int layout = 1; layout <= 5; ++layout) {
          SCOPED_TRACE(layout);
          page.FillKindCombo(layout, FALSE, 0);
          std::vector<int> want = all;
          if (layout != 1) want.erase(want.begin());
          if (layout >= 4) want.erase(want.begin());
          EXPECT_EQ(want, page.OfferedKinds());
        }
        s->Press(IDCANCEL);
      }});
}

// Each case: the stored layout and kind, the icon clicked; the kind selected after it, and the
// kind written (the selection alone changes nothing).
TEST_F(WizTickPagesTest, AnIconClickKeepsTheKindTheNewLayoutOffers) {
  const struct {
    int layout, kind, click, selected;
  } cases[] = {
      {4, 3, 1, 3},  // still offered
      {1, 1, 2, 2},  // the chart is not: the layout's default
      {2, 2, 5, 3},
      {3, 9, 4, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout * 10 + c.click);
    CTickModeData data;
    data.SetLayout(c.layout);
    data.SetSubchart(c.kind);
    Page page;
    Run(page, data, {[&](Sheet* s) {
          EXPECT_EQ(c.kind, static_cast<int>(page.m_cbKind.GetItemData(page.m_cbKind.GetCurSel())));
          Sheet::Click(page, Page::kFirstLayout + c.click - 1);
          EXPECT_EQ(c.selected, static_cast<int>(page.m_cbKind.GetItemData(page.m_cbKind.GetCurSel())));
          for (int i = 0; i < 5; ++i) EXPECT_EQ(i + 1 == c.click, page.m_icons[i].IsChecked() != FALSE) << i;
          s->Press(IDOK);
        }});
    page.SaveToModeData(&data);
    EXPECT_EQ(c.click, data.GetLayout());
    EXPECT_EQ(c.kind, data.GetSubchart());
  }
}

// Each case: the stored rotation, cycle time, tab strip and side; whether rotation is clicked,
// the text typed in the cycle box, whether the strip is clicked; then whether OK is refused, the
// side radios shown checked and enabled, and what is written.
TEST_F(WizTickPagesTest, CycleTimeOnlyWithRotationAndTheSideAsGiven) {
  const struct {
    int rotate, cycle, showTab, align;
    bool clickRotate;
    const char* typed;
    bool clickTab;
    bool refused;
    bool topChecked, bottomChecked, radiosOn;
    int wantRotate, wantCycle, wantShowTab, wantAlign;
  } cases[] = {
      {1, 10, 1, 1, false, "200", false, true, true, false, true, 1, 10, 1, 1},
      {1, 10, 1, 1, false, "30", true, false, true, false, false, 1, 30, 0, 1},
      {0, 10, 0, 2, false, "999", false, false, false, true, false, 0, 10, 0, 2},
      {0, 10, 1, 2, true, "2", false, true, false, true, true, 1, 10, 1, 2},
      // A side off 1..2 shows neither radio and is left as stored.
      {1, 10, 0, 7, false, "3", true, false, false, false, true, 1, 3, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CTickModeData data;
    data.SetRotate(c.rotate);
    data.SetCycleTime(c.cycle);
    data.SetShowTab(c.showTab);
    data.SetTabAlignType(2);
    const CString before = SaveModeXml(data);
    Page page;
    page.LoadFromModeData(&data);
    if (c.align != 2) page.m_nTabAlign = c.align;
    Sheet sheet(nullptr, &owner_, 1);
    sheet.AddPage(&page);
    CTickModeData out;
    out.CopyFrom(&data);
    sheet.steps.push_back([&](Sheet* s) {
      EXPECT_EQ(c.rotate != 0, Sheet::Enabled(&page, Page::kCycleTime));
      if (c.clickRotate) Sheet::Toggle(&page, Page::kRotate);
      page.m_spCycleTime.SetWindowText(c.typed);
      if (c.clickTab) Sheet::Toggle(&page, Page::kShowTab);
      EXPECT_EQ(c.topChecked, Sheet::Checked(&page, Page::kAlignTop) == BST_CHECKED);
      EXPECT_EQ(c.bottomChecked, Sheet::Checked(&page, Page::kAlignBottom) == BST_CHECKED);
      EXPECT_EQ(c.radiosOn, Sheet::Enabled(&page, Page::kAlignTop));
      s->CloseBoxes(true);
      const BOOL committed = page.Commit();
      s->CloseBoxes(false);
      EXPECT_EQ(c.refused, !committed);
      EXPECT_EQ(c.refused ? 1 : 0, s->boxes);
      // The working values alone changed.
      EXPECT_STREQ(before, SaveModeXml(data));
      if (committed) page.SaveToModeData(&out);
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(sheet.steps.empty());
    if (c.refused) continue;
    EXPECT_EQ(c.wantRotate, out.GetRotate());
    EXPECT_EQ(c.wantCycle, out.GetCycleTime());
    EXPECT_EQ(c.wantShowTab, out.GetShowTab());
    EXPECT_EQ(c.wantAlign, out.GetTabAlignType());
  }
}

// A single view shown for a while opens the page on layout 1, which a commit then stores.
TEST_F(WizTickPagesTest, ATemporarySingleViewIsTheLayoutShown) {
  CTickModeData data;
  data.SetLayout(3);
  data.SetTemporaryLayout(1);
  Page page;
  Run(page, data, {[&](Sheet* s) {
        EXPECT_TRUE(page.m_icons[0].IsChecked());
        EXPECT_FALSE(page.m_icons[2].IsChecked());
        EXPECT_TRUE(page.Commit());
        page.SaveToModeData(&data);
        s->Press(IDCANCEL);
      }});
  data.SetTemporaryLayout(0);
  EXPECT_EQ(1, data.GetLayout());
}

using Wizard = TStepSheet<CWizardPropertySheet>;
using SymbolPage = CWizTickSymbolPage;

// Each case: the stored symbol, lock, symbol rotation, its interval and list; the follow radio
// chosen, rotation clicked, the interval typed; whether Finish is refused, and what it writes.
TEST_F(WizTickPagesTest, SymbolPageKeepsItsValuesUntilFinishButTheSymbol) {
  const struct {
    const char* symbol;
    int lock, rotate, cycle;
    bool follow, clickRotate;
    const char* typed;
    bool refused;
    const char* wantSymbol;
    int wantLock, wantRotate, wantCycle;
  } cases[] = {
      // No symbol: the page takes the default one and gives it to the settings at once.
      {"", 1, 0, 10, false, false, "500", false, "TSE.TW", 1, 0, 10},
      {"2330.TW", 1, 1, 10, true, false, "60", false, "2330.TW", 0, 1, 60},
      {"2330.TW", 0, 0, 10, false, true, "2", true, "", 0, 0, 0},
      {"2330.TW", 0, 1, 10, false, true, "2", false, "2330.TW", 0, 0, 10},
  };
  UseStockMgr(&stocks_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CTickModeData pane;
    pane.SetSymbolID(c.symbol, TRUE, FALSE);
    pane.SetLockSymbol(c.lock);
    pane.SetSymbolRotate(c.rotate);
    pane.SetSymbolCycleTime(c.cycle);
    pane.GetListID(TRUE)->SetData(1, "7", FALSE);
    pane.SetShowSymbolID(0);
    Wizard wizard(&owner_, nullptr, 1, &pane, true);
    ASSERT_EQ(6, wizard.GetPageCount());
    auto* data = dynamic_cast<CTickModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    bool refused = false;
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<SymbolPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      CString symbol;
      data->GetSymbolID(&symbol);
      EXPECT_STREQ(c.symbol[0] ? c.symbol : "TSE.TW", symbol);
      EXPECT_EQ(c.lock != 0, Wizard::Checked(page, SymbolPage::kLocked) == BST_CHECKED);
      EXPECT_EQ(c.rotate != 0, Wizard::Enabled(page, SymbolPage::kCycleTime));
      if (c.follow) Wizard::Choose(page, SymbolPage::kFollows, {SymbolPage::kLocked});
      if (c.clickRotate) Wizard::Toggle(page, SymbolPage::kRotate);
      Wizard::Toggle(page, SymbolPage::kShowSymbolID);
      page->m_spCycleTime.SetWindowText(c.typed);
      // Enter on the text shown resolves nothing and closes nothing.
      page->m_edSymbol.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
      EXPECT_EQ(0, data->GetShowSymbolID());
      EXPECT_EQ(c.lock, data->GetLockSymbol());
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        still->CloseBoxes(false);
        refused = true;
        EXPECT_EQ(1, still->GetActiveIndex());
        EXPECT_EQ(1, still->boxes);
        still->Press(IDCANCEL);
      });
    });
    const int result = static_cast<int>(wizard.DoModal());
    EXPECT_EQ(c.refused, refused);
    if (c.refused) {
      EXPECT_EQ(IDCANCEL, result);
      continue;
    }
    ASSERT_EQ(ID_WIZFINISH, result);
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CTickModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    CString symbol;
    out->GetSymbolID(&symbol);
    EXPECT_STREQ(c.wantSymbol, symbol);
    EXPECT_EQ(c.wantLock, out->GetLockSymbol());
    EXPECT_EQ(c.wantRotate, out->GetSymbolRotate());
    EXPECT_EQ(c.wantCycle, out->GetSymbolCycleTime());
    EXPECT_EQ(1, out->GetShowSymbolID());
    EXPECT_EQ(1, out->GetListID(TRUE)->GetType());
    EXPECT_STREQ("7", out->GetListID(TRUE)->GetID());
  }
}

// Each case: the stored chart, scale, percent, MO price and line width; what the page shows (the
// chart and scale radios, the line width entry) and, after a click into the percent box with
// typed text, whether Finish is refused and the chart, scale and percent written.
TEST_F(WizTickPagesTest, ChartPageShowsOddValuesAsDefaultsAndWritesThePercentOnlyWithItsScale) {
  using C = CWizTickChartPage;
  const struct {
    int chart, scale, percent, width;
    bool focusPercent;
    const char* typed;
    int chartRadio, scaleRadio, widthShown;
    bool refused;
    int wantChart, wantScale, wantPercent, wantWidth;
  } cases[] = {
      {2, 1, 5, 3, false, "50", C::kChart2, C::kScale1, 2, false, 2, 1, 5, 3},
      // Kinds off their range show as kind 3 and the percent scale; they stay until clicked.
      {9, 6, 5, 7, false, "50", C::kChart3, C::kScale4, -1, false, 9, 6, 5, 7},
      {1, 2, 5, 1, true, "40", C::kChart1, C::kScale2, 0, false, 1, 4, 40, 1},
      {1, 4, 5, 1, false, "101", C::kChart1, C::kScale4, 0, true, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart * 10 + c.scale);
    CTickModeData pane;
    pane.SetChart(c.chart);
    pane.SetYScale(c.scale);
    pane.SetPercent(c.percent);
    pane.SetLineWidth(c.width);
    pane.SetShowMOPrice(1);
    pane.SetShowAlertPrice(1);
    Wizard wizard(&owner_, nullptr, 1, &pane, true);
    bool refused = false;
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(3);
      auto* page = dynamic_cast<C*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      for (int id : {C::kChart1, C::kChart2, C::kChart3, C::kChart4, C::kChart5, C::kChart6}) {
        EXPECT_EQ(id == c.chartRadio, Wizard::Checked(page, id) == BST_CHECKED) << id;
      }
      for (int id : {C::kScale1, C::kScale2, C::kScale3, C::kScale4, C::kScale5}) {
        EXPECT_EQ(id == c.scaleRadio, Wizard::Checked(page, id) == BST_CHECKED) << id;
      }
      EXPECT_EQ(c.widthShown, page->m_cbLineWidth.GetCurSel());
      EXPECT_FALSE(Wizard::Visible(page, C::kMOPrice));
      if (c.focusPercent) Wizard::Notify(page, C::kPercent, EN_SETFOCUS);
      int checked = 0;
      for (int id : {C::kScale1, C::kScale2, C::kScale3, C::kScale4, C::kScale5}) checked += Wizard::Checked(page, id);
      EXPECT_EQ(1, checked);
      page->m_spPercent.SetWindowText(c.typed);
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        still->CloseBoxes(false);
        refused = true;
        EXPECT_EQ(3, still->GetActiveIndex());
        still->Press(IDCANCEL);
      });
    });
    const int result = static_cast<int>(wizard.DoModal());
    EXPECT_EQ(c.refused, refused);
    if (c.refused) {
      EXPECT_EQ(IDCANCEL, result);
      continue;
    }
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CTickModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantChart, out->GetChart());
    EXPECT_EQ(c.wantScale, out->GetYScale());
    EXPECT_EQ(c.wantPercent, out->GetPercent());
    EXPECT_EQ(c.wantWidth, out->GetLineWidth());
    EXPECT_EQ(0, out->GetShowMOPrice());
    EXPECT_EQ(0, out->GetShowAlertPrice());
  }
}

// Each case: the stored volume and scale, and how often the volume box is clicked; what the
// controls show then and what Finish writes.
TEST_F(WizTickPagesTest, VolumePageKeepsTheSubOptionsWhileTheBarsAreOff) {
  using V = CWizTickVolumePage;
  const struct {
    int volume, scale, clicks;
    bool shown, scale1, second, subOn;
    int wantVolume, wantScale;
  } cases[] = {
      {1, 1, 0, false, false, false, false, 1, 2},
      {3, 1, 0, true, true, true, true, 3, 1},
      {3, 1, 1, false, false, false, false, 1, 2},
      {3, 1, 2, true, true, true, true, 3, 1},
      {2, 9, 0, true, false, false, true, 2, 2},
      // Bars turned on from off: the stored scale, without the second option.
      {1, 1, 1, true, true, false, true, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume * 100 + c.scale * 10 + c.clicks);
    CTickModeData pane;
    pane.SetVolume(c.volume);
    pane.SetVolumeScale(c.scale);
    pane.SetShowInd(1);
    Wizard wizard(&owner_, nullptr, 1, &pane, true);
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(4);
      auto* page = dynamic_cast<V*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_UNCHECKED, Wizard::Checked(page, V::kShowInd));
      for (int i = 0; i < c.clicks; ++i) Wizard::Click(*page, V::kVolume);
      EXPECT_EQ(c.shown, Wizard::Checked(page, V::kVolume) == BST_CHECKED);
      EXPECT_EQ(c.scale1, Wizard::Checked(page, V::kScale1) == BST_CHECKED);
      EXPECT_EQ(c.second, Wizard::Checked(page, V::kSecond) == BST_CHECKED);
      EXPECT_EQ(c.subOn, Wizard::Enabled(page, V::kScale2));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CTickModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantVolume, out->GetVolume());
    EXPECT_EQ(c.wantScale, out->GetVolumeScale());
    EXPECT_EQ(0, out->GetStoredShowInd());
  }
}

std::vector<UINT> Kinds(const CUIntArray& a) {
  std::vector<UINT> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

// Each case: the stored tabs and checked kinds, the tab moved down (-1: none); what the tab list
// shows checked, and the two lists Finish writes, in tab order. Nothing is written before Finish.
TEST_F(WizTickPagesTest, TabListIsWrittenInTabOrderOnFinish) {
  const struct {
    std::vector<UINT> tabs, checked;
    int moveDown;
    std::vector<int> shownChecked;
    std::vector<UINT> wantTabs, wantChecked;
  } cases[] = {
      // A kind listed twice has its first entry checked; a checked kind off the list is dropped.
      {{3, 9, 3}, {3, 50}, -1, {1, 0, 0}, {3, 9, 3}, {3}},
      {{3, 9}, {9, 3}, -1, {1, 1}, {3, 9}, {3, 9}},
      {{3, 9, 12}, {12}, 0, {0, 0, 1}, {9, 3, 12}, {12}},
      {{}, {}, -1, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs.size() * 10 + c.checked.size());
    CTickModeData pane;
    CUIntArray tabs, checked;
    for (UINT k : c.tabs) tabs.Add(k);
    for (UINT k : c.checked) checked.Add(k);
    pane.SetRotatePaneIDs(tabs);
    pane.SetSelectRotatePaneIDs(checked);
    Wizard wizard(&owner_, nullptr, 1, &pane, true);
    auto* data = dynamic_cast<CTickModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    const CString before = SaveModeXml(*data);
    wizard.steps.push_back([&](Wizard* w) {
      w->SetActivePage(5);
      auto* page = dynamic_cast<CWizTickTabListPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      std::vector<int> shown;
      for (int i = 0; i < page->m_lbRotation.GetCount(); ++i) shown.push_back(page->m_lbRotation.GetCheck(i));
      EXPECT_EQ(c.shownChecked, shown);
      if (c.moveDown >= 0) {
        page->m_lbRotation.SetCurSel(c.moveDown);
        page->MoveKind(false);
      }
      EXPECT_TRUE(page->Commit());
      EXPECT_STREQ(before, SaveModeXml(*data));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CModeData> made = wizard.TakeResult();
    auto* out = dynamic_cast<CTickModeData*>(made.get());
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantTabs, Kinds(out->GetRotatePaneIDs()));
    EXPECT_EQ(c.wantChecked, Kinds(out->GetSelectRotatePaneIDs()));
  }
}

}  // namespace
