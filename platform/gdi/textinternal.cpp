#include "platform/gdi/textinternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/blend.h"
#include "platform/gdi/printjob.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "platform/gdi/text.h"
#include "platform/win32/codepage.h"

GdiFont::~GdiFont() {
  // Realisations change hands under the engine lock. A font that never drew holds none, so a
  // font discarded while the lock is held (a full handle table) takes no lock here.
  if (!inst) return;
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  inst.reset();
}

int GdiFont::GetInfo(int cb, void* pv) const {
  if (!pv) return (int)sizeof(LOGFONTA);
  if (cb <= 0) return 0;
  int n = std::min<int>(cb, (int)sizeof(LOGFONTA));
  std::memcpy(pv, &lf, (size_t)n);
  return n;
}

GdiFont* TextDCFont(GdiDC* dc) {
  if (dc->st.font && dc->st.font->kind == OBJ_FONT) return static_cast<GdiFont*>(dc->st.font);
  return GdiLookup<GdiFont>(GdiGetStockFont(SYSTEM_FONT), OBJ_FONT);
}

FontInstance* TextRealize(GdiDC* dc, GdiFont** font_out) {
  GdiFont* font = TextDCFont(dc);
  if (font_out) *font_out = font;
  if (!font) return nullptr;
  int h = font->spec.height, w = font->spec.width;
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (!dc->xformIdentityScale) {
    // Logical font sizes become device sizes; the sign of the height keeps its meaning.
    h = h < 0 ? -GdiScaleLengthY(dc, -h) : GdiScaleLengthY(dc, h);
    if (font->spec.height != 0 && h == 0) h = font->spec.height < 0 ? -1 : 1;
    w = GdiScaleLengthX(dc, w);
  }
  if (font->inst && font->inst_height == h && font->inst_width == w) return font->inst.get();
  FontSpec spec = font->spec;
  spec.height = h;
  spec.width = w;
  font->inst = FontEngine::Realize(spec);
  font->inst_height = h;
  font->inst_width = w;
  return font->inst.get();
}

namespace {

int Div(int v, double s) {
  double r = v / std::fabs(s);
  return (int)(r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5));
}

}  // namespace

int TextToLogicalX(GdiDC* dc, int v) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  return dc->xformIdentityScale || dc->sx == 0 ? v : Div(v, dc->sx);
}

int TextToLogicalY(GdiDC* dc, int v) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  return dc->xformIdentityScale || dc->sy == 0 ? v : Div(v, dc->sy);
}

int TextToDeviceX(GdiDC* dc, int v) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) return v;
  double r = v * std::fabs(dc->sx);
  return (int)(r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5));
}

std::vector<TextChar>& TextScratch(int which) {
  thread_local std::vector<TextChar> scratch[3] __attribute__((tls_model("initial-exec")));
  return scratch[which];
}

int TextLayout(GdiDC* dc, FontInstance* font, const char* s, int n, const INT* dx, int extra,
               std::vector<TextChar>* out) {
  out->clear();
  int x = 0;
  for (int i = 0; i < n;) {
    char32_t cp;
    int k;
    unsigned char b = (unsigned char)s[i];
    if (b < 0x80) {
      cp = b;
      k = 1;
    } else {
      k = AcpDecodeChar(s + i, (size_t)(n - i), &cp);
      if (k <= 0) break;
    }
    const FontGlyph& g = font->Glyph(cp);
    int adv;
    if (dx) {
      int logical = dx[i] + (k == 2 ? dx[i + 1] : 0);
      adv = TextToDeviceX(dc, logical);
    } else {
      adv = g.advance + extra;
    }
    out->push_back(TextChar{&g, x, adv, i, (uint8_t)k, cp});
    x += adv;
    i += k;
  }
  return x;
}

// --- Painting ------------------------------------------------------------------------------

