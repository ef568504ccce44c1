// The multi-chart pane's settings sheet on its settings object: what the page shows, what it
// writes at once and on OK, the refused grid, interval and marked symbol keeping the sheet open,
// Cancel, and restore and save of mode 12's defaults.
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

class CStepSheet : public TStepSheet<CMultiChartModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  void Click(int id) { Toggle(&m_page, id); }
  void Pick(int id, int index) { TStepSheet::Pick(&m_page, id, index); }
  int Checked(int id) { return TStepSheet::Checked(&m_page, id); }
};

class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[12] = &multi; }
  CMultiChartModeData multi;
};

class MultiChartSheetTest : public ModeSheetTest {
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

int Value(CGoxSpinBox& box) {
  int v = -999;
  box.GetValue(v);
  return v;
}

TEST_F(MultiChartSheetTest, ShowsTheWorkingCopyAndWritesItBack) {
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  d.SetCol(4);
  d.SetRow(2);
  d.SetLineWidth(3);
  d.SetCycleTime(30);
  d.SetMarkID("TSE.TW");  // unknown to the symbol lists: not shown
  d.m_nUseUserFont = 1;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(4, Value(page.m_spCol));
    EXPECT_EQ(2, Value(page.m_spRow));
    EXPECT_EQ(30, Value(page.m_spCycleTime));
    EXPECT_FALSE(page.m_spCycleTime.IsWindowEnabled());
    EXPECT_EQ(2, page.m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(page.m_edList.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnList.IsWindowEnabled());
    EXPECT_TRUE(page.m_markID.IsEmpty());
    EXPECT_NE(CB_ERR, page.m_cbTextFace.GetCurSel());
    EXPECT_NE(CB_ERR, page.m_cbDigitFace.GetCurSel());
    Shot(s, "multichart_sheet_general.png");
    // Written at once.
    for (int id : {1181, 1183, 1184}) s->Click(id);
    EXPECT_TRUE(d.IsSymbolLocked());
    EXPECT_EQ(1, d.GetVolChart());
    EXPECT_EQ(1, d.GetShowSymbolID());
    s->Pick(1242, 4);
    EXPECT_EQ(5, d.GetLineWidth());
    // Only on OK; the interval is neither checked nor stored while paging is off.
    page.m_spCol.SetWindowText("5");
    page.m_spRow.SetWindowText("1");
    page.m_spCycleTime.SetWindowText("999");
    EXPECT_EQ(4, d.GetCol());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(5, d.GetCol());
  EXPECT_EQ(1, d.GetRow());
  EXPECT_EQ(30, d.GetCycleTime());
  EXPECT_STREQ("TSE.TW", d.GetMarkID());  // the mark is off: its symbol stays
  EXPECT_EQ(1, d.m_nUseUserFont);
  EXPECT_FALSE(d.GetTextFontFace().IsEmpty());
}

TEST_F(MultiChartSheetTest, RefusedValuesKeepTheSheetOpen) {
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    page.m_spCol.SetWindowText("6");
    s->Press(IDOK);  // the spin box's message
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1, boxes_.count);
    page.m_spCol.SetWindowText("2");
    s->Click(1185);  // paging on: its interval is checked now
    EXPECT_EQ(1, d.GetCycleMode());
    page.m_spCycleTime.SetWindowText("2");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(2, boxes_.count);
    page.m_spCycleTime.SetWindowText("180");
    s->Click(1182);  // a mark without a symbol
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ((std::vector<UINT>{43519}), messages_.shown);
    page.m_edMark.SetWindowText("nothing");  // names no symbol
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1u, messages_.shown.size());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(2, d.GetCol());  // the refused commits wrote the working copy, never the pane
}

TEST_F(MultiChartSheetTest, RestoresAndSavesTheDefaultsInOrder) {
  defaults_.multi.SetCol(5);
  defaults_.multi.SetVolChart(1);
  defaults_.multi.m_nUseUserList = 1;
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_EQ(3, d.GetCol());
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(5, d.GetCol());
    EXPECT_EQ(0, d.m_nUseUserList);  // the flag words stay the pane's
    EXPECT_EQ(5, Value(page.m_spCol));
    EXPECT_EQ(BST_CHECKED, s->Checked(1183));
    page.m_spRow.SetWindowText("4");
    s->answer = FALSE;
    s->Press(5051);
    EXPECT_EQ(4, d.GetRow());
    EXPECT_EQ(3, defaults_.multi.GetRow());
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(4, defaults_.multi.GetRow());
    EXPECT_EQ(1, defaults_.multi.IsInitialized());
    EXPECT_EQ(1, defaults_.multi.m_nUseUserList);
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(4, sheet.questions);
}

}  // namespace
