/*
 * Runs the editable cells of the trade grids: combos, plain number edits, and numbers with spin
 * arrows, option buttons or radio buttons. A press marks the drop-down as pending, and OnBeginEdit
 * then fits the grid's in-place editor and buttons to the cell. Typed characters pass a filter;
 * OnValidateEdit cleans the text, OnEditChanged turns it into the value, and the parent is
 * notified after that. The spin arrows go through StepValue to the same notification. Cells with
 * choices lay them out from the right edge and leave the rest to the number, so drawing, editing
 * and hit testing must share one geometry.
 */
#include "miratholm/trade/grid/CLombEditCells.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

// IMPLEMENT_DYNCREATE makes objects through a constructor without arguments, so these classes must
// keep one; CLombRecItemComboTT has type information only.
IMPLEMENT_DYNCREATE(CLombInplaceEdit, CXTPReportInplaceEdit)
IMPLEMENT_DYNCREATE(CLombRecItemCombo, CLombBaseRecItem)
IMPLEMENT_DYNAMIC(CLombRecItemComboTT, CLombRecItemCombo)
IMPLEMENT_DYNCREATE(CLombRecItemEdit, CLombBaseRecItem)

BOOL LombEditAcceptsChar(const CString& strText, UINT ch, int nDecimals) {
  // Backspace, Enter and Escape pass before the text is looked at, so a text that already has all
  // its decimals can still be shortened, finished or given up.
  if (ch == 8 || ch == 13 || ch == 27) return TRUE;
  // The point is admitted only if the cell has decimals. A negative nDecimals admits it too and,
  // by the last test, sets no limit on the digits after it.
  const BOOL admitted = (ch >= '0' && ch <= '9') || ch == '-' || ch == '%' || ch == '\'' || (ch == '.' && nDecimals != 0);
  if (!admitted) return FALSE;
  const int point = strText.Find('.');
  // Length less the point's index counts the point as well as the digits after it. With 2 decimals
  // "12.3" gives 4 - 2 = 2 and takes one more digit, while "12.34" gives 3 and takes none.
  return !(point > 0 && nDecimals >= 0 && strText.GetLength() - point > nDecimals);
}

// Keeps a minus only as the first character, and only when negatives are allowed: "-1-2" becomes
// "-12" with them and "12" without.
CString LombStripMinus(const CString& strText, BOOL bAllowNegative) {
  CString out;
  for (int i = 0; i < strText.GetLength(); ++i)
    if (strText[i] != '-' || (i == 0 && bAllowNegative)) out += strText[i];
  return out;
}

BEGIN_MESSAGE_MAP(CLombInplaceEdit, CXTPReportInplaceEdit)
ON_WM_CHAR()
ON_WM_SHOWWINDOW()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// A press on the grid's spin arrows keeps the editing going: the arrows step this editor's value.
void CLombInplaceEdit::OnKillFocus(CWnd* pNewWnd) {
  auto* grid = dynamic_cast<CLombReportCtrl*>(GetControl());
  if (grid != nullptr && grid->IsPressOnSpin(pNewWnd)) {
    // Goes past CXTPReportInplaceEdit's handling straight to CWnd's, so the editor stays open
    // while StepValue writes the new number into it.
    CWnd::OnKillFocus(pNewWnd);
    return;
  }
  CXTPReportInplaceEdit::OnKillFocus(pNewWnd);
}

// The grid's spin arrows and the cell's drop-down list go with the editor.
void CLombInplaceEdit::OnShowWindow(BOOL bShow, UINT nStatus) {
  CXTPReportInplaceEdit::OnShowWindow(bShow, nStatus);
  if (!bShow)
    if (auto* grid = dynamic_cast<CLombReportCtrl*>(GetControl())) {
      grid->HideSpin();
      grid->HidePickers();
    }
}

void CLombInplaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A refused character is dropped before the edit control sees it. Text that is set without
  // typing doesn't come this way, which is one reason why OnValidateEdit cleans the text again.
  if (!LombEditAcceptsChar(GetEditText(), nChar, m_nDecimals)) return;
  CXTPReportInplaceEdit::OnChar(nChar, nRepCnt, nFlags);
}

