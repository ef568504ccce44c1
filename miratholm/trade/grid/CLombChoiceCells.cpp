/*
 * Paints the choice and command cells of the trade grids, reports clicks on them to the grid's
 * parent and sorts some of them. The radio cell and the push button change their own state first
 * and then call Notify, so a handler in the parent already reads the new state. The button needs a
 * press through OnMouseMove before OnClick does anything. The virtual cells keep no links: AskLink
 * puts each point to the owner window. The broker combo owns the records behind its choices, and
 * its stored text is the key that finds the chosen one.
 */
#include "miratholm/trade/grid/CLombChoiceCells.h"

#include <cstdlib>
#include <cstring>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

// IMPLEMENT_DYNAMIC gives these classes run-time type information but no creation by class name,
// which would need a constructor without arguments; each of them is built with its data.
IMPLEMENT_DYNAMIC(CLombRecItemComboBroke, CLombRecItemCombo)
IMPLEMENT_DYNAMIC(CRecordItemVirtualText, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CRecordItemVirtualNumber, CReportRecordItemNumber)
IMPLEMENT_DYNAMIC(CQuickRecordItemType, CLombBaseRecItemText)

namespace {

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Null stands for no column, no edit options and an empty list alike, so a caller that gets a list
// may divide by its count.
CXTPReportRecordItemConstraints* ColumnChoices(CXTPReportColumn* pColumn) {
  CXTPReportRecordItemEditOptions* o = pColumn != nullptr ? pColumn->GetEditOptions() : nullptr;
  return o != nullptr && o->GetConstraints()->GetCount() > 0 ? o->GetConstraints() : nullptr;
}

// The row is looked up from the item's record and stays null when the item has no record. The
// parent gets the address of the local pt, which holds only during the call, so a handler has to
// copy the point if it wants to keep it.
LRESULT Notify(CXTPReportControl* pControl, CXTPReportRecordItem* pItem, UINT code, CPoint pt) {
  if (pControl == nullptr) return 0;
  CXTPReportRow* row = pItem->GetRecord() != nullptr ? pControl->GetRows()->Find(pItem->GetRecord()) : nullptr;
  return pControl->SendMessageToParent(row, pItem, pControl->GetColumns()->Find(pItem->GetIndex()), code, &pt);
}

COrder* OrderOf(CXTPReportRecordItem* pItem) {
  auto* row = pItem != nullptr ? dynamic_cast<ITradeRow*>(pItem->GetRecord()) : nullptr;
  return row != nullptr ? row->GetOrder() : nullptr;
}

// Asks a virtual cell's owner whether the point is on a link.
LRESULT AskLink(HWND hOwner, int nIndex, CPoint pt) {
  // The owner window can be destroyed while its cells still exist, so the handle is tested on each
  // call; a lost owner reads as "no link". The point travels as a pointer, which works because
  // SendMessage returns only after the owner has answered.
  if (hOwner == nullptr || !::IsWindow(hOwner)) return 0;
  return ::SendMessage(hOwner, kMsgVirtualLinkHit, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&pt));
}

void DrawVirtualCaption(CXTPReportRecordItem* pItem, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, int rightInset,
                        CSize* pText) {
  CDC* dc = pDrawArgs->pDC;
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.strText = pItem->GetCaption(pDrawArgs->pColumn);
  // The row gets the metrics after the caption is filled in and before anything is drawn, so it
  // can replace the text, font and colours for this one paint. Colours left at
  // XTP_REPORT_COLOR_DEFAULT fall back to the paint manager's, and a default background isn't
  // filled at all.
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  const CRect cell = pDrawArgs->rcItem;
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, metrics.clrBackground);
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  CFont* old = dc->SelectObject(metrics.pFont != nullptr ? metrics.pFont : pm->GetTextFont());
  dc->SetTextColor(metrics.clrForeground != XTP_REPORT_COLOR_DEFAULT ? metrics.clrForeground : pm->m_clrWindowText);
  dc->SetBkMode(TRANSPARENT);
  // The two pixels taken off the top are counted again in UnderlineSpan; change both together or
  // the line no longer sits under the text.
  CRect text(cell.left, cell.top + 2, cell.right - rightInset, cell.bottom);
  // The column's vertical centring stays: the underline is put under text centred up and down.
  const int align = pDrawArgs->nTextAlign & (DT_LEFT | DT_CENTER | DT_RIGHT | DT_VCENTER);
  dc->DrawText(metrics.strText, text, align | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
  // Measured while the caption's font is still selected; after the next line the size would be
  // that of another font.
  if (pText) *pText = dc->GetTextExtent(metrics.strText);
  dc->SelectObject(old);
}

}  // namespace

