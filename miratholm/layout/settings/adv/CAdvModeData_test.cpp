#include "miratholm/layout/settings/adv/CAdvModeData.h"

#include <gtest/gtest.h>

#include <array>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/win32/codepage.h"

namespace {

CString SaveXml(CAdvModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='3'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set, 1));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

void LoadXml(CAdvModeData& d, const CString& xml) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

std::array<int, 6> Ints(const CAdvModeData& d) {
  return {d.GetShowTitle(), d.GetOverlap(), d.GetAdvID(), d.GetType(), d.GetLineWidth(),
          const_cast<CAdvModeData&>(d).GetFontSize()};
}

void SetEveryField(CAdvModeData& d) {
  d.SetShowTitle(0);
  d.SetOverlap(1);
  d.SetAdvID(11);
  d.SetType(1);
  d.SetLineWidth(5);
  d.SetFontSize(14);
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
}

TEST(AdvModeData, RoundTripsDefaultsAndEveryField) {
  for (bool every : {false, true}) {
    SCOPED_TRACE(every);
    CAdvModeData written;
    if (every) SetEveryField(written);
    CAdvModeData read;
    if (!every) SetEveryField(read);
    LoadXml(read, SaveXml(written));
    EXPECT_EQ(Ints(read), Ints(written));
    EXPECT_EQ(read.GetTextFontFace(), written.GetTextFontFace());
    EXPECT_EQ(read.GetDigitFontFace(), written.GetDigitFontFace());
  }
  CAdvModeData fresh;
  EXPECT_EQ((std::array<int, 6>{1, 0, 0, 2, 2, fresh.GetFontSize()}), Ints(fresh));
}

TEST(AdvModeData, ValidateRepairsTheStatisticAndAssignmentLeavesTheFlags) {
  struct Case {
    int adv, type, wantAdv, wantType;
  };
  const Case cases[] = {{0, 2, 1, 1}, {-1, 2, 1, 1}, {-40, 2, 1, 1}, {13, 2, 1, 1},
                        {1, 2, 1, 2},  {12, 2, 12, 2}, {5, 2, 5, 2}};
  for (const Case& c : cases) {
    CAdvModeData d;
    d.SetAdvID(c.adv);
    d.SetType(c.type);
    d.Validate();
    EXPECT_EQ(c.wantAdv, d.GetAdvID()) << c.adv;
    EXPECT_EQ(c.wantType, d.GetType()) << c.adv;
  }
  CAdvModeData from, to;
  SetEveryField(from);
  from.m_nUseUserFont = 1;
  to = from;
  EXPECT_EQ(Ints(to), Ints(from));
  EXPECT_EQ(0, to.m_nUseUserFont);
}

TEST(AdvModeData, ResettingToDefaultsTakesTheSystemsFontsAndKeepsTheChart) {
  CAdvModeData def;
  SetEveryField(def);
  def.SetShowTitle(0);
  def.SetOverlap(1);
  CAdvModeData d;
  d.CopyFrom(&def);
  d.ResetToDefaults();
  EXPECT_EQ(Ints(d)[0], 0);
  EXPECT_EQ(Ints(d)[1], 1);
  EXPECT_EQ(d.GetAdvID(), 11);
  EXPECT_EQ(d.GetType(), 1);
  EXPECT_EQ(d.GetLineWidth(), 5);
  EXPECT_EQ(d.GetFontSize(), GetSysParam().GetDefaultFont());
  CString text, digit;
  GetSysParam().GetDefaultFontFaces(text, digit);
  EXPECT_EQ(d.GetTextFontFace(), text);
  EXPECT_EQ(d.GetDigitFontFace(), digit);
}

}  // namespace
