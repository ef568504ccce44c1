// CViewMatch: the fills of the selected account on the trade date, one list row per fill,
// with a one-row summary under them (bought and sold amounts, their difference, the fees and
// the taxes). A view of trade type 1 lists a futures and options account's fills instead (date,
// time, order number, side, contract, contracts, price, fee, tax, offset), without the summary. It queries when its tab is shown, by its query button and after a pushed fill of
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
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override {
    return IsFutOpt() ? IsFutOptAccount(pAccount) : IsStockAccount(pAccount);
  }
  BOOL IsFutOpt() const { return GetTradeType() == 1; }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  BOOL AddOrderItem(COrder* pOrder) override;
  void LayoutList(int cx, int cy) override;

  // The summary's five values as shown.
  CString GetSummaryText(int nValue) const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // The list's columns for the view's kind (stock or futures).
  void SetupColumns();
  int ParseFutOptResult(ITSResult* pResult);
  BOOL AddFutOptItem(COrder* pOrder);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  double m_dBought = 0, m_dSold = 0, m_dFees = 0;
  long long m_nTaxes = 0;
};
