// CReportStoreQueryView: the report desktop's inventory (module 9). Until the report account is
// verified it shows the report login panel; then the account's holdings from the report service
// (one query of the credit figures "F031" and "F040" and the holdings "F011"): a title strip
// (title, page n/m), an account block (the account, the report date, the credit figures), the
// grid (symbol, the live price and change ratio, and for cash, margin and short positions the
// previous, bought, sold, remaining and usable shares, then the total remaining) and a summary
// band. Prices come from the symbols' quotes every second. The columns shown are kept in the
// settings ("ReportViewProperty") and changed through the header's context menu.
//
// UI thread only: the service's answers arrive as 0x482 through the stock manager's notify list.
#pragma once
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "platform/xtp/CXTPReportControl.h"

class CReportStoreQueryView : public CChildViewWnd {
  DECLARE_DYNCREATE(CReportStoreQueryView)
 public:
  enum { kModule = 9, kGridId = 9704, kPanelId = 9710 };
  static constexpr UINT_PTR kPriceTimer = 9711;
  CReportStoreQueryView();
  ~CReportStoreQueryView() override;

  static const std::vector<CString>& ColumnKeys();
  static constexpr const char* kLayoutName = "CStoreQueryData";

  void ShowByLogin();
  BOOL StartQuery();
  void ResetReport();
  // The service's answer of the view's query; 1 when it was read.
  LRESULT OnAnswerReady(WPARAM wParam, LPARAM lParam);
  // The live price and change ratio (percent) of a symbol; FALSE without a quote.
  using QuoteSource = BOOL (*)(const CString& strSymbol, double* price, double* changeRatio);
  void SetQuoteSource(QuoteSource source) { m_quote = source; }
  BOOL RefreshPrices();
  const std::vector<StockHolding>& GetHoldings() const { return m_holdings; }
  CXTPReportControl& GetGrid() { return m_grid; }
  void SetColumnVisible(int nColumn, BOOL bVisible);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL AcceptsSymbolTyping() override { return FALSE; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSetFocus(CWnd* pOld);
  afx_msg LRESULT OnDrixNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoginDone(WPARAM, LPARAM);
  afx_msg void OnHeaderRClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void BuildColumns();
  void ShowRows();
  void Layout();

  CReportLoginWnd m_panel;
  CXTPReportControl m_grid;
  CFont m_font, m_boldFont;
  DrixParamQueryTDF m_query{};
  unsigned long m_nHandle = 0;
  QuoteSource m_quote = nullptr;
  std::vector<StockHolding> m_holdings;
  CString m_credit[2];
  int m_nReportDate = 0;
  CRect m_rcTitle, m_rcAccount, m_rcSummary;
};