// ---- The radio choice ------------------------------------------------------------------------

COLORREF CLombRadioChoiceItem::BackColor() const {
  // Read-only wins over the style. In style 0, choice 0 takes colour 2, choice 1 colour 3 and any
  // other value, such as -1 for nothing chosen, colour 6.
  if (m_bReadOnly) return ::GetSysColor(COLOR_BTNFACE);
  if (m_nStyle == 0) return GetColor(m_nSelected == 0 ? 2 : m_nSelected == 1 ? 3 : 6);
  if (m_nStyle == 1) return RGB(255, 252, 213);
  return GetColor(6);
}

// The slot width is rounded down, so pixels left over at the right belong to no slot: a cell 100
// wide with 3 choices has slots of 33, x 65 is slot 1, x 66 slot 2 and x 99 gives -1.
int CLombRadioChoiceItem::SlotAt(const CRect& rcCell, int count, int x) {
  if (count <= 0 || rcCell.Width() <= 0) return -1;
  const int slot = rcCell.Width() / count;
  for (int i = 0; i < count; ++i)
    if (x >= rcCell.left + i * slot && x < rcCell.left + (i + 1) * slot) return i;
  return -1;
}

int CLombRadioChoiceItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  CRect cell = pDrawArgs->rcItem;
  CRect clip = cell;
  clip.top -= 1;
  // The fill starts one pixel above the cell and comes before the check for choices, so a column
  // without any still shows the cell's colour.
  dc->FillSolidRect(clip, BackColor());
  CXTPReportRecordItemConstraints* choices = ColumnChoices(pDrawArgs->pColumn);
  if (choices == nullptr) return 0;
  CFont* old = dc->SelectObject(pDrawArgs->pControl->GetPaintManager()->GetTextFont());
  dc->SetBkMode(TRANSPARENT);
  const int count = choices->GetCount();
  // The same rounded division as in SlotAt; if the two differed, a click would choose another
  // button than the one under the pointer.
  const int slot = cell.Width() / count;
  const BOOL grey = m_bReadOnly || !pDrawArgs->pColumn->IsEditable();
  for (int i = 0; i < count; ++i) {
    const CRect r(cell.left + i * slot, cell.top, cell.left + (i + 1) * slot, cell.bottom);
    // A 14 by 14 box at the slot's left, centred in height: in a cell 20 high it starts 3 below
    // the top.
    CRect glyph(r.left, r.top + (r.Height() - 14) / 2, r.left + 14, r.top + (r.Height() - 14) / 2 + 14);
    dc->DrawFrameControl(glyph, DFC_BUTTON, DFCS_BUTTONRADIO | (i == m_nSelected ? DFCS_CHECKED : 0));
    COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    if (grey) text = ::GetSysColor(COLOR_GRAYTEXT);
    else if (m_nStyle == 1 && count == 2) text = GetColor(i == 1 ? 17 : 0);
    dc->SetTextColor(text);
    CRect caption(glyph.right + 2, r.top, r.right, r.bottom);
    dc->DrawText(choices->GetAt(i)->m_strConstraint, caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
  dc->SelectObject(old);
  return cell.Width();
}

void CLombRadioChoiceItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (pClickArgs == nullptr || m_bReadOnly || pClickArgs->pColumn == nullptr || !pClickArgs->pColumn->IsEditable())
    return;
  CXTPReportRecordItemConstraints* choices = ColumnChoices(pClickArgs->pColumn);
  if (choices == nullptr) return;
  const int hit = SlotAt(pClickArgs->rcItem, choices->GetCount(), pClickArgs->ptClient.x);
  // A click outside the slots or on the button already chosen ends here, so the parent hears only
  // real changes.
  if (hit < 0 || hit == m_nSelected) return;
  m_nSelected = hit;
  if (pClickArgs->pControl != nullptr) pClickArgs->pControl->RedrawControl();
  Notify(pClickArgs->pControl, this, kNotifyCellChanged, pClickArgs->ptClient);
}

int CLombRadioChoiceItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  auto* other = dynamic_cast<CLombRadioChoiceItem*>(pItem);
  if (other == nullptr || other->m_nSelected == m_nSelected) return 0;
  return other->m_nSelected < m_nSelected ? 1 : -1;
}

// ---- The push button -------------------------------------------------------------------------

int CLombPushButtonItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  // Kept for OnMouseMove, which tests presses against the rectangle last painted. Before the first
  // paint it is empty and no press can land in it.
  m_rcButton = pDrawArgs->rcItem;
  m_rcButton.right -= 1;
  m_rcButton.bottom -= 1;
  CLombButtonTheme::DrawLombButton(dc, m_rcButton, TRUE, m_bPressed, TRUE, FALSE);
  CFont* old = dc->SelectObject(pDrawArgs->pControl->GetPaintManager()->GetTextFont());
  dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  dc->SetBkMode(TRANSPARENT);
  CRect text = m_rcButton;
  if (m_bPressed) text.OffsetRect(1, 1);
  dc->DrawText(m_strCaption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  dc->SelectObject(old);
  return m_rcButton.Width();
}

void CLombPushButtonItem::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl*) {
  // Presses and releases arrive here as special flag values; other mouse moves change nothing. A
  // press outside leaves m_bPressed as it was.
  if (nFlags == kLombPressFlag) {
    if (m_rcButton.PtInRect(point)) m_bPressed = TRUE;
  } else if (nFlags == kLombReleaseFlag) {
    m_bPressed = FALSE;
  }
}

void CLombPushButtonItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  // Cleared first, so GetLastAnswer can't return an earlier click's answer when this click sends
  // nothing.
  m_lastAnswer = 0;
  if (!m_bPressed || pClickArgs == nullptr) return;
  // The button is up again before the parent is told, so the same press can't send the command
  // twice, even if the handler causes another click. The command id travels in the x of the point.
  m_bPressed = FALSE;
  m_lastAnswer = Notify(pClickArgs->pControl, this, kNotifyCellButton, CPoint(m_nId, 0));
}

// ---- Combos ----------------------------------------------------------------------------------

CString CLombRecItemComboAction::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
  static const UINT kText[] = {37276, 37277, 37278, 37369};
  // The value is the index into the table, and AddAction has the same table in the same order;
  // they must stay alike, or the list would offer one text and the cell show another. The value is
  // unsigned, so -1 also fails the test and gives an empty caption.
  return m_nValue < 4 ? Str(kText[m_nValue]) : CString();
}

void CLombRecItemComboAction::AddAction(int nAction) {
  static const UINT kText[] = {37276, 37277, 37278, 37369};
  if (nAction < 0 || nAction >= 4) return;
  // The options are made with the first valid action, so a cell that was given none has no list of
  // its own from here.
  if (m_pEditOptions == nullptr) {
    m_pEditOptions = new CXTPReportRecordItemEditOptions;
    m_pEditOptions->m_bAllowEdit = FALSE;
    m_pEditOptions->m_bConstraintEdit = TRUE;
    m_pEditOptions->AddComboButton();
  }
  m_pEditOptions->AddConstraint(Str(kText[nAction]), static_cast<DWORD_PTR>(nAction));
}

CString CLombRecItemComboPair::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
  return m_nValue == 0 ? Str(62060) : m_nValue == 6 ? Str(62061) : CString();
}

CLombRecItemComboBroke::CLombRecItemComboBroke(const CString& strBroker)
    : CLombRecItemCombo(static_cast<UINT>(-1)), m_strBroker(strBroker) {
  SetClearOnOutsidePress(TRUE);
  // Each row carries its own broker list: the cell's own choices, with a drop-down button.
  m_pEditOptions = new CXTPReportRecordItemEditOptions;
  m_pEditOptions->m_bAllowEdit = FALSE;
  m_pEditOptions->m_bConstraintEdit = TRUE;
  m_pEditOptions->AddComboButton();
}

