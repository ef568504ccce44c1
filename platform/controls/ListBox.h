// The list box ("ListBox"): single, multiple and extended selection, sorted lists, owner-drawn
// items of fixed or variable height (WM_MEASUREITEM / WM_DRAWITEM / WM_COMPAREITEM /
// WM_DELETEITEM to the parent), the LB_ messages, LBN_ notifications (with LBS_NOTIFY),
// keyboard with type-ahead, and the vertical scroll bar. The same procedure serves the
// drop-down list of a combo box ("ComboLBox"), which reports to its combo instead.
// CListBox is its framework wrapper.
#pragma once

#include "platform/mfc/CWnd.h"

#ifndef LBS_NOTIFY
// The guard tests only LBS_NOTIFY, so the whole block is either taken or skipped together. The
// values are separate bits, to be combined in a window style.
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_COMBOBOX 0x8000L
// Includes LBS_SORT, so a standard list places added strings in order, not at the end.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#endif

#ifndef LB_ADDSTRING
#define LB_OKAY 0
// Also what LB_GETCURSEL returns when nothing is selected, so it does not always mean failure.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_DIR 0x018D
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_ADDFILE 0x0196
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_SETLOCALE 0x01A5
#define LB_GETLOCALE 0x01A6
#define LB_SETCOUNT 0x01A7
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9
#endif

#ifndef WM_VKEYTOITEM
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#endif

// Has to run before the first list is created, because Windows cannot create a window of an
// unregistered class.
void RegisterListBoxClass();

// The check state of an item as a check list box keeps it (0 clear, 1 checked, 2 indeterminate)
// and whether the item is enabled; kept by the list so insertions and deletions move them with
// their items. LB_ERR / FALSE for a bad index or a window that is no list box.
int ListBoxGetItemCheck(HWND hwnd, int index);
// Also returns FALSE, and changes nothing, when check lies outside 0..2.
BOOL ListBoxSetItemCheck(HWND hwnd, int index, int check);
BOOL ListBoxIsItemEnabled(HWND hwnd, int index);
BOOL ListBoxEnableItem(HWND hwnd, int index, BOOL enable);

// The inline methods keep nothing here: each sends one LB_ message and the list window holds the
// state. They therefore need an existing window, and their results follow that window's rules,
// LB_ERR included.
class CListBox : public CWnd {
  DECLARE_DYNCREATE(CListBox)

 public:
  CListBox() = default;

  // The control reads its LBS_ styles once, while the window is created, so selection mode,
  // sorting and owner drawing must be chosen in dwStyle.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
  int GetHorizontalExtent() const { return (int)SendMessage(LB_GETHORIZONTALEXTENT); }
  void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent); }
  int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
  // The list stops at its last full page, so GetTopIndex may afterwards return less than nIndex.
  int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex); }
  // For a bad index LB_ERR arrives as a value with all bits set, the same as stored data of -1.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, nIndex); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)SendMessage(LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  // Returns LB_ERR for a bad index, which is nonzero, so test for a value above 0.
  int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, nIndex); }
  // lpszBuffer needs room for GetTextLen(nIndex) characters and the terminator.
  int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)SendMessage(LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, nIndex); }
  void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, cxWidth); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)SendMessage(LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops); }
  // Heights outside 1..255 are refused. nIndex counts only in a list with variable heights; in
  // others the height applies to all rows.
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, nIndex, MAKELPARAM(cyItemHeight, 0)); }
  int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, nIndex); }
  // The search begins after nIndexStart and wraps around; -1 starts at the first item. Case is
  // ignored.
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)SendMessage(LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
  int GetCaretIndex() const { return (int)SendMessage(LB_GETCARETINDEX); }
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return (int)SendMessage(LB_SETCARETINDEX, nIndex, MAKELPARAM(bScroll, 0)); }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
  int GetAnchorIndex() const { return (int)SendMessage(LB_GETANCHORINDEX); }
  void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, nIndex); }

  // Single selection.
  int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
  // -1 clears the selection and still returns LB_ERR. The parent gets no LBN_SELCHANGE for changes
  // made this way.
  int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect); }
  // Multiple selection.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
  // LB_ERR in a single-selection list, so it cannot be used there to ask whether something is
  // selected.
  int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
  int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)SendMessage(LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex); }
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

  // Use the returned index for later calls: in a sorted list the item may land anywhere.
  int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  // Returns the number of items left. Later items move down by one, so delete several from the
  // highest index to the lowest.
  int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
  // Places the item exactly at nIndex even in a sorted list, which can break the order AddString
  // relies on; -1 appends.
  int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)SendMessage(LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem); }
  // In a multiple-selection list the match is added to the items already selected.
  int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem); }

  // Owner-drawn lists: the parent's WM_DRAWITEM ... reach these through reflection.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // A fixed-height list asks once, during creation, with item ID -1; a variable one asks at each
  // insertion and caps the answer at 255.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Item 1 is already in the list and item 2 is the new one; a negative, zero or positive result
  // says how item 1 sorts against it. Inconsistent answers put items in the wrong place.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  // Comes before the item is removed, and also once per item when the list is emptied or
  // destroyed.
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  // Used with LBS_WANTKEYBOARDINPUT: -2 means the key was handled, -1 asks for the normal action,
  // and 0 or more is the item to move to.
  virtual int VKeyToItem(UINT nKey, UINT nIndex);
  // Asked only by lists without strings; a negative result leaves the caret and selection as they
  // are.
  virtual int CharToItem(UINT nKey, UINT nIndex);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
