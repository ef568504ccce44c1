// Control bars: windows that a frame lays out along one of its sides (docked) or that float in a
// small frame of their own (CMiniDockFrameWnd, owned by the frame). A docked bar takes its room
// in the frame's RecalcLayout (WM_SIZEPARENT) from the side of its alignment; the frame's pane
// gets what is left. CDialogBar is a bar made from a dialog template (or, without the template,
// an empty bar of a default size).
//
// The frame side (EnableDocking, DockControlBar, FloatControlBar, ShowControlBar,
// GetControlBar) is CFrameWnd's. Bars dock at the top or bottom only; there is no dragging of
// bars between sides and no saved bar state.
#pragma once
#include "platform/mfc/CFrameWnd.h"

#ifndef CBRS_ALIGN_LEFT
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#endif
#ifndef CBRS_BOTTOM
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | 0x0200L)
#endif
#ifndef CBRS_ALIGN_ANY
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_FLOATING 0x0001L
#endif

// Modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CMiniDockFrameWnd;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;

  DWORD GetBarStyle() const noexcept { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) noexcept { m_dwStyle = dwStyle; }
  void EnableDocking(DWORD dwDockStyle) noexcept { m_dwDockStyle = dwDockStyle; }
  DWORD GetDockStyle() const noexcept { return m_dwDockStyle; }
  // The frame the bar belongs to (where it docks; the owner of its floating frame).
  CFrameWnd* GetDockingFrame() const noexcept { return m_pDockSite; }
  BOOL IsFloating() const;
  // The floating frame, NULL while docked.
  CMiniDockFrameWnd* GetFloatingFrame() const;
  // Whether the frame shows the bar (the bar's window, and its floating frame when floating).
  BOOL IsVisible() const;

  // The size of the docked bar: the default size (stretched to the frame's length).
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The size for a mode of LM_ flags; the default is CalcFixedLayout.
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);

  void PostNcDestroy() override {}

  DWORD m_dwStyle;
  DWORD m_dwDockStyle;
  CSize m_sizeDefault;
  CFrameWnd* m_pDockSite;

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  friend class CFrameWnd;
};

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  CDialogBar();
  ~CDialogBar() override;
  // A bar of the template's size (a template the program has not registered gives an empty bar
  // of 300 x 100).
  virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
};

// The small frame a floating bar lives in: a caption and a sizing border, owned by the bar's
// frame; closing it hides the bar.
class CMiniDockFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd();
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  // The bar inside (NULL while empty).
  CControlBar* GetBar() const;
  // The frame takes the bar's floating size.
  void RecalcLayout(BOOL bNotify = TRUE) override;

 protected:
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};
