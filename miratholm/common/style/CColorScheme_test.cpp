/*
 * Checks the colour scheme both on the shipped colour resource and on small ones written to a
 * temporary folder, with a fake paint host supplying symbol categories and field colours. The
 * built-in set is static and outlives each test, so tests that need the shipped colours load
 * resource 141 again first. The contrast tests compare colours of one loaded style at a time, and
 * the override test needs no resource at all.
 */
#include "miratholm/common/style/CColorScheme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/resstrings.h"

namespace {

// Symbols with category values, as the stock manager's symbol table would give them.
class CategoryHost : public IPaintHost {
 public:
  // "1101.TW" is found but has a value outside 1 to 6, and unknown symbols are not found at all;
  // the two reach the fallback colour by different conditions.
  BOOL LookUpSymbolValue(int kind, const CString& symbol, const CString&, long* out) override {
    if (kind != 172) return FALSE;
    if (symbol == "2330.TW") *out = 3;
    else if (symbol == "1101.TW") *out = 7;
    else return FALSE;
    return TRUE;
  }
  CString GetFieldColorText() override { return "-1,-2,255,-3"; }
};

// A resource folder of the test's own, holding a colour resource the test writes.
class ResourceDir {
 public:
  // mkdtemp replaces the X characters in place, which is why tmpl is a writable string. The folder
  // set is "strings" because the loader looks for "xml" beside it, not inside it.
  ResourceDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "colorsetXXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir_ + "/strings");
    std::filesystem::create_directories(dir_ + "/xml");
    SetResourceFolder((dir_ + "/strings").c_str());
  }
  // The resource folder is reset before the directory is removed, as later tests look up the
  // shipped resource through the same setting.
  ~ResourceDir() {
    SetResourceFolder(nullptr);
    std::filesystem::remove_all(dir_);
  }
  // Each call replaces the previous resource, and the temporary stream is closed before the
  // statement ends, so the next load reads the full text.
  void Write(const std::string& xml) { std::ofstream(dir_ + "/xml/141.xml") << xml; }

 private:
  std::string dir_;
};

TEST(ColorScheme, ShippedResourceFillsAllThreeStylesWithDistinctLooks) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  COLORREF background[3], text[3];
  for (int style = 0; style < 3; ++style) {
    SCOPED_TRACE(style);
    // A zero can mean black or an id the resource never set; GetColorOfStyle does not tell them
    // apart, so the test allows some zeros instead of none.
    int missing = 0;
    for (int id = 0; id < kColorCount; ++id)
      if (id != 370 && id != 382 && scheme.GetColorOfStyle(id, style) == 0 && id != 20 && id != 50 && id != 58 &&
          id != 301 && id != 436)
        ++missing;  // black is a colour of the dark styles' backgrounds only
    EXPECT_LT(missing, 60);
    scheme.LoadStyle(style);
    EXPECT_EQ(0u, scheme.GetColor(370));
    EXPECT_NE(scheme.GetColor(28), scheme.GetColor(29));
    EXPECT_NE(scheme.GetColor(20), scheme.GetColor(21));
    CString css, css2;
    scheme.GetBlockText(css);
    scheme.GetBlockText2(css2);
    EXPECT_NE(-1, css.Find("[FONTSIZE_NORMAL]"));
    EXPECT_FALSE(css2.IsEmpty());
    background[style] = scheme.GetColor(20);
    text[style] = scheme.GetColor(21);
    // If the palette were missing the array would stay all zero, and the comparison of its two
    // ends below would fail.
    COLORREF palette[64] = {};
    scheme.LoadSymbolColors(64, palette, style);
    EXPECT_NE(palette[0], palette[63]);
  }
  EXPECT_NE(background[0], background[1]);
  EXPECT_NE(text[0], text[2]);
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(COLORREF c) {
  // Undoes the gamma curve of one component, from 0..255 to a linear 0..1, before the three are
  // weighted.
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}
double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The cursor row is shown by its mark alone (colour 57 on the row's background, 58 on even rows
// and 20 on odd ones): in every style the mark reads as plainly as text does.
TEST(ColorScheme, TheCursorMarkStandsOutOnEveryRowBackground) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  for (int style = 0; style < 3; ++style) {
    scheme.LoadStyle(style);
    for (int background : {20, 58})
      EXPECT_GE(Contrast(scheme.GetColor(57), scheme.GetColor(background)), 4.5)
          << "style " << style << ", background " << background;
  }
}

