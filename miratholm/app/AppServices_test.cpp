// The process-wide service objects and the session window across the start and end of a session.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/app/AppRun_test.h"
#include "miratholm/app/SessionTimers.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"

namespace {

class AppServicesRun : public AppRun {};

// Answers the message boxes of this thread with the key of g_exitAnswer and counts them.
char g_exitAnswer = 'n';
int g_exitAsked = 0;
void CALLBACK AnswerExitQuestion(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        char cls[64] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (std::string_view(cls) == "#MessageBox" && IsWindowVisible(h)) {
          ++g_exitAsked;
          EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the exit question stays on top";
          SendMessageA(h, WM_CHAR, static_cast<WPARAM>(g_exitAnswer), 0);
        }
        return TRUE;
      },
      0);
}

TEST_F(AppServicesRun, WhatTheStartFillsAndWhatOneSessionKeepsForTheNext) {
  CString* titles = GetPaneModeTitles();
  for (int mode = 0; mode < kPaneModeCount; ++mode) titles[mode].Empty();
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  int named = 0;
  for (int mode = 0; mode < kPaneModeCount; ++mode) {
    CString expected;
    expected.LoadString(kFirstPaneModeTitleId + static_cast<unsigned>(mode));
    EXPECT_EQ(titles[mode], expected) << mode;
    if (!expected.IsEmpty()) ++named;
  }
  EXPECT_GT(named, 0);
  // The user's order-report settings of this session (kept at its login)...
  const struct {
    int option, value;
  } reportOptions[] = {{LOGIN_OPT_ACTREPORT_AUTO, 10}, {LOGIN_OPT_ACTREPORT_WARN, 1}, {LOGIN_OPT_ACTREPORT_LIGHT, 0},
                       {LOGIN_OPT_ACTREPORT_SOUND, 0}, {LOGIN_OPT_ACTREPORT_AUTOCLOSE, 2}};
  std::vector<int> keptOptions;
  for (const auto& o : reportOptions) {
    keptOptions.push_back(GetUserSettings().GetLoginOption(o.option));
    GetUserSettings().SetLoginOption(o.option, o.value);
  }
  GetUserSettings().Serialize(FALSE, FALSE);
  ASSERT_TRUE(GetRecentSymbols()->Add("2330.TW"));
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  // Written while the application's profile is there, not only when the process ends.
  EXPECT_EQ(app.GetProfileString("MiratSymbolEntry", "MiratSymbol #1"), CString("2330.TW"));

  // The next session's symbol box offers it again.
  GetRecentSymbols()->Clear();
  CgoxApp next;
  next.RuntimeFolder = m_run;
  ASSERT_TRUE(next.InitInstance(Parse({"--headless"})));
  CSymbolMRUList* list = GetRecentSymbols()->GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ((*list)[0], CString("2330.TW"));
  // ...come through the next start and login, not cleared by the login data read on the way.
  for (size_t i = 0; i < std::size(reportOptions); ++i) {
    EXPECT_EQ(GetUserSettings().GetLoginOption(reportOptions[i].option), reportOptions[i].value) << reportOptions[i].option;
    GetUserSettings().SetLoginOption(reportOptions[i].option, keptOptions[i]);
  }
  GetUserSettings().Serialize(FALSE, FALSE);
  // The session's display setting is kept at its end: 1 unless the session changed it.
  next.GetFrameMgr()->SetDisplayMode(2);
  next.GetFrameMgr()->CloseAll();
  EXPECT_EQ(next.Run(), 0);
  next.ExitInstance();
  EXPECT_EQ(next.GetProfileInt("Settings", "VerType", 0), 2u);
  // Each step of the trade and push-message modules is timed in the log.
  const std::string log = NewLog();
  for (const char* step : {"MgrYorv InitPre", "MgrYorv InitPos", "MgrYorv TermPre", "MgrYorv TermPos", "MgrMsg InitPre",
                           "MgrMsg InitPos", "MgrMsg TermPre", "MgrMsg TermPos"})
    EXPECT_NE(log.find(std::string(step) + "\t\tTimeCost: "), std::string::npos) << step;
}

