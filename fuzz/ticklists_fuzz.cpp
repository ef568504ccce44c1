// The tick feed's lists as the quote library keeps them and the windows decode them. The first
// byte names the list the rest of the input is:
//   0  a Hong Kong broker queue (tick list 9), the entries as 32-bit numbers, as the feed
//      delivers them (little-endian);
//   1  the same with 64-bit entries, as a caller holding longs hands them to the decoder;
//   2  an order queue at the best price (tick lists 30 and 31), 32-bit entries;
//   3  deals of a symbol's day (tick lists 1, 32, 38, 49, 60 and the minute bars of 50): records
//      of 30 bytes (time, price, volume, bid, ask: 32-bit; the day's volume: 64-bit; the side;
//      a flag byte: bit 0 trial price, bit 1 money-market terms, bits 2-4 the list).
// A decoded list is read back whole through every accessor; a deal list must give back each
// deal as it went in (a mismatch stops the run).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "clientlibs/HalpProxy/HalpSymbolData.h"
#include "clientlibs/HalpProxy/HalpTickSeries.h"
#include "miratholm/common/quotelist/OrderQueueData.h"
#include "miratholm/tick/CHKBrokerQueue.h"
#include "miratholm/tick/hk/CTickBATableHKDataWnd.h"

namespace {

template <typename T>
std::vector<long> Entries(const uint8_t* data, size_t size) {
  std::vector<long> e;
  e.reserve(size / sizeof(T));
  for (size_t at = 0; at + sizeof(T) <= size; at += sizeof(T)) {
    T v;
    std::memcpy(&v, data + at, sizeof v);
    e.push_back(static_cast<long>(v));
  }
  return e;
}

void BrokerQueue(const std::vector<long>& e) {
  CHKBrokerQueue q;
  if (!q.DecodeEntries(e)) return;
  volatile long sink = q.GetTotal();
  for (int side = -1; side <= 2; ++side) {
    const int levels = q.GetLevelCount(side == 1 ? 1 : 0);
    for (int level = -1; level <= levels; ++level) {
      sink = sink + q.GetLevelStart(level, side) + q.GetLevelPrice(level, side);
      const int count = q.GetBrokerCount(level, side);
      for (int k = -1; k <= count; ++k) sink = sink + q.GetBrokerAt(level, side, k);
      CString text;
      sink = sink + q.GetLevelValueText(level, side, text);
    }
    for (int i = -1; i <= 5; ++i) sink = sink + q.GetPairValue(i, side);
  }
  // The broker table's rows the window names the queue's brokers by.
  CStringArray row;
  row.Add("0001");
  row.Add("0100");
  row.Add("A Broker");
  CPtrArray table;
  table.Add(&row);
  std::vector<CString> entries, names;
  for (int side = 0; side < 2; ++side) CTickBATableHKDataWnd::BuildEntries(q, side, &table, entries, names);
}

// The series as the stock key gives it: -1 beyond the entries.
class Series : public IOrderQueueSeries {
 public:
  explicit Series(std::vector<long> e) : m_e(std::move(e)) {}
  int GetCount() const override { return static_cast<int>(m_e.size()); }
  long GetEntry(int index) const override {
    return index >= 0 && index < GetCount() ? m_e[static_cast<size_t>(index)] : -1;
  }
  void GetEntryText(int index, CString& text) const override { text.Format("%ld", GetEntry(index)); }

