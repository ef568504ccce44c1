// The maintained account of the user's trade settings, the group-order settings and the trade
// windows that hear the trade API's notices.
#include <algorithm>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CMaintAcctDlg.h"
#include "platform/mfc/CWinApp.h"

namespace {
// GetMaintAcct and SetMaintAcct must use the same section and key, or a stored choice is not found
// again.
constexpr char kSection[] = "TradeSetting";
constexpr char kKey[] = "MaintAcct";
}  // namespace

CString CDealMgr::GetMaintAcct(int) {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileString(kSection, kKey, "") : CString();
}

BOOL CDealMgr::SetMaintAcct(CWnd* owner) {
  CWinApp* app = AfxGetApp();
  // The shared pointer is held to the end, so the account list stays alive while the modal dialog
  // runs and the chosen index still fits it.
  const std::shared_ptr<const CTradeServiceLomb> service = GetTradeService();
  if (app == nullptr || !service || service->Accounts.empty()) return FALSE;
  const CString kept = GetMaintAcct(-1);
  std::vector<CString> texts;
  // Stays -1 when the stored id matches none of the service's accounts.
  int current = -1;
  for (const CTradeAccountLomb& a : service->Accounts) {
    if (a.ID == kept) current = static_cast<int>(texts.size());
    texts.push_back(a.Text.IsEmpty() ? a.ID : a.Text);
  }
  // -2 means cancelled, -1 means no account, and 0 upwards is an index into texts, which runs
  // parallel to Accounts. With three accounts, -1 to 2 are accepted; -1 stores an empty id.
  int chosen = -2;
  if (maintChooser_) {
    chosen = maintChooser_(owner, texts, current);
  } else {
    CMaintAcctDlg dialog(owner, texts, current);
    if (dialog.DoModal() == IDOK) chosen = dialog.GetChosen();
  }
  if (chosen < -1 || chosen >= static_cast<int>(texts.size())) return FALSE;
  app->WriteProfileString(kSection, kKey, chosen < 0 ? CString() : service->Accounts[static_cast<size_t>(chosen)].ID);
  return TRUE;
}

BOOL CDealMgr::AddNotifyWnd(HWND hWnd) {
  // Refusing duplicates means a window hears each notice once and a single removal is enough.
  if (hWnd == nullptr || std::find(notifyWnds_.begin(), notifyWnds_.end(), hWnd) != notifyWnds_.end()) return FALSE;
  notifyWnds_.push_back(hWnd);
  return TRUE;
}

BOOL CDealMgr::RemoveNotifyWnd(HWND hWnd) {
  auto it = std::find(notifyWnds_.begin(), notifyWnds_.end(), hWnd);
  if (it == notifyWnds_.end()) return FALSE;
  notifyWnds_.erase(it);
  return TRUE;
}

int CDealMgr::SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  // A window may add or remove windows while it hears the message: the list is copied first.
  const std::vector<HWND> windows = notifyWnds_;
  int reached = 0;
  for (HWND h : windows) {
    // Handles of destroyed windows are passed over and not counted, but they stay in the list
    // until RemoveNotifyWnd.
    if (!::IsWindow(h)) continue;
    ::SendMessage(h, message, wParam, lParam);
    ++reached;
  }
  return reached;
}
