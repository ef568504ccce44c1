// The trade docking panes of a real main frame: a pane per trade service and the report pane,
// where they dock and whether they show kept in the frame's settings, the status bar's switch
// that shows and hides them, and quotes and orders handed to the active pane's order form (a
// market the service does not trade is refused).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/session/UserSettings.h"
#include "platform/user/monitor.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/web/CMenuHandlers.h"
#include "miratholm/web/CWebTradeWnd.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/layout/CKelvoPane.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

class CPanesApp : public CWinApp {
 public:
  CPanesApp() : CWinApp("MiratTradePanes") {}
};

// The frame tests' paint host that also finds the main frame a window lies in.
struct OwnerFrameHost : FrameSchemeHost {
  CFrameWnd* FindOwnerFrame(CWnd* pWnd) override {
    HWND root = pWnd && pWnd->m_hWnd ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
    return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
  }
};

// The trade manager's services: every one connected.
class CServicesHost : public ITradeLayoutHost {
 public:
  std::vector<CString> GetTradeServiceIds() override { return services; }
  BOOL IsServiceConnected(const CString&) override { return TRUE; }
  std::vector<CString> services{"TS1"};
  // The services' trade layout ("" for none).
  CString GetLayoutXML(DWORD, const CString&) override { return layout; }
  CString GetMenuXML(DWORD, const CString&) override { return layout.IsEmpty() ? CString() : CString("<TradeMenu/>"); }
  CString layout;
};

// What a command's update handler says.
struct Probe : CCmdUI {
  BOOL enabled = -1;
  int check = -1;
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int n) override { check = n; }
  void SetRadio(BOOL on) override { check = on ? 1 : 0; }
};

class TradePaneTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetTradeLayoutHost(&host_);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("5347.TWO", "VIS", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 9000);
    // A symbol with odd-lot trading.
    src_.Info(src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10500)).oddTradeTime[0] =
        9101330;
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // The services trade the listed market ("TW") only.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='TS1' Name='One' BrokerUrl='https://one.example/service'><ServiceInfo><Market Code='TW' Name='Listed'/>"
           "<View Id='7007' F2='https://ca.example/trust' F4='CRecordingCAHandler'/></ServiceInfo>"
           "<TSInitData/></Service><Service TSID='TS2' Name='Two'><ServiceInfo><Market Code='TW' Name='Listed'/>"
           "</ServiceInfo><TSInitData/></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    DealMgrStart();
    // The first service has one logged-in account.
    ITSObject* ts = YorvPGetTSObject("TS1");
    ASSERT_NE(ts, nullptr);
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    ts->AddAccount(&a);
    ts->Release();
  }
  void TearDown() override {
    UserTest::TearDown();
    DealMgrStop();
    YorvPFini();
    HalpFini();
    SetTradeLayoutHost(nullptr);
    SetPaintHost(nullptr);
  }
  CMainFrame* Make(int index = 5) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    usertest::Pump();
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  int Profile(int index, const char* section, const char* key) {
    CString s;
    s.Format("%d\\%s", index, section);
    return static_cast<int>(app_.GetProfileInt(s, key, -99));
  }
  void SetProfile(int index, const char* section, const char* key, int value) {
    CString s;
    s.Format("%d\\%s", index, section);
    app_.WriteProfileInt(s, key, value);
  }
  static CString Caption(CWnd* w) {
    CString s;
    if (w != nullptr && w->GetSafeHwnd()) w->GetWindowText(s);
    return s;
  }
  static CTradePaneBarWnd* Form(CMainFrame* frame) {
    CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(-1);
    return pane != nullptr ? pane->GetBarWnd() : nullptr;
  }
  OwnerFrameHost paint_;
  CPanesApp app_;
  CServicesHost host_;
  CHalpTestSource src_;
};

TEST_F(TradePaneTest, EveryServiceHasAHiddenPaneBesideTheReportPaneUntilTheFrameGoes) {
  host_.services = {"TS1", "TS2"};
  SetProfile(5, "OrderBarProp", "Visible", 0);
  SetProfile(5, "ReportBarProp", "Visible", 0);
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  ASSERT_NE(mgr, nullptr);
  int reports = 0;
  EXPECT_EQ(mgr->CountTradePanes(&reports), 2);
  EXPECT_EQ(reports, 1);
  CString title;
  title.LoadString(kIdsTradePaneTitle);
  for (int id : {6600, 6601, 6703}) {
    CTradePane* pane = mgr->FindTradePane(id);
    ASSERT_NE(pane, nullptr) << id;
    EXPECT_FALSE(mgr->IsTradePaneShown(id)) << id;
    if (id != 6703) {
      EXPECT_EQ(std::string(pane->GetTitle()), std::string(title)) << id;
    }
  }
  EXPECT_EQ(mgr->FindTradePane(6602), nullptr);
  EXPECT_EQ(std::string(mgr->FindServicePane("TS2") ? "6601" : ""), "6601");
  // The first service's pane is the active one, and the trade API hears of it.
  EXPECT_EQ(mgr->GetActivePaneId(), 6600);
  EXPECT_EQ(std::string(mgr->GetActiveServiceId()), "TS1");
  EXPECT_EQ(std::string(DealMgr()->GetActServiceTSID()), "TS1");
  EXPECT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS1");
  // Two services: the switch has its chooser, whose choice becomes the active pane, shown.
  CTradePaneSwitchWnd* sw = frame->GetMainStatusBar()->GetTradePaneSwitch();
  ASSERT_NE(sw, nullptr);
  EXPECT_GE(frame->GetMainStatusBar()->CommandToIndex(kIdTradePaneSwitch), 0);
  ASSERT_NE(sw->GetChooser(), nullptr);
  sw->ChoosePane(6601);
  EXPECT_EQ(std::string(mgr->GetActiveServiceId()), "TS2");
  EXPECT_TRUE(mgr->IsTradePaneShown(6601));
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  EXPECT_NE(std::string(Caption(sw->GetChooser())).find("TS2"), std::string::npos);

  frame->DestroyWindow();
  usertest::Pump();
  // What the frame kept: the active pane shown, the report pane hidden, both at the bottom.
  EXPECT_EQ(Profile(5, "OrderBarProp", "Visible"), 1);
  EXPECT_EQ(Profile(5, "OrderBarProp", "Direction"), 3);
  EXPECT_EQ(Profile(5, "ReportBarProp", "Visible"), 0);
  EXPECT_EQ(Profile(5, "ReportBarTradeModeProp", "Direction"), 3);
}

TEST_F(TradePaneTest, PaneListsNameTheServicesAsTheTradeModuleDoes) {
  host_.services = {"TS1", "TS2"};
  CTradePane::SetServiceNamer([](const CString& tsid) { return tsid == "TS1" ? CString("Broker One") : CString(); });
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* one = mgr->FindTradePane(6600);
  CTradePane* two = mgr->FindTradePane(6601);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(std::string(one->GetServiceName()), "Broker One");
  EXPECT_EQ(std::string(mgr->GetTradePaneTitle(one)), "Broker One");
  EXPECT_EQ(std::string(two->GetServiceName()), "");
  EXPECT_EQ(std::string(mgr->GetTradePaneTitle(two)), std::string(two->GetTitle()) + " TS2") << "never a blank entry";
  CTradePane::SetServiceNamer(nullptr);
}

