// The day views of the second brokerage edition: today's stock orders and fills and today's
// futures and options orders. Each keeps the rows of its last answer, so a change of its
// trade-kind, status or display filter shows the rows again without a new query, and a line
// of totals under the grid sums the rows that pass the filters.
//
// UI thread only.
#pragma once
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/trade/broker/CDropMenuButton.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CMenu.h"

// ---- The filters and totals, as the views apply them to answer rows ----

// A stock trade-kind item: 4 takes every kind, any other value the rows of that trade type.
bool BrevKindAccepts(int nKindItem, int nRowTradeType);
// The stock order-status items: 0 every order, 1 the open ones (not wholly filled or
// cancelled, not refused), 2 the refused ones, 3 the wholly done ones with a fill. Q ordered,
// F filled, C cancelled; bAccepted: the service took the order.
bool BrevStatusAccepts(int nStatusItem, int nQty, int nFilled, int nCancelled, bool bAccepted);
// Whether the service took the order of a day's stock order row (no refusal code).
bool BrevOrderAccepted(const YorvP_RECORD& rec);
// The status item over a day's stock order row.
bool BrevOrderStatusAccepts(int nStatusItem, const YorvP_RECORD& rec);

struct BrevOrderTotals {
  double ordered = 0;  // ordered quantity times the order price
  double filled = 0;   // filled quantity times the order price
};
// The totals of every row of the answer that passes both filters and was taken (of that symbol
// alone when one is given).
BrevOrderTotals ComputeBrevOrderTotals(const std::vector<YorvP_RECORD>& rows, int nKindItem, int nStatusItem,
                                       const CString& strSymbol = CString());

// One fill or one order's fills together.
struct BrevFillRow {
  YorvP_RECORD rec;  // the (first) fill's record
  int qty = 0;
  double amount = 0;
  double Price() const { return qty > 0 ? amount / qty : 0; }
};
struct BrevFillTotals {
  double bought = 0, sold = 0;
  double Difference() const { return bought - sold; }
};
// The rows of the fills that pass the kind filter, each fill its own row or (bGrouped) one
// row per order, side, credit kind and trade type with their summed quantity and amount (its
// price the amount over the quantity), in the order of each group's first fill; totals gets
// the bought and sold amounts of those fills.
std::vector<BrevFillRow> BuildBrevFillRows(const std::vector<YorvP_RECORD>& fills, int nKindItem, bool bGrouped,
                                           BrevFillTotals* totals);

// The futures and options kind items are the trade service's kind codes: 7 every kind, 5
// futures, 10 a futures pair, 6 options, 8 an options pair (the trade type COrder gives a pair).
// The service filters its rows by their query types, 8 standing for every kind: the query type
// of a kind item, and that of an order of options or futures, one leg or a pair (5 futures, 6
// options, 10 a futures pair, 7 an options pair).
int BrevFutKindType(int nKindItem);
int BrevFutOrderType(bool bOptions, bool bPair);
// Whether a kind item shows an order of that query type, and a day's order row.
bool BrevFutKindTypeAccepts(int nKindItem, int nOrderType);
bool BrevFutKindAccepts(int nKindItem, const YorvP_RECORD& rec);
// The futures and options status items: 0 every order, 1 open, 2 wholly filled, 3 cancelled
// (nothing left and not wholly filled), 4 refused.
bool BrevFutStatusAccepts(int nStatusItem, const YorvP_RECORD& rec);

// ---- Shared control work ----

// The filter combos, the symbol edit and the totals line of a day view.
class CBrevFilterBar {
 public:
  struct Item {
    UINT nText;
    int nData;
  };
  // The combos (671, and 672 when second is not empty) and, with bSymbol, the symbol edit 1121
  // from x on in the title bar; the totals line under the grid. The new x after them.
  int Create(CWnd* pView, int x, const std::vector<Item>& first, const std::vector<Item>& second, bool bSymbol);
  // The totals line alone: the report view's owner-drawn summary list (1203), made now when the
  // view has none yet. FALSE for a view that is no report view or a list that cannot be made.
  BOOL CreateTotals(CWnd* pView);
  // The totals line's list (null before CreateTotals).
  CListCtrl* GetTotalsList() const;
  int KindItem() const;
  int SecondItem() const;
  void SelectSecond(int nIndex);
  CString SymbolText();
  // The combo's items anew; the previous selection stays when there is one (else item 0).
  static void Fill(CComboBox& combo, const std::vector<Item>& items);
  // The stock kinds anew into the kind combo: all, cash, after-hours, block and odd lots, and the
  // emerging board when the service trades it; the odd-lot desktop (kind 5) selects the block
  // trades, the emerging desktop (11) the emerging board (the first item without it).
  void FillStockKinds(const ITradeViewHost* pHost);
  // The totals as label/value pairs on one line ("" hides the line).
  void ShowTotals(const std::vector<std::pair<CString, CString>>& pairs);
  // Puts the grid over the client rect below the title, the totals line under it.
  void Layout(CWnd* pView, CWnd* pGrid, int nTop, int nBottomReserve);
  CComboBox m_kind, m_second;
  CEdit m_symbol;

