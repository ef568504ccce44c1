#include "miratholm/panes/wizard/CWizUserLinkPage.h"

#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("網址:"), 7, 11, 30, 8)
        .EditText(CWizUserLinkPage::kAddr, 40, 9, 233, 12, ES_AUTOHSCROLL)
        .CheckBox(CWizUserLinkPage::kScroll, ACP("顯示捲軸"), 40, 30, 80, 10)
        .Control("Static", CWizUserLinkPage::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", CWizUserLinkPage::kDivider, "", WS_CHILD, 2, 50, 1, 60);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizUserLinkPage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizUserLinkPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizUserLinkPage::kScroll, OnShowScroll)
END_MESSAGE_MAP()

CWizUserLinkPage::CWizUserLinkPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplate(); }

void CWizUserLinkPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CUserPaneModeData*>(data);
  if (!d) return;
  m_addr = d->GetLinkAddr();
  m_nShowScroll = d->GetShowScroll();
}

void CWizUserLinkPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CUserPaneModeData*>(data);
  if (!d) return;
  if (m_edAddr.GetSafeHwnd()) m_edAddr.GetWindowText(m_addr);
  d->SetLinkAddr(m_addr);
  d->SetShowScroll(m_nShowScroll);
}

void CWizUserLinkPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAddr, m_edAddr);
  DDX_Control(pDX, kScroll, m_chkScroll);
}

BOOL CWizUserLinkPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

void CWizUserLinkPage::ResetControls() {
  if (!m_edAddr.GetSafeHwnd()) return;
  m_edAddr.SetWindowText(m_addr);
  m_chkScroll.SetCheck(m_nShowScroll ? BST_CHECKED : BST_UNCHECKED);
}

void CWizUserLinkPage::OnShowScroll() { m_nShowScroll = m_chkScroll.GetCheck() == BST_CHECKED ? 1 : 0; }

// A line through the centre of the hidden divider.
void CWizUserLinkPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}