namespace {

// Where a run's ink may go, worked out once per run: the DC's clip (surface coordinates) and the
// caller's rectangle folded into one bounding limit, plus the pixel value.
struct BlendTarget {
  GdiDC* dc;
  HDC hdc;
  GdiSurface* surface;
  const GdiRegion* clip;
  RECT limit;  // surface coordinates
  uint32_t pixel;
  COLORREF color;
  bool own;  // blend here; otherwise through GdiBlendMask (monochrome targets)
};

void BlendBox(const BlendTarget& t, const uint8_t* mask, int pitch, int mx, int my, const RECT& r) {
  // (mx, my): surface position of the mask's top-left pixel.
  GdiTouch(t.dc, r.left, r.top, r.right, r.bottom);
  const GdiBlendColor ink(t.pixel);
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* m = mask + (size_t)(y - my) * pitch + (r.left - mx);
    GdiBlendCoverage(t.surface->Row(y) + r.left, m, r.right - r.left, ink);
  }
}

bool Intersect(RECT* r, const RECT& o) {
  r->left = std::max(r->left, o.left);
  r->top = std::max(r->top, o.top);
  r->right = std::min(r->right, o.right);
  r->bottom = std::min(r->bottom, o.bottom);
  return r->left < r->right && r->top < r->bottom;
}

bool MakeTarget(GdiDC* dc, HDC hdc, const RECT* clip, COLORREF color, BlendTarget* t) {
  if (!dc->surface) return false;
  t->dc = dc;
  t->hdc = hdc;
  t->surface = dc->surface;
  t->clip = &GdiGetClip(dc);
  if (t->clip->IsEmpty()) return false;
  t->limit = t->clip->Box();
  if (clip) {
    RECT c = {clip->left + dc->originX, clip->top + dc->originY, clip->right + dc->originX,
              clip->bottom + dc->originY};
    if (!Intersect(&t->limit, c)) return false;
  }
  t->color = color;
  t->pixel = GdiDCPixel(dc, color);
  t->own = !dc->mono;
  return true;
}

// Blends one mask whose top-left lands on device (dx, dy).
void BlendMask(const BlendTarget& t, const uint8_t* mask, int w, int h, int dx, int dy) {
  int sx = dx + t.dc->originX, sy = dy + t.dc->originY;
  RECT r = {sx, sy, sx + w, sy + h};
  if (!Intersect(&r, t.limit)) return;
  if (!t.own) {
    const uint8_t* sub = mask + (size_t)(r.top - sy) * w + (r.left - sx);
    GdiBlendMask(t.hdc, r.left - t.dc->originX, r.top - t.dc->originY, sub, r.right - r.left,
                 r.bottom - r.top, w, t.color);
    return;
  }
  const GdiRegion& clip = *t.clip;
  if (clip.IsRect()) {
    BlendBox(t, mask, w, sx, sy, r);
    return;
  }
  const std::vector<RECT>& rects = clip.Rects();
  for (size_t i = clip.FirstBandAtOrBelow(r.top); i < rects.size() && rects[i].top < r.bottom; ++i) {
    RECT part = r;
    if (Intersect(&part, rects[i])) BlendBox(t, mask, w, sx, sy, part);
  }
}

// --- Runs composed into one mask ------------------------------------------------------------

// A run's glyphs, by their glyph and pen offset (what decides the run's ink), composed into one
// coverage mask when the run is drawn a second time. Glyph boxes that overlap in ink are drawn
// glyph by glyph, as before: blending a composed mask is then exactly what blending the glyphs
// one after the other gives (a pixel no glyph covers keeps its value either way).
struct RunKeyChar {
  const FontGlyph* glyph;
  int x;
  bool operator==(const RunKeyChar& o) const { return glyph == o.glyph && x == o.x; }
};

// A composed run as one ink blends it over one background colour: a cell's text drawn again on
// its row's background (the price of a live row) takes its pixels from here wherever the
// destination still is that background, eight pixels at a time, instead of blending anew.
struct InkedRun {
  uint32_t ink = 0, background = 0;
  uint32_t used = 0;          // the run's use count when last taken: the oldest is replaced
  std::vector<uint32_t> px;   // width x height; only the spans' pixels are meaningful
};
constexpr int kInkedPerRun = 4;
// Composed runs kept: past this many the ones not drawn again since the last sweep go. Live prices
// come back now and then (a price ticking up and back) and so get composed; without this they
// would pile up towards kMaxRuns over the hours of a session, a kilobyte each, while the texts a
// pane keeps drawing (a page of cells is a few hundred) stay.
constexpr size_t kMaxComposed = 1024;

