// CTickKWnd: tick-window kind 8, a small K-line chart of the pane's symbol: a main price area
// (bars with the first three moving averages), one volume sub-chart under it, a value axis at
// the right, a time axis at the bottom and a 16 by 16 frequency button in the plot's top-left
// corner whose menu chooses the chart frequency (kept in the tick settings as FreqType). The
// chart model (CTAObj) loads and computes; this window chooses the window of bars (8 pixels a
// bar, empty slots kept right of the newest), lays out and paints, and follows the quote
// library's ticks incrementally. UI thread only.
#pragma once
#include "miratholm/chart/smallk/SmallKChart.h"
#include "miratholm/tick/CTickChildWnd.h"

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
  BOOL SwitchFrequency(UINT id);

  CTAObj* GetModel() const { return m_chart.GetModel(); }
  int GetFirstBar() const { return m_chart.GetFirst(); }
  int GetLastBar() const { return m_chart.GetLast(); }
  int GetVisibleCount() const { return m_chart.GetSlots(); }
  int GetRightMargin() const { return m_chart.GetRightBlank(); }
  RECT GetPlotRect() const { return m_chart.GetPlotRect(); }
  RECT GetAreaRect(int i) const { return i == 0 || i == 1 ? m_chart.GetAreaRect(i) : RECT{}; }
  RECT GetButtonRect() const { return m_chart.GetButtonRect(); }
  // The pixels left of the first bar in view (the bars' reserve).
  int GetBarOffset() const { return m_chart.GetOffset(); }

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
  DECLARE_MESSAGE_MAP()

  // Opens the frequency menu under the button (tests see the menu's item states here).
  virtual void TrackFrequencyMenu(CMenu* menu, POINT screen);

 private:
  void DrawChart(CDC* dc, const RECT& client, BOOL printing);
  BOOL DrawUnavailableNotice(CDC* dc, const RECT& rc);
  BOOL IsNotifyForChart(WPARAM kind, LPARAM data);
  void Repaint();
  void ShowFrequencyMenu();

  CSmallKChart m_chart;
  int m_nLastWidth = 0;
};
