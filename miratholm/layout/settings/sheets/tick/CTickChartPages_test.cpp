// The chart and rotation pages of the tick pane's settings sheet on their settings object: what
// they show, what the chart page keeps of the volume options, the percent checked only for its
// scale, the rotation lists' moves and their refusals, and what OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/quote/StockMgrTestRig.h"

namespace {

class CStepSheet : public TStepSheet<CTickModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
};

class TickPagesTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    boxes_.Start();
  }
  void TearDown() override {
    boxes_.Stop();
    CTickRotatePage::SetSystemPagesEditable(FALSE);
    ModeSheetTest::TearDown();
  }
  CMessageBoxCloser boxes_;
};

std::vector<int> Kinds(CListBox& box) {
  std::vector<int> kinds;
  for (int i = 0; i < box.GetCount(); ++i) kinds.push_back(static_cast<int>(box.GetItemData(i)));
  return kinds;
}

TEST_F(TickPagesTest, ChartPageShowsTheWorkingCopyAndWritesItOnOk) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetChart(9);   // unknown: shown as 3
  d.SetYScale(2);
  d.SetPercent(40);
  d.SetYLabel(2);
  d.SetLineColor(1);
  d.SetVolume(1);  // off
  d.SetVolumeScale(1);
  d.SetShowInd(1);  // never shown
  d.SetShowCDP(1);
  d.SetLineWidth(4);
  d.SetOddPrice(1);
  CTickChartPage& page = sheet.m_pageChart;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Press(1116);  // Alt+P
    EXPECT_EQ(1, s->GetActiveIndex());
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1163));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1165));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1169));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1170));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1183));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1188));
    EXPECT_TRUE(s->Enabled(&page, 1188));
    EXPECT_EQ(3, page.m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(s->Visible(&page, 1185));
    EXPECT_FALSE(s->Visible(&page, 1186));
    EXPECT_FALSE(s->Visible(&page, 1192));  // no symbol: no odd-lot marks
    EXPECT_FALSE(s->Visible(&page, 1193));
    // The volume group took the place of the hidden price boxes.
    CRect group, hidden;
    page.GetDlgItem(1143)->GetWindowRect(&group);
    page.GetDlgItem(1185)->GetWindowRect(&hidden);
    EXPECT_EQ(hidden.top, group.top);
    Shot(s, "tick_sheet_chart.png");
    // Volume off: its options are off and disabled; turning it on offers the stored scale.
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1181));
    EXPECT_FALSE(s->Enabled(&page, 1172));
    s->Notify(&page, 1181);
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1181));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1172));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1182));
    s->SetCheck(&page, 1172, FALSE);
    s->SetCheck(&page, 1173, TRUE);
    s->SetCheck(&page, 1182, TRUE);
    s->Notify(&page, 1181);  // off again: remembered ...
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1173));
    s->Notify(&page, 1181);  // ... and given back
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1173));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1182));
    // The percent counts only for the percent scale; its edit chooses that scale.
    page.m_spPercent.SetWindowText("500");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(40, d.GetPercent());
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1121, EN_SETFOCUS), reinterpret_cast<LPARAM>(page.m_spPercent.m_hWnd));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1167));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1165));
    s->Press(IDOK);  // 500 is refused
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1, boxes_.count);
    page.m_spPercent.SetWindowText("25");
    s->SetCheck(&page, 1163, FALSE);
    s->SetCheck(&page, 1179, TRUE);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(6, d.GetChart());
  EXPECT_EQ(4, d.GetYScale());
  EXPECT_EQ(25, d.GetPercent());
  EXPECT_EQ(2, d.GetYLabel());
  EXPECT_EQ(3, d.GetVolume());
  EXPECT_EQ(2, d.GetVolumeScale());
  EXPECT_EQ(0, d.GetStoredShowInd());
  EXPECT_EQ(4, d.GetLineWidth());
  EXPECT_EQ(0, d.GetOddPrice());  // hidden without odd-lot times: stored off
  EXPECT_EQ(0, d.GetShowMOPrice());
}