TEST_F(TradePaneTest, StoredDirectionsAndVisibilityComeBackAndTheDockCommandsAreKept) {
  const struct {
    int storedOrder, storedReport, visible;  // -99: nothing stored
    int order, report;
    BOOL shown;
  } cases[] = {
      {-99, -99, -99, 3, 3, TRUE}, {0, 0, -1, 3, 0, TRUE}, {1, 1, 0, 3, 1, FALSE},
      {2, 2, 1, 2, 2, TRUE},       {3, 3, 0, 3, 3, FALSE}, {7, 9, 1, 3, 3, TRUE},
  };
  int index = 20;
  for (const auto& c : cases) {
    ++index;
    if (c.storedOrder != -99) SetProfile(index, "OrderBarProp", "Direction", c.storedOrder);
    if (c.storedReport != -99) SetProfile(index, "ReportBarProp", "Direction", c.storedReport);
    if (c.visible != -99) SetProfile(index, "OrderBarProp", "Visible", c.visible);
    CMainFrame* frame = Make(index);
    ASSERT_NE(frame, nullptr);
    CTradePaneMgr* mgr = frame->GetDockingPaneManager();
    EXPECT_EQ(mgr->GetOrderDirection(), c.order) << c.storedOrder;
    EXPECT_EQ(mgr->GetReportDirection(), c.report) << c.storedReport;
    EXPECT_EQ(mgr->IsTradePaneShown(6600), c.shown) << c.visible;
    if (c.shown) {
      EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6600)->GetDirection()), c.order);
    }
    EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6703)->GetDirection()), c.report);
    frame->DestroyWindow();
    usertest::Pump();
  }

  // The dock commands move the panes, mark their menu items and are kept for the next frame.
  CMainFrame* frame = Make(40);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdDockOrderTop);
  frame->SendMessage(WM_COMMAND, kCmdDockReportLeft + 1);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  EXPECT_EQ(mgr->GetOrderDirection(), 2);
  EXPECT_EQ(mgr->GetReportDirection(), 1);
  EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6600)->GetDirection()), 2);
  EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6703)->GetDirection()), 1);
  for (UINT id = kCmdDockOrderTop; id <= kCmdDockReportBottom; ++id) {
    Probe ui;
    ui.m_nID = id;
    ui.DoUpdate(frame, FALSE);
    EXPECT_EQ(ui.enabled, TRUE) << id;
    EXPECT_EQ(ui.check, id == kCmdDockOrderTop || id == kCmdDockReportLeft + 1 ? 1 : 0) << id;
  }
  frame->DestroyWindow();
  usertest::Pump();
  EXPECT_EQ(Profile(40, "OrderBarProp", "Direction"), 2);
  EXPECT_EQ(Profile(40, "ReportBarProp", "Direction"), 1);
  frame = Make(40);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetDockingPaneManager()->GetOrderDirection(), 2);
  EXPECT_EQ(static_cast<int>(frame->GetDockingPaneManager()->FindTradePane(6703)->GetDirection()), 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The order panes dock inside a report pane at the bottom; the report pane docks next to the
// client area, inside the order panes, when they are at the top.
TEST_F(TradePaneTest, OrderAndReportPanesDockInsideEachOtherByTheirSides) {
  CMainFrame* frame = Make(45);
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* order = mgr->FindTradePane(6600);
  CTradePane* report = mgr->FindTradePane(6703);
  ASSERT_TRUE(mgr->IsTradePaneShown(order));
  ASSERT_TRUE(mgr->IsTradePaneShown(report));
  mgr->DockReportPane(3);
  mgr->DockOrderPane(3);
  ASSERT_EQ(order->GetDirection(), xtpPaneDockBottom);
  EXPECT_GT(order->GetContainer()->GetBand(), report->GetContainer()->GetBand());
  mgr->DockOrderPane(2);
  mgr->DockReportPane(2);
  ASSERT_EQ(report->GetDirection(), xtpPaneDockTop);
  EXPECT_GT(report->GetContainer()->GetBand(), order->GetContainer()->GetBand());
  // Service ids are found in any case; none names the active pane.
  EXPECT_EQ(mgr->FindServicePane("ts1"), order);
  EXPECT_EQ(mgr->FindServicePane(""), order);
  frame->DestroyWindow();
  usertest::Pump();
}

// The trade pane given back on leaving the trade desktop leaves the keyboard to the desktop shown:
// digits typed there start the symbol entry as they did before the visit.
TEST_F(TradePaneTest, TypedDigitsStartTheSymbolEntryAfterAVisitToTheTradeDesktop) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->GetDockingPaneManager()->IsTradePaneShown(6600));
  frame->ShowWindow(SW_SHOW);
  ::SetActiveWindow(frame->GetSafeHwnd());
  const auto type = [&](const char* text) {
    frame->GetSymbolCombo()->SetEditText("");
    // One key at a time, as the user types them: the first moves the focus to the entry.
    for (const char* p = text; *p != '\0'; ++p) {
      UserInjectChar(p, 1);
      MSG m;
      while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &m)) continue;
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      usertest::Pump();
    }
    return std::string(frame->GetSymbolCombo()->GetEditText());
  };
  // The panes shown at the frame's start leave the keyboard to the desktop.
  usertest::Pump();
  EXPECT_TRUE(frame->IsInActiveDesktop(CWnd::FromHandle(::GetFocus()))) << "at the start";
  ASSERT_EQ(type("2330"), "2330") << "before the visit";
  for (int visit = 0; visit < 2; ++visit) {
    frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId);
    usertest::Pump();
    ASSERT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
    frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + visit);
    usertest::Pump();
    ASSERT_EQ(frame->GetActiveDesktopID(), visit);
    ASSERT_TRUE(frame->GetDockingPaneManager()->IsTradePaneShown(6600)) << visit;
    EXPECT_TRUE(frame->IsInActiveDesktop(CWnd::FromHandle(::GetFocus()))) << visit;
    EXPECT_EQ(type("2317"), "2317") << visit;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, TheStatusBarSwitchShowsAndHidesThePanes) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CTradePaneSwitchWnd* sw = bar->GetTradePaneSwitch();
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->GetChooser(), nullptr) << "one service: no chooser";
  ASSERT_NE(sw->GetTradeButton(), nullptr);
  ASSERT_TRUE(sw->GetTradeButton()->IsWindowEnabled());
  ASSERT_TRUE(sw->GetReportButton()->IsWindowEnabled());
  // Without a chooser the trade-pane button takes the room left of the report button.
  CRect rcTrade, rcReport, rcSwitch;
  sw->GetTradeButton()->GetWindowRect(&rcTrade);
  sw->GetReportButton()->GetWindowRect(&rcReport);
  sw->GetWindowRect(&rcSwitch);
  EXPECT_EQ(rcTrade.left, rcSwitch.left);
  EXPECT_EQ(rcReport.right, rcSwitch.right);
  EXPECT_LT(rcTrade.right, rcReport.left + 1);

  CString hidden, shown, title;
  hidden.LoadString(kIdsPaneHiddenCaption);
  shown.LoadString(kIdsPaneShownCaption);
  title.LoadString(kIdsTradePaneTitle);
  CString hiddenCaption, shownCaption;
  hiddenCaption.Format(hidden, title.GetString());
  shownCaption.Format(shown, title.GetString());
  ASSERT_TRUE(mgr->IsTradePaneShown(6600)) << "shown by default";
  bar->RefreshTradePaneSwitch();
  EXPECT_EQ(std::string(Caption(sw->GetTradeButton())), std::string(shownCaption));
  // A click on the button hides the pane, the next shows it again; so does command 5069.
  sw->GetTradeButton()->SendMessage(BM_CLICK);
  usertest::Pump();
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  EXPECT_EQ(std::string(Caption(sw->GetTradeButton())), std::string(hiddenCaption));
  frame->SendMessage(WM_COMMAND, kCmdToggleTradePane);
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  Probe ui;
  ui.m_nID = kCmdToggleTradePane;
  ui.DoUpdate(frame, FALSE);
  EXPECT_EQ(ui.enabled, TRUE);
  EXPECT_EQ(ui.check, 1);
  frame->SendMessage(WM_COMMAND, kCmdToggleReportPane);
  EXPECT_FALSE(mgr->IsTradePaneShown(6703));
  // A pane pinned away counts as hidden, though it is not closed: the toggle brings it back.
  mgr->HidePane(mgr->FindTradePane(6600));
  ASSERT_FALSE(mgr->FindTradePane(6600)->IsClosed());
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  frame->SendMessage(WM_COMMAND, kCmdToggleTradePane);
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  EXPECT_FALSE(mgr->FindTradePane(6600)->IsHidden());

  // Hiding the switch hides the panes; showing it gives back what was shown, where it was.
  mgr->DockReportPane(0);
  frame->SendMessage(WM_COMMAND, kCmdToggleReportPane);
  ASSERT_TRUE(mgr->IsTradePaneShown(6703));
  mgr->m_bReportShownForTrade = FALSE;
  bar->ShowTradePaneSwitch(FALSE, 2, TRUE);
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  EXPECT_FALSE(mgr->IsTradePaneShown(6703));
  EXPECT_FALSE(sw->GetTradeButton()->IsWindowVisible());
  bar->ShowTradePaneSwitch(TRUE, 2, TRUE);
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  EXPECT_TRUE(mgr->IsTradePaneShown(6703));
  EXPECT_EQ(mgr->GetReportDirection(), 0);
  EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6703)->GetDirection()), 0);
  EXPECT_TRUE(sw->GetTradeButton()->IsWindowVisible());
  // With the trade-mode report shown, the report pane stays at the bottom while the switch is
  // hidden and goes back to its side after.
  mgr->m_bReportShownForTrade = TRUE;
  bar->ShowTradePaneSwitch(FALSE, 2, TRUE);
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  EXPECT_TRUE(mgr->IsTradePaneShown(6703));
  EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6703)->GetDirection()), 3);
  bar->ShowTradePaneSwitch(TRUE, 2, TRUE);
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  EXPECT_EQ(static_cast<int>(mgr->FindTradePane(6703)->GetDirection()), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// The special desktops (kinds 4-6) take the whole switch away with the panes it shows; back on a
// page desktop the switch and the panes that were shown come back.
TEST_F(TradePaneTest, TheSpecialDesktopsHideTheSwitchAndItsPanesUntilAPageDesktop) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CTradePaneSwitchWnd* sw = bar->GetTradePaneSwitch();
  ASSERT_NE(sw, nullptr);
  ASSERT_TRUE(mgr->IsTradePaneShown(6600));
  for (int kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    frame->SetHtmlBarLayout(kind);
    EXPECT_FALSE(bar->IsTradePaneSwitchShown());
    EXPECT_FALSE(sw->IsWindowVisible());
    EXPECT_FALSE(mgr->IsTradePaneShown(6600));
    frame->SetHtmlBarLayout(1);
    EXPECT_TRUE(bar->IsTradePaneSwitchShown());
    EXPECT_TRUE(sw->IsWindowVisible());
    EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  }
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, QuotesAndOrdersGoToTheActivePanesFormOnlyForTheServicesMarkets) {
  src_.Book(0, 58400, 10, 58600, 12);
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  frame->SendMessage(WM_COMMAND, kCmdToggleTradePane);
  ASSERT_FALSE(mgr->IsTradePaneShown(6600));
  CStockKey tsmc, vis;
  ASSERT_NE(tsmc.Setup("2330.TW", 0, nullptr, "", 0, false), 0);
  ASSERT_NE(vis.Setup("5347.TWO", 0, nullptr, "", 0, false), 0);
  tsmc.UpdateQuote();
  vis.UpdateQuote();

  // A drag only asks: nothing opens.
  EXPECT_TRUE(frame->SendQuoteToTradePane(&tsmc, SF_ASK, TRUE, 0));
  EXPECT_FALSE(frame->SendQuoteToTradePane(&tsmc, SF_NAME, TRUE, 0));
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  // A price opens the pane with the symbol as the service names it, the price and the side of
  // its field; a volume field keeps the price.
  const struct {
    int field, qty;
    const char *price, *quantity;
    int side;
  } cases[] = {{SF_ASK, 3, "586", "3", 'S'}, {SF_BID, 0, "584", "1", 'B'}, {SF_BIDVOL1, 7, "584", "7", 'B'},
               {SF_PRICE, 2, "585", "2", 'B'}};
  for (const auto& c : cases) {
    EXPECT_TRUE(frame->SendQuoteToTradePane(&tsmc, c.field, FALSE, c.qty)) << c.field;
    EXPECT_TRUE(mgr->IsTradePaneShown(6600)) << c.field;
    CTradePaneBarWnd* form = Form(frame);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330") << c.field;
    EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), c.price) << c.field;
    EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdQuantity)), c.quantity) << c.field;
    EXPECT_EQ(form->GetSide(), c.side) << c.field;
  }
  CTradePaneBarWnd* form = Form(frame);
  // Another market, a field that starts no order, a quote connection that is down: refused.
  EXPECT_FALSE(frame->SendQuoteToTradePane(&vis, SF_ASK, FALSE, 5));
  EXPECT_FALSE(frame->SendQuoteToTradePane(&vis, SF_ASK, TRUE, 5));
  EXPECT_FALSE(frame->SendQuoteToTradePane(&tsmc, SF_NAME, FALSE, 5));
  frame->GetMainStatusBar()->SetConnectionState(0);
  EXPECT_FALSE(frame->SendQuoteToTradePane(&tsmc, SF_ASK, FALSE, 5));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdQuantity)), "2") << "the form is as it was";
  auto* refused = new COrder;
  refused->ProdID = "2330.TW";
  EXPECT_FALSE(frame->HandOrderToTradeDesktop(refused)) << "the quote connection is down";
  frame->GetMainStatusBar()->SetConnectionState(2);

  // Orders for the trade desktop (-11) go to the pane's bar; another market's is refused.
  auto* order = new COrder;
  order->ProdID = "2330.TW";
  order->BS = 'S';
  order->Price = 590;
  order->Vol = 4000;  // shares: four lots
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(order));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "590");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdQuantity)), "4");
  EXPECT_EQ(form->GetSide(), 'S');
  auto* other = new COrder;
  other->ProdID = "5347.TWO";
  other->Price = 95;
  EXPECT_FALSE(frame->HandOrderToTradeDesktop(other));
  auto* desk = new COrder;
  desk->ProdID = "2330.TW";
  desk->Price = 588.5;
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(desk));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "588.5");
  // An order that carries the no-value price is loaded without it.
  auto* unpriced = new COrder;
  unpriced->ProdID = "2330.TW";
  unpriced->Price = -2147483648.0;
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(unpriced));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)).find("2147483648"), std::string::npos);
  // The order command 6729 makes the pane's side the bid side; -8 hides the pane.
  frame->SendMessage(WM_COMMAND, kCmdOrderBidSide);
  EXPECT_EQ(form->GetSide(), 'B');
  frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeHidePane), 0);
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));
  // A symbol typed into the symbol box goes to a shown pane only.
  EXPECT_FALSE(frame->OfferSymbolToTradePane("2330.TW", FALSE));
  frame->SendMessage(WM_COMMAND, kCmdToggleTradePane);
  EXPECT_FALSE(frame->OfferSymbolToTradePane("5347.TWO", FALSE));
  EXPECT_FALSE(frame->OfferSymbolToTradePane("9999.TW", FALSE)) << "unknown to the stock manager";
  CTradeBarStock* stock = form->GetBar()->GetActiveTradeDlg();
  ASSERT_NE(stock, nullptr);
  const CString kind = stock->GetFieldText(CTradeBarStock::kIdKind);
  stock->SetFieldText(CTradeBarStock::kIdPrice, "577");
  EXPECT_TRUE(frame->OfferSymbolToTradePane("2330.TW", FALSE));
  EXPECT_TRUE(frame->OfferSymbolToTradePane("2330.TW", TRUE));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "577") << "a symbol alone keeps the form's fields";
  EXPECT_EQ(stock->GetFieldText(CTradeBarStock::kIdKind), kind);
  frame->DestroyWindow();
  usertest::Pump();
}

