// The intraday chart's marks from outside the quote series: the user's alert prices as price
// lines with a caption, and the large background text of the symbol's quote state
// (CTickChartOrders.cpp adds the customer's orders and fills).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/TickPriceGrid.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"

namespace {
// Draws what the intraday chart shows around its price curve: a captioned line at each active
// alert price, the large text of the quote's state, and the odd-lot price line. LoadAlertPrices
// caches the alert prices as text in m_arrAlertPrices; the notification and frame handlers refill
// that cache and invalidate the price plot, and painting reads it. Prices become pixel rows
// through PriceY, which depends on m_nPriceTop and m_nPriceBottom, so the price range has to be
// set before the lines are drawn. A range of 0 to 0 counts as no range.
constexpr UINT kStrAlertCaption = 47357;
constexpr int kColDelayed = 548;
constexpr int kColEndOfDay = 549;
constexpr int kColStateTitle = 152;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Values outside 1 to 255 become '\0' rather than being cut down to another character: 300 would
// otherwise turn into 44, a comma.
char FieldChar(CStockKey* key, int field) {
  const long v = key->GetField(field);
  return v > 0 && v < 256 ? static_cast<char>(v) : '\0';
}
}  // namespace

// h is a negative character height as in LOGFONT, and so is the result. The text gets three times
// that height unless its n characters, each reckoned as wide as it is high, would overflow the
// width. With h = -20 and 10 characters, a width of 800 leaves 80 pixels each and gives -60; a
// width of 400 leaves 40 each and gives -40.
int TickTitleFontHeight(int h, int n, int width) {
  const int height = 3 * h;
  if (n > 0) {
    const int w = width / n;
    if (w < -height) return -w;
  }
  return height;
}

void CTickChartWnd::LoadAlertPrices() {
  // Cleared before the early returns, so a chart without a symbol or alert manager does not keep
  // the previous symbol's lines.
  m_arrAlertPrices.clear();
  CStockKey* key = GetStockKey();
  CGoxAlertMgr* alerts = GoxHostAlertMgr();
  if (!key || !alerts) return;
  CString id;
  key->GetID(id);
  if (id.IsEmpty()) return;
  // The alert service changes the map from its own thread.
  CGoxAlertLock lock = alerts->AlertWLock();
  // The map is used by reference and the iterator points into it, so the lock must stay in scope
  // until the loop has finished copying.
  const GoxAlertMap& map = alerts->AlertMap();
  auto it = map.find(id);
  if (it == map.end()) return;
  for (const GoxAlertItem& a : it->second)
    if (a.nFieldID == GOXALERT_FIELD_PRICE && a.nType == GOXALERT_TYPE_PRICE && a.bActive) m_arrAlertPrices.push_back(a.strPrice);
}

// The record is read by byte offset, and the offset depends on kind: 0 reads an int at the start,
// 3 reads one at byte 72, so a kind 3 record must hold at least 76 bytes. Other kinds are ignored.
LRESULT CTickChartWnd::OnSymbolListChanged(WPARAM kind, LPARAM data) {
  if (!data) return 0;
  const auto* rec = reinterpret_cast<const BYTE*>(data);
  int value = 0;
  if (kind == 0) {
    std::memcpy(&value, rec, sizeof value);
    if (value == 0 && m_hWnd) {
      ResetChartState(FALSE);
      Invalidate(FALSE);
    }
  } else if (kind == 3) {
    std::memcpy(&value, rec + 72, sizeof value);
    if (value == 37) {
      LoadAlertPrices();
      TickChartLayout l;
      if (m_hWnd && GetLayout(&l) && !Empty(l.pricePlot)) InvalidateRect(&l.pricePlot, FALSE);
    }
  }
  return 0;
}

void CTickChartWnd::OnActivateFrame(BOOL active) {
  // The alert dialogs are modal over the frame: their changes show once it is active again.
  if (!active || !m_hWnd || !IsWindowVisible()) return;
  // The old list is kept for comparison, so coming back to the frame with unchanged alerts
  // repaints nothing.
  const std::vector<CString> before = m_arrAlertPrices;
  LoadAlertPrices();
  TickChartLayout l;
  if (before != m_arrAlertPrices && GetLayout(&l) && !Empty(l.pricePlot)) InvalidateRect(&l.pricePlot, FALSE);
}

