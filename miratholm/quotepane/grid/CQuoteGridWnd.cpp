/*
 * Shows a list of quotes as a grid and repaints as little of it as an update needs. A visible row
 * plus m_nFirstRow is a list row, m_rows turns that into a stock index, and the index is either a
 * place in the host's symbol list or, from kQuoteGroupRowBase up, a group title. Changed and
 * expired cells go through RepaintRowCells to PaintCell, which lays down one cell's background and
 * calls DrawCell, while DrawRow prepares a whole row. Row keys, settings sampled for a pass and a
 * background fill still owed travel between these methods in members, set just before the call
 * that uses them and reset afterwards.
 */
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/quotepane/grid/CQuoteCues.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteBadges.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CTime.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT_PTR kSecondTimerId = 0x5EC1;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// These fields can carry a status badge in DrawCell and, in a fixed column, the hot underline.
bool IsNameLikeField(int f) { return f == 1 || f == 2 || (f >= 155 && f <= 157) || f == 164; }

// Nothing is clamped: a rectangle narrower than l + rt or lower than t + b comes back inverted.
// Deflated({0,0,60,20}, 1,1,1,1) gives {1,1,59,19}.
RECT Deflated(RECT r, int l, int t, int rt, int b) { return RECT{r.left + l, r.top + t, r.right - rt, r.bottom - b}; }

// x2 is exclusive, like the right side of a RECT, and an empty or inverted span draws nothing.
void HLine(CDC* dc, int x1, int x2, int y, COLORREF c) {
  if (x2 > x1) dc->FillSolidRect(x1, y, x2 - x1, 1, c);
}
void VLine(CDC* dc, int x, int y1, int y2, COLORREF c) {
  if (y2 > y1) dc->FillSolidRect(x, y1, 1, y2 - y1, c);
}

// Selects a font for the life of the guard.
class FontIn {
 public:
  // Without a usable font the DC keeps the one it has, m_old stays null and the destructor
  // restores nothing.
  FontIn(CDC* dc, CFontRef* font) : m_dc(dc) {
    if (font && font->GetHFont()) m_old = ::SelectObject(dc->GetSafeHdc(), font->GetHFont());
  }
  ~FontIn() {
    if (m_old) ::SelectObject(m_dc->GetSafeHdc(), m_old);
  }
  // A copy would select the old font back a second time, possibly in the middle of the original's
  // scope.
  FontIn(const FontIn&) = delete;
  FontIn& operator=(const FontIn&) = delete;

 private:
  CDC* m_dc;
  HGDIOBJ m_old = nullptr;
};

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
  return font ? font->CalcTextSizeCached(dc, text).cx : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuoteGridWnd, CGridWnd)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CQuoteGridWnd::CQuoteGridWnd() = default;

CQuoteGridWnd::~CQuoteGridWnd() = default;

// The host is settled before the window is created, so messages sent during creation already find
// it. A host set earlier is kept; otherwise the parent is asked, and a parent that is no
// IQuoteGridHost leaves m_pHost null, which is why the methods here test it.
BOOL CQuoteGridWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (!m_pHost) m_pHost = dynamic_cast<IQuoteGridHost*>(parent);
  if (!CGridWnd::Create(parent, rect, id)) return FALSE;
  EnableToolTips(TRUE);
  // The tips of the alert marks; the grid works without them.
  m_pToolTip = new CGoxToolTip;
  if (!m_pToolTip->Create(this)) {
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  return TRUE;
}

// The timer goes first, while m_hWnd is still set: EnableSecondTimer kills nothing without a
// window.
void CQuoteGridWnd::OnDestroy() {
  EnableSecondTimer(FALSE);
  ResetAlertMarks();
  if (m_pToolTip) {
    if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  m_badgeRects.clear();
  CWnd::OnDestroy();
}

// Timers other than the one-second timer, such as those begun through StartTimer, are left to the
// default handling.
void CQuoteGridWnd::OnTimer(UINT_PTR id) {
  if (id == kSecondTimerId) {
    OnSecondTimer();
    return;
  }
  Default();
}

// ---- Rows ----------------------------------------------------------------------------------

BOOL CQuoteGridWnd::SetRowCount(int n) {
  // Zero is allowed. This count bounds what is painted and is independent of m_rows: SetRows and
  // ClearRows do not change it, so a row needs to lie within both to show anything.
  if (n < 0) return FALSE;
  m_nRowCount = n;
  return TRUE;
}

// Refused while the column track line is on screen. A negative row is stored as given and means
// that nothing is shown: RowStockIndex then answers -1 and the painting methods return early.
BOOL CQuoteGridWnd::SetFirstRow(int listRow) {
  if (m_bTrackLineDrawn) return FALSE;
  ClearAlertMarkRects();
  m_nFirstRow = listRow;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    // The header does not move with the rows, so only the area below it is invalidated.
    rc.top = GetHeaderHeight();
    InvalidateRect(&rc, FALSE);
  }
  return TRUE;
}

void CQuoteGridWnd::SetRows(const std::vector<CQuoteRow>& rows, int shownCount) {
  m_rows = rows;
  // Clamping lets GetStockIndex index m_rows after a test against the shown count alone: with 6
  // rows, a count of 10 becomes 6 and -1 becomes 0.
  m_nShownRowCount = std::clamp(shownCount, 0, static_cast<int>(m_rows.size()));
}

void CQuoteGridWnd::ClearRows() {
  m_rows.clear();
  m_nShownRowCount = 0;
}

// The answer is -1 for no row, a place in the host's symbol list, or a value from
// kQuoteGroupRowBase up for a group title. Callers have to tell the last two apart before they use
// it as an index.
int CQuoteGridWnd::GetStockIndex(int listRow) const {
  if (m_rows.empty() || listRow < 0 || listRow >= m_nShownRowCount) return -1;
  return m_rows[static_cast<size_t>(listRow)].nStockIndex;
}

// With m_nFirstRow at 20, visible row 3 is list row 23.
int CQuoteGridWnd::RowStockIndex(int visibleRow) const {
  if (m_nFirstRow < 0 || visibleRow < 0) return -1;
  return GetStockIndex(m_nFirstRow + visibleRow);
}

int CQuoteGridWnd::ListCount() {
  const std::vector<CString>* list = m_pHost ? m_pHost->GetListSymbols() : nullptr;
  return list ? static_cast<int>(list->size()) : 0;
}

// Group titles and the -1 of a missing row both fail this test, so passing it is enough to index
// the symbol list.
bool CQuoteGridWnd::IsSymbolIndex(int stockIndex) { return stockIndex >= 0 && stockIndex < ListCount(); }

int CQuoteGridWnd::VisibleRows() { return GetVisibleRowCount(); }

BOOL CQuoteGridWnd::HasSymbolRow() {
  if (m_nFirstRow < 0) return FALSE;
  const int rows = VisibleRows();
  // Stops at the end of the list as well as at the last visible row, since a short list leaves
  // empty rows below it.
  for (int i = 0; i < rows && m_nFirstRow + i < m_nRowCount; ++i)
    if (IsSymbolIndex(RowStockIndex(i))) return TRUE;
  return FALSE;
}

