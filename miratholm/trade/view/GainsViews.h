// The gains views of a stock account as the trade service's gains pairs give them: the
// unrealised gains of the holdings (the UnGains pair), one kind of holding at a time (cash,
// margin or short, each with the cells of its own), and the realised gains of the last thirty
// days' sales (the Gains pair) with their total row under them.
#pragma once

#include "miratholm/trade/view/StockQueryViews.h"

// The kind combo picks the kind of holding listed; a change asks again.
class CViewStockUnrealizedGL : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewStockUnrealizedGL)
 public:
  CViewStockUnrealizedGL();
  CComboBox& GetKindCombo() { return m_kindCombo; }
  // The kind of holding listed: 0 cash, 5 margin, 6 short.
  int GetKind() const;
  // The row kind of a holding's order type: 5 for the margin types, 6 for the short ones, else 0.
  static int KindOfOT(int nOT);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnKindChanged();
  DECLARE_MESSAGE_MAP()
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  CComboBox m_kindCombo;
};

class CViewStockRealizedGL : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewStockRealizedGL)
 public:
  CViewStockRealizedGL();
  // The dates asked for (YYYYMMDD): the thirty days up to today.
  static void GetDateRange(long* pFrom, long* pTo);

 protected:
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
};
