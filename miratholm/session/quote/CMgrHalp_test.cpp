// The quote-data module against the simulated login server and quote server: the login-time
// base-data refresh with its progress, the connection and its health, server-group and data-mode
// switching, RT messages, the relay to the stock manager, and the server clock.
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/SessionRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUI/CGifAnimation.h"
#include "platform/display/display.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/quote/CDataRefreshDlg.h"
#include "miratholm/session/quote/CLoginDataRefreshDlg.h"
#include "miratholm/session/quote/CLoginRefresh.h"
#include "miratholm/session/quote/CServerClock.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "miratholm/session/quote/MgrDDE.h"
#include "clientlibs/HalpProxy/HalpService.h"
#include "miratholm/session/session_testutil.h"
#include "sim/push/PushServer.h"
#include "sim/quote/SimQuoteServer.h"
#include "platform/win32/resstrings.h"

namespace {

using sessiontest::PumpUntil;

// Records the messages a window gets: 0x5A7 progress and the relayed 0x464 notifications.
class CRecorderWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> progress;
  std::vector<int> relayed;  // kinds; status codes as 1000 + code
  // When set, every relayed kind is also written here after the window's name.
  std::vector<std::pair<char, int>>* sequence = nullptr;
  char name = 0;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_DATA_REFRESH_PROGRESS) {
      progress.push_back({wp, lp});
      return 0;
    }
    if (msg == WM_HALP_DATANOTIFY) {
      int32_t code = 0;
      std::memcpy(&code, reinterpret_cast<const void*>(lp), 4);
      relayed.push_back(wp == HALPS_STATUS ? 1000 + code : static_cast<int>(wp));
      if (sequence != nullptr) sequence->emplace_back(name, static_cast<int>(wp));
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
  bool Ended() const {
    for (const auto& p : progress)
      if (p.first != 2) return true;
    return false;
  }
};

class CQuoteHost : public sessiontest::CRecordingHost {
 public:
  HWND stocks = nullptr;
  std::vector<std::vector<int>> warnings;  // type, param, on
  HWND GetStockMgrWnd() override { return stocks; }
  void ShowQuoteWarning(int type, int param, BOOL on) override { warnings.push_back({type, param, on ? 1 : 0}); }
  std::vector<std::string> posted;  // "kind:value:text"
  int rtAsked = 0;
  void PostPopupMessage(int kind, const CString& text, int value) override {
    posted.push_back(std::to_string(kind) + ":" + std::to_string(value) + ":" + std::string(text));
  }
  void GetRTOptions(int* echo, int* noDelay, CString* monitor) override {
    ++rtAsked;
    ISessionHost::GetRTOptions(echo, noDelay, monitor);
  }
  CString edition = "MIRATHOLM";
  CString GetEditionIdentity() override { return edition; }
  int rtVersion = -1;
  int GetRTVersionOverride() override { return rtVersion; }
  std::vector<std::string> modals;  // the modal dialogs run, by class
  INT_PTR RunModal(CDialog* dialog) override {
    if (dynamic_cast<CDataRefreshDlg*>(dialog) != nullptr) {
      modals.push_back("refresh");
      return IDCANCEL;
    }
    return CRecordingHost::RunModal(dialog);
  }
};

class MgrHalpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    market.AddSymbol("6488.TW", "6488", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 40000);
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(stocks.CreateEx(0, nullptr, "stocks", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    host.session = rig.session.GetSafeHwnd();
    host.stocks = stocks.GetSafeHwnd();
    SetSessionHost(&host);
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    halp = std::make_unique<CMgrHalp>();
    halp->SetClock([this] { return now; });
    BOOL cont = TRUE;
    ASSERT_TRUE(halp->InitPre(&cont));
    ASSERT_TRUE(halp->InitPos(&rig.session));
    // A silent login: the login result gives the quote key and the quote servers of group A.
    GetUserSettings().m_strUserName = "demo";
    GetUserSettings().m_strPassword = "demo1234";
    ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
    ASSERT_TRUE(PumpUntil([&] { return !rig.quote.calls.empty(); }));
    HalpSetAuth(GetUserSettings().m_strKey, "1,2", "1", "7");
    halp->InitCalcTime();
  }
  void TearDown() override {
    halp->TermPre();
    halp->TermPos();
    halp.reset();
    HalpFini();
    SetSessionHost(&rig.host);
  }
  // Connects both channels and lets the server's answer arrive.
  void ConnectAndPump() {
    ASSERT_TRUE(halp->Connect(TRUE, 3));
    Pump();
  }
  void Pump() {
    PumpUntil([] { return false; }, 30);
  }
  std::string Group() { return std::string(CServerGroupChangeSvc::GetInstance().CurrentServerGroupID()); }
  // Sends an RT message and waits until the module has read it.
  bool SendRT(const std::string& text) {
    int before = halp->GetRTMessageCount();
    if (!server.SendMessageEvent(0, text)) return false;
    return PumpUntil([&] { return halp->GetRTMessageCount() > before; });
  }

  double now = 1.7e9;
  CHalpTestSource market;
  sim::SimQuoteServer server{&market};
  sessiontest::SessionRig rig{1};
  CQuoteHost host;
  CRecorderWnd stocks;
  std::unique_ptr<CMgrHalp> halp;
};

TEST_F(MgrHalpTest, TheLoginRefreshShowsEachStepThenTheChannelsComeUp) {
  EXPECT_EQ(halp->GetName(), "MgrHalp");
  EXPECT_EQ(halp->GetConnState(), HALPCONN_DOWN);
  CLoginRefreshThread refresh;
  ASSERT_TRUE(refresh.Start(stocks.GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return stocks.Ended(); }));
  std::vector<std::pair<WPARAM, LPARAM>> want = {
      {2, 0x80000}, {2, 0x20000}, {2, 0x10000}, {2, 0x400001}, {2, 0x400002}, {2, 0x400003}, {2, 0x800000}, {1, 0}};
  EXPECT_EQ(stocks.progress, want);
  EXPECT_EQ(server.Refreshed(), (std::vector<int>{0x10000, 0x20000, 0x80000, 0x400001, 0x400002, 0x400003, 0x800000}));

  ConnectAndPump();
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE);
  EXPECT_TRUE(halp->IsRTAlive());
  EXPECT_EQ(server.RTPort(), 9301) << "group A's RT server";
  ASSERT_GE(host.states.size(), 2u);
  EXPECT_EQ(host.states[host.states.size() - 2], HALPCONN_CONNECTING);
  EXPECT_EQ(host.states.back(), HALPCONN_ALIVE);
  EXPECT_TRUE(HalpIsExchangeAdded(1)) << "the user's push exchanges are registered once alive";
  EXPECT_FALSE(stocks.relayed.empty());
  EXPECT_EQ(stocks.relayed.back(), 1100) << "the status is relayed to the stock manager";

  // A refresh aborted while the server is slow ends as a failure.
  stocks.progress.clear();
  server.SetRefreshDelay(40);
  ASSERT_TRUE(refresh.Start(stocks.GetSafeHwnd()));
  refresh.Abort();
  ASSERT_TRUE(PumpUntil([&] { return stocks.Ended(); }));
  for (const auto& p : stocks.progress) EXPECT_NE(p.first, 1u) << "an aborted refresh never succeeds";
}

