/*
 * Checks the news pane's settings and the snapshot of news sources. Most tests build an XML
 * element, load it and compare members, or save and compare text; Element supplies the required
 * keys so that a case names just what it changes. The source filler is shared by the whole
 * process, so a test that installs one removes it at its end. The last test needs a working stock
 * manager, which the rig provides.
 */
#include "miratholm/layout/settings/news/CNewsModeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/win32/codepage.h"

namespace {

// The root already has its Index attribute, so that comes first in the returned text, ahead of the
// keys that Save adds.
CString SaveXml(CNewsModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='11'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set, 1));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

// This returns nothing because ASSERT_TRUE leaves the function with a bare return. Tests that
// expect a refused element use LoadResult, which hands back Load's answer instead of requiring
// success.
void LoadXml(CNewsModeData& d, const CString& xml) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

// A complete element (every required key) with some keys given other values, or left out (NULL).
CString Element(std::initializer_list<std::pair<const char*, const char*>> changed) {
  std::vector<std::pair<std::string, std::string>> keys = {
      {"Type", "1"},           {"Speed", "2"},          {"TopSize", "1"},   {"DownSize", "1"},
      {"FilterSymbol", "0"},   {"FilterProvider", "0"}, {"FilterCat", "0"}, {"arProvider", "0"},
      {"arCat", "0"}};
  // A value replaces the key's text and NULL drops the key. A key not among the basic ones, such
  // as ShowDetailWnd, is first added at the end and then treated the same way.
  for (const auto& change : changed) {
    const std::string key = change.first;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    if (it == keys.end()) it = keys.insert(keys.end(), {key, ""});
    if (change.second) {
      it->second = change.second;
    } else {
      keys.erase(it);
    }
  }
  std::string xml = "<Mode Index='11'";
  for (const auto& [key, value] : keys) xml += " " + key + "='" + value + "'";
  return CString((xml + "/>").c_str());
}

BOOL LoadResult(CNewsModeData& d, const CString& xml) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  const BOOL loaded = d.Load(set, 1);
  set->Release();
  return loaded;
}

// Each id is closed by a bar, so an empty list ("") and a list of one empty id ("|") stay
// distinct.
std::string Join(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::string(a[i].GetString()) + "|";
  return s;
}

// Everything is turned into text under its key, so a failed comparison prints which setting
// differs. The shared flags are not in the map; tests that care about them check them on their
// own.
std::map<std::string, std::string> Fields(CNewsModeData& d) {
  return {{"Type", std::to_string(d.m_nType)},
          {"Speed", std::to_string(d.m_nSpeed)},
          {"ShowTitle", std::to_string(d.m_nShowTitle)},
          {"ShowDetailWnd", std::to_string(d.m_nShowDetailWnd)},
          {"FilterSymbol", std::to_string(d.m_nFilterSymbol)},
          {"FilterProvider", std::to_string(d.m_nFilterProvider)},
          {"FilterCat", std::to_string(d.m_nFilterCat)},
          {"TopSize", std::to_string(d.m_nTopSize)},
          {"DownSize", std::to_string(d.m_nDownSize)},
          {"arProvider", Join(d.m_arProvider)},
          {"arCat", Join(d.m_arCat)},
          {"WatchListID", d.GetListID(TRUE)->ToString().GetString()},
          {"FontSize", std::to_string(d.GetFontSize())},
          {"TextFontFace", d.GetTextFontFace().GetString()},
          {"DigitFontFace", d.GetDigitFontFace().GetString()}};
}

// Every value here differs from a new object's, so a member that a copy or a load misses shows up
// in the comparison.
void SetEveryField(CNewsModeData& d) {
  d.SetType(2);
  d.m_nSpeed = 3;
  d.m_nShowTitle = 0;
  d.m_nShowDetailWnd = 1;
  d.m_nFilterSymbol = d.m_nFilterProvider = d.m_nFilterCat = 1;
  d.m_nTopSize = 120;
  d.m_nDownSize = 80;
  CStringArray providers, cats;
  providers.Add("CNA");
  // The comma is part of one id, so the list attribute must bring it back as a single entry
  // although commas also separate its entries.
  providers.Add(ACP("經濟,日報"));
  cats.Add("A01");
  d.SetProviders(providers);
  d.SetCategories(cats);
  CListID list(1, ACP("自選股1"));
  d.SetListID(&list);
  d.SetFontSize(14);
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
}

