// The trade desktop's view over a trade layout: groups shown as tabs (views made when first
// shown, or at once), the old group's settings and selected tab written back on a switch, the
// single-view group, the order bar's kinds per trade type, the trade service and the hand-over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/docview/DocViewHost.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

// A trade view that counts its settings: "Count" read on load, written one more on save.
class CCountingTradeView : public CViewBase {
  DECLARE_DYNCREATE(CCountingTradeView)
 public:
  void DoPropExchange(CXTPPropExchange* pPX) override {
    if (pPX->IsLoading()) {
      PX_Int(pPX, "Count", count, 0);
      ++loads;
    } else {
      int next = count + 1;
      PX_Int(pPX, "Count", next, 0);
    }
  }
  void SetTradeService(LPCSTR id, BOOL connected) override {
    service = id;
    this->connected = connected;
  }
  void TakeHandover(CPtrArray* pList) override { handed = pList != nullptr ? (int)pList->GetSize() : 0; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CViewBase::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    CString text;
    text.Format("view %d, settings %d", GetDlgCtrlID() - AFX_IDW_PANE_FIRST, count);
    dc.TextOut(10, 10, text);
    return 0;
  }
  BOOL OnViewShown(BOOL bShown) override {
    shown.push_back(bShown);
    return TRUE;
  }
  int count = 0, loads = 0, handed = -1;
  std::vector<BOOL> shown;
  CString service;
  BOOL connected = FALSE;
};
IMPLEMENT_DYNCREATE(CCountingTradeView, CViewBase)

class CCountedHandover : public CHandoverObject {
 public:
  explicit CCountedHandover(int* released) : released_(released) {}
  void Release(int nHow) override {
    *released_ += nHow;
    delete this;
  }

 private:
  int* released_;
};

class CTestTradeBar : public CDesktopTradeBar {
 public:
  BOOL TradeBarCreate(CWnd* pParent) override {
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)), "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), pParent, 4711);
  }
  BOOL HasActiveTradeDlg() const override { return TRUE; }
  void ChangeTrade(int nKind, BOOL bReset) override {
    CDesktopTradeBar::ChangeTrade(nKind, bReset);
    changes.push_back({nKind, bReset});
  }
  void NotifyTradeService(const CString& id, BOOL connected, int) override { told.push_back(id + (connected ? "+" : "-")); }
  void ForceTrade(int kind) { m_nTrade = kind; }
  std::vector<std::pair<int, BOOL>> changes;
  std::vector<CString> told;
};

// A bar layout handler that records its bar and key and puts each form 5 pixels in.
class CInsetBarLayout : public CTradeBarLayout {
  DECLARE_DYNCREATE(CInsetBarLayout)
 public:
  void LayoutForm(CWnd* pForm, int cx, int cy) override { pForm->MoveWindow(5, 0, cx - 5, cy); }
};
IMPLEMENT_DYNCREATE(CInsetBarLayout, CTradeBarLayout)

class CTradeHost : public ITradeLayoutHost {
 public:
  std::vector<CString> GetTradeServiceIds() override { return {"TS1"}; }
  BOOL WriteFrameOrders(void* frame, const CString& xml) override {
    writtenFor = frame;
    written = xml;
    return TRUE;
  }
  void* writtenFor = nullptr;
  CString written;
  CString GetLayoutXML(DWORD, const CString&) override { return layout; }
  CString GetMenuXML(DWORD, const CString&) override { return "<TradeMenu/>"; }
  void CancelPendingRequest() override { ++cancels; }
  BOOL IsServiceConnected(const CString& id) override { return id == key; }
  CDesktopTradeBar* CreateTradeBar() override { return withBar ? new CTestTradeBar : nullptr; }
  CString layout;
  CString key = "TS1";
  int cancels = 0;
  bool withBar = true;
};

