// CSectorPaneWnd: the sector pane of pane mode 9. It shows one sector: the members of a group
// and sub-group of the catalogue with their quotes in its member list and, beside it (Layout 1)
// or below it (Layout 2), its member bar chart with the chart's kinds in a tab strip under it;
// with "ShowScatter" its scatter chart of the members' market-volume shares and change ratios
// takes the right-hand side. The windows are panes/sector's; the pane owns the members' and the
// index keys (the two Taiwan markets' indices) and the order and selection they show. The catalogue is the quote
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
#include "miratholm/panes/sector/CSectorBarChartWnd.h"
#include "miratholm/panes/sector/CSectorDynamicWnd.h"
#include "miratholm/panes/sector/CSectorIdxInfoWnd.h"
#include "miratholm/panes/sector/CSectorMemberGrid.h"
#include "miratholm/panes/sector/CSectorTabCtrl.h"
#include "miratholm/panes/sector/SectorHost.h"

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
  // The member's name as the catalogue gives it, by member symbol.
  std::map<std::string, std::string> memberName;
  bool Empty() const { return groups.empty(); }
  // The rows of the sector-group table: group name, group key, "0" for none, sub name, sub key.
  std::vector<std::vector<std::string>> TableRows() const;
};
// Reads the catalogue of the quote service (information type 26, else its groups of kind 1).
SectorCatalogue ReadSectorCatalogue();

class CSectorPaneWnd : public CModePaneBase, public ISectorHost {
  DECLARE_DYNCREATE(CSectorPaneWnd)

 public:
  static constexpr int kMode = 9;
  static constexpr UINT kCycleTimer = 9;
  // The chart kinds' tab strip and its rotation timer (period "ChartCycleTime" seconds, turning
  // the kinds while "ChartRotate" is on and no menu or sheet of the pane is up).
  static constexpr UINT kTabsId = 8426, kRotateTimer = 4;
  // The chart kinds the tabs offer: 1 change percent, 2 share of the group's day volume.
  static constexpr int kChartKinds = 3;

  CSectorPaneWnd();
  ~CSectorPaneWnd() override;

  CSectorModeData* GetSectorSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  // Space steps the chart kinds: its character is not a typed symbol.
  // Space steps the pane; a drawing tool takes every key, as in any pane.
  BOOL WantsKey(const MSG* msg) override {
    return (msg && msg->message == WM_CHAR && msg->wParam == ' ') || CModePaneBase::WantsKey(msg);
  }
  void Draw(CDC* dc) override;
  // The pane with its windows at their places (printing; a scale of k moves each k times).
  void Paint(CDC* dc, int scale) override;
  CString GetTitle(BOOL activeTab) override;

  // What the sector windows read (positions are the shown order).
  CSectorModeData* SectorSettings() override { return GetSectorSettings(); }
  int GetMemberCount() override { return static_cast<int>(m_order.size()); }
  CStockKey* GetMemberStockKey(int i) override;
  // The catalogue's name of the member at a shown position (its symbol when the catalogue names
  // it not); empty outside.
  BOOL GetMemberName(int i, CString& name) override;
  CStockKey* GetIndexStockKey(int n) override;
  CStockKey* GetMarketSecondIndexKey() override {
    CStockKey* key = GetIndexStockKey(1);
    return key != nullptr ? key : m_dynamic.SecondIndexKey();
  }
  CColorScheme* SectorScheme() override { return Scheme(); }
  COLORREF SectorColor(int id) override { return Color(id); }
  // While the divider is dragged the windows wait (they paint once it is let go).
  BOOL IsDraggingSplitter() override { return m_dragPressed && m_dragMoved; }
  // The divider between the left part and the scatter chart (empty without the chart), and its
  // share of the width.
  CRect Divider() const { return CRect(m_divider); }
  double DividerRatio() const { return m_ratioV; }
  int SelectedMember() override;
  void OnMemberClicked(int i, BOOL twice) override;
  // Sorts by the field; the selected member stays in view at its new place.
  void OnFieldHeaderClicked(int field) override;
  int SortField() override { return m_sortColumn; }
  int SortDirection() override { return m_sortType; }
  CStockKey* GetBaseStockKey(int kind) override;
  void OnIndexSymbolActivated(bool restartSecond) override;
  void LinkIndexSymbol(const CString& symbol, BOOL twice) override;
  void ShowIndexSymbolMenu(const CString& symbol, POINT screen) override;
  void MarkSectorModified(int level) override { MarkModified(level); }
  std::vector<std::string> GroupSymbols(const char* key) override;
  // The market of the first member ("T" listed, "O" over the counter; empty without members).
  CString MarketCode() override { return m_marketCode; }
  void ShowInIdxInfo(const CString& symbol) override;
  // The index windows: the related list and the second list (shown with "ShowIdxInfo").
  CSectorIdxInfoWnd& RelatedList() { return m_idxRelated; }
  CSectorIdxInfoWnd& SecondList() { return m_idxSecond; }
  BOOL ShowsIndexWindows();
  // The divider between the two index windows (empty without them).
  CRect IndexDivider() const { return CRect(m_dividerH1); }
  CSectorMemberGrid& MemberGrid() { return m_grid; }
  CSectorBarChartWnd& BarChart() { return m_chart; }
  CSectorDynamicWnd& DynamicChart() { return m_dynamic; }
  // The index symbols of the group (slot 0, slot 1; empty when none): group "1" the index of its
  // first member's Taiwan market, "2" the Shanghai and Shenzhen indices, "3" Hang Seng, "4"
  // none (the national indices' group).
  const std::string& IndexSymbol(int n) const { return m_indexSymbols[n & 1]; }
  BOOL IsNationalIndex() const { return m_national; }

