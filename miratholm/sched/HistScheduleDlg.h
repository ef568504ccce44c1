// The scheduler dialog: a task panel of exchanges and their symbol types on the left, the chosen
// symbol type's schedule groups on the right (name, window, last update, next run, state, a
// menu button and a progress bar per row). A row's menu (right click, its button) starts or
// cancels a download and enables, disables or changes the group's schedule. The dialog object
// owns the scheduler: StartHistScheduler (the quote connection is up) makes it, loads the
// schedule and starts it; StopHistScheduler (the connection dropped) stops it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/sched/HistScheduler.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/xtp/CXTPTaskPanel.h"
#include "platform/xtp/CXTResizeDialog.h"

enum : UINT {
  IDD_HIST_SCHEDULE = 379,
  IDC_SCHED_PANEL = 6662,
  IDC_SCHED_LIST = 6663,
  IDC_SCHED_ROW_PROGRESS = 6800,
  IDC_SCHED_ROW_BUTTON = 6850,
  IDM_SCHED_ROW = 1944,
  ID_SCHED_UPDATE_NOW = 1945,
  ID_SCHED_CANCEL = 1946,
  ID_SCHED_ENABLE = 1947,
  ID_SCHED_DISABLE = 1948,
  ID_SCHED_CHANGE_TIME = 1949,
  IDS_SCHED_COL_FIRST = 37109,  // .. 37115
  IDS_SCHED_STATE_FIRST = 37116,  // .. 37120
  IDD_SCHEDULE_TIME = 380,
  IDC_SCHED_TIME_NAME = 6665,
  IDC_SCHED_TIME_ALLOWED = 6666,
  IDC_SCHED_TIME_CURRENT = 6667,
  IDC_SCHED_TIME_START = 6668,
  IDC_SCHED_TIME_END = 6669,
  IDS_SCHED_BAD_WINDOW = 37121,
};

// Whether a chosen daily window (start, end as hour x 100 + minute) lies inside a group's allowed
// window (allowed start and end, the same way): an allowed end earlier in the day than its start
// is the next day's (+2400), and a chosen time before the allowed start may be the next day's too.
// The end must come after the start.
BOOL ScheduleWindowFits(int allowedStart, int allowedEnd, int start, int end);
constexpr UINT WM_SCHED_REFRESH_ROW = WM_APP + 0x1A9;

// The groups' list: the rows' menu buttons are its children, so their clicks come to it and go on
// to the dialog.
class CScheduleRowList : public CListCtrl {
 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CHistScheduleDlg : public CXTResizeDialog {
 public:
  CHistScheduleDlg();
  ~CHistScheduleDlg() override;

  // Where the schedule comes from and goes: the configuration document, the registry key of
  // its settings, the back-history source; the clock (tests).
  std::string m_configPath;
  std::string m_storeKey;
  IBackHistSource* m_source = nullptr;
  std::function<time_t()> m_clock;
  // The exchanges' names by number (the quote library's exchange list by default).
  std::function<std::map<int, CString>()> m_exchangeNames;

  BOOL StartHistScheduler(CWnd* pOwner);
  void StopHistScheduler();
  void ReloadHistSchedule(LPCSTR ignored = nullptr);
  CHistScheduler* Scheduler() const { return m_sched.get(); }

  // The list: the groups of a symbol type (exchange, type).
  BOOL ShowSymbolType(int exchange, int type);
  CScheduleSymbolType* ShownType() const { return m_shown; }
  CListCtrl& List() { return m_list; }
  CXTPTaskPanel& Panel() { return m_panel; }
  CProgressCtrl* RowProgress(int row) const;
  // A row menu command on a group (1945-1949); whether it is enabled now.
  void RunCommand(UINT id, CScheduleGroup* g);
  BOOL IsCommandEnabled(UINT id, const CScheduleGroup* g) const;
  // Opens the row's menu at a screen point and runs the chosen command.
  void OpenRowMenu(int row, CPoint screen);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The group's schedule-time dialog; TRUE when the user stored a window (and, enabling, policy 1).
  virtual BOOL EditSchedule(CScheduleGroup* g, BOOL enable);
  afx_msg LRESULT OnPanelNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshRow(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  bool ValidRow(const CScheduleGroup* g) const;
  void FillRow(int row, CScheduleGroup* g);
  void FillPanel();
  void DestroyRowControls();
  void CreateRowControls();
  // The row controls follow their cells (the list lays its header out when first shown).
  void PositionRowControls();
  std::unique_ptr<CHistScheduler> m_sched;
  CXTPTaskPanel m_panel;
  CScheduleRowList m_list;
  CScheduleSymbolType* m_shown = nullptr;
  std::vector<std::unique_ptr<CProgressCtrl>> m_bars;
  std::vector<std::unique_ptr<CButton>> m_buttons;
  HMENU m_menuBar = nullptr;
};
