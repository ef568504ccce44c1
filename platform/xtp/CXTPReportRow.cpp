/*
 * Lays out, draws and hit-tests the rows of the report, and keeps the row collections and the
 * selection. Draw records the rectangle a row was given, and HitTest, GetItemRect, the tool tip
 * and the click handlers work from that record, so a row has to be drawn before it can answer for
 * a point. Columns are walked left to right by summing the widths of the visible ones, shifted by
 * the horizontal scroll offset. Selection and focus are held as displayed indexes rather than row
 * pointers, which lets one shared row object stand for every index in virtual mode. Changes of
 * expansion or selection are passed to the control, which refreshes its list or reacts.
 */
#include "platform/xtp/CXTPReportRow.h"

#include <algorithm>

#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

// The tree column: the first visible column unless one is marked.
CXTPReportColumn* TreeColumn(CXTPReportColumns* cols) {
  // A marked column counts only while it is visible; when it is hidden, the tree moves to the
  // first visible column.
  for (int i = 0; i < cols->GetCount(); ++i)
    if (cols->GetAt(i)->IsVisible() && cols->GetAt(i)->IsTreeColumn()) return cols->GetAt(i);
  return cols->GetFirstVisibleColumn();
}

}  // namespace

CXTPReportRow::CXTPReportRow() = default;

// The child collection is created as an owning one, so deleting a row deletes its whole subtree.
// The control and the record are only pointed at and outlive the row.
CXTPReportRow::~CXTPReportRow() { delete m_pChilds; }

void CXTPReportRow::InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord) {
  m_pControl = pControl;
  m_pRecord = pRecord;
}

CXTPReportRows* CXTPReportRow::GetChilds() {
  // Created on first use, so leaf rows carry no collection. HasChildren tests the pointer directly
  // to avoid this allocation.
  if (!m_pChilds) m_pChilds = new CXTPReportRows(TRUE);
  return m_pChilds;
}

BOOL CXTPReportRow::HasChildren() const { return m_pChilds && m_pChilds->GetCount() > 0; }

// The state lives in the record, not in the row, so a new row made for the same record comes up
// expanded or collapsed as before.
BOOL CXTPReportRow::IsExpanded() const { return m_pRecord && m_pRecord->IsExpanded(); }

void CXTPReportRow::SetExpanded(BOOL bExpanded) {
  if (!m_pRecord || !m_pControl) return;
  // BOOL is an int, so a caller may pass 2 for true; without this step the comparison below would
  // see 2 and TRUE as different states.
  bExpanded = bExpanded ? TRUE : FALSE;
  if (m_pRecord->IsExpanded() == bExpanded) return;
  m_pRecord->SetExpanded(bExpanded);
  // The displayed list is rebuilt before the parent is told, so a handler already sees the new
  // rows and indexes.
  m_pControl->RefreshDisplayedRows();
  m_pControl->SendMessageToParent(this, nullptr, nullptr, XTP_NM_REPORT_ROWEXPANDED, nullptr);
}

BOOL CXTPReportRow::IsSelected() const {
  // A row that is not displayed has index -1 and is never selected, whatever the set holds.
  return m_pControl && m_nIndex >= 0 && m_pControl->GetSelectedRows()->Contains(m_nIndex);
}

void CXTPReportRow::SetSelected(BOOL bSelected) {
  if (!m_pControl || m_nIndex < 0) return;
  if (bSelected) m_pControl->GetSelectedRows()->Add(this);
  else m_pControl->GetSelectedRows()->Remove(this);
}

BOOL CXTPReportRow::IsFocused() const { return m_pControl && m_nIndex >= 0 && m_pControl->GetFocusedRowIndex() == m_nIndex; }

void CXTPReportRow::EnsureVisible() {
  if (m_pControl) m_pControl->EnsureVisible(this);
}

int CXTPReportRow::GetHeight(CDC* pDC, int nWidth) {
  return m_pControl ? m_pControl->GetPaintManager()->GetRowHeight(pDC, this, nWidth) : 0;
}

