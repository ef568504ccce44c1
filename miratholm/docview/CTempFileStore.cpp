/*
 * Keeps pages in one SQLite file per region and opens it only when an operation needs it. Each
 * load, insert, update, delete or count first goes through EnsureOpen, which reuses the open store
 * or builds a new one. Changing the region, closing or deleting the database drops the store
 * object, and the next operation opens the file that then applies. SQLite exceptions end here and
 * reach the caller as FALSE with the error text, or as a count of 0.
 */
#include "miratholm/docview/CTempFileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "miratholm/common/store/CVivIvazi.h"
#include "miratholm/common/store/CppSQLite3Exception.h"
#include "platform/win32/pathmap.h"

CTempFileStore& CTempFileStore::Get() {
  static CTempFileStore store;
  return store;
}

CTempFileStore::CTempFileStore() = default;

// Defined here because the header only declares CVivIvazi, and delete needs the full type to run
// its destructor.
CTempFileStore::~CTempFileStore() { delete m_pStore; }

// The null pointer is what tells EnsureOpen to open again. A second Close in a row does nothing.
void CTempFileStore::Close() {
  delete m_pStore;
  m_pStore = nullptr;
}

namespace {

CString& RegionCode() {
  static CString region = "TW";
  return region;
}

// The POSIX form of the path, for stat, chmod and unlink. The store itself is opened with the
// Windows form from GetConfigFolderPath, so both must lead to the same file.
std::string DatabasePath() {
  return GetDataRoot() + "/Config/" + std::string(CTempFileStore::DatabaseName(RegionCode()));
}

}  // namespace

void CTempFileStore::SetRegionCode(const CString& region) {
  // An empty or unchanged code keeps the open store. On a real change, say TW to CN, the store
  // must be closed, or later calls would go on using the TW file.
  if (!region.IsEmpty() && region != RegionCode()) {
    RegionCode() = region;
    Get().Close();
  }
}

CString CTempFileStore::DatabaseName(const CString& region) { return "GoxTempFileSQLite" + region + ".db"; }

BOOL CTempFileStore::Exists() const {
  struct stat st{};
  return ::stat(DatabasePath().c_str(), &st) == 0 ? TRUE : FALSE;
}

BOOL CTempFileStore::DeleteDatabase() {
  Close();
  const std::string path = DatabasePath();
  // A file that was never there also counts as deleted: unlink fails, but Exists then finds
  // nothing.
  return ::unlink(path.c_str()) == 0 || !Exists() ? TRUE : FALSE;
}

// On return m_pStore is either a store with its table in place or null, so a failed attempt is
// repeated from the start by the next call.
BOOL CTempFileStore::EnsureOpen(CString& strError) {
  if (m_pStore && m_pStore->HasDatabase()) return TRUE;
  delete m_pStore;
  m_pStore = new CVivIvazi;
  ::mkdir((GetDataRoot() + "/Config").c_str(), 0700);  // an existing folder is fine
  const CString folder = GetConfigFolderPath();
  const CString name = DatabaseName(RegionCode());
  // A file left read-only (by an earlier run or a copy) is made writable first.
  struct stat st{};
  const std::string path = DatabasePath();
  // Only the owner's write bit is added and the other bits stay: 0400 becomes 0600.
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) ::chmod(path.c_str(), st.st_mode | S_IWUSR);
  if (!m_pStore->Open(folder, name)) {
    strError.Format("page store: cannot open %s\\%s", (LPCSTR)folder, (LPCSTR)name);
    delete m_pStore;
    m_pStore = nullptr;
    return FALSE;
  }
  try {
    // The database is already open here, so a store left without its table would pass the check at
    // the top next time. It is dropped for that reason.
    m_pStore->EnsureTable();
  } catch (CppSQLite3Exception& e) {
    strError = e.GetErrorText();
    delete m_pStore;
    m_pStore = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CTempFileStore::LoadFile(const CString& strKey, CMemFile* pFile, CString& strError) {
  if (!pFile || !EnsureOpen(strError)) return FALSE;
  try {
    // A key not stored (or stored empty) fails with the store's message and no content: the
    // callers then take the file itself.
    pFile->SetLength(0);
    pFile->SeekToBegin();
    return m_pStore->Load(strKey, *pFile, strError);
  } catch (CppSQLite3Exception& e) {
    strError = e.GetErrorText();
    return FALSE;
  }
}

BOOL CTempFileStore::InsertFile(const CString& strKey, CMemFile* pFile, CString& strError) {
  if (!pFile || !EnsureOpen(strError)) return FALSE;
  try {
    return m_pStore->Insert(strKey, *pFile, strError);
  } catch (CppSQLite3Exception& e) {
    strError = e.GetErrorText();
    return FALSE;
  }
}

BOOL CTempFileStore::UpdateFile(const CString& strKey, CMemFile* pFile, CString& strError) {
  if (!pFile || !EnsureOpen(strError)) return FALSE;
  try {
    return m_pStore->Update(strKey, *pFile, strError);
  } catch (CppSQLite3Exception& e) {
    strError = e.GetErrorText();
    return FALSE;
  }
}

// This also goes through EnsureOpen, so deleting a key can create the database file.
BOOL CTempFileStore::DeleteFile(const CString& strKey, CString& strError) {
  if (!EnsureOpen(strError)) return FALSE;
  try {
    return m_pStore->Delete(strKey, strError);
  } catch (CppSQLite3Exception& e) {
    strError = e.GetErrorText();
    return FALSE;
  }
}

// A result of 0 does not tell a missing key from a store that failed; the error text is dropped.
int CTempFileStore::CountKey(const CString& strKey) {
  CString err;
  if (!EnsureOpen(err)) return 0;
  try {
    return m_pStore->Exists(strKey);
  } catch (CppSQLite3Exception&) {
    return 0;
  }
}

CString GetConfigFolderPath() {
  const std::string win = WinPathFromPosix(GetDataRoot() + "/Config");
  return CString(win.c_str());
}

CString MakeSystemPageKey(const CString& strName) { return GetConfigFolderPath() + strName + ".goxp"; }

// The number is raised before use, so with the folder C:\Config the first key is C:\Config\1.TMP.
// It names a key in the store; no file is made here.
CString NewTempFileName() {
  static unsigned s_nNext = 0;
  CString key;
  key.Format("%s\\%u.TMP", (LPCSTR)GetConfigFolderPath(), ++s_nNext);
  return key;
}
