/*
 * Turns a symbol's deals or order statistics into running bid and ask totals by minute and paints
 * them as lines over the trading day. A symbol change or data notification asks for the series,
 * extends or rebuilds m_bars and the value range, and invalidates the window; painting then lays
 * out m_plot and m_timeLabels, which the pixel conversions and the tools read. LoadPeriodTimes has
 * to run before RebuildBars, which drops entries by the period ends. Pixel positions hold for the
 * layout of the last paint. Two buttons switch index-like symbols between two sources, and the
 * bars are then built anew.
 */
#include "miratholm/tick/child/CTickBAChartWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickBAChartWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBAChartWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(1101, 1102, OnModeButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColText = 21, kColUp = 28, kColDown = 29, kColPlot = 41, kColFrame = 70, kColGrid = 73;
constexpr int kColTimeText = 74, kColFirstLine = 76, kColSecondLine = 77, kColNotice = 120;
constexpr int kColThirdLine = 78;
constexpr UINT kStrKindName = 39062, kStrNotOffered = 39112, kStrFirst = 40434;
constexpr UINT kStrIndexFirst = 40431, kStrContractFirst = 40436;
constexpr UINT kBmpOwnSource = 7620, kBmpLessSource = 7686;
constexpr UINT kIdWhole = 1101;
// The smallest int marks a statistics field without a value. It has to be turned into 0 before any
// arithmetic, or one gap would swamp the totals.
constexpr int kNoStat = static_cast<int>(0x80000000u);
// The whole market and the index's two member halves (the quote library's statistics series).
constexpr int kStatOwn = 2, kStatMarket = 33, kStatLarger = 36, kStatSmaller = 37;

// Rectangles that merely share an edge do not meet, in line with right and bottom being exclusive.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

// The result picks the whole data path: TS_TICK adds up deals, kStatOwn copies totals, and -1
// makes painting show a notice and the tool methods refuse.
int CTickBAChartWnd::GetSeriesKind() {
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  // Stocks sum their deals by side; the others read the running totals of their statistics.
  const int t = key->GetSymbolType();
  if (t == 1) return TS_TICK;
  return t == 2 || t == 4 || t == 6 || t == 9 ? kStatOwn : -1;
}

BOOL CTickBAChartWnd::HasThirdSeries() {
  CStockKey* key = GetStockKey();
  const int t = key ? key->GetSymbolType() : 0;
  return t == 2 || t == 11;
}

BOOL CTickBAChartWnd::HasSubMarketMode() {
  CStockKey* key = GetStockKey();
  const int t = key ? key->GetSymbolType() : 0;
  return t == 2 || t == 3 || t == 4 || t == 11;
}

// The series the chart reads, asked of the quote library again (the statistics are asked each
// time: they grow a row a minute).
void CTickBAChartWnd::AskSeries() {
  CStockKey* key = GetStockKey();
  const int series = GetSeriesKind();
  if (!key || series < 0) return;
  key->UpdateTick(series, 0, 0);
  // Source 2 is worked out as the market less its two halves, so all three series have to be asked
  // for before ReadMinuteTotals can subtract.
  if (series == kStatOwn && m_nSourceMode == 2 && HasSubMarketMode())
    for (int s : {kStatMarket, kStatLarger, kStatSmaller}) key->UpdateTick(s, 0, 0);
}

// Walks the market rows from *pos and keeps the values of the last whole-minute row not later than
// t; t of 0 sets no limit. *pos ends at the first later row or at the end. With 1000 for the
// market, 600 for the larger half and 250 for the smaller, the result is 150.
void CTickBAChartWnd::ReadMinuteTotals(int t, BOOL third, double* first, double* second, double* thirdValue,
                                       int* pos) {
  *first = *second = *thirdValue = 0;
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int n = key->GetTickCurrentIndex(kStatMarket);
  // A field of a member half at the row of the same time (the halves may have been asked from
  // another minute on); 0 when that half has no such row.
  auto half = [&](int series, int time, int field) -> double {
    const int m = key->GetTickCurrentIndex(series);
    // Searches from the newest row back and gives up at the first earlier time, which relies on
    // rows being in time order.
    for (int i = m - 1; i >= 0; --i) {
      const long rt = key->GetTickField(series, i, 47);
      if (rt == time) {
        const long v = key->GetTickField(series, i, field);
        return v == kNoStat ? 0.0 : static_cast<double>(v);
      }
      if (rt < time) break;
    }
    return 0.0;
  };
  auto less = [&](int i, int time, int field) {
    const long v = key->GetTickField(kStatMarket, i, field);
    // A missing market value gives 0 at once. Subtracting the halves from it would produce a false
    // negative.
    if (v == kNoStat) return 0.0;
    return static_cast<double>(v) - half(kStatLarger, time, field) - half(kStatSmaller, time, field);
  };
  for (; *pos < n; ++*pos) {
    const long rt = key->GetTickField(kStatMarket, *pos, 47);
    // Rows without a time, and rows inside a minute, are passed over; the halves are matched by
    // equal times, which is done on whole minutes.
    if (rt == 0 || rt == kNoStat || rt % 60 != 0) continue;
    if (t != 0 && rt > t) break;
    const int time = static_cast<int>(rt);
    *first = less(*pos, time, 40);
    *second = less(*pos, time, 42);
    if (third) *thirdValue = less(*pos, time, 97);
  }
}

