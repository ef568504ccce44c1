// The notification-area icon where there is no notification area: every call succeeds and the
// state reads back; an animation steps through its frames and ends on the icon it started from.
// On an X server with a tray (a private Xvfb, the test acting as the tray) the icon is offered
// to the tray, shows its picture and reports clicks.
#include "platform/xtp/CXTTrayIcon.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"

// Xlib last: its macros (None, Bool, Status) must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Handed to posix_spawn, so the server process gets this process's environment.
extern char** environ;

namespace {

class TrayIconTest : public usertest::UserTest {};

// Each expectation builds on the state the calls before it left: base is set before the animation
// starts, so it is the icon that must be back when the animation stops.
TEST_F(TrayIconTest, CallsSucceedTheStateReadsBackAndAnimationReturnsToItsIcon) {
  CXTTrayIcon tray;
  // The 2 reads back below as the menu id; in the tray test the same number is the wParam of each
  // notification.
  ASSERT_TRUE(tray.Create("Session", 0, nullptr, 0, 2, 1940));
  EXPECT_TRUE(tray.IsIconShown());
  EXPECT_EQ(std::string(tray.GetTooltipText()), "Session");
  EXPECT_EQ(tray.GetMenuID(), 2u);
  HDC screen = ::GetDC(nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16), mask = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  // CreateIconIndirect copies both bitmaps, so the originals are deleted right after it.
  ICONINFO ii = {TRUE, 0, 0, mask, color};
  HICON base = ::CreateIconIndirect(&ii);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(tray.SetIcon(base));
  EXPECT_TRUE(tray.SetIcon(6688u));  // no such resource here: the icon stays
  EXPECT_EQ(tray.GetIcon(), base);
  EXPECT_TRUE(tray.SetTooltipText("Connected"));
  EXPECT_EQ(std::string(tray.GetTooltipText()), "Connected");
  EXPECT_TRUE(tray.ShowBalloonTip("Order filled", "Session", NIIF_INFO, 10));
  EXPECT_EQ(std::string(tray.GetBalloonText()), "Order filled");
  EXPECT_TRUE(tray.ShowBalloonTip(""));
  EXPECT_EQ(std::string(tray.GetBalloonText()), "");
  const UINT frames[] = {159, 160};
  EXPECT_TRUE(tray.SetAnimationIcons(frames, 2));
  EXPECT_TRUE(tray.StartAnimation(200));
  EXPECT_TRUE(tray.IsAnimating());
  // Sending the timer message by hand steps a frame at once, without waiting for a real timer.
  // These tests use timer id 1 for the animation, 2 for reading X events and 3 for the balloon's
  // time-out.
  tray.SendMessage(WM_TIMER, 1);
  tray.StopAnimation();
  EXPECT_FALSE(tray.IsAnimating());
  EXPECT_EQ(tray.GetIcon(), base);
  EXPECT_TRUE(tray.HideIcon());
  EXPECT_FALSE(tray.IsIconShown());
  EXPECT_TRUE(tray.RemoveIcon());
  // The window goes before base is destroyed, so the tray never holds a dead icon handle while it
  // lives.
  tray.DestroyWindow();
  ::DestroyIcon(base);
}

// ---- On an X11 desktop with a tray --------------------------------------------------------

struct Server {
  // 0 when no server process was started.
  pid_t pid = 0;
  // In the form ":99". Empty means no usable server, and both SetUp and TearDown decide by that.
  std::string display;
};

// Starts a server that picks a free display number itself and writes it to a pipe. Reading that
// number also serves as the wait until the server is ready, so no fixed delay or fixed display
// number is needed.
Server StartXvfb() {
  Server s;
  const char* bin = access("/usr/bin/Xvfb", X_OK) == 0 ? "/usr/bin/Xvfb" : nullptr;
  int fds[2];
  if (!bin || pipe(fds) != 0) return s;
  // The descriptor number means the same in the child because pipe() leaves its ends inheritable.
  // With a depth of 24 a pixel reads as 0xRRGGBB, which the colour checks rely on.
  std::vector<std::string> args = {bin, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset", "-screen", "0", "320x240x24"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn has
  // returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  // Keeps the server's own messages out of the test output.
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(&s.pid, bin, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // Once this copy of the write end is closed, a server that dies gives end of file on the pipe,
  // rather than leaving the loop to wait out its poll.
  close(fds[1]);
  std::string num;
  if (rc == 0) {
    pollfd p = {fds[0], POLLIN, 0};
    // The 20 seconds apply to each byte, not to the whole number. Output of "99" and a newline
    // leaves num as "99" and the display as ":99".
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      num += c;
    }
  } else {
    // After a failed spawn the pid's content is unspecified, so it is set back to 0.
    s.pid = 0;
  }
  close(fds[0]);
  if (!num.empty()) s.display = ":" + num;
  return s;
}

// The window system's side of an X11 desktop, as far as the tray icon asks: its name.
class NamedX11Backend : public UserBackend {
 public:
  const char* Name() const override { return "x11"; }
  // Success without any drawing: windows made through this backend, such as the notify window,
  // never reach the X server.
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool GetClipboardText(std::string*) override { return false; }
  // One monitor of the same size as the screen given to Xvfb, so positions worked out from the
  // monitor agree with X root coordinates.
  std::vector<UserMonitor> GetMonitors() override { return {UserMonitor{{0, 0, 320, 240}, {0, 0, 320, 240}, true, "\\\\.\\DISPLAY1"}}; }
  void Beep(UINT) override {}
};

// Stands for the program's window and records the notifications an icon sends it.
class CNotifyWnd : public CWnd {
 public:
  // (icon id, mouse or balloon message) in order of arrival. The test clears it before a stage
  // that counts entries.
  std::vector<std::pair<WPARAM, LPARAM>> notes;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Must equal the number the test passes to SetCallbackMessage, otherwise nothing is recorded.
    if (message == 10045) {
      notes.emplace_back(wParam, lParam);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Makes a 16x16 icon of one colour whose top left 4x4 pixels are transparent. The caller destroys
// it.
HICON SolidIcon(COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16, 16), mask = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  HDC dc = ::CreateCompatibleDC(nullptr);
  // Kept so that it can be selected again at the end: a bitmap still selected into a device
  // context can't be deleted or relied on by CreateIconIndirect.
  HGDIOBJ old = ::SelectObject(dc, bmp);
  HBRUSH b = ::CreateSolidBrush(colour);
  // Right and bottom edges are exclusive, so the corner covers pixels 0 to 3 each way. In the mask
  // white means transparent and black opaque.
  RECT all = {0, 0, 16, 16}, corner = {0, 0, 4, 4};
  ::FillRect(dc, &all, b);
  ::SelectObject(dc, mask);
  ::FillRect(dc, &all, (HBRUSH)::GetStockObject(BLACK_BRUSH));
  ::FillRect(dc, &corner, (HBRUSH)::GetStockObject(WHITE_BRUSH));  // a transparent corner
  ::SelectObject(dc, old);
  ::DeleteObject(b);
  ::DeleteDC(dc);
  ICONINFO ii = {TRUE, 0, 0, mask, bmp};
  HICON icon = ::CreateIconIndirect(&ii);
  ::DeleteObject(bmp);
  ::DeleteObject(mask);
  return icon;
}

// Runs a private X server for each test and holds a connection of its own to it, through which the
// test plays the tray and looks at what the icon drew.
class X11TrayTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    server_ = StartXvfb();
    // The skip leaves SetUp here, but TearDown still runs; it tests the same empty display and
    // then has nothing to undo.
    if (server_.display.empty()) GTEST_SKIP() << "no Xvfb to run against";
    const char* old = getenv("DISPLAY");
    // Kept apart from the value, because an unset variable and an empty one are restored
    // differently.
    hadDisplay_ = old != nullptr;
    // A copy, since the setenv below may invalidate the pointer from getenv.
    if (old) oldDisplay_ = old;
    setenv("DISPLAY", server_.display.c_str(), 1);
    dpy_ = XOpenDisplay(server_.display.c_str());
    ASSERT_NE(dpy_, nullptr);
    SetUserBackend(&backend_);
  }
  void TearDown() override {
    if (server_.display.empty()) return UserTest::TearDown();
    // backend_ is a member of this fixture and must be uninstalled before the fixture goes.
    SetUserBackend(nullptr);
    // Closed before the server is killed: Xlib by default ends the process when a connection in
    // use breaks.
    if (dpy_) XCloseDisplay(dpy_);
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
    kill(server_.pid, SIGTERM);
    // Reaps the child, so no zombie stays behind.
    waitpid(server_.pid, nullptr, 0);
    UserTest::TearDown();
  }
  // The next event of the tray's own connection of this type; false when none comes.
  bool NextEvent(int type, XEvent* ev) {
    // Polls against a deadline because XNextEvent alone would block for ever if nothing came.
    // Events of other types met on the way are dropped, so a test must ask for events in the order
    // they arrive.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
      while (XPending(dpy_) > 0) {
        XNextEvent(dpy_, ev);
        if (ev->type == type) return true;
      }
      usleep(2000);
    }
    return false;
  }
  // The result is 0xRRGGBB, the reverse byte order of a COLORREF: RGB(0x10, 0x20, 0xD0) reads back
  // as 0x1020D0. 0xDEAD marks a failed read and matches no colour expected here.
  unsigned long PixelAt(::Window w, int x, int y) {
    XImage* img = XGetImage(dpy_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xDEAD;
    unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
  }
  // Lets the icon read its events until its pixel at (x, y) is `want` (bounded).
  unsigned long PollUntil(CXTTrayIcon& tray, int x, int y, unsigned long want) {
    unsigned long p = 0;
    // The pixel is read in the condition, before each tick, so on a time-out the last colour seen
    // is returned and shows up in the failed expectation.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         (p = PixelAt(tray.GetDockWindow(), x, y)) != want && std::chrono::steady_clock::now() < end;) {
      tray.SendMessage(WM_TIMER, 2);
      usleep(2000);
    }
    return p;
  }
  Server server_;
  bool hadDisplay_ = false;
  std::string oldDisplay_;
  Display* dpy_ = nullptr;
  NamedX11Backend backend_;
};

