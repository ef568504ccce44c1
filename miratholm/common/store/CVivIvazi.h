// The file-content store: named byte blocks (page and layout documents and other files) kept in
// the table tn_string_data(id, FileContent) of one SQLite file, each block in the NUL-free blob
// text form (CppSQLite3BlobCodec). Keys may hold any text: they are always bound, never written
// into the SQL.
//
// Errors come back as FALSE with a text in the caller's string; Close, EnsureTable, Exists (so
// Save) and the table test of Load let the wrapper's CppSQLite3Exception through. Nothing here
// logs or shows anything.
#pragma once
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"

class CppSQLite3Database;

class CVivIvazi {
 public:
  CVivIvazi();
  virtual ~CVivIvazi();
  CVivIvazi(const CVivIvazi&) = delete;
  CVivIvazi& operator=(const CVivIvazi&) = delete;

  // Opens (creating when missing) the database file szFileName in szFolder; any earlier
  // database object is dropped first. FALSE on any failure (no database object then).
  BOOL Open(LPCSTR szFolder, LPCSTR szFileName);
  // FALSE without a database object; the object stays (closed) until the next Open.
  BOOL Close();
  BOOL EnsureTable();

  // The first row whose trimmed id equals the key and whose content is not empty, into file
  // (emptied first, positioned at its start). The file is untouched on failure.
  BOOL Load(LPCSTR szKey, CMemFile& file, CString& strErr);
  // Update when a row with this id exists, else Insert.
  BOOL Save(LPCSTR szKey, CMemFile& file, CString& strErr);
  // Rows whose id equals the key exactly; 0 without a database object.
  int Exists(LPCSTR szKey);
  // Both read the file's bytes without changing the file (bytes, length and position stay).
  BOOL Insert(LPCSTR szKey, CMemFile& file, CString& strErr);
  BOOL Update(LPCSTR szKey, CMemFile& file, CString& strErr);
  BOOL Delete(LPCSTR szKey, CString& strErr);

  BOOL HasDatabase() const { return m_pDB != nullptr; }

 private:
  BOOL Write(bool bUpdate, LPCSTR szKey, CMemFile& file, CString& strErr);

  CppSQLite3Database* m_pDB;
};
