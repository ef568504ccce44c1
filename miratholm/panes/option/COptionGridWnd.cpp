/*
 * Lays out, paints and handles the mouse for one side of an option chain, and draws the arrow
 * buttons that go with it. RecalcColumns turns widths, fit mode and scroll state into column
 * rectangles and shown flags; painting and the visible-column queries read those, so the layout
 * has to be current before they run. Painting and clicks go through MapCell, which applies the
 * pane's scroll position, and then ask the pane for content or pass the action on to it. Full row
 * painting and the immediate repaint of single cells share DrawCell, so both show the same
 * content.
 */
#include "miratholm/panes/option/COptionGridWnd.h"

#include <algorithm>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {
constexpr COLORREF kGridLine = RGB(0x77, 0x78, 0x7B);
// Indexes handed to CColorScheme::GetColor. Row backgrounds are chosen in DrawBackground and
// DrawRow and again in RefreshCell, so a change of kColBack or kColEven in one place has to be
// matched in the other.
constexpr int kColBack = 20, kColText = 21, kColHover = 51, kColShadow = 52, kColLight = 53, kColTitle = 56,
              kColEven = 58, kColMark = 60;

// The right and bottom of the rectangle are exclusive, hence the minus ones. The bottom and right
// strips are drawn last, so the top right and bottom left corners take the bottomRight colour.
void Frame3D(CDC* dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  dc->FillSolidRect(r.left, r.top, r.right - r.left, 1, topLeft);
  dc->FillSolidRect(r.left, r.top, 1, r.bottom - r.top, topLeft);
  dc->FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
  dc->FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
}
}  // namespace

BEGIN_MESSAGE_MAP(COptionGridWnd, CGridWnd)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

COptionPaneWnd* COptionGridWnd::Pane() const { return dynamic_cast<COptionPaneWnd*>(GetParent()); }

// Null when the parent window is not a COptionPaneWnd, so callers test the result before they ask
// it for a font.
COptionModeData* COptionGridWnd::GetModeData() const {
  COptionPaneWnd* pane = Pane();
  return pane ? pane->GetOptionModeData() : nullptr;
}

void COptionGridWnd::CopyWidths(CUIntArray& out, const CUIntArray& in) {
  out.SetSize(in.GetSize());
  for (INT_PTR i = 0; i < in.GetSize(); ++i) out[i] = in[i];
}

// ---- Columns ------------------------------------------------------------------------------

void COptionGridWnd::SetColumns(const CStringArray& titles, const CUIntArray& computed, const CUIntArray& saved) {
  // The old columns and both width lists go before the length check, so mismatched lists leave an
  // empty grid and not a mix of old titles and new widths.
  DeleteAllColumns();
  m_arComputed.RemoveAll();
  m_arCurrent.RemoveAll();
  if (titles.GetSize() != computed.GetSize() || titles.GetSize() != saved.GetSize()) return;
  CopyWidths(m_arComputed, computed);
  m_arCurrent.SetSize(titles.GetSize());
  for (INT_PTR i = 0; i < titles.GetSize(); ++i) {
    const int width = static_cast<int>(m_nAutoWidth ? computed[i] : saved[i]);
    if (AddColumn(titles[i], width, TRUE) < 0) break;
    SetColumnWidth(static_cast<int>(i), width, FALSE);
    // Read back from the column and not taken from width, because SetColumnWidth may raise a width
    // that is too small; the list then holds what is really shown.
    m_arCurrent[i] = static_cast<UINT>(m_columns[i].width);
  }
  RecalcLayout();
}

// A width that SetColumnWidth rejects is neither recorded nor saved.
void COptionGridWnd::SetColumnWidthAndStore(int col, int width) {
  if (!SetColumnWidth(col, width, TRUE)) return;
  StoreColumnWidth(col);
}

