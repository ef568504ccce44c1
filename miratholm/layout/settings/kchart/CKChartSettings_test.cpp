/*
 * Checks the K-line chart settings records by passing them through real XML attribute sets. A
 * record is saved against a defaults record, and the resulting text is loaded into a fresh record
 * and compared. Tables of small elements pin what loading does with older file versions and short
 * lists. Direct calls cover the range checks and the fields that equality ignores.
 */
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

#include <gtest/gtest.h>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"

namespace {

// Holds one XML element and the attribute set opened on its root, for writing or for reading. The
// destructor body releases the set before the member doc is destroyed, so the set never outlives
// its document.
struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Main7/>") {
    // EXPECT rather than ASSERT, because an ASSERT macro returns from the function and gtest does
    // not allow that in a constructor.
    EXPECT_TRUE(doc.LoadStringA(xml));
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  ~Element() { set->Release(); }
  CString Xml() {
    CString xml;
    set->GetXml(xml);
    return xml;
  }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

TEST(KChartMainSetting, SavesOnlyWhatDiffersAndReadsItBack) {
  const CKChartMainSetting defaults;
  {
    Element e(true);
    // A record equal to its defaults adds no attribute, so the element comes back bare.
    EXPECT_TRUE(defaults.Save(e.set, 109, &defaults));
    EXPECT_EQ(CString("<Main7/>"), e.Xml());
  }
  CKChartMainSetting m;
  // Type 4 is needed here: equality looks at the comparison symbol only for that type, so with
  // another type a lost symbol would go unnoticed by the operator.
  m.SetType(4);
  m.SetCoord(2);
  m.SetOXValues(2, 40, 5);
  m.SetTLB(4);
  m.SetMAShown(5, TRUE);
  m.SetMA(0, 7);
  m.SetMACalcType(1, 2);
  m.SetMABasisType(2, 5);
  m.SetAlligator(TRUE);
  m.SetMAChannelShown(TRUE);
  m.SetMAChannel(3, 2);
  m.SetBBandShown(TRUE);
  // Two implied decimals, so 250 is a width of 2.50.
  m.SetBBand(1, 250);
  m.SetSARShown(TRUE);
  m.SetSAR(2, 3);
  m.SetCDP(TRUE);
  m.SetIKHShown(TRUE);
  m.SetIKH(0, 8);
  m.SetPVHAccumShown(TRUE);
  m.SetPVHAccum(0, 12);
  m.SetPVDisplayType(1);
  m.SetZigZagShown(TRUE);
  m.SetZGParam(7);
  m.SetZGParamType(1);
  m.SetZGCalcBasis(2);
  m.SetCtrlCostShown(TRUE);
  m.SetYRatio(0.375);
  m.SetCompareSymbol("2330.TW");
  Element w(true);
  ASSERT_TRUE(m.Save(w.set, 109, &defaults));
  Element r(false, w.Xml());
  CKChartMainSetting back;
  ASSERT_TRUE(back.Load(r.set, 109, &defaults));
  EXPECT_TRUE(back == m);
  EXPECT_EQ(CString("2330.TW"), back.GetCompareSymbol());
  // Y is compared, never written.
  m.SetY(120);
  EXPECT_FALSE(back == m);
  Element w2(true);
  ASSERT_TRUE(m.Save(w2.set, 109, &defaults));
  // The leading space and the equals sign limit the search to an attribute named exactly Y, so a
  // longer name that starts or ends with Y does not match.
  EXPECT_EQ(-1, w2.Xml().Find(" Y="));
}

TEST(KChartMainSetting, OldFilesAndRules) {
  struct Case {
    int version;
    const char* xml;
    int band[4];
  } cases[] = {
      {107, "<Main7 BBand='20,2,2,1'/>", {20, 200, 200, 1}},
      {108, "<Main7 BBand='20,2,2,1'/>", {20, 2, 2, 1}},
      // A list shorter than three values is not used at all.
      {109, "<Main7 BBand='30,150'/>", {20, 200, 200, 1}},
      {109, "<Main7 BBand='30,150,150'/>", {30, 150, 150, 1}},
  };
  for (const Case& c : cases) {
    Element e(false, c.xml);
    CKChartMainSetting m;
    // Without a defaults record, values the file lacks come out as the built-in ones. Version 107
    // widths are scaled by 100, so 2 becomes 200, while version 108 keeps the 2. Three values are
    // enough, and the fourth then stays 1.
    ASSERT_TRUE(m.Load(e.set, c.version, nullptr));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.band[i], m.GetBBand(i)) << c.xml << " v" << c.version << " #" << i;
  }
  CKChartMainSetting a, b;
  a.SetCompareSymbol("2330.TW");
  // Only a has a symbol, but b is still type 1, so the difference does not count. Once both are
  // type 4 it does.
  EXPECT_TRUE(a == b);
  b.SetType(4);
  a.SetType(4);
  EXPECT_FALSE(a == b);
  a.SetCoord(3);
  EXPECT_EQ(1, a.GetCoord());
  // 3 and 6 are the first values above the accepted ranges, so both calls leave the old 0 in
  // place.
  a.SetMACalcType(0, 3);
  a.SetMABasisType(0, 6);
  EXPECT_EQ(0, a.GetMACalcType(0));
  EXPECT_EQ(0, a.GetMABasisType(0));
  EXPECT_EQ(-1, a.GetPVHAccum(1));
  EXPECT_EQ(-1, a.GetMA(6));
  EXPECT_FALSE(a.IsMAShown(-1));
  a.SetAreaState(3);
  // Hiding the area only masks the type. The stored 4 is still there, which the comparison further
  // down relies on.
  EXPECT_EQ(5, a.GetType());
  EXPECT_FALSE(a.HasMainChart());
  // The area state is not compared.
  b.SetAreaState(2);
  a.SetAreaState(1);
  a.SetCoord(1);
  a.SetCompareSymbol("");
  EXPECT_TRUE(a == b);
  Element bad(false, "<Main7 Type='x' TLB='y'/>");
  CKChartMainSetting c;
  // Text that is not a number does not make Load fail here, and the type ends up as 1.
  EXPECT_TRUE(c.Load(bad.set, 109, nullptr));
  EXPECT_EQ(1, c.GetType());
}

