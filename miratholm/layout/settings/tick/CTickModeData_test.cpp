/*
 * Drives the tick pane settings object through its public methods and compares what it holds
 * before and after a save, load, copy, reset or validation. The helpers at the top build small XML
 * elements in memory, write settings into them or read them back, and turn the results into text,
 * so a round trip is one string passed from one object to another. The tests often fill the target
 * with other values first, so that a value left over from before cannot pass for one that was
 * read. The symbol check swaps the global stock manager for a fake and has to put the old one back
 * before it ends.
 */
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

// Holds one parsed element and the attribute set over its root for the length of a scope. Whether
// the set writes or reads is fixed at construction, so a save and a later load each need an
// Element of their own, and only the XML text passes between them.
struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Mode Index='1'/>") {
    EXPECT_TRUE(doc.LoadStringA(xml));
    // The document must be parsed first, because the set is created over its root element.
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  // The destructor's body runs before the members are destroyed, so the set is released while the
  // document it was created over still exists.
  ~Element() { set->Release(); }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

// Starts from a bare element, so each attribute besides Index in the returned text was put there
// by Save. The text is copied out before the element is destroyed at the end of the function.
// Attributes come out in double quotes, which is why the tests search for text such as
// RankType="0" although their own input uses single quotes.
CString SaveXml(CTickModeData& d) {
  Element w(true);
  EXPECT_TRUE(d.Save(w.set, 1));
  CString xml;
  w.set->GetXml(xml);
  return xml;
}

// Expects the load to succeed, so the text must carry the required keys: use SaveXml or Page to
// make it. A test of a failing load has to build the Element and call Load itself.
void LoadXml(CTickModeData& d, const CString& xml) {
  Element r(false, xml);
  EXPECT_TRUE(d.Load(r.set, 1));
}

// The keys a tick element must carry, with a new pane's values.
const std::pair<const char*, const char*> kRequiredKeys[] = {
    {"ShowTitle", "1"}, {"LockSymbol", "0"}, {"Layout", "4"},     {"Subchart", "3"},     {"ShowTab", "1"},
    {"Chart", "1"},     {"YScale", "1"},     {"Percent", "5"},    {"YScaleL", "0"},      {"YScaleU", "0"},
    {"YLabel", "1"},    {"LineColor", "1"},  {"ShowBenchmark", "1"}, {"Volume", "2"}, {"VolumeScale", "1"},
    {"ShowInd", "1"},   {"Ind", "0"}};

// A tick element of a page: the required keys (less the one left out, and those rest gives
// itself) and rest's attributes.
CString Page(const char* rest = "", const char* without = "") {
  // The leading space lets the first attribute in rest be found by the same search as the later
  // ones, which looks for a space, the key and an equals sign.
  const std::string extra = std::string(" ") + rest;
  std::string xml = "<Mode Index='1'";
  for (const auto& [key, value] : kRequiredKeys) {
    // A key that rest gives is skipped because XML allows an attribute only once in an element.
    // Both ends of the search text matter: the space stops ShowInd='0' from suppressing Ind, and
    // the equals sign stops YScaleL='90' from suppressing YScale. The default for without is
    // empty, which equals no key, so nothing is left out then.
    if (std::string(key) == without || extra.find(std::string(" ") + key + "=") != std::string::npos) continue;
    xml += std::string(" ") + key + "='" + value + "'";
  }
  return CString((xml + extra + "/>").c_str());
}

// An array built in place, for the setters that copy it.
struct UInts {
  // Used as a temporary in a setter call, the object lives until the end of that statement. That
  // is long enough for a setter that copies, but a reference kept from the conversion would dangle
  // afterwards.
  UInts(std::initializer_list<UINT> v) {
    for (UINT x : v) a.Add(x);
  }
  operator const CUIntArray&() const { return a; }
  CUIntArray a;
};

// Each number is followed by a comma, the last one too: 3, 21 and 45 give "3,21,45," and an empty
// array gives an empty string. Expected values in the tests must be written in the same form.
std::string Text(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + ",";
  return s;
}

