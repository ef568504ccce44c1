// The one exception type of the SQLite wrapper: a result code and a text
// "<code name>[<code>]: <message>". Every failure of SQLite and every misuse of the wrapper
// comes out as this type; nothing in the wrapper logs or shows anything.
#pragma once

// The wrapper's own failures (not SQLite's) carry this code.
#define CPPSQLITE_ERROR 1000

class CppSQLite3Exception {
 public:
  // bFreeMessage: the message was allocated by SQLite (the error texts of sqlite3_exec and
  // sqlite3_get_table) and is released here once the text is built.
  CppSQLite3Exception(int nErrCode, const char* szErrMess, bool bFreeMessage = false);
  CppSQLite3Exception(const CppSQLite3Exception& e);
  CppSQLite3Exception& operator=(const CppSQLite3Exception& e);
  virtual ~CppSQLite3Exception();

  int GetErrorCode() const { return m_nErrCode; }
  const char* GetErrorText() const { return m_pszErrMess ? m_pszErrMess : ""; }

  // "SQLITE_BUSY" for 5, "CPPSQLITE_ERROR" for 1000, "UNKNOWN_ERROR" for any code the table
  // does not name (26 and the extended codes among them).
  static const char* CodeName(int nErrCode);

 private:
  void Build(int nErrCode, const char* szErrMess);
  int m_nErrCode;
  char* m_pszErrMess;
};
