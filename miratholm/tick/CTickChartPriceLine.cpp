// The intraday chart's minute price line in its styles (Chart 1 and 2 the line with each minute's
// reach beyond the minute before, 4 the closes only, 6 and 5 without seconds buckets each minute
// as a full bar): a lead-in at the reference price up to the first minute, then each minute
// drawn one behind with the pen of its direction, the last one with a short tail.
#include <algorithm>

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

// One minute as pixels.
struct Bar {
  int x = 0, open = 0, high = 0, low = 0, close = 0;
};
}  // namespace

void CTickChartWnd::DrawMinPrice(CDC* dc, CStockKey* key, const RECT& p) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
  if (!dc || !md || !scheme || !key || m_sessions.Count() == 0 || n <= 0) return;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  int ref = GetReferencePrice(key);
  if (!Value(ref)) ref = m_nPriceBottom + (m_nPriceTop - m_nPriceBottom) / 2;
  const int style = md->GetChart();
  const int width = std::clamp(md->GetLineWidth(), 1, 4);
  const bool byDirection = md->GetLineColor() == 2;
  CPen flat(PS_SOLID, width, scheme->GetColor(kColLineFlat));
  CPen up(PS_SOLID, width, scheme->GetColor(byDirection ? kColLineUp : kColLineFlat));
  CPen down(PS_SOLID, width, scheme->GetColor(byDirection ? kColLineDown : kColLineFlat));
  CPenSelector ps(dc, &flat);
  auto yOf = [&](long price) { return TickValueToY(price, m_nPriceBottom, m_nPriceTop, p.top, p.bottom); };
  auto penFor = [&](long a, long b) { dc->SelectObject(b < a ? &down : b > a ? &up : &flat); };
  auto stroke = [&](const Bar& b) {
    dc->LineTo(b.x, b.open);
    dc->MoveTo(b.x, b.high);
    dc->LineTo(b.x, b.low + 1);
    dc->MoveTo(b.x, b.close);
  };
  // The lead-in: at the reference price from the first session's start to the first minute.
  const int y0 = yOf(ref);
  const int x0 = XOfTime(m_sessions.starts.front(), p);
  dc->MoveTo(x0, y0);
  int first = -1;
  for (int i = 0; i < n && first < 0; ++i) {
    const long t = GetTickField(key, m_nQuoteSeries, i, SF_TIME);
    if (Value(t) && t != 0 && IsValidPrice(GetTickField(key, m_nQuoteSeries, i, SF_BARCLOSE), type, sub) &&
        InSession(m_sessions, static_cast<unsigned>(t)))
      first = i;
  }
  if (first < 0) return;
  const int leadEnd = XOfTime(static_cast<unsigned>(GetTickField(key, m_nQuoteSeries, first, SF_TIME)), p);
  dc->LineTo(leadEnd, y0);
  Bar prev{leadEnd, y0, y0, y0, y0};
  int envHigh = y0, envLow = y0;
  long prevClose = ref, closeBefore = ref;
  bool drew = false, inside = false;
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
    if (bar.x < 1 || bar.close < 1 || bar.x < prev.x) continue;
    // The minute before is drawn now, one behind, with the pen of its own direction.
    penFor(closeBefore, prevClose);
    if (style == 4) {
      dc->LineTo(prev.x, prev.close);
    } else if (style == 6 || style == 5) {
      stroke(prev);
    } else if (!drew && i == first) {
      dc->MoveTo(prev.x, prev.close);  // the lead-in's end: a one-pixel stroke
      dc->LineTo(prev.x, prev.close + 1);
      dc->MoveTo(prev.x, prev.close);
    } else if (prev.high < envHigh && prev.low > envLow) {
      stroke(prev);
    } else if (prev.high < envHigh) {
      dc->LineTo(prev.x, prev.high);
    } else if (prev.low > envLow) {
      dc->LineTo(prev.x, prev.low);
    } else {
      dc->LineTo(prev.x, prev.close);
    }
    drew = true;
    envHigh = style == 4 ? prev.close : prev.high;
    envLow = style == 4 ? prev.close : prev.low;
    closeBefore = prevClose;
    prevClose = close;
    prev = bar;
  }
  // The newest minute: a full bar with a short tail, so that its close shows.
  penFor(closeBefore, prevClose);
  if (style == 4) {
    dc->LineTo(prev.x, prev.close);
    return;
  }
  stroke(prev);
  if (style == 5 || style == 6 || drew) {
    int tail = (width + 1) / 2 + 2;
    if (prev.x + tail > p.right - 1) tail = prev.x < p.right ? static_cast<int>(p.right) - prev.x - 1 : 0;
    dc->LineTo(prev.x + tail, prev.close);
  }
}
