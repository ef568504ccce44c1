#include "miratholm/session/UserForm.h"

#include <algorithm>

#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/UserAuthDlg.h"
#include "miratholm/session/UserUpDlg.h"
#include "miratholm/session/UserVerDlg.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kVornNotice = 0x46E;

void RegisterInfoTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 320, 220, LoadSessionText(37095), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg").Control("SysTabControl32", IDC_INFO_TAB, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 4, 4, 312, 212);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_INFO), t) != FALSE;
  }();
  (void)registered;
}

// A page dialog made a child of the information dialog (its template is a pop-up form).
void MakeChild(CWnd* page, CWnd* parent) {
  page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME, WS_CHILD);
  ::SetParent(page->GetSafeHwnd(), parent->GetSafeHwnd());
}

}  // namespace

BOOL CUserForm::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  return TRUE;
}

void CSizedListCtrl::SetupColumns(const UINT* headerIds, int count, bool withCheckBoxes) {
  for (int i = 0; i < count; ++i) InsertColumn(i, LoadSessionText(headerIds[i]), LVCFMT_LEFT, 60);
  SetExtendedStyle(withCheckBoxes ? 0x505 : 0x501);
}

void CSizedListCtrl::SizeColumns(bool fitHeaders) {
  CHeaderCtrl* header = GetHeaderCtrl();
  int columns = header != nullptr ? header->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) SetColumnWidth(c, fitHeaders ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE);
}

BEGIN_MESSAGE_MAP(CUserInfoDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, IDC_INFO_TAB, OnTabChange)
  ON_MESSAGE(kVornNotice, OnVornNotice)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CUserInfoDlg::CUserInfoDlg(CAppList* list, CWnd* pParent) : CDialog(IDD_USER_INFO, pParent), m_pList(list) {
  RegisterInfoTemplate();
}

CUserInfoDlg::~CUserInfoDlg() = default;

CWnd* CUserInfoDlg::Page(int index) const {
  switch (index) {
    case 0: return m_auth.get();
    case 1: return m_up.get();
    case 2: return m_ver.get();
    default: return nullptr;
  }
}

BOOL CUserInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tab.SubclassDlgItem(IDC_INFO_TAB, this);
  m_auth = std::make_unique<CUserAuthDlg>(this);
  m_up = std::make_unique<CUserUpDlg>(m_pList, this);
  m_ver = std::make_unique<CUserVerDlg>(m_pList, this);
  m_auth->CreatePage(this);
  m_up->CreateModeless(this);
  m_ver->CreateModeless(this);
  const UINT captions[] = {37095, 37096, 37097};
  for (int i = 0; i < 3; ++i) {
    m_tab.InsertItem(i, LoadSessionText(captions[i]));
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr) MakeChild(page, this);
  }
  LayoutPages();
  ShowPage(0);
  return TRUE;
}

void CUserInfoDlg::LayoutPages() {
  if (m_tab.GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_tab.GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_tab.AdjustRect(FALSE, &rc);
  for (int i = 0; i < 3; ++i)
    // Above the tab control, which would paint over them.
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr)
      page->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
}

void CUserInfoDlg::ShowPage(int index) {
  for (int i = 0; i < 3; ++i)
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr)
      page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
  if (m_tab.GetCurSel() != index) m_tab.SetCurSel(index);
}

void CUserInfoDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  ShowPage(m_tab.GetCurSel());
  *pResult = 0;
}

LRESULT CUserInfoDlg::OnVornNotice(WPARAM wParam, LPARAM lParam) {
  if (wParam == 5 && m_ver && m_ver->GetSafeHwnd() != nullptr) m_ver->OnVersionCheckResult(static_cast<int>(lParam));
  return 0;
}

void CUserInfoDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutPages();
}
