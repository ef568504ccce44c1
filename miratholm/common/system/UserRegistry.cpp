/*
 * Reads and writes DWORD values below the application's per-user key, whose path comes from the
 * common host. An empty path ends either call before a key is opened.
 */
#include "miratholm/common/system/UserRegistry.h"

#include "miratholm/common/system/CRegistryKey.h"
#include "miratholm/common/system/CommonHost.h"

namespace {

CString SectionPath(const CString& section) {
  CString root = GetCommonHost()->GetUserRegistryPath();
  // Without this stop, an empty root and "Settings" would join to "\Settings", which looks like a
  // usable path.
  if (root.IsEmpty()) return root;
  return section.IsEmpty() ? root : root + "\\" + section;
}

}  // namespace

BOOL ReadUserRegistryDword(const CString& strEntry, DWORD* pValue, CString strSection) {
  CString path = SectionPath(strSection);
  if (path.IsEmpty() || !pValue) return FALSE;
  CRegistryKey key(HKEY_CURRENT_USER, path, KEY_READ);
  DWORD value = 0, cb = sizeof(value), type = 0;
  // Type and size must both match, and the local copy keeps a failed read away from *pValue.
  if (!key.QueryValue(strEntry, &value, &cb, &type) || type != REG_DWORD || cb != sizeof(value)) return FALSE;
  *pValue = value;
  return TRUE;
}

BOOL WriteUserRegistryDword(const CString& strEntry, DWORD dwValue, CString strSection) {
  CString path = SectionPath(strSection);
  if (path.IsEmpty()) return FALSE;
  CRegistryKey key(HKEY_CURRENT_USER, path, KEY_WRITE, TRUE);
  return key.SetValue(strEntry, &dwValue, sizeof(dwValue), REG_DWORD);
}
