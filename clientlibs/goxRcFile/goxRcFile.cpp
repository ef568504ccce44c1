/*
 * Serves named system files from two places: the shipped copies, listed in a tab-separated
 * index.txt, and the user's copies, kept as blobs in the SQLite file goxRc.db. goxRcLoadFile
 * prefers the user's copy, while other calls address one of the two alone. The exported functions
 * take g.lock and the helpers expect it to be held; the mutex is not recursive, so an exported
 * function must not call another while holding it. Each store operation opens and closes its own
 * connection. Error text stays in g until another replaces it, so it has meaning only after a
 * failed call.
 */
#include "clientlibs/goxRcFile/goxRcFile.h"

#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mfc/CException.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/setaside.h"

namespace {

// One line of index.txt.
struct Entry {
  UINT id;
  std::string name;  // in the program's code page, as callers name it
  bool rw;
  std::string file;  // the shipped copy in the folder (UTF-8)
};

// Shared by the whole process; lock guards every other field.
struct State {
  std::mutex lock;
  std::string storeFolder;  // POSIX; empty: the data root
  std::string sysFolder;    // POSIX; empty: the default
  CString error;
  std::set<std::string> checked;  // the stores looked over since the folder was set
  std::string lang = "TW";        // the system files' language
} g;

std::string SysFolder() {
  // The order is: the folder set by the caller, the environment variable, the folder beside the
  // string tables, the data root. Only the third is tested for an index before it is chosen.
  if (!g.sysFolder.empty()) return g.sysFolder;
  const char* src = getenv("GOX_SOURCE_DIR");
  if (src && *src) return std::string(src) + "/resources/rcfile";
  // The shipped copies sit beside the program's string tables (resources/rcfile): so they are
  // found from the start, whatever the program opened first.
  std::string strings = GetResourceFolder();
  while (strings.size() > 1 && strings.back() == '/') strings.pop_back();
  // For example, /a/b/strings leads to /a/b/rcfile. A folder directly under the root (cut of 0) is
  // passed over.
  if (const size_t cut = strings.find_last_of('/'); cut != std::string::npos && cut > 0) {
    const std::string beside = strings.substr(0, cut) + "/rcfile";
    if (::access((beside + "/index.txt").c_str(), R_OK) == 0) return beside;
  }
  return GetDataRoot() + "/rcfile";
}

// Appends to out and returns false only when the index cannot be opened; malformed lines are
// skipped. The index is read again on each call, so a change of folder takes effect at once.
bool ReadIndex(std::vector<Entry>& out) {
  std::ifstream in(SysFolder() + "/index.txt");
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string id, name, flags, file;
    // The number and the name are required, the flags and the file name may be missing. A line
    // with 12, menu.ini and rw gives id 12, a writable entry, and menu.ini as the shipped file
    // too.
    if (!std::getline(ls, id, '\t') || !std::getline(ls, name, '\t')) continue;
    std::getline(ls, flags, '\t');
    std::getline(ls, file);
    char* end = nullptr;
    unsigned long v = strtoul(id.c_str(), &end, 10);
    // The number must use up its whole field: "12x" stops at the x and the line is dropped.
    if (end == id.c_str() || *end != 0 || name.empty()) continue;
    // Taken before the name is converted, because the file name on disk stays UTF-8.
    if (file.empty()) file = name;
    out.push_back({(UINT)v, Utf8ToAcp(name), flags.find("rw") != std::string::npos, file});
  }
  return true;
}

// Case is ignored, in line with the NOCASE key of the store. The first match in the index wins.
bool FindByName(LPCSTR name, Entry& e) {
  std::vector<Entry> all;
  if (name == nullptr || !ReadIndex(all)) return false;
  for (const Entry& x : all)
    if (strcasecmp(x.name.c_str(), name) == 0) return e = x, true;
  return false;
}

bool FindById(UINT id, Entry& e) {
  std::vector<Entry> all;
  if (!ReadIndex(all)) return false;
  for (const Entry& x : all)
    if (x.id == id) return e = x, true;
  return false;
}

