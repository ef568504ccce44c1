/*
 * Ranks Chinese A shares, or their industries, into the list that an id names. The id is looked up
 * in a fixed table that gives an exchange and a rule; the shares of that exchange are gathered,
 * and the rule's function reads each one's snapshot or withdrawn orders from the source and fills
 * the result. Nothing is kept between calls except the constant tables, so a list reflects what
 * the source answers during the call. Single withdrawals have an order of their own, while the
 * other rankings share one comparison that puts rows without a figure last.
 */
#include "sim/market/SimRankLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace sim_rank {
namespace {

// The lists of one exchange and what each ranks.
enum Rule { kIndustry, kCancelBuy, kCancelSell, kBookBid, kBookAsk, kAccCancelBuy, kAccCancelSell };
struct ListDef {
  const char* id;
  int exchId;
  Rule rule;
};
// Each id ends in ".SH", also for Shenzhen, so the exchange must come from exchId and not from the
// suffix. The letters change meaning too: in the 03 and 04 lists the first letter is the exchange
// and the second the side (03AB is Shanghai, buy), while in the 01 lists the first is the side and
// the second the exchange (01AB is bid, Shanghai).
constexpr ListDef kLists[] = {
    {"02A.SH", QUOTE_EXCH_SH, kIndustry},   {"02B.SH", QUOTE_EXCH_SZ, kIndustry},
    {"03AB.SH", QUOTE_EXCH_SH, kCancelBuy}, {"03AA.SH", QUOTE_EXCH_SH, kCancelSell},
    {"03BB.SH", QUOTE_EXCH_SZ, kCancelBuy}, {"03BA.SH", QUOTE_EXCH_SZ, kCancelSell},
    {"01AB.SH", QUOTE_EXCH_SH, kBookBid},   {"01BB.SH", QUOTE_EXCH_SH, kBookAsk},
    {"01AA.SH", QUOTE_EXCH_SZ, kBookBid},   {"01BA.SH", QUOTE_EXCH_SZ, kBookAsk},
    {"04AB.SH", QUOTE_EXCH_SH, kAccCancelBuy}, {"04AA.SH", QUOTE_EXCH_SH, kAccCancelSell},
    {"04BB.SH", QUOTE_EXCH_SZ, kAccCancelBuy}, {"04BA.SH", QUOTE_EXCH_SZ, kAccCancelSell},
};
constexpr size_t kTop = 10;

const ListDef* Find(const std::string& id) {
  for (const ListDef& d : kLists)
    if (id == d.id) return &d;
  return nullptr;
}

// Figures without a value rank below every figure; larger figures first, then the code.
bool Before(int32_t va, const std::string& ca, int32_t vb, const std::string& cb) {
  const bool ha = va != QUOTE_NOVALUE, hb = vb != QUOTE_NOVALUE;
  if (ha != hb) return ha;
  // Two rows that both lack a figure skip this line and go by code, which keeps the order strict
  // as the sorts require.
  if (ha && va != vb) return va > vb;
  return ca < cb;
}

// The change against the reference in hundredths of a percent; none before the first deal.
int32_t Change(const QuoteSnapshot& s) {
  // A reference of zero or less would make the division below meaningless, so it counts as no
  // figure.
  if (s.last == QUOTE_NOVALUE || s.reference == QUOTE_NOVALUE || s.reference <= 0) return QUOTE_NOVALUE;
  // A last of 1015 against a reference of 1000 gives 15 * 10000 / 1000 = 150, which is 1.50
  // percent. The work is done in double because the product can exceed 32 bits.
  return static_cast<int32_t>(std::llround((static_cast<double>(s.last) - s.reference) * 10000.0 / s.reference));
}

std::string TimeText(int32_t t) {
  char buf[16];
  // Seconds of the day become a clock text: 34200 gives "09:30:00". Hours wrap at 24, so 90000
  // gives "01:00:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600 % 24, t / 60 % 60, t % 60);
  return buf;
}

void Industries(const IQuoteDataSource& src, const std::vector<const QuoteSymbolInfo*>& stocks, QuoteRankList& out) {
  struct Group {
    std::string code;
    int32_t value = QUOTE_NOVALUE;
    std::vector<QuoteRankRow> members;
  };
  std::map<std::string, Group> groups;
  for (const QuoteSymbolInfo* s : stocks) {
    const Industry ind = IndustryOf(s->id);
    if (!*ind.code) continue;
    QuoteSnapshot snap;
    // A share without a snapshot is left out of its industry and of the member count. One that has
    // a snapshot but no deal yet stays in, with no figure.
    if (!src.GetSnapshot(s->index, snap)) continue;
    Group& g = groups[ind.code];
    g.code = ind.code;
    QuoteRankRow r;
    r.code = s->id;
    r.value = Change(snap);
    g.members.push_back(std::move(r));
  }
  std::vector<Group> ranked;
  for (auto& [code, g] : groups) {
    // The mean of the members that traded; none while none has.
    int64_t sum = 0;
    int n = 0;
    for (const QuoteRankRow& m : g.members)
      if (m.value != QUOTE_NOVALUE) sum += m.value, ++n;
    // Members with changes of 150, -50 and none give 100 / 2 = 50: the one without a figure does
    // not pull the mean towards zero, yet it still counts among the three members.
    if (n > 0) g.value = static_cast<int32_t>(std::llround(static_cast<double>(sum) / n));
    std::sort(g.members.begin(), g.members.end(),
              [](const QuoteRankRow& a, const QuoteRankRow& b) { return Before(a.value, a.code, b.value, b.code); });
    ranked.push_back(std::move(g));
  }
  std::sort(ranked.begin(), ranked.end(),
            [](const Group& a, const Group& b) { return Before(a.value, a.code, b.value, b.code); });
  for (Group& g : ranked) {
    QuoteRankRow r;
    r.code = g.code;
    r.value = g.value;
    r.members = static_cast<int32_t>(g.members.size());
    out.rows.push_back(std::move(r));
    // Members are appended in the order of the industry rows, so a reader splits the flat list by
    // taking each row's member count in turn. This list is not cut to ten.
    for (QuoteRankRow& m : g.members) out.members.push_back(std::move(m));
  }
}

void Cancels(const IQuoteDataSource& src, const std::vector<const QuoteSymbolInfo*>& stocks, char side,
             QuoteRankList& out) {
  struct Entry {
    std::string code;
    QuoteTick t;
  };
  std::vector<Entry> all;
  std::vector<QuoteTick> ticks;
  for (const QuoteSymbolInfo* s : stocks) {
    ticks.clear();
    if (src.GetCancelOrders(s->index, 0, ticks) <= 0) continue;
    for (const QuoteTick& t : ticks)
      if (t.side == side && t.volume > 0) all.push_back(Entry{s->id, t});
  }
  // Largest volume first, then code, time and price. One stock can hold several places here, so
  // the code alone would not settle ties.
  auto before = [](const Entry& a, const Entry& b) {
    if (a.t.volume != b.t.volume) return a.t.volume > b.t.volume;
    if (a.code != b.code) return a.code < b.code;
    if (a.t.time != b.t.time) return a.t.time < b.t.time;
    return a.t.price < b.t.price;
  };
  // With fewer than ten orders the end of the sorted part must not pass the end of the vector.
  // Only these first places are put in order; the rest stay unsorted and unread.
  const size_t keep = std::min(all.size(), kTop);
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), before);
  for (size_t i = 0; i < keep; ++i) {
    QuoteRankRow r;
    r.code = all[i].code;
    r.value = all[i].t.volume;
    r.text = TimeText(all[i].t.time);
    r.price = all[i].t.price;
    out.rows.push_back(std::move(r));
  }
}

