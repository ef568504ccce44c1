// CViewLuskHKTradeM: the brokerage's multi-row order list of Taiwan and Hong Kong stock orders.
// Orders from its stock form, handed over by other windows or loaded from an order-bucket file
// (Hong Kong rows too) become checked rows at the top: check, delete and send buttons, account,
// side, market, stock, its last price, quantity (Taiwan board lots in lots, odd lots and Hong Kong
// orders in shares), price and currency. Sending checks the checked rows in grid order and stops
// at the first that fails: its reason is shown and logged, that row is focused and nothing goes
// out; otherwise the rows go out together. A row's send button sends that row alone. Rows that
// went out leave the list unless "keep" is ticked; kept rows forget the send's result.
//
// UI thread only.
#pragma once
#include "miratholm/trade/orderentry/CViewTradeM.h"

class CLuskHKStockTradeRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CLuskHKStockTradeRec)
 public:
  enum { kCheck = 0, kButtons = 1, kAccount = 2, kTradeKind = 3, kSide = 4, kMarket = 5, kSymbol = 6, kLast = 7,
         kVolume = 8, kPrice = 9, kCurrency = 10, kExtra = 11 };
  CLuskHKStockTradeRec(COrder* pOrder, BOOL bChecked);
  // The quantity cell's unit in shares: 1 for Hong Kong and odd-lot orders, else the board lot.
  static int VolumeUnit(const COrder& order);
  void SetLastPrice(double dPrice) override;
  // The price arrows step along the stock's tick ladder, the quantity arrows by one unit.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
};

// The first refusal of the list's send checks for one order (the string id of its message and the
// log category), or {0, ""} when it passes; nLot is the order's shares per quantity unit. A row's
// own send button (bRowSend) checks the volume before the price and lets a quote-priced order go
// without a price: an options pair with legs on one side, a Hong Kong enhanced limit order.
struct LuskRefusal {
  UINT nText = 0;
  const char* pszCheck = "";
};
LuskRefusal LuskCheckOrder(const COrder& order, int nLot, BOOL bRowSend = FALSE);

class CViewLuskHKTradeM : public CViewTradeM {
  DECLARE_DYNCREATE(CViewLuskHKTradeM)
 public:
  CViewLuskHKTradeM();
  // Taiwan (deal type 0) and Hong Kong (4) stock orders, inserted at the top.
  BOOL AddOrder(COrder* pOrder) override;
  // Copies of the orders; one without an account takes the service's first stock account.
  BOOL LoadOrders(const std::vector<COrder>& orders) override;
  CLuskHKStockTradeRec* GetLuskRow(int nIndex) const;
  // The checked rows' road: the number sent (0 when refused or none checked).
  int SendCheckedOrders();
  // A row button: delete (after asking) or send the row alone.
  BOOL RunRowCommand(CLuskHKStockTradeRec* pRow, UINT nCommand);
  // The row goes once the user says yes to the list's delete question.
  BOOL DeleteLuskRowAsked(CXTPReportRecord* pRow);
  // Button 754: the ticked rows go once the user says yes; none ticked says so. The number
  // removed.
  int DeleteCheckedRows();
  // A side, order type, quantity or price changed in a row's cell goes into its order; a quantity
  // out of range becomes the most the order may carry, with the reason shown.
  BOOL ApplyLuskCellEdit(CLuskHKStockTradeRec* pRow, int nItem);
  void RefreshLastPrices() override;
  // A key pressed in the grid: space ticks the focused row or unticks it, Delete removes it
  // after asking. TRUE when the key was the list's.
  BOOL OnGridKey(UINT nKey);
  // A new row goes to the top: the rows are kept (in the layout and in bucket files) the last row
  // first, so a load gives the list back as it was.
  std::vector<COrder> OrdersToKeep() const override;
  // Taiwan and Hong Kong stock orders of a bucket file.
  BOOL TakesBucketOrder(const COrder& order) const override;
  // The after-hours trade type (2) trades at the close: its rows have no price to give, and the
  // price column goes.
  void SetTradeType(DWORD dwType) override;
  // A click on a row's quantity or price cell readies the column's drop-down for the row's
  // market: board lots, odd lots or Hong Kong shares and prices. A column without a drop-down
  // keeps none.
  void PrepareCell(COrderEntryRec* pRow, int nItem) override;
  // Button 752: every Taiwan row but the after-hours ones goes at its side's limit (a buy at the
  // day's limit up, a sell at its limit down), taken from the quote when it is sent; the cell
  // shows that price. The number of rows changed.
  int PriceAllRows() override;

 protected:
  BOOL CreateColumns() override;
  afx_msg void OnSendList() { SendCheckedOrders(); }
  afx_msg void OnDeleteList() { DeleteCheckedRows(); }
  // A click on the check column's title checks every row, the next one unchecks them.
  afx_msg LRESULT OnGridHeaderClick(WPARAM wParam, LPARAM lParam);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL RunRowButton(COrderEntryRec* pRow, UINT nCommand) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()
  void Refuse(CLuskHKStockTradeRec* pRow, const CString& strText, const char* pszCheck, BOOL bTopMost);
  // The grid shows its rows again; FitRows also fits the columns without spreading them.
  void Repopulate();
  void FitRows();
};
