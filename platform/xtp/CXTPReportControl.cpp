/*
 * Turns a collection of records into displayed rows, paints them, and handles the focus,
 * selection, scrolling and in-place editing done on them. Populate builds a tree of rows from the
 * records, sorts it, wraps it in group rows and flattens its expanded part into m_pRows. Focus,
 * selection, anchor and top row are kept as indexes into that flat list, so a rebuild has to carry
 * them over. A change of expansion needs just RefreshDisplayedRows, which keeps the row objects.
 * Layout comes before scroll bars, and those before the redraw, because each step uses what the
 * previous one computed.
 */
#include "platform/xtp/CXTPReportControl.h"

#include <algorithm>
#include <memory>

#include "platform/controls/commctrl.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CXTPReportControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportControl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The static is initialised on the first call and its result is kept, so a second control reuses
// the registered class. A failed registration is remembered too, and Create then returns FALSE on
// later attempts as well.
BOOL RegisterReportClass() {
  static BOOL registered = [] {
    WNDCLASS wc = {};
    // Without CS_DBLCLKS Windows would send a second plain button press instead of
    // WM_LBUTTONDBLCLK, and OnLButtonDblClk would not run.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = XTPREPORTCTRL_CLASSNAME;
    return AfxRegisterClass(&wc);
  }();
  return registered;
}

// The high bit of GetKeyState tells that the key is down; the low bit is the toggle state and is
// masked off. The state is the one at the time of the message being handled, which suits the
// keyboard handlers.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

CXTPReportControl::CXTPReportControl()
    : m_pRecords(new CXTPReportRecords),
      m_pColumns(new CXTPReportColumns(this)),
      m_pPlainTree(new CXTPReportRows(TRUE)),
      m_pRows(new CXTPReportRows(FALSE)),
      m_pSelectedRows(new CXTPReportSelectedRows(this)),
      m_pReportHeader(nullptr),
      m_pPaintManager(new CXTPReportPaintManager),
      m_pImageManager(new CXTPImageManager),
      m_pInplaceEdit(new CXTPReportInplaceEdit),
      m_pInplaceList(new CXTPReportInplaceList) {
  // The header is made in the body because it needs m_pColumns. Members are initialised in the
  // order the class declares them, not the order of the list above, so only here is the column
  // collection certain to exist.
  m_pReportHeader = new CXTPReportHeader(this, m_pColumns);
}

CXTPReportControl::~CXTPReportControl() {
  // The window goes first: its WM_DESTROY reaches OnDestroy, which calls EndEditing and uses the
  // in-place editor, the item and the buttons. After that the flat row list is deleted before the
  // tree it shares row pointers with, and the header before the columns it was given.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pInplaceEdit;
  delete m_pInplaceList;
  delete m_pReportHeader;
  delete m_pRows;
  delete m_pPlainTree;
  delete m_pSelectedRows;
  delete m_pColumns;
  delete m_pRecords;
  // The paint and image managers are released rather than deleted, since they are reference
  // counted and another holder may still use them.
  if (m_pPaintManager) m_pPaintManager->InternalRelease();
  if (m_pImageManager) m_pImageManager->InternalRelease();
}

BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext*) {
  if (!RegisterReportClass()) return FALSE;
  if (!CWnd::Create(XTPREPORTCTRL_CLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  // The window exists from here on, so layout can measure it. AdjustLayout has to come first,
  // because AdjustScrollBars counts the rows that fit into the area it sets.
  AdjustLayout();
  AdjustScrollBars();
  return TRUE;
}

// ---- Content ------------------------------------------------------------------------------------

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn) {
  m_pColumns->Add(pColumn);
  return pColumn;
}

CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord) { return m_pRecords->Add(pRecord); }

void CXTPReportControl::ResetContent(BOOL bUpdateControl) {
  // The edit is cancelled before anything is removed, because the active item points into a record
  // and a row that are about to go. The selection is emptied directly, so the parent gets no
  // selection notification. With bUpdateControl FALSE, the scroll bars and the picture stay as
  // they were until the caller refreshes them.
  EndEditing(FALSE);
  m_pSelectedRows->m_indexes.clear();
  m_pRows->Clear();
  m_pRows->SetVirtualMode(nullptr, 0);
  m_pPlainTree->Clear();
  m_pRecords->RemoveAll();
  m_nFocusedRow = m_nAnchorRow = -1;
  m_nTopRow = 0;
  if (bUpdateControl) {
    AdjustScrollBars();
    RedrawControl();
  }
}

// Switches the records to nCount virtual ones described by a single record. The rows are just
// emptied here; Populate must follow, as it creates the shared row and gives m_pRows its count.
void CXTPReportControl::SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount) {
  EndEditing(FALSE);
  m_pRows->Clear();
  m_pRows->SetVirtualMode(nullptr, 0);
  m_pPlainTree->Clear();
  m_pRecords->SetVirtualMode(pVirtualRecord, nCount);
}

// Makes a row for each visible, unfiltered record and recurses into its children, whether or not
// the record is expanded; FlattenRows later decides what is displayed. A skipped record takes its
// children with it: if A has child a1 and a filtered B has child b1, the tree holds A at level 0
// and a1 at level 1, and b1 gets no row.
void CXTPReportControl::BuildRows(CXTPReportRows* pTree, CXTPReportRecords* pRecords, CXTPReportRow* pParent, int nLevel) {
  for (int i = 0; i < pRecords->GetCount(); ++i) {
    CXTPReportRecord* rec = pRecords->GetAt(i);
    if (!rec->IsVisible() || rec->IsFiltered()) continue;
    CXTPReportRow* row = CreateRow();
    row->InitRow(this, rec);
    row->m_pParentRow = pParent;
    row->m_nRowLevel = nLevel;
    pTree->Add(row);
    if (rec->HasChildren()) BuildRows(row->GetChilds(), rec->GetChilds(), row, nLevel + 1);
  }
  // Sorting follows the recursion, so it reorders rows whose children are already in place. Child
  // levels keep the order of their records unless m_bSortRecordChilds is set.
  if (nLevel == 0 || m_bSortRecordChilds) SortRows(pTree);
}

// Goes through the sort columns until one tells the rows apart. With Name increasing and Size
// decreasing, the rows (A, 3) and (A, 5) tie on Name; Size compares as less, the sign is flipped,
// and the row with 5 comes first. An item that is absent ranks below one that is present, and two
// absent ones tie. Both rows must have a record, so sorting has to happen before group rows are
// added.
int CXTPReportControl::CompareRows(CXTPReportRow* pRow1, CXTPReportRow* pRow2) {
  CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
  for (int i = 0; i < order->GetCount(); ++i) {
    CXTPReportColumn* col = order->GetAt(i);
    CXTPReportRecordItem* a = pRow1->GetRecord()->GetItem(col);
    CXTPReportRecordItem* b = pRow2->GetRecord()->GetItem(col);
    int r = 0;
    if (a && b) r = a->Compare(col, b);
    else if (a || b) r = a ? 1 : -1;
    if (r != 0) return col->IsSortedIncreasing() ? r : -r;
  }
  return 0;
}

void CXTPReportControl::SortRows(CXTPReportRows* pRows) {
  if (m_pColumns->GetSortOrder()->GetCount() == 0 || pRows->m_rows.size() < 2) return;
  // The sort is stable, so rows that tie in the sort columns keep the order of their records and
  // do not jump about between two calls of Populate.
  std::stable_sort(pRows->m_rows.begin(), pRows->m_rows.end(),
                   [this](CXTPReportRow* a, CXTPReportRow* b) { return CompareRows(a, b) < 0; });
}

