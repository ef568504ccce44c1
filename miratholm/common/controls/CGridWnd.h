// CGridWnd: the owner-drawn grid window from which the list windows derive. It owns the column
// model (a run of fixed leading columns and a horizontally paged rest), the geometry of the
// header row and of the whole rows that fit below it, hit testing, column resizing by dragging a
// column edge in the header, double-buffered painting and the notifications to its parent. It
// keeps no row data: a subclass gives the text height and paints the background, header cells
// and cells, mapping the grid's rows to its own data.
//
// The parent hears of the user's doing through WM_NOTIFY, wParam one of the codes below and
// lParam an NMHDR (hwndFrom the grid; idFrom and code as listed at each code). The grid never
// changes a width on its own notifications: the parent applies them (SetColumnWidth, then
// RecalcLayout). UI thread only.
#pragma once
#include <initializer_list>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CPtrArray.h"

class CDC;
class CColorScheme;

// A header cell was pressed and released inside itself: idFrom the control id, code the column.
constexpr UINT GRIDN_HEADERCLICK = 8063;
// A column drag starts (code 1) or ends (code 0): idFrom the control id.
constexpr UINT GRIDN_TRACK = 8064;
// Left button down off the header and off an edge: idFrom the control id and code the row, or
// idFrom 0 and code -1 when no cell was hit.
constexpr UINT GRIDN_ROWCLICK = 8065;
// A column drag ended with the button released: idFrom the new width (at least 10), code the column.
constexpr UINT GRIDN_COLUMNWIDTH = 8066;
// Double click on a column edge: idFrom the control id, code the column.
constexpr UINT GRIDN_EDGEDBLCLK = 8067;

// Scroll commands the parent passes to OnScrollCommand.
constexpr UINT ID_GRID_PAGE_RIGHT = 1452;
constexpr UINT ID_GRID_STEP_LEFT = 1453;

constexpr int kGridMaxColumns = 200;
constexpr int kGridMinColumnWidth = 10;

struct CGridColumn {
  int width = 0;
  CString title;     // kept for subclasses; the base never draws it
  BOOL shown = TRUE;  // some part is on screen: drawn and hit-tested
  BOOL whole = TRUE;  // its right edge may be grabbed for resizing
  RECT rect = {0, 0, 0, 0};  // header cell; its left and right are the column's x range in every row
  BOOL pressed = FALSE;
  BOOL visible = TRUE;  // the owner's choice; an invisible column takes no width
};

// The off-screen DC shared by every grid and by subclasses painting off screen; its bitmap only
// grows unless exact is asked. NULL when no DC can be made.
CDC* GetGridMemDC(int cx, int cy, BOOL exact);

class CGridWnd : public CWnd {
 public:
  CGridWnd();
  ~CGridWnd() override;

  using CWnd::Create;
  // A visible child of parent with the colour scheme found for it.
  BOOL Create(CWnd* parent, RECT rect, UINT id);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- Columns ----
  // The new column count, or -1 when 200 columns exist. The width is used as given.
  int AddColumn(const CString& title, int width, BOOL visible);
  BOOL DeleteAllColumns();
  int GetColumnCount() const { return m_nColumnCount; }
  int SetColumnTitle(int col, const CString& title);
  BOOL GetColumnInfo(int col, CGridColumn* out) const;
  void GetColumnWidths(CUIntArray& out) const;
  // FALSE outside the capacity. A width below 10 is stored as 10 and always repaints the window;
  // the layout waits for RecalcLayout.
  BOOL SetColumnWidth(int col, int width, BOOL redraw);
  void SetColumnVisible(int col, BOOL visible) { m_columns[col].visible = visible; }
  BOOL IsColumnVisible(int col) const { return m_columns[col].visible; }
  void RecalcLayout() { RecalcColumns(); }

