#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "sim/brokerage/BrokerageHttp.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimUniverse.h"
#include "tests/login_testutil.h"

namespace {

using logintest::Seen;
using logintest::WaitNotice;

class LoginRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    config.configXml = "<Configuration><TopMenu><Menu ID=\"0\" Text=\"A&amp;B\"/></TopMenu></Configuration>";
    server_ = std::make_unique<sim::LoginServer>(config);
    ASSERT_TRUE(server_->Start());
    wnd_ = logintest::NotifyWindow();
    Seen().clear();
  }
  void TearDown() override {
    VornFini();
    server_->Stop();
    DestroyWindow(wnd_);
  }
  // Logs in and returns the result code of notification 0 (-1 when none came).
  int Login(const char* name, const char* password) {
    size_t from = Seen().size();
    if (!VornLogin(wnd_, name, password, server_->Host().c_str(), "vornsvr", "", "")) return -2;
    return static_cast<int>(WaitNotice(0, from));
  }
  std::string Item(int kind, const char* key = nullptr) {
    char buf[1024] = "";
    return VornGetLoginInfo(kind, buf, sizeof buf, key) ? buf : "<none>";
  }

  std::unique_ptr<sim::LoginServer> server_;
  HWND wnd_ = nullptr;
};

TEST_F(LoginRoad, CredentialsAndAccountStatesGiveTheirCodes) {
  sim::LoginStore& store = server_->Store();
  sim::LoginUser locked;
  locked.name = "locked";
  locked.locked = true;
  ASSERT_TRUE(store.PutUser(locked, "pw-locked"));
  sim::LoginUser expired;
  expired.name = "expired";
  expired.expired = true;
  ASSERT_TRUE(store.PutUser(expired, "pw-expired"));
  struct Case { const char* name; const char* password; int code; bool loggedIn; } cases[] = {
      {"demo", "demo1234", 0, true},
      {"demo", "wrong", 1, false},
      {"nobody", "demo1234", 1, false},
      {"demo' OR '1'='1", "x' OR '1'='1", 1, false},
      {"locked", "pw-locked", 2, false},
      {"locked", "wrong", 1, false},  // a wrong password tells nothing of the account
      {"expired", "pw-expired", 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Login(c.name, c.password), c.code) << c.name << "/" << c.password;
    EXPECT_EQ(VornIsLogin(), c.loggedIn) << c.name;
  }
  server_->SetFault(sim::LoginFault::WrongPassword);
  EXPECT_EQ(Login("demo", "demo1234"), 1);
  server_->SetFault(sim::LoginFault::Down);
  EXPECT_EQ(Login("demo", "demo1234"), 100);
  server_->SetFault(sim::LoginFault::None);
  EXPECT_EQ(Login("demo", "demo1234"), 0);
  // Neither the server's log nor its store holds a password.
  for (const std::string& line : server_->Log()) {
    EXPECT_EQ(line.find("demo1234"), std::string::npos) << line;
    EXPECT_EQ(line.find("pw-locked"), std::string::npos) << line;
  }
  std::string hash = store.StoredHash("demo");
  EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("demo1234"), std::string::npos);
  ASSERT_TRUE(store.PutUser(locked, "demo1234"));
  EXPECT_NE(store.StoredHash("locked").substr(19, 32), hash.substr(19, 32)) << "salts must differ";
}

// A wrong password of a name whose attempts now wait gets an answer of its own (code 10, the
// server's text), which the login dialog shows as it is; the right password still logs in
// after its wait, and so does another user's.
TEST_F(LoginRoad, ASlowedNameIsToldToWait) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Login("demo", "guess"), 1);
  EXPECT_EQ(Login("demo", "guess"), 10);
  EXPECT_FALSE(VornIsLogin());
  char text[256] = "";
  ASSERT_TRUE(VornLastError(text, sizeof text));
  EXPECT_EQ(std::string(text).rfind("too many attempts, try again in ", 0), 0u) << text;
  EXPECT_EQ(Login("demo", "demo1234"), 0);
  EXPECT_TRUE(VornIsLogin());
  VornLogout(wnd_);
  sim::LoginUser other;
  other.name = "other";
  ASSERT_TRUE(server_->Store().PutUser(other, "pw-other"));
  EXPECT_EQ(Login("other", "pw-other"), 0);
}

