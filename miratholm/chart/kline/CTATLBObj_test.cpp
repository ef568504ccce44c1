// The three-line-break lines on fixtures of closes: continuation, turns beyond the n-line
// extreme, ties, today's bars replacing and continuing lines, the bar repairs, colours and state
// texts, the value axis on a logarithmic scale, and the data inspector's items of a line.
#include "miratholm/chart/kline/CTATLBObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/chartmodel/indicators/TAIndicator.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

// The yyyymmdd date of the n-th day (1 = the first) of a run of days from 2025-03-01.
int DayOfRun(int n) {
  using namespace std::chrono;
  const year_month_day d{sys_days{year{2025} / March / 1} + days{n - 1}};
  return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(d.day()));
}

std::vector<GoxHistData> Closes(const std::vector<int>& closes, int firstDay = 1) {
  std::vector<GoxHistData> v;
  int d = firstDay;
  for (int c : closes) {
    GoxHistData b = {};
    b.nDate = b.nDate2 = DayOfRun(d++);
    b.nOpen = b.nHigh = b.nLow = b.nClose = c;
    b.dVolume = 1;
    v.push_back(b);
  }
  return v;
}

struct Line {
  double top, bottom, dir;
};

std::vector<Line> LinesOf(const CTATLBObj& m) {
  std::vector<Line> out;
  for (int i = 0; i < m.GetLineCount(); ++i) out.push_back({m.GetLine(i).GetValue(0), m.GetLine(i).GetValue(1), m.GetLine(i).GetValue(2)});
  return out;
}

void ExpectLines(const std::vector<Line>& want, const CTATLBObj& m, const char* what) {
  const std::vector<Line> got = LinesOf(m);
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].top, got[i].top) << what << " line " << i;
    EXPECT_EQ(want[i].bottom, got[i].bottom) << what << " line " << i;
    EXPECT_EQ(want[i].dir, got[i].dir) << what << " line " << i;
  }
}

TEST(TLBLines, ContinueAndTurnBeyondTheLastNLines) {
  struct Case {
    const char* what;
    int n;
    std::vector<int> closes;
    std::vector<Line> lines;
  } cases[] = {
      {"all closes equal", 3, {10, 10, 10}, {}},
      {"a turn needs the 3-line extreme", 3, {10, 11, 12, 11, 10, 9}, {{11, 10, 1}, {12, 11, 1}, {11, 9, 2}}},
      {"a close at the last top adds nothing", 3, {10, 11, 12, 12}, {{11, 10, 1}, {12, 11, 1}}},
      {"n = 1 turns at the last line's edge", 1, {10, 11, 12, 10}, {{11, 10, 1}, {12, 11, 1}, {11, 10, 2}}},
      {"falling then rising", 2, {20, 18, 16, 19, 21}, {{20, 18, 2}, {18, 16, 2}, {21, 18, 1}}},
  };
  for (const Case& c : cases) {
    CKChartModeData settings;
    settings.SetTLBAll(c.n);
    CTATLBObj m;
    m.SetModeData(&settings);
    const std::vector<GoxHistData> bars = Closes(c.closes);
    ASSERT_TRUE(m.SetBars(bars.data(), static_cast<int>(bars.size())));
    m.BuildLines();
    ExpectLines(c.lines, m, c.what);
  }
}

TEST(TLBLines, TheTurnStartsAtTheEndOfTheOldestLookedAtLine) {
  CTATLBObj m;
  const std::vector<GoxHistData> bars = Closes({10, 11, 12, 11, 10, 9});
  m.SetBars(bars.data(), 6);
  // Without settings there is no look-back count: no line.
  EXPECT_EQ(0, m.BuildLines());
  EXPECT_EQ(0, m.GetLineCount());
  m.SetRealtimeBars(Closes({20}, 7));
  EXPECT_EQ(0, m.UpdateLinesByInstant());
  EXPECT_EQ(0, m.GetLineCount());
  CKChartModeData settings;
  settings.SetTLBAll(3);
  m.SetModeData(&settings);
  m.SetRealtimeBars({});
  ASSERT_EQ(3, m.BuildLines());
  EXPECT_EQ(m.GetLine(0).endDate, m.GetLine(2).startDate);
  EXPECT_EQ(bars[5].nDate, m.GetLine(2).endDate);
  EXPECT_EQ(bars[0].nDate, m.GetLine(0).startDate);
  EXPECT_EQ(28, m.GetLineColorId(0));
  EXPECT_EQ(29, m.GetLineColorId(2));
  EXPECT_EQ(21, m.GetLineColorId(3));
  EXPECT_EQ(41192u, m.GetLineStateTextId(0));  // the first line turns up
  EXPECT_EQ(41190u, m.GetLineStateTextId(1));  // a continuing rise
  EXPECT_EQ(41193u, m.GetLineStateTextId(2));  // a turn down
}

// Today's bars: a first realtime bar at or before a line's end takes that line and every later
// one away; the realtime bars then continue the rest.
TEST(TLBLines, TodaysBarsReplaceAndContinueTheNewestLines) {
  CKChartModeData settings;
  settings.SetTLBAll(3);
  CTATLBObj m;
  m.SetModeData(&settings);
  std::vector<GoxHistData> bars = Closes({10, 11, 12, 13});
  m.SetBars(bars.data(), 4);
  ASSERT_EQ(3, m.BuildLines());
  // Today's bar has the date of the last history bar (a day the history already closed).
  std::vector<GoxHistData> today = Closes({11}, 4);
  m.SetRealtimeBars(today);
  EXPECT_EQ(2, m.UpdateLinesByInstant());
  // 13 was replaced by 11, which is neither above 12 nor below the 3-line low (10): no line.
  ExpectLines({{11, 10, 1}, {12, 11, 1}}, m, "replaced");
  EXPECT_EQ(1, m.GetChangedLineCount());
  today = Closes({14}, 5);
  m.BuildLines();
  m.SetRealtimeBars(today);
  EXPECT_EQ(4, m.UpdateLinesByInstant());
  EXPECT_EQ(14.0, m.GetLine(3).GetValue(0));
}

