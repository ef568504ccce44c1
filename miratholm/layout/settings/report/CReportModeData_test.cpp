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
  for (CMatchReportModeData* written : {&fresh, &every}) {
    CMatchReportModeData read;
    read.m_nSpeed = 1;
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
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

TEST(QuickReportModeData, LayoutRangeValidationAndTheTradeBarLink) {
  CQuickReportModeData d;
  d.SetLayout(8);
  d.SetLayout(20);  // ignored
  d.SetLayout(-1);
  EXPECT_EQ(8, d.GetLayout());
  d.m_nPaneRatio = 30;
  d.m_nMiniTradeDealType = 2;
  d.m_nSyncTradeBar = 1;
  d.m_nUseUserFont = 1;
  CQuickReportModeData read;
  RoundTripMode(d, read);
  EXPECT_EQ(8, read.GetLayout());
  EXPECT_EQ(30, read.m_nPaneRatio);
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
  CQuickReportModeData loaded;
  LoadModeXml("<Mode Layout='25'/>", loaded);
  EXPECT_EQ(0, loaded.GetLayout());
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
