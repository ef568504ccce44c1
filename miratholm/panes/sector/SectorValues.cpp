/*
 * Computes the numbers, texts and widths behind the sector's charts and index lists: bubble
 * positions and sizes, a member's minute trail, axis limits, column sets and list paging.
 * BubbleSet keeps its items and total from one Compute to the next; the free functions work from
 * their arguments and constant tables alone. A missing raw field arrives as kNoField and a share
 * that cannot be computed leaves as kNoValue, so both are tested before any arithmetic. Texts
 * without a value read "--".
 */
#include "miratholm/panes/sector/SectorValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace sector {

// The share is in percent, 250 of 1000 giving 25. A volume that reaches the total is refused like
// a missing one, so a result stays below 100.
double VolumeShare(long volume, double total) {
  if (volume == kNoField || volume < 0 || !(total > 0) || static_cast<double>(volume) >= total) return kNoValue;
  return static_cast<double>(volume) * 100.0 / total;
}

void BubbleSet::Compute(const std::vector<BubbleSource>& set, bool indexValid, double total, bool shareChange,
                        double lastIndexVolume) {
  m_yMax = 1, m_yMin = -1, m_xMax = 1, m_xMin = shareChange ? -1 : 0;
  // Resized, not cleared: when the index is not valid, the items already there keep their values
  // from the last call.
  m_items.resize(set.size());
  // The change ratios: only against a valid index, so a market that is not open yet leaves the
  // last picture.
  if (indexValid) {
    for (size_t i = 0; i < set.size(); ++i) {
      BubbleItem& it = m_items[i];
      it.y = 0;
      if (!set[i].present || !set[i].valid) continue;
      it.id = set[i].id;
      it.name = set[i].name;
      if (set[i].changeRatio != kNoField) {
        it.y = static_cast<double>(set[i].changeRatio) * 0.01;
        m_yMin = std::min(m_yMin, it.y);
        m_yMax = std::max(m_yMax, it.y);
      }
    }
    // One percent of room beyond the outermost changes; as the limits start at 1 and -1, the axis
    // spans at least -2 to 2.
    m_yMax += 1;
    m_yMin -= 1;
  }
  // The volume shares: only with the market's volume.
  if (indexValid && total > 0 && shareChange) {
    m_total = total;
    // A negative lastIndexVolume means none is given, and the current total becomes the limit a
    // member's volume must stay under.
    const double last = lastIndexVolume < 0 ? total : lastIndexVolume;
    for (size_t i = 0; i < set.size(); ++i) {
      BubbleItem& it = m_items[i];
      // The items were sorted by volume: what an item held last belongs to another member.
      it.volume = 0;
      it.x = 0;
      const long v = set[i].volume;
      if (!set[i].present || !set[i].valid || v == kNoField || v < 0 || !(static_cast<double>(v) < last)) continue;
      // The item holds an int, so a larger volume is capped here; the share below still uses the
      // uncapped v.
      it.volume = static_cast<int>(std::min<long>(v, INT32_MAX));
      const double share = static_cast<double>(v) * 100.0 / total;
      // The average is a fraction and the share a percentage: a share of 3 with an average of 0.02
      // gives 1. Without an average the bubble sits at 0.
      it.x = set[i].hasAverage ? share - set[i].average * 100 : 0;
      m_xMax = std::max(m_xMax, it.x);
      m_xMin = std::min(m_xMin, it.x);
    }
  } else if (indexValid && total > 0) {
    m_total = total;
    for (size_t i = 0; i < set.size(); ++i) {
      BubbleItem& it = m_items[i];
      it.volume = 0;
      it.x = 0;
      if (!set[i].present) continue;
      const double share = VolumeShare(set[i].volume, total);
      if (share == kNoValue) continue;
      it.volume = static_cast<int>(std::min<long>(set[i].volume, INT32_MAX));
      it.x = share;
      m_xMax = std::max(m_xMax, it.x);
      m_xMin = std::min(m_xMin, it.x);
    }
  }
  // Here the minimum is -1 or lower, so the factor widens the axis to the left; in the plain share
  // mode it stays 0.
  if (shareChange) m_xMin *= 1.5;
  // The largest first, equal volumes in the set's order (their colours stay put).
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const BubbleItem& a, const BubbleItem& b) { return a.volume > b.volume; });
  m_xMax *= 1.5;
}

