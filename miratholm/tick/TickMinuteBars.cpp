/*
 * Gathers deals into minute bars and works out how much volume fell on each of two sides, per bar,
 * over the last 16 minutes and over chosen ranges. UpdateMinuteBars reads deals from the source,
 * splits each with GetTickSideVolumes, and either updates a bar or opens one through
 * AccumulateRollingSides. The bars, the ring and its position belong together: the ring holds the
 * side volumes per minute that the rolling sums are made of. The sums by index or time read the
 * source directly and do not need the bars.
 */
#include "miratholm/tick/TickMinuteBars.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/ValueValidity.h"

namespace {
// The two series read from the source. Records of kDeals carry one deal's volume and side; those
// of kTotals carry running totals, so a volume there is the difference between two records.
constexpr int kDeals = 1;
constexpr int kTotals = 5;
// A missing value may arrive in either width; where long has 32 bits the two are the same number.
bool IsMarker(long v) { return v == LONG_MIN || v == INT_MIN; }
bool ValidVolume(long v) { return !IsMarker(v) && v >= 0; }
// Seconds of the day, where 0 does not count as a time.
bool ValidTime(long t) { return !IsMarker(t) && t >= 1 && t <= 86400; }
}  // namespace

int CKeySideSource::Side(int i) const {
  CString text;
  m_key->GetTickFieldString(TS_TICK, i, SF_SIDE, text);
  // Text without a leading number gives 0, which counts for neither side.
  return std::atoi(static_cast<LPCSTR>(text));
}

int CTickMinuteBars::GetSideTickKind(const ITickSideSource* src) {
  // A null source has type 0 and so no kind, which lets callers test the kind before they use src.
  switch (src ? src->SymbolType() : 0) {
    case 1: case 6: case 9: case 12: case 13: case 16: return kDeals;
    case 2: case 3: case 4: case 11: case 15: return kTotals;
    default: return 0;
  }
}

// These are exactly the types to which GetSideTickKind gives a series, so a type added to one
// belongs in the other.
bool CTickMinuteBars::HasSideVolumes(const ITickSideSource* src) {
  switch (src ? src->SymbolType() : 0) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 12: case 13: case 15: case 16: return true;
    default: return false;
  }
}

// The outputs stay untouched when there is no answer, so callers set them to 0 first.
void CTickMinuteBars::GetTickSideVolumes(const ITickSideSource* src, int i, int& side1, int& side2) {
  const int kind = GetSideTickKind(src);
  if (kind == 0) return;
  const int n = src->Count(kind);
  if (n == 0) return;
  if (kind == kDeals) {
    if (i < 0 || i >= n) return;
    const long t = src->Field(kind, i, SF_TIME), v = src->Field(kind, i, SF_VOLUME);
    if (!ValidTime(t) || !ValidVolume(v)) return;
    const int side = src->Side(i);
    if (side == 1) {
      side1 = static_cast<int>(v);
      side2 = 0;
    } else if (side == 2) {
      side1 = 0;
      side2 = static_cast<int>(v);
    }
    return;
  }
  // For running totals i counts from 1. The first record is taken whole; later ones are reduced by
  // the record before, so totals of 40 and then 55 give 15.
  const int j = i - 1;
  if (j < 0 || j >= n) return;
  auto valid = [&](int e) {
    return !IsMarker(src->Field(kind, e, SF_TIME)) && src->Field(kind, e, SF_TIME) > 0 &&
           ValidVolume(src->Field(kind, e, SF_INNERVOL)) && ValidVolume(src->Field(kind, e, SF_OUTERVOL));
  };
  if (i == 1) {
    if (!valid(0)) return;
    side1 = static_cast<int>(src->Field(kind, 0, SF_INNERVOL));
    side2 = static_cast<int>(src->Field(kind, 0, SF_OUTERVOL));
    return;
  }
  // Both records must be valid, since subtracting a no-value marker would give a meaningless
  // volume.
  if (!valid(j) || !valid(j - 1)) return;
  side1 = static_cast<int>(src->Field(kind, j, SF_INNERVOL) - src->Field(kind, j - 1, SF_INNERVOL));
  side2 = static_cast<int>(src->Field(kind, j, SF_OUTERVOL) - src->Field(kind, j - 1, SF_OUTERVOL));
}

void CTickMinuteBars::ResetSideRing() {
  for (CTickMinuteBar& r : m_ring) r = CTickMinuteBar();
  m_nRingPos = 0;
}

