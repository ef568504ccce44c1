#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

#include <set>
#include <utility>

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

// The wizard's dialogs add the hidden places of its step list and divider. Each dialog is
// registered once.
void AddWizardPlaces(DialogTemplate& t, UINT id, UINT sheetId) {
  if (id != sheetId) t.Control("Static", 8499, "", WS_CHILD, 0, 0, 1, 1).Control("Static", 8500, "", WS_CHILD, 2, 80, 1, 60);
}

void RegisterTemplate(UINT id) {
  static std::set<UINT> registered;
  if (!registered.insert(id).second) return;
  {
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
        .LText(kSeparator2, "", 7, 74, 266, 8);
    AddFontRow(t, 88, kFontSize, kTextFace, kDigitFace, list);
    AddWizardPlaces(t, id, IDD_MATCH_REPORT_DISPLAY_PAGE);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CMatchReportDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1161, OnList)
  ON_BN_CLICKED(1162, OnTicker)
END_MESSAGE_MAP()

CMatchReportDisplayPage::CMatchReportDisplayPage() : CMatchReportDisplayPage(IDD_MATCH_REPORT_DISPLAY_PAGE, 0) {}

CMatchReportDisplayPage::CMatchReportDisplayPage(UINT nIDTemplate, UINT nIDCaption) : CModePropertyPage(nIDTemplate, nIDCaption) {
  RegisterTemplate(nIDTemplate);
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
  CheckButton(m_chkTitle, d->GetShowTitle() != 0);
  CheckButton(m_chkKind1, false);
  CheckButton(m_chkKind2, false);
  CUIntArray kinds;
  d->GetShowTypes(&kinds);
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    if (kinds[i] == 1) CheckButton(m_chkKind1, true);
    if (kinds[i] == 2) CheckButton(m_chkKind2, true);
  }
}

// The list shows no speed; the ticker does.
void CMatchReportDisplayPage::OnList() {
  CheckButton(m_rdList, true);
  CheckButton(m_rdTicker, false);
  m_cbSpeed.EnableWindow(FALSE);
}

void CMatchReportDisplayPage::OnTicker() {
  CheckButton(m_rdList, false);
  CheckButton(m_rdTicker, true);
  m_cbSpeed.EnableWindow(TRUE);
}

BOOL CMatchReportDisplayPage::Commit() {
  CMatchReportModeData* d = Data();
  if (!d) return TRUE;
  d->SetShowType(!ButtonChecked(m_rdList) && ButtonChecked(m_rdTicker) ? 1 : 0);
  const int speed = m_cbSpeed.GetCurSel();
  d->m_nSpeed = speed == 0 ? 1 : speed == 1 ? 2 : 3;
  d->SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  d->SetShowTitle(ButtonChecked(m_chkTitle) ? 1 : 0);
  CUIntArray kinds;
  if (ButtonChecked(m_chkKind1)) kinds.Add(1);
  if (ButtonChecked(m_chkKind2)) kinds.Add(2);
  d->SetShowTypes(&kinds);
  return TRUE;
}

// ---- The account page ----------------------------------------------------------------------

