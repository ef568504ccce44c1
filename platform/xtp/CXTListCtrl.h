// The toolkit's list view: a report-mode list control whose header (CXTHeaderCtrl) shows the
// sorted column with an arrow and can freeze columns against resizing, and the sorter of its
// rows by a column's text (CXTSortClass).
#pragma once

#include <set>

#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CListCtrl.h"

enum XTSortType { xtSortInt = 1, xtSortString = 2, xtSortDateTime = 3, xtSortDecimal = 4 };

class CXTHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CXTHeaderCtrl)
 public:
  CXTHeaderCtrl();
  // The arrow on a column (ascending up, descending down); -1 clears it. The previous column.
  int SetSortImage(int iSortCol, BOOL bSortAsc);
  int GetSortedCol(BOOL* pbSortAsc = nullptr) const;
  // A frozen column cannot be resized by the user.
  void FreezeColumn(int iCol);
  void ThawColumn(int iCol);
  void ThawAllColumns() { m_frozen.clear(); }
  BOOL IsColFrozen(int iCol) const { return m_frozen.count(iCol) != 0; }
  // Kept for the look of bold captions (the header uses its own font).
  void InitializeHeader(BOOL bBoldFont);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  std::set<int> m_frozen;
  int m_nSortCol = -1;
  BOOL m_bSortAsc = TRUE;
};

// Sorts a list's rows by the text of one column.
class CXTSortClass {
 public:
  CXTSortClass(CListCtrl* pListCtrl, int nCol);
  ~CXTSortClass();
  void Sort(BOOL bAsc, XTSortType eType);

 private:
  static int CALLBACK Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  CListCtrl* m_pList;
  int m_nCol;
};

class CXTListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CXTListCtrl)
 public:
  CXTListCtrl();
  // Subclasses the list's header into the toolkit header (call once the list has its window).
  BOOL SubclassHeader(BOOL bBoldFont = FALSE);
  CXTHeaderCtrl* GetFlatHeaderCtrl() { return m_header.GetSafeHwnd() ? &m_header : nullptr; }
  // Sorts by the column's text and shows the arrow; clicks on the header sort when enabled.
  virtual BOOL SortList(int nCol, BOOL bAscending);
  void EnableUserSortColor(BOOL) {}
  void SetSortType(XTSortType eType) { m_eSortType = eType; }
  void SetAutoSort(BOOL bAutoSort) { m_bAutoSort = bAutoSort; }
  int GetSortColumn() const { return m_nSortCol; }
  BOOL IsSortAscending() const { return m_bSortAsc; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  CXTHeaderCtrl m_header;
  XTSortType m_eSortType = xtSortString;
  BOOL m_bAutoSort = TRUE;
  int m_nSortCol = -1;
  BOOL m_bSortAsc = TRUE;
};
