// The signal and fill strips of the panes keep scrolling what arrives from the simulated market
// while the main frame shows full screen: deals move the quotes their signals' changes come
// from, fills are pushed as report lines (GOX_SHOT_DIR keeps a picture of the frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/marquee/MatchReportMarquee.h"
#include "miratholm/frame/marquee/SignalMarquee.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "miratholm/frame/marquee/MarqueeTestUtil.h"
#include "platform/user/user_testutil.h"

namespace {

class MarqueeStripsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&colors_);
  }
  void TearDown() override {
    HalpFini();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost colors_;
  CHalpTestSource src_;  // outlives the quote library's hold on it
};

// A stock fill line of the brokerage's push: side, price (2 decimals), quantity, time.
std::string FillLine(const char* order, char side, const char* price, const char* qty, const char* time) {
  std::string s(77, ' ');
  for (const auto& [offset, text] : std::initializer_list<std::pair<size_t, std::string>>{
           {0, "10"}, {2, "01"}, {4, "0012345"}, {11, order}, {16, "0"}, {18, std::string(1, side)}, {19, "2330"},
           {25, price}, {33, qty}, {55, "20240603"}, {63, time}, {69, "00000001"}})
    s.replace(offset, text.size(), text);
  return s;
}

TEST_F(MarqueeStripsTest, FullScreenFrameShowsSignalAndFillStripsScrollingWhatArrives) {
  CHalpTestSource& src = src_;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10450);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_TRUE(frame->IsFullScreenWithToolBar());
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);

  // The strips take the bottom of the view, as panes lay out their marquees.
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 14, FALSE));
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::MoveWindow(child, 0, 0, rc.Width(), rc.Height() - 56, TRUE);
  CSignalTickerList signals;
  signals.SetAlert("AL000001.TW", 0, {"5,000"});
  CSignalMarqueeWnd signalStrip;
  signalStrip.SetFonts(font.get(), font.get());
  signalStrip.SetDataManager(&signals);
  ASSERT_TRUE(signalStrip.Create(view, 9181));
  signalStrip.MoveWindow(0, rc.bottom - 56, rc.Width(), 28);
  CMatchReportMarqueeWnd fillStrip;
  fillStrip.SetFonts(font.get(), font.get());
  ASSERT_TRUE(fillStrip.Create(view, 9233));
  fillStrip.MoveWindow(0, rc.bottom - 28, rc.Width(), 28);
  for (CPaneMarqueeWnd* strip : {static_cast<CPaneMarqueeWnd*>(&signalStrip), static_cast<CPaneMarqueeWnd*>(&fillStrip)}) {
    strip->ApplySpeedSetting(1);
    strip->SetRunning(1);
  }

  // The market moves: a deal lifts TSMC, a signal names it and a fill of it is pushed.
  src.Deal(tsmc, 93015, 58500, 12);
  auto signal = std::make_shared<CSignalRecord>();
  signal->time = "09:30:15";
  signal->symbol = "2330.TW";
  signal->price = "585.00";
  signal->priceValue = 58500;
  signal->reference = 58000;
  signal->message = "Volume above %1 lots";
  signal->alertId = "AL000001.TW";
  signals.AddSignal(signal);
  fillStrip.AddReports({FillLine("A0001", 'B', "00058500", "00000002", "093015"),
                        FillLine("A0002", 'S', "00063800", "00000001", "093220")},
                       "8450");
  auto arrived = [&] {
    return signalStrip.GetItems(0).size() >= 2 && fillStrip.GetItems(0).size() >= 2 &&
           signalStrip.GetScrollPos() >= -rc.Width() / 3 && fillStrip.GetScrollPos() >= -rc.Width() / 3;
  };
  ASSERT_TRUE(PumpUntil(arrived));
  EXPECT_TRUE(frame->IsFullScreenWithToolBar());
  bool shown = false;
  for (CMarqueeItem* item : signalStrip.GetItems(0)) {
    auto* s = dynamic_cast<CSignalMarqueeItem*>(item);
    if (!s || s->GetRecord() != signal) continue;
    EXPECT_EQ(std::string((LPCSTR)s->GetShownMessage()), "Volume above 5,000 lots");
    EXPECT_EQ(std::string((LPCSTR)signal->change), "+5.00");
    shown = true;
  }
  EXPECT_TRUE(shown);
  auto* newest = static_cast<CMatchReportMarqueeItem*>(fillStrip.GetItems(0).at(0));
  EXPECT_EQ(std::string((LPCSTR)newest->GetRecord().orderNo), "A0002");  // the newest fill first
  EXPECT_EQ(newest->GetLimitFill(), 28);                                  // at the day's limit up
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/frame_fullscreen_signal_fill_strips.png").c_str()));
  }
  signalStrip.DestroyWindow();
  fillStrip.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
