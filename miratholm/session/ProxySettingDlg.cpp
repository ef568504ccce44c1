/*
 * Shows the two-way choice of connection mode and, behind a button, a second dialog for the HTTP
 * option. LoadSettings copies the record into members, the radio and option handlers change those
 * members, and StoreSettings writes them back, so nothing reaches the caller's record while the
 * dialog is open. Both dialogs run either modally, ended by EndDialog, or modeless, where closing
 * only hides the window and m_nResult holds the outcome. Their templates are built in code and
 * registered by the constructors, before a window can be created from them.
 */
#include "miratholm/session/ProxySettingDlg.h"

#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/SessionHost.h"
#include "platform/user/dialogtemplate.h"

namespace {
void RegisterTemplates() {
  // The static initialiser runs the lambda once, at the first construction of either dialog; later
  // constructors find it done.
  static const bool registered = [] {
    DialogTemplate p(0, 0, 200, 84, LoadSessionText(37306), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    p.Font(9, "MS Shell Dlg")
        .GroupBox(-1, LoadSessionText(37318), 7, 6, 186, 50)
        .RadioButton(IDC_RT_AUTO, LoadSessionText(37319), 16, 20, 160, 10, WS_GROUP | WS_TABSTOP)
        .RadioButton(IDC_RT_HTTP, LoadSessionText(37320), 16, 36, 100, 10)
        .PushButton(IDC_RT_OPTIONS, LoadSessionText(37321), 120, 34, 64, 14)
        .DefPushButton(IDOK, LoadSessionText(900), 85, 63, 50, 14)
        .PushButton(IDCANCEL, LoadSessionText(901), 143, 63, 50, 14);
    DialogTemplate o(0, 0, 180, 64, LoadSessionText(37321), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    o.Font(9, "MS Shell Dlg")
        .RadioButton(IDC_RT_OPTION0, LoadSessionText(47494), 10, 8, 160, 10, WS_GROUP | WS_TABSTOP)
        .RadioButton(IDC_RT_OPTION1, LoadSessionText(47493), 10, 24, 160, 10)
        .DefPushButton(IDOK, LoadSessionText(900), 65, 43, 50, 14)
        .PushButton(IDCANCEL, LoadSessionText(901), 123, 43, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_PROXY_SETTINGS), p) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_RT_OPTION), o) != FALSE;
  }();
  (void)registered;
}
}  // namespace

CRTOptionDlg::CRTOptionDlg(int value, CWnd* pParent) : CDialog(IDD_RT_OPTION, pParent), m_nValue(value) {
  RegisterTemplates();
}

BOOL CRTOptionDlg::CreateModeless(CWnd* pParent) {
  // Set before the window exists, because OnOK and OnCancel choose by this flag between hiding and
  // EndDialog, which is meant for modal dialogs only.
  m_bModeless = TRUE;
  return CDialog::Create(IDD_RT_OPTION, pParent);
}

BOOL CRTOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A value other than 1 selects the first choice, so one button is checked whatever was passed
  // in.
  CheckRadioButton(IDC_RT_OPTION0, IDC_RT_OPTION1, m_nValue == 1 ? IDC_RT_OPTION1 : IDC_RT_OPTION0);
  return TRUE;
}

void CRTOptionDlg::OnOK() {
  // The value is taken from the buttons only here, so Cancel leaves m_nValue as it was given.
  m_nValue = GetCheckedRadioButton(IDC_RT_OPTION0, IDC_RT_OPTION1) == IDC_RT_OPTION1 ? 1 : 0;
  m_nResult = IDOK;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(IDOK);
}

void CRTOptionDlg::OnCancel() {
  m_nResult = IDCANCEL;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(IDCANCEL);
}

BEGIN_MESSAGE_MAP(CProxySettingDlg, CDialog)
  ON_BN_CLICKED(IDC_RT_AUTO, OnAuto)
  ON_BN_CLICKED(IDC_RT_HTTP, OnHttp)
  ON_BN_CLICKED(IDC_RT_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CProxySettingDlg::CProxySettingDlg(CWnd* pParent) : CDialog(IDD_PROXY_SETTINGS, pParent) { RegisterTemplates(); }

BOOL CProxySettingDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  return CDialog::Create(IDD_PROXY_SETTINGS, pParent);
}

void CProxySettingDlg::LoadSettings(const CProxySettings& proxy) {
  // The dialog's modes run opposite to the record's flags: a flag of 0 becomes mode 1, and a
  // nonzero flag becomes mode 0. StoreSettings turns them back, so a flag of 2 would return as 1.
  m_nProxyMode = proxy.m_nAutoProxy == 0 ? 1 : 0;
  m_strProxyIP = proxy.m_strProxyIP;
  m_nProxyPort = proxy.m_nProxyPort;
  m_nAuthProxy = proxy.m_nAuthProxy;
  m_strAuthID = proxy.m_strAuthID;
  m_strAuthPwd = proxy.m_strAuthPwd;
  m_nConnMode = proxy.m_nAutoRT == 0 ? 1 : 0;
  m_nHttpOption = proxy.m_nNonAutoRTOption;
}

void CProxySettingDlg::StoreSettings(CProxySettings& proxy, CUserSettings* settings) const {
  proxy.m_nAutoProxy = m_nProxyMode == 1 ? 0 : 1;
  proxy.m_strProxyIP = m_strProxyIP;
  proxy.m_nProxyPort = m_nProxyPort;
  proxy.m_nAuthProxy = m_nAuthProxy;
  proxy.m_strAuthID = m_strAuthID;
  proxy.m_strAuthPwd = m_strAuthPwd;
  proxy.m_nAutoRT = m_nConnMode == 1 ? 0 : 1;
  // The manual word is the inverse of m_nAutoRT: HTTP mode 1 stores m_nAutoRT 0 and m_nManualRT 1.
  if (settings != nullptr) settings->m_nManualRT = m_nConnMode == 1 ? 1 : 0;
  proxy.m_nNonAutoRTOption = m_nHttpOption;
}

BOOL CProxySettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_RT_AUTO, IDC_RT_HTTP, m_nConnMode == 1 ? IDC_RT_HTTP : IDC_RT_AUTO);
  return TRUE;
}

// The click handlers keep m_nConnMode current, so OK has no buttons to read. Cancel does not undo
// a click, so the caller must check the result before storing.
void CProxySettingDlg::OnAuto() { m_nConnMode = 0; }
void CProxySettingDlg::OnHttp() { m_nConnMode = 1; }

BOOL CProxySettingDlg::RunOptionDialog(int* value) {
  CRTOptionDlg dlg(*value, this);
  // Running through the session host lets an installed host take over the modal run; *value is
  // written only after IDOK.
  if (GetSessionHost()->RunModal(&dlg) != IDOK) return FALSE;
  *value = dlg.GetValue();
  return TRUE;
}

void CProxySettingDlg::OnOptions() {
  int value = m_nHttpOption;
  if (RunOptionDialog(&value)) m_nHttpOption = value;
}

void CProxySettingDlg::OnOK() { Finish(IDOK); }
void CProxySettingDlg::OnCancel() { Finish(IDCANCEL); }

void CProxySettingDlg::Finish(int code) {
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}
