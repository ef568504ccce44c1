// The Hong Kong order-book queue as the quote library delivers it in tick list 9 of a Hong Kong
// stock key: the bid and ask price levels, each with the broker numbers queued at it, and the
// number of orders of the first five levels of each side. Every read stays inside the entries
// the list holds: a record whose counts point past its end is refused whole.
#pragma once
#include <vector>

#include "platform/mfc/afx.h"

class CStockKey;

struct CHKBrokerQueueLevel {
  virtual ~CHKBrokerQueueLevel() = default;
  int valueA = 0;  // the level's price
  int valueB = 0;  // the orders at the level
  int start = 0;   // index of its first broker in the queue's broker list
  int count = 0;
};

class CHKBrokerQueue {
 public:
  virtual ~CHKBrokerQueue() = default;
  // The list a Hong Kong window asks for, as the library numbers it.
  static int ModifyHKTickID(int list) { return list; }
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

 private:
  const std::vector<CHKBrokerQueueLevel>& Levels(int side) const { return side == 0 ? m_bid : m_ask; }
  std::vector<CHKBrokerQueueLevel> m_bid, m_ask;
  std::vector<unsigned> m_brokers;
  std::vector<unsigned> m_bidExtra, m_askExtra;
  int m_total = 0, m_bidTotal = 0, m_askTotal = 0;
};

// "--", or the best bid (field 17, side 0) or ask (field 27, side 1) as a price text; returns
// the field value (0x80000000 for another side or no key).
int GetBestPriceText(CStockKey* key, int side, CString& text);
