// The main frame's side of its trade docking panes: installing and removing them, the bar
// properties kept per frame, the docking-pane notifications, the pane-direction and pane-toggle
// commands, the account-switch messages and the trade settings dialog.
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeSafeSettingDlg.h"
#include "miratholm/trade/pane/CTradeSettingDlg.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/layout/CKelvoPane.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

const char* const kBarSections[3] = {"OrderBarProp", "ReportBarProp", "ReportBarTradeModeProp"};

}  // namespace

// ---- Bar properties -------------------------------------------------------------------------

void CMainFrame::LoadBarProperties(int which, int* visible, int* direction) {
  if (which < 0 || which > 2) return;
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  const CString section = GetFrameSection(kBarSections[which]);
  const int v = static_cast<int>(app->GetProfileInt(section, "Visible", -1));
  if (visible != nullptr && v != -1) *visible = v;
  int d = static_cast<int>(app->GetProfileInt(section, "Direction", 3));
  // The order panes dock only at the top or the bottom.
  if (which == 0 && d != 2 && d != 3) d = 3;
  if (d < 0 || d > 3) d = 3;
  if (direction != nullptr) *direction = d;
}

void CMainFrame::SaveBarProperties(int which, int visible, int direction) {
  if (which < 0 || which > 2) return;
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  const CString section = GetFrameSection(kBarSections[which]);
  app->WriteProfileInt(section, "Visible", visible);
  app->WriteProfileInt(section, "Direction", which == 2 ? 3 : direction);
}

void CMainFrame::LoadTradeAppProperty(CString* out) {
  CWinApp* app = AfxGetApp();
  if (out != nullptr) *out = app != nullptr ? app->GetProfileString(GetFrameSection("TradeAppProp"), "Property", "") : CString();
}

void CMainFrame::SaveTradeAppProperty(const CString* value) {
  if (CWinApp* app = AfxGetApp(); app != nullptr && value != nullptr)
    app->WriteProfileString(GetFrameSection("TradeAppProp"), "Property", *value);
}

// ---- Install and remove ---------------------------------------------------------------------

BOOL CMainFrame::InstallTradePanes() {
  if (m_pTradePanes) return TRUE;
  ITradeLayoutHost* host = GetTradeLayoutHost();
  const std::vector<CString> services = host != nullptr ? host->GetTradeServiceIds() : std::vector<CString>();
  m_pTradePanes = std::make_unique<CTradePaneMgr>();
  if (!m_pTradePanes->InstallOnFrame(this, services)) {
    GoxMainLog()(GOXLOG_ERROR).Write("CMainFrame::InstallTradePanes() fails");
    m_pTradePanes.reset();
    return FALSE;
  }
  if (auto* report = dynamic_cast<CTradePane*>(m_pTradePanes->FindPane(kIdTradeReportPane))) {
    report->AttachContent(this);
    const CString active = m_pTradePanes->GetActiveServiceId();
    if (CTradePaneReportWnd* wnd = report->GetReportWnd())
      wnd->SetService(active, host != nullptr && !active.IsEmpty() && host->IsServiceConnected(active));
  }
  if (!m_wndStatusBar.CreateTradePaneSwitch(m_pTradePanes.get())) return FALSE;
  RecalcLayout();
  return TRUE;
}

void CMainFrame::RemoveTradePanes() {
  m_wndStatusBar.DestroyTradePaneSwitch();
  if (!m_pTradePanes) return;
  m_pTradePanes->SaveAndDestroy();
  if (m_pTradePanes->GetSafeHwnd()) m_pTradePanes->DestroyWindow();
  m_pTradePanes.reset();
}

void CMainFrame::PostReportSettingsReloaded() {
  auto* report = m_pTradePanes ? dynamic_cast<CTradePane*>(m_pTradePanes->FindPane(kIdTradeReportPane)) : nullptr;
  CTradePaneReportWnd* wnd = report != nullptr ? report->GetReportWnd() : nullptr;
  CTradeReportPane* pane = wnd != nullptr ? wnd->GetReportPane() : nullptr;
  if (pane != nullptr && pane->GetSafeHwnd()) pane->PostMessage(WM_COMMAND, kCmdReportSettingsReloaded, 0);
}

void CMainFrame::OnTradePaneActivated() {
  // The trade desktop follows the active service (its layout is built anew for another
  // service): its group buttons and its first group.
  RebuildGroupToolBar();
  if (IsTradeDesktop(m_nActiveDesktop)) ShowInitialTradeGroup();
}

