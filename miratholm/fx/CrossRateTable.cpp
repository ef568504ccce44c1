#include "miratholm/fx/CrossRateTable.h"

#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"

namespace {

bool Usable(double v) { return v > 0 && v != kCrossRateNoValue; }

double Field(CStockKey* key, int field) {
  CString text;
  key->GetFieldString(field, text);
  return std::atof(text);
}

CStockKey* SymbolOf(const std::vector<CStockKey*>& symbols, int currency) {
  return currency >= 1 && currency - 1 < static_cast<int>(symbols.size()) ? symbols[static_cast<size_t>(currency - 1)] : nullptr;
}

bool FlagIs(const std::vector<CString>& flags, int currency, const char* what) {
  return currency >= 1 && currency - 1 < static_cast<int>(flags.size()) && flags[static_cast<size_t>(currency - 1)] == what;
}

}  // namespace

double GetMidRate(CStockKey* key) {
  if (!key) return kCrossRateNoValue;
  double bid = Field(key, 49), ask = Field(key, 50);
  if (!Usable(bid)) bid = Field(key, 6);
  if (!Usable(ask)) ask = Field(key, 6);
  if (Usable(bid) && Usable(ask)) return (bid + ask) / 2;
  if (Usable(bid)) return bid;
  if (Usable(ask)) return ask;
  return kCrossRateNoValue;
}

void CCrossRateTable::Build(const std::vector<CStockKey*>* symbols, const std::vector<CString>& flags, int n) {
  if (!symbols) return;
  m_rows.assign(static_cast<size_t>(std::max(n, 0)), std::vector<CCrossRateCell>(static_cast<size_t>(std::max(n, 0))));
  for (auto& row : m_rows)
    for (size_t c = 0; c < row.size(); ++c) row[c].col = static_cast<int>(c);
  m_n = std::max(n, 0);
  Recompute(*symbols, flags);
}

void CCrossRateTable::Clear() {
  m_rows.clear();
  m_n = 0;
}

void CCrossRateTable::Recompute(const std::vector<CStockKey*>& symbols, const std::vector<CString>& flags) {
  for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
    for (int c = 0; c < m_n; ++c) {
      CCrossRateCell& cell = m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      cell.value = ComputeRate(symbols, r, c, &cell.text, flags);
      cell.changed = 0;
      cell.changeTime = 0;
    }
}

void CCrossRateTable::ResetAll() {
  for (auto& row : m_rows)
    for (CCrossRateCell& cell : row) {
      cell.text = "--";
      cell.value = kCrossRateNoValue;
      cell.changed = 0;
      cell.changeTime = 0;
    }
}

const CCrossRateCell* CCrossRateTable::Cell(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || col < 0 || col >= static_cast<int>(m_rows[static_cast<size_t>(row)].size()))
    return nullptr;
  return &m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

double CCrossRateTable::GetValue(int row, int col, CString* text) const {
  const CCrossRateCell* cell = Cell(row, col);
  if (text) *text = cell ? cell->text : CString("--");
  return cell ? cell->value : kCrossRateNoValue;
}

int CCrossRateTable::GetChanged(int row, int col) const {
  const CCrossRateCell* cell = Cell(row, col);
  return cell ? cell->changed : 0;
}

time_t CCrossRateTable::GetChangeTime(int row, int col) const {
  const CCrossRateCell* cell = Cell(row, col);
  return cell ? cell->changeTime : 0;
}

void CCrossRateTable::ClearChanged(int row, int col) {
  if (Cell(row, col)) m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)].changed = 0;
}

double CCrossRateTable::ComputeRate(const std::vector<CStockKey*>& symbols, int r, int c, CString* text,
                                    const std::vector<CString>& flags) const {
  CString t = "--";
  double result = kCrossRateNoValue;
  auto done = [&](double v) {
    if (text) *text = t;
    return v;
  };
  if (r >= 1 && !SymbolOf(symbols, r)) return done(kCrossRateNoValue);
  if (c >= 1 && !SymbolOf(symbols, c)) return done(kCrossRateNoValue);
  if (r == c) {
    t = "1";
    return done(1);
  }
  if (r >= 1 && c >= 1) {
    const double a = GetValue(0, c, nullptr), b = GetValue(0, r, nullptr);
    result = Usable(a) && Usable(b) ? a / b : 0;
  } else if (r == 0) {
    const double d = m_mid(SymbolOf(symbols, c));
    if (!(d > 0)) return done(d);
    result = FlagIs(flags, c, "f") ? 1 / d : d;
  } else {
    const double d = m_mid(SymbolOf(symbols, r));
    if (!(d > 0)) return done(d);
    result = FlagIs(flags, r, "t") ? 1 / d : d;
  }
  if (Usable(result)) t.Format("%.4f", result);
  return done(result);
}

void CCrossRateTable::Store(int row, int col, const CString& text, double value) {
  CCrossRateCell& cell = m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
  if (cell.text == text) return;
  cell.text = text;
  cell.value = value;
  cell.changed = 1;
  cell.changeTime = time(nullptr) + 1;
}

BOOL CCrossRateTable::OnQuote(const std::vector<CStockKey*>& symbols, int k, const std::vector<CString>& flags) {
  if (k < 0 || k >= m_n) return TRUE;
  CString text;
  for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
    double v = ComputeRate(symbols, r, k, &text, flags);
    Store(r, k, text, v);
  }
  for (int c = 0; c < m_n; ++c) {
    double v = ComputeRate(symbols, k, c, &text, flags);
    Store(k, c, text, v);
  }
  return TRUE;
}