CString CTickBAChartWnd::NotOfferedNotice() { return Load(kStrNotOffered) + Load(kStrKindName); }

// Type 2 alone is shown in ten thousands: 1234567 becomes 123.4567 and reads 123, or 123.5 with
// one decimal. The bars themselves stay unscaled.
CString CTickBAChartWnd::FormatBAValue(double v, int symbolType, BOOL oneDecimal) {
  if (symbolType == 2) v *= 0.0001;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", oneDecimal ? 1 : 0, v);
  return CString(buf);
}

CString CTickBAChartWnd::ValueText(double v) {
  CString text;
  if (CStockKey* key = GetStockKey()) FormatStockFieldValue(key, &text, v, SF_VOLUME, nullptr, 0);
  return text;
}

// ---- Periods and bars --------------------------------------------------------------------------

int CTickBAChartWnd::GetPeriodCount() {
  CStockKey* key = GetStockKey();
  if (!key) return 1;
  // A period slot counts as empty when its time is -1, 0 or the no-value mark.
  auto has = [&](int i) {
    const int v = key->GetTradeTime(i);
    return v != -1 && v != 0 && v != static_cast<int>(0x80000000u);
  };
  // The highest filled slot decides, so the answer is at least 1 even when nothing is filled.
  return has(2) ? 3 : has(1) ? 2 : 1;
}

// Unpacks each period's open and close, held as one number of hours and minutes, into seconds of
// the day. For 9001330 the open is 900 and the close 1330: the first period starts at 32400 and,
// with 5 extra minutes, ends at 815 * 60 = 48900, which is 13:35.
void CTickBAChartWnd::LoadPeriodTimes() {
  std::fill(std::begin(m_periodStart), std::end(m_periodStart), 0);
  std::fill(std::begin(m_periodEnd), std::end(m_periodEnd), 0);
  m_periods = GetPeriodCount();
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int t = key->GetSymbolType();
  const int extra = t == 2 || t == 3 || t == 11 ? 10 : 5;
  for (int i = 0; i < m_periods; ++i) {
    const int v = key->GetTradeTime(i);
    const int open = v / 10000, close = v % 10000;
    // Periods after the first start on the full hour: an open of 1330 gives 13:00.
    m_periodStart[i] = i == 0 ? (open / 100) * 3600 + (open % 100) * 60 : (open / 100) * 3600;
    m_periodEnd[i] = ((close / 100) * 60 + close % 100 + extra) * 60;
  }
  // When another period follows, the first ends at its plain close; the extra minutes are kept for
  // the later ones.
  if (m_periods > 1) m_periodEnd[0] -= extra * 60;
}

// With clear the series is read from its beginning, otherwise from where the last bar stopped.
// FALSE means there is no series or no new deal, and the caller then skips repainting. Statistics
// go their own way in RebuildStatBars.
BOOL CTickBAChartWnd::RebuildBars(BOOL clear) {
  if (clear) m_bars.clear();
  const int series = GetSeriesKind();
  CStockKey* key = GetStockKey();
  if (series < 0 || !key) return FALSE;
  if (series == kStatOwn) return RebuildStatBars();
  // nEndTick is one past the last deal counted. Starting earlier would add deals twice, because
  // this path adds to the bars.
  const int start = m_bars.empty() ? 0 : m_bars.back().nEndTick;
  const int n = key->GetTickCurrentIndex(series);
  if (n > 0 && start >= n) return FALSE;
  if (n > 0) m_bars.reserve(static_cast<size_t>(n));
  const int exch = key->GetExchID();
  // Both limits start at 0, so the range includes the zero line from which the curves are drawn.
  double hi = 0, lo = 0;
  for (const Bar& b : m_bars) {  // the totals of the bars already there
    hi = std::max({hi, b.dBid, b.dAsk});
    lo = std::min({lo, b.dBid, b.dAsk});
  }
  for (int l = start; l < n; ++l) {
    const int t = static_cast<int>(key->GetTickField(series, l, 47));
    if (!IsValidDaySeconds(t)) continue;
    // Entries after the close are dropped, measured by the second period's end for one group of
    // exchanges and the first's for the other. The ends come from LoadPeriodTimes, so stale ones
    // would cut the day in the wrong place.
    if (((exch == 7 || exch == 8 || exch == 9) && m_periods > 1 && t > m_periodEnd[1]) ||
        ((exch == 1 || exch == 2 || exch == 3) && m_periodEnd[0] > 0 && t > m_periodEnd[0]))
      continue;
    // The time is cut to its minute: 32475 (09:01:15) becomes 32460. Midnight becomes 1, because
    // drawing and BarToX take a time below 1 as no bar.
    const int minute = std::max(1, t - t % 60);
    const long volume = key->GetTickField(series, l, SF_VOLUME);
    const long side = key->GetTickField(series, l, 53);
    // A volume that is negative, zero or the no-value mark counts as nothing, so the totals cannot
    // fall.
    const double v = volume > 0 && static_cast<int>(volume) != static_cast<int>(0x80000000u) ? volume : 0.0;
    // Side is a character code: '2' adds to the bid total and '1' to the ask total. A deal with
    // another code still makes or extends its minute's bar but adds to neither.
    const double first = side == '2' ? v : 0.0, second = side == '1' ? v : 0.0;
    Bar* bar = nullptr;
    // The search runs from the newest bar back, so a deal of the current minute is matched at the
    // first comparison.
    for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it)
      if (it->nTime == minute) {
        bar = &*it;
        break;
      }
    if (bar) {
      bar->dBid += first;
      bar->dAsk += second;
      bar->nEndTick = l + 1;
      // A later minute's totals include this deal too.
      for (Bar* b = bar + 1; b <= &m_bars.back(); ++b) b->dBid += first, b->dAsk += second;
    } else {
      Bar b{minute, l, l + 1, first, second};
      // A new minute carries on from the totals before it: after a bar of 300, a first deal of 50
      // starts the next bar at 350.
      if (!m_bars.empty()) b.dBid += m_bars.back().dBid, b.dAsk += m_bars.back().dAsk;
      m_bars.push_back(b);
    }
    hi = std::max({hi, m_bars.back().dBid, m_bars.back().dAsk});
    lo = std::min({lo, m_bars.back().dBid, m_bars.back().dAsk});
  }
  // Leaves 7 percent above the highest total before the range is rounded.
  m_upper = hi * 1.07;
  m_lower = lo - lo * 0.07;
  SnapValueRange(&m_lower, &m_upper);
  return TRUE;
}

