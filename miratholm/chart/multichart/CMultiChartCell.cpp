/*
 * Computes and paints one small intraday chart: a title with quote fields, a plot with the price
 * line and optional volume bars, and a time axis. Trading periods and cell edges are stored first,
 * then CalcLayout cuts the cell into rectangles, and the drawing methods give up when theirs are
 * empty. TimeToX and PercentToY carry every price point onto the plot, so the line, hour marks and
 * repaint strips agree on positions. Prices are drawn as ratios to a reference price, which lets a
 * second symbol share the scale. Volumes need their steps in order: minute sums, maximum, scale,
 * bars.
 */
#include "miratholm/chart/multichart/CMultiChartCell.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "platform/mfc/CDC.h"

namespace {

// The smallest int marks a field without a value. Fields arrive as long and are cast to int before
// being compared with it, so the test holds whatever the width of long.
constexpr int kMarker = static_cast<int>(0x80000000u);
constexpr int kColBack = 20, kColText = 21, kColPlot = 41, kColFrame = 70, kColGrid = 73, kColAxisText = 74,
              kColVolume = 75, kColLine = 78, kColMark = 79;
constexpr UINT kStrEodOnly = 64614;

// For prices only: zero and negative numbers count as missing here. Changes may rightly be zero or
// negative and are therefore compared with kMarker alone.
bool Valid(long v) { return static_cast<int>(v) != kMarker && v > 0; }

// The fallback applies only when there is no scheme; with one, its answer is taken as it is.
COLORREF Color(CColorScheme* scheme, int id, COLORREF fallback) { return scheme ? scheme->GetColor(id) : fallback; }

int MinuteCount(CStockKey* key) { return key ? key->GetTickCurrentIndex(TS_MINUTE) : 0; }

// Without a device context the size is zero, so the layout can still be computed, just with no
// room for labels. Without a font the text is measured in whatever font the context has selected.
CSize TextSize(CDC* dc, CFontRef* font, const CString& text) {
  if (!dc) return CSize(0, 0);
  if (font) return font->CalcTextSize(dc, text);
  return dc->GetTextExtent(text);
}

}  // namespace

// Prepares the cell for another symbol. With keepLayout the rectangles, hover state, badge flag
// and alert square survive; the data, periods and range are dropped in either case. The line
// widths are not touched.
void CMultiChartCell::Reset(CColorScheme* scheme, BOOL keepLayout) {
  // A negative start marks a period as unused; TimeToX, OverlapsTradePeriod and DrawTimeAxis all
  // test for it.
  m_start[0] = m_start[1] = m_end[0] = m_end[1] = -1;
  m_date[0] = m_date[1] = 0;
  ClearRange();
  // Zero keeps DrawVolumeBars from drawing. CalcVolumeScale never yields zero, so its next call is
  // sure to report a change.
  m_volScale = 0;
  ClearVolumes();
  m_titleMode = 0;
  // A negative count makes the next TakeChangedStrip return the whole plot.
  m_seenMinutes = -1;
  if (!keepLayout) {
    m_rcCell = m_rcTitle1 = m_rcTitle2 = m_rcPlot = m_rcTime = m_rcVolume = m_rcName = m_rcBadge = RECT{};
    m_hover = FALSE;
    m_showBadge = FALSE;
    m_alert = AlertSymbolItem{};
  }
  m_scheme = scheme;
}

// ---- Trading periods -----------------------------------------------------------------------

void CMultiChartCell::SetTradePeriods(int date1, int start1, int end1, int date2, int start2, int end2) {
  // Times are seconds of the day, 9:00 being 32400. Nothing is checked here: a period whose end is
  // not after its start, such as 0 to 0, is stored and later treated as absent.
  m_date[0] = date1;
  m_start[0] = start1;
  m_end[0] = end1;
  m_date[1] = date2;
  m_start[1] = start2;
  m_end[1] = end2;
}

// Each output pointer may be null. An index other than 0 or 1 gives zeros rather than the -1 of an
// unused period.
void CMultiChartCell::GetTradePeriod(int j, int* date, int* start, int* end) const {
  if (j < 0 || j > 1) {
    if (date) *date = 0;
    if (start) *start = 0;
    if (end) *end = 0;
    return;
  }
  if (date) *date = m_date[j];
  if (start) *start = m_start[j];
  if (end) *end = m_end[j];
}

// Spans that merely touch do not overlap. With periods 9:00 to 11:00 and 13:00 to 15:00, a span
// from 10:00 to 12:00 does, while 11:00 to 13:00 lies wholly in the break and does not. The date
// has to match that of the same period.
BOOL CMultiChartCell::OverlapsTradePeriod(int date, int start, int end) const {
  if (start == end) return FALSE;
  for (int j = 0; j < 2; ++j) {
    if (m_date[j] != date || m_start[j] == m_end[j] || m_start[j] < 0) continue;
    if (start < m_end[j] && m_start[j] < end) return TRUE;
  }
  return FALSE;
}

// Lays the periods side by side with the break cut out. With 9:00 to 11:00 and 13:00 to 15:00 on
// 100 pixels, 14:00 is 7200 + 3600 = 10800 of 14400 seconds, hence pixel 75. Any time in the break
// lands on 50, and times outside the day are held at the ends.
int CMultiChartCell::TimeToX(const RECT& plot, int t) const {
  // One less than the width, so the closing time falls on the last column inside the exclusive
  // right edge.
  const int width = plot.right - plot.left - 1;
  if (width <= 0 || m_start[0] < 0 || m_end[0] <= m_start[0]) return plot.left;
  const bool second = m_start[1] >= 0 && m_end[1] > m_start[1];
  const int span0 = m_end[0] - m_start[0];
  const int total = span0 + (second ? m_end[1] - m_start[1] : 0);
  int offset;
  if (t <= m_start[0]) offset = 0;
  else if (t <= m_end[0] || !second) offset = std::min(t, m_end[0]) - m_start[0];
  else if (t < m_start[1]) offset = span0;
  else offset = span0 + std::min(t, m_end[1]) - m_start[1];
  // Widened before multiplying, because seconds times pixels can pass the range of int on long
  // spans. The total cannot be zero, since the first period was checked above.
  return plot.left + static_cast<int>(static_cast<long long>(offset) * width / total);
}

// ---- Price range ---------------------------------------------------------------------------

int CMultiChartCell::GetReferencePrice(CStockKey* key) {
  // Takes the quoted reference price, or else the first valid minute close of the day. Callers
  // must test for kMarker, which is also the answer for a null key.
  if (!key) return kMarker;
  const long ref = key->GetField(SF_REFERENCE);
  if (Valid(ref)) return static_cast<int>(ref);
  const int n = MinuteCount(key);
  for (int i = 0; i < n; ++i) {
    const long p = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
    if (Valid(p)) return static_cast<int>(p);
  }
  return kMarker;
}