// A quote pane of mode 4 inside the frame: its own settings, as a pane frame's tab gives them.
class FramedQuotePane : public CQuotePaneWnd {
 public:
  CQuoteModeData settings;
  CQuoteModeData* GetQuoteModeData() override { return &settings; }
};

// On the trade desktop with its bar, orders and quotes handed over fill the bar's form (the
// group of the order's kind shown), not the pane's; off that desktop the pane's form takes them.
TEST_F(TradePaneTest, OrdersAndQuotesGoToTheTradeDesktopsBarWhileItShows) {
  host_.layout =
      "<GroupDocs><InitDoc>508</InitDoc><TradeBar/>"
      "<GroupDoc><ID>500</ID><Description>Stock</Description><ViewCount>0</ViewCount></GroupDoc>"
      "<GroupDoc><ID>508</ID><Description>Query</Description><ViewCount>0</ViewCount></GroupDoc></GroupDocs>";
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  CLombView* desk = frame->GetTradeView();
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(desk->m_nTradeType, 8);
  CDesktopTradeBar* bar = desk->GetTradeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsWindowVisible()) << "the query group has no order form";
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    frame->SendMessage(WM_COMMAND, 500, 0);
    usertest::Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/trade_desktop_bar.png").c_str()));
  }

  auto* order = new COrder;
  order->ProdID = "2330.TW";
  order->BS = 'S';
  order->Price = 590;
  order->Vol = 4000;
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(order));
  EXPECT_EQ(desk->m_nTradeType, 0) << "the stock group";
  EXPECT_TRUE(bar->IsWindowVisible());
  CTradeBarStock* stock = bar->GetActiveTradeDlg();
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdPrice)), "590");
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdQuantity)), "4");
  COrder built;
  stock->BuildOrder(&built);
  EXPECT_EQ(built.BS, 'S');
  EXPECT_EQ(std::string(built.AccDeal), "B01-A123") << "the trade module's account";
  EXPECT_FALSE(mgr->IsTradePaneShown(6600)) << "the pane's form is not opened";
  auto* unpriced = new COrder;
  unpriced->ProdID = "2330.TW";
  unpriced->Price = -2147483648.0;
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(unpriced));
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdPrice)).find("2147483648"), std::string::npos)
      << "the no-value price is not loaded";

  EXPECT_TRUE(frame->QuoteToTradeBar("2330.TW", 'B', 584));
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdPrice)), "584");
  stock->BuildOrder(&built);
  EXPECT_EQ(built.BS, 'B');
  EXPECT_FALSE(mgr->IsTradePaneShown(6600));

  // Off the trade desktop the pane's form takes the order.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 0, 0);
  usertest::Pump();
  ASSERT_NE(frame->GetActiveDesktopID(), kTradeDesktopId);
  auto* other = new COrder;
  other->ProdID = "2330.TW";
  other->Price = 588;
  EXPECT_TRUE(frame->HandOrderToTradeDesktop(other));
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdPrice)), "584") << "the desktop bar is as it was";
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, ADoubleClickOnAQuotePanesPriceFillsTheActivePanesForm) {
  src_.Book(0, 58400, 10, 58600, 12);
  GetFontMgr()->Init();
  CWnd stocksParent;
  ASSERT_TRUE(stocksParent.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto* stocks = new CStockMgr;
  stocks->SetUserFolder(GetUserDataFolderPath());
  ASSERT_TRUE(stocks->CreateWnd(stocksParent.m_hWnd) && stocks->Init());
  g_pStockMgr = stocks;
  HalpSInit(stocks->GetSafeHwnd(), 1, "", "", 0);
  ASSERT_TRUE(stocks->GetTitleMgr()->AddNewTitle("P1", "pane", 0, "1,2,49,50"));
  ASSERT_TRUE(stocks->GetSymbolListMgr()->AddSymbolList("ID_1", LISTID_USER, "mine", "2330.TW,5347.TWO,", FALSE));

  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  auto* pane = new FramedQuotePane;
  CListID list(LISTID_USER, "ID_1");
  pane->settings.SetListID(&list);
  pane->settings.SetTitleListID("P1");
  pane->settings.ResetColumnWidths(4);
  for (int c = 0; c < 4; ++c) pane->settings.SetColumnWidth(c, 80, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), frame, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  usertest::Pump();
  ASSERT_EQ(pane->GetGridCount(), 1);
  CQuoteGridWnd* grid = pane->GetGrid(0);
  // The centre of the cell of a list row (0 the first) and a column.
  auto cellPoint = [&](int row, int column) {
    RECT r{};
    EXPECT_TRUE(grid->GetCellRect(row, column, &r)) << row << "," << column;
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  auto doubleClick = [&](CPoint p) {
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    usertest::Pump();
  };

  // The ask of the listed symbol: the pane opens with the symbol, the ask and the settings'
  // default quantity on the sell side.
  frame->SendMessage(WM_COMMAND, kCmdToggleTradePane);
  ASSERT_FALSE(mgr->IsTradePaneShown(6600));
  doubleClick(cellPoint(0, 3));
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  CTradePaneBarWnd* form = Form(frame);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "586");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdQuantity)), "1");
  EXPECT_EQ(form->GetSide(), 'S');
  doubleClick(cellPoint(0, 2));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "584");
  EXPECT_EQ(form->GetSide(), 'B');
  // Over a price the frame shows its trade cursor; the name and the other market's row leave
  // the form as it was.
  ::SetCursor(nullptr);
  CPoint over = cellPoint(0, 3);
  grid->ClientToScreen(&over);
  ::SetCursorPos(over.x, over.y);
  EXPECT_TRUE(grid->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid->GetSafeHwnd()), HTCLIENT));
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_HAND));
  doubleClick(cellPoint(0, 1));
  doubleClick(cellPoint(1, 3));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "584");

  pane->DestroyWindow();
  usertest::Pump();
  frame->DestroyWindow();
  usertest::Pump();
  HalpSFini();
  g_pStockMgr = nullptr;
  stocks->Term();
  delete stocks;
  stocksParent.DestroyWindow();
}

// A quote's market-price mark (999999999) hands a market order over, priced 0; the form shows the
// market price type, and a priced order after it the limit again.
TEST_F(TradePaneTest, AMarketPriceQuoteHandsAMarketOrderToTheForm) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  COrder market;
  ASSERT_TRUE(mgr->PrepareOrder(1, 0, "2330", 999999999.0, SF_BID, &market));
  EXPECT_EQ(market.PT, 4);
  EXPECT_EQ(market.Price, 0);
  EXPECT_EQ(market.BS, 'B');
  COrder priced;
  ASSERT_TRUE(mgr->PrepareOrder(1, 0, "2330", 584.0, SF_ASK, &priced));
  EXPECT_EQ(priced.PT, 0);
  EXPECT_EQ(priced.Price, 584.0);
  COrder volume;
  ASSERT_TRUE(mgr->PrepareOrder(1, 0, "2330", 999999999.0, SF_VOLUME, &volume));
  EXPECT_EQ(volume.PT, 0) << "a volume is no price";

  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "form", WS_POPUP, 0, 0, 800, 100, nullptr, nullptr));
  CTradeBarStock form;
  ASSERT_TRUE(form.Create(&parent, CRect(0, 0, 800, 60)));
  ASSERT_TRUE(form.LoadOrder(1, &market));
  COrder built;
  form.BuildOrder(&built);
  EXPECT_EQ(built.PT, 4);
  EXPECT_EQ(built.Price, 0);
  ASSERT_TRUE(form.LoadOrder(1, &priced));
  form.BuildOrder(&built);
  EXPECT_EQ(built.PT, 0);
  EXPECT_EQ(built.Price, 584.0);
  form.DestroyWindow();
  parent.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, TradePanesDragOnlyToTheTopOrBottomAndFollowTheirActions) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* order = mgr->FindTradePane(6600);
  CTradePane* report = mgr->FindTradePane(6703);
  ASSERT_NE(order->GetBarWnd(), nullptr);
  ASSERT_NE(report->GetReportWnd(), nullptr);
  // No action is cancelled: a drag is narrowed by the panes' docking context instead, whose
  // stickers offer only the top and the bottom.
  const struct {
    CTradePane* pane;
    XTPDockingPaneAction action;
  } cases[] = {{order, xtpPaneActionDragging},  {report, xtpPaneActionDragging}, {order, xtpPaneActionClosing},
               {report, xtpPaneActionDocking},  {order, xtpPaneActionActivated}, {report, xtpPaneActionExpanded}};
  for (const auto& c : cases) EXPECT_FALSE(mgr->NotifyAction(c.action, c.pane)) << c.pane->GetID() << " " << c.action;
  ASSERT_NE(dynamic_cast<CTradePaneDockingContext*>(mgr->GetDockingContext()), nullptr);
  EXPECT_TRUE(mgr->IsShowDockingContextStickers());
  EXPECT_EQ(mgr->GetDockingContext()->GetVisibleStickers(nullptr), DWORD(xtpPaneStickerTop | xtpPaneStickerBottom));
  EXPECT_EQ(mgr->GetDockingContext()->GetVisibleStickers(order->GetContainer()),
            DWORD(xtpPaneStickerTop | xtpPaneStickerBottom | xtpPaneStickerCenter));
  frame->SendMessage(WM_COMMAND, kCmdDockReportLeft);
  EXPECT_EQ(static_cast<int>(report->GetDirection()), 0);

  // The report window lays itself out again for the pane's side when its pane is activated.
  report->GetReportWnd()->SetDirection(3);
  mgr->NotifyAction(xtpPaneActionActivated, report);
  EXPECT_EQ(report->GetReportWnd()->GetDirection(), mgr->GetReportDirection());

  // A pinned-away service pane slid out lists the accounts the service has now.
  EXPECT_EQ(order->GetBarWnd()->GetAccountCount(), 1);
  ITSObject* ts = YorvPGetTSObject("TS1");
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO a{};
  a.Type = 1;
  YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A456");
  ts->AddAccount(&a);
  ts->Release();
  mgr->HidePane(order);
  EXPECT_EQ(order->GetBarWnd()->GetAccountCount(), 1);
  mgr->SlideOut(order, TRUE);
  EXPECT_EQ(order->GetBarWnd()->GetAccountCount(), 2);
  frame->DestroyWindow();
  usertest::Pump();
}

