// Numbers under the product's per-user registry key (HKEY_CURRENT_USER\<key of the
// application>\<section>), such as "Settings"/"LastMonitorOpened" and "Settings"/"DisplayStyle".
// Both answer FALSE without an application (no per-user key known).
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// FALSE (and *pValue untouched) when the value is missing or not a DWORD.
BOOL ReadUserRegistryDword(const CString& strEntry, DWORD* pValue, CString strSection);
// Creates the section key when missing.
BOOL WriteUserRegistryDword(const CString& strEntry, DWORD dwValue, CString strSection);
