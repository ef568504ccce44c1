#include "miratholm/layout/settings/sector/CSectorModeData.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "platform/win32/codepage.h"

namespace {

std::string Fields(CSectorModeData& d) {
  std::string s = std::string(d.GetGroupIdx().GetString()) + "|" + d.GetGroupSubIdx().GetString() + "|";
  for (int v : {d.GetNationalIndex(), d.GetShowTitle(), d.GetShowTable(), d.GetShowChart(), d.GetType(),
                d.GetLayout(), d.GetShowTab(), d.GetCycleMode(), d.GetCycleSec(), d.GetChartRotate(),
                d.GetChartCycleTime(), d.GetShowHeader(), d.GetShowUpDownSymbol(), d.GetShowIdxInfo(),
                d.GetShowScatter()}) {
    s += std::to_string(v) + " ";
  }
  for (int i = 0; i < CSectorModeData::kFields; ++i) s += std::to_string(d.GetShowField(i));
  return s + "|" + ModeFontText(d);
}

TEST(SectorModeData, DefaultsAndEveryFieldRoundTripAndAssignWithoutTheFlags) {
  CSectorModeData fresh;
  EXPECT_EQ("||0 1 1 1 1 2 1 0 5 0 5 1 1 0 0 11111111|" + ModeFontText(fresh), Fields(fresh));
  CSectorModeData every;
  every.SetGroupIdx(ACP("產業"));
  every.SetGroupSubIdx(ACP("產業,半導體"));
  every.SetNationalIndex(1);
  every.SetShowTitle(0);
  every.SetShowTable(0);
  every.SetShowChart(0);
  every.SetType(3);
  every.SetLayout(2);
  every.SetShowTab(0);
  every.SetCycleMode(1);
  every.SetCycleSec(9);
  every.SetChartRotate(1);
  every.SetChartCycleTime(20);
  every.SetShowHeader(0);
  every.SetShowUpDownSymbol(0);
  every.SetShowIdxInfo(1);
  every.SetShowScatter(1);
  for (int i : {0, 3, 7}) every.SetShowField(i, 0);
  every.SetFontSize(12);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
  every.SetInitialized(1);  // the fonts are written for a pane that has been set up
  for (CSectorModeData* written : {&fresh, &every}) {
    CSectorModeData read;
    read.SetType(2);
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  CSectorModeData copy;
  copy.m_nUseUserList = 1;
  copy = every;
  EXPECT_EQ(0, copy.m_nUseUserFont);
  EXPECT_EQ(1, copy.m_nUseUserList);
  copy.m_nUseUserFont = 1;
  EXPECT_EQ(Fields(copy), Fields(every));
}

// An element that leaves a key out reads its reading default, which is not always a new pane's.
TEST(SectorModeData, AShortElementAndTheSortColumn) {
  CSectorModeData fresh;
  EXPECT_EQ(0, fresh.GetCycleMode());
  EXPECT_EQ(-1, fresh.GetSortColumn());
  EXPECT_EQ(1, fresh.GetShowScrollbar());
  CSectorModeData read;
  read.SetShowChart(0);
  read.SetSortType(1);
  read.SetSortColumn(4);
  LoadModeXml("<Mode Index='0'/>", read);
  EXPECT_EQ(1, read.GetCycleMode()) << "an element without CycleMode pages";
  EXPECT_EQ(1, read.GetShowChart());
  EXPECT_EQ(-1, read.GetSortColumn());
  EXPECT_EQ(0, read.GetSortType());
  CSectorModeData sorted;
  sorted.SetSortColumn(5);
  EXPECT_EQ(-1, sorted.GetSortColumn()) << "no sort column while unsorted";
  sorted.SetSortType(2);
  sorted.SetSortColumn(5);
  sorted.SetShowScrollbar(0);
  CSectorModeData back;
  RoundTripMode(sorted, back);
  EXPECT_EQ(2, back.GetSortType());
  EXPECT_EQ(5, back.GetSortColumn());
  EXPECT_EQ(0, back.GetShowScrollbar());
  // The other class name writes the same element.
  CRuntimeClass* other = CRuntimeClass::FromName("CSectorModeData_Unused");
  ASSERT_NE(other, nullptr);
  CObject* made = other->CreateObject();
  auto* unused = dynamic_cast<CSectorModeData*>(made);
  ASSERT_NE(unused, nullptr);
  unused->CopyFrom(&sorted);
  EXPECT_EQ(SaveModeXml(sorted), SaveModeXml(*unused));
  delete made;
}

TEST(SectorModeData, FindsTheFirstShownField) {
  CSectorModeData d;
  int at = -1;
  EXPECT_TRUE(d.FindShownField(&at));
  EXPECT_EQ(0, at);
  for (int i = 0; i < 5; ++i) d.SetShowField(i, 0);
  EXPECT_TRUE(d.FindShownField(&at));
  EXPECT_EQ(5, at);
  for (int i = 5; i < 8; ++i) d.SetShowField(i, 0);
  EXPECT_FALSE(d.FindShownField(&at));
  EXPECT_EQ(8, at);
  d.SetShowField(8, 1);
  EXPECT_EQ(0, d.GetShowField(8));
}

TEST(SectorModeData, AnOlderGroupIdBecomesTheGroupAndSubGroupOnce) {
  struct Case {
    const char* id;
    BOOL taken;
    const char* group;
    const char* sub;
    const char* left;
  } cases[] = {{"G10010020", TRUE, "1", "1,1", ""},  {"G10010025", TRUE, "1", "1,2", ""},
               {"G10010030", TRUE, "1", "1,3", ""},  {"G10010040", TRUE, "1", "1,4", ""},
               {"g10010030", TRUE, "1", "1,3", ""},  {"G10010050", FALSE, "3", "3,2", ""},
               {"", FALSE, "3", "3,2", ""}};
  for (const Case& c : cases) {
    CSectorModeData d;
    LoadModeXml(CString((std::string("<Mode GroupID='") + c.id + "' GroupIdx='3' GroupSubIdx='3,2'/>").c_str()), d);
    EXPECT_EQ(c.taken, d.TakeOldGroupID()) << c.id;
    EXPECT_STREQ(c.group, d.GetGroupIdx().GetString()) << c.id;
    EXPECT_STREQ(c.sub, d.GetGroupSubIdx().GetString()) << c.id;
    EXPECT_STREQ(c.left, d.GetGroupID().GetString()) << c.id;
    EXPECT_FALSE(d.TakeOldGroupID()) << c.id;  // once
  }
}

TEST(SectorModeData, TheWindowsTabsAndSlotsRoundTripAndKeepThreeSlots) {
  CSectorModeData fresh;
  EXPECT_EQ(0, fresh.GetDynamic());
  EXPECT_EQ(1, fresh.GetCSTabType());
  EXPECT_EQ(0, fresh.GetFITabType());
  EXPECT_EQ("", std::string(fresh.GetActiveSymbolID(1).GetString()));
  CSectorModeData every;
  every.SetDynamic(3);
  every.SetCSTabType(2);
  every.SetFITabType(1);
  every.SetActiveSymbolID(1, "0050.TW");
  every.SetActiveSymbolID(2, "2330.TW");
  every.SetScreenStart(2, 7);
  every.SetSortFieldId(1, 79);
  every.SetSortState(1, 2);
  CSectorModeData read;
  RoundTripMode(every, read);
  EXPECT_EQ(3, read.GetDynamic());
  EXPECT_EQ(2, read.GetCSTabType());
  EXPECT_EQ(1, read.GetFITabType());
  EXPECT_EQ("0050.TW", std::string(read.GetActiveSymbolID(1).GetString()));
  EXPECT_EQ("2330.TW", std::string(read.GetActiveSymbolID(2).GetString()));
  EXPECT_EQ(7, read.GetScreenStart(2));
  EXPECT_EQ(79, read.GetSortFieldId(1));
  EXPECT_EQ(2, read.GetSortState(1));
  CSectorModeData copy;
  copy = every;
  EXPECT_EQ(7, copy.GetScreenStart(2));
  // Slots outside 0..2 read 0 and take no writes.
  copy.SetScreenStart(3, 5);
  copy.SetScreenStart(-1, 5);
  EXPECT_EQ(0, copy.GetScreenStart(3));
  EXPECT_EQ(0, copy.GetScreenStart(-1));
  EXPECT_EQ("", std::string(copy.GetActiveSymbolID(5).GetString()));
}

// A page's settings that were never shown start from the user's default of the mode and then
// take the system's fonts: the reset must leave the copied sector settings alone.
TEST(SectorModeData, TheResetGivesTheSystemFontsAndKeepsTheSectorSettings) {
  CSectorModeData def;
  def.SetType(3);
  def.SetCycleMode(1);
  def.SetGroupIdx("2");
  def.SetShowField(4, 0);
  def.SetScreenStart(0, 12);
  def.SetFontSize(def.GetFontSize() + 3);
  CSectorModeData plain;
  plain.ResetToDefaults();
  const std::string systemFonts = ModeFontText(plain);
  CSectorModeData fresh;
  fresh.CopyFrom(&def);
  fresh.ResetToDefaults();
  EXPECT_EQ(3, fresh.GetType());
  EXPECT_EQ(1, fresh.GetCycleMode());
  EXPECT_EQ(std::string("2"), fresh.GetGroupIdx().GetString());
  EXPECT_EQ(0, fresh.GetShowField(4));
  EXPECT_EQ(12, fresh.GetScreenStart(0));
  EXPECT_EQ(systemFonts, ModeFontText(fresh));
}

}  // namespace
