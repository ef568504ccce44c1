#include "clientlibs/goxStock/CTAStockKey.h"

namespace {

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
  if (!n || !m_data || !m_data->loaded) return FALSE;
  std::vector<GoxMinTick>& out = m_min[nFreq];
  out.clear();
  for (const HalpMinBar& b : m_data->minutes) {
    // Bars are labelled by their end: a group of n minutes ends on a multiple of n minutes.
    int mins = b.endTime / 60;
    int end = (mins + n - 1) / n * n * 60;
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
