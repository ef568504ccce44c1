// The trade desktop of a main frame: its trade view over the active trade service's layout, the
// group toolbar made from the layout's groups, choosing groups by button command and message,
// and the bars of the page desktops given back on leaving.
#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "miratholm/frame/BarThemes.h"
#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/panes/strategy/CStrategyViews.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "sim/login/LoginServer.h"

namespace {

// What the last trade link asked of the view it showed (the views come and go with their
// groups, so the record outlives them).
struct LinkSteps {
  std::string account;
  int queries = 0;
  int tab = -1;
  int fits = 0;
  // The views told that their desktop was shown again.
  std::vector<CViewBase*> shown;
};
LinkSteps g_steps;

class CGroupTestView : public CViewBase {
  DECLARE_DYNCREATE(CGroupTestView)
 public:
  BOOL SelectAccount(LPCSTR pszAccount, BOOL bQuery) override {
    g_steps.account = pszAccount;
    g_steps.queries += bQuery ? 1 : 0;
    return TRUE;
  }
  BOOL SelectTradeTab(int nTab) override {
    g_steps.tab = nTab;
    return TRUE;
  }
  BOOL AutoSizeColumns(BOOL bStretch) override {
    g_steps.fits += bStretch ? 1 : 0;
    return TRUE;
  }
  BOOL OnViewShown(BOOL bShown) override {
    if (bShown) g_steps.shown.push_back(this);
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CGroupTestView, CViewBase)

// A view of views: the inner tab it opened on and the last one it was told to show.
struct InnerTabs {
  int opened = -1, selected = -1;
};
InnerTabs g_inner;

class CInnerTestView : public CViewTabContainer {
  DECLARE_DYNCREATE(CInnerTestView)
 public:
  void DoPropExchange(CXTPPropExchange* pPX) override {
    int init = -1;
    if (pPX->IsLoading() && PX_Int(pPX, "InitView", init, -1)) g_inner.opened = init;
  }
  BOOL SelectInnerTab(int nTab) override {
    g_inner.selected = nTab;
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CInnerTestView, CViewTabContainer)

// The trade library's layout of one trade service.
class CLayoutHost : public ITradeLayoutHost {
 public:
  CString GetLayoutXML(DWORD, const CString& id) override {
    for (const CString& s : services)
      if (s == id) return layout;
    return CString();
  }
  CString GetMenuXML(DWORD, const CString&) override { return menu; }
  CString menu = "<TradeMenu/>";
  std::vector<CString> GetTradeServiceIds() override { return services; }
  std::vector<CString> services{"TS7"};
  DWORD GetServiceSupport(const CString&) override { return support; }
  DWORD support = 0;
  CString layout =
      "<GroupDocs><InitDoc>508</InitDoc><TradeBar/>"
      "<GroupDoc><ID>501</ID><Description>Stock</Description><Tips>Stock orders</Tips><ViewCount>2</ViewCount>"
      "<OrderView>501,1</OrderView><QueryView>508,2</QueryView>"
      "<View-0 Class=\"CGroupTestView\" Description=\"Order\"/><View-1 Class=\"CGroupTestView\" Description=\"Fills\"/>"
      "</GroupDoc>"
      "<GroupDoc><ID>508</ID><Description>Query</Description><ViewCount>3</ViewCount>"
      "<View-0 Class=\"CGroupTestView\" Description=\"A\"/><View-1 Class=\"CGroupTestView\" Description=\"B\"/>"
      "<View-2 Class=\"CGroupTestView\" Description=\"C\"/></GroupDoc>"
      "<GroupDoc><ID>777</ID><Description>Not a group</Description></GroupDoc>"
      "</GroupDocs>";
};

class TradeDesktopTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetTradeLayoutHost(&host_);
  }
  void TearDown() override {
    SetTradeLayoutHost(nullptr);
    GetTradeGroupRegistry()->Clear();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // A main frame with its desktops and trade panes (index 8), its creation pumped through.
  static CMainFrame* Make() {
    CMainFrameInit init;
    init.frameIndex = 8;
    HWND h = CreateMiratMainFrame(init);
    if (h == nullptr) return nullptr;
    usertest::Pump();
    return static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  }
  FrameSchemeHost paint_;
  CLayoutHost host_;
};

// A tab that holds a view of views shows an inner tab: a container made for it opens there, a
// container shown already is told to show it; 6270 / 6271 and trade-menu items name one.
TEST_F(TradeDesktopTest, AContainerOnTheTabShowsTheInnerTabItIsGiven) {
  host_.layout =
      "<GroupDocs><InitDoc>508</InitDoc>"
      "<GroupDoc><ID>500</ID><Description>Stock</Description><ViewCount>4</ViewCount>"
      "<View-0 Class=\"CGroupTestView\"/><View-1 Class=\"CGroupTestView\"/><View-2 Class=\"CGroupTestView\"/>"
      "<View-3 Class=\"CInnerTestView\"/></GroupDoc>"
      "<GroupDoc><ID>508</ID><Description>Query</Description><ViewCount>2</ViewCount>"
      "<View-0 Class=\"CGroupTestView\"/><View-1 Class=\"CInnerTestView\"/></GroupDoc>"
      "</GroupDocs>";
  host_.menu =
      "<TradeMenu><TradeMenu2007><MenuItem Text=\"Queries\">"
      "<MenuItem Text=\"Second\" Url=\"508,1\" Param=\"1\"/></MenuItem></TradeMenu2007></TradeMenu>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  ASSERT_EQ(view->m_nTradeType, 8);
  // Another group: its container is made on the inner tab "0" (command 6270: group 0, tab 3).
  g_inner = InnerTabs();
  frame->SendMessage(WM_COMMAND, 6270, 0);
  usertest::Pump();
  EXPECT_EQ(view->m_nTradeType, 0);
  EXPECT_EQ(view->GetSelectedTab(), 3);
  EXPECT_EQ(g_inner.opened, 0);
  // The group shown: the container shown is told.
  g_inner = InnerTabs();
  EXPECT_TRUE(frame->ShowTradeGroupTab(0, 3, "2"));
  EXPECT_EQ(g_inner.selected, 2);
  EXPECT_EQ(g_inner.opened, -1) << "not made again";
  // A trade-menu item's inner tab.
  g_inner = InnerTabs();
  CXTPControlPopup* queries =
      dynamic_cast<CXTPControlPopup*>(frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(6705));
  ASSERT_NE(queries, nullptr);
  queries->GetCommandBar()->GetControl(0)->OnExecute();
  usertest::Pump();
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetSelectedTab(), 1);
  EXPECT_EQ(g_inner.opened, 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The newer form of the trade menu: its tree's popups stand in the places of the older form, each
// build gives the same commands, a target item shows its tab and a "CMD" item posts its command.
TEST_F(TradeDesktopTest, TheNewerTradeMenuFormBuildsNestedPopupsWithStableCommands) {
  host_.menu =
      "<TradeMenu><TradeMenu2007>"
      "<MenuItem><Text>Trade</Text>"
      "<MenuItem><Text>Second</Text><Url>508,1</Url></MenuItem>"
      "<MenuItem><Text>More</Text><MenuItem Text=\"Book\" Url=\"0,0\" Param=\"CMD\" Footer=\"59433\"/>"
      "<MenuItem Text=\"Page\" Url=\"0,0\" Param=\"news\" Footer=\"7101\" Class=\"CMenuCustomHandler\"/>"
      "<MenuItem Text=\"Nowhere\" Footer=\"7102\"/></MenuItem>"
      "</MenuItem></TradeMenu2007>"
      "<Trade Text=\"Old\"><PopupMenu><MenuItem Text=\"Old item\" Url=\"508,0\"/></PopupMenu></Trade>"
      "</TradeMenu>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  CXTPControls* bar = frame->GetCommandBars()->GetMenuBar()->GetControls();
  EXPECT_EQ(bar->FindControl(6911), nullptr) << "the older form's place is taken";
  auto* trade = dynamic_cast<CXTPControlPopup*>(bar->FindControl(6705));
  ASSERT_NE(trade, nullptr);
  EXPECT_EQ(trade->GetCaption(), "Trade");
  CXTPControls* items = trade->GetCommandBar()->GetControls();
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_EQ(items->GetAt(0)->GetID(), 6706);
  auto* more = dynamic_cast<CXTPControlPopup*>(items->GetAt(1));
  ASSERT_NE(more, nullptr);
  ASSERT_EQ(more->GetCommandBar()->GetControls()->GetCount(), 3);
  EXPECT_EQ(more->GetCommandBar()->GetControls()->GetAt(0)->GetID(), 6707);
  EXPECT_EQ(more->GetCommandBar()->GetControls()->GetAt(1)->GetID(), 6708);
  EXPECT_EQ(items->GetAt(0)->GetTag(), static_cast<DWORD_PTR>(MAKELONG(508, 1)));
  // Only the items whose target packs to 0 are the service's commands and pages; one without a
  // target at all keeps (-1, -1) and leads nowhere.
  const std::map<int, CTradeMenuItem>& handlers = frame->GetTradeMenuHandlers();
  ASSERT_EQ(handlers.size(), 2u);
  EXPECT_EQ(handlers.at(6707).footer, 59433);
  EXPECT_EQ(handlers.at(6708).handlerClass, "CMenuCustomHandler");
  CString param;
  EXPECT_TRUE(frame->GetMenuParam(7101, param));
  EXPECT_EQ(param, "news");
  EXPECT_FALSE(frame->GetMenuParam(7102, param));
  EXPECT_EQ(more->GetCommandBar()->GetControls()->GetAt(2)->GetTag(), static_cast<DWORD_PTR>(0xFFFFFFFFu));
  // The menus built again give the same commands.
  ASSERT_TRUE(frame->RefreshTradeMenus());
  bar = frame->GetCommandBars()->GetMenuBar()->GetControls();
  ASSERT_NE(dynamic_cast<CXTPControlPopup*>(bar->FindControl(6705)), nullptr);
  EXPECT_EQ(frame->GetTradeMenuHandlers().size(), 2u);
  items = dynamic_cast<CXTPControlPopup*>(bar->FindControl(6705))->GetCommandBar()->GetControls();
  items->GetAt(0)->OnExecute();
  usertest::Pump();
  ASSERT_NE(frame->GetTradeView(), nullptr);
  EXPECT_EQ(frame->GetTradeView()->m_nTradeType, 8);
  EXPECT_EQ(frame->GetTradeView()->GetSelectedTab(), 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The flat form of the trade menu: each top menu a popup (groups split by separators, the later
// menus closed by one), then the order-window item; the trade-menu control is that popup without
// a caption and a button with one, and either asks for the web-login address. The strings keep
// the control off the menu bar.
TEST_F(TradeDesktopTest, TheFlatTradeMenuAndTheTradeMenuControl) {
  host_.menu =
      "<TradeMenu><Trade Text=\"Order\">"
      "<PopupMenu Text=\"Stocks\"><MenuItem Text=\"Stock\" Url=\"500,0\"/><MenuItem Text=\"Credit\" Url=\"500,1\"/></PopupMenu>"
      "<PopupMenu Text=\"Foreign\"><MenuItem Text=\"HK\" Url=\"503,0\"/></PopupMenu></Trade>"
      "<Query Text=\"Query\"><PopupMenu><MenuItem Text=\"Orders\" Url=\"508,0\"/></PopupMenu>"
      "<PopupMenu><MenuItem Text=\"Fills\" Url=\"508,1\"/></PopupMenu></Query>"
      "</TradeMenu>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(6799), nullptr)
      << "string 10054 does not switch the control on";
  // The menu's items as (id, text); a separator is (0, ""), a popup (-1, its title).
  using Items = std::vector<std::pair<int, std::string>>;
  auto itemsOf = [](HMENU menu) {
    Items out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      char text[128] = "";
      ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      const int id = ::GetSubMenu(menu, i) != nullptr ? -1 : (state & MF_SEPARATOR) ? 0 : static_cast<int>(::GetMenuItemID(menu, i));
      out.emplace_back(id, text);
    }
    return out;
  };
  CMenu flat;
  ASSERT_TRUE(flat.CreatePopupMenu());
  ASSERT_TRUE(frame->BuildTradeMenuFlat(&flat));
  CString show, order;
  show.LoadString(37022);
  order.LoadString(37009);
  CString last;
  last.Format(show, order.GetString());
  EXPECT_EQ(itemsOf(flat.GetSafeHmenu()),
            (Items{{-1, "Stocks"}, {-1, "Foreign"}, {-1, "Query"}, {0, ""}, {5069, last.GetString()}}));
  EXPECT_EQ(itemsOf(::GetSubMenu(flat.GetSafeHmenu(), 0)), (Items{{6705, "Stock"}, {6706, "Credit"}}));
  EXPECT_EQ(itemsOf(::GetSubMenu(flat.GetSafeHmenu(), 1)), (Items{{6707, "HK"}}));
  EXPECT_EQ(itemsOf(::GetSubMenu(flat.GetSafeHmenu(), 2)), (Items{{6708, "Orders"}, {0, ""}, {6709, "Fills"}, {0, ""}}));
  flat.DestroyMenu();
  // The older form: the order popup's groups apart by a separator (none first), the query popup
  // closing each group with one, the book section absent; two builds give the same commands and
  // each command keeps its target.
  for (int build = 0; build < 2; ++build) {
    CMenu menus;
    ASSERT_TRUE(menus.CreatePopupMenu());
    ASSERT_TRUE(frame->BuildTradeMenus(&menus));
    EXPECT_EQ(itemsOf(menus.GetSafeHmenu()), (Items{{-1, "Order"}, {-1, "Query"}, {-1, ""}}));
    EXPECT_EQ(itemsOf(::GetSubMenu(menus.GetSafeHmenu(), 0)), (Items{{6705, "Stock"}, {6706, "Credit"}, {0, ""}, {6707, "HK"}}));
    EXPECT_EQ(itemsOf(::GetSubMenu(menus.GetSafeHmenu(), 1)), (Items{{6708, "Orders"}, {0, ""}, {6709, "Fills"}, {0, ""}}));
    menus.DestroyMenu();
    DWORD target = 0;
    EXPECT_TRUE(frame->LookupMenuTarget(6709, target));
    EXPECT_EQ(target, static_cast<DWORD>(MAKELONG(508, 1)));
    EXPECT_FALSE(frame->LookupMenuTarget(6710, target));
  }
  // On the menu bar the places take the popups (the book's place, empty, goes), and an item
  // shows the tab its command keeps.
  CXTPControls* places = frame->GetCommandBars()->GetMenuBar()->GetControls();
  EXPECT_EQ(places->FindControl(6913), nullptr);
  auto* query = dynamic_cast<CXTPControlPopup*>(places->FindControl(6912));
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->GetCaption(), "Query");
  ASSERT_EQ(query->GetCommandBar()->GetControlCount(), 2) << "the popup's closing separators are no controls";
  EXPECT_EQ(query->GetCommandBar()->GetControl(1)->GetID(), 6709);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  query->GetCommandBar()->GetControl(1)->OnExecute();
  usertest::Pump();
  ASSERT_NE(frame->GetTradeView(), nullptr);
  EXPECT_EQ(frame->GetTradeView()->m_nTradeType, 8);
  EXPECT_EQ(frame->GetTradeView()->GetSelectedTab(), 1);

  std::vector<std::string> asked;
  frame->SetWebLoginUrlSource([&](CString*) {
    asked.push_back("asked");
    return FALSE;
  });
  CXTPControls* bar = frame->GetCommandBars()->GetMenuBar()->GetControls();
  auto* popup = dynamic_cast<CXTPControlPopup*>(frame->CreateTradeMenuControl(bar, 0, ""));
  ASSERT_NE(popup, nullptr) << "without a caption, the flat menu's popup";
  EXPECT_EQ(popup->GetID(), 6799);
  CXTPControls* top = popup->GetCommandBar()->GetControls();
  ASSERT_EQ(top->GetCount(), 4) << "three popups and the order-window item";
  EXPECT_EQ(top->GetAt(3)->GetID(), 5069);
  EXPECT_TRUE(top->GetAt(3)->GetBeginGroup());
  bar->Remove(popup);
  CXTPControl* button = frame->CreateTradeMenuControl(bar, 0, "Trade");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetID(), 6799);
  EXPECT_EQ(button->GetCaption(), "Trade");
  button->OnExecute();
  usertest::Pump();
  EXPECT_EQ(asked.size(), 1u) << "the control asks for the web-login address";
  frame->SendMessage(WM_COMMAND, 6799, 0);  // as the bitmap button posts it
  EXPECT_EQ(asked.size(), 2u);
  bar->Remove(button);
  frame->SetWebLoginUrlSource(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// A trade link of another service with a pane makes it the active one first; a service without
// a pane ends the link on the trade desktop.
// The frame's trade layout: kept while the service's support value stays, built anew when it
// changes, the old one kept when the new one cannot be built; the trade API hears the kinds the
// layout was made for.
TEST_F(TradeDesktopTest, TheTradeLayoutIsReplacedWhenTheSupportValueChanges) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradeLayoutDoc* first = frame->GetTradeLayout();
  ASSERT_NE(first, nullptr);
  const CString plain = host_.layout;
  host_.layout = "<GroupDocs/>";
  EXPECT_EQ(frame->GetTradeLayout(), first) << "the same support value keeps the layout";
  EXPECT_NE(first->GetXML().Find("GroupDoc>"), -1);

  host_.support = 5;
  host_.layout = plain;
  host_.layout.Replace("<GroupDocs>", "<GroupDocs><SupportTrade>3</SupportTrade>");
  YorvSetTSServiceType("TS7", 0);
  CTradeLayoutDoc* second = frame->GetTradeLayout();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetSupportTrade(), 3);
  EXPECT_EQ(YorvGetTSServiceType("TS7"), 3);

  host_.support = 9;
  host_.layout = "";
  EXPECT_EQ(frame->GetTradeLayout(), second) << "a layout that cannot be built keeps the old one";
  EXPECT_EQ(second->GetSupportTrade(), 3);
  YorvSetTSServiceType("TS7", 0);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradeDesktopTest, ALinkOfAnotherServiceMakesItActiveFirst) {
  host_.services = {"TS7", "TS8"};
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS7");
  frame->RunTradeLink("M:TS8:508,1");
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS8");
  ASSERT_NE(frame->GetTradeView(), nullptr);
  EXPECT_EQ(frame->GetTradeView()->m_nTradeType, 8);
  EXPECT_EQ(frame->GetTradeView()->GetSelectedTab(), 1);
  frame->RunTradeLink("M:TS9:501,0");
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS8");
  EXPECT_EQ(frame->GetTradeView()->m_nTradeType, 8);
  frame->DestroyWindow();
  usertest::Pump();
}

// A link into a desktop shows it and its own document; a trade view there fits its columns,
// also on the first visit, when its tab's view is made after the link's command was posted.
TEST_F(TradeDesktopTest, ADesktopLinkFitsTheTradeViewsColumnsAndPostsTheLink) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  g_steps = LinkSteps();
  EXPECT_TRUE(frame->OpenDesktopLink(kTradeDesktopId, 51, "2330.TW"));
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_EQ(std::string(frame->GetLinkSymbol()), "2330.TW");
  auto posted = [&](UINT cmd) {
    bool found = false;
    MSG m;
    while (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) found |= LOWORD(m.wParam) == cmd;
    return found;
  };
  EXPECT_TRUE(posted(kCmdLinkSymbolPage1));
  usertest::Pump();
  EXPECT_EQ(g_steps.fits, 1) << "the tab's view fits once it is made";
  // A view already shown fits at once.
  frame->SwitchDesktop(0, TRUE, FALSE);
  usertest::Pump();
  g_steps = LinkSteps();
  EXPECT_TRUE(frame->OpenDesktopLink(kTradeDesktopId, 51, "2330.TW"));
  EXPECT_EQ(g_steps.fits, 1);
  EXPECT_TRUE(posted(kCmdLinkSymbolPage1));
  // A page desktop has no trade view: nothing is fitted; a link type without a command posts
  // nothing.
  EXPECT_FALSE(frame->OpenDesktopLink(0, 4, "x"));
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  EXPECT_EQ(g_steps.fits, 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The trade menus: the places 6911-6913 take the service's top trade menus (a place without one
// goes), shown on the trade desktop only; an item with a target shows its group's tab,
// a control of the same command that is no trade-menu item is left to its command. A trade-pane
// notice of a connected service rebuilds the menus and connects the service's pane.
TEST_F(TradeDesktopTest, TheTradeMenusShowOnTheTradeDesktopAndTheirItemsShowTheirGroupsTabs) {
  host_.menu =
      "<TradeMenu><Trade Text=\"Orders\">"
      "<PopupMenu><MenuItem Text=\"Stock order\" Url=\"501,1\"/></PopupMenu>"
      "<PopupMenu><MenuItem Text=\"Stock\" Url=\"501,0\"/></PopupMenu></Trade>"
      "<Query Text=\"Queries\"><PopupMenu><MenuItem Text=\"All\" Url=\"508,2\"/></PopupMenu></Query>"
      "</TradeMenu>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  HWND h = frame->GetSafeHwnd();
  // The bar's controls are looked up each time: a refresh builds the menu bar anew.
  auto control = [frame](int id) { return frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(id); };
  auto shown = [&](int id) { return control(id) != nullptr && control(id)->IsVisible(); };
  ASSERT_NE(control(6911), nullptr);
  auto* orders = dynamic_cast<CXTPControlPopup*>(control(6911));
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(std::string(orders->GetCaption()), "Orders");
  ASSERT_NE(orders->GetCommandBar(), nullptr);
  ASSERT_EQ(orders->GetCommandBar()->GetControlCount(), 2);
  EXPECT_TRUE(orders->GetCommandBar()->GetControl(1)->GetBeginGroup());
  EXPECT_EQ(std::string(control(6912)->GetCaption()), "Queries");
  EXPECT_EQ(control(6910), nullptr);
  EXPECT_EQ(control(6913), nullptr) << "no third menu";
  for (int id : {6911, 6912}) EXPECT_FALSE(shown(id)) << "page desktop " << id;
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  const struct {
    int id;
    bool visible;
  } trade[] = {{6911, true}, {6912, true}, {6913, false}};
  for (const auto& t : trade) EXPECT_EQ(shown(t.id), t.visible) << "trade desktop " << t.id;

  // An item runs as the toolkit runs it: the execute notice with the control.
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr);
  dynamic_cast<CXTPControlPopup*>(control(6912))->GetCommandBar()->GetControl(0)->OnExecute();
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetSelectedTab(), 2);
  dynamic_cast<CXTPControlPopup*>(control(6911))->GetCommandBar()->GetControl(0)->OnExecute();
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetSelectedTab(), 1);
  NMXTPCONTROL nm = {};
  CXTPControlButton stranger;
  stranger.SetID(6725);
  nm.hdr.idFrom = 6725;
  nm.hdr.code = CBN_XTP_EXECUTE;
  nm.pControl = &stranger;
  EXPECT_EQ(frame->SendMessage(WM_NOTIFY, 6725, reinterpret_cast<LPARAM>(&nm)), 0) << "not a trade-menu item";
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(h, (std::string(keep) + "/frame_trade_menus.png").c_str()));
  }

  // The stock manager's trade-pane notice, its record as the stock manager passes it on (the
  // key's 32 bytes, then the state): connected, then gone. The session window hears each with
  // the pane's state and the record.
  struct SessionProbe : CWnd {
    std::vector<std::pair<WPARAM, std::string>> heard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kMsgFrameToSessionTradePane)
        heard.emplace_back(wParam, reinterpret_cast<const CTradePaneNotice*>(lParam)->szKey);
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } session;
  ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  frame->SetSessionWindow(session.GetSafeHwnd());
  BYTE record[64] = {};
  std::memcpy(record, "TS7", 3);
  const int32_t connected = 1;
  std::memcpy(record + 32, &connected, sizeof connected);
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(record));
  ASSERT_NE(frame->GetDockingPaneManager()->FindServicePane("TS7"), nullptr);
  EXPECT_EQ(frame->GetDockingPaneManager()->FindServicePane("TS7")->GetConnState(), 2);
  EXPECT_TRUE(shown(6911)) << "the menus built again, still on the trade desktop";
  CTradePaneNotice notice{"TS7", 0};
  frame->SendMessage(0x46E, kStockMgrTradePaneNotice, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(frame->GetDockingPaneManager()->FindServicePane("TS7")->GetConnState(), 0);
  using Heard = std::vector<std::pair<WPARAM, std::string>>;
  EXPECT_EQ(session.heard, (Heard{{2, "TS7"}, {0, "TS7"}}));
  frame->SetSessionWindow(nullptr);
  session.DestroyWindow();

  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  for (int id : {6911, 6912}) EXPECT_FALSE(shown(id)) << "back on the page desktop " << id;
  frame->DestroyWindow();
  usertest::Pump();
}

