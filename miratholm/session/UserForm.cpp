/*
 * Hosts three page dialogs on one tab control and supplies the form base and list control that
 * pages build on. OnInitDialog creates the pages as separate dialogs, turns them into children,
 * lays them over the tab's display area and shows the selected one. Page maps a tab index to its
 * page for the layout, show and destroy loops, so its order must match the captions. Tab clicks
 * and callers both go through SelectTab, which keeps m_selected even before the window exists.
 */
#include "miratholm/session/UserForm.h"

#include <algorithm>

#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/UserAuthDlg.h"
#include "miratholm/session/UserUpDlg.h"
#include "miratholm/session/UserVerDlg.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kVornNotice = 0x46E;

void RegisterInfoTemplate() {
  // Registered once per process, at the first construction of the dialog.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 320, 252, ACP("使用者資訊"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_INFO_USER, "", 7, 6, 306, 9)
        .Control("SysTabControl32", IDC_INFO_TAB, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 4, 18, 312, 212)
        .PushButton(IDCANCEL, LoadSessionText(900), 263, 234, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_INFO), t) != FALSE;
  }();
  (void)registered;
}

// A page dialog made a child of the information dialog (its template is a pop-up form).
void MakeChild(CWnd* page, CWnd* parent) {
  // The style has to change from pop-up to child before SetParent, which does not adjust these
  // styles itself.
  page->ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME, WS_CHILD);
  ::SetParent(page->GetSafeHwnd(), parent->GetSafeHwnd());
}

}  // namespace

BOOL CUserForm::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  return TRUE;
}

void CSizedListCtrl::SetupColumns(const UINT* headerIds, int count, bool withCheckBoxes) {
  // The width of 60 is only a starting value until SizeColumns is called.
  for (int i = 0; i < count; ++i) InsertColumn(i, LoadSessionText(headerIds[i]), LVCFMT_LEFT, 60);
  SetExtendedStyle(withCheckBoxes ? 0x505 : 0x501);
}

void CSizedListCtrl::SizeColumns(bool fitHeaders) {
  CHeaderCtrl* header = GetHeaderCtrl();
  // Without a header control the count is 0 and nothing is resized.
  int columns = header != nullptr ? header->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) SetColumnWidth(c, fitHeaders ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE);
}

BEGIN_MESSAGE_MAP(CUserInfoDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, IDC_INFO_TAB, OnTabChange)
  ON_MESSAGE(kVornNotice, OnVornNotice)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CUserInfoDlg::CUserInfoDlg(CAppList* list, CWnd* pParent) : CDialog(IDD_USER_INFO, pParent), m_pList(list) {
  RegisterInfoTemplate();
}

CUserInfoDlg::~CUserInfoDlg() {
  // The window goes while the page objects still exist: members are destroyed only after this
  // body, and OnDestroy uses them.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CUserInfoDlg::CreateModeless(CWnd* pParent) { return CDialog::Create(IDD_USER_INFO, pParent); }

void CUserInfoDlg::UpdateUserText(const CString& name) {
  // Before the window exists the name is dropped, not remembered.
  if (GetSafeHwnd()) SetDlgItemText(IDC_INFO_USER, name);
}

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
    // MakeChild needs the page's window, so it follows the create calls; a page whose creation
    // failed is skipped here and in the other loops.
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr) MakeChild(page, this);
  }
  // Laid out after the tabs are inserted, because the display area depends on the tab row.
  LayoutPages();
  // Honours a SelectTab call made before the dialog was created; otherwise this is tab 0.
  ShowPage(m_selected);
  // Centred where its owner says: the session window names the main frame the user works in.
  CenterWindow();
  return TRUE;
}

BOOL CUserInfoDlg::SelectTab(int n) {
  if (n < 0 || n > 2) return FALSE;
  m_selected = n;
  if (m_tab.GetSafeHwnd() != nullptr) ShowPage(n);
  return TRUE;
}

void CUserInfoDlg::RunContinueOption() {
  // The option is cleared before any check, so it is used up even when the method returns early,
  // for instance during a running download.
  const int option = m_continue;
  m_continue = 0;
  if (option != 1 || !m_ver || !m_ver->GetSafeHwnd() || m_ver->IsDownloading()) return;
  SelectTab(2);
  m_ver->FillVersionList();
  auto* list = static_cast<CListCtrl*>(m_ver->GetDlgItem(IDC_VER_LIST));
  if (!list || list->GetItemCount() < 1) return;
  // Row 0 is selected before the action button's click is sent as a command, so the page handles
  // it as if the user had picked that row and pressed the button.
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_ver->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VER_ACTION, BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_ver->GetDlgItem(IDC_VER_ACTION)->GetSafeHwnd()));
}

// Hiding in place of the base class's EndDialog keeps the pages and the selected tab for the next
// showing.
void CUserInfoDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CUserInfoDlg::OnDestroy() {
  // Destroys only the page windows; the page objects stay until the dialog object itself goes.
  for (int i = 0; i < 3; ++i)
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr) page->DestroyWindow();
  CDialog::OnDestroy();
}

void CUserInfoDlg::LayoutPages() {
  // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has attached the tab
  // control.
  if (m_tab.GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_tab.GetWindowRect(&rc);
  ScreenToClient(&rc);
  // Shrinks the control's full rectangle to the area below its tabs, where the pages belong.
  m_tab.AdjustRect(FALSE, &rc);
  for (int i = 0; i < 3; ++i)
    // Above the tab control, which would paint over them.
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr)
      page->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
}

void CUserInfoDlg::ShowPage(int index) {
  m_selected = index;
  for (int i = 0; i < 3; ++i)
    if (CWnd* page = Page(i); page != nullptr && page->GetSafeHwnd() != nullptr)
      page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
  // SetCurSel sends no TCN_SELCHANGE, so this does not lead back into OnTabChange.
  if (m_tab.GetCurSel() != index) m_tab.SetCurSel(index);
}

void CUserInfoDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  SelectTab(m_tab.GetCurSel());
  *pResult = 0;
}

LRESULT CUserInfoDlg::OnVornNotice(WPARAM wParam, LPARAM lParam) {
  // The session window posts the answer only for the user's own version check.
  if (wParam != 5) return 0;
  // An answer that arrives before the version page exists is dropped.
  if (m_ver && m_ver->GetSafeHwnd() != nullptr) m_ver->OnVersionCheckResult(static_cast<int>(lParam));
  return 0;
}

void CUserInfoDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutPages();
}
