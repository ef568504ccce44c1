// Internals of the rasteriser shared by the GDI sources of this folder (not by text or the
// window system, which use gdi_internal.h): the paint of a span, clipped span and rectangle fills,
// shape scanners and the ternary raster operations.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"

#define ERROR_CAN_NOT_COMPLETE 1003L

void SetLastErrorGdi(DWORD code);

GdiObject* GdiStockObject(int index);
GdiBitmap* GdiDefaultBitmap();
bool GdiIsDCBrush(const GdiObject* o);
bool GdiIsDCPen(const GdiObject* o);
// Points a memory DC at the bitmap just selected into it (surface, monochrome flag, clip).
void GdiAttachBitmap(GdiDC* dc, GdiBitmap* bm);
// A new window-style DC with default state over `surface` (NULL: draws nothing).
GdiDC* GdiNewDC(int type, GdiSurface* surface);

// ---------------------------------------------------------------------------------------------
// A binary raster operation reduced, once, to what it does to each bit: the result is
// (dst & And(pen)) ^ Xor(pen), where And and Xor are themselves affine in the pen, And(p) =
// (p & a1) ^ a0 and Xor(p) = (p & x1) ^ x0, each mask all ones or all zeros over the 24 colour
// bits. Painting then needs no switch on the code per pixel.
struct GdiRop2Mix {
  uint32_t a0 = 0, a1 = 0, x0 = 0, x1 = 0xFFFFFFu;  // R2_COPYPEN: the pen
  static GdiRop2Mix Of(int rop2);
  uint32_t And(uint32_t pen) const { return (pen & a1) ^ a0; }
  uint32_t Xor(uint32_t pen) const { return (pen & x1) ^ x0; }
};

// What a span is painted with: a solid pixel or a brush pattern, mixed with the destination by
// a binary raster operation (set with SetRop2, which reduces it).
struct GdiPaint {
  bool none = true;       // a null pen or brush: nothing is drawn
  int rop2 = R2_COPYPEN;
  GdiRop2Mix mix;
  void SetRop2(int r) {
    rop2 = r;
    mix = GdiRop2Mix::Of(r);
  }
  uint32_t color = 0;     // solid pixel
  const uint32_t* pat = nullptr;  // pattern pixels, patW x patH, row-major
  int patW = 0, patH = 0;
  int orgX = 0, orgY = 0;  // brush origin in surface coordinates
  bool patMono = false;    // pattern of 0 / 0xFFFFFF: 0 -> fg, else -> bg
  uint32_t fg = 0, bg = 0;
  bool skipBg = false;     // hatch in TRANSPARENT mode: the background bits leave the destination
};

// The paint of the DC's current brush (or of `brush` when given).
void GdiBrushPaint(GdiDC* dc, GdiObject* brush, GdiPaint* out);
// A solid paint of a colour with the DC's ROP2.
void GdiSolidPaint(GdiDC* dc, COLORREF color, GdiPaint* out);
// Pixel of the 8x8 hatch pattern `hatch` at (x, y) in pattern space: true where the line is.
bool GdiHatchBit(int hatch, int x, int y);

// Clipped painting in surface coordinates.
void GdiRasterRect(GdiDC* dc, const GdiPaint& p, const RECT& r);
// The same for several rectangles in one paint, the clip looked up once.
void GdiRasterRects(GdiDC* dc, const GdiPaint& p, const RECT* rects, size_t n);
void GdiRasterSpan(GdiDC* dc, const GdiPaint& p, int y, int x0, int x1);
void GdiRasterPixel(GdiDC* dc, const GdiPaint& p, int x, int y);
// Spans sorted by y (then x), possibly overlapping in a row: every pixel is painted once.
void GdiRasterSpans(GdiDC* dc, const GdiPaint& p, std::vector<GdiRegion::Span>& spans);
void GdiRasterRegion(GdiDC* dc, const GdiPaint& p, const GdiRegion& surfaceRgn);

// One row of pixels with a paint, unclipped: x0 <= x < x1 of `row` (which is row y).
void GdiPaintRow(uint32_t* row, int y, int x0, int x1, const GdiPaint& p);
uint32_t GdiRop2(int rop2, uint32_t pen, uint32_t dst);

