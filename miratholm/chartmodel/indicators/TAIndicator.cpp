/*
 * This is the common behaviour of indicators: it owns the output rows, scans them for value ranges
 * and reads fields out of raw input records. A derived class fills the rows in Calc and picks a
 * chart style, and that style decides how many lines the range methods join. ResetLineRanges must
 * run over the wanted bars before the line and style ranges are read, because those methods only
 * report the stored result of the last scan. GetVisibleRange runs that scan itself, except for the
 * kinds it reads straight from the rows.
 */
#include "miratholm/chartmodel/indicators/TAIndicator.h"

#include <cmath>
#include <cstring>

#include "miratholm/chartmodel/TACalc.h"

namespace {

// For kinds 3008 and 3009 the fourth parameter counts the bands on each side of a middle line, so
// 2 gives 2 * 2 + 1 = 5 lines. A missing or negative parameter leaves just the middle line.
int LineCountOf(const TAIndicatorDesc& desc) {
  if (desc.m_kind == 3011) return 5;
  if (desc.m_kind == 3008 || desc.m_kind == 3009) {
    int k = desc.m_params.size() > 3 ? desc.m_params[3] : 0;
    return 2 * (k < 0 ? 0 : k) + 1;
  }
  return 3;
}

}  // namespace

CTAIndicator::CTAIndicator(const TAIndicatorDesc& desc, CTAObj* model)
    : m_desc(desc), m_lineCount(LineCountOf(desc)), m_model(model) {
  // The maximum starts below the minimum, so the first value scanned can replace both.
  m_lineRanges.assign(static_cast<size_t>(m_lineCount), {-1e7, 1e7});
}

CTAIndicator::CTAIndicator(const CTAIndicator& other)
    : m_desc(other.m_desc),
      m_lineCount(other.m_lineCount),
      m_barCount(other.m_barCount),
      m_step(other.m_step),
      m_max(other.m_max),
      m_min(other.m_min),
      m_lineRanges(other.m_lineRanges),
      m_titles(other.m_titles),
      m_model(other.m_model) {
  // Each row is cloned so that writing to one indicator's output does not change the other's. The
  // model pointer, by contrast, is shared.
  for (int i = 0; i < other.m_output.GetCount(); ++i) m_output.Add(new CTAOutputLine(*other.m_output.GetAt(i)));
}

CTAIndicator& CTAIndicator::operator=(const CTAIndicator& other) {
  if (this != &other) {
    // The copy is complete before this object changes, so a failed allocation leaves it as it was.
    // The old rows go away with the temporary.
    CTAIndicator copy(other);
    Swap(copy);
  }
  return *this;
}

// Assignment relies on this swap, so a new member has to be added both here and in the copy
// constructor.
void CTAIndicator::Swap(CTAIndicator& other) noexcept {
  m_desc.swap(other.m_desc);
  std::swap(m_lineCount, other.m_lineCount);
  std::swap(m_barCount, other.m_barCount);
  std::swap(m_step, other.m_step);
  std::swap(m_max, other.m_max);
  std::swap(m_min, other.m_min);
  m_lineRanges.swap(other.m_lineRanges);
  m_titles.swap(other.m_titles);
  m_output.Swap(other.m_output);
  std::swap(m_model, other.m_model);
}

BOOL CTAIndicator::Calc(const CStockAttr*, CTABarSeries*, int, int, int) { return FALSE; }

BOOL CTAIndicator::CalcInstant(const CStockAttr* attr, CTABarSeries* bars, int seriesLength, int lastBar, int,
                               int recordLayout) {
  // The number of new bars is dropped here, so a class that overrides only Calc still gets correct
  // rows after a tick, at the cost of a full pass.
  return Calc(attr, bars, seriesLength, lastBar, recordLayout);
}

BOOL CTAIndicator::IsValidValue(double value, int) { return TAHasValue(value) ? TRUE : FALSE; }

int CTAIndicator::GetChartStyle() { return 0; }

BOOL CTAIndicator::IsLogScale() { return GetKind() == 24 ? TRUE : FALSE; }

// The count follows the chart style, not the kind, so it can differ from m_lineCount. A style
// outside 0 to 17 gives 0.
int CTAIndicator::GetLineCount() {
  static const int lines[18] = {0, 1, 2, 3, 0, 11, 3, 2, 3, 1, 2, 2, 3, 3, 2, 3, 1, 1};
  int style = GetChartStyle();
  return style >= 0 && style < 18 ? lines[style] : 0;
}

// Starting from 0 means that negative parameters such as {-1, -5} give 0.
int CTAIndicator::GetLongestPeriod() {
  int longest = 0;
  for (int p : m_desc.m_params)
    if (p > longest) longest = p;
  return longest;
}

