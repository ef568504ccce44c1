// The grid window base on the headless display: geometry by text height, the column model, the
// layouts of paging right and stepping left, and the parent's notifications from injected mouse
// input (header clicks, row clicks, edge drags and double clicks), with the picture of a 200-row
// quote grid.
#include "miratholm/common/controls/CGridWnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

struct Host : IPaintHost {
  CColorScheme scheme;
  CFrameWnd frame;  // stands for the main frame that owns the grid; never shown
  bool hasFrame = true;
  BOOL fullScreen = FALSE;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return hasFrame ? &frame : nullptr; }
  BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return fullScreen; }
};

struct Note {
  UINT code;
  UINT_PTR idFrom;
  int value;
  bool operator==(const Note& o) const { return code == o.code && idFrom == o.idFrom && value == o.value; }
};
void PrintTo(const Note& n, std::ostream* os) { *os << "{" << n.code << " " << n.idFrom << " " << n.value << "}"; }

class CRecordingParent : public CWnd {
 public:
  std::vector<Note> notes;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      notes.push_back({static_cast<UINT>(wParam), hdr->idFrom, static_cast<int>(hdr->code)});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

constexpr COLORREF kCellBack = RGB(0, 0, 0);
constexpr COLORREF kGridLine = RGB(64, 64, 64);
constexpr COLORREF kRise = RGB(255, 64, 64);
constexpr COLORREF kFall = RGB(64, 224, 64);
constexpr COLORREF kTitle = RGB(224, 224, 160);

// A quote grid over 200 symbols of a simulated market; its first shown symbol is `top`.
class CQuoteGrid : public CGridWnd {
 public:
  int top = 0;
  int GetFontHeight() override { return 12; }
  void DrawBackground(CDC* dc, const RECT* area) override { dc->FillSolidRect(area, kCellBack); }
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTitle);
    RECT r = *cell;
    dc->DrawText(m_columns[col].title, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->FillSolidRect(cell->right - 1, cell->top, 1, cell->bottom - cell->top, kGridLine);
  }
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override {
    int symbol = top + row;
    if (symbol >= 200) return;
    // Prices of the simulated market: a reference of 10.00 + symbol / 4, moved by a fixed wave.
    int ref = 1000 + symbol * 25;
    int change = ((symbol * 37) % 41) - 20;
    CString text;
    if (col == 0)
      text.Format("%d", 1101 + symbol);
    else if (col == 1)
      text.Format("SIM%03d", symbol);
    else if (col == 2)
      text.Format("%d.%02d", (ref + change) / 100, (ref + change) % 100);
    else if (col == 3)
      text.Format("%c%d.%02d", change < 0 ? '-' : '+', std::abs(change) / 100, std::abs(change) % 100);
    else
      text.Format("%d", (symbol * 131 + col * 17) % 5000);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(change > 0 ? kRise : change < 0 ? kFall : RGB(255, 255, 255));
    RECT r = *cell;
    r.right -= 3;
    dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->FillSolidRect(cell->left, cell->bottom - 1, cell->right - cell->left, 1, kGridLine);
  }
};

