// Trackbars driven by the mouse, the timer of a held page click and keys: the thumb moves
// itself, and the parent hears the TB_ codes in Win32's order.
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"

#include "platform/controls/controls_testutil.h"
#include "platform/controls/Trackbar_testutil.h"

using namespace ctltest;
using namespace trackbar_fixture;

namespace {

TEST_F(TrackbarTest, DraggingTheThumbTracksAndEndsWithThePosition) {
  HWND t = Track();
  RECT th = Thumb(t);
  int x = (th.left + th.right) / 2, y = (th.top + th.bottom) / 2;
  Mouse(t, x, y, USER_MOUSE_LDOWN);
  EXPECT_EQ(GetFocus(), t);
  Mouse(t, x + 50, y, USER_MOUSE_MOVE, 10);
  int mid = Pos(t);
  // In a window 216 pixels wide the thumb's centre travels 189 pixels, so 50 of them come to
  // position 26; the bounds leave room for rounding.
  EXPECT_GT(mid, 15);
  EXPECT_LT(mid, 35);
  // Far outside the window: the capture keeps the drag alive and the position is clamped to the
  // maximum.
  Mouse(t, x + 500, y + 40, USER_MOUSE_MOVE, 10);
  Mouse(t, x + 500, y + 40, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Pos(t), 100);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{TB_THUMBTRACK, mid}, {TB_THUMBTRACK, 100},
                                                       {TB_THUMBPOSITION, 100}, {TB_ENDTRACK, 0}}));
  EXPECT_EQ(Released(), 1);
  EXPECT_EQ(usertest::Of(WM_HSCROLL, parent_)[0].lp, reinterpret_cast<LPARAM>(t));
}

TEST_F(TrackbarTest, AHeldPageClickPagesUpToThePointer) {
  HWND t = Track();
  RECT th = Thumb(t);
  // 70 of 0..100 lies about seven tenths along the channel.
  RECT ch;
  SendMessageA(t, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&ch));
  // The thumb's centre lies 5 pixels from its left edge. At a width of 216 the channel is 200
  // long, so x is 13 + 128 = 141, which is position 68.
  int x = th.left + 5 + (ch.right - ch.left - 16) * 70 / 100, y = (th.top + th.bottom) / 2;
  Mouse(t, x, y, USER_MOUSE_LDOWN);
  EXPECT_EQ(Pos(t), 20);
  // More ticks than needed: they reach 40, 60 and the pointer, and the rest neither move the thumb
  // nor send anything.
  for (int i = 0; i < 6; ++i) SendMessageA(t, WM_TIMER, kTrackbarRepeatTimer, 0);
  Mouse(t, x, y, USER_MOUSE_LUP, 10);
  int end = Pos(t);
  EXPECT_GE(end, 65);
  EXPECT_LE(end, 75);
  auto heard = Heard();
  ASSERT_EQ(heard.size(), 5u) << "three pages and the last bit to the pointer, then the end";
  for (size_t i = 0; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i].first, TB_PAGEDOWN);
  EXPECT_EQ(heard.back().first, TB_ENDTRACK);
  EXPECT_EQ(Released(), 1);
}

TEST_F(TrackbarTest, KeysMoveByLinePageAndToTheEnds) {
  HWND t = Track();
  // Page and line sizes that differ from each other and from the defaults show which was used: 0 +
  // 3 = 3, 3 + 25 = 28, 28 - 3 = 25.
  SendMessageA(t, TBM_SETPAGESIZE, 0, 25);
  SendMessageA(t, TBM_SETLINESIZE, 0, 3);
  SetFocus(t);
  struct Step {
    UINT vk;
    int pos;
    std::vector<std::pair<int, int>> heard;
  } steps[] = {
      {VK_RIGHT, 3, {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {VK_NEXT, 28, {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {VK_UP, 25, {{TB_LINEUP, 0}, {TB_ENDTRACK, 0}}},
      {VK_END, 100, {{TB_BOTTOM, 0}, {TB_ENDTRACK, 0}}},
      {VK_RIGHT, 100, {{TB_ENDTRACK, 0}}},  // at the end: nothing moves
      {VK_HOME, 0, {{TB_TOP, 0}, {TB_ENDTRACK, 0}}},
  };
  // The position carries over from step to step, so their order matters; only the log starts
  // afresh.
  for (const Step& s : steps) {
    ClearLog();
    Press(s.vk);
    EXPECT_EQ(Pos(t), s.pos) << s.vk;
    EXPECT_EQ(Heard(), s.heard) << s.vk;
  }
  EXPECT_EQ(SendMessageA(t, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  HWND v = Track(TBS_VERT, {250, 10, 280, 200});
  SetFocus(v);
  Press(VK_DOWN);
  EXPECT_EQ(Heard(WM_VSCROLL).front(), std::make_pair(TB_LINEDOWN, 0));
}

TEST_F(TrackbarTest, RangePageAndTicks) {
  HWND t = Track(TBS_AUTOTICKS);
  EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 20) << "a fifth of the range";
  SendMessageA(t, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
  EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 2);
  SendMessageA(t, TBM_SETTICFREQ, 3, 0);
  EXPECT_EQ(SendMessageA(t, TBM_GETNUMTICS, 0, 0), 5) << "the ends and 3, 6, 9";
  EXPECT_TRUE(SendMessageA(t, TBM_SETTIC, 0, 5));
  EXPECT_FALSE(SendMessageA(t, TBM_SETTIC, 0, 11));
  EXPECT_EQ(SendMessageA(t, TBM_GETNUMTICS, 0, 0), 6);
  EXPECT_EQ(SendMessageA(t, TBM_GETTIC, 0, 0), 5);
  EXPECT_EQ(SendMessageA(t, TBM_GETTIC, 9, 0), -1);
  // Index 0 is the placed mark at 5, so the automatic marks 3 and 6 have indexes 1 and 2.
  int x3 = static_cast<int>(SendMessageA(t, TBM_GETTICPOS, 1, 0)), x6 = static_cast<int>(SendMessageA(t, TBM_GETTICPOS, 2, 0));
  EXPECT_GT(x6, x3);
  SendMessageA(t, TBM_CLEARTICS, TRUE, 0);
  EXPECT_EQ(SendMessageA(t, TBM_GETNUMTICS, 0, 0), 2);
  SendMessageA(t, TBM_SETPOS, TRUE, 50);
  EXPECT_EQ(Pos(t), 10) << "kept in the range, without a word to the parent";
  EXPECT_TRUE(Heard().empty());
  SendMessageA(t, TBM_SETPAGESIZE, 0, 4);
  SendMessageA(t, TBM_SETRANGEMAX, TRUE, 100);
  EXPECT_EQ(SendMessageA(t, TBM_GETPAGESIZE, 0, 0), 4) << "a page size set stays";
}

}  // namespace
