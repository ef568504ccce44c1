// The page-file store: the process-wide table of pages kept by key (pages stored by path, the
// states the navigation history leaves behind under temporary keys, system pages staged before
// they go to the resource file). One SQLite file of the data root's Config folder named after the
// region ("GoxTempFileSQLiteTW.db"), opened on first use and again after a failure; keys are
// always bound into the SQL, never pasted into it. The program deletes the file at every start,
// so the store lives for one run (temporary keys count from 1 again in the next).
//
// CContentStore is the front the navigation history deletes its entries through; both reach the
// same file. UI thread only.
#pragma once
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"

class CVivIvazi;

class CTempFileStore {
 public:
  static CTempFileStore& Get();

  // The content under the key into pFile (emptied first, positioned at its start). FALSE
  // (strError set by the store) when the key holds nothing or the store cannot be read.
  BOOL LoadFile(const CString& strKey, CMemFile* pFile, CString& strError);
  BOOL InsertFile(const CString& strKey, CMemFile* pFile, CString& strError);
  BOOL UpdateFile(const CString& strKey, CMemFile* pFile, CString& strError);
  BOOL DeleteFile(const CString& strKey, CString& strError);
  // Rows under the key (0 when the store cannot be opened).
  int CountKey(const CString& strKey);

  // Closes the file; the next call opens it again (the data root may have changed).
  void Close();

  // The region code in the file's name ("TW" until set).
  static void SetRegionCode(const CString& region);
  // "GoxTempFileSQLite<region>.db".
  static CString DatabaseName(const CString& region);
  // Whether the file of the region exists in the Config folder.
  BOOL Exists() const;
  // Closes the store and removes its file; FALSE when the file stays.
  BOOL DeleteDatabase();

 private:
  CTempFileStore();
  ~CTempFileStore();
  BOOL EnsureOpen(CString& strError);
  CVivIvazi* m_pStore = nullptr;
};

class CContentStore {
 public:
  static BOOL DeleteEntry(LPCSTR szKey, CString& strError) {
    return CTempFileStore::Get().DeleteFile(CString(szKey ? szKey : ""), strError);
  }
};

// The configuration folder of the program ("C:\Config" for the data root's Config folder), no
// trailing separator.
CString GetConfigFolderPath();
// The key of a system page: the configuration folder, the name, ".goxp".
CString MakeSystemPageKey(const CString& strName);
// A new temporary key: the configuration folder, a running number, ".TMP".
CString NewTempFileName();
