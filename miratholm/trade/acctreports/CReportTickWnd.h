// CReportTickWnd: the small single-symbol tick pane under a report (its intraday chart with the
// quote table beside it), with settings of its own instead of a page's: no tab strip, no
// context menu, no sub-windows but the chart and the quote table, and the report view owns the
// font size. The view embeds two, left and right, and gives the focused one the symbols picked
// in the report (0x601).
#pragma once
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"

// The click of a report tick pane to the view: wParam the pane's side (1 left, 2 right).
constexpr UINT kMsgReportTickClick = 0x5FB;

// The chart and the quote table of a report tick pane: the arrow cursor, and the mouse goes to
// the pane (no inspect, no tools, no quote hand-over), so a click anywhere in the pane makes it
// the view's focused one.
class CReportTickChartWnd : public CTickChartWnd {
  DECLARE_DYNCREATE(CReportTickChartWnd)

 public:
  // The plain chart on screen: background, scales, frames and the price and volume lines; no
  // title, notices, benchmark, indicator or drawings. A DC other than a paint DC gets nothing.
  void OnDraw(CDC* dc) override;

 protected:
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

class CReportTickQuoteWnd : public CTickQuoteWnd {
  DECLARE_DYNCREATE(CReportTickQuoteWnd)

 protected:
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

class CReportTickWnd : public CTickPaneWnd {
  DECLARE_DYNCREATE(CReportTickWnd)
 public:
  CReportTickWnd();
  // The symbol the pane starts with (before its window is made).
  void SetDefaultSymbol(const CString& symbol) { m_strDefault = symbol; }
  // The pane's side in the view (1 left, 2 right): its clicks tell the view so.
  int GetSide() const { return m_nSide; }
  CPaneModeSet* GetModeDataSet() override { return &m_set; }
  CRuntimeClass* GetChildWndClass(int kind) override;
  // A report pane shows no compare symbols: the list of the current index is emptied, and
  // nothing the symbol keeps for its lists is read or written.
  BOOL SyncCompareLists(BOOL bReload) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg void OnFontCommand(UINT) {}
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg void OnLButtonDown(UINT, CPoint) { TellClick(); }
  afx_msg void OnLButtonDblClk(UINT, CPoint) { TellClick(); }
  afx_msg void OnRButtonDown(UINT, CPoint) { TellClick(); }
  // The report desktop's colours changed (0x60B): the tick pane's own recolouring.
  afx_msg LRESULT OnReportStyle(WPARAM wParam, LPARAM lParam) { return OnColorSetMsg(wParam, lParam); }
  void TellClick();
  // No page document to mark.
  void MarkModified(int) override {}
  DECLARE_MESSAGE_MAP()

  // The view owns the pane object.
  void PostNcDestroy() override {}

  CPaneModeSet m_set;
  CString m_strDefault = "TSE.TW";
  int m_nSide = 1;
};

// The right pane: its clicks tell the view side 2, and it starts on "1101.TW".
class CReportTickWndR : public CReportTickWnd {
  DECLARE_DYNCREATE(CReportTickWndR)
 public:
  CReportTickWndR();
};
