// The historical-data scheduler: windows on trading days, the persisted settings, the queue of
// scheduled downloads, the downloads' counts, retries and cancels, and a day's download of the
// simulated market's history that a restart does not repeat.
#include "miratholm/sched/HistScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "miratholm/sched/BackHistSource.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/afxwin.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

time_t Local(int y, int mo, int d, int h, int mi) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_isdst = -1;
  return mktime(&t);
}

// A source of items: each job has `count` items; items listed in `failing` never succeed.
class CFakeSource : public IBackHistSource {
 public:
  int count = 50;
  std::map<int, int> countByFreq;
  std::vector<int> failing;
  std::atomic<int> execs{0}, failedExecs{0}, jobs{0};
  std::atomic<bool> block{false}, aborted{false};
  BOOL NewJob(int, int, int, int freq, const CString&, void** job, int* n) override {
    ++jobs;
    *job = this;
    *n = countByFreq.count(freq) ? countByFreq[freq] : count;
    return TRUE;
  }
  BOOL Exec(void*, int index) override {
    ++execs;
    while (block && !aborted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int f : failing)
      if (f == index) {
        ++failedExecs;
        return FALSE;
      }
    return TRUE;
  }
  void Release(void*) override {}
  void Abort(void*) override { aborted = true; }
};

// The scheduler dialog's part: the end of a download goes back to the scheduler.
class CNotifyWnd : public CWnd {
 public:
  CHistScheduler* sched = nullptr;
  std::vector<std::pair<int, CScheduleGroup*>> ended;
  int progress = 0, firstTotal = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HIST_DONE) {
      auto* g = reinterpret_cast<CScheduleGroup*>(lParam);
      ended.emplace_back(static_cast<int>(wParam), g);
      if (sched) sched->OnDownloadEnded(g, static_cast<BOOL>(wParam));
      return 0;
    }
    if (message == WM_HIST_PROGRESS) {
      ++progress;
      if (lParam == 1 && firstTotal == 0) firstTotal = reinterpret_cast<CScheduleGroup*>(wParam)->total;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

const char kConfig[] = R"(<?xml version="1.0"?>
<Configuration><HistData>
  <Exch ID="2" WeekDay="1,7" Holiday="20261224,20261225">
    <Symbol Type="1" Name="Stocks" SubType="">
      <SchGroup ID="3" Name="Daily" Default="1" Time="22:00-02:00">
        <TA ID="7" FreqType="1,2"/>
        <TA ID="8" FreqType="2"/>
      </SchGroup>
      <SchGroup ID="4" Name="" Time="08:00-09:00"><TA ID="1" FreqType="2,3,4"/></SchGroup>
    </Symbol>
  </Exch>
  <Exch WeekDay="1"/>
</HistData></Configuration>)";

class SchedulerTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "sched_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    config = root_ + "/Configuration.xml";
    WriteFile(config, kConfig);
  }
  void TearDown() override {
    wnd.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  void Init(CHistScheduler& s, IBackHistSource* src) {
    s.store.SetKey("Software\\SchedTest");
    s.clock = [this] { return now.load(); };
    s.source = src;
    s.notify = wnd.GetSafeHwnd();
    wnd.sched = &s;
  }
  // A hang guard only, by the clock: a loaded machine takes many seconds for a download that
  // is quick otherwise.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      HeadlessPump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  CNotifyWnd wnd;
  std::string config;
  std::atomic<time_t> now{Local(2026, 12, 23, 23, 0)};  // a Wednesday
};

