// The flat scroll bar of the panes: a window of ours drawn in the colours of the program's
// colour style (0 light, 1 classic, 2 dark), telling its parent what the user does with
// WM_VSCROLL / WM_HSCROLL (lParam the bar's window) as a scroll-bar control does: arrows give
// SB_LINEUP / SB_LINEDOWN (repeated while held), the track SB_PAGEUP / SB_PAGEDOWN, dragging the
// box SB_THUMBTRACK with the position and SB_THUMBPOSITION on release, then SB_ENDSCROLL.
// SBS_VERT in the style makes it vertical. A range the page covers disables the bar when the
// information asks for SIF_DISABLENOSCROLL (it then draws no box and tells nothing).
//
// Geometry: arrow squares as long as the bar is thick at both ends; the box as long as
// page / (range + 1) of the track, at least 8 pixels, placed by (pos - min) / (range + 1 - page).
#pragma once
#include "platform/mfc/afxwin.h"

class CFlatScrollbar : public CWnd {
  DECLARE_DYNAMIC(CFlatScrollbar)

 public:
  CFlatScrollbar();
  ~CFlatScrollbar() override;

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
              CCreateContext* pContext = nullptr, int nColorStyle = 0);
  BOOL SetScrollInfo(LPSCROLLINFO lpsi, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpsi) const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos() const { return m_si.nPos; }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void ColorSetChange(int nColorStyle);
  int GetColorStyle() const { return m_nColorStyle; }
  // Draws the bar as it looks now into pDC at its client origin.
  void Printing(CDC* pDC);

  BOOL IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
  // The box's extent along the bar, in client pixels; empty when there is none.
  void GetThumbSpan(int& nStart, int& nEnd) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void Paint(CDC* pDC, const CRect& rc);
  void Notify(int nCode, int nPos = 0);
  int Length() const;
  int Thickness() const;
  int PosFromThumb(int nThumbStart) const;
  bool Enabled() const;

  SCROLLINFO m_si;
  int m_nColorStyle = 0;
  int m_nPressed = -1;  // -1 none, else SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK
  int m_nGrab = 0;     // where in the box the mouse took hold
};
