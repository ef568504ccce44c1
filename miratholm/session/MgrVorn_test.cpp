// The login-server module against the simulated login server, in a private data root and
// registry: the login road, its failures, the login data document and the server's notices.
#include "miratholm/session/MgrVorn.h"

#include "miratholm/common/system/CAuthRecordMap.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/AppList.h"
#include "miratholm/session/session_testutil.h"
#include "sim/peers/peers_testutil.h"

namespace {

using sessiontest::CQuoteStandIn;
using sessiontest::CRecordingHost;
using sessiontest::PumpUntil;
using sessiontest::Text;

class MgrVornTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter gives every test a registry key of its own (E1 for the first one), so a last
    // server or data set stored by one test is not found by the next.
    SetSessionRegistryKey("Software\\VornTest\\P\\E" + std::to_string(++s_run));
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    m_server = std::make_unique<sim::LoginServer>(config);
    ASSERT_TRUE(m_server->Start());
    // The entry joins host and path with a slash; the module hands them out separately, as
    // GetCurrentServer and the stored "LastServer" and "LastPath" show.
    m_list.AddEntry(m_server->Host() + "/vornsvr", TRUE);
    ASSERT_TRUE(m_session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    m_host.session = m_session.GetSafeHwnd();
    SetSessionHost(&m_host);
    // The user settings are shared by the whole process, so a name, password or key left by an
    // earlier test must be wiped before the module starts.
    GetUserSettings() = CUserSettings();
    m_vorn = std::make_unique<MgrVorn>();
    m_vorn->SetServerList(&m_list);
    m_vorn->SetQuoteModule(&m_quote);
    BOOL cont = TRUE;
    ASSERT_TRUE(m_vorn->InitPre(&cont));
    ASSERT_TRUE(m_vorn->InitPos(&m_session));
  }
  void TearDown() override {
    // The shutdown order is TermPre, TermPos, then destruction. Both calls must bear being
    // repeated: the test of the closing module makes them itself and then comes through here
    // again.
    m_vorn->TermPre();
    m_vorn->TermPos();
    m_vorn.reset();
    // The registered host is a member of the fixture, so its pointer is withdrawn before the
    // member goes away, and after the module that reports to it.
    SetSessionHost(nullptr);
    m_server->Stop();
  }
  // A silent login with the stored settings; the module's state once the result was handled.
  int SilentLogin(const char* name, const char* password) {
    // Connect takes no name or password; a silent login reads them from the user settings, so they
    // must be set first.
    GetUserSettings().m_strUserName = name;
    GetUserSettings().m_strPassword = password;
    // The counts are taken before Connect so that the wait ends on something new. The second
    // refused login of a test, for example, starts with a popup already recorded, and a plain
    // check for "not empty" would end its wait at once.
    size_t popups = m_host.popups.size(), calls = m_quote.calls.size();
    int applied = m_host.applied;
    // -1 says that the login could not even be started, which keeps it apart from 0 (not logged
    // in) and 2 (logged in).
    if (!m_vorn->Connect(TRUE, 1)) return -1;
    // Any of the three signs ends the wait, as a refusal shows a popup while a success applies the
    // session. The result of the wait is not checked: if nothing comes, the caller sees the
    // unchanged state.
    PumpUntil([&] { return m_host.popups.size() > popups || m_host.applied > applied || m_quote.calls.size() > calls; });
    return m_vorn->GetConnState();
  }

  static int s_run;
  std::unique_ptr<sim::LoginServer> m_server;
  CVornServerList m_list;
  CWnd m_session;
  CRecordingHost m_host;
  CQuoteStandIn m_quote;
  std::unique_ptr<MgrVorn> m_vorn;
};
// Static because the test framework builds a new fixture object for each test, and a plain member
// would start again at 0 every time.
int MgrVornTest::s_run = 0;

