#include "miratholm/layout/settings/signal/CSignalModeData.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "clientlibs/goxUtil/CXmlDoc.h"

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "platform/win32/codepage.h"

namespace {

// The keys a signal pane's element always holds.
constexpr const char* kMust = "AlertID='1,AL000001.TW' ExchID='' TSE='1' OTC='1' FilterByExch='0' Type='1' Speed='2' ";

std::string Mode(const std::string& attrs) { return "<Mode " + std::string(kMust) + attrs + "/>"; }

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
  EXPECT_EQ(0u, Fields(fresh).find("1 2 1 0 3 1 0 1 1 1 1 1 1 0 0/0/0/0 ")) << Fields(fresh);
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
  every.SetInitialized(1);  // the fonts are written for a pane that has been set up
  EXPECT_EQ(CString("1,0,1,700,5"), every.FormatConditions()) << "a condition without values is not kept";
  for (CSignalModeData* written : {&fresh, &every}) {
    CSignalModeData read;
    read.SetConditions({on, on});
    RoundTripMode(*written, read);
    // The alert list is written as it stood; the groups of its enabled conditions join it as
    // the load's validation brings it up to date.
    read.UpdateBuiltInAlerts();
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
    const char* select;
  } cases[] = {
      {"AllFieldSort='0,1,2' SelectField='3' Condition='x,1,1;7,0,1,15'", "0,1,2,3,4,5,6,7,", "7,0,1,15", "2,3,4,5,6,"},
      {"AllFieldSort='0,1,2,3,4,5,6,6' SelectField='3'", "0,1,2,3,4,5,6,7,", "", "3,"},
      {"AllFieldSort='7,6,5,4,3,2,1,0' Condition='1,0,1,a,9'", "7,6,5,4,3,2,1,0,", "1,0,1,9", "2,3,4,5,6,"},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    LoadModeXml(Mode(c.xml).c_str(), d);
    EXPECT_EQ(c.order, ModeListText(d.GetAllFieldSort())) << c.xml;
    EXPECT_EQ(c.select, ModeListText(d.GetSelectField())) << c.xml;
    EXPECT_EQ(CString(c.conditions), d.FormatConditions()) << c.xml;
  }
  // Every tab's widths in one "ColumnWidth" still read: a width that does not read, or is out of
  // range, fits its column; start columns that do not give each set one start again.
  const struct {
    const char* text;
    const char* read;
    int start1;
  } widths[] = {{"60,0,,80;7", "60,0,0,80;7", 3}, {"a,-5,30;99999;", "0,0,30;0;", 2}, {"", "", -1}};
  for (const auto& w : widths) {
    CSignalModeData d;
    LoadModeXml(Mode(std::string("ColumnWidth='") + w.text + "' StartColumn='2,3'").c_str(), d);
    EXPECT_EQ(CString(w.read), d.FormatColumnWidths()) << w.text;
    EXPECT_EQ(w.start1, d.GetStartColumn(1)) << w.text;
    EXPECT_EQ(-1, d.GetStartColumn(3));
  }
  CSignalModeData d;
  for (int r : {-1, 6}) {
    d.SetPrice(5, r);
    EXPECT_EQ(-1, d.GetPrice(r));
    EXPECT_EQ(-1, d.GetFilterByAvgVol(r));
  }
}

