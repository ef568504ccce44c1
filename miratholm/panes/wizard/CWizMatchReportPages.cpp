/*
 * Carries the match report's settings between the wizard's object and each page's working copy.
 * Loading copies the whole object, while saving writes back only the values its page edits, so
 * neither page overwrites the other's. An object of another class is ignored both ways.
 */
#include "miratholm/panes/wizard/CWizMatchReportPages.h"

void CWizMatchReportDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CMatchReportModeData*>(data);
  if (!d) return;
  m_working = *d;
  // Before the window exists there are no controls to fill, and the working copy alone is updated.
  if (m_hWnd) ResetControls();
}

void CWizMatchReportDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CMatchReportModeData*>(data);
  if (!d) return;
  d->SetShowType(m_working.GetShowType());
  d->m_nSpeed = m_working.m_nSpeed;
  d->SetFontSize(m_working.GetFontSize());
  d->SetTextFontFace(m_working.GetTextFontFace());
  d->SetDigitFontFace(m_working.GetDigitFontFace());
  d->SetShowTitle(m_working.GetShowTitle());
  // The kinds as chosen: none stays none, which the pane reads as both.
  d->SetShowTypes(&m_working.StoredShowTypes());
}

void CWizMatchReportAccountPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CMatchReportModeData*>(data);
  if (!d) return;
  m_working = *d;
  ResetControls();
}

void CWizMatchReportAccountPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CMatchReportModeData*>(data);
  if (!d) return;
  CStringArray accounts;
  m_working.GetAccounts(&accounts, nullptr);
  d->m_strBID = m_working.m_strBID;
  d->SetAccounts(&accounts);
}