TEST_F(MgrVornTest, ASilentLoginAppliesTheResultThenConnectsTheQuotes) {
  EXPECT_EQ(m_vorn->GetName(), "MgrVorn");
  ASSERT_EQ(m_vorn->GetServerCount(), 1);
  CString host, path;
  ASSERT_TRUE(m_vorn->GetCurrentServer(host, path));
  EXPECT_EQ(std::string(host), m_server->Host());
  EXPECT_EQ(path, "vornsvr");
  EXPECT_EQ(SilentLogin("demo", "demo1234"), 2);
  EXPECT_EQ(m_host.applied, 1);
  EXPECT_EQ(m_host.sessionState, 2);
  // The login's authorisation records are kept by kind and id as the login answer comes.
  EXPECT_TRUE(AuthRecordHasFlag("News", "CNA", "Y"));
  EXPECT_TRUE(AuthRecordHasFlag("News", "MNI", "N"));
  ASSERT_FALSE(m_quote.calls.empty());
  // The pair is the connect flag and the mode. A refused login ends with the same mode 3 and the
  // flag FALSE.
  EXPECT_EQ(m_quote.calls.back(), (std::pair<int, int>(TRUE, 3)));
  CUserSettings& us = GetUserSettings();
  EXPECT_FALSE(us.m_strKey.IsEmpty());
  EXPECT_FALSE(us.m_strExchID.IsEmpty());
  // The exchange rights with a value of the login reach the quote library, in their order; an
  // empty list clears the DB side's and leaves the RT channel's as it was.
  VornSetLoginInfo(28, "R1", "1");
  // Exchange 2 has no text under item 28, so it is left out of the result: from 1, 2 and 3 only
  // "1:R1;3:R3" remains, with no empty entry between them.
  VornSetLoginInfo(28, nullptr, "2");
  VornSetLoginInfo(28, "R3", "3");
  // The blanks around the list must not reach the result; the first and last codes still match 1
  // and 3.
  us.m_strExchID = " 1,2,3 ";
  m_vorn->ApplyExchangeRights();
  EXPECT_STREQ(HalpGetExchRights(), "1:R1;3:R3");
  EXPECT_STREQ(HalpRTGetExchRights(), "1:R1;3:R3");
  us.m_strExchID = "2";
  m_vorn->ApplyExchangeRights();
  EXPECT_STREQ(HalpGetExchRights(), "");
  EXPECT_STREQ(HalpRTGetExchRights(), "1:R1;3:R3");
  EXPECT_EQ(RegReadText("Settings", "LastServer"), m_server->Host());
  EXPECT_EQ(RegReadText("Settings", "LastPath"), "vornsvr");
  EXPECT_TRUE(m_host.popups.empty());
  EXPECT_EQ(m_host.states.back(), 2);
}

// The login's data set is stored; a first one differing from the built-in set is loaded by a
// data refresh (without a quote server it cannot start, so a restart is needed), a changed one
// always needs a restart. The restart mark stays for the process: each case runs in one of its own.
TEST_F(MgrVornTest, TheLoginsDataSetIsRefreshedFirstAndNeedsARestartWhenChanged) {
  // In this style the child process starts the test program anew and runs this test up to the
  // checked statement, SetUp included. A bare fork would carry over only the calling thread and
  // none of the others running by then.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string_view builtIn;
  ASSERT_TRUE(FindResourceString(10018, &builtIn));
  // The restart value is also the exit code expected of the child: "Old" followed by "Old" ends
  // with 0, "Old" followed by "Other" with 1.
  struct Case {
    std::string stored, received;
    int restart;
  } cases[] = {
      {"", std::string(builtIn), 0},
      {"", "Other", 1},
      {"Old", "Old", 0},
      {"Old", "Other", 1},
  };
  for (const Case& c : cases) {
    // The codes 7, 8 and 9 stand for a step that went wrong: the login did not start, the data set
    // was not stored, or the demo user is missing. They differ from 0 and 1, so such a failure
    // can't pass for an answer about the restart.
    EXPECT_EXIT(
        {
          RegWriteText("Settings", "DataSet", c.stored);
          std::optional<sim::LoginUser> user = m_server->Store().GetUser("demo");
          if (!user) _exit(9);
          user->extras["DataSet"] = c.received;
          m_server->Store().PutUser(*user, "demo1234");
          GetUserSettings().m_strUserName = "demo";
          GetUserSettings().m_strPassword = "demo1234";
          if (!m_vorn->Connect(TRUE, 1)) _exit(7);
          PumpUntil([&] {
            // The stored data set alone can't end the wait. With "Old" before and after, that half
            // is true before the login has begun, so the applied session or the restart mark must
            // come too.
            return RegReadText("Settings", "DataSet") == c.received && (m_host.applied > 0 || MgrVorn::IsRestartNeeded());
          });
          if (RegReadText("Settings", "DataSet") != c.received) _exit(8);
          _exit(MgrVorn::IsRestartNeeded() ? 1 : 0);
        },
        testing::ExitedWithCode(c.restart), "")
        << c.stored << " -> " << c.received;
  }
}

