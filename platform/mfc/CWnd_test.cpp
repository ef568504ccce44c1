// Message maps, cracking, routing, reflection, handle maps, subclassing and painting of the
// window classes, against the real window system (no display: the null back end).
#include "platform/mfc/CWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/mfc/afxwin.h"

namespace {

// Handlers append to this one log and the tests compare it whole, so order and number of calls
// count as well. Creating a window logs too, which is why tests clear it just before the part they
// check.
std::vector<std::string> g_log;
void Log(const std::string& s) { g_log.push_back(s); }
std::string I(long long v) { return std::to_string(v); }

// ---- A base window and a derived one: the derived map chains to the base map ----------------

const UINT kRegistered = ::RegisterWindowMessageA("CWndTest.Registered");

// Its entries carry the prefix "base", so a log shows which map answered. OnSize is handled again
// in CCrackWnd, and "base OnSize" in the log would mean the derived entry was passed over.
class CBaseTestWnd : public CWnd {
 public:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { Log("base OnChar " + I(nChar) + " " + I(nRepCnt) + " " + I(nFlags)); }
  afx_msg void OnSize(UINT nType, int cx, int cy) { Log("base OnSize"); }
  afx_msg void OnCmd101() { Log("base OnCmd101"); }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    Log("base OnRegistered " + I((long long)wParam));
    // An arbitrary value unlike 0 and 1, so the test can see that the handler's own result comes
    // back from SendMessage.
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

// The number behind kRegistered is chosen by the system at run time, so that message needs
// ON_REGISTERED_MESSAGE rather than ON_MESSAGE.
BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
  ON_WM_CHAR()
  ON_WM_SIZE()
  ON_COMMAND(101, OnCmd101)
  ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

class CCrackWnd : public CBaseTestWnd {
 public:
  // A stock brush needs no deleting. Its handle is also the result the WM_CTLCOLOR cases expect.
  HBRUSH m_hbr = (HBRUSH)::GetStockObject(GRAY_BRUSH);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    // Some tests create this window without a name, and a std::string must not be built from a
    // null pointer.
    Log(std::string("OnCreate ") + (lpcs->lpszName != nullptr ? lpcs->lpszName : ""));
    // The result decides whether the window lives: -1 would make the creation fail, as CRefuseWnd
    // shows.
    return CWnd::OnCreate(lpcs);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) { Log("OnSize " + I(nType) + " " + I(cx) + " " + I(cy)); }
  afx_msg void OnMove(int x, int y) { Log("OnMove " + I(x) + " " + I(y)); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt) { Log("OnLButtonDown " + I(nFlags) + " " + I(pt.x) + " " + I(pt.y)); }
  // zDelta is signed. A turn of -120 travels as 65416 in the high word of wParam and has to arrive
  // as -120 again.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    Log("OnMouseWheel " + I(nFlags) + " " + I(zDelta) + " " + I(pt.x) + " " + I(pt.y));
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Log("OnKeyDown " + I(nChar) + " " + I(nRepCnt) + " " + I(nFlags)); }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Log("OnTimer " + I((long long)nIDEvent)); }
  // The old window arrives as a CWnd made for its handle, so the handles are compared, not the
  // objects. The log shows 1 when they match and 0 otherwise.
  afx_msg void OnSetFocus(CWnd* pOldWnd) { Log("OnSetFocus " + I(pOldWnd != nullptr && pOldWnd->m_hWnd == m_hOther)); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    Log("OnEraseBkgnd " + I(pDC != nullptr && pDC->m_hDC == m_hDCSent));
    return TRUE;
  }
  // The control type is a number worked out from the message, the window is the control asking,
  // and the returned brush becomes the message's result.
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
  // ON_MESSAGE passes both parameters on uncracked and returns the handler's value as it is.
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
  // The test fills in these two handles after creation, so handlers that run during CreateEx still
  // see null here.
  HWND m_hOther = nullptr;
  HDC m_hDCSent = nullptr;
  DECLARE_MESSAGE_MAP()
};

// WM_CHAR, command 101 and the registered message are left out here, so finding them takes the
// step from this map to the one of CBaseTestWnd.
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
  // Drops what earlier tests logged, since the checks on creation need "OnCreate" to be the first
  // entry.
  g_log.clear();
  CCrackWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "crack", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr));
  // The object is attached from the start: WM_CREATE reached it, and so did the WM_SIZE of the
  // creation (through the derived map, not the base's).
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "OnCreate crack");
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnSize 0 100 80"), g_log.end());
  EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "base OnSize"), g_log.end());
  // The permanent map gives back the very object that created the window, not a wrapper for its
  // handle.
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

  // Made by the plain API, so no CWnd owns it. Handlers that are passed this window therefore get
  // an object wrapped around the handle.
  HWND other = ::CreateWindowExA(0, "AfxWnd", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  wnd.m_hOther = other;
  // A memory DC stands in for one being painted, so erase and colour messages can be sent without
  // a paint cycle.
  HDC hdc = ::CreateCompatibleDC(nullptr);
  wnd.m_hDCSent = hdc;

  // Raw message words, the one log line expected from them, and the result. For example, lParam
  // 0x003F0001 of WM_KEYDOWN splits into repeat count 1 and flags 0x3F, logged as 63, and
  // MK_LBUTTON with MK_SHIFT gives 1 + 4 = 5. Negative coordinates check that the words are
  // sign-extended.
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
      // A WM_COMMAND that found a handler returns 1 and one without returns 0, whatever the void
      // handler did.
      EXPECT_EQ(r, c.result);
    }
    if (c.record != nullptr) {
      // Two rounds were sent, so the line has to be there exactly twice.
      EXPECT_EQ(g_log, (std::vector<std::string>{c.record, c.record}));
    } else {
      EXPECT_TRUE(g_log.empty());
    }
  }

  g_log.clear();
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(g_log, std::vector<std::string>{"OnDestroy"});
  EXPECT_EQ(wnd.m_hWnd, nullptr);  // WM_NCDESTROY detached it
  // The handlers got this window as a CWnd several times, and none of that may have entered it in
  // the permanent map.
  EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);
  ::DestroyWindow(other);
  ::DeleteDC(hdc);
}

