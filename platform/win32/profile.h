// INI profiles with the Win32 semantics the program relies on:
// - sections and keys compare ignoring ASCII case; leading and trailing blanks of keys and
//   values are trimmed; one pair of surrounding double (or single) quotes is stripped from a
//   value; the first of duplicate sections or keys wins on reads;
// - bytes pass through untouched (values in Big5 stay Big5);
// - a missing value gives the default (NULL default = ""), with the default's trailing blanks
//   removed;
// - results are truncated to the buffer with the Win32 return lengths (nSize-1 for a cut value,
//   one less when the cut would split a double-byte character; nSize-2 for a cut double-zero
//   list) and always terminated;
// - NULL section lists the section names, NULL key lists the section's keys, both as
//   double-zero-terminated lists.
// Writes rewrite the file atomically (temporary file, fsync, rename), keeping lines, comments and
// order; a NULL value deletes the key, a NULL key deletes the section. A section, key or value
// that would change the file's structure (a line break, a key with '=' or starting with '[' or
// ';', a section with ']') is refused with ERROR_INVALID_PARAMETER. A file name without a
// folder is looked up in the data root (Windows uses its Windows folder; the program keeps its
// INI files in the program folder). Reads are served from a cache that is refreshed when the
// file's size or time changes.
#pragma once
#include "platform/win32/wintypes.h"

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
inline constexpr auto& GetPrivateProfileString = GetPrivateProfileStringA;
// The decimal number at the start of the value, negative allowed; nDefault when the key is
// missing or empty; 0 when the value does not start with a number.
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
inline constexpr auto& GetPrivateProfileInt = GetPrivateProfileIntA;
// The section's "key=value" lines as a double-zero list (comments left out).
DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
inline constexpr auto& GetPrivateProfileSection = GetPrivateProfileSectionA;
DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
inline constexpr auto& GetPrivateProfileSectionNames = GetPrivateProfileSectionNamesA;
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
inline constexpr auto& WritePrivateProfileString = WritePrivateProfileStringA;
// Replaces the whole section by the double-zero list of "key=value" lines (NULL deletes it).
BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
inline constexpr auto& WritePrivateProfileSection = WritePrivateProfileSectionA;