TEST_F(MgrVornTest, RefusedLoginsLogOutAndTellTheUserWhy) {
  sim::LoginUser locked;
  locked.name = "locked";
  locked.locked = true;
  ASSERT_TRUE(m_server->Store().PutUser(locked, "pw-locked"));
  sim::LoginUser expired;
  expired.name = "expired";
  expired.expired = true;
  ASSERT_TRUE(m_server->Store().PutUser(expired, "pw-expired"));
  struct Case { const char* name; const char* password; UINT text; } cases[] = {
      {"demo", "wrong", 37048}, {"locked", "pw-locked", 37049}, {"expired", "pw-expired", 37051}};
  for (const Case& c : cases) {
    size_t quoteCalls = m_quote.calls.size();
    EXPECT_EQ(SilentLogin(c.name, c.password), 0) << c.name;
    ASSERT_FALSE(m_host.popups.empty()) << c.name;
    EXPECT_EQ(m_host.popups.back(), Text(c.text)) << c.name;
    // The list of calls grows over the cases, so the growth is checked first; otherwise the
    // disconnect of the previous case could satisfy the next check.
    ASSERT_GT(m_quote.calls.size(), quoteCalls);
    EXPECT_EQ(m_quote.calls.back(), (std::pair<int, int>(FALSE, 3)));
    // This holds only because no login has succeeded yet in this test; the one that does comes
    // last.
    EXPECT_EQ(m_host.applied, 0);
  }
  // An unreachable server gives text 37046, the one the error table below assigns to code 100, a
  // code that may be retried on another host.
  m_server->SetFault(sim::LoginFault::Down);
  EXPECT_EQ(SilentLogin("demo", "demo1234"), 0);
  EXPECT_EQ(m_host.popups.back(), Text(37046));
  m_server->SetFault(sim::LoginFault::None);
  EXPECT_EQ(SilentLogin("demo", "demo1234"), 2) << "a failure leaves the module usable";
}

TEST_F(MgrVornTest, TheErrorTableAndWhichFailuresMayTryAnotherHost) {
  // The text does not decide about a retry: codes 10 and 7 share text 37047, yet only 7 may be
  // tried on another host.
  struct Case { int code; UINT id; BOOL retry; } cases[] = {
      {1, 37048, FALSE}, {2, 37049, FALSE}, {3, 37050, FALSE}, {4, 37051, FALSE}, {5, 37052, FALSE},
      {6, 37053, FALSE}, {50, 37210, FALSE}, {10, 37047, FALSE}, {98, 37026, TRUE}, {99, 37054, TRUE},
      {100, 37046, TRUE}, {7, 37047, TRUE}};
  for (const Case& c : cases) {
    EXPECT_EQ(MgrVorn::GetLoginErrorTextId(c.code), c.id) << c.code;
    EXPECT_EQ(MgrVorn::IsRetryableCode(c.code), c.retry) << c.code;
  }
}

