// The intraday chart's compare symbols: one line per shown symbol of the pane's active compare
// list (benchmark indices or related symbols) on the chart's price scale, the keys behind them,
// and the tool tip that names the lines under the mouse.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr int kColBenchFirst = 79;
constexpr int kColBenchMore = 88;
bool Value(long v) { return v != kTickNoValue; }
}  // namespace

BOOL TickSegmentCrossesBox(int x1, int y1, int x2, int y2, const RECT& box) {
  const POINT corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
  int count = 0;
  for (const POINT& c : corners) {
    const long long d = static_cast<long long>(c.x - x1) * (y2 - y1) - static_cast<long long>(c.y - y1) * (x2 - x1);
    count += d > 0 ? 1 : d < 0 ? -1 : 0;
  }
  return count != 4 && count != -4 && std::max(y1, y2) >= box.top && box.bottom >= std::min(y1, y2);
}

int CTickChartWnd::GetCompareListIndex() {
  auto* pane = dynamic_cast<CTickPaneWnd*>(GetOwnerPane());
  return pane ? pane->GetCompareIndex() : 0;
}

void CTickChartWnd::ReleaseCompareKeys() {
  for (CStockKey* k : m_compareKeys) delete k;
  m_compareKeys.clear();
  m_compareDrawn.clear();
}

BOOL CTickChartWnd::AddCompareKey(const CString& symbol) {
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (!mgr || symbol.IsEmpty() || !mgr->CreateStockKey(symbol, &key, TRUE) || !key) return FALSE;
  key->UpdateQuote();
  key->UpdateTick(m_nMainSeries, 0, 0);
  key->UpdateTick(kEventSeries, 0, 0);
  key->UpdateTick(m_nQuoteSeries, 0, 0);
  m_compareKeys.push_back(key);
  return TRUE;
}

BOOL CTickChartWnd::ReloadCompareKeys() {
  ReleaseCompareKeys();
  CTickModeData* md = GetTickModeData();
  auto* pane = dynamic_cast<CTickPaneWnd*>(GetOwnerPane());
  if (!md || !pane) return FALSE;
  const CCompareSymbolList& list = pane->GetCompareList(pane->GetCompareIndex());
  if (list.GetCount() == 0 || !md->GetShowBenchmark()) return TRUE;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.IsShown(i)) AddCompareKey(list.GetSymbolAt(i));
  // The next full paint draws every line whole.
  m_compareDrawn.clear();
  for (CStockKey* k : m_compareKeys) m_compareDrawn.push_back(k ? k->GetTickCurrentIndex(m_nQuoteSeries) : 0);
  return TRUE;
}

double CTickChartWnd::ScaleCompareValue(CStockKey* compare, double value) {
  CStockKey* key = GetStockKey();
  if (!compare || !key) return 0;
  switch (GetCompareListIndex()) {
    case 0: {
      const int mine = GetReferencePrice(key), theirs = GetReferencePrice(compare);
      if (!Value(mine) || !Value(theirs) || theirs == 0) return 0;
      return value * mine / theirs;
    }
    case 1:
      return value * std::pow(10.0, key->GetDecimalPt()) / std::pow(10.0, compare->GetDecimalPt());
    default:
      return 0;
  }
}

std::vector<POINT> CTickChartWnd::LinePoints(CStockKey* key, const RECT& p, BOOL compare) {
  std::vector<POINT> pts;
  if (!key || m_bTickAxis || (m_nPriceTop == 0 && m_nPriceBottom == 0)) return pts;
  auto y = [&](double price) {
    return PriceY(static_cast<int64_t>(price), p);
  };
  auto scaled = [&](long price) { return compare ? ScaleCompareValue(key, price) : static_cast<double>(price); };
  if (IsSecsMode()) {
    const unsigned total = m_sessions.TotalLength();
    if (!total || m_nMergeSecs <= 0) return pts;
    const int n = key->GetTickCurrentIndex(m_nMainSeries);
    for (int i = 0; i < n; ++i) {
      const long t = key->GetTickField(m_nMainSeries, i, SF_TIME), price = key->GetTickField(m_nMainSeries, i, SF_PRICE);
      if (!Value(t) || t <= 0 || !Value(price) || price <= 0) continue;
      const int k = SecsBucketOfTime(m_sessions, m_nMergeSecs, static_cast<unsigned>(t));
      if (k < 0) continue;
      const POINT pt = {static_cast<int>(p.left + static_cast<int64_t>(p.right - 1 - p.left) * k * m_nMergeSecs / total),
                        y(scaled(price))};
      if (!pts.empty() && pt.x < pts.back().x) continue;
      pts.push_back(pt);
    }
    return pts;
  }
  const int n = key->GetTickCurrentIndex(m_nQuoteSeries);
  for (int i = 0; i < n; ++i) {
    const long t = key->GetTickField(m_nQuoteSeries, i, SF_TIME), price = key->GetTickField(m_nQuoteSeries, i, SF_BARCLOSE);
    if (!Value(t) || t <= 0 || !Value(price) || price <= 0) continue;
    // A compare symbol may deal on past the chart's one session: those records fall left of the
    // line and are left out.
    const int x = compare ? TickTimeToX(m_sessions, static_cast<unsigned>(t), p.left + TimeInset(p), p.right, true)
                          : XOfTime(static_cast<unsigned>(t), p);
    const POINT pt = {x, y(scaled(price))};
    if (pt.x <= 0 || pt.y <= 0 || (!pts.empty() && pt.x < pts.back().x)) continue;
    pts.push_back(pt);
  }
  return pts;
}

