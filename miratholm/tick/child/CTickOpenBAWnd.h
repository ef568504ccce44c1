// CTickOpenBAWnd: tick-window kind 13, the daily chart of the opening bid/ask figures of the
// pane's symbol: the bid and ask figures at each day's open as two lines above, their difference
// as bars around a zero line below, 12 pixels a day, with month marks on the time axis and the
// value scales at the right. The days come from the quote library's data of type 13 at the daily
// frequency; an index chooses between two data sets with two buttons (setting OpenBAMarket).
// Symbols of other types show a notice. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"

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
  BOOL CalcScale();
  const std::vector<OpenBARecord>& GetRecords() const { return m_records; }
  int GetMode() const { return m_nMode; }
  void SetMode(int mode);
  void GetUpperRange(int* lo, int* hi) const { *lo = m_upperMin, *hi = m_upperMax; }
  void GetLowerRange(int* lo, int* hi) const { *lo = m_lowerMin, *hi = m_lowerMax; }
  RECT GetPlotRect() const { return m_plot; }
  RECT GetButtonRect(int i) const { return m_buttons[i == 1 ? 1 : 0]; }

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

  std::vector<OpenBARecord> m_records;
  int m_upperMin = 0, m_upperMax = 0, m_lowerMin = 0, m_lowerMax = 0;
  int m_nMode = 2;
  bool m_scaleValid = false;
  RECT m_buttons[2] = {};
  RECT m_legend = {}, m_timeAxis = {}, m_valueAxis = {}, m_plot = {}, m_upper = {}, m_lower = {};
};
