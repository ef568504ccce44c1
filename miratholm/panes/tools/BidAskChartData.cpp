/*
 * Turns rows of figures, read cell by cell through a callback, into three chart lines, then works
 * out the scale, texts and time axis to draw them with. The lines are computed first, because the
 * range is taken from them and needs the same kind, row count and reader. The axis part picks a
 * session from packed trading times; its times are seconds from midnight and pass 86400 when a
 * session runs into the next day. Nothing is kept between calls.
 */
#include "miratholm/panes/tools/BidAskChartData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bidaskchart {

namespace {

constexpr int kNoValue = static_cast<int>(0x80000000u);

// An empty cell counts as 0, so it also enters differences and quotients as 0.
double Cell(const RowReader& value, int r, int c) {
  const int v = value(r, c);
  return v == kNoValue ? 0.0 : static_cast<double>(v);
}

bool HasTime(const RowReader& value, int r) {
  const int t = value(r, 0);
  return t != kNoValue && t > 0;
}

double Quot(double a, double b) { return b == 0 ? 0.0 : a / b; }

double RoundHundredths(double v) { return (v < 0 ? -std::floor(-v * 100 + 0.5) : std::floor(v * 100 + 0.5)) / 100; }

}  // namespace

// Rows without a time keep 0 in each line, so line indexes stay equal to row indexes. The divisor
// d is used by kind 2 alone and must not be zero.
Series Compute(int kind, int rows, const RowReader& value, double d) {
  Series s;
  for (auto& l : s.line) l.assign(static_cast<size_t>(std::max(rows, 0)), 0.0);
  if (kind == 7 || kind == 8) s.visible[2] = false;
  if (kind == 9 || kind == 10) s.visible[0] = s.visible[1] = false;
  int prev = -1;
  for (int r = 0; r < rows; ++r) {
    if (!HasTime(value, r)) continue;
    // Kind 1 compares with the row just above; the others with the last row that had a time.
    const int base = kind == 1 ? (r > 0 && prev >= 0 ? r - 1 : -1) : prev;
    auto c = [&](int col) { return Cell(value, r, col); };
    // With no earlier row to compare with, the difference is the cell's whole value, so the first
    // timed row can be far larger than those after it.
    auto dc = [&](int col) { return base < 0 ? c(col) : c(col) - Cell(value, base, col); };
    double v[3] = {0, 0, 0};
    switch (kind) {
      case 1: for (int i = 0; i < 3; ++i) v[i] = Quot(dc(1 + i), dc(5 + i)); break;
      case 2: for (int i = 0; i < 3; ++i) v[i] = RoundHundredths(dc(1 + i) / d); break;
      case 3: for (int i = 0; i < 3; ++i) v[i] = dc(5 + i) * 0.01; break;
      case 4: for (int i = 0; i < 3; ++i) v[i] = Quot(c(1 + i), c(5 + i)); break;
      case 5: for (int i = 0; i < 3; ++i) v[i] = c(1 + i) * 0.01; break;
      case 6: for (int i = 0; i < 3; ++i) v[i] = c(5 + i) * 0.01; break;
      case 7: v[0] = (dc(1) - dc(3)) * 0.01, v[1] = (dc(2) - dc(3)) * 0.01; break;
      case 8: v[0] = (c(1) - c(3)) * 0.01, v[1] = (c(2) - c(3)) * 0.01; break;
      case 9: v[2] = (dc(1) - dc(2)) * 0.01; break;
      case 10: v[2] = (c(1) - c(2)) * 0.01; break;
      default: break;
    }
    for (int i = 0; i < 3; ++i) s.line[i][static_cast<size_t>(r)] = v[i];
    prev = r;
  }
  return s;
}