TEST_F(MgrHalpTest, AServerDownMovesToTheNextGroupThenTheDataModeAlternates) {
  server.SetPortDown(9301, true);
  ConnectAndPump();
  EXPECT_EQ(halp->GetConnState(), HALPCONN_CONNECTING);
  EXPECT_EQ(halp->GetLastStatus(), 101);
  halp->OnCheckTimer();
  EXPECT_EQ(Group(), "A") << "the first error is fresh: no switch yet";
  now += 31;
  halp->OnCheckTimer();  // errors after 30 s
  Pump();
  EXPECT_EQ(Group(), "B");
  EXPECT_EQ(server.RTPort(), 9302);
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE);
  EXPECT_EQ(halp->GetRetryCount(), 0) << "an alive status clears the retries";

  // Both groups down: one more group, then the data mode changes (auto -> pulling).
  server.SetPortDown(9302, true);
  ASSERT_TRUE(server.DropLink());
  ASSERT_TRUE(PumpUntil([&] { return halp->GetLastStatus() == 101; }));
  now += 31;
  halp->OnCheckTimer();
  Pump();
  EXPECT_EQ(Group(), "A");
  EXPECT_EQ(halp->GetDataMode(), 0);
  now += 31;
  halp->OnCheckTimer();
  Pump();
  EXPECT_EQ(halp->GetDataMode(), 2);
  EXPECT_TRUE(halp->IsDataModeChanged());
  EXPECT_EQ(halp->GetLastStatus(), 107) << "pulling reports its own error";
  server.SetPortDown(9302, false);
  now += 31;
  halp->OnCheckTimer();  // pulling tries the groups again: B is back
  Pump();
  EXPECT_EQ(Group(), "B");
  EXPECT_EQ(halp->GetLastStatus(), 106);
  EXPECT_EQ(HalpRTGetPullState(), 1);
}

TEST_F(MgrHalpTest, TheHealthRulesDecideWhenToSwitch) {
  ConnectAndPump();
  EXPECT_FALSE(halp->IsNeedChangeServerGroup()) << "alive, no errors";
  // The login rule: no alive status within 10 s of the login switches once.
  halp->InitCalcTime();
  now += 11;
  EXPECT_TRUE(halp->IsNeedChangeServerGroup());
  EXPECT_FALSE(halp->IsNeedChangeServerGroup()) << "only once until the next login";
  BYTE rec[HALP_NOTIFY_SIZE] = {};
  auto status = [&](int code) {
    std::memcpy(rec, &code, 4);
    halp->SystemStatus(rec);
  };
  // Fourteen errors within 30 s do not switch; fifteen do.
  status(100);
  halp->ResetErrorCounts();
  for (int i = 0; i < 14; i++) status(101);
  EXPECT_FALSE(halp->IsNeedChangeServerGroup());
  status(101);
  EXPECT_TRUE(halp->IsNeedChangeServerGroup());
  // An alive status more than 10 s after the first error switches in automatic mode.
  halp->ResetErrorCounts();
  status(103);
  now += 11;
  status(100);
  EXPECT_TRUE(halp->IsNeedChangeServerGroup());
  // The server orders a group by name: changed directly and counted as a retry.
  ASSERT_TRUE(server.SendStatus(104, "B"));
  ASSERT_TRUE(PumpUntil([&] { return Group() == "B"; }));
  EXPECT_EQ(server.RTPort(), 9302);
}

// The quote server's notice status becomes a message of the session; each alive status hands the
// channel its gox.ini options again; the other statuses do neither.
TEST_F(MgrHalpTest, TheNoticeStatusIsASessionMessageAndAliveStatusesSetTheChannelsOptions) {
  ConnectAndPump();
  BYTE rec[HALP_NOTIFY_SIZE] = {};
  std::string_view text;
  ASSERT_TRUE(FindResourceString(38987, &text));
  const std::string notice = "0:0:" + std::string(text);
  const struct {
    int code;
    size_t posted;
    int asked;
  } cases[] = {{105, 1, 0}, {100, 0, 1}, {106, 0, 1}, {108, 0, 1}, {101, 0, 0}, {103, 0, 0}, {201, 0, 0}};
  for (const auto& c : cases) {
    host.posted.clear();
    const int asked = host.rtAsked;
    std::memcpy(rec, &c.code, 4);
    halp->SystemStatus(rec);
    EXPECT_EQ(host.posted.size(), c.posted) << c.code;
    if (c.posted != 0 && !host.posted.empty()) {
      EXPECT_EQ(host.posted[0], notice);
    }
    EXPECT_EQ(host.rtAsked - asked, c.asked) << c.code;
  }
}

TEST_F(MgrHalpTest, ServerWarningsReachTheHostAndAreRelayed) {
  ConnectAndPump();
  ASSERT_TRUE(server.SendWarning(1, 30, true));
  ASSERT_TRUE(server.SendWarning(1, 30, false));
  ASSERT_TRUE(PumpUntil([&] { return host.warnings.size() == 2; }));
  EXPECT_EQ((std::vector<int>{1, 30, 1}), host.warnings[0]);
  EXPECT_EQ((std::vector<int>{1, 30, 0}), host.warnings[1]);
  EXPECT_EQ(2, std::count(stocks.relayed.begin(), stocks.relayed.end(), static_cast<int>(HALPS_WARNINGMSG)));
  // The edition without data-server warnings only passes them on.
  host.edition = "ZuredOV";
  ASSERT_TRUE(server.SendWarning(2, 5, true));
  ASSERT_TRUE(PumpUntil([&] {
    return std::count(stocks.relayed.begin(), stocks.relayed.end(), static_cast<int>(HALPS_WARNINGMSG)) == 3;
  }));
  EXPECT_EQ(host.warnings.size(), 2u);
}