void COptionGridWnd::StoreColumnWidth(int col) {
  if (col < 0 || col >= m_nColumnCount) return;
  // The list can be shorter than the grid, for instance after columns were added by another route
  // than SetColumns, so it is grown before the write.
  if (m_arCurrent.GetSize() < m_nColumnCount) m_arCurrent.SetSize(m_nColumnCount);
  m_arCurrent[col] = static_cast<UINT>(m_columns[col].width);
  if (COptionPaneWnd* pane = Pane()) pane->SaveColumnWidths();
}

void COptionGridWnd::InitGridLayout() {
  SetFixedColumns(0);
  ScrollToColumn(0);
}

// Tests the shown flag as well as the rectangle, because RecalcColumns leaves old rectangles on
// columns it does not reach. The result in whole comes from the rectangle and not from the
// column's own flag, which stays TRUE on a cut column: a column 80 wide cut to 50 gives 0.
int COptionGridWnd::GetFirstVisibleColumn(int& whole) const {
  whole = 0;
  for (int i = 0; i < m_nColumnCount; ++i) {
    const CGridColumn& c = m_columns[i];
    if (!c.shown || c.rect.right <= c.rect.left) continue;
    whole = c.rect.right - c.rect.left >= c.width ? 1 : 0;
    return i;
  }
  return -1;
}

int COptionGridWnd::GetLastVisibleColumn(int& whole) const {
  whole = 0;
  for (int i = m_nColumnCount - 1; i >= std::max(m_nFirstColumn, 0); --i) {
    const CGridColumn& c = m_columns[i];
    if (!c.shown || c.rect.right <= c.rect.left) continue;
    whole = c.rect.right - c.rect.left >= c.width ? 1 : 0;
    return i;
  }
  return -1;
}

// The columns from the first scrolled one are laid out from the left, or, anchored (fit mode 2),
// from the anchor column leftwards. A call grid whose columns all fit pushes them against its
// right edge, next to the strikes.
void COptionGridWnd::RecalcColumns() {
  RECT h;
  GetHeaderRect(&h);
  const int headerHeight = GetHeaderHeight();
  // The layout loops below stop at the first column that does not fit, so the flags of all columns
  // are cleared first; otherwise a column that is no longer reached would still count as shown.
  for (int i = 0; i < m_nColumnCount; ++i) m_columns[i].shown = m_columns[i].whole = FALSE;
  int start = ScrolledStart();
  int left = start;
  const int span = static_cast<int>(h.right) - left;
  const int first = std::max(m_nFirstColumn, 0);
  auto width = [&](int i) { return m_columns[i].visible ? m_columns[i].width : 0; };
  // A successful fill settles every rectangle, so direction, padding and fit mode play no part.
  // When it fails it has changed nothing and the normal layout goes on.
  if (m_bFillWidth && FillColumns(start, h.right)) return;
  if (m_nDirection == 0 && m_nColumnCount > 0) {
    int sum = 0;
    for (int i = first; i < m_nColumnCount; ++i) sum += width(i);
    int pad = 0;
    // With a span of 300 and three columns of 80 from column 0, the sum is 240 and the pad 60, so
    // the last column ends exactly at the right edge.
    if (sum < span && sum > 0) {
      if (m_nFitMode == 1 || first == 0) {
        pad = span - sum;
      } else {
        // Scrolled and not in mode 1, the columns before the first one also count as content that
        // could fill the gap. With a span of 300 and four columns of 100 scrolled to column 2, the
        // sum goes from 200 to 300 and no pad is added; padding remains only if even column 0 does
        // not fill the span.
        for (int i = first - 1; i >= 0 && sum < span; --i) sum += width(i);
        pad = sum < span ? span - sum : 0;
      }
    }
    start += pad;
    left += pad;
  }
  auto place = [&](CGridColumn& c, int l, int r) {
    c.rect = RECT{l, 0, r, headerHeight};
    c.shown = c.whole = TRUE;
  };
  // Works leftwards and derives m_nFirstColumn from the result, the reverse of the layout further
  // down. With start 0, right edge 300 and three columns of 120, column 2 takes 180 to 300, column
  // 1 takes 60 to 180, and column 0 would begin at -60, so it is cut to 0 to 60 and becomes the
  // first column.
  if (m_nFitMode == 2) {
    // A negative anchor stands for the last column, and an anchor left over from a longer column
    // list is capped to it. Without columns this gives -1 and the loop is skipped.
    const int anchor = std::min(m_nAnchorColumn < 0 ? m_nColumnCount - 1 : m_nAnchorColumn, m_nColumnCount - 1);
    int right = h.right;
    bool all = true;
    for (int i = anchor; i >= 0; --i) {
      CGridColumn& c = m_columns[i];
      if (!c.visible) {
        c.rect = RECT{0, 0, 0, 0};
        continue;
      }
      place(c, right - c.width, right);
      if (c.rect.left < start) {
        all = false;
        if (c.rect.right > start) {
          // Cut on the left but still shown and whole: its right edge can be dragged.
          c.rect.left = start;
          m_nFirstColumn = i;
        } else {
          // The column lies wholly left of the start, so the one after it is the first in view.
          c.shown = c.whole = FALSE;
          m_nFirstColumn = i + 1;
        }
        break;
      }
      right = c.rect.left;
    }
    if (all) m_nFirstColumn = 0;
    return;
  }
  // A column may run one pixel past the header's right edge before it counts as cut. With the edge
  // at 300, a column from 240 to 301 is kept as it is and one from 240 to 320 is cut to 301.
  const int limit = h.right + 1;
  int x = left;
  for (int i = first; i < m_nColumnCount; ++i) {
    CGridColumn& c = m_columns[i];
    if (!c.visible) {
      c.rect = RECT{0, 0, 0, 0};
      continue;
    }
    place(c, x, x + c.width);
    if (c.rect.right > limit) {
      if (c.rect.left >= limit) {
        c.shown = c.whole = FALSE;
      } else {
        c.rect.right = limit;
      }
      // Remembers where the room ran out, which AdjustAnchor uses after a resize. When all columns
      // fit, the earlier anchor is left alone.
      m_nAnchorColumn = i;
      break;
    }
    x = c.rect.right;
  }
}

