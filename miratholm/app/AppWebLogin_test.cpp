// The web site's hand-off of a trade session: which kinds log in, log out, reload or do nothing,
// and what reaches the trade settings.
#include "miratholm/app/AppWebLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/session/UserSettings.h"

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

}  // namespace
