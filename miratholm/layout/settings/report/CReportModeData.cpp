#include "miratholm/layout/settings/report/CReportModeData.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CMatchReportModeData, CModeData)
IMPLEMENT_DYNCREATE(CQuickReportModeData, CModeData)

namespace {

CMatchReportModeData::BranchSource& Branches() {
  static CMatchReportModeData::BranchSource source;
  return source;
}

BOOL ReadBranch(CString* branch, BOOL needLogin) {
  CString read;
  if (!Branches() || !Branches()(&read, needLogin)) return FALSE;
  *branch = read;
  return TRUE;
}

// An account number of the current branch; longer entries carry their branch in front.
constexpr int kAccountLength = 7, kBranchLength = 4;

}  // namespace

void CMatchReportModeData::SetBranchSource(BranchSource source) { Branches() = std::move(source); }

BOOL CMatchReportModeData::ReadBranchId(CString* branch, BOOL needLogin) {
  return branch != nullptr && ReadBranch(branch, needLogin);
}

void CMatchReportModeData::SaveMatchAccounts(CAttrSetHelper& h, const CString& bid, const CStringArray& accounts) {
  CString branch;
  // Saved after a logout, the accounts keep the branch they were loaded under.
  if (!ReadBranch(&branch, TRUE)) branch = bid;
  const CString owner = bid.IsEmpty() ? branch : bid;
  CStringArray stored;
  for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
    stored.Add(accounts[i].GetLength() == kAccountLength ? owner + accounts[i] : accounts[i]);
  h.SetAttr("BID", branch);
  h.SetAttr("Accounts", stored);
}

void CMatchReportModeData::LoadMatchAccounts(CAttrSetHelper& h, CString* bid, CStringArray* accounts) {
  CString branch;
  if (!ReadBranch(&branch, FALSE)) branch.Empty();
  h.GetOptionalAttr("BID", *bid, branch);
  CStringArray stored;
  h.GetOptionalAttr("Accounts", stored, CStringArray());
  accounts->RemoveAll();
  for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
    const CString& entry = stored[i];
    if (bid->IsEmpty() || entry.GetLength() == kAccountLength) accounts->Add(entry);
    else if (entry.Left(kBranchLength) == *bid) accounts->Add(entry.Mid(kBranchLength));
  }
}

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& CMatchReportModeData::Fields() {
  // BID and Accounts are written and read together: each account names its branch.
  static const ModeCustomRow accounts = {
      [](CAttrSetHelper& h, const char*, CModeData& d) {
        auto& m = static_cast<CMatchReportModeData&>(d);
        SaveMatchAccounts(h, m.m_strBID, m.m_arAccounts);
      },
      [](CAttrSetHelper& h, const char*, CModeData& d) {
        auto& m = static_cast<CMatchReportModeData&>(d);
        LoadMatchAccounts(h, &m.m_strBID, &m.m_arAccounts);
      },
      [](CModeData& d) {
        auto& m = static_cast<CMatchReportModeData&>(d);
        m.m_strBID.Empty();
        m.m_arAccounts.RemoveAll();
      },
      [](CModeData& to, const CModeData& from) {
        auto& t = static_cast<CMatchReportModeData&>(to);
        const auto& f = static_cast<const CMatchReportModeData&>(from);
        t.m_strBID = f.m_strBID;
        CopyModeList(t.m_arAccounts, f.m_arAccounts);
      },
      [](const CModeData& a, const CModeData& b) {
        const auto& x = static_cast<const CMatchReportModeData&>(a);
        const auto& y = static_cast<const CMatchReportModeData&>(b);
        if (x.m_strBID != y.m_strBID || x.m_arAccounts.GetSize() != y.m_arAccounts.GetSize()) return false;
        for (INT_PTR i = 0; i < x.m_arAccounts.GetSize(); ++i)
          if (x.m_arAccounts[i] != y.m_arAccounts[i]) return false;
        return true;
      },
  };
  static const ModeFieldTable fields = {
      ModeFontField().With(ModeField::kInitOnly),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeInt("ShowType", &CMatchReportModeData::m_nShowType, 0),
      ModeTitleField(&CMatchReportModeData::m_nShowTitle),
      ModeCustom("Accounts", &accounts),
      ModeInt("Speed", &CMatchReportModeData::m_nSpeed, 2),
      ModeUInts("DisType", &CMatchReportModeData::m_arDisType),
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

void CMatchReportModeData::Validate() {
  if (m_arAccounts.GetSize() > kMaxAccounts) m_arAccounts.RemoveAt(kMaxAccounts, m_arAccounts.GetSize() - kMaxAccounts);
  CModeData::Validate();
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
  // Two ratios in one text; a single number (as older files hold it) is the first.
  static const ModeCustomRow ratio = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        const auto& q = static_cast<CQuickReportModeData&>(d);
        CString text;
        text.Format("%f,%f", q.m_dPaneRatio[0], q.m_dPaneRatio[1]);
        h.SetAttr(key, text);
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& q = static_cast<CQuickReportModeData&>(d);
        CString text;
        h.GetOptionalAttr(key, text, "");
        const int comma = text.Find(',');
        q.m_dPaneRatio[0] = atof(comma < 0 ? text : text.Left(comma));
        q.m_dPaneRatio[1] = comma < 0 ? 0 : atof(text.Mid(comma + 1));
      },
      [](CModeData& d) {
        auto& q = static_cast<CQuickReportModeData&>(d);
        q.m_dPaneRatio[0] = q.m_dPaneRatio[1] = 0;
      },
      [](CModeData& to, const CModeData& from) {
        std::copy_n(static_cast<const CQuickReportModeData&>(from).m_dPaneRatio, 2,
                    static_cast<CQuickReportModeData&>(to).m_dPaneRatio);
      },
      [](const CModeData& a, const CModeData& b) {
        const auto& x = static_cast<const CQuickReportModeData&>(a);
        const auto& y = static_cast<const CQuickReportModeData&>(b);
        return x.m_dPaneRatio[0] == y.m_dPaneRatio[0] && x.m_dPaneRatio[1] == y.m_dPaneRatio[1];
      },
  };
  static const ModeFieldTable fields = {
      ModeFontField().With(ModeField::kInitOnly),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeCustom("PaneRatio", &ratio),
      // Read as stored: a type this version does not know is kept for the pane to show as it can.
      ModeInt("Layout", &CQuickReportModeData::m_nLayout, 0),
      ModeInt("MiniTradeDealType", &CQuickReportModeData::m_nMiniTradeDealType, 0),
  };
  return fields;
}

CQuickReportModeData& CQuickReportModeData::operator=(const CQuickReportModeData& o) {
  if (&o == this) return *this;
  std::copy_n(o.m_dPaneRatio, 2, m_dPaneRatio);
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
  if (m_nMiniTradeDealType < 0 || m_nMiniTradeDealType > 7) m_nMiniTradeDealType = 0;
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
