// The kinds whose order of operations is fixed, over a long series (rows in many blocks of the
// table), against a direct computation of each formula on plain arrays: equal bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "miratholm/chartmodel/TACalc.h"
#include "miratholm/chartmodel/TACalcOsc.h"
#include "miratholm/chartmodel/TACalcOsc2.h"
#include "miratholm/chartmodel/TACalcVolume.h"

namespace {

// Expected and computed values are compared with ==, so the marker has to equal itself: a bar
// without a value passes only if both sides hold exactly this number.
const double M = TA_NO_VALUE;
// Every expected column has this length, and the range forms are restarted at half of it, bar
// 4500.
const int kBars = 9000;

// The same bars twice: plain arrays for the direct formulas and the series for the calculations.
// Index i is the same bar in both, which every comparison relies on.
struct Bars {
  std::vector<int> open, high, low, close;
  std::vector<double> volume;
  CTABarSeries series;
};

// Built on the first call and then shared by const reference, so all formulas and both tests read
// identical prices. The generator has a fixed seed, which makes a failure repeat on the next run.
const Bars& Series() {
  static const Bars b = [] {
    Bars s;
    unsigned x = 777;
    int price = 30000;
    for (int i = 0; i < kBars; ++i) {
      // Unsigned arithmetic wraps by definition, so the overflow of this product is part of the
      // sequence.
      x = x * 1103515245u + 12345u;
      // The remainder is 0 to 180, so a close moves by -90 to +90 from the last one. The floor of
      // 500 keeps every low positive, as a low lies at most 79 below its close.
      price = std::max(500, price + static_cast<int>((x >> 16) % 181) - 90);
      CTABar bar;
      // A plain count, not a calendar: bar 40 gets 20000141. It only has to be positive and
      // rising, so that every bar counts as dated and no formula below needs a rule for skipped
      // bars.
      bar.date = 20000101 + i;
      bar.open = price - 15;
      // High and low each lie 40 to 79 away from the close, so a bar's range is 80 to 158 and
      // never zero.
      bar.high = price + 40 + static_cast<int>((x >> 8) % 40);
      bar.low = price - 40 - static_cast<int>((x >> 4) % 40);
      bar.close = price;
      // Whole numbers from 500 to 3499, so running volume totals stay exact in a double.
      bar.volume = 500 + (x >> 20) % 3000;
      s.open.push_back(bar.open);
      s.high.push_back(bar.high);
      s.low.push_back(bar.low);
      s.close.push_back(bar.close);
      s.volume.push_back(bar.volume);
      s.series.Add(bar);
    }
    return s;
  }();
  return b;
}

typedef std::vector<std::vector<double>> Lines;  // [line][bar]

// All bars start as the marker, so whatever a formula leaves unwritten is itself an expectation:
// the calculation must give no value there.
Lines Blank(size_t lines) { return Lines(lines, std::vector<double>(kBars, M)); }

Lines DirectSMA(int n) {
  const Bars& b = Series();
  Lines r = Blank(3);
  double s = 0;
  for (int a = 0; a < kBars; ++a) {
    s = a == 0 ? b.close[0] : a < n ? s + b.close[a] : s + b.close[a] - b.close[a - n];
    if (a >= n - 1) r[0][a] = s / n;
    r[1][a] = s;
  }
  return r;
}

// The first average, at bar n - 1, is the plain mean of the first n closes; each later one needs
// only the average before it.
Lines DirectEMA(int n) {
  const Bars& b = Series();
  Lines r = Blank(3);
  for (int a = n - 1; a < kBars; ++a) {
    if (a == n - 1) {
      double s = 0;
      for (int j = 0; j < n; ++j) s += b.close[j];
      r[0][a] = s / n;
    } else {
      // (2 x the close + (n - 1) x the average before) / (n + 1).
      r[0][a] = (2.0 * b.close[a] + (n - 1.0) * r[0][a - 1]) / (n + 1.0);
    }
  }
  return r;
}

// Lines are the upper band, the mean, the lower band and the running sum, the last on warm-up bars
// too. The widths come in hundredths: 200 means two deviations.
Lines DirectBollinger(int n, int up, int down) {
  const Bars& b = Series();
  Lines r = Blank(4);
  Lines sma = DirectSMA(n);
  for (int i = 0; i < kBars; ++i) {
    r[3][i] = sma[1][i];
    if (i < n - 1) continue;
    const double m = sma[1][i] / n;
    // The deviation from the window's integer sums: the root of n Σx² - (Σx)², over n.
    int64_t sx = 0, sxx = 0;
    // Integer sums leave rounding to the last steps. For closes 1 and 3 with n = 2: sums 4 and 10,
    // 2 x 10 - 16 = 4, root 2, times 1/2 gives a deviation of 1.
    for (int j = i; j > i - n; --j) {
      sx += b.close[j];
      sxx += static_cast<int64_t>(b.close[j]) * b.close[j];
    }
    // Multiplying by 1.0 / n can round differently from dividing by n, so this form has to stay
    // for exact equality.
    const double sigma = std::sqrt(static_cast<double>(n * sxx - sx * sx)) * (1.0 / n);
    r[0][i] = m + sigma * (up / 100.0) * 1;
    r[1][i] = m;
    r[2][i] = m - sigma * (down / 100.0) * 1;
  }
  return r;
}

Lines DirectRSI(int n0, int n1) {
  const Bars& b = Series();
  Lines r = Blank(7);
  const int n[2] = {n0, n1};
  double u[2], d[2];
  // Rise and fall start equal, at a quarter of a percent of the close of bar n - 1: a close of
  // 30000 gives 75 for each. Bar 0 stores these seeds unchanged, as it has no change to step by.
  for (int k = 0; k < 2; ++k) u[k] = d[k] = 0.0025 * b.close[n[k] - 1];
  for (int i = 0; i < kBars; ++i) {
    for (int k = 0; k < 2; ++k) {
      if (i > 0) {
        const int change = b.close[i] - b.close[i - 1];
        // The average moves a 1 / n part of the way to the new rise or fall.
        u[k] = u[k] + ((change > 0 ? change : 0) - u[k]) / n[k];
        d[k] = d[k] + ((change < 0 ? -change : 0) - d[k]) / n[k];
      }
      // The strength starts at bar n, not n - 1, because n changes need n + 1 closes. Two zero
      // averages give 0 instead of a division by zero.
      if (i >= n[k]) r[k][i] = u[k] + d[k] == 0 ? 0.0 : u[k] / (u[k] + d[k]) * 100;
      r[3 + k][i] = u[k];
      r[5 + k][i] = d[k];
    }
  }
  return r;
}

Lines DirectKD(int n) {
  const Bars& b = Series();
  Lines r = Blank(3);
  double k = 50, d = 50;
  for (int a = 0; a < kBars; ++a) {
    double rsv = 50;
    if (a >= n - 1) {
      // The end iterator is exclusive, so the window is bars a - n + 1 to a: for n = 9, bar 8
      // looks at bars 0 to 8.
      const double h = *std::max_element(b.high.begin() + (a - n + 1), b.high.begin() + a + 1);
      const double l = *std::min_element(b.low.begin() + (a - n + 1), b.low.begin() + a + 1);
      if (h != l) rsv = (b.close[a] - l) / (h - l) * 100;
    }
    // The reset comes before the step, so each warm-up bar steps afresh from 50. The test for bar
    // 0 matters only when n is 1, where no bar is before n - 1.
    if (a < n - 1 || a == 0) k = d = 50;
    k = (2 * k + rsv) * 0.3333333333333333;
    // D takes the K just computed, not that of the bar before; swapping these two lines would
    // change D.
    d = (k + 2 * d) * 0.3333333333333333;
    // Output starts one bar before the window is full, with that bar's raw value still at 50.
    if (a >= n - 2) {
      r[0][a] = k;
      r[1][a] = d;
    }
  }
  return r;
}

// KD with its J line: 3K - 2D (form 1) or 3D - 2K (form 2).
Lines DirectKDJ(int n, int form) {
  Lines r = DirectKD(n);
  for (int a = n - 2; a < kBars; ++a) {
    const double k = r[0][a], d = r[1][a];
    // For K = 60 and D = 50, form 1 gives 80 and form 2 gives 30.
    r[2][a] = form == 1 ? 3 * k - 2 * d : 3 * d - 2 * k;
  }
  return r;
}

Lines DirectMACD(int p0, int p1, int p2) {
  const Bars& b = Series();
  Lines r = Blank(6);
  double f = 0, s = 0, g = 0;
  for (int a = 0; a < kBars; ++a) {
    // The close counts twice: low 100, close 104 and high 112 give 420 / 4 = 105.
    const double x = (static_cast<double>(b.low[a]) + 2.0 * b.close[a] + b.high[a]) * 0.25;
    double dif = 0;
    if (a == 0) {
      f = s = x;
      g = 0;
    } else {
      const auto ema = [](double e, double v, int p) { return e + 2.0 * (v - e) / (p + 1.0); };
      f = ema(f, x, p0);
      s = ema(s, x, p1);
      dif = f - s;
      g = ema(g, dif, p2);
    }
    if (a >= std::max(p0, p1)) {
      r[0][a] = dif;
      r[1][a] = g;
      r[2][a] = dif - g;
    }
    r[3][a] = f;
    r[4][a] = s;
    r[5][a] = g;
  }
  return r;
}

Lines DirectATR(int n) {
  const Bars& b = Series();
  Lines r = Blank(3);
  std::vector<double> tr(kBars);
  for (int i = 0; i < kBars; ++i) {
    int range = b.high[i] - b.low[i];
    // A gap widens the range: high 110, low 100 and a previous close of 120 give max(10, 10, 20) =
    // 20. Bar 0 has no previous close and keeps high less low.
    if (i > 0) range = std::max({range, std::abs(b.close[i - 1] - b.high[i]), std::abs(b.close[i - 1] - b.low[i])});
    tr[i] = range;
  }
  double s = 0;
  for (int i = 0; i < kBars; ++i) {
    s += i < n ? tr[i] : tr[i] - tr[i - n];
    if (i >= n - 1) r[0][i] = s / n;
  }
  return r;
}

Lines DirectOBV() {
  const Bars& b = Series();
  Lines r = Blank(3);
  double m = 0;
  r[0][0] = 0.0;
  for (int i = 1; i < kBars; ++i) {
    if (b.close[i] > b.close[i - 1]) m += b.volume[i];
    if (b.close[i] < b.close[i - 1]) m -= b.volume[i];
    r[0][i] = m;
    r[1][i] = r[2][i] = 0.0;
  }
  return r;
}

Lines DirectDMI(int n) {
  const Bars& b = Series();
  Lines r = Blank(7);
  // The state is single precision, and each step's rounding is part of the result. A close of
  // 30000 seeds 3, 3 and 15, which puts both direction values at 20, the average's own start.
  float p = static_cast<float>(b.close[0] * 0.0001), mi = p, t = static_cast<float>(b.close[0] * 0.0005);
  double adx = 20;
  r[3][0] = 20;
  r[4][0] = p;
  r[5][0] = mi;
  r[6][0] = t;
  const float fn = static_cast<float>(n);
  for (int i = 1; i < kBars; ++i) {
    const int up = std::max(b.high[i] - b.high[i - 1], 0), down = std::max(b.low[i - 1] - b.low[i], 0);
    // Only the larger move counts: up 30 and down 10 give 30 and 0, and equal moves give 0 for
    // both.
    const float plusDM = up > down ? static_cast<float>(up) : 0.0f;
    const float minusDM = down > up ? static_cast<float>(down) : 0.0f;
    const int tr = std::max(b.high[i], b.close[i - 1]) - std::min(b.low[i], b.close[i - 1]);
    mi = mi + (minusDM - mi) / fn;
    t = t + (static_cast<float>(tr) - t) / fn;
    p = p + (plusDM - p) / fn;
    const double minusDI = mi * 100.0 / t, plusDI = p * 100.0 / t;
    // The index is narrowed to float before it enters the average, which is kept in double;
    // leaving out the cast would change the last bits.
    const float dx = static_cast<float>(std::fabs(plusDI - minusDI) * 100 / (plusDI + minusDI));
    adx = adx + (dx - adx) / n;
    if (i > n - 2) {
      r[0][i] = plusDI;
      r[1][i] = minusDI;
      r[2][i] = adx;
    }
    r[3][i] = adx;
    r[4][i] = p;
    r[5][i] = mi;
    r[6][i] = t;
  }
  return r;
}

// The two ints are the first row and the row after the last. Calculations without a range form
// ignore them.
typedef std::function<BOOL(const CTABarSeries&, CTAOutputTable&, int, int)> Calc;

struct Case {
  const char* name;
  Calc calc;
  std::function<Lines()> direct;
  bool rangeForm;  // the calculation continues from a row in the middle
};

// The rows of the table that differ from the direct lines (bit for bit); the first one named.
int Mismatches(const CTAOutputTable& out, const Lines& want, std::string* first) {
  int bad = 0;
  for (int i = 0; i < kBars; ++i)
    for (size_t line = 0; line < want.size(); ++line) {
      const double got = out.GetAt(i)->GetValue(static_cast<unsigned>(line));
      if (got == want[line][static_cast<size_t>(i)]) continue;
      // Counting goes on after the first difference, but only that one, the earliest bar and its
      // lowest line, is put in the message.
      if (bad++ == 0)
        *first = "bar " + std::to_string(i) + " line " + std::to_string(line) + ": " + std::to_string(got) +
                 " against " + std::to_string(want[line][static_cast<size_t>(i)]);
    }
  return bad;
}

}  // namespace

