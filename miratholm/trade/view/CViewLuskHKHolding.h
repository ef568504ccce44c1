// CViewLuskHKHolding: the Hong Kong holdings of the selected stock account (the sub-brokerage's
// books), each holding made into ready sell orders, one grid row each: its board lots and its
// odd lot, at the price the books give. A row's order button checks that row's order and sends
// it through the trade API (its confirmation); the holdings are asked again after a send.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/StockQueryViews.h"

class CPtrArray;

// The row of one sell order of a holding: order button, market, symbol, current price, the
// holding's quantities, what may be sold (as the order form's holding picker counts it), the
// value of the position at the current price and the currency.
class CLuskHKHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CLuskHKHoldingRec)
 public:
  // The row takes the order and the button list (CellButtonInfo*) over.
  CLuskHKHoldingRec(CPtrArray* pButtons, COrder* pOrder);
  // The stock's current price (the last deal, else the reference), its last deal and best bid
  // (0: none): the price cell, the value of the shares held now, and, at the first quote with a
  // bid or a deal, the sell order's price (the bid, else the deal). A price of 0 or less leaves
  // the row as it is.
  void SetQuote(double dPrice, double dLast, double dBid);

 private:
  bool m_bPriced = false;
};

class CViewLuskHKHolding : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewLuskHKHolding)
 public:
  CViewLuskHKHolding();
  void SetTradeType(DWORD dwType) override;
  // The sell orders of one imported holding: board lots ((q0 - q4) cut to lots) and the odd lot
  // ((q0 - q4) mod the lot), each when above 0; q6 - q10 as a margin sale, cut to lots but for
  // a holding of a board of its own (deal type 5, or a Hong Kong holding of trade type 9), whose
  // orders all take trade type 9.
  static std::vector<COrder> SellOrdersOf(const COrder& holding, int nLotShares);
  // The checks of a row's order before it is sent; 7 goes on, any other status stops the send
  // with the reason shown.
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) override;
  int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) override;
  // The last refusal's text ("" after a send that went on).
  CString GetLastRefusal() const { return m_strRefusal; }

 protected:
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  // A user's answer asks the trade desktop's shown holdings list to follow (kind 1).
  int ParseResult(ITSResult* pResult) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  void ClearGrid(CLombReportCtrl* pGrid) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  // Its own re-query (either parameter 0) always; another window's broadcast only of kind 1,
  // while this view is its desktop's shown tab and the main frame shows the trade desktop.
  afx_msg LRESULT OnHoldingRequery(WPARAM wParam, LPARAM lParam);
  // The account chosen is asked for at once.
  afx_msg void OnAccountChange();
  DECLARE_MESSAGE_MAP()

 public:
  // Reads the rows' stocks' quotes now (also every second while rows are shown).
  void UpdateQuotes();

 private:
  // The rows' stocks stay in the quote pool while they are shown: a key pooled only for one
  // look has no trade yet.
  void PoolStock(const CString& strProdId);
  void ReleaseStocks();
  CString m_strRefusal;
  std::vector<CString> m_pooled;
};