class CTradeTestFrame : public CMDIFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return active; }
  void SetActiveDesktopID(int id) override { active = id; }
  void AddChildFrame(CChildFrame* f) override { frames.push_back(f); }
  void RemoveChildFrame(CChildFrame* f) override {
    for (auto it = frames.begin(); it != frames.end(); ++it)
      if (*it == f) {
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
  void SetTradeView(CLombView* v) override { tradeView = v; }
  CObject* FindTradePaneObject(LPCSTR) override { return layout; }
  CString GetActiveTradePaneKey() override { return key; }

  CString key = "TS1";
  int active = -1;
  std::vector<CChildFrame*> frames;
  CLombView* tradeView = nullptr;
  CTradeLayoutDoc* layout = nullptr;
};

const char kLayout[] =
    "<GroupDocs><TradeBar/>"
    "<GroupDoc><ID>508</ID><ViewCount>3</ViewCount><InitView>1</InitView><OrderBucket>508,2</OrderBucket>"
    "<View-0 Class=\"CCountingTradeView\" Description=\"Orders\"/>"
    "<View-1 Class=\"CCountingTradeView\" Description=\"Fills\" Count=\"5\"/>"
    "<View-2 Class=\"CCountingTradeView\" Description=\"Stock\"/></GroupDoc>"
    "<GroupDoc><ID>501</ID><ViewCount>3</ViewCount><PreCreate>1</PreCreate>"
    "<View-0 Class=\"CCountingTradeView\" Description=\"A\"/>"
    "<View-1 Class=\"CNoSuchView\" Description=\"Gone\"/>"
    "<View-2 Class=\"CLombView\" Description=\"NotAView\"/></GroupDoc>"
    "<GroupDoc><ID>505</ID><ViewCount>1</ViewCount><HtmlMode>1</HtmlMode>"
    "<View-0 Class=\"CCountingTradeView\" Description=\"Web\"/></GroupDoc>"
    "<GroupDoc><ID>502</ID><ViewCount>2</ViewCount>"
    "<View-0 Class=\"CViewTabContainer\" Description=\"Box\" ViewData=\"2\">"
    "<View-0 Class=\"CCountingTradeView\" Description=\"In0\"/><View-1 Class=\"CCountingTradeView\" Description=\"In1\"/>"
    "</View-0><View-1 Class=\"CCountingTradeView\" Description=\"Plain\"/></GroupDoc>"
    "</GroupDocs>";

class LombViewTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    host_.layout = kLayout;
    SetTradeLayoutHost(&host_);
    SetDocHost(&docHost_);
    DealMgrStart();
    layout_ = std::make_unique<CTradeLayoutDoc>(TRUE);
    ASSERT_TRUE(layout_->Load(0, "TS1"));
    frame_ = new CTradeTestFrame;
    frame_->key = host_.key;
    frame_->layout = layout_.get();
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    frameWnd_ = frame_->m_hWnd;
    tmpl_ = std::make_unique<CgoxDocTemplate>(3, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLombView));
    tmpl_->SetMainFrame(frame_);
    CgoxDoc* doc = tmpl_->OpenInDesktop(nullptr, 3, 0);
    ASSERT_NE(doc, nullptr);
    view_ = frame_->tradeView;
    ASSERT_NE(view_, nullptr) << "the view registers with its main frame";
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->DestroyWindow();
    tmpl_.reset();
    usertest::Pump();
    GetTradeGroupRegistry()->Clear();
    DealMgrStop();
    SetDocHost(nullptr);
    SetTradeLayoutHost(nullptr);
    UserTest::TearDown();
  }
  CCountingTradeView* Tab(int i) { return dynamic_cast<CCountingTradeView*>(view_->GetTabView(i)); }
  // The view section's "Count" in the layout.
  int StoredCount(int group, int index) {
    std::unique_ptr<CXTPPropExchange> g(FindTradeGroupSection(layout_.get(), group));
    if (!g) return -1;
    CString name;
    name.Format("View-%d", index);
    std::unique_ptr<CXTPPropExchange> v(g->GetSection(name));
    return v ? ReadTradeLayoutInt(v.get(), "Count", -1) : -1;
  }

  CTradeHost host_;
  CDocViewHost docHost_;
  std::unique_ptr<CTradeLayoutDoc> layout_;
  CTradeTestFrame* frame_ = nullptr;
  HWND frameWnd_ = nullptr;
  std::unique_ptr<CgoxDocTemplate> tmpl_;
  CLombView* view_ = nullptr;
};

