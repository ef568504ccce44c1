// CViewHolmHKHoldingSell: the Hong Kong holdings of the selected account as ready sell orders,
// one editable row per holding that still has shares to sell: a check box, the row's sell
// button, market, symbol, price, the sellable shares, the shares and price to sell (changed in
// the cells), the currency. A row's button sends its order; the send button sends every checked
// row in one call; the select button's menu checks or unchecks all rows.
//
// UI thread only.
#pragma once
#include "miratholm/trade/hk/HolmHKMarkets.h"
#include "miratholm/trade/hk/HolmHKReport.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include <utility>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CPtrArray;

// The row of one holding's sell order (the row owns the order).
class CHolmHKHoldingSellRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CHolmHKHoldingSellRec)
 public:
  CHolmHKHoldingSellRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
};

class CViewHolmHKHoldingSell : public CViewLuskHKHolding {
  DECLARE_DYNCREATE(CViewHolmHKHoldingSell)
 public:
  CViewHolmHKHoldingSell();
  void SetTradeType(DWORD dwType) override;
  // What a holding allows to sell: H1 + H4 - H3 of its six quantities.
  static int SellableOf(const COrder& holding);
  // The sell order of a holding: all it allows at its price; FALSE when it allows none.
  static BOOL SellOrderOf(const COrder& holding, COrder* pOrder);
  int GetCheckColumnIndex() const override { return 0; }
  std::pair<UINT, BOOL> GetCheckedCommand() override { return {6904, TRUE}; }
  // The checks of the orders before they go: 7 goes on; any other status stops the send with the
  // reason shown and the first failing row focused.
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  // Every row checked, or none.
  void CheckAll(BOOL bCheck);
  // The checked rows' orders sent together (the command cycle's result).
  int SendChecked() { return RunCheckedOrderCommand(0); }
  // A changed quantity or price cell goes into its row's order.
  BOOL ApplyCellValue(CXTPReportRecord* pRecord, int nItem);
  CDropMenuButton& GetSelectMenu() { return m_select; }
  // The Hong Kong accounts (kinds 0 and 3).
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsHKAccount(pAccount); }
  // The market combo (671), filled from the broker's setting of the view at every initial
  // update; a change shows the kept holdings of that market without a query.
  CComboBox& GetMarketCombo() { return m_market; }
  const CHKMarketChoice& GetMarkets() const { return m_markets; }
  void OnInitialUpdate() override;
  // The send, select and market controls follow the account label and the update time; the
  // update time hides when the row cannot hold it with them.
  void RecalcTitleLayout(int nMode) override;
  // A finished query of the user's asks the other Hong Kong lists again.
  int ParseResult(ITSResult* pResult) override;

 protected:
  // Another Hong Kong list's broadcast (or the view's own re-query) asks again, silently.
  afx_msg LRESULT OnHKRequery(WPARAM wParam, LPARAM lParam);
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSendChecked() { SendChecked(); }
  afx_msg void OnSelectMenu() { m_select.TrackPopup(this); }
  afx_msg void OnMarketChange();
  DECLARE_MESSAGE_MAP()
  // The rows of the kept holdings that the market combo passes; their number.
  int AddHeldRows();
  // Focuses the row that holds that order's holding.
  void FocusRowOf(const COrder& order);

  CButton m_send;
  CDropMenuButton m_select;
  CComboBox m_market;
  CHKMarketChoice m_markets;
  // The last answer's holdings: each holding row with the answer's record behind it.
  std::vector<std::pair<YorvP_HOLDING, YorvP_RECORD>> m_held;
};

void RegisterHKSellViewClasses();