// The group buttons' look from the layout's root, and the rights of the logged-in user's
// service: a group whose kind the service does not trade loses its button, and the group shown
// gives way to the first one left.
class TradeGroupRightsTest : public TradeDesktopTest {
 protected:
  void TearDown() override {
    DealMgrStop();
    YorvPFini();
    YorvSetTSServiceType("TS7", 0);
    login_.End();
    TradeDesktopTest::TearDown();
  }
  bool LogIn() {
    return login_.LogIn();
  }
  DemoLogin login_;
};

TEST_F(TradeGroupRightsTest, TheButtonsFollowTheLayoutsLookAndTheServicesRights) {
  // Groups 0 (stock, 0x01), 1 (orders, 0x0E), 8 (query, unrestricted), 9 (0x10), 11 (0x20).
  host_.layout =
      "<GroupDocs><InitDoc>500</InitDoc><ColorBase>7</ColorBase>"
      "<GroupDoc><ID>500</ID><Description>Stock</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>501</ID><Description>Orders</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>508</ID><Description>Query</Description><Tips>All queries</Tips><ViewCount>1</ViewCount>"
      "<View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>509</ID><Description>Futures</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>511</ID><Description>Options</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "</GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  HWND h = frame->GetSafeHwnd();
  // Entering the trade desktop makes the bar anew: each look takes the bar of the moment.
  CXTPToolBar* groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->GetControlCount(), 5);
  // "BmpBar" 1 by default: the pictures, the query group apart with picture and caption.
  CXTPImageManager* images = frame->GetCommandBars()->GetImageManager();
  for (int id = 500; id <= 514; ++id) EXPECT_GE(images->GetImageIndex(static_cast<UINT>(id)), 0) << id;
  for (int i = 0; i < groups->GetControlCount(); ++i) {
    CXTPControl* c = groups->GetControl(i);
    const bool query = c->GetID() == 508;
    EXPECT_EQ(c->GetStyle(), query ? xtpButtonIconAndCaption : xtpButtonAutomatic) << c->GetID();
    EXPECT_EQ((c->GetFlags() & 1) != 0, query) << c->GetID();
    EXPECT_EQ(std::string(c->GetDescription()), query ? "All queries" : std::string(c->GetCaption())) << c->GetID();
  }
  EXPECT_TRUE(groups->GetFlags() & xtpFlagStretched);
  // Not logged in: every button stays.
  YorvSetTSServiceType("TS7", 0x01);
  EXPECT_TRUE(frame->ApplyTradeGroupRights());
  EXPECT_EQ(frame->GetFirstVisibleGroup(), 0);
  for (int i = 0; i < groups->GetControlCount(); ++i) EXPECT_TRUE(groups->GetControl(i)->IsVisible());

  ASSERT_TRUE(LogIn());
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr);
  // The trade manager tells which kinds the service's accounts trade: a foreign account (type 3)
  // gives 0x10, a stock account (type 1) does not.
  {
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='TS7' Name='Broker' Types='1' PushInterval='0'/></TradeServices>";
  }
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  ASSERT_NE(DealMgrStart(), nullptr);
  DealMgr()->SetActServiceTSID("TS7");
  const struct {
    DWORD types;
    int account;              // the type of the service's one account
    int shownGroup;           // the group shown before the rights
    const char* visible;      // per button (500, 501, 508, 509, 511): 1 shown
    int groupAfter;
  } cases[] = {
      {0x01, 3, 0, "10100", 0},
      {0x02, 3, 0, "01100", 1},     // stock goes: the first group left, orders
      {0x31, 3, 9, "10111", 9},
      {0x31, 1, 9, "10101", 0},     // no foreign account: no 0x10 groups, though the service names them
      {0x20, 1, 11, "00101", 11},   // 508 has no kind: always shown
  };
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->GetControlCount(), 5);
  for (const auto& c : cases) {
    YorvSetTSServiceType("TS7", static_cast<int>(c.types));
    ITSObject* ts = YorvPGetTSObject("TS7");
    ASSERT_NE(ts, nullptr);
    ts->ClearAccounts();
    YorvP_ACCOUNT_INFO a{};
    a.Type = c.account;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "A-1");
    ts->AddAccount(&a);
    ts->Release();
    // The service's support holds all it names and all its accounts trade.
    host_.support = c.types | DealMgr()->GetAccountSupportTrade("TS7");
    frame->ShowGroupButtons(0xFF);
    frame->SelectTradeGroup(static_cast<UINT>(500 + c.shownGroup));
    ASSERT_EQ(view->m_nTradeType, c.shownGroup);
    EXPECT_TRUE(frame->ApplyTradeGroupRights());
    std::string visible;
    for (int i = 0; i < groups->GetControlCount(); ++i) visible += groups->GetControl(i)->IsVisible() ? '1' : '0';
    EXPECT_EQ(visible, c.visible) << c.types << "/" << c.account;
    EXPECT_EQ(view->m_nTradeType, c.groupAfter) << c.types << "/" << c.account;
  }
  // The query group stands at the bar's right end, the others from its left in their order,
  // whatever place the layout gives it among them.
  frame->ShowGroupButtons(0xFF);
  frame->RecalcLayout();
  CRect client;
  groups->GetClientRect(&client);
  ASSERT_GT(client.Width(), 300);
  int left = client.left;
  for (int i = 0; i < groups->GetControlCount(); ++i) {
    CXTPControl* c = groups->GetControl(i);
    const CRect rc = c->GetRect();
    ASSERT_FALSE(rc.IsRectEmpty()) << c->GetID();
    if (c->GetID() == 508) {
      EXPECT_GT(rc.right, client.right - 8) << "at the right end";
      continue;
    }
    EXPECT_GE(rc.left, left) << c->GetID();
    EXPECT_LT(rc.right, client.Width() / 2) << c->GetID();
    left = rc.right;
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(h, (std::string(keep) + "/frame_trade_groups.png").c_str()));
  }
  // A colour base outside 0-5 changes nothing; the frame's theme is not an Office 2007 one, so
  // any base leaves it alone.
  EXPECT_TRUE(frame->ApplyColorBase(1));
  CXTPOffice2007Theme* theme = new CXTPOffice2007Theme;
  CXTPPaintManager::SetCustomTheme(theme);
  EXPECT_FALSE(frame->ApplyColorBase(7));
  EXPECT_TRUE(frame->ApplyColorBase(4));
  EXPECT_EQ(std::string(theme->GetImageIniFileName()), "OFFICE2007BLUE.INI");
  EXPECT_TRUE(frame->ApplyColorBase(0));
  EXPECT_EQ(std::string(theme->GetImageIniFileName()), "OFFICE2007BLACK.INI");
  CXTPPaintManager::SetTheme(xtpThemeOffice2000);
  frame->DestroyWindow();
  usertest::Pump();
}

