// Indicator output rows and tables, the description of one indicator instance, and the catalogue
// of indicator kinds that the settings pages offer, grouped in five families.
#pragma once

#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

// Every double of the chart model that has no value holds this (the integer no-value marker
// 0x80000000 as a double). A value is present exactly when it differs from it.
inline constexpr double TA_NO_VALUE = -2147483648.0;

inline bool TAHasValue(double v) { return v != TA_NO_VALUE; }

// One row of an output table: the bar's date and time and the values of the indicator's lines.
// Lines past the visible ones hold running state that the next bar's calculation reads back.
class CTAOutputLine {
 public:
  CTAOutputLine() = default;
  CTAOutputLine(int date, int time, std::vector<double> values)
      : m_date(date), m_time(time), m_values(std::move(values)) {}
  CTAOutputLine(const CTAOutputLine&) = default;
  CTAOutputLine& operator=(CTAOutputLine other) noexcept {
    swap(other);
    return *this;
  }
  virtual ~CTAOutputLine() = default;
  void swap(CTAOutputLine& other) noexcept {
    std::swap(m_date, other.m_date);
    std::swap(m_time, other.m_time);
    m_values.swap(other.m_values);
  }

  int GetDate() const { return m_date; }
  void SetDate(int date) { m_date = date; }
  int GetTime() const { return m_time; }
  void SetTime(int time) { m_time = time; }
  int GetValueCount() const { return static_cast<int>(m_values.size()); }
  // The marker for a line the row does not hold.
  double GetValue(unsigned line) const { return line < m_values.size() ? m_values[line] : TA_NO_VALUE; }
  // A line past the end first grows the row; the lines in between become 0.0, not the marker.
  void SetValue(double value, unsigned line) {
    if (line >= m_values.size()) m_values.resize(line + 1, 0.0);
    m_values[line] = value;
  }
  // Date, time and count values of the marker, as a row is prepared for a bar.
  void Reset(int date, int time, unsigned count) {
    m_date = date;
    m_time = time;
    m_values.assign(count, TA_NO_VALUE);
  }

 private:
  int m_date = 0;
  int m_time = 0;
  std::vector<double> m_values;
};

// The rows of one indicator, row i belonging to bar i of the series it last calculated on.
class CTAOutputTable {
 public:
  CTAOutputTable() = default;
  CTAOutputTable(const CTAOutputTable&) = delete;
  CTAOutputTable& operator=(const CTAOutputTable&) = delete;
  ~CTAOutputTable() { RemoveAll(); }

  // Takes ownership of the row; answers its index.
  int Add(CTAOutputLine* row);
  // Null outside the table.
  CTAOutputLine* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_rows[static_cast<size_t>(index)] : nullptr;
  }
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  void RemoveAll();
  void Swap(CTAOutputTable& other) noexcept { m_rows.swap(other.m_rows); }
  // These address an existing row; an index outside the table changes nothing.
  void SetRowDateTime(int index, int date, int time);
  void SetRowValues(int index, double v0, double v1, double v2);
  void SetRowValueList(int index, const std::vector<double>& values);

 private:
  std::vector<CTAOutputLine*> m_rows;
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
