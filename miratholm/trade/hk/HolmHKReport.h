// The Hong Kong monthly buy/sell report of an account: for a month of the six before the current
// one, its products (quantity, cost, value, gain in percent, custodian) and its trades (dates,
// side, quantity, price, amount, fees, net amount), each grid under its caption; the grid menu
// button shows or hides each grid, never both.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "miratholm/trade/broker/CDropMenuButton.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStatic.h"
#include "platform/xtp/CXTButton.h"

// The six months before the current one of that date (YYYYMMDD), newest first, as YYYYMM.
std::vector<int> HKReportMonths(long nToday);

class CViewHolmHKBSReport : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmHKBSReport)
 public:
  CViewHolmHKBSReport();
  ~CViewHolmHKBSReport() override;

  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int RebuildRows() override;
  void OnQueryComplete() override;

  CLombReportCtrl* GetSecondGrid() { return m_pSecond; }
  CDropMenuButton& GetGridMenu() { return m_gridMenu; }
  CComboBox& GetMonthCombo() { return m_month; }
  BOOL IsFirstShown() const { return m_bFirst; }
  BOOL IsSecondShown() const { return m_bSecond; }
  // The query the next request asks: the trades (TRUE) or the products.
  BOOL IsNextTrades() const { return m_bNextTrades; }
  // Hides or shows a grid; FALSE (with a message) when it is the only one shown.
  BOOL ToggleFirstGrid();
  BOOL ToggleSecondGrid();
  // The CSV text of the shown grids (an empty line between them).
  CString BuildReportCsv();
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return m_bNextTrades ? "eHKTrans2" : "eHKTrans"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  void LayoutView() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnReportQuery();
  void OnQueryState(int nState) override;
  afx_msg void OnReportAccountChange();
  afx_msg void OnGridMenuButton();
  afx_msg void OnReportCsv();
  DECLARE_MESSAGE_MAP()

 private:
  int AddTradeRows();
  void UpdateGridMenuChecks();
  CString GridCsv(CLombReportCtrl* pGrid, BOOL bSecond);

  CLombReportCtrl* m_pSecond;
  CComboBox m_month;
  CDropMenuButton m_gridMenu;
  CStatic m_firstLabel, m_secondLabel;
  BOOL m_bFirst = TRUE, m_bSecond = TRUE, m_bNextTrades = TRUE;
  CString m_strTrades;  // the last trades answer (m_strAnswer holds the products')
  CString m_strTradesAccount;
  int m_nTradeRows = 0;
};

void RegisterHKReportViewClasses();
