// The X11 back end against a real X server: a private Xvfb started by the test (skipped when the
// binary is not installed). The test keeps a connection of its own to look at the windows from
// outside (XGetImage, properties) and to play the other programs (events, the clipboard's peer).
#include <chrono>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/headlessinput.h"
#include "platform/display/x11backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"

// Xlib last: its macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool shiftDown;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK TwoColourProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST))
    g_seen.push_back({h, m, wp, lp, GetKeyState(VK_SHIFT) < 0});
  if (m == WM_PAINT) {
    // Left half red, right half blue.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    RECT l = rc, r = rc;
    l.right = r.left = rc.right / 2;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &l, red);
    FillRect(dc, &r, blue);
    DeleteObject(red);
    DeleteObject(blue);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcA(h, m, wp, lp);
}

struct Server {
  pid_t pid = 0;
  std::string display;
};
Server g_server;
std::unique_ptr<X11Backend> g_backend;
Display* g_peer = nullptr;  // the test's own connection

// Starts Xvfb on a display number it picks itself (-displayfd), which it writes once it accepts
// connections.
Server StartXvfb(std::vector<std::string> extra) {
  Server s;
  const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
  const char* bin = nullptr;
  for (const char* c : candidates) {
    if (access(c, X_OK) == 0) bin = c;
  }
  if (!bin) return s;
  int fds[2];
  if (pipe(fds) != 0) return s;
  std::vector<std::string> args = {bin, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  int rc = posix_spawn(&s.pid, bin, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string num;
  if (rc == 0) {
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      num += c;
    }
  } else {
    s.pid = 0;
  }
  close(fds[0]);
  if (!num.empty()) s.display = ":" + num;
  return s;
}

void StopXvfb(Server* s) {
  if (s->pid > 0) {
    kill(s->pid, SIGTERM);
    waitpid(s->pid, nullptr, 0);
  }
  *s = Server();
}

// Pumps the UI thread's messages until `done` holds; the bound only keeps a broken run from
// hanging, it is not part of what is tested.
bool PumpUntil(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    HeadlessPump();
    if (done()) return true;
    usleep(2000);
  }
  return false;
}

// Waits with the queue left as it is: what the display posted stays there, untaken.
bool PumpUntilWithoutTaking(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    usleep(2000);
  }
  return false;
}

uint32_t PixelOf(Window w, int x, int y, Display* dpy = nullptr) {
  XImage* img = XGetImage(dpy ? dpy : g_peer, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFF;
  uint32_t v = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
  XDestroyImage(img);
  return v;
}

class X11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_server = StartXvfb({"-screen", "0", "800x600x24"});
    if (g_server.display.empty()) return;
    g_backend = X11Backend::Open(g_server.display.c_str(), "x11_test");
    if (!g_backend) return;
    SetUserBackend(g_backend.get());
    g_peer = XOpenDisplay(g_server.display.c_str());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TwoColourProc;
    wc.lpszClassName = "X11TwoColour";
    RegisterClassA(&wc);
  }
  static void TearDownTestSuite() {
    SetUserBackend(nullptr);
    g_backend.reset();
    if (g_peer) XCloseDisplay(g_peer);
    g_peer = nullptr;
    StopXvfb(&g_server);
  }

  void SetUp() override {
    if (!g_backend || !g_peer) GTEST_SKIP() << "no Xvfb to run against";
    g_seen.clear();
  }
  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
    HeadlessPump();
  }

  // A frameless top-level at (40, 30), 120 x 80, painted and mapped.
  Window Show() {
    hwnd_ = CreateWindowExA(0, "X11TwoColour", ACP("報價 quotes"), WS_POPUP | WS_VISIBLE, 40, 30, 120, 80, nullptr,
                            nullptr, nullptr, nullptr);
    EXPECT_TRUE(hwnd_);
    Window w = g_backend->XWindowOf(hwnd_);
    EXPECT_NE(w, 0u);
    UpdateWindow(hwnd_);
    EXPECT_TRUE(PumpUntil([&] { return PixelOf(w, 5, 5) == 0xFF0000 && PixelOf(w, 100, 70) == 0x0000FF; }));
    return w;
  }

  void Send(Window w, XEvent* ev, long mask) {
    XSendEvent(g_peer, w, False, mask, ev);
    XFlush(g_peer);
  }

  XEvent KeyEvent(Window w, int type, KeySym ks, unsigned state) {
    XEvent ev = {};
    ev.xkey.type = type;
    ev.xkey.display = g_peer;
    ev.xkey.window = w;
    ev.xkey.root = DefaultRootWindow(g_peer);
    ev.xkey.same_screen = True;
    ev.xkey.state = state;
    ev.xkey.keycode = XKeysymToKeycode(g_peer, ks);
    return ev;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(X11, WindowMapsWithItsTitleAndShowsItsPixels) {
  Window w = Show();
  XWindowAttributes wa;
  ASSERT_TRUE(XGetWindowAttributes(g_peer, w, &wa));
  EXPECT_EQ(wa.map_state, IsViewable);
  EXPECT_EQ(wa.width, 120);
  EXPECT_EQ(wa.height, 80);
  EXPECT_EQ(PixelOf(w, 59, 40), 0xFF0000u);
  EXPECT_EQ(PixelOf(w, 60, 40), 0x0000FFu);
  // A local server shares memory with us unless the system gives none.
  int probe = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  if (probe >= 0) {
    shmctl(probe, IPC_RMID, nullptr);
    EXPECT_TRUE(g_backend->UsesShm());
  }

  Atom netName = XInternAtom(g_peer, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(g_peer, w, netName, 0, 256, False, AnyPropertyType, &type, &format, &n, &after, &data),
            Success);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), n), "報價 quotes");
  XFree(data);

  // Moving the window moves the X window.
  SetWindowPos(hwnd_, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(g_peer, w, DefaultRootWindow(g_peer), 0, 0, &x, &y, &child);
    return x == 200 && y == 150;
  }));

  std::vector<UserMonitor> mons = g_backend->GetMonitors();
  ASSERT_EQ(mons.size(), 1u);
  EXPECT_EQ(mons[0].rcMonitor.right, 800);
  EXPECT_EQ(mons[0].rcMonitor.bottom, 600);
}

