#include "miratholm/layout/settings/report/CReportModeData.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "platform/win32/codepage.h"

namespace {

std::string Fields(CMatchReportModeData& d) {
  CUIntArray kinds;
  CStringArray accounts;
  d.GetAccounts(&accounts, nullptr);
  std::string s = std::to_string(d.GetShowType()) + " " + std::to_string(d.GetShowTitle()) + " " +
                  std::to_string(d.m_nSpeed) + "|" + ModeListText(accounts) + "|" + d.m_strBID.GetString() + "|";
  CMatchReportModeData copy(d);  // GetShowTypes fills an empty list: look at a copy
  copy.GetShowTypes(&kinds);
  return s + ModeListText(kinds) + "|" + ModeFontText(d);
}

TEST(MatchReportModeData, DefaultsAndEveryFieldRoundTripAndAssignWithoutTheFlags) {
  CMatchReportModeData fresh;
  EXPECT_EQ("0 1 2|||1,2,|" + ModeFontText(fresh), Fields(fresh));
  CMatchReportModeData every;
  every.SetShowType(1);
  every.SetShowTitle(0);
  every.m_nSpeed = 3;
  CStringArray accounts;
  FillModeList(accounts, {"0000123", "9876543"});
  every.SetAccounts(&accounts);
  every.m_strBID = "9A00";
  CUIntArray kinds;
  FillModeList(kinds, {2});
  every.SetShowTypes(&kinds);
  every.SetFontSize(12);
  every.SetTextFontFace(ACP("新細明體"));
  every.m_nUseUserFont = 1;
  every.SetInitialized(1);
  for (CMatchReportModeData* written : {&fresh, &every}) {
    CMatchReportModeData read;
    read.m_nSpeed = 1;
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  // Settings never initialised write no fonts, but every other key.
  const CString plain = SaveModeXml(fresh);
  EXPECT_EQ(-1, plain.Find("FontSize")) << plain.GetString();
  EXPECT_EQ(-1, plain.Find("FontFace")) << plain.GetString();
  for (const char* key : {"ShowType", "ShowTitle", "BID", "Accounts", "Speed", "DisType"})
    EXPECT_NE(-1, plain.Find(key)) << key;
  CQuickReportModeData quick;
  EXPECT_EQ(-1, SaveModeXml(quick).Find("FontSize"));
  CMatchReportModeData copy;
  copy.m_nUseUserList = 1;
  copy = every;
  EXPECT_EQ(0, copy.m_nUseUserFont);
  EXPECT_EQ(1, copy.m_nUseUserList);
}

TEST(MatchReportModeData, AccountsOfAnotherBrokerAreNotTaken) {
  CMatchReportModeData d;
  CStringArray accounts;
  FillModeList(accounts, {"0000123"});
  d.SetAccounts(&accounts);
  d.m_strBID = "9A00";
  CStringArray out;
  out.Add("stale");
  const CString same("9A00"), other("9B00");
  EXPECT_TRUE(d.GetAccounts(&out, &same));
  EXPECT_EQ("0000123,", ModeListText(out));
  EXPECT_FALSE(d.GetAccounts(&out, &other));
  EXPECT_EQ("", ModeListText(out));
  CUIntArray none;
  EXPECT_TRUE(d.SetShowTypes(&none));
  CUIntArray kinds;
  d.GetShowTypes(&kinds);
  EXPECT_EQ("1,2,", ModeListText(kinds));  // an empty list is both kinds
}

// The order-routing branch as the session tells it: loggedIn says whether it is told only while
// logged in or also before.
void InstallBranch(const char* branch, bool loggedIn) {
  CMatchReportModeData::SetBranchSource([=](CString* out, BOOL needLogin) {
    if (branch == nullptr || (needLogin && !loggedIn)) return FALSE;
    *out = branch;
    return TRUE;
  });
}

TEST(MatchReportModeData, AccountsAreStoredBehindTheirBranchAndOtherBranchesDropOnLoad) {
  InstallBranch("9A95", true);
  CMatchReportModeData d;
  d.m_strBID = "9A95";
  CStringArray accounts;
  FillModeList(accounts, {"0000001", "0000002"});
  d.SetAccounts(&accounts);
  const CString xml = SaveModeXml(d);
  EXPECT_NE(-1, xml.Find("BID=\"9A95\"")) << xml.GetString();
  EXPECT_NE(-1, xml.Find("9A950000001")) << xml.GetString();
  CMatchReportModeData back;
  LoadModeXml(xml, back);
  EXPECT_EQ("9A95", std::string(back.m_strBID.GetString()));
  CStringArray out;
  const CString branch("9A95");
  ASSERT_TRUE(back.GetAccounts(&out, &branch));
  EXPECT_EQ("0000001,0000002,", ModeListText(out));

  // An entry of another branch goes; a plain account of an older file stays; a file without BID
  // belongs to the branch told before the login.
  const struct {
    const char* xml;
    const char* bid;
    const char* accounts;
  } cases[] = {
      {"<Mode BID='9A95' Accounts='3,9A950000001,9B000000002,0000003'/>", "9A95", "0000001,0000003,"},
      {"<Mode BID='9A95' Accounts='1,0000001'/>", "9A95", "0000001,"},
      {"<Mode Accounts='2,9A950000004,9B000000005'/>", "9A95", "0000004,"},
  };
  InstallBranch("9A95", false);
  for (const auto& c : cases) {
    CMatchReportModeData read;
    LoadModeXml(c.xml, read);
    EXPECT_EQ(c.bid, std::string(read.m_strBID.GetString())) << c.xml;
    CStringArray got;
    read.GetAccounts(&got, nullptr);
    EXPECT_EQ(c.accounts, ModeListText(got)) << c.xml;
  }

  // Saved after a logout, the accounts keep the branch they were loaded under.
  CMatchReportModeData loggedOut;
  LoadModeXml(SaveModeXml(d), loggedOut);
  EXPECT_EQ("9A95", std::string(loggedOut.m_strBID.GetString()));
  CStringArray kept;
  loggedOut.GetAccounts(&kept, nullptr);
  EXPECT_EQ("0000001,0000002,", ModeListText(kept));
  CMatchReportModeData::SetBranchSource({});
}

TEST(MatchReportModeData, ValidateKeepsTheFirstThousandAccounts) {
  CMatchReportModeData d;
  CStringArray accounts;
  for (int i = 0; i < 1005; ++i) {
    CString a;
    a.Format("%07d", i);
    accounts.Add(a);
  }
  d.SetAccounts(&accounts);
  d.Validate();
  CStringArray out;
  d.GetAccounts(&out, nullptr);
  ASSERT_EQ(1000, out.GetSize());
  EXPECT_EQ("0000999", std::string(out[999].GetString()));
}

TEST(QuickReportModeData, PaneRatioIsTwoNumbersAndAnOlderSingleNumberIsTheFirst) {
  CQuickReportModeData d;
  EXPECT_NE(-1, SaveModeXml(d).Find("PaneRatio=\"0.000000,0.000000\""));
  d.m_dPaneRatio[0] = 0.25;
  d.m_dPaneRatio[1] = 0.75;
  CQuickReportModeData read;
  RoundTripMode(d, read);
  EXPECT_EQ(0.25, read.m_dPaneRatio[0]);
  EXPECT_EQ(0.75, read.m_dPaneRatio[1]);
  const struct {
    const char* xml;
    double first, second;
  } cases[] = {
      {"<Mode PaneRatio='50'/>", 50, 0},
      {"<Mode PaneRatio='0.4,x'/>", 0.4, 0},
      {"<Mode/>", 0, 0},
  };
  for (const auto& c : cases) {
    CQuickReportModeData r;
    r.m_dPaneRatio[0] = r.m_dPaneRatio[1] = 9;
    LoadModeXml(c.xml, r);
    EXPECT_EQ(c.first, r.m_dPaneRatio[0]) << c.xml;
    EXPECT_EQ(c.second, r.m_dPaneRatio[1]) << c.xml;
  }
  CQuickReportModeData copy;
  copy.CopyFrom(&d);
  EXPECT_EQ(0.75, copy.m_dPaneRatio[1]);
}

TEST(QuickReportModeData, LayoutRangeValidationAndTheTradeBarLink) {
  CQuickReportModeData d;
  d.SetLayout(8);
  d.SetLayout(20);  // ignored
  d.SetLayout(-1);
  EXPECT_EQ(8, d.GetLayout());
  d.SetMiniTradeDealType(2);
  d.SetMiniTradeDealType(8);  // ignored
  d.m_nSyncTradeBar = 1;
  d.m_nUseUserFont = 1;
  CQuickReportModeData read;
  RoundTripMode(d, read);
  EXPECT_EQ(8, read.GetLayout());
  EXPECT_EQ(2, read.m_nMiniTradeDealType);
  EXPECT_EQ(1, read.m_nSyncTradeBar);
  CQuickReportModeData unlinked;
  EXPECT_EQ(-1, SaveModeXml(unlinked).Find("SyncTradeBar"));  // written only when set
  for (const auto& [stored, valid] : std::initializer_list<std::pair<int, int>>{{6, 0}, {7, 0}, {19, 0}, {18, 18}}) {
    CQuickReportModeData v;
    v.SetLayout(stored);
    v.Validate();
    EXPECT_EQ(valid, v.GetLayout()) << stored;
  }
  CQuickReportModeData dealType;
  dealType.m_nMiniTradeDealType = 9;
  dealType.Validate();
  EXPECT_EQ(0, dealType.m_nMiniTradeDealType);
  CQuickReportModeData loaded;
  LoadModeXml("<Mode Layout='25'/>", loaded);
  EXPECT_EQ(25, loaded.GetLayout()) << "a type this version does not know is kept";
  loaded.Validate();
  EXPECT_EQ(25, loaded.GetLayout());
  CQuickReportModeData copy;
  copy.SetFontSize(20);
  copy = d;
  EXPECT_EQ(20, copy.GetFontSize());  // the fonts are not copied
  EXPECT_EQ(1, copy.m_nSyncTradeBar);
}

TEST(QuickReportModeData, AStoredReportTypeFitsTheAccountsMarkets) {
  const struct {
    int stored;
    DWORD support;
    bool edit;
    int fitted;
  } cases[] = {
      {9, 0x1, false, 0},    {14, 0x1, false, 0},   {10, 0x3, false, 1},  {17, 0x1, false, 1},
      {5, 0x1, false, 3},    {5, 0x2, false, 4},    {5, 0x0, false, 5},   {5, 0x11, false, 5},
      {13, 0x1, false, 3},   {13, 0x12, false, 4},  {13, 0x10, false, 5}, {13, 0x0, false, 13},
      {9, 0x11, false, 9},   {14, 0x1, true, 14},   {2, 0x0, false, 2},
  };
  for (const auto& c : cases) {
    CQuickReportModeData d;
    d.SetLayout(c.stored);
    d.AdjustLayoutToAccount(c.support, c.edit);
    EXPECT_EQ(c.fitted, d.GetLayout()) << c.stored << " " << c.support << " " << c.edit;
  }
  // Loading fits the type with the installed source.
  CQuickReportModeData::SetAccountSupportSource([] { return DWORD(0x1); }, [] { return false; });
  CQuickReportModeData loaded;
  LoadModeXml("<Mode Layout='17'/>", loaded);
  EXPECT_EQ(1, loaded.GetLayout());
  // Before a trade login no market is known: the stored type stays.
  CQuickReportModeData::SetAccountSupportSource([] { return DWORD(0); }, [] { return false; });
  CQuickReportModeData early;
  LoadModeXml("<Mode Layout='17'/>", early);
  EXPECT_EQ(17, early.GetLayout());
  CQuickReportModeData::SetAccountSupportSource({}, {});
  // A page file's broker web page survives the validation that follows the reading; the same
  // type set by hand does not.
  CQuickReportModeData web;
  LoadModeXml("<Mode Layout='7'/>", web);
  web.Validate();
  EXPECT_EQ(7, web.GetLayout());
  CQuickReportModeData copy;
  copy.CopyFrom(&web);
  copy.Validate();
  EXPECT_EQ(7, copy.GetLayout());
  web.SetLayout(6);
  web.Validate();
  EXPECT_EQ(0, web.GetLayout());
}

}  // namespace
