// The analysis panel's chart: the profit/loss or one greek of every leg and of the whole
// strategy over the analysis' price range, on a value scale symmetric around zero. While the
// mouse rests over the plot a crosshair follows it and a floating tip (CStrategyValueTip) shows
// the price under the cursor, the value at the cursor's height and each drawn curve's value at
// that price. The arrow keys move the cursor a pixel, so the hover can be walked by keyboard.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/panes/strategy/CStrategyLegSet.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CWnd.h"

class CFont;

class CStrategyValueTip : public CWnd {
 public:
  // A pop-up tool window above every other, owned by the owner's top-level window; loads the
  // labels.
  BOOL CreateTip(CWnd* owner);
  // What the chart writes before it shows the tip: the value kind, the price under the cursor,
  // the value at the cursor's height and the lines ("label,value,colour" each).
  int m_nKind = 0;
  int m_nPrice = 0;
  double m_dValue = 0;
  CStringArray m_lines;
  // The size the tip needs for its lines.
  CSize TipSize();
  void Draw(CDC* dc);
  // The title row: the kind's name, for a greek after the greeks' prefix.
  CString Title() const;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT, CPoint);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void PassClick(UINT message, UINT flags, CPoint pt);
  CFont* HeaderFont() const;
  CString m_kindNames[kAnalysisKinds];
  CString m_valueLabel, m_priceLabel, m_greekPrefix;
};

class CStrategyChartWnd : public CWnd {
 public:
  static constexpr UINT_PTR kHoverTimer = 1;
  static constexpr UINT kHoverMs = 55;

  // A visible child with a tab stop (arrow cursor, id 0), and its tip.
  BOOL CreateChart(CWnd* parent);
  // The panel's model, or none.
  void SetLegSet(CStrategyLegSet* set) { m_pLegSet = set; }
  // The panel switches the hover off while legs change.
  void EnableHover(BOOL on) { m_bHover = on; }
  BOOL PreTranslateMessage(MSG* msg) override;

  void Draw(CDC* dc);

  // What the last paint and hover left, for the tests.
  struct AxisLabel {
    int pos;
    CString text;
  };
  const std::vector<AxisLabel>& ValueLabels() const { return m_valueLabels; }
  const std::vector<AxisLabel>& PriceLabels() const { return m_priceLabels; }
  const CRect& PlotRect() const { return m_rcPlot; }
  int ZeroLine() const { return m_nZero; }
  CPoint HoverPoint() const { return m_ptHover; }
  UINT_PTR HoverTimer() const { return m_nTimer; }
  CStrategyValueTip& Tip() { return m_tip; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void HoverUpdate();
  void EndHover();
  double Range() const;

  CStrategyValueTip m_tip;
  BOOL m_bHover = TRUE;
  UINT_PTR m_nTimer = 0;
  CPoint m_ptHover{-1, -1};
  CRect m_rcPlot;
  CStrategyLegSet* m_pLegSet = nullptr;
  int m_nZero = 0;
  std::vector<AxisLabel> m_valueLabels, m_priceLabels;
};
