// CTreeCtrl: the framework's wrapper of the TreeCtrl control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

// Forward declarations are enough because both classes appear here just as pointers; code that
// uses the results must include their headers.
class CEdit;
class CImageList;

// Adds no data members to CWnd, so the methods depend on the attached window and not on state held
// in the object.
class CTreeCtrl : public CWnd {
  // Pairs with IMPLEMENT_DYNCREATE in the source file. It lets IsKindOf recognise the class and
  // the framework create one by itself, which needs the default constructor below.
  DECLARE_DYNCREATE(CTreeCtrl)
 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  UINT GetCount() const;
  UINT GetIndent() const;
  void SetIndent(UINT nIndent);
  UINT GetVisibleCount() const;
  CImageList* GetImageList(int nImageList) const;
  // The tree refers to the list by handle, so the caller must keep the list alive while it is set.
  CImageList* SetImageList(CImageList* pImageList, int nImageList);
  int GetItemHeight() const;
  int SetItemHeight(int cyHeight);
  COLORREF SetBkColor(COLORREF clr);
  COLORREF SetTextColor(COLORREF clr);

  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetLastVisibleItem() const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetRootItem() const;
  BOOL ItemHasChildren(HTREEITEM hItem) const;

  // The caller fills mask and hItem first; for text it must also supply pszText and cchTextMax.
  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  // With bTextOnly the rectangle covers the label alone, otherwise the whole row. FALSE comes back
  // for a null lpRect.
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  // The check box is state image 2 (checked) or 1 (unchecked).
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  // InsertItem("kid", root) picks this overload, while InsertItem("root", 1, 2) picks the next
  // one, since an int does not convert to an HTREEITEM.
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL SelectItem(HTREEITEM hItem);
  BOOL SelectDropTarget(HTREEITEM hItem);
  BOOL SelectSetFirstVisible(HTREEITEM hItem);
  CEdit* EditLabel(HTREEITEM hItem);
  CEdit* GetEditControl() const;
  // pt is in client coordinates, and pFlags may be null if only the item matters.
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  BOOL SortChildren(HTREEITEM hItem);
  BOOL SortChildrenCB(LPTVSORTCB pSort);
  BOOL EnsureVisible(HTREEITEM hItem);
};
