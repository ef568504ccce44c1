/*
 * Lets the user tick entries of a list and keeps the outcome in m_items rather than in the
 * control. OnInitDialog fills the list from m_items, each check change rebuilds m_items from the
 * list, and OnOK and GetCheckedItems read only m_items, so the answer is still there once the
 * window is gone.
 */
#include "miratholm/panes/signals/CSourceCheckListDlg.h"

#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 150, 110, ACP("觸發來源"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    // CCheckListBox draws its own boxes, so the list box must be owner-drawn, and it needs
    // LBS_HASSTRINGS to keep the texts that OnCheckChange reads back.
    t.Font(9, "MS Shell Dlg")
        .ListBox(CSourceCheckListDlg::kIdList, 7, 7, 136, 72,
                 LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
        .DefPushButton(IDOK, ACP("確定"), 39, 88, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 93, 88, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CSourceCheckListDlg::IDD), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSourceCheckListDlg, CDialog)
  ON_CLBN_CHKCHANGE(CSourceCheckListDlg::kIdList, OnCheckChange)
END_MESSAGE_MAP()

CSourceCheckListDlg::CSourceCheckListDlg(CWnd* pParent) : CDialog(IDD, pParent) { RegisterTemplate(); }

// Given A ticked, B not ticked and C disabled, an untouched dialog answers A true and B false.
// Once the user has ticked B as well, it answers A true and B true.
void CSourceCheckListDlg::GetCheckedItems(std::vector<std::pair<CString, bool>>& out) const {
  out.clear();
  for (const Item& item : m_items)
    if (item.second != -1) out.emplace_back(item.first, item.second != 0);
}

void CSourceCheckListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_list);
}

BOOL CSourceCheckListDlg::OnInitDialog() {
  // The base class runs DoDataExchange, which attaches m_list to the control, so the list can only
  // be filled after it.
  CDialog::OnInitDialog();
  m_list.ResetContent();
  for (const Item& item : m_items) {
    const int at = m_list.AddString(item.first);
    // A negative index is an AddString error, and there is no entry whose state could be set.
    if (at < 0) continue;
    if (item.second == -1)
      m_list.Enable(at, FALSE);
    else
      m_list.SetCheck(at, item.second);
  }
  return TRUE;
}

// From the first change on, the items are the ticked entries alone.
void CSourceCheckListDlg::OnCheckChange() {
  m_items.clear();
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const int check = m_list.GetCheck(i);
    // Disabled entries were never given a check by OnInitDialog, so they drop out here with the
    // unticked ones.
    if (check == 0) continue;
    CString text;
    m_list.GetText(i, text);
    m_items.emplace_back(text, check);
  }
}

void CSourceCheckListDlg::OnOK() {
  bool ticked = false;
  for (const Item& item : m_items) ticked = ticked || (item.second != -1 && item.second != 0);
  if (!m_items.empty() && ticked) {
    BringWindowToTop();
    CDialog::OnOK();
    return;
  }
  // Leaving without the base class's OnOK is what keeps the dialog open. The handler is optional
  // and its result is not used.
  if (m_fnNoSelection) m_fnNoSelection();
}