// Widens the range to whole ends with a span the scale can divide. For -0.5 to 4.2 the ends move
// to -1.5 and 5.2 and are cut to -1 and 5; the span of 6 already divides by step 2 and unit 3, so
// it stays.
void NiceRange(double* pmin, double* pmax) {
  double mn = *pmin, mx = *pmax;
  int step = mx >= 10 ? 5 : mx >= 5 ? 2 : 1;
  if (mx - mn < 50) step = 2;
  if (mx > 300) step *= 20;
  else if (mx > 100) step *= 10;
  if (mx <= 3 && mn == 0) {
    mx = 3;
  } else {
    // A fractional end moves a whole unit outward before the ends are cut to whole numbers.
    if (mn != std::floor(mn)) mn -= 1;
    if (mx != std::floor(mx)) mx += 1;
    long long lo = static_cast<long long>(mn), hi = static_cast<long long>(mx);
    if (hi - lo > 10)
      while (lo % 10 != 0) --lo;
    while ((hi - lo) % step != 0) ++hi;
    const int unit = hi - lo < 30 ? 3 : 30;
    while ((hi - lo) % unit != 0) ++hi;
    mn = static_cast<double>(lo), mx = static_cast<double>(hi);
  }
  *pmin = std::trunc(mn);
  *pmax = std::trunc(mx);
}

Range ComputeRange(int kind, int rows, const RowReader& value, const Series& s, bool twoArea, bool specialIndex) {
  Range g;
  g.min = g.max = 0;
  g.bandMin = g.bandMax = 0;
  g.twoArea = twoArea;
  int first = -1;
  for (int r = 0; r < rows; ++r)
    if (HasTime(value, r)) {
      first = r;
      break;
    }
  // Where the minimum is not fitted it starts from 0, so the scale always includes zero.
  const bool fitMin = kind != 5 && kind != 6 && !specialIndex;
  bool firstUsed = false;
  if (first >= 0 && fitMin) {
    const size_t f = static_cast<size_t>(first);
    double m = 0;
    if (s.visible[1]) {
      m = std::min(s.line[0][f], s.line[1][f]);
      if (s.visible[2]) m = std::min(m, s.line[2][f]);
    } else {
      m = s.line[2][f];
    }
    g.min = m;
    firstUsed = true;
  }
  if (first >= 0 && twoArea) {
    const size_t f = static_cast<size_t>(first);
    g.bandMax = std::max({s.line[0][f], s.line[1][f], s.line[2][f]});
    g.bandMin = std::min({s.line[0][f], s.line[1][f], s.line[2][f]});
    firstUsed = true;
  }
  for (int r = 0; r < rows; ++r) {
    // A first row already used for the minimum or the band is left out here, so its high values do
    // not stretch the main scale.
    if (!HasTime(value, r) || (firstUsed && r == first)) continue;
    for (int i = 0; i < 3; ++i) {
      if (!s.visible[i]) continue;
      const double v = s.line[i][static_cast<size_t>(r)];
      g.max = std::max(g.max, v), g.min = std::min(g.min, v);
    }
  }
  if (kind != 1 && kind != 4) g.min *= 0.01, g.max *= 0.01, g.bandMin *= 0.01, g.bandMax *= 0.01;
  // When the other rows give nothing but zeros, the first row's band supplies the range.
  if (g.max == 0 && g.min == 0) g.max = g.bandMax, g.min = g.bandMin;
  NiceRange(&g.min, &g.max);
  g.bandMin = std::floor(g.bandMin);
  g.bandMax = std::ceil(g.bandMax);
  // A band that ends within the main range needs no area of its own. Otherwise its lower edge is
  // lifted clear of the main area: with a main maximum of 60 and a band from 50 to 240, the band
  // starts at 61.
  if (g.bandMax <= g.max) g.twoArea = false;
  if (g.bandMin < g.max) g.bandMin = g.max + 1;
  return g;
}

// Each of the thirteen orderings of three values, ties included, has its own id. The ties must be
// tested first, since the strict comparisons below rely on three different values; 5, 5, 3 gives
// 40228.
unsigned OrderStringId(long long a, long long b, long long c) {
  if (a == b && b == c) return 40227;
  if (a == b) return a > c ? 40228 : 40229;
  if (b == c) return a < b ? 40230 : 40231;
  if (a == c) return a > b ? 40232 : 40233;
  if (a > b && b > c) return 40234;
  if (a > c && c > b) return 40235;
  if (c > a && a > b) return 40236;
  if (b > a && a > c) return 40237;
  if (b > c && c > a) return 40238;
  return 40239;
}