// The group the layout names first is shown only while the service's rights keep its button;
// otherwise the trade desktop opens on the first group the bar shows.
TEST_F(TradeGroupRightsTest, TheFirstGroupShownIsOneTheRightsLeaveOnTheBar) {
  host_.layout =
      "<GroupDocs><InitDoc>500</InitDoc>"
      "<GroupDoc><ID>500</ID><Description>Stock</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>501</ID><Description>Orders</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "</GroupDocs>";
  const struct {
    DWORD types;
    int shown;
  } cases[] = {{0x01, 0}, {0x02, 1}};
  for (const auto& c : cases) {
    YorvSetTSServiceType("TS7", static_cast<int>(c.types));
    CMainFrame* frame = Make();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(LogIn());
    frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
    usertest::Pump();
    ASSERT_NE(frame->GetTradeView(), nullptr);
    EXPECT_EQ(frame->GetTradeView()->m_nTradeType, c.shown) << c.types;
    // Rights that leave no group on the bar leave the desktop without one.
    YorvSetTSServiceType("TS7", 0x40);
    frame->ApplyTradeGroupRights();
    usertest::Pump();
    EXPECT_EQ(frame->GetTradeView()->m_nTradeType, -1) << c.types;
    EXPECT_EQ(frame->GetTradeView()->GetTabCount(), 0) << c.types;
    frame->DestroyWindow();
    usertest::Pump();
    login_.End();
  }
}