void CTickChartWnd::DrawBenchMarks(CDC* dc, const TickChartLayout& l) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  CStockKey* key = GetStockKey();
  if (!dc || !md || !scheme || !key || !md->GetShowBenchmark() || m_compareKeys.empty() || m_sessions.Count() == 0) return;
  const long date = key->GetField(3);
  const int lineWidth = std::clamp(md->GetLineWidth(), 1, 4);
  for (size_t i = 0; i < m_compareKeys.size(); ++i) {
    CStockKey* c = m_compareKeys[i];
    if (!c || c->GetField(3) != date || !Value(GetReferencePrice(c))) continue;
    std::vector<POINT> pts = LinePoints(c, l.pricePlot, TRUE);
    if (pts.empty()) continue;
    // The line leads in from the first session's start at the symbol's own reference price on
    // the chart's scale: the chart's reference line for a benchmark, its rescaled level for a
    // related symbol.
    if (!IsSecsMode()) {
      const double ref = ScaleCompareValue(c, GetReferencePrice(c));
      if (ref > 0)
        pts.insert(pts.begin(), POINT{LeadInX(l.pricePlot), PriceY(static_cast<int64_t>(ref), l.pricePlot)});
    }
    const int colour = i < 10 ? kColBenchFirst + static_cast<int>(i) : kColBenchMore;
    CPen pen(PS_SOLID, IsSecsMode() ? std::max(1, lineWidth - 1) : lineWidth, scheme->GetColor(colour));
    CPenSelector ps(dc, &pen);
    if (pts.size() == 1) {
      dc->MoveTo(pts[0].x, pts[0].y);
      dc->LineTo(pts[0].x + 1, pts[0].y);
    } else {
      dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    }
  }
}

int CTickChartWnd::HitTestAreaCode(POINT pt) {
  TickChartLayout l;
  CTickModeData* md = GetTickModeData();
  if (!md || !GetLayout(&l)) return 0;
  if (md->GetChart() != 3)
    for (RECT* r : {&l.chart, &l.pricePlot, &l.volumePlot, &l.indicatorPlot})
      if (r->right > r->left) r->left += 10;
  auto in = [&pt](const RECT& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
  // The indicator area lies below the others, within the chart.
  if (!in(l.chart) && !in(l.indicatorPlot)) return 0;
  const BOOL price = in(l.pricePlot), volume = in(l.volumePlot);
  int code = 0;
  if (price) code += 2;
  if (volume) code += 3;
  if (!price && !volume && in(l.indicatorPlot)) code += 4;
  return code;
}

int CTickChartWnd::HitTestLines(const RECT& plot, const RECT& box) {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  auto hit = [&](const std::vector<POINT>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const POINT& a = pts[i];
      if (a.x >= box.left && a.x <= box.right && a.y >= box.top && a.y <= box.bottom) return true;
      if (i > 0) {
        const POINT& b = pts[i - 1];
        if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right) continue;
        if ((a.x != b.x || a.y != b.y) && TickSegmentCrossesBox(b.x, b.y, a.x, a.y, box)) return true;
      }
    }
    return false;
  };
  auto points = [&](CStockKey* k, BOOL compare) {
    if (m_bTickAxis) return TickAxisPoints(k, plot, compare);
    std::vector<POINT> pts = LinePoints(k, plot, compare);
    // Before its first deal a line comes in from the first session's start at its reference
    // price (a compare symbol's brought onto the chart's scale).
    if (!pts.empty() && !IsSecsMode() && m_sessions.Count() > 0 && Value(GetReferencePrice(k))) {
      const double ref = compare ? ScaleCompareValue(k, GetReferencePrice(k)) : GetReferencePrice(k);
      if (ref > 0)
        pts.insert(pts.begin(), POINT{LeadInX(plot), PriceY(static_cast<int64_t>(ref), plot)});
    }
    return pts;
  };
  // On a tick axis only a chart with deals has lines to hit.
  if (m_bTickAxis && GetTickCurrentIndex(key, m_nMainSeries) <= 0) return 0;
  int code = hit(points(key, FALSE)) ? 1 : 0;
  CTickModeData* md = GetTickModeData();
  if (md && md->GetShowBenchmark())
    for (size_t i = 0; i < m_compareKeys.size() && i < 3; ++i)
      if (m_compareKeys[i] && hit(points(m_compareKeys[i], TRUE))) code |= 1 << (2 * (i + 1));
  return code;
}

