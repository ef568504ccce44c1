// The calculation input of every indicator: bar records and the series of them that the chart
// model hands to a calculation.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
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

// The fields of a series' bars side by side, one array a field, element i of each belonging to
// bar i: what a calculation streams when it reads a few fields of every bar.
struct TABarColumns {
  const int* date;
  const int* time;
  const int* open;
  const int* high;
  const int* low;
  const int* close;
  const double* volume;
  // Bars [0, dated) all have a date (a date above 0), so a loop over them need not test each.
  int dated;
  // Bars [0, priced[k]) all have a high (k 0), a low (1) and a close (2) other than the
  // missing-price marker (INT32_MIN), so a loop over them need not test each.
  int priced[3];
  // Names the bars as they are now: another state of this series, or another series, never has
  // the same (0 names none), so rows prepared from columns of one version hold its dates still.
  uint64_t version;
};

// The calculation view: an ordered series of bars and the last requested bar of the chart's pass.
// Besides the bars it keeps their fields as columns (TABarColumns), brought up to date when a
// calculation asks for them: a bar changed through the pointer GetAt gives must be changed
// before the next calculation over the series starts.
class CTABarSeries {
 public:
  CTABarSeries() = default;
  CTABarSeries(const CTABarSeries& o) : m_bars(o.m_bars), m_refNumber(o.m_refNumber) {}
  CTABarSeries(CTABarSeries&& o) noexcept : m_bars(std::move(o.m_bars)), m_refNumber(o.m_refNumber) {
    o.Touch(0);
  }
  CTABarSeries& operator=(const CTABarSeries& o) {
    if (this != &o) {
      m_bars = o.m_bars;
      m_refNumber = o.m_refNumber;
      Touch(0);
    }
    return *this;
  }
  CTABarSeries& operator=(CTABarSeries&& o) noexcept {
    if (this != &o) {
      m_bars = std::move(o.m_bars);
      m_refNumber = o.m_refNumber;
      Touch(0);
      o.Touch(0);
    }
    return *this;
  }
  ~CTABarSeries() = default;

  int GetCount() const { return static_cast<int>(m_bars.size()); }
  // Null when i is outside the series.
  const CTABar* GetAt(int i) const {
    return i >= 0 && i < GetCount() ? &m_bars[static_cast<std::size_t>(i)] : nullptr;
  }
  // The bar may be changed through the pointer (before the next calculation reads the series).
  CTABar* GetAt(int i) {
    if (i < 0 || i >= GetCount()) return nullptr;
    Touch(i);
    return &m_bars[static_cast<std::size_t>(i)];
  }
  int GetRefNumber() const { return m_refNumber; }
  void SetRefNumber(int n) { m_refNumber = n; }
  void Add(const CTABar& bar) { m_bars.push_back(bar); }
  void RemoveAll() {
    m_bars.clear();
    Touch(0);
  }
  // n bars: grown with zeroed bars (those a rebuild then fills) or cut to the first n.
  void SetCount(int n) {
    const int count = n > 0 ? n : 0;
    Touch(count < GetCount() ? count : GetCount());
    m_bars.resize(static_cast<std::size_t>(count));
  }
  // Bar i becomes a copy of the record; nothing for an index outside the series.
  void SetAt(int i, const CTABar& bar) {
    if (i < 0 || i >= GetCount()) return;
    Touch(i);
    m_bars[static_cast<std::size_t>(i)] = bar;
  }
  void Clear() { RemoveAll(); }
  void Reserve(int n) { m_bars.reserve(static_cast<std::size_t>(n)); }
  // The bars' fields as columns, as the bars are now. Safe from several threads reading the
  // series at once.
  TABarColumns Columns() const;

 private:
  // The columns before bar i stay as they are.
  void Touch(int i) {
    if (i < m_fresh.load(std::memory_order_relaxed)) m_fresh.store(i, std::memory_order_relaxed);
  }

  std::vector<CTABar> m_bars;
  int m_refNumber = 0;
  // Columns date, time, open, high, low and close, and the volumes; those of bars [0, m_fresh)
  // agree with the bars.
  mutable std::vector<int> m_columns[6];
  mutable std::vector<double> m_volume;
  mutable std::atomic<int> m_fresh{0};
  mutable std::mutex m_filling;
  // Of the columns as last brought up to date: the first undated bar (or the count) and the
  // version naming them.
  mutable std::atomic<int> m_dated{0};
  mutable std::atomic<int> m_priced[3] = {0, 0, 0};
  mutable std::atomic<uint64_t> m_version{0};
};
