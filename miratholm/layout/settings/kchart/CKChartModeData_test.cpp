/*
 * Checks CKChartModeData, which keeps a main-chart record and a row of sub-chart slots for a
 * frequency code, by calling it and reading the results back. The fixture puts a fake stock
 * manager in the global pointer before a test body runs and takes it out afterwards, so symbol
 * checks need no real one. Persistence tests save through SaveXml to text, then load that text
 * through a reading Element into a second object. Other tests run tables of inputs and compare the
 * outcome row by row. Many expectations pin default numbers, so a changed default fails here.
 */
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"

namespace {

// Owns a parsed document and the attribute set made over its root. The writing flag goes to
// Create: true for the target of a save, false for the source of a load.
struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Mode Index='10'/>") {
    // EXPECT rather than ASSERT, because the ASSERT macros cannot be used in a constructor. A
    // parse failure is reported and the code goes on.
    EXPECT_TRUE(doc.LoadStringA(xml));
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  // The destructor body runs before the doc member is destroyed, so this reference to the set is
  // given up while the document still exists.
  ~Element() { set->Release(); }
  CString Xml() {
    CString xml;
    set->GetXml(xml);
    return xml;
  }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

// A stock manager that knows a fixed set of symbols.
class FakeStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  // Answers only field 110, and only for a symbol in known; anything else returns 0 and leaves out
  // untouched. A null out is accepted for callers that want just the yes or no. TSE.TW is found
  // and NOPE.TW is not, which the ParameterString test relies on.
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    if (field != 110 || !known.count(symbol.GetString())) return 0;
    if (out) *out = 1;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
  std::set<std::string> known{"TSE.TW", "2330.TW"};
};

class KChartModeData : public ::testing::Test {
 protected:
  void SetUp() override {
    GetSysParam().SetDefaultFontFaces("SysText", "SysDigit");
    m_saved = g_pStockMgr;
    // The fake is a member of the fixture, so its address stays good through the test body and
    // TearDown.
    g_pStockMgr = &m_mgr;
  }
  // Puts the earlier pointer back before m_mgr is destroyed; otherwise the global would point at a
  // dead object after the test.
  void TearDown() override { g_pStockMgr = m_saved; }

  // Saves into a new writing Element and returns its text. A failed save is reported but does not
  // stop the test, so later checks then run on whatever was written.
  static CString SaveXml(CKChartModeData& d, int version = 109) {
    Element w(true);
    EXPECT_TRUE(d.Save(w.set, version));
    return w.Xml();
  }

  FakeStockMgr m_mgr;
  IStockMgr* m_saved = nullptr;
};

// Joins the three parameters with commas, so a whole triple is compared at once and a failure
// prints all of it.
std::string Params(CSubChartSetting* s) {
  return std::to_string(s->GetParam(0)) + "," + std::to_string(s->GetParam(1)) + "," + std::to_string(s->GetParam(2));
}