void CXTPReportRow::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (!m_pControl || !pItemMetrics) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  // The metrics are built in layers, each able to overwrite the one before: defaults, item,
  // record, selection, then the parent's handler. Changing the order changes who wins; as it
  // stands, selection colours cover an item's own colours, and the parent has the last word.
  pItemMetrics->clrForeground = pm->m_clrWindowText;
  pItemMetrics->clrBackground = XTP_REPORT_COLOR_DEFAULT;
  if (pDrawArgs && pDrawArgs->pItem) pDrawArgs->pItem->GetItemMetrics(pDrawArgs, pItemMetrics);
  if (m_pRecord) m_pRecord->GetItemMetrics(pDrawArgs, pItemMetrics);
  if (IsSelected()) {
    // Edit mode counts as focus, so the row keeps its highlight colours while the control window
    // itself lacks the keyboard focus. Without either, the row takes the paler selection colours,
    // or keeps its unselected look when m_bHideSelection is set.
    BOOL focus = ::GetFocus() == m_pControl->GetSafeHwnd() || m_pControl->IsEditMode();
    if (focus) {
      pItemMetrics->clrBackground = pm->m_clrHighlight;
      pItemMetrics->clrForeground = pm->m_clrHighlightText;
    } else if (!pm->m_bHideSelection) {
      pItemMetrics->clrBackground = pm->m_clrSelectedRow;
      pItemMetrics->clrForeground = pm->m_clrSelectedRowText;
    }
  }
  XTP_NM_REPORTITEMMETRICS nm = {};
  nm.pDrawArgs = pDrawArgs;
  nm.pItemMetrics = pItemMetrics;
  m_pControl->SendNotifyMessage(XTP_NM_REPORT_GETITEMMETRICS, &nm.hdr);
}

void CXTPReportRow::Draw(CDC* pDC, CRect rcRow, int nLeftOffset) {
  if (!m_pControl) return;
  m_rcRow = rcRow;
  // Emptied on each draw, so a row that has lost its children does not keep a clickable button
  // from an earlier draw.
  m_rcCollapse.SetRectEmpty();
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  CXTPReportColumns* cols = m_pControl->GetColumns();
  pm->FillRow(pDC, this, rcRow);
  CXTPReportColumn* tree = TreeColumn(cols);
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pDC = pDC;
  args.pControl = m_pControl;
  args.pRow = this;
  // The last pixel row is the grid line; a preview line takes the part above it.
  const int preview = pm->GetPreviewHeight(pDC, this);
  int bottom = rcRow.bottom - 1 - preview;
  int x = rcRow.left - nLeftOffset;
  BOOL anyTree = m_pControl->GetRows()->IsVirtualMode() ? FALSE : TRUE;
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rcItem(x, rcRow.top, x + col->GetWidth(), bottom);
    // Advanced before the clipping test, so columns scrolled out of view still push the later ones
    // along. After the loop x is the right end of the last visible column, which bounds the focus
    // rectangle.
    x = rcItem.right;
    if (rcItem.right <= rcRow.left || rcItem.left >= rcRow.right) continue;
    if (col == tree && anyTree && (m_nRowLevel > 0 || HasChildren() || m_pControl->GetPlainTreeHasChildren())) {
      // With a tree indent of 16, a row at level 1 is indented by 32. Its 9 pixel button starts at
      // 16 + (16 - 9) / 2 = 19 from the cell's left, inside the second indent step.
      int indent = (m_nRowLevel + 1) * pm->m_nTreeIndent;
      CRect rcIndent(rcItem.left, rcItem.top, std::min<int>(rcItem.right, rcItem.left + indent), rcItem.bottom);
      if (IsSelected()) {
        // The indent belongs to the row's selection as its cells do.
        XTP_REPORTRECORDITEM_METRICS metrics;
        XTP_REPORTRECORDITEM_DRAWARGS indentArgs = args;
        indentArgs.pColumn = col;
        indentArgs.rcItem = rcIndent;
        GetItemMetrics(&indentArgs, &metrics);
        if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(rcIndent, metrics.clrBackground);
      }
      if (HasChildren()) {
        int gx = rcItem.left + m_nRowLevel * pm->m_nTreeIndent + (pm->m_nTreeIndent - 9) / 2;
        int gy = rcItem.top + (rcItem.Height() - 9) / 2;
        m_rcCollapse = CRect(gx, gy, gx + 9, gy + 9);
        pm->DrawTreeGlyph(pDC, m_rcCollapse, IsExpanded());
      }
      // The item gets only what is right of the indent. rcIndent was capped at the cell's right
      // edge, so a narrow column leaves an empty rectangle, not an inverted one.
      rcItem.left = rcIndent.right;
    }
    args.pColumn = col;
    args.pItem = m_pRecord ? m_pRecord->GetItem(col) : nullptr;
    args.rcItem = rcItem;
    args.nTextAlign = col->GetAlignment();
    if (args.pItem) {
      // A cell without an item has nothing to draw itself, so the branch below fills in the
      // selection background; otherwise the selected row would show a gap there.
      args.pItem->Draw(&args);
    } else if (IsSelected()) {
      XTP_REPORTRECORDITEM_METRICS metrics;
      GetItemMetrics(&args, &metrics);
      if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(rcItem, metrics.clrBackground);
    }
    pm->DrawGrid(pDC, TRUE, CRect(rcItem.right - 1, rcRow.top, rcItem.right, preview > 0 ? bottom : rcRow.bottom));
  }
  if (preview > 0) pm->DrawPreview(pDC, this, CRect(rcRow.left, bottom, rcRow.right, rcRow.bottom - 1));
  pm->DrawGrid(pDC, FALSE, CRect(rcRow.left, rcRow.bottom - 1, rcRow.right, rcRow.bottom));
  if (IsFocused() && ::GetFocus() == m_pControl->GetSafeHwnd()) {
    CRect rcFocus(rcRow.left, rcRow.top, std::min<int>(rcRow.right, x), bottom);
    pm->DrawFocusedRow(pDC, rcFocus);
  }
}

