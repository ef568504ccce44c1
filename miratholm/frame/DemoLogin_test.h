// Frame tests whose behaviour follows the session's login: the demo user logs in at a simulated
// login server of the test's own. End() logs out and stops the server (a fixture's TearDown).
#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "sim/login/LoginServer.h"

// The user configuration the simulated login server delivers to the demo user (empty without the
// source folder).
inline std::string DemoConfig() {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  if (src == nullptr) return std::string();
  std::ifstream in(std::string(src) + "/resources/login/UserConfig.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DemoLogin {
 public:
  DemoLogin() = default;
  DemoLogin(const DemoLogin&) = delete;
  DemoLogin& operator=(const DemoLogin&) = delete;
  ~DemoLogin() { End(); }

  // The server names the notice page in the login answer when there is one.
  bool LogIn(const std::string& noticeHtml = std::string()) {
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    config.noticeHtml = noticeHtml;
    server_ = std::make_unique<sim::LoginServer>(config);
    if (!server_->Start()) return false;
    notify_ = ::CreateWindowExA(0, "STATIC", "vorn", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return VornLogin(notify_, "demo", "demo1234", server_->Host().c_str(), "vornsvr", "", "") &&
           PumpUntil([] { return VornIsLogin() != FALSE; });
  }
  void End() {
    if (!server_) return;
    VornFini();
    server_->Stop();
    server_.reset();
    ::DestroyWindow(notify_);
    notify_ = nullptr;
  }
  bool Active() const { return server_ != nullptr; }
  sim::LoginServer* Server() { return server_.get(); }

 private:
  std::unique_ptr<sim::LoginServer> server_;
  HWND notify_ = nullptr;
};
