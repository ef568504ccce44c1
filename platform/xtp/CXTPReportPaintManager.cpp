/*
 * Paints the parts of a report and supplies the heights they are laid out with. RefreshMetrics
 * fills in the colours and fonts, setting a font recomputes the row or header height, and the
 * drawing methods read these shared members. A cell's text goes from DrawItemCaption to
 * DrawTextLine, which calls DrawLink for each hyperlink piece it draws; DrawLink also stores where
 * the link landed. Drawing methods that select a font put the old one back, but several leave the
 * text colour and background mode changed, so callers must set their own.
 */
#include "platform/xtp/CXTPReportPaintManager.h"

#include <algorithm>

#include "platform/mfc/CImageList.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CXTPReportPaintManager, CCmdTarget)

namespace {

// Measures on the screen's device context, so the result is in screen pixels. The old font is
// selected back before the context is released, so that the measured font can later be deleted.
int TextHeight(CFont* font) {
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, font->GetSafeHandle());
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return tm.tmHeight;
}

// The end coordinate is exclusive: from 0 to 10 covers pixels 0 to 9. Empty or reversed spans draw
// nothing. VLine follows the same rule downwards.
void HLine(CDC* pDC, int x1, int x2, int y, COLORREF c) {
  if (x2 > x1) pDC->FillSolidRect(x1, y, x2 - x1, 1, c);
}
void VLine(CDC* pDC, int x, int y1, int y2, COLORREF c) {
  if (y2 > y1) pDC->FillSolidRect(x, y1, 1, y2 - y1, c);
}

}  // namespace

CXTPReportPaintManager::CXTPReportPaintManager() { RefreshMetrics(); }

CXTPReportPaintManager::~CXTPReportPaintManager() = default;

DWORD CXTPReportPaintManager::InternalRelease() {
  // The count is kept in a local because the member no longer exists after the delete.
  DWORD n = --m_dwRef;
  if (n == 0) delete this;
  return n;
}

// Puts every colour and font set here back to its default, so changes a program made to them
// earlier are lost and must be applied again after this call.
void CXTPReportPaintManager::RefreshMetrics() {
  // One flat theme: white rows, a light header with thin dividers, light grid lines and the
  // system's highlight for the selection.
  m_clrControlBack = ::GetSysColor(COLOR_WINDOW);
  m_clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
  m_clrHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  m_clrSelectedRow = RGB(0xDC, 0xDC, 0xDC);
  // Takes the value of m_clrWindowText at this moment, so that one has to be set first; changing
  // it later does not change this one.
  m_clrSelectedRowText = m_clrWindowText;
  m_clrHeaderControl = RGB(0xF3, 0xF3, 0xF3);
  m_clrHeaderPressed = RGB(0xD8, 0xD8, 0xD8);
  m_clrControlDark = RGB(0xB4, 0xB4, 0xB4);
  m_clrCaptionText = m_clrWindowText;
  m_clrGridLine = RGB(0xE2, 0xE2, 0xE2);
  m_clrGroupRowLine = RGB(0x7B, 0xA4, 0xE0);
  m_clrHyper = RGB(0x00, 0x33, 0xCC);
  m_clrGroupBoxBack = RGB(0xE8, 0xE8, 0xE8);
  m_clrIndentControl = m_clrControlBack;
  m_clrGlyph = RGB(0x50, 0x50, 0x50);

  LOGFONT lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  SetTextFont(lf);
  SetCaptionFont(lf);
}

// Derives the plain, bold and underlined fonts from one description, so they share face and size.
// Each old font is deleted first, because a font object can hold only one GDI handle. Bold and
// underline are set on copies, which leaves the caller's lf as it was.
void CXTPReportPaintManager::SetTextFont(LOGFONT& lf) {
  m_fontText.DeleteObject();
  m_fontText.CreateFontIndirect(&lf);
  LOGFONT bold = lf;
  bold.lfWeight = FW_BOLD;
  m_fontBoldText.DeleteObject();
  m_fontBoldText.CreateFontIndirect(&bold);
  LOGFONT under = lf;
  under.lfUnderline = TRUE;
  m_fontUnderline.DeleteObject();
  m_fontUnderline.CreateFontIndirect(&under);
  ComputeHeights();
}