// An object whose window is refused during WM_CREATE. It lives on the stack, so PostNcDestroy sets
// a flag and must not delete it.
class CRefuseWnd : public CWnd {
 public:
  bool posted = false;
  // A result of -1 for WM_CREATE makes the system destroy the new window and the creation call
  // return null.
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
  // The failed creation above must not have left anything behind that spoils the next one.
  EXPECT_TRUE(ok.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Creating again on an object that has a window is refused rather than orphaning it.
  EXPECT_FALSE(ok.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Read straight after the refused call, because a later API call may change the thread's last
  // error.
  EXPECT_EQ(::GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  ok.DestroyWindow();
}

// ---- Test controls without the controls library ----------------------------------------------

// A button as far as command UI cares: it says it is a button and keeps a check state.
LRESULT CALLBACK TestButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE:
      // This answer is what marks the window as a button. The "AfxWnd" child in the routing test
      // does not give it and so keeps its enabled state at idle.
      return DLGC_BUTTON;
    case BM_SETCHECK:
      ::SetWindowLongPtrA(h, GWLP_USERDATA, (LONG_PTR)wp);
      // The check state is kept in the window's user data, which starts as 0, so a new button
      // reads as unchecked.
      return 0;
    case BM_GETCHECK:
      return ::GetWindowLongPtrA(h, GWLP_USERDATA);
    default:
      return ::DefWindowProcA(h, msg, wp, lp);
  }
}

// A window procedure of its own that says what it got.
LRESULT CALLBACK RawProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Ten private messages are answered with 100 plus their offset, so WM_USER + 2 gives 102. A
  // result thus shows that this procedure ran and for which message.
  if (msg >= WM_USER && msg < WM_USER + 10) {
    Log("raw " + I(msg - WM_USER));
    return 100 + (LRESULT)(msg - WM_USER);
  }
  if (msg == WM_CREATE) Log("raw create");
  // WM_CREATE goes on to here as well, and the default result of 0 lets the creation succeed.
  return ::DefWindowProcA(h, msg, wp, lp);
}

// Classes outlive the test that registers them, and "CWndTestRaw" is needed by two tests, so a
// name that exists already is left as it is. Registering it a second time would fail.
void RegisterTestClass(const char* name, WNDPROC proc) {
  WNDCLASSA wc = {};
  if (::GetClassInfoA(nullptr, name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  ASSERT_NE(::RegisterClassA(&wc), 0);
}

// For a child window the menu parameter carries the control's id, hence the cast from int to
// HMENU. These windows have no CWnd of their own.
HWND RawChild(const char* cls, HWND parent, int id, DWORD style = 0) {
  return ::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 20, parent, (HMENU)(INT_PTR)id,
                           nullptr, nullptr);
}

// Dispatches what is waiting (WM_QUIT included), so no test leaves messages to the next.
int DrainQueue() {
  // -1 stands for no WM_QUIT seen, so an exit code of 0 can be told from none at all.
  int quit = -1;
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT belongs to no window and is not dispatched; its exit code is kept. If there were
    // several, the last one would count.
    if (msg.message == WM_QUIT) quit = (int)msg.wParam;
    else ::DispatchMessageA(&msg);
  }
  return quit;
}

// ---- Command routing and command UI at idle ---------------------------------------------------

enum : UINT { ID_DISABLED = 1001, ID_CHECKED, ID_APPCMD, ID_NOHANDLER, ID_ROUTED, ID_STATIC };

