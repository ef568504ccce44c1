#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportRecord.h"

namespace {

class ReportGridPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  CWinApp app_;
  CFrameWnd* frame_ = nullptr;
};

// The host of a grid: what the grid's cells send it.
struct LinkHost : CWnd {
  std::vector<CString> symbols;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgReportLinkSymbol) {
      symbols.emplace_back(reinterpret_cast<const char*>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The leftmost and rightmost columns of the rectangle holding a pixel other than the background.
std::pair<int, int> InkSpan(CDC* dc, const CRect& rc, COLORREF back) {
  int first = -1, last = -1;
  for (int x = rc.left; x < rc.right; ++x)
    for (int y = rc.top; y < rc.bottom; ++y)
      if (dc->GetPixel(x, y) != back) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// A cell whose tip is a symbol identifier sends the symbol to its grid's host on a click; a cell
// whose tip has no dot sends nothing.
TEST_F(ReportGridPaint, ASymbolCellSendsItsSymbolToTheHost) {
  LinkHost host;
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), frame_, 9711));
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &host, 9703));
  const struct {
    const char* tip;
    size_t sent;
  } cases[] = {{"2330.TW", 1}, {"2330", 0}, {"", 0}};
  for (const auto& c : cases) {
    host.symbols.clear();
    CAuthMatchReportRecordItemText cell("2330");
    cell.SetTooltip(c.tip);
    XTP_REPORTRECORDITEM_CLICKARGS args;
    args.pControl = &grid;
    cell.OnClick(&args);
    ASSERT_EQ(host.symbols.size(), c.sent) << c.tip;
    EXPECT_EQ(cell.IsSymbolLink(), c.sent > 0 ? TRUE : FALSE) << c.tip;
    if (c.sent > 0) {
      EXPECT_EQ(host.symbols[0], CString(c.tip));
    }
  }
  grid.DestroyWindow();
  host.DestroyWindow();
}

// Rows alternate between the two chosen backgrounds; with none chosen (-1) the grid's own
// background shows; the rows of a report never show as selected.
TEST_F(ReportGridPaint, RowsTakeTheirBackgroundAndNeverShowASelection) {
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 9703));
  auto* paint = new CMiratReportPaintManager;
  grid.SetPaintManager(paint);
  grid.AddColumn(new CXTPReportColumn(0, "Symbol", 100));
  for (int i = 0; i < 2; ++i) {
    auto* rec = new CXTPReportRecord;
    rec->AddItem(new CAuthMatchReportRecordItemText("x"));
    grid.AddRecord(rec);
  }
  grid.Populate();
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(300, 40, TRUE);
  ASSERT_NE(dc, nullptr);
  const COLORREF even = RGB(10, 20, 30), odd = RGB(40, 50, 60), back = RGB(200, 210, 220);
  paint->m_clrControlBack = back;
  const struct {
    COLORREF even, odd;
    COLORREF row0, row1;
  } cases[] = {{even, odd, even, odd}, {(COLORREF)-1, (COLORREF)-1, back, back}};
  for (const auto& c : cases) {
    paint->SetRowBackColors(c.even, c.odd);
    for (int i = 0; i < 2; ++i) {
      paint->FillRow(dc, grid.GetRows()->GetAt(i), CRect(0, 0, 300, 20));
      EXPECT_EQ(dc->GetPixel(150, 10), i == 0 ? c.row0 : c.row1) << "row " << i;
    }
  }
  CXTPReportRow* row = grid.GetRows()->GetAt(1);
  row->SetSelected(TRUE);
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pDC = dc;
  args.pControl = &grid;
  args.pRow = row;
  args.pColumn = grid.GetColumns()->GetAt(0);
  args.pItem = row->GetRecord()->GetItem(0);
  XTP_REPORTRECORDITEM_METRICS metrics;
  row->GetItemMetrics(&args, &metrics);
  EXPECT_FALSE(row->IsSelected());
  EXPECT_EQ(metrics.clrBackground, static_cast<COLORREF>(XTP_REPORT_COLOR_DEFAULT)) << "no highlight";
  grid.DestroyWindow();
}

// A right-aligned caption sits at the right edge of its cell when it fits, at the left edge
// when it does not; a left-aligned one always at the left.
TEST_F(ReportGridPaint, ACaptionSitsByItsColumnsAlignment) {
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 9703));
  auto* paint = new CMiratReportPaintManager;
  grid.SetPaintManager(paint);
  const COLORREF white = RGB(255, 255, 255);
  paint->SetHeaderColors(white, white);
  paint->SetHeaderSeparatorColor(white);
  paint->m_clrCaptionText = RGB(0, 0, 0);
  auto* column = new CXTPReportColumn(0, "Amount", 100);
  column->SetSortable(FALSE);
  grid.AddColumn(column);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(300, 40, TRUE);
  ASSERT_NE(dc, nullptr);
  CFont* old = dc->SelectObject(&paint->m_fontCaption);
  const int width = dc->GetTextExtent("Amount").cx;
  dc->SelectObject(old);
  const struct {
    int align, cell;
    bool atRight;
  } cases[] = {{DT_RIGHT, 200, true}, {DT_RIGHT, width + 4, false}, {DT_LEFT, 200, false}};
  for (const auto& c : cases) {
    column->SetAlignment(c.align);
    const CRect cell(0, 0, c.cell, 30);
    dc->FillSolidRect(CRect(0, 0, 300, 40), white);
    paint->DrawColumn(dc, column, grid.GetReportHeader(), cell);
    const auto ink = InkSpan(dc, cell, white);
    ASSERT_GE(ink.first, 0) << c.align << " " << c.cell;
    if (c.atRight) {
      EXPECT_GE(ink.first, c.cell - width - 6) << "right-aligned";
      EXPECT_LE(ink.second, c.cell - 3);
    } else {
      EXPECT_LE(ink.first, 3 + 2) << c.align << " " << c.cell;
    }
  }
  grid.DestroyWindow();
}

// The header scrolls sideways with the rows: scrolled by 50 pixels, the first column's caption
// cell starts 50 pixels left of the header area.
TEST_F(ReportGridPaint, TheHeaderScrollsSidewaysWithTheRows) {
  CAuthMatchReportCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), frame_, 9703));
  grid.SetPaintManager(new CMiratReportPaintManager);
  grid.SetReportHeader(new CCustomReportHeader(&grid, grid.GetColumns()));
  for (int i = 0; i < 3; ++i) grid.AddColumn(new CXTPReportColumn(i, "Column", 150, FALSE));
  auto* rec = new CXTPReportRecord;
  for (int i = 0; i < 3; ++i) rec->AddItem(new CAuthMatchReportRecordItemText("x"));
  grid.AddRecord(rec);
  grid.Populate();
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(200, 150, TRUE);
  ASSERT_NE(dc, nullptr);
  const int left = grid.GetHeaderRect().left;
  for (int offset : {0, 50}) {
    grid.SetLeftOffset(offset);
    ASSERT_EQ(grid.GetLeftOffset(), offset);
    grid.OnDraw(dc);
    EXPECT_EQ(grid.GetColumns()->GetAt(0)->GetRect().left, left - offset);
    EXPECT_EQ(grid.GetColumns()->GetAt(1)->GetRect().left, left - offset + 150);
  }
  grid.DestroyWindow();
}