TEST(NewsModeData, RoundTripsDefaultsAndEveryField) {
  for (bool every : {false, true}) {
    SCOPED_TRACE(every);
    CNewsModeData written;
    // The fonts and the watch list are saved only with this flag, and Fields compares both.
    written.SetInitialized(1);
    if (every) SetEveryField(written);
    written.m_nUseUserList = 1;
    CNewsModeData read;
    if (!every) SetEveryField(read);  // a reload replaces every field
    LoadXml(read, SaveXml(written));
    EXPECT_EQ(Fields(read), Fields(written));
    EXPECT_EQ(1, read.m_nUseUserList);
  }
  CNewsModeData fresh;
  EXPECT_EQ(1, fresh.GetType());
  EXPECT_EQ(2, fresh.m_nSpeed);
  EXPECT_EQ(1, fresh.m_nShowTitle);
}

TEST(NewsModeData, OutOfRangeTypeAndSpeedReadAsDefaults) {
  CNewsModeData d;
  // Values out of range are put right after the reading, so they do not make Load fail: type 7
  // becomes 1, speed 0 becomes 2, and the result is still TRUE.
  EXPECT_TRUE(LoadResult(d, Element({{"Type", "7"}, {"Speed", "0"}})));
  EXPECT_EQ(1, d.GetType());
  EXPECT_EQ(2, d.m_nSpeed);
  // The article alone is a display type of its own (the split window leaves it).
  EXPECT_TRUE(LoadResult(d, Element({{"Type", "4"}, {"Speed", "3"}})));
  EXPECT_EQ(4, d.GetType());
  EXPECT_EQ(3, d.m_nSpeed);
}

// The display keys and the filters must be there and readable: the element is refused, the keys
// before the missing one read, the rest kept, and the type stays one the pane draws.
TEST(NewsModeData, AnElementWithoutARequiredKeyIsRefused) {
  struct Case {
    CString xml;
    int type, topSize, filterCat;
  };
  // Keys are read in the order Type, Speed, TopSize, DownSize, then the filters, and reading stops
  // at the first bad one. In the second case type 2 and top size 5 are taken before the missing
  // DownSize, and FilterCat keeps its 1. In the third everything before FilterCat is read, so the
  // top size becomes the element's 1.
  const Case cases[] = {
      {Element({{"Type", nullptr}}), 3, 9, 1},
      {Element({{"Type", "2"}, {"DownSize", nullptr}, {"TopSize", "5"}}), 2, 5, 1},
      {Element({{"Type", "4"}, {"FilterCat", "x"}}), 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml.GetString());
    CNewsModeData d;
    // The starting values 3, 9 and 1 differ from the element's usual 1, 1 and 0, which tells a
    // kept value from one that was read.
    d.SetType(3);
    d.m_nTopSize = 9;
    d.m_nFilterCat = 1;
    EXPECT_FALSE(LoadResult(d, c.xml));
    EXPECT_EQ(c.type, d.GetType());
    EXPECT_EQ(c.topSize, d.m_nTopSize);
    EXPECT_EQ(c.filterCat, d.m_nFilterCat);
  }
  CNewsModeData d;
  d.m_nShowTitle = 0;
  d.SetCategories(CStringArray());
  // The lists and the title are optional, so leaving them out is no refusal, and the title goes
  // back to its default of 1. In the list text the count comes first: "1,A" is one id, A.
  EXPECT_TRUE(LoadResult(d, Element({{"arProvider", nullptr}, {"arCat", "1,A"}})));
  EXPECT_EQ(1, d.m_nShowTitle);
  EXPECT_EQ("A|", Join(d.m_arCat));
}

// Only initialised settings carry the fonts and the watch list, ahead of the display keys.
TEST(NewsModeData, SavesInItsOrderWithTheFontsAndTheListOnlyWhenInitialised) {
  CNewsModeData d;
  d.SetType(2);
  CListID list(1, "7");
  d.SetListID(&list);
  // The "0" for arProvider and arCat is the count of an empty list. The text is compared whole, so
  // a new, renamed or moved key in the field table has to be followed here.
  const CString always =
      "Type=\"2\" Speed=\"2\" TopSize=\"1\" DownSize=\"1\" FilterSymbol=\"0\" FilterProvider=\"0\" "
      "FilterCat=\"0\" arProvider=\"0\" arCat=\"0\" ShowTitle=\"1\" ShowDetailWnd=\"0\" UseUserFont=\"0\" "
      "UseUserList=\"0\" UseUserSymbol=\"0\"/>";
  EXPECT_EQ("<Mode Index=\"11\" " + always, SaveXml(d));
  d.SetInitialized(1);
  d.SetFontSize(12);
  d.SetTextFontFace("T");
  d.SetDigitFontFace("D");
  EXPECT_EQ("<Mode Index=\"11\" FontSize=\"12\" TextFontFace=\"T\" DigitFontFace=\"D\" WatchListID=\"1,7\" " + always,
            SaveXml(d));
}

