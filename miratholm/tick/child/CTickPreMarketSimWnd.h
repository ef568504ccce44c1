// CTickPreMarketSimWnd: tick-window kind 40, the pre-market simulation of a futures or option
// symbol (the trial matches before the open, tick series 48) as a list (CTickPMSTSWnd) or as a
// chart over the simulation periods the symbol announces (CTickPMSChartWnd), chosen with two
// buttons at the top and kept as the tick setting PreMarketSim. Only TAIFEX options and outright
// futures have it; other symbols show the unavailable-kind notice. UI thread only.
#pragma once
#include <memory>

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

 private:
  void SyncFontsFromPane();
  CTickModeData m_settings;
};

// The simulation's ticks charted over its periods (attribute 23's "V1" and "V2"; the last two
// minutes longer), with the chart's own settings; clicks do nothing.
class CTickPMSChartWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CTickPMSChartWnd)

 public:
  CTickPMSChartWnd();
  // The periods of the key; FALSE without key or settings.
  BOOL SetupPeriods();
  const TickSessionTable& GetPeriods() const { return m_periods; }
  static TickSessionTable PeriodsOf(const CString& v1, const CString& v2, int extraMinutes);
  CTickModeData* GetTickModeData() override;
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;

 protected:
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()

 private:
  void SyncFontsFromPane();
  CTickModeData m_settings;
  TickSessionTable m_periods;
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
  RECT GetButtonRect(int i) const { return m_buttons[i == 1 ? 1 : 0]; }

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
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyView();
  std::unique_ptr<CTickPMSTSWnd> m_pList;
  std::unique_ptr<CTickPMSChartWnd> m_pChart;
  int m_nView = 1;
  RECT m_buttons[2] = {};
  RECT m_content = {};
};
