// The maker's resource modules: one "version library" per language edition, holding the UI
// strings the program loads by id. The program loads the library of its language at start-up
// and makes it the framework's resource handle; from then on every string id it loads
// (CString::LoadString, LoadString) comes from that edition's string table.
//
// Libraries by name (any folder, any case):
//   "goxVersion.dll"      Traditional Chinese edition, strings "zh-TW", locale 1028
//   "goxVersionTWCN.dll"  simplified Chinese edition, strings "zh-CN", locale 2052
// A library is present when its language file is in the string table's folder
// (platform/win32/resstrings.h), so a deployment without simplified-Chinese strings fails to
// load "goxVersionTWCN.dll" and the program falls back as it would without the DLL. The code
// page of the edition (950 or 936) is the program's start-up setting, not the library's.
#pragma once
#include "platform/win32/wintypes.h"

// Loads a version library and makes its language the string table's; NULL (and
// ERROR_MOD_NOT_FOUND) for an unknown name or a language whose strings are not installed.
// Loading the same library again gives the same handle.
HINSTANCE GoxResLoadVersionLibrary(LPCSTR lpszLibFileName);
// FALSE (ERROR_INVALID_HANDLE) for a handle that is not a version library. The string table
// keeps its language: the program frees its resource module only on the way out.
BOOL GoxResFreeVersionLibrary(HINSTANCE hModule);
// The string-table language ("zh-TW") and locale id (1028) of a version library; NULL and 0
// for other handles.
LPCSTR GoxResGetLanguage(HINSTANCE hModule);
LCID GoxResGetLocale(HINSTANCE hModule);
