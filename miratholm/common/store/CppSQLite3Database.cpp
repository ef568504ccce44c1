/*
 * Opens and closes one SQLite connection and hands out the objects that work on it. Open splits a
 * path for OpenIn, which maps it and passes the result to OpenPosix. Query returns a cursor that
 * is already on its first row, while Prepare returns a statement not yet run, so that parameters
 * can be bound first. Cursors and prepared statements keep the raw sqlite3 pointer rather than
 * this object, so they stay usable when the connection object is moved.
 */
#include "miratholm/common/store/CppSQLite3Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "miratholm/common/store/CppSQLite3Exception.h"
#include "platform/win32/pathmap.h"

// The default lets a locked database be retried for 60000 ms, one minute, before SQLITE_BUSY is
// reported.
CppSQLite3Database::CppSQLite3Database() : m_pDB(nullptr), m_nBusyTimeoutMs(60000) {}

CppSQLite3Database::CppSQLite3Database(CppSQLite3Database&& o) noexcept : m_pDB(o.m_pDB), m_nBusyTimeoutMs(o.m_nBusyTimeoutMs) {
  o.m_pDB = nullptr;
}

CppSQLite3Database& CppSQLite3Database::operator=(CppSQLite3Database&& o) noexcept {
  if (this != &o) {
    // As in the destructor, close_v2 lets open statements keep the old connection alive;
    // sqlite3_close would refuse to close it.
    if (m_pDB) sqlite3_close_v2(m_pDB);
    m_pDB = o.m_pDB;
    m_nBusyTimeoutMs = o.m_nBusyTimeoutMs;
    o.m_pDB = nullptr;
  }
  return *this;
}

CppSQLite3Database::~CppSQLite3Database() {
  // close_v2: a statement that outlives the connection object keeps it until it is finalized,
  // so nothing leaks and nothing is freed under the statement.
  if (m_pDB) sqlite3_close_v2(m_pDB);
}

void CppSQLite3Database::CheckDB() const {
  if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
}

void CppSQLite3Database::Open(const char* szFile) {
  std::string path = szFile ? szFile : "";
  size_t cut = path.rfind('\\');
  if (cut == std::string::npos) {
    OpenIn("", path.c_str());
    return;
  }
  std::string name = path.substr(cut + 1);
  name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
  OpenIn(path.substr(0, cut).c_str(), name.c_str());
}

void CppSQLite3Database::OpenIn(const char* szFolder, const char* szFileName) {
  std::string folder = szFolder ? szFolder : "";
  std::string name = szFileName ? szFileName : "";
  // Close throws while statements are open, in which case the old connection stays and the new
  // file is not touched.
  if (m_pDB) Close();
  if (folder.empty() && name == ":memory:") {
    OpenPosix(":memory:");
    return;
  }
  // The folder may hold code-page text; it is mapped to the file system by the platform layer
  // (rather than by making it the current directory, which would race with other threads).
  std::string posix;
  if (!name.empty()) posix = PosixPathFromWin((folder.empty() ? name : folder + "\\" + name).c_str());
  // An empty path must stop here, because SQLite would take it as a request for a temporary
  // database and report success.
  if (posix.empty()) throw CppSQLite3Exception(SQLITE_CANTOPEN, "unable to open database file");
  OpenPosix(posix.c_str());
}

void CppSQLite3Database::OpenPosix(const char* szPath) {
  int rc = sqlite3_open(szPath, &m_pDB);
  if (rc != SQLITE_OK) {
    // The handle SQLite gave back stays here until Close (or the destructor) releases it.
    throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
  }
  // The timeout belongs to the connection, so each newly opened one has to be given the stored
  // value.
  sqlite3_busy_timeout(m_pDB, m_nBusyTimeoutMs);
}

void CppSQLite3Database::Close() {
  if (!m_pDB) return;
  if (sqlite3_close(m_pDB) != SQLITE_OK) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
  // Cleared only after success, so the caller can finalize the remaining statements and call Close
  // again.
  m_pDB = nullptr;
}