TEST_F(LombViewTest, GroupsShowAsTabsAndASwitchWritesTheOldGroupBack) {
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  ASSERT_EQ(view_->GetTabCount(), 3);
  EXPECT_EQ(view_->GetTabCaption(0), "Orders");
  EXPECT_EQ(view_->GetTabCaption(3), "");
  EXPECT_EQ(view_->GetSelectedTab(), 1) << "the group's InitView";
  EXPECT_EQ(view_->m_ptViewLocations[kLocOrderBucket].x, 508);
  EXPECT_EQ(view_->m_ptViewLocations[kLocOrderBucket].y, 2);
  EXPECT_EQ(Tab(0), nullptr) << "views are made when their tab is first shown";
  ASSERT_NE(Tab(1), nullptr);
  EXPECT_EQ(Tab(1)->count, 5) << "the view read its settings";
  EXPECT_EQ(Tab(1)->GetInitialUpdateCount(), 1);
  EXPECT_EQ(view_->GetActiveTabWindow(), Tab(1));
  EXPECT_EQ(view_->GetActiveTabTitle(), "Fills");

  // Selecting a tab (0x5C3) makes its view and hands the waiting objects over.
  int released = 0;
  view_->m_pHandoverList = new CPtrArray;
  view_->m_pHandoverList->Add(new CCountedHandover(&released));
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 2);
  ASSERT_NE(Tab(2), nullptr);
  EXPECT_EQ(Tab(2)->handed, 1);
  EXPECT_EQ(released, 1) << "released with argument 1";
  EXPECT_EQ(view_->m_pHandoverList, nullptr);
  EXPECT_TRUE(::IsWindowVisible(Tab(2)->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(Tab(1)->m_hWnd));
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 1);
  EXPECT_EQ(Tab(1)->GetInitialUpdateCount(), 2) << "a view runs its initial update each time its tab shows";
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 2);

  // Another group: the views' settings and the selected tab go back into the layout; a
  // PreCreate group makes its views at once, and entries that name no trade view get none.
  const int cancelsBefore = host_.cancels;
  ASSERT_TRUE(view_->SetTradeType(1));
  usertest::Pump();
  EXPECT_GT(host_.cancels, cancelsBefore);
  EXPECT_EQ(StoredCount(508, 1), 6);
  EXPECT_EQ(StoredCount(508, 2), 1);
  EXPECT_EQ(StoredCount(508, 0), -1) << "a view never made writes nothing";
  ASSERT_EQ(view_->GetTabCount(), 3);
  EXPECT_NE(Tab(0), nullptr);
  EXPECT_EQ(Tab(1), nullptr) << "an unknown class";
  EXPECT_EQ(Tab(2), nullptr) << "a class that is no trade view";

  // Back: the tab selected last is selected again, its settings read back.
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  EXPECT_EQ(view_->GetSelectedTab(), 2);
  ASSERT_NE(Tab(2), nullptr);
  EXPECT_EQ(Tab(2)->count, 1);

  EXPECT_FALSE(view_->SetTradeType(13));
  // No group at all (the rights leave none): the shown group is written back and goes.
  EXPECT_TRUE(view_->SetTradeType(-1));
  usertest::Pump();
  EXPECT_EQ(view_->GetTabCount(), 0);
  EXPECT_EQ(view_->m_nTradeType, -1);
  EXPECT_EQ(StoredCount(508, 2), 2);
  // A type whose group the layout lacks shows no tabs.
  EXPECT_TRUE(view_->SetTradeType(3));
  usertest::Pump();
  EXPECT_EQ(view_->GetTabCount(), 0);
  EXPECT_EQ(view_->GetActiveTabWindow(), nullptr);
  EXPECT_EQ(view_->GetActiveTabTitle(), "");
}

// The view of the tab shown becomes the frame's active view, the desktop's document answering the
// commands it leaves; a group that goes hands the part back to the desktop view, never leaving a
// view that is gone.
// The print commands reach the desktop's view itself while a tab's view is the frame's active
// view: the frame names the desktop's view as their handler.
TEST_F(LombViewTest, ThePrintCommandsReachTheDesktopsViewWhileATabIsActive) {
  auto* child = dynamic_cast<CChildFrame*>(view_->GetParentFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 1);
  ASSERT_NE(Tab(1), nullptr);
  ASSERT_EQ(child->GetActiveView(), Tab(1));
  for (UINT id : {UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_DIRECT), UINT(ID_FILE_PRINT_PREVIEW)}) {
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(child->OnCmdMsg(id, static_cast<int>(CN_COMMAND), nullptr, &info)) << id;
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(view_)) << id;
  }
}

