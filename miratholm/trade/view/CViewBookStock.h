// CViewBookStock: the securities statement of the selected account for a date range, one list
// row per statement record (date, order type, symbol, quantity, price, the record's amounts and
// its net amount), and under the list a one-row summary of the range's total payable, total
// receivable and their net. The start and end date pickers stand in the title bar after the
// account combo; a range whose end lies before its start queries nothing. The answer comes back
// through the query cycle, so the view stays usable while it waits.
//
// UI thread only.
#pragma once
#include "miratholm/trade/view/CViewSummaryListView.h"
#include "platform/mfc/CDateTimeCtrl.h"

class CViewBookStock : public CViewSummaryListView {
  DECLARE_DYNCREATE(CViewBookStock)
 public:
  CViewBookStock();

  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  BOOL AddOrderItem(COrder* pOrder) override;

  // Dates YYYYMMDD of the two pickers; FALSE when a picker is missing.
  BOOL GetDateRange(long* pStart, long* pEnd) const;
  BOOL SetDateRange(long nStart, long nEnd);
  // The summary's values as shown: 0 payable, 1 receivable, 2 net.
  CString GetSummaryText(int nValue) const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

  CDateTimeCtrl m_start;
  CDateTimeCtrl m_end;
  long long m_nPayable = 0;     // sum of the net amounts below 1 (payable rows), negative
  long long m_nReceivable = 0;  // sum of the other net amounts
};