// The GroupView bar's look follows the layout: the flat theme for "BmpBar" 2 (the gradient one
// else), the layout's icon and button sizes, the hot and selected group pictures; groups without
// room on the bar show in its expand pop-up, without group lines, and choosing one shows it.
TEST_F(TradeDesktopTest, TheGroupBarFollowsTheLayoutsLookAndItsExpandPopupShowsTheGroupsWithoutRoom) {
  std::string groupDocs;
  const char* names[] = {"Stock orders", "Futures orders", "Options orders", "Overseas orders", "Bonds orders",
                         "Funds orders", "Warrants orders", "Gold orders"};
  for (int i = 0; i < 8; ++i)
    groupDocs += "<GroupDoc><ID>" + std::to_string(500 + i) + "</ID><Description>" + names[i] +
                 "</Description><ViewCount>1</ViewCount><View-0 Class=\"CGroupTestView\"/></GroupDoc>";
  host_.layout = ("<GroupDocs><InitDoc>500</InitDoc><BmpBar>2</BmpBar><IconSize>16,16</IconSize>"
                  "<ButtonSize>120,30</ButtonSize>" + groupDocs + "</GroupDocs>").c_str();
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(0, 0, 560, 420);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  CXTPToolBar* groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->GetControlCount(), 8);
  EXPECT_NE(dynamic_cast<CGroupViewFlatTheme*>(groups->GetPaintManager()), nullptr);
  EXPECT_EQ(dynamic_cast<CGroupViewGradientTheme*>(groups->GetPaintManager()), nullptr);
  EXPECT_EQ(groups->GetIconSize(), CSize(16, 16));
  CXTPControl* first = groups->GetControl(0);
  EXPECT_GE(first->GetRect().Width(), 120) << "the layout's button size";
  EXPECT_GE(first->GetRect().Height(), 30);
  const CRect expand = groups->GetExpandButtonRect();
  ASSERT_FALSE(expand.IsRectEmpty()) << "eight groups of 120 pixels do not fit";
  std::vector<std::string> hidden;
  int last = -1;
  for (int i = 0; i < groups->GetControlCount(); ++i)
    if (groups->GetControl(i)->GetHideFlags() == xtpHideWrap) {
      hidden.push_back(names[i]);
      last = i;
    }
  ASSERT_GE(hidden.size(), 2u);
  // A group line on a hidden button does not show in the pop-up.
  groups->GetControl(last)->SetBeginGroup(TRUE);
  CXTPCommandBars* bars = frame->GetCommandBars();
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
  bars->FillExpandBar(groups, popup);
  std::vector<std::string> rows;
  for (int i = 0; i < popup->GetControlCount(); ++i) {
    rows.push_back(std::string(popup->GetControl(i)->GetCaption()));
    EXPECT_FALSE(popup->GetControl(i)->GetBeginGroup());
    EXPECT_EQ(popup->GetControl(i)->GetHideFlags(), 0u);
  }
  popup->InternalRelease();
  EXPECT_EQ(rows, hidden);
  // Through the bar: the expand button opens them, the last is chosen and its group shows.
  CPoint at = expand.CenterPoint();
  groups->ClientToScreen(&at);
  DWORD t = 900000;
  UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0, 0, t += 100);
  UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0, 0, t += 10);
  UserInjectKey(VK_UP, TRUE, nullptr, 0, t += 10);
  UserInjectKey(VK_UP, FALSE, nullptr, 0, t += 10);
  UserInjectKey(VK_RETURN, TRUE, nullptr, 0, t += 10);
  UserInjectKey(VK_RETURN, FALSE, nullptr, 0, t += 10);
  usertest::Pump();
  ASSERT_NE(frame->GetTradeView(), nullptr);
  EXPECT_EQ(frame->GetTradeView()->m_nTradeType, last);

  // "BmpBar" 1: the gradient theme and the group pictures with their hot and selected states.
  frame->DestroyWindow();
  usertest::Pump();
  host_.layout = ("<GroupDocs><InitDoc>500</InitDoc>" + groupDocs + "</GroupDocs>").c_str();
  frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  EXPECT_NE(dynamic_cast<CGroupViewGradientTheme*>(groups->GetPaintManager()), nullptr);
  CXTPImageManager* images = frame->GetCommandBars()->GetImageManager();
  auto picture = [&](XTPImageState state) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateBitmap(16, 16, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&surface);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    EXPECT_TRUE(images->DrawIcon(&dc, 500, CPoint(0, 0), CSize(16, 16), state));
    const COLORREF px = dc.GetPixel(2, 13);
    dc.SelectObject(old);
    return px;
  };
  const COLORREF normal = picture(xtpImageNormal), hot = picture(xtpImageHot), selected = picture(xtpImageChecked);
  EXPECT_NE(normal, hot);
  EXPECT_NE(normal, selected);
  EXPECT_NE(hot, selected);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradeDesktopTest, GroupButtonsChooseTheGroupsAndThePageDesktopsGetTheirBarsBack) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr) << "the trade desktop's view is made with the frame";
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  EXPECT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS7");
  EXPECT_NE(frame->FindTradePaneObject(""), nullptr);
  EXPECT_EQ(frame->FindTradePaneObject("TS1"), nullptr);
  // The desktops' frames lie on top of each other: each clips the ones above it when it paints.
  for (int id : {0, 1, static_cast<int>(kTradeDesktopId)}) {
    ASSERT_NE(frame->FindDesktopFrame(id), nullptr) << id;
    EXPECT_TRUE(frame->FindDesktopFrame(id)->GetStyle() & WS_CLIPSIBLINGS) << id;
  }

  // Entering: the layout's first group ("InitDoc"), the group buttons and the menu bar only.
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_EQ(frame->GetMainStatusBar()->GetSelectedDesktopId(), kTradeDesktopId);
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetTabCount(), 3);
  CXTPToolBar* groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->IsVisible());
  ASSERT_EQ(groups->GetControlCount(), 2) << "only ids 500-514 are groups";
  EXPECT_EQ(groups->GetControl(0)->GetID(), 501);
  EXPECT_EQ(std::string(groups->GetControl(0)->GetCaption()), "Stock");
  EXPECT_EQ(std::string(groups->GetControl(0)->GetTooltip()), "Stock orders");
  EXPECT_EQ(std::string(groups->GetControl(1)->GetCaption()), "Query");
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());

  // A group button's command, then the select message with its tab.
  frame->SendMessage(WM_COMMAND, 501, 0);
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetTabCount(), 2);
  EXPECT_EQ(frame->SelectTradeGroup(501), 0) << "the group shown already";
  EXPECT_EQ(frame->SelectTradeGroup(509), 0) << "a group the layout lacks";
  EXPECT_EQ(view->m_nTradeType, 1);
  frame->SendMessage(kMsgSelectTradeGroup, 508, 2);
  usertest::Pump();
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetSelectedTab(), 2);
  EXPECT_TRUE(frame->ShowTradeGroupTab(1, 1));
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetSelectedTab(), 1);

  // Leaving: the page desktop's bars come back, the group buttons go.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  EXPECT_TRUE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_FALSE(frame->GetGroupToolBar()->IsVisible());
  // Back on the trade desktop the group shown stays.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  EXPECT_EQ(view->m_nTradeType, 1);

  // Trade links from other windows: each shows the trade desktop first, then what it names.
  const struct {
    const char* link;
    int group, tab;
  } links[] = {
      {"M:TS7:508,0", 8, 0},
      {"F:TS7:1:0", 1, 1},       // an order of group 1: the group's OrderView place
      {"Q:TS7:1:0::1", 8, 2},    // a query: the QueryView place
      {"M:TS1:501,0", 8, 2},     // another service's link shows nothing else
      {"M:TS7", 8, 2},           // too few fields
  };
  for (const auto& l : links) {
    frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
    frame->RunTradeLink(l.link);
    usertest::Pump();
    EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId) << l.link;
    EXPECT_EQ(view->m_nTradeType, l.group) << l.link;
    EXPECT_EQ(view->GetSelectedTab(), l.tab) << l.link;
  }
  // The last steps on the view shown: a query of an account queries it; an order of group 1
  // opens the order bar on its market type's tab (5: tab 1); a market type of no tab (199), a query
  // without an account and an order of another group do neither.
  const struct {
    const char* link;
    const char* account;
    int queries, tab;
  } steps[] = {
      {"Q:TS7:1:0:A77:1", "A77", 1, -1},
      {"Q:TS7:1:0::1", "", 0, -1},
      {"F:TS7:1:5", "", 0, 1},
      {"F:TS7:2:8", "", 0, 4},
      {"F:TS7:6:10", "", 0, 2},
      {"F:TS7:1:0", "", 0, 0},
      {"F:TS7:1:9", "", 0, 5},
      {"F:TS7:1:150", "", 0, 6},
      {"F:TS7:1:11", "", 0, 7},
      {"F:TS7:1:199", "", 0, -1},
      {"F:TS7:0:1", "", 0, -1},
  };
  for (const auto& st : steps) {
    g_steps = LinkSteps();
    frame->RunTradeLink(st.link);
    EXPECT_EQ(g_steps.account, st.account) << st.link;
    EXPECT_EQ(g_steps.queries, st.queries) << st.link;
    EXPECT_EQ(g_steps.tab, st.tab) << st.link;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// The help pane: 6255 docks the explorer at the frame's left beside the page and takes it away;
// the trade desktop hides it and gives it back on leaving.
TEST_F(TradeDesktopTest, TheHelpPaneDocksBesideThePageAndStepsAsideForTheTradeDesktop) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  HWND h = frame->GetSafeHwnd();
  ASSERT_NE(frame->GetHelpPaneManager(), nullptr);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  CRect before, after;
  ::GetWindowRect(frame->m_hWndMDIClient, &before);
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  usertest::Pump();
  ASSERT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  ::GetWindowRect(frame->m_hWndMDIClient, &after);
  EXPECT_LT(after.Width(), before.Width()) << "the page gives the pane room";
  EXPECT_GT(after.left, before.left);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(h, (std::string(keep) + "/frame_help_pane.png").c_str()));
  }

  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  // A page opened later keeps it; the command takes it away.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 1, 0);
  EXPECT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// An order basket (a chain's arbitrage or spread legs) lands as checked rows of the group's
