/*
 * Lays out and paints a grid with fixed columns at the left and scrolled ones beside them, and
 * turns mouse input into WM_NOTIFY messages for the parent. RecalcColumns turns the widths, the
 * first scrolled column and the fit mode into column rectangles and shown flags, which hit
 * testing, invalidation and painting then read. Changing a width or adding a column therefore
 * leaves the geometry as it was until the next layout, run here by ScrollToColumn and OnSize. Row
 * positions are not stored but computed on demand from the font height. Painting walks header and
 * rows and hands the single cells to DrawHeaderCell and DrawCell.
 */
#include "miratholm/common/controls/CGridWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxUtil/DCGuards.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"

namespace {
// The header's fill colour in the scheme.
constexpr int kHeaderColorId = 50;

void Empty(RECT* r) { *r = RECT{0, 0, 0, 0}; }
// Right and bottom edges are outside, so a point on the border of two neighbouring cells belongs
// to just one of them.
bool Holds(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
bool Meets(const RECT& a, const RECT& b) {
  CRect out;
  return out.IntersectRect(&a, &b) != FALSE;
}
}  // namespace

// The cache is a function-local static: it is created at the first call and shared by every
// caller.
CDC* GetGridMemDC(int cx, int cy, BOOL exact) {
  static CMemDCCache cache;
  return cache.GetMemDC(cx, cy, exact);
}

BEGIN_MESSAGE_MAP(CGridWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CANCELMODE()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CGridWnd::CGridWnd() {
  // Width 0 in column 0 is also the sign for OnPaint and DrawAll that there is no content to draw.
  for (CGridColumn& c : m_columns) {
    c.width = 0;
    Empty(&c.rect);
  }
}

// Destroying the window here lets its last messages still find this class's members intact.
CGridWnd::~CGridWnd() { DestroyWindow(); }

BOOL CGridWnd::Create(CWnd* parent, RECT rect, UINT id) {
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  // The scheme is looked up through the window, so this has to follow its creation.
  m_pColorScheme = GetPaintHost()->GetColorScheme(this);
  return TRUE;
}

BOOL CGridWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click on a column
  // edge would go unreported.
  if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::PreCreateWindow(cs);
}

// ---- Columns ------------------------------------------------------------------------------

int CGridWnd::AddColumn(const CString& title, int width, BOOL visible) {
  if (m_nColumnCount >= kGridMaxColumns) return -1;
  CGridColumn& c = m_columns[m_nColumnCount];
  c.shown = TRUE;
  c.whole = TRUE;
  c.width = width;
  c.title = title;
  c.visible = visible;
  // The result is the new count, not the index: the first column is stored at 0 and returns 1. Its
  // rectangle is set by the next RecalcColumns.
  return ++m_nColumnCount;
}

BOOL CGridWnd::DeleteAllColumns() {
  for (int i = 0; i < m_nColumnCount; ++i) {
    m_columns[i].width = 0;
    Empty(&m_columns[i].rect);
  }
  m_nColumnCount = 0;
  return TRUE;
}

int CGridWnd::SetColumnTitle(int col, const CString& title) {
  m_columns[col].title = title;
  return col;
}

BOOL CGridWnd::GetColumnInfo(int col, CGridColumn* out) const {
  // Only width, title, shown and rect are copied; the other fields of the caller's structure keep
  // their values.
  if (out == nullptr || m_nColumnCount == 0 || col < 0 || col >= m_nColumnCount) return FALSE;
  out->width = m_columns[col].width;
  out->title = m_columns[col].title;
  out->shown = m_columns[col].shown;
  out->rect = m_columns[col].rect;
  return TRUE;
}

void CGridWnd::GetColumnWidths(CUIntArray& out) const {
  out.SetSize(m_nColumnCount);
  for (int i = 0; i < m_nColumnCount; ++i) out[i] = static_cast<UINT>(m_columns[i].width);
}

BOOL CGridWnd::SetColumnWidth(int col, int width, BOOL redraw) {
  if (col < 0 || col >= kGridMaxColumns) return FALSE;
  // A width below the minimum is raised to it and repaints the grid even when redraw is FALSE.
  if (width < kGridMinColumnWidth) {
    m_columns[col].width = kGridMinColumnWidth;
    if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
    return TRUE;
  }
  m_columns[col].width = width;
  if (redraw && m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
  return TRUE;
}

BOOL CGridWnd::SetFixedColumns(int n) {
  if (n < 0) return FALSE;
  // The number may exceed the column count; the layout, ScrolledStart and DrawHeader limit it to
  // the columns present.
  m_nFixedColumns = n;
  return TRUE;
}

void CGridWnd::ResetHeaderPress(int, int) {
  // Forgets a pressed header cell without repainting or notifying. With the index at -1, the
  // button release that follows reports no header click.
  if (m_nPressedColumn >= 0 && m_nPressedColumn < kGridMaxColumns) m_columns[m_nPressedColumn].pressed = FALSE;
  m_bHeaderPressed = FALSE;
  m_nPressedColumn = -1;
}

// ---- Geometry -----------------------------------------------------------------------------

int CGridWnd::ClientWidth() {
  CRect rc;
  if (m_hWnd != nullptr) GetClientRect(&rc);
  return rc.right;
}

int CGridWnd::ScrolledStart() {
  // Reads the laid-out rectangle of the last fixed column, so during a layout it is valid only
  // once the fixed columns are placed.
  int nFixed = std::min(m_nFixedColumns, m_nColumnCount);
  return nFixed > 0 ? m_columns[nFixed - 1].rect.right : 0;
}

BOOL CGridWnd::OwnerFullScreen() {
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  return frame != nullptr && GetPaintHost()->IsFullScreenNoToolBar(frame);
}

BOOL CGridWnd::GetHeaderRect(RECT* out) {
  if (out == nullptr) return FALSE;
  *out = RECT{0, 0, ClientWidth(), GetHeaderHeight()};
  return TRUE;
}

BOOL CGridWnd::GetColumnRect(int col, RECT* out) {
  if (out == nullptr || m_nColumnCount == 0 || col < 0 || col >= m_nColumnCount) return FALSE;
  *out = m_columns[col].rect;
  return TRUE;
}

// A hidden header has height 0: the rows start at the top and PtInHeader finds no point, which
// also switches off the column edges.
int CGridWnd::GetHeaderHeight() { return m_bHeaderShown ? GetFontHeight() + 6 : 0; }

int CGridWnd::GetRowHeight() {
  // -1 means the row follows the font. A text height of 14 with a margin of 2 gives 14 + 4 + 1 =
  // 19.
  int text = m_nFixedRowHeight == -1 ? GetFontHeight() : m_nFixedRowHeight;
  return text + 2 * m_nVerticalMargin + 1;
}

int CGridWnd::GetVisibleRowCount(int height) {
  if (m_hWnd == nullptr) return 0;
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if (frame == nullptr) return 0;
  // Height 0 stands for the current client height. Without an owner frame the count is 0, so no
  // rows are drawn or hit.
  if (height == 0) {
    CRect rc;
    GetClientRect(&rc);
    height = rc.Height();
  }
  // The extra pixel can win a row: with height 114, a header of 20 and rows of 19, 94 / 19 gives 4
  // rows, but 95 / 19 gives 5.
  if (GetPaintHost()->IsFullScreenNoToolBar(frame)) ++height;
  int rowHeight = GetRowHeight();
  if (rowHeight <= 0) return 0;
  int n = (height - GetHeaderHeight()) / rowHeight;
  return std::max(n, 0);
}

BOOL CGridWnd::GetRowRect(int row, RECT* out) {
  if (out == nullptr) return FALSE;
  // Cleared before the checks, so a caller that ignores the result gets an empty rectangle.
  Empty(out);
  if (row < 0 || row >= GetVisibleRowCount() || m_nColumnCount < 1) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  int rowHeight = GetRowHeight();
  RECT r{0, GetHeaderHeight() + row * rowHeight, rc.right, 0};
  r.bottom = r.top + rowHeight;
  // Only the extra full-screen pixel lets a row end below the client area; in the example of
  // GetVisibleRowCount the fifth row ends at 20 + 5 * 19 = 115 in a height of 114.
  if (r.bottom > rc.bottom && !OwnerFullScreen()) return FALSE;
  *out = r;
  return TRUE;
}

BOOL CGridWnd::GetCellRect(int row, int col, RECT* out) {
  if (out == nullptr) return FALSE;
  Empty(out);
  RECT rowRect, colRect;
  if (!GetRowRect(row, &rowRect) || !GetColumnRect(col, &colRect)) return FALSE;
  *out = RECT{colRect.left, rowRect.top, colRect.right, rowRect.bottom};
  return TRUE;
}

BOOL CGridWnd::PtInHeader(int x, int y) {
  RECT h;
  return GetHeaderRect(&h) && Holds(h, x, y);
}

BOOL CGridWnd::HitTestHeader(int x, int y, int* col, RECT* cell) {
  for (int i = 0; i < m_nColumnCount; ++i) {
    const CGridColumn& c = m_columns[i];
    // The shown flag has to be tested as well, because a column scrolled out of view keeps the
    // rectangle of an earlier layout.
    if (c.shown && Holds(c.rect, x, y)) {
      if (col != nullptr) *col = i;
      if (cell != nullptr) *cell = c.rect;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CGridWnd::HitTestCell(int x, int y, int* row, int* col, RECT* cell) {
  if (row != nullptr) *row = -1;
  if (col != nullptr) *col = -1;
  if (cell != nullptr) Empty(cell);
  int rows = GetVisibleRowCount();
  for (int r = 0; r < rows; ++r) {
    RECT rowRect;
    if (!GetRowRect(r, &rowRect)) break;
    if (y < rowRect.top || y >= rowRect.bottom) continue;
    for (int i = 0; i < m_nColumnCount; ++i) {
      const CGridColumn& c = m_columns[i];
      if (!c.shown || x < c.rect.left || x >= c.rect.right) continue;
      if (row != nullptr) *row = r;
      if (col != nullptr) *col = i;
      if (cell != nullptr) *cell = RECT{c.rect.left, rowRect.top, c.rect.right, rowRect.bottom};
      return TRUE;
    }
    // Rows do not overlap, so once the row is found and no column matches, no other row can.
    return FALSE;
  }
  return FALSE;
}

BOOL CGridWnd::HitTestColumnEdge(int x, int y, int* col) {
  if (m_nColumnCount == 0 || !PtInHeader(x, y)) return FALSE;
  int found = -1;
  for (int i = 0; i < m_nColumnCount; ++i) {
    const CGridColumn& c = m_columns[i];
    // The grip is three pixels wide: for a right edge at 100 it takes x = 99, 100 and 101.
    if (c.shown && c.whole && c.rect.right - 2 < x && x < c.rect.right + 2) {
      found = i;
      break;
    }
  }
  int right = ClientWidth();
  if (found < 0 && x == right - 2) {
    // The column cut by the right border has no edge on screen: its grip is the border itself.
    int sum = 0;
    for (int i = 0; i < m_nColumnCount; ++i) {
      if (!m_columns[i].shown) continue;
      sum += m_columns[i].width;
      // With a client width of 250 and three shown columns of 100, the sums 100 and 200 still fit
      // and 300 does not, so the third column is the one gripped.
      if (sum > right) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) return FALSE;
  // Set on every hit, also when OnSetCursor merely probes under the mouse. Windows sends no
  // WM_SETCURSOR while the mouse is captured, so the value holds during a drag.
  m_nEdgeColumn = found;
  if (col != nullptr) *col = found;
  return TRUE;
}

// ---- Layout -------------------------------------------------------------------------------

void CGridWnd::RecalcColumns() {
  RECT h;
  GetHeaderRect(&h);
  // One pixel past the client area still counts as fitting: at width 300 a scrolled column ending
  // at 301 stays as it is, one ending at 302 is cut to 301.
  const int limit = h.right + 1;
  const int headerHeight = GetHeaderHeight();
  int x = 0;
  const int nFixed = std::min(m_nFixedColumns, m_nColumnCount);
  for (int i = 0; i < nFixed; ++i) {
    CGridColumn& c = m_columns[i];
    if (!c.visible) {
      Empty(&c.rect);
      c.shown = c.whole = FALSE;
      continue;
    }
    int left = x;
    if (c.width > 0) x += c.width;
    // With a client width of 100, fixed columns of 60 and 60 become 0-60 and 60-100; the second is
    // shown but not whole, and a third would start at 100 and not be shown.
    c.whole = x <= h.right;
    c.shown = left < h.right;
    x = std::min(x, static_cast<int>(h.right));
    c.rect = RECT{left, 0, x, headerHeight};
  }
  // Scrolled columns start out hidden, and the loops below show just those they reach. Columns
  // before the first one and behind the last one placed stay hidden this way.
  for (int i = nFixed; i < m_nColumnCount; ++i) m_columns[i].shown = m_columns[i].whole = FALSE;
  const int start = ScrolledStart();

  auto place = [&](CGridColumn& c, int left, int right) {
    c.rect = RECT{left, 0, right, headerHeight};
    c.shown = c.whole = TRUE;
  };

  // Fit mode 2 places columns from the right border leftwards, beginning with the anchor column.
  // With the scrolled area at 50, a client width of 250 and widths of 90, the anchor gets 160-250,
  // the one before it 70-160, and the next, -20 to 70, is cut to 50-70.
  if (m_nFitMode == 2) {
    if (m_nAnchorColumn < m_nFirstColumn) return;
    int right = h.right;
    for (int i = std::min(m_nAnchorColumn, m_nColumnCount - 1); i >= m_nFirstColumn; --i) {
      CGridColumn& c = m_columns[i];
      if (!c.visible) {
        Empty(&c.rect);
        continue;
      }
      place(c, right - c.width, right);
      if (c.rect.left < start) {
        if (c.rect.right < start)
          c.shown = c.whole = FALSE;
        else
          c.rect.left = start;
        break;
      }
      right = c.rect.left;
    }
  } else if (m_nFitMode == 3) {
    if (m_nFirstColumn >= m_nColumnCount || m_nFirstColumn < 0) return;
    int i = m_nFirstColumn;
    m_columns[i].shown = m_columns[i].whole = TRUE;
    int cur = start;
    // The first column keeps its rectangle from the previous layout and the others follow its
    // right edge. A column that mode 2 cut to 50-70 stays cut, and the next one starts at 70.
    if (i + 1 < m_nColumnCount - 1 && m_nAnchorColumn > i) {
      cur = m_columns[i].rect.right;
      ++i;
    }
    for (; i < m_nColumnCount; ++i) {
      CGridColumn& c = m_columns[i];
      if (!c.visible) {
        Empty(&c.rect);
        c.shown = c.whole = FALSE;
        continue;
      }
      place(c, cur, cur + c.width);
      if (c.rect.right > limit) {
        // Remembers the column that reaches the right border as the new anchor.
        m_nAnchorColumn = i;
        c.whole = FALSE;
        if (c.rect.left > limit) c.shown = FALSE;
        c.rect.right = limit;
        break;
      }
      cur = c.rect.right;
    }
  } else {
    if (m_nFirstColumn >= m_nColumnCount || m_nColumnCount < 2 || m_nFirstColumn < 0) return;
    int cur = x;
    for (int i = m_nFirstColumn; i < m_nColumnCount; ++i) {
      CGridColumn& c = m_columns[i];
      if (!c.visible) {
        Empty(&c.rect);
        continue;
      }
      place(c, cur, cur + c.width);
      // From 50 with widths of 90 and a client width of 200, the columns are 50-140 and 140-230;
      // the second is cut to 201 and ends the layout.
      if (c.rect.right > limit) {
        if (c.rect.left > limit)
          c.shown = c.whole = FALSE;
        else
          c.rect.right = limit;
        break;
      }
      cur = c.rect.right;
    }
  }
}

// ---- Scrolling ----------------------------------------------------------------------------

BOOL CGridWnd::ScrollToColumn(int col) {
  m_nFirstColumn = col;
  // The layout must precede the invalidation, since ScrolledStart reads its rectangles. Fixed
  // columns do not move and are left out of the repaint.
  RecalcColumns();
  if (m_hWnd != nullptr) {
    CRect rc;
    GetClientRect(&rc);
    rc.left = ScrolledStart();
    InvalidateRect(&rc, TRUE);
  }
  return TRUE;
}

int CGridWnd::GetNextPageColumn() {
  const int first = m_nFirstColumn;
  if (first < 0 || first >= m_nColumnCount) return first;
  auto fullWidth = [this](int i) { return m_columns[i].visible ? m_columns[i].width : 0; };
  const int s = ScrolledStart();
  const int width = ClientWidth();
  // The first column counts with the width it has on screen, because its left part may be cut off;
  // the ones behind it count in full.
  int x = s + (m_columns[first].rect.right - m_columns[first].rect.left);
  int crossing = -1;
  // The first column alone overruns the window, so the next one is taken as the target.
  if (x > width) {
    crossing = first + 1;
  } else {
    for (int i = first + 1; i < m_nColumnCount; ++i) {
      x += fullWidth(i);
      if (x > width) {
        crossing = i;
        break;
      }
    }
  }
  // No column reaches past the right border: there is nothing further to show, and first column
  // and anchor stay.
  if (crossing < 0 || crossing >= m_nColumnCount) return first;
  int newFirst = first;
  int sum = 0;
  // Walks back from the crossing column, as if it ended at the right border, to the column that
  // would reach left of the scrolled area. With start 50, client width 250 and widths of 90, the
  // remaining space is 160, then 70, then -20, so the third column back becomes the first. Mode 2
  // draws exactly this arrangement from the anchor.
  for (int i = crossing; i >= first; --i) {
    sum += fullWidth(i);
    if (width - sum < s) {
      newFirst = i;
      break;
    }
  }
  m_nAnchorColumn = crossing;
  return newFirst;
}

BOOL CGridWnd::OnScrollCommand(UINT id) {
  if (id == ID_GRID_PAGE_RIGHT) {
    if (m_nFirstColumn + 1 >= m_nColumnCount) return FALSE;
    return ScrollToColumn(GetNextPageColumn());
  }
  if (id == ID_GRID_STEP_LEFT) {
    // The first scrolled column cannot move into the fixed ones; when it already stands right
    // behind them, the step only lays out and repaints again.
    if (m_nFirstColumn < m_nFixedColumns) return FALSE;
    int newFirst = m_nFirstColumn;
    if (m_nFirstColumn > m_nFixedColumns && m_nFirstColumn < m_nColumnCount) {
      const CGridColumn& c = m_columns[m_nFirstColumn];
      // A column cut on the left that would fit stays first, to be shown whole again.
      if (c.rect.right - c.rect.left == c.width || ScrolledStart() + c.width > ClientWidth()) newFirst = m_nFirstColumn - 1;
    }
    return ScrollToColumn(newFirst);
  }
  return TRUE;
}

// ---- Invalidation -------------------------------------------------------------------------

void CGridWnd::InvalidateRow(int row, BOOL whole) {
  RECT r;
  if (!GetRowRect(row, &r)) return;
  if (whole) {
    InvalidateRect(&r, FALSE);
    return;
  }
  // Without whole, just one cell is repainted: column 0, or column 1 when there are two fixed
  // columns and column 0 is not shown.
  int col = m_nFixedColumns == 2 && !m_columns[0].shown ? 1 : 0;
  RECT cell;
  if (GetCellRect(row, col, &cell)) InvalidateRect(&cell, TRUE);
}

void CGridWnd::InvalidateCell(int row, int col) {
  RECT cell;
  if (row >= 0 && row < GetVisibleRowCount() && GetCellRect(row, col, &cell)) InvalidateRect(&cell, TRUE);
}

void CGridWnd::InvalidateColumn(int col) {
  RECT r;
  if (!GetColumnRect(col, &r)) return;
  int rows = GetVisibleRowCount();
  RECT last;
  // The column rectangle covers the header cell; it is extended down to the last visible row. With
  // no rows, only the header cell is repainted.
  if (rows > 0 && GetRowRect(rows - 1, &last)) r.bottom = last.bottom;
  InvalidateRect(&r, TRUE);
}

void CGridWnd::InvalidateColumnStrip(int col) {
  RECT r;
  if (!GetColumnRect(col, &r)) return;
  CRect rc;
  GetClientRect(&rc);
  // Unlike InvalidateColumn, this reaches the bottom of the client area, including the space below
  // the last row.
  r.top = rc.top;
  r.bottom = rc.bottom;
  InvalidateRect(&r, TRUE);
}

void CGridWnd::InvalidateHeader(BOOL erase) {
  RECT h;
  if (GetHeaderRect(&h)) InvalidateRect(&h, erase);
}

// ---- Notifications and tracking -----------------------------------------------------------

void CGridWnd::Notify(UINT code, UINT_PTR idFrom, UINT value) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // The fields do not have their usual WM_NOTIFY meaning: the notification code travels in wParam,
  // while idFrom and the header's code carry values that depend on it. The structure lives on the
  // stack, so the parent may use it only while handling the message.
  NMHDR hdr{m_hWnd, idFrom, value};
  parent->SendMessage(WM_NOTIFY, code, reinterpret_cast<LPARAM>(&hdr));
}

void CGridWnd::OnBeginTrack(int col) { Notify(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 1); }

void CGridWnd::OnEndTrack(int col) { Notify(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 0); }

// White lines XOR-drawn down the whole client area at the given columns.
void CGridWnd::XorTrackLines(std::initializer_list<int> xs) {
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&pen);
  {
    // The inner block ends the XOR mode before the old pen is selected again, and the pen has to
    // be out of the DC before it is destroyed.
    CROP2 rop(&dc, R2_XORPEN);
    for (int x : xs) {
      dc.MoveTo(x, 0);
      dc.LineTo(x, rc.bottom);
    }
  }
  dc.SelectObject(oldPen);
}

void CGridWnd::DrawTrackLine(int x, int y) {
  // Drawing at the old place removes that line and the second drawing sets the new one. If x has
  // not changed, the two cancel out and the line stays visible.
  if (m_bTrackLineDrawn) XorTrackLines({m_nTrackX, x});
  else XorTrackLines({x});
  m_nTrackX = x;
  m_bTrackLineDrawn = TRUE;
}

// XOR-drawing the line again takes it off the screen: the rows keep no trace of a drag.
void CGridWnd::EraseTrackLine() {
  if (!m_bTrackLineDrawn || m_hWnd == nullptr) return;
  XorTrackLines({m_nTrackX});
  m_bTrackLineDrawn = FALSE;
}

// ---- Messages -----------------------------------------------------------------------------

BOOL CGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridWnd::OnSize(UINT nType, int cx, int cy) {
  // A minimized or empty window keeps its last layout instead of computing one for width 0.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  // Mode 3 builds on the rectangles mode 2 left behind, so resizing keeps the left side in place
  // and lets the right side grow or shrink.
  if (m_nFitMode == 2) m_nFitMode = 3;
  RecalcColumns();
  InvalidateRect(nullptr, TRUE);
}

void CGridWnd::OnMouseMove(UINT nFlags, CPoint point) {
  // The flags must equal MK_LBUTTON exactly, so the line does not follow the mouse while Shift or
  // Ctrl is held.
  if (m_bTracking && nFlags == MK_LBUTTON && m_nEdgeColumn >= 0) {
    int x = std::max(point.x, static_cast<LONG>(m_columns[m_nEdgeColumn].rect.left + kGridMinColumnWidth));
    DrawTrackLine(x, point.y);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CGridWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd* parent = GetParent();
  int col = -1;
  RECT cell;
  // The edge is tested first because the grips lie inside the header cells; otherwise a drag would
  // start as a header press.
  if (m_bResizeEnabled && HitTestColumnEdge(point.x, point.y, &col)) {
    if (!m_bCaptured) {
      SetCapture();
      m_bCaptured = TRUE;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    m_bTracking = TRUE;
    OnBeginTrack(m_nEdgeColumn);
  } else if (HitTestHeader(point.x, point.y, &col, &cell)) {
    if (!m_bCaptured) {
      SetCapture();
      m_bCaptured = TRUE;
    }
    m_columns[col].pressed = TRUE;
    m_nPressedColumn = col;
    m_bHeaderPressed = TRUE;
    InvalidateRect(&cell, TRUE);
  } else if (parent != nullptr) {
    int row = -1;
    // A hit reports the control id and the row, a press outside the cells reports id 0 and row -1.
    if (HitTestCell(point.x, point.y, &row, &col, &cell))
      Notify(GRIDN_ROWCLICK, static_cast<UINT_PTR>(::GetWindowLong(m_hWnd, GWL_ID)), static_cast<UINT>(row));
    else
      Notify(GRIDN_ROWCLICK, 0, static_cast<UINT>(-1));
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CGridWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bCaptured) {
    m_bCaptured = FALSE;
    ::ReleaseCapture();
  }
  if (m_bTracking) {
    m_bTracking = FALSE;
    OnEndTrack(m_nEdgeColumn);
    // The line has to be off the screen before the parent hears of the width and repaints;
    // XOR-drawing it over fresh content would leave a line instead of removing one.
    EraseTrackLine();
    m_nTrackX = point.x;
    const int left = m_columns[m_nEdgeColumn].rect.left;
    // The new width is only reported, not stored: a column starting at 100 and released at 180
    // sends 80, and applying it is up to the parent.
    int width = point.x < left + kGridMinColumnWidth ? kGridMinColumnWidth : point.x - left;
    Notify(GRIDN_COLUMNWIDTH, static_cast<UINT_PTR>(width), static_cast<UINT>(m_nEdgeColumn));
    InvalidateHeader(TRUE);
  }
  if (m_nPressedColumn >= 0 && m_columns[m_nPressedColumn].pressed) {
    CGridColumn& c = m_columns[m_nPressedColumn];
    c.pressed = FALSE;
    // A click needs press and release in the same header cell; released elsewhere, the cell is
    // just repainted unpressed.
    if (Holds(c.rect, point.x, point.y))
      Notify(GRIDN_HEADERCLICK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(m_nPressedColumn));
    else
      InvalidateRect(&c.rect, TRUE);
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  int col = -1;
  // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so it
  // starts no drag of its own.
  if (HitTestColumnEdge(point.x, point.y, &col))
    Notify(GRIDN_EDGEDBLCLK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(col));
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridWnd::OnCancelMode() {
  CWnd::OnCancelMode();
  // Without capture there is no drag or press to end. A cancelled drag stores the width of the
  // last line position directly, such as 80 for a line at 180 and a column starting at 100, and
  // sends no GRIDN_COLUMNWIDTH.
  if (!m_bCaptured) return;
  m_bCaptured = FALSE;
  ::ReleaseCapture();
  if (m_bTracking) {
    // Without a track line on screen there is no width to take.
    if (m_bTrackLineDrawn && m_nEdgeColumn >= 0)
      m_columns[m_nEdgeColumn].width = std::abs(m_nTrackX - m_columns[m_nEdgeColumn].rect.left);
    m_bTracking = FALSE;
    EraseTrackLine();
    OnEndTrack(m_nEdgeColumn);
  }
}

BOOL CGridWnd::OnSetCursor(CWnd*, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  // The message carries no position, so the cursor's screen position is converted for the hit
  // test.
  ScreenToClient(&pt);
  ::SetCursor(::LoadCursor(nullptr, HitTestColumnEdge(pt.x, pt.y, nullptr) ? IDC_SIZEWE : IDC_ARROW));
  return TRUE;
}

// ---- Painting -----------------------------------------------------------------------------

void CGridWnd::OnPaint() {
  // The paint DC is needed even if nothing is drawn: it validates the update region, and without
  // that WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC* mem = m_bDoubleBuffered ? GetGridMemDC(rc.Width(), rc.Height(), FALSE) : nullptr;
  CRect clip;
  int kind = dc.GetClipBox(&clip);
  if (clip.IsRectEmpty() && kind == NULLREGION) return;
  // With a buffer, an empty clip box that is not a null region is treated as the whole client
  // area.
  if (mem != nullptr && clip.IsRectEmpty()) clip = rc;
  CDC* target = mem != nullptr ? mem : &dc;
  DrawBackground(target, &clip);
  if (m_columns[0].width > 0 && IsWindowVisible()) DrawContent(target, &clip);
  if (mem != nullptr) dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CGridWnd::DrawContent(CDC* dc, const RECT* clip) {
  RECT h;
  // Header and rows outside the clip are skipped, since only the clip area is copied to the
  // screen.
  if (GetHeaderRect(&h) && Meets(h, *clip)) DrawHeader(&h, dc, *clip);
  int rows = GetVisibleRowCount();
  for (int r = 0; r < rows; ++r) {
    RECT rowRect;
    if (!GetRowRect(r, &rowRect)) break;
    if (Meets(rowRect, *clip)) DrawRow(r, &rowRect, dc);
  }
}

void CGridWnd::DrawHeader(const RECT* header, CDC* dc, RECT clip) {
  if (m_pColorScheme != nullptr) dc->FillSolidRect(header, m_pColorScheme->GetColor(kHeaderColorId));
  auto cell = [&](int i) {
    const CGridColumn& c = m_columns[i];
    if (c.shown && Meets(c.rect, clip)) DrawHeaderCell(i, &c.rect, dc);
  };
  const int nFixed = std::min(m_nFixedColumns, m_nColumnCount);
  for (int i = 0; i < nFixed; ++i) cell(i);
  // Columns between the fixed ones and the first scrolled one are passed over, as in DrawRow.
  for (int i = std::max(m_nFirstColumn, 0); i < m_nColumnCount; ++i) cell(i);
}

void CGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  for (int i = 0; i < m_nColumnCount; ++i) {
    const CGridColumn& c = m_columns[i];
    if ((i >= m_nFixedColumns && i < m_nFirstColumn) || !c.shown) continue;
    // Columns are placed from left to right, so nothing behind this one can be inside the row.
    if (c.rect.left > rowRect->right) break;
    RECT cell{c.rect.left, rowRect->top, c.rect.right, rowRect->bottom};
    DrawCell(row, i, &cell, dc);
  }
}

void CGridWnd::DrawAll(CDC* dc) {
  // Draws the whole client area into the given DC, without buffer or visibility test, using the
  // rectangles of the last layout.
  if (m_columns[0].width <= 0 || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  DrawBackground(dc, &rc);
  DrawContent(dc, &rc);
}
