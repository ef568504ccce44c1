/*
 * Lets a user build a list of report accounts in which a typed account appears only after it has
 * been verified. AddAccount checks the login and the feature, reads the edits and sends the
 * request; OnVerifyNotify later takes the answer, adds the account and gives the buttons back. The
 * request pending in m_verify ties these steps together: it stops a second send, keeps list clicks
 * from unlocking the delete button and gives Escape its meaning. The owner has to join the notify
 * list while its window exists and pass on its notices and keys.
 */
#include "miratholm/layout/settings/sheets/report/MatchReportAccountList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CHeaderCtrl.h"

namespace {

constexpr int kAccountFeature = 14;
constexpr UINT kMsgNotLoggedIn = 57602, kMsgNoAccounts = 57603, kMsgEmptyAccount = 57605;
constexpr UINT kMsgListed = 50274, kMsgNoService = 50276, kMsgFull = 50278;

// Built at the first call, so the host can be installed at start whatever the order in which other
// static objects are made.
CMatchReportAccountPageHost& DefaultHost() {
  static CMatchReportAccountPageHost host;
  return host;
}

}  // namespace

// Also reaches lists that already exist, since Host() looks the default up at each call; a list
// with a host of its own is not affected.
void SetDefaultMatchReportAccountHost(CMatchReportAccountPageHost host) { DefaultHost() = std::move(host); }

// The controls are held by reference and logName as a bare pointer, so all must outlive this
// object. The controls need no windows yet, which is why many methods test m_hWnd first.
CMatchReportAccountList::CMatchReportAccountList(CWnd& owner, CListCtrl& list, CGoxIconButton& add, CGoxIconButton& del,
                                                 CEdit& account, CEdit& code, int maxAccounts, const char* logName)
    : m_owner(owner),
      m_list(list),
      m_btnAdd(add),
      m_btnDelete(del),
      m_edAccount(account),
      m_edCode(code),
      m_maxAccounts(maxAccounts),
      m_logName(logName) {}

const CMatchReportAccountPageHost& CMatchReportAccountList::Host() const { return m_bHostSet ? m_host : DefaultHost(); }

// m_joinedBy is both the mark that the window has joined and a copy of the function it joined
// with, so replacing the host in between does not change who is told of the leaving. The owner's
// window must exist by now, because its handle is what is registered.
void CMatchReportAccountList::JoinNotify() {
  if (m_joinedBy || !Host().notify) return;
  m_joinedBy = Host().notify;
  m_joinedBy(m_owner.m_hWnd, TRUE);
}

void CMatchReportAccountList::LeaveNotify() {
  if (!m_joinedBy) return;
  // Taken out and cleared before the call, so a nested call finds nothing to leave. The explicit
  // nullptr is needed because a moved-from std::function may still hold something.
  const auto leave = std::move(m_joinedBy);
  m_joinedBy = nullptr;
  leave(m_owner.m_hWnd, FALSE);
}

void CMatchReportAccountList::InitControls() {
  m_btnAdd.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
  m_btnAdd.SetDisplayStyle(16, 1);
  m_btnDelete.SetBitmap(55, 16, 16, 7, RGB(192, 192, 192));
  m_btnDelete.SetDisplayStyle(16, 1);
  // The limit binds typing only; text set by the program, such as a normalised account, is not cut
  // by it.
  m_edAccount.SetLimitText(7);
  m_edCode.SetLimitText(10);
}