// multi-row order view, wherever the layout puts it; nothing goes out.
TEST_F(TradeDesktopTest, AnOrderBasketBecomesRowsOfTheGroupsMultiRowView) {
  host_.layout =
      "<GroupDocs><InitDoc>500</InitDoc>"
      "<GroupDoc><ID>500</ID><Description>Stock</Description><ViewCount>1</ViewCount>"
      "<View-0 Class=\"CGroupTestView\"/></GroupDoc>"
      "<GroupDoc><ID>501</ID><Description>Futures</Description><ViewCount>3</ViewCount>"
      "<View-0 Class=\"CGroupTestView\"/><View-1 Class=\"CGroupTestView\"/>"
      "<View-2 Class=\"CViewTradeMFutOpt\"/></GroupDoc>"
      "</GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr);
  auto basket = [] {
    auto* orders = new CPtrArray;
    for (const char* code : {"TXO22000F6", "TXO22000R6", "TXFF6"}) {
      auto* o = new COrder;
      o->ProdID = code;
      o->DealType = code[2] == 'O' ? 2 : 1;
      o->BS = 'B';
      o->Vol = 1;
      o->PT = 4;
      o->AccDeal = "F01-0001";
      orders->Add(o);
    }
    return orders;
  };
  EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgOrderBasket, 0x20001, reinterpret_cast<LPARAM>(basket())), 1);
  usertest::Pump();
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetSelectedTab(), 2);
  auto* multi = dynamic_cast<CViewTradeM*>(view->GetActiveTabWindow());
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->GetRowCount(), 3);
  EXPECT_TRUE(multi->GetRow(0)->IsRowChecked());
  EXPECT_EQ(std::string(multi->GetRow(0)->GetOrder()->ProdID.GetString()), "TXFF6");
  // A group without such a view takes none (and the orders are not kept).
  EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgOrderBasket, 0x20000, reinterpret_cast<LPARAM>(basket())), 0);
  EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgOrderBasket, 0x20001, 0), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A query view that records the order it is handed.
