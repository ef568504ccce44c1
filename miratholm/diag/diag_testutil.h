// Test support of the diagnostics' windows: a private data root and a headless display per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"

namespace diagtest {

class WindowTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "diag_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  // The window's picture, kept when GOX_SHOT_DIR names a folder.
  static void Shot(CWnd& w, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep && *keep) {
      EXPECT_TRUE(DisplayScreenshot(w.GetSafeHwnd(), (std::string(keep) + "/" + name).c_str()));
    }
  }
  CWnd owner;
};

}  // namespace diagtest
