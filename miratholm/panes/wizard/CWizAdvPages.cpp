/*
 * Edits the advance/decline settings on two wizard pages without touching the settings object
 * until they are saved. On both pages LoadFromModeData copies the settings into members,
 * OnInitDialog calls ResetControls to show them, and the change handlers copy edits back into the
 * members, which SaveToModeData writes out. Controls are usable only once DoDataExchange has
 * attached them, so ResetControls does nothing before that. The type page also ties chart type and
 * overlap to the series.
 */
#include "miratholm/panes/wizard/CWizAdvPages.h"

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;

// Ids run on from here, one per series: series n takes 44005 + n - 1, so series 10 uses 44014.
constexpr UINT kSeriesNames = 44005;  // series 1..10

// Tells ResetControls and OnSeriesChange when to force the type to 2 and the overlap to 0.
bool BarsOnly(int series) { return series == 11 || series == 12; }

// The function-local static runs the lambda once, whichever page is constructed first; later calls
// skip it.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate type(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    type.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("統計:"), 7, 9, 40, 8)
        .ComboBox(CWizAdvTypePage::kSeries, 48, 7, 110, 160, kList)
        .CheckBox(CWizAdvTypePage::kOverlap, ACP("疊加指數"), 166, 8, 80, 10)
        .RadioButton(CWizAdvTypePage::kType1, ACP("線圖"), 48, 26, 50, 10, WS_GROUP)
        .RadioButton(CWizAdvTypePage::kType2, ACP("柱狀圖"), 104, 26, 50, 10)
        .LText(-1, ACP("線寬:"), 7, 44, 40, 8)
        .ComboBox(CWizAdvTypePage::kLineWidth, 48, 42, 50, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    AddFrame(type);
    DialogTemplate font(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    font.Font(9, "MS Shell Dlg").CheckBox(CWizAdvFontPage::kShowTitle, ACP("顯示標題列"), 7, 8, 80, 10);
    // Ids 1242 and 1243 also serve the series and line width on the other page; each page is a
    // dialog of its own, so they do not clash.
    AddFontRow(font, 26, CWizAdvFontPage::kFontSize, CWizAdvFontPage::kTextFace, CWizAdvFontPage::kDigitFace, kList);
    AddFrame(font);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizAdvTypePage::kTemplate), type) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizAdvFontPage::kTemplate), font);
  }();
  (void)registered;
}

}  // namespace

// ---- Series and chart type ----

BEGIN_MESSAGE_MAP(CWizAdvTypePage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizAdvTypePage::kSeries, OnSeriesChange)
  ON_CBN_SELCHANGE(CWizAdvTypePage::kLineWidth, OnLineWidth)
  ON_BN_CLICKED(CWizAdvTypePage::kOverlap, OnOverlap)
  ON_BN_CLICKED(CWizAdvTypePage::kType1, OnType)
  ON_BN_CLICKED(CWizAdvTypePage::kType2, OnType)
END_MESSAGE_MAP()

CWizAdvTypePage::CWizAdvTypePage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// Data of another type fails the cast and leaves the members as they were.
void CWizAdvTypePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CAdvModeData*>(data);
  if (!d) return;
  m_nSeries = d->GetAdvID();
  m_nType = d->GetType();
  m_nLineWidth = d->GetLineWidth();
  m_nOverlap = d->GetOverlap();
}

// Writes the members and not the controls, so a page whose window was never created returns just
// what it loaded. Once shown, it may differ without a click: ResetControls turns a stored series
// 11 with type 1 into type 2.
void CWizAdvTypePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CAdvModeData*>(data);
  if (!d) return;
  d->SetAdvID(m_nSeries);
  d->SetOverlap(m_nOverlap);
  d->SetType(m_nType);
  d->SetLineWidth(m_nLineWidth);
}

void CWizAdvTypePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSeries, m_cbSeries);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kOverlap, m_chkOverlap);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
}

