// Painting: update regions coalescing into one WM_PAINT, erasing, clipping of children and
// siblings, immediate updates, scrolling, WM_PRINT, the caret, the frame, presenting.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/kernel.h"

using namespace usertest;
using Strings = std::vector<std::string>;

namespace {

// Drives windows through the public API and checks the outcome in three places: the pixels of the
// top-level's surface, the message log, and the rectangles handed to a recording backend. A hook
// answers chosen messages in place of the window's own handling, and Pump lets queued work run.
// The usual order is therefore create, pump, clear what creation left behind, act, pump again and
// check. Windows of the brushless class leave the surface alone, so a colour found there comes
// from the test's own drawing.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;

// A class that paints nothing by itself: no background brush.
const char* BareClass() {
  // The static initialiser registers the class on the first call and later calls just return the
  // name, so tests can share it in whatever order they run.
  static const char* name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "BareWnd";
    RegisterClassA(&wc);
    return "BareWnd";
  }();
  return name;
}

// r holds edges, not a size: {20, 20, 40, 40} becomes a 20 by 20 window at (20, 20) of its parent.
// The menu argument is a child's id, so a child gets 1 and a top-level window gets no menu.
HWND Bare(HWND parent, RECT r, DWORD style, DWORD ex = 0) {
  return CreateWindowExA(ex, BareClass(), "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                         parent ? reinterpret_cast<HMENU>(1) : nullptr, nullptr, nullptr);
}

// Converts a COLORREF, which has red in the low byte, to the surface's layout with red in bits 16
// to 23. RGB(1, 2, 3) is 0x030201 as a COLORREF and 0x010203 as a pixel.
uint32_t SysPx(int index) {
  COLORREF c = GetSysColor(index);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

uint32_t Px(HWND hwnd, int x, int y) {  // x, y in the top-level window's coordinates
  GdiSurface* s = UserGetWindowSurface(hwnd);
  return s->Row(y)[x];
}

// The brush is passed to FillRect and not selected into the DC, so it can be deleted straight
// after the call.
void Fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Paints the whole client area of hwnd with one colour through BeginPaint.
bool PaintWith(HWND h, COLORREF c) {
  // The fill covers the client rectangle, but the DC from BeginPaint is clipped to what needs
  // painting. The true returned tells a hook's caller that the message was handled, so a hook can
  // return this call directly.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT rc;
  GetClientRect(h, &rc);
  Fill(dc, rc, c);
  EndPaint(h, &ps);
  return true;
}

// A backend without a real display. It accepts top-level windows, reports one 1920 by 1080 monitor
// and refuses clipboard access; the calls to Present are what it remembers.
class RecordingBackend : public UserBackend {
 public:
  const char* Name() const override { return "recording"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void Present(HWND h, GdiSurface*, const RECT& r) override { presents.emplace_back(h, r); }
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool GetClipboardText(std::string*) override { return false; }
  std::vector<UserMonitor> GetMonitors() override {
    return {UserMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"}};
  }
  void Beep(UINT) override {}
  // In call order, with the top-level window and the rectangle in that window's coordinates, even
  // when the drawing went through a child.
  std::vector<std::pair<HWND, RECT>> presents;
};

}  // namespace

class PaintTest : public UserTest {};

TEST_F(PaintTest, InvalidationsCoalesceIntoOnePaintWithTheUnion) {
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  Pump();
  std::vector<RECT> painted;
  // Returning false passes the message on to the normal handling. The hook records rcPaint between
  // BeginPaint and EndPaint, so each entry in painted stands for one WM_PAINT that was really
  // answered.
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (h != w || m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(h, &ps);
    return true;
  });
  // The two rectangles do not touch. Their bounding box takes the left and top of r1 and the right
  // and bottom of r2, which gives {10, 10, 70, 60}.
  RECT r1 = {10, 10, 20, 20}, r2 = {50, 40, 70, 60};
  InvalidateRect(w, &r1, FALSE);
  InvalidateRect(w, &r2, FALSE);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 10);
  EXPECT_EQ(u.right, 70);
  EXPECT_EQ(u.bottom, 60);
  Pump();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].left, 10);
  EXPECT_EQ(painted[0].bottom, 60);
  // BeginPaint has emptied the update region, so nothing is left to report and the next Pump must
  // not bring a second paint.
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
  Pump();
  EXPECT_EQ(painted.size(), 1u);
  // Validated before the paint comes: no paint at all.
  InvalidateRect(w, &r1, FALSE);
  ValidateRect(w, nullptr);
  Pump();
  EXPECT_EQ(painted.size(), 1u);
  // Outside the client area nothing is collected.
  RECT outside = {300, 300, 400, 400};
  InvalidateRect(w, &outside, FALSE);
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(PaintTest, EraseFillsWithTheClassBrush) {
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  // Starts as true so that the later check fails if the hook never runs.
  bool fErase = true;
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (h != w || m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    fErase = ps.fErase;
    EndPaint(h, &ps);
    return true;
  });
  // Drops the messages of creation and showing. The window's first paint is still pending and
  // comes with the Pump below.
  Log::Get().Clear();
  Pump();
  // WM_ERASEBKGND follows WM_PAINT because BeginPaint, called from within the paint handler, is
  // what sends it.
  EXPECT_EQ(Names(w), (Strings{"WM_PAINT", "WM_ERASEBKGND"}));
  EXPECT_FALSE(fErase);  // the background was erased already
  EXPECT_EQ(Px(w, 10, 10), SysPx(COLOR_WINDOW));
}

