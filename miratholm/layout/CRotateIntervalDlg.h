// The auto-rotation interval dialog: rotation of tabs off or on, and its interval in seconds
// (3 to 180). The caller stores the two values after OK and sets its rotation timer to
// seconds x 1000 ms.
#pragma once
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "platform/mfc/afxwin.h"

enum : UINT {
  IDD_ROTATE_INTERVAL = 25183,
  IDC_ROTATE_OFF = 1161,
  IDC_ROTATE_ON = 1162,
  IDC_ROTATE_SECONDS = 1121,
};

class CRotateIntervalDlg : public CDialog {
 public:
  CRotateIntervalDlg(CWnd* pParent, int nMode, int nSeconds);
  BOOL CreateModeless(CWnd* pParent);
  int m_nMode;
  int m_nSeconds;
  int m_nResult = 0;  // IDOK once OK was taken

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  CGoxSpinBox m_spin;
  BOOL m_bModeless = FALSE;
};
