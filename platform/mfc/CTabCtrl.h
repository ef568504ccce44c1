// CTabCtrl: the framework's wrapper of the TabCtrl control (see platform/controls/commctrl.h).
#pragma once

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"

// Forward declarations are enough because the header uses these types only through pointers; the
// .cpp includes the full definitions.
class CImageList;
class CToolTipCtrl;

// Adds no data members: items, selection and sizes live in the control's window and are asked for
// by message. The window must therefore exist before the message methods are of use.
class CTabCtrl : public CWnd {
  DECLARE_DYNCREATE(CTabCtrl)

 public:
  CTabCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  CImageList* GetImageList() const;
  CImageList* SetImageList(CImageList* pImageList);
  int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
  // The caller sets pTabCtrlItem->mask first to say which fields it wants; for text it must also
  // supply a buffer and its size.
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const { return (BOOL)SendMessage(TCM_GETITEM, nItem, (LPARAM)pTabCtrlItem); }
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) { return (BOOL)SendMessage(TCM_SETITEM, nItem, (LPARAM)pTabCtrlItem); }
  BOOL SetItemExtra(int nBytes) { return (BOOL)SendMessage(TCM_SETITEMEXTRA, nBytes); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const { return (BOOL)SendMessage(TCM_GETITEMRECT, nItem, (LPARAM)lpRect); }
  // Gives -1 when no tab is selected.
  int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
  int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, nItem); }
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, nItem); }
  int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
  CSize SetItemSize(CSize size);
  // Width travels in the low word and height in the high word, so each is cut to 16 bits.
  void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
  int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, cx); }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TCM_GETEXTENDEDSTYLE); }
  DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0) {
    // The mask goes in wParam and the style in lParam, the reverse of the parameter order. A mask
    // of 0 applies the whole of dwNewStyle; otherwise only the bits set in the mask change.
    return (DWORD)SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, dwNewStyle);
  }
  // The tool-tip control the tab control relays its mouse messages to (NULL: none).
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pWndTip);
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, idItem, MAKELPARAM(fHighlight, 0));
  }
  void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, fExcludeFocus); }

  // The other overloads end here. The result is the new tab's index, or -1 on failure.
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) { return (LONG)SendMessage(TCM_INSERTITEM, nItem, (LPARAM)pTabCtrlItem); }
  LONG InsertItem(int nItem, LPCTSTR lpszItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
  // Tabs after the deleted one move down by one index, so a loop that deletes several should run
  // from the highest index to the lowest.
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
  // Changes lpRect in place: TRUE turns a display area into the window rectangle that surrounds
  // it, FALSE does the reverse.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
  void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, nImage); }
  // The caller fills in the point; the control fills in the flags and returns the tab's index, or
  // -1 when the point is on no tab.
  int HitTest(TCHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo); }

  // Owner-drawn tabs: the parent's WM_DRAWITEM reaches this through reflection.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
