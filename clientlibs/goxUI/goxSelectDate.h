// The date picker: a modal dialog with a month calendar. goxSelectDate shows the date *pTime
// holds and, on OK, puts the picked date there with the time of day unchanged; FALSE when
// cancelled (the date stays).
#pragma once
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxwin.h"

BOOL goxSelectDate(CTime* pTime, CWnd* pParent = nullptr);

class CGoxSelectDateDlg : public CDialog {
 public:
  explicit CGoxSelectDateDlg(const CTime& time, CWnd* pParent = nullptr);
  // The dialog's template (built once); also for a modeless run by CreateIndirect.
  static LPCDLGTEMPLATE Template();
  const CTime& GetTime() const { return m_time; }
  enum { IDC_CALENDAR = 1001 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CTime m_time;
};
