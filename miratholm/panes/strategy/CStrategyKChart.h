// The small K-line chart of the strategy-order view: the TAIEX ("TSE.TW") as bars with the
// chart's moving averages over a volume sub-chart, a value column at the right, a time axis at
// the bottom and a 16 by 16 button in the top-left corner whose menu chooses the frequency.
// The frequency starts as the day chart every time the chart is made (its settings store
// nothing). The chart reloads from the quote library's data notifications and follows its
// ticks. UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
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

class CStrategyKChart : public CWnd {
 public:
  static constexpr const char* kSymbol = "TSE.TW";
  CStrategyKChart();
  ~CStrategyKChart() override;

  // Bar slots of 8 pixels in a width (at least 1); empty slots right of the newest bar.
  static int SlotsFor(int width);
  static int RightBlankFor(int slots, int freq);
  // The frequency shown: the settings' one, day bars for anything the chart cannot show.
  int GetEffectiveFreq() const;
  BOOL ReloadChart();
  // A frequency command 8602..8616; FALSE for another command.
  BOOL SwitchFrequency(UINT id);
  CTAObj* GetModel() const { return m_model.get(); }
  int GetFirst() const { return m_nFirst; }
  int GetLast() const { return m_nLast; }
  int GetSlots() const { return m_nSlots; }
  RECT GetChartRect() const { return m_rcChart; }
  CStockKey* GetKey();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void TrackFrequencyMenu(CMenu* menu, POINT screen);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(const RECT& client);
  void CalcRanges();
  void UpdateByTick();
  void Draw(CDC* dc, const RECT& client);
  CColorScheme* Scheme();
  std::unique_ptr<CTAObj> m_model;
  CStrategyKChartModeData m_settings;
  CStockkeyPoolMgr m_pool;
  CColorScheme m_ownScheme;
  int m_nFirst = 0, m_nLast = 0, m_nOffset = 0, m_nSlots = 0, m_nRightBlank = 2, m_nLastWidth = 0, m_nFreqShown = 8;
  RECT m_rcChart{}, m_rcArea[2]{}, m_rcValues{}, m_rcTime{}, m_rcButton{};
};
