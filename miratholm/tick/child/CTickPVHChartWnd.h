// CTickPVHChartWnd (tick-window kind 5): the price-volume sessions as a horizontal histogram.
// Prices run up between the lowest and highest session (clipped to the day's limits at
// frequency 1), volumes along the bottom to an axis maximum a step above the largest volume;
// each session is a line from the left edge to its volume, the one holding the last price in
// its own colour and on top. Price labels take the limit and rise/fall colours; dotted grid
// lines mark both scales. The button column sits right, above a scroll bar that stays
// disabled. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickPVHWnd.h"

class CTickPVHChartWnd : public CTickPVHWnd {
  DECLARE_DYNCREATE(CTickPVHChartWnd)

 public:
  // One drawn line: its y, its right end and whether it holds the last price.
  struct Line {
    int y, x;
    BOOL current;
  };

  CTickPVHChartWnd();

  BOOL CalcPriceRange(CStockKey* key, long* high, long* low);
  static BOOL CalcVolumeAxisMax(double maxVolume, double* axisMax);
  BOOL CalcVolumeLabelCount(CDC* dc, double axisMax, int width, int* count);
  RECT CalcPlotRect(CDC* dc, RECT content, double axisMax);
  static int PriceToY(long price, const RECT& plot, long high, long low);
  static int VolumeToX(double volume, const RECT& plot, double axisMax);
  long GetHigh() const { return m_nHigh; }
  long GetLow() const { return m_nLow; }
  const std::vector<Line>& GetDrawnLines() const { return m_lines; }
  RECT GetDrawnPlot() const { return m_plot; }

  // ---- CTickPVHWnd ----
  void DrawBody(CDC* dc, RECT clip) override { DrawChart(dc, clip); }
  void LayoutControls() override;
  void GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601, RECT* pScroll) override;
  void UpdateRange() override;

  // ---- CTickChildWnd ----
  void OnColorSchemeChanged() override;
  void OnSymbolChanged() override;
  void OnShowChanged(BOOL show) override;
  const CFlatScrollbar& GetScrollBar() const { return m_scroll; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

  void DrawChart(CDC* dc, RECT clip);
  void DrawPriceAxis(CDC* dc, RECT area, RECT plot);
  void DrawVolumeAxis(CDC* dc, RECT area, RECT plot, double axisMax, int count);
  void DrawBars(CDC* dc, RECT plot, double axisMax);
  void DrawPriceLabel(CDC* dc, long price, long ref, CString text, const RECT* clip, int y, int xRight);
  void DrawHLine(CDC* dc, int y, int xEnd, int xStart, int kind);
  long GetRefPrice(CString* text);
  int GetPriceLabelWidth(CDC* dc, CStockKey* key);
  int GetVolumeLabelWidth(CDC* dc, double axisMax);

  long m_nHigh = -1;
  long m_nLow = -1;
  std::vector<Line> m_lines;
  RECT m_plot = {};
  int m_nLineTips = 0;
};
