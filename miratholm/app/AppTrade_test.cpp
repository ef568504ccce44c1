// The trade road of the program: the service file pointed at the local brokerage, and the started
// program's trade service logging in silently against the simulated peers.
#include "miratholm/session/trade/MultiAccountMgr.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "miratholm/app/AppTrade.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/app/AppStartMessage.h"
#include "miratholm/app/GoxApp.h"

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/YorvProxy2/TSEngine.h"
#include "clientlibs/VornProxy/VornLocalPeers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <string>
#include <vector>

#include "miratholm/app/AppNotify.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/app/AppTickOrders.h"
#include "platform/win32/killwrite_testutil.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/trade/quick/CQuickBarWnd4.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/trade/reports/QuickReportFollow.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/trade/ReLoginDlg.h"
#include "miratholm/session/trade/TradePasswordDlg.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"
#include "miratholm/trade/quick/QTProductPanel.h"
#include "miratholm/tick/TickOrderMarks.h"
#include "platform/display/display.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mira_trade_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A start killed while it points TradeSvc.xml at the local brokerage leaves the file old or new,
// whole: the services never lose their file.
TEST(AppTrade, TheServiceFileSurvivesAStartKilledWhilePointingIt) {
  const std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/TradeSvc.xml";
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><TradeServices><Service TSID=\"SIM\"><TSInitData>"
                         "<StockServer>http://127.0.0.1:27611/query/</StockServer></TSInitData></Service></TradeServices>";
  const std::string damage = gox::test::KillsWhileWriting(file, [&file](int version) {
    return PointServicesAtLocalBrokerage(file, version ? "http://127.0.0.1:40002" : "http://127.0.0.1:40001",
                                         "/res/TSKeys.ini") != FALSE;
  });
  EXPECT_EQ(damage, "");
}

TEST(AppTrade, OnlyLoopbackServicesArePointedAtTheLocalBrokerage) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/TradeSvc.xml";
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?><TradeServices>"
                         "<Service TSID=\"SIM\"><TSInitData><StockServer>http://127.0.0.1:27611/query/</StockServer>"
                         "<StockServerForTrade>http://127.0.0.1:27611/trade/</StockServerForTrade>"
                         "<HKStockServerForTrade>http://127.0.0.1:27611/hktrade/</HKStockServerForTrade></TSInitData></Service>"
                         "<Service TSID=\"KEY\"><TSInitData><StockServer>http://127.0.0.1:1/q/</StockServer>"
                         "<KeyFile>/own/keys.ini</KeyFile></TSInitData></Service>"
                         "<Service TSID=\"FAR\"><TSInitData><StockServer>https://broker.example/query/</StockServer>"
                         "</TSInitData></Service></TradeServices>";
  ASSERT_TRUE(PointServicesAtLocalBrokerage(file, "http://127.0.0.1:40001", "/res/TSKeys.ini"));
  std::string text = ReadAll(file);
  for (const char* part :
       {"<StockServer>http://127.0.0.1:40001/query/</StockServer>",
        "<StockServerForTrade>http://127.0.0.1:40001/trade/</StockServerForTrade>",
        "<HKStockServerForTrade>http://127.0.0.1:40001/hktrade/</HKStockServerForTrade><KeyFile>/res/TSKeys.ini</KeyFile>",
        "<StockServer>http://127.0.0.1:40001/q/</StockServer><KeyFile>/own/keys.ini</KeyFile>",
        "<StockServer>https://broker.example/query/</StockServer></TSInitData>", "encoding=\"utf-8\""})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // Pointed at the same brokerage again, the file is left as it is (not even rewritten).
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  ASSERT_TRUE(PointServicesAtLocalBrokerage(file, "http://127.0.0.1:40001", "/res/TSKeys.ini"));
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(ReadAll(file), text);

  // A brokerage that is not on loopback, a file with no loopback service, a missing or broken file:
  // nothing is written.
  std::string remote = dir + "/Remote.xml", broken = dir + "/Broken.xml";
  std::ofstream(remote) << "<TradeServices><Service TSID=\"FAR\"><TSInitData><StockServer>https://b/q/"
                           "</StockServer></TSInitData></Service></TradeServices>";
  std::ofstream(broken) << "<TradeServices><Service";
  EXPECT_FALSE(PointServicesAtLocalBrokerage(file, "https://broker.example", "/k"));
  EXPECT_FALSE(PointServicesAtLocalBrokerage(remote, "http://127.0.0.1:40001", "/k"));
  EXPECT_EQ(ReadAll(remote).find("40001"), std::string::npos);
  EXPECT_FALSE(PointServicesAtLocalBrokerage(broken, "http://127.0.0.1:40001", "/k"));
  EXPECT_EQ(ReadAll(broken), "<TradeServices><Service");
  EXPECT_FALSE(PointServicesAtLocalBrokerage(dir + "/none.xml", "http://127.0.0.1:40001", "/k"));
  EXPECT_FALSE(PointServicesAtLocalBrokerage("", "http://127.0.0.1:40001", "/k"));
  std::filesystem::remove_all(dir);
}

void InitHeadlessDisplay() {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
}

// The program started headless in a runtime folder of its own: the local peers, the data root's
// service file pointed at their brokerage, the trade module running.
// The trade login the settings give: the demo account D0001 of branch B01 by its password.
void UseDemoTradeLogin() {
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_nTradeMethod = 2;
  t.m_strTradeIVACNO = "D0001";
  t.m_strTradeBID = "B01";
  t.m_strTradePWD = "demo1234";
}

bool StartHeadless(CgoxApp& app, const std::string& run) {
  app.RuntimeFolder = run;
  CAppCommandLine cmd;
  cmd.headless = true;
  return app.InitInstance(cmd, {"miratholm", "--headless"}) && app.TradeModule() && app.TradeModule()->Started();
}

// Answers No to every message box of the thread, once each (the boxes it answered).
std::set<HWND> s_offerBoxes;
void CALLBACK DeclineOffer(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        char cls[64] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (std::string_view(cls) == "#MessageBox" && IsWindowVisible(h) && s_offerBoxes.insert(h).second) {
          PostMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);  // from Yes to No
          PostMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
        }
        return TRUE;
      },
      0);
}