// ---------------------------------------------------------------------------------------------
// Scan conversion. Shapes come out as spans (y, x0, x1) in the coordinates they were given.

// Polygon(s) with integer vertices, GDI's fill convention (pixel (x, y) is inside when its
// corner point is, left and top edges inclusive). mode ALTERNATE or WINDING.
// Rows are limited to [rowLo, rowHi) (the clip's rows) so that huge shapes cost what is visible.
void GdiScanPolygon(const POINT* pts, const int* counts, int polys, int mode, std::vector<GdiRegion::Span>& out,
                    int rowLo = INT_MIN, int rowHi = INT_MAX);
// The same over fixed-point vertices (1/256 pixel), for wide lines.
struct GdiFixPoint {
  int64_t x, y;
};
void GdiScanPolygonFix(const GdiFixPoint* pts, const int* counts, int polys, int mode,
                       std::vector<GdiRegion::Span>& out, int rowLo = INT_MIN, int rowHi = INT_MAX);
// The ellipse inscribed in the box [l, r) x [t, b): row y covers x0(y) .. x1(y)-1. Rows with no
// pixel get x0 == x1.
struct GdiRowShape {
  int top = 0, bottom = 0;  // rows top .. bottom-1
  std::vector<int> x0, x1;
  bool Has(int y) const { return y >= top && y < bottom && x0[y - top] < x1[y - top]; }
};
void GdiScanEllipse(int l, int t, int r, int b, GdiRowShape& out, int rowLo = INT_MIN, int rowHi = INT_MAX);
void GdiScanRoundRect(int l, int t, int r, int b, int ew, int eh, GdiRowShape& out, int rowLo = INT_MIN,
                      int rowHi = INT_MAX);
// Splits a row shape into its 1-pixel outline and its interior.
void GdiShapeOutline(const GdiRowShape& s, std::vector<GdiRegion::Span>& outline, std::vector<GdiRegion::Span>* inside);

// Device-space lines with the DC's pen. Coordinates are device units (not surface).
struct GdiLineStyle {
  bool styled = false;
  int period = 0;       // pixels (cosmetic) or device units (geometric) of one repeat
  int pos = 0;          // where the next pixel falls in the repeat; carried across segments
  uint8_t on[512];      // cosmetic: on[i] for i < period
  int dashes[16];       // geometric: on/off lengths in device units
  int count = 0;
};
struct GdiPenInfo {
  bool none = true;
  bool cosmetic = true;  // one pixel wide, styled per pixel
  int width = 1;         // device pixels
  DWORD endCap = PS_ENDCAP_ROUND;
  DWORD join = PS_JOIN_ROUND;
  bool insideFrame = false;
  GdiPaint paint;   // pen colour
  GdiPaint gap;     // gaps of a styled cosmetic pen in OPAQUE mode (none in TRANSPARENT)
  GdiLineStyle style;
};
void GdiPenSetup(GdiDC* dc, GdiPenInfo* pen);
// A polyline in device coordinates; `closed` joins the last point to the first. The last point
// of an open polyline is not drawn (cosmetic pens), as GDI does.
void GdiDrawPolyline(GdiDC* dc, GdiPenInfo& pen, const POINT* pts, int n, bool closed);

// Ternary raster operations (blits).
bool GdiRopUsesSource(DWORD rop);
bool GdiRopUsesPattern(DWORD rop);
// dst[i] = rop(P, S, D) for a row.
void GdiRop3Row(uint8_t rop, uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n);