// The order statistics: each entry holds the day's totals so far, so a minute's bar takes the
// values of its newest entry. The newest bar's entries are read again each time: the newest
// entry of the series is the row of now, which the next minute's row takes the place of.
BOOL CTickBAChartWnd::RebuildStatBars() {
  CStockKey* key = GetStockKey();
  const BOOL third = HasThirdSeries();
  const BOOL less = m_nSourceMode == 2 && HasSubMarketMode();
  const int n = less ? key->GetTickCurrentIndex(kStatMarket) : key->GetTickCurrentIndex(kStatOwn);
  // Starts at the last bar's first entry, not after its last one, so that entries replaced since
  // the previous call are read again.
  const int start = m_bars.empty() ? 0 : std::max(0, m_bars.back().nFirstTick);
  if (n > 0) m_bars.reserve(static_cast<size_t>(n));
  const int exch = key->GetExchID();
  const int series = less ? kStatMarket : kStatOwn;
  int pos = start;
  for (int l = start; l < n; ++l) {
    const int t = static_cast<int>(key->GetTickField(series, l, 47));
    if (!IsValidDaySeconds(t)) continue;
    if (((exch == 7 || exch == 8 || exch == 9) && m_periods > 1 && t > m_periodEnd[1]) ||
        ((exch == 1 || exch == 2 || exch == 3) && m_periodEnd[0] > 0 && t > m_periodEnd[0]))
      continue;
    const int minute = std::max(1, t - t % 60);
    double first = 0, second = 0, third3 = 0;
    if (less) {
      // Only the whole minutes are read against the member halves.
      if (t % 60 != 0) continue;
      // The reader starts at this very row, so the values it finds belong to this minute and not
      // to an earlier one.
      pos = l;
      ReadMinuteTotals(t, third, &first, &second, &third3, &pos);
    } else {
      // Reads a field of the current entry with the no-value mark as 0. The same field numbers are
      // used in ReadMinuteTotals, and both must stay in step.
      auto field = [&](int f) {
        const long v = key->GetTickField(kStatOwn, l, f);
        return v == kNoStat ? 0.0 : static_cast<double>(v);
      };
      first = field(40);
      second = field(42);
      if (third) third3 = field(97);
    }
    Bar* bar = nullptr;
    for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it)
      if (it->nTime == minute) {
        bar = &*it;
        break;
      }
    if (!bar) {
      m_bars.push_back(Bar{minute, l, l + 1, 0, 0});
      bar = &m_bars.back();
    }
    // Values are assigned, not added: the entries are totals already, so a later entry of the
    // minute replaces the earlier one and reading an entry twice does no harm.
    bar->dBid = first;
    bar->dAsk = second;
    bar->dThird = third3;
    // The difference is not drawn as a line here; HandNewestToTool and FillBarValues pass it to
    // the tools.
    bar->dDiff = first - second;
    bar->nEndTick = l + 1;
  }
  double hi = 0, lo = 0;
  // The limits are taken over all the bars again. Since values are replaced, and in source 2 are
  // differences, the newest bar need not hold the highest.
  for (const Bar& b : m_bars) {
    hi = std::max({hi, b.dBid, b.dAsk, third ? b.dThird : 0.0});
    lo = std::min({lo, b.dBid, b.dAsk, third ? b.dThird : 0.0});
  }
  m_upper = hi * 1.07;
  m_lower = lo - lo * 0.07;
  SnapValueRange(&m_lower, &m_upper);
  return TRUE;
}

