// CViewTitleReport: the base of every trade and query view that shows its result as a grid (a
// CLombReportCtrl below the title bar). It clears the grid with the orders behind its rows,
// collects the checked rows' orders, runs order commands of rows through one pipeline
// (confirm, prepare, send through the trade API, after-send), exports the grid as CSV, shows
// and hides columns and keeps the grid's column set (order, widths, visibility, sort) with the
// view's settings.
//
// UI thread only.
#pragma once
#include <any>
#include <map>
#include <utility>
#include <vector>

#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CArray.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/CReportSummaryTable.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CPtrArray.h"

class COrder;
class CStockKey;
class CStockTradeRec;
struct CellButtonInfo;
struct XTP_NM_REPORTRECORDITEM;

constexpr UINT kReportGridId = 6947;

// The order behind a row of a virtual grid, as a view hands it to the command pipeline: it
// counts only with status 0.
struct CRowOrderEntry {
  int nStatus = 0;
  COrder order;
};
constexpr UINT WM_LINK_CELL_QUERY = 0x564;

// The view is the host of rows that keep their texts as data in it (IRowDataView): such a row
// is added with its data (AddDataRow) and draws the data of the record shown at its place,
// whatever the sort.
class CViewTitleReport : public CViewTitleBase, public IRowDataView {
  DECLARE_DYNAMIC(CViewTitleReport)
 public:
  CViewTitleReport();
  ~CViewTitleReport() override;

  CLombReportCtrl* GetGrid() const { return m_pGrid; }
  void ClearData() override { ClearGrid(m_pGrid); }
  void DoPropExchange(CXTPPropExchange* pPX) override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  void PaintBackground(CDC* pDC, const CRect& rc) override;

