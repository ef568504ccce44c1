// The price ladder's rows: the seven cells in their classes and trade colours, which cells frame
// themselves under the pointer, every cell drawn on the row background with the text cells'
// own colours over it, and the button lists going with the row.
#include <gtest/gtest.h>

#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CQTReportItemText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/records/QuickTradeRecords.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

CPtrArray* OneButton(int id) {
  auto* list = new CPtrArray;
  list->Add(MakeCellButton(id, "X", 14, TRUE));
  return list;
}

TEST(QuickTradeRows, SevenCellsInTheTradeColoursWithHoverFramesWhereTheRowAllows) {
  CQuickTradeRec3 row(OneButton(6905), OneButton(6905));
  CQuickTradeRec earlier(OneButton(6905), nullptr);
  EXPECT_TRUE(row.IsKindOf(RUNTIME_CLASS(CQuickTradeRec3)));
  EXPECT_TRUE(row.IsKindOf(RUNTIME_CLASS(CStockTradeRec)));
  EXPECT_FALSE(earlier.IsKindOf(RUNTIME_CLASS(CQuickTradeRec3)));
  EXPECT_EQ(row.GetOrder(), nullptr) << "a ladder row holds no order";
  ASSERT_EQ(row.GetItemCount(), 7);
  ASSERT_EQ(earlier.GetItemCount(), 7);
  for (CStockTradeRec* r : {static_cast<CStockTradeRec*>(&row), static_cast<CStockTradeRec*>(&earlier)})
    for (int c : {0, 6}) EXPECT_NE(dynamic_cast<CLombOptionalButtonsItem*>(r->GetItem(c)), nullptr) << c;
  EXPECT_EQ(static_cast<CLombOptionalButtonsItem*>(earlier.GetItem(6))->GetButtonCount(), 0) << "no list, no buttons";
  const struct {
    bool rec3;
    int col, back, hoverColour;
    BOOL hover, gradient;
  } cases[] = {
      {true, 1, 55, 60, TRUE, TRUE},    {true, 2, 56, 60, TRUE, TRUE},    {true, 3, 57, 62, FALSE, FALSE},
      {true, 4, 58, 61, TRUE, TRUE},    {true, 5, 59, 61, TRUE, TRUE},    {false, 1, 55, 60, TRUE, TRUE},
      {false, 2, 56, 62, FALSE, FALSE}, {false, 3, 57, 62, FALSE, FALSE}, {false, 4, 58, 62, FALSE, FALSE},
      {false, 5, 59, 61, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    auto* cell = dynamic_cast<CQTReportItemText*>((c.rec3 ? static_cast<CStockTradeRec&>(row) : earlier).GetItem(c.col));
    ASSERT_NE(cell, nullptr) << c.rec3 << " " << c.col;
    EXPECT_EQ(cell->GetBackColor(), GetColor(c.back)) << c.rec3 << " " << c.col;
    EXPECT_EQ(cell->GetHoverFrameColor(), GetColor(c.hoverColour)) << c.rec3 << " " << c.col;
    EXPECT_EQ(cell->GetFrameColor(), GetColor(62));
    EXPECT_FALSE(cell->IsFramed());
    EXPECT_EQ(cell->IsGradientAllowed(), c.gradient) << c.rec3 << " " << c.col;
    EXPECT_EQ(cell->GetCaption(nullptr), " ");
    cell->OnMouseMove(kQTHoverFlag, CPoint(1, 1));
    EXPECT_EQ(cell->IsHovered(), c.hover) << c.rec3 << " " << c.col;
    cell->OnMouseMove(MK_LBUTTON, CPoint(1, 1));
    EXPECT_EQ(cell->IsHovered(), c.hover) << "other marks change nothing";
    cell->OnMouseMove(kQTLeaveFlag, CPoint(-1, -1));
    EXPECT_FALSE(cell->IsHovered());
  }
}

// Painted in a grid: the row asks for the row background (trade colour 14) whatever the
// painter's selection and side colours, the text cells fill their own colours, a hovered cell
// is framed in its side's colour, a flashing one shows the pressed gradient, a marked change a
// block behind white text.
TEST(QuickTradeRows, CellsPaintTheirOwnColoursOverTheRowBackground) {
  XTP_REPORTRECORDITEM_METRICS bare;
  ApplyQuickRowMetrics(nullptr, &bare);
  EXPECT_EQ(bare.clrBackground, GetColor(14)) << "without a painter too";

  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Rows", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 200)));
  CXTPReportControl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 100), frame, 1));
  const int widths[7] = {38, 52, 52, 61, 52, 52, 38};
  for (int c = 0; c < 7; ++c) grid.AddColumn(new CXTPReportColumn(c, "", widths[c], FALSE));
  auto* row = new CQuickTradeRec3(OneButton(6905), OneButton(6905));
  grid.AddRecord(row);
  grid.Populate();
  auto* bid = static_cast<CQTReportItemText*>(row->GetItem(2));
  auto* ask = static_cast<CQTReportItemText*>(row->GetItem(4));
  auto* sells = static_cast<CQTReportItemText*>(row->GetItem(5));
  bid->SetValue("12");
  bid->SetTextColor(RGB(1, 2, 3));
  bid->OnMouseMove(kQTHoverFlag, CPoint());
  ask->SetFlash(TRUE);
  sells->SetValue("3(1)");
  sells->SetChangeMarker(-1);

  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pControl = &grid;
  args.pItem = bid;
  XTP_REPORTRECORDITEM_METRICS metrics;
  row->GetItemMetrics(&args, &metrics);
  EXPECT_EQ(metrics.clrBackground, GetColor(14));
  EXPECT_EQ(metrics.clrForeground, RGB(1, 2, 3)) << "the cell's own text colour";
  EXPECT_EQ(grid.GetPaintManager()->m_clrSelectedRow, RGB(196, 223, 155));
  EXPECT_EQ(grid.GetPaintManager()->m_clrGridLine, RGB(128, 128, 128));
  EXPECT_EQ(grid.GetPaintManager()->m_clrSelectedRowText, RGB(1, 2, 3));

  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(screen));
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 400, 100);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bmp);
  grid.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const CRect rc = grid.GetRows()->GetAt(0)->GetRect();
  ASSERT_FALSE(rc.IsRectEmpty());
  const int mid = (rc.top + rc.bottom) / 2;
  auto x = [&](int col) {
    int left = rc.left;
    for (int c = 0; c < col; ++c) left += widths[c];
    return left;
  };
  EXPECT_EQ(dc.GetPixel(x(1) + 5, mid), GetColor(55)) << "own buys";
  EXPECT_EQ(dc.GetPixel(x(3) + 5, mid), GetColor(57)) << "the price";
  EXPECT_EQ(dc.GetPixel(x(2) + 2, mid), GetColor(60)) << "the hovered bid volume's frame";
  EXPECT_EQ(dc.GetPixel(x(2) + 5, mid), GetColor(56)) << "inside the frame";
  EXPECT_NE(dc.GetPixel(x(4) + 5, rc.top + 1), GetColor(58)) << "the flash's gradient";
  EXPECT_EQ(dc.GetPixel(x(6) + 2, rc.top + 2), ::GetSysColor(COLOR_BTNFACE)) << "the button cell";
  // The change marker: a block of trade colour 26 in the middle of the cell.
  EXPECT_EQ(dc.GetPixel(x(5) + widths[5] / 2, rc.top + 1), GetColor(26));
  EXPECT_EQ(dc.GetPixel(x(5) + 1, rc.top + 1), GetColor(59));
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(bmp);

  // The frame drawn at once on the window: nothing while not hovered, the hover colour while
  // hovered, the cell's own colour when erased.
  bid->OnMouseMove(kQTLeaveFlag, CPoint());
  grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CRect cell = grid.GetRows()->GetAt(0)->GetItemRect(bid);
  ASSERT_FALSE(cell.IsRectEmpty());
  CClientDC live(&grid);
  const COLORREF before = live.GetPixel(cell.left, mid);
  ASSERT_NE(before, GetColor(60));
  bid->DrawHoverFrameNow(&grid, CRect(), FALSE);
  EXPECT_EQ(live.GetPixel(cell.left, mid), before);
  bid->OnMouseMove(kQTHoverFlag, CPoint());
  bid->DrawHoverFrameNow(&grid, CRect(), FALSE);
  EXPECT_EQ(live.GetPixel(cell.left, mid), GetColor(60));
  bid->DrawHoverFrameNow(&grid, CRect(), TRUE);
  EXPECT_EQ(live.GetPixel(cell.left, mid), GetColor(56));
  grid.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