BOOL CTAIndicator::PrepareOutput(const CTABarSeries& bars, int from, int to) {
  return TAPrepareOutputRows(bars, m_output, from, to);
}

// Both ends are included. A range reaching past the rows, or a reversed one, counts as having
// data; otherwise one row with a non-zero date is enough, since rows prepared only as fillers have
// date 0.
BOOL CTAIndicator::HasDataInRange(int from, int to) const {
  if (from < 0 || to < 0) return FALSE;
  int count = m_output.GetCount();
  if (from >= count || to >= count) return TRUE;
  if (to < from) return TRUE;
  for (int i = from; i <= to; ++i)
    if (m_output.GetAt(i)->GetDate() != 0) return TRUE;
  return FALSE;
}

// Bar `to` is included, and lines from `lines` upward keep the empty seed range.
void CTAIndicator::ResetLineRanges(int from, int to, int lines) {
  for (auto& r : m_lineRanges) r = {-1e7, 1e7};
  for (int a = from < 0 ? 0 : from; a <= to && a < m_output.GetCount(); ++a) {
    const CTAOutputLine* row = m_output.GetAt(a);
    for (int b = 0; b < lines && b < m_lineCount; ++b) {
      double v = row->GetValue(static_cast<unsigned>(b));
      if (!TAHasValue(v)) continue;
      auto& r = m_lineRanges[static_cast<size_t>(b)];
      if (v > r.first) r.first = v;
      if (v < r.second) r.second = v;
    }
  }
}

void CTAIndicator::GetLineRange(double* max, double* min, int line) const {
  // A bad line number leaves the outputs untouched, so callers must initialise them.
  if (line < 0 || line >= m_lineCount) return;
  *max = m_lineRanges[static_cast<size_t>(line)].first;
  *min = m_lineRanges[static_cast<size_t>(line)].second;
}

void CTAIndicator::GetLineRangeInt(int* max, int* min, int line) const {
  if (line < 0 || line >= m_lineCount) return;
  double hi = m_lineRanges[static_cast<size_t>(line)].first, lo = m_lineRanges[static_cast<size_t>(line)].second;
  // Truncation goes toward zero, so the bounds are then pushed outward where needed: a minimum of
  // 14.5 becomes 14, and -3.5 truncates to -3 and becomes -4.
  int h = static_cast<int>(std::trunc(hi)), l = static_cast<int>(std::trunc(lo));
  *max = h < hi ? h + 1 : h;
  *min = l > lo ? l - 1 : l;
}

// This widens the range passed in, so the caller seeds it and can join several lines by calling it
// repeatedly. The virtual IsValidValue lets a derived class leave out values of its own choosing.
void CTAIndicator::UpdateLineRange(int from, int to, int line, double* max, double* min) {
  for (int a = from < 0 ? 0 : from; a <= to; ++a) {
    if (a >= m_output.GetCount() || a >= m_barCount) break;
    double v = m_output.GetAt(a)->GetValue(static_cast<unsigned>(line));
    if (!IsValidValue(v, line)) continue;
    if (v >= *max) *max = v;
    if (v <= *min) *min = v;
  }
}

void CTAIndicator::GetVisibleRange(int* max, int* min, int from, int to) {
  int kind = GetKind();
  // These kinds join all their output lines into the caller's seeded range and stop before bar
  // `to`.
  if (kind == 1 || kind == 2001 || (kind >= 3001 && kind <= 3011)) {
    for (int a = from < 0 ? 0 : from; a < to && a < m_output.GetCount(); ++a) {
      if (a >= m_barCount) continue;
      for (int i = 0; i < m_lineCount; ++i) {
        double value = m_output.GetAt(a)->GetValue(static_cast<unsigned>(i));
        if (!IsValidValue(value, 0)) continue;
        int v = static_cast<int>(std::trunc(value));
        if (v > *max) *max = v;
        if (v < *min) *min = v;
      }
    }
    return;
  }
  // From here the caller's seeds are overwritten and bar `to` is included. The scan also replaces
  // the stored line ranges that the style range methods read.
  ResetLineRanges(from, to, 3);
  int style = GetChartStyle();
  int lines = style == 1 ? 1 : (style == 2 || style == 7 || style == 11) ? 2 : (style == 3 || style == 8 || style == 12) ? 3 : 0;
  if (lines == 0) {
    *max = *min = 0;
    return;
  }
  int hi = 0, lo = 0;
  for (int l = 0; l < lines; ++l) {
    int h = 0, m = 0;
    GetLineRangeInt(&h, &m, l);
    // The first line sets both bounds outright; otherwise the starting 0 would win over highs of
    // -5 and -3.
    if (l == 0 || h > hi) hi = h;
    if (l == 0 || m < lo) lo = m;
  }
  *max = hi;
  *min = lo;
}

