// The stock query views of the trade desktop: the day's orders (CViewStockOrders) and the
// unrealised gains (CViewPlaxStockUnGains) of the selected account (the holdings: CViewHolding).
// Each queries the active trade service when its tab is shown (and on its query button) and
// shows the answer's rows in its grid; its column set is kept with the view's settings.
#pragma once
#include <map>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/CEdit.h"
#include "platform/xtp/CXTButton.h"

class ITSParam;

// What the three views share: the request of one query pair for the selected account and the
// rows of its answer.
class CViewStockQuery : public CViewTitleReport {
  DECLARE_DYNAMIC(CViewStockQuery)
 public:
  CViewStockQuery();
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int UpdateDisplay() override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  int GetRowCount() const { return m_nRows; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  // The request of the view's pair; FALSE when it cannot be built.
  virtual BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) = 0;
  // The view's rows of a successful result; the number added.
  virtual int AddRows(ITSResult* pResult) = 0;
  // After the rows came: each column at least as wide as its caption and texts.
  void FitColumnsToTexts();
  virtual void BuildColumns() = 0;
  int m_nRows = 0;
  CString m_strServerTime;
};

// Of trade type 1 the view lists a futures and options account's orders of the day (a working
// one with its cancel and change buttons).
class CViewStockOrders : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewStockOrders)
 public:
  CViewStockOrders();
  BOOL IsFutOpt() const { return GetTradeType() == 1; }
  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override {
    return IsFutOpt() ? IsFutOptAccount(pAccount) : IsStockAccount(pAccount);
  }
  int GetCheckColumnIndex() const override { return 0; }
  // A row's cancel or change button: the trade API's order form confirms it, the orders are
  // asked again.
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  // The orders are read again from the service first: an order filled, cancelled or no longer
  // listed since the last answer is not sent, and the view says why.
  int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) override;
  int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) override;
  // A row's change button: the change dialog on a copy of the row's order; IDOK sends it.
  virtual INT_PTR RunModifyDialog(COrder& order);
  // A row's detail button: the order's detail window, which takes the order over.
  virtual INT_PTR RunDetailDialog(COrder* pOrder);
  // The grid buttons: every row checked or none, the buy (or sell) orders checked and the
  // others not, and the working ones of the checked orders cancelled together.
  void CheckAll(BOOL bCheck);
  void CheckBySide(BOOL bBuy);
  int CancelChecked();
  std::pair<UINT, BOOL> GetCheckedCommand() override { return {6901, TRUE}; }
  // The stock view's two filters (the edition's order views bring their own): the trade type
  // whose orders are listed (board lots, odd lots, after hours) and all orders or only the ones
  // still working. A change asks again.
  CComboBox& GetTradeTypeCombo() { return m_tradeTypeCombo; }
  CComboBox& GetStatusCombo() { return m_statusCombo; }
  // The grid buttons 750-754: check all, none, the buys, the sells; cancel the checked orders.
  CXTButton& GetGridButton(int nIndex) { return m_gridButtons[nIndex]; }
  // Whether an order passes the filters (every order without them).
  BOOL PassesFilters(const COrder& order) const;
  // Whether the view lists only the pre-orders (orders booked outside the trading hours), in
  // the pre-order rows and their columns: the status filter's third choice, or the pre-order
  // view itself.
  BOOL ShowsPreOrders() const;
  // The text a row's link shows: the service's message for the order over the hint to ask the
  // brokerage; empty for an order without a message.
  static CString FormatOrderMessage(const COrder& order);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnFilterChanged();
  // A link in a row (its status): the order's message from the service, when it has one.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnCheckAll() { CheckAll(TRUE); }
  afx_msg void OnCheckNone() { CheckAll(FALSE); }
  afx_msg void OnCheckBuys() { CheckBySide(TRUE); }
  afx_msg void OnCheckSells() { CheckBySide(FALSE); }
  afx_msg void OnCancelChecked() { CancelChecked(); }
  DECLARE_MESSAGE_MAP()
  // The toolkit's buttons, in the flat look of the theme's buttons with a focus rectangle.
  CXTButton m_gridButtons[5];
  CComboBox m_tradeTypeCombo, m_statusCombo;
  BOOL m_bPreOrderView = FALSE;
  // The kind of rows the columns were built for (the pre-order rows have cells of their own).
  BOOL m_bPreOrderColumns = FALSE;
  // The columns again, when the kind of rows changed.
  void RebuildColumns();
  // The stock columns the trade type filter chose: no price column after hours, quantities in
  // shares for odd lots.
  virtual void ApplyTradeTypeColumns();
  // The stock trade type the filter shows (0 when it shows none).
  int TradeTypeShown() const;
  // Hides the status filter (a view with one kind of orders to list); what follows closes up.
  void HideStatusFilter();
  // Fills the trade-type filter with the view's kinds: the stock trade types, or the futures
  // and options trade types (7 and 8 every kind, 5 futures, 6 options; the first three without
  // the status filter); the entry at the position of the view's stock trade type is selected,
  // the first when there is none.
  void FillTradeTypeFilter();

  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  // The orders to send, each under the account as the service names it (the answer names it
  // without its branch); 8 to send, 6 when there are none.
  int PutUnderServiceAccounts(std::vector<COrder>& out, const std::vector<COrder>& orders);

 private:
  // The view's orders as the service gives them now (its own request), each under its order
  // number and the service's id of it; FALSE when they could not be read.
  BOOL ReadDayOrdersAgain(std::map<CString, COrder>* now);
};