TEST_F(KChartModeData, FreshObjectHoldsThePerFrequencyDefaults) {
  CKChartModeData d;
  EXPECT_EQ(10, d.GetPaneMode());
  EXPECT_EQ(8, d.GetFreq());
  struct Case {
    int code, slot;
    int kind;
    const char* params;
  } slots[] = {
      {8, 0, 2001, "5,10,2"}, {8, 1, 1004, "12,26,9"}, {2, 1, 1004, "18,32,12"}, {8, 2, 1002, "9,2,2"},
      {18, 2, 1002, "90,2,2"}, {10, 0, 2001, "2,5,2"}, {4, 2, 1002, "48,2,2"},
  };
  // The same kind has different numbers for different codes: kind 1004 in slot 1 is 12,26,9 for
  // code 8 but 18,32,12 for code 2.
  for (const Case& c : slots) {
    CSubChartSetting* s = d.GetSubChartSetting(c.code, c.slot);
    EXPECT_TRUE(s->IsShown());
    EXPECT_EQ(c.kind, s->GetKind(1));
    EXPECT_EQ(c.params, Params(s)) << c.code << "/" << c.slot;
  }
  // Slot 3 exists but starts hidden, while slot 6 is past the last one, 5, and gives null rather
  // than a record.
  EXPECT_FALSE(d.IsSubChartShown(8, 3));
  EXPECT_EQ(nullptr, d.GetSubChartSetting(8, 6));
  struct MA {
    int code;
    int first, last;
  } mas[] = {{8, 5, 240}, {2, 8, 270}, {13, 3, 120}, {1, 5, 260}, {14, 5, 260}};
  for (const MA& m : mas) {
    EXPECT_EQ(m.first, d.GetMainSetting(m.code)->GetMA(0)) << m.code;
    EXPECT_EQ(m.last, d.GetMainSetting(m.code)->GetMA(5)) << m.code;
  }
  // Outside the short range: the record's own defaults, never saved.
  EXPECT_EQ(1, d.GetMainSetting(14)->GetType());
  // Changes a record that is not written, so the later search for a Main child tests the range of
  // saved codes and not just unchanged values.
  d.GetMainSetting(14)->SetType(6);
  CKChartMainSetting rec;
  // The static helper does know code 14: it puts 3 first, while the record held by the object for
  // 14 starts with 5. For code 19 it changes nothing, and 22 is the record's own second value.
  CKChartModeData::ApplyMADefaults(14, &rec);
  EXPECT_EQ(3, rec.GetMA(0));
  CKChartMainSetting untouched;
  CKChartModeData::ApplyMADefaults(19, &untouched);
  EXPECT_EQ(22, untouched.GetMA(1));
  const CString xml = SaveXml(d);
  EXPECT_EQ(-1, xml.Find("<Main")) << xml.GetString();
  EXPECT_EQ(-1, xml.Find("<Sub")) << xml.GetString();
  EXPECT_EQ(-1, xml.Find("NullSize")) << xml.GetString();
  EXPECT_EQ(-1, xml.Find("UseUser")) << xml.GetString();
  EXPECT_EQ(-1, xml.Find("SyncTradeBar")) << xml.GetString();
}

