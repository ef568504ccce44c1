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
  CString GetViewState() override;
  // A kept state back on the list: "bits&kind" gives the list its categories and kind; a text
  // without "&" changes nothing. FALSE without the list or for such a text.
  BOOL RestoreViewState(const CString& state);
  // The page's height: eight rows of the larger fonts, at least 12 pixels each, and a margin.
  int GetPageHeight();
  void RecalcLayout();
  void OnInitialUpdate() override;
  // A print page of a known page count carries the frame's title and "page n / m" above and the
  // print time below; the view itself as the module views print it.
  void OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) override;
  // The footer's print time: year/month/day and the hour on the twelve-hour dial.
  static CString PrintTimeText(const CTime& t);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  // The page's rows follow the pane's new font size: it is told and placed again.
  void OnFontChanged(UINT id) override;
  DECLARE_MESSAGE_MAP()

 private:
  VURChequeRateDetailHtmlWnd m_page;
};

// Registers module 19's view (start-up).
void RegisterTickTSModuleView();
