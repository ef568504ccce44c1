// Minimising without a desktop that iconifies (captions along the bottom of the work area, which
// restore on a click), minimising through a desktop that does (and its own iconify and restore
// coming back), and the window menu from Alt+Space and the caption, chosen with its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/sysmenu.h"
#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

using namespace usertest;

namespace {

void Key(UINT vk, bool down, const char* chars = nullptr) {
  UserInjectKey(vk, down, chars, chars ? static_cast<int>(strlen(chars)) : 0);
}
void Press(UINT vk, const char* chars = nullptr) {
  Key(vk, true, chars);
  Key(vk, false);
}
void AltSpace() {
  Key(VK_MENU, true);
  Press(VK_SPACE, " ");
  Key(VK_MENU, false);
}
void Click(int x, int y, UINT down = USER_MOUSE_LDOWN) {
  UserInjectMouse(x, y, USER_MOUSE_MOVE, 0);
  UserInjectMouse(x, y, down, 0);
  UserInjectMouse(x, y, down + 1, 0);
}
RECT Rect(HWND h) {
  RECT r = {};
  GetWindowRect(h, &r);
  return r;
}
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class WindowMenuTest : public UserTest {};

TEST_F(WindowMenuTest, MinimisedWindowsAreCaptionsAlongTheBottomThatRestoreOnAClick) {
  RECT normal = {100, 100, 500, 400};
  HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
  HWND b = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 150, 600, 450});
  ShowWindow(a, SW_MINIMIZE);
  ShowWindow(b, SW_MINIMIZE);
  Pump();
  int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
  // The null desktop's work area is 1920 x 1080: left to right along its bottom.
  EXPECT_TRUE(Same(Rect(a), RECT{0, 1080 - mh, mw, 1080}));
  EXPECT_TRUE(Same(Rect(b), RECT{mw, 1080 - mh, 2 * mw, 1080}));
  EXPECT_TRUE(IsWindowVisible(a));

  // The small caption's parts: the icon opens the window menu, the buttons restore, maximise
  // and close, the rest is a caption.
  struct {
    int x;
    LRESULT ht;
  } parts[] = {{8, HTSYSMENU}, {60, HTCAPTION}, {mw - 8, HTCLOSE}, {mw - 30, HTMAXBUTTON}, {mw - 50, HTMINBUTTON}};
  for (const auto& p : parts)
    EXPECT_EQ(SendMessageA(a, WM_NCHITTEST, 0, MAKELPARAM(p.x, 1080 - mh / 2)), p.ht) << p.x;

  Click(60, 1080 - mh / 2);  // on a's caption
  Pump();
  EXPECT_FALSE(IsIconic(a));
  EXPECT_TRUE(Same(Rect(a), normal));
  Click(mw + mw - 50, 1080 - mh / 2);  // on b's restore button
  Pump();
  EXPECT_FALSE(IsIconic(b));
  // A place left free is taken again first.
  ShowWindow(a, SW_MINIMIZE);
  EXPECT_TRUE(Same(Rect(a), RECT{0, 1080 - mh, mw, 1080}));
}

// A desktop with a window manager: it shows minimised windows as its icons.
class IconDesktop : public UserBackend {
 public:
  const char* Name() const override { return "icons"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  bool IconifyTopLevel(HWND hwnd, bool iconic) override {
    calls.emplace_back(hwnd, iconic);
    return true;
  }
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool GetClipboardText(std::string*) override { return false; }
  std::vector<UserMonitor> GetMonitors() override { return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "D"}}; }
  void Beep(UINT) override {}
  std::vector<std::pair<HWND, bool>> calls;
};

TEST_F(WindowMenuTest, ADesktopWithIconsIconifiesAndItsOwnChangesComeBack) {
  IconDesktop desk;
  SetUserBackend(&desk);
  RECT normal = {100, 100, 500, 400};
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(Rect(w).left, -32000);  // hidden, as Windows keeps minimised windows with a task bar
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(Same(Rect(w), normal));
  using Calls = std::vector<std::pair<HWND, bool>>;
  EXPECT_EQ(desk.calls, (Calls{{w, true}, {w, false}}));

  // The window manager's own iconify and restore (its task bar) reach the window.
  UserBackendIconic(w, TRUE);
  Pump();
  EXPECT_TRUE(IsIconic(w));
  UserBackendIconic(w, FALSE);
  Pump();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(Same(Rect(w), normal));
  DestroyWindow(w);
  SetUserBackend(nullptr);
}

