#include "miratholm/layout/settings/signal/CSignalModeData.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "platform/win32/codepage.h"

namespace {

std::string Fields(CSignalModeData& d) {
  std::string s;
  for (int v : {d.m_nType, d.m_nSpeed, d.m_nShowTab, d.m_nRotate, d.m_nCycleTime, d.GetShowDB(), d.m_nFilterByExch,
                d.m_nTSE, d.m_nOTC, d.m_nHKStock, d.m_nHKFutOpt, d.m_nShanghai, d.m_nShenzhen, d.m_nSymbolList}) {
    s += std::to_string(v) + " ";
  }
  for (int r = 0; r < CSignalModeData::kRows; ++r) {
    s += std::to_string(d.GetPrice(r)) + "/" + std::to_string(d.GetFilterByPrice(r)) + "/" +
         std::to_string(d.GetAvgVol(r)) + "/" + std::to_string(d.GetFilterByAvgVol(r)) + " ";
  }
  return s + "|" + d.GetListID(TRUE)->ToString().GetString() + "|" + ModeListText(d.GetAllFieldSort()) + "|" +
         ModeListText(d.GetSelectField()) + "|" + ModeListText(d.GetExchIDs()) + "|" + ModeListText(d.GetAlertIDs()) +
         "|" + ModeListText(d.GetAlertSelectIDs()) + "|" + d.FormatConditions().GetString() + "|" + ModeFontText(d);
}

TEST(SignalModeData, DefaultsAndEveryFieldRoundTripAndAssignWithoutTheFlags) {
  CSignalModeData fresh;
  EXPECT_EQ(0u, Fields(fresh).find("1 2 1 0 5 0 0 0 0 0 0 0 0 0 0/0/0/0 ")) << Fields(fresh);
  EXPECT_NE(std::string::npos, Fields(fresh).find("|0,|0,1,2,3,4,5,6,7,|2,3,4,5,6,||AL000001.TW,|AL000001.TW,||"))
      << "a new pane follows one alert group";
  // The program's catalogue names the group; when it finds none the fallback stays.
  for (const auto& [found, want] : {std::pair<const char*, const char*>{"AL000005.TW", "AL000005.TW"}, {"", "AL000001.TW"}}) {
    static CString s_found;
    s_found = found;
    SetSignalDefaultAlertSource([] { return s_found; });
    CSignalModeData chosen;
    ASSERT_EQ(chosen.GetAlertIDs().GetSize(), 1);
    EXPECT_EQ(chosen.GetAlertIDs()[0], want);
    EXPECT_EQ(chosen.GetAlertSelectIDs()[0], want);
  }
  SetSignalDefaultAlertSource(nullptr);
  CSignalModeData every;
  every.m_nType = 2;
  every.m_nSpeed = 3;
  every.m_nShowTab = 0;
  every.m_nRotate = 1;
  every.m_nCycleTime = 30;
  every.SetShowDB(1);
  every.m_nFilterByExch = 1;
  every.m_nTSE = every.m_nOTC = every.m_nHKStock = every.m_nHKFutOpt = every.m_nShanghai = every.m_nShenzhen = 1;
  every.m_nSymbolList = 1;
  for (int r = 0; r < CSignalModeData::kRows; ++r) {
    every.SetPrice(100 * (r + 1), r);
    every.SetFilterByPrice(r % 2, r);
    every.SetAvgVol(10 * (r + 1), r);
    every.SetFilterByAvgVol((r + 1) % 2, r);
  }
  CListID list(1, "U03");
  every.SetListID(&list);
  CUIntArray ids;
  FillModeList(ids, {0, 1, 6, 5, 4, 3, 2, 7});
  every.SetAllFieldSort(ids);
  FillModeList(ids, {3, 5});
  every.SetSelectField(ids);
  FillModeList(ids, {1, 1, 8});
  every.SetExchIDs(ids);
  CStringArray alerts;
  FillModeList(alerts, {"AL000001.TW", "AL000002.HK"});
  every.SetAlertSelectIDs(alerts);
  FillModeList(alerts, {"AL000002.HK"});
  every.SetAlertIDs(alerts);
  CAlertCondition on, off;
  on.Market = 1;
  on.Kind = 0;
  on.Enabled = 1;
  on.Params = {700, 5};
  off.Market = 8;
  off.Kind = 1;
  every.SetConditions({on, off});
  every.SetFontSize(12);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
  EXPECT_EQ(CString("1,0,1,700,5;8,1,0"), every.FormatConditions());
  for (CSignalModeData* written : {&fresh, &every}) {
    CSignalModeData read;
    read.SetConditions({on, on});
    RoundTripMode(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
  }
  CSignalModeData copy;
  copy.m_nUseUserList = 1;
  copy = every;
  EXPECT_EQ(0, copy.m_nUseUserFont);
  EXPECT_EQ(1, copy.m_nUseUserList);
  copy.m_nUseUserFont = 1;
  EXPECT_EQ(Fields(copy), Fields(every));
}

TEST(SignalModeData, DamagedValuesReadAsDefaults) {
  struct Case {
    const char* xml;
    const char* order;
    const char* conditions;
  } cases[] = {
      {"<Mode AllFieldSort='0,1,2' Condition='x,1,1;7,0,1,15'/>", "0,1,2,3,4,5,6,7,", "7,0,1,15"},
      {"<Mode AllFieldSort='0,1,2,3,4,5,6,6'/>", "0,1,2,3,4,5,6,7,", ""},
      {"<Mode AllFieldSort='7,6,5,4,3,2,1,0' Condition='1,0,1,a,9'/>", "7,6,5,4,3,2,1,0,", "1,0,1,9"},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    LoadModeXml(c.xml, d);
    EXPECT_EQ(c.order, ModeListText(d.GetAllFieldSort())) << c.xml;
    EXPECT_EQ(CString(c.conditions), d.FormatConditions()) << c.xml;
  }
  // Per-tab column widths: a width that does not read, or is out of range, fits its column.
  const struct {
    const char* text;
    const char* read;
  } widths[] = {{"60,0,,80;;7", "60,0,0,80;;7"}, {"a,-5,30;99999", "0,0,30;0"}, {"", ""}};
  for (const auto& w : widths) {
    CSignalModeData d;
    LoadModeXml((std::string("<Mode ColumnWidth='") + w.text + "' StartColumn='2,3'/>").c_str(), d);
    EXPECT_EQ(CString(w.read), d.FormatColumnWidths()) << w.text;
    EXPECT_EQ(3, d.GetStartColumn(1));
    EXPECT_EQ(-1, d.GetStartColumn(2));
  }
  CSignalModeData d;
  for (int r : {-1, 6}) {
    d.SetPrice(5, r);
    EXPECT_EQ(-1, d.GetPrice(r));
    EXPECT_EQ(-1, d.GetFilterByAvgVol(r));
  }
}

// The last filter row's keys are Rhu*; a file written with the row's old TW* names keeps its
// filter, and the new names win where both stand. Saving writes the new names only.
TEST(SignalModeData, TheLastRowReadsItsOldNamesAndWritesItsOwn) {
  struct Case {
    const char* xml;
    int price, filterPrice, avgVol, filterAvgVol;
  } cases[] = {
      {"<Mode TWPrice='35' FilterByTWPrice='1' TWAvgVol='800' FilterByTWAvgVol='1'/>", 35, 1, 800, 1},
      {"<Mode RhuPrice='12' FilterByRhuPrice='1' RhuAvgVol='40' FilterByRhuAvgVol='0'/>", 12, 1, 40, 0},
      {"<Mode TWPrice='35' RhuPrice='12' FilterByTWAvgVol='1' FilterByRhuAvgVol='0'/>", 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    LoadModeXml(c.xml, d);
    EXPECT_EQ(c.price, d.GetPrice(5)) << c.xml;
    EXPECT_EQ(c.filterPrice, d.GetFilterByPrice(5)) << c.xml;
    EXPECT_EQ(c.avgVol, d.GetAvgVol(5)) << c.xml;
    EXPECT_EQ(c.filterAvgVol, d.GetFilterByAvgVol(5)) << c.xml;
    const CString saved = SaveModeXml(d);
    EXPECT_EQ(-1, saved.Find("TWPrice")) << saved.GetString();
    EXPECT_EQ(-1, saved.Find("TWAvgVol")) << saved.GetString();
    EXPECT_NE(-1, saved.Find("FilterByRhuAvgVol=")) << saved.GetString();
    CSignalModeData again;
    LoadModeXml(saved, again);
    EXPECT_EQ(c.price, again.GetPrice(5));
    EXPECT_EQ(c.filterAvgVol, again.GetFilterByAvgVol(5));
  }
}

}  // namespace
