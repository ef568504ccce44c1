#include "platform/gdi/fontengine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

#include "platform/gdi/fontmap.h"
#include "platform/gdi/fontmarlett.h"

// One face of an installed font file, opened on first use and kept open for the process.
class FontFile {
 public:
  std::string path;
  int index = 0;
  std::string family;
  bool bold = false;    // the face itself is bold
  bool italic = false;  // the face itself is italic or oblique
  FT_Face face = nullptr;
  bool cjk = false;
};

namespace {

constexpr int kMaxEm = 1024;              // bigger requests are drawn at this size
constexpr size_t kKeptInstances = 128;    // realisations kept after their last user
constexpr double kItalicShear = 0.21;     // slant of synthetic italics (about 12 degrees)
constexpr size_t kBlockBytes = 64 * 1024;

struct Engine {
  FT_Library lib = nullptr;
  bool started = false;
  bool failed = false;
  std::unordered_map<std::string, std::unique_ptr<FontFile>> files;  // path#index -> face
  std::unordered_map<std::string, FontFile*> resolved;               // family/style -> face
  std::unordered_map<std::string, bool> bitmaps;                     // face@ppem -> strike allowed
  struct Kept {
    std::shared_ptr<FontInstance> instance;
    uint64_t used = 0;
  };
  std::unordered_map<std::string, Kept> instances;
  uint64_t clock = 0;
  bool families_loaded = false;
  std::vector<FontFamilyInfo> families;
};

// Never destroyed: fonts held by static objects elsewhere may outlive any destructor order.
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

bool Start() {
  Engine& e = TheEngine();
  if (e.started) return !e.failed;
  e.started = true;
  if (FT_Init_FreeType(&e.lib) != 0 || !FcInit()) {
    std::fprintf(stderr, "font engine: FreeType or fontconfig failed to start\n");
    e.failed = true;
  }
  return !e.failed;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// A font file is read as FreeType asks for its bytes, not mapped: of a mapped CJK font (some 20 MB)
// most ends up resident, as every glyph looked up maps the pages around it, where reads copy only
// the tables and the glyphs in use (and the glyphs drawn are cached above the face).
unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  const int fd = static_cast<int>(stream->descriptor.value);
  if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: 0 when it is inside the file
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

// FreeType calls this when the face goes, and when opening the face failed.
void CloseFontStream(FT_Stream stream) {
  ::close(static_cast<int>(stream->descriptor.value));
  delete stream;
}

FT_Error OpenFace(FT_Library lib, const char* path, int index, FT_Face* face) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FT_Err_Cannot_Open_Resource;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->descriptor.value = fd;
  stream->pathname.pointer = nullptr;
  stream->read = ReadFontStream;
  stream->close = CloseFontStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(lib, &args, index, face);
}

FontFile* OpenFile(const char* path, int index) {
  Engine& e = TheEngine();
  std::string key = std::string(path) + "#" + std::to_string(index);
  auto it = e.files.find(key);
  if (it != e.files.end()) return it->second.get();
  auto file = std::make_unique<FontFile>();
  file->path = path;
  file->index = index;
  if (OpenFace(e.lib, path, index, &file->face) != 0) {
    e.files[key] = nullptr;
    return nullptr;
  }
  // Select a Unicode character map; FreeType does so by default for most faces.
  if (!file->face->charmap) FT_Select_Charmap(file->face, FT_ENCODING_UNICODE);
  if (auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(file->face, FT_SFNT_OS2)) {
    // Code-page bits 17-20: Japanese, simplified Chinese, Korean, traditional Chinese.
    file->cjk = (os2->ulCodePageRange1 & (0xFul << 17)) != 0;
    file->bold = os2->usWeightClass >= 600;
  }
  file->bold = file->bold || (file->face->style_flags & FT_STYLE_FLAG_BOLD);
  file->italic = (file->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  file->family = file->face->family_name ? file->face->family_name : "";
  FontFile* raw = file.get();
  e.files[key] = std::move(file);
  return raw;
}

// Fills a fontconfig pattern's result into a face.
FontFile* FileFromPattern(FcPattern* m) {
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(m, FC_FILE, 0, &path) != FcResultMatch) return nullptr;
  FcPatternGetInteger(m, FC_INDEX, 0, &index);
  FontFile* f = OpenFile((const char*)path, index);
  if (!f) return nullptr;
  return f;
}

FcPattern* StylePattern(bool bold, bool italic) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  return p;
}

