/*
 * Paints the two-leg rows that the pane hands over, under a header of two levels whose upper one
 * groups the columns. The grid keeps its own copy of the rows, and DataRow turns a row on the
 * screen into an index in that copy, for painting and for hit tests alike. When columns are
 * recalculated, the base class places them first; the groups are then laid over them, which may
 * widen columns and moves the month selector, a sibling window, to its place. The tallest group
 * sets the height of a header level.
 */
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"

#include <algorithm>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/win32/codepage.h"

namespace {
// Indexes into the colour scheme. kColBack must be the value the pane gives a cell with no
// background of its own, because DrawCell compares the two.
constexpr int kColBack = 20, kColHeader = 50, kColTitle = 56, kColEven = 58, kColMark = 60;

// A negative id means no title and gives an empty string.
CString LoadRes(int id) {
  CString s;
  if (id >= 0) s.LoadString(static_cast<UINT>(id));
  return s;
}
}  // namespace

void CSpreadQuoteGridWnd::InitGridLayout() {
  // Later calls change nothing, so a scroll position or setting made since then is kept.
  if (m_bLayoutInit) return;
  m_bLayoutInit = TRUE;
  SetFixedColumns(0);
  ScrollToColumn(0);
  EnableColumnResize(FALSE);
  SetSortMarks(FALSE);
}

// With m_nTopRow at 5, screen row 3 is index 8. The result is -1 below the last row and for a
// negative row, and callers must test for it before indexing m_rows.
int CSpreadQuoteGridWnd::DataRow(int row) const {
  const int data = row >= 0 ? m_nTopRow + row : -1;
  return data >= 0 && data < static_cast<int>(m_rows.size()) ? data : -1;
}

// Replaces the stored row without repainting; the caller redraws once it is done. An index past
// the end is ignored, so the row count changes only through SetRows.
void CSpreadQuoteGridWnd::SetRow(int index, const CSpreadRow& row) {
  if (index >= 0 && index < static_cast<int>(m_rows.size())) m_rows[static_cast<size_t>(index)] = row;
}

void CSpreadQuoteGridWnd::SetCellText(int row, int column, const CSpreadCell& cell) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  std::vector<CSpreadCell>& cells = m_rows[static_cast<size_t>(row)].cells;
  if (column >= 0 && column < static_cast<int>(cells.size())) cells[static_cast<size_t>(column)] = cell;
}

int CSpreadQuoteGridWnd::GetColumnData(int column) const {
  // The value the column was added with (the column set-up adds every column with 1).
  return column >= 0 && column < 200 && column < m_nColumnCount ? static_cast<int>(m_columns[column].visible) : 0;
}

// With a font height of 14 and a selector 24 high a level is 24, not 20, and a header of two
// levels is 48.
int CSpreadQuoteGridWnd::LevelHeight() {
  int h = GetFontHeight() + 6;
  for (const CSpreadHeaderDef& g : m_groups) h = std::max(h, g.height);
  return h;
}

int CSpreadQuoteGridWnd::GetHeaderHeight() { return LevelHeight() * m_nHeaderRows; }

void CSpreadQuoteGridWnd::RecalcColumns() {
  // The order matters: LayoutHeaderGroups widens, shifts and trims the column rectangles in place
  // and so must start from those the base class has just set.
  COptionGridWnd::RecalcColumns();
  LayoutHeaderGroups();
}