// The lines of a run of bars, written out from the rule: the first close that differs from the
// first close opens a line; later a close beyond the last line's end continues it, a close beyond
// the extreme of the last n lines turns it, anything else adds nothing.
struct RefLine {
  double top, bottom, dir;
  int startDate, endDate;
};

constexpr int kNoValue = static_cast<int>(0x80000000u);

// One bar after the first line: a close beyond the last line's end continues it, a close beyond
// the extreme of the last n lines turns it, anything else adds nothing.
void ExtendReference(std::vector<RefLine>& out, const GoxHistData& b, int n) {
  if (b.nDate == 0 || b.nDate == kNoValue || b.nTime == kNoValue || b.nClose == kNoValue) return;
  const RefLine last = out.back();
  const double d = b.nClose;
  const size_t from = out.size() > static_cast<size_t>(n) ? out.size() - static_cast<size_t>(n) : 0;
  double lowest = 1e300, highest = -1e300;
  for (size_t q = from; q < out.size(); ++q) lowest = std::min(lowest, out[q].bottom), highest = std::max(highest, out[q].top);
  if (last.dir == 1.0 && d > last.top) out.push_back({d, last.top, 1.0, last.endDate, b.nDate});
  else if (last.dir == 1.0 && d < lowest) out.push_back({last.bottom, d, 2.0, out[from].endDate, b.nDate});
  else if (last.dir == 2.0 && d < last.bottom) out.push_back({last.bottom, d, 2.0, last.endDate, b.nDate});
  else if (last.dir == 2.0 && d > highest) out.push_back({d, last.top, 1.0, out[from].endDate, b.nDate});
}

std::vector<RefLine> ReferenceLines(const std::vector<GoxHistData>& bars, int n) {
  std::vector<RefLine> out;
  size_t i = 0;
  while (i < bars.size() && bars[i].nClose == kNoValue) ++i;
  if (i == bars.size()) return out;
  size_t j = i + 1;
  while (j < bars.size() && (bars[j].nClose == kNoValue || bars[j].nClose == bars[i].nClose)) ++j;
  if (j == bars.size()) return out;
  const double c = bars[i].nClose, l = bars[j].nClose;
  out.push_back({std::max(c, l), std::min(c, l), l > c ? 1.0 : 2.0, bars[i].nDate, bars[j].nDate});
  for (size_t k = j + 1; k < bars.size(); ++k) ExtendReference(out, bars[k], n);
  return out;
}

::testing::AssertionResult SameLines(const std::vector<RefLine>& want, const CTATLBObj& m) {
  if (static_cast<int>(want.size()) != m.GetLineCount())
    return ::testing::AssertionFailure() << want.size() << " lines wanted, " << m.GetLineCount() << " built";
  for (size_t i = 0; i < want.size(); ++i) {
    const TLBLine& g = m.GetLine(static_cast<int>(i));
    if (g.GetValue(0) != want[i].top || g.GetValue(1) != want[i].bottom || g.GetValue(2) != want[i].dir ||
        g.startDate != want[i].startDate || g.endDate != want[i].endDate)
      return ::testing::AssertionFailure() << "line " << i << ": " << g.GetValue(0) << "/" << g.GetValue(1) << "/"
                                           << g.GetValue(2) << " " << g.startDate << "-" << g.endDate << ", wanted "
                                           << want[i].top << "/" << want[i].bottom << "/" << want[i].dir << " "
                                           << want[i].startDate << "-" << want[i].endDate;
  }
  return ::testing::AssertionSuccess();
}

// Bars of one a day from day first on, closes drawn from a narrow band (so that ties and turns
// are common), now and then a close without a value.
std::vector<GoxHistData> RandomBars(std::mt19937& rng, int count, int first) {
  std::uniform_int_distribution<int> close(95, 105), gap(0, 19);
  std::vector<GoxHistData> v;
  for (int d = first; d < first + count; ++d) {
    GoxHistData b = {};
    b.nDate = b.nDate2 = DayOfRun(d);
    b.nOpen = b.nHigh = b.nLow = b.nClose = close(rng);
    if (gap(rng) == 0) b.nClose = static_cast<int>(0x80000000u);
    b.dVolume = 1;
    v.push_back(b);
  }
  return v;
}

TEST(TLBLines, BuiltLinesMatchTheRuleOnGeneratedCloses) {
  std::mt19937 rng(3141);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + round % 5;
    CKChartModeData settings;
    settings.SetTLBAll(n);
    CTATLBObj m;
    m.SetModeData(&settings);
    const std::vector<GoxHistData> bars = RandomBars(rng, round % 41, 1);
    m.SetBars(bars.data(), static_cast<int>(bars.size()));
    // The bars as repaired (no close is 0, so the closes stay as drawn).
    const std::vector<GoxHistData> repaired = m.GetBars();
    const int built = m.BuildLines();
    EXPECT_EQ(built, m.GetLineCount());
    ASSERT_TRUE(SameLines(ReferenceLines(repaired, n), m)) << "round " << round;
  }
}

