// CTickBAChartWnd: tick-window kind 12, the day's cumulative trade volumes of the pane's stock
// by side, one point a minute: the deals struck at the ask (side 2) and at the bid (side 1) as
// two running totals over a time axis that joins the day's trading periods, with a value axis
// snapped to round steps. New deals extend the newest minute or start the next; a deal that
// keeps the value range repaints only the strip of the newest minutes. Indices, warrants,
// futures and options draw their order statistics instead (series 2: the bid and ask orders'
// counts, an index's deal count as a third line); an index chooses with two buttons between its
// whole market and the market less the index's members (setting SubMarket). The chart is a
// surface of the tick charts' tools: two areas over the one plot (0 the values, 1 the same plot),
// a bar a minute, and the data inspector's lines of the minute under the mouse with the time
// and value tips beside the axes. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickToolSurface.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"

constexpr int kTickKindBAChart = 12;

class CTickBAChartWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickBAChartWnd)

 public:
  struct Bar {
    int nTime;       // the minute's start in seconds of the day (at least 1)
    int nFirstTick;  // the first deal of the minute
    int nEndTick;    // one past the last deal folded into it
    double dBid;     // running total of the first series
    double dAsk;     // running total of the second series
    double dThird = 0;  // the third series (indices only)
    double dDiff = 0;   // first less second (the order statistics only)
  };

  CTickBAChartWnd() = default;

  // The deal series the chart sums (1 for stocks, 2 the order statistics of indices, warrants,
  // futures and options); -1 for a symbol it has no series for.
  int GetSeriesKind();
  // Whether the symbol draws a third line, and whether it offers the two source buttons.
  BOOL HasThirdSeries();
  BOOL HasSubMarketMode();
  int GetSourceMode() const { return m_nSourceMode; }
  // A source button pressed: 1 the series itself, 2 the whole market less the index's members.
  void SelectSourceMode(int mode);
  CGoxTwoStateBtn& GetModeButton(int i) { return m_modeButtons[i == 1 ? 1 : 0]; }
  void LoadPeriodTimes();
  int GetPeriodCount();
  // Folds the deals not yet folded; TRUE when the value range was computed.
  BOOL RebuildBars(BOOL clear);
  // Rounds the range to steps of 5 units of its size (1, 10, 100 or 1000).
  static void SnapValueRange(double* lower, double* upper);
  int BarToX(int index, const RECT& area);
  const std::vector<Bar>& GetBars() const { return m_bars; }
  double GetLower() const { return m_lower; }
  double GetUpper() const { return m_upper; }
  RECT GetPlot() const { return m_plot; }
  // The strip the last data update invalidated (empty when it repainted the whole window).
  RECT GetLastStrip() const { return m_lastStrip; }
  static CString FormatBAValue(double v, int symbolType, BOOL oneDecimal);
  // The notice the window shows for a symbol it has no series for.
  static CString NotOfferedNotice();
  // The unit a symbol type's values are counted in (lots, contracts, ten thousand lots).
  static CString ValueUnit(int symbolType);

  // ---- The tools' surface ----
  BOOL IsDrawingToolWindow() override { return TRUE; }
  BOOL AcceptsDrawingTools() override { return GetSeriesKind() >= 0; }
  BOOL OffersInspector() override { return TRUE; }
  // The data inspector works here as the inspector tool: its crosshair, keys and the tips.
  BOOL SupportsInspectorTool() override { return OffersInspector(); }
  int GetPaneKindMask() override { return 0x1001; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 2; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The bar nearest in column (ties to the earlier), the value at the height over the area's
  // range, the bar's time; anBarValue: the first, second, difference and third values.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // The bar of the index (time) whose minute is the given one.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // Bars along within the bars, pixels up and down (past the area's range into the other area).
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  // The label of an anchored minute: name, time and each series' value with its unit.
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void OnInspectorMoved(int, const CToolChartPos*) override { SetFollowLastBar(TRUE); }
  // The bar nearest in column to x; -1 without bars.
  int FindNearestBar(int x, const RECT& area);
  // The area's value range (area 0 the axis's, area 1 its lower end only).
  void GetAreaRange(int area, double* lo, double* hi) const;
  // The inspector's lines of a bar: the name, its time, each series' total with the unit.
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  // The time tip under the bar on the time axis, the value tip at the value axis.
  BOOL ShowInspectorTips(POINT pt, BOOL show) override;
  // The inspector tool's lines of an anchor's minute (as above; none off the bars).
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  // The tool's value label: the tips of an anchor's minute and value; while the inspector tool
  // works in the chart the axis labels are its own.
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  const CTickCursorTips& GetTips() const { return m_tips; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  // The notification's work, timed by OnHalpDataNotify; the symbol its timing lines name.
  void HandleDataNotify(WPARAM kind, LPARAM data, BOOL mine);
  CString TimedSymbol();
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnModeButton(UINT id);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

  // The newest bar to the current tool while it works here (and, for data, follows the bars).
  void HandNewestToTool(BOOL forData);
  // The inspector's lines of bar i (0 lines without it).
  int InspectorRowsOfBar(int i, std::vector<CTickInspectRow>* rows);
  // The two tips of bar i at the height y; FALSE (hidden) off the bars.
  BOOL ShowTipsAt(int i, int y);

  BOOL LayoutModeButtons(RECT band);
  // The three values of the whole market less the index's members at a whole minute not later
  // than t (t 0: the newest), from series 33, 36 and 37; pos is the walk's cursor.
  void ReadMinuteTotals(int t, BOOL third, double* first, double* second, double* thirdValue, int* pos);
  void AskSeries();
  BOOL RebuildStatBars();
  void Paint(CDC* dc, const RECT& clip, BOOL printing);
  void DrawLegend(CDC* dc, const RECT& rc);
  void DrawChart(CDC* dc, const RECT& area, const RECT& clip);
  void DrawValueAxis(CDC* dc);
  void DrawTimeAxis(CDC* dc);
  void DrawSeriesLines(CDC* dc, const RECT& clip);
  int ValueAxisWidth(CDC* dc);
  int LineY(double v) const;
  int AxisY(double v) const;
  RECT PeriodRect(int period) const;
  int PeriodLength(int p) const { return m_periodEnd[p] - m_periodStart[p]; }
  void InvalidateNewestBars();
  BOOL IsNotifyForThisSymbol(int kind, LPARAM data);
  CString ValueText(double v);
  void Repaint();
  void LoadModePictures();

  std::vector<Bar> m_bars;
  RECT m_plot = {};
  RECT m_timeLabels = {};
  double m_lower = 0, m_upper = 0;
  int m_periodStart[3] = {}, m_periodEnd[3] = {};
  int m_periods = 1;
  RECT m_lastStrip = {};
  int m_nSourceMode = 2;
  CGoxTwoStateBtn m_modeButtons[2];
  int m_nPictureStyle = -1;  // the colour style the buttons' pictures were loaded for
  CTickCursorTips m_tips{8999};
};
