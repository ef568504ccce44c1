// CStockTradeRec: the row of every trade and query grid. A row owns one order of the trade API
// (deleted with the row) and the cells built from it; it colours itself by the trade service's
// row colouring (by side, or alternating bands) and builds caption=value texts of chosen
// columns. The record classes of the query views derive from it and fill their cells once, in
// their constructors.
#pragma once
#include <any>
#include <climits>
#include <vector>

#include "miratholm/trade/grid/TradeRow.h"
#include "platform/xtp/CXTPReportRecord.h"

class COrder;
class CXTPReportControl;
class CXTPReportRecordItem;
class CXTPReportRow;

// A host whose grid draws its rows from data it keeps (virtual mode): the data of a row index,
// empty when it has none.
class IRowDataView {
 public:
  virtual ~IRowDataView() = default;
  virtual std::any GetRowData(int nRow) = 0;
};

// The report panes whose grids run in virtual mode: the trade report pane, or the quick report
// in its place.
class IReportPaneHost {
 public:
  virtual ~IReportPaneHost() = default;
  virtual BOOL IsQuickReportPane() const = 0;
};

class CStockTradeRec : public CXTPReportRecord, public ITradeRow {
  DECLARE_DYNAMIC(CStockTradeRec)
 public:
  CStockTradeRec() = default;
  ~CStockTradeRec() override;

  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override {
    ApplyRowMetrics(pDrawArgs, pItemMetrics);
  }
  // The text of a cell of a view that keeps its rows as data (its host, the view): empty here.
  virtual CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) { return CString(); }
  // The text of a cell of a report pane's row (trade report, quick report): empty here; the
  // panes' records give the row's own.
  virtual CString GetTradeReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) { return CString(); }
  virtual CString GetQuickReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) { return CString(); }
  // The hook of the parent's kind: a view that keeps its rows as data, a quick report pane or a
  // trade report pane; FALSE for any other parent.
  BOOL GetVirtualCellText(CWnd* pParent, CXTPReportRow* pRow, int nItem, CString* pOut) override;

  // One column of a caption=value text: the column's item index, whether the value is the
  // order's symbol, and the texts to use when the caption or the value is empty.
  struct ColumnRequest {
    int nItemIndex;
    bool bUseSymbol;
    CString strCaption;
    CString strValue;
  };
  // "caption=value,caption=value" of the requested columns (commas taken out of both); the
  // no-value text without requests, grid or columns, or when a column has no cell.
  virtual CString BuildColumnValueText(const std::vector<ColumnRequest>& requests, CXTPReportControl* pGrid);
  virtual COLORREF GetSideBackColor() const;
  virtual COLORREF GetRowBackColor(int nPosition) const;

  // The order is the row's from now on (a previous one is not deleted).
  void SetOrder(COrder* pOrder) override {
    m_pOrder = pOrder;
    m_bOwnsOrder = true;
  }
  COrder* GetOrder() const override { return m_pOrder; }
  // A second-leg row under its parent shows the parent's order and never deletes it.
  void SetBorrowedOrder(COrder* pOrder) {
    m_pOrder = pOrder;
    m_bOwnsOrder = false;
  }
  void SetExtraData(const std::any& value) { m_extra = value; }
  std::any GetExtraData() const { return m_extra; }
  void SetSelectedMark(BOOL b) { m_bSelected = b != FALSE; }
  BOOL IsSelectedMark() const { return m_bSelected; }
  void SetMaxVolume(int n) { m_nMaxVolume = n; }
  int GetMaxVolume() const { return m_nMaxVolume; }
  void SetPriceSeeded(BOOL b) { m_bPriceSeeded = b != FALSE; }
  BOOL IsPriceSeeded() const { return m_bPriceSeeded; }

  // The row's colour position: for a row under a parent row, where the first row of its record
  // stands among its siblings; otherwise its own index; -1 for none.
  static int GetRowPosition(CXTPReportRow* pRow);
  // The row colouring of the active trade service (row background).
  void ApplyRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // The row colouring of rows in main-frame panes: the text in the grid window's scheme colour 21
  // and the bands in its colours 58 and 59; without a scheme, ApplyRowMetrics.
  void ApplySchemeRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);

 protected:
  // The colour band of a row (its position as GetRowPosition gives it by default); a record
  // that shows one order on several rows gives them the order's band.
  virtual int GetBandPosition(CXTPReportRow* pRow) { return GetRowPosition(pRow); }

  COrder* m_pOrder = nullptr;
  bool m_bOwnsOrder = true;
  std::any m_extra;
  bool m_bSelected = false;
  int m_nMaxVolume = INT_MAX;
  bool m_bPriceSeeded = true;
};

// Text colours by side / by order type, when the order's trade service colours rows by side
// texts (row colouring 1).
void ApplySideTextColor(CXTPReportRecordItem* pItem, const COrder* pOrder, BOOL bSecondLeg);
void ApplyOTTextColor(CXTPReportRecordItem* pItem, const COrder* pOrder);
// "%f" for negative decimals, else "%.<n>f".
CString MakeDecimalFormat(int nDecimals);
// The texts of a trade type and of an order's price type.
CString GetTradeTypeText(int nTT);
CString GetPriceTypeText(const COrder* pOrder);
// The side text of an order ("" for none).
CString GetSideText(int nBS);
// The time-in-force text of a condition character.
CString GetCondText(int nCond);
// The order type text (cash, margin, short, day trade) of an order type.
CString FormatOTString(int nOT);
