#include "miratholm/trade/reports/MatchReportBarDlg.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kAccountFeature = 14;
constexpr UINT kMsgNotLoggedIn = 57602, kMsgNoAccounts = 57603, kMsgEmptyAccount = 57605, kMsgListed = 50274;
constexpr UINT kMsgNoService = 50276;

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

void Log(int level, const CString& line) { GoxMainLog()(level).Write("%s\n", line.GetString()); }

}  // namespace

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

CMatchReportBarDlg::~CMatchReportBarDlg() { m_verify.Release(); }

void CMatchReportBarDlg::LoadFromSettings(const CMatchReportBarData* settings) {
  if (settings != nullptr) m_data.CopySettings(*settings);
}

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
  CDialog::OnInitDialog();
  // The service's answers come through the stock manager's notify list.
  if (m_host.notify) {
    m_host.notify(m_hWnd, TRUE);
    m_bNotifyJoined = TRUE;
  }
  m_btnAdd.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
  m_btnAdd.SetDisplayStyle(16, 1);
  m_btnDelete.SetBitmap(55, 16, 16, 7, RGB(192, 192, 192));
  m_btnDelete.SetDisplayStyle(16, 1);
  m_edAccount.SetLimitText(7);
  m_edCode.SetLimitText(10);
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
  m_cbRows.SetCurSel(m_data.m_nMatchRows - CMatchReportBarData::kMinRows);
  m_lcAccounts.DeleteAllItems();
  CHeaderCtrl* header = m_lcAccounts.GetHeaderCtrl();
  while (header != nullptr && header->GetItemCount() > 0) m_lcAccounts.DeleteColumn(0);
  CRect rc;
  m_lcAccounts.GetClientRect(&rc);
  m_lcAccounts.InsertColumn(0, "", LVCFMT_LEFT, std::max(40, rc.Width() - 4));
  m_lcAccounts.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  InitListData();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_data.GetFontSize());
  SelectModeFontFaces(m_data, m_cbTextFace, m_cbDigitFace);
  UpdateDeleteButton();
  return TRUE;
}

void CMatchReportBarDlg::InitListData() {
  CString branch;
  CStringArray accounts;
  // Accounts stored for another branch are not this login's.
  m_data.GetAccounts(&accounts, ReadMatchReportBranch(&branch, nullptr) ? &branch : nullptr);
  for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
    const CString& a = accounts[i];
    if (a.IsEmpty()) {
      Log(64, "CMatchReportBarDlg::InitListData()--IDEMPTY");
    } else if (!m_host.isAuthorized || m_host.isAuthorized(a)) {
      m_lcAccounts.InsertItem(m_lcAccounts.GetItemCount(), a);
    } else {
      Log(64, "CMatchReportBarDlg::InitListData()--NOInAID--" + a);
    }
  }
}

int CMatchReportBarDlg::GetAccountCount() const { return m_lcAccounts.m_hWnd ? m_lcAccounts.GetItemCount() : 0; }

CString CMatchReportBarDlg::GetAccount(int index) const { return m_lcAccounts.GetItemText(index, 0); }

int CMatchReportBarDlg::SelectedItem() const {
  if (!m_lcAccounts.m_hWnd) return -1;
  for (int i = 0; i < m_lcAccounts.GetItemCount(); ++i)
    if (m_lcAccounts.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED) return i;
  return -1;
}

void CMatchReportBarDlg::UpdateDeleteButton() {
  if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(GetAccountCount() > 0 && SelectedItem() >= 0);
}

void CMatchReportBarDlg::EnableButtons(BOOL enable) {
  if (m_btnAdd.m_hWnd) m_btnAdd.EnableWindow(enable);
  if (!enable) {
    if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(FALSE);
  } else {
    UpdateDeleteButton();
  }
}

void CMatchReportBarDlg::OnListChange(NMHDR*, LRESULT* result) {
  if (!m_verify.Pending()) UpdateDeleteButton();
  if (result) *result = 0;
}

void CMatchReportBarDlg::ReadEdits(CString* account, CString* code) {
  m_edAccount.GetWindowText(*account);
  m_edCode.GetWindowText(*code);
  *account = CMatchReportAccountPage::NormalizeAccount(*account);
  m_edAccount.SetWindowText(*account);
}