namespace {

// The highest and lowest price a minute traded at; its close stands in for a bound the minute
// does not carry. FALSE for a minute without a valid close.
bool MinuteSpread(CStockKey* key, int i, int* hi, int* lo) {
  const long close = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
  if (!Valid(close)) return false;
  const long h = key->GetTickField(TS_MINUTE, i, SF_BARHIGH), l = key->GetTickField(TS_MINUTE, i, SF_BARLOW);
  *hi = static_cast<int>(std::max(close, Valid(h) ? h : close));
  *lo = static_cast<int>(std::min(close, Valid(l) ? l : close));
  return true;
}

}  // namespace

// Reads every minute afresh, so the range can shrink as well as grow. On FALSE neither the stored
// range nor *changed is written.
BOOL CMultiChartCell::ScanRange(CStockKey* key, BOOL* changed) {
  const int ref = GetReferencePrice(key);
  const int n = MinuteCount(key);
  if (ref == kMarker || n <= 0) return FALSE;
  int hi = kMarker, lo = kMarker;
  for (int i = 0; i < n; ++i) {
    int h, l;
    if (!MinuteSpread(key, i, &h, &l)) continue;
    hi = hi == kMarker ? h : std::max(hi, h);
    lo = lo == kMarker ? l : std::min(lo, l);
  }
  // Minutes exist but none has a valid close: the range collapses onto the reference price, which
  // GetRangePercent can still turn into a ratio.
  if (hi == kMarker) hi = lo = ref;
  if (changed) *changed = hi != m_hi || lo != m_lo;
  m_hi = hi;
  m_lo = lo;
  return TRUE;
}

// The cheap counterpart of ScanRange: it looks at the newest minute only and can only widen the
// range. A bound of 0 means none is known yet, so the minute's own price replaces it instead of
// being compared with it.
BOOL CMultiChartCell::UpdateRangeFromLastTick(CStockKey* key, BOOL* changed) {
  const int n = MinuteCount(key);
  int h, l;
  if (n <= 0 || !MinuteSpread(key, n - 1, &h, &l)) return FALSE;
  const int hi = m_hi == 0 ? h : std::max(m_hi, h);
  const int lo = m_lo == 0 ? l : std::min(m_lo, l);
  if (changed) *changed = hi != m_hi || lo != m_lo;
  m_hi = hi;
  m_lo = lo;
  return TRUE;
}

BOOL CMultiChartCell::GetRangePercent(CStockKey* key, int* hi, int* lo) const {
  const int ref = GetReferencePrice(key);
  // A null key ends here too, because its reference price is kMarker, so the calls through key
  // below are reached only with a real one.
  if (ref == kMarker || m_hi == 0 || m_lo == 0) return FALSE;
  const int h = key->CalcPriceRatio(m_hi, ref), l = key->CalcPriceRatio(m_lo, ref);
  if (h == kMarker || l == kMarker) return FALSE;
  *hi = h;
  *lo = l;
  // A day that has traded only at the reference price would give 0 and 0, which
  // CalcMultiChartScale takes as no data. Raising the top by one unit keeps the two cases apart.
  if (h == 0 && l == 0 && MinuteCount(key) > 0) *hi = 1;
  return TRUE;
}

// ---- Volumes -------------------------------------------------------------------------------

void CMultiChartCell::ClearVolumes() {
  // The two vectors run in parallel, entry i of one belonging to entry i of the other, so they
  // must be cleared and extended together.
  m_volTimes.clear();
  m_volumes.clear();
  m_maxVolume = 0;
}

// Sums the volume per minute and leaves the maximum at 0, so CalcMaxVolume and then
// CalcVolumeScale have to follow. TRUE means that minutes were present, even if all of them were
// skipped.
BOOL CMultiChartCell::BuildMinuteVolumes(CStockKey* key) {
  ClearVolumes();
  const int n = MinuteCount(key);
  if (n <= 0) return FALSE;
  for (int i = 0; i < n; ++i) {
    const long t = key->GetTickField(TS_MINUTE, i, SF_TIME);
    const long v = key->GetTickField(TS_MINUTE, i, SF_VOLUME);
    if (static_cast<int>(t) == kMarker || t < 0 || static_cast<int>(v) == kMarker || v <= 0) continue;
    // Rounds down to the start of the minute: 32459, which is 9:00:59, becomes 32400. Only
    // neighbouring entries are merged, so this relies on the entries of one minute standing
    // together.
    const int minute = static_cast<int>(t) / 60 * 60;
    if (!m_volTimes.empty() && m_volTimes.back() == minute) m_volumes.back() += v;
    else {
      m_volTimes.push_back(minute);
      m_volumes.push_back(v);
    }
  }
  return TRUE;
}

BOOL CMultiChartCell::CalcMaxVolume() {
  m_maxVolume = 0;
  for (long long v : m_volumes) m_maxVolume = std::max(m_maxVolume, v);
  return TRUE;
}

// Leaves headroom above the tallest bar: a maximum of 100 gives 120 and 5 gives 6. Below 5 a fifth
// would be lost in rounding down, so one is added instead and 3 gives 4. Without volumes the scale
// is 6.
BOOL CMultiChartCell::CalcVolumeScale(BOOL* changed) {
  long long scale;
  if (m_maxVolume <= 0) scale = 6;
  else if (m_maxVolume >= 5) scale = static_cast<long long>(static_cast<double>(m_maxVolume) * 1.2000000000000002);
  else scale = m_maxVolume + 1;
  if (scale == m_maxVolume) ++scale;
  if (changed) *changed = scale != m_volScale;
  m_volScale = scale;
  return TRUE;
}

// ---- Layout --------------------------------------------------------------------------------

void CMultiChartCell::SetHorzRange(int left, int right) {
  // Only the cell's outer edges are stored here and in SetVertRange. The other rectangles stay as
  // they were until CalcLayout runs.
  m_rcCell.left = left;
  m_rcCell.right = right;
}

void CMultiChartCell::SetVertRange(int top, int bottom) {
  m_rcCell.top = top;
  m_rcCell.bottom = bottom;
}

// The comparison line is one pixel thinner than the price line but never below 1: width 3 gives 3
// and 2, width 1 gives 1 and 1. Anything outside 1 to 5 falls back to 2 and 1.
void CMultiChartCell::SetLineWidth(int w) {
  if (w < 1 || w > 5) {
    m_lineWidth = 2;
    m_markWidth = 1;
    return;
  }
  m_lineWidth = w;
  m_markWidth = w == 1 ? 1 : w - 1;
}