constexpr UINT kGridId = 4711;
// Parent at (100, 100), grid at (10, 10) in it: 400 x 200, so 12 rows of 15 under an 18-pixel header.
constexpr int kOriginX = 110, kOriginY = 110;

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    SetPaintHost(&host);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 420, 220, nullptr,
                                nullptr));
    ASSERT_TRUE(grid.Create(&parent, RECT{10, 10, 410, 210}, kGridId));
    const char* titles[] = {"Code", "Name", "Last", "Chg", "Vol", "Bid", "Ask", "High", "Low", "Open", "Ref", "Amt"};
    for (int i = 0; i < 12; ++i) grid.AddColumn(titles[i], i == 0 ? 60 : i == 1 ? 80 : 70, TRUE);
    grid.RecalcLayout();
    HeadlessPump();
    parent.notes.clear();
  }
  void TearDown() override {
    grid.DestroyWindow();
    parent.DestroyWindow();
    HeadlessPump();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  std::vector<Note> Take() {
    HeadlessPump();
    std::vector<Note> v;
    v.swap(parent.notes);
    return v;
  }
  RECT Col(int i) {
    RECT r{};
    grid.GetColumnRect(i, &r);
    return r;
  }

  Host host;
  CRecordingParent parent;
  CQuoteGrid grid;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
#define EXPECT_RECT(r, l, t, rr, b) EXPECT_TRUE(SameRect((r), RECT{l, t, rr, b})) << (r).left << "," << (r).top << "," << (r).right << "," << (r).bottom

TEST_F(GridTest, RowsFollowTextHeightHeaderAndOwnerFrame) {
  EXPECT_EQ(grid.GetHeaderHeight(), 18);
  EXPECT_EQ(grid.GetRowHeight(), 15);
  EXPECT_EQ(grid.GetVisibleRowCount(), 12);
  EXPECT_EQ(grid.GetVisibleRowCount(100), 5);
  EXPECT_EQ(grid.GetVisibleRowCount(107), 5);
  host.fullScreen = TRUE;  // full screen without the toolbar counts one pixel more
  EXPECT_EQ(grid.GetVisibleRowCount(107), 6);
  host.fullScreen = FALSE;
  grid.ShowHeader(FALSE);
  EXPECT_EQ(grid.GetVisibleRowCount(100), 6);
  grid.ShowHeader(TRUE);
  EXPECT_EQ(grid.GetVisibleRowCount(10), 0);

  RECT r;
  ASSERT_TRUE(grid.GetRowRect(11, &r));
  EXPECT_RECT(r, 0, 183, 400, 198);
  EXPECT_FALSE(grid.GetRowRect(12, &r));
  EXPECT_RECT(r, 0, 0, 0, 0);
  ASSERT_TRUE(grid.GetCellRect(2, 1, &r));
  EXPECT_RECT(r, 60, 48, 140, 63);
  EXPECT_FALSE(grid.GetCellRect(2, 12, &r));

  int row = 7, col = 7;
  EXPECT_TRUE(grid.HitTestCell(150, 50, &row, &col, &r));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 2);
  EXPECT_FALSE(grid.HitTestCell(150, 199, &row, &col, &r));
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);

  host.hasFrame = false;  // without an owner frame nothing below the header exists
  EXPECT_EQ(grid.GetVisibleRowCount(), 0);
  EXPECT_FALSE(grid.HitTestCell(150, 50, &row, &col, &r));
}

TEST_F(GridTest, ColumnModelKeepsItsCapacityAndMinimumWidth) {
  CGridWnd g;
  for (int i = 0; i < 199; ++i) g.AddColumn("c", 20, TRUE);
  EXPECT_EQ(g.AddColumn("last", 20, TRUE), 200);
  EXPECT_EQ(g.AddColumn("over", 20, TRUE), -1);
  EXPECT_EQ(g.GetColumnCount(), 200);
  CGridColumn info;
  EXPECT_FALSE(g.GetColumnInfo(200, &info));
  EXPECT_FALSE(g.GetColumnInfo(0, nullptr));
  EXPECT_TRUE(g.DeleteAllColumns());
  EXPECT_EQ(g.GetColumnCount(), 0);
  EXPECT_FALSE(g.GetColumnInfo(0, &info));

  struct {
    int col, width;
    BOOL redraw;
    BOOL ok;
    int stored;
    bool invalidated;
  } cases[] = {{3, 5, FALSE, TRUE, 10, true}, {3, 50, FALSE, TRUE, 50, false}, {3, 60, TRUE, TRUE, 60, true},
               {200, 50, TRUE, FALSE, 60, false}, {-1, 50, TRUE, FALSE, 60, false}};
  for (const auto& c : cases) {
    grid.ValidateRect(nullptr);
    EXPECT_EQ(grid.SetColumnWidth(c.col, c.width, c.redraw), c.ok) << c.col << " " << c.width;
    CUIntArray widths;
    grid.GetColumnWidths(widths);
    ASSERT_EQ(widths.GetSize(), 12);
    EXPECT_EQ(static_cast<int>(widths[3]), c.stored) << c.width;
    RECT u;
    EXPECT_EQ(grid.GetUpdateRect(&u) != FALSE, c.invalidated) << c.width;
  }
}