namespace {

// Null for a missing item, for a record that is no trade row and for a row without an order, so
// callers need one test only.
const COrder* RowOrderOf(const CXTPReportRecordItem* item) {
  auto* row = item != nullptr ? dynamic_cast<ITradeRow*>(item->GetRecord()) : nullptr;
  return row != nullptr ? row->GetOrder() : nullptr;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Both rows' orders ranked; 0 without both.
template <class Rank>
int CompareRanks(const CXTPReportRecordItem* a, const CXTPReportRecordItem* b, Rank rank) {
  // Ranks come from the rows' orders and not from the cells' values. They must be small numbers,
  // since they are subtracted; all used here lie between -1 and 2.
  const COrder* x = RowOrderOf(a);
  const COrder* y = RowOrderOf(b);
  return x != nullptr && y != nullptr ? Sign(rank(*x) - rank(*y)) : 0;
}

}  // namespace

// ---- Combo cells ----

CString CLombRecItemCombo::GetCaption(CXTPReportColumn* pColumn) {
  // The column's choices give the text for the value; without a column or a matching choice the
  // base class's caption is used.
  if (pColumn != nullptr)
    if (CXTPReportRecordItemConstraint* c = pColumn->GetEditOptions()->FindConstraint((DWORD_PTR)m_nValue))
      return c->m_strConstraint;
  return CLombBaseRecItem::GetCaption(pColumn);
}

// Draws the text, then the button over its right end, and returns the text's width. It also stores
// m_rcButton, which OnMouseMove needs to tell a press on the button from one beside it.
int CLombRecItemCombo::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.strText = GetCaption(pDrawArgs->pColumn);
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, metrics.clrBackground);
  // Decides the text's colour only. The arrow's colour follows m_bEnabled and m_bButtonShown, so
  // in a column that can't be edited the text is grey while the arrow may still be dark.
  const BOOL live = m_bEnabled && (pDrawArgs->pColumn == nullptr || pDrawArgs->pColumn->IsEditable());
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  CFont* old = dc->SelectObject(metrics.pFont != nullptr ? metrics.pFont : &pm->m_fontText);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(live ? (metrics.clrForeground != XTP_REPORT_COLOR_DEFAULT ? metrics.clrForeground : pm->m_clrWindowText)
                        : ::GetSysColor(COLOR_GRAYTEXT));
  CRect text = cell;
  text.DeflateRect(2, 0);
  const int align = pDrawArgs->pColumn != nullptr ? pDrawArgs->pColumn->GetAlignment() : DT_LEFT;
  // Only centred or right-aligned text could run under the controls at the right, so only there is
  // the text area shortened; the spin cells set a larger inset for their arrows.
  if ((align & (DT_CENTER | DT_RIGHT)) != 0) text.right -= m_nCaptionInset;
  dc->DrawText(metrics.strText, text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  const int width = dc->GetTextExtent(metrics.strText).cx;
  dc->SelectObject(old);
  // 17 pixels wide and one past the cell's right edge: a cell ending at 100 has its button from 84
  // to 101.
  m_rcButton = CRect(cell.right - 16, cell.top, cell.right + 1, cell.bottom - 2);
  dc->FillSolidRect(m_rcButton, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF glyph = m_bEnabled && m_bButtonShown ? ::GetSysColor(COLOR_BTNTEXT) : ::GetSysColor(COLOR_GRAYTEXT);
  const int cx = (m_rcButton.left + m_rcButton.right) / 2, cy = (m_rcButton.top + m_rcButton.bottom) / 2;
  // Four rows, 7, 5, 3 and 1 pixels wide, each starting one further right and one lower, make the
  // down arrow.
  for (int i = 0; i <= 3; ++i) dc->FillSolidRect(cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, glyph);
  // A pending drop shows as a sunken button until the release, the begin of editing or a click
  // that can't edit clears it.
  if (m_bDropPending) dc->Draw3dRect(m_rcButton, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_WINDOW));
  else {
    // A raised button: a face-and-dark outer frame around a light-and-shadow inner one.
    CRect frame = m_rcButton;
    dc->Draw3dRect(frame, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(frame, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNSHADOW));
  }
  return width;
}

// A press on the button only notes the wish to drop the list, as the in-place button doesn't exist
// yet; OnBeginEdit acts on it. A press elsewhere in a cell without m_bClearOnOutside leaves an
// earlier mark standing.
void CLombRecItemCombo::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl*) {
  if (nFlags == kLombPressFlag) {
    if (!m_bEnabled || !m_bButtonShown) return;
    if (!m_rcButton.IsRectEmpty() && m_rcButton.PtInRect(point)) m_bDropPending = TRUE;
    else if (m_bClearOnOutside) m_bDropPending = FALSE;
  } else if (nFlags == kLombReleaseFlag) {
    m_bDropPending = FALSE;
  }
}

void CLombRecItemCombo::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (!m_bEnabled || pClickArgs == nullptr) return;
  // Where the cell can't be edited no OnBeginEdit will come to use up the mark, so it is cleared
  // here and the grid redrawn; otherwise the button would stay sunken.
  if (m_bDropPending && ((pClickArgs->pColumn != nullptr && !pClickArgs->pColumn->IsEditable()) || !IsEditable())) {
    m_bDropPending = FALSE;
    if (pClickArgs->pControl != nullptr) pClickArgs->pControl->RedrawControl();
  }
  CLombBaseRecItem::OnClick(pClickArgs);
}

// Turns text back into a value through the column's choices first and the cell's own second. A
// text in neither list leaves the value unchanged.
void CLombRecItemCombo::OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) {
  CXTPReportColumn* col = pItemArgs != nullptr ? pItemArgs->pColumn : nullptr;
  CXTPReportRecordItemConstraint* c = col != nullptr ? col->GetEditOptions()->FindConstraint(szText) : nullptr;
  if (c == nullptr && GetEditOptions(nullptr) != nullptr) c = GetEditOptions(nullptr)->FindConstraint(szText);
  if (c != nullptr) m_nValue = (UINT)c->m_dwData;
}

void CLombRecItemCombo::OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint) {
  if (pConstraint == nullptr) return;
  // The value is set before the parent is told, so its handler reads the new one, and the redraw
  // comes last so that it shows what the handler changed.
  m_nValue = (UINT)pConstraint->m_dwData;
  if (pItemArgs != nullptr && pItemArgs->pControl != nullptr) {
    CPoint zero(0, 0);
    pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
    pItemArgs->pControl->RedrawControl();
  }
}

void CLombRecItemCombo::OnBeginEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  auto* grid = pItemArgs != nullptr ? dynamic_cast<CLombReportCtrl*>(pItemArgs->pControl) : nullptr;
  if (grid == nullptr || !IsEditable()) return;
  CXTPReportInplaceButton* drop = grid->GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON);
  // The button is hidden as well as shown here, because the grid's in-place button is fetched anew
  // for the cell now being edited and must follow this cell's flags.
  if (drop != nullptr) drop->ShowWindow(m_bEnabled && m_bButtonShown ? SW_SHOW : SW_HIDE);
  if (!m_bDropPending) return;
  // Cleared before the clicks are made: the mark has done its work, and if it stayed set the next
  // OnBeginEdit would drop the list again without a press.
  m_bDropPending = FALSE;
  // The press was on the button: one more click of the primary button where the pointer is
  // lands on the in-place button just made under it, so the list drops without the user
  // clicking again. The buttons are the physical ones, so swapped buttons need the right pair.
  const BOOL swapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
  ::mouse_event(swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  ::mouse_event(swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// Room for nChars sample characters and the 17 pixels of the button. With a sample 12 wide and
// nChars 5 that is 77; a larger nWidth wins.
int CLombRecItemCombo::GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) {
  if (pDC == nullptr || pColumn == nullptr) return 0;
  return std::max<int>(nWidth, nChars * pDC->GetTextExtent("\xE5\x9C\x8B").cx + 17);
}

CString CLombRecItemComboOT::GetCaption(CXTPReportColumn* pColumn) {
  // The texts for 0 to 6 must have consecutive ids from kStrOTFirst on, since the value is added
  // to the first id. Larger values, including an unsigned -1, give an empty caption.
  if (pColumn == nullptr || m_nValue > 6) return CString();
  return TradeString(kStrOTFirst + m_nValue);
}

int CLombRecItemComboOT::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  // OT 0, 5 and 6 rank 0, 1 and 2; any other value ranks -1 and sorts before them.
  return CompareRanks(this, pItem, [](const COrder& o) { return o.OT == 0 ? 0 : o.OT == 5 ? 1 : o.OT == 6 ? 2 : -1; });
}