TEST_F(LombViewTest, TheShownTabsViewIsTheFramesActiveViewOfTheDesktopsDocument) {
  auto* child = dynamic_cast<CChildFrame*>(view_->GetParentFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  ASSERT_NE(Tab(1), nullptr);
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 2);  // made now: shown, not yet active
  view_->GetGoxDoc()->SetTitle("Trade");
  child->SetWindowText("Trade");
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 1);
  EXPECT_EQ(child->GetActiveView(), Tab(1));
  // The tab's view has the part: the document's title goes, and the frame's with it.
  EXPECT_TRUE(view_->GetGoxDoc()->GetTitle().IsEmpty());
  CString caption;
  child->GetWindowText(caption);
  EXPECT_TRUE(caption.IsEmpty()) << caption;
  EXPECT_EQ(child->GetGoxView(), view_) << "the document view is still the frame's own";
  EXPECT_EQ(child->GetGoxDoc(), view_->GetGoxDoc());
  // The document's commands still reach it through the active tab's view.
  struct Probe : CCmdUI {
    BOOL enabled = -1;
    void Enable(BOOL on) override { enabled = on; }
  } probe;
  probe.m_nID = 6301;
  EXPECT_TRUE(child->OnCmdMsg(6301, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr));
  EXPECT_EQ(probe.enabled, TRUE);
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 2);
  EXPECT_EQ(child->GetActiveView(), Tab(2));

  // The main frame's word that the desktop is shown again reaches the active tab's view alone.
  child->NotifyTradeViewShown(TRUE);
  EXPECT_EQ(Tab(2)->shown, std::vector<BOOL>{TRUE});
  EXPECT_TRUE(Tab(1)->shown.empty());

  // A group without tabs leaves the desktop view active; the pre-made group's first tab takes
  // the part when it is shown.
  ASSERT_TRUE(view_->SetTradeType(3));
  EXPECT_EQ(child->GetActiveView(), view_);
  usertest::Pump();
  child->NotifyTradeViewShown(TRUE);  // no trade view active: nothing to tell
  ASSERT_TRUE(view_->SetTradeType(1));
  usertest::Pump();
  ASSERT_NE(Tab(0), nullptr);
  EXPECT_EQ(child->GetActiveView(), Tab(0));
}

// A tab container's shown view, not the container, is the frame's active view; the part follows
// the container's own tab changes and goes back to the desktop view with the container.
TEST_F(LombViewTest, AContainersShownViewIsTheFramesActiveView) {
  auto* child = dynamic_cast<CChildFrame*>(view_->GetParentFrame());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(view_->SetTradeType(2));
  usertest::Pump();
  auto* box = dynamic_cast<CViewTabContainer*>(view_->GetTabView(0));
  ASSERT_NE(box, nullptr);
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 1);
  view_->SendMessage(WM_LOMB_SELECTTAB, 0, 0);
  usertest::Pump();
  ASSERT_EQ(box->GetInnerTabCount(), 2);
  CViewBase* first = box->GetInnerView(box->GetSelectedInnerTab());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(child->GetActiveView(), first);
  box->SetCurrentTab(1);
  CViewBase* second = box->GetInnerView(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(child->GetActiveView(), second);
  EXPECT_EQ(box->GetCurrentTabCaption(), "In1");
  // A sub-view added at once: a tab at the end, its window a child of the tab bar, the
  // container its owner; a class that is no such view, or none, adds nothing.
  CViewBase* added = box->AddSubView(RUNTIME_CLASS(CCountingTradeView), "Added", 1, 7, 3, FALSE);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(box->GetInnerTabCount(), 3);
  EXPECT_EQ(added->GetOwner(), box);
  EXPECT_EQ(added->GetTradeType(), 7);
  EXPECT_EQ(added->GetFooterId(), 3u);
  EXPECT_EQ(::GetDlgCtrlID(added->m_hWnd), 0xE900 + 2);
  EXPECT_NE(added->GetParent(), box) << "a child of the tab bar";
  EXPECT_EQ(added->GetParent()->GetParent(), box);
  EXPECT_EQ(box->AddSubView(RUNTIME_CLASS(CChildFrame), "No", -1, 0, 0, TRUE), nullptr);
  EXPECT_EQ(box->AddSubView(nullptr, "No", -1, 0, 0, TRUE), nullptr);
  EXPECT_EQ(box->GetInnerTabCount(), 3);
  box->SetCurrentTab(2);
  EXPECT_EQ(box->GetCurrentTabCaption(), "Added");
  EXPECT_EQ(box->GetActiveInnerView(), added);
  box->SetCurrentTab(1);
  // The document's commands still reach it through the inner view.
  struct Probe : CCmdUI {
    BOOL enabled = -1;
    void Enable(BOOL on) override { enabled = on; }
  } probe;
  probe.m_nID = 6301;
  EXPECT_TRUE(child->OnCmdMsg(6301, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr));
  EXPECT_EQ(probe.enabled, TRUE);
  // Another group closes the container: the frame keeps no view that is gone.
  ASSERT_TRUE(view_->SetTradeType(3));
  EXPECT_EQ(child->GetActiveView(), view_);
}