// Stores or loads the column layout, the sort and group orders and the group box flag, by the
// direction of pPX. Columns are recognised by item index, so they must have been added before
// loading. The columns are read before the two orders, and Populate comes last to apply the
// result. Without a "Columns" section nothing further is exchanged.
void CXTPReportControl::DoPropExchange(CXTPPropExchange* pPX) {
  if (!pPX) return;
  // Writes an order as a count and the item indexes Column0, Column1 and so on. Loading empties
  // the order once its section is found, so a section that is absent leaves the order alone.
  // Indexes without a column and repeated columns are passed over, and the limit of 1000 keeps a
  // damaged count from running the loop for long.
  auto exchangeOrder = [&](LPCTSTR name, CXTPReportColumnOrder* order) {
    CXTPPropExchangeSection sec(pPX->GetSection(name));
    if (!sec) return;
    int count = order->GetCount();
    PX_Int(sec.GetPtr(), "Count", count, 0);
    if (pPX->IsLoading()) order->Clear();
    for (int i = 0; i < count && i < 1000; ++i) {
      CString key;
      key.Format("Column%d", i);
      int item = pPX->IsStoring() ? order->GetAt(i)->GetItemIndex() : -1;
      PX_Int(sec.GetPtr(), key, item, -1);
      if (pPX->IsLoading())
        if (CXTPReportColumn* col = m_pColumns->Find(item))
          if (order->IndexOf(col) < 0) order->Add(col);
    }
  };
  CXTPPropExchangeSection cols(pPX->GetSection("Columns"));
  if (!cols) return;
  std::unique_ptr<CXTPPropExchangeEnumerator> e(cols->GetEnumerator("Column"));
  POSITION pos = e->GetPosition(pPX->IsStoring() ? (DWORD)m_pColumns->GetCount() : 0);
  // The next position to fill from the left: columns before it have already been placed by this
  // load. Columns the stored layout does not name end up behind those it does.
  int place = 0;
  for (int i = 0; pos && (pPX->IsLoading() || i < m_pColumns->GetCount()); ++i) {
    CXTPPropExchangeSection c(e->GetNext(pos));
    if (pPX->IsStoring()) {
      CXTPReportColumn* col = m_pColumns->GetAt(i);
      int item = col->GetItemIndex(), width = col->GetWidth();
      BOOL visible = col->IsVisible(), increasing = col->IsSortedIncreasing();
      PX_Int(c.GetPtr(), "ItemIndex", item);
      PX_Int(c.GetPtr(), "Width", width);
      PX_Bool(c.GetPtr(), "Visible", visible, TRUE);
      PX_Bool(c.GetPtr(), "SortIncreasing", increasing, TRUE);
      continue;
    }
    int item = -1, width = 0;
    BOOL visible = TRUE, increasing = TRUE;
    PX_Int(c.GetPtr(), "ItemIndex", item, -1);
    CXTPReportColumn* col = m_pColumns->Find(item);
    // With columns 0, 1, 2 and a stored order of 2, 0, 1, column 2 is found at position 2 and
    // moved to 0, then column 0 is found at 1 and stays there, then column 1 at 2. A second entry
    // for column 2 would be found at 0, left of place, and an unknown index gives -1; both fail
    // the test below.
    int at = col ? m_pColumns->IndexOf(col) : -1;
    if (at < place) continue;  // unknown, or named twice
    // The current values serve as defaults, so a stored entry lacking one of them leaves that
    // property of the column unchanged.
    PX_Int(c.GetPtr(), "Width", width, col->GetWidth());
    PX_Bool(c.GetPtr(), "Visible", visible, col->IsVisible());
    PX_Bool(c.GetPtr(), "SortIncreasing", increasing, col->IsSortedIncreasing());
    m_pColumns->ChangeColumnOrder(place++, at);
    // A stored width below the minimum is raised to it: 4 with a minimum of 10 gives 10.
    col->SetWidth(std::max(width, col->GetMinWidth()));
    col->SetVisible(visible);
    col->SetSortIncreasing(increasing);
  }
  exchangeOrder("SortOrder", m_pColumns->GetSortOrder());
  exchangeOrder("GroupOrder", m_pColumns->GetGroupsOrder());
  BOOL groupBy = m_bGroupByVisible;
  PX_Bool(pPX, "ShowGroupBox", groupBy, FALSE);
  if (pPX->IsLoading()) {
    // The flag is set directly rather than through ShowGroupBy, because Populate does the layout,
    // scroll bars and redraw anyway.
    m_bGroupByVisible = groupBy;
    Populate();
  }
}

// Replaces the rows of pTree by group rows for the group column at nLevel, then does the same
// inside each group for the next column. Rows A (Paris), B (Rome), C (Paris) grouped by city
// become Paris with A and C, and Rome with B. The recursion ends when the group columns run out;
// with none, the tree is left as it is.
void CXTPReportControl::GroupRows(CXTPReportRows* pTree, CXTPReportRow* pParent, int nLevel) {
  CXTPReportColumnOrder* groups = m_pColumns->GetGroupsOrder();
  if (nLevel >= groups->GetCount()) return;
  CXTPReportColumn* col = groups->GetAt(nLevel);
  auto itemOf = [col](CXTPReportRow* r) { return r->GetRecord() ? r->GetRecord()->GetItem(col) : nullptr; };
  // Groups follow the group column's direction; inside a group the rows keep the sort order.
  std::stable_sort(pTree->m_rows.begin(), pTree->m_rows.end(), [&](CXTPReportRow* a, CXTPReportRow* b) {
    CXTPReportRecordItem *x = itemOf(a), *y = itemOf(b);
    // Two rows with items compare by group caption. A row without an item ranks below one with an
    // item, and so comes first when the column is increasing.
    int r = x && y ? x->CompareGroupCaption(col, y) : x ? 1 : y ? -1 : 0;
    return (col->IsSortedIncreasing() ? r : -r) < 0;
  });
  std::vector<CXTPReportRow*> grouped;
  CXTPReportGroupRow* group = nullptr;
  for (CXTPReportRow* row : pTree->m_rows) {
    CXTPReportRecordItem* item = itemOf(row);
    CString caption = item ? item->GetGroupCaption(col) : CString();
    // The caption is compared with the current group's alone, so equal captions must be adjacent.
    // The sort above provides that; without it one caption could open several groups.
    if (!group || group->GetCaption() != caption) {
      group = new CXTPReportGroupRow(caption);
      group->InitRow(this, nullptr);
      group->m_pParentRow = pParent;
      group->m_nRowLevel = nLevel;
      grouped.push_back(group);
    }
    // The row is hung under its group but keeps the level BuildRows gave it. With two group
    // columns this runs again for the inner level, and the row's parent becomes the innermost
    // group.
    row->m_pParentRow = group;
    group->GetChilds()->Add(row);
  }
  pTree->m_rows.swap(grouped);  // the rows now belong to their groups
  for (CXTPReportRow* g : pTree->m_rows) GroupRows(g->GetChilds(), g, nLevel + 1);
}

// Appends the rows in display order, parent before children, and records each position in
// m_nIndex, so that the row at position i has index i. With A expanded over a1 and a2 and followed
// by B, the indexes are 0 to 3; with A collapsed, B gets 1 and a1 and a2 are not visited. Their
// old indexes would stay, which is why RefreshDisplayedRows calls ClearIndexes first.
void CXTPReportControl::FlattenRows(CXTPReportRows* pTree) {
  for (CXTPReportRow* row : pTree->m_rows) {
    row->m_nIndex = static_cast<int>(m_pRows->m_rows.size());
    m_pRows->m_rows.push_back(row);
    if (row->HasChildren() && row->IsExpanded()) FlattenRows(row->GetChilds());
  }
}

// Marks rows as not displayed, going into collapsed branches as well. An index of -1 is what
// SetFocusedRow and EnsureVisible refuse and what the focus search in RefreshDisplayedRows looks
// for.
void CXTPReportControl::ClearIndexes(CXTPReportRows* pTree) {
  for (CXTPReportRow* row : pTree->m_rows) {
    row->m_nIndex = -1;
    if (row->HasChildren()) ClearIndexes(row->GetChilds());
  }
}

