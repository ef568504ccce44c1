#include "clientlibs/HalpProxy/HalpSymbolData.h"

#include <algorithm>
#include <cstdint>

HalpSymbolData::HalpSymbolData(HalpSymbolPtr sym) : m_sym(std::move(sym)) {
  // Deals are counted in the symbol's own ticks; odd lots trade at the same prices.
  if (m_sym) {
    ticks.SetLadder(m_sym->spreads);
    oddTicks.SetLadder(m_sym->spreads);
    trials.SetLadder(m_sym->spreads);
    singles.SetLadder(m_sym->spreads);
    cancels.SetLadder(m_sym->spreads);
  }
}

void HalpSymbolData::AppendTick(const QuoteTick& t) {
  ticks.Append(HalpTick::From(t));
  tickVersion++;
  if (t.terms.id != QUOTE_NOVALUE) {
    deals.resize(static_cast<size_t>(ticks.Size()) - 1);
    deals.push_back(t.terms);
  }
  if (t.simulated || t.price == QUOTE_NOVALUE) return;
  // The minute's end, in 64 bits: a time near the largest number has no end inside 32 bits, and
  // its bar ends at that largest number.
  const int64_t end64 = t.time <= 0 ? 0 : ((int64_t{t.time} - 1) / 60 + 1) * 60;
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(end64, INT32_MAX));
  if (minutes.empty() || end > minutes.back().endTime) {
    // A day's bars grow a few at a time: doubling would leave up to half the list unused.
    if (minutes.size() == minutes.capacity()) minutes.reserve(minutes.size() + 32);
    minutes.push_back(HalpMinBar{end, t.price, t.price, t.price, t.price, t.volume});
    return;
  }
  HalpMinBar& b = minutes.back();  // a late deal of an earlier minute lands in the last bar
  if (t.price > b.high) b.high = t.price;
  if (t.price < b.low) b.low = t.price;
  b.close = t.price;
  b.volume += t.volume;
}

void HalpSymbolData::AppendOddTick(const QuoteTick& t) {
  oddTicks.Append(HalpTick::From(t));
  oddVersion++;
}

void HalpSymbolData::AppendTrialTick(const QuoteTick& t) {
  trials.Append(HalpTick::From(t));
  trialVersion++;
  singleVersion++;
}

void HalpSymbolData::AppendSingleOrder(const QuoteTick& t) {
  singles.Append(HalpTick::From(t));
  singleVersion++;
}

void HalpSymbolData::AppendCancelOrder(const QuoteTick& t) {
  cancels.Append(HalpTick::From(t));
  cancelVersion++;
}

void HalpSymbolData::ResetSeries() {
  ticks.Clear();
  oddTicks.Clear();
  trials.Clear();
  singles.Clear();
  cancels.Clear();
  minutes.clear();
  deals.clear();
  queue[0] = QuoteOrderQueue();
  queue[1] = QuoteOrderQueue();
  resetVersion++;
  tickVersion++;
  oddVersion++;
  trialVersion++;
}

HalpSymbolData* HalpSymbolData::Clone() const {
  HalpSymbolData* c = new HalpSymbolData(m_sym);
  c->snap = snap;
  c->ticks = ticks;
  c->oddTicks = oddTicks;
  c->trials = trials;
  c->singles = singles;
  c->cancels = cancels;
  c->minutes = minutes;
  c->deals = deals;
  c->queue[0] = queue[0];
  c->queue[1] = queue[1];
  c->brokers = brokers;
  c->basket = basket;
  c->isBasket = isBasket;
  c->basketVersion = basketVersion;
  c->loaded = loaded;
  c->live = false;
  c->quoteVersion = quoteVersion;
  c->tickVersion = tickVersion;
  c->oddVersion = oddVersion;
  c->trialVersion = trialVersion;
  c->singleVersion = singleVersion;
  c->cancelVersion = cancelVersion;
  c->queueVersion = queueVersion;
  c->resetVersion = resetVersion;
  return c;
}

size_t HalpSymbolData::MemoryUsed() const {
  return sizeof(*this) + ticks.MemoryUsed() + oddTicks.MemoryUsed() + trials.MemoryUsed() + singles.MemoryUsed() + cancels.MemoryUsed() + minutes.capacity() * sizeof(HalpMinBar) +
         (queue[0].volumes.capacity() + queue[1].volumes.capacity()) * sizeof(uint32_t) +
         basket.capacity() * sizeof(int) + brokers.capacity() * sizeof(int32_t) +
         deals.capacity() * sizeof(QuoteDealTerms);
}

int HalpSymbolData::Release() {
  int left = --m_refs;
  if (left <= 0) delete this;
  return left;
}