CXTPReportRecordItem* CXTPReportRow::HitTest(CPoint pt, CRect* pRectItem, CXTPReportColumn** ppColumn) {
  if (ppColumn) *ppColumn = nullptr;
  // A row never drawn has an empty rectangle, which contains no point, so it is never hit.
  if (!m_pControl || !m_rcRow.PtInRect(pt)) return nullptr;
  CXTPReportColumns* cols = m_pControl->GetColumns();
  int x = m_rcRow.left - m_pControl->GetLeftOffset();
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc(x, m_rcRow.top, x + col->GetWidth(), m_rcRow.bottom - 1);
    x = rc.right;
    // The right edge is exclusive, so a border point belongs to one column only. With an offset of
    // 30 and widths of 100 and 80 from left 0, the cells span -30 to 70 and 70 to 150, and x = 70
    // hits the second. The rectangle returned includes the tree indent.
    if (pt.x >= rc.left && pt.x < rc.right) {
      if (pRectItem) *pRectItem = rc;
      if (ppColumn) *ppColumn = col;
      // The column is reported even when the result is null, as on a group row, which has no
      // record.
      return m_pRecord ? m_pRecord->GetItem(col) : nullptr;
    }
  }
  return nullptr;
}

CRect CXTPReportRow::GetItemRect(CXTPReportRecordItem* pItem) {
  if (!m_pControl || !pItem || m_rcRow.IsRectEmpty()) return CRect();
  CXTPReportColumns* cols = m_pControl->GetColumns();
  int x = m_rcRow.left - m_pControl->GetLeftOffset();
  for (int i = 0; i < cols->GetCount(); ++i) {
    CXTPReportColumn* col = cols->GetAt(i);
    if (!col->IsVisible()) continue;
    CRect rc(x, m_rcRow.top, x + col->GetWidth(), m_rcRow.bottom - 1);
    x = rc.right;
    if (m_pRecord && m_pRecord->GetItem(col) == pItem) {
      CXTPReportColumn* tree = TreeColumn(cols);
      // This condition has to match the one in Draw, or the rectangle would not line up with the
      // cell as painted.
      if (col == tree && (m_nRowLevel > 0 || HasChildren() || m_pControl->GetPlainTreeHasChildren()) &&
          !m_pControl->IsVirtualMode())
        rc.left = std::min<int>(rc.right, rc.left + (m_nRowLevel + 1) * m_pControl->GetPaintManager()->m_nTreeIndent);
      return rc;
    }
  }
  return CRect();
}