// The radius grows with the square root of the volume, so four times the volume doubles it. A plot
// of 800 by 400 has ratio 2.0 and factor 1/24; a tenth of the total then gives 20.6, rounded to
// 21. Unusable sizes or volumes give 0, which is below the minimum of a counted bubble.
int BubbleRadius(int plotWidth, int plotHeight, double volume, double total) {
  if (plotWidth <= 0 || plotHeight <= 0 || !(total > 0) || !(volume > 0) || volume == kNoValue) return 0;
  const double a = static_cast<double>(plotWidth) / plotHeight;
  const double f = a < 0.5 ? 1 / 48.0 : a < 0.6 ? 1 / 36.0 : a < 0.7 ? 1 / 30.0 : a < 0.8 ? 1 / 24.0
                 : a < 1.0 ? 1 / 12.0 : a < 1.5 ? 1 / 16.0 : a < 2.0 ? 1 / 20.0 : 1 / 24.0;
  const double area = static_cast<double>(plotWidth) * plotHeight * f;
  // Every counted bubble stays big enough to be seen and clicked.
  return std::max(static_cast<int>(std::floor(std::sqrt(area * (volume / total) * 0.31831015504887655) + 0.5)), 2);
}

// Shares are running totals, not single minutes: member volumes 5 and 10 against index volumes 100
// and 100 give 5 and then 7.5.
std::vector<TrailPoint> BuildTrail(const std::vector<MinuteBar>& index, const std::vector<MinuteBar>* second,
                                   const std::vector<MinuteBar>& member, long reference, std::vector<int>* dirty) {
  std::vector<TrailPoint> out;
  // The markets' minutes by time: a member's minute counts only where the markets have one,
  // and their volume is the one of that very minute.
  std::map<int, long> first, other;
  for (const MinuteBar& b : index) first[b.time] = b.volume;
  if (second)
    for (const MinuteBar& b : *second) other[b.time] = b.volume;
  double sumIndex = 0, sumSecond = 0, sumMember = 0;
  // Starts at the second bar; the member's first bar adds no volume and gives no point.
  for (size_t k = 1; k < member.size(); ++k) {
    const MinuteBar& m = member[k];
    const auto f = first.find(m.time);
    if (f == first.end()) continue;
    if (f->second > 0) sumIndex += static_cast<double>(f->second);
    double total = sumIndex;
    if (second) {
      const auto o = other.find(m.time);
      if (o == other.end()) continue;
      if (o->second > 0) sumSecond += static_cast<double>(o->second);
      total += sumSecond;
    }
    if (m.volume > 0) sumMember += static_cast<double>(m.volume);
    if (sumMember <= 0 || total <= 0) continue;
    // Without a reference or a close the change stays 0 and the minute still gets its point.
    double change = 0;
    if (reference != 0 && reference != kNoField && m.close != kNoField)
      change = static_cast<double>(m.close - reference) * 100.0 / static_cast<double>(reference);
    // Only the point is dropped and its time reported; the minute's volumes stay in the sums, so
    // later shares still include them.
    if (change < -100 || change > 100) {
      if (dirty) dirty->push_back(m.time);
      continue;
    }
    out.push_back(TrailPoint{m.time, sumMember * 100.0 / total, change});
  }
  return out;
}

// Each line needs twice the font height: 200 with a font of 12 has room for 8, which steps down to
// 5. No height gives -1, distinct from 0 for no lines.
int ScaleLines(int height, int fontHeight) {
  if (height <= 0) return -1;
  if (fontHeight <= 0) return 0;
  const int n = height / (2 * fontHeight);
  return n >= 11 ? 11 : n >= 5 ? 5 : n >= 3 ? 3 : 0;
}