// The ten stocks whose withdrawn single orders of a side add up to the largest volume (51).
void AccumulatedCancels(const IQuoteDataSource& src, const std::vector<const QuoteSymbolInfo*>& stocks, char side,
                        QuoteRankList& out) {
  std::vector<QuoteRankRow> all;
  std::vector<QuoteTick> ticks;
  for (const QuoteSymbolInfo* s : stocks) {
    ticks.clear();
    if (src.GetCancelOrders(s->index, 0, ticks) <= 0) continue;
    int64_t total = 0;
    for (const QuoteTick& t : ticks)
      if (t.side == side && t.volume > 0) total += t.volume;
    // A stock with nothing withdrawn on this side gets no row, so the list can be shorter than
    // ten.
    if (total <= 0) continue;
    QuoteRankRow r;
    r.code = s->id;
    // The sum is kept in 64 bits and capped only here. Totals above INT32_MAX therefore become
    // equal and are ranked by code.
    r.value = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    all.push_back(std::move(r));
  }
  const size_t keep = std::min(all.size(), kTop);
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(),
                    [](const QuoteRankRow& a, const QuoteRankRow& b) { return Before(a.value, a.code, b.value, b.code); });
  all.resize(keep);
  out.rows = std::move(all);
}

void Books(const IQuoteDataSource& src, const std::vector<const QuoteSymbolInfo*>& stocks, bool bid,
           QuoteRankList& out) {
  std::vector<QuoteRankRow> all;
  for (const QuoteSymbolInfo* s : stocks) {
    QuoteSnapshot snap;
    if (!src.GetSnapshot(s->index, snap)) continue;
    int64_t volume = 0;
    double amount = 0;
    // Tells a side with no usable level from one with volume; the first gets no figure instead of
    // 0.
    bool any = false;
    for (const QuoteBookLevel& l : bid ? snap.bids : snap.asks) {
      if (l.price == QUOTE_NOVALUE || l.volume <= 0) continue;
      any = true;
      volume += l.volume;
      // The price is an integer scaled by decimalPt, and the volume is in lots. A price of 1234
      // with two decimals, 5 lots and a lot size of 100 adds 12.34 * 500 = 6170, which is stored
      // below as 6 with a factor of 1000.
      amount += static_cast<double>(l.price) * std::pow(10.0, -s->decimalPt) * l.volume * s->lotSize;
    }
    QuoteRankRow r;
    r.code = s->id;
    r.count = any ? static_cast<int32_t>(std::min<int64_t>(volume, INT32_MAX)) : QUOTE_NOVALUE;
    r.value = static_cast<int32_t>(std::min<int64_t>(snap.totalVolume, INT32_MAX));
    if (any) {
      r.amount = static_cast<int32_t>(std::min(std::llround(amount / 1000.0), static_cast<long long>(INT32_MAX)));
      r.amountFactor = 1000;
    }
    // Stocks with an empty side are kept, unlike in the withdrawal lists. They sort last and fill
    // the ten places when too few stocks have volume.
    all.push_back(std::move(r));
  }
  // The rank goes by the side's volume in count, not by value, which holds the day's volume.
  std::sort(all.begin(), all.end(),
            [](const QuoteRankRow& a, const QuoteRankRow& b) { return Before(a.count, a.code, b.count, b.code); });
  if (all.size() > kTop) all.resize(kTop);
  out.rows = std::move(all);
}

}  // namespace