// Sets values, saves, loads into a new object and compares. Most are moved off their defaults,
// since a value left alone would come back even if it had never been written.
TEST_F(KChartModeData, RoundTripsThroughItsAttributeSet) {
  CKChartModeData d;
  d.SetInitialized(1);
  d.SetFontSize(20);
  d.SetTextFontFace("Text");
  d.SetDigitFontFace("Digit");
  d.SetSymbolID("2330.TW", FALSE, TRUE);
  CListID list(LISTID_USER, "ID_3");
  d.SetListID(&list);
  d.IncStatusIdx();
  d.SetLockSymbol(TRUE);
  // The current frequency picks the main record that GetCurrentCompareSymbol reads after the load,
  // so code 9 is the one given type 4 and a compare symbol below.
  d.SetFreq(9);
  d.SetShowGrid(FALSE);
  d.SetLineWidth(3);
  d.SetSymbolRotate(TRUE);
  d.SetSymbolCycleTime(30);
  d.SetShowSymbolID(FALSE);
  d.SetShowHighLowPrice(TRUE);
  d.SetFixedShowInspectWnd(TRUE);
  d.SetInspWndWidth(200);
  d.SetShowPan(2, 0);
  d.SetShowDR(1);
  // Code 8's null size is shared: the 5 set here is read back below through code 9, while code 1
  // has a value of its own.
  d.SetNullSizeFor(8, 5);
  d.SetNullSizeFor(1, 7);
  d.m_nUseUserFont = 1;
  d.m_nSyncTradeBar = 1;
  d.SetUserDualSymbol(TRUE);
  d.GetMainSetting(9)->SetType(4);
  d.GetMainSetting(9)->SetCompareSymbol("TSE.TW");
  d.GetMainSetting(2)->SetBBandShown(TRUE);
  // This pointer goes into d and is compared with the loaded slot near the end, so d must stay
  // alive and the slot unchanged until then.
  CSubChartSetting* s = d.GetSubChartSetting(17, 4);
  s->SetShown(TRUE);
  s->SetKind(0, 0);
  s->SetKind(1, 37);
  s->SetParamText("TSE.TW");
  d.GetSubChartSetting(8, 5)->SetShown(TRUE);
  const CString xml = SaveXml(d);
  // Child names carry the code minus one: code 9 is Main8 and code 17 is Sub16. Code 8 has only a
  // sub-chart change, so there is no Main7.
  EXPECT_NE(-1, xml.Find("<Main8")) << xml.GetString();
  EXPECT_NE(-1, xml.Find("<Sub16")) << xml.GetString();
  EXPECT_EQ(-1, xml.Find("<Main7")) << xml.GetString();

  Element r(false, xml);
  CKChartModeData back;
  ASSERT_TRUE(back.Load(r.set, 109));
  EXPECT_TRUE(back.IsLoaded());
  EXPECT_EQ(20, back.GetFontSize());
  EXPECT_EQ(CString("Text"), back.GetTextFontFace());
  CString symbol;
  EXPECT_TRUE(back.GetSymbolID(&symbol));
  EXPECT_EQ(CString("2330.TW"), symbol);
  EXPECT_TRUE(*back.GetListID(FALSE) == list);
  // One IncStatusIdx from the starting index moves the bar width from 8 to 10.
  EXPECT_EQ(10, back.GetBarWidth());
  EXPECT_TRUE(back.GetLockSymbol());
  EXPECT_EQ(9, back.GetFreq());
  EXPECT_FALSE(back.GetShowGrid());
  EXPECT_EQ(3, back.GetLineWidth());
  EXPECT_TRUE(back.GetSymbolRotate());
  EXPECT_EQ(30, back.GetSymbolCycleTime());
  EXPECT_FALSE(back.GetShowSymbolID());
  EXPECT_TRUE(back.GetShowHighLowPrice());
  EXPECT_TRUE(back.GetFixedShowInspectWnd());
  EXPECT_EQ(200, back.GetInspWndWidth());
  // Pane 2 was switched off; pane 3 shows that its neighbour kept its 1.
  EXPECT_EQ(0, back.GetShowPan(2));
  EXPECT_EQ(1, back.GetShowPan(3));
  EXPECT_EQ(1, back.GetShowDRForFreq());
  EXPECT_EQ(5, back.GetNullSizeFor(9));
  EXPECT_EQ(7, back.GetNullSizeFor(1));
  EXPECT_EQ(1, back.m_nUseUserFont);
  EXPECT_EQ(1, back.m_nSyncTradeBar);
  EXPECT_TRUE(back.GetUserDualSymbol());
  EXPECT_TRUE(back.GetCurrentCompareSymbol(&symbol));
  EXPECT_EQ(CString("TSE.TW"), symbol);
  EXPECT_EQ(4, back.GetChartType(9));
  EXPECT_TRUE(back.GetMainSetting(2)->GetBBandShown());
  EXPECT_TRUE(*back.GetSubChartSetting(17, 4) == *s);
  EXPECT_TRUE(back.IsSubChartShown(8, 5));
  // Saved again (the page writer restores the Init flag), the same text.
  back.SetInitialized(1);
  EXPECT_EQ(xml, SaveXml(back));
}