// The trade panes' caption buttons: the service page while docked (never while floating), the
// hide button pins the pane away, and 9900 never shows; the page is the service's own address.
// The certificate authority's page handler of a service: it records what it is asked to open.
std::vector<std::string> g_caPages;
class CRecordingCAHandler : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CRecordingCAHandler)
 public:
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override {
    g_caPages.push_back(std::string(tsid) + "|" + url + "|" + std::to_string(pCommand != nullptr ? *pCommand : 0));
    return TRUE;
  }
};
IMPLEMENT_DYNCREATE(CRecordingCAHandler, CMenuCustomHandler)

// The certificate authority's site command opens the page the active service names, through
// the handler class it names; a service that names none opens nothing.
TEST_F(TradePaneTest, TheCertificateSiteCommandRunsTheActiveServicesHandler) {
  host_.services = {"TS1", "TS2"};
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  const struct {
    int pane;
    std::vector<std::string> want;
  } cases[] = {
      {6600, {"TS1|https://ca.example/trust|7007"}},
      {6601, {}},
  };
  for (const auto& c : cases) {
    g_caPages.clear();
    ASSERT_TRUE(mgr->ActivateServicePane(c.pane));
    frame->SendMessage(WM_COMMAND, kCmdCASite, 0);
    EXPECT_EQ(g_caPages, c.want) << c.pane;
  }
  frame->DestroyWindow();
}

