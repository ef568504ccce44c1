#include "miratholm/app/AppSplash.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/display/display.h"
#include "platform/gdi/surface.h"

namespace {

// A 100 x 80 picture: white with a 10-pixel magenta border and a magenta 10 x 10 notch at
// (40, 30), and a blue block.
HBITMAP BorderedPicture() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  auto fill = [&](RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  };
  fill({0, 0, 100, 80}, RGB(255, 0, 255));
  fill({10, 10, 90, 70}, RGB(255, 255, 255));
  fill({40, 30, 50, 40}, RGB(255, 0, 255));
  fill({60, 20, 80, 30}, RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

bool WaitFor(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static char arg0[] = "splash_test", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
  }
  void TearDown() override { DisplayShutdown(); }
  static void Keep(HWND w, const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      // The splash painted itself before Start returned; redrawing from here would race its thread.
      EXPECT_TRUE(DisplayScreenshot(w, (std::string(keep) + "/" + name).c_str()));
    }
  }
};

TEST_F(SplashTest, StartUpAndShutdownSplashesShowTheirTextAndEnd) {
  for (BOOL shutdown : {FALSE, TRUE}) {
    SCOPED_TRACE(shutdown);
    CSplashThread splash;
    ConfigureSplash(splash, shutdown, "Miratholm", "1.0.0");
    if (!shutdown) {
      EXPECT_NE(splash.Text().Find("Miratholm 1.0.0"), -1);
    }
    EXPECT_FALSE(splash.Text().IsEmpty());
    ASSERT_TRUE(splash.Start());
    HWND w = splash.Window();
    ASSERT_TRUE(IsWindow(w));
    EXPECT_TRUE(IsWindowVisible(w));
    // The window belongs to the splash's own thread, not to this one.
    EXPECT_NE(GetWindowThreadProcessId(w, nullptr), GetCurrentThreadId());
    Keep(w, shutdown ? "splash_shutdown.png" : "splash.png");
    splash.Close();
    EXPECT_TRUE(splash.IsClosing());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(splash.Window(), nullptr);
  }
}

// The user's close (Alt+F4, the window menu) and restore leave the splash as it is; only the
// program's Close ends it.
TEST_F(SplashTest, TheUserCanNeitherCloseNorRestoreTheSplash) {
  CSplashThread splash;
  ConfigureSplash(splash, TRUE, "Miratholm", "1.0.0");
  ASSERT_TRUE(splash.Start());
  HWND w = splash.Window();
  SendMessageA(w, WM_CLOSE, 0, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(IsWindow(w));
  ASSERT_TRUE(IsIconic(w));
  SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(splash.IsClosing());
  splash.Close();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(SplashTest, ShutdownWatchdogAsksItsCallbackAndEndsTheSplash) {
  CSplashThread splash;
  ConfigureSplash(splash, TRUE, "Miratholm", "1.0.0");
  splash.SetShutdownMode(TRUE, 20);
  std::atomic<int> asked{0};
  splash.SetTimeoutCallback([&] {
    ++asked;
    return TRUE;
  });
  ASSERT_TRUE(splash.Start());
  HWND w = splash.Window();
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && IsWindow(w);) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(asked.load(), 1);
  splash.Close();  // after the window went by itself
}

}  // namespace