TEST_F(KChartModeData, LoadFallbacksByVersion) {
  // Current files: a frequency without its numbered child takes the per-frequency defaults, not
  // the old template.
  {
    Element r(false, "<Mode ShowTitle='1' LockSymbol='0' Freq='1'><Main MA='1,2,3,4,5,6' Type='2'/>"
                     "<Sub Index='0' SubChart='1' ID='1000,1010' nParam='7,8,9'/></Mode>");
    CKChartModeData d;
    ASSERT_TRUE(d.Load(r.set, 109));
    // The file's Freq='1' comes back as code 2, so the stored number is not always the code in
    // use.
    EXPECT_EQ(2, d.GetFreq());
    // The file's averages 1 to 6 and its type 2 are not taken: 5, 240 and type 1 are code 8's own
    // defaults.
    EXPECT_EQ(5, d.GetMainSetting(8)->GetMA(0));
    EXPECT_EQ(240, d.GetMainSetting(8)->GetMA(5));
    EXPECT_EQ(1, d.GetChartType(8));
    EXPECT_EQ(2001, d.GetSubChartSetting(8, 0)->GetKind(1));
  }
  // Older files: every frequency takes the "Main" and "Sub" templates.
  {
    Element r(false, "<Mode ShowTitle='0' LockSymbol='1' Freq='8'><Main MA='1,2,3,4,5,6' Type='2'/>"
                     "<Sub Index='0' SubChart='1' ID='1000,1010' nParam='7,8,9'/></Mode>");
    CKChartModeData d;
    ASSERT_TRUE(d.Load(r.set, 108));
    for (int code : {2, 8, 13}) {
      EXPECT_EQ(2, d.GetChartType(code));
      EXPECT_EQ(6, d.GetMainSetting(code)->GetMA(5));
      EXPECT_EQ(1010, d.GetSubChartSetting(code, 0)->GetKind(1));
      EXPECT_EQ("7,8,9", Params(d.GetSubChartSetting(code, 0)));
      // The file has a Sub template for index 0 alone, so slot 1 keeps its default kind 1004 and
      // slot 3 stays hidden.
      EXPECT_EQ(1004, d.GetSubChartSetting(code, 1)->GetKind(1));
      EXPECT_FALSE(d.IsSubChartShown(code, 3));
    }
  }
  // A missing required attribute fails the load.
  for (const char* xml : {"<Mode LockSymbol='0' Freq='8'/>", "<Mode ShowTitle='1' Freq='8'/>",
                          "<Mode ShowTitle='1' LockSymbol='0'/>", "<Mode ShowTitle='1' LockSymbol='0' Freq='x'/>"}) {
    // The rows leave out ShowTitle, LockSymbol and Freq in turn. The last one has a Freq that is
    // not a number, which is refused in the same way.
    Element r(false, xml);
    CKChartModeData d;
    EXPECT_FALSE(d.Load(r.set, 109)) << xml;
    EXPECT_FALSE(d.IsLoaded());
  }
  // A bar-width index off the table is brought into it.
  Element r(false, "<Mode ShowTitle='1' LockSymbol='0' Freq='8' StatusIdx='99'/>");
  CKChartModeData d;
  ASSERT_TRUE(d.Load(r.set, 109));
  // Index 99 lands on the last entry, width 54, from which IncStatusIdx cannot go further and
  // returns false.
  EXPECT_EQ(54, d.GetBarWidth());
  EXPECT_FALSE(d.IncStatusIdx());
}

TEST_F(KChartModeData, OptionalKeysFollowThePaneKeysAndEarlyKeysSurviveARefusedLoad) {
  CKChartModeData d;
  d.SetNullSizeFor(8, 5);
  d.SetNullSizeFor(1, 7);
  d.m_nUseUserFont = 1;
  d.m_nUseUserSymbol = 2;
  d.m_nSyncTradeBar = 1;
  d.SetUserDualSymbol(TRUE);
  const CString xml = SaveXml(d);
  // One string spans all these keys, so their order is pinned along with their values. The 5 set
  // through code 8 lands in NullSize, and the 7 set through code 1 in TickNullSize.
  EXPECT_NE(-1, xml.Find("ShowDR=\"0\" NullSize=\"5\" TickNullSize=\"7\" UseUserFont=\"1\" UseUserSymbol=\"2\" "
                         "UserDualSymbol=\"1\" SyncTradeBar=\"1\""))
      << xml.GetString();
  // The symbol, the font and the bar width are read before the required keys.
  Element r(false, "<Mode SymbolID='AB' StatusIdx='5' FontSize='14' LockSymbol='1' Freq='9'/>");
  CKChartModeData e;
  // ShowTitle is missing, so the load returns false, yet the object is left partly changed: symbol
  // AB, index 5 and font size 14 stay, while the lock flag and the frequency keep their defaults
  // although the file has both.
  EXPECT_FALSE(e.Load(r.set, 109));
  CString symbol;
  ASSERT_TRUE(e.GetSymbolID(&symbol));
  EXPECT_EQ(CString("AB"), symbol);
  EXPECT_EQ(5, e.GetStatusIdx());
  EXPECT_EQ(14, e.GetFontSize());
  EXPECT_FALSE(e.GetLockSymbol());
  EXPECT_EQ(8, e.GetFreq());
}

