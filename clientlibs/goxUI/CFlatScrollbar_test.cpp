/*
 * Drives a real bar window with mouse messages and checks the box geometry and what the parent is
 * told. The parent records each scroll message but never sets a position in reply, so the box
 * stays put until a test moves it.
 */
#include "clientlibs/goxUI/CFlatScrollbar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CScrollParent : public CWnd {
 public:
  std::vector<std::pair<int, int>> got;  // (code, position)
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // The cast to short restores the sign of a negative position.
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) got.emplace_back(LOWORD(wParam), (short)HIWORD(wParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class FlatBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    // 16 wide, 216 high: arrows of 16, a track of 184.
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT | 0x300, CRect(0, 0, 16, 216), &parent, 9091, nullptr, 0));
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 99, 25, 0, 0};
    bar.SetScrollInfo(&si);
  }
  // Destroying the parent window takes the bar's window with it, before either object goes.
  void TearDown() override { parent.DestroyWindow(); }
  // Down and up follow at once, so the repeat timer has no chance to add messages.
  void Click(int y) {
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, y));
  }
  CScrollParent parent;
  CFlatScrollbar bar;
};

TEST_F(FlatBar, TheBoxFollowsPageAndPosition) {
  int s, e;
  bar.GetThumbSpan(s, e);
  EXPECT_EQ(s, 16);
  EXPECT_EQ(e, 16 + 46) << "a quarter of the track";
  // 138 free pixels * 75 / 75 puts the start at 16 + 138 = 154 and the end at 200, where the lower
  // arrow begins.
  bar.SetScrollPos(75);
  bar.GetThumbSpan(s, e);
  EXPECT_EQ(e, 200) << "at the end of the track";
  EXPECT_EQ(bar.SetScrollPos(500), 75);
  EXPECT_EQ(bar.GetScrollPos(), 75) << "kept within max - page + 1";
  SCROLLINFO all = {sizeof all, SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
  bar.SetScrollInfo(&all);
  bar.GetThumbSpan(s, e);
  EXPECT_EQ(s, e) << "the page covers the range: no box";
  Click(100);
  EXPECT_TRUE(parent.got.empty()) << "and nothing to tell";
}

TEST_F(FlatBar, ArrowsTrackAndDragTellTheParent) {
  // At position 0 the box covers 16 to 62 and the lower arrow starts at 200, so 150 lies in the
  // track below the box.
  const struct {
    int y, code;
  } clicks[] = {{5, SB_LINEUP}, {210, SB_LINEDOWN}, {150, SB_PAGEDOWN}};
  for (const auto& c : clicks) {
    parent.got.clear();
    Click(c.y);
    ASSERT_EQ(parent.got.size(), 2u) << c.y;
    EXPECT_EQ(parent.got[0].first, c.code) << c.y;
    EXPECT_EQ(parent.got[1].first, SB_ENDSCROLL);
  }
  bar.SetScrollPos(50);
  parent.got.clear();
  // The box now starts at 108, so 20 is in the track above it.
  Click(20);
  EXPECT_EQ(parent.got[0].first, SB_PAGEUP);

  // Drag the box (at 16 + 46 * 2 = 108 for position 50) down by 46 pixels: position 75.
  parent.got.clear();
  int s, e;
  bar.GetThumbSpan(s, e);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, s + 5));
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, s + 5 + 46));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, s + 5 + 46));
  ASSERT_EQ(parent.got.size(), 3u);
  EXPECT_EQ(parent.got[0], std::make_pair((int)SB_THUMBTRACK, 75));
  EXPECT_EQ(parent.got[1], std::make_pair((int)SB_THUMBPOSITION, 75));
  EXPECT_EQ(parent.got[2].first, SB_ENDSCROLL);
  // The tracked position outlives the release, as no SetScrollInfo call has reset it.
  SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  bar.GetScrollInfo(&si);
  EXPECT_EQ(si.nTrackPos, 75);
}

}  // namespace
