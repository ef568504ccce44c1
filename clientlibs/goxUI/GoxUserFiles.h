// The user's settings files as one exchange file (".goxs", named after the user by the caller):
// every file of one folder (its sub-folders not), under its name, with the id of the
// application that wrote it. An empty folder text stands for the user files folder set with
// SetUserFilesFolder.
//
// An import takes nothing from a package it refuses: the application id must match, every name
// must be a plain file name (no separator, drive, "." or ".."), every entry must read whole;
// only then are the files written into the folder, each replaced whole (a reader never sees half
// a file).
//
// UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CWnd;

// The folder that an empty folder text means (a program path).
void SetUserFilesFolder(LPCSTR szFolder);
CString GetUserFilesFolder();

// Writes the folder's files into szPackage; FALSE when the folder has no file or the package
// cannot be written.
BOOL ExportUserFiles(LPCSTR szFolder, LPCSTR szPackage, LPCSTR szAppID);
// Puts the package's files into the folder; the number written through *pCount. FALSE, with
// nothing written, for a package that cannot be read, another application's, or a bad name.
BOOL ImportUserFiles(LPCSTR szPackage, LPCSTR szFolder, LPCSTR szAppID, int* pCount);

// The save dialog over pParent for a package (szFileName proposed): TRUE with its path when one
// is chosen.
BOOL ShowExportDlg(CWnd* pParent, LPCSTR szFileName, CString& strPackage);
// That dialog, then the export of the folder's files; FALSE when the user cancels or the export
// fails.
BOOL ShowExportFiles(CWnd* pParent, LPCSTR szFolder, LPCSTR szFileName, LPCSTR szAppID);
// The open dialog over pParent for a package: TRUE with its path and folder when one is chosen.
BOOL ShowImportDlg(CWnd* pParent, CString& strPackage, CString& strFolder);
// The import of a chosen package into the folder; FALSE when nothing was imported.
BOOL ShowImportFiles(CWnd* pParent, LPCSTR szPackage, LPCSTR szFolder, LPCSTR szAppID);
