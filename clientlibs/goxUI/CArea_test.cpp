#include "clientlibs/goxUI/CArea.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page-style area: 1000 x 1000, bar 2, border 1, one pane filling it.
CArea Page(int minSize = 1) {
  CArea a;
  a.SetBar(2);
  a.SetBorder(1);
  a.SetMinSize(minSize);
  a.m_size = CSize(1000, 1000);
  a.m_nPaneCount = 1;
  a.m_rcPane[0] = CRect(1, 1, 999, 999);
  return a;
}

std::string Panes(const CArea& a) {
  std::string s;
  for (int i = 0; i < a.m_nPaneCount; i++) {
    const RECT& r = a.m_rcPane[i];
    s += (i ? " " : "") + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
  }
  return s;
}

// Every pixel of the extent is in exactly one pane, bar or the border: checked by area sums
// (no overlaps, IsValid) and by the panes' edges meeting the lines.
bool Tiles(const CArea& a) {
  if (!a.IsValid()) return false;
  AREA_LINE lines[AREA_MAX_LINES];
  return a.LayoutToLines(lines, AREA_MAX_LINES) > 0;
}

TEST(Area, SplitsAndMergesKeepATiling) {
  CArea a = Page();
  ASSERT_TRUE(a.Split(0, SPLIT_VERT));
  EXPECT_EQ(Panes(a), "1,1,499,999 501,1,999,999");
  ASSERT_TRUE(a.Split(1, SPLIT_HORZ3));
  EXPECT_EQ(Panes(a), "1,1,499,999 501,1,999,332 501,334,999,665 501,667,999,999");
  EXPECT_TRUE(Tiles(a));

  EXPECT_FALSE(a.CanMerge(0, MERGE_RIGHT)) << "the right side is three panes";
  EXPECT_TRUE(a.CanMerge(1, MERGE_BOTTOM));
  int removed = -1;
  ASSERT_TRUE(a.Merge(1, MERGE_BOTTOM, &removed));
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(Panes(a), "1,1,499,999 501,1,999,665 501,667,999,999");
  ASSERT_TRUE(a.Merge(2, MERGE_TOP));
  ASSERT_TRUE(a.Merge(0, MERGE_RIGHT));
  EXPECT_EQ(Panes(a), "1,1,999,999");

  CArea small = Page(400);
  EXPECT_TRUE(small.CanSplit(0, SPLIT_HORZ));
  EXPECT_FALSE(small.CanSplit(0, SPLIT_HORZ3)) << "parts below the minimum size";
  EXPECT_FALSE(small.CanSplit(1, SPLIT_HORZ)) << "no such pane";
  CArea full = Page();
  for (int i = 0; i < 31; i++) {
    int widest = 0;
    for (int k = 1; k < full.m_nPaneCount; k++)
      if (full.m_rcPane[k].right - full.m_rcPane[k].left > full.m_rcPane[widest].right - full.m_rcPane[widest].left) widest = k;
    ASSERT_TRUE(full.Split(widest, SPLIT_VERT)) << i;
  }
  EXPECT_TRUE(Tiles(full));
  EXPECT_EQ(full.m_nPaneCount, 32);
  EXPECT_FALSE(full.CanSplit(5, SPLIT_HORZ));
}

TEST(Area, DraggedBarsStopAtTheMinimumSize) {
  CArea a = Page(100);
  a.Split(0, SPLIT_VERT);    // bar at 499
  a.Split(1, SPLIT_HORZ);    // right side stacked, bar at y 499
  CUIntArray first, second;
  // Left bar: to 300, then as far left as the minimum allows, then as far right.
  ASSERT_TRUE(a.AdjustTrackingPanes({499, 1}, {300, 1}, AREA_TRACK_VERT, TRUE, first, second));
  EXPECT_EQ(Panes(a), "1,1,300,999 302,1,999,499 302,501,999,999");
  ASSERT_EQ(first.GetSize(), 1);
  EXPECT_EQ(second.GetSize(), 2) << "both right panes follow the bar";
  ASSERT_TRUE(a.AdjustTrackingPanes({300, 700}, {0, 700}, AREA_TRACK_VERT, TRUE, first, second));
  EXPECT_EQ(a.m_rcPane[0].right, 101);
  ASSERT_TRUE(a.AdjustTrackingPanes({101, 1}, {2000, 1}, AREA_TRACK_VERT, TRUE, first, second));
  EXPECT_EQ(a.m_rcPane[0].right, 897) << "999 - bar - 100";
  // The right side's own bar moves only the two right panes.
  ASSERT_TRUE(a.AdjustTrackingPanes({950, 499}, {950, 950}, AREA_TRACK_HORZ, TRUE, first, second));
  EXPECT_EQ(Panes(a), "1,1,897,999 899,1,999,897 899,899,999,999");
  // Without the minimum a pane may close up entirely, never turn inside out.
  ASSERT_TRUE(a.AdjustTrackingPanes({897, 5}, {5000, 5}, AREA_TRACK_VERT, FALSE, first, second));
  EXPECT_EQ(a.m_rcPane[1].left, 999);
  EXPECT_EQ(a.m_rcPane[1].right, 999);
  EXPECT_FALSE(a.AdjustTrackingPanes({400, 1}, {300, 1}, AREA_TRACK_VERT, TRUE, first, second)) << "no bar there";
  EXPECT_FALSE(a.AdjustTrackingPanes({0, 1}, {300, 1}, AREA_TRACK_VERT, TRUE, first, second)) << "outer edges stay";
}

