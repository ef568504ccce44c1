// An open registry key with typed loads and saves of values under sections: the value of key K
// in section S is the value K of the sub-key S. Saves are written through at once (the
// registry store writes atomically); loads give the default for a missing or mistyped value.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/registry.h"

class CRegConfig {
 public:
  CRegConfig() = default;
  virtual ~CRegConfig();
  CRegConfig(const CRegConfig&) = delete;
  CRegConfig& operator=(const CRegConfig&) = delete;

  // Opens (making when missing) hRoot\szSubKey. FALSE when it cannot be opened.
  BOOL Open(HKEY hRoot, LPCSTR szSubKey);
  void Close();
  BOOL IsOpen() const { return m_hKey != nullptr; }

  BOOL Save(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue);
  BOOL Save(LPCSTR szSection, LPCSTR szKey, int nValue);
  CString Load(LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault);
  int Load(LPCSTR szSection, LPCSTR szKey, int nDefault);

 private:
  HKEY Section(LPCSTR szSection, bool bCreate);
  HKEY m_hKey = nullptr;
};
