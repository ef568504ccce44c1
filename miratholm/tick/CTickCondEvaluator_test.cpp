// The intraday indicator evaluator on a fixture of ticks: loaders and derived values (ratios,
// differences, index series less two others, checked values), re-reading the last tick, the
// minute records along the sessions, the value range, and kinds without a source.
#include "miratholm/tick/CTickCondEvaluator.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

class FixtureTicks : public ITickIndSource {
 public:
  // series -> ticks, each a map of field -> value
  std::map<int, std::vector<std::map<int, long>>> series;
  int type = 1;
  int times[4] = {9001330, 0, 0, 0};
  int Count(int s) const override {
    auto it = series.find(s);
    return it == series.end() ? 0 : static_cast<int>(it->second.size());
  }
  long Field(int s, int i, int f) const override {
    const auto& tick = series.at(s).at(static_cast<size_t>(i));
    auto it = tick.find(f);
    return it == tick.end() ? INT_MIN : it->second;
  }
  int SymbolType() const override { return type; }
  int TradeTime(int i) const override { return times[i]; }
  // Series 55's doubles by tick, series 51's fund flow, the decimals and the closed test.
  std::map<int, std::map<int, double>> doubles;
  std::vector<long> fund;
  int decimals = 0;
  bool closed = false;
  double DoubleField(int s, int i, int f) const override {
    if (s == 55 && (f == 644 || f == 976)) {
      auto it = doubles.find(i);
      if (it == doubles.end() || !it->second.count(f)) return kTickIndNoValue;
      return it->second.at(f);
    }
    return ITickIndSource::DoubleField(s, i, f);
  }
  // Inner-value entries (time, value) and the value at the underlying's reference.
  std::vector<std::pair<long, long>> inner;
  long innerByPreClose = INT_MIN, quoteTime = INT_MIN;
  int InnerValueCount() const override { return static_cast<int>(inner.size()); }
  long InnerValueField(int i, int f) const override {
    return f == 47 ? inner[static_cast<size_t>(i)].first : f == 48 ? inner[static_cast<size_t>(i)].second : INT_MIN;
  }
  long InnerValueByPreClose() const override { return innerByPreClose; }
  long QuoteTime() const override { return quoteTime; }
  long FundFlowField(int i) const override { return i < static_cast<int>(fund.size()) ? fund[static_cast<size_t>(i)] : INT_MIN; }
  int Decimals() const override { return decimals; }
  bool ClosedInTradingTime() const override { return closed; }
  // The series of the linked key that has them.
  std::map<int, std::vector<std::map<int, long>>> linked;
  int LinkedCount(int s) const override {
    auto it = linked.find(s);
    return it == linked.end() ? 0 : static_cast<int>(it->second.size());
  }
  long LinkedField(int s, int i, int f) const override {
    const auto& tick = linked.at(s).at(static_cast<size_t>(i));
    auto it = tick.find(f);
    return it == tick.end() ? INT_MIN : it->second;
  }
};

}  // namespace

