// CViewTradeMHK: the multi-row order view of Hong Kong stocks. Its trade bar shows the Hong Kong
// form (kind 6); an order entered there, or handed over by another window, becomes a checked row
// at the end of the grid: check, delete and send buttons, account, side, order type (enhanced
// limit or at-auction), stock, its last price, shares and price, extra text, and the row's last
// result. Side,
// order type, shares and price are changed in place and the row is checked again at once; an
// at-auction row carries no price and its price cell is off. The view's buttons send the checked
// rows together as the stock grid does; a row's own send button sends that row alone.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/orderentry/CViewTradeM.h"

class CHKOrderEntryRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CHKOrderEntryRec)
 public:
  enum {
    kCheck = kFrCheck, kButtons = kFrLead, kAccount = kFrAccount, kSide = kFrSide, kOrderType = kFrKind,
    kSymbol = kFrSymbol, kLast = kFrQuote, kVolume = kFrVolume, kPrice = kFrPrice, kExtra = kFrExtra, kStatus = kFrStatus
  };
  // The order's row: the order-type row, or the kind-text row for an order marked so (an order
  // marked neither way becomes an order-type row).
  CHKOrderEntryRec(COrder* pOrder, BOOL bChecked);
  // Prices step along the Hong Kong ladder, shares by the stock's board lot.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  // The stock's last price ("--" without one).
  void SetLastPrice(double dPrice) override;
  // The price cell follows the order type: off (and 0) for an at-auction order.
  void ShowOrderType();
};

class CViewTradeMHK : public CViewTradeM {
  DECLARE_DYNCREATE(CViewTradeMHK)
 public:
  CViewTradeMHK();
  ~CViewTradeMHK() override;

  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  // Hong Kong orders only (deal type 4), appended at the end of the grid.
  BOOL AddOrder(COrder* pOrder) override;
  BOOL PutsNewRowsFirst() const override { return FALSE; }
  // Copies of the orders, each given the first account that trades Hong Kong stocks when it
  // has none.
  BOOL LoadOrders(const std::vector<COrder>& orders) override;
  CHKOrderEntryRec* GetHKRow(int nIndex) const;
  // A side, order type, share count or price changed in the row's cell goes into its order; the
  // row is checked again. An order type of at-auction takes the price away, enhanced limit
  // brings the last price back.
  BOOL ApplyHKCellEdit(CHKOrderEntryRec* pRow, int nItem);
  // The rows' last prices from the quotes.
  void RefreshLastPrices() override;
  // Whether the account column shows: only with two accounts or more to choose from.
  BOOL IsAccountColumnShown() const;

 protected:
  BOOL CreateColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // A row's button, after its click (wParam the command, lParam the row's index).
  afx_msg LRESULT OnRowCommand(WPARAM wParam, LPARAM lParam);
  static constexpr UINT kMsgRowCommand = WM_APP + 0x53;
  DECLARE_MESSAGE_MAP()
};
