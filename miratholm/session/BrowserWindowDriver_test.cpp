// The browser window driver hands only web addresses to the desktop's opener, as one argument.
#include "miratholm/session/BrowserWindowDriver.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(BrowserWindowDriver, OnlyWebAddressesReachTheBrowserAsOneArgument) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/browserdrv.XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string log = dir + "/opened", opener = dir + "/opener";
  {
    std::ofstream f(opener);
    f << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log << "'\n";
  }
  chmod(opener.c_str(), 0700);
  setenv("GOX_OPEN_COMMAND", opener.c_str(), 1);
  struct Case { const char* url; HRESULT hr; } cases[] = {
      {"https://broker.example/sign?a=1&b=2 x", S_OK}, {"HTTP://broker.example/", S_OK},
      {"mailto:desk@example.com", E_INVALIDARG}, {"file:///etc/passwd", E_INVALIDARG},
      {"javascript:alert(1)", E_INVALIDARG}, {"--help", E_INVALIDARG}, {"", E_INVALIDARG}};
  CBrowserWindowDriver driver;
  for (const Case& c : cases) EXPECT_EQ(driver.Open(c.url), c.hr) << c.url;
  EXPECT_EQ(driver.Open(nullptr), E_INVALIDARG);
  EXPECT_TRUE(driver.IsOpen());
  EXPECT_EQ(driver.GetQuitFlag(), 0);
  driver.Close(TRUE);
  EXPECT_FALSE(driver.IsOpen());
  // The opener runs detached: wait (bounded) for its two lines.
  std::string text;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    std::ifstream f(log);
    std::stringstream s;
    s << f.rdbuf();
    text = s.str();
    if (std::count(text.begin(), text.end(), '\n') >= 2) break;
    usleep(5000);
  }
  EXPECT_NE(text.find("1|https://broker.example/sign?a=1&b=2 x\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1|HTTP://broker.example/\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  unsetenv("GOX_OPEN_COMMAND");
  std::filesystem::remove_all(dir);
}

}  // namespace