TEST_F(MgrHalpTest, RTMessagesForceALogoutOnceAndMoveTheServerGroup) {
  ConnectAndPump();
  auto send = [&](const std::string& body) {
    ASSERT_TRUE(SendRT("<RTMsg2 AppID=\"MIRATHOLM\"><ID Type=\"2\">TW-DEMO</ID>" + body + "</RTMsg2>"));
  };
  send("<Type>1</Type><FrameTime>20991231-235959</FrameTime><Text>Bye</Text>");
  ASSERT_TRUE(PumpUntil([&] { return halp->GetForceLogoutTimer() != 0; }));
  UINT_PTR timer = halp->GetForceLogoutTimer();
  send("<Type>1</Type><FrameTime>20991231-235959</FrameTime><Text>Again</Text>");
  EXPECT_EQ(halp->GetForceLogoutTimer(), timer) << "the same frame time starts no second timer";
  int logouts = host.logouts;
  halp->OnTimer(timer);
  EXPECT_EQ(host.logouts, logouts + 1);
  ASSERT_FALSE(host.popups.empty());
  EXPECT_EQ(host.popups.back(), "Bye");
  EXPECT_EQ(halp->GetForceLogoutTimer(), 0u);
  send("<Type>1</Type><FrameTime>20991231-235959</FrameTime><Text>Old</Text>");
  EXPECT_EQ(halp->GetForceLogoutTimer(), 0u) << "already handled";

  // Messages for someone else, an older order and another application are dropped.
  ASSERT_TRUE(SendRT("<RTMsg2 AppID=\"miratholm\"><ID Type=\"2\">TW-demo</ID><Type>4</Type>"
                     "<FrameTime>20991231-235959</FrameTime><ServerGroup>B</ServerGroup></RTMsg2>"));
  ASSERT_TRUE(SendRT("<RTMsg2 AppID=\"MIRATHOLM\"><ID Type=\"2\">TW-other</ID><Type>4</Type>"
                     "<FrameTime>20991231-235959</FrameTime><ServerGroup>B</ServerGroup></RTMsg2>"));
  send("<Type>4</Type><FrameTime>20000101-000000</FrameTime><ServerGroup>B</ServerGroup>");
  ASSERT_TRUE(SendRT("not xml"));
  EXPECT_EQ(Group(), "A");
  send("<Type>4</Type><FrameTime>20991231-235959</FrameTime><ServerGroup>B</ServerGroup>");
  ASSERT_TRUE(PumpUntil([&] { return Group() == "B"; }));
  send("<Type>4</Type><FrameTime>20991231-235959</FrameTime><ServerGroup></ServerGroup>");
  EXPECT_EQ(Group(), "B") << "not later than the last order carried out";
  // The local code-page form works too; an empty group returns to the default one.
  ASSERT_TRUE(SendRT("<Msg AppID=\"MIRATHOLM\" Type=\"4\"><ID Type=\"3\">TW</ID>"
                                         "<FrameTime>20991231-235960</FrameTime><ServerGroup/></Msg>"));
  ASSERT_TRUE(PumpUntil([&] { return Group() == "A"; }));
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE);
  EXPECT_EQ(CUserSettings::LoadSaveGroupServerFrameTime(nullptr), "20991231-235960")
      << "the last order carried out is kept with the user's settings";
}

TEST_F(MgrHalpTest, TheQuoteServiceDisconnectsAndReconnects) {
  ConnectAndPump();
  ASSERT_GT(HalpAddQuote("2330.TW", 0, 0), 0);
  Pump();
  size_t before = stocks.relayed.size();
  market.Deal(0, 32400, 58600, 3);
  Pump();
  EXPECT_GT(stocks.relayed.size(), before) << "a deal reaches the stock manager";
  ASSERT_TRUE(halp->Connect(FALSE, 3));
  EXPECT_EQ(halp->GetConnState(), HALPCONN_DOWN);
  EXPECT_FALSE(HalpIsRTConnected());
  before = stocks.relayed.size();
  market.Deal(0, 32401, 58700, 3);
  Pump();
  EXPECT_EQ(stocks.relayed.size(), before) << "nothing flows while disconnected";
  ConnectAndPump();
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE);
  EXPECT_GT(stocks.relayed.size(), before + 1) << "alive, and the missed deal";
}

