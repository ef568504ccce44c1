/*
 * Paints a report's column header and group-by area, and turns mouse input on them into sorting,
 * resizing, reordering and grouping. OnLButtonDown chooses between a column to resize and a
 * pressed column; OnMouseMove and OnLButtonUp then act on that choice, and a press becomes a drag
 * only once m_bMoving is set. Draw stores a rectangle in each visible column, which the header hit
 * tests and drop positions read back. Group boxes are not stored: GetGroupBoxRects computes them
 * afresh for painting and hit testing alike, so the two agree.
 */
#include "platform/xtp/CXTPReportHeader.h"

#include <algorithm>

#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

// Creation by runtime class goes through the default constructor, which leaves both pointers null
// until SetControl is called.
IMPLEMENT_DYNCREATE(CXTPReportHeader, CCmdTarget)

CXTPReportHeader::CXTPReportHeader() = default;

CXTPReportHeader::CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : m_pControl(pControl), m_pColumns(pColumns) {}

// The control and the column list are borrowed pointers; nothing is deleted here.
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
  // Scrolling shifts the cells left: with the header at 0, an offset of 30 and widths 100 and 50,
  // the cells span -30 to 70 and 70 to 120.
  int x = rcHeader.left - nLeftOffset;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc(x, rcHeader.top, x + col->GetWidth(), rcHeader.bottom);
    // Stored even for a column scrolled out of view, because HitTest, HitTestResize and
    // DropIndexAt work from these rectangles.
    col->SetRect(rc);
    x = rc.right;
    if (rc.right > rcHeader.left && rc.left < rcHeader.right) pm->DrawColumn(pDC, col, this, rc);
  }
  // The drop index may name a hidden column, so the mark takes the left edge of the first visible
  // column from there on. With none left it stays at x, the right end of the last visible column.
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

void CXTPReportHeader::DrawGroupDropMark(CDC* pDC, CRect rcGroupBy, const std::vector<CRect>& boxes) {
  if (!m_bMoving || m_nGroupDropIndex < 0) return;
  const size_t at = static_cast<size_t>(m_nGroupDropIndex);
  // Boxes stand 4 pixels apart, so 2 pixels before a box or after the last one is the middle of a
  // gap. An index past the last box means the end of the order.
  const int x = at < boxes.size() ? boxes[at].left - 2 : boxes.empty() ? rcGroupBy.left + 4 : boxes.back().right + 2;
  pDC->FillSolidRect(CRect(x - 1, rcGroupBy.top + 2, x + 2, rcGroupBy.bottom - 2), ::GetSysColor(COLOR_HIGHLIGHT));
}

