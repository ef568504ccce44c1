// Win32's control vocabulary: WM_CTLCOLOR kinds, owner-draw structures, the notification codes
// controls send in WM_COMMAND, and the button messages and styles. The window system, the controls
// and the framework all speak it, so it lives here, with the window system. Each block is only
// defined when nothing before defined it.
#pragma once
#include "platform/win32/wintypes.h"

// ---- Control colours (nCtlColor of OnCtlColor) ----------------------------------------------
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
// Each kind is the offset of its message from WM_CTLCOLORMSGBOX (0x0132): WM_CTLCOLOREDIT is
// 0x0133, which is 0x0132 + 1.
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// The number of kinds, not a kind itself; it can size a table indexed by the values above.
#define CTLCOLOR_MAX 7
#endif

// ---- Owner-drawn controls -------------------------------------------------------------------
#ifndef ODT_MENU
#define ODT_MENU 1
// The guard tests ODT_MENU alone, so the whole block, structures included, is taken or skipped
// together.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
// The ODA_ values are bits of itemAction and tell why the item is being drawn.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// The ODS_ values are bits of itemState and may be combined: a selected item with the focus has
// 0x0011. Test them with &, not ==.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_COMBOBOXEDIT 0x1000
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200

// Reaches the owner through the lParam of WM_DRAWITEM; rcItem is in the coordinates of hDC.
typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// Travels with WM_MEASUREITEM in both directions: the owner writes itemWidth and itemHeight, and
// the sender reads them back after the call.
typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

// Carries two items for WM_COMPAREITEM; the sign of the handler's result says which one sorts
// first.
typedef struct tagCOMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
} COMPAREITEMSTRUCT, *PCOMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;

// Sent with WM_DELETEITEM as an item goes away, the owner's chance to release what itemData refers
// to.
typedef struct tagDELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
} DELETEITEMSTRUCT, *PDELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;
#endif

// ---- Control notification codes (HIWORD of WM_COMMAND's wParam) -----------------------------
#ifndef BN_CLICKED
#define BN_CLICKED 0
#endif
#ifndef BN_PAINT
#define BN_PAINT 1
#endif
#ifndef BN_HILITE
#define BN_HILITE 2
#endif
#ifndef BN_UNHILITE
#define BN_UNHILITE 3
#endif
#ifndef BN_DISABLE
#define BN_DISABLE 4
#endif
#ifndef BN_DOUBLECLICKED
#define BN_DOUBLECLICKED 5
#endif
#ifndef BN_PUSHED
// Same value as BN_HILITE, so one switch cannot have a case for both names.
#define BN_PUSHED BN_HILITE
#endif
#ifndef BN_UNPUSHED
#define BN_UNPUSHED BN_UNHILITE
#endif
#ifndef BN_DBLCLK
#define BN_DBLCLK BN_DOUBLECLICKED
#endif
#ifndef BN_SETFOCUS
#define BN_SETFOCUS 6
#endif
#ifndef BN_KILLFOCUS
#define BN_KILLFOCUS 7
#endif
#ifndef EN_SETFOCUS
// The EN_ codes start at 0x0100, clear of the button codes. The combo box, list box and static
// codes do overlap: 1 is BN_PAINT, CBN_SELCHANGE, LBN_SELCHANGE and STN_DBLCLK, so a handler must
// know which control sent the code.
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif
#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif
#ifndef EN_UPDATE
#define EN_UPDATE 0x0400
#endif
#ifndef EN_ERRSPACE
#define EN_ERRSPACE 0x0500
#endif
#ifndef EN_MAXTEXT
#define EN_MAXTEXT 0x0501
#endif
#ifndef EN_HSCROLL
#define EN_HSCROLL 0x0601
#endif
#ifndef EN_VSCROLL
#define EN_VSCROLL 0x0602
#endif
#ifndef CBN_ERRSPACE
// Negative, but HIWORD yields an unsigned 16-bit value: the code arrives as 0xFFFF and equals -1
// only after a cast to short.
#define CBN_ERRSPACE (-1)
#endif
#ifndef CBN_SELCHANGE
#define CBN_SELCHANGE 1
#endif
#ifndef CBN_DBLCLK
#define CBN_DBLCLK 2
#endif
#ifndef CBN_SETFOCUS
#define CBN_SETFOCUS 3
#endif
#ifndef CBN_KILLFOCUS
#define CBN_KILLFOCUS 4
#endif
#ifndef CBN_EDITCHANGE
#define CBN_EDITCHANGE 5
#endif
#ifndef CBN_EDITUPDATE
#define CBN_EDITUPDATE 6
#endif
#ifndef CBN_DROPDOWN
#define CBN_DROPDOWN 7
#endif
#ifndef CBN_CLOSEUP
#define CBN_CLOSEUP 8
#endif
#ifndef CBN_SELENDOK
#define CBN_SELENDOK 9
#endif
#ifndef CBN_SELENDCANCEL
#define CBN_SELENDCANCEL 10
#endif
#ifndef LBN_ERRSPACE
// Arrives as 0xFFFE in the high word, for the same reason as CBN_ERRSPACE.
#define LBN_ERRSPACE (-2)
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#endif
#ifndef LBN_DBLCLK
#define LBN_DBLCLK 2
#endif
#ifndef LBN_SELCANCEL
#define LBN_SELCANCEL 3
#endif
#ifndef LBN_SETFOCUS
#define LBN_SETFOCUS 4
#endif
#ifndef LBN_KILLFOCUS
#define LBN_KILLFOCUS 5
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#endif
#ifndef STN_DBLCLK
#define STN_DBLCLK 1
#endif
#ifndef STN_ENABLE
#define STN_ENABLE 2
#endif
#ifndef STN_DISABLE
#define STN_DISABLE 3
#endif