TEST_F(SchedulerTest, WindowsFallOnTradingDaysThatHaveNotEnded) {
  CHistScheduler s;
  Init(s, nullptr);
  ASSERT_TRUE(s.Load(config));
  CScheduleGroup* g = s.FindGroup(2, 1, 3);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetWindowDuration(), 4 * 3600);
  EXPECT_EQ(g->GetWindowStart(), Local(2026, 12, 23, 22, 0));  // open at 23:00
  EXPECT_EQ(g->DisplayName(), CString("Daily"));
  EXPECT_EQ(s.FindGroup(2, 1, 4)->DisplayName(), CString("GroupID 4"));
  EXPECT_EQ(s.Exchanges().size(), 1u);  // the Exch without ID is skipped
  const struct {
    time_t at;
    const char* text;
    time_t start;
  } cases[] = {
      // 03:00 after the window: the next trading day's, past the holidays and the weekend.
      {Local(2026, 12, 24, 3, 0), "22:00-02:00", Local(2026, 12, 28, 22, 0)},
      {Local(2026, 12, 23, 12, 0), "08:00-09:00", Local(2026, 12, 28, 8, 0)},
      {Local(2026, 12, 23, 8, 30), "08:00-09:00", Local(2026, 12, 23, 8, 0)},
      {Local(2026, 12, 23, 8, 30), "08:00", Local(2026, 12, 23, 8, 0)},  // to midnight
  };
  for (const auto& c : cases) {
    now = c.at;
    time_t start = 0;
    int duration = 0;
    g->ParseWindow(c.text, &start, &duration);
    EXPECT_EQ(start, c.start) << c.text;
  }
  time_t start = 1;
  int duration = 1;
  g->ParseWindow("", &start, &duration);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(duration, 0);
  // Advancing from Wednesday's window: Thursday and Friday are holidays, then the weekend.
  now = Local(2026, 12, 23, 23, 0);
  g->SetWindow(Local(2026, 12, 23, 22, 0), 4 * 3600);
  g->AdvanceWindow();
  EXPECT_EQ(g->GetWindowStart(), Local(2026, 12, 28, 22, 0));
  // The persisted names.
  EXPECT_EQ(g->tas[0]->ValueName(), CString("2,1,3,7,12"));
  g->SetWindow(Local(2026, 12, 23, 22, 0), 4 * 3600);
  CString saved;
  ASSERT_TRUE(s.store.GetString("HistSchTime", "2,1,3", &saved));
  EXPECT_EQ(saved, CString("22:00-02:00"));
  // One data set that never completed: no last update, even with the other done today.
  g->tas[1]->SetLastCompletion(now);
  EXPECT_EQ(g->GetLastUpdate(), -1);
  EXPECT_EQ(g->GetState(), 3);  // policy 0
  g->SetPolicy(1);
  EXPECT_EQ(g->GetState(), 1);
  g->tas[0]->SetLastCompletion(now);
  EXPECT_EQ(g->GetState(), 2);
}

TEST_F(SchedulerTest, DownloadsCountItemsRetryThreeTimesAndRunOneAtATime) {
  CFakeSource src;
  src.countByFreq = {{1, 50}, {2, 20}};
  src.failing = {5};
  CHistScheduler s;
  Init(s, &src);
  ASSERT_TRUE(s.Load(config));
  CScheduleGroup* a = s.FindGroup(2, 1, 3);
  CScheduleGroup* b = s.FindGroup(2, 1, 4);
  now = Local(2026, 12, 23, 8, 30);  // both windows open at once: 22:00 moved back below
  a->SetWindow(Local(2026, 12, 23, 8, 0), 3600);
  b->SetWindow(Local(2026, 12, 23, 8, 0), 3600);
  a->SetPolicy(1);
  b->SetPolicy(1);
  src.block = true;
  s.Tick(true);
  // Both queued, the first added runs, the other waits.
  ASSERT_NE(a->Download(), nullptr);
  EXPECT_EQ(b->Download(), nullptr);
  EXPECT_EQ(a->GetState(), 0);
  EXPECT_EQ(b->GetState(), 4);
  EXPECT_EQ(s.Queue().Groups(), (std::vector<CScheduleGroup*>{a, b}));
  src.block = false;
  ASSERT_TRUE(PumpUntil([&] { return !wnd.ended.empty(); }));
  // The total comes from the first job: 2 frequencies x 50 items x 2 data sets.
  EXPECT_EQ(wnd.ended[0], (std::pair<int, CScheduleGroup*>{1, a}));
  EXPECT_EQ(wnd.firstTotal, 2 * 50 * 2);
  EXPECT_TRUE(IsSameLocalDay(a->GetLastUpdate(), now));
  DWORD last = 0;
  ASSERT_TRUE(s.store.GetDword("HistLastDuty", "2,1,3,7,12", &last));
  EXPECT_EQ(static_cast<time_t>(last), now.load());
  // The end let the second group run; the first's window moved to the next trading day.
  EXPECT_EQ(a->GetWindowStart(), Local(2026, 12, 28, 8, 0));
  ASSERT_TRUE(PumpUntil([&] { return wnd.ended.size() == 2; }));
  EXPECT_EQ(wnd.ended[1].second, b);
  EXPECT_TRUE(s.Queue().Groups().empty());
  // Item 5 failed three passes in each of the three jobs of both groups, and no fourth. Counted
  // only now: the second group starts as the first ends and may be under way by the first end.
  EXPECT_EQ(src.failedExecs, 2 * 9);
}

