/*
 * Reads and writes typed registry values below one open root key. Each save or load opens the
 * section's sub-key through Section, works on the value and closes that sub-key again, so only the
 * root handle lives between calls. Saves create a missing section, while loads leave the registry
 * unchanged and fall back to the default.
 */
#include "clientlibs/goxUtil/CRegConfig.h"

#include <cstring>
#include <vector>

#include "platform/win32/winerror.h"

CRegConfig::~CRegConfig() { Close(); }

BOOL CRegConfig::Open(HKEY hRoot, LPCSTR szSubKey) {
  // Drops the former key first, so a failed Open leaves the object closed rather than on the old
  // key.
  Close();
  HKEY k = nullptr;
  if (RegCreateKeyExA(hRoot, szSubKey ? szSubKey : "", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS) return FALSE;
  m_hKey = k;
  return TRUE;
}

void CRegConfig::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

// The caller owns the returned handle and must close it. Null means that no root is open, the name
// is null or the registry refused.
HKEY CRegConfig::Section(LPCSTR szSection, bool bCreate) {
  if (m_hKey == nullptr || szSection == nullptr) return nullptr;
  HKEY k = nullptr;
  LSTATUS rc = bCreate ? RegCreateKeyExA(m_hKey, szSection, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr)
                       : RegOpenKeyExA(m_hKey, szSection, 0, KEY_READ, &k);
  return rc == ERROR_SUCCESS ? k : nullptr;
}

BOOL CRegConfig::Save(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue) {
  HKEY k = Section(szSection, true);
  if (k == nullptr || szKey == nullptr) return FALSE;
  const char* v = szValue ? szValue : "";
  // The size of a REG_SZ value includes the terminating zero, hence the + 1: "abc" is stored as 4
  // bytes.
  BOOL ok = RegSetValueExA(k, szKey, 0, REG_SZ, (const BYTE*)v, (DWORD)strlen(v) + 1) == ERROR_SUCCESS;
  RegCloseKey(k);
  return ok;
}

BOOL CRegConfig::Save(LPCSTR szSection, LPCSTR szKey, int nValue) {
  HKEY k = Section(szSection, true);
  if (k == nullptr || szKey == nullptr) return FALSE;
  DWORD v = (DWORD)nValue;
  BOOL ok = RegSetValueExA(k, szKey, 0, REG_DWORD, (const BYTE*)&v, sizeof v) == ERROR_SUCCESS;
  RegCloseKey(k);
  return ok;
}

CString CRegConfig::Load(LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault) {
  CString out(szDefault ? szDefault : "");
  HKEY k = Section(szSection, false);
  if (k == nullptr) return out;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k, szKey, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // A REG_SZ value may have been stored without its terminator, so the extra zero byte ends the
    // text in that case.
    std::vector<char> buf(size + 1, 0);
    if (RegQueryValueExA(k, szKey, nullptr, &type, (LPBYTE)buf.data(), &size) == ERROR_SUCCESS) out = buf.data();
  }
  RegCloseKey(k);
  return out;
}

int CRegConfig::Load(LPCSTR szSection, LPCSTR szKey, int nDefault) {
  int out = nDefault;
  HKEY k = Section(szSection, false);
  if (k == nullptr) return out;
  DWORD type = 0, v = 0, size = sizeof v;
  // Type and size are both checked before the value is used. The cast undoes the one in Save: -1
  // is stored as 0xFFFFFFFF and comes back as -1.
  if (RegQueryValueExA(k, szKey, nullptr, &type, (LPBYTE)&v, &size) == ERROR_SUCCESS && type == REG_DWORD && size == sizeof v) out = (int)v;
  RegCloseKey(k);
  return out;
}
