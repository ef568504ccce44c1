// The font engine: installed faces found through fontconfig, glyphs rasterised by FreeType into
// 8-bit coverage masks and kept per realised font.
//
// A realised font (FontInstance) is one face at one pixel size, style and rotation, with the
// faces tried for characters the chosen face lacks (a CJK face behind a Latin one, fontconfig's
// choice after that). Glyphs are rendered once and kept; drawing with a warm cache costs one
// table read per character, no allocation and no fontconfig call.
//
// Threads: every call on the engine and on its instances needs FontEngine::Mutex() held. GDI
// text calls take it once per call, not per character.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One rendered glyph. The mask is `width` x `height` coverage bytes (0 = none, 255 = full),
// rows `width` bytes apart; it stays valid as long as its instance lives.
struct FontGlyph {
  const uint8_t* mask = nullptr;
  int16_t left = 0;     // mask's left column, relative to the pen position
  int16_t top = 0;      // mask's top row, relative to the baseline (y grows downward)
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t advance = 0;  // horizontal advance of the upright glyph, in pixels
};

// Metrics of a realised font in device pixels, following Windows' rules: height = ascent +
// descent; internal leading = height - em; the underline and strike-out are given as the top
// row (relative to the baseline, y downward) and thickness of the bar.
struct FontMetrics {
  int em = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int underline_top = 0;
  int underline_thickness = 1;
  int strikeout_top = 0;
  int strikeout_thickness = 1;
  bool cjk = false;          // the face carries Chinese (or other CJK) code pages
  bool fixed_pitch = false;
  bool serif = false;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
  std::string family;        // the installed family actually used (UTF-8)
};

// What to realise, in device pixels. `height` follows LOGFONT: negative = em size, positive =
// cell height (ascent + descent), 0 = default size.
struct FontSpec {
  std::string family;        // installed family (UTF-8), usually from the face map
  bool marlett = false;      // draw our own Marlett glyphs instead of a face
  int height = 0;
  int width = 0;             // average character width; 0 = the face's own proportions
  int weight = 400;          // FW_* value
  bool italic = false;
  int escapement = 0;        // tenths of a degree, counter-clockwise
  bool mono = false;         // 1-bit glyphs (non-anti-aliased quality)
  unsigned code_page = 950;  // chooses the CJK fallback faces
  std::string latin_family;  // when set: the family Latin characters are drawn from
};

class FontFile;

class FontInstance {
 public:
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;
  ~FontInstance();

  const FontMetrics& Metrics() const { return metrics_; }
  int Escapement() const { return escapement_; }

  // The glyph for a character; characters no face has get the primary face's missing-glyph
  // box. Never fails; rendering happens on the first request only.
  const FontGlyph& Glyph(char32_t c) {
    if (c < 256) {
      if (const FontGlyph* g = latin_[c]) return *g;
    } else if (const FontGlyph* g = FindHashed(c)) {
      return *g;
    }
    return Load(c);
  }
  int Advance(char32_t c) { return Glyph(c).advance; }

  // Which face (index into the fallback chain, 0 = primary) renders a character; for tests.
  int FaceIndexFor(char32_t c);
  // The family of that face (UTF-8); for tests.
  std::string FamilyFor(char32_t c);
  // Whether the primary face draws from its embedded bitmaps at this size; for tests.
  bool UsesEmbeddedBitmaps() const { return bitmaps_; }

  // Where a character's glyph comes from, so that another renderer (the PDF of a printed page)
  // draws the same glyph: the font file and the face's index in it, the glyph's index in that
  // face, and the styles this instance makes up for a face without them. False for our own
  // Marlett glyphs and for a character no face has.
  struct GlyphSource {
    const std::string* path = nullptr;
    int face_index = 0;
    unsigned glyph = 0;
    bool embolden = false;
    bool oblique = false;
  };
  bool Source(char32_t c, GlyphSource* out);
  // The pixel size the glyphs are drawn at (across and down).
  int PpemX() const { return ppem_x_; }
  int PpemY() const { return ppem_y_; }

  // Runs of glyphs drawn again and again (the cells of a grid) composed into one coverage mask
  // each, kept with the realisation (textinternal.cpp); used with the engine's lock held.
  struct RunCache;
  RunCache& Runs();

 private:
  friend class FontEngine;
  FontInstance() = default;

  struct Face {
    FontFile* file = nullptr;
    void* size = nullptr;   // FT_Size of this instance on that face, made on first use
    bool embolden = false;  // bold asked for and the face has no bold of its own
    bool oblique = false;   // italic asked for and the face has no italic of its own
  };
  struct Slot {
    char32_t key = 0;
    const FontGlyph* glyph = nullptr;
  };

  const FontGlyph* FindHashed(char32_t c) const {
    if (slots_.empty()) return nullptr;
    size_t mask = slots_.size() - 1;
    for (size_t i = (c * 2654435761u) & mask;; i = (i + 1) & mask) {
      if (slots_[i].key == c) return slots_[i].glyph;
      if (slots_[i].key == 0) return nullptr;
    }
  }
  const FontGlyph& Load(char32_t c);
  void Insert(char32_t c, const FontGlyph* g);
  uint8_t* AllocMask(size_t bytes);
  bool RenderFromFace(size_t face_index, unsigned glyph_index, FontGlyph* out);
  int FindFaceFor(char32_t c);
  bool AddFace(FontFile* file);
  // Adds the next fallback face not tried yet (the code page's CJK faces, then two Latin ones);
  // false once every one was tried.
  bool ResolveNextFallback();
  bool ActivateFace(size_t face_index);

  FontMetrics metrics_;
  int escapement_ = 0;
  bool marlett_ = false;
  bool mono_ = false;
  // The primary face has an embedded bitmap strike at this size and fontconfig lets it be used:
  // its glyphs come from the strike and every face's glyphs are drawn without smoothing, as
  // Windows draws such a font.
  bool bitmaps_ = false;
  int latin_face_ = -1;  // index of the face Latin characters come from, -1 for none
  bool bold_ = false;
  bool italic_ = false;
  int ppem_x_ = 0;
  int ppem_y_ = 0;
  unsigned code_page_ = 950;
  size_t next_fallback_ = 0;  // the fallback faces tried so far
  std::vector<Face> faces_;
  std::vector<char32_t> fontconfig_misses_;  // characters fontconfig had no face for
  const FontGlyph* latin_[256] = {};
  std::vector<Slot> slots_;
  size_t slot_count_ = 0;
  std::deque<FontGlyph> glyphs_;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  uint8_t* block_ = nullptr;  // the block small masks are cut from
  size_t block_used_ = 0;
  struct RunCacheDeleter {
    void operator()(RunCache* c) const;
  };
  std::unique_ptr<RunCache, RunCacheDeleter> runs_;
};

// One family as font enumeration lists it.
struct FontFamilyInfo {
  std::string family;  // UTF-8
  bool scalable = true;
  bool fixed_pitch = false;
  bool cjk = false;
};

class FontEngine {
 public:
  static std::mutex& Mutex();

  // The realised font for a spec; instances are shared and kept for reuse after their last
  // user lets go (Windows keeps realisations too), up to a bound. Null only when FreeType
  // cannot start or no face at all can be found.
  static std::shared_ptr<FontInstance> Realize(const FontSpec& spec);

  // Installed scalable families (fontconfig), each name once, sorted.
  static const std::vector<FontFamilyInfo>& Families();

  // Whether fontconfig has a family of exactly this name (ASCII case ignored).
  static bool HasFamily(const std::string& family_utf8);

  // Drops the cached family list, so that fonts added to fontconfig since are seen.
  static void ForgetFamilies();
};
