// A module that shows one of up to four tick windows under a tab strip: the tab container of the
// Hong Kong page, its tabs along the bottom. Each tab's window is made from its runtime class with the container's owner
// pane as its own, created when its tab is first shown; notifications, symbol changes and the
// page's refresh tick go to the shown one, and a tab change shows the chosen window.
#pragma once
#include <array>

#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTabContainerWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTabContainerWnd)

 public:
  // The tab strip lies along the bottom edge inside a one-pixel margin; the windows take the rest.
  enum { kTabs = 4, kStripId = 9115, kStripHeight = 20, kMargin = 1 };
  ~CTabContainerWnd() override;
  // The four classes and caption ids; a null class (caption -1) leaves the place empty.
  void SetTabs(CRuntimeClass* const classes[kTabs], const int captions[kTabs]);
  BOOL SelectTab(int tab);
  // The user's change of tab: a chart module leaving gives up the drawing tools, one coming takes them.
  void ChangeTab(int tab);
  int GetCurTab() const { return m_nCur; }
  CTickChildWnd* GetTabWnd(int tab) const { return tab >= 0 && tab < kTabs ? m_tabs[static_cast<size_t>(tab)] : nullptr; }
  CTickChildWnd* GetCurWnd() const { return GetTabWnd(m_nCur); }

  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  // The page's refresh tick: the shown window is repainted (message 0x659 to it).
  void OnRefreshTick() override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The page's drawing tools switched on (lParam 1) or off: the chart module shown becomes the
  // pane's drawing-tool window and takes or gives them up.
  afx_msg LRESULT OnToolsEnable(WPARAM, LPARAM on);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  // Keys go on to the pane that hosts the container.
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  std::array<CTickChildWnd*, kTabs> m_tabs{};  // owned
  std::array<int, kTabs> m_captions{{-1, -1, -1, -1}};
  std::array<int, kTabs> m_tabOf{{-1, -1, -1, -1}};  // strip index -> place
  int m_nCur = -1;
  CToolTipTabCtrl m_strip;
};