void CMatchReportBarDlg::OnAddAccount() {
  if (!VornIsLogin()) {
    TellSheetUser(this, kMsgNotLoggedIn);
    return;
  }
  if (!IsFeatureAllowed(kAccountFeature)) {
    TellSheetUser(this, kMsgNoAccounts);
    return;
  }
  // One verification at a time: a second request would leave the first one's answer unheard.
  if (m_verify.Pending()) return;
  CString account, code;
  ReadEdits(&account, &code);
  SendVerifyRequest(account, code);
}

BOOL CMatchReportBarDlg::SendVerifyRequest(const CString& account, const CString& code) {
  if (account.IsEmpty()) {
    TellSheetUser(this, kMsgEmptyAccount);
    return FALSE;
  }
  if (!m_verify.Send(account, code, m_host.userName ? m_host.userName() : CString())) {
    // The library is not running: no answer would come, so the dialog does not wait for one.
    TellSheetUser(this, kMsgNoService);
    return FALSE;
  }
  EnableButtons(FALSE);
  return TRUE;
}

LRESULT CMatchReportBarDlg::OnVerifyNotify(WPARAM wParam, LPARAM lParam) {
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
  Log(256, "Enable Button");
  EnableButtons(TRUE);
  return 0;
}

BOOL CMatchReportBarDlg::IsNewAccount(const CString& account) const {
  for (int i = 0; i < GetAccountCount(); ++i)
    if (GetAccount(i) == account) return FALSE;
  return TRUE;
}

void CMatchReportBarDlg::AddAccountToList(const CString& account) {
  if (!IsNewAccount(account)) {
    TellSheetUser(this, kMsgListed);
    return;
  }
  m_lcAccounts.InsertItem(GetAccountCount(), account);
  UpdateDeleteButton();
}

void CMatchReportBarDlg::OnDeleteAccount() {
  const int at = SelectedItem();
  if (at < 0) return;
  // The list never holds an empty account (none is sent or listed), so the rest stays in order.
  m_lcAccounts.DeleteItem(at);
  m_lcAccounts.SetFocus();
  const int count = GetAccountCount();
  if (count > 0) {
    const int select = at < count ? at : count - 1;
    m_lcAccounts.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateDeleteButton();
}

BOOL CMatchReportBarDlg::HandleEnterKey() {
  CString account, code;
  ReadEdits(&account, &code);
  CWnd* focus = GetFocus();
  if (focus != nullptr && focus->m_hWnd == m_edAccount.m_hWnd) {
    if (account.IsEmpty()) return FALSE;
    if (!code.IsEmpty()) {
      OnAddAccount();
      m_edAccount.SetFocus();
    } else {
      m_edCode.SetFocus();
    }
    return TRUE;
  }
  if (focus != nullptr && focus->m_hWnd == m_edCode.m_hWnd) {
    OnAddAccount();
    m_edAccount.SetFocus();
    return TRUE;
  }
  return FALSE;
}

BOOL CMatchReportBarDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'D') {
    OnDeleteAccount();
    return TRUE;
  }
  if ((pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'A') || (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)) {
    if (HandleEnterKey()) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_verify.Pending()) {
    // The verification is given up; the dialog stays.
    m_verify.Release();
    EnableButtons(TRUE);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CMatchReportBarDlg::OnOK() {
  CUIntArray kinds;
  if (ButtonChecked(m_chkKind1)) kinds.Add(1);
  if (ButtonChecked(m_chkKind2)) kinds.Add(2);
  m_data.SetShowTypes(&kinds);
  const int sel = m_cbRows.GetCurSel();
  if (sel >= 0) m_data.m_nMatchRows = sel + CMatchReportBarData::kMinRows;
  CStringArray accounts;
  for (int i = 0; i < GetAccountCount(); ++i) accounts.Add(GetAccount(i));
  m_data.SetAccounts(&accounts);
  CString branch;
  if (ReadMatchReportBranch(&branch, nullptr)) m_data.m_strBID = branch;
  m_data.SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(m_data, m_cbTextFace, m_cbDigitFace);
  CDialog::OnOK();
}

void CMatchReportBarDlg::OnDestroy() {
  // A verification still running is dropped with the dialog: nobody would hear its answer.
  m_verify.Release();
  if (m_bNotifyJoined && m_host.notify) m_host.notify(m_hWnd, FALSE);
  m_bNotifyJoined = FALSE;
  CDialog::OnDestroy();
}
