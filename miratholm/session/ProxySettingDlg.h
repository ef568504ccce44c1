// The connection choice of the real-time quotes: automatic, or over HTTP with one of two HTTP
// options. The proxy server values of the user's proxy settings are carried through unchanged.
// The caller loads the settings, runs the dialog, and on IDOK stores them back and saves them.
#pragma once
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/afxwin.h"

enum {
  IDD_PROXY_SETTINGS = 354,
  IDD_RT_OPTION = 360,
  IDC_RT_AUTO = 1163,
  IDC_RT_HTTP = 1164,
  IDC_RT_OPTIONS = 740,
  IDC_RT_OPTION0 = 1161,
  IDC_RT_OPTION1 = 1162,
};

class CRTOptionDlg : public CDialog {
 public:
  explicit CRTOptionDlg(int value, CWnd* pParent = nullptr);
  int GetValue() const { return m_nValue; }
  BOOL CreateModeless(CWnd* pParent);
  int m_nResult = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int m_nValue;
  BOOL m_bModeless = FALSE;
};

class CProxySettingDlg : public CDialog {
 public:
  explicit CProxySettingDlg(CWnd* pParent = nullptr);
  void LoadSettings(const CProxySettings& proxy);
  void SetTestTarget(const CString& address, int port) {
    m_strTestAddress = address;
    m_nTestPort = port;
  }
  // Fills the record and the user settings' manual real-time word.
  void StoreSettings(CProxySettings& proxy, CUserSettings* settings = nullptr) const;
  BOOL CreateModeless(CWnd* pParent);

  int m_nProxyMode = 0;
  CString m_strProxyIP;
  int m_nProxyPort = 8080;
  int m_nAuthProxy = 0;
  CString m_strAuthID, m_strAuthPwd;
  int m_nConnMode = 0;
  int m_nHttpOption = 0;
  CString m_strTestAddress;
  int m_nTestPort = 463;
  int m_nResult = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAuto();
  afx_msg void OnHttp();
  afx_msg void OnOptions();
  DECLARE_MESSAGE_MAP()
  // The HTTP option dialog; TRUE with its value when it ended with OK.
  virtual BOOL RunOptionDialog(int* value);
  void Finish(int code);
  BOOL m_bModeless = FALSE;
};
