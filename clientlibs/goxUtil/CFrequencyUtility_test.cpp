/*
 * Checks the frequency code helpers against tables: how a code is classified, how popup command
 * ids map to codes and back, and which texts it gets in two languages. The classification and
 * mapping tests need no setup, while the text test switches the resource language, a setting that
 * lasts beyond the call, before it reads strings. Failure messages carry the code or id, so a
 * failing table row can be found.
 */
#include "clientlibs/goxUtil/CFrequencyUtility.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

TEST(FrequencyUtility, ClassesOfEveryCode) {
  // T tick, M minute, D day/week/month, A adjusted, O other; then the day, week, month pairs.
  const struct {
    FrequencyType f;
    char cls;
    char pair;  // 'd', 'w', 'm' or '-'
    BOOL valid;
  } cases[] = {
      {1, 'T', '-', TRUE},  {2, 'M', '-', TRUE},  {3, 'M', '-', TRUE},  {7, 'M', '-', TRUE},  {17, 'M', '-', TRUE},
      {18, 'M', '-', TRUE}, {8, 'D', 'd', TRUE},  {9, 'D', 'w', TRUE},  {10, 'D', 'm', TRUE}, {11, 'A', 'd', TRUE},
      {12, 'A', 'w', TRUE}, {13, 'A', 'm', TRUE}, {14, 'O', '-', TRUE}, {16, 'O', '-', TRUE}, {19, 'O', '-', FALSE},
      {0, 'O', '-', FALSE},
  };
  // Each row names one class letter, so the five class checks together also prove that the classes
  // exclude one another. The pair letter crosses classes: 8 (D) and 11 (A) both expect IsDAdjustD.
  for (const auto& c : cases) {
    EXPECT_EQ(CFrequencyUtility::IsTick(c.f), c.cls == 'T') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsMin(c.f), c.cls == 'M') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsDWM(c.f), c.cls == 'D') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsAdjustDWM(c.f), c.cls == 'A') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsOther(c.f), c.cls == 'O') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsDAdjustD(c.f), c.pair == 'd') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsWAdjustW(c.f), c.pair == 'w') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsMAdjustM(c.f), c.pair == 'm') << c.f;
    EXPECT_EQ(CFrequencyUtility::IsValid(c.f), c.valid) << c.f;
  }
  EXPECT_EQ(CFrequencyUtility::size(FALSE), 15);
  EXPECT_EQ(CFrequencyUtility::size(TRUE), 18);
}

TEST(FrequencyUtility, CommandsFollowTheDisplayOrderBothWays) {
  const FrequencyType order[15] = {1, 2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13};
  // Ids follow the display order, not the numeric order of the codes: 18 sits at index 2 and so
  // has id 8604, and 17 at index 6 has 8608.
  for (UINT i = 0; i < 15; i++) {
    EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8602 + i), order[i]) << 8602 + i;
    EXPECT_EQ(CFrequencyUtility::SwitchKChartPopupID(order[i]), 8602 + i) << order[i];
  }
  // 8601 and 8617 lie just outside the run 8602 to 8616. Both directions answer 0 for what they
  // don't know, even for valid codes such as 14 and 16.
  for (UINT id : {8601u, 8617u, 0u}) EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(id), 0) << id;
  for (FrequencyType f : {0, 14, 15, 16, 19}) EXPECT_EQ(CFrequencyUtility::SwitchKChartPopupID(f), 0u) << f;
}

TEST(FrequencyUtility, TextsOfBothLanguages) {
  const struct {
    LPCSTR lang;
    FrequencyType f;
    LPCSTR dlg, chart;
  } cases[] = {
      {"zh-TW", 1, "分時", "分時"}, {"zh-TW", 18, "3分鐘", "3分"}, {"zh-TW", 11, "還原日線", "還原日"},
      {"en", 2, "1 Minute", "1 Min"}, {"en", 16, "Yearly", "Year"}, {"en", 19, "", ""},
  };
  for (const auto& c : cases) {
    SetResourceLanguage(c.lang);
    EXPECT_EQ(CFrequencyUtility::GetDlgString(c.f), ACP(c.dlg)) << c.lang << " " << c.f;
    EXPECT_EQ(CFrequencyUtility::GetKChartString(c.f), ACP(c.chart)) << c.lang << " " << c.f;
  }
  // The table above ends in English, so the language is set again before the sweep over codes 1 to
  // 18.
  SetResourceLanguage("zh-TW");
  for (FrequencyType f = 1; f <= 18; f++) EXPECT_FALSE(CFrequencyUtility::GetDlgString(f).IsEmpty()) << f;
}

}  // namespace