// Widths of 10, 10 and 10 over 0 to 100 leave 70 spare: the running totals give ends at 33 and 66,
// and the last is set to 100, so the columns are 33, 33 and 34 wide. The rectangles grow but the
// width fields stay, which keeps stretched values out of the saved widths.
bool COptionGridWnd::FillColumns(int left, int right) {
  // Wide integers, because the product of spare room and running total below can exceed an int.
  long long sum = 0;
  int lastShown = -1;
  for (int i = 0; i < m_nColumnCount; ++i)
    if (m_columns[i].visible && m_columns[i].width > 0) {
      sum += m_columns[i].width;
      lastShown = i;
    }
  const int span = right - left;
  // Also guards the division by sum, since a last shown column means the sum is above zero.
  if (lastShown < 0 || sum >= span) return false;
  const long long spare = span - sum;
  const int headerHeight = GetHeaderHeight();
  long long given = 0;
  int x = left;
  for (int i = 0; i < m_nColumnCount; ++i) {
    CGridColumn& c = m_columns[i];
    if (!c.visible || c.width <= 0) {
      c.rect = RECT{0, 0, 0, 0};
      continue;
    }
    given += c.width;
    // Rounded on the running total, so the last column ends exactly at the right edge.
    const int end = i == lastShown ? right : left + static_cast<int>(given + spare * given / sum);
    c.rect = RECT{x, 0, end, headerHeight};
    c.shown = c.whole = TRUE;
    x = end;
  }
  // All columns are in view, so no scroll offset may remain; RefreshCell would refuse columns
  // before m_nFirstColumn.
  m_nFirstColumn = 0;
  return true;
}

