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
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnContainerRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void Rebuild(CStockKey* key, BOOL toCurrent);
};