// ---- Columns -------------------------------------------------------------------------------

int CQuoteGridWnd::GetColumnField(int col) {
  if (!m_pHost) return -1;
  const int n = TitleFieldCount();
  if (col < 0 || col >= n) return -1;
  // When the host asks for it, a column that holds field 51 in group 0 keeps that field whichever
  // title group is chosen. Columns outside the title fields, the message column among them, give
  // -1.
  if (m_pHost->ShowsField51InEveryGroup() && m_pHost->GetTitleFieldAt(0, col) == 51) return 51;
  return m_pHost->GetTitleFieldAt(m_nTitleGroup, col);
}

// The existing columns are dropped before the new ones are added, so null widths leave the grid
// with no columns and still return TRUE. With 10 title fields and 12 widths, columns 0 to 9 are
// fields, column 10 is the message column and the last width is ignored. Titles start out from
// group 0; RefreshTitles changes them to another group.
BOOL CQuoteGridWnd::SetupColumns(const CUIntArray* widths) {
  if (!m_pHost || !m_pHost->HasTitleSet()) return FALSE;
  DeleteAllColumns();
  const int fields = m_pHost->GetTitleFieldCount();
  const int count = widths ? static_cast<int>(widths->GetSize()) : 0;
  // A column is made for every width given, up to the message column after the fields.
  for (int i = 0; i < count && i <= fields; ++i) {
    CString title;
    if (i < fields)
      title = m_pHost->GetTitleFieldName(0, i);
    else
      title.LoadString(IDS_QUOTE_MESSAGE_COLUMN);
    AddColumn(title, static_cast<int>((*widths)[i]), TRUE);
  }
  CFontRef* font = m_pHost->GetTextFont();
  m_nTextHeight = font ? font->CalcTextSizeCached(nullptr, ACP("國")).cy : 0;
  return TRUE;
}

void CQuoteGridWnd::RefreshTitles(int group) {
  if (!m_pHost) return;
  // The smaller count keeps the index within both the fields and m_columns, and leaves the message
  // column's title alone.
  const int fields = std::min(m_pHost->GetTitleFieldCount(), m_nColumnCount);
  // An unchanged title costs no repaint, and a changed one invalidates just its own header
  // rectangle.
  auto refresh = [&](int i) {
    const CString title = m_pHost->GetTitleFieldName(group, i);
    if (title == m_columns[i].title) return;
    SetColumnTitle(i, title);
    if (m_hWnd && m_columns[i].shown) InvalidateRect(&m_columns[i].rect, FALSE);
  };
  // Columns scrolled out between the fixed ones and m_nFirstColumn are passed over. With 2 fixed
  // columns and m_nFirstColumn at 5, columns 0, 1 and 5 onward are refreshed and 2 to 4 keep their
  // titles. The max below stops a fixed column from being refreshed twice.
  const int fixed = std::min(m_nFixedColumns, fields);
  for (int i = 0; i < fixed; ++i) refresh(i);
  for (int i = std::max(m_nFirstColumn, fixed); i < fields; ++i) refresh(i);
}