CString CLombRecItemComboTT::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
  switch (m_nValue) {
    // The cell names a board lot by its own word; the picker's entries keep the row's texts.
    case 0: return TradeString(kStrTTFirst);
    case 1: return TradeString(kStrTTOdd);
    case 2: return TradeString(kStrTTAfterHours);
    case 11: return TradeString(kStrTTBlock);
    default: return CString();
  }
}

int CLombRecItemComboTT::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  // TT 2 ranks before TT 1, and values not named, such as 11, come first with -1.
  // CQuickRecordItemType ranks TT the same way, so a change here belongs there too.
  return CompareRanks(this, pItem, [](const COrder& o) { return o.TT == 0 ? 0 : o.TT == 1 ? 2 : o.TT == 2 ? 1 : -1; });
}

CString CLombRecItemComboCond::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
  // The value is a character code here, not an index, so the lookup needs a switch and any other
  // code shows nothing.
  switch (m_nValue) {
    case 'R': return TradeString(kStrCondROD);
    case 'F': return TradeString(kStrCondFOK);
    case 'I': return TradeString(kStrCondIOC);
    default: return CString();
  }
}

// ---- The edit cell ----

CLombRecItemEdit::CLombRecItemEdit(double dValue) : m_dValue(dValue) { SetFormatString("%f"); }

CString CLombRecItemEdit::GetCaption(CXTPReportColumn*) {
  CString s;
  s.Format(GetFormatString(), m_dValue);
  // Zeros are cut only behind a decimal point: 12.5 goes from "12.500000" to "12.5" and 100 from
  // "100.000000" to "100". Without the test a format with no decimals would turn "100" into "1".
  if (s.Find('.') >= 0) {
    s.TrimRight('0');
    s.TrimRight('.');
  }
  return s;
}

// strtod reads as far as the text is a number and gives 0 when it doesn't start with one: "12%"
// becomes 12, and an empty text 0.
void CLombRecItemEdit::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  m_dValue = std::strtod(szText != nullptr ? szText : "", nullptr);
}

// Takes the editor's text into the cell in a fixed order: clean it, compare it with the caption,
// store the value, notify, redraw. It leaves early when the grid's editor has no window or is
// editing another cell, since its text would then belong to that cell.
void CLombRecItemEdit::OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  if (pItemArgs == nullptr || pItemArgs->pControl == nullptr || pItemArgs->pColumn == nullptr) return;
  CXTPReportInplaceEdit* edit = pItemArgs->pControl->GetInplaceEdit();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() != this) return;
  // In a column that only offers choices the text is no free number, so the base class checks it
  // and none of the number handling below applies.
  if (pItemArgs->pColumn->GetEditOptions()->m_bConstraintEdit) {
    CLombBaseRecItem::OnValidateEdit(pItemArgs);
    return;
  }
  auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit);
  // A value put in by a picker is reported even if the text equals the caption, so that choosing
  // the same value again still reaches the parent.
  BOOL changed = lomb != nullptr && lomb->m_bPickerUpdate;
  CString text = edit->GetEditText();
  const CString stripped = LombStripMinus(text, m_bAllowNegative);
  if (stripped != text) {
    edit->SetEditText(stripped);
    // Setting the text anew moves the caret, so it is put back at the end, where the user can type
    // on, and scrolled into view.
    edit->SendMessage(EM_SETSEL, (WPARAM)stripped.GetLength(), (LPARAM)stripped.GetLength());
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    text = stripped;
  }
  // Compares texts, not numbers: with 12.5 in the cell, "12.50" counts as a change and is reported
  // although the number stays the same.
  if (GetCaption(pItemArgs->pColumn) != text) {
    OnEditChanged(pItemArgs, text);
    changed = TRUE;
  }
  if (!changed) return;
  CPoint zero(0, 0);
  pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
  pItemArgs->pControl->RedrawControl();
}

// ---- Spin cells ----

IMPLEMENT_DYNAMIC(CLombRecItemComboSpin, CLombRecItemCombo)
IMPLEMENT_DYNAMIC(CLombRecItemComboSpinVol, CLombRecItemComboSpin)

namespace {
// Stands in m_dValue for "market" in cells of kind 1. It is a whole number that a double holds
// exactly, so comparing with == is reliable.
constexpr double kMarketPriceValue = 999999999.0;
CLombReportCtrl* LombGrid(XTP_REPORTRECORDITEM_ARGS* a) {
  return a != nullptr ? dynamic_cast<CLombReportCtrl*>(a->pControl) : nullptr;
}
}  // namespace

// Kind 1 is a price, which may hold the market value; kind 2 takes no decimals. The combo's own
// value stays 0 and unused by the number, which is kept in m_dValue.
CLombRecItemComboSpin::CLombRecItemComboSpin(double dValue, int nKind)
    : CLombRecItemCombo(0), m_dValue(dValue), m_nKind(nKind) {
  m_nCaptionInset = 39;  // the button and the arrows
  SetFormatString("%f");
}

