// CTickCondEvaluator: the series of one intraday indicator kind of the tick chart, computed from
// the numbered tick series of the symbol's key: one record per source tick and, for the chart's
// minute axis, one record per minute of the trading day, with the value range of its lines.
// The fund-flow kind 36, the underlying-difference kinds 37 and 63 and the per-minute money-flow
// kinds 74-78 read the money-flow series of the key (51 and 55), the inner-value kind 44 the
// inner value over the underlying's deals, and the linked-key kind 64 the cancelled large orders
// of the first key along the chain of related keys that has any. UI thread only.
#pragma once
#include <climits>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

constexpr double kTickIndNoValue = -2147483648.0;

struct CTickIndRecord {
  int Time = 0;
  int Aux1 = 0;
  int Aux2 = 0;
  double Value[5] = {0, 0, 0, 0, 0};
};

struct CTickIndMinute {
  int Time = 0;
  int Aux1 = 0;
  int Aux2 = 0;
  double Value[5] = {0, 0, 0, 0, 0};
  int FirstTick = 0;
  int LastTick = 0;
};

// What the evaluator reads of a symbol: its tick series, its type and its trading sessions.
class ITickIndSource {
 public:
  virtual ~ITickIndSource() = default;
  virtual int Count(int series) const = 0;
  virtual long Field(int series, int i, int field) const = 0;
  virtual int SymbolType() const = 0;
  // Trading period i (0..3) as HHMMhhmm; 0 or the empty marker past the last.
  virtual int TradeTime(int i) const = 0;
  // A field read as a double (the money-flow doubles); kTickIndNoValue for none.
  virtual double DoubleField(int series, int i, int field) const {
    const long v = Field(series, i, field);
    return v == LONG_MIN || v == INT_MIN ? kTickIndNoValue : static_cast<double>(v);
  }
  // Entry i's fund-flow figure of series 51; the empty marker for none.
  virtual long FundFlowField(int i) const { return INT_MIN; }
  // The decimal places of the symbol's prices.
  virtual int Decimals() const { return 0; }
  // The exchange is closed while the quote still stands in its trading time (the day's figures
  // are not final): the per-minute kinds show nothing then.
  virtual bool ClosedInTradingTime() const { return false; }
  // The inner value of a warrant or option over its underlying's deals: the count, entry i's
  // field (47 time, 48 value), and the value at the underlying's reference; the empty marker
  // for none.
  virtual int InnerValueCount() const { return 0; }
  virtual long InnerValueField(int i, int field) const { return INT_MIN; }
  virtual long InnerValueByPreClose() const { return INT_MIN; }
  // The quote's time (field 47, seconds of the day).
  virtual long QuoteTime() const { return INT_MIN; }
  // A series read from the first key that has entries in it along the chain of related keys,
  // from the key's related key (the key itself when it has none): its count (0 when no key has
  // any) and entry i's field.
  virtual int LinkedCount(int series) const { return 0; }
  virtual long LinkedField(int series, int i, int field) const { return INT_MIN; }
};

class CKeyIndSource : public ITickIndSource {
 public:
  explicit CKeyIndSource(CStockKey* key) : m_key(key) {}
  int Count(int series) const override { return m_key ? m_key->GetTickCurrentIndex(series) : 0; }
  long Field(int series, int i, int field) const override { return m_key->GetTickField(series, i, field); }
  int SymbolType() const override { return m_key ? m_key->GetSymbolType() : 0; }
  int TradeTime(int i) const override { return m_key ? m_key->GetTradeTime(i) : 0; }
  double DoubleField(int series, int i, int field) const override {
    return m_key ? m_key->GetDoubleTickField(series, i, field) : kTickIndNoValue;
  }
  long FundFlowField(int i) const override { return m_key ? m_key->GetFundFlowTickField(i) : INT_MIN; }
  int Decimals() const override { return m_key ? m_key->GetDecimalPt() : 0; }
  bool ClosedInTradingTime() const override { return KeyClosedInTradingTime(m_key); }
  int InnerValueCount() const override { return m_key ? m_key->GetInnerValueTickCount() : 0; }
  long InnerValueField(int i, int field) const override {
    return m_key ? m_key->GetInnerValueTickField(i, field) : INT_MIN;
  }
  long InnerValueByPreClose() const override { return m_key ? m_key->GetInnerValueByPreClose() : INT_MIN; }
  long QuoteTime() const override { return m_key ? m_key->GetField(47) : INT_MIN; }
  int LinkedCount(int series) const override {
    CStockKey* k = Linked(series);
    return k ? k->GetTickCurrentIndex(series) : 0;
  }
  long LinkedField(int series, int i, int field) const override {
    CStockKey* k = Linked(series);
    return k ? k->GetTickField(series, i, field) : INT_MIN;
  }
  // The closed-market test of a key: its exchange closed by the clock while field 714 is not yet
  // the closed state, and field 5 a trading quote.
  static bool KeyClosedInTradingTime(const CStockKey* key);

