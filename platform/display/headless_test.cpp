// The headless display end to end: windows painted by their own WM_PAINT, written out as PNG and
// read back pixel by pixel; scripted input reaching the right windows as the right messages.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/headlessbackend.h"
#include "platform/display/headlessinput.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Pixels are stored row by row from the top without padding, so (x, y) is element y * width + x:
// in a picture 200 wide, (20, 10) is element 2020. At does no bounds check, so a probe must lie
// inside the picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Uses libpng's simplified reader in two steps: the begin call reads the header, which gives the
// size to allocate, and the finish call decodes the pixels. *out is written only once both have
// succeeded, so a failed read leaves it as it was.
bool ReadPng(const std::string& path, Picture* out) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  std::vector<uint32_t> buf(static_cast<size_t>(img.width) * img.height);
  // Row stride 0 means tightly packed rows, which is what At relies on. The null background is
  // allowed because the chosen format keeps its alpha channel.
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
  out->width = static_cast<int>(img.width);
  out->height = static_cast<int>(img.height);
  // Drops the alpha byte so pixels compare directly with the colour constants: 0xFFFF0000 becomes
  // 0xFF0000.
  for (uint32_t& p : buf) p &= 0xFFFFFF;
  out->px = std::move(buf);
  return true;
}

// Window procedures: a window fills its client area with the COLORREF kept in GWLP_USERDATA and
// records the input it gets.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool shiftDown;  // GetKeyState(VK_SHIFT) when it arrived
};
// One log for all windows, in order of arrival. SetUp empties it, and tests empty it again between
// phases to forget earlier input.
std::vector<Seen> g_seen;
bool g_captureOnDown = false;

bool IsInput(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST);
}

// Input is logged before the switch, so messages that a case answers itself are recorded too.
LRESULT CALLBACK PaintProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (IsInput(m)) g_seen.push_back({h, m, wp, lp, GetKeyState(VK_SHIFT) < 0});
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      // The colour is read afresh at each paint, so a test recolours a window by storing a new
      // value and invalidating it.
      HBRUSH br = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(h, GWLP_USERDATA)));
      FillRect(dc, &rc, br);
      DeleteObject(br);
      // EndPaint closes what BeginPaint opened; BeginPaint also validates the update region,
      // without which WM_PAINT would keep coming back.
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (g_captureOnDown) SetCapture(h);
      return 0;
    case WM_LBUTTONUP:
      // Releases only a capture this window holds, so a release that arrives without one leaves
      // another window's capture alone.
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    // Reports the background as erased: WM_PAINT covers the whole client area anyway.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(h, m, wp, lp);
}

class Headless : public ::testing::Test {
 protected:
  // Runs once for the suite, because registering the same class name a second time would fail.
  static void SetUpTestSuite() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = "HeadlessPaint";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void SetUp() override {
    // The arguments are writable arrays because argv holds plain char pointers; the count of 2
    // leaves out the closing null.
    char arg0[] = "headless_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    backend_ = DisplayInit(2, argv);
    ASSERT_TRUE(backend_);
    ASSERT_TRUE(DisplayIsHeadless());
    dir_ = gox::test::MakeTempDir("display_test_");
    ASSERT_FALSE(dir_.empty());
    g_seen.clear();
    g_captureOnDown = false;
  }

