// Files a page asks the program to download (the page bridge's DownloadFile): the file's name is
// the cleaned last segment of the address's path (no separators, no "..", no control
// characters, no leading dots), saved under the data root's Download folder, replacing a file of
// that name. Nothing downloaded is ever run or opened.
#pragma once
#include "platform/mfc/afxwin.h"

// The cleaned name; empty when the address names no file.
CString CleanDownloadName(const CString& url);
// The folder (created when missing), POSIX path.
CString DownloadFolderPath();
// Downloads the address into the folder on a worker while the UI thread keeps serving messages;
// TRUE when the file is in place (its path in *pPath).
BOOL DownloadToFolder(const CString& url, CString* pPath);