BOOL CWizAdvTypePage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizAdvTypePage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizAdvTypePage::ResetControls() {
  if (!m_cbSeries.GetSafeHwnd()) return;
  m_cbSeries.ResetContent();
  // A stored series outside 1..10 matches no entry, so the first is shown while m_nSeries keeps
  // the stored number.
  int selected = 0;
  for (int n = 1; n <= 10; ++n) {
    const int at = m_cbSeries.AddString(SheetString(kSeriesNames + static_cast<UINT>(n - 1)));
    m_cbSeries.SetItemData(at, static_cast<DWORD_PTR>(n));
    if (n == m_nSeries) selected = at;
  }
  m_cbSeries.SetCurSel(selected);
  // The overlap follows the entry shown, which for series 11 and 12 is the first.
  m_chkOverlap.EnableWindow(m_cbSeries.GetItemData(selected) == 1);
  const BOOL choosable = !BarsOnly(m_nSeries);
  // Corrected before the checks below are set, so that buttons and members agree. Stored series
  // 11, type 1, overlap 1 becomes type 2, overlap 0, with the second radio button ticked and both
  // disabled.
  if (!choosable) {
    m_nType = 2;
    m_nOverlap = 0;
  }
  m_rdType1.EnableWindow(choosable);
  m_rdType2.EnableWindow(choosable);
  m_rdType1.SetCheck(m_nType == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_rdType2.SetCheck(m_nType == 2 ? BST_CHECKED : BST_UNCHECKED);
  m_chkOverlap.SetCheck(m_nOverlap ? BST_CHECKED : BST_UNCHECKED);
  // A width off 1..5 shows no selection and is kept unless one is picked.
  ShowLineWidths(m_cbLineWidth, m_nLineWidth >= 1 && m_nLineWidth <= 5 ? m_nLineWidth - 1 : CB_ERR);
}

// ResetControls does not trigger this, since SetCurSel sends no CBN_SELCHANGE, and so a stored 11
// outlives the display. A pick replaces it with 1..10 and enables the radio buttons, with type 2
// still set.
void CWizAdvTypePage::OnSeriesChange() {
  const int at = m_cbSeries.GetCurSel();
  if (at == CB_ERR) return;
  m_nSeries = static_cast<int>(m_cbSeries.GetItemData(at));
  const BOOL choosable = !BarsOnly(m_nSeries);
  m_rdType1.EnableWindow(choosable);
  m_rdType2.EnableWindow(choosable);
  if (!choosable) {
    m_rdType2.SetCheck(BST_CHECKED);
    m_rdType1.SetCheck(BST_UNCHECKED);
    m_nType = 2;
    m_chkOverlap.SetCheck(BST_UNCHECKED);
    m_nOverlap = 0;
  }
  // Another series disables the overlap but keeps its value.
  m_chkOverlap.EnableWindow(m_nSeries == 1);
}

void CWizAdvTypePage::OnType() {
  // Both radio buttons lead here. The second is asked first, and type 2 is also the result if
  // neither is ticked.
  m_nType = m_rdType2.GetCheck() == BST_CHECKED ? 2 : m_rdType1.GetCheck() == BST_CHECKED ? 1 : 2;
}

void CWizAdvTypePage::OnOverlap() { m_nOverlap = ButtonChecked(m_chkOverlap); }

void CWizAdvTypePage::OnLineWidth() {
  // Rows 0..4 stand for widths 1..5, so row 3 gives 4; with no row selected the stored width
  // stays.
  if (m_cbLineWidth.GetCurSel() != CB_ERR) m_nLineWidth = m_cbLineWidth.GetCurSel() + 1;
}

// ---- Title and fonts ----

BEGIN_MESSAGE_MAP(CWizAdvFontPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizAdvFontPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizAdvFontPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizAdvFontPage::kDigitFace, OnDigitFace)
  ON_BN_CLICKED(CWizAdvFontPage::kShowTitle, OnShowTitle)
END_MESSAGE_MAP()

CWizAdvFontPage::CWizAdvFontPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizAdvFontPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CAdvModeData*>(data);
  if (!d) return;
  m_nShowTitle = d->GetShowTitle();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nFontSize = d->GetFontSize();
}

void CWizAdvFontPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CAdvModeData*>(data);
  if (!d) return;
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetShowTitle(m_nShowTitle);
}

void CWizAdvFontPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizAdvFontPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizAdvFontPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizAdvFontPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  // The face lists are filled before ShowFonts is handed the stored faces to show in them.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_chkShowTitle.SetCheck(m_nShowTitle ? BST_CHECKED : BST_UNCHECKED);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
}

void CWizAdvFontPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
// Keeps the size the combo box reports, not a row number.
void CWizAdvFontPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizAdvFontPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizAdvFontPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
