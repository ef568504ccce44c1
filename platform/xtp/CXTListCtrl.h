// The toolkit's list view: a report-mode list control whose header (CXTHeaderCtrl) shows the
// sorted column with an arrow and can freeze columns against resizing, and the sorter of its
// rows by a column's text (CXTSortClass). A header with a theme (CXTHeaderTheme) paints through it.
#pragma once

#include <memory>
#include <set>

#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/xtp/CXTHeaderTheme.h"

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
  BOOL IsColFrozen(int iCol) const { return m_bSizingDisabled || m_frozen.count(iCol) != 0; }
  // No column can be resized by the user while disabled (each frozen column stays frozen).
  void DisableColumnSizing(BOOL bDisable) { m_bSizingDisabled = bDisable; }
  // Kept for the look of bold captions (the header uses its own font).
  void InitializeHeader(BOOL bBoldFont);
  // The header's look (taken over; null: the control's own painting again).
  void SetTheme(CXTHeaderTheme* pTheme);
  CXTHeaderTheme* GetTheme() const { return m_pTheme.get(); }
  // Paints the header with its theme into a DC (what its WM_PAINT does while it has one).
  void DrawThemed(CDC* pDC);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::unique_ptr<CXTHeaderTheme> m_pTheme;
  std::set<int> m_frozen;
  BOOL m_bSizingDisabled = FALSE;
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

// The flat header of the toolkit's lists: the toolkit header.
class CXTFlatHeaderCtrl : public CXTHeaderCtrl {
 public:
  CXTFlatHeaderCtrl() = default;
};

// What the toolkit's lists share: adding report columns and showing the sort arrow.
class CXTListBase {
 public:
  explicit CXTListBase(CListCtrl* pList) : m_pListBase(pList) {}
  virtual ~CXTListBase() = default;
  // A column at the end with the caption; nWidth 0 fits the caption; nFormat LVCFMT_LEFT (0),
  // LVCFMT_RIGHT (1) or LVCFMT_CENTER (2). The new column's index, or -1.
  int AddColumn(LPCTSTR lpszColHeading, int nWidth = 0, int nFormat = LVCFMT_LEFT);
  // The arrow on the sorted column of the list's toolkit header (or its plain header); the
  // previous column.
  int SetSortImage(int nSortCol, BOOL bSortAsc);
  // Fits a column (-1: every column) to the wider of its caption and its texts.
  void AutoSizeColumn(int nCol = -1);
  // Whether the user may resize the columns (through the list's toolkit header).
  void DisableColumnSizing(BOOL bDisable);

 protected:
  CListCtrl* m_pListBase;
  int m_nListBaseSortCol = -1;
};

class CXTListCtrl : public CListCtrl, public CXTListBase {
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