struct ComposedRun {
  std::vector<RunKeyChar> key;
  bool composed = false;  // seen once only: composed at the next sighting
  bool found = false;     // composed and drawn since the last sweep of the composed runs
  bool single = false;    // glyphs overlap in ink, or the run is too large: drawn glyph by glyph
  int left = 0, top = 0, width = 0, height = 0;  // from the pen at the run's start, baseline
  std::vector<uint8_t> mask;
  std::vector<std::pair<uint16_t, uint16_t>> spans;  // each row's columns [first, last) of ink
  // Each row's (first column, count) as RunRowSpan gives it for the whole run, worked out once:
  // a run drawn whole (the text inside its cell) takes its rows from here.
  std::vector<std::pair<uint16_t, uint16_t>> whole;
  InkedRun inked[kInkedPerRun];
  uint32_t uses = 0;
  size_t Bytes() const {
    size_t b = mask.size();
    for (const InkedRun& e : inked) b += e.px.size() * sizeof(uint32_t);
    return b;
  }
};

}  // namespace

struct FontInstance::RunCache {
  std::unordered_map<uint64_t, ComposedRun> runs;  // by the key's hash; a collision replaces
  size_t bytes = 0;
  size_t inkedBytes = 0;  // of bytes, the runs' inked pixels
  size_t firstSeen = 0;  // runs seen once, not composed yet
  size_t composed = 0;   // runs composed
  size_t sweepAt = kMaxComposed;  // composed runs that make the next sweep
};

void FontInstance::RunCacheDeleter::operator()(RunCache* c) const { delete c; }

TextRunCacheCounts TextRunCacheOf(FontInstance* font) {
  const FontInstance::RunCache& cache = font->Runs();
  return {cache.runs.size(), cache.composed};
}

FontInstance::RunCache& FontInstance::Runs() {
  if (!runs_) runs_.reset(new RunCache);
  return *runs_;
}

