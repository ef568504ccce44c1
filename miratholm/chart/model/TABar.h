// The calculation input of every indicator: bar records and the series of them that the chart
// model hands to a calculation.
#pragma once

#include <cstddef>
#include <vector>

// One bar. Prices are integers in units of 10^-decimals of the symbol; the extra values carry a
// realtime extra-data element for the extra-data kinds and are empty for ordinary bars.
struct CTABar {
  int date = 0;
  int time = 0;
  int open = 0;
  int high = 0;
  int low = 0;
  int close = 0;
  double volume = 0.0;
  std::vector<double> extra;

  // The caller guarantees the list is long enough.
  double GetExtra(int i) const { return extra[static_cast<std::size_t>(i)]; }
  void SetExtra(int i, double v) {
    if (static_cast<std::size_t>(i) >= extra.size()) extra.resize(static_cast<std::size_t>(i) + 1, 0.0);
    extra[static_cast<std::size_t>(i)] = v;
  }
};

// A bar has a date when it is neither the no-value marker nor 0 or below.
inline bool TABarHasDate(const CTABar* bar) { return bar != nullptr && bar->date > 0; }

// The calculation view: an ordered series of bars and the last requested bar of the chart's pass.
class CTABarSeries {
 public:
  int GetCount() const { return static_cast<int>(m_bars.size()); }
  // Null when i is outside the series.
  const CTABar* GetAt(int i) const {
    return i >= 0 && i < GetCount() ? &m_bars[static_cast<std::size_t>(i)] : nullptr;
  }
  CTABar* GetAt(int i) { return i >= 0 && i < GetCount() ? &m_bars[static_cast<std::size_t>(i)] : nullptr; }
  int GetRefNumber() const { return m_refNumber; }
  void SetRefNumber(int n) { m_refNumber = n; }
  void Add(const CTABar& bar) { m_bars.push_back(bar); }
  void RemoveAll() { m_bars.clear(); }
  void Reserve(int n) { m_bars.reserve(static_cast<std::size_t>(n)); }

 private:
  std::vector<CTABar> m_bars;
  int m_refNumber = 0;
};