// Cuts the cell from top to bottom into title, plot and time axis. Without a device context, a 200
// by 120 cell with a title height of 10 gets its title at rows 1 to 11, the plot at 13 to 119 and,
// if asked for, volumes at 66 to 119, lower edges excluded.
void CMultiChartCell::CalcLayout(CDC* dc, CFontRef* small, int titleHeight, BOOL withVolume) {
  m_rcTitle1 = m_rcTitle2 = m_rcPlot = m_rcTime = m_rcVolume = RECT{};
  const CSize label = TextSize(dc, small, "00:00");
  const int h = static_cast<int>(label.cy);
  RECT r = m_rcCell;
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Half a label's width is kept free on the left, so that an hour label centred on the plot's
  // left edge still fits. The time rectangle reaches back over this margin.
  r.left += static_cast<int>(label.cx) / 2;
  if (!m_showBadge) m_rcBadge = RECT{};
  // Too little room for the title and two label heights: the title, plot, time and volume
  // rectangles stay empty, which is how the drawing methods know to leave the cell blank.
  if (r.bottom - r.top < titleHeight + 2 * h || r.right <= r.left) return;
  m_rcTitle1 = {r.left, r.top, r.right, r.top + titleHeight};
  if (m_showBadge) {
    m_rcBadge = {r.left + 1, r.top + 1, r.left + titleHeight - 1, r.top + titleHeight - 1};
    // The title starts after the badge's square, but never beyond its own right edge, so its width
    // cannot turn negative.
    m_rcTitle1.left = std::min(m_rcTitle1.left + titleHeight, static_cast<int>(m_rcTitle1.right));
  }
  // Below the plot lie one label height for the hours and half of one for the tick marks that
  // DrawTimeAxis draws down to them.
  m_rcPlot = {r.left, m_rcTitle1.bottom + 2, r.right, r.bottom - (h + h / 2)};
  if (m_rcPlot.bottom <= m_rcPlot.top) {
    m_rcTitle1 = m_rcPlot = RECT{};
    return;
  }
  m_rcTime = {r.left - static_cast<int>(label.cx) / 2, r.bottom - h, r.right, r.bottom};
  // The second title line lies over the top of the plot rather than above it, and is cut off at
  // the plot's bottom when the plot is low.
  m_rcTitle2 = {r.left, m_rcPlot.top + 1, r.right, std::min(m_rcPlot.top + 1 + titleHeight, static_cast<int>(m_rcPlot.bottom))};
  // Volumes take the lower half of the plot and share its left and right edges, so TimeToX gives
  // bars and price line the same column.
  if (withVolume)
    m_rcVolume = {m_rcPlot.left, m_rcPlot.bottom - (m_rcPlot.bottom - m_rcPlot.top) / 2, m_rcPlot.right, m_rcPlot.bottom};
}

RECT CMultiChartCell::GetTitleArea(BOOL twoLines) const {
  RECT r = m_rcTitle1;
  if (twoLines && m_rcTitle2.bottom > r.bottom) r.bottom = m_rcTitle2.bottom;
  return r;
}

RECT CMultiChartCell::GetLastTickStrip(CStockKey* key) const {
  // Covers the stretch from the last minute but one to the newest, with two pixels to spare on
  // both sides; the right edge is exclusive, hence the 3. With no minutes it is the whole plot.
  const int n = MinuteCount(key);
  if (n <= 0) return m_rcPlot;
  const long t1 = key->GetTickField(TS_MINUTE, n - 1, SF_TIME);
  const long t0 = n > 1 ? key->GetTickField(TS_MINUTE, n - 2, SF_TIME) : t1;
  RECT r = m_rcPlot;
  r.left = TimeToX(m_rcPlot, static_cast<int>(t0)) - 2;
  r.right = TimeToX(m_rcPlot, static_cast<int>(t1)) + 3;
  return r;
}

RECT CMultiChartCell::TakeChangedStrip(CStockKey* key) {
  // Returns what must be repainted since the previous call and remembers the present state, so
  // asking uses the answer up. With 100 minutes seen and 102 now, the strip starts at index 98:
  // index 99 may have changed, and the segment leading to it begins one earlier.
  const int n = MinuteCount(key);
  // A count taken from a different key says nothing about this one, so it is treated as unknown.
  const int seen = m_seenKey == key ? m_seenMinutes : -1;
  m_seenMinutes = n;
  m_seenKey = key;
  // Unknown before (another symbol), or the day started again: the whole plot.
  if (n <= 0 || seen < 0 || n < seen) return m_rcPlot;
  // The newest minute seen before may have traded on; every later one is new. The segment that
  // leads to the first of them starts one minute earlier.
  const int from = std::max(0, std::min(seen, n) - 2);
  const long t0 = key->GetTickField(TS_MINUTE, from, SF_TIME);
  const long t1 = key->GetTickField(TS_MINUTE, n - 1, SF_TIME);
  RECT r = m_rcPlot;
  // The wider of the two pens decides, so that neither line leaves remains at the strip's edges.
  const int pad = std::max(m_lineWidth, m_markWidth) + 1;
  // When the strip reaches back to the first minute, it starts at the opening of trade, where
  // LinePoints sets out from the reference price. Otherwise times are rounded to the minute
  // exactly as LinePoints does.
  r.left = std::max(m_rcPlot.left, static_cast<LONG>(from == 0 && m_start[0] >= 0 ? TimeToX(m_rcPlot, m_start[0])
                                                                                 : TimeToX(m_rcPlot, static_cast<int>(t0) / 60 * 60)) -
                                       pad);
  r.right = std::min(m_rcPlot.right, static_cast<LONG>(TimeToX(m_rcPlot, static_cast<int>(t1) / 60 * 60) + pad + 1));
  if (r.right <= r.left) return m_rcPlot;
  return r;
}

int CMultiChartCell::PercentToY(double value, double top, double bottom) const {
  // Linear between the plot's last row for bottom and its first for top. On a plot from row 13 to
  // 119 with a scale of 300 to -300, 300 gives 13, 0 gives 65 and -300 gives 118; values beyond
  // the scale are held at the edges. Equal ends would divide by zero and give the top row.
  if (top == bottom) return m_rcPlot.top;
  const double span = static_cast<double>(m_rcPlot.bottom - 1 - m_rcPlot.top);
  const int y = static_cast<int>((m_rcPlot.bottom - 1) - (value - bottom) * span / (top - bottom));
  // The inner maximum matters for an empty plot, where bottom - 1 lies above top: std::clamp is
  // undefined when its upper bound is below its lower one.
  return std::clamp(y, static_cast<int>(m_rcPlot.top), static_cast<int>(std::max(m_rcPlot.top, m_rcPlot.bottom - 1)));
}

// ---- Title ---------------------------------------------------------------------------------

