// The change cues and price-range snapshots of a quote pane. When a shown row's quote changes,
// its name cell (field 2) can flash a background coloured by the last price against the previous
// close, and its last-price cell (field 48) a signal colour; each cue may be cleared one second
// after it was recorded, and the pane's expiry pass (every few seconds) resets it to the
// background colour. The price-range column (field 253) paints from a snapshot of four fields of
// each row, kept here so that the column is redrawn only when one of them changed.
//
// The pane owns one CQuoteCueTables and feeds it; its grids read the tables while they paint.
// UI thread only.
#pragma once
#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class CStockKey;

// Colour ids of the colour scheme.
constexpr int kCueNone = 20;       // no cue: the pane background
constexpr int kCueRise = 28;       // field 48 above field 7
constexpr int kCueFall = 29;       // field 48 below field 7
constexpr int kCueVolume = 34;     // field 51 signal
constexpr int kCueLastPrice = 35;  // field 48 signal

struct CQuoteCue {
  int nColor = kCueNone;
  time_t tExpiry = 0;  // whole seconds; the cue may be cleared once this is more than 1 s past
  bool bActive = false;
  int nReserved = static_cast<int>(0x80000000u);
};

// (stock index, field id), ordered by stock index, then field.
using CQuoteCueMap = std::map<std::pair<int, int>, CQuoteCue>;
// stock index -> fields 7, 8, 9 and 48 at the last snapshot.
using CQuotePriceRangeMap = std::map<int, std::array<int, 4>>;

class CQuoteCueTables {
 public:
  // The cue colour of a field of a row: fields 1 and 2 by field 48 against field 7 (active only
  // when they differ), 48 and 51 their signal colours; kCueNone otherwise or without a key.
  static int ComputeCue(int field, CStockKey* key, bool* active);

  // Records the cues of one row after a quote update at `now`: the background cue only when
  // bkCue is on and the row changed, the signal cue whenever signalCue is on.
  void RecordCues(int stockIndex, CStockKey* key, bool bkCue, bool signalCue, bool changed, time_t now);
  // Resets every cue of the table that expired more than a second before `now` and answers the
  // stock indexes whose cells must be redrawn, in key order.
  std::vector<int> ExpireBkCues(time_t now) { return Expire(m_bk, now); }
  std::vector<int> ExpireSignalCues(time_t now) { return Expire(m_signal, now); }
  void ClearBkCues() { m_bk.clear(); }
  void ClearSignalCues() { m_signal.clear(); }

  // Rebuilds one row's snapshot; TRUE when it is new or one of its four values changed.
  bool UpdatePriceSnapshot(int stockIndex, CStockKey* key);
  void SetPriceSnapshot(int stockIndex, const std::array<int, 4>& values) { m_range[stockIndex] = values; }
  void ClearPriceSnapshots() { m_range.clear(); }
  // Rebuilds every snapshot: one per symbol row of the stock indexes (the rows the pane chose)
  // whose key keyOf gives.
  void LoadPriceSnapshots(const std::vector<int>& stockIndexes, const std::function<CStockKey*(int)>& keyOf);

  const CQuoteCueMap& BkCues() const { return m_bk; }
  const CQuoteCueMap& SignalCues() const { return m_signal; }
  const CQuotePriceRangeMap& PriceRanges() const { return m_range; }

  // The background colour id of a cell from the cue tables, or -1: only a colour other than the
  // background, found first in the background table, then in the signal table.
  int GetCellCueColor(int stockIndex, int field) const;

 private:
  static std::vector<int> Expire(CQuoteCueMap& table, time_t now);

  CQuoteCueMap m_bk;
  CQuoteCueMap m_signal;
  CQuotePriceRangeMap m_range;
};