// After a resize: columns that all fit again go back to the left from column 0; columns that
// stop fitting while scrolled keep the last one at the right edge.
void COptionGridWnd::AdjustAnchor(int cx) {
  // Takes widths from the rectangles just laid out, so RecalcColumns has to run before this
  // method.
  auto shownWidth = [&](int i) { return m_columns[i].rect.right - m_columns[i].rect.left; };
  if (m_nColumnCount <= 0) return;
  const int first = std::max(m_nFirstColumn, 0);
  if (m_nFitMode == 1) {
    int sum = 0;
    for (int i = first; i < m_nColumnCount; ++i) sum += i == first ? shownWidth(i) : m_columns[i].width;
    // Columns from the first to the last fit, yet something is hidden or cut on the left. With
    // four columns of 100 scrolled to column 2 and 250 pixels, the sum is 200; anchoring the last
    // column at the right brings 50 pixels of column 1 into view.
    if (sum <= cx && (first > 0 || shownWidth(0) < m_columns[0].width)) {
      m_nFitMode = 2;
      m_nAnchorColumn = m_nColumnCount - 1;
      RecalcColumns();
    }
    return;
  }
  const int anchor = std::clamp(m_nAnchorColumn < 0 ? m_nColumnCount - 1 : m_nAnchorColumn, 0, m_nColumnCount - 1);
  int sum = 0;
  for (int i = anchor; i >= 0; --i) sum += i == anchor ? shownWidth(i) : m_columns[i].width;
  // Everything from column 0 to the anchor fits, so the scroll can be dropped. FillColumns can
  // leave the last column wider than its own width; the fit mode is then left unchanged.
  if (sum <= cx && !(anchor == m_nColumnCount - 1 && shownWidth(anchor) > m_columns[anchor].width)) {
    m_nFitMode = 1;
    ScrollToColumn(0);
  }
}

void COptionGridWnd::OnSize(UINT nType, int cx, int cy) {
  // A minimized or empty window gives no usable width, and laying out for it would disturb the
  // scroll position and anchor.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  // A grid paged to the right keeps its first scrolled column through a resize and is laid out
  // from it again.
  if (m_nFitMode == 2) m_nFitMode = 3;
  // Mode 3 takes the left-to-right branch here, which also refreshes the anchor, and then the
  // second half of AdjustAnchor. The order of the two calls matters for that reason.
  RecalcColumns();
  AdjustAnchor(cx);
  InvalidateRect(nullptr, TRUE);
}

// ---- Cells --------------------------------------------------------------------------------

BOOL COptionGridWnd::MapCell(int row, int col, int* chainRow, UINT* field) const {
  COptionPaneWnd* pane = Pane();
  if (!pane || row < 0 || col < 0) return FALSE;
  const int s = pane->GetScrollPosition();
  if (s < 0) return FALSE;
  // With a scroll position of 5, visible row 2 and column 3 mean chain row 7 and field index 3.
  // Transposed they mean chain row 3 and field index 7, since scrolling then moves through the
  // fields. The outputs are written only on success.
  const int cr = m_bTransposed ? col : s + row;
  const int fi = m_bTransposed ? s + row : col;
  UINT id = 0;
  if (cr >= pane->GetRowCount() || !pane->GetColumnField(fi, &id)) return FALSE;
  *chainRow = cr;
  *field = id;
  return TRUE;
}

BOOL COptionGridWnd::IsRowValid(int row) {
  COptionPaneWnd* pane = Pane();
  if (!pane) return FALSE;
  const int n = pane->GetRowCount(), s = pane->GetScrollPosition();
  if (n <= 0 || s < 0 || row < 0 || row >= GetVisibleRowCount()) return FALSE;
  // Transposed, the rows are the fields after the scroll position.
  if (m_bTransposed) {
    UINT id = 0;
    return pane->GetColumnField(s + row, &id);
  }
  return s + row < n;
}

BOOL COptionGridWnd::CellAtPoint(CPoint point, int* chainRow, UINT* field) {
  int row = -1, col = -1;
  // The header is excluded before the cell test, so a click on a title never selects a contract.
  if (PtInHeader(point.x, point.y) || !HitTestCell(point.x, point.y, &row, &col, nullptr)) return FALSE;
  return MapCell(row, col, chainRow, field);
}