// Today's bars from a random day on (before, inside or after the history), the step written out
// from the rule: walking back from the newest line, the first line that ends before today's
// first bar is the last one kept and one that ends at it is replaced; when no line ends at or
// before it, every line stays. Today's bars then continue the kept lines; with none kept the
// lines are built again from the window's bars.
TEST(TLBLines, TodaysBarsTrimAndContinueTheLinesAsTheRuleSays) {
  std::mt19937 rng(2718);
  int keptAll = 0, rebuilt = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + round % 4;
    CKChartModeData settings;
    settings.SetTLBAll(n);
    CTATLBObj m;
    m.SetModeData(&settings);
    const int count = static_cast<int>(rng() % 25);
    const std::vector<GoxHistData> bars = RandomBars(rng, count, 1);
    m.SetBars(bars.data(), count);
    const std::vector<GoxHistData> history = m.GetBars();
    const int before = m.BuildLines();
    const int start = 1 + static_cast<int>(rng() % static_cast<unsigned>(count + 3));
    std::vector<GoxHistData> today = RandomBars(rng, static_cast<int>(rng() % 6), start);
    std::erase_if(today, [](const GoxHistData& b) { return b.nClose == kNoValue; });
    m.SetRealtimeBars(today);
    const int got = m.UpdateLinesByInstant();
    std::vector<RefLine> lines = ReferenceLines(history, n);
    if (today.empty() || lines.empty()) {
      // Nothing to trim: without today's bars the step changes nothing; without lines it
      // builds them from the window's bars.
      EXPECT_EQ(today.empty() ? 0 : static_cast<int>(lines.size()), got) << "round " << round;
      ASSERT_TRUE(SameLines(lines, m)) << "round " << round;
      continue;
    }
    const int b = today.front().nDate;
    int c = -1;
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0 && c < 0; --i) {
      if (lines[static_cast<size_t>(i)].endDate < b) c = i + 1;
      else if (lines[static_cast<size_t>(i)].endDate == b) c = i;
    }
    if (c < 0) ++keptAll;
    if (c >= 0) lines.resize(static_cast<size_t>(c));
    const int kept = static_cast<int>(lines.size());
    if (lines.empty()) {
      ++rebuilt;
      lines = ReferenceLines(history, n);
      ASSERT_TRUE(SameLines(lines, m)) << "round " << round << " rebuilt";
      EXPECT_EQ(static_cast<int>(lines.size()), got);
      EXPECT_EQ(before, m.GetChangedLineCount()) << "round " << round;
      continue;
    }
    for (const GoxHistData& t : today) ExtendReference(lines, t, n);
    ASSERT_TRUE(SameLines(lines, m)) << "round " << round << " n " << n << " start " << start;
    const int after = static_cast<int>(lines.size());
    EXPECT_EQ(after, got);
    EXPECT_EQ(std::max(std::abs(before - kept), std::abs(after - std::min(before, kept))), m.GetChangedLineCount())
        << "round " << round;
  }
  // Both unusual paths were met: today's first bar before every line's end, and a trim to none.
  EXPECT_GT(keptAll, 0);
  EXPECT_GT(rebuilt, 0);
  // A trim that leaves no line builds the lines again from the window's bars, which hold today's
  // bar after the history: the one line that today's bar made comes back from them.
  CKChartModeData settings;
  settings.SetTLBAll(3);
  CTATLBObj m;
  m.SetModeData(&settings);
  const std::vector<GoxHistData> window = Closes({100, 100, 100, 105});
  m.SetBars(window.data(), 4);
  EXPECT_EQ(1, m.BuildLines());
  m.SetRealtimeBars(Closes({105}, 4));
  EXPECT_EQ(1, m.UpdateLinesByInstant());
  ExpectLines({{105, 100, 1}}, m, "built again");
  EXPECT_EQ(1, m.GetChangedLineCount());
}

TEST(TLBLines, BarRepairsAndVolume) {
  std::vector<GoxHistData> bars = Closes({0, 20, 0});
  bars[1].nOpen = 0;
  bars[1].nHigh = 15;
  bars[1].nLow = 0;
  for (auto& b : bars) b.dVolume = -1;
  CTATLBObj m;
  ASSERT_TRUE(m.SetBars(bars.data(), 3));
  EXPECT_FALSE(m.SetBars(nullptr, 3));
  m.SetBars(bars.data(), 3);
  const std::vector<GoxHistData>& r = m.GetBars();
  EXPECT_EQ(20, r[0].nClose);  // a missing close takes the first positive close
  EXPECT_EQ(20, r[1].nOpen);   // a missing open the previous close
  EXPECT_EQ(20, r[1].nHigh);   // the high is never under the open
  EXPECT_EQ(20, r[1].nLow);    // a missing low is the open
  EXPECT_EQ(20, r[2].nClose);
  EXPECT_FALSE(m.HasVolume());
}

// A logarithmic axis maps positive values through the logarithm and never takes it of a value at
// or below 0.
TEST(TLBLines, LogScaleNeverTakesTheLogOfZeroOrLess) {
  const RECT r = {0, 0, 100, 100};
  EXPECT_EQ(0, CTATLBObj::ValueToY(100, r, 100, 10, TRUE));
  EXPECT_EQ(100, CTATLBObj::ValueToY(10, r, 100, 10, TRUE));
  EXPECT_EQ(50, CTATLBObj::ValueToY(std::sqrt(1000.0), r, 100, 10, TRUE));
  EXPECT_EQ(50, CTATLBObj::ValueToY(0, r, 100, -100, TRUE));  // a scale through 0 stays linear
  EXPECT_EQ(100, CTATLBObj::ValueToY(-100, r, 100, -100, TRUE));
  EXPECT_EQ(39, CTATLBObj::CalcBlockWidth(1000, 24));
  EXPECT_EQ(3, CTATLBObj::CalcBlockWidth(10, 24));
}

}  // namespace

namespace {

QuoteBar MinuteBar(int32_t date, int32_t time, int32_t close) {
  QuoteBar b;
  b.date = date;
  b.time = time;
  b.open = b.high = b.low = b.close = close;
  b.volume = 1;
  return b;
}

GoxHistData RealtimeMinute(int time, int close) {
  GoxHistData b = {};
  b.nDate = b.nDate2 = 20250310;
  b.nTime = time;
  b.nOpen = b.nHigh = b.nLow = b.nClose = close;
  b.dVolume = 1;
  return b;
}

class TLBFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src.SetDate(20250310);
    const int sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src.SetHistory(sym, QUOTE_FREQ_MIN1,
                   {MinuteBar(20250307, 132700, 990), MinuteBar(20250307, 132800, 991), MinuteBar(20250307, 132900, 992),
                    MinuteBar(20250307, 133000, 993)});
    src.SetHistory(sym, QUOTE_FREQ_DAY, {MinuteBar(20250306, 0, 980), MinuteBar(20250307, 0, 993)});
    ASSERT_TRUE(HalpSetDataSource(&src));
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    key.UpdateQuote();
  }
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  CHalpTestSource src;
  CStockKey key;
};

std::vector<int> TimesOf(const std::vector<GoxHistData>& bars) {
  std::vector<int> v;
  for (const GoxHistData& b : bars) v.push_back(b.nDate % 100 * 1000000 + b.nTime);
  return v;
}

}  // namespace

