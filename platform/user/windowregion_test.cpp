// Window regions: what SetWindowRgn keeps and hands back, the desktop's shape, painting and
// hit testing inside the region only, and the region waiting while the window is minimised.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/kernel.h"

using namespace usertest;

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlack = 0;

// A desktop that keeps the shapes it is given.
class ShapeDesktop : public UserBackend {
 public:
  const char* Name() const override { return "shapes"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void SetTopLevelShape(HWND h, const RECT* rects, int count) override {
    ++calls;
    shaped = rects != nullptr;
    shapeOf = h;
    shape.assign(rects, rects ? rects + count : rects);
  }
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool GetClipboardText(std::string*) override { return false; }
  std::vector<UserMonitor> GetMonitors() override {
    return {UserMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"}};
  }
  void Beep(UINT) override {}

  int calls = 0;
  bool shaped = false;
  HWND shapeOf = nullptr;
  std::vector<RECT> shape;
};

// Fills the whole window, frame included, through a window DC.
void FillWindow(HWND h, COLORREF c) {
  RECT r;
  GetWindowRect(h, &r);
  HDC dc = GetWindowDC(h);
  RECT all = {0, 0, r.right - r.left, r.bottom - r.top};
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &all, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
}

uint32_t Px(HWND top, int x, int y) { return UserGetWindowSurface(top)->Row(y)[x]; }

class WindowRegionTest : public UserTest {
 protected:
  void SetUp() override {
    SetUserBackend(&desk_);
    UserTest::SetUp();
  }
  void TearDown() override {
    UserTest::TearDown();
    SetUserBackend(nullptr);
  }
  ShapeDesktop desk_;
};

}  // namespace

// Each kind of region as the window keeps it: its type and box back from GetWindowRgn, the
// desktop's shape, which pixels paint and which points find the window. The window sits at
// (100, 100), 100 x 80, so screen = window + 100.
TEST_F(WindowRegionTest, TheWindowIsSeenAndFoundOnlyInsideItsRegion) {
  struct Case {
    const char* name;
    HRGN (*make)();
    int type;  // from GetWindowRgn; ERROR: no region
    RECT box;
    POINT in, out;  // window coordinates (out {-1, -1}: no point outside)
  };
  const Case cases[] = {
      {"rectangle", [] { return CreateRectRgn(10, 10, 60, 50); }, SIMPLEREGION, {10, 10, 60, 50}, {10, 49}, {60, 20}},
      {"two rectangles joined",
       [] {
         HRGN a = CreateRectRgn(0, 0, 30, 30), b = CreateRectRgn(50, 40, 100, 80);
         CombineRgn(a, a, b, RGN_OR);
         DeleteObject(b);
         return a;
       },
       COMPLEXREGION, {0, 0, 100, 80}, {75, 60}, {40, 35}},
      {"empty", [] { return CreateRectRgn(0, 0, 0, 0); }, NULLREGION, {0, 0, 0, 0}, {-1, -1}, {50, 40}},
      {"NULL removes the region", [] { return HRGN(nullptr); }, ERROR, {0, 0, 0, 0}, {99, 79}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Top(WS_POPUP | WS_VISIBLE, {100, 100, 200, 180});
    Pump();
    // A region set earlier, so that NULL has one to remove.
    ASSERT_TRUE(SetWindowRgn(w, CreateRectRgn(0, 0, 5, 5), FALSE));
    HRGN mine = c.make();
    desk_.calls = 0;
    ASSERT_TRUE(SetWindowRgn(w, mine, TRUE));
    if (mine) {
      EXPECT_EQ(GetObjectType(mine), 0u) << "the window system owns the region now";
    }
    EXPECT_EQ(desk_.calls, 1);
    EXPECT_EQ(desk_.shapeOf, w);
    EXPECT_EQ(desk_.shaped, c.type != ERROR);

    HRGN back = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetWindowRgn(w, back), c.type);
    if (c.type != ERROR) {
      RECT box;
      GetRgnBox(back, &box);
      EXPECT_EQ(box.left, c.box.left);
      EXPECT_EQ(box.top, c.box.top);
      EXPECT_EQ(box.right, c.box.right);
      EXPECT_EQ(box.bottom, c.box.bottom);
      // The desktop's shape is the same region.
      HRGN given = CreateRectRgn(0, 0, 0, 0);
      for (const RECT& r : desk_.shape) {
        HRGN one = CreateRectRgnIndirect(&r);
        CombineRgn(given, given, one, RGN_OR);
        DeleteObject(one);
      }
      EXPECT_TRUE(EqualRgn(given, back));
      DeleteObject(given);
    }
    DeleteObject(back);

    UserGetWindowSurface(w)->Clear(kBlack);
    FillWindow(w, RGB(255, 0, 0));
    if (c.in.x >= 0) {
      EXPECT_EQ(Px(w, c.in.x, c.in.y), kRed);
      EXPECT_EQ(WindowFromPoint(POINT{c.in.x + 100, c.in.y + 100}), w);
    }
    if (c.out.x >= 0) {
      EXPECT_EQ(Px(w, c.out.x, c.out.y), kBlack);
      EXPECT_EQ(WindowFromPoint(POINT{c.out.x + 100, c.out.y + 100}), nullptr);
    }
    DestroyWindow(w);
  }
}

// A child cut to a region leaves the rest of its rectangle to its parent: the parent's pointer
// input and, with WS_CLIPCHILDREN, its painting.
TEST_F(WindowRegionTest, OutsideAChildsRegionThePointerAndPaintBelongToTheParent) {
  HWND p = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {100, 100, 300, 250});
  HWND c = Child(p, {20, 20, 120, 120});
  // The child keeps only its left half.
  ASSERT_TRUE(SetWindowRgn(c, CreateRectRgn(0, 0, 50, 100), TRUE));
  Pump();
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{40, 40}), c);
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{100, 40}), p);
  EXPECT_EQ(RealChildWindowFromPoint(p, POINT{100, 40}), p);
  EXPECT_EQ(WindowFromPoint(POINT{140, 140}), c);
  EXPECT_EQ(WindowFromPoint(POINT{200, 140}), p);

  Log::Get().Clear();
  UserInjectMouse(200, 140, USER_MOUSE_LDOWN, 0);
  UserInjectMouse(200, 140, USER_MOUSE_LUP, 0);
  UserInjectMouse(140, 140, USER_MOUSE_LDOWN, 0);
  UserInjectMouse(140, 140, USER_MOUSE_LUP, 0);
  Pump();
  auto downs = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].hwnd, p);
  EXPECT_EQ(downs[1].hwnd, c);

  UserGetWindowSurface(p)->Clear(kBlack);
  HDC dc = GetDC(p);
  RECT all = {0, 0, 200, 150};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  DeleteObject(red);
  ReleaseDC(p, dc);
  EXPECT_EQ(Px(p, 40, 40), kBlack);  // the child's part
  EXPECT_EQ(Px(p, 100, 40), kRed);   // cut out of the child: the parent's
}

