// The intraday chart's marks of the customer's own working orders and fills (ShowMOPrice): per
// side a chain of labelled boxes that starts with an arrow at the first mark's time and price.
// The records come from the deal manager's trade centre; the screen shows them, a printout does
// not.
#include <algorithm>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {
// Keeps and draws the marks for the customer's orders and fills. A notice from the trade centre
// makes LoadDealMarks fetch the records into m_dealLists, list 0 for orders and list 1 for fills;
// BuildDealMarks then groups them by minute and price in m_dealMarks, and DrawMyOrders turns each
// group into a chain of boxes per side. The lists own the records and m_dealMarks merely points at
// them, so the two have to be cleared and refilled together.
constexpr int kColMarkText = 74;
constexpr int kFieldUpLimit = 10;
constexpr int kFieldDownLimit = 11;
constexpr int kFieldReference = 6;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The symbol as the key reads it: a continuous futures month names its contract.
CString QuoteSymbol(CStockKey* key) {
  CString id;
  if (!key->GetReadID(id) || id.IsEmpty()) key->GetID(id);
  return id;
}

// Converts to whole units of the last decimal: 101.5 with 2 decimals becomes 10150. A negative
// decimal count leaves the scale at 1.
int ScaledPrice(CStockKey* key, double price) {
  double scale = 1;
  for (int i = 0; i < key->GetDecimalPt() && i < 9; ++i) scale *= 10;
  return static_cast<int>(COrderUtil::Double2Long(price * scale));
}
}  // namespace

void CTickChartWnd::RegisterDealNotify() {
  if (CDealMgr* deals = DealMgr(); deals && m_hWnd) deals->GetTradeCenter()->AddNotifyWnd(m_hWnd);
}

// Has to run while m_hWnd is still set; without the handle it does nothing and the registration
// stays.
void CTickChartWnd::UnregisterDealNotify() {
  // Only a centre that was made has listeners: asking would make one.
  if (CDealMgr* deals = DealMgr(); deals && m_hWnd && CDealMgr::HasTradeCenter())
    deals->GetTradeCenter()->RemoveNotifyWnd(m_hWnd);
}

void CTickChartWnd::ClearDealLists() {
  // The marks go first because they point at the records deleted below; a paint after that must
  // not find them.
  m_dealMarks.clear();
  for (CPtrArray& list : m_dealLists) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<CDealRecord*>(list.GetAt(i));
    list.RemoveAll();
  }
}

void CTickChartWnd::LoadDealMarks() {
  // Clearing comes before the checks, so a chart without a symbol or deal manager ends up with no
  // marks instead of stale ones.
  ClearDealLists();
  CDealMgr* deals = DealMgr();
  CStockKey* key = GetStockKey();
  if (!deals || !key) return;
  const CString symbol = QuoteSymbol(key);
  if (symbol.IsEmpty()) return;
  CTradeCenter* center = deals->GetTradeCenter();
  const int dealType = CTradeCenter::GetDealType(symbol);
  const CString id = TickTradeSymbolId(symbol);
  // The records put into these lists belong to this window from here on: ClearDealLists deletes
  // them.
  for (int kind = 0; kind < 2; ++kind) center->GetQueryData(&m_dealLists[kind], "", dealType, kind, id);
  BuildDealMarks();
}