// A damaged page's frequency and line width give way: the daily chart and the default line.
TEST_F(KChartModeData, AFrequencyOrLineWidthOffTheirRangesGivesWay) {
  const struct {
    const char* xml;
    int freq, width;
  } cases[] = {
      {"<Mode ShowTitle='1' LockSymbol='0' Freq='99999' LineWidth='99999'/>", 8, 1},
      {"<Mode ShowTitle='1' LockSymbol='0' Freq='-5' LineWidth='0'/>", 8, 1},
      {"<Mode ShowTitle='1' LockSymbol='0' Freq='9' LineWidth='3'/>", 9, 3},
  };
  for (const auto& c : cases) {
    Element r(false, c.xml);
    CKChartModeData d;
    ASSERT_TRUE(d.Load(r.set, 109)) << c.xml;
    // Load returns true for 99999 and -5, as they are well-formed numbers. The values are looked
    // at only after Validate has run.
    d.Validate();
    EXPECT_EQ(c.freq, d.GetFreq()) << c.xml;
    EXPECT_EQ(c.width, d.GetLineWidth()) << c.xml;
  }
}

TEST_F(KChartModeData, TemplateRoundTrip) {
  CKChartModeData d;
  d.SetFreq(5);
  d.GetMainSetting(5)->SetTLB(7);
  d.GetSubChartSetting(5, 3)->SetShown(TRUE);
  Element w(true, "<Template/>");
  // The name and the check value are not part of the chart settings: they are passed in here and
  // handed back through LoadTemplate's out parameters.
  ASSERT_TRUE(d.SaveTemplate(w.set, 109, "mine", 1));
  Element r(false, w.Xml());
  CKChartModeData back;
  CString key;
  int check = 0;
  ASSERT_TRUE(back.LoadTemplate(r.set, 109, &key, &check));
  EXPECT_EQ(CString("mine"), key);
  EXPECT_EQ(1, check);
  EXPECT_EQ(5, back.GetFreq());
  EXPECT_EQ(7, back.GetMainSetting(5)->GetTLB());
  EXPECT_TRUE(back.IsSubChartShown(5, 3));
  // This root has a frequency and a check value but no name, and the load returns false.
  Element none(false, "<Template Freq='8' BCheck='0'/>");
  EXPECT_FALSE(back.LoadTemplate(none.set, 109, &key, &check));
}

