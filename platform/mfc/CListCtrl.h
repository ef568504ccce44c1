// CListCtrl: the framework's wrapper of the ListCtrl control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/afxwin.h"

// A declaration is enough for the pointers below; the implementation includes the full class.
class CImageList;

// Wraps a list view window, whose rows, columns, selection and colours are held by the control and
// reached by message. Rows and columns are addressed by zero-based index, and an index is only
// good until rows are inserted, deleted or sorted; item data is the way to keep a lasting link to
// a row. POSITION is borrowed from CList.h for the selection walk only.
class CListCtrl : public CWnd {
  DECLARE_DYNCREATE(CListCtrl)
 public:
  CListCtrl() = default;
  ~CListCtrl() override;

  // Virtual, so a derived control can change how its window is created while callers keep this
  // signature.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Columns.
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  // A width or sub-item left at -1 is not sent to the control at all.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);
  CHeaderCtrl* GetHeaderCtrl() const;

  // Items.
  int GetItemCount() const;
  void SetItemCount(int nItems);
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0);
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  // Writes at most nLen characters, terminator included, and returns the number copied; the
  // CString form handles the sizing itself.
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  // Returns only the bits named in nMask.
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

  // Selection and navigation.
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  // Call only while pos is not NULL: a NULL pos returns -1 and moves pos to the first selected
  // item.
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  // The search begins after nStart, so the default of -1 takes in item 0.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

  // Geometry and view.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  // With bPartialOK TRUE, a partly visible row is not scrolled further.
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL Update(int nItem);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  int GetStringWidth(LPCTSTR lpsz) const;

  // Sorting.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

  // Looks.
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  CImageList* GetImageList(int nImageList) const;
  // nImageListType (an LVSIL_ value) chooses which of the control's lists is replaced.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);

 protected:
  // Owner-drawn lists (LVS_OWNERDRAWFIXED) are drawn here, from the WM_DRAWITEM the parent reflects.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Routes the reflected WM_DRAWITEM to DrawItem, so owner drawing needs only that one override.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
