// The signal and fill strips of the panes keep scrolling what arrives from the simulated market
// while the main frame shows full screen: deals move the quotes their signals' changes come
// from, fills come as the pane's newest records (GOX_SHOT_DIR keeps a picture of the frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MainFrame.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/CNewsArticleHtml.h"
#include "miratholm/marquee/MatchReportMarquee.h"
#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/trade/reports/MatchReportPane.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/peers/SimPeers.h"
#include "miratholm/marquee/SignalMarquee.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "miratholm/frame/MatchReportPage_test.h"
#include "miratholm/marquee/MarqueePushLogin_test.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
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
  // The pane's newest fills, newest first.
  std::vector<CMatchReportRecord> fills;
  for (const std::string& line : {FillLine("A0002", 'S', "00063800", "00000001", "093220"),
                                  FillLine("A0001", 'B', "00058500", "00000002", "093015")}) {
    fills.emplace_back();
    ASSERT_TRUE(ParseMatchReportLine(line, 0, "8450", &fills.back())) << line;
  }
  fillStrip.SetRecords(fills);
  auto arrived = [&] {
    return signalStrip.GetItems(0).size() >= 2 && fillStrip.GetItems(0).size() >= 2 &&
           signalStrip.GetScrollPos() >= -rc.Width() / 3 && fillStrip.GetScrollPos() >= -rc.Width() / 3;
  };
  ASSERT_TRUE(PulseUntil({&signalStrip, &fillStrip}, arrived));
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


// A click on a headline of a news strip in the full-screen frame opens its article in the frame's
// news article window, which is made for it (GOX_SHOT_DIR keeps a picture of both).
TEST_F(MarqueeStripsTest, ANewsStripHeadlineOpensItsArticleInTheFramesArticleWindow) {
  src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  QuoteNews n;
  n.id = 1;
  n.date = 20240603;
  n.time = 93000;
  n.provider = "CNA";
  n.symbols = "2330.TW";
  n.title = "TSMC raises its full-year outlook";
  src_.AddNews(n, "<p>Revenue guidance goes up by a tenth.</p>");
  ASSERT_TRUE(HalpSetDataSource(&src_));
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  EXPECT_EQ(frame->GetNewsArticle(), nullptr);

  CNewsHeaderList list;
  ASSERT_TRUE(list.LoadSymbolNews("2330.TW", "20240603", 1));
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 14, FALSE));
  CNewsMarqueeWnd strip;
  strip.SetFonts(font.get(), font.get());
  strip.SetCurrentList(&list);
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::MoveWindow(child, 0, 0, rc.Width(), rc.Height() - 28, TRUE);
  ASSERT_TRUE(strip.Create(view, 9082));
  strip.MoveWindow(0, rc.bottom - 28, rc.Width(), 28);
  strip.SetNews(list);
  strip.ApplySpeedSetting(1);
  strip.SetRunning(1);
  ASSERT_TRUE(PulseUntil({&strip}, [&] { return strip.IsLoaded() && strip.GetScrollPos() > -rc.Width() / 2; }));
  strip.Pause(1);
  auto* item = dynamic_cast<CNewsMarqueeItem*>(strip.GetItems(0).at(0));
  ASSERT_NE(item, nullptr);
  strip.SetScrollPos(0);
  const int x = item->m_rcHeadline.left + 4, y = 14;
  strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  CNewsArticleHtml* article = frame->GetNewsArticle();
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(std::string((LPCSTR)article->GetContent()), "<p>Revenue guidance goes up by a tenth.</p>");
  CString links = CNewsMarqueeWnd::BuildSymbolLinks("2330.TW");
  links.TrimRight();
  if (!links.IsEmpty()) {
    EXPECT_NE(article->GetPage().Find(links), -1);
  }
  ASSERT_NE(article->m_pDockFrame, nullptr);
  EXPECT_TRUE(article->m_pDockFrame->IsWindowVisible());
  CString caption;
  article->m_pDockFrame->GetWindowText(caption);
  EXPECT_EQ(std::string((LPCSTR)caption), "TSMC raises its full-year outlook");
  strip.Pause(0);
  usertest::Pump();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/frame_fullscreen_news_article.png").c_str()));
  }
  strip.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The match-report pane shows the fills of the accounts of its settings that belong to the current
