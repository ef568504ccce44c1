/*
 * Exercises CEffectModeData end to end: saving to XML, loading, copying, parsing dates and
 * parameter strings, and choosing a symbol from the watch list. SaveXml and LoadXml drive the
 * settings through a real attribute set, while Fields turns an object into a map of texts so that
 * two objects can be compared in one check. SetEveryField supplies the changed values the
 * round-trip tests start from. The last test builds a stock manager rig, as it needs lists that
 * hold symbols.
 */
#include "miratholm/layout/settings/effect/CEffectModeData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/win32/codepage.h"

namespace {

// The text has to be taken before Release, and doc stays in scope until after both. EXPECT rather
// than ASSERT is used because an ASSERT cannot stand in a function that returns a value.
CString SaveXml(CEffectModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='16'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set, 1));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

// Returns void so that ASSERT_TRUE can stop it on XML that does not parse. Only this helper is
// left then: the calling test goes on with d unchanged.
void LoadXml(CEffectModeData& d, const CString& xml) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

// The watch list is read through GetListID(TRUE), and the dates go through FormatDate, so a
// difference in the time of day alone does not count.
std::map<std::string, std::string> Fields(CEffectModeData& d) {
  CString symbol, others;
  d.GetParam2(&symbol);
  // The bar after each entry keeps empty slots visible: "A" in slot 1 gives "|A||||", so an entry
  // that moved to another slot is noticed.
  for (INT_PTR i = 0; i < d.m_arOthersID.GetSize(); ++i) others += d.m_arOthersID[i] + "|";
  auto n = [](int v) { return std::to_string(v); };
  return {{"SymbolID", symbol.GetString()}, {"OthersID", others.GetString()},
          {"WatchListID", d.GetListID(TRUE)->ToString().GetString()}, {"LockSymbol", n(d.m_nLockSymbol)},
          {"ShowSymbolID", n(d.m_nShowSymbolID)}, {"Rotate", n(d.m_nRotate)}, {"CycleTime", n(d.m_nCycleTime)},
          {"FreqType", n(d.m_nFreqType)}, {"RangeType", n(d.m_nRangeType)}, {"RangeMode", n(d.m_nRangeMode)},
          {"HistDate", CEffectModeData::FormatDate(d.m_tmHistDate).GetString()},
          {"StartDate", CEffectModeData::FormatDate(d.m_tmStartDate).GetString()},
          {"EndDate", CEffectModeData::FormatDate(d.m_tmEndDate).GetString()}, {"LineWidth", n(d.m_nLineWidth)},
          {"DrawGrid", n(d.m_nDrawGrid)}, {"DrawTitle", n(d.m_nDrawTitle)}, {"HidePrice", n(d.m_nHidePrice)},
          {"FontSize", n(d.GetFontSize())}, {"WordFont", d.GetTextFontFace().GetString()},
          {"DigitalFont", d.GetDigitFontFace().GetString()}, {"UseUserList", n(d.m_nUseUserList)}};
}

// The integer options get values other than their initialisers in the class, such as 30 for a
// cycle time of 5. A key lost on the way then shows as a default instead of passing unnoticed.
void SetEveryField(CEffectModeData& d) {
  d.SetSymbolID(ACP("2330.TW"), FALSE, FALSE);
  d.m_arOthersID.SetAt(0, "2317.TW");
  // Slots 1 to 4 stay empty and slot 5 holds a comma inside its text, so both the position of an
  // entry and a separator character within it have to survive the file.
  d.m_arOthersID.SetAt(5, ACP("台,指"));
  CListID list(6, ACP("我的清單"));
  d.SetListID(&list);
  d.m_nLockSymbol = 1;
  d.m_nShowSymbolID = 0;
  d.m_nRotate = 1;
  d.m_nCycleTime = 30;
  d.m_nFreqType = 2;
  d.m_nRangeType = 9;
  d.m_nRangeMode = 2;
  d.m_tmHistDate = CTime(2020, 2, 29, 0, 0, 0);
  d.m_tmStartDate = CTime(2019, 1, 2, 0, 0, 0);
  d.m_tmEndDate = CTime(2021, 12, 31, 0, 0, 0);
  d.m_nLineWidth = 3;
  d.m_nDrawGrid = 0;
  d.m_nDrawTitle = 0;
  d.m_nHidePrice = 1;
  d.SetFontSize(14);
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
  d.m_nUseUserList = 1;
}

