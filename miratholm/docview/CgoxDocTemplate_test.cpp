// The document template opening documents into desktops: child frames, views and hosted
// windows made in order, desktops switching, documents reused, failures leaving nothing behind,
// and child frames that the system commands cannot close or cycle.
#include "miratholm/docview/CgoxDocTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/docview/DocViewHost.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

std::vector<std::string> g_events;

CString TextOf(HWND h) {
  char buf[256] = {};
  ::GetWindowTextA(h, buf, sizeof(buf));
  return buf;
}

// A main frame of desktops in small: one child frame per desktop, the active one shown.
class CDesktopTestFrame : public CMDIFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return active; }
  void SetActiveDesktopID(int id) override { active = id; }
  void AddChildFrame(CChildFrame* pFrame) override {
    frames.push_back(pFrame);
    g_events.push_back("frame " + std::to_string(pFrame->GetDesktopID()));
  }
  void RemoveChildFrame(CChildFrame* pFrame) override {
    for (auto it = frames.begin(); it != frames.end(); ++it)
      if (*it == pFrame) {
        frames.erase(it);
        break;
      }
  }
  BOOL HasDesktopFrame(int id) override { return FindDesktopFrame(id) != nullptr; }
  CChildFrame* FindDesktopFrame(int id) override {
    for (CChildFrame* f : frames)
      if (f->GetDesktopID() == id) return f;
    return nullptr;
  }
  BOOL ActivateDesktop(int id, BOOL, BOOL) override {
    CChildFrame* f = FindDesktopFrame(id);
    if (f == nullptr) return FALSE;
    MDIActivate(f);
    return TRUE;
  }
  void RenameSelectedPageDesktopTab(const CString& title) override { tab = title; }

  int active = -1;
  std::vector<CChildFrame*> frames;
  CString tab;
};

// The hosted window of pages in these tests: it records what the view tells it.
class CRecordingViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CRecordingViewWnd)
 public:
  void OnInitialUpdate() override {
    CgoxDoc* pDoc = GetDocument();
    g_events.push_back(std::string("hosted ") + (pDoc != nullptr ? (LPCSTR)pDoc->GetUrlInfo().GetUrl() : "(no document)"));
  }
  void OnActivateFrame(BOOL bActive) override { g_events.push_back(bActive ? "shown" : "hidden"); }
};
IMPLEMENT_DYNCREATE(CRecordingViewWnd, CChildViewWnd)

// A web page's hosted window two navigations short of the limit: it takes two further addresses
// in place, then the view makes a fresh one.
class CReusableViewWnd : public CRecordingViewWnd {
  DECLARE_DYNCREATE(CReusableViewWnd)
 public:
  int GetNavigateCount() const override { return m_navigated; }
  BOOL Navigate(const CString& strUrl) override {
    ++m_navigated;
    g_events.push_back("in place " + std::string(strUrl));
    return TRUE;
  }
  int m_navigated = 498;
};
IMPLEMENT_DYNCREATE(CReusableViewWnd, CRecordingViewWnd)

class DocTemplateTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    g_events.clear();
    SetDocHost(&host_);
    SetSchemeViewClass(kSchemePage, RUNTIME_CLASS(CRecordingViewWnd));
    SetSchemeViewClass(kSchemeHttp, RUNTIME_CLASS(CReusableViewWnd));
    frame_ = new CDesktopTestFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    ::SetActiveWindow(frame_->m_hWnd);
    tmpl_ = std::make_unique<CgoxDocTemplate>(2, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CgoxView));
    tmpl_->SetMainFrame(frame_);
  }
  void TearDown() override {
    if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
    tmpl_.reset();
    SetSchemeViewClass(kSchemePage, nullptr);
    SetSchemeViewClass(kSchemeHttp, nullptr);
    SetDocHost(nullptr);
    usertest::Pump();
    UserTest::TearDown();
  }
  int ChildCount() const {
    int n = 0;
    for (HWND h = ::GetWindow(frame_->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }

  CDocViewHost host_;
  CDesktopTestFrame* frame_ = nullptr;
  std::unique_ptr<CgoxDocTemplate> tmpl_;
};

TEST_F(DocTemplateTest, NewDesktopsGetFrameViewAndHostedWindowInOrderAndSwitch) {
  // No active desktop: nothing to open into.
  EXPECT_EQ(tmpl_->OpenInDesktop("page://", -1, 0), nullptr);
  EXPECT_EQ(ChildCount(), 0);

  CgoxDoc* d0 = tmpl_->OpenInDesktop("page://", 0, 0);
  ASSERT_NE(d0, nullptr);
  // The frame joins its main frame first; the hosted window is made once the page is there.
  ASSERT_GE(g_events.size(), 2u);
  EXPECT_EQ(g_events[0], "frame 0");
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "hosted page://"), g_events.end());
  EXPECT_EQ(frame_->active, 0);
  CChildFrame* f0 = frame_->FindDesktopFrame(0);
  ASSERT_NE(f0, nullptr);
  EXPECT_EQ(f0->GetStyle() & ~(DWORD)WS_MAXIMIZE, CChildFrame::kStyle);
  EXPECT_TRUE(f0->IsZoomed());
  EXPECT_EQ(f0->GetGoxDoc(), d0);
  EXPECT_EQ(d0->GetChildFrame(), f0);
  EXPECT_EQ(d0->GetMainFrame(), frame_);
  EXPECT_EQ(TextOf(f0->m_hWnd), d0->GetTitle());
  EXPECT_EQ(frame_->tab, d0->GetTitle());

  g_events.clear();
  CgoxDoc* d1 = tmpl_->OpenInDesktop("page://", 1, 0);
  ASSERT_NE(d1, nullptr);
  EXPECT_NE(d1, d0);
  EXPECT_EQ(frame_->active, 1);
  EXPECT_EQ(tmpl_->GetGoxDocCount(), 2);
  // The desktop left behind hides its hosted window.
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "hidden"), g_events.end());
  EXPECT_FALSE(::IsWindowVisible(FindGoxView(d0)->GetHostedWnd()->m_hWnd));

  // Back to desktop 0 through the main frame.
  ASSERT_TRUE(frame_->ActivateDesktop(0, TRUE, TRUE));
  EXPECT_EQ(frame_->active, 0);
  EXPECT_TRUE(::IsWindowVisible(FindGoxView(d0)->GetHostedWnd()->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(FindGoxView(d1)->GetHostedWnd()->m_hWnd));

  // Deactivated while another desktop is the active one: the active id stays.
  frame_->active = 7;
  f0->SendMessage(WM_MDIACTIVATE, (WPARAM)f0->m_hWnd, (LPARAM)frame_->FindDesktopFrame(1)->m_hWnd);
  EXPECT_EQ(frame_->active, 7);

  // A frame going takes its document.
  frame_->FindDesktopFrame(1)->DestroyWindow();
  EXPECT_EQ(tmpl_->GetGoxDocCount(), 1);
  EXPECT_EQ(FindGoxView(d0)->GetGoxDoc(), d0);
}

TEST_F(DocTemplateTest, ExistingDesktopsReuseTheirDocumentAndFailuresLeaveFramesAsTheyWere) {
  CgoxDoc* d0 = tmpl_->OpenInDesktop("page://", 0, 0);
  ASSERT_NE(d0, nullptr);
  HWND hosted = FindGoxView(d0)->GetHostedWnd()->m_hWnd;
  g_events.clear();
  // "page://" into the desktop makes its document a new page again, in a fresh hosted window.
  EXPECT_EQ(tmpl_->OpenInDesktop("page://", 0, 0), d0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "hosted page://"), 1);
  EXPECT_FALSE(::IsWindow(hosted));
  EXPECT_TRUE(FindGoxView(d0)->HasHostedWindow());
  EXPECT_EQ(ChildCount(), 1);

  // A URL that cannot open: in an existing desktop the frame stays, in a new one none is left.
  struct Case {
    const char* url;
    int desktop;
    int frames;
  };
  for (const Case& c : {Case{"module://01", 0, 1}, Case{"module://", 2, 1}, Case{"nonsense", 3, 1}}) {
    EXPECT_EQ(tmpl_->OpenInDesktop(c.url, c.desktop, 0), nullptr) << c.url;
    EXPECT_EQ(ChildCount(), c.frames) << c.url;
  }
  EXPECT_EQ(tmpl_->GetGoxDocCount(), 1);
  EXPECT_FALSE(frame_->HasDesktopFrame(2));
  EXPECT_EQ(frame_->FindDesktopFrame(0)->GetGoxDoc(), d0);
}