// The login's exchange authorisations give each exchange its quote rights; the demo user's are
// all real time.
TEST_F(MgrVornTest, ExchangeAuthorisationsGiveTheQuoteRights) {
  // The columns are id, validity, real exchange, sign, then the exchange to look up and the right
  // expected there. "HK" names real exchange 8, so its right is found under 8, and its lower-case
  // "rt" counts as real time. Record 10 is signed "RT" but not valid, so it drops to the previous
  // close.
  struct Rec { const char* id; int valid; const char* real; const char* sign; int exch; int right; } recs[] = {
      {"1", 1, "1", "RT", 1, EXCH_RIGHT_RT},  {"7", 1, "7", "", 7, EXCH_RIGHT_RT},
      {"HK", 1, "8", "rt", 8, EXCH_RIGHT_RT}, {"12", 1, "", "EOD", 12, EXCH_RIGHT_EOD},
      {"10", 0, "10", "RT", 10, EXCH_RIGHT_EOD}, {"US", 0, "", "", 0, EXCH_RIGHT_RT}};
  constexpr int n = sizeof(recs) / sizeof(recs[0]);
  // The vector starts zeroed, so fields left unwritten are empty and the copied texts are
  // terminated. Record i begins at i * 412, with the validity at offset 84, the real exchange at
  // 282 and the sign at 347; the sign of record 2 thus lies at 824 + 347 = 1171.
  std::vector<unsigned char> data(n * 412);
  for (int i = 0; i < n; ++i) {
    unsigned char* r = data.data() + i * 412;
    std::strcpy(reinterpret_cast<char*>(r), recs[i].id);
    std::memcpy(r + 84, &recs[i].valid, 4);
    std::strcpy(reinterpret_cast<char*>(r + 282), recs[i].real);
    std::strcpy(reinterpret_cast<char*>(r + 347), recs[i].sign);
  }
  CExchAuthUtil::SetRight(3, EXCH_RIGHT_DELAY, 15);  // a right of an earlier login goes
  MgrVorn::ApplyQuoteRights(data.data(), n);
  for (const Rec& r : recs) {
    // Exchange 0 marks a row without an exchange to look up; its record only has to pass through
    // without disturbing the others.
    if (r.exch) {
      EXPECT_EQ(r.right, CExchAuthUtil::GetRight(r.exch)) << r.id;
    }
  }
  EXPECT_EQ(EXCH_RIGHT_RT, CExchAuthUtil::GetRight(3));

  // Real time is also what an exchange has without any record, so exchange 1 is lowered first;
  // finding it at real time afterwards shows that the login set the rights anew.
  CExchAuthUtil::SetRight(1, EXCH_RIGHT_EOD);
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  for (int exch : {1, 2, 3, 4, 7, 10}) EXPECT_EQ(EXCH_RIGHT_RT, CExchAuthUtil::GetRight(exch)) << exch;
  // The rights belong to the process, not to the module, so they are cleared for the tests that
  // follow.
  CExchAuthUtil::ClearRights();
}