// A window region becomes the X window's bounding shape; removing the region makes the window
// whole again.
TEST_F(X11, AWindowRegionShapesTheXWindow) {
  Show();
  HRGN shape = CreateRectRgn(0, 0, 60, 40), more = CreateEllipticRgn(50, 30, 120, 80);
  CombineRgn(shape, shape, more, RGN_OR);
  HRGN want = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(want, shape, nullptr, RGN_COPY);
  DeleteObject(more);
  ASSERT_TRUE(SetWindowRgn(hwnd_, shape, TRUE));
  g_backend->Sync();
  std::vector<RECT> rects;
  ASSERT_TRUE(g_backend->ServerShape(hwnd_, &rects));
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : rects) {
    HRGN one = CreateRectRgnIndirect(&r);
    CombineRgn(got, got, one, RGN_OR);
    DeleteObject(one);
  }
  EXPECT_TRUE(EqualRgn(got, want));
  DeleteObject(got);
  DeleteObject(want);
  ASSERT_TRUE(SetWindowRgn(hwnd_, nullptr, TRUE));
  g_backend->Sync();
  EXPECT_FALSE(g_backend->ServerShape(hwnd_, nullptr));
}

// A DC's drawing goes to the screen as what it touched: an XOR rubber band sends its four lines,
// not the window.
TEST_F(X11, RubberBandSendsOnlyItsLines) {
  Window w = Show();
  // The server's exposures of the new window come and are answered first.
  for (int quiet = 0, round = 0; quiet < 3 && round < 200; ++round) {
    size_t was = g_backend->PixelsSent();
    g_backend->Sync();
    usleep(2000);
    HeadlessPump();
    quiet = g_backend->PixelsSent() == was ? quiet + 1 : 0;
  }
  size_t before = g_backend->PixelsSent();
  HDC dc = GetDC(hwnd_);
  SetROP2(dc, R2_NOTXORPEN);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 10, 10, 110, 70);
  ReleaseDC(hwnd_, dc);
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(w, 10, 10) == 0x00FFFF; }));  // red, inverted
  EXPECT_EQ(PixelOf(w, 109, 40), 0xFFFF00u);                                 // blue, inverted
  EXPECT_EQ(PixelOf(w, 30, 30), 0xFF0000u);                                  // inside: untouched
  size_t sent = g_backend->PixelsSent() - before;
  EXPECT_GT(sent, 0u);
  EXPECT_LE(sent, 2u * (100 + 60));
}

TEST_F(X11, ExposeRepaintsWhatAnotherProgramDrewOver) {
  Window w = Show();
  GC gc = XCreateGC(g_peer, w, 0, nullptr);
  XSetForeground(g_peer, gc, 0x00FF00);
  XFillRectangle(g_peer, w, gc, 0, 0, 120, 80);
  XSync(g_peer, False);
  ASSERT_EQ(PixelOf(w, 5, 5), 0x00FF00u);
  // Generates Expose for the whole window; the contents stay green until we present again.
  XClearArea(g_peer, w, 0, 0, 0, 0, True);
  XFlush(g_peer);
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(w, 5, 5) == 0xFF0000 && PixelOf(w, 100, 70) == 0x0000FF; }));
  XFreeGC(g_peer, gc);
}

TEST_F(X11, KeyPressesArriveAsKeyAndCharacterMessages) {
  Window w = Show();
  SetFocus(hwnd_);
  ASSERT_EQ(GetFocus(), hwnd_);
  XEvent ev = KeyEvent(w, KeyPress, XK_a, 0);
  Send(w, &ev, KeyPressMask);
  ev = KeyEvent(w, KeyRelease, XK_a, 0);
  Send(w, &ev, KeyReleaseMask);
  // Shift held (as the event's state says, though no Shift key event came): 'A', and GetKeyState
  // agrees while the key message is handled.
  ev = KeyEvent(w, KeyPress, XK_a, ShiftMask);
  Send(w, &ev, KeyPressMask);
  ev = KeyEvent(w, KeyPress, XK_Delete, 0);
  Send(w, &ev, KeyPressMask);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Seen& s : g_seen) {
      if (s.msg == WM_KEYDOWN && s.wp == VK_DELETE) return true;
    }
    return false;
  }));
  struct Want {
    UINT msg;
    WPARAM wp;
    bool shift;
  } want[] = {
      {WM_KEYDOWN, 'A', false},    {WM_CHAR, 'a', false}, {WM_KEYUP, 'A', false},
      {WM_KEYDOWN, VK_SHIFT, true}, {WM_KEYDOWN, 'A', true}, {WM_CHAR, 'A', true},
      {WM_KEYUP, VK_SHIFT, false},  {WM_KEYDOWN, VK_DELETE, false},  // and no WM_CHAR 0x7F
  };
  HeadlessPump();
  ASSERT_EQ(g_seen.size(), sizeof want / sizeof want[0]);
  for (size_t i = 0; i < g_seen.size(); ++i) {
    EXPECT_EQ(g_seen[i].msg, want[i].msg) << i;
    EXPECT_EQ(g_seen[i].wp, want[i].wp) << i;
    EXPECT_EQ(g_seen[i].shiftDown, want[i].shift) << i;
  }
  // Delete is an extended key: bit 24 of lParam.
  EXPECT_TRUE(g_seen.back().lp & (1 << 24));
}

TEST_F(X11, ChineseTextFromTheKeyboardArrivesAsLeadAndTrailBytes) {
  Window w = Show();
  SetFocus(hwnd_);
  // A spare key code made to type U+4E2D, as a Chinese layout or input method would.
  int minKc = 0, maxKc = 0;
  XDisplayKeycodes(g_peer, &minKc, &maxKc);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(g_peer, static_cast<KeyCode>(minKc), maxKc - minKc + 1, &perCode);
  int spare = 0;
  for (int kc = maxKc; kc >= minKc && !spare; --kc) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(kc - minKc) * perCode + i] == NoSymbol;
    if (empty) spare = kc;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  KeySym zhong = 0x01004E2D;
  XChangeKeyboardMapping(g_peer, spare, 1, &zhong, 1);
  XSync(g_peer, False);

  XEvent ev = {};
  ev.xkey.type = KeyPress;
  ev.xkey.window = w;
  ev.xkey.root = DefaultRootWindow(g_peer);
  ev.xkey.same_screen = True;
  ev.xkey.keycode = static_cast<unsigned>(spare);
  Send(w, &ev, KeyPressMask);
  std::string bytes = ACP("中");
  ASSERT_EQ(bytes.size(), 2u);
  std::vector<WPARAM> chars;
  EXPECT_TRUE(PumpUntil([&] {
    chars.clear();
    for (const Seen& s : g_seen) {
      if (s.msg == WM_CHAR) chars.push_back(s.wp);
    }
    return chars.size() >= 2;
  }));
  EXPECT_EQ(chars, (std::vector<WPARAM>{static_cast<BYTE>(bytes[0]), static_cast<BYTE>(bytes[1])}));
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(g_peer, spare, 1, &none, 1);
  XSync(g_peer, False);
}

