// CMultiChartPaneWnd: the pane of pane mode 12 (multi-chart). It shows a page of its settings'
// symbol list as a grid of small intraday charts in its one child (CMultiChartBase), keeps the
// visible symbols subscribed in its stock-key pool, passes data notifications, linked symbols
// and lists, keys and the wheel on to the grid, and carries out its font, settings and
// add-to-list commands. UI thread only.
#pragma once
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/chart/multichart/CMultiChartBase.h"
#include "miratholm/layout/CPaneWnd.h"

class CMultiChartModeData;
class CMultiChartModePropertySheet;

// Names the multi-chart pane and its settings class in the pane-mode table (mode 12).
void RegisterMultiChartPaneMode();
// The settings' list id takes its name (and symbols) from the symbol-list manager anew.
void RefreshMultiChartListName(CMultiChartModeData* settings);

constexpr UINT kMultiChartGridId = 7850;
constexpr UINT kMultiChartMenu = 7800;

class CMultiChartPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CMultiChartPaneWnd)

 public:
  CMultiChartPaneWnd();
  ~CMultiChartPaneWnd() override;

  virtual CMultiChartModeData* GetMultiChartModeData();
  CStockkeyPoolMgr& GetStockKeyPool() { return m_pool; }
  CMultiChartBase& GetGrid() { return m_grid; }
  // The cells' window, the drawing tools' chart.
  CMultiChartBase* GetChartWnd() override { return &m_grid; }
  BOOL IsPageSplitterTracking();
  // Raises the page document's modified level (1 view changes, 2 settings changes).
  void SetModified(int level);
  // Opens the symbol's chart page, as a double click on a cell's name does.
  void OpenSymbolChart(const CString& symbol);
  // Brings the pane's settings to the edited ones, each group with the least work that shows
  // it; TRUE.
  BOOL ApplySettings(CMultiChartModeData* current, CMultiChartModeData* edited);
  // Command 6115: the settings sheet on a copy of the settings, taken over on OK.
  void OpenSettingsSheet();
  // Command 6120: the context cell's symbol (the first visible one without) to a user list.
  void AddSymbolToUserList();

  // ---- CPaneWnd ----
  void OnInitialUpdate() override;
  void Paint(CDC* dc, int scale) override;
  void Draw(CDC* dc) override;
  CString GetTitle(BOOL activeTab) override;
  void OnShowPane(BOOL shown) override;
  void OnModeDataChanged(CModeData* edited) override;
  BOOL GetListIDString(CString* out) override;
  // The pane's own context menu (outside a cell's symbol name), loaded into paneMenu: the page
  // command only on a system page, the user-settings item appended; NULL without the menu.
  CMenu* BuildPaneMenu(CMenu& paneMenu);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Runs the sheet modally; IDOK when the user accepted.
  virtual INT_PTR RunSettingsSheet(CMultiChartModePropertySheet* sheet);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg LRESULT OnHalpDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnShowSymbol(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnShowList(WPARAM list, LPARAM);
  afx_msg LRESULT OnColorChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnStockMgrNotice(WPARAM kind, LPARAM notice);
  afx_msg void OnFontCommand(UINT id);
  afx_msg void OnSettingsCommand() { OpenSettingsSheet(); }
  afx_msg void OnAddToList() { AddSymbolToUserList(); }
  afx_msg void OnPageCommand();
  DECLARE_MESSAGE_MAP()

 private:
  CStockkeyPoolMgr m_pool{0};
  CMultiChartBase m_grid;
};