TEST(NewsModeData, APageStoredWithoutTheArticleSwitchShowsTheArticle) {
  EXPECT_EQ(0, CNewsModeData().m_nShowDetailWnd) << "a new object hides it";
  const struct { CString xml; int shown; } cases[] = {
      {Element({{"Type", "2"}}), 1},
      {Element({{"ShowDetailWnd", "0"}}), 0},
      {Element({{"ShowDetailWnd", "1"}}), 1},
      {Element({{"ShowDetailWnd", "x"}}), 1}};
  for (const auto& c : cases) {
    CNewsModeData d;
    // An unreadable value of an optional key gives the table's default of 1 and the load still
    // succeeds, whereas an unreadable required key such as FilterCat refuses the element.
    LoadXml(d, c.xml);
    EXPECT_EQ(c.shown, d.m_nShowDetailWnd) << c.xml.GetString();
  }
}

TEST(NewsModeData, CopyValuesLeavesTheSharedFlags) {
  CNewsModeData from;
  SetEveryField(from);
  from.m_nUseUserFont = 1;
  CNewsModeData to;
  to.CopyValues(from);
  EXPECT_EQ(Fields(to), Fields(from));
  EXPECT_EQ(0, to.m_nUseUserFont);
  // Copying an object onto itself must leave the lists whole; a copy that emptied its target first
  // would lose them.
  to.CopyValues(to);
  EXPECT_EQ(Fields(to), Fields(from));
}

TEST(NewsSourceList, RecordsAreCutToTheirFieldsAndBadIndexesRefused) {
  CNewsSourceRecords::SetFiller([](CNewsSourceRecords& l) {
    l.AddProvider("CNA", ACP("中央社"));
    // An id field has room for four characters and the NUL, so "TOOLONG" is kept as "TOOL"; the
    // name field has 49 bytes, so 80 letters are cut to 48.
    l.AddProvider("TOOLONG", std::string(80, 'n').c_str());
    l.AddCategory("", "A", "Top");
    l.AddCategory("A", "A1", "Child");
  });
  CNewsSourceRecords list;
  EXPECT_EQ(0, list.GetProviderCount());
  list.Refresh();
  list.Refresh();  // a refresh replaces the snapshot
  ASSERT_EQ(2, list.GetProviderCount());
  NewsProviderRecord p;
  ASSERT_TRUE(list.GetProvider(1, &p));
  EXPECT_STREQ("TOOL", p.id);
  EXPECT_EQ(48u, std::strlen(p.name));
  NewsCategoryRecord c;
  ASSERT_TRUE(list.GetCategory(1, &c));
  EXPECT_STREQ("A", c.parent);
  EXPECT_STREQ("A1", c.id);
  // With two providers the valid indexes are 0 and 1, so -1 and 2 are the nearest bad ones on each
  // side.
  for (int bad : {-1, 2}) EXPECT_FALSE(list.GetProvider(bad, &p));
  EXPECT_FALSE(list.GetCategory(0, nullptr));
  // The filler would otherwise outlive this test. The refresh that follows also shows that a
  // snapshot is emptied even when there is nothing to fill it.
  CNewsSourceRecords::SetFiller(nullptr);
  list.Refresh();
  EXPECT_EQ(0, list.GetCategoryCount());
}

}  // namespace

