// The K-line chart settings sheet on its settings object: which pages each opener gets and the
// keys that show them, what every page shows of the working copy, what it writes at once and on
// OK, the values it refuses (keeping the sheet open), Cancel, and restore and save of mode 10's
// defaults.
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

class CStepSheet : public TStepSheet<CKChartPropertySheet, CStepSheet> {
 public:
  CStepSheet(CWnd* parent, int type) : TStepSheet(parent, type) {}
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
};

class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[10] = &kchart; }
  CKChartModeData kchart;
};

class KChartSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
    UseStockMgr(&stocks_);
    boxes_.Start();
  }
  void TearDown() override {
    boxes_.Stop();
    ModeSheetTest::TearDown();
  }
  CNoSymbolStockMgr stocks_;
  CMessageBoxCloser boxes_;
  CDefaults defaults_;
};

std::vector<int> Codes(CComboBox& box) {
  std::vector<int> codes;
  for (int i = 0; i < box.GetCount(); ++i) codes.push_back(static_cast<int>(box.GetItemData(i)));
  return codes;
}

int Value(CGoxSpinBox& box) {
  int v = -999;
  box.GetValue(v);
  return v;
}

TEST_F(KChartSheetTest, OpenersGetTheirPagesAndTheKeysShowOnlyThose) {
  struct Case {
    int type, level;  // level -1: built by type
    int flags[4];     // the working copy's page flags (by level only)
    int count;
    int shown[4];
  };
  const Case cases[] = {
      {1, -1, {}, 4, {1, 1, 1, 1}},
      {2, -1, {}, 2, {0, 0, 1, 1}},
      {3, -1, {}, 1, {0, 0, 1, 0}},
      {0, 0, {1, 1, 1, 1}, 1, {0, 1, 0, 0}},
      {0, 0, {1, 0, 1, 1}, 0, {0, 0, 0, 0}},
      {0, 1, {1, 1, 1, 1}, 2, {0, 0, 1, 1}},
      {0, 1, {1, 1, 0, 1}, 1, {0, 0, 0, 1}},
      {0, 2, {1, 0, 1, 0}, 2, {1, 0, 1, 0}},
      {0, 2, {0, 0, 0, 0}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.level);
    if (c.level < 0) {
      CKChartPropertySheet sheet(&owner_, c.type);
      EXPECT_EQ(c.count, sheet.GetPageCount());
      for (int i = 0; i < 4; ++i) EXPECT_EQ(c.shown[i], sheet.IsPageInSheet(i));
    } else {
      CKChartPropertySheet sheet(&owner_);
      for (int i = 0; i < 4; ++i) sheet.m_data.SetShowPan(i, c.flags[i]);
      sheet.AddPagesByLevel(c.level);
      EXPECT_EQ(c.count, sheet.GetPageCount());
      for (int i = 0; i < 4; ++i) EXPECT_EQ(c.shown[i], sheet.IsPageInSheet(i));
    }
  }

  CStepSheet two(&owner_, 2);
  two.steps.push_back([](CStepSheet* s) {
    s->Press(1118);  // Alt+B: the sub-charts, second page
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Press(1115);  // Alt+G: not in this sheet
    s->Press(1116);
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Press(1117);  // Alt+I: the overlays, first page
    EXPECT_EQ(0, s->GetActiveIndex());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, two.DoModal());

  CStepSheet all(&owner_, 1);
  all.steps.push_back([](CStepSheet* s) {
    s->Press(1117);
    EXPECT_EQ(2, s->GetActiveIndex());
    // The restore and save buttons stay over the tab strip, which repaints as pages change.
    HWND tab = reinterpret_cast<HWND>(s->SendMessage(PSM_GETTABCONTROL));
    for (int id : {5051, 5052}) {
      bool above = false;
      for (HWND w = s->GetDlgItem(id)->m_hWnd; w && !above; w = ::GetWindow(w, GW_HWNDNEXT)) above = w == tab;
      EXPECT_TRUE(above) << id;
    }
    s->Press(1116);
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, all.DoModal());
}

TEST_F(KChartSheetTest, GeneralPageShowsTheWorkingCopyAndWritesItBack) {
  CStepSheet sheet(&owner_, 1);
  CKChartModeData& d = sheet.m_data;
  d.SetFreq(1);
  d.SetLockSymbol(TRUE);
  d.SetLineWidth(3);
  d.SetShowGrid(FALSE);
  d.SetSymbolCycleTime(20);
  d.SetShowPan(0, 0);
  d.SetTextFontFace("No Such Face");
  CKChartGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    const std::vector<int> codes = Codes(page.m_cbFreq);
    EXPECT_EQ((std::vector<int>{2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13}), codes);
    EXPECT_EQ(2, static_cast<int>(page.m_cbFreq.GetItemData(page.m_cbFreq.GetCurSel())));  // tick shows 1 min
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1161));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1181));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1195));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1183));
    EXPECT_EQ(5, page.m_cbLineWidth.GetCount());
    EXPECT_EQ(2, page.m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(page.m_spCycleTime.IsWindowEnabled());
    EXPECT_EQ(20, Value(page.m_spCycleTime));
    EXPECT_FALSE(page.m_edList.IsWindowEnabled());
    // An unknown face falls back to the system face.
    EXPECT_NE(CB_ERR, page.m_cbTextFace.GetCurSel());
    EXPECT_NE(CB_ERR, page.m_cbDigitFace.GetCurSel());
    Shot(s, "kchart_sheet_general.png");
    // Written at once.
    s->Toggle(&page, 1181);
    EXPECT_TRUE(d.GetShowGrid());
    s->Toggle(&page, 1184);
    EXPECT_TRUE(d.GetShowHighLowPrice());
    s->Toggle(&page, 1185);
    EXPECT_TRUE(d.GetFixedShowInspectWnd());
    s->Toggle(&page, 1183);
    EXPECT_FALSE(d.GetShowSymbolID());
    s->Toggle(&page, 1195);
    EXPECT_EQ(1, d.GetShowPan(0));
    s->Choose(&page, 1162, {1161});
    EXPECT_FALSE(d.GetLockSymbol());
    s->Pick(&page, 1242, 8);  // day
    EXPECT_EQ(8, d.GetFreq());
    s->Pick(&page, 1244, 4);
    EXPECT_EQ(5, d.GetLineWidth());
    // Rotation off: any interval is ignored.
    page.m_spCycleTime.SetWindowText("999");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(20, d.GetSymbolCycleTime());
    // Rotation on: the interval is checked and stored on OK.
    s->Toggle(&page, 1182);
    EXPECT_TRUE(d.GetSymbolRotate());
    EXPECT_TRUE(page.m_spCycleTime.IsWindowEnabled());
    s->Press(IDOK);  // 999 is refused: the sheet stays
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1, boxes_.count);
    page.m_spCycleTime.SetWindowText("90");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(90, d.GetSymbolCycleTime());
  EXPECT_FALSE(d.GetTextFontFace().IsEmpty());
  EXPECT_STRNE("No Such Face", d.GetTextFontFace());
}