CString COptionGridWnd::GetRowSymbolID(int chainRow) const {
  COptionPaneWnd* pane = Pane();
  // The control id decides the side: kCallId asks for the call's symbol, any other id for the
  // put's.
  return pane ? pane->GridRowSymbol(GetDlgCtrlID() == static_cast<int>(kCallId), chainRow) : CString();
}

BOOL COptionGridWnd::HitTestHeaderScreenPoint(CPoint screen, int& column, int& id) {
  if (!m_hWnd) return FALSE;
  CPoint p = screen;
  ScreenToClient(&p);
  int col = -1;
  if (!PtInHeader(p.x, p.y) || !HitTestHeader(p.x, p.y, &col, nullptr)) return FALSE;
  column = col;
  id = GetDlgCtrlID();
  return TRUE;
}

int COptionGridWnd::GetFontHeight() {
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  // Four pixels are added to the font's height, so a height of 14 gives 18; without a pane or font
  // the value is 16.
  return font ? font->GetHeight() + 4 : 16;
}

void COptionGridWnd::DrawBackground(CDC* dc, const RECT* area) {
  if (m_pColorScheme && area) dc->FillSolidRect(area, m_pColorScheme->GetColor(kColBack));
}

void COptionGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  if (!IsRowValid(row)) return;
  // Only even rows are filled, and odd ones keep the colour that DrawBackground laid down. Fill
  // and lines come before the base call so that they do not cover what it draws.
  if (m_pColorScheme && row % 2 == 0) dc->FillSolidRect(rowRect, m_pColorScheme->GetColor(kColEven));
  if (GetSysParam().GetGridLineType() == 1) {
    // Each row draws its own bottom line, which also serves as the top line of the next; row 0 has
    // no row above it and needs an extra one.
    if (row == 0) dc->FillSolidRect(rowRect->left, rowRect->top, rowRect->right - rowRect->left, 1, kGridLine);
    dc->FillSolidRect(rowRect->left, rowRect->bottom - 1, rowRect->right - rowRect->left, 1, kGridLine);
  }
  CGridWnd::DrawRow(row, rowRect, dc);
}

int COptionGridWnd::RefreshChangedCells(const CDerivedQuoteCache* cache, int row) {
  if (!cache) return 0;
  int painted = 0;
  for (int col = 0; col < m_nColumnCount; ++col) {
    int chainRow = -1;
    UINT field = 0;
    // The cache is asked by chain row and field, not by screen position, so the lookup holds while
    // scrolled or transposed. RefreshCell refuses hidden columns, which keeps them out of the
    // count.
    if (MapCell(row, col, &chainRow, &field) && cache->GetCellHighlight(chainRow, static_cast<int>(field)) != 0 &&
        RefreshCell(row, col))
      ++painted;
  }
  return painted;
}

void COptionGridWnd::RefreshRow(int row) {
  if (!GetSafeHwnd() || row < 0 || row >= GetVisibleRowCount()) return;
  InvalidateRow(row, TRUE);
  // Makes the window handle the pending paint now; invalidating alone would wait for the message
  // queue.
  UpdateWindow();
}

