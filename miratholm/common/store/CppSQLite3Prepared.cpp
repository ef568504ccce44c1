/*
 * Runs one compiled statement repeatedly with different parameters. The usual order is Bind, then
 * Execute, which resets the statement itself, or Query, after which the caller must call Reset
 * before binding again. Bound values survive a reset, so only those that change need binding anew.
 * The object owns the statement, and a cursor from Query merely borrows it.
 */
#include "miratholm/common/store/CppSQLite3Prepared.h"

#include <sqlite3.h>

#include "miratholm/common/store/CppSQLite3Exception.h"

CppSQLite3Prepared::CppSQLite3Prepared() : m_pDB(nullptr), m_pVM(nullptr) {}
CppSQLite3Prepared::CppSQLite3Prepared(sqlite3* pDB, sqlite3_stmt* pVM) : m_pDB(pDB), m_pVM(pVM) {}

CppSQLite3Prepared::CppSQLite3Prepared(CppSQLite3Prepared&& o) noexcept : m_pDB(o.m_pDB), m_pVM(o.m_pVM) { o.m_pVM = nullptr; }

CppSQLite3Prepared& CppSQLite3Prepared::operator=(CppSQLite3Prepared&& o) noexcept {
  if (this != &o) {
    if (m_pVM) sqlite3_finalize(m_pVM);
    m_pDB = o.m_pDB;
    m_pVM = o.m_pVM;
    o.m_pVM = nullptr;
  }
  return *this;
}

CppSQLite3Prepared::~CppSQLite3Prepared() {
  if (m_pVM) sqlite3_finalize(m_pVM);  // result ignored: a destructor lets nothing out
}

void CppSQLite3Prepared::CheckDB() const {
  if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
}

void CppSQLite3Prepared::CheckVM() const {
  if (!m_pVM) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

void CppSQLite3Prepared::Bind(int nParam, const char* szValue) {
  CheckVM();
  // Parameters count from 1; another index fails with SQLITE_RANGE. SQLITE_TRANSIENT makes SQLite
  // copy the text, so the caller's buffer may go away before the statement runs. A null szValue
  // binds NULL.
  int rc = sqlite3_bind_text(m_pVM, nParam, szValue, -1, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding string param");
}

void CppSQLite3Prepared::Bind(int nParam, int nValue) {
  CheckVM();
  int rc = sqlite3_bind_int(m_pVM, nParam, nValue);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding int param");
}

void CppSQLite3Prepared::Bind(int nParam, double dValue) {
  CheckVM();
  int rc = sqlite3_bind_double(m_pVM, nParam, dValue);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding double param");
}

void CppSQLite3Prepared::Bind(int nParam, const unsigned char* blobValue, int nLen) {
  CheckVM();
  // A null pointer binds NULL, whereas a valid pointer with nLen 0 binds an empty blob.
  int rc = sqlite3_bind_blob(m_pVM, nParam, blobValue, nLen, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding blob param");
}

void CppSQLite3Prepared::BindNull(int nParam) {
  CheckVM();
  int rc = sqlite3_bind_null(m_pVM, nParam);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding NULL param");
}

int CppSQLite3Prepared::ParameterIndex(const char* szParam) {
  CheckVM();
  // The name includes its prefix, as in ":id"; SQLite returns 0 for an unknown one, which is free
  // to mean failure because indexes start at 1.
  int n = szParam ? sqlite3_bind_parameter_index(m_pVM, szParam) : 0;
  if (n == 0) {
    char* msg = sqlite3_mprintf("Parameter '%s' is not valid for this statement", szParam ? szParam : "");
    throw CppSQLite3Exception(CPPSQLITE_ERROR, msg, true);
  }
  return n;
}

int CppSQLite3Prepared::Execute() {
  CheckDB();
  CheckVM();
  int rc = sqlite3_step(m_pVM);
  if (rc == SQLITE_DONE) {
    int changes = sqlite3_changes(m_pDB);
    rc = sqlite3_reset(m_pVM);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    return changes;
  }
  // Reset returns the failed step's code and leaves the statement ready for another run. A
  // statement that yields a row also ends here, so those belong in Query.
  rc = sqlite3_reset(m_pVM);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

CppSQLite3Cursor CppSQLite3Prepared::Query() {
  CheckDB();
  CheckVM();
  int rc = sqlite3_step(m_pVM);
  // The final false marks the statement as borrowed, so destroying the cursor leaves it neither
  // finalized nor reset.
  if (rc == SQLITE_DONE) return CppSQLite3Cursor(m_pDB, m_pVM, true, false);
  if (rc == SQLITE_ROW) return CppSQLite3Cursor(m_pDB, m_pVM, false, false);
  rc = sqlite3_reset(m_pVM);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

void CppSQLite3Prepared::Reset() {
  if (!m_pVM) return;
  // SQLite resets the statement even when this returns an error: the code is that of the last
  // step, reported again.
  int rc = sqlite3_reset(m_pVM);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

void CppSQLite3Prepared::Finalize() {
  if (!m_pVM) return;
  int rc = sqlite3_finalize(m_pVM);
  // Cleared before the throw, so that the destructor cannot finalize the statement a second time.
  m_pVM = nullptr;
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}