// Widens the range until a fifth of it, the step between axis labels, is a multiple of s. A
// highest total of 500 arrives as 535: u is 10 and s is 50, the upper end goes to 550, whose fifth
// of 110 does not fit, and then climbs to 750, giving steps of 150.
void CTickBAChartWnd::SnapValueRange(double* lower, double* upper) {
  double M = *upper, m = *lower;
  const long long u = M <= 100 ? 1 : M < 1000 ? 10 : M < 100000 ? 100 : 1000;
  const long long s = 5 * u;
  long long mi = static_cast<long long>(m);
  if (mi % s != 0) m = static_cast<double>((mi / s) * s);
  long long d = static_cast<long long>(M - m);
  if (d % s != 0) M = m + static_cast<double>(s * (d / s + 1));
  // The cast drops the fraction, so the climb stops at the first value whose whole fifth fits. The
  // guard bounds the loop for values so large that adding 1 no longer changes them.
  for (int guard = 0; guard < 1000000 && static_cast<long long>((M - m) * 0.2) % s != 0; ++guard) M += 1;
  *lower = std::trunc(m);
  *upper = std::trunc(M);
}

// Places a bar by its time in the trading day, with the breaks between periods left out. The first
// bar and an index out of range sit at the left edge whatever their time; without a series or
// symbol the result is 0.
int CTickBAChartWnd::BarToX(int index, const RECT& area) {
  if (GetSeriesKind() < 0 || !GetStockKey()) return 0;
  if (index <= 0 || index >= static_cast<int>(m_bars.size()) || m_bars[static_cast<size_t>(index)].nTime <= 0)
    return area.left + 1;
  const int t = m_bars[static_cast<size_t>(index)].nTime;
  int period;
  if (t >= m_periodStart[0] && t <= m_periodEnd[0]) period = 0;
  else if (m_periods == 2) period = 1;
  else if (m_periods == 3) period = t >= m_periodStart[1] && t <= m_periodEnd[1] ? 1 : 2;
  else period = 0;
  // The seconds since the period's start plus the lengths of the periods before it, as a share of
  // the whole day. With 8250 of 16500 seconds and an area 600 wide, the bar lies 300 pixels in.
  long long offset = t - m_periodStart[period], total = 0;
  for (int p = 0; p < m_periods; ++p) total += PeriodLength(p);
  for (int p = 0; p < period; ++p) offset += PeriodLength(p);
  if (total <= 0) return area.left + 1;
  int x = area.left + 1 + static_cast<int>(static_cast<long long>(area.right - area.left) * offset / total);
  if (m_periods == 1) x = std::clamp(x, static_cast<int>(area.left), static_cast<int>(area.right) - 1);
  return x;
}

// Height of a total on the plot, held within it. With a range of 0 to 750 and a plot from 0 to
// 301, a value of 375 gives 300 - 150.5, so y is 149. An empty range puts everything on the bottom
// line, which avoids a division by zero.
int CTickBAChartWnd::LineY(double v) const {
  const double hi = std::max(std::fabs(m_lower), m_upper), lo = std::max(m_lower, 0.0);
  if (hi <= lo) return m_plot.bottom - 1;
  const double y = m_plot.bottom - 1 - (v - m_lower) * (m_plot.bottom - m_plot.top) / (hi - lo);
  return std::clamp(static_cast<int>(y), static_cast<int>(m_plot.top), static_cast<int>(m_plot.bottom));
}

// Places an axis level by its share of m_upper, measured from zero. With m_lower at 0 this agrees
// with LineY to within a pixel, so grid and curves match.
int CTickBAChartWnd::AxisY(double v) const {
  if (m_upper == 0) return m_plot.bottom - 1;
  const double y = (m_plot.bottom - 1) - (m_plot.bottom - 1 - m_plot.top) * v / m_upper;
  return std::clamp(static_cast<int>(y), static_cast<int>(m_plot.top), static_cast<int>(m_plot.bottom) - 1);
}

// Gives a period a part of the plot in proportion to its length. The last one keeps the plot's
// right edge, so pixels lost by rounding go to it and no gap is left.
RECT CTickBAChartWnd::PeriodRect(int period) const {
  RECT r = m_plot;
  if (m_periods == 1) return r;
  long long total = 0;
  for (int p = 0; p < m_periods; ++p) total += PeriodLength(p);
  if (total <= 0) return r;
  const int w = m_plot.right - m_plot.left;
  int left = m_plot.left;
  for (int p = 0; p < period; ++p) left += static_cast<int>(w * PeriodLength(p) / total);
  r.left = left;
  if (period < m_periods - 1) r.right = left + static_cast<int>(w * PeriodLength(period) / total);
  return r;
}

// ---- Painting ----------------------------------------------------------------------------------

int CTickBAChartWnd::ValueAxisWidth(CDC* dc) {
  if (!GetStockKey() || !GetTickModeData()) return 0;
  int w = 2 * GetTextWidth(dc, 1, "0", TRUE);
  const double step = (m_upper - m_lower) * 0.2;
  if (m_upper != 0 && step != 0)
    for (int i = 0; i <= 5; ++i) w = std::max(w, GetTextWidth(dc, 1, ValueText(m_lower + i * step), TRUE));
  return w + GetTextWidth(dc, 1, " ", TRUE) + 4;
}