INT_PTR CXTPReportRow::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) {
  CRect rc;
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = HitTest(point, &rc, &col);
  if (!item) return -1;
  CString tip = item->GetTooltip();
  if (tip.IsEmpty()) {
    // The caption is the tip when it does not fit its cell.
    CString caption = item->GetCaption(col);
    CClientDC dc(m_pControl);
    CFont* old = dc.SelectObject(m_pControl->GetPaintManager()->GetTextFont());
    // The tip appears once the text exceeds the cell width less 6 pixels: in a cell 100 wide, a
    // caption of 94 gets none and one of 95 does.
    if (dc.GetTextExtent(caption).cx > rc.Width() - 6) tip = caption;
    dc.SelectObject(old);
  }
  if (tip.IsEmpty()) return -1;
  if (pTI) {
    pTI->hwnd = m_pControl->GetSafeHwnd();
    // The item's address serves as the tool id, so moving to another cell counts as a different
    // tool.
    pTI->uId = reinterpret_cast<UINT_PTR>(item);
    pTI->rect = rc;
    // The tool information holds a bare pointer, and tip is destroyed on return, so the text is
    // handed to the control first.
    pTI->lpszText = m_pControl->KeepToolTipText(tip);
  }
  return reinterpret_cast<INT_PTR>(item);
}

void CXTPReportRow::OnClick(CPoint ptClicked) {
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = m_pControl;
  args.pRow = this;
  args.ptClient = ptClicked;
  args.pItem = HitTest(ptClicked, &args.rcItem, &args.pColumn);
  if (args.pItem) {
    // Items see the cell without the tree indent.
    CRect rc = GetItemRect(args.pItem);
    if (!rc.IsRectEmpty()) args.rcItem = rc;
    args.pItem->OnClick(&args);
  }
  // The parent is notified after the item has handled the click, and also when no item was hit;
  // item and column may then be null.
  m_pControl->SendMessageToParent(this, args.pItem, args.pColumn, NM_CLICK, &ptClicked);
}

void CXTPReportRow::OnDblClick(CPoint ptClicked) {
  XTP_REPORTRECORDITEM_CLICKARGS args;
  args.pControl = m_pControl;
  args.pRow = this;
  args.ptClient = ptClicked;
  args.pItem = HitTest(ptClicked, &args.rcItem, &args.pColumn);
  // Here the item receives the whole cell from HitTest, tree indent included.
  if (args.pItem) args.pItem->OnDblClick(&args);
  m_pControl->SendMessageToParent(this, args.pItem, args.pColumn, NM_DBLCLK, &ptClicked);
}

// ---- Row collections ------------------------------------------------------------------------------

CXTPReportRows::~CXTPReportRows() {
  Clear();
  delete m_pVirtualRow;
}

CXTPReportRow* CXTPReportRows::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  if (m_pVirtualRow) {
    // The one row object is re-aimed at the index asked for, and its record is told to follow.
    // After GetAt(3) and GetAt(7), both results are the same object, now at index 7.
    m_pVirtualRow->m_nIndex = nIndex;
    if (CXTPReportRecord* record = m_pVirtualRow->GetRecord()) record->OnVirtualRow(nIndex);
    return m_pVirtualRow;
  }
  return m_rows[static_cast<size_t>(nIndex)];
}

void CXTPReportRows::InsertAt(int nIndex, CXTPReportRow* pRow) {
  // Out-of-range positions are accepted: a negative one inserts at the front, one past the end
  // appends.
  nIndex = std::clamp(nIndex, 0, static_cast<int>(m_rows.size()));
  m_rows.insert(m_rows.begin() + nIndex, pRow);
}

void CXTPReportRows::Clear() {
  if (m_bOwns)
    for (auto* r : m_rows) delete r;
  m_rows.clear();
}

CXTPReportRow* CXTPReportRows::Find(const CXTPReportRecord* pRecord) const {
  for (auto* r : m_rows)
    if (r->GetRecord() == pRecord) return r;
  return nullptr;
}

