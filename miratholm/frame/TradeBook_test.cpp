// The trade book: tabs of the service's book group, views made when their tab is first shown
// (or all at once), tab changes that cancel the pending trade request and drop queued clicks,
// connection notices to the views; and the main frame's 59433 (also a "CMD" item of the service's
// trade menu) that opens the active service's book on its first tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CViewGroupLayout.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

std::vector<std::string> g_made;  // the views made, by their "Name" setting

class CBookTestView : public CViewBase {
  DECLARE_DYNCREATE(CBookTestView)
 public:
  void DoPropExchange(CXTPPropExchange* pPX) override {
    PX_String(pPX, "Name", name, "");
    g_made.push_back(std::string(name));
  }
  void SetTradeService(LPCSTR id, BOOL on) override {
    service = id;
    connected = on;
  }
  CString name, service;
  BOOL connected = -1;
};
IMPLEMENT_DYNCREATE(CBookTestView, CViewBase)

class CBookHost : public ITradeLayoutHost {
 public:
  CString GetTradeBookXML(const CString&) override { return book; }
  CString GetLayoutXML(DWORD, const CString&) override {
    return "<GroupDocs><InitDoc>508</InitDoc><GroupDoc><ID>508</ID><Description>Query</Description><ViewCount>1</ViewCount>"
           "<View-0 Class=\"CBookTestView\" Description=\"A\"/></GroupDoc></GroupDocs>";
  }
  // The service's own item that runs the frame's trade book command.
  CString GetMenuXML(DWORD, const CString&) override {
    return "<TradeMenu><TradeMenu2007><MenuItem Text=\"Book\"><MenuItem Text=\"Trade book\" Url=\"0,0\" Param=\"CMD\""
           " Footer=\"59433\"/></MenuItem></TradeMenu2007></TradeMenu>";
  }
  void CancelPendingRequest() override { ++cancels; }
  std::vector<CString> GetTradeServiceIds() override { return {"TS7"}; }
  BOOL IsServiceConnected(const CString&) override { return TRUE; }
  CString book;
  int cancels = 0;
};

class CBoxHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    boxes.push_back(nId);
    return IDOK;
  }
  std::vector<UINT> boxes;
};

// Tab 1 is no view class, tab 2 has no entry.
CString BookXml(bool preCreate) {
  CString xml;
  xml.Format(
      "<ZophConfig><GroupDoc ID=\"513\" ViewCount=\"4\" PreCreate=\"%d\">"
      "<View-0 Class=\"CBookTestView\" Description=\"Order\" Name=\"a\" ViewData=\"3\" NoTitle=\"1\"/>"
      "<View-1 Class=\"CTradeBookWnd\" Description=\"Wrong\"/>"
      "<View-3 Class=\"CBookTestView\" Description=\"Fills\" Name=\"d\" Footer=\"2\"/></GroupDoc></ZophConfig>",
      preCreate ? 1 : 0);
  return xml;
}

class TradeBookTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetTradeLayoutHost(&host_);
    g_made.clear();
  }
  void TearDown() override {
    SetTradeLayoutHost(nullptr);
    GetViewGroupLayoutMap()->Clear();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // A book over the group, in a top-level window of its own.
  CTradeBookWnd* MakeBook(bool preCreate) {
    if (!GetViewGroupLayoutMap()->LoadGroupFromXml(BookXml(preCreate), kTradeBookGroup)) return nullptr;
    if (!owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr, 0))
      return nullptr;
    if (!book_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &owner_, kIdTradeBookWnd)) return nullptr;
    return book_.LoadBook(kTradeBookGroup) ? &book_ : nullptr;
  }
  static CBookTestView* View(CTradeBookWnd* book, int i) { return dynamic_cast<CBookTestView*>(book->GetTabView(i)); }
  // A frame of the session window's class (the prefix and an edition), deleted with its window.
  static CFrameWnd* MakeSessionFrame() {
    static const std::string cls = std::string(CSessionDockBar::kSessionClassPrefix) + "BookTest";
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(nullptr, cls.c_str(), &wc)) {
      wc.lpfnWndProc = ::DefWindowProcA;
      wc.lpszClassName = cls.c_str();
      if (!::RegisterClassA(&wc)) return nullptr;
    }
    auto* session = new CFrameWnd;
    if (!session->Create(cls.c_str(), "session", WS_OVERLAPPED, CRect(0, 0, 800, 600))) return nullptr;
    return session;
  }
  FrameSchemeHost paint_;
  CBookHost host_;
  CWnd owner_;
  CTradeBookWnd book_;
};

