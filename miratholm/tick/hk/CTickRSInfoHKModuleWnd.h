// CTickRSInfoHKModuleWnd: the named price-level list as a module of the Hong Kong page's first
// tab container. Its scroll bar keeps the client area's rightmost 16 pixels (3 pixels past the
// right edge in the main frame's second full-screen mode); a symbol's reload
// (kind 3) is taken whenever it names the shown symbol, even when the pane did not mark it as
// its own, and keeps the locate state as it was; repaints are never deferred for a splitter
// drag; the container's refresh (0x659) repaints it at once while shown. The cursor stays the
// arrow and the drawing-tool broadcast (0x607) changes nothing. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickRSInfoWnd.h"

class CTickRSInfoHKModuleWnd : public CTickRSInfoWnd {
  DECLARE_DYNCREATE(CTickRSInfoHKModuleWnd)

 public:
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  RECT GetButtonRect() override;
  // A notification's symbol (kinds 3, 4, 5 and 8) is the shown one, ignoring case.
  BOOL ConcernsSymbol(WPARAM kind, LPARAM data);

 protected:
  RECT GetListRect(CDC* dc, BOOL withHeader) override;
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  // A click lets go of the tool on the hosting pane's chart first.
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  // The other buttons and the cursor get default processing only: no tool routing here.
  afx_msg void OnLButtonUp(UINT flags, CPoint pt) { CWnd::OnLButtonUp(flags, pt); }
  afx_msg void OnRButtonDown(UINT flags, CPoint pt) { CWnd::OnRButtonDown(flags, pt); }
  afx_msg void OnRButtonUp(UINT flags, CPoint pt) { CWnd::OnRButtonUp(flags, pt); }
  afx_msg void OnRButtonDblClk(UINT flags, CPoint pt) { CWnd::OnRButtonDblClk(flags, pt); }
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnContainerRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void InvalidateRows();
};
