/*
 * Turns the market's deals into alert records and packs them into binary blocks for whoever asked
 * for an alert id. Scan drives it: it reads the market clock, clears the kept state when the date
 * changes, pulls the ticks each symbol gained since the last look, tests them against that
 * symbol's running average and appends what fired. Records are kept for every served id, wanted or
 * not, so that Subscribe and DaySoFar can hand a late subscriber the whole day. One mutex guards
 * this state.
 */
#include "sim/quote/SimSignalFeed.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim {

namespace {

constexpr int kHeadSize = 53;
constexpr int kDataType = 26;
constexpr int kMinDeals = 10;
constexpr int kBigFactor = 10, kSurgeFactor = 3;
constexpr int32_t kQuietSeconds = 60;

enum Rule { kBigDeal, kSurge };

struct Served {
  const char* id;    // alert symbol id
  const char* alid;  // as the wire names it
  int market;        // MarketNo
  Rule rule;
};
// The market numbers here must match what MarketOf returns, since Scan pairs deals with rules by
// that number alone.
constexpr Served kServed[] = {
    {"AL000134.TW", "AL000134", 1, kBigDeal}, {"AL000135.TW", "AL000135", 1, kSurge},
    {"AL000057.HK", "AL000057", 7, kBigDeal}, {"AL000058.HK", "AL000058", 7, kSurge},
    {"AL000064.SH", "AL000064", 8, kBigDeal}, {"AL000065.SH", "AL000065", 8, kSurge},
};

const Served* Find(const std::string& id) {
  for (const Served& s : kServed)
    if (id == s.id) return &s;
  return nullptr;
}

// The alert market a symbol's deals count for (0 none).
int MarketOf(const QuoteSymbolInfo& s) {
  if ((s.exchId == QUOTE_EXCH_TSE || s.exchId == QUOTE_EXCH_OTC) && s.symbolType == QUOTE_TYPE_STOCK) return 1;
  if (s.exchId == QUOTE_EXCH_HK && s.symbolType == QUOTE_TYPE_HKSTOCK) return 7;
  if ((s.exchId == QUOTE_EXCH_SH || s.exchId == QUOTE_EXCH_SZ) && s.symbolType == QUOTE_TYPE_CNSTOCK) return 8;
  return 0;
}

// Copies bytes because fields sit at odd offsets such as 27. The caller names T to fix the field's
// width and must keep at + sizeof v within b.
template <typename T>
void Put(std::string& b, size_t at, T v) {
  std::memcpy(&b[at], &v, sizeof v);
}

std::string Head(const Served& s, int notifyType, int32_t date, int cls, int first, int count) {
  std::string b(kHeadSize, '\0');
  Put<int32_t>(b, 0, notifyType);
  Put<int16_t>(b, 4, static_cast<int16_t>(s.market));
  // Copied without a terminator: the eight characters fill bytes 6 to 13 and the zeros after them
  // end the string.
  std::memcpy(&b[6], s.alid, std::strlen(s.alid));
  Put<uint32_t>(b, 27, static_cast<uint32_t>(date));
  Put<int16_t>(b, 35, static_cast<int16_t>(cls));
  Put<int32_t>(b, 37, kDataType);
  Put<int32_t>(b, 41, SimSignalFeed::kRecordSize);
  Put<uint32_t>(b, 45, static_cast<uint32_t>(first));
  Put<uint32_t>(b, 49, static_cast<uint32_t>(count));
  return b;
}

}  // namespace

bool SimSignalFeed::Serves(const std::string& id) { return Find(id) != nullptr; }

bool SimSignalFeed::Wanted() const {
  std::lock_guard<std::mutex> lk(mu_);
  return !wanted_.empty();
}

std::vector<std::string> SimSignalFeed::Subscribe(const std::string& id, bool on) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (!on) {
      // Erasing comes before the Serves check, as dropping an id that was never wanted does no
      // harm.
      wanted_.erase(id);
      return {};
    }
    if (!Serves(id)) return {};
    wanted_.insert(id);
  }
  // The lock's block has ended by here because DaySoFar takes mu_ itself and the mutex is not
  // recursive.
  return DaySoFar(id);
}

std::vector<std::string> SimSignalFeed::DaySoFar(const std::string& id) {
  std::lock_guard<std::mutex> lk(mu_);
  std::vector<std::string> out;
  if (wanted_.count(id) == 0) return out;
  for (int c = 0; c < 2; ++c) {
    std::vector<std::string> blocks = Blocks(id, 24 + c, 0);
    out.insert(out.end(), blocks.begin(), blocks.end());
  }
  return out;
}

