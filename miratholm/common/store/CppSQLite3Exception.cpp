/*
 * Builds the error text once, in the constructor, in memory from SQLite's allocator. Each object
 * owns its own copy, which its destructor frees, so an exception stays readable after the
 * connection or statement that raised it is gone.
 */
#include "miratholm/common/store/CppSQLite3Exception.h"

#include <sqlite3.h>

CppSQLite3Exception::CppSQLite3Exception(int nErrCode, const char* szErrMess, bool bFreeMessage)
    : m_nErrCode(nErrCode), m_pszErrMess(nullptr) {
  Build(nErrCode, szErrMess);
  // Freed only after Build has copied it into the text. String literals must be passed with
  // bFreeMessage false, since sqlite3_free accepts only SQLite's own allocations.
  if (bFreeMessage && szErrMess) sqlite3_free(const_cast<char*>(szErrMess));
}

void CppSQLite3Exception::Build(int nErrCode, const char* szErrMess) {
  // Code 5 with "database is locked" gives "SQLITE_BUSY[5]: database is locked". If memory runs
  // out the pointer is null and GetErrorText returns an empty string.
  m_pszErrMess = sqlite3_mprintf("%s[%d]: %s", CodeName(nErrCode), nErrCode, szErrMess ? szErrMess : "");
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& e) : m_nErrCode(e.m_nErrCode), m_pszErrMess(nullptr) {
  if (e.m_pszErrMess) m_pszErrMess = sqlite3_mprintf("%s", e.m_pszErrMess);
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& e) {
  if (this != &e) {
    // The copy is made before the old text is released.
    char* copy = e.m_pszErrMess ? sqlite3_mprintf("%s", e.m_pszErrMess) : nullptr;
    sqlite3_free(m_pszErrMess);
    m_pszErrMess = copy;
    m_nErrCode = e.m_nErrCode;
  }
  return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(m_pszErrMess); }

const char* CppSQLite3Exception::CodeName(int nErrCode) {
  // Codes 0..25 are SQLite's primary result codes in their documented order.
  static const char* const kNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
      "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
      "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
      "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
      "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
      "SQLITE_RANGE"};
  if (nErrCode >= 0 && nErrCode < (int)(sizeof(kNames) / sizeof(kNames[0]))) return kNames[nErrCode];
  switch (nErrCode) {
    case 100: return "SQLITE_ROW";
    case 101: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
  }
}
