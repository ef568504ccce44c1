// The program's registry manager: the toolkit's manager on a chosen root with the access rights
// of one use — KEY_READ for a read (a missing key then fails and the caller's default stands,
// nothing is created), KEY_WRITE for a write — under root\Software\<registry key>\<profile>.
#pragma once
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/xtp/CXTRegistryManager.h"

// The application's registry key ("<company>\<product>") and profile name (the edition), set by
// the start-up; empty before it.
void SetAppRegistryNames(LPCSTR registryKey, LPCSTR profileName);

class CAppRegistryManager : public CXTRegistryManager {
 public:
  CAppRegistryManager(HKEY root, REGSAM access);
  BOOL ResolveNames();

 protected:
  HKEY GetAppRegistryKey() override;
  HKEY GetSectionKey(LPCTSTR lpszSection) override;

 private:
  REGSAM m_access;
};

// Every string value of the section into out (when not NULL); the number of values.
int EnumRegistryValues(CXTRegistryManager* manager, LPCSTR section, CMapStringToString* out);

struct CAppIdentity;
// The application-list record of HKEY_CURRENT_USER\Software\<company>\<product>\AppList\<edition>:
// name, executable, version, language and configuration file at every start; the install date
// (today, "%Y%m%d") only when the stored version differs, the record it replaces then kept in
// its "History" subkey as "Hist<n>" = "<date>,<version>,<language>".
void RegisterAppList(const CAppIdentity& id, const char* today);
