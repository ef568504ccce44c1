// The tool-tip control: tools hit by relayed mouse messages, the show and pop timers (fired by
// hand, so nothing waits on the clock), text asked of the tool's window, tracking tools, and the
// framework's tips of windows that enable them.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace usertest;

namespace {

class ToolTipTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    owner = Top(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                          owner, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    Pump();
  }
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  BOOL Add(UINT_PTR id, RECT r, LPSTR text, UINT flags = 0) {
    TOOLINFOA ti = {sizeof(ti), flags, owner, id, r, nullptr, text, 0, nullptr};
    return static_cast<BOOL>(SendMessageA(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  void Relay(UINT msg, int x, int y, HWND from = nullptr) {
    MSG m{from ? from : owner, msg, 0, MAKELPARAM(x, y), 0, {}};
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  void Fire(UINT_PTR timer) { SendMessageA(tip, WM_TIMER, timer, 0); }
  std::string Shown() {
    if (!IsWindowVisible(tip)) return "";
    char buf[128] = {};
    GetWindowTextA(tip, buf, sizeof buf);
    return buf;
  }
  HWND owner = nullptr, tip = nullptr;
};

TEST_F(ToolTipTest, SubclassedWindowToolsNeedNoRelay) {
  HWND child = Child(owner, {10, 10, 60, 40}, WS_CHILD | WS_VISIBLE, 44);
  CToolTipCtrl* ctl = static_cast<CToolTipCtrl*>(CWnd::FromHandle(tip));
  ASSERT_TRUE(ctl->IsKindOf(RUNTIME_CLASS(CToolTipCtrl)));
  ASSERT_TRUE(ctl->AddTool(CWnd::FromHandle(child), "child tip"));
  SendMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "child tip");
  CString s;
  ctl->GetText(s, CWnd::FromHandle(child));
  EXPECT_STREQ(s, "child tip");
  SendMessageA(child, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Shown(), "");
  ctl->DelTool(CWnd::FromHandle(child));
  EXPECT_EQ(ctl->GetToolCount(), 0);
  SendMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  Fire(TOOLTIP_TIMER_SHOW);
  EXPECT_EQ(Shown(), "");
}

// A framework window whose hit test names a rectangle tool with callback text.
class TipWnd : public CWnd {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
    if (point.x >= 50 || !pTI) return -1;
    pTI->hwnd = m_hWnd;
    pTI->uId = 9;
    pTI->rect = CRect(0, 0, 50, 50);
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    return 9;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_NEEDTEXTA) {
      strcpy(reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText, "framework tip");
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

TEST_F(ToolTipTest, EnabledFrameworkWindowsGetTheThreadsTip) {
  TipWnd w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  w.EnableToolTips(TRUE);
  MSG m{w.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {}};
  w.PreTranslateMessage(&m);
  CToolTipCtrl* t = AfxGetThreadToolTip();
  ASSERT_NE(t, nullptr);
  t->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
  char buf[64] = {};
  ::GetWindowTextA(t->m_hWnd, buf, sizeof buf);
  EXPECT_STREQ(buf, "framework tip");
  EXPECT_TRUE(::IsWindowVisible(t->m_hWnd));
  m.lParam = MAKELPARAM(150, 10);  // off the tool
  w.PreTranslateMessage(&m);
  EXPECT_FALSE(::IsWindowVisible(t->m_hWnd));
  w.DestroyWindow();
}

}  // namespace
