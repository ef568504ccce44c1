/*
 * Checks the grid's bounds, its column-before-row addressing and its cell geometry on a real child
 * window, because cell rectangles need a client area. The steps share one grid and build on each
 * other, from no size through 3 x 2 to 1 x 1.
 */
#include "clientlibs/goxUI/CRegularGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(RegularGrid, TextsGoByColumnAndRowIntoEqualCells) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr));
  CRegularGrid grid;
  ASSERT_TRUE(grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 61), &parent, 1202));
  EXPECT_FALSE(grid.SetGridString("lost", 0, 0)) << "no cells before the size";
  EXPECT_FALSE(grid.SetGridSize(0, 2));
  ASSERT_TRUE(grid.SetGridSize(3, 2));
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetColumnCount(), 2);
  // Column 1, row 2 is the last cell of the 3 x 2 grid; the outside cases lie one step past an
  // edge.
  struct Case {
    int column, row;
    bool inside;
  } cases[] = {{0, 0, true}, {1, 2, true}, {2, 0, false}, {0, 3, false}, {-1, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.SetGridString("x", c.column, c.row) != FALSE, c.inside) << c.column << "," << c.row;
    EXPECT_EQ(grid.GetGridString(c.column, c.row), c.inside ? "x" : "") << c.column << "," << c.row;
  }
  grid.SetGridString("Symbol", 0, 0);
  grid.SetGridString("2330 TSMC", 1, 0);
  EXPECT_EQ(grid.GetGridString(0, 0), "Symbol");
  EXPECT_EQ(grid.GetGridString(1, 0), "2330 TSMC") << "a column's text stays apart from its row's others";
  // Two columns of 100 pixels; three rows sharing 61 pixels, the last taking the odd one.
  EXPECT_EQ(grid.GetCellRect(1, 0), CRect(100, 0, 200, 20));
  // The row edges are 61 * 2 / 3 = 40 and 61 * 3 / 3 = 61, so this row is 21 pixels high.
  EXPECT_EQ(grid.GetCellRect(0, 2), CRect(0, 40, 100, 61));
  EXPECT_TRUE(grid.GetCellRect(2, 0).IsRectEmpty());
  // A new size starts over.
  ASSERT_TRUE(grid.SetGridSize(1, 1));
  // Cell (0, 0) held a text before, so an empty result proves that resizing drops the texts.
  EXPECT_EQ(grid.GetGridString(0, 0), "");
  grid.UpdateWindow();
  parent.DestroyWindow();
}

}  // namespace
