/*
 * Implements the trade grids' cells: their sort order, their captions, and how check boxes and
 * button rows draw and answer the mouse. Sorting starts with a shared total-row rule; where it
 * gives 0, the cell compares its own text, number or date, or looks through its record to the
 * row's order. Drawing stores where the box or buttons landed, and later mouse handling tests
 * points against those stored rectangles. For a button row the sequence is draw, press, click: the
 * press marks a button and the click reports what is still marked. User actions leave the cells as
 * messages to the grid's parent.
 */
#include "miratholm/trade/grid/CLombCells.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CLombBaseRecItem, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CLombBaseRecItemText, CXTPReportRecordItemText)
IMPLEMENT_DYNCREATE(CLombBaseRecItemNumber, CXTPReportRecordItemNumber)
IMPLEMENT_DYNCREATE(CLombBaseRecItemDateTime, CXTPReportRecordItemDateTime)
IMPLEMENT_DYNCREATE(CReportRecordItemAmount, CLombBaseRecItem)
IMPLEMENT_DYNCREATE(CReportRecordItemProdID, CLombBaseRecItemText)
IMPLEMENT_DYNCREATE(CReportRecordItemNumber, CLombBaseRecItemNumber)
IMPLEMENT_DYNCREATE(CReportRecordTypeSortItem, CLombBaseRecItemText)

int CompareTotalRowRule(CXTPReportColumn* pColumn, CXTPReportRecordItem* pOther) {
  // A null column or cell, or a cell that is not an amount cell, gives 0 and leaves the decision
  // to the caller.
  if (pColumn == nullptr || pOther == nullptr || dynamic_cast<CReportRecordItemAmount*>(pOther) == nullptr) return 0;
  // The sign follows the sort direction because a descending sort turns the result round; a fixed
  // -1 would put the total row on top there.
  return pColumn->IsSortedIncreasing() ? -1 : 1;
}

// A non-zero total-row result wins outright; the toolkit's own comparison runs only on 0. Each
// class passes its direct toolkit base, so its usual ordering is kept.
#define LOMB_SORTED_COMPARE(cls, base)                                          \
  int cls::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {    \
    if (int r = CompareTotalRowRule(pColumn, pItem)) return r;                  \
    return base::Compare(pColumn, pItem);                                       \
  }
LOMB_SORTED_COMPARE(CLombBaseRecItem, CXTPReportRecordItem)
LOMB_SORTED_COMPARE(CLombBaseRecItemText, CXTPReportRecordItemText)
LOMB_SORTED_COMPARE(CLombBaseRecItemNumber, CXTPReportRecordItemNumber)
LOMB_SORTED_COMPARE(CLombBaseRecItemDateTime, CXTPReportRecordItemDateTime)

int CReportRecordItemAmount::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  // Two total rows count as equal. Otherwise the result mirrors CompareTotalRowRule: sorted up,
  // text against amount gives -1 and amount against text gives 1, so the sort gets the same order
  // whichever cell it asks.
  if (pColumn == nullptr || dynamic_cast<CReportRecordItemAmount*>(pItem) != nullptr) return 0;
  return pColumn->IsSortedIncreasing() ? 1 : -1;
}

// ---- Check-box text cells ----

CLombKeyedTextItem::CLombKeyedTextItem(BOOL bChecked, const CString& strText) : CLombBaseRecItemText(strText) {
  HasCheckbox(TRUE);
  SetChecked(bChecked);
}

