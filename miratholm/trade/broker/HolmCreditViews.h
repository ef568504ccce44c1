// The brokerage edition's credit, holdings, quota and warning-stock views of a stock account.
#pragma once
#include <cstdint>

#include "miratholm/trade/broker/CHolmAccountView.h"

// The credit side of a stock account: one press asks for the account's credit summary
// ("eCredit", its first value in the summary list) and then for its open credit positions
// ("ePositionList2"), one grid row each.
class CViewHolmStockQueryCredit : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockQueryCredit)
 public:
  CViewHolmStockQueryCredit();
  // The summary text of the last summary answer ("--" without one).
  const CString& GetSummaryText() const { return m_strSummary; }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return m_nPhase == 0 ? "eCredit" : "ePositionList2"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  void OnQueryComplete() override;
  void OnQueryFailed() override { m_bPositionsNext = false; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 5; }
  // A re-query: the view's own (wParam 0) always; another view's broadcast only for the stock
  // kind (lParam 1) while the view is the shown tab.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  int m_nPhase = 1;               // 0 the summary query, 1 the position query
  bool m_bPositionsNext = false;  // the summary answered: the positions come next
  CString m_strSummary = "--";
};

// The stock holdings of an account, one row per symbol (the trade API's typed position answer):
// the cash, margin and short positions at the day's start and now and their value at the
// reference price, the cash holding's value, cost and gain, each as the brokerage gives it;
// under the grid the brokerage's sums of the cost and of the margin and short positions' value,
// and the cash holdings' value summed.
class CViewHolmStockQueryHolding : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockQueryHolding)
 public:
  CViewHolmStockQueryHolding();
  ~CViewHolmStockQueryHolding() override;
  int ParseResult(ITSResult* pResult) override;
  // The four totals: cost, margin value, short value, cash value; valid after an answer with
  // rows.
  const double* GetTotals() const { return m_totals; }
  // After a refill of the account list the last account is selected again.
  BOOL ReselectOnRefresh() const override { return TRUE; }

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // A re-query: one of the view's own (wParam 0) always; another view's broadcast only for the
  // stock kind (lParam 1) while the view is the shown tab on the stock desktop.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  double m_totals[4] = {};
  ITSResult* m_pHeld = nullptr;  // the answer whose records the rows show
};

// The per-stock margin and short-sale quotas of an account (the trade API's quota request, for
// the stock of the symbol edit or for every stock): each quota with what is used of it, the
// quota's dates and notes.
class CViewHolmStockQueryQuota : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockQueryQuota)
 public:
  CViewHolmStockQueryQuota();
  // The request's symbol code: the code up to a ".", at most 19 characters.
  static CString RequestSymbol(const CString& strCode);
  // A quota's text: the stop text when its flag is set, "no limit" for 999999, else the number.
  static CString QuotaText(const CString& strValue, BOOL bStopped, UINT nStopText);

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  BOOL IsTextColumn(int nItemIndex) const override { return TRUE; }
};

// The exchange's warning stocks: the same list for every account, so no account is chosen;
// the symbol edit narrows the next answer to one stock.
class CViewHolmWarnStock : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmWarnStock)
 public:
  CViewHolmWarnStock();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 1; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex == 1 || nItemIndex == 4 || nItemIndex >= 8; }
};
