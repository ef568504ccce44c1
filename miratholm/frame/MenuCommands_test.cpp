// The frame's built menus at work: the symbol menu of a known symbol (the configuration's items
// for its type, the user's link pages), the quote panes' row menu that is this menu, and what
// choosing a function item or a symbol item opens.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/SearchDialogUser_test.h"
#include "platform/win32/codepage.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/pathmap.h"

namespace {

struct TestFrameSchemeHost : FrameSchemeHost {
  CFrameWnd* FindOwnerFrame(CWnd*) override { return owner; }
  CFrameWnd* owner = nullptr;
};

// Stocks (type 1) of sub type 1 have a symbol menu; indices (type 2) have none.
const char kConfig[] = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart"/>
    <MenuItem Text="Store" Url="command://sz_StrategyStore"/></Menu>
</TopMenu><SymbolMenu>
  <Menu SymbolType="1" SubType="1">
    <MenuItem Text="Quote &amp; chart" Url="page://[Mirat.RCFILE]\TWChart?%s"/>
    <MenuItem Text=""/>
    <MenuItem Text="Hidden" Url="page://x;FUNC:NOPE"/>
    <MenuItem Text="Page" Url="page://[Mirat.RCFILE]\TWQuote?%s"/>
  </Menu>
</SymbolMenu><DefaultPageMap>
  <ExchID ID="TW"><Symbol ST="1" SST="1" MapPage="TWChart"/></ExchID>
</DefaultPageMap><SpPage><Page Name="TWTick"/></SpPage><Urls>
  <Item Type="0" Url="page://[Mirat.RCFILE]\TWTick?%s" Desc="Tick"/>
  <Item Type="76" Url="page://[Mirat.RCFILE]\TWQuote?%s" Desc="Stock information"/>
  <Item Type="1" Url="http://127.0.0.1/info/company?sym=%s" Desc="Company"/>
  <Item Type="81" Url="http://127.0.0.1/info/members?list=%s" Desc="Members"/>
</Urls></Configuration>)";

// The symbol menu's standard items: the symbol's page (URL type 0), its company profile (1) and,
// for symbols with component stocks, their page (81).
std::string StandardItem(UINT id) {
  CString text;
  text.LoadString(id);
  return std::string(text);
}

std::vector<std::string> Captions(HMENU menu) {
  std::vector<std::string> out;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out.push_back(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR
                      ? std::string("-")
                      : std::to_string(::GetMenuItemID(menu, i)) + ":" + text);
  }
  return out;
}

class MenuCommandsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("0050.TW", "TW50", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 15000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    folder_ = GetDataRoot() + "/menucmd.XXXXXX";
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
    GetSysParam().Load(folder_.c_str());
    CMainFrameInit init;
    init.frameIndex = 7;
    init.userConfigXml = kConfig;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    paint_.owner = frame_;
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    GetSysParam().SetCustomPage1("");
    UserTest::TearDown();
    HalpFini();
    SetPaintHost(nullptr);
  }
  std::string Address() const {
    CgoxDoc* doc = frame_->GetCurrentDoc();
    return doc ? std::string(doc->GetAddress()) : std::string();
  }
  TestFrameSchemeHost paint_;
  CHalpTestSource src_;
  std::string folder_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(MenuCommandsTest, KnownSymbolsGetTheirTypesMenuAndTheUsersLinkPages) {
  // The symbol pool hands out its ids from one above its first (3501).
  const std::string page = "3502:" + StandardItem(47096), profile = "3503:" + StandardItem(47097);
  for (UINT id : {47096u, 47097u, 47098u}) EXPECT_FALSE(StandardItem(id).empty()) << id;
  const struct {
    const char* symbol;
    const char* customPage1;
    std::vector<std::string> items;  // empty: no menu
  } cases[] = {
      // A stock has no component stocks: no item of URL type 81.
      {"2330.TW", "", {page, profile, "3504:Quote && chart", "-", "3505:Page"}},
      {"2330.TW|3,12", "", {page, profile, "3504:Quote && chart", "-", "3505:Page"}},
      {"2330.TW", "/pages/My.goxp", {page, profile, "3504:Quote && chart", "-", "3505:Page", "6471:"}},
      {"0050.TW", "", {}},  // no menu for the type
      {"9999.TW", "", {}},  // unknown
      {"", "", {}},
  };
  for (const auto& c : cases) {
    GetSysParam().SetCustomPage1(c.customPage1);
    std::unique_ptr<CMenu> menu(frame_->CreateSymbolMenu(nullptr, c.symbol));
    if (c.items.empty()) {
      EXPECT_EQ(menu, nullptr) << c.symbol;
      continue;
    }
    ASSERT_NE(menu, nullptr) << c.symbol;
    std::vector<std::string> items = Captions(menu->GetSafeHmenu());
    // The link page's caption is a resource text: only its command is checked.
    for (auto& item : items)
      if (item.rfind("6471:", 0) == 0) item = "6471:";
    EXPECT_EQ(items, c.items) << c.symbol;
    // Every new menu starts the symbol items afresh.
    EXPECT_EQ(frame_->GetSymbolItemPool().GetCount(), 4) << c.symbol;
  }
}