void CTickChartWnd::BuildDealMarks() {
  m_dealMarks.clear();
  CStockKey* key = GetStockKey();
  if (!key) return;
  for (int kind = 0; kind < 2; ++kind) {
    for (INT_PTR i = 0; i < m_dealLists[kind].GetSize(); ++i) {
      auto* deal = static_cast<CDealRecord*>(m_dealLists[kind].GetAt(i));
      if (!deal) continue;
      int decimals = key->GetDecimalPt();
      // When the key gives no decimal count, the record's own is used.
      if (decimals < 0) decimals = deal->decimals;
      double scale = 1;
      for (int d = 0; d < decimals && d < 9; ++d) scale *= 10;
      const std::time_t when = deal->time.GetTime();
      std::tm tm{};
      // Local time cut to the minute, so records of one minute share a mark: 09:05:40 gives 32700.
      // A missing time gives 0.
      const long secs = when > 0 && localtime_r(&when, &tm) ? tm.tm_hour * 3600L + tm.tm_min * 60L : 0;
      long price = static_cast<long>(COrderUtil::Double2Long(scale * deal->price));
      // These price kinds take the key's current limit or reference field in place of the record's
      // price, so the group follows the price the order stands for.
      if (deal->orderKind != 2) {
        if (deal->priceKind == 1) price = static_cast<long>(key->GetField(kFieldUpLimit));
        else if (deal->priceKind == 2) price = static_cast<long>(key->GetField(kFieldDownLimit));
        else if (deal->priceKind == 3) price = static_cast<long>(key->GetField(kFieldReference));
      }
      CString mark;
      // The underscore is what tells the groups apart later: an order at 09:05 and 10150 is filed
      // under "32700_10150", a fill under "3270010150". DrawMyOrders searches for it, so the two
      // formats must change together with that test.
      mark.Format(kind == 0 ? "%ld_%ld" : "%ld%ld", secs, price);
      m_dealMarks[mark].push_back(deal);
    }
  }
}

LRESULT CTickChartWnd::OnDealDataChanged(WPARAM, LPARAM) {
  LoadDealMarks();
  TickChartLayout l;
  if (m_hWnd && GetLayout(&l) && !Empty(l.pricePlot)) InvalidateRect(&l.pricePlot, FALSE);
  return 0;
}

// Writes *price only for price kinds 1 to 3. A market order gets the text of the current price but
// leaves *price alone, so the caller has to set it. FALSE means the field has no price to show.
BOOL CTickChartWnd::FormatOrderPrice(CStockKey* key, int* price, int priceKind, BOOL market, CString& text) {
  text.Empty();
  if (!key) return FALSE;
  if (market) {
    key->GetFieldString(SF_PRICE, text);
    return text != "--" && !text.IsEmpty();
  }
  if (priceKind >= 1 && priceKind <= 3) {
    const int field = priceKind == 1 ? kFieldUpLimit : priceKind == 2 ? kFieldDownLimit : kFieldReference;
    key->GetFieldString(field, text);
    *price = static_cast<int>(key->GetField(field));
    return text != "--" && !text.IsEmpty();
  }
  key->GetPriceString(*price, text, 0);
  return TRUE;
}

CString CTickChartWnd::GetOrderCaption(int side, int state) {
  UINT id = 0;
  if (side == 'B') id = state == 1 ? 39011 : state == 4 ? 40153 : 0;
  if (side == 'S') id = state == 1 ? 39012 : state == 4 ? 40154 : 0;
  CString out;
  if (id) out.LoadString(id);
  return out;
}

// Leaves *colour untouched for an unknown side or state, so the caller must set a default first.
// State 4 uses 425 for buys and 426 for sells, state 1 uses 423 and 424.
void CTickChartWnd::GetOrderColor(COLORREF* colour, int side, int state) {
  CColorScheme* scheme = GetColorScheme();
  if (!scheme || (side != 'B' && side != 'S') || (state != 1 && state != 4)) return;
  *colour = scheme->GetColor((side == 'B' ? 425 : 426) - (state == 1 ? 2 : 0));
}

