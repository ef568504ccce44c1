#include "miratholm/layout/settings/news/CNewsBarModeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"

namespace {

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
  for (const auto& k : cases) {
    CNewsBarModeData r = LoadXml(k.xml);
    EXPECT_EQ(r.GetRows(), k.rows) << k.xml;
    EXPECT_EQ(r.GetFontSize(), defaults.GetFontSize()) << k.xml;
  }

  // The rows, the filters and the lists count as differences; the font does not.
  CNewsBarModeData e = d;
  e.SetFontSize(9);
  EXPECT_FALSE(e.Differs(d));
  e.m_arCat.Add("B02");
  EXPECT_TRUE(e.Differs(d));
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
    ids.Add("stale");
    CNewsBarModeData::SplitIds(c.text, ids);
    ASSERT_EQ(ids.GetSize(), static_cast<INT_PTR>(c.ids.size())) << c.text;
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(ids[static_cast<INT_PTR>(i)], c.ids[i]) << c.text;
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
         d.m_arProvider[0] = "MIR";
         d.m_arProvider[1] = "CNA";
       }, TRUE},
      {"category flag", [](CNewsBarModeData& d) { d.m_nFilterCat = 1; }, TRUE},
      {"one more category", [](CNewsBarModeData& d) { d.m_arCat.Add("01"); }, TRUE},
  };
  for (const Case& c : cases) {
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
  from.m_nUseSystemFont = 1;
  CNewsBarModeData to;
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
  GetSysParam().GetDefaultFontFaces(text, digit);
  CNewsBarModeData fresh;
  EXPECT_EQ(fresh.GetTextFontFace(), text);
  EXPECT_EQ(fresh.GetDigitFontFace(), digit);
  CNewsBarModeData read = LoadXml("<NewsBar Rows='5'/>");
  EXPECT_EQ(read.GetTextFontFace(), text);
  EXPECT_EQ(read.GetDigitFontFace(), digit);
  CNewsBarModeData from;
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
