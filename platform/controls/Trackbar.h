// The trackbar ("msctls_trackbar32", the slider): a thumb moved along a channel over a range
// by the mouse (dragging, or paging toward a click, repeating while held) and the keys, with tick
// marks (automatic by frequency, or placed one by one), a selection range, horizontal or
// vertical; and CSliderCtrl, its framework wrapper.
//
// Unlike a scroll bar the trackbar moves its own thumb, then tells its parent with WM_HSCROLL
// (WM_VSCROLL for TBS_VERT) and a TB_ code (lParam the trackbar); letting go of the mouse or of
// a key sends TB_ENDTRACK, and the mouse's release NM_RELEASEDCAPTURE.
#pragma once

#include "platform/mfc/afxwin.h"

#define TRACKBAR_CLASSA "msctls_trackbar32"
#define TRACKBAR_CLASS TRACKBAR_CLASSA

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETPTICS (WM_USER + 14)
#define TBM_GETTICPOS (WM_USER + 15)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Registers the trackbar class with the window system (controls.h calls it once).
void RegisterTrackbarClass();

// The timer of a held page click (WM_TIMER wParam) and its delays.
constexpr UINT_PTR kTrackbarRepeatTimer = 1;
constexpr UINT kTrackbarFirstDelay = 400;
constexpr UINT kTrackbarRepeatDelay = 100;

// ---- Framework wrapper ------------------------------------------------------------------------

class CSliderCtrl : public CWnd {
  DECLARE_DYNCREATE(CSliderCtrl)
 public:
  CSliderCtrl() = default;
  ~CSliderCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& nMin, int& nMax) const;
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void GetSelection(int& nMin, int& nMax) const;
  void SetSelection(int nMin, int nMax);
  void ClearSel(BOOL bRedraw = FALSE);
  void GetChannelRect(LPRECT lprc) const;
  void GetThumbRect(LPRECT lprc) const;
  int GetPos() const;
  void SetPos(int nPos);
  UINT GetNumTics() const;
  DWORD* GetTicArray() const;
  int GetTic(int nTic) const;
  int GetTicPos(int nTic) const;
  BOOL SetTic(int nTic);
  void SetTicFreq(int nFreq);
  void ClearTics(BOOL bRedraw = FALSE);
  int GetThumbLength() const;
  void SetThumbLength(int nLength);
};
