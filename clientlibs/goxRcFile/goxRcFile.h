// The resource-file store: the system files shipped with the program (system pages, layouts,
// settings) and the user's own copies of them, kept apart.
//
// Shipped copies are read-only files of a folder (resources/rcfile, seeded into the data root),
// listed in its index.txt (UTF-8), one "id<TAB>name<TAB>flags[<TAB>file]" a line ("rw" in flags:
// the user may overwrite it; file: the folder's file that holds it when its name is not one, as
// for the names of another language; '#' starts a comment). Names are given and returned in the
// program's code page. The user's copies live in an SQLite store (goxRc.db) in
// the folder goxRCSetPath names, the data root by default; a save is one transaction, so a copy
// is either the old one or the new one. Names compare without case, as the program's file
// names do.
//
// Loading a name gives the user's copy when there is one, else the shipped copy. Resetting a
// name drops the user's copy. Every failure leaves the caller's file as it was and sets the
// text of goxRcGetLastError.
#pragma once
#include "platform/mfc/CFile.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

// The folder (program path) of the user's store. FALSE when it cannot be used.
BOOL goxRCSetPath(LPCSTR szFolder);
// The folder (POSIX path) of the shipped copies; NULL returns to the default
// ($GOX_SOURCE_DIR/resources/rcfile when set, else the rcfile folder beside the folder of the
// string tables when it has an index, else the data root's rcfile folder).
void goxRcSetSysFolder(const char* szPosixFolder);
// TRUE when the shipped copies are there to load from.
BOOL goxRcIsLoadFromRC();

BOOL goxRcMapIDToFileName(UINT nID, CString& strName);
// The ids of the shipped files the user may overwrite, in index order.
int goxRcGetRWFileArr(CUIntArray& arIDs);

// Appends the file's bytes to pFile at its position.
BOOL goxRcLoadFile(LPCSTR szName, CFile* pFile);
BOOL goxRcLoadSysFile(UINT nID, CFile* pFile);    // the shipped copy
BOOL goxRcLoadRWFile(LPCSTR szName, CFile* pFile);  // the user's copy only

// Stores the user's copy of a system file.
BOOL goxRcSaveSysFile(LPCSTR szName, const void* pData, UINT nSize);
BOOL goxRcDoResetSysFileByName(LPCSTR szName);
BOOL goxRcDoResetSysFileAll();

CString goxRcGetLastError();

// The language of the program's system files, "TW" or "CN" (the application's language code);
// "TW" until set. FALSE, and the language kept, for any other code.
BOOL goxRCFileInit(LPCSTR szLang);
CString goxRcGetLang();
// The user's store file (POSIX path) in the folder goxRCSetPath named.
CString goxRcGetStoreFile();
// The system files of an older program's package (szPackage, POSIX path: a store file of the
// same plain table, as that program kept it beside the user's data) copied into the user's
// store; a file the user's store already has a copy of keeps that copy. FALSE, with nothing
// copied, when the package cannot be read as such a store.
BOOL goxCopyDllInfoToDB(LPCSTR szPackage);