TEST_F(TradePaneTest, CaptionButtonsOpenTheServicesPageAndPinThePaneAway) {
  host_.services = {"TS1", "TS2"};
  std::vector<std::string> opened;
  CTradePane::SetPageOpener([&](const CString& url) {
    opened.emplace_back(url);
    return TRUE;
  });
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* one = mgr->FindTradePane(6600);
  CTradePane* two = mgr->FindTradePane(6601);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  mgr->ShowPane(one);
  auto* container = dynamic_cast<CTradePaneTabbedContainer*>(one->GetContainer());
  ASSERT_NE(container, nullptr) << "the trade panes' containers are the manager's own";
  const auto shown = [&](CXTPDockingPaneTabbedContainer* c) {
    std::vector<UINT> ids;
    for (const CXTPDockingPaneCaptionButton& b : c->GetCaptionButtons()) ids.push_back(b.nID);
    return ids;
  };
  const std::vector<UINT> docked = shown(container);
  EXPECT_NE(std::find(docked.begin(), docked.end(), kCaptionServicePage), docked.end());
  EXPECT_NE(std::find(docked.begin(), docked.end(), kCaptionHidePane), docked.end());
  CXTPDockingPaneCaptionButton never;
  never.nID = kCaptionNever;
  EXPECT_FALSE(container->IsCaptionButtonVisible(&never));

  CXTPDockingPaneCaptionButton page;
  page.nID = kCaptionServicePage;
  container->OnCaptionButtonClick(&page);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://one.example/service");
  EXPECT_FALSE(two->OpenServicePage()) << "a service that names no page opens none";
  EXPECT_EQ(opened.size(), 1u);

  CXTPDockingPaneCaptionButton hide;
  hide.nID = kCaptionHidePane;
  container->OnCaptionButtonClick(&hide);
  EXPECT_FALSE(mgr->IsTradePaneShown(6600)) << "pinned away";
  EXPECT_FALSE(one->IsClosed());
  // The pinned-away panes' strip is the manager's own and takes no room: laid out it lies on the
  // edge of its side, and what slid out folds back.
  auto* strip = dynamic_cast<CTradePaneAutoHidePanel*>(mgr->GetAutoHidePanel(one->GetDirection()));
  ASSERT_NE(strip, nullptr);
  mgr->SlideOut(one, TRUE);
  CRect rest(0, 0, 800, 600);
  strip->OnLayoutParent(frame, rest, nullptr);
  EXPECT_EQ(rest, CRect(0, 0, 800, 600)) << "the frame's room stays whole";
  const CRect edge = strip->GetPanelRect();
  EXPECT_TRUE(edge.Height() == 0 || edge.Width() == 0) << edge.Width() << "x" << edge.Height();
  EXPECT_FALSE(strip->HasActiveWindow());

  mgr->ShowPane(one);
  mgr->FloatPane(one, CRect(100, 100, 500, 260));
  auto* floating = dynamic_cast<CTradePaneTabbedContainer*>(one->GetContainer());
  ASSERT_NE(floating, nullptr);
  ASSERT_TRUE(floating->IsFloating());
  EXPECT_FALSE(floating->IsCaptionButtonVisible(&page));
  auto* mini = dynamic_cast<CTradePaneMiniWnd*>(floating->GetMiniWnd());
  ASSERT_NE(mini, nullptr) << "the floating frame is the manager's own";
  EXPECT_FALSE(mini->GetStyle() & WS_THICKFRAME) << "a trade bar's frame has no sizing border";
  // Dragged, its outline follows the mouse while it meets the work area, and stays where it last
  // met it when the mouse goes on beyond.
  {
    MONITORINFO work = {};
    work.cbSize = sizeof work;
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(mini->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &work));
    CXTPDockingPaneContext* context = mgr->GetDockingContext();
    const CPoint grab(10, 5), near(work.rcWork.right - 20, work.rcWork.bottom - 20);
    const XTP_DOCKINGPANE_DROP inside = context->FindDockingTarget(floating, near, grab);
    ASSERT_EQ(inside.kind, XTP_DOCKINGPANE_DROP::floating);
    const XTP_DOCKINGPANE_DROP beyond = context->FindDockingTarget(floating, CPoint(work.rcWork.right + 3000, near.y), grab);
    EXPECT_EQ(beyond.rcOutline, inside.rcOutline);
    const XTP_DOCKINGPANE_DROP back = context->FindDockingTarget(floating, near - CSize(50, 0), grab);
    EXPECT_EQ(back.rcOutline, inside.rcOutline - CSize(50, 0));
  }
  EXPECT_EQ(floating->GetPosition(), xtpTabPositionLeft) << "the services' tabs stand at the side";
  EXPECT_EQ(floating->GetLayoutStyle(), 1);
  if (floating->GetVisiblePaneCount() >= 2)
    EXPECT_EQ(floating->GetTabRect(0).Height(), floating->GetTabRect(1).Height()) << "the tabs share the side's length";
  mini->OnCaptionButtonClick(&page);
  EXPECT_EQ(opened.size(), 2u) << "the floating frame's button opens its pane's page";
  // The frame's hide button hides the frame; shown again, a frame below the work area comes up
  // onto its bottom edge.
  EXPECT_TRUE(mini->IsCaptionButtonVisible(&hide));
  mini->OnCaptionButtonClick(&hide);
  EXPECT_FALSE(mini->IsWindowVisible());
  EXPECT_FALSE(mgr->IsTradePaneShown(one));
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(mini->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi));
  CRect before;
  mini->GetWindowRect(&before);
  mini->SetWindowPos(nullptr, before.left, mi.rcWork.bottom + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(one->ShowFloatingFrame(FALSE, TRUE));
  EXPECT_TRUE(mini->IsWindowVisible());
  EXPECT_TRUE(mgr->IsTradePaneShown(one));
  CRect after;
  mini->GetWindowRect(&after);
  EXPECT_EQ(after.bottom, mi.rcWork.bottom);
  EXPECT_EQ(after.Height(), before.Height());
  EXPECT_FALSE(two->ShowFloatingFrame(FALSE, TRUE)) << "not floating";
  // The status bar's button hides and shows the floating frame, the pane floating on.
  CTradePaneSwitchWnd* sw = frame->GetMainStatusBar()->GetTradePaneSwitch();
  ASSERT_NE(sw, nullptr);
  ASSERT_EQ(mgr->GetActivePaneId(), 6600);
  sw->ShowDockedPane(0, FALSE, nullptr);
  EXPECT_FALSE(mini->IsWindowVisible());
  sw->ShowDockedPane(0, FALSE, nullptr);
  EXPECT_TRUE(mini->IsWindowVisible());
  EXPECT_TRUE(one->IsFloating());
  CTradePane::SetPageOpener(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// The session window: the commands the frame hands it.
class CSessionProbe : public CWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

TEST_F(TradePaneTest, ADisconnectedServicesFormOffersTheSessionsLogIn) {
  host_.services = {"TS1", "TS2"};
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CSessionProbe session;
  ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  frame->SetSessionWindow(session.GetSafeHwnd());
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* second = mgr->FindTradePane(6601);
  ASSERT_TRUE(mgr->ActivateServicePane(6601));
  ASSERT_TRUE(second->AttachContent(frame));
  CTradePaneBarWnd* form = second->GetBarWnd();
  ASSERT_NE(form, nullptr);
  CWnd* login = form->GetDlgItem(CTradePaneBarWnd::kIdLogin);
  ASSERT_NE(login, nullptr);
  // Connected: no button; disconnected: the button asks the session to connect this service.
  EXPECT_FALSE(login->GetStyle() & WS_VISIBLE);
  mgr->SetServiceConnected("TS2", 0);
  EXPECT_TRUE(login->GetStyle() & WS_VISIBLE);
  form->SendMessage(WM_COMMAND, MAKEWPARAM(CTradePaneBarWnd::kIdLogin, BN_CLICKED), reinterpret_cast<LPARAM>(login->GetSafeHwnd()));
  EXPECT_EQ(session.commands, std::vector<UINT>{1951});
  // Logged out of the session, the button asks nothing, as the frame's own commands do then.
  const MainFrameServiceHooks kept = GetMainFrameServiceHooks();
  MainFrameServiceHooks loggedOut = kept;
  loggedOut.sessionLoggedIn = [] { return FALSE; };
  SetMainFrameServiceHooks(loggedOut);
  form->SendMessage(WM_COMMAND, MAKEWPARAM(CTradePaneBarWnd::kIdLogin, BN_CLICKED), reinterpret_cast<LPARAM>(login->GetSafeHwnd()));
  SetMainFrameServiceHooks(kept);
  EXPECT_EQ(session.commands.size(), 1u);
  // A service the frame has no pane for asks nothing.
  EXPECT_FALSE(frame->SendMessage(kMsgTradePaneLogin, 0, reinterpret_cast<LPARAM>("TS9")));
  EXPECT_EQ(session.commands.size(), 1u);
  // The status bar's trade pane opens the session's message list.
  frame->SendMessage(kMsgTradeStatusAction, 2, 0);
  usertest::Pump();
  EXPECT_EQ(session.commands, (std::vector<UINT>{1951, 1922}));
  frame->SetSessionWindow(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
  session.DestroyWindow();
}

// The session window's order window: the orders the frame hands it (message 1499).
class COrderWindowProbe : public CWnd {
 public:
  std::vector<std::string> symbols;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == 1499) {
      if (const auto* o = reinterpret_cast<const COrder*>(lParam)) symbols.push_back(std::string(o->ProdID));
      *pResult = 1;
      return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
};

TEST_F(TradePaneTest, TheTradeSettingsSendAPickedOrderToTheBarTheOrderWindowOrTheFrame) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  COrderWindowProbe session;
  ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  frame->SetSessionWindow(session.GetSafeHwnd());
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* pane = mgr->FindTradePane(-1);
  ASSERT_NE(pane, nullptr);
  CTradePriceSetting* settings = DealMgr()->GetTradeSetting();
  // Mode, lot kind, command: where the order lands (the bar's symbol, the order window's list).
  const struct {
    int mode, tradeType;
    UINT command;
    const char* bar;
    size_t windowOrders;
  } cases[] = {
      {0, 0, kCmdOrderWhole, "1101", 0},  {1, 0, kCmdOrderWhole, "", 1},   {2, 0, kCmdOrderWhole, "", 1},
      {0, 1, kCmdOrderWhole, "", 1},      {1, 0, kCmdOrderSymbol, "1101", 0},
  };
  for (const auto& c : cases) {
    settings->nToBarMode = c.mode;
    session.symbols.clear();
    if (CTradePaneBarWnd* bar = pane->GetBarWnd(); bar != nullptr && bar->GetBar()->GetActiveTradeDlg() != nullptr)
      bar->GetBar()->GetActiveTradeDlg()->SetFieldText(CTradeBarStock::kIdSymbol, "");
    COrder order;
    order.ProdID = "1101.TW";
    order.TT = c.tradeType;
    order.Price = 40;
    EXPECT_TRUE(pane->ShowOrderEntry(mgr, c.command, &order, 1)) << c.mode << "/" << c.tradeType;
    usertest::Pump();  // the frame's posted copy (mode 2) reaches the order window
    ASSERT_NE(pane->GetBarWnd(), nullptr);
    EXPECT_EQ(std::string(pane->GetBarWnd()->GetFieldText(CTradeBarStock::kIdSymbol)), c.bar) << c.mode << "/" << c.tradeType;
    EXPECT_EQ(session.symbols.size(), c.windowOrders) << c.mode << "/" << c.tradeType;
  }
  settings->nToBarMode = 0;
  frame->SetSessionWindow(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
  session.DestroyWindow();
}

TEST_F(TradePaneTest, ASymbolMenusOrderCommandsOrderThePendingSymbolAsTheCommandSays) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  COrderWindowProbe session;
  ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  frame->SetSessionWindow(session.GetSafeHwnd());
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  const auto items = [mgr](const char* symbol) {
    CMenu menu;
    menu.CreatePopupMenu();
    mgr->AppendSymbolTradeMenu(1, 0, symbol, &menu);
    std::vector<UINT> ids;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) ids.push_back(menu.GetMenuItemID(i));
    menu.DestroyMenu();
    return ids;
  };
  // Board lots only, board and odd lots, a market the service does not trade.
  EXPECT_EQ(items("2330.TW"), (std::vector<UINT>{6729, 6730, 0}));
  EXPECT_EQ(items("2317.TW"), (std::vector<UINT>{6725, 6726, 0, 6727, 6728, 0}));
  EXPECT_TRUE(items("5347.TWO").empty());
  // The market is what follows the first dot; an id without a dot is compared whole.
  for (const auto& [symbol, traded] : std::vector<std::pair<const char*, BOOL>>{
           {"2330.TW", TRUE}, {"2330.TW.X", FALSE}, {"TW", TRUE}, {"2330", FALSE}, {"", FALSE}})
    EXPECT_EQ(mgr->IsMarketSupported(symbol), traded) << symbol;
  CString id, id2;
  mgr->GetPendingSymbol(&id, &id2);
  EXPECT_TRUE(id.IsEmpty()) << "an untradeable symbol leaves nothing pending";
  // Nothing pending: the command changes nothing.
  EXPECT_FALSE(mgr->ShowMenuOrder(kCmdOrderBidSide));

  // The pending symbol and price into the pane's form, on the command's side.
  ASSERT_TRUE(mgr->PrepareMenuOrder(1, 0, "2330.TW", 586));
  frame->SendMessage(WM_COMMAND, kCmdOrderAskSide);
  CTradePaneBarWnd* form = Form(frame);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(mgr->IsTradePaneShown(6600));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdPrice)), "586");
  EXPECT_EQ(form->GetSide(), 'S');
  // The form's quantity stays for the same symbol and side only.
  form->GetBar()->GetActiveTradeDlg()->SetFieldText(CTradeBarStock::kIdQuantity, "3");
  ASSERT_TRUE(mgr->PrepareMenuOrder(1, 0, "2330.TW", 999999999.0));
  COrder sell, buy;
  ASSERT_TRUE(mgr->FillMenuOrder(kCmdOrderAskSide, &sell, -1));
  EXPECT_EQ(sell.Vol, 3000);
  EXPECT_EQ(sell.PT, 4) << "the market-price mark";
  EXPECT_EQ(sell.Price, 0);
  EXPECT_EQ(sell.Cond, 'R');
  EXPECT_EQ(std::string(sell.ProdID), "2330.TW");
  ASSERT_TRUE(mgr->FillMenuOrder(kCmdOrderBidSide, &buy, -1));
  EXPECT_EQ(buy.BS, 'B');
  EXPECT_EQ(buy.Vol, 0);
  // Market types: by command, then by the lot mode asked for.
  const struct {
    UINT command;
    int lotMode, type, side;
  } cases[] = {{6725, -1, 0, 'B'}, {6726, -1, 0, 'S'}, {6727, -1, 11, 'B'}, {6728, -1, 11, 'S'},
               {6729, -1, 0, 'B'}, {6729, 1, 11, 'B'}, {6727, 0, 0, 'B'},  {7125, -1, 0, 'N'}};
  for (const auto& c : cases) {
    COrder o;
    ASSERT_TRUE(mgr->FillMenuOrder(c.command, &o, c.lotMode)) << c.command;
    EXPECT_EQ(o.TT, c.type) << c.command << "/" << c.lotMode;
    EXPECT_EQ(o.BS, c.side) << c.command;
  }
  // The drag test: a known symbol on an order field of a type the service trades.
  EXPECT_TRUE(mgr->CanTradeSymbol(1, 0, "2330.TW", SF_BID));
  EXPECT_FALSE(mgr->CanTradeSymbol(1, 0, "2330.TW", 47)) << "the time is no order field";
  EXPECT_FALSE(mgr->CanTradeSymbol(1, 0, "9999.TW", SF_BID)) << "no trade code";
  EXPECT_EQ(mgr->CanTradeSymbol(16, 0, "2330.TW", SF_ASK), (DealMgr()->GetSupportTrade(nullptr) & 0x10) != 0);
  // A symbol type the service's accounts do not trade offers no order.
  const DWORD markets = DealMgr()->GetSupportTrade(nullptr);
  EXPECT_EQ(mgr->PrepareMenuOrder(9, 0, "TXO17000A7.TW", 120), (markets & 0x04) != 0) << markets;
  EXPECT_EQ(mgr->PrepareMenuOrder(16, 0, "0005.TW", 40), (markets & 0x10) != 0) << markets;
  // An odd-lot order goes to the order window whatever the to-bar mode.
  ASSERT_TRUE(mgr->PrepareMenuOrder(1, 0, "2317.TW", 104.5));
  EXPECT_TRUE(mgr->ShowMenuOrder(6727));
  EXPECT_EQ(session.symbols, (std::vector<std::string>{"2317.TW"}));
  EXPECT_EQ(std::string(form->GetFieldText(CTradeBarStock::kIdSymbol)), "2330");
  frame->SetSessionWindow(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
  session.DestroyWindow();
}

TEST_F(TradePaneTest, AServiceOfTheWebTradeBarTypeGetsTheWebTradePageAndItsOrders) {
  // TS2 trades through the brokerage's web trade page.
  DealMgrStop();
  YorvPFini();
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='TS1' Name='One'><ServiceInfo><Market Code='TW' Name='Listed'/></ServiceInfo>"
         "<TSInitData/></Service><Service TSID='TS2' Name='Two'><ServiceInfo><Market Code='TW' Name='Listed'/>"
         "<Config Name='TradeBarType'>1</Config>"
         "</ServiceInfo><TSInitData/></Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  DealMgrStart();
  EXPECT_EQ(DealMgr()->GetTradeBarType("TS1"), 0);
  EXPECT_EQ(DealMgr()->GetTradeBarType("TS2"), 1);
  host_.services = {"TS1", "TS2"};
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* own = mgr->FindServicePane("TS1");
  CTradePane* web = mgr->FindServicePane("TS2");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(own->GetKind(), kTradePaneBar);
  EXPECT_EQ(web->GetKind(), kTradePaneWeb);
  COrder order;
  order.ProdID = "2330.TW";
  order.Price = 580;
  EXPECT_TRUE(web->ShowOrderEntry(mgr, kCmdOrderBidSide, &order, 1));
  ASSERT_NE(web->GetWebTradeWnd(), nullptr);
  EXPECT_TRUE(::IsWindow(web->GetWebTradeWnd()->GetSafeHwnd()));
  EXPECT_EQ(web->GetBarWnd(), nullptr) << "no order form of the program's own";
  EXPECT_EQ(web->GetWebTradeWnd()->GetLastUrl().Find("?a="), -1) << "not logged in: no order page";
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, AnAccountSwitchOfTheActiveServiceDisconnectsItsFormUntilItIsDone) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePane* pane = mgr->FindTradePane(6600);
  ASSERT_EQ(pane->GetConnState(), 2);
  frame->SendMessage(kMsgAccountSwitching, 0, reinterpret_cast<LPARAM>("TS9"));
  EXPECT_EQ(pane->GetConnState(), 2) << "another service";
  frame->SendMessage(kMsgAccountSwitching, 0, reinterpret_cast<LPARAM>("TS1"));
  EXPECT_EQ(pane->GetConnState(), 0);
  ASSERT_NE(pane->GetBarWnd(), nullptr);
  ASSERT_NE(pane->GetBarWnd()->GetActiveForm(), nullptr);
  EXPECT_FALSE(pane->GetBarWnd()->GetActiveForm()->GetDlgItem(CTradeBarStock::kIdSend)->IsWindowEnabled());
  frame->SendMessage(kMsgAccountSwitched, 0, reinterpret_cast<LPARAM>("TS1"));
  EXPECT_EQ(pane->GetConnState(), 2);
  EXPECT_TRUE(pane->GetBarWnd()->GetActiveForm()->GetDlgItem(CTradeBarStock::kIdSend)->IsWindowEnabled());
  frame->DestroyWindow();
  usertest::Pump();
}