// The position from counts from 0 while the wire counts from 1: 250 records from 0 give blocks of
// 100, 100 and 50 with first indexes 1, 101 and 201. The class must be 24 or 25, as it picks the
// array slot.
std::vector<std::string> SimSignalFeed::Blocks(const std::string& id, int cls, size_t from) const {
  std::vector<std::string> out;
  const Served* s = Find(id);
  auto it = alerts_.find(id);
  if (s == nullptr || it == alerts_.end()) return out;
  const std::vector<Rec>& recs = it->second.byClass[cls - 24];
  for (size_t at = from; at < recs.size(); at += kBlockRecords) {
    const size_t n = std::min<size_t>(kBlockRecords, recs.size() - at);
    std::string b = Head(*s, 1, date_, cls, static_cast<int>(at) + 1, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      const Rec& r = recs[at + i];
      std::string rec(kRecordSize, '\0');
      Put<int32_t>(rec, 0, r.time);
      Put<int32_t>(rec, 4, r.price);
      Put<int32_t>(rec, 8, r.volume);
      Put<int32_t>(rec, 12, static_cast<int32_t>(std::min<int64_t>(r.total, INT32_MAX)));
      rec[24] = r.side;
      // At most 15 bytes, 34 to 48, so byte 49 stays zero and ends the code before the reference
      // at 50.
      std::memcpy(&rec[34], r.code.data(), std::min<size_t>(r.code.size(), 15));
      Put<int32_t>(rec, 50, r.reference);
      Put<int32_t>(rec, 54, r.value2);
      b += rec;
    }
    out.push_back(std::move(b));
  }
  return out;
}

std::string SimSignalFeed::SunriseBlock(const std::string& id) const {
  const Served* s = Find(id);
  return s == nullptr ? std::string() : Head(*s, 0, date_, 24, 0, 0);
}

std::vector<std::string> SimSignalFeed::Scan() {
  std::vector<std::string> out;
  std::lock_guard<std::mutex> lk(mu_);
  if (market_ == nullptr) return out;
  int32_t date = 0, seconds = 0;
  market_->GetClock(&date, &seconds);
  if (date == 0) return out;
  if (date != date_) {
    // A date_ of 0 means no day was seen yet, so the first look announces nothing.
    const bool newDay = date_ != 0;
    date_ = date;
    alerts_.clear();
    seen_.clear();
    if (newDay)
      for (const std::string& id : wanted_) out.push_back(SunriseBlock(id));
  }
  std::vector<QuoteSymbolInfo> symbols;
  market_->GetSymbols(symbols);
  // The new records of this look, by id and class, before they are numbered in time order.
  std::map<std::string, std::array<std::vector<Rec>, 2>> fresh;
  std::vector<QuoteTick> ticks;
  for (const QuoteSymbolInfo& sym : symbols) {
    const int market = MarketOf(sym);
    if (market == 0) continue;
    Seen& seen = seen_[sym.index];
    ticks.clear();
    // A failed read leaves seen.ticks as it was, and the next look asks from the same place.
    if (market_->GetTicks(sym.index, seen.ticks, ticks) < 0) continue;
    QuoteSnapshot snap;
    const int32_t reference = market_->GetSnapshot(sym.index, snap) && snap.reference != QUOTE_NOVALUE ? snap.reference : 0;
    const int cls = market == 1 && sym.subExchange == "O" ? 25 : 24;
    for (const QuoteTick& t : ticks) {
      // Counted before the filter, so that skipped ticks are not fetched again.
      ++seen.ticks;
      if (t.simulated || t.price == QUOTE_NOVALUE || t.volume <= 0) continue;
      if (seen.deals >= kMinDeals) {
        // The average leaves out the deal under test. Ten deals totalling 55 give 5.5: a volume of
        // 55 or more is a big deal, 17 to 54 a surge, and the surge's further value is 6.
        const double average = static_cast<double>(seen.volume) / seen.deals;
        for (const Served& s : kServed) {
          if (s.market != market) continue;
          const bool fires = s.rule == kBigDeal ? t.volume >= kBigFactor * average
                                                : t.volume >= kSurgeFactor * average && t.volume < kBigFactor * average;
          if (!fires) continue;
          auto last = seen.fired.find(s.id);
          // A deal dropped here does not move the last firing time, so a steady run of large deals
          // still fires again once 60 has passed. The time is kept per symbol and alert id.
          if (last != seen.fired.end() && t.time - last->second < kQuietSeconds) continue;
          seen.fired[s.id] = t.time;
          Rec r;
          r.time = t.time;
          r.price = t.price;
          r.volume = t.volume;
          r.total = t.totalVolume;
          r.side = t.side == QUOTE_SIDE_NONE ? 0 : t.side;
          r.code = sym.id;
          r.reference = reference;
          r.value2 = s.rule == kSurge ? std::max<int32_t>(1, static_cast<int32_t>(average + 0.999)) : 0;
          fresh[s.id][cls - 24].push_back(std::move(r));
        }
      }
      // Added only after the rules ran, or a large deal would raise the very average it is
      // measured against.
      seen.volume += t.volume;
      ++seen.deals;
    }
  }
  for (auto& [id, byClass] : fresh)
    for (int c = 0; c < 2; ++c) {
      std::vector<Rec>& recs = alerts_[id].byClass[c];
      const size_t from = recs.size();
      // Deals were gathered symbol by symbol, so they are sorted by time before they get numbers;
      // equal times keep symbol order. Records of earlier looks are not moved, as their numbers
      // may have been sent.
      std::stable_sort(byClass[c].begin(), byClass[c].end(), [](const Rec& a, const Rec& b) { return a.time < b.time; });
      recs.insert(recs.end(), byClass[c].begin(), byClass[c].end());
      if (wanted_.count(id) != 0 && recs.size() > from) {
        std::vector<std::string> blocks = Blocks(id, 24 + c, from);
        out.insert(out.end(), blocks.begin(), blocks.end());
      }
    }
  return out;
}

}  // namespace sim
