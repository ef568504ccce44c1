// The control gallery driven as a user drives it, headless: its menus open the file dialog, the
// about box and exit; its keyboard walks the controls as a dialog's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/demo/gallery.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace {

struct Made {
  std::string cls, text;
};
std::vector<Made> g_made;  // top-level windows made while the gallery ran

LRESULT CALLBACK RecordMade(int code, WPARAM wp, LPARAM lp) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(lp);
  if (code >= 0 && cwp->message == WM_CREATE && !(GetWindowLongA(cwp->hwnd, GWL_STYLE) & WS_CHILD)) {
    char cls[64] = {}, text[128] = {};
    GetClassNameA(cwp->hwnd, cls, sizeof cls);
    GetWindowTextA(cwp->hwnd, text, sizeof text);
    g_made.push_back({cls, text});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

template <class Pred>
int Count(Pred p) {
  return static_cast<int>(std::count_if(g_made.begin(), g_made.end(), p));
}

// The gallery's own loop, until the queue is empty or the gallery is gone.
void Pump(HWND gallery) {
  MSG m;
  for (int n = 0; n < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    if (IsWindow(gallery) && IsDialogMessageA(gallery, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  UserPaintAllPending();
}

std::string Text(HWND h) {
  char b[256] = {};
  GetWindowTextA(h, b, sizeof b);
  return b;
}

void AltKey(char letter) {
  char c[2] = {static_cast<char>(letter | 0x20), 0};
  HeadlessKey(VK_MENU, TRUE);
  HeadlessKey(static_cast<UINT>(letter), TRUE, c, 1);
  HeadlessKey(static_cast<UINT>(letter), FALSE);
  HeadlessKey(VK_MENU, FALSE);
}

class Gallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char prog[] = "gallery_test", headless[] = "--headless";
    char* argv[] = {prog, headless, nullptr};
    DisplayInit(2, argv);
  }
  static void TearDownTestSuite() { DisplayShutdown(); }
  void SetUp() override {
    g_made.clear();
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, RecordMade, nullptr, GetCurrentThreadId());
    gallery_ = CreateGallery();
    ASSERT_TRUE(gallery_);
    Pump(gallery_);
  }
  void TearDown() override {
    UnhookWindowsHookEx(hook_);
    if (IsWindow(gallery_)) {
      HMENU bar = GetMenu(gallery_);
      DestroyWindow(gallery_);
      DestroyMenu(bar);
    }
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Status() { return GetDlgItem(gallery_, 40); }
  HHOOK hook_ = nullptr;
  HWND gallery_ = nullptr;
};

TEST_F(Gallery, MenusOpenTheFileDialogTheAboutBoxAndExit) {
  // File > Open: the file dialog, cancelled with Escape.
  AltKey('F');
  HeadlessKeyPress('O');
  HeadlessKeyPress(VK_ESCAPE);
  Pump(gallery_);
  // The answer IDCANCEL comes only from a dialog that ran.
  EXPECT_EQ(Text(Status()), ACP("開啟已取消 Open cancelled"));

  // Help: the about box, closed with Enter.
  g_made.clear();
  AltKey('H');
  HeadlessKeyPress(VK_RETURN);
  Pump(gallery_);
  EXPECT_EQ(Count([](const Made& m) { return m.text == ACP("關於 About"); }), 1);
  EXPECT_TRUE(IsWindow(gallery_));

  // File > Exit: the gallery goes and its loop ends.
  AltKey('F');
  HeadlessKeyPress('X');
  Pump(gallery_);
  EXPECT_FALSE(IsWindow(gallery_));
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Gallery, KeyboardMovesThroughTheControlsAndPressesButtons) {
  // The focus starts on the window itself; Tab reaches the first control, OK.
  HeadlessKeyPress(VK_TAB);
  Pump(gallery_);
  ASSERT_EQ(GetFocus(), GetDlgItem(gallery_, IDOK));
  HeadlessKeyPress(VK_TAB);
  Pump(gallery_);
  EXPECT_EQ(GetFocus(), GetDlgItem(gallery_, IDCANCEL));
  HeadlessKeyPress(VK_RETURN);
  Pump(gallery_);
  EXPECT_EQ(Text(Status()), ACP("命令 Command: 取消 Cancel"));
  HeadlessKeyPress(VK_TAB);  // to the check box: OK is the default again
  Pump(gallery_);
  EXPECT_EQ(GetFocus(), GetDlgItem(gallery_, 3));
  HeadlessKeyPress(VK_RETURN);
  Pump(gallery_);
  EXPECT_EQ(Text(Status()), ACP("命令 Command: 確定 OK"));
  HeadlessKeyPress(VK_ESCAPE);
  Pump(gallery_);
  EXPECT_EQ(Text(Status()), ACP("命令 Command: 取消 Cancel"));
}

}  // namespace