// A history request next to a reference bar: the library's bars before today's realtime bars,
// the realtime bars after the history's, each reference bar once.
TEST_F(TLBFetchTest, BarsNextToAReferenceJoinTheHistoryAndTodaysBars) {
  CTATLBObj m;
  m.SetFreq(2);
  m.SetRealtimeBars({RealtimeMinute(90100, 1000), RealtimeMinute(90200, 1001), RealtimeMinute(90300, 1002),
                     RealtimeMinute(90400, 1003)});
  struct Case {
    int date, time, count;
    BOOL before, inclusive;
    std::vector<int> times;  // day * 1000000 + hhmmss
  } cases[] = {
      {20250310, 90300, 5, TRUE, TRUE, {7132900, 7133000, 10090100, 10090200, 10090300}},
      {20250310, 90300, 5, TRUE, FALSE, {7132800, 7132900, 7133000, 10090100, 10090200}},
      {20250310, 90230, 2, TRUE, TRUE, {10090100, 10090200}},
      {-1, 0, 2, TRUE, TRUE, {10090300, 10090400}},
      {20250307, 132900, 3, FALSE, FALSE, {7133000, 10090100, 10090200}},
      {20250307, 132900, 2, FALSE, TRUE, {7132900, 7133000}},
      {20250310, 90200, 9, FALSE, TRUE, {10090200, 10090300, 10090400}},
      {20250310, 90230, 9, FALSE, FALSE, {10090300, 10090400}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.times, TimesOf(m.FetchBars(&key, c.date, c.time, 0, c.count, c.before, c.inclusive)))
        << c.date << " " << c.time << " " << c.count << " " << c.before << c.inclusive;
  EXPECT_TRUE(m.FetchBars(nullptr, -1, 0, 0, 3, TRUE, TRUE).empty());
  // A day chart takes today's bar after the history's newest day.
  CTATLBObj days;
  days.SetFreq(8);
  GoxHistData today = RealtimeMinute(0, 1005);
  days.SetRealtimeBars({today});
  EXPECT_EQ((std::vector<int>{6000000, 7000000, 10000000}), TimesOf(days.FetchBars(&key, -1, 0, 0, 5, TRUE, TRUE)));
  EXPECT_EQ((std::vector<int>{10000000}), TimesOf(days.FetchBars(&key, 20250307, 0, 0, 5, FALSE, FALSE)));
}

namespace {

// Lines ending at the given (date, time) pairs, one rising line each.
CTATLBObj* LinesAt(CKChartModeData* settings, const std::vector<std::pair<int, int>>& ends, int freq) {
  std::vector<GoxHistData> bars;
  int close = 100;
  for (size_t i = 0; i <= ends.size(); ++i) {
    GoxHistData b = {};
    const auto [date, time] = i == 0 ? ends.front() : ends[i - 1];
    b.nDate = b.nDate2 = date;
    b.nTime = time;
    close += 10;  // every close is a new high: one rising line per bar after the first
    b.nOpen = b.nHigh = b.nLow = b.nClose = close;
    b.dVolume = 1;
    bars.push_back(b);
  }
  auto* m = new CTATLBObj;
  settings->SetTLBAll(3);
  m->SetModeData(settings);
  m->SetFreq(freq);
  m->SetBars(bars.data(), static_cast<int>(bars.size()));
  m->BuildLines();
  m->SetVisibleLines(0, static_cast<int>(ends.size()) - 1);
  return m;
}

std::vector<std::string> LabelTexts(const CTATLBObj& m) {
  std::vector<std::string> out;
  for (const TLBTimeLabel& l : m.GetTimeLabels()) out.emplace_back(static_cast<LPCSTR>(l.text));
  return out;
}

}  // namespace

// The time axis: years then months on day lines (a month label that meets a year label is not
// drawn, and the last line of the range is never labelled), a date and time where the day
// changes on minute lines and hour:minute after it, and nothing past the right edge.
TEST(TLBTimeAxis, LabelsFollowTheLinesEndsByFrequency) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CKChartModeData settings;
  std::unique_ptr<CTATLBObj> days(LinesAt(&settings,
      {{20241230, 0}, {20241231, 0}, {20250102, 0}, {20250103, 0}, {20250203, 0}, {20250204, 0}}, 8));
  ASSERT_EQ(6, days->GetLineCount());
  const RECT wide = {0, 0, 1200, 20};
  days->LayoutTimeLabels(&dc, wide, 8, 0, 5);
  EXPECT_EQ((std::vector<std::string>{"2024/12", "2025/01", "02/03"}), LabelTexts(*days));
  // Three empty slots after the newest line: each label still stands at its own line's slot,
  // where the line's block is drawn.
  days->LayoutTimeLabels(&dc, wide, 8, 0, 8);
  ASSERT_EQ((std::vector<std::string>{"2024/12", "2025/01", "02/03"}), LabelTexts(*days));
  const int lineOf[] = {0, 2, 4};
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(CTATLBObj::IndexToX(wide, lineOf[k], 0, 8), days->GetTimeLabels()[static_cast<size_t>(k)].x) << k;
  // A month chart labels years only.
  days->LayoutTimeLabels(&dc, wide, 10, 0, 5);
  EXPECT_EQ((std::vector<std::string>{"2024/12", "2025/01"}), LabelTexts(*days));
  // Too narrow for a label after the first slots: those labels are not made.
  const RECT narrow = {0, 0, 130, 20};
  days->LayoutTimeLabels(&dc, narrow, 8, 0, 5);
  for (const TLBTimeLabel& l : days->GetTimeLabels()) EXPECT_LE(l.rect.right, narrow.right) << l.text;

  std::unique_ptr<CTATLBObj> minutes(LinesAt(&settings,
      {{20250102, 90100}, {20250102, 90200}, {20250102, 100000}, {20250103, 90100}, {20250103, 90500}}, 2));
  minutes->LayoutTimeLabels(&dc, RECT{0, 0, 2000, 20}, 2, 0, 4);
  EXPECT_EQ((std::vector<std::string>{"01/02 09:01", "09:02", "10:00", "01/03 09:01"}), LabelTexts(*minutes));
  // A tick-like frequency has no labels.
  minutes->LayoutTimeLabels(&dc, RECT{0, 0, 2000, 20}, 14, 0, 4);
  EXPECT_TRUE(minutes->GetTimeLabels().empty());
}