namespace {

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // A small negative that rounds to zero would print with a minus sign: -0.004 at two decimals
  // becomes "0.00".
  if (s == "-0.00" || s == "-0.000" || s == "-0") s = s.substr(1);
  return s;
}

}  // namespace

std::string ValueText(long long v, bool twoDecimals, bool specialIndex) {
  if (v == kNoValue || v < 0) return "--";
  if (specialIndex) return Fixed(static_cast<double>(v), 0);
  // Values are held in ten-thousandths: 12340 reads "1.234", or "1.23" with two decimals.
  return Fixed(static_cast<double>(v) * 0.0001, twoDecimals ? 2 : 3);
}

std::string RatioText(double q, bool twoDecimals, bool specialIndex) {
  return Fixed(q, specialIndex ? 0 : twoDecimals ? 2 : 3);
}

int MapTimeToX(int left, int right, int t, int open, int close) {
  // The 5 extra seconds keep the close just short of the right end. From 0 to 95 the span is 100,
  // so with left 0 and right 102 time 50 lands on 51.
  const long long span = static_cast<long long>(close) - open + 5;
  if (span <= 0) return left;
  const long long x = left + 1 + (static_cast<long long>(right) - left - 2) * (static_cast<long long>(t) - open) / span;
  // The inner max keeps the upper bound from falling below left in a very narrow area, which clamp
  // does not allow.
  return static_cast<int>(std::clamp<long long>(x, left, std::max(left, right - 1)));
}

namespace {

// Splits a packed HHMMHHMM number: 8451345 gives 31500 to 49500. A close not after the open
// belongs to the next day, so 15000500 gives 54000 to 104400.
bool Unpack(int t, Session* out) {
  if (t <= 0 || t == static_cast<int>(0x80000000u)) return false;
  out->open = t / 1000000 * 3600 + t / 10000 % 100 * 60;
  out->close = t / 100 % 100 * 3600 + t % 100 * 60;
  if (out->close <= out->open) out->close += 86400;
  return true;
}

}  // namespace

Session ChooseSession(const int tradeTimes[4], int newest) {
  // The sessions of one day (a lunch break between them) make one axis; a session that runs past
  // midnight is an axis of its own.
  std::vector<Session> all;
  for (int i = 0; i < 4; ++i) {
    Session s;
    // The first unusable entry ends the list; entries after it are not read.
    if (!Unpack(tradeTimes[i], &s)) break;
    if (!all.empty() && all.back().close <= 86400 && s.close <= 86400 && s.open >= all.back().close) {
      all.back().close = s.close;
      continue;
    }
    // The index counts axes after merging, not entries of tradeTimes.
    s.index = static_cast<int>(all.size());
    all.push_back(s);
  }
  if (all.empty()) return Session();
  if (newest <= 0 || newest == static_cast<int>(0x80000000u)) return all.front();
  // The five minutes after a close still belong to it: the pane's last row stands there.
  for (const Session& s : all) {
    const int t = SessionTime(s, newest);
    if (t >= s.open && t <= s.close + 300) return s;
  }
  // Outside every session, the last one in the list already opened is taken, or the first if none
  // has opened yet.
  const Session* best = &all.front();
  for (const Session& s : all)
    if (s.open <= newest) best = &s;
  return *best;
}

// Moves an after-midnight time onto the axis of a session that crosses midnight: with 54000 to
// 104400, 3600 becomes 90000. Times later than five minutes past the close stay as they are.
int SessionTime(const Session& s, int t) {
  if (s.close > 86400 && t >= 0 && t < s.open && t + 86400 <= s.close + 300) return t + 86400;
  return t;
}

// The first axis accepts any time; a later one drops times before its open, which belong to an
// earlier session.
bool OnSessionAxis(const Session& s, int t) { return s.index == 0 || SessionTime(s, t) >= s.open; }

std::vector<int> SessionHours(const Session& s) {
  std::vector<int> out;
  // Starts at the first full hour not before the open: 31500 to 49500 gives the hours 9 to 13.
  // Past midnight the count goes on to 25 and up, matching SessionTime.
  for (int h = (s.open + 3599) / 3600; h * 3600 <= s.close; ++h) out.push_back(h * 3600);
  return out;
}

}  // namespace bidaskchart
