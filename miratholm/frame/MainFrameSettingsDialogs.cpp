// The main frame's settings dialogs outside the trade panes: the bottom news bar's settings
// (6254), the machine's network adapter addresses (25178), the maintained account (1937) and the
// group-order settings (11070).
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/diag/LogViewDlg.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/NewsBarConfig.h"
#include "miratholm/layout/settings/sheets/news/CNewsBarSetDlg.h"

namespace {
constexpr UINT kStrLogInFirst = 57602;
constexpr UINT kStrNoGroupOrderSettings = 38899;
}  // namespace

void CMainFrame::OnNewsBarSettings() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CNewsBarSetDlg dialog(m_newsBarData, this);
  if (goxDoModal(&dialog) != IDOK) return;
  m_newsBarData = dialog.GetData();
  // Kept at once: a frame that ends abnormally still has them at the next start.
  SaveNewsBarConfig(m_newsBarData, GetSettingSection());
  ApplyNewsBar(FALSE);
}

void CMainFrame::OnAdapterAddresses() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CAdapterAddressDlg dialog(this);
  goxDoModal(&dialog);
}

void CMainFrame::OnMaintenanceAccount() {
  // Without a logged-in trade account there is nothing to choose: the status bar says so.
  CDealMgr* deal = DealMgr();
  const std::shared_ptr<const CTradeServiceLomb> service = deal != nullptr ? deal->GetTradeService() : nullptr;
  if (!service || service->Accounts.empty()) {
    CString text;
    text.LoadString(kStrLogInFirst);
    SetMessageText(text);
    return;
  }
  deal->SetMaintAcct(this);
}

void CMainFrame::OnGroupOrderSettings() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || !deal->HasGroupOrderSetting()) {
    // The trade service has none to set: the status bar says so.
    CString text;
    text.LoadString(kStrNoGroupOrderSettings);
    SetMessageText(text);
    return;
  }
  if (deal->SetGroupOrderSetting(this)) deal->SendNotifyWndMsg(kMsgOrder, static_cast<WPARAM>(-17), 0);
}

void CMainFrame::OnUpdateLoggedInCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsSessionLoggedIn()); }

void CMainFrame::OnUpdateGroupOrderSettings(CCmdUI* pCmdUI) {
  // A menu item that could only say there is nothing to set is not offered.
  CDealMgr* deal = DealMgr();
  pCmdUI->Enable(IsSessionLoggedIn() && deal != nullptr && deal->HasGroupOrderSetting());
}