// A disabled cell shows nothing although it keeps its number. The market value shows as its word,
// and OnEditChanged turns the same word back, so the two must use the same string.
CString CLombRecItemComboSpin::GetCaption(CXTPReportColumn*) {
  if (!m_bEnabled) return CString();
  if (m_nKind == 1 && m_dValue == kMarketPriceValue) return TradeString(kStrPriceMarket);
  CString s;
  s.Format(GetFormatString(), m_dValue);
  if (s.Find('.') >= 0) {
    s.TrimRight('0');
    s.TrimRight('.');
  }
  return s;
}

// 21 pixels wide, just left of the 17 of the drop button: a cell ending at 100 has its arrows from
// 62 to 83. Draw and OnBeginEdit both use it, so the live arrows cover the painted ones.
CRect CLombRecItemComboSpin::ArrowRect(const CRect& rc) { return CRect(rc.right - 38, rc.top, rc.right - 17, rc.bottom - 2); }

// The part of the cell that holds number, arrows and drop button; here the whole cell. Cells with
// choices beside the number override it and return what the choices leave.
CRect CLombRecItemComboSpin::SpinPart(CXTPReportControl*, CXTPReportColumn*, const CRect& rcCell) const { return rcCell; }

// The combo is drawn first because it fills the whole cell; arrows painted earlier would be lost
// under the background.
int CLombRecItemComboSpin::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  const int width = CLombRecItemCombo::Draw(pDrawArgs);
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr) return width;
  const CRect arrows = ArrowRect(pDrawArgs->rcItem);
  // Both arrows get the same height, so an odd one leaves a row of pixels free below: 19 gives 9
  // and 9.
  const int half = arrows.Height() / 2;
  const UINT state = IsSpinActive() ? 0 : DFCS_INACTIVE;
  CRect up(arrows.left, arrows.top, arrows.right, arrows.top + half);
  CRect down(arrows.left, arrows.top + half, arrows.right, arrows.top + 2 * half);
  pDrawArgs->pDC->DrawFrameControl(up, DFC_SCROLL, DFCS_SCROLLUP | state);
  pDrawArgs->pDC->DrawFrameControl(down, DFC_SCROLL, DFCS_SCROLLDOWN | state);
  return width;
}

void CLombRecItemComboSpin::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  const CString text(szText != nullptr ? szText : "");
  m_dValue = m_nKind == 1 && text == TradeString(kStrPriceMarket) ? kMarketPriceValue
                                                                      : std::strtod(text, nullptr);
}

// The form in which a text may stay in the editor. Kind 1 replaces the market value typed as a
// number by its word, so the text then equals the caption and counts as no change if the cell
// already is at market.
CString CLombRecItemComboSpin::CleanText(const CString& strText) const {
  CString text = LombStripMinus(strText, m_bAllowNegative);
  if (m_nKind == 2) {
    // Runs from the end to the start, so a deletion doesn't shift characters still to be looked
    // at.
    for (int i = text.GetLength() - 1; i >= 1; --i)
      if (text[i] == '.') text.Delete(i);
  }
  if (m_nKind == 1 && !text.IsEmpty() && std::strtod(text, nullptr) == kMarketPriceValue)
    text = TradeString(kStrPriceMarket);
  return text;
}

// Follows the steps of CLombRecItemEdit::OnValidateEdit with CleanText in place of the plain minus
// check, and has no branch for columns that only offer choices: the number can be typed here even
// though the cell drops a list.
void CLombRecItemComboSpin::OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  if (pItemArgs == nullptr || pItemArgs->pControl == nullptr) return;
  CXTPReportInplaceEdit* edit = pItemArgs->pControl->GetInplaceEdit();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() != this) return;
  auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit);
  BOOL changed = lomb != nullptr && lomb->m_bPickerUpdate;
  CString text = edit->GetEditText();
  const CString clean = CleanText(text);
  if (clean != text) {
    edit->SetEditText(clean);
    edit->SendMessage(EM_SETSEL, (WPARAM)clean.GetLength(), (LPARAM)clean.GetLength());
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    text = clean;
  }
  // GetCaption is virtual, so a cell with a named choice compares the text with that choice's word
  // and not with its number.
  if (GetCaption(pItemArgs->pColumn) != text) {
    OnEditChanged(pItemArgs, text);
    changed = TRUE;
  }
  if (!changed) return;
  CPoint zero(0, 0);
  pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
  pItemArgs->pControl->RedrawControl();
}

// The picker and the arrows are windows of their own and wouldn't vanish with the cancelled edit,
// so both are put away here.
void CLombRecItemComboSpin::OnEditCanceled(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  CLombRecItemCombo::OnEditCanceled(pItemArgs);
  if (auto* col = pItemArgs != nullptr ? dynamic_cast<CLombReportCol*>(pItemArgs->pColumn) : nullptr)
    if (CLombPicker* picker = col->GetPicker()) picker->Hide();
  if (CLombReportCtrl* grid = LombGrid(pItemArgs)) grid->HideSpin();
}

// Handles the drop button only: the first press opens the column's picker under it, the next
// closes it. Other buttons, a disabled cell and a column without a picker are ignored.
void CLombRecItemComboSpin::OnInplaceButtonDown(CXTPReportInplaceButton* pButton) {
  if (pButton == nullptr || pButton->GetID() != XTP_ID_REPORT_COMBOBUTTON || !m_bEnabled) return;
  m_bDropPending = FALSE;
  auto* col = dynamic_cast<CLombReportCol*>(pButton->pColumn);
  CLombPicker* picker = col != nullptr ? col->GetPicker() : nullptr;
  if (picker == nullptr) return;
  if (picker->IsOpen()) {
    picker->Hide();  // a second press closes the list
    return;
  }
  CString text = GetCaption(pButton->pColumn);
  // The text in the editor is preferred to the caption, since it may hold typing that hasn't
  // reached the value yet; it counts only if the editor belongs to this cell.
  if (CXTPReportInplaceEdit* edit = pButton->pControl != nullptr ? pButton->pControl->GetInplaceEdit() : nullptr;
      edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->GetItem() == this)
    text = edit->GetEditText();
  // These two pickers take their data from the row, and the picker belongs to the column, so the
  // provider is set anew at each opening and before OnPick; otherwise the list could be that of
  // another row.
  if (dynamic_cast<CLombPricePicker2*>(picker) != nullptr || dynamic_cast<CLombVolPicker*>(picker) != nullptr)
    picker->SetProvider(dynamic_cast<IPickerDataProvider*>(GetRecord()));
  CRect rc;
  if (pButton->GetSafeHwnd() != nullptr) pButton->GetWindowRect(&rc);
  picker->OnPick(rc, text);
}