namespace {

// The window is cut to the picture: the transparent colour's pixels, border and notch, are not
// the window's; white as the transparent colour keeps the window whole, white pixels and all.
TEST_F(SplashTest, TheWindowTakesThePicturesShapeUnlessTheTransparentColourIsWhite) {
  struct Case {
    COLORREF transparent;
    bool shaped;
  };
  for (const Case c : {Case{RGB(255, 0, 255), true}, Case{RGB(255, 255, 255), false}}) {
    SCOPED_TRACE(c.shaped);
    CSplashThread splash;
    splash.SetBitmap(BorderedPicture(), c.transparent);
    splash.SetText("Miratholm");
    splash.SetTextRect(12, 50, 88, 68);
    ASSERT_TRUE(splash.Start());
    HWND w = splash.Window();
    RECT rw;
    GetWindowRect(w, &rw);
    EXPECT_EQ(rw.right - rw.left, 100);
    EXPECT_EQ(rw.bottom - rw.top, 80);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    if (c.shaped) {
      ASSERT_EQ(GetWindowRgn(w, got), COMPLEXREGION);
      HRGN want = CreateRectRgn(10, 10, 90, 70), notch = CreateRectRgn(40, 30, 50, 40);
      CombineRgn(want, want, notch, RGN_DIFF);
      EXPECT_TRUE(EqualRgn(got, want));
      DeleteObject(want);
      DeleteObject(notch);
      Keep(w, "splash_shaped.png");
    } else {
      EXPECT_EQ(GetWindowRgn(w, got), ERROR);
    }
    DeleteObject(got);
    // The pointer finds the splash only where it is.
    for (POINT p : {POINT{5, 5}, POINT{45, 35}, POINT{20, 20}, POINT{70, 25}}) {
      const bool inside = !c.shaped || (p.x >= 10 && p.y >= 10 && !(p.x >= 40 && p.x < 50 && p.y >= 30 && p.y < 40));
      EXPECT_EQ(WindowFromPoint(POINT{rw.left + p.x, rw.top + p.y}) == w, inside) << p.x << "," << p.y;
    }
    splash.Close();
  }
}

// The bar while the program ends is the segmented progress control, child 6700, 36 pixels in
// from the sides and 20 to 10 pixels above the bottom; the start-up splash has none.
TEST_F(SplashTest, TheShutdownSplashRunsTheSegmentedProgressBar) {
  for (BOOL shutdown : {FALSE, TRUE}) {
    SCOPED_TRACE(shutdown);
    CSplashThread splash;
    ConfigureSplash(splash, shutdown, "Miratholm", "1.0.0");
    ASSERT_TRUE(splash.Start());
    HWND w = splash.Window();
    HWND bar = GetDlgItem(w, CSplashThread::kProgressId);
    if (!shutdown) {
      EXPECT_EQ(bar, nullptr);
      splash.Close();
      continue;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    char cls[32] = {};
    GetClassNameA(bar, cls, sizeof cls);
    EXPECT_STREQ(cls, "Static");
    RECT client, place;
    GetClientRect(w, &client);
    GetWindowRect(bar, &place);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 36);
    EXPECT_EQ(place.right, client.right - 36);
    EXPECT_EQ(place.top, client.bottom - 20);
    EXPECT_EQ(place.bottom, client.bottom - 10);
    splash.Close();
    EXPECT_FALSE(IsWindow(bar));
  }
}

// Minimised, the splash carries its text as its title and shows the program's icon in the
// middle of its minimised window.
TEST_F(SplashTest, TheMinimisedSplashShowsTheProgramsIcon) {
  CSplashThread splash;
  ConfigureSplash(splash, TRUE, "Miratholm", "1.0.0");
  ASSERT_TRUE(splash.Start());
  HWND w = splash.Window();
  char title[256] = {};
  GetWindowTextA(w, title, sizeof title);
  EXPECT_EQ(CString(title), splash.Text());
  SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
  // The surface has its minimised size once the window has.
  ASSERT_TRUE(WaitFor([&] {
    RECT r;
    return IsIconic(w) && GetWindowRect(w, &r) && r.right - r.left == mw && r.bottom - r.top == mh;
  }));
  COLORREF f = GetSysColor(COLOR_3DFACE);
  const uint32_t face = (static_cast<uint32_t>(GetRValue(f)) << 16) | (static_cast<uint32_t>(GetGValue(f)) << 8) | GetBValue(f);
  GdiSurface* s = UserGetWindowSurface(w);
  ASSERT_NE(s, nullptr);
  // The splash's thread paints the surface: its pixels are read on that thread too, between two
  // of its messages, never while it paints.
  static GdiSurface* surface;
  static WNDPROC splashProc;
  static int middle[2];
  surface = s;
  middle[0] = mw / 2;
  middle[1] = mh / 2;
  constexpr UINT kReadPixels = WM_APP + 0x51;
  splashProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC));
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      if (m != kReadPixels) return CallWindowProcA(splashProc, h, m, wp, lp);
                      *reinterpret_cast<uint32_t*>(wp) = surface->Row(middle[1])[middle[0]] & 0xFFFFFF;
                      *reinterpret_cast<uint32_t*>(lp) = surface->Row(3)[3] & 0xFFFFFF;
                      return 1;
                    }));
  EXPECT_TRUE(WaitFor([&] {
    uint32_t centre = 0, corner = 0;
    return SendMessageA(w, kReadPixels, reinterpret_cast<WPARAM>(&centre), reinterpret_cast<LPARAM>(&corner)) == 1 &&
           centre != face && corner == face;
  }));
  Keep(w, "splash_minimised.png");
  splash.Close();
}

}  // namespace