TEST_F(X11, ButtonsAndWheelArriveAtWindowCoordinates) {
  Window w = Show();
  SetFocus(hwnd_);
  struct Case {
    int type;
    unsigned button;
    UINT msg;
  } cases[] = {{ButtonPress, 1, WM_LBUTTONDOWN}, {ButtonRelease, 1, WM_LBUTTONUP},
               {ButtonPress, 3, WM_RBUTTONDOWN}, {ButtonRelease, 3, WM_RBUTTONUP},
               {ButtonPress, 4, WM_MOUSEWHEEL}};
  for (const Case& c : cases) {
    XEvent ev = {};
    ev.xbutton.type = c.type;
    ev.xbutton.window = w;
    ev.xbutton.root = DefaultRootWindow(g_peer);
    ev.xbutton.x = 30;
    ev.xbutton.y = 20;
    ev.xbutton.x_root = 40 + 30;
    ev.xbutton.y_root = 30 + 20;
    ev.xbutton.button = c.button;
    ev.xbutton.same_screen = True;
    Send(w, &ev, c.type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (const Seen& s : g_seen) {
      if (s.msg == WM_MOUSEWHEEL) return true;
    }
    return false;
  }));
  std::vector<Seen> buttons;
  for (const Seen& s : g_seen) {
    if (s.msg != WM_MOUSEMOVE) buttons.push_back(s);
  }
  ASSERT_EQ(buttons.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].msg, cases[i].msg) << i;
    // Client coordinates for buttons; the wheel carries screen coordinates.
    int x = cases[i].msg == WM_MOUSEWHEEL ? 40 + 30 : 30;
    int y = cases[i].msg == WM_MOUSEWHEEL ? 30 + 20 : 20;
    EXPECT_EQ(GET_X_LPARAM(buttons[i].lp), x) << i;
    EXPECT_EQ(GET_Y_LPARAM(buttons[i].lp), y) << i;
  }
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(buttons.back().wp), WHEEL_DELTA);
}

// A caption drag faster than the window follows: motion the server reported before our move
// reached it is relative to where the window was. The window still ends under the pointer,
// because the pointer is where the root coordinates say.
TEST_F(X11, CaptionDragKeepsTheWindowUnderThePointer) {
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "drag", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 200, 120, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_TRUE(hwnd_);
  Window w = g_backend->XWindowOf(hwnd_);
  // The server's own pointer is parked where the window never goes: a window moving under it
  // would report it (crossing events), as a real pointer would.
  XWarpPointer(g_peer, 0, DefaultRootWindow(g_peer), 0, 0, 0, 0, 799, 599);
  XSync(g_peer, False);
  auto pointer = [&] {
    Window r = 0, c = 0;
    int rx = -1, ry = -1, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(g_peer, DefaultRootWindow(g_peer), &r, &c, &rx, &ry, &wx, &wy, &mask);
    return std::make_pair(rx, ry);
  };
  ASSERT_EQ(pointer(), std::make_pair(799, 599));
  HeadlessPump();
  auto pointerEvent = [&](int type, int rootX, int rootY, int winX, int winY) {
    XEvent ev = {};
    ev.xbutton.type = type;
    ev.xbutton.window = w;
    ev.xbutton.root = DefaultRootWindow(g_peer);
    ev.xbutton.x = winX;
    ev.xbutton.y = winY;
    ev.xbutton.x_root = rootX;
    ev.xbutton.y_root = rootY;
    ev.xbutton.button = 1;
    ev.xbutton.state = type == ButtonPress ? 0 : Button1Mask;
    ev.xbutton.same_screen = True;
    Send(w, &ev, type == MotionNotify ? PointerMotionMask : type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
  };
  auto xPos = [&] {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(g_peer, w, DefaultRootWindow(g_peer), 0, 0, &x, &y, &child);
    return std::make_pair(x, y);
  };
  // The press starts the move loop, which runs on this thread until the release; the pointer
  // is played from another thread meanwhile.
  std::thread player([&] {
    pointerEvent(ButtonPress, 100, 40, 60, 10);
    pointerEvent(MotionNotify, 200, 140, 160, 110);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && xPos() != std::make_pair(140, 130);) usleep(2000);
    // Made before the server saw the move: window coordinates against the old place.
    pointerEvent(MotionNotify, 300, 240, 260, 210);
    pointerEvent(ButtonRelease, 300, 240, 260, 210);
  });
  bool done = PumpUntil([&] {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.left == 240 && r.top == 230;
  });
  player.join();
  RECT r;
  GetWindowRect(hwnd_, &r);
  std::pair<int, int> at = pointer();
  EXPECT_TRUE(done) << r.left << "," << r.top << " with the server's pointer at " << at.first << "," << at.second;
}

// A tool-tip control makes itself a tool window while it is being created; any pop-up may be
// made one through SetWindowLong. Either way the X window is a pop-up (override-redirect, beside
// the window manager), and it floats above its owner even after the owner is raised.
LRESULT CALLBACK GreenTipProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &ps.rcPaint, green);
    DeleteObject(green);
    EndPaint(h, &ps);
    return 0;
  }
  return m == WM_ERASEBKGND ? 1 : DefWindowProcA(h, m, wp, lp);
}