TEST(TACalcDirect, SharedKindsEqualTheirFormulasBitForBit) {
  const TAParams bb = {20, 200, 200, 1};
  const std::vector<Case> cases = {
      {"SMA20", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {20, 0, 0}, 0, f, t); }, [] { return DirectSMA(20); }, true},
      {"EMA20", [](auto& s, auto& o, int f, int t) { return TACalcMA(s, o, {20, 1, 0}, 0, f, t); }, [] { return DirectEMA(20); }, true},
      {"BB20", [bb](auto& s, auto& o, int f, int t) { return TACalcBollinger(s, o, bb, 0, f, t); },
       [] { return DirectBollinger(20, 200, 200); }, true},
      {"RSI6/12", [](auto& s, auto& o, int, int) { return TACalcRSI(s, o, {6, 12}); }, [] { return DirectRSI(6, 12); }, false},
      {"RSI14/14", [](auto& s, auto& o, int, int) { return TACalcRSI(s, o, {14, 14}); }, [] { return DirectRSI(14, 14); }, false},
      {"KD9", [](auto& s, auto& o, int f, int t) { return TACalcKD(s, o, {9}, 0, f, t); }, [] { return DirectKD(9); }, true},
      // A window that is no power of two's length apart from its largest one (32 + 8).
      {"KD40", [](auto& s, auto& o, int f, int t) { return TACalcKD(s, o, {40}, 0, f, t); }, [] { return DirectKD(40); }, true},
      {"KDJ9/1", [](auto& s, auto& o, int f, int t) { return TACalcStochasticJ(s, o, {9, 1}, 0, f, t); },
       [] { return DirectKDJ(9, 1); }, true},
      {"KDJ5/2", [](auto& s, auto& o, int f, int t) { return TACalcStochasticJ(s, o, {5, 2}, 0, f, t); },
       [] { return DirectKDJ(5, 2); }, true},
      {"MACD", [](auto& s, auto& o, int f, int t) { return TACalcMACD(s, o, {12, 26, 9}, 0, f, t); },
       [] { return DirectMACD(12, 26, 9); }, true},
      {"ATR14", [](auto& s, auto& o, int, int) { return TACalcATR(s, o, {14}); }, [] { return DirectATR(14); }, false},
      {"OBV", [](auto& s, auto& o, int, int) { return TACalcOBV(s, o, {0}); }, [] { return DirectOBV(); }, false},
      {"DMI14", [](auto& s, auto& o, int, int) { return TACalcDMI(s, o, {14}); }, [] { return DirectDMI(14); }, false},
  };
  const CTABarSeries& bars = Series().series;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One set of expected lines serves the full pass, the copied rows and the restart from the
    // middle.
    const Lines want = c.direct();
    CTAOutputTable out;
    ASSERT_TRUE(TAPrepareOutputRows(bars, out, 0, kBars));
    ASSERT_TRUE(c.calc(bars, out, 0, kBars));
    std::string first;
    EXPECT_EQ(Mismatches(out, want, &first), 0) << first;
    // Rows copied out of the table and into another hold the same values.
    CTAOutputTable copy;
    for (int i = 0; i < kBars; ++i) copy.Add(new CTAOutputLine(*out.GetAt(i)));
    EXPECT_EQ(Mismatches(copy, want, &first), 0) << "copy: " << first;
    if (!c.rangeForm) continue;
    // The second half again, from the running state of the row before it.
    ASSERT_TRUE(TAPrepareOutputRows(bars, out, kBars / 2, kBars));
    // The state comes from row 4499. The whole table is compared afterwards, so the rows before
    // the middle must also be unchanged.
    ASSERT_TRUE(c.calc(bars, out, kBars / 2, kBars));
    EXPECT_EQ(Mismatches(out, want, &first), 0) << "from the middle: " << first;
  }
}