TEST_F(SchedulerTest, ADownloadStillRunningWhenItsWindowEndsIsCancelled) {
  CFakeSource src;
  src.block = true;
  CHistScheduler s;
  Init(s, &src);
  ASSERT_TRUE(s.Load(config));
  CScheduleGroup* a = s.FindGroup(2, 1, 4);
  now = Local(2026, 12, 23, 8, 30);
  a->SetWindow(Local(2026, 12, 23, 8, 0), 3600);
  a->SetPolicy(1);
  s.Tick(true);
  ASSERT_NE(a->Download(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return src.execs > 0; }));  // inside an item
  now = Local(2026, 12, 23, 9, 30);
  s.Tick(true);  // outside the window: the scheduled download is cancelled
  EXPECT_TRUE(src.aborted);
  ASSERT_TRUE(PumpUntil([&] { return !wnd.ended.empty(); }));
  EXPECT_EQ(wnd.ended[0].first, 0);
  EXPECT_EQ(a->Download(), nullptr);
  EXPECT_FALSE(a->IsQueued());
  EXPECT_EQ(a->GetLastUpdate(), -1);
  EXPECT_EQ(a->GetWindowStart(), Local(2026, 12, 28, 8, 0));
}

TEST_F(SchedulerTest, DownloadsTheSimulatedMarketsHistoryOnTimeAndNotAgainAfterARestart) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 2;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  const std::string folder = root_ + "/HistData";
  CQuoteBackHistSource src(&market, folder);
  WriteFile(config, R"(<Configuration><HistData><Exch ID="1" WeekDay="1,7">
      <Symbol Type="1" Name="Listed" SubType=""><SchGroup ID="1" Name="Day bars" Time="08:00-09:00">
      <TA ID="1" FreqType="2"/></SchGroup></Symbol></Exch></HistData></Configuration>)");
  now = Local(2026, 12, 23, 7, 59);
  {
    CHistScheduler s;
    Init(s, &src);
    ASSERT_TRUE(s.Load(config));
    CScheduleGroup* g = s.FindGroup(1, 1, 1);
    ASSERT_NE(g, nullptr);
    g->SetPolicy(1);
    ASSERT_TRUE(s.Start(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HeadlessPump();
    EXPECT_EQ(g->Download(), nullptr);  // not yet time
    now = Local(2026, 12, 23, 8, 0);
    ASSERT_TRUE(PumpUntil([&] { return !wnd.ended.empty(); }));
    EXPECT_EQ(wnd.ended[0].first, 1);
    EXPECT_GT(wnd.progress, 1);
    s.Stop();
  }
  // Every listed stock's day bars, whole files only.
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(e.path().extension(), ".csv") << e.path();
    ++files;
  }
  EXPECT_GT(files, 10);
  std::ifstream bars(CQuoteBackHistSource::BarsFile(folder, 1, 2, "2330.TW"));
  std::string line;
  ASSERT_TRUE(std::getline(bars, line));
  EXPECT_TRUE(line.size() > 9 && line[8] == ',') << line;  // yyyymmdd,...

  // The program starts again the same day, inside the window: the download is not repeated and
  // the window already stands on the next trading day.
  wnd.ended.clear();
  now = Local(2026, 12, 23, 8, 10);
  CHistScheduler again;
  Init(again, &src);
  ASSERT_TRUE(again.Load(config));
  CScheduleGroup* g = again.FindGroup(1, 1, 1);
  EXPECT_EQ(g->GetPolicy(), 1);
  EXPECT_TRUE(IsSameLocalDay(g->GetLastUpdate(), Local(2026, 12, 23, 8, 0)));
  EXPECT_EQ(g->GetWindowStart(), Local(2026, 12, 24, 8, 0));
  again.Tick(true);
  EXPECT_EQ(g->Download(), nullptr);
}

