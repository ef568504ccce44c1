// CViewBrevTradeM: the edition's multi-row stock order view. Orders from the trade bar (or
// another window, or an order-bucket file) become checked rows at the top of the grid; a row's
// side, symbol, quantity and price are changed in place. Sending checks the checked rows in grid
// order and stops at the first that fails: its reason is shown and logged, that row is focused
// and nothing goes out; otherwise the rows go out together through the deal manager, which asks
// the user to confirm them first.
//
// UI thread only.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "platform/mfc/CButton.h"

// The side a typed side cell names: 'B' or 'S', 0 for anything else.
int BrevParseSide(const CString& strText);
// The first refusal of the checked-row order road for one order: the string id of its message
// and the check's log name, or 0 when the order passes. nLotUnit: shares per lot of its symbol.
// A row sent alone is checked for its volume before its price (bVolumeFirst).
struct BrevOrderRefusal {
  UINT nText = 0;
  const char* pszCheck = "";
};
BrevOrderRefusal BrevCheckOrderForSend(const COrder& order, int nLotUnit, bool bVolumeFirst = false);

// A row of the edition's stock order grid: check, the row's delete and send buttons, a send
// button of its own (hidden), account, trade type, credit type (a list), the sell-first hedge
// check, side, exchange, symbol, current price, lots, price with its price-type buttons, time in
// force, currency and the check of price type 5; the last refusal stays with the row (item
// kStatus, no column).
class CBrevStockTradeRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CBrevStockTradeRec)
 public:
  enum {
    kCheck = 0, kButtons, kSend, kAccount, kTradeType, kCredit, kHedge, kSide, kExchange, kSymbol, kCurrent, kVolume,
    kPrice, kCond, kCurrency, kTypeFive, kStatus
  };
  enum { kCreditHedge = 16 };
  CBrevStockTradeRec(COrder* pOrder, BOOL bChecked);
  ~CBrevStockTradeRec() override;
  void SetCurrentPrice(double dPrice);
  // A quote notice's price is the row's current price.
  void SetLastPrice(double dPrice) override { SetCurrentPrice(dPrice); }
  // Shares per count of the lots cell: one for odd lots (trade types 1 and 11) and the lot-checked
  // kind, else the symbol's lot.
  static int LotsUnitOf(const COrder& order);
  // The price arrows step along the symbol's ladder, the lots by one.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;

 private:
  CStockMgr2* m_pPool = nullptr;  // the manager whose pool holds m_strPooled
  CString m_strPooled;            // the quote id the row keeps in the stock manager's pool
};

// The market-for-all grids' buttons: every row at the market, and the checked orders sent.
constexpr UINT kBrevMarketAllId = 753;
constexpr UINT kBrevSendId = 755;

