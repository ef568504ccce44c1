// The certificate sign-check dialog (template 237): while a busy bar runs, it checks the
// certificate signature of every distinct certificate-bearing account type of one trade service
// (CMgrYorv2::SignCheck), closes by itself with IDOK when all pass, and otherwise lists the
// error texts (one line each, growing by one label height per further line) and leaves the
// dialog open with its button reading "Close".
#pragma once
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/common/controls/CTitleLabelSmall.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CString.h"

class CMgrYorv2;
class CProgressCtrlEx;

enum {
  IDD_SIGN_CHECK = 237,
  IDC_SIGNCHECK_LABEL = 1141,
  IDC_SIGNCHECK_BUSY = 1142,
};

class CSignCheckDlg : public CDialog {
 public:
  explicit CSignCheckDlg(CWnd* pParent = nullptr);
  ~CSignCheckDlg() override;
  void SetTSID(LPCSTR tsid) { m_strTSID = tsid ? tsid : ""; }
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  // The same run without a modal loop (the dialog hides where a modal one would end).
  BOOL CreateModeless(CWnd* pParent);
  BOOL DestroyWindow() override;

  // Settings of an account type that take part: a certificate required, with its signer, the
  // plug-in's class id and the text to sign.
  static BOOL IsAccountCheckable(const YorvP_CASETTINGS& settings);
  int GetCheckCount() const { return m_nChecks; }
  int GetErrorCount() const { return m_nErrors; }
  const CString& GetMessages() const { return m_strMessages; }
  // The busy bar over the placeholder control; NULL before the dialog starts and after it ends.
  CProgressCtrlEx* GetBusyBar() const { return m_pBusy.get(); }
  CTitleLabelSmall& GetLabel() { return m_label; }
  int m_nResult = -1;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void RunChecks();
  void Finish(int result);
  void StartBusy();

  CMgrYorv2* m_pModule = nullptr;
  HICON m_hIcon = nullptr;
  std::unique_ptr<CProgressCtrlEx> m_pBusy;
  CTitleLabelSmall m_label;
  CString m_strTSID;
  CString m_strMessages;
  int m_nChecks = 0;
  int m_nErrors = 0;
  bool m_modeless = false;
};
