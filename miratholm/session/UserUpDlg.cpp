#include "miratholm/session/UserUpDlg.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/LoginDlg.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"

namespace {
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 180, LoadSessionText(37330), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_UP_LIST, "", 7, 7, 120, 146)
        .EditText(IDC_UP_SUMMARY, 133, 7, 160, 146, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_UP_MESSAGE, LoadSessionText(37331), 213, 159, 80, 15);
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

BEGIN_MESSAGE_MAP(CUserUpDlg, CUserForm)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(XTWM_OUTBAR_NOTIFY, OnItemNotify)
  ON_BN_CLICKED(IDC_UP_MESSAGE, OnShowVersionMessage)
  ON_NOTIFY(PGN_CALCSIZE, IDC_UP_PAGER, OnPagerCalcSize)
  ON_NOTIFY(PGN_SCROLL, IDC_UP_PAGER, OnPagerScroll)
END_MESSAGE_MAP()

CUserUpDlg::CUserUpDlg(const CAppList* list, CWnd* pParent) : CUserForm(IDD_USER_SOFTWARE, pParent), m_pList(list) {
  RegisterTemplate();
}

BOOL CUserUpDlg::CreateModeless(CWnd* pParent) {
  if (!CDialog::Create(IDD_USER_SOFTWARE, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CUserUpDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_UP_MESSAGE, m_btnMessage);
}

BOOL CUserUpDlg::OnInitDialog() {
  CUserForm::OnInitDialog();
  m_btnMessage.ShowWindow(SW_SHOW);
  m_btnMessage.EnableWindow(TRUE);
  SetResize(IDC_UP_SUMMARY, CXTResizeRect(0, 0, 1, 1));
  // The button below the summary keeps its place under it.
  SetResize(IDC_UP_MESSAGE, CXTResizeRect(1, 1, 1, 1));
  FillProgramList();
  if (m_pager.GetSafeHwnd() != nullptr) SetResize(IDC_UP_PAGER, CXTResizeRect(0, 0, 0, 1));
  FillSummary();
  // The focus goes to the list, so the summary keeps its caret at the end and nothing selected.
  if (m_programs.GetSafeHwnd() != nullptr) m_programs.SetFocus();
  return FALSE;
}

BOOL CUserUpDlg::FillProgramList() {
  // The placeholder gives the place of the pager; the list inside it starts at its origin.
  CRect place(0, 0, 0, 0), rect(0, 0, 0, 0);
  if (CWnd* placeholder = GetDlgItem(IDC_UP_LIST)) {
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    rect.SetRect(0, 0, place.Width(), place.Height());
    placeholder->DestroyWindow();
  }
  if (!m_pager.Create(WS_CHILD | WS_VISIBLE | PGS_VERT, place, this, IDC_UP_PAGER)) return FALSE;
  if (!m_programs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, &m_pager, IDC_UP_LIST)) return FALSE;
  m_programs.SetTheme(2);
  m_programs.SetOwner(this);
  if (m_pList == nullptr) return FALSE;
  for (const auto& [id, item] : m_pList->Items()) {
    if (item->m_nAvailable <= 0) continue;
    CString text;
    text.Format("%s\n%s: %s\n%s: %s", item->m_strName.GetString(), LoadSessionText(37105).GetString(),
                item->m_strVersion.GetString(), LoadSessionText(37106).GetString(), item->m_strInstallDate.GetString());
    int index = m_programs.AddMenuItem(static_cast<UINT>(-1), text, 1);
    m_programs.SetItemData(index, reinterpret_cast<DWORD_PTR>(item.get()));
  }
  m_pager.SetChild(m_programs.GetSafeHwnd());
  m_pager.SetButtonSize(15);
  m_pager.SetBorder(0);
  return TRUE;
}

void CUserUpDlg::OnPagerCalcSize(NMHDR* pNMHDR, LRESULT* pResult) {
  // Three text lines and an icon's height per program.
  auto* size = reinterpret_cast<NMPGCALCSIZE*>(pNMHDR);
  if (size->dwFlag == PGF_CALCHEIGHT) size->iHeight = m_programs.GetCount() * ::GetSystemMetrics(SM_CYICON) * 3;
  *pResult = 0;
}

void CUserUpDlg::OnShowVersionMessage() {
  CString url, text;
  int width = 0, height = 0;
  if (CDealMgr* deal = DealMgr()) deal->GetHtmlTextMessage(deal->GetActServiceTSID(), 10006, "VersionMsg", url, text, &width, &height);
  // A browser that does not start is not reported.
  if (ICommonHost* host = GetCommonHost()) host->OpenUrlInExplorer(url, CString(), LoadSessionText(37093), CString());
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
  CUserForm::OnShowWindow(bShow, nStatus);
  if (CWnd* edit = GetDlgItem(IDC_UP_SUMMARY)) {
    CaretToEnd(edit);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
}