TEST_F(MenuCommandsTest, QuoteRowMenusAreTheFramesAndTheirItemsOpenForTheSymbol) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->CreateSymbolMenu(nullptr, "9999.TW"), nullptr);
  HMENU menu = source->CreateSymbolMenu(nullptr, "2330.TW");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Captions(menu).at(2), "3504:Quote && chart");
  ::DestroyMenu(menu);
  EXPECT_EQ(std::string(frame_->GetLinkSymbol()), "2330.TW");
  // Their typed symbols are the symbol box's.
  IQuoteSymbolBox* box = GetQuoteSymbolBox();
  ASSERT_NE(box, nullptr);
  frame_->GetSymbolCombo()->SetEditText(" tsmc ");
  EXPECT_EQ(std::string(box->GetSymbolBoxText()), "tsmc");
  CString id;
  EXPECT_TRUE(box->ResolveSymbolText("TSMC", id));
  EXPECT_EQ(std::string(id), "2330.TW");
  {
    // A text nothing knows opens the search dialog with it; cancelling resolves nothing.
    SearchDialogUser user;
    EXPECT_FALSE(box->ResolveSymbolText("nothing", id));
    user.answer = "0050";
    EXPECT_TRUE(box->ResolveSymbolText("nothing", id));
    EXPECT_EQ(std::string(id), "0050.TW");
    EXPECT_EQ(user.opened, (std::vector<std::string>{"nothing", "nothing"}));
  }
  frame_->GetSymbolCombo()->SetEditText("");

  // The pane posts the chosen item to the frame; the item runs once its menu is gone.
  ASSERT_EQ(Address().find("TWChart"), std::string::npos) << Address();
  frame_->SendMessage(WM_COMMAND, 3504, 0);
  EXPECT_EQ(Address().find("TWChart"), std::string::npos) << "runs only from the queue";
  usertest::Pump();
  EXPECT_NE(Address().find("TWChart"), std::string::npos) << Address();
  // An id no menu gave does nothing.
  const std::string before = Address();
  frame_->SendMessage(WM_COMMAND, 3600, 0);
  usertest::Pump();
  EXPECT_EQ(Address(), before);
}

TEST_F(MenuCommandsTest, APagesLinkOpensTheSymbolsPageAfterTheCallersMessage) {
  auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetHostedWnd());
  ASSERT_NE(host, nullptr);
  host->SetLinkSymbol("2317.TW|1,ID_1");
  EXPECT_EQ(std::string(frame_->GetLinkSymbol()), "2317.TW|1,ID_1");
  // What a quote row's Enter or double click asks: the symbol's tick page, once the pane's
  // message is over (the new page replaces the pane's).
  EXPECT_FALSE(host->PostLinkCommand(4, "2330.TW")) << "a type without a command";
  ASSERT_TRUE(host->PostLinkCommand(51, "2330.TW|1,ID_1"));
  EXPECT_EQ(Address().find("TWTick"), std::string::npos);
  usertest::Pump();
  // The host went with the pane's page.
  EXPECT_NE(Address().find("TWTick"), std::string::npos) << Address();
}

// The stock manager's look-ups on the quote library's symbol table.
struct TableStockMgr : IStockMgr {
  int LookUpSymbolGetValue(int f, const CString& s, const CString& x, long* out) override {
    return table.LookUpSymbolGetValue(f, s, x, out);
  }
  int LookUpSymbolGetString(int f, const CString& s, const CString& x, CString& out) override {
    return table.LookUpSymbolGetString(f, s, x, out);
  }
  int LookUpSymbolGetInt(int f, const CString& s, const CString& x, int* out) override {
    return table.LookUpSymbolGetInt(f, s, x, out);
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &table; }
  CSymbolTableMgr table;
};

// The page view's host on the page in front.
CPageHostWnd* FrontPageHost(CMainFrame* frame) {
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  return view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
}

TEST_F(MenuCommandsTest, ASpecialSystemPageOpensTheSymbolsOwnPageInItsPlace) {
  TableStockMgr stocks;
  g_pStockMgr = &stocks;
  const struct {
    const char* exchange;  // login information 28 of exchange 1
    const char* list;
    const char* address;   // the page opened: the mapped one, else the stock information page
    const char* query;
  } cases[] = {{"TW", "", "TWChart", "2330.TW"},
               {"TW", "3,12", "TWChart", "2330.TW"},
               {nullptr, "", "TWQuote", "2330.TW"},
               {nullptr, "3,12", "TWQuote", "2330.TW"}};
  for (const auto& c : cases) {
    VornSetLoginInfo(28, c.exchange, "1");
    CString tick = "page://[Mirat.RCFILE]\\TWTick";
    ASSERT_TRUE(frame_->OpenUrl(tick, 0));
    usertest::Pump();
    CPageHostWnd* host = FrontPageHost(frame_);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(std::string(host->GetSystemPageName()), "TWTick");
    EXPECT_FALSE(host->GetPageView()->OpenSymbolPage("", c.list)) << "no symbol";
    ASSERT_TRUE(host->GetPageView()->OpenSymbolPage("2330.TW", c.list)) << c.address << " " << c.list;
    usertest::Pump();
    EXPECT_NE(Address().find(c.address), std::string::npos) << Address();
    CgoxDoc* doc = frame_->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetUrlQuery()).find(c.query), 0u) << doc->GetUrlQuery();
  }
  VornSetLoginInfo(28, nullptr, "1");

  // A page the configuration does not list keeps the symbol for its own panes.
  CString quote = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame_->OpenUrl(quote, 0));
  usertest::Pump();
  CPageHostWnd* host = FrontPageHost(frame_);
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->GetPageView()->OpenSymbolPage("2330.TW", ""));
  EXPECT_NE(Address().find("TWQuote"), std::string::npos) << Address();
  g_pStockMgr = nullptr;
}

