#include "miratholm/layout/settings/tick/CTickModeData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "platform/win32/codepage.h"

namespace {

struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Mode Index='1'/>") {
    EXPECT_TRUE(doc.LoadStringA(xml));
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  ~Element() { set->Release(); }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

CString SaveXml(CTickModeData& d) {
  Element w(true);
  EXPECT_TRUE(d.Save(w.set, 1));
  CString xml;
  w.set->GetXml(xml);
  return xml;
}

void LoadXml(CTickModeData& d, const CString& xml) {
  Element r(false, xml);
  EXPECT_TRUE(d.Load(r.set, 1));
}

// An array built in place, for the setters that copy it.
struct UInts {
  UInts(std::initializer_list<UINT> v) {
    for (UINT x : v) a.Add(x);
  }
  operator const CUIntArray&() const { return a; }
  CUIntArray a;
};

std::string Text(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + ",";
  return s;
}

// Every persisted field as text, so that two objects compare field by field with the name shown.
std::map<std::string, std::string> Fields(CTickModeData& d) {
  CString sym;
  d.GetSymbolID(&sym);
  return {
      {"Layout", std::to_string(d.GetLayout())}, {"Subchart", std::to_string(d.GetSubchart())},
      {"ShowTab", std::to_string(d.GetShowTab())}, {"TabAlignType", std::to_string(d.GetTabAlignType())},
      {"ShowTitle", std::to_string(d.GetShowTitle())}, {"ShowGroupInfo", std::to_string(d.GetShowGroupInfo())},
      {"LockSymbol", std::to_string(d.GetLockSymbol())}, {"Chart", std::to_string(d.GetChart())},
      {"YScale", std::to_string(d.GetYScale())}, {"Percent", std::to_string(d.GetPercent())},
      {"YLabel", std::to_string(d.GetYLabel())}, {"LineColor", std::to_string(d.GetLineColor())},
      {"ShowBenchmark", std::to_string(d.GetShowBenchmark())}, {"Volume", std::to_string(d.GetVolume())},
      {"VolumeScale", std::to_string(d.GetVolumeScale())}, {"ShowInd", std::to_string(d.GetStoredShowInd())},
      {"Rotate", std::to_string(d.GetRotate())}, {"CycleTime", std::to_string(d.GetCycleTime())},
      {"SymbolRotate", std::to_string(d.GetSymbolRotate())},
      {"SymbolCycleTime", std::to_string(d.GetSymbolCycleTime())},
      {"ShowSymbolID", std::to_string(d.GetShowSymbolID())}, {"LineWidth", std::to_string(d.GetLineWidth())},
      {"RotatePaneID", Text(d.GetRotatePaneIDs())}, {"SelectRotatePaneID", Text(d.GetSelectRotatePaneIDs())},
      {"ShowMOPrice", std::to_string(d.GetShowMOPrice())},
      {"ShowAlertPrice", std::to_string(d.GetShowAlertPrice())}, {"ShowCDP", std::to_string(d.GetShowCDP())},
      {"ShowAvgLine", std::to_string(d.GetShowAvgLine())}, {"ShowPriceDiff", std::to_string(d.GetShowPriceDiff())},
      {"OddPriceDif", std::to_string(d.GetOddPriceDif())}, {"OddPrice", std::to_string(d.GetOddPrice())},
      {"SymbolID", sym.GetString()}, {"WatchListID", d.GetListID(TRUE)->ToString().GetString()},
      {"FontSize", std::to_string(d.GetFontSize())}, {"TextFontFace", d.GetTextFontFace().GetString()},
      {"DigitFontFace", d.GetDigitFontFace().GetString()},
  };
}

// Every field set off its default.
void SetEveryField(CTickModeData& d) {
  d.SetLayout(2);
  d.SetSubchart(21);
  d.SetShowTab(0);
  d.SetTabAlignType(1);
  d.SetShowTitle(0);
  d.SetShowGroupInfo(1);
  d.SetLockSymbol(1);
  d.SetChart(2);
  d.SetYScale(2);
  d.SetPercent(7);
  d.SetYLabel(0);
  d.SetLineColor(3);
  d.SetShowBenchmark(0);
  d.SetVolume(3);
  d.SetVolumeScale(2);
  d.SetShowInd(0);
  d.SetRotate(1);
  d.SetCycleTime(30);
  d.SetSymbolRotate(1);
  d.SetSymbolCycleTime(180);
  d.SetShowSymbolID(0);
  d.SetLineWidth(4);
  d.SetRotatePaneIDs(UInts({3, 21, 45}));
  d.SetSelectRotatePaneIDs(UInts({21}));
  d.SetShowMOPrice(1);
  d.SetShowAlertPrice(1);
  d.SetShowCDP(1);
  d.SetShowAvgLine(0);
  d.SetShowPriceDiff(1);
  d.SetOddPriceDif(2);
  d.SetOddPrice(9);
  d.SetSymbolID(ACP("2330.TW"), TRUE, FALSE);
  CListID list(6, ACP("我的,清單"));
  d.SetListID(&list);
  d.SetFontSize(12);
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
}

TEST(TickModeData, RoundTripsDefaultsAndEveryFieldThroughItsAttributeSet) {
  struct Case {
    const char* name;
    std::function<void(CTickModeData&)> set;
  };
  const Case cases[] = {{"defaults", [](CTickModeData&) {}}, {"every field", SetEveryField}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTickModeData written;
    c.set(written);
    written.m_nUseUserFont = 1;
    written.m_nSyncTradeBar = 1;
    CTickModeData read;
    SetEveryField(read);  // a reload replaces every field, none is left from before
    if (std::string(c.name) == "every field") read.ResetToDefaults();
    LoadXml(read, SaveXml(written));
    EXPECT_EQ(Fields(read), Fields(written));
    EXPECT_EQ(read.m_nUseUserFont, 1);
    EXPECT_EQ(read.m_nSyncTradeBar, 1);
  }
  CTickModeData d;
  EXPECT_EQ(d.GetOddPrice(), 0);
  d.SetOddPrice(9);
  EXPECT_EQ(d.GetOddPrice(), 1);
}

TEST(TickModeData, DefaultsAndAnEmptyOrDamagedElement) {
  CTickModeData fresh;
  const std::map<std::string, std::string> defaults = Fields(fresh);
  const std::map<std::string, std::string> expected = {
      {"Layout", "4"}, {"Subchart", "3"}, {"ShowTab", "1"}, {"TabAlignType", "2"}, {"ShowTitle", "1"},
      {"ShowGroupInfo", "0"}, {"LockSymbol", "0"}, {"Chart", "1"}, {"YScale", "1"}, {"Percent", "5"},
      {"YLabel", "1"}, {"LineColor", "1"}, {"ShowBenchmark", "1"}, {"Volume", "2"}, {"VolumeScale", "1"},
      {"ShowInd", "1"}, {"Rotate", "0"}, {"CycleTime", "5"}, {"SymbolRotate", "0"}, {"SymbolCycleTime", "5"},
      {"ShowSymbolID", "1"}, {"LineWidth", "2"}, {"ShowMOPrice", "0"}, {"ShowAlertPrice", "0"}, {"ShowCDP", "0"},
      {"ShowAvgLine", "1"}, {"ShowPriceDiff", "0"}, {"OddPriceDif", "0"}, {"OddPrice", "0"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(defaults.at(name), value) << name;
  EXPECT_EQ(fresh.GetShowInd(), 0);

  CTickModeData read;
  SetEveryField(read);
  LoadXml(read, "<Mode Index='1' Layout='x' TabAlignType='7' OddPrice='q' RotatePaneID='a,b'/>");
  std::map<std::string, std::string> got = Fields(read);
  for (const auto& [name, value] : expected) EXPECT_EQ(got.at(name), value) << name;
  EXPECT_EQ(got.at("RotatePaneID"), "");
  EXPECT_EQ(got.at("SymbolID"), "");
  SetEveryField(read);
  LoadXml(read, "<Mode Index='1' Layout='99999'/>");  // no such layout
  EXPECT_EQ(read.GetLayout(), 4);
}

TEST(TickModeData, CopyTakesTheSettingsButNotTheSharedFlags) {
  CTickModeData from;
  SetEveryField(from);
  from.m_nUseUserFont = 1;
  from.m_nUseUserList = 1;
  from.SetInitialized(1);
  from.m_nUserSubMode = 3;
  CTickModeData to;
  to.CopyValues(from);
  EXPECT_EQ(Fields(to), Fields(from));
  EXPECT_EQ(to.m_nUseUserFont, 0);
  EXPECT_EQ(to.m_nUseUserList, 0);
  EXPECT_EQ(to.IsInitialized(), 0);
  EXPECT_EQ(to.m_nUserSubMode, 0);
  to.CopyValues(to);
  EXPECT_EQ(Fields(to), Fields(from));
  // The array copy is the object's own.
  from.GetRotatePaneIDs().Add(9);
  EXPECT_EQ(Text(to.GetRotatePaneIDs()), "3,21,45,");

  CTickModeData whole;
  whole.CopyFrom(&from);
  EXPECT_EQ(whole.m_nUseUserFont, 1);
  EXPECT_EQ(whole.m_nUserSubMode, 3);
}

TEST(TickModeData, SettersThatReportChangesAndIgnoreBadValues) {
  CTickModeData d;
  EXPECT_EQ(d.SetShowTab(1), 0);
  EXPECT_EQ(d.SetShowTab(0), 1);
  EXPECT_EQ(d.SetPercent(5), 0);
  EXPECT_EQ(d.SetLockSymbol(1), 1);
  EXPECT_TRUE(d.IsSymbolLocked());
  for (int bad : {0, 3, -1}) {
    d.SetTabAlignType(bad);
    EXPECT_EQ(d.GetTabAlignType(), 2);
  }
  d.SetLayout(2);
  EXPECT_EQ(d.GetEffectiveLayout(), 2);
  d.SetTemporaryLayout(1);
  EXPECT_EQ(d.GetEffectiveLayout(), 1);
}

// Symbol types by id.
class FakeStockMgr : public IStockMgr {
 public:
  std::map<std::string, int> types;
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    auto it = types.find(symbol.GetString());
    if (field != 110 || it == types.end()) return 0;
    *out = it->second;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

TEST(TickModeData, SymbolsAreCheckedByTheirType) {
  FakeStockMgr mgr;
  mgr.types = {{"A", 1}, {"B", 5}, {"C", 8}, {"D", 21}, {"E", 22}, {"F", 25}, {"G", 30}, {"H", 27}};
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  struct Case {
    const char* symbol;
    BOOL force, testOnly, result;
    const char* stored;
  };
  const Case cases[] = {
      {"A", FALSE, FALSE, TRUE, "A"},   {"H", FALSE, FALSE, TRUE, "H"},  {"A", FALSE, TRUE, TRUE, "old"},
      {"B", FALSE, FALSE, FALSE, "old"}, {"C", FALSE, FALSE, FALSE, "old"}, {"D", FALSE, FALSE, FALSE, "old"},
      {"E", FALSE, FALSE, FALSE, "old"}, {"F", FALSE, FALSE, TRUE, "old"}, {"G", FALSE, FALSE, TRUE, "old"},
      {"Z", FALSE, FALSE, FALSE, "old"}, {"", FALSE, FALSE, FALSE, "old"}, {"Z", TRUE, FALSE, TRUE, "Z"},
      {"", TRUE, FALSE, TRUE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    CTickModeData d;
    d.SetSymbolID("old", TRUE, FALSE);
    EXPECT_EQ(d.SetSymbolID(c.symbol, c.force, c.testOnly), c.result);
    CString now;
    EXPECT_TRUE(d.GetSymbolID(&now));
    EXPECT_STREQ(now, c.stored);
  }
  g_pStockMgr = saved;
}

}  // namespace
