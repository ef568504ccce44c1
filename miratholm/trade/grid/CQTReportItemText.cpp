/*
 * Paints the cell in layers, each covering what lies under it: background, checkbox, change block,
 * flash gradient, caption, then the frames. Mouse marks switch only the hover state; the frame
 * shows at the next paint or through the direct draw on the control's window. Flags set from
 * outside are likewise read while painting, so a change needs a redraw to show.
 */
#include "miratholm/trade/grid/CQTReportItemText.h"

#include "miratholm/trade/grid/TradeColors.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPDrawHelpers.h"

IMPLEMENT_DYNCREATE(CQTReportItemText, CLombBaseRecItemText)

CQTReportItemText::CQTReportItemText(const char* pszText) : CLombBaseRecItemText(pszText) {}

CQTReportItemText::CQTReportItemText(COLORREF clrBack, COLORREF clrHoverFrame, BOOL bHoverFrame, COLORREF clrFrame,
                                     BOOL bFramed, const char* pszText, BOOL bGradient)
    : CLombBaseRecItemText(pszText),
      m_clrBack(clrBack),
      m_clrHoverFrame(clrHoverFrame),
      m_clrFrame(clrFrame),
      m_bFramed(bFramed),
      m_bHoverFrame(bHoverFrame),
      m_bGradient(bGradient) {}

// GDI leaves out a rectangle's right and bottom edges: the cell (0, 0, 60, 20) gives (2, 0, 59,
// 19), and the line runs over columns 2 to 58 and rows 0 to 18.
CRect CQTReportItemText::FrameRect(const CRect& rcCell) {
  return CRect(rcCell.left + 2, rcCell.top, rcCell.right - 1, rcCell.bottom - 1);
}

int CQTReportItemText::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr || pDrawArgs->pRow == nullptr)
    return 0;
  CDC* dc = pDrawArgs->pDC;
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.strText = GetCaption(pDrawArgs->pColumn);
  pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  const CRect cell = pDrawArgs->rcItem;
  // The row says a background is wanted; the cell paints its own colour.
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, m_clrBack);
  // The row's font wins over the paint manager's bold or normal one. It must be selected before
  // the text is measured below.
  CFont* font = metrics.pFont ? metrics.pFont : (m_bBoldText ? &pm->m_fontBoldText : &pm->m_fontText);
  CFont* oldFont = dc->SelectObject(font);
  COLORREF text = metrics.clrForeground;
  dc->SetBkMode(TRANSPARENT);
  CRect rcText = cell;
  if (m_bHasCheckbox) DrawCheckBox(pDrawArgs, rcText);
  const CSize extent = dc->GetTextExtent(metrics.strText);
  if (m_nChangeMarker != 0 && !metrics.strText.IsEmpty()) {
    // A block as wide as the text, centred, behind white text.
    const int w = extent.cx < cell.Width() ? extent.cx : cell.Width();
    // Text 40 wide in a cell 100 wide starts 30 in; wider text is cut to the cell and starts at
    // its left edge.
    const int x = cell.left + (cell.Width() - w) / 2;
    dc->FillSolidRect(CRect(x, cell.top, x + w, cell.bottom), GetColor(m_nChangeMarker == -1 ? 26 : 25));
    text = RGB(255, 255, 255);
  }
  // Painted after the change block and so over it; the text keeps the white chosen there.
  if (m_bGradient && m_bFlash) {
    const CRect band(cell.left, cell.top, cell.right, cell.bottom - 1);
    CXTPDrawHelpers::GradientFill(dc, &band, GetColor(32), GetColor(33), FALSE);
  }
  dc->SetTextColor(text);
  const int align = metrics.nColumnAlignment != -1 ? metrics.nColumnAlignment
                                                   : (pDrawArgs->pColumn ? pDrawArgs->pColumn->GetAlignment() : DT_LEFT);
  // rcItem belongs to the caller, so it is narrowed for the caption and then put back.
  const CRect saved = pDrawArgs->rcItem;
  pDrawArgs->rcItem = rcText;
  pDrawArgs->nTextAlign = (align & DT_WORDBREAK) != 0 ? align : align | DT_VCENTER;
  OnDrawCaption(pDrawArgs, &metrics);
  pDrawArgs->rcItem = saved;
  // The hollow brush keeps the caption visible. The old pen goes back before the new one is
  // destroyed, as GDI does not delete a selected pen.
  auto outline = [dc, &cell](COLORREF clr) {
    CPen pen(PS_SOLID, 1, clr);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(FrameRect(cell));
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  };
  if (m_bFramed) outline(m_clrFrame);
  // Same rectangle as the fixed frame, so the hover colour replaces it.
  if (m_bHovered && m_bHoverFrame) outline(m_clrHoverFrame);
  dc->SelectObject(oldFont);
  return extent.cx + 4;
}

void CQTReportItemText::OnMouseMove(UINT nFlags, CPoint, CXTPReportControl*) {
  // A cell without a hover frame does not become hovered; other flags leave the state alone.
  if (nFlags == kQTHoverFlag) m_bHovered = m_bHoverFrame;
  else if (nFlags == kQTLeaveFlag) m_bHovered = FALSE;
}

void CQTReportItemText::DrawHoverFrameNow(CXTPReportControl* pControl, CRect rc, BOOL bErase) {
  // Erasing goes ahead even if the hover mark is already cleared.
  if (pControl == nullptr || !pControl->GetSafeHwnd() || !m_bHoverFrame || !(m_bHovered || bErase)) return;
  if (rc.IsRectEmpty()) {
    CXTPReportRow* row = GetRecord() != nullptr ? pControl->GetRows()->Find(GetRecord()) : nullptr;
    if (row != nullptr) rc = row->GetItemRect(this);
  }
  if (rc.IsRectEmpty()) return;
  CClientDC dc(pControl);
  CRect frame(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
  CPen pen(PS_SOLID, 1, bErase ? m_clrBack : m_clrHoverFrame);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.Rectangle(frame);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}
