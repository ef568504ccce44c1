#include "miratholm/app/AppSplash.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/display/display.h"

namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static char arg0[] = "splash_test", arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
  }
  void TearDown() override { DisplayShutdown(); }
  static void Keep(HWND w, const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      // The splash painted itself before Start returned; redrawing from here would race its thread.
      EXPECT_TRUE(DisplayScreenshot(w, (std::string(keep) + "/" + name).c_str()));
    }
  }
};

TEST_F(SplashTest, StartUpAndShutdownSplashesShowTheirTextAndEnd) {
  for (BOOL shutdown : {FALSE, TRUE}) {
    SCOPED_TRACE(shutdown);
    CSplashThread splash;
    ConfigureSplash(splash, shutdown, "Miratholm", "1.0.0");
    if (!shutdown) {
      EXPECT_NE(splash.Text().Find("Miratholm 1.0.0"), -1);
    }
    EXPECT_FALSE(splash.Text().IsEmpty());
    ASSERT_TRUE(splash.Start());
    HWND w = splash.Window();
    ASSERT_TRUE(IsWindow(w));
    EXPECT_TRUE(IsWindowVisible(w));
    // The window belongs to the splash's own thread, not to this one.
    EXPECT_NE(GetWindowThreadProcessId(w, nullptr), GetCurrentThreadId());
    Keep(w, shutdown ? "splash_shutdown.png" : "splash.png");
    splash.Close();
    EXPECT_TRUE(splash.IsClosing());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(splash.Window(), nullptr);
  }
}

// The user's close (Alt+F4, the window menu) and restore leave the splash as it is; only the
// program's Close ends it.
TEST_F(SplashTest, TheUserCanNeitherCloseNorRestoreTheSplash) {
  CSplashThread splash;
  ConfigureSplash(splash, TRUE, "Miratholm", "1.0.0");
  ASSERT_TRUE(splash.Start());
  HWND w = splash.Window();
  SendMessageA(w, WM_CLOSE, 0, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
  SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(IsWindow(w));
  ASSERT_TRUE(IsIconic(w));
  SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(splash.IsClosing());
  splash.Close();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(SplashTest, ShutdownWatchdogAsksItsCallbackAndEndsTheSplash) {
  CSplashThread splash;
  ConfigureSplash(splash, TRUE, "Miratholm", "1.0.0");
  splash.SetShutdownMode(TRUE, 20);
  std::atomic<int> asked{0};
  splash.SetTimeoutCallback([&] {
    ++asked;
    return TRUE;
  });
  ASSERT_TRUE(splash.Start());
  HWND w = splash.Window();
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && IsWindow(w);) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(asked.load(), 1);
  splash.Close();  // after the window went by itself
}

}  // namespace
