// One column-title set: an id, a name, a cycle time (seconds) and its columns, each column up
// to three quote field ids, one per title level (a level with no field holds 0). Its text form
// (the field list) is the columns joined by ",", the levels of a column by "/": "2,48,49/50".
#pragma once
#include <vector>

#include "platform/mfc/afx.h"

struct GoxTitleField {
  int nField[3];
};

class CGoxTitle {
 public:
  CGoxTitle() = default;
  CGoxTitle(LPCSTR szID, LPCSTR szName, int nCycleTime, LPCSTR szFieldList, BOOL bSystem);
  virtual ~CGoxTitle() = default;
  // A copy the caller owns.
  virtual CGoxTitle* Copy() const;
  // The display name of a quote field into a buffer of at least 260 bytes; FALSE when the id
  // has no name.
  virtual BOOL GetFieldName(int nField, char* szBuf) const;

  const CString& GetID() const { return m_id; }
  const CString& GetName() const { return m_name; }
  const CString& GetDispName() const { return m_name; }
  int GetCount() const { return static_cast<int>(m_cols.size()); }
  int GetCycleTime() const { return m_cycle; }
  BOOL IsSystemTitle() const { return m_system; }
  BOOL GetTitleField(int nColumn, GoxTitleField* pField) const;
  CString GetFieldList() const;
  // The columns become those of the text (see the text form above); ids that are not numbers
  // are left out.
  void ChangeTitleField(LPCSTR szFieldList);
  void SetCycleTime(int n) { m_cycle = n < 0 ? 0 : n; }
  void SetName(LPCSTR s) { m_name = s ? s : ""; }

  bool operator==(const CGoxTitle& o) const;
  bool operator!=(const CGoxTitle& o) const { return !(*this == o); }

 private:
  CString m_id;
  CString m_name;
  int m_cycle = 0;
  BOOL m_system = FALSE;
  std::vector<GoxTitleField> m_cols;
};
