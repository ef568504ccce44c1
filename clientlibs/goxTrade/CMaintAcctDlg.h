// The maintained account: the one account of a trade service whose market the trade pane shows
// first each time the service connects. The dialog lists the service's logged-in accounts after
// a "none" entry; OK (or a double click) keeps the chosen one.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"

class CMaintAcctDlg : public CDialog {
 public:
  enum : UINT { IDD = 1937, kIdList = 1001 };
  // texts: what each account lists as; current: the index of the kept account (-1 none).
  CMaintAcctDlg(CWnd* parent, std::vector<CString> texts, int current);
  // After OK: the chosen account's index, -1 for none.
  int GetChosen() const { return m_chosen; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CListBox m_list;
  std::vector<CString> m_texts;
  int m_chosen;
};