// Icons (also used by image lists).
struct GdiIcon : GdiObject {
  GdiIcon() : GdiObject(GDI_KIND_ICON) {}
  bool isIcon = true;
  int hotX = 0, hotY = 0;
  int w = 0, h = 0;
  std::vector<uint32_t> color;  // w x h pixels; alpha in the top byte when hasAlpha
  std::vector<uint8_t> mask;    // w x h: 1 = transparent (AND mask), 0 = opaque
  bool hasAlpha = false;
  bool monoIcon = false;        // no colour bitmap: mask holds AND over XOR (2h rows)
  std::vector<uint8_t> xorBits; // monochrome icons: XOR bits
  bool shared = false;          // LR_SHARED: DestroyIcon leaves it
};
GdiIcon* GdiLookupIcon(HICON h);
// Draws w x h pixels of an icon-like image (colour + AND mask, optional alpha) at surface-space
// destination with clipping.
void GdiDrawMaskedImage(GdiDC* dc, int dx, int dy, int dw, int dh, const uint32_t* color, int cstride,
                        const uint8_t* mask, int mstride, int sw, int sh, bool alpha, UINT diFlags);

// File and resource loading.
std::string GdiResourcePath(const char* kind, LPCSTR name, const char* const* exts);
std::string GdiPosixPath(LPCSTR winPath);
// A decoded image: pixels 0xAARRGGBB top-down (alpha 0xFF when opaque).
struct GdiImage {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  bool hasAlpha = false;
  std::vector<uint8_t> andMask;  // ICO: 1 = transparent
  int hotX = 0, hotY = 0;
};
bool GdiDecodeImageFile(const std::string& path, UINT type, int cx, int cy, GdiImage* out);
bool GdiDecodeBmp(const uint8_t* data, size_t n, bool fileHeader, GdiImage* out);
bool GdiDecodePng(const uint8_t* data, size_t n, GdiImage* out);
HBITMAP GdiBitmapFromImage(const GdiImage& img, bool dibSection);

// Paths: while a path is open, the drawing calls add figures to it (device coordinates).
bool GdiPathOpen(GdiDC* dc);
void GdiPathMoveTo(GdiDC* dc, POINT devPt);
void GdiPathLineTo(GdiDC* dc, POINT devPt);
// A closed figure (polygon, rectangle, ellipse ...).
void GdiPathAddPolygon(GdiDC* dc, const POINT* devPts, int n);
void GdiPathFree(GdiDC* dc);
// Flattens an elliptic arc of the box (device coordinates) from the radial through (xs, ys) to
// the radial through (xe, ye); `ccw` in screen terms; appends the points (start and end on the
// ellipse) to out.
void GdiFlattenArc(double l, double t, double r, double b, double xs, double ys, double xe, double ye, bool ccw,
                   bool full, std::vector<POINT>& out);

// A packed DIB as the DIB calls receive it (BITMAPINFO + bits), read row by row.
struct GdiDibView {
  int w = 0, h = 0;  // h > 0
  bool topDown = false;
  int bpp = 0;
  size_t stride = 0;  // bytes per row
  const uint8_t* bits = nullptr;
  uint32_t palette[256] = {};
  int palCount = 0;
  uint32_t masks[3] = {0, 0, 0};  // BI_BITFIELDS / 16 and 32 bpp
  // False for compressed or unsupported formats (or DIB_PAL_COLORS with bit depths that need it).
  bool Init(const BITMAPINFO* bmi, const void* bits, UINT usage);
  // Pixels x0 .. x0+n-1 of a row counted from the top, as 0x00RRGGBB (alpha kept in the top
  // byte for 32 bpp).
  void ReadRow(int rowFromTop, int x0, int n, uint32_t* out) const;
};
inline size_t GdiDibStride(int w, int bpp) { return ((static_cast<size_t>(w) * bpp + 31) / 32) * 4; }
size_t GdiDibColorCount(const BITMAPINFOHEADER& h);

// The blit engine. Source pixels come from a surface (may be the destination's); the source
// rectangle is in that surface's pixels, the destination rectangle in the destination DC's device
// coordinates; negative sizes mirror. `srcMono` converts through the destination's text/bk
// colours; `srcBk` is the source DC's background colour for colour -> monochrome.
struct GdiBlitSource {
  const GdiSurface* surface = nullptr;
  bool mono = false;
  COLORREF bkColor = RGB(255, 255, 255);
};
bool GdiBlit(GdiDC* dst, int dx, int dy, int dw, int dh, const GdiBlitSource* src, int sx, int sy, int sw, int sh,
             DWORD rop);