TEST(AppTrade, TheStartedProgramLogsItsTradeServiceInSilently) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    ASSERT_EQ(trade.GetServiceCount(), 1);
    ASSERT_NE(StockMgr(), nullptr) << "the trade API's stock manager runs with the trade module";
    EXPECT_NE(dynamic_cast<CMultiAccountMgr*>(CDealMgr::GetAccMgrIF()), nullptr)
        << "the trade API asks the session's multi-account manager";
    EXPECT_TRUE(::IsWindow(StockMgr()->GetSafeHwnd()));
    // The trade-service library counts an order's lots in the trade manager's units.
    int lotContext = 0;
    DealMgr()->SetProdLotSize("2317", 2000);
    EXPECT_EQ(TSEngine::LotSize("2317", &lotContext), 2000);
    EXPECT_STREQ(trade.GetServiceTSID(0), "SIM");
    EXPECT_FALSE(trade.GetPrimaryLoginServer().IsEmpty()) << "the trade API was given the login server";
    // The seeded file was pointed at the local peers' brokerage and given the keys it shares.
    EXPECT_NE(ReadAll(TradeServiceFile()).find("/tsholm/TSKeys.ini</KeyFile>"), std::string::npos);

    // The trading plug-in, opened by the frame, hears of the trade login and logout.
    const std::string plugins = GetDataRoot() + "/Plugin";
    std::filesystem::create_directories(plugins);
    std::filesystem::copy_file(GOX_TEST_PLUGIN, plugins + "/libgoxWilm.so",
                               std::filesystem::copy_options::overwrite_existing);
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    CString wilm = "command://sz_MAP_Plugin?WILM";
    ASSERT_TRUE(frame->OpenUrl(wilm, 0));
    ASSERT_NE(GetPluginRegistry(), nullptr);
    CPluginEntry* plugin = GetPluginRegistry()->Find("goxWilm.dll");
    ASSERT_NE(plugin, nullptr);
    auto pluginLog = FindPluginExport<const char* (*)()>(plugin->module, "TestPluginLog");
    ASSERT_NE(pluginLog, nullptr);
    pluginLog();
    // The login server's light is the session's: the trade service's states leave it.
    CXTPStatusBarPane* login = frame->GetMainStatusBar()->FindPane(kIdStatusLogin);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->IsEnabled());

    UseDemoTradeLogin();
    SetReQueryMsgArmed(TRUE);
    // The test plug-in asks to be offered once it hears a user id: the user is asked (No here).
    s_offerBoxes.clear();
    const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, DeclineOffer);
    EXPECT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    ::KillTimer(nullptr, answering);
    EXPECT_EQ(s_offerBoxes.size(), 1u) << "the plug-in was offered";
    EXPECT_EQ(trade.TradeConnState(0), 2);
    EXPECT_EQ(std::string(pluginLog()), "cmd0:D0001 cmd1 action5") << "checked with the login's user id";
    EXPECT_FALSE(IsReQueryMsgArmed()) << "a login disarms the push-connection pop-up";
    EXPECT_STREQ(trade.ServiceTradeUID(0, CString()), "D0001");
    // The push-message module reads the logged-in account through the trade module.
    CTradeAccountSource& accounts = app.TradeModule()->Accounts();
    EXPECT_TRUE(accounts.HasService(0));
    EXPECT_FALSE(accounts.HasService(1));
    EXPECT_STREQ(accounts.GetTSID(0), "SIM");
    // The stock account and the futures and Hong Kong accounts the brokerage names beside it.
    ASSERT_EQ(accounts.GetAccountCount(0), 3);
    std::vector<BYTE> record(MSG_ACCOUNT_RECORD);
    ASSERT_TRUE(accounts.FillAccount(0, 0, record.data()));
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()) + 4, "B01-D0001");
    ASSERT_TRUE(accounts.FillAccount(0, 1, record.data()));
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()) + 4, "F01-D0001");
    ASSERT_TRUE(accounts.FillAccount(0, 2, record.data()));
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()) + 4, "H01-D0001");
    EXPECT_FALSE(accounts.FillAccount(0, 3, record.data()));
    SetReQueryMsgArmed(TRUE);
    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    EXPECT_EQ(trade.TradeConnState(0), 0);
    EXPECT_FALSE(IsReQueryMsgArmed()) << "so does a logout";
    EXPECT_EQ(accounts.GetAccountCount(0), 0) << "a logged-out service has no accounts";
    EXPECT_EQ(std::string(pluginLog()), "action3");
    EXPECT_TRUE(login->IsEnabled()) << "a trade logout is no logout of the session";

    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    EXPECT_EQ(StockMgr(), nullptr);
    EXPECT_EQ(TSEngine::LotSize("2317", &lotContext), 1000) << "the trade manager ended with the trade API";
    std::filesystem::remove_all(plugins);
  }
  EXPECT_EQ(CDealMgr::GetAccMgrIF(), nullptr) << "the manager leaves with its session";
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// An edition tag hands the session to the trade module: the start runs the trade-service start
// dialog, goes on only when it ends with IDYES, names the services' entries and makes the first
// service the active one. An
// edition without a tag (this one) runs no dialog.
TEST(AppTrade, AnEditionTagStartsTheSessionThroughTheTradeServiceDialog) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  const struct {
    const char* tag;
    bool realDialog;  // run the dialog itself, else answer IDCANCEL for the user
    bool wantDialog, wantStart;
  } cases[] = {
      {"", true, false, true},
      {"WTRADE", true, true, true},
      {"WTRADE", false, true, false},
  };
  for (const auto& c : cases) {
    CgoxApp app;
    app.VersionBlock().editionTag = c.tag;
    bool asked = false;
    INT_PTR answer = 0;
    app.RunTradeStartDialog = [&](CDialog& dlg) {
      asked = true;
      answer = c.realDialog ? goxDoModal(&dlg) : IDCANCEL;
      return answer;
    };
    EXPECT_EQ(HasEditionTag(), *c.tag != '\0') << c.tag;
    EXPECT_EQ(StartHeadless(app, run), c.wantStart) << c.tag << " " << c.realDialog;
    EXPECT_EQ(asked, c.wantDialog) << c.tag << " " << c.realDialog;
    if (c.wantStart && c.wantDialog) {
      EXPECT_EQ(answer, IDYES) << "the one service's trade-service object came";
      ASSERT_NE(DealMgr(), nullptr);
      EXPECT_STREQ(DealMgr()->GetActServiceTSID(), "SIM");
      // The service and its entry of the identity store take the brokerage's name for it.
      CTradeUidEntry* entry = TradeUidStore().FindEntry("SIM");
      ASSERT_NE(entry, nullptr);
      EXPECT_STREQ(entry->DisplayName(), "SIM Securities");
      ASSERT_NE(app.GetFrameMgr()->StartMessageWindow(), nullptr);
      EXPECT_FALSE(app.GetFrameMgr()->StartMessageWindow()->IsWindowVisible()) << "the service has no start message";
    }
    if (c.wantStart) {
      app.GetFrameMgr()->CloseAll();
      EXPECT_EQ(app.Run(), 0);
    } else {
      EXPECT_EQ(app.ExitCode(), 1);
    }
    app.ExitInstance();
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

bool PumpUntil(const std::function<bool()>& done) {
  // A hang guard only: a loaded machine running the sanitizer build takes many seconds for what
  // is quick otherwise, and an early give-up fails a sound run.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (;;) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A quick-trade window lists the logged-in accounts only: a trade logout takes them from its
// list (nothing is offered that could not be sent) and the next login brings them back.
// An account's holdings as the brokerage names them become its list of quote ids.
TEST(AppTrade, AnAccountsHoldingsBecomeItsListOfQuoteIds) {
  CGoxSymbolListMgr lists;
  const struct {
    int type;
    const char* holdings;
    const char* ids;
  } cases[] = {
      {1, "9901, 9902,,9901", "9901.TW,9902.TW"},  // codes the table does not know, each once
      {1, "9903.TWO", "9903.TWO"},                  // a quote id already
      {2, "TXFA7,txo22000a7,MXFB7,ZZZ", "FITXA7.TF,TXO22000A7.TF,FIMTXB7.TF,ZZZ"},
      {3, "00700", "00700"},
      {1, "", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TakeAccountHoldings(&lists, "BRK", "A1", c.type, c.holdings)) << c.holdings;
    CString out;
    EXPECT_TRUE(lists.GetTSSymbolLists("BRK", c.type, "A1", out));
    EXPECT_EQ(std::string(out), c.ids) << c.holdings;
  }
  EXPECT_FALSE(TakeAccountHoldings(nullptr, "BRK", "A1", 1, "2330"));
  EXPECT_FALSE(TakeAccountHoldings(&lists, "BRK", "", 1, "2330"));
}

// Holdings answers are heard on the service's worker and taken on the UI thread later: one that
// waits there at a trade logout, or is heard after it, must not bring back the lists the logout
// cleared; another service's waiting answer is still taken, and the next login's answers are.
TEST(AppTrade, AnAnswerWaitingAtALogoutOrHeardAfterItBringsNoListBack) {
  InitHeadlessDisplay();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  CGoxSymbolListMgr lists;
  {
    CAccountListsWnd wnd;
    ASSERT_TRUE(wnd.Create(&parent));
    wnd.SetTarget([&lists] { return &lists; });
    const CMgrYorv2::HoldingsListener heard = wnd.MakeListener();
    auto list = [&lists](const char* tsid, const char* account) {
      CString out;
      return lists.GetTSSymbolLists(tsid, 1, account, out) ? std::string(out) : std::string("-");
    };
    // Before the login nothing is taken; after it the answer is.
    heard("BRK", "B01-A0", 1, "2330", TRUE);
    wnd.ServiceChanged("BRK", TRUE);
    wnd.ServiceChanged("TS2", TRUE);
    heard("BRK", "B01-A1", 1, "2317", TRUE);
    ASSERT_TRUE(PumpUntil([&] { return list("BRK", "B01-A1") == "2317.TW"; })) << list("BRK", "B01-A1");
    EXPECT_EQ(list("BRK", "B01-A0"), "-") << "heard before the login";

    // Waiting at the logout (nothing pumped in between), and heard after it.
    heard("BRK", "B01-A1", 1, "2454", TRUE);
    heard("TS2", "B02-X", 1, "1101", TRUE);
    wnd.ServiceChanged("BRK", FALSE);
    lists.ClearTSAccountLists("BRK");
    heard("BRK", "B01-A2", 1, "2303", TRUE);
    ASSERT_TRUE(PumpUntil([&] { return list("TS2", "B02-X") == "1101.TW"; })) << "the other service's answer";
    EXPECT_EQ(list("BRK", "B01-A1"), "-");
    EXPECT_EQ(list("BRK", "B01-A2"), "-");

    // The next login's answers make the lists again.
    wnd.ServiceChanged("BRK", TRUE);
    heard("BRK", "B01-A1", 1, "2412", TRUE);
    ASSERT_TRUE(PumpUntil([&] { return list("BRK", "B01-A1") == "2412.TW"; })) << list("BRK", "B01-A1");
    wnd.DestroyWindow();
  }
  parent.DestroyWindow();
}

TEST(AppTrade, TheQuickTradeWindowListsOnlyTheLoggedInAccounts) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    UseDemoTradeLogin();
    ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    CFrameMgr* mgr = app.GetFrameMgr();
    ASSERT_FALSE(mgr->MainFrames().empty());
    CQuickTradeDlg3::SetNoticeAnswer(IDYES);
    ASSERT_TRUE(mgr->ShowQuickTradeDialog(mgr->MainFrames().front()));
    CQuickTradeDlg3* dlg = mgr->QuickTradeDialog(0);
    ASSERT_NE(dlg, nullptr);
    // Each deal kind's bar lists the accounts of its kind.
    CQuickBarWnd4* quick = dlg->QuickBar();
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->ShowKindSymbol(1, ""));
    ASSERT_TRUE(quick->ShowKindSymbol(0, ""));
    auto accountsOf = [&](int kind) {
      return static_cast<CComboBox*>(quick->Context(kind)->m_bar->GetDlgItem(CQuickBarBase4::kAccountId));
    };
    CComboBox* accounts = accountsOf(0);
    CComboBox* futures = accountsOf(1);
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(futures, nullptr);
    auto listed = [&] {
      std::vector<std::string> out;
      for (CComboBox* box : {accounts, futures})
        for (int i = 0; i < box->GetCount(); ++i) {
          CString text;
          box->GetLBText(i, text);
          out.emplace_back(text.GetString());
        }
      return out;
    };
    const std::vector<std::string> both{"B01-D0001", "F01-D0001"};
    EXPECT_EQ(listed(), both);
    accounts->SetCurSel(0);
    // The login read what each account holds from the brokerage (nothing yet): the trade
    // service's lists of the accounts, gone with the logout.
    CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    ASSERT_NE(lists, nullptr);
    const CString tsid = DealMgr()->GetActServiceTSID();
    CString held;
    ASSERT_TRUE(PumpUntil([&] { return lists->GetTSSymbolLists(tsid, 1, "B01-D0001", held); }));
    EXPECT_TRUE(PumpUntil([&] { return lists->GetTSSymbolLists(tsid, 2, "F01-D0001", held); })) << "the futures account's too";
    ASSERT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    EXPECT_TRUE(PumpUntil([&] { return accounts->GetCount() == 0 && futures->GetCount() == 0; })) << listed().size();
    EXPECT_FALSE(lists->GetTSSymbolLists(tsid, 1, nullptr, held)) << "the logout forgets the service's lists";
    EXPECT_TRUE(dlg->Book()->GetAccount().IsEmpty()) << "the book leaves the logged-out account";
    ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    EXPECT_TRUE(PumpUntil([&] { return accounts->GetCount() + futures->GetCount() == 2; }));
    EXPECT_EQ(listed(), both);
    EXPECT_GE(accounts->GetCurSel(), 0);
    EXPECT_GE(futures->GetCurSel(), 0);
    EXPECT_TRUE(PumpUntil([&] { return lists->GetTSSymbolLists(tsid, 1, "B01-D0001", held); })) << "the new login's";

    // Read again after a fill, the stock account's list holds the stock bought, and the stock
    // panel's own-list button takes the list.
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    COrder buy;
    buy.AccDeal = "B01-D0001";
    buy.ProdID = "2330";
    buy.BS = 'B';
    buy.Vol = 1000;
    buy.PT = 4;  // at the market: it fills
    ASSERT_TRUE(DealMgr()->SendOrder(&buy, AUTH_NEW, nullptr, nullptr)) << buy.StatusText;
    int polls = 0;
    ASSERT_TRUE(PumpUntil([&] {
      // The market order fills at its own pace: the holdings are asked for again now and then.
      if (polls++ % 100 == 0) trade.RequestHoldingRefresh(0, 1);
      return lists->GetTSSymbolLists(tsid, 1, "B01-D0001", held) && held.Find("2330.TW") >= 0;
    })) << held.GetString();
    CQTProductPanel* stocks = dlg->Panel(TRUE);
    ASSERT_NE(stocks, nullptr);
    stocks->SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), reinterpret_cast<LPARAM>(stocks->GetDlgItem(1102)->m_hWnd));
    std::string shown, listedHeld;
    for (const QuickProduct& p : stocks->Products()) shown += std::string(p.id) + ",";
    for (const QuickProduct& p : QuickProductsOfList(held, TRUE)) listedHeld += std::string(p.id) + ",";
    EXPECT_FALSE(listedHeld.empty());
    EXPECT_EQ(shown, listedHeld);

    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    mgr->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// The demo's trade login gives the trade desktop the simulated brokerage's layout: its group
