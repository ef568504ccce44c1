/*
 * Reads cells out of the flat string array that SQLite's table query fills, with the selected row
 * and the column number turned into one array index. The typed readers go through Cell, which
 * checks the array and the column first, and ColumnIndex supplies the number when a caller has a
 * name. The object owns the array and gives it back with sqlite3_free_table, so text pointers
 * handed out die with it.
 */
#include "miratholm/common/store/CppSQLite3ResultTable.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

#include "miratholm/common/store/CppSQLite3Exception.h"

CppSQLite3ResultTable::CppSQLite3ResultTable() : m_nCols(0), m_nRows(0), m_nCurrentRow(0), m_paszResults(nullptr) {}

CppSQLite3ResultTable::CppSQLite3ResultTable(char** paszResults, int nRows, int nCols)
    : m_nCols(nCols), m_nRows(nRows), m_nCurrentRow(0), m_paszResults(paszResults) {}

CppSQLite3ResultTable::CppSQLite3ResultTable(CppSQLite3ResultTable&& o) noexcept
    : m_nCols(o.m_nCols), m_nRows(o.m_nRows), m_nCurrentRow(o.m_nCurrentRow), m_paszResults(o.m_paszResults) {
  // Nulling the source pointer keeps its destructor from freeing the array a second time; its
  // counts stay, but CheckResults now throws before they are read.
  o.m_paszResults = nullptr;
}

CppSQLite3ResultTable& CppSQLite3ResultTable::operator=(CppSQLite3ResultTable&& o) noexcept {
  if (this != &o) {
    if (m_paszResults) sqlite3_free_table(m_paszResults);
    m_nCols = o.m_nCols;
    m_nRows = o.m_nRows;
    m_nCurrentRow = o.m_nCurrentRow;
    m_paszResults = o.m_paszResults;
    o.m_paszResults = nullptr;
  }
  return *this;
}

CppSQLite3ResultTable::~CppSQLite3ResultTable() {
  if (m_paszResults) sqlite3_free_table(m_paszResults);
}

void CppSQLite3ResultTable::Finalize() {
  if (m_paszResults) {
    sqlite3_free_table(m_paszResults);
    m_paszResults = nullptr;
  }
}

void CppSQLite3ResultTable::CheckResults() const {
  if (!m_paszResults) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Results pointer");
}

int CppSQLite3ResultTable::ColumnCount() {
  CheckResults();
  return m_nCols;
}

int CppSQLite3ResultTable::RowCount() {
  CheckResults();
  return m_nRows;
}

void CppSQLite3ResultTable::SelectRow(int nRow) {
  CheckResults();
  // With no rows the upper bound is -1, so even row 0 is refused.
  if (nRow < 0 || nRow > m_nRows - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid row index requested");
  m_nCurrentRow = nRow;
}

const char* CppSQLite3ResultTable::Cell(int nCol) {
  CheckResults();
  if (nCol < 0 || nCol > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
  // A table without rows has no current row: its cells are read as NULL.
  if (m_nRows == 0) return nullptr;
  // The column names fill the first m_nCols slots, hence the + 1. With 3 columns, row 2, column 1
  // is slot (2 + 1) * 3 + 1 = 10.
  return m_paszResults[(m_nCurrentRow + 1) * m_nCols + nCol];
}

const char* CppSQLite3ResultTable::ColumnText(int nCol) { return Cell(nCol); }

const char* CppSQLite3ResultTable::ColumnName(int nCol) {
  CheckResults();
  if (nCol < 0 || nCol > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
  return m_paszResults[nCol];
}

bool CppSQLite3ResultTable::ColumnIsNull(int nCol) { return Cell(nCol) == nullptr; }

int CppSQLite3ResultTable::ColumnInt(int nCol, int nNullValue) {
  const char* s = Cell(nCol);
  return s ? atoi(s) : nNullValue;
}

double CppSQLite3ResultTable::ColumnDouble(int nCol, double fNullValue) {
  const char* s = Cell(nCol);
  return s ? atof(s) : fNullValue;
}

const char* CppSQLite3ResultTable::ColumnString(int nCol, const char* szNullValue) {
  const char* s = Cell(nCol);
  return s ? s : szNullValue;
}

int CppSQLite3ResultTable::ColumnIndex(const char* szField) {
  CheckResults();
  if (szField) {
    for (int i = 0; i < m_nCols; i++) {
      // The match is case-sensitive, and of two columns with the same name the leftmost wins.
      if (m_paszResults[i] && strcmp(szField, m_paszResults[i]) == 0) return i;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}