TEST_F(GridTest, PagingRightAlignsTheCrossingColumnAndSteppingLeftShowsColumnsWhole) {
  // Left-aligned: the scrolled columns follow the fixed ones; the one crossing the border is cut.
  EXPECT_RECT(Col(0), 0, 0, 60, 18);
  EXPECT_RECT(Col(1), 60, 0, 140, 18);
  EXPECT_RECT(Col(2), 140, 0, 210, 18);
  EXPECT_RECT(Col(5), 350, 0, 401, 18);
  CGridColumn info;
  ASSERT_TRUE(grid.GetColumnInfo(6, &info));
  EXPECT_FALSE(info.shown);

  grid.SetFitMode(2);
  EXPECT_TRUE(grid.OnScrollCommand(ID_GRID_PAGE_RIGHT));
  EXPECT_EQ(grid.GetFirstColumn(), 2);
  EXPECT_EQ(grid.GetAnchorColumn(), 5);
  EXPECT_RECT(Col(5), 330, 0, 400, 18);
  EXPECT_RECT(Col(2), 140, 0, 190, 18);  // cut on the left by the fixed columns
  EXPECT_TRUE(grid.OnScrollCommand(ID_GRID_PAGE_RIGHT));
  EXPECT_EQ(grid.GetFirstColumn(), 3);
  EXPECT_EQ(grid.GetAnchorColumn(), 6);
  EXPECT_RECT(Col(6), 330, 0, 400, 18);
  EXPECT_RECT(Col(3), 140, 0, 190, 18);
  ASSERT_TRUE(grid.GetColumnInfo(2, &info));
  EXPECT_FALSE(info.shown);

  grid.SetFitMode(1);
  EXPECT_TRUE(grid.OnScrollCommand(ID_GRID_STEP_LEFT));  // the cut column is shown whole again
  EXPECT_EQ(grid.GetFirstColumn(), 3);
  EXPECT_RECT(Col(3), 140, 0, 210, 18);
  EXPECT_TRUE(grid.OnScrollCommand(ID_GRID_STEP_LEFT));
  EXPECT_EQ(grid.GetFirstColumn(), 2);
  EXPECT_TRUE(grid.OnScrollCommand(ID_GRID_STEP_LEFT));  // at the fixed columns it stays
  EXPECT_EQ(grid.GetFirstColumn(), 2);
  EXPECT_TRUE(grid.OnScrollCommand(999));

  // A size change in right-aligned mode continues from the first column's place.
  grid.SetFitMode(2);
  grid.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  HeadlessPump();
  EXPECT_EQ(grid.GetFitMode(), 3);
  EXPECT_RECT(Col(4), 280, 0, 301, 18);
  EXPECT_EQ(grid.GetAnchorColumn(), 4);
}

