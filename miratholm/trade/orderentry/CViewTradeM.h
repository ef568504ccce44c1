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
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CButton.h"

class CLombReportCtrl;
class CXTPReportRecord;
struct XTP_NM_REPORTRECORDITEM;

constexpr UINT kMultiGridId = 6947;
constexpr UINT kMultiKeepId = 730;
constexpr UINT kMultiCheckAllId = 750;
constexpr UINT kMultiUncheckAllId = 751;
constexpr UINT kMultiSendId = 753;
constexpr UINT kMultiDeleteId = 754;
constexpr UINT kMultiLoadId = 758;
constexpr UINT kMultiSaveId = 759;
constexpr int kTradeBarAddOrder = -2;
constexpr int kTradeBarAddOrders = -14;

// One order row of the grid: check, account, kind, side, symbol, quantity (lots, shares or
// contracts: changed in place), price (a limit price changed in place, or market) and the row's
// last result. The row owns its order.
class COrderEntryRec : public CStockTradeRec, public ILombSpinTable {
  DECLARE_DYNAMIC(COrderEntryRec)
 public:
  // The price arrows step along the symbol's tick ladder (its quote), a quantity by one.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  enum { kCheck = 0, kAccount = 2, kKind = 3, kSide = 5, kSymbol = 7, kVolume = 9, kPrice = 10, kStatus = 13 };
  // Commands of a row's buttons (the grids that give rows a delete and a send button).
  enum : UINT { kCmdDeleteRow = 6905, kCmdSendRow = 6907 };
  COrderEntryRec(COrder* pOrder, BOOL bChecked);
  void SetStatus(const CString& strText);
  CString GetStatus() const;
  BOOL IsRowChecked() const;
  // A cell's text as the grid shows it ("" for no cell).
  CString GetCellText(int nItem) const;
  // The stock's last price, in a row whose grid shows it.
  virtual void SetLastPrice(double /*dPrice*/) {}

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
  template <class TSpin>
  TSpin* AddSpinCell(TSpin* pCell, int nDecimals) {
    pCell->SetDecimals(nDecimals);
    pCell->SetButtonShown(FALSE);
    pCell->SetSpinWithoutButton(TRUE);
    AddItem(pCell);
    return pCell;
  }
  int m_nStatusItem = kStatus;
};

class CViewTradeM : public CViewTrade {
  DECLARE_DYNCREATE(CViewTradeM)
 public:
  CViewTradeM();
  ~CViewTradeM() override;

  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  int GetCheckColumnIndex() const override { return 0; }
  void CheckAll() override;
  void UncheckAll() override;
  // Takes the order over as a new checked row; FALSE (the order deleted) when it cannot.
  virtual BOOL AddOrder(COrder* pOrder);
  // Copies of the orders, each given the first stock (futures) account when it has none.
  virtual BOOL LoadOrders(const std::vector<COrder>& orders);
  // Sends the checked rows; the number that went out.
  int SendChecked();
  // Removes the checked rows; the number removed.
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
  // A quantity (in the form's unit) or limit price changed in the row's cell goes into its order,
  // and the row is checked again (its status names a field that no longer passes).
  BOOL ApplyCellEdit(COrderEntryRec* pRow, int nItem);
  // The rows' last prices from the quotes (a view that shows them asks for the refresh below).
  virtual void RefreshLastPrices() {}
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
  afx_msg void OnCheckAllButton() { CheckAll(); }
  afx_msg void OnUncheckAllButton() { UncheckAll(); }
  afx_msg void OnSendButton() { SendChecked(); }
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
  void Layout(int cx, int cy);
  void Refresh();
  BOOL AddCheckedCopy(const COrder* pOrder);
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
  // enhanced limit order type unless at-auction, and prices to the thousandth.
  static void DefaultRowOrder(COrder& order);

  CLombReportCtrl* m_pGrid = nullptr;
  CButton m_keep, m_checkAll, m_uncheckAll, m_send, m_delete, m_load, m_save;
};

// The last price of the first of the quote ids that the quotes know (the reference before the
// first deal; 0 without a quote); pName gets the stock's name when given.
double QuotedLastPrice(const std::vector<CString>& ids, CString* pName = nullptr);

// CViewTradeMFutOpt: the multi-row view of futures and options orders (the bar's futures and
// options form); its rows are checked and sent by the futures rules.
class CViewTradeMFutOpt : public CViewTradeM {
  DECLARE_DYNCREATE(CViewTradeMFutOpt)
 public:
  CViewTradeMFutOpt();
};
