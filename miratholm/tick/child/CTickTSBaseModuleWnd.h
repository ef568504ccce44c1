// CTickTSBaseModuleWnd: the money-market deal list as a document view ("module://19?SIRQ.TW"):
// the filter page (VURChequeRateDetailHtmlWnd) across the top and below it the one-window tick
// pane of the deal view, whose only window is the deal list (CTickTSModuleWnd). The page's
// filter goes straight to the list; every three seconds, and whenever the view repaints, the page
// is told the symbol's trade date. UI thread only.
#pragma once
#include "miratholm/tick/child/CChequeRateHtmlWnd.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"

class CTickTSModuleWnd;

class CTickTSBaseModuleWnd : public CTickChartBaseModuleWnd {
  DECLARE_DYNCREATE(CTickTSBaseModuleWnd)

 public:
  enum { kModule = 19, kPageId = 1000, kTimerId = 1001 };
  CTickTSBaseModuleWnd();
  VURChequeRateDetailHtmlWnd& GetFilterPage() { return m_page; }
  CTickTSModuleWnd* GetList();
  // "yyyy/mm/dd" of the pane's trading date; "--/--/--" without a key.
  CString GetTradeDate();
  void FireTradeDate();
  // The list's filter as the view keeps it ("bits&kind"); empty without the list.
  CString GetViewState();
  // The page's height: eight rows of the larger fonts, at least 12 pixels each, and a margin.
  int GetPageHeight();
  void RecalcLayout();
  void OnInitialUpdate() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  VURChequeRateDetailHtmlWnd m_page;
};

// Registers module 19's view (start-up).
void RegisterTickTSModuleView();