TEST_F(MgrVornTest, TheLoginDataDocumentCarriesTheStoredResult) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  // The zeroed buffer leaves the validity of the second record at 0, which is why "HK" is stored
  // with "N" while "TW", set to 1 at offset 84, gets "Y".
  unsigned char recs[3 * 412] = {};
  std::strcpy(reinterpret_cast<char*>(recs), "TW");
  int valid = 1;
  std::memcpy(recs + 84, &valid, 4);
  std::strcpy(reinterpret_cast<char*>(recs + 153), "Taiwan");
  std::strcpy(reinterpret_cast<char*>(recs + 412), "HK");
  EXPECT_FALSE(m_vorn->SaveAuthList("Exch", recs, 0));
  ASSERT_TRUE(m_vorn->SaveAuthList("Exch", recs, 2));
  // Records are joined by "#" and their eight fields by "&". The order is that of the attributes
  // in the document below: validity is the fourth field and the exchange title, read from offset
  // 153, the sixth.
  EXPECT_EQ(RegReadText("Settings", "ExchAuth"), "TW&&&Y&&Taiwan&&#HK&&&N&&&&");
  // Each record is also kept by its kind and id, a second list's record replacing the first's.
  EXPECT_TRUE(AuthRecordHasFlag("Exch", "TW", "y"));
  EXPECT_TRUE(AuthRecordHasFlag("Exch", "HK", "N"));
  EXPECT_FALSE(AuthRecordHasFlag("Exch", "JP", "Y"));
  EXPECT_FALSE(AuthRecordHasFlag("News", "TW", "Y")) << "the kind is part of the key";
  // Starting at recs + 412 with a count of 1 passes a list holding only "HK", now valid, so its
  // kept flag turns from "N" to "Y".
  std::memcpy(recs + 412 + 84, &valid, 4);
  ASSERT_TRUE(m_vorn->SaveAuthList("Exch", recs + 412, 1));
  EXPECT_TRUE(AuthRecordHasFlag("Exch", "HK", "Y"));
  const int none = 0;
  std::memcpy(recs + 412 + 84, &none, 4);
  // Both records are saved again so that the last list stored contains "TW", which the document is
  // searched for below.
  ASSERT_TRUE(m_vorn->SaveAuthList("Exch", recs, 2));
  // "A1" has four fields, the fewest seen to be accepted here; its four missing ones appear as
  // empty attributes in the document.
  RegWriteText("Settings", "AppAuth", "A1&20260101&20271231&Y#short&x&y");
  RegWriteText("HelpPath", "APP1", "http://help/1");
  std::string doc = m_vorn->BuildLoginData().GetString();
  CUserSettings& us = GetUserSettings();
  // Searching backwards from position 0 can only match at the very start, so this is a "begins
  // with" test.
  EXPECT_EQ(doc.rfind("<Result><Data Code=\"0\"><HalpKey>" + std::string(us.m_strKey) + "</HalpKey><App>", 0), 0u) << doc;
  for (const char* part : {"<AutoLogoutTime", "<SysMsgSeq>", "<HTMLServer>",
                           "<AppAuth><App ID=\"A1\" StartDate=\"20260101\" EndDate=\"20271231\" Valid=\"Y\" Substitute=\"\" "
                           "ExchTitle=\"\" RealExch=\"\" US_RT_SIGN=\"\"/></AppAuth>",
                           "<Exch ID=\"TW\" StartDate=\"\" EndDate=\"\" Valid=\"Y\" Substitute=\"\" ExchTitle=\"Taiwan\"",
                           "<HelpSite><App ID=\"APP1\" Help=\"http://help/1\"/></HelpSite>"})
    EXPECT_NE(doc.find(part), std::string::npos) << part << "\n" << doc;
  EXPECT_EQ(doc.find("short"), std::string::npos) << "a record of three fields is dropped";
  EXPECT_EQ(doc.find("<?xml"), std::string::npos);
  // The library takes the document back as the last login once no session is open.
  VornLogout(nullptr);
  EXPECT_TRUE(VornDefaultLogin(doc.c_str()));
}

TEST_F(MgrVornTest, TheQuoteKeyGoesOnlyToTheHtmlServer) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  char html[260] = "";
  ASSERT_TRUE(VornGetHtmlHost(html, sizeof(html)));
  CString toHtml, elsewhere, none;
  m_vorn->BuildPageRequestHeaders(toHtml, CString("http://") + html + "/page?x=1");
  // The HTML host stands only in the query here. The key must stay out, so the decision has to
  // rest on the host part of the address and not on a search through its whole text.
  m_vorn->BuildPageRequestHeaders(elsewhere, CString("http://evil.example/?h=") + html);
  m_vorn->BuildPageRequestHeaders(none);
  std::string key = GetUserSettings().m_strKey.GetString();
  EXPECT_NE(std::string(toHtml).find("Halp-COOKIE: " + key + "\r\n"), std::string::npos) << toHtml.GetString();
  for (const CString& h : {elsewhere, none}) {
    EXPECT_EQ(std::string(h).find(key), std::string::npos) << h.GetString();
    EXPECT_EQ(std::string(h).rfind("Morv-VER: ", 0), 0u);
    EXPECT_NE(std::string(h).find("Morv-USER: demo\r\n"), std::string::npos);
    // The last four characters are the end of the final header and the empty line that closes the
    // block.
    EXPECT_EQ(std::string(h).substr(h.GetLength() - 4), "\r\n\r\n");
  }
}

TEST_F(MgrVornTest, TheServersOrderReportOptionsGoToTheSessionHost) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  sim::LoginNotice cmd;
  // Type 3 marks a system command, and the command number selects the action. Command 34 hands its
  // text on unchanged; the "21" here is that text and has nothing to do with command 21 of the
  // next test.
  cmd.type = 3;
  cmd.command = 34;
  cmd.text = "21";
  m_server->Notify("demo", cmd);
  ASSERT_TRUE(PumpUntil([&] { return !m_host.actReports.empty(); }));
  EXPECT_EQ(m_host.actReports, std::vector<std::string>{"21"});
}

