// The batch dialog of the scheduler: one time window for many schedule groups at once. Each
// line is a group ("exchange symbol-type group"), checked when its policy is 1; OK gives every
// checked group the chosen window cut to its configured one (policy 1, in memory) and every
// unchecked group policy 0 (in memory); the windows are written.
#pragma once

#include <vector>

#include "miratholm/sched/HistScheduler.h"
#include "platform/mfc/CDialog.h"
#include "platform/xtp/XTControls.h"

enum : UINT {
  IDD_SCHEDULE_BATCH = 381,
  IDC_BATCH_START = 6668,
  IDC_BATCH_END = 6669,
  IDC_BATCH_LIST = 6670,
  IDC_BATCH_DEFAULTS = 6671,
  IDC_BATCH_ALL = 6672,
  IDC_BATCH_NONE = 6673,
  IDC_SCHED_BATCH = 6664,
  IDS_SCHED_BAD_BATCH = 37121,
};

// A group's new window from its configured one and the chosen one, all as hour x 100 + minute
// with 24 hours added to an end hour below its start hour: the later start and the earlier end
// (the chosen end only when it is later than the new start).
void BatchWindow(int cfgStart, int cfgEnd, int chosenStart, int chosenEnd, int* newStart, int* newEnd);

class CScheduleBatchDlg : public CDialog {
 public:
  CScheduleBatchDlg(CHistScheduler* sched, CWnd* pParent = nullptr);
  CXTCheckListBox& List() { return m_list; }
  const std::vector<CScheduleGroup*>& Groups() const { return m_groups; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // A top-most message box; tests record it.
  virtual void ShowMessage(UINT textId);
  afx_msg void OnDefaults();
  afx_msg void OnAll();
  afx_msg void OnNone();
  DECLARE_MESSAGE_MAP()

 private:
  CHistScheduler* m_sched;
  CXTCheckListBox m_list;
  std::vector<CScheduleGroup*> m_groups;
};