TEST_F(WindowMenuTest, WindowMenuOffersWhatTheStateAllowsAndRunsTheChosenCommand) {
  RECT normal = {100, 100, 500, 400};
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
  Pump();
  // What the menu offers, read as it opens; the keys of a step are typed once it is open.
  std::vector<std::pair<std::string, bool>> items;
  std::vector<std::pair<UINT, const char*>> typed;
  SetHook([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m != WM_INITMENUPOPUP) return false;
    for (const auto& k : typed) Press(k.first, k.second);
    typed.clear();
    items.clear();
    HMENU menu = reinterpret_cast<HMENU>(wp);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[64] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.emplace_back(text, !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED));
    }
    return false;
  });
  typed = {{VK_ESCAPE, "\x1b"}};
  AltSpace();
  Pump();
  using Items = std::vector<std::pair<std::string, bool>>;
  bool big5 = GetACP() == 950;
  if (big5) {
    EXPECT_EQ(items, (Items{{ACP("還原(&R)"), false},
                            {ACP("移動(&M)"), true},
                            {ACP("大小(&S)"), true},
                            {ACP("最小化(&N)"), true},
                            {ACP("最大化(&X)"), true},
                            {"", true},
                            {ACP("關閉(&C)\tAlt+F4"), true}}));
  }
  ASSERT_EQ(items.size(), 7u);

  struct Step {
    const char* what;
    void (*open)(HWND);
    std::vector<std::pair<UINT, const char*>> keys;  // typed once the menu is open
    bool iconic, zoomed;
    RECT rect;  // {0,0,0,0}: not checked
  } steps[] = {
      {"minimise", [](HWND) { AltSpace(); }, {{'N', "n"}}, true, false, {}},
      {"restore from the minimised caption's menu",
       [](HWND h) {
         RECT r = Rect(h);
         Click(r.left + 60, r.top + 5, USER_MOUSE_RDOWN);
       },
       {{'R', "r"}}, false, false, normal},
      {"maximise from a right click on the caption", [](HWND) { Click(300, 110, USER_MOUSE_RDOWN); }, {{'X', "x"}},
       false, true, {}},
      {"maximise again is greyed", [](HWND) { AltSpace(); }, {{'X', "x"}, {VK_ESCAPE, "\x1b"}}, false, true, {}},
      {"restore", [](HWND) { AltSpace(); }, {{'R', "r"}}, false, false, normal},
      {"move with the arrows", [](HWND) { AltSpace(); },
       {{'M', "m"}, {VK_RIGHT, nullptr}, {VK_RIGHT, nullptr}, {VK_DOWN, nullptr}, {VK_RETURN, "\r"}}, false, false,
       {116, 108, 516, 408}},
      {"size: the first arrow picks the edge", [](HWND) { AltSpace(); },
       {{'S', "s"}, {VK_RIGHT, nullptr}, {VK_RIGHT, nullptr}, {VK_RIGHT, nullptr}, {VK_RETURN, "\r"}}, false, false,
       {116, 108, 532, 408}},
      {"a move undone with Escape", [](HWND) { AltSpace(); },
       {{'M', "m"}, {VK_LEFT, nullptr}, {VK_ESCAPE, "\x1b"}}, false, false, {116, 108, 532, 408}},
  };
  for (const Step& s : steps) {
    typed = s.keys;
    s.open(w);
    Pump();
    EXPECT_TRUE(typed.empty()) << s.what << ": no menu opened";
    EXPECT_EQ(IsIconic(w) != FALSE, s.iconic) << s.what;
    EXPECT_EQ(IsZoomed(w) != FALSE, s.zoomed) << s.what;
    if (s.rect.right) {
      RECT r = Rect(w);
      EXPECT_TRUE(Same(r, s.rect)) << s.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
  }
  // Close.
  typed = {{'C', "c"}};
  AltSpace();
  Pump();
  EXPECT_FALSE(IsWindow(w));
}

// A window's own copy of its menu: items it adds show below the standard ones and their choice
// comes back as WM_SYSCOMMAND; the copy is kept (a check mark stays), reverting drops it.
TEST_F(WindowMenuTest, AWindowsOwnCopyShowsItsItemsAndTheirChoiceComesBack) {
  HWND w = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  Pump();
  HMENU menu = GetSystemMenu(w, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(w, FALSE), menu) << "one copy per window";
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 16, "&Top");
  AppendMenuA(menu, MF_STRING, 32, "&Help");
  CheckMenuItem(menu, 16, MF_BYCOMMAND | MF_CHECKED);
  std::vector<UINT> commands;
  std::vector<std::string> shown;
  std::vector<std::pair<UINT, const char*>> typed;
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_INITMENUPOPUP) {
      HMENU open = reinterpret_cast<HMENU>(wp);
      shown.clear();
      for (int i = 0; i < GetMenuItemCount(open); ++i) {
        char text[64] = {};
        GetMenuStringA(open, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        shown.emplace_back(text);
      }
      for (const auto& k : typed) Press(k.first, k.second);
      typed.clear();
    }
    if (m == WM_SYSCOMMAND && h == w) commands.push_back(static_cast<UINT>(wp));
    return false;
  });
  const struct {
    std::pair<UINT, const char*> key;
    UINT command;
  } cases[] = {{{'H', "h"}, 32u}, {{'T', "t"}, 16u}};
  for (const auto& c : cases) {
    commands.clear();
    typed = {c.key};
    AltSpace();
    Pump();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[8], "&Top");
    EXPECT_EQ(shown[9], "&Help");
    EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end()) << c.command;
  }
  EXPECT_EQ(GetMenuState(menu, 16, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
  HMENU fresh = GetSystemMenu(w, FALSE);
  EXPECT_EQ(GetMenuItemCount(fresh), 7) << "reverted: the standard items only";
  DestroyWindow(w);
  EXPECT_EQ(GetSystemMenu(w, FALSE), nullptr);
}

}  // namespace