// The tabs' faces are the trade library's button colours.
TEST_F(LombViewTest, TheTabsTakeTheTradeButtonColours) {
  const CXTPTabPaintManager* paint = view_->GetTabControl().GetPaintManager();
  const struct {
    COLORREF shown, theme;
  } faces[] = {{paint->m_clrButtonNormal, CLombButtonTheme::clrBack2},
               {paint->m_clrButtonPressed, CLombButtonTheme::clrBackPushed2},
               {paint->m_clrButtonHighlighted, CLombButtonTheme::clrBackHilite2},
               {paint->m_clrButtonSelected, CLombButtonTheme::clrChecked2}};
  for (const auto& f : faces) EXPECT_EQ(f.shown, f.theme);
  EXPECT_EQ(paint->GetColor(), 32);
  EXPECT_EQ(view_->GetTabControl().GetDlgCtrlID(), 6945);
}

TEST_F(LombViewTest, ASingleViewGroupShowsItsViewWithoutTabs) {
  ASSERT_TRUE(view_->SetTradeType(5));
  usertest::Pump();
  ASSERT_TRUE(view_->IsSingleView());
  CWnd* single = view_->GetSingleView();
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(view_->GetActiveTabWindow(), single);
  EXPECT_EQ(view_->GetActiveTabTitle(), "Web");
  EXPECT_TRUE(::IsWindowVisible(single->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(view_->GetTabControl().m_hWnd));
  // Below the order bar, the whole width.
  CRect rc, client;
  single->GetWindowRect(&rc);
  view_->ScreenToClient(&rc);
  view_->GetClientRect(&client);
  EXPECT_EQ(rc.top, 40);
  EXPECT_EQ(rc.Width(), client.Width());

  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  EXPECT_FALSE(view_->IsSingleView());
  EXPECT_EQ(view_->GetSingleView(), nullptr);
  EXPECT_EQ(StoredCount(505, 0), 1) << "the single view's settings are written back once";
  EXPECT_TRUE(::IsWindowVisible(view_->GetTabControl().m_hWnd));
}

TEST_F(LombViewTest, TheOrderBarFollowsTheTradeType) {
  auto* bar = dynamic_cast<CTestTradeBar*>(view_->GetTradeBar());
  ASSERT_NE(bar, nullptr) << "the layout has a TradeBar section";
  EXPECT_EQ(bar->m_nMode, 3);
  struct Case {
    int type, kind;
  };
  // Types 1 and 7 take the kind the bar showed last (1 before any).
  const Case cases[] = {{0, 0}, {4, 0}, {6, 0}, {12, 0}, {1, 1}, {7, 1}, {5, 7}, {9, 6}, {10, 6}, {11, 5}, {2, 99}, {3, 99}, {8, 99}};
  for (const Case& c : cases) EXPECT_EQ(view_->GetBarTradeType(c.type), c.kind) << c.type;

  ASSERT_TRUE(view_->SetTradeType(1));
  EXPECT_TRUE(bar->IsWindowVisible());
  ASSERT_FALSE(bar->changes.empty());
  EXPECT_EQ(bar->changes.back(), std::make_pair(1, FALSE)) << "no group was shown before";
  EXPECT_EQ(bar->told.back(), "TS1+");
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/trade_desktop.png").c_str()));
  }
  bar->ForceTrade(3);
  ASSERT_TRUE(view_->SetTradeType(12));
  EXPECT_EQ(bar->m_nMode, 4);
  EXPECT_EQ(bar->changes.back(), std::make_pair(0, TRUE));
  EXPECT_EQ(view_->GetBarTradeType(7), 3) << "the kind 1..4 the bar showed is remembered";
  ASSERT_TRUE(view_->SetTradeType(8));
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_FALSE(bar->IsWindowEnabled());
  ASSERT_TRUE(view_->SetTradeType(0));
  ASSERT_TRUE(view_->SetTradeType(-1));
  EXPECT_FALSE(bar->IsWindowVisible()) << "no group, no bar";
  ASSERT_TRUE(view_->SetTradeType(0));
  EXPECT_EQ(bar->changes.back(), std::make_pair(0, FALSE)) << "no group was shown before";

  // Without a TradeBar section the bar goes.
  host_.layout = "<GroupDocs/>";
  layout_ = std::make_unique<CTradeLayoutDoc>(TRUE);
  ASSERT_TRUE(layout_->Load(1, "TS2"));
  frame_->layout = layout_.get();
  view_->RecreateTradeBar();
  EXPECT_EQ(view_->GetTradeBar(), nullptr);
}

