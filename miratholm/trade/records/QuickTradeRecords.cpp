/*
 * Builds the seven cells of a price ladder row and decides the colours they are painted in. Both
 * row constructors hand their button lists to one builder and differ in a single flag, which turns
 * the hover frame and gradient of cells 2 and 4 on or off. When a cell is painted, both rows'
 * metrics go through ApplyQuickRowMetrics, which also writes three colours into the grid's paint
 * manager, where they stay set after the row is drawn.
 */
#include "miratholm/trade/records/QuickTradeRecords.h"

#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CQTReportItemText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CQuickTradeRec3, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuickTradeRec, CStockTradeRec)

namespace {

// The cells are found by index, so the order of the AddItem calls is the column order: 0 and 6 are
// the buttons, 3 is the price.
void BuildCells(CStockTradeRec* row, CPtrArray* pLeft, CPtrArray* pRight, BOOL bInnerHover) {
  row->AddItem(new CLombOptionalButtonsItem(pLeft, 38));
  // Background, hover frame colour, hover frame on, frame colour, framed, text, gradient.
  row->AddItem(new CQTReportItemText(GetColor(55), GetColor(60), TRUE, GetColor(62), FALSE, " ", TRUE));
  // Without inner hover the hover colour falls back to 62, the plain frame colour, and the
  // gradient is off too.
  row->AddItem(new CQTReportItemText(GetColor(56), GetColor(bInnerHover ? 60 : 62), bInnerHover, GetColor(62), FALSE, " ",
                                     bInnerHover));
  row->AddItem(new CQTReportItemText(GetColor(57), GetColor(62), FALSE, GetColor(62), FALSE, " ", FALSE));
  row->AddItem(new CQTReportItemText(GetColor(58), GetColor(bInnerHover ? 61 : 62), bInnerHover, GetColor(62), FALSE, " ",
                                     bInnerHover));
  row->AddItem(new CQTReportItemText(GetColor(59), GetColor(61), TRUE, GetColor(62), FALSE, " ", TRUE));
  row->AddItem(new CLombOptionalButtonsItem(pRight, 38));
}

}  // namespace

void ApplyQuickRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // Without draw arguments or a control there is no painter to set up, but the background below is
  // still written.
  if (pItemMetrics == nullptr) return;
  CXTPReportPaintManager* pm =
      pDrawArgs != nullptr && pDrawArgs->pControl != nullptr ? pDrawArgs->pControl->GetPaintManager() : nullptr;
  if (pm != nullptr) {
    // The cell's own metrics first; the painter's selection band and lines are the ladder's,
    // and a selected row keeps the cell's text colour.
    if (pDrawArgs->pItem != nullptr) pDrawArgs->pItem->GetItemMetrics(pDrawArgs, pItemMetrics);
    pm->m_clrSelectedRow = RGB(196, 223, 155);
    pm->m_clrGridLine = RGB(128, 128, 128);
    // Must follow the cell's own metrics, which fill clrForeground; it is rewritten for each cell,
    // so a selected row can show differently coloured texts.
    pm->m_clrSelectedRowText = pItemMetrics->clrForeground;
  }
  // Written last, so that it replaces whatever background the cell's metrics chose.
  pItemMetrics->clrBackground = GetColor(14);
}

CQuickTradeRec3::CQuickTradeRec3(CPtrArray* pLeftButtons, CPtrArray* pRightButtons) {
  BuildCells(this, pLeftButtons, pRightButtons, TRUE);
}

void CQuickTradeRec3::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  ApplyQuickRowMetrics(pDrawArgs, pItemMetrics);
}

CQuickTradeRec::CQuickTradeRec(CPtrArray* pLeftButtons, CPtrArray* pRightButtons) {
  BuildCells(this, pLeftButtons, pRightButtons, FALSE);
}

void CQuickTradeRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  ApplyQuickRowMetrics(pDrawArgs, pItemMetrics);
}
