// COXChartData: the columns of a point-and-figure chart built from one symbol's records at one
// chart frequency. X columns rise, O columns fall; each covers a run of equal price boxes and a
// new column starts only when the price turns back by the reversal count of boxes. History
// records come from the quote library page by page (201 records, newest first), today's records
// from the quote; the columns are always rebuilt from records. Prices are normalised to units of
// 0.0001 before use. UI thread only.
#pragma once
#include <climits>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "platform/win32/wintypes.h"

class CStockKey;
class CKChartModeData;

struct COXColumn {
  int kind = 0;  // 1 X (rising), 0 O (falling)
  int date = 0;
  int time = 0;
  int bottom = 0;
  int top = 0;
  int sequence = 0;  // among the columns opened on the same date, from 0
  int open = 0;
  int high = 0;
  int low = 0;
  int close = 0;
  int firstRecord = 0;  // history index of the opening record; -1 for a live record
  int recordCount = 0;
};

// The running state of one pass of the column builder.
struct COXBuildState {
  int seqDate = 0, sequence = 0;
  int firstDate = 0, firstTime = 0, count = 0;
  int firstPrice = 0, firstHigh = 0, firstLow = 0;
  int highest = 0, lowest = 0, highestFloor = 0, lowestCeil = 0;
  int prevCeil = 0;
  int floor = 0, ceil = 0;
};

enum class OXFamily { None, Tick, Minute, Day };

class COXChartData {
 public:
  static constexpr int kPage = 201;

  COXChartData() = default;
  COXChartData(const COXChartData&) = delete;
  COXChartData& operator=(const COXChartData&) = delete;

  static OXFamily FamilyOf(int freq);
  // p in the symbol's decimals to units of 0.0001 (truncating when there are more than 4).
  static int NormalizePrice(int p, int decimals);
  void NormalizeBar(GoxHistData* bar) const;
  // A bar the columns take: minute bars need time, high and low, day bars high and low; a price
  // holding the quote library's no-value marker is never taken.
  BOOL IsValidBar(const GoxHistData& bar) const;
  int Floor(int p) const { return m_box * (p / m_box); }
  // Taken in 64 bits: within one box of 2^31, p + B - 1 passes the int range. A ceiling beyond
  // it stays at the highest box boundary a column can hold.
  int Ceil(int p) const {
    const long long box = m_box;
    const long long c = box * ((static_cast<long long>(p) + box - 1) / box);
    const long long highest = box * (static_cast<long long>(INT_MAX) / box);
    return static_cast<int>(c < highest ? c : highest);
  }

  // The box and reversal from the OX parameters (mode, value, reversal); key gives the
  // reference price of mode 1.
  BOOL CalcBoxSize(CStockKey* key);
  void SetParams(int mode, int value, int reversal) {
    m_mode = mode;
    m_value = value;
    m_reversal = reversal;
  }
  void SetFreq(int freq) { m_freq = freq; }
  void SetDecimals(int d) { m_decimals = d; }

  // Columns from the history records (and nothing else).
  BOOL Rebuild();
  BOOL BuildFromTicks();
  BOOL BuildFromBars();
  // record: a normalised record; index: its history index, -1 for a live one.
  BOOL AddTick(const GoxHistData& rec, COXBuildState* st, int* dir, BOOL first, int index);
  BOOL AddBar(const GoxHistData& bar, COXBuildState* st, int* dir, BOOL first, int index);

  // ---- Loading and paging ----
  // A full load for a window of n columns: the newest history, then today's records.
  BOOL Load(CKChartModeData* settings, CStockKey* key, int n);
  // The window moves n columns towards older (newer) data, keeping need columns visible; older
  // (newer) history is read when the window reaches the oldest (newest) column held. A scroll
  // that had to read and then holds more than 200 columns drops those on the far side of a full
  // window with their records, so memory stays bounded while paging through long histories.
  BOOL ScrollBackward(CKChartModeData* settings, CStockKey* key, int n, int need);
  BOOL ScrollForward(CKChartModeData* settings, CStockKey* key, int n, int need);
  // Today's records merged anew (ApplyLive) or the day bar brought up to the quote (UpdateLive);
  // TRUE at once when the window is not at the newest data.
  BOOL ApplyLive(CStockKey* key, int need);
  BOOL UpdateLive(CStockKey* key, int need);
  // Columns after the window; -1 when newer history exists.
  BOOL GetNewerCount(int* n) const;
  // History records (normalised later) handed in directly; the loader's page merge.
  BOOL MergeRecords(const GoxHistData* recs, int n, BOOL prepend);
  // One page (kPage records) of history at or before (backward) or from (forward) an anchor:
  // bars of the frequency, or earlier days' deals as records for the tick family; a new array
  // the caller deletes with delete[].
  int FetchPage(CStockKey* key, long date, long time, BOOL backward, GoxHistData** out) const;
  // The pseudo column of the newest record, shown while no column exists.
  BOOL GetLatestRecordColumn(COXColumn* out) const;
  void Reset();

  BOOL IsReady() const { return m_ready; }
  int GetBoxSize() const { return m_box; }
  int GetReversal() const { return m_reversal; }
  int GetBoxValue() const { return m_value; }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const COXColumn& GetColumn(int i) const { return m_columns[static_cast<size_t>(i)]; }
  const std::vector<COXColumn>& GetColumns() const { return m_columns; }
  int GetVisibleCount() const { return m_visible; }
  int GetFirstVisible() const { return m_first; }
  const COXColumn* GetVisibleColumn(int i) const;
  int GetHighestTop() const { return m_highestTop; }
  int GetLowestBottom() const { return m_lowestBottom; }
  BOOL IsAtOldest() const { return m_atOldest; }
  BOOL IsAtNewest() const { return m_atNewest; }
  BOOL IsLiveMerged() const { return m_liveMerged; }
  double GetMaxVolume() const { return m_maxVolume; }
  int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
  const std::vector<GoxHistData>& GetHistory() const { return m_history; }

 private:
  // Pages of history at or before (after) the anchor record until skip + need columns exist.
  BOOL LoadOlder(CStockKey* key, long date, long time, int skip, int need);
  BOOL LoadNewer(CStockKey* key, long date, long time, int skip, int need);
  // Drop the columns before (after) the window with their history records.
  BOOL TrimOlder();
  BOOL TrimNewer();
  void ClearLive();
  // The trailing columns opened by today's records.
  int LiveColumnCount() const;
  BOOL FetchLive(CStockKey* key, BOOL create, BOOL* produced);
  BOOL RebuildLive(int need);
  BOOL IsLastRecordCurrent(CStockKey* key) const;
  BOOL TakeSettings(CKChartModeData* settings, CStockKey* key);
  // Opens the first column of a pass from the state.
  void OpenFirst(COXColumn* c, const COXBuildState& st, int index);
  void StepSequence(COXBuildState* st, int date, COXColumn* c);

  int m_mode = 1, m_value = 50, m_reversal = 3, m_box = 1;
  int m_freq = 8, m_decimals = 2;
  BOOL m_ready = FALSE, m_liveMerged = FALSE, m_atOldest = FALSE, m_atNewest = TRUE;
  std::vector<COXColumn> m_columns;
  std::vector<GoxHistData> m_history;  // oldest first, as the library gives them (not normalised)
  std::vector<GoxHistData> m_live;     // today's records (ticks and minutes as bars), normalised
  int m_highestTop = 0, m_lowestBottom = 0;
  int m_first = 0, m_visible = 0;
  int m_lastHistoryColumn = -1;
  double m_maxVolume = -1.0;
};
