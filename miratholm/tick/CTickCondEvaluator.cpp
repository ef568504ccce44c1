/*
 * Turns the tick series of a source into the values of one indicator kind, per tick and per
 * trading minute. Evaluate hands the kind to Load, which picks a loader of its own or a row of the
 * table and fills m_ticks from the first unprocessed tick on; RecordMinutes then folds those
 * records into m_minutes by MinuteIndex, and CalcRange finds the scale of either table. Kinds 74
 * to 78 skip m_ticks and write their minutes directly. The tables and m_nProcessed live on between
 * calls and carry no kind, so one evaluator must stay with one kind and one source.
 * kTickIndNoValue stands for a missing figure throughout.
 */
#include "miratholm/tick/CTickCondEvaluator.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "clientlibs/goxUtil/CExchAuthUtil.h"

namespace {

// The minutes of a full day (24 * 60). It is the fixed size of m_minutes, so a minute index has to
// be checked against it before it is used as a subscript.
constexpr int kMinutes = 1440;
// Read from a series it gives the tick's time in seconds of the day, the unit MinuteIndex compares
// with. The loaders pass over a tick whose time is a marker or not positive.
constexpr int kTimeField = 47;
constexpr int kLessSeries = -1;  // an index reads series 33 less series 36 and 37

// Both smallest values mean "no figure". They differ where long is wider than int, so both are
// tested before a field is used in arithmetic.
bool IsMarker(long v) { return v == LONG_MIN || v == INT_MIN; }
bool HasValue(double v) { return v != kTickIndNoValue; }

// The share of a in a + b in percent: 30 against 10 gives 75. There is no result when a figure is
// missing or when both are at most 0, which also keeps 0 + 0 out of the divisor.
double Ratio(double a, double b) {
  if (!HasValue(a) || !HasValue(b) || (a <= 0 && b <= 0)) return kTickIndNoValue;
  return a / (a + b) * 100.0;
}

enum class Derive {
  kLines,           // the loaded values are the lines
  kRatio,           // Value2 = ratio of Value0 to Value1
  kDiffIfSecondPos,  // Value2 = Value0 - Value1 when Value1 > 0
  kScaleAll,        // the three values in hundredths
  kRatioScaled,     // ratio, then Value0 and Value1 in hundredths (unscaled when both are at most 0)
  kRatioBothPos,    // ratio when both are positive
  kDiffIfFirstPos,  // Value2 = Value0 - Value1 when Value0 > 0
  kRatioScaledGuard,  // when Value1 > 0 and Value0 is not 0: ratio, Value0 and Value1 in hundredths
  kRatioGuard,      // ratio when Value1 > 0 and Value0 is not 0
  kDiffNonNeg,      // Value2 = Value0 - Value1 when both are at least 0
  kDiffValued,      // Value2 = Value0 - Value1 when both have values
  kSingle,          // one field into Value2
};

// How one group of kinds is loaded: the fields are read at the same tick and go in their order
// into Value0, Value1 and Value2, then derive is applied to them. Only the first nFields entries
// of fields count.
struct Loader {
  std::initializer_list<int> kinds;
  int series;
  int indexSeries;  // 0: the same series for an index
  int fields[3];
  int nFields;
  bool check;  // a tick with a missing or negative value is left out
  Derive derive;
};

// A kind belongs in one row only, since FindLoader stops at the first match. A kind that Load
// sends to a loader of its own needs no row here.
const Loader kLoaders[] = {
    {{5, 49, 701}, 8, 0, {72, 74}, 2, false, Derive::kLines},
    {{6, 50, 702}, 8, 0, {72, 74}, 2, false, Derive::kRatio},
    {{7}, 55, 0, {61, 62}, 2, true, Derive::kLines},
    {{8}, 55, 0, {61, 62}, 2, true, Derive::kRatio},
    {{9}, 4, 46, {55, 54}, 2, false, Derive::kLines},
    {{10}, 4, 46, {55, 54}, 2, false, Derive::kRatio},
    {{11}, 5, 44, {15, 14}, 2, false, Derive::kLines},
    {{12}, 5, 44, {15, 14}, 2, false, Derive::kRatio},
    {{13}, 2, kLessSeries, {40, 42, 97}, 3, false, Derive::kLines},
    {{14}, 2, kLessSeries, {40, 42, 97}, 3, false, Derive::kRatio},
    {{15}, 2, kLessSeries, {40, 42, 97}, 3, false, Derive::kDiffIfSecondPos},
    {{16}, 2, 0, {41, 43, 98}, 3, false, Derive::kDiffIfSecondPos},
    // An index forms these from series 33 less 36 and 37, as the volume averages of the counts
    // and volumes behind them.
    {{17}, 2, kLessSeries, {117, 118, 119}, 3, false, Derive::kScaleAll},
    {{18}, 2, kLessSeries, {117, 118, 119}, 3, false, Derive::kRatioScaled},
    {{19, 703}, 8, 0, {73, 75}, 2, false, Derive::kLines},
    {{20, 704}, 8, 0, {73, 75}, 2, false, Derive::kRatio},
    {{23, 705}, 19, 0, {72, 74}, 2, false, Derive::kLines},
    {{24, 706}, 19, 0, {72, 74}, 2, false, Derive::kRatio},
    {{25, 707}, 19, 0, {73, 75}, 2, false, Derive::kLines},
    {{26, 708}, 19, 0, {73, 75}, 2, false, Derive::kRatio},
    {{27, 709}, 20, 0, {72, 74}, 2, false, Derive::kLines},
    {{28, 710}, 20, 0, {72, 74}, 2, false, Derive::kRatio},
    {{29, 711}, 20, 0, {73, 75}, 2, false, Derive::kLines},
    {{30, 712}, 20, 0, {73, 75}, 2, false, Derive::kRatio},
    {{31}, 6, 45, {56, 57}, 2, false, Derive::kLines},
    {{32}, 6, 45, {56, 57}, 2, false, Derive::kRatio},
    {{33}, 6, 45, {59, 60}, 2, false, Derive::kLines},
    {{34}, 7, 47, {61, 62}, 2, false, Derive::kLines},
    {{35}, 7, 47, {61, 62}, 2, false, Derive::kRatio},
    {{38}, 2, 0, {40, 42, 97}, 3, false, Derive::kLines},
    {{39}, 2, 0, {40, 42, 97}, 3, false, Derive::kRatioBothPos},
    {{40}, 2, 0, {40, 42, 97}, 3, false, Derive::kDiffIfFirstPos},
    {{41}, 2, 0, {41, 43, 98}, 3, false, Derive::kLines},
    {{42}, 2, 0, {117, 118, 119}, 3, false, Derive::kScaleAll},
    {{43}, 2, 0, {117, 118, 119}, 3, false, Derive::kRatioScaledGuard},
    {{45}, 2, kLessSeries, {41, 43, 98}, 3, false, Derive::kLines},
    {{46}, 2, 0, {41, 43, 98}, 3, false, Derive::kRatioGuard},
    {{51}, 21, 0, {137}, 1, false, Derive::kSingle},
    {{52}, 21, 0, {138}, 1, false, Derive::kSingle},
    {{53}, 21, 0, {139}, 1, false, Derive::kSingle},
    {{54}, 21, 0, {140}, 1, false, Derive::kSingle},
    {{55}, 22, 0, {141}, 1, false, Derive::kSingle},
    {{56}, 21, 0, {142}, 1, false, Derive::kSingle},
    {{57}, 21, 0, {143}, 1, false, Derive::kSingle},
    {{58}, 21, 0, {144}, 1, false, Derive::kSingle},
    {{59}, 22, 0, {145}, 1, false, Derive::kSingle},
    {{60, 501}, 21, 0, {147}, 1, false, Derive::kSingle},
    {{61, 502}, 21, 0, {148}, 1, false, Derive::kSingle},
    {{62}, 21, 0, {151}, 1, false, Derive::kSingle},
    {{65}, 33, kLessSeries, {40, 97}, 2, false, Derive::kDiffNonNeg},
    {{66}, 33, kLessSeries, {42, 97}, 2, false, Derive::kDiffNonNeg},
    {{69}, 8, 0, {72, 74}, 2, false, Derive::kDiffValued},
    {{70}, 19, 0, {72, 74}, 2, false, Derive::kDiffValued},
    {{71}, 20, 0, {72, 74}, 2, false, Derive::kDiffValued},
    {{73}, 55, 0, {122, 123}, 2, false, Derive::kDiffNonNeg},
};

// The linked-key kind: the cancelled large orders (series 38) of a key along the related keys,
// each as its amount (field 357) in the currency.
constexpr int kLinkedKind = 64, kLinkedSeries = 38, kCancelAmount = 357;

// These kinds build m_minutes directly from the deals, so Evaluate must not run RecordMinutes for
// them; their m_ticks stays empty.
bool IsMinuteFlowKind(int kind) { return kind >= 74 && kind <= 78; }

// The count and volume fields whose volume average stands for a lots-per-order field.
bool VolumeAverageOperands(int field, int* count, int* volume) {
  // For any other field the two outputs are left untouched, so they may be used only after a TRUE
  // result.
  switch (field) {
    case 117: *count = 40, *volume = 41; return true;
    case 118: *count = 42, *volume = 43; return true;
    case 119: *count = 97, *volume = 98; return true;
    default: return false;
  }
}

// NULL means that the table does not know the kind; Load and SourceSeries both handle that case.
const Loader* FindLoader(int kind) {
  for (const Loader& l : kLoaders)
    for (int k : l.kinds)
      if (k == kind) return &l;
  return nullptr;
}

// Works in place on a record whose first values are already loaded. A derivation whose condition
// fails puts kTickIndNoValue into Value2, so that the tick shows a gap there and not a false 0.
void DeriveValues(Derive d, CTickIndRecord& r) {
  double& v0 = r.Value[0];
  double& v1 = r.Value[1];
  double& v2 = r.Value[2];
  switch (d) {
    case Derive::kLines:
      break;
    case Derive::kRatio:
      v2 = Ratio(v0, v1);
      break;
    case Derive::kDiffIfSecondPos:
      v2 = HasValue(v0) && HasValue(v1) && v1 > 0 ? v0 - v1 : kTickIndNoValue;
      break;
    // A loaded 1250 becomes 12.5. A missing value must stay the exact sentinel, because HasValue
    // compares for equality, so it is not scaled.
    case Derive::kScaleAll:
      for (double* v : {&v0, &v1, &v2})
        if (HasValue(*v)) *v *= 0.01;
      break;
    // The ratio is the same before and after scaling, as both operands shrink alike. Its presence
    // decides whether the operands are scaled: 1200 and 400 give 75 and become 12 and 4.
    case Derive::kRatioScaled:
      v2 = Ratio(v0, v1);
      if (HasValue(v2)) {
        v0 *= 0.01;
        v1 *= 0.01;
      }
      break;
    case Derive::kRatioBothPos:
      v2 = HasValue(v0) && HasValue(v1) && v0 > 0 && v1 > 0 ? Ratio(v0, v1) : kTickIndNoValue;
      break;
    case Derive::kDiffIfFirstPos:
      v2 = HasValue(v0) && HasValue(v1) && v0 > 0 ? v0 - v1 : kTickIndNoValue;
      break;
    // Unlike the plain scaled ratio this one also refuses a zero Value0 or a Value1 that is not
    // positive, and then leaves both operands unscaled.
    case Derive::kRatioScaledGuard:
      if (HasValue(v0) && HasValue(v1) && v1 > 0 && v0 != 0) {
        v2 = Ratio(v0, v1);
        v0 *= 0.01;
        v1 *= 0.01;
      } else {
        v2 = kTickIndNoValue;
      }
      break;
    case Derive::kRatioGuard:
      v2 = HasValue(v0) && HasValue(v1) && v1 > 0 && v0 != 0 ? Ratio(v0, v1) : kTickIndNoValue;
      break;
    case Derive::kDiffNonNeg:
      v2 = HasValue(v0) && HasValue(v1) && v0 >= 0 && v1 >= 0 ? v0 - v1 : kTickIndNoValue;
      break;
    // Negative operands and negative results are kept here: 10 less 25 gives -15.
    case Derive::kDiffValued:
      v2 = HasValue(v0) && HasValue(v1) ? v0 - v1 : kTickIndNoValue;
      break;
    case Derive::kSingle:
      break;
  }
}

}  // namespace

