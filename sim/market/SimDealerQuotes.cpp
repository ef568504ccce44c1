/*
 * Produces the two-sided dealer quotes of the bonds and adds the bonds themselves to the universe.
 * One SimRandom::Key hash per dealer, side and minute decides whether the quote exists, its
 * distance from mid and its size, and the finished levels are sorted best first. No state is kept
 * between calls.
 */
#include "sim/market/SimDealerQuotes.h"

#include <algorithm>

#include "sim/market/SimRandom.h"
#include "sim/market/SimSchedule.h"
#include "sim/market/SimSpreadLadder.h"
#include "sim/market/SimUniverse.h"

namespace {

struct Dealer {
  uint16_t number;
  const char* name;
};
const Dealer kDealers[] = {{8101, "穗江票券"}, {8102, "朔方銀行"}, {8103, "泊湖證券"},
                           {8104, "峰原票券"}, {8105, "澄湖銀行"}, {8106, "嵐山證券"}};

}  // namespace

std::string SimDealerTable() {
  std::string out;
  for (const Dealer& d : kDealers) out += std::to_string(d.number) + "\t" + d.name + "\n";
  return out;
}

bool SimDealerQuotes(const SimSymbolDef& d, const SimSpreadLadder& ladder, int32_t mid, uint32_t minute,
                     QuoteBrokerQueue& out) {
  // Cleared before the price check, so a false return leaves no old quotes behind.
  out = QuoteBrokerQueue();
  if (mid == QUOTE_NOVALUE || mid <= 0) return false;
  for (const Dealer& dealer : kDealers) {
    for (int side = 0; side < 2; ++side) {
      const uint64_t h = SimRandom::Key(d.key, dealer.number, static_cast<uint64_t>(side), minute);
      // Not every dealer quotes both sides every minute.
      if (h % 7 == 0) continue;
      QuoteBrokerLevel l;
      // One to eight ticks from mid: a remainder of 0 still gives 1, so no dealer is asked to
      // quote at mid itself.
      const int ticks = 1 + static_cast<int>((h >> 8) % 8);
      l.price = side == 0 ? ladder.Down(mid, ticks) : ladder.Up(mid, ticks);
      if (l.price <= 0) continue;
      // Sizes run from 5 to 200 in steps of 5.
      l.orders = 5 * (1 + static_cast<int32_t>((h >> 16) % 40));  // in units of NT$100,000 face value
      l.brokers.push_back(dealer.number);
      (side == 0 ? out.bid : out.ask).push_back(std::move(l));
    }
  }
  // Equal prices keep the order of kDealers, so the order of a tie is fixed.
  std::stable_sort(out.bid.begin(), out.bid.end(), [](const QuoteBrokerLevel& a, const QuoteBrokerLevel& b) { return a.price > b.price; });
  std::stable_sort(out.ask.begin(), out.ask.end(), [](const QuoteBrokerLevel& a, const QuoteBrokerLevel& b) { return a.price < b.price; });
  return true;
}

void SimUniverse::AddDealerQuoted() {
  struct Row {
    const char* code;
    const char* name;
    double price;
  };
  static const Row kRows[] = {{"A13101", "113甲1", 100.25}, {"A13105", "113甲5", 99.80}, {"A14102", "114甲2", 100.05}};
  for (const Row& r : kRows) {
    SimSymbolDef d;
    d.info.id = std::string(r.code) + ".TW";
    d.info.name = r.name;
    d.info.longName = std::string("中央政府建設公債") + r.name + "期";
    d.info.exchId = QUOTE_EXCH_OTC;
    d.info.symbolType = QUOTE_TYPE_DEALER;
    d.info.subType = 1;
    d.info.decimalPt = 2;
    d.info.spreadTable = -1;  // a tick of 0.01
    d.info.lotSize = 1;
    d.info.multiplier = 1000;  // NT$100,000 face value a unit, priced per 100
    d.info.currency = "TWD";
    d.info.subExchange = "O";
    const SimScheduleDef& s = SimGetSchedule(SIM_SCHED_TW);
    for (int i = 0; i < 4; ++i) d.info.tradeTime[i] = s.tradeTime[i];
    // The kind is the stock one, so code that branches on kind handles a bond like a stock, while
    // info.symbolType marks it as dealer-quoted.
    d.kind = SIM_KIND_STOCK;
    d.schedule = SIM_SCHED_TW;
    d.limitPct = 0;
    // A price of 100.25 becomes 10025, in hundredths to match decimalPt = 2.
    d.base = r.price * 100;
    d.beta = 0.05;
    d.vol = 0.0015;
    d.factor = SIM_FACTOR_TW;
    d.activity = 0.01;
    d.weight = 0;
    d.dailyVolume = 400;
    d.dealSize = 20;
    d.depth = 50;
    d.amountFactor = 1000;
    Add(d);
  }
}
