// CTickHKModulePVHTableWnd1: the price-volume table (busiest price first) as a module of the Hong
// Kong page's first tab container: the table is always drawn (no end-of-day notice), repaints
// are never deferred for a splitter drag, and the container's refresh (0x659) repaints it at
// once while shown. A click gets the base's buttons; the drawing-tool broadcast (0x607) changes
// nothing. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickPVHTableWnd.h"

class CTickHKModulePVHTableWnd1 : public CTickPVHTableWnd1 {
  DECLARE_DYNCREATE(CTickHKModulePVHTableWnd1)

 public:
  void OnDraw(CDC* dc) override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  BOOL IsPaneSplitterTracking() override { return FALSE; }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  // A click lets go of the tool on the hosting pane's chart first.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  // The other buttons and the cursor get default processing only: no tool routing here.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) { return CWnd::OnSetCursor(wnd, hit, message); }
  afx_msg void OnLButtonUp(UINT flags, CPoint pt) { CWnd::OnLButtonUp(flags, pt); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt) { CWnd::OnLButtonDblClk(flags, pt); }
  afx_msg void OnRButtonDown(UINT flags, CPoint pt) { CWnd::OnRButtonDown(flags, pt); }
  afx_msg void OnRButtonUp(UINT flags, CPoint pt) { CWnd::OnRButtonUp(flags, pt); }
  afx_msg void OnRButtonDblClk(UINT flags, CPoint pt) { CWnd::OnRButtonDblClk(flags, pt); }
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnContainerRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void Rebuild(CStockKey* key, BOOL toCurrent);
};
