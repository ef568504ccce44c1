// CViewTradeM: the multi-row order view. The trade bar stays along the top, but an order entered
// there (or handed over by another window) becomes a checked row of the order grid instead of
// going out at once. The buttons check and uncheck every row, send the checked rows and delete
// them. Sending checks every checked row again: a refused row keeps its place and says which
// field and why in its status cell; the others go out together, each once, and leave the grid
// unless "keep rows" is ticked.
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CButton.h"

class CLombReportCtrl;
class CStockMgr2;
class CXTPReportRecord;
struct XTP_NM_REPORTRECORDITEM;

constexpr UINT kMultiGridId = 6947;
constexpr UINT kMultiKeepId = 730;
constexpr UINT kMultiCheckAllId = 750;
constexpr UINT kMultiUncheckAllId = 751;
constexpr UINT kMultiSendId = 753;
constexpr UINT kMultiDeleteId = 754;
// Every row at once to its side's price (the stock grid: the day's limit price, the futures
// grid: the market); the Hong Kong grids give it their market-price command.
constexpr UINT kMultiSidePriceId = 752;
constexpr UINT kMultiLoadId = 758;
constexpr UINT kMultiSaveId = 759;
constexpr int kTradeBarAddOrder = -2;
constexpr int kTradeBarAddOrders = -14;

// One order row of a grid. The row owns its order. Built from an order alone, the row lays its
// cells out by the order's kind, as the order grids' columns stand:
// - a stock order (board lots, odd lots, after-hours trading, cash or credit): check, delete
//   button, account, market type, credit type (off for odd lots), side, kind, symbol, last price,
//   quantity (lots; shares for odd lots), price with its price kinds (off in after-hours
//   trading), extra text, market-order check, send button, last result;
// - a futures or options order: check, delete button, account, side, contract, last price,
//   contracts, price with its price kinds, open/close, time in force, send button, last result;
// - an emerging-board order: check, delete button, account, its kind and its cash order type
//   (fixed), side, symbol, last price, shares, price, broker, send button, last result.
// Every quantity and price is changed in place, typed, stepped by the arrows (a price along the
// market's tick ladder, a quantity by whole units) or picked from the cell's drop-down (the
// prices around the last deal, counts of whole units).
class COrderEntryRec : public CStockTradeRec, public ILombSpinTable, public IPickerDataProvider {
  DECLARE_DYNAMIC(COrderEntryRec)
 public:
  // The price arrows step along the symbol's tick ladder (its quote), a quantity by one unit.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  // The cells of the generic row (the edition grids' layout).
  enum { kCheck = 0, kAccount = 2, kKind = 3, kSide = 5, kSymbol = 7, kVolume = 9, kPrice = 10, kStatus = 13 };
  // The cells of the stock layout.
  enum StockItem {
    kStkCheck = 0, kStkLead, kStkAccount, kStkMarket, kStkCredit, kStkSide, kStkKind, kStkSymbol, kStkQuote,
    kStkVolume, kStkPrice, kStkExtra, kStkMarketOrder, kStkTail, kStkStatus
  };
  // The cells of the futures and options layout.
  enum FutOptItem {
    kFoCheck = 0, kFoLead, kFoAccount, kFoSide, kFoSymbol, kFoQuote, kFoVolume, kFoPrice, kFoOffset, kFoCond, kFoTail,
    kFoStatus
  };
  // The cells of the emerging-board layout.
  enum EmergeItem {
    kEmCheck = 0, kEmLead, kEmAccount, kEmKind, kEmOrderType, kEmSide, kEmSymbol, kEmQuote, kEmVolume, kEmPrice,
    kEmBroker, kEmTail, kEmStatus
  };
  // The cells of a strategy leg (a futures or options order the strategy-order view made):
  // check, delete button, side, contract, the button that changes the contract, last price,
  // contracts, price, open/close (shown only), time in force, last result.
  enum StrategyItem {
    kSgCheck = 0, kSgLead, kSgSide, kSgSymbol, kSgContract, kSgQuote, kSgVolume, kSgPrice, kSgOffset, kSgCond,
    kSgStatus
  };
  // The cells of a foreign (Hong Kong) order: check, delete and send buttons, account, side, the
  // order type chosen in place (a type row) or the order's kind text (a text row), stock, last
  // price, shares, price, extra text, last result.
  enum ForeignItem {
    kFrCheck = 0, kFrLead, kFrAccount, kFrSide, kFrKind, kFrSymbol, kFrQuote, kFrVolume, kFrPrice, kFrExtra,
    kFrStatus
  };
  enum class Layout { Generic, Stock, FutOpt, Emerging, Strategy, ForeignType, ForeignText };
  // Commands of a row's buttons (the grids that give rows a delete and a send button; a strategy
  // leg's contract button).
  enum : UINT { kCmdDeleteRow = 6905, kCmdSendRow = 6907, kCmdChangeContract = 6952 };
  // An order's offset as the open/close cell counts it (0 open, 1 close, 2 day trade, 3
  // automatic; the trade API's offset choices) and back: the orders keep 3 for a day trade and
  // 2 for the automatic choice. -1 for an offset neither knows.
  static int ActionOfOffset(int nOffset);
  static int OffsetOfAction(int nAction);
  // The row of the order's kind (see above); takes the order over. The row keeps its symbol's
  // quote in the stock manager's pool while it lives, so its quotes keep coming.
  COrderEntryRec(COrder* pOrder, BOOL bChecked);
  ~COrderEntryRec() override;
  void SetStatus(const CString& strText);
  CString GetStatus() const;
  BOOL IsRowChecked() const;
  // A cell's text as the grid shows it ("" for no cell).
  CString GetCellText(int nItem) const;
  // The stock's last price, in a row whose grid shows it.
  virtual void SetLastPrice(double dPrice);

