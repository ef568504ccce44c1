// The small modal notice that shows the last login error text before a pending upgrade goes on:
// the text in red on the dialog; OK continues, Cancel does not.
#pragma once
#include "platform/mfc/afxwin.h"

enum {
  IDD_UPGRADE_NOTICE = 385,
  IDC_UPGRADE_TEXT = 651,
};

class CUpgradeNoticeDlg : public CDialog {
 public:
  explicit CUpgradeNoticeDlg(CWnd* pParent = nullptr);
  CString m_strNotice;  // set by the owner before the dialog runs

 protected:
  BOOL OnInitDialog() override;
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
};
