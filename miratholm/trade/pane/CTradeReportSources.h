// The data sides of the trade report pane's two grids. A grid runs in virtual mode: it holds one
// row record (CTradeReportRecords.h) and a row count, and its source answers for each row. A
// source keeps the trade API's answer to its grid's query (the records stay inside the answer),
// one state per record (checked, the record, its order read once when the record came, the
// order's number and time, the newest-row mark),
// a sort index, and for futures and options the display rows (a two-leg order takes two). A push
// naming one order merges the service's answer for that order: a known order is updated in its
// row, a new one becomes the first row. One source per market (0 Taiwan stocks, 1 futures and
// options, 2 Hong Kong and overseas) and grid.
//
// UI thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportColumns.h"
#include "miratholm/trade/pane/CTradeReportSortKeys.h"

class CLombReportCtrl;
class CStockTradeRec;
class CTradeReportController;
class CXTPReportColumn;
class ITSResult;
struct YorvP_RECORD;

// The order of a row: a copy, and the leg the row shows (1 for a two-leg order's second row).
struct CTradeReportRowOrder {
  int nSub = 0;
  COrder order;
};

class CTradeReportSource {
 public:
  CTradeReportSource(CLombReportCtrl* pGrid, CTradeReportController* pController, int nMarket, bool bFills);
  virtual ~CTradeReportSource();
  CTradeReportSource(const CTradeReportSource&) = delete;
  CTradeReportSource& operator=(const CTradeReportSource&) = delete;

  int GetMarket() const { return m_nMarket; }
  bool IsFills() const { return m_bFills; }
  CLombReportCtrl* GetGrid() const { return m_pGrid; }
  const CTradeReportColumnTable& GetColumnTable() const { return TradeReportColumns(m_nMarket, m_bFills); }
  // Changes with every change of the rows (their count, order, values or marks).
  unsigned GetGeneration() const { return m_nGeneration; }

  // Takes a finished query's answer: the rows are rebuilt from it (TRUE with rows shown). An
  // answer that does not read as the grid's records empties the grid.
  virtual BOOL ParseResult(ITSResult* pResult);
  // Merges one order record pushed or asked for alone: 1 its row took it, 2 it became the first
  // row, 0 it does not read as this grid's order.
  int Merge(const YorvP_RECORD* pRecord);
  // The service's answer for one order (asked by the controller) merged: as Merge, -1 without an
  // answer; *pNumber (when given) takes the merged order's number.
  int MergeResult(ITSResult* pResult, const CString& strOrderNo, std::string* pNumber = nullptr);
  // Empties the rows and leaves virtual mode.
  void Clear();
  // Shows no rows while a new answer is awaited; the rows and the sort stay for the answer.
  void Blank();

  int GetCheckColumnIndex() const { return GetColumnTable().nCheck; }
  // A header click: the column to sort by (columns that do not sort leave it); 1.
  virtual int SetSortColumn(CXTPReportColumn* pColumn);
  int GetSortColumn() const { return m_nSortColumn; }
  // Sorts by the sort column in the header's direction (none: the answer's order, newest first).
  virtual void Sort();

  int GetRowCount() const;
  // The colour band of a grid row: the row itself, but for a source that shows an order on two
  // rows the order's place (in the sort when one is in force), so both rows of a two-leg order
  // share a band; -1 for none.
  int GetBandPosition(int nRow) const;
  std::optional<CTradeReportRowOrder> GetOrderAt(int nRow) const;
  // The order a row shows, kept by the source (valid until the rows change), and its leg; NULL
  // outside the rows. A painted row reads its cells from it without a copy.
  const COrder* OrderOfRow(int nRow, int* pSub = nullptr) const;
  // The row showing that order number (its first row), -1 none.
  int FindRow(const CString& strOrderNo) const;
  BOOL IsRowChecked(int nRow) const;
  // Whether a row can be checked: a working order's own row (a second leg's row, a filled or
  // cancelled order's cannot; their checks neither change nor count).
  BOOL IsRowCheckable(int nRow) const;
  void SetRowChecked(int nRow, BOOL bChecked);
  // bWhich 0 all, 1 none, 2 the buys, 3 the sells.
  void CheckRows(int nWhich);
  // The orders of the checked rows, in row order.
  std::vector<COrder> CollectCheckedOrders() const;
  // The in-cell buttons of a row (command, caption): those of a working order's cancel, change
  // and change-price its service allows it.
  std::vector<std::pair<int, CString>> GetCellButtons(int nRow) const;
  // The in-cell buttons a row shows (command, caption), each with whether it is enabled (those
  // GetCellButtons gives): an order's row shows all of its market's buttons, the ones its
  // service does not allow disabled (a second leg's row all of them); fills show none.
  std::vector<std::pair<int, CString>> GetShownCellButtons(int nRow, std::vector<bool>* pEnabled) const;
  // The detail button of an order's row (its own row, of a stock or futures and options order
  // whose status is plain text): command 6914.
  std::vector<std::pair<int, CString>> GetDetailButtons(int nRow) const;
  // The command of the button under x in a row's button cell that starts at nCellLeft, 0 none;
  // nItem names the cell (the order buttons by default, or the detail button).
  int HitCellButton(int nRow, int nCellLeft, int x) const { return HitCellButton(nRow, GetColumnTable().nButtons, nCellLeft, x); }
  int HitCellButton(int nRow, int nItem, int nCellLeft, int x) const;
  // Whether a cell acts on a click: the status cell of an order's row whose status is a link
  // (not plain text).
  BOOL IsActionCell(int nItem, int nRow) const;