// 1937 keeps the maintained account the user picks among the active service's accounts; when
// the service connects, its trade bar shows that account's market (the foreign form for a
// foreign account), and a kept account the service does not have changes nothing.
TEST_F(TradePaneTest, TheMaintainedAccountsMarketShowsWhenItsServiceConnects) {
  {
    ITSObject* ts = YorvPGetTSObject("TS1");
    YorvP_ACCOUNT_INFO a{};
    a.Type = 3;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-F777");
    ts->AddAccount(&a);
    ts->Release();
  }
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(6600);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->AttachContent(frame));
  CTradeBar* bar = pane->GetBarWnd() != nullptr ? pane->GetBarWnd()->GetBar() : nullptr;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetTrade(), 0);
  CDealMgr* deal = DealMgr();
  std::vector<CString> offered;
  int answer = -2, shownCurrent = -9;
  deal->SetMaintAcctChooser([&](CWnd*, const std::vector<CString>& texts, int current) {
    offered = texts;
    shownCurrent = current;
    return answer;
  });
  frame->OnMaintenanceAccount();  // cancelled
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(shownCurrent, -1);
  EXPECT_EQ(deal->GetMaintAcct(-1), "");
  answer = 1;
  frame->OnMaintenanceAccount();
  EXPECT_EQ(deal->GetMaintAcct(-1), "B01-F777");
  frame->SendMessage(kMsgAccountSwitching, 0, reinterpret_cast<LPARAM>("TS1"));
  frame->SendMessage(kMsgAccountSwitched, 0, reinterpret_cast<LPARAM>("TS1"));
  EXPECT_EQ(bar->GetTrade(), 6) << "the foreign account's form";
  frame->OnMaintenanceAccount();
  EXPECT_EQ(shownCurrent, 1) << "the kept one is marked";
  // A kept account the service lacks leaves the bar as it is.
  app_.WriteProfileString("TradeSetting", "MaintAcct", "Z99-0000");
  bar->ChangeTrade(0, FALSE);
  EXPECT_FALSE(pane->SelectMaintAccountTrade());
  EXPECT_EQ(bar->GetTrade(), 0);
  deal->SetMaintAcctChooser({});
  frame->DestroyWindow();
  usertest::Pump();
}

// 11070 runs the trade API's group-order settings over the frame; only a change is told to the
// trade windows (0x537, -17), each live one once, in the order they were added.
TEST_F(TradePaneTest, AChangedGroupOrderSettingIsToldToEveryTradeWindow) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CDealMgr* deal = DealMgr();
  HWND first = CreateWindowExA(0, usertest::ClassName(0), "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND second = CreateWindowExA(0, usertest::ClassName(0), "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND gone = CreateWindowExA(0, usertest::ClassName(0), "c", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (HWND h : {first, second, gone}) ASSERT_TRUE(deal->AddNotifyWnd(h));
  EXPECT_FALSE(deal->AddNotifyWnd(first));
  DestroyWindow(gone);
  CWnd* owner = nullptr;
  BOOL changed = FALSE;
  deal->SetGroupOrderEditor([&](CWnd* w) {
    owner = w;
    return changed;
  });
  auto told = [] {
    std::vector<HWND> to;
    for (const usertest::Rec& r : usertest::Of(0x537))
      if (static_cast<int>(r.wp) == -17 && r.lp == 0) to.push_back(r.hwnd);
    return to;
  };
  struct ItemState : CCmdUI {
    BOOL enabled = FALSE;
    void Enable(BOOL on) override {
      enabled = on;
      m_bEnableChanged = TRUE;
    }
  };
  auto offered = [&] {
    ItemState ui;
    ui.m_nID = 11070;
    ui.DoUpdate(frame, TRUE);
    return ui.enabled;
  };
  EXPECT_TRUE(offered());
  usertest::Log::Get().Clear();
  frame->OnGroupOrderSettings();  // not changed
  EXPECT_EQ(owner, frame);
  EXPECT_TRUE(told().empty());
  changed = TRUE;
  frame->OnGroupOrderSettings();
  EXPECT_EQ(told(), (std::vector<HWND>{first, second}));
  // Without an editor of the trade service there is nothing to set: the item is not offered, and
  // the command still says so on the status bar.
  deal->SetGroupOrderEditor({});
  EXPECT_FALSE(offered());
  usertest::Log::Get().Clear();
  frame->OnGroupOrderSettings();
  EXPECT_TRUE(told().empty());
  CString none;
  none.LoadString(38899);
  ASSERT_FALSE(none.IsEmpty());
  CMainStatusBar* status = frame->GetMainStatusBar();
  EXPECT_STREQ(status->GetPaneText(status->CommandToIndex(0)), none);
  for (HWND h : {first, second, gone}) deal->RemoveNotifyWnd(h);
  EXPECT_FALSE(deal->RemoveNotifyWnd(first));
  DestroyWindow(first);
  DestroyWindow(second);
  frame->DestroyWindow();
  usertest::Pump();
}

class CBoxHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    boxes.push_back(nId);
    return IDOK;
  }
  std::vector<UINT> boxes;
};