void CXTPReportPaintManager::SetCaptionFont(LOGFONT& lf) {
  m_fontCaption.DeleteObject();
  m_fontCaption.CreateFontIndirect(&lf);
  ComputeHeights();
}

void CXTPReportPaintManager::ComputeHeights() {
  // The handle tests matter during construction: SetTextFont gets here before the caption font
  // exists. A text height of 13 gives rows of 18. A caption height of 13 gives a header of 21,
  // while one of 11 would give 19 and is raised to 20.
  if (m_fontText.GetSafeHandle()) m_nRowHeight = TextHeight(&m_fontText) + 5;
  if (m_fontCaption.GetSafeHandle()) m_nHeaderHeight = std::max(20, TextHeight(&m_fontCaption) + 8);
}

void CXTPReportPaintManager::SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle) {
  (bVertical ? m_verticalGridStyle : m_horizontalGridStyle) = gridStyle;
}

int CXTPReportPaintManager::GetRowHeight(CDC*, CXTPReportRow*) { return m_nRowHeight; }

// The full height of a row, preview included: with a row height of 18, a row with a preview takes
// 36 and one without takes 18.
int CXTPReportPaintManager::GetRowHeight(CDC* pDC, CXTPReportRow* pRow, int) {
  return GetRowHeight(pDC, pRow) + GetPreviewHeight(pDC, pRow);
}

namespace {

// Decides whether a row has a preview: the mode must be on, and the row needs a record whose
// preview item has a caption. GetPreviewHeight and DrawPreview both ask here, so space is reserved
// exactly for the rows that draw one.
CXTPReportRecordItem* PreviewItem(CXTPReportRow* pRow) {
  CXTPReportControl* control = pRow ? pRow->GetControl() : nullptr;
  if (!control || !control->IsPreviewModeEnabled() || !pRow->GetRecord()) return nullptr;
  CXTPReportRecordItem* item = pRow->GetRecord()->GetPreviewItem();
  return item && !item->GetCaption(nullptr).IsEmpty() ? item : nullptr;
}

}  // namespace

int CXTPReportPaintManager::GetPreviewHeight(CDC*, CXTPReportRow* pRow) { return PreviewItem(pRow) ? m_nRowHeight : 0; }

