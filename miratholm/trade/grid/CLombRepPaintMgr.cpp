/*
 * Paints the grid's header, caption boxes, item texts and disabled check boxes, and lets repeated
 * header clicks switch sorting off again. The painter takes the number of header levels from the
 * header when it measures the height. Item text goes from DrawItemCaption either to a word-broken
 * DrawText or to DrawTextLine, which hands lines with hyperlinks still to draw back to the
 * toolkit. A header click is bracketed: the leading column is remembered, the toolkit changes the
 * order, and the two states are compared.
 */
#include "miratholm/trade/grid/CLombRepPaintMgr.h"

#include <algorithm>

#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPDrawHelpers.h"

IMPLEMENT_DYNCREATE(CLombRepPaintMgr, CXTPReportPaintManager)
IMPLEMENT_DYNCREATE(CCustomReportHeader, CXTPReportHeader)

CLombRepPaintMgr::CLombRepPaintMgr()
    : m_clrHeaderTop(GetColor(21)),
      m_clrHeaderBottom(GetColor(31)),
      m_clrDragTop(GetColor(32)),
      m_clrDragBottom(GetColor(33)),
      m_clrHeaderLine(GetColor(34)),
      m_clrSeparator(GetColor(35)) {
  // These members belong to the toolkit's painter, so they are set in the body and not in the
  // initializer list.
  m_bCaptionCentered = TRUE;
  // The group-by prompt keeps its text though the painter never draws it; an empty grid shows
  // nothing.
  m_strNoGroupBy = TradeString(kStrGroupByPrompt);
  m_strNoItems.Empty();
  constexpr UINT kGlyphBitmap = 75;
  CBitmap glyphs;
  // The list cuts the bitmap into images 12 pixels wide, so a strip of 48 pixels yields the four
  // the toolkit needs. Magenta pixels become the transparent mask.
  if (m_glyphs.Create(12, 12, ILC_COLOR24 | ILC_MASK, 0, 1) && glyphs.LoadBitmap(kGlyphBitmap)) {
    m_glyphs.Add(&glyphs, RGB(0xFF, 0x00, 0xFF));
    // The toolkit reads images 0-1 for check boxes and 2-3 for tree signs; a short strip would
    // leave it drawing a missing image.
    if (m_glyphs.GetImageCount() >= 4) SetGlyphs(&m_glyphs);
  }
}

void CLombRepPaintMgr::DrawCheckBox(CDC* pDC, CRect rcBox, BOOL bChecked, BOOL bEnabled) {
  // Images 4 and 5 are the disabled box, unchecked and checked. They are optional: with fewer than
  // six images, or no DC, the toolkit draws the box, as it does for an enabled one.
  if (!bEnabled && m_glyphs.GetImageCount() >= 6 && pDC != nullptr) {
    ImageList_Draw(m_glyphs.GetSafeHandle(), bChecked ? 5 : 4, pDC->GetSafeHdc(), rcBox.left, rcBox.top, ILD_TRANSPARENT);
    return;
  }
  CXTPReportPaintManager::DrawCheckBox(pDC, rcBox, bChecked, bEnabled);
}

// Returns the previous pair so that a caller can put it back; nothing is redrawn here.
std::pair<COLORREF, COLORREF> CLombRepPaintMgr::SetHeaderColors(COLORREF clrTop, COLORREF clrBottom) {
  std::pair<COLORREF, COLORREF> old{m_clrHeaderTop, m_clrHeaderBottom};
  m_clrHeaderTop = clrTop;
  m_clrHeaderBottom = clrBottom;
  return old;
}

std::pair<COLORREF, COLORREF> CLombRepPaintMgr::SetDragHeaderColors(COLORREF clrTop, COLORREF clrBottom) {
  std::pair<COLORREF, COLORREF> old{m_clrDragTop, m_clrDragBottom};
  m_clrDragTop = clrTop;
  m_clrDragBottom = clrBottom;
  return old;
}

COLORREF CLombRepPaintMgr::SetHeaderLineColor(COLORREF clr) { return std::exchange(m_clrHeaderLine, clr); }
COLORREF CLombRepPaintMgr::SetHeaderSeparatorColor(COLORREF clr) { return std::exchange(m_clrSeparator, clr); }

