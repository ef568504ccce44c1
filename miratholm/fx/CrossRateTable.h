// The cross-rate model of the foreign-exchange table window: an n x n matrix of rates between a
// base currency (row and column 0) and n-1 currencies, each quoted by one symbol. Row 0 holds
// the base-to-currency rates, column 0 their reciprocals, every other cell the ratio of two
// row-0 values. A quote change recomputes only its currency's column and row and marks the
// cells whose text changed (flag and the time until which the change is shown).
#pragma once

#include <ctime>
#include <vector>

#include "platform/mfc/CString.h"

class CStockKey;

constexpr double kCrossRateNoValue = -2147483648.0;

struct CCrossRateCell {
  CString text = "--";
  double value = kCrossRateNoValue;
  int col = 0;
  int changed = 0;
  time_t changeTime = 0;
};

// The mid rate of a symbol: the average of quote fields 49 and 50 (each falling back to field
// 6 when not above 0), one of them when only one is usable, else no value.
double GetMidRate(CStockKey* key);

class CCrossRateTable {
 public:
  // symbols[k-1] quotes currency k (NULL: none); flags[k-1] "t" or "f" inverts its row-0 ("f")
  // or column-0 ("t") value. mid: the mid rate of a symbol (GetMidRate by default).
  using MidRate = double (*)(CStockKey*);
  explicit CCrossRateTable(MidRate mid = GetMidRate) : m_mid(mid) {}

  void Build(const std::vector<CStockKey*>* symbols, const std::vector<CString>& flags, int n);
  void Clear();
  void Recompute(const std::vector<CStockKey*>& symbols, const std::vector<CString>& flags);
  void ResetAll();
  BOOL OnQuote(const std::vector<CStockKey*>& symbols, int k, const std::vector<CString>& flags);
  double GetValue(int row, int col, CString* text) const;
  int GetChanged(int row, int col) const;
  time_t GetChangeTime(int row, int col) const;
  void ClearChanged(int row, int col);
  double ComputeRate(const std::vector<CStockKey*>& symbols, int row, int col, CString* text,
                     const std::vector<CString>& flags) const;
  int Size() const { return m_n; }

 private:
  const CCrossRateCell* Cell(int row, int col) const;
  void Store(int row, int col, const CString& text, double value);
  MidRate m_mid;
  std::vector<std::vector<CCrossRateCell>> m_rows;
  int m_n = 0;
};
