// The order queues at the best bid and ask of the markets that publish them (the Shanghai and
// Shenzhen A shares, as their ten-level book): each best level's volume as single orders in queue
// order, and, beside the queue as it stood, the changes of the latest update: orders that joined
// at the end, orders taken off at the head (a deal) or withdrawn from inside, an order reduced,
// and how many orders wait at the price (the first 50 are published).
//
// Follows the book: every change of a best level's volume at the same price is told as the
// change of its orders; a new best price starts a new queue. Order sizes are drawn from the
// symbol's key, the price and the queue's own count of draws, never from the day's random
// streams. Not thread-safe: the market calls it under its lock.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

struct SimSymbolDef;

class SimOrderQueues {
 public:
  static constexpr size_t kPublished = 50;  // volumes published of a queue

  // After a change of sym's book (q): both sides' queues follow their best levels.
  void Follow(const SimSymbolDef& d, int sym, const QuoteSnapshot& q);
  // The side's queue as last published; false for a symbol the queues never followed.
  bool Get(int sym, char side, QuoteOrderQueue& out) const;
  // The orders waiting now (after the latest update), first in queue first.
  std::vector<uint32_t> Orders(int sym, char side) const;

 private:
  struct Side {
    int32_t price = QUOTE_NOVALUE;
    std::vector<uint32_t> orders;
    uint64_t draws = 0;
    QuoteOrderQueue published;
  };
  void FollowSide(const SimSymbolDef& d, int side, const QuoteBookLevel& best, Side& s);
  std::map<int, Side> bid_, ask_;
};
