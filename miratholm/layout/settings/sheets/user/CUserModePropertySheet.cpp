/*
 * Edits a web pane's address and scroll-bar setting through a sheet with a single page. Opening
 * the dialog or restoring defaults runs ResetControls, which loads both controls from the working
 * copy; OnScroll and Commit carry the values back. The template is registered in the page's
 * constructor, before the sheet adds the page.
 */
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int { kAddr = 1121, kScroll = 1181 };
constexpr int kMode = 13;
// The address macro of the program's main page: such an address is the program's, not the user's.
constexpr const char* kMainPageMacro = "[WEB.MAINPAGE]";

void RegisterTemplate() {
  // The static initializer runs once, so further pages reuse the registered template.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 60, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("網址:"), 7, 11, 30, 8)
        .EditText(kAddr, 40, 9, 233, 12, ES_AUTOHSCROLL)
        .CheckBox(kScroll, ACP("顯示捲軸"), 40, 30, 80, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// ---- Page ----

BEGIN_MESSAGE_MAP(CUserGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1181, OnScroll)
END_MESSAGE_MAP()

CUserGeneralPage::CUserGeneralPage() : CModePropertyPage(IDD_USER_GENERAL_PAGE) { RegisterTemplate(); }

// Null when the working copy is of another type; callers then read and write nothing.
CUserPaneModeData* CUserGeneralPage::Data() const { return dynamic_cast<CUserPaneModeData*>(GetWorkingCopy()); }

void CUserGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAddr, m_edAddr);
  DDX_Control(pDX, kScroll, m_chkScroll);
}

BOOL CUserGeneralPage::OnInitDialog() {
  // The base call attaches the two controls that ResetControls fills, so it has to come first.
  CPropertyPage::OnInitDialog();
  ResetControls();
  return TRUE;
}

void CUserGeneralPage::OnPaint() { CPaintDC dc(this); }

void CUserGeneralPage::ResetControls() {
  CUserPaneModeData* d = Data();
  if (!d) return;
  m_addr = d->GetLinkAddr();
  m_edAddr.SetWindowText(m_addr);
  // Find returns -1 when the macro is absent, so a match at position 0 hides the edit too.
  m_edAddr.ShowWindow(m_addr.Find(kMainPageMacro) >= 0 ? SW_HIDE : SW_SHOW);
  m_chkScroll.SetCheck(d->GetShowScroll() ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CUserGeneralPage::Commit() {
  // The hidden edit still holds the macro address, which goes back as it was.
  m_edAddr.GetWindowText(m_addr);
  if (CUserPaneModeData* d = Data()) d->SetLinkAddr(m_addr);
  return TRUE;
}

void CUserGeneralPage::OnScroll() {
  if (CUserPaneModeData* d = Data()) d->SetShowScroll(m_chkScroll.GetCheck() == BST_CHECKED ? 1 : 0);
}

// ---- Sheet ----

CUserModePropertySheet::CUserModePropertySheet(CWnd* pPane) : TModePropertySheet(kKind, pPane, kMode, {}) {
  // The page is a member of the sheet and so lives as long as the sheet that refers to it.
  AddPage(&m_page);
}

CUserModePropertySheet::~CUserModePropertySheet() = default;

