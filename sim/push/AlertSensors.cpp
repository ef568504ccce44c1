/*
 * Turns a market's quotes into alert records by comparing each watched symbol's snapshot with what
 * the previous look saw. Check does the work when called: it reads the sensor definitions from the
 * catalogue XML, picks the symbols they cover and returns a JSON record for each alert fired.
 * Watch has to name a market first, as Check returns nothing without one. They share their state
 * under mu_, which Check holds for the whole look.
 */
#include "sim/push/AlertSensors.h"

#include <pugixml.hpp>

#include <cmath>
#include <iomanip>
#include <sstream>

namespace sim {

namespace {

constexpr int32_t kQuietSeconds = 300;
constexpr int kBurstFactor = 5;
constexpr int kBurstMinDeals = 5;

enum Watch { kNewHigh, kNewLow, kBurst, kNone };

using Def = SensorDef;

// Text that is not well-formed XML gives no definitions, and Check then fires nothing. The first
// eight characters of the ID decide the kind, so longer IDs with the same start are the same kind.
std::vector<Def> ReadDefs(const std::string& catalogue) {
  std::vector<Def> defs;
  pugi::xml_document doc;
  if (!doc.load_string(catalogue.c_str())) return defs;
  for (pugi::xml_node d : doc.child("Catalogue").children("Def")) {
    Def def{d.attribute("ID").value(), d.attribute("Name").value(), kNone, d.attribute("Market").as_int()};
    if (def.id.rfind("AL000001", 0) == 0) def.watch = kNewHigh;
    else if (def.id.rfind("AL000002", 0) == 0) def.watch = kNewLow;
    else if (def.id.rfind("AL000003", 0) == 0) def.watch = kBurst;
    // InMarket treats every number but 7 as the Taiwan stocks, so other markets have to be dropped
    // here.
    if (def.watch != kNone && (def.market == 1 || def.market == 7)) defs.push_back(std::move(def));
  }
  return defs;
}

bool InMarket(const QuoteSymbolInfo& s, int market) {
  if (market == 7) return s.exchId == QUOTE_EXCH_HK && s.symbolType == QUOTE_TYPE_HKSTOCK;
  return (s.exchId == QUOTE_EXCH_TSE || s.exchId == QUOTE_EXCH_OTC) && s.symbolType == QUOTE_TYPE_STOCK;
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Number(int32_t v, int decimals) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(decimals) << v / std::pow(10.0, decimals);
  return os.str();
}

// Seconds since midnight become a plain number: 32705 gives 90505 (09:05:05), with no leading zero
// for the hour.
std::string Moment(int32_t date, int32_t seconds) {
  const int hhmmss = seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
  return std::to_string(date) + "-" + std::to_string(hhmmss);
}

std::string Record(const Def& def, const QuoteSymbolInfo& s, const QuoteSnapshot& q, int side) {
  const int dp = s.decimalPt;
  std::string msg = def.name + " " + (def.watch == kBurst ? std::to_string(q.lastVolume) : Number(q.last, dp));
  std::ostringstream j;
  j << "{\"SensorID\":" << JsonText(def.id) << ",\"SensorName\":" << JsonText(def.name)
    << ",\"Symbol\":" << JsonText(s.id) << ",\"Time\":" << JsonText(Moment(q.tradeDate, q.time))
    << ",\"Price\":" << Number(q.last, dp) << ",\"TotalVol\":" << q.totalVolume << ",\"Vol\":" << q.lastVolume;
  auto price = [&](const char* name, int32_t v) {
    if (v != QUOTE_NOVALUE) j << ",\"" << name << "\":" << Number(v, dp);
  };
  price("PreClose", q.reference);
  price("Bid", q.bids[0].price);
  price("Ask", q.asks[0].price);
  price("Uplimit", q.upperLimit);
  price("Downlimit", q.lowerLimit);
  j << ",\"Msg\":" << JsonText(msg) << ",\"BSType\":" << side << ",\"WS\":0,\"TriggerTime\":"
    << JsonText(Moment(q.tradeDate, q.time)) << ",\"GIndex\":0,\"VolKind\":0}";
  return j.str();
}

}  // namespace

// Forgets the earlier looks, so the next look at each symbol only sets its starting point. Since
// Check holds mu_ throughout, it no longer reads the former market once this returns.
void AlertSensors::Watch(const IQuoteDataSource* market) {
  std::lock_guard<std::mutex> lk(mu_);
  market_ = market;
  seen_.clear();
  symbolsDate_ = -1;
}

bool AlertSensors::Watching() const {
  std::lock_guard<std::mutex> lk(mu_);
  return market_ != nullptr;
}

std::vector<FiredAlert> AlertSensors::Check(const std::string& catalogue) {
  std::vector<FiredAlert> out;
  std::lock_guard<std::mutex> lk(mu_);
  if (!market_) return out;
  // The definitions and the symbol table are read again only when they can have changed (a new
  // catalogue, a new market day): a look is then only the watched symbols' quotes.
  if (catalogue != catalogue_) {
    catalogue_ = catalogue;
    defs_ = ReadDefs(catalogue);
    symbolsDate_ = -1;
  }
  const std::vector<Def>& defs = defs_;
  if (defs.empty()) return out;
  int32_t date = 0, seconds = 0;
  market_->GetClock(&date, &seconds);
  if (date != symbolsDate_) {
    symbolsDate_ = date;
    symbols_.clear();
    watched_.clear();
    market_->GetSymbols(symbols_);
    for (size_t i = 0; i < symbols_.size(); ++i) {
      bool watched = false;
      for (const Def& d : defs) watched = watched || InMarket(symbols_[i], d.market);
      if (watched) watched_.push_back(static_cast<int>(i));
    }
  }
  const std::vector<QuoteSymbolInfo>& symbols = symbols_;
  for (int i : watched_) {
    const QuoteSymbolInfo& s = symbols[static_cast<size_t>(i)];
    QuoteSnapshot q;
    if (!market_->GetSnapshot(i, q) || q.last == QUOTE_NOVALUE) continue;
    Seen& seen = seen_[s.id];
    // The first look of a trade day only records; highs and lows made before it do not fire.
    if (seen.date != q.tradeDate) {
      seen = Seen();
      seen.date = q.tradeDate;
      seen.high = q.high;
      seen.low = q.low;
      seen.ticks = q.tickCount;
      continue;
    }
    const bool newDeal = q.tickCount > seen.ticks;
    // The last deal must itself stand at the new high. A high made and left between two looks does
    // not fire, and seen.high still moves up to it.
    const bool newHigh = newDeal && seen.high != QUOTE_NOVALUE && q.high > seen.high && q.last == q.high;
    const bool newLow = newDeal && seen.low != QUOTE_NOVALUE && q.low < seen.low && q.last == q.low;
    bool burst = false;
    if (newDeal && q.tickCount >= kBurstMinDeals) {
      // Average volume of the deals before the last. With 5 deals, 1400 in total and 1000 in the
      // last, it is 400 / 4 = 100, and 1000 >= 500 is a burst. The minimum deal count also keeps
      // the divisor above zero.
      const double before = static_cast<double>(q.totalVolume - q.lastVolume) / (q.tickCount - 1);
      burst = before > 0 && q.lastVolume >= kBurstFactor * before;
    }
    // Stored before the quiet check, so an alert held back there is dropped, not sent later.
    seen.high = q.high;
    seen.low = q.low;
    seen.ticks = q.tickCount;
    for (const Def& d : defs) {
      if (!InMarket(s, d.market)) continue;
      const bool fires = d.watch == kNewHigh ? newHigh : d.watch == kNewLow ? newLow : burst;
      if (!fires) continue;
      auto last = seen.fired.find(d.id);
      // An alert at 32400 silences its sensor for this symbol until 32700. Held-back ones do not
      // extend the wait, since only a fired one stores its time.
      if (last != seen.fired.end() && q.time < last->second + kQuietSeconds) continue;
      seen.fired[d.id] = q.time;
      const int side = d.watch == kNewHigh ? 1 : d.watch == kNewLow ? 2 : 0;
      out.push_back(FiredAlert{d.id, Record(d, s, q, side)});
    }
  }
  return out;
}

}  // namespace sim