// broker and that the stock manager authorises; new settings listen anew only when the accounts
// or the report kinds changed, not for another order or another speed.
TEST_F(MarqueeStripsTest, TheMatchReportPaneChoosesItsAccountsAndKeepsItsRowsWhenTheyStay) {
  CString broker = "B1";
  BOOL brokerKnown = TRUE;
  CMatchReportAccountHost accounts;
  accounts.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
  accounts.broker = [&](CString* out) {
    *out = broker;
    return brokerKnown;
  };
  RegisterMatchReportPaneMode(nullptr, nullptr, accounts);
  CMainFrameInit init;
  init.frameIndex = 3;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  auto* pane = OpenMatchReportPage(frame);
  ASSERT_NE(pane, nullptr);
  // The pane took the broker of the login for its accounts.
  EXPECT_EQ(std::string((LPCSTR)pane->GetSettings()->m_strBID), "B1");
  const struct {
    std::vector<const char*> accounts;
    const char* bid;
    BOOL brokerKnown;
    std::set<std::string> shown;
  } cases[] = {
      {{"9801-1", "9801-9", "9801-2"}, "B1", TRUE, {"9801-1", "9801-2"}},  // 9801-9 not authorised
      {{"9801-3"}, "B2", TRUE, {}},                                        // another broker's accounts
      {{"9801-4"}, "B2", FALSE, {"9801-4"}},                               // no broker to tell
  };
  for (const auto& c : cases) {
    brokerKnown = c.brokerKnown;
    pane->OnInitialUpdate();  // the broker read again
    CMatchReportModeData chosen;
    chosen.CopyFrom(pane->GetSettings());
    CStringArray list;
    for (const char* a : c.accounts) list.Add(a);
    chosen.SetAccounts(&list);
    chosen.m_strBID = c.bid;
    ASSERT_TRUE(pane->ApplySettings(&chosen));
    EXPECT_EQ(pane->GetShownAccounts(), c.shown) << c.accounts.front();
  }
  brokerKnown = TRUE;
  pane->OnInitialUpdate();
  CMatchReportModeData chosen;
  chosen.CopyFrom(pane->GetSettings());
  CStringArray list;
  list.Add("9801-1");
  list.Add("9801-2");
  chosen.SetAccounts(&list);
  chosen.m_strBID = "B1";
  ASSERT_TRUE(pane->ApplySettings(&chosen));
  CMatchReportGridWnd& grid = pane->GetGrid();
  ASSERT_EQ(grid.AddReports({FillLine("A0001", 'B', "00058500", "00000002", "093015")}, "8450"), 1);
  // The same accounts in another order, and another speed: the rows stay.
  CStringArray reordered;
  reordered.Add("9801-2");
  reordered.Add("9801-1");
  chosen.SetAccounts(&reordered);
  chosen.m_nSpeed = 3;
  ASSERT_TRUE(pane->ApplySettings(&chosen));
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(pane->GetTicker().GetSpeed().GetSpeed(), 6);
  // Another account: the list starts again for the new accounts.
  CStringArray other;
  other.Add("9801-5");
  chosen.SetAccounts(&other);
  ASSERT_TRUE(pane->ApplySettings(&chosen));
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(pane->GetShownAccounts(), std::set<std::string>{"9801-5"});
  // The title band follows its command; without it the list starts at the top.
  const int title = pane->TitleHeight();
  EXPECT_GT(title, 0);
  pane->SendMessage(WM_COMMAND, 9224, 0);
  EXPECT_EQ(pane->TitleHeight(), 0);
  CRect gridRect;
  grid.GetWindowRect(&gridRect);
  pane->ScreenToClient(&gridRect);
  EXPECT_EQ(gridRect.top, 0);
  frame->DestroyWindow();
  usertest::Pump();
  RegisterMatchReportPaneMode(nullptr, nullptr);
}

