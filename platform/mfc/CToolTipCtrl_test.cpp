// The tool-tip control: tools hit by relayed mouse messages, the show and pop timers (fired by
// hand, so nothing waits on the clock), text asked of the tool's window, tracking tools, and the
// framework's tips of windows that enable them.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/ToolTip_testutil.h"

using namespace usertest;
using namespace tooltip_fixture;

namespace {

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