// A drawing tool's default line colour (261..272 by tool, 280 rectangle, 281 circle) shows on the
// chart's plot colour (41) in every style.
TEST(ColorScheme, TheDrawingToolsLinesShowOnTheChart) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  for (int style = 0; style < 3; ++style) {
    scheme.LoadStyle(style);
    for (int id : {261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 280, 281})
      EXPECT_GE(Contrast(scheme.GetColor(id), scheme.GetColor(41)), 3.0) << "style " << style << ", colour " << id;
  }
}

TEST(ColorScheme, LoaderSkipsBadNodesAndKeepsTextsOutOfTheTable) {
  ResourceDir dir;
  // Each node tries one rule: a repeated id, a component above 255, a colour without B, block text
  // as an attribute (its R, G and B ignored) and as a child element, an id one past the end, and a
  // style one past the end. In the palette, the third child says 5 where its position is 2, and
  // the last has the wrong element name.
  dir.Write(R"X(<Result>
    <Colorset style="1">
      <color ID="21" R="1" G="2" B="3"/>
      <color ID="21" R="4" G="5" B="262"/>
      <color ID="28" R="9" G="9"/>
      <color ID="370" BlockData="body{}" R="1" G="1" B="1"/>
      <color ID="382"><BlockData>p{}</BlockData></color>
      <color ID="619" R="1" G="1" B="1"/>
    </Colorset>
    <Colorset style="3"><color ID="21" R="7" G="7" B="7"/></Colorset>
    <SelectSymbolColor>
      <L0><Color List="0" RGB="(1,2,3)"/><Color List="1" RGB="(4,5,6)"/><Color List="5" RGB="(9,9,9)"/>
          <Color List="3" RGB="(7,8,9)"/><Other List="4" RGB="(1,1,1)"/></L0>
    </SelectSymbolColor>
  </Result>)X");
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(141));
  CColorScheme scheme;
  scheme.SetStyle(1);
  scheme.LoadStyle(1);
  EXPECT_EQ(RGB(4, 5, 6), scheme.GetColor(21));  // the later node wins, components modulo 256
  EXPECT_EQ(0u, scheme.GetColor(370));
  EXPECT_EQ(0u, scheme.GetColor(-1));
  EXPECT_EQ(0u, scheme.GetColor(619));
  EXPECT_EQ(0u, scheme.GetColorOfStyle(21, 3));
  // -1 reads the active table, here the copy of style 1.
  EXPECT_EQ(RGB(4, 5, 6), scheme.GetColorOfStyle(21, -1));
  CString css, css2;
  scheme.GetBlockText(css);
  scheme.GetBlockText2(css2);
  EXPECT_STREQ("body{}", css);
  EXPECT_STREQ("p{}", css2);

  // 0xAA marks entries that were not written: with a count of 3 the fourth must keep it.
  COLORREF out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  scheme.LoadSymbolColors(3, out, 0);
  EXPECT_EQ(RGB(1, 2, 3), out[0]);
  EXPECT_EQ(RGB(4, 5, 6), out[1]);
  EXPECT_EQ(RGB(7, 8, 9), out[2]);  // the third child names the wrong position: skipped
  EXPECT_EQ(0xAAu, out[3]);
  // The resource has a single palette, so index 1 runs off the list and nothing is written.
  COLORREF untouched[1] = {0xAA};
  scheme.LoadSymbolColors(1, untouched, 1);
  EXPECT_EQ(0xAAu, untouched[0]);

  dir.Write("<Result/>");
  EXPECT_FALSE(CColorScheme::LoadColorsetResource(141));  // and the set keeps what it held
  // A new scheme has to copy from the shared set, so its colour shows that the set itself survived
  // the failed load, not just the first scheme's copy.
  CColorScheme again;
  again.LoadStyle(1);
  EXPECT_EQ(RGB(4, 5, 6), again.GetColor(21));
  dir.Write("not xml <");
  EXPECT_FALSE(CColorScheme::LoadColorsetResource(141));
}