// ---- Notifications --------------------------------------------------------------------------

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
  // Only these notifications point to a pane (an action record points to one).
  if (wParam != XTP_DPN_SHOWWINDOW && wParam != XTP_DPN_CLOSEPANE && wParam != XTP_DPN_ACTION) return 0;
  auto* action = wParam == XTP_DPN_ACTION ? reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam) : nullptr;
  if (wParam == XTP_DPN_ACTION && action == nullptr) return 0;
  if (action != nullptr)
    if (auto* side = dynamic_cast<CKelvoPane*>(action->pPane)) return OnSidePaneAction(side, action);
  auto* pane = dynamic_cast<CTradePane*>(action != nullptr ? action->pPane : reinterpret_cast<CXTPDockingPane*>(lParam));
  if (pane == nullptr || m_pTradePanes == nullptr || pane->GetDockingPaneManager() != m_pTradePanes.get()) return 0;
  auto relayoutReport = [&] {
    if (CTradePaneReportWnd* report = pane->GetReportWnd(); report != nullptr && report->GetSafeHwnd())
      report->SendMessage(kMsgTradeReportLayout, static_cast<WPARAM>(m_pTradePanes->GetReportDirection()), 0);
  };
  switch (wParam) {
    case XTP_DPN_SHOWWINDOW:
      if (pane->GetChild() != nullptr) relayoutReport();
      else pane->AttachContent(this);
      return TRUE;
    case XTP_DPN_ACTION:
      if (pane->GetKind() == 2 && action->action == xtpPaneActionActivated) relayoutReport();
      // A service pane slid out shows the service's accounts as they are now.
      if (pane->GetKind() != 2 && action->action == xtpPaneActionExpanded && pane->GetBarWnd() != nullptr)
        pane->GetBarWnd()->SetConnected(pane->GetConnState() == 2 || pane->GetConnState() == 3);
      return FALSE;
    case XTP_DPN_CLOSEPANE:
      // The user closes a trade pane as any other: the switch shows it again.
      return 0;
    default:
      return 0;
  }
}

LRESULT CMainFrame::OnSidePaneAction(CKelvoPane* pPane, XTP_DOCKINGPANE_ACTION* pAction) {
  // A pane the explorer holds still is left to the toolkit.
  if (pPane->m_dwHold != 0) return 0;
  switch (pAction->action) {
    case xtpPaneActionDocking:
    case xtpPaneActionDocked:
      if (m_pHelpPanes == nullptr) return 0;
      pPane->m_bShown = 1;
      if (CWnd* child = pPane->GetChild(); child != nullptr && child->GetSafeHwnd()) child->ShowWindow(SW_SHOW);
      m_pHelpPanes->SetSidePaneShown(TRUE);
      m_pHelpPanes->SetShowForDocType(TRUE);
      RecalcLayout();
      return 1;
    case xtpPaneActionClosing:
    case xtpPaneActionClosed: {
      if (m_pHelpPanes == nullptr) return 0;
      pPane->m_bShown = 0;
      m_pHelpPanes->SetSidePaneShown(FALSE);
      // The document kind forgets the pane too: the next document opens without it (and
      // without its folded strip) until the user shows it again.
      m_pHelpPanes->SetShowForDocType(FALSE);
      auto* help = dynamic_cast<CKelvoPane*>(m_pHelpPanes->FindPane(kHelpPaneId));
      if (help != nullptr && !help->m_bKeepLayout && help->GetChild() != nullptr && help->GetChild()->GetSafeHwnd())
        help->GetChild()->SendMessage(WM_COMMAND, kCmdSidePaneClosed, 0);
      return 1;
    }
    case xtpPaneActionDragging:
      // Side panes stay where the frame docks them.
      pAction->bCancel = TRUE;
      return 1;
    default:
      return 0;
  }
}

// ---- Commands -------------------------------------------------------------------------------

LRESULT CMainFrame::OnTradePaneLogin(WPARAM, LPARAM lParam) {
  // Without a tray menu on every desktop the form's button is the way to the session's connect
  // command of the service (1950 + its index, as the panes are numbered).
  // It is one of the frame's commands: held back, like them, until the session is logged in.
  if (!IsSessionLoggedIn()) return FALSE;
  const char* id = reinterpret_cast<const char*>(lParam);
  CTradePane* pane = m_pTradePanes && id != nullptr ? m_pTradePanes->FindServicePane(id) : nullptr;
  const int index = pane != nullptr ? pane->GetID() - static_cast<int>(kIdFirstTradePane) : -1;
  if (index < 0 || index >= 25 || m_hSession == nullptr || !::IsWindow(m_hSession)) return FALSE;
  ::SendMessageA(m_hSession, WM_COMMAND, MAKEWPARAM(kCmdTradeConnectFirst + static_cast<UINT>(index), 0), 0);
  return TRUE;
}

LRESULT CMainFrame::OnTradeStatusAction(WPARAM wParam, LPARAM) {
  constexpr UINT kIdsTradeReloginRefused = 62016, kCmdMessageList = 1922;
  if (wParam == 1) {
    CDealMgr* deals = DealMgr();
    const CString tsid = deals != nullptr ? deals->GetActServiceTSID() : CString();
    if (!OnTradePaneLogin(0, reinterpret_cast<LPARAM>(tsid.GetString())))
      GetCommonHost()->AppMessageBoxId(this, kIdsTradeReloginRefused, MB_OK | MB_ICONWARNING);
  } else if (wParam == 2 && m_hSession != nullptr && ::IsWindow(m_hSession)) {
    ::PostMessageA(m_hSession, WM_COMMAND, MAKEWPARAM(kCmdMessageList, 0), 0);
  }
  return 0;
}

