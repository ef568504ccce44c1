// A connection to one SQLite database file, with the statement forms the program uses: one-shot
// SQL, queries returning a cursor or a whole text table, scalar queries and prepared statements.
// Every failure raises CppSQLite3Exception (code 1000 for the wrapper's own, else SQLite's code
// and message). Statements built from outside data go through Prepare and bound parameters.
//
// A connection is owned by one object: it cannot be copied, it can be moved.
#pragma once
#include <cstdint>

#include "miratholm/common/store/CppSQLite3Cursor.h"
#include "miratholm/common/store/CppSQLite3Prepared.h"
#include "miratholm/common/store/CppSQLite3ResultTable.h"

class CppSQLite3Database {
 public:
  CppSQLite3Database();
  CppSQLite3Database(CppSQLite3Database&& other) noexcept;
  CppSQLite3Database& operator=(CppSQLite3Database&& other) noexcept;
  CppSQLite3Database(const CppSQLite3Database&) = delete;
  CppSQLite3Database& operator=(const CppSQLite3Database&) = delete;
  // Closes the connection; statements still open keep it alive until they are finalized.
  virtual ~CppSQLite3Database();

  // A Windows path in the active code page ("C:\Config\a.db", mapped to the file system by the
  // platform layer); the folder is the text before the last backslash, the file name the rest.
  // A path without a backslash names a file in the current directory; ":memory:" opens a private
  // in-memory database. A missing file is created. An open connection is closed first.
  void Open(const char* szFile);
  void OpenIn(const char* szFolder, const char* szFileName);
  // "Unable to close database" while statements are still open (the connection stays open).
  void Close();
  bool IsOpen() const { return m_pDB != nullptr; }

  // The table name is bound, never written into the SQL.
  bool TableExists(const char* szTable);
  // SQL that returns no rows; the number of rows changed by the last statement.
  int Execute(const char* szSQL);
  CppSQLite3Cursor Query(const char* szSQL);
  // The integer of column 0 of the first row (nNullValue for NULL); "Invalid scalar query" when
  // there is no row or no column.
  int QueryScalar(const char* szSQL, int nNullValue = 0);
  CppSQLite3ResultTable QueryTable(const char* szSQL);
  CppSQLite3Prepared Prepare(const char* szSQL);

  int64_t LastInsertRowId();
  void SetBusyTimeout(int nMillisecs);
  int GetBusyTimeout() const { return m_nBusyTimeoutMs; }
  bool IsAutoCommit();

 private:
  void CheckDB() const;
  void OpenPosix(const char* szPath);

  sqlite3* m_pDB;
  int m_nBusyTimeoutMs;
};