TEST_F(LoginRoad, AnExpiredPasswordIsChangedWithoutASession) {
  sim::LoginStore& store = server_->Store();
  sim::LoginUser expired;
  expired.name = "expired";
  expired.expired = true;
  ASSERT_TRUE(store.PutUser(expired, "old-pw-1"));
  sim::LoginUser locked;
  locked.name = "locked";
  locked.locked = true;
  ASSERT_TRUE(store.PutUser(locked, "locked-pw"));
  EXPECT_FALSE(VornChangePwd("new-pw-2", 1)) << "no login, no change";
  ASSERT_EQ(Login("demo", "wrong"), 1);
  EXPECT_FALSE(VornChangePwd("new-pw-2", 1)) << "a refused login proves nothing";
  ASSERT_EQ(Login("locked", "locked-pw"), 2);
  EXPECT_FALSE(VornChangePwd("new-pw-2", 1));
  ASSERT_EQ(Login("expired", "old-pw-1"), 4);
  std::string before = store.StoredHash("expired");
  EXPECT_FALSE(VornChangePwd("", 1));
  EXPECT_TRUE(VornChangePwd("new-pw-2", 1));
  EXPECT_FALSE(VornIsLogin());
  EXPECT_EQ(Login("expired", "old-pw-1"), 1);
  EXPECT_EQ(Login("expired", "new-pw-2"), 0);
  EXPECT_TRUE(VornIsLogin());
  // Mode 0 only hands the library a password changed elsewhere: the server keeps its own.
  const std::string beforeKeep = store.StoredHash("expired");
  EXPECT_TRUE(VornChangePwd("kept-pw", 0));
  EXPECT_EQ(store.StoredHash("expired"), beforeKeep);
  // In the session mode 1 proves the password the library now holds ("kept-pw" is not the server's).
  EXPECT_FALSE(VornChangePwd("new-pw-3", 1));
  EXPECT_TRUE(VornChangePwd("new-pw-2", 0));
  EXPECT_TRUE(VornChangePwd("new-pw-3", 1));
  VornLogout(wnd_);
  EXPECT_EQ(Login("expired", "new-pw-3"), 0);
  std::string hash = store.StoredHash("expired");
  EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u) << hash;
  EXPECT_NE(hash.substr(19, 32), before.substr(19, 32)) << "a new password takes a new salt";
  for (const std::string& line : server_->Log())
    for (const char* pw : {"old-pw-1", "new-pw-2", "new-pw-3", "kept-pw", "locked-pw"})
      EXPECT_EQ(line.find(pw), std::string::npos) << line;
}

// The symbol search looks in the login's exchanges (user information 6, then 0) by the quote
// service's exchange ids: every exchange the simulated market serves is one of them, with its
// name and its own pull frequency.
TEST_F(LoginRoad, TheDemoUserHasEveryExchangeTheSimulatedMarketServes) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  const SimUniverse market(SimDaysFromDate(20240603), SimUniverseOptions{});
  char buf[1024] = "";
  ASSERT_TRUE(VornGetUserInfo(0, buf, sizeof buf, ""));
  const std::string rights = "," + std::string(buf) + ",";
  EXPECT_EQ(rights, "," + Item(0) + ",");
  size_t freqs = 1;
  for (char c : Item(10)) freqs += c == ',';
  EXPECT_EQ(freqs, 1 + static_cast<size_t>(std::count(rights.begin() + 1, rights.end() - 1, ',')));
  ASSERT_FALSE(market.Exchanges().empty());
  for (const QuoteExchangeInfo& e : market.Exchanges()) {
    const std::string id = std::to_string(e.id);
    EXPECT_NE(rights.find("," + id + ","), std::string::npos) << e.code << " " << rights;
    EXPECT_NE(Item(28, id.c_str()), "<none>") << e.code;
  }
}

