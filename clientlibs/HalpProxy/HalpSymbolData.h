// The live data of one symbol inside the quote library: its latest snapshot, the day's deals
// and odd-lot deals, today's one-minute bars and the order queues. The library's own entries
// belong to the UI thread (the pushes of the data source are applied there, between messages),
// so stock keys read them without a lock. A deep copy (Clone) is a private entry nobody
// updates, which a worker thread may read while the UI thread goes on.
#pragma once
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "clientlibs/HalpProxy/HalpTickSeries.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"

// One bar of today's minute series, labelled by the second its minute ends: the bar of 09:01
// holds the deals after 09:00:00 up to 09:01:00; a deal at 09:00:00 sharp (the opening
// auction) makes the bar of 09:00.
struct HalpMinBar {
  int32_t endTime;
  int32_t open, high, low, close;
  int64_t volume;
};

class HalpSymbolData {
 public:
  explicit HalpSymbolData(HalpSymbolPtr sym);

  const HalpSymbolPtr& Symbol() const { return m_sym; }
  int Index() const { return m_sym->index; }

  QuoteSnapshot snap;
  HalpTickSeries ticks;
  HalpTickSeries oddTicks;
  // The trial matches of a stock's call auctions (tick list 49), apart from its deals.
  HalpTickSeries trials;
  // A Shanghai/Shenzhen stock's single large orders (tick list 32).
  HalpTickSeries singles;
  HalpTickSeries cancels;
  std::vector<HalpMinBar> minutes;
  // The deal terms of tick i (money-market symbols); empty while no tick carried any, and only
  // as long as the last tick that did.
  std::vector<QuoteDealTerms> deals;
  QuoteOrderQueue queue[2];  // 0 bid side, 1 ask side
  // The broker queue as tick list 9 holds it: bid levels, ask levels, then price, orders and
  // broker count of each level (bids first), the brokers, and the orders of up to five levels
  // of each side. Empty when the market publishes none.
  std::vector<int32_t> brokers;
  // A basket symbol's members in the basket's order (symbol indices, -1 a member the table
  // does not hold); empty for other symbols.
  std::vector<int> basket;
  bool isBasket = false;
  bool loaded = false;       // a snapshot was read at least once
  bool live = false;         // the library applies the source's pushes to this entry

  // Counters a reader compares to see whether something changed since it last looked.
  uint32_t quoteVersion = 0;
  uint32_t tickVersion = 0;
  uint32_t oddVersion = 0;
  uint32_t trialVersion = 0;
  uint32_t singleVersion = 0;
  uint32_t cancelVersion = 0;
  uint32_t queueVersion = 0;
  uint32_t basketVersion = 0;
  uint32_t resetVersion = 0;  // the series were cleared (a new day)

  void AppendTick(const QuoteTick& t);
  void AppendOddTick(const QuoteTick& t);
  void AppendTrialTick(const QuoteTick& t);
  void AppendSingleOrder(const QuoteTick& t);
  void AppendCancelOrder(const QuoteTick& t);
  // A new day: the series begin again.
  void ResetSeries();
  // A private deep copy (reference count 1, not live).
  HalpSymbolData* Clone() const;
  size_t MemoryUsed() const;

  // Reference count; library entries are counted on the UI thread only, a clone by its owner.
  void AddRef() { m_refs++; }
  // Deletes the entry at 0; returns the count left.
  int Release();
  int RefCount() const { return m_refs; }

 private:
  ~HalpSymbolData() = default;
  HalpSymbolPtr m_sym;
  int m_refs = 1;
};
