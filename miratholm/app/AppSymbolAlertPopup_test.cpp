// The symbol-alert pop-up: where it goes, what it says, and how a session's main frames and the
// alert data service drive it.
#include "miratholm/app/AppRun_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"

// The symbol-alert pop-up goes where the anchor is, kept on its monitor and off the mini window.
TEST(SymbolAlertPopup, PlacedOnTheMonitorAndBesideTheMiniWindow) {
  const RECT screen = {0, 0, 1024, 768}, lowered = {0, 100, 1024, 768};
  const RECT miniLeft = {150, 80, 390, 200}, miniRight = {600, 80, 840, 200};
  const struct {
    SIZE size;
    POINT anchor;
    const RECT* monitor;
    const RECT* mini;
    int placement;
    POINT want;
  } cases[] = {
      {{200, 60}, {100, 100}, &screen, nullptr, 0, {100, 100}},
      {{200, 60}, {100, 740}, &screen, nullptr, 0, {100, 664}},   // above the anchor
      {{200, 760}, {100, 20}, &screen, nullptr, 0, {100, 16}},    // but never above the top
      {{200, 60}, {100, 50}, &lowered, nullptr, 0, {100, 100}},   // the monitor's top edge
      {{200, 60}, {900, 100}, &screen, nullptr, 0, {684, 100}},   // left of the anchor
      {{200, 60}, {100, 100}, &screen, &miniLeft, 1, {390, 100}},
      {{200, 60}, {100, 100}, &screen, &miniLeft, 2, {-50, 100}},
      {{200, 60}, {100, 100}, &screen, &miniLeft, 0, {390, 100}},  // no room on its left
      {{200, 60}, {500, 100}, &screen, &miniRight, 0, {400, 100}},
      {{200, 60}, {100, 400}, &screen, &miniLeft, 1, {100, 400}},  // not over it
  };
  for (const auto& c : cases) {
    const POINT at = PlaceSymbolAlertPopup(c.size, c.anchor, *c.monitor, c.mini, c.placement);
    EXPECT_EQ(at.x, c.want.x) << c.anchor.x << "," << c.anchor.y << " " << c.placement;
    EXPECT_EQ(at.y, c.want.y) << c.anchor.x << "," << c.anchor.y << " " << c.placement;
  }
  // A left side off the monitor: the mini symbol pop-up moves onto its left edge, the alert
  // pop-up keeps its place.
  EXPECT_EQ(PlaceSymbolAlertPopup({200, 60}, {-50, 100}, screen, nullptr, 0, TRUE).x, 0);
  EXPECT_EQ(PlaceSymbolAlertPopup({200, 60}, {-50, 100}, screen, nullptr, 0).x, -50);
}

// The symbol-alert pop-up moves above the session's pop-ups it would cover, as they stack.
TEST(SymbolAlertPopup, StacksAboveTheSessionsPopupsItWouldCover) {
  const SIZE size{200, 60};
  const std::vector<CRect> column = {CRect(742, 540, 1024, 708), CRect(742, 372, 1024, 540)};
  const struct {
    POINT topLeft;
    std::vector<CRect> shown;
    POINT want;
  } cases[] = {
      {{824, 648}, {}, {824, 648}},
      {{824, 648}, {column[0]}, {824, 480}},   // above the one it covered
      {{824, 648}, column, {824, 312}},        // above the column
      {{100, 648}, column, {100, 648}},        // covers none
  };
  for (const auto& c : cases) {
    const POINT at = StackSymbolAlertPopup(size, c.topLeft, c.shown);
    EXPECT_EQ(at.x, c.want.x) << c.topLeft.x << " " << c.shown.size();
    EXPECT_EQ(at.y, c.want.y) << c.topLeft.x << " " << c.shown.size();
  }
}

// The pop-up names the alert once: a message that starts with the sensor's name (as the
// simulated sensors' do) stands alone, any other follows the name. A symbol the quote library
// does not know (none here) is named by its id.
TEST(SymbolAlertPopup, TextNamesTheAlertOnce) {
  const struct {
    const char *symbol, *name, *message;
    int triggerDate, triggerTime, time;
    const char* want;
  } cases[] = {
      {"2207.TW", "爆量", "爆量 12", 20250102, 90210, 0, "09:02:10 2207.TW 爆量 12"},
      {"2207.TW", "爆量", "", 20250102, 90210, 0, "09:02:10 2207.TW 爆量"},
      {"2330.TW", "", "創新高 1380.00", 0, 0, 101500, "10:15:00 2330.TW 創新高 1380.00"},
      {"", "爆量", "", 0, 0, 0, "爆量"},
      {"2330.TW", "New high", "above 600", 0, 0, 93015, "09:30:15 2330.TW New high above 600"},
  };
  for (const auto& c : cases) {
    KelvoSymbolAlertCenterDataItem item;
    item.symbol = c.symbol;
    item.sensorName = c.name;
    item.message = c.message;
    item.triggerDate = c.triggerDate;
    item.triggerTime = c.triggerTime;
    item.time = c.time;
    EXPECT_STREQ(SymbolAlertPopupText(item), c.want) << c.message;
  }
}