int CLombRecItemComboSpin::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  auto* other = dynamic_cast<CLombRecItemComboSpin*>(pItem);
  if (other == nullptr) return 0;
  double a = m_dValue, b = other->m_dValue;
  if (m_nKind == 1) {
    // Rows priced by a price kind (market, limit up ...) sort before plain prices, by kind.
    const auto* ra = dynamic_cast<ITradeRow*>(GetRecord());
    const auto* rb = dynamic_cast<ITradeRow*>(other->GetRecord());
    const COrder* oa = ra != nullptr ? ra->GetOrder() : nullptr;
    const COrder* ob = rb != nullptr ? rb->GetOrder() : nullptr;
    if (oa != nullptr && ob != nullptr) {
      // Moves the price kinds far below ordinary prices and keeps their order: PT 1 becomes
      // -9999998 and PT 2 -9999997, both before a price of 0.01. When one row has no order, the
      // bare numbers are compared.
      if (oa->PT != 0) a = oa->PT - 9999999.0;
      if (ob->PT != 0) b = ob->PT - 9999999.0;
    }
  }
  return a == b ? 0 : a < b ? -1 : 1;
}

// Always reckons with 5 characters and ignores the count passed in, then adds 22 for the arrows.
// With a sample 12 wide: 5 * 12 + 17 + 22 = 99.
int CLombRecItemComboSpin::GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int) {
  return CLombRecItemCombo::GetBestWidth(pDC, pColumn, nWidth, 5) + 22;
}

// Arranges the shared editor, drop button and arrows over this cell. It doesn't call the combo's
// OnBeginEdit, so no extra click is made here; the list opens from OnInplaceButtonDown.
void CLombRecItemComboSpin::OnBeginEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  CLombReportCtrl* grid = LombGrid(pItemArgs);
  CXTPReportInplaceEdit* edit = grid != nullptr ? grid->GetInplaceEdit() : nullptr;
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() != this) return;
  // The grid's editor serves many cells, so its limit for OnChar is set again for each; kind 2
  // gets 0, which refuses the point.
  if (auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit)) lomb->SetDecimals(m_nKind == 2 ? 0 : m_nDecimals);
  if (m_nMaxText > 0) edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxText), 0);
  // A strip of choices beside the number stays in sight and in reach while it is edited.
  const CRect cell = SpinPart(grid, pItemArgs->pColumn, pItemArgs->rcItem);
  const CRect arrows = ArrowRect(cell);
  if (CXTPReportInplaceButton* drop = grid->GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON); drop != nullptr && drop->GetSafeHwnd() != nullptr)
    drop->MoveWindow(cell.right - 17, cell.top, 17, cell.Height());
  // The editor takes the cell left of the arrows, inset 2 at the sides, 1 below the top and 2
  // above the bottom.
  edit->MoveWindow(cell.left + 2, cell.top + 1, std::max(0, arrows.left - 2 - (cell.left + 2)), cell.Height() - 3);
  grid->ShowSpinAt(arrows, IsSpinActive());
  // Selects the whole number, so the first key typed replaces it.
  edit->SendMessage(EM_SETSEL, 0, -1);
}

// Works out a step without storing it. The row's table has the first say on the step's size;
// without a table, or when it declines, the step is 1.
double CLombRecItemComboSpin::NextValue(ILombSpinTable* pTable, int nItem, int nDirection) const {
  double next = m_dValue;
  // Market has no neighbouring price, so the arrows leave it alone; StepValue then sees no change
  // and sends nothing.
  if (m_nKind == 1 && m_dValue == kMarketPriceValue) return m_dValue;
  if (pTable == nullptr || !pTable->SpinStep(nItem, m_dValue, nDirection, &next)) next = m_dValue + nDirection;
  // Below zero only where the cell takes a minus sign (a two-leg order's price).
  if ((next < 0 && !m_bAllowNegative) || (next == 0 && !m_bCanZero)) next = m_dValue;
  return next;
}

// Returns TRUE only when the value really moved; a step that leads nowhere changes no text and
// sends no message.
BOOL CLombRecItemComboSpin::StepValue(XTP_REPORTRECORDITEM_ARGS* pItemArgs, int nDirection) {
  if (!IsSpinActive() || pItemArgs == nullptr || pItemArgs->pControl == nullptr) return FALSE;
  auto* table = dynamic_cast<ILombSpinTable*>(GetRecord());
  const double next = NextValue(table, GetIndex(), nDirection);
  if (next == m_dValue) return FALSE;
  m_dValue = next;
  if (CXTPReportInplaceEdit* edit = pItemArgs->pControl->GetInplaceEdit(); edit != nullptr && edit->GetItem() == this) {
    const CString text = GetCaption(pItemArgs->pColumn);
    // The editor gets the caption of the new value, so the next OnValidateEdit finds text and
    // caption equal and doesn't report the same step again.
    edit->SetEditText(text);
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
  CPoint zero(0, 0);
  pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
  pItemArgs->pControl->RedrawControl();
  return TRUE;
}

CLombRecItemComboSpinVol::CLombRecItemComboSpinVol(double dValue, int nKind, double dMaximum)
    : CLombRecItemComboSpin(dValue, nKind), m_dMaximum(dMaximum) {}

void CLombRecItemComboSpinVol::OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) {
  // A typed volume stays as typed, also outside the arrows' range: a 0 made into the maximum
  // would order the most the trader never asked for. The row's checks name a volume out of range.
  CLombRecItemComboSpin::OnEditChanged(pItemArgs, szText);
}

