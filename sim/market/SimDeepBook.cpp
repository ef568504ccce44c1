#include "sim/market/SimDeepBook.h"

#include <algorithm>
#include <cmath>

#include "sim/market/SimRandom.h"
#include "sim/market/SimSpreadLadder.h"
#include "sim/market/SimUniverse.h"

namespace {

constexpr int32_t NV = QUOTE_NOVALUE;

// A number in [0, 1) fixed by the symbol, the side, the price and a purpose.
double Draw(const SimSymbolDef& d, int side, int32_t price, int purpose) {
  const uint64_t h = SimRandom::Key(d.key, static_cast<uint64_t>(side), static_cast<uint64_t>(static_cast<uint32_t>(price)),
                                    static_cast<uint64_t>(purpose));
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

int32_t Units(const SimSymbolDef& d, double v) {
  const int32_t unit = std::max<int32_t>(1, d.unit);
  v = std::min(v, 1.0e9);
  return std::max<int32_t>(unit, static_cast<int32_t>(v / unit + 0.5) * unit);
}

// One side: levels 6-10 below (bids) or above (asks) the fifth, then the side's whole book: the
// ten levels and a tail of orders resting further out, which pulls the average price away from
// the best price by a few to a few dozen ticks.
void Side(const SimSymbolDef& d, const SimSpreadLadder& ladder, const QuoteSnapshot& q, bool bid,
          const QuoteBookLevel* five, QuoteBookLevel* deep, QuoteBookLevel* total) {
  for (int k = 0; k < 5; ++k) deep[k] = QuoteBookLevel{};
  *total = QuoteBookLevel{};
  if (five[0].price == NV) return;
  const int side = bid ? 1 : 2;
  const int32_t minP = std::max(ladder.TickAt(1), q.lowerLimit == NV ? 0 : q.lowerLimit);
  const auto inside = [&](int32_t p) { return bid ? p >= minP : q.upperLimit == NV || p <= q.upperLimit; };
  int32_t price = five[4].price;
  for (int k = 0; k < 5 && price != NV; ++k) {
    price = bid ? ladder.Down(price) : ladder.Up(price);
    if (!inside(price)) break;
    deep[k].price = price;
    deep[k].volume = Units(d, d.depth * (2.0 + 0.25 * k) * (0.25 + 1.5 * Draw(d, side, price, 1)));
  }
  double volume = 0, weighted = 0;
  const auto add = [&](const QuoteBookLevel& l) {
    if (l.price == NV || l.volume <= 0) return;
    volume += l.volume;
    weighted += static_cast<double>(l.price) * l.volume;
  };
  for (int k = 0; k < 5; ++k) add(five[k]);
  for (int k = 0; k < 5; ++k) add(deep[k]);
  // The tail: from half to four times the ten levels' volume, resting 3 to 40 ticks beyond the
  // last level shown, clipped to what the limits allow.
  int32_t last = NV;
  for (int k = 0; k < 5; ++k) {
    if (five[k].price != NV) last = five[k].price;
    if (deep[k].price != NV) last = deep[k].price;
  }
  const double r = Draw(d, side, five[0].price, 2);
  const int ticks = 3 + static_cast<int>(37 * Draw(d, side, five[0].price, 3));
  int32_t far = last;
  for (int i = 0; i < ticks; ++i) {
    const int32_t next = bid ? ladder.Down(far) : ladder.Up(far);
    if (!inside(next)) break;
    far = next;
  }
  if (far != last) {
    QuoteBookLevel tail;
    tail.price = far;
    tail.volume = Units(d, volume * (0.5 + 3.5 * r));
    add(tail);
  }
  if (volume <= 0) return;
  total->volume = static_cast<int32_t>(std::min(volume, 2.0e9));
  total->price = ladder.Nearest(weighted / volume);
}

}  // namespace

bool SimHasDeepBook(const SimSymbolDef& d) {
  return d.kind == SIM_KIND_CNSTOCK && (d.info.exchId == QUOTE_EXCH_SH || d.info.exchId == QUOTE_EXCH_SZ);
}

void SimDeepenBook(const SimSymbolDef& d, const SimSpreadLadder& ladder, QuoteSnapshot& q) {
  Side(d, ladder, q, true, q.bids, q.deepBids, &q.bidTotal);
  Side(d, ladder, q, false, q.asks, q.deepAsks, &q.askTotal);
}
