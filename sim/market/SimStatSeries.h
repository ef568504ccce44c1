// A statistics series (QuoteStatRow, a row a minute) kept compactly: a row is 112 bytes of
// totals that change little from one minute to the next, so each is kept as its fields' changes
// against the row before, a few bytes each (zigzag varints). Rows read back exactly, in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimStatSeries {
 public:
  void push_back(const QuoteStatRow& row);
  size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  const QuoteStatRow& back() const { return last_; }  // size() > 0
  // Appends every row to out, oldest first.
  void AppendTo(std::vector<QuoteStatRow>& out) const;
  size_t Bytes() const { return bytes_.capacity(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t rows_ = 0;
  QuoteStatRow last_;
};
