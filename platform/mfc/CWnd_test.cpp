// Message maps, cracking, routing, reflection, handle maps, subclassing and painting of the
// window classes, against the real window system (no display: the null back end).
#include "platform/mfc/CWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/mfc/afxwin.h"

namespace {

std::vector<std::string> g_log;
void Log(const std::string& s) { g_log.push_back(s); }
std::string I(long long v) { return std::to_string(v); }

// ---- A base window and a derived one: the derived map chains to the base map ----------------

const UINT kRegistered = ::RegisterWindowMessageA("CWndTest.Registered");

class CBaseTestWnd : public CWnd {
 public:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { Log("base OnChar " + I(nChar) + " " + I(nRepCnt) + " " + I(nFlags)); }
  afx_msg void OnSize(UINT nType, int cx, int cy) { Log("base OnSize"); }
  afx_msg void OnCmd101() { Log("base OnCmd101"); }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    Log("base OnRegistered " + I((long long)wParam));
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
  ON_WM_CHAR()
  ON_WM_SIZE()
  ON_COMMAND(101, OnCmd101)
  ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

class CCrackWnd : public CBaseTestWnd {
 public:
  HBRUSH m_hbr = (HBRUSH)::GetStockObject(GRAY_BRUSH);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    Log(std::string("OnCreate ") + (lpcs->lpszName != nullptr ? lpcs->lpszName : ""));
    return CWnd::OnCreate(lpcs);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) { Log("OnSize " + I(nType) + " " + I(cx) + " " + I(cy)); }
  afx_msg void OnMove(int x, int y) { Log("OnMove " + I(x) + " " + I(y)); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt) { Log("OnLButtonDown " + I(nFlags) + " " + I(pt.x) + " " + I(pt.y)); }
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    Log("OnMouseWheel " + I(nFlags) + " " + I(zDelta) + " " + I(pt.x) + " " + I(pt.y));
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Log("OnKeyDown " + I(nChar) + " " + I(nRepCnt) + " " + I(nFlags)); }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Log("OnTimer " + I((long long)nIDEvent)); }
  afx_msg void OnSetFocus(CWnd* pOldWnd) { Log("OnSetFocus " + I(pOldWnd != nullptr && pOldWnd->m_hWnd == m_hOther)); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    Log("OnEraseBkgnd " + I(pDC != nullptr && pDC->m_hDC == m_hDCSent));
    return TRUE;
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    Log("OnCtlColor " + I(nCtlColor) + " " + I(pWnd != nullptr && pWnd->m_hWnd == m_hOther) + " " +
        I(pDC->m_hDC == m_hDCSent));
    return m_hbr;
  }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) { Log("OnContextMenu " + I(pos.x) + " " + I(pos.y)); }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    Log("OnSetCursor " + I(nHitTest) + " " + I(message));
    return TRUE;
  }
  afx_msg LRESULT OnNcHitTest(CPoint pt) {
    Log("OnNcHitTest " + I(pt.x) + " " + I(pt.y));
    return HTCAPTION;
  }
  afx_msg void OnCaptureChanged(CWnd* pWnd) { Log("OnCaptureChanged " + I(pWnd != nullptr && pWnd->m_hWnd == m_hOther)); }
  afx_msg LRESULT OnUser(WPARAM wParam, LPARAM lParam) {
    Log("OnUser " + I((long long)wParam) + " " + I(lParam));
    return 42;
  }
  afx_msg void OnCmd100() { Log("OnCmd100"); }
  afx_msg void OnRange(UINT nID) { Log("OnRange " + I(nID)); }
  afx_msg void OnDestroy() {
    Log("OnDestroy");
    CWnd::OnDestroy();
  }
  HWND m_hOther = nullptr;
  HDC m_hDCSent = nullptr;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCrackWnd, CBaseTestWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
  ON_WM_NCHITTEST()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_USER + 5, OnUser)
  ON_COMMAND(100, OnCmd100)
  ON_COMMAND_RANGE(200, 210, OnRange)
END_MESSAGE_MAP()

