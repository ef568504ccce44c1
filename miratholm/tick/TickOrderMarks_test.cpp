// The marks of the customer's orders and fills: which records are marked, and where a side's
// chain of boxes goes when it meets the edges of the price area.
#include "miratholm/tick/TickOrderMarks.h"

#include <gtest/gtest.h>

namespace {
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

COrder Record(int side, double price, int vol, int match, int remain, std::time_t time = 0) {
  COrder o;
  o.BS = side;
  o.Price = price;
  o.Vol = vol;
  o.MatchVol = match;
  o.RemainVol = remain;
  o.OrderTime = time;
  return o;
}

std::time_t At(int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = 125;
  tm.tm_mon = 2;
  tm.tm_mday = 10;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
}  // namespace

TEST(TickOrderMarks, WorkingOrdersAndFillsOfOneMinuteAndPriceShareAMark) {
  const std::vector<COrder> orders = {
      Record('B', 50.5, 2000, 0, 2000),     // working: marked
      Record('B', 50.0, 2000, 2000, 0),     // wholly filled: not a working order
      Record('S', 51.0, 3000, 1000, 2000),  // partly filled, still open
      Record('X', 50.0, 1000, 0, 1000),     // no side
  };
  const std::vector<COrder> fills = {
      Record('B', 50.5, 1000, 1000, 0, At(10, 5, 10)), Record('B', 50.5, 1000, 1000, 0, At(10, 5, 50)),
      Record('B', 50.5, 1000, 1000, 0, At(10, 6, 0)),  Record('B', 50.4, 1000, 1000, 0, At(10, 5, 20)),
      Record('S', 50.5, 1000, 1000, 0, At(10, 5, 30)),
  };
  std::vector<TickOrderMark> buys, sells;
  TickCollectOrderMarks(orders, fills, &buys, &sells);
  ASSERT_EQ(4u, buys.size());
  EXPECT_EQ(1, buys[0].state);
  EXPECT_DOUBLE_EQ(50.5, buys[0].price);
  // 10:05:10 and 10:05:50 at 50.5 are one mark; 10:06 and 50.4 are marks of their own.
  EXPECT_EQ(4, buys[1].state);
  EXPECT_EQ(At(10, 5, 10), buys[1].time);
  EXPECT_EQ(At(10, 6, 0), buys[2].time);
  EXPECT_DOUBLE_EQ(50.4, buys[3].price);
  ASSERT_EQ(2u, sells.size());
  EXPECT_EQ(1, sells[0].state);
  EXPECT_EQ(4, sells[1].state);
  // The trade service's price types: limit up, limit down, reference, market.
  EXPECT_EQ(1, TickOrderPriceKind(2));
  EXPECT_EQ(2, TickOrderPriceKind(3));
  EXPECT_EQ(3, TickOrderPriceKind(1));
  EXPECT_EQ(0, TickOrderPriceKind(0));
  EXPECT_TRUE(TickOrderIsMarket(4));
}

TEST(TickOrderMarks, ASellNearTheTopGoesBelowOnlyWithoutBuyMarks) {
  const RECT area = {0, 0, 400, 200};
  const POINT pt = {200, 15};
  const std::vector<TickOrderMarkSize> one = {{30, 40, 12}};
  std::vector<RECT> rects;
  BOOL left = FALSE, up = FALSE;
  // Above the point there is no room (15 - 24 is above the area) on either side.
  EXPECT_FALSE(TickPlaceOrderSide(area, &pt, one, 3, 0, TRUE, &rects, &left, &up));
  ASSERT_TRUE(TickPlaceOrderSide(area, &pt, one, 3, 0, FALSE, &rects, &left, &up));
  EXPECT_FALSE(up);
  ASSERT_EQ(3u, rects.size());
  EXPECT_EQ(15, rects[0].top);        // the arrow box hangs below the point
  EXPECT_EQ(15 + 12, rects[1].top);   // the box one line further down
  EXPECT_EQ(rects[1].left + 30, rects[2].left);
  // A buy mark in the middle keeps its first placement: right of the point and below it.
  const POINT mid = {200, 100};
  ASSERT_TRUE(TickPlaceOrderSide(area, &mid, one, 3, 1, TRUE, &rects, &left, &up));
  EXPECT_FALSE(left);
  EXPECT_FALSE(up);
  EXPECT_EQ(197, rects[1].left);
  // Without a point (a time outside the sessions) nothing is placed.
  EXPECT_FALSE(TickPlaceOrderSide(area, nullptr, one, 3, 1, FALSE, &rects, &left, &up));
}

TEST(TickOrderMarks, AMarkWithoutRoomLeavesItsRectanglesEmpty) {
  const RECT area = {0, 0, 400, 80};
  const POINT pt = {100, 40};
  const std::vector<TickOrderMarkSize> three = {{30, 40, 12}, {30, 40, 12}, {30, 40, 12}};
  std::vector<RECT> rects;
  // A buy: the boxes go down from 52; the second ends at 76, the third would end at 88.
  EXPECT_TRUE(TickLayoutOrderMarks(area, &pt, three, 3, FALSE, FALSE, &rects));
  ASSERT_EQ(7u, rects.size());
  EXPECT_TRUE(Same(RECT{97, 52, 167, 64}, rects[1]));
  EXPECT_TRUE(Same(RECT{97, 64, 167, 76}, rects[3]));
  EXPECT_TRUE(Same(RECT{127, 64, 167, 76}, rects[4]));
  EXPECT_TRUE(Empty(rects[5]));
  EXPECT_TRUE(Empty(rects[6]));
  // A first box that crosses the area's edge fails the layout, however the others fit.
  const POINT low = {100, 60};
  EXPECT_FALSE(TickLayoutOrderMarks(area, &low, three, 3, FALSE, FALSE, &rects));
  EXPECT_EQ(7u, rects.size());
}