// The trade API's stock manager hears the quote notices too, and hands them to its windows: the
// status and a deal reach the trade windows before the program's stock manager.
TEST_F(MgrHalpTest, TheTradeStockManagersWindowsHearTheNoticesFirst) {
  CStockMgr2* trade = StockMgrStart();
  ASSERT_TRUE(trade->Create(nullptr, TRUE));
  CRecorderWnd tradeWnd;
  ASSERT_TRUE(tradeWnd.CreateEx(0, nullptr, "trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  trade->AddNotifyWnd(tradeWnd.GetSafeHwnd());
  std::vector<std::pair<char, int>> sequence;
  stocks.sequence = tradeWnd.sequence = &sequence;
  stocks.name = 'P';
  tradeWnd.name = 'T';
  // The quote service's listeners hear each notification before any window.
  const HALPSERVICEUIEVENTPROC listener = [](int kind, const void*, void* context) {
    static_cast<std::vector<std::pair<char, int>>*>(context)->emplace_back('S', kind);
  };
  ASSERT_TRUE(goxHalpServiceAddUIEvent(listener, &sequence));
  EXPECT_FALSE(goxHalpServiceAddUIEvent(listener, &sequence)) << "once";
  ConnectAndPump();
  ASSERT_GT(HalpAddQuote("2330.TW", 0, 0), 0);
  Pump();
  market.Deal(0, 32400, 58600, 3);
  Pump();
  stocks.sequence = nullptr;
  EXPECT_TRUE(goxHalpServiceRemoveUIEvent(listener, &sequence));
  EXPECT_FALSE(goxHalpServiceRemoveUIEvent(listener, &sequence));
  StockMgrStop();
  tradeWnd.DestroyWindow();
  for (int kind : {static_cast<int>(HALPS_STATUS), static_cast<int>(HALPS_SYMBOLTICK)}) {
    const auto t = std::find(sequence.begin(), sequence.end(), std::make_pair('T', kind));
    ASSERT_NE(t, sequence.end()) << "kind " << kind << " reaches the trade windows";
    ASSERT_NE(t, sequence.begin());
    EXPECT_EQ(t[-1], std::make_pair('S', kind)) << "after the quote service's listener";
    ASSERT_NE(t + 1, sequence.end());
    EXPECT_EQ(t[1], std::make_pair('P', kind)) << "and the program's stock manager right after";
  }
}

// A quote server that cannot be reached is said once in the status bar, however often the
// connection is tried, and again only after it came up in between; no message box waits.
TEST_F(MgrHalpTest, AnUnreachableQuoteServerIsSaidOnceUntilItComesBack) {
  ASSERT_TRUE(HalpSetQuoteServer(nullptr));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(halp->Connect(TRUE, 3));
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_FALSE(host.notes[0].empty());
  EXPECT_EQ(halp->GetConnState(), HALPCONN_DOWN);
  ASSERT_TRUE(HalpSetQuoteServer(&server));
  ConnectAndPump();
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE);
  ASSERT_TRUE(halp->Connect(FALSE, 3));
  ASSERT_TRUE(HalpSetQuoteServer(nullptr));
  EXPECT_FALSE(halp->Connect(TRUE, 3));
  EXPECT_EQ(host.notes.size(), 2u);
  ASSERT_TRUE(HalpSetQuoteServer(&server));
}

TEST_F(MgrHalpTest, TheConfiguredRTVersionTakesThePlaceOfTheLogins) {
  halp->SetRTVersion(3);
  host.rtVersion = 7;
  ConnectAndPump();
  host.rtVersion = -1;
  ASSERT_TRUE(halp->Connect(FALSE, 1));
  halp->SetRTVersion(4);
  ConnectAndPump();
  GoxMainLog().Flush();
  std::ifstream file(GoxMainLog().GetFilePath());
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("RTVersion Change : 3 to 7"), std::string::npos);
  EXPECT_NE(log.find("[RTVer-7]"), std::string::npos);
  EXPECT_NE(log.find("[RTVer-4]"), std::string::npos);
  EXPECT_EQ(log.find("RTVersion Change : 4"), std::string::npos);
}

TEST(ServerClock, FollowsTheServerTimeAndRunsOnLocally) {
  time_t local = 1000000;
  int date = 20240603, hhmmss = 100000;
  int reads = 0;
  CServerClock c;
  c.SetSources([&] { return local; }, [&] { ++reads; return date; }, [&] { return hhmmss; });
  struct tm tm = {};
  tm.tm_year = 124;
  tm.tm_mon = 5;
  tm.tm_mday = 3;
  tm.tm_hour = 10;
  tm.tm_isdst = -1;
  time_t server = mktime(&tm);
  EXPECT_EQ(c.Now(false), server);
  local += 299;
  EXPECT_EQ(c.Now(false), server + 299) << "carried on locally";
  EXPECT_EQ(reads, 1);
  local += 1;
  hhmmss = 100500;
  EXPECT_EQ(c.Now(false), server + 300) << "read again after 300 s";
  EXPECT_EQ(reads, 2);
  local -= 100;  // the user set the clock back
  c.Now(false);
  EXPECT_EQ(reads, 3);
  hhmmss = -1;
  EXPECT_EQ(c.Now(true), local) << "without a server time: the local time";
  c.Clear();
  date = 0;
  hhmmss = 120000;
  EXPECT_EQ(c.Now(false), local);
}

TEST(ServerClock, ReadsTheQuoteServersClock) {
  CHalpTestSource market;
  market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  sim::SimQuoteServer server(&market);
  ASSERT_TRUE(HalpSetQuoteServer(&server));
  CServerClock c;
  struct tm tm = {};
  tm.tm_year = 124;
  tm.tm_mon = 5;
  tm.tm_mday = 3;
  tm.tm_hour = 10;
  tm.tm_isdst = -1;
  EXPECT_EQ(c.Now(true), mktime(&tm)) << "the market's 2024-06-03 10:00:00";
  HalpFini();
}

TEST(DefaultExchanges, ComeFromDefExchXml) {
  const char* base = std::getenv("TMPDIR");
  std::string dirTmpl = std::string(base && *base ? base : "/tmp") + "/defexchXXXXXX";
  std::vector<char> buf(dirTmpl.begin(), dirTmpl.end());
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  std::string dir = buf.data();
  auto write = [&](const char* xml) {
    FILE* f = std::fopen((dir + "/DefExch.xml").c_str(), "w");
    std::fputs(xml, f);
    std::fclose(f);
  };
  EXPECT_EQ(CMgrHalp::LoadDefExch(dir.c_str()), "1,2,3,4,5,6,7,8,9") << "missing";
  struct Case {
    const char* xml;
    const char* want;
  } cases[] = {
      {"<Result><Exchange><Type ID=\" 3 \"/><Type ID=\"5\"/></Exchange></Result>", "3,5"},
      {"<Result><Exchange><Type ID=\"\"/></Exchange></Result>", ""},
      {"<Result><Exchange/></Result>", "1,2,3,4,5,6,7,8,9"},
      {"<Result><Exch", "1,2,3,4,5,6,7,8,9"},
  };
  for (const Case& c : cases) {
    write(c.xml);
    EXPECT_EQ(CMgrHalp::LoadDefExch(dir.c_str()), c.want) << c.xml;
  }
  EXPECT_EQ(CMgrHalp::LoadDefExch(""), "1,2,3,4,5,6,7,8,9");
  std::remove((dir + "/DefExch.xml").c_str());
  rmdir(dir.c_str());
}

}  // namespace

