// The Hong Kong account views of the brokerage edition: the settlement bank's balances per
// exchange, the holdings with their value per currency, and the positions with their
// unrealised gains. They ask the sub-brokerage's books of the selected stock account.
//
// UI thread only.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/hk/HolmHKMarkets.h"
#include "miratholm/trade/hk/HolmHKReport.h"
#include "miratholm/trade/view/StockQueryViews.h"

// The balances of one currency at each exchange that the currency setting names for it
// ("eHKBankBalance" with the exchange and the currency): the bank account, the balance, the
// cross-currency figures, the T+1 figures, the day's sales and the buying power.
class CViewHolmHKAccBalance2 : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmHKAccBalance2)
 public:
  CViewHolmHKAccBalance2();
  // The currencies of a setting text ("HKD-SEHK=0;USD-US=0": currency, its exchanges before
  // "="), in its order, with their exchanges; an entry without "-" or "=" is left out. A
  // currency named again is listed again, each of its entries with the exchanges of the last.
  static std::vector<std::pair<CString, std::vector<CString>>> ParseCurrencySetting(const CString& strSetting);
  // The currencies the currency combo (671) offers and the exchanges a query of each asks.
  void SetCurrencySetting(const CString& strSetting);
  // The currency combo (671) shows the service's names of the setting's currencies; its choice
  // by the code; FALSE when it offers none of that code.
  BOOL SelectCurrency(const CString& strCode);
  // One query asks the chosen currency's exchanges one after another and shows every answer's
  // rows once the last has come.
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnAccountChange();
  DECLARE_MESSAGE_MAP()
  // The broker's setting and the service's currencies and exchanges read again for the service
  // the view now shows; the view starts empty.
  void OnInitialUpdate() override;
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHKBankBalance"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;

 private:
  void FillCurrencyCombo();
  void LoadSupportedLists();
  void FreeRows();
  const std::vector<CString>* MarketsOf(const CString& strCode) const;
  CString ChosenCurrency() const;
  std::vector<CCurrencyInfo> m_supportedCurrencies;
  std::vector<CExchangeInfo> m_supportedExchanges;
  // The currencies of field 4 of the broker's setting for this view (its configuration id),
  // the default setting when the broker gives none.
  void LoadCurrencySetting();
  std::vector<std::pair<CString, std::vector<CString>>> m_currencies;
  CString m_strCurrency, m_strMarket;  // of the request being made
  std::deque<CString> m_marketQueue;   // the exchanges still to ask
  std::vector<CString> m_marketAnswers;
  BOOL m_bQueueUser = FALSE;
};

// The holdings of the account with their quantities and value at the current price, and the
// value per currency under the grid.
class CViewHolmHKPostion : public CHolmHKMarketView {
  DECLARE_DYNCREATE(CViewHolmHKPostion)
 public:
  CViewHolmHKPostion();
  // The value of the holdings per currency code of the last rebuild.
  const std::map<CString, double>& GetCurrencyValues() const { return m_values; }
  // The symbol (item 1) and the sellable quantity (item 8) are links: a click on one hands a
  // sell of the row's holding at its current price to the order form, of the sellable quantity
  // or, from the symbol, of the holding's own. FALSE for another item or no such row.
  BOOL OfferSell(int nRow, int nItem);
  // A finished query of the user's asks the other Hong Kong lists again.
  int ParseResult(ITSResult* pResult) override;
  // A fill changes no holding until the books settle it: only an order push asks again.
  BOOL OnMatchReport(const YorvNotifyRecord*) override { return TRUE; }
  BOOL OnOrderMatchReport(const YorvNotifyRecord*) override { return TRUE; }

 protected:
  // The symbol column gives way.
  int GetGivingColumn() const override { return 1; }
  afx_msg void OnGridClick(NMHDR* pNotify, LRESULT* pResult);
  // Another Hong Kong list's broadcast (or the view's own re-query) asks again, silently.
  afx_msg LRESULT OnHKRequery(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  // Hands the order to the order form of the view's main frame.
  virtual BOOL HandToOrderForm(const COrder& order);
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_values.clear(); }
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;

 private:
  struct Holding {
    COrder order;
    int usable;  // what is not offered for sale
    CString market;    // the holding row's market code
    CString currency;  // and its currency, in which its value is summed
    double value = 0;  // the position at the price it is valued at
  };
  std::vector<Holding> m_holdings;  // of the last answer
  std::map<CString, double> m_values;
};

// The positions of the account for the trade date ("eHKRtPosition"): price, usable quantity,
// cost, and the market value, gain and rate computed from them.
class CViewHolmHKUnRealize : public CHolmHKMarketView {
  DECLARE_DYNCREATE(CViewHolmHKUnRealize)
 public:
  CViewHolmHKUnRealize();
  struct Gain {
    double value, gain;
    bool hasRate;
    double rate;  // percent
  };
  // Market value Q x P, gain Q x P - C, rate (Q x P - C) / C x 100 (none at no cost).
  static Gain GainOf(int nQty, double dPrice, double dCost);

 protected:
  // No column gives way.
  int GetGivingColumn() const override { return -1; }
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHKRtPosition"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
};

// The realised gains of the account's sales between two dates ("eHKGains"): trade date,
// exchange, symbol, side, quantity, price, currency, receivable and payable amounts, gain, rate
// and settlement currency.
class CViewHolmHKRealizeGain : public CHolmHKMarketView {
  DECLARE_DYNCREATE(CViewHolmHKRealizeGain)
 public:
  CViewHolmHKRealizeGain();