// Goes through the icon's life in order: no tray, docking, picture, clicks, tooltip, balloon, then
// hiding and removal. Later positions depend on where the icon is embedded near the start.
TEST_F(X11TrayTest, TheIconDocksInTheTrayShowsItsPictureAndReportsClicks) {
  CNotifyWnd notify;
  ASSERT_TRUE(notify.CreateEx(0, AfxRegisterWndClass(0), "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HICON red = SolidIcon(RGB(0xE0, 0x10, 0x10)), blue = SolidIcon(RGB(0x10, 0x20, 0xD0));
  {
    CXTTrayIcon lonely;
    ASSERT_TRUE(lonely.Create("Session", 0, &notify, 0, 2, 1940));
    EXPECT_FALSE(lonely.IsDocked()) << "no tray on this desktop yet";
    EXPECT_TRUE(lonely.IsIconShown());
    lonely.DestroyWindow();
  }
  // Now the test is the desktop's tray.
  ::Window root = DefaultRootWindow(dpy_);
  ::Window tray = XCreateSimpleWindow(dpy_, root, 0, 0, 120, 30, 0, 0, 0x000000);
  XMapWindow(dpy_, tray);
  // Owning this selection is how a tray makes itself known; S0 stands for screen 0.
  XSetSelectionOwner(dpy_, XInternAtom(dpy_, "_NET_SYSTEM_TRAY_S0", False), tray, CurrentTime);
  // Requests are buffered on this connection, so they must have reached the server before the icon
  // looks for the selection's owner.
  XSync(dpy_, False);

  CXTTrayIcon icon;
  ASSERT_TRUE(icon.Create("Session", 0, &notify, 0, 2, 1940));
  icon.SetCallbackMessage(10045);
  // Already true once the request is sent; the tray embeds the window only further down.
  ASSERT_TRUE(icon.IsDocked());
  XEvent ev;
  // The tray window selects no events, yet this arrives: X delivers an event sent with an empty
  // mask to the client that created the window.
  ASSERT_TRUE(NextEvent(ClientMessage, &ev)) << "the dock request";
  EXPECT_EQ(ev.xclient.message_type, XInternAtom(dpy_, "_NET_SYSTEM_TRAY_OPCODE", False));
  // In a tray message l[0] is the time, l[1] the opcode and l[2] the window to embed.
  EXPECT_EQ(ev.xclient.data.l[1], 0) << "SYSTEM_TRAY_REQUEST_DOCK";
  ::Window w = (::Window)ev.xclient.data.l[2];
  EXPECT_EQ(w, icon.GetDockWindow());
  // Embed it as a tray does.
  XReparentWindow(dpy_, w, tray, 10, 4);
  XMapWindow(dpy_, w);
  XSync(dpy_, False);

  ASSERT_TRUE(icon.SetIcon(red));
  // The icon window is 22 pixels wide and the picture 16, so it starts at (22 - 16) / 2 = 3, and
  // (11, 11) is the picture's pixel (8, 8).
  EXPECT_EQ(PollUntil(icon, 11, 11, 0xE01010), 0xE01010u) << "the picture, centred";
  // Picture pixel (1, 1), inside the 4x4 corner. No polling is needed, as the check above has
  // already seen the picture drawn.
  EXPECT_EQ(PixelAt(w, 3 + 1, 3 + 1), 0xF0F0F0u) << "the transparent corner shows the face";
  icon.SetIcon(blue);
  EXPECT_EQ(PollUntil(icon, 11, 11, 0x1020D0), 0x1020D0u);

  struct Case {
    unsigned button;
    UINT down, up;
  } cases[] = {{Button1, WM_LBUTTONDOWN, WM_LBUTTONUP}, {Button3, WM_RBUTTONDOWN, WM_RBUTTONUP}};
  Time t = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    notify.notes.clear();
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent b = {};
      b.xbutton.type = type;
      b.xbutton.display = dpy_;
      b.xbutton.window = w;
      b.xbutton.root = root;
      b.xbutton.button = c.button;
      b.xbutton.time = t;
      b.xbutton.same_screen = True;
      // Without propagation the event reaches only clients that selected this mask on w, so the
      // icon must have asked for button events itself.
      XSendEvent(dpy_, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &b);
    }
    t += 5000;  // far apart: no double click
    XSync(dpy_, False);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && notify.notes.size() < 2;) {
      // The tick makes the icon read its X events; Pump then runs the message queue, so a posted
      // notification arrives too.
      icon.SendMessage(WM_TIMER, 2);
      usertest::Pump();
      if (notify.notes.size() < 2) usleep(2000);
    }
    // Stops here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(notify.notes.size(), 2u);
    EXPECT_EQ(notify.notes[0], std::make_pair((WPARAM)2, (LPARAM)c.down));
    EXPECT_EQ(notify.notes[1], std::make_pair((WPARAM)2, (LPARAM)c.up));
  }

  // The tooltip shows while the pointer is on the icon, just below it (the icon is at the top).
  auto cross = [&](int type) {
    XEvent e = {};
    e.xcrossing.type = type;
    e.xcrossing.display = dpy_;
    e.xcrossing.window = w;
    e.xcrossing.root = root;
    e.xcrossing.same_screen = True;
    XSendEvent(dpy_, w, False, type == EnterNotify ? EnterWindowMask : LeaveWindowMask, &e);
    XSync(dpy_, False);
  };
  // Ticks and pumps until done() holds or ten seconds pass, and returns its final value.
  auto pollFor = [&](auto done) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !done();) {
      icon.SendMessage(WM_TIMER, 2);
      usertest::Pump();
      if (!done()) usleep(2000);
    }
    return done();
  };
  icon.SetTooltipText("Quotes connected");
  cross(EnterNotify);
  ASSERT_TRUE(pollFor([&] { return icon.GetTooltipWindow() != nullptr; }));
  CRect tip;
  icon.GetTooltipWindow()->GetWindowRect(&tip);
  // The icon's y of 4 in the tray, its height of 22 and a gap of 2 give 28; the tray itself sits
  // at the root's origin.
  EXPECT_EQ(tip.top, 4 + 22 + 2) << "below the icon";
  // 10 + 11 = 21 is the middle of the icon. The tip only has to span it, since its width depends
  // on the text.
  EXPECT_LE(tip.left, 10 + 11);
  EXPECT_GE(tip.right, 10 + 11);
  cross(LeaveNotify);
  EXPECT_TRUE(pollFor([&] { return icon.GetTooltipWindow() == nullptr; }));

  // A balloon shows beside the icon until a click on it or its time-out, which the window hears.
  notify.notes.clear();
  ASSERT_TRUE(icon.ShowBalloonTip("Order 2330 filled", "Trade", NIIF_INFO, 10));
  CWnd* balloon = icon.GetBalloonWindow();
  ASSERT_NE(balloon, nullptr);
  CRect b;
  balloon->GetWindowRect(&b);
  EXPECT_EQ(b.top, 4 + 22 + 2);
  EXPECT_EQ(std::string(icon.GetBalloonTitle()), "Trade");
  cross(EnterNotify);
  // The condition never holds, so this waits the full ten seconds to give a wrong tooltip time to
  // appear.
  pollFor([] { return false; });
  EXPECT_EQ(icon.GetTooltipWindow(), nullptr) << "no tooltip over a balloon";
  // The click may destroy the window, so the pointer is not used after this; the icon is asked for
  // its balloon again.
  balloon->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  usertest::Pump();
  EXPECT_EQ(icon.GetBalloonWindow(), nullptr);
  ASSERT_FALSE(notify.notes.empty());
  // Only the last note is compared, so others may come before it.
  EXPECT_EQ(notify.notes.back(), std::make_pair((WPARAM)2, (LPARAM)NIN_BALLOONUSERCLICK));
  ASSERT_TRUE(icon.ShowBalloonTip("Order 2317 filled", "Trade", NIIF_WARNING, 10));
  icon.SendMessage(WM_TIMER, 3);
  usertest::Pump();
  EXPECT_EQ(icon.GetBalloonWindow(), nullptr);
  EXPECT_EQ(notify.notes.back(), std::make_pair((WPARAM)2, (LPARAM)NIN_BALLOONTIMEOUT));
  ASSERT_TRUE(icon.ShowBalloonTip("Order 2454 filled", "Trade", NIIF_INFO, 10));
  EXPECT_TRUE(icon.ShowBalloonTip(""));
  EXPECT_EQ(icon.GetBalloonWindow(), nullptr) << "an empty text takes it away";

  EXPECT_TRUE(icon.HideIcon());
  EXPECT_FALSE(icon.IsDocked());
  EXPECT_TRUE(icon.ShowIcon());
  EXPECT_TRUE(icon.IsDocked()) << "offered to the tray again";
  EXPECT_TRUE(icon.RemoveIcon());
  EXPECT_FALSE(icon.IsDocked());
  // The icon's window goes before the window it notifies, and both before the pictures.
  icon.DestroyWindow();
  notify.DestroyWindow();
  ::DestroyIcon(red);
  ::DestroyIcon(blue);
}

}  // namespace
