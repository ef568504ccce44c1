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

}  // namespace
}  // namespace sim
