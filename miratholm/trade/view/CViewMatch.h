// CViewMatch: the fills of the selected account on the trade date, one list row per fill,
// with a one-row summary under them (bought and sold amounts, their difference, the fees and
// the taxes). It queries when its tab is shown, by its query button and after a pushed fill of
// its account; the answer comes back through the query cycle, so the view stays usable while
// it waits.
//
// UI thread only.
#pragma once
#include "miratholm/trade/view/CViewSummaryListView.h"

class CViewMatch : public CViewSummaryListView {
  DECLARE_DYNCREATE(CViewMatch)
 public:
  CViewMatch();

  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  BOOL AddOrderItem(COrder* pOrder) override;

  // The summary's five values as shown.
  CString GetSummaryText(int nValue) const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  double m_dBought = 0, m_dSold = 0, m_dFees = 0;
  long long m_nTaxes = 0;
};
