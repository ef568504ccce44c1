// The trade-data query dialog: right after a trade service connects, the trade data of each of
// the current user's accounts is asked once of the brokerage (stock accounts and futures/options
// accounts by their own query), one account after the other, with the busy animation and the
// latest error text; the dialog closes itself (result IDYES) when all are done. After 15 s
// its OK button shows, which stops a query that hangs. During a login only the accounts of the
// login answer are queried (the account filter).
#pragma once

#include "clientlibs/goxUtil/CRequestTracker.h"
#include "miratholm/session/AnimProgressCtrl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

enum {
  IDD_TRADE_DATA_QUERY = 227,
  IDC_QUERY_MESSAGE = 1141,
  IDC_QUERY_PROGRESS = 1142,
};

// The busy message the dialog sends its parent around each wait (wParam 1 before, 0 after).
#define WM_TRADE_QUERY_BUSY 0x535

// The process-wide account filter: while it is on, only its accounts are queried.
void ClearAccountFilter();
void ActivateAccountFilter();
// Ignored while the filter is off.
void AddFilterAccount(LPCSTR accountId);

class CTradeDataQueryDlg : public CDialog {
 public:
  explicit CTradeDataQueryDlg(CWnd* pParent = nullptr);

  // The accounts queried in the last run (trade ids in order) and the last error shown.
  int GetQueryCount() const { return m_nQueries; }
  CString GetMessageText();
  // The busy animation over 1142 (running while the dialog works).
  CAnimProgressCtrl& GetBusy() { return m_busy; }
  int m_nResult = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void RunQueries();
  void Finish(int result);

  CRequestTracker m_tracker;
  CAnimProgressCtrl m_busy{16, 0};
  HICON m_hIcon = nullptr;
  BOOL m_bInFlight = FALSE;
  BOOL m_bTracker = FALSE;
  int m_nQueries = 0;
};