// A main frame's requests to the pop-up: made by the first show, then shown, updated, given an
// option and hidden; a hidden one takes no update, and one placed before stays where it was.
TEST_F(AppRun, SymbolAlertPopupFollowsTheFramesRequests) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  SymbolAlertPopupRequest r;
  for (int command : {0, 3, 4}) {
    r.command = command;
    EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  }
  EXPECT_EQ(mgr->GetSymbolAlertPopup(), nullptr) << "only a show makes it";
  int alert = 0;
  r = {};
  r.command = 2;
  r.text = "2330.TW above 600";
  r.x = 100;
  r.y = 120;
  r.alert = &alert;
  r.opacity = 90;
  ASSERT_TRUE(mgr->OnSymbolAlertPopup(&r));
  CSymbolAlertPopup* popup = mgr->GetSymbolAlertPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_STREQ(popup->GetText(), "2330.TW above 600");
  EXPECT_EQ(popup->GetAlert(), &alert);
  EXPECT_EQ(r.opacity, 255);
  CRect rc;
  popup->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(100, 120));
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(popup->GetSafeHwnd(), (std::string(keep) + "/symbol-alert-popup.png").c_str()));
  }

  r = {};
  r.command = 0;
  r.option1 = 1;
  r.option2 = 2;
  r.opacity = 128;
  EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  EXPECT_EQ(popup->Option1(), 1);
  EXPECT_EQ(popup->Option2(), 2);
  EXPECT_EQ(popup->Opacity(), 128);
  r.command = 4;
  r.option1 = 5;
  r.option2 = 7;
  EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  EXPECT_EQ(popup->Option1(), 1);
  EXPECT_EQ(popup->Option2(), 7);
  r.command = 3;
  EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  EXPECT_FALSE(popup->IsWindowVisible());
  r.command = 0;
  r.option1 = 9;
  EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  EXPECT_EQ(popup->Option1(), 1) << "hidden: no update";
  r.command = 2;
  r.x = r.y = 300;
  EXPECT_TRUE(mgr->OnSymbolAlertPopup(&r));
  EXPECT_EQ(mgr->GetSymbolAlertPopup(), popup);
  popup->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(100, 120));
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// An alert pop-up asked for where a main frame's report pane shows (the fills the user reads)
// stands clear of it.
TEST_F(AppRun, TheSymbolAlertPopupCoversNoReportPane) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  HeadlessPump();
  CTradePane* pane = frame->GetDockingPaneManager()->FindTradePane(kIdTradeReportPane);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetReportWnd(), nullptr);
  ASSERT_TRUE(pane->GetReportWnd()->IsWindowVisible()) << "the report pane shows at the frame's bottom";
  CRect report;
  pane->GetReportWnd()->GetWindowRect(&report);
  ASSERT_GT(report.Height(), 40);
  int alert = 0;
  SymbolAlertPopupRequest r;
  r.command = 2;
  r.text = "2330.TW above 600";
  r.alert = &alert;
  // Asked for over the report pane's lower right part.
  r.x = report.right - 200;
  r.y = report.bottom - 40;
  ASSERT_TRUE(mgr->OnSymbolAlertPopup(&r));
  CSymbolAlertPopup* popup = mgr->GetSymbolAlertPopup();
  ASSERT_NE(popup, nullptr);
  CRect rc, overlap;
  popup->GetWindowRect(&rc);
  EXPECT_FALSE(overlap.IntersectRect(&rc, &report)) << rc.left << "," << rc.top << " over the report pane at " << report.left
                                                    << "," << report.top << "-" << report.right << "," << report.bottom;
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The alerts the alert data service brings (the sensor alerts the quote service relays among
// them) open the pop-up in the corner of the first frame's monitor with the newest one's text;
// a record told before, or an older alert given again by a refresh, does not come back.
TEST_F(AppRun, NewSymbolAlertsOpenThePopup) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  ASSERT_TRUE(mgr->AttachAlertLibraries());
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  ASSERT_NE(handle, nullptr);
  auto alert = [](const char* id, int time, const char* symbol, const char* message) {
    auto item = std::make_shared<KelvoSymbolAlertCenterDataItem>();
    item->recordId = id;
    item->symbol = symbol;
    item->sensorName = "New high";
    item->message = message;
    // Later than any alert the simulated sensors raise meanwhile: those are older news.
    item->triggerDate = 20991231;
    item->triggerTime = time;
    return item;
  };
  auto shown = [&] { return mgr->GetSymbolAlertPopup() && mgr->GetSymbolAlertPopup()->IsWindowVisible(); };
  auto showing = [&](const char* text) {
    return [&shown, &mgr, text] { return shown() && CString(mgr->GetSymbolAlertPopup()->GetText()) == text; };
  };
  auto hide = [&] {
    SymbolAlertPopupRequest r;
    r.command = 3;
    mgr->OnSymbolAlertPopup(&r);
  };

  // A sensor's message names the alert itself, as the simulated sensors' messages do; the symbol
  // is named as the market names it.
  auto first = alert("r1", 93015, "2330.TW", "New high above 600");
  ASSERT_TRUE(handle->AddRecord(alert("r0", 93000, "2317.TW", "above 100")));
  ASSERT_TRUE(handle->AddRecord(first));
  const CString tsmc = CString("09:30:15 ") + ACP("台積電") + " New high above 600";
  Pump(showing(tsmc));
  ASSERT_TRUE(shown());
  CSymbolAlertPopup* popup = mgr->GetSymbolAlertPopup();
  EXPECT_STREQ(popup->GetText(), tsmc);
  EXPECT_EQ(popup->GetAlert(), first.get());
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(mgr->MainFrames().front(), MONITOR_DEFAULTTOPRIMARY), &mi));
  CRect rc;
  popup->GetWindowRect(&rc);
  // In the work area's corner, or over the frame's report pane when that pane is there.
  CPoint corner(mi.rcWork.right - 16, mi.rcWork.bottom - 16);
  auto* main = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(main, nullptr);
  CTradePane* reports = main->GetDockingPaneManager()->FindTradePane(kIdTradeReportPane);
  if (reports != nullptr && reports->GetReportWnd() != nullptr && reports->GetReportWnd()->IsWindowVisible()) {
    CRect pane, at(corner - CSize(rc.Width(), rc.Height()), corner), overlap;
    reports->GetReportWnd()->GetWindowRect(&pane);
    if (overlap.IntersectRect(&pane, &at)) corner.y = pane.top - 16;
  }
  EXPECT_EQ(rc.BottomRight(), corner);

  // Not news: the same record (a refresh's copy of it) and an alert older than the one shown.
  hide();
  handle->Reset();
  EXPECT_TRUE(handle->AddRecord(alert("r1", 93015, "2330.TW", "New high above 600")));
  EXPECT_TRUE(handle->AddRecord(alert("r2", 92959, "2454.TW", "above 900")));
  HeadlessPump();
  EXPECT_FALSE(popup->IsWindowVisible());
  ASSERT_TRUE(handle->AddRecord(alert("r3", 93100, "0050.TW", "")));
  const CString etf = CString("09:31:00 ") + ACP("元大台灣50") + " New high";
  Pump(showing(etf));
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_STREQ(popup->GetText(), etf);

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The alert reset timer clears the day's alerts from the alert data service once a morning
// (07:00:00-07:09:59); 07:10 re-arms it for the next day.
TEST_F(AppRun, TheAlertResetTimerClearsTheDaysAlertsOnceAMorning) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_TRUE(mgr->AttachAlertLibraries());
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  ASSERT_NE(handle, nullptr);
  // The logged-in service's worker reads the day from the alert server, which replaces what is
  // held: the test counts only its own records, so the worker goes first.
  LogoutKelvoSymbolAlertData();
  int n = 0;
  auto add = [&] {
    auto item = std::make_shared<KelvoSymbolAlertCenterDataItem>();
    item->recordId = ("r" + std::to_string(++n)).c_str();
    item->symbol = "2330.TW";
    item->triggerDate = 20261229;
    item->triggerTime = 90000 + n;
    ASSERT_TRUE(handle->AddRecord(item));
  };
  auto count = [] { return GetIKelvoSymbolAlertData()->GetSymbolAlerts("2330.TW").size(); };
  struct Step {
    int x;
    size_t left;
  } steps[] = {{65959, 1}, {70300, 0}, {70600, 1}, {71000, 1}, {70000, 0}, {72000, 1}};
  for (const Step& s : steps) {
    add();
    mgr->OnAlertResetTick(s.x);
    EXPECT_EQ(count(), s.left) << s.x;
    if (count() != 0) handle->Reset();
  }
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}
