// Indicator output rows and tables, the description of one indicator instance, and the catalogue
// of indicator kinds that the settings pages offer, grouped in five families.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

// Every double of the chart model that has no value holds this (the integer no-value marker
// 0x80000000 as a double). A value is present exactly when it differs from it.
inline constexpr double TA_NO_VALUE = -2147483648.0;

inline bool TAHasValue(double v) { return v != TA_NO_VALUE; }

// One row of an output table: the bar's date and time and the values of the indicator's lines.
// Lines past the visible ones hold running state that the next bar's calculation reads back.
// The first lines live in the row itself, so a table's rows take no allocation of their own.
class CTAOutputLine {
 public:
  CTAOutputLine() = default;
  CTAOutputLine(int date, int time, const std::vector<double>& values) : m_date(date), m_time(time) {
    for (size_t j = 0; j < values.size(); ++j) SetValue(values[j], static_cast<unsigned>(j));
  }
  CTAOutputLine(const CTAOutputLine& o) : m_date(o.m_date), m_time(o.m_time), m_count(o.m_count) {
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
    if (m_count > kInline) {
      m_moreRoom = m_count - kInline;
      m_more.reset(new double[m_moreRoom]);
      std::copy(o.m_more.get(), o.m_more.get() + m_moreRoom, m_more.get());
    }
  }
  CTAOutputLine(CTAOutputLine&& o) noexcept = default;
  CTAOutputLine& operator=(const CTAOutputLine& o) {
    if (this != &o) {
      CTAOutputLine t(o);
      swap(t);
    }
    return *this;
  }
  CTAOutputLine& operator=(CTAOutputLine&& o) noexcept = default;
  ~CTAOutputLine() = default;
  void swap(CTAOutputLine& other) noexcept {
    std::swap(m_date, other.m_date);
    std::swap(m_time, other.m_time);
    std::swap(m_count, other.m_count);
    std::swap(m_moreRoom, other.m_moreRoom);
    std::swap(m_inline, other.m_inline);
    m_more.swap(other.m_more);
  }

  int GetDate() const { return m_date; }
  void SetDate(int date) { m_date = date; }
  int GetTime() const { return m_time; }
  void SetTime(int time) { m_time = time; }
  int GetValueCount() const { return static_cast<int>(m_count); }
  // The marker for a line the row does not hold.
  double GetValue(unsigned line) const {
    if (line >= m_count) return TA_NO_VALUE;
    return line < kInline ? m_inline[line] : m_more[line - kInline];
  }
  // A line past the end first grows the row; the lines in between become 0.0, not the marker.
  void SetValue(double value, unsigned line) {
    if (line >= m_count) Grow(line + 1);
    if (line < kInline) m_inline[line] = value;
    else m_more[line - kInline] = value;
  }
  // Lines [0, count) set to values, as SetValue line by line would leave them (a row shorter
  // than count grows once).
  void SetValues(const double* values, unsigned count) {
    if (count > m_count) {
      if (count <= kInline) m_count = count;
      else Grow(count);
    }
    const unsigned inl = count < kInline ? count : kInline;
    for (unsigned j = 0; j < inl; ++j) m_inline[j] = values[j];
    for (unsigned j = kInline; j < count; ++j) m_more[j - kInline] = values[j];
  }
  // Date, time and count values of the marker, as a row is prepared for a bar.
  void Reset(int date, int time, unsigned count) {
    m_date = date;
    m_time = time;
    for (unsigned j = 0; j < count && j < kInline; ++j) m_inline[j] = TA_NO_VALUE;
    if (count > kInline) {
      Room(count - kInline);
      std::fill(m_more.get(), m_more.get() + (count - kInline), TA_NO_VALUE);
    }
    m_count = count;
  }

 private:
  static constexpr unsigned kInline = 7;  // the most lines a kind keeps
  // Room for n lines past the inline ones, keeping those held.
  void Room(unsigned n) {
    if (n <= m_moreRoom) return;
    std::unique_ptr<double[]> more(new double[n]);
    if (m_count > kInline) std::copy(m_more.get(), m_more.get() + (m_count - kInline), more.get());
    m_more = std::move(more);
    m_moreRoom = n;
  }
  void Grow(unsigned count) {
    for (unsigned j = m_count; j < count && j < kInline; ++j) m_inline[j] = 0.0;
    if (count > kInline) {
      const unsigned held = m_count > kInline ? m_count - kInline : 0;
      Room(count - kInline);
      std::fill(m_more.get() + held, m_more.get() + (count - kInline), 0.0);
    }
    m_count = count;
  }