// The desktop's own bar: the order form of the trade type's kind under it, hidden for the types
// without a form; the tabs lie below it while it shows.
TEST_F(LombViewTest, TheDesktopsOwnBarShowsTheFormOfTheTradeTypesKind) {
  host_.withBar = false;
  view_->RecreateTradeBar();
  CDesktopTradeBar* bar = view_->GetTradeBar();
  ASSERT_NE(bar, nullptr) << "the layout has a TradeBar section";
  ASSERT_EQ(dynamic_cast<CTestTradeBar*>(bar), nullptr);
  ASSERT_TRUE(::IsWindow(bar->m_hWnd));
  EXPECT_EQ(bar->GetParent(), view_);
  EXPECT_NE(bar->GetActiveTradeDlg(), nullptr) << "a service without a support mask starts on stocks";
  const struct {
    int type;
    bool shown;
    int kind;
    bool stock, futOpt, hk;
  } cases[] = {{0, true, 0, true, false, false},  {1, true, 1, false, true, false}, {9, true, 6, false, false, true},
               {8, false, 6, false, false, true}, {12, true, 0, true, false, false}, {2, false, 0, true, false, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(view_->SetTradeType(c.type)) << c.type;
    usertest::Pump();
    EXPECT_EQ(bar->IsWindowVisible() != FALSE, c.shown) << c.type;
    EXPECT_EQ(bar->GetTrade(), c.kind) << c.type;
    EXPECT_EQ(bar->GetActiveTradeDlg() != nullptr, c.stock) << c.type;
    EXPECT_EQ(bar->GetActiveFutOptDlg() != nullptr, c.futOpt) << c.type;
    EXPECT_EQ(bar->GetActiveHKDlg() != nullptr, c.hk) << c.type;
    if (c.type != 8) continue;
    CRect tabs;
    view_->GetTabControl().GetWindowRect(&tabs);
    view_->ScreenToClient(&tabs);
    EXPECT_EQ(tabs.top, 0) << "a hidden bar leaves the tabs the whole view";
  }
  ASSERT_TRUE(view_->SetTradeType(0));
  usertest::Pump();
  CRect rc, tabs;
  bar->GetWindowRect(&rc);
  view_->GetTabControl().GetWindowRect(&tabs);
  view_->ScreenToClient(&rc);
  view_->ScreenToClient(&tabs);
  EXPECT_EQ(rc.top, 0);
  EXPECT_GT(rc.Height(), 0);
  EXPECT_EQ(tabs.top, rc.bottom) << "the tabs start under the bar";
  // The stock form hears of the service's state.
  view_->SetTradeService("TS1", TRUE, 0);
  EXPECT_EQ(std::string(bar->GetActiveTradeDlg()->GetServiceId()), "TS1");
}

// The desktop's own bar set up for the service: the layout handler the trade layout names, the
// trade kind from the service's kinds, the stock form's display mode.
TEST_F(LombViewTest, TheDesktopsBarTakesTheLayoutsHandlerAndTheServicesKinds) {
  host_.withBar = false;
  const struct {
    const char* handler;
    int serviceTypes;
    bool handled;
    int kind;
  } cases[] = {{"CInsetBarLayout", 0, true, 0},   {"CLombView", 0, false, 0}, {"", 0, false, 0},
               {"CInsetBarLayout", 0x10, true, 6}, {nullptr, 0x11, false, 0}};
  for (const auto& c : cases) {
    const std::string root = c.handler != nullptr ? std::string("<GroupDocs ClassBarLayoutHandler=\"") + c.handler + "\">" : "<GroupDocs>";
    host_.layout = (root + "<TradeBar/></GroupDocs>").c_str();
    YorvSetTSServiceType("TS1", c.serviceTypes);
    layout_ = std::make_unique<CTradeLayoutDoc>(TRUE);
    ASSERT_TRUE(layout_->Load(3, "TS1"));
    frame_->layout = layout_.get();
    view_->RecreateTradeBar();
    CDesktopTradeBar* bar = view_->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTrade(), c.kind) << c.serviceTypes;
    auto* handler = dynamic_cast<CInsetBarLayout*>(bar->GetLayoutHandler());
    EXPECT_EQ(handler != nullptr, c.handled) << (c.handler ? c.handler : "none");
    if (c.kind == 0) {
      CTradeBarStock* stock = bar->GetActiveTradeDlg();
      ASSERT_NE(stock, nullptr);
      EXPECT_EQ(stock->GetDisplayMode(), 4);
      CRect rc;
      stock->GetWindowRect(&rc);
      bar->ScreenToClient(&rc);
      EXPECT_EQ(rc.left, c.handled ? 5 : 0) << "the handler places the form";
    }
    if (handler == nullptr) continue;
    EXPECT_EQ(handler->GetBar(), bar);
    EXPECT_EQ(std::string(handler->GetKey()), "TS1");
  }
  YorvSetTSServiceType("TS1", 0);
}

