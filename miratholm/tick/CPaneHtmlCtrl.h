// CPaneHtmlCtrl: an HTML control placed directly inside a pane's window. A click on the page
// makes the pane it lies in the active cell of its page view, and the keyboard focus stays with
// the window the control lies in (its form fields still take it when clicked).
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
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};
