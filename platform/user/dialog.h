// The dialog manager: dialogs made from templates, the dialog procedure and its default
// processing, modal loops, and the keyboard interface of dialogs (tab order, groups, arrows,
// Enter, Escape and mnemonics).
//
// A dialog is a window of the dialog class (WC_DIALOG, "#32770") or of any class whose window
// procedure hands its messages to DefDlgProc and that keeps DLGWINDOWEXTRA window bytes. The
// dialog procedure (DLGPROC) lives in the window bytes at DWLP_DLGPROC; it sees every message
// first and answers TRUE when it handled one, the message's own result then coming from
// DWLP_MSGRESULT (the value of the procedure itself for WM_INITDIALOG, the WM_CTLCOLOR
// messages, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and WM_QUERYDRAGICON).
//
// Positions and sizes in templates are dialog units of the dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
// Templates are built in memory (DialogTemplate, dialogtemplate.h) and found by name or number
// (DialogRegisterTemplate) the way Win32 finds dialog resources.
//
// Creation sends, in order: the window's creation messages, WM_SETFONT to the dialog (when the
// template names a font), the controls' creation (each control gets WM_SETFONT), WM_INITDIALOG
// with the first tab stop as wParam (a TRUE answer gives it the focus), and WM_SHOWWINDOW when
// the template has WS_VISIBLE.
//
// Modal dialogs (DialogBox*) run their own message loop until EndDialog: the owner (the
// top-level window above hWndParent) is disabled while the dialog runs and enabled again by
// EndDialog; WM_ENTERIDLE goes to the owner each time the queue empties (unless DS_NOIDLEMSG).
// A dialog may run another modal dialog from inside its own; each loop ends on its own dialog's
// EndDialog. WM_QUIT ends every loop: it is posted again for the loop outside and the call
// answers -1.
#pragma once

#include "platform/user/winuser.h"

// ---- Dialog styles (the low word of a dialog's style) ---------------------------------------

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// The dialog class.
#define WC_DIALOG (MAKEINTATOM(0x8002))

// ---- Messages -------------------------------------------------------------------------------

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// DM_GETDEFID's answer carries this in its high word when there is a default push button.
#define DC_HASDEFID 0x534B

// Message-filter codes of modal loops (CallMsgFilter, WM_ENTERIDLE's wParam).
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2

// ---- Templates ------------------------------------------------------------------------------
//
// Win32's layout: a DLGTEMPLATE, then (each WORD-aligned) the menu, the window class and the
// caption, then, with DS_SETFONT, the point size (WORD) and the face; then each control,
// DWORD-aligned: a DLGITEMTEMPLATE, its class, its text, and a WORD count of creation-data
// bytes followed by them. Menu, class and text are each: the WORD 0x0000 (none), or 0xFFFF and
// a WORD ordinal, or a NUL-terminated string. Strings hold bytes of the active code page (not
// UTF-16 as in Win32), padded with a NUL to an even length. Control class ordinals: 0x0080
// Button, 0x0081 Edit, 0x0082 Static, 0x0083 ListBox, 0x0084 ScrollBar, 0x0085 ComboBox.
#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // number of controls
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATEA;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;
#pragma pack(pop)

// ---- Creation -------------------------------------------------------------------------------

// A modeless dialog. NULL when the template is malformed (ERROR_INVALID_PARAMETER), its class
// is unknown, or a control cannot be made (unless DS_NOFAILCREATE); the dialog made so far is
// destroyed. hInstance is kept as the windows' instance.
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define CreateDialogIndirect(hInst, lpTemplate, hWndParent, lpDialogFunc) \
  CreateDialogIndirectParamA(hInst, lpTemplate, hWndParent, lpDialogFunc, 0L)
// By template name (MAKEINTRESOURCE(id) or a string); ERROR_RESOURCE_NAME_NOT_FOUND when no
// template of that name was registered.
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
#define CreateDialogParam CreateDialogParamA
#define CreateDialog(hInst, lpName, hWndParent, lpDialogFunc) \
  CreateDialogParamA(hInst, lpName, hWndParent, lpDialogFunc, 0L)

// A modal dialog: the result given to EndDialog, or -1 when the dialog could not be made (or
// WM_QUIT ended the loop).
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define DialogBoxIndirect(hInst, lpTemplate, hWndParent, lpDialogFunc) \
  DialogBoxIndirectParamA(hInst, lpTemplate, hWndParent, lpDialogFunc, 0L)
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
#define DialogBoxParam DialogBoxParamA
#define DialogBox(hInst, lpTemplate, hWndParent, lpDialogFunc) \
  DialogBoxParamA(hInst, lpTemplate, hWndParent, lpDialogFunc, 0L)

// Ends a dialog: the result is kept, the dialog hidden, and (modal) the owner enabled again and
// the loop told to stop; the window is destroyed by the modal call when its loop returns. A
// modeless dialog is only hidden (DestroyWindow ends it). FALSE for a window that is not a
// dialog.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// The default processing of dialog windows (the window procedure of WC_DIALOG).
LRESULT CALLBACK DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA

// ---- Keyboard interface ---------------------------------------------------------------------

// Handles lpMsg if it is meant for hDlg or one of its controls: keyboard navigation is done
// here, everything else is translated and dispatched. TRUE when the message was for the
// dialog (it has then been handled). A dialog nested in another (DS_CONTROL, as property
// pages) navigates within the outermost dialog it belongs to.
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
#define IsDialogMessage IsDialogMessageA

// The next (previous) visible, enabled control with WS_TABSTOP after hCtl, wrapping around;
// children with WS_EX_CONTROLPARENT are looked into. hCtl NULL: the first (last) one. hCtl
// itself when there is no other; NULL when there is none at all.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (previous) visible, enabled control of hCtl's group (from a control with WS_GROUP up
// to the next one with WS_GROUP), wrapping within the group; hCtl when there is no other.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---- Dialog units ---------------------------------------------------------------------------

// The base units of the system font: LOWORD horizontal, HIWORD vertical (pixels per 4 and 8
// dialog units).
LONG GetDialogBaseUnits();
// Dialog units of hDlg's font to pixels.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