// The minute table gets its full size at once, so every index from 0 to 1439 can be written
// without growing it.
CTickCondEvaluator::CTickCondEvaluator(int kind, int lineCode, BOOL fixedPercent, BOOL byTick)
    : m_nKind(kind), m_nLineCode(lineCode), m_dMax(DBL_MIN), m_dMin(DBL_MAX), m_bFixedPercent(fixedPercent),
      m_bByTick(byTick), m_minutes(kMinutes) {}

// Codes 2 to 4 are used by CalcRange as the number of leading values that form lines; with any
// other code it reads Value2 alone. Kind 13 gives 3, kind 17 gives 3 for symbol types 2 and 11 and
// 2 otherwise, and the minute-flow kinds give 18.
int CTickCondEvaluator::LineCodeOf(int kind, int symbolType) {
  for (int k : {1, 3, 5, 7, 9, 11, 19, 23, 25, 27, 29, 31, 33, 34, 38, 41, 42, 47, 49})
    if (kind == k) return 2;
  if (kind == 17) return symbolType == 2 || symbolType == 11 ? 3 : 2;
  if (kind == 13 || kind == 45) return 3;
  if (kind >= 64 && kind <= 73) return 0;
  if (kind >= 74 && kind <= 78) return 18;
  return 1;
}

