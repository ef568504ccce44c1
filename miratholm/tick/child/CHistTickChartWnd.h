// CHistTickChartWnd: tick-window kind 43, the intraday chart of one past trading day of the
// pane's symbol, picked from the calendar button in its title row. The days offered are those
// whose one-minute history the quote library holds; the chart draws that day's minute closes
// over its trading sessions against the previous day's close, with the minute volumes under
// them, a price column and the time axis. A picked day outside the held history (or today or a
// later day) is refused with a notice in the title row and never asked for. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/child/COddTickChart.h"

class CHistDateButton;

constexpr int kTickKindHistChart = 43;

class CHistTickChartWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CHistTickChartWnd)

 public:
  // The day shown first: the first listed day (newest first) before the reference day, else
  // the calendar day before it.
  static int DefaultDay(const std::vector<int>& days, int reference);
  // Why a picked day cannot be shown: 0 when it can, else the notice's string id.
  static UINT CheckPickedDay(int day, int reference, const std::vector<int>& days);

  CHistTickChartWnd();
  ~CHistTickChartWnd() override;

  // The days with one-minute history before the reference day, newest first.
  void LoadDateList();
  // Shows a day (yyyymmdd); FALSE (the shown day and its bars stay) when it is refused.
  BOOL ShowDay(int day);
  int GetReferenceDay();
  int GetHistDate() const { return m_nHistDate; }
  const std::vector<int>& GetDays() const { return m_days; }
  const std::vector<GoxHistData>& GetBars() const { return m_bars; }
  int GetPreviousClose() const { return m_nPrevClose; }
  UINT GetRefusal() const { return m_nRefusal; }
  CHistDateButton* GetDateButton() const { return m_pButton.get(); }
  RECT GetButtonRect() const { return m_rcButton; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnShowChanged(BOOL show) override;
  void OnSettingsChanged() override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg LRESULT OnDatePicked(WPARAM, LPARAM time);
  DECLARE_MESSAGE_MAP()

 private:
  void Reload();
  void UpdateButtonRange();
  void DrawChart(CDC* dc, const RECT& client);
  int PriceToY(int price, const RECT& area) const;
  BOOL IsSupported();

  std::unique_ptr<CHistDateButton> m_pButton;
  std::vector<int> m_days;
  std::vector<GoxHistData> m_bars;
  std::vector<COddTickChart::Section> m_sections;
  int m_nHistDate = 0;
  int m_nPrevClose;
  int m_nHigh = 0, m_nLow = 0;
  UINT m_nRefusal = 0;
  RECT m_rcButton = {};
};