TEST_F(KChartSheetTest, AnUnresolvedSymbolKeepsThePageAndCancelTakesNothing) {
  CStepSheet sheet(&owner_, 1);
  sheet.m_data.SetSymbolID("2330.TW", TRUE, FALSE);
  CKChartGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    page.m_edSymbol.SetWindowText("nothing");
    s->Press(1116);  // the page cannot be left
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(0, s->GetActiveIndex());
    page.m_edSymbol.SetWindowText("");
    s->Press(1116);  // an empty text shows the symbol again and lets the page go
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Toggle(&s->m_pageMain, 1172);  // written into the working copy at once ...
    s->Press(IDCANCEL);              // ... which the pane never takes back
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  CString symbol;
  sheet.m_data.GetSymbolID(&symbol);
  EXPECT_STREQ("2330.TW", symbol);
}

// An unknown symbol tells the user why the sheet stays: 確定 and Return each say so once.
TEST_F(KChartSheetTest, AnUnknownSymbolSaysWhyTheSheetStaysOpen) {
  CStepSheet sheet(&owner_, 1);
  sheet.m_data.SetSymbolID("2330.TW", TRUE, FALSE);
  CKChartGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    messages_.shown.clear();
    page.m_edSymbol.SetWindowText("ZZZZ");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(0, s->GetActiveIndex());
    EXPECT_EQ((std::vector<UINT>{64340}), messages_.shown);
    messages_.shown.clear();
    MSG m{};
    m.hwnd = page.m_edSymbol.GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    EXPECT_TRUE(static_cast<CWnd&>(page).PreTranslateMessage(&m));
    EXPECT_EQ((std::vector<UINT>{64340}), messages_.shown);
    messages_.shown.clear();
    page.m_edSymbol.SetWindowText("");
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_TRUE(messages_.shown.empty()) << "an emptied box and Cancel say nothing";
  CString symbol;
  sheet.m_data.GetSymbolID(&symbol);
  EXPECT_STREQ("2330.TW", symbol);
}

