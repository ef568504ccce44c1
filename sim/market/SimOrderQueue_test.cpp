// The A shares' order queues: what the published changes say, applied to the published queue,
// is the queue that waits now, through deals at the head, withdrawals inside, orders joining and
// new prices; each queue adds up to its best level.
#include "sim/market/SimOrderQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sim/market/SimUniverse.h"

namespace {

constexpr int32_t NV = QUOTE_NOVALUE;

// The published queue with its changes applied, as a window shows it once they aged.
std::vector<uint32_t> Applied(const QuoteOrderQueue& q, int32_t* total) {
  std::vector<uint32_t> cells = q.volumes;
  std::vector<bool> gone(cells.size(), false);
  *total = -1;
  for (const QuoteQueueCommand& c : q.commands) {
    switch (c.type) {
      case QUOTE_QUEUE_LEFT:
        for (size_t k = 1; k < c.values.size(); ++k) EXPECT_GT(c.values[k - 1], c.values[k]) << "highest first";
        for (int32_t i : c.values) {
          EXPECT_LT(static_cast<size_t>(i), gone.size());
          if (static_cast<size_t>(i) < gone.size()) gone[static_cast<size_t>(i)] = true;
        }
        break;
      case QUOTE_QUEUE_REDUCED:
        EXPECT_EQ(0u, c.values.size() % 2);
        for (size_t k = 0; k + 1 < c.values.size(); k += 2) {
          const size_t i = static_cast<size_t>(c.values[k]);
          EXPECT_LT(i, cells.size());
          if (i < cells.size()) {
            EXPECT_LT(static_cast<uint32_t>(c.values[k + 1]), cells[i]) << "a reduction takes volume off";
            cells[i] = static_cast<uint32_t>(c.values[k + 1]);
          }
        }
        break;
      case QUOTE_QUEUE_ADDED:
        for (int32_t v : c.values) cells.push_back(static_cast<uint32_t>(v)), gone.push_back(false);
        break;
      case QUOTE_QUEUE_TOTAL: *total = c.values.at(0); break;
      default: ADD_FAILURE() << "type " << c.type;
    }
  }
  std::vector<uint32_t> out;
  for (size_t i = 0; i < cells.size(); ++i)
    if (!gone[i]) out.push_back(cells[i]);
  return out;
}

}  // namespace

TEST(SimOrderQueue, ThePublishedChangesLeadToTheQueueThatWaits) {
  SimSymbolDef d;
  d.key = 600519;
  d.depth = 400;
  d.unit = 1;
  d.info.symbolType = QUOTE_TYPE_CNSTOCK;
  SimOrderQueues queues;
  QuoteSnapshot q;
  QuoteOrderQueue out;
  EXPECT_FALSE(queues.Get(0, QUOTE_SIDE_BID, out)) << "never followed";
  // A walk of the best bid's volume at a few prices: deals, withdrawals and orders joining.
  int heads = 0, inside = 0, joins = 0, reductions = 0;
  uint32_t volume = 400;
  int32_t prevPrice = NV;
  for (int step = 0; step < 600; ++step) {
    const int32_t price = 10000 + 5 * ((step / 150) % 3);
    volume = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(volume) + ((step * 7919) % 301) - 150, 1, 5000));
    q.bids[0] = {price, static_cast<int32_t>(volume)};
    q.asks[0] = step % 50 == 49 ? QuoteBookLevel{} : QuoteBookLevel{price + 5, 300};
    const std::vector<uint32_t> before = queues.Orders(0, QUOTE_SIDE_BID);
    queues.Follow(d, 0, q);
    ASSERT_TRUE(queues.Get(0, QUOTE_SIDE_BID, out));
    const std::vector<uint32_t> now = queues.Orders(0, QUOTE_SIDE_BID);
    EXPECT_EQ(price, out.price);
    EXPECT_EQ(volume, std::accumulate(now.begin(), now.end(), 0u)) << "the queue is the best level";
    EXPECT_LE(out.volumes.size(), SimOrderQueues::kPublished);
    EXPECT_LE(out.commands.size(), 5u);
    int32_t total = 0;
    const std::vector<uint32_t> shown = Applied(out, &total);
    EXPECT_EQ(static_cast<int32_t>(now.size()), total) << step;
    ASSERT_LE(shown.size(), now.size()) << step;
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), now.begin())) << step;
    for (const QuoteQueueCommand& c : out.commands) {
      if (c.type == QUOTE_QUEUE_ADDED) ++joins;
      if (c.type == QUOTE_QUEUE_REDUCED) ++reductions;
      if (c.type == QUOTE_QUEUE_LEFT) (c.values.back() == 0 ? heads : inside)++;
    }
    if (prevPrice == price && out.commands.size() == 1) {
      EXPECT_EQ(before, now) << "no change told";
    }
    prevPrice = price;
    // An emptied ask side has no queue.
    ASSERT_TRUE(queues.Get(0, QUOTE_SIDE_ASK, out));
    if (step % 50 == 49) {
      EXPECT_TRUE(out.volumes.empty() && out.price == NV && out.commands.empty());
    }
  }
  EXPECT_GT(heads, 10);
  EXPECT_GT(inside, 3);
  EXPECT_GT(joins, 10);
  EXPECT_GT(reductions, 10);
}