  Layout GetLayout() const { return m_layout; }
  // The layout a row of that order takes.
  static Layout LayoutOf(const COrder& order);
  // The items of the row's side, quantity, price and last-price cells (-1: none).
  int SideItem() const;
  int VolumeItem() const;
  int PriceItem() const;
  int QuoteItem() const;
  // The side a side cell holds: 'B', 'S', or 0 for none (radio buttons or a list of the sides).
  static int SideOfCell(const CXTPReportRecordItem* pCell);
  // Shares (or contracts) per count of the quantity cell: a board lot for a board-lot stock row.
  int VolumeUnit() const;
  // The most counts the quantity cell takes.
  int MaxVolumeCount() const;
  // The row's answers to its cells' spin arrows (kind 1 a price, 2 a quantity; steps up or down,
  // 0 to bring the value onto the ladder) and to its cells' pickers; 0 without an order.
  double GetSpinValue(int nSteps, int nKind, double dValue);
  int ProvidePickerData(CLombPicker* pPicker) override;
  // The last deal of the order's symbol from the quotes (the reference before the first deal);
  // 0 without a quote.
  double QuotedLast() const;

 protected:
  // A row of another grid's layout: the subclass adds the cells; the check stands at item 0 and
  // the last result at nStatusItem.
  explicit COrderEntryRec(int nStatusItem) : m_nStatusItem(nStatusItem) {}
  // This grid's row with cells of the subclass's own: cellFor gives the cell of an item (NULL:
  // the grid's own cell, or an empty one between the grid's items).
  using CellFactory = std::function<CXTPReportRecordItem*(int nItem, const COrder& order)>;
  COrderEntryRec(COrder* pOrder, BOOL bChecked, const CellFactory& cellFor);
  // Cells a subclass adds in its order: the row's delete and send buttons, a text the user does
  // not change, a choice the user changes, and a number changed by its arrows (no drop button).
  static CXTPReportRecordItem* MakeRowButtons();
  void AddRowButtons() { AddItem(MakeRowButtons()); }
  void AddTextCell(const CString& strText);
  void AddChoiceCell(UINT nValue);
  // The side as radio buttons over the column's buy and sell choices; a two-leg order's side
  // belongs to its legs and is only shown.
  void AddSideCell(int nBS, BOOL bReadOnly = FALSE);
  // Keeps the order's quote in the stock manager's pool while the row lives (once).
  void HoldQuote(const COrder& o);
  // The futures and options layout (the futures grid's), for a row class that may hold one; a
  // strategy leg takes the strategy layout.
  void BuildFutOptRow(const COrder& o, BOOL bChecked);
  // The two foreign layouts, for a row class of the Hong Kong grids (their delete and send
  // buttons in one cell): the order type chosen in place (at-auction has no price), or the
  // order's kind text with the price kinds where the service's Hong Kong option offers them.
  void BuildForeignTypeRow(const COrder& o, BOOL bChecked);
  void BuildForeignTextRow(const COrder& o, BOOL bChecked);
  template <class TSpin>
  TSpin* AddSpinCell(TSpin* pCell, int nDecimals) {
    pCell->SetDecimals(nDecimals);
    pCell->SetButtonShown(FALSE);
    pCell->SetSpinWithoutButton(TRUE);
    AddItem(pCell);
    return pCell;
  }
  int m_nStatusItem = kStatus;
  Layout m_layout = Layout::Generic;

