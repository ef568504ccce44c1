// CHolmAccountView: what every account view of the brokerage edition does on the report-grid
// view. A view shows the answer of one brokerage query for the account of its combo: the query
// button builds the request (a MIX query by its id and positional values, or a dedicated
// request), the answer is kept as its text with the account it was asked for (the data
// account), and the rows are rebuilt from that text whenever the answer or the account changes:
// while the combo selects another account than the data account the grid stays empty, and
// selecting the data account again shows the rows again without a request. A view with a
// result store leaves its last answer with the window that holds it (the trade desktop), one
// entry per view class, so that a view of the class made anew there shows it at once.
//
// Title bar, after the base's account combo and query button: the date pickers (1271, 1272),
// the symbol edit (1121) and, at the right end, the CSV button (745), each where the view has
// it. Under the grid, a view with totals shows the summary list (1203): label and value pairs.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/trade/broker/CDropMenuButton.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CMenu.h"
#include "platform/xml/msxml.h"

class CDealMgr;

class ITSParam;
struct ReportColumnDef;

constexpr UINT kSymbolEditId = 1121;
constexpr UINT kCsvButtonId = 745;
constexpr UINT kSummaryListId = 1203;
constexpr UINT kKindComboId = 671;
constexpr UINT kModeComboId = 672;
constexpr UINT kSideMenuButtonId = 750;
// The side menu's commands: each shows or hides the rows of its side.
constexpr UINT kSideBuysCommand = 37201;
constexpr UINT kSideSellsCommand = 37202;
// The side flags of the side menu.
constexpr int kSideBuys = 1;
constexpr int kSideSells = 2;

// One kept answer of a view class in the window that holds the views.
struct HolmStoredResult {
  CString strAccount;
  CString strAnswer;
  CString strServerTime;
  long nStart = 0, nEnd = 0;
  int nKind = -1;                     // the kind filter's item data
  CString strSymbol;                  // the symbol code the answer was asked for
  std::vector<YorvP_RECORD> records;  // the answer's records, for a view that reads them
  std::vector<CString> answers;       // the accounts' answers of an all-accounts query
  int nSides = kSideBuys | kSideSells;
  CString strRequest;  // the pair the answer is of, for a view that keeps the answer's document
  // The result as the trade API rebuilds it (ITSResult::GetIds and GetStoreText, for
  // YorvPCreateResult); empty for the several answers of an all-accounts query.
  int nId1 = 0, nId2 = 0;
  CString strStoreText;
};

// The stores of the holding windows, one entry per view class (kept while the window lives).
class CHolmResultStore {
 public:
  static void Put(HWND hOwner, LPCSTR pszClass, const HolmStoredResult& entry);
  // FALSE when the window holds no entry of the class.
  static BOOL Get(HWND hOwner, LPCSTR pszClass, HolmStoredResult* pEntry);
  static void Forget(HWND hOwner);
  // The window that keeps a view's entries: its owner, or the owner of the tab container it sits
  // in. Null for a view without an owner.
  static HWND OwnerOf(const CViewBase* pView);
};

class CHolmAccountRec;
class CHolmAccountView : public CViewTitleReport {
  DECLARE_DYNAMIC(CHolmAccountView)
 public:
  CHolmAccountView();
  ~CHolmAccountView() override;

  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  BOOL ReselectOnRefresh() const override { return FALSE; }
  void OnQueryState(int nState) override;
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int UpdateDisplay() override;
  BOOL OnResultHandled(ITSResult* pResult) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override;
  void RecalcTitleLayout(int nMode) override;
  BOOL AutoSizeColumns(BOOL bStretch) override;

  // Shows the kept answer of the class in the holding window; FALSE when there is none or its
  // account is not in the combo.
  virtual BOOL RestoreLastResult();
  // Rebuilds the grid (and the totals) from the kept answer; the number of rows shown.
  virtual int RebuildRows();