// Built on the first call and kept for the rest of the program. The keys are views of string
// literals, so they stay valid as long as the map does.
static const std::map<std::string_view, Industry>& Filed() {
  static const std::map<std::string_view, Industry> kFiled = {
      {"600519.SH", {"C11", "食品飲料"}}, {"601318.SH", {"C21", "金融保險"}}, {"600036.SH", {"C21", "金融保險"}},
      {"000858.SZ", {"C11", "食品飲料"}}, {"000333.SZ", {"C31", "家用電器"}}, {"300750.SZ", {"C41", "電力設備"}},
  };
  return kFiled;
}

Industry IndustryOf(const std::string& id) {
  const auto it = Filed().find(id);
  // An unknown share yields pointers to empty text, not null, so callers can test the first
  // character directly.
  return it == Filed().end() ? Industry{"", ""} : it->second;
}

std::string IndustryRows(const std::vector<QuoteSymbolInfo>& symbols) {
  std::map<std::string, std::string> rows;
  for (const QuoteSymbolInfo& s : symbols) {
    const Industry ind = s.symbolType == QUOTE_TYPE_CNSTOCK ? IndustryOf(s.id) : Industry{"", ""};
    // Shares of the same industry write the same key, so each code gives one row, and the map puts
    // the rows in code order.
    if (*ind.code) rows[ind.code] = ind.name;
  }
  std::string out;
  for (const auto& [code, name] : rows) out += code + "\t" + name + "\n";
  return out;
}

std::vector<std::string> ListIdsOf(int exchId) {
  std::vector<std::string> out;
  for (const ListDef& d : kLists)
    if (d.exchId == exchId) out.push_back(d.id);
  return out;
}

bool BuildRankList(const IQuoteDataSource& src, const std::vector<QuoteSymbolInfo>& stocks, int32_t time,
                   const std::string& listId, QuoteRankList& out) {
  // Cleared before the id is checked, so a failed call leaves no old rows behind. Some of the
  // functions below append to the list and rely on it starting empty.
  out = QuoteRankList();
  const ListDef* def = Find(listId);
  if (!def) return false;
  out.time = time;
  std::vector<const QuoteSymbolInfo*> mine;
  // These pointers refer into the caller's vector and are used only during this call.
  for (const QuoteSymbolInfo& s : stocks)
    if (s.exchId == def->exchId && s.symbolType == QUOTE_TYPE_CNSTOCK) mine.push_back(&s);
  switch (def->rule) {
    case kIndustry: Industries(src, mine, out); break;
    case kCancelBuy: Cancels(src, mine, QUOTE_SIDE_BID, out); break;
    case kCancelSell: Cancels(src, mine, QUOTE_SIDE_ASK, out); break;
    case kBookBid: Books(src, mine, true, out); break;
    case kBookAsk: Books(src, mine, false, out); break;
    case kAccCancelBuy: AccumulatedCancels(src, mine, QUOTE_SIDE_BID, out); break;
    case kAccCancelSell: AccumulatedCancels(src, mine, QUOTE_SIDE_ASK, out); break;
  }
  // A known id succeeds even when no stock qualified and the list has no rows.
  return true;
}

}  // namespace sim_rank