TEST_F(MenuCommandsTest, ThePageHostAnswersFromTheDocumentTheStockManagerAndTheApplication) {
  CString quote = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame_->OpenUrl(quote, 0));
  usertest::Pump();
  CPageHostWnd* host = FrontPageHost(frame_);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(std::string(host->GetSystemPageName()), "TWQuote");
  EXPECT_TRUE(host->GetSymbolName("2330.TW").IsEmpty()) << "no stock manager";
  TableStockMgr stocks;
  g_pStockMgr = &stocks;
  EXPECT_EQ(std::string(host->GetSymbolName("2330.TW")), "TSMC");
  EXPECT_TRUE(host->GetSymbolName("9999.TW").IsEmpty()) << "an unknown symbol has no name";
  EXPECT_TRUE(host->GetSymbolName("").IsEmpty());
  g_pStockMgr = nullptr;
  for (BOOL on : {TRUE, FALSE}) {
    SetEditSystemPageSwitch(on);
    EXPECT_EQ(host->IsEditSystemPage(), on);
  }
  struct StartingHost : ICommonHost {
    BOOL IsAppReady() override { return ready; }
    BOOL ready = FALSE;
  } common;
  SetCommonHost(&common);
  EXPECT_FALSE(host->IsSessionReady()) << "the login has not reported the application ready";
  common.ready = TRUE;
  EXPECT_TRUE(host->IsSessionReady());
  SetCommonHost(nullptr);
  EXPECT_FALSE(host->IsFullScreenMode2());
  // The page opens again from its address (the system page's restore).
  ASSERT_TRUE(host->ReopenDocument());
  usertest::Pump();
  EXPECT_NE(Address().find("TWQuote"), std::string::npos) << Address();
}

TEST_F(MenuCommandsTest, FunctionItemsOpenTheirUrlAndTheStrategyStoreStaysDisabled) {
  ASSERT_TRUE(frame_->HasUserMenus());
  const CCmdIdPool& pool = frame_->GetFunctionMenus().FunctionPool();
  ASSERT_EQ(pool.GetCount(), 2);
  frame_->SendMessage(WM_COMMAND, kCmdFirstFunctionItem + 1, 0);  // the first id handed out
  usertest::Pump();
  EXPECT_NE(Address().find("TWChart"), std::string::npos) << Address();

  struct Probe : CCmdUI {
    BOOL enabled = -1;
    void Enable(BOOL on) override { enabled = on; }
  };
  const struct {
    UINT id;
    BOOL enabled;
  } cases[] = {{kCmdFirstFunctionItem + 1, TRUE}, {kCmdFirstFunctionItem + 2, FALSE}};
  for (const auto& c : cases) {
    Probe probe;
    probe.m_nID = c.id;
    probe.DoUpdate(frame_, FALSE);
    EXPECT_EQ(probe.enabled, c.enabled) << c.id;
  }
}

TEST_F(MenuCommandsTest, UserPageNumbersOpenTheirPagesAndEnteredSymbolsAreRemembered) {
  GetPageNoMap()->SetUserPage(512, "page://[Mirat.RCFILE]\\TWChart");
  const struct {
    const char* text;
    BOOL opened;
  } cases[] = {{"513", FALSE}, {"512", TRUE}};
  for (const auto& c : cases) EXPECT_EQ(frame_->TryPageCode(c.text), c.opened) << c.text;
  EXPECT_NE(Address().find("TWChart"), std::string::npos) << Address();
  GetPageNoMap()->SetUserPage(512, "");

  GetSysParam().m_nRemRecentSymbol = 1;
  ASSERT_TRUE(frame_->ProcessSymbolEntry("2330", kCmdSymbolEnter));
  ASSERT_NE(GetRecentSymbols()->GetList(), nullptr);
  EXPECT_EQ(std::string((*GetRecentSymbols()->GetList())[0]), "2330.TW");
}

// A login that gave the order-routing and report service.
struct ReportServiceHost : ICommonHost {
  int GetRunMode() override { return 1; }
};

TEST_F(MenuCommandsTest, TheReportDesktopHasATabOnlyWithItsServiceAndOpensOnlyAfterLogin) {
  EXPECT_FALSE(frame_->ShowDesktopTab(TRUE, kReportDesktopId)) << "no report service";
  EXPECT_FALSE(frame_->IsDesktopAvailable(kReportDesktopId));
  ReportServiceHost host;
  SetCommonHost(&host);
  CDesktopTabCtrl& tabs = frame_->GetMainStatusBar()->GetDesktopTabs();
  EXPECT_FALSE(frame_->ShowDesktopTab(TRUE, kTradeDesktopId)) << "only the report and the special desktops";
  ASSERT_TRUE(frame_->ShowDesktopTab(TRUE, kReportDesktopId));
  EXPECT_FALSE(frame_->ShowDesktopTab(TRUE, kReportDesktopId)) << "shown already";
  EXPECT_EQ(tabs.GetTabDesktopId(2), kReportDesktopId);
  EXPECT_EQ(tabs.FindDesktopKind(kReportDesktopId), 2);
  EXPECT_EQ(tabs.GetTabDesktopId(3), kTradeDesktopId);
  // Nobody is logged in: the desktop is not available, and a switch stays where it is.
  EXPECT_FALSE(frame_->IsDesktopAvailable(kReportDesktopId));
  EXPECT_EQ(frame_->SwitchDesktop(kReportDesktopId, FALSE, FALSE), 0);
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
  EXPECT_EQ(CMainFrame::GetChangePwdFuncId(), 1500);
  CString url;
  EXPECT_FALSE(CMainFrame::GetChangePwdFuncUrl(url)) << "the configuration has no report functions";
  ASSERT_TRUE(frame_->ShowDesktopTab(FALSE, kReportDesktopId));
  EXPECT_EQ(tabs.FindDesktopKind(kReportDesktopId), 0);
  SetCommonHost(nullptr);
}

