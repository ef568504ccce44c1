#include "platform/gdi/fontengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/fontmap.h"

namespace {

std::shared_ptr<FontInstance> Make(const char* family, int height, int weight = 400, int width = 0,
                                   int escapement = 0, bool marlett = false) {
  FontSpec s;
  s.family = family;
  s.height = height;
  s.weight = weight;
  s.width = width;
  s.escapement = escapement;
  s.marlett = marlett;
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  return FontEngine::Realize(s);
}

int Ink(const FontGlyph& g) {
  int n = 0;
  for (int i = 0; i < g.width * g.height; ++i) n += g.mask[i] > 127;
  return n;
}

TEST(FontEngine, HeightRulesAndLeading) {
  struct Case {
    const char* family;
    int height;
  } cases[] = {{"AR PL UMing TW", -12}, {"AR PL UMing TW", -16}, {"AR PL UMing TW", 20},
               {"Liberation Sans", -13}, {"Liberation Sans", 16}, {"Noto Sans CJK TC", -15}};
  for (const Case& c : cases) {
    auto f = Make(c.family, c.height);
    ASSERT_TRUE(f) << c.family;
    const FontMetrics& m = f->Metrics();
    EXPECT_EQ(m.family, c.family);
    EXPECT_EQ(m.height, m.ascent + m.descent) << c.family << c.height;
    EXPECT_EQ(m.internal_leading, m.height - m.em) << c.family << c.height;
    if (c.height < 0) {
      EXPECT_EQ(m.em, -c.height) << c.family;
    } else {
      EXPECT_EQ(m.height, c.height) << c.family;
    }
  }
  // The Ming face carries no leading; the Noto face a lot (callers trim it by hand).
  EXPECT_EQ(Make("AR PL UMing TW", -16)->Metrics().internal_leading, 0);
  EXPECT_GE(Make("Noto Sans CJK TC", -15)->Metrics().internal_leading, 5);
}

TEST(FontEngine, CjkCellsAndFallback) {
  auto ming = Make("AR PL UMing TW", -16);
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  EXPECT_TRUE(ming->Metrics().cjk);
  EXPECT_EQ(ming->Metrics().ave_char_width, 8);
  EXPECT_EQ(ming->Advance(U'國'), 16);
  EXPECT_EQ(ming->Advance(U'A'), 8);
  EXPECT_GT(Ink(ming->Glyph(U'國')), 20);
  // The warm cache hands back the same glyph.
  EXPECT_EQ(&ming->Glyph(U'國'), &ming->Glyph(U'國'));

  auto sans = FontEngine::Realize(FontSpec{"Liberation Sans", false, -16});
  ASSERT_TRUE(sans);
  EXPECT_FALSE(sans->Metrics().cjk);
  EXPECT_EQ(sans->FaceIndexFor(U'A'), 0);
  EXPECT_GT(sans->FaceIndexFor(U'國'), 0);  // drawn by a CJK face behind it
  EXPECT_EQ(sans->Advance(U'國'), 16);
  EXPECT_GT(Ink(sans->Glyph(U'國')), 20);
}

// The faces are read as glyphs are asked for, never mapped into the process: a mapped CJK font
// file would end up mostly resident.
TEST(FontEngine, FontFilesAreReadNotMapped) {
  auto ming = Make("AR PL UMing TW", -16);
  auto noto = Make("Noto Sans CJK TC", -15, 700);
  auto latin = Make("Liberation Sans", -13);
  ASSERT_TRUE(ming && noto && latin);
  {
    std::lock_guard<std::mutex> lock(FontEngine::Mutex());
    for (char32_t c : std::u32string(U"國泰金融股價Ag9")) {
      EXPECT_GT(Ink(ming->Glyph(c)), 0) << static_cast<unsigned>(c);
      EXPECT_GT(Ink(noto->Glyph(c)), 0) << static_cast<unsigned>(c);
    }
    EXPECT_GT(Ink(latin->Glyph(U'W')), 0);
  }
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    for (const char* ext : {".ttf", ".ttc", ".otf", ".otc"})
      EXPECT_FALSE(line.size() > 4 && line.compare(line.size() - 4, 4, ext) == 0) << line;
}

// The font files this process holds open, by name (each face opened keeps its file open).
std::vector<std::string> OpenFontFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(e.path(), ec).filename().string();
    if (!ec && target.find(".tt") != std::string::npos) files.push_back(target);
  }
  return files;
}