// ---- Buttons (command UI checks them) -------------------------------------------------------
#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1
#endif
#ifndef BM_GETSTATE
#define BM_GETSTATE 0x00F2
#endif
#ifndef BM_SETSTATE
#define BM_SETSTATE 0x00F3
#endif
#ifndef BM_SETSTYLE
#define BM_SETSTYLE 0x00F4
#endif
#ifndef BM_CLICK
#define BM_CLICK 0x00F5
#endif
#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0x0000
#endif
#ifndef BST_CHECKED
#define BST_CHECKED 0x0001
#endif
#ifndef BST_INDETERMINATE
// The third state of the BS_3STATE and BS_AUTO3STATE buttons.
#define BST_INDETERMINATE 0x0002
#endif
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000L
#endif
#ifndef BS_DEFPUSHBUTTON
#define BS_DEFPUSHBUTTON 0x00000001L
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x00000002L
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003L
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x00000004L
#endif
#ifndef BS_3STATE
#define BS_3STATE 0x00000005L
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x00000006L
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x00000007L
#endif
#ifndef BS_USERBUTTON
#define BS_USERBUTTON 0x00000008L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009L
#endif
#ifndef BS_OWNERDRAW
#define BS_OWNERDRAW 0x0000000BL
#endif
#ifndef BS_TYPEMASK
// The button kind is a number in the low four bits, not a set of flags. Mask first, then compare:
// BS_AUTOCHECKBOX is 3, so testing it with & BS_CHECKBOX (2) would match too.
#define BS_TYPEMASK 0x0000000FL
#endif

// ---- Notification codes every common control sends in WM_NOTIFY ----------------------------
#ifndef NM_FIRST
#define NM_FIRST (0U - 0U)
// NM_FIRST is an unsigned 0, so the codes wrap downwards from the top of the range: this one is
// 0xFFFFFFFF and NM_CLICK is 0xFFFFFFFE. Compare them as unsigned values.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)
#endif
