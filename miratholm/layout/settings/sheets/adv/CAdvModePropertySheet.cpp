/*
 * Builds the one-page settings dialog of the advance/decline pane and ties its controls to the
 * sheet's working copy. Constructing the page registers the dialog template; on opening,
 * DoDataExchange binds the controls and ResetControls then fills them from the copy. Some handlers
 * write to the copy as soon as a control changes, while OnOK collects the values that have no
 * handler. Data is the shared way to the copy, and the code that uses it does nothing when it
 * yields null.
 */
#include "miratholm/layout/settings/sheets/adv/CAdvModePropertySheet.h"

#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kSeparator = 1141, kType1 = 1161, kType2 = 1162, kShowTitle = 1182, kOverlap = 1183, kAdv = 1242, kFontSize = 1243,
  kLineWidth = 1244, kTextFace = 1245, kDigitFace = 1246,
};
constexpr UINT kAdvNames = 44005;  // statistics 1..10
constexpr UINT kDigitFaceDefault = 36022;

// The static local makes the registration run once per process, on the first call; later pages
// reuse the registered template.
void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 214, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on the first radio button starts the group that the second one joins.
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("統計:"), 7, 9, 40, 8)
        .ComboBox(kAdv, 48, 7, 110, 160, list)
        .CheckBox(kOverlap, ACP("疊加指數"), 166, 8, 80, 10)
        .RadioButton(kType1, ACP("線圖"), 48, 26, 50, 10, WS_GROUP)
        .RadioButton(kType2, ACP("柱狀圖"), 104, 26, 50, 10)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 166, 26, 80, 10)
        .LText(-1, ACP("線寬:"), 7, 44, 40, 8)
        .ComboBox(kLineWidth, 48, 42, 50, 100, list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .LText(kSeparator, "", 7, 60, 266, 8);
    AddFontRow(t, 72, kFontSize, kTextFace, kDigitFace, list);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_ADV_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

// The statistics drawn only as bars and never over the index.
bool BarsOnly(int adv) { return adv == 11 || adv == 12; }

}  // namespace

// The numbers repeat the values of the enum above (1242 is kAdv, 1161 and 1162 the two types), so
// a changed id must be changed in both places.
BEGIN_MESSAGE_MAP(CAdvGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(1242, OnAdvChange)
  ON_CBN_SELCHANGE(1243, OnFontSizeChange)
  ON_BN_CLICKED(1182, OnShowTitle)
  ON_BN_CLICKED(1183, OnOverlap)
  ON_BN_CLICKED(1161, OnType)
  ON_BN_CLICKED(1162, OnType)
END_MESSAGE_MAP()

CAdvGeneralPage::CAdvGeneralPage() : CModePropertyPage(IDD_ADV_GENERAL_PAGE) { RegisterTemplate(); }

// Null when there is no working copy or it is of another type, so check the result before use.
CAdvModeData* CAdvGeneralPage::Data() const { return dynamic_cast<CAdvModeData*>(GetWorkingCopy()); }

void CAdvGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAdv, m_cbAdv);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kOverlap, m_chkOverlap);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CAdvGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The label is hidden so that it does not draw itself; OnPaint hands its id to
  // DrawGroupSeparator.
  GetDlgItem(kSeparator)->ShowWindow(SW_HIDE);
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CAdvGeneralPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
}