namespace {

// Bounds of what a realisation keeps: texts that change all the time (live prices) would
// otherwise grow it without end; when full it starts afresh.
constexpr size_t kMaxRuns = 8192;
constexpr size_t kMaxRunBytes = 16u << 20;
// The inked pixels the runs keep, within kMaxRunBytes: past this they all go and are made again
// as the texts come back, so that a pane's live texts hold a few megabytes, not the whole bound.
constexpr size_t kMaxInkedBytes = 2u << 20;
// Runs seen only once are let go past this many: a text that never comes back (a clock's time,
// a changing price) would otherwise fill the cache to its bound, one run a second for hours.
constexpr size_t kMaxFirstSeen = 1024;
constexpr int kMaxRunArea = 64 * 1024;

// Where a row of the run is blended: its ink's columns [a, a + n) within the box's columns
// [cl, cr), run on to a whole number of eight-pixel blocks where the box (and the clip) has room:
// the pixels past its ink have no coverage, so blending leaves them as they are. False for a row
// with no ink there.
inline bool RunRowSpan(const ComposedRun& run, int row, int cl, int cr, int* a, int* n) {
  const std::pair<uint16_t, uint16_t> span = run.spans[(size_t)row];
  const int first = std::max<int>(span.first, cl), last = std::min<int>(span.second, cr);
  if (first >= last) return false;
  const int blocks = (last - first + 7) & ~7;
  *a = first;
  *n = first + blocks <= std::min(cr, run.width) ? blocks : last - first;
  return true;
}

void Compose(ComposedRun* run) {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (const RunKeyChar& c : run->key) {
    const FontGlyph* g = c.glyph;
    if (!g->mask) continue;
    x0 = std::min(x0, c.x + g->left);
    y0 = std::min(y0, (int)g->top);
    x1 = std::max(x1, c.x + g->left + g->width);
    y1 = std::max(y1, g->top + g->height);
  }
  run->composed = true;
  if (x0 >= x1 || y0 >= y1 || (int64_t)(x1 - x0) * (y1 - y0) > kMaxRunArea) {
    run->single = true;
    return;
  }
  const int w = x1 - x0, h = y1 - y0;
  run->mask.assign((size_t)w * h, 0);
  for (const RunKeyChar& c : run->key) {
    const FontGlyph* g = c.glyph;
    if (!g->mask) continue;
    for (int y = 0; y < g->height; ++y) {
      const uint8_t* src = g->mask + (size_t)y * g->width;
      uint8_t* dst = run->mask.data() + (size_t)(g->top - y0 + y) * w + (c.x + g->left - x0);
      for (int x = 0; x < g->width; ++x) {
        if (src[x] == 0) continue;
        if (dst[x] != 0) {  // two glyphs ink one pixel
          run->single = true;
          run->mask.clear();
          run->mask.shrink_to_fit();
          return;
        }
        dst[x] = src[x];
      }
    }
  }
  run->spans.resize((size_t)h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = run->mask.data() + (size_t)y * w;
    int a = 0, b = w;
    while (a < b && row[a] == 0) ++a;
    while (b > a && row[b - 1] == 0) --b;
    run->spans[(size_t)y] = {(uint16_t)a, (uint16_t)b};
  }
  run->left = x0;
  run->top = y0;
  run->width = w;
  run->height = h;
  run->whole.resize((size_t)h);
  for (int y = 0; y < h; ++y) {
    int a = 0, n = 0;
    RunRowSpan(*run, y, 0, w, &a, &n);
    run->whole[(size_t)y] = {(uint16_t)a, (uint16_t)n};
  }
}

// Lets go of the composed runs not drawn since the last sweep (and of those seen once, which the
// next sighting makes again). The next sweep comes once as many runs again are composed as were
// kept, so that a page whose cells are all drawn again and again is not swept run by run.
void SweepComposed(FontInstance::RunCache& cache) {
  size_t kept = 0;
  for (auto r = cache.runs.begin(); r != cache.runs.end();) {
    ComposedRun& run = r->second;
    if (run.composed && run.found) {
      run.found = false;
      ++kept;
      ++r;
      continue;
    }
    cache.bytes -= run.Bytes();
    cache.inkedBytes -= run.Bytes() - run.mask.size();
    r = cache.runs.erase(r);
  }
  cache.firstSeen = 0;
  cache.composed = kept;
  cache.sweepAt = std::max(kMaxComposed, kept * 2);
}

// The composed run for these characters; null where they are drawn glyph by glyph (a run seen
// for the first time, or one that does not compose).
ComposedRun* FindRun(FontInstance* font, const TextChar* chars, size_t n) {
  uint64_t hash = 0xcbf29ce484222325ull ^ n;
  for (size_t i = 0; i < n; ++i) {
    hash = (hash ^ (uint64_t)(uintptr_t)chars[i].glyph) * 0x100000001b3ull;
    hash = (hash ^ (uint64_t)(uint32_t)chars[i].x) * 0x100000001b3ull;
  }
  FontInstance::RunCache& cache = font->Runs();
  auto it = cache.runs.find(hash);
  if (it != cache.runs.end()) {
    ComposedRun& run = it->second;
    bool same = run.key.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = run.key[i] == RunKeyChar{chars[i].glyph, chars[i].x};
    if (same) {
      if (!run.composed) {
        --cache.firstSeen;
        if (cache.composed >= cache.sweepAt) {
          // Taken for a run drawn since the last sweep, so that the sweep keeps this one (and
          // counts it: it is composed right after).
          run.composed = run.found = true;
          SweepComposed(cache);
          run.composed = false;
          --cache.composed;
        }
        // Not counted as drawn since the sweep: a price that comes back once and never again
        // goes at the next one.
        Compose(&run);
        cache.bytes += run.mask.size();
        ++cache.composed;
        return run.single ? nullptr : &run;
      }
      run.found = true;
      return run.single ? nullptr : &run;
    }
    if (!it->second.composed) --cache.firstSeen;
    else --cache.composed;
    cache.bytes -= it->second.Bytes();
    cache.inkedBytes -= it->second.Bytes() - it->second.mask.size();
    cache.runs.erase(it);
  }
  if (cache.runs.size() >= kMaxRuns || cache.bytes >= kMaxRunBytes) {
    cache.runs.clear();
    cache.bytes = 0;
    cache.inkedBytes = 0;
    cache.firstSeen = 0;
    cache.composed = 0;
    cache.sweepAt = kMaxComposed;
  } else if (cache.firstSeen >= kMaxFirstSeen) {
    for (auto r = cache.runs.begin(); r != cache.runs.end();) r = r->second.composed ? std::next(r) : cache.runs.erase(r);
    cache.firstSeen = 0;
  }
  ++cache.firstSeen;
  ComposedRun& run = cache.runs[hash];
  run.key.reserve(n);
  for (size_t i = 0; i < n; ++i) run.key.push_back({chars[i].glyph, chars[i].x});
  return nullptr;
}

#if defined(__x86_64__)
// GdiBlendCoverage eight pixels at a time where the processor has AVX2: the same arithmetic as
// GdiBlend4, lane by lane, so the pixels come out the same.
__attribute__((target("avx2"))) void BlendCoverageAvx2(uint32_t* px, const uint8_t* m, int n, const GdiBlendColor& c) {
  const __m256i c16 = _mm256_broadcastsi128_si256(c.c16);
  const __m256i c32 = _mm256_set1_epi32(static_cast<int>(c.pixel));
  const __m256i n255 = _mm256_set1_epi16(255), r128 = _mm256_set1_epi16(128), zero = _mm256_setzero_si256();
  const __m256i dup = _mm256_set1_epi32(0x00010001);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    uint64_t a8;
    std::memcpy(&a8, m + x, 8);
    if (a8 == 0) continue;
    if (a8 == ~0ull) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + x), c32);
      continue;
    }
    const __m256i a32 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(a8))), dup);
    const __m256i alo = _mm256_unpacklo_epi32(a32, a32), ahi = _mm256_unpackhi_epi32(a32, a32);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + x));
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    __m256i tlo = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(c16, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(n255, alo))), r128);
    __m256i thi = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(c16, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(n255, ahi))), r128);
    tlo = _mm256_srli_epi16(_mm256_add_epi16(tlo, _mm256_srli_epi16(tlo, 8)), 8);
    thi = _mm256_srli_epi16(_mm256_add_epi16(thi, _mm256_srli_epi16(thi, 8)), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + x), _mm256_packus_epi16(tlo, thi));
  }
  if (x < n) GdiBlendCoverage(px + x, m + x, n - x, c);
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

