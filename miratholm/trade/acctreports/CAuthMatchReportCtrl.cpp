#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"

#include <algorithm>
#include <vector>

#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CAuthMatchReportCtrl, CXTPReportControl)
IMPLEMENT_DYNCREATE(CMiratReportPaintManager, CLombRepPaintMgr)
IMPLEMENT_DYNCREATE(CAuthMatchReportRecordItemText, CXTPReportRecordItemText)

int CAuthMatchReportRecordItemText::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  const auto* other = dynamic_cast<const CAuthMatchReportRecordItemText*>(pItem);
  if (other == nullptr || m_dNumber == kNoNumber || other->m_dNumber == kNoNumber)
    return CXTPReportRecordItemText::Compare(pColumn, pItem);
  return m_dNumber < other->m_dNumber ? -1 : m_dNumber > other->m_dNumber ? 1 : 0;
}

void CAuthMatchReportRecordItemText::SetColorIndex(int nIndex) {
  m_nColorIndex = nIndex;
  if (m_bColored && nIndex >= 0 && static_cast<size_t>(nIndex) < m_textColors.size())
    SetTextColor(m_textColors[static_cast<size_t>(nIndex)]);
}

void CAuthMatchReportRecordItemText::SetIndexedTextColor(COLORREF clr) {
  if (m_nColorIndex < 0) return;
  const size_t at = static_cast<size_t>(m_nColorIndex);
  if (m_textColors.size() <= at) m_textColors.resize(at + 1, 0);
  m_textColors[at] = clr;
  m_bColored = true;
  SetTextColor(clr);
}

COLORREF CAuthMatchReportRecordItemText::TextColorFor(COLORREF clrRow) const {
  if (!m_bColored || m_nColorIndex < 0 || static_cast<size_t>(m_nColorIndex) >= m_textColors.size()) return clrRow;
  return m_textColors[static_cast<size_t>(m_nColorIndex)];
}

void CAuthMatchReportRecordItemText::SetStyleTextColors(const COLORREF (&colors)[2], int nStyle) {
  for (int style = 0; style < 2; ++style) {
    m_nColorIndex = style;
    SetIndexedTextColor(colors[style]);
  }
  SetColorIndex(nStyle);
}

void CAuthMatchReportRecordItemText::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                   XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (pDrawArgs != nullptr && pDrawArgs->pDC != nullptr && pMetrics != nullptr) {
    pMetrics->clrForeground = TextColorFor(pMetrics->clrForeground);
    pDrawArgs->pDC->SetTextColor(pMetrics->clrForeground);
  }
  CXTPReportRecordItemText::OnDrawCaption(pDrawArgs, pMetrics);
}

namespace {

constexpr int kMargin = 14;

void Widest(CDC* pDC, CXTPReportRecords* records, CXTPReportColumn* col, int* width) {
  if (records == nullptr) return;
  for (int i = 0; i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    if (rec == nullptr) continue;
    if (CXTPReportRecordItem* item = rec->GetItem(col)) {
      const CString text = item->GetCaption(col);
      if (!text.IsEmpty()) *width = std::max<int>(*width, pDC->GetTextExtent(text).cx + kMargin);
    }
    // A group's rows are indented under it.
    if (rec->HasChildren()) {
      int inner = 0;
      Widest(pDC, rec->GetChilds(), col, &inner);
      *width = std::max(*width, inner + 16);
    }
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CAuthMatchReportCtrl, CXTPReportControl)
ON_WM_KEYDOWN()
ON_WM_LBUTTONUP()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

int CAuthMatchReportCtrl::MeasureColumn(CDC* pDC, CXTPReportColumn* col) const {
  int width = pDC->GetTextExtent(col->GetCaption()).cx + kMargin;
  Widest(pDC, GetRecords(), col, &width);
  return width;
}

void CAuthMatchReportCtrl::BestFitColumns(BOOL bFill, int nItemIndex, int nMinWidth) {
  CRect client;
  if (GetSafeHwnd() == nullptr) return;
  GetClientRect(&client);
  if (client.IsRectEmpty() || GetPaintManager() == nullptr) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetPaintManager()->GetTextFont());
  std::vector<CXTPReportColumn*> shown;
  std::vector<int> widths;
  for (int i = 0; i < GetColumns()->GetCount(); ++i) {
    CXTPReportColumn* col = GetColumns()->GetAt(i);
    if (col == nullptr || !col->IsVisible()) continue;
    shown.push_back(col);
    widths.push_back(MeasureColumn(&dc, col));
  }
  dc.SelectObject(old);
  if (shown.empty()) return;
  int used = 0;
  for (int w : widths) used += w;
  const int spare = client.Width() - used;
  if (spare <= 0) {
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->GetItemIndex() == nItemIndex) widths[i] = std::max(nMinWidth, widths[i] + spare);
  } else if (bFill) {
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) widths[static_cast<size_t>(i)] += spare / n + (i < spare % n ? 1 : 0);
  }
  BeginUpdate();
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->SetWidth(widths[i]);
  EndUpdate();
  AdjustLayout();
  RedrawControl();
}

void CAuthMatchReportCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A report is read, not edited: its keys move the view.
  struct Step {
    UINT key, message, code;
  };
  static constexpr Step kSteps[] = {{VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
                                    {VK_END, WM_VSCROLL, SB_BOTTOM},   {VK_HOME, WM_VSCROLL, SB_TOP},
                                    {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
                                    {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}};
  for (const Step& s : kSteps)
    if (s.key == nChar) SendMessage(s.message, MAKEWPARAM(s.code, 0), 0);
  (void)nRepCnt;
  (void)nFlags;
  Default();
}

void CAuthMatchReportCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (GetSafeHwnd() == nullptr) return;
  CXTPReportControl::OnLButtonUp(nFlags, point);
  CXTPReportHeader* header = GetReportHeader();
  if (GetSafeHwnd() != nullptr && header != nullptr && GetHeaderRect().PtInRect(point) && header->HitTest(point) != nullptr)
    SendNotifyMessage(kNmHeaderClicked);
}

void CAuthMatchReportCtrl::TellScrolled() {
  if (CWnd* parent = GetParent()) {
    parent->Invalidate(FALSE);
    parent->PostMessage(kMsgReportScrolled, 0, 0);
  }
}

void CAuthMatchReportCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CXTPReportControl::OnVScroll(nSBCode, nPos, pScrollBar);
  TellScrolled();
}

BOOL CAuthMatchReportCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL done = CXTPReportControl::OnMouseWheel(nFlags, zDelta, pt);
  TellScrolled();
  return done;
}

CMiratReportPaintManager::CMiratReportPaintManager() {
  SetHeaderColors(RGB(241, 242, 242), RGB(244, 247, 222));
  SetHeaderLineColor(RGB(0, 0, 0));
}

std::pair<COLORREF, COLORREF> CMiratReportPaintManager::SetRowBackColors(COLORREF clrEven, COLORREF clrOdd) {
  const std::pair<COLORREF, COLORREF> was{m_clrEven, m_clrOdd};
  m_clrEven = clrEven;
  m_clrOdd = clrOdd;
  return was;
}

int CMiratReportPaintManager::GetHeaderHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth) {
  const int one = CLombRepPaintMgr::GetHeaderHeight(pControl, pDC, nTotalWidth);
  const auto* tree = pControl != nullptr ? dynamic_cast<const CTreeReportHeader*>(pControl->GetReportHeader()) : nullptr;
  return tree != nullptr ? one * std::max(1, tree->GetDepth()) : one;
}

void CMiratReportPaintManager::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
  const COLORREF back = pRow != nullptr && pRow->GetIndex() % 2 != 0 ? m_clrOdd : m_clrEven;
  if (back == (COLORREF)-1) return CLombRepPaintMgr::FillRow(pDC, pRow, rcRow);
  pDC->FillSolidRect(rcRow, back);
}
