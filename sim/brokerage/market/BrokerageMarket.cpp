/*
 * Fills the brokerage books with the simulated market's instruments and matches their working
 * orders against its current quotes. The Load methods hand over names, reference prices and sizes;
 * the Match methods pump the market, query today's working orders and fill what the best opposite
 * price allows. LoadFutures must run before MatchFutures, which finds a contract's symbol in the
 * map that loading builds, while the stock matchers look symbols up by code and suffix. The
 * matchers share a table of change marks that lets them skip books known to have no working order.
 */
#include "sim/brokerage/market/BrokerageMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace sim {

namespace {

bool Board(const std::string& tt) { return tt == "0" || tt == "2"; }

// Quotes are integers with decimalPt implied decimals: with 2 the scale is 100, so 10150 stands
// for 101.50.
double Scale(int decimalPt) { return std::pow(10.0, decimalPt); }

}  // namespace

// Parses "key=value" items split by semicolons. "seed=7;speed=60" sets the seed to 7 and gives a
// scaled clock that starts at the present wall time with speed 60. An unknown key, a missing value
// or trailing characters after the number give null, and the seed may already have been
// overwritten by then.
std::unique_ptr<ISimClock> BrokerageMarketClock(const std::string& options, unsigned long long* seed) {
  *seed = 1;
  double speed = 0;
  std::stringstream items(options);
  std::string item;
  while (std::getline(items, item, ';')) {
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq), value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    if (value.empty()) return nullptr;
    char* end = nullptr;
    if (key == "seed" && value[0] != '-') {
      *seed = std::strtoull(value.c_str(), &end, 10);
    } else if (key == "speed") {
      speed = std::strtod(value.c_str(), &end);
      // Written as a negation so that NaN is refused along with zero and negative speeds.
      if (!(speed > 0) || speed > 100000) return nullptr;
    } else {
      return nullptr;
    }
    if (*end) return nullptr;
  }
  // Speed is still 0 only when no item set it, because a given speed must be above 0.
  if (speed <= 0) return std::make_unique<SimRealClock>();
  return std::make_unique<SimScaledClock>(SimWallNowMs(), speed);
}