// Counts the trading minutes up to time, leaving out the breaks between at most four sessions.
// With sessions 9:30 to 11:30 and 13:00 to 15:00, 13:05 gives 120 + 5 = 125. A time in the break
// gives 120, one before the first session 0 and one after the last 240. The result is -1 without a
// source or a positive time, so callers must test it before they index with it.
int CTickCondEvaluator::MinuteIndex(const ITickIndSource* src, int time) {
  if (!src || time <= 0 || time == INT_MIN) return -1;
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    const int t = src->TradeTime(i);
    if (t <= 0 || t == INT_MIN) break;
    // A session is packed as start and end in hours and minutes: 9301130 splits into 9:30 and
    // 11:30, that is 34200 and 41400 seconds.
    const int start = t / 1000000 * 3600 + t / 10000 % 100 * 60, end = t / 100 % 100 * 3600 + t % 100 * 60;
    // A time before a session (in the gap after the one before) counts the earlier sessions
    // only: it does not run on to the end of the day.
    if (time < start) break;
    if (time <= end) {
      sum += time - start;
      break;
    }
    sum += std::max(end - start, 0);
  }
  return sum / 60;
}

// A null key counts as not closed. Otherwise both tests must hold: the close test on the exchange
// id and field 714, and the trading-time test on field 5.
bool CKeyIndSource::KeyClosedInTradingTime(const CStockKey* key) {
  if (!key) return false;
  return CExchAuthUtil::IsTWClose(key->GetExchID(), static_cast<int>(key->GetField(714))) &&
         CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(5)));
}