// buttons and its three trade menus; a service id that is no plain name reads no file.
TEST(AppTrade, AfterTheDemoTradeLoginTheTradeDesktopShowsItsGroupsAndTradeMenus) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    ITradeLayoutHost* host = GetTradeLayoutHost();
    EXPECT_NE(std::string(host->GetLayoutXML(0, "SIM")).find("<GroupDocs>"), std::string::npos);
    EXPECT_NE(std::string(host->GetMenuXML(0, "SIM")).find("<TradeMenu>"), std::string::npos);
    for (const char* id : {"", "../SIM", "SIM/..", "/tmp/SIM", "SIM.xml", "NONE"}) {
      EXPECT_TRUE(host->GetLayoutXML(0, id).IsEmpty()) << id;
      EXPECT_TRUE(host->GetMenuXML(0, id).IsEmpty()) << id;
    }
    ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
    ASSERT_NE(frame, nullptr);

    CMgrYorv2& trade = app.TradeModule()->Yorv();
    UseDemoTradeLogin();
    ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    ASSERT_TRUE(host->IsServiceConnected("SIM"));
    frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveDesktopID() == kTradeDesktopId; }));

    CLombView* view = frame->GetTradeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nTradeType, 0) << "the layout's first group";
    EXPECT_EQ(view->GetTabCount(), 7)
        << "the stock, credit and multi-row order tabs, the holdings' orders and the emerging board's rows";
    EXPECT_EQ(std::string(view->GetTabCaption(3)), Utf8ToAcp("庫存賣出"));
    EXPECT_EQ(std::string(view->GetTabCaption(5)), Utf8ToAcp("當日沖銷"));
    EXPECT_EQ(std::string(view->GetTabCaption(6)), Utf8ToAcp("興櫃多筆"));
    CXTPToolBar* groups = frame->GetGroupToolBar();
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->IsVisible());
    std::vector<int> shown;
    for (int i = 0; i < groups->GetControlCount(); ++i)
      if (groups->GetControl(i)->IsVisible()) shown.push_back(groups->GetControl(i)->GetID());
    // The layout names the stock, futures and emerging-board kinds: the stock group, both futures
    // groups, and the sub-brokerage and query groups, which no kind holds back.
    EXPECT_EQ(shown, (std::vector<int>{500, 501, 502, 503, 508}));
    EXPECT_EQ(std::string(groups->GetControl(0)->GetCaption()), Utf8ToAcp("證券")) << "the program's code page";
    CXTPControls* menus = frame->GetCommandBars()->GetMenuBar()->GetControls();
    // The service's menu tree stands where the older form's three places stood.
    EXPECT_EQ(menus->FindControl(6911), nullptr);
    for (const char* title : {"下單", "查詢", "帳務"}) {
      CXTPControlPopup* menu = nullptr;
      for (int i = 0; i < menus->GetCount() && menu == nullptr; ++i)
        if (std::string(menus->GetAt(i)->GetCaption()) == Utf8ToAcp(title)) menu = dynamic_cast<CXTPControlPopup*>(menus->GetAt(i));
      ASSERT_NE(menu, nullptr) << title;
      EXPECT_TRUE(menu->IsVisible()) << title;
      ASSERT_NE(menu->GetCommandBar(), nullptr) << title;
      EXPECT_GT(menu->GetCommandBar()->GetControlCount(), 0) << title;
    }
    // The query group's button shows the query group and its twelve tabs, the fill report, the
    // broker's notices, the accounts container, the day's orders, fills and holdings, the
    // pre-orders and gains, and last the orders under a single filter.
    frame->SendMessage(WM_COMMAND, 508, 0);
    EXPECT_EQ(view->m_nTradeType, 8);
    EXPECT_EQ(view->GetTabCount(), 12);
    EXPECT_EQ(std::string(view->GetTabCaption(11)), Utf8ToAcp("委託明細"));
    EXPECT_EQ(std::string(view->GetTabCaption(9)), Utf8ToAcp("委託成交庫存"));
    EXPECT_EQ(std::string(view->GetTabCaption(10)), Utf8ToAcp("預約單與損益"));
    EXPECT_EQ(std::string(view->GetTabCaption(3)), Utf8ToAcp("未實現損益"));
    EXPECT_EQ(std::string(view->GetTabCaption(4)), Utf8ToAcp("對帳單"));
    EXPECT_EQ(std::string(view->GetTabCaption(5)), Utf8ToAcp("信用部位"));
    EXPECT_EQ(std::string(view->GetTabCaption(6)), Utf8ToAcp("成交回報"));
    // The sub-brokerage group: the order, holdings and positions tabs, the accounts container,
    // the orders, the order list, the day's fills, the past fills and orders, the sales and the
    // single order.
    frame->SendMessage(WM_COMMAND, 503, 0);
    EXPECT_EQ(view->GetTabCount(), 10);
    EXPECT_EQ(std::string(view->GetTabCaption(9)), Utf8ToAcp("港股單筆"));
    EXPECT_EQ(std::string(view->GetTabCaption(5)), Utf8ToAcp("台港多筆"));
    EXPECT_EQ(std::string(view->GetTabCaption(6)), Utf8ToAcp("港股成交"));
    EXPECT_EQ(std::string(view->GetTabCaption(7)), Utf8ToAcp("港股歷史"));
    EXPECT_EQ(std::string(view->GetTabCaption(2)), Utf8ToAcp("港股部位"));
    EXPECT_EQ(std::string(view->GetTabCaption(3)), Utf8ToAcp("港股帳務"));

    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// The session window's trade book bar floats hidden from the session window from the start; the