  // Order matters: the windows go while the backend is still up, the pump then handles what their
  // destruction left queued, and only after that is the display shut down.
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
    HeadlessPump();
    DisplayShutdown();
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
  }

  // The window is created visible before its colour is stored, so the explicit InvalidateRect
  // makes sure a paint with the right colour follows. Only top-levels are remembered for TearDown,
  // since destroying a parent destroys its children.
  HWND Make(HWND parent, int x, int y, int w, int h, COLORREF color) {
    DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    HWND hwnd = CreateWindowExA(0, "HeadlessPaint", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    EXPECT_TRUE(hwnd);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!parent) windows_.push_back(hwnd);
    return hwnd;
  }

  // A null hwnd asks for the whole screen. Each call reuses one file name, which is harmless
  // because the pixels have been read into the returned Picture by then.
  Picture Shot(HWND hwnd) {
    std::string path = dir_ + "/shot.png";
    Picture p;
    EXPECT_TRUE(DisplayScreenshot(hwnd, path.c_str()));
    EXPECT_TRUE(ReadPng(path, &p));
    return p;
  }

  // Returns copies, so a result stays usable after g_seen is cleared.
  std::vector<Seen> SeenBy(HWND h) {
    std::vector<Seen> out;
    for (const Seen& s : g_seen) {
      if (s.hwnd == h) out.push_back(s);
    }
    return out;
  }

  UserBackend* backend_ = nullptr;
  std::string dir_;
  std::vector<HWND> windows_;
};

// These have red in the high byte, as Picture does. A COLORREF has red in the low byte, so
// RGB(255, 0, 0) is 0x0000FF and must not be compared with a pixel directly.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

TEST_F(Headless, ScreenshotsShowWhatTheWindowsPainted) {
  HWND top = Make(nullptr, 100, 50, 200, 100, RGB(255, 0, 0));
  HWND child = Make(top, 20, 10, 50, 40, RGB(0, 0, 255));
  HeadlessPump();

  Picture p = Shot(top);
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 100);
  // Right and bottom edges are exclusive: the child at (20, 10), 50 x 40, covers x 20 to 69 and y
  // 10 to 49. The probes sit on its corners and one pixel outside.
  struct {
    int x, y;
    uint32_t color;
  } probes[] = {{0, 0, kRed},    {199, 99, kRed}, {20, 10, kBlue}, {69, 49, kBlue},
                {70, 49, kRed},  {69, 50, kRed},  {19, 10, kRed}};
  for (auto& pr : probes) EXPECT_EQ(p.At(pr.x, pr.y), pr.color) << pr.x << "," << pr.y;

  // A child's picture has its own origin: its (0, 0) is (20, 10) in the parent's.
  Picture c = Shot(child);
  ASSERT_EQ(c.width, 50);
  ASSERT_EQ(c.height, 40);
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(c.At(49, 39), kBlue);

  // Painting after the first picture shows in the next one: the pending WM_PAINT is sent first.
  SetWindowLongPtrA(child, GWLP_USERDATA, RGB(0, 255, 0));
  InvalidateRect(child, nullptr, FALSE);
  // (30, 20) in the parent falls at (10, 10) in the child.
  EXPECT_EQ(Shot(top).At(30, 20), kGreen);

  EXPECT_FALSE(DisplayScreenshot(reinterpret_cast<HWND>(0x7777), (dir_ + "/bad.png").c_str()));
  // The error code has to be read before another call can replace it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(DisplayScreenshot(top, (dir_ + "/no/such/dir.png").c_str()));
}

// A window's picture is what the screen shows there: a tool-tip floating over it is in it, a
// window behind it is not, just as on the X server.
TEST_F(Headless, ScreenshotOfAWindowShowsTheWindowsAboveIt) {
  HWND below = Make(nullptr, 0, 0, 400, 300, RGB(0, 255, 0));
  HWND top = Make(nullptr, 100, 50, 200, 100, RGB(255, 0, 0));
  // Built by hand because Make takes no extended style. It starts hidden, gets its colour, and is
  // then shown by SWP_SHOWWINDOW without being activated.
  HWND tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "HeadlessPaint", "", WS_POPUP, 250, 120, 100, 20,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip);
  windows_.push_back(tip);
  SetWindowLongPtrA(tip, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(0, 0, 255)));
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Activating the red window must not lift it over the tip, which is topmost.
  SetActiveWindow(top);
  HeadlessPump();
  Picture p = Shot(top);
  ASSERT_EQ(p.width, 200);
  EXPECT_EQ(p.At(10, 10), kRed);
  // The tip covers x 250 to 349 and y 120 to 139 on the screen. Less the window's origin (100, 50)
  // and cut at its right edge, that is x 150 to 199 and y 70 to 89 in this picture.
  EXPECT_EQ(p.At(150, 70), kBlue);   // the tip's corner, at (250, 120) on the screen
  EXPECT_EQ(p.At(199, 89), kBlue);
  EXPECT_EQ(p.At(149, 69), kRed);
  EXPECT_EQ(Shot(below).At(260, 130), kBlue);  // the tip and the window both over it
  EXPECT_EQ(Shot(below).At(110, 60), kRed);
  ShowWindow(tip, SW_HIDE);
  EXPECT_EQ(Shot(top).At(150, 70), kRed);
}