  const CString& GetAnswerText() const { return m_strAnswer; }
  const CString& GetDataAccount() const { return m_strDataAccount; }
  BOOL IsDataAccountSelected() const;
  // The dates of the pickers as YYYYMMDD (0 without pickers).
  long GetStartDate() const;
  long GetEndDate() const;
  BOOL SetDateRange(long nStart, long nEnd);
  // The symbol code of the symbol edit: its text up to a "." (a market suffix) or a blank (the
  // name after a resolved code), upper case.
  CString GetSymbolCode() const;
  // A view that resolves its symbol filter: a typed symbol must be one the quotes know; the edit
  // then shows its code and name. TRUE for an empty edit (no filter) and for a known symbol;
  // FALSE, with the edit as typed, for one the quotes do not know.
  BOOL ResolveSymbolInput();
  void SetSymbolText(const CString& strText);
  // The CSV text of the grid (the export button's file content): its shown columns by default.
  virtual BOOL BuildCsv(CString& out);
  CGoxIconButton& GetCsvButton() { return m_csvButton; }
  // The export button's tip text (empty without the button).
  CString GetCsvTip() const;
  CListCtrl* GetSummaryList() { return m_summary.GetSafeHwnd() != nullptr ? &m_summary : nullptr; }
  // The kind filter (combo 671): the selected item's data, -1 without a selection; selecting
  // the item of that data (FALSE when there is none).
  int GetKindItem() const;
  BOOL SelectKindItem(int nData);
  CComboBox& GetKindCombo() { return m_kindCombo; }
  // The mode choice (combo 672, after the kind filter): the same for its items.
  int GetModeItem() const;
  BOOL SelectModeItem(int nData);
  int GetRowCount() const { return m_nRows; }
  BOOL HasAllAccountsItem() const override { return m_bAllAccounts; }
  // The combo's all-accounts item is selected.
  BOOL IsAllAccountsSelected() const;
  // The side menu (button 750): the side flags, and a command of its menu (kSideBuysCommand,
  // kSideSellsCommand) run as if chosen; the only side shown stays shown.
  int GetSideFlags() const { return m_nSides; }
  void RunSideCommand(UINT nCommand);
  // A side ('B', 'S') the side flags show.
  BOOL IsSideShown(int nSide) const;
  // The kind filter passes a credit kind: all, or the kind of the selected item.
  BOOL IsKindShown(int nKind) const;

  // ---- Virtual rows ----
  // A view with virtual rows keeps its rows itself; the grid holds one record that shows the
  // row it is asked for, whose cells are made only then (one stored row at a time). A header
  // click sorts the rows through a sort table of their keys, each taken once; a new answer
  // shows them in stored order again. A row's buttons (a button cell) are its own: the one
  // record shows each row's and a click reaches the view with the row it was made on.
  BOOL HasVirtualRows() const { return m_bVirtualRows; }
  // The stored row a grid row shows.
  int StoredIndexOf(int nRow) const;
  // The record of a stored row, kept while it is the one shown; NULL outside the rows.
  CHolmAccountRec* StoredRowRecord(int nStored);
  // Sorts by the cells of that item: 1 up, -1 down, 0 back to the stored order. Keys compare by
  // kind first (empty, text, number), texts as the code page orders them, numbers by value; a
  // totals row stays last.
  void SortStoredRows(int nItem, int nDirection);

