// The quote grid on the headless display, inside a stand-in pane over the library's test source:
// columns from a title set, the cursor, change-mark expiry, single-cell repaints and the painted
// rows (backgrounds, grid lines, rise and fall, group rows), with a picture of a live grid.
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"

namespace {

using namespace quotegridtest;

class QuoteGridTest : public GridFixture {
 protected:
  // The grid's window as it shows now, and after a whole repaint of it.
  std::vector<COLORREF> pixels() {
    CRect client;
    grid_.GetClientRect(&client);
    CClientDC dc(&grid_);
    std::vector<COLORREF> p;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) p.push_back(dc.GetPixel(x, y));
    return p;
  }
  std::vector<COLORREF> whole() {
    grid_.Invalidate(TRUE);
    HeadlessPump();
    return pixels();
  }
};

TEST_F(QuoteGridTest, ColumnsComeFromTheTitleSetAndTheWidthList) {
  struct Case {
    std::vector<UINT> widths;
    int columns;
    const char* last;
  } cases[] = {
      {{}, 0, nullptr},
      {{50, 60}, 2, nullptr},                  // a short list makes only the columns it has widths for
      {{50, 60, 70, 70, 70, 30}, 6, nullptr},  // one per field
      {{50, 60, 70, 70, 70, 30, 90, 90}, 7, "Message"},  // and the message column, nothing further
  };
  for (const Case& c : cases) {
    CUIntArray widths;
    for (UINT w : c.widths) widths.Add(w);
    ASSERT_TRUE(grid_.SetupColumns(&widths));
    EXPECT_EQ(c.columns, grid_.GetColumnCount()) << c.widths.size();
    CGridColumn col;
    if (c.last && grid_.GetColumnInfo(c.columns - 1, &col)) {
      EXPECT_EQ(CString(c.last), col.title);
    }
  }
  EXPECT_GT(grid_.GetTextHeight(), 0);
  CGridColumn name;
  ASSERT_TRUE(grid_.GetColumnInfo(1, &name));
  grid_.RefreshTitles(1);  // the second title group shows field 155 in column 1
  CGridColumn group1;
  ASSERT_TRUE(grid_.GetColumnInfo(1, &group1));
  EXPECT_EQ(pane_.GetTitleFieldName(1, 1), group1.title);
  EXPECT_NE(name.title, group1.title);
  pane_.hasTitle = false;
  EXPECT_FALSE(grid_.SetupColumns(nullptr));
  EXPECT_EQ(7, grid_.GetColumnCount());
}