std::vector<POINT> CTickChartWnd::TickAxisPoints(CStockKey* key, const RECT& p, BOOL compare) {
  std::vector<POINT> pts;
  if (!key || !m_bTickAxis || m_nFirstTick < 0 || (m_nPriceTop == 0 && m_nPriceBottom == 0)) return pts;
  const int step = std::max(m_nTickStep, 1);
  const int n = compare ? key->GetTickCurrentIndex(m_nMainSeries) : GetTickCurrentIndex(key, m_nMainSeries);
  // A deal a column from the first one shown, as the tick axis lays them out.
  for (int i = m_nFirstTick; i < n; ++i) {
    const int x = static_cast<int>(p.left) + 1 + (i - m_nFirstTick) * step;
    if (x >= p.right) break;
    const long price = compare ? key->GetTickField(m_nMainSeries, i, SF_PRICE) : GetTickField(key, m_nMainSeries, i, SF_PRICE);
    if (!Value(price) || price <= 0) continue;
    const double v = compare ? ScaleCompareValue(key, price) : static_cast<double>(price);
    pts.push_back(POINT{x, PriceY(static_cast<int64_t>(v), p)});
  }
  return pts;
}

CString CTickChartWnd::GetLinesTipText(int code) {
  CString text;
  auto add = [&](CStockKey* k) {
    CString name;
    if (!k) return;
    k->GetName(name);
    if (name.IsEmpty()) return;
    if (!text.IsEmpty()) text += "\r\n";
    text += name;
  };
  if (code & 1) add(GetStockKey());
  for (size_t i = 0; i < m_compareKeys.size() && i < 3; ++i)
    if ((code >> (2 * (i + 1))) & 1) add(m_compareKeys[i]);
  return text;
}

INT_PTR CTickChartWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  auto* self = const_cast<CTickChartWnd*>(this);
  TickChartLayout l;
  if (!self->GetStockKey() || !self->GetLayout(&l)) return -1;
  // A CDP mark has its balloon (the hover help), not a tip.
  if (HitTestCdp(point) >= 0) return -1;
  const RECT box = {point.x - 1, point.y - 1, point.x + 1, point.y + 1};
  const int area = self->HitTestAreaCode(POINT{point.x, point.y});
  if (area != 2 && area != 5) return -1;
  const int code = self->HitTestLines(l.pricePlot, box);
  if (!code) return -1;
  // Three pixels further is another tool, so that the tip follows the mouse along the lines.
  // Wide arithmetic: rows past the hundredth pixel would not fit an int.
  const INT_PTR id =
      static_cast<INT_PTR>(((point.y / 3) % 100) * 1000 + ((point.x / 3) % 100) * 10 + area) * 65536 + code;
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    ti->lpszText = LPSTR_TEXTCALLBACK;
    ti->rect = box;
  }
  return id;
}

BOOL CTickChartWnd::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
  if (!hdr) return FALSE;
  // The names stand one a line, and a name's "&" is its own character.
  if (hdr->hwndFrom) {
    ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    const LONG style = ::GetWindowLong(hdr->hwndFrom, GWL_STYLE);
    if (!(style & TTS_NOPREFIX)) ::SetWindowLong(hdr->hwndFrom, GWL_STYLE, style | TTS_NOPREFIX);
  }
  m_strTipText = GetLinesTipText(static_cast<int>(hdr->idFrom & 0xFF));
  if (hdr->code == TTN_NEEDTEXTW) {
    // The whole text in a buffer of the chart's: the notification's own holds 79 characters, too
    // few for the names of several lines.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    const int length = m_strTipText.GetLength();
    std::vector<WCHAR> wide(static_cast<size_t>(length) + 1);
    int n = length == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, m_strTipText, length, wide.data(), length);
    if (n < 0) n = 0;
    m_tipTextW.assign(wide.begin(), wide.begin() + n);
    m_tipTextW.push_back(0);
    info->lpszText = m_tipTextW.data();
    info->szText[0] = 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strTipText));
  }
  if (result) *result = 0;
  if (hdr->hwndFrom) ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}