TEST(TickCondEvaluator, KindsComputeTheirValuesFromTheTicks) {
  struct Case {
    const char* what;
    int kind, type, series;
    std::vector<std::map<int, long>> ticks;
    std::vector<double> v2;  // Value2 of each record (kTickIndNoValue: none)
  } cases[] = {
      {"ratio of 72 to 74", 6, 1, 8, {{{47, 32400}, {72, 30}, {74, 10}}, {{47, 32460}, {72, 0}, {74, 0}}, {{47, 32520}, {72, 5}, {74, 15}}},
       {75, kTickIndNoValue, 25}},
      {"ratio only when both are positive", 39, 1, 2, {{{47, 32400}, {40, 10}, {42, 0}, {97, 1}}, {{47, 32401}, {40, 10}, {42, 30}, {97, 1}}},
       {kTickIndNoValue, 25}},
      {"difference when the second is positive", 16, 1, 2, {{{47, 32400}, {41, 10}, {43, 4}, {98, 0}}, {{47, 32401}, {41, 10}, {43, 0}, {98, 0}}},
       {6, kTickIndNoValue}},
      {"one field", 53, 1, 21, {{{47, 32400}, {139, 77}}}, {77}},
      {"hundredths", 42, 1, 2, {{{47, 32400}, {117, 100}, {118, 200}, {119, 350}}}, {3.5}},
      {"an index reads series 33 less 36 and 37", 65, 2, 33, {{{47, 32400}, {40, 100}, {97, 30}}}, {50}},
      {"an index's lots per deal from its deals and their volume", 17, 2, 33,
       {{{47, 32400}, {40, 12}, {41, 300}, {42, 10}, {43, 500}, {97, 20}, {98, 500}}}, {30}},
  };
  for (const Case& c : cases) {
    FixtureTicks src;
    src.type = c.type;
    src.series[c.series] = c.ticks;
    if (c.kind == 65) {
      src.series[36] = {{{47, 32400}, {40, 20}, {97, 5}}};
      src.series[37] = {{{47, 32400}, {40, 10}, {97, 5}}};  // 100-20-10 less 30-5-5
    }
    if (c.kind == 17) {
      // (500-100-100) lots over (20-5-5) deals, in hundredths, then in lots.
      const std::map<int, long> part = {{47, 32400}, {40, 1}, {41, 50}, {42, 0}, {43, 0}, {97, 5}, {98, 100}};
      src.series[36] = {part};
      src.series[37] = {part};
    }
    CTickCondEvaluator e(c.kind, CTickCondEvaluator::LineCodeOf(c.kind, c.type), FALSE, TRUE);
    ASSERT_TRUE(e.Evaluate(&src, c.kind)) << c.what;
    ASSERT_EQ(c.v2.size(), e.GetTicks().size()) << c.what;
    for (size_t i = 0; i < c.v2.size(); ++i) EXPECT_DOUBLE_EQ(c.v2[i], e.GetTicks()[i].Value[2]) << c.what << " " << i;
  }
}

TEST(TickCondEvaluator, ChecksReReadingAndKindsWithoutSource) {
  FixtureTicks src;
  // Kind 8 checks its values: the tick with a negative value is left out.
  src.series[55] = {{{47, 32400}, {61, 30}, {62, 10}}, {{47, 32401}, {61, -1}, {62, 10}}, {{47, 32402}, {61, 1}, {62, 3}}};
  CTickCondEvaluator e(8, 1, FALSE, TRUE);
  ASSERT_TRUE(e.Evaluate(&src, 8));
  EXPECT_EQ(0, e.GetTicks()[1].Time);
  EXPECT_DOUBLE_EQ(25, e.GetTicks()[2].Value[2]);
  // Again without new ticks: the last tick is read again, nothing else changes.
  const std::vector<CTickIndRecord> before = e.GetTicks();
  src.series[55][2][61] = 3;  // the newest deal's figures moved
  ASSERT_TRUE(e.Evaluate(&src, 8));
  EXPECT_DOUBLE_EQ(50, e.GetTicks()[2].Value[2]);
  EXPECT_DOUBLE_EQ(before[0].Value[2], e.GetTicks()[0].Value[2]);
  // Kind 3: each side per order count.
  src.series[55] = {{{47, 32400}, {15, 300}, {14, 100}, {723, 3}, {722, 4}}};
  CTickCondEvaluator per(3, 2, FALSE, TRUE);
  ASSERT_TRUE(per.Evaluate(&src, 3));
  EXPECT_DOUBLE_EQ(100, per.GetTicks()[0].Value[0]);
  EXPECT_DOUBLE_EQ(25, per.GetTicks()[0].Value[1]);
  // An empty series answers FALSE and leaves no records; so does the linked-key kind while no
  // key of the chain has cancelled orders; an unknown kind only records.
  CTickCondEvaluator none(6, 1, FALSE, TRUE);
  EXPECT_FALSE(none.Evaluate(&src, 6));
  EXPECT_EQ(0, none.GetTickCount());
  CTickCondEvaluator linked(64, 0, FALSE, TRUE);
  EXPECT_FALSE(linked.Evaluate(&src, 64));
  EXPECT_EQ(0, linked.GetTickCount());
  CTickCondEvaluator unknown(99, 1, FALSE, TRUE);
  EXPECT_TRUE(unknown.Evaluate(&src, 99));
  EXPECT_FALSE(unknown.Evaluate(nullptr, 99));
}