// Rebuilds the rows from the records; needed after records, filters, the sort order or the group
// order change. The row objects are replaced, so pointers to rows taken before the call must not
// be used after it.
void CXTPReportControl::Populate() {
  EndEditing(FALSE);
  // Selection and focus follow their records through the rebuild.
  std::vector<CXTPReportRecord*> selected;
  CXTPReportRecord* focused = nullptr;
  if (!m_pRows->IsVirtualMode()) {
    // Rows are about to be destroyed, so their records are remembered instead. Group rows have no
    // record, and neither their selection nor their focus survives a rebuild. In virtual mode rows
    // share one record, so there the indexes themselves are kept.
    for (int i : m_pSelectedRows->m_indexes)
      if (CXTPReportRow* r = m_pRows->GetAt(i))
        if (r->GetRecord()) selected.push_back(r->GetRecord());
    if (CXTPReportRow* f = GetFocusedRow()) focused = f->GetRecord();
  }
  m_pRows->Clear();
  m_pPlainTree->Clear();
  m_bTreeRows = FALSE;
  std::set<int> oldSelection;
  // The swap empties the stored selection and keeps the old indexes for the comparison further
  // down.
  oldSelection.swap(m_pSelectedRows->m_indexes);

  if (m_pRecords->IsVirtualMode()) {
    CXTPReportRow* row = CreateRow();
    row->InitRow(this, m_pRecords->GetAt(0));
    int count = m_pRecords->GetCount();
    // One row object stands for all count positions. Selected indexes beyond the new count are
    // dropped, and the focus moves to the last row: focus 9 with 5 rows becomes 4, and with no
    // rows -1.
    m_pRows->SetVirtualMode(row, count);
    for (int i : oldSelection)
      if (i < count) m_pSelectedRows->m_indexes.insert(i);
    if (m_nFocusedRow >= count) m_nFocusedRow = count - 1;
  } else {
    m_pRows->SetVirtualMode(nullptr, 0);
    BuildRows(m_pPlainTree, m_pRecords, nullptr, 0);
    // Checked before grouping, so the flag tells whether records have child rows; afterwards the
    // group rows would set it too.
    for (CXTPReportRow* r : m_pPlainTree->m_rows)
      if (r->HasChildren()) m_bTreeRows = TRUE;
    GroupRows(m_pPlainTree, nullptr, 0);
    FlattenRows(m_pPlainTree);
    m_nFocusedRow = -1;
    for (CXTPReportRow* r : m_pRows->m_rows) {
      // A linear search for each displayed row, so the cost grows with the number of rows times
      // the number of selected records.
      if (std::find(selected.begin(), selected.end(), r->GetRecord()) != selected.end())
        m_pSelectedRows->m_indexes.insert(r->GetIndex());
      if (focused && r->GetRecord() == focused) m_nFocusedRow = r->GetIndex();
    }
  }
  if (m_nAnchorRow >= m_pRows->GetCount()) m_nAnchorRow = m_nFocusedRow;
  // Positions are compared, not records: if the one selected record moves from row 2 to row 0 by a
  // new sort, the parent is notified although the same record is selected.
  if (oldSelection != m_pSelectedRows->m_indexes) OnSelectionChanged();
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

// Rebuilds the flat list after rows were expanded or collapsed. The tree and its row objects stay,
// so selection and focus are carried over by row pointer, group rows included. Selected rows that
// are now hidden leave the selection, and the parent is told when the set of indexes differs.
void CXTPReportControl::RefreshDisplayedRows() {
  if (m_pRows->IsVirtualMode()) return;
  std::vector<CXTPReportRow*> selected;
  for (int i : m_pSelectedRows->m_indexes)
    if (CXTPReportRow* r = m_pRows->GetAt(i)) selected.push_back(r);
  CXTPReportRow* focused = GetFocusedRow();
  ClearIndexes(m_pPlainTree);
  m_pRows->m_rows.clear();
  FlattenRows(m_pPlainTree);
  std::set<int> sel;
  for (CXTPReportRow* r : m_pRows->m_rows)
    if (std::find(selected.begin(), selected.end(), r) != selected.end()) sel.insert(r->GetIndex());
  bool changed = sel != m_pSelectedRows->m_indexes;
  m_pSelectedRows->m_indexes.swap(sel);
  // A focused row hidden under a collapsed parent hands the focus to that parent.
  while (focused && focused->GetIndex() < 0) focused = focused->GetParentRow();
  m_nFocusedRow = focused ? focused->GetIndex() : -1;
  if (changed) OnSelectionChanged();
  AdjustScrollBars();
  RedrawControl();
}

// ---- Updates and layout ---------------------------------------------------------------------------

void CXTPReportControl::BeginUpdate() { ++m_nLockUpdateCount; }

// Updates nest: after two calls of BeginUpdate, the first EndUpdate lowers the count to 1 and does
// nothing more, and the second does the layout, scroll bars and redraw held back meanwhile. A call
// without a matching BeginUpdate has no effect.
void CXTPReportControl::EndUpdate() {
  if (m_nLockUpdateCount > 0 && --m_nLockUpdateCount == 0) {
    AdjustLayout();
    AdjustScrollBars();
    RedrawControl();
  }
}

void CXTPReportControl::RedrawControl() {
  m_bChanged = TRUE;
  // No background erase is asked for, since OnDraw fills the whole client area itself.
  if (m_nLockUpdateCount == 0 && GetSafeHwnd()) Invalidate(FALSE);
}

// Divides the client area from top to bottom into group box, header, rows and footer. With 400
// pixels, a header height of 20 and a footer of 20, the group box takes 0 to 28, the header 28 to
// 48, the rows 48 to 380 and the footer 380 to 400. Hidden parts get no height. The column widths
// are fitted last, as they depend on the width of the row area.
void CXTPReportControl::AdjustLayout() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  int y = rc.top;
  int groupBy = m_bGroupByVisible ? m_pPaintManager->GetHeaderHeight() + 8 : 0;
  m_rcGroupByArea = CRect(rc.left, y, rc.right, y + groupBy);
  y += groupBy;
  int header = m_bHeaderVisible ? m_pPaintManager->GetHeaderHeight(this, &dc, rc.Width()) : 0;
  m_rcHeaderArea = CRect(rc.left, y, rc.right, std::min<int>(rc.bottom, y + header));
  y = m_rcHeaderArea.bottom;
  int footer = m_bFooterVisible ? m_pPaintManager->GetFooterHeight(this, &dc, rc.Width()) : 0;
  // In a window too low for both, the footer gives way to the header: at 30 pixels with 20 for
  // each, the rows get nothing and the footer 20 to 30.
  int bottom = std::max(y, static_cast<int>(rc.bottom) - footer);
  m_rcFooterArea = CRect(rc.left, bottom, rc.right, rc.bottom);
  m_rcReportArea = CRect(rc.left, y, rc.right, bottom);
  if (m_pReportHeader) m_pReportHeader->AdjustColumnsWidth(m_rcReportArea.Width());
}

// Counts the whole rows that fit into the row area from nStartRow on, downwards or upwards.
// Heights are measured row by row, since they may differ: 100 pixels hold three rows of 30, and
// the cut-off fourth is not counted. With a window the result is at least 1, even for a row taller
// than the area, so paging by it moves on.
int CXTPReportControl::GetReportAreaRows(int nStartRow, BOOL bMoveDown) {
  if (!GetSafeHwnd()) return 0;
  CClientDC dc(this);
  int height = m_rcReportArea.Height(), used = 0, n = 0, width = m_rcReportArea.Width();
  int count = m_pRows->GetCount();
  for (int i = nStartRow; i >= 0 && i < count; i += bMoveDown ? 1 : -1) {
    int h = m_pRows->GetAt(i)->GetHeight(&dc, width);
    if (used + h > height) break;
    used += h;
    ++n;
  }
  return std::max(n, 1);
}