 private:
  CViewTitleReport* m_pView = nullptr;
  CReportSummaryTable* m_pTotals = nullptr;
  bool m_bTotalsShown = false;
};

// An amount with thousands separators and no decimals.
CString BrevAmountText(double dAmount);
// The trade date (YYYYMMDD) of an account type of the active trade service (1 stock, 2 futures
// and options); the machine's day when the service gives none.
int BrevTradeDate(int nAccountType);
// YYYYMMDD of the trade date the login server keeps for a trade kind (CDealMgr::ConvertTT2TDateType);
// the market's today without one.
int BrevKindTradeDate(int nKind);
// A holdings query of the active service: its trade date for stock accounts and whether the
// user asked (0) or a refresh did (1).
BOOL BrevRequestHoldings(ITSObject* pObject, ITSRequest** ppRequest, BOOL bUserQuery);
// A time (local) in the format, to the millisecond: an answer's clock of HHMMSSmmm carries them,
// one of HHMMSS none (.000). Empty for no time.
CString BrevMillisTimeText(std::time_t t, int nClock, const char* pszFormat);

// A futures or options contract as the rows name it (COrderUtil::GetTFXInfo for the deal kind):
// the name the quote library knows it by, else the name the service gives, and the strike an
// option's code carries between its three-letter root and its month ("TXO17000A7": "17000");
// the strike is empty for a futures contract or one not above 0.
struct BrevTFXInfo {
  CString name;
  CString strike;
};
BrevTFXInfo BrevContractInfo(const CString& strSymbol, const CString& strName, int nDealKind);

// What a day view of orders or fills does around its own rows: it keeps the rows of its last
// answer, shows them through the filter bar again on every filter change (Refilter), and keeps
// the bar's controls and totals line laid out under the title and over the footer.
template <class Base>
class CBrevDayView : public Base {
 public:
  // Shows the kept answer's rows that pass the filters again; FALSE without an answer.
  virtual BOOL Refilter() = 0;
  CBrevFilterBar& GetFilters() { return m_bar; }
  int UpdateDisplay() override;

 protected:
  // Keeps the result's records (none for no result) and shows them; the rows shown.
  int KeepAnswer(ITSResult* pResult, BOOL (*pfnRecords)(ITSResult*, CPtrArray*));
  // The bar's controls from x on in the title bar (after the last control nLastId, 0 for the
  // base's title), the title's labels moved right after them; -1 when they cannot be made.
  int CreateBar(UINT nLastId, const std::vector<CBrevFilterBar::Item>& first,
                const std::vector<CBrevFilterBar::Item>& second, bool bSymbol);
  void LayoutBar();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnFilterChange() { Refilter(); }

  std::vector<YorvP_RECORD> m_records;  // the last answer's rows
  bool m_bHasAnswer = false;
  CBrevFilterBar m_bar;
};

// ---- Today's orders (stocks, futures and options) ----

// What the two day order views do alike: every account's orders on offer, the checked orders
// cancelled or changed after the user confirms, buys or sells checked together, and the account
// column shown only when the combo offers more than one account.
class CBrevOrdersView : public CBrevDayView<CViewStockOrders> {
 public:
  // nAccountColumn: the account column's item; nLinkItem: the item whose cell links an order to
  // the service's reply.
  CBrevOrdersView(int nAccountColumn, int nLinkItem) : m_nAccountColumn(nAccountColumn), m_nLinkItem(nLinkItem) {}
  // An order the service can be asked about (one with an order number) links to its reply.
  static BOOL HasReplyLink(const COrder& order);
  // The link cell of a row whose order links.
  BOOL IsLinkCell(int nItemIndex, int nRow) override;
  BOOL HasAllAccountsItem() const override { return TRUE; }
  // The columns share the spare width; the account column gives way down to 60 first.
  BOOL AutoSizeColumns(BOOL bStretch) override;
  // A cancel or a change of quantity (6902) or price (6903): at least one order; a change
  // through the change dialog of the one order.
  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  int MapCommandToAuthOption(UINT nCommand) const override;
  virtual void CheckSide(BOOL bBuy);
  // The select menu's entries; each entry's text id is its command.
  enum : UINT { kSelectBuys = 58230, kSelectSells = 58231, kSelectAll = 58232, kSelectNone = 58233 };
  // Runs a select menu's command on the rows; FALSE for another command (the menu closed).
  BOOL RunSelectCommand(UINT nCommand);
  // Every row that can be ticked ticked (or none).
  virtual void CheckRows(BOOL bCheck) { CheckAll(bCheck); }

