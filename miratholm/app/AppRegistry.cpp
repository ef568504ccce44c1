#include "miratholm/app/AppRegistry.h"

#include <mutex>
#include <string>

namespace {

std::mutex g_namesMu;
std::string g_registryKey, g_profileName;

}  // namespace

void SetAppRegistryNames(LPCSTR registryKey, LPCSTR profileName) {
  std::lock_guard<std::mutex> lk(g_namesMu);
  g_registryKey = registryKey ? registryKey : "";
  g_profileName = profileName ? profileName : "";
}

CAppRegistryManager::CAppRegistryManager(HKEY root, REGSAM access) : CXTRegistryManager(root), m_access(access) {}

BOOL CAppRegistryManager::ResolveNames() {
  if (!m_strRegistryKey.IsEmpty() && !m_strProfileName.IsEmpty()) return TRUE;
  std::lock_guard<std::mutex> lk(g_namesMu);
  m_strRegistryKey = g_registryKey.c_str();
  m_strProfileName = g_profileName.c_str();
  return !m_strRegistryKey.IsEmpty() && !m_strProfileName.IsEmpty();
}

HKEY CAppRegistryManager::GetAppRegistryKey() {
  if (!ResolveNames()) return nullptr;
  HKEY software = nullptr, company = nullptr, app = nullptr;
  DWORD disp = 0;
  if (RegOpenKeyExA(m_hKeyBase, "Software", 0, m_access, &software) != ERROR_SUCCESS) {
    // A registry that has never been written lacks even "Software": a writer makes it.
    if ((m_access & KEY_CREATE_SUB_KEY) != KEY_CREATE_SUB_KEY ||
        RegCreateKeyExA(m_hKeyBase, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &software,
                        &disp) != ERROR_SUCCESS)
      return nullptr;
  }
  LSTATUS rc = RegCreateKeyExA(software, m_strRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr,
                               &company, &disp);
  RegCloseKey(software);
  if (rc != ERROR_SUCCESS) return nullptr;
  rc = RegCreateKeyExA(company, m_strProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &app, &disp);
  RegCloseKey(company);
  return rc == ERROR_SUCCESS ? app : nullptr;
}

HKEY CAppRegistryManager::GetSectionKey(LPCTSTR lpszSection) {
  if (!lpszSection) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY section = nullptr;
  DWORD disp = 0;
  LSTATUS rc =
      RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &section, &disp);
  RegCloseKey(app);
  return rc == ERROR_SUCCESS ? section : nullptr;
}

int EnumRegistryValues(CXTRegistryManager* manager, LPCSTR section, CMapStringToString* out) {
  if (!manager) return 0;
  CStringArray names;
  CDWordArray types;
  int n = manager->EnumValues(section, &names, &types);
  for (int i = 0; i < n && out; ++i) out->SetAt(names[i], manager->GetProfileString(section, names[i], ""));
  return n;
}