// Makes no range test of its own: the split scale pins an outside price to the nearer end, the
// other branch passes it on unchanged. Code that must drop outside prices calls PriceToY instead.
int CTickChartWnd::PriceY(int64_t price, const RECT& area) const {
  // Clamping happens in 64 bits before the cast, so a huge price cannot wrap into the range, and
  // the strict comparison gives std::clamp bounds in the right order.
  if (m_nSplitRef != kTickNoValue && m_nPriceTop > m_nPriceBottom)
    return TickAxisSplitPriceToY(static_cast<int>(std::clamp<int64_t>(price, m_nPriceBottom, m_nPriceTop)), area.top,
                                 area.bottom, m_nPriceTop, m_nPriceBottom, m_nSplitRef, 9);
  return TickValueToY(price, m_nPriceBottom, m_nPriceTop, area.top, area.bottom);
}

// Both ends of the range count as inside: with 9000 to 11000, a price of 11000 gets a row and
// 11001 gets kTickNoValue, on which the callers draw nothing.
int CTickChartWnd::PriceToY(int price, const RECT& area) const {
  if ((m_nPriceTop == 0 && m_nPriceBottom == 0) || price < m_nPriceBottom || price > m_nPriceTop) return kTickNoValue;
  return PriceY(price, area);
}

int CTickChartWnd::DrawPriceLine(CDC* dc, const RECT& area, int price, COLORREF colour, BOOL noLabel,
                                 const CString& caption) {
  CStockKey* key = GetStockKey();
  if (!dc || !key || !GetTickModeData() || Empty(area)) return kTickNoValue;
  const int y = PriceToY(price, area);
  if (y == kTickNoValue) return kTickNoValue;
  dc->FillSolidRect(area.left + 1, y, area.right - area.left - 2, 1, colour);
  if (!noLabel) DrawPriceLineLabel(dc, key, area, y, price, colour, caption);
  return y;
}