 protected:
  // ---- What a view says of itself ----
  virtual const ReportColumnDef* GetColumnTable(int* pCount) const = 0;
  // The query id of a MIX view; NULL for a dedicated request (BuildRequest).
  virtual LPCSTR GetQueryId() const { return nullptr; }
  virtual void FillParams(ITSParam* pParam) {}
  virtual BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest);
  // Adds the rows of the kept answer (pResult: the live result, NULL for a stored one); their
  // number.
  virtual int AddRows(ITSResult* pResult) = 0;
  // The label and value texts of the summary list, row by row (two pairs a row).
  virtual void GetSummary(std::vector<std::pair<CString, CString>>& pairs) {}
  // Drops what AddRows kept beside the grid.
  virtual void ResetRows() {}
  // The records of a result, for a view whose rows come from the trade API's records rather
  // than the answer's text: they are kept (m_records) and stored with the answer. FALSE for a
  // view that reads the text.
  virtual BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) { return FALSE; }
  // The item index whose column gives way when the columns do not fit.
  virtual int GetGivingColumn() const { return 0; }
  // Virtual rows (m_bVirtualRows): how many rows the view keeps now (after AddRows), and the
  // record of one of them, made anew (the caller owns it). A view that keeps none makes its rows
  // as records in AddRows and the base keeps those.
  virtual int GetStoredRowCount() const { return 0; }
  virtual CHolmAccountRec* MakeStoredRow(int /*nStored*/) { return nullptr; }
  void ClearGrid(CLombReportCtrl* pGrid) override;
  // Virtual rows: the row data and cell texts are those of the stored row a grid row shows.
  void GetRowOrder(std::any& out, int nRow) override;
  void GetCellText(CString& out, int nRow, int nItemIndex) override;
  int GetVirtualRowCount() override { return m_bVirtualRows ? StoredRowCount() : 0; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnAccountChange();
  afx_msg void OnAccountFreeQuery();
  afx_msg void OnKindChange();
  afx_msg void OnModeChange();
  // A new mode shows the kept answer anew (no query).
  virtual void OnModeChanged();
  afx_msg void OnExportCsv();
  afx_msg void OnSideMenu();
  // Shows the side menu at the point (screen) and returns the chosen command (0 for none).
  virtual UINT TrackSideMenu(CMenu* pMenu, CPoint point);
  DECLARE_MESSAGE_MAP()

  // Calls fn with each row of the kept answer, or of every account's answer after an
  // all-accounts query.
  void ForEachAnswerRow(const std::function<void(const MSXML2::IXMLDOMNode&)>& fn) const;

  // Places the grid (and the summary list) under the title row.
  virtual void LayoutView();
  void FillSummaryList();
  HWND GetStoreOwner() const;
  CString GetStoreKey() const { return GetRuntimeClass()->m_lpszClassName; }

  // The query button's checks of the date pickers against the broker's settings of the view
  // (its footer id): how far back the start may lie, how long the span may be. FALSE with the
  // reason shown.
  BOOL CheckDateRules();

  // Features, set by the constructors.
  BOOL m_bDates = FALSE;
  BOOL m_bPickersOnDayBefore = FALSE;  // the pickers open on the day before the market's
  BOOL m_bCheckHistory = FALSE;  // the start no earlier than the broker's months back
  BOOL m_bCheckSpan = FALSE;     // the span no longer than the broker's months
  BOOL m_bSymbol = FALSE;
  BOOL m_bCsv = FALSE;
  BOOL m_bStore = TRUE;
  BOOL m_bQueryOnAccountChange = FALSE;
  // An account change leaves a running query running: its answer is kept, and shows when its
  // account is chosen again.
  BOOL m_bKeepPendingOnAccountChange = FALSE;
  BOOL m_bFutures = FALSE;  // futures accounts (kinds 0 and 2); else stock accounts (0, 1, 4)
  BOOL m_bHKAccounts = FALSE;  // Hong Kong accounts (kinds 0 and 3) instead of stock accounts
  BOOL m_bNoAccount = FALSE;  // the answer is every account's: no account combo, no account asked
  BOOL m_bSummaryWithoutRows = FALSE;  // the summary list shows also when no row is shown
  BOOL m_bNoDataMessage = TRUE;        // a user query's empty answer says so
  // The answer's rows before the view's filters, where AddRows filters them (-1: the rows
  // shown): an answer whose rows the filters hide is not an empty one.
  int m_nAnswerRows = -1;
  BOOL m_bRestoreSymbol = TRUE;        // a kept answer shows as narrowed by its symbol
  BOOL m_bAllAccounts = FALSE;         // the combo offers every account at once
  BOOL m_bAllInOneRequest = FALSE;     // every account goes in one request (else one request each)
  BOOL m_bSideMenu = FALSE;            // the side menu narrows the rows by side
  BOOL m_bResolveSymbol = FALSE;       // the query button asks only for a symbol the quotes know
  BOOL m_bVirtualRows = FALSE;         // the grid shows the view's own rows (see above)
  int m_nSummaryRows = 0;
  // The summary list's column widths, a label and a value column per pair of a row; empty for
  // two pairs a row, 120 pixels a column.
  std::vector<int> m_summaryWidths;
  // The number of pairs in each row of the summary list (empty: as many as the widths hold).
  std::vector<size_t> m_summaryRowPairs;
  // With an odd number of widths, the text of the last column of every row (the values' unit).
  CString m_strSummaryUnit;
  BOOL UnitColumn(size_t nColumn) const;
  // The kind filter's items (text id, data), in order; none: no kind filter.
  std::vector<std::pair<UINT, int>> m_kindItems;
  // The mode combo's items (text id, data), in order; none: no mode combo.
  std::vector<std::pair<UINT, int>> m_modeItems;

  CString m_strAnswer;
  CString m_strServerTime;
  CString m_strDataAccount;
  CString m_strQuerySymbol;  // the symbol code the kept answer was asked for ("" for all)
  std::vector<YorvP_RECORD> m_records;  // the kept answer's records (CopyAnswerRecords)
  std::vector<CString> m_answers;       // the accounts' answers of an all-accounts query
  BOOL m_bAllUserQuery = FALSE;         // the all-accounts query was the user's
  int m_nSides = kSideBuys | kSideSells;
  int m_nRows = 0;
  CDateTimeCtrl m_start, m_end;
  CEdit m_symbolEdit;
  CGoxIconButton m_csvButton;  // the export picture, its tip the export text
  CGoxToolTip m_csvTip;
  CComboBox m_kindCombo;
  CComboBox m_modeCombo;
  CListCtrl m_summary;
  CDropMenuButton m_sideButton;

 private:
  // The grid's one record of virtual rows, and the sort table (stored row indexes in shown
  // order; empty: the stored order).
  void ShowStoredRows();
  int StoredRowCount() const;
  std::vector<int> m_sortTable;
  std::vector<std::unique_ptr<CHolmAccountRec>> m_keptRows;  // the rows a view made as records
  std::unique_ptr<CHolmAccountRec> m_pShownRow;
  int m_nShownRow = -1;
  BOOL MakeAllAccountsRequest(CDealMgr* pDeal, ITSObject* pObject);
  BOOL SelectDataAccount();
  void UpdateSideCaption();
};

