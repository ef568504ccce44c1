// The keyboard hook: a registered key pressed in a window of the program reaches the target as
// 32869 once (repeats and releases are taken and not posted); other keys stay with the window
// that has the keyboard; an unregistered key, a cleared target or an uninstalled hook take
// nothing.
#include "clientlibs/MelkHook/MelkHook.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/user/winuser.h"

namespace {

std::vector<UINT> g_targetKeys;
std::vector<WPARAM> g_focusKeys;

LRESULT CALLBACK TargetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMelkHotKeyMessage) g_targetKeys.push_back(static_cast<UINT>(w));
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK FocusProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) g_focusKeys.push_back(w);
  return DefWindowProcA(h, m, w, l);
}

HWND MakeWindow(const char* cls, WNDPROC proc, DWORD style) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  return CreateWindowExA(0, cls, "", style, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

TEST(MelkHook, RegisteredKeysGoToTheTargetAndOthersStay) {
  char arg0[] = "melk_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  HWND target = MakeWindow("MelkTarget", TargetProc, WS_POPUP);
  HWND focus = MakeWindow("MelkFocus", FocusProc, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(target && focus);
  SetActiveWindow(focus);
  SetFocus(focus);
  EXPECT_FALSE(MelkHookRegister(0, 1, 0));
  EXPECT_FALSE(MelkHookRegister(255, 1, 0));
  ASSERT_TRUE(MelkHookSetTarget(target));
  ASSERT_TRUE(MelkHookRegister(VK_F1, 1, 0));
  ASSERT_TRUE(MelkHookInstall());
  ASSERT_TRUE(MelkHookInstall());  // one hook still
  EXPECT_FALSE(MelkHookIsSystemWide());

  struct {
    const char* what;
    void (*press)();
    std::vector<UINT> posted;
    std::vector<WPARAM> kept;
  } cases[] = {
      {"registered", [] { HeadlessKeyPress(VK_F1); }, {VK_F1}, {}},
      {"held down: one post", [] { HeadlessKey(VK_F1, TRUE); HeadlessKey(VK_F1, TRUE); HeadlessKey(VK_F1, FALSE); },
       {VK_F1}, {}},
      {"another key", [] { HeadlessKeyPress(VK_F2); }, {}, {VK_F2}},
      {"unregistered", [] { MelkHookUnregister(VK_F1, 1, 0); HeadlessKeyPress(VK_F1); }, {}, {VK_F1}},
      {"no target", [] { MelkHookRegister(VK_F1, 1, 0); MelkHookSetTarget(nullptr); HeadlessKeyPress(VK_F1); },
       {}, {VK_F1}},
      {"uninstalled", [] { MelkHookUninstall(); HeadlessKeyPress(VK_F1); }, {}, {VK_F1}},
  };
  for (const auto& c : cases) {
    g_targetKeys.clear();
    g_focusKeys.clear();
    c.press();
    HeadlessPump();
    EXPECT_EQ(g_targetKeys, c.posted) << c.what;
    EXPECT_EQ(g_focusKeys, c.kept) << c.what;
    MelkHookSetTarget(target);
  }
  EXPECT_FALSE(MelkHookIsInstalled());
  DestroyWindow(focus);
  DestroyWindow(target);
  DisplayShutdown();
}

}  // namespace
