// The multiple-document interface: the "MDICLIENT" window class that holds a frame's document
// windows (MDI children), and the default processing of MDI frames and children.
//
// The client keeps one active child. WM_MDIACTIVATE sent to a child carries the window being
// deactivated in wParam and the one being activated in lParam; the deactivated child hears it
// first. A maximised active child hands its state on: the child activated next comes up
// maximised and the old one is restored. With MDIS_ALLCHILDSTYLES in the client's style the
// children keep exactly the styles they are created with; otherwise they get a caption,
// sizing frame and the window menu's boxes. Children take the ids idFirstChild,
// idFirstChild + 1, ... in creation order (renumbered when one goes); the window menu given in
// CLIENTCREATESTRUCT lists them under a separator ("&1 title", the active one checked), and
// choosing an entry (WM_COMMAND through DefFrameProc) activates that child.
#pragma once

#include "platform/user/winuser.h"

#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

// lpCreateParams of the client's CreateWindowEx.
typedef struct tagCLIENTCREATESTRUCT {
  HANDLE hWindowMenu;  // pop-up menu that lists the children (NULL: none)
  UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

// lParam of WM_MDICREATE; the child's CREATESTRUCT.lpCreateParams points at it.
typedef struct tagMDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;  // the creator's own value
} MDICREATESTRUCTA, *LPMDICREATESTRUCTA;
typedef MDICREATESTRUCTA MDICREATESTRUCT;
typedef LPMDICREATESTRUCTA LPMDICREATESTRUCT;

// The frame's default processing: WM_COMMAND of a window-menu entry activates that child,
// WM_SIZE fills the client area with the client window, WM_SETFOCUS passes the focus to the
// client (which gives it to the active child); everything else goes to DefWindowProc.
LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
#define DefFrameProc DefFrameProcA
// A child's default processing: a click, WM_CHILDACTIVATE or the focus activates it;
// WM_CLOSE destroys it through the client (WM_MDIDESTROY); SC_NEXTWINDOW / SC_PREVWINDOW cycle
// the children; a destroyed child hands activation to the next one.
LRESULT DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
#define DefMDIChildProc DefMDIChildProcA
// Ctrl+F4 (SC_CLOSE), Ctrl+F6 / Ctrl+Tab (SC_NEXTWINDOW) and with Shift (SC_PREVWINDOW) become
// WM_SYSCOMMAND to the active child. TRUE when the key was taken.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
