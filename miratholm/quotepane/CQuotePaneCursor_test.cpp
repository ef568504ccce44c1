// The quote pane's cursor keys on the headless display: rows, screen edges and pages, and the
// moves between the grids of the matrix in either numbering.
#include <gtest/gtest.h>

#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

// Grids numbered row by row (0 1 / 2 3): Down past a grid's last line goes down its matrix
// column, from the bottom of a column to the top of the next; Up goes back the same way.
TEST_F(QuotePaneTest, InAMatrixNumberedAcrossUpAndDownFollowTheMatrixColumns) {
  TestPane* pane = Open();
  TestPane edited;
  edited.settings.CopyFrom(&pane->settings);
  edited.settings.SetRow(2);
  edited.settings.SetColumn(2);
  edited.settings.SetGridOrderAcross(1);
  pane->OnModeDataChanged(&edited.settings);
  ASSERT_EQ(4, pane->GetGridCount());
  ASSERT_EQ(0, pane->GetScreenStart());
  const int lines = pane->GetRowsPerScreen() / 4;
  ASSERT_GT(lines, 1);
  for (int i = 0; i < lines - 1; ++i) pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(lines - 1, pane->GetCurRow());
  struct Key {
    UINT key;
    int row, grid;
  } keys[] = {
      {VK_DOWN, 2 * lines, 2},  // grid 0's last line: down to grid 2's first row
      {VK_UP, lines - 1, 0},    // and back up to grid 0's last row
  };
  for (const Key& k : keys) {
    pane->SendMessage(WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(k.row, pane->GetCurRow()) << k.key;
    EXPECT_EQ(k.grid, pane->GetCurGrid()) << k.key;
  }
  // The bottom of the first column goes on to the top of the second.
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  for (int i = 0; i < lines - 1; ++i) pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(3 * lines - 1, pane->GetCurRow());
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(lines, pane->GetCurRow());
  EXPECT_EQ(1, pane->GetCurGrid());
  EXPECT_EQ(0, pane->GetScreenStart());
  pane->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(3 * lines - 1, pane->GetCurRow());
  EXPECT_EQ(2, pane->GetCurGrid());
}

TEST_F(QuotePaneTest, CursorKeysMoveThroughRowsAndScrollAtTheScreenEdge) {
  TestPane* pane = Open();
  const int v = pane->GetRowsPerScreen();
  struct Key {
    UINT key;
    int row, start;
  } keys[] = {
      {VK_UP, 0, 0},           {VK_DOWN, 1, 0},         {VK_NEXT, 1 + v, 1 + v},
      {VK_PRIOR, 1, 1},        {VK_UP, 0, 0},
  };
  for (const Key& k : keys) {
    pane->SendMessage(WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(k.row, pane->GetCurRow()) << k.key;
    EXPECT_EQ(k.start, pane->GetScreenStart()) << k.key;
  }
  // Down from the screen's last line scrolls one row and keeps the cursor on the last line.
  for (int i = 0; i < v - 1; ++i) pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(v - 1, pane->GetCurRow());
  EXPECT_EQ(0, pane->GetScreenStart());
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(v, pane->GetCurRow());
  EXPECT_EQ(1, pane->GetScreenStart());
  EXPECT_EQ(v - 1, pane->GetGrid(0)->GetCursorRow());
  CString active;
  pane->settings.GetSymbolID(&active);
  EXPECT_STREQ(Id(v).c_str(), active.GetString());
  // In a 2 x 2 matrix numbered down the columns, Right goes to the grid to the right.
  ASSERT_TRUE(pane->DoCommand(8003));
  TestPane edited;
  edited.settings.CopyFrom(&pane->settings);
  edited.settings.SetRow(2);
  pane->OnModeDataChanged(&edited.settings);
  ASSERT_EQ(4, pane->GetGridCount());
  pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  pane->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  pane->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  ASSERT_EQ(0, pane->GetCurGrid());
  const int lines = pane->GetRowsPerScreen() / 4;
  const int row = pane->GetCurRow();
  pane->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(2, pane->GetCurGrid());
  EXPECT_EQ(row + 2 * lines, pane->GetCurRow());
  pane->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(0, pane->GetCurGrid());
  EXPECT_EQ(row, pane->GetCurRow());
  // A click on a row moves the cursor there.
  NMHDR hdr{pane->GetGrid(0)->GetSafeHwnd(), IDC_QUOTE_GRID_FIRST, 2};
  pane->SendMessage(WM_NOTIFY, GRIDN_ROWCLICK, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(pane->GetScreenStart() + 2, pane->GetCurRow());
  // So does the mouse on any cell of a row, a price as well as the symbol: the row is the
  // pane's symbol and the cursor mark stands on it.
  for (int line : {3, 1}) {
    RECT cell{};
    ASSERT_TRUE(pane->GetGrid(0)->GetCellRect(line, 2, &cell));
    POINT at{cell.left + 4, (cell.top + cell.bottom) / 2};
    ::ClientToScreen(pane->GetGrid(0)->GetSafeHwnd(), &at);
    HeadlessMouseMove(at.x, at.y);
    HeadlessClick(at.x, at.y);
    HeadlessPump();
    EXPECT_EQ(pane->GetScreenStart() + line, pane->GetCurRow()) << line;
    EXPECT_EQ(line, pane->GetGrid(0)->GetCursorRow()) << line;
    pane->settings.GetSymbolID(&active);
    EXPECT_STREQ(Id(pane->GetScreenStart() + line).c_str(), active.GetString()) << line;
  }
}

}  // namespace
