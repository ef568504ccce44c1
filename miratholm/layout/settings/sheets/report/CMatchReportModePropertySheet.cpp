#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/system/RunModeRules.h"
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
        .LText(kSeparator2, "", 7, 74, 266, 8);
    AddFontRow(t, 88, kFontSize, kTextFace, kDigitFace, list);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MATCH_REPORT_DISPLAY_PAGE), t) != FALSE;
  }();
  (void)registered;
}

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
constexpr int kAccountFeature = 14;
constexpr UINT kMsgNotLoggedIn = 57602, kMsgNoAccounts = 57603, kMsgEmptyAccount = 57605;
constexpr UINT kMsgListed = 50274, kMsgFull = 50278;

void RegisterAccountTemplate() {
  static const bool registered = [] {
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
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MATCH_REPORT_ACCOUNT_PAGE), t) != FALSE;
  }();
  (void)registered;
}

void Log(const char* line) { GoxMainLog()(256).Write("%s", line); }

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

CMatchReportAccountPage::CMatchReportAccountPage() : CModePropertyPage(IDD_MATCH_REPORT_ACCOUNT_PAGE) {
  RegisterAccountTemplate();
}

CMatchReportAccountPage::~CMatchReportAccountPage() { m_verify.Release(); }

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
  if (m_host.notify) {
    m_host.notify(m_hWnd, TRUE);
    m_bNotifyJoined = TRUE;
  }
  return 0;
}

void CMatchReportAccountPage::OnDestroy() {
  // A verification still running is dropped with the page: nobody would hear its answer.
  m_verify.Release();
  if (m_bNotifyJoined && m_host.notify) m_host.notify(m_hWnd, FALSE);
  m_bNotifyJoined = FALSE;
  CModePropertyPage::OnDestroy();
}

BOOL CMatchReportAccountPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ShowPageItem(this, kAccountSeparator, false);
  ResetControls();
  m_btnAdd.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
  m_btnAdd.SetDisplayStyle(16, 1);
  m_btnDelete.SetBitmap(55, 16, 16, 7, RGB(192, 192, 192));
  m_btnDelete.SetDisplayStyle(16, 1);
  m_edAccount.SetLimitText(7);
  m_edCode.SetLimitText(10);
  return FALSE;
}

void CMatchReportAccountPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kAccountSeparator, 7);
}

void CMatchReportAccountPage::ResetControls() {
  if (!m_lcAccounts.m_hWnd) return;
  m_lcAccounts.DeleteAllItems();
  CHeaderCtrl* header = m_lcAccounts.GetHeaderCtrl();
  while (header != nullptr && header->GetItemCount() > 0) m_lcAccounts.DeleteColumn(0);
  CRect rc;
  m_lcAccounts.GetClientRect(&rc);
  m_lcAccounts.InsertColumn(0, "", LVCFMT_LEFT, std::max(40, rc.Width() - 4));
  m_lcAccounts.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  CMatchReportModeData* d = Data();
  if (d != nullptr) {
    CString broker;
    CStringArray accounts;
    // Accounts stored for another broker are not this login's.
    d->GetAccounts(&accounts, ReadMatchReportBranch(&broker, nullptr) ? &broker : nullptr);
    for (INT_PTR i = 0; i < accounts.GetSize() && i < kMaxAccounts; ++i) {
      const CString& a = accounts[i];
      if (a.IsEmpty() || (m_host.isAuthorized && !m_host.isAuthorized(a))) continue;
      m_lcAccounts.InsertItem(m_lcAccounts.GetItemCount(), a);
    }
  }
  UpdateDeleteButton();
}

int CMatchReportAccountPage::GetAccountCount() const { return m_lcAccounts.m_hWnd ? m_lcAccounts.GetItemCount() : 0; }

CString CMatchReportAccountPage::GetAccount(int index) const { return m_lcAccounts.GetItemText(index, 0); }

int CMatchReportAccountPage::SelectedItem() const {
  if (!m_lcAccounts.m_hWnd) return -1;
  for (int i = 0; i < m_lcAccounts.GetItemCount(); ++i)
    if (m_lcAccounts.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED) return i;
  return -1;
}

void CMatchReportAccountPage::UpdateDeleteButton() {
  if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(SelectedItem() >= 0 && GetAccountCount() > 0);
}

void CMatchReportAccountPage::LockButtons(BOOL enable) {
  if (m_btnAdd.m_hWnd) m_btnAdd.EnableWindow(enable);
  if (!enable) {
    if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(FALSE);
  } else {
    UpdateDeleteButton();
  }
}

void CMatchReportAccountPage::OnListClick(NMHDR*, LRESULT* pResult) {
  if (!m_verify.Pending()) UpdateDeleteButton();
  if (pResult) *pResult = 0;
}

