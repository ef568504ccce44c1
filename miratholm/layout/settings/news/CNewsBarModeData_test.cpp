/*
 * Checks the news bar's settings along three routes: through an XML element with SaveXml and
 * LoadXml, through a store held in memory, and by copies from object to object. Several tests rely
 * on Load leaving values unchecked, so they call Validate themselves before looking at the rows.
 * Tests that expect a font back from XML first set the Init flag, since Save leaves the font out
 * without it.
 */
#include "miratholm/layout/settings/news/CNewsBarModeData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"

namespace {

// The set works on the document's root, so the document is declared first and outlives it, and the
// text is taken before the set is released.
CString SaveXml(const CNewsBarModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<NewsBar/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

// The result is what Load left, without Validate. Returning by value may run the copy constructor,
// which carries the rows, the font and the filter but not the base's flags, so tests should not
// look for those flags here.
CNewsBarModeData LoadXml(const CString& xml) {
  CNewsBarModeData d;
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set));
  set->Release();
  return d;
}

TEST(NewsBarModeData, RoundTripsAndKeepsDefaultsForBadValues) {
  CNewsBarModeData d;
  // Without the flag the size and faces would not be written, and 15 and "Face" could not come
  // back.
  d.SetInitialized(1);
  d.SetRows(7);
  d.SetFontSize(15);
  d.SetTextFontFace("Face");
  d.m_nFilterProvider = 1;
  d.m_nFilterCat = 1;
  CStringArray p, c;
  p.Add("CNA");
  p.Add("UDN");
  c.Add("A01");
  d.SetProviderIds(p);
  d.SetCategoryIds(c);
  CNewsBarModeData back = LoadXml(SaveXml(d));
  EXPECT_FALSE(back.Differs(d));
  EXPECT_EQ(back.GetFontSize(), 15);
  EXPECT_EQ(back.GetTextFontFace(), "Face");
  ASSERT_EQ(back.m_arProvider.GetSize(), 2);
  EXPECT_EQ(back.m_arProvider[1], "UDN");

  const CNewsBarModeData defaults;
  struct {
    const char* xml;
    int rows;
  } cases[] = {{"<NewsBar/>", 3}, {"<NewsBar Rows='2'/>", 3}, {"<NewsBar Rows='11'/>", 3}, {"<NewsBar Rows='10'/>", 10}, {"<NewsBar Rows='x'/>", 3}};
  // Reading leaves the check to Validate.
  for (const auto& k : cases) {
    // Rows='11' is still 11 after this call and becomes 3 in Validate, while the unreadable 'x'
    // already takes 3 as the default in Load.
    CNewsBarModeData r = LoadXml(k.xml);
    EXPECT_EQ(r.GetFontSize(), 0) << k.xml;
    r.Validate();
    EXPECT_EQ(r.GetRows(), k.rows) << k.xml;
    // The constructor runs the base's check, so a new object already holds the default size that
    // Validate must put in place of the 0.
    EXPECT_EQ(r.GetFontSize(), defaults.GetFontSize()) << k.xml;
  }

  // The rows, the filters and the lists count as differences; the font does not.
  CNewsBarModeData e = d;
  e.SetFontSize(9);
  EXPECT_FALSE(e.Differs(d));
  e.m_arCat.Add("B02");
  EXPECT_TRUE(e.Differs(d));
  // Assigning d again takes the extra category away, so the row count is the one difference left
  // to find.
  e = d;
  e.SetRows(8);
  EXPECT_TRUE(e.Differs(d));
}

}  // namespace

namespace {

TEST(NewsBarModeData, IdListsJoinWithCommasAndSplitWithoutEmptyPieces) {
  struct Case { const char* text; std::vector<const char*> ids; const char* joined; } cases[] = {
      {"", {}, ""}, {"CNA", {"CNA"}, "CNA"}, {",CNA,,MIR,", {"CNA", "MIR"}, "CNA,MIR"}, {",,", {}, ""}};
  for (const Case& c : cases) {
    CStringArray ids;
    // The leftover id shows that SplitIds empties the list first; if it appended, every count
    // below would be one too high.
    ids.Add("stale");
    CNewsBarModeData::SplitIds(c.text, ids);
    ASSERT_EQ(ids.GetSize(), static_cast<INT_PTR>(c.ids.size())) << c.text;
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(ids[static_cast<INT_PTR>(i)], c.ids[i]) << c.text;
    // Joining the split list gives the tidy form, not the text it came from: ",CNA,,MIR," returns
    // as "CNA,MIR".
    EXPECT_EQ(CNewsBarModeData::JoinIds(ids), c.joined) << c.text;
  }
}

}  // namespace