// The installed face for a family and style: fontconfig's best match, which is the family itself
// when installed and its nearest stand-in otherwise.
FontFile* Resolve(const std::string& family, bool bold, bool italic) {
  Engine& e = TheEngine();
  std::string key = family + (bold ? "\x01" "b" : "\x01" "r") + (italic ? "i" : "u");
  auto it = e.resolved.find(key);
  if (it != e.resolved.end()) return it->second;
  FcPattern* p = StylePattern(bold, italic);
  FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family.c_str());
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FontFile* f = m ? FileFromPattern(m) : nullptr;
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  e.resolved[key] = f;
  return f;
}

// The face of a font's style. A bold font keeps the family of its regular face: when the
// family's best bold match is another family (the family has no bold), the regular face is
// thickened instead, as Windows simulates bold, so bold text reads in the face of the text
// around it.
FontFile* ResolveStyled(const std::string& family, bool bold, bool italic) {
  FontFile* styled = Resolve(family, bold, italic);
  if (!bold) return styled;
  FontFile* regular = Resolve(family, false, italic);
  if (!styled || (regular && !EqualNoCase(styled->family, regular->family))) return regular;
  return styled;
}

// A face (other than those already tried) that has the character, or null.
FontFile* ResolveForChar(char32_t c, bool bold, bool italic) {
  FcPattern* p = StylePattern(bold, italic);
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, c);
  FcPatternAddCharSet(p, FC_CHARSET, cs);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
  FontFile* found = nullptr;
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) {
      FcCharSet* have = nullptr;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch) continue;
      if (!FcCharSetHasChar(have, c)) continue;
      FcPattern* m = FcFontRenderPrepare(nullptr, p, set->fonts[i]);
      if (m) {
        found = FileFromPattern(m);
        FcPatternDestroy(m);
      }
      if (found && FT_Get_Char_Index(found->face, c) == 0) found = nullptr;
    }
    FcFontSetDestroy(set);
  }
  FcCharSetDestroy(cs);
  FcPatternDestroy(p);
  return found;
}

int Round(double v) { return (int)std::lround(v); }

// Whether a face is drawn from an embedded bitmap strike at this pixel size: the face has one,
// and fontconfig's configuration for the face at that size allows embedded bitmaps (users and
// distributions turn them off per font or per size there).
bool BitmapsAllowed(FontFile* file, int ppem) {
  FT_Face face = file->face;
  bool strike = false;
  for (int i = 0; i < face->num_fixed_sizes; ++i)
    if ((face->available_sizes[i].y_ppem + 32) >> 6 == ppem) strike = true;
  if (!strike) return false;
  Engine& e = TheEngine();
  std::string key = file->path + "#" + std::to_string(file->index) + "@" + std::to_string(ppem);
  auto it = e.bitmaps.find(key);
  if (it != e.bitmaps.end()) return it->second;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, (const FcChar8*)file->family.c_str());
  FcPatternAddString(p, FC_FILE, (const FcChar8*)file->path.c_str());
  FcPatternAddDouble(p, FC_PIXEL_SIZE, ppem);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  bool allowed = false;
  if (FcPattern* m = FcFontMatch(nullptr, p, &r)) {
    FcBool embedded = FcTrue;
    if (FcPatternGetBool(m, FC_EMBEDDED_BITMAP, 0, &embedded) != FcResultMatch) embedded = FcTrue;
    allowed = embedded == FcTrue;
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  e.bitmaps[key] = allowed;
  return allowed;
}

}  // namespace

// --- FontInstance ---------------------------------------------------------------------------

FontInstance::~FontInstance() {
  for (Face& f : faces_)
    if (f.size) FT_Done_Size((FT_Size)f.size);
}

uint8_t* FontInstance::AllocMask(size_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes > kBlockBytes / 4) {  // big glyphs get a block of their own
    blocks_.emplace_back(new uint8_t[bytes]);
    return blocks_.back().get();
  }
  if (!block_ || block_used_ + bytes > kBlockBytes) {
    blocks_.emplace_back(new uint8_t[kBlockBytes]);
    block_ = blocks_.back().get();
    block_used_ = 0;
  }
  uint8_t* p = block_ + block_used_;
  block_used_ += bytes;
  return p;
}