// Turns "1234.TW" into "1234". An id without the suffix, or with nothing before it, gives an empty
// string, which LoadStocks skips.
std::string BrokerageMarket::StockCode(const std::string& symbolId) {
  const std::string suffix = ".TW";
  if (symbolId.size() <= suffix.size() || symbolId.compare(symbolId.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::string();
  return symbolId.substr(0, symbolId.size() - suffix.size());
}

// Swaps the quote root for the books' root and keeps the rest: "FITXF5.TF" becomes "TXFF5", and
// "TXO20000F5.TF" becomes "TXO20000F5". Continuous ids with a '*' and unknown roots give an empty
// string.
std::string BrokerageMarket::FuturesCode(const std::string& monthId) {
  const std::string suffix = ".TF";
  if (monthId.size() <= suffix.size() || monthId.compare(monthId.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::string();
  const std::string body = monthId.substr(0, monthId.size() - suffix.size());
  // The index options of a week (TX1 to TX5) trade under their own roots as well.
  static const std::pair<const char*, const char*> kRoots[] = {{"FIMTX", "MXF"}, {"FITX", "TXF"}, {"TXO", "TXO"},
                                                               {"TX1", "TX1"},   {"TX2", "TX2"},  {"TX3", "TX3"},
                                                               {"TX4", "TX4"},   {"TX5", "TX5"}};
  for (const auto& [root, code] : kRoots) {
    const std::string r = root;
    // The root, then a month code (letter and year digit), options with their strike before it.
    if (body.size() < r.size() + 2 || body.compare(0, r.size(), r) != 0 || body.find('*') != std::string::npos) continue;
    return code + body.substr(r.size());
  }
  return std::string();
}

// Returns how many contracts were handed to the books. A contract without a reference price is
// still added, with reference 0.
int BrokerageMarket::LoadFutures(BrokerageFuturesLedger& books) {
  int n = 0;
  for (const SimSymbolDef& d : market_.Universe().Symbols()) {
    if (d.kind != SIM_KIND_FUTURE && d.kind != SIM_KIND_OPTION) continue;
    const std::string code = FuturesCode(d.kind == SIM_KIND_FUTURE ? d.info.readId : d.info.id);
    // FIMTX*1 and a later continuous id of the same month read as the same contract: the first wins.
    if (code.empty() || contracts_.count(code) > 0) continue;
    QuoteSnapshot snap;
    double ref = 0;
    if (market_.GetSnapshot(d.info.index, snap) && snap.reference != QUOTE_NOVALUE)
      ref = snap.reference / Scale(d.info.decimalPt);
    const double mult = d.info.multiplier > 0 ? d.info.multiplier : 1;
    // A futures contract holds about a tenth of its value; an option its premium and a little.
    const double margin = d.kind == SIM_KIND_FUTURE ? std::round(ref * mult * 0.1) : std::round(ref * mult) + 1000;
    books.AddContract(code, d.info.name, d.kind == SIM_KIND_FUTURE ? "0" : "1", ref, mult, margin);
    contracts_[code] = d.info.index;
    ++n;
  }
  return n;
}

// True only if the last query of these books found no working order and the mark has not moved
// since. Books not yet queried have no entry and so are looked at.
bool BrokerageMarket::StillNoneWorking(BrokerageLedgerDb& books, long long mark) {
  std::lock_guard<std::mutex> lock(idleMu_);
  auto it = idleMarks_.find(&books);
  return it != idleMarks_.end() && it->second == mark;
}

bool BrokerageMarket::NothingToMatch(BrokerageLedgerDb& books) { return StillNoneWorking(books, books.ChangeMark()); }

// Remembers the mark only when nothing was working. With orders waiting the entry is dropped,
// because a quote can come into their reach without any write to the books.
void BrokerageMarket::NoteWorking(BrokerageLedgerDb& books, long long mark, bool none) {
  std::lock_guard<std::mutex> lock(idleMu_);
  if (none) idleMarks_[&books] = mark;
  else idleMarks_.erase(&books);
}

// Tries each of today's working orders once, in oid order, against the best opposite level, and
// returns the number of fills the books accepted. Orders with a second contract (comm2) are left
// alone.
int BrokerageMarket::MatchFutures(BrokerageFuturesLedger& books) {
  market_.Pump();
  // Matching runs a few times a second: books without a working order look at their change mark
  // only, not at their orders, until something is written.
  const long long mark = books.ChangeMark();
  if (StillNoneWorking(books, mark)) return 0;
  const LedgerRows working = books.Query(
      "SELECT order_no, bs, comm, price_type, price, qoriginal - qcancel - qmatched AS left FROM fut_orders "
      "WHERE state < 50 AND order_no IS NOT NULL AND tdate = ?1 AND COALESCE(comm2, '') = '' ORDER BY oid",
      {books.Today()});
  // The mark was read before the query, so a write that lands between the two leaves an older mark
  // on record and the next call queries again.
  NoteWorking(books, mark, working.empty());
  int fills = 0;
  for (const LedgerRow& o : working) {
    const auto it = contracts_.find(o.at("comm"));
    const long long left = std::atoll(o.at("left").c_str());
    if (it == contracts_.end() || left <= 0) continue;
    const QuoteSymbolInfo& info = market_.Universe().At(it->second).info;
    QuoteSnapshot snap;
    if (!market_.GetSnapshot(it->second, snap) || snap.state != QUOTE_STATE_OPEN) continue;
    const bool sell = o.at("bs") == "S";
    const double scale = Scale(info.decimalPt);
    if (o.at("price_type") != "M") {
      // A limit beyond the day's price band is refused at the band's edge.
      char* end = nullptr;
      const double limit = std::strtod(o.at("price").c_str(), &end);
      const int32_t edge = sell ? snap.lowerLimit : snap.upperLimit;
      // This test comes before the look at the best level, so an order outside the band is
      // rejected even when nobody quotes against it. With an upper limit of 11000 and two
      // decimals, a buy at 110.5 scales to 11050 and is rejected with 110.0. A missing edge or an
      // unreadable price skips the test.
      if (end != o.at("price").c_str() && limit > 0 && edge != QUOTE_NOVALUE &&
          (sell ? std::llround(limit * scale) < edge : std::llround(limit * scale) > edge)) {
        books.Reject(o.at("order_no"), edge / scale);
        continue;
      }
    }
    const QuoteBookLevel& best = sell ? snap.bids[0] : snap.asks[0];
    if (best.price == QUOTE_NOVALUE || best.volume <= 0) continue;
    if (o.at("price_type") != "M") {
      char* end = nullptr;
      const double limit = std::strtod(o.at("price").c_str(), &end);
      if (end == o.at("price").c_str() || !(limit > 0)) continue;
      // Rounding keeps a decimal such as 101.5, held as a double, on its exact integer price. A
      // buy at 10150 waits while the ask is 10160; a sell at 10150 against a bid of 10160 goes on
      // and fills at 101.60, the better price.
      const long long scaled = std::llround(limit * scale);
      if (sell ? scaled > best.price : scaled < best.price) continue;
    }
    // What exceeds the volume of the best level stays working for a later call.
    const long long contracts = std::min<long long>(best.volume, left);
    if (books.Fill(o.at("order_no"), contracts, best.price / scale).ok()) ++fills;
  }
  return fills;
}

// Gathers all stocks and ETFs and passes them to the books in one call. The result counts the
// stocks passed.
int BrokerageMarket::LoadStocks(BrokerageLedger& books) {
  std::vector<LedgerStock> stocks;
  for (const SimSymbolDef& d : market_.Universe().Symbols()) {
    if (d.kind != SIM_KIND_STOCK && d.kind != SIM_KIND_ETF) continue;
    const std::string code = StockCode(d.info.id);
    if (code.empty()) continue;
    QuoteSnapshot snap;
    double ref = 0;
    if (market_.GetSnapshot(d.info.index, snap) && snap.reference != QUOTE_NOVALUE)
      ref = snap.reference / Scale(d.info.decimalPt);
    stocks.push_back(LedgerStock{code, d.info.name, ref, d.info.lotSize});
  }
  books.AddStocks(stocks);
  return static_cast<int>(stocks.size());
}

// Same course as MatchFutures, but without a price band test, and with separate quotes for board
// lots and odd lots.
int BrokerageMarket::Match(BrokerageLedger& books) {
  market_.Pump();
  const long long mark = books.ChangeMark();
  if (StillNoneWorking(books, mark)) return 0;
  const LedgerRows working = books.Query(
      "SELECT order_no, tt, bs, stock, price_type, price, qoriginal - qcancel - qmatched AS left FROM orders "
      "WHERE state < 50 AND order_no IS NOT NULL AND tdate = ?1 ORDER BY oid",
      {books.Today()});
  NoteWorking(books, mark, working.empty());
  int fills = 0;
  for (const LedgerRow& o : working) {
    const int sym = market_.Find(o.at("stock") + ".TW");
    const long long left = std::atoll(o.at("left").c_str());
    if (sym < 0 || left <= 0) continue;
    const QuoteSymbolInfo& info = market_.Universe().At(sym).info;
    QuoteSnapshot snap;
    if (!market_.GetSnapshot(sym, snap) || snap.state != QUOTE_STATE_OPEN) continue;
    const bool board = Board(o.at("tt"));
    const bool sell = !o.at("bs").empty() && o.at("bs").back() == 'S';
    // Sellers meet the bid and buyers the ask; tt decides whether the board lot or the odd lot
    // side of the snapshot is used.
    const QuoteBookLevel& best = sell ? (board ? snap.bids[0] : snap.oddBids[0]) : (board ? snap.asks[0] : snap.oddAsks[0]);
    if (best.price == QUOTE_NOVALUE || best.volume <= 0) continue;
    const double scale = Scale(info.decimalPt);
    if (o.at("price_type") != "M") {
      char* end = nullptr;
      const double limit = std::strtod(o.at("price").c_str(), &end);
      if (end == o.at("price").c_str() || !(limit > 0)) continue;
      const long long scaled = std::llround(limit * scale);
      if (sell ? scaled > best.price : scaled < best.price) continue;
    }
    // Board volume counts lots and odd lot volume counts shares. A volume of 3 with a lot size of
    // 1000 offers 3000 shares on the board but 3 as odd lots, and the order takes no more than it
    // has left.
    long long available = static_cast<long long>(best.volume) * (board ? info.lotSize : 1);
    const long long shares = available < left ? available : left;
    if (books.Fill(o.at("order_no"), shares, best.price / scale).ok()) ++fills;
  }
  return fills;
}

// Adds only stocks the books lack and counts only those, so a second run over the same books
// returns 0.
int BrokerageMarket::LoadForeign(BrokerageForeignLedger& books) {
  int n = 0;
  const std::string suffix = ".hk";
  for (const SimSymbolDef& d : market_.Universe().Symbols()) {
    if (d.kind != SIM_KIND_HKSTOCK) continue;
    const std::string& id = d.info.id;
    if (id.size() <= suffix.size() || id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    QuoteSnapshot snap;
    double ref = 0;
    if (market_.GetSnapshot(d.info.index, snap) && snap.reference != QUOTE_NOVALUE)
      ref = snap.reference / Scale(d.info.decimalPt);
    // A stock the books already hold keeps its row (and the holdings' reference).
    if (!books.Query("SELECT stock FROM hk_stocks WHERE stock = ?1", {id.substr(0, id.size() - suffix.size())}).empty())
      continue;
    books.AddStock(id.substr(0, id.size() - suffix.size()), d.info.name, ref, d.info.lotSize);
    ++n;
  }
  return n;
}

// Follows Match, with one set of quotes and fills cut to whole lots. An order whose ot is "10"
// skips the limit test and takes the best price.
int BrokerageMarket::MatchForeign(BrokerageForeignLedger& books) {
  market_.Pump();
  const long long mark = books.ChangeMark();
  if (StillNoneWorking(books, mark)) return 0;
  const LedgerRows working = books.Query(
      "SELECT order_no, ot, bs, stock, price, qoriginal - qcancel - qmatched AS left FROM hk_orders "
      "WHERE state < 50 AND order_no IS NOT NULL AND tdate = ?1 ORDER BY oid",
      {books.Today()});
  NoteWorking(books, mark, working.empty());
  int fills = 0;
  for (const LedgerRow& o : working) {
    const int sym = market_.Find(o.at("stock") + ".hk");
    const long long left = std::atoll(o.at("left").c_str());
    if (sym < 0 || left <= 0) continue;
    const QuoteSymbolInfo& info = market_.Universe().At(sym).info;
    QuoteSnapshot snap;
    if (!market_.GetSnapshot(sym, snap) || snap.state != QUOTE_STATE_OPEN) continue;
    const bool sell = o.at("bs") == "S";
    const QuoteBookLevel& best = sell ? snap.bids[0] : snap.asks[0];
    if (best.price == QUOTE_NOVALUE || best.volume <= 0) continue;
    const double scale = Scale(info.decimalPt);
    if (o.at("ot") != "10") {
      char* end = nullptr;
      const double limit = std::strtod(o.at("price").c_str(), &end);
      if (end == o.at("price").c_str() || !(limit > 0)) continue;
      const long long scaled = std::llround(limit * scale);
      if (sell ? scaled > best.price : scaled < best.price) continue;
    }
    // A lot size of 0 would divide by zero below, so it counts as 1.
    const long long lot = info.lotSize > 0 ? info.lotSize : 1;
    const long long available = static_cast<long long>(best.volume) * lot;
    // Whole lots only, as the books take them.
    const long long shares = (available < left ? available : left) / lot * lot;
    // With lots of 500, a volume of 3 and 1200 shares left, 1200 / 500 * 500 gives 1000. A
    // remainder under one lot comes to 0 and is not sent to the books.
    if (shares > 0 && books.Fill(o.at("order_no"), shares, best.price / scale).ok()) ++fills;
  }
  return fills;
}

}  // namespace sim