TEST_F(GridTest, MouseInputReachesTheParentAsNotifications) {
  const UINT_PTR id = kGridId;
  // A header cell pressed and released inside itself.
  HeadlessClick(kOriginX + 245, kOriginY + 9);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_HEADERCLICK, id, 3}}));
  EXPECT_TRUE(grid.IsHeaderPressed());
  grid.ResetHeaderPress();
  // Pressed in one cell, released in another: no click.
  HeadlessDrag(kOriginX + 245, kOriginY + 9, kOriginX + 300, kOriginY + 9);
  EXPECT_TRUE(Take().empty());
  // Rows, and the space below the last whole row.
  HeadlessClick(kOriginX + 20, kOriginY + 18 + 4 * 15 + 3);
  HeadlessClick(kOriginX + 20, kOriginY + 199);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_ROWCLICK, id, 4}, {GRIDN_ROWCLICK, 0, -1}}));

  // Dragging the right edge of column 2 (x 210) from one pixel right of it.
  HeadlessDrag(kOriginX + 211, kOriginY + 9, kOriginX + 251, kOriginY + 9);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_TRACK, id, 1}, {GRIDN_TRACK, id, 0}, {GRIDN_COLUMNWIDTH, 111, 2}}));
  EXPECT_FALSE(grid.IsTracking());
  EXPECT_RECT(Col(2), 140, 0, 210, 18);  // the parent applies widths, not the grid
  // Dragged left past the column's start: the width stops at 10.
  HeadlessDrag(kOriginX + 279, kOriginY + 9, kOriginX + 100, kOriginY + 9);
  EXPECT_EQ(Take().back(), (Note{GRIDN_COLUMNWIDTH, 10, 3}));
  // Two pixels away is no edge: the header cell is pressed instead.
  HeadlessDrag(kOriginX + 212, kOriginY + 9, kOriginX + 230, kOriginY + 9);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_HEADERCLICK, id, 3}}));
  // The column cut by the right border is grabbed two pixels left of the border.
  HeadlessDrag(kOriginX + 398, kOriginY + 9, kOriginX + 380, kOriginY + 9);
  EXPECT_EQ(Take().back(), (Note{GRIDN_COLUMNWIDTH, 30, 5}));

  // A double click on an edge: the first click's drag, then the double click itself.
  HeadlessDoubleClick(kOriginX + 139, kOriginY + 9);
  std::vector<Note> notes = Take();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), (Note{GRIDN_EDGEDBLCLK, id, 1}));

  // With resizing off, an edge press is a header press.
  grid.EnableColumnResize(FALSE);
  HeadlessClick(kOriginX + 209, kOriginY + 9);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_HEADERCLICK, id, 2}}));
}

// A drag cut short by cancel mode takes the width at the last track line, ends the drag without
// a width notice and takes its track line off the screen.
TEST_F(GridTest, CancelModeEndsADragAndErasesItsTrackLine) {
  HeadlessPump();
  CClientDC dc(&grid);
  const COLORREF before = dc.GetPixel(251, 100);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(211, 9));
  grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(251, 9));
  ASSERT_TRUE(grid.IsTracking());
  EXPECT_NE(dc.GetPixel(251, 100), before) << "the track line is drawn";
  grid.SendMessage(WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(grid.IsTracking());
  EXPECT_EQ(dc.GetPixel(251, 100), before) << "the track line is erased";
  CUIntArray widths;
  grid.GetColumnWidths(widths);
  ASSERT_GT(widths.GetSize(), 2);
  EXPECT_EQ(widths[2], 111u);
  EXPECT_EQ(Take(), (std::vector<Note>{{GRIDN_TRACK, kGridId, 1}, {GRIDN_TRACK, kGridId, 0}}));
}

TEST_F(GridTest, PaintsHeaderAndRowsOfTheQuoteGrid) {
  grid.top = 150;
  painttest::Canvas canvas(400, 200);
  grid.DrawAll(canvas.dc());
  EXPECT_EQ(canvas.At(200, 2), host.scheme.GetColor(50));  // header fill between titles' text
  EXPECT_EQ(canvas.At(209, 5), kGridLine);                 // column separator
  EXPECT_EQ(canvas.At(145, 20), kCellBack);
  EXPECT_GT(canvas.Count(kRise, RECT{140, 18, 210, 198}) + canvas.Count(kFall, RECT{140, 18, 210, 198}), 0);
  EXPECT_EQ(canvas.At(5, 199), kCellBack);  // below the last whole row: background only

  // The window's picture on screen, kept for viewing when GOX_SHOT_DIR names a folder.
  grid.InvalidateRect(nullptr, TRUE);
  HeadlessPump();
  EXPECT_TRUE(controlstest::TakeWindowPicture(parent.m_hWnd, "quote_grid.png"));
}

}  // namespace