// An opening asked to keep out of the recent list (kOpenNoRecent) keeps out of it, whether the
// desktop's document is new or reused, and still takes the location's title.
TEST_F(DocTemplateTest, AnOpeningMarkedOffTheRecentListKeepsOffIt) {
  struct CountingHost : CDocViewHost {
    int recent = 0;
    BOOL AddToRecentList(CgoxDoc*) override {
      ++recent;
      return TRUE;
    }
  } counting;
  SetDocHost(&counting);
  const struct {
    int desktop;
    UINT flags;
    int recent;
  } cases[] = {{0, kOpenNoRecent, 0}, {1, 0, 1}, {0, kOpenNoRecent, 0}, {1, 0, 1}};  // new, new, reused, reused
  CString moduleTitle;
  moduleTitle.LoadString(47291);
  ASSERT_FALSE(moduleTitle.IsEmpty());
  for (const auto& c : cases) {
    counting.recent = 0;
    CgoxDoc* doc = tmpl_->OpenInDesktop("module://0", c.desktop, c.flags);
    ASSERT_NE(doc, nullptr) << c.desktop << c.flags;
    EXPECT_EQ(counting.recent, c.recent) << c.desktop << " " << c.flags;
    EXPECT_EQ(doc->GetTitle(), moduleTitle) << "the location's title either way";
    doc->SetTitle("before");  // the next opening of the desktop must title it again
  }
  SetDocHost(&host_);
}

// A web page's window takes the desktop's next web addresses in place while it will; then, and
// for a page of another scheme, a fresh window replaces it.
TEST_F(DocTemplateTest, AWebPagesWindowTakesTheNextAddressesInPlaceWhileItWill) {
  const struct {
    const char* url;
    bool sameWindow;
    const char* event;
  } steps[] = {
      {"http://127.0.0.1/a", false, "hosted http://127.0.0.1/a"},
      {"http://127.0.0.1/b", true, "in place http://127.0.0.1/b"},
      {"http://127.0.0.1/c", true, "in place http://127.0.0.1/c"},
      {"http://127.0.0.1/d", false, "hosted http://127.0.0.1/d"},  // it took its two
      {"http://127.0.0.1/e", true, "in place http://127.0.0.1/e"},
      {"page://", false, "hosted page://"},
  };
  // The desktop's document takes each address as its owner loads it into the same frame.
  CgoxDoc* doc = tmpl_->OpenInDesktop("page://", 0, 0);
  ASSERT_NE(doc, nullptr);
  CgoxView* view = FindGoxView(doc);
  ASSERT_NE(view, nullptr);
  HWND hosted = view->GetHostedWnd()->m_hWnd;
  for (const auto& c : steps) {
    g_events.clear();
    CUrlInfo url;
    ASSERT_TRUE(url.Parse(c.url)) << c.url;
    doc->SetUrlInfo(url);
    view->OnInitialUpdate();
    CWnd* now = view->GetHostedWnd();
    ASSERT_NE(now, nullptr) << c.url;
    EXPECT_EQ(::IsWindow(hosted) != FALSE, c.sameWindow) << c.url;
    EXPECT_EQ(now->m_hWnd == hosted, c.sameWindow) << c.url;
    hosted = now->m_hWnd;
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), c.event), g_events.end()) << c.url;
    EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(), [](const std::string& e) { return e.rfind("hosted", 0) == 0; }),
              c.sameWindow ? 0 : 1)
        << c.url;
  }
}

