// The edition's historical views: past stock fills and orders and past futures and options
// fills of an account between two dates. Each keeps the records of its last answer (stored
// with the desktop, so a view made anew shows them), narrows them by trade kind without a new
// query, sorts through its column headers and exports its rows.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"

// The stock trade-kind items: 4 every kind, else the rows of that trade type.
bool BrevHisKindAccepts(int nKindItem, int nTradeType);
// The futures and options kind items, as the day's orders have them (BrevFutKindAccepts): a
// row is an option by its product type "1" and a pair by its second leg.
bool BrevHisFutKindAccepts(int nKindItem, const YorvP_RECORD& rec);
// A past order's number as its column shows it: its order number (field 8), or its replacement
// number (field 21) when the order has none.
CString BrevHisOrderNumberText(const YorvP_RECORD& rec);
// A past fill's price as its column shows it: two decimals, ungrouped; "--" when not above 0.
CString BrevHisPriceText(double dPrice);
// The same in the price's own decimals: "%f" when they are negative, else that many.
CString BrevHisPriceText(double dPrice, int nDecimals);
// A date YYYYMMDD and a clock (digits HHMMSS, separators allowed) as "yyyy/mm/dd hh:mm:ss";
// "" without a valid date.
CString BrevDateTimeText(const CString& strDate, const CString& strTime);

class CBrevHisView : public CHolmAccountView {
  DECLARE_DYNAMIC(CBrevHisView)
 public:
  CBrevHisView();
  // The file writes a quantity shown as "--" as 0; every other cell as shown.
  CString GetCsvCellText(int nItemIndex, const CString& shown) const override;

 protected:
  BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) override;
  // The result function of the view's request pair.
  virtual BOOL ReadRecords(ITSResult* pResult, CPtrArray* pRecords) = 0;
  // The request's row: start and end dates, then the view's own values.
  void FillDateParams(ITSParam* pParam, int nKindCode);
  // The item of the fills' quantity column (-1: none).
  virtual int GetCountColumn() const { return -1; }
  // The quantity columns the file writes as numbers: the fills' one by default.
  virtual BOOL IsCountColumn(int nItemIndex) const { return nItemIndex == GetCountColumn(); }
};

// Past stock fills: time, trade kind, credit kind and side, symbol, quantity, price, amount.
class CViewBrevStockHisMatch : public CBrevHisView {
  DECLARE_DYNCREATE(CViewBrevStockHisMatch)
 public:
  CViewBrevStockHisMatch();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL ReadRecords(ITSResult* pResult, CPtrArray* pRecords) override { return YorvPResult_QueryHisMatch(pResult, pRecords); }
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 3; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 3; }
  int GetCountColumn() const override { return 4; }
};

// Past stock orders: time, order number, trade kind, credit kind and side, symbol, ordered,
// price, what was left in force, filled, the fills' price (hidden) and the status. A refused
// order's status is red and a link: a click on it shows the exchange's code and reason in the
// error box.
class CBrevHisOrderRec;
class CViewBrevStockHisOrder : public CBrevHisView {
  DECLARE_DYNCREATE(CViewBrevStockHisOrder)
 public:
  enum { kStatusItem = 10 };
  CViewBrevStockHisOrder();
  BOOL IsLinkCell(int nItemIndex, int nRow) override;
  // The error box of the grid row's refused order; FALSE for a row that is not refused.
  BOOL OpenStatusDetail(int nRow);

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL ReadRecords(ITSResult* pResult, CPtrArray* pRecords) override { return YorvPResult_QueryHisOrder(pResult, pRecords); }
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 4; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 4 || nItemIndex == 10; }
  // The ordered, the second and the filled quantity.
  BOOL IsCountColumn(int nItemIndex) const override { return nItemIndex == 5 || nItemIndex == 7 || nItemIndex == 8; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  const CBrevHisOrderRec* RefusedRow(int nRow);
};

// Past futures and options fills: date, side, contract, contracts, price and order number; a
// combination's second leg is a line of its own under it.
class CViewBrevTFXHisMatch : public CBrevHisView {
  DECLARE_DYNCREATE(CViewBrevTFXHisMatch)
 public:
  CViewBrevTFXHisMatch();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL ReadRecords(ITSResult* pResult, CPtrArray* pRecords) override {
    return YorvPResult_TFXQueryHisMatch(pResult, pRecords);
  }
  int AddRows(ITSResult* pResult) override;
  int GetGivingColumn() const override { return 2; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 2 || nItemIndex == 5; }
  int GetCountColumn() const override { return 3; }
};

// The stock account's lending and borrowing transactions between two dates (the statement
// request): date, account, credit kind and side, symbol, shares, price, the amount, fees, taxes
// and the other charges, the net amount; a totals row sums the amounts of the rows shown.
class CBrevViewStockQueryTrans : public CBrevHisView {
  DECLARE_DYNCREATE(CBrevViewStockQueryTrans)
 public:
  CBrevViewStockQueryTrans();
  // The sums of the shown rows, column by column from the amount (6) to the net amount (15).
  const std::vector<long long>& GetTotals() const { return m_totals; }
  // A dropped service puts the date pickers back on the day.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  void OnInitialUpdate() override;
  // The account column only where the combo offers more than one account.
  void ApplyAccountColumn();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL ReadRecords(ITSResult* pResult, CPtrArray* pRecords) override { return YorvPResult_QueryTrans(pResult, pRecords); }
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_totals.clear(); }
  int GetGivingColumn() const override { return 3; }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex >= 1 && nItemIndex <= 3; }

 private:
  std::vector<long long> m_totals;
};