// The last stop for commands. It runs ID_APPCMD and answers the update of ID_ROUTED, and the test
// expects both to arrive by way of the frame.
class CRouteApp : public CWinApp {
 public:
  CRouteApp() : CWinApp("RouteTest") {}
  afx_msg void OnAppCmd() { Log("app OnAppCmd"); }
  afx_msg void OnUpdateRouted(CCmdUI* pCmdUI) {
    // The text leaves a trace on the button itself, which proves that this handler ran and not
    // just that something disabled the button.
    pCmdUI->SetText("from app");
    pCmdUI->Enable(FALSE);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
  ON_COMMAND(ID_APPCMD, OnAppCmd)
  ON_UPDATE_COMMAND_UI(ID_ROUTED, OnUpdateRouted)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
 public:
  afx_msg void OnDisabledCmd() { Log("frame OnDisabledCmd"); }
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  afx_msg void OnCheckedCmd() { Log("frame OnCheckedCmd"); }
  // Sets the check and says nothing about enabling, so the button has to stay enabled.
  afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  // Declines the update although a handler was found, so the search goes on to the application as
  // if the frame had no entry for this id.
  afx_msg void OnUpdateRouted(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};

// ID_APPCMD and ID_NOHANDLER are left out on purpose: the first must be found in the application
// and the second nowhere.
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
  ON_COMMAND(ID_DISABLED, OnDisabledCmd)
  ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
  ON_COMMAND(ID_CHECKED, OnCheckedCmd)
  ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(ID_ROUTED, OnUpdateRouted)
END_MESSAGE_MAP()

// A dialog bar: at idle it updates its controls through its frame.
class CTestBar : public CWnd {
 public:
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // The frame is the target that gets asked, not the bar. wParam says whether buttons without a
    // handler are to be disabled.
    UpdateDialogControls(GetParentFrame(), (BOOL)wParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TEST(CWndTest, CommandsRouteFrameToAppAndIdleUpdatesCommandUI) {
  RegisterTestClass("CWndTestButton", &TestButtonProc);
  CRouteApp app;
  // The frame must come from new because it deletes itself when its window is destroyed. The bar
  // does not, so it may live on the stack.
  auto* frame = new CRouteFrame;
  ASSERT_TRUE(frame->Create(nullptr, "route", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
  // Idle processing starts from the main window, so without this no update message would reach the
  // bar.
  app.m_pMainWnd = frame;
  CTestBar bar;
  ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 50));
  // The buttons are children of the bar rather than the frame, because UpdateDialogControls goes
  // through the bar's own children.
  HWND disabled = RawChild("CWndTestButton", bar.m_hWnd, ID_DISABLED);
  HWND checked = RawChild("CWndTestButton", bar.m_hWnd, ID_CHECKED);
  HWND appcmd = RawChild("CWndTestButton", bar.m_hWnd, ID_APPCMD);
  HWND nohandler = RawChild("CWndTestButton", bar.m_hWnd, ID_NOHANDLER);
  HWND routed = RawChild("CWndTestButton", bar.m_hWnd, ID_ROUTED);
  HWND text = RawChild("AfxWnd", bar.m_hWnd, ID_STATIC);
  ::EnableWindow(disabled, TRUE);

  // Idle 0 sends WM_IDLEUPDATECMDUI to the main frame and everything under it.
  EXPECT_TRUE(app.OnIdle(0));
  EXPECT_FALSE(::IsWindowEnabled(disabled));                  // its update handler says so
  EXPECT_TRUE(::IsWindowEnabled(checked));                    // handled, and only checked
  // The state is read from the button, so SetCheck must have reached the control as BM_SETCHECK.
  EXPECT_EQ(::SendMessageA(checked, BM_GETCHECK, 0, 0), 1);
  EXPECT_TRUE(::IsWindowEnabled(appcmd));                     // the application handles it
  EXPECT_FALSE(::IsWindowEnabled(nohandler));                 // a push button nobody handles
  EXPECT_TRUE(::IsWindowEnabled(text));                       // not a button: left alone
  EXPECT_FALSE(::IsWindowEnabled(routed));                    // the frame passed it on ...
  char buf[32] = {};
  ::GetWindowTextA(routed, buf, sizeof(buf));
  EXPECT_STREQ(buf, "from app");                              // ... to the application

  // Commands: a disabled one does not run; the frame passes what it lacks to the application.
  g_log.clear();
  // The disabled command still returns 1, since it was found, though its handler stays silent in
  // the log. Only ID_NOHANDLER, which nobody knows, returns 0.
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_DISABLED), 1);
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_CHECKED), 1);
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_APPCMD), 1);
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_NOHANDLER), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"frame OnCheckedCmd", "app OnAppCmd"}));

  // The bar goes first, while the frame that is its parent still exists.
  bar.DestroyWindow();
  frame->DestroyWindow();  // deletes the frame
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // Besides checking exit code 0, this takes WM_QUIT off the thread's queue, where it would
  // otherwise wait for the next test.
  EXPECT_EQ(DrainQueue(), 0);  // the main window's end asked the loop to stop
}

// The document/view library plugs its views into frames through AfxSetViewRouting; a window of
// the test stands in for a view here (the frame never looks inside a CView itself).
enum : UINT { ID_BOTH = 1101, ID_FRAMEONLY };