 protected:
  afx_msg void OnBuys() { CheckSide(TRUE); }
  afx_msg void OnSells() { CheckSide(FALSE); }
  // One select button (750) with a menu in place of the four check buttons; the batch button
  // follows it.
  void MakeSelectButton();
  // The select button shows its menu under it; the chosen entry checks or clears rows.
  afx_msg void OnSelectMenu();
  virtual UINT TrackSelectMenu(CMenu* pMenu, CPoint point);
  int UpdateDisplay() override;
  // Asks the service for the order's reply and shows it (the order is a copy the box keeps).
  virtual void OpenReplyDetail(const COrder& order);
  // A click on the link cell's link opens the row's order's reply.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CDropMenuButton m_select;

 public:
  // A fill notice of an order of the kept answer: that order alone asked again and merged into
  // the answer in place (a new order first), the rows shown again with their check marks. FALSE
  // when the order cannot be asked, and the view asks for the whole list instead.
  BOOL MergeNoticeOrder(const CString& strAccount, const CString& strOrderNo);
  // The order row into the kept answer: the row of that order number and account replaced, a
  // new one first. TRUE when it is a new order.
  virtual BOOL MergeOrderRecord(const YorvP_RECORD& rec);

 protected:
  BOOL OnMatchReport(const YorvNotifyRecord* pRecord) override;
  // The rows again after a notice's order was merged, each checked one still checked.
  virtual void ShowMergedRows();
  // The rows of that one order as the service answers now; FALSE when it does not answer.
  virtual BOOL AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount, const CString& strOrderNo,
                           std::vector<YorvP_RECORD>* pRows) = 0;
  // The fields of a row's order number and account.
  int m_nNumberField = 8, m_nAccountField = 21;

 private:
  int m_nAccountColumn;
  int m_nLinkItem;
};

// The link over the first nine characters of a reply cell, and its red.
void BrevMarkReplyLink(CXTPReportRecordItem* pCell);

// ---- Today's stock orders ----

class CBrokerServiceInfo;

// The state a day's stock order shows: the name the service's extra configuration (group 1) gives
// its state code, else the state text the answer carries.
// (The code is the day's order record's field 38.)
CString BrevOrderStateText(const CString& strCode, const CString& strText, const CBrokerServiceInfo* pInfo);

// A sort key of a day's stock order: keys of different kinds order by their kind (empty, text,
// side code, credit type, trade-type code, whole-number code, number), keys of one kind by their
// value (texts byte by byte).
struct BrevSortKey {
  enum Kind { kEmpty, kText, kSide, kCredit, kTradeCode, kCode, kNumber };
  Kind kind = kEmpty;
  CString text;
  long long whole = 0;
  double number = 0;
};
int CompareBrevSortKeys(const BrevSortKey& a, const BrevSortKey& b);
// A day's stock order's key for a column (999: the credit type, the side column's second key).
// The state, order number, account, symbol and message by their texts; the kind and the side by
// their codes; a price by its value, an unpriced order by UnpricedSortCode; the counts in lots (an
// odd lot's shares as thousandths); the time by the order's stamp; any other column none.
BrevSortKey BrevStockOrderSortKey(const COrder& o, int nColumn);

class CViewBrevStockQueryOrder;

// The one record of the day's stock orders grid: it serves every row. When the grid hands its
// row out for an index it imports that row's answer into its own order and takes the row's
// captions, colours, check mark, buttons and link from the view, so drawing, clicks and the
// commands all see the row's own.
class CBrevStockQueryOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevStockQueryOrderRec)
 public:
  // pOrder: a fresh order, the record's from now on.
  CBrevStockQueryOrderRec(COrder* pOrder, CViewBrevStockQueryOrder* pView);
  void OnVirtualRow(int nIndex) override;
  // A row's cell text as the view gives it (what the column fit measures).
  CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) override;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

 private:
  CViewBrevStockQueryOrder* m_pView;
  int m_nShownRow = -1;
};