// Period marks: the counts per granularity choose the first with more than two marks (days on
// day lines, quarter hours on an hour of minute lines), and the marks' texts carry the date where
// the day changes.
TEST(TLBTimeAxis, PeriodMarksTakeTheFirstGranularityWithMoreThanTwoMarks) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CKChartModeData settings;
  std::vector<std::pair<int, int>> ends;
  for (int d = 1; d <= 10; ++d) ends.push_back({DayOfRun(d), 0});
  std::unique_ptr<CTATLBObj> days(LinesAt(&settings, ends, 8));
  CTimeMarkCounts counts;
  ASSERT_TRUE(days->CountTimeMarks(&counts));
  EXPECT_EQ(1, counts.months);
  EXPECT_EQ(10, counts.days);
  EXPECT_FALSE(days->CountTimeMarks(nullptr));
  const RECT plot = {0, 0, 2000, 100}, axis = {0, 100, 2000, 120};
  ASSERT_TRUE(days->CalcTimeAxisMarks(&dc, plot, axis, 10, TRUE));
  EXPECT_EQ(1, days->GetMarkGranularity());
  ASSERT_EQ(10u, days->GetPeriodMarks().size());
  EXPECT_STREQ("3/01", days->GetPeriodMarks()[0].text);
  EXPECT_STREQ("3/10", days->GetPeriodMarks()[9].text);

  ends.clear();
  for (int mm = 0; mm < 60; ++mm) ends.push_back({20250102, 90000 + mm * 100});
  std::unique_ptr<CTATLBObj> hour(LinesAt(&settings, ends, 2));
  CTimeMarkCounts c;
  ASSERT_TRUE(hour->CountTimeMarks(&c));
  EXPECT_EQ(1, c.hours);
  EXPECT_EQ(1, c.min30);
  EXPECT_EQ(3, c.min15);
  EXPECT_EQ(11, c.min5);
  ASSERT_TRUE(hour->CalcTimeAxisMarks(&dc, plot, axis, 60, TRUE));
  EXPECT_EQ(4, hour->GetMarkGranularity());
  std::vector<std::string> texts;
  for (const TLBPeriodMark& mk : hour->GetPeriodMarks()) texts.emplace_back(static_cast<LPCSTR>(mk.text));
  EXPECT_EQ((std::vector<std::string>{"1/02  09:00", "09:15", "09:30", "09:45"}), texts);
  // Without recomputing, the kept granularity serves.
  ASSERT_TRUE(days->CalcTimeAxisMarks(&dc, plot, axis, 10, FALSE));
  EXPECT_EQ(1, days->GetMarkGranularity());
}

// The data inspector's items of the line an anchor falls in, in their order: date, name, the
// four prices, the anchor's value in the price area, the state under the TLB count, the line's
// start and end and its top and bottom; an anchor outside every line keeps its own date.
TEST_F(TLBFetchTest, TheInspectorsItemsOfTheLineUnderTheAnchor) {
  SetResourceLanguage("en");
  CTATLBObj m;
  CKChartModeData settings;
  settings.SetTLBAll(3);
  m.SetModeData(&settings);
  m.SetFreq(8);
  const std::vector<GoxHistData> bars = Closes({1000, 1100, 1200, 1100, 1000, 900});
  m.SetBars(bars.data(), 6);
  ASSERT_EQ(3, m.BuildLines());
  std::vector<CToolInspectLine> items;
  std::vector<CToolInspectLine> none;
  EXPECT_EQ(0, CTATLBObj().GetInspectorText(&key, 8, 0, bars[2].nDate, 0, 1150, nullptr, &none));
  const TLBLine& line = m.GetLine(1);
  ASSERT_EQ(12, m.GetInspectorText(&key, 8, 0, line.endDate, 0, 1150, nullptr, &items));
  auto str = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  auto price = [&](double v) {
    CString s;
    key.GetPriceString(static_cast<int>(v), s, 1);
    return s;
  };
  auto day = [](int d) {
    CString s;
    s.Format("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return s;
  };
  CString value;  // at the scale's precision
  value.Format("%.*f", std::max(0, m.GetAreaDecimals()), 11.5);
  const std::vector<std::pair<CString, CString>> want = {
      {str(39003), day(line.endDate)}, {str(39016), "TSMC"},
      {str(41051), price(line.open)},  {str(41052), price(line.high)},
      {str(41053), price(line.low)},   {str(41054), price(line.close)},
      {str(39018), value},           {str(47375) + "3", str(41190)},
      {str(41230), day(line.startDate)}, {str(41231), day(line.endDate)},
      {str(41232), price(line.GetValue(0))}, {str(41233), price(line.GetValue(1))}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].first, items[i].label) << i;
    EXPECT_EQ(want[i].second, items[i].value) << i;
  }
  EXPECT_FALSE(str(41232).IsEmpty());
  // In the volume area no value; outside the lines the anchor's date and no state.
  EXPECT_EQ(11, m.GetInspectorText(&key, 8, 1, line.endDate, 0, 1150, nullptr, &items));
  ASSERT_EQ(11, m.GetInspectorText(&key, 8, 1, 20240101, 0, 0, nullptr, &items));
  EXPECT_EQ(CString("2024/01/01"), items[0].value);
  EXPECT_EQ(CString(), items[6].value);
}