namespace {

// The two title backgrounds repeat the ids of the cell and plot backgrounds, because the first
// line stands on the cell and the second over the plot.
constexpr int kColTitle = 22, kColFlat = 27, kColUp = 28, kColDown = 29, kColUpLimitBack = 31,
              kColDownLimitBack = 33, kColFieldBack = 20, kColSecondBack = 41, kColUpLimit = 347,
              kColDownLimit = 348, kColDelayMark = 545, kColEodMark = 546, kColClosedMark = 547,
              kColHaltMark = 447, kColTrialMark = 451;

// Validity is kept apart from the value, since a change of 0 is a genuine value while a missing
// field still has "--" to show.
struct FieldText {
  CString text;
  long value = kMarker;
  bool valid = false;
};

// Turns a one-character code into a formatted field: '/' the time, '0' the price, 'N' the change
// and 'O' the change ratio. An unknown code leaves the text empty, which MeasureField counts as no
// width.
FieldText FieldOf(CStockKey* key, char code) {
  FieldText f;
  // A symbol showing its simulated quote shows that quote's fields.
  const BOOL special = IsSpecialQuoteSymbol(key);
  auto id = [special](int field) { return special ? FieldIdFromCode(field) : field; };
  switch (code) {
    case '/':
      if (key->GetTickCurrentIndex(TS_TICK) > 0 || special) {
        f.value = key->GetField(id(SF_TIME));
        f.valid = static_cast<int>(f.value) != kMarker;
        // Seconds of the day become hours and minutes: 49530 gives 13 and 825 % 60 = 45, so
        // "13:45".
        if (f.valid) f.text.Format("%02ld:%02ld", f.value / 3600, f.value / 60 % 60);
      }
      if (!f.valid) f.text = "--";
      break;
    case '0':
      f.value = key->GetField(id(SF_PRICE));
      f.valid = Valid(f.value);
      if (f.valid) key->GetPriceString(static_cast<int>(f.value), f.text);
      else f.text = "--";
      break;
    case 'N':
      f.value = key->GetField(id(SF_CHANGE));
      f.valid = static_cast<int>(f.value) != kMarker;
      if (f.valid) key->GetPriceChangeString(static_cast<int>(f.value), f.text);
      else f.text = "--";
      break;
    case 'O':
      f.value = key->GetField(id(SF_CHANGEPCT));
      f.valid = static_cast<int>(f.value) != kMarker;
      if (f.valid) key->GetPriceChangeRatioString(static_cast<int>(f.value), f.text);
      else f.text = "--";
      break;
    default:
      break;
  }
  return f;
}

// The change arrow's square: the font size and 2, inside the title line (without a size of its
// own, as high as the line allows).
int ArrowBox(CMultiChartModeData* settings, int lineHeight) {
  // With a font size of 16 the square is 18, but a line only 18 high cuts it to 16, which leaves a
  // pixel free above and below.
  const int size = settings ? settings->GetFontSize() : 0;
  const int box = size > 0 ? size + 2 : 20;
  return lineHeight > 2 ? std::min(box, lineHeight - 2) : box;
}

CString SymbolName(CStockKey* key, CMultiChartModeData* settings, CString* id) {
  // The identifier is handed back as well, because DrawTitle needs it for the name's colour and
  // the alert mark. It also serves as the name when none is found.
  key->GetID(*id);
  CString name;
  FormatSymbolName(&name, *id, "", settings && settings->GetShowSymbolID() ? TRUE : FALSE);
  if (name.IsEmpty()) name = *id;
  return name;
}

char MarkChar(CStockKey* key, int field) {
  // Values outside 1 to 255, a missing field's negative marker among them, become '\0' instead of
  // being cut down to some unrelated character.
  const long v = key->GetField(field);
  return v > 0 && v < 256 ? static_cast<char>(v) : '\0';
}

}  // namespace

// Has to reserve what DrawQuoteField will take up before the trailing gap, since CalcTitleMode
// decides on the line breaks from these widths. A change in one method's marks or gaps needs the
// same change in the other.
int CMultiChartCell::MeasureField(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* font,
                                  char code) const {
  if (!dc || !key) return 0;
  const FieldText f = FieldOf(key, code);
  if (f.text.IsEmpty()) return 0;
  int extra = 0;
  if (code == '0' && f.valid) {
    const long state = key->GetField(SF_STATE), compare = key->GetField(SF_COMPARE);
    if (state == 49 || compare != 0) extra = static_cast<int>(TextSize(dc, font, "s").cx) + 2;
  } else if (code == 'N' && f.valid && f.value != 0) {
    // One is added to the height because DrawTitle lengthens its line by a pixel; ArrowBox then
    // gets the same height in both places.
    extra = ArrowBox(settings, m_rcTitle1.bottom - m_rcTitle1.top + 1) + 2;
  }
  return extra + static_cast<int>(TextSize(dc, font, f.text).cx);
}

int CMultiChartCell::CalcTitleMode(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* digit,
                                   CFontRef* text) {
  // Mode 0 puts all fields on the first line, 1 moves the change and its ratio to the second, and
  // 2 moves the price as well. With 100 for the head, 60 for the price and 90 for the rest, a
  // width of 250 gives 0, 200 gives 1 and 150 gives 2. CalcLayout must have set the title
  // rectangle before.
  m_titleMode = 0;
  if (!key || !dc) return 0;
  CString id;
  const int width = m_rcTitle1.right - m_rcTitle1.left;
  const int name = static_cast<int>(TextSize(dc, text, SymbolName(key, settings, &id)).cx);
  // What the title draws: the margin, the name and its gap, the alert mark's square and its gap,
  // then each field with the gap after it (and the price's room before its mark).
  const int alert = m_reserveAlert ? static_cast<int>(TextSize(dc, text, "國").cy) - 1 + 8 : 0;
  const int head = 2 + name + 8 + alert;
  const int price = MeasureField(dc, key, settings, digit, '0') + 2 + 8;
  const int rest = MeasureField(dc, key, settings, digit, 'N') + 8 + MeasureField(dc, key, settings, digit, 'O') + 8;
  if (head + price + rest <= width) m_titleMode = 0;
  else if (head + price <= width) m_titleMode = 1;
  else m_titleMode = 2;
  return m_titleMode;
}