void CSpreadQuoteGridWnd::LayoutHeaderGroups() {
  if (m_groups.empty()) return;
  const int rows = m_nHeaderRows;
  // A header of 48 in two levels gives (48 - 2 + 1) / 2 = 23 for each. The number of levels must
  // be at least 1 here.
  const int h = (GetHeaderHeight() - rows + 1) / rows;
  const int clientW = ClientWidth();
  for (CSpreadHeaderDef& g : m_groups) {
    if (g.columns.empty()) continue;
    const int first = g.columns.front();
    if (first < 0 || first >= m_nColumnCount) continue;
    RECT r = m_columns[first].rect;
    // The group starts at its first column with no width and grows by each shown column, so its
    // columns must stand side by side.
    r.right = r.left;
    for (int c : g.columns) {
      if (c < 0 || c >= m_nColumnCount) continue;
      CGridColumn& col = m_columns[c];
      if (col.shown) r.right += col.rect.right - col.rect.left;
      // The columns' own captions take the bottom level.
      col.rect.top = std::max(0, static_cast<int>(col.rect.bottom) - h);
    }
    if (g.kind == 2) {
      const int span = r.right - r.left;
      // A group that fits has its columns widened up to minWidth, or the selector centred over
      // them: a span of 140 and a minWidth of 118 move it 11 to the right.
      if (r.right <= clientW) {
        if (span < g.minWidth) {
          WidenGroupColumns(span, g);
          r.right = r.left + g.minWidth;
        } else {
          r.left += (span - g.minWidth) / 2;
          r.right = r.left + g.minWidth;
        }
      } else {
        // When the group runs past the client area, the selector is centred in the part still
        // visible. With a client width of 300, a left of 150 and a minWidth of 118 the room is
        // 150, so it stands from 166 to 284.
        const int room = std::max(clientW, static_cast<int>(r.left)) - r.left;
        if (room > g.minWidth) r.left += (room - g.minWidth) / 2;
        r.right = r.left + g.minWidth;
      }
    }
    r.top = h * g.level;
    r.bottom = r.top + h;
    g.rect = r;
    if (g.kind == 2 && g.child && g.child->GetSafeHwnd() && m_hWnd) {
      // The child is the pane's: placed in the pane's coordinates over the group.
      CPoint at(r.left, r.top);
      ClientToScreen(&at);
      if (CWnd* parent = g.child->GetParent()) parent->ScreenToClient(&at);
      // The selector keeps its own height; the header decides only its place and width.
      CRect own;
      g.child->GetWindowRect(&own);
      // Above the grid, which is its sibling.
      g.child->SetWindowPos(&CWnd::wndTop, at.x, at.y, r.right - r.left, std::max(own.Height(), 1), SWP_NOACTIVATE);
    }
  }
}

// Spreads the missing width over the group's columns and moves everything right of them along. For
// 18 missing pixels and two columns, the first grows by 9, the second shifts by 9 and grows by 9,
// and the later columns shift by 18.
void CSpreadQuoteGridWnd::WidenGroupColumns(int span, const CSpreadHeaderDef& group) {
  const int n = static_cast<int>(group.columns.size());
  if (n == 0) return;
  const int total = group.minWidth - span;
  const int d = total / n;
  // With fewer missing pixels than columns, the columns stay as they are.
  if (d < 1) return;
  int given = 0, shift = 0;
  for (int i = 0; i < n; ++i) {
    const int c = group.columns[static_cast<size_t>(i)];
    if (c < 0 || c >= m_nColumnCount) continue;
    // The last column takes what the division left over: of 7 pixels the first of two gets 3 and
    // the last 4.
    const int add = i == n - 1 ? total - given : d;
    m_columns[c].rect.left += shift;
    m_columns[c].rect.right += shift + add;
    m_columns[c].width = std::max(m_columns[c].width, static_cast<int>(m_columns[c].rect.right - m_columns[c].rect.left));
    given += add;
    shift += add;
  }
  const int last = group.columns.back();
  for (int c = last + 1; c < m_nColumnCount; ++c) {
    m_columns[c].rect.left += shift;
    m_columns[c].rect.right += shift;
  }
  const int clientW = ClientWidth();
  // Shifting may have pushed columns over the right edge. With a client width of 300, a column
  // from 290 to 340 is cut at 300 and no longer counts as whole, and one starting at 300 is
  // hidden.
  for (int c = group.columns.front(); c < m_nColumnCount; ++c) {
    CGridColumn& col = m_columns[c];
    if (col.rect.left >= clientW) {
      col.shown = col.whole = FALSE;
    } else if (col.rect.right > clientW) {
      col.rect.right = clientW;
      col.whole = FALSE;
    }
  }
}