void CXTPReportControl::AdjustScrollBars() {
  if (!GetSafeHwnd() || m_nLockUpdateCount > 0) return;
  int count = m_pRows->GetCount();
  // Measured backwards from the last row, which gives the largest useful top row. With 100 rows of
  // which the last 10 fit, the top row goes up to 90, and so does the scroll bar with a range of 0
  // to 99 and a page of 10.
  int lastPage = count > 0 ? GetReportAreaRows(count - 1, FALSE) : 0;
  int maxTop = std::max(0, count - lastPage);
  m_nTopRow = std::clamp(m_nTopRow, 0, maxTop);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = count > 0 ? count - 1 : 0;
  // When the rows all fit, the page is made larger than the range, and Windows then hides the bar.
  // The horizontal bar below gets a range of 0 and a page of 1 for the same purpose.
  si.nPage = count > lastPage ? static_cast<UINT>(lastPage) : static_cast<UINT>(count + 1);
  si.nPos = m_nTopRow;
  SetScrollInfo(SB_VERT, &si, TRUE);

  int total = m_pReportHeader ? m_pReportHeader->GetWidth() : 0;
  int width = m_rcReportArea.Width();
  m_nLeftOffset = std::clamp(m_nLeftOffset, 0, std::max(0, total - width));
  SCROLLINFO sh = {};
  sh.cbSize = sizeof(sh);
  sh.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  sh.nMax = total > width ? total - 1 : 0;
  sh.nPage = total > width ? static_cast<UINT>(width) : 1;
  sh.nPos = m_nLeftOffset;
  SetScrollInfo(SB_HORZ, &sh, TRUE);
}

// ---- Focus, selection, scrolling ---------------------------------------------------------------------

CXTPReportRow* CXTPReportControl::GetFocusedRow() const { return m_nFocusedRow >= 0 ? m_pRows->GetAt(m_nFocusedRow) : nullptr; }

BOOL CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow, BOOL bControlKey) { return SetFocusedRow(pRow, FALSE, bControlKey); }

BOOL CXTPReportControl::OnFocusChanging(CXTPReportRow* pNewRow) {
  XTP_NM_REPORTRECORDITEM nm = {};
  nm.pRow = pNewRow;
  // A nonzero answer from the parent refuses the new focus. Without a window or a parent the
  // answer is 0, and the focus may move.
  return SendNotifyMessage(XTP_NM_REPORT_FOCUS_CHANGING, &nm.hdr) == 0;
}

// Moves the focus and adjusts the selection to the keys. A plain move selects the row and makes it
// the anchor. Shift selects the block from the anchor and leaves the anchor: with anchor 3, going
// to 6 and then to 1 asks for blocks 3 to 6 and 3 to 1. Control leaves the selection alone. FALSE
// comes back for no row, for a row not displayed, or when the parent refuses.
BOOL CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey) {
  if (!pRow || pRow->GetIndex() < 0) return FALSE;
  int index = pRow->GetIndex();
  if (index != m_nFocusedRow && !OnFocusChanging(pRow)) return FALSE;
  // The row is fetched again by its index, because in virtual mode the one shared row may have
  // been set to another position while the parent handled the notification.
  pRow = m_pRows->GetAt(index);
  if (!bControlKey) {
    if (bShiftKey && m_bMultipleSelection && m_nAnchorRow >= 0) {
      m_pSelectedRows->SelectBlock(m_nAnchorRow, index);
    } else {
      m_pSelectedRows->Select(pRow);
      m_nAnchorRow = index;
    }
  }
  if (!m_bMultipleSelection && bControlKey) m_nAnchorRow = index;
  m_nFocusedRow = index;
  EnsureVisible(m_pRows->GetAt(index));
  RedrawControl();
  return TRUE;
}

void CXTPReportControl::SetTopRow(int nIndex) {
  int count = m_pRows->GetCount();
  int maxTop = count > 0 ? std::max(0, count - GetReportAreaRows(count - 1, FALSE)) : 0;
  // Callers rely on this clamp and pass values out of range: the mouse wheel may give a negative
  // index, and SB_BOTTOM passes the row count.
  nIndex = std::clamp(nIndex, 0, maxTop);
  if (nIndex == m_nTopRow) return;
  m_nTopRow = nIndex;
  if (GetSafeHwnd()) SetScrollPos(SB_VERT, m_nTopRow, TRUE);
  RedrawControl();
}

// Scrolls no further than needed. A row above the top becomes the top row. A row below the area is
// brought to its bottom: with top row 0 and 10 rows fitting, row 12 gives 12 - 10 + 1 = 3, so rows
// 3 to 12 show. The rows are counted back from the target, as those near it may differ in height
// from those now displayed.
void CXTPReportControl::EnsureVisible(CXTPReportRow* pRow) {
  if (!pRow || pRow->GetIndex() < 0 || !GetSafeHwnd()) return;
  int index = pRow->GetIndex();
  if (index < m_nTopRow) {
    SetTopRow(index);
    return;
  }
  int visible = GetReportAreaRows(m_nTopRow, TRUE);
  if (index >= m_nTopRow + visible) SetTopRow(index - GetReportAreaRows(index, FALSE) + 1);
}

void CXTPReportControl::SetLeftOffset(int nOffset) {
  int total = m_pReportHeader ? m_pReportHeader->GetWidth() : 0;
  // The offset is in pixels and stops where the last column meets the right edge: columns 500 wide
  // in an area of 300 allow 0 to 200. If they all fit, it is 0.
  nOffset = std::clamp(nOffset, 0, std::max(0, total - m_rcReportArea.Width()));
  if (nOffset == m_nLeftOffset) return;
  m_nLeftOffset = nOffset;
  if (GetSafeHwnd()) SetScrollPos(SB_HORZ, m_nLeftOffset, TRUE);
  RedrawControl();
}

void CXTPReportControl::OnSelectionChanged() { SendNotifyMessage(XTP_NM_REPORT_SELCHANGED); }

// ---- Tree ------------------------------------------------------------------------------------------

static void ExpandRecords(CXTPReportRecords* recs, BOOL bExpand, BOOL bRecursive) {
  for (int i = 0; i < recs->GetCount(); ++i) {
    CXTPReportRecord* r = recs->GetAt(i);
    if (!r->HasChildren()) continue;
    r->SetExpanded(bExpand);
    if (bRecursive) ExpandRecords(r->GetChilds(), bExpand, TRUE);
  }
}

// Works on the records and then rebuilds the displayed list. Without bRecursive it reaches just
// the top level of records. Group rows have no record and are not visited.
void CXTPReportControl::ExpandAll(BOOL bRecursive) {
  if (m_pRecords->IsVirtualMode()) return;
  ExpandRecords(m_pRecords, TRUE, bRecursive);
  RefreshDisplayedRows();
}

void CXTPReportControl::CollapseAll() {
  if (m_pRecords->IsVirtualMode()) return;
  ExpandRecords(m_pRecords, FALSE, TRUE);
  RefreshDisplayedRows();
}

void CXTPReportControl::ToggleExpand(CXTPReportRow* pRow, BOOL bExpand) {
  // Sets the given state rather than flipping it; callers that want a flip pass the negated
  // current state. Rows without children are left alone.
  if (pRow && pRow->HasChildren()) pRow->SetExpanded(bExpand);
}

// ---- Geometry ----------------------------------------------------------------------------------------

CXTPReportRow* CXTPReportControl::RowAtPoint(CPoint pt, CRect* pRowRect) const {
  // Adds up row heights from the top row, exactly as DrawRows does, so the two must stay in step
  // or clicks would land on the wrong row. The space below the last row gives no row. In virtual
  // mode the result is the shared row, valid for this index until another row is fetched.
  if (!m_rcReportArea.PtInRect(pt)) return nullptr;
  CClientDC dc(const_cast<CXTPReportControl*>(this));
  int y = m_rcReportArea.top, width = m_rcReportArea.Width();
  for (int i = m_nTopRow; i < m_pRows->GetCount() && y < m_rcReportArea.bottom; ++i) {
    CXTPReportRow* row = m_pRows->GetAt(i);
    int h = row->GetHeight(&dc, width);
    CRect rc(m_rcReportArea.left, y, m_rcReportArea.right, y + h);
    if (pt.y >= rc.top && pt.y < rc.bottom) {
      row->m_rcRow = rc;
      if (pRowRect) *pRowRect = rc;
      return row;
    }
    y += h;
  }
  return nullptr;
}

