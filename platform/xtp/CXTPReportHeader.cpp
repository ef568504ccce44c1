#include "platform/xtp/CXTPReportHeader.h"

#include <algorithm>

#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CXTPReportHeader, CCmdTarget)

CXTPReportHeader::CXTPReportHeader() = default;

CXTPReportHeader::CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : m_pControl(pControl), m_pColumns(pColumns) {}

CXTPReportHeader::~CXTPReportHeader() = default;

void CXTPReportHeader::SetControl(CXTPReportControl* pControl, CXTPReportColumns* pColumns) {
  m_pControl = pControl;
  m_pColumns = pColumns;
}

void CXTPReportHeader::Draw(CDC* pDC, CRect rcHeader, int nLeftOffset) {
  if (!m_pControl || !m_pColumns || rcHeader.IsRectEmpty()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(rcHeader);
  pm->FillHeaderControl(pDC, rcHeader);
  int x = rcHeader.left - nLeftOffset;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc(x, rcHeader.top, x + col->GetWidth(), rcHeader.bottom);
    col->SetRect(rc);
    x = rc.right;
    if (rc.right > rcHeader.left && rc.left < rcHeader.right) pm->DrawColumn(pDC, col, this, rc);
  }
  if (m_bMoving && m_nDropIndex >= 0) {
    // The drop mark: a bar on the divider the column lands at.
    int markX = x;
    for (int i = m_nDropIndex; i < m_pColumns->GetCount(); ++i)
      if (m_pColumns->GetAt(i)->IsVisible()) {
        markX = m_pColumns->GetAt(i)->GetRect().left;
        break;
      }
    pDC->FillSolidRect(CRect(markX - 1, rcHeader.top, markX + 2, rcHeader.bottom), ::GetSysColor(COLOR_HIGHLIGHT));
  }
  pDC->RestoreDC(saved);
}

void CXTPReportHeader::DrawGroupByControl(CDC* pDC, CRect rcGroupBy) {
  if (!m_pControl || rcGroupBy.IsRectEmpty()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  pm->FillGroupByControl(pDC, rcGroupBy);
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  if (groups->GetCount() == 0) {
    pm->DrawGroupByPrompt(pDC, rcGroupBy);
    return;
  }
  // One caption box per group column, each a step lower and further right.
  CFont* old = pDC->SelectObject(&pm->m_fontCaption);
  int x = rcGroupBy.left + 6, y = rcGroupBy.top + 3;
  const int h = std::max(8, (int)rcGroupBy.Height() - 10);
  for (int i = 0; i < groups->GetCount(); ++i) {
    CXTPReportColumn* col = groups->GetAt(i);
    int w = pDC->GetTextExtent(col->GetCaption()).cx + 12;
    CRect box(x, y, x + w, y + h);
    pDC->FillSolidRect(box, pm->m_clrHeaderControl);
    pDC->Draw3dRect(box, pm->m_clrControlDark, pm->m_clrControlDark);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pm->m_clrCaptionText);
    CRect text = box;
    text.DeflateRect(6, 0);
    pDC->DrawText(col->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    x = box.right + 4;
    y += 4;
  }
  pDC->SelectObject(old);
}

void CXTPReportHeader::DrawFooter(CDC* pDC, CRect rcFooter, int) {
  if (!m_pControl || rcFooter.IsRectEmpty()) return;
  m_pControl->GetPaintManager()->FillFooter(pDC, rcFooter);
}

CXTPReportColumn* CXTPReportHeader::HitTest(CPoint pt) const {
  if (!m_pControl || !m_pColumns || !m_pControl->GetHeaderRect().PtInRect(pt)) return nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (col->IsVisible() && col->GetRect().PtInRect(pt)) return col;
  }
  return nullptr;
}

CXTPReportColumn* CXTPReportHeader::HitTestResize(CPoint pt) const {
  if (!m_pControl || !m_pColumns || !m_bAllowColumnResize || !m_pControl->GetHeaderRect().PtInRect(pt)) return nullptr;
  // The rightmost divider wins where two are within reach (a column shrunk to nothing).
  CXTPReportColumn* found = nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible() || !col->IsResizable()) continue;
    if (std::abs(pt.x - col->GetRect().right) <= kResizeGrip) found = col;
  }
  return found;
}