TEST_F(QuoteGridTest, CursorSkipsGroupRowsAndStopsAtTheGridEdge) {
  SetRows({0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  const int visible = grid_.GetVisibleRowCount();
  ASSERT_GE(visible, 6);
  grid_.SetCursorMark(0);
  EXPECT_TRUE(grid_.SetCursorRow(3));
  EXPECT_EQ(-1, grid_.GetCursorRow());
  EXPECT_FALSE(grid_.SetCursorRow(visible));

  grid_.SetCursorMark(1);
  EXPECT_TRUE(grid_.SetCursorRow(1));  // a group row: moved on down
  EXPECT_EQ(2, grid_.GetCursorRow());
  EXPECT_TRUE(grid_.SetCursorRow(0));
  EXPECT_TRUE(grid_.MoveCursorDown());
  EXPECT_EQ(2, grid_.GetCursorRow());
  EXPECT_TRUE(grid_.MoveCursorUp());
  EXPECT_EQ(0, grid_.GetCursorRow());
  EXPECT_FALSE(grid_.MoveCursorUp());
  EXPECT_TRUE(grid_.SetCursorRow(visible - 1));
  EXPECT_FALSE(grid_.MoveCursorDown());
  EXPECT_EQ(visible - 1, grid_.GetCursorRow());

  EXPECT_EQ(100000, grid_.GetStockIndex(1));
  EXPECT_EQ(-1, grid_.GetStockIndex(13));
  EXPECT_TRUE(grid_.HasSymbolRow());
  SetRows({-1, -2});
  EXPECT_FALSE(grid_.HasSymbolRow());
}

TEST_F(QuoteGridTest, FirstRowWaitsForAColumnDrag) {
  grid_.SetTrackLine(TRUE);
  EXPECT_FALSE(grid_.SetFirstRow(5));
  EXPECT_EQ(0, grid_.GetFirstRow());
  grid_.SetTrackLine(FALSE);
  EXPECT_TRUE(grid_.SetFirstRow(5));
  EXPECT_EQ(5, grid_.GetFirstRow());
  EXPECT_FALSE(grid_.SetRowCount(-1));
  EXPECT_EQ(kSymbols, grid_.GetRowCount());
}

TEST_F(QuoteGridTest, ChangeMarksExpireAfterTheirSecond) {
  Deal(0, 5100, 3);
  CDerivedQuoteEntry* entry = pane_.cache.FindEntry(0);
  ASSERT_NE(nullptr, entry);
  const CTime stamp(2025, 3, 10, 9, 30, 0);
  int marked = 0;
  for (int i = 0; i < entry->GetItemCount(); ++i)
    if (entry->GetItem(i)->GetValue()) {
      entry->GetItem(i)->SetTime(stamp);
      ++marked;
    }
  ASSERT_GT(marked, 0);
  auto stillMarked = [&] {
    int n = 0;
    for (int i = 0; i < entry->GetItemCount(); ++i) n += entry->GetItem(i)->GetValue() != 0;
    return n;
  };
  grid_.OnSecondTimer(stamp);
  EXPECT_EQ(marked, stillMarked());
  grid_.OnSecondTimer(CTime(2025, 3, 10, 9, 30, 1));
  EXPECT_EQ(0, stillMarked());

  grid_.EnableSecondTimer(TRUE);
  EXPECT_TRUE(grid_.IsSecondTimerEnabled());
  grid_.EnableSecondTimer(FALSE);
  EXPECT_FALSE(grid_.IsSecondTimerEnabled());
}

// Expired marks are repainted cell by cell at once, leaving nothing for a later paint, and the
// grid then shows what a whole repaint of it shows, grid lines included; so does a changed
// row's repaint of its changed cells.
TEST_F(QuoteGridTest, CellRepaintsShowWhatAWholeRepaintShows) {
  const CTime stamp(2025, 3, 10, 9, 30, 0);
  // With the update background shown a changed cell's highlight covers its row background; without
  // it the row background is filled under the highlight's box.
  for (int at = 0; at < 6; ++at) {
    const int lines = at % 3;
    GetSysParam().SetGridLineType(lines);
    GetSysParam().SetShowDataUpdateBkClr(at >= 3);
    for (int i = 0; i < kSymbols; ++i) Deal(i, 5000 + 1000 * i + (i % 3 - 1) * 100 + lines, 10 + i);
    for (int i = 0; i < kSymbols; ++i) {
      CDerivedQuoteEntry* entry = pane_.cache.FindEntry(i);
      ASSERT_NE(nullptr, entry);
      for (int k = 0; k < entry->GetItemCount(); ++k) {
        CDerivedQuoteItem* item = entry->GetItem(k);
        if (k % 2 == 1 && i % 2 == 0) item->SetHighlight(1);  // a highlight alone expires too
        if (item->GetValue() || item->GetHighlight()) item->SetTime(stamp);
      }
    }
    const std::vector<COLORREF> marked = whole();
    grid_.OnSecondTimer(CTime(2025, 3, 10, 9, 30, 1));
    EXPECT_FALSE(::GetUpdateRect(grid_.m_hWnd, nullptr, FALSE)) << at;
    const std::vector<COLORREF> expired = pixels();
    EXPECT_NE(marked, expired) << at;
    EXPECT_EQ(whole(), expired) << at;

    Deal(1, 7300 + lines, 5);
    EXPECT_TRUE(grid_.RedrawChangedCell(1));
    const std::vector<COLORREF> changed = pixels();
    EXPECT_NE(expired, changed) << at;
    EXPECT_EQ(whole(), changed) << at;
  }
  GetSysParam().SetShowDataUpdateBkClr(FALSE);
}

TEST_F(QuoteGridTest, AChangedRowRepaintsOnlyItsChangedCells) {
  HeadlessPump();
  EXPECT_FALSE(grid_.RedrawChangedCell(1));  // nothing marked
  Deal(1, 6300, 5);                          // above the reference of 60.00
  // Paint the changed cell's background over so that the repaint shows.
  CClientDC dc(&grid_);
  const RECT price = Cell(1, 2), name = Cell(1, 1);
  dc.FillSolidRect(&price, RGB(1, 2, 3));
  dc.FillSolidRect(&name, RGB(1, 2, 3));
  EXPECT_TRUE(grid_.RedrawChangedCell(1));
  EXPECT_NE(RGB(1, 2, 3), dc.GetPixel(price.left + 2, price.top + 2));
  EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(name.left + 2, name.top + 2));  // the name did not change
  EXPECT_FALSE(grid_.RedrawChangedCell(kSymbols + 3));
  grid_.SetFirstRow(4);
  EXPECT_FALSE(grid_.RedrawChangedCell(1));  // scrolled away
}

// After an update only what it changed is painted: a cell an earlier update marked keeps its mark
// and its pixels, and the window shows what a whole repaint shows.
TEST_F(QuoteGridTest, AnUpdatePaintsTheCellsItChangedAndLeavesEarlierMarks) {
  const int row = 1;
  HeadlessPump();
  EXPECT_FALSE(grid_.RedrawUpdatedRows(&row, 1));  // no update yet
  Deal(1, 6300, 5);
  whole();
  Deal(1, 6300, 7);  // the price stands, the volume moves
  CDerivedQuoteEntry* entry = pane_.cache.FindEntry(1);
  ASSERT_NE(nullptr, entry);
  std::vector<int> marked;
  int updated = 0;
  for (int i = 0; i < entry->GetItemCount(); ++i) {
    if (entry->GetItem(i)->GetValue()) marked.push_back(i);
    updated += entry->IsItemUpdated(i) ? 1 : 0;
  }
  ASSERT_GT(updated, 0);
  ASSERT_GT(static_cast<int>(marked.size()), updated);
  EXPECT_TRUE(grid_.RedrawUpdatedRows(&row, 1));
  const std::vector<COLORREF> after = pixels();
  EXPECT_EQ(whole(), after);

  // Over stand-ins: the cells the update left are not painted, and keep their marks.
  Deal(1, 6300, 9);
  CClientDC dc(&grid_);
  for (int i : marked) {
    const RECT r = Cell(1, i);
    dc.FillSolidRect(&r, RGB(1, 2, 3));
  }
  EXPECT_TRUE(grid_.RedrawUpdatedRows(&row, 1));
  for (int i : marked) {
    const RECT r = Cell(1, i);
    EXPECT_EQ(entry->IsItemUpdated(i) != FALSE, dc.GetPixel(r.left + 2, r.top + 2) != RGB(1, 2, 3)) << i;
    EXPECT_TRUE(entry->GetItem(i)->GetValue()) << i;
  }
  // An update that moved nothing paints nothing.
  CStockKey* key = pane_.pool.GetPoolStockKey(kIds[1]);
  pane_.cache.UpdateFromQuote(key, nullptr, -2147483648.0, 1, nullptr, FALSE, 0);
  EXPECT_FALSE(grid_.RedrawUpdatedRows(&row, 1));
}

TEST_F(QuoteGridTest, ChangedCellsApartReachTheWindowWithoutWhatLiesBetween) {
  HeadlessPump();
  Deal(1, 6300, 5);
  CDerivedQuoteEntry* entry = pane_.cache.FindEntry(1);
  ASSERT_NE(nullptr, entry);
  ASSERT_GE(entry->GetItemCount(), 5);
  for (int i = 0; i < entry->GetItemCount(); ++i) entry->GetItem(i)->SetValue(i == 2 || i == 4 ? 1 : 0);
  CClientDC dc(&grid_);
  const RECT left = Cell(1, 2), between = Cell(1, 3), right = Cell(1, 4);
  for (const RECT& r : {left, between, right}) dc.FillSolidRect(&r, RGB(1, 2, 3));
  // The shared memory DC holds someone else's picture where the cell between lies.
  CRect client;
  grid_.GetClientRect(&client);
  CDC* mem = GetGridMemDC(client.Width(), client.Height(), FALSE);
  ASSERT_NE(nullptr, mem);
  mem->FillSolidRect(&client, RGB(9, 8, 7));
  EXPECT_TRUE(grid_.RedrawChangedCell(1));
  EXPECT_NE(RGB(1, 2, 3), dc.GetPixel(left.left + 2, left.top + 2));
  EXPECT_NE(RGB(1, 2, 3), dc.GetPixel(right.left + 2, right.top + 2));
  EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(between.left + 2, between.top + 2));
}

