// The per-minute bars of the quote-table windows: the day's deals folded into one bar a minute
// that also carries each trade side's volume and the sums of both over the last 16 minutes, and
// the side-volume totals and sums over ranges of deals. UI thread only.
#pragma once
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

struct CTickMinuteBar {
  int Minute = 0;
  int Open = 0;
  int High = 0;
  int Low = 0;
  int Close = 0;
  int Volume = 0;
  int Side1Volume = 0;
  int Side2Volume = 0;
  int FirstTick = 0;
  int EndTick = 0;
  int Side1Rolling = 0;
  int Side2Rolling = 0;
};

// What the bars read of a symbol.
class ITickSideSource {
 public:
  virtual ~ITickSideSource() = default;
  virtual int SymbolType() const = 0;
  virtual int SubType() const = 0;
  virtual int Count(int series) const = 0;
  virtual long Field(int series, int i, int field) const = 0;
  // The deal's side flag as a number (1 at the bid, 2 at the ask, else 0).
  virtual int Side(int i) const = 0;
  virtual long Quote(int field) const = 0;
};

class CKeySideSource : public ITickSideSource {
 public:
  explicit CKeySideSource(const CStockKey* key) : m_key(key) {}
  int SymbolType() const override { return m_key->GetSymbolType(); }
  int SubType() const override { return m_key->GetSubType(); }
  int Count(int series) const override { return m_key->GetTickCurrentIndex(series); }
  long Field(int series, int i, int field) const override { return m_key->GetTickField(series, i, field); }
  int Side(int i) const override;
  long Quote(int field) const override { return m_key->GetField(field); }

 private:
  const CStockKey* m_key;
};

class CTickMinuteBars {
 public:
  // 1 for the types whose deals carry a side, 5 for those whose series 5 carries running side
  // totals, 0 for the others.
  static int GetSideTickKind(const ITickSideSource* src);
  static bool HasSideVolumes(const ITickSideSource* src);
  // The side volumes of deal i; nothing is written when there are none.
  static void GetTickSideVolumes(const ITickSideSource* src, int i, int& side1, int& side2);
  static std::pair<int, int> GetTotalSideVolumes(const ITickSideSource* src);
  static std::pair<int, int> SumSideVolumesByIndex(const ITickSideSource* src, int from, int to);
  static std::pair<int, int> SumSideVolumesByTime(const ITickSideSource* src, int fromTime, int toTime);

  void Clear() { m_bars.clear(); }
  void ResetSideRing();
  // Folds deals from..to-1 into the bars: 0 for bad arguments, 1 when a bar changed, 2 when
  // none did.
  int UpdateMinuteBars(const ITickSideSource* src, int from, int to);
  std::pair<int, int> GetRollingSideVolumes(const ITickSideSource* src, bool use) const;
  // The two totals and the two rolling sums; FALSE (and empty) for a symbol without sides.
  BOOL FillSideVolumeStats(const ITickSideSource* src, std::vector<int>* out) const;
  const std::vector<CTickMinuteBar>& Bars() const { return m_bars; }

 private:
  void AccumulateRollingSides(CTickMinuteBar& bar);
  std::vector<CTickMinuteBar> m_bars;
  CTickMinuteBar m_ring[16];
  int m_nRingPos = 0;
};
