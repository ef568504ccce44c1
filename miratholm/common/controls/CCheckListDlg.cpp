/*
 * Fills a check list from m_pairs and turns the rows still checked into the strings of
 * m_selection. Create runs OnInitDialog, so the pairs must be in place before it and stay
 * unchanged while the dialog is open. OK, Cancel and closing all end in Finish, which destroys the
 * window and then tells the parent.
 */
#include "miratholm/common/controls/CCheckListDlg.h"

#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
// The dialog's layout, registered once under its resource number.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 160, 150, ACP("選擇"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .ListBox(IDC_CHECKLIST_LIST, 7, 7, 146, 112, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
        .DefPushButton(IDOK, ACP("確定"), 49, 127, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 103, 127, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_CHECKLIST), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

BEGIN_MESSAGE_MAP(CCheckListDlg, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CCheckListDlg::CCheckListDlg() : CDialog(IDD_CHECKLIST) {}

BOOL CCheckListDlg::Create(CWnd* parent) {
  RegisterTemplate();
  m_pParent = parent;
  if (!CDialog::Create(IDD_CHECKLIST, parent)) return FALSE;
  ShowWindow(SW_SHOW);
  CenterWindow();
  return TRUE;
}

void CCheckListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHECKLIST_LIST, m_list);
}

BOOL CCheckListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.ResetContent();
  // A last label without a value is ignored.
  for (int i = 0; i + 1 < m_pairs.GetSize(); i += 2) {
    if (m_pairs[i].IsEmpty() || m_pairs[i + 1].IsEmpty()) continue;
    int item = m_list.AddString(m_pairs[i]);
    if (item < 0) continue;
    // The row remembers its pair, since skipped pairs shift the rows: a label at index 4 stores 2,
    // and OnOK reads m_pairs[4] and m_pairs[5] back.
    m_list.SetItemData(item, static_cast<DWORD_PTR>(i / 2));
    m_list.SetCheck(item, 1);
  }
  return TRUE;
}

void CCheckListDlg::OnOK() {
  m_selection.RemoveAll();
  for (int item = 0; item < m_list.GetCount(); ++item) {
    if (m_list.GetCheck(item) != 1) continue;
    int pair = static_cast<int>(m_list.GetItemData(item));
    m_selection.Add(m_pairs[2 * pair] + ";" + m_pairs[2 * pair + 1]);
  }
  Finish();
}

void CCheckListDlg::OnCancel() {
  m_selection.RemoveAll();
  Finish();
}

void CCheckListDlg::OnClose() { OnCancel(); }

void CCheckListDlg::Finish() {
  CWnd* parent = m_pParent;
  // The handle is taken before the window goes. The message is posted, not sent, so the parent
  // handles it after this call has returned and can then delete the object.
  HWND hParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  DestroyWindow();
  if (hParent != nullptr) ::PostMessage(hParent, WM_COMMAND, ID_CHECKLIST_CLOSED, 0);
}