TEST_F(LoginRoad, EveryItemKindOfTheLoginResult) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  struct Case { int kind; const char* key; std::string want; } cases[] = {
      {0, nullptr, "1,2,3,4,7,8,9,10"}, {1, nullptr, "CNA,MNI"}, {2, nullptr, "TRADE,CHART,NEWS"},
      {3, nullptr, "20261219080000"}, {6, nullptr, "1,2"},
      {7, nullptr, "1"}, {8, nullptr, "7"}, {9, nullptr, "TW-demo"}, {10, nullptr, "5,5,5,5,10,5,5,10"},
      {14, nullptr, "0"}, {18, nullptr, "0"}, {19, nullptr, "8"}, {22, nullptr, "1"}, {27, nullptr, "30"},
      {28, "3", "TAIFEX"}, {28, "7", "HKEX"}, {28, "8", "68"}, {28, "4", "EMG"}, {28, "5", "<none>"}, {29, nullptr, "A"}, {30, nullptr, "Group A"}, {31, nullptr, "0"},
      {64, nullptr, "127.0.0.1"}, {5, nullptr, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Item(c.kind, c.key), c.want) << c.kind;
  // The push key is a fresh one of this login.
  const std::string pushKey = Item(4);
  EXPECT_EQ(pushKey.size(), 32u) << pushKey;
  std::string serverTime = Item(13);
  EXPECT_NE(serverTime.find('-'), std::string::npos) << serverTime;

  char buf[1024];
  for (const char* name : {"RTVer", "MsgWebUrl", "DataSet", "FullMenuKey", "SalesMenu", "Features"})
    EXPECT_TRUE(VornGetUserExtraValue("", name, buf, sizeof buf)) << name;
  ASSERT_TRUE(VornGetUserExtraValue("", "RTVer", buf, sizeof buf));
  EXPECT_STREQ(buf, "3");
  EXPECT_FALSE(VornGetUserExtraValue("", "NoSuchValue", buf, sizeof buf));
  ASSERT_TRUE(VornGetUserInfo(24, buf, sizeof buf, "NetRule"));
  EXPECT_STREQ(buf, "<NetRule>1</NetRule>");
  ASSERT_TRUE(VornGetUserInfo(11, buf, sizeof buf));
  EXPECT_NE(std::string(buf).find("Text=\"A&amp;B\""), std::string::npos) << buf;
  ASSERT_TRUE(VornGetUserInfo(9, buf, 4));  // cut to the buffer
  EXPECT_STREQ(buf, "TW-");

  unsigned char* records = nullptr;
  int count = 0;
  ASSERT_TRUE(VornGetLoginInfoAuth(0, &records, &count));
  ASSERT_EQ(count, 6);
  const unsigned char* third = records + 2 * 412;
  EXPECT_STREQ(reinterpret_cast<const char*>(third), "3");
  EXPECT_STREQ(reinterpret_cast<const char*>(third + 65), "20260101");
  EXPECT_STREQ(reinterpret_cast<const char*>(third + 74), "20271231");
  int32_t valid;
  std::memcpy(&valid, third + 84, 4);
  EXPECT_EQ(valid, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(third + 153), "TAIFEX");
  EXPECT_STREQ(reinterpret_cast<const char*>(third + 347), "RT");
  delete[] records;
  ASSERT_TRUE(VornGetLoginInfoAuth(1, &records, &count));
  ASSERT_EQ(count, 2);
  std::memcpy(&valid, records + 412 + 84, 4);
  EXPECT_EQ(valid, 0);  // MNI is not valid
  delete[] records;

  HalpSInfo info;
  ASSERT_TRUE(VornGetHalpSInfo(info));
  EXPECT_STREQ(info.str[HalpSInfo::HTML], "127.0.0.1");
  EXPECT_STREQ(info.str[HalpSInfo::RT_PORT], "9301");
  EXPECT_STREQ(info.str[20], "127.0.0.1");
  ASSERT_TRUE(VornGetHtmlHost(buf, 260));
  EXPECT_STREQ(buf, "127.0.0.1");
}