// Mode 2 fixes two columns; every other value fixes one.
void CQuoteGridWnd::SetFixedColumnMode(int mode) {
  SetFixedColumns(mode == 2 ? 2 : 1);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CQuoteGridWnd::GetContextHeader(int* column) const {
  if (column) *column = m_nContextHeaderColumn;
  return m_bContextInHeader;
}

// Without a title set there are no fields to lay out, so the present layout is left as it is.
void CQuoteGridWnd::RecalcColumns() {
  if (m_pHost && m_pHost->HasTitleSet()) CGridWnd::RecalcColumns();
}

// ---- Cursor --------------------------------------------------------------------------------

BOOL CQuoteGridWnd::SetCursorRow(int row) {
  // Recorded before the checks, so after a refused call the previous row equals the current one.
  m_nPrevCursorRow = m_nCursorRow;
  const int rows = VisibleRows();
  if (row < 0 || row >= rows) return FALSE;
  // A row past the end of the list is pulled back to its last row. With 8 rows and m_nFirstRow at
  // 5, row 6 would be list row 11 and becomes visible row 2, which is list row 7.
  if (!m_rows.empty() && m_nFirstRow + row >= static_cast<int>(m_rows.size()))
    row = std::max(0, static_cast<int>(m_rows.size()) - m_nFirstRow - 1);
  // With the cursor mark off the row is accepted but m_nCursorRow does not move.
  if (m_nCursorMark != 1) return TRUE;
  if (ListCount() == 0) return FALSE;
  m_nCursorRow = row;
  if (!IsSymbolIndex(RowStockIndex(row))) {
    // Off a group-title row: first the way the cursor moved, then the other way.
    const int dir = (m_nPrevCursorRow < 0 || row >= m_nPrevCursorRow) ? 1 : -1;
    // If the cursor was on row 3 and row 5 is a title, rows 6, 7 and on are tried, then 4, 3 and
    // back. When neither way holds a symbol the cursor stays on the row asked for.
    for (int d : {dir, -dir}) {
      int r = row + d;
      while (r >= 0 && r < rows && !IsSymbolIndex(RowStockIndex(r))) r += d;
      if (r >= 0 && r < rows) {
        m_nCursorRow = r;
        break;
      }
    }
  }
  m_nCursorRow = std::clamp(m_nCursorRow, 0, std::max(rows - 1, 0));
  // DrawCell draws the mark only where the row equals m_nCursorRow, so the old row has to be
  // repainted to lose it as well as the new one to gain it.
  InvalidateRow(m_nPrevCursorRow, TRUE);
  InvalidateRow(m_nCursorRow, TRUE);
  return TRUE;
}

// Returns FALSE when the cursor cannot move within the visible rows; the first row is not scrolled
// here.
BOOL CQuoteGridWnd::MoveCursorDown() {
  const int rows = VisibleRows(), c = m_nCursorRow, first = std::max(m_nFirstRow, 0);
  if (ListCount() == 0) return FALSE;
  // A next row that is neither the last visible nor the last of the list may be a group title,
  // because a symbol can still follow it. When it is the last, it must not be a title itself. With
  // 10 visible rows and the cursor on 8, row 9 fails the first test and is allowed by the second
  // only if it is no title.
  const bool allowed = (c + 1 < rows - 1 && first + c + 1 < m_nRowCount - 1) ||
                       (c + 1 <= rows - 1 && first + c + 1 <= m_nRowCount - 1 &&
                        !(GetStockIndex(first + c + 1) >= kQuoteGroupRowBase));
  int target = c;
  if (allowed) {
    // Titles are stepped over here; if no symbol follows in view, target stays at c and the move
    // fails.
    for (int r = c + 1; r < rows && first + r < m_nRowCount; ++r)
      if (IsSymbolIndex(RowStockIndex(r))) {
        target = r;
        break;
      }
  }
  if (target != c) {
    m_nPrevCursorRow = c;
    m_nCursorRow = target;
    if (m_nCursorMark == 1) {
      InvalidateRow(c, TRUE);
      InvalidateRow(target, TRUE);
    }
    return TRUE;
  }
  InvalidateRow(c, TRUE);
  return FALSE;
}

// The mirror of MoveCursorDown, with FALSE again meaning that the cursor did not move.
BOOL CQuoteGridWnd::MoveCursorUp() {
  const int rows = VisibleRows(), c = m_nCursorRow, first = std::max(m_nFirstRow, 0);
  if (ListCount() == 0) return FALSE;
  // Here the edge is the top: a title directly above is acceptable only if there is still a
  // visible row and a list row above that title.
  const bool allowed = (c >= 2 && first + c - 1 > 0) ||
                       (c >= 1 && first + c - 1 >= 0 && !(GetStockIndex(first + c - 1) >= kQuoteGroupRowBase));
  int target = c;
  if (allowed) {
    for (int r = c - 1; r >= 0 && r >= c - rows; --r)
      if (IsSymbolIndex(RowStockIndex(r))) {
        target = r;
        break;
      }
  }
  if (target != c) {
    m_nPrevCursorRow = c;
    m_nCursorRow = target;
    if (m_nCursorMark == 1) {
      InvalidateRow(c, TRUE);
      InvalidateRow(target, TRUE);
    }
    return TRUE;
  }
  InvalidateRow(c, TRUE);
  return FALSE;
}

// ---- Repainting ----------------------------------------------------------------------------

BOOL CQuoteGridWnd::RedrawChangedCell(int listRow) { return RedrawChangedRows(&listRow, 1); }

namespace {
// List rows as rows of a grid whose first shown list row is `first`.
std::vector<int> VisibleRowsOf(const int* listRows, size_t count, int first) {
  // The results may be negative or lie below the grid: with first at 20, list row 18 becomes -2.
  // RepaintRowCellsInPass skips such rows, so callers need not filter them.
  std::vector<int> rows;
  rows.reserve(count);
  for (size_t n = 0; n < count; ++n) rows.push_back(listRows[n] - first);
  return rows;
}
}  // namespace

BOOL CQuoteGridWnd::RedrawChangedRows(const int* listRows, size_t count) {
  // Every marked cell of the rows: one update changes price, change and volume together, and one
  // notification several rows.
  return RepaintRowCells(VisibleRowsOf(listRows, count, m_nFirstRow),
                         [](int, CDerivedQuoteEntry* entry, int item) { return entry->GetItem(item)->GetValue() != 0; });
}

// Picks the cells by the entry's own updated state, where RedrawChangedRows goes by the mark value
// that OnSecondTimer later clears.
BOOL CQuoteGridWnd::RedrawUpdatedRows(const int* listRows, size_t count) {
  return RepaintRowCells(VisibleRowsOf(listRows, count, m_nFirstRow),
                         [](int, CDerivedQuoteEntry* entry, int item) { return entry->IsItemUpdated(item) != FALSE; });
}

BOOL CQuoteGridWnd::RepaintRowCells(const std::vector<int>& visibleRows,
                                    const std::function<bool(int, CDerivedQuoteEntry*, int)>& wanted) {
  if (!m_pHost || !m_pHost->GetDerivedCache()) return FALSE;
  // These settings are read once for the pass instead of once for each cell. ShowsUpdateBackground
  // and DrawCell use the samples while m_pass.on is set.
  m_pass.lines = GridLineType();
  m_pass.updateBackground = GetSysParam().GetShowDataUpdateBkClr() != FALSE;
  m_pass.fullScreen = FullScreenNoToolBar();
  m_pass.fieldCount = m_pHost->GetTitleFieldCount();
  m_pass.on = true;
  const BOOL painted = RepaintRowCellsInPass(visibleRows, wanted);
  // Cleared so that painting outside a pass reads the current settings again and not these
  // samples.
  m_pass.on = false;
  return painted;
}

BOOL CQuoteGridWnd::RepaintRowCellsInPass(const std::vector<int>& visibleRows,
                                          const std::function<bool(int, CDerivedQuoteEntry*, int)>& wanted) {
  CDerivedQuoteCache* cache = m_pHost->GetDerivedCache();
  // The cells are painted into the memory DC and reach the window through one DC, a blit for each
  // run of them (the memory DC is shared, so what lies between runs there is not these rows').
  // One row's cells (a deal's) go into the grid's bitmap of one row instead.
  BOOL painted = FALSE;
  CDC* mem = nullptr;
  bool direct = false;
  std::vector<RECT> cells;
  std::unique_ptr<CClientDC> directDC;
  std::unique_ptr<CClientDC> windowDC;
  HGDIOBJ passFont = nullptr;
  const std::vector<CString>* symbols = m_pHost->GetListSymbols();
  const int shownRows = VisibleRows();
  for (const int row : visibleRows) {
    const int stock = GetStockIndex(m_nFirstRow + row);
    // Group titles, rows without a symbol and rows out of view are dropped here, which also makes
    // the cache look-up and the symbol index below valid.
    if (!IsSymbolIndex(stock) || m_nFirstRow < 0 || row < 0 || row >= shownRows) continue;
    CDerivedQuoteEntry* entry = cache->FindEntry(stock);
    if (!entry) continue;
    // The row's rectangle once for its cells: each cell's own look-up asks the frame and the
    // client rectangle again.
    RECT rowRect{};
    const bool rowShown = m_hWnd && GetRowRect(row, &rowRect);
    // The row's keys are looked up once for all its cells.
    TakeRowKeys(row, symbols && stock < static_cast<int>(symbols->size()) ? (*symbols)[static_cast<size_t>(stock)]
                                                                         : CString());
    // Item i of an entry belongs to column i, so the smaller of the two counts ends the loop.
    for (int i = 0; i < entry->GetItemCount() && i < m_nColumnCount; ++i) {
      if (!wanted(row, entry, i)) continue;
      // Set before the column is checked, so TRUE means that a wanted cell was found in a visible
      // row, even if its column is scrolled out and nothing was drawn.
      painted = TRUE;
      RECT cell;
      if (!rowShown || !RepaintableColumn(i, rowRect, &cell)) continue;
      // The target is chosen at the first cell that is really in view and kept for the rest of the
      // pass; a pass with no such cell creates no DC at all.
      if (!mem && !direct) {
        CRect client;
        GetClientRect(&client);
        if (IsDoubleBuffered() && visibleRows.size() == 1) {
          windowDC = std::make_unique<CClientDC>(this);
          mem = RowDC(windowDC.get(), client.Width(), rowRect.bottom - rowRect.top);
          // The row's top is the bitmap's: the cells are painted where they are in the grid.
          if (mem) mem->SetViewportOrg(0, -rowRect.top);
        }
        // Several rows, or a row bitmap that could not be made, use the grid-wide memory DC. If
        // there is none either, the pass paints straight to the window.
        if (!mem) mem = IsDoubleBuffered() ? GetGridMemDC(client.Width(), client.Height(), FALSE) : nullptr;
        direct = !mem;
        // The digit font stays selected for the pass: the cell painter selects a cell's font
        // only where the DC holds another, and most cells are the digits'.
        CFontRef* digits = m_pHost->GetDigitFont();
        if (mem && digits && digits->GetHFont()) passFont = ::SelectObject(mem->GetSafeHdc(), digits->GetHFont());
      }
      if (direct) {
        // Not double-buffered: each cell straight into one window DC.
        if (!directDC) directDC = std::make_unique<CClientDC>(this);
        PaintCell(directDC.get(), row, i, &cell);
        continue;
      }
      PaintCell(mem, row, i, &cell);
      cells.push_back(cell);
    }
    // The keys hold for this row only as long as the list stands still, so a later DrawCell for
    // the same row number has to look them up again.
    m_nKeyRow = -1;
  }
  // The memory DC outlives the pass and should not keep the host's font selected.
  if (passFont) ::SelectObject(mem->GetSafeHdc(), passFont);
  // Cells painted directly were never recorded, so a direct pass ends here as well.
  if (cells.empty()) return painted;
  if (!windowDC) windowDC = std::make_unique<CClientDC>(this);
  CClientDC& dc = *windowDC;
  // A run: cells of one row, each beginning where the one before ends. A blit a run costs less
  // than a clip region made of the cells for one blit.
  for (size_t i = 0; i < cells.size();) {
    // Cells spanning 0 to 50, 50 to 90 and 120 to 160 in one row make two runs, 0 to 90 and 120 to
    // 160.
    RECT run = cells[i];
    size_t j = i + 1;
    while (j < cells.size() && cells[j].left == run.right && cells[j].top == run.top && cells[j].bottom == run.bottom)
      run.right = cells[j++].right;
    dc.BitBlt(run.left, run.top, run.right - run.left, run.bottom - run.top, mem, run.left, run.top, SRCCOPY);
    i = j;
  }
  return painted;
}

// The bitmap is kept between calls and replaced only when a larger width or height is asked for. A
// reused DC still has its old pixels and viewport origin, so the caller has to set the origin and
// paint each cell it copies. Returns null for an empty size or when GDI cannot create the objects.
CDC* CQuoteGridWnd::RowDC(CDC* like, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (m_rowDC.GetSafeHdc() && width <= m_nRowDCWidth && height <= m_nRowDCHeight) return &m_rowDC;
  // GDI does not delete a bitmap that is selected into a DC, so the original one goes back in
  // before the DC and the bitmap are released.
  if (m_rowDC.GetSafeHdc()) {
    ::SelectObject(m_rowDC.GetSafeHdc(), m_oldRowBitmap);
    m_rowDC.DeleteDC();
  }
  m_rowBitmap.DeleteObject();
  m_nRowDCWidth = m_nRowDCHeight = 0;
  if (!m_rowDC.CreateCompatibleDC(like)) return nullptr;
  // Made from the given DC and not from m_rowDC: a fresh memory DC holds a monochrome bitmap, and
  // one compatible with it would have no colours.
  if (!m_rowBitmap.CreateCompatibleBitmap(like, width, height)) {
    // With the handle gone, the next call starts over instead of returning a DC that has no bitmap
    // of its own.
    m_rowDC.DeleteDC();
    return nullptr;
  }
  m_oldRowBitmap = ::SelectObject(m_rowDC.GetSafeHdc(), m_rowBitmap.GetSafeHandle());
  m_nRowDCWidth = width;
  m_nRowDCHeight = height;
  return &m_rowDC;
}

// False for a hidden column and for one scrolled out between the fixed columns and m_nFirstColumn.
bool CQuoteGridWnd::RepaintableCell(int visibleRow, int column, RECT* cell) {
  if (column < 0 || column >= m_nColumnCount || !m_columns[column].shown || !m_hWnd) return false;
  if (column >= m_nFixedColumns && column < m_nFirstColumn) return false;
  return GetCellRect(visibleRow, column, cell) != FALSE;
}

// The same test as RepaintableCell for a caller that already has the row's rectangle, so just the
// column's left and right are looked up.
bool CQuoteGridWnd::RepaintableColumn(int column, const RECT& rowRect, RECT* cell) {
  if (column < 0 || column >= m_nColumnCount || !m_columns[column].shown || !m_hWnd) return false;
  if (column >= m_nFixedColumns && column < m_nFirstColumn) return false;
  RECT columnRect;
  if (!GetColumnRect(column, &columnRect)) return false;
  *cell = RECT{columnRect.left, rowRect.top, columnRect.right, rowRect.bottom};
  return true;
}

// Runs outside a pass: settings are read afresh and DrawCell looks up the row's keys for this cell
// alone.
void CQuoteGridWnd::RedrawCell(int visibleRow, int column) {
  RECT cell;
  if (!RepaintableCell(visibleRow, column, &cell)) return;
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC* mem = IsDoubleBuffered() ? GetGridMemDC(client.Width(), client.Height(), FALSE) : nullptr;
  if (mem) {
    PaintCell(mem, visibleRow, column, &cell);
    dc.BitBlt(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, mem, cell.left, cell.top, SRCCOPY);
  } else {
    PaintCell(&dc, visibleRow, column, &cell);
  }
}

void CQuoteGridWnd::OnSecondTimer() { OnSecondTimer(CTime::GetCurrentTime()); }

void CQuoteGridWnd::OnSecondTimer(CTime now) {
  // Nothing is lost by skipping a tick during a drag: marks expire by their time, so the next tick
  // that gets through clears them.
  if (m_bTracking || m_bTrackLineDrawn || !m_pHost || m_pHost->IsSplitterDragging()) return;
  CDerivedQuoteCache* cache = m_pHost->GetDerivedCache();
  if (!cache || m_nFirstRow < 0 || m_rows.empty()) return;
  // Times are whole seconds. A mark set at second 100 stays through a tick at 100 and is cleared
  // at 101, so it can last less than a full second.
  const time_t limit = now.GetTime() - 1;
  const int rows = VisibleRows();
  // The cells whose marks expire are repainted as a change repaints them, cell by cell, not their
  // whole rows: with every visible row trading, a row's repaint each second was most of the
  // grid's painting.
  std::vector<int> clearedRows;
  // Indexed by visible row. An inner vector stays empty unless a mark in that row expired, which
  // is what the items.empty() test below relies on.
  std::vector<std::vector<bool>> clearedItems(static_cast<size_t>(std::max(rows, 0)));
  for (int i = 0; i < rows && m_nFirstRow + i < m_nRowCount; ++i) {
    const int stock = RowStockIndex(i);
    if (stock < 0 || stock >= kQuoteGroupRowBase) continue;
    CDerivedQuoteEntry* entry = cache->FindEntry(stock);
    if (!entry) continue;
    std::vector<bool> items;
    for (int k = 0; k < entry->GetItemCount(); ++k) {
      CDerivedQuoteItem* item = entry->GetItem(k);
      if ((item->GetValue() || item->GetHighlight()) && item->GetTime().GetTime() <= limit) {
        // Cleared before the repaint, so that the cells are painted in their unmarked state.
        item->SetValue(0);
        item->SetHighlight(0);
        items.resize(static_cast<size_t>(entry->GetItemCount()));
        items[static_cast<size_t>(k)] = true;
      }
    }
    if (items.empty()) continue;
    clearedRows.push_back(i);
    clearedItems[static_cast<size_t>(i)] = std::move(items);
  }
  if (clearedRows.empty()) return;
  // The expired cells have to be remembered: their marks are already zero, so the test used by
  // RedrawChangedRows would no longer find them.
  RepaintRowCells(clearedRows, [&clearedItems](int row, CDerivedQuoteEntry*, int item) {
    const std::vector<bool>& items = clearedItems[static_cast<size_t>(row)];
    return static_cast<size_t>(item) < items.size() && items[static_cast<size_t>(item)];
  });
}

// The flag records whether the timer runs. Without a window there is no timer to start or kill, so
// the flag is just cleared.
void CQuoteGridWnd::EnableSecondTimer(BOOL enable) {
  if (!m_hWnd) {
    m_bSecondTimer = false;
    return;
  }
  // Setting a timer again under the same id restarts its interval, so repeated enabling could hold
  // the tick off; the flag prevents that.
  if (enable && !m_bSecondTimer) SetTimer(kSecondTimerId, 1000);
  if (!enable && m_bSecondTimer) KillTimer(kSecondTimerId);
  m_bSecondTimer = enable != FALSE;
}

void CQuoteGridWnd::StartTimer(UINT id) {
  if (m_hWnd) SetTimer(id, 100);
}

void CQuoteGridWnd::StopTimer(UINT id) {
  if (m_hWnd) KillTimer(id);
}

// ---- Painting ------------------------------------------------------------------------------

int CQuoteGridWnd::GridLineType() const { return GetSysParam().GetGridLineType(); }

bool CQuoteGridWnd::ShowsUpdateBackground() const {
  return m_pass.on ? m_pass.updateBackground : GetSysParam().GetShowDataUpdateBkClr() != FALSE;
}

bool CQuoteGridWnd::FullScreenNoToolBar() { return IsFrameInFullScreenMode2(this) != FALSE; }

void CQuoteGridWnd::DrawBackground(CDC* dc, const RECT* area) {
  if (m_pColorScheme) dc->FillSolidRect(area, m_pColorScheme->GetColor(20));
}

int CQuoteGridWnd::GetFontHeight() {
  CFontRef* font = m_pHost ? m_pHost->GetTextFont() : nullptr;
  return font ? font->GetHeight() : 0;
}

// Names, field 208 and columns after the last field use the text font, the rest the digit font.
// The host must be set; DrawCell checks that first.
CFontRef* CQuoteGridWnd::CellFont(int field, int col) {
  const bool text = IsSpecialFieldId(field) || field == 208 || col >= TitleFieldCount();
  return text ? m_pHost->GetTextFont() : m_pHost->GetDigitFont();
}

void CQuoteGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  if (row < 0 || row >= VisibleRows() || m_nFirstRow < 0 || m_nFirstRow + row >= m_nRowCount || m_rows.empty())
    return;
  const int stock = RowStockIndex(row);
  // A group title counts as an empty row while titles are switched off.
  if (stock < 0 || (stock >= kQuoteGroupRowBase && !m_bShowGroupRows)) return;
  // Even rows get their own colour; odd rows show colour 20 from DrawBackground.
  if (m_pColorScheme && row % 2 == 0) dc->FillSolidRect(rowRect, m_pColorScheme->GetColor(58));
  const int lines = GridLineType();
  // Each row draws its bottom line and row 0 its top line too, so neighbouring rows do not double
  // the line between them.
  if (lines == 1) {
    if (row == 0) HLine(dc, rowRect->left, rowRect->right, rowRect->top, kQuoteGridLineColor);
    HLine(dc, rowRect->left, rowRect->right, rowRect->bottom - 1, kQuoteGridLineColor);
  }
  if (lines != 0) VLine(dc, rowRect->right - 1, rowRect->top, rowRect->bottom, kQuoteGridLineColor);
  const std::vector<CString>* symbols = m_pHost ? m_pHost->GetListSymbols() : nullptr;
  // Looked up before the base class draws the row, so a DrawCell for this row finds m_nKeyRow
  // equal to its row and skips its own look-up.
  TakeRowKeys(row, symbols && stock < static_cast<int>(symbols->size()) ? (*symbols)[static_cast<size_t>(stock)]
                                                                       : CString());
  CGridWnd::DrawRow(row, rowRect, dc);
  m_nKeyRow = -1;
}