// Every persisted field as text, so that two objects compare field by field with the name shown.
std::map<std::string, std::string> Fields(CTickModeData& d) {
  // The values are copied into strings, so a map taken earlier does not change with the object and
  // can serve as the "before" of a comparison. ShowInd is taken from the stored value, since
  // GetShowInd returns 0 whatever was loaded. Ind, FreqType and the YScale bounds are not in the
  // map; the row table of EveryKeySurvivesARestart checks those.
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
  // The values must differ from a new pane's and also be ones the setters accept. SetTabAlignType,
  // for example, ignores everything but 1 and 2, so a 3 here would leave the default 2 in place
  // and the tests would compare defaults without notice.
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
  // The setter reduces a nonzero number to 1, so what is stored and later compared is 1, not 9.
  d.SetOddPrice(9);
  // Force stores the id without asking for its type, so this helper also works in tests that
  // install no stock manager.
  d.SetSymbolID(ACP("2330.TW"), TRUE, FALSE);
  // The id has a comma and characters outside ASCII, so a round trip also shows that neither is
  // lost or taken for a separator.
  CListID list(6, ACP("我的,清單"));
  d.SetListID(&list);
  d.SetFontSize(12);
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
  d.SetInitialized(1);  // a pane that was set up writes its font, symbol and list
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
    // These two flags belong to the shared part and are not in the map of Fields, so they are set
    // here for both cases and checked on their own below.
    written.m_nUseUserFont = 1;
    written.m_nSyncTradeBar = 1;
    CTickModeData read;
    SetEveryField(read);  // a reload replaces every field, none is left from before
    // Without this, read would already hold the font, symbol and list that it is expected to load.
    // The reset clears them, so they can match afterwards only if the element supplied them. In
    // the defaults case the opposite is tested: written was never set up and saves none of the
    // three, and read must drop its "2330.TW" all the same.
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
  // The lookup throws for a name that is not in the map, so a misspelt or removed field fails the
  // test and is not passed over.
  for (const auto& [name, value] : expected) EXPECT_EQ(defaults.at(name), value) << name;
  // The stored ShowInd is 1 here, yet the getter gives 0; only GetStoredShowInd and the saved
  // element show the stored value.
  EXPECT_EQ(fresh.GetShowInd(), 0);

  CTickModeData read;
  SetEveryField(read);
  // Three kinds of bad optional value: a number outside 1 and 2, text where a number belongs, and
  // a list with no numbers in it. Each gives way to its default and the load still succeeds,
  // whereas bad text in a required key makes the load fail. The list must end up empty, not as two
  // zeros.
  LoadXml(read, Page("TabAlignType='7' OddPrice='q' RotatePaneID='a,b'"));
  std::map<std::string, std::string> got = Fields(read);
  for (const auto& [name, value] : expected) EXPECT_EQ(got.at(name), value) << name;
  EXPECT_EQ(got.at("RotatePaneID"), "");
  EXPECT_EQ(got.at("SymbolID"), "");
  // The rank kind of a page without the key is 0 (read as 1); a new pane's is 1.
  EXPECT_GE(SaveXml(read).Find(" RankType=\"0\""), 0);
  // The getter gives 1 for a stored 0 as well as a stored 1, so only the saved text can tell the
  // two apart.
  EXPECT_EQ(read.GetRankType(), 1);
  EXPECT_GE(SaveXml(fresh).Find(" RankType=\"1\""), 0);
  SetEveryField(read);
  // The value is a readable number, so the load goes through and the layout falls back to 4.
  // SetEveryField had put 2 there, which shows that the 4 comes from the load and was not left
  // from before.
  LoadXml(read, Page("Layout='99999'"));  // no such layout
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
  // The source has 1, 1, 1 and 3 in these four; the target keeps the zeros it was created with.
  EXPECT_EQ(to.m_nUseUserFont, 0);
  EXPECT_EQ(to.m_nUseUserList, 0);
  EXPECT_EQ(to.IsInitialized(), 0);
  EXPECT_EQ(to.m_nUserSubMode, 0);
  // Copying an object onto itself must change nothing. An array copy that emptied the target
  // before reading the source would lose both tab lists here.
  to.CopyValues(to);
  EXPECT_EQ(Fields(to), Fields(from));
  // The array copy is the object's own.
  from.GetRotatePaneIDs().Add(9);
  EXPECT_EQ(Text(to.GetRotatePaneIDs()), "3,21,45,");

  // The whole copy takes the shared flags but leaves the target's own tab-list choice.
  for (int own : {0, 1}) {
    SCOPED_TRACE(own);
    CTickModeData whole;
    whole.m_nUserSubMode = own;
    whole.CopyFrom(&from);
    EXPECT_EQ(whole.m_nUseUserFont, 1);
    EXPECT_EQ(Fields(whole), Fields(from));
    EXPECT_EQ(whole.m_nUserSubMode, own);
  }
}