// The report centre's item of a login without a report service says in the status bar, after its
// name, that the account is offered no match reports, and opens no desktop.
TEST_F(MenuCommandsTest, TheReportCentreWithoutAReportServiceSaysTheAccountHasNone) {
  frame_->DestroyWindow();
  usertest::Pump();
  CMainFrameInit init;
  init.frameIndex = 7;
  init.userConfigXml = R"(<Configuration><TopMenu><Menu ID="0" name="Reports">
    <MenuItem Text="Centre" Url="command://sz_MAP_Report_Main"/></Menu></TopMenu></Configuration>)";
  frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame_, nullptr);
  paint_.owner = frame_;
  usertest::Pump();
  ASSERT_EQ(frame_->GetFunctionMenus().FunctionPool().GetCount(), 1);
  CMainStatusBar* status = frame_->GetMainStatusBar();
  status->SetPaneText(status->CommandToIndex(0), "");
  frame_->SendMessage(WM_COMMAND, kCmdFirstFunctionItem + 1, 0);
  usertest::Pump();
  EXPECT_EQ(std::string(status->GetPaneText(status->CommandToIndex(0))), "Centre: " + StandardItem(57603));
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);
}

// The menu bar's report menu (7006): the report function's groups (their URLs' queries) name the
// groups whose module pages 8-14 become its items; other addresses are no page of the service.
TEST_F(MenuCommandsTest, TheReportMenuListsTheServicesPagesWhileTheLoginGivesTheService) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"/></TopMenu><Module/>
<SalesMenu><DefaultVersion>
  <Map ID="1500" Name="Reports" Col="2"><Node Name="A" Url="module://5?1501" Desc="Orders &amp; fills"/>
    <Node Name="B" Url="http://127.0.0.1/sales"/><Node Name="C" Url="module://5?1502"/></Map>
  <Map ID="1501" Name="A" Col="2"><Node Name="o" Url="module://8" Desc="Orders &amp; fills"/>
    <Node Name="q" Url="module://3" Desc="Quote"/><Node Name="w" Url="http://127.0.0.1/x" Desc="Web"/></Map>
  <Map ID="1502" Name="C" Col="2"><Node Name="r" Url="module://14" Desc="Routing"/></Map>
</DefaultVersion></SalesMenu></Configuration>)";
  CMainFrame::RememberDeliveredConfiguration(config);
  ReportServiceHost service;
  ICommonHost plain;
  // The login library's connection state (the session sets it) and the common host go back
  // however the test ends.
  struct Restore {
    ~Restore() {
      VornSetConnState(0);
      SetCommonHost(nullptr);
      CMainFrame::RememberDeliveredConfiguration(kConfig);
    }
  } restore;
  const struct {
    int conn;
    ICommonHost* host;
    std::vector<std::string> items;  // empty: no report menu
  } cases[] = {
      {0, &service, {}},
      {2, &plain, {}},
      {2, &service, {"6275:Orders && fills", "6281:Routing"}},
      {3, &service, {"6275:Orders && fills", "6281:Routing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.conn) + (c.host == &service ? " service" : ""));
    VornSetConnState(c.conn);
    SetCommonHost(c.host);
    ASSERT_TRUE(frame_->SetUpMenuBar());
    CXTPControl* place = frame_->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(kCmdReportMenu);
    if (c.items.empty()) {
      EXPECT_EQ(place, nullptr);
      continue;
    }
    auto* popup = dynamic_cast<CXTPControlPopup*>(place);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->GetCaption()), StandardItem(47451));
    ASSERT_NE(popup->GetCommandBar(), nullptr);
    CXTPControls* items = popup->GetCommandBar()->GetControls();
    std::vector<std::string> got;
    for (int i = 0; i < items->GetCount(); ++i)
      got.push_back(std::to_string(items->GetAt(i)->GetID()) + ":" + std::string(items->GetAt(i)->GetCaption()));
    EXPECT_EQ(got, c.items);
  }
  // A menu of the configuration under the report menu's own name takes the pages below its
  // items: the bar shows that name once.
  const std::string named = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"/><Menu ID="3" name="回報">
  <MenuItem Text="Centre" Url="page://[Mirat.RCFILE]\TWChart"/></Menu></TopMenu><Module/>)" +
                            std::string(std::strstr(config, "<SalesMenu>"));
  CMainFrame::RememberDeliveredConfiguration(named.c_str());
  VornSetConnState(2);
  SetCommonHost(&service);
  CMainFrameInit init;
  init.frameIndex = 8;
  init.userConfigXml = named;
  auto* second = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(second, nullptr);
  struct Close {
    ~Close() {
      frame->DestroyWindow();
      usertest::Pump();
    }
    CMainFrame* frame;
  } close{second};
  ASSERT_TRUE(second->SetUpMenuBar());
  CXTPControls* bar = second->GetCommandBars()->GetMenuBar()->GetControls();
  EXPECT_EQ(bar->FindControl(kCmdReportMenu), nullptr) << "no second menu";
  std::vector<std::string> reports;
  for (int i = 0; i < bar->GetCount(); ++i) {
    auto* menu = dynamic_cast<CXTPControlPopup*>(bar->GetAt(i));
    if (menu == nullptr) continue;
    CString caption = menu->GetCaption();
    caption.Remove('&');
    if (std::string(caption) != StandardItem(47451) || menu->GetCommandBar() == nullptr) continue;
    CXTPControls* items = menu->GetCommandBar()->GetControls();
    for (int k = 0; k < items->GetCount(); ++k)
      reports.push_back(std::to_string(items->GetAt(k)->GetID()) + ":" + std::string(items->GetAt(k)->GetCaption()));
    reports.push_back("|");
  }
  ASSERT_EQ(std::count(reports.begin(), reports.end(), "|"), 1) << "one menu of the name";
  ASSERT_GE(reports.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(reports.end() - 3, reports.end()),
            (std::vector<std::string>{"6275:Orders && fills", "6281:Routing", "|"}));
}