CLombRecItemComboBroke::~CLombRecItemComboBroke() {
  // The constraints hold the brokers as plain integers and can't free them, so the records are
  // deleted here, while the list that leads to them still exists.
  if (CXTPReportRecordItemEditOptions* o = GetEditOptions(nullptr))
    for (int i = 0; i < o->GetConstraints()->GetCount(); ++i)
      delete reinterpret_cast<CBrokerInfoData*>(o->GetConstraints()->GetAt(i)->m_dwData);
}

// Takes ownership on every path: the broker goes into the list or, without edit options, is
// deleted at once. The caller must not delete it or add it twice, since the destructor would then
// free it twice.
void CLombRecItemComboBroke::AddBroker(CBrokerInfoData* pBroker) {
  if (pBroker == nullptr) pBroker = new CBrokerInfoData;
  CXTPReportRecordItemEditOptions* o = GetEditOptions(nullptr);
  if (o == nullptr) {
    delete pBroker;
    return;
  }
  o->AddConstraint(COrderUtil::ConvertBroker(pBroker->strCode, pBroker->strName), reinterpret_cast<DWORD_PTR>(pBroker));
}

// Finds the broker by comparing m_strBroker with each choice's text, so the stored text must have
// the form that ConvertBroker gives. Of two brokers with equal text the first added is returned.
const CBrokerInfoData* CLombRecItemComboBroke::GetBroker() const {
  CXTPReportRecordItemEditOptions* o = const_cast<CLombRecItemComboBroke*>(this)->GetEditOptions(nullptr);
  if (o == nullptr) return nullptr;
  for (int i = 0; i < o->GetConstraints()->GetCount(); ++i)
    if (o->GetConstraints()->GetAt(i)->m_strConstraint == m_strBroker)
      return reinterpret_cast<const CBrokerInfoData*>(o->GetConstraints()->GetAt(i)->m_dwData);
  return nullptr;
}

// Built from the broker found, not from the stored text: a text that matches no choice shows as an
// empty cell, though GetBrokerText still returns it.
CString CLombRecItemComboBroke::GetCaption(CXTPReportColumn*) {
  const CBrokerInfoData* b = GetBroker();
  return b != nullptr ? COrderUtil::ConvertBroker(b->strCode, b->strName) : CString();
}

void CLombRecItemComboBroke::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  m_strBroker = szText != nullptr ? szText : "";
}

void CLombRecItemComboBroke::OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS*, CXTPReportRecordItemConstraint* pConstraint) {
  if (pConstraint != nullptr) m_strBroker = pConstraint->m_strConstraint;
}

int CLombRecItemComboBroke::GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int) {
  if (pDC == nullptr || pColumn == nullptr) return 0;
  // Room for 18 letters M and 34 pixels more. With an M 8 wide that is 9 * 8 * 2 + 34 = 178, so a
  // given width of 150 becomes 178 and one of 200 stays.
  const int wide = 9 * pDC->GetTextExtent("M").cx * 2 + 34;
  return nWidth > wide ? nWidth : wide;
}

// ---- Virtual-mode text and number ------------------------------------------------------------

BOOL CRecordItemVirtualText::UnderlineSpan(const CRect& rcCell, int textWidth, int textHeight, int nAlign, int* pFrom,
                                           int* pTo, int* pY) {
  // A caption wider than the cell is cut by the drawing, so the line is held to the cell's width.
  const int width = textWidth < rcCell.Width() ? textWidth : rcCell.Width();
  int from = 0;
  // In a cell from 0 to 100 a text 40 wide is underlined from 30 to 70 when centred and from 60 to
  // 100 when right-aligned. DT_LEFT is zero and can't be tested as a bit, so it is what remains in
  // the last branch.
  if (nAlign & DT_CENTER) from = rcCell.left + (rcCell.Width() - width) / 2;
  else if (nAlign & DT_RIGHT) from = rcCell.right - width;
  else return FALSE;
  if (pFrom) *pFrom = from;
  if (pTo) *pTo = from + width;
  // The middle of the text area plus half the text's height and one pixel: top 0, bottom 20 and
  // height 12 give 11 + 6 + 1 = 18.
  if (pY) *pY = (rcCell.top + 2 + rcCell.bottom) / 2 + textHeight / 2 + 1;
  return TRUE;
}

