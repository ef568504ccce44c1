#include "miratholm/layout/settings/report/CReportModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"

IMPLEMENT_DYNCREATE(CMatchReportModeData, CModeData)
IMPLEMENT_DYNCREATE(CQuickReportModeData, CModeData)

CMatchReportModeData& CMatchReportModeData::operator=(const CMatchReportModeData& o) {
  if (&o == this) return *this;
  m_nShowType = o.m_nShowType;
  m_nShowTitle = o.m_nShowTitle;
  m_nSpeed = o.m_nSpeed;
  CopyModeList(m_arAccounts, o.m_arAccounts);
  m_font = o.m_font;
  CopyModeList(m_arDisType, o.m_arDisType);
  m_strBID = o.m_strBID;
  return *this;
}

void CMatchReportModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CMatchReportModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CMatchReportModeData::ResetToDefaults() {
  m_nShowType = 0;
  m_nShowTitle = 1;
  m_nSpeed = 2;
  m_arDisType.RemoveAll();
  m_arAccounts.RemoveAll();
  m_strBID.Empty();
  CModeData::ResetToDefaults();
}

BOOL CMatchReportModeData::GetShowTypes(CUIntArray* out) {
  if (!out) return FALSE;
  if (m_arDisType.GetSize() == 0) {
    m_arDisType.Add(1);
    m_arDisType.Add(2);
  }
  CopyModeList(*out, m_arDisType);
  return TRUE;
}

BOOL CMatchReportModeData::SetShowTypes(const CUIntArray* kinds) {
  if (!kinds) return FALSE;
  CopyModeList(m_arDisType, *kinds);
  return TRUE;
}

BOOL CMatchReportModeData::GetAccounts(CStringArray* out, const CString* currentBroker) const {
  if (!out) return FALSE;
  out->RemoveAll();
  if (currentBroker && *currentBroker != m_strBID) return FALSE;
  CopyModeList(*out, m_arAccounts);
  return TRUE;
}

BOOL CMatchReportModeData::SetAccounts(const CStringArray* accounts) {
  if (!accounts) return FALSE;
  CopyModeList(m_arAccounts, *accounts);
  return TRUE;
}

BOOL CMatchReportModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("ShowType", m_nShowType);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("Speed", m_nSpeed);
  h.SetAttr("DisType", m_arDisType);
  h.SetAttr("Accounts", m_arAccounts);
  h.SetAttr("BID", m_strBID);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CMatchReportModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("ShowType", m_nShowType, 0);
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("Speed", m_nSpeed, 2);
  const CUIntArray noKinds;
  h.GetOptionalAttr("DisType", m_arDisType, noKinds);
  const CStringArray noAccounts;
  h.GetOptionalAttr("Accounts", m_arAccounts, noAccounts);
  h.GetOptionalAttr("BID", m_strBID, "");
  return TRUE;
}

CQuickReportModeData& CQuickReportModeData::operator=(const CQuickReportModeData& o) {
  if (&o == this) return *this;
  m_nPaneRatio = o.m_nPaneRatio;
  m_nLayout = o.m_nLayout;
  m_nMiniTradeDealType = o.m_nMiniTradeDealType;
  m_nSyncTradeBar = o.m_nSyncTradeBar;
  return *this;
}

void CQuickReportModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CQuickReportModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CQuickReportModeData::ResetToDefaults() {
  m_nPaneRatio = 50;
  m_nLayout = 0;
  m_nMiniTradeDealType = 0;
  CModeData::ResetToDefaults();
}

void CQuickReportModeData::Validate() {
  CModeData::Validate();
  if (m_nLayout == 6 || m_nLayout == 7 || m_nLayout == 19) m_nLayout = 0;
}

BOOL CQuickReportModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  SaveModeFontAttrs(h, *this);
  h.SetAttr("PaneRatio", m_nPaneRatio);
  h.SetAttr("Layout", m_nLayout);
  h.SetAttr("MiniTradeDealType", m_nMiniTradeDealType);
  if (m_nSyncTradeBar) h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default; a report type off
// 0..19 reads as 0.
BOOL CQuickReportModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  LoadModeFontAttrs(h, *this);
  h.GetOptionalAttr("PaneRatio", m_nPaneRatio, 50);
  int layout = 0;
  h.GetOptionalAttr("Layout", layout, 0);
  m_nLayout = layout >= 0 && layout <= 19 ? layout : 0;
  h.GetOptionalAttr("MiniTradeDealType", m_nMiniTradeDealType, 0);
  h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
  return TRUE;
}
