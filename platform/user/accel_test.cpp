// Accelerators: tables made and loaded, and keys typed through the window system translated
// into commands with the modifiers each entry asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/lasterror.h"

namespace {

class AccelTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    wnd_ = Top(WS_POPUP | WS_VISIBLE, {50, 50, 250, 250});
    SetActiveWindow(wnd_);
    SetFocus(wnd_);
    Pump();
    usertest::Log::Get().Clear();
  }
  void TearDown() override {
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) UserInjectKey(vk, FALSE, nullptr, 0, time_ += 10);
    Pump();
    UserTest::TearDown();
  }
  // The application's loop: the accelerators see each message first.
  void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (table_ && TranslateAcceleratorA(wnd_, table_, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  void Key(UINT vk, bool down, const char* chars = nullptr) {
    UserInjectKey(vk, down, chars, chars ? static_cast<int>(strlen(chars)) : 0, time_ += 10);
    Pump();
  }
  // The commands the window got (id and the source word), then forgets them.
  std::vector<std::string> Commands() {
    std::vector<std::string> v;
    for (const usertest::Rec& r : usertest::Of(WM_COMMAND, wnd_))
      v.push_back(std::to_string(LOWORD(r.wp)) + "/" + std::to_string(HIWORD(r.wp)));
    usertest::Log::Get().Clear();
    return v;
  }
  HWND wnd_ = nullptr;
  HACCEL table_ = nullptr;
  DWORD time_ = 5000;
};

TEST_F(AccelTest, KeysWithModifiersBecomeCommands) {
  ACCEL entries[] = {
      {FVIRTKEY | FCONTROL, 'S', 100},         {FVIRTKEY | FCONTROL | FSHIFT, 'S', 101},
      {FVIRTKEY, VK_F5, 102},                  {FVIRTKEY | FALT, VK_RETURN, 103},
      {0, '?', 104},                           {FALT, 'x', 105},
  };
  table_ = CreateAcceleratorTableA(entries, 6);
  ASSERT_NE(table_, nullptr);
  struct {
    const char* what;
    std::vector<UINT> held;
    UINT vk;
    const char* chars;
    std::vector<std::string> want;
  } cases[] = {
      {"ctrl+s", {VK_CONTROL}, 'S', "\x13", {"100/1"}},
      {"ctrl+shift+s is its own entry", {VK_CONTROL, VK_SHIFT}, 'S', "\x13", {"101/1"}},
      {"plain s is typing", {}, 'S', "s", {}},
      {"f5", {}, VK_F5, nullptr, {"102/1"}},
      {"shift+f5 has no entry", {VK_SHIFT}, VK_F5, nullptr, {}},
      {"alt+enter", {VK_MENU}, VK_RETURN, "\r", {"103/1"}},
      {"a character entry", {VK_SHIFT}, VK_OEM_2, "?", {"104/1"}},
      {"a character entry with alt", {VK_MENU}, 'X', "x", {"105/1"}},
      {"the character without alt is typing", {}, 'X', "x", {}},
  };
  for (auto& c : cases) {
    for (UINT vk : c.held) Key(vk, true);
    Key(c.vk, true, c.chars);
    Key(c.vk, false);
    for (UINT vk : c.held) Key(vk, false);
    EXPECT_EQ(Commands(), c.want) << c.what;
  }
  // A disabled item of the window's menu swallows its key; enabled, the command comes.
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 102, "Refresh");
  ASSERT_TRUE(SetMenu(wnd_, bar));
  Key(VK_F5, true);
  Key(VK_F5, false);
  EXPECT_EQ(Commands(), std::vector<std::string>{});
  EnableMenuItem(bar, 102, MF_ENABLED);
  Key(VK_F5, true);
  Key(VK_F5, false);
  EXPECT_EQ(Commands(), std::vector<std::string>{"102/1"});
  SetMenu(wnd_, nullptr);
  DestroyMenu(bar);
  EXPECT_TRUE(DestroyAcceleratorTable(table_));
  table_ = nullptr;
}

TEST_F(AccelTest, TablesMadeCopiedAndLoaded) {
  ACCEL e[] = {{FVIRTKEY, VK_F1, 1}, {FVIRTKEY | FSHIFT, VK_F2, 2}};
  HACCEL h = CreateAcceleratorTableA(e, 2);
  ACCEL out[2] = {};
  EXPECT_EQ(CopyAcceleratorTableA(h, nullptr, 0), 2);
  EXPECT_EQ(CopyAcceleratorTableA(h, out, 1), 1);
  EXPECT_EQ(out[0].key, VK_F1);
  EXPECT_EQ(out[1].key, 0);
  EXPECT_TRUE(DestroyAcceleratorTable(h));
  EXPECT_FALSE(DestroyAcceleratorTable(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  EXPECT_EQ(CreateAcceleratorTableA(e, 0), nullptr);

  ASSERT_TRUE(UserRegisterAccelerators(MAKEINTRESOURCEA(15), e, 2));
  HACCEL a = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(15));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, "#15"), a);
  EXPECT_EQ(CopyAcceleratorTableA(a, nullptr, 0), 2);
  EXPECT_TRUE(DestroyAcceleratorTable(a));  // a loaded table stays
  EXPECT_EQ(CopyAcceleratorTableA(a, nullptr, 0), 2);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(16)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  MSG m = {wnd_, WM_KEYDOWN, VK_F1, 0};
  EXPECT_FALSE(TranslateAcceleratorA(wnd_, reinterpret_cast<HACCEL>(0x999), &m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  EXPECT_TRUE(TranslateAcceleratorA(wnd_, a, &m));
  EXPECT_EQ(Commands(), std::vector<std::string>{"1/1"});
}

}  // namespace
