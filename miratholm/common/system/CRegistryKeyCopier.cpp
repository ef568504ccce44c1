#include "miratholm/common/system/CRegistryKeyCopier.h"

#include <cstring>
#include <vector>
#include <string>

#include "miratholm/common/system/CRegistryKey.h"
#include "platform/win32/winerror.h"

namespace {

// Sub-key names are at most 255 characters (the registry's limit).
BOOL FirstSubKey(HKEY h, char (&name)[260]) {
  DWORD cch = sizeof(name);
  return RegEnumKeyExA(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool SamePath(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

BOOL DeleteRegistryKeyTree(HKEY hRoot, const char* szPath) {
  if (!hRoot || !szPath || !*szPath) return FALSE;
  HKEY h = nullptr;
  if (RegOpenKeyExA(hRoot, szPath, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE, &h) != ERROR_SUCCESS) return FALSE;
  BOOL ok = TRUE;
  char name[260];
  // Sub-key 0 each time: the one before it has just gone. One that stays ends the walk.
  while (ok && FirstSubKey(h, name)) ok = DeleteRegistryKeyTree(h, name);
  RegCloseKey(h);
  return ok && RegDeleteKeyA(hRoot, szPath) == ERROR_SUCCESS;
}

CRegistryKeyCopier::CRegistryKeyCopier() : m_hSrcRoot(nullptr), m_hDstRoot(nullptr), m_bCopiedAll(TRUE) {}

CRegistryKeyCopier::~CRegistryKeyCopier() = default;

void CRegistryKeyCopier::SetKeys(HKEY hSrcRoot, CString strSrcPath, HKEY hDstRoot, CString strDstPath, CString strExclude) {
  m_hSrcRoot = hSrcRoot;
  m_strSrcPath = strSrcPath;
  m_hDstRoot = hDstRoot;
  m_strDstPath = strDstPath;
  m_strExclude = strExclude;
}

BOOL CRegistryKeyCopier::DestinationIsEmpty() {
  CRegistryKey dst(m_hDstRoot, m_strDstPath, KEY_READ);
  if (!dst.IsOpen()) return TRUE;  // a destination that cannot be opened counts as empty
  DWORD subKeys = 0, values = 0;
  if (!dst.QueryInfo(nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr)) return FALSE;
  return subKeys == 0 && values == 0;
}

BOOL CRegistryKeyCopier::Copy(BOOL bDeleteSource) {
  if (!m_hSrcRoot || !m_hDstRoot || m_strSrcPath.IsEmpty() || m_strDstPath.IsEmpty()) return FALSE;
  m_bCopiedAll = TRUE;
  m_failures.clear();
  if (!DestinationIsEmpty()) return TRUE;
  m_bCopiedAll = CopyTree(m_strSrcPath, m_strDstPath);
  if (m_bCopiedAll && bDeleteSource) DeleteSource(m_hSrcRoot, m_strSrcPath, m_strSrcPath);
  return TRUE;
}

BOOL CRegistryKeyCopier::MergeValues(BOOL bDeleteSource) {
  m_failures.clear();
  m_bCopiedAll = FALSE;
  if (!m_hSrcRoot || !m_hDstRoot || m_strSrcPath.IsEmpty() || m_strDstPath.IsEmpty()) return FALSE;
  CRegistryKey src(m_hSrcRoot, m_strSrcPath, KEY_READ);
  BOOL ok = src.IsOpen();
  if (ok) {
    CRegistryKey dst(m_hDstRoot, m_strDstPath, KEY_WRITE, TRUE);
    ok = dst.IsOpen();
  }
  if (!ok) m_failures.push_back(m_strSrcPath);
  else ok = CopyValues(src.m_hKey, m_strSrcPath, m_strDstPath);
  src.Close();
  m_bCopiedAll = ok;
  if (ok && bDeleteSource) DeleteRegistryKeyTree(m_hSrcRoot, m_strSrcPath);
  return ok;
}

BOOL CRegistryKeyCopier::CopyTree(const CString& strSrc, const CString& strDst) {
  CRegistryKey src(m_hSrcRoot, strSrc, KEY_READ);
  BOOL opened = src.IsOpen();
  if (opened) {
    // The destination key exists after the copy even when the source key is empty.
    CRegistryKey dst(m_hDstRoot, strDst, KEY_WRITE, TRUE);
    opened = dst.IsOpen();
  }
  if (!opened) {
    m_failures.push_back(strSrc);
    return FALSE;
  }
  BOOL ok = CopyValues(src.m_hKey, strSrc, strDst);
  for (DWORD i = 0;; i++) {
    char name[1025];
    DWORD cch = sizeof(name);
    if (!src.EnumKey(i, name, &cch)) {
      if (src.m_lLastError != ERROR_NO_MORE_ITEMS) {
        m_failures.push_back(strSrc);
        ok = FALSE;
      }
      break;
    }
    CString subSrc = strSrc + "\\" + name;
    // The excluded name, and a destination inside the source, are not copied (into themselves).
    if (IsKept(name, subSrc)) continue;
    if (!CopyTree(subSrc, strDst + "\\" + name)) ok = FALSE;
  }
  return ok;
}

BOOL CRegistryKeyCopier::CopyValues(HKEY hSrc, const CString& strSrc, const CString& strDst) {
  DWORD count = 0, maxName = 0, maxData = 0;
  if (RegQueryInfoKeyA(hSrc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, &maxData, nullptr,
                       nullptr) != ERROR_SUCCESS) {
    m_failures.push_back(strSrc);
    return FALSE;
  }
  if (count == 0) return TRUE;
  CRegistryKey dst(m_hDstRoot, strDst, KEY_WRITE, TRUE);
  if (!dst.IsOpen()) {
    m_failures.push_back(strSrc);
    return FALSE;
  }
  std::vector<char> name(maxName + 1);
  std::vector<BYTE> data(maxData + 1);
  BOOL ok = TRUE;
  for (DWORD i = 0; i < count; i++) {
    DWORD cch = (DWORD)name.size(), cb = (DWORD)data.size(), type = 0;
    if (RegEnumValueA(hSrc, i, name.data(), &cch, nullptr, &type, data.data(), &cb) != ERROR_SUCCESS) {
      m_failures.push_back(strSrc + ": #" + CString(std::to_string(i).c_str()));
      ok = FALSE;
      continue;
    }
    if (!dst.SetValue(name.data(), data.data(), cb, type)) {
      m_failures.push_back(strSrc + ": " + name.data());
      ok = FALSE;
    }
  }
  return ok;
}

bool CRegistryKeyCopier::IsKept(const char* szName, const CString& strFull) const {
  if (!m_strExclude.IsEmpty() && m_strExclude.CompareNoCase(szName) == 0) return true;
  return m_hSrcRoot == m_hDstRoot && SamePath(strFull, m_strDstPath);
}

BOOL CRegistryKeyCopier::DeleteSource(HKEY hParent, const CString& strRel, const CString& strFull) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(hParent, strRel, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return FALSE;
  // Sub-key i: when it goes, the next one moves into its place; when it stays (kept, or it
  // could not be deleted), the walk moves past it, so no sub-key is tried twice.
  for (DWORD i = 0;;) {
    char name[260];
    DWORD cch = sizeof(name);
    if (RegEnumKeyExA(h, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    CString full = strFull + "\\" + name;
    if (IsKept(name, full) || !DeleteSource(h, CString(name), full)) i++;
  }
  for (;;) {
    char name[16384];
    DWORD cch = sizeof(name);
    if (RegEnumValueA(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (RegDeleteValueA(h, name) != ERROR_SUCCESS) break;
  }
  DWORD subKeys = 1, values = 1;
  RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(h);
  return subKeys == 0 && values == 0 && RegDeleteKeyA(hParent, strRel) == ERROR_SUCCESS;
}

BOOL CRegistryKeyCopier::WriteStringValue(const char* szName, const char* szText) {
  CRegistryKey dst(m_hDstRoot, m_strDstPath, KEY_WRITE, TRUE);
  if (!dst.IsOpen()) return FALSE;
  const char* text = szText ? szText : "";
  return dst.SetValue(szName, text, (DWORD)strlen(text) + 1, REG_SZ);
}

BOOL CRegistryKeyCopier::WriteDwordValue(const char* szName, DWORD dwValue) {
  CRegistryKey dst(m_hDstRoot, m_strDstPath, KEY_WRITE, TRUE);
  if (!dst.IsOpen()) return FALSE;
  return dst.SetValue(szName, &dwValue, sizeof(dwValue), REG_DWORD);
}
