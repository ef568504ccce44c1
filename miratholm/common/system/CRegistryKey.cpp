#include "miratholm/common/system/CRegistryKey.h"

#include "platform/win32/winerror.h"

CRegistryKey::CRegistryKey(HKEY hParent, LPCSTR lpszSubKey, REGSAM samDesired, BOOL bCreate, DWORD dwOptions,
                           LPSECURITY_ATTRIBUTES lpSecurityAttributes, LPDWORD lpdwDisposition)
    : m_hKey(nullptr), m_bOpen(FALSE), m_lLastError(ERROR_SUCCESS) {
  Open(hParent, lpszSubKey, samDesired, bCreate, dwOptions, lpSecurityAttributes, lpdwDisposition);
}

CRegistryKey::~CRegistryKey() { Close(); }

BOOL CRegistryKey::Open(HKEY hParent, LPCSTR lpszSubKey, REGSAM samDesired, BOOL bCreate, DWORD dwOptions,
                        LPSECURITY_ATTRIBUTES lpSecurityAttributes, LPDWORD lpdwDisposition) {
  Close();
  HKEY h = nullptr;
  m_lLastError = RegOpenKeyExA(hParent, lpszSubKey, 0, samDesired, &h);
  if (m_lLastError == ERROR_SUCCESS) {
    m_hKey = h;
    m_bOpen = TRUE;
    if (lpdwDisposition) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
  }
  if (!m_bOpen && bCreate) {
    DWORD disposition = 0;
    m_lLastError = RegCreateKeyExA(hParent, lpszSubKey, 0, nullptr, dwOptions, samDesired, lpSecurityAttributes, &h, &disposition);
    if (m_lLastError == ERROR_SUCCESS) {
      m_hKey = h;
      m_bOpen = TRUE;
      if (lpdwDisposition) *lpdwDisposition = disposition;
    }
  }
  return m_bOpen;
}

LONG CRegistryKey::Close() {
  LONG r = ERROR_SUCCESS;
  if (m_bOpen) r = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  m_bOpen = FALSE;
  return r;
}

BOOL CRegistryKey::QueryValue(LPCSTR lpszName, void* pData, DWORD* pcbData, DWORD* pdwType) {
  if (!m_bOpen) return FALSE;
  m_lLastError = RegQueryValueExA(m_hKey, lpszName, nullptr, pdwType, (LPBYTE)pData, pcbData);
  return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistryKey::SetValue(LPCSTR lpszName, const void* pData, DWORD cbData, DWORD dwType) {
  if (!m_bOpen) return FALSE;
  m_lLastError = RegSetValueExA(m_hKey, lpszName, 0, dwType, (const BYTE*)pData, cbData);
  return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistryKey::EnumKey(DWORD dwIndex, char* pszName, DWORD* pcchName) {
  if (!m_bOpen) return FALSE;
  m_lLastError = RegEnumKeyExA(m_hKey, dwIndex, pszName, pcchName, nullptr, nullptr, nullptr, nullptr);
  return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistryKey::EnumValue(DWORD dwIndex, char* pszName, DWORD* pcchName, DWORD* pdwType, void* pData, DWORD* pcbData) {
  if (!m_bOpen) return FALSE;
  m_lLastError = RegEnumValueA(m_hKey, dwIndex, pszName, pcchName, nullptr, pdwType, (LPBYTE)pData, pcbData);
  return m_lLastError == ERROR_SUCCESS;
}

BOOL CRegistryKey::QueryInfo(char* pszClass, DWORD* pcchClass, DWORD* pcSubKeys, DWORD* pcchMaxSubKey, DWORD* pcchMaxClass,
                             DWORD* pcValues, DWORD* pcchMaxValueName, DWORD* pcbMaxValueData, DWORD* pcbSecurityDescriptor,
                             FILETIME* pftLastWriteTime) {
  if (!m_bOpen) return FALSE;
  m_lLastError = RegQueryInfoKeyA(m_hKey, pszClass, pcchClass, nullptr, pcSubKeys, pcchMaxSubKey, pcchMaxClass, pcValues,
                                  pcchMaxValueName, pcbMaxValueData, pcbSecurityDescriptor, pftLastWriteTime);
  return m_lLastError == ERROR_SUCCESS;
}

DWORD CRegistryKey::GetSubKeyCount() {
  DWORD n = 0;
  if (!QueryInfo(nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) return 0;
  return n;
}

DWORD CRegistryKey::GetValueCount() {
  DWORD n = 0;
  if (!QueryInfo(nullptr, nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr)) return 0xFFFFFFFF;
  return n;
}

BOOL CRegistryKey::DeleteKey(BOOL bRecursive) {
  if (!m_bOpen) return FALSE;
  if (bRecursive) {
    // Always sub-key 0: the one before it has just been deleted. A sub-key that fails ends the
    // loop, so the same one is never tried again.
    while (GetSubKeyCount() > 0) {
      char name[260];
      DWORD cch = sizeof(name);
      if (!EnumKey(0, name, &cch)) return FALSE;
      CRegistryKey sub(m_hKey, name, KEY_ALL_ACCESS, FALSE);
      if (!sub.IsOpen()) {
        m_lLastError = sub.m_lLastError;
        return FALSE;
      }
      if (!sub.DeleteKey(TRUE)) {
        m_lLastError = sub.m_lLastError;
        return FALSE;
      }
    }
  }
  m_lLastError = RegDeleteKeyA(m_hKey, "");
  if (m_lLastError != ERROR_SUCCESS) return FALSE;
  Close();
  return TRUE;
}