// session reloads it as the active service's book on its first tab. An order the quick report
// sent reaches the report's frame as the frame's trade notice.
TEST(AppTrade, TheSessionsTradeBookReloadsOnItsFirstTabAndAQuickReportOrderReachesItsFrame) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CFrameMgr* mgr = app.GetFrameMgr();
    ASSERT_FALSE(mgr->MainFrames().empty());
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    CSessionDockBar* bar = mgr->GetTradeBookBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetSafeHwnd(), nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(CSessionDockBar::kBarId));
    EXPECT_EQ(bar->GetDockingFrame(), mgr->SessionWnd());
    EXPECT_FALSE(bar->IsBarShown());
    CString title;
    bar->GetWindowText(title);
    CString expected;
    expected.LoadString(kIdsTradeBookTitle);
    EXPECT_EQ(title, expected);
    CTradeBookWnd* book = bar->GetBook();
    ASSERT_NE(book, nullptr);
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    UseDemoTradeLogin();
    ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
    ASSERT_TRUE(mgr->ReloadTradeBook());
    // The shipped service's Hong Kong market gives its prices their own three decimals.
    CMarketInfo hk;
    ASSERT_NE(GetBrokerServiceInfo("SIM"), nullptr);
    ASSERT_TRUE(GetBrokerServiceInfo("SIM")->FindMarket("HK", &hk));
    EXPECT_EQ(hk.PriceDecimals, 3);
    ASSERT_GT(book->GetTabCount(), 1);
    book->SelectTab(1);
    ASSERT_EQ(book->GetTabControl()->GetCurSel(), 1);
    EXPECT_TRUE(mgr->ReloadTradeBook());
    EXPECT_EQ(book->GetTabControl()->GetCurSel(), 0);
    // A main frame's trade book command shows the session's bar, reloaded on its first tab.
    book->SelectTab(1);
    frame->SendMessage(WM_COMMAND, kCmdShowTradeBook, 0);
    EXPECT_TRUE(bar->IsBarShown());
    EXPECT_EQ(book->GetTabControl()->GetCurSel(), 0);
    bar->ShowBar(FALSE);

    COrder order;
    order.TSID = "SIM";
    order.AccDeal = "9A95-0000001";
    EXPECT_TRUE(FollowQuickReportOrder(frame->GetMainStatusBar(), order));

    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    mgr->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// Logging the session out ends its trade login: the service stops asking the brokerage and the