void CSpreadQuoteGridWnd::DrawHeader(const RECT* header, CDC* dc, RECT clip) {
  if (!m_pColorScheme) return;
  dc->FillSolidRect(header, m_pColorScheme->GetColor(kColHeader));
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const CString unit(Utf8ToAcp("國...").c_str());
  for (const CSpreadHeaderDef& g : m_groups) {
    if (g.columns.empty() || g.columns.front() >= kGridMaxColumns) continue;
    RECT r = {g.rect.left + 1, g.rect.top + 1, g.rect.right - 1, g.rect.bottom - 1};
    CString text = g.kind == 2 ? CString() : LoadRes(g.titleId);
    // A group narrower than one full-width character and the dots shows the dots alone.
    if (r.right - r.left < dc->GetTextExtent(unit).cx) text = "...";
    dc->SetTextColor(m_pColorScheme->GetColor(kColTitle));
    dc->DrawText(text, &r, g.align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  dc->SetBkMode(oldMode);
  // The caller's font goes back before the captions are drawn, because DrawHeaderCell selects and
  // restores the font by itself.
  if (old) dc->SelectObject(old);
  for (int i = std::max(m_nFirstColumn, 0); i < m_nColumnCount; ++i) {
    const CGridColumn& c = m_columns[i];
    CRect meet;
    if (c.shown && meet.IntersectRect(&c.rect, &clip)) DrawHeaderCell(i, &c.rect, dc);
  }
}

void CSpreadQuoteGridWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  if (!cell || !m_pColorScheme || col < 0 || col >= m_nColumnCount) return;
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  RECT r = {cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
  CString title = m_columns[col].title;
  if (cell->right - cell->left < dc->GetTextExtent(CString(Utf8ToAcp("國...").c_str())).cx) title = "...";
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pColorScheme->GetColor(kColTitle));
  dc->DrawText(title, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetBkMode(oldMode);
  if (old) dc->SelectObject(old);
}

void CSpreadQuoteGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  if (DataRow(row) < 0) return;
  // The stripe follows the screen row and is laid down before the base class draws the cells,
  // which would otherwise be covered.
  if (m_pColorScheme && row % 2 == 0) dc->FillSolidRect(rowRect, m_pColorScheme->GetColor(kColEven));
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CSpreadQuoteGridWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  const int data = DataRow(row);
  if (!m_pColorScheme || !cell || cell->right <= cell->left || data < 0) return;
  const CSpreadRow& r = m_rows[static_cast<size_t>(data)];
  if (col < 0 || col >= static_cast<int>(r.cells.size())) return;
  const CSpreadCell& c = r.cells[static_cast<size_t>(col)];
  COptionModeData* md = GetModeData();
  CFontRef* font = md ? md->GetFont(2) : nullptr;
  CFont* old = font && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  RECT text = {cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
  const CString& value = c.text;
  const int tw = static_cast<int>(dc->GetTextExtent(value).cx);
  // The height comes from a fixed digit, so a cell without text still gets a box of normal height.
  const int th = static_cast<int>(dc->GetTextExtent("0").cy);
  const int top = text.top + std::max((static_cast<int>(text.bottom - text.top) - th) / 2 - 1, 0);
  // The box hugs the right-aligned text: with the right edge at 160 and a text 30 wide it starts
  // at 128. A text too long for the cell stops it at the left edge.
  const RECT box = {std::max(static_cast<int>(text.right) - tw - 2, static_cast<int>(text.left)), top, text.right,
                    std::min(static_cast<int>(text.bottom), top + th + 2)};
  // The highlight is painted before the limit's fill and the text, so the text stays on top of
  // both.
  if (c.highlight) {
    if (GetSysParam().GetShowDataUpdateBkClr()) {
      FillSchemeBackground(dc, m_pColorScheme, text);
    } else {
      CBrush brush(m_pColorScheme->GetColor(kColMark));
      dc->FrameRect(&box, &brush);
    }
  }
  // A leg's price at its limit stands on the limit's colour, a box as wide as the text.
  if ((col == kSpreadLongAsk || col == kSpreadShortBid) && c.backColor != kColBack && c.backMode == OPAQUE)
    dc->FillSolidRect(&box, m_pColorScheme->GetColor(c.backColor));
  dc->SetTextColor(m_pColorScheme->GetColor(c.textColor));
  RECT rc = text;
  // Moved in by one pixel, the text has a margin of one on either side within the box, which is 2
  // wider than the text.
  rc.right -= 1;
  dc->DrawText(value, &rc, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetBkMode(oldMode);
  if (old) dc->SelectObject(old);
}

// Returns the index in m_rows, not the screen row, so the result still fits after scrolling. It is
// -1 on the header, outside the cells, in another column and below the last row.
int CSpreadQuoteGridWnd::OrderRowAt(CPoint point) {
  int row = -1, col = -1;
  if (PtInHeader(point.x, point.y) || !HitTestCell(point.x, point.y, &row, &col, nullptr)) return -1;
  // The column is known by its title's id and not by its position, so the order of the columns may
  // change.
  if (col < 0 || col >= static_cast<int>(m_defs.size()) || m_defs[static_cast<size_t>(col)].titleId != kOrderTitle)
    return -1;
  return DataRow(row);
}
