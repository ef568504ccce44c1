// CTickKWnd: tick-window kind 8, a small K-line chart of the pane's symbol: a main price area
// (bars with the first three moving averages), one volume sub-chart under it, a value axis at
// the right, a time axis at the bottom and a 16 by 16 frequency button in the plot's top-left
// corner whose menu chooses the chart frequency (kept in the tick settings as FreqType). The
// chart model (CTAObj) loads and computes; this window chooses the window of bars (8 pixels a
// bar, empty slots kept right of the newest), lays out and paints, and follows the quote
// library's ticks incrementally. It is a surface of the tick charts' tools with the model's two
// areas, and feeds the data inspector with the bar under the mouse while the value and date tips
// stand beside the axes; a frequency the user may not see takes no tool. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/chart/smallk/SmallKChart.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickToolSurface.h"

class CTAObj;

constexpr int kTickKindKLine = 8;

class CTickKWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickKWnd)

 public:
  BOOL IsDrawingToolWindow() override { return TRUE; }
  CTickKWnd();
  ~CTickKWnd() override;

  // ---- Geometry (pure) ----
  // Bars of 8 pixels that fit a width (at least 1).
  static int GetBarsThatFit(int width) { return CSmallKChart::SlotsFor(width); }
  // Empty slots right of the newest bar for a window of `visible` slots.
  static int RightMarginFor(int visible, int freq) { return CSmallKChart::RightBlankFor(visible, freq); }
  // Area 0 the price chart (three quarters of the plot), area 1 the sub-chart under it.
  static void SplitAreas(const RECT& plot, RECT areas[2]) { CSmallKChart::SplitAreas(plot, areas); }

  // The frequency the chart shows: the settings' FreqType, the plain form of an adjusted one
  // when the symbol has no adjusted data.
  int GetEffectiveFreq();
  // Full reload of the model for the frequency; FALSE without key, settings or history.
  BOOL LoadChart(int freq);
  void CalcLayout(const RECT& client);
  // Whether the frequency can be shown (tick and minute charts need more than end-of-day data).
  BOOL IsFreqAvailable();
  // A frequency command 8602..8616: stores the frequency and reloads; FALSE for another command.
  // The frequency menu as the button opens it, loaded into bar: its item in the menu bar.
  CMenu* PrepareFrequencyMenu(CMenu& bar);
  BOOL SwitchFrequency(UINT id);

  // What a notice of the quote library does to the chart.
  enum NoticeAction {
    kNoticeNone,
    kNoticeReload,        // the symbol's database records or the frequency's extra data changed
    kNoticeFreshReload,   // the symbol's values reloaded or its tick list changed: minute bars again
    kNoticeNewDay,        // the pane's exchange or symbol changed: minute bars and deals again
    kNoticeHistory,       // the frequency's past bars changed: reload, the tool gets the newest bar
    kNoticeTicks,         // new or rebuilt ticks of the chart's series: the incremental update
  };
  NoticeAction GetNoticeAction(WPARAM kind, LPARAM data, BOOL mine);

  CTAObj* GetModel() const { return m_chart.GetModel(); }
  int GetFirstBar() const { return m_chart.GetFirst(); }
  int GetLastBar() const { return m_chart.GetLast(); }
  int GetVisibleCount() const { return m_chart.GetSlots(); }
  int GetRightMargin() const { return m_chart.GetRightBlank(); }
  RECT GetPlotRect() const { return m_chart.GetPlotRect(); }
  RECT GetAreaRect(int i) const { return i == 0 || i == 1 ? m_chart.GetAreaRect(i) : RECT{}; }
  RECT GetButtonRect() const { return m_chart.GetButtonRect(); }
  // The frequency button (id 8998, the icon of bitmap 9564): shown over buttonRect only while
  // the main area is as high as the smaller digit font and the plot 16 pixels wide.
  static constexpr UINT kFreqButtonId = 8998, kFreqButtonBitmap = 9564;
  CGoxIconButton& GetFrequencyButton() { return m_freqButton; }
  // The pixels left of the first bar in view (the bars' reserve).
  int GetBarOffset() const { return m_chart.GetOffset(); }

  // ---- The tools' surface (the model answers in its bars) ----
  BOOL AcceptsDrawingTools() override { return TRUE; }
  BOOL OffersInspector() override { return TRUE; }
  int GetPaneKindMask() override { return 0x1001; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 2; }
  // "2" the price area; the sub-chart named by its indicator and the area's index.
  BOOL GetAreaName(int area, CString* out) override;
  void NormalizeAreaName(CString& name) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL FormatAreaValue(int area, double value, CString* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // As above, also telling where a vertical step leads (the model's next area, and whether the
  // step went out of the area's bottom or top); any of them may be null.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                  BOOL* pastBottom, BOOL* pastTop) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  // The label of the bar under a tool (the status text): the model's text of it, the symbol's
  // name, the bar's date or time, its prices and its volume; empty outside the chart's areas.
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  int GetToolFreq() override { return GetEffectiveFreq(); }
  // Only while the frequency may be shown.
  BOOL CanUseTool(int type) override;
  BOOL IsToolEnabled() override { return IsFreqAvailable(); }
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  void OnToolsEnabled(BOOL enable) override;
  // The inspector's lines of the bar under a point (the newest bar in view outside the bars).
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  // The value tip beside the value axis at the point's height, the date tip under the bar.
  BOOL ShowInspectorTips(POINT pt, BOOL show) override;
  const CTickCursorTips& GetTips() const { return m_tips; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnFrequencyButton();
  DECLARE_MESSAGE_MAP()

  // The newest bar to the current tool while it is bound here (and follows the bars for data).
  void HandNewestToTool(BOOL forData);

  // Opens the frequency menu under the button (tests see the menu's item states here).
  virtual void TrackFrequencyMenu(CMenu* menu, POINT screen);

 private:
  void DrawChart(CDC* dc, const RECT& client, BOOL printing);
  BOOL DrawUnavailableNotice(CDC* dc, const RECT& rc);
  BOOL IsNotifyForChart(WPARAM kind, LPARAM data);
  void Repaint();
  void Reload();
  // What a tick may change of the chart's scales: the bars held and in view, the bars' offset
  // and the areas' value ranges.
  struct TickScale {
    int bars = 0, first = 0, last = 0, offset = 0;
    double max[2] = {}, min[2] = {};
    double volMax = 0, volMin = 0;
    bool operator==(const TickScale& o) const;
  };
  TickScale GetTickScale() const;
  // After a tick: everything when bars were added or a scale moved, else only the newest bar's
  // column and the two areas at full width (with the rectangles they had at the last such
  // repaint), each painted at once.
  void RepaintAfterTick(const TickScale& before);
  // The newest bar's column across the plot; empty without bars in view.
  RECT GetNewestBarColumn();
  void ShowFrequencyMenu();
  void PlaceFrequencyButton();

  CSmallKChart m_chart;
  CGoxIconButton m_freqButton;
  int m_nLastWidth = 0;
  RECT m_lastAreaRect[2] = {};
  CTickCursorTips m_tips{9000};
};
