// The alert grid's note box (dialog 26081): a caption and one line of text (item 1141), centred
// on its owner.
#pragma once
#include "platform/mfc/CDialog.h"

class CAlertNoteDlg : public CDialog {
 public:
  enum { IDD = 26081, kIdText = 1141 };
  explicit CAlertNoteDlg(CWnd* pOwner);
  BOOL OnInitDialog() override;
  // The caption and the text; FALSE before the window exists.
  BOOL SetText(const CString& text);
  BOOL SetItemText(const CString& text);

 private:
  CWnd* m_pOwner = nullptr;
};

// An empty class of the run-time class table ("CSample"): no members and no behaviour.
class CSample : public CObject {
  DECLARE_DYNAMIC(CSample)
};
