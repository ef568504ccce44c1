#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

#include "miratholm/common/paint/WndDCHelpers.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kSeparator1 = 1141, kSeparator2 = 1142, kList = 1161, kTicker = 1162, kTitle = 1181, kKind1 = 1182, kKind2 = 1183,
  kSpeed = 1242, kFontSize = 1243, kTextFace = 1244, kDigitFace = 1245,
};

void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 150, ACP("顯示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .RadioButton(kList, ACP("列表"), 7, 9, 50, 10, WS_GROUP)
        .RadioButton(kTicker, ACP("跑馬燈"), 7, 25, 50, 10)
        .LText(-1, ACP("速度:"), 60, 26, 24, 8)
        .ComboBox(kSpeed, 86, 24, 50, 80, list)
        .LText(kSeparator1, "", 7, 42, 266, 8)
        .CheckBox(kTitle, ACP("顯示標題列"), 7, 56, 70, 10)
        .CheckBox(kKind1, ACP("顯示委託回報"), 82, 56, 80, 10)
        .CheckBox(kKind2, ACP("顯示成交回報"), 166, 56, 80, 10)
        .LText(kSeparator2, "", 7, 74, 266, 8)
        .LText(-1, ACP("字型大小:"), 7, 90, 40, 8)
        .ComboBox(kFontSize, 48, 88, 50, 120, list)
        .LText(-1, ACP("文字:"), 104, 90, 24, 8)
        .ComboBox(kTextFace, 128, 88, 64, 120, list)
        .LText(-1, ACP("數字:"), 198, 90, 22, 8)
        .ComboBox(kDigitFace, 220, 88, 53, 120, list);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MATCH_REPORT_DISPLAY_PAGE), t) != FALSE;
  }();
  (void)registered;
}

bool On(CButton& b) { return b.GetCheck() == BST_CHECKED; }
void Check(CButton& b, bool on) { b.SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }

}  // namespace

BEGIN_MESSAGE_MAP(CMatchReportDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1161, OnList)
  ON_BN_CLICKED(1162, OnTicker)
END_MESSAGE_MAP()

CMatchReportDisplayPage::CMatchReportDisplayPage() : CModePropertyPage(IDD_MATCH_REPORT_DISPLAY_PAGE) {
  RegisterTemplate();
}

CMatchReportModeData* CMatchReportDisplayPage::Data() const {
  return dynamic_cast<CMatchReportModeData*>(GetWorkingCopy());
}

void CMatchReportDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_rdList);
  DDX_Control(pDX, kTicker, m_rdTicker);
  DDX_Control(pDX, kSpeed, m_cbSpeed);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kTitle, m_chkTitle);
  DDX_Control(pDX, kKind1, m_chkKind1);
  DDX_Control(pDX, kKind2, m_chkKind2);
}

BOOL CMatchReportDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ShowPageItem(this, kSeparator1, false);
  ShowPageItem(this, kSeparator2, false);
  ResetControls();
  return TRUE;
}

void CMatchReportDisplayPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator1, 7);
  DrawGroupSeparator(&dc, this, kSeparator2, 7);
}

void CMatchReportDisplayPage::ResetControls() {
  CMatchReportModeData* d = Data();
  if (!d) return;
  if (d->GetShowType() == 0) {
    OnList();
  } else if (d->GetShowType() == 1) {
    OnTicker();
  }
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  m_cbSpeed.ResetContent();
  for (UINT id : {44002u, 44003u, 44004u}) m_cbSpeed.AddString(SheetString(id));
  m_cbSpeed.SetCurSel(d->m_nSpeed == 1 ? 0 : d->m_nSpeed == 2 ? 1 : 2);
  Check(m_chkTitle, d->GetShowTitle() != 0);
  Check(m_chkKind1, false);
  Check(m_chkKind2, false);
  CUIntArray kinds;
  d->GetShowTypes(&kinds);
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    if (kinds[i] == 1) Check(m_chkKind1, true);
    if (kinds[i] == 2) Check(m_chkKind2, true);
  }
}

// The list shows no speed; the ticker does.
void CMatchReportDisplayPage::OnList() {
  Check(m_rdList, true);
  Check(m_rdTicker, false);
  m_cbSpeed.EnableWindow(FALSE);
}

void CMatchReportDisplayPage::OnTicker() {
  Check(m_rdList, false);
  Check(m_rdTicker, true);
  m_cbSpeed.EnableWindow(TRUE);
}

BOOL CMatchReportDisplayPage::Commit() {
  CMatchReportModeData* d = Data();
  if (!d) return TRUE;
  d->SetShowType(!On(m_rdList) && On(m_rdTicker) ? 1 : 0);
  const int speed = m_cbSpeed.GetCurSel();
  d->m_nSpeed = speed == 0 ? 1 : speed == 1 ? 2 : 3;
  d->SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  d->SetShowTitle(On(m_chkTitle) ? 1 : 0);
  CUIntArray kinds;
  if (On(m_chkKind1)) kinds.Add(1);
  if (On(m_chkKind2)) kinds.Add(2);
  d->SetShowTypes(&kinds);
  return TRUE;
}

CMatchReportModePropertySheet::CMatchReportModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CMatchReportModeData>(kKind, pPane, 14, {"(&G)"}) {
  AddPage(&m_pageDisplay);
}
