// CViewMatch: the fills of the selected account on the trade date, one list row per fill,
// with a one-row summary under them (bought and sold amounts, their difference, the fees and
// the taxes). It queries when its tab is shown, by its query button and after a pushed fill of
// its account; the answer comes back through the query cycle, so the view stays usable while
// it waits.
//
// UI thread only.
#pragma once
#include "miratholm/trade/view/CViewTitleListView.h"

constexpr UINT kTradeSummaryListId = 1203;

class CViewMatch : public CViewTitleListView {
  DECLARE_DYNCREATE(CViewMatch)
 public:
  CViewMatch();

  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int UpdateDisplay() override;
  void ClearData() override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  BOOL AddOrderItem(COrder* pOrder) override;
  void LayoutList(int cx, int cy) override;

  // The summary's five values as shown.
  CString GetSummaryText(int nValue) const;
  int GetRowCount() const { return m_list.GetSafeHwnd() != nullptr ? m_list.GetItemCount() : 0; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()
  void ShowSummary();

  CListCtrl m_summary;
  double m_dBought = 0, m_dSold = 0, m_dFees = 0;
  long long m_nTaxes = 0;
  CString m_strServerTime;
};