// One order a row: check, cancel/change buttons, status, order number, account, kind, symbol,
// side, condition, price, ordered, working, filled, time and message. The grid holds one record
// for every row; the view keeps the answer's rows that pass the filters (each with its check
// mark) and the sort over them.
class CViewBrevStockQueryOrder : public CBrevOrdersView {
  DECLARE_DYNCREATE(CViewBrevStockQueryOrder)
 public:
  CViewBrevStockQueryOrder();
  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  BOOL Refilter() override;
  const BrevOrderTotals& GetTotals() const { return m_totals; }
  // Whether the time-in-force column shows: not on the block-trade desktop (kind 11), nor in
  // simulated trading; nullopt without an owning desktop (the column keeps its state).
  static std::optional<BOOL> CondColumnShown(const ITradeViewHost* pHost, BOOL bSimulated);
  // The trade kinds listed anew (CBrevFilterBar::FillStockKinds), the statuses from their first,
  // the stock box emptied; the rows are filtered again.
  void OnInitialUpdate() override;
  // The kind of the stock views' re-query broadcast.
  static constexpr LPARAM kRequeryKind = 1;
  // The message column: red and a link to the service's reply.
  static constexpr int kMessageItem = 14;

  // ---- The rows ----
  // The rows that passed the filters (the grid's row count).
  int GetStoredCount() const { return static_cast<int>(m_stored.size()); }
  // The stored row a grid row shows (through the sort); -1 outside the rows.
  int StoredIndexOf(int nRow) const;
  // The order of a grid row, imported from its answer row and completed with its account, state
  // and decimals; FALSE (out untouched) for no such row or an answer row that does not import.
  BOOL BuildOrderFromRow(int nRow, COrder* pOut);
  // A cell's caption and text colour for a row's order (the answer row gives the milliseconds).
  static CString GetVirtualItemCaption(const COrder& order, const YorvP_RECORD& answer, int nColumn, COLORREF* pColor);
  // The answer row behind a grid row (null outside the rows).
  const YorvP_RECORD* AnswerOfRow(int nRow) const;
  // Whether a row button applies to the order: 0 cancel, 1 change of quantity, 2 change of price
  // (not an odd lot's, an after-hours or block trade's, nor a market order's).
  static BOOL OrderCellButtonApplies(const COrder& order, int nButton);
  BOOL IsRowChecked(int nRow) override;
  void ToggleRowCheck(int nRow);
  void GetRowOrder(std::any& out, int nRow) override;
  BOOL IsLinkCell(int nItemIndex, int nRow) override;
  void CheckRows(BOOL bCheck) override;
  void CheckSide(BOOL bBuy) override;
  // The sort column (an item index or -1) and its second (999 under the side column, else -1).
  int GetSortColumn() const { return m_nSortColumn; }
  int GetSecondSortColumn() const { return m_nSecondSortColumn; }
  // The rows sorted by the sort columns: 1 up, -1 down, 0 back in their stored order.
  void SortRows(int nDirection);
  BOOL MergeOrderRecord(const YorvP_RECORD& rec) override;
  // A merged notice shows at the next refresh: the grid anew, sorted as before, the totals again.
  BOOL OnRefreshTimer() override;
  BOOL IsDirty() const { return m_bDirty; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  // A re-query: the view's own always; another view's broadcast only of the stock kind while
  // the view is the shown tab on the trade desktop. A choice of account asks for it at once.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountChange();
  // A header click: the check column's ticks every row that can be ticked, the next one none;
  // a sortable column becomes the sort column.
  afx_msg LRESULT OnSortColumn(WPARAM wParam, LPARAM lParam);
  // The desktop's trade-group link is answered and changes nothing: the kind stays the user's.
  afx_msg LRESULT OnDesktopLink(WPARAM, LPARAM) { return 1; }
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  int UpdateDisplay() override;
  void ClearGrid(CLombReportCtrl* pGrid) override;
  void ShowMergedRows() override;
  BOOL AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount, const CString& strOrderNo,
                   std::vector<YorvP_RECORD>* pRows) override;

