// CReportSummaryTable: the small table of text cells (totals, labels) that a report view may show
// in its owner-drawn list control 1203 beside its grid. Cells are kept by (column, row) with their
// alignment and colours; ResetColumns makes one list column per table column and Fill one list row
// per table row with the cells' texts and a style (alignment, text and back colour) per position,
// which the view's owner-draw paints. A cell set again replaces the old one; the counts only grow.
//
// UI thread only.
#pragma once
#include <map>
#include <vector>

#include "platform/mfc/CListCtrl.h"

constexpr UINT kReportSummaryListId = 1203;

class CReportSummaryTable {
 public:
  enum : int { kAlignRight = 1, kAlignCenter = 2 };
  struct Style {
    int nAlign = 0;
    COLORREF crText = 0;
    COLORREF crBack = 0;
  };

  // The list (child, visible, no headers, owner-drawn report rows, id 1203) under the parent.
  BOOL Create(CWnd* pParent);
  void SetFlaggedBackColor(COLORREF cr) { m_crFlaggedBack = cr; }
  // Stores the cell in the current text colour on the normal or the flagged back colour.
  BOOL SetCell(int nColumn, int nRow, const CString& strText, int nAlign, BOOL bFlagged);
  // Forgets every cell (the counts start again from none) and empties the list's lines.
  void Clear();
  // Empties the list and makes one column per table column (hidden until the view shows it).
  BOOL ResetColumns();
  // One list row per table row with the cells' texts; the styles follow the cells.
  BOOL Fill();
  CListCtrl& GetListCtrl() { return m_list; }
  std::vector<Style> CopyCellStyles() const { return m_styles; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  // Paints one list row from the styles (the owner-draw of the view): each cell filled with its
  // back colour and its text 4 pixels inside, single line, with an end ellipsis.
  void DrawItem(const DRAWITEMSTRUCT* pDraw);

 private:
  struct Cell {
    int nColumn = 0, nRow = 0;
    CString strText;
    int nAlign = 0;
    COLORREF crText = 0, crBack = 0;
  };
  CListCtrl m_list;
  std::map<CString, Cell> m_cells;
  std::vector<Style> m_styles;
  int m_nRows = 0, m_nColumns = 0;
  COLORREF m_crText = 0;
  COLORREF m_crNormalBack = RGB(255, 255, 255);
  COLORREF m_crFlaggedBack = RGB(255, 255, 255);
};
