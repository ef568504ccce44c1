// The bid/ask pane's own windows: a split window of one or two stacked cells, the intraday chart
// of the chosen chart kind on top (with its strip of kinds at the bottom, which may step by
// itself) and the table of the statistics rows below (header, lines oldest first, a summary line
// of the newest row, a scroll bar). The cells read the pane through IBidAskHost, found as the
// splitter's parent.
//
// The chart is a surface of the drawing tools (kind 0x1001: the data inspector and the selection
// tool work on it) with two areas, the main area ("1") and the band of the first row ("FIRST"): a
// position is a row of the table and a value of the area's scale. The frame's inspector shows the
// row's time, the symbol, the kind's heading and each shown series' value and the value under the
// mouse; the time and value labels follow it along the axes. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/layout/CPaneSplitWnd.h"
#include "miratholm/panes/tools/BidAskChartData.h"
#include "platform/mfc/afxwin.h"

class CBidAskModeData;
class CStockKey;
class CToolYValueWnd;

class IBidAskHost {
 public:
  virtual ~IBidAskHost() = default;
  virtual CBidAskModeData* BidAskSettings() = 0;
  virtual CStockKey* BidAskKey() = 0;
  virtual int BidAskRowCount() = 0;
  // The no-value marker outside the table.
  virtual int BidAskValue(int row, int column) = 0;
  // Whether the data kinds count in hundredths (two decimals) rather than thousandths.
  virtual bool BidAskTwoDecimals() = 0;
  virtual COLORREF BidAskColor(int id) = 0;
  virtual int BidAskColorStyle() = 0;
  // The user chose another chart kind in the chart: the pane's title follows, the page changed.
  virtual void BidAskKindChosen() = 0;
  // Whether the pane's context menu is up (the chart's kinds do not rotate meanwhile).
  virtual bool BidAskMenuOpen() { return false; }
};

// The host of a cell: the pane holding its splitter.
IBidAskHost* BidAskHostOf(CWnd* cell);

// The base of the pane's cells that take the drawing tools: it paints nothing and goes with its
// window.
class CBidAskChildWnd : public CToolPaneBase {
  DECLARE_DYNAMIC(CBidAskChildWnd)

 protected:
  void PostNcDestroy() override { delete this; }
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The chart's strip of chart kinds: the panes' tab strip as it is.
class CBidAskTabStrip : public CToolTipTabCtrl {
 public:
  ~CBidAskTabStrip() override = default;
};

class CBidAskChart : public CBidAskChildWnd {
  DECLARE_DYNCREATE(CBidAskChart)

 public:
  static constexpr UINT kRotateTimer = 10;
  static constexpr UINT kStripId = 9120;
  static constexpr int kTabHeight = 18;

  CBidAskChart();
  ~CBidAskChart() override;

  // The series and ranges anew from the rows and the kind.
  void Recompute();
  void ApplyRotation();
  // Selects the next (+1) or previous (-1) kind of the shown list, cyclic.
  void StepTab(int step);
  void Paint(CDC* dc);

  const bidaskchart::Series& ChartSeries() const { return m_series; }
  const bidaskchart::Range& ChartRange() const { return m_range; }
  CRect PlotRect() const { return m_plot; }
  // The trading session the hour axis runs over: that of the newest row.
  bidaskchart::Session AxisSession();
  // The last row with a time (-1 none) and the x of row r's time.
  int NewestRow();
  int RowX(int r);
  // The upper band of the first row (the plot itself when the chart has one area).
  CRect BandRect() const { return m_band; }
  // The faces of the strip's visible tabs in the chart's client coordinates, with their kind
  // ids; none while the strip is hidden.
  std::vector<std::pair<CRect, unsigned>> Tabs();
  CToolTipTabCtrl& Strip() { return m_strip; }
  // The strip anew from the settings' shown chart list (only when the list changed), its font
  // the settings' text font, the current kind selected.
  void RefillTabs();
  // Selects the tab of the current kind (the first tab when none is).
  void SelectCurrentTab();
  // The strip along the bottom (18 high, the full width), or hidden on an empty rectangle.
  void ShowTabStrip(bool show);
  void OnColorsChanged();
  void OnFontChanged();
  // The chart and, while shown, its strip at its place, into a printer or picture DC.
  void PrintTo(CDC* dc, int scale);