void FontInstance::Insert(char32_t c, const FontGlyph* g) {
  if (c < 256) {
    latin_[c] = g;
    return;
  }
  if ((slot_count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    slot_count_ = 0;
    for (const Slot& s : old)
      if (s.key) Insert(s.key, s.glyph);
  }
  size_t mask = slots_.size() - 1;
  size_t i = (c * 2654435761u) & mask;
  while (slots_[i].key != 0 && slots_[i].key != c) i = (i + 1) & mask;
  if (slots_[i].key == 0) ++slot_count_;
  slots_[i] = Slot{c, g};
}

bool FontInstance::AddFace(FontFile* file) {
  if (!file || !file->face) return false;
  for (const Face& f : faces_)
    if (f.file == file) return false;
  Face f;
  f.file = file;
  f.embolden = bold_ && !file->bold;
  f.oblique = italic_ && !file->italic;
  faces_.push_back(f);
  return true;
}

// The fallback faces are opened one at a time, as a character the faces so far lack asks for
// them, in the order an instance tries them; a face opened costs its tables' memory.
bool FontInstance::ResolveNextFallback() {
  static const char* const kLatin[] = {"Liberation Sans", "DejaVu Sans"};
  const std::vector<std::string>& cjk = FontMapCjkFallbacks(code_page_);
  while (next_fallback_ < cjk.size() + std::size(kLatin)) {
    const size_t i = next_fallback_++;
    const std::string family = i < cjk.size() ? cjk[i] : std::string(kLatin[i - cjk.size()]);
    FontFile* f = ResolveStyled(family, bold_, italic_);
    if (f && EqualNoCase(f->family, family)) AddFace(f);
    return true;
  }
  return false;
}

int FontInstance::FindFaceFor(char32_t c) {
  // Control characters show the primary face's own glyph (usually its missing-glyph box); no
  // other face is searched for them.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return FT_Get_Char_Index(faces_[0].file->face, c) ? 0 : -1;
  // Latin letters, digits and their punctuation (up to Latin Extended-B) from the Latin face.
  if (latin_face_ >= 0 && c < 0x250 && FT_Get_Char_Index(faces_[(size_t)latin_face_].file->face, c) != 0)
    return latin_face_;
  for (size_t i = 0; i < faces_.size(); ++i)
    if (FT_Get_Char_Index(faces_[i].file->face, c) != 0) return (int)i;
  for (size_t before = faces_.size(); ResolveNextFallback(); before = faces_.size())
    for (size_t i = before; i < faces_.size(); ++i)
      if (FT_Get_Char_Index(faces_[i].file->face, c) != 0) return (int)i;
  if (std::find(fontconfig_misses_.begin(), fontconfig_misses_.end(), c) != fontconfig_misses_.end())
    return -1;
  FontFile* f = ResolveForChar(c, bold_, italic_);
  if (f) {
    AddFace(f);
    for (size_t i = 0; i < faces_.size(); ++i)
      if (faces_[i].file == f) return (int)i;
  }
  fontconfig_misses_.push_back(c);
  return -1;
}

int FontInstance::FaceIndexFor(char32_t c) {
  if (marlett_) return 0;
  int i = FindFaceFor(c);
  return i < 0 ? 0 : i;
}

std::string FontInstance::FamilyFor(char32_t c) {
  if (marlett_ || faces_.empty()) return metrics_.family;
  return faces_[(size_t)FaceIndexFor(c)].file->family;
}

bool FontInstance::ActivateFace(size_t fi) {
  Face& f = faces_[fi];
  FT_Face face = f.file->face;
  if (!f.size) {
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return false;
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, ppem_x_, ppem_y_) != 0) {
      FT_Done_Size(size);
      return false;
    }
    f.size = size;
    return true;
  }
  return FT_Activate_Size((FT_Size)f.size) == 0;
}