// order pane hears it (no accounts, no order button); a new trade login fills it again.
TEST(AppTrade, TheSessionsLogoutEndsItsTradeLoginAndThePanesFollow) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    CTradePaneMgr* panes = frame->GetDockingPaneManager();
    ASSERT_NE(panes, nullptr);
    ITradeLayoutHost* host = GetTradeLayoutHost();
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    UseDemoTradeLogin();
    auto paneState = [&] {
      CTradePane* pane = panes->FindServicePane("SIM");
      return pane != nullptr ? pane->GetConnState() : -1;
    };
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
      ASSERT_TRUE(PumpUntil([&] { return paneState() == 2; })) << round;
      GetSessionHost()->Logout(1);
      EXPECT_EQ(trade.TradeConnState(0), 0) << round;
      EXPECT_FALSE(host->IsServiceConnected("SIM")) << round;
      EXPECT_TRUE(PumpUntil([&] { return paneState() == 0; })) << round;
      GetSessionHost()->Relogin(1);
    }
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

const ActReport* LastActReport() {
  const auto& open = GetSessionPopups().ActPopups();
  return open.empty() ? nullptr : open.back()->m_report.get();
}

// The push connection of a trade login reaches the main frames through the stock manager: the
// channel coming up shows in the push pane without a pop-up (the login's own change), and the
// push server going away greys the pane and pops up the lost connection.
TEST(AppTrade, APushConnectionUpAndDroppedReachesTheFramesPaneAndPopup) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    auto steps = [&] {
      CXTPStatusBarPane* pane = frame->GetMainStatusBar()->FindPane(kIdStatusPush);
      ASSERT_NE(pane, nullptr);
      EXPECT_FALSE(pane->IsEnabled()) << "no push channel before the trade login";
      UseDemoTradeLogin();
      CSessionPopups& popups = GetSessionPopups();
      const size_t before = popups.ActPopups().size();
      ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
      ASSERT_TRUE(PumpUntil([&] { return pane->IsEnabled() && IsReQueryMsgArmed(); }))
          << "the channel's first change reaches the frame: its pane lights and the pop-up is armed";
      EXPECT_EQ(popups.ActPopups().size(), before) << "the login's own channel is no news";
      ASSERT_NE(DealMgr(), nullptr);
      EXPECT_EQ(DealMgr()->GetMsgConnState(), 1) << "the trade API keeps the pane's state";
      VornStopLocalPeers();
      ASSERT_TRUE(PumpUntil([&] { return popups.ActPopups().size() > before; })) << "the drop pops up";
      EXPECT_FALSE(pane->IsEnabled());
      EXPECT_NE(DealMgr()->GetMsgConnState(), 1);
      CString lost;
      lost.LoadString(kIdsPushDisconnected);
      const CXTPPopupControl* shown = popups.ActPopups().back();
      bool named = false;
      for (int i = 0; i < shown->GetItemCount(); ++i) named = named || shown->GetItem(i)->GetCaption() == lost;
      EXPECT_TRUE(named) << "the pop-up says the push connection is lost";
    };
    steps();
    GetSessionPopups().DestroyAll();
    trade.ConnectService(0, FALSE, TRUE);
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// The demo: the local brokerage trades the simulated market's stocks and names the push channel as
// the account's message channel, so the push-message module subscribes the logged-in account and
// the order's reports come over the push road (the trade API's own report window leaves them to it).
TEST(AppTrade, TheDemoAccountsOrdersAreAcceptedAndReportedOverThePushRoad) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    // Each refresh the login server took, as account "|" list. A refresh under way keeps its own
    // copy of the listener, so what it writes to lives as long as the last copy.
    struct Holdings {
      std::mutex mu;
      std::vector<std::string> lists;
    };
    auto holdings = std::make_shared<Holdings>();
    trade.SetHoldingsListener([holdings](const CString&, const CString& account, int type, const CString& list, BOOL ok) {
      std::lock_guard<std::mutex> lock(holdings->mu);
      if (ok && type == 1) holdings->lists.push_back(std::string(account) + "|" + std::string(list));
    });
    // The steps run in a function of their own: a failed one returns from it, and the program
    // still logs out and ends below, before the test's locals go.
    auto orders = [&] {
      UseDemoTradeLogin();
      CUserSettings& s = GetUserSettings();
      s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 2);
      s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
      ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
      std::vector<BYTE> record(MSG_ACCOUNT_RECORD);
      ASSERT_TRUE(app.TradeModule()->Accounts().FillAccount(0, 0, record.data()));
      const char* rec = reinterpret_cast<const char*>(record.data());
      EXPECT_STREQ(rec + 0x64c, "127.0.0.1") << "the message server";
      EXPECT_GT(*reinterpret_cast<const int32_t*>(rec + 0x84c), 0) << "its port";
      EXPECT_STREQ(rec + 0x850, "SIMPUSH");
      EXPECT_STREQ(rec + 0x8d0, "D0001");
      std::fill(record.begin(), record.end(), BYTE{0});  // the record holds the password
      ASSERT_TRUE(PumpUntil([] { return PushCarriesAccount(GetMgrMsg(), "SIM", "B01-D0001"); }))
          << "the push-message module subscribes the account";

      ASSERT_NE(DealMgr(), nullptr);
      DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
      const int shown = GetActReportNotifyWnd().Shown();
      COrder o;
      o.AccDeal = "B01-D0001";
      o.ProdID = "2330";
      o.BS = 'B';
      o.Vol = 1000;
      o.PT = 4;  // at the market
      ASSERT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
      EXPECT_FALSE(CString(o.OrderNo).IsEmpty()) << "the brokerage knows the market's stock";
      // A market order may fill at once: its fill's report can come in the same pass as the order's.
      auto orderReport = [&]() -> const ActReport* {
        for (const auto& popup : GetSessionPopups().ActPopups())
          if (popup->m_report && (popup->m_report->flags & ACT_ORDER) &&
              std::strcmp(popup->m_report->orderNo, o.OrderNo) == 0)
            return popup->m_report.get();
        return nullptr;
      };
      ASSERT_TRUE(PumpUntil([&] { return GetActReportNotifyWnd().Shown() > shown && orderReport(); }));
      const ActReport* placed = orderReport();
      EXPECT_STREQ(placed->symbolId, "2330");
      // The trade API's order reports, silent on this road, tell the push road's fill pop-ups the
      // order's quantity in shares.
      COrder fillOfIt;
      fillOfIt.TSID = "SIM";
      fillOfIt.AccDeal = "D0001";  // the push record's account key
      fillOfIt.OrderNo = o.OrderNo;
      int ordered = 0, cancelled = -1;
      ASSERT_TRUE(PumpUntil([&] {
        const auto& known = GetActReportNotifyWnd().m_orderedOf;
        return known && known(fillOfIt, o.AccDeal, &ordered, &cancelled);
      }));
      EXPECT_EQ(std::pair(ordered, cancelled), std::pair(1000, 0));

      // The cancel of a waiting order reaches the trade API's report listeners; the market order's
      // fill has the account's holdings read again and told to the login server. The listeners
      // hear the fills and order reports too (the trade panes' report list): the cancels are the
      // reports handed to the trade API.
      std::vector<std::string> cancels;
      struct Listening {  // ends the listener before cancels goes, whichever way the steps end
        int id;
        ~Listening() {
          if (DealMgr()) DealMgr()->RemoveActReportListener(id);
        }
      } listening{DealMgr()->AddActReportListener([&](const COrder& r) {
        if (r.ReportFlags & ACT_HANDLE_TRADE_API) cancels.push_back(std::string(r.OrderNo));
      })};
      COrder low = o;
      low.OrderNo.Empty();
      low.Flags = 0;
      low.PT = 0;
      low.Price = 100;  // far below the market: it waits
      ASSERT_TRUE(DealMgr()->SendOrder(&low, AUTH_NEW, nullptr, nullptr)) << low.StatusText;
      ASSERT_TRUE(DealMgr()->SendOrder(&low, AUTH_CANCEL, nullptr, nullptr)) << low.StatusText;
      const std::string lowNo(low.OrderNo);
      ASSERT_TRUE(PumpUntil([&] { return std::find(cancels.begin(), cancels.end(), lowNo) != cancels.end(); }));
      EXPECT_EQ(std::find(cancels.begin(), cancels.end(), std::string(o.OrderNo)), cancels.end())
          << "the filled order was not cancelled";
      auto held = [&] {
        std::lock_guard<std::mutex> lock(holdings->mu);
        for (const std::string& h : holdings->lists)
          if (h.rfind("B01-D0001|", 0) == 0 && h.find("2330") != std::string::npos) return true;
        return false;
      };
      ASSERT_TRUE(PumpUntil(held)) << "the fill's holdings refresh";
    };
    orders();
    trade.SetHoldingsListener(nullptr);
    GetSessionPopups().DestroyAll();
    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// A chart's quote symbol as the trade service names it.
