// The program's per-user registry key as the session's modules use it: values of a section
// (a sub-key) under HKEY_CURRENT_USER\<key>. Reads open the section with KEY_READ and never
// create it; writes open or create it with KEY_WRITE. Failures are silent: a read gives the
// default, a write is lost (FALSE).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/wintypes.h"

// The key under HKEY_CURRENT_USER ("Software\<company>\<product>\<edition>"), set by the
// start-up; the program's own key until then.
void SetSessionRegistryKey(const std::string& key);
std::string GetSessionRegistryKey();

BOOL RegReadText(const char* section, const char* name, std::string* out);
std::string RegReadText(const char* section, const char* name);
BOOL RegWriteText(const char* section, const char* name, const std::string& value);
// *exists (when given) tells whether a DWORD value was there; the default otherwise.
DWORD RegReadDword(const char* section, const char* name, DWORD def, BOOL* exists = nullptr);
BOOL RegWriteDword(const char* section, const char* name, DWORD value);
BOOL RegDeleteNamedValue(const char* section, const char* name);
// Every string value of the section, in the store's order.
std::vector<std::pair<std::string, std::string>> RegReadSection(const char* section);