bool FontInstance::RenderFromFace(size_t fi, unsigned glyph_index, FontGlyph* out) {
  const Face& f = faces_[fi];
  FT_Face face = f.file->face;
  out->advance = (int16_t)((ppem_x_ + 1) / 2);
  if (!ActivateFace(fi)) return false;

  double angle = escapement_ * M_PI / 1800.0;
  double cs = std::cos(angle), sn = std::sin(angle);
  bool transformed = escapement_ != 0 || f.oblique;
  if (transformed) {
    // Rotation times shear, in FreeType's y-up space: x' = x + k*y before rotating.
    double k = f.oblique ? kItalicShear : 0.0;
    FT_Matrix m;
    m.xx = (FT_Fixed)std::lround(cs * 65536.0);
    m.xy = (FT_Fixed)std::lround((cs * k - sn) * 65536.0);
    m.yx = (FT_Fixed)std::lround(sn * 65536.0);
    m.yy = (FT_Fixed)std::lround((sn * k + cs) * 65536.0);
    FT_Set_Transform(face, &m, nullptr);
  } else {
    FT_Set_Transform(face, nullptr, nullptr);
  }
  FT_Int32 flags = FT_LOAD_DEFAULT;
  bool mono = mono_ || bitmaps_;
  if (mono) {
    flags |= FT_LOAD_TARGET_MONO;
    // A strike is only the glyph when nothing bends it (a thickened strike is widened below), and
    // only the primary face's strike is known to have been allowed.
    if (transformed || (f.embolden && !bitmaps_) || (bitmaps_ && !mono_ && fi != 0)) flags |= FT_LOAD_NO_BITMAP;
  } else {
    flags |= FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
  }
  if (FT_Load_Glyph(face, glyph_index, flags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  int advance = (int)((slot->linearHoriAdvance + 0x8000) >> 16);
  if (f.embolden) {
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // One pixel wider along the text direction, as Windows' simulated bold is.
      FT_Outline_EmboldenXY(&slot->outline, (FT_Pos)std::lround(64 * std::fabs(cs)),
                            (FT_Pos)std::lround(64 * std::fabs(sn)));
    } else if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      // A strike (never turned: strikes are only used upright) is smeared one pixel to the right.
      if (FT_GlyphSlot_Own_Bitmap(slot) == 0) FT_Bitmap_Embolden(TheEngine().lib, &slot->bitmap, 64, 0);
    }
    advance += 1;
  }
  out->advance = (int16_t)std::clamp(advance, 0, 32767);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0 || bm.width > 65535 || bm.rows > 65535) return true;
  size_t w = bm.width, h = bm.rows;
  uint8_t* dst = AllocMask(w * h);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = bm.buffer + (ptrdiff_t)y * bm.pitch;
    uint8_t* row = dst + y * w;
    switch (bm.pixel_mode) {
      case FT_PIXEL_MODE_MONO:
        for (size_t x = 0; x < w; ++x) row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        break;
      case FT_PIXEL_MODE_GRAY:
        if (bm.num_grays == 256) {
          std::memcpy(row, src, w);
        } else {
          for (size_t x = 0; x < w; ++x) row[x] = (uint8_t)(src[x] * 255 / std::max(1, bm.num_grays - 1));
        }
        break;
      case FT_PIXEL_MODE_BGRA:
        for (size_t x = 0; x < w; ++x) row[x] = src[x * 4 + 3];
        break;
      default:
        std::memset(row, 0, w);
        break;
    }
  }
  out->mask = dst;
  out->width = (uint16_t)w;
  out->height = (uint16_t)h;
  out->left = (int16_t)std::clamp(slot->bitmap_left, -32768, 32767);
  out->top = (int16_t)std::clamp(-slot->bitmap_top, -32768, 32767);
  return true;
}

bool FontInstance::Source(char32_t c, GlyphSource* out) {
  if (marlett_ || faces_.empty()) return false;
  const int fi = FindFaceFor(c);
  if (fi < 0) return false;
  const Face& f = faces_[(size_t)fi];
  out->glyph = FT_Get_Char_Index(f.file->face, c);
  if (out->glyph == 0) return false;
  out->path = &f.file->path;
  out->face_index = f.file->index;
  out->embolden = f.embolden;
  out->oblique = f.oblique;
  return true;
}

const FontGlyph& FontInstance::Load(char32_t c) {
  glyphs_.emplace_back();
  FontGlyph& g = glyphs_.back();
  if (marlett_) {
    int em = metrics_.em;
    uint8_t* mask = AllocMask((size_t)em * em);
    if (mask && FontMarlettRender(c, em, mask)) {
      g.mask = mask;
      g.width = g.height = (uint16_t)em;
      g.top = (int16_t)-metrics_.ascent;
    }
    g.advance = (int16_t)em;
  } else if (!faces_.empty()) {
    int fi = FindFaceFor(c);
    unsigned gi = 0;
    if (fi >= 0) {
      gi = FT_Get_Char_Index(faces_[fi].file->face, c);
    } else {
      fi = 0;  // the primary face's missing-glyph box
    }
    RenderFromFace(fi, gi, &g);
  }
  Insert(c, &g);
  return g;
}

