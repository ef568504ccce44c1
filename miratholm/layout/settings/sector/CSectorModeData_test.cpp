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
  EXPECT_EQ("||0 1 1 1 1 1 1 0 5 0 5 1 1 1 0 11111111|" + ModeFontText(fresh), Fields(fresh));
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
  every.SetShowIdxInfo(0);
  every.SetShowScatter(1);
  for (int i : {0, 3, 7}) every.SetShowField(i, 0);
  every.SetFontSize(12);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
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

}  // namespace
