// Message boxes: the buttons each type shows, answered by injected keys and clicks (fed from the
// owner's WM_ENTERIDLE), the owner disabled while the box is up, and the answer without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/lasterror.h"

namespace {

// A display that shows nothing but is not the null one, so boxes come up.
class QuietBackend : public UserBackend {
 public:
  const char* Name() const override { return "quiet"; }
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
  std::vector<UserMonitor> GetMonitors() override {
    return {UserMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"}};
  }
  void Beep(UINT) override {}
  void ActivateTopLevel(HWND h) override { activated.push_back(h); }
  std::vector<HWND> activated;  // what the program asked the display to focus
};

struct Step {
  enum Kind { kKey, kClickButton } kind;
  UINT vk;
  const char* chars;
  int button;  // index of the button to click
};
Step K(UINT vk, const char* chars = nullptr) { return Step{Step::kKey, vk, chars, 0}; }
Step Click(int i) { return Step{Step::kClickButton, 0, nullptr, i}; }

class MsgBoxTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    SetUserBackend(&backend_);
    UserTest::SetUp();
    owner_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 700, 500});
    SetActiveWindow(owner_);
    usertest::Pump();
    usertest::SetHook([this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MESSAGEBOX && !fed_) {
        fed_ = true;
        box_ = reinterpret_cast<HWND>(l);
        ownerEnabled_ = IsWindowEnabled(owner_);
        if (onShow_) onShow_(box_);
        Feed();
      }
      return false;
    });
  }
  void TearDown() override {
    UserTest::TearDown();
    SetUserBackend(nullptr);
  }
  void Feed() {
    for (const Step& s : steps_) {
      t_ += 1000;
      if (s.kind == Step::kKey) {
        UserInjectKey(s.vk, TRUE, s.chars, s.chars ? static_cast<int>(strlen(s.chars)) : 0, t_);
        UserInjectKey(s.vk, FALSE, nullptr, 0, t_ + 1);
      } else {
        // Buttons sit in a row along the bottom, centred: find them by their face colour.
        RECT wr, cr;
        GetWindowRect(box_, &wr);
        GetClientRect(box_, &cr);
        POINT org = {0, 0};
        ClientToScreen(box_, &org);
        int y = cr.bottom - 12 - 12;  // the middle of the row
        std::vector<int> starts;
        GdiSurface* surf = UserGetWindowSurface(box_);
        UserPaintAllPending();
        int sy = org.y - wr.top + y;
        // Each raised button starts with a highlight column (after the default one's frame).
        uint32_t hi = GetSysColor(COLOR_3DHILIGHT) & 0xFFFFFF, prev = 0;
        for (int x = 0; x < cr.right; ++x) {
          uint32_t px = surf->Row(sy)[org.x - wr.left + x] & 0xFFFFFF;
          if (px == hi && prev != hi) starts.push_back(x);
          prev = px;
        }
        ASSERT_GT(starts.size(), static_cast<size_t>(s.button));
        int x = org.x + starts[s.button] + 20;
        UserInjectMouse(x, org.y + y, USER_MOUSE_MOVE, 0, 0, t_);
        UserInjectMouse(x, org.y + y, USER_MOUSE_LDOWN, 0, 0, t_ + 1);
        UserInjectMouse(x, org.y + y, USER_MOUSE_LUP, 0, 0, t_ + 2);
      }
    }
  }
  int Run(UINT type, std::vector<Step> steps, const char* text = "Delete the file?") {
    steps_ = std::move(steps);
    fed_ = false;
    return MessageBoxA(owner_, text, "Terminal", type);
  }
  QuietBackend backend_;
  HWND owner_ = nullptr, box_ = nullptr;
  std::vector<Step> steps_;
  bool fed_ = false;
  BOOL ownerEnabled_ = TRUE;
  std::function<void(HWND)> onShow_;
  DWORD t_ = 100000;
};

TEST_F(MsgBoxTest, ButtonsAnsweredByTheKeyboard) {
  struct {
    const char* what;
    UINT type;
    std::vector<Step> keys;
    int want;
  } cases[] = {
      {"ok by enter", MB_OK, {K(VK_RETURN)}, IDOK},
      {"ok by escape", MB_OK | MB_ICONERROR, {K(VK_ESCAPE)}, IDOK},
      {"ok/cancel: enter is ok", MB_OKCANCEL, {K(VK_RETURN)}, IDOK},
      {"ok/cancel: escape is cancel", MB_OKCANCEL, {K(VK_ESCAPE)}, IDCANCEL},
      {"yes/no: enter on the first", MB_YESNO | MB_ICONQUESTION, {K(VK_RETURN)}, IDYES},
      {"yes/no: default button 2", MB_YESNO | MB_DEFBUTTON2, {K(VK_RETURN)}, IDNO},
      {"yes/no: escape does nothing, then n", MB_YESNO, {K(VK_ESCAPE), K('N', "n")}, IDNO},
      {"yes/no: y past the default no", MB_YESNO | MB_DEFBUTTON2, {K('Y', "y")}, IDYES},
      {"yes/no/cancel: tab then space", MB_YESNOCANCEL, {K(VK_TAB), K(VK_SPACE)}, IDNO},
      {"yes/no/cancel: right twice", MB_YESNOCANCEL | MB_ICONWARNING, {K(VK_RIGHT), K(VK_RIGHT), K(VK_RETURN)}, IDCANCEL},
      {"yes/no/cancel: left wraps", MB_YESNOCANCEL, {K(VK_LEFT), K(VK_RETURN)}, IDCANCEL},
      {"retry/cancel: r", MB_RETRYCANCEL, {K('R', "r")}, IDRETRY},
      {"retry/cancel: escape", MB_RETRYCANCEL, {K(VK_ESCAPE)}, IDCANCEL},
      {"abort/retry/ignore: i", MB_ABORTRETRYIGNORE, {K('I', "i")}, IDIGNORE},
      {"abort/retry/ignore: escape does nothing", MB_ABORTRETRYIGNORE, {K(VK_ESCAPE), K(VK_RETURN)}, IDABORT},
      {"topmost, default 3", MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_TOPMOST | MB_SETFOREGROUND, {K(VK_RETURN)}, IDCANCEL},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.type, c.keys), c.want) << c.what;
    EXPECT_FALSE(ownerEnabled_) << c.what;
    EXPECT_TRUE(IsWindowEnabled(owner_)) << c.what;
    EXPECT_FALSE(IsWindow(box_)) << c.what;
  }
}

