/*
 * Drives CTAObj, its series and its indicators with scripted quotes and compares the resulting
 * rows with numbers worked out by hand. Most chart tests share one path: history and deals go into
 * a CHalpTestSource, a CTAStockKey pulls them from there, LoadHistData counts the bars and
 * PrepareViewData fills a window of rows. Each later deal then goes through Refresh,
 * InstantDataUpdate and UpdateDataByInstant in that order, the count returned by the second going
 * into the third. The basics tests hand records straight to the object instead, and the last group
 * updates the newest record of a CTAInstantSeries from the quote. The data source is installed for
 * the whole process, so a test that sets one also shuts the libraries down at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

namespace {

// Mode data whose frequency a test sets directly, without the per-frequency K-line settings that
// CKChartModeData carries.
struct FreqMode : CModeData {
  int freq = 8;
  int GetFreqType() override { return freq; }
};

QuoteBar Bar(int date, int o, int h, int l, int c, double v, int time = 0) {
  QuoteBar b;
  b.date = date;
  b.time = time;
  b.open = o;
  b.high = h;
  b.low = l;
  b.close = c;
  b.volume = v;
  return b;
}

GoxHistData Rec(int date, int o, int h, int l, int c, double v) {
  GoxHistData r;
  // The record has fields with no parameter here, nTime among them; they must read as 0 and not as
  // leftover stack bytes.
  std::memset(&r, 0, sizeof(r));
  r.nDate = date;
  r.nOpen = o;
  r.nHigh = h;
  r.nLow = l;
  r.nClose = c;
  r.dVolume = v;
  return r;
}

// Sums the closes of the bars up to each row: every row depends on all before it, so a tick pass
// that recomputed the wrong rows shows.
class CloseSum : public CTAIndicator {
 public:
  explicit CloseSum(CTAObj* m) : CTAIndicator(Desc(1010), m) {}
  static TAIndicatorDesc Desc(int kind) {
    TAIndicatorDesc d;
    d.m_kind = kind;
    return d;
  }
  // The full pass runs over every output row, the empty ones behind the last bar included; those
  // just carry the sum on.
  BOOL Calc(const CStockAttr*, CTABarSeries* bars, int, int, int) override {
    return Range(bars, 0, GetOutputCount());
  }
  // Starts one row before the new bars, because the bar that was last until now may have taken a
  // deal too. With 21 bars and newBars 0 only row 20 is redone; with newBars 1 it is rows 19 and
  // 20. The rows before must still hold their sums from an earlier pass.
  BOOL CalcInstant(const CStockAttr*, CTABarSeries* bars, int, int, int newBars, int) override {
    instantCalls++;
    return Range(bars, GetBarCount() - newBars - 1, GetBarCount());
  }
  BOOL Range(CTABarSeries* bars, int from, int to) {
    // A start below 0 is raised to the first row, which happens when newBars reaches the bar
    // count. The upper end is also held to the output rows, so a call before PrepareOutput writes
    // nothing.
    for (int i = std::max(from, 0); i < to && i < GetOutputCount(); i++) {
      const CTABar* b = bars->GetAt(i);
      double prev = i > 0 ? GetOutputBar(i - 1)->GetValue(0) : 0.0;
      // A previous row without a value counts as 0; otherwise the marker itself would be added
      // into each sum after it.
      if (prev == TA_NO_VALUE) prev = 0.0;
      // Overwrites the row with previous sum plus close and does not add to what the row holds, so
      // redoing the last bar on each tick counts it once.
      GetOutputBar(i)->SetValue(prev + (b && b->date > 0 ? b->close : 0), 0);
    }
    return TRUE;
  }
  int instantCalls = 0;
};

// Fails in one of two ways, by an exception or by returning FALSE, so that a pass over an
// indicator list can be checked against both.
class Failing : public CTAIndicator {
 public:
  Failing(CTAObj* m, bool thrw) : CTAIndicator(CloseSum::Desc(1009), m), m_throw(thrw) {}
  BOOL Calc(const CStockAttr*, CTABarSeries*, int, int, int) override {
    if (m_throw) throw std::runtime_error("bad bars");
    return FALSE;
  }
  bool m_throw;
};

// Common ground of the chart tests: one source, one symbol, one key and one chart. A test calls
// Start, scripts its history and first deals, and then calls SetUpKey, which reads them.
class TAObjTest : public ::testing::Test {
 protected:
  void Start(int date, int freq) {
    src.SetDate(date);
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on
    // unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(HalpSetDataSource(&src));
    mode.freq = freq;
    obj.SetModeData(&mode);
  }
  void SetUpKey() {
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    Refresh();
  }
  // Brings the key up to date with the source. Tests call it after scripting a deal and before
  // InstantDataUpdate or UpdateLast, which work from the key.
  void Refresh() {
    key.UpdateQuote();
    key.UpdateTick(1);
  }
  // gtest runs this before it destroys the fixture's members, so both libraries shut down while
  // src, which they were given by address, still exists.
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  // Reads the records in place, with no copy. The pointer is fetched anew on each call and so is
  // not held across a call that refills the window.
  const GoxHistData* Rows() { return static_cast<const GoxHistData*>(obj.GetKSeries()->GetData()); }
  // The caller has to keep rows within the window's slots. Asking for one more than there are bars
  // shows that the next slot is empty, with a close of 0.
  std::vector<int> Closes(int rows) {
    std::vector<int> v;
    for (int i = 0; i < rows; i++) v.push_back(Rows()[i].nClose);
    return v;
  }

  // Members are destroyed in reverse order, so obj goes first, while the key, the mode data and
  // the source it was given by address are still there.
  CHalpTestSource src;
  int sym = 0;
  FreqMode mode;
  CTAStockKey key;
  CTAObj obj;
};

TEST(TAObjBasics, FreshObjectAndSeriesLookup) {
  CTAObj o;
  // With neither mode data nor a key the frequency falls back to 8.
  EXPECT_EQ(8, o.GetFreq(nullptr));
  EXPECT_EQ(0, o.GetBarCount());
  // The volume extremes start inverted, the maximum far below the minimum, so the first volume
  // compared with them replaces both.
  EXPECT_DOUBLE_EQ(-1e9, o.GetVolMax());
  EXPECT_DOUBLE_EQ(1e9, o.GetVolMin());
  for (int i = 0; i < 7; i++) {
    RECT r = o.GetTitleRect(i);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
  }
  GoxHistData r[2] = {Rec(20240601, 1, 2, 1, 2, 5), Rec(20240602, 2, 3, 2, 3, 6)};
  ASSERT_TRUE(o.AddSeries(nullptr, 0, nullptr, r, 2, 0, 2, 2, 0));
  ASSERT_TRUE(o.AddSeries(nullptr, 12, "A", nullptr, 2, 2, 2, 2, 0));   // data type 9
  ASSERT_TRUE(o.AddSeries(nullptr, 12, "B", nullptr, 2, 2, 2, 2, 0));
  ASSERT_TRUE(o.AddSeries(nullptr, 12, "A", nullptr, 2, 3, 2, 2, 0));   // replaces the first "A"
  EXPECT_EQ(3, o.GetSeriesCount());
  // Replacing takes the old "A" out and puts the new one at the end. The list goes from K, A, B to
  // K, B, A, so "B" moves from index 2 to 1. A null text matches the first series of the data
  // type, here "B".
  int at = -1;
  EXPECT_EQ("B", std::string(o.FindSeries(9, nullptr, &at)->GetText()));
  EXPECT_EQ(1, at);
  // Storage kind 3 tells the new "A" from the replaced one, which had kind 2.
  EXPECT_EQ(3, o.FindSeries(9, "A", &at)->GetStorageKind());
  EXPECT_EQ(2, at);
  EXPECT_FALSE(o.FindSeries(9, "C"));
  EXPECT_EQ(20240602, static_cast<const GoxHistData*>(o.GetKSeries()->GetData())[1].nDate);
  // Copies share the records: they outlive the list that held them.
  CTASeriesRef keep = o.GetKSeries();
  o.ClearSeries(nullptr, FALSE);
  EXPECT_EQ(20240601, static_cast<const GoxHistData*>(keep->GetData())[0].nDate);
  // A storage kind with no record layout, such as 7, yields a series without records instead of a
  // failure.
  EXPECT_EQ(nullptr, CTAInstantSeries(0, "", 7, 1, 1, 1, nullptr).GetData());
}

TEST(TAObjBasics, TheFrequencyFollowsTheChartTypeAndTheSymbolsAdjustedData) {
  CTAObj o;
  CKChartModeData settings;
  o.SetModeData(&settings);
  CStockKey plain;  // no ex-date factors
  // Chart types 4 and 6 turn frequency 1 into 8, while types 1 and 3 leave it. Frequencies 11, 12
  // and 13 drop to 8, 9 and 10 for a key without ex-date factors. With no key there is nothing to
  // check, so 12 stays 12.
  struct Case {
    int freq, tickType;
    const CStockKey* key;
    int expected;
  } cases[] = {
      {1, 1, nullptr, 1}, {1, 4, nullptr, 8}, {1, 6, &plain, 8}, {1, 3, nullptr, 1},
      {12, 1, &plain, 9}, {12, 1, nullptr, 12}, {11, 1, &plain, 8}, {13, 1, &plain, 10}, {9, 1, &plain, 9},
  };
  for (const Case& c : cases) {
    settings.SetFreq(c.freq);
    // The type is set for frequency 1 only, the one frequency whose cases vary it.
    settings.GetMainSetting(1)->SetType(c.tickType);
    EXPECT_EQ(c.expected, o.GetFreq(c.key)) << c.freq << " " << c.tickType;
  }
}

// The key counts the extra-data series every chart on it registered: a chart takes back only
// its own, so a second remove, or one from a chart that never registered, ends no other chart's.
TEST(TAObjBasics, AChartTakesBackOnlyTheDataSeriesItRegistered) {
  CKChartModeData settings;
  settings.SetFreq(8);
  settings.GetSubChartSetting(8, 1)->SetKind(1, 11);  // kind 11 reads data type 8
  CStockKey key;
  CTAObj first, second, never;
  // All three charts share one settings object and one key, so only what each chart remembers for
  // itself can tell them apart.
  for (CTAObj* o : {&first, &second, &never}) o->SetModeData(&settings);
  ASSERT_TRUE(first.AddSubTADataTypes(&key));
  ASSERT_TRUE(second.AddSubTADataTypes(&key));
  EXPECT_EQ(2, key.GetTADataTypeCount(8, 8, ""));
  EXPECT_TRUE(second.RemoveSubTADataTypes(&key));
  EXPECT_EQ(1, key.GetTADataTypeCount(8, 8, ""));
  // Having nothing to take back is a success, not an error. If either call lowered the count, it
  // would fall from 1 to 0 and the first chart would lose a series it still uses.
  EXPECT_TRUE(second.RemoveSubTADataTypes(&key));
  EXPECT_TRUE(never.RemoveSubTADataTypes(&key));
  EXPECT_EQ(1, key.GetTADataTypeCount(8, 8, ""));
  // The series registered go even when the settings changed since.
  settings.GetSubChartSetting(8, 1)->SetKind(1, 1001);
  EXPECT_TRUE(first.RemoveSubTADataTypes(&key));
  EXPECT_EQ(0, key.GetTADataTypeCount(8, 8, ""));
}

// The high and low marks stand on the bars with all four prices (ties to the later one); with
// none such there is no mark to place: FALSE, both bars 0.
TEST(TAObjBasics, HighAndLowBarsAreOnlyAmongBarsWithPrices) {
  CTAObj o;
  CStockAttr attr;
  // The lowest 32-bit int marks a price the record does not have. A price of 0 counts as missing
  // as well, so neither bar in the first array can carry a mark.
  const int M = static_cast<int>(0x80000000);
  GoxHistData none[2] = {Rec(20240601, M, M, M, M, 1), Rec(20240602, 0, 0, 0, 0, 1)};
  EXPECT_FALSE(o.FindHighLowBars(none, &attr, 0, 1, 2, 1));
  EXPECT_EQ(0, o.GetHighBar());
  EXPECT_EQ(0, o.GetLowBar());
  GoxHistData bars[4] = {Rec(20240601, M, M, M, M, 1), Rec(20240602, 10, 14, 8, 12, 1),
                         Rec(20240603, 12, 14, 9, 10, 1), Rec(20240604, 10, 13, 8, 12, 1)};
  // Type 1 goes by highs and lows: 14 is in bars 1 and 2, 8 in bars 1 and 3, and the later bar
  // wins, giving 2 and 3. Types 0 and 4 go by the close: the highest, 12, is in bars 1 and 3,
  // giving 3, and the lowest, 10, is in bar 2 alone.
  const struct {
    int type, high, low;
  } cases[] = {{1, 2, 3}, {0, 3, 2}, {4, 3, 2}};
  for (const auto& c : cases) {
    EXPECT_TRUE(o.FindHighLowBars(bars, &attr, 0, 3, 4, c.type)) << c.type;
    EXPECT_EQ(c.high, o.GetHighBar()) << c.type;
    EXPECT_EQ(c.low, o.GetLowBar()) << c.type;
  }
  EXPECT_FALSE(o.FindHighLowBars(bars, &attr, 0, 3, 4, 3));  // no marks on this chart type
}

TEST(TAObjBasics, WorkingBarsRepairPrices) {
  const int N = static_cast<int>(0x80000000);
  // Each case is the second row after a bar with all prices 10, so the carried close is 10. The
  // repaired high ends up as the largest price and the low as the smallest: in the fourth case
  // open 10 and close 11 give a low of 10, and in the last one close and high both become 10 from
  // the open.
  struct Case {
    GoxHistData in;
    int open, high, low, close;
    double volume;
  } cases[] = {
      {Rec(20240603, N, 12, 9, 11, 1), 10, 12, 9, 11, 1},     // open from the carried close
      {Rec(20240603, 10, N, 9, 11, 1), 10, 11, 9, 11, 1},     // high from the close
      {Rec(20240603, 10, 12, 11, 10, 1), 10, 12, 10, 10, 1},  // a low above the close
      {Rec(20240603, 10, 12, N, 11, -3), 10, 12, 10, 11, 0},  // low from the close, no negative volume
      {Rec(20240603, 10, 8, 9, N, 1), 10, 10, 9, 10, 1},      // close from the open, high the largest
  };
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  for (const Case& c : cases) {
    // A fresh object for each case, so that nothing but the row before it can supply a missing
    // price.
    CTAObj o;
    GoxHistData r[2] = {Rec(20240531, 10, 10, 10, 10, 1), c.in};
    ASSERT_TRUE(o.SetCalcBars(r, 2, &key));
    const GoxHistData& got = o.GetCalcBars()[1];
    EXPECT_EQ(c.open, got.nOpen);
    EXPECT_EQ(c.high, got.nHigh);
    EXPECT_EQ(c.low, got.nLow);
    EXPECT_EQ(c.close, got.nClose);
    EXPECT_DOUBLE_EQ(c.volume, got.dVolume);
  }
  CTAObj o;
  // Volume is ruled out only when all rows are dated and none of them has any.
  GoxHistData z[2] = {Rec(20240531, 10, 10, 10, 10, 0), Rec(20240603, 10, 10, 10, 10, 0)};
  ASSERT_TRUE(o.SetCalcBars(z, 2, &key));
  EXPECT_FALSE(o.HasVolume());
  z[1].nDate = 0;  // an empty row: the view is not all dated, so volume is not ruled out
  ASSERT_TRUE(o.SetCalcBars(z, 2, &key));
  EXPECT_TRUE(o.HasVolume());
  // Zero rows are refused, even with a valid array and key.
  EXPECT_FALSE(o.SetCalcBars(z, 0, &key));
  HalpFini();
  goxStockFini();
}

TEST(TAObjBasics, SamePeriodByFrequency) {
  // Frequencies 9 and 12 compare weeks from Sunday to Saturday, 10 and 13 compare calendar months,
  // and 8 compares days. A date that names no usable day (0, one before 1970, or 30 February)
  // counts as the same period. With the against flag the two dates match when both lie no later
  // than the last history date: for 20240603, the pair 0531 and 0603 matches, while 0531 and 0604
  // does not.
  struct Case {
    int freq, a, b;
    BOOL against;
    int histLast;
    BOOL same;
  } cases[] = {
      {9, 20240602, 20240608, FALSE, 0, TRUE},    // Sunday and Saturday of one week
      {9, 20240601, 20240602, FALSE, 0, FALSE},   // Saturday, then the next Sunday
      {12, 20231231, 20240103, FALSE, 0, TRUE},   // a week across the new year
      {10, 20240601, 20240630, FALSE, 0, TRUE},
      {13, 20240531, 20240601, FALSE, 0, FALSE},
      {8, 20240603, 20240603, FALSE, 0, TRUE},
      {8, 20240603, 20240604, FALSE, 0, FALSE},
      {8, 0, 20240604, FALSE, 0, TRUE},
      {8, 19691231, 20240604, FALSE, 0, TRUE},
      {8, 20240230, 20240604, FALSE, 0, TRUE},     // no calendar day
      {8, 20240531, 20240603, TRUE, 20240603, TRUE},  // both within the history
      {8, 20240531, 20240604, TRUE, 20240603, FALSE},
      {3, 20240603, 20240603, FALSE, 0, FALSE},   // minutes have no period test
  };
  for (const Case& c : cases) {
    CTAObj o;
    FreqMode m;
    m.freq = c.freq;
    o.SetModeData(&m);
    o.SetHistLastDate(c.histLast);
    EXPECT_EQ(c.same, o.IsSameAdjustPeriod(nullptr, c.a, c.b, c.against)) << c.freq << " " << c.a << " " << c.b;
  }
}

TEST_F(TAObjTest, DayChartAppendsTodayAndTicksChangeOnlyTheLastBar) {
  Start(20240603, 8);
  src.SetHistory(sym, QUOTE_FREQ_DAY,
                 {Bar(20240527, 100, 110, 90, 105, 10), Bar(20240528, 105, 120, 100, 118, 20),
                  Bar(20240529, 118, 125, 115, 120, 30), Bar(20240530, 120, 121, 119, 120, 5),
                  Bar(20240531, 120, 130, 119, 125, 8)});
  // Deal times are seconds since midnight, so 32400 is 09:00:00; the price and the volume follow.
  src.Deal(sym, 32400, 126, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  EXPECT_EQ(5, obj.GetHistCount());
  // Five history bars and one more for today, which the history does not contain.
  EXPECT_EQ(6, obj.GetBarCount());
  // The two numbers after the key are the slots of the window and the bars wanted in it: 10 slots,
  // of which 6 are filled, so the seventh row must read 0.
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 6, 0, 0, FALSE));
  EXPECT_EQ((std::vector<int>{105, 118, 120, 120, 125, 126, 0}), Closes(7));
  // The row where today's own records begin, right behind the five history rows.
  EXPECT_EQ(5, obj.GetInstantPos());
  EXPECT_EQ(20240603, obj.GetViewLastDate());
  EXPECT_EQ(20240527, obj.GetViewFirstDate());

  src.Deal(sym, 32460, 131, 2);
  Refresh();
  // The result counts added bars, not changed ones. A second deal on a day chart goes into today's
  // existing bar, so it is 0 and the update must still rewrite the last row.
  EXPECT_EQ(0, obj.InstantDataUpdate(&key, 0));
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, 0, 10, 6, 0));
  EXPECT_EQ((std::vector<int>{105, 118, 120, 120, 125, 131, 0}), Closes(7));
  // Built from both deals, at 126 and then 131: the open and the low stay at the first, the high
  // and the close move to the second, and the volume is 4 + 2.
  const GoxHistData& today = obj.GetCalcBars()[5];
  EXPECT_EQ(126, today.nOpen);
  EXPECT_EQ(131, today.nHigh);
  EXPECT_EQ(126, today.nLow);
  EXPECT_DOUBLE_EQ(6, today.dVolume);
  EXPECT_EQ(6, obj.GetBarCount());
  // Asking for no bars fails and also drops the bars loaded before; the object does not keep the
  // old chart.
  EXPECT_FALSE(obj.LoadHistData(nullptr, &key, 0, FALSE, 0));
  EXPECT_EQ(0, obj.GetBarCount());
}

TEST_F(TAObjTest, ScrollingAndResizingReadOtherWindowsAndTicksFollowOnlyTheNewest) {
  Start(20240603, 8);
  std::vector<QuoteBar> hist;
  // Twenty dates in April and ten in May, all valid and ascending, with closes from 100 to 129 so
  // that a close tells its bar's position.
  for (int i = 0; i < 30; i++) hist.push_back(Bar(20240401 + i / 20 * 100 + i % 20, 100, 140, 90, 100 + i, 1));
  src.SetHistory(sym, QUOTE_FREQ_DAY, hist);
  src.Deal(sym, 32400, 200, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, 0, FALSE));
  auto closes = [&](int first, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; i++) v.push_back(first + i);
    return v;
  };
  // There are 31 bars, so a window of 10 at the end starts at bar 21: closes 121 to 129, then
  // today's 200.
  std::vector<int> newest = closes(121, 9);
  newest.push_back(200);
  EXPECT_EQ(newest, Closes(10));
  // Steps are relative to the window the previous step left. From first bar 21, -5 gives 16; -20
  // would give -4 and stops at 0; 3 then gives 3 and not -1, so the overshoot is not remembered.
  struct Step {
    int step;
    int S, V;
    std::vector<int> closes;
  } steps[] = {
      {-5, 10, 10, closes(116, 10)},
      {-20, 10, 10, closes(100, 10)},  // stops at the oldest bar
      {3, 10, 10, closes(103, 10)},
  };
  for (const Step& st : steps) {
    ASSERT_TRUE(obj.PrepareViewData(&key, st.S, st.V, 0, st.step, FALSE)) << st.step;
    EXPECT_EQ(st.closes, Closes(st.V)) << st.step;
  }
  src.Deal(sym, 32460, 210, 1);
  Refresh();
  int n = obj.InstantDataUpdate(&key, 0);
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 10, 10, 0));
  EXPECT_EQ(closes(103, 10), Closes(10));  // the window scrolled back stays as it is
  // A step past the end stops at the newest window. The deal at 210 arrived while the window was
  // scrolled back, and it shows up now without another update.
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, 30, FALSE));
  newest.back() = 210;
  EXPECT_EQ(newest, Closes(10));
  EXPECT_EQ(9, obj.GetInstantPos());
  src.Deal(sym, 32470, 220, 1);
  Refresh();
  n = obj.InstantDataUpdate(&key, 0);
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 10, 10, 0));
  newest.back() = 220;
  EXPECT_EQ(newest, Closes(10));
  // A smaller window ends at the same bar.
  ASSERT_TRUE(obj.ResizeViewData(&key, 6, 6, 0));
  EXPECT_EQ((std::vector<int>{125, 126, 127, 128, 129, 220}), Closes(6));
  EXPECT_EQ(6, obj.GetKSeries()->GetCountWithStart());
}

TEST_F(TAObjTest, CursorDatesAndDayCounts) {
  Start(20240603, 8);
  src.SetHistory(sym, QUOTE_FREQ_DAY,
                 {Bar(20240527, 100, 110, 90, 105, 10), Bar(20240528, 105, 120, 100, 118, 20),
                  Bar(20240529, 118, 125, 115, 120, 30), Bar(20240530, 120, 121, 119, 120, 5),
                  Bar(20240531, 120, 130, 119, 125, 8)});
  src.Deal(sym, 32400, 126, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 6, 0, 0, FALSE));
  obj.SetCursorToLastBar();
  EXPECT_EQ(5, obj.GetCursorBar());
  // IsLastBarAt writes its answer only for a date the chart has. The start value 7 is neither TRUE
  // nor FALSE, so it shows that an unknown date leaves the flag untouched.
  struct Last {
    int date;
    BOOL start, is;
  } lasts[] = {{20240603, FALSE, TRUE}, {20240528, TRUE, FALSE}, {20240101, 7, 7}};
  for (const Last& l : lasts) {
    BOOL is = l.start;
    obj.IsLastBarAt(&key, l.date, 0, &is);
    EXPECT_EQ(l.is, is) << l.date;
  }
  struct Cursor {
    int bar, position, live, date;
  } cursors[] = {
      {5, 5, 20240603, 20240603},  // the newest bar shows the live date
      {5, 5, 0, 20240531},         // without one, the newest history date
      {5, 3, 0, 20240603},         // short of the chart's end: the row's own date
      {2, 5, 20240603, 20240529},
  };
  for (const Cursor& c : cursors) {
    obj.SetCursorBar(c.bar);
    int date = -1;
    obj.GetCursorDate(c.position, c.live, &date, FALSE);
    EXPECT_EQ(c.date, date) << c.bar << " " << c.position << " " << c.live;
  }
  // From bar 0, dated 20240527, the count to 20240530 takes in both ends and is 4; bars 0 and 2
  // give 1 against their own dates. The newest bar is a case apart and gives 3 against its own
  // date.
  struct Days {
    int bar, date, days;
  } days[] = {{5, 20240603, 3}, {0, 20240527, 1}, {0, 20240530, 4}, {2, 20240529, 1}};
  for (const Days& d : days) {
    obj.SetCursorBar(d.bar);
    int n = -1;
    obj.GetCursorDayCount(d.date, 8, &n);
    EXPECT_EQ(d.days, n) << d.bar << " " << d.date;
  }
}

// The two-symbol chart's cursor texts: the bar of the cursor's date, the value on the main
// area's axis (logarithmic with the frequency's coordinate type 2) or the sub-chart's, and the
// no-value text where there is nothing to show.
TEST_F(TAObjTest, CursorValueTextsOfTheTwoSymbolChart) {
  Start(20240603, 8);
  src.SetHistory(sym, QUOTE_FREQ_DAY,
                 {Bar(20240527, 100, 110, 90, 105, 10), Bar(20240528, 105, 120, 100, 118, 20),
                  Bar(20240529, 118, 125, 115, 120, 30)});
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 3, 0, 0, FALSE));
  // An axis from 100 to 200 over a rectangle 100 high puts the value 150 halfway on the linear
  // scale; the logarithmic one places it elsewhere, so the two cases can be told apart.
  obj.SetAreaMax(0, 200);
  obj.SetAreaMin(0, 100);
  obj.SetAreaDecimals(0, 1);
  TACursorTextRequest plain;
  plain.key = &key;
  plain.position = 2;
  plain.value = 150;
  plain.first = 0;
  plain.last = 9;
  plain.areaRect = {0, 0, 100, 100};
  plain.valueX = 60;
  plain.dateBaseY = 80;
  // A value no date can have, so that a request left unanswered is visible.
  plain.outDate = -1;
  TACursorTextRequest r = plain;
  obj.CalcCursorValueText(r);
  EXPECT_EQ(-1, r.outDate);  // no K-line settings
  CKChartModeData settings;
  settings.SetFreq(8);
  obj.SetModeData(&settings);
  // Prices are integers that include the key's decimal places: with two of them the scale is 100
  // and 150 is shown as 1.5. The one digit after the point comes from the area's decimals set
  // above.
  double scale = 1.0;
  for (int d = key.GetDecimalPt(); d > 0; --d) scale *= 10.0;
  CString value;
  value.Format("%.1f", 150 / scale);
  struct Case {
    int date, area, coord;
    const char* dateText;
    bool noValue;
  } cases[] = {
      {20240529, 0, 1, "2024/05/29", false},
      {20240101, 0, 2, "2024/01/01", false},  // no such bar: the cursor's own date
      {0, 0, 1, nullptr, false},
      {20240528, 1, 1, "2024/05/28", true},  // the sub-chart has not calculated
  };
  auto sub = std::make_shared<CloseSum>(&obj);
  // Area 0 is the main chart and area 1 the first sub-chart, so with a single indicator area 2 has
  // none. No pass has run, so this indicator has no values yet.
  obj.GetSubTA() = {sub};
  for (const Case& c : cases) {
    settings.GetMainSetting(8)->SetCoord(c.coord);
    r = plain;
    r.date = c.date;
    r.area = c.area;
    obj.CalcCursorValueText(r);
    EXPECT_EQ(c.date, r.outDate);
    EXPECT_EQ(c.dateText ? CString(c.dateText) : tatext::NoValueText(), r.dateText) << c.date;
    EXPECT_EQ(c.noValue ? tatext::NoValueText() : value, r.valueText) << c.date;
    // The point is placed even when the text is the no-value text, because it follows the cursor's
    // value and not the bar's data.
    const int y = c.area ? sub->ValueToY(plain.areaRect, 150)
                         : CTAObj::ValueToY(150, plain.areaRect, 200, 100, c.coord == 2);
    EXPECT_EQ(60, r.valuePt.x);
    EXPECT_EQ(y, r.valuePt.y) << c.date;
    // The x comes from the cursor's position, which is 2 in all cases, and not from the bar that
    // the date finds.
    EXPECT_EQ(CTAObj::BarToX(plain.areaRect, 2, 0, 9), r.datePt.x);
    // Two pixels below the date base line at 80.
    EXPECT_EQ(82, r.datePt.y);
  }
  // An area without its indicator gets no texts.
  r = plain;
  r.area = 2;
  r.date = 20240529;
  obj.CalcCursorValueText(r);
  EXPECT_TRUE(r.valueText.IsEmpty() && r.dateText.IsEmpty());
  // The settings are local to this test while obj belongs to the fixture and outlives them, so it
  // gets the fixture's mode data back.
  obj.SetModeData(&mode);
}

TEST_F(TAObjTest, FullDayWindowDropsItsOldestBarForToday) {
  Start(20240603, 8);
  src.SetHistory(sym, QUOTE_FREQ_DAY,
                 {Bar(20240529, 118, 125, 115, 120, 30), Bar(20240530, 120, 121, 119, 121, 5),
                  Bar(20240531, 120, 130, 119, 125, 8)});
  src.Deal(sym, 32400, 126, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 3, 3, 0, 0, FALSE));
  // Four bars compete for three slots: 20240529 with close 120 drops out, and today stands in the
  // last row.
  EXPECT_EQ((std::vector<int>{121, 125, 126}), Closes(3));
  EXPECT_EQ(2, obj.GetInstantPos());
  // A window that wants more bars than it has slots keeps to its slots.
  CTAObj wide;
  wide.SetModeData(&mode);
  ASSERT_TRUE(wide.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(wide.PrepareViewData(&key, 2, 5, 0, 0, FALSE));
  src.Deal(sym, 32460, 127, 1);
  Refresh();
  int n = wide.InstantDataUpdate(&key, 0);
  ASSERT_TRUE(wide.UpdateDataByInstant(&key, n, 2, 5, 0));
  // The working bars are sized by the 2 slots and not by the 5 bars wanted. The tick must replace
  // the last of them, 126 becoming 127, without adding a row.
  ASSERT_EQ(2u, wide.GetCalcBars().size());
  EXPECT_EQ(125, wide.GetCalcBars()[0].nClose);
  EXPECT_EQ(127, wide.GetCalcBars()[1].nClose);
}

TEST_F(TAObjTest, WeekBarTakesTodayWithoutCountingItTwice) {
  Start(20240605, 9);  // a Wednesday; the newest history bar is Tuesday's week
  src.SetHistory(sym, QUOTE_FREQ_WEEK,
                 {Bar(20240531, 100, 130, 90, 125, 50), Bar(20240604, 125, 128, 120, 127, 10)});
  src.Deal(sym, 32400, 129, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 5, 2, 0, 0, FALSE));
  EXPECT_EQ(0, obj.GetCalcBars()[2].nDate);
  // Today falls in the week of the newest history bar, so no third bar appears. The open stays
  // 125, the high rises from 128 to 129, the close is the deal's and the volume is 10 + 4.
  const GoxHistData* w = &obj.GetCalcBars()[1];
  EXPECT_EQ(125, w->nOpen);
  EXPECT_EQ(129, w->nHigh);
  EXPECT_EQ(129, w->nClose);
  EXPECT_DOUBLE_EQ(14, w->dVolume);
  src.Deal(sym, 32460, 119, 6);
  Refresh();
  EXPECT_EQ(0, obj.InstantDataUpdate(&key, 0));
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, 0, 5, 2, 0));
  w = &obj.GetCalcBars()[1];
  EXPECT_EQ(125, w->nOpen);
  EXPECT_EQ(129, w->nHigh);
  EXPECT_EQ(119, w->nLow);
  EXPECT_EQ(119, w->nClose);
  // History's 10 plus today's 4 + 6. Each tick has to fold today into the bar as history gave it;
  // adding today's total of 10 to the bar already at 14 would give 24.
  EXPECT_DOUBLE_EQ(20, w->dVolume);
  EXPECT_EQ(0, obj.GetCalcBars()[2].nDate);
}

// Today's first record folds into a weekly window read for a two-symbol chart: after last week's
// bar it becomes a bar of its own (a full window moves up by one for it); a bar of this week
// takes its high, low and close and keeps its open.
TEST_F(TAObjTest, TodayFoldsIntoAWeeklyWindowAsANewWeekOrIntoThisOne) {
  Start(20240610, 9);  // a Monday: the newest history bar is last week's
  src.SetHistory(sym, QUOTE_FREQ_WEEK,
                 {Bar(20240531, 100, 130, 90, 125, 50), Bar(20240607, 125, 128, 120, 127, 10)});
  src.Deal(sym, 32400, 129, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  // MergeFirstInstant takes the first of today's records, so there has to be one before the cases
  // below mean anything.
  ASSERT_GT(obj.GetInstantCount(), 0);
  auto rec = [](int date, int o, int h, int l, int c) {
    GoxHistData r = {};
    r.nDate = date;
    r.nOpen = o;
    r.nHigh = h;
    r.nLow = l;
    r.nClose = c;
    return r;
  };
  const GoxHistData w1 = rec(20240531, 100, 130, 90, 125), w2 = rec(20240607, 125, 128, 120, 127);
  GoxHistData room[3] = {w1, w2, {}};
  // The last two arguments are the slots of the array and the bars in use. With 3 and 2 the new
  // week takes the free slot; with 2 and 2 further down, the bar of 20240531 is pushed out at the
  // front.
  ASSERT_TRUE(obj.MergeFirstInstant(&key, room, 3, 2));
  EXPECT_EQ(20240607, room[1].nDate);
  EXPECT_EQ(127, room[1].nClose);
  EXPECT_EQ(20240610, room[2].nDate);
  EXPECT_EQ(129, room[2].nClose);
  GoxHistData full[2] = {w1, w2};
  ASSERT_TRUE(obj.MergeFirstInstant(&key, full, 2, 2));
  EXPECT_EQ(20240607, full[0].nDate);
  EXPECT_EQ(20240610, full[1].nDate);
  // The second bar already belongs to today's week. Folding in the deal at 129 lifts the high from
  // 127 and moves the close, while the low stays 125, the smaller of 125 and 129.
  GoxHistData same[2] = {w2, rec(20240610, 126, 127, 125, 126)};
  ASSERT_TRUE(obj.MergeFirstInstant(&key, same, 2, 2));
  EXPECT_EQ(20240607, same[0].nDate);
  EXPECT_EQ(20240610, same[1].nDate);
  EXPECT_EQ(126, same[1].nOpen);
  EXPECT_EQ(129, same[1].nHigh);
  EXPECT_EQ(125, same[1].nLow);
  EXPECT_EQ(129, same[1].nClose);
  // With no bar in use there is nothing to fold into.
  EXPECT_FALSE(obj.MergeFirstInstant(&key, same, 2, 0));
}

TEST_F(TAObjTest, MinuteChartAppendsNewMinutesAndShiftsWhenFull) {
  Start(20240603, 2);
  std::vector<QuoteBar> yesterday;
  for (int i = 0; i < 4; i++) yesterday.push_back(Bar(20240531, 100, 101, 99, 100 + i, 1, 132100 + i * 100));
  src.SetHistory(sym, QUOTE_FREQ_MIN1, yesterday);
  src.Deal(sym, 32410, 110, 1);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  EXPECT_EQ(4, obj.GetHistCount());
  EXPECT_EQ(1, obj.GetInstantCount());
  EXPECT_EQ(5, obj.GetBarCount());
  ASSERT_TRUE(obj.PrepareViewData(&key, 6, 6, 0, 0, FALSE));
  EXPECT_EQ((std::vector<int>{100, 101, 102, 103, 110, 0}), Closes(6));
  EXPECT_EQ(4, obj.GetInstantPos());

  // The four deals fall at 09:00:20, 09:01:10, 09:02:10 and 09:03:10, against a first one at
  // 09:00:10, so only the first adds no bar. Once the six slots are full, each new minute pushes
  // out one of yesterday's rows, and the row where today begins moves from 4 to 3 and then 2. The
  // index of today's first visible record stays 0, since none of today's has left the window.
  struct Step {
    int time, price, added;
    std::vector<int> closes;
    int pos, first;
  } steps[] = {
      {32420, 111, 0, {100, 101, 102, 103, 111, 0}, 4, 0},  // the same minute: in place
      {32470, 112, 1, {100, 101, 102, 103, 111, 112}, 4, 0},
      {32530, 113, 1, {101, 102, 103, 111, 112, 113}, 3, 0},  // full: the oldest gives way
      {32590, 114, 1, {102, 103, 111, 112, 113, 114}, 2, 0},
  };
  for (const Step& s : steps) {
    src.Deal(sym, s.time, s.price, 1);
    Refresh();
    int n = obj.InstantDataUpdate(&key, 0);
    EXPECT_EQ(s.added, n) << s.time;
    ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 6, 6, 0));
    EXPECT_EQ(s.closes, Closes(6)) << s.time;
    EXPECT_EQ(s.pos, obj.GetInstantPos());
    EXPECT_EQ(s.first, obj.GetInstantFirst());
  }
}

TEST_F(TAObjTest, MinuteChartScrollsAcrossYesterdayAndTodaysRecords) {
  Start(20240603, 2);
  std::vector<QuoteBar> yesterday;
  // One bar a minute from 13:01 to 13:30; thirty bars never reach the hour term, which stays 0.
  for (int i = 0; i < 30; i++) yesterday.push_back(Bar(20240531, 100, 101, 99, 100 + i, 1, 130100 + i / 60 * 10000 + i % 60 * 100));
  src.SetHistory(sym, QUOTE_FREQ_MIN1, yesterday);
  src.Deal(sym, 32410, 200, 1);
  src.Deal(sym, 32470, 201, 1);
  src.Deal(sym, 32530, 202, 1);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  // Thirty bars of yesterday and three of today make 33, so the newest window starts at bar 23
  // with seven of yesterday's rows.
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, 0, FALSE));
  auto seq = [](int from, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; i++) v.push_back(from + i);
    return v;
  };
  std::vector<int> newest = seq(123, 7);
  newest.insert(newest.end(), {200, 201, 202});
  EXPECT_EQ(newest, Closes(10));
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, -5, FALSE));
  std::vector<int> back = seq(118, 10);
  EXPECT_EQ(back, Closes(10));
  // First bar 18 plus 2 is 20, so the window ends exactly on yesterday's last bar and holds none
  // of today's records. The next step of 9 asks for 29 and stops at 23.
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, 2, FALSE));
  std::vector<int> between = seq(120, 10);
  EXPECT_EQ(between, Closes(10));
  ASSERT_TRUE(obj.PrepareViewData(&key, 10, 10, 0, 9, FALSE));
  EXPECT_EQ(newest, Closes(10));
  // Today's records begin at row 7, and records 0 to 2 of today are in view.
  EXPECT_EQ(7, obj.GetInstantPos());
  EXPECT_EQ(0, obj.GetInstantFirst());
  EXPECT_EQ(2, obj.GetInstantLast());
  src.Deal(sym, 32590, 203, 1);
  Refresh();
  int n = obj.InstantDataUpdate(&key, 0);
  EXPECT_EQ(1, n);
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 10, 10, 0));
  newest.erase(newest.begin());
  newest.push_back(203);
  EXPECT_EQ(newest, Closes(10));
}

TEST_F(TAObjTest, TickChartRefillsTheLastTickAndKeepsSpareRecords) {
  Start(20240603, 1);
  src.Deal(sym, 32400, 110, 1);
  src.Deal(sym, 32401, 111, 2);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  EXPECT_EQ(2, obj.GetInstantCount());
  // Two deals and 1000 spare records. The third deal below fits into the spare ones, so the
  // allocation must not change.
  EXPECT_EQ(1002, obj.GetInstantAlloc());
  ASSERT_TRUE(obj.PrepareViewData(&key, 4, 4, 0, 0, FALSE));
  EXPECT_EQ((std::vector<int>{110, 111, 0, 0}), Closes(4));
  // The record holds the time as hours, minutes and seconds in one number: second 32401 of the day
  // becomes 90001.
  EXPECT_EQ(90001, Rows()[1].nTime);
  src.Deal(sym, 32402, 109, 3);
  Refresh();
  int n = obj.InstantDataUpdate(&key, 0);
  EXPECT_EQ(1, n);
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 4, 4, 0));
  EXPECT_EQ((std::vector<int>{110, 111, 109, 0}), Closes(4));
  EXPECT_DOUBLE_EQ(3, obj.GetCalcBars()[2].dVolume);
  EXPECT_EQ(1002, obj.GetInstantAlloc());
}

TEST_F(TAObjTest, TickPassEqualsFullPassAndAFailingIndicatorStopsNoOther) {
  Start(20240603, 8);
  std::vector<QuoteBar> hist;
  for (int i = 0; i < 20; i++) hist.push_back(Bar(20240501 + i, 100, 110, 90, 100 + i, 10));
  src.SetHistory(sym, QUOTE_FREQ_DAY, hist);
  src.Deal(sym, 32400, 126, 4);
  SetUpKey();
  ASSERT_TRUE(obj.LoadHistData(nullptr, &key, 100, FALSE, 0));
  auto tick = std::make_shared<CloseSum>(&obj);
  // The failing indicator stands ahead of the working one in both lists, so a pass that stopped at
  // the first failure would leave the sums empty. The main list meets the exception and the sub
  // list the FALSE result.
  obj.GetMainTA().push_back(std::make_shared<Failing>(&obj, true));
  obj.GetMainTA().push_back(tick);
  obj.GetSubTA().push_back(std::make_shared<Failing>(&obj, false));
  auto sub = std::make_shared<CloseSum>(&obj);
  obj.GetSubTA().push_back(sub);
  ASSERT_TRUE(obj.PrepareViewData(&key, 30, 16, 5, 0, FALSE));
  // One failure makes the whole pass report FALSE, yet the others have run. A caller cannot take
  // FALSE to mean that nothing was calculated.
  EXPECT_FALSE(obj.CalcMainChartTA(&key, 0, 21));
  EXPECT_FALSE(obj.CalcSubChartTA(&key, 0, 21));
  // The 30 slots plus the 5 extra rows asked for in PrepareViewData; 16 + 5 = 21 of them hold
  // bars, so the newest is row 20.
  ASSERT_EQ(35, tick->GetOutputCount());
  // The closes 100 to 119 add up to 2190, and today's 126 comes on top.
  EXPECT_DOUBLE_EQ(2190 + 126, tick->GetOutputBar(20)->GetValue(0));
  EXPECT_DOUBLE_EQ(2190 + 126, sub->GetOutputBar(20)->GetValue(0));

  src.Deal(sym, 32460, 140, 1);
  Refresh();
  int n = obj.InstantDataUpdate(&key, 0);
  ASSERT_TRUE(obj.UpdateDataByInstant(&key, n, 30, 16, 5));
  EXPECT_FALSE(obj.CalcMainChartTAInstant(&key, 0, 21, n));
  // The update went through CalcInstant and did not fall back to a full Calc, which would give the
  // same sums and hide the difference.
  EXPECT_EQ(1, tick->instantCalls);
  // A separate indicator, in neither list, recalculates everything from the bars as they are after
  // the tick and serves as the reference.
  CloseSum full(&obj);
  full.SetBarCount(21);
  CTABarSeries view;
  CTAObj::FillCalcViewFromBars(view, obj.GetCalcBars());
  // Has to precede Calc, which fills only rows that exist: without it the output count is 0 and no
  // sum is written.
  ASSERT_TRUE(full.PrepareOutput(view, 0, 35));
  ASSERT_TRUE(full.Calc(&key, &view, 35, 21, 0));
  for (int i = 0; i < 21; i++)
    EXPECT_DOUBLE_EQ(full.GetOutputBar(i)->GetValue(0), tick->GetOutputBar(i)->GetValue(0)) << i;
  // Row 20 is rebuilt from row 19's 2190, so 140 replaces the earlier 126 in the sum.
  EXPECT_DOUBLE_EQ(2190 + 140, tick->GetOutputBar(20)->GetValue(0));
}

}  // namespace

// The realtime update of an extra data series writes today's figures into its newest record only,
// zeroes a record whose figures the quote does not carry, and leaves a series without a newest
// record alone.
TEST_F(TAObjTest, TheNewestExtraRecordFollowsTheQuote) {
  Start(20240603, 8);
  ASSERT_NO_FATAL_FAILURE(SetUpKey());
  // With nothing to update the call succeeds, even without a key. As soon as there is a newest
  // record, a missing key makes it fail.
  EXPECT_TRUE(CTAInstantSeries(11, "", 3, 0, 0, 0, nullptr).UpdateLast(nullptr)) << "no newest record";
  // The trailing 3 and 10 put the newest record at index 12 (3 + 10 - 1). Storage kind 3 holds
  // TAData_2 records with two values and kind 2 holds TAData_1 records with one, so the casts
  // below have to match the kind.
  CTAInstantSeries inOut(11, "", 3, 5, 3, 10, nullptr), open(13, "", 3, 5, 3, 10, nullptr), oi(22, "", 2, 5, 3, 10, nullptr);
  EXPECT_FALSE(inOut.UpdateLast(nullptr));
  auto* kept = static_cast<TAData_2*>(open.GetElement(12));
  // Leftover figures, put there so that zeroing the record later can be seen.
  kept->nDate = 20240603;
  kept->dValue[0] = 7;
  EXPECT_TRUE(inOut.UpdateLast(&key)) << "no deal yet: nothing to write";
  EXPECT_EQ(0, static_cast<TAData_2*>(inOut.GetElement(12))->nDate);

  src.Deal(sym, 90000, 10000, 3, QUOTE_SIDE_BID);
  src.Deal(sym, 90001, 10005, 5, QUOTE_SIDE_ASK);
  Refresh();
  ASSERT_TRUE(inOut.UpdateLast(&key));
  const auto* r = static_cast<TAData_2*>(inOut.GetElement(12));
  EXPECT_EQ(20240603, r->nDate);
  // The first value takes the volume dealt at the bid, the second the volume dealt at the ask.
  EXPECT_DOUBLE_EQ(3, r->dValue[0]);
  EXPECT_DOUBLE_EQ(5, r->dValue[1]);
  EXPECT_EQ(0, static_cast<TAData_2*>(inOut.GetElement(11))->nDate) << "only the newest record";
  ASSERT_TRUE(open.UpdateLast(&key));
  EXPECT_EQ(0, kept->nDate) << "the quote carries no opening book figures";
  EXPECT_DOUBLE_EQ(0, kept->dValue[0]);
  ASSERT_TRUE(oi.UpdateLast(&key));
  EXPECT_EQ(0, static_cast<TAData_1*>(oi.GetElement(12))->nDate) << "a stock has no open interest";
}

// The opening book's volumes or orders (by the text's value) and the average order sizes come
// from the quote's figures; a quote without them zeroes the newest record.
TEST_F(TAObjTest, TheNewestBookRecordsFollowTheOpeningAndAverageBook) {
  Start(20240603, 8);
  ASSERT_NO_FATAL_FAILURE(SetUpKey());
  src.Deal(sym, 32400, 10000, 3, QUOTE_SIDE_BID);
  QuoteFigures f;
  f.openBidVolume = 120, f.openAskVolume = 95, f.openBidOrders = 14, f.openAskOrders = 11;
  f.avgBidSize = 8.5, f.avgAskSize = 6.25;
  src.Figures(sym, f);
  Refresh();
  // For type 13 the text is read as a number: 0, an empty text and one with no leading number such
  // as "x1" choose the volumes, while 1 and 2.5 choose the orders. Type 15 gives the same figures
  // whatever its text.
  struct Case {
    int type;
    const char* text;
    double first, second;
  } cases[] = {{13, "", 120, 95}, {13, "0", 120, 95}, {13, "1", 14, 11}, {13, "2.5", 14, 11},
               {13, "x1", 120, 95}, {15, "", 8.5, 6.25}, {15, "1", 8.5, 6.25}};
  for (const Case& c : cases) {
    CTAInstantSeries series(c.type, c.text, 3, 5, 3, 10, nullptr);
    ASSERT_TRUE(series.UpdateLast(&key)) << c.type << " " << c.text;
    const auto* r = static_cast<const TAData_2*>(series.GetElement(12));
    EXPECT_EQ(20240603, r->nDate) << c.type << " " << c.text;
    EXPECT_DOUBLE_EQ(c.first, r->dValue[0]) << c.type << " " << c.text;
    EXPECT_DOUBLE_EQ(c.second, r->dValue[1]) << c.type << " " << c.text;
  }
  // The opening book is known, the average one is not (an empty side has no orders).
  f.avgAskSize = QUOTE_NOFIGURE;
  src.Figures(sym, f);
  Refresh();
  CTAInstantSeries open(13, "0", 3, 5, 3, 10, nullptr), avg(15, "", 3, 5, 3, 10, nullptr);
  auto* stale = static_cast<TAData_2*>(avg.GetElement(12));
  stale->nDate = 20240531;
  stale->dValue[0] = 4;
  ASSERT_TRUE(open.UpdateLast(&key));
  ASSERT_TRUE(avg.UpdateLast(&key));
  EXPECT_DOUBLE_EQ(120, static_cast<const TAData_2*>(open.GetElement(12))->dValue[0]);
  EXPECT_EQ(0, stale->nDate);
  EXPECT_DOUBLE_EQ(0, stale->dValue[0]);
}

// A future's basis and an option's figures, each data type its own figure of the quote; a
// series of the wrong record layout is left alone, a missing figure zeroes the record.
TEST_F(TAObjTest, TheNewestBasisAndOptionRecordsFollowTheQuote) {
  Start(20240603, 8);
  ASSERT_NO_FATAL_FAILURE(SetUpKey());
  src.Deal(sym, 32400, 10000, 3, QUOTE_SIDE_BID);
  // The pointer to member names the figure a data type must read. All values differ, so a type
  // wired to another type's figure fails its own case.
  struct Case {
    int type;
    double QuoteFigures::*figure;
    double value;
  } cases[] = {
      {23, &QuoteFigures::basis, -12.5},          {24, &QuoteFigures::innerValue, 150},
      {28, &QuoteFigures::timeValue, 37.5},       {29, &QuoteFigures::volatility, 18.2},
      {30, &QuoteFigures::delta, 0.61},           {31, &QuoteFigures::gamma, 0.0004},
      {32, &QuoteFigures::theta, -4.25},          {33, &QuoteFigures::vega, 22.75},
      {34, &QuoteFigures::rho, -0.15},            {35, &QuoteFigures::theoryPrice, 190},
      {36, &QuoteFigures::probability, 57},       {37, &QuoteFigures::impliedVolatility, 17.9},
      {38, &QuoteFigures::impliedProbability, 56.5}, {39, &QuoteFigures::putCallVolume, 0.85},
      {40, &QuoteFigures::putCallOpenInterest, 1.2},
  };
  QuoteFigures f;
  for (const Case& c : cases) f.*c.figure = c.value;
  src.Figures(sym, f);
  Refresh();
  for (const Case& c : cases) {
    // Storage kind 3 is the wrong layout for these one-value types. UpdateLast still returns TRUE
    // for it, and the date 7 set below shows that the record was not touched.
    CTAInstantSeries series(c.type, "", 2, 5, 3, 10, nullptr), pairs(c.type, "", 3, 5, 3, 10, nullptr);
    static_cast<TAData_2*>(pairs.GetElement(12))->nDate = 7;
    ASSERT_TRUE(series.UpdateLast(&key)) << c.type;
    ASSERT_TRUE(pairs.UpdateLast(&key)) << c.type;
    const auto* r = static_cast<const TAData_1*>(series.GetElement(12));
    EXPECT_EQ(20240603, r->nDate) << c.type;
    EXPECT_DOUBLE_EQ(c.value, r->dValue[0]) << c.type;
    EXPECT_EQ(0, static_cast<const TAData_1*>(series.GetElement(11))->nDate) << c.type;
    EXPECT_EQ(7, static_cast<const TAData_2*>(pairs.GetElement(12))->nDate) << c.type;
  }
  for (const Case& c : cases) {
    // Removes one figure at a time and keeps the others, so the zeroed record can only come from
    // that type's own figure.
    QuoteFigures without = f;
    without.*c.figure = QUOTE_NOFIGURE;
    src.Figures(sym, without);
    Refresh();
    CTAInstantSeries series(c.type, "", 2, 5, 3, 10, nullptr);
    auto* r = static_cast<TAData_1*>(series.GetElement(12));
    r->nDate = 20240531;
    r->dValue[0] = 3;
    ASSERT_TRUE(series.UpdateLast(&key)) << c.type;
    EXPECT_EQ(0, r->nDate) << c.type;
    EXPECT_DOUBLE_EQ(0, r->dValue[0]) << c.type;
  }
}

// On a minute chart the newest extra record takes the newest bar's figures built from today's
// deals at the chart's frequency; the record keeps a date and time it already has.
TEST_F(TAObjTest, TheNewestMinuteExtraRecordFollowsTheDealsOfItsBar) {
  Start(20240603, GOX_FREQ_MIN1);
  ASSERT_NO_FATAL_FAILURE(SetUpKey());
  src.Deal(sym, 32410, 10000, 3, QUOTE_SIDE_BID);
  src.Deal(sym, 32420, 10005, 5, QUOTE_SIDE_ASK);
  src.Deal(sym, 32470, 10000, 2, QUOTE_SIDE_BID);
  src.Deal(sym, 32475, 10005, 4, QUOTE_SIDE_ASK);
  Refresh();
  struct Case {
    int freq;
    double bid, ask;
    int32_t time;  // of a record that had no date yet
  } cases[] = {{GOX_FREQ_MIN1, 2, 4, 32520}, {GOX_FREQ_MIN5, 5, 9, 32700}};
  // At one minute only the last two deals belong to the newest bar: 2 and 4, ending at 32520,
  // which is 09:02:00. At five minutes all four do: 3 + 2 = 5 and 5 + 4 = 9, ending at 32700,
  // which is 09:05:00. These record times are seconds since midnight, unlike the times in
  // GoxHistData.
  for (const Case& c : cases) {
    CTAInstantSeries fresh(11, "", 3, 5, 3, 10, nullptr), kept(11, "", 3, 5, 3, 10, nullptr);
    auto* k = static_cast<TAData_2*>(kept.GetElement(12));
    k->nDate = 20240603;
    // A time no bar would end at, so a record that got a new time would show it; the values are
    // still rewritten.
    k->nTime = 777;
    ASSERT_TRUE(fresh.RequestMinuteData(&key, c.freq)) << c.freq;
    ASSERT_TRUE(kept.RequestMinuteData(&key, c.freq)) << c.freq;
    const auto* r = static_cast<TAData_2*>(fresh.GetElement(12));
    EXPECT_EQ(20240603, r->nDate) << c.freq;
    EXPECT_EQ(c.time, r->nTime) << c.freq;
    for (const TAData_2* rec : {r, static_cast<const TAData_2*>(k)}) {
      EXPECT_DOUBLE_EQ(c.bid, rec->dValue[0]) << c.freq;
      EXPECT_DOUBLE_EQ(c.ask, rec->dValue[1]) << c.freq;
    }
    EXPECT_EQ(777, k->nTime);
    EXPECT_EQ(0, static_cast<TAData_2*>(fresh.GetElement(11))->nDate) << "only the newest record";
  }
  CTAInstantSeries other(22, "", 2, 5, 3, 10, nullptr);
  EXPECT_FALSE(other.RequestMinuteData(&key, GOX_FREQ_MIN1)) << "open interest is not built from deals";
  CTAInstantSeries inOut(11, "", 3, 5, 3, 10, nullptr);
  EXPECT_FALSE(inOut.RequestMinuteData(nullptr, GOX_FREQ_MIN1));
}

TEST_F(TAObjTest, TheNewestDealsAreReadFromTheStreamOfTheChartsFrequency) {
  Start(20240603, 8);
  src.Deal(sym, 32410, 110, 1);
  EXPECT_EQ(0, UpdateTickForFreq(nullptr, 2, 0, 0));
  struct Case {
    // Minute frequencies read stream 51, while 8 and 0 read stream 1.
    int freq, stream, time;
  } cases[] = {{2, 51, 32470}, {3, 51, 32530}, {8, 1, 32590}, {0, 1, 32650}};
  for (const Case& c : cases) {
    src.Deal(sym, c.time, 111, 1);
    // A new key for each case starts with no stream read, so an update from an earlier case cannot
    // pass for this one's.
    CTAStockKey fresh;
    ASSERT_TRUE(fresh.Setup("2330.TW", 0, nullptr, "", 1, false));
    fresh.UpdateQuote();
    EXPECT_NE(0, UpdateTickForFreq(&fresh, c.freq, 0, 0)) << c.freq;
    EXPECT_TRUE(fresh.IsTickUpdated(c.stream)) << c.freq;
    // The other stream must stay unread; fetching both would satisfy the check above but not this
    // one.
    EXPECT_FALSE(fresh.IsTickUpdated(c.stream == 1 ? 51 : 1)) << c.freq;
  }
}