void CXTPReportHeader::OnLButtonDown(CPoint point) {
  if (CXTPReportColumn* col = HitTestResize(point)) {
    m_pResizeColumn = col;
    m_nResizeStartX = point.x;
    m_nResizeStartWidth = col->GetWidth();
    return;
  }
  m_pDragColumn = HitTest(point);
  m_bMoving = FALSE;
  m_nDragStartX = point.x;
  if (m_pDragColumn) m_pControl->RedrawControl();
}

int CXTPReportHeader::DropIndexAt(CPoint point) const {
  int last = -1;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc = col->GetRect();
    if (point.x < rc.left + rc.Width() / 2) return i;
    last = i;
  }
  return last + 1;
}

void CXTPReportHeader::OnMouseMove(UINT, CPoint point) {
  if (m_pDragColumn && !m_pResizeColumn) {
    if (!m_bMoving && m_bAllowColumnReorder && std::abs(point.x - m_nDragStartX) >= kDragStart) m_bMoving = TRUE;
    if (!m_bMoving) return;
    int drop = DropIndexAt(point);
    if (drop != m_nDropIndex) {
      m_nDropIndex = drop;
      m_pControl->RedrawControl();
    }
    return;
  }
  if (!m_pResizeColumn) return;
  int width = std::max(m_pResizeColumn->GetMinWidth(), m_nResizeStartWidth + point.x - m_nResizeStartX);
  if (width == m_pResizeColumn->GetWidth()) return;
  m_pResizeColumn->SetWidth(width);
  m_pControl->AdjustLayout();
  m_pControl->AdjustScrollBars();
  m_pControl->RedrawControl();
}

void CXTPReportHeader::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pResizeColumn) {
    CXTPReportColumn* col = m_pResizeColumn;
    m_pResizeColumn = nullptr;
    if (col->GetWidth() != m_nResizeStartWidth) {
      if (m_bAutoColumnSizing) {
        // The column keeps its new width; the other auto-size columns take up the difference.
        m_pControl->AdjustLayout();
      }
      m_pControl->SendMessageToParent(nullptr, nullptr, col, XTP_NM_REPORT_COLUMNWIDTHCHANGED, nullptr);
    }
    return;
  }
  CXTPReportColumn* pressed = m_pDragColumn;
  m_pDragColumn = nullptr;
  if (!pressed) return;
  if (m_bMoving) {
    m_bMoving = FALSE;
    int from = m_pColumns->IndexOf(pressed), to = DropIndexAt(point);
    m_nDropIndex = -1;
    if (to > from) --to;  // the column leaves its place first
    if (from >= 0 && to != from) {
      m_pColumns->ChangeColumnOrder(to, from);
      m_pControl->AdjustLayout();
      m_pControl->AdjustScrollBars();
      m_pControl->RedrawControl();
      m_pControl->SendMessageToParent(nullptr, nullptr, pressed, XTP_NM_REPORT_COLUMNORDERCHANGED, nullptr);
    } else {
      m_pControl->RedrawControl();
    }
    return;
  }
  m_pControl->RedrawControl();
  if (HitTest(point) != pressed || !m_bAllowColumnSort || !pressed->IsSortable()) return;
  OnColumnClick(pressed, (nFlags & MK_SHIFT) != 0);
}

void CXTPReportHeader::OnColumnClick(CXTPReportColumn* pColumn, BOOL bAdd) {
  CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
  if (m_pColumns->GetGroupsOrder()->IndexOf(pColumn) >= 0) {
    // A column the rows are grouped by orders its groups: the click flips their direction.
    pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
  } else if (order->GetCount() > 0 && order->GetAt(0) == pColumn) {
    pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
  } else if (bAdd && order->IndexOf(pColumn) >= 0) {
    pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
  } else {
    if (!bAdd) order->Clear();
    order->Add(pColumn, TRUE);
  }
  m_pControl->Populate();
  m_pControl->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
}

void CXTPReportHeader::OnLButtonDblClk(CPoint point) {
  if (CXTPReportColumn* col = HitTestResize(point)) {
    BestFit(col);
    m_pControl->SendMessageToParent(nullptr, nullptr, col, XTP_NM_REPORT_COLUMNWIDTHCHANGED, nullptr);
  }
}

