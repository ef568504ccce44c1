// COXChartWnd: the point-and-figure chart window of a K-line pane (chart type 3). It draws the
// columns of its COXChartData on a grid of square cells: X glyphs in the rise colour, O glyphs in
// the fall colour, price labels at the right and the symbol's quote line in a title band. The
// pane's scroll bar moves through the columns (older history is read on demand), the up and down
// keys through the price rows; five cell sizes are the zoom levels. Live deals reach the newest
// column through the pane's data notifications. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/chart/kline/COXChartData.h"
#include "miratholm/chart/kline/CTABaseWnd.h"

class CTAObj;
class CToolYValueWnd;

class COXChartWnd : public CTABaseWnd {
  DECLARE_DYNCREATE(COXChartWnd)

 public:
  COXChartWnd();
  ~COXChartWnd() override;

  static constexpr int kCellSizes[5] = {1, 2, 4, 8, 12};
  // Decimals of the price labels for a box size (in 1/10000 units): none for a whole box, and
  // none for an index in the frame's second full-screen mode; else four.
  static int LabelDecimals(int box, BOOL fullScreen2, int symbolType);

  // ---- Layout ----
  void Layout();
  RECT GetTitleRect() const { return m_rcTitle; }
  RECT GetScaleRect() const { return m_rcScale; }
  RECT GetGridRect() const { return m_rcGrid; }
  int GetCellSize() const { return kCellSizes[m_nZoom]; }
  int GetZoom() const { return m_nZoom; }
  int GetRowsFit() const { return m_nRows; }
  int GetColumnsFit() const { return m_nCols; }
  int GetTopRow() const { return m_nTopRow; }
  int GetViewTop() const { return m_nViewTop; }
  const COXChartData& GetData() const { return m_data; }

  // ---- Data ----
  BOOL Reload();
  // Reload for another symbol or frequency: a tool bound here is bound again to the newest
  // column, and the chart follows the newest column.
  void ReloadKeepingTool();
  void UpdateScrollBars(int keepTop, int keepBottom);
  void ResetScrollBars();
  BOOL ScrollColumns(int n);
  // Price rows move by n (up negative).
  void ScrollRows(int n);
  void LiveUpdate();

  // ---- CTABaseWnd ----
  void InitChart() override;
  void OnDataNotify(int kind, const void* data, int keyAnswer) override;
  void OnSymbolChanged() override;
  void OnRefresh() override;
  void OnFontChanged() override;
  void OnFreqChanged() override;
  void OnIndicatorChanged() override;
  void ApplySettings(CKChartModeData* old, CKChartModeData* edited) override;
  void OnChartHScroll(UINT code, UINT pos) override;
  BOOL OnChartKey(UINT key, UINT repeat, UINT flags) override;
  void OnZoomCommand(UINT id) override;
  // The pane's vertical bar pages the price rows.
  BOOL HasVScrollBar() override { return TRUE; }
  void OnChartVScroll(UINT code, UINT pos) override;
  void GetAreaRectByIndex(int index, RECT* out) override { *out = m_rcGrid; }
  void ScrollByBars(int step) override { ScrollColumns(step); }
  void ForceTickUpdate() override;

  void DrawChart(CDC* dc, const RECT& client) override;

  // ---- The drawing tools' surface: the grid is area 0, named "3" ----
  int GetPaneKindMask() override { return 0x1006; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString&, BOOL) override { return 0; }
  int GetDefaultArea() override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // A point's column (clamped to the visible ones) and its row's box price.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // The visible column of that date and sequence; with date -10 the first whose boxes hold value.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // The inspector on the newest visible column keeps the tools following the newest column.
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The inspector switched on starts again on the newest visible column (the top of an X
  // column, the bottom of an O one) and follows new columns; switched off it follows none.
  void OnSubChartChange(BOOL anchor) override;
  // By columns (onto the column's top for X, bottom for O) or rows, scrolling the chart at its edges.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void Redraw(int area, const CString& areaName) override;
  CString GetToolDataKey() override;
  int GetToolFreq() override { return ChartFreq(); }
  BOOL UsesHighLowBounds() override { return TRUE; }
  // The value beside the price labels at the value's height, in four decimals.
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  int GetBarWidth() override { return GetCellSize(); }
  BOOL IsChartSurface() override { return TRUE; }
  CFont* GetLabelFont() override;
  void InitNewObjectStyle(CFontSetting* font) override;
  CToolYValueWnd* GetValueLabel() const { return m_pValueLabel.get(); }
  enum { kValueLabelId = 9000 };
  // The data inspector's lines of the visible column under a client point: its date (and time
  // on tick and minute frequencies), the symbol's name, the column's open, high, low and close,
  // and the box price at the point; none outside the columns.
  int GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) override;
  // The frame's data inspector: the items of the column under the anchor.
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  // A dragged drawing moves by whole columns and box prices, the move cut so that every anchor
  // stays on a visible column and within the rows shown; the view never scrolls for it.
  BOOL MoveObjectAnchors(int area, const CToolObject& from, int count, int anchor, int bars, double value,
                         CToolObject* out) override;
  // Whether the position is on a visible column within the prices the rows show.
  BOOL HasBarAt(const CToolChartPos* pos) override;
  BOOL OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) override;
  // By whole columns and box prices between the two points (flag 0 only), held to the visible
  // columns and the prices shown.
  BOOL DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start,
                  POINT* end) override;

  // The symbol title is underlined while the mouse is over it; a click on it hands the symbol to
  // the page's linked panes.

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  // The inspector's items of the visible column the anchor names (date and sequence matching):
  // date (and time), name, open, high, low, close and the anchor's price; FALSE without one.
  BOOL ColumnInspectorItems(const CToolChartPos& pos, CInspectGroup* items);
  void DrawGlyph(CDC* dc, int kind, int x, int y, int c, int width, COLORREF color);
  BOOL HasToolGrid() const;
  // The pane's vertical bar shows the rows in view among all rows.
  void SyncRowBar();
  // The frequency the columns are built at.
  int ChartFreq();
  int VisibleColumns() const;
  int ViewBottomPrice() const;
  void FillColumnPos(int index, double value, CToolChartPos* out) const;
  void DrawGridTools(CDC* dc, BOOL shapes);
  // The price of row r of the view.
  int RowPrice(int r) const { return m_nViewTop - m_data.GetBoxSize() * r; }
  int TotalRows() const;

  COXChartData m_data;
  std::unique_ptr<CTAObj> m_pTAObj;  // draws the quote line
  RECT m_rcTitle = {}, m_rcScale = {}, m_rcFrame = {}, m_rcGrid = {};
  int m_nZoom = 3;
  int m_nRows = 0, m_nCols = 0;
  int m_nTopRow = 0, m_nBottomRow = 0;
  int m_nViewTop = 0, m_nViewBottom = 0;
  std::unique_ptr<CToolYValueWnd> m_pValueLabel;
};
