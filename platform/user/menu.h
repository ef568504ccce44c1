// Menus: menu objects and their items (created, changed, queried), menus built from definitions
// of ours found by name the way Win32 finds menu resources, pop-up menus tracked by
// TrackPopupMenu, and the menu bars of top-level windows.
//
// An HMENU is a handle into one table of the process; a destroyed menu's handle is simply invalid
// (IsMenu FALSE, calls fail with ERROR_INVALID_MENU_HANDLE). Items are found by position or by
// command id (MF_BYCOMMAND looks into submenus too, depth first). Texts are bytes of the active
// code page; "&x" marks the mnemonic and a tab separates the accelerator text shown at the right.
#pragma once

#include "platform/user/winuser.h"

#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#define ERROR_POPUP_ALREADY_ACTIVE 1446L

// ---- Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState) ---------------------------

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY

#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
typedef MENUITEMINFOA MENUITEMINFO;
typedef LPMENUITEMINFOA LPMENUITEMINFO;
typedef LPCMENUITEMINFOA LPCMENUITEMINFO;

// ---- TrackPopupMenu flags -------------------------------------------------------------------

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L
#define TPM_LAYOUTRTL 0x8000L

typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;  // screen rectangle the menu must not cover
} TPMPARAMS, *LPTPMPARAMS;

// WM_MENUCHAR answers (HIWORD of the result).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// The class of pop-up menu windows.
#define MENU_POPUP_CLASS "#32768"

// ---- Menus and items ------------------------------------------------------------------------

HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a drop-down, submenu or shortcut menu
BOOL DestroyMenu(HMENU hMenu);  // with its submenus
BOOL IsMenu(HMENU hMenu);

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
#define AppendMenu AppendMenuA
// Inserts before the item uPosition names; by position, a position past the end appends.
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
#define InsertMenu InsertMenuA
BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi);
#define InsertMenuItem InsertMenuItemA
BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
#define ModifyMenu ModifyMenuA
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // keeps a submenu alive
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);  // destroys a submenu

// Previous state (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// Checks idCheck with a radio mark and unchecks the other items of idFirst..idLast.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);

int GetMenuItemCount(HMENU hMenu);  // -1 for an invalid menu
UINT GetMenuItemID(HMENU hMenu, int nPos);  // (UINT)-1 for a submenu or no item
// Length of the text copied (without the NUL); with lpString NULL the length of the text.
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
#define GetMenuString GetMenuStringA
// An item's type and state flags; for a submenu the item count in the high byte and MF_POPUP.
// (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);
#define GetMenuItemInfo GetMenuItemInfoA
BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);
#define SetMenuItemInfo SetMenuItemInfoA
// The screen rectangle of an item of a menu that is open now (FALSE otherwise).
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

// A menu's own settings (SetMenuInfo): MIM_BACKGROUND gives the brush its pop-up is filled with
// (the caller keeps it alive while the menu shows; NULL: the system's menu colour), MIM_MENUDATA a
// value of the caller's, MIM_STYLE the MNS_ style. MIM_APPLYTOSUBMENUS sets the submenus too.
#define MIM_MAXHEIGHT 0x00000001
#define MIM_BACKGROUND 0x00000002
#define MIM_HELPID 0x00000004
#define MIM_MENUDATA 0x00000008
#define MIM_STYLE 0x00000010
#define MIM_APPLYTOSUBMENUS 0x80000000L
#define MNS_NOCHECK 0x80000000
#define MNS_MODELESS 0x40000000
#define MNS_DRAGDROP 0x20000000
#define MNS_AUTODISMISS 0x10000000
#define MNS_NOTIFYBYPOS 0x08000000
#define MNS_CHECKORBMP 0x04000000

typedef struct tagMENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
} MENUINFO, *LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;

BOOL SetMenuInfo(HMENU hmenu, LPCMENUINFO lpcmi);
BOOL GetMenuInfo(HMENU hmenu, LPMENUINFO lpcmi);

