#include "miratholm/session/UserUpDlg.h"

#include "miratholm/session/LoginDlg.h"
#include "platform/user/dialogtemplate.h"

namespace {
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 180, LoadSessionText(37330), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_UP_LIST, "", 7, 7, 120, 166)
        .EditText(IDC_UP_SUMMARY, 133, 7, 160, 166, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_SOFTWARE), t) != FALSE;
  }();
  (void)registered;
}

// The caret at the end of the edit's text, nothing selected.
void CaretToEnd(CWnd* edit) {
  int end = edit->GetWindowTextLength();
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(end), end);
}

void Append(CWnd* edit, const CString& text) {
  CaretToEnd(edit);
  edit->SendMessage(EM_SCROLLCARET, 0, 0);
  edit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}
}  // namespace

BEGIN_MESSAGE_MAP(CAppMenuListBox, CXTMenuListBox)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CAppMenuListBox::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(0x80, 0x80, 0x80));
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0xFF, 0xFF, 0xFF));
  for (int i = 0; i < GetCount(); ++i) {
    CRect r = GetItemRect(i);
    CRect t(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    dc.DrawText(m_items[static_cast<size_t>(i)].text, t, DT_CENTER | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  dc.SelectObject(old);
}

BEGIN_MESSAGE_MAP(CUserUpDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(XTWM_OUTBAR_NOTIFY, OnItemNotify)
END_MESSAGE_MAP()

CUserUpDlg::CUserUpDlg(const CAppList* list, CWnd* pParent) : CDialog(IDD_USER_SOFTWARE, pParent), m_pList(list) {
  RegisterTemplate();
}

BOOL CUserUpDlg::CreateModeless(CWnd* pParent) {
  if (!CDialog::Create(IDD_USER_SOFTWARE, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CUserUpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillProgramList();
  FillSummary();
  // The focus goes to the list, so the summary keeps its caret at the end and nothing selected.
  if (m_programs.GetSafeHwnd() != nullptr) m_programs.SetFocus();
  return FALSE;
}

BOOL CUserUpDlg::FillProgramList() {
  CRect rect(0, 0, 0, 0);
  if (CWnd* placeholder = GetDlgItem(IDC_UP_LIST)) {
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    placeholder->DestroyWindow();
  }
  if (!m_programs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, IDC_UP_LIST)) return FALSE;
  m_programs.SetTheme(2);
  if (m_pList == nullptr) return FALSE;
  for (const auto& [id, item] : m_pList->Items()) {
    if (item->m_nAvailable <= 0) continue;
    CString text;
    text.Format("%s\n%s: %s\n%s: %s", item->m_strName.GetString(), LoadSessionText(37105).GetString(),
                item->m_strVersion.GetString(), LoadSessionText(37106).GetString(), item->m_strInstallDate.GetString());
    int index = m_programs.AddMenuItem(static_cast<UINT>(-1), text, 1);
    m_programs.SetItemData(index, reinterpret_cast<DWORD_PTR>(item.get()));
  }
  return TRUE;
}

void CUserUpDlg::FillSummary() {
  CWnd* edit = GetDlgItem(IDC_UP_SUMMARY);
  if (edit == nullptr) return;
  CString version = LoadSessionText(37105);
  for (int i = 0; i < m_programs.GetCount(); ++i) {
    const auto* item = reinterpret_cast<const CAppItem*>(m_programs.GetItemData(i));
    if (item == nullptr) continue;
    CString line;
    line.Format("%s: \r\n", item->m_strName.GetString());
    Append(edit, line);
    for (const auto& [first, second] : item->m_history) {
      line.Format("%s: %s ( %s )\r\n", version.GetString(), second.GetString(), first.GetString());
      Append(edit, line);
    }
    line.Format("%s: %s ( %s )\r\n\r\n", version.GetString(), item->m_strVersion.GetString(),
                item->m_strInstallDate.GetString());
    Append(edit, line);
  }
}

void CUserUpDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (CWnd* edit = GetDlgItem(IDC_UP_SUMMARY)) {
    CaretToEnd(edit);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
}