// Must run before the bar joins m_bars, because it measures the gap from the newest bar already
// there. The first bar uses slot 0, so the ring has to stand at 0 then, as ResetSideRing leaves
// it.
void CTickMinuteBars::AccumulateRollingSides(CTickMinuteBar& bar) {
  if (m_bars.empty()) {
    bar.Side1Rolling = bar.Side1Volume;
    bar.Side2Rolling = bar.Side2Volume;
    m_ring[0].Side1Volume = bar.Side1Volume;
    m_ring[0].Side2Volume = bar.Side2Volume;
    return;
  }
  const CTickMinuteBar& newest = m_bars.back();
  int s1 = newest.Side1Rolling, s2 = newest.Side2Rolling;
  int g = (bar.Minute - newest.Minute) / 60;
  // Carries the gap over midnight: from minute 86340 to 60 is -1438, which becomes 2.
  if (g < 0) g += 1440;
  if (g > 16) {
    for (CTickMinuteBar& r : m_ring) r = CTickMinuteBar();
    s1 = s2 = 0;
  } else {
    // Minutes without a bar leave the window too. With a gap of 3, the next two slots are taken
    // out of the sums and emptied, and the third is the new bar's own.
    for (int k = 1; k < g; ++k) {
      CTickMinuteBar& r = m_ring[(m_nRingPos + k) % 16];
      s1 -= r.Side1Volume;
      s2 -= r.Side2Volume;
      r = CTickMinuteBar();
    }
  }
  m_nRingPos += g;
  CTickMinuteBar& slot = m_ring[m_nRingPos % 16];
  // The slot still holds the minute 16 before this one, so it must be subtracted before it is
  // overwritten.
  bar.Side1Rolling = bar.Side1Volume + s1 - slot.Side1Volume;
  bar.Side2Rolling = bar.Side2Volume + s2 - slot.Side2Volume;
  slot.Side1Volume = bar.Side1Volume;
  slot.Side2Volume = bar.Side2Volume;
}

// Returns 0 when the range cannot be used, 1 when a bar was added, recomputed or changed in price,
// and 2 when deals at most added volume.
int CTickMinuteBars::UpdateMinuteBars(const ITickSideSource* src, int from, int to) {
  if (!src || from < 0 || to < 0 || from >= to) return 0;
  const int c = src->Count(kDeals);
  if (c == 0 || from >= c || to > c) return 0;
  m_bars.reserve(static_cast<size_t>(c));
  const int type = src->SymbolType(), sub = src->SubType();
  bool changed = false;
  for (int i = from; i < to; ++i) {
    const long t = src->Field(kDeals, i, SF_TIME), p = src->Field(kDeals, i, SF_PRICE), v = src->Field(kDeals, i, SF_VOLUME);
    if (!ValidTime(t) || !IsValidPrice(static_cast<int>(p), type, sub) || !ValidVolume(v)) continue;
    const int price = static_cast<int>(p), volume = static_cast<int>(v);
    // Rounds down to the start of the minute, 34265 to 34260; times below 60 give 1, not 0.
    const int minute = std::max(static_cast<int>(t - t % 60), 1);
    int s1 = 0, s2 = 0;
    GetTickSideVolumes(src, i, s1, s2);
    bool matched = false;
    // Searches from the newest bar, where new deals normally belong.
    for (size_t b = m_bars.size(); b-- > 0;) {
      CTickMinuteBar& bar = m_bars[b];
      // The index is tested before the minute, so that a deal delivered again is not added to the
      // volume twice.
      if (i >= bar.FirstTick && i < bar.EndTick) {
        // A deal seen before: the bar is recomputed from its deals.
        bar.High = std::max(bar.High, price);
        bar.Low = std::min(bar.Low, price);
        if (i == bar.FirstTick) bar.Open = price;
        else if (i == bar.EndTick - 1) bar.Close = price;
        bar.Volume = bar.Side1Volume = bar.Side2Volume = 0;
        for (int k = bar.FirstTick; k < bar.EndTick; ++k) {
          const long kv = src->Field(kDeals, k, SF_VOLUME);
          if (ValidVolume(kv)) bar.Volume += static_cast<int>(kv);
          int a = 0, b2 = 0;
          GetTickSideVolumes(src, k, a, b2);
          // Running totals that step back give a negative difference; such a deal counts in Volume
          // but not in the sides.
          if (a >= 0 && b2 >= 0) {
            bar.Side1Volume += a;
            bar.Side2Volume += b2;
          }
        }
        changed = true;
        matched = true;
        break;
      }
      if (bar.Minute == minute) {
        // Compared before the fields below are updated, or the price would always match.
        if (price < bar.Low || price > bar.High || price != bar.Close) changed = true;
        bar.High = std::max(bar.High, price);
        bar.Low = std::min(bar.Low, price);
        bar.Volume += volume;
        bar.EndTick = i + 1;
        bar.Close = price;
        if (s1 >= 0 && s2 >= 0) {
          bar.Side1Volume += s1;
          bar.Side2Volume += s2;
          bar.Side1Rolling += s1;
          bar.Side2Rolling += s2;
          // The ring slot grows with the bar, because AccumulateRollingSides later subtracts what
          // the slot holds.
          m_ring[m_nRingPos % 16].Side1Volume += s1;
          m_ring[m_nRingPos % 16].Side2Volume += s2;
        }
        matched = true;
        break;
      }
    }
    if (matched) continue;
    CTickMinuteBar bar;
    bar.Minute = minute;
    bar.Open = bar.High = bar.Low = bar.Close = price;
    bar.Volume = volume;
    bar.Side1Volume = s1;
    bar.Side2Volume = s2;
    bar.FirstTick = i;
    bar.EndTick = i + 1;
    AccumulateRollingSides(bar);
    m_bars.push_back(bar);
    changed = true;
  }
  return changed ? 1 : 2;
}

