/*
 * Turns a key's data for today into chart records labelled by the end of their minute group.
 * UpdateMinTickData groups one-minute bars into m_min by frequency, and the two bar getters hand
 * out that cache. GetNewTAMinTickData leaves the cache alone and builds a separate buffer from the
 * tick series. Both groupings compare only with the last record made, so they rely on input in
 * time order.
 */
#include "clientlibs/goxStock/CTAStockKey.h"

#include <cstring>

#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/StockFieldID.h"

namespace {

// Zero marks a frequency that is not in minutes; callers must reject it before dividing by it.
int MinutesOf(int freq) {
  switch (freq) {
    case GOX_FREQ_MIN1: return 1;
    case GOX_FREQ_MIN3: return 3;
    case GOX_FREQ_MIN5: return 5;
    case GOX_FREQ_MIN10: return 10;
    case GOX_FREQ_MIN15: return 15;
    case GOX_FREQ_MIN20: return 20;
    case GOX_FREQ_MIN30: return 30;
    case GOX_FREQ_MIN60: return 60;
    default: return 0;
  }
}

}  // namespace

BOOL CTAStockKey::UpdateMinTickData(int nFreq) {
  int n = MinutesOf(nFreq);
  // A refusal here leaves the bars of an earlier call in place.
  if (!n || !m_data || !m_data->loaded) return FALSE;
  std::vector<GoxMinTick>& out = m_min[nFreq];
  out.clear();
  for (const HalpMinBar& b : m_data->minutes) {
    // Bars are labelled by their end: a group of n minutes ends on a multiple of n minutes.
    int mins = b.endTime / 60;
    // Rounds up: with n = 5, a bar ending 9:05 (minute 545) stays at 9:05, and one ending 9:06
    // goes to 9:10.
    int end = (mins + n - 1) / n * n * 60;
    // Summed in 64 bits and capped at INT32_MAX, so a heavy bar cannot wrap to a negative volume.
    int64_t vol = b.volume;
    if (!out.empty() && out.back().nSeconds == end) {
      GoxMinTick& g = out.back();
      if (b.high > g.nHigh) g.nHigh = b.high;
      if (b.low < g.nLow) g.nLow = b.low;
      g.nClose = b.close;
      vol += g.nVolume;
      g.nVolume = vol > INT32_MAX ? INT32_MAX : static_cast<int32_t>(vol);
      continue;
    }
    GoxMinTick g;
    g.nDate2 = m_data->snap.tradeDate;
    g.nSeconds = end;
    g.nOpen = b.open;
    g.nHigh = b.high;
    g.nLow = b.low;
    g.nClose = b.close;
    g.nVolume = vol > INT32_MAX ? INT32_MAX : static_cast<int32_t>(vol);
    g.nReserved = 0;
    out.push_back(g);
  }
  return TRUE;
}

const std::vector<GoxMinTick>& CTAStockKey::GetMinTickData(int nFreq) const {
  static const std::vector<GoxMinTick> none;
  auto it = m_min.find(nFreq);
  return it == m_min.end() ? none : it->second;
}

int CTAStockKey::GetNewMinTickData(int nType, int nFreq, const GoxMinTick** ppOut, bool bToday) {
  if (ppOut) *ppOut = nullptr;
  // The rebuild stands last, so it runs only for a request that passed the other tests.
  if (!ppOut || nType != 1 || nFreq != GOX_FREQ_MIN1 || !bToday || !IsQuoteValid() || !UpdateMinTickData(nFreq)) return 0;
  const std::vector<GoxMinTick>& bars = m_min[nFreq];
  if (bars.empty()) return 0;
  *ppOut = bars.data();
  return static_cast<int>(bars.size());
}

int CTAStockKey::GetNewTAMinTickData(int nType, int nClass, const int* pFields, int nFields, int nFreq,
                                     void** ppOut) const {
  (void)nType;
  if (ppOut) *ppOut = nullptr;
  const int n = MinutesOf(nFreq);
  if (!ppOut || !pFields || nFields < 1 || nFields > 2 || !n || !IsQuoteValid()) return 0;
  const int rows = GetTickCurrentIndex(nClass);
  if (rows <= 0) return 0;
  constexpr long kNone = static_cast<long>(static_cast<int32_t>(0x80000000u));
  const bool sides = nClass == TS_TICK && nFields == 2 && pFields[0] == SF_VOLUME && pFields[1] == SF_SIDE;
  const long date = GetTradingDate();
  std::vector<TAData_2> out;
  for (int i = 0; i < rows; ++i) {
    const long t = GetTickField(nClass, i, SF_TIME);
    if (t == kNone || t < 0) continue;
    // A row at hh:mm:ss belongs to the one-minute bar ending at the next minute; a group of n
    // minutes ends on a multiple of n minutes.
    const int end = (static_cast<int>(t) / 60 + n) / n * n * 60;
    // With n = 5, a row at 9:04:59 falls in the bar ending 9:05, and one at 9:05:00 already in the
    // bar ending 9:10.
    if (out.empty() || out.back().nTime != end) {
      TAData_2 r{};
      r.nDate = date == kNone ? 0 : static_cast<int32_t>(date);
      r.nTime = end;
      out.push_back(r);
    }
    TAData_2& r = out.back();
    if (sides) {
      const long v = GetTickField(nClass, i, SF_VOLUME), side = GetTickField(nClass, i, SF_SIDE);
      // The bar already exists at this point, so one without usable volume stays in the result
      // with zeros.
      if (v == kNone || v <= 0) continue;
      if (side == '1') r.dValue[0] += static_cast<double>(v);
      else if (side == '2') r.dValue[1] += static_cast<double>(v);
      continue;
    }
    for (int f = 0; f < nFields; ++f) {
      const long v = GetTickField(nClass, i, pFields[f]);
      // Later rows overwrite earlier ones, so the bar's last row wins; a missing value there
      // becomes 0.
      r.dValue[f] = v == kNone ? 0 : static_cast<double>(v);
    }
  }
  if (out.empty()) return 0;
  const int size = HalpTADataRecordSize(nFields);
  char* buffer = new char[out.size() * static_cast<size_t>(size)];
  // Copies only the leading bytes of each record, which drops the second value when one field was
  // asked for.
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(buffer + i * static_cast<size_t>(size), &out[i], static_cast<size_t>(size));
  *ppOut = buffer;
  return static_cast<int>(out.size());
}