TEST_F(Headless, ScreenPictureStacksWindowsInZOrder) {
  HWND a = Make(nullptr, 100, 100, 200, 100, RGB(255, 0, 0));
  HWND b = Make(nullptr, 250, 150, 100, 100, RGB(0, 0, 255));  // created later: above a
  HeadlessPump();

  Picture s = Shot(nullptr);
  ASSERT_EQ(s.width, 1920);
  ASSERT_EQ(s.height, 1080);
  COLORREF desk = GetSysColor(COLOR_DESKTOP);
  // Swaps the COLORREF's byte order into the picture's 0x00RRGGBB.
  uint32_t deskPx = (GetRValue(desk) << 16) | (GetGValue(desk) << 8) | GetBValue(desk);
  EXPECT_EQ(s.At(0, 0), deskPx);
  EXPECT_EQ(s.At(110, 110), kRed);
  // The first window spans (100, 100) to (299, 199) and the second (250, 150) to (349, 249), so
  // they share x 250 to 299 and y 150 to 199.
  EXPECT_EQ(s.At(260, 160), kBlue);  // where they overlap
  EXPECT_EQ(s.At(340, 240), kBlue);
  EXPECT_EQ(s.At(350, 250), deskPx);

  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Shot(nullptr).At(260, 160), kRed);

  ShowWindow(a, SW_HIDE);
  // Only the hidden window covered this point, so the desktop colour shows through.
  EXPECT_EQ(Shot(nullptr).At(110, 110), deskPx);
  (void)b;
}