std::pair<int, int> CTickMinuteBars::GetTotalSideVolumes(const ITickSideSource* src) {
  const int kind = GetSideTickKind(src);
  // Starting from the marker makes a type without a series end in {0, 0}.
  long a = INT_MIN, b = INT_MIN;
  if (kind == kDeals) {
    a = src->Quote(SF_INNERVOL);
    b = src->Quote(SF_OUTERVOL);
  } else if (kind == kTotals) {
    const int n = src->Count(kTotals);
    if (n == 0) return {0, 0};
    a = src->Field(kTotals, n - 1, SF_INNERVOL);
    b = src->Field(kTotals, n - 1, SF_OUTERVOL);
  }
  if (IsMarker(a) || IsMarker(b)) return {0, 0};
  return {static_cast<int>(a), static_cast<int>(b)};
}

std::pair<int, int> CTickMinuteBars::GetRollingSideVolumes(const ITickSideSource* src, bool use) const {
  const int kind = GetSideTickKind(src);
  if (!HasSideVolumes(src) || kind == 0 || src->Count(kind) == 0 || !use || m_bars.empty()) return {0, 0};
  return {m_bars.back().Side1Rolling, m_bars.back().Side2Rolling};
}

BOOL CTickMinuteBars::FillSideVolumeStats(const ITickSideSource* src, std::vector<int>* out) const {
  // Cleared first, so a FALSE result leaves an empty list. The order is total side 1, total side
  // 2, rolling side 1, rolling side 2.
  out->clear();
  if (!HasSideVolumes(src)) return FALSE;
  const auto totals = GetTotalSideVolumes(src);
  const auto rolling = GetRollingSideVolumes(src, true);
  *out = {totals.first, totals.second, rolling.first, rolling.second};
  return TRUE;
}

std::pair<int, int> CTickMinuteBars::SumSideVolumesByIndex(const ITickSideSource* src, int from, int to) {
  const int kind = GetSideTickKind(src);
  if (kind == 0) return {0, 0};
  const int n = src->Count(kind);
  if (n == 0) return {0, 0};
  // The range is from up to but not including to, cut to the records that exist.
  from = std::clamp(from, 0, n);
  to = std::clamp(to, 0, n);
  // Summed in 64 bits and clamped on return, so a large range stops at the int limits instead of
  // wrapping.
  int64_t s1 = 0, s2 = 0;
  if (kind == kDeals) {
    for (int i = from; i < to; ++i) {
      const long t = src->Field(kind, i, SF_TIME), v = src->Field(kind, i, SF_VOLUME);
      if (IsMarker(t) || t <= 0 || IsMarker(v)) continue;
      const int side = src->Side(i);
      if (side == 1) s1 += v;
      else if (side == 2) s2 += v;
    }
  } else {
    // After the clamping, from may be n and to may be 0, and neither would give a readable record
    // below.
    if (to < 1 || from >= n) return {0, 0};
    const long a0 = src->Field(kind, from, SF_INNERVOL), b0 = src->Field(kind, from, SF_OUTERVOL);
    const long a1 = src->Field(kind, to - 1, SF_INNERVOL), b1 = src->Field(kind, to - 1, SF_OUTERVOL);
    if (IsMarker(a0) || IsMarker(b0) || IsMarker(a1) || IsMarker(b1)) return {0, 0};
    s1 = a1 - a0;
    s2 = b1 - b0;
  }
  return {static_cast<int>(std::clamp<int64_t>(s1, INT_MIN, INT_MAX)), static_cast<int>(std::clamp<int64_t>(s2, INT_MIN, INT_MAX))};
}

std::pair<int, int> CTickMinuteBars::SumSideVolumesByTime(const ITickSideSource* src, int fromTime, int toTime) {
  const int kind = GetSideTickKind(src);
  if (kind == 0) return {0, 0};
  const int n = src->Count(kind);
  if (n == 0) return {0, 0};
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const long t = src->Field(kind, i, SF_TIME);
    if (!IsMarker(t) && t > 0 && t >= fromTime) {
      start = i;
      break;
    }
  }
  // The end is the first record later than toTime, so records at toTime itself count: times 10,
  // 20, 30 asked for 20 to 30 give indexes 1 up to 3.
  int end = n;
  for (int i = start; i < n; ++i)
    if (src->Field(kind, i, SF_TIME) > toTime) {
      end = i;
      break;
    }
  return SumSideVolumesByIndex(src, start, end);
}