BOOL COptionGridWnd::RefreshCell(int row, int col) {
  // Painting here goes straight to the window outside a paint message, so everything that would
  // put the cell out of view is ruled out first.
  if (!GetSafeHwnd() || !m_pColorScheme || row < 0 || row >= GetVisibleRowCount() || col < m_nFirstColumn ||
      col >= m_nColumnCount || !m_columns[col].shown || !IsRowValid(row))
    return FALSE;
  RECT rc;
  if (!GetCellRect(row, col, &rc) || rc.right <= rc.left || rc.bottom <= rc.top) return FALSE;
  CClientDC client(this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  CDC* mem = IsDoubleBuffered() ? GetGridMemDC(w, h, FALSE) : nullptr;
  // The cell alone, on its row's background, as the whole row would paint it.
  auto paint = [&](CDC* dc, const RECT& cell) {
    // Repeats the background and horizontal lines of DrawRow, because DrawCell does not draw them.
    // A change in either place belongs in both, or a refreshed cell would differ from its row.
    dc->FillSolidRect(&cell, m_pColorScheme->GetColor(row % 2 == 0 ? kColEven : kColBack));
    if (GetSysParam().GetGridLineType() == 1) {
      if (row == 0) dc->FillSolidRect(cell.left, cell.top, cell.right - cell.left, 1, kGridLine);
      dc->FillSolidRect(cell.left, cell.bottom - 1, cell.right - cell.left, 1, kGridLine);
    }
    DrawCell(row, col, &cell, dc);
  };
  if (mem) {
    // The memory bitmap is only as large as the cell, so the cell is painted at the origin and
    // then copied to its place.
    const RECT local = {0, 0, w, h};
    paint(mem, local);
    client.BitBlt(rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
  } else {
    paint(&client, rc);
  }
  return TRUE;
}

void COptionGridWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  if (!cell || cell->right <= cell->left || !m_pColorScheme || !IsRowValid(row)) return;
  int chainRow = -1;
  UINT field = 0;
  if (!MapCell(row, col, &chainRow, &field)) return;
  COptionPaneWnd* pane = Pane();
  const bool callGrid = GetDlgCtrlID() == static_cast<int>(kCallId);
  const int lines = GetSysParam().GetGridLineType();
  if (lines == 1 || lines == 2) {
    if (col == 0) dc->FillSolidRect(cell->left, cell->top, 1, cell->bottom - cell->top, kGridLine);
    // The separator lies on the first pixel after the column. The last column has no neighbour, so
    // its line is drawn inside, and the text area loses one more pixel below to keep the same gap.
    const int x = col == m_nColumnCount - 1 ? cell->right - 1 : cell->right;
    dc->FillSolidRect(x, cell->top, 1, cell->bottom - cell->top, kGridLine);
  }
  // Under line type 1, rows after the first begin right below the previous row's line and need no
  // top margin; row 0 has to clear its own top line.
  RECT text = {cell->left + 1, cell->top + (row > 0 && lines == 1 ? 0 : 1), cell->right - 1, cell->bottom - 1};
  if (col == m_nColumnCount - 1) --text.right;
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(2) : nullptr;
  // Field ids below kArbFirst are painted from the quote cache by PaintOptionQuoteCell; the rest
  // are texts supplied by the pane and stay blank in the call grid.
  if (field < COptionPaneWnd::kArbFirst) {
    // A quote cell, plain or derived, shows its row's entry of this side's cache, with the
    // cache's change highlight; nothing without the cache or the row's contract.
    CDerivedQuoteCache* cache = pane->GridCache(callGrid);
    CStockKey* key = pane->GridRowKey(callGrid, chainRow);
    if (!cache || !key || !font) return;
    QuoteCellRequest q;
    q.window = this;
    q.dc = dc;
    q.scheme = m_pColorScheme;
    q.fieldId = static_cast<int>(field);
    q.listIndex = chainRow;
    q.key = key;
    q.textRect = text;
    q.font = font;
    q.cellRect = *cell;
    q.cache = cache;
    // The request carries the opposite of the setting: background on change switched on means
    // FALSE here.
    q.noUpdateBackground = GetSysParam().GetShowDataUpdateBkClr() ? FALSE : TRUE;
    PaintOptionQuoteCell(q);
    return;
  }
  // The parity columns are the put side's: their figures and marks are the pane's.
  CString value;
  COLORREF color = m_pColorScheme->GetColor(kColText);
  bool marked = false;
  if (callGrid || !pane->GetGridCellText(callGrid, chainRow, field, m_pColorScheme, &value, &color, &marked)) return;
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (marked) {
    if (GetSysParam().GetShowDataUpdateBkClr()) {
      FillSchemeBackground(dc, m_pColorScheme, text);
    } else {
      const int w = std::min(static_cast<int>(dc->GetTextExtent(value).cx) + 2, static_cast<int>(text.right - text.left));
      const int th = static_cast<int>(dc->GetTextExtent("0").cy);
      // Centres the box on the line of text. With an area 20 high and text 14 high the top is 2
      // and the bottom 18, which leaves 2 pixels on both sides; the max keeps the box from
      // starting above a low cell.
      const int top = text.top + std::max((static_cast<int>(text.bottom - text.top) - th) / 2 - 1, 0);
      RECT box = {text.right - w, top, text.right, std::min(static_cast<int>(text.bottom), top + th + 2)};
      CBrush brush(m_pColorScheme->GetColor(kColMark));
      dc->FrameRect(&box, &brush);
    }
  }
  dc->SetTextColor(color);
  RECT r = text;
  // One pixel in from the right, so that the right-aligned text does not touch the frame of the
  // box.
  r.right -= 1;
  dc->DrawText(value, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The device context is reused for further cells, so the background mode and font go back to
  // what they were.
  dc->SetBkMode(oldMode);
  if (old) dc->SelectObject(old);
}

void COptionGridWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  if (!cell || !m_pColorScheme || col < 0 || col >= m_nColumnCount) return;
  if (col == m_nHoverColumn) dc->FillSolidRect(cell, m_pColorScheme->GetColor(kColHover));
  Frame3D(dc, *cell, m_pColorScheme->GetColor(kColLight), m_pColorScheme->GetColor(kColShadow));
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  // Selected before the text measurements below, which depend on the current font.
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  RECT text = {cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
  COptionPaneWnd* pane = Pane();
  int state = 0, gridId = 0;
  const int sorted = pane && m_bSortMarks ? pane->GetSortMark(&state, &gridId) : -1;
  // The pane keeps one sort mark for both grids, so the grid id has to match as well as the
  // column.
  if (sorted == col && gridId == GetDlgCtrlID() && (state == 1 || state == 2)) {
    const int digit = static_cast<int>(dc->GetTextExtent("0").cx);
    const int right = cell->right - 3;
    DrawSortArrow(dc, state, right - digit, cell->top + 2, right, cell->bottom - 5);
    // With a digit 7 wide and a cell ending at 100, the arrow spans 90 to 97 and the text ends at
    // 86, which leaves a gap of 4.
    text.right -= digit + 6;
  }
  CString title = m_columns[col].title;
  const CString unit(Utf8ToAcp("國...").c_str());
  // A column too narrow for one wide character and an ellipsis shows the dots alone.
  if (cell->right - cell->left < dc->GetTextExtent(unit).cx) title = "...";
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pColorScheme->GetColor(kColTitle));
  dc->DrawText(title, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetBkMode(oldMode);
  if (old) dc->SelectObject(old);
}

// ---- Mouse --------------------------------------------------------------------------------

CPoint COptionGridWnd::ToPane(CPoint point) {
  CPoint p = point;
  ClientToScreen(&p);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&p);
  return p;
}

void COptionGridWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bLeaveTracked) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    // Windows reports a leave once per request, so OnMouseLeave clears the flag and the next move
    // asks again. A failed request leaves the flag FALSE and is retried on the next move.
    m_bLeaveTracked = TrackMouseEvent(&tme);
  }
  int hover = -1;
  if (PtInHeader(point.x, point.y) && !m_bTracking) HitTestHeader(point.x, point.y, &hover, nullptr);
  if (hover != m_nHoverColumn) {
    // Both the column left and the one entered are repainted. The bounds check covers a hover
    // index that outlived a change of columns.
    for (int c : {m_nHoverColumn, hover})
      if (c >= 0 && c < m_nColumnCount) InvalidateRect(&m_columns[c].rect, TRUE);
    m_nHoverColumn = hover;
  }
  CGridWnd::OnMouseMove(nFlags, point);
}