TEST_F(KChartSheetTest, MainChartPageWritesEveryFrequencyAndChecksOnlyItsChartType) {
  CStepSheet sheet(&owner_, 1);
  CKChartModeData& d = sheet.m_data;
  d.SetChartTypeAll(5);  // no price area, no sub-chart shown: shown as candles
  for (int slot = 0; slot < 5; ++slot) d.GetSubChartSetting(8, slot)->SetShown(FALSE);
  d.SetOXAll(0, 1);
  d.SetOXAll(1, 50);
  CKChartMainChartPage& page = sheet.m_pageMain;
  const std::initializer_list<int> types = {1164, 1166, 1168, 1169, 1170, 1171, 1172};
  sheet.steps.push_back([](CStepSheet* s) { s->SetActivePage(1); });
  sheet.steps.push_back([&](CStepSheet* s) {
    Shot(s, "kchart_sheet_main.png");
    EXPECT_EQ(1, page.CheckedType());
    EXPECT_EQ(5, d.GetMainSetting(8)->GetType());  // unchanged until a click
    EXPECT_TRUE(s->Visible(&page, 1141));            // percentage box
    EXPECT_STREQ("0.50", CString(page.m_spBoxSize.FormatValue(50)));
    s->Choose(&page, 1167, {1165});
    EXPECT_EQ(2, d.GetMainSetting(2)->GetCoord());
    EXPECT_EQ(2, d.GetMainSetting(13)->GetCoord());
    // Type 2: the box and line values are neither checked nor stored.
    s->Choose(&page, 1168, types);
    EXPECT_EQ(2, d.GetMainSetting(1)->GetType());
    EXPECT_EQ(2, d.GetMainSetting(9)->GetType());
    page.m_spBoxSize.SetWindowText("150.00");
    page.m_spLineCount.SetWindowText("5000");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(50, d.GetMainSetting(8)->GetOX(1));
    // Point and figure in percent: 150.00 is above 100.00.
    s->Choose(&page, 1169, types);
    EXPECT_FALSE(page.Commit());
    EXPECT_EQ(1, boxes_.count);
    page.m_spBoxSize.SetWindowText("12.5");
    page.m_spReversal.SetWindowText("4");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(1250, d.GetMainSetting(3)->GetOX(1));
    EXPECT_EQ(4, d.GetMainSetting(12)->GetOX(2));
    // The price-step kind takes 32767.0000.
    s->Pick(&page, 1244, 0);
    EXPECT_EQ(0, d.GetMainSetting(8)->GetOX(0));
    EXPECT_FALSE(s->Visible(&page, 1141));
    page.m_spBoxSize.SetWindowText("32767.0000");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(327670000, d.GetMainSetting(8)->GetOX(1));
    // Three-line break: the line count is checked and stored.
    s->Choose(&page, 1172, types);
    page.m_spLineCount.SetWindowText("1001");
    EXPECT_FALSE(page.Commit());
    page.m_spLineCount.SetWindowText("7");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(7, d.GetMainSetting(5)->GetTLB());
    // The duel chart cannot be left without a compare symbol.
    s->Choose(&page, 1170, types);
    page.m_edCompare.SetWindowText("");
    s->Press(1115);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(1, s->GetActiveIndex());
    s->Choose(&page, 1166, types);
    s->Toggle(&page, 1195);
    EXPECT_EQ(0, d.GetShowPan(1));
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.GetMainSetting(18)->GetType());
  EXPECT_EQ(2, boxes_.count);
}

TEST_F(KChartSheetTest, OverlayPageKeepsOneRecordPerFrequency) {
  CStepSheet sheet(&owner_, 3);
  CKChartModeData& d = sheet.m_data;
  d.SetFreq(8);
  CKChartMainSetting* day = d.GetMainSetting(8);
  day->SetMA(0, 9999);  // out of range: shown and stored as the default
  day->SetMAShown(4, FALSE);
  day->SetMA(4, 77);
  day->SetMACalcType(4, 2);
  day->SetSARShown(TRUE);
  CKChartOverlayPage& page = sheet.m_pageOverlay;
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(8, page.GetShownFreq());
    EXPECT_EQ(5, Value(page.m_spMA[0]));
    EXPECT_EQ(77, Value(page.m_spMA[4]));
    EXPECT_STREQ("0.02", CString(page.m_spSAR[0].FormatValue(2)));  // shown with every decimal
    EXPECT_EQ(3, page.m_cbCalc[0].GetCount());
    EXPECT_EQ(6, page.m_cbBasis[0].GetCount());
    EXPECT_EQ(2, page.m_cbCalc[4].GetCurSel());
    Shot(s, "kchart_sheet_overlay.png");
    // A change of frequency saves the shown record and shows the other one.
    page.m_spMA[1].SetWindowText("33");
    s->Toggle(&page, 1187);
    page.ChooseFreq(9);
    EXPECT_EQ(9, page.GetShownFreq());
    EXPECT_EQ(33, page.Record(8).maPeriod[1]);
    EXPECT_EQ(1, page.Record(8).alligator);
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1187));
    // A bad value of a shown line keeps the frequency and copies nothing.
    page.m_spMA[0].SetWindowText("0");
    page.ChooseFreq(10);
    EXPECT_EQ(9, page.GetShownFreq());
    s->Press(1101);
    EXPECT_EQ(1, page.Record(10).maShown[0]);
    EXPECT_NE(0, page.Record(10).maPeriod[0]);
    // A line that is not shown is not checked.
    s->Toggle(&page, 1181);
    page.ChooseFreq(10);
    EXPECT_EQ(10, page.GetShownFreq());
    page.ChooseFreq(8);
    // SAR: the first value must be below the third.
    page.m_spSAR[0].SetWindowText("0.10");
    page.m_spSAR[2].SetWindowText("0.1");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ((std::vector<UINT>{43517}), messages_.shown);
    page.m_spSAR[2].SetWindowText("0.5");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(5, day->GetMA(0));
  EXPECT_EQ(33, day->GetMA(1));
  EXPECT_TRUE(day->GetAlligator());
  EXPECT_FALSE(day->IsMAShown(4));
  EXPECT_EQ(77, day->GetMA(4));  // kept while not shown
  EXPECT_EQ(10, day->GetSAR(0));
  EXPECT_EQ(5, day->GetSAR(2));
  EXPECT_FALSE(d.GetMainSetting(9)->IsMAShown(0));
  EXPECT_FALSE(d.GetMainSetting(9)->GetAlligator());
}