// Brings the arrows' result into 1 up to the maximum, where a maximum of 0 or less means no upper
// limit. A typed 700 with a maximum of 499 goes to 499 at the next step up, and a 0 goes to 1 in
// either direction where negatives are barred.
double CLombRecItemComboSpinVol::NextValue(ILombSpinTable* pTable, int nItem, int nDirection) const {
  double next = CLombRecItemComboSpin::NextValue(pTable, nItem, nDirection);
  if (next < 1) next = 1;
  if (m_dMaximum > 0 && next > m_dMaximum) next = m_dMaximum;
  return next;
}

// ---- Spin cells with option buttons ----

IMPLEMENT_DYNAMIC(CLombRecItemComboSpinButton, CLombRecItemComboSpin)
IMPLEMENT_DYNAMIC(CLombRecItemComboSpinButton2, CLombRecItemComboSpinButton)

namespace {
// Texts narrower than kOptionNarrowText get this fixed width. 13 + 6 is also 19, so the width
// grows without a jump where the two rules meet.
constexpr int kOptionMinWidth = 19;
constexpr int kOptionTextMargin = 6;
constexpr int kOptionNarrowText = 13;
// A choice value, not a size: it is compared with the data of the column's choices and with
// m_nChoice.
constexpr int kOptionRangeMarket = 24;
const COLORREF kOptionChosen = RGB(255, 203, 3);

CXTPReportRecordItemConstraints* ColumnChoices(CXTPReportColumn* column) {
  CXTPReportRecordItemEditOptions* options = column != nullptr ? column->GetEditOptions() : nullptr;
  CXTPReportRecordItemConstraints* list = options != nullptr ? options->GetConstraints() : nullptr;
  return list != nullptr && list->GetCount() > 0 ? list : nullptr;
}
}  // namespace

CLombRecItemComboSpinButton::CLombRecItemComboSpinButton(double dValue, int nChoice, BOOL bShowChoice4, int nKind)
    : CLombRecItemComboSpin(dValue, nKind), m_nChoice(nChoice), m_bShowChoice4(bShowChoice4) {}

// Options not in the map count as enabled, so only exceptions have to be entered.
int CLombRecItemComboSpinButton::IsOptionEnabled(int nOption) const {
  auto it = m_enabled.find(nOption);
  return it == m_enabled.end() ? 1 : it->second;
}

// An empty result means that the choice has no word and the cell shows its number, so a new choice
// with a word needs a case here.
CString CLombRecItemComboSpinButton::ChoiceCaption(int nChoice) const {
  switch (nChoice) {
    case 1: return TradeString(kStrPriceRef);
    case 2: return TradeString(kStrPriceUp);
    case 4: return TradeString(kStrPriceMarket);
    case kOptionRangeMarket: return TradeString(kStrPriceRangeMarket);
    default: return CString();
  }
}

CString CLombRecItemComboSpinButton2::ChoiceCaption(int nChoice) const {
  switch (nChoice) {
    case 1: return TradeString(kStrPriceRef);
    case 2: return TradeString(kStrPriceUp);
    case 3: return TradeString(kStrPriceDown);
    case 4: return TradeString(kStrPriceMarket);
    default: return CString();
  }
}

// A named choice hides the number: choice 2 shows its word whatever m_dValue holds, and choice 0
// shows the number. Choice 4 leaves the cell empty if m_bShowChoice4 is off.
CString CLombRecItemComboSpinButton::GetCaption(CXTPReportColumn* pColumn) {
  if (!m_bEnabled || (!m_bShowChoice4 && m_nChoice == 4)) return CString();
  const CString named = ChoiceCaption(m_nChoice);
  return named.IsEmpty() ? CLombRecItemComboSpin::GetCaption(pColumn) : named;
}

COLORREF CLombRecItemComboSpinButton::OptionTextColor(int nOption, BOOL bLive) const {
  if (!bLive) return GetColor(41);
  if (nOption == 1) return GetColor(0);
  if (nOption == 2) return GetColor(1);
  return GetColor(13);
}

COLORREF CLombRecItemComboSpinButton2::OptionTextColor(int nOption, BOOL bLive) const {
  if (!bLive) return GetColor(8);
  // Choice 3 exists only in this class's captions, so its colour is settled here; the others are
  // passed on to the base class.
  if (nOption == 3) return GetColor(41);
  return CLombRecItemComboSpinButton::OptionTextColor(nOption, bLive);
}

// Places the buttons from the right edge leftwards, the column's last choice first, so back() is
// the leftmost. With captions 10 and 20 wide in a cell ending at 200, the second takes 174 to 200
// and the first 155 to 174; the number ends at 155. Widths depend on the font selected in pDC.
std::vector<CLombRecItemComboSpinButton::OptionButton> CLombRecItemComboSpinButton::LayOutOptions(
    CDC* pDC, CXTPReportColumn* pColumn, const CRect& rcCell) const {
  std::vector<OptionButton> buttons;
  CXTPReportRecordItemConstraints* list = ColumnChoices(pColumn);
  if (list == nullptr || pDC == nullptr) return buttons;
  int edge = rcCell.right;
  for (int i = list->GetCount() - 1; i >= 0; --i) {
    const CXTPReportRecordItemConstraint* c = list->GetAt(i);
    if (c == nullptr) continue;
    const int w = pDC->GetTextExtent(c->m_strConstraint).cx;
    const int width = w < kOptionNarrowText ? kOptionMinWidth : w + kOptionTextMargin;
    buttons.push_back({CRect(edge - width, rcCell.top, edge, rcCell.bottom), static_cast<int>(c->m_dwData), c->m_strConstraint});
    edge -= width;
  }
  return buttons;
}

