#include "clientlibs/goxTitle/CGoxTitle.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"

CGoxTitle::CGoxTitle(LPCSTR szID, LPCSTR szName, int nCycleTime, LPCSTR szFieldList, BOOL bSystem)
    : m_id(szID ? szID : ""), m_name(szName ? szName : ""), m_system(bSystem) {
  SetCycleTime(nCycleTime);
  ChangeTitleField(szFieldList);
}

CGoxTitle* CGoxTitle::Copy() const { return new CGoxTitle(*this); }

BOOL CGoxTitle::GetFieldName(int nField, char* szBuf) const { return CGoxTitleMgr::FieldName(nField, szBuf, CGoxTitleMgr::kFieldNameBuffer); }

BOOL CGoxTitle::GetTitleField(int nColumn, GoxTitleField* pField) const {
  if (!pField || nColumn < 0 || nColumn >= GetCount()) return FALSE;
  *pField = m_cols[nColumn];
  return TRUE;
}

CString CGoxTitle::GetFieldList() const {
  std::string s;
  for (size_t i = 0; i < m_cols.size(); i++) {
    if (i) s += ',';
    int last = 0;
    for (int l = 0; l < 3; l++)
      if (m_cols[i].nField[l] > 0) last = l;
    for (int l = 0; l <= last; l++) {
      if (l) s += '/';
      s += std::to_string(m_cols[i].nField[l] > 0 ? m_cols[i].nField[l] : 0);
    }
  }
  return CString(s.c_str());
}

void CGoxTitle::ChangeTitleField(LPCSTR szFieldList) {
  m_cols.clear();
  if (!szFieldList) return;
  const char* p = szFieldList;
  while (*p) {
    GoxTitleField f = {{0, 0, 0}};
    bool any = false;
    for (int l = 0; l < 3 && *p && *p != ','; l++) {
      char* end = nullptr;
      long v = std::strtol(p, &end, 10);
      if (end != p && v > 0 && v < 100000) {
        f.nField[l] = static_cast<int>(v);
        any = true;
      }
      p = end != p ? end : p + 1;
      while (*p && *p != '/' && *p != ',') p++;
      if (*p == '/') p++;
    }
    while (*p && *p != ',') p++;
    if (*p == ',') p++;
    if (any) m_cols.push_back(f);
  }
}

bool CGoxTitle::operator==(const CGoxTitle& o) const {
  if (m_id != o.m_id || m_name != o.m_name || m_cycle != o.m_cycle || m_cols.size() != o.m_cols.size()) return false;
  for (size_t i = 0; i < m_cols.size(); i++)
    if (std::memcmp(&m_cols[i], &o.m_cols[i], sizeof(GoxTitleField)) != 0) return false;
  return true;
}