void CXTPReportPaintManager::DrawPreview(CDC* pDC, CXTPReportRow* pRow, CRect rcPreview) {
  CXTPReportRecordItem* item = PreviewItem(pRow);
  if (!pDC || !item || rcPreview.IsRectEmpty()) return;
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pDC = pDC;
  args.pControl = pRow->GetControl();
  args.pRow = pRow;
  args.pItem = item;
  args.rcItem = rcPreview;
  XTP_REPORTRECORDITEM_METRICS metrics;
  // The row fills in the metrics from args, so the item, row and rectangle have to be set before
  // this call.
  pRow->GetItemMetrics(&args, &metrics);
  // The default colour means no background of its own, so what is already painted there stays.
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(rcPreview, metrics.clrBackground);
  CFont* old = pDC->SelectObject(&m_fontText);
  pDC->SetTextColor(metrics.clrForeground);
  pDC->SetBkMode(TRANSPARENT);
  // Indented as a preview is, on one line that ends in "..." when it does not fit.
  CRect text = rcPreview;
  // The indent is capped at half the width, so a narrow strip still has room for text: at 30 wide,
  // an indent of 20 becomes 15.
  text.DeflateRect(std::min(m_nTreeIndent, text.Width() / 2), 0, 2, 0);
  pDC->DrawText(item->GetCaption(nullptr), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(old);
}

int CXTPReportPaintManager::GetHeaderHeight(CXTPReportControl*, CDC*, int) { return m_nHeaderHeight; }

// The footer shares the header's height, so the caption font sets both.
int CXTPReportPaintManager::GetFooterHeight(CXTPReportControl*, CDC*, int) { return m_nHeaderHeight; }

CRect CXTPReportPaintManager::GetCheckBoxRect(const CRect& rcItem) const {
  const int size = 13;
  // Centres the box vertically: in an item with top 10 and height 18, the 13 pixel box runs from
  // 12 to 25.
  int top = rcItem.top + (rcItem.Height() - size) / 2;
  return CRect(rcItem.left + 3, top, rcItem.left + 3 + size, top + size);
}

// ---- Header -------------------------------------------------------------------------------------

void CXTPReportPaintManager::FillHeaderControl(CDC* pDC, CRect rcHeader) {
  pDC->FillSolidRect(rcHeader, m_clrHeaderControl);
  HLine(pDC, rcHeader.left, rcHeader.right, rcHeader.bottom - 1, m_clrControlDark);
}

void CXTPReportPaintManager::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader*, CRect rcColumn, BOOL) {
  if (!pColumn || rcColumn.IsRectEmpty()) return;
  pDC->FillSolidRect(rcColumn, pColumn->IsDragging() ? m_clrHeaderPressed : m_clrHeaderControl);
  HLine(pDC, rcColumn.left, rcColumn.right, rcColumn.bottom - 1, m_clrControlDark);
  // The divider takes the column's last pixel and stops 3 short of the top and bottom, so
  // neighbouring columns need no gap between them.
  VLine(pDC, rcColumn.right - 1, rcColumn.top + 3, rcColumn.bottom - 3, m_clrControlDark);

  CRect rcText(rcColumn.left + 4 + pColumn->GetIndent(), rcColumn.top, rcColumn.right - 4, rcColumn.bottom - 1);
  CXTPReportControl* control = pColumn->GetControl();
  if (pColumn->GetIconID() != XTP_REPORT_NOICON && control) {
    // DrawBitmap returns a zero size when it draws nothing, and then the text moves by only 2
    // pixels.
    CSize sz = DrawBitmap(pDC, control, rcText, pColumn->GetIconID());
    rcText.left += sz.cx + 2;
  }
  BOOL triangle = pColumn->HasSortTriangle() && !pDC->IsPrinting();
  // Room for the triangle is taken before the caption is drawn, so a long caption ends in dots
  // instead of running under it. The text stops at right - 18 and the triangle starts at right -
  // 15.
  if (triangle) rcText.right -= 14;
  CFont* old = pDC->SelectObject(&m_fontCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrCaptionText);
  // The manager's centring setting overrides the alignment of each column.
  int align = m_bCaptionCentered ? DT_CENTER : pColumn->GetHeaderAlignment();
  CString caption = pColumn->GetCaption();
  if (!caption.IsEmpty() && rcText.right > rcText.left)
    pDC->DrawText(caption, rcText, align | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  if (triangle) {
    int cy = (rcColumn.top + rcColumn.bottom) / 2;
    CRect rcTri(rcColumn.right - 15, cy - 2, rcColumn.right - 6, cy + 3);
    DrawTriangle(pDC, rcTri, !pColumn->IsSortedIncreasing());
  }
  pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawTriangle(CDC* pDC, CRect rc, BOOL bToDown) {
  // A solid triangle, one pixel row per step: up for ascending, down for descending.
  int w = rc.Width() | 1;
  // The width is made odd so that the shape ends in a single pixel. A width of 9 gives 5 rows of
  // 9, 7, 5, 3 and 1 pixels. The height of rc is not used, so callers must pass a rectangle of
  // matching height if they want it centred.
  int rows = (w + 1) / 2;
  for (int i = 0; i < rows; ++i) {
    // Row 0 is the widest: it lies at the top when pointing down and at the bottom when pointing
    // up.
    int y = bToDown ? rc.top + i : rc.top + rows - 1 - i;
    pDC->FillSolidRect(rc.left + i, y, w - 2 * i, 1, m_clrGlyph);
  }
}

void CXTPReportPaintManager::DrawGroupByPrompt(CDC* pDC, CRect rcGroupBy) {
  if (m_strNoGroupBy.IsEmpty()) return;
  CFont* old = pDC->SelectObject(&m_fontCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrControlDark);
  CRect rc = rcGroupBy;
  rc.DeflateRect(8, 0);
  pDC->DrawText(m_strNoGroupBy, rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(old);
}

void CXTPReportPaintManager::FillGroupByControl(CDC* pDC, CRect rcGroupBy) { pDC->FillSolidRect(rcGroupBy, m_clrGroupBoxBack); }

void CXTPReportPaintManager::FillFooter(CDC* pDC, CRect rcFooter) {
  pDC->FillSolidRect(rcFooter, m_clrHeaderControl);
  // The line runs along the top edge here, whereas the header has it at the bottom.
  HLine(pDC, rcFooter.left, rcFooter.right, rcFooter.top, m_clrControlDark);
}

// ---- Rows ---------------------------------------------------------------------------------------

void CXTPReportPaintManager::FillRow(CDC* pDC, CXTPReportRow*, CRect rcRow) { pDC->FillSolidRect(rcRow, m_clrControlBack); }

// A vertical line goes on the left edge of rc and a horizontal one on its top edge; the other
// sides are left to the caller.
void CXTPReportPaintManager::DrawGrid(CDC* pDC, BOOL bVertical, CRect rc) {
  XTPReportGridStyle style = bVertical ? m_verticalGridStyle : m_horizontalGridStyle;
  if (style == xtpReportGridNoLines) return;
  // The step is the distance between dots. With step 3, a line from 0 to 10 sets pixels 0, 3, 6
  // and 9. Counting starts at the rectangle's own edge, so the pattern starts afresh in each one.
  int step = style == xtpReportGridSolid ? 1 : (style == xtpReportGridSmallDots ? 2 : (style == xtpReportGridLargeDots ? 3 : 4));
  if (bVertical) {
    if (step == 1) return VLine(pDC, rc.left, rc.top, rc.bottom, m_clrGridLine);
    for (int y = rc.top; y < rc.bottom; y += step) pDC->SetPixelV(rc.left, y, m_clrGridLine);
  } else {
    if (step == 1) return HLine(pDC, rc.left, rc.right, rc.top, m_clrGridLine);
    for (int x = rc.left; x < rc.right; x += step) pDC->SetPixelV(x, rc.top, m_clrGridLine);
  }
}

void CXTPReportPaintManager::DrawFocusedRow(CDC* pDC, CRect rcRow) {
  if (!m_bDrawFocusRect) return;
  // DrawFocusRect combines its pattern with the pixels below using the context's colours, so both
  // are set first. Drawing the same rectangle twice removes it again.
  pDC->SetTextColor(m_clrWindowText);
  pDC->SetBkColor(m_clrControlBack);
  pDC->DrawFocusRect(rcRow);
}

void CXTPReportPaintManager::DrawNoItems(CDC* pDC, CRect rcReport) {
  if (m_strNoItems.IsEmpty()) return;
  CFont* old = pDC->SelectObject(&m_fontText);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrControlDark);
  CRect rc(rcReport.left, rcReport.top + 6, rcReport.right, rcReport.top + 6 + m_nRowHeight);
  pDC->DrawText(m_strNoItems, rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(old);
}

void CXTPReportPaintManager::DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pDrawArgs || !pMetrics || pMetrics->strText.IsEmpty()) return;
  CRect rc = pDrawArgs->rcItem;
  // With 3 pixels off each side, a cell 6 wide or narrower has no room left and draws nothing.
  rc.DeflateRect(3, 0);
  if (rc.IsRectEmpty()) return;
  DrawTextLine(pDrawArgs, pMetrics->strText, rc, DT_END_ELLIPSIS, 0, 0);
}

// Draws strText from character nCharCounter on, treating links from nHyperlinkCounter on as links.
// Returns the character position reached, which is less than the length when the pieces run out of
// room on the right.
int CXTPReportPaintManager::DrawTextLine(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, const CString& strText, CRect rcItem,
                                         int nFlag, int nCharCounter, int nHyperlinkCounter) {
  CDC* pDC = pDrawArgs->pDC;
  CXTPReportRecordItem* item = pDrawArgs->pItem;
  UINT align = static_cast<UINT>(pDrawArgs->nTextAlign) & (DT_LEFT | DT_CENTER | DT_RIGHT);
  int links = item ? item->GetHyperlinksCount() : 0;
  int length = strText.GetLength();
  // With no links left, one DrawText call does the aligning and shortening, and all of the text
  // counts as drawn.
  if (links <= nHyperlinkCounter) {
    CString rest = nCharCounter > 0 ? strText.Mid(nCharCounter) : strText;
    pDC->DrawText(rest, rcItem, align | static_cast<UINT>(nFlag) | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    return length;
  }
  // Pieces left to right: plain text, then each link in its own colour and underline.
  int total = pDC->GetTextExtent(strText.Mid(nCharCounter)).cx;
  int x = rcItem.left;
  // Pieces are placed by hand, so the alignment is worked out from the total width. In a cell 100
  // wide, text 40 wide starts at 60 when right aligned and at 30 when centred; text wider than the
  // cell starts at the left edge.
  if (align & DT_RIGHT) x = std::max(rcItem.left, rcItem.right - total);
  else if (align & DT_CENTER) x = std::max(rcItem.left, rcItem.left + (rcItem.Width() - total) / 2);
  int pos = nCharCounter;
  // Links are taken in stored order and must be sorted by start. In "See help now" with a link at
  // 4 of length 4, the loop draws "See " and then "help", which leaves pos at 8; " now" is drawn
  // after the loop.
  for (int i = nHyperlinkCounter; i < links && pos < length && x < rcItem.right; ++i) {
    CXTPReportHyperlink* link = item->GetHyperlinkAt(i);
    // The link's offsets are stored apart from the text and may lie beyond its end, so they are
    // clamped before use.
    int begin = std::clamp(link->m_nHyperTextBegin, 0, length);
    if (begin > pos) {
      CString plain = strText.Mid(pos, begin - pos);
      CRect rc(x, rcItem.top, rcItem.right, rcItem.bottom);
      pDC->DrawText(plain, rc, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      x += pDC->GetTextExtent(plain).cx;
      pos = begin;
    }
    if (begin < pos) continue;  // overlaps the text already drawn
    CRect rc(x, rcItem.top, rcItem.right, rcItem.bottom);
    // DrawLink moves x on by the width of the link and returns its length in characters, which
    // keeps both positions in step.
    pos += DrawLink(&x, pDrawArgs, link, strText, rc, nFlag);
  }
  if (pos < length && x < rcItem.right) {
    CRect rc(x, rcItem.top, rcItem.right, rcItem.bottom);
    pDC->DrawText(strText.Mid(pos), rc, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pos = length;
  }
  pDC->SetTextAlign(TA_LEFT);
  return pos;
}

void CXTPReportPaintManager::DrawHorizontalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) {
  if (pDC != nullptr && nLength > 0) pDC->FillSolidRect(x, y, nLength, 1, clr);
}

int CXTPReportPaintManager::DrawLink(int* pnCurrDrawPos, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                     CXTPReportHyperlink* pHyperlink, CString strText, CRect rcLink, int) {
  CDC* pDC = pDrawArgs->pDC;
  int begin = std::clamp(pHyperlink->m_nHyperTextBegin, 0, strText.GetLength());
  // The length is cut to what follows the start: in a text of 12 characters, a link at 10 with
  // length 5 keeps 2.
  int len = std::clamp(pHyperlink->m_nHyperTextLen, 0, strText.GetLength() - begin);
  CString text = strText.Mid(begin, len);
  COLORREF oldColor = pDC->SetTextColor(m_clrHyper);
  CFont* oldFont = pDC->SelectObject(&m_fontUnderline);
  // Measured with the underlined font already selected, so that the next piece starts where this
  // one really ends.
  CSize sz = pDC->GetTextExtent(text);
  pDC->DrawText(text, rcLink, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // Each drawing stores the link's rectangle afresh, in the coordinates of pDC and cut off at the
  // right edge of the cell.
  pHyperlink->m_rcHyperSpot = CRect(rcLink.left, rcLink.top, std::min<int>(rcLink.right, rcLink.left + sz.cx), rcLink.bottom);
  pDC->SelectObject(oldFont);
  pDC->SetTextColor(oldColor);
  *pnCurrDrawPos += sz.cx;
  // The position has moved by the full width even if the text was shortened, so x can pass the
  // right edge; that ends the loop in DrawTextLine.
  return len;
}

void CXTPReportPaintManager::DrawCheckBox(CDC* pDC, CRect rcBox, BOOL bChecked, BOOL bEnabled) {
  // Images 0 and 1 are the unchecked and checked box, and DrawTreeGlyph takes 2 and 3 from the
  // same list. Shorter lists fall back to the drawn shape.
  if (m_pGlyphs && m_pGlyphs->GetImageCount() > 1) {
    ImageList_Draw(m_pGlyphs->GetSafeHandle(), bChecked ? 1 : 0, pDC->GetSafeHdc(), rcBox.left, rcBox.top, ILD_TRANSPARENT);
    return;
  }
  pDC->FillSolidRect(rcBox, bEnabled ? RGB(0xFF, 0xFF, 0xFF) : m_clrHeaderControl);
  pDC->Draw3dRect(rcBox, m_clrGlyph, m_clrGlyph);
  if (!bChecked) return;
  // A tick: down from the left third, then up to the top right.
  COLORREF c = bEnabled ? m_clrWindowText : m_clrControlDark;
  // With the box at (0, 0), the strokes start at (3, 6), (4, 7) and (5, 8), then climb from (6, 7)
  // to (10, 3). Each is 3 pixels high, which gives the tick its thickness.
  int x = rcBox.left + 3, y = rcBox.top + 6;
  for (int i = 0; i < 3; ++i) pDC->FillSolidRect(x + i, y + i, 1, 3, c);
  for (int i = 0; i < 5; ++i) pDC->FillSolidRect(x + 3 + i, y + 1 - i, 1, 3, c);
}

void CXTPReportPaintManager::DrawTreeGlyph(CDC* pDC, CRect rcGlyph, BOOL bExpanded) {
  if (m_pGlyphs && m_pGlyphs->GetImageCount() > 3) {
    ImageList_Draw(m_pGlyphs->GetSafeHandle(), bExpanded ? 3 : 2, pDC->GetSafeHdc(), rcGlyph.left, rcGlyph.top, ILD_TRANSPARENT);
    return;
  }
  pDC->FillSolidRect(rcGlyph, RGB(0xFF, 0xFF, 0xFF));
  pDC->Draw3dRect(rcGlyph, m_clrControlDark, m_clrControlDark);
  int cx = rcGlyph.left + rcGlyph.Width() / 2, cy = rcGlyph.top + rcGlyph.Height() / 2;
  // The horizontal bar is always there, making a minus; the vertical one turns it into a plus for
  // a collapsed row. In a glyph 9 wide the bar covers pixels 2 to 6, so odd sizes keep the sign
  // centred.
  pDC->FillSolidRect(rcGlyph.left + 2, cy, rcGlyph.Width() - 4, 1, m_clrGlyph);
  if (!bExpanded) pDC->FillSolidRect(cx, rcGlyph.top + 2, 1, rcGlyph.Height() - 4, m_clrGlyph);
}

void CXTPReportPaintManager::DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow, CRect rcGlyph) {
  BOOL selected = pRow->IsSelected();
  // Only focus on the control's own window counts. While a child window such as the edit box has
  // it, a selected row takes the unfocused colours.
  BOOL focused = pRow->GetControl() && ::GetFocus() == pRow->GetControl()->GetSafeHwnd();
  COLORREF back = !selected ? m_clrControlBack : focused ? m_clrHighlight : m_clrSelectedRow;
  COLORREF text = !selected ? m_clrWindowText : focused ? m_clrHighlightText : m_clrSelectedRowText;
  pDC->FillSolidRect(rcRow, back);
  pDC->FillSolidRect(rcRow.left, rcRow.bottom - 2, rcRow.Width(), 2, m_clrGroupRowLine);
  DrawTreeGlyph(pDC, rcGlyph, pRow->IsExpanded());
  // The text area ends 2 pixels above the bottom, so the caption is centred in the space over the
  // coloured line.
  CRect rcText(rcGlyph.right + 6, rcRow.top, rcRow.right - 2, rcRow.bottom - 2);
  CFont* old = pDC->SelectObject(&m_fontCaption);
  int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColour = pDC->SetTextColor(text);
  pDC->DrawText(pRow->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
}

// Returns the size of the icon so that callers can move their text past it, or a zero size when
// there is no image manager or the index is out of range.
CSize CXTPReportPaintManager::DrawBitmap(CDC* pDC, CXTPReportControl* pControl, CRect rcItem, int nIcon) {
  CXTPImageManager* images = pControl ? pControl->GetImageManager() : nullptr;
  if (!images || nIcon < 0 || nIcon >= images->GetCount()) return CSize(0, 0);
  CSize sz = images->GetIconSize();
  // Centres the icon vertically: one 16 high in an item 18 high starts 1 pixel down. A taller icon
  // starts above the item, as nothing is clipped here.
  images->Draw(pDC, nIcon, CPoint(rcItem.left, rcItem.top + (rcItem.Height() - sz.cy) / 2));
  return sz;
}