void CMainFrame::OnToggleTradePaneCmd() { m_wndStatusBar.ToggleTradePane(); }
void CMainFrame::OnToggleReportPaneCmd() { m_wndStatusBar.ToggleReportPane(); }
void CMainFrame::OnUpdateTradePaneSwitch(CCmdUI* pCmdUI) { m_wndStatusBar.UpdateTradePaneCmdUI(pCmdUI); }

void CMainFrame::OnDockTradePaneCmd(UINT nID) {
  if (!m_pTradePanes) return;
  if (nID == kCmdDockOrderTop || nID == kCmdDockOrderBottom) m_pTradePanes->DockOrderPane(nID == kCmdDockOrderTop ? 2 : 3);
  else m_pTradePanes->DockReportPane(static_cast<int>(nID - kCmdDockReportLeft));
  m_wndStatusBar.RefreshTradePaneSwitch();
}

void CMainFrame::OnUpdateDockTradePane(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  if (!m_pTradePanes) return;
  const UINT id = pCmdUI->m_nID;
  if (id == kCmdDockOrderTop || id == kCmdDockOrderBottom)
    pCmdUI->SetRadio(m_pTradePanes->GetOrderDirection() == (id == kCmdDockOrderTop ? 2 : 3));
  else
    pCmdUI->SetRadio(m_pTradePanes->GetReportDirection() == static_cast<int>(id - kCmdDockReportLeft));
}

LRESULT CMainFrame::OnAccountSwitchMsg(UINT nMsg, LPARAM lParam) {
  const char* id = reinterpret_cast<const char*>(lParam);
  if (id == nullptr || !m_pTradePanes || m_pTradePanes->GetActiveServiceId() != id) return 1;
  // While the account changes the form sends nothing; afterwards it lists the new accounts.
  // What the trade manager kept of the old account's lists goes either way. The new account
  // may trade other kinds: the group buttons follow it first.
  CDealMgr* deal = DealMgr();
  if (nMsg == kMsgAccountSwitching) {
    m_pTradePanes->SetServiceConnected(id, 0);
    if (deal != nullptr) deal->UpdateAccount(id, 1);
    return 1;
  }
  if (deal != nullptr) deal->UpdateAccount(id, 0);
  ApplyTradeGroupRights();
  m_pTradePanes->SetServiceConnected(id, 2);
  return 1;
}

LRESULT CMainFrame::OnAccountSwitching(WPARAM, LPARAM lParam) { return OnAccountSwitchMsg(kMsgAccountSwitching, lParam); }
LRESULT CMainFrame::OnAccountSwitched(WPARAM, LPARAM lParam) { return OnAccountSwitchMsg(kMsgAccountSwitched, lParam); }

void CMainFrame::OnTradeSettings() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // The sheet edits a copy; only OK puts it back and saves it. Before the trade API runs the
  // copy is read from the registry and written back there.
  CTradePriceSetting* live = GetTradeSettings();
  CTradePriceSetting copy;
  if (live != nullptr) copy = *live;
  else copy.Load();
  CTradeSettingDlg sheet(LoadTradePaneText(kIdsTradeSettingsCaption), this, kTradeSettingPagesOfFrame, 0);
  sheet.m_pSetting = &copy;
  if (sheet.DoModal() != IDOK) return;
  if (live != nullptr) {
    *live = copy;
    if (CDealMgr* deal = DealMgr()) deal->SaveTradeSetting();
  } else {
    copy.Save();
  }
  OnTradeSettingChanged();
}

void CMainFrame::OnTradeSafety() {
  // The pages write into the trade API's live settings on OK; nothing else is saved here.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CTradeSafeSettingDlg sheet(LoadTradePaneText(kIdsTradeSettingsCaption), this, 0, 0);
  sheet.DoModal();
}

void CMainFrame::OnShowTradeBook() {
  // The session's trade book bar, floating hidden from the session window since its start, shows
  // the book of the service active now, on its first tab.
  CSessionDockBar* bar = CSessionDockBar::FromSession(m_hSession);
  if (bar == nullptr || !bar->ReloadTradeBook()) {
    GetCommonHost()->AppMessageBoxId(this, kIdsTradeBookMissing, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const CString key = GetActiveTradePaneKey();
  bar->SetTradeService(GetTradeLayoutHost()->IsServiceConnected(key), key);
  bar->ShowBar(TRUE);
}

void CMainFrame::OnTradeSettingChanged() {
  // The form of the active service takes the new quantity from the next order on.
  if (m_pTradeView != nullptr && m_pTradeView->GetSafeHwnd()) m_pTradeView->Invalidate(FALSE);
}

int CMainFrame::QueryTradePane(int code, CString* text) {
  return m_pTradePanes ? m_pTradePanes->QueryActivePane(code, text) : 0;
}
