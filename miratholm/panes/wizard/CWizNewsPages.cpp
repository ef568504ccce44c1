/*
 * Lets the user set how the news pane looks, with a dialog template built in code and registered
 * before the first page object is finished. LoadFromModeData fills the member values,
 * ResetControls shows them once the controls are bound, the handlers change them, and
 * SaveToModeData copies them to a settings object. The detail window has no control of its own:
 * OnTypeRadio derives it from the checked layout, both on a click and at the end of ResetControls.
 */
#include "miratholm/panes/wizard/CWizNewsPages.h"

#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;

// First of three consecutive string ids: entry i of the speed list shows kSpeedNames + i.
constexpr UINT kSpeedNames = 44002;  // slow, middle, fast

// The local static makes the registration run once per process, however many pages are
// constructed.
void RegisterTemplates() {
  static const bool registered = [] {
    using P = CWizNewsDisplayPage;
    // The kSeparator label has no text: OnInitDialog hides it, and OnPaint passes its id to
    // DrawGroupSeparator.
    DialogTemplate d(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    d.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("版面:"), 7, 9, 40, 8)
        .RadioButton(P::kHeadlines, ACP("新聞標題"), 17, 22, 90, 10, WS_GROUP)
        .RadioButton(P::kWithStory, ACP("標題與內容"), 17, 36, 90, 10)
        .RadioButton(P::kTicker, ACP("跑馬燈"), 17, 50, 60, 10)
        .LText(-1, ACP("速度:"), 84, 51, 24, 8)
        .ComboBox(P::kSpeed, 110, 49, 60, 80, kList)
        .LText(P::kSeparator, "", 7, 68, 266, 8)
        .LText(-1, ACP("字型大小:"), 7, 82, 40, 8)
        .ComboBox(P::kFontSize, 48, 80, 50, 120, kList)
        .LText(-1, ACP("文字:"), 108, 82, 24, 8)
        .ComboBox(P::kTextFace, 132, 80, 80, 120, kList)
        .CheckBox(P::kShowTitle, ACP("顯示標題列"), 7, 100, 90, 10);
    AddFrame(d);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), d) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizNewsDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizNewsDisplayPage::kTicker, OnTypeRadio)
  ON_BN_CLICKED(CWizNewsDisplayPage::kHeadlines, OnTypeRadio)
  ON_BN_CLICKED(CWizNewsDisplayPage::kWithStory, OnTypeRadio)
  ON_BN_CLICKED(CWizNewsDisplayPage::kShowTitle, OnShowTitle)
  ON_CBN_SELCHANGE(CWizNewsDisplayPage::kSpeed, OnSpeed)
  ON_CBN_SELCHANGE(CWizNewsDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizNewsDisplayPage::kTextFace, OnTextFace)
END_MESSAGE_MAP()

CWizNewsDisplayPage::CWizNewsDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// For null or another kind of settings the cast gives null, and the working values stay as they
// are.
void CWizNewsDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CNewsModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_nSpeed = d->m_nSpeed;
  m_nType = d->GetType();
  m_nShowDetailWnd = d->m_nShowDetailWnd;
  m_nShowTitle = d->m_nShowTitle;
  m_strTextFace = d->GetTextFontFace();
}

// Writes the members and reads no control, so a page whose window was not created gives back what
// it loaded.
void CWizNewsDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CNewsModeData*>(data);
  if (!d) return;
  d->SetType(m_nType);
  d->m_nShowDetailWnd = m_nShowDetailWnd;
  d->m_nSpeed = m_nSpeed;
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->m_nShowTitle = m_nShowTitle;
}

void CWizNewsDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kTicker, m_rdTicker);
  DDX_Control(pDX, kHeadlines, m_rdHeadlines);
  DDX_Control(pDX, kWithStory, m_rdWithStory);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kSpeed, m_cbSpeed);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
}

// The base call binds the controls through DoDataExchange, so it has to come before ResetControls,
// which returns at once while the face list has no window.
BOOL CWizNewsDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  if (CWnd* separator = GetDlgItem(kSeparator)) separator->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

// CPaintDC also validates the update region; without it Windows would keep sending WM_PAINT.
void CWizNewsDisplayPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
  PaintDivider(dc, this);
}

void CWizNewsDisplayPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace});
  CheckButton(m_rdHeadlines, m_nType == 1);
  CheckButton(m_rdWithStory, m_nType == 2);
  CheckButton(m_rdTicker, m_nType == 3);
  m_cbSpeed.ResetContent();
  for (UINT i = 0; i < 3; ++i) m_cbSpeed.AddString(SheetString(kSpeedNames + i));
  // SetCurSel sends no CBN_SELCHANGE, so OnSpeed does not run and m_nSpeed keeps a value the list
  // cannot show: a stored 4 shows the middle entry and is still saved as 4.
  m_cbSpeed.SetCurSel(NewsSpeedIndex(m_nSpeed));
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_nFontSize);
  CFontMgr2* fonts = GetFontMgr();
  SelectFace(m_cbTextFace, m_strTextFace, fonts ? fonts->GetSystemFaceName() : CString());
  CheckButton(m_chkShowTitle, m_nShowTitle != 0);
  // The detail window follows the layout from here on, whatever was stored with it.
  OnTypeRadio();
}

// The speed is the ticker's alone; with no layout checked (a stored type off 1..3) nothing
// changes, so the type and detail window are written back as they came.
void CWizNewsDisplayPage::OnTypeRadio() {
  if (ButtonChecked(m_rdHeadlines)) {
    m_nType = 1;
    m_nShowDetailWnd = 0;
    m_cbSpeed.EnableWindow(FALSE);
  } else if (ButtonChecked(m_rdWithStory)) {
    m_nType = 2;
    // A stored type 2 with detail window 0 gets 1 here as soon as the page is shown, without a
    // click.
    m_nShowDetailWnd = 1;
    m_cbSpeed.EnableWindow(FALSE);
  } else if (ButtonChecked(m_rdTicker)) {
    m_nType = 3;
    m_nShowDetailWnd = 0;
    m_cbSpeed.EnableWindow(TRUE);
  }
}

void CWizNewsDisplayPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }

// List entries 0 to 2 stand for speeds 1 to 3, so picking the last entry stores 3. With no
// selection GetCurSel gives -1 and the speed stays.
void CWizNewsDisplayPage::OnSpeed() {
  const int at = m_cbSpeed.GetCurSel();
  if (at >= 0 && at <= 2) m_nSpeed = at + 1;
}

void CWizNewsDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizNewsDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