 private:
  CStockMgr2* m_pQuotePool = nullptr;  // the manager whose pool holds m_strQuoteId for the row
  CString m_strQuoteId;
  void BuildStockRow(const COrder& o, BOOL bChecked);
  void BuildEmergingRow(const COrder& o, BOOL bChecked);
  void BuildStrategyRow(const COrder& o, BOOL bChecked);
  // The open/close cell of a futures or options row: a check of the automatic choice where the
  // user's defaults for a futures order ask for it, else the choices of the order's kind.
  void AddOffsetCell(const COrder& o);
  void AddCheckCell(BOOL bChecked);
  void AddButtonCell(UINT nCommand, UINT nCaption);
  CLombRecItemComboSpinButton* AddPriceCell(const COrder& o, BOOL bShowMarket);
  CLombRecItemComboSpinVol* AddVolumeCell(const COrder& o);
  // One tick up (nDirection 1) or down from a price on the order's market ladder; the price
  // itself brought onto the ladder for 0.
  double StepPrice(double dPrice, int nDirection) const;
};

class CViewTradeM : public CViewTrade {
  DECLARE_DYNCREATE(CViewTradeM)
 public:
  CViewTradeM();
  ~CViewTradeM() override;

  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  // The view's settings (the trade desktop's layout): the bar's, the keep-rows box as the DWORD
  // "KeepOrder" of section "UserUI" (set again on loading), and the rows as a bucket file holds
  // them (section "Orders"), so a restart gives the grid back as it stood.
  void DoPropExchange(CXTPPropExchange* pPX) override;
  // The columns and the price-for-all button the trade type has: no price and no button in
  // after-hours trading (2); the exchange, currency and market-order columns only while the bar
  // trades Hong Kong stocks (6), which has no market or credit columns and no button while the
  // service's defaults offer market orders.
  void SetTradeType(DWORD dwType) override;
  int GetCheckColumnIndex() const override { return 0; }
  // The view behind its buttons: the trade colours' gradient, colour 6 at the left to colour 4
  // at the right.
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  // The keep-rows box stands on that gradient: it is painted in the gradient's colour at its
  // middle.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // Button 752: every row at its side's price at once; the number of rows changed. The stock
  // grid gives a buy row the day's limit up and a sell row the day's limit down as its limit
  // price (an after-hours row has no price; a row whose quote gives no limits keeps its own).
  virtual int PriceAllRows();
  // A Hong Kong stock row at the market (price type 4, no price) or back at a limit (type 0) at
  // the price that trades against the book now (CalcPricePT4HK of its quote); the price
  // cell shows the choice and the order's price. FALSE for a row without a stock price cell.
  BOOL SetHKMarketPrice(COrderEntryRec* pRow, BOOL bMarket);
  // Whether the grid shows the button (the grid offers it and its trade type has it).
  BOOL IsSidePriceShown() const { return m_bSidePriceShown; }
  // A key pressed in the grid (its NM_KEYDOWN): Space checks or unchecks the focused row, Delete
  // removes it after asking. TRUE when the key was taken.
  BOOL OnGridKey(UINT nVKey);
  void CheckAll() override;
  void UncheckAll() override;
  // Takes the order over as a new checked row; FALSE (the order deleted) when it cannot, as for
  // an order whose row the grid's columns do not show.
  virtual BOOL AddOrder(COrder* pOrder);
  // Whether the grid's columns show rows of that layout: the stock grid stock rows.
  virtual BOOL TakesLayout(COrderEntryRec::Layout layout) const { return layout == COrderEntryRec::Layout::Stock; }
  // Copies of the orders, each given the first stock (futures) account when it has none.
  virtual BOOL LoadOrders(const std::vector<COrder>& orders);
  // Sends the checked rows; the number that went out.
  int SendChecked();
  // Removes the checked rows once the customer agrees (none checked: says so); the number removed.
  int DeleteChecked();
  int GetRowCount() const;
  COrderEntryRec* GetRow(int nIndex) const;
  CLombReportCtrl* GetGrid() const { return m_pGrid; }
  void SetKeepRows(BOOL bKeep);
  // Order-bucket files: every row's order into the file; the rows replaced by the file's orders
  // that fit the bar's kind, name a known symbol and an account of the active service (the
  // number added, -1 when the file cannot be read, its reason shown).
  BOOL SaveBucket(const CString& strPath);
  int LoadBucket(const CString& strPath);
  // Whether a bucket file's order is one for this view: the kind the bar's form orders.
  virtual BOOL TakesBucketOrder(const COrder& order) const;
  // Adds the kept orders this view takes, on the active service's accounts and with symbols the
  // quotes know, as rows; the number added.
  int AddBucketOrders(std::vector<COrder>& orders);
  // Every row's order in the order that adding them again one by one gives the grid back as it
  // stands: top to bottom where a new row goes to the bottom, the last row first in a grid that
  // puts a new row at the top.
  virtual std::vector<COrder> OrdersToKeep() const;
  // Whether AddOrder puts a new row at the top (this grid) or at the bottom (grids of their own
  // rows that append).
  virtual BOOL PutsNewRowsFirst() const { return TRUE; }
  // Section "Orders" of the settings, one "Order" element per row: storing empties it and writes
  // the rows; loading adds the orders it holds that the view takes (AddBucketOrders).
  void ExchangeOrders(CXTPPropExchange* pPX);
  // A cell changed in place goes into the row's order (a quantity in the cell's unit, a typed
  // limit price, the side, market type, credit type, open/close or time in force), and the row is
  // checked again: its status names a field that does not pass, with what was typed kept.
  BOOL ApplyCellEdit(COrderEntryRec* pRow, int nItem);
  // The rows' last prices from the quotes.
  virtual void RefreshLastPrices();
  // What a click on a row's cell readies before the cell is edited: the credit choices of the
  // row's account, the quantity and price pickers of the row's kind. Also run by a click.
  virtual void PrepareCell(COrderEntryRec* pRow, int nItem);
  // Starts editing the row's cell and opens its picker as its drop-down button does; the picker
  // (NULL when the cell has none or it offers nothing).
  CLombPicker* OpenCellPicker(COrderEntryRec* pRow, int nItem);
  // A row's own button: delete (after asking) or send the row alone. TRUE when it did something.
  virtual BOOL RunRowButton(COrderEntryRec* pRow, UINT nCommand);
  // The Delete key on the grid's focused row deletes it, after asking.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The picker type a row's quantity or price cell takes (-1: no picker of that cell).
  static int VolumePickerType(const COrder& order);
  static int PricePickerType(const COrder& order);
  // A row's price cell chose another price type (already in the row's order).
  virtual void OnRowPriceTypeChanged(COrderEntryRec* /*pRow*/) {}