CXTPReportRow* CXTPReportControl::HitTest(CPoint pt) const { return RowAtPoint(pt, nullptr); }

XTPReportHitTestArea CXTPReportControl::HitTestArea(CPoint pt) const {
  if (m_rcHeaderArea.PtInRect(pt)) return xtpReportHitTestHeader;
  if (m_rcGroupByArea.PtInRect(pt)) return xtpReportHitTestGroupBox;
  if (m_rcFooterArea.PtInRect(pt)) return xtpReportHitTestFooter;
  if (m_rcReportArea.PtInRect(pt)) return xtpReportHitTestBodyRows;
  return xtpReportHitTestUnknown;
}

void CXTPReportControl::ShowHeader(BOOL bShow) {
  m_bHeaderVisible = bShow;
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

void CXTPReportControl::ShowFooter(BOOL bShow) {
  m_bFooterVisible = bShow;
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

void CXTPReportControl::ShowGroupBy(BOOL bShow) {
  m_bGroupByVisible = bShow;
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

// ---- Look ----------------------------------------------------------------------------------------------

void CXTPReportControl::SetPaintManager(CXTPReportPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  // The control gives up its reference to the old manager and keeps the new pointer without adding
  // one, so the caller's reference passes to the control. NULL brings back a default manager.
  if (m_pPaintManager) m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager ? pPaintManager : new CXTPReportPaintManager;
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

void CXTPReportControl::SetImageManager(CXTPImageManager* pImageManager) {
  if (pImageManager == m_pImageManager) return;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager ? pImageManager : new CXTPImageManager;
  RedrawControl();
}

void CXTPReportControl::SetImageList(CImageList* pImageList) {
  m_pImageManager->SetImageList(pImageList ? pImageList->GetSafeHandle() : nullptr);
  RedrawControl();
}

void CXTPReportControl::SetReportHeader(CXTPReportHeader* pReportHeader) {
  // The control owns the header from here on and deletes it in the destructor or on the next
  // replacement. NULL is ignored, so a header once set is not taken away.
  if (!pReportHeader || pReportHeader == m_pReportHeader) return;
  delete m_pReportHeader;
  m_pReportHeader = pReportHeader;
  if (!pReportHeader->GetControl()) pReportHeader->SetControl(this, m_pColumns);
  AdjustLayout();
  RedrawControl();
}

void CXTPReportControl::SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle) {
  m_pPaintManager->SetGridStyle(bVertical, gridStyle);
  RedrawControl();
}

LPSTR CXTPReportControl::KeepToolTipText(const CString& strText) const {
  // The text is kept in a member so the returned pointer outlives the call. It holds until the
  // next call, and callers must not write through it.
  m_strToolTipText = strText;
  return const_cast<LPSTR>(static_cast<LPCTSTR>(m_strToolTipText));
}

// ---- Notifications ---------------------------------------------------------------------------------------

LRESULT CXTPReportControl::SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR) const {
  // Fills in the sender and code and hands the header to the parent, returning its answer. The
  // call is synchronous, so the parent may change rows, focus or editing before it returns. Larger
  // structures are passed by their hdr member, from which the parent gets back to the whole.
  // Without a window or parent the answer is 0, which callers take as no objection.
  if (!GetSafeHwnd()) return 0;
  NMHDR plain = {};
  NMHDR* hdr = pNMHDR ? pNMHDR : &plain;
  hdr->hwndFrom = GetSafeHwnd();
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hdr->code = nMessage;
  HWND parent = ::GetParent(GetSafeHwnd());
  if (!parent) return 0;
  return ::SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT CXTPReportControl::SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn,
                                               UINT nMessage, CPoint* pPoint, int nHyperlink) const {
  XTP_NM_REPORTRECORDITEM nm = {};
  nm.pRow = pRow;
  nm.pItem = pItem;
  nm.pColumn = pColumn;
  nm.nHyperlink = nHyperlink;
  if (pPoint) nm.pt = *pPoint;
  return SendNotifyMessage(nMessage, &nm.hdr);
}

// ---- Drawing -----------------------------------------------------------------------------------------------

CXTPReportRow* CXTPReportControl::CreateRow() { return new CXTPReportRow; }

void CXTPReportControl::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // The background goes first because nothing else erases it. The drop marker is drawn last so
  // that it lies over the header.
  pDC->FillSolidRect(rc, m_pPaintManager->m_clrControlBack);
  if (m_pReportHeader) {
    if (!m_rcGroupByArea.IsRectEmpty()) m_pReportHeader->DrawGroupByControl(pDC, m_rcGroupByArea);
    if (m_bHeaderVisible) m_pReportHeader->Draw(pDC, m_rcHeaderArea, m_nLeftOffset);
  }
  CRect rcRows = m_rcReportArea;
  DrawRows(pDC, rcRows);
  if (m_pReportHeader && !m_rcFooterArea.IsRectEmpty()) m_pReportHeader->DrawFooter(pDC, m_rcFooterArea, m_nLeftOffset);
  // The marker position counts from the left end of the unscrolled columns, so the scroll offset
  // is taken off: 250 with an offset of 50 is drawn at 200. A negative position means no marker.
  if (m_nDropPos >= 0) pDC->FillSolidRect(m_nDropPos - m_nLeftOffset, m_rcHeaderArea.top, 2, m_rcHeaderArea.Height(), RGB(0xFF, 0, 0));
  m_bChanged = FALSE;
}

void CXTPReportControl::DrawRows(CDC* pDC, CRect& rcClient) {
  if (rcClient.IsRectEmpty()) return;
  if (m_pRows->GetCount() == 0) {
    m_pPaintManager->DrawNoItems(pDC, rcClient);
    return;
  }
  // The clip set here keeps a partly visible last row out of the footer; restoring the context
  // lifts it again for what is drawn afterwards. Skipped rows still get their rectangle.
  int saved = pDC->SaveDC();
  pDC->IntersectClipRect(rcClient);
  CRect clip;
  pDC->GetClipBox(&clip);
  int y = rcClient.top, width = rcClient.Width();
  for (int i = m_nTopRow; i < m_pRows->GetCount() && y < rcClient.bottom; ++i) {
    CXTPReportRow* row = m_pRows->GetAt(i);
    int h = row->GetHeight(pDC, width);
    CRect rc(rcClient.left, y, rcClient.right, y + h);
    // Rows outside what is being painted are only laid out.
    if (rc.bottom > clip.top && rc.top < clip.bottom) row->Draw(pDC, rc, m_nLeftOffset);
    else row->m_rcRow = rc;
    y += h;
  }
  pDC->RestoreDC(saved);
}

void CXTPReportControl::OnPaint() {
  // Created before the early return below, because CPaintDC validates the update region; otherwise
  // Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // Drawn into a kept back buffer, then copied: no flicker, and no allocation per paint.
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  if (!m_bmpCache.GetSafeHandle() || m_szCache != rc.Size()) {
    m_bmpCache.DeleteObject();
    m_bmpCache.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    m_szCache = rc.Size();
  }
  CBitmap* old = mem.SelectObject(&m_bmpCache);
  CRect update = dc.m_ps.rcPaint;
  // Drawing is limited to the update area, and only that part is copied to the screen.
  mem.IntersectClipRect(update);
  OnDraw(&mem);
  dc.BitBlt(update.left, update.top, update.Width(), update.Height(), &mem, update.left, update.top, SRCCOPY);
  // The bitmap is kept for the next paint and has to be taken out of this context before the
  // context is destroyed.
  mem.SelectObject(old);
}

BOOL CXTPReportControl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CXTPReportControl::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) OnDraw(dc);
  return 0;
}

void CXTPReportControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A running edit is committed first, as the editor and its buttons stand at places computed for
  // the old size.
  EndEditing(TRUE);
  AdjustLayout();
  AdjustScrollBars();
  RedrawControl();
}

INT_PTR CXTPReportControl::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  CXTPReportRow* row = HitTest(point);
  return row ? row->OnToolHitTest(point, pTI) : -1;
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void CXTPReportControl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  EndEditing(TRUE);
  m_nPressedRow = -1;
  if (((m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) || m_rcGroupByArea.PtInRect(point)) && m_pReportHeader) {
    // From here to the release, mouse moves and the release go to the header even when the pointer
    // leaves it.
    m_bHeaderCapture = TRUE;
    SetCapture();
    m_pReportHeader->OnLButtonDown(point);
    return;
  }
  CXTPReportRow* row = HitTest(point);
  if (!row) return;
  if (row->HasChildren()) {
    // The button is laid out when drawn; lay out the row now if it was not.
    if (row->GetCollapseRect().IsRectEmpty()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
    row = HitTest(point);
    if (row && row->GetCollapseRect().PtInRect(point)) {
      ToggleExpand(row, !row->IsExpanded());
      return;
    }
  }
  if (!row) return;
  int index = row->GetIndex();
  // Must be read before SetFocusedRow below changes the focus. OnLButtonUp uses it so that the
  // first click on a row focuses it and a later one may start editing.
  m_bPressedWasFocused = index == m_nFocusedRow;
  CXTPReportColumn* col = nullptr;
  row->HitTest(point, nullptr, &col);
  BOOL ctrl = (nFlags & MK_CONTROL) != 0, shift = (nFlags & MK_SHIFT) != 0;
  // Control adds or removes the row itself, and then moves the focus with bControlKey set so that
  // SetFocusedRow leaves the selection just made alone.
  if (ctrl && m_bMultipleSelection) {
    if (m_pSelectedRows->Contains(index)) m_pSelectedRows->Remove(row);
    else m_pSelectedRows->Add(m_pRows->GetAt(index));
    m_nAnchorRow = index;
    SetFocusedRow(m_pRows->GetAt(index), FALSE, TRUE);
  } else {
    SetFocusedRow(row, shift, FALSE);
  }
  if (m_bFocusSubItems && col) m_pFocusedColumn = col;
  m_nPressedRow = index;
  SetCapture();
}

void CXTPReportControl::OnLButtonUp(UINT nFlags, CPoint point) {
  // The release is the header's when the press was; the capture goes only after it has seen it.
  BOOL header = m_bHeaderCapture;
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, and
  // OnCaptureChanged would otherwise cancel the header's mouse mode.
  m_bHeaderCapture = FALSE;
  if (header) {
    if (m_pReportHeader) m_pReportHeader->OnLButtonUp(nFlags, point);
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    return;
  }
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  int pressed = m_nPressedRow;
  m_nPressedRow = -1;
  if (pressed < 0) return;
  CXTPReportRow* row = HitTest(point);
  // A click counts when press and release fall on the same row; dragging to another row does
  // nothing here.
  if (!row || row->GetIndex() != pressed) return;
  BOOL wasFocused = m_bPressedWasFocused;
  row->OnClick(point);
  // A click on the focused row's editable item edits it.
  row = HitTest(point);
  if (!row || !m_bAllowEdit || !m_bEditOnClick || !wasFocused || (nFlags & (MK_SHIFT | MK_CONTROL))) return;
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = row->HitTest(point, nullptr, &col);
  if (item && col && item->IsEditable() && col->IsEditable() && !item->GetHasCheckbox()) {
    XTP_REPORTRECORDITEM_ARGS args(this, row, col);
    EditItem(&args);
  }
}

// Windows sends this in place of the second press, so m_nPressedRow is still -1 from the first
// release and the second release is ignored. Two quick clicks on a collapse button therefore
// toggle it twice. Unlike a single click, a double click edits without m_bEditOnClick and without
// earlier focus.
void CXTPReportControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point) && m_pReportHeader) {
    m_pReportHeader->OnLButtonDblClk(point);
    return;
  }
  CXTPReportRow* row = HitTest(point);
  if (!row) return;
  if (row->HasChildren() && row->GetCollapseRect().PtInRect(point)) {
    ToggleExpand(row, !row->IsExpanded());
    return;
  }
  row->OnDblClick(point);
  row = HitTest(point);
  if (!row || !m_bAllowEdit || (nFlags & (MK_SHIFT | MK_CONTROL))) return;
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = row->HitTest(point, nullptr, &col);
  if (item && col && item->IsEditable() && col->IsEditable() && !item->GetHasCheckbox()) {
    XTP_REPORTRECORDITEM_ARGS args(this, row, col);
    EditItem(&args);
  }
}

void CXTPReportControl::OnRButtonDown(UINT, CPoint point) {
  if (::GetFocus() != GetSafeHwnd()) SetFocus();
  EndEditing(TRUE);
  CXTPReportRow* row = HitTest(point);
  // A right click keeps a selection it falls in, so a context menu acts on all of it.
  if (row && !row->IsSelected()) SetFocusedRow(row, FALSE, FALSE);
  else if (row) SetFocusedRow(row, FALSE, TRUE);
}

void CXTPReportControl::OnRButtonUp(UINT, CPoint point) {
  if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point) && m_pReportHeader) {
    m_pReportHeader->OnContextMenu(point);
    return;
  }
  CXTPReportRow* row = HitTest(point);
  CXTPReportColumn* col = nullptr;
  CXTPReportRecordItem* item = row ? row->HitTest(point, nullptr, &col) : nullptr;
  CPoint screen = point;
  ClientToScreen(&screen);
  SendMessageToParent(row, item, col, NM_RCLICK, &screen);
}

void CXTPReportControl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bHeaderCapture) {
    if (m_pReportHeader) m_pReportHeader->OnMouseMove(nFlags, point);
    return;
  }
  if (CXTPReportRow* row = HitTest(point))
    if (CXTPReportRecordItem* item = row->HitTest(point)) item->OnMouseMove(nFlags, point, this);
}

BOOL CXTPReportControl::OnMouseWheel(UINT, short zDelta, CPoint) {
  EndEditing(TRUE);
  // One wheel notch of 120 scrolls three rows, and turning forward gives a negative number, so up.
  // Fine steps would round to nothing: 30 gives -90 / 120 = 0, and the next line makes it one row
  // in the right direction.
  int lines = -zDelta * 3 / WHEEL_DELTA;
  if (lines == 0) lines = zDelta > 0 ? -1 : 1;
  SetTopRow(m_nTopRow + lines);
  return TRUE;
}

BOOL CXTPReportControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT && m_pReportHeader) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The second test keeps the sizing cursor while a column is being resized and the pointer has
    // left the edge.
    if (m_pReportHeader->HitTestResize(pt) || m_pReportHeader->GetResizingColumn()) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CXTPReportControl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) {
    // Reached with the flag still set when the capture is lost in the middle of a header drag, for
    // instance to another window; the drag is then abandoned.
    if (m_bHeaderCapture && m_pReportHeader) m_pReportHeader->CancelMouseMode();
    m_bHeaderCapture = FALSE;
  }
  CWnd::OnCaptureChanged(pWnd);
}

// ---- Keyboard --------------------------------------------------------------------------------------------

UINT CXTPReportControl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CXTPReportControl::MoveFocus(int nIndex, UINT) {
  int count = m_pRows->GetCount();
  if (count == 0) return;
  // Key handling passes targets out of range and relies on this: with 10 rows, focus on 8 and a
  // page of 5, Page Down asks for 13 and gets 9.
  nIndex = std::clamp(nIndex, 0, count - 1);
  BOOL shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  SetFocusedRow(m_pRows->GetAt(nIndex), shift, ctrl);
}