CRect CLombRecItemComboSpinButton::SpinPart(CXTPReportControl* pControl, CXTPReportColumn* pColumn, const CRect& rcCell) const {
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr) return rcCell;
  CClientDC dc(pControl);
  // A fresh client DC has the system font, so the grid's text font is selected before measuring;
  // otherwise the edge between number and buttons would come out wrong.
  CFont* old = pControl->GetPaintManager() != nullptr ? dc.SelectObject(pControl->GetPaintManager()->GetTextFont()) : nullptr;
  const std::vector<OptionButton> buttons = LayOutOptions(&dc, pColumn, rcCell);
  if (old != nullptr) dc.SelectObject(old);
  CRect part = rcCell;
  if (!buttons.empty()) part.right = buttons.back().rc.left;
  return part;
}

int CLombRecItemComboSpinButton::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr) return CLombRecItemComboSpin::Draw(pDrawArgs);
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  const std::vector<OptionButton> buttons = LayOutOptions(dc, pDrawArgs->pColumn, cell);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (const OptionButton& b : buttons) {
    // The cell, its active flag and the single option must all allow it; this sets the colours
    // only, and OnClick tests the same flags before it accepts a choice.
    const BOOL live = m_bEnabled && m_bActive && IsOptionEnabled(b.data);
    CRect rc = b.rc;
    CRect text = rc;
    if (b.data == m_nChoice) {
      dc->FillSolidRect(&rc, live ? kOptionChosen : ::GetSysColor(COLOR_BTNFACE));
      dc->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      rc.DeflateRect(1, 1);
      dc->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
      // The chosen button has its edges reversed to look pressed, and its caption moves by one
      // pixel with it.
      text.OffsetRect(1, 1);
    } else {
      dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
      dc->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      rc.DeflateRect(1, 1);
      dc->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_3DDKSHADOW));
    }
    if (b.data == kOptionRangeMarket && FramesRangeMarket()) {
      CBrush grey(RGB(128, 128, 128));
      dc->FrameRect(&b.rc, &grey);
    }
    const COLORREF oldColor = dc->SetTextColor(OptionTextColor(b.data, live));
    dc->DrawText(b.caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
  }
  dc->SetBkMode(oldMode);
  // The number and its arrows take what is left of the buttons.
  if (!buttons.empty()) pDrawArgs->rcItem.right = buttons.back().rc.left;
  const int width = CLombRecItemComboSpin::Draw(pDrawArgs);
  pDrawArgs->rcItem = cell;
  return width;
}

// Tries the option buttons first and gives the click to the spin cell only if none was hit or the
// parent answered 0. A hit on a disabled option ends the click without editing.
void CLombRecItemComboSpinButton::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (!m_bEnabled || pClickArgs == nullptr) return;
  CXTPReportControl* grid = pClickArgs->pControl;
  CXTPReportColumn* column = pClickArgs->pColumn;
  if (grid != nullptr && grid->GetSafeHwnd() != nullptr && column != nullptr && column->IsEditable()) {
    CClientDC dc(grid);
    CFont* old = grid->GetPaintManager() != nullptr ? dc.SelectObject(grid->GetPaintManager()->GetTextFont()) : nullptr;
    const std::vector<OptionButton> buttons = LayOutOptions(&dc, column, pClickArgs->rcItem);
    if (old != nullptr) dc.SelectObject(old);
    for (const OptionButton& b : buttons) {
      if (!b.rc.PtInRect(pClickArgs->ptClient)) continue;
      if (!m_bActive || !IsOptionEnabled(b.data)) return;
      // Set before the message, so the parent reads the new choice from the cell. The message
      // carries a pointer to the click arguments, valid only until SendMessage returns.
      m_nChoice = b.data;
      CWnd* parent = grid->GetParent();
      const LRESULT taken = parent != nullptr ? parent->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(pClickArgs),
                                                                     MAKELPARAM(pClickArgs->ptClient.x, pClickArgs->ptClient.y))
                                              : 0;
      if (taken != 0) {
        grid->RedrawControl();
        return;
      }
      break;
    }
  }
  CLombRecItemComboSpin::OnClick(pClickArgs);
}

// Adds each choice's text and its margin to the spin cell's width: captions 20 and 30 wide add 26
// + 36 = 62.
int CLombRecItemComboSpinButton::GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) {
  int width = CLombRecItemComboSpin::GetBestWidth(pDC, pColumn, nWidth, nChars);
  if (CXTPReportRecordItemConstraints* list = ColumnChoices(pColumn); list != nullptr && pDC != nullptr)
    for (int i = 0; i < list->GetCount(); ++i)
      if (const CXTPReportRecordItemConstraint* c = list->GetAt(i))
        width += pDC->GetTextExtent(c->m_strConstraint).cx + kOptionTextMargin;
  return width;
}

// ---- Spin cells with radio buttons ----

IMPLEMENT_DYNAMIC(CLombRecItemComboSpinRadio, CLombRecItemComboSpin)

namespace {
// HitOptions has these two sizes worked into its plain numbers: 22 is gap, box and gap, 18 is box
// and gap. Changing a size here means changing them there.
constexpr int kRadioBox = 14;
constexpr int kRadioGap = 4;
}  // namespace

CLombRecItemComboSpinRadio::CLombRecItemComboSpinRadio(double dValue, int nChoice, BOOL bRadioStyle, int nKind)
    : CLombRecItemComboSpin(dValue, nKind), m_nChoice(nChoice), m_bRadioStyle(bRadioStyle) {}

CString CLombRecItemComboSpinRadio::GetCaption(CXTPReportColumn* pColumn) {
  // With check boxes instead of radio buttons, choice 4 leaves the cell empty; with radio buttons
  // it shows its word.
  if (!m_bEnabled || (!m_bRadioStyle && m_nChoice == 4)) return CString();
  switch (m_nChoice) {
    case 1: return TradeString(kStrPriceRef);
    case 2: return TradeString(kStrPriceUp);
    case 4: return TradeString(kStrPriceMarket);
    default: return CLombRecItemComboSpin::GetCaption(pColumn);
  }
}

