// The Hong Kong intraday chart: the symbol's price line over its trading sessions (the lunch
// break takes no width, the closing auction has its ten minutes), the compare symbols' lines
// scaled to the symbol's reference, the per-minute volume bars, the price labels with the
// reference line, the volume labels and the hour labels. Everything is computed on the UI
// thread from the stock keys at each update. The chart is a drawing-tool surface of the tick
// chart's kind (0x1001): its areas are the price plot (0, "1"), the volume plot (1, "2") and the
// chart as a whole (2); it feeds the frame's data inspector with the deal under the mouse and
// shows the time and value tips beside its axes meanwhile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/hk/CHKChartScales.h"

class CTickChartHKModuleWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickChartHKModuleWnd)

 public:
  ~CTickChartHKModuleWnd() override;
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnToolsEnabled(BOOL enable) override;
  // The tick pane that hosts the chart, past a module view or a Hong Kong sub-window.
  CWnd* GetOwnerWnd() override;
  // The names of the lines under the point (the symbol's, and the compare symbols' while they
  // are shown), three pixels a tool so that the tip follows the mouse along a line.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // Bit 0 the symbol's line, bit k the k-th compare line (at most ten) through the 3 x 3 box
  // round the point in the price plot.
  int HitTestLines(POINT pt);
  CString GetLinesTipText(int mask);

  const CHKTimeMap& GetTimeMap() const { return m_map; }
  const CHKPriceScale& GetPriceScale() const { return m_price; }
  const CHKVolumeScale& GetVolumeScale() const { return m_volume; }
  const CHKPriceScale& GetShownPriceScale() const { return m_shownPrice; }
  const CHKVolumeScale& GetShownVolumeScale() const { return m_shownVolume; }
  // The areas over the client rectangle with the current label widths.
  BOOL GetAreas(CDC* dc, RECT areas[CHKChartLayout::kAreaCount]);

  // ---- The drawing-tool surface ----
  BOOL AcceptsDrawingTools() override { return TRUE; }
  BOOL OffersInspector() override { return TRUE; }
  // The data inspector works here as the inspector tool: its crosshair, keys and the two value
  // tips are the tool's.
  BOOL SupportsInspectorTool() override { return OffersInspector(); }
  // A tick chart: on a page that shows the cross lines the inspector follows the mouse alone.
  BOOL IsChartSurface() override { return TRUE; }
  int GetPaneKindMask() override { return 0x1001; }
  BOOL GetAreaRect(RECT* out, int area) override;
  int GetAreaCount() const override { return 3; }
  BOOL GetAreaName(int area, CString* out) override;
  int FindAreaByName(const CString& name, BOOL exact) override;
  int GetDefaultArea() override { return 0; }
  // In the plot: 0 in the price plot, 1 in the volume plot; outside it (with outside set) by the
  // height alone; -1 otherwise.
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) override;
  BOOL GetAreaInfo(int area, CToolAreaInfo* out) override;
  // The deal of a point (the first or last one beside the deals, else the one nearest in column)
  // and the price (area 0) or height (area 1) there; TRUE when a deal was found and the point
  // lies within the area's rows.
  BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) override;
  // The tools of the tick chart's kind only: a tool that lacks the chart's low kind bit, or of
  // the K-line (0x2000) or the other class (0x400), is refused; none while the chart has no data.
  BOOL CanUseTool(int type) override;
  // The data inspector's lines of an anchor: the deal's name, time, price, change, ratio,
  // volume, total, minute and minute volume, the anchor's value (areas 0 and 1), then three
  // lines a compare symbol while they are shown.
  int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override;
  // The deal's one-line summary for the status bar.
  void FormatStatusText(int area, const CToolChartPos* pos, CString* out) override;
  // The time and value tips at an anchor (hidden with show FALSE); the inspector's show the value
  // as the price labels do, a dragged tool's as a price. While the inspector tool works in the
  // chart its crosshair shows and hides them itself.
  void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) override;
  void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) override;
  // The inspector at a client point, through the lines and tips of the anchor there.
  int GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) override;
  BOOL ShowInspectorTips(POINT pt, BOOL show) override;
  // The area's rectangle narrowed to the columns of the first and last deal of list 1 with a
  // time (their minutes in area 1), with those deals' indices; area 2 is the plot itself.
  BOOL GetDataExtent(int area, RECT* out, int* first, int* last);
  // The client point of an anchor: x the deal's column (its minute in area 1), y its value's.
  BOOL AnchorToPoint(int area, const CToolChartPos& pos, POINT* out);
  // As AnchorToPoint for a deal of the list; an anchor off the deals with clamp keeps the incoming
  // x held within the data extent (TRUE when it lay inside the plot).
  BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) override;
  // The deal of an index (time) of the trading date, clamped to the deals: *inRange when it was
  // one of them; the price of that deal in area 0, the value kept.
  BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) override;
  // The arrow keys: bars deals along (area 1 by whole minutes), or steps price ticks (area 0,
  // negative up) or pixels (area 1 and 2) up and down, within the deals and the plot; the chart
  // follows the newest deal when the anchor reaches it. TRUE when the anchor moved.
  BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) override;
  // Whether the anchor lies on the deals of an area at a tick frequency: within its data
  // extent's columns and its value within the area's range (prices, or rows of the volume plot).
  BOOL HasBarAt(const CToolChartPos* pos, int freq, int area);
  // The tools ask without a frequency or an area: the tick chart's frequency, either area.
  BOOL HasBarAt(const CToolChartPos* pos) override;
  void OnInspectorMoved(int area, const CToolChartPos* pos) override;
  // The symbol's trading date, yyyymmdd (0 without a key).
  int GetTradingDate();
  // Whether the chart has what the tools need: a window with a symbol and computed areas.
  BOOL IsViewToolReady();

 protected:
  // The value tips are children the chart must not paint over.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  void FullReload();
  void ReadSessions();
  // The scales' values (only the labels, widths and volume maximum with labelsOnly) and their
  // copies.
  void Recompute(BOOL labelsOnly);
  void ReleaseCompareKeys();
  void LoadCompareKeys();
  void AttachAll();
  BOOL IsCurrentToolHere();
  // Whether the inspector tool is chosen and works in this chart.
  BOOL IsInspectorHere();
  // The newest deal to the current tool bound here (only while following it unless always).
  void HandNewestTickToTool(BOOL always);
  // The inspected area of a client point (2 off the plot) and its anchor.
  BOOL FindInspectorAnchor(POINT pt, int* area, CToolChartPos* anchor);
  BOOL ShowValueTips(int area, const CToolChartPos& pos, BOOL show, BOOL asPrice);
  void HideValueTips();
  // The scales' results the picture is drawn from (refreshed after each computation and at
  // every paint; a print draws what the screen showed last).
  void CopyScaleResults();
  // Everything but the client's fill, over the areas computed before.
  void DrawPicture(CDC* dc, const RECT areas[CHKChartLayout::kAreaCount]);
  void DrawHourAxis(CDC* dc, const RECT& plot, const RECT& time);
  void DrawPriceGrid(CDC* dc, const RECT& plot, const RECT& labels);
  void DrawVolume(CDC* dc, const RECT& plot, const RECT& labels);
  void DrawLines(CDC* dc, const RECT& plot);

  CHKTimeMap m_map;
  CHKTradeSessions m_sessions;
  CHKChartLayout m_layout;
  CHKPriceScale m_price;
  CHKVolumeScale m_volume;
  CHKPriceScale m_shownPrice;    // copies of the scales' results
  CHKVolumeScale m_shownVolume;
  CHKChartTextComponent m_text;
  CHKCompareSet m_set;
  CString m_tipText;
  std::wstring m_tipWide;  // the wide request's text
  std::vector<CStockKey*> m_compare;  // owned
  static constexpr UINT kValueTipId = 9000;
  std::unique_ptr<CToolYValueWnd> m_tips[2];  // the time tip, the value tip
};