// The match-report bar (7001): the report pages' pop-up and a button for each report type of the
// match-report menu (the codes of its first group that lists pages, in their order, each with a
// page string; module 14 is none of the bar's), the report view's pop-up of colour styles and its
// buttons (next report, report mode, tick panes, the font sizes), the colour styles and, at the
// right end, the symbol box with its first button. A rebuild leaves one set; a configuration
// without the menu leaves the pop-up empty.
TEST_F(MenuCommandsTest, TheMatchReportBarShowsTheReportFunctionsPagesBeforeItsOwnButtons) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"/></TopMenu><Module/>
<SalesMenu><DefaultVersion>
  <Map ID="1500" Name="Reports" Col="2"><Node Name="B" Url="x"/><Node Name="E" Url="module://5?1503"/>
    <Node Name="A" Url="module://5?1501"/><Node Name="C" Url="module://5?1502"/></Map>
  <Map ID="1503" Name="E" Col="2"/>
  <Map ID="1501" Name="A" Col="2"><Node Name="o" Url="module://8"/><Node Name="q" Url="module://3"/>
    <Node Name="r" Url="module://14"/><Node Name="f" Url="module://10"/><Node Name="p" Url="module://9"/>
    <Node Name="common" Url="module://1"/></Map>
  <Map ID="1502" Name="C" Col="2"><Node Name="later" Url="module://11"/></Map>
</DefaultVersion></SalesMenu></Configuration>)";
  struct Restore {
    ~Restore() { CMainFrame::RememberDeliveredConfiguration(kConfig); }
  } restore;
  auto ids = [this] {
    std::vector<std::string> got;
    CXTPToolBar* bar = frame_->GetToolBarSlot(9);
    for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i) {
      CXTPControl* c = bar->GetControl(i);
      got.push_back(std::to_string(c->GetID()) + ((c->GetFlags() & xtpFlagRightAlign) ? ">" : ""));
    }
    return got;
  };
  auto popupItems = [this] {
    std::vector<std::string> got;
    auto* popup = dynamic_cast<CXTPControlPopup*>(frame_->GetToolBarSlot(9)->GetControls()->FindControl(6290));
    if (popup == nullptr) return std::vector<std::string>{"<none>"};
    if (popup->GetCommandBar() == nullptr) return got;
    CXTPControls* items = popup->GetCommandBar()->GetControls();
    for (int i = 0; i < items->GetCount(); ++i)
      got.push_back(std::to_string(items->GetAt(i)->GetID()) + ":" + std::string(items->GetAt(i)->GetCaption()));
    return got;
  };
  const std::vector<std::string> own = {"6286", "7121", "7122", "7123", "6105", "6106", "6107", "6287", "6288", "5013>", "5014>"};
  auto with = [&own](std::vector<std::string> front) {
    front.insert(front.end(), own.begin(), own.end());
    return front;
  };
  // A page string of two lines: the pop-up shows the second.
  const std::string common = StandardItem(6268).substr(StandardItem(6268).find('\n') + 1);
  CMainFrame::RememberDeliveredConfiguration(config);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(frame_->SetUpMenuBar());
    ASSERT_NE(dynamic_cast<CMatchReportToolBar*>(frame_->GetToolBarSlot(9)), nullptr);
    // The first group with pages gives the types (an empty one is passed over, a later one is
    // not read); module 3 has no page string and gets no button, module 1 (the common pages) has one.
    EXPECT_EQ(CMainFrame::GetMatchReportTypes(1500), (std::vector<int>{8, 3, 14, 10, 9, 1}));
    EXPECT_EQ(ids(), with({"6290", "6275", "6277", "6276", "6268"})) << round;
    EXPECT_EQ(popupItems(), (std::vector<std::string>{"6275:" + StandardItem(6275), "6277:" + StandardItem(6277),
                                                      "6276:" + StandardItem(6276), "6268:" + common}));
  }
  EXPECT_EQ(std::string(frame_->GetToolBarSlot(9)->GetControls()->FindControl(6275)->GetCaption()), StandardItem(6275));
  // The report view's buttons are pictures that begin their groups, named by their strings; the
  // pop-up before them offers the report desktop's colour styles under its menu's title.
  CXTPControls* controls = frame_->GetToolBarSlot(9)->GetControls();
  for (int id : {7121, 7122, 7123, 6105, 6106, 6107}) {
    CXTPControl* c = controls->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->GetStyle(), xtpButtonIcon) << id;
    EXPECT_TRUE(c->GetBeginGroup()) << id;
    EXPECT_EQ(std::string(c->GetCaption()), StandardItem(static_cast<UINT>(id)).substr(0, StandardItem(static_cast<UINT>(id)).find('\n'))) << id;
  }
  auto* styles = dynamic_cast<CXTPControlPopup*>(controls->FindControl(6286));
  ASSERT_NE(styles, nullptr);
  EXPECT_EQ(std::string(styles->GetCaption()), ACP("回報色彩"));
  EXPECT_EQ(std::string(styles->GetTooltip()), "");
  ASSERT_NE(styles->GetCommandBar(), nullptr);
  std::vector<int> styleIds;
  for (int i = 0; i < styles->GetCommandBar()->GetControlCount(); ++i) styleIds.push_back(styles->GetCommandBar()->GetControl(i)->GetID());
  EXPECT_EQ(styleIds, (std::vector<int>{6287, 6288}));
  // Without the report function only the empty pop-up leads the bar.
  CMainFrame::RememberDeliveredConfiguration(kConfig);
  ASSERT_TRUE(frame_->SetUpMenuBar());
  EXPECT_EQ(ids(), with({"6290"}));
  EXPECT_TRUE(popupItems().empty());
}

