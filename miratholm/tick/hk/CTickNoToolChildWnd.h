// The base of the tick windows that take no part in chart drawing tools (the Hong Kong data
// windows, the module tab container): a click lets go of the drawing tool working on the chart of
// the tick pane that hosts the window and then gets default handling, the drawing-tool
// broadcast (0x607) changes nothing, and three hooks are driven by the Hong Kong page's timers.
// DrawOpenFrame draws the modules' frame: left, top and right edges in colour 70, no bottom.
#pragma once
#include "miratholm/tick/CTickChildWnd.h"

class CTickNoToolChildWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickNoToolChildWnd)

 public:
  // Every 5000 ms from the page's rotation timer.
  virtual void OnRotateTick() {}
  // Every 500 ms from the page's refresh timer.
  virtual void OnRefreshTick() {}
  virtual CTickPaneWnd* FindTickPane() { return FindOwnerTickPane(nullptr); }
  void DrawOpenFrame(CDC* dc, const RECT& rc) { DrawOpenFrame(dc, m_pScheme, rc); }
  // The same frame for the modules that derive from other tick windows.
  static void DrawOpenFrame(CDC* dc, CColorScheme* scheme, const RECT& rc);

  // The tick pane that hosts a module: the nearest tick pane above it, or, when that pane is a
  // page inside a module view that sits in another tick pane (directly or in its Hong Kong
  // sub-window), that outer pane.
  static CTickPaneWnd* FindHostingTickPane(CTickChildWnd* wnd);
  // Lets go of the tool working on the hosting pane's chart and repaints that chart; FALSE when
  // no tick pane hosts the window (the click is then dropped).
  static BOOL ReleaseHostChartTool(CTickChildWnd* wnd);
  // Whether a data notification's record (its symbol text first) names key's symbol, by its id
  // or its read id, in any case.
  static BOOL NotifyConcerns(CStockKey* key, LPARAM data);

 protected:
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  // The plain arrow and nothing else; not in this class's map, so the tick child's hover
  // handling stays for the descendants that do not map WM_MOUSEMOVE to this.
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  int m_nRedrawAll = 0;  // set just before a forced repaint; that one paint shows "--"
};