void BlendRunRow(uint32_t* px, const uint8_t* m, int n, const GdiBlendColor& c) {
#if defined(__x86_64__)
  if (kHaveAvx2) {
    BlendCoverageAvx2(px, m, n, c);
    return;
  }
#endif
  GdiBlendCoverage(px, m, n, c);
}

#if defined(__x86_64__)
// A row of the run over pixels that mostly still are the background its inked pixels were made
// over: eight that all are take the inked ones, the others blend as BlendRunRow blends them, so
// every pixel comes out as blending gives it.
inline __attribute__((always_inline, target("avx2"))) void BlendInkedRowAvx2(uint32_t* px, const uint8_t* m,
                                                                              const uint32_t* inked, int n,
                                                                              uint32_t background,
                                                                              const GdiBlendColor& c) {
  const __m256i bg = _mm256_set1_epi32(static_cast<int>(background));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(d, bg)) == -1)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + x),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inked + x)));
    else
      BlendCoverageAvx2(px + x, m + x, 8, c);
  }
  for (; x < n; ++x) {
    if (px[x] == background) {
      px[x] = inked[x];
      continue;
    }
    const uint32_t a = m[x];
    if (a) px[x] = a == 255 ? c.pixel : GdiMixPixel(px[x], c.pixel, a);
  }
}
#endif

#if defined(__x86_64__)
// The rows of a box of the run over the pixels it keeps for this background, in one function so
// that the vector registers are set up once for the box rather than once a row.
__attribute__((target("avx2"))) void BlendInkedBoxAvx2(GdiSurface* s, const ComposedRun& run, const InkedRun& inked,
                                                      int sx, int sy, const RECT& r, const GdiBlendColor& c) {
  const int cl = r.left - sx, cr = r.right - sx;
  const bool whole = cl == 0 && cr == run.width;
  for (int y = r.top; y < r.bottom; ++y) {
    const int row = y - sy;
    int a, n;
    if (whole) {
      a = run.whole[(size_t)row].first;
      n = run.whole[(size_t)row].second;
      if (n == 0) continue;
    } else if (!RunRowSpan(run, row, cl, cr, &a, &n)) {
      continue;
    }
    const size_t at = (size_t)row * run.width + a;
    BlendInkedRowAvx2(s->Row(y) + sx + a, run.mask.data() + at, inked.px.data() + at, n, inked.background, c);
  }
}
#endif