void CTickChartWnd::DrawPriceLineLabel(CDC* dc, CStockKey* key, const RECT& area, int y, int price, COLORREF colour,
                                       const CString& caption) {
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!dc || !key || !text || !digit || price == kTickNoValue) return;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&area);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  CString priceText;
  if (IsIndexPriceType(key)) FormatIndexPrice(key, price, priceText, 1);
  else key->GetPriceString(price, priceText, 1);
  SIZE cs, ps;
  {
    CFontSelector fs(dc, text->GetFont());
    cs = text->CalcTextSizeCached(dc, caption);
  }
  {
    CFontSelector fs(dc, digit->GetFont());
    ps = digit->CalcTextSizeCached(dc, priceText);
  }
  // The price ends 5 pixels from the right edge and the caption ends where the price begins. With
  // area.right = 500, a caption 40 wide and a price 50 wide, total is 95: the caption takes 405 to
  // 445, the price 445 to 495.
  const int h = std::max(cs.cy, ps.cy), pw = ps.cx, total = cs.cx + 5 + pw;
  RECT cap, pr;
  // The label sits above the line if it fits there, otherwise below. For h = 14 and a plot top of
  // 50, a line at 100 has its label start at 85; a line at 60 would need 45, so its label starts
  // at 61.
  if (area.top < y - h - 1) {
    cap = {area.right - total, y - h - 1, area.right - pw - 5, y - 1};
    pr = {area.right - pw - 5, y - h - 1, area.right - 5, y - 1};
  } else {
    cap = {area.right - total, y + 1, area.right - pw - 5, y + 1 + h};
    pr = {area.right - pw - 5, y + 1, area.right - 5, y + 1 + h};
  }
  // In a plot too low for the label on the chosen side, the texts are left out and the line stands
  // alone.
  if (cap.top > area.top && cap.bottom < area.bottom) {
    {
      CFontSelector fs(dc, text->GetFont());
      dc->DrawText(caption, &cap, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    CFontSelector fs(dc, digit->GetFont());
    dc->DrawText(priceText, &pr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  dc->RestoreDC(saved);
}

void CTickChartWnd::DrawAlertPrices(CDC* dc, const RECT& priceArea) {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!dc || !md || !md->GetShowAlertPrice() || !key || (m_nPriceTop == 0 && m_nPriceBottom == 0)) return;
  CString caption;
  caption.LoadString(kStrAlertCaption);
  int scale = 1;
  // Alert prices are decimal text, while the chart counts in whole units of the last decimal:
  // "101.5" with 2 decimals becomes 10150. Nine steps is the limit because 10 to the tenth would
  // overflow an int.
  for (int i = 0; i < key->GetDecimalPt() && i < 9; ++i) scale *= 10;
  for (const CString& text : m_arrAlertPrices) {
    const long price = COrderUtil::Double2Long(std::atof(text) * scale);
    DrawPriceLine(dc, priceArea, static_cast<int>(price), kTickAlertLineColor, FALSE, caption);
  }
}

void CTickChartWnd::DrawScreenMarks(CDC* dc, const RECT&) {
  TickChartLayout l;
  if (!dc || !GetStockKey() || !GetLayout(&l)) return;
  DrawMyOrders(dc, l);
  DrawAlertPrices(dc, l.pricePlot);
}

// The first source with a text wins: the symbol's mark, then delayed or end-of-day quotes during
// trading time, then the quote state. An empty result means no title. DrawQuoteTitle picks its
// colour in the same order, so a change here has to be made there too.
CString CTickChartWnd::GetTitleText(CStockKey* key) {
  CString out;
  if (!key) return out;
  if (GetSymbolMarkTipText(FieldChar(key, kFieldSymbolMark), FieldChar(key, kFieldSymbolSubMark), &out) && !out.IsEmpty())
    return out;
  out.Empty();
  const long state = key->GetField(SF_STATE);
  const int exch = key->GetExchID();
  const int market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(state));
  if (trading) {
    const auto delay = CExchAuthUtil::IsDelay(exch, market);
    if (delay.first && out.LoadString(64616) && !out.IsEmpty()) return FillIntPlaceholder(out, delay.second);
    out.Empty();
    if (CExchAuthUtil::IsEOD(exch, market) && out.LoadString(64614) && !out.IsEmpty()) return out;
    out.Empty();
  }
  UINT id = 0;
  // The state is a character code, so the cases are '2' to '7' and not the numbers 2 to 7.
  switch (state) {
    case '2': id = 40112; break;
    case '3': id = 40113; break;
    case '4':
    case '5': id = 40114; break;
    case '6': id = GetSysParam().GetShowSimQuote() ? 40115 : 0; break;
    case '7': id = 40116; break;
    default: {
      // Hong Kong: halted, open delayed, suspended.
      COLORREF colour = 0;
      if (GetQuoteStatusNotice(static_cast<int>(state), out, colour, GetColorScheme())) return out;
      out.Empty();
      break;
    }
  }
  if (id) out.LoadString(id);
  return out;
}

void CTickChartWnd::DrawQuoteTitle(CDC* dc, const TickChartLayout& l) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !key || !md || !scheme) return;
  const CString text = GetTitleText(key);
  if (text.IsEmpty()) return;
  CFontRef* larger = md->GetLargerFont(0);
  if (!larger || !larger->GetFont()) return;
  LOGFONT lf = {};
  larger->GetFont()->GetLogFont(&lf);
  // A positive lfHeight means cell height, but TickTitleFontHeight works with negative ones: 20
  // becomes -20, and 0 becomes -1.
  const int h = lf.lfHeight < 0 ? lf.lfHeight : -std::max(1, static_cast<int>(lf.lfHeight));
  lf.lfHeight = TickTitleFontHeight(h, text.GetLength(), l.chart.right - l.chart.left);
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  // Declared after the font, so the selector is destroyed first and the font is not deleted while
  // still selected.
  CFontSelector fs(dc, &font);
  COLORREF colour = scheme->GetColor(kColStateTitle);
  CString label;
  COLORREF back = 0, fore = 0;
  const int exch = key->GetExchID();
  const int market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(SF_STATE)));
  CString notice;
  COLORREF noticeColour = 0;
  if (GetSymbolMarkBadge(FieldChar(key, kFieldSymbolMark), FieldChar(key, kFieldSymbolSubMark), &label, &back, &fore, scheme))
    colour = back;
  else if (trading && CExchAuthUtil::IsDelay(exch, market).first)
    colour = scheme->GetColor(kColDelayed);
  else if (trading && CExchAuthUtil::IsEOD(exch, market))
    colour = scheme->GetColor(kColEndOfDay);
  else if (GetQuoteStatusNotice(static_cast<int>(key->GetField(SF_STATE)), notice, noticeColour, scheme))
    colour = noticeColour;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  RECT r = l.chart;
  dc->DrawText(text, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

namespace {
constexpr int kColOddPrice = 612;

// Whether a time of day falls in one of the sessions (a night session runs past midnight).
bool InSessions(const TickSessionTable& s, unsigned t) {
  for (int i = 0; i < s.Count(); ++i) {
    const unsigned a = s.starts[static_cast<size_t>(i)], b = s.ends[static_cast<size_t>(i)];
    // A session from 15:00 to 05:00 is held as 54000 to 104400. The time 02:00 is 7200, which
    // fails the first test but passes the second as 93600.
    if ((t >= a && t <= b) || (b > 86400 && t + 86400 >= a && t + 86400 <= b)) return true;
  }
  return false;
}
}  // namespace

// Gives the columns that DrawOddPriceLine draws in, or an empty rectangle when the line is off, so
// both must keep the same switches and session test. The margins of 2 and 3 pixels leave room for
// a pen up to 4 wide.
RECT CTickChartWnd::GetOddPriceStretch(const TickChartLayout& l) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  RECT out = {0, 0, 0, 0};
  if (!md || !md->GetOddPrice() || m_bTickAxis || IsSecsMode()) return out;
  const int n = GetTickCurrentIndex(key, TS_ODD);
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i) {
    const long t = GetTickField(key, TS_ODD, i, SF_TIME);
    if (t == kTickNoValue || t <= 0 || !InSessions(m_sessions, static_cast<unsigned>(t))) continue;
    const int x = XOfTime(static_cast<unsigned>(t), l.pricePlot);
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return out;
  // The lead-in at the reference price starts at the first session's start.
  if (GetReferencePrice(key) != kTickNoValue && m_sessions.Count() > 0) first = std::min(first, LeadInX(l.pricePlot));
  // The segment into the newest deal starts at the one before it: the whole line's stretch.
  return RECT{std::max(static_cast<int>(l.pricePlot.left), first - 2), l.pricePlot.top,
              std::min(static_cast<int>(l.pricePlot.right), last + 3), l.pricePlot.bottom};
}

