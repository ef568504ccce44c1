// The Hong Kong fill and order lists of the brokerage edition: the day's fills, the past fills
// and the past orders of an account. Each keeps its last answer and shows it narrowed by market
// (and, for the fills, one row per fill or one per trade, order type, side, symbol and
// currency) without a new query.
//
// UI thread only.
#pragma once
#include <ctime>
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/hk/HolmHKMarkets.h"

// The mode items of the fill lists.
constexpr int kHKModeMerged = 0;
constexpr int kHKModeDetail = 1;

// One fill as the lists show it.
struct HKFill {
  std::time_t created = 0, matched = 0;
  long payDate = 0;
  CString symbol, name, orderId, orderNo, currency, source, market, matchNo;
  CString symbolId;  // the code, a dot and its market's code
  CString account;  // the fill's account where the answer names it (a list of every account's)
  int tradeType = 0, orderType = 0;
  char side = 'N';
  int qty = 0;
  double price = 0, amount = 0, fee = 0, otherFees = 0, taxes = 0;
  // The key the fill merges by where its list gives one (the day's fills: the account, market
  // number, side, order type and symbol of the trade API's fill row); empty: the account, trade
  // type, order type, side, symbol and currency.
  CString mergeKey;
};

// The fills with one merge key (HKFill::mergeKey, else one account, trade type, order type, side,
// symbol and currency) summed into the first of them (quantity, amount, fees and taxes; the price the summed amount over the summed
// quantity), in the order of their first fills, or with byDescendingKey in descending order of
// their merge keys (account, trade type, order type, side, symbol, currency as one text), as the
// day's fills list shows them until the user sorts.
std::vector<HKFill> MergeHKFills(const std::vector<HKFill>& fills, bool byDescendingKey = false);

// The fill lists' base: rows from the view's fills, per fill or merged by the mode combo; the
// time, date and source columns show per fill only and the price column is an average when
// merged.
class CHolmHKFillList : public CHolmHKMarketView {
  DECLARE_DYNAMIC(CHolmHKFillList)
 public:
  CHolmHKFillList();
  const std::vector<HKFill>& GetShownFills() const { return m_shown; }

 protected:
  // The fills of the kept answer, in its order.
  virtual std::vector<HKFill> ReadFills(ITSResult* pResult) = 0;
  // The row of one shown fill.
  virtual CHolmAccountRec* MakeRow(const HKFill& fill) = 0;
  // The items shown per fill only, and the price column's item.
  virtual std::vector<int> GetDetailItems() const = 0;
  virtual int GetPriceItem() const = 0;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_shown.clear(); }
  int GetStoredRowCount() const override { return static_cast<int>(m_shown.size()); }
  CHolmAccountRec* MakeStoredRow(int nStored) override;
  void OnModeChanged() override;
  virtual void ApplyModeColumns();

  std::vector<HKFill> m_shown;
  // Merged rows in descending key order rather than in the order of their first fills.
  bool m_bMergedByDescendingKey = false;
};

// The past fills between the pickers' dates ("eHKHisMatch").
class CViewHolmHKHisMatch : public CHolmHKFillList {
  DECLARE_DYNCREATE(CViewHolmHKHisMatch)
 public:
  CViewHolmHKHisMatch();
  // A fill of an answer row (the field table's order); FALSE for a row without symbol.
  static BOOL ReadFill(const holm::Fields& f, HKFill* pFill);

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHKHisMatch"; }
  void FillParams(ITSParam* pParam) override;
  std::vector<HKFill> ReadFills(ITSResult* pResult) override;
  CHolmAccountRec* MakeRow(const HKFill& fill) override;
  std::vector<int> GetDetailItems() const override { return {0, 1, 3, 14}; }
  int GetPriceItem() const override { return 8; }
  int GetGivingColumn() const override { return 6; }
  BOOL IsTextColumn(int nItemIndex) const override;
  // The file counts a fill without shares as 0 where the grid shows "--".
  CString GetCsvCellText(int nItemIndex, const CString& shown) const override;
};

// The day's fills of the account, or of every Hong Kong account (the trade API's Hong Kong
// fills query); a finished query of the user's asks the other Hong Kong lists again: it goes to
// every trade view through the stock manager (WM_TRADE_REQUERY with the view and kHKRequeryKind),
// and the lists of that kind query again when they are their desktop's selected tab.
constexpr LPARAM kHKRequeryKind = 3;

class CViewHolmHKQueryMatch : public CHolmHKFillList {
  DECLARE_DYNCREATE(CViewHolmHKQueryMatch)
 public:
  CViewHolmHKQueryMatch();
  int ParseResult(ITSResult* pResult) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) override;
  std::vector<HKFill> ReadFills(ITSResult* pResult) override;
  CHolmAccountRec* MakeRow(const HKFill& fill) override;
  // The account column names each row's account in detail rows while the combo offers more than
  // one account.
  void ApplyModeColumns() override;
  std::vector<int> GetDetailItems() const override { return {1, 9, 10}; }
  int GetPriceItem() const override { return 6; }
  int GetGivingColumn() const override { return 0; }
  afx_msg LRESULT OnHKRequery(WPARAM wParam, LPARAM lParam);
  // The typed rows of the kept answer, parallel to m_records (the answer's records behind them).
  std::vector<YorvP_QUERYMATCH_RECORD_HK> m_rows;
  DECLARE_MESSAGE_MAP()
};

// The past orders between the pickers' dates ("eHKQueryHisOrder"); the state of an order that
// did not go through is red and opens its code and message.
class CViewHolmHKHisOrder : public CHolmHKMarketView {
  DECLARE_DYNCREATE(CViewHolmHKHisOrder)
 public:
  CViewHolmHKHisOrder();
  struct Order {
    std::time_t created = 0;
    CString symbol, name, orderNo, orderId, currency, source, market, stateMsg, code, codeMsg;
    CString symbolId;  // the code, a dot and its market's code
    int tradeType = 0, orderType = 0;
    char side = 'N';
    double price = 0;
    int ordered = 0, reduced = 0, matched = 0;
    bool accepted = false;  // state 1
  };
  static BOOL ReadOrder(const holm::Fields& f, Order* pOrder);
  const std::vector<Order>& GetShownOrders() const { return m_shown; }
  // The message of the shown order of that row's state (code and message); FALSE for an
  // accepted order or no such row.
  BOOL GetStateMessage(int nRow, CString* pText) const;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHKQueryHisOrder"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_shown.clear(); }
  // No column gives way.
  int GetGivingColumn() const override { return -1; }
  BOOL IsTextColumn(int nItemIndex) const override;
  // The file counts a quantity the grid shows as "--" as 0.
  CString GetCsvCellText(int nItemIndex, const CString& shown) const override;
  afx_msg void OnGridClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<Order> m_shown;
};

void RegisterHKFillViewClasses();