void CXTPReportRows::SetVirtualMode(CXTPReportRow* pRow, int nCount) {
  Clear();
  // Passing the current virtual row again only changes the count; the test keeps it from being
  // deleted while still in use. A null row ends virtual mode.
  if (pRow != m_pVirtualRow) delete m_pVirtualRow;
  m_pVirtualRow = pRow;
  m_nVirtualCount = pRow ? nCount : 0;
}

// ---- Selection -----------------------------------------------------------------------------------

CXTPReportRow* CXTPReportSelectedRows::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  // The set is sorted, so with indexes 2, 5 and 9 selected, position 1 yields the row at 5. Each
  // call steps from the beginning.
  auto it = m_indexes.begin();
  std::advance(it, nIndex);
  return m_pControl->GetRows()->GetAt(*it);
}

BOOL CXTPReportSelectedRows::Contains(const CXTPReportRow* pRow) const { return pRow && Contains(pRow->GetIndex()); }

void CXTPReportSelectedRows::Add(CXTPReportRow* pRow) {
  // insert reports whether the index was new, so adding a selected row again raises no change.
  if (pRow && pRow->GetIndex() >= 0 && m_indexes.insert(pRow->GetIndex()).second) Changed();
}

void CXTPReportSelectedRows::Remove(CXTPReportRow* pRow) {
  if (pRow && m_indexes.erase(pRow->GetIndex())) Changed();
}

void CXTPReportSelectedRows::Select(CXTPReportRow* pRow) {
  // Selecting a null or undisplayed row empties the selection.
  if (!pRow || pRow->GetIndex() < 0) return Clear();
  if (m_indexes.size() == 1 && *m_indexes.begin() == pRow->GetIndex()) return;
  m_indexes.clear();
  m_indexes.insert(pRow->GetIndex());
  Changed();
}

void CXTPReportSelectedRows::Clear() {
  if (m_indexes.empty()) return;
  m_indexes.clear();
  Changed();
}

void CXTPReportSelectedRows::SelectBlock(int nFrom, int nTo) {
  if (nFrom > nTo) std::swap(nFrom, nTo);
  std::set<int> block;
  // The range is cut to the rows that exist: SelectBlock(5, 2) over 4 rows is swapped to 2 to 5
  // and yields 2 and 3. The block replaces the former selection.
  for (int i = std::max(0, nFrom); i <= nTo && i < m_pControl->GetRows()->GetCount(); ++i) block.insert(i);
  if (block == m_indexes) return;
  m_indexes.swap(block);
  Changed();
}

void CXTPReportSelectedRows::Changed() { m_pControl->OnSelectionChanged(); }

// ---- Group rows ------------------------------------------------------------------------------------

void CXTPReportGroupRow::SetExpanded(BOOL bExpanded) {
  if (!m_pControl) return;
  bExpanded = bExpanded ? TRUE : FALSE;
  if (m_bExpanded == bExpanded) return;
  // A group row has no record to hold the state, so it keeps its own flag, set before the refresh
  // that depends on it.
  m_bExpanded = bExpanded;
  m_pControl->RefreshDisplayedRows();
  m_pControl->SendMessageToParent(this, nullptr, nullptr, XTP_NM_REPORT_ROWEXPANDED, nullptr);
}

void CXTPReportGroupRow::Draw(CDC* pDC, CRect rcRow, int nLeftOffset) {
  m_rcRow = rcRow;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  int gx = rcRow.left - nLeftOffset + m_nRowLevel * pm->m_nTreeIndent + (pm->m_nTreeIndent - 9) / 2;
  int gy = rcRow.top + (rcRow.Height() - 9) / 2;
  // The button is placed by the same formula as in a tree row, but always, without checking for
  // children.
  m_rcCollapse = CRect(gx, gy, gx + 9, gy + 9);
  pm->DrawGroupRow(pDC, this, rcRow, m_rcCollapse);
  if (IsFocused() && ::GetFocus() == m_pControl->GetSafeHwnd()) pm->DrawFocusedRow(pDC, CRect(rcRow.left, rcRow.top, rcRow.right, rcRow.bottom - 1));
}