TEST(CWndTest, MessageMapCracksEachSignatureAndChainsToTheBase) {
  g_log.clear();
  CCrackWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "crack", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr));
  // The object is attached from the start: WM_CREATE reached it, and so did the WM_SIZE of the
  // creation (through the derived map, not the base's).
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "OnCreate crack");
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnSize 0 100 80"), g_log.end());
  EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "base OnSize"), g_log.end());
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

  HWND other = ::CreateWindowExA(0, "AfxWnd", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  wnd.m_hOther = other;
  HDC hdc = ::CreateCompatibleDC(nullptr);
  wnd.m_hDCSent = hdc;

  struct Case {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    const char* record;  // NULL: nothing recorded
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "OnSize 2 640 480", 0},
      {WM_MOVE, 0, MAKELPARAM(-5, 7), "OnMove -5 7", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 9), "OnLButtonDown 5 -3 9", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), MAKELPARAM(100, 200), "OnMouseWheel 8 -120 100 200", 1},
      {WM_KEYDOWN, VK_F5, 0x003F0001, "OnKeyDown 116 1 63", 0},
      {WM_CHAR, 'A', 2, "base OnChar 65 2 0", 0},
      {WM_TIMER, 77, 0, "OnTimer 77", 0},
      {WM_SETFOCUS, (WPARAM)other, 0, "OnSetFocus 1", 0},
      {WM_CAPTURECHANGED, 0, (LPARAM)other, "OnCaptureChanged 1", 0},
      {WM_ERASEBKGND, (WPARAM)hdc, 0, "OnEraseBkgnd 1", 1},
      {WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)other, "OnCtlColor 6 1 1", (LRESULT)wnd.m_hbr},
      {WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)other, "OnCtlColor 1 1 1", (LRESULT)wnd.m_hbr},
      {WM_CONTEXTMENU, (WPARAM)wnd.m_hWnd, MAKELPARAM(10, 20), "OnContextMenu 10 20", 0},
      {WM_SETCURSOR, (WPARAM)wnd.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "OnSetCursor 1 512", 1},
      {WM_NCHITTEST, 0, MAKELPARAM(5, 6), "OnNcHitTest 5 6", HTCAPTION},
      {WM_USER + 5, 3, 4, "OnUser 3 4", 42},
      {kRegistered, 9, 0, "base OnRegistered 9", 7},
      {WM_COMMAND, 100, 0, "OnCmd100", 1},
      {WM_COMMAND, 101, 0, "base OnCmd101", 1},
      {WM_COMMAND, MAKEWPARAM(205, 1), 0, "OnRange 205", 1},  // accelerator
      {WM_COMMAND, 300, 0, nullptr, 0},                       // nobody handles 300
      {WM_USER + 6, 0, 0, nullptr, 0},                        // to DefWindowProc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record != nullptr ? c.record : "unhandled");
    g_log.clear();
    // Twice: the second look-up comes from the cache and must find the same handler.
    for (int round = 0; round < 2; ++round) {
      LRESULT r = ::SendMessageA(wnd.m_hWnd, c.msg, c.wp, c.lp);
      EXPECT_EQ(r, c.result);
    }
    if (c.record != nullptr) {
      EXPECT_EQ(g_log, (std::vector<std::string>{c.record, c.record}));
    } else {
      EXPECT_TRUE(g_log.empty());
    }
  }

  g_log.clear();
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(g_log, std::vector<std::string>{"OnDestroy"});
  EXPECT_EQ(wnd.m_hWnd, nullptr);  // WM_NCDESTROY detached it
  EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);
  ::DestroyWindow(other);
  ::DeleteDC(hdc);
}

class CRefuseWnd : public CWnd {
 public:
  bool posted = false;
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  void PostNcDestroy() override { posted = true; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefuseWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(CWndTest, CreateFailsCleanlyWhenOnCreateRefuses) {
  CRefuseWnd wnd;
  EXPECT_FALSE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_TRUE(wnd.posted);  // the object heard of its window's end
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  // A second object may use the same class and succeed.
  CCrackWnd ok;
  EXPECT_TRUE(ok.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Creating again on an object that has a window is refused rather than orphaning it.
  EXPECT_FALSE(ok.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(::GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  ok.DestroyWindow();
}

}  // namespace