TEST_F(QuoteGridTest, GridLinesFollowTheSystemParameter) {
  struct Case {
    int type;
    bool horizontal, vertical;
  } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}};
  for (const Case& c : cases) {
    GetSysParam().SetGridLineType(c.type);
    painttest::Canvas canvas(500, 240);
    grid_.DrawAll(canvas.dc());
    const RECT r = Cell(3, 2);
    int across = 0, down = 0;
    for (int x = r.left + 3; x < r.right - 3; ++x) across += canvas.At(x, r.bottom - 1) == kQuoteGridLineColor;
    for (int y = r.top + 2; y < r.bottom - 2; ++y) down += canvas.At(r.right, y) == kQuoteGridLineColor;
    EXPECT_EQ(c.horizontal, across > (r.right - r.left) / 2) << c.type;
    EXPECT_EQ(c.vertical, down > 0) << c.type;
  }
}

TEST_F(QuoteGridTest, PaintsRowsWithRiseAndFallAndGroupTitlesAcrossTheGrid) {
  Deal(0, 5300, 10);  // up from 50.00
  Deal(2, 6500, 4);   // down from 70.00
  SetRows({0, 1, -1, 2, 3});
  struct Case {
    bool groups;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    grid_.SetShowGroupRows(c.groups);
    painttest::Canvas canvas(500, 240);
    grid_.DrawAll(canvas.dc());
    const RECT up = Cell(0, 2), down = Cell(3, 2), group = Cell(2, 0);
    EXPECT_GT(canvas.Count(C(28), up), 0);
    EXPECT_GT(canvas.Count(C(29), down), 0);
    // The group title is written in the first column only while group rows show.
    EXPECT_EQ(c.groups, canvas.InkColumns(group, C(20)).first >= 0);
  }
}

