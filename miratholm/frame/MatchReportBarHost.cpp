// The main frame's match-report bar: a control bar docked under the views that hosts the bar
// window, shown by the frame's "ShowMatchReporBar" switch (6262) and given the frame's bar
// settings (kept in the configuration's "Setting" section, edited by 6263).
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "miratholm/trade/reports/MatchReportBarDlg.h"

namespace {

// The branch id of the login's order-routing table; NULL (returned FALSE) when none is read.
BOOL CurrentBranch(CString* bid) {
  const auto& broker = GetMatchReportBarServices().accounts.broker;
  return broker && broker(bid) && !bid->IsEmpty();
}

}  // namespace

BOOL CMainFrame::CreateMatchReportBar() {
  m_pMatchReportBarData = std::make_unique<CMatchReportBarData>();
  m_pMatchReportBarData->Validate();
  auto bar = std::make_unique<CMatchReportBarHost>();
  if (!bar->CreateBar(this)) return FALSE;
  m_pMatchReportBar = std::move(bar);
  ShowControlBar(m_pMatchReportBar.get(), FALSE, FALSE);
  return TRUE;
}

void CMainFrame::LoadMatchReportBarSettings() {
  if (!m_pMatchReportBarData) return;
  CString bid;
  const BOOL known = CurrentBranch(&bid);
  LoadMatchReportBarConfig(*m_pMatchReportBarData, known ? &bid : nullptr);
  ApplyMatchReportBar(TRUE);
}

void CMainFrame::SaveMatchReportBarSettings() {
  if (!m_pMatchReportBarData) return;
  CString bid;
  const BOOL known = CurrentBranch(&bid);
  SaveMatchReportBarConfig(*m_pMatchReportBarData, known ? &bid : nullptr);
}

void CMainFrame::ApplyMatchReportBar(BOOL force) {
  if (!m_pMatchReportBar || !m_pMatchReportBar->GetSafeHwnd() || !m_pMatchReportBarData) return;
  m_pMatchReportBar->Apply(*m_pMatchReportBarData, m_nMatchReportBarShown, force);
  RecalcLayout();
}

void CMainFrame::FollowMatchReportBarAtLogin() {
  if (!m_pMatchReportBar || !m_pMatchReportBar->GetSafeHwnd()) return;
  const BOOL wanted = IsFeatureAllowed(14) && m_nMatchReportBarShown != 0;
  if (wanted != (m_pMatchReportBar->IsVisible() != FALSE)) ShowControlBar(m_pMatchReportBar.get(), wanted, FALSE);
}

void CMainFrame::OnToggleMatchReportBar() {
  // The switch is the run mode's to offer: a key or a stale bar button reaching it where match
  // reports are not allowed changes nothing.
  if (!IsFeatureAllowed(14)) return;
  m_nMatchReportBarShown = m_nMatchReportBarShown ? 0 : 1;
  ApplyMatchReportBar(FALSE);
}

void CMainFrame::OnUpdateToggleMatchReportBar(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pMatchReportBar != nullptr);
  pCmdUI->SetCheck(m_nMatchReportBarShown);
}

void CMainFrame::OnMatchReportBarSettings() {
  if (!m_pMatchReportBarData) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // The dialog edits a copy; the frame takes it only when the user confirmed it.
  CMatchReportBarDlg dialog(this);
  dialog.LoadFromSettings(m_pMatchReportBarData.get());
  const CMatchReportAccountHost& host = GetMatchReportBarServices().accounts;
  dialog.SetHost({host.isAuthorized, host.userName, host.notify});
  if (dialog.DoModal() != IDOK) return;
  dialog.StoreToSettings(m_pMatchReportBarData.get());
  m_pMatchReportBarData->Validate();
  SaveMatchReportBarSettings();
  ApplyMatchReportBar(FALSE);
}