  // ---- Settings (none of them lays out or redraws) ----
  BOOL SetFixedColumns(int n);
  int GetFixedColumns() const { return m_nFixedColumns; }
  void ShowHeader(BOOL show) { m_bHeaderShown = show; }
  BOOL IsHeaderShown() const { return m_bHeaderShown; }
  void EnableColumnResize(BOOL enable) { m_bResizeEnabled = enable; }
  void SetFitMode(int mode) { m_nFitMode = mode; }
  int GetFitMode() const { return m_nFitMode; }
  void SetDoubleBuffered(BOOL on) { m_bDoubleBuffered = on; }
  BOOL IsDoubleBuffered() const { return m_bDoubleBuffered; }
  int GetFirstColumn() const { return m_nFirstColumn; }
  int GetAnchorColumn() const { return m_nAnchorColumn; }
  void SetAnchorColumn(int col) { m_nAnchorColumn = col; }
  // A parent showing grids side by side sets this on all of them while one reports a drag.
  void SetTracking(BOOL on) { m_bTracking = on; }
  BOOL IsTracking() const { return m_bTracking; }
  BOOL IsHeaderPressed() const { return m_bHeaderPressed; }
  void ResetHeaderPress(int = 0, int = 0);

  // ---- Geometry (client coordinates) ----
  // Whole rows below the header in the client height (or in height when non-zero); 0 without a
  // window or an owner frame.
  int GetVisibleRowCount(int height = 0);
  BOOL GetRowRect(int row, RECT* out);
  BOOL GetCellRect(int row, int col, RECT* out);
  BOOL PtInHeader(int x, int y);
  BOOL HitTestHeader(int x, int y, int* col, RECT* cell);
  BOOL HitTestCell(int x, int y, int* row, int* col, RECT* cell);
  BOOL HitTestColumnEdge(int x, int y, int* col);

  // ---- Invalidation ----
  void InvalidateCell(int row, int col);
  void InvalidateColumn(int col);
  void InvalidateColumnStrip(int col);
  void InvalidateHeader(BOOL erase);

  // ---- Scrolling ----
  BOOL ScrollToColumn(int col);
  // ID_GRID_PAGE_RIGHT (fit mode 2 set by the caller) or ID_GRID_STEP_LEFT (fit mode 1).
  BOOL OnScrollCommand(UINT id);
  int GetNextPageColumn();

  // ---- Painting ----
  void DrawContent(CDC* dc, const RECT* clip);
  // Background and content into any DC, for printing or painting into another window's DC.
  void DrawAll(CDC* dc);

  // ---- What subclasses override ----
  virtual void RecalcColumns();
  virtual BOOL GetHeaderRect(RECT* out);
  virtual BOOL GetColumnRect(int col, RECT* out);
  virtual void InvalidateRow(int row, BOOL whole);
  virtual void DrawHeaderCell(int col, const RECT* cell, CDC* dc) {}
  virtual void DrawTrackLine(int x, int y);
  virtual void OnBeginTrack(int col);
  virtual void OnEndTrack(int col);
  virtual void DrawBackground(CDC* dc, const RECT* area) {}
  virtual int GetFontHeight() { return 0; }
  virtual void DrawRow(int row, const RECT* rowRect, CDC* dc);
  virtual void DrawCell(int row, int col, const RECT* cell, CDC* dc) {}
  virtual void DrawHeader(const RECT* header, CDC* dc, RECT clip);
  virtual int GetHeaderHeight();
  virtual int GetRowHeight();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  // WM_NOTIFY to the parent; nothing without one.
  void Notify(UINT code, UINT_PTR idFrom, UINT value);
  int ClientWidth();
  // Right edge of the last fixed column: where the scrolled area begins.
  int ScrolledStart();
  BOOL OwnerFullScreen();
  void EraseTrackLine();
  void XorTrackLines(std::initializer_list<int> xs);

  CGridColumn m_columns[kGridMaxColumns];
  int m_nColumnCount = 0;
  int m_nFirstColumn = 2;
  int m_nAnchorColumn = -1;
  int m_nFixedColumns = 2;
  int m_nEdgeColumn = -1;
  int m_nVerticalMargin = 1;
  int m_nPressedColumn = -1;
  BOOL m_bCaptured = FALSE;
  BOOL m_bTracking = FALSE;
  int m_nTrackX = -1;
  BOOL m_bTrackLineDrawn = FALSE;
  BOOL m_bHeaderShown = TRUE;
  BOOL m_bHeaderPressed = FALSE;
  BOOL m_bResizeEnabled = TRUE;
  BOOL m_bDoubleBuffered = TRUE;
  int m_nFitMode = 1;
  int m_nFixedRowHeight = -1;
  CColorScheme* m_pColorScheme = nullptr;
};