// Names the series whose tick count drives the kind, following the same choices as Load; a change
// to the series in one must be made in the other. 0 means that no fixed series is known, as for
// kind 44, which reads the inner values instead.
int CTickCondEvaluator::SourceSeries(int kind, int symbolType) {
  if ((kind >= 1 && kind <= 4) || kind == 47 || kind == 48 || kind == 67 || kind == 68 || kind == 72) return 55;
  if (kind == 37 || kind == 63 || IsMinuteFlowKind(kind)) return 55;
  if (kind == 36) return 51;
  if (kind == 21 || kind == 22) return 8;
  if (kind == kLinkedKind) return kLinkedSeries;
  const Loader* loader = FindLoader(kind);
  if (!loader) return 0;
  if (symbolType != 2) return loader->series;
  if (loader->indexSeries == kLessSeries) return 33;
  return loader->indexSeries > 0 ? loader->indexSeries : loader->series;
}

// The further series that LoadAgainstMatch or LoadIndexShare reads beside the main one; 0 when
// there is none.
int CTickCondEvaluator::SecondSeries(int kind, int symbolType) {
  if (kind == 67 || kind == 68 || kind == 72) return 51;
  return (kind == 21 || kind == 22) && symbolType == 2 ? 2 : 0;
}

BOOL CTickCondEvaluator::Grow(const ITickIndSource* src, int series, int& start, int& n) {
  n = src->Count(series);
  return GrowTo(n, start);
}

// Sets the first tick to load and makes room for n records. After 100 processed ticks, a count of
// 103 starts at 100, an unchanged 100 starts at 99, and a drop to 80 starts over at 0. An empty
// series drops the records and the progress, and FALSE tells the loader to stop.
BOOL CTickCondEvaluator::GrowTo(int n, int& start) {
  if (n <= 0) {
    m_ticks.clear();
    m_nProcessed = 0;
    return FALSE;
  }
  if (static_cast<int>(m_ticks.size()) < n) m_ticks.resize(static_cast<size_t>(n));
  start = m_nProcessed > n ? 0 : m_nProcessed;
  if (start == n) start = n - 1;  // the last tick is read again
  return TRUE;
}

// Kinds 21 and 22: a side of the index's order flow against the same side's volume less the
// odd lots, as a percentage. Other symbol types have no such split: their records stay zero.
BOOL CTickCondEvaluator::LoadIndexShare(const ITickIndSource* src, int kind) {
  int start = 0, n = 0;
  if (!Grow(src, 8, start, n)) return FALSE;
  if (src->SymbolType() == 2) {
    const int field = kind == 21 ? 72 : 74, volume = kind == 21 ? 40 : 42;
    const int volumes = src->Count(2);
    for (int i = start; i < n; ++i) {
      const long t = src->Field(8, i, kTimeField);
      if (IsMarker(t) || t <= 0) continue;
      CTickIndRecord r;
      r.Time = static_cast<int>(t);
      const long v = src->Field(8, i, field);
      r.Value[0] = IsMarker(v) ? kTickIndNoValue : static_cast<double>(v);
      r.Value[1] = kTickIndNoValue;
      // The two series are paired by position, and the volume series may be shorter; a tick beyond
      // its end keeps its flow but gets no volume and no percentage.
      if (i < volumes) {
        const long a = src->Field(2, i, volume), b = src->Field(2, i, 97);
        if (!IsMarker(a) && !IsMarker(b)) r.Value[1] = static_cast<double>(a - b);
      }
      // With a flow of 300, a volume of 1300 and 100 odd lots, the share is 300 / 1200, or 25
      // percent. The test for a positive divisor keeps out a volume made up of odd lots alone.
      r.Value[2] = HasValue(r.Value[0]) && HasValue(r.Value[1]) && r.Value[1] > 0 ? r.Value[0] / r.Value[1] * 100.0
                                                                                : kTickIndNoValue;
      m_ticks[static_cast<size_t>(i)] = r;
    }
  }
  m_nProcessed = n;
  return TRUE;
}