 private:
  struct StoredRow {
    BOOL bChecked = FALSE;
    size_t nAnswer = 0;  // the row of the kept answer
  };
  struct SortEntry {
    int nStored;
    BrevSortKey key1, key2;
  };
  // Whether an answer row passes the kind, status and symbol filters.
  BOOL PassesFilters(const YorvP_RECORD& rec) const;
  // Whether the order of an answer row may be cancelled (and so ticked).
  static BOOL RowCancellable(const YorvP_RECORD& rec);
  // The rows empty, the grid without its record.
  void ClearRows();
  // The grid's one record anew for the stored rows, its columns fitted.
  void ShowRows();
  void ShowTotals();
  std::vector<StoredRow> m_stored;
  std::vector<SortEntry> m_sortList;
  int m_nSortColumn = -1, m_nSecondSortColumn = -1;
  BOOL m_bDirty = FALSE;
  BOOL m_bCheckAllNext = TRUE;
  BrevOrderTotals m_totals;
  // The stock the last query named (its code; empty for every stock): the rows and totals are
  // its alone until the next query, whatever the box shows meanwhile.
  CString m_strAppliedSymbol;
};

// ---- Today's stock fills ----

// One fill or one order's fills: order number, account, symbol, side, quantity, price, amount
// and time.
class CBrevStockQueryMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevStockQueryMatchRec)
 public:
  CBrevStockQueryMatchRec(COrder* pOrder, double dAmount);
};

class CViewBrevStockQueryMatch : public CBrevDayView<CViewStockQuery> {
  DECLARE_DYNCREATE(CViewBrevStockQueryMatch)
 public:
  CViewBrevStockQueryMatch();
  BOOL HasAllAccountsItem() const override { return TRUE; }
  BOOL Refilter() override;
  bool IsGrouped() const { return m_bar.SecondItem() == 0; }
  const BrevFillTotals& GetTotals() const { return m_totals; }
  // The trade kinds listed anew as the order list's; the rows are filtered again.
  void OnInitialUpdate() override;
  static constexpr LPARAM kRequeryKind = 1;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // As the stock orders' list: the stock kind's broadcast, and a new account asked for at once.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountChange();
  DECLARE_MESSAGE_MAP()
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  BOOL OnMatchReport(const YorvNotifyRecord*) override { return PostMessage(WM_TRADE_REQUERY, 0, 0); }

 private:
  BrevFillTotals m_totals;
};

// ---- Today's futures and options orders ----

class CViewBrevTFXQueryOrder;

// The one record of the day's futures and options orders grid: it serves every row. When the
// grid hands its row out for an index it imports that row's answer into its own order and takes
// the row's captions, colours, check mark, buttons and link from the view. A combination shows on
// two rows: the first the order and its first leg, the second only the second leg's contract and
// side; both share one band colour.
class CBrevTFXQueryOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevTFXQueryOrderRec)
 public:
  // pOrder: a fresh order, the record's from now on.
  CBrevTFXQueryOrderRec(COrder* pOrder, CViewBrevTFXQueryOrder* pView);
  void OnVirtualRow(int nIndex) override;
  CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) override;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

 protected:
  int GetBandPosition(CXTPReportRow* pRow) override;

 private:
  CViewBrevTFXQueryOrder* m_pView;
  int m_nShownRow = -1;
};

// One order a row (a combination two): check, cancel/change buttons, account, order number, kind,
// symbol, contract name, strike, side, price, ordered, working (kept hidden), cancelled, filled,
// time, offset, condition, status, price type and message. The view keeps the answer's rows that
// pass the filters (each with its check mark), the rows they show on and the sort over them.
class CViewBrevTFXQueryOrder : public CBrevOrdersView {
  DECLARE_DYNCREATE(CViewBrevTFXQueryOrder)
 public:
  CViewBrevTFXQueryOrder();
  // The status column: red and a link to the service's reply on an order's first row.
  static constexpr int kStatusItem = 17;