TEST_F(MgrVornTest, TheServerLetsAPendingUpgradeGoOn) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  sim::LoginNotice cmd;
  cmd.type = 3;
  cmd.command = 21;
  m_server->Notify("demo", cmd);
  ASSERT_TRUE(PumpUntil([&] { return !m_host.upgradeOptions.empty(); }));
  EXPECT_EQ(m_host.upgradeOptions, std::vector<int>{2});
}

TEST_F(MgrVornTest, ServerNoticesEndOrRenewTheSessionAndNeverSetThePassword) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  GetUserSettings().m_strPassword = "demo1234";
  sim::LoginNotice cmd;
  cmd.type = 3;
  cmd.command = 35;
  cmd.text = "evil-password";
  m_server->Notify("demo", cmd);
  // Something that must not happen can't be waited for. The condition is never true, so messages
  // are pumped until the limit and the notice has time to be handled before the password is
  // compared.
  PumpUntil([&] { return false; }, 300);
  EXPECT_EQ(GetUserSettings().m_strPassword, "demo1234");

  m_server->ChangeServerGroup("demo", "B");
  ASSERT_TRUE(PumpUntil([&] { return m_host.relogins > 0; }));
  EXPECT_EQ(m_host.logouts, 1) << "changed rights: a silent logout, then a silent login";

  m_server->ForceLogout("demo");
  ASSERT_TRUE(PumpUntil([&] { return !m_host.popups.empty(); }));
  // A forced logout shows text 37050, the same one the error table gives for login code 3.
  EXPECT_EQ(m_host.popups.back(), Text(37050));
  EXPECT_EQ(m_vorn->GetConnState(), 0);
}

// A window that counts the closes it is asked for.
class CCloseCountWnd : public CWnd {
 public:
  int closes = 0;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_CLOSE) {
      ++closes;
      // The message is swallowed: the default handling would destroy the window, which has to stay
      // for the remaining cases.
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

// An upgrade the server announces before the first main frame: after the user's Yes the session
// closes once no other program of the product is attached; another one holds it until the
// upgrade is called off or the wait gives up.
TEST_F(MgrVornTest, AnAnnouncedUpgradeClosesTheSessionOnceItIsTheLastProgram) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  CCloseCountWnd session;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "upgrade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  m_host.session = session.GetSafeHwnd();
  // Never created as a window; only its address is used, to make the host report that a first
  // frame exists.
  CWnd frame;
  // The pauses show how the wait runs. With no other program it looks before it first pauses, so
  // the count is 0. Called off at the third pause, it stops before a fourth. With the other
  // program staying attached it gives up after 31.
  const struct {
    int answer;
    bool frameOpen, otherProgram;
    int callOffAt;  // the pause at which the upgrade is called off (0: never)
    bool asked;
    int closes, pauses;
  } cases[] = {
      {IDNO, false, false, 0, true, 0, 0},
      {IDYES, true, false, 0, false, 0, 0},  // the frames are up: too late to ask
      {IDYES, false, false, 0, true, 1, 0},
      {IDYES, false, true, 3, true, 0, 3},
      {IDYES, false, true, 0, true, 0, 31},
  };
  for (const auto& c : cases) {
    m_host.answer = c.answer;
    m_host.asked.clear();
    m_host.firstFrame = c.frameOpen ? &frame : nullptr;
    session.closes = 0;
    // Atomic because the pause runs on the module's worker thread while the test thread reads the
    // count.
    std::atomic<int> pauses{0};
    m_vorn->SetUpgradePause([&, c] {
      // The first pause counts as 1, so a callOffAt of 0 never matches and the upgrade stands.
      if (++pauses == c.callOffAt) m_vorn->SetUpgradeFlag(0);
    });
    if (c.otherProgram) {
      ASSERT_TRUE(VornRegister("OtherApp", 4242));
    }
    sim::LoginNotice cmd;
    cmd.type = 3;
    cmd.command = 2;
    m_server->Notify("demo", cmd);
    if (c.asked) {
      ASSERT_TRUE(PumpUntil([&] { return !m_host.asked.empty(); })) << c.answer << c.frameOpen << c.otherProgram;
    } else {
      PumpUntil([&] { return false; }, 300);
    }
    EXPECT_EQ(m_host.asked.size(), c.asked ? 1u : 0u);
    // The end of the worker does not by itself show that the close was counted, so both are
    // awaited. The worker must also be done before the next round, as its pause uses the counter
    // of this one.
    ASSERT_TRUE(PumpUntil([&] { return !m_vorn->IsWaitingForOtherApps() && session.closes == c.closes; }))
        << c.otherProgram << " " << c.callOffAt;
    EXPECT_EQ(pauses.load(), c.pauses) << c.otherProgram << " " << c.callOffAt;
    // Only the case that closes the session keeps the flag at 1; a No, an open frame, a call-off
    // and a wait that gave up all leave 0, the same numbers as the expected closes.
    EXPECT_EQ(m_vorn->GetUpgradeFlag(), c.closes) << "a wait that gave up or was called off clears the upgrade";
    if (c.otherProgram) VornCall("OtherApp", 4242, 0, "");
  }
  ASSERT_FALSE(m_host.asked.empty());
  EXPECT_NE(m_host.asked[0].find(Text(0xE000)), std::string::npos) << m_host.asked[0];
  // The counting window is local to this test, while the host is still registered during TearDown,
  // so it gets the fixture's window back.
  m_host.session = m_session.GetSafeHwnd();
}

