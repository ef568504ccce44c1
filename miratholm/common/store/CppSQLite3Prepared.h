// One prepared statement with bound parameters: the form every statement built from outside
// data takes. Parameters are numbered from 1 as SQLite numbers them, or named (":id", "@id").
// Moving hands the statement over.
#pragma once
#include "miratholm/common/store/CppSQLite3Cursor.h"

class CppSQLite3Prepared {
 public:
  CppSQLite3Prepared();
  CppSQLite3Prepared(sqlite3* pDB, sqlite3_stmt* pVM);
  CppSQLite3Prepared(CppSQLite3Prepared&& other) noexcept;
  CppSQLite3Prepared& operator=(CppSQLite3Prepared&& other) noexcept;
  CppSQLite3Prepared(const CppSQLite3Prepared&) = delete;
  CppSQLite3Prepared& operator=(const CppSQLite3Prepared&) = delete;
  virtual ~CppSQLite3Prepared();

  // Text is copied by SQLite up to its NUL; a blob is copied with its length.
  void Bind(int nParam, const char* szValue);
  void Bind(int nParam, int nValue);
  void Bind(int nParam, double dValue);
  void Bind(int nParam, const unsigned char* blobValue, int nLen);
  void BindNull(int nParam);
  // "Parameter '<name>' is not valid for this statement" for a name the statement lacks.
  int ParameterIndex(const char* szParam);
  void Bind(const char* szParam, const char* szValue) { Bind(ParameterIndex(szParam), szValue); }
  void Bind(const char* szParam, int nValue) { Bind(ParameterIndex(szParam), nValue); }
  void Bind(const char* szParam, double dValue) { Bind(ParameterIndex(szParam), dValue); }
  void Bind(const char* szParam, const unsigned char* blobValue, int nLen) { Bind(ParameterIndex(szParam), blobValue, nLen); }
  void BindNull(const char* szParam) { BindNull(ParameterIndex(szParam)); }

  // Runs a statement that returns no rows; the number of rows changed. The statement is reset
  // afterwards (bindings stay), ready to run again.
  int Execute();
  // The first row (or the end); the cursor reads this statement and must not outlive it.
  CppSQLite3Cursor Query();
  void Reset();
  void Finalize();

 private:
  void CheckDB() const;
  void CheckVM() const;

  sqlite3* m_pDB;
  sqlite3_stmt* m_pVM;
};