void COptionGridWnd::OnMouseLeave() {
  m_bLeaveTracked = FALSE;
  if (m_nHoverColumn >= 0 && m_nHoverColumn < m_nColumnCount) InvalidateRect(&m_columns[m_nHoverColumn].rect, TRUE);
  m_nHoverColumn = -1;
}

void COptionGridWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  int chainRow = -1;
  UINT field = 0;
  if (COptionPaneWnd* pane = Pane(); pane && CellAtPoint(point, &chainRow, &field)) pane->SelectChainRow(chainRow);
  CGridWnd::OnLButtonDown(nFlags, point);
}

void COptionGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  COptionPaneWnd* pane = Pane();
  // OfferGridCell gets FALSE for a double click and TRUE from OnSetCursor. Once the pane accepts
  // the point, the base handler is skipped, even if no symbol is found or the show type is 4.
  if (pane && !PtInHeader(point.x, point.y) && pane->OfferGridCell(ToPane(point), FALSE)) {
    int chainRow = -1;
    UINT field = 0;
    if (pane->ShowType() != 4 && CellAtPoint(point, &chainRow, &field)) {
      const CString symbol = GetRowSymbolID(chainRow);
      if (!symbol.IsEmpty()) pane->SyncContractToPage(symbol);
    }
    return;
  }
  CGridWnd::OnLButtonDblClk(nFlags, point);
}

