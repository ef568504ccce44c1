// The process-wide table of option contracts that the option chain pane and its settings choose
// from. Each row is a list of texts: 0 the option class (an exchange code), 1 the product, 2 the
// month, 3 the contract's name, 4 the contract's symbol and, optionally, 5 = "1" for a row that
// is not offered. The holder of the market data fills it (SetRows); until then a loader it set
// (SetLoader) is asked on each read of the empty table, and without one the table stays empty.
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

class COptionTable {
 public:
  using Row = std::vector<std::string>;
  static COptionTable& Get();

  void SetRows(std::vector<Row> rows) { m_rows = std::move(rows); }
  const std::vector<Row>& Rows() const { return Loaded(); }
  // What fills an empty table from the market data (NULL: nothing).
  using Loader = std::vector<Row> (*)();
  void SetLoader(Loader loader) { m_loader = loader; }

  // The row whose symbol (field 4) is symbol; FALSE, with row emptied, when there is none.
  BOOL FindOptionRow(const CString& symbol, CStringArray& row) const;
  // Every distinct class in table order, with the product of its first row.
  void GetOptionClasses(CStringArray& classes, CStringArray& products) const;
  // The distinct months of the product's rows, in table order.
  void GetOptionMonths(const CString& product, CStringArray& months) const;
  // The names and symbols of the product's rows of the month, rows marked "1" left out.
  void GetOptionContracts(const CString& product, const CString& month, CStringArray& names,
                          CStringArray& symbols) const;
  // The symbol of the first row; empty for an empty table.
  CString GetFirstSymbol() const;

 private:
  const std::vector<Row>& Loaded() const;

  mutable std::vector<Row> m_rows;
  Loader m_loader = nullptr;
};