// Handles ID_BOTH but not ID_FRAMEONLY, so one command stops at the view and the other has to go
// on to the frame.
class CStandInView : public CWnd {
 public:
  afx_msg void OnBoth() { Log("view OnBoth"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStandInView, CWnd)
  ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

class CViewFrame : public CFrameWnd {
 public:
  afx_msg void OnBoth() { Log("frame OnBoth"); }
  afx_msg void OnFrameOnly() { Log("frame OnFrameOnly"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CViewFrame, CFrameWnd)
  ON_COMMAND(ID_BOTH, OnBoth)
  ON_COMMAND(ID_FRAMEONLY, OnFrameOnly)
END_MESSAGE_MAP()

CStandInView* AsStandIn(CView* p) { return reinterpret_cast<CStandInView*>(p); }

// The CView pointer is really a CStandInView. That works because the frame just hands it to the
// functions of the routing table, which cast it back before using it.
TEST(CWndTest, FramesRouteCommandsToTheirActiveViewFirst) {
  // Static, so the table outlives the AfxSetViewRouting call that is given its address.
  static const AFX_VIEW_ROUTING routing = {
      [](CView* v) -> CWnd* { return AsStandIn(v); },
      [](CView* v, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) -> BOOL {
        // Returning the view's own answer matters: FALSE is what sends the command on to the
        // frame.
        return AsStandIn(v)->OnCmdMsg(nID, nCode, pExtra, pInfo);
      },
      [](CView*, BOOL bActivate, CView*, CView*) { Log(bActivate ? "activate view" : "deactivate view"); },
      nullptr, nullptr, nullptr, nullptr, nullptr};
  AfxSetViewRouting(&routing);
  auto* frame = new CViewFrame;
  ASSERT_TRUE(frame->Create(nullptr, "views"));
  CStandInView view;
  // AFX_IDW_PANE_FIRST is the id by which the frame's layout finds the window that fills the space
  // left over.
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
  g_log.clear();
  frame->SetActiveView(reinterpret_cast<CView*>(&view));
  frame->SendMessage(WM_COMMAND, ID_BOTH);
  frame->SendMessage(WM_COMMAND, ID_FRAMEONLY);
  // Deactivates the view, after which the same ID_BOTH command must end in the frame's own
  // handler.
  frame->SetActiveView(nullptr);
  frame->SendMessage(WM_COMMAND, ID_BOTH);
  EXPECT_EQ(g_log, (std::vector<std::string>{"activate view", "view OnBoth", "frame OnFrameOnly", "deactivate view",
                                             "frame OnBoth"}));
  // The layout gives the view the frame's client area.
  frame->RecalcLayout();
  CRect client, pane;
  frame->GetClientRect(&client);
  view.GetWindowRect(&pane);
  // GetWindowRect gives screen coordinates, so they are brought into the frame's client
  // coordinates before the two rectangles are compared.
  frame->ScreenToClient(&pane);
  EXPECT_EQ(pane, client);
  frame->DestroyWindow();
  // The routing applies to frames in general, so it is taken out again before other tests run.
  AfxSetViewRouting(nullptr);
}

// ---- Notifications and reflection -------------------------------------------------------------

constexpr int kNmClick = -2;
// These codes are negative while the code field of NMHDR is unsigned. The test casts them on the
// way in, and OnClick casts back to int to log -2.
constexpr int kNmDblClk = -3;
constexpr int kNmRClick = -5;

// A control that answers its own notifications. Its three ways of doing so differ in whether the
// parent hears as well.
class CReflectChild : public CWnd {
 public:
  HBRUSH m_hbr = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
  // A plain reflect handler returns nothing and so ends the matter: the parent's OnRClick must not
  // run, and 11 is the final result.
  afx_msg void OnRClickReflect(NMHDR*, LRESULT* pResult) {
    Log("child rclick");
    *pResult = 11;
  }
  afx_msg BOOL OnDblClkReflect(NMHDR*, LRESULT* pResult) {
    Log("child dblclk");
    *pResult = 12;
    return FALSE;  // the parent gets it too
  }
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    Log("child CtlColor " + I(nCtlColor));
    // Changes the DC that the parent was asked about, so the test can find the colour there after
    // the message returns.
    pDC->SetTextColor(RGB(1, 2, 3));
    // A brush settles the question. With m_hbr set to null the parent is asked as though the child
    // had not answered.
    return m_hbr;
  }
  afx_msg void OnClickedReflect() { Log("child clicked"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectChild, CWnd)
  ON_NOTIFY_REFLECT(kNmRClick, OnRClickReflect)
  ON_NOTIFY_REFLECT_EX(kNmDblClk, OnDblClkReflect)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(BN_CLICKED, OnClickedReflect)
END_MESSAGE_MAP()

class CNotifyParent : public CWnd {
 public:
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    Log("parent click " + I((int)pNMHDR->code));
    *pResult = 5;
  }
  afx_msg void OnDblClk(NMHDR*, LRESULT* pResult) {
    Log("parent dblclk");
    *pResult = 13;
  }
  // Listed in the map for child 10 but expected to stay silent. Its line in the log would show
  // that reflection had failed.
  afx_msg void OnRClick(NMHDR*, LRESULT*) { Log("parent rclick"); }
  // Leaves the result alone, so the message must return 0.
  afx_msg void OnRangeClick(UINT nID, NMHDR*, LRESULT*) { Log("parent range " + I(nID)); }
  afx_msg void OnChildClicked() { Log("parent clicked 10"); }
  afx_msg void OnOtherClicked() { Log("parent clicked 11"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyParent, CWnd)
  ON_NOTIFY(kNmClick, 10, OnClick)
  ON_NOTIFY(kNmDblClk, 10, OnDblClk)
  ON_NOTIFY(kNmRClick, 10, OnRClick)
  ON_NOTIFY_RANGE(kNmClick, 20, 29, OnRangeClick)
  ON_BN_CLICKED(10, OnChildClicked)
  ON_BN_CLICKED(11, OnOtherClicked)
END_MESSAGE_MAP()

TEST(CWndTest, NotificationsReachParentUnlessTheControlReflectsThem) {
  CNotifyParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CReflectChild child;
  // The id 10 ties the child to the parent's entries. The CWnd behind it is what gives it the
  // chance to reflect.
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 10));
  // Windows 11 and 25 have no object, so their notifications go straight to the parent's map.
  HWND raw11 = RawChild("AfxWnd", parent.m_hWnd, 11);
  HWND raw25 = RawChild("AfxWnd", parent.m_hWnd, 25);

  // For the double click the child writes 12 and returns FALSE, then the parent writes 13, so the
  // later value wins. Window 11 has an entry for BN_CLICKED but none for kNmClick, so its log
  // stays empty and the result is 0.
  struct Case {
    HWND from;
    int code;
    std::vector<std::string> log;
    LRESULT result;
  } notifies[] = {
      {child.m_hWnd, kNmClick, {"parent click -2"}, 5},
      {child.m_hWnd, kNmRClick, {"child rclick"}, 11},
      {child.m_hWnd, kNmDblClk, {"child dblclk", "parent dblclk"}, 13},
      {raw25, kNmClick, {"parent range 25"}, 0},
      {raw11, kNmClick, {}, 0},
  };
  for (const Case& c : notifies) {
    SCOPED_TRACE(c.code);
    g_log.clear();
    // The structure may live on the stack because SendMessage returns only after the handlers have
    // finished with it.
    NMHDR nm = {c.from, (UINT_PTR)::GetDlgCtrlID(c.from), (UINT)c.code};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, nm.idFrom, (LPARAM)&nm), c.result);
    EXPECT_EQ(g_log, c.log);
  }

  // Button clicks: the reflecting control keeps its own; the other goes to the parent.
  g_log.clear();
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)child.m_hWnd);
  // A button click carries the id and the code in wParam and the control's handle in lParam. The
  // handle is what lets the parent find the control and offer it the message first.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(11, BN_CLICKED), (LPARAM)raw11);
  EXPECT_EQ(g_log, (std::vector<std::string>{"child clicked", "parent clicked 11"}));

