// Scroll-bar controls driven by the mouse, the timer of their repeating parts and keys: what
// the parent hears, and the SBM_ state behind the scroll calls with SB_CTL.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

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
};

TEST_F(ScrollBarTest, FrameworkScrollBarWrapsTheCalls) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, CRect(0, 0, 17, 100), &parent, 7600));
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
  bar.SetScrollInfo(&si);
  EXPECT_EQ(bar.GetScrollLimit(), 80);
  bar.SetScrollPos(90);
  EXPECT_EQ(bar.GetScrollPos(), 80);
  SCROLLINFO got = {};
  EXPECT_TRUE(bar.GetScrollInfo(&got, SIF_PAGE));
  EXPECT_EQ(got.nPage, 20u);
  bar.ShowScrollBar(FALSE);
  EXPECT_FALSE(bar.IsWindowVisible());
  bar.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
