// The trading sessions and the time axis, the bucket width, and the fold of a day's deals into
// seconds buckets: on one thread, on the worker, and stopped part-way.
#include "miratholm/tick/TickSessions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <map>
#include <thread>

#include "miratholm/tick/CSecsJob.h"

namespace {

struct Deal {
  long time, price, volume;
};

// A fixture series; a price of 0 is not a valid price (left out of every bucket).
class FakeSeries : public ITickFoldSource {
 public:
  std::vector<Deal> deals;
  std::set<int> excluded;
  // Called before every read of a tick's usability: the tests stop a job at a tick with it.
  std::function<void(int)> onUsable;
  int Count() const override { return static_cast<int>(deals.size()); }
  long Time(int i) const override { return deals[static_cast<size_t>(i)].time; }
  long Price(int i) const override { return deals[static_cast<size_t>(i)].price; }
  long Volume(int i) const override { return deals[static_cast<size_t>(i)].volume; }
  bool Usable(int i) const override {
    if (onUsable) onUsable(i);
    return !excluded.count(i) && Time(i) >= 1 && Time(i) <= 86400 && Price(i) > 0;
  }
};

TickSessionTable TaiwanDay() {
  const int times[4] = {9001330, 0, 0, 0};
  return BuildTickSessions(times, 7);
}

// A simulated day: a deal every few seconds, prices wandering, a few bad records among them.
FakeSeries SimulatedDay(int n) {
  FakeSeries s;
  unsigned seed = 7;
  long t = 32400, price = 5000;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    t += static_cast<long>(seed >> 16) % 3;  // 0..2 seconds apart, several deals per second
    if (t > 49020) t = 49020;
    price += static_cast<long>((seed >> 8) % 5) - 2;
    long volume = static_cast<long>((seed >> 4) % 50) + 1;
    if (i % 997 == 0) volume = -5;  // a negative volume counts as 0
    s.deals.push_back({t, i % 1499 == 3 ? 0 : price, volume});
  }
  return s;
}

// What every bucket must hold, counted directly.
std::map<int, CSecsBucket> DirectCount(const FakeSeries& s, const TickSessionTable& sessions, int width) {
  std::map<int, CSecsBucket> out;
  for (int i = 0; i < s.Count(); ++i) {
    if (!s.Usable(i)) continue;
    const int k = SecsBucketOfTime(sessions, width, static_cast<unsigned>(s.Time(i)));
    if (k < 0) continue;
    CSecsBucket& b = out[k];
    const int p = static_cast<int>(s.Price(i)), v = s.Volume(i) > 0 ? static_cast<int>(s.Volume(i)) : 0;
    if (!b.InUse()) {
      b.nTime = static_cast<int>(s.Time(i));
      b.nOpen = b.nHigh = b.nLow = p;
      b.nFirstTick = static_cast<unsigned>(i);
    }
    b.nHigh = std::max(b.nHigh, p);
    b.nLow = std::min(b.nLow, p);
    b.nClose = p;
    b.nVolume += v;
    b.nEndTick = i + 1;
  }
  return out;
}

void ExpectEqualToDirect(const std::vector<CSecsBucket>& buckets, const std::map<int, CSecsBucket>& direct) {
  for (size_t k = 0; k < buckets.size(); ++k) {
    auto it = direct.find(static_cast<int>(k));
    if (it == direct.end()) {
      EXPECT_FALSE(buckets[k].InUse()) << k;
      continue;
    }
    EXPECT_TRUE(buckets[k] == it->second) << "bucket " << k << ": " << buckets[k].nVolume << " vs " << it->second.nVolume;
  }
}

}  // namespace