// The last filter row's keys are ZEP*; a file written with the row's older Rhu* or TW* names keeps
// its filter, and the newer names win where several stand. Saving writes the ZEP names only.
TEST(SignalModeData, TheLastRowReadsItsOldNamesAndWritesItsOwn) {
  struct Case {
    const char* xml;
    int price, filterPrice, avgVol, filterAvgVol;
  } cases[] = {
      {"TWPrice='35' FilterByTWPrice='1' TWAvgVol='800' FilterByTWAvgVol='1'", 35, 1, 800, 1},
      {"RhuPrice='12' FilterByRhuPrice='1' RhuAvgVol='40' FilterByRhuAvgVol='0'", 12, 1, 40, 0},
      {"TWPrice='35' RhuPrice='12' FilterByTWAvgVol='1' FilterByRhuAvgVol='0'", 12, 0, 0, 0},
      {"ZEPPrice='7' FilterByZEPPrice='1' ZEPAvgVol='9' FilterByZEPAvgVol='1'", 7, 1, 9, 1},
      {"TWPrice='35' RhuPrice='12' ZEPPrice='7' TWAvgVol='800' RhuAvgVol='40' FilterByTWPrice='1'", 7, 1, 40, 0},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    LoadModeXml(Mode(c.xml).c_str(), d);
    EXPECT_EQ(c.price, d.GetPrice(5)) << c.xml;
    EXPECT_EQ(c.filterPrice, d.GetFilterByPrice(5)) << c.xml;
    EXPECT_EQ(c.avgVol, d.GetAvgVol(5)) << c.xml;
    EXPECT_EQ(c.filterAvgVol, d.GetFilterByAvgVol(5)) << c.xml;
    const CString saved = SaveModeXml(d);
    EXPECT_EQ(-1, saved.Find("TWPrice")) << saved.GetString();
    EXPECT_EQ(-1, saved.Find("TWAvgVol")) << saved.GetString();
    EXPECT_EQ(-1, saved.Find("RhuPrice")) << saved.GetString();
    EXPECT_EQ(-1, saved.Find("RhuAvgVol")) << saved.GetString();
    EXPECT_NE(-1, saved.Find("FilterByZEPAvgVol=")) << saved.GetString();
    EXPECT_NE(-1, saved.Find(" ZEPPrice=")) << saved.GetString();
    CSignalModeData again;
    LoadModeXml(saved, again);
    EXPECT_EQ(c.price, again.GetPrice(5));
    EXPECT_EQ(c.filterAvgVol, again.GetFilterByAvgVol(5));
  }
}

// A mode element missing a key every signal pane writes is not read; the others take their
// reading defaults, which are not all a new pane's.
TEST(SignalModeData, RequiredKeysAndTheDefaultsOfAShortElement) {
  const std::string must = kMust;
  for (const char* key : {"AlertID", "ExchID", "TSE", "OTC", "FilterByExch", "Type", "Speed"}) {
    std::string attrs = must;
    const size_t at = attrs.find(std::string(key) + "=");
    attrs.erase(at, attrs.find(' ', at) + 1 - at);
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadStringA(("<Mode " + attrs + "/>").c_str()));
    CXmlAttrSet* in = CXmlAttrSet::Create(doc.GetRoot(), false);
    CSignalModeData d;
    EXPECT_FALSE(d.Load(in, 1)) << key;
    in->Release();
  }
  CXmlDoc bare;
  ASSERT_TRUE(bare.LoadStringA("<Mode Index='0' OTC='1'/>"));
  CXmlAttrSet* in = CXmlAttrSet::Create(bare.GetRoot(), false);
  CSignalModeData d;
  EXPECT_FALSE(d.Load(in, 1));
  in->Release();

  CSignalModeData read;
  std::string two = Mode("");
  two.replace(two.find("1,AL000001.TW"), 13, "2,AL000002.HK,AL000003.SH");
  LoadModeXml(two.c_str(), read);
  EXPECT_EQ("AL000002.HK,AL000003.SH,", ModeListText(read.GetAlertSelectIDs())) << "the shown alerts are selected";
  EXPECT_EQ(0, read.m_nHKStock + read.m_nHKFutOpt + read.m_nShanghai + read.m_nShenzhen);
  EXPECT_EQ(3, read.m_nCycleTime);
  EXPECT_EQ(1, read.GetShowDB());
  EXPECT_EQ(1, read.m_nShowTab);
}

