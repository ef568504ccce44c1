// The Hong Kong order-book queue as the quote library delivers it in a tick list of a Hong Kong
// stock key: the bid and ask price levels, each with the broker numbers queued at it, and the
// number of orders of the first five levels of each side. List 9 holds it in the broker-count
// form (each level's price, orders and broker count, then all brokers); the other lists in the
// price-ladder form (the best prices, every level one price step further from the book, each
// with its own brokers). Every read stays inside the entries the list holds: a record whose
// counts point past its end is refused whole.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/afx.h"

class CStockKey;

struct CHKBrokerQueueLevel {
  virtual ~CHKBrokerQueueLevel() = default;
  int valueA = 0;  // the level's price
  int valueB = 0;  // the orders at the level
  int start = 0;   // index of its first broker in the queue's broker list
  int count = 0;
  std::vector<unsigned> brokers;  // the level's own brokers (price-ladder form)
};

class CHKBrokerQueue {
 public:
  virtual ~CHKBrokerQueue() = default;
  BOOL Decode(CStockKey* key, int list);
  void Reset();

  int GetLevelCount(int side) const { return static_cast<int>(Levels(side).size()); }
  int GetLevelStart(int level, int side) const;
  // The level's price; 0x80000000 for a level the side does not have.
  int GetLevelPrice(int level, int side) const;
  int GetBrokerCount(int level, int side) const;
  int GetBrokerAt(int level, int side, int k) const;
  int GetPairValue(int index, int side) const;
  int GetLevelValueText(int index, int side, CString& text) const;
  int GetTotal() const { return m_total; }

  // Decodes entries as tick list 9 holds them (for callers that have them as values).
  BOOL DecodeEntries(const std::vector<long>& e);
  // Decodes entries of the price-ladder form; lower / upper give the next valid price below /
  // above a price.
  BOOL DecodeLadderEntries(const std::vector<long>& e, const std::function<int(int)>& lower,
                           const std::function<int(int)>& upper);
  // 0 the broker-count form, 1 the price-ladder form.
  int GetForm() const { return m_form; }
  // The index just behind the value pairs of the price-ladder form.
  int GetPairEnd() const { return m_pairEnd; }

 private:
  const std::vector<CHKBrokerQueueLevel>& Levels(int side) const { return side == 0 ? m_bid : m_ask; }
  std::vector<CHKBrokerQueueLevel> m_bid, m_ask;
  std::vector<unsigned> m_brokers;
  std::vector<unsigned> m_bidExtra, m_askExtra;
  std::vector<unsigned> m_bidPair, m_askPair;
  int m_total = 0, m_bidTotal = 0, m_askTotal = 0;
  int m_pairEnd = 0;
  int m_form = 0;
};

// "--", or the best bid (field 17, side 0) or ask (field 27, side 1) as a price text; returns
// the field value (0x80000000 for another side or no key).
int GetBestPriceText(CStockKey* key, int side, CString& text);