TEST_F(TradeBookTest, TabsComeFromTheGroupAndViewsWhenFirstShown) {
  CTradeBookWnd* book = MakeBook(false);
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->GetTabCount(), 4);
  EXPECT_STREQ(book->GetTabControl()->GetItem(0)->GetCaption(), "Order");
  EXPECT_STREQ(book->GetTabControl()->GetItem(2)->GetCaption(), "Unkown") << "an entry-less tab still shows";
  EXPECT_TRUE(g_made.empty()) << "nothing made before a tab is shown";
  EXPECT_FALSE(GetViewGroupLayoutMap()->FindGroup(kTradeBookGroup)->PreCreate);
  // The tabs wear the trade library's button colours.
  const CXTPTabPaintManager* paint = book->GetTabControl()->GetPaintManager();
  EXPECT_EQ(paint->GetColor(), 32);
  EXPECT_EQ(paint->m_clrButtonNormal, CLombButtonTheme::clrBack2);
  EXPECT_EQ(paint->m_clrButtonPressed, CLombButtonTheme::clrBackPushed2);
  EXPECT_EQ(paint->m_clrButtonHighlighted, CLombButtonTheme::clrBackHilite2);
  EXPECT_EQ(paint->m_clrButtonSelected, CLombButtonTheme::clrChecked2);

  // Back to the first tab: its view is made with the entry's settings and shown.
  book->SendMessage(kMsgTradeBookFirstTab, 0, 0);
  CBookTestView* first = View(book, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g_made, std::vector<std::string>{"a"});
  EXPECT_EQ(first->GetTradeType(), 3);
  EXPECT_FALSE(first->GetShowTitle());
  EXPECT_EQ(first->GetDlgCtrlID(), static_cast<int>(kIdTradeBookViewFirst));
  EXPECT_EQ(first->GetOwnerActiveTabWnd(), first) << "the book is the view's host";
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_GE(first->GetInitialUpdateCount(), 1);
  EXPECT_EQ(host_.cancels, 1);

  // A tab change cancels the pending request and drops the clicks queued on the tabs.
  const int before = first->GetInitialUpdateCount();
  book->GetTabControl()->PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  book->SelectTab(3);
  MSG msg;
  EXPECT_FALSE(::PeekMessage(&msg, book->GetTabControl()->GetSafeHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
  EXPECT_EQ(host_.cancels, 2);
  ASSERT_NE(View(book, 3), nullptr);
  EXPECT_EQ(View(book, 3)->GetFooterId(), 2u);
  EXPECT_TRUE(View(book, 3)->GetShowTitle());
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_EQ(book->GetActiveTabWindow(), View(book, 3));

  // Tabs whose entry is no view stay empty, and are tried again on the next showing.
  for (int tab : {1, 2}) {
    book->SelectTab(tab);
    EXPECT_EQ(book->GetTabView(tab), nullptr) << tab;
    EXPECT_EQ(book->GetActiveTabWindow(), nullptr) << tab;
  }
  EXPECT_EQ(g_made.size(), 2u);

  // Shown again: the same view, its initial update run again.
  book->SelectTab(0);
  EXPECT_EQ(View(book, 0), first);
  EXPECT_GT(first->GetInitialUpdateCount(), before);

  // Notices reach the views made so far.
  book->NotifyViews(TRUE, "TS7");
  EXPECT_STREQ(first->service, "TS7");
  EXPECT_TRUE(first->connected);
  EXPECT_TRUE(View(book, 3)->connected);

  // The views' order buckets live with the book while its service does.
  auto bucket = std::make_unique<COrderBucket>();
  bucket->strKey = COrderBucketStore::MakeKey("B01-A1", 1, {"CViewTradeM"});
  bucket->orders.resize(2);
  ASSERT_TRUE(book->AddOrderBucket(std::move(bucket)));
  ASSERT_NE(book->FindOrderBucket("B01-A1", 1, {"CViewTradeM"}), nullptr);
  EXPECT_EQ(book->FindOrderBucket("B01-A1", 1, {"CViewTradeM"})->orders.size(), 2u);
  std::vector<COrderBucket*> buckets;
  book->GetOrderBuckets(&buckets, COrderBucketStore::MakeKey("B01-A1", 1));
  EXPECT_EQ(buckets.size(), 1u);
  book->NotifyViews(TRUE, "TS7");
  EXPECT_NE(book->FindOrderBucket("B01-A1", 1, {"CViewTradeM"}), nullptr) << "a connection keeps them";
  book->NotifyViews(FALSE, "TS7");
  EXPECT_EQ(book->FindOrderBucket("B01-A1", 1, {"CViewTradeM"}), nullptr) << "the service went: so did its buckets";
  book->DestroyWindow();
  EXPECT_EQ(book->GetTabView(0), nullptr);
  owner_.DestroyWindow();
}

TEST_F(TradeBookTest, AGroupThatAsksForItMakesEveryViewAtLoad) {
  CTradeBookWnd* book = MakeBook(true);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(g_made, (std::vector<std::string>{"a", "d"}));
  EXPECT_NE(View(book, 0), nullptr);
  EXPECT_NE(View(book, 3), nullptr);
  // A book loaded again holds only the new group's views.
  ASSERT_TRUE(book->LoadBook(kTradeBookGroup));
  EXPECT_EQ(g_made.size(), 4u);
  EXPECT_FALSE(book->LoadBook(999)) << "a group the map lacks";
  owner_.DestroyWindow();
}

TEST_F(TradeBookTest, TheTradeMenuOpensTheActiveServicesBook) {
  CBoxHost boxes;
  ICommonHost* old = GetCommonHost();
  SetCommonHost(&boxes);
  CMainFrameInit init;
  init.frameIndex = 8;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  usertest::Pump();
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  // A frame without a session window has no book to show, and makes none of its own.
  frame->SendMessage(WM_COMMAND, kCmdShowTradeBook, 0);
  EXPECT_EQ(boxes.boxes, std::vector<UINT>{kIdsTradeBookMissing});
  boxes.boxes.clear();
  CFrameWnd* session = MakeSessionFrame();
  ASSERT_NE(session, nullptr);
  CSessionDockBar sessionBar;
  ASSERT_TRUE(sessionBar.Create(session));
  frame->SetSessionWindow(session->GetSafeHwnd());
  CSessionDockBar* dlg = &sessionBar;
  // A service without a book: told so, nothing shown.
  frame->SendMessage(WM_COMMAND, kCmdShowTradeBook, 0);
  EXPECT_EQ(boxes.boxes, std::vector<UINT>{kIdsTradeBookMissing});
  EXPECT_FALSE(dlg->IsWindowVisible());

  host_.book = BookXml(false);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeBook, 0);
  usertest::Pump();
  ASSERT_TRUE(dlg->IsWindowVisible()) << "the session's bar";
  EXPECT_TRUE(dlg->IsBarShown()) << "floating in its frame";
  EXPECT_EQ(dlg->GetDlgCtrlID(), static_cast<int>(CSessionDockBar::kBarId));
  EXPECT_NE(dynamic_cast<CGoxDockFrame*>(dlg->GetParentFrame()), nullptr);
  CTradeBookWnd* book = dlg->GetBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetTabControl()->GetCurSel(), 0);
  ASSERT_NE(View(book, 0), nullptr);
  EXPECT_STREQ(View(book, 0)->service, "TS7") << "told the service's state";
  EXPECT_TRUE(View(book, 0)->connected);
  CRect rc;
  book->GetClientRect(&rc);
  EXPECT_GT(rc.Width(), 300) << "the book fills the bar";

  // The service's trade menu item of the command opens it again.
  dlg->ShowBar(FALSE);
  EXPECT_FALSE(dlg->IsBarShown());
  auto* menu = dynamic_cast<CXTPControlPopup*>(frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(6705));
  ASSERT_NE(menu, nullptr);
  menu->GetCommandBar()->GetControl(0)->OnExecute();
  usertest::Pump();
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_NE(View(book, 0), nullptr);
  EXPECT_STREQ(View(book, 0)->service, "TS7") << "the book's new views are told the service too";
  EXPECT_EQ(View(book, 0)->connected, TRUE);

  // The service's connection notice reaches the views once per change.
  CTradePaneNotice notice = {"TS7", 0};
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(&notice));
  EXPECT_FALSE(View(book, 0)->connected);
  View(book, 0)->service = "";
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(&notice));
  EXPECT_STREQ(View(book, 0)->service, "") << "the same state again";
  CTradePaneNotice otherService = {"TS8", 2};
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(&otherService));
  EXPECT_FALSE(View(book, 0)->connected) << "another service's notice leaves the book alone";
  notice.nState = 2;
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(&notice));
  EXPECT_TRUE(View(book, 0)->connected) << "back again";
  EXPECT_EQ(boxes.boxes.size(), 1u);
  frame->DestroyWindow();
  usertest::Pump();
  sessionBar.DestroyWindow();
  session->DestroyWindow();
  usertest::Pump();
  SetCommonHost(old);
}

