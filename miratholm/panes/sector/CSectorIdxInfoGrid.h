// CSectorIdxInfoGrid: the list of a sector index window (child 8889), a symbol-list grid whose
// columns are the window's column set. The base keeps the listed symbols, their keys' pool, the
// column fields, the sort table and state, the first row, the hovered and selected rows; this
// grid builds the sort table from the cache's values and texts (the computed share columns by
// their own rule), cycles the sort on header clicks and tells the window, and paints: the header cells
// raised, the one held down sunken, the sort arrow in the sorted one; rows in alternating colours
// with the system's grid lines; the name after the selection marker (the hovered name
// underlined), the other cells right-aligned in the digit font with their change colours and the
// cells the owner's derived-quote cache marks as changed framed or filled. It takes the mouse itself: the name's text is a link (a click makes the
// symbol active and hands it to the page, a double click to the linked panes), another cell's
// double click offers its quote to the trade pane, the header sorts, the wheel pages the window,
// the right button on a name gives its symbol menu. UI thread only.
#pragma once
#include <vector>

#include "miratholm/panes/sector/SectorCells.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CTime.h"
#include "miratholm/tick/rank/CSymbolListGrid.h"

class CSectorIdxInfoWnd;
class CSectorModeData;

class CSectorIdxInfoGrid : public CSymbolListGrid {
 public:
  static constexpr UINT kId = 8889;

  BOOL Create(CSectorIdxInfoWnd* owner, int columns);
  CSectorIdxInfoWnd* GetOwnerWnd() const { return m_owner; }
  // The sector pane's settings (its mode 9 data), NULL outside a sector pane.
  CSectorModeData* GetSectorModeData() const;
  void SetShowUpDownSymbol(BOOL show) { m_showUpDown = show; }
  // The columns: one per width with its title, all fixed; a width of 0 hides its column. FALSE
  // (nothing changed) when the counts differ.
  BOOL SetColumnsWithTitles(const std::vector<int>& widths, const std::vector<CString>& titles);
  // The first column showing a field; -1 when none (and for field 0).
  int FindFieldColumn(int field) const;
  // The row at which the sort table shows a symbol index; the index itself without the table or
  // when it is not there.
  int FindSortedRow(int symbol) const;
  // The sort column's field; 0 when the sort column is not a column.
  int GetSortFieldId() const;
  void ClearColumnFields() { std::fill(m_fields.begin(), m_fields.end(), 0); }
  // The header cell held down by the mouse; -1 for none.
  int GetPressedHeader() const;
  // The shown row under a grid point (-1 in the header or below the rows) and the column (-1
  // outside the columns).
  int ShownRowAt(CPoint point);
  int ColumnAt(CPoint point) const;
  // Whether a listed symbol's cell is marked as changed: its cache item's changed flag.
  bool IsCellMarked(int symbol, int field) const;
  // The last shown texts of the computed columns (159 and -1034), by symbol id: emptied, and
  // with fill set refilled for every listed symbol with a key (159 first, then -1034).
  void RefreshComputedTexts(BOOL fill);
  // On a data notification: while the sort table exists and the first row is valid, the cache's
  // rows in list order (up to the first without an entry or symbol) whose symbol has a key have
  // their computed items' texts recomputed; a text that differs from the map's (or has none
  // there) replaces it, and the item takes the changed flag until now + 1 second.
  void MarkComputedChanges();
  // A computed column's last shown text of a listed symbol; "--" when the map has none.
  CString ComputedText(int symbol, int field) const;
  // A computed column's colour id for its text: 159 always 21; -1034 28 above 0 (the text
  // carries its "+"), 29 below, 21 at 0 or without a value.
  static int ComputedColor(int field, const CString& text);
  // The once-a-second tick: ExpireMarks with the time now.
  void OnSecondTimer() override;
  // While the cache and the sort table exist, the shown rows from the first one in the table's
  // order (up to the first whose symbol has no cache entry) lose the marks whose time is before
  // now; those rows are repainted unless the page's divider is being dragged. The number of
  // rows that lost a mark.
  int ExpireMarks(CTime now);

  // ---- CSymbolListGrid ----
  void ScrollToRow(int row) override;
  // TRUE when a point lies on the name of the symbol shown at a row in its name cell: from the
  // cell's left edge after the selection marker, as wide as the name in the settings' text
  // font, to the cell's right edge at most. FALSE without that font or for a row without symbol.
  BOOL HitTestLink(CPoint point, const RECT& cell, int row) override;
  // Header click: the table built again; the same column as last time steps its state 0, 1, 2,
  // 0, another starts at 1; the window is told, then the rows are sorted.
  void SortByUser(int column) override;
  void BuildSortTable() override;
  void ResetSortStates() override;
  void NotifySortChanged() override;
  void SetSortColumn(int column, int state) override;

  // ---- CGridWnd ----
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  void DrawHeader(const RECT* header, CDC* dc, RECT clip) override;
  // Below the header, on a name or symbol cell of a shown row that holds a symbol: the row's
  // tool (id 100 + the shown row, the row's rectangle, its text asked for); -1 elsewhere.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  // Over a listed symbol's cell the frame's field link may set the cursor.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  // The rows' tips ask for their text; the grid gives none.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  // The row whose name text holds a point (the link), -1 elsewhere.
  int LinkRowAt(CPoint point);

  CSectorIdxInfoWnd* m_owner = nullptr;
  BOOL m_showUpDown = TRUE;
  int m_lastSorted = -1;
  bool m_tracking = false;
  // Symbol id -> the last shown text of field 159, of the computed field -1034.
  CMapStringToString m_text159{10};
  CMapStringToString m_text1034{10};
};
