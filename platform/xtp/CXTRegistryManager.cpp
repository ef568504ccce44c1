/*
 * Reads, writes, lists and deletes values below one application's registry key. The value methods
 * reach their section through GetSectionKey, which in turn calls GetAppRegistryKey, so overriding
 * either one changes the keys they all work on. Keys are opened with RegCreateKeyExA, so even a
 * read or a listing creates the path when it is absent. A handle lasts for one call: the opener
 * returns it open and a KeyCloser in the calling method closes it. While the registry key or the
 * profile name is empty, reads give their defaults and writes fail.
 */
#include "platform/xtp/CXTRegistryManager.h"

#include <cstring>
#include <vector>

namespace {

// Closes the handle when the scope ends, which covers the early returns. Keep one per handle and
// do not copy it, since each copy would close the same key again.
struct KeyCloser {
  HKEY h;
  ~KeyCloser() {
    if (h) ::RegCloseKey(h);
  }
};

}  // namespace

// The names are copied, so a later change in the application object is not seen here. Without an
// application they stay empty until SetRegistryKey supplies them.
CXTRegistryManager::CXTRegistryManager(HKEY hKeyBase) : m_hKeyBase(hKeyBase) {
  if (CWinApp* app = AfxGetApp()) {
    m_strRegistryKey = app->m_pszRegistryKey ? app->m_pszRegistryKey : "";
    m_strProfileName = app->m_pszProfileName ? app->m_pszProfileName : "";
  }
}

// No opened key is kept in a member, so there is nothing to close; m_hKeyBase is left open.
CXTRegistryManager::~CXTRegistryManager() = default;

void CXTRegistryManager::SetRegistryKey(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName) {
  m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
  m_strProfileName = lpszProfileName ? lpszProfileName : "";
}

HKEY CXTRegistryManager::GetAppRegistryKey() {
  if (m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty()) return nullptr;
  HKEY software = nullptr, company = nullptr, app = nullptr;
  DWORD disp = 0;
  if (::RegCreateKeyExA(m_hKeyBase, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &software,
                        &disp) != ERROR_SUCCESS)
    return nullptr;
  KeyCloser s{software};
  if (::RegCreateKeyExA(software, m_strRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                        &company, &disp) != ERROR_SUCCESS)
    return nullptr;
  KeyCloser c{company};
  if (::RegCreateKeyExA(company, m_strProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &app,
                        &disp) != ERROR_SUCCESS)
    return nullptr;
  // This handle gets no KeyCloser because the caller takes it over. Closing its two parents on
  // return leaves it valid.
  return app;
}

HKEY CXTRegistryManager::GetSectionKey(LPCTSTR lpszSection) {
  if (!lpszSection) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  KeyCloser a{app};
  HKEY section = nullptr;
  DWORD disp = 0;
  if (::RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &section,
                        &disp) != ERROR_SUCCESS)
    return nullptr;
  return section;
}

// A negative number comes back as its unsigned pattern: a stored -1 returns 4294967295, and a cast
// to int makes it -1 again.
UINT CXTRegistryManager::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  DWORD v = static_cast<DWORD>(nDefault);
  return GetProfileDword(lpszSection, lpszEntry, &v) ? static_cast<UINT>(v) : static_cast<UINT>(nDefault);
}

BOOL CXTRegistryManager::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  return WriteProfileDword(lpszSection, lpszEntry, static_cast<DWORD>(nValue));
}

BOOL CXTRegistryManager::GetProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue) {
  if (!pValue || !lpszEntry) return FALSE;
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  KeyCloser k{key};
  DWORD type = 0, value = 0, size = sizeof(value);
  // A value of another type or size counts as missing. The local variable takes the data first, so
  // the caller's default survives a failure.
  if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return FALSE;
  *pValue = value;
  return TRUE;
}

BOOL CXTRegistryManager::WriteProfileDword(LPCTSTR lpszSection, LPCTSTR lpszEntry, DWORD* pValue) {
  if (!pValue || !lpszEntry) return FALSE;
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  KeyCloser k{key};
  return ::RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(pValue), sizeof(DWORD)) == ERROR_SUCCESS;
}

CString CXTRegistryManager::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString fallback = lpszDefault ? lpszDefault : "";
  HKEY key = lpszEntry ? GetSectionKey(lpszSection) : nullptr;
  if (!key) return fallback;
  KeyCloser k{key};
  DWORD type = 0, size = 0;
  // This query fetches only the type and the size; the one below fetches the data.
  if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
    return fallback;
  // Registry strings can be stored without a terminator, hence the extra byte. "abc" stored as 3
  // bytes gets a 4-byte buffer and buf[3] ends it; stored with its terminator it fills 4 of 5.
  std::vector<char> buf(size + 1, '\0');
  if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) != ERROR_SUCCESS)
    return fallback;
  buf[size] = '\0';
  return CString(buf.data());
}

BOOL CXTRegistryManager::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  KeyCloser k{key};
  if (!lpszEntry) return FALSE;
  // A null value means delete; the result is FALSE when the entry did not exist.
  if (!lpszValue) return ::RegDeleteValueA(key, lpszEntry) == ERROR_SUCCESS;
  return ::RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

BOOL CXTRegistryManager::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes) {
  if (!ppData || !pBytes || !lpszEntry) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  KeyCloser k{key};
  DWORD type = 0, size = 0;
  if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) return FALSE;
  // An empty value still gets a one-byte array, so success always gives a non-null pointer for the
  // caller to delete[].
  auto* data = new BYTE[size ? size : 1];
  if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, data, &size) != ERROR_SUCCESS) {
    delete[] data;
    return FALSE;
  }
  *ppData = data;
  *pBytes = size;
  return TRUE;
}

BOOL CXTRegistryManager::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  HKEY key = lpszEntry ? GetSectionKey(lpszSection) : nullptr;
  if (!key || (!pData && nBytes)) return FALSE;
  KeyCloser k{key};
  return ::RegSetValueExA(key, lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

// Names and types are appended without clearing the arrays, so they pair up by index only if both
// start at equal length.
int CXTRegistryManager::EnumValues(LPCTSTR lpszSection, CStringArray* pNames, CDWordArray* pTypes) {
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return 0;
  KeyCloser k{key};
  int n = 0;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    // The call reads len as the buffer's capacity and overwrites it with the name's length, so it
    // must be reset on each pass.
    DWORD len = sizeof name, type = 0;
    if (::RegEnumValueA(key, i, name, &len, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (pNames) pNames->Add(name);
    if (pTypes) pTypes->Add(type);
    ++n;
  }
  return n;
}

int CXTRegistryManager::EnumKeys(LPCTSTR lpszSection, CStringArray& arrKeys) {
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return 0;
  KeyCloser k{key};
  int n = 0;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    DWORD len = sizeof name;
    if (::RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    arrKeys.Add(name);
    ++n;
  }
  return n;
}

BOOL CXTRegistryManager::DeleteValue(LPCTSTR lpszSection, LPCTSTR lpszEntry) {
  // Testing the entry first keeps a null one from creating the section.
  HKEY key = lpszEntry ? GetSectionKey(lpszSection) : nullptr;
  if (!key) return FALSE;
  KeyCloser k{key};
  return ::RegDeleteValueA(key, lpszEntry) == ERROR_SUCCESS;
}
