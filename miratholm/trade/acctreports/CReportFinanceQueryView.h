// CReportFinanceQueryView: the report desktop's financing report (module 10). Until the report
// account is verified it shows the report login panel; then the account's open margin
// positions from the report service (one query of the credit figures "F031" and "F040" and the
// positions "F023"): a title strip (title, page n/m), an account strip (the account, its credit
// figures and its maintenance ratio), the grid (symbol, kind, shares, date, financed amount or
// deposit, collateral, the ratio at the day's close, the ratio now, the price) and a summary
// band (financed and short positions, their amounts, the account ratio). Prices come from the
// symbols' quotes every second; the ratios follow them. The columns shown are kept in the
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

class CReportFinanceQueryView : public CChildViewWnd {
  DECLARE_DYNCREATE(CReportFinanceQueryView)
 public:
  enum { kModule = 10, kGridId = 9705, kPanelId = 9710 };
  static constexpr UINT_PTR kPriceTimer = 9711;
  CReportFinanceQueryView();
  ~CReportFinanceQueryView() override;

  static const std::vector<CString>& ColumnKeys();
  static constexpr const char* kLayoutName = "CFinanceQueryPreData";

  // Shows the panel or the report as the report login stands; starts the query once verified.
  void ShowByLogin();
  BOOL StartQuery();
  void ResetReport();
  // The service's answer of the view's query; 1 when it was read.
  LRESULT OnAnswerReady(WPARAM wParam, LPARAM lParam);
  // The price of a symbol for the rows (from its quote by default).
  using PriceSource = double (*)(const CString& strSymbol);
  void SetPriceSource(PriceSource source) { m_price = source; }
  BOOL RefreshPrices();
  const std::vector<CreditPosition>& GetPositions() const { return m_positions; }
  const CString& GetCreditText(int n) const { return m_credit[n]; }
  double GetAccountRatio() const { return m_dAccountRatio; }
  CXTPReportControl& GetGrid() { return m_grid; }
  CReportLoginWnd& GetPanel() { return m_panel; }
  const DrixParamQueryTDF& GetQueryParam() const { return m_query; }
  // Shows or hides a column and keeps the choice in the settings.
  void SetColumnVisible(int nColumn, BOOL bVisible);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Typed characters belong to the panel's edits, not to the symbol entry.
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
  PriceSource m_price = nullptr;
  std::vector<CreditPosition> m_positions;
  CString m_credit[2];
  double m_dAccountRatio = 0;
  CRect m_rcTitle, m_rcAccount, m_rcSummary;
};