// Only the written object is initialised, since Save leaves the font and symbol out otherwise. The
// object that reads needs no such call to take them in.
TEST(EffectModeData, RoundTripsEveryFieldOnceInitialised) {
  CEffectModeData written;
  SetEveryField(written);
  written.SetInitialized(1);
  CEffectModeData read;
  LoadXml(read, SaveXml(written));
  EXPECT_EQ(Fields(read), Fields(written));
  CEffectModeData copy;
  copy.CopyFrom(&written);
  EXPECT_EQ(Fields(copy), Fields(written));
}

TEST(EffectModeData, AnUninitialisedObjectKeepsItsFontAndSymbolOutOfTheFile) {
  CEffectModeData d;
  SetEveryField(d);
  const CString xml = SaveXml(d);
  // LineWidth and HidePrice are held back as well, although SetEveryField gave them 3 and 1. Find
  // matches parts of names: "SymbolID=" would also be found in "ShowSymbolID=", so that key must
  // be absent too.
  for (const char* absent : {"FontSize", "WordFont", "SymbolID", "LineWidth", "HidePrice"}) {
    EXPECT_EQ(-1, xml.Find(CString(absent) + "=")) << absent;
  }
  for (const char* present : {"WatchListID", "OthersID", "RangeMode", "HistDate", "UseUserSymbol"}) {
    EXPECT_NE(-1, xml.Find(CString(present) + "=")) << present;
  }
}

// Two sets of defaults exist: a new object has cycle time 5 and range type 5, but loading an
// element without these keys gives 3 and 0. Loading also overwrites what SetEveryField put there,
// including the symbol, which ends empty.
TEST(EffectModeData, AnEmptyElementGivesTheLoadDefaultsAndDatesReadAsLocalDays) {
  CEffectModeData fresh;
  EXPECT_EQ(5, fresh.m_nCycleTime);
  EXPECT_EQ(5, fresh.m_nRangeType);
  EXPECT_EQ(6, fresh.m_arOthersID.GetSize());
  CEffectModeData d;
  SetEveryField(d);
  LoadXml(d, "<Mode Index='16'/>");
  EXPECT_EQ(3, d.m_nCycleTime);
  EXPECT_EQ(0, d.m_nRangeType);
  EXPECT_EQ(6, d.m_arOthersID.GetSize());
  CString symbol;
  EXPECT_FALSE(d.GetSymbolID(&symbol));
  const CTime today = CTime::GetCurrentTime();
  EXPECT_EQ(today.GetDay(), d.m_tmHistDate.GetDay());
  EXPECT_EQ(0, d.m_tmHistDate.GetHour());

  struct Case {
    const char* text;
    bool date;
  };
  // The refused texts are one digit short, have letters in digit places, name month 13, or are
  // empty. Each gives a time of 0, which the check below reads as "no date".
  for (const Case& c : {Case{"20240131", true}, Case{"2024013", false}, Case{"2024x1y5", false},
                        Case{"20241301", false}, Case{"", false}}) {
    const CTime t = CEffectModeData::ParseDate(c.text);
    EXPECT_EQ(c.date, t.GetTime() != 0) << c.text;
    if (c.date) {
      EXPECT_STREQ(c.text, CEffectModeData::FormatDate(t));
      EXPECT_EQ(0, t.GetHour());
    }
  }
  // One unreadable date falls back to today without stopping the load: the good StartDate beside
  // it is still taken.
  LoadXml(d, "<Mode Index='16' HistDate='bad' StartDate='20230405'/>");
  EXPECT_EQ(today.GetDay(), d.m_tmHistDate.GetDay());
  EXPECT_STREQ("20230405", CEffectModeData::FormatDate(d.m_tmStartDate));
}

