// A toolbar control that hosts a child window which draws and handles itself (the symbol
// toolbar's notifying icon) and hands the toolbar's click and hot tracking on to it as mouse
// messages, so that it acts like a button of the bar.
#pragma once
#include "platform/xtp/CXTPControl.h"

class CToolbarHostControl : public CXTPControlCustom {
  DECLARE_DYNCREATE(CToolbarHostControl)
 public:
  // WM_LBUTTONDOWN (0, 0) to the hosted window, when it exists; the toolkit's click does not run.
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Selected: WM_MOUSEHOVER to an existing hosted window; otherwise WM_MOUSELEAVE to its handle
  // (a handle no longer valid takes nothing).
  void OnSetSelected(int bSelected) override;
};