void CTAIndicator::GetStyleRange(double* max, double* min) {
  int style = GetChartStyle();
  int lines = (style == 1 || style == 9) ? 1 : (style == 2 || style == 7 || style == 11) ? 2 : 0;
  // Three-line styles return before anything is written, so the caller's range stands.
  if (style == 3 || style == 8 || style == 12) return;
  if (lines == 0) {
    *max = *min = 0;
    return;
  }
  for (int l = 0; l < lines; ++l) {
    double h = 0, m = 0;
    GetLineRange(&h, &m, l);
    if (l == 0 || h > *max) *max = h;
    if (l == 0 || m < *min) *min = m;
  }
}

// Unlike GetStyleRange, this also joins the three-line styles and knows styles 13 and 14.
void CTAIndicator::GetStyleRangeInt(int* max, int* min) {
  int style = GetChartStyle();
  int lines = (style == 1 || style == 9)                              ? 1
              : (style == 2 || style == 7 || style == 11 || style == 14) ? 2
              : (style == 3 || style == 8 || style == 12 || style == 13) ? 3
                                                                         : 0;
  if (lines == 0) {
    *max = *min = 0;
    return;
  }
  for (int l = 0; l < lines; ++l) {
    int h = 0, m = 0;
    GetLineRangeInt(&h, &m, l);
    if (l == 0 || h > *max) *max = h;
    if (l == 0 || m < *min) *min = m;
  }
}

// The limits are exclusive: 1000 still gives 25, while 1001 gives 250.
int CTAIndicator::StepForValue(const int* value) {
  int v = *value;
  if (v > 100000000) return 2500000;
  if (v > 1000000) return 250000;
  if (v > 100000) return 25000;
  if (v > 10000) return 2500;
  if (v > 1000) return 250;
  if (v > 100) return 25;
  return 1;
}

void CTAIndicator::Draw(CDC*, const RECT&, int, int, double, double, int, int) {}

namespace {

template <typename T>
T FieldAt(const void* records, int index, int count, size_t recordSize, size_t offset) {
  if (!records || index < 0 || index >= count) return T{};
  T v{};
  // Copying the bytes avoids reading through a pointer of the wrong type or alignment, as the
  // records arrive untyped.
  std::memcpy(&v, static_cast<const char*>(records) + static_cast<size_t>(index) * recordSize + offset, sizeof(T));
  return v;
}

size_t BarRecordSize(int layout) { return layout == 0 ? 48 : layout == 1 ? 32 : 0; }

}  // namespace

int CTAIndicator::GetBarIntField28(const void* records, int index, int count, int layout) {
  const size_t size = BarRecordSize(layout);
  // Size 0 marks a layout without this field. It has to be caught here, because a zero record size
  // would make every index read the first record.
  return size ? FieldAt<int32_t>(records, index, count, size, 28) : 0;
}

int CTAIndicator::GetBarIntField32(const void* records, int index, int count, int layout) {
  // Only the 48-byte record reaches this far; in a 32-byte one, byte 32 already belongs to the
  // next record.
  return layout == 0 ? FieldAt<int32_t>(records, index, count, 48, 32) : 0;
}

int CTAIndicator::GetBarIntField36(const void* records, int index, int count, int layout) {
  return layout == 0 ? FieldAt<int32_t>(records, index, count, 48, 36) : 0;
}

int CTAIndicator::GetBarIntField40(const void* records, int index, int count, int layout) {
  return layout == 0 ? FieldAt<int32_t>(records, index, count, 48, 40) : 0;
}

double CTAIndicator::GetBarVolumeField(const void* records, int index, int count, int layout) {
  const size_t size = BarRecordSize(layout);
  return size ? FieldAt<double>(records, index, count, size, 16) : 0.0;
}

int CTAIndicator::GetSeriesRecordKey(const void* records, int index, int count, int layout) {
  const size_t size = layout >= 2 && layout <= 5 ? static_cast<size_t>(layout) * 8 : 48;
  return FieldAt<int32_t>(records, index, count, size, 0);
}

double CTAIndicator::GetSeriesRecordValue(const double* values, int index, int count, int layout, int which) {
  // A layout of n doubles has n - 1 values after its key. Layout 3 at index 1 with `which` 1 reads
  // byte 1 * 24 + 2 * 8 = 40, and `which` 2 would run into the next row.
  if (layout < 2 || layout > 5 || which < 0 || which > layout - 2) return 0.0;
  return FieldAt<double>(values, index, count, static_cast<size_t>(layout) * 8, static_cast<size_t>(which + 1) * 8);
}
