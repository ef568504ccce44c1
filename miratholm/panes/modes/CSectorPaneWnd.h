// CSectorPaneWnd: the sector pane of pane mode 9. It shows one sector: the members of a group
// and sub-group of the catalogue with their quotes in a member grid and, beside it (Layout 1) or
// below it (Layout 2), a member chart of their change percents. The catalogue is the quote
// service's money-flow information (information type 26) when it has records, else the quote
// service's groups (kind 1 of the symbol-list manager: group, sub-group, members), and it fills
// the sector-group table the settings sheet chooses from. A header click sorts the members
// (descending, ascending, unsorted); Left and Right step the sub-groups, Up and Down the
// selected member; with cycling on, timer 9 steps the sub-groups every CycleSec seconds.
// UI thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/panes/modes/CModePaneBase.h"

class CSectorModeData;
class CMenu;
class CStockKey;

void RegisterSectorPaneMode();

// The sector catalogue: groups in order, each with its sub-group keys ("group,sub") in order,
// the names of both and the members of each sub-group.
struct SectorCatalogue {
  std::vector<std::string> groups;
  std::map<std::string, std::vector<std::string>> subsOf;
  std::map<std::string, std::vector<std::string>> membersOf;
  std::map<std::string, std::string> groupName, subName;
  bool Empty() const { return groups.empty(); }
  // The rows of the sector-group table: group name, group key, "0" for none, sub name, sub key.
  std::vector<std::vector<std::string>> TableRows() const;
};
// Reads the catalogue of the quote service (information type 26, else its groups of kind 1).
SectorCatalogue ReadSectorCatalogue();

class CSectorPaneWnd : public CModePaneBase {
  DECLARE_DYNCREATE(CSectorPaneWnd)

 public:
  static constexpr int kMode = 9;
  static constexpr UINT kCycleTimer = 9;
  // The chart kinds' tab strip and its rotation timer (period "ChartCycleTime" seconds, turning
  // the kinds while "ChartRotate" is on and no menu or sheet of the pane is up).
  static constexpr UINT kTabsId = 8426, kRotateTimer = 4;
  // The chart kinds the tabs offer: 1 change percent, 2 share of the group's day volume.
  static constexpr int kChartKinds = 2;

  CSectorPaneWnd();
  ~CSectorPaneWnd() override;

  CSectorModeData* GetSectorSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Draw(CDC* dc) override;
  CString GetTitle(BOOL activeTab) override;

  const SectorCatalogue& Catalogue() const { return m_catalogue; }
  // Resolves the settings' group and sub-group to its members and subscribes them; TRUE with
  // members.
  BOOL BuildMemberList();
  const std::vector<std::string>& Members() const { return m_members; }
  // The member rows in the shown order.
  const std::vector<int>& Order() const { return m_order; }
  void SortBy(int column);
  int SortColumn() const { return m_sortColumn; }
  int SortType() const { return m_sortType; }
  // The next or previous sub-group of the group (or of every group, in catalogue order).
  void StepSubGroup(int step);
  double SortValue(int row, int column);
  // The member chart's kind (the settings' "Type", 1 or 2) and a step to another one, as the tab
  // strip, the rotation and Backspace / Space take it; the page is marked modified (level 1)
  // unless the rotation turned it.
  int ChartKind();
  void SelectChartKind(int kind, BOOL byUser);
  CToolTipTabCtrl& GetChartTabs() { return m_tabs; }
  // The value a member's bar shows for the chart kind (INT_MIN-like kMissing: none).
  double ChartValue(int row, int kind);
  // The member under a client point: on its name in the grid or on its bar in the chart (-1
  // elsewhere), with the cell or the bar's slot.
  int MemberAt(CPoint client, CRect* cell) const;
  // The main frame's symbol menu of a member (FALSE without a menu source or a known symbol).
  BOOL BuildMemberMenu(int row, CMenu& menu);

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override;
  void OnRefreshData() override { BuildMemberList(); }
  CMemDCCache* MemDCCache() override;

  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnSubGroup(UINT id);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<int> Columns();
  void Resort();
  void RestartCycle();
  // The tab strip's place: the pane's bottom 18 pixels while the chart and its tabs are shown.
  void LayoutTabs();
  CRect TabsRect();
  CStockKey* MemberKey(int row) const;

  SectorCatalogue m_catalogue;
  CStockkeyPoolMgr m_pool;
  int m_hList = 0;
  std::vector<std::string> m_members;
  std::vector<int> m_order;
  int m_sortColumn = -1, m_sortType = 0;
  int m_selected = -1;
  CString m_title;
  RECT m_header = {0, 0, 0, 0};
  std::vector<int> m_columnEdges;
  int m_rowHeight = 18, m_top = 0;
  CToolTipTabCtrl m_tabs;
  // Where the last paint put the grid's name cells and the chart's bars.
  RECT m_names = {0, 0, 0, 0}, m_bars = {0, 0, 0, 0};
  int m_bodyTop = 0, m_barSlot = 0;
};
