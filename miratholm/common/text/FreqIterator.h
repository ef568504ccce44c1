// CFreqIterator: walks the chart frequencies (the frequency utility's codes 1 to 18) in their
// display order, which is not the numeric one: 1, 2, 18, 3, 4, 5, 17, 6, 7 ... 16. Settings that
// keep one slot per frequency use IndexOf as the slot.
//
//   for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it)
//     AddFrequency(it.Get(), it.IndexOf());
#pragma once

#include "platform/win32/wintypes.h"

class CFreqIterator {
 public:
  // The end marker: follows the last code, and any code that is not in the order.
  static constexpr int kEnd = 19;
  // Number of codes in the display order.
  static constexpr int kCount = 18;

  explicit CFreqIterator(int code) noexcept : m_nCode(code) {}
  CFreqIterator(const CFreqIterator& other) noexcept = default;
  CFreqIterator& operator=(const CFreqIterator& other) noexcept {
    CFreqIterator copy(other);
    Swap(copy);
    return *this;
  }
  ~CFreqIterator() = default;
  void Swap(CFreqIterator& other) noexcept {
    int t = m_nCode;
    m_nCode = other.m_nCode;
    other.m_nCode = t;
  }

  // At code 1, the first of the display order.
  static CFreqIterator Begin() noexcept { return CFreqIterator(1); }
  // At code 14 with shortRange (a walk from Begin then visits the first fifteen codes, 1 to 13 in
  // display order), else at the end marker.
  static CFreqIterator End(BOOL shortRange) noexcept { return CFreqIterator(shortRange ? 14 : kEnd); }

  BOOL operator!=(const CFreqIterator& other) const noexcept { return m_nCode != other.m_nCode; }
  BOOL operator==(const CFreqIterator& other) const noexcept { return m_nCode == other.m_nCode; }
  // To the code that follows in the display order; the end marker after the last code (16) and
  // after a code that is not in the order.
  CFreqIterator& operator++() noexcept;

  // The iterator itself: its current code is the frequency.
  const CFreqIterator& Get() const noexcept { return *this; }
  operator int() const noexcept { return m_nCode; }
  int GetCode() const noexcept { return m_nCode; }
  // Position of the current code in the display order, 0-based; kCount when it is not in it.
  int IndexOf() const noexcept;

 private:
  int m_nCode;
};