namespace {

TEST_F(MgrHalpTest, TheLoginRefreshDialogLogsEachStepThenConnects) {
  GetUserSettings().m_bDataRefreshed = FALSE;
  CLoginDataRefreshDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  // The busy animation runs over 1142 from the start, and its timer steps it.
  ASSERT_NE(dlg.GetBusy(), nullptr);
  EXPECT_TRUE(dlg.GetBusy()->IsRunning());
  EXPECT_EQ(dlg.GetBusy()->GetFrameCount(), 16);
  EXPECT_EQ(dlg.GetBusy()->GetSafeHwnd(), ::GetDlgItem(dlg.GetSafeHwnd(), IDC_REFRESH_BUSY));
  dlg.GetBusy()->SendMessage(WM_TIMER, CAnimProgressCtrl::kTimerId, 0);
  EXPECT_EQ(dlg.GetBusy()->GetFrame(), 1);
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetEndState() != 0; }));
  EXPECT_EQ(dlg.GetEndState(), 2);
  EXPECT_TRUE(GetUserSettings().m_bDataRefreshed);
  std::string log(dlg.GetLog());
  for (UINT id : {37127u, 37128u, 38983u, 37124u})
    EXPECT_NE(log.find(sessiontest::Text(id)), std::string::npos) << id;
  EXPECT_NE(log.find(sessiontest::Text(37123) + " : "), std::string::npos) << "a line per exchange";
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << log;
  Pump();
  EXPECT_EQ(halp->GetConnState(), HALPCONN_ALIVE) << "the channels come up at the end";
  EXPECT_EQ(dlg.StepText(0x400000 + 77), CString((sessiontest::Text(37123) + " : 77").c_str()))
      << "an exchange missing from the list shows as its id";
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.GetBusy(), nullptr) << "destroyed with the window";

  // A refused refresh fails, and the channels are still connected.
  halp->Connect(FALSE, 3);
  GetUserSettings().m_bDataRefreshed = FALSE;
  server.SetKey("another");
  CLoginDataRefreshDlg failed;
  ASSERT_TRUE(failed.CreateModeless(nullptr));
  ASSERT_TRUE(PumpUntil([&] { return failed.GetEndState() != 0; }));
  EXPECT_EQ(failed.GetEndState(), 3);
  EXPECT_FALSE(GetUserSettings().m_bDataRefreshed);
  int dbOpens = server.DBOpens();
  Pump();
  EXPECT_EQ(server.DBOpens(), dbOpens) << "the server refused the key";
  EXPECT_EQ(halp->GetConnState(), HALPCONN_DOWN) << "the connect was tried and failed at the DB side";
  EXPECT_EQ(server.RTConnects(), 1) << "so the RT channel was not tried again";
  failed.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(MgrHalpTest, PushExchangesAndPullFrequenciesFollowTheirLists) {
  struct Case {
    const char* list;
    std::vector<int> added;
    int slots;
  } cases[] = {
      {"3,15", {3, 15}, 15},         // the slots grow to the highest id
      {"3", {3}, 15},                // 15 is released, 3 kept
      {"0,-2,abc", {}, 15},          // nothing registers, everything is released
      {"1,2", {1, 2}, 15},
  };
  for (const Case& c : cases) {
    GetUserSettings().m_strDefExchPush = c.list;
    halp->RegisterExchanges(TRUE);
    std::vector<int> added;
    for (int id = 1; id <= 20; id++)
      if (HalpIsExchangeAdded(id)) added.push_back(id);
    EXPECT_EQ(added, c.added) << c.list;
    EXPECT_EQ(halp->GetExchangeSlots().GetSize(), c.slots) << c.list;
  }
  halp->RegisterExchanges(FALSE);
  EXPECT_FALSE(HalpIsExchangeAdded(1));

  EXPECT_FALSE(halp->SetPullFreq("", "1"));
  EXPECT_TRUE(halp->SetPullFreq("1,2,3", "10,-1"));
  EXPECT_EQ(HalpGetPullFreq(1), 10);
  EXPECT_EQ(HalpGetPullFreq(2), -1) << "a negative frequency is not set";
  EXPECT_EQ(HalpGetPullFreq(3), -1) << "no frequency for it";
}

TEST_F(MgrHalpTest, ReloginOrdersAndTheLoginTimeDecide) {
  // The login time is the login server's clock at the login (kind 13, "seconds-part").
  char t[64] = "";
  VornGetLoginInfo(13, t, sizeof t);
  time_t login = static_cast<time_t>(std::atoll(t));
  struct tm tm;
  localtime_r(&login, &tm);
  char date[16], earlierDate[16], earlier[16], same[16];
  std::strftime(date, sizeof date, "%Y%m%d", &tm);
  std::strftime(same, sizeof same, "%H%M%S", &tm);
  // A minute earlier may be the day before (a login just after midnight).
  time_t before = login - 60;
  localtime_r(&before, &tm);
  std::strftime(earlierDate, sizeof earlierDate, "%Y%m%d", &tm);
  std::strftime(earlier, sizeof earlier, "%H%M%S", &tm);
  host.sessionState = 2;
  halp->ScheduleRelogin(earlierDate, earlier);
  EXPECT_EQ(halp->GetReloginTimer(), 0u) << "an order before this login is ignored";
  halp->ScheduleRelogin(date, same);
  ASSERT_NE(halp->GetReloginTimer(), 0u) << "one at the same time is carried out";
  int relogins = host.relogins;
  halp->OnTimer(halp->GetReloginTimer());
  EXPECT_EQ(host.relogins, relogins + 1);
  EXPECT_EQ(halp->GetReloginTimer(), 0u);
  host.sessionState = 0;
  halp->ScheduleRelogin(date, same);
  EXPECT_EQ(halp->GetReloginTimer(), 0u) << "logged out: nothing to do";
}

}  // namespace

namespace {

TEST(MgrDDE, ReportsItselfNotAvailableAndEveryStepSucceeds) {
  MgrDDE dde;
  EXPECT_EQ(dde.GetName(), "MgrDDE");
  EXPECT_FALSE(dde.IsAvailable());
  BOOL cont = FALSE;
  EXPECT_TRUE(dde.InitPre(&cont));
  EXPECT_TRUE(cont);
  EXPECT_TRUE(dde.InitPos(nullptr));
  EXPECT_EQ(dde.GetSafeHwnd(), nullptr) << "no window";
  EXPECT_EQ(dde.OnDataNotify(0, 0), 0);
  EXPECT_TRUE(dde.TermPre());
  EXPECT_TRUE(dde.TermPos());
  EXPECT_TRUE(dde.IsClosing());
}

}  // namespace

namespace {

// The progress dialog runs modelessly here, so the test can wait for it.
class CTestRefreshDlg : public CDataRefreshDlg {
 public:
  int nothingChecked = 0;
  bool playingAtStart = false;
  std::unique_ptr<CDataRefreshProgressDlg> progress;