// Can be called again: rows and columns are both removed first, since deleting the items leaves
// the columns, and a second call would add another one.
void CMatchReportAccountList::Fill(const CStringArray& accounts) {
  if (!m_list.m_hWnd) return;
  m_list.DeleteAllItems();
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  while (header != nullptr && header->GetItemCount() > 0) m_list.DeleteColumn(0);
  CRect rc;
  m_list.GetClientRect(&rc);
  // The column fills the control less 4 pixels but is never under 40: a client width of 200 gives
  // 196, one of 30 gives 40.
  m_list.InsertColumn(0, "", LVCFMT_LEFT, std::max(40, rc.Width() - 4));
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  for (INT_PTR i = 0; i < accounts.GetSize() && (m_maxAccounts <= 0 || i < m_maxAccounts); ++i) {
    const CString& a = accounts[i];
    if (a.IsEmpty()) {
      if (m_logName) GoxMainLog()(64).Write("%s::InitListData()--IDEMPTY\n", m_logName);
    } else if (!Host().isAuthorized || Host().isAuthorized(a)) {
      m_list.InsertItem(m_list.GetItemCount(), a);
    } else if (m_logName) {
      GoxMainLog()(64).Write("%s::InitListData()--NOInAID--%s\n", m_logName, a.GetString());
    }
  }
  UpdateDeleteButton();
}

void CMatchReportAccountList::Accounts(CStringArray* out) const {
  out->RemoveAll();
  for (int i = 0; i < GetAccountCount(); ++i) out->Add(GetAccount(i));
}

int CMatchReportAccountList::GetAccountCount() const { return m_list.m_hWnd ? m_list.GetItemCount() : 0; }

CString CMatchReportAccountList::GetAccount(int index) const { return m_list.GetItemText(index, 0); }

// The first selected row, or -1 when there is none or the control has no window yet.
int CMatchReportAccountList::SelectedItem() const {
  if (!m_list.m_hWnd) return -1;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (m_list.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED) return i;
  return -1;
}

void CMatchReportAccountList::UpdateDeleteButton() {
  if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(GetAccountCount() > 0 && SelectedItem() >= 0);
}

// Unlocking does not simply enable both buttons: the delete button comes back only if a row is
// selected.
void CMatchReportAccountList::LockButtons(BOOL enable) {
  if (m_btnAdd.m_hWnd) m_btnAdd.EnableWindow(enable);
  if (!enable) {
    if (m_btnDelete.m_hWnd) m_btnDelete.EnableWindow(FALSE);
  } else {
    UpdateDeleteButton();
  }
}

void CMatchReportAccountList::OnListChange() {
  // A click in the list while a request is running must not unlock the delete button.
  if (!m_verify.Pending()) UpdateDeleteButton();
}

// Leading zeros are dropped before padding, so "0012" gives "0000012" and "0012345678" gives
// "12345678", which is already long enough. "000" comes back unchanged.
CString CMatchReportAccountList::NormalizeAccount(const CString& account) {
  const std::string a = account.GetString();
  if (a.empty() || a.find_first_not_of("0123456789") != std::string::npos) return account;
  // More digits than a number holds are no account number: the text stays.
  if (a.size() > 18) return account;
  // Eighteen digits fit in a long long, so the conversion cannot throw here.
  const long long value = std::stoll(a);
  if (value == 0) return account;
  std::string digits = std::to_string(value);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return CString(digits.c_str());
}

void CMatchReportAccountList::ReadEdits(CString* account, CString* code) {
  m_edAccount.GetWindowText(*account);
  m_edCode.GetWindowText(*code);
  *account = NormalizeAccount(*account);
  // Shows the user the very number that will be sent.
  m_edAccount.SetWindowText(*account);
}

void CMatchReportAccountList::AddAccount() {
  if (!VornIsLogin()) {
    TellSheetUser(&m_owner, kMsgNotLoggedIn);
    return;
  }
  if (!IsFeatureAllowed(kAccountFeature)) {
    TellSheetUser(&m_owner, kMsgNoAccounts);
    return;
  }
  // One verification at a time: a second request would leave the first one's answer unheard.
  if (m_verify.Pending()) return;
  CString account, code;
  ReadEdits(&account, &code);
  SendVerifyRequest(account, code);
}

