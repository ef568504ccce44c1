// CPaneHtmlCtrl: an HTML control placed directly inside a pane's window. A click on the page
// makes the pane it lies in the active cell of its page view, and the keyboard focus stays with
// the window the control lies in (its form fields still take it when clicked). The page is shown
// in a window of its own over the client area; the control's paint only lays the scheme's
// background under it.
//
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"

class CPaneFrame;

class CPaneHtmlCtrl : public CGoxHtmlCtrl {
  DECLARE_DYNAMIC(CPaneHtmlCtrl)

 public:
  CPaneHtmlCtrl() = default;
  ~CPaneHtmlCtrl() override = default;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The pane frame the window lies in (its nearest pane-frame ancestor), or NULL.
  static CPaneFrame* FindOwnerPaneFrame(CWnd* wnd);

 protected:
  BOOL ShowsPageInChild() const override { return TRUE; }
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  // Fills the client area with the background colour (20) of the window's colour scheme.
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