// A page's match-report pane (pane mode 14) in the full-screen frame: a fill of the simulated
// brokerage reaches it over the push-message module and scrolls on its ticker.
TEST_F(MarqueeStripsTest, AMatchReportPaneScrollsABrokerageFillInTheFullScreenFrame) {
  src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
  ASSERT_TRUE(HalpSetDataSource(&src_));
  sim::SimPeers peers;
  CWnd session, notify;
  CTestPushAccounts accounts;
  std::unique_ptr<CMgrMsg> msg;
  HWND h = nullptr;
  // However the test ends (a failed assertion returns at once), the frame and its pane go
  // before the push-message module they listen to, and the module before the login and the
  // peers.
  struct AtEnd {
    std::function<void()> run;
    ~AtEnd() { run(); }
  } atEnd{[&] {
    if (h && IsWindow(h)) {
      if (CWnd* frame = CWnd::FromHandlePermanent(h)) frame->DestroyWindow();
      usertest::Pump();
    }
    RegisterMatchReportPaneMode(nullptr, nullptr);
    if (msg) {
      EXPECT_TRUE(msg->Connect(0, 0));
      msg->TermPre();
      msg->TermPos();
    }
    YorvMFini();
    msg.reset();
    VornLogout(nullptr);
    VornFini();
    if (notify.GetSafeHwnd()) notify.DestroyWindow();
    if (session.GetSafeHwnd()) session.DestroyWindow();
  }};
  ASSERT_NO_FATAL_FAILURE(StartPushAccount(peers, session, notify, accounts, msg));
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  CMgrMsg* module = msg.get();
  // The brokerage's report table: status 10 is a stock fill. The pane hears the module's push
  // notices as the stock manager's notify list would pass them on.
  CMatchReportAccountHost host;
  host.notify = [module](HWND hWnd, BOOL join) {
    if (join) module->RegisterWnd(kMsgPushNotice, hWnd);
    else module->UnregisterWnd(kMsgPushNotice, hWnd);
  };
  RegisterMatchReportPaneMode([module] { return module; }, [](int) {
    ActReportBook book;
    CActReportInfo info;
    info.Code = 10;
    info.Flags = ACT_HANDLE_FILL;
    book.Add(1, info);
    return book;
  }, host);

  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  // A test that stops early still ends the pane (and its listening) before the module goes.
  struct FrameEnd {
    HWND h;
    ~FrameEnd() {
      if (::IsWindow(h)) ::DestroyWindow(h);
      usertest::Pump();
      RegisterMatchReportPaneMode(nullptr, nullptr);
    }
  } frameEnd{h};
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_TRUE(frame->IsFullScreenWithToolBar());
  auto* pane = OpenMatchReportPage(frame);
  ASSERT_NE(pane, nullptr);
  CMatchReportMarqueeWnd& ticker = pane->GetTicker();
  ASSERT_TRUE(ticker.GetSafeHwnd());
  // A new pane has no accounts of its own: it shows nobody's fills until the user names some.
  EXPECT_TRUE(pane->GetShownAccounts().empty());
  EXPECT_FALSE(pane->IsOwnPush("TSMSG", "9801-1", kMatchReportFillKind));
  CMatchReportModeData chosen;
  chosen.CopyFrom(pane->GetSettings());
  CStringArray named;
  named.Add("9801-1");
  chosen.SetAccounts(&named);
  ASSERT_TRUE(pane->ApplySettings(&chosen));
  EXPECT_TRUE(pane->IsOwnPush("TSMSG", "9801-1", kMatchReportFillKind));
  // The list first (the pane's default), the ticker from the menu's command.
  EXPECT_TRUE(pane->GetGrid().IsWindowVisible());
  EXPECT_FALSE(ticker.IsWindowVisible());
  pane->SendMessage(WM_COMMAND, 9226, 0);
  EXPECT_TRUE(ticker.IsWindowVisible());
  EXPECT_FALSE(pane->GetGrid().IsWindowVisible());
  CRect paneRect, tickerRect;
  pane->GetClientRect(&paneRect);
  ticker.GetClientRect(&tickerRect);
  EXPECT_EQ(tickerRect.Size(), paneRect.Size());
  ASSERT_TRUE(msg->Connect(1, 0));

  ASSERT_TRUE(books.PlaceOrder(PushAccountBuyOrder()).ok());
  ASSERT_TRUE(books.Fill("A0001", 2000, 501).ok());
  const CMatchReportMarqueeItem* shown = nullptr;
  ASSERT_TRUE(PulseUntil({&ticker}, [&] {
    for (CMarqueeItem* item : ticker.GetItems(0))
      if (static_cast<CMatchReportMarqueeItem*>(item)->GetRecord().orderNo == "A0001")
        shown = static_cast<CMatchReportMarqueeItem*>(item);
    // The newest fills have come into view.
    return shown != nullptr && ticker.GetScrollPos() >= -paneRect.Width() + 600;
  })) << "fill shown " << (shown != nullptr) << ", scrolled to " << ticker.GetScrollPos() << " of "
      << -paneRect.Width() + 600;
  EXPECT_EQ(std::string((LPCSTR)shown->GetRecord().priceText), "501.00");
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const bool shots = keep != nullptr && *keep != '\0';
  if (shots) {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/frame_fullscreen_match_report_pane.png").c_str()));
  }
  // The list holds the same fill, under the title band.
  pane->SendMessage(WM_COMMAND, 9225, 0);
  CMatchReportGridWnd& grid = pane->GetGrid();
  EXPECT_TRUE(grid.IsWindowVisible());
  ASSERT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(std::string((LPCSTR)grid.GetRow(0).orderNo), "A0001");
  CRect gridRect;
  grid.GetWindowRect(&gridRect);
  pane->ScreenToClient(&gridRect);
  EXPECT_EQ(gridRect.top, pane->TitleHeight());
  EXPECT_GT(pane->TitleHeight(), 0);
  usertest::Pump();
  if (shots) {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/frame_fullscreen_match_report_list.png").c_str()));
  }
}

}  // namespace