// Finds the pixel for a mark's minute and price. FALSE means the time or price is not on the
// chart, and *pt is then unchanged.
BOOL CTickChartWnd::OrderMarkAnchor(const TickChartLayout& l, int price, std::time_t time, POINT* pt) {
  CStockKey* key = GetStockKey();
  const RECT& plot = l.pricePlot;
  std::tm tm{};
  if (!key || Empty(plot) || time <= 0 || !localtime_r(&time, &tm)) return FALSE;
  const unsigned t = static_cast<unsigned>(tm.tm_hour * 3600 + tm.tm_min * 60);
  int x = 0;
  if (m_bTickAxis) {
    // The tick axis: the last shown tick at or before the time.
    const int n = GetTickCurrentIndex(key, m_nMainSeries);
    if (n <= 0 || m_nFirstTick < 0 || m_nFirstTick >= n) return FALSE;
    const long first = GetTickField(key, m_nMainSeries, m_nFirstTick, SF_TIME);
    const long last = GetTickField(key, m_nMainSeries, n - 1, SF_TIME);
    // The first shown tick is rounded down to its minute because t has no seconds: with a first
    // tick at 09:05:40, an order of 09:05:10 has t = 09:05:00 and still counts as shown.
    if (first == kTickNoValue || last == kTickNoValue || static_cast<long>(t) < first / 60 * 60 || static_cast<long>(t) > last)
      return FALSE;
    int at = m_nFirstTick;
    for (int i = m_nFirstTick; i < n; ++i) {
      const long ti = GetTickField(key, m_nMainSeries, i, SF_TIME);
      // Ticks are compared by their minute, so the mark lands on the last tick of its own minute,
      // or of the nearest earlier minute that has one.
      if (ti != kTickNoValue && ti / 60 * 60 <= static_cast<long>(t)) at = i;
    }
    x = XOfTick(at, plot);
  } else {
    bool in = false;
    for (int i = 0; i < m_sessions.Count(); ++i) {
      const unsigned a = m_sessions.starts[static_cast<size_t>(i)], b = m_sessions.ends[static_cast<size_t>(i)];
      // A night session runs past midnight: its times after 00:00 count on from 24:00.
      in = in || (t >= a && t <= b) || (b > 86400 && t + 86400 >= a && t + 86400 <= b);
    }
    if (!in) return FALSE;
    if (IsSecsMode()) {
      const unsigned total = m_sessions.TotalLength();
      const int k = SecsBucketOfTime(m_sessions, m_nMergeSecs, t);
      if (!total || k < 0) return FALSE;
      // Places the start of bucket k in proportion to the trading time, in 64 bits so the product
      // cannot overflow. For a plot from 50 to 851, bucket 90 of 5 seconds and 16200 seconds in
      // total, 800 * 450 / 16200 is 22, so x is 72.
      x = static_cast<int>(plot.left + static_cast<int64_t>(plot.right - 1 - plot.left) * k * m_nMergeSecs / total);
    } else {
      x = XOfTime(t, plot);
    }
  }
  const int y = PriceToY(price, plot);
  if (y == kTickNoValue) return FALSE;
  *pt = POINT{x, std::min(y, static_cast<int>(plot.bottom) - 1)};
  return TRUE;
}

