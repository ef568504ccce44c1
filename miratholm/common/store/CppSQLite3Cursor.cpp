/*
 * Walks the rows of a statement that its creator has already stepped once, so the first row is
 * current before Next is called. Callers loop while AtEnd is false, read columns, then call Next;
 * the getters check the index but not whether a row is current. m_pVM is null once the cursor has
 * let go of its statement, and from then on column access and stepping throw.
 */
#include "miratholm/common/store/CppSQLite3Cursor.h"

#include <sqlite3.h>

#include <cstring>

#include "miratholm/common/store/CppSQLite3Exception.h"

CppSQLite3Cursor::CppSQLite3Cursor() : m_pDB(nullptr), m_pVM(nullptr), m_bAtEnd(true), m_nCols(0), m_bOwnStatement(false) {}

CppSQLite3Cursor::CppSQLite3Cursor(sqlite3* pDB, sqlite3_stmt* pVM, bool bAtEnd, bool bOwnStatement)
    : m_pDB(pDB), m_pVM(pVM), m_bAtEnd(bAtEnd), m_nCols(pVM ? sqlite3_column_count(pVM) : 0), m_bOwnStatement(bOwnStatement) {}

CppSQLite3Cursor::CppSQLite3Cursor(CppSQLite3Cursor&& o) noexcept
    : m_pDB(o.m_pDB), m_pVM(o.m_pVM), m_bAtEnd(o.m_bAtEnd), m_nCols(o.m_nCols), m_bOwnStatement(o.m_bOwnStatement) {
  // Clearing the source's pointer keeps two cursors from finalizing one statement; its other
  // fields may stay, as CheckVM fails first.
  o.m_pVM = nullptr;
}

CppSQLite3Cursor& CppSQLite3Cursor::operator=(CppSQLite3Cursor&& o) noexcept {
  if (this != &o) {
    Release();
    m_pDB = o.m_pDB;
    m_pVM = o.m_pVM;
    m_bAtEnd = o.m_bAtEnd;
    m_nCols = o.m_nCols;
    m_bOwnStatement = o.m_bOwnStatement;
    o.m_pVM = nullptr;
  }
  return *this;
}

CppSQLite3Cursor::~CppSQLite3Cursor() { Release(); }

void CppSQLite3Cursor::Release() noexcept {
  if (m_pVM && m_bOwnStatement) sqlite3_finalize(m_pVM);  // result ignored: nothing may escape
  m_pVM = nullptr;
}

void CppSQLite3Cursor::CheckVM() const {
  if (!m_pVM) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

void CppSQLite3Cursor::CheckIndex(int nCol) const {
  CheckVM();
  // With no columns m_nCols - 1 is -1, so index 0 is refused as well.
  if (nCol < 0 || nCol > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
}

int CppSQLite3Cursor::ColumnCount() {
  CheckVM();
  return m_nCols;
}

bool CppSQLite3Cursor::AtEnd() {
  CheckVM();
  return m_bAtEnd;
}

// Steps without looking at m_bAtEnd, so callers stop once AtEnd is true.
void CppSQLite3Cursor::Next() {
  CheckVM();
  int rc = sqlite3_step(m_pVM);
  if (rc == SQLITE_DONE) {
    m_bAtEnd = true;
  } else if (rc == SQLITE_ROW) {
    m_bAtEnd = false;
  } else {
    // The cursor lets go of the statement: its owner finalizes it, a reader only resets it.
    sqlite3_stmt* vm = m_pVM;
    m_pVM = nullptr;
    m_bAtEnd = true;
    // Both calls return the error code of the failed step again, and the message is then read from
    // the connection, which outlives the statement.
    rc = m_bOwnStatement ? sqlite3_finalize(vm) : sqlite3_reset(vm);
    throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
  }
}

// Unlike Release, this reports the error that finalizing returns. A borrowed statement is only
// dropped, neither reset nor finalized.
void CppSQLite3Cursor::Finalize() {
  if (m_pVM && m_bOwnStatement) {
    sqlite3_stmt* vm = m_pVM;
    m_pVM = nullptr;
    int rc = sqlite3_finalize(vm);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
  }
  m_pVM = nullptr;
}

const char* CppSQLite3Cursor::ColumnText(int nCol) {
  CheckIndex(nCol);
  return (const char*)sqlite3_column_text(m_pVM, nCol);
}

const char* CppSQLite3Cursor::ColumnName(int nCol) {
  CheckIndex(nCol);
  return sqlite3_column_name(m_pVM, nCol);
}

const char* CppSQLite3Cursor::ColumnDeclType(int nCol) {
  CheckIndex(nCol);
  return sqlite3_column_decltype(m_pVM, nCol);
}

int CppSQLite3Cursor::ColumnType(int nCol) {
  CheckIndex(nCol);
  return sqlite3_column_type(m_pVM, nCol);
}

// The pointer belongs to SQLite and holds only until the cursor steps or the statement is reset or
// finalized. A zero-length blob comes back as a null pointer with nLen 0.
const unsigned char* CppSQLite3Cursor::ColumnBlob(int nCol, int& nLen) {
  CheckIndex(nCol);
  nLen = sqlite3_column_bytes(m_pVM, nCol);
  return (const unsigned char*)sqlite3_column_blob(m_pVM, nCol);
}

int CppSQLite3Cursor::ColumnInt(int nCol, int nNullValue) {
  // The type is tested first because SQLite converts NULL to 0, which would look like a stored 0.
  if (ColumnType(nCol) == SQLITE_NULL) return nNullValue;
  return sqlite3_column_int(m_pVM, nCol);
}

int64_t CppSQLite3Cursor::ColumnInt64(int nCol, int64_t nNullValue) {
  if (ColumnType(nCol) == SQLITE_NULL) return nNullValue;
  return sqlite3_column_int64(m_pVM, nCol);
}

double CppSQLite3Cursor::ColumnDouble(int nCol, double fNullValue) {
  if (ColumnType(nCol) == SQLITE_NULL) return fNullValue;
  return sqlite3_column_double(m_pVM, nCol);
}

const char* CppSQLite3Cursor::ColumnString(int nCol, const char* szNullValue) {
  if (ColumnType(nCol) == SQLITE_NULL) return szNullValue;
  return (const char*)sqlite3_column_text(m_pVM, nCol);
}

bool CppSQLite3Cursor::ColumnIsNull(int nCol) { return ColumnType(nCol) == SQLITE_NULL; }

int CppSQLite3Cursor::ColumnIndex(const char* szField) {
  CheckVM();
  if (szField) {
    // When two columns share a name, as in a join, the leftmost one is returned.
    for (int i = 0; i < m_nCols; i++) {
      const char* name = sqlite3_column_name(m_pVM, i);
      if (name && strcmp(szField, name) == 0) return i;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}
