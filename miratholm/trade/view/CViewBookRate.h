// CViewBookRate: the credit positions of the selected account, one list row per financed or
// short position (symbol, current price, kind, shares, price, amount, financed amount or
// deposit, the answer's ratio and the position's maintenance ratio), with a summary of the
// account's maintenance ratio and its financed and deposit totals above the list. After the answer it stays
// live: every second it reads the listed symbols' prices and recomputes the position ratios and
// the account ratio. A position without a price yet has the ratio 0 and counts with price 0.
//
// Maintenance ratios: a financed position P x Q x 100 / L (L the financed amount), a short
// position C x 100 / (P x Q) (C its collateral); the account's sum(Q x P over financed) +
// sum(C over short) over sum(L) + sum(Q x P over short), x 100. A zero divisor gives 0.
//
// UI thread only.
#pragma once
#include "miratholm/trade/view/CViewSummaryListView.h"

class COrder;

constexpr UINT_PTR kCreditPriceTimer = 3;

class CViewBookRate : public CViewSummaryListView {
  DECLARE_DYNCREATE(CViewBookRate)
 public:
  CViewBookRate();

  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  BOOL AddOrderItem(COrder* pOrder) override;
  CString GetSummaryText(int nValue) const override;
  // The summary stands above the list, under the title bar, the list below it.
  void LayoutList(int cx, int cy) override;
  // The account ratio beside its label on the first row; the financed and deposit totals on
  // the second, each beside its label.
  void GetSummaryCell(int nValue, int* pRow, int* pColumn) const override {
    *pRow = nValue == 0 ? 0 : 1;
    *pColumn = nValue == 2 ? 3 : 1;
  }

  // Gives the rows of that symbol (code without market) the price and recomputes the ratios.
  void UpdatePrice(const CString& strSymbol, double dPrice);
  // Reads every listed symbol's price (only that symbol's when one is named) from its quote and
  // updates the rows.
  void RefreshPrices(const CString& strOnly = CString());

  static BOOL IsFinanced(const COrder& order);
  static long long PositionShares(const COrder& order);
  // The position's ratio at price P (0 for no price or no divisor).
  static double PositionRatio(const COrder& order, double dPrice);
  // The account's ratio over the positions, each at its own current price (Amt[3], 0 before one).
  static double AccountRatio(const std::vector<const COrder*>& positions);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnQuote(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void ShowRow(int nItem, const COrder& order);

  double m_dAccountRatio = 0;
  long long m_nFinanced = 0, m_nDeposit = 0;
};