// Can run again on an open page, so lists are emptied or checked before they are filled.
void CAdvGeneralPage::ResetControls() {
  CAdvModeData* d = Data();
  if (!d) return;
  CFontMgr2* fonts = GetFontMgr();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbAdv.ResetContent();
  int selected = 0;
  // Entry i shows string 44005 + i and carries statistic i + 1 as its data: the third entry has
  // string 44007 and data 3.
  for (int i = 0; i < 10; ++i) {
    const int at = m_cbAdv.AddString(SheetString(kAdvNames + static_cast<UINT>(i)));
    m_cbAdv.SetItemData(at, static_cast<DWORD_PTR>(i + 1));
    if (i + 1 == d->GetAdvID()) selected = at;
  }
  m_cbAdv.SetCurSel(selected);
  m_chkOverlap.EnableWindow(m_cbAdv.GetItemData(selected) == 1);
  int type = d->GetType();
  if (BarsOnly(d->GetAdvID())) {
    m_rdType1.EnableWindow(FALSE);
    m_rdType2.EnableWindow(FALSE);
    // Cleared before the overlap box is set from GetOverlap below, so the box comes up unchecked.
    d->SetOverlap(0);
    type = 2;
  } else {
    m_rdType1.EnableWindow(TRUE);
    m_rdType2.EnableWindow(TRUE);
  }
  m_rdType1.SetCheck(type == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_rdType2.SetCheck(type == 2 ? BST_CHECKED : BST_UNCHECKED);
  m_chkShowTitle.SetCheck(d->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
  m_chkOverlap.SetCheck(d->GetOverlap() ? BST_CHECKED : BST_UNCHECKED);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  const CString digitDefault = SheetString(kDigitFaceDefault);
  // An empty face in the settings shows the default instead: the system face for text, string
  // 36022 for digits.
  SelectFaceOr(m_cbTextFace, d->GetTextFontFace().IsEmpty() ? systemFace : d->GetTextFontFace(), systemFace);
  SelectFaceOr(m_cbDigitFace, d->GetDigitFontFace().IsEmpty() ? digitDefault : d->GetDigitFontFace(), digitDefault);
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
  }
  // Index -1 sets the height of the closed box's field. The combo's own font must be selected for
  // the measurement, and the old one put back before the DC goes.
  CClientDC dc(&m_cbLineWidth);
  CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
  m_cbLineWidth.SetItemHeight(-1, dc.GetTextExtent("1").cy);
  dc.SelectObject(old);
  // A width off 1..5 shows no selection.
  const int width = d->GetLineWidth();
  // Index is width less one: width 3 selects index 2.
  m_cbLineWidth.SetCurSel(width >= 1 && width <= 5 ? width - 1 : CB_ERR);
}

void CAdvGeneralPage::OnAdvChange() {
  CAdvModeData* d = Data();
  const int at = m_cbAdv.GetCurSel();
  if (!d || at == CB_ERR) return;
  const int adv = static_cast<int>(m_cbAdv.GetItemData(at));
  d->SetAdvID(adv);
  if (BarsOnly(adv)) {
    m_rdType1.EnableWindow(FALSE);
    m_rdType2.EnableWindow(FALSE);
    m_chkOverlap.EnableWindow(FALSE);
    // SetCheck sends no BN_CLICKED, so OnType is called by hand to store type 2.
    if (!ButtonChecked(m_rdType2)) {
      m_rdType2.SetCheck(BST_CHECKED);
      m_rdType1.SetCheck(BST_UNCHECKED);
      OnType();
    }
    m_chkOverlap.SetCheck(BST_UNCHECKED);
    d->SetOverlap(0);
  } else {
    m_rdType1.EnableWindow(TRUE);
    m_rdType2.EnableWindow(TRUE);
    m_chkOverlap.EnableWindow(TRUE);
  }
  // Overlap can be chosen for statistic 1 only, whichever branch ran.
  m_chkOverlap.EnableWindow(adv == 1);
}

void CAdvGeneralPage::OnFontSizeChange() {
  if (CAdvModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

void CAdvGeneralPage::OnShowTitle() {
  if (CAdvModeData* d = Data()) d->SetShowTitle(ButtonChecked(m_chkShowTitle));
}

void CAdvGeneralPage::OnOverlap() {
  if (CAdvModeData* d = Data()) d->SetOverlap(ButtonChecked(m_chkOverlap));
}

// Serves both radio buttons, reading the second one: checked gives 2, otherwise 1.
void CAdvGeneralPage::OnType() {
  if (CAdvModeData* d = Data()) d->SetType(ButtonChecked(m_rdType2) ? 2 : 1);
}

void CAdvGeneralPage::OnOK() {
  CAdvModeData* d = Data();
  if (!d) return;
  d->SetLineWidth(m_cbLineWidth.GetCurSel() + 1);
  // A face box without a selection keeps the face the settings have.
  CString face;
  if (m_cbTextFace.GetCurSel() != CB_ERR) {
    m_cbTextFace.GetLBText(m_cbTextFace.GetCurSel(), face);
    d->SetTextFontFace(face);
  }
  if (m_cbDigitFace.GetCurSel() != CB_ERR) {
    m_cbDigitFace.GetLBText(m_cbDigitFace.GetCurSel(), face);
    d->SetDigitFontFace(face);
  }
}

// The page is a member, so it is constructed before AddPage takes its address and lives as long as
// the sheet.
CAdvModePropertySheet::CAdvModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CAdvModeData>(kKind, pPane, 3, {}) {
  AddPage(&m_pageGeneral);
}