 protected:
  void RunProgress() override {
    progress = std::make_unique<CDataRefreshProgressDlg>(this);
    ASSERT_TRUE(progress->CreateModeless());
    playingAtStart = progress->GetAnimation() != nullptr && progress->GetAnimation()->IsPlaying();
    ASSERT_TRUE(PumpUntil([&] { return progress->IsDone() != FALSE; }));
  }
  void TellNothingChecked(CWnd*) override { ++nothingChecked; }
};

// The refresh command opens its dialog only when no other modal dialog is up.
TEST_F(MgrHalpTest, TheRefreshDialogWaitsForAnotherModalDialog) {
  {
    CModalDialogGuard other;
    EXPECT_EQ(halp->OpenDataRefreshDialog(nullptr), 0);
    EXPECT_TRUE(host.modals.empty());
    EXPECT_EQ(GetModalDialogDepth(), 1);
  }
  EXPECT_EQ(halp->OpenDataRefreshDialog(nullptr), 0);
  EXPECT_EQ(host.modals.size(), 1u);
  EXPECT_EQ(GetModalDialogDepth(), 0);
}

TEST_F(MgrHalpTest, TheManualRefreshRunsTheCheckedItemsOfATab) {
  CTestRefreshDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  ASSERT_EQ(dlg.Page(0)->List().GetCount(), 3);
  ASSERT_EQ(dlg.Page(1)->List().GetCount(), 3) << "one item per exchange";
  ASSERT_EQ(dlg.Page(2)->List().GetCount(), 1);
  // Nothing checked: told, nothing runs.
  for (int i = 0; i < 3; i++) dlg.Page(0)->List().SetCheck(i, 0);
  dlg.SendMessage(WM_COMMAND, IDC_DR_REFRESH, 0);
  EXPECT_EQ(dlg.nothingChecked, 1);
  EXPECT_TRUE(server.Refreshed().empty());
  // Two settings parts.
  dlg.Page(0)->List().SetCheck(0, 1);
  dlg.Page(0)->List().SetCheck(2, 1);
  dlg.SendMessage(WM_COMMAND, IDC_DR_REFRESH, 0);
  EXPECT_EQ(server.Refreshed(), (std::vector<int>{0x10000, 0x20000}));
  EXPECT_EQ(std::string(dlg.ResultText()), sessiontest::Text(37127) + "\r\n" + sessiontest::Text(37128) + "\r\n");
  // The busy animation of the resources plays over the result text, right-aligned with it and
  // 4 pixels above it, at the picture's size, until the refresh ends.
  EXPECT_TRUE(dlg.playingAtStart);
  CGifAnimation* anim = dlg.progress->GetAnimation();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetDlgCtrlID(), 6549);
  EXPECT_TRUE(anim->IsWindowVisible());
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_GT(anim->GetFrameCount(), 1);
  CRect shown, result;
  anim->GetWindowRect(&shown);
  dlg.progress->GetDlgItem(IDC_DR_RESULT)->GetWindowRect(&result);
  EXPECT_EQ(shown.Size(), anim->GetSize());
  EXPECT_EQ(shown.right, result.right);
  EXPECT_EQ(shown.bottom, result.top - 4);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0')
    EXPECT_TRUE(DisplayScreenshot(dlg.progress->GetSafeHwnd(), (std::string(keep) + "/data_refresh_progress.png").c_str()));
  // The exchanges tab, the second exchange unchecked.
  dlg.SelectTab(1);
  dlg.Page(1)->List().SetCheck(1, 0);
  dlg.SendMessage(WM_COMMAND, IDC_DR_REFRESH, 0);
  EXPECT_EQ(server.Refreshed().size(), 4u);
  EXPECT_EQ(server.Refreshed()[2], 0x400001);
  EXPECT_EQ(server.Refreshed()[3], 0x400003);
  EXPECT_EQ(std::count(dlg.ResultText().GetString(), dlg.ResultText().GetString() + dlg.ResultText().GetLength(), '\n'), 2);
  // A refused refresh refreshes nothing.
  server.SetRefreshFails(true);
  dlg.SelectTab(2);
  dlg.SendMessage(WM_COMMAND, IDC_DR_REFRESH, 0);
  EXPECT_EQ(std::string(dlg.ResultText()), sessiontest::Text(37130) + "\r\n");
  dlg.progress->DestroyWindow();
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(MgrHalpTest, InstanceMessagesAreTakenOnceAndOnlyWhenRecent) {
  ConnectAndPump();
  // Every date is counted from one moment: a message sent again carries the very same date even
  // when a second turns between the sends.
  const time_t base = std::time(nullptr);
  auto dated = [base](int daysAgo) {
    time_t t = base - daysAgo * 86400;
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return std::string(buf);
  };
  auto send = [&](const std::string& root, const std::string& lang, const std::string& date, const char* source,
                  const char* seq) {
    std::string body = "<" + root + " AppID=\"MIRATHOLM\"><ID Type=\"2\">TW-demo</ID><Type>3</Type><Lang>" + lang +
                       "</Lang><Date>" + date + "</Date><SourceID>" + source + "</SourceID><SeqNo>" + seq +
                       "</SeqNo><Title>Notice</Title><Url>http://news/1</Url><Text>line1\nline2</Text></" + root + ">";
    ASSERT_TRUE(SendRT(body));
  };
  send("RTMsg2", "TW", dated(1), "", "7");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1);
  EXPECT_EQ(std::string(halp->GetLastInstanceText()), "Notice\r\nline1\r\nline2");
  ASSERT_EQ(host.messages.size(), 1u) << "the message pop-up shows it";
  EXPECT_EQ(host.messages[0], "Notice|line1\r\nline2|DOzovMSG," + dated(1) + ",http://news/1");
  EXPECT_EQ(GetUserSettings().m_nSysMsgSeq, 7) << "without a source the system sequence rises";
  send("RTMsg2", "TW", dated(1), "", "7");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1) << "the same date, number and source again";
  send("RTMsg2", "TW", dated(6), "", "8");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1) << "six days old";
  send("Msg", "TW", dated(0), "", "9");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1) << "the local code-page form carries no instance message";
  send("RTMsg2", "CN", dated(0), "", "10");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1) << "another language";
  send("RTMsg2", "TW", "2024-06-03", "NEWS", "3");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 1) << "a date that does not parse";
  send("RTMsg2", "TW", dated(0), "NEWS", "3");
  EXPECT_EQ(halp->GetInstanceMessageCount(), 2);
  ASSERT_EQ(host.messages.size(), 2u) << "one pop-up per message taken";
  EXPECT_EQ(host.messages[1], "Notice|line1\r\nline2|NEWS," + dated(0) + ",http://news/1");
  EXPECT_EQ(CUserSettings::LoadSaveRTMessageFlag("NEWS", 0xFFFFFFFFu), 3u);
  CStringList handled;
  CUserSettings::LoadSaveReadRTMessages(handled, TRUE);
  EXPECT_EQ(handled.GetCount(), 2) << "the handled keys are kept";
}