// Tab 0's widths stand under "ColumnWidth", each further tab's under its alert id.
TEST(SignalModeData, EachAlertTabKeepsItsWidthsUnderItsId) {
  struct Case {
    std::vector<const char*> ids;
    std::vector<const char*> keys, absent;
    size_t sets;
  } cases[] = {
      {{"AL000001.TW"}, {" ColumnWidth=\"40,"}, {"AL000001.TWColumnWidth"}, 1},
      {{"AL000001.TW", "AL000002.HK", "AL000003.SH"},
       {" ColumnWidth=\"40,", "AL000001.TWColumnWidth=\"41,", "AL000002.HKColumnWidth=\"\"",
        "AL000003.SHColumnWidth=\"43,"},
       {},
       4},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    CStringArray ids;
    for (const char* id : c.ids) ids.Add(id);
    d.SetAlertIDs(ids);
    d.Validate();
    ASSERT_EQ(c.sets, d.GetAllColumnWidths().size());
    for (size_t tab = 0; tab < c.sets; ++tab)
      if (tab != 2) d.SetColumnWidths(static_cast<int>(tab), std::vector<int>(8, 40 + static_cast<int>(tab)));
    d.SetColumnWidths(static_cast<int>(c.sets), {9});
    EXPECT_EQ(c.sets, d.GetAllColumnWidths().size()) << "a tab the ids do not give has no widths";
    const std::string xml = SaveModeXml(d).GetString();
    for (const char* key : c.keys) EXPECT_NE(std::string::npos, xml.find(key)) << key << " in " << xml;
    for (const char* key : c.absent) EXPECT_EQ(std::string::npos, xml.find(key)) << key << " in " << xml;
    CSignalModeData read;
    LoadModeXml(xml.c_str(), read);
    EXPECT_EQ(d.GetAllColumnWidths(), read.GetAllColumnWidths()) << xml;
    EXPECT_EQ(static_cast<INT_PTR>(c.sets), read.GetStartColumns().GetSize());
  }
}

// Enabled conditions add their market's built-in group, once, after the other alerts.
TEST(SignalModeData, EnabledConditionsAddTheirBuiltInGroups) {
  auto cond = [](int market, int kind, int enabled) {
    CAlertCondition c;
    c.Market = market;
    c.Kind = kind;
    c.Enabled = enabled;
    c.Params = {3, 5};
    return c;
  };
  struct Case {
    std::vector<const char*> ids;
    std::vector<CAlertCondition> conditions;
    const char* want;
    std::vector<int> indexes;
  } cases[] = {
      {{"AL000135.TW", "X"}, {cond(1, 1, 1)}, "X,AL000135.TW,", {1}},
      {{"AL000057.HK", "AL000064.SH"}, {cond(8, 0, 1), cond(7, 1, 1), cond(1, 0, 0)}, "AL000058.HK,AL000064.SH,",
       {1, 0, -1}},
      {{"X"}, {cond(1, 2, 1), cond(9, 0, 1)}, "X,", {-1, -1}},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    CStringArray ids;
    for (const char* id : c.ids) ids.Add(id);
    d.SetAlertIDs(ids);
    d.SetConditions(c.conditions);
    d.UpdateBuiltInAlerts();
    d.UpdateBuiltInAlerts();
    EXPECT_EQ(c.want, ModeListText(d.GetAlertIDs()));
    for (size_t i = 0; i < c.indexes.size(); ++i) EXPECT_EQ(c.indexes[i], d.GetConditions()[i].AlertIndex) << c.want;
  }
  CSignalModeData d;
  d.SetConditions({cond(1, 0, 1)});
  d.UpdateBuiltInAlerts();
  const int at = d.GetConditions()[0].AlertIndex;
  for (const auto& [text, want, found] :
       {std::tuple<const char*, const char*, bool>{"over %1 lots, %2 times, %1 again", "over 3 lots, 5 times, 3 again", true},
        {"no values", "no values", true}}) {
    CString t = text;
    EXPECT_EQ(found, d.FormatConditionText(at, t) != 0);
    EXPECT_EQ(CString(want), t);
  }
  CString t = "%1";
  EXPECT_FALSE(d.FormatConditionText(at + 1, t));
}