TEST(AppTrade, TickChartSymbolsAreAskedForByTheirTradeIds) {
  const struct {
    const char* quote;
    const char* trade;
  } cases[] = {{"2330.TW", "2330"}, {"6488.TWO", "6488"}, {"FITXA7.TF", "TXFA7"}, {"FIMTXB7.TF", "MXFB7"},
               {"0005.hk", "0005.hk"}, {"FIXXX.TF", ""}};
  for (const auto& c : cases) EXPECT_STREQ(c.trade, TickOrderTradeId(c.quote)) << c.quote;
}

// The tick charts' order source: after the trade login it holds the account's working order
// and its fill from the brokerage, tells its watchers, and a cancelled order is no longer open.
TEST(AppTrade, TheTickChartsOrderSourceFollowsTheAccountsOrdersAndFills) {
  InitHeadlessDisplay();
  std::string run = TempDir();
  ASSERT_FALSE(run.empty());
  {
    CgoxApp app;
    ASSERT_TRUE(StartHeadless(app, run));
    CMgrYorv2& trade = app.TradeModule()->Yorv();
    struct Watcher : CWnd {
      int heard = 0;
      LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        if (m == kMsgTickOrdersChanged) ++heard;
        return CWnd::WindowProc(m, w, l);
      }
    } watcher;
    ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, 0));
    auto steps = [&] {
      ITickOrderSource* source = GetTickOrderSource();
      ASSERT_NE(nullptr, source);
      source->AddWatcher(watcher.m_hWnd);
      auto find = [&](int kind, const CString& orderNo, auto test) {
        std::vector<COrder> rows;
        source->GetSymbolOrders("2330.TW", kind, &rows);
        return std::any_of(rows.begin(), rows.end(), [&](const COrder& r) { return r.OrderNo == orderNo && test(r); });
      };
      UseDemoTradeLogin();
      ASSERT_TRUE(trade.ConnectService(0, TRUE, TRUE)) << trade.GetErrorText();
      ASSERT_NE(DealMgr(), nullptr);
      DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
      COrder low;
      low.AccDeal = "B01-D0001";
      low.ProdID = "2330";
      low.BS = 'B';
      low.Vol = 1000;
      low.Price = 100;  // far below the market: it waits
      ASSERT_TRUE(DealMgr()->SendOrder(&low, AUTH_NEW, nullptr, nullptr)) << low.StatusText;
      const CString lowNo = low.OrderNo;
      ASSERT_TRUE(PumpUntil([&] { return find(0, lowNo, [](const COrder& r) { return r.RemainVol > 0; }); }))
          << "the waiting order";
      EXPECT_GT(watcher.heard, 0);
      COrder market = low;
      market.OrderNo.Empty();
      market.Flags = 0;
      market.PT = 4;
      market.Price = 0;
      ASSERT_TRUE(DealMgr()->SendOrder(&market, AUTH_NEW, nullptr, nullptr)) << market.StatusText;
      const CString marketNo = market.OrderNo;
      ASSERT_TRUE(PumpUntil([&] { return find(1, marketNo, [](const COrder& r) { return r.MatchVol > 0; }); }))
          << "the market order's fill";
      ASSERT_TRUE(DealMgr()->SendOrder(&low, AUTH_CANCEL, nullptr, nullptr)) << low.StatusText;
      ASSERT_TRUE(PumpUntil([&] { return find(0, lowNo, [](const COrder& r) { return r.RemainVol == 0; }); }))
          << "the cancelled order is no longer open";
    };
    steps();
    if (ITickOrderSource* source = GetTickOrderSource()) source->RemoveWatcher(watcher.m_hWnd);
    watcher.DestroyWindow();
    EXPECT_TRUE(trade.ConnectService(0, FALSE, TRUE));
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    EXPECT_EQ(nullptr, GetTickOrderSource());
  }
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
  std::filesystem::remove_all(run);
}