TEST_F(KChartModeData, AreasTypesAndPaneFlags) {
  CKChartModeData d;
  d.GetMainSetting(8)->SetType(5);
  EXPECT_EQ(5, d.GetChartType(8));
  // With slots 0 to 4 hidden, type 5 reads as 1. Slot 5 does not help: showing it still gives 1,
  // while showing slot 2 brings back 5, because the stored type was not changed.
  for (int i = 0; i < 5; ++i) d.GetSubChartSetting(8, i)->SetShown(FALSE);
  d.GetSubChartSetting(8, 5)->SetShown(TRUE);
  EXPECT_EQ(1, d.GetChartType(8));
  d.GetSubChartSetting(8, 2)->SetShown(TRUE);
  EXPECT_EQ(5, d.GetChartType(8));
  EXPECT_EQ(2, d.CountVisibleAreas());

  CKChartModeData e;
  // The last argument is the slot to show alone; the main chart and slot 0 then report hidden
  // until RestoreAreas ends this state.
  e.SetSoloArea(8, -1, 2);
  EXPECT_TRUE(e.HasSoloArea(8));
  EXPECT_FALSE(e.HasMainChart(8));
  EXPECT_TRUE(e.IsSubChartShown(8, 2));
  EXPECT_FALSE(e.IsSubChartShown(8, 0));
  EXPECT_EQ(1, e.CountVisibleAreas());
  e.RestoreAreas(8);
  EXPECT_FALSE(e.HasSoloArea(8));
  e.SetSoloArea(8, 0, 1);  // the price area solo takes no slot
  EXPECT_FALSE(e.HasSoloArea(8));
  // With no slot given, 0 puts the main area alone, so one area counts as visible. Passing -1 for
  // both, as the next call does, sets the area state to 2.
  e.SetSoloArea(8, 0, -1);
  EXPECT_EQ(1, e.CountVisibleAreas());
  e.SetSoloArea(8, -1, -1);
  EXPECT_EQ(2, e.GetMainSetting(8)->GetAreaState());

  e.SetActiveArea(7);
  EXPECT_EQ(0, e.GetActiveArea());
  EXPECT_EQ(0, e.GetShowPan(4));
  // Type 7 is refused and leaves 1 in place, while 6 reaches codes other than the current one.
  // Coordinate type 4 below is ignored in the same way, and the 2 set before it stays.
  e.SetChartTypeAll(7);
  EXPECT_EQ(1, e.GetMainSetting(2)->GetType());
  e.SetChartTypeAll(6);
  EXPECT_EQ(6, e.GetMainSetting(13)->GetType());
  // There are three OX values, at 0 to 2, so index 3 makes both the setter and the getter return
  // false.
  EXPECT_FALSE(e.SetOXAll(3, 9));
  EXPECT_TRUE(e.SetOXAll(1, 9));
  int v = 0;
  EXPECT_TRUE(e.GetOX(1, &v));
  EXPECT_EQ(9, v);
  EXPECT_FALSE(e.GetOX(3, &v));
  e.SetCoordTypeAll(2);
  EXPECT_EQ(2, e.GetCoordType());
  e.SetCoordTypeAll(4);
  EXPECT_EQ(2, e.GetCoordType());
  // Twenty steps are enough to reach the end of the width table from any index, so the next call
  // returns false.
  for (int i = 0; i < 20; ++i) e.IncStatusIdx();
  EXPECT_FALSE(e.IncStatusIdx());
  EXPECT_EQ(54, e.GetBarWidth());
  e.ResetStatusIdx();
  EXPECT_EQ(8, e.GetBarWidth());

  // A copy is deep; assignment takes everything, the base part included.
  CKChartModeData copy(e);
  copy.GetMainSetting(13)->SetType(0);
  EXPECT_EQ(6, e.GetMainSetting(13)->GetType());
  CKChartModeData other;
  other.AssignFrom(copy);
  EXPECT_EQ(0, other.GetMainSetting(13)->GetType());
  // Assigning an object to itself must not lose its own records.
  other.AssignFrom(other);
  EXPECT_EQ(0, other.GetMainSetting(13)->GetType());
}

