// The stretch a new record repaints of a layer drawn by time, and the newest second's run of
// deals in the tick-by-tick view.
#include <gtest/gtest.h>

#include <climits>

#include "miratholm/tick/CTickChartWnd.h"

namespace {

// Records one minute apart from 09:00, one minute three pixels wide from x 10.
struct Minutes {
  std::vector<long> times;
  explicit Minutes(int n) {
    for (int i = 0; i < n; ++i) times.push_back(32400 + 60L * i);
  }
  std::function<long(int)> Time() const {
    return [this](int i) { return times[static_cast<size_t>(i)]; };
  }
  static std::function<int(long)> X() {
    return [](long t) { return 10 + static_cast<int>((t - 32400) / 60) * 3; };
  }
};

}  // namespace

TEST(TickResumeWalkTest, StartsAFewRecordsBackAndResumesAtTheFourth) {
  const RECT area = {10, 5, 400, 200};
  struct Case {
    const char* name;
    int records, lastPainted, lineWidth;
    int left, right, resumeIndex, resumeX;
  } cases[] = {
      // The day's first record: nothing counts, the stretch starts at the area's left edge.
      {"first", 1, 0, 2, 10, 10 + 8, -1, 10},
      // X = 40 for record 10; the walk starts at 8 (x 34), counts 8, 7 and 6 and resumes at 5.
      {"thick", 11, 9, 2, 34, 40 + 8, 5, 25},
      // Line width 1: record 9 (x 37) is the first one left of the newest.
      {"thin", 11, 10, 1, 37, 40 + 5, 6, 28},
      // A notice of several records reaches back to the last one painted.
      {"several", 11, 5, 1, 22, 40 + 5, 1, 13},
  };
  for (const Case& c : cases) {
    const Minutes m(c.records);
    const TickRepaintStretch s =
        TickResumeWalk(c.records, m.Time(), Minutes::X(), c.lastPainted, area, c.lineWidth, 3 * c.lineWidth + 2, TRUE);
    EXPECT_EQ(c.left, s.rect.left) << c.name;
    EXPECT_EQ(c.right, s.rect.right) << c.name;
    EXPECT_EQ(area.top, s.rect.top) << c.name;
    EXPECT_EQ(area.bottom, s.rect.bottom) << c.name;
    EXPECT_EQ(c.resumeIndex, s.resumeIndex) << c.name;
    EXPECT_EQ(c.resumeX, s.resumeX) << c.name;
  }
}

TEST(TickResumeWalkTest, RecordsWithoutATimeAndTheAreaEdges) {
  const RECT area = {10, 5, 42, 200};
  Minutes m(11);
  // The newest records carry no time yet: the walk begins at the newest one that does.
  m.times[10] = LONG_MIN;
  m.times[9] = -1;
  TickRepaintStretch s = TickResumeWalk(11, m.Time(), Minutes::X(), 10, area, 1, 10, TRUE);
  EXPECT_EQ(31, s.rect.left);
  EXPECT_EQ(area.right, s.rect.right);  // 34 + 10 is cut at the area's right
  // No record with a time: nothing to repaint, and the resume point stays where it was.
  for (long& t : m.times) t = LONG_MIN;
  TickRepaintStretch before;
  before.resumeIndex = 4;
  before.resumeX = 22;
  s = TickResumeWalk(11, m.Time(), Minutes::X(), 10, area, 1, 5, TRUE, before);
  EXPECT_EQ(s.rect.left, s.rect.right);
  EXPECT_EQ(4, s.resumeIndex);
  EXPECT_EQ(22, s.resumeX);
}

TEST(TickSameTimeRunTest, CountsTheDealsOfTheNewestSecond) {
  struct Case {
    std::vector<long> times;
    int run;
  } cases[] = {
      {{}, 0},
      {{32400}, 0},
      {{32400, 32401, 32401, 32401}, 2},
      // Uncached entries neither count nor end the run.
      {{32401, 0, 32401, LONG_MIN, 32401}, 2},
      {{32401, 32400, 32401}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run, TickSameTimeRun(c.times)) << c.times.size();
}