// Kinds 67, 68 and 72: two of the deal's figures less the matching figure of the series-51 tick
// with the same time. The two series run side by side, so the search goes on from the last match.
BOOL CTickCondEvaluator::LoadAgainstMatch(const ITickIndSource* src, int kind) {
  int start = 0, n = 0;
  if (!Grow(src, 55, start, n)) return FALSE;
  const int first = kind == 67 ? 42 : 40, second = kind == 67 ? 40 : 42;
  const int matches = src->Count(51);
  // The search begins at the position of the first tick to load. The index is not moved past a
  // match, so that following ticks with the same time find the same one again.
  int j = start;
  for (int i = start; i < n; ++i) {
    const long t = src->Field(55, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    while (j < matches && src->Field(51, j, kTimeField) != t) ++j;
    if (j >= matches) {
      // Without its match the figures cannot be formed: nothing is shown rather than a gap.
      m_ticks.clear();
      // With the progress back at 0, the next call loads the whole series again and so tries the
      // match anew.
      m_nProcessed = 0;
      return FALSE;
    }
    const long a = src->Field(55, i, first), b = src->Field(55, i, second), m = src->Field(51, j, 517);
    if (IsMarker(a) || IsMarker(b) || IsMarker(m)) continue;
    CTickIndRecord r;
    r.Time = static_cast<int>(t);
    r.Value[0] = static_cast<double>(a - m);
    // The second figure is stored twice: as the second line and in Value2, the place from which
    // single-value readers take it. Figures of 500 and 300 with a match of 120 give 380 and 180.
    r.Value[1] = r.Value[2] = static_cast<double>(b - m);
    m_ticks[static_cast<size_t>(i)] = r;
  }
  m_nProcessed = n;
  return TRUE;
}

// Kind 36: the turnover dealt at the ask in percent of the whole turnover, minute by minute.
BOOL CTickCondEvaluator::LoadFundFlow(const ITickIndSource* src) {
  int start = 0, n = 0;
  if (!Grow(src, 51, start, n)) return FALSE;
  for (int i = start; i < n; ++i) {
    const long t = src->Field(51, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    const long a = src->Field(51, i, 517), b = src->FundFlowField(i);
    if (IsMarker(a) || IsMarker(b) || a < 0 || b < 0) continue;
    CTickIndRecord r;
    r.Time = static_cast<int>(t);
    r.Value[0] = static_cast<double>(a);
    r.Value[1] = static_cast<double>(b);
    // 40 out of 160 gives 25. A minute without turnover keeps its time and operands but has no
    // percentage.
    r.Value[2] = b > 0 ? r.Value[0] / r.Value[1] * 100.0 : kTickIndNoValue;
    m_ticks[static_cast<size_t>(i)] = r;
  }
  m_nProcessed = n;
  return TRUE;
}

// Kinds 37 and 63: the contract's price over the underlying's value (37, a premium), or below
// it (63, a discount), on the price's scale, where it is positive.
BOOL CTickCondEvaluator::LoadSpotDiff(const ITickIndSource* src, int kind) {
  int start = 0, n = 0;
  if (!Grow(src, 55, start, n)) return FALSE;
  // Brings the difference to the integer scale of prices: with 2 decimals a difference of 1.5
  // becomes 150.
  const double scale = std::pow(10.0, src->Decimals());
  for (int i = start; i < n; ++i) {
    const long t = src->Field(55, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    const double d = src->DoubleField(55, i, 644);
    if (!HasValue(d)) continue;
    const double v = (kind == 63 ? -d : d) * scale;
    // The blank record overwrites what an earlier reading of the same tick left, so a premium that
    // has turned into a discount does not linger. Written as a negated test, it also catches a
    // result that is not a number.
    if (!(v > 0)) {
      m_ticks[static_cast<size_t>(i)] = CTickIndRecord();
      continue;
    }
    CTickIndRecord r;
    r.Time = static_cast<int>(t);
    r.Value[0] = r.Value[1] = kTickIndNoValue;
    r.Value[2] = v;
    m_ticks[static_cast<size_t>(i)] = r;
  }
  m_nProcessed = n;
  return TRUE;
}

// Kind 44: the inner value at the underlying's reference from the first session's start, then
// at each of the underlying's deals.
BOOL CTickCondEvaluator::LoadInnerValue(const ITickIndSource* src) {
  const int open = src->TradeTime(0);
  if (open <= 0 || open == INT_MIN) return FALSE;
  const int n = src->InnerValueCount();
  // Rebuilt in full on each call, unlike the loaders that go on from m_nProcessed. Two leading
  // records come before the n deals, so deal k sits at k + 2.
  m_ticks.assign(static_cast<size_t>(n + 2), CTickIndRecord());
  const long byPreClose = src->InnerValueByPreClose();
  const double preClose = IsMarker(byPreClose) ? kTickIndNoValue : static_cast<double>(byPreClose);
  CTickIndRecord& first = m_ticks[0];
  first.Time = open / 1000000 * 3600 + open / 10000 % 100 * 60;
  first.Value[0] = first.Value[1] = kTickIndNoValue;
  first.Value[2] = preClose;
  CTickIndRecord& second = m_ticks[1];
  // The second record carries the same reference value up to the first deal, or up to the quote's
  // time while there is none, which draws a flat stretch from the session's start.
  const long t1 = n > 0 ? src->InnerValueField(0, kTimeField) : src->QuoteTime();
  second.Time = IsMarker(t1) || t1 <= 0 ? first.Time : static_cast<int>(t1);
  second.Value[0] = second.Value[1] = kTickIndNoValue;
  second.Value[2] = preClose;
  for (int k = 0; k < n; ++k) {
    const long t = src->InnerValueField(k, kTimeField);
    CTickIndRecord& r = m_ticks[static_cast<size_t>(k + 2)];
    if (IsMarker(t) || t <= 0) continue;
    const long v = src->InnerValueField(k, 48);
    r.Time = static_cast<int>(t);
    r.Value[0] = r.Value[1] = kTickIndNoValue;
    r.Value[2] = IsMarker(v) ? kTickIndNoValue : static_cast<double>(v);
  }
  m_nProcessed = n + 2;
  return TRUE;
}

// Kind 64: each cancelled large order of the linked key at its time, as its amount in the
// currency.
BOOL CTickCondEvaluator::LoadLinkedCancels(const ITickIndSource* src) {
  const int n = src->LinkedCount(kLinkedSeries);
  int start = 0;
  // The count comes from the linked keys and not from the source's own series, hence GrowTo
  // directly and not Grow.
  if (!GrowTo(n, start)) return FALSE;
  const double scale = std::pow(10.0, src->Decimals());
  for (int i = start; i < n; ++i) {
    const long t = src->LinkedField(kLinkedSeries, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    const long v = src->LinkedField(kLinkedSeries, i, kCancelAmount);
    CTickIndRecord r;
    r.Time = static_cast<int>(t);
    r.Value[0] = r.Value[1] = kTickIndNoValue;
    // The amount is stored as a scaled integer: 123456 with 2 decimals becomes 1234.56.
    r.Value[2] = IsMarker(v) ? kTickIndNoValue : static_cast<double>(v) / scale;
    m_ticks[static_cast<size_t>(i)] = r;
  }
  m_nProcessed = n;
  return TRUE;
}

// Writes one record per trading minute; a later tick of the same minute replaces the earlier one,
// so the minute ends with the state of its last tick. Kind 78 takes a ready figure, the others
// form sums of four fields.
BOOL CTickCondEvaluator::LoadMinuteFlow(const ITickIndSource* src, int kind) {
  if (kind != 78 && src->ClosedInTradingTime()) {
    ClearMinutes();
    return FALSE;
  }
  const int n = src->Count(55);
  if (n <= 0) return FALSE;
  // The start of four consecutive fields: kinds 74 and 76 read 794 to 797, kinds 75 and 77 read
  // 798 to 801. Kind 78 does not use them.
  const int first = kind == 74 || kind == 76 ? 794 : 798;
  // The last processed tick is read again even when new ones have arrived: after 100 ticks a count
  // of 103 starts at 99. The outer limit keeps the start at 0 on the first call.
  int start = std::max(std::min(m_nProcessed, n) - 1, 0);
  for (int i = start; i < n; ++i) {
    const long t = src->Field(55, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    const int m = MinuteIndex(src, static_cast<int>(t));
    if (m < 0 || m >= kMinutes) continue;
    CTickIndMinute rec;
    rec.Time = static_cast<int>(t);
    rec.FirstTick = rec.LastTick = i;
    rec.Value[0] = rec.Value[1] = rec.Value[2] = kTickIndNoValue;
    bool keep = true;
    if (kind == 78) {
      rec.Value[2] = src->DoubleField(55, i, 976);
      keep = HasValue(rec.Value[2]);
    } else {
      // The sold side (the second and fourth fields) and the bought side (the first and third).
      double sold = 0, bought = 0, rawSold = 0, rawBought = 0;
      bool anySold = false, anyBought = false;
      for (int k = 0; k < 4; ++k) {
        const long v = src->Field(55, i, first + k);
        if (IsMarker(v)) continue;
        (k % 2 ? rawSold : rawBought) += static_cast<double>(v);
        (k % 2 ? anySold : anyBought) = true;
      }
      // A side has a value as soon as one of its two fields has one; the missing one then counts
      // as 0. Only when both are missing does the side become a gap.
      sold = anySold ? rawSold : kTickIndNoValue;
      bought = anyBought ? rawBought : kTickIndNoValue;
      const bool perMinute = kind == 76 || kind == 77;
      if (perMinute && m_nLastMinute >= 0) {
        if (m == 0) continue;
        // This minute's part: the sums less those of the nearest earlier minute recorded.
        int prevSold = 0, prevBought = 0;
        // The search starts one minute earlier, so that reading a minute again does not subtract
        // the minute from itself. Blank minutes are passed over, and with none recorded the whole
        // sum counts.
        for (int p = std::min(m, kMinutes) - 1; p >= 0; --p)
          if (m_minutes[static_cast<size_t>(p)].Time > 0) {
            prevSold = m_minutes[static_cast<size_t>(p)].Aux1;
            prevBought = m_minutes[static_cast<size_t>(p)].Aux2;
            break;
          }
        rec.Value[0] = rawSold - prevSold;
        rec.Value[1] = rawBought - prevBought;
        // The running sums are kept beside the minute's part, as the next minute subtracts them.
        // With 500 sold and 800 bought recorded before and sums of 620 and 1000 now, the minute
        // gets 120 and 200, Value2 gets 80, and 620 and 1000 are stored.
        rec.Aux1 = static_cast<int>(rawSold);
        rec.Aux2 = static_cast<int>(rawBought);
      } else {
        rec.Value[0] = sold;
        rec.Value[1] = bought;
        if (perMinute) {
          rec.Aux1 = static_cast<int>(rawSold);
          rec.Aux2 = static_cast<int>(rawBought);
        }
      }
      const double v0 = rec.Value[0], v1 = rec.Value[1];
      // The net inflow, bought less sold. It is formed only when neither side is negative, so a
      // running sum that has fallen since the earlier minute gives no value.
      rec.Value[2] = HasValue(v0) && HasValue(v1) && v0 >= 0 && v1 >= 0 ? v1 - v0 : kTickIndNoValue;
      if (perMinute && m_nLastMinute < 0)
        // The day's first minute: gone when nothing moved (kind 76 also without a value).
        keep = rec.Value[2] != 0 && (kind == 77 || HasValue(rec.Value[2]));
      else
        keep = HasValue(rec.Value[2]);
    }
    m_minutes[static_cast<size_t>(m)] = keep ? rec : CTickIndMinute();
    // Moves on even when the record was left blank. From then on kinds 76 and 77 take the branch
    // that subtracts, and ClearMinutes knows how far it has to clear.
    m_nLastMinute = std::max(m_nLastMinute, m);
  }
  m_nProcessed = n;
  return TRUE;
}

// The kinds with loaders of their own are sorted out first; the rest read raw fields tick by tick,
// either from series 55 or as their table row says. FALSE means that there was nothing to load or
// that the records could not be formed.
BOOL CTickCondEvaluator::Load(const ITickIndSource* src, int kind) {
  if (kind == 21 || kind == 22) return LoadIndexShare(src, kind);
  if (kind == 36) return LoadFundFlow(src);
  if (kind == 37 || kind == 63) return LoadSpotDiff(src, kind);
  if (kind == 44) return LoadInnerValue(src);
  if (kind == kLinkedKind) return LoadLinkedCancels(src);
  if (IsMinuteFlowKind(kind)) return LoadMinuteFlow(src, kind);
  if (kind == 67 || kind == 68 || kind == 72) return LoadAgainstMatch(src, kind);
  const bool index = src->SymbolType() == 2;
  const bool special55 = (kind >= 1 && kind <= 4) || kind == 47 || kind == 48;
  const Loader* loader = special55 ? nullptr : FindLoader(kind);
  // An unknown kind is no failure: TRUE is returned with no records, and RecordMinutes then finds
  // nothing to fold.
  if (!special55 && !loader) return TRUE;
  // For symbol type 2 the row may name another series: kind 9 reads series 4 in general but 46 for
  // an index, and kind 13 reads series 33 and subtracts 36 and 37.
  int series = special55 ? 55 : loader->series;
  const bool less = loader && loader->indexSeries == kLessSeries && index;
  if (loader && index && loader->indexSeries > 0) series = loader->indexSeries;
  if (less) series = 33;
  int start = 0, n = 0;
  if (!Grow(src, series, start, n)) return FALSE;
  // One field of tick i. In the subtracting mode the three series are taken at the same position,
  // 1000 less 150 less 50 giving 800, and a gap in any of them makes the result a gap.
  auto read = [&](int i, int field) -> double {
    const long v = src->Field(series, i, field);
    if (IsMarker(v)) return kTickIndNoValue;
    if (!less) return static_cast<double>(v);
    const long a = src->Field(36, i, field), b = src->Field(37, i, field);
    if (IsMarker(a) || IsMarker(b)) return kTickIndNoValue;
    return static_cast<double>(v - a - b);
  };
  for (int i = start; i < n; ++i) {
    const long t = src->Field(series, i, kTimeField);
    if (IsMarker(t) || t <= 0) continue;
    CTickIndRecord r;
    r.Time = static_cast<int>(t);
    if (special55) {
      const double a = read(i, 15), b = read(i, 14), c = read(i, 723), d = read(i, 722);
      if (!HasValue(a) || !HasValue(b) || !HasValue(c) || !HasValue(d)) continue;
      // The raw volumes and, below, the counts stay in the record whatever the kind shows, and
      // RecordMinutes copies them on to the minute.
      r.Value[3] = a;
      r.Value[4] = b;
      r.Aux1 = static_cast<int>(c);
      r.Aux2 = static_cast<int>(d);
      if (kind == 1 || kind == 2) {
        r.Value[0] = a;
        r.Value[1] = b;
        if (kind == 2) r.Value[2] = Ratio(a, b);
      } else {
        // The average size per count: 900 over 30 gives 30 and 200 over 20 gives 10, from which
        // kinds 4 and 48 form the ratio 75. A count of 0 gives a gap instead of a division by
        // zero.
        r.Value[0] = r.Aux1 > 0 ? a / r.Aux1 : kTickIndNoValue;
        r.Value[1] = r.Aux2 > 0 ? b / r.Aux2 : kTickIndNoValue;
        if (kind == 4 || kind == 48) r.Value[2] = Ratio(r.Value[0], r.Value[1]);
      }
    } else {
      bool skip = false;
      double values[3] = {kTickIndNoValue, kTickIndNoValue, kTickIndNoValue};
      for (int f = 0; f < loader->nFields; ++f) {
        int count = 0, volume = 0;
        // An average cannot be had by subtracting averages, so the counts and volumes are reduced
        // first and the average is formed from what remains.
        if (less && VolumeAverageOperands(loader->fields[f], &count, &volume)) {
          const double c = read(i, count), v = read(i, volume);
          const long avg = HasValue(c) && HasValue(v)
                               ? CStockAttr::CalcVolumeAverage(static_cast<long>(c), static_cast<long>(v))
                               : INT_MIN;
          values[f] = IsMarker(avg) ? kTickIndNoValue : static_cast<double>(avg);
          continue;
        }
        values[f] = read(i, loader->fields[f]);
        if (loader->check && (!HasValue(values[f]) || values[f] < 0)) skip = true;
      }
      if (skip) continue;
      if (loader->derive == Derive::kSingle) {
        // Value2 is where CalcRange looks for a kind without several lines.
        r.Value[2] = values[0];
      } else {
        for (int f = 0; f < 3; ++f) r.Value[f] = f < loader->nFields ? values[f] : kTickIndNoValue;
        if (loader->nFields == 2) r.Value[2] = kTickIndNoValue;
        DeriveValues(loader->derive, r);
      }
    }
    m_ticks[static_cast<size_t>(i)] = r;
  }
  m_nProcessed = n;
  return TRUE;
}

// The entry point, to be called again as ticks arrive; each call goes on from the state the last
// one left. A failed load records no minutes.
BOOL CTickCondEvaluator::Evaluate(const ITickIndSource* src, int kind) {
  if (!src) return FALSE;
  if (IsMinuteFlowKind(kind)) return Load(src, kind);
  // Must be taken before Load, which moves m_nProcessed to the new count; the two together bound
  // the ticks to fold.
  const int before = m_nProcessed;
  const BOOL ok = Load(src, kind);
  if (ok) RecordMinutes(src, before, m_nProcessed);
  return ok;
}

// Folds the ticks from up to but not including to into their minutes. The last tick of a minute
// supplies its values, while FirstTick and LastTick keep the span of all its ticks.
BOOL CTickCondEvaluator::RecordMinutes(const ITickIndSource* src, int from, int to) {
  const int n = static_cast<int>(m_ticks.size());
  if (n == 0 || from > n || to > n) return FALSE;
  // When no tick was added, the loaders have still read the last one again, so its minute is
  // refreshed too.
  if (from > to - 1) from = std::max(to - 1, 0);
  for (int i = from; i < to; ++i) {
    const CTickIndRecord& r = m_ticks[static_cast<size_t>(i)];
    if (r.Time <= 0) continue;
    const int m = MinuteIndex(src, r.Time);
    if (m < 0 || m >= kMinutes) continue;
    m_nLastMinute = std::max(m_nLastMinute, m);
    CTickIndMinute& out = m_minutes[static_cast<size_t>(m)];
    const bool fresh = out.Time == 0;
    // Cut to the full minute: 34265 becomes 34260.
    out.Time = r.Time - r.Time % 60;
    out.Aux1 = r.Aux1;
    out.Aux2 = r.Aux2;
    std::copy(std::begin(r.Value), std::end(r.Value), std::begin(out.Value));
    out.FirstTick = fresh ? i : std::min(out.FirstTick, i);
    out.LastTick = fresh ? i : std::max(out.LastTick, i);
  }
  return TRUE;
}

// Slots above m_nLastMinute have not been written, so clearing stops there. The reset to -1 makes
// the next tick of kinds 76 and 77 count as the day's first again.
void CTickCondEvaluator::ClearMinutes() {
  for (int m = 0; m <= m_nLastMinute && m < kMinutes; ++m) m_minutes[static_cast<size_t>(m)] = CTickIndMinute();
  m_nLastMinute = -1;
}

// Finds the highest and lowest value between two positions of the tick or minute table, both ends
// included; to may equal the count, as the loop stops at the table's end. changed tells whether
// the stored bounds moved, and FALSE leaves them as they were.
BOOL CTickCondEvaluator::CalcRange(int from, int to, BOOL& changed) {
  changed = FALSE;
  if (from < 0 || to < from) return FALSE;
  const int count = m_bByTick ? GetTickCount() : GetMinuteCount();
  if (count == 0 || from >= count || to > count) return FALSE;
  double hi = -1e10, lo = 1e10;
  // Codes such as 1 or 18 are no line counts, so they become 0 and Value2 alone is measured.
  const int lines = m_nLineCode >= 2 && m_nLineCode <= 4 ? m_nLineCode : 0;
  // The lines of a multi-line kind set the scale even when it is a percentage.
  if (m_bFixedPercent && !lines) {
    hi = 100;
    lo = 0;
  } else {
    for (int i = from; i <= to && i < count; ++i) {
      const int time = m_bByTick ? m_ticks[static_cast<size_t>(i)].Time : m_minutes[static_cast<size_t>(i)].Time;
      const double* v = m_bByTick ? m_ticks[static_cast<size_t>(i)].Value : m_minutes[static_cast<size_t>(i)].Value;
      if (time <= 0) continue;
      if (lines) {
        for (int k = 0; k < lines; ++k)
          if (HasValue(v[k])) {
            hi = std::max(hi, v[k]);
            lo = std::min(lo, v[k]);
          }
      } else if (HasValue(v[2])) {
        hi = std::max(hi, v[2]);
        lo = std::min(lo, v[2]);
      }
    }
  }
  // Tick mode takes the new bounds as they are, while minute mode only widens the old ones. With
  // 10 to 50 stored and 20 to 60 found, the first gives 20 to 60 and the second 10 to 60.
  if (m_bByTick) {
    changed = hi != m_dMax || lo != m_dMin;
    m_dMax = hi;
    m_dMin = lo;
  } else {
    changed = hi > m_dMax || !(lo >= m_dMin);
    m_dMax = std::max(m_dMax, hi);
    m_dMin = std::min(m_dMin, lo);
  }
  return TRUE;
}