void CTickBAChartWnd::DrawLegend(CDC* dc, const RECT& rc) {
  CTickModeData* md = GetTickModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  if (!GetStockKey() || !font) return;
  CFontSelector fs(dc, font->GetFont());
  const COLORREF old = dc->SetTextColor(0);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const int d = dc->GetTextExtent(CString("-")).cx;
  // Each name in its line's colour.
  const int t = GetStockKey()->GetSymbolType();
  const int colours[3] = {kColUp, kColDown, kColThirdLine};
  const UINT first = t == 2 || t == 11 ? kStrIndexFirst : t == 6 || t == 9 ? kStrContractFirst : kStrFirst;
  const int count = HasThirdSeries() ? 3 : 2;
  int x = rc.left + d;
  for (int i = 0; i < count; ++i) {
    const CString name = Load(first + static_cast<UINT>(i));
    const int w = dc->GetTextExtent(name).cx;
    dc->SetTextColor(m_pScheme->GetColor(colours[i]));
    RECT dash = {x - d, rc.top, x, rc.bottom};
    dc->DrawText("-", &dash, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT label = {x, rc.top, x + w + d, rc.bottom};
    dc->DrawText(name, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Passes the name, a gap of one dash and the room for the next dash, which is drawn to the
    // left of x.
    x += d + w + d;
  }
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickBAChartWnd::DrawValueAxis(CDC* dc) {
  const double hi = std::max(std::fabs(m_lower), m_upper), lo = std::max(m_lower, 0.0);
  const int f = GetFontHeight(dc, 1, TRUE, FALSE);
  const double step = (m_upper - m_lower) * 0.2;
  // Starts below the plot, so that the lowest label passes the distance test.
  int prev = m_plot.bottom + f + 2;
  const COLORREF grid = m_pScheme->GetColor(kColGrid), back = m_pScheme->GetColor(kColBack);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kColText));
  for (int i = 0; i <= 5; ++i) {
    const double level = std::trunc(lo + (hi - lo) * i * 0.2);
    const int y = AxisY(level);
    // A level needs a text height and a pixel between it and the last label written. Levels under
    // the top must also keep that distance from the plot's top, so the top label does not collide
    // with them.
    if (!(prev - y >= f + 1 && (i == 5 || y - m_plot.top >= f + 1))) continue;
    if (step == 0 && i > 0) continue;
    // The lowest and highest levels get no dotted line, only the inner four.
    if (i >= 1 && i <= 4) DrawDottedLine(dc, m_plot.left + 1, y, m_plot.right, y, 0xAA, grid, back);
    const CString text = ValueText(m_lower + i * step);
    const int w = GetTextWidth(dc, 1, text, TRUE);
    RECT r = {m_plot.left - 2 - w - 4, y - f / 2, m_plot.left - 2, y - f / 2 + f};
    dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    prev = y;
  }
  dc->SetTextColor(old);
}

// Writes the full hours of all the periods in one count i. Each period after the first uses one
// extra step for its own starting hour: with a first period of 9 to 12, k0 is 3, i from 0 to 3
// gives 9 to 12, and i of 4 gives the second period's first hour.
void CTickBAChartWnd::DrawTimeAxis(CDC* dc) {
  const int S = m_periods;
  long long total = 0;
  for (int p = 0; p < S; ++p) total += PeriodLength(p);
  if (total <= 0) return;
  const int k0 = PeriodLength(0) / 3600, k01 = (PeriodLength(0) + (S > 1 ? PeriodLength(1) : 0)) / 3600;
  const int F = S == 1 ? PeriodLength(0) / 3600 : static_cast<int>(total / 3600) + 1;
  const COLORREF grid = m_pScheme->GetColor(kColGrid), back = m_pScheme->GetColor(kColBack);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kColTimeText));
  int prevRight = m_timeLabels.left;
  for (int i = 0; i <= F; ++i) {
    // When trading opens within an hour, that hour lies before the plot's start: an open at 9:30
    // has no place for 9:00.
    if (i == 0 && m_periodStart[0] % 3600 != 0) continue;
    int period, hour;
    if (S == 1 || i <= k0) period = 0, hour = m_periodStart[0] / 3600 + i;
    else if (S == 2 || i <= k01) period = 1, hour = m_periodStart[1] / 3600 + i - k0 - 1;
    else period = 2, hour = m_periodStart[2] / 3600 + i - k01 - 1;
    // A later period beginning in the hour the previous one ended in would write that hour twice.
    if (period > 0 && hour == m_periodEnd[period - 1] / 3600) continue;
    const RECT pr = PeriodRect(period);
    const long long len = PeriodLength(period);
    if (len <= 0) continue;
    int x = pr.left + 1 + static_cast<int>(static_cast<long long>(pr.right - pr.left) * (hour * 3600 - m_periodStart[period]) / len);
    x = std::clamp(x, static_cast<int>(pr.left), static_cast<int>(pr.right) - 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:00", hour);
    const int w = GetTextWidth(dc, 1, buf, TRUE);
    // With two periods, the second's first hour stands next to the first's last one. Its text is
    // left out, but its width still moves prevRight, so the next label keeps clear of it.
    const bool firstOfSecond = S == 2 && period == 1 && i == k0 + 1;
    if (x - w / 2 > prevRight && !firstOfSecond) {
      RECT r = {x - w / 2, m_timeLabels.top, x - w / 2 + w, m_timeLabels.bottom};
      if (r.right <= m_timeLabels.right) dc->DrawText(buf, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (x - w / 2 > prevRight || firstOfSecond) prevRight = x - w / 2 + w;
    if ((i > 0 || m_periodStart[0] % 100 != 0) && m_plot.bottom > m_plot.top && !(S > 1 && i == k0 + 1))
      DrawDottedLine(dc, x, m_plot.top + 1, x, m_plot.bottom - 1, 0xAA, grid, back);
  }
  dc->SetTextColor(old);
}

void CTickBAChartWnd::DrawSeriesLines(CDC* dc, const RECT& clip) {
  // The clip decides only whether to draw at all. The lines then run through all the bars, and the
  // device context cuts them.
  if (!Meets(clip, m_plot) || GetSeriesKind() < 0 || m_bars.empty()) return;
  const RECT first = PeriodRect(0);
  if (first.bottom - first.top <= 15) return;
  CTickModeData* md = GetTickModeData();
  const int width = md ? std::max(1, md->GetLineWidth()) : 1;
  const int count = HasThirdSeries() ? 3 : 2;
  const int colours[3] = {kColFirstLine, kColSecondLine, kColThirdLine};
  for (int s = 0; s < count; ++s) {
    CPen pen(PS_SOLID, width, m_pScheme->GetColor(colours[s]));
    CPenSelector ps(dc, &pen);
    // The line begins at zero on the left edge; the first bar's point shares that column, so the
    // curve rises there to the first total.
    dc->MoveTo(m_plot.left + 1, LineY(0));
    for (size_t i = 0; i < m_bars.size(); ++i) {
      if (m_bars[i].nTime < 1) continue;
      const Bar& b = m_bars[i];
      dc->LineTo(BarToX(static_cast<int>(i), m_plot), LineY(s == 0 ? b.dBid : s == 1 ? b.dAsk : b.dThird));
    }
  }
}

// Lays out m_plot and m_timeLabels and then draws in them. The tools' hit tests, the tips and the
// strip in InvalidateNewestBars use these rectangles afterwards, so they follow the last layout
// made here.
void CTickBAChartWnd::DrawChart(CDC* dc, const RECT& area, const RECT& clip) {
  CTickModeData* md = GetTickModeData();
  if (!GetStockKey() || !md) return;
  CFontRef* small = md->GetSmallerFont(1);
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const int h = GetFontHeight(dc, 1, TRUE, FALSE);
  m_plot.bottom = std::max(static_cast<int>(area.top) + 2, static_cast<int>(area.bottom) - h * 3 / 2);
  m_plot.top = area.top;
  m_plot.left = area.left + ValueAxisWidth(dc);
  m_plot.right = area.right - 3;
  // Puts the hours half a line below the plot, but high enough for a full line. With a text height
  // of 12 and a bottom of 300, the plot ends at 282 and the labels start at 288, leaving exactly
  // 12.
  const int y = m_plot.bottom + h / 2 < area.bottom - h ? area.bottom - h : m_plot.bottom + h / 2;
  m_timeLabels = RECT{area.left, y, area.right, area.bottom};
  if (m_plot.right > m_plot.left && m_plot.bottom > m_plot.top) {
    CBrush frame(m_pScheme->GetColor(kColFrame));
    dc->FrameRect(&m_plot, &frame);
    // The fill stays a pixel inside the frame just drawn, which it would otherwise cover.
    RECT inner = {m_plot.left + 1, m_plot.top + 1, m_plot.right - 1, m_plot.bottom - 1};
    dc->FillSolidRect(&inner, m_pScheme->GetColor(kColPlot));
    const int mode = dc->SetBkMode(TRANSPARENT);
    if (h * 4 / 3 < m_plot.bottom - m_plot.top) DrawValueAxis(dc);
    DrawTimeAxis(dc);
    dc->SetBkMode(mode);
  }
  // Before any volume has come in the upper end is 0, and the empty plot is shown without lines.
  if (m_upper > 0) DrawSeriesLines(dc, clip);
}

// The screen and DrawBackground share this routine; printing only shifts the top rows by a pixel.
// The legend is laid out first, since the chart takes what is left under it.
void CTickBAChartWnd::Paint(CDC* dc, const RECT& clip, BOOL printing) {
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&clip, m_pScheme->GetColor(kColBack));
  if (!IsPaneReady()) return;
  CTickModeData* md = GetTickModeData();
  if (GetSeriesKind() < 0) {
    // The buttons are child windows and would stay over the notice. LayoutModeButtons, which hides
    // them in other cases, is not reached on this path.
    for (CGoxTwoStateBtn& b : m_modeButtons)
      if (b.m_hWnd) b.ShowWindow(SW_HIDE);
    CFontRef* font = md ? md->GetLargerFont(1) : nullptr;
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kColNotice));
    const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kColBack));
    dc->ExtTextOut(client.left, client.top, ETO_CLIPPED | ETO_OPAQUE, &client, NotOfferedNotice(), nullptr);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    return;
  }
  if (!md) return;
  const int textH = GetFontHeight(dc, 0, FALSE, FALSE) + 2;
  CClientDC measure(this);
  const int bandH = std::max({textH, GetFontHeight(dc, 1, TRUE, FALSE), 18});
  const RECT band = {client.left, client.top + (printing ? 2 : 1), client.right, client.top + bandH + (printing ? 2 : 1)};
  RECT legend = {ValueAxisWidth(&measure), client.top + (printing ? 1 : 0), client.right, client.top + textH};
  // When the source buttons are shown they take the top row, and the legend moves to a row below
  // them.
  if (LayoutModeButtons(band)) legend = RECT{legend.left, band.bottom + 2, client.right, band.bottom + 2 + textH};
  DrawLegend(dc, legend);
  const RECT chart = {client.left, legend.bottom, client.right, client.bottom};
  DrawChart(dc, chart, clip);
}

