// The toolkit's registry manager: values addressed by section and entry under
// root \ "Software" \ registry key \ profile name (the application's, unless set), through two
// virtual key openers that subclasses replace (to choose the access rights, for one).
// Every failure leaves the caller's default and reports FALSE; nothing is logged.
#pragma once

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/registry.h"

class CXTRegistryManager {
 public:
  explicit CXTRegistryManager(HKEY hKeyBase = HKEY_CURRENT_USER);
  virtual ~CXTRegistryManager();

  void SetRegistryKey(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName);

  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  BOOL GetProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue);
  BOOL WriteProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue);
  BOOL WriteProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD dwValue) { return WriteProfileDword(lpszSection, lpszEntry, &dwValue); }
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  // The bytes of a binary value, new[]'d for the caller.
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
  // The names (and types, when asked) of the section's values, in order; their number.
  int EnumValues(LPCTSTR lpszSection, CStringArray* pNames, CDWordArray* pTypes = nullptr);
  int EnumKeys(LPCTSTR lpszSection, CStringArray& arrKeys);
  BOOL DeleteValue(LPCTSTR lpszSection, LPCTSTR lpszEntry);

 protected:
  // The application's key, or NULL; the caller closes it.
  virtual HKEY GetAppRegistryKey();
  // The section's key below it, or NULL; the caller closes it.
  virtual HKEY GetSectionKey(LPCTSTR lpszSection);

  HKEY m_hKeyBase;
  CString m_strRegistryKey;
  CString m_strProfileName;
};
