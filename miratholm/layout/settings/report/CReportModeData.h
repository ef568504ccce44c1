// The settings of the two order and fill report panes, persisted as attributes of the mode's
// element. UI thread only.
//
// CMatchReportModeData (pane mode 14): the fill list or ticker (ShowType 0 or 1) and its speed,
// the title line, which report kinds show (DisType; empty means both), the trading accounts
// whose fills show and the branch id they belong to (BID), and the fonts.
// CQuickReportModeData (pane mode 15): the report type (Layout 0 to 19), the two ratios of the
// pane's split, the mini trade pane's deal type and the trade-bar link of report type 8.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

struct ModeField;
class CAttrSetHelper;

class CMatchReportModeData : public CModeData {
  DECLARE_DYNCREATE(CMatchReportModeData)

 public:
  CMatchReportModeData() : CModeData(14) {}
  CMatchReportModeData(const CMatchReportModeData& other) : CModeData(other) { *this = other; }
  // ShowType, ShowTitle, Speed, the accounts, the fonts, DisType and BID; not the flag words.
  CMatchReportModeData& operator=(const CMatchReportModeData& other);

  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  // The first kMaxAccounts accounts are kept, then the fonts are checked.
  void Validate() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  static constexpr int kMaxAccounts = 1000;

  // The branch id of the order-routing service (the first entry of its table); needLogin: only
  // while the user is logged in. FALSE when it cannot be read. The application installs it;
  // without one no branch is ever read.
  using BranchSource = std::function<BOOL(CString* branch, BOOL needLogin)>;
  static void SetBranchSource(BranchSource source);
  // The branch id through the installed source; FALSE when it cannot be read.
  static BOOL ReadBranchId(CString* branch, BOOL needLogin);
  // "BID" and "Accounts" of an element. Saving: BID is the branch read while logged in (else
  // bid, the branch the accounts were loaded under), and every 7-character account is stored
  // behind the branch it belongs to (bid, else the one read). Loading: BID is the stored one
  // (missing: the branch read without the login), and an entry stored behind another branch is
  // dropped; plain 7-character entries (as older files hold them) are taken as they are.
  static void SaveMatchAccounts(CAttrSetHelper& h, const CString& bid, const CStringArray& accounts);
  static void LoadMatchAccounts(CAttrSetHelper& h, CString* bid, CStringArray* accounts);

  int GetShowType() const { return m_nShowType; }
  void SetShowType(int v) { m_nShowType = v; }
  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  // The report kinds shown; an empty DisType first becomes both kinds, 1 and 2.
  BOOL GetShowTypes(CUIntArray* out);
  BOOL SetShowTypes(const CUIntArray* kinds);
  // The kinds as stored: empty when none are (GetShowTypes then gives both).
  const CUIntArray& StoredShowTypes() const { return m_arDisType; }
  // The stored accounts, when they belong to currentBroker (NULL: the order-routing information
  // is not available, and they are taken as they are); else none and FALSE.
  BOOL GetAccounts(CStringArray* out, const CString* currentBroker) const;
  BOOL SetAccounts(const CStringArray* accounts);

  int m_nSpeed = 2;
  CString m_strBID;

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nShowType = 0, m_nShowTitle = 1;
  CStringArray m_arAccounts;

 protected:
  CUIntArray m_arDisType;
};

class CQuickReportModeData : public CModeData {
  DECLARE_DYNCREATE(CQuickReportModeData)

 public:
  CQuickReportModeData() : CModeData(15) {}
  CQuickReportModeData(const CQuickReportModeData& other) : CModeData(other) { *this = other; }
  // PaneRatio, Layout, MiniTradeDealType and the trade-bar link; not the fonts.
  CQuickReportModeData& operator=(const CQuickReportModeData& other);

  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  // Report types 6, 7 and 19 become 0; a 6 or 7 the page file keeps stays (the broker's web
  // pages are reached only that way: pages are read before they are validated here). A deal
  // type off 0..7 becomes 0.
  void Validate() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  int GetLayout() const { return m_nLayout; }
  // Only 0 to 19 are taken.
  void SetLayout(int v) {
    if (v >= 0 && v <= 19) m_nLayout = v, m_bWebPageFromFile = false;
  }
  // Fits a report type to the markets the active service's accounts trade (bits of
  // CDealMgr::GetAccountSupportTrade: 0x1 and 0x2 stocks and futures, 0x10 Hong Kong); nothing
  // changes while system pages may be edited. Loading runs it with the installed source once
  // the service tells any market.
  void AdjustLayoutToAccount(DWORD dwSupport, bool bEditSystemPage);
  int GetMiniTradeDealType() const { return m_nMiniTradeDealType; }
  // Only 0 to 7 are taken.
  void SetMiniTradeDealType(int v) {
    if (v >= 0 && v <= 7) m_nMiniTradeDealType = v;
  }
  // The source of the active service's market bits and of the system-page switch (the
  // application installs it; without one a loaded report type stays as stored).
  static void SetAccountSupportSource(std::function<DWORD()> support, std::function<bool()> editSystemPage);
  // Kept and stored with the settings ("%f,%f"; an older single number is the first ratio).
  double m_dPaneRatio[2] = {0, 0};
  int m_nMiniTradeDealType = 0;

 private:
  // The persisted settings but the trade-bar link, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nLayout = 0;
  bool m_bWebPageFromFile = false;
};