TEST_F(LoginRoad, LoginTextsComeBackEscapedAndWhole) {
  sim::LoginUser u;
  u.name = "amp&<user>";
  u.items[{9, ""}] = "id<&>\"'";
  u.extras["Odd"] = "]]></Data><Data Code=\"0\">";
  ASSERT_TRUE(server_->Store().PutUser(u, "p&w<d>"));
  ASSERT_EQ(Login("amp&<user>", "p&w<d>"), 0);
  EXPECT_EQ(Item(9), "id<&>\"'");
  char buf[256];
  ASSERT_TRUE(VornGetUserExtraValue("", "Odd", buf, sizeof buf));
  EXPECT_STREQ(buf, "]]></Data><Data Code=\"0\">");
}

TEST_F(LoginRoad, ServerGroupsSwitchAndAChangeIsNotified) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  ASSERT_TRUE(VornServerGroupNext("A"));
  EXPECT_EQ(Item(29), "B");
  HalpSInfo info;
  VornGetHalpSInfo(info);
  EXPECT_STREQ(info.str[HalpSInfo::RT_PORT], "9302");
  ASSERT_TRUE(VornServerGroupDefault());
  EXPECT_EQ(Item(29), "A");
  size_t from = Seen().size();
  ASSERT_TRUE(server_->ChangeServerGroup("demo", "B"));
  ASSERT_NE(WaitNotice(2, from), -1);
  EXPECT_FALSE(server_->ChangeServerGroup("demo", "Z"));
  VornLogout(nullptr);
  EXPECT_FALSE(VornServerGroupDefault());  // not logged in
}

TEST_F(LoginRoad, ForcedLogoutAndDisconnectReachTheWindowThenReconnect) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  size_t from = Seen().size();
  server_->ForceLogout("demo");
  LPARAM h = WaitNotice(1, from);
  ASSERT_NE(h, -1);
  unsigned char record[512];
  int type = -1;
  ASSERT_TRUE(VornGetNotify(h, record, &type));
  EXPECT_EQ(type, 1);
  EXPECT_FALSE(VornIsLogin());
  EXPECT_EQ(server_->Sessions("demo"), 0);

  ASSERT_EQ(Login("demo", "demo1234"), 0);
  from = Seen().size();
  server_->Disconnect("demo");
  ASSERT_NE(WaitNotice(11, from), -1);
  EXPECT_FALSE(VornIsLogin());

  ASSERT_EQ(Login("demo", "demo1234"), 0);
  EXPECT_TRUE(VornIsLogin());
  EXPECT_EQ(server_->Sessions("demo"), 1);
  VornLogout(nullptr);
  EXPECT_TRUE(logintest::PumpUntil([&] { return server_->Sessions("demo") == 0; }));
}

std::vector<std::pair<WPARAM, LPARAM>> g_dialogSeen;

LRESULT CALLBACK DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_VORN_NOTIFY) g_dialogSeen.push_back({w, l});
  return DefWindowProcA(h, msg, w, l);
}