// Applying the shared settings empties what the user does not keep as their own: the symbol,
// the watch list, and both tab lists.
TEST(TickModeData, SharedSettingsEmptyWhatTheUserDoesNotKeep) {
  // One pass with all three choices off and one with all on. Each choice guards its own part:
  // UseUserSymbol the symbol, UseUserList the watch list, and UserSubMode the two tab lists
  // together.
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    CTickModeData d;
    SetEveryField(d);
    d.SetSymbolID("2330.TW", TRUE, FALSE);
    CListID list;
    list.SetData(LISTID_USER, "ID_7", TRUE);
    d.SetListID(&list);
    d.m_nUseUserSymbol = keep;
    d.m_nUseUserList = keep;
    d.m_nUserSubMode = keep;
    d.ResetSharedSettings();
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_STREQ(keep ? "2330.TW" : "", symbol);
    // FALSE asks for the list as stored, without resolving it through the stock manager, so the
    // raw id can be compared.
    EXPECT_STREQ(keep ? "ID_7" : "", d.GetListID(FALSE)->GetID());
    // The sizes 3 and 1 are those of the arrays that SetEveryField put in.
    EXPECT_EQ(keep ? 3 : 0, d.GetRotatePaneIDs().GetSize());
    EXPECT_EQ(keep ? 1 : 0, d.GetSelectRotatePaneIDs().GetSize());
  }
}

// Validation mends a K-line frequency that names none and keeps a list of named symbols as it
// is, symbol and all.
TEST(TickModeData, ValidationMendsTheFrequencyAndKeepsANamedList) {
  CTickModeData d;
  CListID named;
  named.SetData(LISTID_BASEATTR, "2330.TW,2317.TW", TRUE);
  d.SetListID(&named);
  // The frequency is set again on each pass, so an 8 from the pass before cannot hide a value that
  // was left alone. The 5 further down shows that a known frequency is kept and not replaced as
  // well.
  for (int freq : {0, 19, -1}) {
    d.SetFreqType(freq);
    d.Validate();
    EXPECT_EQ(8, d.GetFreqType()) << freq;
  }
  d.SetFreqType(5);
  d.Validate();
  EXPECT_EQ(5, d.GetFreqType());
  EXPECT_EQ(LISTID_BASEATTR, d.GetListID(TRUE)->GetType());
  EXPECT_STREQ("2330.TW,2317.TW", d.GetListID(TRUE)->GetID());
  CString symbol;
  d.GetSymbolID(&symbol);
  // For other lists an empty symbol is filled with the list's first entry, which here would be
  // "2330.TW". A list of named symbols is exempt, so the symbol must stay empty after four
  // validations.
  EXPECT_STREQ("", symbol);
}