CString CTickBAChartWnd::TimedSymbol() {
  CString id;
  if (CStockKey* key = GetStockKey()) key->GetID(id);
  return id;
}

void CTickBAChartWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  CPaintStepTimer timer;
  const RECT box = PaintBox(dc);
  // The picture is built off the screen and copied in one go, so clearing the background does not
  // flicker.
  PaintThroughMemDC(dc, box, [&](CDC* target) { Paint(target, box, FALSE); });
  // The tool's rubber band goes over the copied picture.
  DrawToolFeedback(dc);
  if (timer.IsOn())
    timer.LogIfOver("[%s]TickBAChartWnd OnDraw over elapse([%d]millisecs)!", TimedSymbol().GetString(), timer.ElapsedMs());
}

void CTickBAChartWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_pScheme || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  Paint(dc, client, TRUE);
}

// ---- Data --------------------------------------------------------------------------------------

void CTickBAChartWnd::Repaint() {
  if (!m_hWnd) return;
  // While the splitter is dragged the pane is just marked, which saves a full paint for each step
  // of the drag.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

// Repaints the part of the plot that a new deal changes. The last line segment starts at an
// earlier bar, so the strip has to reach back to it.
void CTickBAChartWnd::InvalidateNewestBars() {
  m_lastStrip = RECT{};
  if (!GetStockKey() || GetSeriesKind() < 0 || m_bars.empty() || !m_hWnd) return;
  const int newest = static_cast<int>(m_bars.size()) - 1;
  const int nx = BarToX(newest, m_plot);
  int left = m_plot.left;
  for (int i = newest - 1; i >= 0; --i) {
    const int x = BarToX(i, m_plot);
    // Bars in the same or the neighbouring pixel are passed over. With the newest at 400 and
    // others at 399 and 397, the strip starts at 397 and ends at 402.
    if (x < nx - 1) {
      left = x;
      break;
    }
  }
  m_lastStrip = RECT{std::max(left, static_cast<int>(m_plot.left)), m_plot.top, std::min(nx + 2, static_cast<int>(m_plot.right)),
                     m_plot.bottom};
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else InvalidateRect(&m_lastStrip, TRUE);
}

BOOL CTickBAChartWnd::IsNotifyForThisSymbol(int kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  const int series = GetSeriesKind();
  if (!key || series < 0 || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  auto matches = [&](const CString& sym) {
    // A symbol can be known by two ids, and either one counts; case is ignored. An empty read id
    // is left out, or it would match an empty symbol.
    return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
  };
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    // For this kind the data is plain text, not a record, so rec must not be read here.
    case HALPS_SUNRISE: return matches(CString(reinterpret_cast<const char*>(data)));
    case HALPS_SYMBOLTICK: {
      if (!matches(CString(rec->Symbol()))) return FALSE;
      // The count comes with the record; it is held to the maximum so that the loop does not read
      // past the list. No entries at all is taken as a change in any series.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (n == 0) return TRUE;
      // The statistics move with the symbol's deals: they are asked again on those.
      for (int i = 0; i < n; ++i) {
        const int id = rec->GetInt16(24 + 2 * i);
        if (id == series || (series == kStatOwn && id == TS_TICK)) return TRUE;
        if (id == kStatMarket && m_nSourceMode == 2 && HasSubMarketMode()) return TRUE;
      }
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: return matches(CString(rec->Symbol())) && rec->GetInt16(20) == series;
    default: return FALSE;
  }
}

// The order counts: the series is asked for, the period times are loaded, and only then are the
// bars built, because building drops entries by those times.
void CTickBAChartWnd::OnSymbolChanged() {
  m_lower = m_upper = 0;
  m_bars.clear();
  AskSeries();
  LoadPeriodTimes();
  RebuildBars(TRUE);
  HandNewestToTool(FALSE);
  if (m_hWnd) Invalidate();
}

void CTickBAChartWnd::OnShowChanged(BOOL show) {
  // Everything is loaded again on showing.
  if (show) OnSymbolChanged();
}

// Builds the bars from what the symbol already holds, without asking for the series. A tool bound
// here is released and bound again before the bars are cleared, and then follows the last bar.
void CTickBAChartWnd::RedrawNow() {
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
    SetFollowLastBar(TRUE);
  }
  m_lower = m_upper = 0;
  m_bars.clear();
  LoadPeriodTimes();
  RebuildBars(TRUE);
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

void CTickBAChartWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CPaintStepTimer timer;
  HandleDataNotify(kind, data, mine);
  if (timer.IsOn())
    timer.LogIfOver("[%s]TickBAChartWnd OnHalpDataNotify over elapse([%d]millisecs, message=[%d])!",
                    TimedSymbol().GetString(), timer.ElapsedMs(), static_cast<int>(kind));
}

void CTickBAChartWnd::HandleDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    if (m_hWnd) Invalidate();
    return;
  }
  switch (kind) {
    case 1:
    case 2:
      // Only asks for the data. The bars are not touched here; the tick and list notifications
      // below rebuild them.
      if (mine) AskSeries();
      return;
    case HALPS_SUNRISE:
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!IsNotifyForThisSymbol(static_cast<int>(kind), data)) return;
      // A new day or a changed list makes the bars' stored entry positions meaningless, so nothing
      // of them is kept.
      m_lower = m_upper = 0;
      m_bars.clear();
      LoadPeriodTimes();
      RebuildBars(TRUE);
      m_lastStrip = RECT{};
      Repaint();
      HandNewestToTool(TRUE);
      return;
    case HALPS_SYMBOLTICK: {
      if (!IsNotifyForThisSymbol(static_cast<int>(kind), data)) return;
      // The statistics are asked for before the rebuild, which reads them at once.
      if (GetSeriesKind() == kStatOwn) AskSeries();
      const double lo = m_lower, hi = m_upper;
      if (!RebuildBars(FALSE)) return;
      // A new range moves each point of the curves, so the whole chart is painted. With the same
      // range the strip at the newest bars is enough.
      if (lo != m_lower || hi != m_upper) {
        m_lastStrip = RECT{};
        Repaint();
      } else {
        InvalidateNewestBars();
        HandNewestToTool(TRUE);
      }
      return;
    }
    default: return;
  }
}

