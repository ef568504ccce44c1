#include "miratholm/common/text/FreqIterator.h"

namespace {
// Code 18 comes right after 2 and code 17 right after 5; the rest follow numerically. The
// table is constant, so it needs neither building on first use nor a lock.
constexpr int kOrder[CFreqIterator::kCount] = {1, 2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
}  // namespace

int CFreqIterator::IndexOf() const noexcept {
  for (int i = 0; i < kCount; ++i)
    if (kOrder[i] == m_nCode) return i;
  return kCount;
}

CFreqIterator& CFreqIterator::operator++() noexcept {
  const int i = IndexOf();
  m_nCode = (i + 1 < kCount) ? kOrder[i + 1] : kEnd;
  return *this;
}
