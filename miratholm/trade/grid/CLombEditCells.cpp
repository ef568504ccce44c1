#include "miratholm/trade/grid/CLombEditCells.h"

#include <algorithm>
#include <cstdlib>

#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CLombInplaceEdit, CXTPReportInplaceEdit)
IMPLEMENT_DYNCREATE(CLombRecItemCombo, CLombBaseRecItem)
IMPLEMENT_DYNAMIC(CLombRecItemComboTT, CLombRecItemCombo)
IMPLEMENT_DYNCREATE(CLombRecItemEdit, CLombBaseRecItem)

BOOL LombEditAcceptsChar(const CString& strText, UINT ch, int nDecimals) {
  if (ch == 8 || ch == 13 || ch == 27) return TRUE;
  const BOOL admitted = (ch >= '0' && ch <= '9') || ch == '-' || ch == '%' || ch == '\'' || (ch == '.' && nDecimals != 0);
  if (!admitted) return FALSE;
  const int point = strText.Find('.');
  return !(point > 0 && nDecimals >= 0 && strText.GetLength() - point > nDecimals);
}

CString LombStripMinus(const CString& strText, BOOL bAllowNegative) {
  CString out;
  for (int i = 0; i < strText.GetLength(); ++i)
    if (strText[i] != '-' || (i == 0 && bAllowNegative)) out += strText[i];
  return out;
}

BEGIN_MESSAGE_MAP(CLombInplaceEdit, CXTPReportInplaceEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CLombInplaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!LombEditAcceptsChar(GetEditText(), nChar, m_nDecimals)) return;
  CXTPReportInplaceEdit::OnChar(nChar, nRepCnt, nFlags);
}

namespace {

const COrder* RowOrderOf(const CXTPReportRecordItem* item) {
  auto* row = item != nullptr ? dynamic_cast<ITradeRow*>(item->GetRecord()) : nullptr;
  return row != nullptr ? row->GetOrder() : nullptr;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Both rows' orders ranked; 0 without both.
template <class Rank>
int CompareRanks(const CXTPReportRecordItem* a, const CXTPReportRecordItem* b, Rank rank) {
  const COrder* x = RowOrderOf(a);
  const COrder* y = RowOrderOf(b);
  return x != nullptr && y != nullptr ? Sign(rank(*x) - rank(*y)) : 0;
}

}  // namespace

// ---- Combo cells ----

CString CLombRecItemCombo::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn != nullptr)
    if (CXTPReportRecordItemConstraint* c = pColumn->GetEditOptions()->FindConstraint((DWORD_PTR)m_nValue))
      return c->m_strConstraint;
  return CLombBaseRecItem::GetCaption(pColumn);
}

int CLombRecItemCombo::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return 0;
  CDC* dc = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  XTP_REPORTRECORDITEM_METRICS metrics;
  metrics.strText = GetCaption(pDrawArgs->pColumn);
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) dc->FillSolidRect(cell, metrics.clrBackground);
  const BOOL live = m_bEnabled && (pDrawArgs->pColumn == nullptr || pDrawArgs->pColumn->IsEditable());
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  CFont* old = dc->SelectObject(metrics.pFont != nullptr ? metrics.pFont : &pm->m_fontText);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(live ? (metrics.clrForeground != XTP_REPORT_COLOR_DEFAULT ? metrics.clrForeground : pm->m_clrWindowText)
                        : ::GetSysColor(COLOR_GRAYTEXT));
  CRect text = cell;
  text.DeflateRect(2, 0);
  const int align = pDrawArgs->pColumn != nullptr ? pDrawArgs->pColumn->GetAlignment() : DT_LEFT;
  if ((align & (DT_CENTER | DT_RIGHT)) != 0) text.right -= 17;
  dc->DrawText(metrics.strText, text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  const int width = dc->GetTextExtent(metrics.strText).cx;
  dc->SelectObject(old);
  m_rcButton = CRect(cell.right - 16, cell.top, cell.right + 1, cell.bottom - 2);
  dc->FillSolidRect(m_rcButton, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF glyph = m_bEnabled && m_bButtonShown ? ::GetSysColor(COLOR_BTNTEXT) : ::GetSysColor(COLOR_GRAYTEXT);
  const int cx = (m_rcButton.left + m_rcButton.right) / 2, cy = (m_rcButton.top + m_rcButton.bottom) / 2;
  for (int i = 0; i <= 3; ++i) dc->FillSolidRect(cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, glyph);
  if (m_bDropPending) dc->Draw3dRect(m_rcButton, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_WINDOW));
  else dc->Draw3dRect(m_rcButton, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
  return width;
}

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
  if (m_bDropPending && ((pClickArgs->pColumn != nullptr && !pClickArgs->pColumn->IsEditable()) || !IsEditable())) {
    m_bDropPending = FALSE;
    if (pClickArgs->pControl != nullptr) pClickArgs->pControl->RedrawControl();
  }
  CLombBaseRecItem::OnClick(pClickArgs);
}

