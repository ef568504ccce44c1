// The one alpha-blend kernel of the GDI: text, coverage masks and alpha images all mix a
// colour into the destination by d + (c - d) * a / 255 per channel, rounded to nearest (a = 0
// leaves d, a = 255 gives c). Inline, so that the glyph loops keep it in their bodies.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline uint32_t GdiMixPixel(uint32_t d, uint32_t c, uint32_t a) {
  uint32_t na = 255 - a;
  uint32_t rb = (c & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = ((c >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xFF;
  return rb | (g << 8);
}

// A colour made ready for the kernel once per run of pixels.
struct GdiBlendColor {
  uint32_t pixel;
#if defined(__SSE2__)
  __m128i c16, c32;
#endif
  explicit GdiBlendColor(uint32_t p) : pixel(p) {
#if defined(__SSE2__)
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(p));
    c16 = _mm_unpacklo_epi8(_mm_unpacklo_epi32(c, c), _mm_setzero_si128());
    c32 = _mm_set1_epi32(static_cast<int>(p));
#endif
  }
};

#if defined(__SSE2__)
// Four pixels at a time, exactly as GdiMixPixel does.
inline void GdiBlend4(uint32_t* px, const uint8_t* m, const GdiBlendColor& c) {
  uint32_t a4;
  std::memcpy(&a4, m, 4);
  if (a4 == 0) return;
  if (a4 == 0xFFFFFFFFu) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), c.c32);
    return;
  }
  __m128i zero = _mm_setzero_si128();
  __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a4)), zero);  // a0 a1 a2 a3
  __m128i a2 = _mm_unpacklo_epi16(a16, a16);  // a0 a0 a1 a1 a2 a2 a3 a3
  __m128i alo = _mm_unpacklo_epi32(a2, a2), ahi = _mm_unpackhi_epi32(a2, a2);
  __m128i n255 = _mm_set1_epi16(255), r128 = _mm_set1_epi16(128);
  __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
  __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
  __m128i tlo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c.c16, alo),
                                            _mm_mullo_epi16(dlo, _mm_sub_epi16(n255, alo))), r128);
  __m128i thi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c.c16, ahi),
                                            _mm_mullo_epi16(dhi, _mm_sub_epi16(n255, ahi))), r128);
  tlo = _mm_srli_epi16(_mm_add_epi16(tlo, _mm_srli_epi16(tlo, 8)), 8);
  thi = _mm_srli_epi16(_mm_add_epi16(thi, _mm_srli_epi16(thi, 8)), 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_packus_epi16(tlo, thi));
}
#endif

// n pixels of a row blended towards the colour by their coverage bytes.
inline void GdiBlendCoverage(uint32_t* px, const uint8_t* coverage, int n, const GdiBlendColor& c) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) GdiBlend4(px + x, coverage + x, c);
#endif
  for (; x < n; ++x) {
    uint32_t a = coverage[x];
    if (a == 0) continue;
    px[x] = a == 255 ? c.pixel : GdiMixPixel(px[x], c.pixel, a);
  }
}