// The odd-lot marks are offered when any odd-lot session of the symbol has a time.
TEST_F(TickPagesTest, OddLotMarksFollowAnyOddLotSession) {
  const struct {
    int32_t first, second;
    bool shown;
  } cases[] = {{9101330, 0, true}, {0, 9101330, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
    stockmgr_test::Rig rig([&](CHalpTestSource& src) {
      src.Info(0).oddTradeTime[0] = c.first;
      src.Info(0).oddTradeTime[1] = c.second;
    });
    ASSERT_TRUE(rig.ok);
    CStepSheet sheet(&owner_);
    CTickModeData& d = sheet.m_data;
    d.SetSymbolID("2330.TW", TRUE, FALSE);
    d.SetOddPrice(1);
    sheet.steps.push_back([&](CStepSheet* s) {
      s->SetActivePage(1);
      EXPECT_EQ(c.shown, s->Visible(&sheet.m_pageChart, 1192) != FALSE);
      EXPECT_EQ(c.shown, s->Visible(&sheet.m_pageChart, 1193) != FALSE);
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(c.shown ? 1 : 0, d.GetOddPrice());
  }
}

TEST_F(TickPagesTest, VolumeOffAtCommitStoresNoVolumeAndTheSecondScale) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetVolume(3);
  d.SetVolumeScale(1);
  sheet.steps.push_back([](CStepSheet* s) {
    s->SetActivePage(1);
    s->Notify(&s->m_pageChart, 1181);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.GetVolume());
  EXPECT_EQ(2, d.GetVolumeScale());
}

TEST_F(TickPagesTest, RotationPageMovesKindsBetweenItsLists) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  CUIntArray rotate, chosen;
  for (UINT k : {3u, 38u, 7u}) rotate.Add(k);
  chosen.Add(7);
  d.SetRotatePaneIDs(rotate);
  d.SetSelectRotatePaneIDs(chosen);
  CTickRotatePage& page = sheet.m_pageRotate;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Press(1117);  // Alt+T
    EXPECT_EQ(2, s->GetActiveIndex());
    EXPECT_EQ((std::vector<int>{3, 38, 7}), Kinds(page.m_lbRotation));  // 38 listed though not offered
    EXPECT_EQ(2, page.m_lbRotation.GetCurSel());
    EXPECT_EQ(0, page.m_lbRotation.GetCheck(0));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(2));
    std::vector<int> available = Kinds(page.m_lbAvailable);
    EXPECT_EQ(45u - 2u - 2u, available.size());  // less 38 and 39, less 3 and 7
    for (int k : {3, 7, 38, 39}) EXPECT_EQ(available.end(), std::find(available.begin(), available.end(), k)) << k;
    EXPECT_FALSE(page.m_btnDown.IsWindowEnabled());
    EXPECT_TRUE(page.m_btnUp.IsWindowEnabled());
    Shot(s, "tick_sheet_rotate.png");
    // Add goes below the selected rotation entry, checked.
    page.m_lbRotation.SetCurSel(0);
    page.m_lbAvailable.SetCurSel(0);
    const int first = static_cast<int>(page.m_lbAvailable.GetItemData(0));
    page.AddKind();
    EXPECT_EQ((std::vector<int>{3, first, 38, 7}), Kinds(page.m_lbRotation));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(1));
    EXPECT_EQ(1, page.m_lbRotation.GetCurSel());
    // Up and down exchange entries with their checks.
    page.MoveKind(false);
    EXPECT_EQ((std::vector<int>{3, 38, first, 7}), Kinds(page.m_lbRotation));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(2));
    page.m_lbRotation.SetCurSel(0);
    page.MoveKind(true);  // the first cannot go up
    EXPECT_EQ((std::vector<int>{3, 38, first, 7}), Kinds(page.m_lbRotation));
    // Remove gives the kind back to the catalogue.
    page.RemoveKind();
    EXPECT_EQ((std::vector<int>{38, first, 7}), Kinds(page.m_lbRotation));
    available = Kinds(page.m_lbAvailable);
    EXPECT_NE(available.end(), std::find(available.begin(), available.end(), 3));
    // Without a selection: message 43500, nothing changes.
    page.m_lbRotation.SetCurSel(-1);
    page.RemoveKind();
    page.MoveKind(true);
    page.m_lbAvailable.SetCurSel(-1);
    page.AddKind();
    EXPECT_EQ((std::vector<UINT>{43500, 43500, 43500}), messages_.shown);
    EXPECT_EQ(3, page.m_lbRotation.GetCount());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  std::vector<int> all, marked;
  for (INT_PTR i = 0; i < d.GetRotatePaneIDs().GetSize(); ++i) all.push_back(static_cast<int>(d.GetRotatePaneIDs()[i]));
  for (INT_PTR i = 0; i < d.GetSelectRotatePaneIDs().GetSize(); ++i) {
    marked.push_back(static_cast<int>(d.GetSelectRotatePaneIDs()[i]));
  }
  EXPECT_EQ(3u, all.size());
  EXPECT_EQ(38, all[0]);
  EXPECT_EQ(7, all[2]);
  EXPECT_EQ((std::vector<int>{all[1], 7}), marked);
}

TEST_F(TickPagesTest, RemovingTheOnlyEntryLeavesOnlyAdd) {
  CTickRotatePage::SetSystemPagesEditable(TRUE);
  CStepSheet sheet(&owner_);
  CUIntArray rotate;
  rotate.Add(5);
  sheet.m_data.SetRotatePaneIDs(rotate);
  CTickRotatePage& page = sheet.m_pageRotate;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(2);
    EXPECT_EQ(44u, Kinds(page.m_lbAvailable).size());  // 38 and 39 offered, 5 chosen
    page.RemoveKind();
    EXPECT_EQ(0, page.m_lbRotation.GetCount());
    EXPECT_FALSE(page.m_btnRemove.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnUp.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnDown.IsWindowEnabled());
    EXPECT_EQ(page.m_btnAdd.m_hWnd, ::GetFocus());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(1, sheet.m_data.GetRotatePaneIDs().GetSize());  // Cancel takes nothing
}

}  // namespace
