// The stock account views of the brokerage edition: day-trade gains, historical fills,
// margin detail, realised gains and the realised-gains calculator. Each adds under its rows one
// totals row (or, for the fills, the summary list), worked in integer hundredths.
#pragma once
#include <cstdint>

#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/CHolmStockRealizedDetailDlg.h"

// The day trades of a stock account between two dates: each answer row with its sale leg and
// the buy leg under it ("eGains" with the day-trade flag), one row per trade and the totals.
class CViewHolmStockDayTradeQuery : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockDayTradeQuery)
 public:
  CViewHolmStockDayTradeQuery();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eGains"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex == 0 || nItemIndex == 1 || nItemIndex == 3; }
};

// The fills of a stock account between two dates ("eHisMatch2") with the bought, sold, net and
// gain totals in the summary list.
// A past fill's or a credit fill's gain or rate in the colour of its sign: red above 0, green below,
// black at 0.
COLORREF HolmSignColor(int64_t value);

class CViewHolmStockHisMatch : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockHisMatch)
 public:
  CViewHolmStockHisMatch();
  // The eight totals in hundredths: bought and sold quantity, bought and sold amount, paid and
  // received net amount, gains, net.
  const int64_t* GetTotals() const { return m_totals; }
  // A total as the list under the grid shows it: rounded to a whole amount, digits grouped.
  static CString TotalText(int64_t cents);
  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eHisMatch2"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 3 || nItemIndex == 5; }
  // The file writes a "--" of the price, quantity, fee, tax, interest, fee and gain columns as 0.
  CString GetCsvCellText(int nItemIndex, const CString& shown) const override;
  int64_t m_totals[8] = {};
};

// The margin purchases and short sales of a stock account, fill by fill ("eQuotaList"), and
// their totals.
class CViewHolmStockMarginDetail : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockMarginDetail)
 public:
  CViewHolmStockMarginDetail();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eQuotaList"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
};

// The kind and side text of a realised sale: the credit kind's name and the side's (buy, sell,
// open, close); a sell-first sale (9) by its side, a day trade (15) with the side it began with.
CString RealizedKindText(int nKind, int nSide);
// The calculator's: the same, but a sell-first sale and a day trade by their names alone.
CString RealizedCalcKindText(int nKind, int nSide);

// The realised gains of a stock account between two dates ("eGains"): per sale the account,
// stock, date, market, kind and side, price, quantity, net payment, cost, receivable value,
// gains and rate of return, and the totals.
class CViewHolmStockRealized : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockRealized)
 public:
  CViewHolmStockRealized();
  // The totals row's sums in hundredths: cost, receivable value, net payment, gains; its rate
  // in hundredths of a percent.
  struct Totals {
    int64_t qty = 0, cost = 0, value = 0, payNet = 0, gains = 0, rate = 0;
  };
  const Totals& GetTotals() const { return m_totals; }
  // The detail lines of a grid row (its record's): the Detail elements and the lines under them.
  struct DetailLines {
    std::vector<RealizedDetailLine> upper, lower;
  };
  BOOL GetRowDetail(int nRow, DetailLines* pLines);
  // Opens the detail dialog of the row's lines; its modal result.
  virtual INT_PTR RunDetailDialog(const DetailLines& lines);
  // The open detail dialog and the lines it was opened on (NULL: none open). A new answer while
  // it is open hands it the same sale's lines of that answer (none when the sale is gone); its
  // refresh button shows them.
  void SetOpenDetail(CHolmStockRealizedDetailDlg* pDialog, const DetailLines& lines);
  int ParseResult(ITSResult* pResult) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eGains"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_totals = Totals(); }
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex == 0 || nItemIndex == 1 || nItemIndex == 4; }
  // The column hidden in this form: the net payment.
  virtual int GetHiddenItem() const { return 7; }
  // The kind text of the kind and side column.
  virtual CString FormatOrderType(int nKind, int nSide) const { return RealizedKindText(nKind, nSide); }
  Totals m_totals;
  CHolmStockRealizedDetailDlg* m_pDetailDlg = nullptr;
  CString m_strDetailKey;  // the sale the open dialog shows
};

// The realised-gains calculator: the same query without dates, its own captions of the value,
// gains and rate columns, the date column hidden and the net payment shown.
class CViewHolmStockRealizedCalc : public CViewHolmStockRealized {
  DECLARE_DYNCREATE(CViewHolmStockRealizedCalc)
 public:
  CViewHolmStockRealizedCalc();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  int GetHiddenItem() const override { return 2; }
  CString FormatOrderType(int nKind, int nSide) const override;
};

// The day's transactions of a stock account ("eRtTrans2"): one row per transaction with its
// amounts, a totals row, and the bought and sold quantities and amounts, gains, net and the
// day trades' gains in the summary list.
// The day's transactions' modes (combo 672): one row per side, order type and symbol, or one
// per transaction.
constexpr int kRtModeMerged = 0;
constexpr int kRtModeDetail = 1;
// The merged row's key of a transaction: side, order type and symbol. The answer's order types
// 1 and 2 are the margin purchase and short sale that other answers write 5 and 6, so they merge
// with those.
CString RtTransMergeKey(int nSide, LPCSTR pszOT, LPCSTR pszSymbol);
// An amount cell of the day's transactions (column items 7 to 19, in hundredths): the fee in
// whole dollars, the two taxes cut to whole dollars, the others to the cent without trailing
// zeros; each grouped.
CString RtTransAmountText(int nItem, int64_t nCents);

class CViewHolmStockRtTrans : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockRtTrans)
 public:
  CViewHolmStockRtTrans();
  // The seven sums in hundredths: bought quantity and amount, gains, net, sold quantity and
  // amount, the day trades' gains.
  const int64_t* GetSums() const { return m_sums; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  void OnModeChanged() override;
  void ApplyModeColumns();
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eRtTrans2"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  // The account, symbol, kind and order number; the market is a word of the view's own.
  BOOL IsTextColumn(int nItemIndex) const override { return nItemIndex <= 4 && nItemIndex != 2; }
  // The file writes a "--" of the fee, tax and net columns as 0.
  CString GetCsvCellText(int nItemIndex, const CString& shown) const override;
  int64_t m_sums[7] = {};
};

// The corrections of the account's fills (the trade API's account-change request): per
// corrected fill its date, order, symbol and the quantity, amount and kind before and after.
class CViewHolmStockPersonalInfo : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmStockPersonalInfo)
 public:
  CViewHolmStockPersonalInfo();
  ~CViewHolmStockPersonalInfo() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int ParseResult(ITSResult* pResult) override;
  int AddRows(ITSResult* pResult) override;
  ITSResult* m_pHeld = nullptr;
};
