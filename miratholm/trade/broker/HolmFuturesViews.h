// The futures account views of the brokerage edition: the real-time position state per
// contract and the historical fills (transactions) with their totals.
#pragma once
#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "miratholm/trade/broker/CHolmAccountView.h"

// The position state of a futures account per contract ("efRtPosition"): the day's matched
// buys and sells with their average prices and the open buy and sell quantities.
class CViewHolmTFXPositionState : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmTFXPositionState)
 public:
  CViewHolmTFXPositionState();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "efRtPosition"; }
  int AddRows(ITSResult* pResult) override;
};

// The fills of a futures account between two dates (the trade API's historical fills of the
// futures market), a child row for a combination's second leg, and the futures, options and
// overall totals of quantity, fee, tax and premium that the answer gives.
// A futures fill's trade date as YYYYMMDD: a two-digit year (YYMMDD) is of this century; 0 for
// none (0 or less).
long FuturesFillDate(long nRaw);
// Whether a fill shows its second leg as a child row: only the trade types of a combination
// (8 and 10) with a second-leg symbol.
bool FuturesFillHasSecondLeg(int nTradeType, const CString& strSecondSymbol);
// The open/close cell of a futures fill: the action text of the row's open/close code.
CString FuturesOffsetText(const CString& strCode);

class CViewHolmTFXQueryTrans : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewHolmTFXQueryTrans)
 public:
  CViewHolmTFXQueryTrans();
  ~CViewHolmTFXQueryTrans() override;
  // The twelve totals as the answer gives them (futures, options, both; quantity, fee, tax,
  // premium each).
  const std::vector<CString>& GetTotals() const { return m_totals; }
  // A dropped service lets go of the held answer and puts the date pickers back on the day.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int ParseResult(ITSResult* pResult) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  int GetGivingColumn() const override { return 2; }
  ITSResult* m_pHeld = nullptr;
  std::vector<CString> m_totals;
};

// A futures account view whose rows are the answer rows of a MIX query, one cell per field of
// its table (Column kinds below), with an optional summary: the answer's totals (the
// attributes of its Global element) or the sum of one field.
class CHolmFutRecordView : public CHolmAccountView {
  DECLARE_DYNAMIC(CHolmFutRecordView)
 public:
  // kConverted: the text grouped as it came; kTrimmed: grouped and trimmed of trailing zeros;
  // kNumber: the number as a whole, grouped.
  enum Kind { kText, kDate, kMonth, kTime, kPrice4, kSide, kCurrency, kConverted, kTrimmed, kNumber };
  struct Column {
    const char* field;
    UINT caption;
    Kind kind;
    bool visible;
  };
  struct Total {
    const char* attribute;  // of the answer's Global element; NULL: the sum of the field
    UINT label;
  };
  CHolmFutRecordView(LPCSTR pszQueryId, const Column* pColumns, int nColumns, int nDateParams, const Total* pTotals,
                     int nTotals, int nSumField);
  const std::vector<CString>& GetTotalTexts() const { return m_totalTexts; }
  // A dropped service puts the date pickers back on the day.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  CHolmFutRecordView() = default;
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return m_pszQueryId; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;

  LPCSTR m_pszQueryId = nullptr;
  const Column* m_pColumns = nullptr;
  int m_nColumns = 0;
  int m_nDateParams = 0;
  const Total* m_pTotals = nullptr;
  int m_nTotals = 0;
  int m_nSumField = -1;
  // The summed field's total shown as a whole number ("%.0f", grouped) rather than in cents.
  BOOL m_bWholeSum = FALSE;
  std::vector<ReportColumnDef> m_table;
  std::vector<ViewFieldDef> m_fields;
  std::vector<CString> m_totalTexts;
};

// The buy/sell report: the fills from a date on ("efTrans") and the account's money and totals.
class CViewHolmTFXBuySellReport : public CHolmFutRecordView {
  DECLARE_DYNCREATE(CViewHolmTFXBuySellReport)
 public:
  CViewHolmTFXBuySellReport();

 protected:
  // The report's currency, then the day it starts from.
  void FillParams(ITSParam* pParam) override;
  // The contract's name gives way when the columns do not fit.
  int GetGivingColumn() const override { return 1; }
};

// The past day trades of a date range ("efQueryHisDayTrade").
class CViewHolmTFXHisDayTradeQuery : public CHolmFutRecordView {
  DECLARE_DYNCREATE(CViewHolmTFXHisDayTradeQuery)
 public:
  CViewHolmTFXHisDayTradeQuery();
};

// The past withdrawal applications of a date range ("efQueryHisWithdraw") and their total.
class CViewHolmTFXHisWithdraw : public CHolmFutRecordView {
  DECLARE_DYNCREATE(CViewHolmTFXHisWithdraw)
 public:
  CViewHolmTFXHisWithdraw();
};

// The day's day trades ("efQueryDayTrade") and their total gain.
class CViewHolmTFXOpen : public CHolmFutRecordView {
  DECLARE_DYNCREATE(CViewHolmTFXOpen)
 public:
  CViewHolmTFXOpen();
};