// Runs the same scene without and with the style. The child covers 20 to 40 in both directions and
// paints nothing, so the pixel at (25, 25) shows whether the parent's red fill reached under it.
TEST_F(PaintTest, ClipChildrenKeepsTheParentsPaintOffItsChildren) {
  for (DWORD clip : {0ul, static_cast<unsigned long>(WS_CLIPCHILDREN)}) {
    HWND p = Bare(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | clip);
    HWND c = Bare(p, {20, 20, 40, 40}, WS_CHILD | WS_VISIBLE);
    SetHook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != WM_PAINT) return false;
      if (h == p) return PaintWith(h, RGB(255, 0, 0));
      PAINTSTRUCT ps;  // the child paints nothing
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return true;
    });
    // Black marks pixels that nobody drew. It has to be set before the Pump that delivers the
    // first paints.
    UserGetWindowSurface(p)->Clear(kBlack);
    Pump();
    EXPECT_EQ(Px(p, 5, 5), kRed);
    EXPECT_EQ(Px(p, 25, 25), clip ? kBlack : kRed) << "WS_CLIPCHILDREN " << clip;
    // The hook refers to p, which lives for one pass of the loop, so it is removed before the
    // window is destroyed and p goes out of scope.
    SetHook(nullptr);
    DestroyWindow(p);
    (void)c;
  }
}

