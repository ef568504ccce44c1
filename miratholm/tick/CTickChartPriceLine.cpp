// The intraday chart's minute price line in its styles (Chart 1 and 2 the line with each minute's
// reach beyond the minute before, 4 the closes only, 6 and 5 without seconds buckets each minute
// as a full bar): a lead-in at the reference price up to the first minute, then each minute
// drawn one behind with the pen of its direction, the last one with a short tail.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr int kColLineFlat = 78, kColLineUp = 76, kColLineDown = 77;

bool Value(long v) { return v != kTickNoValue && v != static_cast<long>(0x80000000u); }

bool InSession(const TickSessionTable& s, unsigned t) {
  t = TickSessionTime(s, t);
  for (int i = 0; i < s.Count(); ++i)
    if (t >= s.starts[static_cast<size_t>(i)] && t <= s.ends[static_cast<size_t>(i)]) return true;
  return false;
}

using Bar = CTickChartWnd::PriceBar;
}  // namespace

void CTickChartWnd::DrawMinPrice(CDC* dc, CStockKey* key, const RECT& p) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
  if (!dc || !md || !scheme || !key || m_sessions.Count() == 0 || n <= 0) return;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  int ref = GetReferencePrice(key);
  if (!Value(ref)) ref = m_nPriceBottom + (m_nPriceTop - m_nPriceBottom) / 2;
  auto yOf = [&](long price) { return PriceY(price, p); };
  int first = -1;
  for (int i = 0; i < n && first < 0; ++i) {
    const long t = GetTickField(key, m_nQuoteSeries, i, SF_TIME);
    if (Value(t) && t != 0 && IsValidPrice(GetTickField(key, m_nQuoteSeries, i, SF_BARCLOSE), type, sub) &&
        InSession(m_sessions, static_cast<unsigned>(t)))
      first = i;
  }
  if (first < 0) return;
  const int leadEnd = XOfTime(static_cast<unsigned>(GetTickField(key, m_nQuoteSeries, first, SF_TIME)), p);
  // The minutes as pixels, in order (a minute left of the one before is left out).
  std::vector<Bar> bars;
  std::vector<long> closes;
  bars.reserve(static_cast<size_t>(n - first));
  bool inside = false;
  for (int i = first; i < n; ++i) {
    const long t = GetTickField(key, m_nQuoteSeries, i, SF_TIME);
    if (!Value(t) || t == 0) continue;
    if (!inside && !InSession(m_sessions, static_cast<unsigned>(t))) continue;
    inside = true;
    long close = GetTickField(key, m_nQuoteSeries, i, SF_BARCLOSE);
    if (!IsValidPrice(static_cast<int>(close), type, sub)) continue;
    long open = GetTickField(key, m_nQuoteSeries, i, SF_BAROPEN);
    long high = GetTickField(key, m_nQuoteSeries, i, SF_BARHIGH);
    long low = GetTickField(key, m_nQuoteSeries, i, SF_BARLOW);
    if (!IsValidPrice(static_cast<int>(open), type, sub)) open = close;
    if (!IsValidPrice(static_cast<int>(high), type, sub)) high = std::max(close, open);
    if (!IsValidPrice(static_cast<int>(low), type, sub)) low = std::min(close, open);
    const Bar bar{XOfTime(static_cast<unsigned>(t), p), yOf(open), yOf(high), yOf(low), yOf(close)};
    if (bar.x < 1 || bar.close < 1 || (!bars.empty() && bar.x < bars.back().x) || bar.x < leadEnd) continue;
    bars.push_back(bar);
    closes.push_back(close);
  }
  DrawPriceBars(dc, p, bars, closes, leadEnd, ref, md->GetChart(), FALSE);
}

