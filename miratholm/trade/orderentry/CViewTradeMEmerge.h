// CViewTradeMEmerge: the multi-row order grid of emerging-board stocks (the trade bar's kind 5,
// deal type 5). A row: check, buttons, account, market type (round or odd lots), credit type
// (cash), side (checked: sell), stock, its last price, shares, price and the row's last result.
// Shares are typed as they are (no lot factor); switching a row between odd and round lots
// converts its shares by the stock's trading unit, not a fixed 1000. The volume and price
// columns carry the trade API's pickers (volume type 9 or 6, price type 7). The emerging-board
// order form stands in the trade bar: its orders become checked rows.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/orderentry/CTradeBarMiniForms.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"

class CEmergeOrderEntryRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CEmergeOrderEntryRec)
 public:
  enum {
    kCheck = 0, kButtons = 1, kAccount = 2, kMarket = 3, kCredit = 4, kSide = 5, kSymbol = 6, kLast = 7,
    kVolume = 8, kPrice = 9, kNote = 10, kStatus = 11, kBroker = 12
  };
  CEmergeOrderEntryRec(COrder* pOrder, BOOL bChecked);
  // The order's broker, chosen from the brokers that make a market in the stock (the quotes'
  // broker table: the empty broker first, then each broker whose fifth text names the stock's
  // code); no table gives the empty broker alone.
  static CXTPReportRecordItem* MakeBrokerCell(const COrder& order);
  // Prices step by the symbol's tick (its quote), shares by the trading unit.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  void SetLastPrice(double dPrice) override;
};

class CViewTradeMEmerge : public CViewTradeM {
  DECLARE_DYNCREATE(CViewTradeMEmerge)
 public:
  CViewTradeMEmerge();

  // Emerging-board orders only (deal type 5), appended at the end.
  BOOL AddOrder(COrder* pOrder) override;
  BOOL PutsNewRowsFirst() const override { return FALSE; }
  // The rows become checked copies of the orders (the rows before go; no account is filled in).
  BOOL LoadOrders(const std::vector<COrder>& orders) override;
  CEmergeOrderEntryRec* GetEmergeRow(int nIndex) const;
  // A changed cell into the row's order (the grid's value-changed notice): market type (the
  // shares converted by the trading unit, at most 499 lots), credit type, shares (a whole number,
  // else refused with its reason and the cell shows the shares again), price (a limit price).
  // FALSE when the item changes nothing or the value was refused.
  BOOL ApplyEmergeCellEdit(CEmergeOrderEntryRec* pRow, int nItem);
  // The side cell's radio buttons (1377): the side chosen.
  BOOL ApplySideCheck(CEmergeOrderEntryRec* pRow);
  // The volume picker type the row's order asks for: by deal type 0 (1 for odd lots, else 0),
  // 1 -> 2, 2 and 3 -> 4, 4 -> 6, 5 -> 6 with a trade-unit converter for the stock else 9; -1.
  static int VolumePickerType(const COrder& order);
  // Shares in one trading unit of the stock: the converter's, else the lot table's, else 1000.
  static int TradingUnit(const COrder& order);
  // Readies the volume column's picker for the row's order (the NM_CLICK of the volume cell).
  void PrepareVolumePicker(const COrder& order);
  void RefreshLastPrices() override;
  BOOL TakesBucketOrder(const COrder& order) const override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  CTradeBarEmerge& GetEmergeForm() { return m_form; }

 protected:
  BOOL CreateColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  CTradeBarEmerge m_form;
  BOOL m_bBrokersAsked = FALSE;
};