// Kind 64: the linked key's cancelled large orders at their times, each amount on the
// symbol's price scale brought to the currency; an order without a time is left out, and the
// newest is read again as it changes.
TEST(TickCondEvaluator, TheLinkedKeysCancelledOrdersTheirAmounts) {
  FixtureTicks src;
  src.decimals = 2;
  src.series[38] = {{{47, 32400}, {357, 999}}};  // the chart's own key: not read
  src.linked[38] = {{{47, 32400}, {357, 1250000}}, {{47, 0}, {357, 5}}, {{47, 32460}}, {{47, 32520}, {357, 40000}}};
  EXPECT_EQ(38, CTickCondEvaluator::SourceSeries(64, 1));
  CTickCondEvaluator e(64, CTickCondEvaluator::LineCodeOf(64, 1), FALSE, TRUE);
  ASSERT_TRUE(e.Evaluate(&src, 64));
  ASSERT_EQ(4, e.GetTickCount());
  const double want[] = {12500, 0, kTickIndNoValue, 400};
  const int times[] = {32400, 0, 32460, 32520};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(times[i], e.GetTicks()[static_cast<size_t>(i)].Time) << i;
    EXPECT_DOUBLE_EQ(want[i], e.GetTicks()[static_cast<size_t>(i)].Value[2]) << i;
  }
  src.linked[38][3][357] = 60000;
  ASSERT_TRUE(e.Evaluate(&src, 64));
  EXPECT_DOUBLE_EQ(600, e.GetTicks()[3].Value[2]);
  BOOL changed = FALSE;
  ASSERT_TRUE(e.CalcRange(0, 3, changed));
  EXPECT_DOUBLE_EQ(12500, e.GetMax());
  EXPECT_DOUBLE_EQ(600, e.GetMin());
}

TEST(TickCondEvaluator, MinutesAlongTheSessionsAndTheRange) {
  FixtureTicks src;
  src.times[0] = 9301200;  // 150 minutes
  src.times[1] = 13001600;
  struct Case {
    int time, minute;
  } minutes[] = {{34200, 0}, {34259, 0}, {34260, 1}, {43200, 150}, {45000, 150}, {46800, 150}, {46860, 151}, {0, -1}};
  for (const Case& c : minutes) EXPECT_EQ(c.minute, CTickCondEvaluator::MinuteIndex(&src, c.time)) << c.time;
  EXPECT_EQ(-1, CTickCondEvaluator::MinuteIndex(nullptr, 34200));
  src.series[8] = {{{47, 34200}, {72, 30}, {74, 10}}, {{47, 34230}, {72, 10}, {74, 10}}, {{47, 46860}, {72, 1}, {74, 3}}};
  CTickCondEvaluator e(6, 1, FALSE, FALSE);
  ASSERT_TRUE(e.Evaluate(&src, 6));
  EXPECT_EQ(152, e.GetMinuteCount());
  EXPECT_EQ(34200, e.GetMinutes()[0].Time);
  EXPECT_DOUBLE_EQ(50, e.GetMinutes()[0].Value[2]);  // the minute's last tick
  EXPECT_EQ(0, e.GetMinutes()[0].FirstTick);
  EXPECT_EQ(1, e.GetMinutes()[0].LastTick);
  EXPECT_DOUBLE_EQ(25, e.GetMinutes()[151].Value[2]);
  BOOL changed = FALSE;
  ASSERT_TRUE(e.CalcRange(0, 151, changed));
  EXPECT_TRUE(changed);
  EXPECT_DOUBLE_EQ(50, e.GetMax());
  EXPECT_DOUBLE_EQ(25, e.GetMin());
  // By minute the range only widens.
  ASSERT_TRUE(e.CalcRange(151, 151, changed));
  EXPECT_FALSE(changed);
  EXPECT_DOUBLE_EQ(50, e.GetMax());
  EXPECT_FALSE(e.CalcRange(0, 500, changed));
  e.ClearMinutes();
  EXPECT_EQ(0, e.GetMinuteCount());
  // A fixed percent scale.
  CTickCondEvaluator fixed(6, 1, TRUE, TRUE);
  ASSERT_TRUE(fixed.Evaluate(&src, 6));
  ASSERT_TRUE(fixed.CalcRange(0, 2, changed));
  EXPECT_DOUBLE_EQ(100, fixed.GetMax());
  EXPECT_DOUBLE_EQ(0, fixed.GetMin());
  // Two lines span their own values, percentage or not.
  for (BOOL percent : {FALSE, TRUE}) {
    CTickCondEvaluator lines(5, 2, percent, TRUE);
    ASSERT_TRUE(lines.Evaluate(&src, 5));
    ASSERT_TRUE(lines.CalcRange(0, 2, changed));
    EXPECT_DOUBLE_EQ(30, lines.GetMax()) << percent;
    EXPECT_DOUBLE_EQ(1, lines.GetMin()) << percent;
  }
}

