#include "sim/login/LoginServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

namespace sim {
namespace {

// The login page's answer to the demo user's right password.
std::string Login(const LoginServer& server) {
  httplib::Client cli("127.0.0.1", server.Port());
  auto r = cli.Post("/vornsvr/login", "user=demo&pwd=demo1234&mac=&extra=&seq=", "application/x-www-form-urlencoded");
  return r && r->status == 200 ? r->body : std::string("<no answer>");
}

// The forced-upgrade switch refuses every login of the right password with code 17 and the
// server's message, and the wrong password keeps its own code; switched off, logins go through.
TEST(LoginServer, AForcedUpgradeRefusesTheLoginWithItsMessage) {
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  server.SetForcedUpgrade("Version 9 & later only");
  std::string refused = Login(server);
  EXPECT_NE(refused.find("Code=\"17\""), std::string::npos) << refused;
  EXPECT_NE(refused.find("Msg=\"Version 9 &amp; later only\""), std::string::npos) << refused;
  httplib::Client cli("127.0.0.1", server.Port());
  auto wrong = cli.Post("/vornsvr/login", "user=demo&pwd=nope", "application/x-www-form-urlencoded");
  ASSERT_TRUE(wrong);
  EXPECT_NE(wrong->body.find("Code=\"1\""), std::string::npos) << wrong->body;
  EXPECT_EQ(server.Logins(), 0);
  server.SetForcedUpgrade("");
  std::string served = Login(server);
  EXPECT_NE(served.find("Code=\"0\""), std::string::npos) << served;
  EXPECT_EQ(server.Logins(), 1);
  server.Stop();
}

// A notice page is served by address and named in every later login answer with its cookie; a
// changed page has another cookie, and without a page neither the answer nor the address has one.
TEST(LoginServer, TheNoticePageIsServedAndNamedInTheLoginAnswer) {
  LoginServerConfig config;
  config.hashIterations = 1000;
  config.reportService = false;
  config.noticeHtml = "<html><body>Notice one</body></html>";
  LoginServer server(config);
  ASSERT_TRUE(server.Start());
  const std::string first = server.NoticeCookie();
  ASSERT_FALSE(first.empty());
  const std::string url = "http://" + server.Host() + "/vornsvr/notice";
  std::string answer = Login(server);
  EXPECT_NE(answer.find("<Extra Name=\"Notice\">" + url + "</Extra>"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<Extra Name=\"NoticeCookie\">" + first + "</Extra>"), std::string::npos) << answer;
  httplib::Client cli("127.0.0.1", server.Port());
  auto page = cli.Get("/vornsvr/notice");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, config.noticeHtml);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

  server.SetNotice("<html><body>Notice two</body></html>");
  EXPECT_NE(server.NoticeCookie(), first);
  EXPECT_NE(Login(server).find(server.NoticeCookie()), std::string::npos);

  server.SetNotice("");
  EXPECT_EQ(Login(server).find("Notice"), std::string::npos);
  page = cli.Get("/vornsvr/notice");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 404);
  // The server's log names neither the page nor its cookie.
  for (const std::string& line : server.Log()) EXPECT_EQ(line.find(first), std::string::npos) << line;
  server.Stop();
}

}  // namespace
}  // namespace sim