// Limits go outward to whole numbers, then the larger side sets both: -0.5 and 2.3 become -1 and
// 3, then -3 and 3. An end at 0 is mirrored first, except for type 2, where 0 to 3 stays as it is.
void BalanceScale(double& low, double& high, int type) {
  double t = std::trunc(high);
  if (high != t) high = t + 1;
  t = std::trunc(low);
  if (low != t) low = t - 1;
  if (type != 2) {
    if (high == 0) high = -low;
    else if (low == 0) low = -high;
  }
  const double a = std::fabs(std::trunc(low)), b = std::fabs(std::trunc(high));
  if (a != b) {
    const double m = std::max(a, b);
    low = low < 0 ? -m : 0;
    high = high > 0 ? m : 0;
  }
}

double ChangeBarValue(long changeRatio) {
  if (changeRatio == kNoField || changeRatio < -100000 || changeRatio > 100000) return 0;
  return static_cast<double>(changeRatio) * 0.01;
}

const ColumnSet* IdxColumnSet(bool related, int set) {
  // Both lists of a set have the same length and must be kept so when a column is added. Callers
  // get a pointer into these static tables, or nullptr for a set out of range.
  static const ColumnSet second[] = {
      {{2, 79, 199, 200}, {62679, 62681, 62683, 62684}},
      {{2, 49, 50, 48, 78, 79, 52, 13}, {62679, 62686, 62687, 62688, 62680, 62681, 62690, 62691}},
      {{2, 49, 50, 48, 101, 102, 51, 52}, {62679, 62686, 62687, 62688, 62692, 62693, 62689, 62690}},
      {{2, 79, 225, 199, 200, 201}, {62679, 62681, 62682, 62683, 62684, 62685}},
  };
  static const ColumnSet first[] = {
      {{2, 79, 199, 200}, {62679, 62681, 62683, 62684}},
      {{2, 158, kFieldShare, kFieldShareChange}, {62679, 40307, 40308, 40310}},
  };
  if (related) return set >= 0 && set < 2 ? &first[set] : nullptr;
  return set >= 0 && set < 4 ? &second[set] : nullptr;
}

std::vector<unsigned> IdxTabTitles(bool related) {
  return related ? std::vector<unsigned>{62696, 62698} : std::vector<unsigned>{62694, 62695, 62696};
}

// The second list has no tab for its set 0: tab 0 is set 1, and IdxSetToTab gives -1 for set 0.
int IdxTabToSet(bool related, int tab) { return related ? tab : tab + 1; }

int IdxSetToTab(bool related, int set) { return related ? set : set - 1; }

bool BaseShare(double stockValue, const std::vector<long>& baseVolumes, int symbolType, long lastUnit, long* value,
               std::string* text) {
  // Both outputs are set to no value first, so each early return leaves them defined.
  if (value) *value = kNoField;
  if (text) *text = "--";
  if (!(stockValue > 0) || baseVolumes.empty()) return false;
  double sum = 0;
  for (long v : baseVolumes) {
    // One missing or zero volume rejects the whole base, as a partial sum would make the share too
    // large.
    if (v == kNoField || v < 1) return false;
    sum += static_cast<double>(v);
  }
  if (!(sum > 0)) return false;
  double divisor = sum * 10000;
  if (symbolType == 3 || symbolType == 4) divisor = sum;
  else if (symbolType == 16) {
    if (lastUnit == kNoField) return false;
    divisor = sum * static_cast<double>(lastUnit == 0 ? 1 : lastUnit);
  }
  // The value is in ten thousandths of a percent: 5000000 over a base sum of 20000 has divisor
  // 200000000 and gives 25000, shown as "2.50". The range test must come before the cast to long.
  const double d = std::trunc(stockValue / divisor * 1000000.0);
  if (!(std::fabs(d) < 2147483647.0)) return false;
  if (value) *value = static_cast<long>(d);
  if (text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", d * 0.0001);
    *text = buf;
  }
  return true;
}