TEST(TickCondEvaluator, KindsReadingASecondSeries) {
  // An index's share of the order flow in its volume less the odd lots.
  FixtureTicks index;
  index.type = 2;
  index.series[8] = {{{47, 32400}, {72, 30}, {74, 5}}, {{47, 32401}, {72, 10}, {74, 5}}};
  index.series[2] = {{{47, 32400}, {40, 80}, {42, 30}, {97, 20}}, {{47, 32401}, {40, 20}, {42, 20}, {97, 20}}};
  CTickCondEvaluator share(21, 1, FALSE, TRUE);
  ASSERT_TRUE(share.Evaluate(&index, 21));
  EXPECT_DOUBLE_EQ(50, share.GetTicks()[0].Value[2]);
  EXPECT_DOUBLE_EQ(kTickIndNoValue, share.GetTicks()[1].Value[2]);  // nothing left after the odd lots
  CTickCondEvaluator other(22, 1, FALSE, TRUE);
  ASSERT_TRUE(other.Evaluate(&index, 22));
  EXPECT_DOUBLE_EQ(50, other.GetTicks()[0].Value[2]);
  FixtureTicks stock = index;
  stock.type = 1;
  CTickCondEvaluator plain(21, 1, FALSE, TRUE);
  ASSERT_TRUE(plain.Evaluate(&stock, 21));
  ASSERT_EQ(2, plain.GetTickCount());
  EXPECT_EQ(0, plain.GetTicks()[0].Time);
  EXPECT_EQ(0, plain.GetMinuteCount());

  // Deal figures less the series-51 figure of the same time; the search goes on from the last match.
  FixtureTicks deals;
  deals.series[55] = {{{47, 32400}, {40, 100}, {42, 90}}, {{47, 32402}, {40, 50}, {42, 70}}};
  deals.series[51] = {{{47, 32400}, {517, 10}}, {{47, 32401}, {517, 1}}, {{47, 32402}, {517, 20}}};
  CTickCondEvaluator match(67, 0, FALSE, TRUE);
  ASSERT_TRUE(match.Evaluate(&deals, 67));
  EXPECT_DOUBLE_EQ(80, match.GetTicks()[0].Value[0]);
  EXPECT_DOUBLE_EQ(90, match.GetTicks()[0].Value[2]);
  EXPECT_DOUBLE_EQ(50, match.GetTicks()[1].Value[0]);
  EXPECT_DOUBLE_EQ(30, match.GetTicks()[1].Value[1]);
  CTickCondEvaluator swapped(68, 0, FALSE, TRUE);
  ASSERT_TRUE(swapped.Evaluate(&deals, 68));
  EXPECT_DOUBLE_EQ(90, swapped.GetTicks()[0].Value[0]);
  EXPECT_DOUBLE_EQ(80, swapped.GetTicks()[0].Value[2]);
  // A deal without its match empties the records.
  deals.series[55].push_back({{47, 32403}, {40, 1}, {42, 1}});
  EXPECT_FALSE(match.Evaluate(&deals, 67));
  EXPECT_EQ(0, match.GetTickCount());
}