// ---- The source buttons ------------------------------------------------------------------------

int CTickBAChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  if (CTickModeData* md = GetTickModeData()) m_nSourceMode = md->GetSubMarket();
  // The buttons are created without a size; LayoutModeButtons places them during painting.
  const RECT none = {};
  for (int i = 0; i < 2; ++i) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER;
    // The ids run on from kIdWhole and must stay within the command range in the message map, or
    // clicks would not reach OnModeButton.
    if (!m_modeButtons[i].Create("", style, none, this, kIdWhole + static_cast<UINT>(i))) return -1;
    m_modeButtons[i].SetDisplayStyle(2, TRUE);
  }
  LoadModePictures();
  for (CGoxTwoStateBtn& b : m_modeButtons) b.ShowWindow(HasSubMarketMode() ? SW_SHOW : SW_HIDE);
  return 0;
}

// The two sources' pictures in the colour style shown (styles above 5 as 3).
void CTickBAChartWnd::LoadModePictures() {
  int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style < 0) style = 0;
  if (style > 5) style = 3;
  // Painting calls this each time the buttons are laid out; the pictures are loaded again only
  // when the style differs from the one last used.
  if (style == m_nPictureStyle) return;
  m_nPictureStyle = style;
  // Each source has one picture per style under consecutive ids, so the style is simply added to
  // the first.
  const UINT ids[2] = {kBmpOwnSource + static_cast<UINT>(style), kBmpLessSource + static_cast<UINT>(style)};
  for (int i = 0; i < 2; ++i) {
    if (!m_modeButtons[i].m_hWnd) continue;
    m_modeButtons[i].SetBitmap(ids[i], i == 0 ? 32 : 64, 16, 0, RGB(192, 192, 192));
    m_modeButtons[i].Invalidate();
  }
}