TEST(SubChartSetting, LoadRulesAndRoundTrip) {
  struct Case {
    int version;
    const char* xml;
    int kind, p0, p1, p2;
  } cases[] = {
      {109, "<Sub7 ID='1000,2018'/>", 2004, 6, 12, 2},
      {106, "<Sub7 ID='1000,2018'/>", 2004, 6, 12, 2},
      {107, "<Sub7 ID='1000,1016' nParam='14,9,3'/>", 1016, 14, 28, 42},
      {108, "<Sub7 ID='1000,1016' nParam='14,9,3'/>", 1016, 14, 9, 3},
      {109, "<Sub7 nParam='1'/>", 1001, 1, 12, 2},
  };
  for (const Case& c : cases) {
    Element e(false, c.xml);
    CSubChartSetting s;
    // Kind 2018 becomes 2004 whatever the version. For kind 1016 at version 107 the file's 9 and 3
    // give way to 28 and 42 while the first period, 14, is kept. A one-value nParam is used and
    // the rest filled from the defaults, unlike the short BBand list above.
    ASSERT_TRUE(s.Load(e.set, 0, c.version, nullptr));
    EXPECT_EQ(c.kind, s.GetKind(1)) << c.xml;
    EXPECT_EQ(c.p0, s.GetParam(0)) << c.xml;
    EXPECT_EQ(c.p1, s.GetParam(1)) << c.xml;
    EXPECT_EQ(c.p2, s.GetParam(2)) << c.xml;
  }
  CSubChartSetting s;
  s.SetShown(TRUE);
  s.SetKind(0, 0);
  s.SetKind(1, 38);
  s.SetParam(2, 9);
  s.SetParamText("A,B%");
  s.SetYRatio(0.25);
  s.SetLabelShowType(2);
  const CSubChartSetting defaults;
  // The element already carries an Index attribute, as a slot's element may, and the round trip
  // must work beside it.
  Element w(true, "<Sub7 Index='0'/>");
  ASSERT_TRUE(s.Save(w.set, 0, 109, &defaults));
  Element r(false, w.Xml());
  CSubChartSetting back;
  ASSERT_TRUE(back.Load(r.set, 0, 109, &defaults));
  EXPECT_TRUE(back == s);
  EXPECT_EQ(-1, back.GetKind(2));
  EXPECT_EQ(-1, back.GetParam(3));
  back.SetAreaState(3);
  EXPECT_FALSE(back.IsShown());
  // Hiding changes only the area state, so IsShown turns false while the stored shown flag, and
  // with it equality, stays as it was.
  EXPECT_TRUE(back == s);
}

}  // namespace
