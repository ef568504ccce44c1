// Scroll-bar controls driven by the mouse, the timer of their repeating parts and keys: what
// the parent hears, and the SBM_ state behind the scroll calls with SB_CTL.
#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

class ScrollBarTest : public ControlTest {
 protected:
  // A vertical bar 17 wide and 200 high: arrows of 17, a track of 166.
  HWND Bar(DWORD style = SBS_VERT, int min = 0, int max = 100, UINT page = 10, int pos = 0) {
    HWND b = Make(WC_SCROLLBAR, "", style, style & SBS_VERT ? RECT{10, 10, 27, 210} : RECT{10, 10, 210, 27});
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
    SetScrollInfo(b, SB_CTL, &si, TRUE);
    ClearLog();
    return b;
  }
  // The scroll codes (and positions) the parent heard from the bar.
  std::vector<std::pair<int, int>> Heard(UINT msg = WM_VSCROLL) {
    std::vector<std::pair<int, int>> v;
    for (const usertest::Rec& r : usertest::Of(msg, parent_)) v.push_back({LOWORD(r.wp), static_cast<short>(HIWORD(r.wp))});
    return v;
  }
  // The parent follows what the bar asks, as a real one would.
  void Follow(HWND b) {
    usertest::SetHook([b](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if ((m != WM_VSCROLL && m != WM_HSCROLL) || reinterpret_cast<HWND>(l) != b) return false;
      int pos = GetScrollPos(b, SB_CTL);
      switch (LOWORD(w)) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_THUMBPOSITION: pos = static_cast<short>(HIWORD(w)); break;
        default: return false;
      }
      SetScrollPos(b, SB_CTL, pos, TRUE);
      return false;
    });
  }
  void Tick(HWND b) {
    SendMessageA(b, WM_TIMER, kScrollBarRepeatTimer, 0);
    usertest::Pump();
  }
};

TEST_F(ScrollBarTest, ArrowsRepeatWhileHeldAndTheBarLeavesMovingToItsParent) {
  HWND b = Bar();
  Mouse(b, 8, 195, USER_MOUSE_LDOWN);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}}));
  auto msgs = usertest::Of(WM_VSCROLL, parent_);
  EXPECT_EQ(reinterpret_cast<HWND>(msgs[0].lp), b);
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 0) << "the bar does not move itself";
  Tick(b);
  Tick(b);
  EXPECT_EQ(Heard().size(), 3u);
  Mouse(b, 100, 195, USER_MOUSE_MOVE, 10);  // off the arrow: the repeat pauses
  Tick(b);
  EXPECT_EQ(Heard().size(), 3u);
  Mouse(b, 100, 195, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Heard().back(), std::make_pair(SB_ENDSCROLL, 0));
  EXPECT_EQ(GetCapture(), nullptr);
  Tick(b);
  EXPECT_EQ(Heard().size(), 4u) << "no repeat after the release";
}