int CLombRepPaintMgr::GetHeaderHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth) {
  // The toolkit's height counts as one level and is multiplied: 22 pixels and two levels give 44.
  // A level count below 1 is taken as 1, and a header of another class keeps the single height.
  const int one = CXTPReportPaintManager::GetHeaderHeight(pControl, pDC, nTotalWidth);
  const auto* header = pControl != nullptr ? dynamic_cast<const CCustomReportHeader*>(pControl->GetReportHeader()) : nullptr;
  return header != nullptr ? one * std::max(1, header->GetLevelCount()) : one;
}

void CLombRepPaintMgr::FillHeaderControl(CDC* pDC, CRect rcHeader) {
  CXTPDrawHelpers::GradientFill(pDC, rcHeader, m_clrHeaderTop, m_clrHeaderBottom, FALSE);
  // DrawColumn leaves the bottom pixel row of its rectangle unpainted, so this line is not covered
  // by the columns.
  pDC->FillSolidRect(rcHeader.left, rcHeader.bottom - 1, rcHeader.Width(), 1, m_clrHeaderLine);
}

void CLombRepPaintMgr::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader*, CRect rcColumn, BOOL) {
  if (pColumn == nullptr || rcColumn.IsRectEmpty()) return;
  CRect rc = rcColumn;
  rc.bottom -= 1;
  const BOOL dragged = pColumn->IsDragging();
  CXTPDrawHelpers::GradientFill(pDC, rc, dragged ? m_clrDragTop : m_clrHeaderTop, dragged ? m_clrDragBottom : m_clrHeaderBottom,
                                FALSE);
  // The separator stops short of the cell's top and bottom; the max keeps a very low header from
  // giving a negative height.
  pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, std::max<int>(0, rc.Height() - 3), m_clrSeparator);
  CRect text(rc.left + pColumn->GetIndent(), rc.top, rc.right, rc.bottom - 1);
  // Selected before measuring, as the caption's width depends on the font, and the old font is put
  // back at the end.
  CFont* old = pDC->SelectObject(&m_fontCaption);
  const CString caption = pColumn->GetCaption();
  const int captionWidth = caption.IsEmpty() ? 0 : pDC->GetTextExtent(caption).cx;
  const BOOL triangle = pColumn->HasSortTriangle() && !pDC->IsPrinting();
  const BOOL icon = pColumn->GetIconID() != XTP_REPORT_NOICON;
  // Width of all that is drawn: the caption, 3 pixels of margin on both sides, and 27 for the sort
  // triangle. A caption of 40 with a triangle needs 73.
  int content = captionWidth + 6 + (triangle ? 27 : 0);
  CXTPReportControl* control = pColumn->GetControl();
  // The icon counts at the size of the grid's own picture set (16 or 32 pixels), as it is drawn.
  CXTPImageManager* images = icon && control != nullptr ? control->GetImageManager() : nullptr;
  if (images != nullptr) content += images->GetIconSize().cx + 2;
  // Centres the whole group, not the caption alone: 73 pixels of content in 0 to 100 start at 13.
  // Content that does not fit stays at the left, so the beginning of the caption remains visible.
  if (content < text.Width()) text.left = (text.left + text.right - content) / 2;
  if (icon && control != nullptr) {
    CSize sz = DrawBitmap(pDC, control, text, pColumn->GetIconID());
    // The caption starts after the width DrawBitmap reports, plus the same gap of 2 that was
    // counted above.
    text.left += sz.cx + 2;
  }
  pDC->SetBkMode(TRANSPARENT);
  text.DeflateRect(3, 0);
  if (!caption.IsEmpty() && !text.IsRectEmpty()) {
    pDC->SetTextColor(m_clrCaptionText);
    CRect captionRect = text;
    // The caption gives way to the triangle and is cut with an ellipsis when the two don't fit.
    if (triangle) captionRect.right = captionRect.left + std::min<int>(captionWidth, text.Width() - 27) + 8;
    pDC->DrawText(caption, captionRect, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  }
  if (triangle) {
    // Two pixels to the right of the caption's rectangle: text starting at 16 with a caption of 40
    // ends its rectangle at 64 and puts the triangle at 66 to 75. The inner max keeps the triangle
    // from moving left of the text in a narrow column.
    const int x = text.left + std::min<int>(captionWidth, std::max<int>(0, text.Width() - 27)) + 10;
    const int cy = (rc.top + rc.bottom) / 2;
    DrawTriangle(pDC, CRect(x, cy - 2, x + 9, cy + 3), !pColumn->IsSortedIncreasing());
  }
  pDC->SelectObject(old);
}

