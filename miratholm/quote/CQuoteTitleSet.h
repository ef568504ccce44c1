// One window's column-title set: a copy of one set of the title manager, chosen by position or
// by id, with the manager's default set in place of one it does not have. Answers the quote
// pane's questions about its columns: which field a column shows at each title level, the
// fields' names, whether the stored set has changed since it was chosen. Made by the stock
// manager (CreateTitle, CreateTitleAt); the caller owns it.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/windows.h"

class CGoxTitle;
class CGoxTitleMgr;
class CWnd;

class CQuoteTitleSet {
 public:
  CQuoteTitleSet(CWnd* pOwner, CGoxTitleMgr* pMgr) : m_pOwner(pOwner), m_pMgr(pMgr) {}
  virtual ~CQuoteTitleSet();
  CQuoteTitleSet(const CQuoteTitleSet&) = delete;
  CQuoteTitleSet& operator=(const CQuoteTitleSet&) = delete;

  void Release();
  // The set at a position, else the default set; TRUE when a set is held.
  BOOL SelectAt(int nIndex);
  // The set of an id, else the default set; TRUE when a set is held.
  BOOL SelectByID(const CString& id);

  void GetID(CString& out) const;
  int GetCount() const;
  int GetCycleTime() const;
  // The title levels in use (0 to 3).
  int GetLevelCount() const;
  // The field a column shows at a level; a level without a field shows the nearest lower one.
  // 0 when there is none.
  int GetFieldAt(int nLevel, int nColumn) const;
  // The field's name into buf (at least 260 bytes); its length, 0 when none.
  int GetFieldName(int nLevel, int nColumn, char* buf) const;
  // Whether the set's field list holds the field id.
  BOOL HasFieldInList(int nField) const;
  CGoxTitleMgr* GetTitleMgr() const { return m_pMgr; }
  CWnd* GetOwner() const { return m_pOwner; }
  const CGoxTitle* GetTitle() const { return m_pTitle; }
  // Compares the held set with the manager's stored set of the same id: TRUE when equal; the
  // flags tell whether the cycle time and the columns' fields differ. FALSE (both flags FALSE)
  // when the manager no longer has the id.
  BOOL IsSameAsStored(BOOL& bCycleChanged, BOOL& bFieldsChanged) const;

 private:
  CGoxTitle* m_pTitle = nullptr;
  CWnd* m_pOwner;
  CGoxTitleMgr* m_pMgr;
};
