#include "miratholm/layout/settings/report/CReportModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CMatchReportModeData, CModeData)
IMPLEMENT_DYNCREATE(CQuickReportModeData, CModeData)

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& CMatchReportModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeInt("ShowType", &CMatchReportModeData::m_nShowType, 0),
      ModeTitleField(&CMatchReportModeData::m_nShowTitle),
      ModeInt("Speed", &CMatchReportModeData::m_nSpeed, 2),
      ModeUInts("DisType", &CMatchReportModeData::m_arDisType),
      ModeTexts("Accounts", &CMatchReportModeData::m_arAccounts),
      ModeText("BID", &CMatchReportModeData::m_strBID),
  };
  return fields;
}

CMatchReportModeData& CMatchReportModeData::operator=(const CMatchReportModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

void CMatchReportModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CMatchReportModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CMatchReportModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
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

BOOL CMatchReportModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CMatchReportModeData::Load(IAttrSet* set, int) { return LoadModeFields(set, *this, Fields()); }

// Every key is optional: a missing or unreadable value, or a report type off 0..19, takes its
// default. The trade-bar link is written only when it is set.
const ModeFieldTable& CQuickReportModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeInt("PaneRatio", &CQuickReportModeData::m_nPaneRatio, 50),
      ModeInt("Layout", &CQuickReportModeData::m_nLayout, 0).Range(0, 19),
      ModeInt("MiniTradeDealType", &CQuickReportModeData::m_nMiniTradeDealType, 0),
  };
  return fields;
}

CQuickReportModeData& CQuickReportModeData::operator=(const CQuickReportModeData& o) {
  if (&o == this) return *this;
  m_nPaneRatio = o.m_nPaneRatio;
  m_nLayout = o.m_nLayout;
  m_bWebPageFromFile = o.m_bWebPageFromFile;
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
  ResetModeFields(*this, Fields());
  CModeData::ResetToDefaults();
}

void CQuickReportModeData::Validate() {
  CModeData::Validate();
  if (((m_nLayout == 6 || m_nLayout == 7) && !m_bWebPageFromFile) || m_nLayout == 19) m_nLayout = 0;
}

namespace {

struct AccountSupportSource {
  std::function<DWORD()> support;
  std::function<bool()> editSystemPage;
};

AccountSupportSource& Source() {
  static AccountSupportSource source;
  return source;
}

}  // namespace

void CQuickReportModeData::SetAccountSupportSource(std::function<DWORD()> support, std::function<bool()> editSystemPage) {
  Source() = {std::move(support), std::move(editSystemPage)};
}

void CQuickReportModeData::AdjustLayoutToAccount(DWORD dwSupport, bool bEditSystemPage) {
  if (bEditSystemPage) return;
  // A stock or futures holding report without Hong Kong trading takes the account's own kind.
  auto holdingOfAccount = [&](int otherwise) { return (dwSupport & 0x1) ? 3 : (dwSupport & 0x2) ? 4 : otherwise; };
  if (!(dwSupport & 0x10)) {
    switch (m_nLayout) {
      case 9: case 14: m_nLayout = 0; return;
      case 10: case 17: m_nLayout = 1; return;
      case 5: m_nLayout = holdingOfAccount(5); return;
      default: break;
    }
  }
  if (m_nLayout == 13) m_nLayout = holdingOfAccount((dwSupport & 0x10) ? 5 : 13);
}

BOOL CQuickReportModeData::Save(IAttrSet* set, int) {
  if (!SaveModeFields(set, *this, Fields())) return FALSE;
  if (m_nSyncTradeBar) CAttrSetHelper(set).SetAttr("SyncTradeBar", m_nSyncTradeBar);
  return TRUE;
}

BOOL CQuickReportModeData::Load(IAttrSet* set, int) {
  if (!LoadModeFields(set, *this, Fields())) return FALSE;
  CAttrSetHelper(set).GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
  m_bWebPageFromFile = m_nLayout == 6 || m_nLayout == 7;
  // Before a trade login the service tells no market at all: a stored type then stays as it is,
  // so that pages read at start keep their Hong Kong reports.
  const AccountSupportSource& source = Source();
  const DWORD support = source.support ? source.support() : 0;
  if (support != 0) AdjustLayoutToAccount(support, source.editSystemPage && source.editSystemPage());
  return TRUE;
}
