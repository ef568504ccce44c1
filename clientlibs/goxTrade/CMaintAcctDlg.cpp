/*
 * Shows the account list from a dialog template built in code and turns the selected row back into
 * an account index. Row 0 is the "none" entry, so account i sits at row i + 1; OnInitDialog and
 * OnOK must agree on that shift.
 */
#include "clientlibs/goxTrade/CMaintAcctDlg.h"

#include <utility>

#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 180, 150, ACP("維護帳號設定"));
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("連線後先顯示此帳號的下單匣:"), 7, 7, 166, 9)
      .ListBox(CMaintAcctDlg::kIdList, 7, 19, 166, 104, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
      .DefPushButton(IDOK, ACP("確定"), 69, 129, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 123, 129, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CMaintAcctDlg::IDD), t);
}

}  // namespace

CMaintAcctDlg::CMaintAcctDlg(CWnd* parent, std::vector<CString> texts, int current)
    : CDialog(IDD, parent), m_texts(std::move(texts)), m_chosen(current) {
  // Must run before DoModal, which looks the template up by IDD.
  RegisterTemplate();
}

BOOL CMaintAcctDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kIdList, this);
  m_list.AddString(ACP("不指定"));
  for (const CString& text : m_texts) m_list.AddString(text);
  m_list.SetCurSel(m_chosen + 1);
  return TRUE;
}

void CMaintAcctDlg::OnOK() {
  const int sel = m_list.GetCurSel();
  // Without a selection GetCurSel gives -1, which ends as none, just like row 0.
  m_chosen = sel > 0 ? sel - 1 : -1;
  CDialog::OnOK();
}

BOOL CMaintAcctDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kIdList && HIWORD(wParam) == LBN_DBLCLK) {
    // Takes the same path as the OK button, so the choice is stored before the dialog closes.
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