TEST(TickSessions, TableFromTradeTimes) {
  const TickSessionTable one = TaiwanDay();
  ASSERT_EQ(1, one.Count());
  EXPECT_EQ(32400u, one.starts[0]);
  EXPECT_EQ(49020u, one.ends[0]);  // 13:30 and the 7 minutes after the close
  // Two sessions: only the last keeps the minutes after the close; a 0 ends the list.
  const int hk[4] = {9301200, 13001600, 0, 17001800};
  const TickSessionTable two = BuildTickSessions(hk, 10);
  ASSERT_EQ(2, two.Count());
  EXPECT_EQ(43200u, two.ends[0]);
  EXPECT_EQ(58200u, two.ends[1]);
  EXPECT_EQ(9000u + 11400u, two.TotalLength());
  const int none[4] = {static_cast<int>(0x80000000u), 9001330, 0, 0};
  EXPECT_EQ(0, BuildTickSessions(none, 7).Count());
}

TEST(TickSessions, TimeAxisLeavesTheGapsOut) {
  const int hk[4] = {9301200, 13001600, 0, 0};
  const TickSessionTable s = BuildTickSessions(hk, 0);  // 9000 s and 10800 s
  struct Case {
    unsigned t;
    int x;
  } cases[] = {{34200, 0}, {43200, 454}, {45000, 454}, {46800, 454}, {57600, 1000}, {60000, 1000}, {30000, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.x, TickTimeToX(s, c.t, 0, 1001)) << c.t;
  // One session clamps a time into it; told so, a time after its end goes to the left edge.
  const int one[4] = {9001330, 0, 0, 0};
  const TickSessionTable day = BuildTickSessions(one, 0);
  struct Clamp {
    unsigned t;
    bool afterEndLeft;
    int x;
  } clamps[] = {{28800, false, 0}, {50400, false, 99}, {50400, true, 0}, {28800, true, 0}, {48600, true, 99}};
  for (const Clamp& c : clamps) EXPECT_EQ(c.x, TickTimeToX(day, c.t, 0, 100, c.afterEndLeft)) << c.t << " " << c.afterEndLeft;
  EXPECT_EQ(0, TickTimeToX(TaiwanDay(), 1000, 0, 100));
  EXPECT_EQ(99, TickTimeToX(TaiwanDay(), 86000, 0, 100));
}

// Edges of the day: before the open, in the Hong Kong lunch break, at the close auction and in a
// futures night session across midnight, a time maps inside the day or to no bucket at all.
TEST(TickSessions, EdgesOfTheDayStayInsideTheBuckets) {
  const int hk[4] = {9301200, 13001600, 0, 0};
  const TickSessionTable day = BuildTickSessions(hk, 10);  // ends 12:00 and 16:10
  const int buckets = static_cast<int>(day.TotalLength() / 5 + 1);
  const int night[4] = {15000500, 0, 0, 0};
  const TickSessionTable futures = BuildTickSessions(night, 0);
  ASSERT_EQ(1, futures.Count());
  EXPECT_EQ(54000u, futures.starts[0]);
  EXPECT_EQ(18000u + 86400u, futures.ends[0]);
  EXPECT_EQ(14u * 3600u, futures.TotalLength());
  struct Case {
    const TickSessionTable* s;
    unsigned t;
    int bucket;
  } cases[] = {{&day, 30000, -1},                 // before the open
               {&day, 34200, 0},                  // the open
               {&day, 45000, -1},                 // the lunch break
               {&day, 58200, buckets - 1},        // the end of the close auction
               {&day, 58201, -1},                 // after it
               {&futures, 54000, 0},              // the night session's start
               {&futures, 3600, 10 * 720},        // 01:00, ten hours in
               {&futures, 18000, 14 * 720},       // 05:00, its end
               {&futures, 30000, -1}};            // the morning after
  for (const Case& c : cases) {
    const int k = SecsBucketOfTime(*c.s, 5, c.t);
    EXPECT_EQ(c.bucket, k) << c.t;
    EXPECT_LT(k, static_cast<int>(c.s->TotalLength() / 5 + 1)) << c.t;
  }
  EXPECT_EQ(500, TickTimeToX(futures, 54000 + 7 * 3600, 0, 1001));  // 22:00, half way
  EXPECT_EQ(1000, TickTimeToX(futures, 18000, 0, 1001));
}

// The time at an x inverts the time axis: the edges give the first start and the last end, the
// gap is left out, a night session's times run on past 24:00.
TEST(TickSessions, TimeAtAnXInvertsTheAxis) {
  const int two[4] = {9001200, 13301600, 0, 0};
  const TickSessionTable day = BuildTickSessions(two, 0);  // 10800 s and 9000 s
  const int night[4] = {15000500, 0, 0, 0};
  const TickSessionTable futures = BuildTickSessions(night, 0);
  struct Case {
    const TickSessionTable* s;
    int x;
    unsigned t;
  } cases[] = {{&day, -5, 32400},       {&day, 0, 32400},  {&day, 999, 57600}, {&day, 2000, 57600},
               {&day, 545, 48600 + 1}, {&day, 300, 32400 + 300 * 19800 / 999},
               {&futures, 500, 54000 + 25225}, {&futures, 999, 18000 + 86400}};
  for (const Case& c : cases) EXPECT_EQ(c.t, TickXToTime(*c.s, c.x, 0, 1000)) << c.x;
  // Back and forth lands on the same x or, the time truncated, the one before.
  for (int x = 0; x < 1000; x += 37) {
    EXPECT_NEAR(x - 0.5, TickTimeToX(day, TickXToTime(day, x, 0, 1000), 0, 1000), 0.5) << x;
    EXPECT_NEAR(x - 0.5, TickTimeToX(futures, TickXToTime(futures, x, 0, 1000) % 86400, 0, 1000), 0.5) << x;
  }
  EXPECT_EQ(0u, TickXToTime(TickSessionTable(), 10, 0, 1000));
}

TEST(TickSessions, BucketWidthForTheScreen) {
  struct Case {
    int screen;
    unsigned total;
    int width;
  } cases[] = {{1920, 5 * 1920, 5},  {1920, 6 * 1920, 5},  {1920, 9 * 1920, 10}, {1920, 13 * 1920, 10},
               {1920, 14 * 1920, 15}, {1920, 18 * 1920, 15}, {1920, 19 * 1920, 20}, {1920, 27 * 1920, 20},
               {1920, 28 * 1920, 30}, {1920, 30 * 1920, 30}, {1920, 31 * 1920, 60}, {0, 1000, 0},
               {1920, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.width, ChooseMergeSecs(c.screen, c.total)) << c.total / 1920;
}

TEST(TickSecsBuckets, FoldingADayEqualsADirectCount) {
  const TickSessionTable day = TaiwanDay();
  for (int width : {5, 30}) {
    FakeSeries s = SimulatedDay(9000);
    s.excluded = {10, 11, 4000};
    std::vector<CSecsBucket> buckets(day.TotalLength() / static_cast<unsigned>(width) + 1);
    CSecsFolder folder(s, day, width);
    int used = 0;
    for (int j = 0; j < s.Count(); ++j) folder.Fold(buckets, j, &used);
    const auto direct = DirectCount(s, day, width);
    ExpectEqualToDirect(buckets, direct);
    EXPECT_EQ(direct.rbegin()->first + 1, used);
    // Folding the newest deals again changes nothing.
    const std::vector<CSecsBucket> before = buckets;
    for (int j = s.Count() - 50; j < s.Count(); ++j) folder.Fold(buckets, j, &used);
    EXPECT_TRUE(before == buckets);
  }
}

TEST(TickSecsBuckets, LateDealOpensItsBucket) {
  const TickSessionTable day = TaiwanDay();
  FakeSeries s;
  s.deals = {{32400, 100, 1}, {32401, 101, 2}, {32402, 102, 3}};
  std::vector<CSecsBucket> buckets(10);
  CSecsFolder folder(s, day, 5);
  int used = 0;
  folder.Fold(buckets, 2, &used);
  folder.Fold(buckets, 0, &used);  // an earlier deal after a later one
  EXPECT_EQ(100, buckets[0].nOpen);
  EXPECT_EQ(102, buckets[0].nClose);
  EXPECT_EQ(6, buckets[0].nVolume);  // deals 0..2, deal 1 counted on the way
  EXPECT_EQ(0u, buckets[0].nFirstTick);
  EXPECT_EQ(3, buckets[0].nEndTick);
  // Whether a fold moved the bucket's drawn prices: a deal folded again always; a later deal
  // only with a price outside the range or off the close.
  struct Step {
    int time, price;
    bool moved;
  } steps[] = {{32403, 102, false}, {32403, 101, true}, {32403, 101, false}, {32404, 99, true}};
  for (const Step& st : steps) {
    s.deals.push_back({st.time, st.price, 1});
    bool moved = !st.moved;
    EXPECT_EQ(0, folder.Fold(buckets, static_cast<int>(s.deals.size()) - 1, &used, &moved));
    EXPECT_EQ(st.moved, moved) << st.price;
  }
  bool again = false;
  folder.Fold(buckets, 1, &used, &again);
  EXPECT_TRUE(again);
  EXPECT_EQ(99, buckets[0].nLow);
  s.deals.resize(3);
  // A deal outside the sessions falls outside the buckets.
  s.deals.push_back({60000, 103, 1});
  EXPECT_EQ(-1, folder.Fold(buckets, 3, &used));
  EXPECT_EQ(1, used);
}

TEST(TickSecsBuckets, TheWorkerFoldsTheDayAndAStopLeavesNothingWritten) {
  const TickSessionTable day = TaiwanDay();
  FakeSeries s = SimulatedDay(6000);
  const int count = static_cast<int>(day.TotalLength() / 5 + 1);
  std::atomic<bool> stop{false};
  std::vector<CSecsBucket> out;
  int first = -1, used = 0;
  ASSERT_TRUE(FoldAllTicks(s, day, 5, count, stop, &out, &first, &used));
  ExpectEqualToDirect(out, DirectCount(s, day, 5));
  EXPECT_EQ(0, first);

  // Stopped half-way, from another thread while the fold waits at tick 3000: nothing of the
  // run is handed over.
  std::vector<CSecsBucket> kept(3, CSecsBucket{1, 2, 3, 4, 5, 6, 7, 8});
  const std::vector<CSecsBucket> before = kept;
  int keptFirst = 42, keptUsed = 43;
  std::atomic<bool> reached{false};
  s.onUsable = [&](int i) {
    if (i != 3000) return;
    reached = true;
    while (!stop.load()) std::this_thread::yield();
  };
  stop = false;
  std::thread worker([&] { EXPECT_FALSE(FoldAllTicks(s, day, 5, count, stop, &kept, &keptFirst, &keptUsed)); });
  while (!reached.load()) std::this_thread::yield();
  stop = true;
  worker.join();
  EXPECT_TRUE(before == kept);
  EXPECT_EQ(42, keptFirst);
  EXPECT_EQ(43, keptUsed);
}

// A related symbol's sessions: one that starts earlier and ends later takes the chart's session
// over (an index's day widened by its future's), one reaching into it only moves its start; a
// later one, or one beyond the chart's count, changes nothing.
TEST(TickSessions, RelatedSessionsWidenTheChartsPairByPair) {
  const int index[4] = {9001330, 0, 0, 0};
  const int future[4] = {8451345, 15000500, 0, 0};
  const int early[4] = {8301000, 0, 0, 0};
  const int late[4] = {9301400, 0, 0, 0};
  const TickSessionTable chart = BuildTickSessions(index, 10);
  struct Case {
    const int* related;
    unsigned start, end;
  } cases[] = {{future, 31500, 49500}, {early, 30600, 49200}, {late, 32400, 49200}};
  for (const Case& c : cases) {
    const TickSessionTable r = BuildTickSessions(c.related, 10);
    const TickSessionTable m = MergeRelatedSessions(chart, r);
    ASSERT_EQ(1, m.Count());
    EXPECT_EQ(c.start, m.starts[0]) << c.related[0];
    EXPECT_EQ(c.end, m.ends[0]) << c.related[0];
  }
}

// The related symbols' sessions are merged with the minutes after the close on every session;
// then only the chart's last session keeps them, whichever symbol's session it ended as.
TEST(TickSessions, MergedRelatedSessionsKeepTheMinutesAfterTheCloseOnlyAtTheEnd) {
  const int chart[4] = {9001130, 13001500, 0, 0};
  const int wider[4] = {8451145, 13001510, 0, 0};
  const int inside[4] = {9301100, 13301400, 0, 0};
  const int oneDay[4] = {9001330, 0, 0, 0};
  const int earlyDay[4] = {8451345, 0, 0, 0};
  struct Case {
    const int* chart;
    std::vector<const int*> related;
    std::vector<unsigned> starts, ends;
  } cases[] = {
      {chart, {wider}, {31500, 46800}, {42300, 54600}},
      {chart, {inside}, {32400, 46800}, {41400, 54600}},
      {chart, {inside, wider}, {31500, 46800}, {42300, 54600}},
      {oneDay, {earlyDay}, {31500}, {50100}},
  };
  for (const Case& c : cases) {
    std::vector<TickSessionTable> related;
    for (const int* r : c.related) related.push_back(BuildTickSessions(r, 10));
    const TickSessionTable m = MergeRelatedSessionTables(BuildTickSessions(c.chart, 10), related, 10);
    EXPECT_EQ(c.starts, m.starts) << c.related.size() << " " << c.related[0][0];
    EXPECT_EQ(c.ends, m.ends) << c.related.size() << " " << c.related[0][0];
  }
}

// The minute axis's labels: whole hours by their number, the day's end with its minutes after
// its hour, a session's odd start with its minutes, the end of a session joined to the next
// start, and the minutes after the close left out.
TEST(TickSessions, MinuteAxisLabelsNameHoursAndJoinSessions) {
  const auto texts = [](const int times[4], int extra, int* joined) {
    std::vector<std::string> out;
    for (const TickAxisLabel& l : TickMinuteAxisLabels(BuildTickSessions(times, extra), extra, joined))
      out.push_back(l.text + "@" + std::to_string(l.hour * 100 + l.minute));
    return out;
  };
  int joined = 0;
  const int taiwan[4] = {9001330, 0, 0, 0};
  EXPECT_EQ((std::vector<std::string>{"9@900", "10@1000", "11@1100", "12@1200", "13@1300", "13:30@1330"}),
            texts(taiwan, 7, &joined));
  EXPECT_EQ(-1, joined);
  const int futures[4] = {8451345, 0, 0, 0};
  EXPECT_EQ((std::vector<std::string>{"8:45@845", "9@900", "10@1000", "11@1100", "12@1200", "13@1300", "13:45@1345"}),
            texts(futures, 0, &joined));
  const int hk[4] = {9301200, 13001600, 0, 0};
  EXPECT_EQ((std::vector<std::string>{"9:30@930", "10@1000", "11@1100", "12:00/13:00@1200", "14@1400", "15@1500",
                                      "16@1600"}),
            texts(hk, 10, &joined));
  EXPECT_EQ(3, joined);
  // A session that ends on the half hour: its hour is labelled before the joined label.
  const int split[4] = {9001130, 13301500, 0, 0};
  EXPECT_EQ((std::vector<std::string>{"9@900", "10@1000", "11@1100", "11:30/13:30@1130", "14@1400", "15@1500"}),
            texts(split, 0, &joined));
  EXPECT_EQ(3, joined);
  // A night session past midnight: its hours from midnight on read as clock hours.
  const int night[4] = {8451345, 15000500, 0, 0};
  EXPECT_EQ((std::vector<std::string>{"8:45@845", "9@900", "10@1000", "11@1100", "12@1200", "13@1300",
                                      "13:45/15:00@1345", "16@1600", "17@1700", "18@1800", "19@1900", "20@2000",
                                      "21@2100", "22@2200", "23@2300", "0@2400", "1@2500", "2@2600", "3@2700",
                                      "4@2800", "5@2900"}),
            texts(night, 0, &joined));
  EXPECT_EQ(6, joined);
}
