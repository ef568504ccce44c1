// CReportTickWnd: the small single-symbol tick pane under a report (its intraday chart with the
// quote table beside it), with settings of its own instead of a page's: no tab strip, no
// context menu, no sub-windows but the chart and the quote table, and the report view owns the
// font size. The view embeds two, left and right, and gives the focused one the symbols picked
// in the report (0x601).
#pragma once
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/tick/CTickPaneWnd.h"

class CReportTickWnd : public CTickPaneWnd {
  DECLARE_DYNCREATE(CReportTickWnd)
 public:
  CReportTickWnd();
  // The symbol the pane starts with (before its window is made).
  void SetDefaultSymbol(const CString& symbol) { m_strDefault = symbol; }
  CPaneModeSet* GetModeDataSet() override { return &m_set; }
  CRuntimeClass* GetChildWndClass(int kind) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg void OnFontCommand(UINT) {}
  DECLARE_MESSAGE_MAP()

  // The view owns the pane object.
  void PostNcDestroy() override {}

  CPaneModeSet m_set;
  CString m_strDefault = "TSE.TW";
};