// The range in view gets a margin by its height: half of it under 10, a tenth under 40, three
// hundredths above; the low never goes below 0 for it.
TEST_F(TLBFetchTest, TheValueRangeTakesAMarginByItsHeight) {
  const struct {
    int from, to;
    double high, low;
  } cases[] = {{100, 130, 133, 97}, {100, 106, 109, 97}, {1000, 2000, 2030, 970}, {1, 101, 104, 1}};
  for (const auto& c : cases) {
    CTATLBObj m;
    CKChartModeData settings;
    settings.SetTLBAll(3);
    m.SetModeData(&settings);
    m.SetFreq(2);
    const std::vector<GoxHistData> bars = Closes({c.from, c.to});
    m.SetBars(bars.data(), 2);
    ASSERT_EQ(1, m.BuildLines()) << c.from;
    m.SetVisibleLines(0, 1);
    ASSERT_TRUE(m.CalcMainChartRange(&key, {0, 0, 400, 300}, 12, FALSE, TRUE)) << c.from;
    EXPECT_DOUBLE_EQ(c.high, m.GetAreaHigh()) << c.from;
    EXPECT_DOUBLE_EQ(c.low, m.GetAreaLow()) << c.from;
  }
}

// A stock's day chart keeps the day's price limits on its axis only while its bars run up to the
// newest history date the window read: bars that end before it are an older view.
TEST_F(TLBFetchTest, TheDaysLimitsReachTheAxisOnlyWhileTheBarsReachTheEndDate) {
  const std::vector<GoxHistData> bars = Closes({1000, 1010, 1020});
  const int newest = bars.back().nDate;
  ASSERT_GT(key.GetField(SF_UPLIMIT), 1030);
  const struct {
    int endDate;
    bool limits;
  } cases[] = {{0, true}, {newest, true}, {newest + 1, false}};
  for (const auto& c : cases) {
    CTATLBObj m;
    CKChartModeData settings;
    settings.SetTLBAll(3);
    m.SetModeData(&settings);
    m.SetFreq(8);
    m.SetEndDate(c.endDate);
    m.SetBars(bars.data(), 3);
    ASSERT_GT(m.BuildLines(), 0);
    m.SetVisibleLines(0, m.GetLineCount() - 1);
    ASSERT_TRUE(m.CalcMainChartRange(&key, {0, 0, 400, 300}, 12, FALSE, TRUE)) << c.endDate;
    EXPECT_EQ(c.limits, m.GetAreaHigh() >= key.GetField(SF_UPLIMIT)) << c.endDate << " " << m.GetAreaHigh();
  }
}