// Keys at the desktop's bar: an edit box of the form keeps its keys, Escape ends the bar's
// command bars' customise mode, other keys go on to the bar.
TEST_F(LombViewTest, TheDesktopsBarLeavesEditKeysToTheEditAndEscapeToItsCommandBars) {
  host_.withBar = false;
  view_->RecreateTradeBar();
  CDesktopTradeBar* bar = view_->GetTradeBar();
  ASSERT_NE(bar, nullptr);
  CXTPCommandBars* bars = bar->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  CTradeBarStock* stock = bar->GetActiveTradeDlg();
  ASSERT_NE(stock, nullptr);
  CWnd* symbol = stock->GetDlgItem(CTradeBarStock::kIdSymbol);
  ASSERT_NE(symbol, nullptr);
  auto key = [&](UINT vk) {
    MSG msg{symbol->m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    return bar->PreTranslateMessage(&msg);
  };
  bars->SetCustomizeMode(TRUE);
  symbol->SetFocus();
  EXPECT_FALSE(key('A'));
  EXPECT_TRUE(bars->IsCustomizeMode()) << "a letter is the edit's";
  EXPECT_TRUE(key(VK_ESCAPE));
  EXPECT_FALSE(bars->IsCustomizeMode()) << "Escape ends customise mode";
  EXPECT_FALSE(key(VK_ESCAPE)) << "outside customise mode Escape goes on";
}

TEST_F(LombViewTest, TheTradeServiceReachesTheViewsAndADisconnectDropsSharedResults) {
  ASSERT_TRUE(view_->SetTradeType(1));
  usertest::Pump();
  ASSERT_NE(Tab(0), nullptr);
  EXPECT_TRUE(view_->AddSharedResult(std::make_shared<CSharedQueryResult>("CQuery", 1, 2)));
  view_->SetTradeService("TS9", TRUE, 0);
  EXPECT_EQ(Tab(0)->service, "TS9");
  EXPECT_TRUE(Tab(0)->connected);
  EXPECT_EQ(view_->GetSharedResults().GetCount(), 1);
  view_->SetTradeService("TS9", FALSE, 0);
  EXPECT_FALSE(Tab(0)->connected);
  EXPECT_EQ(view_->GetSharedResults().GetCount(), 0);
  auto* bar = dynamic_cast<CTestTradeBar*>(view_->GetTradeBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->told.back(), "TS9-");

  // Loading the states reads every tab's section again.
  const int loads = Tab(0)->loads;
  view_->ExchangeViewStates(TRUE, TRUE);
  EXPECT_EQ(Tab(0)->loads, loads + 1);
}

TEST_F(LombViewTest, CtrlTabAndCtrlPageKeysStepThroughTheTabsAndWrap) {
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  ASSERT_EQ(view_->GetSelectedTab(), 1);
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  ASSERT_TRUE(::SetKeyboardState(keys));
  auto press = [this](UINT vk) {
    MSG msg{view_->m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    return view_->PreTranslateMessage(&msg);
  };
  const struct {
    UINT vk;
    bool shift;
    int selected;
  } steps[] = {{VK_TAB, false, 2}, {VK_TAB, false, 0}, {VK_PRIOR, false, 2}, {VK_NEXT, false, 0}, {VK_TAB, true, 2}};
  for (const auto& s : steps) {
    keys[VK_SHIFT] = s.shift ? 0x80 : 0;
    ASSERT_TRUE(::SetKeyboardState(keys));
    EXPECT_TRUE(press(s.vk)) << s.vk;
    EXPECT_EQ(view_->GetSelectedTab(), s.selected) << s.vk;
  }
  EXPECT_NE(Tab(0), nullptr) << "a tab stepped to gets its view";
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  ASSERT_TRUE(::SetKeyboardState(keys));
  EXPECT_FALSE(press(VK_TAB)) << "without Ctrl the key is not the view's";
  EXPECT_EQ(view_->GetSelectedTab(), 2);
}

TEST_F(LombViewTest, ClosingTheDesktopKeepsItsOrdersInTheMainFramesSettings) {
  host_.layout =
      "<GroupDocs><GroupDoc><ID>508</ID><ViewCount>1</ViewCount>"
      "<View-0 Class=\"CCountingTradeView\" Description=\"Orders\"><Orders><Order><TSID>TS1</TSID><Price>12</Price>"
      "<Password>secret</Password></Order></Orders></View-0></GroupDoc></GroupDocs>";
  layout_ = std::make_unique<CTradeLayoutDoc>(TRUE);
  ASSERT_TRUE(layout_->Load(2, "TS1"));
  frame_->layout = layout_.get();
  ASSERT_TRUE(view_->SetTradeType(8));
  usertest::Pump();
  void* const frameWnd = static_cast<CWnd*>(frame_);
  frame_->DestroyWindow();
  frame_ = nullptr;
  usertest::Pump();
  EXPECT_EQ(host_.writtenFor, frameWnd) << "the main frame's settings";
  EXPECT_NE(host_.written.Find("<View-0-508>"), -1);
  EXPECT_EQ(host_.written.Find("secret"), -1);
}

}  // namespace

namespace {

// The desktop with the program's own bar over the brokerage double's logged-in service BRK.
class LombBarOrderTest : public LombViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    host_.withBar = false;
    host_.key = "BRK";
    ASSERT_NO_FATAL_FAILURE(LombViewTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frameWnd_));
    DealMgr()->SetOrderConfirm([this](CWnd*, const CString& form) {
      confirms_.push_back(form.GetString());
      return IDYES;
    });
    CViewTrade::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
  }
  void TearDown() override {
    CViewTrade::SetMessageSink(nullptr);
    LombViewTest::TearDown();
    YorvPFini();
    server_->Stop();
  }
  std::unique_ptr<sim::BrokerageServer> server_;
  std::vector<std::string> confirms_, messages_;
};

}  // namespace

