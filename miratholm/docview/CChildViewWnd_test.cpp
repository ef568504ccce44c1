// Hosted windows turn typed characters into symbol entry, translate the function keys with the
// KeyBoardType parameter, and stop page auto-play on keys and right clicks.
#include "miratholm/docview/CChildViewWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

class CEntryFrame : public CFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return active; }
  void SetActiveDesktopID(int id) override { active = id; }
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  void StartSymbolEntryText(const CString& text, BOOL, int, int, int) override { entries.push_back((LPCSTR)text); }
  void StopAutoPlay() override { ++stops; }
  int active = 0;
  std::vector<std::string> entries;
  int stops = 0;
};

class CNoTypingWnd : public CChildViewWnd {
 public:
  BOOL AcceptsSymbolTyping() override { return FALSE; }
};

class ChildViewWndTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    keyboardType_ = GetSysParam().GetKeyBoardType();
    frame_ = new CEntryFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(typing_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame_, 1));
    ASSERT_TRUE(noTyping_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame_, 2));
  }
  void TearDown() override {
    GetSysParam().SetKeyBoardType(keyboardType_);
    typing_.DestroyWindow();
    noTyping_.DestroyWindow();
    frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  BOOL Send(CWnd& w, UINT message, WPARAM wParam) {
    MSG m = {};
    m.hwnd = w.m_hWnd;
    m.message = message;
    m.wParam = wParam;
    return w.PreTranslateMessage(&m);
  }
  // Hosted windows delete themselves with their window: these two live in the fixture.
  class CStayWnd : public CChildViewWnd {
    void PostNcDestroy() override {}
  };
  class CStayNoTypingWnd : public CNoTypingWnd {
    void PostNcDestroy() override {}
  };
  CEntryFrame* frame_ = nullptr;
  CStayWnd typing_;
  CStayNoTypingWnd noTyping_;
  int keyboardType_ = 0;
};

TEST_F(ChildViewWndTest, TypedCharactersOpenSymbolEntryByDesktop) {
  struct Case {
    int desktop;
    bool acceptsTyping;
    bool entry;
  };
  for (const Case& c : {Case{-1, false, true}, Case{0, false, true}, Case{1, false, true}, Case{2, false, false},
                        Case{3, false, false}, Case{2, true, true}, Case{3, true, true}}) {
    frame_->active = c.desktop;
    frame_->entries.clear();
    CWnd& w = c.acceptsTyping ? static_cast<CWnd&>(typing_) : static_cast<CWnd&>(noTyping_);
    EXPECT_EQ(Send(w, WM_CHAR, '2') != FALSE, c.entry) << c.desktop;
    EXPECT_EQ(frame_->entries, c.entry ? std::vector<std::string>{"2"} : std::vector<std::string>{}) << c.desktop;
  }
}

TEST_F(ChildViewWndTest, ARunOfDoubleByteCharactersReachesEntryCutTo32Bytes) {
  frame_->active = 0;
  // Twenty Big5 characters: the lead byte arrives, the rest is already queued.
  std::string run;
  for (int i = 0; i < 20; ++i) run += "\xA5\x78";
  for (size_t i = 1; i < run.size(); ++i) typing_.PostMessage(WM_CHAR, (BYTE)run[i], 0);
  EXPECT_TRUE(Send(typing_, WM_CHAR, (BYTE)run[0]));
  ASSERT_EQ(frame_->entries.size(), 1u);
  EXPECT_EQ(frame_->entries[0], run.substr(0, 32));
  MSG m;
  EXPECT_FALSE(::PeekMessageA(&m, typing_.m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  // A lone lead byte opens nothing.
  EXPECT_FALSE(Send(typing_, WM_CHAR, 0xA5));
  EXPECT_EQ(frame_->entries.size(), 1u);
}

// Closing the program while a typed run is taken from the queue: the quit is no typed byte, and
// it stays (with its exit code) for the program's loop.
TEST_F(ChildViewWndTest, AQuitMetWhileTakingATypedRunStaysForTheLoop) {
  frame_->active = 0;
  typing_.PostMessage(WM_CHAR, 0x78, 0);
  ::PostQuitMessage(9);
  EXPECT_TRUE(Send(typing_, WM_CHAR, 0xA5));
  ASSERT_EQ(frame_->entries.size(), 1u);
  EXPECT_EQ(frame_->entries[0], "\xA5\x78");
  // The frame's own posted messages come first; the quit after them.
  MSG m{};
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) ::DispatchMessageA(&m);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(ChildViewWndTest, FunctionKeysFollowTheKeyboardTypeAndStopAutoPlay) {
  GetSysParam().SetKeyBoardType(0);
  EXPECT_FALSE(Send(typing_, WM_KEYDOWN, VK_F2));
  EXPECT_EQ(frame_->stops, 1);
  EXPECT_FALSE(Send(typing_, WM_KEYDOWN, VK_F6));  // F6 leaves auto-play running
  EXPECT_EQ(frame_->stops, 1);
  EXPECT_FALSE(Send(typing_, WM_RBUTTONDOWN, MK_RBUTTON));
  EXPECT_EQ(frame_->stops, 2);

  GetSysParam().SetKeyBoardType(1);
  usertest::Pump();
  struct Case {
    UINT vk;
    UINT command;
    bool toFrame;
  };
  for (const Case& c : {Case{VK_F2, 6201, true}, Case{VK_F12, 6480, true}, Case{VK_F10, 6206, false},
                        Case{VK_INSERT, 6118, false}}) {
    EXPECT_TRUE(Send(typing_, WM_KEYDOWN, c.vk)) << c.vk;
    MSG m;
    ASSERT_TRUE(::PeekMessageA(&m, c.toFrame ? frame_->m_hWnd : typing_.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << c.vk;
    EXPECT_EQ(m.wParam, c.command);
  }
  EXPECT_FALSE(Send(typing_, WM_KEYDOWN, 'A'));
}

}  // namespace