// --- FontEngine -----------------------------------------------------------------------------

std::mutex& FontEngine::Mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::shared_ptr<FontInstance> FontEngine::Realize(const FontSpec& spec) {
  if (!Start()) return nullptr;
  Engine& e = TheEngine();
  bool bold = spec.weight >= 550;
  char buf[96];
  std::snprintf(buf, sizeof buf, "|%d|%d|%d|%d|%d|%d|%d|%u", spec.marlett ? 1 : 0, spec.height,
                spec.width, bold ? 1 : 0, spec.italic ? 1 : 0, spec.escapement % 3600,
                spec.mono ? 1 : 0, spec.code_page);
  std::string key = spec.family + "\x01" + spec.latin_family + buf;
  auto it = e.instances.find(key);
  if (it != e.instances.end()) {
    it->second.used = ++e.clock;
    return it->second.instance;
  }

  std::shared_ptr<FontInstance> inst(new FontInstance);
  inst->escapement_ = spec.escapement % 3600;
  inst->mono_ = spec.mono;
  inst->bold_ = bold;
  inst->italic_ = spec.italic;
  inst->code_page_ = spec.code_page;
  FontMetrics& m = inst->metrics_;

  if (spec.marlett) {
    int em = spec.height < 0 ? -spec.height : spec.height > 0 ? spec.height : 16;
    em = std::clamp(em, 1, kMaxEm);
    inst->marlett_ = true;
    inst->ppem_x_ = inst->ppem_y_ = em;
    m.em = m.ascent = m.height = em;
    m.ave_char_width = m.max_char_width = em;
    m.underline_top = 0;
    m.strikeout_top = -em / 2;
    m.family = "Marlett";
  } else {
    FontFile* file = ResolveStyled(spec.family, bold, spec.italic);
    if (!file) file = ResolveStyled("Liberation Sans", bold, spec.italic);
    if (!file) return nullptr;
    inst->AddFace(file);
    FT_Face face = file->face;
    double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    auto* hhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
    auto* post = (TT_Postscript*)FT_Get_Sfnt_Table(face, FT_SFNT_POST);
    // Windows measures the cell with the OS/2 "win" ascent and descent.
    double win_a = os2 && os2->usWinAscent + os2->usWinDescent > 0 ? os2->usWinAscent
                   : hhea                                          ? hhea->Ascender
                                                                   : face->ascender;
    double win_d = os2 && os2->usWinAscent + os2->usWinDescent > 0 ? os2->usWinDescent
                   : hhea                                          ? -hhea->Descender
                                                                   : -face->descender;
    if (win_a + win_d <= 0) win_a = upem * 0.8, win_d = upem * 0.2;
    int height = spec.height == 0 ? -16 : spec.height;
    int em;
    if (height < 0) {
      em = std::clamp(-height, 1, kMaxEm);
      m.ascent = Round(win_a * em / upem);
      m.descent = Round(win_d * em / upem);
    } else {
      int cell = std::clamp(height, 1, kMaxEm);
      em = std::clamp(Round(cell * upem / (win_a + win_d)), 1, kMaxEm);
      m.ascent = Round(cell * win_a / (win_a + win_d));
      m.descent = cell - m.ascent;
    }
    m.em = em;
    m.height = m.ascent + m.descent;
    m.internal_leading = m.height - em;
    if (hhea) {
      double gap = hhea->Line_Gap - ((win_a + win_d) - (hhea->Ascender - hhea->Descender));
      m.external_leading = std::max(0, Round(gap * em / upem));
    }
    m.cjk = file->cjk;
    m.fixed_pitch = FT_IS_FIXED_WIDTH(face) || (post && post->isFixedPitch);
    if (os2 && os2->panose[0] == 2) m.serif = os2->panose[1] != 0 && (os2->panose[1] < 11 || os2->panose[1] > 13);
    // Width: a CJK face's single-byte cell is half the em; otherwise the face's average width.
    double natural_avg = m.cjk                          ? em / 2.0
                         : os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * em / upem
                                                         : em / 2.0;
    int ppem_x = em;
    if (spec.width > 0 && natural_avg > 0)
      ppem_x = std::clamp(Round(em * spec.width / natural_avg), 1, 4 * kMaxEm);
    inst->ppem_x_ = ppem_x;
    inst->ppem_y_ = em;
    double sx = ppem_x / upem;
    m.ave_char_width = m.cjk ? (ppem_x + 1) / 2 : std::max(1, Round(natural_avg * ppem_x / em));
    m.max_char_width = std::max(m.ave_char_width, hhea ? Round(hhea->advance_Width_Max * sx) : ppem_x);
    m.synthetic_bold = inst->faces_[0].embolden;
    m.synthetic_italic = inst->faces_[0].oblique;
    if (m.synthetic_bold) ++m.ave_char_width, ++m.max_char_width;

    double sy = em / upem;
    m.underline_thickness = std::max(1, post ? Round(post->underlineThickness * sy) : em / 14);
    m.underline_top = post ? Round(-post->underlinePosition * sy) : 1;
    if (m.descent > 0) {
      int th = std::min(m.underline_thickness, m.descent);
      m.underline_thickness = th;
      m.underline_top = std::clamp(m.underline_top, 0, m.descent - th);
    }
    m.strikeout_thickness = std::max(1, os2 && os2->yStrikeoutSize > 0 ? Round(os2->yStrikeoutSize * sy)
                                                                     : m.underline_thickness);
    int strike_pos = os2 && os2->yStrikeoutPosition > 0 ? Round(os2->yStrikeoutPosition * sy)
                                                        : Round(em * 0.3);
    m.strikeout_top = -strike_pos;
    m.family = file->family;
    // A thickened bold keeps the strikes (they are thickened as drawn), so it is as crisp as
    // the regular text beside it.
    inst->bitmaps_ = !spec.mono && ppem_x == em && inst->escapement_ == 0 && !inst->faces_[0].oblique &&
                     BitmapsAllowed(file, em);
    if (!spec.latin_family.empty()) {
      FontFile* latin = ResolveStyled(spec.latin_family, bold, spec.italic);
      if (latin && EqualNoCase(latin->family, spec.latin_family) && inst->AddFace(latin))
        inst->latin_face_ = (int)inst->faces_.size() - 1;
    }
  }

  if (e.instances.size() >= kKeptInstances) {
    // Let go of the least recently realised fonts nobody holds any more.
    std::vector<std::pair<uint64_t, std::string>> idle;
    for (auto& [k, kept] : e.instances)
      if (kept.instance.use_count() == 1) idle.emplace_back(kept.used, k);
    std::sort(idle.begin(), idle.end());
    size_t drop = std::min(idle.size(), e.instances.size() - kKeptInstances * 3 / 4);
    for (size_t i = 0; i < drop; ++i) e.instances.erase(idle[i].second);
  }
  e.instances[key] = Engine::Kept{inst, ++e.clock};
  return inst;
}

