/*
 * Turns dated bars into the numbers of a percent chart. TrimToBaseBar cuts a series to its range,
 * BuildPeriodAxis merges the period keys of all series, and BuildPercentSeries walks each series
 * along that axis while widening one shared Scale. ComputeValueScale then rounds that scale into
 * label rows, and the index and value mappings place both on pixels. Nothing is kept between
 * calls, but BuildPercentSeries and MergeTodayBar change the bars they are given. The walks rely
 * on bars being sorted oldest first.
 */
#include "miratholm/panes/tools/EffectSeries.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "miratholm/chartmodel/DuelAlign.h"
#include "miratholm/layout/ScaledValueText.h"
#include "platform/mfc/CString.h"

namespace effect {

namespace {

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek1(int ymd) {
  const long n = duel::DayNumber(ymd);
  // A day number of 0 comes out as 5, a Thursday. Adding 7 before the second remainder keeps
  // negative day numbers in range, since a C++ remainder takes the sign of its dividend.
  return static_cast<int>(((n + 4) % 7 + 7) % 7) + 1;
}

bool NoPrice(int p) { return p == 0 || p == INT_MAX || p == INT_MIN; }

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The -1 makes a day-of-month test against it fail for a bad month.
  if (month < 1 || month > 12) return -1;
  if (month != 2) return kDays[month - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || (year % 400 == 0 && year % 3200 != 0);
  return leap ? 29 : 28;
}

int CountPeriods(int freq, int start, int end) {
  switch (freq) {
    case 8:
    case 11: return static_cast<int>(duel::DayNumber(end) - duel::DayNumber(start)) + 1;
    case 9:
    case 12: {
      // Each date back by its day of the week, so that both stand on the Saturday before their week.
      const long a = duel::DayNumber(start) - DayOfWeek1(start), b = duel::DayNumber(end) - DayOfWeek1(end);
      // Both dates now stand on Saturdays, so the difference divides by 7 exactly: Saturday
      // 20260103 goes back to 27 December and Sunday 20260104 to 3 January, which makes 7 / 7 + 1
      // = 2 weeks.
      return static_cast<int>((b - a) / 7) + 1;
    }
    case 10:
    case 13: return (end / 10000 - start / 10000) * 12 + end / 100 % 100 - start / 100 % 100 + 1;
    default: return 0;
  }
}

bool BuildTodayBar(const TodayQuote& q, GoxHistData* out) {
  *out = GoxHistData{};
  if (!q.valid || q.date <= 0) return false;
  out->nDate = out->nDate2 = q.date;
  const long c = q.status == 52 || q.status == 53 ? q.tickPrice : q.last;
  out->nOpen = static_cast<int32_t>(q.open != 0 ? q.open : c);
  out->nHigh = static_cast<int32_t>(q.high != 0 ? q.high : c);
  out->nLow = static_cast<int32_t>(q.low != 0 ? q.low : c);
  // The bid replaces the close alone; a missing open, high or low has already taken c.
  out->nClose = static_cast<int32_t>(q.symbolType == 17 ? q.bid : c);
  return true;
}

int CompareTodayPeriod(int today, int last, int endDate, int freqType) {
  if (endDate < today) return -1;
  auto valid = [](int d) { return d > 19700101 && d / 100 % 100 >= 1 && d / 100 % 100 <= 12 && d % 100 >= 1 &&
                                  d % 100 <= DaysInMonth(d / 10000, d / 100 % 100); };
  // MergeTodayBar passes 0 as the last date of an empty series, so that case ends here with 1; its
  // own check for empty bars then appends the day.
  if (!valid(last) || !valid(today)) return 1;
  // The remainder folds the paired frequencies together: 0 and 3 are days, 1 and 4 weeks, 2 and 5
  // months.
  switch (freqType % 3) {
    case 0: return today == last ? 1 : 0;
    case 1: {
      // Each date back by its day of the week: the Saturday before its week.
      const long a = duel::DayNumber(today) - DayOfWeek1(today), b = duel::DayNumber(last) - DayOfWeek1(last);
      return a == b ? 1 : 0;
    }
    default: return today / 100 == last / 100 ? 1 : 0;
  }
}

void MergeTodayBar(std::vector<GoxHistData>* bars, const GoxHistData& today, int endDate, int freqType) {
  const int last = bars->empty() ? 0 : bars->back().nDate;
  const int r = CompareTodayPeriod(today.nDate, last, endDate, freqType);
  if (r == -1 || NoPrice(today.nClose)) return;
  if (r == 1 && !bars->empty()) {
    if (today.nDate == 0) return;
    GoxHistData& b = bars->back();
    // nOpen and nDate2 stay as they were. The axis keys come from nDate2, so the bar keeps its
    // place on the axis, while TrimToBaseBar goes by nDate.
    b.nDate = today.nDate;
    b.nClose = today.nClose;
    b.nHigh = std::max(b.nHigh, today.nHigh);
    b.nLow = std::min(b.nLow, today.nLow);
    return;
  }
  bars->push_back(today);
}

int PeriodKey(int date, int freqType) {
  switch (freqType) {
    case 0: case 3: return date;
    case 1: case 4: {
      const int y = date / 10000, m = date / 100 % 100;
      const long doy = duel::DayNumber(date) - duel::DayNumber(y * 10000 + 101) + 1;
      // Week 1 holds 1 January and a new week starts on each Sunday. For 20261230 the day of the
      // year is 364 and 1 January a Thursday (5), so (364 + 5 - 2) / 7 + 1 = 53 and the key is
      // 20261253. With the month in the key, a week across two months has two keys, still in
      // ascending order.
      const int w = static_cast<int>((doy + DayOfWeek1(y * 10000 + 101) - 2) / 7 + 1);
      return y * 10000 + m * 100 + w;
    }
    case 2: case 5: return date / 100;
    default: return 0;
  }
}

int RangeLastKey(int end, int freqType) {
  if (freqType != 1 && freqType != 4) return PeriodKey(end, freqType);
  int y = end / 10000, m = end / 100 % 100;
  const int d = end % 100;
  // Days left in the month less the days to Saturday. A negative b means that Saturday is day -b
  // of the next month: 20261231, a Thursday, gives 0 + 4 - 6 = -2, hence 20270102. With the end
  // date's own key as upper bound, BuildPeriodAxis would drop bars of that week dated in the new
  // month.
  const int b = DaysInMonth(y, m) - d + (DayOfWeek1(end) - 1) - 6;
  if (b >= 0) return PeriodKey(end, freqType);
  if (++m > 12) m = 1, ++y;
  return PeriodKey(y * 10000 + m * 100 + (-b), freqType);
}

int AlignStartToPeriod(int start, int freqType) {
  if (freqType == 2 || freqType == 5) return start / 100 * 100 + 1;
  if (freqType != 1 && freqType != 4) return start;
  int y = start / 10000, m = start / 100 % 100, d = start % 100;
  // Back by the day of the week (1 Sunday .. 7 Saturday): the Saturday before the week.
  for (int back = DayOfWeek1(start); back > 0; --back) {
    if (--d >= 1) continue;
    if (--m < 1) m = 12, --y;
    d = DaysInMonth(y, m);
  }
  return y * 10000 + m * 100 + d;
}

std::vector<GoxHistData> TrimToBaseBar(const std::vector<GoxHistData>& bars, int start, int end) {
  size_t after = 0;
  while (after < bars.size() && bars[after].nDate <= start) ++after;
  // A last bar exactly on the start date passes this test and becomes the base bar.
  if (after == bars.size() && (bars.empty() || bars.back().nDate < start)) return {};
  size_t base = after == 0 ? 0 : after - 1;
  std::vector<GoxHistData> out;
  for (size_t i = base; i < bars.size() && bars[i].nDate <= end; ++i) out.push_back(bars[i]);
  return out;
}

std::vector<int> BuildPeriodAxis(const std::vector<std::vector<GoxHistData>>& series, int lower, int upper,
                                 int freqType) {
  std::set<int> keys;
  for (const auto& bars : series)
    for (const GoxHistData& b : bars) {
      const int k = PeriodKey(b.nDate2, freqType);
      if (k < lower) continue;
      // Leaving the loop early is right only for bars in ascending order; the set sorts and merges
      // keys across the series.
      if (k > upper) break;
      keys.insert(k);
    }
  return {keys.begin(), keys.end()};
}

std::vector<double> BuildPercentSeries(const std::vector<int>& axis, std::vector<GoxHistData>& d, int freqType,
                                       Scale* scale) {
  std::vector<double> out;
  if (axis.empty() || d.empty()) return out;
  const size_t n = d.size();
  size_t v = 0;
  while (v < n && PeriodKey(d[v].nDate2, freqType) < axis.front()) ++v;
  // When all bars lie before the axis, starting again at 0 yields a gap for every period instead
  // of an empty line.
  if (v == n) v = 0;
  double base = 0;
  // v is the next bar not yet drawn and moves on only when its key equals the axis key, so each
  // period needs a single bar. The walk stops after the last bar, which can leave the result
  // shorter than the axis.
  for (size_t a = 0; a < axis.size() && v < n; ++a) {
    size_t chosen = v;
    if (PeriodKey(d[v].nDate2, freqType) != axis[a]) {
      if (v == 0) {
        out.push_back(kNoValue);
        continue;
      }
      chosen = v - 1;
    } else {
      ++v;
    }
    // Working forward lets a run of missing closes fill from the last good one, as each bar copies
    // a neighbour already repaired.
    if (chosen > 0 && NoPrice(d[chosen].nClose)) d[chosen].nClose = d[chosen - 1].nClose;
    const double c = NoPrice(d[chosen].nClose) ? 0 : d[chosen].nClose;
    if (c == 0) {
      out.push_back(kNoValue);
      continue;
    }
    // The first usable close is the base, even if bars without a price precede it: closes 0, 50,
    // 55 give a gap, 0 and 10. Gaps skip the scale update below, as kNoValue would swamp the
    // minimum.
    if (base == 0) base = c;
    const double p = (c - base) / base * 100;
    out.push_back(p);
    if (scale) scale->max = std::max(scale->max, p), scale->min = std::min(scale->min, p);
  }
  return out;
}

std::string FormatPercentLabel(double value, bool oneDecimal) {
  if (value == 0) value = 0.0;  // no "-0%" on the zero line
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", value);
  std::string s = buf;
  const size_t dot = s.find('.');
  // Digits are cut, not rounded. The six decimals of "%f" absorb binary noise first, so
  // 0.29999999999 still reads 0.3.
  if (dot != std::string::npos) s = s.substr(0, oneDecimal ? dot + 2 : dot);
  return s + "%";
}

Labels ComputeValueScale(double max, double min, int top, int bottom, int h, double spread) {
  Labels out;
  out.max = max, out.min = min;
  if (h <= 0) return out;
  const int n = std::min((bottom - top) / h, 12);
  if (n <= 0) return out;
  const double r = max - min;
  // The margin follows the size of the range: a range of 8 gets 4, one of 20 gets 2, one of 100
  // gets 3.
  double g = r <= 0 ? spread : r < 10 ? r * 0.5 : r < 40 ? r * 0.1 : r * 0.03;
  if (g <= 0) g = 1;
  const double s = (bottom - 1 - top) / (r + 2 * g);
  const double half = (h + 4) * 0.5;
  double t;
  // Checks that half a label row fits between the zero line and both ends, s being pixels per
  // percent; otherwise the margin grows by that half row, converted to percent.
  if ((max + g) * s >= half && std::fabs(std::trunc(min - g)) * s >= half) t = g + 1;
  else {
    const double u = half / s;
    t = std::max(u - max + 1, u + min + 1) + 1;
  }
  max += t, min -= t;
  // The integer division drops the fraction: 7.86 becomes 786 / 100 = 7. The data still fits
  // because t is above 1 in both branches.
  max = static_cast<double>(static_cast<long long>(max * 100) / 100);
  min = static_cast<double>(static_cast<long long>(min * 100) / 100);
  out.max = max, out.min = min;
  const double d = (max - min) / n;
  if (d < 0) return out;
  // Hundredths of a percent per row. 33 gives a step of 0.4, 250 gives 3, 450 gives 5, 734 gives
  // 7, 1240 gives 15 and 1740 gives 20.
  long long ms = static_cast<long long>(d * 100);
  double step;
  bool oneDecimal = false;
  if (ms <= 100) {
    oneDecimal = true;
    step = static_cast<double>(ms / 10 + 1) * 0.1;
  } else if (ms <= 500) {
    step = max - min > 100 || ms > 400 ? 5 : static_cast<double>((ms + 100) / 100);
  } else {
    if (ms >= 1000 && ms % 1000 != 0) {
      const long long q = ms / 1000;
      ms = ms % 1000 <= 500 ? q * 1000 + 500 : (q + 1) * 1000;
    }
    step = static_cast<double>(ms / 100);
  }
  // Counting outward from 0 puts a label exactly on the zero line. The rows run downward first and
  // then upward, so they are not sorted by y.
  for (int k = 0; -k * step >= min; ++k)
    out.rows.emplace_back(ValueToY(-k * step, top, bottom - 1, max, min), FormatPercentLabel(-k * step, oneDecimal));
  for (int k = 1; k * step <= max; ++k)
    out.rows.emplace_back(ValueToY(k * step, top, bottom - 1, max, min), FormatPercentLabel(k * step, oneDecimal));
  const std::string lo = FormatPercentLabel(min, false), hi = FormatPercentLabel(max, false);
  out.widest = lo.size() > hi.size() ? lo : hi;
  return out;
}

int IndexToX(int i, int first, int last, int left, int right) {
  if (first < 0 || last < 0 || first > last) return 0;
  return static_cast<int>(left + static_cast<double>(right - left) / (last - first + 1) * (i - first + 0.5));
}

int XToIndex(int x, int first, int last, int left, int right) {
  if (first < 0 || last < 0 || first > last || right <= left) return 0;
  // The period whose point (drawn in the middle of its slot) lies nearest: the slot holding x,
  // or a neighbour when the truncated point of that one is nearer; on a tie the later one.
  const double slot = static_cast<double>(right - left) / (last - first + 1);
  // The result is not clamped to first and last: with four periods over 0 to 400, x = 410 gives 4.
  const int guess = static_cast<int>(std::floor((x - left) / slot)) + first;
  int best = guess - 1;
  for (int i = guess; i <= guess + 1; ++i)
    if (std::abs(IndexToX(i, first, last, left, right) - x) <= std::abs(IndexToX(best, first, last, left, right) - x))
      best = i;
  return best;
}

int ValueToY(double v, int top, int bottom, double max, double min) {
  if (max <= min) return top;
  return static_cast<int>((bottom - top) * (max - v) / (max - min) + 0.5 + top);
}

double YToValue(int y, int top, int bottom, double max, double min) {
  if (bottom <= top) return max;
  // Taking off 0.5 undoes the rounding in ValueToY: for 0 to 199 and a scale of 2 to -2, value 0
  // maps to y 100, and y 100 back to 0.
  return max - (y - top - 0.5) * (max - min) / (bottom - top);
}

void LegendFigures(long reference, long base, int decimals, int precision, bool trimZeros, bool endsBeforeSeries,
                   std::string* price, std::string* change) {
  // Going through int32_t keeps the marker negative where long has 64 bits.
  constexpr long kNone = static_cast<long>(static_cast<int32_t>(0x80000000u));
  if (reference == kNone) {
    *price = *change = "--";
    return;
  }
  CString p;
  p.Format("%.*f", std::max(precision, 0), static_cast<double>(reference) / std::pow(10.0, decimals));
  if (trimZeros) TrimPriceZeros(p);
  *price = p.GetString();
  if (reference < 1 || endsBeforeSeries || base == 0 || base == kNone) {
    *change = "--";
    return;
  }
  const double pct = static_cast<double>(reference - base) / static_cast<double>(base) * 100;
  char buf[48];
  // The sign is chosen before rounding, so a change of 0.001 reads "(+0.00%)".
  std::snprintf(buf, sizeof buf, pct > 0 ? "(+%.2f%%)" : "(%.2f%%)", pct);
  *change = buf;
}

std::string FitTextWithDots(const std::string& text, int w, int textWidth, int wd, int wc) {
  if (textWidth < w || text.empty()) return text;
  if (w < wc) return {};
  wd = std::max(wd, 1);
  // The first character's width is set aside before dots are counted, so room never falls below
  // wc. With w = 9, wd = 2 and wc = 6, one dot fits and 7 remains for the prefix.
  const int dots = std::min((w - wc) / wd, 3);
  const int room = w - dots * wd;
  size_t keep = 0;
  int used = 0;
  bool dotSeen = false;
  for (const char ch : text) {
    int cw = wc;
    if (ch == '.' && !dotSeen) dotSeen = true, cw = wd;
    if (used + cw > room) break;
    used += cw;
    ++keep;
  }
  return text.substr(0, std::max<size_t>(keep, 1)) + std::string(static_cast<size_t>(dots), '.');
}

}  // namespace effect