  // ---- The chart surface of the tools (position: nBar and nTime the row, nDate the quote's
  // date, anBarValue the row's three series values truncated, dValue in series units) ----
  int GetPaneKindMask() override { return 0x1001; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 2; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  // The anScale of the answer is the area cut on the right at the newest row.
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  // With clamp, a chart following its newest row places the point at that row, and a point
  // right of the area stays on its last pixel.
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL AnchorToPoint(int area, const CToolChartPos* pos, POINT* out);
  // The time is the row index; the date must be the quote's.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                     BOOL* inRange) override;
  // Whole rows (those with a time) and pixel steps, kept on the table and in the area.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  int GetToolFreq() override;
  BOOL IsChartSurface() override { return TRUE; }
  CPaneModeSet* GetModeDataSet() override;
  CString GetToolDataKey() override;
  CWnd* GetOwnerWnd() override;
  BOOL SupportsInspectorTool() override { return TRUE; }
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  // The inspector tool's value label: the time and value labels at the position and value.
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The newest row's series-2 value (truncated), the quote's date and the row; FALSE without a
  // key, rows or date.
  BOOL GetNewestPoint(double* value, int* date, int* index);
  // With flag, hands the newest point to the tool working in the chart and follows it.
  void ReportNewestPoint(BOOL flag);
  // The time and value labels (NULL before the first show).
  CWnd* AxisLabel(int i) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SelectKind(unsigned id);
  // Whether the strip belongs shown: the chart and its strip are, the chart is taller than the
  // strip and the frame is not in its second full-screen mode.
  bool StripWanted();
  // Whether the strip is shown itself (whatever its parents).
  bool StripShown() const { return m_strip.m_hWnd != nullptr && (m_strip.GetStyle() & WS_VISIBLE) != 0; }
  bool SpecialIndex();
  // The scale factor of the kind (series units per axis unit) and whether values show unscaled.
  int Scale();
  bool Plain();
  // The area's rectangle and scale as last painted; FALSE for an empty or unknown area.
  bool AreaScale(int area, CRect* rc, double* lo, double* hi);
  int ValueToY(int area, double v);
  // The same y before it is kept inside the area (0 without the area).
  int ValueToRawY(int area, double v);
  double YToValue(int area, int y);
  void FillPos(int row, double value, CToolChartPos* out);
  void HideAxisLabels();

  bidaskchart::Series m_series;
  bidaskchart::Range m_range;
  CRect m_plot, m_main, m_band;
  double m_lo = 0, m_hi = 1;  // the main area's scale as painted
  bool m_laidOut = false;
  CBidAskTabStrip m_strip;
  std::vector<unsigned> m_tabIds;  // the kind of each tab
  std::unique_ptr<CToolYValueWnd> m_labels[2];  // time, value
  bool m_tracking = false;
  CToolChartPos m_inspected;  // where the inspector stands, once it stood anywhere
  int m_inspectedArea = 0;
  bool m_hasInspected = false;
};

class CBidAskQuoteTable : public CWnd {
  DECLARE_DYNCREATE(CBidAskQuoteTable)

 public:
  static constexpr UINT kScrollId = 8058;
  static constexpr int kCols = 13;

  // The newest row becomes the bottom line.
  void Reset();
  void ColorsChanged(int style) {
    if (m_scroll.m_hWnd) m_scroll.ColorSetChange(style);
    if (m_hWnd) Invalidate(FALSE);
  }
  // Rows were added: the bottom line stays where the user scrolled it, else follows the newest.
  void NewRows();
  void Paint(CDC* dc);
  // The table as painted, with its scroll bar while it shows, into a print or bitmap DC.
  void PrintTo(CDC* dc, int scale);

  // The text of column c of row r as the table shows it (differencing per the data mode).
  CString CellText(int r, int c);
  int BottomRow() const { return m_bottom; }
  int VisibleRows() const { return m_visible; }
  bool ColumnLaidOut(int c) const { return c >= 0 && c < kCols && m_laidOut[c]; }
  bool ScrollShown() const { return m_scrollShown; }

 protected:
  void PostNcDestroy() override { delete this; }
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT rep, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(CDC* dc);
  void UpdateScroll();
  void Scroll(int code, int pos);
  // Values of columns base..base+2 of row r as shown (missing: no value).
  void Shown(int r, int base, long long out[3], bool cumulative);

  CFlatScrollbar m_scroll;
  bool m_scrollShown = false;
  int m_rowHeight = 16, m_visible = 0, m_bottom = -1, m_headerHeight = 16, m_rowsSeen = 0;
  CRect m_colRect[kCols];
  bool m_laidOut[kCols] = {};
};

class CBidAskSplitWnd : public CPaneSplitWnd {
  DECLARE_DYNCREATE(CBidAskSplitWnd)

 public:
  // Makes the cells match the settings' shown children (chart above, table below).
  void ApplyShowSettings();
  CBidAskChart* GetChart() const;
  CBidAskQuoteTable* GetTable() const;
  // After the rows changed: the table follows the newest row, the chart recomputes.
  void RefreshChildren(bool reset);
  // A new colour scheme: the table's scroll bar takes its style, every cell repaints.
  void OnColorsChanged();
  // After a moved bar (action 1) the cells' heights become the settings' split weights.
  void OnAction(int action) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDrawPaneBorder(CDC* dc, CWnd* pane, const CRect& rc) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  IBidAskHost* Host() const;
  bool m_chart = false, m_table = false;
};