// A login asked for by the login dialog answers the dialog; the dialog closes, and the session's
// end by another login of the same user still reaches the program's notification window.
TEST_F(LoginRoad, TheSessionsNoticesReachTheNotificationWindowOnceTheLoginDialogIsGone) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = "LoginTestDialog";
  RegisterClassA(&wc);
  HWND dialog = CreateWindowExA(0, "LoginTestDialog", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  g_dialogSeen.clear();
  ASSERT_TRUE(VornSetNotify(wnd_));
  const size_t from = Seen().size();
  ASSERT_TRUE(VornLogin(dialog, "demo", "demo1234", server_->Host().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(logintest::PumpUntil([] { return !g_dialogSeen.empty(); }));
  EXPECT_EQ(g_dialogSeen[0], (std::pair<WPARAM, LPARAM>{0, 0})) << "the login's answer goes to the dialog";
  EXPECT_EQ(logintest::FindNotice(0, from), -1);
  DestroyWindow(dialog);
  server_->ForceLogout("demo");
  ASSERT_NE(WaitNotice(1, from), -1) << "the end of the session is heard";
  EXPECT_FALSE(VornIsLogin());
  VornSetNotify(nullptr);
}

TEST_F(LoginRoad, NoticesArriveInOrderWithTheirRecords) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  size_t from = Seen().size();
  server_->Notify("demo", {3, 0, 23, "run <this>"});
  server_->Notify("demo", {6, 0, 0, ""});
  server_->NotifyVersion({{"miratholm", {{"setup.exe", "2.10", "http://127.0.0.1/setup.exe", "new"}}}});
  ASSERT_TRUE(logintest::PumpUntil([&] { return logintest::FindNotice(5, from) >= 0; }));
  std::vector<int> types;
  for (size_t i = from; i < Seen().size(); ++i) types.push_back(static_cast<int>(Seen()[i].first));
  EXPECT_EQ(types, (std::vector<int>{3, 6, 5}));
  unsigned char record[512];
  int type = 0;
  ASSERT_TRUE(VornGetNotify(Seen()[from].second, record, &type));
  int32_t command;
  std::memcpy(&command, record + 72, 4);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(command, 23);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 76), "run <this>");
  std::vector<VORN_UPDATE_ITEM> list;
  ASSERT_TRUE(VornGetUpdateInfo(list));
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].entries.size(), 1u);
  EXPECT_STREQ(list[0].entries[0][1], "2.10");
  EXPECT_STREQ(list[0].entries[0][2], "http://127.0.0.1/setup.exe");
  EXPECT_FALSE(VornGetNotify(987654, record, &type));
}

TEST_F(LoginRoad, ALostServerIsReportedAndTheSessionComesBack) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  int port = server_->Port();
  size_t from = Seen().size();
  server_->Stop();
  ASSERT_NE(WaitNotice(11, from), -1);
  EXPECT_FALSE(VornIsLogin());
  from = Seen().size();
  ASSERT_TRUE(server_->Start(port));
  EXPECT_EQ(WaitNotice(0, from), 0);
  EXPECT_TRUE(VornIsLogin());
  EXPECT_EQ(server_->Sessions("demo"), 1);
}

// A quiet session holds one notice poll on the server, without a time limit; a logout ends the
// session's thread at once (its poll cut) and the server lets go of the poll.
TEST_F(LoginRoad, AQuietSessionHoldsOnePollThatALogoutCutsAtOnce) {
  ASSERT_EQ(Login("demo", "demo1234"), 0);
  ASSERT_TRUE(logintest::PumpUntil([&] { return server_->HeldNoticePolls() == 1; }));
  ASSERT_TRUE(VornLogout(wnd_));
  EXPECT_FALSE(VornIsLogin());
  EXPECT_TRUE(logintest::PumpUntil([&] { return server_->HeldNoticePolls() == 0; })) << "the server still holds the poll";
}

TEST_F(LoginRoad, ASlowServerStillAnswers) {
  sim::LoginServerConfig config;
  config.hashIterations = 1000;
  config.slowMs = 300;
  sim::LoginServer slow(config);
  ASSERT_TRUE(slow.Start());
  slow.SetFault(sim::LoginFault::Slow);
  size_t from = Seen().size();
  ASSERT_TRUE(VornLogin(wnd_, "demo", "demo1234", slow.Host().c_str(), "vornsvr", "", ""));
  EXPECT_EQ(WaitNotice(0, from), 0);
}