 protected:
  // No column gives way.
  int GetGivingColumn() const override { return -1; }
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHKGains"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
};

// The day's Hong Kong orders of the account, each cancellable one with its check box and its
// cancel button; the checked ones are cancelled together. A cancel names each order by its own
// order number and reads the orders again from the service just before it goes out, taking
// the order as that answer gives it: an order the answer no longer holds or that can no longer
// be cancelled (filled, cancelled) is not sent, and the refusal says why.
//
// The view keeps its rows itself and the grid shows them through one record (virtual rows),
// which takes a row's cells, check mark, cancel button and order when the grid hands that row
// out. A header click sorts the rows through a sort table; a check mark stays with its order
// whatever the sort, and a new answer shows the rows in the answer's order again.
//
// The market combo (671: every market or the Hong Kong exchange) and the order filter (672:
// every order or the open ones) narrow the kept answer without a new query; each change shows
// the rows again, their marks cleared. The selection menu (750) marks the buy or the sell
// orders, every order or none; only orders that can be cancelled take a mark.
class CViewHolmHKQueryOrder : public CViewStockOrders {
  DECLARE_DYNCREATE(CViewHolmHKQueryOrder)
 public:
  // The selection menu's commands.
  enum : UINT { kCmdCheckBuys = 58230, kCmdCheckSells = 58231, kCmdCheckAll = 58232, kCmdUncheckAll = 58233 };
  // The order filter's items.
  enum { kFilterAll = 0, kFilterOpen = 1 };
  CViewHolmHKQueryOrder();
  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsHKAccount(pAccount); }
  // The orders of every account in one list, each row naming its account.
  BOOL HasAllAccountsItem() const override { return TRUE; }
  // The selected account; on the list of every account, the service's account the answer names
  // (the answer names it without its branch). FALSE when none is.
  BOOL FillOrderAccount(COrder* pOrder) override;
  // Whether an order is still open: shares left after the filled and the reduced ones, and the
  // brokerage still taking a cancel of it (a failed order has neither).
  static BOOL IsOpenOrder(const COrder& order);
  CComboBox& GetMarketCombo() { return m_market; }
  const CHKMarketChoice& GetMarkets() const { return m_markets; }
  void OnInitialUpdate() override;
  CComboBox& GetOrderFilterCombo() { return m_filter; }
  CDropMenuButton& GetSelectMenu() { return m_select; }
  // The kept answer's rows that pass the market and order filters, shown again unmarked and in
  // the answer's order.
  void RebuildRows();
  // The number of rows shown.
  int GetShownCount() const { return static_cast<int>(m_shown.size()); }
  // The answer's time; an empty answer is an empty list, with no message to say so.
  int UpdateDisplay() override;
  int ParseResult(ITSResult* pResult) override;
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) override;
  // After a send that went out the orders are asked again (silently); 3 when it failed.
  int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) override;
  // The last refusal's text ("" after a send that went on).
  CString GetLastRefusal() const { return m_strRefusal; }
  // The grid buttons over the view's own rows: every row that can be checked checked or none,
  // the buy (or sell) orders checked and the others not.
  void CheckAll(BOOL bCheck);
  void CheckBySide(BOOL bBuy);
  // The stored row a grid row shows, and its record (NULL outside the rows).
  int StoredIndexOf(int nRow) const;
  CStockTradeRec* StoredRow(int nStored) const;
  // Sorts by the cells of that item: 1 up, -1 down, 0 back to the answer's order.
  void SortStoredRows(int nItem, int nDirection);
  // The checked orders, in the order shown.
  BOOL CollectCheckedOrdersEx(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem) override;
  // The grid's one record serves every row: the pipeline takes the orders of the rows the view keeps.
  BOOL CollectCheckedOrdersVirtual(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem) override {
    return CollectCheckedOrdersEx(pGrid, orders, nCheckItem);
  }
  void GetRowOrder(std::any& out, int nRow) override;
  int GetVirtualRowCount() override { return GetShownCount(); }

 protected:
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  // The Hong Kong order rows' own columns.
  void BuildColumns() override;
  void ClearGrid(CLombReportCtrl* pGrid) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSelectMenu() { m_select.TrackPopup(this); }
  afx_msg void OnMarketChange();
  afx_msg void OnFilterChange() { RebuildRows(); }
  // Another account asks for its orders at once.
  afx_msg void OnAccountChange();
  afx_msg LRESULT OnCheckHeaderClick(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bAllChecked = FALSE;  // what the last click on the check column's header did
  // The account column shows when the list holds every account's orders.
  void ShowAccountColumn();
  CComboBox m_market, m_filter;
  CHKMarketChoice m_markets;
  CDropMenuButton m_select;
  std::vector<int> m_shown;  // the stored rows that pass the filters, in the answer's order
  // The account's orders as the service gives them now, by their order number; FALSE when
  // they could not be read.
  BOOL ReadOrdersAgain(std::map<CString, COrder>* byNumber);
  // Takes the rows AddRows put in the grid and shows them through the one record.
  void ShowStoredRows();
  CString m_strRefusal;
  std::vector<std::unique_ptr<CStockTradeRec>> m_rows;
  std::vector<int> m_sortTable;  // stored row indexes in shown order; empty: the order of m_shown
};

void RegisterHKViewClasses();
