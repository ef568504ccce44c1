// What the text calls share: the font object behind an HFONT, its realisation for a DC, and the
// device-level painting of positioned glyphs. Not for application code.
//
// Every function here needs FontEngine::Mutex() held.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/gdi_internal.h"

struct GdiFont : GdiObject {
  GdiFont() : GdiObject(OBJ_FONT) {}
  ~GdiFont() override;
  int GetInfo(int cb, void* pv) const override;  // the LOGFONT

  LOGFONTA lf{};
  FontSpec spec;          // installed family and style; height and width are logical units
  std::string face_acp;   // the face asked for (GetTextFace answers the one drawn)
  // The realisation for the device lengths it was last asked for.
  std::shared_ptr<FontInstance> inst;
  int inst_height = 0;
  int inst_width = 0;
  int inst_escapement = 0;
};

// The DC's font object (the system font when the DC has none of ours selected).
GdiFont* TextDCFont(GdiDC* dc);
// The DC's font realised at the DC's device scale; null when no face can be had.
FontInstance* TextRealize(GdiDC* dc, GdiFont** font_out = nullptr);

// TEXTMETRIC of a realised font, in the DC's logical units.
void TextFillMetrics(GdiDC* dc, const LOGFONTA& lf, const FontSpec& spec, const FontMetrics& m, TEXTMETRICA* tm);

// Device lengths <-> logical lengths along x and y, for extents.
int TextToLogicalX(GdiDC* dc, int device_len);
int TextToLogicalY(GdiDC* dc, int device_len);
int TextToDeviceX(GdiDC* dc, int logical_len);

// One decoded character of a run: its glyph, its place along the run (device pixels from the
// run's start), and where its bytes are in the source text.
struct TextChar {
  const FontGlyph* glyph;
  int x;           // pen offset along the text direction
  int advance;     // what it adds to the run, spacing included
  int offset;      // first byte in the source text
  uint8_t bytes;   // 1 or 2
  char32_t cp;
};

// Decodes `n` bytes of active-code-page text and lays the characters out from x = 0. `dx`
// (logical spacing per byte, as ExtTextOut takes it) replaces the font's advances when given;
// `extra` is added after every character (device pixels). Returns the run's width.
int TextLayout(GdiDC* dc, FontInstance* font, const char* s, int n, const INT* dx, int extra,
               std::vector<TextChar>* out);

// The per-thread scratch run that the calls reuse, so that warm paints allocate nothing.
std::vector<TextChar>& TextScratch(int which);

// Paints laid-out characters: `ox, oy` is the pen at the run's start on the baseline (device
// coordinates); characters go along the font's escapement. `clip` (device, may be null) limits
// the ink further than the DC's clip.
void TextPaintRun(GdiDC* dc, HDC hdc, FontInstance* font, const TextChar* chars, size_t n, int ox,
                  int oy, const RECT* clip, COLORREF color);

// What a realisation's run cache holds: its runs, and of them the ones composed.
struct TextRunCacheCounts {
  size_t runs = 0;
  size_t composed = 0;
};
TextRunCacheCounts TextRunCacheOf(FontInstance* font);

// The pen position for a reference point: `along` pixels along the text direction and `down`
// pixels toward the descent (both turned with the font's escapement).
void TextPen(FontInstance* font, int ref_x, int ref_y, int along, int down, int* ox, int* oy);

// The box of a run of `width` whose pen starts at (ox, oy) on the baseline: from the ascent
// above to the descent below, turned with the escapement (only right angles turn the box;
// other angles give false). Device coordinates.
bool TextRunBox(FontInstance* font, int ox, int oy, int width, RECT* box);

// A bar along the run: `top` rows below the baseline (negative: above), `thickness` rows high,
// from `x0` to `x1` along the run; turned with the escapement at right angles.
void TextPaintBar(GdiDC* dc, HDC hdc, FontInstance* font, int ox, int oy, int x0, int x1, int top,
                  int thickness, const RECT* clip, COLORREF color);

// Fills a device rectangle through the DC clip and, when given, `clip`.
void TextFillRect(GdiDC* dc, HDC hdc, const RECT& r, const RECT* clip, COLORREF color);
