// A whole query result held as text (SQLite's table query): the column names, then the cells
// row by row. One row is selected at a time; cells are read as text or converted with atoi/atof.
// Moving hands the grid over.
#pragma once

class CppSQLite3ResultTable {
 public:
  CppSQLite3ResultTable();
  CppSQLite3ResultTable(char** paszResults, int nRows, int nCols);
  CppSQLite3ResultTable(CppSQLite3ResultTable&& other) noexcept;
  CppSQLite3ResultTable& operator=(CppSQLite3ResultTable&& other) noexcept;
  CppSQLite3ResultTable(const CppSQLite3ResultTable&) = delete;
  CppSQLite3ResultTable& operator=(const CppSQLite3ResultTable&) = delete;
  virtual ~CppSQLite3ResultTable();

  int ColumnCount();
  int RowCount();
  // "Invalid row index requested" outside 0 .. RowCount()-1.
  void SelectRow(int nRow);
  void Finalize();

  const char* ColumnText(int nCol);
  const char* ColumnText(const char* szField) { return ColumnText(ColumnIndex(szField)); }
  const char* ColumnName(int nCol);
  bool ColumnIsNull(int nCol);
  bool ColumnIsNull(const char* szField) { return ColumnIsNull(ColumnIndex(szField)); }
  int ColumnInt(int nCol, int nNullValue = 0);
  int ColumnInt(const char* szField, int nNullValue = 0) { return ColumnInt(ColumnIndex(szField), nNullValue); }
  double ColumnDouble(int nCol, double fNullValue = 0.0);
  double ColumnDouble(const char* szField, double fNullValue = 0.0) { return ColumnDouble(ColumnIndex(szField), fNullValue); }
  const char* ColumnString(int nCol, const char* szNullValue = "");
  const char* ColumnString(const char* szField, const char* szNullValue = "") {
    return ColumnString(ColumnIndex(szField), szNullValue);
  }
  int ColumnIndex(const char* szField);

 private:
  void CheckResults() const;
  const char* Cell(int nCol);

  int m_nCols;
  int m_nRows;
  int m_nCurrentRow;
  char** m_paszResults;
};
