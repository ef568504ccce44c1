/*
 * Builds the dialog's template in code and moves the bar settings between the caller, the copy in
 * m_data and the controls. The caller loads the copy before the window is created, OnInitDialog
 * fills the controls from it, OnOK writes them back, and StoreToSettings hands the result out.
 * Keys, buttons and service answers of the account row go on to m_accounts, which joins the notify
 * list as the dialog opens and leaves it in OnDestroy.
 */
#include "miratholm/trade/reports/MatchReportBarDlg.h"

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The static's initialiser runs once per process, so later dialogs reuse the template. CDialog
// needs it only when the window is created, so the constructor can register it after passing the
// id to its base.
void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 200, ACP("回報列設定"), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("帳號:"), 7, 10, 26, 8)
        .EditText(CMatchReportBarDlg::kAccountEdit, 34, 8, 62, 12, ES_AUTOHSCROLL | WS_TABSTOP)
        .LText(-1, ACP("密碼:"), 102, 10, 26, 8)
        .EditText(CMatchReportBarDlg::kCodeEdit, 129, 8, 62, 12, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP)
        .PushButton(CMatchReportBarDlg::kAdd, "", 199, 7, 16, 14, WS_TABSTOP)
        .PushButton(CMatchReportBarDlg::kDelete, "", 219, 7, 16, 14, WS_TABSTOP)
        .Control(WC_LISTVIEWA, CMatchReportBarDlg::kAccountList, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 7, 26,
                 266, 70)
        .LText(-1, ACP("顯示筆數:"), 7, 105, 40, 8)
        .ComboBox(CMatchReportBarDlg::kRows, 50, 103, 40, 100, list | WS_GROUP | WS_TABSTOP)
        .CheckBox(CMatchReportBarDlg::kKind1, ACP("顯示委託回報"), 100, 104, 80, 10, WS_TABSTOP)
        .CheckBox(CMatchReportBarDlg::kKind2, ACP("顯示成交回報"), 185, 104, 80, 10, WS_TABSTOP);
    AddFontRow(t, 124, CMatchReportBarDlg::kFontSize, CMatchReportBarDlg::kTextFace, CMatchReportBarDlg::kDigitFace, list);
    t.DefPushButton(IDOK, ACP("確定"), 168, 179, 50, 14, WS_TABSTOP).PushButton(IDCANCEL, ACP("取消"), 223, 179, 50, 14, WS_TABSTOP);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MATCH_REPORT_BAR_DIALOG), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// Two notices share OnListChange: LVN_ITEMCHANGED also comes when the keyboard or code moves the
// selection, NM_CLICK even when a click changes no item.
BEGIN_MESSAGE_MAP(CMatchReportBarDlg, CDialog)
  ON_WM_DESTROY()
  ON_BN_CLICKED(CMatchReportBarDlg::kAdd, OnAddAccount)
  ON_BN_CLICKED(CMatchReportBarDlg::kDelete, OnDeleteAccount)
  ON_NOTIFY(NM_CLICK, CMatchReportBarDlg::kAccountList, OnListChange)
  ON_NOTIFY(LVN_ITEMCHANGED, CMatchReportBarDlg::kAccountList, OnListChange)
  ON_MESSAGE(WM_DRIX_NOTIFY, OnVerifyNotify)
END_MESSAGE_MAP()

CMatchReportBarDlg::CMatchReportBarDlg(CWnd* parent) : CDialog(IDD_MATCH_REPORT_BAR_DIALOG, parent) {
  RegisterTemplate();
  m_data.Validate();
}

CMatchReportBarDlg::~CMatchReportBarDlg() { m_accounts.Release(); }

void CMatchReportBarDlg::LoadFromSettings(const CMatchReportBarData* settings) {
  if (settings != nullptr) m_data.CopySettings(*settings);
}

// The controls reach m_data only in OnOK, so after a cancel this hands back the settings that were
// loaded.
void CMatchReportBarDlg::StoreToSettings(CMatchReportBarData* target) const {
  if (target != nullptr) target->CopySettings(m_data);
}

void CMatchReportBarDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kAccountList, m_lcAccounts);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kRows, m_cbRows);
  DDX_Control(pDX, kKind1, m_chkKind1);
  DDX_Control(pDX, kKind2, m_chkKind2);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kDelete, m_btnDelete);
  DDX_Control(pDX, kAccountEdit, m_edAccount);
  DDX_Control(pDX, kCodeEdit, m_edCode);
}

BOOL CMatchReportBarDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members; everything below that
  // touches a control depends on it.
  CDialog::OnInitDialog();
  // The service's answers come through the stock manager's notify list.
  m_accounts.JoinNotify();
  m_accounts.InitControls();
  if (GetPaintHost()->FindOwnerFrame(GetParent()) == nullptr) return FALSE;
  CheckButton(m_chkKind1, false);
  CheckButton(m_chkKind2, false);
  CUIntArray kinds;
  m_data.GetShowTypes(&kinds);
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    if (kinds[i] == 1) CheckButton(m_chkKind1, true);
    if (kinds[i] == 2) CheckButton(m_chkKind2, true);
  }
  m_cbRows.ResetContent();
  for (int rows = CMatchReportBarData::kMinRows; rows <= CMatchReportBarData::kMaxRows; ++rows) {
    CString text;
    text.Format("%d", rows);
    m_cbRows.AddString(text);
  }
  // The list index is the line count less kMinRows: with a minimum of 3, 6 lines select index 3.
  // This holds only while the combo is unsorted, since CBS_SORT would put "10" ahead of "3".
  m_cbRows.SetCurSel(m_data.m_nMatchRows - CMatchReportBarData::kMinRows);
  InitListData();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_data.GetFontSize());
  SelectModeFontFaces(m_data, m_cbTextFace, m_cbDigitFace);
  return TRUE;
}

// If the branch cannot be read, null is passed and the accounts come back whatever branch they
// were stored under.
void CMatchReportBarDlg::InitListData() {
  CString branch;
  CStringArray accounts;
  // Accounts stored for another branch are not this login's.
  m_data.GetAccounts(&accounts, ReadMatchReportBranch(&branch, nullptr) ? &branch : nullptr);
  m_accounts.Fill(accounts);
}

void CMatchReportBarDlg::OnListChange(NMHDR*, LRESULT* result) {
  m_accounts.OnListChange();
  if (result) *result = 0;
}

// The account row sees keys first; otherwise CDialog would take Enter as OK and Escape as Cancel,
// closing the dialog in the middle of an entry.
BOOL CMatchReportBarDlg::PreTranslateMessage(MSG* pMsg) {
  if (m_accounts.PreTranslateMessage(pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CMatchReportBarDlg::OnOK() {
  CUIntArray kinds;
  if (ButtonChecked(m_chkKind1)) kinds.Add(1);
  if (ButtonChecked(m_chkKind2)) kinds.Add(2);
  m_data.SetShowTypes(&kinds);
  const int sel = m_cbRows.GetCurSel();
  // No selection gives -1, and the earlier line count stays.
  if (sel >= 0) m_data.m_nMatchRows = sel + CMatchReportBarData::kMinRows;
  CStringArray accounts;
  // The list as shown replaces the stored accounts, so one that Fill left out as refused is gone
  // after OK.
  m_accounts.Accounts(&accounts);
  m_data.SetAccounts(&accounts);
  CString branch;
  if (ReadMatchReportBranch(&branch, nullptr)) m_data.m_strBID = branch;
  m_data.SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(m_data, m_cbTextFace, m_cbDigitFace);
  CDialog::OnOK();
}

void CMatchReportBarDlg::OnDestroy() {
  // A verification still running is dropped with the dialog: nobody would hear its answer.
  m_accounts.Release();
  // Pairs with JoinNotify in OnInitDialog and runs while the window handle still exists.
  m_accounts.LeaveNotify();
  CDialog::OnDestroy();
}