void CTickChartWnd::DrawOddPriceLine(CDC* dc, const TickChartLayout& l) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !md || !scheme || !md->GetOddPrice() || m_bTickAxis || IsSecsMode()) return;
  if (m_nPriceTop == 0 && m_nPriceBottom == 0) return;
  const RECT& p = l.pricePlot;
  std::vector<POINT> pts;
  const int n = GetTickCurrentIndex(key, TS_ODD);
  for (int i = 0; i < n; ++i) {
    const long t = GetTickField(key, TS_ODD, i, SF_TIME), price = GetTickField(key, TS_ODD, i, SF_PRICE);
    if (t == kTickNoValue || t <= 0 || price == kTickNoValue || price <= 0) continue;
    if (!InSessions(m_sessions, static_cast<unsigned>(t))) continue;
    const POINT pt = {XOfTime(static_cast<unsigned>(t), p), PriceY(price, p)};
    // A point left of its predecessor is dropped, so the line never runs backwards; several deals
    // in one column all stay.
    if (!pts.empty() && pt.x < pts.back().x) continue;
    pts.push_back(pt);
  }
  if (pts.empty()) return;
  // The line leads in at the reference price from the first session's start to the minute of
  // the first odd-lot deal, as the board lot's line does.
  const int ref = GetReferencePrice(key);
  if (ref != kTickNoValue && m_sessions.Count() > 0) {
    const int refY = PriceY(ref, p);
    for (int i = 0; i < n; ++i) {
      const long t = GetTickField(key, TS_ODD, i, SF_TIME), price = GetTickField(key, TS_ODD, i, SF_PRICE);
      if (t == kTickNoValue || t <= 0 || price == kTickNoValue || price <= 0) continue;
      if (!InSessions(m_sessions, static_cast<unsigned>(t))) continue;
      // The lead-in ends at the start of the deal's minute: 09:10:30 is 33030 and rounds down to
      // 33000. The std::min below keeps that end from passing the first point.
      const int minuteX = XOfTime(static_cast<unsigned>(t / 60 * 60), p);
      pts.insert(pts.begin(), {POINT{LeadInX(p), refY}, POINT{std::min(minuteX, static_cast<int>(pts.front().x)), refY}});
      break;
    }
  }
  const int lineWidth = std::clamp(md->GetLineWidth(), 1, 4);
  CPen pen(PS_SOLID | PS_ENDCAP_FLAT, lineWidth, scheme->GetColor(kColOddPrice));
  CPenSelector ps(dc, &pen);
  // Without a reference price a single deal leaves one point, which a polyline would not show, so
  // it is drawn as a dash one pixel long.
  if (pts.size() == 1) {
    dc->MoveTo(pts[0].x, pts[0].y);
    dc->LineTo(pts[0].x + 1, pts[0].y);
  } else {
    dc->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
}
