#include "miratholm/layout/settings/option/COptionTable.h"

#include <algorithm>

namespace {
const std::string& Field(const COptionTable::Row& row, size_t i) {
  static const std::string empty;
  return i < row.size() ? row[i] : empty;
}
bool Listed(const CStringArray& a, const std::string& s) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (s == a[i].GetString()) return true;
  }
  return false;
}
}  // namespace

COptionTable& COptionTable::Get() {
  static COptionTable table;
  return table;
}

const std::vector<COptionTable::Row>& COptionTable::Loaded() const {
  // The settings sheets may open before any option pane has loaded a chain.
  if (m_rows.empty() && m_loader) m_rows = m_loader();
  return m_rows;
}

BOOL COptionTable::FindOptionRow(const CString& symbol, CStringArray& row) const {
  row.RemoveAll();
  if (symbol.IsEmpty()) return FALSE;
  for (const Row& r : Loaded()) {
    if (Field(r, 4) != symbol.GetString()) continue;
    for (const std::string& f : r) row.Add(f.c_str());
    return TRUE;
  }
  return FALSE;
}

void COptionTable::GetOptionClasses(CStringArray& classes, CStringArray& products) const {
  classes.RemoveAll();
  products.RemoveAll();
  for (const Row& r : Loaded()) {
    if (r.empty() || Listed(classes, r[0])) continue;
    classes.Add(r[0].c_str());
    products.Add(Field(r, 1).c_str());
  }
}

void COptionTable::GetOptionMonths(const CString& product, CStringArray& months) const {
  months.RemoveAll();
  for (const Row& r : Loaded()) {
    if (r.size() < 3 || r[1] != product.GetString() || Listed(months, r[2])) continue;
    months.Add(r[2].c_str());
  }
}

void COptionTable::GetOptionContracts(const CString& product, const CString& month, CStringArray& names,
                                      CStringArray& symbols) const {
  names.RemoveAll();
  symbols.RemoveAll();
  for (const Row& r : Loaded()) {
    if (r.size() < 5 || r[1] != product.GetString() || r[2] != month.GetString() || Field(r, 5) == "1") continue;
    names.Add(r[3].c_str());
    symbols.Add(r[4].c_str());
  }
}

CString COptionTable::GetFirstSymbol() const {
  const std::vector<Row>& rows = Loaded();
  return rows.empty() ? CString() : CString(Field(rows[0], 4).c_str());
}