  // ---- Own operations ----
  // The state of a button of a button cell in the column of that item index: 1 shows it
  // framed (UpdateButtonStates); -1 by default.
  virtual int GetButtonState(int nItemIndex, int nButton, const CellButtonInfo* pButton, int nExtra) { return -1; }
  virtual BOOL IsLinkCell(int nItemIndex, int nRow) { return FALSE; }
  virtual BOOL IsTextColumn(int nItemIndex) const { return FALSE; }
  // A cell's text as the CSV file writes it (shown: the grid's text).
  virtual CString GetCsvCellText(int nItemIndex, const CString& shown) const { return shown; }
  virtual void OnInitColumn(CXTPReportColumn* pColumn, int nIndex) {}
  // Removes every row and deletes the orders behind them.
  virtual void ClearGrid(CLombReportCtrl* pGrid);
  // Copies of the checked rows' orders (OwnerRec: the row); FALSE without records.
  virtual BOOL CollectCheckedOrdersEx(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem);
  // The checked rows' own orders (not copies), each with OwnerRec set to its row; FALSE without
  // records. CollectCheckedOrdersTo is the same.
  static BOOL CollectCheckedOrders(CLombReportCtrl* pGrid, CArray<COrder*, COrder*>& orders, int nCheckItem);
  static BOOL CollectCheckedOrdersTo(CLombReportCtrl* pGrid, CArray<COrder*, COrder*>& orders, int nCheckItem) {
    return CollectCheckedOrders(pGrid, orders, nCheckItem);
  }
  // Each order with an OwnerRec that is still one of the grid's rows is copied into that row's
  // own order; FALSE when the grid has no records. With bFree every order is deleted and the
  // array emptied, whatever the result.
  static BOOL CopyOrdersToRecords(CLombReportCtrl* pGrid, CArray<COrder*, COrder*>& orders, BOOL bFree);
  // The same for one order, which is then deleted.
  static BOOL CopySingleOrderToRecord(CLombReportCtrl* pGrid, COrder* pOrder);
  // A copy of the order behind the notified row (its row, else its item's record; in virtual
  // mode the view's row data); an empty order when there is none.
  void GetRowOrderCopy(COrder& out, const XTP_NM_REPORTRECORDITEM* pNotify);
  virtual int MapCommandToAuthOption(UINT nCommand) const;
  // The command of the checked-rows pipeline; (0, FALSE) here.
  virtual std::pair<UINT, BOOL> GetCheckedCommand() { return {0, FALSE}; }
  // The command of a row notification: the point's x (a button's id), valid for order commands.
  virtual std::pair<UINT, BOOL> GetRowCommand(const XTP_NM_REPORTRECORDITEM* pNotify);
  // 7 goes on; any other value ends the pipeline with it.
  virtual int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) { return 0; }
  // 8 goes on with the final orders.
  virtual int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) { return 9; }
  // Sends copies of the orders; each order gets its copy's result back (the sent mark, its
  // number or the reason it was refused). SendOrder's answer and its out value.
  virtual std::pair<BOOL, int> SendOrders(UINT nCommand, std::vector<COrder>& orders);
  // After the send: bSent and nOut are SendOrder's answer and out value.
  virtual int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) { return 2; }
  // The follow-up of a send the desktop's views share: no orders 2; with both results set, the
  // desktop shows its after-order view of the first order (kMsgOrderSent): 1, or 4 when the
  // owner is no desktop with such a place or there is no frame; otherwise, when an order went
  // through (its sent mark), the first order's account is selected and the view queries
  // again: 1.
  int FollowUpSend(std::vector<COrder>& orders, BOOL bSent, int nOut);

  // The pipeline over one row's order (5: no order, 6: no valid command) or the checked rows.
  int RunOrderCommand(const XTP_NM_REPORTRECORDITEM* pNotify);
  // Before a button cell's notification runs: every button of the notified cell is framed
  // exactly when bFrame is set, bPlain is not and GetButtonState says 1; the button under the
  // notification point's x makes the point (its id, 0), the command the pipeline reads. FALSE
  // when the notified cell is no button cell.
  BOOL UpdateButtonStates(XTP_NM_REPORTRECORDITEM* pNotify, int nExtra, BOOL bPlain, BOOL bFrame);
  // A row button of the grid (1376) runs its order command.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  int RunCheckedOrderCommand(int nCheckItem);
  // The column builders' end: OnInitColumn for every column.
  void InitColumns();
  // In order, each (item index, visible) pair; the first missing column ends the walk.
  void ApplyColumnVisibility(const std::vector<std::pair<int, BOOL>>& columns);
  void ShowColumnForAccounts(int nItemIndex);
  // Raises each captioned column to its widest cell text and its caption.
  void WidenColumnsToContent();
  // The grid as CSV text: a header line of the listed visible columns (with the symbol code after
  // the extra column), one line per row and one for its first child; FALSE (nothing built) when
  // a row lacks an item of a listed visible column.
  BOOL BuildCsvText(const std::vector<int>& columns, int nExtraItem, CString& out);
  // Asks for a file and writes the CSV text there.
  BOOL ExportRowsToCsv(const std::vector<int>& columns, int nExtraItem);
  // The view's summary table (list 1203), made in its constructor by a view that shows one;
  // its list window is made with the view's and painted by the view.
  CReportSummaryTable* EnsureSummaryTable();
  CReportSummaryTable* GetSummaryTable() const { return m_pSummary.get(); }
  // A row of the grid whose cells draw their texts from the data the view keeps for it.
  void AddDataRow(CXTPReportRecord* pRecord, std::any data);
  // The data of the record shown at row nRow of the grid (empty for a row without any).
  std::any GetRowData(int nRow) override;
  // ---- Virtual grids: one record serves every row, the view keeps the rows ----
  // The row data behind a row (a CRowOrderEntry where the row shows an order); empty here.
  virtual void GetRowOrder(std::any& out, int nRow) { out.reset(); }
  virtual BOOL IsRowChecked(int nRow) { return FALSE; }
  // The position in the view's rows of a drawn row (or its parent row); -1 here.
  virtual int GetVirtualRowPosition(CXTPReportRow* pRow) { return -1; }
  virtual void GetCellText(CString& out, int nRow, int nItemIndex) { out = " "; }
  virtual int GetVirtualRowCount() { return 0; }
  // A button's state from the row's order holder (UpdateButtonStatesVirtual); -1 here.
  virtual int GetButtonStateV(int nItemIndex, int nButton, const CellButtonInfo* pButton, std::any holder) { return -1; }
  // Copies of the orders of the checked rows whose holder has an order of status 0; FALSE
  // without records.
  virtual BOOL CollectCheckedOrdersVirtual(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem);
  // UpdateButtonStates for a virtual grid: the states come from GetButtonStateV with the
  // notified row's holder.
  BOOL UpdateButtonStatesVirtual(XTP_NM_REPORTRECORDITEM* pNotify, BOOL bPlain, BOOL bFrame);
  // The virtual grid as CSV text: the header as BuildCsvText, one line per record index from
  // GetCellText, the extra field GetCellText of item 50; no child lines.
  BOOL BuildRecordsCsvText(const std::vector<int>& columns, int nExtraItem, CString& out);
  BOOL ExportRecordsToCsv(const std::vector<int>& columns, int nExtraItem);
  // ---- Quotes of the rows' symbols ----
  // Subscribes the comma-separated symbols at the quote service for the length of the call and,
  // for each in turn, holds it in the trade API's key pool (with the pool flag) and brings the
  // price cells of its rows up to date (UpdateQuoteCells). Nothing for an empty text.
  void RefreshQuoteColumns(const CString& strSymbols, int nPoolFlag, int nPriceItem);
  // The rows of the symbol's pooled key: a futures or options row asks UpdateFutOptRowQuote,
  // any other row of the symbol gets the price now as its RTPrice and in its number cell at
  // nPriceItem; AfterRowQuoteUpdate adds its say; a virtual grid asks UpdateVirtualRowQuote per
  // row. Redraws and answers TRUE when anything changed (also through pChanged).
  BOOL UpdateRowsQuote(const CString& strSymbol, int nPriceItem, CLombReportCtrl* pGrid, BOOL* pChanged);
  virtual BOOL UpdateQuoteCells(const CString& strSymbol, int nPriceItem) {
    return UpdateRowsQuote(strSymbol, nPriceItem, m_pGrid, nullptr);
  }
  virtual BOOL UpdateVirtualRowQuote(CStockKey* pKey, int nRow) { return TRUE; }
  virtual BOOL UpdateFutOptRowQuote(CStockKey* pKey, CStockTradeRec* pRow) { return FALSE; }
  virtual BOOL AfterRowQuoteUpdate(COrder* pOrder, CStockTradeRec* pRow, CStockKey* pKey) { return TRUE; }
  // The rows' symbols hold entries of the trade API's key pool, released when the grid is
  // cleared (a futures or options pair's second symbol too).
  void SetPooledKeys(BOOL bPooled) { m_bPooledKeys = bPooled; }

  // The market and exchange lists emptied, their records deleted.
  void ClearMarketInfo();
  // The active service's currencies into the currency list (nothing without an active service).
  void LoadCurrencies();
  // The name of the first listed currency of that code (compared byte by byte); the code itself
  // and FALSE when none is listed.
  BOOL GetCurrencyName(const CString& strCode, CString& strName) const;
  void ClearCurrencies();
  BOOL AddSymbol(const CString& strSymbol);
  BOOL HasSymbol(const CString& strSymbol) const { return m_symbols.count(strSymbol) != 0; }
  void ClearSymbols() { m_symbols.clear(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnLinkCellQuery(WPARAM, LPARAM);
  // A click on the check column's header checks every row, the next one none.
  afx_msg LRESULT OnHeaderClick(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void LayoutGrid();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CLombReportCtrl* m_pGrid;
  std::unique_ptr<CReportSummaryTable> m_pSummary;
  std::map<CString, int> m_symbols;
  // The data of the grid's rows that keep theirs here, by record; emptied with the grid.
  std::map<const CXTPReportRecord*, std::any> m_rowData;
  // The rows' symbols hold key-pool entries (SetPooledKeys).
  BOOL m_bPooledKeys = FALSE;
};

// Deletes every order of the array and empties it.
void FreeOrderArray(CPtrArray& orders);
// Appends a copy of every source order; FALSE (the copies made deleted) when one fails.
BOOL CopyOrderArray(const CPtrArray& source, CPtrArray& target);
// One CSV field after the text so far: at a line's start the field as it is ("" is a blank),
// else after "," (",\t" for a text field). A line break inside the field becomes a blank.
void AppendCsvField(CString& text, const CString& field, BOOL bText);
// The path for an export: the chosen name with ".csv" unless it ends so (any case); the dialog
// (titled szTitle, else "Open" or "Save As") starts in the last export's folder, else in the
// user's documents folder, and the folder is kept as the next export's start. Empty on cancel and while
// another modal dialog is up (the user is told).
enum : UINT { kStrSaveFileTitle = 57650, kStrOpenFileTitle = 57651 };
CString ChooseExportFile(CWnd* pParent, BOOL bOpen = FALSE, LPCSTR szDefExt = "*.csv", LPCSTR szTitle = nullptr,
                         LPCSTR szFileName = nullptr, LPCSTR szFilter = "CSV File (*.csv) |*.csv||",
                         DWORD dwFlags = 0x206);
// Writes an export's text ("\n" a line) to path in the program's code page, with no byte-order
// mark and "\r\n" a line; a file that cannot be written is told to the user. FALSE then.
BOOL WriteExportFile(CWnd* pParent, const CString& path, const CString& text);