TEST(Area, BarsAreFoundByTheirPixelsAndCrossingsMoveTogether) {
  CArea a = Page();
  a.Split(0, SPLIT_VERT);
  a.Split(0, SPLIT_HORZ);
  a.Split(1, SPLIT_HORZ);  // a 2 x 2 grid; both halves' horizontal bars line up
  int mode = 0;
  POINT anchor{};
  const struct {
    POINT pt;
    BOOL hit;
    int mode;
  } cases[] = {{{499, 10}, TRUE, AREA_TRACK_VERT}, {{500, 900}, TRUE, AREA_TRACK_VERT}, {{501, 10}, FALSE, 0},
               {{10, 499}, TRUE, AREA_TRACK_HORZ}, {{0, 10}, FALSE, 0},                    {{250, 250}, FALSE, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(a.HitTestBar(c.pt, &mode, &anchor), c.hit) << c.pt.x << "," << c.pt.y;
    if (c.hit) {
      EXPECT_EQ(mode, c.mode);
    }
  }
  ASSERT_TRUE(a.HitTestBar({10, 500}, &mode, &anchor));
  CUIntArray first, second;
  ASSERT_TRUE(a.AdjustTrackingPanes(anchor, {anchor.x, 200}, mode, TRUE, first, second));
  EXPECT_EQ(first.GetSize(), 2);
  EXPECT_EQ(second.GetSize(), 2);
  EXPECT_EQ(Panes(a), "1,1,499,200 501,1,999,200 1,202,499,999 501,202,999,999");
}

TEST(Area, ScalingKeepsNestedProportionsAndMinimumSizes) {
  CArea a = Page(20);
  a.Split(0, SPLIT_VERT);
  a.Split(1, SPLIT_HORZ);
  CUIntArray f, s;
  a.AdjustTrackingPanes({499, 1}, {249, 1}, AREA_TRACK_VERT, TRUE, f, s);   // a quarter
  a.AdjustTrackingPanes({600, 499}, {600, 749}, AREA_TRACK_HORZ, TRUE, f, s);  // three quarters
  const CArea saved = a;

  CArea b = saved;
  ASSERT_TRUE(b.ScaleTo(400, 200));
  EXPECT_EQ(b.m_size, CSize(400, 200));
  EXPECT_EQ(Panes(b), "1,1,100,199 102,1,399,150 102,152,399,199");
  CArea same = saved;
  ASSERT_TRUE(same.ScaleTo(1000, 1000));
  EXPECT_EQ(Panes(same), Panes(saved));

  // Too small for the proportions: the panes keep the minimum of 20 where there is room.
  CArea c = saved;
  ASSERT_TRUE(c.ScaleTo(60, 60));
  EXPECT_TRUE(c.IsValid()) << Panes(c);
  EXPECT_EQ(Panes(c), "1,1,21,59 23,1,59,37 23,39,59,59");
  EXPECT_EQ(saved.CalcMinSize(), CSize(1 + 20 + 2 + 20 + 1, 1 + 20 + 2 + 20 + 1));
  EXPECT_EQ(Page(5).CalcMinSize(), CSize(7, 7));
}

TEST(Area, LinesGoAndComeBack) {
  CArea a = Page();
  a.Split(0, SPLIT_HORZ);
  a.Split(1, SPLIT_VERT);
  AREA_LINE lines[AREA_MAX_LINES];
  const int n = a.LayoutToLines(lines, AREA_MAX_LINES);
  ASSERT_EQ(n, 6) << "four outer edges and two dividers";
  int outer = 0;
  for (int i = 0; i < n; i++) outer += lines[i].bOuter;
  EXPECT_EQ(outer, 4);
  EXPECT_EQ(a.LayoutToLines(lines, 5), -1) << "too small an array";
  // Stretch to 2000 wide by hand: vertical lines double, the extent follows.
  for (int i = 0; i < n; i++)
    if (lines[i].bVert) lines[i].nPos *= 2;
  a.m_size = CSize(2000, 1000);
  ASSERT_TRUE(a.LinesToLayout(lines, n));
  EXPECT_EQ(Panes(a), "1,1,1999,499 1,501,998,999 1000,501,1999,999");
  EXPECT_FALSE(a.LinesToLayout(lines, n - 1));
}

}  // namespace