// The fund flow's share (36), the underlying's difference on the price's scale where it is
// positive (37, and 63 the other way round), and the per-minute money flow (74-78): running
// nets, this minute's part of them, a double field, and nothing while the market is closed in
// its trading time.
TEST(TickCondEvaluator, FundFlowUnderlyingDifferenceAndMinuteFlows) {
  FixtureTicks fund;
  fund.series[51] = {{{47, 32460}, {517, 30}}, {{47, 32520}, {517, 0}}, {{47, 32580}, {517, 5}}, {{47, 32640}, {517, 7}}};
  fund.fund = {120, 0, 20};  // the last entry has no fund flow
  CTickCondEvaluator share(36, 1, FALSE, TRUE);
  ASSERT_TRUE(share.Evaluate(&fund, 36));
  ASSERT_EQ(4, share.GetTickCount());
  EXPECT_DOUBLE_EQ(25, share.GetTicks()[0].Value[2]);
  EXPECT_DOUBLE_EQ(kTickIndNoValue, share.GetTicks()[1].Value[2]);
  EXPECT_DOUBLE_EQ(25, share.GetTicks()[2].Value[2]);
  EXPECT_EQ(0, share.GetTicks()[3].Time);
  EXPECT_EQ(4, share.GetMinuteCount());

  FixtureTicks spot;
  spot.decimals = 2;
  spot.series[55] = {{{47, 32460}}, {{47, 32520}}, {{47, 32580}}};
  spot.doubles[0][644] = 12.5;
  spot.doubles[1][644] = -3.25;  // the contract below its underlying
  const struct {
    int kind;
    double v[3];
  } kDiffs[] = {{37, {1250, kTickIndNoValue, kTickIndNoValue}}, {63, {kTickIndNoValue, 325, kTickIndNoValue}}};
  for (const auto& k : kDiffs) {
    CTickCondEvaluator e(k.kind, 1, FALSE, TRUE);
    ASSERT_TRUE(e.Evaluate(&spot, k.kind)) << k.kind;
    for (int i = 0; i < 3; ++i) {
      const CTickIndRecord& r = e.GetTicks()[static_cast<size_t>(i)];
      EXPECT_EQ(k.v[i] != kTickIndNoValue, r.Time > 0) << k.kind << " " << i;
      if (r.Time > 0) EXPECT_DOUBLE_EQ(k.v[i], r.Value[2]) << k.kind << " " << i;
    }
  }

  FixtureTicks flow;
  // Minutes 1 to 4 of the session: running sums bought (794, 796) and sold (795, 797).
  flow.series[55] = {{{47, 32460}, {794, 10}, {795, 4}, {796, 6}, {797, 2}},
                     {{47, 32520}, {794, 15}, {795, 10}, {796, 6}, {797, 2}},
                     {{47, 32580}, {794, 15}, {795, 10}, {796, 6}, {797, 2}},
                     {{47, 32640}, {798, 1}}};
  flow.doubles[1][976] = 4.5;
  CTickCondEvaluator net(74, 18, FALSE, FALSE);
  ASSERT_TRUE(net.Evaluate(&flow, 74));
  EXPECT_EQ(0, net.GetTickCount());
  ASSERT_EQ(5, net.GetMinuteCount());
  const auto& m = net.GetMinutes();
  EXPECT_DOUBLE_EQ(10, m[1].Value[2]);  // 16 bought, 6 sold
  EXPECT_DOUBLE_EQ(9, m[2].Value[2]);
  EXPECT_EQ(1, m[2].FirstTick);
  EXPECT_EQ(m[2].FirstTick, m[2].LastTick);
  EXPECT_EQ(0, m[4].Time) << "none of its fields: no value, the record zeroed";
  CTickCondEvaluator part(76, 18, FALSE, FALSE);
  ASSERT_TRUE(part.Evaluate(&flow, 76));
  EXPECT_DOUBLE_EQ(10, part.GetMinutes()[1].Value[2]);
  EXPECT_DOUBLE_EQ(6, part.GetMinutes()[2].Value[0]);   // 12 sold less 6
  EXPECT_DOUBLE_EQ(5, part.GetMinutes()[2].Value[1]);   // 21 bought less 16
  EXPECT_DOUBLE_EQ(-1, part.GetMinutes()[2].Value[2]);
  EXPECT_GT(part.GetMinutes()[3].Time, 0) << "nothing moved in a later minute: a value of 0";
  EXPECT_DOUBLE_EQ(0, part.GetMinutes()[3].Value[2]);
  EXPECT_EQ(0, part.GetMinutes()[4].Time) << "the sums fell: no value";
  CTickCondEvaluator ratio(78, 18, FALSE, FALSE);
  ASSERT_TRUE(ratio.Evaluate(&flow, 78));
  EXPECT_DOUBLE_EQ(4.5, ratio.GetMinutes()[2].Value[2]);
  EXPECT_EQ(0, ratio.GetMinutes()[1].Time);
  flow.closed = true;
  CTickCondEvaluator shut(74, 18, FALSE, FALSE);
  EXPECT_FALSE(shut.Evaluate(&flow, 74));
  EXPECT_EQ(0, shut.GetMinuteCount());
  CTickCondEvaluator stillRatio(78, 18, FALSE, FALSE);
  EXPECT_TRUE(stillRatio.Evaluate(&flow, 78));
  EXPECT_FALSE(net.Evaluate(nullptr, 74));
}

