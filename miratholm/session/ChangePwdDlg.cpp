#include "miratholm/session/ChangePwdDlg.h"

#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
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
    DialogTemplate t(0, 0, 200, 116, LoadSessionText(37308), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_PWD_NOTICE, "", 8, 6, 184, 10)
        .LText(IDC_PWD_RULE, "", 8, 18, 92, 10)
        .LText(6961, LoadSessionText(47490), 8, 34, 70, 10)
        .EditText(IDC_PWD_OLD, 82, 32, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .LText(6962, LoadSessionText(47491), 8, 52, 70, 10)
        .EditText(IDC_PWD_NEW, 82, 50, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .LText(6963, LoadSessionText(37311), 8, 70, 70, 10)
        .EditText(IDC_PWD_CONFIRM, 82, 68, 110, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .DefPushButton(IDOK, LoadSessionText(900), 82, 92, 54, 14)
        .PushButton(IDCANCEL, LoadSessionText(901), 138, 92, 54, 14);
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
  m_editOld.SubclassDlgItem(IDC_PWD_OLD, this);
  m_editNew.SubclassDlgItem(IDC_PWD_NEW, this);
  m_editConfirm.SubclassDlgItem(IDC_PWD_CONFIRM, this);
  m_editOld.SetLimitText(16);
  m_editNew.SetLimitText(12);
  m_editConfirm.SetLimitText(12);
  for (CBalloonEdit* edit : {&m_editOld, &m_editNew, &m_editConfirm}) {
    edit->SetContent(LoadSessionText(47486));
    edit->SetTitle(LoadSessionText(47487));
    edit->SetTimeout(10000);
  }
  // The notice: a trade service that holds its login for a change says so in red; a login
  // refused for an expired password names that.
  CWnd* notice = GetDlgItem(IDC_PWD_NOTICE);
  m_bNoticeShown = m_nNotice != 0 || m_bExpired;
  if (m_bNoticeShown) notice->SetWindowText(LoadSessionText(m_nNotice != 0 ? 37064 : 37051));
  notice->ShowWindow(m_bNoticeShown ? SW_SHOW : SW_HIDE);
  notice->EnableWindow(m_bNoticeShown);
  // The service's length rule, where it gives both ends.
  CWnd* rule = GetDlgItem(IDC_PWD_RULE);
  int shortest = 0, longest = 0;
  const BOOL ruled = GetLengthLimits(&shortest, &longest) && shortest != 0 && longest != 0;
  if (ruled) {
    CString text;
    text.Format(LoadSessionText(38141), shortest, longest);
    rule->SetWindowText(text);
    CRect rc;
    rule->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.right = 2 * rc.right;
    rule->MoveWindow(&rc, FALSE);
  }
  rule->ShowWindow(ruled ? SW_SHOW : SW_HIDE);
  rule->EnableWindow(ruled);
  StackShownRows();
  CenterWindow();
  GetDlgItem(IDC_PWD_OLD)->SetFocus();
  return FALSE;
}

BEGIN_MESSAGE_MAP(CChangePwdDlg, CDialog)
  ON_WM_CTLCOLOR()
  ON_WM_MOVE()
END_MESSAGE_MAP()

void CChangePwdDlg::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  for (CBalloonEdit* edit : {&m_editOld, &m_editNew, &m_editConfirm})
    if (edit->GetSafeHwnd() != nullptr) edit->HideBalloon();
}

HBRUSH CChangePwdDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (m_bNoticeShown && pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_PWD_NOTICE) pDC->SetTextColor(RGB(255, 0, 0));
  return brush;
}

void CChangePwdDlg::StackShownRows() {
  // The rows in their resource order; the gap below a row is the one the resource gives it.
  const std::vector<std::vector<int>> rows = {{IDC_PWD_NOTICE}, {IDC_PWD_RULE},         {6961, IDC_PWD_OLD},
                                              {6962, IDC_PWD_NEW}, {6963, IDC_PWD_CONFIRM}, {IDOK, IDCANCEL}};
  auto top = [this](int id) {
    CRect rc;
    GetDlgItem(id)->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.top;
  };
  std::vector<int> tops;
  for (const auto& row : rows) tops.push_back(top(row[0]));
  int y = tops[0];
  for (size_t i = 0; i < rows.size(); ++i) {
    if ((GetDlgItem(rows[i][0])->GetStyle() & WS_VISIBLE) == 0) continue;
    const int dy = y - tops[i];
    for (int id : rows[i]) {
      CWnd* w = GetDlgItem(id);
      CRect rc;
      w->GetWindowRect(&rc);
      ScreenToClient(&rc);
      rc.OffsetRect(0, dy);
      w->MoveWindow(&rc, FALSE);
    }
    y = tops[i] + dy + (i + 1 < rows.size() ? tops[i + 1] - tops[i] : 0);
  }
  // What the hidden rows left free comes off the dialog's height.
  const int unused = tops.back() - top(IDOK);
  if (unused > 0) {
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() - unused, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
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
  const CString done = LoadSessionText(37197);
  Ask(done, MB_OK | MB_ICONINFORMATION);
  GoxMainLog()(GOXLOG_INFO).Write("ERRID = %d, strErr = %s", 37197, done.GetString());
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