// A group title passes an empty symbol and gets null keys. Setting m_nKeyRow makes the keys valid
// for that row; the caller resets it to -1 when done.
void CQuoteGridWnd::TakeRowKeys(int row, const CString& symbol) {
  m_pCurKey = symbol.IsEmpty() || !m_pHost ? nullptr : m_pHost->GetStockKey(symbol);
  m_pCurUnderlying = symbol.IsEmpty() || !m_pHost ? nullptr : m_pHost->GetUnderlyingKey(symbol);
  m_bCurSimulated = IsSpecialQuoteSymbol(m_pCurKey);
  m_nKeyRow = row;
}

// Repaints one cell without its row being redrawn, so it also has to restore what DrawRow laid
// under it: the striped background and the grid lines.
void CQuoteGridWnd::PaintCell(CDC* dc, int row, int col, const RECT* cell) {
  if (row < 0 || m_nFirstRow < 0 || m_nFirstRow + row >= m_nRowCount || m_rows.empty()) return;
  const int stock = RowStockIndex(row);
  if (stock < 0 || (stock >= kQuoteGroupRowBase && !m_bShowGroupRows)) return;
  const int lines = CellLineType();
  // The line on the cell's left edge is the cell before's, drawn at its right: the fill below
  // covers it, so it is drawn again as that cell drew it, before this one's content.
  bool leftLine = false;
  // There is such a line only if some column to the left is in view, either fixed or scrolled in.
  if ((lines == 1 || lines == 2) && stock < kQuoteGroupRowBase && col > 0)
    for (int j = 0; j < col && !leftLine; ++j)
      leftLine = m_columns[j].shown && (j < m_nFixedColumns || j >= m_nFirstColumn);
  if (m_pColorScheme) {
    const COLORREF base = m_pColorScheme->GetColor(row % 2 == 0 ? 58 : 20);
    const RECT text = CellTextRect(row, col, *cell, lines);
    // With the update background hidden (as shipped) the inside takes the row background too,
    // unless a cue covers it: the whole cell is one fill, the grid lines drawn over it below and
    // DrawCell's text inside them. With it shown a changed cell's inside is covered by it.
    if (ShowsUpdateBackground() && text.left >= cell->left && text.right > text.left &&
        text.bottom > text.top) {
      // Only the frame around the text rectangle now, less the sides the grid lines below
      // cover: the inside is filled once, by DrawCell (or by the cue or highlight covering it).
      const bool topLine = lines == 1 && row == 0, bottomLine = lines == 1;
      // For row 1 with line type 1, cell {0,20,60,40} has the text rectangle {1,20,60,39}. The top
      // and right strips are empty, the bottom one is left to the grid line, and the left one is
      // filled unless leftLine covers it.
      const RECT strips[] = {topLine ? RECT{} : RECT{cell->left, cell->top, cell->right, text.top},
                             bottomLine ? RECT{} : RECT{cell->left, text.bottom, cell->right, cell->bottom},
                             leftLine ? RECT{} : RECT{cell->left, text.top, text.left, text.bottom},
                             RECT{text.right, text.top, cell->right, text.bottom}};
      for (const RECT& strip : strips)
        if (strip.right > strip.left && strip.bottom > strip.top) dc->FillSolidRect(&strip, base);
      // The fill is now owed by the DrawCell call at the end, which takes over the flag and clears
      // it.
      m_bBackgroundPending = true;
      m_pendingBackground = base;
    } else {
      dc->FillSolidRect(cell, base);
    }
  }
  // Drawn after the fills, which would otherwise cover them.
  if (lines == 1) {
    if (row == 0) HLine(dc, cell->left, cell->right, cell->top, kQuoteGridLineColor);
    HLine(dc, cell->left, cell->right, cell->bottom - 1, kQuoteGridLineColor);
  }
  if (leftLine) VLine(dc, cell->left, cell->top, cell->bottom, kQuoteGridLineColor);
  // DrawCell draws its text transparent and restores the mode itself.
  DrawCell(row, col, cell, dc);
}