TEST_F(ScrollBarTest, PagingStopsWhenTheThumbReachesThePointer) {
  HWND b = Bar();
  Follow(b);
  // The thumb (10 of 101 positions) starts at the top; press near the bottom of the track.
  Mouse(b, 8, 180, USER_MOUSE_LDOWN);
  for (int i = 0; i < 20; ++i) Tick(b);
  Mouse(b, 8, 180, USER_MOUSE_LUP, 10);
  usertest::SetHook(nullptr);
  int pos = GetScrollPos(b, SB_CTL);
  EXPECT_GE(pos, 70);
  EXPECT_LE(pos, 91);
  auto heard = Heard();
  EXPECT_LT(heard.size(), 20u) << "paging stopped before the ticks ran out";
  EXPECT_EQ(heard.back().first, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  HWND b = Bar(SBS_VERT, 0, 100, 10, 0);
  Follow(b);
  Mouse(b, 8, 20, USER_MOUSE_LDOWN);  // on the thumb
  Mouse(b, 8, 100, USER_MOUSE_MOVE, 10);
  SCROLLINFO si = {sizeof(si), SIF_TRACKPOS | SIF_POS};
  GetScrollInfo(b, SB_CTL, &si);
  EXPECT_GT(si.nTrackPos, 40);
  EXPECT_EQ(si.nPos, 0) << "tracking leaves the position alone";
  Mouse(b, 8, 400, USER_MOUSE_MOVE, 10);  // beyond the end: the last position
  Mouse(b, 8, 400, USER_MOUSE_LUP, 10);
  usertest::SetHook(nullptr);
  auto heard = Heard();
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(heard[0].first, SB_THUMBTRACK);
  EXPECT_EQ(heard[heard.size() - 3], std::make_pair(SB_THUMBTRACK, 91));
  EXPECT_EQ(heard[heard.size() - 2], std::make_pair(SB_THUMBPOSITION, 91));
  EXPECT_EQ(heard.back().first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 91);
}

TEST_F(ScrollBarTest, KeysAskForLinesPagesAndEnds) {
  HWND b = Bar(SBS_HORZ | WS_TABSTOP);
  SetFocus(b);
  ClearLog();
  for (UINT vk : {VK_RIGHT, VK_PRIOR, VK_HOME, VK_END}) Press(vk);
  std::vector<std::pair<int, int>> want = {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},
                                           {SB_ENDSCROLL, 0}, {SB_TOP, 0},      {SB_ENDSCROLL, 0},
                                           {SB_BOTTOM, 0},    {SB_ENDSCROLL, 0}};
  EXPECT_EQ(Heard(WM_HSCROLL), want);
  EXPECT_TRUE(Heard(WM_VSCROLL).empty());
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarTest, StateIsClampedAsWin32Does) {
  HWND b = Make(WC_SCROLLBAR, "", SBS_VERT, {10, 10, 27, 210});
  int lo = -1, hi = -1;
  GetScrollRange(b, SB_CTL, &lo, &hi);
  EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 0)) << "a new control's range is empty";
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT gotPage;
    int gotPos;
  } cases[] = {
      {0, 100, 10, 200, 10, 91}, {0, 100, 0, 200, 0, 100}, {0, 100, 500, 50, 101, 0},
      {10, 20, 0, 5, 0, 10},     {0, 100, 10, 50, 10, 50},
  };
  for (const Case& c : cases) {
    SCROLLINFO si = {sizeof(si), SIF_ALL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(b, SB_CTL, &si, FALSE), c.gotPos);
    SCROLLINFO got = {sizeof(got), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(b, SB_CTL, &got));
    EXPECT_EQ(got.nPage, c.gotPage);
    EXPECT_EQ(got.nPos, c.gotPos);
  }
  EXPECT_EQ(SetScrollPos(b, SB_CTL, 70, TRUE), 50) << "answers the old position";
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 70);
  EXPECT_EQ(SendMessageA(b, SBM_SETRANGE, 0, 40), 70) << "the position moved into the new range";
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 31);
  EXPECT_EQ(SendMessageA(b, SBM_SETRANGE, 0, 80), 0);
  // Disabled arrows take no clicks; a range that needs no scrolling disables the whole bar.
  EXPECT_TRUE(EnableScrollBar(b, SB_CTL, ESB_DISABLE_UP));
  EXPECT_FALSE(EnableScrollBar(b, SB_CTL, ESB_DISABLE_UP));
  ClearLog();
  Mouse(b, 8, 5, USER_MOUSE_LDOWN);
  Mouse(b, 8, 5, USER_MOUSE_LUP, 10);
  EXPECT_TRUE(Heard().empty());
  SCROLLINFO fits = {sizeof(fits), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
  SetScrollInfo(b, SB_CTL, &fits, TRUE);
  Mouse(b, 8, 195, USER_MOUSE_LDOWN);
  Mouse(b, 8, 195, USER_MOUSE_LUP, 10);
  EXPECT_TRUE(Heard().empty());
}

}  // namespace

namespace {

// The track is the classic checker of the face and highlight colours, as the parent's default
// WM_CTLCOLORSCROLLBAR gives it (the parent's window colour is the highlight's).
TEST_F(ScrollBarTest, TrackIsACheckerOfFaceAndHighlight) {
  HWND b = Bar(SBS_HORZ);
  ctltest::Snapshot s(b);
  COLORREF face = GetSysColor(COLOR_3DFACE), hi = GetSysColor(COLOR_3DHILIGHT);
  // Far right of the track, away from the thumb and before the arrow.
  int x = 160, y = 8;
  COLORREF a = s.At(x, y), c = s.At(x + 1, y), d = s.At(x, y + 1);
  EXPECT_TRUE((a == face && c == hi) || (a == hi && c == face)) << std::hex << a << " " << c;
  EXPECT_EQ(c, d);
}

}  // namespace
