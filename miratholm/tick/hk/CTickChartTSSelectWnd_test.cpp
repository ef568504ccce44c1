// The time-and-sales selector strip: its items laid out on one wrapping line or one a line when
// the widest does not fit, and each click posting the group's choice to the notify window.
#include "miratholm/tick/hk/CTickChartTSSelectWnd.h"

#include <gtest/gtest.h>

#include "miratholm/quote/PaneTestRig.h"

TEST(TSSelectLayout, WrapsOrStacksTheItems) {
  const std::vector<int> widths(11, 40);
  // Wide: everything on one line, the groups 2 pixels further apart.
  std::vector<RECT> r = CTickChartTSSelectWnd::LayoutItems(RECT{0, 0, 600, 20}, widths, 14);
  for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[0].top, r[i].top) << i;
  EXPECT_EQ(r[6].right + 6, r[7].left) << "between the groups";
  EXPECT_EQ(r[1].right + 4, r[2].left);
  // Half as wide: two lines, the second line from the left edge again.
  r = CTickChartTSSelectWnd::LayoutItems(RECT{0, 0, 300, 40}, widths, 14);
  EXPECT_LT(r[0].top, r[10].top);
  int second = 0;
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i].top != r[0].top && second == 0) second = static_cast<int>(i);
  ASSERT_GT(second, 0);
  EXPECT_EQ(0, r[static_cast<size_t>(second)].left) << "a wrapped line starts at the left";
  // Narrower than the widest item: one item a line.
  r = CTickChartTSSelectWnd::LayoutItems(RECT{0, 0, 30, 220}, widths, 14);
  for (size_t i = 1; i < r.size(); ++i) EXPECT_GT(r[i].top, r[i - 1].top) << i;
  EXPECT_GE(r[0].bottom - r[0].top, 14);
  // Items are at least 12 pixels high.
  r = CTickChartTSSelectWnd::LayoutItems(RECT{0, 0, 600, 40}, widths, 5);
  EXPECT_EQ(12, r[0].bottom - r[0].top);
  // Each item is as high as its own text, centred in the line's band.
  std::vector<int> heights(11, 14);
  heights[0] = 20;
  heights[3] = 8;
  r = CTickChartTSSelectWnd::LayoutItems(RECT{0, 0, 600, 40}, widths, heights);
  EXPECT_EQ(20, r[0].bottom - r[0].top);
  EXPECT_EQ(12, r[3].bottom - r[3].top) << "at least 12";
  EXPECT_EQ(14, r[1].bottom - r[1].top);
  EXPECT_EQ((r[0].top + r[0].bottom) / 2, (r[1].top + r[1].bottom) / 2) << "centred alike";
}

namespace {
class TSSelectTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDisplay("tsselect", 600, 200)); }
  void TearDown() override {
    if (sel_.GetSafeHwnd()) sel_.DestroyWindow();
    if (notify_.GetSafeHwnd()) notify_.DestroyWindow();
    parent_.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
    std::filesystem::remove_all(dir_);
  }
  CTickChartTSSelectWnd sel_;
  CWnd notify_;
};
}  // namespace

// A click of the third option of the first group posts 0x800 with 2, one of the second group's
// last option 0x801 with 2; without a notify window the choice is kept and nothing is posted.
TEST_F(TSSelectTest, ChoicesGoToTheNotifyWindow) {
  ASSERT_TRUE(sel_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 60), &parent_, 77));
  ASSERT_TRUE(notify_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(sel_.GetItem(i) && sel_.GetItem(i)->GetSafeHwnd()) << i;
  sel_.SendMessage(WM_COMMAND, 1103);
  EXPECT_EQ(2, sel_.GetFirstChoice()) << "kept without a notify window";
  MSG m;
  EXPECT_FALSE(::PeekMessage(&m, notify_.GetSafeHwnd(), kTSSelectFirstMsg, kTSSelectSecondMsg, PM_REMOVE));
  sel_.SetNotifyWnd(notify_.GetSafeHwnd());
  sel_.SendMessage(WM_COMMAND, 1102);
  ASSERT_TRUE(::PeekMessage(&m, notify_.GetSafeHwnd(), kTSSelectFirstMsg, kTSSelectSecondMsg, PM_REMOVE));
  EXPECT_EQ(kTSSelectFirstMsg, m.message);
  EXPECT_EQ(1u, m.wParam);
  sel_.SendMessage(WM_COMMAND, 1109);
  ASSERT_TRUE(::PeekMessage(&m, notify_.GetSafeHwnd(), kTSSelectFirstMsg, kTSSelectSecondMsg, PM_REMOVE));
  EXPECT_EQ(kTSSelectSecondMsg, m.message);
  EXPECT_EQ(2u, m.wParam);
  EXPECT_EQ(BST_CHECKED, static_cast<CButton*>(sel_.GetItem(10))->GetCheck());
  EXPECT_EQ(BST_UNCHECKED, static_cast<CButton*>(sel_.GetItem(8))->GetCheck());
}