TEST_F(X11, ToolTipsArePopupsThatFloatAboveTheirOwner) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = GreenTipProc;
  wc.lpszClassName = "X11GreenTip";
  RegisterClassA(&wc);
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 200, 120, nullptr,
                          nullptr, nullptr, nullptr);
  HWND tip = CreateWindowExA(0, "X11GreenTip", "", WS_POPUP, 60, 50, 50, 20, hwnd_, nullptr, nullptr, nullptr);
  HWND restyled = CreateWindowExA(0, "X11TwoColour", "", WS_POPUP, 300, 300, 50, 20, hwnd_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip && restyled);
  auto overrideRedirect = [&](HWND h) {
    XWindowAttributes wa = {};
    XGetWindowAttributes(g_peer, g_backend->XWindowOf(h), &wa);
    return wa.override_redirect != 0;
  };
  // Our requests and the peer's reach the server on two connections: wait for ours.
  EXPECT_TRUE(PumpUntil([&] { return overrideRedirect(tip); }));
  EXPECT_FALSE(overrideRedirect(restyled));
  SetWindowLongA(restyled, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  EXPECT_TRUE(PumpUntil([&] { return overrideRedirect(restyled); }));

  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Window root = DefaultRootWindow(g_peer);
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(root, 70, 60) == 0x00FF00; }));
  // Another window is activated, then the owner again, which raises it: the tip stays over it.
  HWND other = CreateWindowExA(0, "X11TwoColour", "other", WS_POPUP | WS_VISIBLE, 500, 400, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  HeadlessPump();
  SetActiveWindow(hwnd_);
  HeadlessPump();
  XSync(g_peer, False);
  EXPECT_TRUE(PumpUntil([&] { return PixelOf(root, 70, 60) == 0x00FF00; })) << std::hex << PixelOf(root, 70, 60);
  DestroyWindow(other);
  DestroyWindow(restyled);
  DestroyWindow(tip);
}

// Owned windows stay above their owner on a bare server: raising the owner (activating it,
// putting it on top) takes its owned windows (a floating bar, a modeless dialog and what that
// owns) up with it, in the order they had; each names its owner in WM_TRANSIENT_FOR, which a
// window manager keeps the same way.
TEST_F(X11, OwnedWindowsStayAboveTheirOwnerInTheirOrder) {
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  HWND bar = CreateWindowExA(WS_EX_TOOLWINDOW, "X11TwoColour", "bar", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 60, 50,
                             80, 60, hwnd_, nullptr, nullptr, nullptr);
  HWND dialog = CreateWindowExA(0, "X11TwoColour", "dialog", WS_POPUP | WS_CAPTION, 100, 80, 80, 60, hwnd_, nullptr,
                                nullptr, nullptr);
  HWND nested = CreateWindowExA(0, "X11TwoColour", "nested", WS_POPUP | WS_CAPTION, 120, 100, 40, 40, dialog, nullptr,
                                nullptr, nullptr);
  HWND other = CreateWindowExA(0, "X11TwoColour", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_TRUE(bar && dialog && nested && other);
  for (HWND h : {bar, dialog, nested}) ShowWindow(h, SW_SHOWNOACTIVATE);
  const std::pair<HWND, const char*> names[] = {
      {hwnd_, "owner"}, {bar, "bar"}, {dialog, "dialog"}, {nested, "nested"}, {other, "other"}};
  // Our windows as the server stacks them, bottom to top.
  auto stack = [&] {
    XSync(g_peer, False);
    Window rootRet = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::string out;
    if (!XQueryTree(g_peer, DefaultRootWindow(g_peer), &rootRet, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i)
      for (const auto& [h, name] : names)
        if (g_backend->XWindowOf(h) == children[i]) out += std::string(out.empty() ? "" : " ") + name;
    if (children) XFree(children);
    return out;
  };
  struct Step {
    HWND raise;
    bool activate;  // else put on top without activation
    const char* want;
  } steps[] = {
      {other, true, "owner bar dialog nested other"},
      {hwnd_, true, "other owner bar dialog nested"},
      {bar, false, "other owner dialog nested bar"},
      {other, true, "owner dialog nested bar other"},
      {hwnd_, true, "other owner dialog nested bar"},
      {other, false, "owner dialog nested bar other"},
      {hwnd_, false, "other owner dialog nested bar"},
  };
  for (const Step& s : steps) {
    if (s.activate) SetActiveWindow(s.raise);
    else SetWindowPos(s.raise, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return stack() == s.want; })) << s.want << " wanted, stacked: " << stack();
  }
  for (auto [h, owner] : {std::pair{bar, hwnd_}, std::pair{dialog, hwnd_}, std::pair{nested, dialog}}) {
    Window transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(g_peer, g_backend->XWindowOf(h), &transientFor));
    EXPECT_EQ(transientFor, g_backend->XWindowOf(owner));
  }
  for (HWND h : {nested, dialog, bar, other}) DestroyWindow(h);
}

// A window put on top goes above every shown window, whatever hidden windows stand above it in
// the window system's own order: a hidden pop-up (a drop-down list, a tool tip, always on top
// and made first) has no place on the screen to stack it under, so a floating bar put on top
// stayed under a later owned window that covered it.
TEST_F(X11, AWindowPutOnTopGoesAboveTheShownWindowsPastHiddenOnes) {
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "X11TwoColour", "", WS_POPUP, 60, 60, 50, 50, hwnd_,
                              nullptr, nullptr, nullptr);
  HWND bar = CreateWindowExA(WS_EX_TOOLWINDOW, "X11TwoColour", "bar", WS_POPUP | WS_CAPTION, 200, 30, 80, 40, hwnd_,
                             nullptr, nullptr, nullptr);
  HWND notice = CreateWindowExA(0, "X11TwoColour", "notice", WS_POPUP | WS_CAPTION, 150, 50, 150, 100, hwnd_, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(list && bar && notice);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
  const std::pair<HWND, const char*> names[] = {{hwnd_, "owner"}, {bar, "bar"}, {notice, "notice"}};
  auto stack = [&] {  // bottom to top
    XSync(g_peer, False);
    Window rootRet = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::string out;
    if (!XQueryTree(g_peer, DefaultRootWindow(g_peer), &rootRet, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i)
      for (const auto& [h, name] : names)
        if (g_backend->XWindowOf(h) == children[i]) out += std::string(out.empty() ? "" : " ") + name;
    if (children) XFree(children);
    return out;
  };
  ShowWindow(bar, SW_SHOWNOACTIVATE);  // shown where it stands: under the later notice
  EXPECT_TRUE(PumpUntil([&] { return stack() == "owner bar notice"; })) << stack();
  SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return stack() == "owner notice bar"; })) << stack();
  for (HWND h : {notice, bar, list}) DestroyWindow(h);
}

