// The tick pane's arithmetic: the split rules, the five layouts' geometry, the offered kinds
// under fixed kinds and real-time rights, the free slot's kind and the tab rotation.
#include "miratholm/tick/TickLayout.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace

TEST(TickSplit, RuleSAndItsColumnVariant) {
  struct Case {
    int len, a, b, first;
    bool second;
  } cases[] = {
      {100, 60, 20, 60, false},  // the first wants more than half and both fit
      {100, 30, 60, 40, true},   // the second wants more than half
      {100, 30, 30, 50, false},  // both fit within halves: the first takes half
      {100, 40, 80, 40, false},  // too much: the modest first keeps its wish
      {100, 80, 40, 60, true},   // too much: the modest second keeps its wish
      {100, 60, 90, 40, false},  // both greedy: in proportion
      {101, 50, 51, 50, true},   // odd length, second exactly one over half
  };
  for (const Case& c : cases) {
    const TickSplit s = SplitTickLength(c.len, c.a, c.b);
    EXPECT_EQ(c.first, s.first) << c.len << " " << c.a << " " << c.b;
    EXPECT_EQ(c.second, s.secondGetsWish) << c.len << " " << c.a << " " << c.b;
  }
  // The column of layout 4: the upper part keeps its wish unless the lower one needs more than
  // half while the upper needs at most half.
  EXPECT_EQ(70, SplitTickColumn(100, 70, 20).first);
  const TickSplit lower = SplitTickColumn(100, 30, 60);
  EXPECT_TRUE(lower.secondGetsWish);
  EXPECT_EQ(40, lower.first);
  EXPECT_EQ(40, SplitTickColumn(100, 60, 90).first);  // too much: as rule S
}

TEST(TickLayoutGeometry, LayoutsShareTheClient) {
  TickLayoutInput in;
  in.client = {0, 0, 800, 600};
  in.titleHeight = 20;
  in.tabShown = true;
  in.tabAlign = 2;
  in.preferredHeight = 150;
  in.quoteColumnWidth = 250;
  in.quoteColumnWidthByType = 300;
  in.quoteTitleHeight = 60;
  in.gap = 8;
  struct Case {
    int layout;
    RECT s0, s1, s2, title, tab;
  } cases[] = {
      {1, {0, 20, 800, 582}, {}, {}, {0, 0, 800, 20}, {0, 582, 800, 600}},
      // Half of the full height for the chart, measured before the title; the rest less 10.
      {2, {0, 20, 800, 320}, {0, 330, 800, 582}, {}, {0, 0, 800, 20}, {0, 582, 800, 600}},
      // The chart takes half the width; the title spans it only.
      {3, {0, 20, 400, 600}, {400, 0, 800, 582}, {}, {0, 0, 400, 20}, {400, 582, 800, 600}},
      {4, {0, 20, 400, 600}, {400, 0, 800, 150}, {400, 158, 800, 582}, {0, 0, 400, 20}, {400, 582, 800, 600}},
      // Chart above half of what is below the title; the quote table and the chosen kind below.
      {5, {0, 20, 800, 310}, {0, 310, 400, 600}, {400, 310, 800, 582}, {0, 0, 800, 20}, {400, 582, 800, 600}},
  };
  for (const Case& c : cases) {
    in.layout = c.layout;
    const TickLayoutResult r = ComputeTickLayout(in);
    ASSERT_TRUE(r.placed) << c.layout;
    EXPECT_TRUE(Same(c.s0, r.slots[0])) << c.layout << " " << Str(r.slots[0]);
    EXPECT_TRUE(Same(c.s1, r.slots[1])) << c.layout << " " << Str(r.slots[1]);
    EXPECT_TRUE(Same(c.s2, r.slots[2])) << c.layout << " " << Str(r.slots[2]);
    EXPECT_TRUE(Same(c.title, r.title)) << c.layout << " " << Str(r.title);
    EXPECT_TRUE(Same(c.tab, r.tab)) << c.layout << " " << Str(r.tab);
  }
  in.layout = 6;
  EXPECT_FALSE(ComputeTickLayout(in).placed);
}