BOOL COptionGridWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The message carries no coordinates, so the position is read from the system.
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  COptionPaneWnd* pane = Pane();
  // Column edges and the header are left to the base class, which can then show its own cursor
  // there.
  if (pane && !HitTestColumnEdge(pt.x, pt.y, nullptr) && !PtInHeader(pt.x, pt.y) &&
      pane->OfferGridCell(ToPane(CPoint(pt)), TRUE))
    return TRUE;
  return CGridWnd::OnSetCursor(pWnd, nHitTest, message);
}

void COptionGridWnd::OnContextMenu(CWnd*, CPoint point) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

// ---- Column arrows ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptionArrowButton, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void COptionArrowButton::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item) Draw(CDC::FromHandle(item->hDC), item->rcItem);
}

void COptionArrowButton::Draw(CDC* dc, const RECT& rc) {
  CColorScheme* scheme = m_hWnd && GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme || rc.right <= rc.left || rc.bottom <= rc.top || !m_bitmap.GetSafeHandle()) return;
  const bool enabled = IsWindowEnabled() != FALSE;
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return;
  CBitmap* old = mem.SelectObject(&m_bitmap);
  // The source cell follows from id and style: id 1102 with style 1 gives column 3, so x is 48; y
  // is 0 enabled and 9 disabled.
  dc->StretchBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &mem,
                 CellColumn(static_cast<UINT>(GetDlgCtrlID()), scheme->GetStyle()) * kCellWidth, enabled ? 0 : kCellHeight,
                 kCellWidth, kCellHeight, SRCCOPY);
  // The bitmap has to leave the memory context before that is destroyed, or it could not be
  // selected again for the next paint.
  mem.SelectObject(old);
  if (enabled) Frame3D(dc, rc, scheme->GetColor(kColShadow), scheme->GetColor(kColLight));
}

// Draws directly on the window and swaps the two colours while pressed, without redrawing the
// arrow.
void COptionArrowButton::Frame(bool pressed) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme) return;
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Frame3D(&dc, rc, scheme->GetColor(pressed ? kColLight : kColShadow), scheme->GetColor(pressed ? kColShadow : kColLight));
}

void COptionArrowButton::OnLButtonDown(UINT flags, CPoint point) {
  // The base handler may repaint the button, so the pressed frame is drawn after it.
  CButton::OnLButtonDown(flags, point);
  Frame(true);
}

void COptionArrowButton::OnLButtonUp(UINT flags, CPoint point) {
  CButton::OnLButtonUp(flags, point);
  Frame(false);
  // The click gave the button the focus; handing it to the parent sends later key presses there.
  if (CWnd* parent = GetParent()) parent->SetFocus();
}