int CRecordItemVirtualText::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  // Told before the caption is read, so whatever the parent sets on the item in its handler shows
  // in this same paint.
  Notify(pDrawArgs->pControl, this, kNotifyCellPaint, CPoint(0, 0));
  CSize text;
  DrawVirtualCaption(this, pDrawArgs, 0, &text);
  int from = 0, to = 0, y = 0;
  if (m_bUnderline && UnderlineSpan(pDrawArgs->rcItem, text.cx, text.cy, pDrawArgs->nTextAlign, &from, &to, &y)) {
    // Takes the text colour DrawVirtualCaption left in the device context. The pen is selected out
    // again before it goes out of scope, since GDI can't delete a pen that is in use.
    CPen pen(PS_SOLID, 1, pDrawArgs->pDC->GetTextColor());
    CPen* old = pDrawArgs->pDC->SelectObject(&pen);
    pDrawArgs->pDC->MoveTo(from, y);
    pDrawArgs->pDC->LineTo(to, y);
    pDrawArgs->pDC->SelectObject(old);
  }
  return text.cx;
}

void CRecordItemVirtualText::OnMouseMove(UINT, CPoint point, CXTPReportControl*) {
  if (AskLink(m_hOwner, GetIndex(), point)) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
}

void CRecordItemVirtualText::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  m_lastAnswer = 0;
  if (pClickArgs == nullptr) return;
  const LRESULT hit = AskLink(m_hOwner, GetIndex(), pClickArgs->ptClient);
  if (hit == 0) return;
  Notify(pClickArgs->pControl, this, static_cast<UINT>(-54), pClickArgs->ptClient);
  // This is the owner's answer about the link, not the parent's answer to the notification. It
  // stays 0 when the click hit no link.
  m_lastAnswer = hit;
}

int CRecordItemVirtualNumber::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CSize text;
  // Keeps the number 2 pixels off the cell's right edge. Unlike the text cell, this one sends no
  // paint notification and draws no underline.
  DrawVirtualCaption(this, pDrawArgs, 2, &text);
  return text.cx;
}

void CRecordItemVirtualNumber::OnMouseMove(UINT, CPoint point, CXTPReportControl*) {
  if (AskLink(m_hOwner, GetIndex(), point)) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
}

void CRecordItemVirtualNumber::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  m_lastAnswer = 0;
  if (pClickArgs == nullptr) return;
  const LRESULT hit = AskLink(m_hOwner, GetIndex(), pClickArgs->ptClient);
  if (hit == 0) return;
  Notify(pClickArgs->pControl, this, static_cast<UINT>(-54), pClickArgs->ptClient);
  m_lastAnswer = hit;
}

// ---- The quick report's type ------------------------------------------------------------------

int CQuickRecordItemType::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  // A non-zero result of the total row rule is final, so the ranks below can't move such a row. A
  // pair in which either row has no order counts as equal.
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  const COrder* a = OrderOf(this);
  const COrder* b = OrderOf(pItem);
  if (a == nullptr || b == nullptr) return 0;
  // Ranks, not raw values, are compared: TT 1 has rank 2 and TT 2 rank 1, so 2 sorts before 1, and
  // an unlisted TT has -1 and comes first. The side is looked at only when these ranks are equal.
  auto ttRank = [](int tt) { return tt == 0 ? 0 : tt == 1 ? 2 : tt == 2 ? 1 : -1; };
  auto sideRank = [](int bs) { return bs == 'B' ? 0 : bs == 'S' ? 1 : -1; };
  const int ta = ttRank(a->TT), tb = ttRank(b->TT);
  if (ta != tb) return ta < tb ? -1 : 1;
  const int sa = sideRank(a->BS), sb = sideRank(b->BS);
  return sa == sb ? 0 : sa < sb ? -1 : 1;
}