// The inner value: at the underlying's reference from the first session's open (and again at
// the first deal's time), then at each of the underlying's deals; nothing without a session.
TEST(TickCondEvaluator, TheInnerValueOverTheUnderlyingsDeals) {
  FixtureTicks src;
  src.innerByPreClose = 250;
  src.inner = {{32460, 300}, {32520, INT_MIN}, {0, 400}};
  CTickCondEvaluator e(44, 1, FALSE, TRUE);
  ASSERT_TRUE(e.Evaluate(&src, 44));
  ASSERT_EQ(5, e.GetTickCount());
  const struct {
    int time;
    double v;
  } kWant[] = {{32400, 250}, {32460, 250}, {32460, 300}, {32520, kTickIndNoValue}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(kWant[i].time, e.GetTicks()[static_cast<size_t>(i)].Time) << i;
    if (kWant[i].time > 0) EXPECT_DOUBLE_EQ(kWant[i].v, e.GetTicks()[static_cast<size_t>(i)].Value[2]) << i;
  }
  EXPECT_EQ(3, e.GetMinuteCount());
  // Without deals of the underlying the second record takes the quote's time.
  FixtureTicks quiet;
  quiet.innerByPreClose = 120;
  quiet.quoteTime = 33000;
  CTickCondEvaluator q(44, 1, FALSE, TRUE);
  ASSERT_TRUE(q.Evaluate(&quiet, 44));
  ASSERT_EQ(2, q.GetTickCount());
  EXPECT_EQ(33000, q.GetTicks()[1].Time);
  EXPECT_DOUBLE_EQ(120, q.GetTicks()[1].Value[2]);
  quiet.times[0] = 0;
  CTickCondEvaluator none(44, 1, FALSE, TRUE);
  EXPECT_FALSE(none.Evaluate(&quiet, 44));
}