void CTickChartWnd::DrawSecsPrice(CDC* dc, CStockKey* key, const RECT& p) {
  CTickModeData* md = GetTickModeData();
  const unsigned total = m_sessions.TotalLength();
  if (!dc || !md || !key || m_sessions.Count() == 0 || total == 0) return;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  int ref = GetReferencePrice(key);
  if (!Value(ref)) ref = m_nPriceBottom + (m_nPriceTop - m_nPriceBottom) / 2;
  auto yOf = [&](long price) { return PriceY(price, p); };
  // Each filled bucket as a bar at its place along the day, in order.
  std::vector<Bar> bars;
  std::vector<long> closes;
  int leadEnd = INT_MIN;
  for (int i = 0; i < m_nUsedBuckets && i < static_cast<int>(m_uiBuckets.size()); ++i) {
    const CSecsBucket& b = m_uiBuckets[static_cast<size_t>(i)];
    if (!b.InUse() || !IsValidPrice(static_cast<int>(b.nClose), type, sub)) continue;
    const long close = b.nClose;
    const long open = IsValidPrice(static_cast<int>(b.nOpen), type, sub) ? b.nOpen : close;
    const long high = IsValidPrice(static_cast<int>(b.nHigh), type, sub) ? b.nHigh : std::max(close, open);
    const long low = IsValidPrice(static_cast<int>(b.nLow), type, sub) ? b.nLow : std::min(close, open);
    const int x = static_cast<int>(p.left + static_cast<int64_t>(p.right - 1 - p.left) * i * m_nMergeSecs / total);
    if (leadEnd == INT_MIN) leadEnd = x;
    const Bar bar{x, yOf(open), yOf(high), yOf(low), yOf(close)};
    if (bar.x < 1 || bar.close < 1 || (!bars.empty() && bar.x < bars.back().x)) continue;
    bars.push_back(bar);
    closes.push_back(close);
  }
  if (leadEnd == INT_MIN) return;
  // Every bucket is a full bar, drawn with flat line ends so that narrow buckets stay apart.
  DrawPriceBars(dc, p, bars, closes, leadEnd, ref, 5, TRUE);
}

void CTickChartWnd::DrawPriceBars(CDC* dc, const RECT& p, const std::vector<PriceBar>& bars,
                                  const std::vector<long>& closes, int leadEnd, int ref, int style, BOOL flatEnds) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !scheme || bars.empty() || bars.size() != closes.size()) return;
  const int width = md ? std::clamp(md->GetLineWidth(), 1, 4) : 1;
  const bool byDirection = !md || md->GetLineColor() == 2;
  const COLORREF flatColour = scheme->GetColor(kColLineFlat);
  const COLORREF upColour = byDirection ? scheme->GetColor(kColLineUp) : flatColour;
  const COLORREF downColour = byDirection ? scheme->GetColor(kColLineDown) : flatColour;
  const int penStyle = flatEnds ? PS_SOLID | PS_ENDCAP_FLAT : PS_SOLID;
  CPen flat(penStyle, width, flatColour);
  CPen up(penStyle, width, upColour);
  CPen down(penStyle, width, downColour);
  CPenSelector ps(dc, &flat);
  auto yOf = [&](long price) { return PriceY(price, p); };
  // The lead-in: at the reference price from the first session's start to the first bar.
  const int y0 = yOf(ref);
  const int x0 = LeadInX(p);
  // Segments of one pen in a row go out as one polyline: a wide pen's joins are then made once
  // and a full repaint does not fill a polygon for every minute.
  std::vector<POINT> run;
  CPen* pen = &flat;
  COLORREF colour = flatColour;
  auto flush = [&] {
    if (run.size() >= 2) dc->Polyline(run.data(), static_cast<int>(run.size()));
    if (!run.empty()) run.erase(run.begin(), run.end() - 1);
  };
  auto moveTo = [&](int x, int y) {
    flush();
    run.assign(1, POINT{x, y});
  };
  auto lineTo = [&](int x, int y) {
    if (!run.empty() && run.back().x == x && run.back().y == y) return;
    // A point going on straight up, down or across from the two before replaces the last one.
    if (run.size() >= 2) {
      const POINT a = run[run.size() - 2];
      POINT& b = run.back();
      if ((a.x == b.x && b.x == x && (b.y - a.y) * (y - b.y) >= 0) ||
          (a.y == b.y && b.y == y && (b.x - a.x) * (x - b.x) >= 0)) {
        b = POINT{x, y};
        return;
      }
    }
    run.push_back(POINT{x, y});
  };
  auto penFor = [&](long a, long b) {
    if (!byDirection) return;
    CPen* want = b < a ? &down : b > a ? &up : &flat;
    if (want == pen) return;
    flush();
    pen = want;
    colour = b < a ? downColour : b > a ? upColour : flatColour;
    dc->SelectObject(pen);
  };
  // A minute's whole range: the pen's stroke from its high to its low as a filled column, the
  // line going on from its open to its close inside it.
  auto stroke = [&](const Bar& b) {
    lineTo(b.x, b.open);
    const int left = b.x - (width - 1) / 2;
    dc->FillSolidRect(left, b.high - (width - 1) / 2, width, b.low + 1 - b.high + width - 1, colour);
    lineTo(b.x, b.close);
  };
  // Only the minutes that meet the part being painted are drawn: a new deal repaints a narrow
  // stretch at the right. The minute before the first drawn one gives its start, the two before
  // that its pen and reach.
  const int margin = 2 * width + 2;
  size_t from = 0;
  while (from + 1 < bars.size() && bars[from + 1].x < m_rcBox.left - margin) ++from;
  const Bar lead{leadEnd, y0, y0, y0, y0};
  auto barAt = [&](ptrdiff_t k) { return k < 0 ? lead : bars[static_cast<size_t>(k)]; };
  auto closeAt = [&](ptrdiff_t k) { return k < 0 ? static_cast<long>(ref) : closes[static_cast<size_t>(k)]; };
  const ptrdiff_t start = static_cast<ptrdiff_t>(from) - 1;  // the minute the pen starts at
  Bar prev = barAt(start);
  const Bar before = barAt(start - 1);
  int envHigh = style == 4 ? before.close : before.high, envLow = style == 4 ? before.close : before.low;
  if (start - 1 < 0) envHigh = envLow = y0;
  long prevClose = closeAt(start), closeBefore = closeAt(start - 1);
  if (start < 0) {
    moveTo(x0, y0);
    lineTo(leadEnd, y0);
  } else {
    // Far left of the part being painted: where the pen stood there leaves no mark inside it.
    moveTo(prev.x, prev.close);
  }
  bool drew = start >= 0;
  for (size_t k = from; k < bars.size(); ++k) {
    const Bar& bar = bars[k];
    // The minute before is drawn now, one behind, with the pen of its own direction.
    penFor(closeBefore, prevClose);
    if (style == 4) {
      lineTo(prev.x, prev.close);
    } else if (style == 6 || style == 5) {
      stroke(prev);
    } else if (!drew && k == 0) {
      lineTo(prev.x, prev.close + 1);  // the lead-in's end: a one-pixel stroke
      moveTo(prev.x, prev.close);
    } else if (prev.high < envHigh && prev.low > envLow) {
      stroke(prev);
    } else if (prev.high < envHigh) {
      lineTo(prev.x, prev.high);
    } else if (prev.low > envLow) {
      lineTo(prev.x, prev.low);
    } else {
      lineTo(prev.x, prev.close);
    }
    drew = true;
    // Every later segment starts right of the part being painted.
    if (prev.x > m_rcBox.right + margin) {
      flush();
      return;
    }
    envHigh = style == 4 ? prev.close : prev.high;
    envLow = style == 4 ? prev.close : prev.low;
    closeBefore = prevClose;
    prevClose = closes[k];
    prev = bar;
  }
  // The newest minute: a full bar with a short tail, so that its close shows.
  penFor(closeBefore, prevClose);
  if (style == 4) {
    lineTo(prev.x, prev.close);
    flush();
    return;
  }
  stroke(prev);
  if (style == 5 || style == 6 || drew) {
    int tail = (width + 1) / 2 + 2;
    if (prev.x + tail > p.right - 1) tail = prev.x < p.right ? static_cast<int>(p.right) - prev.x - 1 : 0;
    lineTo(prev.x + tail, prev.close);
  }
  flush();
}