TEST_F(MgrHalpTest, TheQuoteLibraryStartsWithTheDataSetAndEndsWithTheModule) {
  // Without a "DataSet" of the user's settings the UI string's data set is taken.
  EXPECT_EQ(HalpGetDataSet(), std::string(sessiontest::Text(10018)));
  halp->TermPre();
  halp->TermPos();
  EXPECT_TRUE(HalpGetDataSet().empty());
  RegWriteText("Settings", "DataSet", "HK");
  BOOL cont = TRUE;
  ASSERT_TRUE(halp->InitPre(&cont));
  EXPECT_TRUE(cont);
  EXPECT_EQ(HalpGetDataSet(), "HK");
  RegWriteText("Settings", "DataSet", "");  // the other tests log in to the default data set
}

TEST_F(MgrHalpTest, InstanceMessageTextsTakeTheCodePageOfTheirLanguage) {
  ConnectAndPump();
  char date[32];
  const time_t now = std::time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &tm);
  // The UTF-8 title "公告" (notice) becomes Big5 bytes for "TW" and GB2312 bytes for "CN".
  const struct {
    const char* lang;
    const char* seq;
    const char* title;
  } cases[] = {{"TW", "1", "\xA4\xBD\xA7\x69"}, {"CN", "2", "\xB9\xAB\xB8\xE6"}};
  for (const auto& c : cases) {
    halp->SetLanguage(c.lang);
    ASSERT_TRUE(SendRT(std::string("<RTMsg2 AppID=\"MIRATHOLM\"><ID Type=\"2\">TW-demo</ID><Type>3</Type><Lang>") +
                       c.lang + "</Lang><Date>" + date + "</Date><SourceID>S" + c.seq + "</SourceID><SeqNo>" + c.seq +
                       "</SeqNo><Title>\xE5\x85\xAC\xE5\x91\x8A</Title><Text>x</Text></RTMsg2>"));
    EXPECT_EQ(std::string(halp->GetLastInstanceText()), std::string(c.title) + "\r\nx") << c.lang;
  }
  EXPECT_EQ(halp->GetInstanceMessageCount(), 2);
}

// Records the alert data service's calls.
class AlertListener : public IAlertCenterListener {
 public:
  void OnAlertItem(const AlertItemPtr& item) override { items.push_back(item); }
  void OnNotify(int) override {}
  void OnReset() override {}
  void OnHistory(int, const std::vector<AlertItemPtr>&) override {}
  std::vector<AlertItemPtr> items;
};

// The login's exchange rights: exchanges 1 and 2.
class RightsHost : public ICommonHost {
 public:
  CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? "1,2" : ""; }
};

TEST_F(MgrHalpTest, SymbolAlertEventsAndStrategyNoticesReachTheAlertData) {
  RightsHost rights;
  ICommonHost* before = GetCommonHost();
  SetCommonHost(&rights);
  ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
  AlertListener listener;
  GetIKelvoSymbolAlertData()->AddListener(&listener);
  ConnectAndPump();
  auto alert = [&](const char* kind, const std::string& id, const std::string& text) {
    ASSERT_TRUE(server.SendMessageEvent(2, kind + id + std::string(36 - id.size(), ' ') + text));
  };
  auto strategy = [&](const char* type, const std::string& text) {
    std::string payload = type;
    const int32_t header = 2;
    payload.append(reinterpret_cast<const char*>(&header), 4);
    payload += "hd" + text;
    payload.push_back('\0');
    ASSERT_TRUE(server.SendMessageEvent(1, payload));
  };
  // Dropped: an exchange outside the rights, another kind, no id, no text, a record that does
  // not read, a short payload; a strategy message that is not type 3 and a market notice of
  // another type.
  alert("02", "X1", R"({"Symbol":"9999.XX"})");
  alert("03", "X2", R"({"Symbol":"2330.TW"})");
  alert("02", "", R"({"Symbol":"2330.TW"})");
  alert("02", "X3", "");
  alert("02", "X4", "[1]");
  ASSERT_TRUE(server.SendMessageEvent(2, "02short"));
  strategy("002", R"(<BrylMsg Type="1"><Symbol val="2330.TW"/></BrylMsg>)");
  strategy("003", R"(<BrylMarketMsg Type="2"/>)");
  // Taken: three records (a sensor may fire again: its second alert is its own), a type-3
  // strategy message, a market notice. The event's id is the sensor's, whatever the record says.
  alert("02", "R1", R"({"Symbol":"2330.TW","Msg":"a\tb ","SensorID":"other"})");
  alert("02", "R1", R"({"Symbol":"2330.TW"})");
  alert("02", "R2", R"({"Symbol":"6488.TW","BSType":2})");
  strategy("002", R"(<BrylMsg Type="3"/>)");
  strategy("003", R"(<BrylMarketMsg version="1.0" Type="1"/>)");
  ASSERT_TRUE(PumpUntil([&] { return halp->GetMarketNoticeCount() == 1; }));
  EXPECT_EQ(halp->GetStrategyTextCount(), 1);
  EXPECT_EQ(halp->GetSymbolAlertCount(), 3);
  ASSERT_EQ(listener.items.size(), 3u);
  EXPECT_EQ(listener.items[0]->sensorId, "R1");
  EXPECT_EQ(listener.items[0]->message, "a b");
  EXPECT_EQ(listener.items[1]->sensorId, "R1");
  EXPECT_EQ(listener.items[2]->symbol, "6488.TW");
  CString sell;
  sell.LoadString(64131);
  EXPECT_EQ(listener.items[2]->buySellText, sell);
  // A strategy-store event posted to the module's window goes the same way.
  {
    std::string payload = "003";
    const int32_t header = 0;
    payload.append(reinterpret_cast<const char*>(&header), 4);
    payload += R"(<BrylMarketMsg Type="1"/>)";
    payload.push_back('\0');
    char* block = new char[payload.size()];
    std::memcpy(block, payload.data(), payload.size());
    ASSERT_TRUE(::PostMessageA(halp->GetSafeHwnd(), WM_HALP_STRATEGY_EVENT, reinterpret_cast<WPARAM>(block),
                               static_cast<LPARAM>(payload.size())));
    ASSERT_TRUE(PumpUntil([&] { return halp->GetMarketNoticeCount() == 2; }));
  }
  GetIKelvoSymbolAlertData()->RemoveListener(&listener);
  FinitKelvoSymbolAlertData();
  SetCommonHost(before);
}