namespace {

TEST(NewsBarModeData, OnlyTheFilterMakesAFilterDifference) {
  CNewsBarModeData base;
  base.m_nFilterProvider = 1;
  base.m_arProvider.Add("CNA");
  base.m_arProvider.Add("MIR");
  struct Case { const char* what; void (*change)(CNewsBarModeData&); BOOL differs; } cases[] = {
      {"rows", [](CNewsBarModeData& d) { d.SetRows(8); }, FALSE},
      {"font", [](CNewsBarModeData& d) { d.SetFontSize(20); }, FALSE},
      {"order", [](CNewsBarModeData& d) {
         // The same two ids in the other order keep the count equal, so this case reaches the
         // comparison by place.
         d.m_arProvider[0] = "MIR";
         d.m_arProvider[1] = "CNA";
       }, TRUE},
      {"category flag", [](CNewsBarModeData& d) { d.m_nFilterCat = 1; }, TRUE},
      {"one more category", [](CNewsBarModeData& d) { d.m_arCat.Add("01"); }, TRUE},
  };
  for (const Case& c : cases) {
    // Each case starts from its own copy of base, so one change cannot hide or cause the result of
    // the next.
    CNewsBarModeData other(base);
    c.change(other);
    EXPECT_EQ(c.differs, base.IsFilterDifferent(&other)) << c.what;
  }
  EXPECT_TRUE(base.IsFilterDifferent(nullptr));
}

}  // namespace

namespace {

// The bar's settings are settings of the common base: a copy through the base takes the bar's
// own values with the base's, and the base's check puts the rows back into 3..10 and gives a
// missing font size the default.
TEST(NewsBarModeData, CopiesAndChecksThroughTheSettingsBase) {
  CNewsBarModeData from;
  from.SetRows(9);
  from.SetFontSize(16);
  from.SetTextFontFace("Face");
  from.m_nFilterCat = 1;
  from.m_arCat.Add("A01");
  // This flag belongs to the base and Assign does not copy it, so finding it in the target proves
  // that CopyFrom ran CopyBaseFrom as well.
  from.m_nUseSystemFont = 1;
  CNewsBarModeData to;
  // The call goes through a base pointer so that the virtual override runs; the overload taking a
  // reference would go straight to Assign.
  CModeData* base = &to;
  base->CopyFrom(&from);
  EXPECT_EQ(to.GetRows(), 9);
  EXPECT_EQ(to.GetFontSize(), 16);
  EXPECT_EQ(to.GetTextFontFace(), "Face");
  EXPECT_EQ(to.m_nUseSystemFont, 1);
  EXPECT_FALSE(to.IsFilterDifferent(&from));
  EXPECT_TRUE(to.IsKindOf(RUNTIME_CLASS(CModeData)));
  const struct {
    int rows, size;
    int wantRows;
    bool defaultSize;
  } cases[] = {{11, 0, 3, true}, {10, 16, 10, false}, {3, 16, 3, false}};
  for (const auto& c : cases) {
    CNewsBarModeData d;
    d.CopyFrom(from);
    d.SetFontSize(c.size);
    d.SetRows(c.rows);
    base = &d;
    base->Validate();
    EXPECT_EQ(d.GetRows(), c.wantRows) << c.rows;
    // The base chooses the default size, so the test asks just for a positive one; a size of 16
    // must pass through unchanged.
    if (c.defaultSize)
      EXPECT_GT(d.GetFontSize(), 0) << c.rows;
    else
      EXPECT_EQ(d.GetFontSize(), c.size) << c.rows;
  }
}

// A bar draws in its settings' faces: new settings and settings read without faces take the
// system's, and a copy carries the digit face with the text face.
TEST(NewsBarModeData, FacesComeFromTheSystemUntilSetAndCopyWhole) {
  CString text, digit;
  // The expected faces are asked of the system at run time, because they need not be the same on
  // every machine.
  GetSysParam().GetDefaultFontFaces(text, digit);
  CNewsBarModeData fresh;
  EXPECT_EQ(fresh.GetTextFontFace(), text);
  EXPECT_EQ(fresh.GetDigitFontFace(), digit);
  CNewsBarModeData read = LoadXml("<NewsBar Rows='5'/>");
  EXPECT_EQ(read.GetTextFontFace(), text);
  EXPECT_EQ(read.GetDigitFontFace(), digit);
  CNewsBarModeData from;
  // The faces reach the XML only with this flag; without it the digit face would read back as the
  // system's.
  from.SetInitialized(1);
  from.SetTextFontFace("Face A");
  from.SetDigitFontFace("Digits B");
  CNewsBarModeData back = LoadXml(SaveXml(from));
  EXPECT_EQ(back.GetDigitFontFace(), "Digits B");
  CNewsBarModeData to;
  to.Assign(from);
  EXPECT_EQ(to.GetTextFontFace(), "Face A");
  EXPECT_EQ(to.GetDigitFontFace(), "Digits B");
}

}  // namespace

