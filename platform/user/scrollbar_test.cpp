// Window scroll bars: range and page rules, showing and hiding, clicks and drags that become
// WM_VSCROLL codes.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"

using namespace usertest;

namespace {

struct Scroll {
  int code;
  int pos;
  int trackPos;  // SIF_TRACKPOS while handling the message
};

}  // namespace

class ScrollBarTest : public UserTest {
 protected:
  // A 100x100 window with a vertical bar (x 84..100): arrows 0..16 and 84..100, the track
  // between; range 0..99 with a page of 10 puts an 8-pixel thumb at the top of the track.
  HWND Make() {
    HWND w = Top(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 100});
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    Pump();
    SetHook([this, w](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
      if (h != w || m != WM_VSCROLL) return false;
      SCROLLINFO q = {sizeof(q), SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(h, SB_VERT, &q);
      scrolls.push_back(Scroll{LOWORD(wp), static_cast<short>(HIWORD(wp)), q.nTrackPos});
      return true;
    });
    return w;
  }
  void Press(int x, int y, DWORD t) { UserInjectMouse(x, y, USER_MOUSE_LDOWN, 0, 0, t); }
  void Release(int x, int y, DWORD t) { UserInjectMouse(x, y, USER_MOUSE_LUP, 0, 0, t); }
  std::vector<int> Codes() const {
    std::vector<int> v;
    for (const Scroll& s : scrolls) v.push_back(s.code);
    return v;
  }
  std::vector<Scroll> scrolls;
};

TEST_F(ScrollBarTest, ClicksOnArrowsAndTrackSendTheirCodes) {
  struct Case {
    int y;
    std::vector<int> codes;
  } cases[] = {
      {92, {SB_LINEDOWN, SB_ENDSCROLL}},
      {5, {SB_LINEUP, SB_ENDSCROLL}},
      {60, {SB_PAGEDOWN, SB_ENDSCROLL}},
  };
  DWORD t = 1000;
  for (const Case& c : cases) {
    HWND w = Make();
    Press(92, c.y, t);
    Release(92, c.y, t + 10);
    Pump();
    EXPECT_EQ(Codes(), c.codes) << "y " << c.y;
    EXPECT_EQ(GetCapture(), nullptr);
    scrolls.clear();
    SetHook(nullptr);
    DestroyWindow(w);
    t += 10000;
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  HWND w = Make();
  Press(92, 20, 5000);
  UserInjectMouse(92, 35, USER_MOUSE_MOVE, MK_LBUTTON, 0, 5010);
  UserInjectMouse(92, 50, USER_MOUSE_MOVE, MK_LBUTTON, 0, 5020);  // replaces the move not yet seen
  Release(92, 50, 5030);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // 30 pixels of a 60-pixel run over positions 0..90.
  EXPECT_EQ(scrolls[0].pos, 45);
  EXPECT_EQ(scrolls[0].trackPos, 45);
  EXPECT_EQ(scrolls[1].pos, 45);
  // The window decides where the bar ends up; nothing moved it yet.
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
}

TEST_F(ScrollBarTest, RangesThatNeedNoScrollingHideOrDisableTheBar) {
  HWND w = Make();
  RECT rc;
  GetClientRect(w, &rc);
  EXPECT_EQ(rc.right, 84);
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
  Log::Get().Clear();
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(w, &rc);
  EXPECT_EQ(rc.right, 100);
  EXPECT_EQ(Of(WM_SIZE, w).size(), 1u);
  // Needed again: shown again.
  si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  // With SIF_DISABLENOSCROLL the bar stays and is disabled: clicks do nothing.
  si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  Press(92, 92, 9000);
  Release(92, 92, 9010);
  Pump();
  EXPECT_TRUE(scrolls.empty());
  // The position stays within min .. max - page + 1.
  si = {sizeof(si), SIF_ALL, 0, 99, 10, 95, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 90);
  EXPECT_EQ(SetScrollPos(w, SB_VERT, -5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  int lo, hi;
  GetScrollRange(w, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  ShowScrollBar(w, SB_VERT, FALSE);
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
}
