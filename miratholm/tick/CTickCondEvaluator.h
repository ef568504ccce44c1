// CTickCondEvaluator: the series of one intraday indicator kind of the tick chart, computed from
// the numbered tick series of the symbol's key: one record per source tick and, for the chart's
// minute axis, one record per minute of the trading day, with the value range of its lines.
// Kinds whose figures the quote library does not carry (the fund flow, inner value, linked-key,
// simulated-match and per-minute order-flow kinds 36, 37, 44, 63, 64 and 74-78) answer FALSE
// and record nothing. UI thread only.
#pragma once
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
};

class CKeyIndSource : public ITickIndSource {
 public:
  explicit CKeyIndSource(const CStockKey* key) : m_key(key) {}
  int Count(int series) const override { return m_key ? m_key->GetTickCurrentIndex(series) : 0; }
  long Field(int series, int i, int field) const override { return m_key->GetTickField(series, i, field); }
  int SymbolType() const override { return m_key ? m_key->GetSymbolType() : 0; }
  int TradeTime(int i) const override { return m_key ? m_key->GetTradeTime(i) : 0; }

 private:
  const CStockKey* m_key;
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
  BOOL LoadIndexShare(const ITickIndSource* src, int kind);
  BOOL LoadAgainstMatch(const ITickIndSource* src, int kind);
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