TEST_F(MenuCommandsTest, TheReportDesktopShowsItsOwnColoursAndItsTabGoesWithTheLogin) {
  ReportServiceHost host;
  SetCommonHost(&host);
  CDesktopTabCtrl& tabs = frame_->GetMainStatusBar()->GetDesktopTabs();
  ASSERT_TRUE(frame_->ShowDesktopTab(TRUE, kReportDesktopId));
  ASSERT_TRUE(frame_->ResetDesktop(kReportDesktopId));
  ASSERT_NE(frame_->FindDesktopFrame(kReportDesktopId), nullptr);
  CColorScheme* scheme = frame_->GetFrameColorScheme();
  // The match colour set chooses the report desktop's style; the page desktops keep the colour set.
  const struct {
    UINT command;  // 0: none
    int desktop;
    int style;
    BOOL marked;
  } steps[] = {
      {0, kReportDesktopId, 0, TRUE},
      {kCmdMatchColorSet1, kReportDesktopId, 2, TRUE},
      {0, 0, 0, FALSE},
      {kCmdFirstColorSet + 1, 0, 1, FALSE},
      {0, kReportDesktopId, 2, TRUE},
      {kCmdMatchColorSet0, kReportDesktopId, 0, TRUE},
      {0, 1, 1, FALSE},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(frame_->ActivateDesktop(s.desktop, FALSE, FALSE));
    if (s.command != 0) frame_->SendMessage(WM_COMMAND, s.command, 0);
    EXPECT_EQ(scheme->GetStyle(), s.style) << s.desktop << " " << s.command;
    EXPECT_EQ(scheme->IsOverridden(), s.marked) << s.desktop << " " << s.command;
  }
  EXPECT_EQ(frame_->GetMatchColorSet(), 0);

  // At the login's end the report and trade desktops give way to desktop 0 and the tab goes; a
  // new login brings it back.
  for (int desktop : {kReportDesktopId, kTradeDesktopId}) {
    frame_->FollowLoginState(TRUE);
    EXPECT_EQ(tabs.FindDesktopKind(kReportDesktopId), 2) << desktop;
    // Nobody is logged in to the login library here: the report desktop is shown directly.
    if (desktop == kTradeDesktopId) {
      ASSERT_EQ(frame_->SwitchDesktop(desktop, FALSE, FALSE), desktop);
    }
    else ASSERT_TRUE(frame_->ActivateDesktop(desktop, FALSE, FALSE));
    frame_->FollowLoginState(FALSE);
    EXPECT_EQ(frame_->GetActiveDesktopID(), 0) << desktop;
    EXPECT_EQ(tabs.FindDesktopKind(kReportDesktopId), 0) << desktop;
    EXPECT_EQ(tabs.GetTabDesktopId(-1), 0) << desktop;
  }
  frame_->SendMessage(WM_COMMAND, kCmdFirstColorSet, 0);
  SetCommonHost(nullptr);
}

TEST_F(MenuCommandsTest, TheSymbolPageItemOpensThePageTheConfigurationMapsToTheSymbol) {
  std::unique_ptr<CMenu> menu(frame_->CreateSymbolMenu(nullptr, "2330.TW"));
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> items = Captions(menu->GetSafeHmenu());
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front(), "3502:" + StandardItem(47096));
  frame_->SetLinkSymbol("2330.TW|3,12");
  CString url;
  // The login names exchange 1 "TW" or nothing: the mapped page, else the item's own.
  const struct {
    const char* exchange;
    const char* page;
  } cases[] = {{nullptr, "TWTick"}, {"TW", "TWChart"}, {"HK", "TWTick"}};
  for (const auto& c : cases) {
    VornSetLoginInfo(28, c.exchange, "1");
    EXPECT_EQ(CMainFrame::ResolveSymbolUrl("2330.TW|3,12", url), std::string(c.page) == "TWChart") << c.page;
    frame_->SendMessage(WM_COMMAND, 3502 + kSymbolItemRunOffset, 0);
    EXPECT_NE(Address().find(c.page), std::string::npos) << Address();
  }
  VornSetLoginInfo(28, "TW", "1");
  EXPECT_TRUE(CMainFrame::ResolveSymbolUrl("2330.TW|3,12", url));
  EXPECT_NE(std::string(url).find("TWChart?2330.TW"), std::string::npos) << url;
  EXPECT_FALSE(CMainFrame::ResolveSymbolUrl("0050.TW", url)) << "no page for an index";
  EXPECT_TRUE(url.IsEmpty());
  EXPECT_FALSE(CMainFrame::ResolveSymbolUrl("", url));
  VornSetLoginInfo(28, nullptr, "1");
}

// What the session window is sent.
std::vector<std::string> g_session;
LRESULT CALLBACK SessionProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_session.push_back(std::to_string(LOWORD(w)));
  if (m == 1498) g_session.push_back("quick:" + std::to_string(w != 0));
  if (m == 0x5A5 && l != 0) g_session.push_back("alert:" + std::string(*reinterpret_cast<const CString*>(l)));
  return ::DefWindowProcA(h, m, w, l);
}