TEST_F(MgrVornTest, ALostServerIsReported) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  // TearDown stops the server a second time, so stopping has to be repeatable.
  m_server->Stop();
  ASSERT_TRUE(PumpUntil([&] { return !m_host.popups.empty(); }));
  EXPECT_EQ(m_host.popups.back(), Text(37224));
  EXPECT_EQ(m_vorn->GetConnState(), 0);
}

// The version answer is shown only for a check the user asked for, also when it brings nothing new.
TEST_F(MgrVornTest, AVersionAnswerIsShownOnlyForTheUsersCheck) {
  ASSERT_EQ(SilentLogin("demo", "demo1234"), 2);
  // The unrequested answer comes first, while no request has yet set the flag.
  for (const bool asked : {false, true}) {
    m_host.upgradeInfos = 0;
    if (asked) m_vorn->RequestVersionCheck();
    // The notice is delivered by a direct call and no messages are pumped, so the count does not
    // depend on when the server answers.
    EXPECT_EQ(m_vorn->OnDataNotify(5, 0), 0);
    EXPECT_EQ(m_host.upgradeInfos, asked ? 1 : 0) << asked;
    m_vorn->TakeVersionCheck();
  }
}

TEST_F(MgrVornTest, AClosingModuleIgnoresNotices) {
  m_vorn->TermPre();
  m_vorn->TermPos();
  EXPECT_TRUE(m_vorn->IsClosing());
  EXPECT_EQ(m_vorn->OnDataNotify(0, 1), 0);
  EXPECT_TRUE(m_host.popups.empty());
  EXPECT_TRUE(m_quote.calls.empty());
}

}  // namespace

// ---- The library's questions about the installed programs ----------------------------------