// A look takes a window's end second as inside it; only a look after the end moves the window
// on, to the next trading day of its exchange.
TEST_F(SchedulerTest, ALookMovesOnlyAWindowThatHasEnded) {
  CHistScheduler s;
  Init(s, nullptr);
  ASSERT_TRUE(s.Load(config));
  CScheduleGroup* a = s.FindGroup(2, 1, 3);
  a->SetPolicy(0);
  const time_t wed = Local(2026, 12, 23, 0, 0);
  const struct {
    time_t now, start, after;
    const char* what;
  } cases[] = {
      {wed + 7 * 3600, wed + 8 * 3600, wed + 8 * 3600, "before the start"},
      {wed + 8 * 3600 + 5, wed + 8 * 3600, wed + 8 * 3600, "inside"},
      {wed + 9 * 3600, wed + 8 * 3600, wed + 8 * 3600, "the end's second is inside"},
      {wed + 9 * 3600 + 1, wed + 8 * 3600, Local(2026, 12, 28, 8, 0), "after the end: past the holidays and the weekend"},
      {wed + 12 * 3600, wed - 16 * 3600, wed + 8 * 3600, "a day behind"},
  };
  for (const auto& c : cases) {
    a->SetWindow(c.start, 3600);
    now = c.now;
    s.Tick(true);
    EXPECT_EQ(a->GetWindowStart(), c.after) << c.what;
  }
}

// A stop ends the thread's wait at once, whatever its length.
TEST_F(SchedulerTest, AStopEndsTheWaitAtOnce) {
  CFakeSource src;
  CHistScheduler s;
  Init(s, &src);
  s.clock = nullptr;
  ASSERT_TRUE(s.Start());
  s.Stop();
  EXPECT_FALSE(s.IsRunning());
  ASSERT_TRUE(s.Start());
  s.Stop();
  EXPECT_FALSE(s.IsRunning());
}

// With a clock on a pinned day that runs at the real pace: the look after a window's edge
// starts the first download, the look after a window was changed the second.
TEST_F(SchedulerTest, AWindowsEdgeAndAChangedWindowStartTheirDownloadsAtTheNextLook) {
  CFakeSource src;
  src.count = 3;
  CHistScheduler s;
  Init(s, &src);
  const auto t0 = std::chrono::steady_clock::now();
  const time_t base = Local(2026, 12, 23, 8, 0) - 1;  // a Wednesday, a second before the window
  s.clock = [t0, base] {
    return base + static_cast<time_t>(
                      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count());
  };
  ASSERT_TRUE(s.Load(config));
  CScheduleGroup* a = s.FindGroup(2, 1, 4);  // 08:00-09:00
  CScheduleGroup* b = s.FindGroup(2, 1, 3);  // 22:00-02:00, policy 0
  ASSERT_EQ(a->GetWindowStart(), base + 1);
  a->SetPolicy(1);
  ASSERT_TRUE(s.Start(10));
  ASSERT_TRUE(PumpUntil([&] { return !wnd.ended.empty(); }));
  EXPECT_EQ(wnd.ended[0], (std::pair<int, CScheduleGroup*>{1, a}));
  EXPECT_GE(s.Now(), base + 1);
  b->SetWindow(s.Now() - 60, 3600);
  b->SetPolicy(1);
  ASSERT_TRUE(PumpUntil([&] { return wnd.ended.size() == 2; }));
  EXPECT_EQ(wnd.ended[1], (std::pair<int, CScheduleGroup*>{1, b}));
  s.Stop();
}

}  // namespace
