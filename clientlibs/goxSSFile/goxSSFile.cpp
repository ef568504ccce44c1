/*
 * Keeps named byte entries in an SQLite file with two tables: storage holds the container's kind,
 * entries the data. ssFileOpen either builds a new database under a temporary name or opens an
 * existing one read-only and checks its tables and kind, then hands the connection to an SSFile.
 * Release must be the last call: it closes the connection and moves a new package to its final
 * path.
 */
#include "clientlibs/goxSSFile/goxSSFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/win32/pathmap.h"

namespace {

// The longest value a package read takes (the readers of packages take entries up to 256 MiB).
constexpr int kMaxValueBytes = (256 << 20) + 1024;

// Owns the connection it is given. temp_ and final_ are set only for a new package; an empty temp_
// tells the destructor there is nothing to rename.
class SSFile : public ISSFile {
 public:
  SSFile(sqlite3* db, bool writable, std::string temp = {}, std::string final = {})
      : db_(db), writable_(writable), temp_(std::move(temp)), final_(std::move(final)) {}
  ~SSFile() override {
    // Closing comes before the rename, and sqlite3_close refuses while a statement is open, so
    // every method must finalize its own. If the close or the rename fails, the temporary file is
    // removed and the target stays as it was.
    bool closed = sqlite3_close(db_) == SQLITE_OK;
    // A new package replaces the old file only once complete.
    if (!temp_.empty() && (!closed || ::rename(temp_.c_str(), final_.c_str()) != 0)) ::unlink(temp_.c_str());
  }

  void Release() override { delete this; }

  BOOL EntryExists(LPCSTR szName) override {
    DWORD n = 0;
    // An empty entry still has a row, so it exists with size 0.
    return GetEntrySize(szName, &n);
  }

  BOOL CreateEntry(LPCSTR szName) override { return WriteEntry(szName, "", 0); }

  BOOL GetEntrySize(LPCSTR szName, DWORD* pnSize) override {
    if (szName == nullptr || pnSize == nullptr) return FALSE;
    sqlite3_stmt* st = nullptr;
    BOOL ok = FALSE;
    // In bytes whatever the value's type (length() of a text counts its characters).
    if (sqlite3_prepare_v2(db_, "SELECT length(CAST(data AS BLOB)) FROM entries WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(st, 1, szName, -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      *pnSize = (DWORD)sqlite3_column_int64(st, 0);
      ok = TRUE;
    }
    sqlite3_finalize(st);
    return ok;
  }

  BOOL ReadEntry(LPCSTR szName, void* pBuffer, DWORD nSize, DWORD nOffset) override {
    if (szName == nullptr || (pBuffer == nullptr && nSize > 0)) return FALSE;
    sqlite3_stmt* st = nullptr;
    BOOL ok = FALSE;
    if (sqlite3_prepare_v2(db_, "SELECT data FROM entries WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(st, 1, szName, -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      // The pointer belongs to the statement, so the bytes are copied out before the finalize
      // below.
      const void* data = sqlite3_column_blob(st, 0);
      const DWORD have = (DWORD)sqlite3_column_bytes(st, 0);
      // The sum is taken in 64 bits: offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32 bits and
      // pass. For a 10-byte entry, offset 8 with size 2 is accepted and size 3 is refused, with
      // nothing copied.
      if ((unsigned long long)nOffset + nSize <= have) {
        if (nSize > 0) memcpy(pBuffer, (const char*)data + nOffset, nSize);
        ok = TRUE;
      }
    }
    sqlite3_finalize(st);
    return ok;
  }

  BOOL WriteEntry(LPCSTR szName, const void* pData, DWORD nSize) override {
    if (!writable_ || szName == nullptr || *szName == 0 || (pData == nullptr && nSize > 0)) return FALSE;
    sqlite3_stmt* st = nullptr;
    // The name is the primary key, so writing an existing name replaces its row. Empty content is
    // bound as "" because a null pointer would bind SQL NULL, which the NOT NULL column rejects.
    BOOL ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO entries(name, data) VALUES(?1, ?2)", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(st, 1, szName, -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_blob(st, 2, nSize ? pData : "", (int)nSize, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

 private:
  sqlite3* db_;
  bool writable_;
  std::string temp_, final_;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

int ssFileOpen(LPCSTR szPath, LPCSTR szStorage, int /*nReserved*/, int nMode, ISSFile** ppFile) {
  if (ppFile == nullptr) return SSF_E_ARG;
  *ppFile = nullptr;
  if (szPath == nullptr || szStorage == nullptr || (nMode != SSF_READ && nMode != SSF_CREATE)) return SSF_E_ARG;
  const std::string path = PosixPathFromWin(szPath);
  if (path.empty()) return SSF_E_OPEN;
  sqlite3* db = nullptr;
  if (nMode == SSF_CREATE) {
    // A new package is built beside the target and renamed over it when released, so an
    // existing file stays whole until the new one is.
    const std::string temp = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string((unsigned long)(uintptr_t)ppFile);
    ::unlink(temp.c_str());
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      // SQLite can hand back a connection even when the open fails, so it is closed on this path
      // too.
      sqlite3_close(db);
      return SSF_E_OPEN;
    }
    sqlite3_stmt* st = nullptr;
    // The storage row written here is what a later SSF_READ compares with its own szStorage.
    bool ok = Exec(db, "CREATE TABLE storage(name TEXT NOT NULL); CREATE TABLE entries(name TEXT PRIMARY KEY, data BLOB NOT NULL);") &&
              sqlite3_prepare_v2(db, "INSERT INTO storage(name) VALUES(?1)", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(st, 1, szStorage, -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!ok) {
      sqlite3_close(db);
      ::unlink(temp.c_str());
      return SSF_E_OPEN;
    }
    *ppFile = new SSFile(db, true, temp, path);
    return SSF_OK;
  }
  // Opening does not yet read the content: a missing file fails here with SSF_E_OPEN, while a file
  // that is no database fails at the first query below and gives SSF_E_FORMAT.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return SSF_E_OPEN;
  }
  // A package to read may come from anyone: its schema is run by no query (no views, triggers or
  // functions of the file's own), and its two tables must be plain tables.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Set before the first query, so a value over 268,436,480 bytes is refused by SQLite instead of
  // being loaded.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_stmt* st = nullptr;
  bool ours = sqlite3_prepare_v2(db,
                                 "SELECT (SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')) = 0 AND "
                                 "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('storage', 'entries') "
                                 "AND sql NOT LIKE 'CREATE VIRTUAL%') = 2",
                                 -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
  sqlite3_finalize(st);
  // When the first check fails, the next prepare is skipped; without this reset the second
  // finalize would get a statement already freed.
  st = nullptr;
  // Only the first row counts, and case matters. The type is checked before the compare because a
  // NULL value would give strcmp a null pointer.
  ours = ours && sqlite3_prepare_v2(db, "SELECT name FROM storage", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
         sqlite3_column_type(st, 0) == SQLITE_TEXT && strcmp((const char*)sqlite3_column_text(st, 0), szStorage) == 0;
  sqlite3_finalize(st);
  if (!ours) {
    sqlite3_close(db);
    return SSF_E_FORMAT;
  }
  *ppFile = new SSFile(db, false);
  return SSF_OK;
}