TEST(EffectModeData, ParamStringsGiveTheSymbolAndTheList) {
  struct Case {
    const char* param;
    BOOL locked, respectLock;
    const char* symbol;
    const char* list;
  };
  // "1," is the list id of a new object, so it marks the cases that leave the list alone. A lone
  // part with a comma is a list ("6,Mine"), one without is a symbol. The lock keeps "OLD" only
  // when respectLock is set too, and an empty part before ';' changes nothing.
  const Case cases[] = {
      {"2330.TW|1,ABC;ignored|2,X", FALSE, FALSE, "2330.TW", "1,ABC"},
      {"2317.TW;more", FALSE, FALSE, "2317.TW", "1,"},
      {"6,Mine", FALSE, FALSE, "OLD", "6,Mine"},
      {"2317.TW", TRUE, TRUE, "OLD", "1,"},
      {"2317.TW", TRUE, FALSE, "2317.TW", "1,"},
      {";2317.TW", FALSE, FALSE, "OLD", "1,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    CEffectModeData d;
    d.SetSymbolID("OLD", FALSE, FALSE);
    d.m_nLockSymbol = c.locked;
    d.SetParamString(c.param, c.respectLock);
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_STREQ(c.symbol, symbol);
    EXPECT_STREQ(c.list, d.GetListID(TRUE)->ToString());
  }
  CEffectModeData d;
  // Stored although testOnly is TRUE, and Validate keeps it, since it only fills an empty symbol.
  EXPECT_TRUE(d.SetSymbolID("anything at all", FALSE, TRUE));
  d.Validate();
  CString symbol;
  EXPECT_TRUE(d.GetSymbolID(&symbol));
  EXPECT_STREQ("anything at all", symbol);
  d.ClearSymbol();
  d.Validate();
  d.GetSymbolID(&symbol);
  EXPECT_STREQ("TSE.TW", symbol);
}

// With the stock manager, a list without a symbol gives the list's first symbol, and validation
// fills an empty symbol from the watch list.
TEST(EffectModeData, AListWithoutASymbolGivesItsFirstSymbol) {
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  ASSERT_TRUE(rig.mgr->GetSymbolListMgr()->AddSymbolList("ID_9", LISTID_USER, "mine", "2317.TW,2330.TW", FALSE));
  struct Case {
    const char* param;
    const char* symbol;
  };
  // A symbol given in the string wins over the list's first one. After ClearSymbol both cases end
  // at "2317.TW", which shows that Validate goes to the list and not back to the earlier symbol.
  const Case cases[] = {{"1,ID_9;x", "2317.TW"}, {"2330.TW|1,ID_9", "2330.TW"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    CEffectModeData d;
    d.SetSymbolID("OLD", FALSE, FALSE);
    d.SetParamString(c.param, FALSE);
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_STREQ(c.symbol, symbol);
    d.ClearSymbol();
    d.Validate();
    d.GetSymbolID(&symbol);
    EXPECT_STREQ("2317.TW", symbol);
    EXPECT_STREQ("1,ID_9", d.GetListID(TRUE)->ToString());
  }
  // A user list the manager does not know is read as the default list.
  CEffectModeData d;
  CListID gone(LISTID_USER, "ID_77");
  d.SetListID(&gone);
  CListID def;
  // The expected id is asked from the manager instead of being written out. GetListID(FALSE) has
  // to give the resolved list here, just as TRUE does.
  rig.mgr->GetDefaultListID(rig.mgr->GetSymbolListMgr(), &def, FALSE);
  EXPECT_STREQ(def.ToString(), d.GetListID(FALSE)->ToString());
}

}  // namespace