TEST_F(TradePaneTest, TheBarsOrdersAreCheckedThenConfirmedBeforeAnyGoesOut) {
  {
    // The service is logged in: its orders may go out.
    ITSObject* ts = YorvPGetTSObject("TS1");
    ASSERT_NE(ts, nullptr);
    ts->SetState(2);
    ts->Release();
  }
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneMgr* mgr = frame->GetDockingPaneManager();
  CTradePaneBarWnd* bar = Form(frame);
  ASSERT_NE(bar, nullptr);
  CTradeBarStock* stock = bar->GetBar()->GetActiveTradeDlg();
  ASSERT_NE(stock, nullptr) << "a pane opens on the stock form";
  EXPECT_EQ(std::string(bar->GetFieldText(CTradeBarStock::kIdAccount)), "B01-A123") << "the service's stock account";
  // A futures order finds no futures account yet; with one the futures and options form takes it.
  COrder fut;
  fut.DealType = 1;
  fut.ProdID = "TXFA7";
  fut.BS = 'B';
  fut.Price = 17000;
  fut.Vol = 2;
  CTradePane* pane = mgr->FindTradePane(-1);
  EXPECT_FALSE(pane->ShowOrderEntry(mgr, kCmdOrderWhole, &fut, -1));
  EXPECT_EQ(bar->GetBar()->GetActiveTradeDlg(), stock) << "the stock form stays";
  {
    ITSObject* ts = YorvPGetTSObject("TS1");
    ASSERT_NE(ts, nullptr);
    YorvP_ACCOUNT_INFO a{};
    a.Type = 2;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "F01-A123");
    ts->AddAccount(&a);
    ts->Release();
  }
  EXPECT_TRUE(pane->ShowOrderEntry(mgr, kCmdOrderWhole, &fut, -1));
  ASSERT_NE(bar->GetBar()->GetActiveFutOptDlg(), nullptr);
  EXPECT_EQ(std::string(bar->GetFieldText(CTradeBarStock::kIdAccount)), "F01-A123");
  EXPECT_EQ(std::string(bar->GetFieldText(CTradeBarStock::kIdSymbol)), "TXFA7");
  EXPECT_EQ(std::string(bar->GetFieldText(CTradeBarStock::kIdQuantity)), "2");
  bar->SelectKind(CTradePaneBarWnd::kStockForm);
  ASSERT_EQ(bar->GetBar()->GetActiveTradeDlg(), stock);
  // The user declines every confirmation; the test sees what it was asked.
  std::vector<std::string> asked;
  DealMgr()->SetOrderConfirm([&asked](CWnd*, const CString& text) {
    asked.push_back(std::string(text));
    return IDNO;
  });
  const struct {
    const char *symbol, *price, *qty;
    BOOL confirmed;      // the form's order reaches the confirmation
    const char* status;  // part of the form's status after the send ("" empty)
  } cases[] = {
      {"2330", "585", "2", TRUE, ""},       {"", "585", "2", FALSE, ""},     {"2330", "", "2", FALSE, ""},
      {"2330", "585.3", "2", FALSE, ""},    {"2330", "585", "0", FALSE, ""}, {"2330", "585", "", FALSE, ""},
  };
  for (const auto& c : cases) {
    asked.clear();
    stock->SetFieldText(CTradeBarStock::kIdSymbol, c.symbol);
    stock->SetFieldText(CTradeBarStock::kIdPrice, c.price);
    stock->SetFieldText(CTradeBarStock::kIdQuantity, c.qty);
    stock->SetSide('B');
    EXPECT_FALSE(stock->Send()) << c.symbol << "|" << c.price << "|" << c.qty;
    EXPECT_EQ(asked.size(), c.confirmed ? 1u : 0u) << c.symbol << "|" << c.price << "|" << c.qty;
    if (c.confirmed) {
      EXPECT_NE(asked[0].find("2330 TSMC"), std::string::npos) << "the symbol with its name: " << asked[0];
      EXPECT_TRUE(stock->GetStatus().IsEmpty()) << "declined is no failure to show";
    } else {
      EXPECT_FALSE(stock->GetStatus().IsEmpty()) << "a refused field is named: " << c.symbol << "|" << c.price << "|" << c.qty;
    }
  }
  // Prepared orders of the order channel (-1 one, -13 a list) are confirmed too; a list with an
  // order of stopped trading goes nowhere and the user is told.
  CBoxHost boxes;
  ICommonHost* old = GetCommonHost();
  SetCommonHost(&boxes);
  auto prepared = [](unsigned int flags) {
    auto* o = new COrder;
    o->TSID = "TS1";
    o->AccDeal = "B01-A123";
    o->ProdID = "2330";
    o->BS = 'S';
    o->Price = 590;
    o->Vol = 1000;
    o->Flags = flags;
    return o;
  };
  asked.clear();
  // The stop mark is the trade API's word on the order's service: a stale mark on an order of a
  // service that trades now is cleared, and the order is dated by the market's day.
  COrder* one = prepared(kOrderFlagTradingStopped);
  CPtrArray single;
  single.Add(one);
  // What the login server says of the user's auto-trade choice is kept after a send.
  VornSetUserInfo(LOGIN_OPT_AUTOTRADE, "1");
  EXPECT_EQ(mgr->SendOrders(&single), 0);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(GetUserSettings().GetLoginOption(LOGIN_OPT_AUTOTRADE), 1);
  VornSetUserInfo(LOGIN_OPT_AUTOTRADE, "0");
  EXPECT_EQ(one->Flags & kOrderFlagTradingStopped, 0u);
  EXPECT_NE(one->TradeTime, 0);
  delete one;
  EXPECT_EQ(frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeOneOrder), reinterpret_cast<LPARAM>(prepared(0))), 0);
  EXPECT_EQ(asked.size(), 2u);
  asked.clear();
  // A service that is not logged in trades nothing: the list goes nowhere.
  auto* list = new CPtrArray;
  list->Add(prepared(0));
  list->Add(prepared(0));
  static_cast<COrder*>(list->GetAt(1))->TSID = "TS9";
  EXPECT_EQ(frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeOrderList), reinterpret_cast<LPARAM>(list)), 0);
  EXPECT_EQ(asked.size(), 0u) << "no confirmation for a stopped list";
  EXPECT_EQ(boxes.boxes, std::vector<UINT>{kIdsTradingStopped});
  SetCommonHost(old);
  DealMgr()->SetOrderConfirm(nullptr);
  // Nothing went out: the report window lists no order.
  CTradePane* report = mgr->FindTradePane(kIdTradeReportPane);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->GetReportWnd(), nullptr);
  EXPECT_EQ(report->GetReportWnd()->GetLineCount(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneTest, TheReportPaneListsSentOrdersAndTheTradeApisReportsNewestFirst) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(6703);
  ASSERT_NE(pane, nullptr);
  CTradePaneReportWnd* report = pane->GetReportWnd();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->GetLineCount(), 0);
  // An order the form sent comes over the order channel (the manager releases it).
  auto* sent = new COrder;
  sent->TSID = "TS1";
  sent->AccDeal = "B01-A123";
  sent->ProdID = "2330";
  sent->BS = 'B';
  sent->Vol = 2000;
  sent->Price = 585;
  sent->OrderNo = "A0001";
  frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeReport), reinterpret_cast<LPARAM>(sent));
  ASSERT_EQ(report->GetLineCount(), 1);
  const std::string line = std::string(report->GetLine(0));
  for (const char* part : {"TS1", "2330", "2000", "585", "A0001"}) EXPECT_NE(line.find(part), std::string::npos) << line;
  EXPECT_EQ(line.find("A123"), std::string::npos) << "the account stays off the line";
  EXPECT_EQ(line.rfind("10:00:00 ", 0), 0u) << "the market's clock (the source's 10:00:00), not the machine's: " << line;
  // A report of the trade API from another thread waits for the window's thread.
  COrder cancel;
  cancel.TSID = "TS1";
  cancel.ProdID = "2317";
  cancel.OrderNo = "A0002";
  cancel.StatusText = "cancelled";
  std::thread([&cancel] { DealMgr()->ActReportNotify(&cancel); }).join();
  EXPECT_EQ(report->GetLineCount(), 1) << "not before the window's thread takes it";
  usertest::Pump();
  ASSERT_EQ(report->GetLineCount(), 2);
  EXPECT_NE(std::string(report->GetLine(0)).find("2317"), std::string::npos);
  EXPECT_NE(std::string(report->GetLine(0)).find("A0002 cancelled"), std::string::npos) << "the number, then the status";
  EXPECT_NE(std::string(report->GetLine(1)).find("2330"), std::string::npos);
  // The trade API's report of a listed order updates its line; one of the same number at another
  // service, or without a number, is a line of its own.
  COrder accepted;
  accepted.TSID = "TS1";
  accepted.ProdID = "2330";
  accepted.BS = 'B';
  accepted.Vol = 2000;
  accepted.Price = 585;
  accepted.OrderNo = "A0001";
  accepted.StatusText = "accepted";
  DealMgr()->ActReportNotify(&accepted);
  usertest::Pump();
  ASSERT_EQ(report->GetLineCount(), 2) << "one line per order";
  EXPECT_NE(std::string(report->GetLine(1)).find("A0001 accepted"), std::string::npos) << report->GetLine(1);
  EXPECT_NE(std::string(report->GetLine(0)).find("A0002"), std::string::npos) << "updated in its place";
  COrder others[2];
  others[0] = accepted;
  others[0].TSID = "TS2";
  others[1] = accepted;
  others[1].OrderNo = "";
  for (COrder& o : others) frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeReport), reinterpret_cast<LPARAM>(new COrder(o)));
  ASSERT_EQ(report->GetLineCount(), 4);
  // A fill reads as one: the fill's word, the filled quantity (not the order's) at its price;
  // the order lines do not.
  COrder fill;
  fill.TSID = "TS1";
  fill.ProdID = "2330";
  fill.BS = 'B';
  fill.Vol = 2000;
  fill.MatchVol = 1000;
  fill.Price = 590;
  fill.OrderNo = "A0001";
  fill.ReportFlags = 0x04;
  DealMgr()->ActReportNotify(&fill);
  usertest::Pump();
  ASSERT_EQ(report->GetLineCount(), 5) << "a fill is a line of its own";
  const std::string filled = std::string(report->GetLine(0));
  for (const char* part : {ACP("成交"), "2330", " 1000 ", "590", "A0001"})
    EXPECT_NE(filled.find(part), std::string::npos) << filled << " / " << part;
  EXPECT_EQ(filled.find("2000"), std::string::npos) << filled;
  for (int i = 1; i < 5; ++i) EXPECT_EQ(std::string(report->GetLine(i)).find(ACP("成交")), std::string::npos) << i;
  frame->DestroyWindow();
  usertest::Pump();
  // Reports after the frame went reach no window.
  DealMgr()->ActReportNotify(&cancel);
  usertest::Pump();
}

// The trade pane over the brokerage double: the bar's order, confirmed, goes to the brokerage and
// comes back with its number in the form and in the report window.
class TradePaneBrokerTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    host_.services = {"BRK"};
    SetTradeLayoutHost(&host_);
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(nullptr));
  }
  void TearDown() override {
    UserTest::TearDown();
    DealMgrStop();
    YorvPFini();
    server_->Stop();
    SetTradeLayoutHost(nullptr);
    SetPaintHost(nullptr);
  }
  OwnerFrameHost paint_;
  CPanesApp app_;
  CServicesHost host_;
  std::unique_ptr<sim::BrokerageServer> server_;
};

// A trade bar that switches its kind tells the frame (0x537, -4); the pane hosting it reports
// the new state as the trade executable hears it. A window that is no pane's bar reports nothing.
TEST_F(TradePaneBrokerTest, ABarThatChangesItsKindHasItsPaneReportTheTradeState) {
  CMainFrameInit init;
  init.frameIndex = 5;
  init.connectionState = 2;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(6600);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->AttachContent(frame));
  usertest::Pump();
  std::vector<std::string> texts;
  frame->GetDockingPaneManager()->SetTradeTextHandler([&](const CString& text) { texts.push_back(text.GetString()); });
  const std::string key = pane->GetServiceId().GetString();
  pane->GetBarWnd()->SelectKind(CTradePaneBarWnd::kFutOptForm);
  usertest::Pump();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("F:" + key + ":", 0), 0u) << texts[0];
  EXPECT_NE(texts[0], "F:" + key + ":0:0") << "no longer the stock form";
  pane->GetBarWnd()->SelectKind(CTradePaneBarWnd::kFutOptForm);  // the same kind again
  usertest::Pump();
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeTradeState), reinterpret_cast<LPARAM>(frame)), 1);
  EXPECT_EQ(texts.size(), 1u) << "the frame is no pane's bar";
  EXPECT_EQ(frame->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeTradeState),
                               reinterpret_cast<LPARAM>(static_cast<CWnd*>(pane->GetBarWnd()->GetBar()))),
            1);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], texts[0]);
  frame->GetDockingPaneManager()->SetTradeTextHandler(nullptr);
  frame->DestroyWindow();
}