// Places the box, remembers it in m_rcGlyph for OnClick and, when there is a text, moves
// rcItem.left past the box so that the text starts after it. With left 100 and a box 13 wide, the
// box starts at 102 and the text area at 115.
void CLombKeyedTextItem::DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem) {
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  const BOOL editable = IsEditable() && (pDrawArgs->pColumn == nullptr || pDrawArgs->pColumn->IsEditable());
  CRect box = pm->GetCheckBoxRect(rcItem);
  const int width = box.Width();
  if (!GetValue().IsEmpty()) {
    box.OffsetRect(rcItem.left + 2 - box.left, 0);
    m_rcGlyph = CRect(rcItem.left + 2, box.top, rcItem.left + width + 1, box.bottom);
    rcItem.left += width + 2;
  } else {
    // Centres the box across the cell, one pixel to the left: in a cell from 0 to 40 a box 13 wide
    // starts at 20 - 6 - 1 = 13. rcItem stays as it was, since no text follows.
    box.OffsetRect((rcItem.left + rcItem.right) / 2 - width / 2 - 1 - box.left, 0);
    m_rcGlyph = box;
  }
  pm->DrawCheckBox(pDrawArgs->pDC, box, IsChecked(), editable);
}

void CLombKeyedTextItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (pClickArgs == nullptr || pClickArgs->pControl == nullptr) return;
  CXTPReportControl* control = pClickArgs->pControl;
  const BOOL editable = IsEditable() && GetHasCheckbox() && (pClickArgs->pColumn == nullptr || pClickArgs->pColumn->IsEditable());
  if (editable) {
    CRect glyph = m_rcGlyph;
    if (glyph.IsRectEmpty()) {
      // Not drawn yet: where the drawing puts it.
      CRect rc = pClickArgs->rcItem;
      glyph = control->GetPaintManager()->GetCheckBoxRect(rc);
      if (GetValue().IsEmpty()) glyph.OffsetRect((rc.left + rc.right) / 2 - glyph.Width() / 2 - 1 - glyph.left, 0);
      else glyph.OffsetRect(rc.left + 2 - glyph.left, 0);
    }
    // In virtual mode one record stands for many rows, so the remembered top and bottom may belong
    // to another row. The clicked row gives the height; left and right still come from the box.
    if (control->IsVirtualMode()) {
      glyph.top = pClickArgs->rcItem.top;
      glyph.bottom = pClickArgs->rcItem.bottom;
    }
    if (glyph.PtInRect(pClickArgs->ptClient)) {
      // The redraw and the message below follow even when the grid forbids editing, so a parent
      // should read the check state and not assume it flipped.
      if (control->IsAllowEdit()) SetChecked(!IsChecked());
      control->RedrawControl();
      control->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn,
                                   GetValue().IsEmpty() ? (UINT)XTP_NM_REPORT_CHECKED : kNotifyCellChanged,
                                   &pClickArgs->ptClient);
    }
  }
  control->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, (UINT)NM_CLICK, &pClickArgs->ptClient);
}

// The owner is told first and can set the check state during this call; the base then paints
// whatever state is set.
void CLombOwnerCheckTextItem::DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem) {
  CPoint zero(0, 0);
  pDrawArgs->pControl->SendMessageToParent(pDrawArgs->pRow, this, pDrawArgs->pColumn, kNotifyCellPaint, &zero);
  CLombKeyedTextItem::DrawCheckBox(pDrawArgs, rcItem);
}

// The base handler is not called, so there is no flip and no NM_CLICK, and a click anywhere in the
// cell counts, not just one on the box.
void CLombOwnerCheckTextItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (pClickArgs == nullptr || pClickArgs->pControl == nullptr) return;
  pClickArgs->pControl->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, kNotifyCellButton,
                                            &pClickArgs->ptClient);
}

// ---- Special cells ----

int OTGroup(int ot) {
  switch (ot) {
    case 0: return 0;
    case 1: case 3: case 5: return 1;
    case 2: case 4: case 6: return 2;
    default: return -1;
  }
}

