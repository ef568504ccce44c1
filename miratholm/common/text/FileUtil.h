// File chores: page and layout names checked before they become file names, existence tests,
// reading a whole file into a string, and the silent copy that maintenance and the user-folder
// set-up use.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/win32/shellpath.h"

// TRUE when name has 1 to 259 characters and holds none of / \ < > : " | and no "." (page and
// layout names are stored without extension). Double-byte characters are taken whole, so a
// trail byte that happens to be "\" or "|" does not reject a name.
BOOL IsValidBaseFileName(const char* name);

// TRUE when a search for path (wildcards allowed) finds an entry; FALSE for NULL.
BOOL FileExists(const char* path);

// Reads up to the file's length from the current position of an open file into text, which
// then holds the bytes read up to the first zero byte. FALSE when a read fails: text then holds
// what was read before the failure and GetLastError tells why (ERROR_INVALID_PARAMETER for a
// NULL file, ERROR_FILE_TOO_LARGE for a file a string cannot hold).
BOOL ReadFileText(CFile* file, CString& text);

// Runs the shell's file operation (FO_COPY for every caller) on one source and one destination
// path, silently: no progress, no confirmation, missing folders made without asking. Returns
// the shell's result (0 on success); 0 without doing anything when either path is empty.
// A folder is never copied into a place inside itself (ERROR_INVALID_PARAMETER): that would
// fill the disk with copies of copies.
int ShellFileOperation(CString& from, CString& to, UINT operation);