TEST_F(AppServicesRun, TheSessionsExitCommandAsksFirstAndTheCompanionIsToldToClose) {
  // A companion program of this user listens in the runtime folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  const std::string path = std::string(runtime) + "/DataPipeZuredOV_KelvoUS.sock";
  ::unlink(path.c_str());
  const int companion = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(companion, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(companion, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(companion, 4), 0);
  auto received = [companion] {
    std::string all;
    for (int peer; (peer = accept(companion, nullptr, nullptr)) >= 0; close(peer)) {
      char buf[4096];
      const ssize_t n = recv(peer, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) all.append(buf, static_cast<size_t>(n)).append("\n");
    }
    return all;
  };

  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  HWND session = app.GetFrameMgr()->GetSafeHwnd();
  ASSERT_NE(session, nullptr);
  // A logout from the session menu ends the companion's session too, and the login's automatic
  // logout time goes with the login.
  auto loggedIn = [] {
    const int state = GetMgrVorn() ? GetMgrVorn()->GetConnState() : 0;
    return state == 2 || state == 3;
  };
  if (loggedIn()) {
    CUserSettings& us = GetUserSettings();
    us.m_strAutoLogoutTime = "20991231-235959";
    // The user had ticked the automatic login: the logout by hand ends it, now and for the next
    // start, and the password kept for it goes.
    const int preset = us.m_nAutoLogin;
    us.m_nAutoLogin = 1;
    us.m_strPassword = "demo1234";
    us.Serialize(FALSE, FALSE);
    ASSERT_FALSE(RegReadText("Settings", "Password").empty());
    SendMessageA(session, WM_COMMAND, 1941, 0);
    EXPECT_FALSE(loggedIn());
    EXPECT_TRUE(us.m_strAutoLogoutTime.IsEmpty());
    EXPECT_EQ(us.m_nAutoLogin, 0);
    EXPECT_EQ(RegReadDword("Settings", "AutoPro", 1), 0u);
    EXPECT_TRUE(RegReadText("Settings", "Password").empty());
    // The installation's automatic user is the installation's to end.
    us.m_nAutoLogin = 2;
    us.ClearAutoLogin();
    EXPECT_EQ(us.m_nAutoLogin, 2);
    us.m_nAutoLogin = preset;
    EXPECT_EQ(received().rfind("closekelvous", 0), 0u) << "the logout tells the companion";
  } else {
    ADD_FAILURE() << "the session did not log in";
  }
  g_exitAsked = 0;
  {
    ModalAnswers answers(AnswerExitQuestion);
    g_exitAnswer = 'n';
    SendMessageA(session, WM_COMMAND, 1942, 0);
    EXPECT_EQ(g_exitAsked, 1);
    EXPECT_EQ(app.GetFrameMgr()->MainFrames().size(), 1u) << "No keeps the session";
    EXPECT_EQ(received().find("closekelvous"), std::string::npos);
    g_exitAnswer = 'y';
    SendMessageA(session, WM_COMMAND, 1942, 0);
    EXPECT_EQ(g_exitAsked, 2);
  }
  EXPECT_EQ(received().rfind("closekelvous", 0), 0u) << "the frames' close tells the companion";
  EXPECT_EQ(app.Run(), 0);  // Yes closed every frame and so the session
  app.ExitInstance();
  close(companion);
  ::unlink(path.c_str());
}

// A re-login while logged in ends the session (one the user asked for also ends the automatic
// login); while logged out it logs in again, silently in mode 1.
TEST_F(AppServicesRun, AReloginLogsOutWhileLoggedInAndInAgainWhileNot) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  auto loggedIn = [] {
    const int state = GetMgrVorn() ? GetMgrVorn()->GetConnState() : 0;
    return state == 2 || state == 3;
  };
  ASSERT_TRUE(loggedIn());
  CUserSettings& us = GetUserSettings();
  const int preset = us.m_nAutoLogin;
  us.m_nAutoLogin = 1;
  GetSessionHost()->Relogin(0);
  EXPECT_FALSE(loggedIn());
  EXPECT_FALSE(VornIsLogin());
  EXPECT_EQ(us.m_nAutoLogin, 0);
  us.m_nAutoLogin = preset;
  GetSessionHost()->Relogin(1);
  Pump([&] { return loggedIn(); });
  EXPECT_TRUE(loggedIn());
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// A logout from the session's menu is asked first: No keeps the session, Yes goes on; without a
// display nobody is asked.
TEST_F(AppServicesRun, ALogoutOfTheSessionsMenuIsAskedFirst) {
  struct Host : ISessionHost {
    BOOL headless = FALSE;
    BOOL IsHeadless() override { return headless; }
  } host;
  ModalAnswers answers(AnswerExitQuestion);
  const struct {
    BOOL headless;
    char answer;
    BOOL goesOn;
    int asked;
  } cases[] = {{FALSE, 'n', FALSE, 1}, {FALSE, 'y', TRUE, 1}, {TRUE, 'n', TRUE, 0}};
  for (const auto& c : cases) {
    host.headless = c.headless;
    g_exitAnswer = c.answer;
    g_exitAsked = 0;
    EXPECT_EQ(ConfirmSessionLogout(&host), c.goesOn) << c.answer << c.headless;
    EXPECT_EQ(g_exitAsked, c.asked) << c.answer << c.headless;
  }
  EXPECT_TRUE(ConfirmSessionLogout(nullptr));
}

TEST(SessionTimers, TheAutomaticLogoutIsDueOnlyOnceTheServersTimeHasPassedIt) {
  const time_t t = ServerTimeToLocal(20270102, 153000);
  const struct {
    time_t at;
    const char* logout;
    bool due;
  } kCases[] = {
      {t, "20270102-153000", false},     {t + 1, "20270102-153000", true}, {t - 1, "20270102-153000", false},
      {t, "20270101-235959", true},      {t, "", false},                   {t + 86400, "", false},
      {t, "20270103-000000", false},     {t, "0", false},                  {t, "20270101 235959", false},
      {t, "2027010-1235959", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(IsAutoLogoutDue(c.at, c.logout), c.due) << c.logout << " at " << (c.at - t);
  EXPECT_FALSE(IsAutoLogoutDue(t, nullptr));
}

// Records whether the session was still logged in when the modules' end began.
class LoginAtTerm : public IMorvModule {
 public:
  const char* Name() const override { return "LoginAtTerm"; }
  BOOL Term() override {
    loggedIn = VornIsLogin() ? 1 : 0;
    return TRUE;
  }
  int loggedIn = -1;
};

TEST_F(AppServicesRun, TheSessionLogsOutBeforeItsModulesEnd) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  ASSERT_TRUE(VornIsLogin());
  LoginAtTerm probe;  // the last one registered ends first
  app.Morv().Register(&probe);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  EXPECT_EQ(probe.loggedIn, 0);
}

TEST_F(AppServicesRun, TheServersClockPastTheAutomaticLogoutTimeLogsTheSessionOutOnce) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  auto loggedIn = [vorn] { return vorn->GetConnState() == 2 || vorn->GetConnState() == 3; };
  ASSERT_TRUE(loggedIn());
  HWND session = app.GetFrameMgr()->GetSafeHwnd();
  CUserSettings& us = GetUserSettings();
  us.m_strAutoLogoutTime.Empty();
  SendMessageA(session, kMsgServerTimeTick, 20270102, 153001);
  EXPECT_TRUE(loggedIn()) << "no logout time, no logout";
  us.m_strAutoLogoutTime = "20270102-153000";
  SendMessageA(session, kMsgServerTimeTick, 20270102, 153000);
  EXPECT_TRUE(loggedIn()) << "not yet past";
  SendMessageA(session, kMsgServerTimeTick, 20270102, 153001);
  EXPECT_FALSE(loggedIn());
  EXPECT_TRUE(us.m_strAutoLogoutTime.IsEmpty());
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

}  // namespace