// An order placed through the trade API and filled by the brokerage double opens an order pop-up
// and then a fill pop-up, and the tray's trade icon signals the fill; the user's report settings
// decide which reports pop up. The main frame's other-account logins reach the trade module.
TEST(AppTrade, AnOrderFilledByTheBrokerageOpensAFillPopUpAndFramesLogInOtherAccounts) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  sim::BrokerageConfig config;
  const char* source = std::getenv("GOX_SOURCE_DIR");
  config.keysFile = std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
  sim::BrokerageServer server(config);
  ASSERT_TRUE(server.Start());
  server.AddAccount({"A123", "pw1", "B01", "C01", "name"});
  server.Ledger().AddAccount("A123", "Wang", 10000000, "BANK-1");
  server.Ledger().AddStock("2330", "TSMC", 580.0);
  // The data root's service file names this test's brokerage only while it runs: the program
  // started by a later test seeds its own again.
  struct ServiceFileBack {
    const std::string path = TradeServiceFile();
    const bool had = std::filesystem::exists(path);
    const std::string text = had ? ReadAll(path) : std::string();
    ~ServiceFileBack() {
      if (had) std::ofstream(path, std::ios::trunc) << text;
      else std::filesystem::remove(path);
    }
  } serviceFileBack;
  std::ofstream(TradeServiceFile())
      << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='30'><TSInitData><StockServer>"
      << server.ServerUrl("query") << "</StockServer><StockServerForTrade>" << server.ServerUrl("trade")
      << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << config.keysFile
      << "</KeyFile></TSInitData></Service></TradeServices>";
  CWnd session;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  GetSessionPopups().SetParent(session.GetSafeHwnd());
  {
    CYorvModule module;
    BOOL next = TRUE;
    ASSERT_TRUE(module.InitPre(&next));
    ASSERT_TRUE(module.InitPos(session.GetSafeHwnd()));
    ASSERT_TRUE(module.Started());
    CUserSettings& s = GetUserSettings();
    s.m_trade.m_nTradeMethod = 2;
    s.m_trade.m_strTradeIVACNO = "A123";
    s.m_trade.m_strTradeBID = "B01";
    s.m_trade.m_strTradePWD = "pw1";
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 2);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT, 1);
    ASSERT_TRUE(module.Yorv().ConnectService(0, TRUE, TRUE)) << module.Yorv().GetErrorText();
    ASSERT_NE(DealMgr(), nullptr);
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID = "2330";
    o.BS = 'B';
    o.Vol = 3000;
    o.Price = 575;
    // The tray outlives a session in this process: a fill of an earlier test may still flash it.
    GetSessionTray().TradeIcon().StopAnimation();
    ASSERT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, nullptr, nullptr)) << o.StatusText;
    ASSERT_TRUE(PumpUntil([] { return LastActReport() != nullptr; }));
    const ActReport* placed = LastActReport();
    EXPECT_EQ(placed->flags, static_cast<unsigned>(ACT_ORDER));
    EXPECT_STREQ(placed->orderNo, o.OrderNo);
    EXPECT_EQ(placed->volume, 3000);
    EXPECT_EQ(placed->side, 'B');
    EXPECT_FALSE(GetSessionTray().TradeIcon().IsNoticeAnimating()) << "an order report does not signal";

    ASSERT_TRUE(server.Ledger().Fill(static_cast<LPCSTR>(o.OrderNo), 1000, 575.0).ok());
    ASSERT_TRUE(PumpUntil([] { return LastActReport() && (LastActReport()->flags & ACT_FILL); }));
    const ActReport* fill = LastActReport();
    EXPECT_STREQ(fill->orderNo, o.OrderNo);
    EXPECT_STREQ(fill->symbolId, "2330");
    EXPECT_EQ(fill->filledVolume, 1000);
    EXPECT_EQ(fill->volume, 3000) << "the order's quantity from its order report";
    EXPECT_DOUBLE_EQ(fill->price, 575);
    EXPECT_NE(fill->time, 0);
    EXPECT_EQ(GetSessionPopups().ActPopups().size(), 2u);
    EXPECT_TRUE(GetSessionTray().TradeIcon().IsNoticeAnimating()) << "the fill signals in the tray";

    // The user's settings gate the reports (a fill and an order report of one notification each).
    YorvNotifyRecord n{};
    YorvCopyField(n.TSID, sizeof n.TSID, "BRK");
    YorvCopyField(n.OrderNo, sizeof n.OrderNo, "Z0001");
    YorvCopyField(n.Stock, sizeof n.Stock, "2330");
    YorvCopyField(n.Qty, sizeof n.Qty, "1000");
    YorvCopyField(n.QtyDone, sizeof n.QtyDone, "2000");
    struct Case { int autoShow, warn, kind; BOOL shown; unsigned flags; } cases[] = {
        {2, 3, YORV_NOTIFY_ORDER, TRUE, ACT_ORDER | ACT_CANCEL},
        {2, 1, YORV_NOTIFY_FILL, FALSE, ACT_FILL},
        {2, 2, YORV_NOTIFY_ORDER, FALSE, ACT_ORDER | ACT_CANCEL},
        {0, 3, YORV_NOTIFY_FILL, FALSE, ACT_FILL},
        {2, 2, YORV_NOTIFY_FILL, TRUE, ACT_FILL},
    };
    int k = 0;
    for (const Case& c : cases) {
      YorvCopyField(n.OrderNo, sizeof n.OrderNo, ("Z000" + std::to_string(++k)).c_str());
      s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, c.autoShow);
      s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, c.warn);
      COrder report = module.Reports().MakeReport(c.kind, n);
      EXPECT_EQ(report.ReportFlags, c.flags);
      EXPECT_EQ(module.Reports().Report(report), c.shown) << c.autoShow << " " << c.warn << " " << c.kind;
    }
    EXPECT_EQ(module.Reports().MakeReport(YORV_NOTIFY_ORDER, n).ReportFlags, static_cast<unsigned>(ACT_ORDER | ACT_CANCEL));
    COrder again = module.Reports().MakeReport(YORV_NOTIFY_ORDER, n);
    EXPECT_EQ(again.CancelVol, 1000);
    EXPECT_EQ(again.Vol, 2000);
    EXPECT_EQ(again.ReportFlags, 0u) << "nothing changed since its last report";
    EXPECT_FALSE(module.Reports().Report(again));
    // What the order reports told is kept for the push road's fill pop-ups: by service, account
    // and order number.
    int ordered = 0, cancelled = 0;
    ASSERT_TRUE(module.Reports().OrderedOf("BRK", "", n.OrderNo, &ordered, &cancelled));
    EXPECT_EQ(std::pair(ordered, cancelled), std::pair(2000, 1000));
    EXPECT_FALSE(module.Reports().OrderedOf("BRK", "B01-A123", n.OrderNo, &ordered, &cancelled));
    EXPECT_FALSE(module.Reports().OrderedOf("BRK", "", "Z0099", &ordered, &cancelled));

    // An account whose reports the push road carries opens no pop-up here (the push-message
    // module's report opens it); the tray still hears the fill. Without a push module, or with a
    // push module that carries no such account, the trade API's report pops up.
    EXPECT_FALSE(PushCarriesAccount(nullptr, "BRK", "B01-A123"));
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 2);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
    std::vector<std::string> asked;
    module.Reports().SetPushRoad([&](const COrder& order) {
      asked.push_back(std::string(order.TSID) + "|" + std::string(order.AccDeal));
      return true;
    });
    const size_t open = GetSessionPopups().ActPopups().size();
    YorvCopyField(n.Account, sizeof n.Account, "B01-A123");
    YorvCopyField(n.OrderNo, sizeof n.OrderNo, "Z0101");
    EXPECT_FALSE(module.Reports().Report(module.Reports().MakeReport(YORV_NOTIFY_ORDER, n)));
    GetSessionTray().TradeIcon().StopAnimation();
    EXPECT_FALSE(module.Reports().Report(module.Reports().MakeReport(YORV_NOTIFY_FILL, n)));
    EXPECT_EQ(GetSessionPopups().ActPopups().size(), open);
    EXPECT_TRUE(GetSessionTray().TradeIcon().IsNoticeAnimating()) << "the tray keeps its notice";
    EXPECT_EQ(asked, (std::vector<std::string>{"BRK|B01-A123", "BRK|B01-A123"}));
    module.Reports().SetPushRoad([](const COrder&) { return false; });
    YorvCopyField(n.OrderNo, sizeof n.OrderNo, "Z0102");
    EXPECT_TRUE(module.Reports().Report(module.Reports().MakeReport(YORV_NOTIFY_ORDER, n)));
    module.Reports().SetPushRoad(nullptr);

    // The main frame's commands 6422 and 11069 reach the session window, whose trade commands
    // open the re-login dialog and the trade password dialog of the active service.
    struct DialogHost : ISessionHost {
      std::vector<std::string> ran;
      INT_PTR RunModal(CDialog* d) override {
        ran.push_back(dynamic_cast<VURReLoginDlg*>(d) ? "relogin" : dynamic_cast<CTradePasswordDlg*>(d) ? "password" : "other");
        return IDCANCEL;
      }
    } host;
    SetSessionHost(&host);
    struct SessionWnd : CWnd {
      std::vector<UINT> commands;
      LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        if (m == WM_COMMAND && TradeSessionCommand(LOWORD(w))) {
          commands.push_back(LOWORD(w));
          return 0;
        }
        return CWnd::WindowProc(m, w, l);
      }
    } sessionWnd;
    ASSERT_TRUE(sessionWnd.CreateEx(0, nullptr, "session", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    CMainFrameInit init;
    init.sessionWnd = sessionWnd.GetSafeHwnd();
    HWND frame = CreateMiratMainFrame(init);
    ASSERT_NE(frame, nullptr);
    ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(6422, 0), 0);
    ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(11069, 0), 0);
    EXPECT_EQ(sessionWnd.commands, (std::vector<UINT>{6422, 11069}));
    EXPECT_EQ(host.ran, (std::vector<std::string>{"relogin", "password"}));
    EXPECT_FALSE(TradeSessionCommand(6423));
    ::DestroyWindow(frame);
    sessionWnd.DestroyWindow();
    SetSessionHost(nullptr);

    GetSessionPopups().DestroyAll();
    GetSessionTray().StopTradeNoticeIfAnimating();
    EXPECT_TRUE(module.Yorv().ConnectService(0, FALSE, TRUE));
    module.Term();
    module.WorkerExit();
    EXPECT_FALSE(TradeSessionCommand(6422)) << "no trade module runs";
  }
  session.DestroyWindow();
  server.Stop();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}


