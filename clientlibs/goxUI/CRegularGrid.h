// CRegularGrid: a small table of texts in equal cells, rows x columns, drawn with its cell lines
// on the window's face. A dialog usually subclasses a static of its template with it, sets the
// grid's size, then one text per cell by (column, row). Texts are drawn in the window's font on
// one line each, vertically centred, cut with an ellipsis when a cell is too narrow.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/afxwin.h"

class CRegularGrid : public CWnd {
 public:
  CRegularGrid() = default;

  // The number of rows and columns; every text is dropped. FALSE (nothing changed) for a size
  // below 1 x 1.
  BOOL SetGridSize(int nRows, int nColumns);
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  // The text of the cell in that column and row; FALSE outside the grid. The window is not
  // repainted: the caller does that once all texts are in.
  BOOL SetGridString(LPCSTR szText, int nColumn, int nRow);
  CString GetGridString(int nColumn, int nRow) const;
  // The cell's rectangle in client coordinates (empty outside the grid or without a window).
  CRect GetCellRect(int nColumn, int nRow) const;

  // The lines: 0 every cell line, 1 only the outer frame, 2 none.
  int m_nLineStyle = 0;
  // The texts' distance from a cell's left edge, in pixels.
  int m_nTextIndent = 2;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void Draw(CDC* pDC);

  int m_nRows = 0, m_nColumns = 0;
  std::vector<CString> m_texts;  // row by row
};
