#include "miratholm/layout/settings/option/COptionModeData.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "platform/win32/codepage.h"

namespace {

std::string Fields(COptionModeData& d) {
  std::string s;
  for (int v : {d.GetType(), d.GetShowType(), d.GetPriceSortType(), d.GetFieldType(), d.GetShowQuote(),
                d.GetShowArbitrage(), d.GetCycleMode(), d.GetCycleSec(), d.GetFirstCol(), d.GetGridAlign(),
                d.GetFitColumnWidth()}) {
    s += std::to_string(v) + " ";
  }
  CString symbol;
  d.GetSymbolID(&symbol);
  const CRect sep = d.GetSeparator();
  return s + "|" + symbol.GetString() + "|" + d.GetSymbolGroupInfo().GetString() + "|" +
         d.GetActiveItem().GetString() + "|" + d.GetScrollPosInfo().GetString() + "|" +
         ModeListText(d.GetTitleID()) + "|" + ModeListText(d.GetCallGridColWidth()) + "|" +
         ModeListText(d.GetPutGridColWidth()) + "|" + ModeListText(d.GetSpreadQuoteGridColWidth()) + "|" +
         d.GetCallProdID().GetString() + "|" + d.GetPutProdID().GetString() + "|" + std::to_string(sep.left) + "," +
         std::to_string(sep.top) + "," + std::to_string(sep.right) + "," + std::to_string(sep.bottom) + "|" +
         ModeFontText(d);
}

class OptionModeData : public ::testing::Test {
 protected:
  void SetUp() override {
    COptionTable::Get().SetRows({{"TXO", "TXO", "202701", ACP("台指選擇權 C18000"), "TXO18000A7"},
                                 {"TXO", "TXO", "202701", "P18000", "TXO18000M7"}});
  }
  void TearDown() override { COptionTable::Get().SetRows({}); }
};

TEST_F(OptionModeData, DefaultsAndEveryFieldRoundTripAndCopyWithoutTheFlags) {
  COptionModeData fresh;
  // Without a symbol of its own the settings show the table's first contract.
  EXPECT_EQ("1 1 1 1 0 0 1 5 -1 1 1 |TXO18000A7||||49,50,48,78,51,52,||||||0,0,0,0|" + ModeFontText(fresh), Fields(fresh));
  COptionModeData every;
  EXPECT_FALSE(every.SetSymbolID("2330.TW", TRUE, FALSE));  // only a symbol of the option table
  EXPECT_TRUE(every.SetSymbolID("TXO18000M7", TRUE, TRUE));
  EXPECT_FALSE(every.IsSymbolValid(nullptr));
  EXPECT_TRUE(every.SetSymbolID("TXO18000M7", TRUE, FALSE));
  EXPECT_TRUE(every.IsSymbolValid(nullptr));
  every.SetSymbolGroupInfo("TXO,202701,TXO18000M7");
  every.SetActiveItem(ACP("買權"));
  every.SetScrollPosInfo("x,3");
  every.m_nUseUserFont = 1;
  every.SetType(2);
  every.SetShowType(4);
  every.SetPriceSortType(2);
  every.SetFieldType(2);
  every.SetShowQuote(1);
  every.SetShowArbitrage(1);
  every.SetCycleMode(0);
  every.SetCycleSec(60);
  every.SetFirstCol(3);
  every.SetGridAlign(2);
  every.SetFitColumnWidth(0);
  every.SetCallProdID("TXO18000A7");
  every.SetPutProdID("TXO18000M7");
  every.SetSeparator(CRect(2, 210, 640, 212));
  CUIntArray v;
  FillModeList(v, {8, 9});
  every.SetTitleID(v);
  FillModeList(v, {60, 70});
  every.SetCallGridColWidth(v);
  FillModeList(v, {61});
  every.SetPutGridColWidth(v);
  FillModeList(v, {62, 63, 64});
  every.SetSpreadQuoteGridColWidth(v);
  every.SetFontSize(12);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  for (COptionModeData* written : {&fresh, &every}) {
    COptionModeData read;
    read.SetShowType(3);
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  COptionModeData copy;
  copy.m_nUseUserSymbol = 1;
  copy.CopyValues(every);
  EXPECT_EQ(0, copy.m_nUseUserFont);
  EXPECT_EQ(1, copy.m_nUseUserSymbol);
  copy.m_nUseUserFont = 1;
  EXPECT_EQ(Fields(copy), Fields(every));
  every.GetTitleID().Add(1);
  EXPECT_EQ("8,9,", ModeListText(copy.GetTitleID()));
}

// A page's settings that were never shown start from the user's default of the mode and then
// take only the system's fonts.
TEST_F(OptionModeData, TheResetKeepsTheChainSettings) {
  COptionModeData plain;
  plain.ResetToDefaults();
  COptionModeData def;
  def.SetType(2);
  def.SetShowType(4);
  def.SetCycleSec(60);
  def.SetSort(0, 50, 2);
  def.SetFontSize(plain.GetFontSize() + 3);
  COptionModeData fresh;
  fresh.CopyFrom(&def);
  fresh.ResetToDefaults();
  EXPECT_EQ(2, fresh.GetType());
  EXPECT_EQ(4, fresh.GetShowType());
  EXPECT_EQ(60, fresh.GetCycleSec());
  EXPECT_EQ(50, fresh.GetSortColumn());
  EXPECT_EQ(ModeFontText(plain), ModeFontText(fresh));
}

TEST_F(OptionModeData, ValidateBringsTheCycleIntoRange) {
  for (const auto& [stored, valid] : std::initializer_list<std::pair<int, int>>{{2, 3}, {3, 3}, {180, 180}, {181, 3}, {-5, 3}}) {
    COptionModeData d;
    d.SetCycleSec(stored);
    d.Validate();
    EXPECT_EQ(valid, d.GetCycleSec()) << stored;
  }
}

// The underlying a page file held decides whether a symbol set later is an orphan; the
// creation parameter names the underlying before its first ';' (and '|').
TEST_F(OptionModeData, TheLoadedSymbolAndTheCreationParameter) {
  COptionModeData none, held;
  held.SetSymbolID("TXO18000A7", TRUE, FALSE);
  for (const auto& [written, kept] : {std::pair<COptionModeData*, bool>{&none, false}, {&held, true}}) {
    COptionModeData read;
    RoundTripMode(*written, read);
    read.SetSymbolID("TXO18000M7", TRUE, FALSE);
    read.ClearOrphanSymbol();
    CString symbol;
    read.GetSymbolID(&symbol);
    // An emptied symbol shows the table's first contract again.
    EXPECT_EQ(std::string(symbol.GetString()), kept ? "TXO18000M7" : "TXO18000A7");
  }
  const struct {
    const char* param;
    const char* symbol;
  } cases[] = {
      {"TXO18000M7", "TXO18000M7"},       {"TXO18000M7;2", "TXO18000M7"}, {"TXO18000M7|x;y", "TXO18000M7"},
      {";TXO18000M7", "TXO18000A7"},      {"", "TXO18000A7"},
      // A group reference the symbol lists do not have leaves the symbol.
      {"1,nogroup,nosub", "TXO18000A7"}, {"1,nogroup", "TXO18000A7"},
  };
  for (const auto& c : cases) {
    COptionModeData d;
    d.SetSymbolID("TXO18000A7", TRUE, FALSE);
    d.SetParamString(c.param, FALSE);
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_STREQ(symbol.GetString(), c.symbol) << c.param;
  }
  // Without an underlying (or a stock manager) there is no linked symbol.
  COptionModeData d;
  CString linked;
  d.ClearSymbol();
  EXPECT_FALSE(d.GetLinkSymbol(&linked));
}

// Shared settings go back to the system's fonts and measured widths unless the user keeps
// fonts of his own; the underlying stays either way.
TEST_F(OptionModeData, ResettingSharedSettingsKeepsTheUsersOwnFonts) {
  for (int own : {0, 1}) {
    COptionModeData d;
    d.m_nUseUserFont = own;
    d.SetSymbolID("TXO18000M7", TRUE, FALSE);
    d.SetFontSize(12);
    d.SetTextFontFace("Arial");
    CUIntArray v;
    FillModeList(v, {60, 70});
    d.SetCallGridColWidth(v);
    d.SetPutGridColWidth(v);
    d.SetSpreadQuoteGridColWidth(v);
    d.ResetSharedSettings();
    EXPECT_EQ(d.GetFontSize(), own ? 12 : 0) << own;
    EXPECT_EQ(std::string(d.GetTextFontFace().GetString()), own ? "Arial" : "") << own;
    for (const CUIntArray* w : {&d.GetCallGridColWidth(), &d.GetPutGridColWidth(), &d.GetSpreadQuoteGridColWidth()})
      EXPECT_EQ(ModeListText(*w), own ? "60,70," : "") << own;
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_STREQ(symbol.GetString(), "TXO18000M7");
  }
}

TEST(OptionTable, ClassesMonthsAndContracts) {
  COptionTable t;
  t.SetRows({{"TXO", "TXO", "202701", "C1", "S1"},
             {"TXO", "TXO", "202702", "C2", "S2", "1"},
             {"TXO", "TXO", "202702", "C3", "S3"},
             {"TEO", "TEO", "202701", "C4", "S4"},
             {"TXO", "TX2", "202701", "C5", "S5"},
             {"bad"}});
  CStringArray a, b;
  t.GetOptionClasses(a, b);
  EXPECT_EQ("TXO,TEO,bad,", ModeListText(a));
  EXPECT_EQ("TXO,TEO,,", ModeListText(b));
  t.GetOptionMonths("TXO", a);
  EXPECT_EQ("202701,202702,", ModeListText(a));
  t.GetOptionContracts("TXO", "202702", a, b);  // the row marked "1" is not offered
  EXPECT_EQ("C3,", ModeListText(a));
  EXPECT_EQ("S3,", ModeListText(b));
  EXPECT_TRUE(t.FindOptionRow("S4", a));
  EXPECT_EQ("TEO,TEO,202701,C4,S4,", ModeListText(a));
  EXPECT_FALSE(t.FindOptionRow("S9", a));
  EXPECT_EQ(0, a.GetSize());
  EXPECT_EQ("S1", std::string(t.GetFirstSymbol().GetString()));
}

}  // namespace

// Without an underlying of its own the settings take the table's first and keep it: a table
// whose first contract changes later does not move the pane.
TEST_F(OptionModeData, TheFirstUnderlyingTakenIsKept) {
  COptionModeData d;
  CString symbol;
  ASSERT_TRUE(d.GetSymbolID(&symbol));
  EXPECT_STREQ("TXO18000A7", symbol.GetString());
  COptionTable::Get().SetRows({{"TXO", "TXO", "202701", "P18000", "TXO18000M7"}});
  ASSERT_TRUE(d.GetSymbolID(&symbol));
  EXPECT_STREQ("TXO18000A7", symbol.GetString());
  COptionModeData none;
  COptionTable::Get().SetRows({});
  EXPECT_FALSE(none.GetSymbolID(&symbol));
}