// The order view of the day as the trade screens name it: the day's orders of the selected
// account with both filters, the grid buttons and the rows' commands.
class CViewQuery : public CViewStockOrders {
  DECLARE_DYNCREATE(CViewQuery)
 public:
  CViewQuery() = default;
};

// The day's orders under a single filter: the trade type's orders, every one whatever its state
// (the status filter is hidden and the query button takes its place), titled apart.
class CViewQueryNext : public CViewQuery {
  DECLARE_DYNCREATE(CViewQueryNext)
 public:
  CViewQueryNext();
  void SetTradeType(DWORD dwType) override;

 protected:
  // Every order of the trade type whatever its state: the working and the filled quantities
  // are not shown (stock columns 8 and 9, futures 11 and 12).
  void ApplyTradeTypeColumns() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
};

// The day's pre-orders of the account: the orders the brokerage took outside the trading
// hours, each in its pre-order row (the futures ones in the futures pre-order row), cancelled or
// changed from it; the status filter is hidden (there is only the one kind to list).
class CViewPreOrders : public CViewStockOrders {
  DECLARE_DYNCREATE(CViewPreOrders)
 public:
  CViewPreOrders();
  void SetTradeType(DWORD dwType) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
};

// Hands a copy of the order to the order form of the view's main frame, which owns it from
// then on (a stock by its symbol with its market, a contract by its quote id); FALSE when the
// view has no frame.
BOOL HandOrderToOrderForm(CWnd* pView, const COrder& order);

class CUnGainsData;
class CPlaxStockUnGainsRec;

// The unrealised gains of the selected stock account: one row per holding (its lots inside the
// row's holding) and the account's four totals under the grid. A row's calculate button asks the
// service what the holding would gain at the price typed into the row; its detail button lists
// the holding's lots. The symbol box narrows the rows to one stock; the kind combo (hidden)
// narrows them by kind and re-reads the kept answer without a new query.
class CViewPlaxStockUnGains : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewPlaxStockUnGains)
 public:
  CViewPlaxStockUnGains();
  int ParseResult(ITSResult* pResult) override;
  int UpdateDisplay() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  void OnQueryState(int nState) override;
  BOOL ReselectOnRefresh() const override { return FALSE; }
  void RecalcTitleLayout(int nMode) override;
  // Before the first answer the columns fill the grid; the account column gives up its room
  // first when they do not fit, but not below 180 pixels.
  void OnInitialUpdate() override;

  // Rows from an answer text; 0 when it is no XML.
  int ParseUnGains(const CString& strXml);
  BOOL MatchSymbolFilter(const CString& strStockId) const;
  BOOL MatchKindFilter(int nKind) const;
  void SetSymbolFilter(const CString& strFilter) { m_strSymbolFilter = strFilter; }
  // The account totals: AssetsNet, CRAmt, DBAmt, UnGainsAmt; empty without a Global element.
  const std::vector<double>& GetSummaryValues() const { return m_summary; }
  // The what-if of one row at its entered price (nothing for price 0): cells 15 and 16.
  BOOL CalculateRow(CPlaxStockUnGainsRec* pRow);
  // The synchronous what-if query; FALSE with the reason shown.
  BOOL RequestCalcGain(const CUnGainsData& holding, CString* pXml);
  // The detail dialog of a row's holding (modal); the view asks again afterwards.
  virtual INT_PTR RunDetailDialog(CUnGainsData* pHolding);
  BOOL ExportCsv();
  CComboBox& GetKindCombo() { return m_kindCombo; }
  const CString& GetAnswerXml() const { return m_strAnswer; }
  CEdit& GetSymbolEdit() { return m_symbolEdit; }
  CGoxIconButton& GetExportButton() { return m_exportButton; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKindChanged();
  afx_msg void OnExport() { ExportCsv(); }
  // The query button: a symbol typed into the box narrows the answer to that stock (the box then
  // shows it as the quotes name it; one they do not know asks nothing), an empty box takes all.
  afx_msg void OnGainsQuery();
  // The account chosen is asked for at once.
  afx_msg void OnGainsAccountChange();
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  void FillSummary();
  void LayoutSummary();
  void ClearSummary() { m_summary.clear(); }

  CComboBox m_kindCombo;
  CEdit m_symbolEdit;
  // The export picture at the title bar's right end, its caption a tip.
  CGoxIconButton m_exportButton;
  CGoxToolTip m_exportTip;
  CString m_strSymbolFilter;
  CString m_strAnswer;
  std::vector<double> m_summary;
};

// The unrealised-gains view under the name stored layouts of the trade desktop may still give it.
class CViewStockUnGains : public CViewPlaxStockUnGains {
  DECLARE_DYNCREATE(CViewStockUnGains)
 public:
  CViewStockUnGains() = default;
};

// Links the view classes into the program (they are made by class name).
void RegisterTradeViewClasses();