// The siblings overlap from 30 to 60 in both directions. Point (10, 10) belongs to the lower one
// alone and (40, 40) lies in the overlap, where WS_CLIPSIBLINGS decides whether the lower window
// may draw.
TEST_F(PaintTest, SiblingsAboveAreClippedWhenAsked) {
  for (DWORD clip : {0ul, static_cast<unsigned long>(WS_CLIPSIBLINGS)}) {
    HWND p = Bare(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND lower = Bare(p, {0, 0, 60, 60}, WS_CHILD | WS_VISIBLE | clip);
    HWND upper = Bare(p, {30, 30, 90, 90}, WS_CHILD | WS_VISIBLE);
    // Puts upper in front explicitly, so the test does not depend on the z-order that creation
    // gives.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    // Cleared after the first paints are done, so that what is found later comes from the fill
    // through the DC of lower.
    UserGetWindowSurface(p)->Clear(kBlack);
    HDC dc = GetDC(lower);
    Fill(dc, RECT{0, 0, 60, 60}, RGB(0, 0, 255));
    ReleaseDC(lower, dc);
    EXPECT_EQ(Px(p, 10, 10), kBlue);
    EXPECT_EQ(Px(p, 40, 40), clip ? kBlack : kBlue) << "WS_CLIPSIBLINGS " << clip;
    DestroyWindow(p);
  }
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceParentBeforeChild) {
  HWND p = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = Child(p, {10, 10, 50, 50});
  Pump();
  InvalidateRect(p, nullptr, FALSE);  // no WS_CLIPCHILDREN: the child is invalidated too
  Log::Get().Clear();
  UpdateWindow(p);
  // Trace labels the logged messages with the short window names. The parent has to come first,
  // since its painting would otherwise cover what the child had drawn.
  Strings t = Trace({{p, "p"}, {c, "c"}});
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], "WM_PAINT@p");
  EXPECT_NE(std::find(t.begin(), t.end(), "WM_PAINT@c"), t.end());
  Log::Get().Clear();
  // UpdateWindow has used up both update regions, so the queue must have no paint left for either
  // window.
  Pump();
  EXPECT_TRUE(Of(WM_PAINT).empty());
  // With WS_CLIPCHILDREN the parent's invalidation stays its own.
  SetWindowLongA(p, GWL_STYLE, GetWindowLongA(p, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(p, nullptr, FALSE);
  Log::Get().Clear();
  Pump();
  EXPECT_EQ(Of(WM_PAINT, p).size(), 1u);
  EXPECT_TRUE(Of(WM_PAINT, c).empty());
}

TEST_F(PaintTest, HiddenOrRedrawOffWindowsCollectNothing) {
  HWND w = Top(WS_POPUP, {0, 0, 50, 50});
  // The window is not visible yet, so this request is dropped and not kept for later; the region
  // seen after ShowWindow comes from showing it.
  InvalidateRect(w, nullptr, TRUE);
  RECT u;
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
  ShowWindow(w, SW_SHOWNA);
  EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));  // shown: all of it wants painting
  Pump();
  // With redraw off the window stays visible but its invalidations are ignored.
  SendMessageA(w, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(w, nullptr, TRUE);
  Log::Get().Clear();
  Pump();
  EXPECT_TRUE(Of(WM_PAINT).empty());
  SendMessageA(w, WM_SETREDRAW, TRUE, 0);
  // Invalidated afresh once redraw is on again, because the request made while it was off was not
  // collected.
  InvalidateRect(w, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Of(WM_PAINT, w).size(), 1u);
}

