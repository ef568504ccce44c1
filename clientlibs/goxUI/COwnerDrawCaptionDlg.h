// A resizable dialog whose caption the dialog draws itself.
//
// Whenever the window system paints the frame (WM_NCPAINT, activation, a new title) the dialog
// draws its caption band through DrawTitleBarDetail: the base fills the band flat in the
// active or inactive caption colour and shows the icon and the title; a derived dialog calls it
// and then draws its own caption buttons (CCaptionRect gives the band in window coordinates).
// The band shows no system buttons, so the window system's hidden ones answer as caption
// (HTCAPTION); the system menu, Alt+F4 and Escape still close the dialog.
//
// The dialog's tool tip (m_ToolTip) is made in OnInitDialog, which then calls SetToolTips;
// a derived dialog adds its caption buttons there with CGoxToolTip::AddRectTool.
#pragma once
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "platform/xtp/CXTResizeDialog.h"

// The caption band of a window, in window coordinates: inside the frame, from its top edge
// down to the client area (empty for a window without a caption).
class CCaptionRect : public CRect {
 public:
  explicit CCaptionRect(const CWnd& wnd);
};

class COwnerDrawCaptionDlg : public CXTResizeDialog {
  DECLARE_DYNAMIC(COwnerDrawCaptionDlg)

 public:
  // hIcon (may be NULL) stays the caller's; nFlags are the resize dialog's.
  COwnerDrawCaptionDlg(HICON hIcon, UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nFlags = 0);
  ~COwnerDrawCaptionDlg() override;

  // Draws the caption band into pDC (a window DC, or any DC at the window's origin).
  virtual void DrawTitleBarDetail(BOOL bActive, CDC* pDC);
  virtual void SetToolTips();
  BOOL IsCaptionActive() const { return m_bCaptionActive; }
  // Draws the caption now, as the frame shows it.
  void RedrawCaption();

  CGoxToolTip m_ToolTip;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  HICON m_hCaptionIcon;
  BOOL m_bCaptionActive = TRUE;
  CFont m_fntCaption;
};