// ---- Definitions found by name --------------------------------------------------------------
//
// A menu definition is text in the shape of a resource script's MENU block (texts in the active
// code page):
//   POPUP "&File"
//   BEGIN
//     MENUITEM "&Open...\tCtrl+O", 100
//     MENUITEM SEPARATOR
//     MENUITEM "E&xit", 101, GRAYED
//     POPUP "&Recent" BEGIN MENUITEM "one", 110, CHECKED END
//   END
// "{" and "}" may stand for BEGIN and END; the options are CHECKED, GRAYED, INACTIVE,
// MENUBREAK, MENUBARBREAK and HELP; "\t" and "\"\"" are read as a tab and a quote; a line starting
// with "//" is a comment.

// Registers (or replaces) the definition named lpName (MAKEINTRESOURCE(id) or a string, compared
// without regard to case). FALSE (ERROR_INVALID_DATA) when the text does not parse.
BOOL UserRegisterMenu(LPCSTR lpName, const char* definition);
// The definition of the resource folder's menus/<id>.txt (UTF-8, beside strings/), registered under
// MAKEINTRESOURCE(id) unless a definition of that id is registered already. FALSE when the file is
// missing (ERROR_RESOURCE_NAME_NOT_FOUND) or does not parse (ERROR_INVALID_DATA).
BOOL UserRegisterResourceMenu(UINT id);
// The menu of id: the definition registered under it, else the resource folder's menus/<id>.txt
// registered first. NULL when neither exists or the definition does not parse.
HMENU UserLoadResourceMenu(UINT id);
// Builds a menu (a bar, whose items are the definition's top level) from a definition; NULL
// (ERROR_INVALID_DATA) when it does not parse.
HMENU UserMenuFromDefinition(const char* definition);
// A new menu from the registered definition; NULL (ERROR_RESOURCE_NAME_NOT_FOUND) when none.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
#define LoadMenu LoadMenuA

// ---- Pop-up menus ---------------------------------------------------------------------------

// Shows hMenu at (x, y) (screen coordinates; aligned as the TPM_ flags say, kept on the monitor
// and off lptpm's exclusion rectangle) and runs the menu's loop until an item is chosen or the
// menu is dismissed (Escape, a click outside, Alt, another window activated, EndMenu). The
// owner hWnd gets WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP for each menu opened,
// WM_MENUSELECT as the selection moves, WM_ENTERIDLE (MSGF_MENU) when the queue is empty,
// WM_UNINITMENUPOPUP, WM_EXITMENULOOP, and WM_COMMAND (posted) with the chosen id; TPM_NONOTIFY
// leaves out the notifications and the command. With TPM_RETURNCMD the answer is the chosen id (0
// for none), else nonzero on success. Only one menu is tracked per thread at a time.
// Owner-drawn items (MFT_OWNERDRAW, separators too) are measured by WM_MEASUREITEM and drawn by
// WM_DRAWITEM to the owner (ODT_MENU; itemData the item's data, hwndItem the menu's handle,
// itemState ODS_SELECTED, ODS_GRAYED | ODS_DISABLED and ODS_CHECKED): the owner draws the whole
// item rectangle, the menu adds no check mark and no submenu arrow of its own. The pop-up of a
// menu with a background brush (SetMenuInfo) is filled with it, framed by a flat line of
// COLOR_BTNSHADOW.
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// Ends the calling thread's menu loop, if any.
BOOL EndMenu();

// ---- Menu bars ------------------------------------------------------------------------------
// GetMenu and SetMenu (window.h) keep a top-level window's menu.

// Redraws the window's menu bar after its menu changed (the frame is computed again).
BOOL DrawMenuBar(HWND hWnd);

// What the window system's default processing asks of the menu bar of a top-level window (the
// bar lies in the non-client area, under the caption, one row of SM_CYMENU):
// its height (0 without a menu),
int UserMenuBarHeight(HWND hWnd);
// whether a point (window coordinates) is on it,
bool UserMenuBarHit(HWND hWnd, int x, int y);
// its picture (hdc's origin at the window's top-left),
void UserDrawMenuBar(HWND hWnd, HDC hdc);
// its loop, from the keyboard (SC_KEYMENU: key 0 selects the first item, a character opens the
// item of that mnemonic) or from a click at a screen point; the chosen command is posted to the
// window as WM_COMMAND;
BOOL UserTrackMenuBar(HWND hWnd, UINT key, POINT screen, bool byMouse);
// and the keys that open it (Alt alone, F10, Alt+letter): TRUE when the key was taken.
BOOL UserMenuBarKey(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
