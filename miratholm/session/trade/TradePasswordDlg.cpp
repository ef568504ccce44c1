#include "miratholm/session/trade/TradePasswordDlg.h"

#include <string>

#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/TradeAccountsDlg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 180, 78, Text(37485), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, Text(37488), 8, 10, 50, 10)
        .EditText(IDC_ACC_UID, 60, 8, 112, 13, ES_AUTOHSCROLL | ES_UPPERCASE)
        .LText(-1, Text(37487), 8, 27, 50, 10)
        .EditText(IDC_ACC_PASSWORD, 60, 25, 112, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .Control(0x0080, IDC_TPW_KEEP, Text(11072), BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, 60, 42, 112, 10)
        .DefPushButton(IDOK, Text(900), 58, 58, 54, 14)
        .PushButton(IDCANCEL, Text(37073), 118, 58, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_PASSWORD), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTradePasswordDlg, CDialog)
  ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CTradePasswordDlg::CTradePasswordDlg(CWnd* pParent) : CDialog(IDD_TRADE_PASSWORD, pParent) {
  RegisterTemplate();
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
}

HCURSOR CTradePasswordDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

BOOL CTradePasswordDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_PASSWORD, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTradePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  SetDlgItemText(IDC_ACC_UID, m_strUID);
  GetDlgItem(IDC_ACC_UID)->EnableWindow(FALSE);
  const CTradeSettings& t = GetUserSettings().m_trade;
  if (GetDlgItem(IDC_TPW_KEEP) && t.m_nTradeKeepFutOptPass) {
    SetDlgItemText(IDC_ACC_PASSWORD, t.m_strTradeFutOptPass);
    CheckDlgButton(IDC_TPW_KEEP, BST_CHECKED);
  }
  GetDlgItem(IDC_ACC_PASSWORD)->SetFocus();
  return FALSE;
}

void CTradePasswordDlg::Tell(UINT textId) { Tell(Text(textId)); }

void CTradePasswordDlg::Tell(const CString& text) {
  if (m_pUi) {
    m_pUi->Ask(this, text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CTradeAccountUi().Ask(this, text, MB_OK | MB_ICONEXCLAMATION);
}

void CTradePasswordDlg::OnOK() {
  CString okText, cancelText;
  GetDlgItemText(IDOK, okText);
  GetDlgItemText(IDCANCEL, cancelText);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  SetDlgItemText(IDCANCEL, Text(6906));
  GetUserSettings().m_trade.m_nTradeKeepFutOptPass = IsDlgButtonChecked(IDC_TPW_KEEP) == BST_CHECKED ? 1 : 0;
  if (Login()) {
    Finish(IDOK);
    return;
  }
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  SetDlgItemText(IDOK, okText);
  SetDlgItemText(IDCANCEL, cancelText);
}

BOOL CTradePasswordDlg::Login() {
  m_nLoginPending = 1;
  CString uid, password;
  GetDlgItemText(IDC_ACC_UID, uid);
  GetDlgItemText(IDC_ACC_PASSWORD, password);
  uid.Trim();
  password.Trim();
  BOOL ok = FALSE;
  if (uid.IsEmpty()) {
    Tell(59394);
    GetDlgItem(IDC_ACC_UID)->SetFocus();
  } else if (password.IsEmpty()) {
    Tell(59388);
    GetDlgItem(IDC_ACC_PASSWORD)->SetFocus();
  } else if (!m_strTSID.IsEmpty() && m_pModule) {
    CTradeSettings& t = GetUserSettings().m_trade;
    t.m_strTradeFOID = uid;
    t.m_strTradeFutOptPass = password;
    int i = m_pModule->FindServiceIndex(m_strTSID);
    ok = i >= 0 && m_pModule->ReLoginService(m_strTSID, i, this, 4);
    if (!ok) Tell(m_pModule->GetErrorText());
  }
  m_nLoginPending = 0;
  return ok;
}

void CTradePasswordDlg::OnCancel() {
  if (m_nLoginPending) {
    if (m_pModule) m_pModule->Tracker().Abort(1);
    m_nLoginPending = 0;
  }
  Finish(IDCANCEL);
}

void CTradePasswordDlg::Finish(int result) {
  m_nResult = result;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}