TEST_F(DocTemplateTest, ChildFramesIgnoreCloseAndCycleAndShowTheModifiedLevel) {
  CgoxDoc* d0 = tmpl_->OpenInDesktop("page://", 0, 0);
  CgoxDoc* d1 = tmpl_->OpenInDesktop("page://", 1, 0);
  ASSERT_NE(d0, nullptr);
  ASSERT_NE(d1, nullptr);
  CChildFrame* f1 = frame_->FindDesktopFrame(1);
  for (UINT cmd : {SC_CLOSE, SC_NEXTWINDOW, SC_PREVWINDOW}) f1->SendMessage(WM_SYSCOMMAND, cmd, 0);
  EXPECT_TRUE(::IsWindow(f1->m_hWnd));
  EXPECT_EQ(frame_->active, 1);
  // Ctrl+F4 and Ctrl+F6 reach the child as the same system commands.
  MSG m = {};
  m.hwnd = frame_->m_hWnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_F4;
  UserInjectKey(VK_CONTROL, TRUE, nullptr, 0);
  usertest::Pump();
  EXPECT_TRUE(frame_->PreTranslateMessage(&m));
  m.wParam = VK_F6;
  EXPECT_TRUE(frame_->PreTranslateMessage(&m));
  UserInjectKey(VK_CONTROL, FALSE, nullptr, 0);
  usertest::Pump();
  EXPECT_TRUE(::IsWindow(f1->m_hWnd));
  EXPECT_EQ(frame_->active, 1);

  d1->SetModifiedLevel(2, TRUE, TRUE);
  EXPECT_EQ(TextOf(f1->m_hWnd), d1->GetTitle() + "**");
  d1->SetModifiedLevel(0, TRUE, TRUE);
  EXPECT_EQ(TextOf(f1->m_hWnd), d1->GetTitle());
}

}  // namespace

// A web page's hosted window that knows one symbol and records how it was asked.
class CSymbolPageViewWnd : public CRecordingViewWnd {
  DECLARE_DYNCREATE(CSymbolPageViewWnd)
 public:
  BOOL AcceptsTypedSymbol(const CString& strSymbol, BOOL bApply) override {
    asked.push_back(std::string(strSymbol) + (bApply ? " apply" : " ask"));
    return strSymbol == "2330.TW";
  }
  static std::vector<std::string> asked;
};
IMPLEMENT_DYNCREATE(CSymbolPageViewWnd, CRecordingViewWnd)
std::vector<std::string> CSymbolPageViewWnd::asked;

TEST_F(DocTemplateTest, ATypedSymbolGoesToAWebPageOnlyWhenItsWindowKnowsIt) {
  for (int scheme : {kSchemeHttp, kSchemeHttpF10, kSchemeHttp2}) SetSchemeViewClass(scheme, RUNTIME_CLASS(CSymbolPageViewWnd));
  const struct {
    const char* url;
    const char* symbol;
    BOOL apply;
    BOOL accepted;
    const char* asked;  // what the hosted window was asked, "" for nothing
  } cases[] = {
      {"http://127.0.0.1/a", "2330.TW", TRUE, TRUE, "2330.TW apply"},
      {"http://127.0.0.1/a", "9999.XX", TRUE, FALSE, "9999.XX apply"},
      {"http2://127.0.0.1/a", "2330.TW", FALSE, TRUE, "2330.TW ask"},
      {"http-F10://127.0.0.1/a", "9999.XX", FALSE, FALSE, "9999.XX ask"},
      // A scheme without a window of its own takes no symbol.
      {"ohttp://127.0.0.1/a", "2330.TW", TRUE, FALSE, ""},
  };
  CgoxDoc* doc = tmpl_->OpenInDesktop("page://", 0, 0);
  ASSERT_NE(doc, nullptr);
  CgoxView* view = FindGoxView(doc);
  ASSERT_NE(view, nullptr);
  for (const auto& c : cases) {
    CUrlInfo url;
    ASSERT_TRUE(url.Parse(c.url)) << c.url;
    doc->SetUrlInfo(url);
    view->OnInitialUpdate();
    CSymbolPageViewWnd::asked.clear();
    const CString symbol(c.symbol);
    EXPECT_EQ(view->AcceptsTypedSymbol(&symbol, c.apply), c.accepted) << c.url << " " << c.symbol;
    EXPECT_EQ(CSymbolPageViewWnd::asked.empty() ? std::string() : CSymbolPageViewWnd::asked.front(), c.asked) << c.url;
  }
  for (int scheme : {kSchemeHttp, kSchemeHttpF10, kSchemeHttp2}) SetSchemeViewClass(scheme, nullptr);
}