TEST_F(TradeBookTest, TheDialogKeepsItsBookSizedAndDropsItWithTheWindow) {
  ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 500, 300), nullptr, 0));
  CTradeBookDlg dlg;
  ASSERT_TRUE(dlg.CreateUnder(&owner_));
  ASSERT_NE(dlg.GetBook(), nullptr);
  EXPECT_EQ(dlg.GetBook()->GetDlgCtrlID(), static_cast<int>(kIdTradeBookWnd));
  EXPECT_EQ(dlg.GetFlags(), 0u) << "a plain resizable dialog, with its size grip";
  CRect before;
  dlg.GetBook()->GetWindowRect(&before);
  dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(120, 80));
  CRect rc;
  dlg.GetBook()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), before.Size()) << "a minimised dialog leaves the book alone";
  dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 80));
  dlg.GetBook()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), before.Size()) << "nor does a zero width";
  dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
  dlg.GetBook()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(120, 80));
  EXPECT_EQ(rc.TopLeft(), before.TopLeft()) << "resized, not moved";
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.GetBook(), nullptr);
  ASSERT_TRUE(dlg.CreateUnder(&owner_)) << "made again, with a book of its own";
  EXPECT_NE(dlg.GetBook(), nullptr);
  dlg.DestroyWindow();
  owner_.DestroyWindow();
}

