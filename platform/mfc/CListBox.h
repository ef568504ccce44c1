// CListBox: the framework's wrapper of the ListBox control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

// Wraps a list box window; the object keeps no fields of its own, so the items, selection and
// scroll state live in the control and each getter asks it by message. Most calls are a single
// SendMessage whose reply is passed on, which means that failures surface as LB_ERR or LB_ERRSPACE
// and not as exceptions. Owner-drawn lists and keyboard handling are customised by overriding the
// virtual handlers, which OnChildNotify calls.
class CListBox : public CWnd {
  DECLARE_DYNCREATE(CListBox)

 public:
  CListBox() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
  int GetHorizontalExtent() const { return (int)SendMessage(LB_GETHORIZONTALEXTENT); }
  void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent); }
  int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
  int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex); }
  // A failure comes back as LB_ERR cast to DWORD_PTR, which looks the same as a stored value of
  // -1.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, nIndex); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  // Shares the one data slot with GetItemData, so setting either form replaces the other.
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)SendMessage(LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, nIndex); }
  // The caller's buffer must hold GetTextLen(nIndex) + 1 characters; no size is sent along.
  int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)SendMessage(LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, nIndex); }
  void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, cxWidth); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)SendMessage(LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops); }
  // Only a variable-height owner-drawn list has a height per item; for other lists pass index 0.
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, nIndex, MAKELPARAM(cyItemHeight, 0)); }
  int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, nIndex); }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)SendMessage(LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
  int GetCaretIndex() const { return (int)SendMessage(LB_GETCARETINDEX); }
  // TRUE is content with a partly visible item; FALSE scrolls until it is fully visible.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return (int)SendMessage(LB_SETCARETINDEX, nIndex, MAKELPARAM(bScroll, 0)); }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
  int GetAnchorIndex() const { return (int)SendMessage(LB_GETANCHORINDEX); }
  void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, nIndex); }

  // Single selection.
  int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
  // For single-selection lists. Passing -1 clears the selection and returns LB_ERR even though
  // nothing failed.
  int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect); }
  // Multiple selection.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
  // Answers LB_ERR on a single-selection list.
  int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
  // rgIndex must have room for nMaxItems integers; the result is the number written.
  int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)SendMessage(LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex); }
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

  int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
  // Unlike AddString, this does not sort even under LBS_SORT; index -1 appends.
  int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  // Matches a prefix, while FindStringExact needs the whole text. The search starts after
  // nStartAfter and wraps round, so -1 covers the list from the top.
  int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)SendMessage(LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem); }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem); }

  // Owner-drawn lists: the parent's WM_DRAWITEM ... reach these through reflection.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Returns negative, zero or positive as the first item sorts before, equal to or after the
  // second.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  virtual int VKeyToItem(UINT nKey, UINT nIndex);
  virtual int CharToItem(UINT nKey, UINT nIndex);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