  // Control colours: the control answers for itself; NULL hands the question back.
  HDC hdc = ::CreateCompatibleDC(nullptr);
  g_log.clear();
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)child.m_hWnd), (LRESULT)child.m_hbr);
  EXPECT_EQ(g_log, std::vector<std::string>{"child CtlColor 6"});
  EXPECT_EQ(::GetTextColor(hdc), RGB(1, 2, 3));
  // What the system answers without any handler. The parent has no colour handler, so its reply
  // for a control that does not answer must be the same.
  LRESULT byDefault = ::DefWindowProcA(parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)raw11);
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)raw11), byDefault);
  // From here on the child's handler still runs but gives no brush, so the default must come back
  // for it too.
  child.m_hbr = nullptr;
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)child.m_hWnd), byDefault);
  ::DeleteDC(hdc);
  parent.DestroyWindow();
  EXPECT_EQ(child.m_hWnd, nullptr);  // destroyed with its parent, and detached
}

// ---- Temporary objects ------------------------------------------------------------------------

class CCountedWnd : public CWnd {
  // The framework builds these objects itself from the runtime class, which takes dynamic creation
  // and a constructor without arguments.
  DECLARE_DYNCREATE(CCountedWnd)
 public:
  // Counts the living objects, so the test sees when a temporary is deleted without touching a
  // pointer that may be stale.
  static int live;
  CCountedWnd() { ++live; }
  ~CCountedWnd() override { --live; }
};
int CCountedWnd::live = 0;
IMPLEMENT_DYNCREATE(CCountedWnd, CWnd)

TEST(CWndTest, TemporaryObjectsLiveUntilIdleAndNeverDestroyTheirHandles) {
  RegisterTestClass("CWndTestTemp", &::DefWindowProcA);
  AfxRegisterTempWndClass("cwndtesttemp", RUNTIME_CLASS(CCountedWnd));  // names compare without case
  HWND h = ::CreateWindowExA(0, "CWndTestTemp", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  // An idle count of 1 reaches the step that deletes temporaries. Any left from earlier tests
  // would spoil the counts below.
  AfxThreadIdle(nullptr, 1);  // start from no temporaries
  ASSERT_EQ(CCountedWnd::live, 0);

  CWnd* p = CWnd::FromHandle(h);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCountedWnd)));  // of the class registered for the window
  // While the temporary lives, the same handle gives the same object, so the count stays at 1.
  EXPECT_EQ(CWnd::FromHandle(h), p);
  // Asks without creating: a window that has just a temporary object counts as having none.
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(CCountedWnd::live, 1);

  HDC hdc = ::CreateCompatibleDC(nullptr);
  CDC* pDC = CDC::FromHandle(hdc);
  EXPECT_EQ(CDC::FromHandle(hdc), pDC);
  // Stock objects are wrapped by what the handle refers to, so a brush arrives as a CBrush and a
  // pen as a CPen.
  EXPECT_TRUE(CGdiObject::FromHandle(::GetStockObject(GRAY_BRUSH))->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_TRUE(CGdiObject::FromHandle(::GetStockObject(BLACK_PEN))->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_TRUE(CGdiObject::FromHandle(::GetStockObject(DEFAULT_GUI_FONT))->IsKindOf(RUNTIME_CLASS(CFont)));

  // A lock keeps them through idle.
  AfxLockTempMaps();
  // The same call would have deleted the object without the lock.
  AfxThreadIdle(nullptr, 1);
  EXPECT_EQ(CCountedWnd::live, 1);
  EXPECT_TRUE(AfxUnlockTempMaps(FALSE));  // unlocked; FALSE: nothing deleted now
  EXPECT_EQ(CCountedWnd::live, 1);
  AfxThreadIdle(nullptr, 0);  // idle 0 updates command UI only
  EXPECT_EQ(CCountedWnd::live, 1);
  AfxThreadIdle(nullptr, 1);
  EXPECT_EQ(CCountedWnd::live, 0);

  // The handles are untouched.
  EXPECT_TRUE(::IsWindow(h));
  // A nonzero type means the handle is still valid, though its temporary wrapper is gone.
  EXPECT_NE(::GetObjectType(::GetStockObject(GRAY_BRUSH)), 0u);
  EXPECT_TRUE(::DeleteDC(hdc));
  ::DestroyWindow(h);
}

// An object that owns its handle must be found whichever thread asks. If the look-up were per
// thread, the second thread would get a temporary in place of &brush.
TEST(CWndTest, OwnedDrawingObjectsAreFoundFromEveryThread) {
  CBrush brush(RGB(10, 20, 30));
  HGDIOBJ h = brush.m_hObject;
  EXPECT_EQ(CGdiObject::FromHandle(h), &brush);
  CGdiObject* seen = nullptr;
  std::thread t([&] { seen = CGdiObject::FromHandle(h); });
  // The thread writes seen through a reference, so it has to be finished before the value is read.
  t.join();
  EXPECT_EQ(seen, &brush);
  // Detached, the handle is nobody's: it gets a temporary, and the handle lives on.
  EXPECT_EQ(brush.Detach(), h);
  // The handle itself still tells that it is a brush, so the new wrapper is a CBrush as well,
  // though a different object.
  CGdiObject* temp = CGdiObject::FromHandle(h);
  EXPECT_NE(temp, &brush);
  EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CBrush)));
  AfxThreadIdle(nullptr, 1);
  EXPECT_EQ(::GetObjectType(h), (DWORD)OBJ_BRUSH);
  // Detach gave up the ownership, so neither brush nor the temporary deletes the handle and the
  // test has to.
  EXPECT_TRUE(::DeleteObject(h));
}