namespace {

// A store that keeps its values and the order of the writes.
class MemoryConfig : public IConfigStore {
 public:
  // A missing key gives the caller's default, while a stored text that is not a number reads as 0,
  // as atoi does.
  int LoadInt(LPCSTR s, LPCSTR k, int d) override {
    auto it = values.find(Key(s, k));
    return it == values.end() ? d : std::atoi(it->second.c_str());
  }
  CString LoadString(LPCSTR s, LPCSTR k, LPCSTR d) override {
    auto it = values.find(Key(s, k));
    return it == values.end() ? CString(d) : CString(it->second.c_str());
  }
  // Integers are stored as text through SaveString, so both kinds of write land in the same map
  // and in the same ordered log.
  BOOL SaveInt(LPCSTR s, LPCSTR k, int v) override { return SaveString(s, k, std::to_string(v).c_str()); }
  BOOL SaveString(LPCSTR s, LPCSTR k, LPCSTR v) override {
    writes.push_back(Key(s, k));
    values[Key(s, k)] = v;
    return TRUE;
  }
  static std::string Key(LPCSTR s, LPCSTR k) { return std::string(s) + "/" + k; }
  std::map<std::string, std::string> values;
  std::vector<std::string> writes;
};

TEST(NewsBarModeData, TheFrameStoreKeepsTheSettingsInSectionSettingAndChecksThemOnLoad) {
  CNewsBarModeData d;
  d.SetRows(6);
  d.SetFontSize(14);
  d.SetTextFontFace("Face A");
  d.SetDigitFontFace("Digits B");
  d.m_nFilterProvider = 1;
  d.m_arProvider.Add("CNA");
  d.m_arProvider.Add("MIR");
  MemoryConfig store;
  ASSERT_TRUE(d.SaveToConfig(&store));
  // The exact list also shows what is left out: d has a digit face of its own, yet no key for it
  // is written.
  const std::vector<std::string> order = {"Setting/FilterProvider", "Setting/FilterCat", "Setting/arProvider", "Setting/arCat",
                                          "Setting/Rows", "Setting/FontSize", "Setting/TextFontFace"};
  EXPECT_EQ(store.writes, order);
  EXPECT_EQ(store.values["Setting/arProvider"], "CNA,MIR");
  // The map's operator[] would give an empty text for an unwritten key too; that arCat was really
  // written is shown by the order check above.
  EXPECT_EQ(store.values["Setting/arCat"], "");

  CNewsBarModeData back;
  ASSERT_TRUE(back.LoadFromConfig(&store));
  EXPECT_FALSE(back.Differs(d));
  EXPECT_EQ(back.GetFontSize(), 14);
  EXPECT_EQ(back.GetTextFontFace(), "Face A");
  EXPECT_EQ(back.m_arCat.GetSize(), 0);

  const CNewsBarModeData defaults;
  struct Case { const char* rows; int want; } rows[] = {{"11", 3}, {"0", 3}, {"-5", 3}, {"10", 10}};
  for (const Case& c : rows) {
    MemoryConfig kept;
    kept.values["Setting/Rows"] = c.rows;
    kept.values["Setting/arProvider"] = ",CNA,,MIR,";
    CNewsBarModeData r;
    // The store has no arCat key, so the load gets an empty text and SplitIds must still clear
    // this old id.
    r.m_arCat.Add("stale");
    ASSERT_TRUE(r.LoadFromConfig(&kept));
    EXPECT_EQ(r.GetRows(), c.want) << c.rows;
    EXPECT_EQ(r.GetFontSize(), defaults.GetFontSize()) << c.rows;
    ASSERT_EQ(r.m_arProvider.GetSize(), 2) << c.rows;
    EXPECT_EQ(r.m_arProvider[1], "MIR");
    EXPECT_EQ(r.m_arCat.GetSize(), 0);
  }

  // The copy holds 6 rows and size 14, neither of them a default, so a failed load that reset
  // anything would show.
  CNewsBarModeData untouched(d);
  EXPECT_FALSE(untouched.LoadFromConfig(nullptr));
  EXPECT_FALSE(d.SaveToConfig(nullptr));
  EXPECT_EQ(untouched.GetRows(), 6);
  EXPECT_EQ(untouched.GetFontSize(), 14);
}

// Before the settings are set up their font is not written; the filter and Rows always are.
TEST(NewsBarModeData, TheFontIsSavedOnlyOnceTheSettingsAreSetUp) {
  CNewsBarModeData d;
  d.SetRows(5);
  const CString plain = SaveXml(d);
  // Find returns -1 for a text that is not there, so below 0 means the key was not written.
  for (const char* key : {"FontSize", "TextFontFace", "DigitFontFace"}) EXPECT_LT(plain.Find(key), 0) << key;
  for (const char* key : {"FilterProvider", "FilterCat", "arProvider", "arCat", "Rows"}) EXPECT_GE(plain.Find(key), 0) << key;
  d.SetInitialized(1);
  EXPECT_GE(SaveXml(d).Find("DigitFontFace"), 0);
}

}  // namespace