// A missing DC, missing metrics or an empty text draws nothing, and neither does a cell too narrow
// for the 2-pixel margins.
void CLombRepPaintMgr::DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pMetrics == nullptr || pMetrics->strText.IsEmpty()) return;
  CRect rc = pDrawArgs->rcItem;
  rc.DeflateRect(2, 0);
  if (rc.IsRectEmpty()) return;
  const UINT flags = static_cast<UINT>(pDrawArgs->nTextAlign);
  if ((flags & DT_WORDBREAK) != 0) {
    CRect measured = rc;
    // DT_CALCRECT only measures. It is needed because DT_VCENTER works for single lines alone, so
    // a wrapped block has to be centred by hand.
    pDrawArgs->pDC->DrawText(pMetrics->strText, measured, flags | DT_CALCRECT | DT_NOPREFIX);
    // A block of 26 in a cell of 40 moves down by (40 - 26) / 2 - 2 = 5. A block that nearly fills
    // the cell, or is taller, starts at the top so its first lines stay readable.
    if (measured.Height() < rc.Height() - 3) rc.top += (rc.Height() - measured.Height()) / 2 - 2;
    pDrawArgs->pDC->DrawText(pMetrics->strText, rc, flags | DT_NOPREFIX);
    return;
  }
  DrawTextLine(pDrawArgs, pMetrics->strText, rc, DT_END_ELLIPSIS, 0, 0);
}

int CLombRepPaintMgr::DrawTextLine(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, const CString& strText, CRect rcItem, int nFlag,
                                   int nCharCounter, int nHyperlinkCounter) {
  CXTPReportRecordItem* item = pDrawArgs->pItem;
  const int links = item != nullptr ? item->GetHyperlinksCount() : 0;
  // Only a line with no links left to draw and an ellipsis requested is drawn here; anything else
  // takes the toolkit's route.
  if (links > nHyperlinkCounter || (nFlag & DT_END_ELLIPSIS) == 0)
    return CXTPReportPaintManager::DrawTextLine(pDrawArgs, strText, rcItem, nFlag, nCharCounter, nHyperlinkCounter);
  // The cell's own alignment flags, the vertical one included (the toolkit's items hand a single
  // line DT_VCENTER).
  const UINT flags = static_cast<UINT>(pDrawArgs->nTextAlign) & ~static_cast<UINT>(DT_WORDBREAK);
  // Characters before nCharCounter are skipped.
  const CString rest = nCharCounter > 0 ? strText.Mid(nCharCounter) : strText;
  pDrawArgs->pDC->DrawText(rest, rcItem, flags | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
  pDrawArgs->pDC->SetTextAlign(TA_LEFT);
  // The whole length is returned even when the ellipsis cut the text, so the line counts as fully
  // drawn.
  return strText.GetLength();
}

void CLombRepPaintMgr::DrawCaptionBox(CDC* pDC, CRect rc, const CString& strCaption) {
  CXTPDrawHelpers::GradientFill(pDC, rc, m_clrHeaderTop, m_clrHeaderBottom, FALSE);
  pDC->FillSolidRect(rc.right - 1, rc.top + 2, 1, std::max<int>(0, rc.Height() - 2), m_clrSeparator);
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrSeparator);
  CFont* old = pDC->SelectObject(&m_fontCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrCaptionText);
  const int w = pDC->GetTextExtent(strCaption).cx;
  CRect text = rc;
  text.DeflateRect(3, 0);
  pDC->DrawText(strCaption, text,
                (w + 6 < rc.Width() ? DT_CENTER : DT_LEFT) | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  pDC->SelectObject(old);
}

// ---- Header ----

CCustomReportHeader::CCustomReportHeader() : m_nHeaderHeight(CalcDefaultHeight()) { SetAutoColumnSizing(FALSE); }

CCustomReportHeader::CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : CXTPReportHeader(pControl, pColumns), m_nHeaderHeight(CalcDefaultHeight()) {
  SetAutoColumnSizing(FALSE);
}

// The height is taken as given, without measuring a font.
CCustomReportHeader::CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nHeaderHeight)
    : CXTPReportHeader(pControl, pColumns), m_nHeaderHeight(nHeaderHeight) {
  SetAutoColumnSizing(FALSE);
}

