// The time axis of the Hong Kong intraday chart: the trading sessions of a symbol (with the
// minutes its last session runs on for the closing auction) laid end to end, so the lunch break
// takes no width, and the searches that find a deal by column or by time in tick list 1.
#pragma once
#include <vector>

#include "platform/win32/wintypes.h"

class CStockKey;
class CTickModeData;

// The no-value marker of the quote library.
constexpr int kHKNoValue = static_cast<int>(0x80000000);

class CHKChartComponent {
 public:
  virtual ~CHKChartComponent() = default;
  void Attach(CStockKey* key, CTickModeData* settings) {
    m_pKey = key;
    m_pSettings = settings;
  }
  CStockKey* GetKey() const { return m_pKey; }
  CTickModeData* GetSettings() const { return m_pSettings; }

 protected:
  CStockKey* m_pKey = nullptr;
  CTickModeData* m_pSettings = nullptr;
};

// Reads the sessions of the attached symbol.
class CHKTradeSessions : public CHKChartComponent {
 public:
  // Starts and ends in seconds of day (0 where a session is missing); FALSE without key or
  // settings.
  BOOL Read(int starts[2], int ends[2]) const;
  // Minutes the last session runs on: 10 for a Hong Kong stock (its closing auction ends ten
  // minutes after the continuous session), for the index-like types and with compare symbols
  // shown; 7 otherwise and without key or settings.
  int GetCloseExtension() const;
  // The same rule on plain values, for callers without a key.
  static int CloseExtension(int symbolType, BOOL showBenchmark);
};

class CHKTimeMap {
 public:
  virtual ~CHKTimeMap() = default;
  void SetSessions(int start1, int start2, int end1, int end2);
  int GetStart(int i) const { return m_start[i]; }
  int GetEnd(int i) const { return m_end[i]; }
  BOOL HasSecondSession() const { return m_start[1] > 0 && m_end[1] > m_start[1]; }

  int TimeToX(const RECT& rc, int seconds) const;
  int XToTime(double x, const RECT& rc) const;

  // Deal searches in tick list 1; FALSE (index -1) when nothing qualifies.
  BOOL FindTickAtX(CStockKey* key, const RECT& rc, int x, int* index) const;
  BOOL FindTickNearX(CStockKey* key, const RECT& rc, int x, int* index) const;
  BOOL FindTickAtTime(CStockKey* key, const RECT& rc, int x, int seconds, int* index) const;

  static BOOL IsValidTick(CStockKey* key, int i);

 private:
  int Column(CStockKey* key, const RECT& rc, int i) const;
  int FirstValid(CStockKey* key, int n) const;
  // One narrowing pass over lo..hi around a target time; TRUE when lo or hi moved.
  static BOOL NarrowTickRange(CStockKey* key, int target, int* lo, int* hi);
  static void Narrow(CStockKey* key, int target, int* lo, int* hi);

  int m_start[3] = {-1, -1, -1};
  int m_end[3] = {-1, -1, -1};
};

// The compare symbols as the chart handles their notifications: the key being handled (the
// component's key), a copy of the window's time map, and whether their updates are followed at
// all (they are drawn and widen the price range either way).
class CCompareSymbolList;

class CHKCompareSet : public CHKChartComponent {
 public:
  virtual void SetCurrentKey(CStockKey* key) { m_pKey = key; }
  // Empties keys, then gives each entry of the list marked shown a key from the stock manager
  // with its deals subscribed; nothing while no entry is marked.
  static void Load(std::vector<CStockKey*>& keys, const CCompareSymbolList* list);
  // Releases every key and empties the array.
  static void Clear(std::vector<CStockKey*>& keys);
  void SetTimeMap(const CHKTimeMap& map) { m_map = map; }
  BOOL IsShown() const;
  // Whether the current key's tick list has new deals since it was last read (reading it here).
  BOOL IsTickUpdated();
  // The columns of the current key's newest deal back to the column before it, over the price
  // plot's height: what a new compare deal repaints while the price range stands. Empty without
  // a deal.
  BOOL CalcNewestStrip(const RECT& pricePlot, RECT* strip) const;

 private:
  CHKTimeMap m_map;
};