// A character the primary face lacks opens the fallback faces in their order only as far as the
// first that has it, not every one; in a process of its own, so that no face is open before.
TEST(FontEngineDeathTest, FallbackFacesOpenOnlyAsFarAsACharacterNeedsThem) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto ming = Make("AR PL UMing TW", -16);
        int bad = ming ? 0 : 1;
        if (ming) {
          std::lock_guard<std::mutex> lock(FontEngine::Mutex());
          if (Ink(ming->Glyph(U'\u3402')) == 0) bad |= 2;  // not in the Ming face: the Noto face's
        }
        const std::vector<std::string> open = OpenFontFiles();
        auto count = [&](const char* name) { return std::count(open.begin(), open.end(), std::string(name)); };
        if (count("uming.ttc") != 1) bad |= 4;              // the Ming face, not its simplified one
        if (count("NotoSansCJK-Regular.ttc") != 1) bad |= 8;  // the traditional face alone
        if (count("DejaVuSans.ttf") != 0 || count("LiberationSans-Regular.ttf") != 0) bad |= 16;
        for (const std::string& f : open) std::fprintf(stderr, "open: %s\n", f.c_str());
        std::exit(bad);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FontEngine, StylesWidthAndRotation) {
  auto regular = Make("AR PL UMing TW", -16);
  auto bold = Make("AR PL UMing TW", -16, 700);
  auto narrow = Make("AR PL UMing TW", 20, 400, 6);
  auto up = Make("Liberation Sans", -20, 400, 0, 900);
  auto flat = Make("Liberation Sans", -20);
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  // The Ming face has no bold: it is emboldened, one pixel wider per glyph.
  EXPECT_TRUE(bold->Metrics().synthetic_bold);
  EXPECT_EQ(bold->Advance(U'國'), regular->Advance(U'國') + 1);
  EXPECT_GT(Ink(bold->Glyph(U'國')), Ink(regular->Glyph(U'國')));
  // lfWidth asks for the average width: a CJK face's half-width cell.
  EXPECT_EQ(narrow->Metrics().ave_char_width, 6);
  EXPECT_EQ(narrow->Advance(U'國'), 12);
  // Text turned by 90 degrees counter-clockwise: 'l' lies on its side, its stem pointing left
  // of the pen and above the baseline; its advance is unchanged.
  const FontGlyph& lf = flat->Glyph(U'l');
  const FontGlyph& lu = up->Glyph(U'l');
  EXPECT_GT(lf.height, lf.width * 3);
  EXPECT_GT(lu.width, lu.height * 3);
  EXPECT_LE(lu.top + lu.height, 1);
  EXPECT_LE(lu.left + lu.width, 1);
  EXPECT_EQ(lu.advance, lf.advance);
}

// Pixels of a glyph that are neither ink nor paper (anti-aliased edges).
int Grey(const FontGlyph& g) {
  int n = 0;
  for (int i = 0; i < g.width * g.height; ++i) n += g.mask[i] != 0 && g.mask[i] != 255;
  return n;
}