class CViewBrevTradeM : public CViewTradeM {
  DECLARE_DYNCREATE(CViewBrevTradeM)
 public:
  CViewBrevTradeM();
  // A row's button: 6905 deletes the row (after asking), 6907 sends its order alone on the
  // grid's road; FALSE when nothing was done.
  BOOL RunRowCommand(COrderEntryRec* pRow, UINT nCommand);
  // The accounts a row of that order may take: the active service's accounts of its market.
  static std::vector<CString> AccountsFor(const COrder& order);
  // The credit types a stock row of that account may take: cash (0) alone for an account without
  // credit or an odd lot; for an account with credit, those the service's credit setting names
  // (mode 2: 0 to 4; else cash, margin 5 and short 6), none without a service configuration.
  static std::vector<int> CreditChoices(const COrder& order);
  static CString CreditText(int nCredit);
  // The symbol's current price from the quotes (0 without one): the last deal, else the reference.
  static double CurrentPriceOf(const COrder& order);
  void RefreshLastPrices() override;
  // Takes the order over as a checked row at the top of the grid.
  BOOL AddOrder(COrder* pOrder) override;
  // The order road of the checked rows; the number sent (0 when refused or none checked).
  int SendCheckedOrders();
  // The rows from the last to the first, so a load (each order going to the top) gives them back
  // in the same order.
  BOOL SaveBucketFile(const CString& strPath);
  // A typed side or symbol goes into the row's order; a value it cannot take is refused with its
  // reason and the cell shows the order's own value again.
  BOOL ApplyTextEdit(COrderEntryRec* pRow, int nItem);
  // The accounts this grid's rows take, by the account record's type: the stock grid's 0, 1 and
  // 4; FALSE for none.
  virtual BOOL IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const;
  // The columns the trade type shows: no price in after-hours trading (2); on the Hong Kong bar
  // (6) no trade type or credit, and the price-type-5 check only where the user's defaults offer
  // it; on any other bar no exchange, currency or price-type-5 check.
  void SetTradeType(DWORD dwType) override;
  // An order without an account takes the service's first account of the grid's type (its
  // number and text): stock accounts (1) here, futures accounts (2) on the futures grid; FALSE
  // without an order, a service or such an account.
  BOOL FillDefaultAccount(COrder* pOrder) const;
  virtual int DefaultAccountType() const { return 1; }
  // The sell-first hedge of a stock row: allowed for a board-lot sale in cash (or already hedged)
  // where the service lets the account hedge the symbol; otherwise the box is cleared and the
  // order takes the credit cell's type again. The box is changed only while allowed.
  static void UpdateHedgeState(CBrevStockTradeRec* pRow);
  // A changed cell of a stock row into its order; FALSE when it is not one the user changes or
  // its value was refused.
  BOOL ApplyStockEdit(CBrevStockTradeRec* pRow, int nItem, BOOL bAction);
  // The rows of a service that went away are cleared; the account column shows when the
  // service has at least two accounts this grid takes.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  // The price-for-all button: every row but after-hours ones at the market (price type 4, no
  // price); the number of rows changed.
  int PriceAllRows() override;
  // A new row goes to the top: the rows are kept (in the desktop's layout and in bucket files)
  // the last row first, so a load gives them back top to bottom.
  std::vector<COrder> OrdersToKeep() const override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // The row's price cell and order at the market; at that price type (a button, no price).
  static void SetRowMarket(COrderEntryRec* pRow);
  static void SetRowPriceType(COrderEntryRec* pRow, int nPriceType);
  BOOL m_bMarketForAll = TRUE;  // the price-for-all button sets the market price
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSendEdition() { SendCheckedOrders(); }
  // Check all and uncheck all: the orders' checked flags with their boxes.
  afx_msg void OnCheckAllEdition() { CheckAllOrders(TRUE); }
  afx_msg void OnUncheckAllEdition() { CheckAllOrders(FALSE); }
  void CheckAllOrders(BOOL bChecked);
  // 753: the market for all rows, or the send of the limit-for-all grid.
  afx_msg void OnButton753();
  afx_msg void OnSaveEdition();
  // A row's button, after its click (wParam the command, lParam the row's index).
  afx_msg LRESULT OnRowCommand(WPARAM wParam, LPARAM lParam);
  // A price-type button of a stock row's price cell.
  afx_msg LRESULT OnStockPriceButton(WPARAM wParam, LPARAM lParam);
  // Orders the trade bar hands over come in unsorted at the top; the stock grid fits its
  // columns to them, the futures grid keeps its widths.
  afx_msg LRESULT OnHandOver(WPARAM wParam, LPARAM lParam);
  virtual BOOL FitsColumnsOnHandOver() const { return TRUE; }
  // After a sort, a delete or a send the columns fit the grid again from their own widths
  // (any column may narrow down to 10 when they overflow).
  void RefitColumns();
  afx_msg void OnDeleteEdition();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  static constexpr UINT kMsgRowCommand = WM_APP + 0x53;
  DECLARE_MESSAGE_MAP()
  // A volume typed beyond what one order of the row carries (or below 0) is refused with its
  // reason, and the cell and the order take the most; FALSE when the value is within.
  BOOL CapRowVolume(COrderEntryRec* pRow);
  // A price typed as 999999999 puts the row at the market (price type 4, no price); FALSE for
  // any other price.
  BOOL TakeMarketMark(COrderEntryRec* pRow);
  // The refusal shown (in a topmost box unless told otherwise), logged, and its row focused.
  void Refuse(COrderEntryRec* pRow, const BrevOrderRefusal& refusal, BOOL bTopMost = TRUE, BOOL bLog = TRUE);
  BOOL CreateColumns() override;
  // The account column lists the accounts of the row's market.
  void ListAccounts(const COrder& order);
  // One row's refusals of the grid's road (its status says why); TRUE when it may go.
  BOOL CheckRowForSend(COrderEntryRec* pRow, BOOL bLog = TRUE);
  // The item of the grid's account column.
  virtual int AccountItem() const { return CBrevStockTradeRec::kAccount; }
  // Shows the account column exactly when that service has two or more accounts of this grid.
  void ShowAccountColumnFor(LPCSTR pszServiceId);
};