const std::vector<FontFamilyInfo>& FontEngine::Families() {
  Engine& e = TheEngine();
  if (e.families_loaded || !Start()) return e.families;
  e.families_loaded = true;
  FcPattern* p = FcPatternCreate();
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_LANG, nullptr);
  FcFontSet* set = FcFontList(nullptr, p, os);
  std::map<std::string, FontFamilyInfo> by_name;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* f = set->fonts[i];
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(f, FC_SPACING, 0, &spacing);
      FcLangSet* langs = nullptr;
      bool cjk = false;
      if (FcPatternGetLangSet(f, FC_LANG, 0, &langs) == FcResultMatch)
        cjk = FcLangSetHasLang(langs, (const FcChar8*)"zh-tw") == FcLangEqual ||
              FcLangSetHasLang(langs, (const FcChar8*)"zh-cn") == FcLangEqual;
      FcChar8* fam = nullptr;
      for (int n = 0; FcPatternGetString(f, FC_FAMILY, n, &fam) == FcResultMatch; ++n) {
        FontFamilyInfo& info = by_name[(const char*)fam];
        info.family = (const char*)fam;
        info.fixed_pitch = info.fixed_pitch || spacing == FC_MONO;
        info.cjk = info.cjk || cjk;
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  for (auto& [name, info] : by_name) e.families.push_back(info);
  return e.families;
}

bool FontEngine::HasFamily(const std::string& family) {
  for (const FontFamilyInfo& f : Families())
    if (EqualNoCase(f.family, family)) return true;
  return false;
}

void FontEngine::ForgetFamilies() {
  Engine& e = TheEngine();
  e.families_loaded = false;
  e.families.clear();
}