// A store cut short or otherwise damaged (a crash of the disk, a copy stopped half way) would
// fail every read and save from then on, and the user's copies with it, in silence: it is looked
// over once when first used, and a damaged one is set aside ("goxRc.db.bad", its journal with
// it) for inspection, said so, and a new store begins.
void SetAsideIfDamaged(const std::string& path) {
  // The path is recorded even when there is no file yet, so a store created afterwards is not
  // checked until goxRCSetPath clears the set.
  if (!g.checked.insert(path).second || ::access(path.c_str(), F_OK) != 0) return;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      // quick_check answers with the single row "ok" for a sound file; otherwise the first row
      // describes a problem.
      if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  // Read before the handle is closed. A failed open can still leave a handle, which has to be
  // closed as well.
  const int code = db ? sqlite3_errcode(db) : rc;
  sqlite3_close(db);
  // Damage may show up as a verdict or as an error code from any of the steps. Other failures,
  // such as a locked file, do not count, and the store stays where it is.
  const bool damaged = (rc == SQLITE_ROW && verdict != "ok") || code == SQLITE_CORRUPT || code == SQLITE_NOTADB ||
                       rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
  if (!damaged) return;
  SetFileAside(path, "a new store begins: the user's copies of the system files are gone, the shipped copies are used");
}