CString CMatchReportAccountPage::NormalizeAccount(const CString& account) {
  const std::string a = account.GetString();
  if (a.empty() || a.find_first_not_of("0123456789") != std::string::npos) return account;
  // More digits than a number holds are no account number: the text stays.
  if (a.size() > 18) return account;
  const long long value = std::stoll(a);
  if (value == 0) return account;
  std::string digits = std::to_string(value);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return CString(digits.c_str());
}

void CMatchReportAccountPage::ReadEdits(CString* account, CString* code) {
  m_edAccount.GetWindowText(*account);
  m_edCode.GetWindowText(*code);
  *account = NormalizeAccount(*account);
  m_edAccount.SetWindowText(*account);
}

void CMatchReportAccountPage::AddAccount() {
  if (!VornIsLogin()) {
    TellSheetUser(this, kMsgNotLoggedIn);
    return;
  }
  if (!IsFeatureAllowed(kAccountFeature)) {
    TellSheetUser(this, kMsgNoAccounts);
    return;
  }
  // One verification at a time: the buttons wait for its answer, and so do the keys.
  if (m_verify.Pending()) return;
  CString account, code;
  ReadEdits(&account, &code);
  SendVerifyRequest(account, code);
}

void CMatchReportAccountPage::SendVerifyRequest(const CString& account, const CString& code) {
  if (account.IsEmpty()) {
    TellSheetUser(this, kMsgEmptyAccount);
    return;
  }
  if (!m_verify.Send(account, code, m_host.userName ? m_host.userName() : CString())) {
    // The library is not running: no answer would come, so the page does not wait for one.
    TellSheetUser(this, 50276);
    return;
  }
  LockButtons(FALSE);
}

LRESULT CMatchReportAccountPage::OnServerNotify(WPARAM wParam, LPARAM lParam) {
  UINT message = 0;
  const CMatchReportVerify::Outcome outcome = m_verify.Answer(wParam, lParam, &message);
  // Another request's answer, or one that comes when nothing waits, changes nothing.
  if (outcome == CMatchReportVerify::kNotOurs) return 0;
  if (outcome == CMatchReportVerify::kVerified) {
    AddAccountToList(m_verify.Account());
    m_edAccount.SetWindowText("");
    m_edCode.SetWindowText("");
  } else if (message != 0) {
    TellSheetUser(this, message);
  }
  m_edAccount.SetFocus();
  m_edAccount.SetSel(0, -1);
  Log("Enable Button");
  LockButtons(TRUE);
  return 0;
}

void CMatchReportAccountPage::AddAccountToList(const CString& account) {
  for (int i = 0; i < GetAccountCount(); ++i) {
    if (GetAccount(i) == account) {
      TellSheetUser(this, kMsgListed);
      return;
    }
  }
  if (GetAccountCount() + 1 > kMaxAccounts) {
    TellSheetUser(this, kMsgFull);
    return;
  }
  m_lcAccounts.InsertItem(GetAccountCount(), account);
  UpdateDeleteButton();
}

void CMatchReportAccountPage::DeleteAccount() {
  const int at = SelectedItem();
  if (at < 0) return;
  // The list never holds an empty account (none is sent or loaded), so the rest stays as it is.
  m_lcAccounts.DeleteItem(at);
  m_lcAccounts.SetFocus();
  const int count = GetAccountCount();
  if (count > 0) {
    const int select = at < count ? at : count - 1;
    m_lcAccounts.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateDeleteButton();
}

BOOL CMatchReportAccountPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'D') {
    DeleteAccount();
    return TRUE;
  }
  if ((pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'A') || (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)) {
    CString account, code;
    ReadEdits(&account, &code);
    CWnd* focus = GetFocus();
    if (focus != nullptr && focus->m_hWnd == m_edAccount.m_hWnd) {
      if (!account.IsEmpty()) {
        if (!code.IsEmpty()) {
          AddAccount();
          m_edAccount.SetFocus();
        } else {
          m_edCode.SetFocus();
        }
        return TRUE;
      }
    } else if (focus != nullptr && focus->m_hWnd == m_edCode.m_hWnd) {
      AddAccount();
      m_edAccount.SetFocus();
      return TRUE;
    }
    return CModePropertyPage::PreTranslateMessage(pMsg);
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_verify.Pending()) {
    // The verification is given up; the sheet stays open.
    m_verify.Release();
    LockButtons(TRUE);
    return TRUE;
  }
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

BOOL CMatchReportAccountPage::Commit() {
  CMatchReportModeData* d = Data();
  if (d == nullptr || !m_lcAccounts.m_hWnd) return TRUE;
  CStringArray accounts;
  for (int i = 0; i < GetAccountCount(); ++i) accounts.Add(GetAccount(i));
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
