/*
 * Turns a report list into a grid of buttons by mapping one running cell index to rows and
 * columns. Texts live in the list items, while data pointers, states and the used flag live in
 * m_cells under the same index. Init must come before SetGridInfo, which needs the column count.
 * Drawing and hit testing both walk the current column widths, so they agree on where a cell lies.
 * Mouse presses set the current cell, which the next paint shows sunken.
 */
#include "clientlibs/goxUI/CGridButtonCtrl.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/goxUtil/DCGuards.h"

IMPLEMENT_DYNAMIC(CGridButtonCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CGridButtonCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CGridButtonCtrl::CGridButtonCtrl()
    : m_crText(::GetSysColor(COLOR_BTNTEXT)), m_crBack(::GetSysColor(COLOR_BTNFACE)), m_crText2(::GetSysColor(COLOR_GRAYTEXT)) {}

CGridButtonCtrl::~CGridButtonCtrl() = default;

BOOL CGridButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CListCtrl::Create(dwStyle | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, rect, pParentWnd, nID);
}

BOOL CGridButtonCtrl::Init(int nColumns, int nColumnWidth) {
  if (m_hWnd == nullptr || nColumns <= 0) return FALSE;
  // A repeated Init starts from an empty grid: the old rows, columns and cells are dropped first.
  Term();
  m_nColumns = nColumns;
  for (int c = 0; c < nColumns; c++) InsertColumn(c, "", LVCFMT_CENTER, nColumnWidth);
  return TRUE;
}

void CGridButtonCtrl::Term() {
  if (m_hWnd == nullptr) return;
  DeleteAllItems();
  // Deleting from the last column down keeps the remaining indexes valid.
  for (int c = m_nColumns - 1; c >= 0; c--) DeleteColumn(c);
  m_nColumns = 0;
  m_cells.clear();
  m_nCurIndex = -1;
}

// Cells may be filled in any order. With 3 columns, index 7 is row 2, column 1; missing rows are
// added and m_cells grows to 8 entries. Skipped entries stay unused, so IsValidGrid rejects them.
// The data pointer is only stored and never freed here.
BOOL CGridButtonCtrl::SetGridInfo(int nIndex, const char* szText, void* pData, int nState) {
  if (m_hWnd == nullptr || m_nColumns <= 0 || nIndex < 0) return FALSE;
  const int row = nIndex / m_nColumns, col = nIndex % m_nColumns;
  while (GetItemCount() <= row) InsertItem(GetItemCount(), "");
  if ((int)m_cells.size() <= nIndex) m_cells.resize((size_t)nIndex + 1);
  m_cells[nIndex] = Cell{pData, nState, true};
  SetItemText(row, col, szText ? szText : "");
  return TRUE;
}

void* CGridButtonCtrl::GetGridData(int nIndex) const { return IsValidGrid(nIndex) ? m_cells[nIndex].data : nullptr; }

// Counts line feeds plus one, so "a\nb" gives 2 and a trailing line feed adds a line; null or
// empty text gives 0.
int CGridButtonCtrl::GetStringLineCount(const char* szText) {
  if (szText == nullptr || *szText == 0) return 0;
  int n = 1;
  for (const char* p = szText; *p; p++) n += *p == '\n';
  return n;
}

CString CGridButtonCtrl::GetCellText(int nIndex) {
  return IsValidGrid(nIndex) ? GetItemText(nIndex / m_nColumns, nIndex % m_nColumns) : CString();
}

void CGridButtonCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  // A ratio of 0 keeps the height the list proposed.
  if (lpMIS == nullptr || m_fHeiRatio == 0) return;
  CClientDC dc(this);
  TEXTMETRICA tm = {};
  dc.GetTextMetrics(&tm);
  // The cast drops the fraction: a text height of 13 with no leading and ratio 1.5 gives 20.5, so
  // 20.
  lpMIS->itemHeight = (UINT)((tm.tmHeight + tm.tmExternalLeading) * m_fHeiRatio + 1);
}

