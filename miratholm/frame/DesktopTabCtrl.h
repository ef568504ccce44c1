// The desktop tabs in the first pane of the main status bar: one tab per desktop of the main
// frame, each with its desktop id and kind (1 page desktops 0, 1, ...; 2 the optional desktop 2;
// 3 the trade desktop; 4-6 the special desktops; 0 a tab without a desktop). Choosing a tab asks
// the main frame to switch (command 6460 + id, through the status bar).
#pragma once
#include <utility>
#include <vector>

#include "platform/xtp/CXTPTabControl.h"

constexpr UINT kIdStatusDesktopTabs = 5061;

class CDesktopTabCtrl : public CXTPTabControl {
 public:
  CDesktopTabCtrl();
  ~CDesktopTabCtrl() override;

  void InsertDesktopTab(int nIndex, LPCSTR szCaption, int nId, int nKind, CWnd* pWnd = nullptr);
  // Every tab of the desktop goes; FALSE when there was none.
  BOOL RemoveDesktopTab(int nId);
  // -1 for the selected tab; -1 outside the tabs.
  int GetTabDesktopId(int nIndex) const;
  // 0 when no tab has the id.
  int FindDesktopKind(int nId) const;
  // The index of the first tab of the desktop; -1 when none has it.
  int FindDesktopTab(int nId) const;
  int FindTradeDesktopId() const;
  // The strip's width: the tabs, 3 pixels per tab, 7 more with a single tab (3 with none).
  int CalcWidth() const;
  // The caption, shortened to 16 bytes; FALSE without a tab at the index.
  BOOL SetTabCaption(int nIndex, LPCSTR szText);

 protected:
  // A tab without a desktop says so and is not selected.
  void OnItemClick(CXTPTabManagerItem* pItem) override;

  std::vector<std::pair<int, int>> m_entries;  // (desktop id, kind) per tab, in tab order
};
