// The toolkit's pager: a window holding one child window that is taller (or wider) than the
// pager; scroll buttons at the ends move the child through the pager's view. The pager asks its
// parent for the child's extent (PGN_CALCSIZE) and lets it change each scroll step (PGN_SCROLL).
// The child's commands and notifications go on to the pager's parent, as if the child were its.
//
// Messages (and the wrappers): PGM_SETCHILD, PGM_RECALCSIZE, PGM_SETBKCOLOR / PGM_GETBKCOLOR,
// PGM_SETBORDER / PGM_GETBORDER, PGM_SETPOS / PGM_GETPOS, PGM_SETBUTTONSIZE / PGM_GETBUTTONSIZE,
// PGM_GETBUTTONSTATE. Styles: PGS_VERT (the default) or PGS_HORZ.
#pragma once

#include "platform/mfc/afxwin.h"

#ifndef PGM_FIRST
#define PGM_FIRST 0x1400
#define PGM_SETCHILD (PGM_FIRST + 1)
#define PGM_RECALCSIZE (PGM_FIRST + 2)
#define PGM_FORWARDMOUSE (PGM_FIRST + 3)
#define PGM_SETBKCOLOR (PGM_FIRST + 4)
#define PGM_GETBKCOLOR (PGM_FIRST + 5)
#define PGM_SETBORDER (PGM_FIRST + 6)
#define PGM_GETBORDER (PGM_FIRST + 7)
#define PGM_SETPOS (PGM_FIRST + 8)
#define PGM_GETPOS (PGM_FIRST + 9)
#define PGM_SETBUTTONSIZE (PGM_FIRST + 10)
#define PGM_GETBUTTONSIZE (PGM_FIRST + 11)
#define PGM_GETBUTTONSTATE (PGM_FIRST + 12)

#define PGS_VERT 0x00000000
#define PGS_HORZ 0x00000001
#define PGS_AUTOSCROLL 0x00000002

#define PGB_TOPORLEFT 0
#define PGB_BOTTOMORRIGHT 1
#define PGF_INVISIBLE 0
#define PGF_NORMAL 1
#define PGF_GRAYED 2
#define PGF_DEPRESSED 4
#define PGF_HOT 8

#define PGN_FIRST (0U - 900U)
#define PGN_SCROLL (PGN_FIRST - 1)
#define PGN_CALCSIZE (PGN_FIRST - 2)

#define PGF_SCROLLUP 1
#define PGF_SCROLLDOWN 2
#define PGF_SCROLLLEFT 4
#define PGF_SCROLLRIGHT 8
#define PGF_CALCWIDTH 1
#define PGF_CALCHEIGHT 2

struct NMPGSCROLL {
  NMHDR hdr;
  WORD fwKeys;
  RECT rcParent;  // the pager's client rectangle
  int iDir;       // PGF_SCROLLUP ...
  int iXpos;      // the position before the step
  int iYpos;
  int iScroll;    // the step the pager proposes; the parent may change it
};

struct NMPGCALCSIZE {
  NMHDR hdr;
  DWORD dwFlag;  // PGF_CALCWIDTH or PGF_CALCHEIGHT: the extent asked for
  int iWidth;
  int iHeight;
};
#endif

class CXTPagerCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTPagerCtrl)
 public:
  CXTPagerCtrl();
  ~CXTPagerCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetChild(HWND hWndChild) { SendMessage(PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(hWndChild)); }
  void RecalcSize() { SendMessage(PGM_RECALCSIZE, 0, 0); }
  COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(PGM_SETBKCOLOR, 0, clr)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(const_cast<CXTPagerCtrl*>(this)->SendMessage(PGM_GETBKCOLOR, 0, 0)); }
  int SetBorder(int nBorder) { return static_cast<int>(SendMessage(PGM_SETBORDER, 0, nBorder)); }
  int GetBorder() const { return m_nBorder; }
  void SetPos(int nPos) { SendMessage(PGM_SETPOS, 0, nPos); }
  int GetPos() const { return m_nPos; }
  int SetButtonSize(int nSize) { return static_cast<int>(SendMessage(PGM_SETBUTTONSIZE, 0, nSize)); }
  int GetButtonSize() const { return m_nButtonSize; }
  // PGF_INVISIBLE when the button cannot scroll, else PGF_NORMAL (with PGF_HOT or PGF_DEPRESSED).
  DWORD GetButtonState(int iButton) const;
  // The child's extent along the pager (from PGN_CALCSIZE) and the largest position.
  int GetContentExtent() const { return m_nExtent; }
  int GetMaxPos() const;
  // The scroll buttons' rectangles in window coordinates (the buttons lie outside the client
  // area, which the child fills; empty when hidden).
  CRect GetButtonRect(int iButton) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {}
  void PaintButtons();
  int ButtonAt(CPoint ptScreen) const;
  BOOL ButtonShown(int iButton) const;

  BOOL IsHorz() const { return (GetStyle() & PGS_HORZ) != 0; }
  void Recalc();
  void PlaceChild();
  void UpdateButtons(BOOL bForce = FALSE);
  // One step in the direction of the button; FALSE when it cannot scroll.
  BOOL ScrollStep(int iButton);
  int ViewExtent() const;

  HWND m_hWndChild = nullptr;
  COLORREF m_clrBk;
  int m_nBorder = 0;
  int m_nPos = 0;
  int m_nButtonSize = 12;
  int m_nExtent = 0;
  int m_nPressed = -1;
  BOOL m_bShown[2] = {FALSE, FALSE};  // the buttons the non-client area holds now
};