void CXTPReportHeader::DrawGroupByControl(CDC* pDC, CRect rcGroupBy) {
  if (!m_pControl || rcGroupBy.IsRectEmpty()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  pm->FillGroupByControl(pDC, rcGroupBy);
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  if (groups->GetCount() == 0) {
    pm->DrawGroupByPrompt(pDC, rcGroupBy);
    // With no boxes the mark falls back to 4 pixels inside the area's left edge.
    DrawGroupDropMark(pDC, rcGroupBy, {});
    return;
  }
  // One caption box per group column, each a step lower and further right.
  CFont* old = pDC->SelectObject(&pm->m_fontCaption);
  const std::vector<CRect> boxes = GetGroupBoxRects();
  for (int i = 0; i < groups->GetCount() && i < static_cast<int>(boxes.size()); ++i) {
    CXTPReportColumn* col = groups->GetAt(i);
    const CRect box = boxes[static_cast<size_t>(i)];
    pDC->FillSolidRect(box, pm->m_clrHeaderControl);
    pDC->Draw3dRect(box, pm->m_clrControlDark, pm->m_clrControlDark);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pm->m_clrCaptionText);
    CRect text = box;
    // These 6 pixels on each side are the 12 that GetGroupBoxRects adds to the caption's width.
    text.DeflateRect(6, 0);
    pDC->DrawText(col->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
  DrawGroupDropMark(pDC, rcGroupBy, boxes);
}

// Lays the boxes out from the caption widths. For a 50 pixel caption the first box spans 6 to 68
// from the area's left edge, and the next starts at 72, 4 pixels lower. The result is empty when
// the area is not shown.
std::vector<CRect> CXTPReportHeader::GetGroupBoxRects() const {
  std::vector<CRect> boxes;
  if (!m_pControl || !m_pColumns) return boxes;
  const CRect area = m_pControl->GetGroupByRect();
  if (area.IsRectEmpty()) return boxes;
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  HDC screen = ::GetDC(nullptr);
  // Measured with the same font DrawGroupByControl paints with, otherwise the captions would not
  // fit their boxes. The old font goes back before the screen DC is released.
  HGDIOBJ old = ::SelectObject(screen, m_pControl->GetPaintManager()->m_fontCaption.GetSafeHandle());
  int x = area.left + 6, y = area.top + 3;
  const int h = std::max(8, static_cast<int>(area.Height()) - 10);
  for (int i = 0; i < groups->GetCount(); ++i) {
    const CString caption = groups->GetAt(i)->GetCaption();
    SIZE sz = {};
    ::GetTextExtentPoint32A(screen, caption, caption.GetLength(), &sz);
    boxes.emplace_back(x, y, x + sz.cx + 12, y + h);
    x += sz.cx + 12 + 4;
    y += 4;
  }
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return boxes;
}

// Gives the first box whose centre lies right of the point, or the box count when there is none.
// With a single box from 6 to 68 (centre 37), x = 30 gives 0 and x = 40 gives 1; with no boxes the
// result is 0.
int CXTPReportHeader::GroupDropIndexAt(CPoint point) const {
  const std::vector<CRect> boxes = GetGroupBoxRects();
  for (size_t i = 0; i < boxes.size(); ++i)
    if (point.x < boxes[i].CenterPoint().x) return static_cast<int>(i);
  return static_cast<int>(boxes.size());
}

void CXTPReportHeader::DrawFooter(CDC* pDC, CRect rcFooter, int) {
  if (!m_pControl || rcFooter.IsRectEmpty()) return;
  m_pControl->GetPaintManager()->FillFooter(pDC, rcFooter);
}

// The header rectangle is checked first because the stored rectangles of scrolled columns can
// reach beyond it.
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
    // The grip reaches to both sides, so a point just inside the next column still finds this
    // divider.
    if (std::abs(pt.x - col->GetRect().right) <= kResizeGrip) found = col;
  }
  return found;
}

void CXTPReportHeader::OnLButtonDown(CPoint point) {
  m_bFromGroupBy = FALSE;
  m_nGroupDropIndex = -1;
  // The group-by area is handled first and returns. A press between its boxes leaves m_pDragColumn
  // null, so the later move and release do nothing.
  if (m_pControl && m_pControl->GetGroupByRect().PtInRect(point)) {
    // A group box: dragged it moves or ungroups its column, clicked it turns its groups around.
    const std::vector<CRect> boxes = GetGroupBoxRects();
    m_pDragColumn = nullptr;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].PtInRect(point)) m_pDragColumn = m_pColumns->GetGroupsOrder()->GetAt(static_cast<int>(i));
    m_bFromGroupBy = m_pDragColumn != nullptr;
    m_bMoving = FALSE;
    m_nDragStartX = point.x;
    m_nDragStartY = point.y;
    return;
  }
  // The divider is tried before the caption, since the points around it also lie inside a caption
  // cell and would otherwise start a drag.
  if (CXTPReportColumn* col = HitTestResize(point)) {
    m_pResizeColumn = col;
    m_nResizeStartX = point.x;
    m_nResizeStartWidth = col->GetWidth();
    return;
  }
  m_pDragColumn = HitTest(point);
  m_bMoving = FALSE;
  m_nDragStartX = point.x;
  m_nDragStartY = point.y;
  if (m_pDragColumn) m_pControl->RedrawControl();
}

