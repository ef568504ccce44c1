// The clipboard: text round trip with the other text form made on request, private formats,
// one opener at a time, the desktop's text through the back end.
#include <gtest/gtest.h>

#include <thread>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

using namespace usertest;

namespace {

// Runs the clipboard functions against a fake desktop whose clipboard is a plain string. The
// fixture installs that back end for each test, and the tests set data, close, and then check both
// what the fake received and what can be read back. Blocks built by the helper pass to the
// clipboard once they are set, so a test frees one itself only when setting it was refused. Losing
// the clipboard to another program is played by changing the fake's string and then reporting the
// loss.
HGLOBAL Text(const char* s) {
  size_t n = strlen(s) + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(h), s, n);
  GlobalUnlock(h);
  return h;
}

// Copies up to the first zero byte and leaves the block with its owner, so it suits only
// terminated narrow text.
std::string Read(HANDLE h) {
  std::string s(static_cast<const char*>(GlobalLock(h)));
  GlobalUnlock(h);
  return s;
}

// Only the two clipboard text methods and the monitor list do real work; the window and drawing
// calls are stubs that satisfy the interface.
class DesktopClipboard : public UserBackend {
 public:
  const char* Name() const override { return "clipboard"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string& t) override {
    text = t;
    // Counts the pushes, so a test can tell that nothing was sent at all from an empty text having
    // been sent.
    sets++;
    return true;
  }
  bool GetClipboardText(std::string* t) override {
    // An empty string stands for a desktop clipboard without text.
    if (text.empty()) return false;
    *t = text;
    return true;
  }
  std::vector<UserMonitor> GetMonitors() override {
    return {UserMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"}};
  }
  void Beep(UINT) override {}
  std::string text;
  int sets = 0;
};

}  // namespace

class ClipboardTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    SetUserBackend(&desk);
  }
  void TearDown() override {
    // Taken out before the fixture, and `desk` with it, is destroyed, so the user code does not
    // keep a pointer to a dead back end.
    SetUserBackend(nullptr);
    UserTest::TearDown();
  }
  DesktopClipboard desk;
};

TEST_F(ClipboardTest, TextRoundTripWithTheWideFormMadeOnRequest) {
  HWND w = Top(WS_POPUP);
  const char* text = ACP("台積電 2330");
  ASSERT_TRUE(OpenClipboard(w));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), w);
  HGLOBAL h = Text(text);
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
  ASSERT_TRUE(CloseClipboard());
  // The text arrives with CloseClipboard, not with SetClipboardData.
  EXPECT_EQ(desk.text, text);  // handed to the desktop
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), text);
  // This form was never set; the request makes it from CF_TEXT.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(wide);
  const WCHAR* ws = static_cast<const WCHAR*>(GlobalLock(wide));
  EXPECT_EQ(ws[0], u'台');
  // Each of the three Chinese characters takes one unit (0 to 2), so the space is at 3 and the
  // first digit at 4. Bytes widened one by one would land elsewhere.
  EXPECT_EQ(ws[3], u' ');
  EXPECT_EQ(ws[4], u'2');
  GlobalUnlock(wide);
  std::vector<UINT> formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  // Formats that are stored come first, in the order they entered the list.
  EXPECT_EQ(formats[0], static_cast<UINT>(CF_TEXT));
  EXPECT_NE(std::find(formats.begin(), formats.end(), static_cast<UINT>(CF_UNICODETEXT)), formats.end());
  CloseClipboard();
  SetLastError(0);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
}

TEST_F(ClipboardTest, PrivateFormatsStayInTheProgram) {
  UINT fmt = RegisterClipboardFormatA("Mirat 1.0 Clip board Data");
  ASSERT_GE(fmt, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("Mirat 1.0 Clip board Data"), fmt);
  // The zero bytes inside show that the block is kept by its size and not treated as a string.
  const unsigned char blob[] = {1, 0, 2, 0, 255};
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof blob);
  memcpy(GlobalLock(h), blob, sizeof blob);
  GlobalUnlock(h);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(fmt, h);
  CloseClipboard();
  EXPECT_EQ(desk.sets, 0);  // nothing textual went to the desktop
  EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT) && desk.text.empty());
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(fmt);
  ASSERT_TRUE(got);
  EXPECT_EQ(GlobalSize(got), sizeof blob);
  EXPECT_EQ(memcmp(GlobalLock(got), blob, sizeof blob), 0);
  GlobalUnlock(got);
  CloseClipboard();
}

TEST_F(ClipboardTest, OneOpenerAtATime) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  bool otherOpened = true;
  DWORD otherError = 0;
  std::thread t([&] {
    otherOpened = OpenClipboard(nullptr) != FALSE;
    // Read inside the thread, because the last error is kept per thread.
    otherError = GetLastError();
  });
  t.join();
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseClipboard();
  // The first close ended the opening, so a second one is refused.
  EXPECT_FALSE(CloseClipboard());
  SetLastError(0);
  HGLOBAL mine = Text("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, mine), nullptr);  // refused: the block stays the caller's
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  GlobalFree(mine);
}

TEST_F(ClipboardTest, TextOfAnotherProgramComesFromTheDesktop) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Text("ours"));
  CloseClipboard();
  desk.text = "theirs";
  // Until the loss is reported, the clipboard would go on serving its own "ours" block.
  UserBackendClipboardLost();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(h);
  EXPECT_EQ(Read(h), "theirs");
  CloseClipboard();
}
