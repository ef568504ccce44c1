/*
 * Queries trade data account by account while a modal dialog is up. OnInitDialog only starts two
 * timers; the tick of the first enters RunQueries, which stays in its loop and waits on m_tracker
 * for each request. OnOK and OnCancel can arrive during such a wait: they abort it and record a
 * result in m_nResult, which RunQueries reads after a query to know whether to stop. The account
 * filter is one object shared by the whole process, and a run that reaches its end clears it.
 */
#include "miratholm/session/trade/TradeDataQueryDlg.h"

#include <cstring>
#include <set>
#include <string>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT_PTR kWorkTimer = 1, kEscapeTimer = 2;
constexpr int kProgramIcon = 2;

// Switched on with no ids, the filter lets no account through; switched off, it lets all through.
// The set swallows an id added twice.
struct AccountFilter {
  bool on = false;
  std::set<std::string> ids;
};

AccountFilter& Filter() {
  static AccountFilter filter;
  return filter;
}

// The view is copied into a std::string first because CString needs a terminated string, which a
// string_view does not promise. An id that is not found gives an empty text.
CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

// The static initialiser runs the registration once per process; a failed attempt is not repeated
// by later dialogs.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 70, Text(37486), WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
    t.Font(9, "MS Shell Dlg")
        .Control("STATIC", IDC_QUERY_PROGRESS, "", WS_VISIBLE, 8, 8, 184, 10)
        .LText(IDC_QUERY_MESSAGE, "", 8, 24, 184, 20)
        .DefPushButton(IDOK, Text(900), 73, 50, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TRADE_DATA_QUERY), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

void ClearAccountFilter() {
  Filter().on = false;
  Filter().ids.clear();
}

void ActivateAccountFilter() { Filter().on = true; }

void AddFilterAccount(LPCSTR accountId) {
  if (Filter().on && accountId) Filter().ids.insert(accountId);
}

BEGIN_MESSAGE_MAP(CTradeDataQueryDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTradeDataQueryDlg::CTradeDataQueryDlg(CWnd* pParent)
    : CDialog(IDD_TRADE_DATA_QUERY, pParent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kProgramIcon))) {
  RegisterTemplate();
  m_busy.m_nInterval = 80;
}

CString CTradeDataQueryDlg::GetMessageText() {
  CString s;
  GetDlgItemText(IDC_QUERY_MESSAGE, s);
  return s;
}

BOOL CTradeDataQueryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  m_busy.Start();
  m_busy.SubclassDlgItem(IDC_QUERY_PROGRESS, this);
  m_bTracker = m_tracker.Init(m_hWnd, 1);
  if (!m_bTracker) {
    GetDlgItem(IDOK)->SetWindowText(Text(47051));
    Finish(IDYES);
    return TRUE;
  }
  // The queries start from a timer so that OnInitDialog can return before the first blocking wait.
  SetTimer(kWorkTimer, 1, nullptr);
  SetTimer(kEscapeTimer, 15000, nullptr);
  return TRUE;
}

void CTradeDataQueryDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kWorkTimer) {
    // Stopped before RunQueries, since a further tick handled during a wait would start a second
    // run inside the first.
    KillTimer(kWorkTimer);
    RunQueries();
  } else if (nIDEvent == kEscapeTimer) {
    KillTimer(kEscapeTimer);
    // A hanging query: the user may leave.
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    GetDlgItem(IDOK)->ShowWindow(SW_SHOW);
  }
}

void CTradeDataQueryDlg::RunQueries() {
  SetDlgItemText(IDC_QUERY_MESSAGE, "");
  CString tsid = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  CTradeUidUser* user = entry ? entry->FindUser(entry->GetUID()) : nullptr;
  if (!user) {
    ClearAccountFilter();
    Finish(IDYES);
    return;
  }
  // The user's accounts may change while a query waits: go over a copy.
  std::vector<YorvP_ACCOUNT_INFO> accounts;
  for (int k = 0; k < user->GetAccountCount(); ++k) accounts.push_back(*user->GetAccount(k));
  CWnd* parent = GetParent();
  for (YorvP_ACCOUNT_INFO& a : accounts) {
    if (Filter().on && !Filter().ids.count(a.TradeID)) continue;
    if (a.Type != 1 && a.Type != 2) continue;
    ITSObject* ts = DealMgr() ? DealMgr()->GetTSObject() : nullptr;
    if (!ts) continue;
    ITSRequest* request = nullptr;
    BOOL made = a.Type == 1 ? YorvPRequest_QueryTrade(ts, &request) : YorvPRequest_TFX_QueryTrade(ts, &request);
    YorvP_ACCOUNT_INFO info{};
    // Each step runs only if the one before it succeeded; a failure anywhere in the chain skips
    // the wait, and the loop goes on to the next account.
    if (made && request && DealMgr()->BuildRequestAccInfo(ts, &info, a.TradeID, a.TradeKey, '5') &&
        request->AddAccount(&info) >= 0 && request->Call(m_tracker.GetNotify()) >= 0) {
      ++m_nQueries;
      m_bInFlight = TRUE;
      if (parent) parent->SendMessage(WM_TRADE_QUERY_BUSY, 1, 0);
      int status = -1;
      BOOL waited = m_tracker.Wait(request, 120, &status);
      // The parent may have been destroyed during the wait, so its window is checked again.
      if (parent && ::IsWindow(parent->GetSafeHwnd())) parent->SendMessage(WM_TRADE_QUERY_BUSY, 0, 0);
      m_bInFlight = FALSE;
      ITSResult* result = nullptr;
      if (waited && status == 0 && request->GetResult(&result) && result) {
        int code = result->GetResultCode();
        // The text stays until a later account fails too; a good answer does not clear it.
        if (code != 0) {
          CString text;
          if (!DealMgr()->XferErrorCode(code, text))
            text.Format("%s %s", static_cast<LPCSTR>(result->GetCodeText()), static_cast<LPCSTR>(result->GetCodeMessage()));
          SetDlgItemText(IDC_QUERY_MESSAGE, text);
        }
        result->Release();
      } else if (!waited || status != 0) {
        request->Cancel();
      }
    }
    std::memset(info.Password, 0, sizeof info.Password);
    std::memset(a.Password, 0, sizeof a.Password);
    if (request) request->Release();
    ts->Release();
    if (m_nResult != -1) return;  // the user left while a query waited
  }
  ClearAccountFilter();
  Finish(IDYES);
}

void CTradeDataQueryDlg::OnOK() {
  if (m_bInFlight) m_tracker.Abort();
  Finish(IDOK);
}

void CTradeDataQueryDlg::OnCancel() {
  if (m_bInFlight) m_tracker.Abort();
  Finish(IDCANCEL);
}

void CTradeDataQueryDlg::Finish(int result) {
  m_nResult = result;
  EndDialog(result);
}

void CTradeDataQueryDlg::OnDestroy() {
  m_busy.Stop();
  // Fini pairs only with an Init that succeeded; clearing the flag afterwards keeps it from
  // running twice.
  if (m_bTracker) m_tracker.Fini();
  m_bTracker = FALSE;
  CDialog::OnDestroy();
}
