// Test support for the panes over a live market: the headless display, the colour scheme and
// fonts, a paint host and a parent window, then a stock manager over a quote library's data source
// in a private user folder, published as g_pStockMgr. Tests only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/user/passquit.h"

namespace pane_test {

// The paint host of the panes: one colour scheme, and the main frame that owns them (never shown),
// unknown while frameKnown is false, as while the main frame is being made; the program's log and
// its performance switch, none and off unless a test sets them.
template <class Frame = CFrameWnd>
struct Host : IPaintHost {
  CColorScheme scheme;
  Frame frame;
  bool frameKnown = true;
  CGoxLog* log = nullptr;
  bool perf = false;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return frameKnown ? &frame : nullptr; }
  CGoxLog* GetAppLog() override { return log; }
  BOOL IsPerformanceLogging() override { return perf; }
};

// A fixture's display, parent window and stock manager. Start with OpenDisplay, then StartStockMgr
// once the market is set; StopAll undoes both, the pane first.
template <class HostT = Host<>>
class Fixture : public ::testing::Test {
 protected:
  // English resources, a private folder named after tag, the headless display, the colour scheme
  // and fonts, and a visible w x h parent window.
  void OpenDisplay(const char* tag, int w, int h) {
    SetResourceLanguage("en");
    dir_ = gox::test::MakeTempDir(tag);
    char arg0[] = "pane_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
    host_.scheme.LoadStyle(0);
    SetPaintHost(&host_);
    GetFontMgr()->Init();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                                 nullptr));
  }
  // The quote library over source (unless it is null: already set), and a stock manager in the
  // private folder under the parent window.
  void StartStockMgr(IQuoteDataSource* source) {
    if (source) {
      ASSERT_TRUE(HalpSetDataSource(source));
    }
    mgr_ = new CStockMgr;
    mgr_->SetUserFolder(dir_.c_str());
    ASSERT_TRUE(mgr_->CreateWnd(parent_.GetSafeHwnd()) && mgr_->Init());
    g_pStockMgr = mgr_;
    HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  }
  // Dispatches this thread's messages and the display's events.
  static void Pump() {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    HeadlessPump();
  }
  void StopAll(CWnd* pane) {
    if (pane) pane->DestroyWindow();
    HeadlessPump();
    HalpFini();
    g_pStockMgr = nullptr;
    delete mgr_;
    mgr_ = nullptr;
    parent_.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
    std::filesystem::remove_all(dir_);
  }

  std::string dir_;
  HostT host_;
  CWnd parent_;
  CStockMgr* mgr_ = nullptr;
};

}  // namespace pane_test