// Called while painting. TRUE tells Paint that the band is taken, so the legend must go below it.
BOOL CTickBAChartWnd::LayoutModeButtons(RECT band) {
  if (!m_modeButtons[0].m_hWnd || !m_modeButtons[1].m_hWnd || band.right <= band.left || band.bottom <= band.top ||
      !GetStockKey())
    return FALSE;
  if (!HasSubMarketMode()) {
    for (CGoxTwoStateBtn& b : m_modeButtons) b.ShowWindow(SW_HIDE);
    return FALSE;
  }
  // At least 18 pixels, less one above and one below, leaves the 16 that the pictures are high.
  band.bottom = band.top + std::max(static_cast<int>(band.bottom - band.top), 18);
  band.top += 1;
  band.bottom -= 1;
  LoadModePictures();
  m_modeButtons[0].MoveWindow(band.left + 2, band.top, 32, band.bottom - band.top);
  m_modeButtons[1].MoveWindow(band.left + 38, band.top, 64, band.bottom - band.top);
  for (CGoxTwoStateBtn& b : m_modeButtons) b.ShowWindow(SW_SHOW);
  // The chosen source's button is held down.
  m_modeButtons[0].SetCheck(m_nSourceMode != 2 ? 1 : 0);
  m_modeButtons[1].SetCheck(m_nSourceMode == 2 ? 1 : 0);
  return TRUE;
}

// Stores the choice in the settings, where OnCreate finds it, and asks for the series the new
// source needs before reading them. The bars are rebuilt from nothing, since totals of the two
// sources must not mix.
void CTickBAChartWnd::SelectSourceMode(int mode) {
  if (!m_modeButtons[0].m_hWnd || (mode != 1 && mode != 2) || mode == m_nSourceMode) return;
  m_nSourceMode = mode;
  if (CTickModeData* md = GetTickModeData()) md->SetSubMarket(mode);
  AskSeries();
  RebuildBars(TRUE);
  if (m_hWnd) Invalidate();
}

void CTickBAChartWnd::OnModeButton(UINT id) {
  // The click gives the keyboard focus to the pane, so that keys go there and not to the button.
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->m_hWnd) pane->SetFocus();
  SelectSourceMode(id == kIdWhole ? 1 : 2);
}