// Returns an index among all columns, hidden ones included. With A at 0 to 100, B hidden and C at
// 100 to 200, x = 40 gives 0, x = 120 gives 2 and x = 180 gives 3. With no visible column it is 0.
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
    const CRect groupBy = m_pControl->GetGroupByRect();
    const BOOL far = std::abs(point.x - m_nDragStartX) >= kDragStart || std::abs(point.y - m_nDragStartY) >= kDragStart;
    // With the group-by area shown, or for a box, movement in either direction starts the drag,
    // even when reordering is off. Otherwise only sideways movement does, and only if reordering
    // is allowed. Once started, the drag stays on even if the mouse returns to its starting point.
    if (!m_bMoving && far && (m_bFromGroupBy || !groupBy.IsRectEmpty() || (m_bAllowColumnReorder && std::abs(point.x - m_nDragStartX) >= kDragStart)))
      m_bMoving = TRUE;
    if (!m_bMoving) return;
    // Over the group-by area the mark goes between its boxes; a box taken out of the area shows
    // no mark (it ungroups); a caption elsewhere is reordered by its place across the header.
    const int groupDrop = groupBy.PtInRect(point) ? GroupDropIndexAt(point) : -1;
    const int drop = groupDrop >= 0 || m_bFromGroupBy || !m_bAllowColumnReorder ? -1 : DropIndexAt(point);
    // Redraws only when a mark changes place, not on every mouse message.
    if (drop != m_nDropIndex || groupDrop != m_nGroupDropIndex) {
      m_nDropIndex = drop;
      m_nGroupDropIndex = groupDrop;
      m_pControl->RedrawControl();
    }
    return;
  }
  if (!m_pResizeColumn) return;
  // Counted from the width and position at the press, so stopping at the minimum builds up no
  // error. A column 100 wide pressed at x = 300 is 80 wide at x = 280, or 90 if that is its
  // minimum.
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
    // A divider pressed and let go at the starting width sends the parent nothing.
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
  const CRect groupBy = m_pControl->GetGroupByRect();
  // A box always ends in EndGroupDrag, even as a plain click; a header caption does so only when
  // dragged and released over the group-by area.
  if (m_bFromGroupBy || (m_bMoving && groupBy.PtInRect(point))) {
    EndGroupDrag(pressed, point);
    return;
  }
  if (m_bMoving) {
    m_bMoving = FALSE;
    m_nGroupDropIndex = -1;
    if (!m_bAllowColumnReorder) {
      // Dragged towards the group-by area and let go elsewhere: nothing moves.
      m_nDropIndex = -1;
      m_pControl->RedrawControl();
      return;
    }
    int from = m_pColumns->IndexOf(pressed), to = DropIndexAt(point);
    m_nDropIndex = -1;
    // In A B C D, dropping A before D gives 3, which becomes 2 once A is taken out: B C A D. A
    // drop on the column's own left half leaves it where it is.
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
  // A click counts only if the mouse is released over the same column it was pressed on.
  if (HitTest(point) != pressed || !m_bAllowColumnSort || !pressed->IsSortable()) return;
  OnColumnClick(pressed, (nFlags & MK_SHIFT) != 0);
}

// Finishes a press that began on a group box or a drag that ended over the group-by area: a click,
// a new place in the groups order, or an ungrouping.
void CXTPReportHeader::EndGroupDrag(CXTPReportColumn* pColumn, CPoint point) {
  // The state is copied and then reset first, so the redraws and the notification below find no
  // drag in progress.
  const BOOL moved = m_bMoving, fromGroupBy = m_bFromGroupBy;
  m_bMoving = m_bFromGroupBy = FALSE;
  m_nDropIndex = m_nGroupDropIndex = -1;
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  if (!moved) {
    // A click on a box.
    m_pControl->RedrawControl();
    if (fromGroupBy && m_pControl->GetGroupByRect().PtInRect(point) && m_bAllowColumnSort) OnColumnClick(pColumn, FALSE);
    return;
  }
  // Stays -1 for a header caption that is not grouped yet; a caption already grouped is moved
  // rather than inserted twice.
  const int from = groups->IndexOf(pColumn);
  if (m_pControl->GetGroupByRect().PtInRect(point)) {
    int to = GroupDropIndexAt(point);
    // With groups A B C, dropping A between B and C gives 2, which becomes 1 after the removal: B
    // A C.
    if (from >= 0 && to > from) --to;  // it leaves its place first
    if (from == to) {
      m_pControl->RedrawControl();
      return;
    }
    if (from >= 0) groups->RemoveAt(from);
    groups->InsertAt(to, pColumn);
  } else {
    if (from < 0) {
      m_pControl->RedrawControl();
      return;
    }
    groups->RemoveAt(from);
  }
  // The rows are rebuilt on the new grouping before the parent is told, so its handler sees the
  // finished state.
  m_pControl->Populate();
  m_pControl->AdjustLayout();
  m_pControl->RedrawControl();
  m_pControl->SendMessageToParent(nullptr, nullptr, pColumn, XTP_NM_REPORT_GROUPORDERCHANGED, nullptr);
}

