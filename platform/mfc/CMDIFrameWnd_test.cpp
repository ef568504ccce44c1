// MDI frames and their children: activation, cycling, closing, the window menu, maximised
// state, injected clicks and keys, and documents opened by a template into child frames.
#include "platform/mfc/CMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

std::vector<std::string> g_log;

CString TextOf(HWND h) {
  char buf[256] = {};
  ::GetWindowTextA(h, buf, sizeof(buf));
  return buf;
}

class CLogChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CLogChild)
 public:
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate) {
    g_log.push_back(std::string(bActivate ? "+" : "-") + (LPCTSTR)TextOf(m_hWnd));
    CMDIChildWnd::OnMDIActivate(bActivate, pActivate, pDeactivate);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLogChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CLogChild, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

// The framework's message loop in small: keys pass the frames' PreTranslateMessage first.
void PumpFramework() {
  MSG m;
  for (int n = 0; n < 10000 && ::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) break;
    if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

class MDITest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    g_log.clear();
    frame_ = new CMDIFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 480)));
    ASSERT_NE(frame_->m_hWndMDIClient, nullptr);
    ::SetActiveWindow(frame_->m_hWnd);
  }
  void TearDown() override {
    if (::IsWindow(frame_hwnd())) frame_->DestroyWindow();
    PumpFramework();
    UserTest::TearDown();
  }
  HWND frame_hwnd() const { return frame_ != nullptr ? frame_->m_hWnd : nullptr; }
  CLogChild* Child(const char* title) {
    auto* c = new CLogChild;
    EXPECT_TRUE(c->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame_));
    return c;
  }
  CString Active() {
    CMDIChildWnd* a = frame_->MDIGetActive();
    return a != nullptr ? TextOf(a->m_hWnd) : CString("(none)");
  }
  DWORD Next(DWORD gap = 1000) { return time_ += gap; }
  void Key(UINT vk, bool ctrl, bool shift = false) {
    if (ctrl) UserInjectKey(VK_CONTROL, TRUE, nullptr, 0, Next());
    if (shift) UserInjectKey(VK_SHIFT, TRUE, nullptr, 0, Next(10));
    UserInjectKey(vk, TRUE, nullptr, 0, Next(10));
    UserInjectKey(vk, FALSE, nullptr, 0, Next(10));
    if (shift) UserInjectKey(VK_SHIFT, FALSE, nullptr, 0, Next(10));
    if (ctrl) UserInjectKey(VK_CONTROL, FALSE, nullptr, 0, Next(10));
    PumpFramework();
  }
  void ClickAt(HWND h, CPoint p) {
    ::ClientToScreen(h, &p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Next());
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
    PumpFramework();
  }
  CMDIFrameWnd* frame_ = nullptr;
  DWORD time_ = 100000;
};

TEST_F(MDITest, ChildrenActivateInTurnCycleAndHandOnWhenClosed) {
  CMenu windowMenu;
  ASSERT_TRUE(windowMenu.CreatePopupMenu());
  windowMenu.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  frame_->MDISetMenu(nullptr, &windowMenu);

  CLogChild* a = Child("A");
  CLogChild* b = Child("B");
  CLogChild* c = Child("C");
  // The child going inactive hears it before the one becoming active.
  EXPECT_EQ(g_log, (std::vector<std::string>{"+A", "-A", "+B", "-B", "+C"}));
  EXPECT_EQ(Active(), "C");
  EXPECT_TRUE(::IsChild(c->m_hWnd, ::GetFocus()) || ::GetFocus() == c->m_hWnd);
  EXPECT_EQ(a->GetMDIFrame(), frame_);
  EXPECT_EQ(frame_->GetActiveFrame(), c);

  // The window menu lists the children under a separator, the active one checked; an entry
  // activates its child.
  ASSERT_EQ(windowMenu.GetMenuItemCount(), 5);
  CString text;
  windowMenu.GetMenuString(4, text, MF_BYPOSITION);
  EXPECT_EQ(text, "&3 C");
  EXPECT_TRUE(windowMenu.GetMenuState(AFX_IDM_FIRST_MDICHILD + 2, MF_BYCOMMAND) & MF_CHECKED);
  frame_->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(Active(), "A");

  // Going to the next child again and again visits every child before coming back.
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    frame_->MDINext();
    visited.push_back((LPCTSTR)Active());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"C", "B", "A"}));
  frame_->MDIPrev();
  EXPECT_EQ(Active(), "B");

  // Closing the active child activates another one; the ids and the menu follow.
  b->SendMessage(WM_CLOSE);
  EXPECT_NE(Active(), "(none)");
  EXPECT_NE(Active(), "B");
  EXPECT_EQ(windowMenu.GetMenuItemCount(), 4);
  EXPECT_EQ(::GetDlgCtrlID(a->m_hWnd), AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(::GetDlgCtrlID(c->m_hWnd), AFX_IDM_FIRST_MDICHILD + 1);
  a->DestroyWindow();
  EXPECT_EQ(Active(), "C");
  c->DestroyWindow();
  EXPECT_EQ(Active(), "(none)");
  EXPECT_EQ(windowMenu.GetMenuItemCount(), 1);
  frame_->MDISetMenu(nullptr, nullptr);
}

