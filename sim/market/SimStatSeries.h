// The market's minute series kept compactly: a statistics row (QuoteStatRow, 112 bytes) or a
// breadth row (QuoteCensusRow, 152 bytes) a minute holds totals that change little from one
// minute to the next, so each row is kept as its fields' changes against the row before, a few
// bytes each (zigzag varints; a double by its bits). Rows read back exactly, in order.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace sim_rows {

// A row's fields as 64-bit numbers and back.
struct StatCodec {
  static constexpr int kFields = 13;
  static void Split(const QuoteStatRow& row, uint64_t* fields);
  static QuoteStatRow Join(const uint64_t* fields);
};
struct CensusCodec {
  static constexpr int kFields = 25;
  static void Split(const QuoteCensusRow& row, uint64_t* fields);
  static QuoteCensusRow Join(const uint64_t* fields);
};

void Put(std::vector<uint8_t>& out, uint64_t change);
uint64_t Get(const uint8_t*& p);

}  // namespace sim_rows

template <typename Row, typename Codec>
class SimRowSeries {
 public:
  void push_back(const Row& row) {
    uint64_t now[Codec::kFields], before[Codec::kFields] = {};
    Codec::Split(row, now);
    if (rows_ > 0) Codec::Split(last_, before);
    // Room for the row at its longest, grown a quarter at a time.
    const size_t need = bytes_.size() + Codec::kFields * 10;
    if (need > bytes_.capacity()) bytes_.reserve(std::max(need, bytes_.size() + bytes_.size() / 4));
    // The changes wrap as unsigned numbers do, so any two values give one back exactly.
    for (int i = 0; i < Codec::kFields; ++i) sim_rows::Put(bytes_, now[i] - before[i]);
    last_ = row;
    ++rows_;
  }
  size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  const Row& back() const { return last_; }  // size() > 0
  // Appends every row to out, oldest first.
  void AppendTo(std::vector<Row>& out) const {
    out.reserve(out.size() + rows_);
    uint64_t f[Codec::kFields] = {};
    const uint8_t* p = bytes_.data();
    for (size_t r = 0; r < rows_; ++r) {
      for (int i = 0; i < Codec::kFields; ++i) f[i] += sim_rows::Get(p);
      out.push_back(Codec::Join(f));
    }
  }
  void clear() { *this = SimRowSeries(); }
  size_t Bytes() const { return bytes_.capacity(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t rows_ = 0;
  Row last_{};
};

using SimStatSeries = SimRowSeries<QuoteStatRow, sim_rows::StatCodec>;
using SimCensusSeries = SimRowSeries<QuoteCensusRow, sim_rows::CensusCodec>;