// The frame takes the trade notices that are queries of a service's orders; off the trade
// desktop it leaves the user where they are, on it the query's view is shown there.
TEST_F(TradePaneBrokerTest, TheFrameTakesQueryNoticesAndStaysOnItsDesktop) {
  CMainFrameInit init;
  init.frameIndex = 5;
  init.connectionState = 2;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  const struct {
    const char* text;
    BOOL taken;
  } cases[] = {{"", FALSE}, {"Q", FALSE}, {"Q:BRK", FALSE}, {"F:BRK:0:0", FALSE}, {"M:BRK:501,2", FALSE},
               {"Q:BRK:0:0:B01-A123:1", TRUE}, {"q:BRK:0:1", TRUE}};
  ASSERT_NE(frame->GetActiveDesktopID(), kTradeDesktopId);
  for (const auto& c : cases) {
    EXPECT_EQ(frame->OnTradeNotifyText(c.text), c.taken) << c.text;
    usertest::Pump();
    EXPECT_NE(frame->GetActiveDesktopID(), kTradeDesktopId) << c.text;
  }
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  usertest::Pump();
  ASSERT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_TRUE(frame->OnTradeNotifyText("Q:BRK:0:0:B01-A123:1"));
  usertest::Pump();
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(TradePaneBrokerTest, AConfirmedOrderOfTheBarReachesTheBrokerageAndTheReportWindow) {
  CMainFrameInit init;
  init.frameIndex = 5;
  init.connectionState = 2;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(6600);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->AttachContent(frame));
  CTradeBarStock* stock = pane->GetBarWnd()->GetBar()->GetActiveTradeDlg();
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(std::string(stock->GetFieldText(CTradeBarStock::kIdAccount)), "B01-A123");
  int confirmations = 0;
  DealMgr()->SetOrderConfirm([&confirmations](CWnd*, const CString&) {
    ++confirmations;
    return IDYES;
  });
  stock->SetFieldText(CTradeBarStock::kIdSymbol, "2330");
  stock->SetFieldText(CTradeBarStock::kIdPrice, "580");
  stock->SetFieldText(CTradeBarStock::kIdQuantity, "2");
  stock->SetSide('B');
  std::vector<std::string> texts;
  frame->GetDockingPaneManager()->SetTradeTextHandler([&](const CString& text) { texts.push_back(text.GetString()); });
  ASSERT_TRUE(stock->Send()) << std::string(stock->GetStatus());
  EXPECT_EQ(confirmations, 1);
  // The sent order is told as the trade executable hears it, and so is the bar's state.
  const std::string key = pane->GetServiceId().GetString();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Q:" + key + ":0:0:B01-A123:", 0), 0u) << texts[0];
  EXPECT_TRUE(pane->ReportTradeState(frame->GetDockingPaneManager()));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "F:" + key + ":0:0") << "a board-lot stock form";
  frame->GetDockingPaneManager()->SetTradeTextHandler(nullptr);
  const std::string status = std::string(stock->GetStatus());
  CTradePaneReportWnd* report = frame->GetDockingPaneManager()->FindTradePane(kIdTradeReportPane)->GetReportWnd();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->GetLineCount(), 1);
  const std::string line = std::string(report->GetLine(0));
  EXPECT_NE(line.find("2330"), std::string::npos) << line;
  EXPECT_NE(line.find("2000"), std::string::npos) << "two lots of shares: " << line;
  // The number the brokerage gave stands in the form's status and in the line.
  const size_t at = line.find(" A");
  ASSERT_NE(at, std::string::npos) << line;
  const std::string number = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
  EXPECT_NE(status.find(number), std::string::npos) << status << " / " << number;
  DealMgr()->SetOrderConfirm(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// The settings read as the frame first shows and as its bar layout is read again: the report
// pane is told to drop its queries and lay itself out anew (6496, posted to it).
TEST(TradePaneReportNotice, TheSentNoticeNamesTheMarketTypeBeforeTheOrderKind) {
  struct {
    const char* tsid;
    int dealType;
    int tt;
    const char* account;
    unsigned int flags;
    const char* notice;
  } cases[] = {
      {"BRK", 0, 0, "B01-A123", 1, "Q:BRK:0:0:B01-A123:1"},
      {"BRK", 1, 3, "F77", 3, "Q:BRK:1:3:F77:3"},  // a futures order of kind 3
      {"HK", 4, 9, "", 0, "Q:HK:4:9::0"},          // no account: the field stays, empty
  };
  for (const auto& c : cases) {
    COrder order;
    order.TSID = c.tsid;
    order.DealType = c.dealType;
    order.TT = c.tt;
    order.AccDeal = c.account;
    order.Flags = c.flags;
    EXPECT_EQ(std::string(CTradePaneReportWnd::SentNotice(order)), c.notice);
  }
}

TEST_F(TradePaneTest, TheReportPaneHearsOfSettingsReadAtTheFirstShowAndAtAReload) {
  host_.services = {"TS1"};
  CMainFrameInit init;
  init.frameIndex = 5;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  // The pane's window as it stands (reading the settings may make the panes anew).
  const auto reloadsQueued = [frame] {
    CTradePane* report = frame->GetDockingPaneManager()->FindTradePane(kIdTradeReportPane);
    CTradePaneReportWnd* wnd = report != nullptr ? report->GetReportWnd() : nullptr;
    const HWND pane = wnd != nullptr && wnd->GetReportPane() != nullptr ? wnd->GetReportPane()->GetSafeHwnd() : nullptr;
    EXPECT_NE(pane, nullptr);
    int n = 0;
    MSG msg;
    while (pane != nullptr && ::PeekMessageA(&msg, pane, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(msg.wParam) == kCmdReportSettingsReloaded) ++n;
    return n;
  };
  EXPECT_EQ(reloadsQueued(), 1) << "the first show";
  frame->SwitchDesktop(0, FALSE, FALSE);
  EXPECT_EQ(reloadsQueued(), 0) << "a desktop switch";
  frame->ReloadBarLayout();
  EXPECT_EQ(reloadsQueued(), 1) << "a reload on a page desktop";
  frame->DestroyWindow();
  usertest::Pump();
}

// The help-pane manager's side panes: docked they are marked shown and the manager hears it;
// closed they are marked hidden and the explorer's window is told to take the room back (unless
// it keeps its layout); drags are refused. A pane on hold is left to the toolkit.
TEST_F(TradePaneTest, SidePanesAreMarkedShownOrHiddenAndStayWhereTheFrameDocksThem) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CMainDockingPaneManager* help = frame->GetHelpPaneManager();
  ASSERT_NE(help, nullptr);
  auto* explorer = dynamic_cast<CKelvoPane*>(help->FindPane(kHelpPaneId));
  ASSERT_NE(explorer, nullptr) << "the explorer is a side pane";
  CSessionProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "explorer", WS_CHILD, 0, 0, 10, 10, frame->GetSafeHwnd(), nullptr));
  explorer->Detach();
  explorer->Attach(&probe);
  auto* side = dynamic_cast<CKelvoPane*>(help->CreatePane(6710, CRect(0, 0, 200, 200), xtpPaneDockRight));
  ASSERT_NE(side, nullptr);
  const struct {
    DWORD hold;
    BYTE keepLayout;
    XTPDockingPaneAction action;
    BOOL cancelled;
    BYTE shown;          // the pane's mark afterwards (the opposite before 2-5 off hold)
    BOOL managerShown;   // what the manager heard (the opposite before 2-5 off hold)
    size_t told;         // commands 741 to the explorer's window
  } cases[] = {
      {0, 0, xtpPaneActionDocking, FALSE, 1, TRUE, 0},   {0, 0, xtpPaneActionDocked, FALSE, 1, TRUE, 0},
      {0, 0, xtpPaneActionClosing, FALSE, 0, FALSE, 1},  {0, 0, xtpPaneActionClosed, FALSE, 0, FALSE, 1},
      {0, 1, xtpPaneActionClosed, FALSE, 0, FALSE, 0},   {0, 0, xtpPaneActionDragging, TRUE, 0, FALSE, 0},
      {1, 0, xtpPaneActionDragging, FALSE, 0, FALSE, 0}, {1, 0, xtpPaneActionDocked, FALSE, 0, FALSE, 0},
      {1, 0, xtpPaneActionClosed, FALSE, 1, TRUE, 0},
  };
  for (const auto& c : cases) {
    const bool marks = c.hold == 0 && c.action >= xtpPaneActionClosing && c.action <= xtpPaneActionDocked;
    side->m_dwHold = c.hold;
    explorer->m_bKeepLayout = c.keepLayout;
    side->m_bShown = marks ? !c.shown : c.shown;
    help->SetSidePaneShown(marks ? !c.managerShown : c.managerShown);
    probe.commands.clear();
    EXPECT_EQ(help->NotifyAction(c.action, side), c.cancelled) << c.hold << " " << c.action;
    EXPECT_EQ(side->m_bShown, c.shown) << c.hold << " " << c.action;
    EXPECT_EQ(help->IsSidePaneShown(), c.managerShown) << c.hold << " " << c.action;
    EXPECT_EQ(std::count(probe.commands.begin(), probe.commands.end(), kCmdSidePaneClosed), static_cast<long>(c.told))
        << c.hold << " " << c.action;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// A symbol's order kind, its order's market type and the trade-bar tab that type opens.
TEST(TradePaneTables, ASymbolsTypeGivesItsOrderKindMarketTypeAndTab) {
  const struct {
    int type, sub, kind, market, tab;
  } cases[] = {{1, 0, 0, 0, 0},  {6, 1, 6, 10, 2}, {6, 0, 1, 5, 1},     {9, 0, 2, 6, 3},
               {12, 0, 5, 9, 5}, {16, 0, 4, 100, 6}, {3, 0, 99, 999, 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetSymbolMarketType(c.type, c.sub), c.kind) << c.type << "/" << c.sub;
    EXPECT_EQ(GetSymbolOrderType(c.type, c.sub), c.market) << c.type << "/" << c.sub;
    EXPECT_EQ(MapOrderTypeToTradeTab(GetSymbolOrderType(c.type, c.sub)), c.tab) << c.type << "/" << c.sub;
  }
  // The market types no symbol gives: the board's second market, options spreads, odd lots and
  // the last foreign markets.
  const int others[][2] = {{2, 0}, {8, 4}, {1, 7}, {11, 7}, {198, 6}, {199, 99}, {-1, 99}, {3, 99}};
  for (const auto& o : others) EXPECT_EQ(MapOrderTypeToTradeTab(o[0]), o[1]) << o[0];
}

// The broker's home group joins the service's layout as group 508 and becomes its first group
// unless it says otherwise; a home that is empty or no group leaves the layout as it was.
TEST(TradePaneTables, TheBrokersHomeGroupJoinsTheLayoutAsGroupEight) {
  const char* kLayout = "<GroupDocs><InitDoc>500</InitDoc><GroupDoc><ID>500</ID></GroupDoc></GroupDocs>";
  const struct {
    const char* home;
    BOOL applied;
    int initDoc;
  } cases[] = {
      {"<GroupDoc><ID>3</ID><Description>Home</Description></GroupDoc>", TRUE, 508},
      {"<GroupDoc><Description>Home</Description><DefaultHome>0</DefaultHome></GroupDoc>", TRUE, 500},
      {"", FALSE, 500},
      {"<Other/>", FALSE, 500},
  };
  for (const auto& c : cases) {
    CTradeLayoutDoc layout(TRUE);
    ASSERT_TRUE(layout.LoadFromString(kLayout));
    EXPECT_EQ(CMainFrame::ApplyHomeLayout(&layout, c.home), c.applied) << c.home;
    EXPECT_EQ(ReadTradeLayoutInt(&layout, "InitDoc", 0), c.initDoc) << c.home;
    std::unique_ptr<CXTPPropExchange> home(FindTradeGroupSection(&layout, 508));
    EXPECT_EQ(home != nullptr, c.applied != FALSE) << c.home;
    CString description;
    if (home) EXPECT_TRUE(ReadTradeLayoutProp(home.get(), "Description", description));
    if (home) EXPECT_EQ(description, "Home");
    std::unique_ptr<CXTPPropExchange> first(FindTradeGroupSection(&layout, 500));
    EXPECT_NE(first, nullptr) << "the layout's own groups stay";
  }
}

}  // namespace

// The order box's quantity takes digits only, as the keyboard types them; its price keeps a
// decimal point.
TEST_F(TradePaneTest, TheOrderBoxsQuantityTakesDigitsOnly) {
  CMainFrame* frame = Make();
  ASSERT_NE(frame, nullptr);
  CTradePaneBarWnd* box = Form(frame);
  ASSERT_NE(box, nullptr);
  CTradeBarStock* form = box->GetBar()->GetActiveTradeDlg();
  ASSERT_NE(form, nullptr);
  const struct {
    UINT id;
    const char *typed, *kept;
  } cases[] = {{CTradeBarStock::kIdQuantity, "abc1x2", "12"}, {CTradeBarStock::kIdPrice, "58.5", "58.5"}};
  for (const auto& c : cases) {
    CWnd* edit = form->GetDlgItem(c.id);
    ASSERT_NE(edit, nullptr) << c.id;
    edit->SetWindowText("");
    for (const char* p = c.typed; *p != '\0'; ++p) edit->SendMessage(WM_CHAR, static_cast<WPARAM>(*p), 1);
    EXPECT_EQ(std::string(form->GetFieldText(c.id)), c.kept) << c.typed;
  }
  frame->DestroyWindow();
  usertest::Pump();
}