 private:
  // The key along the chain is looked for once per series: a source lives for one evaluation.
  CStockKey* Linked(int series) const {
    if (series != m_nLinkedSeries) {
      m_nLinkedSeries = series;
      m_pLinked = m_key ? m_key->GetLinkedKeyWithTicks(series) : nullptr;
    }
    return m_pLinked;
  }
  CStockKey* m_key;
  mutable int m_nLinkedSeries = 0;
  mutable CStockKey* m_pLinked = nullptr;
};

class CTickCondEvaluator {
 public:
  CTickCondEvaluator(int kind, int lineCode, BOOL fixedPercent, BOOL byTick);
  virtual ~CTickCondEvaluator() = default;

  // The tick series a kind reads for a symbol type (an index reads some kinds from series of its
  // own); 0 for a kind without a loader.
  static int SourceSeries(int kind, int symbolType);
  // The series a kind reads beside its source to form its values; 0 for none.
  static int SecondSeries(int kind, int symbolType);
  // The layout code of a kind's lines as the chart gives it (1, 2, 3, 18 or 0 for none).
  static int LineCodeOf(int kind, int symbolType);
  // The minute of a time along the sessions laid side by side; -1 without a source or for an
  // invalid time.
  static int MinuteIndex(const ITickIndSource* src, int time);

  // Brings the records up to date for the kind and records the new ticks into the minutes;
  // whether the kind's loader succeeded (TRUE for a kind without a loader).
  BOOL Evaluate(const ITickIndSource* src, int kind);
  BOOL RecordMinutes(const ITickIndSource* src, int from, int to);
  BOOL CalcRange(int from, int to, BOOL& changed);
  void ClearMinutes();
  void ResetProcessed() { m_nProcessed = 0; }

  int GetKind() const { return m_nKind; }
  int GetLineCode() const { return m_nLineCode; }
  BOOL IsFixedPercent() const { return m_bFixedPercent; }
  double GetMax() const { return m_dMax; }
  double GetMin() const { return m_dMin; }
  const std::vector<CTickIndRecord>& GetTicks() const { return m_ticks; }
  int GetTickCount() const { return static_cast<int>(m_ticks.size()); }
  const std::vector<CTickIndMinute>& GetMinutes() const { return m_minutes; }
  int GetMinuteCount() const { return m_nLastMinute + 1; }

 private:
  BOOL Load(const ITickIndSource* src, int kind);
  // Sizes the records to the series and gives the first tick to read; FALSE (records emptied)
  // for an empty series.
  BOOL Grow(const ITickIndSource* src, int series, int& start, int& n);
  BOOL GrowTo(int n, int& start);
  BOOL LoadIndexShare(const ITickIndSource* src, int kind);
  BOOL LoadAgainstMatch(const ITickIndSource* src, int kind);
  BOOL LoadFundFlow(const ITickIndSource* src);
  BOOL LoadSpotDiff(const ITickIndSource* src, int kind);
  BOOL LoadInnerValue(const ITickIndSource* src);
  BOOL LoadLinkedCancels(const ITickIndSource* src);
  // Kinds 74 to 78: straight into the minute records.
  BOOL LoadMinuteFlow(const ITickIndSource* src, int kind);
  int m_nKind;
  int m_nLineCode;
  double m_dMax;
  double m_dMin;
  BOOL m_bFixedPercent;
  BOOL m_bByTick;
  int m_nProcessed = 0;
  int m_nLastMinute = -1;
  std::vector<CTickIndRecord> m_ticks;
  std::vector<CTickIndMinute> m_minutes;
};