BOOL CGridButtonCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CGridButtonCtrl::DrawGridCell(int nRow, int nColumn, CRect rect, CDC* pDC, int) {
  const int index = nRow * m_nColumns + nColumn;
  if (!IsValidGrid(index)) return;
  const bool current = index == m_nCurIndex;
  rect.left += 1;
  rect.top += 1;
  const Cell& cell = m_cells[index];
  // Only state 0 looks like a button; other states get just their text, in the second colour.
  if (cell.state == 0) {
    CRect face = rect;
    face.DeflateRect(2, 2);
    pDC->FillSolidRect(&face, m_crBack);
    if (m_bFrame || current) ::DrawEdge(pDC->m_hDC, &face, current ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  CString text = GetCellText(index);
  text.TrimLeft("\n");
  text.TrimLeft("\r");
  if (text.IsEmpty()) return;
  CBkMode mode(pDC, TRANSPARENT);
  CColorText color(pDC, cell.state == 0 ? m_crText : m_crText2);
  CSize sz = pDC->GetTextExtent(text, text.GetLength());
  const int lines = GetStringLineCount(text);
  // DT_VCENTER works only for single-line text, so the block is centred by hand. Two lines of 13
  // in a height of 40 move the top down by (40 - 26) / 2 = 7; text that is too tall starts at the
  // top.
  if (lines * sz.cy < rect.Height()) rect.top += (rect.Height() - lines * sz.cy) / 2;
  pDC->DrawText(text, &rect, m_nTextFormat | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CGridButtonCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect row(lpDIS->rcItem);
  // The whole row is cleared first because unused cells draw nothing.
  dc->FillSolidRect(&row, ::GetSysColor(COLOR_WINDOW));
  int x = row.left;
  for (int c = 0; c < m_nColumns; c++) {
    const int w = GetColumnWidth(c);
    DrawGridCell((int)lpDIS->itemID, c, CRect(x, row.top, x + w, row.bottom), dc, 0);
    x += w;
  }
}

int CGridButtonCtrl::CellFromPoint(CPoint pt) {
  if (m_nColumns <= 0) return -1;
  // By the rows' rectangles: the whole width of a row is its cells, not only its first column.
  int row = -1;
  // The loop stops as soon as a row is found, so r still holds that row's rectangle and its left
  // edge starts the column walk. With columns 50 wide from 0, x = 100 falls in column 2, since
  // right edges are exclusive.
  CRect r;
  for (int i = 0; i < GetItemCount() && row < 0; i++)
    if (GetItemRect(i, &r, LVIR_BOUNDS) && pt.y >= r.top && pt.y < r.bottom) row = i;
  if (row < 0) return -1;
  int x = r.left;
  for (int c = 0; c < m_nColumns; c++) {
    const int w = GetColumnWidth(c);
    if (pt.x >= x && pt.x < x + w) {
      const int index = row * m_nColumns + c;
      return IsValidGrid(index) ? index : -1;
    }
    x += w;
  }
  return -1;
}

void CGridButtonCtrl::OnLButtonDown(UINT, CPoint point) {
  const int cell = CellFromPoint(point);
  if (cell < 0) return;
  SetFocus();
  // The new index is stored before the parent is told, so a handler that calls GetCurIndex already
  // sees this cell.
  m_nCurIndex = cell;
  m_nPressed = cell;
  Invalidate(FALSE);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_GRIDBUTTON_NOTIFY, MAKEWPARAM(0, cell), 0);
}

void CGridButtonCtrl::OnLButtonUp(UINT, CPoint point) {
  const int pressed = m_nPressed;
  // Cleared before the parent is told, so one press yields at most one release notice. Releasing
  // over another cell sends nothing, but the pressed cell stays current.
  m_nPressed = -1;
  if (pressed >= 0 && CellFromPoint(point) == pressed)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_GRIDBUTTON_NOTIFY, MAKEWPARAM(2, pressed), 0);
}
