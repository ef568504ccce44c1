/*
 * Keeps query results in a plain list searched from front to back; Add relies on Find to hold one
 * record per key, and FindByName returns its matches in the order they were added.
 */
#include "miratholm/docview/CSharedQueryResult.h"

// The name and both ids stay, so a record already in a list keeps its key.
void CSharedQueryResult::Reset() {
  m_strResult.Empty();
  m_strAccount.Empty();
  m_nKind = 999;
  m_first = SYSTEMTIME{};
  m_second = SYSTEMTIME{};
}

BOOL CSharedQueryResultList::Add(const CSharedQueryResultPtr& pResult) {
  // The null test must come first, because the key is read through the pointer.
  if (!pResult || Find(pResult->GetName(), pResult->GetFirstId(), pResult->GetSecondId())) return FALSE;
  m_results.push_back(pResult);
  return TRUE;
}

CSharedQueryResultPtr CSharedQueryResultList::Find(const CString& strName, int nFirstId, int nSecondId) const {
  for (const auto& r : m_results)
    if (r->SameKey(strName, nFirstId, nSecondId)) return r;
  return nullptr;
}

std::vector<CSharedQueryResultPtr> CSharedQueryResultList::FindByName(const CString& strName) const {
  std::vector<CSharedQueryResultPtr> out;
  for (const auto& r : m_results)
    if (r->GetName() == strName) out.push_back(r);
  return out;
}
