// The edition's account-free lists: the brokerage's credit quotas per stock.
//
// UI thread only.
#pragma once
#include "miratholm/trade/broker/CHolmAccountView.h"

// The margin and short-sale quota of each stock (of the typed symbol, or every stock) and the
// shares used of each: the same for every account, so no account is chosen.
class CViewBrevQueryQuota : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevQueryQuota)
 public:
  CViewBrevQueryQuota();
  // The sort value of a quota: -2 for a stopped one, -1 for "999999" (no limit), else its
  // number.
  static double QuotaSortValue(const CString& strValue, BOOL bStopped);

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnQuerySymbol();
  afx_msg void OnQueryAll();
  DECLARE_MESSAGE_MAP()
  CButton m_symbolButton, m_allButton;
};
