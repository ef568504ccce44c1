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
#include "miratholm/panes/modes/CModePaneBase.h"

class CSectorModeData;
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
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<int> Columns();
  void Resort();
  void RestartCycle();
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
};
