// CEffectCompareWnd: the effect pane's comparison chart. Each symbol's bars over the range
// become a line of cumulative percent changes from its base bar, all on one period axis (day,
// week or month keys) and one round-stepped percent scale, with a legend row naming each symbol
// with its price and its change over the range, the value labels at the right and the period
// labels below. A symbol under a trading mark gets its lettered badge before its name, and after
// its name stands the symbol-alert manager's mark for the symbol (a click opens the frame's alert
// inspection bar on it). It owns no symbols: the pane hands it their bars. UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class CDC;
class CFontRef;
class CGoxToolTip;

class CEffectCompareWnd : public CWnd {
  DECLARE_DYNCREATE(CEffectCompareWnd)

 public:
  struct Symbol {
    std::string id, name;
    int decimals = 2;
    std::vector<GoxHistData> bars;  // oldest first
    char mark = 0, subMark = 0;     // the symbol's trading mark (its badge), none 0
  };
  struct Look {
    std::function<COLORREF(int)> color;  // by the scheme's colour ids
    CColorScheme* scheme = nullptr;      // the badges' colours
    CFontRef* font = nullptr;
    int lineWidth = 1;
    bool grid = true, hidePrice = false;
  };

  CEffectCompareWnd();
  ~CEffectCompareWnd() override;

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
  // The badge rectangle of symbol slot i as last drawn (empty: none), and the slot whose badge
  // holds a client point (-1 none).
  RECT BadgeRect(size_t i) const;
  int HitTestBadge(POINT pt) const;
  // The alert marks the chart keeps with the manager (symbol and rectangle), as last drawn.
  const std::vector<AlertSymbolItem>& AlertMarks() const { return m_marks; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void Compute();
  // Keeps the manager's marks to the ones of this paint and draws them (window paints only).
  void SyncAlertMarks(CDC* dc, std::vector<AlertSymbolItem> items);

  int m_freqType = 0, m_start = 0, m_end = 0;
  std::vector<Symbol> m_symbols;
  std::vector<std::vector<GoxHistData>> m_trimmed;
  std::vector<int> m_axis;
  std::vector<std::vector<double>> m_points;
  double m_max = 0, m_min = 0;
  Look m_look;
  std::vector<RECT> m_badges;
  std::vector<AlertSymbolItem> m_marks;
  std::unique_ptr<CGoxToolTip> m_alertTip;
  bool m_onScreen = false;  // the paint goes to the window (not a print or a copy)
  bool m_tracking = false;
};