// What a window manager does to a window comes back to the window system: a move, the focus,
// the close button.
// A window shown without activation (a floating tool bar) asks the window manager not to focus
// it when it maps (a user time of 0), so the keys stay with the window the user works in; once
// the program activates it, the request goes.
TEST_F(X11, AWindowShownWithoutActivationAsksNotToBeFocused) {
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  HWND bar = CreateWindowExA(WS_EX_TOOLWINDOW, "X11TwoColour", "bar", WS_POPUP | WS_CAPTION, 60, 50, 80, 60, hwnd_,
                             nullptr, nullptr, nullptr);
  ASSERT_TRUE(bar);
  const Atom userTime = XInternAtom(g_peer, "_NET_WM_USER_TIME", False);
  // The property's value, -1 without one.
  auto timeOf = [&](HWND h) {
    XSync(g_peer, False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(g_peer, g_backend->XWindowOf(h), userTime, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success &&
        n == 1 && data)
      value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
  };
  HeadlessPump();
  EXPECT_TRUE(PumpUntil([&] { return timeOf(hwnd_) == -1; })) << "a window shown active asks nothing";
  ShowWindow(bar, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return timeOf(bar) == 0; }));
  EXPECT_EQ(GetActiveWindow(), hwnd_);
  SetActiveWindow(bar);
  EXPECT_TRUE(PumpUntil([&] { return timeOf(bar) == -1; })) << "activated, it may be focused";
  DestroyWindow(bar);
}

TEST_F(X11, MovesFocusAndCloseFromTheDesktopReachTheWindowSystem) {
  Window w = Show();
  XMoveWindow(g_peer, w, 300, 200);
  XFlush(g_peer);
  EXPECT_TRUE(PumpUntil([&] {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.left == 300 && r.top == 200 && r.right == 420 && r.bottom == 280;
  }));

  HWND other = CreateWindowExA(0, "X11TwoColour", "", WS_POPUP | WS_VISIBLE, 500, 300, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  HeadlessPump();
  Window ow = g_backend->XWindowOf(other);
  // Shown active, it asks for the focus once it is mapped; let that settle first.
  ASSERT_TRUE(PumpUntil([&] {
    Window f;
    int revert;
    XGetInputFocus(g_peer, &f, &revert);
    return f == ow && GetActiveWindow() == other;
  }));
  for (Window target : {w, ow}) {
    HWND want = target == w ? hwnd_ : other;
    XSetInputFocus(g_peer, target, RevertToParent, CurrentTime);
    XFlush(g_peer);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == want; })) << (target == w ? "first" : "second");
  }

  Atom protocols = XInternAtom(g_peer, "WM_PROTOCOLS", False);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = ow;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(g_peer, "WM_DELETE_WINDOW", False));
  Send(ow, &ev, NoEventMask);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(other); }));
  if (IsWindow(other)) DestroyWindow(other);
}

TEST_F(X11, ClipboardTextTravelsBothWaysAsUtf8) {
  Atom clipboard = XInternAtom(g_peer, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(g_peer, "UTF8_STRING", False);
  Atom prop = XInternAtom(g_peer, "PEER_PROP", False);
  Window peerWin = XCreateSimpleWindow(g_peer, DefaultRootWindow(g_peer), 0, 0, 1, 1, 0, 0, 0);

  // We own it: another program asks for UTF8_STRING and gets our code-page text as UTF-8, and
  // the list of targets names it.
  ASSERT_TRUE(g_backend->SetClipboardText(ACP("價格 price")));
  Atom targets = XInternAtom(g_peer, "TARGETS", False);
  XConvertSelection(g_peer, clipboard, targets, prop, peerWin, CurrentTime);
  XEvent tev;
  XIfEvent(g_peer, &tev, [](Display*, XEvent* e, XPointer) -> Bool { return e->type == SelectionNotify; }, nullptr);
  ASSERT_EQ(tev.xselection.property, prop);
  {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(g_peer, peerWin, prop, 0, 64, True, XA_ATOM, &type, &format, &n, &after, &data);
    ASSERT_TRUE(data);
    Atom* list = reinterpret_cast<Atom*>(data);
    EXPECT_NE(std::find(list, list + n, utf8), list + n);
    EXPECT_NE(std::find(list, list + n, targets), list + n);
    XFree(data);
  }
  XConvertSelection(g_peer, clipboard, utf8, prop, peerWin, CurrentTime);
  XEvent ev;
  XIfEvent(g_peer, &ev, [](Display*, XEvent* e, XPointer) -> Bool { return e->type == SelectionNotify; }, nullptr);
  ASSERT_EQ(ev.xselection.property, prop);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(g_peer, peerWin, prop, 0, 1024, True, AnyPropertyType, &type, &format, &n, &after, &data);
  ASSERT_TRUE(data);
  EXPECT_EQ(type, utf8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), n), "價格 price");
  XFree(data);

  // The other program takes it over and serves it; we read it back in the code page. Once as
  // one property, once as a large text sent in pieces (INCR), as toolkits do beyond a size.
  Atom incrAtom = XInternAtom(g_peer, "INCR", False);
  std::string small = "成交量 volume";
  std::string large;
  while (large.size() < 300000) large += "成交量 volume 12345 ";
  for (const std::string* text : {&small, &large}) {
    bool incremental = text == &large;
    XSetSelectionOwner(g_peer, clipboard, peerWin, CurrentTime);
    XSync(g_peer, False);
    std::atomic<bool> stop{false};
    std::thread server([&] {
      Window to = 0;
      Atom toProp = 0;
      size_t sent = 0;
      bool sending = false;
      while (!stop) {
        while (XPending(g_peer)) {
          XEvent e;
          XNextEvent(g_peer, &e);
          if (e.type == PropertyNotify && sending && e.xproperty.window == to && e.xproperty.atom == toProp &&
              e.xproperty.state == PropertyDelete) {
            // The reader took the last piece: the next one, or an empty one to end.
            size_t n = std::min<size_t>(65536, text->size() - sent);
            XChangeProperty(g_peer, to, toProp, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text->data() + sent), static_cast<int>(n));
            sent += n;
            if (n == 0) {
              sending = false;
              XSelectInput(g_peer, to, NoEventMask);
            }
            XFlush(g_peer);
            continue;
          }
          if (e.type != SelectionRequest) continue;
          XSelectionRequestEvent& r = e.xselectionrequest;
          XEvent reply = {};
          reply.xselection.type = SelectionNotify;
          reply.xselection.requestor = r.requestor;
          reply.xselection.selection = r.selection;
          reply.xselection.target = r.target;
          reply.xselection.time = r.time;
          if (r.target == utf8 && !incremental) {
            XChangeProperty(g_peer, r.requestor, r.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text->data()), static_cast<int>(text->size()));
            reply.xselection.property = r.property;
          } else if (r.target == utf8) {
            XSelectInput(g_peer, r.requestor, PropertyChangeMask);
            long size = static_cast<long>(text->size());
            XChangeProperty(g_peer, r.requestor, r.property, incrAtom, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            reply.xselection.property = r.property;
            to = r.requestor;
            toProp = r.property;
            sent = 0;
            sending = true;
          }
          XSendEvent(g_peer, r.requestor, False, 0, &reply);
          XFlush(g_peer);
        }
        usleep(1000);
      }
    });
    std::string want = Utf8ToAcp(*text);
    std::string got;
    bool ok = false;
    // Our loss of the selection reaches the back end through the event thread; until then it
    // answers from its own copy.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !ok;) {
      ok = g_backend->GetClipboardText(&got) && got == want;
      if (!ok) usleep(2000);
    }
    stop = true;
    server.join();
    EXPECT_TRUE(ok) << "incremental " << incremental << ": " << got.size() << " of " << want.size() << " bytes";
  }
  XDestroyWindow(g_peer, peerWin);
  XSync(g_peer, False);
}