// With A and B in the sort order, a click on A flips A and keeps B, a click on B leaves B alone,
// and a Shift click on B flips B while A stays first. Grouped columns are tested first, so their
// clicks leave the sort order's membership untouched.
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
  // Finds nothing when resizing is switched off or the column is not resizable, so such columns
  // cannot be fitted this way either.
  if (CXTPReportColumn* col = HitTestResize(point)) {
    BestFit(col);
    m_pControl->SendMessageToParent(nullptr, nullptr, col, XTP_NM_REPORT_COLUMNWIDTHCHANGED, nullptr);
  }
}

void CXTPReportHeader::OnContextMenu(CPoint ptClick) {
  if (!m_pControl) return;
  CPoint screen = ptClick;
  m_pControl->ClientToScreen(&screen);
  // The column is null when the click misses every caption. The point is a local variable, so a
  // receiver that needs it later must copy it.
  m_pControl->SendMessageToParent(nullptr, nullptr, HitTest(ptClick), XTP_NM_REPORT_HEADER_RCLICK, &screen);
}

// Abandons a press or drag without moving, sorting or notifying. A width already set during a
// resize stays as it is.
void CXTPReportHeader::CancelMouseMode() {
  m_pResizeColumn = nullptr;
  m_pDragColumn = nullptr;
  m_bMoving = FALSE;
  m_bFromGroupBy = FALSE;
  m_nDropIndex = -1;
  m_nGroupDropIndex = -1;
}

void CXTPReportHeader::SetAutoColumnSizing(BOOL bAutoColumnSizing) {
  m_bAutoColumnSizing = bAutoColumnSizing;
  // Before the control has a window only the flag is stored.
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
    // The column being resized counts as fixed, so the sharing does not work against the mouse.
    if (col->IsAutoSize() && col != m_pResizeColumn) {
      flexible.push_back(col);
      flexWidth += col->GetWidth();
    } else {
      fixed += col->GetWidth();
    }
  }
  if (flexible.empty()) return;
  int room = std::max(0, nTotalWidth - fixed);
  // The widths already fill the room, so they are left alone and repeated calls cause no rounding
  // drift.
  if (room == flexWidth) return;
  // Shares in proportion to the present widths; the last column takes the rounding.
  int given = 0;
  for (size_t i = 0; i < flexible.size(); ++i) {
    CXTPReportColumn* col = flexible[i];
    int w;
    if (i + 1 == flexible.size()) {
      w = room - given;
    } else if (flexWidth > 0) {
      // With a total of 500, a fixed column of 100 and flexible ones of 100 and 200, the room is
      // 400: the first gets 100 * 400 / 300 = 133 and the last 267. The product is taken in 64
      // bits so that it cannot overflow an int.
      w = static_cast<int>(static_cast<long long>(col->GetWidth()) * room / flexWidth);
    } else {
      // All flexible columns have zero width, so there is no proportion to follow and they share
      // equally.
      w = room / static_cast<int>(flexible.size());
    }
    // Minimum widths win over the shares, so the columns together can end up wider than the total.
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
  // The caption's own width is the starting point, so a column without cells still fits its
  // heading.
  int width = dc.GetTextExtent(pColumn->GetCaption()).cx + 8 + (pColumn->HasSortTriangle() ? 14 : 0);
  dc.SelectObject(&pm->m_fontText);
  CXTPReportRows* rows = m_pControl->GetRows();
  // In virtual mode the captions of the rows on screen stand for all.
  int first = 0, last = rows->GetCount();
  if (m_pControl->IsVirtualMode()) {
    first = m_pControl->GetTopRowIndex();
    // Takes one row beyond the count for the report area, but never runs past the last row.
    last = std::min(last, first + m_pControl->GetReportAreaRows(first, TRUE) + 1);
  }
  for (int i = first; i < last; ++i) {
    CXTPReportRow* row = rows->GetAt(i);
    // Rows without a record, or without an item for this column, do not affect the width.
    CXTPReportRecordItem* item = row && row->GetRecord() ? row->GetRecord()->GetItem(pColumn) : nullptr;
    if (!item) continue;
    int w = dc.GetTextExtent(item->GetCaption(pColumn)).cx + 6;
    if (item->GetHasCheckbox()) w += 18;
    // Only the column that shows the tree needs room for it. A row at depth 2 adds three indents,
    // a top-level row with children one, and a top-level row without children none.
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
