// The tool tip of the pages and panes: a tool-tip control that shows a text over a control.
#pragma once
#include "platform/mfc/CToolTipCtrl.h"

class CGoxToolTip : public CToolTipCtrl {
  DECLARE_DYNCREATE(CGoxToolTip)
 public:
  // The text shows while the mouse rests on the control; FALSE without a tip window or control.
  BOOL AddWindowTool(CWnd* pControl, LPCSTR szText);
  // The text shows while the mouse rests on rc (client coordinates of pWnd); nIDTool tells
  // tools of one window apart, and a second call with the same id replaces the first.
  BOOL AddRectTool(CWnd* pWnd, LPCSTR szText, const CRect& rc, UINT nIDTool);
};
