// CQuoteListGridWnd: the symbol-list grid of the tick pane's symbol lists (CTickSymbolListWnd),
// with the hovered name and header cell of its base; one row per
// listed symbol from the list's top row, one column per quote field, every column fixed. The list
// keeps the symbols, their order and the column widths and scrolls the grid; it hands the grid the
// symbols, the pool, the column fields, the row count and its quote cache, whose marks the grid
// paints and, once a second, clears when their time has passed;
// the grid paints the header (the sort column's arrow) and the rows (alternate backgrounds, the
// selection marker before the first column), and turns the mouse into the base grid's
// notifications to the list: a header click (GRIDN_HEADERCLICK) sorts, a row click
// (GRIDN_ROWCLICK) selects, a click on the name under the mouse hands its symbol to the pane's
// page, a double click opens a row's symbol (the name column) or offers the
// cell to the trade pane (the others), whose cursor shows over a cell it takes; the wheel pages the list (WM_VSCROLL), the context menu and the row
// tips are the list's. A column of width 0 is hidden and takes no room. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/rank/CSymbolListGrid.h"

class CTickSymbolListWnd;

class CQuoteListGridWnd : public CSymbolListGrid {
 public:
  static constexpr UINT kId = 5566;
  explicit CQuoteListGridWnd(CTickSymbolListWnd* owner) : m_owner(owner) {}

  BOOL CreateGrid(CWnd* parent);
  // One column per width, titled with string titleBase + its index; a width of 0 hides it.
  void SetColumns(const std::vector<int>& widths, UINT titleBase) override;
  // The list position whose name the mouse is on (underlined in the symbol's colour); -1 none.
  // The list position of a grid point on a row's name text (from the marker's indent to the
  // text's end, the cell's right edge at the latest); -1 elsewhere.
  int HitTestSymbolText(POINT pt);
  // The selection marker (">>", nothing in full-screen mode 2) that indents every first column.
  CString GetMarker();
  // The width a column of a field needs for a sample text, measured in the list's faces (the
  // text face for the name, the digit face otherwise; c the width of "0" in the digit face):
  // the name the marker, its text and c (5c beside the symbol-alert icons); the time (47)
  // "00:00:000"; the price and change (48, 78) the text and 2c; the volumes and the kind (51,
  // 52, 121) the text and c; the change rate (79) the text and 0.8c; other fields nothing.
  int GetColumnWidthForField(int field, const CString& sample);

  void RecalcColumns() override;
  int GetHeaderHeight() override;
  int GetRowHeight() override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // The row of a list index painted at once, through a client DC, when a cell of its quote-cache
  // entry is marked and the row is shown; FALSE without a cache or an entry, for a row out of
  // view and for an entry without marks.
  BOOL RedrawCacheRow(int index);
  // Once a second (and on timer 1) the shown rows' marks whose time has passed go.
  void OnSecondTimer() override;

  // ---- Sorting ----
  // The notice to the list, just before it is scrolled to bring the selection into view (the
  // code of the NMHDR is the selection's sorted position).
  static constexpr UINT kScrollToSelectionNotify = 7580;
  // A header click on a column: the sort records are built anew, the column's state advances
  // (another column than the one clicked last, in any list of the program, starts at 1; the same
  // one goes 1, 2, 0, 1), the column and state are kept in the list's settings under its kind,
  // the records are sorted and the selection keeps its symbol.
  virtual void SortByHeader(int column);
  // The records built anew and sorted with the current column and state; the selection follows.
  void Resort() override;
  // One record per quote-cache entry (the cache's count at this moment): its list index and, for
  // each of the first 8 columns, the field, the value and the text the row sorts by (the list's
  // key of the row: the price's and turnover's (48, 158) the number their text shows, an
  // emerging-board volume with its odd shares); a kind (121) at or below 0 is 0, a cell without
  // data kNoValue.
  virtual void BuildSortRecords();
  void BuildSortTable() override { BuildSortRecords(); }
  virtual void ClearSortStates() { ResetSortStates(); }
  // Column and state to and from the list's settings (under the list kind).
  virtual void SaveSortState();
  virtual BOOL LoadSortState();
  virtual void SetSortState(int column, int state) { SetSortColumn(column, state); }
  // The row of a list index becomes the selection; sorted out of view, the list is told
  // (kScrollToSelectionNotify) and scrolled so that it shows as the last row (below) or the
  // first (above). FALSE for an index the rows do not hold.
  BOOL KeepSelection(int source);
  // The list index of the selected row; -1 without one.
  int GetSelectedSource() const;

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetHoverRow(int position);
  CTickSymbolListWnd* m_owner;
  bool m_tracking = false;
  // The column clicked last, one for every list of the program.
  static inline int s_lastHeaderClick = -1;
};