TEST(NewsModeData, SplitSharesThatCancelOutReadAsEven) {
  const struct {
    int top, down, wantTop, wantDown;
  } cases[] = {{0, 0, 1, 1}, {120, -120, 1, 1}, {300, 200, 300, 200}, {5, 0, 5, 0}};
  // The shares are corrected when they cancel out, not when one is zero: 120 and -120 become 1 and
  // 1, but 5 and 0 stay. GetSplitSizes writes the correction into the object, so it must run
  // before the member is checked.
  for (const auto& c : cases) {
    CNewsModeData d;
    d.SetSplitSizes(&c.top, &c.down);
    int top = 0, down = 0;
    d.GetSplitSizes(&top, &down);
    EXPECT_EQ(c.wantTop, top) << c.top << "," << c.down;
    EXPECT_EQ(c.wantDown, down) << c.top << "," << c.down;
    EXPECT_EQ(c.wantTop, d.m_nTopSize) << "the correction is stored";
  }
  CNewsModeData fresh;
  EXPECT_EQ(1, fresh.m_nTopSize);
  EXPECT_EQ(1, fresh.m_nDownSize);
}

TEST(NewsModeData, ResetToDefaultsChangesOnlyTheFontsAndTheWatchList) {
  CNewsModeData d;
  d.SetType(3);
  d.m_nSpeed = 1;
  d.m_nFilterProvider = 1;
  d.m_arProvider.Add("CNA");
  // A list of another type with an id of its own makes the reset visible, which has to end at type
  // 1 with an empty id.
  CListID mine(2, "ID_MINE");
  d.SetListID(&mine);
  d.ResetToDefaults();
  EXPECT_EQ(3, d.GetType());
  EXPECT_EQ(1, d.m_nSpeed);
  EXPECT_EQ(1, d.m_nFilterProvider);
  ASSERT_EQ(1, d.m_arProvider.GetSize());
  EXPECT_EQ(1, d.GetListID(FALSE)->GetType());
  EXPECT_STREQ("", d.GetListID(FALSE)->GetID());
}

TEST(NewsModeData, ALinkTextPicksAProviderOrTurnsEveryFilterOff) {
  CNewsSourceRecords::SetFiller([](CNewsSourceRecords& l) {
    l.AddProvider("CNA", "cna");
    l.AddProvider("MON", "mon");
  });
  CString all;
  // The keyword is a string resource, so the test has to be linked with the string table; without
  // the text its last case would mean nothing.
  ASSERT_TRUE(all.LoadString(43696));
  const struct {
    CString param;
    int filterProvider, filterCat;
    const char* providers;
  } cases[] = {{"MON;2330.TW", 1, 1, "MON"}, {"CNA|x;y", 1, 1, "CNA"}, {"NONE", 0, 1, "OLD"},
               {"", 0, 1, "OLD"},           {all + ";x", 0, 0, ""}};
  for (const auto& c : cases) {
    CNewsModeData d;
    d.m_nFilterCat = 1;
    d.m_arProvider.Add("OLD");
    // The text is cut at the first ';' and then at '|'. "MON;2330.TW" gives MON, a known provider,
    // which replaces OLD and turns the provider filter on while the category flag stays 1. "NONE"
    // and the empty text match no provider and change nothing; the keyword clears both flags and
    // the list.
    d.SetParamString(c.param, FALSE);
    std::string providers;
    for (INT_PTR i = 0; i < d.m_arProvider.GetSize(); ++i) providers += d.m_arProvider[i].GetString();
    EXPECT_EQ(c.filterProvider, d.m_nFilterProvider) << c.param.GetString();
    EXPECT_EQ(c.filterCat, d.m_nFilterCat) << c.param.GetString();
    EXPECT_EQ(c.providers, providers) << c.param.GetString();
  }
  CNewsSourceRecords::SetFiller(nullptr);
}

// The watch list the news windows read is resolved against the stock manager's lists: a user
// list it knows stays, one it no longer knows reads as the default list.
TEST(NewsModeData, TheWatchListReadsAsTheDefaultListOnceItIsGone) {
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  // Just ID_9 is added, so ID_77 in the cases stands for a list that has since been deleted.
  ASSERT_TRUE(rig.mgr->GetSymbolListMgr()->AddSymbolList("ID_9", LISTID_USER, "mine", "2317.TW,2330.TW", FALSE));
  CListID def;
  // The expected default comes from the manager itself, so the test does not depend on which list
  // that is.
  rig.mgr->GetDefaultListID(rig.mgr->GetSymbolListMgr(), &def, FALSE);
  const struct {
    const char* id;
    CString expected;
  } cases[] = {{"ID_9", "1,ID_9"}, {"ID_77", def.ToString()}};
  for (const auto& c : cases) {
    CNewsModeData d;
    CListID list(LISTID_USER, c.id);
    d.SetListID(&list);
    EXPECT_STREQ(c.expected, d.GetListID(TRUE)->ToString()) << c.id;
  }
}