// The dialog's book is the active service's, on its first tab, from the moment the dialog is
// made; a service without a book leaves it empty.
TEST_F(TradeBookTest, TheDialogLoadsTheActiveServicesBookWhenMade) {
  ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 500, 300), nullptr, 0));
  for (const bool withBook : {true, false}) {
    SCOPED_TRACE(withBook);
    GetViewGroupLayoutMap()->Clear();
    host_.book = withBook ? BookXml(false) : CString();
    CTradeBookDlg dlg;
    ASSERT_TRUE(dlg.CreateUnder(&owner_));
    usertest::Pump();
    CTradeBookWnd* book = dlg.GetBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(withBook ? 4 : 0, book->GetTabCount());
    if (withBook) {
      EXPECT_EQ(book->GetTabControl()->GetCurSel(), 0);
      EXPECT_NE(View(book, 0), nullptr);
    }
    dlg.DestroyWindow();
  }
  owner_.DestroyWindow();
}

// The trade book bar: made hidden, floating, as large as 4/5 by 2/3 of the monitor, with its
// book; reloaded with the active service's book on its first tab (none: FALSE, nothing shown);
// the views hear a connection change only when the state changes; closing its floating frame
// only hides it.
TEST_F(TradeBookTest, TheTradeBookBarFloatsHiddenAndReloadsTheServicesBook) {
  // Only the session window's bar floats: no other frame makes a second book.
  CSessionDockBar none;
  EXPECT_FALSE(none.Create(nullptr));
  CFrameWnd* other = new CFrameWnd;
  ASSERT_TRUE(other->Create(nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  EXPECT_FALSE(CSessionDockBar::IsSessionWindow(other));
  EXPECT_FALSE(none.Create(other));
  EXPECT_EQ(none.GetSafeHwnd(), nullptr) << "nothing made";
  EXPECT_EQ(none.GetBook(), nullptr);
  other->DestroyWindow();
  CFrameWnd* owner = MakeSessionFrame();
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(CSessionDockBar::IsSessionWindow(owner));
  CSessionDockBar bar;
  ASSERT_TRUE(bar.Create(owner));
  ASSERT_NE(bar.GetBook(), nullptr);
  EXPECT_EQ(bar.GetBook()->GetDlgCtrlID(), static_cast<int>(kIdTradeBookWnd));
  EXPECT_FALSE(bar.IsBarShown());
  ASSERT_NE(bar.m_pDockFrame, nullptr);
  EXPECT_NE(bar.m_pDockFrame->GetStyle() & WS_THICKFRAME, 0u) << "resized by its borders";
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  CRect area;
  owner->GetWindowRect(&area);
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &mi));
  const CRect mon(mi.rcMonitor);
  EXPECT_EQ(bar.GetFloatSize(), CSize(mon.Width() * 4 / 5, mon.Height() * 2 / 3));

  host_.book.Empty();
  EXPECT_FALSE(bar.ReloadTradeBook());
  host_.book = BookXml(false);
  ASSERT_TRUE(bar.ReloadTradeBook());
  usertest::Pump();
  CTradeBookWnd* book = bar.GetBook();
  EXPECT_EQ(book->GetTabControl()->GetCurSel(), 0);
  ASSERT_NE(View(book, 0), nullptr);
  bar.SetTradeService(TRUE, "TS7");
  EXPECT_STREQ(View(book, 0)->service, "TS7");
  View(book, 0)->service = "";
  bar.SetTradeService(TRUE, "TS7");
  EXPECT_STREQ(View(book, 0)->service, "") << "the same state again";
  bar.SetTradeService(FALSE, "TS7");
  EXPECT_FALSE(View(book, 0)->connected);

  bar.ShowBar(TRUE);
  usertest::Pump();
  EXPECT_TRUE(bar.IsBarShown());
  CRect rc;
  book->GetClientRect(&rc);
  bar.GetClientRect(&area);
  EXPECT_EQ(rc.Size(), area.Size()) << "the book fills the bar";
  bar.m_pDockFrame->SendMessage(WM_CLOSE);
  usertest::Pump();
  EXPECT_FALSE(bar.IsBarShown());
  ASSERT_NE(bar.GetBook(), nullptr) << "only hidden";
  bar.DestroyWindow();
  EXPECT_EQ(bar.GetBook(), nullptr) << "the book goes with the bar";
  owner->DestroyWindow();
  usertest::Pump();
}

// The book is one of the stock manager's notice windows while it lives.
TEST_F(TradeBookTest, TheBookHearsTheStockManagerWhileItLives) {
  CStockMgr stocks;
  IStockMgr* before = g_pStockMgr;
  g_pStockMgr = &stocks;
  CTradeBookWnd* book = MakeBook(false);
  ASSERT_NE(book, nullptr);
  const HWND hwnd = book->GetSafeHwnd();
  EXPECT_FALSE(stocks.AddNotifyWnd(hwnd)) << "registered when made";
  book->DestroyWindow();
  EXPECT_FALSE(stocks.RemoveNotifyWnd(hwnd)) << "gone with its window";
  owner_.DestroyWindow();
  g_pStockMgr = before;
}

}  // namespace