// A bold font of a face name is drawn from the faces of its regular font (its own bold where the
// family has one, else the regular face thickened): the same families for Chinese and Latin text,
// the regular's embedded bitmaps kept, and every glyph darker and no narrower, never greyer.
TEST(FontEngine, BoldKeepsTheFacesOfTheRegular) {
  const char* names[] = {"新細明體", "細明體", "標楷體", "微軟正黑體", "Arial"};
  for (const char* name : names) {
    const char* mapped = FontMapLookup(name, 950);
    ASSERT_NE(mapped, nullptr) << name;
    for (int height : {-12, -16, -20}) {
      FontSpec spec;
      spec.family = mapped;
      if (const char* latin = FontMapLatinFamily(name)) spec.latin_family = latin;
      spec.height = height;
      spec.code_page = 950;
      std::lock_guard<std::mutex> lock(FontEngine::Mutex());
      auto regular = FontEngine::Realize(spec);
      spec.weight = 700;
      auto bold = FontEngine::Realize(spec);
      ASSERT_TRUE(regular && bold) << name;
      EXPECT_EQ(bold->Metrics().family, regular->Metrics().family) << name << height;
      EXPECT_EQ(bold->UsesEmbeddedBitmaps(), regular->UsesEmbeddedBitmaps()) << name << height;
      for (char32_t c : {U'國', U'A', U'2'}) {
        EXPECT_EQ(bold->FamilyFor(c), regular->FamilyFor(c)) << name << height << " U+" << (unsigned)c;
        const FontGlyph& r = regular->Glyph(c);
        const FontGlyph& b = bold->Glyph(c);
        EXPECT_GT(Ink(b), Ink(r)) << name << height << " U+" << (unsigned)c;
        EXPECT_GE(b.advance, r.advance) << name << height << " U+" << (unsigned)c;
        if (Grey(r) == 0) {
          EXPECT_EQ(Grey(b), 0) << name << height << " U+" << (unsigned)c;
        }
      }
    }
  }
}

TEST(FontEngine, MarlettGlyphsAreOurs) {
  auto m = Make("Marlett", 12, 400, 0, 0, true);
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  EXPECT_EQ(m->Metrics().height, 12);
  for (char32_t c : {U'0', U'1', U'2', U'r', U'a', U'6'}) {
    const FontGlyph& g = m->Glyph(c);
    EXPECT_EQ(g.advance, 12);
    ASSERT_EQ(g.width, 12);
    EXPECT_GT(Ink(g), 4) << (char)c;
  }
  EXPECT_EQ(m->Glyph(U'Z').mask, nullptr);
  // Minimise is a bar at the foot of the cell; close has ink at its centre.
  const FontGlyph& min = m->Glyph(U'0');
  int top_ink = 0;
  for (int i = 0; i < 12 * 6; ++i) top_ink += min.mask[i] != 0;
  EXPECT_EQ(top_ink, 0);
  EXPECT_GT(m->Glyph(U'r').mask[6 * 12 + 6], 127);
}

TEST(FontMap, TableLookups) {
  struct Case {
    const char* name;
    unsigned cp;
    const char* family;
  } cases[] = {
      {"新細明體", 950, "AR PL UMing TW"}, {"細明體", 950, "AR PL UMing TW"},
      {"pmingliu", 950, "AR PL UMing TW"}, {"標楷體", 950, "AR PL UKai TW"},
      {"DFKai-SB", 950, "AR PL UKai TW"},  {"微軟正黑體", 950, "Noto Sans CJK TC"},
      {"Arial", 950, "Liberation Sans"},   {"Times New Roman", 950, "Liberation Serif"},
      {"Courier New", 950, "Liberation Mono"}, {"MS Sans Serif", 950, "Liberation Sans"},
      {"System", 950, "Liberation Sans"},  {"宋体", 936, "AR PL UMing CN"},
      {"黑体", 936, "Noto Sans CJK SC"},   {"", 950, "AR PL UMing TW"},
      {"", 936, "AR PL UMing CN"},         {"DejaVu Sans", 950, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = FontMapLookup(c.name, c.cp);
    if (!c.family) {
      EXPECT_EQ(got, nullptr) << c.name;
    } else {
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.family) << c.name;
    }
  }
  EXPECT_TRUE(FontMapIsMarlett("marlett"));
  // Every family the table names is installed.
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  for (const FontMapEntry& e : FontMapEntries()) EXPECT_TRUE(FontEngine::HasFamily(e.family)) << e.family;
}

}  // namespace
