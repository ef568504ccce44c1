// CTickOpenBAWnd: tick-window kind 13, the daily chart of the opening bid/ask figures of the
// pane's symbol: the bid and ask figures at each day's open as two lines above, their difference
// as bars around a zero line below, 12 pixels a day, with month marks on the time axis and the
// value scales at the right. The days come from the quote library's data of type 13 at the daily
// frequency; an index chooses between two data sets with two buttons (setting OpenBAMarket).
// Symbols of other types show a notice. The chart is a surface of the tick charts' tools with
// one area a panel; the data inspector lists the day under the mouse, with its date and value
// tips beside the axes. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickToolSurface.h"

constexpr int kTickKindOpenBA = 13;

struct OpenBARecord {
  int date = 0;  // yyyymmdd
  int a = 0, b = 0, diff = 0;
};

class CTickOpenBAWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickOpenBAWnd)

 public:
  BOOL IsDrawingToolWindow() override { return TRUE; }
  static bool IsSupportedType(int symbolType);
  static bool IsIndexLike(int symbolType);
  // The rounded-up scale top of a largest value: p = 10^floor(log10(m)), p * ((p + m) / p),
  // doubled until above 9 (or, with atLeastTen, while below 10).
  static int ScaleTop(int m, bool atLeastTen);
  // The number of days shown in a plot of a width (12 pixels a day, one slot kept free).
  static int ShownDays(int plotWidth, int records);

  // The days again from the quote library; the number of records.
  int LoadOpenBidAsk();
  // The day's record from the quote's opening figures: appended after the history, then
  // replaced; TRUE when the records changed.
  BOOL UpdateToday();
  BOOL CalcScale();
  const std::vector<OpenBARecord>& GetRecords() const { return m_records; }
  int GetMode() const { return m_nMode; }
  void SetMode(int mode);
  void GetUpperRange(int* lo, int* hi) const { *lo = m_upperMin, *hi = m_upperMax; }
  void GetLowerRange(int* lo, int* hi) const { *lo = m_lowerMin, *hi = m_lowerMax; }
  RECT GetPlotRect() const { return m_plot; }
  RECT GetButtonRect(int i) const { return m_buttons[i == 1 ? 1 : 0]; }
  // The data-set buttons of an index: 0 the listed board (mode 1), 1 the whole market (mode 2).
  CGoxTwoStateBtn& GetModeButton(int i) { return m_modeButtons[i == 1 ? 1 : 0]; }

  // ---- The tools' surface ----
  BOOL AcceptsDrawingTools() override { return IsSupportedType(SymbolType()); }
  BOOL OffersInspector() override { return TRUE; }
  int GetPaneKindMask() override { return 0x1001; }
  // Area 0 the upper panel, 1 the lower one, any other the plot.
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 2; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The shown day nearest in column, the value at the height over the panel's range; nBar the
  // day's offset from the first shown one, nTime its index, nDate its date, A, B and A - B.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // The day of an index (time) when it has the date; *inRange when it shows.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // Days along within the shown days, pixels up and down (past a panel's range into the other).
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  BOOL HasBarAt(const CToolChartPos* pos) override;
  // The label of an anchored day: name, date and the three figures with their unit.
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  void OnToolsEnabled(BOOL enable) override;
  // The panel's value range (area 0 the lines', 1 the bars' widened one).
  void GetAreaRange(int area, double* lo, double* hi) const;
  // The inspector's five lines of the day under a point: name, date, A, B and A - B.
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  BOOL ShowInspectorTips(POINT pt, BOOL show) override;
  const CTickCursorTips& GetTips() const { return m_tips; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT, UINT, UINT) {}
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnModeButton(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();
  void CalcLayout();
  void Draw(CDC* dc);
  CString FormatValue(double v, bool decimals) const;
  int SymbolType();
  int FirstShown() const;
  int XOf(int i) const;
  int YOf(double v, const RECT& panel, double lo, double hi) const;
  void FillAnchor(int index, double value, CToolChartPos* out) const;
  void HandNewestToTool(BOOL forData);
  void RepaintOrMark();
  // The tick series UpdateTick asks for the symbol's type (8, 2 or 0 for none).
  int TickMode();
  void LoadModePictures();
  void PlaceModeButtons();

  std::vector<OpenBARecord> m_records;
  int m_upperMin = 0, m_upperMax = 0, m_lowerMin = 0, m_lowerMax = 0;
  int m_nMode = 2;
  bool m_scaleValid = false;
  // The last record is the day's, taken from the quote's figures after the history.
  bool m_todayAppended = false;
  RECT m_buttons[2] = {};
  RECT m_legend = {}, m_timeAxis = {}, m_valueAxis = {}, m_plot = {}, m_upper = {}, m_lower = {};
  double m_lowerLo = 0, m_lowerHi = 0;  // the lower panel's range as last painted
  CTickCursorTips m_tips{8999};
  CGoxTwoStateBtn m_modeButtons[2];
  int m_nPictureStyle = -1;  // the colour style the buttons' pictures were loaded for
};