TEST(TickLayoutGeometry, EdgesOfTheLayouts) {
  TickLayoutInput in;
  in.layout = 2;
  in.titleHeight = 20;
  in.tabShown = true;
  // Shorter than the title and the tab strip: nothing gets a rectangle.
  in.client = {0, 0, 300, 37};
  TickLayoutResult r = ComputeTickLayout(in);
  EXPECT_TRUE(Same(RECT{}, r.slots[0]) && Same(RECT{}, r.slots[1]) && Same(RECT{}, r.tab));
  // An odd height whose preferred lower height is one more than half: the lower window gets it.
  in.client = {0, 0, 300, 201};
  in.tabShown = false;
  in.titleHeight = 0;
  in.preferredHeight = 101;
  r = ComputeTickLayout(in);
  EXPECT_TRUE(Same(RECT{0, 100, 300, 201}, r.slots[1])) << Str(r.slots[1]);
  EXPECT_TRUE(Same(RECT{0, 0, 300, 90}, r.slots[0])) << Str(r.slots[0]);
  // Layout 4 with a column shorter than both wishes: split in proportion.
  in.layout = 4;
  in.client = {0, 0, 400, 108};
  in.gap = 8;
  in.preferredHeight = 150;
  in.quoteTitleHeight = 60;
  r = ComputeTickLayout(in);
  EXPECT_EQ(71, r.slots[1].bottom - r.slots[1].top);
  EXPECT_EQ(79, r.slots[2].top);
}

TEST(TickKinds, OfferedKindsFollowTheLayoutAndTheRights) {
  auto all = [](int) { return true; };
  struct Case {
    const char* what;
    std::vector<int> wanted, configured;
    int layout;
    bool dropRealtime, listed;
    std::vector<int> offered;
    bool fallback;
  } cases[] = {
      {"layout 3 drops the fixed chart", {1, 3, 9}, {}, 3, false, false, {3, 9}, false},
      {"layout 4 offers only 3 of 1,2,3", {}, {1, 2, 3}, 4, false, false, {3}, false},
      {"real-time kinds dropped, fallback 27", {}, {1, 2, 3}, 4, true, false, {27}, true},
      {"real-time kinds dropped, exchange listed", {}, {1, 2, 3}, 4, true, true, {3}, true},
      {"each kind once, in kind order", {9, 3, 9, 99, 0}, {}, 1, false, false, {3, 9}, false},
      {"nothing wanted in layout 1", {}, {}, 1, false, false, {1}, false},
  };
  for (const Case& c : cases) {
    TickOfferInput in;
    in.wanted = c.wanted;
    in.configured = c.configured;
    in.layout = c.layout;
    in.hasKey = true;
    in.dropRealtime = c.dropRealtime;
    in.realtimeExchangeListed = c.listed;
    in.available = all;
    const TickOffer o = BuildTickOffer(in);
    EXPECT_EQ(c.offered, o.kinds) << c.what;
    EXPECT_EQ(c.fallback, o.defaultKinds) << c.what;
  }
  // Kinds without a window are never offered: the fallback too needs one.
  TickOfferInput in;
  in.configured = {1, 2, 3};
  in.layout = 4;
  in.hasKey = true;
  in.available = [](int k) { return k == 1; };
  const TickOffer none = BuildTickOffer(in);
  EXPECT_TRUE(none.kinds.empty());
  EXPECT_TRUE(none.defaultKinds);
  // An exchange the user is not authorised for offers nothing but the fallback.
  in.available = all;
  in.exchangeAuthorised = false;
  EXPECT_EQ(std::vector<int>{27}, BuildTickOffer(in).kinds);
}

TEST(TickKinds, FreeSlotKindAndRotation) {
  EXPECT_EQ(9, ResolveTickSubchart(9, 2, {3, 9}, false));
  EXPECT_EQ(3, ResolveTickSubchart(1, 3, {3, 9}, false));  // the chart is fixed in layout 3
  EXPECT_EQ(2, ResolveTickSubchart(5, 2, {}, false));
  EXPECT_EQ(3, ResolveTickSubchart(5, 4, {}, false));
  EXPECT_EQ(27, ResolveTickSubchart(5, 4, {}, true));
  EXPECT_EQ(8, ResolveTickSubchart(8, 1, {4, 8}, true));
  EXPECT_EQ(27, ResolveTickSubchart(9, 1, {4, 8}, true));
  struct Case {
    int current;
    std::vector<int> list;
    int next;
  } cases[] = {{3, {3, 9, 12}, 9}, {12, {3, 9, 12}, 3}, {10, {3, 9, 12}, 12}, {2, {3, 9, 12}, 9},
               {-1, {3, 9, 12}, 3}, {2, {3}, 3},       {5, {}, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.next, NextTickRotationKind(c.current, c.list)) << c.current;
  EXPECT_EQ(0, TickFreeSlot(1));
  EXPECT_EQ(1, TickFreeSlot(3));
  EXPECT_EQ(2, TickFreeSlot(5));
  EXPECT_EQ(-1, TickFreeSlot(6));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 45}), ParseTickKindText(" 1,2 ,x,3,,45"));
}