std::string g_orderAccount;
class CQueryTestView : public CViewTitleBase {
  DECLARE_DYNCREATE(CQueryTestView)
 public:
  BOOL SelectOrderAccount(const COrder* pOrder) override {
    g_orderAccount = pOrder != nullptr ? pOrder->AccDeal.GetString() : "";
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CQueryTestView, CViewTitleBase)

// A holdings view's send that asks for it takes the desktop to the group's after-order view
// (whose view selects the first order's account), one that does not stays and asks again; a
// re-entered order of the order list goes to the group's order view.
TEST_F(TradeDesktopTest, AViewsSentOrReenteredOrderTakesTheDesktopToItsPlace) {
  host_.services = {"BRK"};
  host_.layout =
      "<GroupDocs><InitDoc>501</InitDoc>"
      "<GroupDoc><ID>501</ID><Description>Orders</Description><ViewCount>4</ViewCount><QueryView>501,2</QueryView>"
      "<OrderView>501,3</OrderView>"
      "<View-0 Class=\"CViewLuskHKHolding\"/><View-1 Class=\"CViewStockOrders\"/><View-2 Class=\"CQueryTestView\"/>"
      "<View-3 Class=\"CQueryTestView\"/></GroupDoc></GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  CLombView* desk = frame->GetTradeView();
  ASSERT_NE(desk, nullptr);
  auto showTab = [&](int tab) {
    ASSERT_TRUE(frame->ShowTradeGroupTab(1, tab));
    desk->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
    usertest::Pump();
  };
  COrder order;
  order.AccDeal = "H01-7";
  order.ProdID = "0700.HK";
  order.Flags = ORDER_FLAG_SENT;
  const struct {
    BOOL sent;
    int out;
    int result, tab;  // the answer and the tab the desktop is on afterwards
  } cases[] = {{TRUE, 1, 1, 2}, {TRUE, 0, 1, 0}, {FALSE, 0, 1, 0}};
  for (const auto& c : cases) {
    showTab(0);
    auto* holdings = dynamic_cast<CViewLuskHKHolding*>(desk->GetActiveTabWindow());
    ASSERT_NE(holdings, nullptr);
    g_orderAccount.clear();
    std::vector<COrder> orders{order};
    EXPECT_EQ(holdings->OnOrdersSent(6904, orders, c.sent, c.out), c.result) << c.sent << c.out;
    std::vector<COrder> none;
    EXPECT_EQ(holdings->OnOrdersSent(6904, none, c.sent, c.out), 2);
    usertest::Pump();
    EXPECT_EQ(desk->GetSelectedTab(), c.tab) << c.sent << c.out;
    EXPECT_EQ(g_orderAccount, c.tab == 2 ? "H01-7" : "") << c.sent << c.out;
  }
  showTab(1);
  auto* list = dynamic_cast<CViewStockOrders*>(desk->GetActiveTabWindow());
  ASSERT_NE(list, nullptr);
  g_orderAccount.clear();
  std::vector<COrder> again{order};
  list->ConfirmCommand(6903, again);  // re-order: nothing is sent from the list
  usertest::Pump();
  EXPECT_EQ(desk->GetSelectedTab(), 3);
  EXPECT_EQ(g_orderAccount, "H01-7");
  frame->DestroyWindow();
  usertest::Pump();
}

// The edition's order grid sends its checked rows; what went out takes the desktop to the
// group's after-order view, whose view selects the first order's account.
TEST_F(TradeDesktopTest, TheEditionsSentRowsTakeTheDesktopToTheGroupsQueryTab) {
  std::unique_ptr<sim::BrokerageServer> server;
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
  server->FuturesLedger().AddContract("TXFA7", "near", "0", 22000, 200, 100000);
  CDealMgr* deal = DealMgr();
  ASSERT_NE(deal, nullptr);
  deal->SetOrderConfirm([](CWnd*, const CString&) { return IDOK; });
  host_.services = {"BRK"};
  host_.layout =
      "<GroupDocs><InitDoc>501</InitDoc>"
      "<GroupDoc><ID>501</ID><Description>Futures</Description><ViewCount>2</ViewCount><QueryView>501,1</QueryView>"
      "<View-0 Class=\"CViewBrevTradeMFutOpt\"/><View-1 Class=\"CQueryTestView\"/></GroupDoc></GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  CLombView* desk = frame->GetTradeView();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(frame->ShowTradeGroupTab(1, 0));
  desk->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  usertest::Pump();
  auto* multi = dynamic_cast<CViewBrevTradeMFutOpt*>(desk->GetActiveTabWindow());
  ASSERT_NE(multi, nullptr);
  COrder o;
  o.DealType = 1;
  o.ProdID = "TXFA7";
  o.BS = 'B';
  o.PT = 0;
  o.Price = 21990;
  o.Vol = 1;
  o.AccDeal = "F01-A123";
  g_orderAccount.clear();
  ASSERT_TRUE(multi->LoadOrders({o}));
  EXPECT_EQ(multi->SendCheckedOrders(), 1);
  usertest::Pump();
  EXPECT_EQ(desk->GetSelectedTab(), 1);
  EXPECT_EQ(g_orderAccount, "F01-A123");
  EXPECT_EQ(server->FuturesLedger().Query("SELECT COUNT(*) AS n FROM fut_orders", {})[0]["n"], "1");
  frame->DestroyWindow();
  usertest::Pump();
  deal->SetOrderConfirm({});
  DealMgrStop();
  YorvPFini();
  server->Stop();
}

// Packs handed to the main frame reach the strategy-order view of the tab they name: the desktop
// shows that tab and the view takes the packs' legs.
TEST_F(TradeDesktopTest, PacksHandedToTheFrameReachTheOrderViewOfTheirTab) {
  host_.services = {"BRK"};
  host_.layout =
      "<GroupDocs><InitDoc>501</InitDoc>"
      "<GroupDoc><ID>501</ID><Description>Strategy</Description><ViewCount>2</ViewCount>"
      "<View-0 Class=\"CViewStrategyDeal\"/><View-1 Class=\"CGroupTestView\"/></GroupDoc></GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  CLombView* desk = frame->GetTradeView();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(frame->ShowTradeGroupTab(1, 1));
  desk->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  usertest::Pump();
  ASSERT_EQ(desk->GetSelectedTab(), 1);
  StrategyLeg leg;
  leg.id = "TXO28000A7.TF";
  leg.kind = LegKind::kCall;
  leg.side = 'B';
  leg.premium = 430;
  leg.strike = 28000;
  StrategyPack pack;
  pack.legs = {leg};
  ASSERT_TRUE(frame->PostMessage(kMsgHandOver, MAKEWPARAM(1, 0),
                                 reinterpret_cast<LPARAM>(new CStrategyPacksHandover({pack}))));
  usertest::Pump();
  EXPECT_EQ(desk->GetSelectedTab(), 0);
  auto* strategy = dynamic_cast<CViewStrategyDeal*>(desk->GetActiveTabWindow());
  ASSERT_NE(strategy, nullptr);
  ASSERT_EQ(strategy->Rows().size(), 1u);
  EXPECT_EQ(strategy->Rows()[0].leg.id, "TXO28000A7.TF");
  frame->DestroyWindow();
  usertest::Pump();
}

// The strategy-order view sends its ticked legs; what went out takes the frame to the group's
// query tab, whose view selects the order's account. A send where nothing goes out, or where a
// leg was refused, stays.
TEST_F(TradeDesktopTest, SentStrategyLegsTakeTheDesktopToTheGroupsQueryTab) {
  std::unique_ptr<sim::BrokerageServer> server;
  ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server, 5000000));
  ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server));
  server->FuturesLedger().AddContract("TXO28000A7", "call", "1", 430, 50, 20000);
  CDealMgr* deal = DealMgr();
  ASSERT_NE(deal, nullptr);
  deal->SetOrderConfirm([](CWnd*, const CString&) { return IDOK; });
  host_.services = {"BRK"};
  host_.layout =
      "<GroupDocs><InitDoc>501</InitDoc>"
      "<GroupDoc><ID>501</ID><Description>Strategy</Description><ViewCount>3</ViewCount><QueryView>501,2</QueryView>"
      "<View-0 Class=\"CViewStrategyDeal\"/><View-1 Class=\"CGroupTestView\"/><View-2 Class=\"CQueryTestView\"/>"
      "</GroupDoc></GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  CLombView* desk = frame->GetTradeView();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(frame->ShowTradeGroupTab(1, 0));
  desk->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  usertest::Pump();
  auto* strategy = dynamic_cast<CViewStrategyDeal*>(desk->GetActiveTabWindow());
  ASSERT_NE(strategy, nullptr);
  auto leg = [](const char* id) {
    DealLeg r;
    r.leg.id = id;
    r.leg.kind = LegKind::kCall;
    r.leg.side = 'B';
    r.leg.premium = 430;
    r.leg.strike = 28000;
    r.checked = true;
    return r;
  };
  std::vector<std::string> told;
  strategy->SetNotice([&](CWnd*, const CString& text) { told.emplace_back(text.GetString()); });
  // Refused by the books: nothing went, the desktop stays on the strategy tab and says why.
  g_orderAccount.clear();
  strategy->Rows() = {leg("TXO28000Z9.TF")};
  EXPECT_FALSE(strategy->SendChecked());
  usertest::Pump();
  EXPECT_EQ(desk->GetSelectedTab(), 0);
  EXPECT_EQ(g_orderAccount, "");
  EXPECT_EQ(told.size(), 1u);
  // The listed leg beside the refused one: it goes out, the refused one stays in the grid, its
  // reason told, and the desktop stays on the strategy tab where the user mends it.
  strategy->Rows().push_back(leg("TXO28000A7.TF"));
  EXPECT_TRUE(strategy->SendChecked());
  usertest::Pump();
  EXPECT_EQ(desk->GetSelectedTab(), 0);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].find("F101"), std::string::npos) << told[1];
  ASSERT_EQ(strategy->Rows().size(), 1u);
  // The listed leg alone: the desktop follows it to the query tab.
  strategy->Rows()[0].checked = false;
  strategy->Rows().push_back(leg("TXO28000A7.TF"));
  EXPECT_TRUE(strategy->SendChecked());
  usertest::Pump();
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_EQ(desk->m_nTradeType, 1);
  EXPECT_EQ(desk->GetSelectedTab(), 2);
  EXPECT_NE(dynamic_cast<CQueryTestView*>(desk->GetActiveTabWindow()), nullptr);
  EXPECT_EQ(g_orderAccount, "F01-A123");
  EXPECT_EQ(server->FuturesLedger().Query("SELECT COUNT(*) AS n FROM fut_orders", {})[0]["n"], "2");
  frame->DestroyWindow();
  usertest::Pump();
  deal->SetOrderConfirm({});
  DealMgrStop();
  YorvPFini();
  server->Stop();
}

}  // namespace

