// The outline shown while a bar or a pane is dragged: a half-transparent tool window over the
// place where the drop would put it.
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPDragFrame : public CWnd {
 public:
  CXTPDragFrame() = default;
  ~CXTPDragFrame() override;
  // Shows the outline at the screen rectangle (owned by pOwner); an empty rectangle hides it.
  void ShowAt(CWnd* pOwner, const CRect& rcScreen);
  void HideFrame();
  CRect GetShownRect() const { return m_rcShown; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }
  DECLARE_MESSAGE_MAP()

  CRect m_rcShown;
};