  // Newest-row marks: the rows whose orders are newer than *pLast are marked (and *pLast moves to
  // the newest); TRUE when any was. ClearMarks unmarks those not newer than the threshold.
  BOOL MarkNewest(long long* pLast);
  void MarkOrder(const CString& strOrderNo, long long* pLast);
  void ClearMarks(long long threshold);
  BOOL IsRowMarked(int nRow) const;
  int GetMarkedRow() const;

  // The shown rows again (after a change): a new row record for the count, the grid repainted.
  void ShowRows();

 protected:
  struct RowState {
    int nChecked = 0;
    const YorvP_RECORD* pRecord = nullptr;
    COrder order;  // the record read (a row is drawn, checked and sorted from it)
    std::string number;
    long long seq = 0;
    bool bTwoLegs = false;
    bool bMarked = false;
  };
  // The state of a display row and the leg it shows; FALSE outside the rows.
  bool StateOfRow(int nRow, size_t* pState, int* pSub) const;
  bool Import(const YorvP_RECORD* pRecord, COrder* pOrder) const;
  RowState MakeState(const YorvP_RECORD* pRecord) const;
  void RebuildDisplayRows();
  // A new row record of the source's class over a new order.
  virtual CStockTradeRec* MakeRecord() = 0;
  bool HasDisplayRows() const { return m_nMarket == 1; }
  bool StillWorks(const COrder& o) const;

  CLombReportCtrl* m_pGrid;
  CTradeReportController* m_pController;
  int m_nMarket;
  bool m_bFills;
  ITSResult* m_pHeld = nullptr;
  std::vector<std::unique_ptr<YorvP_RECORD>> m_pushed;  // the records merged since the answer
  std::vector<RowState> m_states;                       // natural order: the newest push first
  std::vector<std::pair<int, size_t>> m_display;        // futures and options: (leg, state)
  std::vector<size_t> m_sort;                            // states in sort order; empty: natural
  int m_nSortColumn = -1;
  unsigned m_nGeneration = 1;
};

#define TRADE_REPORT_SOURCE(Name, market, fills)                                       \
  class Name : public CTradeReportSource {                                              \
   public:                                                                              \
    Name(CLombReportCtrl* pGrid, CTradeReportController* pController)                   \
        : CTradeReportSource(pGrid, pController, market, fills) {}                      \
                                                                                        \
   protected:                                                                           \
    CStockTradeRec* MakeRecord() override;                                              \
  };
TRADE_REPORT_SOURCE(CStockOrderSource, 0, false)
TRADE_REPORT_SOURCE(CFutOptOrderSource, 1, false)
TRADE_REPORT_SOURCE(COverseasOrderSource, 2, false)
TRADE_REPORT_SOURCE(CStockMatchSource, 0, true)
TRADE_REPORT_SOURCE(CFutOptMatchSource, 1, true)
TRADE_REPORT_SOURCE(COverseasMatchSource, 2, true)
#undef TRADE_REPORT_SOURCE

// The commands of a stock order's row buttons, in their order: 6901 cancel, 6902 change the
// quantity, 6903 change the price, each as the order's service allows it.
std::vector<int> StockOrderCommands(const COrder& o);
// The same for a futures or options order.
std::vector<int> FutOptOrderCommands(const COrder& o);

// The rows of an answer in their natural order (indices into the answer) by the records' times:
// newest first; among equal times the later record first, but the day's Hong Kong orders in the
// answer's order. The rows `first` marks come before all others, ordered the same way.
std::vector<size_t> TradeReportNaturalOrder(int nMarket, bool bFills, const std::vector<long long>& times,
                                            const std::vector<bool>& first = {});

// The source of a market's grid; NULL for another market.
std::unique_ptr<CTradeReportSource> MakeTradeReportSource(int nMarket, bool bFills, CLombReportCtrl* pGrid,
                                                          CTradeReportController* pController);