TEST_F(KChartModeData, RegistryAndIndicatorSettings) {
  CKChartModeData d;
  struct Fill {
    int kind;
    const char* params;
  } fills[] = {{1030, "9,1,2"}, {48, "5,20,2"}, {1017, "2,2,2"}, {2001, "5,10,2"}};
  for (const Fill& f : fills) {
    CSubChartSetting s;
    s.SetKind(1, f.kind);
    d.FillSubChartDefaults(8, &s);
    EXPECT_EQ(f.params, Params(&s)) << f.kind;
  }
  // Slot 1 holds kind 1004. Once code 8 is registered, these numbers are given for that kind even
  // when code 2 asks: 10,20,5 in place of its usual 18,32,12.
  CSubChartSetting* slot1 = d.GetSubChartSetting(8, 1);
  slot1->SetParam(0, 10);
  slot1->SetParam(1, 20);
  slot1->SetParam(2, 5);
  // A hidden slot of the same kind does not win over the shown one.
  CSubChartSetting* slot3 = d.GetSubChartSetting(8, 3);
  slot3->SetKind(1, 1004);
  slot3->SetParam(0, 1);
  CKChartMainSetting* main = d.GetMainSetting(8);
  main->SetPVHAccumShown(TRUE);
  main->SetMAShown(0, FALSE);
  d.RegisterFreqParams(8);
  CSubChartSetting probe;
  probe.SetKind(1, 1004);
  d.FillSubChartDefaults(2, &probe);
  EXPECT_EQ("10,20,5", Params(&probe));
  const CTAParamInfo* pv = d.GetParamRegistry()->Find(3013);
  ASSERT_NE(nullptr, pv);
  EXPECT_EQ(10, pv->params[0]);
  EXPECT_EQ(-1, pv->params[1]);
  // The averages register from 3001 upwards. The one at index 0 was hidden and is absent; the one
  // at index 1 is found with its length, 10.
  EXPECT_EQ(nullptr, d.GetParamRegistry()->Find(3001));
  ASSERT_NE(nullptr, d.GetParamRegistry()->Find(3002));
  EXPECT_EQ(10, d.GetParamRegistry()->Find(3002)->params[0]);

  int p1 = 0, p2 = 0, p3 = 0, extra = -1;
  CString text;
  CKChartModeData fresh;
  // Slot 1 already holds kind 1004, so its own numbers are returned.
  ASSERT_TRUE(fresh.GetIndicatorSetting(8, 1, 1004, &p1, &p2, &p3, &text, &extra));
  EXPECT_EQ(12, p1);
  EXPECT_EQ(26, p2);
  EXPECT_EQ(9, p3);
  int q1 = 0, q2 = 0, q3 = 0;
  ASSERT_TRUE(LookupTAParamDefault(1001, &q1, &q2, &q3, &text, &extra));
  // Slot 1 does not hold kind 1001, so the numbers match the general table read just above. Slot
  // 6, asked for further down, does not exist and gives false.
  ASSERT_TRUE(fresh.GetIndicatorSetting(8, 1, 1001, &p1, &p2, &p3, &text, &extra));
  EXPECT_EQ(q1, p1);
  EXPECT_EQ(q2, p2);
  ASSERT_TRUE(fresh.GetIndicatorSetting(8, 4, 1030, &p1, &p2, &p3, &text, &extra));
  EXPECT_EQ(9, p1);
  EXPECT_FALSE(fresh.GetIndicatorSetting(8, 6, 1004, &p1, &p2, &p3, &text, &extra));

  // A missing parameter is repaired by Validate.
  fresh.GetSubChartSetting(3, 2)->SetParam(1, -1);
  fresh.Validate();
  EXPECT_EQ("36,2,2", Params(fresh.GetSubChartSetting(3, 2)));
}