namespace {

TEST(MgrVornAnswers, InstalledProgramsAnswerTheirVersionAndConfigurationFile) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vornanswers.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and dir holds
  // the real folder name from here on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  CAppList list;
  list.SetProgramFolder(dir);
  for (const char* key : {"EDA", "EDB"}) {
    auto item = std::make_unique<CAppItem>();
    item->m_strKey = key;
    item->m_strVersion = "2.1.0";
    item->m_strLang = "TW";
    item->m_strCfgFile = std::string(key) == "EDA" ? "gox.ini" : "\\missing.ini";
    item->m_nCommandId = 1900 + static_cast<int>(list.Items().size());
    list.Add(std::move(item));
  }
  { std::ofstream(dir + "/gox.ini") << "[App]"; }
  // 04:00 UTC plus eight hours is 12:00 on the same day, hence 20261219120000 below. The time is
  // set after the file was written and closed, since writing would move it again.
  struct utimbuf t{1797652800, 1797652800};  // 2026-12-19 04:00 UTC
  utime((dir + "/gox.ini").c_str(), &t);
  MgrVorn vorn;
  // The answer functions are static and reach the list through the module passed as their context.
  // The module needs neither InitPre nor a server for this, and the list is declared before it so
  // that it outlives it.
  vorn.SetAppList(&list);
  CString out;
  EXPECT_TRUE(MgrVorn::OnVersionInfo(&vorn, "EDA", out));
  EXPECT_EQ(out, "2.1.0,TW,EDA");
  EXPECT_FALSE(MgrVorn::OnVersionInfo(&vorn, "EDX", out));
  EXPECT_TRUE(MgrVorn::OnConfigInfo(&vorn, "EDA", out));
  EXPECT_EQ(out, "gox.ini,20261219120000") << "the file's time at UTC+8";
  // A missing file is still an answer, with the fixed time in place of a real one; FALSE is kept
  // for a program the list does not know, like "EDX".
  EXPECT_TRUE(MgrVorn::OnConfigInfo(&vorn, "EDB", out));
  EXPECT_EQ(out, "\\missing.ini,19701231235959");
  GetUserSettings() = CUserSettings();
  GetUserSettings().m_nSysMsgSeq = 5;
  // The two sequences differ so that the answer tells them apart: with 5 and 9 it is 9.
  GetUserSettings().m_nSysMsgSeqRecv = 9;
  EXPECT_TRUE(MgrVorn::OnSysMsgInfo(&vorn, "", out));
  EXPECT_EQ(out, "9");
  std::filesystem::remove_all(dir);
}

}  // namespace

// ---- An outside sim-peers process killed under a logged-in module ---------------------------

namespace {

TEST(MgrVornPeers, AKilledPeerProcessIsReportedAndTheSessionComesBack) {
  SetSessionRegistryKey("Software\\VornPeersTest\\P\\E");
  peerstest::HeldPorts ports;
  int base = ports.base();
  ASSERT_NE(base, 0);
  peerstest::PeersProcess peers;
  ASSERT_TRUE(peers.Start({"--port-base", std::to_string(base)}));
  CVornServerList list;
  list.AddEntry("127.0.0.1:" + std::to_string(base) + "/vornsvr", TRUE);
  CWnd session;
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  CRecordingHost host;
  host.session = session.GetSafeHwnd();
  SetSessionHost(&host);
  CQuoteStandIn quote;
  GetUserSettings() = CUserSettings();
  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  {
    MgrVorn vorn;
    vorn.SetServerList(&list);
    vorn.SetQuoteModule(&quote);
    BOOL cont = TRUE;
    ASSERT_TRUE(vorn.InitPre(&cont));
    ASSERT_TRUE(vorn.InitPos(&session));
    ASSERT_TRUE(vorn.Connect(TRUE, 1));
    ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
    EXPECT_EQ(vorn.GetConnState(), 2);

    peers.Kill();
    ASSERT_TRUE(PumpUntil([&] { return !host.popups.empty(); }));
    EXPECT_EQ(host.popups.back(), Text(37224));
    EXPECT_EQ(vorn.GetConnState(), 0);
    EXPECT_EQ(host.states.back(), 0);

    // The server list still names the old address, so the new process has to listen on the same
    // base port to be found.
    peerstest::PeersProcess again;  // on the same ports, which the test held meanwhile
    ASSERT_TRUE(again.Start({"--port-base", std::to_string(base)}));
    // The test makes no second Connect call; the count going from 1 to 2 shows that the new login
    // was also applied to the session.
    ASSERT_TRUE(PumpUntil([&] { return host.applied == 2; })) << "the library logs in again by itself";
    EXPECT_EQ(vorn.GetConnState(), 2);
    EXPECT_EQ(host.states.back(), 2);
    vorn.TermPre();
    vorn.TermPos();
  }
  SetSessionHost(nullptr);
}

}  // namespace