int CMultiChartCell::DrawQuoteField(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* font, int x,
                                    int right, const RECT& line, char code, BOOL secondLine, BOOL opaque) const {
  // Draws one field at x and returns how far the next one has to move on: text width plus 8, and
  // the mark's width plus 2 if there is one. A field that does not fit is left out and takes no
  // room.
  if (!dc || !key) return 0;
  const FieldText f = FieldOf(key, code);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldBack = dc->GetBkColor(), oldText = dc->GetTextColor();
  const int oldMode = dc->GetBkMode();
  const COLORREF back = Color(m_scheme, secondLine ? kColSecondBack : kColFieldBack, RGB(0, 0, 0));
  dc->SetBkColor(back);
  // On the second line the chart shows through behind the text, unless the caller asks for a solid
  // background.
  dc->SetBkMode(secondLine && !opaque ? TRANSPARENT : OPAQUE);
  // Every return after this point has to call restore, or the context's colours and background
  // mode leak into the next drawing.
  auto restore = [&] {
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
  };
  const int start = x;
  const int textWidth = f.text.IsEmpty() ? 0 : static_cast<int>(TextSize(dc, font, f.text).cx);
  auto drawText = [&](COLORREF color) {
    RECT r = {x, line.top, right, line.bottom};
    dc->SetTextColor(color);
    dc->DrawText(f.text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    x += textWidth;
  };
  COLORREF color = Color(m_scheme, kColFlat, RGB(255, 255, 255));
  bool drawn = false;
  int markWidth = 0;
  if (code == '0' && f.valid && f.value != 0) {
    const long up = key->GetField(SF_UPLIMIT), down = key->GetField(SF_DOWNLIMIT), ref = key->GetField(SF_REFERENCE);
    // A price at a bound of the day stands out on its own background.
    if (f.value == up || f.value == down) {
      if (x + textWidth > right) {
        restore();
        return 0;
      }
      const bool atUp = f.value == up;
      dc->SetBkMode(OPAQUE);
      dc->SetBkColor(Color(m_scheme, atUp ? kColUpLimitBack : kColDownLimitBack, RGB(255, 0, 0)));
      drawText(Color(m_scheme, atUp ? kColUpLimit : kColDownLimit, RGB(255, 255, 255)));
      dc->SetBkColor(back);
      // Keeps the general text output below from drawing the price a second time in the ordinary
      // colours.
      drawn = true;
    } else if (Valid(ref) && ref > 0) {
      color = Color(m_scheme, f.value > ref ? kColUp : f.value < ref ? kColDown : kColFlat, color);
    }
  } else if (code == 'N' && f.valid && f.value != 0) {
    const bool up = f.value > 0;
    color = Color(m_scheme, up ? kColUp : kColDown, color);
    // The arrow's box before the text, centred on the line.
    const int box = ArrowBox(settings, line.bottom - line.top);
    // Arrow and text are checked together before either is drawn, so an arrow never stands without
    // its number.
    if (x + box + textWidth + 2 > right) {
      restore();
      return 0;
    }
    const int top = (line.top + line.bottom - box) / 2;
    FillTriangle(dc, RECT{x, top, x + box, top + box}, color, up ? TRUE : FALSE);
    x += box + 2;
    markWidth = box;
  } else if (code == 'O') {
    if (m_scheme) color = GetChangeColor(key, m_scheme);
  }
  if (!drawn && !f.text.IsEmpty()) {
    if (x + textWidth > right) {
      restore();
      return markWidth ? markWidth + 2 : 0;
    }
    RECT r = {x, line.top, right, line.bottom};
    // A falling change reads a pixel lower, clear of its arrow.
    if (code == 'N' && f.valid && f.value < 0) {
      ++r.top;
      ++r.bottom;
    }
    dc->SetTextColor(color);
    dc->DrawText(f.text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    x += textWidth;
  }
  if (code == '0' && f.valid) {
    // The mark after the price: how current the data is, the trading state, or the direction
    // of the last deal.
    x += 2;
    const int w = static_cast<int>(TextSize(dc, font, "s").cx);
    dc->SetBkMode(TRANSPARENT);
    const int exch = key->GetExchID();
    const int market = static_cast<int>(key->GetField(SF_MARKETSTATE));
    const long state = key->GetField(SF_STATE);
    const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(state));
    const BOOL special = IsSpecialQuoteSymbol(key);
    const char* letter = nullptr;
    int letterColor = kColFlat;
    // The first match wins: letters telling how current the data is, tested only during trading,
    // come before those for the trading state. Reordering the chain changes which letter a symbol
    // with several conditions shows.
    if (trading && CExchAuthUtil::IsEOD(exch, market)) letter = "e", letterColor = kColEodMark;
    else if (trading && CExchAuthUtil::IsDelay(exch, market).first) letter = "d", letterColor = kColDelayMark;
    else if (trading && CExchAuthUtil::IsTWClose(exch, market)) letter = "c", letterColor = kColClosedMark;
    else if (state == 49) letter = "s", letterColor = kColFlat;
    else if (state == 50) letter = "!", letterColor = kColHaltMark;
    else if (state == 52 || (special && state != 57)) letter = "*", letterColor = kColTrialMark;
    else if (state == 53 || (special && state == 57)) letter = "#", letterColor = kColTrialMark;
    // Without room for the mark it is dropped and markWidth stays 0, so the returned advance does
    // not count it.
    if (x + w <= right) {
      if (letter) {
        dc->SetTextColor(Color(m_scheme, letterColor, RGB(255, 255, 255)));
        RECT r = {x, line.top, x + w, line.bottom};
        dc->DrawText(letter, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        markWidth = w;
      } else if (const long q = key->GetField(SF_COMPARE); q != 0 && static_cast<int>(q) != kMarker) {
        const int h = line.bottom - line.top;
        // A comparison price below the current one gives an up arrow, one above it a down arrow
        // and an equal one the flat mark: 100 against a price of 101 points up.
        if (q == f.value) DrawFlatMark(dc, Color(m_scheme, kColFlat, RGB(255, 255, 255)), x, line.top, w, h);
        else
          DrawUpDownArrow(dc, q < f.value ? TRUE : FALSE, Color(m_scheme, q < f.value ? kColUp : kColDown, RGB(255, 255, 255)),
                          x, line.top, w, h, h / 2);
        markWidth = w;
      }
    }
  }
  restore();
  (void)start;
  return (markWidth ? markWidth + 2 : 0) + (f.text.IsEmpty() ? 0 : textWidth + 8);
}

namespace {
// Whether the two title lines, taken together, meet the clip rectangle.
bool TitleMeets(const RECT& line1, const RECT& line2, const RECT& clip) {
  // The union also takes in the rows between the two lines. A clip touching either line therefore
  // redraws the whole title.
  CRect both, meet;
  both.UnionRect(&line1, &line2);
  return meet.IntersectRect(&both, &clip) != FALSE;
}
}  // namespace

void CMultiChartCell::DrawTitle(CDC* dc, CStockKey* key, CMultiChartModeData* settings, int titleMode,
                                CFontRef* digit, CFontRef* text, const RECT& clip, BOOL opaque) {
  // Places the name, the alert square and the three fields from left to right. titleMode should
  // come from CalcTitleMode for the same fonts and layout, otherwise fields may be dropped for
  // lack of room.
  if (!dc || !key || !settings) return;
  const COLORREF oldBack = dc->SetBkColor(Color(m_scheme, kColFieldBack, RGB(0, 0, 0)));
  const COLORREF oldText = dc->SetTextColor(Color(m_scheme, kColTitle, RGB(255, 255, 255)));
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  if (m_showBadge) DrawStatusBadge(dc, settings, key);
  if (m_rcTitle1.right > m_rcTitle1.left && m_rcTitle2.right > m_rcTitle2.left) {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    RECT line = m_rcTitle1;
    // The extra row gives the hover underline a place just below the title rectangle, still above
    // the plot.
    ++line.bottom;
    int x = m_rcTitle1.left + 2;
    const bool meets = TitleMeets(m_rcTitle1, m_rcTitle2, clip);
    if (x < m_rcTitle1.right) {
      CString id;
      const CString name = SymbolName(key, settings, &id);
      const int nameWidth = static_cast<int>(TextSize(dc, text, name).cx);
      // Set even when the clip misses the title, so the name's rectangle follows the latest text
      // whether or not anything is painted.
      m_rcName = {x, m_rcTitle1.top, std::min(x + nameWidth, static_cast<int>(line.right)), m_rcTitle1.bottom};
      if (meets) {
        const COLORREF nameColor = m_scheme ? GetSymbolColor(id, m_scheme) : RGB(255, 255, 255);
        dc->SetTextColor(nameColor);
        RECT r = {x, line.top, line.right, line.bottom};
        dc->DrawText(name, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (m_hover)
          dc->FillSolidRect(x, line.bottom - 1, std::min(nameWidth, static_cast<int>(line.right) - x), 1, nameColor);
        dc->SetTextColor(Color(m_scheme, kColTitle, RGB(255, 255, 255)));
      }
      x += nameWidth + 8;
      if (m_reserveAlert) {
        // The alert manager draws the symbol's mark in a square beside the name.
        const int size = text ? static_cast<int>(TextSize(dc, text, "國").cy) - 1 : 16;
        const int top = (line.top + line.bottom - size) / 2;
        const RECT square = {x, top, x + size, top + size};
        // Emptied first, so that a square that no longer fits leaves no old symbol or position
        // behind. In that case x stays put and the fields move up to the name.
        m_alert = AlertSymbolItem{};
        if (square.right < m_rcPlot.right) {
          m_alert.strSymbol = id;
          m_alert.rect = square;
          x += size + 8;
        }
      }
      static const char kCodes[] = {'0', 'N', 'O'};
      BOOL second = FALSE;
      // The switch to the second line happens at most once: before the change in mode 1, before
      // the price in mode 2. The fields after it stay on that line.
      for (int i = 0; meets && i < 3; ++i) {
        if (!second && ((titleMode == 1 && i == 1) || (titleMode == 2 && i == 0))) {
          second = TRUE;
          line = m_rcTitle2;
          ++line.bottom;
          x = m_rcTitle2.left + 2;
        }
        x += DrawQuoteField(dc, key, settings, digit, x, line.right, line, kCodes[i], second, second && opaque);
      }
    }
  }
  dc->SetBkMode(bkMode);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

BOOL CMultiChartCell::HasStatusBadge(CStockKey* key) {
  // Either the trading state or the notice alone is enough for a badge.
  if (!key) return FALSE;
  const long state = key->GetField(SF_STATE), notice = key->GetField(SF_NOTICE);
  return state == 10 || state == 11 || state == 12 || state == 50 || state == 51 || state == 55 || notice == 49 ||
         notice == 50;
}

CString CMultiChartCell::GetStatusTip(CStockKey* key) {
  CString text;
  if (!HasStatusBadge(key)) return text;
  // The symbol's own mark takes precedence and the quote status is the fallback, in the same order
  // as in DrawStatusBadge, so that tip and badge speak of the same thing.
  if (!GetSymbolMarkTipText(MarkChar(key, SF_STATE), MarkChar(key, SF_NOTICE), &text))
    GetQuoteStatusTip(static_cast<int>(key->GetField(SF_STATE)), text);
  return text;
}

void CMultiChartCell::DrawStatusBadge(CDC* dc, CMultiChartModeData* settings, CStockKey* key) {
  // The square exists only if m_showBadge was set before CalcLayout ran.
  if (!dc || !key || m_rcBadge.right <= m_rcBadge.left || m_rcBadge.bottom <= m_rcBadge.top) return;
  CString label;
  COLORREF back = 0, text = 0;
  if (!GetSymbolMarkBadge(MarkChar(key, SF_STATE), MarkChar(key, SF_NOTICE), &label, &back, &text, m_scheme) &&
      !GetQuoteStatusBadge(static_cast<int>(key->GetField(SF_STATE)), label, back, text, m_scheme))
    return;
  // The label in the pane's text face, two sizes below the pane's font.
  CFontSetting setting;
  if (settings) {
    setting.SetTextFontFace(settings->GetTextFontFace());
    setting.SetFontSize(settings->GetFontSize() - 2);
  }
  // The font belongs to this call and is destroyed on return. The old font therefore has to be
  // selected back first, as GDI does not allow deleting a font still selected into a context.
  std::unique_ptr<CFontRef> font(settings ? setting.GetFontUncached(0, FALSE) : nullptr);
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  CDrawFunc::DrawTextICON(dc, m_rcBadge, label, back, text);
  if (old) dc->SelectObject(old);
}

void CMultiChartCell::DrawTitleText(CDC* dc, const CString& text, CFontRef* font, const RECT& clip) {
  if (!dc) return;
  const COLORREF oldBack = dc->SetBkColor(Color(m_scheme, kColFieldBack, RGB(0, 0, 0)));
  const COLORREF oldText = dc->SetTextColor(Color(m_scheme, kColTitle, RGB(255, 255, 255)));
  // Repeats the geometry DrawTitle uses for the name, including the extra row and the margin of 2,
  // so the text does not jump once the quote arrives. A change there belongs here too.
  if (!text.IsEmpty() && m_rcTitle1.right > m_rcTitle1.left && m_rcTitle2.right > m_rcTitle2.left &&
      TitleMeets(m_rcTitle1, m_rcTitle2, clip)) {
    // The list's symbol before its quote is loaded: placed and coloured as its name will be.
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const int bkMode = dc->SetBkMode(TRANSPARENT);
    RECT line = m_rcTitle1;
    ++line.bottom;
    const int x = m_rcTitle1.left + 2;
    const COLORREF color = m_scheme ? GetSymbolColor(text, m_scheme) : RGB(255, 255, 255);
    dc->SetTextColor(color);
    RECT r = {x, line.top, line.right, line.bottom};
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (m_hover && x < line.right) {
      const int width = static_cast<int>(TextSize(dc, font, text).cx);
      dc->FillSolidRect(x, line.bottom - 1, std::min(width, static_cast<int>(line.right) - x), 1, color);
    }
    dc->SetBkMode(bkMode);
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

// ---- Drawing -------------------------------------------------------------------------------

void CMultiChartCell::FillPlotBackground(CDC* dc) {
  if (dc && m_rcPlot.right > m_rcPlot.left) dc->FillSolidRect(&m_rcPlot, Color(m_scheme, kColPlot, RGB(0, 0, 0)));
}

void CMultiChartCell::DrawFrame(CDC* dc) {
  // The chart's own frame: the title and the time axis lie outside it.
  if (!dc || m_rcPlot.right <= m_rcPlot.left || m_rcPlot.bottom <= m_rcPlot.top) return;
  CBrush brush(Color(m_scheme, kColFrame, RGB(128, 128, 128)));
  // FrameRect paints inside the rectangle, so the frame takes the plot's outermost rows and
  // columns, including row bottom - 1.
  dc->FrameRect(&m_rcPlot, &brush);
}

void CMultiChartCell::DrawTimeAxis(CDC* dc, CFontRef* small) {
  // For each period, walks the whole hours in it, drawing a label with its tick where there is
  // room and a dotted line up the plot.
  if (!dc || m_rcPlot.right <= m_rcPlot.left) return;
  const CSize zero = TextSize(dc, small, "0");
  const int h = static_cast<int>(zero.cy);
  if (m_rcPlot.right - m_rcPlot.left < 2 * zero.cx || m_rcPlot.bottom - m_rcPlot.top < h) return;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const COLORREF back = Color(m_scheme, kColBack, RGB(0, 0, 0));
  const COLORREF grid = Color(m_scheme, kColGrid, RGB(96, 96, 96));
  const COLORREF ink = Color(m_scheme, kColAxisText, RGB(192, 192, 192));
  const COLORREF oldColor = dc->SetTextColor(ink);
  const COLORREF oldBack = dc->SetBkColor(back);
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  // Labels keep at least this far apart.
  const int gap = std::max(3, static_cast<int>(zero.cx));
  bool first = true;
  int nextFrom = 0;
  int lastLineX = -1;
  for (int j = 0; j < 2; ++j) {
    if (m_start[j] < 0 || m_end[j] <= m_start[j]) continue;
    // Rounds up to the next whole hour: 9:30 is 34200 and gives 10, while 9:00 is 32400 and stays
    // 9.
    int from = (m_start[j] + 3599) / 3600;
    // A second period that begins at the time of day the first ends on (a night session's end
    // written past midnight included) starts one hour on: its first hour is the first period's
    // last. Only at a whole-hour join: off the hour, the next hour is the second period's first
    // label and no one else's.
    if (j == 1 && m_start[0] >= 0 && m_end[0] % 86400 == m_start[1] % 86400 && m_start[1] % 3600 == 0) ++from;
    // The end itself is included, so a period closing on the hour gets a mark there if its label
    // fits.
    for (int hour = from; hour * 3600 <= m_end[j]; ++hour) {
      const int x = TimeToX(m_rcPlot, hour * 3600);
      char text[16];
      std::snprintf(text, sizeof text, "%d:00", hour);
      const int width = static_cast<int>(TextSize(dc, small, text).cx);
      const int left = x - width / 2;
      // A label that would crowd the one before it, or run past the axis, is left out; its
      // dotted line stays.
      if ((first || left > nextFrom) && left + width < m_rcTime.right) {
        dc->ExtTextOut(left, m_rcTime.top, ETO_CLIPPED, &m_rcTime, text, static_cast<UINT>(std::strlen(text)), nullptr);
        // The tick fills exactly the half label height that CalcLayout left between the plot and
        // the labels.
        dc->FillSolidRect(x, m_rcPlot.bottom, 1, h / 2, ink);
        nextFrom = x + width / 2 + gap;
        first = false;
      }
      // Across a break the first period's last hour and the second's first share a column, as
      // 11:00 and 13:00 do when trading stops between them. The line is drawn there only once.
      if (x != m_rcPlot.left + 1 && x != m_rcPlot.right - 1 && x != lastLineX) {
        DrawDottedLine(dc, x, m_rcPlot.top + 1, x, m_rcPlot.bottom, 0xAA, grid, back);
        lastLineX = x;
      }
    }
  }
  dc->SetBkMode(bkMode);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldColor);
}

void CMultiChartCell::DrawHorzGridLine(CDC* dc, int y) {
  // Starts one pixel in, leaving the frame's left column alone.
  if (!dc || m_rcPlot.right <= m_rcPlot.left) return;
  DrawDottedLine(dc, m_rcPlot.left + 1, y, m_rcPlot.right, y, 0xAA, Color(m_scheme, kColGrid, RGB(96, 96, 96)),
                 Color(m_scheme, kColBack, RGB(0, 0, 0)));
}

void CMultiChartCell::DrawVolumeBars(CDC* dc) {
  // A scale of 0 means CalcVolumeScale has not run since Reset, so there is nothing to measure the
  // bars against.
  if (!dc || m_rcVolume.bottom <= m_rcVolume.top || m_volScale <= 0) return;
  CPen pen(PS_SOLID, 1, Color(m_scheme, kColVolume, RGB(255, 255, 0)));
  CPenSelector ps(dc, &pen);
  for (size_t i = 0; i < m_volumes.size(); ++i) {
    if (m_volumes[i] == 0) continue;
    const int x = TimeToX(m_rcVolume, m_volTimes[i]);
    dc->MoveTo(x, VolumeToY(m_volumes[i], m_rcVolume));
    // LineTo leaves out its end point, so a bar stops just above the last row, where the frame
    // runs. A volume too small to rise above that row draws nothing.
    dc->LineTo(x, m_rcVolume.bottom - 1);
  }
}

int CMultiChartCell::VolumeToY(long long volume, const RECT& r) const {
  // With rows 66 to 119 and a scale of 120, a volume of 100 rises 52 * 100 / 120 = 43 rows from
  // row 118 and gives 75. A volume above the scale is held at the top row.
  const int b = r.bottom - 1;
  if (m_volScale == 0) return b;
  const long long y = b - static_cast<long long>(static_cast<double>(b - r.top) * static_cast<double>(volume) /
                                                 static_cast<double>(m_volScale));
  return static_cast<int>(std::max<long long>(y, r.top));
}

std::vector<POINT> CMultiChartCell::LinePoints(CStockKey* key, int reference, double top, double bottom,
                                               int from) const {
  // Builds the line as columns first and turns them into points afterwards. The result is empty
  // without minutes, reference price or plot width, and DrawLine then draws nothing.
  std::vector<POINT> pts;
  const int n = MinuteCount(key);
  if (n <= 0 || reference == kMarker || m_rcPlot.right <= m_rcPlot.left) return pts;
  // Each pixel column shows the whole spread of the minutes that fall in it: the line comes in at
  // the column's first open, runs over its highest and lowest price and leaves from its last
  // close, so a narrow cell still shows how far the price went within a column.
  struct Column {
    int x, open, close, top, bottom;  // y of the prices; top the highest price
  };
  std::vector<Column> cols;
  cols.reserve(static_cast<size_t>(n) + 1);
  // The line sets out from the reference price at the open; a benchmark whose night trading is
  // left off runs from there straight to its first deal of the day.
  if (m_start[0] >= 0) {
    // Zero is the reference price's own ratio, so this is its height on the scale.
    const int y = PercentToY(0, top, bottom);
    cols.push_back(Column{TimeToX(m_rcPlot, m_start[0]), y, y, y, y});
  }
  // A minute lacking its open, high or low uses the height of its close instead, so it still forms
  // a complete column.
  auto yOf = [&](long price, int fallback) {
    if (!Valid(price)) return fallback;
    const int ratio = key->CalcPriceRatio(static_cast<int>(price), reference);
    return ratio == kMarker ? fallback : PercentToY(ratio, top, bottom);
  };
  for (int i = std::max(from, 0); i < n; ++i) {
    const long t = key->GetTickField(TS_MINUTE, i, SF_TIME);
    const long p = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
    if (!Valid(p) || static_cast<int>(t) == kMarker) continue;
    const int ratio = key->CalcPriceRatio(static_cast<int>(p), reference);
    if (ratio == kMarker) continue;
    const int x = TimeToX(m_rcPlot, static_cast<int>(t) / 60 * 60);
    const int close = PercentToY(ratio, top, bottom);
    const int open = yOf(key->GetTickField(TS_MINUTE, i, SF_BAROPEN), close);
    // Rows count downwards, so the highest price is the smallest y. Including open and close keeps
    // the column's extent around both, even if the reported bounds do not.
    const int high = std::min({yOf(key->GetTickField(TS_MINUTE, i, SF_BARHIGH), close), open, close});
    const int low = std::max({yOf(key->GetTickField(TS_MINUTE, i, SF_BARLOW), close), open, close});
    // A minute that would step back to the left is dropped. DrawLine depends on x never decreasing
    // when it trims the points to a strip.
    if (!cols.empty() && x < cols.back().x) continue;
    // Several minutes in one column are merged: the first open stays, the extent widens and the
    // last close wins. Minutes at the very start merge into the reference price's column in the
    // same way.
    if (!cols.empty() && x == cols.back().x) {
      Column& c = cols.back();
      c.top = std::min(c.top, high);
      c.bottom = std::max(c.bottom, low);
      c.close = close;
      continue;
    }
    cols.push_back(Column{x, open, close, high, low});
  }
  pts.reserve(cols.size() * 4);
  auto add = [&](int x, int y) {
    // Skips a point equal to the one before it, so a flat column yields one point instead of four.
    // A column with open 50, top 40, bottom 70 and close 60 yields all four in that order.
    if (pts.empty() || x != pts.back().x || y != pts.back().y) pts.push_back(POINT{x, y});
  };
  for (const Column& c : cols) {
    add(c.x, c.open);
    if (c.top != c.open) add(c.x, c.top);
    if (c.bottom != c.top) add(c.x, c.bottom);
    add(c.x, c.close);
  }
  return pts;
}

void CMultiChartCell::DrawLine(CDC* dc, CStockKey* key, int reference, double top, double bottom, COLORREF color,
                               int width, int from, const RECT* within) {
  // The caller passes the symbol's own reference price. from is the first minute to use, negative
  // meaning the first of the day, and within limits the drawing to a repaint strip.
  if (!dc) return;
  const std::vector<POINT> pts = LinePoints(key, reference, top, bottom, from);
  if (pts.empty()) return;
  // x only grows along the day: a repaint of a strip draws the stretch that reaches it, one
  // point beyond either side so the joining segments and the pen's ends are whole.
  size_t first = 0, last = pts.size();
  if (within) {
    // For a strip from 100 to 110 and a width of 2, the limits are 98 and 112. Of points at 90,
    // 95, 99, 105, 111, 115 and 120, those from 95 to 115 remain. The loops always leave at least
    // one point.
    const int lo = static_cast<int>(within->left) - width, hi = static_cast<int>(within->right) + width;
    while (first + 1 < last && pts[first + 1].x < lo) ++first;
    while (last > first + 1 && pts[last - 2].x > hi) --last;
  }
  CPen pen(PS_SOLID, width, color);
  CPenSelector ps(dc, &pen);
  // Intersecting can only narrow the clip region, so the former one has to be saved here and
  // restored after drawing.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&m_rcPlot);
  if (within) dc->IntersectClipRect(within);
  // Polyline needs at least two points, so a lone one is handled as a line onto itself.
  if (last - first == 1) {
    dc->MoveTo(pts[first].x, pts[first].y);
    dc->LineTo(pts[first].x, pts[first].y);
  } else {
    // One path for the whole line: a segment at a time costs a setup of the wide pen each.
    dc->Polyline(&pts[first], static_cast<int>(last - first));
  }
  dc->RestoreDC(saved);
}

void CMultiChartCell::DrawPriceLine(CDC* dc, CStockKey* key, double top, double bottom, const RECT* within) {
  if (!dc || !key) return;
  // A market the user has end-of-day rights for only shows no intraday line: the notice says so.
  if (CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE)))) {
    if (m_rcPlot.right <= m_rcPlot.left || m_rcPlot.bottom <= m_rcPlot.top) return;
    // Covers whatever was drawn on the plot before, grid and frame included, so the notice stands
    // alone.
    dc->FillSolidRect(&m_rcPlot, Color(m_scheme, kColBack, RGB(0, 0, 0)));
    CString notice;
    notice.LoadString(kStrEodOnly);
    const COLORREF oldColor = dc->SetTextColor(Color(m_scheme, kColText, RGB(255, 255, 255)));
    const int bkMode = dc->SetBkMode(TRANSPARENT);
    RECT r = m_rcPlot;
    dc->DrawText(notice, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc->SetBkMode(bkMode);
    dc->SetTextColor(oldColor);
    return;
  }
  DrawLine(dc, key, GetReferencePrice(key), top, bottom, Color(m_scheme, kColLine, RGB(255, 255, 255)), m_lineWidth, -1,
           within);
}

void CMultiChartCell::DrawMarkLine(CDC* dc, CStockKey* mark, CStockKey* own, double top, double bottom,
                                   const RECT* within) {
  // The line is measured against the mark's own reference price, not that of own, so both symbols
  // start from the same zero height and show relative moves. Of the range returned, only the first
  // index is used; drawing runs on to the mark's newest minute.
  int first = 0, last = 0, count = 0;
  if (!mark || !own || !GetCompareRange(mark, own, &first, &last, &count)) return;
  DrawLine(dc, mark, GetReferencePrice(mark), top, bottom, Color(m_scheme, kColMark, RGB(255, 255, 0)), m_markWidth, first,
           within);
}
