/*
 * Checks the advance/decline settings through their XML form and through validation, assignment,
 * copying and reset. SaveXml and LoadXml carry an object to and from a Mode element, while Ints
 * packs its six integers into one array so that a single comparison covers them. SetEveryField
 * supplies values unlike the defaults, which makes a setting that was lost or wrongly reset show
 * up.
 */
#include "miratholm/layout/settings/adv/CAdvModeData.h"

#include <gtest/gtest.h>

#include <array>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/win32/codepage.h"

namespace {

// Index is already in the element and is not a row of the table, so the saved attributes follow
// it. The text is taken before the set is released.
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

// ASSERT_TRUE needs a function returning void and leaves only this helper; the calling test
// carries on after a parse failure.
void LoadXml(CAdvModeData& d, const CString& xml) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

// The tests rely on these positions: 0 is the title flag, 1 the overlap and 5 the font size, which
// is last so that the first five can be compared without it.
std::array<int, 6> Ints(const CAdvModeData& d) {
  return {d.GetShowTitle(), d.GetOverlap(), d.GetAdvID(), d.GetType(), d.GetLineWidth(),
          const_cast<CAdvModeData&>(d).GetFontSize()};
}

// AdvID 11 lies within 1..12, so Validate would keep it. The text face has non-ASCII characters,
// which takes such a name through the XML as well.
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
    // Without this the fonts would not be written, and the reader would get size 0 for the missing
    // attribute.
    written.SetInitialized(1);
    if (every) SetEveryField(written);
    CAdvModeData read;
    // The reader starts in the opposite state to the writer, so a row that Load skipped would
    // leave a visible difference.
    if (!every) SetEveryField(read);
    LoadXml(read, SaveXml(written));
    EXPECT_EQ(Ints(read), Ints(written));
    EXPECT_EQ(read.GetTextFontFace(), written.GetTextFontFace());
    EXPECT_EQ(read.GetDigitFontFace(), written.GetDigitFontFace());
  }
  CAdvModeData fresh;
  // AdvID starts at 0, outside 1..12; neither the constructor nor Load corrects it, only Validate
  // does.
  EXPECT_EQ((std::array<int, 6>{1, 0, 0, 2, 2, fresh.GetFontSize()}), Ints(fresh));
}

// Only initialised settings carry their fonts; the flags always follow the pane's own keys.
TEST(AdvModeData, SavesInItsOrderWithTheFontsOnlyWhenInitialised) {
  CAdvModeData d;
  d.SetAdvID(4);
  EXPECT_EQ(CString("<Mode Index=\"3\" ShowTitle=\"1\" AdvID=\"4\" Type=\"2\" Overlap=\"0\" LineWidth=\"2\" "
                    "UseUserFont=\"0\" UseUserList=\"0\" UseUserSymbol=\"0\"/>"),
            SaveXml(d));
  // The font attributes now appear between ShowTitle and AdvID, where their row stands in the
  // table.
  d.SetInitialized(1);
  d.SetFontSize(12);
  d.SetTextFontFace("T");
  d.SetDigitFontFace("D");
  EXPECT_EQ(CString("<Mode Index=\"3\" ShowTitle=\"1\" FontSize=\"12\" TextFontFace=\"T\" DigitFontFace=\"D\" "
                    "AdvID=\"4\" Type=\"2\" Overlap=\"0\" LineWidth=\"2\" UseUserFont=\"0\" UseUserList=\"0\" "
                    "UseUserSymbol=\"0\"/>"),
            SaveXml(d));
}

// ShowTitle, AdvID and Type must be there; Overlap and LineWidth default to 0 and 2.
TEST(AdvModeData, AnElementWithoutARequiredKeyIsRefusedAndTheOthersTakeDefaults) {
  struct Case {
    const char* xml;
    BOOL loaded;
    std::array<int, 4> want;  // ShowTitle, AdvID, Type, Overlap
    int lineWidth;
  };
  // Type 3 loads as written, since a required row has no range check. Without ShowTitle, the first
  // row, nothing is read; without AdvID only the title flag changes, and without Type both earlier
  // values stay.
  const Case cases[] = {
      {"<Mode ShowTitle='0' AdvID='12' Type='1'/>", TRUE, {0, 12, 1, 0}, 2},
      {"<Mode ShowTitle='0' AdvID='5' Type='3' Overlap='1' LineWidth='4'/>", TRUE, {0, 5, 3, 1}, 4},
      {"<Mode AdvID='5' Type='3'/>", FALSE, {7, 9, 9, 9}, 9},
      {"<Mode ShowTitle='0' Type='3'/>", FALSE, {0, 9, 9, 9}, 9},
      {"<Mode ShowTitle='0' AdvID='5'/>", FALSE, {0, 5, 9, 9}, 9},
      {"<Mode ShowTitle='0' AdvID='x' Type='3'/>", FALSE, {0, 9, 9, 9}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CAdvModeData d;
    // The values 7 and 9 occur in none of the elements for these keys, so they mark settings the
    // load did not reach. In the first case Overlap and LineWidth must still drop from 9 to 0 and
    // 2.
    d.SetShowTitle(7);
    d.SetAdvID(9);
    d.SetType(9);
    d.SetOverlap(9);
    d.SetLineWidth(9);
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadStringA(c.xml));
    CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
    EXPECT_EQ(c.loaded, d.Load(set, 1));
    set->Release();
    EXPECT_EQ(c.want, (std::array<int, 4>{d.GetShowTitle(), d.GetAdvID(), d.GetType(), d.GetOverlap()}));
    EXPECT_EQ(c.lineWidth, d.GetLineWidth());
  }
}

TEST(AdvModeData, ResetToDefaultsChangesOnlyTheFonts) {
  CAdvModeData d;
  SetEveryField(d);
  const std::array<int, 6> before = Ints(d);
  d.ResetToDefaults();
  const std::array<int, 6> after = Ints(d);
  EXPECT_EQ((std::array<int, 5>{before[0], before[1], before[2], before[3], before[4]}),
            (std::array<int, 5>{after[0], after[1], after[2], after[3], after[4]}));
  CString text, digit;
  GetSysParam().GetDefaultFontFaces(text, digit);
  EXPECT_EQ(GetSysParam().GetDefaultFont(), after[5]);
  EXPECT_EQ(text, d.GetTextFontFace());
  EXPECT_EQ(digit, d.GetDigitFontFace());
}

TEST(AdvModeData, ValidateRepairsTheStatisticAndAssignmentLeavesTheFlags) {
  struct Case {
    int adv, type, wantAdv, wantType;
  };
  // The ends 1 and 12 are kept together with their type. Starting from type 2 makes the change to
  // 1 visible when the statistic is replaced.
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
  // Assignment goes through CopyModeFields, which passes over the shared flags; CopyFrom would
  // bring this one along through CopyBaseFrom.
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
  // The target starts with default values, so the checks below show both that the copy arrived and
  // that the reset left it in place, apart from the fonts.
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