// Each case scrolls a new 100 by 100 window and compares the region type, the returned box, the
// window's update region and one moved pixel. For (-20, -30) the uncovered parts are x from 80 and
// y from 70; together they form an L, whose bounding box is the whole client area.
TEST_F(PaintTest, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredArea) {
  struct Case {
    int dx, dy;
    RECT uncovered;  // its bounding box
    int type;
  } cases[] = {
      {0, -10, {0, 90, 100, 100}, SIMPLEREGION},
      {0, 10, {0, 0, 100, 10}, SIMPLEREGION},
      {5, 0, {0, 0, 5, 100}, SIMPLEREGION},
      {-20, -30, {0, 0, 100, 100}, COMPLEXREGION},  // the right strip and the bottom strip
  };
  for (const Case& c : cases) {
    HWND w = Bare(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    Pump();
    // Each pixel tells where it was drawn: red = x, green = y.
    GdiSurface* s = UserGetWindowSurface(w);
    // Coordinates stay below 100 and so fit into one colour byte each.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) s->Row(y)[x] = (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8);
    RECT upd;
    // The uncovered area is reported through upd, and SW_INVALIDATE also adds it to the update
    // region that GetUpdateRect reads below.
    int type = ScrollWindowEx(w, c.dx, c.dy, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(upd.left, c.uncovered.left);
    EXPECT_EQ(upd.top, c.uncovered.top);
    EXPECT_EQ(upd.right, c.uncovered.right);
    EXPECT_EQ(upd.bottom, c.uncovered.bottom);
    RECT got;
    ASSERT_TRUE(GetUpdateRect(w, &got, FALSE));
    EXPECT_EQ(got.top, c.uncovered.top);
    EXPECT_EQ(got.right, c.uncovered.right);
    // A pixel that was scrolled into view carries its old place.
    int x = c.dx >= 0 ? 60 : 10, y = c.dy >= 0 ? 60 : 10;
    uint32_t p = s->Row(y)[x];
    EXPECT_EQ(static_cast<int>(p >> 16), x - c.dx);
    EXPECT_EQ(static_cast<int>((p >> 8) & 0xFF), y - c.dy);
    DestroyWindow(w);
  }
  // Scrolling children along.
  HWND p = Bare(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
  HWND ch = Bare(p, {10, 10, 20, 20}, WS_CHILD | WS_VISIBLE);
  // Without rectangles the children move too, so the child's top goes from 10 to 10 + 15 = 25.
  ScrollWindow(p, 0, 15, nullptr, nullptr);
  POINT o = {0, 0};
  MapWindowPoints(ch, p, &o, 1);
  EXPECT_EQ(o.y, 25);
}

TEST_F(PaintTest, PrintDrawsTheWindowAndItsChildrenIntoAMemoryDC) {
  // The parent is created without WS_VISIBLE: WM_PRINT draws a hidden window unless
  // PRF_CHECKVISIBLE is given, as the second half shows.
  HWND p = Bare(nullptr, {0, 0, 60, 40}, WS_POPUP);
  HWND c = Bare(p, {10, 5, 30, 25}, WS_CHILD | WS_VISIBLE);
  // The DC arrives in wParam. The child fills from its own (0, 0), so its green lands at (10, 5)
  // of the bitmap only if the DC's origin was moved for it.
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m != WM_PRINTCLIENT) return false;
    RECT rc;
    GetClientRect(h, &rc);
    Fill(reinterpret_cast<HDC>(wp), rc, h == p ? RGB(0, 0, 255) : RGB(0, 255, 0));
    return true;
  });
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
  // compatible with that would lose the colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 60, 40);
  HGDIOBJ old = SelectObject(mem, bmp);
  Log::Get().Clear();
  SendMessageA(p, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHILDREN);
  EXPECT_EQ(GetPixel(mem, 2, 2), RGB(0, 0, 255));
  // (15, 10) is inside the child, which spans x from 10 to 30; (35, 10) is to its right and keeps
  // the parent's blue.
  EXPECT_EQ(GetPixel(mem, 15, 10), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(mem, 35, 10), RGB(0, 0, 255));
  EXPECT_EQ(Of(WM_PRINTCLIENT, c).size(), 1u);
  // PRF_CHECKVISIBLE: a hidden window prints nothing.
  Log::Get().Clear();
  SendMessageA(p, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHECKVISIBLE);
  EXPECT_TRUE(Of(WM_PRINTCLIENT).empty());
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

TEST_F(PaintTest, CaretIsDrawnByInvertingAndHiddenWhilePainting) {
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Pump();
  // The later checks read an inverted white pixel as black, so the background must be white to
  // begin with.
  ASSERT_EQ(Px(w, 5, 5), kWhite);
  ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
  SetCaretPos(5, 5);
  EXPECT_EQ(Px(w, 5, 5), kWhite);  // hidden until shown
  ShowCaret(w);
  // The caret is 2 wide and 10 high at (5, 5), so it covers x 5 to 6 and y 5 to 14. The checks
  // take its first and last pixel and the first column beyond it.
  EXPECT_EQ(Px(w, 5, 5), kBlack);
  EXPECT_EQ(Px(w, 6, 14), kBlack);
  EXPECT_EQ(Px(w, 7, 5), kWhite);
  // A paint over the caret's place: the caret is taken off first and put back after.
  InvalidateRect(w, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Px(w, 5, 5), kBlack);
  // Hiding inverts once more. Had the repaint erased the caret without noting it, this step would
  // turn white into black.
  HideCaret(w);
  EXPECT_EQ(Px(w, 5, 5), kWhite);
  ShowCaret(w);
  // Moving a shown caret has to restore the old place before it inverts the new one.
  SetCaretPos(20, 20);
  EXPECT_EQ(Px(w, 5, 5), kWhite);
  EXPECT_EQ(Px(w, 20, 20), kBlack);
  POINT cp;
  GetCaretPos(&cp);
  EXPECT_EQ(cp.x, 20);
  DestroyCaret();
  EXPECT_EQ(Px(w, 20, 20), kWhite);
}

// Pixels are read in the top-level window's coordinates. The bordered child spans 10 to 40, so its
// frame lies at 10 and 39; the edged child spans 50 to 80, with its outer edges at 50 and 79.
TEST_F(PaintTest, FrameAndEdgesAreDrawnInTheNonClientArea) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND bordered = Child(top, {10, 10, 40, 40}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND edged = Child(top, {50, 10, 80, 40}, WS_CHILD | WS_VISIBLE, 2, 0, WS_EX_CLIENTEDGE);
  Pump();
  EXPECT_EQ(Px(top, 10, 10), SysPx(COLOR_WINDOWFRAME));
  EXPECT_EQ(Px(top, 39, 25), SysPx(COLOR_WINDOWFRAME));
  EXPECT_EQ(Px(top, 20, 20), SysPx(COLOR_WINDOW));  // client, erased
  EXPECT_EQ(Px(top, 50, 20), SysPx(COLOR_3DSHADOW));  // sunken: shadow top-left
  EXPECT_EQ(Px(top, 79, 20), SysPx(COLOR_3DHILIGHT));
  (void)bordered;
  (void)edged;
}

TEST_F(PaintTest, PaintedPixelsArePresentedOnceIdle) {
  RecordingBackend rec;
  // Installed before the window is created, so that the window's whole life runs on this backend.
  SetUserBackend(&rec);
  HWND w = Top(WS_POPUP | WS_VISIBLE, {0, 0, 80, 60});
  Pump();
  ASSERT_FALSE(rec.presents.empty());
  EXPECT_EQ(rec.presents.back().first, w);
  EXPECT_EQ(rec.presents.back().second.right, 80);
  rec.presents.clear();
  RECT r = {10, 10, 20, 20};
  InvalidateRect(w, &r, TRUE);
  Pump();
  // One small invalidation gives one present limited to the same rectangle, not to the whole
  // window.
  ASSERT_EQ(rec.presents.size(), 1u);
  EXPECT_EQ(rec.presents[0].second.left, 10);
  EXPECT_EQ(rec.presents[0].second.bottom, 20);
  // The desktop lost the pixels: shown again without painting.
  rec.presents.clear();
  Log::Get().Clear();
  UserBackendExpose(w, nullptr);
  Pump();
  EXPECT_EQ(rec.presents.size(), 1u);
  EXPECT_TRUE(Of(WM_PAINT).empty());
  // Destroyed while rec is still installed; the backend is a local object and must be taken out
  // before the test returns.
  DestroyWindow(w);
  SetUserBackend(nullptr);
}

// A window DC presents what its drawing touched, not the window: an XOR rubber band is four
// thin lines, a filled box its box; drawing through a child's DC stays within the child.
TEST_F(PaintTest, WindowDcPresentsOnlyWhatItsDrawingTouched) {
  RecordingBackend rec;
  SetUserBackend(&rec);
  HWND w = Bare(nullptr, {0, 0, 400, 300}, WS_POPUP | WS_VISIBLE);
  HWND child = Bare(w, {200, 200, 260, 240}, WS_CHILD | WS_VISIBLE);
  Pump();
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(mem, 20, 20);
  HGDIOBJ oldBm = SelectObject(mem, bm);
  // Each case draws through a fresh window DC. The box alone could not tell a thin outline from a
  // filled area, so the number of presented pixels is limited too.
  struct Case {
    const char* what;
    HWND on;
    void (*draw)(HDC, HDC);
    RECT box;        // bounding box of what is presented, {0,0,0,0} for nothing
    long long most;  // at most this many pixels presented
  } cases[] = {
      {"rubber band",
       w,
       [](HDC dc, HDC) {
         // The null brush leaves the inside alone, so the outline of a 300 by 200 box may cost 2 *
         // (300 + 200) = 1000 pixels, where the full box would be 60000.
         SetROP2(dc, R2_NOTXORPEN);
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 50, 40, 350, 240);
       },
       {50, 40, 350, 240},
       2 * (300 + 200)},
      {"filled box", w, [](HDC dc, HDC) { Fill(dc, RECT{10, 10, 30, 20}, RGB(255, 0, 0)); }, {10, 10, 30, 20}, 200},
      {"pixel", w, [](HDC dc, HDC) { SetPixel(dc, 7, 9, RGB(1, 2, 3)); }, {7, 9, 8, 10}, 1},
      {"blit", w, [](HDC dc, HDC src) { BitBlt(dc, 100, 100, 20, 20, src, 0, 0, SRCCOPY); }, {100, 100, 120, 120}, 400},
      {"text",
       w,
       [](HDC dc, HDC) {
         SetBkMode(dc, TRANSPARENT);
         TextOutA(dc, 300, 20, "Hi", 2);
       },
       {300, 20, 340, 50},
       40 * 30},
      {"clipped to the child", child, [](HDC dc, HDC) { Fill(dc, RECT{-50, -50, 500, 500}, RGB(0, 0, 255)); },
       {200, 200, 260, 240}, 60 * 40},
      {"nothing drawn", w, [](HDC, HDC) {}, {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    rec.presents.clear();
    HDC dc = GetDC(c.on);
    c.draw(dc, mem);
    ReleaseDC(c.on, dc);
    // Presenting waits until the queue is idle, so releasing the DC is not enough to see the
    // result.
    Pump();
    long long area = 0;
    RECT box = {0, 0, 0, 0};
    for (const auto& [h, r] : rec.presents) {
      EXPECT_EQ(h, w) << c.what;
      area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
      // An empty box means no rectangle was seen yet, so the first one replaces it. Merging with
      // {0, 0, 0, 0} would pull the box to the corner.
      box = box.right > box.left ? RECT{std::min(box.left, r.left), std::min(box.top, r.top),
                                        std::max(box.right, r.right), std::max(box.bottom, r.bottom)}
                                 : r;
    }
    EXPECT_LE(area, c.most) << c.what;
    // A right edge of 0 marks the case that must present nothing.
    if (c.box.right == 0) {
      EXPECT_TRUE(rec.presents.empty()) << c.what;
    } else if (std::string(c.what) == "text") {
      // The ink of the glyphs: inside the given box, not empty.
      EXPECT_GT(area, 0) << c.what;
      // The exact ink depends on the font, so the sides are checked as limits and not as equal
      // values.
      EXPECT_GE(box.left, c.box.left) << c.what;
      EXPECT_LE(box.right, c.box.right) << c.what;
    } else {
      EXPECT_EQ(box.left, c.box.left) << c.what;
      EXPECT_EQ(box.top, c.box.top) << c.what;
      EXPECT_EQ(box.right, c.box.right) << c.what;
      EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
    }
  }
  SelectObject(mem, oldBm);
  DeleteObject(bm);
  DeleteDC(mem);
  DestroyWindow(w);
  SetUserBackend(nullptr);
}

TEST_F(PaintTest, ScrollDCMovesThePixelsOfADC) {
  HWND w = Bare(nullptr, {0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
  Pump();
  GdiSurface* s = UserGetWindowSurface(w);
  s->Clear(kBlack);
  // One red pixel on black at x = 20 must turn up at x = 25 after the move by 5, which uncovers
  // columns 0 to 4.
  s->Row(20)[20] = kRed;
  HDC dc = GetDC(w);
  RECT upd;
  ASSERT_TRUE(ScrollDC(dc, 5, 0, nullptr, nullptr, nullptr, &upd));
  ReleaseDC(w, dc);
  EXPECT_EQ(s->Row(20)[25], kRed);
  EXPECT_EQ(upd.left, 0);
  EXPECT_EQ(upd.right, 5);
  EXPECT_EQ(upd.bottom, 50);
}
