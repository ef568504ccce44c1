// Query results a view of the trade desktop (or the trade book window) received, kept by its
// owner window with the account and dates the query used, so that a later view of the same
// class shows them again without asking the trade service. Records are keyed by the view
// class's type name (case-sensitive) and the result's two request ids; a list never holds two
// records of one key.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CSharedQueryResult {
 public:
  CSharedQueryResult(const CString& strName, int nFirstId, int nSecondId)
      : m_strName(strName), m_nFirstId(nFirstId), m_nSecondId(nSecondId) {}
  // Empties the result text and the account, kind 999, both dates zero.
  void Reset();
  const CString& GetName() const { return m_strName; }
  int GetFirstId() const { return m_nFirstId; }
  int GetSecondId() const { return m_nSecondId; }
  void SetResultText(const CString& s) { m_strResult = s; }
  const CString& GetResultText() const { return m_strResult; }
  void SetAccount(const CString& s) { m_strAccount = s; }
  const CString& GetAccount() const { return m_strAccount; }
  void SetKind(int n) { m_nKind = n; }
  int GetKind() const { return m_nKind; }
  void SetFirstDate(const SYSTEMTIME& t) { m_first = t; }
  const SYSTEMTIME& GetFirstDate() const { return m_first; }
  void SetSecondDate(const SYSTEMTIME& t) { m_second = t; }
  const SYSTEMTIME& GetSecondDate() const { return m_second; }
  BOOL SameKey(const CString& strName, int nFirstId, int nSecondId) const {
    return m_strName == strName && m_nFirstId == nFirstId && m_nSecondId == nSecondId;
  }

 private:
  CString m_strName;
  int m_nFirstId;
  int m_nSecondId;
  CString m_strResult;
  CString m_strAccount;
  int m_nKind = 999;
  [[maybe_unused]] int m_nReserved1 = 0;
  SYSTEMTIME m_first{};
  SYSTEMTIME m_second{};
  [[maybe_unused]] int m_nReserved2 = 0;
};

using CSharedQueryResultPtr = std::shared_ptr<CSharedQueryResult>;

class CSharedQueryResultList {
 public:
  // Appends the record unless one of its key is there (FALSE: the list does not take it).
  BOOL Add(const CSharedQueryResultPtr& pResult);
  CSharedQueryResultPtr Find(const CString& strName, int nFirstId, int nSecondId) const;
  std::vector<CSharedQueryResultPtr> FindByName(const CString& strName) const;
  void Clear() { m_results.clear(); }
  int GetCount() const { return (int)m_results.size(); }

 private:
  std::vector<CSharedQueryResultPtr> m_results;
};