TEST_F(MenuCommandsTest, TheSessionsWindowsOpenThroughTheSessionWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = SessionProc;
  wc.lpszClassName = "MenuCommandsSessionSpy";
  ::RegisterClassA(&wc);
  HWND session = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  frame_->SetSessionWindow(session);
  // The login server's library opens its windows through the session window, its notice window.
  VornSetNotify(session);
  const struct {
    UINT command;
    const char* box;
    const char* sent;  // empty: nothing (the logged-in user's windows, while nobody is logged in)
  } cases[] = {{6412, "TSMC", "alert:2330.TW"}, {6412, "", "1930"}, {6413, "", "1931"}, {6414, "", ""},
               {6415, "", "1920"},          {6416, "", ""},       {6417, "", ""},
               {6018, "", "1941"}};  // the logout item logs in again while nobody is in
  for (const auto& c : cases) {
    g_session.clear();
    frame_->GetSymbolCombo()->SetEditText(c.box);
    frame_->SendMessage(WM_COMMAND, c.command, 0);
    usertest::Pump();
    EXPECT_EQ(g_session, *c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{}) << c.command;
  }
  VornSetNotify(nullptr);
  frame_->SetSessionWindow(nullptr);
  ::DestroyWindow(session);
}

// Orders handed to the frame: each one is deleted once, whether something takes it or not.
struct CountedOrder : COrder {
  explicit CountedOrder(int* deleted) : m_deleted(deleted) {}
  ~CountedOrder() override { ++*m_deleted; }
  int* m_deleted;
};

TEST_F(MenuCommandsTest, OrdersOnTheOrderChannelAreRoutedOrDeleted) {
  const struct {
    int code;
    LRESULT result;
  } cases[] = {{kOrderCodeSymbolEntry, 1}, {kOrderCodeTradeDesktop, 1}, {kOrderCodeQuickReport, 1}, {kOrderCodeOneOrder, 0}};
  for (const auto& c : cases) {
    int deleted = 0;
    auto* order = new CountedOrder(&deleted);
    order->ProdID = "2317.TW";
    order->BS = 'B';
    frame_->GetSymbolCombo()->SetEditText("");
    EXPECT_EQ(frame_->SendMessage(kMsgOrder, static_cast<WPARAM>(c.code), reinterpret_cast<LPARAM>(order)), c.result) << c.code;
    EXPECT_EQ(deleted, 1) << c.code;
    // Only an order for the symbol box leaves its symbol there.
    EXPECT_EQ(std::string(frame_->GetSymbolCombo()->GetEditText()), c.code == kOrderCodeSymbolEntry ? "2317.TW" : "") << c.code;
  }
  // Requests without an object, and requests to the trade panes, change nothing.
  for (int code : std::vector<int>{kOrderCodeSymbolEntry, kOrderCodeTradeDesktop, kOrderCodeShowGroup, -13, -27})
    EXPECT_EQ(frame_->SendMessage(kMsgOrder, static_cast<WPARAM>(code), 0), 1) << code;
  EXPECT_EQ(frame_->GetActiveDesktopID(), 0);

  // A request for the first trade group shows the trade desktop; one of an unknown kind does not.
  const struct {
    int kind, mode, desktop;
  } groups[] = {{9, 0, 0}, {0, 2, 0}, {5, 1, kTradeDesktopId}};
  for (const auto& g : groups) {
    auto* request = new CTradeGroupRequest;
    request->nKind = g.kind;
    request->nMode = g.mode;
    frame_->SendMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeShowGroup), reinterpret_cast<LPARAM>(request));
    EXPECT_EQ(frame_->GetActiveDesktopID(), g.desktop) << g.kind << "," << g.mode;
  }
}

}  // namespace

// The delivered menus name commands by key: the session's own commands go to the session window,
// the frame's own run in the frame.
const char kCommandConfig[] = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Trade"><MenuItem Text="Active report" Url="command://sz_Map_ActiveReport"/>
    <MenuItem Text="Main account" Url="command://sz_Map_SetMainAcct"/>
    <MenuItem Text="Alert set-up" Url="command://sz_Map_AlertSet"/>
    <MenuItem Text="Alert history" Url="command://sz_Map_AlertHist"/>
    <MenuItem Text="Quick trade" Url="command://sz_Map_QuickTrade"/></Menu>
</TopMenu></Configuration>)";

TEST_F(MenuCommandsTest, DeliveredCommandItemsReachTheirHandlers) {
  frame_->DestroyWindow();
  frame_ = nullptr;
  usertest::Pump();
  CMainFrameInit init;
  init.frameIndex = 7;
  init.userConfigXml = kCommandConfig;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  WNDCLASSA wc{};
  wc.lpfnWndProc = SessionProc;
  wc.lpszClassName = "MenuCommandsSessionSpy2";
  ::RegisterClassA(&wc);
  HWND session = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  frame_->SetSessionWindow(session);
  VornSetNotify(session);
  ASSERT_EQ(frame_->GetFunctionMenus().FunctionPool().GetCount(), 5);
  // The maintained-account settings are the frame's own: nothing goes to the session window.
  const char* const sent[] = {"1911", "", "1930", "1931", "quick:1"};
  for (UINT i = 0; i < 5; ++i) {
    g_session.clear();
    frame_->SendMessage(WM_COMMAND, kCmdFirstFunctionItem + 1 + i, 0);
    usertest::Pump();
    EXPECT_EQ(g_session, *sent[i] ? std::vector<std::string>{sent[i]} : std::vector<std::string>{}) << i;
  }
  VornSetNotify(nullptr);
  frame_->SetSessionWindow(nullptr);
  ::DestroyWindow(session);
}