// A failed call leaves the region with its caller; a window without a region has none to give.
TEST_F(WindowRegionTest, AFailedCallLeavesTheRegionWithItsCaller) {
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(SetWindowRgn(reinterpret_cast<HWND>(0x12345), r, TRUE), 0);
  EXPECT_EQ(GetObjectType(r), static_cast<DWORD>(OBJ_REGION));
  HWND w = Top(WS_POPUP, {0, 0, 50, 50});
  EXPECT_EQ(GetWindowRgn(w, r), ERROR);
  DeleteObject(r);
}

// Minimised, the window takes the window system's own form, whole; restored, its region is back.
TEST_F(WindowRegionTest, TheRegionWaitsWhileTheWindowIsMinimised) {
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
  ASSERT_TRUE(SetWindowRgn(w, CreateEllipticRgn(0, 0, 300, 200), TRUE));
  ASSERT_TRUE(desk_.shaped);
  ShowWindow(w, SW_MINIMIZE);
  Pump();
  EXPECT_FALSE(desk_.shaped);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(WindowFromPoint(POINT{r.left + 1, r.top + 1}), w);
  HRGN back = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, back), COMPLEXREGION);  // still the window's
  DeleteObject(back);
  ShowWindow(w, SW_RESTORE);
  Pump();
  EXPECT_TRUE(desk_.shaped);
  EXPECT_EQ(WindowFromPoint(POINT{101, 101}), nullptr);  // the ellipse's corner
  EXPECT_EQ(WindowFromPoint(POINT{250, 200}), w);
}
