// The "ScrollBar" control: a horizontal or vertical scroll bar standing alone, with its range,
// page and position (SBM_ messages, which SetScrollInfo and the other scroll calls with SB_CTL
// reach), arrows that repeat while held, page clicks, thumb dragging and the arrow keys; and
// CScrollBar, its framework wrapper.
//
// As in Win32 the bar never moves itself: it tells its parent what the user asks for with
// WM_HSCROLL / WM_VSCROLL (SB_ codes, lParam the bar) and the parent sets the new position.
#pragma once

#include "platform/mfc/afxwin.h"

#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L
#define SBS_SIZEGRIP 0x0010L

#define WC_SCROLLBARA "ScrollBar"
#define WC_SCROLLBAR WC_SCROLLBARA

// Registers the "ScrollBar" class with the window system (controls.h calls it once).
void RegisterScrollBarCtlClass();

// The timer of the repeating arrows and page clicks (WM_TIMER wParam), and its delays.
constexpr UINT_PTR kScrollBarRepeatTimer = 1;
constexpr UINT kScrollBarFirstDelay = 200;
constexpr UINT kScrollBarRepeatDelay = 50;

// ---- Framework wrapper ------------------------------------------------------------------------

class CScrollBar : public CWnd {
  DECLARE_DYNCREATE(CScrollBar)
 public:
  CScrollBar() = default;
  ~CScrollBar() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(BOOL bShow = TRUE);
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  // The largest position the thumb can take: nMax - max(nPage - 1, 0).
  int GetScrollLimit();
};