// Gives a colour index of the scheme, or -1 when no cue applies.
int CQuoteGridWnd::CellBkColor(int stockIndex, int field) {
  const CQuoteCueTables* cues = m_pHost->GetCueTables();
  return cues ? cues->GetCellCueColor(stockIndex, field) : -1;
}

// The left pixel belongs to the previous column's line. With line type 1 the line above a row lies
// in the row before, so only row 0 gives up its top pixel. The last column draws its right line
// inside its own cell and gives up a pixel there. In row 1, {0,20,60,40} becomes {1,20,60,39}, or
// {1,20,59,39} in the last column.
RECT CQuoteGridWnd::CellTextRect(int row, int col, const RECT& cell, int lines) const {
  return Deflated(cell, 1, (row > 0 && lines == 1) ? 0 : 1, col == m_nColumnCount - 1 ? 1 : 0, 1);
}

namespace {
// A row background PaintCell left to fill inside a cell's text rectangle: filled when the cell
// draws there first, when it ends without drawing, or handed to the cell painter.
struct PendingBackground {
  CDC* dc;
  RECT rect;
  COLORREF color;
  bool on;
  PendingBackground(CDC* d, RECT r, COLORREF c, bool pending) : dc(d), rect(r), color(c), on(pending) {}
  PendingBackground(const PendingBackground&) = delete;
  PendingBackground& operator=(const PendingBackground&) = delete;
  // Covers the early returns of DrawCell, which would otherwise leave the inside of the cell with
  // its old pixels.
  ~PendingBackground() { Flush(); }
  // Fills at most once, so several drawing steps can each call it before they paint.
  void Flush() {
    if (on) dc->FillSolidRect(&rect, color);
    on = false;
  }
};
}  // namespace

void CQuoteGridWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  const int lines = CellLineType();
  // Taken over before any check can return, and the member is cleared in the same step so that the
  // fill cannot pass to another cell.
  PendingBackground pending{dc, CellTextRect(row, col, *cell, lines), m_pendingBackground,
                            std::exchange(m_bBackgroundPending, false)};
  if (!m_pHost || m_nFirstRow < 0 || m_nFirstRow + row >= m_nRowCount || !m_pColorScheme || !m_pHost->HasTitleSet())
    return;
  if (cell->left == 0 && cell->right - cell->left <= 1) return;
  const int fields = TitleFieldCount();
  const int f = GetColumnField(col);
  CFontRef* font = CellFont(f, col);
  RECT value = Deflated(*cell, 1, 1, 1, 1);
  // From here on each way out has to put the background mode back, as the return below does.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int stock = RowStockIndex(row);
  if (stock < 0) {
    dc->SetBkMode(oldMode);
    return;
  }
  const std::vector<CString>* symbols = m_pHost->GetListSymbols();
  const int listCount = symbols ? static_cast<int>(symbols->size()) : 0;
  // Gives group titles an empty symbol to refer to, as their index lies outside the list.
  static const CString kNoSymbol;
  const CString& symbol = stock < listCount ? (*symbols)[static_cast<size_t>(stock)] : kNoSymbol;
  if (m_nKeyRow != row) {
    // A single cell: its keys are looked up for it alone.
    TakeRowKeys(row, symbol);
    // The keys stay in the members for the rest of this cell, DrawHotUnderline included, but no
    // later cell takes them for its own.
    m_nKeyRow = -1;
  }
  CStockKey* key = m_pCurKey;

  if (lines == 1 || lines == 2) {
    if (col == 0) VLine(dc, cell->left, cell->top, cell->bottom, kQuoteGridLineColor);
    if (stock < kQuoteGroupRowBase) {
      const int last = m_nColumnCount - 1;
      bool laterShown = false;
      for (int j = col + 1; j < m_nColumnCount && !laterShown; ++j) laterShown = m_columns[j].shown != FALSE;
      // This line falls on the first pixel of the next cell, which is why PaintCell has to restore
      // it as leftLine. The last column has no cell after it and draws one pixel further in.
      if (col < last && laterShown) VLine(dc, cell->right, cell->top, cell->bottom, kQuoteGridLineColor);
      if (col == last) VLine(dc, cell->right - 1, cell->top, cell->bottom, kQuoteGridLineColor);
    }
  }

  CQuoteModeData* settings = m_pHost->GetQuoteModeData();
  // These cells do not end in PaintQuoteCell, which could fill the background itself, so it has to
  // be there before they draw.
  if (stock >= listCount || f == 253 || col >= fields) pending.Flush();
  if (stock < listCount) {
    const RECT text = CellTextRect(row, col, *cell, lines);
    if (f == 253) {
      DrawPriceRangeBar(dc, value, stock, key);
    } else if (col >= fields) {
      DrawMessageCell(dc, value, stock);
    } else {
      const int bk = CellBkColor(stock, f);
      // The cue covers the text rectangle, the row background with it.
      pending.on = pending.on && bk < 0;
      if (bk >= 0) dc->FillSolidRect(&text, m_pColorScheme->GetColor(bk));
      const bool fullScreen = m_pass.on ? m_pass.fullScreen : FullScreenNoToolBar();
      if (col == 0) {
        pending.Flush();
        const CString prefix = m_pHost->GetCursorMark();
        // The width of the mark is taken off in each symbol row, whether the mark is drawn or not,
        // so the texts of the first column stay aligned when the cursor moves.
        const int w = TextWidth(dc, font, prefix);
        if (row == m_nCursorRow && m_nCursorMark == 1 && !fullScreen && !prefix.IsEmpty()) {
          FontIn in(dc, font);
          const COLORREF oldText = dc->SetTextColor(m_pColorScheme->GetColor(57));
          RECT at = value;
          dc->DrawText(prefix, &at, DT_LEFT | kTextFormat);
          dc->SetTextColor(oldText);
        }
        value.left += w;
      }
      // Fields 268 to 270 show data of the underlying, so the value and a possible badge take its
      // key.
      CStockKey* valueKey = (f >= 268 && f <= 270) ? m_pCurUnderlying : key;
      if (IsNameLikeField(f) && valueKey && HasBadge(valueKey, symbol)) {
        // The badge is drawn straight onto the cell; a background filled later would wipe it out.
        pending.Flush();
        DrawBadge(dc, &value, valueKey, symbol, col);
      }
      if (f == 2) {
        pending.Flush();
        // A square at the right end with the value's height as its side. For a value from 1 to 101
        // and 18 high it starts at 83, and the text then ends at 81. The text gives way only if a
        // mark was drawn and the shortened text still has room.
        const RECT mark{std::max<int>(value.left, value.right - (value.bottom - value.top)), value.top, value.right,
                        value.bottom};
        if (DrawAlertMark(dc, mark, stock) && mark.left - 2 >= value.left) value.right = mark.left - 2;
      }
      QuoteCellRequest r;
      r.window = this;
      r.dc = dc;
      r.scheme = m_pColorScheme;
      r.fieldId = f;
      r.listIndex = stock;
      r.key = valueKey;
      r.symbols = symbols;
      r.textRect = value;
      r.font = font;
      // The cell rectangle is the area a background fills, while textRect has already been
      // narrowed by mark, badge and alert.
      r.cellRect = text;
      r.cache = m_pHost->GetDerivedCache();
      r.showUpDownSymbol = settings ? settings->GetShowUpDownSymbol() : TRUE;
      r.showSuttle = settings ? settings->GetShowSuttle() : TRUE;
      r.modeFlag = 1;
      r.fullScreen = fullScreen;
      r.noUpdateBackground = !ShowsUpdateBackground();
      r.simulated = m_bCurSimulated;
      // The duty to fill passes to the cell painter and is cleared here, so the destructor does
      // not paint over the finished text.
      r.backgroundPending = std::exchange(pending.on, false);
      r.pendingBackground = pending.color;
      PaintQuoteCell(r);
    }
  } else if (stock >= kQuoteGroupRowBase && col == 0 && m_bShowGroupRows) {
    RECT header{};
    GetHeaderRect(&header);
    // The first column paints the title band across the whole header width.
    RECT band{cell->left, cell->top, std::max(header.right, cell->right), cell->bottom};
    // With grid lines on, the right line stays visible and the band covers the line between it and
    // the row above.
    if (lines != 0) {
      band.right -= 1;
      if (row > 0) band.top -= 1;
    }
    dc->FillSolidRect(&band, m_pColorScheme->GetColor(66));
    FontIn in(dc, font);
    const COLORREF oldText = dc->SetTextColor(m_pColorScheme->GetColor(62));
    RECT at = Deflated(band, 2, 0, 2, 0);
    const size_t i = static_cast<size_t>(m_nFirstRow + row);
    if (i < m_rows.size()) dc->DrawText(m_rows[i].strText, &at, DT_LEFT | kTextFormat);
    dc->SetTextColor(oldText);
  }
  if (stock < listCount) DrawHotUnderline(dc, value, row, col, f, stock, font);
  dc->SetBkMode(oldMode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

// Not a pure test: when neither the status nor the mark calls for a badge, the symbol's recorded
// badge rectangles are dropped for all columns.
BOOL CQuoteGridWnd::HasBadge(CStockKey* key, const CString& symbol) {
  const long status = key->GetField(5), mark = key->GetField(12);
  const bool has = status == 10 || status == 11 || status == 12 || status == 50 || status == 51 || status == 55 ||
                   mark == 49 || mark == 50;
  if (!has) m_badgeRects.erase(symbol);
  return has;
}

// Moves value->left past the badge, so the caller's text begins after it. At a height of 18 the
// badge is 16 pixels square and the text moves by 20. Call it only after HasBadge has said yes.
void CQuoteGridWnd::DrawBadge(CDC* dc, RECT* value, CStockKey* key, const CString& symbol, int col) {
  const int h = value->bottom - value->top;
  RECT square = Deflated(RECT{value->left, value->top, value->left + h, value->bottom}, 1, 1, 1, 1);
  // Too narrow for a badge: the text keeps the whole width, and an empty rectangle replaces one
  // recorded earlier.
  if (square.right > value->right) {
    m_badgeRects[symbol][col] = RECT{0, 0, 0, 0};
    return;
  }
  value->left += h + 2;
  const int status = static_cast<int>(key->GetField(5)), mark = static_cast<int>(key->GetField(12));
  QuoteBadge badge;
  // The badge for the symbol mark comes first; the status badge is the fallback.
  if (!GetSymbolMarkBadge(status, mark, &badge) && !GetQuoteStatusBadge(status, &badge)) return;
  dc->FillSolidRect(&square, badge.back);
  dc->Draw3dRect(&square, badge.fore, badge.fore);
  m_badgeRects[symbol][col] = square;
  CQuoteModeData* settings = m_pHost->GetQuoteModeData();
  CFont labelFont;
  const int size = settings ? settings->GetFontSize() - 2 : 10;
  const CString face = settings ? settings->GetTextFontFace() : CString();
  CFont* old = nullptr;
  // A negative height asks GDI for the character height: a setting of 14 gives -12. If no font can
  // be made, the label is drawn in the font already selected.
  if (size > 0 && labelFont.CreateFont(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                       face))
    old = dc->SelectObject(&labelFont);
  const COLORREF oldText = dc->SetTextColor(badge.fore);
  const COLORREF oldBk = dc->SetBkColor(badge.back);
  dc->DrawText(badge.label, &square, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetBkColor(oldBk);
  dc->SetTextColor(oldText);
  // labelFont deletes its GDI font when it goes out of scope, so it has to be out of the DC by
  // then.
  if (old) dc->SelectObject(old);
}

void CQuoteGridWnd::DrawPriceRangeBar(CDC* dc, RECT value, int stockIndex, CStockKey* key) {
  const CQuoteCueTables* cues = m_pHost->GetCueTables();
  if (!cues || !key) return;
  auto it = cues->PriceRanges().find(stockIndex);
  if (it == cues->PriceRanges().end()) return;
  const std::array<int, 4>& v = it->second;
  // Equal first and fourth values take colour 277, like a first value above the fourth.
  const COLORREF bar = m_pColorScheme->GetColor(v[0] < v[3] ? 257 : 277);
  const COLORREF frame = m_pColorScheme->GetColor(0);
  RECT r = Deflated(value, 0, 1, 0, 1);
  int middle = (r.left + r.right) / 2;
  // An odd middle keeps the bar's centre from shifting by rounding. For 10 to 50 the middle 30
  // becomes 29 and the bar spans 23 to 35; a narrow cell cuts it at its own edges.
  if (middle % 2 == 0) middle -= 1;
  r.left = std::max<int>(r.left, middle - 6);
  r.right = std::min<int>(r.right, middle + 6);
  CKBar::DrawKBar(dc, CRect(r), v[0], v[1], v[2], v[3], static_cast<int>(key->GetField(10)),
                  static_cast<int>(key->GetField(11)), bar, frame);
}

void CQuoteGridWnd::DrawMessageCell(CDC* dc, RECT value, int stockIndex) {
  const std::vector<CString>* symbols = m_pHost->GetListSymbols();
  if (!symbols || stockIndex >= static_cast<int>(symbols->size())) return;
  CString text;
  // Colour index 21 applies unless the host sets another along with the message.
  int color = 21;
  if (!m_pHost->GetSignalMessage((*symbols)[static_cast<size_t>(stockIndex)], text, &color) || text.IsEmpty()) return;
  CFontRef* font = m_pHost->GetTextFont();
  int align = DT_LEFT;
  // Text and alignment are passed by pointer and may both change here, so the text is tested for
  // empty again and the alignment is read afterwards.
  FitCellText(dc, font, &text, &align, value, 2);
  if (text.IsEmpty()) return;
  FontIn in(dc, font);
  const COLORREF oldText = dc->SetTextColor(m_pColorScheme->GetColor(color));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &value, static_cast<UINT>(align) | kTextFormat);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

// stockIndex must lie within the symbol list, which DrawCell checks before calling, and m_pCurKey
// must still be that of the row being drawn.
void CQuoteGridWnd::DrawHotUnderline(CDC* dc, RECT value, int row, int col, int field, int stockIndex,
                                     CFontRef* font) {
  // m_nHotRow is a list row, so the visible row is converted before the comparison.
  if (m_nHotColumn < 0 || m_nHotRow != m_nFirstRow + row) return;
  const int fields = m_pHost->GetTitleFieldCount();
  // While the pointer is over a field column, just the cells of that same field are underlined. A
  // hot column past the fields passes this test, and the next one decides.
  if (m_nHotColumn < fields && GetColumnField(m_nHotColumn) != field) return;
  if (!(field == 208 || (IsNameLikeField(field) && col < m_nFixedColumns))) return;
  CString symbol;
  // Field 208 refers to another symbol, the one GetSpotID gives; without it there is nothing to
  // underline.
  if (field == 208 && col == m_nHotColumn) {
    if (!m_pCurKey || !m_pCurKey->GetSpotID(symbol)) return;
  } else {
    symbol = (*m_pHost->GetListSymbols())[static_cast<size_t>(stockIndex)];
  }
  int type = 0;
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) return;
  CString text;
  COLORREF color = 0;
  int number = 0;
  // The text is fetched again just to measure it, so that the line is as long as what the cell
  // shows. From 100 with a width of 40 in a cell ending at 130, the line stops at 128 and not at
  // 140.
  GetQuoteCellText(this, m_pCurKey, m_pHost->GetDerivedCache(), m_pHost->GetListSymbols(), stockIndex, field, &text,
                   &color, &number, m_pColorScheme, 1);
  int left = value.left;
  const int width = TextWidth(dc, font, text);
  const int right = std::min<int>(left + width, value.right - 2);
  HLine(dc, left, right, value.bottom - 1, GetSymbolColor(symbol, m_pColorScheme));
}

void CQuoteGridWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  if (!m_pColorScheme || !m_pHost) return;
  CFontRef* font = m_pHost->GetTextFont();
  const int fields = m_pHost->GetTitleFieldCount();
  // The column right after the fields is the message column; one beyond it has no field and can
  // never match the sort key.
  const int f = col < fields ? GetColumnField(col) : col == fields ? kMessageFieldId : -1;
  FontIn in(dc, font);
  // The least width at which a title is worth drawing; below it the title is replaced by dots
  // further down.
  const int reference = TextWidth(dc, font, ACP(f == 253 ? "K棒" : "國..."));
  const bool hot = col == m_nHotHeaderColumn;
  if (hot) {
    const RECT fill = Deflated(*cell, 1, 1, 1, 1);
    dc->FillSolidRect(&fill, m_pColorScheme->GetColor(51));
  }
  RECT text = Deflated(*cell, 2, 0, 2, 0);
  const bool pressed = m_columns[col].pressed != FALSE;
  if (pressed) {
    // A pressed cell that is not m_nPressedColumn gets no frame at all.
    if (col == m_nPressedColumn) dc->Draw3dRect(cell, m_pColorScheme->GetColor(53), m_pColorScheme->GetColor(52));
  } else if (hot) {
    dc->Draw3dRect(cell, m_pColorScheme->GetColor(54), m_pColorScheme->GetColor(55));
    // The title of a hot column moves one pixel left and up along with its raised frame.
    text.left -= 1;
    text.right -= 1;
    text.top -= 1;
  } else {
    dc->Draw3dRect(cell, m_pColorScheme->GetColor(52), m_pColorScheme->GetColor(53));
  }
  const int sortKey = m_pHost->GetSortKey();
  if (f == sortKey && f >= 0 && (m_nSortState == 1 || m_nSortState == 2)) {
    const RECT box = Deflated(text, 0, 2, 3, pressed ? 5 : 7);
    const int w = font ? font->GetDigitWidth() : 6;
    const int x1 = box.right - w;
    // An unpressed header draws the arrow only if it fits to the right of the text's left edge,
    // while a pressed one always draws it.
    if (pressed || x1 > text.left) DrawSortArrow(dc, m_nSortState != 1, x1, box.top, box.right, box.bottom);
    // The title gives up the arrow's width plus a gap: with 6-pixel digits, 12 pixels when pressed
    // and 14 otherwise.
    if (pressed) {
      text.right -= w + 6;
      text.bottom += 1;
    } else {
      text.top += 2;
      text.right -= w + 8;
      text.bottom -= 1;
    }
  }
  CString title = m_columns[col].title;
  // Tested after the arrow has taken its share, so a sorted column can fall back to dots at a
  // width where an unsorted one still shows its title.
  if (text.right - text.left < reference) title = "...";
  // Name and message titles are aligned left, the titles of the other fields right.
  const bool left = IsSpecialFieldId(f) || f == kMessageFieldId;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pColorScheme->GetColor(56));
  dc->DrawText(title, &text, (left ? DT_LEFT : DT_RIGHT) | kTextFormat);
  dc->SetTextColor(m_pColorScheme->GetColor(20));
  dc->SetBkMode(oldMode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}