// The quote library's data notice builds the menus again when it concerns them: their
// configuration (kind 12), a new news provider (16), or a change of a symbol-list group (14,
// {list kind, group}) that one of the menus lists; any other notice leaves them.
TEST_F(MenuCommandsTest, DataNoticesRebuildTheMenusOnlyForWhatTheyList) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Groups">
    <MenuItem Text="Industries" Url="page://sector?%s" ExtType="1" ExtParam="Chips"/>
    <MenuItem Text="After" Url="page://after"/></Menu></TopMenu></Configuration>)";
  frame_->DestroyWindow();
  frame_ = nullptr;
  usertest::Pump();
  CMainFrameInit init;
  init.frameIndex = 7;
  init.userConfigXml = config;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  const struct {
    WPARAM kind;
    int16_t list;
    const char* group;
    bool rebuilt;
  } cases[] = {
      {14, 1, "Chips", true},   {14, 1, "Telecom", false}, {14, 3, "Chips", false}, {14, 2, "Chips", false},
      {14, 1, "", false},       {13, 1, "Chips", false},   {12, 0, "", true},       {16, 0, "", true},
      {5, 1, "Chips", false},
  };
  for (const auto& c : cases) {
    // Something to see the rebuild by: a control added to the menu bar goes with it.
    CXTPMenuBar* bar = frame_->GetCommandBars()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int count = bar->GetControlCount();
    bar->GetControls()->Add(xtpControlButton, 6001);
    BYTE record[472] = {};
    std::memcpy(record, &c.list, sizeof c.list);
    std::memcpy(record + 2, c.group, std::strlen(c.group));
    EXPECT_EQ(frame_->SendMessage(kMsgDataNotice, c.kind, reinterpret_cast<LPARAM>(record)), 0);
    EXPECT_EQ(frame_->GetCommandBars()->GetMenuBar()->GetControlCount(), c.rebuilt ? count : count + 1)
        << c.kind << " " << c.list << " " << c.group;
    if (!c.rebuilt) frame_->SetUpMenuBar();
  }
}

// The special desktops hide the menu bar: their web bar (7010) carries the top menus as pop-ups
// 7130 on, in their order under their titles, one set however often the layout is applied.
TEST_F(MenuCommandsTest, TheWebBarCarriesTheTopMenusOnTheSpecialDesktops) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"><MenuItem Text="a" Url="module://1"/></Menu>
<Menu ID="1" name="Charts"><MenuItem Text="b" Url="module://2"/></Menu><Menu ID="2" name="Trade"/></TopMenu><Module/></Configuration>)";
  CFunctionMenus& menus = frame_->GetFunctionMenus();
  struct Restore {
    CFunctionMenus& menus;
    ~Restore() {
      menus.LoadConfiguration(kConfig);
      menus.BuildTopMenus();
    }
  } restore{menus};
  ASSERT_TRUE(menus.LoadConfiguration(config));
  ASSERT_TRUE(menus.BuildTopMenus());
  auto popups = [this] {
    std::vector<std::string> got;
    CXTPToolBar* bar = frame_->GetToolBarSlot(10);
    for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i) {
      CXTPControl* c = bar->GetControl(i);
      got.push_back(std::to_string(c->GetID()) + ":" + std::string(c->GetCaption()) +
                    (dynamic_cast<CXTPControlPopup*>(c) != nullptr && static_cast<CXTPControlPopup*>(c)->GetCommandBar() ? "+" : ""));
    }
    return got;
  };
  ASSERT_NE(dynamic_cast<CHtmlToolBar*>(frame_->GetToolBarSlot(10)), nullptr);
  for (int kind : {4, 5, 6, 5}) {
    frame_->SetHtmlBarLayout(kind);
    EXPECT_EQ(popups(), (std::vector<std::string>{"7130:Quotes+", "7131:Charts+", "7132:Trade+"})) << kind;
  }
  frame_->SetHtmlBarLayout(1);
  frame_->RemoveHtmlTopMenus();
  EXPECT_TRUE(popups().empty());
  EXPECT_FALSE(frame_->ShowHtmlTopMenus(3));
}

namespace {

// An item of a command that nothing in the program runs is not offered; the others stay in
// their order.
TEST_F(MenuCommandsTest, AnItemWhoseCommandNothingRunsIsNotOffered) {
  CMainFrameInit init;
  init.frameIndex = 9;
  init.userConfigXml = R"(<Configuration><TopMenu><Menu ID="0" name="Tools">
    <MenuItem Text="Colours" Url="command://sz_Map_SysColor1"/>
    <MenuItem Text="Plug-ins" Url="command://sz_MAP_Plugin"/>
    <MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart"/></Menu></TopMenu></Configuration>)";
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->SetUpMenuBar());
  std::vector<std::string> tools;
  CXTPControls* bar = frame->GetCommandBars()->GetMenuBar()->GetControls();
  for (int i = 0; i < bar->GetCount(); ++i)
    if (auto* menu = dynamic_cast<CXTPControlPopup*>(bar->GetAt(i));
        menu != nullptr && std::string(menu->GetCaption()) == "Tools" && menu->GetCommandBar() != nullptr) {
      CXTPControls* items = menu->GetCommandBar()->GetControls();
      for (int k = 0; k < items->GetCount(); ++k) tools.emplace_back(items->GetAt(k)->GetCaption());
    }
  EXPECT_EQ(tools, (std::vector<std::string>{"Colours", "Chart"}));
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
