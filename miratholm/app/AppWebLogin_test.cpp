// The web site's hand-off of a trade session: which kinds log in, log out, reload or do nothing,
// and what reaches the trade settings.
#include "miratholm/app/AppWebLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/AppRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"

namespace {

TEST(WebLoginHandoff, KindsAndTheirAttributes) {
  CTradeSettings settings;
  CWebLoginHandoff h;
  h.m_settings = &settings;
  h.m_webBranch = "9A00";
  bool loggedIn = false;
  std::vector<std::string> did;
  h.m_isLoggedIn = [&] { return loggedIn ? TRUE : FALSE; };
  h.m_login = [&] { did.push_back("login"); };
  h.m_logout = [&] { did.push_back("logout"); };
  h.m_reload = [&](int k) { did.push_back("reload" + std::to_string(k)); };

  // Log in from the web (URL-encoded): the identity, both passwords and the token are kept.
  EXPECT_EQ(h.OnWebLoginCommand(0, "a%3DA123%3Bb%3Dfo%3Bc%3Dtok1"), 1);
  EXPECT_EQ(did, std::vector<std::string>{"login"});
  EXPECT_EQ(settings.m_strTradePID, CString("A123"));
  EXPECT_EQ(settings.m_strTradePWD, CString("A123"));
  EXPECT_EQ(settings.m_strTradeFutOptPass, CString("fo"));
  EXPECT_EQ(settings.m_strTradeBID, CString("9A00"));
  EXPECT_EQ(settings.m_nTradeMethod, 1);
  EXPECT_EQ(h.LaunchToken(), CString("tok1"));

  loggedIn = true;
  const struct {
    int kind;
    const char* text;
    std::vector<std::string> expect;
  } cases[] = {
      {0, "a=A123;c=tok2", {}},                 // already logged in
      {1, "a=A123", {}},
      {5, "a=A123;b=fo;c=tok1", {}},            // nothing changed
      {5, "a=B999;c=tok9", {}},                 // another user
      {5, "a=A123;b=fo;c=tok2", {"reload0"}},   // a new token
      {4, "c=tok3", {"reload1"}},
      {2, "a=B999", {}},                        // another user does not log us out
      {2, "", {"logout"}},
  };
  for (const auto& c : cases) {
    did.clear();
    h.OnWebLoginCommand(c.kind, c.text);
    EXPECT_EQ(did, c.expect) << c.kind << " " << c.text;
  }
  EXPECT_EQ(h.LaunchToken(), CString("tok3"));
  EXPECT_EQ(settings.m_strTradePID, CString("A123"));  // missing attributes change nothing
  // Logged out, kind 5 is a login.
  loggedIn = false;
  did.clear();
  h.OnWebLoginCommand(5, "a=A123");
  EXPECT_EQ(did, std::vector<std::string>{"login"});
}

// The command line's launches of a trade session: "/launchGorv" or "-launchGorv" and its value,
// never a maintenance switch, so the start goes on.
TEST(WebLoginHandoff, TheCommandLineCarriesLaunchLogins) {
  const struct {
    std::vector<const char*> args;
    std::vector<std::string> launches;
    bool refused;
  } cases[] = {
      {{"/launchGorv", "a%3DA123"}, {"a%3DA123"}, false},
      {{"-launchGorv", "a,b", "/launchGorv"}, {"a,b", ""}, false},
      {{"/launchGorv", "/GetVorn"}, {""}, false},  // a switch is no value
      {{"/launchgorv", "a"}, {}, true},            // the name exactly
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"miratholm"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CAppCommandLine cmd = ParseAppCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(!cmd.error.empty(), c.refused) << c.args[0] << " " << cmd.error;
    if (!c.refused) {
      EXPECT_EQ(cmd.launchLogins, c.launches) << c.args[0];
    }
  }
}

// A window that keeps the web logins it is sent.
class CWebLoginRecorder : public CWnd {
 public:
  std::vector<std::string> got;  // kind:text
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kMsgWebLogin) {
      got.push_back(std::to_string(wp) + ":" + std::string(*reinterpret_cast<const CString*>(lp)));
      return 1;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

// Each launch goes to the session window as a login until an empty one, or one of nothing but
// commas, ends them.
TEST(WebLoginHandoff, LaunchLoginsGoToTheSessionWindowUntilAnEmptyOne) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  {
    CWebLoginRecorder session;
    ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    const struct {
      std::vector<std::string> values;
      BOOL handed;
      std::vector<std::string> got;
    } cases[] = {
        {{}, FALSE, {}},
        {{"a%3DA123", "b"}, TRUE, {"0:a%3DA123", "0:b"}},
        {{"", "a"}, FALSE, {}},
        {{",,", "a"}, FALSE, {}},
        {{"a,", ""}, TRUE, {"0:a,"}},
    };
    for (const auto& c : cases) {
      session.got.clear();
      EXPECT_EQ(HandOverLaunchLogins(c.values, session.GetSafeHwnd()), c.handed) << c.values.size();
      EXPECT_EQ(session.got, c.got) << c.values.size();
    }
    EXPECT_FALSE(HandOverLaunchLogins({"a"}, nullptr)) << "without a session window nothing is handed over";
    session.DestroyWindow();
  }
  DisplayShutdown();
}

// The web login's branch is the machine's setting; without one the stored branch is kept.
TEST(WebLoginHandoff, TheBranchComesFromTheMachineSetting) {
  SetAppRegistryNames("WebBranchCo\\WebBranchProduct", "ED1");
  EXPECT_EQ(ReadWebLoginBranch(), CString(""));
  CTradeSettings settings;
  settings.m_strTradeBID = "1100";
  CWebLoginHandoff h;
  h.m_settings = &settings;
  h.m_webBranch = ReadWebLoginBranch();
  h.StoreLaunchToken("a=B7");
  EXPECT_EQ(settings.m_strTradeBID, CString("1100"));

  ASSERT_TRUE(CAppRegistryManager(HKEY_LOCAL_MACHINE, KEY_WRITE).WriteProfileString("Settings", "WebLoginBranch", " 9A00 "));
  h.m_webBranch = ReadWebLoginBranch();
  EXPECT_EQ(h.m_webBranch, CString("9A00"));
  h.StoreLaunchToken("a=B7");
  EXPECT_EQ(settings.m_strTradeBID, CString("9A00"));
  EXPECT_EQ(settings.m_strTradePID, CString("B7"));
  SetAppRegistryNames("", "");
}

}  // namespace