// The side argument is 1 for buys and 0 for sells, unlike the 'B' and 'S' that the caption and
// colour lookups compare the marks' own side with. Everything is measured before anything is
// drawn, because the placement needs all the sizes at once.
void CTickChartWnd::DrawOrderMarks(CDC* dc, const TickChartLayout& l, const std::vector<TickOrderMark>& marks, int side,
                                   BOOL bothSides) {
  CStockKey* key = GetStockKey();
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !key || !text || !digit || !scheme || marks.empty()) return;
  const RECT& area = l.pricePlot;
  // The texts and measures of every mark, the first one's point.
  std::vector<CString> captions, prices;
  std::vector<TickOrderMarkSize> sizes;
  POINT anchor = {0, 0};
  BOOL anchored = FALSE;
  int q = 0;
  {
    CFontSelector fs(dc, text->GetFont());
    q = static_cast<int>(text->CalcTextSizeCached(dc, CString(ACP("國"))).cx) / 4;
  }
  for (size_t i = 0; i < marks.size(); ++i) {
    const TickOrderMark& m = marks[i];
    int price = ScaledPrice(key, m.price);
    CString priceText;
    FormatOrderPrice(key, &price, m.priceKind, m.market, priceText);
    // FormatOrderPrice leaves the number alone for market orders, so the anchor would otherwise
    // use the order's own price instead of the current one.
    if (m.market) price = static_cast<int>(key->GetField(SF_PRICE));
    captions.push_back(GetOrderCaption(m.side, m.state));
    prices.push_back(priceText);
    TickOrderMarkSize s;
    {
      CFontSelector fs(dc, text->GetFont());
      const SIZE c = text->CalcTextSizeCached(dc, captions.back());
      s.captionWidth = static_cast<int>(c.cx);
      s.height = static_cast<int>(c.cy);
    }
    {
      CFontSelector fs(dc, digit->GetFont());
      const SIZE p = digit->CalcTextSizeCached(dc, priceText);
      s.priceWidth = static_cast<int>(p.cx);
      s.height = std::max(s.height, static_cast<int>(p.cy));
    }
    sizes.push_back(s);
    if (i == 0) anchored = OrderMarkAnchor(l, price, m.time, &anchor);
  }
  std::vector<RECT> rects;
  BOOL left = FALSE, up = FALSE;
  if (!TickPlaceOrderSide(area, anchored ? &anchor : nullptr, sizes, q, side, bothSides, &rects, &left, &up)) return;
  // The layout is the arrow's rectangle, then a caption and a price rectangle per mark: 3 marks
  // need 7, and mark 1 has indexes 3 and 4. The indexing below relies on this count.
  if (rects.size() != 2 * marks.size() + 1) return;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&area);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(kColMarkText));
  for (size_t i = 0; i < marks.size(); ++i) {
    COLORREF colour = scheme->GetColor(kColMarkText);
    GetOrderColor(&colour, marks[i].side, marks[i].state);
    dc->SetTextColor(colour);
    if (i == 0) {
      const RECT& a = rects[0];
      // The arrow points at the mark's point: up when the boxes hang below it.
      DrawUpDownArrow(dc, !up, colour, a.left, a.top, a.right - a.left, a.bottom - a.top, a.bottom - a.top);
    }
    RECT caption = rects[1 + 2 * i], price = rects[2 + 2 * i];
    CString captionText = captions[i], priceText = prices[i];
    // The last mark with room says that more follow.
    if (i + 1 < marks.size() && Empty(rects[2 + 2 * (i + 1)])) {
      priceText = "...";
      captionText.Empty();
    }
    // An empty rectangle means the mark found no room and is left out.
    if (Empty(caption)) continue;
    {
      CFontSelector fs(dc, text->GetFont());
      dc->DrawText(captionText, &caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    CFontSelector fs(dc, digit->GetFont());
    dc->DrawText(priceText, &price, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  dc->RestoreDC(saved);
}

void CTickChartWnd::DrawMyOrders(CDC* dc, const TickChartLayout& l) {
  CTickModeData* md = GetTickModeData();
  // Without a deal manager there are no marks (LoadDealMarks found none).
  if (!dc || !GetStockKey() || !md || !md->GetShowMOPrice() || m_dealMarks.empty()) return;
  if (m_nPriceTop == 0 && m_nPriceBottom == 0) return;
  // Each mark is a chain of its own at its minute and price: a working order (an open quantity
  // left) of the orders' list, a fill of the fills' list, split by side.
  for (const auto& [mark, records] : m_dealMarks) {
    // A key without the underscore comes from the fills' list.
    const BOOL fills = mark.Find('_') < 0;
    std::vector<COrder> orders, done;
    for (const CDealRecord* deal : records) (fills ? done : orders).push_back(deal->order);
    std::vector<TickOrderMark> buys, sells;
    TickCollectOrderMarks(orders, done, &buys, &sells);
    // Tells the placement that buys and sells share this minute and price, so two chains start
    // from the same point.
    const BOOL both = !buys.empty() && !sells.empty();
    DrawOrderMarks(dc, l, buys, 1, both);
    DrawOrderMarks(dc, l, sells, 0, both);
  }
}
