// The one-symbol page of Hong Kong market data: ten module windows in a fixed arrangement, all
// showing the page's symbol (0005.hk at first). It is a tick pane with its own settings (layout
// 6, compare symbols shown), its own table of window kinds and its own layout; every module gets
// every data notification, and two timers drive periodic repaints (rotation every 5000 ms,
// refresh every 500 ms). It lives inside the Hong Kong module view.
#pragma once
#include <map>

#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"

class CHKPageWnd : public CTickPaneWnd {
  DECLARE_DYNCREATE(CHKPageWnd)

 public:
  enum { kChildCount = 10, kLayout = 6, kTimerRotate = 173, kTimerRefresh = 174 };
  CHKPageWnd();

  CTickModeData* GetTickModeData() override { return &m_settings; }
  // The page keeps its settings for itself: nothing done in it changes the document around it.
  void MarkModified(int) override {}
  CRuntimeClass* GetChildWndClass(int kind) override;
  // The module of a child index (kind - 1); NULL without one.
  CTickChildWnd* GetModule(int index) const { return GetChild(index + 1); }
  void SetHostView(CWnd* view) { m_pHostView = view; }
  // The host view's title-strip windows: they hear the page's notifications, symbol changes
  // and refreshes too (NULL: none).
  void SetStripWnds(CTickChildWnd* first, CTickChildWnd* second) {
    m_pStrip[0] = first;
    m_pStrip[1] = second;
  }
  CWnd* GetHostView() const { return m_pHostView; }

  // Makes the symbol the page's and refreshes every module; FALSE for an empty symbol or a
  // locked one without force.
  BOOL ChangePageSymbol(const CString& symbol, BOOL force);
  // The ten module rectangles of a client rectangle for a line height g.
  static void CalcPageLayout(const RECT& client, int g, RECT out[kChildCount]);
  void LayoutPage();
  // Gives the second tab container its tabs (once).
  BOOL CreateModuleTabs();
  void RefreshAll();
  // The tabs the page's tab containers show, as the navigation history keeps them: the number
  // of containers and ";", then "index,tab#" for each of the two ("2;5,0#8,3#").
  CString GetTabState();
  // Takes such a text as the tabs to open the containers on; a count of 0 or less, or a text
  // without one, leaves none.
  void RestoreTabState(const CString& state);
  // The tab restored for a child index; -1 for none.
  int GetRestoredTab(int index) const;

  void OnInitialUpdate() override;
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  void OnShowPane(BOOL shown) override;
  // The chart made active for the tools, else the intraday chart module while it shows.
  CTickChildWnd* GetChartWnd() override;

 protected:
  void PostNcDestroy() override {}
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnPageDataNotify(WPARAM kind, LPARAM data);
  // The pane notification of the drawing tools (0x603), passed on to the tab containers.
  afx_msg LRESULT OnPaneToolsNotify(WPARAM, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowModules();
  CTickModeData m_settings;
  CWnd* m_pHostView = nullptr;
  std::map<unsigned, int> m_selectedTabs;
  CTickChildWnd* m_pStrip[2] = {};
};

// Hands a symbol clicked in the Hong Kong page (or one of its modules) on: the tick pane whose
// Hong Kong window hosts the page's view passes it to the panes linked with it on its page view
// (apply: to the main frame as well); anywhere else the symbol goes into the main frame's symbol
// box, and with apply its current view takes it. Nothing for an empty symbol.
void HandOverSymbol(CWnd* from, const CString& symbol, BOOL apply);
// The tick pane that takes the symbol for HandOverSymbol: two parents up from the window, or the
// tick pane that holds the CTickHKWnd found there; NULL when it is no pane on a page view.
CPaneWnd* HandOverPane(CWnd* from);