// The bar's send button, clicked, has the order confirmed and sent as the tabs' own forms do:
// the books then hold it.
TEST_F(LombBarOrderTest, TheBarsSendButtonConfirmsAndSendsItsOrder) {
  ASSERT_TRUE(view_->SetTradeType(0));
  usertest::Pump();
  CDesktopTradeBar* bar = view_->GetTradeBar();
  ASSERT_NE(bar, nullptr);
  CTradeBarStock* form = bar->GetActiveTradeDlg();
  ASSERT_NE(form, nullptr);
  form->SetFieldText(CTradeBarStock::kIdSymbol, "2330");
  form->SetFieldText(CTradeBarStock::kIdPrice, "580");
  form->SetFieldText(CTradeBarStock::kIdQuantity, "1");
  form->SetSide('B');
  CWnd* send = form->GetDlgItem(CTradeBarStock::kIdSend);
  ASSERT_NE(send, nullptr);
  frame_->UpdateWindow();
  CRect r;
  send->GetWindowRect(&r);
  HeadlessClick(r.CenterPoint().x, r.CenterPoint().y);
  usertest::Pump();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_EQ(confirms_.size(), 1u) << "the order is confirmed before it goes out: " << form->GetStatus().GetString();
  const sim::LedgerRows rows = server_->Ledger().Query("SELECT * FROM orders ORDER BY oid", {});
  ASSERT_EQ(rows.size(), 1u) << form->GetStatus().GetString();
}