 protected:
  BOOL AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount, const CString& strOrderNo,
                   std::vector<YorvP_RECORD>* pRows) override;

 public:
  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  // The kinds listed anew (the one chosen stays), the statuses from their first; the rows are
  // filtered again.
  void OnInitialUpdate() override;
  BOOL Refilter() override;
  // The kind items (the trade service's kind codes, BrevFutKindAccepts) and the status items.
  static const std::vector<CBrevFilterBar::Item>& KindItems();
  static const std::vector<CBrevFilterBar::Item>& StatusItems();

  // ---- The rows ----
  int GetStoredCount() const { return static_cast<int>(m_stored.size()); }
  // The grid's rows: an order's first row, and a combination's second.
  int GetDisplayCount() const { return static_cast<int>(m_display.size()); }
  // The stored row a grid row shows, and which of its rows it is (0 or 1); -1 outside the rows.
  int StoredIndexOf(int nRow) const;
  int SubRowOf(int nRow) const;
  const YorvP_RECORD* AnswerOfRow(int nRow) const;
  // The order of a grid row, imported from its answer row and completed with its account and
  // decimals; FALSE (out untouched) for no such row or an answer row that does not import.
  BOOL BuildOrderFromRow(int nRow, COrder* pOut);
  // A cell's text for a row's order: a first row's from the order ("--" for a count it lacks), a
  // second row's only in the leg's columns 5-8.
  static CString GetCellText(const COrder& order, const YorvP_RECORD& answer, int nColumn, int nSubRow);
  // A cell's text colour: the link's red, else black (the side takes the service's side colours).
  static COLORREF GetCellColor(const COrder& order, int nColumn, int nSubRow);
  // Whether a row button applies to the order, as the service allows: 0 cancel, 1 change of
  // quantity, 2 change of price.
  static BOOL OrderCellButtonApplies(const COrder& order, int nButton);
  // The band of a grid row: its stored row's place (in the sort when there is one), so both rows
  // of a combination share it; -1 for none.
  int GetRowColorGroup(int nRow) const;
  BOOL IsRowChecked(int nRow) override;
  void ToggleRowCheck(int nRow);
  void GetRowOrder(std::any& out, int nRow) override;
  BOOL IsLinkCell(int nItemIndex, int nRow) override;
  void CheckRows(BOOL bCheck) override;
  void CheckSide(BOOL bBuy) override;
  int GetSortColumn() const { return m_nSortColumn; }
  // The key of an order for a column.
  static BrevSortKey SortKeyOf(const COrder& order, int nColumn);
  // The orders sorted by the sort column: 1 up, -1 down, 0 back in their stored order.
  void SortRows(int nDirection);
  BOOL MergeOrderRecord(const YorvP_RECORD& rec) override;
  BOOL OnRefreshTimer() override;
  BOOL IsDirty() const { return m_bDirty; }
  int MapCommandToAuthOption(UINT nCommand) const override;
  // A row's cell as the CSV file writes it: its text, " " for a row without an order.
  void GetCellText(CString& out, int nRow, int nItemIndex) override;
  // The columns the CSV export writes: every column but the check and the buttons.
  static std::vector<int> GetCsvColumns();
  // The export button at the title row's right end; it gives way to the query button where the
  // row is too short.
  void RecalcTitleLayout(int nMode) override;
  CGoxIconButton& GetExportButton() { return m_export; }
  // The red note beside the title that a notice's order could not be fetched or merged (the rows
  // shown stay as they are until the next query); a user's query clears it.
  void ShowIncompleteNote();
  CTitleLabel& GetNoteLabel() { return m_note; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSortColumn(WPARAM wParam, LPARAM lParam);
  afx_msg void OnExport();
  // A fill notice's order merged in place; one that cannot be shows the note.
  BOOL OnMatchReport(const YorvNotifyRecord* pRecord) override;
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  void ClearGrid(CLombReportCtrl* pGrid) override;
  void ShowMergedRows() override {}

 private:
  struct StoredRow {
    BOOL bChecked = FALSE;
    size_t nAnswer = 0;
  };
  struct DisplayRow {
    int nSubRow;
    int nStored;
  };
  struct SortEntry {
    int nStored;
    BrevSortKey key1, key2;
  };
  static BOOL RowCancellable(const YorvP_RECORD& rec);
  // Whether an answer row is a combination's (its order shows on two rows).
  static BOOL RowHasTwoLegs(const YorvP_RECORD& rec);
  // The rows shown anew from the sort, or from the stored rows in order.
  void BuildDisplayRows();
  void ClearRows();
  void ShowRows();
  std::vector<StoredRow> m_stored;
  std::vector<DisplayRow> m_display;
  std::vector<SortEntry> m_sortList;
  int m_nSortColumn = -1;
  BOOL m_bDirty = FALSE;
  BOOL m_bCheckAllNext = TRUE;
  CGoxIconButton m_export;
  CGoxToolTip m_exportTip;
  CTitleLabel m_note;
};

// ---- Holdings ----

// The market value of a holding at price p: the cash shares of the day (opening plus bought
// less sold, while a cash balance is left; else the holding's other cash shares, IntAmt[0]),
// the margin balance's board lots less the margin loan (Amt[0]) and the short balance's board
// lots, each at p; 0 at no price.
double BrevHoldingValue(const COrder& order, double dPrice);

