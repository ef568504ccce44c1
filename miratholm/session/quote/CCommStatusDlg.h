// The communication status dialog: the connection state and when it was reached, the machine's
// addresses, the login server, the quote servers and the current quote-server group, live
// counters of the quote data stream, a network test (ping and route trace) to the current server,
// and the switch to another quote-server group (CChangeServerGroupDlg) with a small waiting popup
// until the login server reports the switch done.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTResizeDialog.h"

class CServerGroupChangeSvcImpl;

enum : UINT {
  IDD_COMMSTATUS = 374,
  IDD_CHANGE_SERVER_GROUP = 26206,
  IDD_SERVER_GROUP_WAIT = 26207,
  IDC_COMM_CONNECTED_AT = 7030,
  IDC_COMM_STATE = 7031,
  IDC_COMM_FRAME_TIME = 7032,
  IDC_COMM_COUNT_B = 7033,
  IDC_COMM_COUNT_A = 7034,
  IDC_COMM_COUNT_C = 7035,
  IDC_COMM_ADDRESSES = 7036,
  IDC_COMM_OUTPUT = 7037,
  IDC_COMM_TARGETS = 7039,
  IDC_COMM_TEST = 7040,
  IDC_COMM_TRADE_SERVER = 7041,
  IDC_COMM_RT_HOST = 7042,
  IDC_COMM_RT_PULL = 7043,
  IDC_COMM_DB_HOST = 7044,
  IDC_COMM_HTML_HOST = 7045,
  IDC_COMM_GROUP = 7046,
  IDC_COMM_CHANGE_GROUP = 26205,
  IDC_GROUP_CURRENT = 1141,
  IDC_GROUP_LIST = 1242,
};

#define WM_COMM_TEST_DONE 1446

// The network test of a host: what ping and then the route trace wrote, each replaced by a line
// in the user's language when its program cannot be started. Blocks until both are done.
std::string RunCommTest(const std::string& target);

// The small popup shown while a group switch runs.
class CServerGroupWaitDlg : public CDialog {
 public:
  CServerGroupWaitDlg();
  BOOL CreateModeless(CWnd* pOwner);
  CString m_strGroupID;
};

class CChangeServerGroupDlg : public CDialog {
 public:
  explicit CChangeServerGroupDlg(std::shared_ptr<CServerGroupChangeSvcImpl> svc, CWnd* pParent = nullptr);
  BOOL CreateModeless(CWnd* pParent);
  // The id of the first pair whose name contains the chosen name (empty when none).
  static CString NextGroupID(const std::vector<std::pair<CString, CString>>& pairs, const CString& chosen);
  const std::vector<std::pair<CString, CString>>& Pairs() const { return m_pairs; }
  CString m_strChosenName;
  CString m_strResult;  // the chosen group id

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The question of the change (OK and Cancel); tests answer it.
  virtual int Ask(const CString& text, UINT type);
  afx_msg void OnSelEndOk();
  DECLARE_MESSAGE_MAP()

 private:
  std::shared_ptr<CServerGroupChangeSvcImpl> m_svc;
  CString m_strCurrentName;
  std::vector<std::pair<CString, CString>> m_pairs;
};

class CCommStatusDlg : public CXTResizeDialog {
 public:
  CCommStatusDlg();
  ~CCommStatusDlg() override;
  BOOL CreateModeless(CWnd* pParent);

  // A connection state of the session (3 connected, 4 connecting, 5 disconnected) with its text.
  void SetConnState(int state, const CString& text);
  void RefreshServerInfo();
  void RefreshStateLabels();
  // Timer 430's step: the live counters of the quote data stream.
  void RefreshCounters();
  CString GetItemText(int id) const;
  BOOL IsTestRunning() const { return m_bTestRunning; }
  CServerGroupWaitDlg* GetWaitDlg() const { return m_pWait.get(); }
  // How the dialog is registered with the stock manager's notify windows (set by the program).
  static void SetNotifyRegistrar(std::function<void(HWND, bool)> registrar);
  // Where the program carries its edition tag the trade module holds the session: the source
  // answers TRUE with the trade module's current server and path; otherwise FALSE, and the
  // login server's is the one shown and tested.
  static void SetTradeServerSource(std::function<BOOL(CString& host, CString& path)> source);
  // The IPv4 addresses of the machine, each followed by a blank; "Undefined" when unreadable.
  static CString LocalAddresses();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // Runs the group dialog; returns IDOK with the chosen id in *pGroup.
  virtual INT_PTR RunChangeDialog(CString* pGroup);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnDestroy();
  afx_msg void OnTest();
  afx_msg void OnChangeGroup();
  afx_msg LRESULT OnTestDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVornNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct TestRun;
  void AppendOutput(const CString& text);

  CEdit m_output;
  CComboBox m_targets;
  CXTButton m_btnTest, m_btnGroup, m_btnOK;
  CString m_strState, m_strConnectedAt;
  time_t m_lastFrame = -1;
  BOOL m_bTestRunning = FALSE;
  CString m_strTestCaption;
  std::shared_ptr<TestRun> m_test;
  std::shared_ptr<CServerGroupChangeSvcImpl> m_svc;
  std::unique_ptr<CServerGroupWaitDlg> m_pWait;
};