void CLombRecItemCombo::OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) {
  CXTPReportColumn* col = pItemArgs != nullptr ? pItemArgs->pColumn : nullptr;
  CXTPReportRecordItemConstraint* c = col != nullptr ? col->GetEditOptions()->FindConstraint(szText) : nullptr;
  if (c == nullptr && GetEditOptions(nullptr) != nullptr) c = GetEditOptions(nullptr)->FindConstraint(szText);
  if (c != nullptr) m_nValue = (UINT)c->m_dwData;
}

void CLombRecItemCombo::OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint) {
  if (pConstraint == nullptr) return;
  m_nValue = (UINT)pConstraint->m_dwData;
  if (pItemArgs != nullptr && pItemArgs->pControl != nullptr) {
    CPoint zero(0, 0);
    pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
    pItemArgs->pControl->RedrawControl();
  }
}

int CLombRecItemCombo::GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) {
  if (pDC == nullptr || pColumn == nullptr) return 0;
  return std::max<int>(nWidth, nChars * pDC->GetTextExtent("\xE5\x9C\x8B").cx + 17);
}

CString CLombRecItemComboOT::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr || m_nValue > 6) return CString();
  return TradeString(kStrOTFirst + m_nValue);
}

int CLombRecItemComboOT::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  return CompareRanks(this, pItem, [](const COrder& o) { return o.OT == 0 ? 0 : o.OT == 5 ? 1 : o.OT == 6 ? 2 : -1; });
}

CString CLombRecItemComboTT::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
  switch (m_nValue) {
    case 0: return TradeString(kStrTTCash);
    case 1: return TradeString(kStrTTOdd);
    case 2: return TradeString(kStrTTAfterHours);
    case 11: return TradeString(kStrTTBlock);
    default: return CString();
  }
}

int CLombRecItemComboTT::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
  return CompareRanks(this, pItem, [](const COrder& o) { return o.TT == 0 ? 0 : o.TT == 1 ? 2 : o.TT == 2 ? 1 : -1; });
}

CString CLombRecItemComboCond::GetCaption(CXTPReportColumn* pColumn) {
  if (pColumn == nullptr) return CString();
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
  if (s.Find('.') >= 0) {
    s.TrimRight('0');
    s.TrimRight('.');
  }
  return s;
}

void CLombRecItemEdit::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  m_dValue = std::strtod(szText != nullptr ? szText : "", nullptr);
}

void CLombRecItemEdit::OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  if (pItemArgs == nullptr || pItemArgs->pControl == nullptr || pItemArgs->pColumn == nullptr) return;
  CXTPReportInplaceEdit* edit = pItemArgs->pControl->GetInplaceEdit();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() != this) return;
  if (pItemArgs->pColumn->GetEditOptions()->m_bConstraintEdit) {
    CLombBaseRecItem::OnValidateEdit(pItemArgs);
    return;
  }
  auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit);
  BOOL changed = lomb != nullptr && lomb->m_bPickerUpdate;
  CString text = edit->GetEditText();
  const CString stripped = LombStripMinus(text, m_bAllowNegative);
  if (stripped != text) {
    edit->SetEditText(stripped);
    edit->SendMessage(EM_SETSEL, (WPARAM)stripped.GetLength(), (LPARAM)stripped.GetLength());
    text = stripped;
  }
  if (GetCaption(pItemArgs->pColumn) != text) {
    OnEditChanged(pItemArgs, text);
    changed = TRUE;
  }
  if (!changed) return;
  CPoint zero(0, 0);
  pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, &zero);
  pItemArgs->pControl->RedrawControl();
}