// The run's pixels in this ink over this background, made (replacing the entry used longest
// ago) when none is kept; null where the processor lacks AVX2, whose eight-pixel compare takes
// them.
const InkedRun* InkedFor(ComposedRun& run, uint32_t ink, uint32_t background, const GdiBlendColor& c,
                         FontInstance::RunCache* cache) {
#if defined(__x86_64__)
  if (!kHaveAvx2) return nullptr;
  ++run.uses;
  InkedRun* oldest = &run.inked[0];
  for (InkedRun& e : run.inked) {
    if (!e.px.empty() && e.ink == ink && e.background == background) {
      e.used = run.uses;
      return &e;
    }
    if (e.px.empty() || e.used < oldest->used) oldest = &e;
  }
  const size_t area = (size_t)run.width * run.height;
  if (cache->inkedBytes + area * sizeof(uint32_t) > kMaxInkedBytes) {
    for (auto& [hash, other] : cache->runs)
      for (InkedRun& e : other.inked) {
        cache->bytes -= e.px.size() * sizeof(uint32_t);
        e.px = std::vector<uint32_t>();
      }
    cache->inkedBytes = 0;
  }
  const size_t freed = oldest->px.size() * sizeof(uint32_t);
  cache->bytes -= freed;
  cache->inkedBytes -= freed;
  oldest->px.assign(area, background);
  for (int y = 0; y < run.height; ++y) {
    const std::pair<uint16_t, uint16_t> span = run.spans[(size_t)y];
    if (span.first >= span.second) continue;
    const size_t at = (size_t)y * run.width + span.first;
    BlendRunRow(oldest->px.data() + at, run.mask.data() + at, span.second - span.first, c);
  }
  cache->bytes += area * sizeof(uint32_t);
  cache->inkedBytes += area * sizeof(uint32_t);
  oldest->ink = ink;
  oldest->background = background;
  oldest->used = run.uses;
  return oldest;
#else
  (void)run, (void)ink, (void)background, (void)c, (void)cache;
  return nullptr;
#endif
}

void BlendRunBox(const BlendTarget& t, ComposedRun& run, int sx, int sy, const RECT& r, FontInstance::RunCache* cache) {
  GdiTouch(t.dc, r.left, r.top, r.right, r.bottom);
  const GdiBlendColor ink(t.pixel);
  const int cl = r.left - sx, cr = r.right - sx;
  // The background the run is drawn over, as its first inked pixel in the box finds it.
  const InkedRun* inked = nullptr;
  for (int y = r.top; y < r.bottom && cache; ++y) {
    const std::pair<uint16_t, uint16_t> span = run.spans[(size_t)(y - sy)];
    const int a = std::max<int>(span.first, cl), b = std::min<int>(span.second, cr);
    if (a >= b) continue;
    inked = InkedFor(run, t.pixel, t.surface->Row(y)[sx + a], ink, cache);
    break;
  }
#if defined(__x86_64__)
  if (inked) {
    BlendInkedBoxAvx2(t.surface, run, *inked, sx, sy, r, ink);
    return;
  }
#endif
  for (int y = r.top; y < r.bottom; ++y) {
    const int row = y - sy;
    int a, n;
    if (!RunRowSpan(run, row, cl, cr, &a, &n)) continue;
    const size_t at = (size_t)row * run.width + a;
    BlendRunRow(t.surface->Row(y) + sx + a, run.mask.data() + at, n, ink);
  }
}

// A composed run whose pen starts at device (ox, oy), blended where the target allows; with the
// run cache, its inked pixels may be kept there.
void BlendRun(const BlendTarget& t, ComposedRun& run, int ox, int oy, FontInstance::RunCache* cache) {
  const int sx = ox + run.left + t.dc->originX, sy = oy + run.top + t.dc->originY;
  RECT r = {sx, sy, sx + run.width, sy + run.height};
  if (!Intersect(&r, t.limit)) return;
  const GdiRegion& clip = *t.clip;
  if (clip.IsRect()) {
    BlendRunBox(t, run, sx, sy, r, cache);
    return;
  }
  const std::vector<RECT>& rects = clip.Rects();
  for (size_t i = clip.FirstBandAtOrBelow(r.top); i < rects.size() && rects[i].top < r.bottom; ++i) {
    RECT part = r;
    if (Intersect(&part, rects[i])) BlendRunBox(t, run, sx, sy, part, nullptr);
  }
}

}  // namespace

