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
  // The other buttons and the cursor get default processing only: no tool routing here.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) { return CWnd::OnSetCursor(wnd, hit, message); }
  afx_msg void OnLButtonUp(UINT flags, CPoint pt) { CWnd::OnLButtonUp(flags, pt); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt) { CWnd::OnLButtonDblClk(flags, pt); }
  afx_msg void OnRButtonDown(UINT flags, CPoint pt) { CWnd::OnRButtonDown(flags, pt); }
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
};

class CTickHKModuleCompareWnd : public CTickCompareWnd {
  DECLARE_DYNCREATE(CTickHKModuleCompareWnd)

 public:
  CWnd* GetOwnerWnd() override;
  // Only the pane's own notices rebuild the list (a hidden list is built again when shown);
  // a symbol's notice repaints its row; the bulk fill of a header sort is the list's.
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  enum NotifyAction { kNone, kRebuild, kRow, kBulkFill };
  static NotifyAction ActionFor(WPARAM kind, BOOL mine);
  // The first listed symbol equal to text in any case; -1 when none.
  static int FindListed(const std::vector<std::string>& symbols, const char* text);
  // The grid leaves the module's top line showing.
  int GetGridTop() override { return 1; }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  // A click lets go of the tool on the hosting pane's chart first.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  // The other buttons and the cursor get default processing only: no tool routing here.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) { return CWnd::OnSetCursor(wnd, hit, message); }
  afx_msg void OnLButtonUp(UINT flags, CPoint pt) { CWnd::OnLButtonUp(flags, pt); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt) { CWnd::OnLButtonDblClk(flags, pt); }
  afx_msg void OnRButtonDown(UINT flags, CPoint pt) { CWnd::OnRButtonDown(flags, pt); }
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
};

// The nearest CPaneWnd at or above wnd, walking up the parents.
CWnd* FindModuleOwnerPane(CWnd* wnd);
