// COptionGridWnd: one side of the option chain, the owner-drawn grid of the calls (control id 10,
// left of the strikes) or of the puts (id 11). It holds no quote data: every paint and click asks
// the parent COptionPaneWnd for the chain rows in view, the column field ids, the scroll position
// and the cell texts, and maps a (visible row, column) cell to a (chain row, field id). In grid
// mode the grid is transposed: its columns are chain rows and its rows the pane's fields.
//
// Column widths: the pane gives each column a width computed from its texts and one stored in its
// settings; the grid shows the computed ones while auto width is on, else the stored ones, keeps
// the widths shown in its current widths and has the pane store them whenever one changes.
// UI thread only.
#pragma once
#include "miratholm/common/controls/CGridWnd.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

class CDerivedQuoteCache;
class COptionPaneWnd;
class COptionModeData;

class COptionGridWnd : public CGridWnd {
 public:
  static constexpr UINT kCallId = 10, kPutId = 11;

  COptionGridWnd() = default;

  // Empties the grid, then adds one column per title with the computed width (auto width on) or
  // the saved one. Lists of different lengths leave the grid without columns.
  void SetColumns(const CStringArray& titles, const CUIntArray& computed, const CUIntArray& saved);
  // The width (10 at least) becomes the column's and the pane stores every width.
  void SetColumnWidthAndStore(int col, int width);
  void GetCurrentWidths(CUIntArray& out) const { CopyWidths(out, m_arCurrent); }
  void GetComputedWidths(CUIntArray& out) const { CopyWidths(out, m_arComputed); }
  void SetAutoColumnWidth(int on) { m_nAutoWidth = on; }
  int GetAutoColumnWidth() const { return m_nAutoWidth; }
  void SetSortMarks(BOOL on) { m_bSortMarks = on; }
  BOOL GetSortMarks() const { return m_bSortMarks; }
  void SetTransposed(BOOL on) { m_bTransposed = on; }
  BOOL IsTransposed() const { return m_bTransposed; }
  // 0: columns that all fit are pushed against the right edge (the call grid beside the strikes);
  // 1: they stay at the left.
  void SetColumnDirection(int dir) { m_nDirection = dir; }
  int GetColumnDirection() const { return m_nDirection; }
  // On: columns that all fit share the room left over in proportion to their widths, so the
  // side's grid is filled from edge to edge (their widths stay as measured or stored).
  void SetFillWidth(BOOL on) { m_bFillWidth = on; }
  BOOL GetFillWidth() const { return m_bFillWidth; }
  int GetHoverColumn() const { return m_nHoverColumn; }
  virtual void InitGridLayout();
  // The first column shown (from column 0) and the last (down to the first scrolled one); -1 when
  // none is shown. whole tells whether it is shown at its full width.
  int GetFirstVisibleColumn(int& whole) const;
  int GetLastVisibleColumn(int& whole) const;
  // The chain row and field id of a visible cell; FALSE outside the rows or the field ids.
  BOOL MapCell(int row, int col, int* chainRow, UINT* field) const;
  // The cell under a client point, as MapCell gives it.
  BOOL CellAtPoint(CPoint point, int* chainRow, UINT* field);
  BOOL IsRowValid(int row);
  void InvalidateRowRect(int row) { InvalidateRow(row, TRUE); }
  void InvalidateCellRect(int row, int col) { InvalidateCell(row, col); }
  // Paints one visible cell at once (not waiting for the next paint); FALSE when the cell is
  // not shown: outside the visible rows or the shown columns, or a row without a chain row.
  BOOL RefreshCell(int row, int col);
  // Paints at once the cells of a visible row whose field the cache marks highlighted for the
  // cell's chain row (a missing entry counts as marked); the number painted, 0 without a cache.
  int RefreshChangedCells(const CDerivedQuoteCache* cache, int row);
  // Paints a visible row at once.
  void RefreshRow(int row);
  // The contract symbol of a chain row of this side; empty without one.
  CString GetRowSymbolID(int chainRow) const;
  // TRUE when a screen point lies in the header over a shown column.
  BOOL HitTestHeaderScreenPoint(CPoint screen, int& column, int& id);
  COptionModeData* GetModeData() const;

  // ---- CGridWnd ----
  void RecalcColumns() override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;

 protected:
  COptionPaneWnd* Pane() const;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static void CopyWidths(CUIntArray& out, const CUIntArray& in);
  void AdjustAnchor(int cx);
  // Lays every column out over [left, right), each widened by its share of the spare room; FALSE
  // (nothing done) when they do not all fit with room to spare.
  bool FillColumns(int left, int right);
  void StoreColumnWidth(int col);
  CPoint ToPane(CPoint point);

  int m_nAutoWidth = 1;
  int m_nHoverColumn = -1;
  CUIntArray m_arComputed, m_arCurrent;
  int m_nDirection = 1;
  BOOL m_bSortMarks = TRUE;
  BOOL m_bTransposed = FALSE;
  BOOL m_bFillWidth = FALSE;
  BOOL m_bLeaveTracked = FALSE;
};

// A column arrow of the option pane's grid headers (1102/1103 forward, 1104/1105 back): a cell
// of the strip bitmap 90 (16 x 9 cells; column c + 2 x the colour style, c 1 forward and 0 back;
// row 0 enabled, row 1 disabled) stretched over the button, framed raised while enabled and
// sunken while held.
class COptionArrowButton : public CButton {
 public:
  static constexpr int kCellWidth = 16, kCellHeight = 9;
  BOOL LoadImage() { return m_bitmap.LoadBitmap(90); }
  static int CellColumn(UINT id, int style) { return (id == 1102 || id == 1103 ? 1 : 0) + 2 * (((style % 3) + 3) % 3); }
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void Draw(CDC* dc, const RECT& rc);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Frame(bool pressed);
  CBitmap m_bitmap;
};