  int m_date = 0;
  int m_time = 0;
  unsigned m_count = 0;
  unsigned m_moreRoom = 0;  // places in m_more
  double m_inline[kInline] = {};
  std::unique_ptr<double[]> m_more;  // lines from kInline on
};

// The rows of one indicator, row i belonging to bar i of the series it last calculated on. Rows
// are kept in blocks, so a row stays where it is while the table grows.
class CTAOutputTable {
 public:
  CTAOutputTable() = default;
  CTAOutputTable(const CTAOutputTable&) = delete;
  CTAOutputTable& operator=(const CTAOutputTable&) = delete;
  ~CTAOutputTable() = default;

  // Takes ownership of the row (its contents move into the table); answers its index.
  int Add(CTAOutputLine* row);
  // Appends a row of no values, date and time 0; answers it.
  CTAOutputLine* Append();
  // Null outside the table.
  CTAOutputLine* GetAt(int index) const {
    return index >= 0 && index < m_count ? &m_blocks[static_cast<size_t>(index) >> kBlockShift]
                                                   [static_cast<size_t>(index) & (kBlockRows - 1)]
                                         : nullptr;
  }
  int GetCount() const { return m_count; }
  void RemoveAll();
  void Swap(CTAOutputTable& other) noexcept {
    m_blocks.swap(other.m_blocks);
    std::swap(m_count, other.m_count);
  }
  // These address an existing row; an index outside the table changes nothing.
  void SetRowDateTime(int index, int date, int time);
  void SetRowValues(int index, double v0, double v1, double v2);
  void SetRowValueList(int index, const std::vector<double>& values);
  void SetRowValueList(int index, std::initializer_list<double> values) {
    if (CTAOutputLine* row = GetAt(index)) row->SetValues(values.begin(), static_cast<unsigned>(values.size()));
  }

 private:
  static constexpr size_t kBlockShift = 12;
  static constexpr size_t kBlockRows = size_t{1} << kBlockShift;
  std::vector<std::unique_ptr<CTAOutputLine[]>> m_blocks;
  int m_count = 0;
};

// What the factory builds for one indicator: its kind, the chart symbol's type, the name of its
// data (a symbol such as "TSE.TW" for the comparison kinds, else empty) and its parameters.
class TAIndicatorDesc {
 public:
  TAIndicatorDesc() = default;
  TAIndicatorDesc(int kind, int symbolType, const CString& name, std::vector<int> params)
      : m_kind(kind), m_symbolType(symbolType), m_name(name), m_params(std::move(params)) {}
  TAIndicatorDesc(const TAIndicatorDesc&) = default;
  TAIndicatorDesc& operator=(TAIndicatorDesc other) noexcept {
    swap(other);
    return *this;
  }
  virtual ~TAIndicatorDesc() = default;
  void swap(TAIndicatorDesc& other) noexcept {
    std::swap(m_kind, other.m_kind);
    std::swap(m_symbolType, other.m_symbolType);
    std::swap(m_name, other.m_name);
    m_params.swap(other.m_params);
  }

  int m_kind = 0;
  int m_symbolType = 0;
  CString m_name;
  std::vector<int> m_params;
};

// One catalogue entry. The name comes from the resource module by its string id.
struct TAIndicatorItem {
  int kind = 0;
  int helpId = 0;
  int nameId = 0;
  CString name;
};

struct TAIndicatorFamily {
  int count = 0;
  int titleId = 0;
  CString title;
};

// Families 1000, 2000, 0, 100 and 200, in the order the settings pages list them; anything else
// answers an empty entry (kind 0) or family (count 0).
TAIndicatorItem GetTAIndicatorItem(int family, int index);
TAIndicatorFamily GetTAIndicatorFamily(int family);
int GetTAFamilyIndex(int family);
int GetTAFamilyItemCount(int familyIndex);