// The text is a symbol, then an optional list after a bar, then an optional chart part after a
// semicolon.
TEST_F(KChartModeData, ParameterString) {
  {
    CKChartModeData d;
    d.SetParamString("TSE.TW", FALSE);
    CString symbol;
    EXPECT_TRUE(d.GetSymbolID(&symbol));
    EXPECT_EQ(CString("TSE.TW"), symbol);
    d.SetParamString("NOPE.TW", FALSE);
    EXPECT_TRUE(d.GetSymbolID(&symbol));
    EXPECT_EQ(CString("TSE.TW"), symbol);
    d.SetParamString("2330.TW;M_6", TRUE);
    d.GetSymbolID(&symbol);
    EXPECT_EQ(CString("2330.TW"), symbol);
    EXPECT_EQ(6, d.GetMainSetting(8)->GetType());
    EXPECT_EQ(1, d.GetMainSetting(8)->GetCoord());
    d.SetLockSymbol(TRUE);
    // With the symbol locked and TRUE passed, TSE.TW is not taken, but the list and the chart part
    // are. The call with FALSE below changes the symbol in spite of the lock.
    d.SetParamString("TSE.TW|1,ID_2;M_2_2", TRUE);
    d.GetSymbolID(&symbol);
    EXPECT_EQ(CString("2330.TW"), symbol);
    EXPECT_TRUE(*d.GetListID(FALSE) == CListID(LISTID_USER, "ID_2"));
    EXPECT_EQ(2, d.GetMainSetting(8)->GetCoord());
    d.SetParamString("TSE.TW|1,ID_2", FALSE);
    d.GetSymbolID(&symbol);
    EXPECT_EQ(CString("TSE.TW"), symbol);
  }
  // Items are split by commas: M_type_coord for the main chart, and S with a slot, kind, three
  // parameters and a text for a sub-chart.
  struct Case {
    const char* extra;
    int type, coord;
    const char* shown;  // code 8's shown slots
    int slot, kind;
    const char* params;
    const char* text;
  } cases[] = {
      {"M_9_5", 1, 1, "012", -1, 0, "", ""},
      {"M", 1, 1, "012", -1, 0, "", ""},
      {"S2_1012", 1, 1, "2", 2, 1012, "0,0,0", ""},
      {"S7_1004_12_26_9", 1, 1, "", -1, 0, "", ""},
      {"M_0_2,S1_1004_12_26_9,S3", 0, 2, "13", 1, 1004, "12,26,9", ""},
      {"S0_37_0_0_0_TSE.TW,S1_38", 1, 1, "01", 1, 38, "0,0,0", "TSE.TW"},
      {"S1_1004_12_26_9,M_2", 1, 1, "", -1, 0, "", ""},
      {",,Sx_2001_5_10", 1, 1, "0", 0, 2001, "5,10,0", ""},
  };
  // An S item hides the slots that are not named: S2_1012 leaves slot 2 alone, and S7 names no
  // real slot, so none is left. M_9_5 has both numbers out of range and changes nothing. An M item
  // works before S items; after one, the row ends with type 1 and no slot shown.
  for (const Case& c : cases) {
    CKChartModeData d;
    d.SetExtraParam(c.extra);
    EXPECT_EQ(c.type, d.GetMainSetting(8)->GetType()) << c.extra;
    EXPECT_EQ(c.coord, d.GetMainSetting(8)->GetCoord()) << c.extra;
    std::string shown;
    for (int i = 0; i < 6; ++i)
      if (d.IsSubChartShown(8, i)) shown += static_cast<char>('0' + i);
    EXPECT_EQ(c.shown, shown) << c.extra;
    // Slot -1 marks rows that check the type, coordinate and shown slots alone.
    if (c.slot < 0) continue;
    CSubChartSetting* s = d.GetSubChartSetting(8, c.slot);
    EXPECT_EQ(c.kind, s->GetKind(1)) << c.extra;
    // An item carries just the kind; the first id is its family, worked out from it.
    EXPECT_EQ(CKChartModeData::GetKindFamily(c.kind), s->GetKind(0)) << c.extra;
    // Numbers left out of an item are 0, so 5_10 gives 5,10,0, and the letter in Sx reads as slot
    // 0.
    EXPECT_EQ(c.params, Params(s)) << c.extra;
    // S1_38 has no text of its own and ends up with the TSE.TW given in the S0 item before it.
    EXPECT_EQ(CString(c.text), s->GetParamText()) << c.extra;
  }
  CKChartModeData n;
  n.SetFreq(3);
  n.SetExtraParam("N");
  // N shows slot 5 for the current frequency, 3, and leaves code 8 as it was.
  EXPECT_TRUE(n.IsSubChartShown(3, 5));
  EXPECT_TRUE(n.IsSubChartShown(8, 0));
  EXPECT_FALSE(n.IsSubChartShown(8, 5));
}

}  // namespace
