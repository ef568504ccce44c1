/*
 * Keeps the order source and symbol mapper the program registers, turns order and fill records
 * into marks, and works out the rectangles those marks occupy. Collecting splits the records into
 * a buy and a sell list. Placement then runs per side: TickPlaceOrderSide tries directions in
 * turn, and each try has TickLayoutOrderMarks rebuild the whole chain, the first mark at the
 * anchor and each later one from the caption box before it. Nothing is drawn here.
 */
#include "miratholm/tick/TickOrderMarks.h"

#include <cmath>

namespace {
ITickOrderSource* g_orderSource = nullptr;
TickTradeSymbolMapper g_tradeSymbolMapper = nullptr;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

TickOrderMark MarkOf(const COrder& o, int state) {
  TickOrderMark m;
  m.side = o.BS;
  m.state = state;
  m.price = o.Price;
  m.priceKind = TickOrderPriceKind(o.PT);
  m.market = TickOrderIsMarket(o.PT);
  m.time = o.OrderTime;
  return m;
}

// Local time of day in seconds, cut to the minute: 10:05:50 gives 36300. The date is dropped, and
// a missing or unconvertible time gives -1, so such fills at one price share a mark.
long MinuteOf(std::time_t t) {
  std::tm tm{};
  if (t <= 0 || !localtime_r(&t, &tm)) return -1;
  return tm.tm_hour * 3600L + tm.tm_min * 60L;
}
}  // namespace

void SetTickOrderSource(ITickOrderSource* source) { g_orderSource = source; }
ITickOrderSource* GetTickOrderSource() { return g_orderSource; }

void SetTickTradeSymbolMapper(TickTradeSymbolMapper mapper) { g_tradeSymbolMapper = mapper; }

CString TickTradeSymbolId(const CString& quoteSymbol) {
  if (g_tradeSymbolMapper) return g_tradeSymbolMapper(quoteSymbol);
  CString id = quoteSymbol;
  id.Trim();
  const int dot = id.ReverseFind('.');
  // The suffix is compared in upper case, but the id keeps its own: "2330.tw" gives "2330".
  // Without a dot, or with only a leading one, the market is empty and the trimmed id is returned
  // whole.
  const CString market = dot > 0 ? id.Mid(dot).MakeUpper() : CString();
  return market == ".TW" || market == ".TWO" ? id.Left(dot) : id;
}

int TickOrderPriceKind(int priceType) {
  switch (priceType) {
    case 2: return 1;
    case 3: return 2;
    case 1: return 3;
    default: return 0;
  }
}

BOOL TickOrderIsMarket(int priceType) { return priceType == 4; }

void TickCollectOrderMarks(const std::vector<COrder>& orders, const std::vector<COrder>& fills,
                           std::vector<TickOrderMark>* buys, std::vector<TickOrderMark>* sells) {
  buys->clear();
  sells->clear();
  auto sideList = [&](int bs) { return bs == 'B' ? buys : bs == 'S' ? sells : nullptr; };
  for (const COrder& o : orders) {
    std::vector<TickOrderMark>* list = sideList(o.BS);
    if (list && o.Vol > 0 && o.RemainVol > 0) list->push_back(MarkOf(o, 1));
  }
  // Fills of one minute at one price make one mark: the chart could not tell them apart.
  std::vector<std::pair<long, long long>> seen[2];
  for (const COrder& f : fills) {
    std::vector<TickOrderMark>* list = sideList(f.BS);
    if (!list || f.MatchVol <= 0) continue;
    // The price is keyed as a whole number of ten-thousandths (50.5 becomes 505000), so tiny
    // floating-point differences don't split a mark. The first fill seen supplies the mark's time.
    const std::pair<long, long long> key{MinuteOf(f.OrderTime), std::llround(f.Price * 10000)};
    auto& keys = seen[f.BS == 'B' ? 0 : 1];
    bool known = false;
    for (const auto& k : keys) known = known || k == key;
    if (known) continue;
    keys.push_back(key);
    list->push_back(MarkOf(f, 4));
  }
}