void TextPaintRun(GdiDC* dc, HDC hdc, FontInstance* font, const TextChar* chars, size_t n, int ox,
                  int oy, const RECT* clip, COLORREF color) {
  // A printed page keeps its text as text: its PDF draws the glyphs of the fonts.
  GdiTouchPause pause(dc, n > 0 && dc->job && GdiPrinterText(dc, font, chars, n, ox, oy, clip, color));
  BlendTarget t;
  if (n == 0 || !MakeTarget(dc, hdc, clip, color, &t)) return;
  int esc = font->Escapement();
  if (esc == 0) {
    if (n >= 2 && t.own) {
      if (ComposedRun* run = FindRun(font, chars, n)) {
        BlendRun(t, *run, ox, oy, &font->Runs());
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      const FontGlyph* g = chars[i].glyph;
      if (g->mask) BlendMask(t, g->mask, g->width, g->height, ox + chars[i].x + g->left, oy + g->top);
    }
    return;
  }
  double a = esc * M_PI / 1800.0, cs = std::cos(a), sn = std::sin(a);
  for (size_t i = 0; i < n; ++i) {
    const FontGlyph* g = chars[i].glyph;
    if (!g->mask) continue;
    int px = ox + (int)std::lround(chars[i].x * cs), py = oy - (int)std::lround(chars[i].x * sn);
    BlendMask(t, g->mask, g->width, g->height, px + g->left, py + g->top);
  }
}

namespace {

// Maps a box given along the run (t0..t1 along the text, v0..v1 downward from the baseline) to
// device space for right-angle escapements.
bool TurnBox(int esc, int ox, int oy, int t0, int t1, int v0, int v1, RECT* r) {
  switch (esc) {
    case 0:
      *r = {ox + t0, oy + v0, ox + t1, oy + v1};
      return true;
    case 900:  // text runs up; "down" points right
      *r = {ox + v0, oy - t1, ox + v1, oy - t0};
      return true;
    case 1800:
      *r = {ox - t1, oy - v1, ox - t0, oy - v0};
      return true;
    case 2700:  // text runs down; "down" points left
      *r = {ox - v1, oy + t0, ox - v0, oy + t1};
      return true;
    default:
      return false;
  }
}

}  // namespace

void TextPen(FontInstance* font, int ref_x, int ref_y, int along, int down, int* ox, int* oy) {
  int esc = font->Escapement();
  if (esc == 0) {
    *ox = ref_x + along;
    *oy = ref_y + down;
    return;
  }
  double a = esc * M_PI / 1800.0, cs = std::cos(a), sn = std::sin(a);
  *ox = ref_x + (int)std::lround(along * cs + down * sn);
  *oy = ref_y + (int)std::lround(-along * sn + down * cs);
}

bool TextRunBox(FontInstance* font, int ox, int oy, int width, RECT* box) {
  const FontMetrics& m = font->Metrics();
  return TurnBox(font->Escapement(), ox, oy, 0, width, -m.ascent, m.descent, box);
}

void TextFillRect(GdiDC* dc, HDC hdc, const RECT& r, const RECT* clip, COLORREF color) {
  RECT f = r;
  if (clip && !Intersect(&f, *clip)) return;
  if (f.left >= f.right || f.top >= f.bottom) return;
  GdiFillDeviceRect(dc, f, color);
}

void TextPaintBar(GdiDC* dc, HDC hdc, FontInstance* font, int ox, int oy, int x0, int x1, int top,
                  int thickness, const RECT* clip, COLORREF color) {
  RECT r;
  if (x1 <= x0 || !TurnBox(font->Escapement(), ox, oy, x0, x1, top, top + thickness, &r)) return;
  TextFillRect(dc, hdc, r, clip, color);
}