// The alert list is written as it stands; the width sets follow it as the enabled conditions
// make it (their built-in group added), and a load's validation makes the list so again: the
// pane reads back the same tabs and widths.
TEST(SignalModeData, TheAlertListIsWrittenAsItStandsAndTheWidthsAsTheConditionsMakeIt) {
  CAlertCondition c;
  c.Market = 1;
  c.Kind = 1;
  c.Enabled = 1;
  c.Params = {3, 5};
  CSignalModeData d;
  CStringArray ids;
  ids.Add("X");
  d.SetAlertIDs(ids);
  d.Validate();
  d.SetConditions({c});  // its built-in group is not in the list yet
  const std::string xml = SaveModeXml(d).GetString();
  EXPECT_NE(std::string::npos, xml.find(" AlertID=\"1,X\"")) << xml;
  EXPECT_NE(std::string::npos, xml.find("XColumnWidth=")) << xml;
  EXPECT_EQ(3, d.GetTabCount()) << "the list after the save holds the built-in group";
  for (int tab = 0; tab < 3; ++tab) d.SetColumnWidths(tab, std::vector<int>(8, 50 + tab));
  const std::string again = SaveModeXml(d).GetString();
  CSignalModeData read;
  LoadModeXml(again.c_str(), read);
  read.Validate();
  EXPECT_EQ(ModeListText(d.GetAlertIDs()), ModeListText(read.GetAlertIDs()));
  EXPECT_EQ(d.GetAllColumnWidths(), read.GetAllColumnWidths()) << again;
}

// An exchange of the list whose board flags are all off turns them on, with the filter.
TEST(SignalModeData, ValidateTurnsOnTheListedExchanges) {
  struct Case {
    UINT exch;
    int hk, sh, sz;  // flags before
    const char* after;  // HKSTOCK HKFUTOPT SHSHANGHAI SHSHENZHEN FilterByExch
  } cases[] = {
      {7, 0, 0, 0, "11001"}, {7, 1, 0, 0, "10000"}, {8, 0, 0, 0, "00101"},
      {9, 0, 0, 0, "00011"}, {9, 0, 0, 1, "00010"}, {1, 0, 0, 0, "00000"},
  };
  for (const Case& c : cases) {
    CSignalModeData d;
    d.m_nHKStock = c.hk;
    d.m_nHKFutOpt = 0;
    d.m_nShanghai = c.sh;
    d.m_nShenzhen = c.sz;
    CUIntArray exch;
    exch.Add(c.exch);
    d.SetExchIDs(exch);
    d.Validate();
    const std::string got = std::to_string(d.m_nHKStock) + std::to_string(d.m_nHKFutOpt) +
                            std::to_string(d.m_nShanghai) + std::to_string(d.m_nShenzhen) +
                            std::to_string(d.m_nFilterByExch);
    EXPECT_EQ(c.after, got) << c.exch;
  }
}

// The pane takes no symbol sent to it and keeps a list of any type when its mode is switched.
TEST(SignalModeData, TakesNoSymbolAndAcceptsEveryListType) {
  CSignalModeData d;
  EXPECT_FALSE(d.SetSymbolID("2330.TW", TRUE, FALSE));
  CString symbol = "unchanged";
  EXPECT_FALSE(d.GetSymbolID(&symbol));
  EXPECT_EQ("unchanged", std::string(symbol.GetString()));
  EXPECT_FALSE(d.IsSymbolValid(nullptr));
  for (int type : {0, 1, 3}) EXPECT_TRUE(d.AcceptsListType(type)) << type;
}

// The watch list the pane reads is the stock manager's resolution of the kept id: a list the
// manager cannot load names one it can.
TEST(SignalModeData, TheWatchListIsResolvedByTheStockManager) {
  struct Resolver : IStockMgr {
    int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
    int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
    int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
    CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
      *out = symbol;
      return out;
    }
    CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
    CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
    BOOL ResolveListID(CGoxSymbolListMgr*, CListID* id, int) override {
      if (id->GetID() == "GONE") id->SetData(1, "ID_1", FALSE);
      return TRUE;
    }
  } mgr;
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  CSignalModeData d;
  CListID gone(1, "GONE");
  d.SetListID(&gone);
  EXPECT_EQ(std::string(d.GetListID(TRUE)->GetID()), "ID_1");
  g_pStockMgr = saved;
}

}  // namespace
