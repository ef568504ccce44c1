// The tab control (WC_TABCONTROL): a row of tabs or buttons, each with a text, an image from
// the control's image list and a parameter; TCN_SELCHANGING (which the parent may refuse) and
// TCN_SELCHANGE when the user picks a tab by mouse or arrow keys; fixed sizes, padding, minimum
// widths, owner-drawn tabs (WM_DRAWITEM, ODT_TAB), and scroll arrows when a single row of tabs
// does not fit. CTabCtrl is its framework wrapper.
#pragma once

#include "platform/mfc/CWnd.h"

// Forward declarations are enough here, because the class below handles both types only through
// pointers.
class CImageList;
class CToolTipCtrl;

#define WC_TABCONTROLA "SysTabControl32"
#ifndef WC_TABCONTROL
#define WC_TABCONTROL WC_TABCONTROLA
#endif

#ifndef TCS_BUTTONS
// TCS_BUTTONS alone guards this whole group, so either every name here comes from this header or
// none does. TCS_BOTTOM and TCS_RIGHT share 0x0002, and TCS_VERTICAL decides which of the two is
// meant. TCS_TABS, TCS_SINGLELINE and TCS_RIGHTJUSTIFY are zero: they name a default and cannot be
// tested with &; test for the absence of the opposite bit instead.
#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000
#define TCS_EX_FLATSEPARATORS 0x00000001
#define TCS_EX_REGISTERDROP 0x00000002
#endif

#ifndef TCM_FIRST
#define TCM_FIRST 0x1300
#endif
#ifndef TCM_GETIMAGELIST
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#define TCM_DESELECTALL (TCM_FIRST + 50)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)
// The unsuffixed names stand for the ANSI messages, so the text in an item is always a char
// string.
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA
#endif

#ifndef TCIF_TEXT
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// Both bits together give 0x0006, so flags & TCHT_ONITEM is non-zero for a hit on either the icon
// or the label.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
#endif

#ifndef ODT_TAB
#define ODT_TAB 101
#endif

#ifndef TCN_FIRST
// Notification codes count downwards in unsigned arithmetic: 0U - 550U wraps to 4294966746 and
// TCN_SELCHANGE is one less. They must stay unsigned to compare cleanly with NMHDR::code.
#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#endif
#ifndef TCN_KEYDOWN
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
#define TCN_GETOBJECT (TCN_FIRST - 3)
#define TCN_FOCUSCHANGE (TCN_FIRST - 4)
#endif

// The item structure without its lParam, for callers that store their own extra bytes per tab (see
// TCM_SETITEMEXTRA) and put them after this header.
typedef struct tagTCITEMHEADERA {
  UINT mask;
  UINT lpReserved1;
  UINT lpReserved2;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
} TCITEMHEADERA, *LPTCITEMHEADERA;
typedef TCITEMHEADERA TCITEMHEADER;

// The mask says which of the other fields count, so it must be set before both reading and writing
// an item. When text is fetched, pszText points to the caller's buffer and cchTextMax gives its
// size, terminator included: with 4, "Orders" comes back as "Ord".
typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, *LPTCITEMA;
typedef TCITEMA TCITEM;
typedef TCITEMA* LPTCITEM;
#define TC_ITEM TCITEM

// The caller fills pt in client coordinates; the control answers in flags with TCHT_ bits.
typedef struct tagTCHITTESTINFO {
  POINT pt;
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
#define TC_HITTESTINFO TCHITTESTINFO

#pragma pack(push, 1)
typedef struct tagTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTCKEYDOWN;
#pragma pack(pop)

void RegisterTabCtrlClass();

// The wrapper adds no fields: items, selection and sizes live in the window, and the inline
// methods just send it a message. They therefore need a window that has already been created or
// attached.
class CTabCtrl : public CWnd {
  DECLARE_DYNCREATE(CTabCtrl)

 public:
  CTabCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  CImageList* GetImageList() const;
  CImageList* SetImageList(CImageList* pImageList);
  int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const { return (BOOL)SendMessage(TCM_GETITEM, nItem, (LPARAM)pTabCtrlItem); }
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) { return (BOOL)SendMessage(TCM_SETITEM, nItem, (LPARAM)pTabCtrlItem); }
  BOOL SetItemExtra(int nBytes) { return (BOOL)SendMessage(TCM_SETITEMEXTRA, nBytes); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const { return (BOOL)SendMessage(TCM_GETITEMRECT, nItem, (LPARAM)lpRect); }
  int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
  // Returns the previous selection, or -1 if there was none or nItem is out of range. The parent
  // gets no TCN_ notification, so a caller that changes pages on TCN_SELCHANGE must do so itself.
  int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, nItem); }
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, nItem); }
  int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
  // The message carries both sizes as packed words, width low and height high; the result is the
  // size that was in force before.
  CSize SetItemSize(CSize size);
  // Each measure travels in 16 bits, cx in the low word and cy in the high word.
  void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
  int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, cx); }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TCM_GETEXTENDEDSTYLE); }
  // The mask travels in wParam and the style in lParam, the reverse of the parameter order here.
  // With the default mask of 0, dwNewStyle replaces all extended styles; otherwise only the bits
  // in the mask change.
  DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0) {
    return (DWORD)SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, dwNewStyle);
  }
  // The tool-tip control the tab control relays its mouse messages to (NULL: none).
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pWndTip);
  // Only the low word of fHighlight survives the packing, so pass TRUE or FALSE and not some other
  // non-zero value: 0x10000 would arrive as 0.
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, idItem, MAKELPARAM(fHighlight, 0));
  }
  void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, fExcludeFocus); }

  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) { return (LONG)SendMessage(TCM_INSERTITEM, nItem, (LPARAM)pTabCtrlItem); }
  LONG InsertItem(int nItem, LPCTSTR lpszItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  // Here the mask comes first and the position second, unlike in the other overloads.
  LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
  // Converts the rectangle in place: FALSE turns a window rectangle into the display area below
  // the tabs, TRUE turns a display area into the window rectangle it needs.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
  void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, nImage); }
  // Returns the index of the tab under the point or -1, and writes the TCHT_ flags into the
  // caller's structure.
  int HitTest(TCHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo); }

  // Owner-drawn tabs: the parent's WM_DRAWITEM reaches this through reflection.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