TEST(TLBLines, ALineIsFoundByItsEndOrByItsSecondDate) {
  CTATLBObj m;
  CKChartModeData settings;
  settings.SetTLBAll(3);
  m.SetModeData(&settings);
  m.SetFreq(8);
  std::vector<GoxHistData> bars = Closes({100, 110, 120, 130});
  for (size_t i = 0; i < bars.size(); ++i) bars[i].nDate2 = DayOfRun(static_cast<int>(i) + 21);
  m.SetBars(bars.data(), 4);
  ASSERT_EQ(3, m.BuildLines());
  const TLBLine& middle = m.GetLine(1);
  ASSERT_NE(middle.endDate, middle.endDate2);
  const struct {
    int date, marker, count, kind, line;
  } cases[] = {
      {middle.endDate, 1, 3, 0, 1},   // by the end date
      {middle.endDate2, 1, 3, 0, -1},
      {middle.endDate2, 1, 3, 4, 1},  // date kind 4: by the second date
      {middle.endDate, 1, 3, 4, -1},
      {middle.endDate, 0, 3, 0, -1},  // no marker
      {middle.endDate, 1, 1, 0, -1},  // only the first line searched
      {0, 1, 3, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.line, m.FindLineByDateTime(8, c.date, 0, c.marker, c.count, c.kind))
        << c.date << " " << c.marker << " " << c.count << " " << c.kind;
  EXPECT_EQ(1, m.FindLineByDateTime(8, middle.endDate, 0));
}

TEST(TLBLines, TwoDatesMergeWithinOneSundayToSaturdayWeek) {
  const struct {
    int a, b;
    BOOL same;
  } cases[] = {
      {20240602, 20240608, TRUE},   // Sunday and Saturday
      {20240601, 20240602, FALSE},  // Saturday, then Sunday
      {20231231, 20240103, TRUE},   // across the new year
      {20240603, 20240610, FALSE},
      {0, 20240610, FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.same, CTATLBObj::IsSameAdjustWeek(c.a, c.b)) << c.a << " " << c.b;
}

// Bars fetched up to the library's newest take today's period in: the same week or month keeps
// the newest bar's open, takes today's close and the wider high and low and adds today's volume;
// a new period puts today's bar after them, the oldest bar giving way when the request is full.
TEST(TLBFetchMerge, TheNewestFetchedBarTakesTodaysPeriodIn) {
  auto bar = [](int32_t date, int32_t open, int32_t high, int32_t low, int32_t close, int64_t volume) {
    QuoteBar b;
    b.date = date;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.volume = volume;
    return b;
  };
  struct Case {
    const char* what;
    int freq;
    QuoteFreq source;
    int32_t today;
    std::vector<QuoteBar> history;
    int count;
    BOOL realtime;
    std::vector<int> dates;
    int open, high, low, close;
    double volume;
  } cases[] = {
      {"same week", 9, QUOTE_FREQ_WEEK, 20250312, {bar(20250307, 90, 95, 85, 92, 40), bar(20250311, 92, 99, 91, 96, 30)},
       5, TRUE, {20250307, 20250311}, 92, 104, 88, 101, 30 + 7},
      {"new week", 9, QUOTE_FREQ_WEEK, 20250317, {bar(20250307, 90, 95, 85, 92, 40), bar(20250314, 92, 99, 91, 96, 30)},
       5, TRUE, {20250307, 20250314, 20250317}, 93, 104, 88, 101, 7},
      {"new week, full", 9, QUOTE_FREQ_WEEK, 20250317,
       {bar(20250307, 90, 95, 85, 92, 40), bar(20250314, 92, 99, 91, 96, 30)}, 2, TRUE, {20250314, 20250317}, 93, 104,
       88, 101, 7},
      {"same month", 10, QUOTE_FREQ_MONTH, 20250312,
       {bar(20250228, 80, 90, 70, 85, 400), bar(20250311, 85, 96, 84, 95, 60)}, 5, TRUE, {20250228, 20250311}, 85, 104,
       84, 101, 60 + 7},
      {"new day", 8, QUOTE_FREQ_DAY, 20250312, {bar(20250310, 90, 95, 85, 92, 4), bar(20250311, 92, 99, 91, 96, 3)},
       5, TRUE, {20250310, 20250311, 20250312}, 93, 104, 88, 101, 7},
      {"no realtime bar", 9, QUOTE_FREQ_WEEK, 20250312,
       {bar(20250307, 90, 95, 85, 92, 40), bar(20250311, 92, 99, 91, 96, 30)}, 5, FALSE, {20250307, 20250311}, 92, 99,
       91, 96, 30},
  };
  for (const Case& c : cases) {
    CHalpTestSource src;
    src.SetDate(c.today);
    const int sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src.SetHistory(sym, c.source, c.history);
    ASSERT_TRUE(HalpSetDataSource(&src));
    CStockKey key;
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    key.UpdateQuote();
    CTATLBObj m;
    m.SetFreq(c.freq);
    // The model knows the library's newest bar (its volume is the period's so far); the quote
    // has dealt nothing, so no bar of today comes from it.
    ASSERT_TRUE(m.LoadHistData(&key));
    ASSERT_TRUE(m.GetRealtimeBars().empty());
    EXPECT_EQ(c.history.back().date, m.GetHistLastDate());
    // The chart's bars so far end with the library's newest one.
    GoxHistData held = {};
    held.nDate = held.nDate2 = c.history.back().date;
    held.dVolume = static_cast<double>(c.history.back().volume);
    m.SetBars(&held, 1);
    GoxHistData today = {};
    today.nDate = today.nDate2 = c.today;
    today.nOpen = 93;
    today.nHigh = 104;
    today.nLow = 88;
    today.nClose = 101;
    today.dVolume = 7;
    if (c.realtime) m.SetRealtimeBars({today});
    const std::vector<GoxHistData> got = m.FetchBars(&key, held.nDate, 0, 0, c.count, TRUE, TRUE);
    std::vector<int> dates;
    for (const GoxHistData& b : got) dates.push_back(b.nDate);
    EXPECT_EQ(c.dates, dates) << c.what;
    if (!got.empty()) {
      const GoxHistData& l = got.back();
      EXPECT_EQ((std::vector<double>{static_cast<double>(c.open), static_cast<double>(c.high),
                                     static_cast<double>(c.low), static_cast<double>(c.close), c.volume}),
                (std::vector<double>{static_cast<double>(l.nOpen), static_cast<double>(l.nHigh),
                                     static_cast<double>(l.nLow), static_cast<double>(l.nClose), l.dVolume}))
          << c.what;
    }
    HalpFini();
    goxStockFini();
  }
}

TEST_F(TLBFetchTest, AnInvertedScaleLabelsTheLowestValueAtTheTop) {
  std::vector<TLBValueLabel> seen[2];
  for (const BOOL inverted : {FALSE, TRUE}) {
    CTATLBObj m;
    CKChartModeData settings;
    settings.SetTLBAll(3);
    m.SetModeData(&settings);
    m.SetFreq(2);
    m.SetInvertedScale(inverted);
    EXPECT_EQ(inverted, m.IsInvertedScale());
    const std::vector<GoxHistData> bars = Closes({1000, 2000});
    m.SetBars(bars.data(), 2);
    ASSERT_EQ(1, m.BuildLines());
    m.SetVisibleLines(0, 1);
    ASSERT_TRUE(m.CalcMainChartRange(&key, {0, 0, 400, 300}, 12, FALSE, TRUE));
    seen[inverted ? 1 : 0] = m.GetValueLabels();
  }
  ASSERT_GE(seen[0].size(), 2u);
  ASSERT_EQ(seen[0].size(), seen[1].size());
  // The same texts in the same (falling) order, each mirrored across the area.
  for (size_t i = 0; i < seen[0].size(); ++i) {
    EXPECT_STREQ(seen[0][i].text.GetString(), seen[1][i].text.GetString());
    EXPECT_NEAR(seen[0][i].y + seen[1][i].y, 299, 1) << i;
  }
  EXPECT_GT(seen[0].back().y, seen[0].front().y);
  EXPECT_LT(seen[1].back().y, seen[1].front().y);
}

// The value range follows the lines in view; only without a reset (a tick) does a range that
// lies inside the one shown keep the one shown.
TEST_F(TLBFetchTest, TheValueRangeFollowsTheLinesInViewUnlessATickKeepsAWiderOne) {
  CTATLBObj m;
  CKChartModeData settings;
  settings.SetTLBAll(3);
  m.SetModeData(&settings);
  m.SetFreq(2);
  const std::vector<GoxHistData> bars = Closes({1000, 2000, 3000, 3010, 3020});
  m.SetBars(bars.data(), 5);
  ASSERT_EQ(4, m.BuildLines());
  const RECT area = {0, 0, 400, 300};
  m.SetVisibleLines(0, 3);
  ASSERT_TRUE(m.CalcMainChartRange(&key, area, 12, FALSE));
  const double wideHigh = m.GetAreaHigh(), wideLow = m.GetAreaLow();
  ASSERT_GE(wideHigh, 3020);
  ASSERT_LE(wideLow, 1000);
  m.SetVisibleLines(2, 3);  // lines 3000-3010 and 3010-3020
  for (const BOOL reset : {FALSE, TRUE}) {
    ASSERT_TRUE(m.CalcMainChartRange(&key, area, 12, FALSE, reset));
    if (reset) {
      EXPECT_GE(m.GetAreaHigh(), 3020);
      EXPECT_LT(m.GetAreaHigh(), 3100);
      EXPECT_GT(m.GetAreaLow(), 2900);
      EXPECT_LE(m.GetAreaLow(), 3000);
    } else {
      EXPECT_EQ(wideHigh, m.GetAreaHigh());
      EXPECT_EQ(wideLow, m.GetAreaLow());
    }
  }
}

namespace {

// A model of two lines with the main chart's overlays owned by a K-line model (which computes
// nothing here), and a memory canvas to measure on.
class TLBTitleTest : public TLBFetchTest {
 protected:
  void SetUp() override {
    TLBFetchTest::SetUp();
    settings.SetTLBAll(3);
    settings.SetFontSize(12);
    settings.SetTextFontFace("Arial");
    settings.SetDigitFontFace("Arial");
    m.SetModeData(&settings);
    const std::vector<GoxHistData> bars = Closes({1000, 1100});
    m.SetBars(bars.data(), 2);
    ASSERT_EQ(1, m.BuildLines());
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 600, 200));
    old = dc.SelectObject(&bitmap);
    CFontRef* digits = settings.GetSmallerFont(1);
    ASSERT_NE(nullptr, digits);
    const CSize nine = digits->DoCalcTextSize(&dc, CString("9"));
    cw = static_cast<int>(nine.cx);
    ch = static_cast<int>(nine.cy);
    ASSERT_GT(ch, 0);
  }
  void TearDown() override {
    if (old) dc.SelectObject(old);
    TLBFetchTest::TearDown();
  }
  CTAIndicatorPtr Add(int kind, int p1, std::vector<CTAIndicatorRef>* list) {
    CTAIndicatorPtr ind = kind == 3009 ? CreateTAIndicatorEx(&owner, kind, 1, 20, 200, 200, 1, "")
                                       : CreateTAIndicator(&owner, kind, 1, p1, 0, 0, "");
    list->push_back(ind);
    return ind;
  }
  CKChartModeData settings;
  CTATLBObj m;
  CTAObj owner;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  int cw = 0, ch = 0;
};

RECT Span(const CTAIndicator& ind) {
  RECT r = {};
  for (const TATitleItem& t : ind.GetTitleItems()) {
    if (t.rect.right <= t.rect.left) continue;
    if (r.right <= r.left) r = t.rect;
    r.left = std::min(r.left, t.rect.left);
    r.right = std::max(r.right, t.rect.right);
  }
  return r;
}

}  // namespace