// Gives the clickable areas that match what Draw paints. In a cell ending at 200 a caption 20 wide
// is clickable from 158 to 200, over its box from 162 to 176 and its text from 176 to 196. The
// next area ends at 162, so the two share a 4 pixel gap, where the right one wins because it comes
// first in the list.
std::vector<CLombRecItemComboSpinButton::OptionButton> CLombRecItemComboSpinRadio::HitOptions(
    CDC* pDC, CXTPReportColumn* pColumn, const CRect& rcCell) const {
  std::vector<CLombRecItemComboSpinButton::OptionButton> hits;
  CXTPReportRecordItemConstraints* list = m_bOptionsHidden ? nullptr : ColumnChoices(pColumn);
  if (list == nullptr || pDC == nullptr) return hits;
  int edge = rcCell.right;
  for (int i = list->GetCount() - 1; i >= 0; --i) {
    const CXTPReportRecordItemConstraint* c = list->GetAt(i);
    if (c == nullptr) continue;
    const int w = pDC->GetTextExtent(c->m_strConstraint).cx;
    // The caption and its box with the gaps around them.
    hits.push_back({CRect(edge - w - 22, rcCell.top, edge, rcCell.bottom), static_cast<int>(c->m_dwData), c->m_strConstraint});
    edge -= w + 18;
  }
  return hits;
}

CRect CLombRecItemComboSpinRadio::SpinPart(CXTPReportControl* pControl, CXTPReportColumn* pColumn, const CRect& rcCell) const {
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr) return rcCell;
  CClientDC dc(pControl);
  CFont* old = pControl->GetPaintManager() != nullptr ? dc.SelectObject(pControl->GetPaintManager()->GetTextFont()) : nullptr;
  const auto hits = HitOptions(&dc, pColumn, rcCell);
  if (old != nullptr) dc.SelectObject(old);
  CRect part = rcCell;
  // The left end of the last area is the same x that Draw reaches after its last box, so the
  // editor and the painted number end at one place.
  if (!hits.empty()) part.right = hits.back().rc.left;
  return part;
}

int CLombRecItemComboSpinRadio::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr) return CLombRecItemComboSpin::Draw(pDrawArgs);
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  // Hidden options are treated like a column without choices: nothing is painted for them and the
  // number keeps the whole cell.
  CXTPReportRecordItemConstraints* list = m_bOptionsHidden ? nullptr : ColumnChoices(pDrawArgs->pColumn);
  int edge = cell.right - kRadioGap;
  if (list != nullptr) {
    dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
    const BOOL editable = pDrawArgs->pColumn != nullptr && pDrawArgs->pColumn->IsEditable();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int i = list->GetCount() - 1; i >= 0; --i) {
      const CXTPReportRecordItemConstraint* c = list->GetAt(i);
      if (c == nullptr) continue;
      const int w = dc->GetTextExtent(c->m_strConstraint).cx;
      CRect text(edge - w, cell.top + 3, edge, cell.bottom);
      const int data = static_cast<int>(c->m_dwData);
      // Indexed by the choice's value, 0 to 5, and giving the number of its text colour; values
      // outside the table use colour 5, which keeps the index in range.
      static const int kColors[6] = {5, 0, 1, 5, 5, 5};
      const COLORREF oldColor = dc->SetTextColor(editable ? GetColor(data >= 0 && data <= 5 ? kColors[data] : 5)
                                                          : ::GetSysColor(COLOR_GRAYTEXT));
      dc->DrawText(c->m_strConstraint, &text, DT_VCENTER | DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX);
      dc->SetTextColor(oldColor);
      const int mid = (cell.top + cell.bottom) / 2;
      CRect box(text.left - kRadioBox, mid - kRadioBox / 2, text.left, mid + kRadioBox / 2);
      UINT state = (m_bRadioStyle ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (data == m_nChoice ? DFCS_CHECKED : 0);
      if (!m_bEnabled) state |= DFCS_INACTIVE;
      dc->DrawFrameControl(&box, DFC_BUTTON, state);
      // The next caption ends one gap left of this box; after the loop edge is where the number's
      // part ends.
      edge = box.left - kRadioGap;
    }
    dc->SetBkMode(oldMode);
  }
  if (list != nullptr) pDrawArgs->rcItem.right = edge;
  const int width = CLombRecItemComboSpin::Draw(pDrawArgs);
  pDrawArgs->rcItem = cell;
  return width;
}

// Like the option button cell's OnClick, but choices can't be disabled one by one here. A miss, an
// unchanged choice and an answer of 0 all go on to the spin cell's click.
void CLombRecItemComboSpinRadio::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (!m_bEnabled || pClickArgs == nullptr) return;
  CXTPReportControl* grid = pClickArgs->pControl;
  CXTPReportColumn* column = pClickArgs->pColumn;
  if (grid != nullptr && grid->GetSafeHwnd() != nullptr && column != nullptr && column->IsEditable()) {
    CClientDC dc(grid);
    CFont* old = grid->GetPaintManager() != nullptr ? dc.SelectObject(grid->GetPaintManager()->GetTextFont()) : nullptr;
    const auto hits = HitOptions(&dc, column, pClickArgs->rcItem);
    if (old != nullptr) dc.SelectObject(old);
    for (const auto& h : hits) {
      if (!h.rc.PtInRect(pClickArgs->ptClient)) continue;
      const int before = m_nChoice;
      // A radio button can only be switched to another, while a check box clicked again goes back
      // to 0, the plain number: choice 2 clicked twice gives 2 and then 0.
      if (m_bRadioStyle) m_nChoice = h.data;
      else m_nChoice = m_nChoice == h.data ? 0 : h.data;
      if (m_nChoice == before) break;
      CWnd* parent = grid->GetParent();
      const LRESULT taken = parent != nullptr ? parent->SendMessage(kMsgSpinChoiceChanged, reinterpret_cast<WPARAM>(pClickArgs),
                                                                     MAKELPARAM(pClickArgs->ptClient.x, pClickArgs->ptClient.y))
                                              : 0;
      if (taken != 0) {
        grid->RedrawControl();
        return;
      }
      break;
    }
  }
  CLombRecItemComboSpin::OnClick(pClickArgs);
}
