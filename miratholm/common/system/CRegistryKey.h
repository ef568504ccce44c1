// One open registry key, owned: the maintenance commands build one on the stack, make a few
// calls and let the destructor close it. Every call other than Open and Close fails at once
// (FALSE, no registry call) while the key is not open; otherwise it makes its one registry call,
// keeps that call's result in m_lLastError and succeeds exactly when the result is
// ERROR_SUCCESS.
#pragma once
#include "platform/win32/registry.h"
#include "platform/win32/wintypes.h"

class CRegistryKey {
 public:
  // Starts closed, then Open with the same arguments.
  CRegistryKey(HKEY hParent, LPCSTR lpszSubKey, REGSAM samDesired = KEY_READ, BOOL bCreate = FALSE,
               DWORD dwOptions = 0, LPSECURITY_ATTRIBUTES lpSecurityAttributes = nullptr, LPDWORD lpdwDisposition = nullptr);
  virtual ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // Closes what was held, opens hParent\lpszSubKey, and with bCreate creates it when it cannot
  // be opened. The disposition is REG_OPENED_EXISTING_KEY or REG_CREATED_NEW_KEY. The open flag.
  BOOL Open(HKEY hParent, LPCSTR lpszSubKey, REGSAM samDesired = KEY_READ, BOOL bCreate = FALSE, DWORD dwOptions = 0,
            LPSECURITY_ATTRIBUTES lpSecurityAttributes = nullptr, LPDWORD lpdwDisposition = nullptr);
  // The result of closing; 0 when nothing was open.
  LONG Close();

  BOOL QueryValue(LPCSTR lpszName, void* pData, DWORD* pcbData, DWORD* pdwType);
  BOOL SetValue(LPCSTR lpszName, const void* pData, DWORD cbData, DWORD dwType);
  BOOL EnumKey(DWORD dwIndex, char* pszName, DWORD* pcchName);
  BOOL EnumValue(DWORD dwIndex, char* pszName, DWORD* pcchName, DWORD* pdwType, void* pData, DWORD* pcbData);
  BOOL QueryInfo(char* pszClass, DWORD* pcchClass, DWORD* pcSubKeys, DWORD* pcchMaxSubKey, DWORD* pcchMaxClass,
                 DWORD* pcValues, DWORD* pcchMaxValueName, DWORD* pcbMaxValueData, DWORD* pcbSecurityDescriptor,
                 FILETIME* pftLastWriteTime);
  // 0 when the key is not open or the query fails.
  DWORD GetSubKeyCount();
  // 0xFFFFFFFF when the key is not open or the query fails.
  DWORD GetValueCount();
  // With bRecursive the sub-keys go first, depth first; the first sub-key that cannot be read,
  // opened or deleted ends the call with FALSE and the key itself stays (sub-keys deleted before
  // stay deleted). On success the key's handle is closed.
  BOOL DeleteKey(BOOL bRecursive);

  HKEY GetHandle() const { return m_hKey; }
  BOOL IsOpen() const { return m_bOpen; }
  LONG GetLastError() const { return m_lLastError; }

  HKEY m_hKey;
  BOOL m_bOpen;
  LONG m_lLastError;
};