 private:
  std::vector<long> m_e;
};

void OrderQueue(std::vector<long> e) {
  COrderQueueData q;
  q.Load(Series(std::move(e)));
  COrderQueueData copy(q);
  if (!copy.Equals(q)) __builtin_trap();
  volatile long sink = static_cast<long>(q.GetVolumeCount()) + q.GetPrice().GetLength();
  for (int i = -1; i <= q.GetVolumeListSize(); ++i) sink = sink + q.GetVolume(i);
  for (int u = -1; u <= q.GetUpdateCommandCount(); ++u) {
    sink = sink + q.GetUpdateType(u) + q.GetUpdateCount(u);
    // A command keeps at most its values, and never more than the series holds.
    const int values = q.GetUpdateCount(u) < 0 ? 0 : q.GetUpdateCount(u) < 70000 ? q.GetUpdateCount(u) : 70000;
    for (int k = -1; k <= values; ++k) sink = sink + q.GetUpdateValue(u, k).GetLength();
  }
}

bool Same(const HalpTick& a, const HalpTick& b) {
  return a.timeFlags == b.timeFlags && a.price == b.price && a.volume == b.volume && a.bid == b.bid &&
         a.ask == b.ask && a.totalVolume == b.totalVolume;
}

void Deals(const uint8_t* data, size_t size) {
  constexpr size_t kRecord = 30;
  // An entry of the library's own (reference counted, one reference here).
  struct Entry {
    HalpSymbolData* d = new HalpSymbolData(nullptr);
    ~Entry() { d->Release(); }
  } entry;
  HalpSymbolData& d = *entry.d;
  HalpTickSeries* lists[] = {&d.ticks, &d.oddTicks, &d.trials, &d.singles, &d.cancels};
  std::vector<HalpTick> want[5];
  for (size_t at = 0; at + kRecord <= size; at += kRecord) {
    const uint8_t* p = data + at;
    QuoteTick t;
    int32_t v[5];
    std::memcpy(v, p, sizeof v);
    t.time = v[0];
    t.price = v[1];
    t.volume = v[2];
    t.bid = v[3];
    t.ask = v[4];
    std::memcpy(&t.totalVolume, p + 20, 8);
    t.side = static_cast<char>(p[28]);
    const uint8_t flags = p[29];
    t.simulated = flags & 1;
    if (flags & 2) t.terms = QuoteDealTerms{v[1], v[2], v[3], v[4], v[0]};
    const int list = ((flags >> 2) & 7) % 5;
    switch (list) {
      case 0: d.AppendTick(t); break;
      case 1: d.AppendOddTick(t); break;
      case 2: d.AppendTrialTick(t); break;
      case 3: d.AppendSingleOrder(t); break;
      default: d.AppendCancelOrder(t); break;
    }
    HalpTick h = HalpTick::From(t);
    h.timeFlags &= 0x1FFFFF;
    want[list].push_back(h);
  }
  for (int l = 0; l < 5; ++l) {
    const HalpTickSeries& s = *lists[l];
    if (s.Size() != static_cast<int>(want[l].size())) __builtin_trap();
    // In order, backwards (the cursor moves block to block), and from a copy.
    for (int i = 0; i < s.Size(); ++i)
      if (!Same(s[i], want[l][static_cast<size_t>(i)])) __builtin_trap();
    for (int i = s.Size() - 1; i >= 0; --i)
      if (!Same(s[i], want[l][static_cast<size_t>(i)])) __builtin_trap();
    const HalpTickSeries copy(s);
    for (int i = 0; i < copy.Size(); i += 7)
      if (!Same(copy[i], want[l][static_cast<size_t>(i)])) __builtin_trap();
    if (s.Size() && !Same(*s.Last(), want[l].back())) __builtin_trap();
  }
  // The minute bars follow the deals: ending times grow, never more bars than deals.
  if (d.minutes.size() > want[0].size()) __builtin_trap();
  for (size_t i = 1; i < d.minutes.size(); ++i)
    if (d.minutes[i].endTime <= d.minutes[i - 1].endTime) __builtin_trap();
  if (d.deals.size() > want[0].size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t kind = data[0] & 3;
  ++data;
  --size;
  switch (kind) {
    case 0: BrokerQueue(Entries<int32_t>(data, size)); break;
    case 1: BrokerQueue(Entries<int64_t>(data, size)); break;
    case 2: OrderQueue(Entries<int32_t>(data, size)); break;
    default: Deals(data, size); break;
  }
  return 0;
}