TEST_F(KChartSheetTest, EveryCatalogueEntryHasItsParameterRows) {
  CStepSheet sheet(&owner_, 2);
  CKChartSubChartPage& page = sheet.m_pageSub;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(1);
    EXPECT_EQ(113u, page.m_rows.RoutineCount());
    const int sizes[5] = {31, 17, 34, 14, 17};
    for (int f = 0; f < 5; ++f) {
      for (int p = 1; p <= sizes[f]; ++p) EXPECT_TRUE(page.m_rows.HasRoutine(f + 1, p)) << f << " " << p;
      EXPECT_FALSE(page.m_rows.HasRoutine(f + 1, sizes[f] + 1));
    }
    // The rows of slot 0 for one indicator of each shape: labels shown, ranges, the text field.
    struct Case {
      int family, index;
      int rows;
      int min0, max0;
      bool text;
    };
    const Case cases[] = {
        {0, 0, 2, 1, 90, false},    // 1001
        {0, 1, 1, 2, 300, false},   // 1002: 1 is refused
        {0, 3, 3, 1, 360, false},   // 1004
        {1, 0, 2, 0, 360, false},   // 2001: 0 is accepted
        {0, 16, 0, 0, 0, false},    // 1017: no parameter
        {2, 24, 0, 0, 0, true},     // 37: a symbol
        {3, 11, 1, 1, 360, false},  // 105
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.family * 100 + c.index);
      s->Pick(&page, 1247, c.family);
      s->Pick(&page, 1242, c.index);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(k < c.rows, s->Visible(&page, 1121 + k));
      EXPECT_EQ(c.text, s->Visible(&page, 1136));
      if (c.rows > 0) {
        int lo = 0, hi = 0, dp = 0;
        page.m_spParam[0].GetRange(lo, hi, dp);
        EXPECT_EQ(c.min0, lo);
        EXPECT_EQ(c.max0, hi);
      }
      for (int k = c.rows; k < 3; ++k) EXPECT_EQ(2, Value(page.m_spParam[static_cast<size_t>(k)]));
    }
    s->Pick(&page, 1247, 0);
    s->Pick(&page, 1242, 29);  // 1030: its two choices
    EXPECT_TRUE(s->Visible(&page, 1161));
    s->Pick(&page, 1242, 0);
    EXPECT_FALSE(s->Visible(&page, 1161));
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(KChartSheetTest, SubChartPageWritesShownSlotsAndRefusesBadValues) {
  CStepSheet sheet(&owner_, 2);
  CKChartModeData& d = sheet.m_data;
  d.SetFreq(8);
  for (int f : {8, 9}) {
    CSubChartSetting* s0 = d.GetSubChartSetting(f, 0);
    s0->SetShown(TRUE);
    s0->SetKind(0, 1000);
    s0->SetKind(1, 1001);
    s0->SetParam(0, 7);
    s0->SetParam(1, 14);
    CSubChartSetting* s1 = d.GetSubChartSetting(f, 1);
    s1->SetShown(TRUE);
    s1->SetKind(0, 1000);
    s1->SetKind(1, 1030);
    s1->SetParam(1, 1);
  }
  CSubChartSetting* hidden = d.GetSubChartSetting(8, 2);
  hidden->SetShown(FALSE);
  hidden->SetKind(1, 1007);
  hidden->SetParam(0, 44);
  CSubChartSetting* last = d.GetSubChartSetting(8, 5);
  last->SetKind(1, 1012);
  CKChartSubChartPage& page = sheet.m_pageSub;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(1);
    EXPECT_EQ(8, page.GetShownFreq());
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1181));
    EXPECT_EQ(7, Value(page.m_spParam[0]));
    EXPECT_EQ(14, Value(page.m_spParam[1]));
    EXPECT_EQ(2, Value(page.m_spParam[2]));  // a row 1001 does not use
    Shot(s, "kchart_sheet_subchart.png");
    // The record's values come back when its indicator is chosen again.
    page.m_spParam[0].SetWindowText("8");
    s->Pick(&page, 1242, 3);  // 1004
    EXPECT_EQ(12, Value(page.m_spParam[0]));
    s->Pick(&page, 1242, 0);  // 1001 again
    EXPECT_EQ(7, Value(page.m_spParam[0]));
    s->Pick(&page, 1242, 3);
    page.m_spParam[0].SetWindowText("20");
    page.m_spParam[1].SetWindowText("10");  // below the first: refused
    EXPECT_FALSE(page.Commit());
    EXPECT_EQ(1, boxes_.count);
    s->Pick(&page, 1242, 0);
    page.m_spParam[0].SetWindowText("8");
    page.m_spParam[1].SetWindowText("14");
    // The second choice of kind 1030 goes to every frequency whose slot holds it.
    s->Choose(&page, 1164, {1163});
    EXPECT_EQ(2, page.Record(8).choice[1]);
    s->Toggle(&page, 1186);  // slot 5: its shown flag only
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, boxes_.count);
  CSubChartSetting* s0 = d.GetSubChartSetting(8, 0);
  EXPECT_EQ(1001, s0->GetKind(1));
  EXPECT_EQ(8, s0->GetParam(0));
  EXPECT_EQ(2, s0->GetParam(2));
  EXPECT_EQ(2, d.GetSubChartSetting(8, 1)->GetParam(1));
  EXPECT_EQ(2, d.GetSubChartSetting(9, 1)->GetParam(1));
  EXPECT_EQ(7, d.GetSubChartSetting(9, 0)->GetParam(0));
  EXPECT_EQ(1007, hidden->GetKind(1));  // a hidden slot keeps its indicator
  EXPECT_EQ(44, hidden->GetParam(0));
  EXPECT_TRUE(last->IsShown());
  EXPECT_EQ(1012, last->GetKind(1));
}

