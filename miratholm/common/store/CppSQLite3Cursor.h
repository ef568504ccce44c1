// A forward-only cursor over the rows of one statement. A cursor made by
// CppSQLite3Database::Query owns its statement and finalizes it; one made by
// CppSQLite3Prepared::Query only reads it (the prepared statement must outlive the cursor).
// Moving hands the statement over; the source is left without one.
#pragma once
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Cursor {
 public:
  CppSQLite3Cursor();
  CppSQLite3Cursor(sqlite3* pDB, sqlite3_stmt* pVM, bool bAtEnd, bool bOwnStatement);
  CppSQLite3Cursor(CppSQLite3Cursor&& other) noexcept;
  CppSQLite3Cursor& operator=(CppSQLite3Cursor&& other) noexcept;
  CppSQLite3Cursor(const CppSQLite3Cursor&) = delete;
  CppSQLite3Cursor& operator=(const CppSQLite3Cursor&) = delete;
  virtual ~CppSQLite3Cursor();

  int ColumnCount();
  bool AtEnd();
  void Next();
  void Finalize();

  // Index 0 .. ColumnCount()-1, else "Invalid field index requested".
  const char* ColumnText(int nCol);
  const char* ColumnName(int nCol);
  const char* ColumnDeclType(int nCol);
  int ColumnType(int nCol);  // SQLITE_INTEGER 1 .. SQLITE_NULL 5
  const unsigned char* ColumnBlob(int nCol, int& nLen);
  int ColumnInt(int nCol, int nNullValue = 0);
  int64_t ColumnInt64(int nCol, int64_t nNullValue = 0);
  double ColumnDouble(int nCol, double fNullValue = 0.0);
  const char* ColumnString(int nCol, const char* szNullValue = "");
  bool ColumnIsNull(int nCol);

  // By exact (case-sensitive) column name; "Invalid field name requested" when none matches.
  int ColumnIndex(const char* szField);
  const char* ColumnText(const char* szField) { return ColumnText(ColumnIndex(szField)); }
  const unsigned char* ColumnBlob(const char* szField, int& nLen) { return ColumnBlob(ColumnIndex(szField), nLen); }
  int ColumnInt(const char* szField, int nNullValue = 0) { return ColumnInt(ColumnIndex(szField), nNullValue); }
  int64_t ColumnInt64(const char* szField, int64_t nNullValue = 0) { return ColumnInt64(ColumnIndex(szField), nNullValue); }
  double ColumnDouble(const char* szField, double fNullValue = 0.0) { return ColumnDouble(ColumnIndex(szField), fNullValue); }
  const char* ColumnString(const char* szField, const char* szNullValue = "") {
    return ColumnString(ColumnIndex(szField), szNullValue);
  }
  bool ColumnIsNull(const char* szField) { return ColumnIsNull(ColumnIndex(szField)); }

 private:
  void CheckVM() const;
  void CheckIndex(int nCol) const;
  void Release() noexcept;

  sqlite3* m_pDB;
  sqlite3_stmt* m_pVM;
  bool m_bAtEnd;
  int m_nCols;
  bool m_bOwnStatement;
};