BOOL TickPlaceFirstOrderMark(const RECT& area, POINT pt, const TickOrderMarkSize& s, int q, BOOL left, BOOL up,
                             RECT* price, RECT* caption, RECT* arrow) {
  if (!Inside(area, pt)) return FALSE;
  const int w = s.captionWidth + s.priceWidth, h = s.height, x = pt.x, y = pt.y;
  // The box lines up with the arrow's outer edge: with x 200, q 3 and w 70 it spans 133 to 203
  // leftwards, or 197 to 267 rightwards.
  const int boxLeft = left ? x + q - w : x - q, boxRight = boxLeft + w;
  *arrow = up ? RECT{x - q, y - h, x + q, y} : RECT{x - q, y, x + q, y + h};
  *caption = up ? RECT{boxLeft, y - 2 * h, boxRight, y - h} : RECT{boxLeft, y + h, boxRight, y + 2 * h};
  *price = *caption;
  price->left += s.captionWidth;
  // The comparisons are strict, so a box that just touches the area's edge fails. The rectangles
  // are already written by then.
  const bool across = left ? boxLeft > area.left : boxRight < area.right;
  const bool upright = up ? y - 2 * h > area.top : y + 2 * h < area.bottom;
  return across && upright;
}

BOOL TickPlaceNextOrderMark(const RECT& area, POINT pt, const TickOrderMarkSize& s, BOOL up, RECT* price,
                            RECT* caption) {
  if (!Inside(area, pt)) return FALSE;
  const int w = s.captionWidth + s.priceWidth, h = s.height;
  *caption = up ? RECT{pt.x, pt.y - h, pt.x + w, pt.y} : RECT{pt.x, pt.y, pt.x + w, pt.y + h};
  *price = *caption;
  price->left += s.captionWidth;
  // The far corner is the last pixel of the box: the right and bottom edges are outside it.
  return Inside(area, POINT{caption->left, caption->top}) && Inside(area, POINT{caption->right - 1, caption->bottom - 1});
}

BOOL TickLayoutOrderMarks(const RECT& area, const POINT* anchor, const std::vector<TickOrderMarkSize>& sizes, int q,
                          BOOL left, BOOL up, std::vector<RECT>* rects) {
  rects->clear();
  BOOL ok = TRUE;
  RECT prevCaption = {0, 0, 0, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i == 0) {
      RECT price = {0, 0, 0, 0}, caption = {0, 0, 0, 0}, arrow = {0, 0, 0, 0};
      if (!anchor || !TickPlaceFirstOrderMark(area, *anchor, sizes[0], q, left, up, &price, &caption, &arrow)) ok = FALSE;
      rects->insert(rects->end(), {arrow, caption, price});
      prevCaption = caption;
      continue;
    }
    RECT price = {0, 0, 0, 0}, caption = prevCaption;
    const POINT at = {prevCaption.left, up ? prevCaption.top : prevCaption.bottom};
    const BOOL fits = TickPlaceNextOrderMark(area, at, sizes[i], up, &price, &caption);
    // The chain advances even past a box that didn't fit. Once a corner lies outside the area, the
    // caption stays put and the remaining marks fail there too.
    prevCaption = caption;
    if (fits) {
      rects->insert(rects->end(), {caption, price});
    } else {
      rects->insert(rects->end(), {RECT{0, 0, 0, 0}, RECT{0, 0, 0, 0}});
    }
  }
  return ok && !sizes.empty();
}

BOOL TickPlaceOrderSide(const RECT& area, const POINT* anchor, const std::vector<TickOrderMarkSize>& sizes, int q,
                        int side, BOOL bothSides, std::vector<RECT>* rects, BOOL* left, BOOL* up) {
  BOOL l = side ? FALSE : TRUE, u = l;
  const int attempts = bothSides ? 2 : 4;
  for (int i = 0; i < attempts; ++i) {
    if (i > 0) {
      l = !l;
      // True only at i = 2. A buy tries right-down, left-down, right-up, left-up; with two
      // attempts the vertical direction never changes, which keeps the sides apart.
      if (i >= 2 && i % 2 == 0) u = !u;
    }
    if (TickLayoutOrderMarks(area, anchor, sizes, q, l, u, rects)) {
      *left = l;
      *up = u;
      return TRUE;
    }
  }
  // Drops the last failed try's rectangles; left and up keep the caller's values.
  rects->clear();
  return FALSE;
}