namespace {

// On the trade desktop the view commands act on is the trade view, whatever the desktop's child
// frame holds as its active view; on a page desktop it is that frame's own view.
TEST_F(TradeDesktopTest, OnTheTradeDesktopTheCurrentViewIsTheTradeView) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SwitchDesktop(kTradeDesktopId, TRUE, FALSE);
  usertest::Pump();
  ASSERT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  CLombView* trade = frame->GetTradeView();
  ASSERT_NE(trade, nullptr);
  CMDIChildWnd* child = frame->MDIGetActive();
  ASSERT_NE(child, nullptr);
  child->SetActiveView(nullptr, FALSE);
  EXPECT_EQ(frame->GetCurrentView(), trade);
  child->SetActiveView(trade, FALSE);
  frame->SwitchDesktop(0, TRUE, FALSE);
  usertest::Pump();
  ASSERT_NE(frame->MDIGetActive(), nullptr);
  EXPECT_EQ(frame->GetCurrentView(), frame->MDIGetActive()->GetActiveView());
  EXPECT_NE(frame->GetCurrentView(), trade);
  frame->DestroyWindow();
  usertest::Pump();
}

// The view of the trade desktop's shown tab is its child frame's active view; coming back to the
// desktop tells that view, and only it, that it is shown again.
TEST_F(TradeDesktopTest, TheShownTabsViewHearsItsDesktopShownAgain) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  frame->SwitchDesktop(kTradeDesktopId, TRUE, FALSE);
  usertest::Pump();
  CLombView* trade = frame->GetTradeView();
  ASSERT_NE(trade, nullptr);
  ASSERT_GE(trade->GetTabCount(), 2);
  trade->SendMessage(WM_LOMB_SELECTTAB, 0, 1);
  trade->SendMessage(WM_LOMB_SELECTTAB, 0, 0);
  CViewBase* tab = trade->GetTabView(0);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(frame->MDIGetActive()->GetActiveView(), tab);
  EXPECT_EQ(frame->GetCurrentView(), trade) << "commands still find the trade view";
  // Full screen's edge goes to the desktop's own view, not to the tab's inside it.
  for (BOOL edge : {FALSE, TRUE}) {
    frame->SetDesktopViewEdge(kTradeDesktopId, edge);
    EXPECT_EQ((trade->GetExStyle() & WS_EX_CLIENTEDGE) != 0, edge != FALSE) << edge;
    EXPECT_EQ(tab->GetExStyle() & WS_EX_CLIENTEDGE, 0u) << edge;
  }
  g_steps.shown.clear();
  frame->SwitchDesktop(0, TRUE, FALSE);
  usertest::Pump();
  EXPECT_TRUE(g_steps.shown.empty()) << "a page desktop has no trade view to tell";
  frame->SwitchDesktop(kTradeDesktopId, TRUE, FALSE);
  usertest::Pump();
  EXPECT_EQ(g_steps.shown, std::vector<CViewBase*>{tab});
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