TEST(TickModeData, SettersThatReportChangesAndIgnoreBadValues) {
  CTickModeData d;
  // A new pane already has ShowTab 1, so setting 1 reports no change and setting 0 reports one.
  // The value is stored either way; the result only tells the caller whether it differs from
  // before.
  EXPECT_EQ(d.SetShowTab(1), 0);
  EXPECT_EQ(d.SetShowTab(0), 1);
  EXPECT_EQ(d.SetPercent(5), 0);
  EXPECT_EQ(d.SetLockSymbol(1), 1);
  EXPECT_TRUE(d.IsSymbolLocked());
  for (int bad : {0, 3, -1}) {
    d.SetTabAlignType(bad);
    EXPECT_EQ(d.GetTabAlignType(), 2);
  }
  // The temporary layout hides the stored 2 without overwriting it, so setting it back to 0 would
  // bring the 2 into effect again.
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
  // Answers only field 110 and only for ids in the map. Otherwise it returns 0 and leaves the
  // output untouched, which is how an unknown symbol looks to SetSymbolID.
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    auto it = types.find(symbol.GetString());
    if (field != 110 || it == types.end()) return 0;
    *out = it->second;
    return 1;
  }
  // Hands the id back unchanged, so the stored symbol can be compared directly with the one passed
  // in.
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
  // The fake lives on this test's stack, so the global must be restored before the function
  // returns or later tests would use a dead object. The loop uses EXPECT and not ASSERT for that
  // reason: a failed ASSERT would return at once and skip the restoring line.
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  struct Case {
    const char* symbol;
    BOOL force, testOnly, result;
    const char* stored;
  };
  // The result and the stored symbol are separate outcomes. "A" (type 1) and "H" (type 27, the top
  // of the range) are accepted and stored; "F" (25) and "G" (30) are accepted but "old" stays;
  // types 5, 8, 21 and 22 are refused. "Z" is in no map entry, so it is refused unless forced, and
  // the empty id behaves the same.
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
    // Forced, because "old" has no type in the fake and would be refused otherwise. It marks the
    // cases in which nothing was stored.
    d.SetSymbolID("old", TRUE, FALSE);
    EXPECT_EQ(d.SetSymbolID(c.symbol, c.force, c.testOnly), c.result);
    CString now;
    EXPECT_TRUE(d.GetSymbolID(&now));
    EXPECT_STREQ(now, c.stored);
  }
  g_pStockMgr = saved;
}

}  // namespace