CXTPReportColumn* CXTPReportControl::FirstEditableColumn(CXTPReportRow* pRow) const {
  if (!pRow || !pRow->GetRecord()) return nullptr;
  for (int i = 0; i < m_pColumns->GetCount(); ++i) {
    CXTPReportColumn* col = m_pColumns->GetAt(i);
    CXTPReportRecordItem* item = col->IsVisible() ? pRow->GetRecord()->GetItem(col) : nullptr;
    // Check box items are passed over, as they have no text to edit; OnChar offers them the space
    // character instead.
    if (item && col->IsEditable() && item->IsEditable() && !item->GetHasCheckbox()) return col;
  }
  return nullptr;
}

void CXTPReportControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The parent sees the key first; a key it takes is not acted on here, nor is its character.
  m_bKeyTaken = FALSE;
  NMKEY key = {};
  key.nVKey = nChar;
  key.uFlags = nFlags;
  if (SendNotifyMessage(NM_KEYDOWN, &key.hdr) != 0) {
    m_bKeyTaken = TRUE;
    return;
  }
  // Fetched after the notification, since the parent may have moved the focus or rebuilt the rows
  // while handling it.
  CXTPReportRow* focused = GetFocusedRow();
  int page = GetReportAreaRows(m_nTopRow, TRUE);
  switch (nChar) {
    case VK_UP: MoveFocus(m_nFocusedRow < 0 ? 0 : m_nFocusedRow - 1, nFlags); return;
    case VK_DOWN: MoveFocus(m_nFocusedRow + 1, nFlags); return;
    case VK_PRIOR: MoveFocus(std::max(0, m_nFocusedRow) - page, nFlags); return;
    case VK_NEXT: MoveFocus(std::max(0, m_nFocusedRow) + page, nFlags); return;
    case VK_HOME: MoveFocus(0, nFlags); return;
    case VK_END: MoveFocus(m_pRows->GetCount() - 1, nFlags); return;
    case VK_LEFT:
    case VK_RIGHT: {
      BOOL right = nChar == VK_RIGHT;
      if (m_bFocusSubItems) {
        std::vector<CXTPReportColumn*> cols;
        m_pColumns->GetVisibleColumns(cols);
        auto it = std::find(cols.begin(), cols.end(), m_pFocusedColumn);
        // A focused column that is not among the visible ones starts over at the first. Otherwise
        // the move stops at the ends without wrapping: Right on the third of three columns asks
        // for 3 and gets 2.
        int i = it == cols.end() ? 0 : static_cast<int>(it - cols.begin()) + (right ? 1 : -1);
        if (!cols.empty()) m_pFocusedColumn = cols[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(cols.size()) - 1))];
        RedrawControl();
        return;
      }
      if (!focused) return;
      // Right opens a closed row, and on an open one goes to its first child, which the flat list
      // holds right behind it. Left closes an open row, and otherwise goes up to the parent row.
      if (right) {
        if (focused->HasChildren() && !focused->IsExpanded()) ToggleExpand(focused, TRUE);
        else if (focused->HasChildren()) MoveFocus(m_nFocusedRow + 1, nFlags);
      } else {
        if (focused->HasChildren() && focused->IsExpanded()) ToggleExpand(focused, FALSE);
        else if (focused->GetParentRow()) SetFocusedRow(focused->GetParentRow());
      }
      return;
    }
    case VK_ADD:
      if (focused) ToggleExpand(focused, TRUE);
      return;
    case VK_SUBTRACT:
      if (focused) ToggleExpand(focused, FALSE);
      return;
    case VK_F2:
    case VK_RETURN: {
      if (!focused || !m_bAllowEdit) break;
      CXTPReportColumn* col = m_bFocusSubItems && m_pFocusedColumn ? m_pFocusedColumn : FirstEditableColumn(focused);
      if (!col) break;
      XTP_REPORTRECORDITEM_ARGS args(this, focused, col);
      if (args.pItem && args.pItem->IsEditable() && col->IsEditable()) EditItem(&args);
      return;
    }
    default: break;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPReportControl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bKeyTaken) {
    m_bKeyTaken = FALSE;
    return;
  }
  CXTPReportRow* focused = GetFocusedRow();
  // The numeric plus key also arrives as VK_ADD in OnKeyDown. Handling it twice does no harm,
  // because ToggleExpand sets a state and does not flip it.
  if (focused && focused->IsGroupRow() && (nChar == '+' || nChar == '-')) {
    ToggleExpand(focused, nChar == '+');
    return;
  }
  if (focused && focused->GetRecord()) {
    if (nChar == '+' || nChar == '-') {
      ToggleExpand(focused, nChar == '+');
      return;
    }
    // The focused item, else the row's first check box, takes a character.
    CXTPReportColumn* col = m_bFocusSubItems ? m_pFocusedColumn : nullptr;
    if (!col && nChar == VK_SPACE) {
      for (int i = 0; i < m_pColumns->GetCount() && !col; ++i) {
        CXTPReportRecordItem* it = focused->GetRecord()->GetItem(m_pColumns->GetAt(i));
        if (it && it->GetHasCheckbox() && m_pColumns->GetAt(i)->IsVisible()) col = m_pColumns->GetAt(i);
      }
    }
    if (col) {
      XTP_REPORTRECORDITEM_ARGS args(this, focused, col);
      if (args.pItem && args.pItem->OnChar(&args, nChar)) return;
    }
  }
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// ---- Scrolling ----------------------------------------------------------------------------------------------

void CXTPReportControl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  EndEditing(TRUE);
  int page = GetReportAreaRows(m_nTopRow, TRUE);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  // The position is asked for because WM_VSCROLL carries just 16 bits of it: row 70000 would
  // arrive as 4464.
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(SB_VERT, &si);
  switch (nSBCode) {
    case SB_LINEUP: SetTopRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: SetTopRow(m_nTopRow + 1); break;
    case SB_PAGEUP: SetTopRow(m_nTopRow - page); break;
    case SB_PAGEDOWN: SetTopRow(m_nTopRow + page); break;
    case SB_TOP: SetTopRow(0); break;
    case SB_BOTTOM: SetTopRow(m_pRows->GetCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopRow(si.nTrackPos); break;
    default: break;
  }
}

void CXTPReportControl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
  EndEditing(TRUE);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(SB_HORZ, &si);
  int page = m_rcReportArea.Width();
  switch (nSBCode) {
    case SB_LINELEFT: SetLeftOffset(m_nLeftOffset - 20); break;
    case SB_LINERIGHT: SetLeftOffset(m_nLeftOffset + 20); break;
    case SB_PAGELEFT: SetLeftOffset(m_nLeftOffset - page); break;
    case SB_PAGERIGHT: SetLeftOffset(m_nLeftOffset + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetLeftOffset(si.nTrackPos); break;
    default: break;
  }
}

void CXTPReportControl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  RedrawControl();
}

void CXTPReportControl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  RedrawControl();
}

void CXTPReportControl::OnDestroy() {
  // Done before the base class, while the in-place windows can still be closed in order. The edit
  // is cancelled, not committed.
  EndEditing(FALSE);
  CWnd::OnDestroy();
}

// ---- Editing ------------------------------------------------------------------------------------------------

void CXTPReportControl::SetInplaceEdit(CXTPReportInplaceEdit* pInplaceEdit) {
  if (!pInplaceEdit || pInplaceEdit == m_pInplaceEdit) return;
  // The editor may be in use, so the edit is cancelled before it is deleted. The control owns the
  // new one.
  EndEditing(FALSE);
  delete m_pInplaceEdit;
  m_pInplaceEdit = pInplaceEdit;
}

void CXTPReportControl::SetInplaceList(CXTPReportInplaceList* pInplaceList) {
  if (!pInplaceList || pInplaceList == m_pInplaceList) return;
  if (m_pInplaceList->GetSafeHwnd()) m_pInplaceList->DestroyWindow();
  delete m_pInplaceList;
  m_pInplaceList = pInplaceList;
}