// A row of the edition's futures and options grid: check, the row's delete and send buttons, a
// send button of its own (hidden), account, side, contract (a pair's legs merged), current or
// spread price, contracts, price with its price-type buttons, open/close and time in force; the
// last refusal stays with the row (item kStatus, no column).
class CBrevFutOptTradeRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CBrevFutOptTradeRec)
 public:
  enum {
    kCheck = 0, kButtons, kSend, kAccount, kSide, kSymbol, kCurrent, kVolume, kPrice, kOffset, kCond, kStatus
  };
  CBrevFutOptTradeRec(COrder* pOrder, BOOL bChecked);
  ~CBrevFutOptTradeRec() override;
  // The price arrows step along the contract's ladder, the contracts by one.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  void SetCurrentPrice(double dPrice);
  // The contract text of a row: a two-leg order's legs merged into one id, else the symbol.
  static CString SymbolText(const COrder& order);

 private:
  CStockMgr2* m_pPool = nullptr;  // the manager whose pool holds m_pooled
  std::vector<CString> m_pooled;  // the quote ids the row keeps in the stock manager's pool
};

// The edition's multi-row view of futures and options orders: the futures trade bar's orders
// become rows, sent on the same road (the first refused checked row stops the send).
class CViewBrevTradeMFutOpt : public CViewBrevTradeM {
  DECLARE_DYNCREATE(CViewBrevTradeMFutOpt)
 public:
  // The row's open/close and time-in-force columns.
  enum { kOffsetItem = CBrevFutOptTradeRec::kOffset, kCondItem = CBrevFutOptTradeRec::kCond };
  CViewBrevTradeMFutOpt();
  // The row's price type (its button and its order's): a market type (4, 24) has no price; a
  // limit takes the fit price of its trade type's quote where it has one; the time in force and
  // its list follow.
  void SetRowPriceTypeFut(COrderEntryRec* pRow, int nPriceType);
  // The time-in-force list of the row for its price type: no ROD at a market price (ROD and FOK
  // become IOC), IOC becomes ROD at a limit; a pair (trade type 8) keeps its own.
  void RefreshTimeInForceList(COrderEntryRec* pRow);
  // A changed cell of the row into its order (items of CBrevFutOptTradeRec); FALSE when the cell
  // is not one the user changes or its value was refused.
  BOOL ApplyRowEdit(CBrevFutOptTradeRec* pRow, int nItem);
  BOOL AddOrder(COrder* pOrder) override;
  // Every row at the market: price type 4, no price, and the time in force a market order keeps.
  int PriceAllRows() override;
  // The open/close codes a row of that order lists: futures 0, 1 and 3 (open, close, automatic);
  // options and two-leg orders 0, 1 and 2 (open, close, day trade), each by the bit its code
  // has in the mask (code 0 bit 1, 1 bit 2, 2 bit 4, 3 bit 8).
  static std::vector<int> OffsetChoices(const COrder& order, int nMask = 7);
  // The mask of the open/close codes the active service's trade bar offers for the order's kind
  // (7 when it names none).
  static int OffsetMaskFor(const COrder& order);
  // A futures order whose service's order defaults ask for the automatic open/close: its row
  // shows a check box (checked: automatic, 3; clear: day trade, 2) instead of the list.
  static BOOL ShowsAutomaticOffset(const COrder& order);
  // The times in force a row lists: IOC and FOK at a market price or for a pair (trade type 8),
  // else ROD, IOC and FOK.
  static std::vector<int> CondChoices(int nPriceType, int nTradeType = 0);
  // Futures accounts: types 0 and 2.
  BOOL IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const override;
  // The trade type alone (and the buttons under the bar): the futures columns stay as they are.
  void SetTradeType(DWORD dwType) override {
    CViewTrade::SetTradeType(dwType);
    ApplyTradeTypeColumns();
  }
  // As the stock grid's; the columns are fitted again, spare width going to the stretching ones.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  // The texts of an open/close code (0 open, 1 close, 2 day trade, 3 automatic) and of a time in
  // force ('R', 'I', 'F'); the code of a text (-1 for none).
  static CString OffsetText(int nOffset);
  static CString CondText(int nCond);
  static int OffsetOf(const CString& strText);
  static int CondOf(const CString& strText);
  // A chosen open/close or time in force goes into the row's order; a market price allows IOC
  // and FOK only (ROD becomes IOC).
  BOOL ApplyChoice(CXTPReportRecord* pRecord, int nItem);
  // The time in force when the price type changes to that one: a market order starts as IOC (FOK
  // may be chosen again), a limit order that was IOC becomes ROD; a pair (trade type 8) keeps its.
  static int CondForPriceType(int nCond, int nPriceType, int nTradeType = 0);
  // The limit price a row's order takes when its price type becomes a limit, by its trade type
  // code: 5 and 6 the fit price of its contract, 8 the spread of its legs' fit prices (options
  // pair, kind 6: second less first; futures pair, kind 3: their sum when both legs are on one
  // side, else second less first), 10 the fit price of the combined product; nullopt for another
  // code (the price stays) and for a quote that gives none (a leg without a price included).
  // fit gives a quote id's fit price for a side (0 without a quote).
  using FitSource = std::function<double(const CString& strQuoteId, int nSide)>;
  static std::optional<double> FitPriceOf(const COrder& order, const FitSource& fit);
  // The fit price of a quote id for a side: the best ask for a buy, the best bid for a sell,
  // else the last deal, else the reference; 0 when the quotes give none.
  static double QuoteFitPrice(const CString& strQuoteId, int nSide);
  // The side of a two-leg order's first leg: its own slot when set, else the order's side.
  static int FirstLegSide(const COrder& order);
  // Whether a quote notice of that quote id concerns the order: a combination (trade type 10)
  // only its combined product's, a pair (8) either leg's, any other order its contract's.
  static BOOL IsSymbolAllowed(const COrder& order, const CString& strQuoteId);
  // A row's price column: a pair (trade type 8) the spread of its legs' current prices (their
  // sum when both legs are on one side, else the second's less the first's; 0 while a leg has
  // none), a combination (10) the order's own price, any other order its contract's current
  // price. last gives a contract's current price.
  using PriceSource = std::function<double(const COrder& leg)>;
  static double SpreadPriceOf(const COrder& order, const PriceSource& last);
  // Every row's price column again.
  void RefreshLastPrices() override;

