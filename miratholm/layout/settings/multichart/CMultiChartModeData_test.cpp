// The multi-chart pane's settings through their attribute set: defaults, every field, what an
// uninitialised object leaves out, the parameter string and the repairs of Validate.
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/win32/codepage.h"

namespace {

// Saves into a fresh element and returns its text. The text is fetched before the set is released,
// and the set is released before the local document goes away.
CString SaveXml(CMultiChartModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='12'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set, 1));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

void LoadXml(CMultiChartModeData& d, const CString& xml) {
  CXmlDoc doc;
  // ASSERT leaves only this helper. The calling test goes on with an object that was not loaded.
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

// Flattens the settings to text by key, so one map comparison covers them all and a failure prints
// the differing entries. The three user flags share one entry, "111" when all are set.
std::map<std::string, std::string> Fields(CMultiChartModeData& d) {
  CString symbol;
  // Leaves symbol empty when none is set, so the result needs no check.
  d.GetSymbolID(&symbol);
  return {{"ListID", d.GetListID(FALSE)->ToString().GetString()},
          {"LockSymbol", std::to_string(d.IsSymbolLocked())},
          {"Col", std::to_string(d.GetCol())},
          {"Row", std::to_string(d.GetRow())},
          {"Mark", std::to_string(d.GetMark())},
          {"MarkID", d.GetMarkID().GetString()},
          {"SymbolID", symbol.GetString()},
          {"VolChart", std::to_string(d.GetVolChart())},
          {"CycleMode", std::to_string(d.GetCycleMode())},
          {"CycleTime", std::to_string(d.GetCycleTime())},
          {"ScreenStart", std::to_string(d.GetScreenStart())},
          {"LineWidth", std::to_string(d.GetLineWidth())},
          {"ShowSymbolID", std::to_string(d.GetShowSymbolID())},
          {"FontSize", std::to_string(d.GetFontSize())},
          {"TextFontFace", d.GetTextFontFace().GetString()},
          {"DigitFontFace", d.GetDigitFontFace().GetString()},
          {"UseUser", std::to_string(d.m_nUseUserFont) + std::to_string(d.m_nUseUserList) +
                          std::to_string(d.m_nUseUserSymbol)}};
}

// Gives the fields values that differ from their defaults, so one lost on the way shows up. It
// does not mark the object initialised; a test that needs the fonts, list and symbols written must
// do that itself.
void SetEveryField(CMultiChartModeData& d) {
  CListID list(LISTID_USER, "L7");
  d.SetListID(&list);
  d.SetLockSymbol(1);
  d.SetCol(4);
  d.SetRow(2);
  d.SetMark(1);
  d.SetMarkID("TSE.TW");
  // Accepting unknown symbols lets this work without the symbol being known to a stock manager.
  d.SetSymbolID("2330.TW", TRUE, FALSE);
  d.SetVolChart(1);
  d.SetCycleMode(1);
  // Inside 3..180, so the value would also survive Validate.
  d.SetCycleTime(45);
  d.SetScreenStart(18);
  d.SetLineWidth(5);
  d.SetShowSymbolID(1);
  d.SetFontSize(14);
  // A face name outside ASCII makes the round trip cover such text as well.
  d.SetTextFontFace(ACP("新細明體"));
  d.SetDigitFontFace("Arial");
  d.m_nUseUserFont = 1;
  d.m_nUseUserList = 1;
  d.m_nUseUserSymbol = 1;
}

TEST(MultiChartModeData, DefaultsAndEveryFieldRoundTrip) {
  CMultiChartModeData fresh;
  EXPECT_EQ(12, fresh.GetPaneMode());
  const std::map<std::string, std::string> defaults = Fields(fresh);
  EXPECT_EQ("3", defaults.at("Col"));
  EXPECT_EQ("3", defaults.at("Row"));
  EXPECT_EQ("3", defaults.at("CycleTime"));
  EXPECT_EQ("2", defaults.at("LineWidth"));
  EXPECT_EQ("0", defaults.at("ShowSymbolID"));

  CMultiChartModeData d;
  SetEveryField(d);
  // Without this the fonts, the list and both symbols would be left out of the XML, and the
  // comparison below would fail.
  d.SetInitialized(1);
  CMultiChartModeData back;
  LoadXml(back, SaveXml(d));
  EXPECT_EQ(Fields(d), Fields(back));

  // A reload replaces every field.
  CMultiChartModeData empty;
  // back still holds every changed value, so an element without keys has to reset them, not merely
  // leave them alone.
  LoadXml(back, "<Mode Index='12'/>");
  std::map<std::string, std::string> reloaded = Fields(back), fresh2 = Fields(empty);
  // The two face names are left out of this comparison, which therefore says nothing about them.
  // The font size stays in.
  reloaded.erase("TextFontFace");
  reloaded.erase("DigitFontFace");
  fresh2.erase("TextFontFace");
  fresh2.erase("DigitFontFace");
  EXPECT_EQ(fresh2, reloaded);
}

TEST(MultiChartModeData, AnObjectWithoutSettingsLeavesOutFontsListAndSymbols) {
  CMultiChartModeData d;
  SetEveryField(d);
  const std::string xml = SaveXml(d).GetString();
  for (const char* key : {"FontSize", "TextFontFace", "ListID", "MarkID", "SymbolID"}) {
    // The leading space matters: ShowSymbolID is written even here, and a search for "SymbolID="
    // alone would find it inside that name.
    EXPECT_EQ(std::string::npos, xml.find(" " + std::string(key) + "=")) << key;
  }
  // These keys do not depend on initialisation, so they must appear even now.
  for (const char* key : {"LockSymbol", "Col", "Row", "CycleTime", "ScreenStart", "UseUserSymbol"}) {
    EXPECT_NE(std::string::npos, xml.find(" " + std::string(key) + "=")) << key;
  }
}

TEST(MultiChartModeData, CopyValuesLeavesTheFlagWords) {
  CMultiChartModeData d, copy;
  SetEveryField(d);
  copy.CopyValues(d);
  std::map<std::string, std::string> a = Fields(d), b = Fields(copy);
  // The source has all three flags set to 1, and the copy keeps its own zeros. The entry is then
  // dropped from both maps so that the rest can be compared.
  EXPECT_EQ("000", b.at("UseUser"));
  a.erase("UseUser");
  b.erase("UseUser");
  EXPECT_EQ(a, b);
  // Copying an object onto itself must leave its values intact, here the 4 columns.
  copy.CopyValues(copy);
  EXPECT_EQ(4, copy.GetCol());
}

TEST(MultiChartModeData, ParameterStringAndValidate) {
  struct Case {
    const char* param;
    int col, row;  // after Validate
  };
  // Each row stops the parser at a different point. ";MC,5" and ";MC,2," set only the columns, and
  // the rows keep their default 3. ";MC," and ";MC" set nothing, and neither does the foreign
  // prefix XY. ";MC,9,0" stores both numbers, and only Validate turns them into 3 and 3.
  const Case cases[] = {
      {";MC,4,2", 4, 2}, {";MC,5", 5, 3}, {";MC,", 3, 3}, {";MC,9,0", 3, 3},
      {";XY,4,2", 3, 3}, {";MC", 3, 3},   {";MC,2,", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    CMultiChartModeData d;
    // The text after the semicolon is what reaches SetExtraParam, which expects it to start with
    // MC.
    d.SetParamString(c.param, FALSE);
    d.Validate();
    EXPECT_EQ(c.col, d.GetCol());
    EXPECT_EQ(c.row, d.GetRow());
  }
  CMultiChartModeData d;
  // Above the limit of 180, so Validate falls back to 3.
  d.SetCycleTime(500);
  d.Validate();
  EXPECT_EQ(3, d.GetCycleTime());
  // Here the list part comes before the semicolon. Only the text after the bar is used, and the x
  // is ignored.
  d.SetParamString("x|1,L9;", FALSE);
  EXPECT_STREQ("1,L9", d.GetListID(FALSE)->ToString());
  // An empty symbol is refused even when unknown ones are accepted.
  EXPECT_FALSE(d.SetSymbolID("", TRUE, FALSE));
}

}  // namespace