// Every key of the pane's settings, each set off its default, written, and read by a new object
// as after a restart of the program: the key is in the element and its value comes back.
TEST(TickModeData, EveryKeySurvivesARestart) {
  using Get = std::function<std::string(CTickModeData&)>;
  using Set = std::function<void(CTickModeData&)>;
  auto num = [](int v) { return std::to_string(v); };
  // The wanted value is text so that numbers, arrays and strings fit the same table.
  struct Row {
    const char* key;
    Set set;
    Get get;
    std::string want;
  };
  // A new persisted setting needs a row here with a value that is not its default and that its
  // setter accepts. The grid sort rows change only one of column and state, leaving the other at
  // -1 or 0, so each of the two keys is tested alone; their getters pass null for the output they
  // do not want.
  const Row rows[] = {
      {"ShowTitle", [](CTickModeData& d) { d.SetShowTitle(0); }, [&](CTickModeData& d) { return num(d.GetShowTitle()); }, "0"},
      {"ShowGroupInfo", [](CTickModeData& d) { d.SetShowGroupInfo(1); }, [&](CTickModeData& d) { return num(d.GetShowGroupInfo()); }, "1"},
      {"LockSymbol", [](CTickModeData& d) { d.SetLockSymbol(1); }, [&](CTickModeData& d) { return num(d.GetLockSymbol()); }, "1"},
      {"Layout", [](CTickModeData& d) { d.SetLayout(3); }, [&](CTickModeData& d) { return num(d.GetLayout()); }, "3"},
      {"Subchart", [](CTickModeData& d) { d.SetSubchart(21); }, [&](CTickModeData& d) { return num(d.GetSubchart()); }, "21"},
      {"ShowTab", [](CTickModeData& d) { d.SetShowTab(0); }, [&](CTickModeData& d) { return num(d.GetShowTab()); }, "0"},
      {"TabAlignType", [](CTickModeData& d) { d.SetTabAlignType(1); }, [&](CTickModeData& d) { return num(d.GetTabAlignType()); }, "1"},
      {"Chart", [](CTickModeData& d) { d.SetChart(5); }, [&](CTickModeData& d) { return num(d.GetChart()); }, "5"},
      {"YScale", [](CTickModeData& d) { d.SetYScale(4); }, [&](CTickModeData& d) { return num(d.GetYScale()); }, "4"},
      {"Percent", [](CTickModeData& d) { d.SetPercent(7); }, [&](CTickModeData& d) { return num(d.GetPercent()); }, "7"},
      {"YScaleL", [](CTickModeData& d) { d.SetYScaleL(95000); }, [&](CTickModeData& d) { return num(d.GetYScaleL()); }, "95000"},
      {"YScaleU", [](CTickModeData& d) { d.SetYScaleU(105000); }, [&](CTickModeData& d) { return num(d.GetYScaleU()); }, "105000"},
      {"YLabel", [](CTickModeData& d) { d.SetYLabel(2); }, [&](CTickModeData& d) { return num(d.GetYLabel()); }, "2"},
      {"LineColor", [](CTickModeData& d) { d.SetLineColor(2); }, [&](CTickModeData& d) { return num(d.GetLineColor()); }, "2"},
      {"ShowBenchmark", [](CTickModeData& d) { d.SetShowBenchmark(0); }, [&](CTickModeData& d) { return num(d.GetShowBenchmark()); }, "0"},
      {"Volume", [](CTickModeData& d) { d.SetVolume(3); }, [&](CTickModeData& d) { return num(d.GetVolume()); }, "3"},
      {"VolumeScale", [](CTickModeData& d) { d.SetVolumeScale(2); }, [&](CTickModeData& d) { return num(d.GetVolumeScale()); }, "2"},
      {"ShowInd", [](CTickModeData& d) { d.SetShowInd(0); }, [&](CTickModeData& d) { return num(d.GetStoredShowInd()); }, "0"},
      {"Ind", [](CTickModeData& d) { d.SetInd(12); }, [&](CTickModeData& d) { return num(d.GetInd()); }, "12"},
      {"PVHFreq", [](CTickModeData& d) { d.SetPVHFreq(2); }, [&](CTickModeData& d) { return num(d.GetPVHFreq()); }, "2"},
      {"OddTSSimulate", [](CTickModeData& d) { d.SetOddTSSimulate(1); }, [&](CTickModeData& d) { return num(d.GetOddTSSimulate()); }, "1"},
      {"BestBuySellQdtType", [](CTickModeData& d) { d.SetBestBuySellQdtType(4); }, [&](CTickModeData& d) { return num(d.GetBestBuySellQdtType()); }, "4"},
      {"PVHZoom", [](CTickModeData& d) { d.SetPVHZoom(5); }, [&](CTickModeData& d) { return num(d.GetPVHZoom()); }, "5"},
      {"FreqType", [](CTickModeData& d) { d.SetFreqType(9); }, [&](CTickModeData& d) { return num(d.GetFreqType()); }, "9"},
      {"Rotate", [](CTickModeData& d) { d.SetRotate(1); }, [&](CTickModeData& d) { return num(d.GetRotate()); }, "1"},
      {"CycleTime", [](CTickModeData& d) { d.SetCycleTime(30); }, [&](CTickModeData& d) { return num(d.GetCycleTime()); }, "30"},
      {"LineWidth", [](CTickModeData& d) { d.SetLineWidth(3); }, [&](CTickModeData& d) { return num(d.GetLineWidth()); }, "3"},
      {"RotatePaneID", [](CTickModeData& d) { d.SetRotatePaneIDs(UInts({3, 21, 45})); }, [](CTickModeData& d) { return Text(d.GetRotatePaneIDs()); }, "3,21,45,"},
      {"SelectRotatePaneID", [](CTickModeData& d) { d.SetSelectRotatePaneIDs(UInts({21})); }, [](CTickModeData& d) { return Text(d.GetSelectRotatePaneIDs()); }, "21,"},
      {"SymbolRotate", [](CTickModeData& d) { d.SetSymbolRotate(1); }, [&](CTickModeData& d) { return num(d.GetSymbolRotate()); }, "1"},
      {"SymbolCycleTime", [](CTickModeData& d) { d.SetSymbolCycleTime(90); }, [&](CTickModeData& d) { return num(d.GetSymbolCycleTime()); }, "90"},
      {"ShowSymbolID", [](CTickModeData& d) { d.SetShowSymbolID(0); }, [&](CTickModeData& d) { return num(d.GetShowSymbolID()); }, "0"},
      {"TickDerivedGridSortedCol", [](CTickModeData& d) { d.SetGridSortState(4, 0, 18); }, [&](CTickModeData& d) { int c = 0; d.GetGridSortState(&c, nullptr, 18); return num(c); }, "4"},
      {"TickDerivedGridSortedState", [](CTickModeData& d) { d.SetGridSortState(-1, 2, 18); }, [&](CTickModeData& d) { int s = 0; d.GetGridSortState(nullptr, &s, 18); return num(s); }, "2"},
      {"TickCompareGridSortedCol", [](CTickModeData& d) { d.SetGridSortState(6, 0, 19); }, [&](CTickModeData& d) { int c = 0; d.GetGridSortState(&c, nullptr, 19); return num(c); }, "6"},
      {"TickCompareGridSortedState", [](CTickModeData& d) { d.SetGridSortState(-1, 1, 19); }, [&](CTickModeData& d) { int s = 0; d.GetGridSortState(nullptr, &s, 19); return num(s); }, "1"},
      {"UseUserFont", [](CTickModeData& d) { d.m_nUseUserFont = 1; }, [&](CTickModeData& d) { return num(d.m_nUseUserFont); }, "1"},
      {"UseUserList", [](CTickModeData& d) { d.m_nUseUserList = 1; }, [&](CTickModeData& d) { return num(d.m_nUseUserList); }, "1"},
      {"UseUserSymbol", [](CTickModeData& d) { d.m_nUseUserSymbol = 1; }, [&](CTickModeData& d) { return num(d.m_nUseUserSymbol); }, "1"},
      {"UserSubMode", [](CTickModeData& d) { d.m_nUserSubMode = 1; }, [&](CTickModeData& d) { return num(d.m_nUserSubMode); }, "1"},
      {"BAVertical", [](CTickModeData& d) { d.SetBAVertical(1); }, [&](CTickModeData& d) { return num(d.GetBAVertical()); }, "1"},
      {"BAShow", [](CTickModeData& d) { d.SetBAShow(0); }, [&](CTickModeData& d) { return num(d.GetBAShow()); }, "0"},
      {"RankType", [](CTickModeData& d) { d.SetRankType(2); }, [&](CTickModeData& d) { return num(d.GetRankType()); }, "2"},
      {"ShowMOPrice", [](CTickModeData& d) { d.SetShowMOPrice(1); }, [&](CTickModeData& d) { return num(d.GetShowMOPrice()); }, "1"},
      {"ShowAlertPrice", [](CTickModeData& d) { d.SetShowAlertPrice(1); }, [&](CTickModeData& d) { return num(d.GetShowAlertPrice()); }, "1"},
      {"ShowCDP", [](CTickModeData& d) { d.SetShowCDP(1); }, [&](CTickModeData& d) { return num(d.GetShowCDP()); }, "1"},
      {"ShowAvgLine", [](CTickModeData& d) { d.SetShowAvgLine(0); }, [&](CTickModeData& d) { return num(d.GetShowAvgLine()); }, "0"},
      {"ShowPriceDiff", [](CTickModeData& d) { d.SetShowPriceDiff(1); }, [&](CTickModeData& d) { return num(d.GetShowPriceDiff()); }, "1"},
      {"HtmlSetting", [](CTickModeData& d) { d.SetHtmlSetting("page=3;tab=2"); }, [](CTickModeData& d) { return std::string(d.GetHtmlSetting().GetString()); }, "page=3;tab=2"},
      {"SyncTradeBar", [](CTickModeData& d) { d.m_nSyncTradeBar = 1; }, [&](CTickModeData& d) { return num(d.m_nSyncTradeBar); }, "1"},
      {"BAMarket", [](CTickModeData& d) { d.SetBAMarket(4); }, [&](CTickModeData& d) { return num(d.GetBAMarket()); }, "4"},
      {"NoUpDown", [](CTickModeData& d) { d.SetNoUpDown(1); }, [&](CTickModeData& d) { return num(d.GetNoUpDown()); }, "1"},
      {"TSEMarket", [](CTickModeData& d) { d.SetTSEMarket(3); }, [&](CTickModeData& d) { return num(d.GetTSEMarket()); }, "3"},
      {"SubMarket", [](CTickModeData& d) { d.SetSubMarket(1); }, [&](CTickModeData& d) { return num(d.GetSubMarket()); }, "1"},
      {"OpenBAMarket", [](CTickModeData& d) { d.SetOpenBAMarket(1); }, [&](CTickModeData& d) { return num(d.GetOpenBAMarket()); }, "1"},
      {"PreMarketSim", [](CTickModeData& d) { d.SetPreMarketSim(2); }, [&](CTickModeData& d) { return num(d.GetPreMarketSim()); }, "2"},
      {"StockSimBtnState", [](CTickModeData& d) { d.SetStockSimBtnState(1); }, [&](CTickModeData& d) { return num(d.GetStockSimBtnState()); }, "1"},
      {"ShowRelWarrant", [](CTickModeData& d) { d.SetShowRelWarrant(0); }, [&](CTickModeData& d) { return num(d.GetShowRelWarrant()); }, "0"},
      {"HTType", [](CTickModeData& d) { d.SetHTType(3); }, [&](CTickModeData& d) { return num(d.GetHTType()); }, "3"},
      {"OddPriceDif", [](CTickModeData& d) { d.SetOddPriceDif(1); }, [&](CTickModeData& d) { return num(d.GetOddPriceDif()); }, "1"},
      {"OddPrice", [](CTickModeData& d) { d.SetOddPrice(1); }, [&](CTickModeData& d) { return num(d.GetOddPrice()); }, "1"},
      {"ShowTickChartForOdd", [](CTickModeData& d) { d.SetShowTickChartForOdd(0); }, [&](CTickModeData& d) { return num(d.GetShowTickChartForOdd()); }, "0"},
      {"ShowHighLowPriceForOdd", [](CTickModeData& d) { d.SetShowHighLowPriceForOdd(1); }, [&](CTickModeData& d) { return num(d.GetShowHighLowPriceForOdd()); }, "1"},
      {"ChartCoordTypeForOdd", [](CTickModeData& d) { d.SetChartCoordTypeForOdd(1); }, [&](CTickModeData& d) { return num(d.GetChartCoordTypeForOdd()); }, "1"},
      {"ShowOddPriceDifForOdd", [](CTickModeData& d) { d.SetShowOddPriceDifForOdd(0); }, [&](CTickModeData& d) { return num(d.GetShowOddPriceDifForOdd()); }, "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    CTickModeData before;
    const std::string fresh = r.get(before);
    // If the wanted value were the default, a key that is never saved would still seem to survive.
    // The check after the setter catches the other trap, a setter that ignored the value.
    ASSERT_NE(fresh, r.want) << "the case must leave the default";
    r.set(before);
    ASSERT_EQ(r.want, r.get(before));
    const CString xml = SaveXml(before);
    // The space and the equals sign make the search match whole names, so ShowInd in the element
    // does not count as Ind.
    EXPECT_GE(xml.Find(CString(" ") + r.key + "="), 0) << xml.GetString();
    CTickModeData after;  // the program started again
    LoadXml(after, xml);
    EXPECT_EQ(r.want, r.get(after));
  }
  // The symbol, its list and the fonts too.
  CTickModeData before;
  SetEveryField(before);
  CTickModeData after;
  LoadXml(after, SaveXml(before));
  EXPECT_EQ(Fields(after), Fields(before));
}

// What a pane writes: the font, the symbol and the list only once it was set up; a handful of
// keys only when they differ from what a missing key gives, the quote table's market among them
// (a new pane's 2 is written, a page without the key gives 1).
TEST(TickModeData, KeysWrittenOnlyWhenTheyCarrySomething) {
  CTickModeData fresh;
  EXPECT_EQ(2, fresh.GetTSEMarket());
  const CString xml = SaveXml(fresh);
  // This pane was never set up, so its font, symbol and list are held back; the remaining keys are
  // absent because their values are what a missing key would give.
  for (const char* key : {"FontSize", "TextFontFace", "DigitFontFace", "SymbolID", "WatchListID", "ShowCDP", "ShowAvgLine",
                          "ShowPriceDiff", "SubMarket", "PreMarketSim", "HTType"})
    EXPECT_LT(xml.Find(CString(" ") + key + "="), 0) << key << " in " << xml.GetString();
  EXPECT_GE(xml.Find(" TSEMarket=\"2\""), 0) << xml.GetString();
  CTickModeData again;
  LoadXml(again, xml);
  EXPECT_EQ(2, again.GetTSEMarket());
  CTickModeData page;
  LoadXml(page, Page());
  EXPECT_EQ(1, page.GetTSEMarket());
  // Loading the bare page left 1, the same as a missing key gives, so the save leaves TSEMarket
  // out. Had the pane kept a new one's 2, the key would have to be written, or the next load would
  // turn it into 1.
  page.SetTSEMarket(1);
  EXPECT_LT(SaveXml(page).Find(" TSEMarket="), 0);
  page.ResetToDefaults();
  EXPECT_EQ(1, page.GetTSEMarket()) << "the pane's own setting outlives a reset";
}

// A reset starts the fonts, the watch list and the symbol again and keeps the tick settings, so
// that a new tab filled from the user's default keeps that default.
TEST(TickModeData, AResetKeepsTheTickSettings) {
  CTickModeData d;
  SetEveryField(d);
  const std::map<std::string, std::string> before = Fields(d);
  d.ResetToDefaults();
  const std::map<std::string, std::string> after = Fields(d);
  for (const auto& [name, value] : before) {
    // The "Font" test leaves out FontSize, TextFontFace and DigitFontFace in one go. Everything
    // else in the map must be the same after the reset, the tab lists included.
    if (name != "SymbolID" && name != "WatchListID" && name.find("Font") == std::string::npos) {
      EXPECT_EQ(after.at(name), value) << name;
    }
  }
  EXPECT_EQ(after.at("SymbolID"), "");
  // The list is read unresolved, since resolving an unknown list gives the default one and would
  // hide that the stored id is empty.
  EXPECT_EQ(d.GetListID(FALSE)->GetType(), LISTID_USER);
  EXPECT_TRUE(d.GetListID(FALSE)->GetID().IsEmpty());
}

// The symbol a settings file gave is kept beside the current one, and a copy takes it: a pane
// whose file gave none forgets a symbol set since, one whose file gave one keeps the current.
TEST(TickModeData, TheLoadedSymbolDecidesWhetherALaterSymbolIsAnOrphan) {
  const struct {
    const char* xml;
    const char* loaded;
    const char* afterClear;
  } cases[] = {{"SymbolID='2330.TW'", "2330.TW", "2317.TW"}, {"", "", ""}, {"SymbolID=''", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    CTickModeData d;
    d.SetInitialized(1);
    LoadXml(d, Page(c.xml));
    EXPECT_EQ(d.GetLoadedSymbol(), CString(c.loaded));
    // Setting a symbol changes the current one only; the loaded one stays as the file gave it, as
    // the check on the copy confirms. With "2330.TW" in the file, the later "2317.TW" survives the
    // clearing; with no SymbolID, or an empty one, it is dropped.
    EXPECT_TRUE(d.SetSymbolID("2317.TW", TRUE, FALSE));
    CTickModeData copy;
    copy.CopyFrom(&d);
    EXPECT_EQ(copy.GetLoadedSymbol(), CString(c.loaded));
    // The original and its copy are cleared separately, which shows that the copy decides by a
    // loaded symbol of its own.
    for (CTickModeData* m : {&d, &copy}) {
      m->ClearOrphanSymbol();
      CString symbol;
      m->GetSymbolID(&symbol);
      EXPECT_EQ(symbol, CString(c.afterClear));
    }
  }
}

// The pane's layout and the tick chart's own settings must be in the element: one missing or
// unreadable ends the reading with a failure, and the flag among them is read as a boolean.
TEST(TickModeData, EachRequiredKeyMissingOrUnreadableEndsTheLoad) {
  for (const auto& [key, value] : kRequiredKeys) {
    SCOPED_TRACE(key);
    const std::string damaged = std::string(key) + "='x'";
    // The first page lacks the key altogether. In the second, the damaged attribute takes the
    // place of the normal one, so the other required keys are intact and the failure can come only
    // from this key.
    for (const CString& xml : {Page("", key), Page(damaged.c_str())}) {
      CTickModeData d;
      Element r(false, xml);
      EXPECT_FALSE(d.Load(r.set, 1)) << xml.GetString();
    }
  }
  CTickModeData d;
  SetEveryField(d);
  LoadXml(d, Page("ShowBenchmark='0' Chart='5' Ind='12' YScaleL='90' YScaleU='120' LockSymbol='1'"));
  EXPECT_EQ(0, d.GetShowBenchmark());
  EXPECT_EQ(5, d.GetChart());
  EXPECT_EQ(12, d.GetInd());
  EXPECT_EQ(1, d.IsSymbolLocked());
  // The load before left the flag at 0, so the 1 must come from reading the word "true". The loop
  // above has shown that "x" is refused for the same flag.
  LoadXml(d, Page("ShowBenchmark='true'"));
  EXPECT_EQ(1, d.GetShowBenchmark());
}