void CXTPReportHeader::OnContextMenu(CPoint ptClick) {
  if (!m_pControl) return;
  CPoint screen = ptClick;
  m_pControl->ClientToScreen(&screen);
  m_pControl->SendMessageToParent(nullptr, nullptr, HitTest(ptClick), XTP_NM_REPORT_HEADER_RCLICK, &screen);
}

void CXTPReportHeader::CancelMouseMode() {
  m_pResizeColumn = nullptr;
  m_pDragColumn = nullptr;
  m_bMoving = FALSE;
  m_nDropIndex = -1;
}

void CXTPReportHeader::SetAutoColumnSizing(BOOL bAutoColumnSizing) {
  m_bAutoColumnSizing = bAutoColumnSizing;
  if (m_pControl && m_pControl->GetSafeHwnd()) {
    m_pControl->AdjustLayout();
    m_pControl->AdjustScrollBars();
    m_pControl->RedrawControl();
  }
}

int CXTPReportHeader::GetWidth() const {
  int w = 0;
  if (!m_pColumns) return 0;
  for (int i = 0; i < m_pColumns->GetCount(); ++i)
    if (m_pColumns->GetAt(i)->IsVisible()) w += m_pColumns->GetAt(i)->GetWidth();
  return w;
}

void CXTPReportHeader::AdjustColumnsWidth(int nTotalWidth) {
  if (!m_bAutoColumnSizing || !m_pColumns || nTotalWidth <= 0) return;
  std::vector<CXTPReportColumn*> flexible;
  int fixed = 0, flexWidth = 0;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    if (col->IsAutoSize() && col != m_pResizeColumn) {
      flexible.push_back(col);
      flexWidth += col->GetWidth();
    } else {
      fixed += col->GetWidth();
    }
  }
  if (flexible.empty()) return;
  int room = std::max(0, nTotalWidth - fixed);
  if (room == flexWidth) return;
  // Shares in proportion to the present widths; the last column takes the rounding.
  int given = 0;
  for (size_t i = 0; i < flexible.size(); ++i) {
    CXTPReportColumn* col = flexible[i];
    int w;
    if (i + 1 == flexible.size()) {
      w = room - given;
    } else if (flexWidth > 0) {
      w = static_cast<int>(static_cast<long long>(col->GetWidth()) * room / flexWidth);
    } else {
      w = room / static_cast<int>(flexible.size());
    }
    w = std::max(w, col->GetMinWidth());
    col->SetWidth(w);
    given += col->GetWidth();
  }
}

void CXTPReportHeader::BestFit(CXTPReportColumn* pColumn) {
  if (!pColumn || !m_pControl || !m_pControl->GetSafeHwnd()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  CClientDC dc(m_pControl);
  CFont* old = dc.SelectObject(&pm->m_fontCaption);
  int width = dc.GetTextExtent(pColumn->GetCaption()).cx + 8 + (pColumn->HasSortTriangle() ? 14 : 0);
  dc.SelectObject(&pm->m_fontText);
  CXTPReportRows* rows = m_pControl->GetRows();
  // In virtual mode the captions of the rows on screen stand for all.
  int first = 0, last = rows->GetCount();
  if (m_pControl->IsVirtualMode()) {
    first = m_pControl->GetTopRowIndex();
    last = std::min(last, first + m_pControl->GetReportAreaRows(first, TRUE) + 1);
  }
  for (int i = first; i < last; ++i) {
    CXTPReportRow* row = rows->GetAt(i);
    CXTPReportRecordItem* item = row && row->GetRecord() ? row->GetRecord()->GetItem(pColumn) : nullptr;
    if (!item) continue;
    int w = dc.GetTextExtent(item->GetCaption(pColumn)).cx + 6;
    if (item->GetHasCheckbox()) w += 18;
    if (pColumn == m_pColumns->GetFirstVisibleColumn() || pColumn->IsTreeColumn())
      w += (row->GetTreeDepth() + (row->HasChildren() || row->GetTreeDepth() > 0 ? 1 : 0)) * pm->m_nTreeIndent;
    width = std::max(width, w);
  }
  dc.SelectObject(old);
  pColumn->SetWidth(std::max(width, pColumn->GetMinWidth()));
  m_pControl->AdjustLayout();
  m_pControl->AdjustScrollBars();
  m_pControl->RedrawControl();
}
