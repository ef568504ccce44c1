/*
 * Keeps, per symbol and side, a list of single orders that adds up to the best level's volume.
 * Follow passes each side to FollowSide, which either splits the volume into a new queue or turns
 * the difference from the old sum into orders removed, reduced or added. The result is stored in
 * the side's published queue, which Get copies out, while Orders gives the full list.
 */
#include "sim/market/SimOrderQueue.h"

#include <algorithm>
#include <cmath>

#include "sim/market/SimRandom.h"
#include "sim/market/SimUniverse.h"

namespace {

constexpr int32_t NV = QUOTE_NOVALUE;

// The top 53 bits of the hash, divided by 2^53, give a value from 0 up to but not including 1. The
// same arguments give the same value, so callers advance n.
double Draw(const SimSymbolDef& d, int side, int32_t price, uint64_t n) {
  const uint64_t h = SimRandom::Key(d.key ^ 0x51ee7ULL, static_cast<uint64_t>(side),
                                    static_cast<uint64_t>(static_cast<uint32_t>(price)), n);
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

void SimOrderQueues::Follow(const SimSymbolDef& d, int sym, const QuoteSnapshot& q) {
  FollowSide(d, 1, q.bids[0], bid_[sym]);
  FollowSide(d, 2, q.asks[0], ask_[sym]);
}

void SimOrderQueues::FollowSide(const SimSymbolDef& d, int side, const QuoteBookLevel& best, Side& s) {
  const uint32_t unit = static_cast<uint32_t>(std::max<int32_t>(1, d.unit));
  // Orders of about a tenth of a usual level, at least one unit, a few much larger.
  auto split = [&](uint64_t volume, std::vector<uint32_t>* out) {
    while (volume > 0) {
      const double r = Draw(d, side, s.price, s.draws++);
      double size = d.depth / 10.0 * (0.2 + 1.6 * r);
      if (r > 0.93) size *= 6;
      // Rounds to whole units. With depth 400, unit 1 and r = 0.5 the order is 40. A rest smaller
      // than a unit joins this order: of 250 at unit 100, a drawn 200 becomes 250.
      uint32_t v = std::max(unit, static_cast<uint32_t>(size / unit + 0.5) * unit);
      if (v > volume || volume - v < unit) v = static_cast<uint32_t>(volume);
      out->push_back(v);
      volume -= v;
    }
  };
  QuoteOrderQueue& pub = s.published;
  pub.commands.clear();
  if (best.price == NV || best.volume <= 0) {
    s = Side{};
    return;
  }
  const auto firstOf = [](const std::vector<uint32_t>& v) {
    return std::vector<uint32_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(kPublished, v.size())));
  };
  if (best.price != s.price || s.orders.empty()) {
    // A new best price: a new queue, published as it is.
    s.price = best.price;
    s.orders.clear();
    split(static_cast<uint64_t>(best.volume), &s.orders);
    pub.volumes = firstOf(s.orders);
  } else {
    // The same price: the queue as it stood and what the update did to it.
    const std::vector<uint32_t> before = s.orders;
    // Positions in the commands below refer to this old queue, so it is published before the
    // change is applied.
    pub.volumes = firstOf(before);
    uint64_t sum = 0;
    for (uint32_t v : before) sum += v;
    const uint64_t now = static_cast<uint64_t>(best.volume);
    QuoteQueueCommand left{QUOTE_QUEUE_LEFT, {}}, reduced{QUOTE_QUEUE_REDUCED, {}}, added{QUOTE_QUEUE_ADDED, {}};
    std::vector<uint32_t> after = before;
    std::vector<bool> gone(before.size(), false);
    const size_t n = before.size();
    if (now < sum) {
      uint64_t take = sum - now;
      // Mostly a deal eats the queue from its head; now and then orders are withdrawn from inside.
      size_t k = 0;
      // Starts behind the head: for n = 5, a second draw of 0.6 gives k = 1 + 2 = 3.
      if (n > 1 && Draw(d, side, s.price, s.draws++) >= 0.7)
        k = 1 + std::min(n - 2, static_cast<size_t>(Draw(d, side, s.price, s.draws++) * static_cast<double>(n - 1)));
      // Wraps round to the head if the orders behind k don't suffice. Taking 60 from 40, 30, 50 at
      // the head removes the 40 and cuts the 30 to 10, told as left {0} and reduced {1, 10}.
      for (size_t walked = 0; take > 0 && walked < n; ++walked, k = (k + 1) % n) {
        if (after[k] <= take) {
          take -= after[k];
          gone[k] = true;
        } else {
          after[k] -= static_cast<uint32_t>(take);
          take = 0;
          if (k < kPublished) reduced.values = {static_cast<int32_t>(k), static_cast<int32_t>(after[k])};
        }
      }
      // Highest position first, so that removing one doesn't shift those still to be removed.
      for (size_t i = std::min(n, kPublished); i-- > 0;)
        if (gone[i]) left.values.push_back(static_cast<int32_t>(i));
    } else if (now > sum) {
      std::vector<uint32_t> joined;
      split(now - sum, &joined);
      for (uint32_t v : joined) {
        // Only joins that land within the published part are told: with n = 48, two of four; the
        // total counts them all.
        if (n + added.values.size() < kPublished) added.values.push_back(static_cast<int32_t>(v));
        after.push_back(v);
      }
    }
    s.orders.clear();
    for (size_t i = 0; i < after.size(); ++i)
      if (i >= n || !gone[i]) s.orders.push_back(after[i]);
    for (QuoteQueueCommand* c : {&left, &reduced, &added})
      if (!c->values.empty()) pub.commands.push_back(std::move(*c));
  }
  pub.price = best.price;
  pub.commands.push_back(QuoteQueueCommand{QUOTE_QUEUE_TOTAL, {static_cast<int32_t>(s.orders.size())}});
}

bool SimOrderQueues::Get(int sym, char side, QuoteOrderQueue& out) const {
  const auto& m = side == QUOTE_SIDE_BID ? bid_ : ask_;
  const auto it = m.find(sym);
  // Cleared before the lookup, so a false return leaves an empty queue. A followed side that has
  // emptied returns true, also with an empty queue.
  out = QuoteOrderQueue();
  if (it == m.end()) return false;
  out = it->second.published;
  return true;
}

std::vector<uint32_t> SimOrderQueues::Orders(int sym, char side) const {
  const auto& m = side == QUOTE_SIDE_BID ? bid_ : ask_;
  const auto it = m.find(sym);
  return it == m.end() ? std::vector<uint32_t>() : it->second.orders;
}