TEST_F(Headless, ClicksAndDragsReachTheWindowUnderThePointer) {
  HWND top = Make(nullptr, 100, 50, 200, 100, RGB(255, 255, 255));
  HWND left = Make(top, 0, 0, 100, 100, RGB(255, 0, 0));
  HWND right = Make(top, 100, 0, 100, 100, RGB(0, 0, 255));
  HeadlessPump();

  HeadlessClick(230, 70);  // right child, client (30, 20)
  HeadlessClick(105, 95, MK_RBUTTON);  // left child, client (5, 45)
  HeadlessPump();
  auto r = SeenBy(right);
  std::vector<UINT> rightButtons;
  for (const Seen& s : r) {
    // Moves are left out because HeadlessClick moves the pointer before it presses.
    if (s.msg != WM_MOUSEMOVE) rightButtons.push_back(s.msg);
  }
  ASSERT_EQ(rightButtons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // The moves are checked here too: they carry the same client position as the press and release.
  for (const Seen& s : r) {
    EXPECT_EQ(GET_X_LPARAM(s.lp), 30);
    EXPECT_EQ(GET_Y_LPARAM(s.lp), 20);
  }
  std::vector<UINT> leftButtons;
  for (const Seen& s : SeenBy(left)) {
    if (s.msg == WM_RBUTTONDOWN || s.msg == WM_RBUTTONUP) {
      leftButtons.push_back(s.msg);
      EXPECT_EQ(GET_X_LPARAM(s.lp), 5);
      EXPECT_EQ(GET_Y_LPARAM(s.lp), 45);
    }
  }
  EXPECT_EQ(leftButtons, (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP}));

  // A drag that starts in the left child and ends over the right one stays with the left child
  // while it holds the capture: moves beyond its edge, button held, then the release.
  g_seen.clear();
  g_captureOnDown = true;
  // Four steps give moves at x 175, 200, 225 and 250. The left child ends at x 199, so the last
  // three lie outside it.
  HeadlessDrag(150, 100, 250, 100, 4);
  HeadlessPump();
  EXPECT_TRUE(SeenBy(right).empty());
  auto l = SeenBy(left);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.back().msg, WM_LBUTTONUP);
  // Screen x 250 less the child's origin at 100: captured coordinates run past the window's width
  // of 100 instead of being clipped.
  EXPECT_EQ(GET_X_LPARAM(l.back().lp), 150);
  int movesHeld = 0;
  for (const Seen& s : l) {
    if (s.msg == WM_MOUSEMOVE && (s.wp & MK_LBUTTON)) ++movesHeld;
  }
  // A lower bound only, so the test does not depend on how many of the moves arrive as separate
  // messages.
  EXPECT_GE(movesHeld, 1);
  EXPECT_EQ(GetCapture(), nullptr);

  g_seen.clear();
  HeadlessDoubleClick(230, 70);
  HeadlessPump();
  std::vector<UINT> dbl;
  for (const Seen& s : SeenBy(right)) {
    if (s.msg != WM_MOUSEMOVE) dbl.push_back(s.msg);
  }
  // The class has no CS_DBLCLKS: the second press stays a press.
  EXPECT_EQ(dbl, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Headless, TypingGivesKeysAndCharactersToTheFocusWindow) {
  HWND top = Make(nullptr, 100, 50, 200, 100, RGB(255, 255, 255));
  HWND edit = Make(top, 0, 0, 100, 100, RGB(255, 0, 0));
  HeadlessPump();
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  g_seen.clear();

  std::string text = std::string("aB") + ACP("中") + "\n";
  // One byte each for a, B and the newline, and two for the Chinese character; the next check
  // confirms that the first of those two is a lead byte in the active code page.
  ASSERT_EQ(text.size(), 5u);
  ASSERT_TRUE(IsDBCSLeadByte(static_cast<BYTE>(text[2])));
  HeadlessType(text.substr(0, 4).c_str());
  HeadlessPump();
  HeadlessType("\n");
  HeadlessPump();

  // The shift column is the key state while the message is handled: Shift's own key-down already
  // sees it held, and its key-up sees it released.
  struct Want {
    UINT msg;
    WPARAM wp;
    bool shift;
  } want[] = {
      {WM_KEYDOWN, 'A', false},
      {WM_CHAR, 'a', false},
      {WM_KEYUP, 'A', false},
      {WM_KEYDOWN, VK_SHIFT, true},
      {WM_KEYDOWN, 'B', true},
      {WM_CHAR, 'B', true},
      {WM_KEYUP, 'B', true},
      {WM_KEYUP, VK_SHIFT, false},
      {WM_CHAR, static_cast<BYTE>(text[2]), false},  // lead byte
      {WM_CHAR, static_cast<BYTE>(text[3]), false},  // trail byte
      {WM_KEYDOWN, VK_RETURN, false},
      {WM_CHAR, '\r', false},
      {WM_KEYUP, VK_RETURN, false},
  };
  auto got = SeenBy(edit);
  // Must be an ASSERT: the loop indexes want by got's size.
  ASSERT_EQ(got.size(), sizeof want / sizeof want[0]);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].msg, want[i].msg) << i;
    EXPECT_EQ(got[i].wp, want[i].wp) << i;
    EXPECT_EQ(got[i].shiftDown, want[i].shift) << i;
  }
  EXPECT_TRUE(SeenBy(top).empty());
}

