/*
 * Turns a symbol's ticks into two vertical scales, one for price and one for volume. On the price
 * side CalcRange leaves m_high and m_low, CalcLabels picks m_labels from them and CalcLabelWidth
 * measures those labels, so the three have to run in that order. On the volume side
 * BuildMinuteBuckets comes first, then CalcMax, CalcLabels and CalcLabelWidth, each reading what
 * the one before stored. The reference price is not stored but read from the key again at each
 * use, so a new reference reaches the layout and the labels even before CalcRange has run again.
 */
#include "miratholm/tick/hk/CHKChartScales.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

namespace {

// Both 0 and kHKNoValue count as a missing value; a negative number still passes.
bool Valid(long v) { return v != 0 && v != kHKNoValue; }

long long Pow10(int n) {
  long long v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

int Truncate(double v) { return static_cast<int>(v); }

}  // namespace

int HKDigitCount(long long v) {
  if (v < 0) v = -v;
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// ---- Price scale ----------------------------------------------------------------------------

int CHKPriceScale::GetReferencePrice(CStockKey* key) const {
  // SplitAtReference and FormatIndexPrice pass m_pKey on without a check and rely on getting
  // kHKNoValue back for null.
  if (!key) return kHKNoValue;
  const long r = key->GetField(6);
  // A zero or negative field 6 is no reference; the first tick with a positive price then takes
  // its place.
  if (r > 0 && r != kHKNoValue) return static_cast<int>(r);
  const int n = key->GetTickCurrentIndex(50);
  for (int i = 0; i < n; ++i) {
    const long v = key->GetTickField(50, i, 514);
    if (v > 0 && v != kHKNoValue) return static_cast<int>(v);
  }
  return kHKNoValue;
}

// Starts both ends at the reference and widens them with the ticks, so low <= ref <= high holds on
// success. Without a reference the outputs stay unset, so callers must test the result before they
// read them.
BOOL CHKPriceScale::GetExtremes(CStockKey* key, int ref, int* high, int* low) const {
  if (ref == kHKNoValue) return FALSE;
  *high = *low = ref;
  const int n = key->GetTickCurrentIndex(50);
  for (int i = 0; i < n; ++i) {
    const long v = key->GetTickField(50, i, 514);
    if (!Valid(v)) continue;
    *high = std::max(*high, static_cast<int>(v));
    *low = std::min(*low, static_cast<int>(v));
  }
  return TRUE;
}

// Chooses how the range is built and drawn: class 2 goes through PercentBand, the other known
// classes through TickBand, and class 4 makes GetLayoutKind answer 3. The Y scale setting 3
// overrides the class of every symbol type, so it is applied after the switch.
int CHKPriceScale::GetRangeClass() const {
  if (!m_pKey) return 0;
  int cls;
  switch (m_pKey->GetSymbolType()) {
    case 1:
      cls = Valid(m_pKey->GetField(10)) && Valid(m_pKey->GetField(11)) ? 1 : 3;
      break;
    case 12: case 15: case 16: case 26: case 27:
      cls = 3;
      break;
    case 2: case 3: case 4:
      cls = 2;
      break;
    default:
      cls = 4;
      break;
  }
  if (m_pSettings && m_pSettings->GetYScale() == 3) cls = 4;
  return cls;
}

// Takes the narrowest percentage whose upper end lies strictly above the widest deviation plus one
// spread, and applies it to both sides. With r 20000, high 20300, low 19900 and a spread of 1, b
// is 301; 2 percent gives 20400, above 20301, so the band is 19600 to 20400. If even 500 percent
// is too narrow, the extremes stay as they came.
void CHKPriceScale::PercentBand(int r, int* high, int* low) const {
  static const int kTable[] = {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500};
  long long b;
  if (*high == 0 && *low == 0) b = m_pKey->FindSpread(r);
  else b = std::max<long long>(*high - r, r - *low) + m_pKey->FindSpread(*high);
  for (int p : kTable) {
    const int up = Truncate(r * (1 + p / 100.0));
    if (r + b < up) {
      *high = up;
      *low = Truncate(r * (1 - p / 100.0));
      return;
    }
  }
}

// Builds a band that is symmetric about r. With r 10000, high 10120, low 9950 and a tick of 10, c
// is 10130; 0.5 percent reaches only 10050, but 2 percent reaches 10200, so f is 200. If
// CheckUpperPrice leaves 10200 as it is, the band is 9800 to 10200.
BOOL CHKPriceScale::TickBand(int r, int* high, int* low) const {
  static const double kTable[] = {0.5, 2, 3, 4, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500, 1000, 1150, 1300, 1500,
                                  1650, 1800, 2000, 2300, 2500, 3000};
  if (r == 0 || r == kHKNoValue) return FALSE;
  const long long dev = std::max<long long>(*high - r, r - *low);
  const long long tick = std::max(1, m_pKey->FindSpread(r));
  const long long c = r + dev + tick;
  long long f = -1;
  // Rounds up to a whole number of ticks: 127 with a tick of 10 becomes 130.
  auto roundUp = [tick](long long v) { return (v + tick - 1) / tick * tick; };
  if (dev + tick == 0 || static_cast<double>(c) / r < 1.005) {
    f = roundUp(Truncate(r * 0.5 / 100));
  } else {
    for (double p : kTable)
      if (c < Truncate(r * (1 + p / 100))) {
        f = Truncate(r * p / 100);
        if (tick > 1) f = roundUp(f);
        break;
      }
    if (f < 0) return TRUE;  // nothing wide enough: the extremes stay
  }
  // Half a percent of a small r truncates to nothing (150 gives 0.75, hence 0), so one tick is the
  // least width.
  f = std::max(f, tick);
  int up = m_pKey->CheckUpperPrice(static_cast<int>(r + f));
  // An upper end equal to r would give a range without height, so FindUpperPrice is asked for
  // another one.
  if (up == r) up = m_pKey->FindUpperPrice(r);
  *high = up;
  *low = 2 * r - up;
  return TRUE;
}

BOOL CHKPriceScale::IsIndexFormatted() const {
  if (!m_pKey) return FALSE;
  const int t = m_pKey->GetSymbolType();
  return t == 2 || t == 3 || t == 4 || t == 15;
}

BOOL CHKPriceScale::IsPercentLabels() const { return m_pSettings && m_pSettings->GetYLabel() == 2; }
BOOL CHKPriceScale::IsDirectionColored() const { return m_pSettings && m_pSettings->GetLineColor() == 2; }

// Takes the extremes of the main symbol, widens them by the compare symbols, puts the band around
// them, then rounds and clips. The work is done on locals, so a FALSE return leaves m_high and
// m_low as they were.
BOOL CHKPriceScale::CalcRange(const std::vector<CStockKey*>& compare, BOOL* changed) {
  if (changed) *changed = FALSE;
  if (!m_pKey || !m_pSettings) return FALSE;
  const int r = GetReferencePrice(m_pKey);
  int high, low;
  if (r == kHKNoValue || !GetExtremes(m_pKey, r, &high, &low) || (high <= 0 && low <= 0)) return FALSE;
  const long date = m_pKey->GetField(3);
  for (CStockKey* k : compare) {
    if (!k || k->GetField(3) != date) continue;
    const int cr = GetReferencePrice(k);
    int ch, cl;
    if (cr == kHKNoValue || cr <= 0 || !GetExtremes(k, cr, &ch, &cl)) continue;
    // The ratio of the two references brings the compare symbol to the main symbol's price level:
    // with r 100 and cr 50, its high of 55 counts as 110.
    const long double scale = static_cast<long double>(r) / cr;
    const int sh = static_cast<int>(std::max(ch, 0) < 1 ? 0 : ch * scale);
    const int sl = static_cast<int>(cl < 1 ? 0 : cl * scale);
    high = std::max(high, sh);
    low = std::min(low, sl);
  }
  if (GetRangeClass() == 2) PercentBand(r, &high, &low);
  else if (!TickBand(r, &high, &low)) return FALSE;
  if (IsIndexFormatted()) {
    // Keeps four leading digits. A low of 19853 has five digits, so step is 10; low goes down to
    // 19850 and a high of 20347 goes up to 20350. Rounding outward keeps the extremes inside the
    // range.
    const int d = HKDigitCount(low);
    const long long step = d > 4 ? Pow10(d - 4) : 1;
    high = static_cast<int>((high + step - 1) / step * step);
    low = static_cast<int>(low / step * step);
  }
  // Clipping comes last, so neither the band nor the rounding can pass the limits in fields 10 and
  // 11. It may cut one side only, after which GetLayoutKind can answer 2 where the symmetric band
  // would have given 1.
  if (m_pSettings->GetYScale() == 1) {
    const long up = m_pKey->GetField(10), down = m_pKey->GetField(11);
    if (up > 0 && up != kHKNoValue && high > up) high = static_cast<int>(up);
    if (down != kHKNoValue && down >= 1) {
      if (low < down) low = static_cast<int>(down);
    } else {
      const int smallest = m_pKey->FindSpread(0);
      if (low < smallest) low = smallest;
    }
  }
  if (changed) *changed = high != m_high || low != m_low;
  m_high = high;
  m_low = low;
  return TRUE;
}

int CHKPriceScale::GetLayoutKind() const {
  const int cls = GetRangeClass();
  if (cls == 0) return 0;
  const int r = GetReferencePrice(m_pKey);
  if (cls <= 3 && r != kHKNoValue) {
    // Equal distances are tested first because they would pass the next test as well.
    if (m_high - r == r - m_low) return 1;
    if (m_low < r && r < m_high) return 2;
  }
  return 3;
}

BOOL CHKPriceScale::SplitAtReference(const RECT& plot, RECT* upper, RECT* lower, int* refY) const {
  const int r = GetReferencePrice(m_pKey);
  // The distance r - m_low is the divisor below, so a low equal to the reference is refused. The
  // test for kHKNoValue also covers a null m_pKey, which is dereferenced further on.
  if (plot.right <= plot.left || plot.bottom <= plot.top || m_low == r || r == kHKNoValue) return FALSE;
  double ratio = static_cast<double>(m_high - r) / (r - m_low);
  if (m_pKey->GetSymbolType() == 9 && (m_high - r) / (r - m_low) >= 5) ratio = 5;
  // Shares the height in proportion to the two price distances. For a plot from 0 to 201 with high
  // 110, r 100 and low 90, ratio is 1 and y is 100; upper runs from 0 to 101 and lower from 100 to
  // 201, so both contain the reference row.
  const int y = plot.top + Truncate((plot.bottom - plot.top - 1) * ratio / (ratio + 1));
  *upper = RECT{plot.left, plot.top, plot.right, y + 1};
  *lower = RECT{plot.left, y, plot.right, plot.bottom};
  if (refY) *refY = y;
  return TRUE;
}

// Layout kind 3 gets the whole plot as upper, an empty lower and single TRUE. The prices are
// written before the split is tried, so filled outputs prove nothing: a caller has to go by the
// return value.
BOOL CHKPriceScale::GetMapping(const RECT& plot, RECT* upper, RECT* lower, int* high, int* low, int* ref,
                               BOOL* single) const {
  const int kind = GetLayoutKind();
  const int r = GetReferencePrice(m_pKey);
  if (kind == 0 || m_high == -1 || m_low == -1 || (m_high == 0 && m_low == 0) || m_high == m_low || r <= 0)
    return FALSE;
  *high = m_high;
  *low = m_low;
  *ref = r;
  if (kind == 3) {
    *single = TRUE;
    *upper = plot;
    *lower = RECT{0, 0, 0, 0};
    return TRUE;
  }
  *single = FALSE;
  return SplitAtReference(plot, upper, lower, nullptr);
}

void CHKPriceScale::FormatToolPrice(int value, CString& text) const {
  text.Empty();
  if (!m_pKey) return;
  CString plain;
  m_pKey->GetPriceString(value, text, 2);
  m_pKey->GetPriceString(value, plain);
  // The texts are compared as numbers: 12.340 equals 12.34, so the plain text wins, while 12.345
  // keeps its extra digit.
  if (std::strtod(text, nullptr) == std::strtod(plain, nullptr)) text = plain;
}

BOOL CHKPriceScale::CalcLabels(CDC* dc, CWnd* wnd) {
  std::fill(std::begin(m_labels), std::end(m_labels), 0);
  if ((m_high == 0 && m_low == 0) || !m_pKey || GetLayoutKind() == 3 || GetLayoutKind() == 0) return FALSE;
  RECT plot;
  if (!m_layout.GetArea(wnd, CHKChartLayout::kPricePlot, &plot)) return FALSE;
  const int h = GetLabelHeight(dc);
  const int r = GetReferencePrice(m_pKey);
  RECT upper, lower;
  int refY = 0;
  if (!SplitAtReference(plot, &upper, &lower, &refY)) return FALSE;
  // Steps of each side: as many labels as fit, at most about three.
  auto steps = [&](const RECT& part, int distance, int tick, long long* step, long long* count) {
    // With distance 200, tick 10 and room for 8 labels, n is 20 and the step is 3 ticks, 30, which
    // gives 6 labels. The loop then widens the step by a tick at a time, 40, 50, 60, until the
    // count is 3. From a count of 9 on it multiplies the step instead, to get there faster.
    tick = std::max(tick, 1);
    const long long n = distance / tick;
    long long fit = (part.bottom - h / 2 - part.top - 1) / (h + 1);
    fit = std::max<long long>(fit, 1);
    *step = (n + fit - 1) / fit * tick;
    if (*step <= 0) return false;
    *count = distance / *step;
    while (*count > 3) {
      if (*count / 3 < 3) *step += tick;
      else *step *= *count / 3;
      *count = distance / *step;
    }
    return *step > 0 && *count > 0;
  };
  long long upStep = 0, upCount = 0, downStep = 0, downCount = 0;
  // A side without a step (less than a tick between the reference and its end) leaves the
  // labels as they were cleared.
  if (!steps(upper, m_high - r, m_pKey->FindSpread(m_high), &upStep, &upCount)) return FALSE;
  if (!steps(lower, r - m_low, m_pKey->FindSpread(r), &downStep, &downCount)) return FALSE;
  if (plot.bottom - plot.top < h / 2) return FALSE;
  const int e = h + 1;
  auto y = [&](int p) { return PriceToY(p, upper, lower, r, m_high, m_low, FALSE); };
  int n = 0;
  m_labels[n++] = r;
  int prev = y(r);
  // Each side has at most three steps; with the reference and the two ends that makes nine labels
  // at most, so the last of the ten slots stays 0.
  for (long long k = 1; k <= upCount && n < 9; ++k) {
    const int p = m_pKey->CheckUpperPrice(static_cast<int>(r + k * upStep));
    if (p < m_high && prev - y(p) > e && y(p) - y(m_high) > e) {
      m_labels[n++] = p;
      prev = y(p);
    }
  }
  if (n < 9 && prev - y(m_high) > e) m_labels[n++] = m_high;
  // The lower side measures its gaps from the reference line again, not from the last label above
  // it.
  prev = refY - 1;
  for (long long k = 1; k <= downCount && n < 9; ++k) {
    const int p = m_pKey->CheckLowerPrice(static_cast<int>(r - k * downStep));
    if (p > m_low && y(p) - prev > e && y(m_low) - y(p) > e) {
      m_labels[n++] = p;
      prev = y(p);
    }
  }
  if (n < 9 && y(m_low) - prev > e) m_labels[n++] = m_low;
  return TRUE;
}

void CHKPriceScale::FormatIndexPrice(int value, CString& text, BOOL oneMore) const {
  text = FormatIndexPriceText(value, m_pKey ? m_pKey->GetDecimalPt() : 0, GetReferencePrice(m_pKey), m_high, oneMore);
}

BOOL CHKPriceScale::CalcLabelWidth(CDC* dc) {
  CFontRef* font = GetFont();
  if (!font || !m_pKey) return FALSE;
  const int r = GetReferencePrice(m_pKey);
  // Both ends at 0 mean that no range is set yet; the width then comes from a sample text or from
  // the reference.
  const bool set = m_high != 0 || m_low != 0;
  int w = 0;
  CString text;
  if (IsPercentLabels()) {
    if (r == kHKNoValue) {
      w = font->CalcTextSize(dc, "00.00").cx + font->CalcTextSize(dc, "0").cx;
    } else if (set) {
      // Empty slots are skipped here, so percent labels on a chart without any labels give a width
      // of 0.
      for (int p : m_labels) {
        if (p == 0) continue;
        m_pKey->GetPriceChangeRatioString(m_pKey->CalcPriceRatio(p, r), text);
        w = std::max<int>(w, font->CalcTextSize(dc, text).cx);
      }
    } else {
      w = font->CalcTextSize(dc, "00.00").cx;
    }
  } else if (set) {
    // Every slot, the empty ones too: a chart without labels keeps a column as wide as a price.
    for (int p : m_labels) {
      if (IsIndexFormatted()) FormatIndexPrice(p, text, FALSE);
      else m_pKey->GetPriceString(p, text);
      w = std::max<int>(w, font->CalcTextSize(dc, text).cx);
    }
  } else {
    if (IsIndexFormatted() && r == kHKNoValue) return FALSE;
    if (IsIndexFormatted()) FormatIndexPrice(r, text, FALSE);
    else m_pKey->GetPriceString(r, text);
    w = font->CalcTextSize(dc, text).cx;
  }
  m_labelWidth = w;
  return TRUE;
}

// ---- Volume scale ---------------------------------------------------------------------------

BOOL CHKVolumeScale::IsVolumeScaled() const { return m_pSettings && m_pSettings->GetVolumeScale() == 1; }

// Sums the ticks of each minute under the second the minute starts at: 34265 goes to 34260. Only
// the last bucket is compared, so the ticks have to come in time order; FindMinute needs the
// ascending keys that result.
void CHKVolumeScale::BuildMinuteBuckets() {
  m_minutes.clear();
  m_volumes.clear();
  if (!m_pKey) return;
  const int n = m_pKey->GetTickCurrentIndex(1);
  for (int i = 0; i < n; ++i) {
    const long t = m_pKey->GetTickField(1, i, 47), v = m_pKey->GetTickField(1, i, 51);
    if (t == 0 || t == kHKNoValue || v == kHKNoValue || v <= 0) continue;
    const unsigned minute = static_cast<unsigned>(t - t % 60);
    if (!m_minutes.empty() && m_minutes.back() == minute) {
      m_volumes.back() += static_cast<unsigned>(v);
    } else {
      m_minutes.push_back(minute);
      m_volumes.push_back(static_cast<unsigned>(v));
    }
  }
}

BOOL CHKVolumeScale::CalcMax(BOOL* changed) {
  unsigned m = 0;
  for (unsigned v : m_volumes) m = std::max(m, v);
  if (changed) *changed = m != m_max;
  m_max = m;
  return !m_volumes.empty();
}

BOOL CHKVolumeScale::CalcStep(unsigned* maximum, unsigned* step) const {
  if (!IsVolumeScaled()) return FALSE;
  *maximum = m_max;
  // Adds a fifth of headroom and aims at about four steps. For m_max 1000, a is 1200 with four
  // digits, c becomes 12, a quarter of that is 3, the first larger entry is 5, and the step is 5 *
  // 100 = 500.
  const long long a = static_cast<long long>(m_max) * 12 / 10;
  const int d = HKDigitCount(a);
  long long c = a;
  if (a == 0) c = 6;
  else if (a < 5) c = a + 1;
  // At most two digits are left in c, so a quarter of it is 24.75 at most and the last entry, 25,
  // is always large enough.
  if (d > 2) c = c / Pow10(d - 2);
  static const int kSteps[] = {1, 2, 3, 5, 10, 15, 20, 25};
  int e = 25;
  for (int s : kSteps)
    if (s > c * 0.25) {
      e = s;
      break;
    }
  *step = static_cast<unsigned>(Pow10(std::max(d - 2, 0)) * e);
  return TRUE;
}

BOOL CHKVolumeScale::CalcLabels(CDC* dc, CWnd* wnd) {
  std::fill(std::begin(m_labels), std::end(m_labels), 0u);
  if (!IsVolumeScaled()) return FALSE;
  RECT plot;
  if (!m_layout.GetArea(wnd, CHKChartLayout::kVolumePlot, &plot)) return FALSE;
  const int h = GetLabelHeight(dc);
  unsigned maximum = 0, step = 0;
  if (!CalcStep(&maximum, &step) || step == 0) return FALSE;
  const int fit = (plot.bottom - plot.top - h / 2 - 1) / (h + 1);
  if (fit <= 0) return FALSE;
  if (maximum / step / static_cast<unsigned>(fit) > 2) step *= maximum / step / static_cast<unsigned>(fit);
  const int base = VolumeToY(0, plot, maximum);
  while (maximum / step > 3) step *= 2;
  // Slot 0 keeps its 0 for the base line. At most three steps are left by now, so slots 1 to 3
  // suffice; a label within h pixels of the base is left out.
  int slot = 1;
  for (unsigned i = 0; i <= maximum / step && slot < 4; ++i)
    if (base - VolumeToY(static_cast<double>(i) * step, plot, maximum) > h) m_labels[slot++] = i * step;
  return TRUE;
}

// Changes m_labels while it measures: each label becomes the value that the formatter reports as
// shown, and one that repeats its predecessor is cleared to 0. CalcLabels therefore has to fill
// the slots before each call.
BOOL CHKVolumeScale::CalcLabelWidth(CDC* dc) {
  CFontRef* font = GetFont();
  if (!font || !m_pKey) return FALSE;
  int w = 0;
  CString text;
  double previous = m_labels[0];
  for (int i = 0; i < 4; ++i) {
    double shown = 0;
    text.Empty();
    FormatStockFieldValue(m_pKey, &text, m_labels[i], 51, &shown, 0);
    if (i > 0) {
      // The small addition keeps a value such as 499.99995 from being cut to 499.
      if (shown != previous) m_labels[i] = static_cast<unsigned>(shown + 0.0001);
      else m_labels[i] = 0;
      previous = m_labels[i];
    }
    if (i == 0 || shown != 0) w = std::max<int>(w, font->CalcTextSize(dc, text).cx);
  }
  m_labelWidth = w;
  return TRUE;
}

BOOL CHKVolumeScale::FindMinute(int seconds, int* index) const {
  const unsigned minute = static_cast<unsigned>(seconds - seconds % 60);
  // The binary search relies on the ascending order in which BuildMinuteBuckets adds the minutes.
  auto it = std::lower_bound(m_minutes.begin(), m_minutes.end(), minute);
  if (it == m_minutes.end() || *it != minute) {
    *index = -1;
    return FALSE;
  }
  *index = static_cast<int>(it - m_minutes.begin());
  return TRUE;
}
