/*
 * Puts the re-login form on screen and turns what is entered into a reconnect of the trade
 * service. The identity type picks the market, the market filters the branch list, and each branch
 * row carries its index in the configuration so that OK can read the record again. OK validates
 * the input, turns away an account the current UID already has, writes the choice into the user
 * settings and then calls the module. SetService has to come before the dialog is shown, because
 * OnInitDialog already fills the branches from the configuration.
 */
#include "miratholm/session/trade/ReLoginDlg.h"

#include <string>

#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

// An id without a resource gives an empty text. The view need not end in a NUL, so it goes through
// a std::string before CString reads it.
CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

void RegisterTemplate() {
  // The static's initializer runs on the first call only, so the template is registered once and
  // keeps the texts found at that time.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 104, Text(62215), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, Text(47512), 8, 10, 56, 10)
        .ComboBox(IDC_RELOGIN_TYPE, 66, 8, 126, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(-1, Text(47506), 8, 28, 56, 10)
        .ComboBox(IDC_RELOGIN_BRANCH, 66, 26, 126, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(-1, Text(47503), 8, 46, 56, 10)
        .EditText(IDC_RELOGIN_ACCOUNT, 66, 44, 126, 13, ES_AUTOHSCROLL)
        .LText(-1, Text(47507), 8, 64, 56, 10)
        .EditText(IDC_RELOGIN_PASSWORD, 66, 62, 126, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        .DefPushButton(IDOK, Text(37074), 78, 84, 54, 14)
        .PushButton(IDCANCEL, Text(37073), 138, 84, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_RELOGIN), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(VURReLoginDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_RELOGIN_TYPE, OnTypeChange)
END_MESSAGE_MAP()

VURReLoginDlg::VURReLoginDlg(CWnd* pParent) : CDialog(IDD_TRADE_RELOGIN, pParent) { RegisterTemplate(); }

VURReLoginDlg::~VURReLoginDlg() {
  if (m_pConfig) m_pConfig->Release();
}

void VURReLoginDlg::SetService(int unused, ITSConfig* config, const CString& tsid) {
  m_nUnused = unused;
  // The new reference is taken before the old one is dropped, so passing the configuration already
  // held cannot release its last reference.
  if (config) config->AddRef();
  if (m_pConfig) m_pConfig->Release();
  m_pConfig = config;
  m_strTSID = tsid;
}

BOOL VURReLoginDlg::CreateModeless(CWnd* pParent) {
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_TRADE_RELOGIN, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

int VURReLoginDlg::Ask(const CString& text, UINT type) {
  // Kept ahead of the headless return, so the text can be read back whether or not a box appears.
  m_strLastBox = text;
  if (GetSessionHost()->IsHeadless()) return IDOK;
  return MessageBox(text, nullptr, type);
}

BOOL VURReLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_type.SubclassDlgItem(IDC_RELOGIN_TYPE, this);
  m_branch.SubclassDlgItem(IDC_RELOGIN_BRANCH, this);
  FillTypes();
  FillBranches();
  return TRUE;
}

void VURReLoginDlg::FillTypes() {
  m_type.ResetContent();
  // The item data, not the row number, is the value FillBranches and OnOK work with; 2 and 4 are
  // also what the settings store as the trade method.
  m_type.SetItemData(m_type.AddString(Text(37497)), 2);
  m_type.SetItemData(m_type.AddString(Text(37498)), 4);
  int stored = GetUserSettings().m_trade.m_nTradeMethod;
  // A stored method other than 4, such as 0, selects the first row.
  m_type.SetCurSel(stored == 4 ? 1 : 0);
}

void VURReLoginDlg::FillBranches() {
  m_branch.ResetContent();
  int sel = m_type.GetCurSel();
  int type = sel < 0 ? 0 : static_cast<int>(m_type.GetItemData(sel));
  // An empty market keeps the loop below from running, so an unknown type leaves the branch list
  // empty.
  const char* market = type == 2 ? "S" : type == 4 ? "F" : "";
  for (int i = 0; m_pConfig && *market && i < m_pConfig->GetBranchCount(); ++i) {
    BYTE branch[TS_BRANCH_RECORD] = {};
    if (!m_pConfig->GetBranch(i, branch) || !branch[0]) continue;
    if (CString(reinterpret_cast<const char*>(branch + TS_BRANCH_MARKET)) != market) continue;
    CString item;
    item.Format("%s-%s", reinterpret_cast<const char*>(branch + 32), reinterpret_cast<const char*>(branch));
    // Skipped records make row and configuration index differ: if records 0 and 2 match, row 1
    // carries 2.
    m_branch.SetItemData(m_branch.AddString(item), static_cast<DWORD_PTR>(i));
  }
  if (m_branch.GetCount() > 0) m_branch.SetCurSel(0);
}

void VURReLoginDlg::OnTypeChange() { FillBranches(); }

BOOL VURReLoginDlg::SelectedBranch(BYTE* record) {
  int sel = m_branch.GetCurSel();
  if (!m_pConfig || sel < 0) return FALSE;
  return m_pConfig->GetBranch(static_cast<int>(m_branch.GetItemData(sel)), record) && record[0];
}

// Compares text: branch "B01" and account "0000123" match a TradeID of "B01-0000123". Without a
// module, entry or user the answer is FALSE; branchFailed is set only when there is an account to
// compare and no branch can be read.
BOOL VURReLoginDlg::IsOwnAccount(const CString& account, BOOL* branchFailed) {
  *branchFailed = FALSE;
  if (!m_pModule) return FALSE;
  CTradeUidEntry* entry = TradeUidStore().FindEntry(m_pModule->GetServiceTSID(0));
  CTradeUidUser* user = entry ? entry->FindUser(entry->GetUID()) : nullptr;
  if (!user) return FALSE;
  for (int k = 0; k < user->GetAccountCount(); ++k) {
    BYTE branch[TS_BRANCH_RECORD] = {};
    if (!SelectedBranch(branch)) {
      *branchFailed = TRUE;
      return FALSE;
    }
    if (CString(reinterpret_cast<const char*>(branch)) + "-" + account == user->GetAccount(k)->TradeID) return TRUE;
  }
  return FALSE;
}

void VURReLoginDlg::OnOK() {
  m_bBusy = TRUE;
  CString account, password;
  GetDlgItemText(IDC_RELOGIN_ACCOUNT, account);
  GetDlgItemText(IDC_RELOGIN_PASSWORD, password);
  account.Trim();
  password.Trim();
  if (account.IsEmpty()) {
    Ask(Text(59394), MB_OK | MB_ICONWARNING);
    GetDlgItem(IDC_RELOGIN_ACCOUNT)->SetFocus();
    return;
  }
  if (password.IsEmpty()) {
    Ask(Text(59388), MB_OK | MB_ICONWARNING);
    GetDlgItem(IDC_RELOGIN_PASSWORD)->SetFocus();
    return;
  }
  while (account.GetLength() < 7) account = "0" + account;
  // The padding makes "1234" into "0001234" and leaves seven or more characters alone. It has to
  // precede IsOwnAccount, which compares the whole text.
  SetDlgItemText(IDC_RELOGIN_ACCOUNT, account);
  BOOL branchFailed = FALSE;
  if (IsOwnAccount(account, &branchFailed)) {
    Ask(Text(59384), MB_OK | MB_ICONINFORMATION);
    return;
  }
  BYTE branch[TS_BRANCH_RECORD] = {};
  if (branchFailed || !SelectedBranch(branch)) {
    Ask(Text(37092), MB_OK | MB_ICONWARNING);
    return;
  }
  // ReconnectService is given no account or password, so the settings must hold the new ones
  // before it is called.
  CTradeSettings& t = GetUserSettings().m_trade;
  t.m_strTradeBID = reinterpret_cast<const char*>(branch);
  int sel = m_type.GetCurSel();
  // Only the field of the chosen type is written; the other type's account keeps its value.
  if (sel >= 0 && m_type.GetItemData(sel) == 2) {
    t.m_nTradeMethod = 2;
    t.m_strTradeIVACNO = account;
  } else {
    t.m_nTradeMethod = 4;
    t.m_strTradeFOID = account;
  }
  t.m_strTradePWD = password;
  if (m_pModule && m_pModule->ReconnectService(m_strTSID, 0, this, -1)) {
    Finish(IDOK);
    return;
  }
  Ask(m_pModule ? m_pModule->GetErrorText() : CString(), MB_OK | MB_ICONWARNING);
}

void VURReLoginDlg::OnCancel() {
  // After an OK, the module's tracker is told to abort before the dialog closes.
  if (m_bBusy) {
    if (m_pModule) m_pModule->Tracker().Abort(1);
    m_bBusy = FALSE;
  }
  Finish(IDCANCEL);
}

// EndDialog belongs to a DoModal loop, so a modeless dialog is only hidden; the result is stored
// first and can be read either way.
void VURReLoginDlg::Finish(int result) {
  m_nResult = result;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}