void CTickChartWnd::DrawTickPrice(CDC* dc, CStockKey* key, const RECT& p) {
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !scheme || !key || m_nFirstTick < 0) return;
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  if (m_nFirstTick >= n) return;
  CTickModeData* md = GetTickModeData();
  const int width = md ? std::clamp(md->GetLineWidth(), 1, 4) : 1;
  const bool byDirection = !md || md->GetLineColor() == 2;
  const COLORREF flatColour = scheme->GetColor(kColLineFlat);
  CPen flat(PS_SOLID, width, flatColour);
  CPen up(PS_SOLID, width, byDirection ? scheme->GetColor(kColLineUp) : flatColour);
  CPen down(PS_SOLID, width, byDirection ? scheme->GetColor(kColLineDown) : flatColour);
  CPenSelector ps(dc, &flat);
  bool started = false;
  int prevX = 0, prevY = 0;
  long prevPrice = 0;
  for (int i = m_nFirstTick; i < n; ++i) {
    if (IsTickExcluded(i)) continue;
    const long price = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    if (price == 0 || !Value(price)) continue;
    const int x = XOfTick(i, p), y = PriceY(price, p);
    if (started && x >= 0 && y >= 0 && x < prevX) continue;  // a late deal left of the line
    if (!started || x == 0 || y == 0 || prevY == 0 || x < 0 || y < 0) {
      // The line starts anew here; a point off the area only carries the line on.
      dc->MoveTo(x, y);
    } else {
      dc->SelectObject(price < prevPrice ? &down : price > prevPrice ? &up : &flat);
      dc->LineTo(x, y);
    }
    started = true;
    prevX = x;
    prevY = y;
    prevPrice = price;
  }
}