// RSI, KD and its raw-value and J forms and MACD over 600 bars against their documented
// arithmetic, step by step (a smoothing divides by its period, K is (2K' + RSV) times the
// rounded third): the stochastic lines equal it bit for bit. RSI and MACD step their averages by
// two weights made once (a multiply and an add a bar, no divide on the chain: see TASmoothing),
// so they round differently in the last bits, never by more than 1e-10 of a line's largest value.
TEST(TACalcDirect, LinesFollowTheDocumentedArithmetic) {
  const int bars = 600;
  const Bars& b = Series();
  CTABarSeries series;
  // These are the first 600 bars of the shared series, so its plain arrays can be used with the
  // same indexes.
  for (int i = 0; i < bars; ++i) series.Add(*Series().series.GetAt(i));
  const double third = 0.3333333333333333;
  struct Kind {
    const char* name;
    Calc calc;
    Lines want;
    bool exact;
  };
  std::vector<Kind> kinds;
  {
    const int n[2] = {6, 12};
    Lines r(7, std::vector<double>(bars, M));
    double u[2], d[2];
    for (int k = 0; k < 2; ++k) u[k] = d[k] = 0.0025 * b.close[n[k] - 1];
    for (int i = 0; i < bars; ++i) {
      const int m = i == 0 ? 0 : b.close[i] - b.close[i - 1];
      const double rise = m >= 1 ? m : 0, fall = m <= -1 ? -m : 0;
      for (int k = 0; k < 2; ++k) {
        if (i > 0) {
          u[k] = u[k] + (rise - u[k]) / n[k];
          d[k] = d[k] + (fall - d[k]) / n[k];
        }
        if (i >= n[k]) r[k][i] = u[k] + d[k] == 0 ? 0.0 : u[k] / (u[k] + d[k]) * 100;
        r[3 + k][i] = u[k];
        r[5 + k][i] = d[k];
      }
    }
    kinds.push_back({"RSI6/12", [](auto& s, auto& o, int, int) { return TACalcRSI(s, o, {6, 12}); }, r, false});
  }
  for (int form : {0, 1, 2, 3}) {  // KD, J of mode 1 and 2, the raw value and its K
    const int n = 9;
    Lines r(3, std::vector<double>(bars, M));
    double k = 50, d = 50;
    for (int a = 0; a < bars; ++a) {
      double rsv = 50;
      if (a >= n - 1) {
        const double h = *std::max_element(b.high.begin() + (a - n + 1), b.high.begin() + a + 1);
        const double l = *std::min_element(b.low.begin() + (a - n + 1), b.low.begin() + a + 1);
        if (h != l) rsv = (b.close[a] - l) / (h - l) * 100;
      }
      if (a < n - 1) k = d = 50;
      k = (2 * k + rsv) * third;
      d = (k + 2 * d) * third;
      if (a < n - 2) continue;
      r[0][a] = form == 3 ? rsv : k;
      r[1][a] = form == 3 ? k : d;
      if (form == 1) r[2][a] = 3 * k - 2 * d;
      if (form == 2) r[2][a] = 3 * d - 2 * k;
    }
    if (form == 0) kinds.push_back({"KD9", [](auto& s, auto& o, int f, int t) { return TACalcKD(s, o, {9}, 0, f, t); }, r, true});
    if (form == 1)
      kinds.push_back({"KDJ9/1", [](auto& s, auto& o, int f, int t) { return TACalcStochasticJ(s, o, {9, 1}, 0, f, t); }, r, true});
    if (form == 2)
      kinds.push_back({"KDJ9/2", [](auto& s, auto& o, int f, int t) { return TACalcStochasticJ(s, o, {9, 2}, 0, f, t); }, r, true});
    if (form == 3)
      kinds.push_back({"RSVK9", [](auto& s, auto& o, int f, int t) { return TACalcRSVK(s, o, {9}, 0, f, t); }, r, true});
  }
  {
    const int p[3] = {12, 26, 9};
    Lines r(6, std::vector<double>(bars, M));
    double f = 0, s = 0, g = 0;
    for (int a = 0; a < bars; ++a) {
      const double x = (b.low[a] + 2.0 * b.close[a] + b.high[a]) * 0.25;
      double dif = 0;
      if (a == 0) {
        f = s = x;
      } else {
        f = f + 2 * (x - f) / (p[0] + 1);
        s = s + 2 * (x - s) / (p[1] + 1);
        dif = f - s;
        g = g + 2 * (dif - g) / (p[2] + 1);
      }
      if (a >= std::max(p[0], p[1])) {
        r[0][a] = dif;
        r[1][a] = g;
        r[2][a] = dif - g;
      }
      r[3][a] = f;
      r[4][a] = s;
      r[5][a] = g;
    }
    kinds.push_back({"MACD", [](auto& s, auto& o, int f, int t) { return TACalcMACD(s, o, {12, 26, 9}, 0, f, t); }, r, false});
  }
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    CTAOutputTable out;
    ASSERT_TRUE(TAPrepareOutputRows(series, out, 0, bars));
    ASSERT_TRUE(k.calc(series, out, 0, bars));
    for (size_t line = 0; line < k.want.size(); ++line) {
      // The tolerance follows the line's largest real value; a marker must not set it. A line of
      // markers alone has scale 0, and any value computed there fails.
      double scale = 0;
      for (double v : k.want[line])
        if (TAHasValue(v)) scale = std::max(scale, std::fabs(v));
      int differ = 0, beyond = 0;
      for (int i = 0; i < bars; ++i) {
        const double got = out.GetAt(i)->GetValue(static_cast<unsigned>(line)), want = k.want[line][static_cast<size_t>(i)];
        if (got == want) continue;
        ++differ;
        // A value against a marker always counts as beyond, whatever the distance. For a line that
        // peaks at 80 the allowance is 8e-9.
        if (!TAHasValue(got) || !TAHasValue(want) || std::fabs(got - want) > 1e-10 * scale) ++beyond;
      }
      if (k.exact) {
        EXPECT_EQ(differ, 0) << "line " << line;
      }
      EXPECT_EQ(beyond, 0) << "line " << line;
    }
  }
}