namespace {

enum : int {
  kAdd = 1101, kDelete = 1102, kAccountEdit = 1121, kCodeEdit = 1122, kAccountList = 1202, kAccountSeparator = 1141,
};

void RegisterAccountTemplate(UINT id) {
  static std::set<UINT> registered;
  if (!registered.insert(id).second) return;
  {
    DialogTemplate t(0, 0, 280, 150, ACP("帳號"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("帳號:"), 7, 10, 26, 8)
        .EditText(kAccountEdit, 34, 8, 62, 12, ES_AUTOHSCROLL | WS_TABSTOP)
        .LText(-1, ACP("密碼:"), 102, 10, 26, 8)
        .EditText(kCodeEdit, 129, 8, 62, 12, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP)
        .PushButton(kAdd, "", 199, 7, 16, 14, WS_TABSTOP)
        .PushButton(kDelete, "", 219, 7, 16, 14, WS_TABSTOP)
        .LText(kAccountSeparator, "", 7, 26, 266, 8)
        .Control(WC_LISTVIEWA, kAccountList, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 7, 38,
                 266, 105);
    AddWizardPlaces(t, id, IDD_MATCH_REPORT_ACCOUNT_PAGE);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CMatchReportAccountPage, CModePropertyPage)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnDelete)
  ON_NOTIFY(NM_CLICK, 1202, OnListClick)
  ON_NOTIFY(LVN_ITEMCHANGED, 1202, OnListClick)
  ON_MESSAGE(WM_DRIX_NOTIFY, OnServerNotify)
END_MESSAGE_MAP()

CMatchReportAccountPage::CMatchReportAccountPage() : CMatchReportAccountPage(IDD_MATCH_REPORT_ACCOUNT_PAGE, 0) {}

CMatchReportAccountPage::CMatchReportAccountPage(UINT nIDTemplate, UINT nIDCaption) : CModePropertyPage(nIDTemplate, nIDCaption) {
  RegisterAccountTemplate(nIDTemplate);
}

CMatchReportAccountPage::~CMatchReportAccountPage() { m_accounts.Release(); }

CMatchReportModeData* CMatchReportAccountPage::Data() const {
  return dynamic_cast<CMatchReportModeData*>(GetWorkingCopy());
}

void CMatchReportAccountPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kDelete, m_btnDelete);
  DDX_Control(pDX, kAccountList, m_lcAccounts);
  DDX_Control(pDX, kAccountEdit, m_edAccount);
  DDX_Control(pDX, kCodeEdit, m_edCode);
}

int CMatchReportAccountPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CModePropertyPage::OnCreate(lpCreateStruct) == -1) return -1;
  // The service's answers come through the stock manager's notify list.
  m_accounts.JoinNotify();
  return 0;
}

void CMatchReportAccountPage::OnDestroy() {
  // A verification still running is dropped with the page: nobody would hear its answer.
  m_accounts.Release();
  m_accounts.LeaveNotify();
  CModePropertyPage::OnDestroy();
}

BOOL CMatchReportAccountPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ShowPageItem(this, kAccountSeparator, false);
  ResetControls();
  m_accounts.InitControls();
  return FALSE;
}

void CMatchReportAccountPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kAccountSeparator, 7);
}

void CMatchReportAccountPage::ResetControls() {
  if (!m_lcAccounts.m_hWnd) return;
  CStringArray accounts;
  if (CMatchReportModeData* d = Data()) {
    CString broker;
    // Accounts stored for another broker are not this login's.
    d->GetAccounts(&accounts, ReadMatchReportBranch(&broker, nullptr) ? &broker : nullptr);
  }
  m_accounts.Fill(accounts);
}

void CMatchReportAccountPage::OnListClick(NMHDR*, LRESULT* pResult) {
  m_accounts.OnListChange();
  if (pResult) *pResult = 0;
}

BOOL CMatchReportAccountPage::PreTranslateMessage(MSG* pMsg) {
  if (m_accounts.PreTranslateMessage(pMsg)) return TRUE;
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

BOOL CMatchReportAccountPage::Commit() {
  CMatchReportModeData* d = Data();
  if (d == nullptr || !m_lcAccounts.m_hWnd) return TRUE;
  CStringArray accounts;
  m_accounts.Accounts(&accounts);
  CString broker;
  if (ReadMatchReportBranch(&broker, nullptr)) d->m_strBID = broker;
  d->SetAccounts(&accounts);
  return TRUE;
}

CMatchReportModePropertySheet::CMatchReportModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CMatchReportModeData>(kKind, pPane, 14, {"(&G)", "(&I)"}) {
  AddPage(&m_pageDisplay);
  AddPage(&m_pageAccount);
}
