/*
 * Opens the program's registry branch under a chosen root, level by level, and builds on it the
 * listing of a section's values and the application-list record. The names of the branch come from
 * a mutex-guarded pair shared by the process, unless a manager was given its own through
 * SetRegistryKey, as RegisterAppList does. The key functions open handles anew at each call and
 * close the parent levels on the way, so whoever receives a handle owns it and must close it.
 */
#include "miratholm/app/AppRegistry.h"

#include "miratholm/app/MorvMgr.h"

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
  // Names the manager already holds win over the shared pair. If either is empty, both are
  // replaced, and while the pair is incomplete the result is FALSE and no key is opened.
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
  // The registry key may contain a backslash, as in company\product; RegCreateKeyExA handles such
  // a path in one call.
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
  // Without a map the values are not read, but the count is still returned.
  for (int i = 0; i < n && out; ++i) out->SetAt(names[i], manager->GetProfileString(section, names[i], ""));
  return n;
}

void RegisterAppList(const CAppIdentity& id, const char* today) {
  std::string base = id.company + "\\" + id.product + "\\AppList";
  CAppRegistryManager reg(HKEY_CURRENT_USER, KEY_READ | KEY_WRITE);
  reg.SetRegistryKey(base.c_str(), id.edition.c_str());
  // The record sits in the profile key itself: its values are those of the empty section.
  CString oldVersion = reg.GetProfileString("", "Version", "");
  if (oldVersion != id.version.c_str()) {
    // At the first start no version is stored, so nothing goes to the history and only the install
    // date is set.
    if (!oldVersion.IsEmpty()) {
      // The entry is built from the stored values, so this must come before the writes below
      // replace them.
      CString entry = reg.GetProfileString("", "InstallDate", "") + "," + oldVersion + "," +
                      reg.GetProfileString("", "Lang", "");
      CStringArray names;
      int n = reg.EnumValues("History", &names);
      // The count of entries already there numbers the new one: an empty history gives Hist0, one
      // entry gives Hist1.
      reg.WriteProfileString("History", ("Hist" + std::to_string(n)).c_str(), entry);
    }
    reg.WriteProfileString("", "InstallDate", today);
  }
  reg.WriteProfileString("", "Name", id.appName.c_str());
  reg.WriteProfileString("", "Executable", id.exeName.c_str());
  reg.WriteProfileString("", "Version", id.version.c_str());
  reg.WriteProfileString("", "Lang", id.lang.c_str());
  reg.WriteProfileString("", "CfgFile", id.cfgFile.c_str());
}