void CMatchReportAccountList::SendVerifyRequest(const CString& account, const CString& code) {
  if (account.IsEmpty()) {
    TellSheetUser(&m_owner, kMsgEmptyAccount);
    return;
  }
  if (!m_verify.Send(account, code, Host().userName ? Host().userName() : CString())) {
    // The library is not running: no answer would come, so nothing waits for one.
    TellSheetUser(&m_owner, kMsgNoService);
    return;
  }
  // Locked only after a successful send, since an answer or Escape is what unlocks the buttons
  // again.
  LockButtons(FALSE);
}

LRESULT CMatchReportAccountList::OnVerifyNotify(WPARAM wParam, LPARAM lParam) {
  UINT message = 0;
  const CMatchReportVerify::Outcome outcome = m_verify.Answer(wParam, lParam, &message);
  // Another request's answer, or one that comes when nothing waits, changes nothing.
  if (outcome == CMatchReportVerify::kNotOurs) return 0;
  if (outcome == CMatchReportVerify::kVerified) {
    // The account can still be read although Answer has released the request: the release gives up
    // the handle, not the request's fields.
    AddAccountToList(m_verify.Account());
    m_edAccount.SetWindowText("");
    m_edCode.SetWindowText("");
  } else if (message != 0) {
    TellSheetUser(&m_owner, message);
  }
  // After a refusal the edits keep their text and the whole account is selected, so that typing
  // replaces it.
  m_edAccount.SetFocus();
  m_edAccount.SetSel(0, -1);
  GoxMainLog()(256).Write("Enable Button\n");
  LockButtons(TRUE);
  return 0;
}

// Rows are compared as text. A typed "123" was normalised before the send and so meets an existing
// "0000123".
void CMatchReportAccountList::AddAccountToList(const CString& account) {
  for (int i = 0; i < GetAccountCount(); ++i) {
    if (GetAccount(i) == account) {
      TellSheetUser(&m_owner, kMsgListed);
      return;
    }
  }
  if (m_maxAccounts > 0 && GetAccountCount() + 1 > m_maxAccounts) {
    TellSheetUser(&m_owner, kMsgFull);
    return;
  }
  m_list.InsertItem(GetAccountCount(), account);
  UpdateDeleteButton();
}

void CMatchReportAccountList::DeleteAccount() {
  const int at = SelectedItem();
  if (at < 0) return;
  // The list never holds an empty account (none is sent or loaded), so the rest stays in order.
  m_list.DeleteItem(at);
  m_list.SetFocus();
  const int count = GetAccountCount();
  if (count > 0) {
    // The next row moves up into the gap. Of three rows, deleting index 0 selects the new index 0;
    // deleting index 2 leaves two rows and selects index 1.
    const int select = at < count ? at : count - 1;
    m_list.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateDeleteButton();
}

BOOL CMatchReportAccountList::PreTranslateMessage(const MSG* pMsg) {
  // Alt combinations arrive as WM_SYSKEYDOWN, and a letter's virtual key code is its capital
  // letter, so Shift and Caps Lock make no difference.
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'D') {
    DeleteAccount();
    return TRUE;
  }
  if ((pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'A') || (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)) {
    CString account, code;
    ReadEdits(&account, &code);
    CWnd* focus = m_owner.GetFocus();
    if (focus != nullptr && focus->m_hWnd == m_edAccount.m_hWnd) {
      // With no account typed, the key is left to the owner, which may treat Enter as its default
      // button.
      if (account.IsEmpty()) return FALSE;
      if (!code.IsEmpty()) {
        AddAccount();
        m_edAccount.SetFocus();
      } else {
        m_edCode.SetFocus();
      }
      return TRUE;
    }
    if (focus != nullptr && focus->m_hWnd == m_edCode.m_hWnd) {
      AddAccount();
      m_edAccount.SetFocus();
      return TRUE;
    }
    return FALSE;
  }
  // Escape is taken only while a request waits; otherwise it goes on to the owner. An answer that
  // still arrives after the release is not ours any more and changes nothing.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_verify.Pending()) {
    // The verification is given up; the owner stays open.
    m_verify.Release();
    LockButtons(TRUE);
    return TRUE;
  }
  return FALSE;
}