// The averages share the first title line while they start inside the area; one that would start
// past its right edge gets no title; a band starts a line of its own below; the caller's
// rectangle and the main chart's title rectangle take the union.
TEST_F(TLBTitleTest, AveragesShareALineUntilTheEdgeAndABandStartsTheNext) {
  std::vector<CTAIndicatorRef> main;
  CTAIndicatorPtr ma5 = Add(3001, 5, &main), ma10 = Add(3002, 10, &main), ma20 = Add(3003, 20, &main);
  CTAIndicatorPtr band = Add(3009, 0, &main);
  m.SetIndicators(main, {});
  RECT wide = {0, 0, 600, 120};
  RECT titles = {};
  m.CalcMainChartTATitle(&dc, &key, &settings, wide, 2, 1, &titles);
  const RECT a = Span(*ma5), b = Span(*ma10), c = Span(*ma20), d = Span(*band);
  ASSERT_GT(a.right, a.left);
  EXPECT_EQ(2, a.left);
  EXPECT_EQ(2, a.top);
  EXPECT_EQ(2 + ch, a.bottom);
  EXPECT_EQ(a.right + 2 * cw, b.left);
  EXPECT_EQ(2, b.top);
  EXPECT_EQ(b.right + 2 * cw, c.left);
  EXPECT_EQ(2, d.left);
  EXPECT_EQ(2 + ch + 2, d.top);
  EXPECT_EQ(2, titles.left);
  EXPECT_EQ(2, titles.top);
  EXPECT_EQ(std::max(c.right, d.right), titles.right);
  EXPECT_EQ(d.bottom, titles.bottom);
  EXPECT_EQ(titles.right, m.GetTitleRect(0).right);

  // The third average would start one pixel past the right edge: no title, none kept.
  RECT narrow = {0, 0, b.right + 2 * cw - 1, 120};
  titles = {};
  m.CalcMainChartTATitle(&dc, &key, &settings, narrow, 2, 1, &titles);
  EXPECT_GT(Span(*ma10).right, Span(*ma10).left);
  EXPECT_EQ(0, Span(*ma20).right - Span(*ma20).left);
  EXPECT_EQ(2 + ch + 2, Span(*band).top);

  // An area too low for a title line lays none out: the last title line's rectangle joins the
  // caller's.
  RECT low = {0, 0, 600, 2 + ch};
  RECT given = {300, 0, 310, 1};
  m.CalcMainChartTATitle(&dc, &key, &settings, low, 2, 1, &given);
  EXPECT_EQ(0, Span(*ma5).right - Span(*ma5).left);
  EXPECT_EQ(0, Span(*band).right - Span(*band).left);
  const RECT want = {2, 0, 598, 2 + ch + 2 + ch};
  for (const RECT& r : {given, m.GetTitleRect(0)}) {
    EXPECT_EQ(want.left, r.left);
    EXPECT_EQ(want.top, r.top);
    EXPECT_EQ(want.right, r.right);
    EXPECT_EQ(want.bottom, r.bottom);
  }
}

// A sub-chart's title takes one line at its area's top; a slot without an indicator changes
// nothing.
TEST_F(TLBTitleTest, ASubChartTitleTakesOneLineAtItsTop) {
  std::vector<CTAIndicatorRef> sub;
  CTAIndicatorPtr rsi = CreateTAIndicator(&owner, 2001, 1, 5, 10, 0, "");
  ASSERT_NE(nullptr, rsi);
  sub.push_back(rsi);
  m.SetIndicators({}, sub);
  RECT out = {};
  m.CalcSubChartTATitle(&dc, &key, &settings, {10, 100, 500, 160}, 1, 2, 1, &out);
  EXPECT_EQ(12, out.left);
  EXPECT_EQ(102, out.top);
  EXPECT_EQ(102 + ch, out.bottom);
  EXPECT_GT(out.right, out.left);
  EXPECT_EQ(out.right, m.GetTitleRect(1).right);
  RECT untouched = {1, 2, 3, 4};
  m.CalcSubChartTATitle(&dc, &key, &settings, {10, 100, 500, 160}, 2, 2, 1, &untouched);
  EXPECT_EQ(3, untouched.right);
  EXPECT_EQ(0, m.GetTitleRect(2).right);
}