  const SectorCatalogue& Catalogue() const { return m_catalogue; }
  // The pane's menu (menu 8422, its items in the first submenu) with the catalogue's groups and
  // sub-groups before them; FALSE without settings or the menu.
  BOOL BuildPaneMenu(CMenu& menu);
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
  // The member under a client point: on its name in the member list or on its bar or name in
  // the bar chart (-1 elsewhere), with the cell or the bar's slot in client coordinates.
  int MemberAt(CPoint client, CRect* cell) const;
  // The main frame's symbol menu of a member (FALSE without a menu source or a known symbol).
  BOOL BuildMemberMenu(int row, CMenu& menu);
  // The child the last mouse press went to, which then takes the keys: 1 the first index
  // window, 2 the second, 3 the scatter chart, 0 another.
  int GetPressedChild() const { return m_pressedChild; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  int GetTitleFlag() override;
  void SetTitleFlag(int flag) override;
  void OnLayoutChanged() override;
  void OnRefreshData() override {
    if (m_dynamic.GetSafeHwnd()) m_dynamic.RefreshKeys();
    BuildMemberList();
  }
  CMemDCCache* MemDCCache() override;

  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  // 7503 the grid's header, 7505 its up and down triangles, 7506 its price marks: on or off.
  afx_msg void OnGridToggle(UINT id);
  afx_msg void OnSubGroup(UINT id);
  // Command 6120: the symbol of the last member menu goes to a symbol list the user picks.
  afx_msg void OnAddMenuSymbol();
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The strip's rotation button turns the measures' rotation on and off.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  // The stock manager's list notices (kind 3): a server-group change (18) reaches the index
  // windows and the scatter chart, the list changes 28 and 29 repaint the grid.
  afx_msg LRESULT OnListChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Resort();
  void RestartCycle();
  // Places the windows: the scatter chart on the right, the tab strip at the bottom of the left
  // part while the chart and its tabs are shown, the list and the bar chart by the layout.
  void Layout();
  int TitleHeight();
  void RepaintWindows();
  // The divider's share of the width from the settings' "SeparateRate" (0.5 without one).
  void LoadDividerRatio();
  CStockKey* MemberKey(int row) const;
  // The shown position of the member a quote or deal notification concerns; -1 for none.
  int NotifiedMemberRow(WPARAM kind, LPARAM data);
  // The member names again from the catalogue, one per member row.
  void RebuildMemberNames();
  // The member's quote asked again; its row and bar repainted when what they show changed.
  void RepaintMemberRow(int row);
  // The selected member changed: the index windows list what relates to it.
  void OnSelectionChanged(int before);

  SectorCatalogue m_catalogue;
  CStockkeyPoolMgr m_pool;
  int m_hList = 0;
  std::vector<std::string> m_members;
  std::vector<std::string> m_memberNames;  // by member row
  std::vector<int> m_order;
  int m_sortColumn = -1, m_sortType = 0;
  int m_selected = -1;
  std::string m_indexSymbols[2];
  // The drag's tracker: the divider's rectangle inverted where the mouse takes it (drawn twice,
  // gone again).
  BOOL m_trackerShown = FALSE;
  void DrawTracker();
  void EraseTracker();
  CString m_marketCode;
  BOOL m_national = FALSE;
  // Chooses and subscribes the index keys of the group; after the members are known.
  void SetupIndexKeys(const std::string& group);
  CString m_title;
  CString m_menuSymbol;  // the symbol of the last member menu
  CSectorTabCtrl m_tabs;
  CSectorMemberGrid m_grid;
  CSectorBarChartWnd m_chart;
  CSectorDynamicWnd m_dynamic;
  // The divider between the left part and the scatter chart: its share of the width and place.
  double m_ratioV = 0.5;
  RECT m_divider = {0, 0, 0, 0};
  BOOL m_dragPressed = FALSE, m_dragMoved = FALSE;
  // The index windows and the divider between them: its share of the height below the title
  // (H2 ends the second window above the scatter chart, when that is shown), and which divider
  // is dragged (1 V, 2 H1).
  CSectorIdxInfoWnd m_idxRelated, m_idxSecond;
  double m_ratioH1 = 0.5, m_ratioH2 = 0.66;
  RECT m_dividerH1 = {0, 0, 0, 0}, m_dividerH2 = {0, 0, 0, 0};
  int m_dragTarget = 0;
  BOOL m_idxShown = FALSE;
  int m_pressedChild = 0;
};