// The first answer ends the box: a close already queued behind it is no second answer.
TEST_F(MsgBoxTest, AnAnswerIsNotUndoneByALateClose) {
  onShow_ = [](HWND b) {
    PostMessageA(b, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(b, WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(Run(MB_OKCANCEL, {}), IDOK);
  onShow_ = nullptr;
}

// A window manager focuses the disabled owner when it is clicked, the box losing the display's
// focus first: the box stays the active window, the display is asked to focus it again, and
// Return answers it.
TEST_F(MsgBoxTest, AClickOnTheDisabledOwnerLeavesTheKeysWithTheBox) {
  HWND activeAtReturn = nullptr, focusAtReturn = nullptr;
  onShow_ = [&](HWND b) {
    backend_.activated.clear();
    UserBackendFocus(b, FALSE);
    usertest::Pump();
    UserBackendFocus(owner_, TRUE);
    usertest::Pump();
    // What the Return fed next meets.
    activeAtReturn = GetActiveWindow();
    focusAtReturn = GetFocus();
  };
  EXPECT_EQ(Run(MB_YESNO | MB_DEFBUTTON2, {K(VK_RETURN)}), IDNO);
  EXPECT_EQ(activeAtReturn, box_);
  EXPECT_TRUE(focusAtReturn != nullptr && (focusAtReturn == box_ || IsChild(box_, focusAtReturn)));
  EXPECT_NE(std::find(backend_.activated.begin(), backend_.activated.end(), box_), backend_.activated.end());
  onShow_ = nullptr;
}

TEST_F(MsgBoxTest, ClicksAndTheBoxItself) {
  std::string caption;
  DWORD ex = 0;
  uint32_t iconPixel = 0;
  onShow_ = [&](HWND b) {
    char buf[64] = {};
    GetWindowTextA(b, buf, sizeof buf);
    caption = buf;
    ex = static_cast<DWORD>(GetWindowLongA(b, GWL_EXSTYLE));
    UserPaintAllPending();
    RECT wr;
    GetWindowRect(b, &wr);
    POINT org = {0, 0};
    ClientToScreen(b, &org);
    // The stop icon's middle: a red disc.
    iconPixel = UserGetWindowSurface(b)->Row(org.y - wr.top + 12 + 16)[org.x - wr.left + 12 + 8] & 0xFFFFFF;
  };
  EXPECT_EQ(Run(MB_YESNOCANCEL | MB_ICONERROR | MB_TOPMOST, {Click(1)}), IDNO);
  EXPECT_EQ(caption, "Terminal");
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_GT((iconPixel >> 16) & 0xFF, 150u);
  EXPECT_LT((iconPixel >> 8) & 0xFF, 60u);
  onShow_ = nullptr;
  EXPECT_EQ(Run(MB_OKCANCEL, {Click(1)}), IDCANCEL);
  EXPECT_EQ(Run(MB_OKCANCEL, {Click(0)}), IDOK);
  // Bad arguments.
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x4321), "x", nullptr, MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(MessageBoxA(owner_, "x", nullptr, 9), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The text is drawn in the window-text colour whatever icon is drawn before it (the icons draw
// their marks in white or black).
TEST_F(MsgBoxTest, TheTextIsDrawnInTheWindowTextColourBesideEveryIcon) {
  const UINT icons[] = {0, MB_ICONQUESTION, MB_ICONINFORMATION, MB_ICONERROR, MB_ICONWARNING};
  for (UINT icon : icons) {
    int darkest = 255 * 3;
    onShow_ = [&](HWND b) {
      UserPaintAllPending();
      RECT wr, cr;
      GetWindowRect(b, &wr);
      GetClientRect(b, &cr);
      POINT org = {0, 0};
      ClientToScreen(b, &org);
      GdiSurface* surf = UserGetWindowSurface(b);
      // The text's band: right of the icon's column, above the buttons.
      const int left = icon ? 12 + 32 + 12 : 12;
      for (int y = 12; y < 12 + 32; ++y)
        for (int x = left; x < cr.right - 12; ++x) {
          const uint32_t px = surf->Row(org.y - wr.top + y)[org.x - wr.left + x];
          darkest = std::min<int>(darkest, static_cast<int>((px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF)));
        }
    };
    EXPECT_EQ(Run(MB_OK | icon, {K(VK_RETURN)}), IDOK) << icon;
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_LE(darkest, GetRValue(text) + GetGValue(text) + GetBValue(text) + 60) << "icon " << icon;
  }
  onShow_ = nullptr;
}

TEST(MsgBoxNoDisplay, AnswersTheDefaultButton) {
  SetUserBackend(nullptr);
  struct {
    UINT type;
    int want;
  } cases[] = {
      {MB_OK, IDOK}, {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_RETRYCANCEL, IDRETRY},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_OKCANCEL | MB_DEFBUTTON4, IDOK},  // no fourth button
  };
  for (auto& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "headless", nullptr, c.type), c.want) << c.type;
}

}  // namespace