// An opened store runs no code of its own (views, triggers) on a read and holds one plain "files"
// table: so a store or package another program left in its place is refused, not run.
bool OpenedAsPlainStore(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_stmt* st = nullptr;
  // Yields 1 when there are no views or triggers and a "files" table that is not virtual; virtual
  // tables are also listed with type 'table', hence the look at their SQL. A query that fails
  // counts as not plain.
  const bool plain = sqlite3_prepare_v2(db,
                                        "SELECT (SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')) = 0 AND "
                                        "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'files' "
                                        "AND sql NOT LIKE 'CREATE VIRTUAL%') = 1",
                                        -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
  sqlite3_finalize(st);
  return plain;
}

// The store, opened for one operation: the schema is made on first use.
sqlite3* OpenStore() {
  // Returns a connection the caller must close, or null with g.error set.
  std::string folder = g.storeFolder.empty() ? GetDataRoot() : g.storeFolder;
  // Has to come before the open below, which would otherwise work on the damaged file.
  SetAsideIfDamaged(folder + "/goxRc.db");
  sqlite3* db = nullptr;
  // The table is created before the plainness check, so a brand-new store passes it. With the
  // NOCASE key, Menu.ini and menu.ini are the same row.
  if (sqlite3_open_v2((folder + "/goxRc.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS files(name TEXT PRIMARY KEY COLLATE NOCASE, data BLOB NOT NULL)", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    g.error.Format("resource store in \"%s\": %s", folder.c_str(), db ? sqlite3_errmsg(db) : "cannot be opened");
    sqlite3_close(db);
    return nullptr;
  }
  const bool plain = OpenedAsPlainStore(db);
  if (!plain) {
    g.error.Format("resource store in \"%s\": not a store of this program", folder.c_str());
    sqlite3_close(db);
    return nullptr;
  }
  // From here on, a lock held by another connection is waited for up to two seconds instead of
  // failing at once.
  sqlite3_busy_timeout(db, 2000);
  return db;
}

// Turns the exception that CFile::Write throws on failure into a false result and an error text.
// MFC exceptions are caught by pointer and released with Delete.
bool Hand(CFile* pFile, const void* data, size_t size) {
  try {
    pFile->Write(data, (UINT)size);
    return true;
  } catch (CException* e) {
    char text[256] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    g.error.Format("the file cannot take the content: %s", text);
    return false;
  }
}

// *found is set once a row has been read. The result is false when the store cannot be opened or
// pFile refuses the bytes, so a missing copy is not an error here.
bool LoadUser(LPCSTR name, CFile* pFile, bool* found) {
  *found = false;
  sqlite3* db = OpenStore();
  if (db == nullptr) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = true;
  if (sqlite3_prepare_v2(db, "SELECT data FROM files WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    *found = true;
    // The blob belongs to the statement, so it is handed over before the finalize.
    ok = Hand(pFile, sqlite3_column_blob(st, 0), (size_t)sqlite3_column_bytes(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// The shipped file is opened and read in full before pFile is touched, so a missing copy leaves
// pFile unchanged.
bool LoadShipped(const Entry& e, CFile* pFile) {
  std::ifstream in(SysFolder() + "/" + e.file, std::ios::binary);
  if (!in) {
    g.error.Format("system file \"%s\": its shipped copy is missing", e.name.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  return Hand(pFile, bytes.data(), bytes.size());
}

// Runs one statement that returns no rows, with name as ?1 and data as ?2. A null pointer means
// that the statement has no such parameter and nothing is bound.
bool Run(const char* sql, LPCSTR name, const void* data, UINT size) {
  sqlite3* db = OpenStore();
  if (db == nullptr) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            (name == nullptr || sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT) == SQLITE_OK) &&
            (data == nullptr || sqlite3_bind_blob(st, 2, size ? data : "", (int)size, SQLITE_TRANSIENT) == SQLITE_OK) &&
            sqlite3_step(st) == SQLITE_DONE;
  // The message belongs to the connection and must be copied before the close.
  if (!ok) g.error.Format("resource store: %s", sqlite3_errmsg(db));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

}  // namespace

// A null or empty folder selects the data root again. A folder that cannot be mapped is refused
// and the former one stays in use.
BOOL goxRCSetPath(LPCSTR szFolder) {
  std::lock_guard<std::mutex> l(g.lock);
  std::string folder = szFolder && *szFolder ? PosixPathFromWin(szFolder) : std::string();
  if (szFolder && *szFolder && folder.empty()) {
    g.error.Format("resource store: \"%s\" is no usable folder", szFolder);
    return FALSE;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  g.storeFolder = folder;
  // Makes the next operation check its store again, even when the folder is the same as before.
  g.checked.clear();
  return TRUE;
}

// Null or empty brings back the search order of SysFolder.
void goxRcSetSysFolder(const char* szPosixFolder) {
  std::lock_guard<std::mutex> l(g.lock);
  g.sysFolder = szPosixFolder ? szPosixFolder : "";
}

// True as soon as the index can be opened, even if it lists nothing.
BOOL goxRcIsLoadFromRC() {
  std::lock_guard<std::mutex> l(g.lock);
  std::vector<Entry> all;
  return ReadIndex(all);
}

BOOL goxRcMapIDToFileName(UINT nID, CString& strName) {
  std::lock_guard<std::mutex> l(g.lock);
  Entry e;
  strName.Empty();
  if (!FindById(nID, e)) return FALSE;
  strName = e.name.c_str();
  return TRUE;
}

// Without a readable index the array is left empty and the result is 0.
int goxRcGetRWFileArr(CUIntArray& arIDs) {
  std::lock_guard<std::mutex> l(g.lock);
  arIDs.RemoveAll();
  std::vector<Entry> all;
  ReadIndex(all);
  for (const Entry& e : all)
    if (e.rw) arIDs.Add(e.id);
  return (int)arIDs.GetSize();
}

BOOL goxRcLoadFile(LPCSTR szName, CFile* pFile) {
  std::lock_guard<std::mutex> l(g.lock);
  if (szName == nullptr || pFile == nullptr) return FALSE;
  bool found = false;
  // After a failure here the shipped copy is not tried.
  if (!LoadUser(szName, pFile, &found)) return FALSE;
  if (found) return TRUE;
  Entry e;
  // The index is consulted only when the user has no copy, so a file saved under a name it does
  // not list can still be loaded.
  if (!FindByName(szName, e)) {
    g.error.Format("system file \"%s\": no such file", szName);
    return FALSE;
  }
  return LoadShipped(e, pFile);
}

// Passes over the user's copy: even after a save, this yields the shipped content.
BOOL goxRcLoadSysFile(UINT nID, CFile* pFile) {
  std::lock_guard<std::mutex> l(g.lock);
  Entry e;
  if (pFile == nullptr) return FALSE;
  if (!FindById(nID, e)) {
    g.error.Format("system file %u: no such file", nID);
    return FALSE;
  }
  return LoadShipped(e, pFile);
}

// The counterpart of goxRcLoadSysFile: no fallback to the shipped copy, and a missing user copy is
// a failure.
BOOL goxRcLoadRWFile(LPCSTR szName, CFile* pFile) {
  std::lock_guard<std::mutex> l(g.lock);
  if (szName == nullptr || pFile == nullptr) return FALSE;
  bool found = false;
  if (!LoadUser(szName, pFile, &found)) return FALSE;
  if (!found) g.error.Format("system file \"%s\": the user has no copy", szName);
  return found;
}

BOOL goxRcSaveSysFile(LPCSTR szName, const void* pData, UINT nSize) {
  std::lock_guard<std::mutex> l(g.lock);
  if (szName == nullptr || *szName == 0 || (pData == nullptr && nSize > 0)) return FALSE;
  // A null pData of size 0 becomes "", because Run would leave a null unbound and the NOT NULL
  // column would refuse the row. An existing copy is replaced.
  return Run("INSERT OR REPLACE INTO files(name, data) VALUES(?1, ?2)", szName, pData ? pData : "", nSize);
}

// Removes the user's copy, so goxRcLoadFile goes back to the shipped one. A name without a copy
// also succeeds, since a DELETE that matches nothing still completes.
BOOL goxRcDoResetSysFileByName(LPCSTR szName) {
  std::lock_guard<std::mutex> l(g.lock);
  if (szName == nullptr) return FALSE;
  return Run("DELETE FROM files WHERE name = ?1", szName, nullptr, 0);
}

BOOL goxRcDoResetSysFileAll() {
  std::lock_guard<std::mutex> l(g.lock);
  return Run("DELETE FROM files", nullptr, nullptr, 0);
}

CString goxRcGetLastError() {
  std::lock_guard<std::mutex> l(g.lock);
  return g.error;
}

BOOL goxRCFileInit(LPCSTR szLang) {
  std::lock_guard<std::mutex> l(g.lock);
  // Null is treated as an empty string and refused. The comparison is exact, so "tw" is refused
  // too.
  const std::string lang = szLang ? szLang : "";
  if (lang != "TW" && lang != "CN") {
    g.error.Format("resource store: \"%s\" is no language of the system files", lang.c_str());
    return FALSE;
  }
  g.lang = lang;
  return TRUE;
}

CString goxRcGetLang() {
  std::lock_guard<std::mutex> l(g.lock);
  return g.lang.c_str();
}

// Builds the same path as OpenStore but opens nothing, so the file need not exist yet.
CString goxRcGetStoreFile() {
  std::lock_guard<std::mutex> l(g.lock);
  return ((g.storeFolder.empty() ? GetDataRoot() : g.storeFolder) + "/goxRc.db").c_str();
}

// Works in two phases: the package is read into memory and closed, then its files go into the
// store in one transaction. Copies the user already has are kept.
BOOL goxCopyDllInfoToDB(LPCSTR szPackage) {
  std::lock_guard<std::mutex> l(g.lock);
  if (!szPackage || !*szPackage) {
    g.error = "system-file package: no file named";
    return FALSE;
  }
  // The package is read only, as a store of another program is: no code of its own runs, and
  // its table must be a plain one.
  sqlite3* pkg = nullptr;
  if (sqlite3_open_v2(szPackage, &pkg, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    g.error.Format("system-file package \"%s\": %s", szPackage, pkg ? sqlite3_errmsg(pkg) : "cannot be opened");
    sqlite3_close(pkg);
    return FALSE;
  }
  const bool plain = OpenedAsPlainStore(pkg);
  sqlite3_stmt* st = nullptr;
  std::vector<std::pair<std::string, std::string>> files;
  bool read = plain && sqlite3_prepare_v2(pkg, "SELECT name, data FROM files", -1, &st, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (read && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    const void* data = sqlite3_column_blob(st, 1);
    const int size = sqlite3_column_bytes(st, 1);
    if (name == nullptr || *name == 0) continue;
    // The pointers from SQLite last only until the next step, so name and content are copied.
    files.emplace_back(reinterpret_cast<const char*>(name),
                       std::string(static_cast<const char*>(data ? data : ""), static_cast<size_t>(size)));
  }
  // The loop also ends on an error; only SQLITE_DONE shows that all rows were read. A package that
  // breaks off half way is refused before the store is opened.
  read = read && rc == SQLITE_DONE;
  sqlite3_finalize(st);
  sqlite3_close(pkg);
  if (!read) {
    g.error.Format("system-file package \"%s\": not a package of system files", szPackage);
    return FALSE;
  }
  sqlite3* db = OpenStore();
  if (db == nullptr) return FALSE;
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& [name, data] : files) {
    st = nullptr;
    // Once ok is false the remaining files are skipped, and finalizing the null statement does
    // nothing. OR IGNORE keeps the row already there, so of two equal names in a package the first
    // wins.
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO files(name, data) VALUES(?1, ?2)", -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_blob(st, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    // Taken before the ROLLBACK, which would overwrite the connection's message.
    g.error.Format("resource store: %s", sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return ok ? TRUE : FALSE;
}