void CXTPReportControl::EndEditing(BOOL bCommit) {
  // Hiding the editor or telling the item can move the focus and lead back here; the flag makes
  // such a nested call return at once.
  if (m_bEnding) return;
  m_bEnding = TRUE;
  if (m_pInplaceList && m_pInplaceList->GetSafeHwnd()) m_pInplaceList->Close();
  if (m_activeItem.pItem) {
    // A copy, so the item has complete arguments even if its handler changes m_activeItem. The
    // item is told before the editor is hidden, since a commit depends on the editor still being
    // visible.
    XTP_REPORTRECORDITEM_ARGS args = m_activeItem;
    if (bCommit && m_pInplaceEdit->GetSafeHwnd() && m_pInplaceEdit->IsWindowVisible()) args.pItem->OnValidateEdit(&args);
    else if (!bCommit) args.pItem->OnEditCanceled(&args);
  }
  m_activeItem = XTP_REPORTRECORDITEM_ARGS();
  if (m_pInplaceEdit->GetSafeHwnd()) m_pInplaceEdit->HideWindow();
  m_pInplaceEdit->m_args = XTP_REPORTRECORDITEM_ARGS();
  std::vector<CXTPReportInplaceButton*> buttons;
  // The member list is emptied before the buttons are destroyed, so that it holds no pointer to a
  // button that has deleted itself.
  buttons.swap(m_inplaceButtons);
  for (auto* b : buttons)
    if (b->GetSafeHwnd()) b->DestroyWindow();  // deletes itself
  m_bEnding = FALSE;
  RedrawControl();
}

void CXTPReportControl::EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  // Arguments without an item, row or column are a request to stop: the running edit is committed
  // and no new one starts.
  if (!pItemArgs || !pItemArgs->pItem || !pItemArgs->pRow || !pItemArgs->pColumn) {
    EndEditing(TRUE);
    return;
  }
  if (!m_bAllowEdit || !pItemArgs->pItem->IsEditable() || !GetSafeHwnd()) return;
  if (m_activeItem.pItem) EndEditing(TRUE);
  XTP_REPORTRECORDITEM_ARGS args = *pItemArgs;
  EnsureVisible(args.pRow);
  // Paints at once, because the item's rectangle is known only after its row has been laid out.
  UpdateWindow();
  // The row is laid out by the paint above; in virtual mode the shared row is set anew.
  CXTPReportRow* row = m_pRows->GetAt(args.pRow->GetIndex());
  if (!row) return;
  args.pRow = row;
  args.rcItem = row->GetItemRect(args.pItem);
  // An empty rectangle means the item has no place on the screen, so there is nowhere to put an
  // editor.
  if (args.rcItem.IsRectEmpty()) return;
  // Set before the buttons, editor and list are made, as they are given the address of this member
  // and not of the local copy.
  m_activeItem = args;
  CXTPReportRecordItemEditOptions* options = args.pItem->GetEditOptions(args.pColumn);
  CRect rcEdit = args.rcItem;
  if (options) {
    const int bw = 17;
    // Buttons are placed from the right edge inwards, starting with the last. In an item from 100
    // to 200 with two buttons, button 1 gets 183 to 200, button 0 gets 166 to 183, and the editor
    // keeps 100 to 166.
    for (int i = options->GetButtonCount() - 1; i >= 0; --i) {
      CRect rcButton(rcEdit.right - bw, rcEdit.top, rcEdit.right, rcEdit.bottom);
      rcEdit.right -= bw;
      auto* button = new CXTPReportInplaceButton(options->GetButtonId(i), &m_activeItem);
      if (button->CreateButton(rcButton)) m_inplaceButtons.push_back(button);
      else delete button;
    }
  }
  if (!options || options->m_bAllowEdit) {
    m_pInplaceEdit->Create(&m_activeItem, rcEdit, args.pItem->GetEditText(args.pColumn));
    if (options && options->m_nMaxLength > 0) m_pInplaceEdit->SetLimitText(options->m_nMaxLength);
    // The editor is shared by every cell: a style one cell asks for is taken away for the next.
    if (m_pInplaceEdit->GetSafeHwnd())
      m_pInplaceEdit->ModifyStyle(ES_NUMBER, options && (options->m_dwEditStyle & ES_NUMBER) ? ES_NUMBER : 0);
  } else if (options->GetConstraints()->GetCount() > 0) {
    CRect screen = args.rcItem;
    ClientToScreen(&screen);
    m_pInplaceList->Create(&m_activeItem, screen);
  }
  RedrawControl();
}

void CXTPReportControl::CommitInplaceEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  // The editor is shared between cells, so its text is taken only while it belongs to the item
  // being committed.
  if (!pItemArgs || !pItemArgs->pItem || !m_pInplaceEdit->GetSafeHwnd() || m_pInplaceEdit->GetItem() != pItemArgs->pItem)
    return;
  CXTPReportRecordItem* item = pItemArgs->pItem;
  CString text = m_pInplaceEdit->GetEditText();
  // Read before the item hears of the change, so the comparisons below are with the value from
  // before the edit. Equal text changes nothing and sends no notification.
  CString before = item->GetEditText(pItemArgs->pColumn);
  item->OnEditChanging(pItemArgs, text);
  CXTPReportRecordItemEditOptions* options = item->GetEditOptions(pItemArgs->pColumn);
  if (options && options->m_bConstraintEdit) {
    CXTPReportRecordItemConstraint* c = options->FindConstraint(static_cast<LPCTSTR>(text));
    // Text outside the list is refused; the item keeps its value.
    if (!c) return;
    if (text == before) return;
    item->OnConstraintChanged(pItemArgs, c);
  } else {
    if (text == before) return;
    item->OnEditChanged(pItemArgs, text);
  }
  SendMessageToParent(pItemArgs->pRow, item, pItemArgs->pColumn, XTP_NM_REPORT_VALUECHANGED, nullptr);
  RedrawControl();
}

void CXTPReportControl::OnInplaceListChoice(CXTPReportRecordItemConstraint* pConstraint) {
  // Copied, because the item's handler may end the edit and so clear m_activeItem, while the
  // arguments are still needed for the notification.
  XTP_REPORTRECORDITEM_ARGS args = m_activeItem;
  if (!args.pItem || !pConstraint) return;
  CString before = args.pItem->GetCaption(args.pColumn);
  args.pItem->OnConstraintChanged(&args, pConstraint);
  if (m_pInplaceEdit->GetSafeHwnd() && m_pInplaceEdit->IsWindowVisible())
    m_pInplaceEdit->SetEditText(args.pItem->GetEditText(args.pColumn));
  // Choosing the value the item already shows is not reported to the parent.
  if (args.pItem->GetCaption(args.pColumn) != before)
    SendMessageToParent(args.pRow, args.pItem, args.pColumn, XTP_NM_REPORT_VALUECHANGED, nullptr);
  RedrawControl();
}

void CXTPReportControl::OnInplaceButtonDown(CXTPReportInplaceButton* pButton) {
  if (!pButton || !m_activeItem.pItem) return;
  XTP_REPORTRECORDITEM_ARGS args = m_activeItem;
  args.pItem->OnInplaceButtonDown(pButton);
  SendMessageToParent(args.pRow, args.pItem, args.pColumn, XTP_NM_REPORT_INPLACEBUTTONDOWN, nullptr);
  // The item or the parent may have ended the edit. EndEditing destroys the buttons, so pButton
  // must not be touched after that.
  if (!m_activeItem.pItem) return;
  CXTPReportRecordItemEditOptions* options = args.pItem->GetEditOptions(args.pColumn);
  if (pButton->GetID() == XTP_ID_REPORT_COMBOBUTTON && options && options->GetConstraints()->GetCount() > 0) {
    // A second press of the combo button closes the open list instead of opening another.
    if (m_pInplaceList->GetSafeHwnd()) {
      m_pInplaceList->Close();
      return;
    }
    CRect screen = args.rcItem;
    ClientToScreen(&screen);
    m_pInplaceList->Create(&m_activeItem, screen);
  }
}
