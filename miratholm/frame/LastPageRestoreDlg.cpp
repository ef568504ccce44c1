#include "miratholm/frame/LastPageRestoreDlg.h"

#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
void RegisterRestoreTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 220, 150, ACP("開啟上次的頁面"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Font(9, "MS Shell Dlg")
      .Control("LISTBOX", CLastPageRestoreDlg::kList, "",
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 7, 7, 206, 116)
      .DefPushButton(IDOK, ACP("確定"), 109, 129, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 163, 129, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kLastPageRestoreDialog), t);
}
}  // namespace

CLastPageRestoreDlg::CLastPageRestoreDlg() : CDialog(kLastPageRestoreDialog, nullptr) { RegisterRestoreTemplate(); }

BOOL CLastPageRestoreDlg::Show(CWnd* pParent) {
  m_pOwner = pParent;
  if (!Create(kLastPageRestoreDialog, pParent)) return FALSE;
  CenterWindow(pParent);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CLastPageRestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_listed.clear();
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i].first.IsEmpty() || m_pages[i].second.IsEmpty()) continue;
    const int at = m_list.AddString(m_pages[i].first);
    m_list.SetCheck(at, 1);
    m_listed.push_back(i);
  }
  return TRUE;
}

void CLastPageRestoreDlg::OnOK() {
  m_chosen.clear();
  for (size_t line = 0; line < m_listed.size(); ++line)
    if (m_list.GetCheck(static_cast<int>(line)) == 1) {
      const auto& page = m_pages[m_listed[line]];
      m_chosen.push_back(page.first + ";" + page.second);
    }
  ShowWindow(SW_HIDE);
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(WM_COMMAND, kCmdOpenLastUrls, 0);
}

// Cancel reopens nothing; the owner still hears of the end so that it takes the dialog away.
void CLastPageRestoreDlg::OnCancel() {
  m_chosen.clear();
  ShowWindow(SW_HIDE);
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(WM_COMMAND, kCmdOpenLastUrls, 0);
}