// A futures order the brokerage fills reaches the quick-trade ladder by itself: the trade API's
// pushes read the futures account's day as they read the stock account's, and the stock
// manager hands them to the ladder's book, which asks for its orders and positions again. A
// stock fill raises the holding the stock panel shows the same way.
TEST(AppTrade, AFuturesFillOfTheBrokerageReachesTheLadderWithoutARefresh) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  sim::BrokerageConfig config;
  const char* source = std::getenv("GOX_SOURCE_DIR");
  config.keysFile = std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
  sim::BrokerageServer server(config);
  ASSERT_TRUE(server.Start());
  sim::BrokerageAccount account{"A123", "pw1", "B01", "C01", "name"};
  account.futuresAccount = "F01-A123";
  server.AddAccount(account);
  server.Ledger().AddAccount("A123", "Wang", 10000000, "BANK-1");
  server.FuturesLedger().AddContract("TXFA7", "TXF", "0", 22000, 200, 100000);
  server.FuturesLedger().AddAccount("A123", 5000000, "");
  server.Ledger().AddStock("2330", "TSMC", 580.0);
  server.Ledger().SetHolding("A123", "2330", 0, 3000, 500.0);
  struct ServiceFileBack {
    const std::string path = TradeServiceFile();
    const bool had = std::filesystem::exists(path);
    const std::string text = had ? ReadAll(path) : std::string();
    ~ServiceFileBack() {
      if (had) std::ofstream(path, std::ios::trunc) << text;
      else std::filesystem::remove(path);
    }
  } serviceFileBack;
  std::ofstream(TradeServiceFile())
      << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='30'><TSInitData><StockServer>"
      << server.ServerUrl("query") << "</StockServer><StockServerForTrade>" << server.ServerUrl("trade")
      << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << config.keysFile
      << "</KeyFile></TSInitData></Service></TradeServices>";
  // The frame lives on this stack, whichever way its window goes.
  struct OwnedFrame : CFrameWnd {
    void PostNcDestroy() override {}
  } ownedFrame;
  CFrameWnd* frame = &ownedFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Quick", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 700)));
  {
    CYorvModule module;
    BOOL next = TRUE;
    ASSERT_TRUE(module.InitPre(&next));
    ASSERT_TRUE(module.InitPos(frame->GetSafeHwnd()));
    CUserSettings& s = GetUserSettings();
    s.m_trade.m_nTradeMethod = 2;
    s.m_trade.m_strTradeIVACNO = "A123";
    s.m_trade.m_strTradeBID = "B01";
    s.m_trade.m_strTradePWD = "pw1";
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 0);
    auto steps = [&] {
      ASSERT_TRUE(module.Yorv().ConnectService(0, TRUE, TRUE)) << module.Yorv().GetErrorText();
      ASSERT_NE(DealMgr(), nullptr);
      ASSERT_NE(StockMgr(), nullptr);
      DealMgr()->SetActServiceTSID("BRK");
      DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
      CQTLadderWnd ladder;
      ASSERT_TRUE(ladder.CreateLadder(frame, CRect(0, 0, 400, 600)));
      CQuickTradeBook book;
      ASSERT_TRUE(book.CreateBook(frame, &ladder));
      StockMgr()->AddNotifyWnd(book.GetSafeHwnd());
      struct Unlisted {
        HWND wnd;
        ~Unlisted() {
          if (StockMgr()) StockMgr()->RemoveNotifyWnd(wnd);
        }
      } unlisted{book.GetSafeHwnd()};
      book.SetAccount("F01-A123");
      book.SetVolume(1);
      ASSERT_TRUE(book.SetSymbol("TXFA7"));
      book.SetLimits(22000, 24200, 19800);
      LadderQuote q;
      q.last = 22000;
      q.up = 24200;
      q.down = 19800;
      ladder.SetQuote(q);
      ASSERT_TRUE(book.PlaceOrder('B', 0, 21990)) << book.GetStatus().GetString();
      const int row = ladder.FindPriceRow(21990);
      ASSERT_GE(row, 0);
      auto working = [&] {
        return !book.IsQueryRunning() && book.GetOrders().size() == 1 && !book.GetOrders()[0].OrderNo.IsEmpty() &&
               book.GetOrders()[0].RemainVol == 1;
      };
      ASSERT_TRUE(PumpUntil(working));
      EXPECT_EQ(ladder.GetCellText(row, CQTLadderWnd::kColBuys), "1(0)");
      EXPECT_TRUE(book.GetPositions().empty());

      // The brokerage fills it; nothing here asks again.
      ASSERT_TRUE(server.FuturesLedger().Fill(static_cast<LPCSTR>(book.GetOrders()[0].OrderNo), 1, 21990).ok());
      ASSERT_TRUE(PumpUntil([&] {
        return !book.IsQueryRunning() && book.GetOrders().size() == 1 && book.GetOrders()[0].RemainVol == 0 &&
               book.GetPositions().size() == 1;
      })) << "the fill's push asks for the orders and the positions again";
      EXPECT_EQ(book.GetOrders()[0].MatchVol, 1);
      EXPECT_EQ(ladder.GetCellText(row, CQTLadderWnd::kColBuys), "") << "no longer working";
      EXPECT_EQ(book.GetPositions()[0].BS, 'B');
      EXPECT_DOUBLE_EQ(book.GetPositions()[0].Price, 21990);

      // A stock: its holding shows on the stock panel in lots, and the fill's push raises it.
      CQTProductPanel panel(TRUE);
      ASSERT_TRUE(panel.Create(frame, 1));
      book.SetHoldingsListener([&](const QuickHoldingTotals& t) { panel.SetHoldingTotals(t.cash, t.margin, t.shortSold); });
      book.SetAccount("B01-A123");
      book.SetVolume(2);
      ASSERT_TRUE(book.SetSymbol("2330"));
      panel.SetSymbol("2330", 0);
      book.SetLimits(580, 638, 522);
      q.last = 580;
      q.up = 638;
      q.down = 522;
      ladder.SetQuote(q);
      ASSERT_TRUE(PumpUntil([&] { return !book.IsQueryRunning() && panel.HoldingText(0) == "3"; }))
          << panel.HoldingText(0).GetString();
      ASSERT_TRUE(book.PlaceOrder('B', 0, 579)) << book.GetStatus().GetString();
      ASSERT_TRUE(PumpUntil([&] {
        return !book.IsQueryRunning() && book.GetOrders().size() == 1 && !book.GetOrders()[0].OrderNo.IsEmpty();
      }));
      ASSERT_TRUE(server.Ledger().Fill(static_cast<LPCSTR>(book.GetOrders()[0].OrderNo), 2000, 579).ok());
      EXPECT_TRUE(PumpUntil([&] { return !book.IsQueryRunning() && panel.HoldingText(0) == "5"; }))
          << "the fill's push asks for the holdings again: " << panel.HoldingText(0).GetString();
      panel.DestroyWindow();
    };
    steps();
    GetSessionPopups().DestroyAll();
    EXPECT_TRUE(module.Yorv().ConnectService(0, FALSE, TRUE));
    module.Term();
    module.WorkerExit();
  }
  if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  server.Stop();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

}  // namespace
