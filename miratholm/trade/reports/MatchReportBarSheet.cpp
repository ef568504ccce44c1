/*
 * Lets the user edit the bar's settings on a property sheet whose pages work on one copy, the
 * sheet's m_data. The display page reaches that copy through Data(), shows it in ResetControls and
 * writes the controls back in Commit, which OnApply calls. The page's template is built in code
 * and registered by its constructor, before a window can need it.
 */
#include "miratholm/trade/reports/MatchReportBarSheet.h"

#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int { kKind1 = 1181, kKind2 = 1182, kRows = 1242, kFontSize = 1243, kTextFace = 1244, kDigitFace = 1245 };
constexpr UINT kSheetTitle = 6263;

void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    // A property sheet shows the template's caption as the page's tab text.
    DialogTemplate t(0, 0, 280, 150, ACP("顯示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("顯示筆數:"), 7, 11, 40, 8)
        .ComboBox(kRows, 50, 9, 40, 100, list | WS_GROUP)
        .CheckBox(kKind1, ACP("顯示委託回報"), 7, 30, 80, 10)
        .CheckBox(kKind2, ACP("顯示成交回報"), 92, 30, 80, 10);
    AddFontRow(t, 50, kFontSize, kTextFace, kDigitFace, list);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MATCH_REPORT_BAR_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CMatchReportBarPage::CMatchReportBarPage() : CModePropertyPage(IDD_MATCH_REPORT_BAR_PAGE) { RegisterTemplate(); }

CMatchReportBarData* CMatchReportBarPage::Data() const {
  // Null when there is no working copy or it is of another type; ResetControls and Commit then
  // leave everything as it is.
  return dynamic_cast<CMatchReportBarData*>(GetWorkingCopy());
}

void CMatchReportBarPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kRows, m_cbRows);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kKind1, m_chkKind1);
  DDX_Control(pDX, kKind2, m_chkKind2);
}

BOOL CMatchReportBarPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ResetControls();
  return TRUE;
}

void CMatchReportBarPage::ResetControls() {
  CMatchReportBarData* d = Data();
  if (!d) return;
  m_cbRows.ResetContent();
  for (int rows = CMatchReportBarData::kMinRows; rows <= CMatchReportBarData::kMaxRows; ++rows) {
    CString text;
    text.Format("%d", rows);
    m_cbRows.AddString(text);
  }
  // Index 0 stands for kMinRows, and Commit adds it back. The combo must stay unsorted for the two
  // to agree.
  m_cbRows.SetCurSel(d->m_nMatchRows - CMatchReportBarData::kMinRows);
  CheckButton(m_chkKind1, false);
  CheckButton(m_chkKind2, false);
  CUIntArray kinds;
  d->GetShowTypes(&kinds);
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    if (kinds[i] == 1) CheckButton(m_chkKind1, true);
    if (kinds[i] == 2) CheckButton(m_chkKind2, true);
  }
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
}

BOOL CMatchReportBarPage::Commit() {
  CMatchReportBarData* d = Data();
  // TRUE although nothing was stored: OnApply passes this on, and FALSE would keep the sheet from
  // closing.
  if (!d) return TRUE;
  const int sel = m_cbRows.GetCurSel();
  // With no line count selected the index is -1 and the old count stays.
  if (sel >= 0) d->m_nMatchRows = sel + CMatchReportBarData::kMinRows;
  // Neither kind ticked is stored as none, which shows both.
  CUIntArray kinds;
  if (ButtonChecked(m_chkKind1)) kinds.Add(1);
  if (ButtonChecked(m_chkKind2)) kinds.Add(2);
  d->SetShowTypes(&kinds);
  d->SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  return TRUE;
}

CMatchReportBarSheet::CMatchReportBarSheet(CWnd* parent) : CModePropertySheet(nullptr, parent, -1) {
  SetWorkingCopy(&m_data);
  SetShowIconButtons(FALSE);
  AddPage(&m_pageBar);
  AddPage(&m_pageAccount);
}

BOOL CMatchReportBarSheet::OnInitDialog() {
  // The base call comes first so that the title set below is the one that remains.
  const BOOL result = CModePropertySheet::OnInitDialog();
  CString title;
  title.LoadString(kSheetTitle);
  // The title is the string's first line without its trailing dots: "Bar...\nHint" becomes "Bar".
  // The cut precedes the trim because the dots are at the end only once the second line is gone.
  const int end = title.Find('\n');
  if (end >= 0) title = title.Left(end);
  title.TrimRight(".");
  SetWindowText(title);
  return result;
}