TEST_F(KChartSheetTest, AChartWithoutPriceAreaNeedsASubChart) {
  CStepSheet sheet(&owner_, 2);
  CKChartModeData& d = sheet.m_data;
  d.SetFreq(8);
  d.SetChartTypeAll(5);
  d.GetSubChartSetting(8, 0)->SetShown(TRUE);
  for (int slot = 1; slot < 6; ++slot) d.GetSubChartSetting(8, slot)->SetShown(FALSE);
  CKChartSubChartPage& page = sheet.m_pageSub;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(1);
    s->Toggle(&page, 1181);
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ((std::vector<UINT>{43520}), messages_.shown);
    s->Toggle(&page, 1182);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_FALSE(d.GetSubChartSetting(8, 0)->IsShown());
  EXPECT_TRUE(d.GetSubChartSetting(8, 1)->IsShown());
}

TEST_F(KChartSheetTest, RestoresAndSavesTheDefaultsInOrder) {
  defaults_.kchart.SetLineWidth(4);
  defaults_.kchart.IncStatusIdx();
  CStepSheet sheet(&owner_, 1);
  CKChartModeData& d = sheet.m_data;
  d.GetMainSetting(8)->SetY(120);
  d.GetSubChartSetting(8, 2)->SetY(40);
  CKChartGeneralPage& page = sheet.m_pageGeneral;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_EQ(1, d.GetLineWidth());  // No: nothing happens
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(4, d.GetLineWidth());
    EXPECT_EQ(3, page.m_cbLineWidth.GetCurSel());
    d.GetMainSetting(8)->SetY(120);
    d.GetSubChartSetting(8, 2)->SetY(40);
    s->Pick(&page, 1244, 1);
    s->answer = FALSE;
    s->Press(5051);  // the pages commit into the working copy; the default stays
    EXPECT_EQ(2, d.GetLineWidth());
    EXPECT_EQ(4, defaults_.kchart.GetLineWidth());
    EXPECT_EQ(0, defaults_.saves);
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(2, defaults_.kchart.GetLineWidth());
    EXPECT_EQ(0, defaults_.kchart.GetMainSetting(8)->GetY());
    EXPECT_EQ(0, defaults_.kchart.GetSubChartSetting(8, 2)->GetY());
    EXPECT_EQ(120, d.GetMainSetting(8)->GetY());
    EXPECT_EQ(3, defaults_.kchart.GetStatusIdx());
    EXPECT_EQ(1, defaults_.kchart.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(4, sheet.questions);
}

TEST_F(KChartSheetTest, RecordPagesComeBackOnTheChartsFrequencyAndCommitWhenLeft) {
  CStepSheet sheet(&owner_, 1);
  CKChartModeData& d = sheet.m_data;
  d.SetFreq(8);
  for (int slot = 0; slot < 6; ++slot) d.GetSubChartSetting(8, slot)->SetShown(FALSE);
  d.GetSubChartSetting(8, 0)->SetShown(TRUE);
  const int kind = d.GetSubChartSetting(8, 0)->GetKind(1);
  CKChartOverlayPage& overlay = sheet.m_pageOverlay;
  CKChartSubChartPage& sub = sheet.m_pageSub;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(2);
    overlay.ChooseFreq(9);
    EXPECT_EQ(9, overlay.GetShownFreq());
    s->SetActivePage(0);
    s->SetActivePage(2);
    EXPECT_EQ(8, overlay.GetShownFreq());  // the chart's frequency again
    overlay.m_spMA[2].SetWindowText("44");
    overlay.ChooseFreq(10);
    EXPECT_EQ(44, overlay.Record(8).maPeriod[2]);
    // Leaving the sub-chart page writes it into the working copy at once.
    s->SetActivePage(3);
    s->Toggle(&sub, 1182);
    EXPECT_FALSE(d.GetSubChartSetting(8, 1)->IsShown());
    s->SetActivePage(0);
    EXPECT_EQ(0, s->GetActiveIndex());
    EXPECT_TRUE(d.GetSubChartSetting(8, 1)->IsShown());
    // A shown symbol slot must name a symbol.
    s->SetActivePage(3);
    s->Pick(&sub, 1247, 2);
    s->Pick(&sub, 1242, 24);  // kind 37
    EXPECT_EQ(37, sub.ChosenKind(0));
    sub.GetDlgItem(1136)->SetWindowText("nothing");
    EXPECT_FALSE(sub.Commit());
    s->SetActivePage(0);
    EXPECT_EQ(3, s->GetActiveIndex());  // the page keeps
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(kind, d.GetSubChartSetting(8, 0)->GetKind(1));  // the refused symbol slot was never written
}

}  // namespace
