// CEffectCompareWnd: the effect pane's comparison chart. Each symbol's bars over the range
// become a line of cumulative percent changes from its base bar, all on one period axis (day,
// week or month keys) and one round-stepped percent scale, with a legend row naming each symbol
// with its price and its change over the range, the value labels at the right and the period
// labels below. It owns no symbols: the pane hands it their bars. UI thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CFontRef;

class CEffectCompareWnd : public CWnd {
  DECLARE_DYNCREATE(CEffectCompareWnd)

 public:
  struct Symbol {
    std::string id, name;
    int decimals = 2;
    std::vector<GoxHistData> bars;  // oldest first
  };
  struct Look {
    std::function<COLORREF(int)> color;  // by the scheme's colour ids
    CFontRef* font = nullptr;
    int lineWidth = 1;
    bool grid = true, hidePrice = false;
  };

  CEffectCompareWnd() = default;
  ~CEffectCompareWnd() override = default;

  // The main symbol first, then the compare symbols; start and end bound the range (yyyymmdd).
  void SetSeries(int freqType, int start, int end, std::vector<Symbol> symbols);
  void SetLook(Look look);
  // The axis keys and each symbol's percent points (-2147483648 where it has none) as last drawn.
  const std::vector<int>& Axis() const { return m_axis; }
  const std::vector<std::vector<double>>& Points() const { return m_points; }
  // The line colour of symbol slot i (0 the main symbol).
  static COLORREF LineColor(size_t i);
  virtual void Draw(CDC* dc);
  // The chart laid out in the rectangle of the DC (printing and copying use it too).
  void Paint(CDC* dc, const RECT& area);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Compute();

  int m_freqType = 0, m_start = 0, m_end = 0;
  std::vector<Symbol> m_symbols;
  std::vector<std::vector<GoxHistData>> m_trimmed;
  std::vector<int> m_axis;
  std::vector<std::vector<double>> m_points;
  double m_max = 0, m_min = 0;
  Look m_look;
};