// With a window manager, minimising iconifies through it (ICCCM's WM_CHANGE_STATE), and what it
// does by itself (a task bar's restore, its own minimise) comes back as the window's state. The
// test plays the window manager on a server of its own.
TEST_F(X11, MinimiseIconifiesThroughTheWindowManagerAndItsChangesComeBack) {
  Server srv = StartXvfb({"-screen", "0", "640x480x24"});
  ASSERT_FALSE(srv.display.empty());
  Display* wm = XOpenDisplay(srv.display.c_str());
  ASSERT_TRUE(wm);
  Window root = DefaultRootWindow(wm);
  Window check = XCreateSimpleWindow(wm, root, 0, 0, 1, 1, 0, 0, 0);
  XChangeProperty(wm, root, XInternAtom(wm, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  XSelectInput(wm, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(wm, False);
  Atom wmState = XInternAtom(wm, "WM_STATE", False), changeState = XInternAtom(wm, "WM_CHANGE_STATE", False);
  auto setState = [&](Window w, long state) {
    long v[2] = {state, 0};
    XChangeProperty(wm, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(v), 2);
  };
  int iconifyRequests = 0;
  // The window manager's side: maps what asks to be mapped, places what asks to be placed, and
  // iconifies on request.
  auto serve = [&] {
    while (XPending(wm)) {
      XEvent e;
      XNextEvent(wm, &e);
      if (e.type == MapRequest) {
        XMapWindow(wm, e.xmaprequest.window);
        setState(e.xmaprequest.window, NormalState);
      } else if (e.type == ConfigureRequest) {
        XWindowChanges ch = {};
        ch.x = e.xconfigurerequest.x;
        ch.y = e.xconfigurerequest.y;
        ch.width = e.xconfigurerequest.width;
        ch.height = e.xconfigurerequest.height;
        XConfigureWindow(wm, e.xconfigurerequest.window, e.xconfigurerequest.value_mask & 0xF, &ch);
      } else if (e.type == ClientMessage && e.xclient.message_type == changeState &&
                 e.xclient.data.l[0] == IconicState) {
        ++iconifyRequests;
        XUnmapWindow(wm, e.xclient.window);
        setState(e.xclient.window, IconicState);
      }
    }
    XFlush(wm);
  };
  std::unique_ptr<X11Backend> b = X11Backend::Open(srv.display.c_str(), "x11_test");
  ASSERT_TRUE(b);
  SetUserBackend(b.get());
  HWND h = CreateWindowExA(0, "X11TwoColour", "icon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 200, 120, nullptr,
                           nullptr, nullptr, nullptr);
  Window w = b->XWindowOf(h);
  auto viewable = [&] {
    XWindowAttributes wa = {};
    XGetWindowAttributes(wm, w, &wa);
    return wa.map_state == IsViewable;
  };
  EXPECT_TRUE(PumpUntil([&] { return serve(), viewable(); }));

  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return serve(), iconifyRequests == 1 && !viewable(); }));
  EXPECT_TRUE(IsIconic(h));
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, -32000);

  // Restored from the window manager's task bar (once our requests so far are handled: the
  // window manager acts on what it has seen).
  b->Sync();
  serve();
  XMapWindow(wm, w);
  setState(w, NormalState);
  EXPECT_TRUE(PumpUntil([&] { return serve(), !IsIconic(h); }));
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 40);
  // Iconified by the window manager's own control.
  b->Sync();
  serve();
  XUnmapWindow(wm, w);
  setState(w, IconicState);
  EXPECT_TRUE(PumpUntil([&] { return serve(), IsIconic(h) != FALSE; }));
  // And restored by the program: it is mapped again, where it was.
  b->Sync();
  serve();
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return serve(), viewable(); }));
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(wm, w, root, 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 40);

  DestroyWindow(h);
  HeadlessPump();
  SetUserBackend(g_backend.get());
  b.reset();
  XCloseDisplay(wm);
  StopXvfb(&srv);
}