// Text lower than 14 pixels gives 22 and taller text its height plus 8, so 16 gives 24. The two
// rules meet at 14.
int CCustomReportHeader::CalcDefaultHeight() {
  CXTPReportPaintManager* paint = GetSharedPaintManager();
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&paint->m_fontCaption);
  const int h = dc.GetTextExtent(" ").cy;
  // The font is a member of the shared painter, so it is selected out of the DC before the
  // painter's reference is released.
  dc.SelectObject(old);
  paint->InternalRelease();
  return h >= 14 ? h + 8 : 22;
}

// Grouping takes precedence: while a column is grouped, the reset and the remembered column
// concern the group order, and the sort order is left as it is.
CXTPReportColumnOrder* CCustomReportHeader::ActiveOrder() const {
  if (GetColumns() == nullptr) return nullptr;
  CXTPReportColumnOrder* groups = GetColumns()->GetGroupsOrder();
  return groups != nullptr && groups->GetCount() > 0 ? groups : GetColumns()->GetSortOrder();
}

void CCustomReportHeader::ResetSortOrder() {
  if (CXTPReportColumnOrder* order = ActiveOrder()) order->Clear();
  // Clearing the order alone leaves the rows as they were arranged; Populate rebuilds them.
  if (GetControl() != nullptr) GetControl()->Populate();
}

// Reads the sort order even while columns are grouped, and only its first column: 1 increasing, -1
// decreasing, 0 unsorted.
int CCustomReportHeader::GetSortDirection() const {
  CXTPReportColumnOrder* order = GetColumns() != nullptr ? GetColumns()->GetSortOrder() : nullptr;
  if (order == nullptr || order->GetCount() == 0) return 0;
  return order->GetAt(0)->IsSortedIncreasing() ? 1 : -1;
}

// Has to run before the toolkit handles the click, since that changes the order and direction
// recorded here. With no leading column the direction defaults to increasing.
void CCustomReportHeader::RememberSortColumn() {
  CXTPReportColumnOrder* order = ActiveOrder();
  m_pRememberedColumn = order != nullptr && order->GetCount() > 0 ? order->GetAt(0) : nullptr;
  m_bRememberedIncreasing = m_pRememberedColumn != nullptr ? m_pRememberedColumn->IsSortedIncreasing() : TRUE;
}

void CCustomReportHeader::ApplyThreeStateSort() {
  CXTPReportColumnOrder* order = ActiveOrder();
  CXTPReportColumn* first = order != nullptr && order->GetCount() > 0 ? order->GetAt(0) : nullptr;
  // A click that brings another column to the front starts a new sort and is left alone, as is a
  // column that is not a CLombReportCol.
  if (first == nullptr || first != m_pRememberedColumn || dynamic_cast<CLombReportCol*>(first) == nullptr) return;
  const BOOL now = first->IsSortedIncreasing();
  // With three states, increasing to decreasing is kept and the next turn back to increasing
  // clears the order. With two, the turn from increasing to decreasing already clears it.
  if (m_bThreeState ? (!m_bRememberedIncreasing && now) : (m_bRememberedIncreasing && !now)) ResetSortOrder();
  m_pRememberedColumn = nullptr;
}

void CCustomReportHeader::OnColumnClick(CXTPReportColumn* pColumn, BOOL bAdd) {
  RememberSortColumn();
  CXTPReportHeader::OnColumnClick(pColumn, bAdd);
  ApplyThreeStateSort();
}

void CCustomReportHeader::OnContextMenu(CPoint ptClick) {
  // Over a column the toolkit's own handling applies; only the empty part of the header reaches
  // the notification below.
  if (HitTest(ptClick) != nullptr) {
    CXTPReportHeader::OnContextMenu(ptClick);
    return;
  }
  CXTPReportControl* control = GetControl();
  if (control == nullptr) return;
  CPoint screen = ptClick;
  control->ClientToScreen(&screen);
  // The parent gets the address of a local point in screen coordinates, so it must copy the point
  // while handling the message.
  control->SendMessageToParent(nullptr, nullptr, nullptr, XTP_NM_REPORT_HEADER_RCLICK, &screen);
  control->RedrawControl();
}
