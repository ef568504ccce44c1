/*
 * Keeps a table of texts in one row-by-row vector and paints it into cells computed from the
 * current client size. SetGridSize must come first, since a grid without cells refuses every text.
 * Painting goes from OnPaint to Draw, which uses the same GetCellRect for the lines and the texts,
 * so both follow a resized window without stored positions.
 */
#include "clientlibs/goxUI/CRegularGrid.h"

#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CRegularGrid, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CRegularGrid::SetGridSize(int nRows, int nColumns) {
  if (nRows < 1 || nColumns < 1) return FALSE;
  m_nRows = nRows;
  m_nColumns = nColumns;
  // The factors are widened before multiplying, so a large grid does not overflow int.
  m_texts.assign(static_cast<size_t>(nRows) * static_cast<size_t>(nColumns), CString());
  return TRUE;
}

BOOL CRegularGrid::SetGridString(LPCSTR szText, int nColumn, int nRow) {
  if (nColumn < 0 || nColumn >= m_nColumns || nRow < 0 || nRow >= m_nRows) return FALSE;
  // With 2 columns, column 1 of row 2 is stored at 2 * 2 + 1 = 5. A null text empties the cell.
  m_texts[static_cast<size_t>(nRow) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(nColumn)] = szText != nullptr ? szText : "";
  return TRUE;
}

CString CRegularGrid::GetGridString(int nColumn, int nRow) const {
  if (nColumn < 0 || nColumn >= m_nColumns || nRow < 0 || nRow >= m_nRows) return CString();
  return m_texts[static_cast<size_t>(nRow) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(nColumn)];
}

CRect CRegularGrid::GetCellRect(int nColumn, int nRow) const {
  if (m_hWnd == nullptr || nColumn < 0 || nColumn >= m_nColumns || nRow < 0 || nRow >= m_nRows) return CRect(0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  // The cells share the width and height; the last column and row take what the division leaves.
  const int left = client.left + client.Width() * nColumn / m_nColumns;
  // A cell's right edge uses the formula of its neighbour's left edge, so cells meet without gaps
  // or overlap.
  const int right = client.left + client.Width() * (nColumn + 1) / m_nColumns;
  const int top = client.top + client.Height() * nRow / m_nRows;
  const int bottom = client.top + client.Height() * (nRow + 1) / m_nRows;
  return CRect(left, top, right, bottom);
}

void CRegularGrid::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

void CRegularGrid::Draw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The background erase is suppressed, so this fill has to cover the whole client area before
  // anything else is drawn.
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF line = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_nLineStyle != 2) pDC->Draw3dRect(&client, line, line);
  if (m_nLineStyle == 0) {
    // Starts at 1 because the frame already draws the outer edge.
    for (int c = 1; c < m_nColumns; ++c) pDC->FillSolidRect(GetCellRect(c, 0).left, client.top, 1, client.Height(), line);
    for (int r = 1; r < m_nRows; ++r) pDC->FillSolidRect(client.left, GetCellRect(0, r).top, client.Width(), 1, line);
  }
  CFont* font = GetFont();
  CFont* old = font != nullptr ? pDC->SelectObject(font) : nullptr;
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF colour = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nColumns; ++c) {
      const CString text = GetGridString(c, r);
      if (text.IsEmpty()) continue;
      CRect cell = GetCellRect(c, r);
      // The indent applies on the left only; the deflation then keeps the text off the lines at
      // the top, right and bottom.
      cell.left += m_nTextIndent;
      cell.DeflateRect(0, 1, 2, 1);
      pDC->DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  pDC->SetTextColor(colour);
  pDC->SetBkMode(mode);
  // The window's font must not stay selected in a device context that is about to be released.
  if (old != nullptr) pDC->SelectObject(old);
}