TEST_F(Headless, WheelGoesToTheFocusWindowWithScreenCoordinates) {
  HWND top = Make(nullptr, 100, 50, 200, 100, RGB(255, 255, 255));
  HWND pane = Make(top, 0, 0, 100, 100, RGB(255, 0, 0));
  HeadlessPump();
  SetFocus(pane);
  g_seen.clear();
  HeadlessWheel(150, 80, -2 * WHEEL_DELTA, MK_CONTROL);
  HeadlessPump();
  bool found = false;
  for (const Seen& s : g_seen) {
    if (s.msg != WM_MOUSEWHEEL || found) continue;  // DefWindowProc passes it on to the parent
    found = true;
    EXPECT_EQ(s.hwnd, pane);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s.wp), -2 * WHEEL_DELTA);
    EXPECT_TRUE(LOWORD(s.wp) & MK_CONTROL);
    // Client coordinates would have been (50, 30).
    EXPECT_EQ(GET_X_LPARAM(s.lp), 150);
    EXPECT_EQ(GET_Y_LPARAM(s.lp), 80);
  }
  EXPECT_TRUE(found);
}

TEST_F(Headless, BackendMirrorsTitlesVisibilityCursorAndClipboard) {
  // The downcast holds because SetUp has insisted on the headless display.
  auto* hb = static_cast<HeadlessBackend*>(backend_);
  HWND top = Make(nullptr, 10, 10, 50, 50, RGB(0, 0, 0));
  HeadlessPump();
  EXPECT_TRUE(hb->IsShown(top));
  SetWindowTextA(top, ACP("報價"));
  EXPECT_EQ(hb->Title(top), ACP("報價"));
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(hb->IsShown(top));

  std::string got;
  EXPECT_TRUE(hb->SetClipboardText(ACP("委託 order")));
  EXPECT_TRUE(hb->GetClipboardText(&got));
  EXPECT_EQ(got, ACP("委託 order"));

  std::vector<UserMonitor> mons = hb->GetMonitors();
  ASSERT_EQ(mons.size(), 1u);
  EXPECT_EQ(mons[0].rcMonitor.right, 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}

// A plain TEST, not the fixture, because it calls DisplayInit itself with different arguments.
TEST(DisplayInit, ParsesScreenshotAndFallsBackToHeadlessWithoutDisplay) {
  const char* saved = std::getenv("DISPLAY");
  // Copied before the variable is removed, since the pointer from getenv may not outlive that
  // change.
  std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  const std::string dir = gox::test::MakeTempDir("display_args_");
  ASSERT_FALSE(dir.empty());
  std::string x = dir + "/x.png", y = "--screenshot=" + dir + "/y.png";
  char a0[] = "prog", a1[] = "--screenshot";
  // The path comes as a separate argument here; the second round below joins it to the option with
  // an equals sign.
  char* argv[] = {a0, a1, x.data(), nullptr};
  UserBackend* b = DisplayInit(3, argv);
  ASSERT_TRUE(b);
  EXPECT_STREQ(b->Name(), "headless");
  EXPECT_TRUE(DisplayIsHeadless());
  ASSERT_TRUE(DisplayScreenshotPath());
  EXPECT_EQ(std::string(DisplayScreenshotPath()), x);
  EXPECT_EQ(GetUserBackend(), b);
  DisplayShutdown();
  EXPECT_EQ(DisplayBackend(), nullptr);
  if (saved) setenv("DISPLAY", keep.c_str(), 1);

  char b2[] = "--headless";
  // DISPLAY is back by now if it was set, so --headless has to make the choice this time.
  char* argv2[] = {a0, y.data(), b2, nullptr};
  DisplayInit(3, argv2);
  EXPECT_EQ(std::string(DisplayScreenshotPath()), dir + "/y.png");
  EXPECT_TRUE(DisplayIsHeadless());
  DisplayShutdown();
  std::error_code ec;
  // The error_code overload does not throw, so a failed clean-up does not fail the test.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