// ---- Subclassing ------------------------------------------------------------------------------

class CSubWnd : public CWnd {
 public:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    Log("obj create");
    return CWnd::OnCreate(lpcs);
  }
  afx_msg LRESULT OnUser1(WPARAM, LPARAM) {
    Log("obj 1");
    // Default() passes the current message on to the window's former procedure. RawProc answers
    // WM_USER + 1 with 101, so the sum is 1101 and proves that both ran.
    return Default() + 1000;
  }
  // Logged to show when it is called: before the object gets its first message.
  void PreSubclassWindow() override { Log("PreSubclassWindow"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubWnd, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_USER + 1, OnUser1)
END_MESSAGE_MAP()

TEST(CWndTest, SubclassedWindowsReachTheObjectFirstThenTheirOwnProcedure) {
  RegisterTestClass("CWndTestRaw", &RawProc);
  // Created without an object, so "raw create" is logged here already; the log is cleared before
  // the subclassing starts.
  HWND h = ::CreateWindowExA(0, "CWndTestRaw", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  CSubWnd sub;
  g_log.clear();
  ASSERT_TRUE(sub.SubclassWindow(h));
  EXPECT_EQ(CWnd::FromHandlePermanent(h), &sub);
  EXPECT_EQ(::SendMessageA(h, WM_USER + 1, 0, 0), 1101);
  // The object has no entry for this message, so it falls through to RawProc and the result is a
  // plain 102.
  EXPECT_EQ(::SendMessageA(h, WM_USER + 2, 0, 0), 102);
  EXPECT_EQ(g_log, (std::vector<std::string>{"PreSubclassWindow", "obj 1", "raw 1", "raw 2"}));

  EXPECT_EQ(sub.UnsubclassWindow(), h);
  // The window must have its own procedure back, not one that still leads to the object.
  EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(h, GWLP_WNDPROC), &RawProc);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  g_log.clear();
  // 101 without the extra 1000: the object no longer takes part, although the window lives on.
  EXPECT_EQ(::SendMessageA(h, WM_USER + 1, 0, 0), 101);
  EXPECT_EQ(g_log, std::vector<std::string>{"raw 1"});

  // Destroying a subclassed window detaches the object.
  ASSERT_TRUE(sub.SubclassWindow(h));
  ::DestroyWindow(h);
  // The object must forget the handle when the window dies, or its destructor would act on a
  // window that is gone.
  EXPECT_EQ(sub.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

// The object has to be attached before WM_CREATE. If the takeover came after CreateEx had made the
// window, "obj create" would be missing from the log.
TEST(CWndTest, CreatingAWindowOfAnotherClassTakesItOverFromItsFirstMessages) {
  RegisterTestClass("CWndTestRaw", &RawProc);
  CSubWnd wnd;
  g_log.clear();
  ASSERT_TRUE(wnd.CreateEx(0, "CWndTestRaw", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // WM_CREATE reached the object, then the class's own procedure through Default().
  EXPECT_EQ(g_log, (std::vector<std::string>{"PreSubclassWindow", "obj create", "raw create"}));
  EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 1101);
  // The procedure of the window's class is kept here, and it is where Default() sends messages.
  EXPECT_EQ(wnd.m_pfnSuper, &RawProc);
  wnd.DestroyWindow();
}

// ---- The current message ------------------------------------------------------------------------

class CNestWnd : public CWnd {
 public:
  std::vector<std::string> seen;
  // Notes the current message before and after sending another one from inside the handler. The
  // second note shows whether the outer message was restored.
  afx_msg LRESULT OnOuter(WPARAM wParam, LPARAM lParam) {
    Note();
    SendMessage(WM_USER + 21, wParam + 1, lParam + 1);  // a nested message in between
    Note();
    return 0;
  }
  afx_msg LRESULT OnInner(WPARAM, LPARAM) {
    Note();
    return 0;
  }
  void Note() {
    const MSG* m = GetCurrentMessage();
    // Writes offset, wParam and lParam, as in "20/7/70", and adds a remark if the message belongs
    // to a different window.
    seen.push_back(std::to_string(m->message - WM_USER) + "/" + std::to_string(m->wParam) + "/" +
                   std::to_string(m->lParam) + (m->hwnd == m_hWnd ? "" : " other window"));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNestWnd, CWnd)
  ON_MESSAGE(WM_USER + 20, OnOuter)
  ON_MESSAGE(WM_USER + 21, OnInner)
END_MESSAGE_MAP()

TEST(CWndTest, TheCurrentMessageIsTheOuterOneAgainAfterANestedMessage) {
  CNestWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  wnd.SendMessage(WM_USER + 20, 7, 70);
  // The inner message has both parameters raised by one, so 7 and 70 become 8 and 71. The third
  // entry must equal the first.
  EXPECT_EQ(wnd.seen, (std::vector<std::string>{"20/7/70", "21/8/71", "20/7/70"}));
  wnd.DestroyWindow();
  // Outside any message there is none.
  EXPECT_EQ(CWnd::GetCurrentMessage()->message, 0u);
}

// ---- Classes that override the message path, and classes that keep it ------------------------

class CKeepsPathWnd : public CWnd {
 public:
  // Adding one makes the result depend on wParam: 4 gives 5, which a fixed or default result would
  // not.
  afx_msg LRESULT OnUser5(WPARAM wParam, LPARAM) {
    Log("map " + I((long long)wParam));
    return (LRESULT)wParam + 1;
  }
  afx_msg void OnSize(UINT, int cx, int) { Log("size " + I(cx)); }
  afx_msg void OnCmd301() { Log("cmd 301"); }
  afx_msg void OnDestroy() { Log("derived destroy"); }
  DECLARE_MESSAGE_MAP()
};

// One entry for each kind of look-up: a raw message, a cracked one, a command and the window's
// end. The classes below inherit the map and change the path that leads to it.
BEGIN_MESSAGE_MAP(CKeepsPathWnd, CWnd)
  ON_MESSAGE(WM_USER + 5, OnUser5)
  ON_WM_SIZE()
  ON_COMMAND(301, OnCmd301)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class COwnWindowProcWnd : public CKeepsPathWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Logs just the three messages the test sends with a handler behind them, so WM_USER + 6
    // leaves no line here and is checked by its result.
    if (message == WM_USER + 5 || message == WM_SIZE || message == WM_COMMAND) Log("proc");
    if (message == WM_USER + 6) return 60;  // answered before any map
    return CKeepsPathWnd::WindowProc(message, wParam, lParam);
  }
};

class COwnOnWndMsgWnd : public CKeepsPathWnd {
 public:
  // A later point on the path than WindowProc. TRUE means handled, with the answer in *pResult;
  // FALSE from the base class leaves the message to default handling.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_USER + 5 || message == WM_SIZE || message == WM_COMMAND) Log("onwndmsg");
    if (message == WM_USER + 6) {
      *pResult = 61;
      return TRUE;
    }
    return CKeepsPathWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
};

// Derives from a class that overrides WindowProc and overrides nothing itself.
class CInheritsWindowProcWnd : public COwnWindowProcWnd {
 public:
  // Its entry must win over the one in CKeepsPathWnd while the inherited WindowProc still runs
  // first, so the log reads "proc" and then "derived map 4".
  afx_msg LRESULT OnUser5Again(WPARAM wParam, LPARAM) {
    Log("derived map " + I((long long)wParam));
    return 100;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInheritsWindowProcWnd, COwnWindowProcWnd)
  ON_MESSAGE(WM_USER + 5, OnUser5Again)
END_MESSAGE_MAP()

// An override that hands the base class another message than the one it got, or sends a message
// to another window of its class first: each call of the base class's WindowProc gets the
// handler of the window and message it was called with.
class CTranslatingWnd : public CKeepsPathWnd {
 public:
  // Null in b, so a message that a passes on does not travel any further.
  CWnd* m_other = nullptr;
  afx_msg LRESULT OnUser8(WPARAM wParam, LPARAM) {
    Log("map8 " + I((long long)wParam));
    return 80;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Hands on a different message number for wParam 9 alone. A handler looked up for the original
    // message would be the wrong one here.
    if (message == WM_USER + 5 && wParam == 9) return CKeepsPathWnd::WindowProc(WM_USER + 8, wParam, lParam);
    // The nested message looks up a handler for another window of the same class before the base
    // class is called for this one. What it found must not be used for the outer message.
    if (message == WM_USER + 8 && m_other != nullptr) m_other->SendMessage(WM_USER + 5, 1, 0);
    return CKeepsPathWnd::WindowProc(message, wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTranslatingWnd, CKeepsPathWnd)
  ON_MESSAGE(WM_USER + 8, OnUser8)
END_MESSAGE_MAP()

TEST(CWndTest, AnOverrideGetsTheHandlerOfWhatItHandsOn) {
  CTranslatingWnd a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(b.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  a.m_other = &b;
  // The second round meets look-ups that are already cached, and they must lead to the same
  // handlers.
  for (int round = 0; round < 2; round++) {
    g_log.clear();
    EXPECT_EQ(a.SendMessage(WM_USER + 5, 9, 0), 80);
    EXPECT_EQ(a.SendMessage(WM_USER + 5, 4, 0), 5);
    // First b receives WM_USER + 5 with 1 and logs "map 1", then a goes on with its own message
    // and logs "map8 2". The result 80 belongs to the outer message.
    EXPECT_EQ(a.SendMessage(WM_USER + 8, 2, 0), 80);
    EXPECT_EQ(b.SendMessage(WM_USER + 5, 9, 0), 80);
    EXPECT_EQ(g_log, (std::vector<std::string>{"map8 9", "map 4", "map 1", "map8 2", "map8 9"})) << round;
  }
  a.DestroyWindow();
  b.DestroyWindow();
}

// Four classes that override different parts of the message path, or none, are driven by the same
// messages. What the framework remembers about one class must not be applied to another.
TEST(CWndTest, EveryClassGetsItsOwnMessagePathWhetherItOverridesItOrNot) {
  struct Case {
    const char* name;
    // Makes an object of the exact class under test. The lambdas capture nothing, so they convert
    // to plain function pointers.
    CWnd* (*make)();
    LRESULT user5;  // WM_USER + 5 with wParam 4
    LRESULT user6;  // WM_USER + 6: no map handles it
    std::string prefix;
    std::string user5Log;
  };
  const Case cases[] = {
      {"keeps", [] { return (CWnd*)new CKeepsPathWnd; }, 5, 0, "", "map 4"},
      {"own WindowProc", [] { return (CWnd*)new COwnWindowProcWnd; }, 5, 60, "proc", "map 4"},
      {"own OnWndMsg", [] { return (CWnd*)new COwnOnWndMsgWnd; }, 5, 61, "onwndmsg", "map 4"},
      {"inherits WindowProc", [] { return (CWnd*)new CInheritsWindowProcWnd; }, 100, 60, "proc", "derived map 4"},
  };
  // All made first and each message sent to each in turn, twice, so the windows' classes
  // alternate and the second round is answered from what the first one learnt.
  std::vector<CWnd*> wnds;
  for (const Case& c : cases) {
    wnds.push_back(c.make());
    ASSERT_TRUE(wnds.back()->CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) << c.name;
  }
  for (int round = 0; round < 2; round++) {
    for (size_t i = 0; i < wnds.size(); i++) {
      const Case& c = cases[i];
      // Builds the expected log: three handler lines, with the class's prefix before each if it
      // overrides the path. That makes three entries for "keeps" and six for the others.
      std::vector<std::string> want;
      if (!c.prefix.empty()) want.push_back(c.prefix);
      want.push_back(c.user5Log);
      if (!c.prefix.empty()) want.push_back(c.prefix);
      want.push_back("size 33");
      if (!c.prefix.empty()) want.push_back(c.prefix);
      want.push_back("cmd 301");
      g_log.clear();
      EXPECT_EQ(wnds[i]->SendMessage(WM_USER + 5, 4, 0), c.user5) << c.name;
      EXPECT_EQ(wnds[i]->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(33, 44)), 0) << c.name;
      EXPECT_EQ(wnds[i]->SendMessage(WM_COMMAND, 301, 0), 1) << c.name;
      // Adds nothing to the log. 60 comes from WindowProc, 61 from OnWndMsg, and 0 means default
      // handling.
      EXPECT_EQ(wnds[i]->SendMessage(WM_USER + 6, 0, 0), c.user6) << c.name;
      EXPECT_EQ(g_log, want) << c.name << " round " << round;
    }
  }
  // Deleted with its window still up: the window is destroyed by CWnd's destructor, when the
  // object is a CWnd again, so the derived class's handler no longer answers.
  for (CWnd* w : wnds) {
    g_log.clear();
    // The lambdas made these objects with new and a CWnd does not delete itself when its window
    // ends, so the test frees them.
    delete w;
    EXPECT_EQ(g_log, std::vector<std::string>{});
  }
  // And a window destroyed while the object is whole gets the derived class's handler.
  CKeepsPathWnd whole;
  ASSERT_TRUE(whole.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_log.clear();
  whole.DestroyWindow();
  EXPECT_EQ(g_log, std::vector<std::string>{"derived destroy"});
}

// ---- Painting ---------------------------------------------------------------------------------

class CPaintWnd : public CWnd {
 public:
  int paints = 0;
  CRect rcPaint;
  afx_msg void OnPaint() {
    // The constructor begins the paint and the destructor ends it, which marks the area as valid.
    // Without that the window would still count as unpainted at the next UpdateWindow.
    CPaintDC dc(this);
    // Copied out because dc is gone by the time the test looks.
    rcPaint = dc.m_ps.rcPaint;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(200, 10, 20));
    // Drawn after the large fill so that it stays on top, and small enough that both colours can
    // be checked at separate points.
    dc.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255));
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(CWndTest, PaintDCPaintsTheUpdateRegionThroughTheWindowSystem) {
  CPaintWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
  // Sends WM_PAINT at once if something is invalid, so the count can be checked without running a
  // message loop.
  wnd.UpdateWindow();
  ASSERT_EQ(wnd.paints, 1);
  EXPECT_EQ(wnd.rcPaint, CRect(0, 0, 40, 30));
  // The pixels are read from the window's own surface, which shows that the drawing arrived there
  // and not just that OnPaint ran.
  GdiSurface* surface = UserGetWindowSurface(wnd.m_hWnd);
  ASSERT_NE(surface, nullptr);
  // RGB(200, 10, 20) is C8, 0A and 14 in hexadecimal, and the surface keeps red in the highest of
  // the three bytes, unlike a COLORREF. The mask drops the fourth byte. The pixel is at x 20, y
  // 10, outside the blue corner.
  EXPECT_EQ(surface->Row(10)[20] & 0xFFFFFF, 0xC80A14u);
  // The pixel at 1, 1 lies inside the 4 by 4 corner, so it must show the second fill.
  EXPECT_EQ(surface->Row(1)[1] & 0xFFFFFF, 0x0000FFu);

  // Nothing invalid, nothing painted; a part invalid, that part is the paint rectangle.
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 1);
  // FALSE asks for no background erase; the rectangle alone decides what gets painted.
  wnd.InvalidateRect(CRect(2, 3, 10, 12), FALSE);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 2);
  // OnPaint fills the whole client area again, but the paint rectangle must be just the part that
  // was made invalid.
  EXPECT_EQ(wnd.rcPaint, CRect(2, 3, 10, 12));
  wnd.DestroyWindow();
}

}  // namespace