bool CppSQLite3Database::TableExists(const char* szTable) {
  CppSQLite3Prepared stmt = Prepare("select count(*) from sqlite_master where type='table' and name=?");
  // A null name is bound as NULL, which equals nothing in SQL, so the count is 0 and the result
  // false. The comparison is case-sensitive.
  if (szTable) stmt.Bind(1, szTable);
  else stmt.BindNull(1);
  CppSQLite3Cursor q = stmt.Query();
  if (q.AtEnd() || q.ColumnCount() < 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  return q.ColumnInt(0, 0) > 0;
}

int CppSQLite3Database::Execute(const char* szSQL) {
  CheckDB();
  char* err = nullptr;
  // Runs each statement in the string in turn and stops at the first error.
  int rc = sqlite3_exec(m_pDB, szSQL, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, err, true);
  // SQLite counts the latest INSERT, UPDATE or DELETE, so after CREATE TABLE this is still the
  // count from before it.
  return sqlite3_changes(m_pDB);
}

CppSQLite3Cursor CppSQLite3Database::Query(const char* szSQL) {
  CheckDB();
  sqlite3_stmt* vm = nullptr;
  // Only the first statement of szSQL is compiled; text after it is ignored, since no tail pointer
  // is requested.
  int rc = sqlite3_prepare_v2(m_pDB, szSQL, -1, &vm, nullptr);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
  // SQL without a statement (blank or a comment) gives no statement: the cursor then reports
  // "Null Virtual Machine pointer" on first use.
  if (!vm) return CppSQLite3Cursor(m_pDB, nullptr, true, true);
  rc = sqlite3_step(vm);
  if (rc == SQLITE_DONE) return CppSQLite3Cursor(m_pDB, vm, true, true);
  if (rc == SQLITE_ROW) return CppSQLite3Cursor(m_pDB, vm, false, true);
  // Finalizing frees the statement and returns the error of the failed step.
  rc = sqlite3_finalize(vm);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

int CppSQLite3Database::QueryScalar(const char* szSQL, int nNullValue) {
  CppSQLite3Cursor q = Query(szSQL);
  if (q.AtEnd() || q.ColumnCount() < 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  return q.ColumnInt(0, nNullValue);
}

CppSQLite3ResultTable CppSQLite3Database::QueryTable(const char* szSQL) {
  CheckDB();
  char* err = nullptr;
  char** results = nullptr;
  int rows = 0, cols = 0;
  // The array starts with the column names, which rows does not count: 2 rows of 3 columns give 9
  // pointers.
  int rc = sqlite3_get_table(m_pDB, szSQL, &results, &rows, &cols, &err);
  if (rc != SQLITE_OK) {
    if (results) sqlite3_free_table(results);
    throw CppSQLite3Exception(rc, err, true);
  }
  return CppSQLite3ResultTable(results, rows, cols);
}

CppSQLite3Prepared CppSQLite3Database::Prepare(const char* szSQL) {
  CheckDB();
  sqlite3_stmt* vm = nullptr;
  int rc = sqlite3_prepare_v2(m_pDB, szSQL, -1, &vm, nullptr);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
  // Blank SQL leaves vm null, and the first Bind or Execute then throws.
  return CppSQLite3Prepared(m_pDB, vm);
}

int64_t CppSQLite3Database::LastInsertRowId() {
  CheckDB();
  return sqlite3_last_insert_rowid(m_pDB);
}

void CppSQLite3Database::SetBusyTimeout(int nMillisecs) {
  // Stored even while closed, so a value set before Open takes effect when the connection opens.
  m_nBusyTimeoutMs = nMillisecs;
  if (m_pDB) sqlite3_busy_timeout(m_pDB, nMillisecs);
}

bool CppSQLite3Database::IsAutoCommit() {
  CheckDB();
  // False between BEGIN and the COMMIT or ROLLBACK that ends the transaction.
  return sqlite3_get_autocommit(m_pDB) != 0;
}
