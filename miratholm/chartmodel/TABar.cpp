#include "miratholm/chartmodel/TABar.h"

#include <cstdint>

namespace {
// Versions count up over every series of the process, so none is ever given twice.
std::atomic<uint64_t> g_versions{0};
}  // namespace

TABarColumns CTABarSeries::Columns() const {
  const int count = GetCount();
  if (m_fresh.load(std::memory_order_acquire) < count || m_volume.size() != m_bars.size()) {
    std::lock_guard<std::mutex> hold(m_filling);
    const size_t n = m_bars.size();
    int from = m_fresh.load(std::memory_order_relaxed);
    if (m_volume.size() != n) {
      if (from > static_cast<int>(m_volume.size())) from = static_cast<int>(m_volume.size());
      for (std::vector<int>& c : m_columns) c.resize(n);
      m_volume.resize(n);
    }
    if (from < 0) from = 0;
    // The bars before `from` are as they were: an undated one among them is still the first.
    const int before = m_dated.load(std::memory_order_relaxed);
    int dated = before < from ? before : static_cast<int>(n);
    int priced[3];
    for (int k = 0; k < 3; ++k) {
      const int was = m_priced[k].load(std::memory_order_relaxed);
      priced[k] = was < from ? was : static_cast<int>(n);
    }
    for (size_t i = static_cast<size_t>(from); i < n; ++i) {
      const CTABar& b = m_bars[i];
      m_columns[0][i] = b.date;
      m_columns[1][i] = b.time;
      m_columns[2][i] = b.open;
      m_columns[3][i] = b.high;
      m_columns[4][i] = b.low;
      m_columns[5][i] = b.close;
      m_volume[i] = b.volume;
      if (b.date <= 0 && static_cast<int>(i) < dated) dated = static_cast<int>(i);
      const int prices[3] = {b.high, b.low, b.close};
      for (int k = 0; k < 3; ++k)
        if (prices[k] == INT32_MIN && static_cast<int>(i) < priced[k]) priced[k] = static_cast<int>(i);
    }
    m_dated.store(dated, std::memory_order_relaxed);
    for (int k = 0; k < 3; ++k) m_priced[k].store(priced[k], std::memory_order_relaxed);
    m_version.store(g_versions.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    m_fresh.store(count, std::memory_order_release);
  }
  // Published by the store of m_fresh the load above (or this thread's fill) read.
  return {m_columns[0].data(),
          m_columns[1].data(),
          m_columns[2].data(),
          m_columns[3].data(),
          m_columns[4].data(),
          m_columns[5].data(),
          m_volume.data(),
          m_dated.load(std::memory_order_relaxed),
          {m_priced[0].load(std::memory_order_relaxed), m_priced[1].load(std::memory_order_relaxed),
           m_priced[2].load(std::memory_order_relaxed)},
          m_version.load(std::memory_order_relaxed)};
}
