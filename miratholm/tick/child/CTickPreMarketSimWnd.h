// CTickPreMarketSimWnd: tick-window kind 40, the pre-market simulation of a futures or option
// symbol (the trial matches before the open, tick series 48) as a list (CTickPMSTSWnd) or as a
// chart over the simulation periods the symbol announces (CTickPMSChartWnd), chosen with two
// buttons at the top and kept as the tick setting PreMarketSim. Only TAIFEX options and outright
// futures have it; other symbols show the unavailable-kind notice. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickTSWnd.h"

constexpr int kTickKindPreMarketSim = 40;

// The simulation's ticks as a time-and-sales list: time, bid, ask, price and volume.
class CTickPMSTSWnd : public CTickTSWnd {
  DECLARE_DYNCREATE(CTickPMSTSWnd)

 public:
  CTickPMSTSWnd();
  CTickModeData* GetTickModeData() override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  // A simulated match without shares shows the no-figure text.
  CString CellText(int row, int field, int* color, int* back) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

 private:
  void SyncFontsFromPane();
  CTickModeData m_settings;
};

// One label of the simulation chart's time axis: the time it stands at and its text.
struct PmsAxisLabel {
  unsigned time;
  CString text;
};

// The simulation's ticks charted over its periods (attribute 23's "V1" and "V2"; the last two
// minutes longer), with the chart's own settings, under a time axis of five-minute labels whose
// label at a boundary of two periods names both ("08:45/08:45"); clicks do nothing and the chart
// takes no drawing tools.
class CTickPMSChartWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CTickPMSChartWnd)

 public:
  CTickPMSChartWnd();
  // The periods of the key; FALSE without key or settings.
  BOOL SetupPeriods();
  const TickSessionTable& GetPeriods() const { return m_periods; }
  static TickSessionTable PeriodsOf(const CString& v1, const CString& v2, int extraMinutes);
  // The axis's labels over the periods in their order: one every five minutes from each
  // period's start to its end, a period's end that another period follows joined to that
  // period's start label.
  static std::vector<PmsAxisLabel> AxisLabels(const TickSessionTable& periods);
  // The labels the last paint drew (those that kept their gap and fitted the band).
  const std::vector<PmsAxisLabel>& GetDrawnLabels() const { return m_drawn; }
  BOOL IsToolEnabled() override { return FALSE; }
  BOOL OffersInspector() override { return FALSE; }
  BOOL IsDrawingToolWindow() override { return FALSE; }
  CTickModeData* GetTickModeData() override;
  void OnSymbolChanged() override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  // Whether a simulated match's time falls into one of the first four periods.
  static bool InFirstPeriods(const TickSessionTable& periods, long time);
  // The highest and the lowest price the last paint's line reached and their times.
  long GetLineHigh() const { return m_high; }
  long GetLineLow() const { return m_low; }
  unsigned GetLineHighTime() const { return m_highTime; }
  unsigned GetLineLowTime() const { return m_lowTime; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()
  void BuildSessionTable(CStockKey* key) override;
  void DrawTimeAxis(CDC* dc, const TickChartLayout& l) override;
  void DrawTimePriceLine(CDC* dc, CStockKey* key, const RECT& plot) override;
  void DrawTimeVolume(CDC* dc, const TickChartLayout& l) override;
  void TakeTimePrices(CStockKey* key, const std::function<void(long)>& take) override;

 private:
  void SyncFontsFromPane();
  // The chart's own settings before the chart is made: the symbol, the fixed view and the
  // owner pane's fonts (the system's defaults without a tick pane).
  void InitOwnSettings();
  long m_high = kTickNoValue, m_low = kTickNoValue;
  unsigned m_highTime = 0, m_lowTime = 0;
  CTickModeData m_settings;
  TickSessionTable m_periods;
  std::vector<PmsAxisLabel> m_drawn;
};

class CTickPreMarketSimWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickPreMarketSimWnd)

 public:
  static bool IsPreMarketSymbol(int exchange, int symbolType, int subType);
  bool IsPreMarketSymbol();
  int GetView() const { return m_nView; }
  // 1 the list, 2 the chart; kept in the settings.
  void SetView(int view);
  CTickPMSTSWnd* GetList() { return m_pList.get(); }
  CTickPMSChartWnd* GetChart() { return m_pChart.get(); }
  // The view buttons: 0 the list's (1101), 1 the chart's (1102); the shown view's is the one
  // not held down.
  CGoxTwoStateBtn& GetButton(int i) { return i == 1 ? m_btnChart : m_btnList; }
  RECT GetButtonRect(int i);

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL DrawNoDataNotice(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnListButton();
  afx_msg void OnChartButton();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyView();
  // The buttons' pictures for the scheme's colour style.
  void LoadButtonPictures();
  void ShowButtons(bool show);
  std::unique_ptr<CTickPMSTSWnd> m_pList;
  std::unique_ptr<CTickPMSChartWnd> m_pChart;
  CGoxTwoStateBtn m_btnChart;
  CGoxTwoStateBtn m_btnList;
  int m_nView = 1;
  RECT m_content = {};
};