namespace {

// Gives null for a null cell, for a record that is not an ITradeRow, or for a row without an
// order; the comparisons below check for it.
const COrder* RowOrder(const CXTPReportRecordItem* item) {
  auto* rec = item != nullptr ? dynamic_cast<ITradeRow*>(item->GetRecord()) : nullptr;
  return rec != nullptr ? rec->GetOrder() : nullptr;
}


// The rank differs from the code's value: 2 sorts before 1, giving the order 0, 2, 1, 9. Unknown
// values rank -1 and so come before these.
int TTRank(int tt) {
  switch (tt) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 9: return 9;
    default: return -1;
  }
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

int CReportRecordItemProdID::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  const COrder* mine = RowOrder(this);
  const COrder* other = RowOrder(pItem);
  // The orders' product ids decide only when both rows have an order; otherwise both sides use the
  // ids stored in the cells. The comparison is by character, so "10" comes before "9".
  if (mine != nullptr && other != nullptr) return Sign(std::strcmp(mine->ProdID.GetString(), other->ProdID.GetString()));
  auto* prod = dynamic_cast<CReportRecordItemProdID*>(pItem);
  // A cell of another class counts as an empty id, which sorts before any non-empty one.
  return Sign(std::strcmp(m_strProdID.GetString(), prod != nullptr ? prod->m_strProdID.GetString() : ""));
}

CReportRecordItemNumber::CReportRecordItemNumber(double dValue, int nDecimals, const CString& strSuffix,
                                                 const CString& strPrefix, int nExtra)
    : CLombBaseRecItemNumber(dValue), m_nDecimals(nDecimals), m_strSuffix(strSuffix), m_strPrefix(strPrefix), m_nExtra(nExtra) {}

// A null format falls back to one without decimals, so 12.6 is formatted as 13.
CReportRecordItemNumber::CReportRecordItemNumber(double dValue, const char* pszFormat, int nDecimals,
                                                 const CString& strSuffix, const CString& strPrefix, int nExtra)
    : CLombBaseRecItemNumber(dValue, pszFormat != nullptr ? pszFormat : "%0.f"),
      m_nDecimals(nDecimals),
      m_strSuffix(strSuffix),
      m_strPrefix(strPrefix),
      m_nExtra(nExtra) {}

namespace {
// The number a shown text holds: its digit grouping left out ("1,160,000" is 1160000).
double NumberOfText(const CString& strValue) {
  // atof stops at a comma, so "1,160,000" would otherwise read as 1. It also stops at trailing
  // text, and a text with no leading number gives 0.
  std::string digits;
  for (const char* p = strValue.GetString(); *p != '\0'; ++p)
    if (*p != ',') digits += *p;
  return std::atof(digits.c_str());
}
}  // namespace

CReportRecordItemNumber::CReportRecordItemNumber(const CString& strValue, int nDecimals, const CString& strSuffix,
                                                 const CString& strPrefix, int nExtra)
    : CLombBaseRecItemNumber(NumberOfText(strValue)),
      m_nDecimals(nDecimals),
      m_strSuffix(strSuffix),
      m_strPrefix(strPrefix),
      m_nExtra(nExtra) {
  // The text is what GetCaption shows, while the parsed number stays the cell's value.
  SetCaption(strValue);
  m_strFormatString.Empty();
}

CString CReportRecordItemNumber::GetCaption(CXTPReportColumn* pColumn) {
  // Returns before the prefix and suffix are added, so a blanked zero leaves no stray unit or sign
  // in the cell.
  if (m_bBlankWhenZero && GetValue() == 0) return CString();
  // A cell built from a text shows the text; otherwise the value through its format.
  const CString base = !m_strCaption.IsEmpty() ? m_strCaption : CLombBaseRecItemNumber::GetCaption(pColumn);
  // Prefix and suffix go on last, so ConvertNumber works on the number's text without them.
  return m_strPrefix + COrderUtil::ConvertNumber(base, m_nDecimals) + m_strSuffix;
}

int CReportRecordTypeSortItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  auto* col = dynamic_cast<CLombReportCol*>(pColumn);
  // A column that is not a CLombReportCol has kind 0 and sorts by the shown text.
  const int kind = col != nullptr ? col->GetSortKind() : 0;
  if (kind != 1 && kind != 2) return CLombBaseRecItemText::Compare(pColumn, pItem);
  const COrder* a = RowOrder(this);
  const COrder* b = RowOrder(pItem);
  // Without an order on both sides the cells count as equal; there is no fallback to the text
  // here.
  if (a == nullptr || b == nullptr) return 0;
  if (kind == 1) {
    // The group decides first and the side only breaks ties: OT 1 and OT 3 are both group 1, so BS
    // orders them, while OT 1 against OT 2 is settled here.
    if (int r = Sign(OTGroup(a->OT) - OTGroup(b->OT))) return r;
    return Sign(a->BS - b->BS);
  }
  return Sign(TTRank(a->TT) - TTRank(b->TT));
}