// A server whose answers are damaged: the login fails with code 99 and the held result stays.
TEST_F(LoginRoad, DamagedAnswersAreAnErrorAndChangeNothing) {
  ASSERT_TRUE(VornDefaultLogin("<Result><Data Code=\"0\"><Exch>1,2</Exch><HalpKey>k</HalpKey>"
                               "<RTVer>5</RTVer><HTMLServer>html.example</HTMLServer></Data></Result>"));
  EXPECT_EQ(Item(0), "1,2");
  char buf[64];
  ASSERT_TRUE(VornGetUserExtraValue("", "RTVer", buf, sizeof buf));
  EXPECT_STREQ(buf, "5");
  EXPECT_FALSE(VornDefaultLogin("<Result><Data Code=\"0\"><Exch>9</Exch>"));  // cut short
  EXPECT_FALSE(VornDefaultLogin("<Other/>"));
  EXPECT_EQ(Item(0), "1,2");

  std::string answer;
  sim::BrokerageHttp bad;
  ASSERT_TRUE(bad.Start(0, [&](const sim::HttpRequest&) {
    sim::HttpResponse r;
    r.body = answer;
    return r;
  }));
  std::string host = "127.0.0.1:" + std::to_string(bad.Port());
  std::string longText(20000, 'x');
  std::string longId(70, 'i');
  const std::string answers[] = {
      "not xml at all",
      "<Result><Data Code=\"0\"><Exch>3</Exch></Data></Result>",  // no session key
      "<Result><Data Code=\"0\"><SessionKey>k</SessionKey><Exch>" + longText + "</Exch></Data></Result>",
      "<Result><Data Code=\"0\"><SessionKey>k</SessionKey><ExchAuth><Exch ID=\"" + longId +
          "\"/></ExchAuth></Data></Result>",
      "<Result><Data Code=\"0\"><SessionKey>k</SessionKey><HalpSInfo><S I=\"21\">x</S></HalpSInfo></Data></Result>",
      "<Result><Data Code=\"0\"><SessionKey>k</SessionKey><Exch>3</Exch>" + std::string(1u << 20, ' ') +
          "</Data></Result>",
  };
  for (const std::string& a : answers) {
    answer = a;
    size_t from = Seen().size();
    ASSERT_TRUE(VornLogin(wnd_, "demo", "demo1234", host.c_str(), "vornsvr", "", ""));
    EXPECT_EQ(WaitNotice(0, from), 99) << a.substr(0, 80);
    EXPECT_FALSE(VornIsLogin());
    EXPECT_EQ(Item(0), "1,2");
  }
}

TEST_F(LoginRoad, HostTableAndLocalState) {
  VORN_HOST_INFO entry{};
  std::strcpy(entry.szName, "Main");
  ASSERT_TRUE(VornAddIP((server_->Host() + "//vornsvr").c_str(), &entry, "", 1));
  std::strcpy(entry.szName, "Backup");
  ASSERT_TRUE(VornAddIP("127.0.0.1:1//vornsvr", &entry, "", 0));
  EXPECT_FALSE(VornAddIP((std::string(200, 'h') + "//p").c_str(), &entry, "", 1));
  VORN_HOST_INFO* list = nullptr;
  int count = 0;
  ASSERT_TRUE(VornGetVornInfo(&list, &count));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0].szHost, server_->Host().c_str());
  EXPECT_STREQ(list[0].szPath, "vornsvr");
  EXPECT_EQ(list[0].nBackup, 0);
  EXPECT_STREQ(list[1].szName, "Backup");
  EXPECT_EQ(list[1].nBackup, 1);
  delete[] list;

  long id = VornGetNewID("mira");
  ASSERT_TRUE(VornRegister("mira", id));
  EXPECT_EQ(VornApCount(""), 1);
  VornCall("mira", id, 0, "");
  EXPECT_EQ(VornApCount(""), 0);

  Vorn_TDATE in{1766073600, 1, 1765987200, 3}, out{};
  ASSERT_TRUE(VornSetTDate("TS1", 2, &in));
  ASSERT_TRUE(VornGetTDate("TS1", 2, &out));
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  EXPECT_FALSE(VornGetTDate("TS1", 0, &out));
  VornSetConnState(2);
  EXPECT_EQ(VornGetConnState(), 2);
}

}  // namespace