TEST_F(QuoteGridTest, PriceRangeAndMessageColumns) {
  CUIntArray widths;
  for (UINT w : {70u, 80u, 70u, 70u, 80u, 40u, 90u}) widths.Add(w);
  ASSERT_TRUE(grid_.SetupColumns(&widths));
  grid_.RecalcLayout();
  Deal(3, 8200, 5);
  Deal(3, 7900, 5);
  Deal(3, 8100, 5);
  CStockKey* key = pane_.pool.GetPoolStockKey(kIds[3]);
  ASSERT_TRUE(pane_.cues.UpdatePriceSnapshot(3, key));
  EXPECT_FALSE(pane_.cues.UpdatePriceSnapshot(3, key));
  pane_.messages[kIds[3]] = "breakout";
  painttest::Canvas canvas(560, 240);
  grid_.DrawAll(canvas.dc());
  const RECT bar = Cell(3, 5), message = Cell(3, 6), noBar = Cell(4, 5), noMessage = Cell(4, 6);
  EXPECT_GT(canvas.Count(C(0), bar) + canvas.Count(C(257), bar) + canvas.Count(C(277), bar), 0);
  EXPECT_GT(canvas.Count(C(28), message), 0);
  EXPECT_EQ(0, canvas.Count(C(28), noMessage));
  EXPECT_EQ(canvas.Count(C(20), noBar), (noBar.right - noBar.left) * (noBar.bottom - noBar.top));
}

TEST_F(QuoteGridTest, PictureOfALiveGrid) {
  for (int i = 0; i < kSymbols; ++i) Deal(i, 5000 + 1000 * i + (i % 3 - 1) * 100, 10 + i);
  pane_.cues.RecordCues(4, pane_.pool.GetPoolStockKey(kIds[4]), true, false, true, 100);
  grid_.SetCursorMark(1);
  grid_.SetCursorRow(2);
  GetSysParam().SetGridLineType(1);
  grid_.Invalidate(TRUE);
  HeadlessPump();
  const std::string dir = gox::test::MakeTempDir("quote_grid_");
  ASSERT_FALSE(dir.empty());
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string path = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir) + "/quote_grid_live.png";
  EXPECT_TRUE(DisplayScreenshot(pane_.m_hWnd, path.c_str()));
  if (keep == nullptr || *keep == '\0') std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
