#include "platform/gdi/textinternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/blend.h"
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
  thread_local std::vector<TextChar> scratch[3];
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

}  // namespace

void TextPaintRun(GdiDC* dc, HDC hdc, FontInstance* font, const TextChar* chars, size_t n, int ox,
                  int oy, const RECT* clip, COLORREF color) {
  BlendTarget t;
  if (n == 0 || !MakeTarget(dc, hdc, clip, color, &t)) return;
  int esc = font->Escapement();
  if (esc == 0) {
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
  GdiFillDeviceRect(hdc, f, color);
}

void TextPaintBar(GdiDC* dc, HDC hdc, FontInstance* font, int ox, int oy, int x0, int x1, int top,
                  int thickness, const RECT* clip, COLORREF color) {
  RECT r;
  if (x1 <= x0 || !TurnBox(font->Escapement(), ox, oy, x0, x1, top, top + thickness, &r)) return;
  TextFillRect(dc, hdc, r, clip, color);
}