// Counts what the alert data service tells, from any thread.
class CountingListener : public IAlertCenterListener {
 public:
  void OnAlertItem(const AlertItemPtr&) override { ++items; }
  void OnNotify(int) override {}
  void OnReset() override {
    ++resets;
    items = 0;
  }
  void OnHistory(int, const std::vector<AlertItemPtr>& got) override { history = static_cast<int>(got.size()); }
  std::atomic<int> items{0}, resets{0}, history{-1};
};

TEST_F(MgrHalpTest, AServerGroupChangeHasTheAlertDataReadItsAlertsAgain) {
  sim::PushServer alerts(nullptr);
  ASSERT_TRUE(alerts.Start());
  alerts.SetKeyCheck([](const std::string& key) { return key == "alert-key" ? std::string("demo") : std::string(); });
  alerts.PublishAlert("demo", "r1", R"({"Symbol":"2330.TW"})");
  ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
  CountingListener listener;
  IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData();
  data->AddListener(&listener);
  AlertLoginInfo info;
  info.str[0] = alerts.Host().c_str();
  info.str[4] = "alert-key";
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  data->RequestHistory(&listener);
  ASSERT_TRUE(PumpUntil([&] { return listener.history == 1; }));
  ConnectAndPump();
  // The day's alerts replace what the service held: the listeners are reset and given them again.
  ASSERT_TRUE(CServerGroupChangeSvc::GetInstance().ChangeServerGroup(false, "B", true));
  EXPECT_EQ(Group(), "B");
  ASSERT_TRUE(PumpUntil([&] { return listener.resets == 1 && listener.items == 1; }));
  data->RemoveListener(&listener);
  FinitKelvoSymbolAlertData();
  alerts.Stop();
}

// The services that follow the server group take their hosts when the service is started, are
// told of a change that succeeded (and only then), and answer the host they use.
TEST_F(MgrHalpTest, AServerGroupChangeTellsTheGroupsServices) {
  struct Service : IServerGroupDataService {
    std::vector<CString> groups;
    CString hosts, changedTo, current = "h-a";
    int flag = 0;
    void SetHost(const std::vector<CString>& g, const CString& h) override {
      groups = g;
      hosts = h;
    }
    CString GetCurrentHost() override { return current; }
    void OnServerGroupChanged(const CString& group, int f) override {
      changedTo = group;
      flag = f;
    }
    CString GetServiceTypeName() override { return "KelvoServiceHost"; }
  };
  std::vector<int> asked;
  auto service = std::make_shared<Service>();
  SetServerGroupDataServiceFactory([&](int type) -> std::shared_ptr<IServerGroupDataService> {
    asked.push_back(type);
    return type == 14 ? service : nullptr;
  });
  ASSERT_TRUE(VornSetHalpSInfo(20, "h-a;h-b"));
  ConnectAndPump();
  CServerGroupChangeSvc& svc = CServerGroupChangeSvc::GetInstance();
  ASSERT_TRUE(svc.Init());
  EXPECT_EQ(std::vector<int>{14}, asked) << "the strategy store keeps its host";
  EXPECT_STREQ("h-a;h-b", service->hosts);
  ASSERT_FALSE(service->groups.empty());
  EXPECT_EQ(svc.Impl()->GetFirstServerGroupID(), service->groups.front());
  EXPECT_STREQ("h-a", svc.GetServiceHost(14));
  EXPECT_STREQ("", svc.GetServiceHost(9));
  ASSERT_TRUE(svc.ChangeServerGroup(false, "b", true));
  EXPECT_STREQ("B", service->changedTo);
  EXPECT_EQ(1, service->flag);
  service->changedTo.Empty();
  EXPECT_FALSE(svc.ChangeServerGroup(false, "NO-SUCH-GROUP", true));
  EXPECT_STREQ("", service->changedTo) << "a failed change tells no service";
  ASSERT_TRUE(svc.Clear());
  EXPECT_STREQ("", svc.GetServiceHost(14));
  SetServerGroupDataServiceFactory(nullptr);
}

// The refresh dialog hides its owner while it runs and leaves it hidden at its end (the owner is
// the hidden session window, or the login dialog, which closes next); only closing the dialog
// shows and enables the owner again.
TEST_F(MgrHalpTest, TheLoginRefreshDialogShowsItsOwnerOnlyWhenClosed) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  GetUserSettings().m_bDataRefreshed = FALSE;
  {
    CLoginDataRefreshDlg dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetEndState(), 2);
  }
  EXPECT_FALSE(owner.IsWindowVisible());
  EXPECT_TRUE(owner.IsWindowEnabled());

  halp->Connect(FALSE, 3);
  GetUserSettings().m_bDataRefreshed = FALSE;
  owner.ShowWindow(SW_SHOW);
  CLoginDataRefreshDlg dlg(&owner);
  ASSERT_TRUE(dlg.CreateModeless(&owner));
  EXPECT_FALSE(owner.IsWindowVisible());
  EXPECT_FALSE(owner.IsWindowEnabled());
  dlg.SendMessage(WM_CLOSE);
  EXPECT_TRUE(owner.IsWindowVisible());
  EXPECT_TRUE(owner.IsWindowEnabled());
  ASSERT_TRUE(PumpUntil([&] { return dlg.GetEndState() != 0; }));
  dlg.DestroyWindow();
  owner.DestroyWindow();
}

// The quote library is started only under the application object: without one nothing starts.
TEST(MgrHalpStart, WithoutTheApplicationObjectNothingStarts) {
  ASSERT_EQ(AfxGetApp(), nullptr);
  CMgrHalp halp;
  BOOL cont = TRUE;
  EXPECT_FALSE(halp.InitPre(&cont));
  EXPECT_TRUE(cont);
}

}  // namespace
