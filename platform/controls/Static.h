// The "Static" control: text with the SS_ alignments, ellipses and prefix rules, icons and
// bitmaps (STM_SETIMAGE / STM_SETICON), filled rectangles, frames and etched lines, owner-drawn
// statics; and CStatic, its framework wrapper.
//
// Statics are transparent to the mouse unless SS_NOTIFY, which makes clicks, double clicks and
// enabling reach the parent as STN_CLICKED, STN_DBLCLK, STN_ENABLE and STN_DISABLE.
#pragma once

#include "platform/mfc/afxwin.h"

// ---- Styles -----------------------------------------------------------------------------------
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_USERITEM 0x0000000AL
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ENHMETAFILE 0x0000000FL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_REALSIZECONTROL 0x00000040L
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_RIGHTJUST 0x00000400L
#define SS_REALSIZEIMAGE 0x00000800L
#define SS_SUNKEN 0x00001000L
#define SS_EDITCONTROL 0x00002000L
#define SS_ENDELLIPSIS 0x00004000L
#define SS_PATHELLIPSIS 0x00008000L
#define SS_WORDELLIPSIS 0x0000C000L
#define SS_ELLIPSISMASK 0x0000C000L

// ---- Messages ---------------------------------------------------------------------------------
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

#define WC_STATICA "Static"
#define WC_STATIC WC_STATICA

// Registers the "Static" class with the window system (controls.h calls it once).
void RegisterStaticClass();

// ---- Framework wrapper ------------------------------------------------------------------------

class CStatic : public CWnd {
  DECLARE_DYNCREATE(CStatic)
 public:
  CStatic() = default;
  ~CStatic() override;

  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

  // The picture of an SS_ICON / SS_BITMAP static; the static does not own it. Each answers the
  // picture it replaced.
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;

  // Owner-drawn statics (SS_OWNERDRAW) are drawn here, from the WM_DRAWITEM the parent reflects.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
