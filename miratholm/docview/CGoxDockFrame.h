// The floating frame of the program's dialog bars (CGoxDockFrame) and their base
// (CFloatingDialogBar). A floating bar lives off screen until it is first shown, keeps a docked
// and a floating size, and is resized by its frame's borders down to 160 x 40 pixels; closing
// the frame only hides the bar (the bar's owner hides it, after the bar had its say).
//
// UI thread only.
#pragma once
#include "platform/mfc/CControlBar.h"

class CFloatingDialogBar;

class CGoxDockFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CGoxDockFrame)
 public:
  static constexpr int kMinBarWidth = 160;
  static constexpr int kMinBarHeight = 40;

  CGoxDockFrame();
  // The bar that floats here (NULL forgets it).
  void SetBar(CControlBar* pBar) { m_pBar = pBar; }
  CControlBar* GetFloatingBar() const { return m_pBar; }
  BOOL IsTracking() const { return m_bTracking; }

 protected:
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  void DrawTrackRect(BOOL bErase);

  BOOL m_bTracking = FALSE;
  int m_nHitCode = -1;
  CRect m_rcBar;
  CRect m_rcFrame;
  CPoint m_ptLast;
  CControlBar* m_pBar = nullptr;
  CRect m_rcLastDrag;
  CSize m_sizeLastDrag;
  BOOL m_bDragDrawn = FALSE;
};

class CFloatingDialogBar : public CDialogBar {
 public:
  CFloatingDialogBar();
  ~CFloatingDialogBar() override;

  virtual CSize GetFloatSize() const { return m_sizeFloating; }
  virtual void SetFloatSize(int cx, int cy) { m_sizeFloating = CSize(cx, cy); }
  // The user closes the floating frame; TRUE lets the frame hide the bar.
  virtual BOOL OnFrameClose() { return TRUE; }

  // Creates the bar (dialog template 9486, window text string nTitleId), floats it off screen
  // in a CGoxDockFrame, hides it at 1/10 of the owner's width and 1/4 of its height from the
  // owner's top-left corner, and sizes it from the nearest monitor: nNum/nDen of the monitor's
  // width and nNumY/nDenY of its height.
  BOOL CreateFloating(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId, DWORD dwBarStyle, DWORD dwFloatStyle, int nNum,
                      int nDen, int nNumY, int nDenY);

  // The bars that dock at the bottom of their frame: CreateDocking makes the bar (dialog template
  // 9486, style kDockingBarStyle, window text string nTitleId); once its own windows are made,
  // DockAtBottom docks it at the bottom of pOwner, hidden, as wide as the monitor of pOwner's
  // views and a fifth of its height.
  static constexpr DWORD kDockingBarStyle = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC | WS_THICKFRAME;
  BOOL CreateDocking(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId);
  void DockAtBottom(CFrameWnd* pOwner);
  // Docked: the docked size (stretched); floating with LM_MRUWIDTH: the floating size, the
  // children laid out for it; other floating modes: the floating size, or, for bars whose
  // length follows the frame (FollowsLength), nLength as the new height or width.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

  CSize m_sizeDocked;
  CSize m_sizeFloating;
  BOOL m_bChangeDockedSize = FALSE;
  CGoxDockFrame* m_pDockFrame = nullptr;

 protected:
  // Lays the bar's own windows out for a size.
  virtual void LayoutChildren(int cx, int cy) = 0;
  virtual BOOL FollowsLength() const { return TRUE; }

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
