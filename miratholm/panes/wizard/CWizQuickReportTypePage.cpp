#include "miratholm/panes/wizard/CWizQuickReportTypePage.h"

void CWizQuickReportTypePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuickReportModeData*>(data);
  if (!d) return;
  m_layout = d->GetLayout();
  m_syncTradeBar = d->m_nSyncTradeBar;
}

void CWizQuickReportTypePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuickReportModeData*>(data);
  if (!d) return;
  d->SetLayout(m_layout);
  // The link belongs to type 8: another type leaves the object's link as it was.
  if (m_layout == 8) d->m_nSyncTradeBar = m_syncTradeBar;
}