 protected:
  // The view's rows show last prices: RefreshLastPrices runs every second on this timer from
  // the view's creation to its end. Called before the window is made.
  void RefreshLastPricesEvery(UINT_PTR nTimerId) { m_nLastPriceTimer = nTimerId; }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnTradeBarMessage(WPARAM, LPARAM);
  // An option button of a row's price cell chose a limit or a market price.
  afx_msg LRESULT OnSpinChoiceChanged(WPARAM, LPARAM);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // A quote of a symbol changed (the stock manager's notice): the rows' last prices follow.
  afx_msg LRESULT OnQuoteNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCheckAllButton() { CheckAll(); }
  afx_msg void OnUncheckAllButton() { UncheckAll(); }
  afx_msg void OnSendButton() { SendChecked(); }
  afx_msg void OnSidePriceButton() { PriceAllRows(); }
  afx_msg void OnDeleteButton() { DeleteChecked(); }
  afx_msg void OnLoadButton();
  afx_msg void OnSaveButton();
  // The bucket file the user picks in the bucket folder; empty when cancelled.
  CString ChooseBucketFile(BOOL bOpen);
  DECLARE_MESSAGE_MAP()

 private:
  UINT_PTR m_nLastPriceTimer = 0;

 protected:
  // The grid's columns, built when the view is made.
  virtual BOOL CreateColumns();
  // The plain columns of the rows built from a cell factory (check, account, kind, side,
  // symbol, quantity, price, last result), for derived grids that add their own.
  BOOL CreatePlainColumns();
  // The choices of a row's credit cell: cash, and margin and short for a credit account.
  void SetCreditChoices(const COrder& order);
  // The column's drop-down picker (NULL when none).
  CLombPicker* ColumnPicker(int nItem) const;
  afx_msg LRESULT OnRowButton(WPARAM wParam, LPARAM lParam);
  // A click on a cell with a drop-down opens it once the click is over (wParam the item,
  // lParam the row's index).
  afx_msg LRESULT OnOpenCellPicker(WPARAM wParam, LPARAM lParam);
  // Whether the row's cell of that item picks from a drop-down.
  BOOL HasCellPicker(COrderEntryRec* pRow, int nItem);
  // The account column shows only with two accounts or more of the grid's kind to choose from
  // (the grids whose columns say so).
  void ShowAccountColumn();
  BOOL m_bAccountByCount = FALSE;
  static constexpr UINT kMsgRowButton = WM_APP + 0x54;
  static constexpr UINT kMsgOpenCellPicker = WM_APP + 0x55;
  void Layout(int cx, int cy);
  void Refresh();
  // A checked copy of an order that passes CheckStockOrder (CheckFutOptOrder) as a new row;
  // FALSE when the check or the row fails (*pAddFailed says which, when given).
  BOOL AddCheckedCopy(const COrder* pOrder, BOOL* pAddFailed = nullptr);
  // The grid's rows back in the order they came in (no column sorts them).
  void ResetGridSort();
  // Whether "keep rows" is ticked: rows that went out stay.
  BOOL KeepsRows() const;
  // Takes the row out of the grid once the user agrees; TRUE when it went.
  BOOL DeleteRowAsked(CXTPReportRecord* pRow);
  // The column of that item offers the two sides, buy and sell.
  void OfferSides(int nItem);
  // The grid's notice of a changed cell or a pressed cell button: the notice, with the row it is
  // about in *ppRow (NULL when none); NULL for any other notice.
  static const XTP_NM_REPORTRECORDITEM* GridCellNotice(LPARAM lParam, COrderEntryRec** ppRow);
  // Every row's last price, by the view's reading of an order's quote.
  void RefreshLastPricesBy(const std::function<double(const COrder&)>& priceOf);
  // What a row's order takes when it has none: the day's condition; a Hong Kong order also an
  // enhanced limit order type unless at-auction, and prices to the thousandth; then the view's
  // completion of an order (PrepareOrder: exchange and market, name, decimals).
  static void DefaultRowOrder(COrder& order);