// Rows whose colours tell their place: the left third and the rest of row y differ, and both
// change with y and with the generation, so a row or a part put in the wrong place shows.
int g_rowsGeneration = 0;
COLORREF RowColour(int y, bool left) {
  int g = g_rowsGeneration * 40;
  return left ? RGB(y & 0xFF, (y >> 8) + g, 0x20) : RGB(0x20 + g, y >> 8, y & 0xFF);
}
LRESULT CALLBACK RowsProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
      for (bool left : {true, false}) {
        RECT r = {left ? 0 : rc.right / 3, y, left ? rc.right / 3 : rc.right, y + 1};
        HBRUSH b = CreateSolidBrush(RowColour(y, left));
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
    }
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcA(h, m, wp, lp);
}

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A window larger than the shared segment's band: a whole frame and a frame of two parts travel
// band by band, every row and column in its place (a screen of its own, wide enough for four).
TEST_F(X11, LargeFramesArriveWholeThroughTheSharedBand) {
  Server srv = StartXvfb({"-screen", "0", "1600x1200x24"});
  ASSERT_FALSE(srv.display.empty());
  std::unique_ptr<X11Backend> be = X11Backend::Open(srv.display.c_str(), "x11_test");
  ASSERT_TRUE(be);
  Display* look = XOpenDisplay(srv.display.c_str());
  ASSERT_TRUE(look);
  SetUserBackend(be.get());
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RowsProc;
  wc.lpszClassName = "X11Rows";
  RegisterClassA(&wc);
  g_rowsGeneration = 0;
  const int W = 1600, H = 1200;
  HWND h = CreateWindowExA(0, "X11Rows", "", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  Window w = be->XWindowOf(h);
  UpdateWindow(h);
  auto Shows = [&](int x, int y) { return PixelOf(w, x, y, look) == Rgb(RowColour(y, x < W / 3)); };
  const int rows[] = {0, 1, 255, 256, 326, 327, 328, 654, 655, 1199};
  const int cols[] = {0, 532, 533, 534, 1599};
  EXPECT_TRUE(PumpUntil([&] { return Shows(W - 1, H - 1); }));
  for (int y : rows)
    for (int x : cols) EXPECT_TRUE(Shows(x, y)) << x << "," << y << " " << std::hex << PixelOf(w, x, y, look);
  // Two large parts in one frame: the second's rows follow the first's in the band.
  g_rowsGeneration = 1;
  RECT a = {0, 20, 800, 820}, b = {820, 150, 1600, 1190};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  UpdateWindow(h);
  EXPECT_TRUE(PumpUntil([&] { return Shows(W - 1, 1189) && Shows(0, 20); }));
  for (int y : {20, 150, 400, 819, 1189}) {
    for (int x : {0, 799, 820, 1599}) {
      bool inside = (x < 800 && y >= 20 && y < 820) || (x >= 820 && y >= 150 && y < 1190);
      if (inside) {
        EXPECT_TRUE(Shows(x, y)) << x << "," << y << " " << std::hex << PixelOf(w, x, y, look);
      }
    }
  }
  // Only a band of rows is shared, not the window's 7.7 MB.
  if (be->UsesShm()) {
    EXPECT_LE(be->SharedBytesOf(h), size_t{2} << 20);
  }
  DestroyWindow(h);
  HeadlessPump();
  SetUserBackend(g_backend.get());
  XCloseDisplay(look);
  be.reset();
  StopXvfb(&srv);
}

// The other two ways pixels travel: plain XPutImage when the server has no MIT-SHM, and a
// conversion for screens whose pixels are not 32-bit 0x00RRGGBB (here 16-bit 5-6-5).
TEST_F(X11, PixelsArriveWithoutShmAndOnSixteenBitScreens) {
  struct Case {
    std::vector<std::string> args;
    uint32_t red, blue;
  } cases[] = {
      {{"-screen", "0", "320x200x24", "-extension", "MIT-SHM"}, 0xFF0000, 0x0000FF},
      {{"-screen", "0", "320x200x16"}, 0xF800, 0x001F},
  };
  for (const Case& c : cases) {
    Server srv = StartXvfb(c.args);
    ASSERT_FALSE(srv.display.empty());
    std::unique_ptr<X11Backend> b = X11Backend::Open(srv.display.c_str(), "x11_test");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->UsesShm());
    Display* look = XOpenDisplay(srv.display.c_str());
    ASSERT_TRUE(look);
    SetUserBackend(b.get());
    HWND h = CreateWindowExA(0, "X11TwoColour", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr, nullptr,
                             nullptr, nullptr);
    Window w = b->XWindowOf(h);
    EXPECT_TRUE(PumpUntil([&] { return PixelOf(w, 2, 2, look) == c.red && PixelOf(w, 97, 47, look) == c.blue; }))
        << srv.display << " " << std::hex << PixelOf(w, 2, 2, look);
    DestroyWindow(h);
    HeadlessPump();
    SetUserBackend(g_backend.get());
    XCloseDisplay(look);
    b.reset();
    StopXvfb(&srv);
  }
}

