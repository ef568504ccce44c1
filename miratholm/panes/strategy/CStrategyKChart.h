// The small K-line chart of the strategy-order view: the TAIEX ("TSE.TW") as bars with the
// chart's moving averages over a volume sub-chart, a value column at the right, a time axis at
// the bottom and a 16 by 16 button in the top-left corner whose menu chooses the frequency.
// The frequency starts as the day chart every time the chart is made (its settings store
// nothing). The chart reloads from the quote library's data notifications and follows its
// ticks. UI thread only.
#pragma once
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/smallk/SmallKChart.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CWnd.h"

class CTAObj;
class CMenu;

class CStrategyKChartModeData : public CModeData {
 public:
  int m_nLineWidth = 1;
  int m_nFreq = 8;
  int GetFreqType() override { return m_nFreq; }
  void CopyFrom(const CModeData* other) override;
};

// A chart surface of the drawing tools' kind; it serves them no areas, so they pass it by.
class CStrategyKChart : public CToolPaneBase {
  DECLARE_DYNCREATE(CStrategyKChart)
 public:
  static constexpr const char* kSymbol = "TSE.TW";
  // The frequency button, and the id the two hidden value and time labels share.
  static constexpr UINT kButtonId = 8998, kLabelId = 9000, kButtonBitmap = 9564;
  CStrategyKChart();
  ~CStrategyKChart() override;

  // Bar slots of 8 pixels in a width (at least 1); empty slots right of the newest bar.
  static int SlotsFor(int width) { return CSmallKChart::SlotsFor(width); }
  static int RightBlankFor(int slots, int freq) { return CSmallKChart::RightBlankFor(slots, freq); }
  // The frequency shown: the settings' one, day bars for anything the chart cannot show, the
  // plain form of an adjusted one for a symbol without ex-date factors.
  int GetEffectiveFreq();
  BOOL ReloadChart();
  // A frequency command 8602..8616; FALSE for another command.
  BOOL SwitchFrequency(UINT id);
  CTAObj* GetModel() const { return m_chart.GetModel(); }
  int GetFirst() const { return m_chart.GetFirst(); }
  int GetLast() const { return m_chart.GetLast(); }
  int GetSlots() const { return m_chart.GetSlots(); }
  RECT GetChartRect() const { return m_chart.GetPlotRect(); }
  CStockKey* GetKey();
  CGoxIconButton& GetButton() { return m_button; }

  // ---- As a chart surface: a price chart (0x1001) that no drawing tool works on ----
  int GetPaneKindMask() override { return 0x1001; }
  BOOL CanUseTool(int) override { return FALSE; }
  // The chart laid out for the client area: the rectangle of both areas.
  BOOL GetAreaRect(RECT* out, int area) override;
  // Area 0 is "2", a sub area i "2001,5,10,2,i".
  BOOL GetAreaName(int area, CString* out) override;
  // "2" (any case) is 0; a name of five comma-separated fields the digit it ends with; else 0.
  int FindAreaByName(const CString& name, BOOL exact) override;
  // A sub area's name without its last two characters (its number and the comma before it).
  void NormalizeAreaName(CString& name) override;
  // 0 or 1 for the area that holds the point (one pixel more on the right and bottom), -1
  // outside both or outside the client area.
  int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void TrackFrequencyMenu(CMenu* menu, POINT screen);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnFrequencyButton();
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  void Draw(CDC* dc, const RECT& client);
  CColorScheme* Scheme();
  // The button in its place, shown while the price area holds a line of the small font and the
  // chart is 16 pixels wide, hidden otherwise.
  void PlaceButton();
  // Shows the day chart until the first load.
  CSmallKChart m_chart{8};
  CGoxIconButton m_button;
  CToolYValueWnd m_valueLabel, m_timeLabel;
  CStrategyKChartModeData m_settings;
  CStockkeyPoolMgr m_pool;
  CColorScheme m_ownScheme;
  int m_nLastWidth = 0;
  // The symbol's trading day when the bars were last loaded.
  long m_nLoadedDate = 0;
};