  // One line of the program log for a refused send: the tag names the check ("CHECK_SEL" no
  // row chosen, "CHECK_STOP" trading stopped, "CHECK_BS" no side, "CHECK_PRICE", "CHECK_VOL",
  // "CHECK_ZERO" an emerging-board quantity that is no whole lot), the text is what the row says.
  static void LogRefusal(LPCSTR pszTag, const CString& strText);
  // The tag of a refusal of the order's fields.
  static LPCSTR RefusalTag(const OrderCheck& check, const COrder& order);
  // The grid's own checks before an order goes out, in their order: a side, a price where the
  // order's kind needs one, a quantity, whole units of it, and (sending the checked rows) an
  // emerging-board quantity of whole lots from a lot up. The first failure's message and tag; a
  // message of 0 when the order passes them.
  struct SendRefusal {
    UINT nText = 0;
    LPCSTR pszTag = nullptr;
  };
  static SendRefusal FirstSendRefusal(const COrder& order, BOOL bChecked);
  // A refused send: the row says why, the log has it, the row takes the focus (bFocus) and a
  // message box on top of every window says it.
  void RefuseSend(COrderEntryRec* pRow, const CString& strText, LPCSTR pszTag, BOOL bFocus);
  // Button 752: FALSE in the grids without it (the Hong Kong grids place their own).
  BOOL m_bSidePriceOffered = TRUE;
  BOOL m_bSidePriceShown = TRUE;
  // The stock grid's own columns stand: the trade type shows and hides them.
  BOOL m_bStockColumns = FALSE;
  void ApplyTradeTypeColumns();
  CButton m_sidePrice;