// One symbol: its price and, for cash, margin and short holdings, the opening, sellable,
// ordered and filled buys and sells and the balance in board lots, then the odd shares.
//
// The quantities an order can be made from are underlined (links): the symbol, the price, each
// kind's opening, the cash bought (day trade allowed) and sold (sell first allowed while the
// buys ordered do not cover the sells filled), and the margin bought and short sold while the one
// exceeds the other.
class CBrevStockHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevStockHoldingRec)
 public:
  // bDayTrade, bSellFirst: whether the account may day-trade the symbol, and sell it first.
  explicit CBrevStockHoldingRec(COrder* pOrder, BOOL bDayTrade = FALSE, BOOL bSellFirst = FALSE);
  BOOL IsDayTrade() const { return m_bDayTrade; }

 private:
  BOOL m_bDayTrade = FALSE;
};

class CViewBrevStockHolding : public CViewStockQuery {
  DECLARE_DYNCREATE(CViewBrevStockHolding)
 public:
  CViewBrevStockHolding();
  // The market value of every row; none before an answer.
  bool HasTotal() const { return m_bHasTotal; }
  double GetTotal() const { return m_dTotal; }
  // The order a click on a row's quantity (its item; the cell's value) makes of the holding: the
  // side, credit kind and quantity that quantity allows, at the current price.
  static COrder OrderFromHolding(const COrder& held, int nItem, BOOL bDayTrade, double dCellValue);
  // Keeps the trade type (the trade-date kind of the request) and loads the holdings title.
  void SetTradeType(DWORD dwType) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Hands the order to the order form of the view's main frame.
  virtual BOOL HandToOrderForm(const COrder& order);
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  int UpdateDisplay() override;
  afx_msg void OnDestroy();
  // The stock manager's quote notice (kinds 3 to 6, lParam the symbol): the rows' price now and
  // the value at it.
  afx_msg LRESULT OnQuoteNotice(WPARAM wParam, LPARAM lParam);
  // The value of every row at its price now.
  void RecomputeTotal();
  // A re-query: the view's own (wParam 0) always; another view's broadcast only of the stock
  // kind while the view is the shown tab on the trade desktop.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountChange();
  static constexpr LPARAM kRequeryKind = 1;
  // The quote ids the rows hold in the trade API's key pool, given back.
  void ReleaseQuoteKeys();
  std::vector<CString> m_quoteIds;

 private:
  bool m_bHasTotal = false;
  double m_dTotal = 0;
  CBrevFilterBar m_bar;
};

// ---- Today's futures and options fills ----

// The futures and options kind of a fill row: 7 every kind, 5 futures, 6 options.
bool BrevFutFillKindAccepts(int nKindItem, const YorvP_RECORD& rec);
struct BrevFutFillRow {
  YorvP_RECORD rec;
  int qty = 0;
  double amount = 0;  // price times contracts of the first leg
  int qty2 = 0;        // the second leg's, for a spread
  double amount2 = 0;
  double Price() const { return qty > 0 ? amount / qty : 0; }
  double Price2() const { return qty2 > 0 ? amount2 / qty2 : 0; }
};
// The fills that pass the kind filter, each its own row or (bGrouped) one row per order,
// side and legs with the summed contracts and their average price; bought and sold get the
// contracts bought and sold.
std::vector<BrevFutFillRow> BuildBrevFutFillRows(const std::vector<YorvP_RECORD>& fills, int nKindItem, bool bGrouped,
                                                 double* bought, double* sold);

// One fill: account, order number, symbol, side, price, contracts, offset, time; a spread's
// second leg on a row under it. nExtraDecimals: the prices' decimals beyond the contract's (an
// average price carries one more).
class CBrevTFXQueryMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevTFXQueryMatchRec)
 public:
  explicit CBrevTFXQueryMatchRec(COrder* pOrder, int nExtraDecimals = 0);
  CBrevTFXQueryMatchRec() = default;  // a second leg's row, filled by its parent
  // The leg's price now (item 10, kept with the row, not shown): the contract's last price with
  // the order's price decimals, "--" without one.
  static CXTPReportRecordItem* CurrentPriceCell(const COrder& order, double dPrice);
  // A quote of the contract: the price now of every row (or leg row) of that leg; TRUE when a
  // row changed.
  BOOL UpdateLegQuote(const CString& strContract, double dPrice);
  // The legs' contract codes (first, second) that a quote notice of the symbol names: the code
  // itself or its quote id ("FITXA7.TF" names "TXFA7").
  static std::vector<CString> LegsNamedBy(const COrder& order, const CString& strSymbol);
};

