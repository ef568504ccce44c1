// CNullViewWnd: the child view of a module URL of kind 0, the module without a window of its
// own (the empty desktop). It shows an empty area in colour 20 of its window's colour scheme and
// otherwise acts as any child view. Created by name through its runtime class.
#pragma once
#include "miratholm/docview/CChildViewWnd.h"

class CNullViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CNullViewWnd)
 public:
  CNullViewWnd() = default;
  ~CNullViewWnd() override = default;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};
