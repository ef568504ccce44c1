// The "Button" control: push buttons (default and not), check boxes and three-state boxes (plain
// and automatic), radio buttons (plain and automatic, with group handling), group boxes and
// owner-drawn buttons; and CButton, its framework wrapper.
//
// Notifications go to the parent as WM_COMMAND: BN_CLICKED when a click completes (mouse, space
// bar or BM_CLICK), BN_DBLCLK for radio, owner-drawn and BS_NOTIFY buttons, BN_SETFOCUS /
// BN_KILLFOCUS with BS_NOTIFY. Automatic buttons change their check before BN_CLICKED.
#pragma once

#include "platform/mfc/afxwin.h"

// ---- Styles -----------------------------------------------------------------------------------
#ifndef BS_PUSHBOX
#define BS_PUSHBOX 0x0000000AL
#endif
#define BS_TEXT 0x00000000L
#define BS_LEFTTEXT 0x00000020L
#define BS_RIGHTBUTTON BS_LEFTTEXT
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

// ---- Messages and states ------------------------------------------------------------------------
#ifndef BM_GETIMAGE
#define BM_GETIMAGE 0x00F6
#endif
#ifndef BM_SETIMAGE
#define BM_SETIMAGE 0x00F7
#endif
#ifndef BM_SETDONTCLICK
#define BM_SETDONTCLICK 0x00F8
#endif
#ifndef BST_PUSHED
#define BST_PUSHED 0x0004
#endif
#ifndef BST_FOCUS
#define BST_FOCUS 0x0008
#endif

#define WC_BUTTONA "Button"
#define WC_BUTTON WC_BUTTONA

// Registers the "Button" class with the window system (controls.h calls it once).
void RegisterButtonClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CButton : public CWnd {
  DECLARE_DYNCREATE(CButton)
 public:
  CButton() = default;
  ~CButton() override;

  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // BST_ check bits with BST_PUSHED and BST_FOCUS.
  UINT GetState() const;
  void SetState(BOOL bHighlight);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  // The picture of a BS_ICON / BS_BITMAP button; the button does not own it.
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;

  // Owner-drawn buttons (BS_OWNERDRAW) are drawn here, from the WM_DRAWITEM the parent reflects.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