class CViewBrevTFXMatchOrder : public CBrevDayView<CViewStockQuery> {
  DECLARE_DYNCREATE(CViewBrevTFXMatchOrder)
 public:
  CViewBrevTFXMatchOrder();
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  BOOL HasAllAccountsItem() const override { return TRUE; }
  BOOL Refilter() override;
  bool IsGrouped() const { return m_bar.SecondItem() == 0; }
  double GetBought() const { return m_dBought; }
  double GetSold() const { return m_dSold; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  BOOL OnMatchReport(const YorvNotifyRecord*) override { return PostMessage(WM_TRADE_REQUERY, 0, 0); }
  afx_msg void OnDestroy();
  // The stock manager's quote notice (kinds 3 to 6, lParam the contract): the rows' price now.
  afx_msg LRESULT OnQuoteNotice(WPARAM wParam, LPARAM lParam);

 private:
  double m_dBought = 0, m_dSold = 0;
};

// ---- Open futures and options positions ----

// One position: account, date, order number, side, symbol, average price, contracts, second
// leg's contracts, price now, reference price, gain, deposit and last price (the price now and
// the last price are kept with the row, not shown).
//
// Cells 0 and 1 are the row's check box and its close button, both only on a position with open
// contracts; a two-leg position has a child row for its second leg, which shows the parent's
// order.
class CBrevFutOptTFXQueryOIRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CBrevFutOptTFXQueryOIRec)
 public:
  // dListedPrice: the price the service lists the position at (its reference price).
  explicit CBrevFutOptTFXQueryOIRec(COrder* pOrder, double dListedPrice = 0);
  CBrevFutOptTFXQueryOIRec() = default;  // a second leg's row, filled by its parent
  // Whether the position may be closed from the grid: it holds open contracts.
  static BOOL IsClosable(const COrder& held);
  // The decimals of a position's prices: its own, else those of its deal kind.
  static int PositionPriceDecimals(const COrder& held);
  // Both rows of a combination take the colour of its second leg's side; a single leg the
  // side's own.
  COLORREF GetSideBackColor() const override;
};

class CViewBrevFutOptTFXQueryOI : public CBrevDayView<CViewStockQuery> {
  DECLARE_DYNCREATE(CViewBrevFutOptTFXQueryOI)
 public:
  CViewBrevFutOptTFXQueryOI();
  // Keeps the trade type and names the view by its title.
  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  BOOL Refilter() override;
  // The gain of the positions the kind filter shows.
  double GetTotalGain() const { return m_dGain; }
  // What a position adds to the total: its gain, and a two-leg position's second leg's too.
  static double PositionGain(const COrder& held);
  // Where the contracts' prices now come from (the quotes' last price, FutOptCurrentPrice, by
  // default; kNoPriceValue for none).
  using PriceSource = double (*)(const CString& strContract);
  void SetPriceSource(PriceSource source) { m_price = source; }
  // The order that closes a position, at the market (price type 1, no price): a single leg on
  // the other side; a two-leg position with its legs' sides swapped and reversed.
  static COrder ClosingOrder(const COrder& held);
  // The columns the CSV export writes: every column but the buttons'.
  static std::vector<int> GetCsvColumns();
  int GetCheckColumnIndex() const override { return 0; }
  void CheckAll() override;
  void UncheckAll() override;
  // Ticks the positions bought (sold), a two-leg one by its second leg's side, and clears the
  // others; a position that cannot be closed keeps its box as it is.
  void CheckAllBuy() override { CheckSide('B'); }
  void CheckAllSell() override { CheckSide('S'); }
  // The export button at the title row's right end; the status label, then the button itself,
  // give way where the row is too short.
  void RecalcTitleLayout(int nMode) override;
  CGoxIconButton& GetExportButton() { return m_export; }
  // The account column only where the combo offers more than one account, the live price
  // columns hidden: from the first showing and after every service change, answer or none.
  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  void ApplyOIColumnVisibility();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnExport();
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  // Hands a closing order to the order form of the view's main frame (which owns the copy it
  // is posted); FALSE when the view has no frame.
  virtual BOOL HandToOrderForm(const COrder& order);
  // A re-query: the view's own (wParam 0) always; another view's broadcast only of the
  // open-interest kind while the view is the shown tab on the futures desktop.
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAccountChange();
  afx_msg void OnDestroy();
  // A quote of a listed contract: its rows' price now and last price, the gain at that price and
  // the total again.
  afx_msg LRESULT OnQuoteNotice(WPARAM wParam, LPARAM lParam);
  static constexpr LPARAM kRequeryKind = 2;

 private:
  void CheckSide(int nSide);
  double m_dGain = 0;
  PriceSource m_price = nullptr;
  CGoxIconButton m_export;
  CGoxToolTip m_exportTip;
  CTitleLabel m_note;
};

// Links the view classes into the program (the desktop makes them by class name).
void RegisterEditionViewClasses();