TEST(ColorScheme, OverrideChangesTheEffectiveStyleButNotTheCursors) {
  CColorScheme s;
  // The third row shows that any non-zero override style counts as 2. The last shows that GetStyle
  // returns an unknown chosen style as it is, while the id lookups fall back to their last value.
  struct Case {
    int chosen, override, overrideStyle, style, cursor, cursor2, resource;
  } cases[] = {
      {1, FALSE, 0, 1, 993, 997, 12030}, {1, TRUE, 0, 0, 993, 997, 12030}, {0, TRUE, 5, 2, 992, 996, 101},
      {2, FALSE, 0, 2, 994, 998, 12060}, {7, FALSE, 0, 7, 994, 998, 12060},
  };
  for (const Case& c : cases) {
    s.SetStyle(c.chosen);
    s.SetOverride(c.override);
    s.SetOverrideStyle(c.overrideStyle);
    EXPECT_EQ(c.style, s.GetStyle()) << c.chosen;
    EXPECT_EQ(c.cursor, s.GetStyleCursorId());
    EXPECT_EQ(c.cursor2, s.GetStyleCursorId2());
    EXPECT_EQ(c.resource, s.GetStyleResourceId());
  }
}

TEST(ColorScheme, CategoriesAndListsComeFromTheHostAndTheCategoryTable) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CategoryHost host;
  // The host must be in place before LoadStyle, which reads the field and symbol lists from it.
  SetPaintHost(&host);
  CStockKey::AddInfoData(6);
  CPtrArray* table = CStockKey::GetInfoArray(6);
  // The first column of a row is the category code as text; FindSymbolCategory formats its number
  // the same way to look it up.
  auto* row = new CStringArray;
  row->Add("17");
  table->Add(row);
  CColorScheme scheme;
  scheme.SetStyle(1);
  scheme.LoadStyle(1);
  // Category 3 starts at id 410 and style 1 is added.
  EXPECT_EQ(scheme.GetColor(411), scheme.GetSymbolCategoryColor("2330.TW"));
  EXPECT_EQ(scheme.GetColor(24), scheme.GetSymbolCategoryColor("1101.TW"));  // value above 6
  EXPECT_EQ(scheme.GetColor(24), scheme.GetSymbolCategoryColor("9999.TW"));
  // Here both the id offset and the table come from style 2, although style 1 is the loaded one.
  EXPECT_EQ(scheme.GetColorOfStyle(412, 2), scheme.GetSymbolCategoryColorOfStyle("2330.TW", 2));
  // Starts at a value neither lookup gives, so the 0 of the hit and the -1 of the miss are both
  // seen to be written.
  int pos = 5;
  EXPECT_TRUE(scheme.FindSymbolCategory(17, &pos));
  EXPECT_EQ(0, pos);
  EXPECT_FALSE(scheme.FindSymbolCategory(18, &pos));
  EXPECT_EQ(-1, pos);
  CUIntArray* fields = scheme.GetFieldColorList();
  ASSERT_EQ(4, fields->GetSize());
  EXPECT_EQ(-2, static_cast<int>(fields->GetAt(1)));
  EXPECT_EQ(255u, fields->GetAt(2));
  // The host is a local of this test, so the installed pointer must not outlive it.
  SetPaintHost(nullptr);
  CStockKey::RemoveInfoData(6);
}

}  // namespace