// The cells of an account row: a text, a whole number, an amount in hundredths (blank when
// zero with bBlankZero), a price with fixed decimals, a date YYYYMMDD as "%Y/%m/%d".
CXTPReportRecordItem* HolmTextCell(const CString& strText);
CXTPReportRecordItem* HolmIntCell(int64_t nValue);
CXTPReportRecordItem* HolmCentsCell(int64_t nCents, BOOL bBlankZero = FALSE, LPCSTR pszSuffix = "");
CXTPReportRecordItem* HolmPriceCell(double dValue, int nDecimals, BOOL bBlankZero = FALSE);
CXTPReportRecordItem* HolmDateCell(long nDate);
// A cell of a totals row: it sorts below every other row whichever way its column sorts.
CXTPReportRecordItem* HolmTotalCell(const CString& strText);

// A row of an account view: it owns no order; gain cells (bGain) take the colour of the sign
// of the row's gains.
// A text cell that sorts by a code of its own (a market's, a currency's) rather than by the
// name it shows.
class CHolmCodedTextCell : public CXTPReportRecordItemText {
 public:
  CHolmCodedTextCell(const CString& strText, const CString& strCode) : CXTPReportRecordItemText(strText), m_strCode(strCode) {}
  const CString& GetCode() const { return m_strCode; }

 private:
  CString m_strCode;
};

class CHolmAccountRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CHolmAccountRec)
 public:
  CHolmAccountRec() = default;
  void SetGains(int64_t nGains, std::vector<int> gainItems) {
    m_nGains = nGains;
    m_gainItems = std::move(gainItems);
  }
  // A cell's own text colour (a side's colour, a refusal's red).
  void SetItemColor(int nItem, COLORREF color) { m_itemColors[nItem] = color; }
  // The gains, cell colours and row data of another row (a virtual row showing that one).
  void CopyLookOf(const CHolmAccountRec& other);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

 protected:
  int64_t m_nGains = 0;
  std::vector<int> m_gainItems;
  std::map<int, COLORREF> m_itemColors;
};

// The button cell of a grid's one record of virtual rows: it shows the buttons of the row the
// grid hands out (ShowButtonsOf that row's button cell; none for a row without). The one cell
// stands for every row, so where a button sits is worked out from the row under the pointer at
// the press and again at the release, never from the last row drawn, and a release clicks (1376
// to the grid's parent, with that row) only on the row and button that were pressed.
class CHolmRowButtonsItem : public CLombButtonsItem {
 public:
  CHolmRowButtonsItem();
  void ShowButtonsOf(const CLombButtonsItem* pRow);
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl) override;

 private:
  int m_nPressedRow = -1;
};

// The shown order of nCount rows sorted by the cells of that item (rowAt gives a row's record,
// valid until the next call): 1 up, -1 down; empty for 0 (the stored order). Keys compare by
// kind first (empty, text, number), texts as the code page orders them, numbers by value; a
// totals row stays last.
std::vector<int> HolmSortOrder(int nCount, const std::function<const CXTPReportRecord*(int)>& rowAt, int nItem,
                               int nDirection);

// Installs a header of grouped column titles (SetupTreeReportHeader) on an account view's grid,
// with a painter that makes the header as many rows high as the groups are deep; FALSE without
// a grid window.
struct TreeHeaderNode;
BOOL HolmSetupTreeHeader(CXTPReportControl* pGrid, const std::vector<TreeHeaderNode>& nodes);

// The colour of a gain's sign: the trade colours "Buy" above zero, "Sell" below, "BuySellNull"
// at zero.
COLORREF GainColor(int64_t nGains);
// The market text of an answer's market code ("H" listed, "O" over the counter, "R" emerging).
CString HolmMarketText(const CString& strCode);
// The credit kind of an answer's OT code as the views keep it: 0 cash, 1 margin (5), 2 short (6),
// 9 and 15 as they are, anything else cash.
int HolmCreditKind(LPCSTR pszOT);
// The text of a credit kind and a side ('B', 'S'), as the realised-gains views write it.
CString HolmTradeKindText(int nKind, int nSide);

// Makes the view classes of this folder known by name to the desktop.
void RegisterBrokerViewClasses();