  CLombReportCtrl* m_pGrid = nullptr;
  CButton m_keep, m_checkAll, m_uncheckAll, m_send, m_delete, m_load, m_save;
  CBrush m_keepBrush;
  COLORREF m_keepColour = CLR_INVALID;
};

// The quote fields a price picker shows: the five bid prices and their volumes, the five asks
// and theirs, then the limit up, the limit down and what follows (the previous close).
class CStockKey;
struct PricePickerFields {
  std::vector<int> bidPrices, bidVolumes, askPrices, askVolumes, limits;
};
// Fills the picker from the key's quote: "price;volume" texts of the bids and asks, the limit
// texts ("--": none) and the key's price list as "name;price" rows inside the limits; 0 without
// a picker or a key.
int FillPricePicker(CLombPricePicker2* pPicker, CStockKey* pKey, const PricePickerFields& fields);

// The last price of the first of the quote ids that the quotes know (the reference before the
// first deal; 0 without a quote); pName gets the stock's name when given.
double QuotedLastPrice(const std::vector<CString>& ids, CString* pName = nullptr);

// The limit price of a pair of futures or options legs from each leg's price on the book on its
// own side: a spread (deal type 6) the second less the first; a combination (deal type 3) their
// sum when both legs trade on the same side, else the second less the first; 0 for other deal
// types or when a leg has no price.
double TwoLegFitPrice(int nDealType, const CString& strFirst, const CString& strSecond, int nSide1, int nSide2);

// CViewTradeMFutOpt: the multi-row view of futures and options orders (the bar's futures and
// options form); its rows are checked and sent by the futures rules.
class CViewTradeMFutOpt : public CViewTradeM {
  DECLARE_DYNCREATE(CViewTradeMFutOpt)
 public:
  CViewTradeMFutOpt();
  // Button 752: every row a market order (an order for the day becomes fill-or-kill's
  // immediate-or-cancel, as the market takes no day order).
  int PriceAllRows() override;

 protected:
  BOOL CreateColumns() override;
  BOOL TakesLayout(COrderEntryRec::Layout layout) const override { return layout == COrderEntryRec::Layout::FutOpt; }
};