TEST_F(MDITest, MaximisedStateCarriesOverAndFollowsTheClient) {
  CLogChild* a = Child("A");
  frame_->MDIMaximize(a);
  BOOL maximized = FALSE;
  EXPECT_EQ(frame_->MDIGetActive(&maximized), a);
  EXPECT_TRUE(maximized);
  CLogChild* b = Child("B");
  EXPECT_TRUE(b->IsZoomed());
  EXPECT_FALSE(a->IsZoomed());
  frame_->MDIActivate(a);
  EXPECT_TRUE(a->IsZoomed());
  EXPECT_FALSE(b->IsZoomed());

  frame_->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
  CRect client, child;
  ::GetClientRect(frame_->m_hWndMDIClient, &client);
  a->GetWindowRect(&child);
  EXPECT_EQ(child.Size(), client.Size());

  // Tiling restores the maximised child and gives each its share side by side.
  frame_->MDITile(MDITILE_VERTICAL);
  EXPECT_FALSE(a->IsZoomed());
  CRect ra, rb;
  a->GetWindowRect(&ra);
  b->GetWindowRect(&rb);
  EXPECT_EQ(ra.Width() + rb.Width(), client.Width());
  EXPECT_EQ(ra.Height(), client.Height());
  frame_->MDICascade();
  a->GetWindowRect(&ra);
  b->GetWindowRect(&rb);
  EXPECT_NE(ra.TopLeft(), rb.TopLeft());
}

TEST_F(MDITest, ClicksAndKeysActivateCycleAndCloseChildren) {
  CLogChild* a = Child("A");
  CLogChild* b = Child("B");
  HWND ha = a->m_hWnd;
  // B cascades below and right of A: A's top-left corner is still A's.
  ClickAt(ha, CPoint(3, 3));
  EXPECT_EQ(Active(), "A");
  Key(VK_F6, true);
  EXPECT_EQ(Active(), "B");
  Key(VK_F6, true, true);
  EXPECT_EQ(Active(), "A");
  Key(VK_F6, false);  // without Ctrl nothing changes
  EXPECT_EQ(Active(), "A");
  Key(VK_F4, true);
  EXPECT_FALSE(::IsWindow(ha));
  EXPECT_EQ(Active(), "B");
  (void)b;
}

// ---- Documents in child frames ---------------------------------------------------------------

int g_docs = 0;
std::vector<std::string> g_route;

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  CTestDoc() { ++g_docs; }
  ~CTestDoc() override { --g_docs; }
  BOOL OnOpenDocument(LPCTSTR path) override {
    if (CString(path) == "bad") return FALSE;
    return CDocument::OnOpenDocument(path);
  }
  afx_msg void OnDocCommand() { g_route.push_back("doc"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(5001, OnDocCommand)
END_MESSAGE_MAP()

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  int initialUpdates = 0;
  void OnInitialUpdate() override { ++initialUpdates; }
  afx_msg void OnViewCommand() { g_route.push_back("view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
  ON_COMMAND(5002, OnViewCommand)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("MDITestApp") {}
};

TEST_F(MDITest, TemplateOpensDocumentsIntoChildFramesWithTheirViews) {
  CTestApp app;
  app.m_pMainWnd = frame_;
  auto* tmpl = new CMultiDocTemplate(7000, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTestView));
  app.AddDocTemplate(tmpl);

  CDocument* d1 = tmpl->OpenDocumentFile(nullptr);
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->GetTitle(), "Untitled");
  CDocument* d2 = tmpl->OpenDocumentFile("folder/quote.page");
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->GetTitle(), "quote.page");
  EXPECT_EQ(g_docs, 2);

  // Each document has a frame in the client with one view, initialised once, active.
  CMDIChildWnd* active = frame_->MDIGetActive();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetActiveDocument(), d2);
  POSITION pos = d2->GetFirstViewPosition();
  auto* view = dynamic_cast<CTestView*>(d2->GetNextView(pos));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->initialUpdates, 1);
  EXPECT_EQ(view->GetParentFrame(), active);
  EXPECT_EQ(TextOf(active->m_hWnd), "quote.page");

  // Commands given to the main frame reach the active view, then its document.
  frame_->SendMessage(WM_COMMAND, 5002);
  frame_->SendMessage(WM_COMMAND, 5001);
  EXPECT_EQ(g_route, (std::vector<std::string>{"view", "doc"}));

  // A document that cannot open leaves no frame behind.
  int frames = 0;
  for (HWND h = ::GetWindow(frame_->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) ++frames;
  EXPECT_EQ(tmpl->OpenDocumentFile("bad"), nullptr);
  int after = 0;
  for (HWND h = ::GetWindow(frame_->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) ++after;
  EXPECT_EQ(after, frames);
  EXPECT_EQ(g_docs, 2);

  // Closing a frame takes its document with it; the other frame becomes active.
  active->SendMessage(WM_CLOSE);
  EXPECT_EQ(g_docs, 1);
  ASSERT_NE(frame_->MDIGetActive(), nullptr);
  EXPECT_EQ(frame_->MDIGetActive()->GetActiveDocument(), d1);

  // The application closes what is left.
  app.CloseAllDocuments(FALSE);
  EXPECT_EQ(g_docs, 0);
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
  app.m_pMainWnd = nullptr;
}

}  // namespace