 protected:
  BOOL CreateColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnRowPriceTypeChanged(COrderEntryRec* pRow) override;
  int AccountItem() const override { return CBrevFutOptTradeRec::kAccount; }
  int DefaultAccountType() const override { return 2; }
  BOOL FitsColumnsOnHandOver() const override { return FALSE; }
  // A quote notice refreshes only the rows it concerns.
  afx_msg LRESULT OnRowQuoteNotice(WPARAM wParam, LPARAM lParam);
  // A price-type button of a row's price cell.
  afx_msg LRESULT OnPriceButton(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  // The row's price column from the quotes; TRUE when its text changed.
  BOOL RefreshRowPrice(CBrevFutOptTradeRec* pRow);
  // The row's open/close and time-in-force cells list that row's choices.
  void ListRowChoices(COrderEntryRec* pRow);
};

// A row of the edition's Hong Kong order grid: check, the row's delete and send buttons, the
// account, the credit type (never shown), side, exchange, symbol, current price, shares, price,
// currency and a send button of its own (hidden); the last refusal stays with the row (item
// kStatus, no column).
class CBrevHKTradeRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CBrevHKTradeRec)
 public:
  enum {
    kCheck = 0, kButtons, kAccount, kCredit, kSide, kExchange, kSymbol, kCurrent, kVolume, kPrice, kCurrency, kSend,
    kStatus
  };
  CBrevHKTradeRec(COrder* pOrder, BOOL bChecked);
  // The price arrows step along the symbol's ladder, the shares by one.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  void SetCurrentPrice(double dPrice);
  // The currency a row shows: the order's currency name, else the name the service's broker
  // gives its code, else the code.
  static CString CurrencyText(const COrder& order);
};

// The edition's multi-row view of Hong Kong stock orders: the Hong Kong trade bar's orders become
// rows, in shares, sent on the same road. A changed cell goes into the row's order at once: the
// shares whole and within what one order may take (else refused, the cell put back), the price
// as typed, the side as chosen.
class CViewBrevHKTradeM : public CViewBrevTradeM {
  DECLARE_DYNCREATE(CViewBrevHKTradeM)
 public:
  enum { kLimitAllCommand = 752 };
  CViewBrevHKTradeM();
  BOOL AddOrder(COrder* pOrder) override;
  // The credit column never shows; a trade type of 2 (after-hours) hides the price column.
  void SetTradeType(DWORD dwType) override;
  // Foreign and stock accounts: types 0, 3 and 4.
  BOOL IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const override;
  // Each order loaded is a selected one (its check box keeps the state it came with).
  BOOL LoadOrders(const std::vector<COrder>& orders) override;
  void RefreshLastPrices() override;
  // A changed cell of the row into its order (items of CBrevHKTradeRec); FALSE when the cell is
  // not one the user changes or its value was refused.
  BOOL ApplyRowEdit(CBrevHKTradeRec* pRow, int nItem);
  // Every row but after-hours ones to the best price of its side: price type 1 for a buy, 2 for
  // a sale; a row whose symbol is quoted goes without a price of its own.
  void LimitAllPrices();

 protected:
  BOOL CreateColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  int AccountItem() const override { return CBrevHKTradeRec::kAccount; }
  afx_msg void OnLimitAll() { LimitAllPrices(); }
  DECLARE_MESSAGE_MAP()
};
