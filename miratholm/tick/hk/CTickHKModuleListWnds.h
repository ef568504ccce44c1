// The module forms of the derivatives and comparison lists on the Hong Kong page's chart tabs:
// the lists of tick/rank as modules, whose owner window is the nearest pane above their owner,
// whose cursor stays the arrow, and to which the drawing-tool broadcast (0x607) means nothing.
// UI thread only.
#pragma once
#include "miratholm/tick/rank/CTickSymbolListWnd.h"

class CTickHKModuleDerivedWnd : public CTickDerivedWnd {
  DECLARE_DYNCREATE(CTickHKModuleDerivedWnd)

 public:
  // The nearest pane window at or above the owner pane; NULL when none.
  CWnd* GetOwnerWnd() override;
  // The grid leaves the module's top line showing.
  int GetGridTop() override { return 1; }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  // A click lets go of the tool on the hosting pane's chart first.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
};

class CTickHKModuleCompareWnd : public CTickCompareWnd {
  DECLARE_DYNCREATE(CTickHKModuleCompareWnd)

 public:
  CWnd* GetOwnerWnd() override;
  // The grid leaves the module's top line showing.
  int GetGridTop() override { return 1; }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  // A click lets go of the tool on the hosting pane's chart first.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
};

// The nearest CPaneWnd at or above wnd, walking up the parents.
CWnd* FindModuleOwnerPane(CWnd* wnd);
