/*
 * Holds one sqlite3_vmprintf string at a time; the next Format or Clear frees it, so a pointer
 * returned earlier is then dead.
 */
#include "miratholm/common/store/CppSQLite3SqlText.h"

#include <sqlite3.h>

#include <cstdarg>

CppSQLite3SqlText::~CppSQLite3SqlText() { Clear(); }

const char* CppSQLite3SqlText::Format(const char* szFormat, ...) {
  Clear();
  va_list va;
  va_start(va, szFormat);
  m_pszText = sqlite3_vmprintf(szFormat, va);
  va_end(va);
  return m_pszText;
}

void CppSQLite3SqlText::Clear() {
  if (m_pszText) {
    sqlite3_free(m_pszText);
    m_pszText = nullptr;
  }
}