// ---- Button rows ----

CellButtonInfo* MakeCellButton(int nId, const CString& strCaption, int nImage, BOOL bFramed) {
  // The descriptor is heap-allocated and belongs to the cell whose array receives it. Fields not
  // set here keep their defaults: enabled, not pressed, no tooltip and an empty rectangle.
  auto* b = new CellButtonInfo;
  b->nId = nId;
  b->strCaption = strCaption;
  b->nImage = nImage;
  b->bFramed = bFramed;
  return b;
}

CLombButtonsItem::CLombButtonsItem(CPtrArray* pButtons, int nButtonWidth)
    : m_pButtons(pButtons != nullptr ? pButtons : new CPtrArray), m_nButtonWidth(nButtonWidth) {
  SetEditable(FALSE);
}

// CPtrArray does not free what it points to, so the descriptors go first. They must come from new
// and must not be shared with another cell.
CLombButtonsItem::~CLombButtonsItem() {
  for (INT_PTR i = 0; i < m_pButtons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(m_pButtons->GetAt(i));
  delete m_pButtons;
}

int CLombButtonsItem::GetButtonCount() const { return static_cast<int>(m_pButtons->GetSize()); }

// Null means an index out of range or an empty entry, so callers test the result even inside a
// counted loop.
CellButtonInfo* CLombButtonsItem::GetButton(int i) const {
  return i >= 0 && i < GetButtonCount() ? static_cast<CellButtonInfo*>(m_pButtons->GetAt(i)) : nullptr;
}

// Uses the rectangles of the last Draw; before the first one they are empty and contain no point,
// so the tooltip is empty.
CString CLombButtonsItem::GetButtonTooltip(CPoint pt) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (GetButton(i) != nullptr && GetButton(i)->rc.PtInRect(pt)) return GetButton(i)->strTooltip;
  return CString();
}

int CLombButtonsItem::DrawButtonImage(CXTPReportPaintManager* pPaintManager, CDC* pDC, CXTPReportControl* pControl,
                                      const CRect& rc, int nImage) {
  return pPaintManager != nullptr ? pPaintManager->DrawBitmap(pDC, pControl, rc, nImage).cx : 0;
}

// The font stays the paint manager's; Draw only selects it for a while.
CFont* CLombButtonsItem::GetCaptionDrawFont(CXTPReportPaintManager* pPaintManager) { return &pPaintManager->m_fontText; }

COLORREF CLombButtonsItem::GetCaptionDrawColor() { return ::GetSysColor(COLOR_BTNTEXT); }

int CLombButtonsItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  // The frames reach one pixel over the row's top line.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(CRect(cell.left, cell.top - 1, cell.right, cell.bottom));
  XTP_REPORTRECORDITEM_METRICS metrics;
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, metrics.clrBackground);
  if (GetButtonCount() == 0) {
    // The clip is undone first, so the base drawing is not confined by it.
    dc->RestoreDC(saved);
    // A row without buttons looks as any cell of the focused, selected row.
    if (pDrawArgs->pRow != nullptr && pDrawArgs->pRow->IsSelected() && ::GetFocus() == pDrawArgs->pControl->GetSafeHwnd())
      return CLombBaseRecItem::Draw(pDrawArgs);
    return 0;
  }
  CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
  CFont* old = dc->SelectObject(GetCaptionDrawFont(paint));
  dc->SetBkMode(TRANSPARENT);
  const COLORREF caption = GetCaptionDrawColor();
  int x = cell.left;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    // An empty entry takes no slot, because x has not moved yet.
    if (b == nullptr) continue;
    // Buttons stand side by side from the cell's left edge, each one width wide, full height.
    b->rc = CRect(x, cell.top, x + m_nButtonWidth, cell.bottom);
    // With the cell at 100 and a width of 38 the buttons cover 100-138 and 138-176. The press and
    // the tooltip test these same rectangles.
    x += m_nButtonWidth;
    const BOOL down = b->bPressed || i == m_nPressed;
    dc->FillSolidRect(b->rc, ::GetSysColor(COLOR_BTNFACE));
    CRect inner = b->rc;
    // The held frame takes one pixel off each side and the raised one two, so a 38 x 20 button
    // leaves its picture 36 x 18 when down and 34 x 16 when up.
    if (b->bFramed && down) {
      dc->Draw3dRect(b->rc, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_WINDOW));
      inner.DeflateRect(1, 1);
    } else if (b->bFramed) {
      dc->Draw3dRect(inner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
      inner.DeflateRect(1, 1);
      dc->Draw3dRect(inner, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNSHADOW));
      inner.DeflateRect(1, 1);
    }
    if (b->nImage != -1) {
      CXTPImageManager* images = pDrawArgs->pControl->GetImageManager();
      if (b->bEnabled) {
        // The returned width is not used, since the slots have a fixed width.
        DrawButtonImage(paint, dc, pDrawArgs->pControl, inner, b->nImage);
      } else if (images != nullptr && b->nImage >= 0 && b->nImage < images->GetCount()) {
        // Where the painter puts the picture, blended into the face.
        const CSize size = images->GetIconSize();
        images->Draw(dc, b->nImage, CPoint(inner.left, inner.top + (inner.Height() - size.cy) / 2), TRUE);
      }
      // A button with a picture number never shows its caption, even when the image set has no
      // such picture.
      continue;
    }
    // A button without a picture shows its caption, as the rows that build text-only buttons want.
    CRect text = b->rc;
    // A held button's caption moves one pixel right and down, so it seems to sink with the button.
    if (down) text.OffsetRect(1, 1);
    dc->SetTextColor(b->bEnabled ? caption : ::GetSysColor(COLOR_GRAYTEXT));
    // DT_NOPREFIX keeps an ampersand in a caption as a plain character.
    dc->DrawText(b->strCaption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->SelectObject(old);
  dc->RestoreDC(saved);
  // The full width of the row, even past the cell's edge: three buttons of 38 give 114 in a cell
  // 80 wide.
  return x - cell.left;
}

void CLombButtonsItem::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl*) {
  // Ordinary mouse moves are ignored, so a held button stays down until a press or release mark
  // arrives.
  if (nFlags != kLombPressFlag && nFlags != kLombReleaseFlag) return;
  // One assignment serves both marks: a press sets the enabled button under the point and clears
  // the rest, a release clears them all. The click must therefore come before the release, or
  // OnClick finds nothing held.
  for (int i = 0; i < GetButtonCount(); ++i)
    if (CellButtonInfo* b = GetButton(i)) b->bPressed = nFlags == kLombPressFlag && b->bEnabled && b->rc.PtInRect(point);
}

void CLombButtonsItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  // Reset first, so a click that reports nothing does not leave the previous answer behind.
  m_lastAnswer = 0;
  if (pClickArgs == nullptr || pClickArgs->pControl == nullptr) return;
  CXTPReportControl* control = pClickArgs->pControl;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CellButtonInfo* b = GetButton(i);
    if (b == nullptr || !b->bPressed) continue;
    // Let up before the message goes out, so the parent's handler already sees the button released
    // and the same press is not reported twice.
    b->bPressed = FALSE;
    // A button disabled between press and click is let up without a report.
    if (!b->bEnabled) continue;
    CPoint command(b->nId, 0);
    // The row is looked up from the cell's record; without a record the parent gets a null row.
    CXTPReportRow* row = GetRecord() != nullptr ? control->GetRows()->Find(GetRecord()) : nullptr;
    m_lastAnswer = control->SendMessageToParent(row, this, pClickArgs->pColumn, kNotifyCellButton, &command);
    // The owner that took this button's command stops the others.
    if (m_lastAnswer != 0) return;
  }
}
