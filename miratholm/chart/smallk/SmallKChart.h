// CSmallKChart: the small K-line chart that two windows show (the strategy-order view's index
// chart, the tick pane's K-line window): bars of 8 pixels with the main chart's moving averages
// over one volume sub-chart, a value column at the right, a time axis at the bottom and a 16 by
// 16 frequency button in the plot's top-left corner. It owns the chart model (CTAObj) and the
// window of bars in view (empty slots kept right of the newest), lays the chart out, loads it,
// follows the quote library's ticks and paints it; its window gives it the symbol's key, the
// settings, the colours and itself (for a DC), and says when to repaint.
//
// UI thread only.
#pragma once
#include <memory>

#include "platform/mfc/afxwin.h"

class CColorScheme;
class CDC;
class CMenu;
class CModeData;
class CStockKey;
class CTAObj;
class CWnd;
struct HalpNotifyRecord;

class CSmallKChart {
 public:
  // The frequency menu's resource and its commands.
  static constexpr UINT kMenuFreq = 8600, kCmdFreqFirst = 8602, kCmdFreqLast = 8616;
  // Colour slots of the scheme: the window's background and text, the plot, the frames, the
  // axis text.
  static constexpr int kColBack = 20, kColText = 21, kColPlot = 41, kColFrame = 70, kColAxisText = 74;

  // freq: the frequency taken as shown until the first load.
  explicit CSmallKChart(int freq = 0);
  ~CSmallKChart();

  // ---- Geometry (pure) ----
  // Bar slots of 8 pixels in a width (at least 1).
  static int SlotsFor(int width);
  // Empty slots right of the newest bar for a window of that many slots.
  static int RightBlankFor(int slots, int freq);
  // Area 0 the price chart (three quarters of the plot), area 1 the sub-chart under it.
  static void SplitAreas(const RECT& plot, RECT areas[2]);
  static bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

  // Makes the model, reading the settings.
  void Create(CModeData* settings);
  CTAObj* GetModel() const { return m_model.get(); }

  // Lays the chart out in the window's client area (nothing for an empty one or no window).
  void Layout(CWnd* wnd, CModeData* settings, const RECT& client);
  // Loads the frequency's bars for the window's width and computes the chart: FALSE without
  // key, model or history.
  BOOL Load(CWnd* wnd, CStockKey* key, CModeData* settings, CColorScheme* scheme, int freq);
  // The bars' offset, the areas' ranges, the titles and the time axis' marks.
  void CalcRanges(CWnd* wnd, CStockKey* key, CModeData* settings);
  // Takes the quote library's new ticks into the bars; TRUE when the chart changed.
  BOOL UpdateByTick(CWnd* wnd, CStockKey* key, CModeData* settings);
  // Whether a notice of the quote library (of a symbol the window showed) is about the series
  // the chart at that frequency reads: the day's start always, the tick lists when they list it.
  static bool IsNoticeForSeries(WPARAM kind, const HalpNotifyRecord* rec, int freq);

  // The frequency menu of the button, the shown frequency checked; the frequencies the chart
  // cannot show are left out (the adjusted ones unless offerAdjusted, the tick one unless
  // offerTick). nullptr when the menu cannot load.
  static CMenu* PrepareFrequencyMenu(CMenu& bar, int freq, bool offerTick, bool offerAdjusted = false);
  bool HitsButton(POINT pt) const;
  // Where the frequency menu opens: under the button (client coordinates).
  POINT MenuPoint() const { return POINT{m_rcButton.left, m_rcButton.bottom}; }

  // Paints the background and the plot; FALSE when there is nothing more to draw.
  BOOL DrawBackground(CDC* dc, CStockKey* key, CModeData* settings, CColorScheme* scheme, const RECT& client) const;
  // Paints the bars, the sub-chart, their titles, the axes and the button over the plot.
  void DrawChart(CDC* dc, CStockKey* key, CModeData* settings, CColorScheme* scheme, const RECT& client, int lineWidth);

  int GetFirst() const { return m_nFirst; }
  int GetLast() const { return m_nLast; }
  int GetSlots() const { return m_nSlots; }
  int GetRightBlank() const { return m_nRightBlank; }
  int GetOffset() const { return m_nOffset; }
  int GetFreq() const { return m_nFreq; }
  const RECT& GetPlotRect() const { return m_rcPlot; }
  const RECT& GetAreaRect(int i) const { return m_rcArea[i]; }
  const RECT& GetButtonRect() const { return m_rcButton; }

 private:
  void DrawButton(CDC* dc, CColorScheme* scheme) const;
  // The main and sub-chart's indicators over all bars the model holds.
  void CalcIndicators(CStockKey* key);

  std::unique_ptr<CTAObj> m_model;
  int m_nFirst = 0, m_nLast = 0, m_nOffset = 0, m_nSlots = 0, m_nRightBlank = 2;
  int m_nFreq = 0;  // the frequency last loaded
  RECT m_rcPlot{}, m_rcArea[2]{}, m_rcValues{}, m_rcTime{}, m_rcButton{};
};