// The monitors are the server's: RandR's monitors (here two set on one wide screen, the left one
// primary, a panel along the top in the desktop's work area), else Xinerama's screens, else the
// one screen; the monitor calls answer from them.
TEST_F(X11, MonitorsComeFromRandrElseXineramaElseTheScreen) {
  auto SameRect = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  struct Want {
    RECT monitor, work;
    bool primary;
  };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool setMonitors;
    std::vector<Want> want;
  } cases[] = {
      {"RandR monitors",
       {"-screen", "0", "1600x600x24"},
       true,
       {{{0, 0, 800, 600}, {0, 24, 800, 600}, true}, {{800, 0, 1600, 600}, {800, 24, 1600, 600}, false}}},
      {"Xinerama screens without RandR",
       {"-extension", "RANDR", "+xinerama", "-screen", "0", "640x480x24", "-screen", "1", "800x600x24"},
       false,
       {{{0, 0, 640, 480}, {0, 24, 640, 480}, true}, {{0, 0, 800, 600}, {0, 24, 800, 600}, false}}},
      {"neither: the screen", {"-extension", "RANDR", "-screen", "0", "640x480x24"}, false,
       {{{0, 0, 640, 480}, {0, 24, 640, 480}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Server srv = StartXvfb(c.args);
    ASSERT_FALSE(srv.display.empty());
    Display* peer = XOpenDisplay(srv.display.c_str());
    ASSERT_TRUE(peer);
    Window root = DefaultRootWindow(peer);
    if (c.setMonitors) {
      XRRScreenResources* res = XRRGetScreenResources(peer, root);
      ASSERT_TRUE(res && res->noutput > 0);
      XRRMonitorInfo* left = XRRAllocateMonitor(peer, 1);
      *left = XRRMonitorInfo{XInternAtom(peer, "LEFT", False), True, False, 1, 0, 0, 800, 600, 200, 150, left->outputs};
      left->outputs[0] = res->outputs[0];
      XRRSetMonitor(peer, root, left);
      XRRMonitorInfo* right = XRRAllocateMonitor(peer, 0);
      *right = XRRMonitorInfo{XInternAtom(peer, "RIGHT", False), False, False, 0, 800, 0, 800, 600, 200, 150, nullptr};
      XRRSetMonitor(peer, root, right);
      XFree(left);
      XFree(right);
      XRRFreeScreenResources(res);
    }
    const long area[4] = {0, 24, DisplayWidth(peer, 0), DisplayHeight(peer, 0) - 24};
    XChangeProperty(peer, root, XInternAtom(peer, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XSync(peer, False);
    std::unique_ptr<X11Backend> b = X11Backend::Open(srv.display.c_str(), "x11_test");
    ASSERT_TRUE(b);
    SetUserBackend(b.get());
    std::vector<HMONITOR> seen;
    EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR m, HDC, LPRECT, LPARAM d) {
      reinterpret_cast<std::vector<HMONITOR>*>(d)->push_back(m);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    ASSERT_EQ(seen.size(), c.want.size());
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), static_cast<int>(c.want.size()));
    for (size_t k = 0; k < seen.size(); ++k) {
      MONITORINFO mi = {};
      mi.cbSize = sizeof mi;
      ASSERT_TRUE(GetMonitorInfoA(seen[k], &mi));
      const Want& w = c.want[k];
      EXPECT_TRUE(SameRect(mi.rcMonitor, w.monitor)) << k << ": " << mi.rcMonitor.left << "," << mi.rcMonitor.right;
      EXPECT_TRUE(SameRect(mi.rcWork, w.work)) << k << ": " << mi.rcWork.top;
      EXPECT_EQ((mi.dwFlags & MONITORINFOF_PRIMARY) != 0, w.primary) << k;
    }
    if (c.setMonitors) {
      // A window mostly on the right belongs to the right monitor.
      const RECT onRight = {700, 100, 1100, 300};
      EXPECT_EQ(MonitorFromRect(&onRight, MONITOR_DEFAULTTONULL), seen[1]);
    }
    SetUserBackend(g_backend.get());
    b.reset();
    XCloseDisplay(peer);
    StopXvfb(&srv);
  }
}

}  // namespace

// A window manager that reparents the window into its frame after a configure event was made
// leaves the window system's idea of the window's place behind the screen's. The pointer's next
// real event over the window says where the window is, so a click on it is not lost.
TEST_F(X11, PointerEventsSetAStalePlaceRight) {
  hwnd_ = CreateWindowExA(0, "X11TwoColour", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 200, 120, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_TRUE(hwnd_);
  Window w = g_backend->XWindowOf(hwnd_);
  XWarpPointer(g_peer, 0, DefaultRootWindow(g_peer), 0, 0, 0, 0, 799, 599);
  XSync(g_peer, False);
  ASSERT_TRUE(PumpUntil([&] {
    XWindowAttributes wa;
    return XGetWindowAttributes(g_peer, w, &wa) && wa.map_state == IsViewable;
  }));
  // The peer plays the window manager: a frame at (300, 200) takes the window in, which the
  // server reports only as a reparenting, not as a configure event.
  Window frame = XCreateSimpleWindow(g_peer, DefaultRootWindow(g_peer), 300, 200, 200, 120, 0, 0, 0);
  XMapWindow(g_peer, frame);
  XReparentWindow(g_peer, w, frame, 0, 0);
  XSync(g_peer, False);
  for (int i = 0; i < 20; ++i) {
    HeadlessPump();
    usleep(2000);
  }
  XWarpPointer(g_peer, 0, DefaultRootWindow(g_peer), 0, 0, 0, 0, 350, 260);
  XSync(g_peer, False);
  RECT r = {};
  EXPECT_TRUE(PumpUntil([&] {
    GetWindowRect(hwnd_, &r);
    return r.left == 300 && r.top == 200 && r.right == 500 && r.bottom == 320;
  })) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  POINT p = {350, 260};
  EXPECT_EQ(WindowFromPoint(p), hwnd_);
  XReparentWindow(g_peer, w, DefaultRootWindow(g_peer), 300, 200);
  XDestroyWindow(g_peer, frame);
  XSync(g_peer, False);
}

// A place the display reported (another program moved the window) waits in the window system's
// queue while the program moves the window itself; taken after that move, it must not have the
// last word: the server's answer to the move puts the window system where the window is.
TEST_F(X11, AMoveAfterAQueuedReportEndsWhereTheServerPutTheWindow) {
  struct Case {
    const char* what;
    RECT to;  // the program's own move
  } cases[] = {
      {"moved", {150, 100, 350, 220}},
      {"grown", {90, 70, 390, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hwnd_ = CreateWindowExA(0, "X11TwoColour", "queued", WS_POPUP | WS_VISIBLE, 50, 40, 200, 120, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(hwnd_);
    Window w = g_backend->XWindowOf(hwnd_);
    ASSERT_TRUE(PumpUntil([&] {
      XWindowAttributes wa;
      return XGetWindowAttributes(g_peer, w, &wa) && wa.map_state == IsViewable;
    }));
    HeadlessPump();
    GetQueueStatus(QS_ALLINPUT);  // forget what came so far
    // Moved by another program; its report is read and queued, not yet taken.
    XMoveWindow(g_peer, w, 90, 70);
    XSync(g_peer, False);
    ASSERT_TRUE(PumpUntilWithoutTaking([] { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & QS_POSTMESSAGE) != 0; }));
    SetWindowPos(hwnd_, nullptr, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r = {};
    EXPECT_TRUE(PumpUntil([&] {
      GetWindowRect(hwnd_, &r);
      return std::memcmp(&r, &c.to, sizeof r) == 0;
    })) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    HeadlessPump();
  }
}

namespace {

[[noreturn]] void LoseTheServerUnderARunningBackend() {
  // Exit handlers stand for the program's static objects: they must not run while the UI thread
  // still works, so one that runs shows itself by its own exit status.
  std::atexit([] { _exit(3); });
  Server s = StartXvfb({"-screen", "0", "320x240x24"});
  if (s.display.empty()) _exit(4);
  std::unique_ptr<X11Backend> backend = X11Backend::Open(s.display.c_str(), "x11_test");
  if (!backend) _exit(5);
  kill(s.pid, SIGKILL);
  waitpid(s.pid, nullptr, 0);
  // The UI thread goes on; the event thread finds the connection gone.
  for (int i = 0; i < 1000; ++i) usleep(10000);
  _exit(6);
}

}  // namespace

TEST(X11Lost, ALostServerEndsTheProgramAtOnceSayingWhy) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 && access("/usr/local/bin/Xvfb", X_OK) != 0)
    GTEST_SKIP() << "no Xvfb to run against";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoseTheServerUnderARunningBackend(), ::testing::ExitedWithCode(1),
              "lost the connection to the X display :[0-9]+; quitting");
}
