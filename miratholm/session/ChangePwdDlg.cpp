#include "miratholm/session/ChangePwdDlg.h"

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"

namespace {
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 104, LoadSessionText(37308), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_PWD_NOTICE, "", 8, 6, 184, 10)
        .LText(6961, LoadSessionText(37309), 8, 22, 70, 10)
        .EditText(IDC_PWD_OLD, 82, 20, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .LText(6962, LoadSessionText(37310), 8, 40, 70, 10)
        .EditText(IDC_PWD_NEW, 82, 38, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .LText(6963, LoadSessionText(37311), 8, 58, 70, 10)
        .EditText(IDC_PWD_CONFIRM, 82, 56, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .DefPushButton(IDOK, LoadSessionText(900), 82, 80, 54, 14)
        .PushButton(IDCANCEL, LoadSessionText(901), 138, 80, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_CHANGE_PWD), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

CChangePwdDlg::CChangePwdDlg(CWnd* pParent) : CDialog(IDD_CHANGE_PWD, pParent) {
  RegisterTemplate();
  m_strKnownOld = GetUserSettings().m_strPassword;
}

BOOL CChangePwdDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_CHANGE_PWD, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CChangePwdDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static_cast<CEdit*>(GetDlgItem(IDC_PWD_OLD))->SetLimitText(16);
  static_cast<CEdit*>(GetDlgItem(IDC_PWD_NEW))->SetLimitText(12);
  static_cast<CEdit*>(GetDlgItem(IDC_PWD_CONFIRM))->SetLimitText(12);
  CWnd* notice = GetDlgItem(IDC_PWD_NOTICE);
  if (m_bExpired || m_nNotice != 0) {
    notice->SetWindowText(LoadSessionText(37051));
  } else {
    notice->ShowWindow(SW_HIDE);
  }
  CenterWindow();
  GetDlgItem(IDC_PWD_OLD)->SetFocus();
  return FALSE;
}

int CChangePwdDlg::Ask(const CString& text, UINT type) {
  m_strLastBox = text;
  if (GetSessionHost()->IsHeadless()) return IDOK;
  return ::MessageBoxA(m_hWnd, text, LoadSessionText(10011), type | MB_TOPMOST);
}

BOOL CChangePwdDlg::Change(const CString& newPassword, CString* error) {
  MgrVorn* vorn = GetMgrVorn();
  if (vorn != nullptr ? vorn->ChangePassword(newPassword) : VornChangePwd(newPassword, 1)) return TRUE;
  if (vorn != nullptr) *error = vorn->GetLastErrorText();
  return FALSE;
}

void CChangePwdDlg::OnOK() {
  GetDlgItemText(IDC_PWD_OLD, m_strOld);
  GetDlgItemText(IDC_PWD_NEW, m_strNew);
  GetDlgItemText(IDC_PWD_CONFIRM, m_strConfirm);
  // Each field names itself when it is empty, before and after its blanks are trimmed.
  struct Field {
    CString* value;
    int id;
    UINT empty;
  } fields[] = {{&m_strOld, IDC_PWD_OLD, 47489}, {&m_strNew, IDC_PWD_NEW, 47483}, {&m_strConfirm, IDC_PWD_CONFIRM, 47484}};
  for (const Field& f : fields) {
    if (f.value->IsEmpty()) {
      Ask(LoadSessionText(f.empty), MB_OK | MB_ICONWARNING);
      GetDlgItem(f.id)->SetFocus();
      return;
    }
  }
  if (!m_bExpired && !VornIsLogin()) {
    Ask(LoadSessionText(57602), MB_OK | MB_ICONWARNING);
    return;
  }
  for (const Field& f : fields) {
    f.value->Trim();
    if (f.value->IsEmpty()) {
      GetDlgItem(f.id)->SetFocus();
      Ask(LoadSessionText(f.empty), MB_OK | MB_ICONWARNING);
      return;
    }
  }
  if (m_strOld != m_strKnownOld) {
    GetDlgItem(IDC_PWD_OLD)->SetFocus();
    Ask(LoadSessionText(37069), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_strNew != m_strConfirm) {
    Ask(LoadSessionText(37072), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_strNew == m_strOld) {
    GetDlgItem(IDC_PWD_OLD)->SetFocus();
    Ask(LoadSessionText(47488), MB_OK | MB_ICONWARNING);
    return;
  }
  // The broker's length rule, where it gives both ends.
  int shortest = 0, longest = 0;
  if (GetLengthLimits(&shortest, &longest) && shortest != 0 && longest != 0 &&
      (m_strNew.GetLength() < shortest || m_strNew.GetLength() > longest)) {
    CString text;
    text.Format(LoadSessionText(47485), shortest, longest);
    Ask(text, MB_OK | MB_ICONWARNING);
    return;
  }
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  CString error;
  BOOL ok = Change(m_strNew, &error);
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  if (!ok) {
    Ask(error.IsEmpty() ? LoadSessionText(37196) : error, MB_OK | MB_ICONWARNING);
    return;
  }
  Ask(LoadSessionText(37197), MB_OK | MB_ICONINFORMATION);
  CUserSettings& us = GetUserSettings();
  us.m_strPassword = m_strNew;
  Finish(IDOK);
}

void CChangePwdDlg::OnCancel() { Finish(IDCANCEL); }

void CChangePwdDlg::Finish(int code) {
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}