std::string ShareChangeText(bool hasShare, const std::string& shareText, bool hasAverage, const std::string& averageText) {
  if (!hasShare || !hasAverage) return "--";
  char* end = nullptr;
  const double share = std::strtod(shareText.c_str(), &end);
  // Nothing was parsed, as with "--"; without this test such a text would count as 0.
  if (end == shareText.c_str()) return "--";
  const double average = std::strtod(averageText.c_str(), &end);
  if (end == averageText.c_str()) return "--";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", share - average * 100);
  return buf;
}

std::string IdxComputedText(int field, bool hasShare, double share, bool hasAverage, const std::string& averageText,
                            int* color) {
  *color = 21;
  if (!hasShare) return "--";
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.2f", share);
  if (field == kFieldShare) return shown;
  if (field != kFieldShareChange) return "--";
  // Works from the share as rounded for display, so the difference agrees with the share column
  // beside it.
  const std::string text = ShareChangeText(true, shown, hasAverage, averageText);
  if (text == "--") return text;
  // Sign and colour follow the rounded text: a rise of 0.004 reads "0.00", without a plus and in
  // the neutral colour.
  const double v = std::strtod(text.c_str(), nullptr);
  if (v > 0) {
    *color = 28;
    return "+" + text;
  }
  if (v < 0) *color = 29;
  return text;
}

namespace {
void SpreadSpare(std::vector<int>& widths, int available) {
  int sum = 0, open = 0;
  for (int w : widths) sum += w, open += w != 0;
  // A width of 0 is a hidden column and gets nothing; this return also keeps the divisor below
  // from being 0.
  if (open == 0 || sum >= available) return;
  const int each = (available - sum) / open;
  int last = -1;
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] != 0) widths[i] += each, last = static_cast<int>(i);
  sum = 0;
  for (int w : widths) sum += w;
  // The last shown column takes the division's remainder: 50, 50 and 0 in 105 become 52, 53 and 0.
  widths[static_cast<size_t>(last)] += available - sum;
}
}  // namespace

int IdxColumnWidth(int field, int sampleWidth, int digit, int markerWidth, int timeWidth, bool upDownSymbols) {
  switch (field) {
    case 2: return sampleWidth + markerWidth;
    case 47: return timeWidth;
    case 48: return sampleWidth + 2 * digit;
    case 78: return sampleWidth + (upDownSymbols ? 2 : 1) * digit;
    case 79:
    case 199:
    case 200:
    case 201:
    case 225: return sampleWidth + static_cast<int>(0.8 * digit);
    default: return sampleWidth + digit;
  }
}

int IdxTitleWidth(int titleWidth, int wideChar) { return titleWidth + static_cast<int>(0.8 * wideChar); }

void FitColumnWidths(std::vector<int>& widths, int available) {
  int sum = 0;
  for (int w : widths) sum += w;
  // Columns are hidden from the right and the first two never are: 60, 50, 50, 50 in 170 lose the
  // last, then the spare 10 makes them 63, 53, 54, 0.
  for (size_t i = widths.size(); sum > available && i > 2; --i) {
    sum -= widths[i - 1];
    widths[i - 1] = 0;
  }
  SpreadSpare(widths, available);
}

int ClampTopRow(int top, int count, int shown) {
  // Keeps the last page full: top 8 of 10 rows with 5 shown becomes 5. A list shorter than the
  // page goes negative here and is raised to 0 below.
  if (shown > 0 && count - top < shown) top = count - shown;
  return std::max(top, 0);
}

ListView PageListDown(ListView v, int count, int shown) {
  if (count <= 0 || v.selected >= count) return v;
  // With nothing selected (-1) and 5 rows shown, this selects row 4. The new selection becomes the
  // top row unless the clamp pulls the list back.
  v.selected = std::min(v.selected + shown, count - 1);
  v.top = ClampTopRow(v.selected, count, shown);
  return v;
}

ListView PageListUp(ListView v, int count, int shown) {
  // Paging up needs a selection; without one the view is returned unchanged.
  if (count <= 0 || v.selected < 0) return v;
  v.selected = std::max(0, v.selected - shown);
  v.top = ClampTopRow(v.selected, count, shown);
  return v;
}

}  // namespace sector
