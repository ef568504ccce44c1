// What the pieces of GDI share among themselves (the rasteriser, text, the window system):
// the object base and handle table, the drawing objects, the DC and its state, and the device-level
// drawing entry points that text rendering needs. Not for application code.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

// ---------------------------------------------------------------------------------------------
// Objects and handles.

// Kinds beyond the OBJ_* values of GetObjectType: user-side objects kept in the same table.
enum : int { GDI_KIND_ICON = 100, GDI_KIND_IMAGELIST = 101 };

// Base of every object behind a handle. One table maps handles to objects; handles carry a
// generation, so a handle kept after DeleteObject is simply invalid rather than pointing at a
// new object.
struct GdiObject {
  explicit GdiObject(int k) : kind(k) {}
  virtual ~GdiObject();
  // GetObject: copy the object's description (LOGPEN, LOGBRUSH, BITMAP, LOGFONT...) into pv, at
  // most cb bytes; with pv NULL return the size needed. Returns bytes written, 0 on failure.
  virtual int GetInfo(int /*cb*/, void* /*pv*/) const { return 0; }

  int kind;                 // OBJ_* or GDI_KIND_*
  HANDLE handle = nullptr;  // set by GdiInsertObject
  bool stock = false;       // stock objects are never freed
  // How many DCs (and their saved states) hold it selected, with kDeletePending once DeleteObject
  // came while it was: the last DC to let go frees it then. One word, changed atomically, so
  // that DCs of several threads may select one object (a stock pen, a shared font) and one
  // thread's DeleteObject meets another's deselection with exactly one of them freeing it.
  std::atomic<uint32_t> selection{0};
  static constexpr uint32_t kDeletePending = 0x80000000u;
  int SelectCount() const { return static_cast<int>(selection.load(std::memory_order_acquire) & ~kDeletePending); }
};

// Puts an object in the table (taking ownership) and returns its new handle; NULL when the table
// is full (the object is then deleted). Thread-safe.
HANDLE GdiInsertObject(GdiObject* obj);
// The live object of a handle, of the given kind (0: any kind; OBJ_PEN also accepts OBJ_EXTPEN,
// OBJ_DC also accepts OBJ_MEMDC). NULL for a stale, foreign or wrong-kind handle. Lock-free.
GdiObject* GdiLookupObject(HANDLE h, int kind = 0);
template <class T>
T* GdiLookup(HANDLE h, int kind) {
  return static_cast<T*>(GdiLookupObject(h, kind));
}
// Removes the object's handle and deletes it (unless stock).
void GdiDestroyObject(GdiObject* obj);
// Selection references: a DC retains what it selects and releases it when deselected; releasing
// the last reference of an object whose deletion was asked for frees it. Thread-safe.
void GdiRetain(GdiObject* obj);
void GdiRelease(GdiObject* obj);
// DeleteObject's decision: frees the object at once when no DC holds it (TRUE), marks it to be
// freed by the last DC to let go (TRUE; a bitmap refuses instead: FALSE). Thread-safe.
bool GdiDeleteOrDefer(GdiObject* obj);

// ---------------------------------------------------------------------------------------------
// Drawing objects.

struct GdiPen : GdiObject {
  GdiPen() : GdiObject(OBJ_PEN) {}
  int GetInfo(int cb, void* pv) const override;
  UINT style = PS_SOLID;     // PS_SOLID ... PS_ALTERNATE
  DWORD fullStyle = 0;       // style with type, end cap and join bits (ExtCreatePen)
  int width = 1;             // logical width; cosmetic pens draw 1 pixel
  bool geometric = false;    // wide or ExtCreatePen(PS_GEOMETRIC): width in logical units
  COLORREF color = 0;
  UINT brushStyle = BS_SOLID;
  ULONG_PTR hatch = 0;
  std::vector<DWORD> userStyle;  // PS_USERSTYLE entries
};

struct GdiBrush : GdiObject {
  GdiBrush() : GdiObject(OBJ_BRUSH) {}
  int GetInfo(int cb, void* pv) const override;
  UINT style = BS_SOLID;  // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
  COLORREF color = 0;
  int hatch = 0;
  HBITMAP patternBitmap = nullptr;  // what GetObject reports; the pixels below are a copy
  // Pattern pixels (0x00RRGGBB), patW x patH. A monochrome pattern keeps 0 / 0xFFFFFF and takes
  // the DC's text colour (0 bits) and background colour (1 bits) when used.
  std::vector<uint32_t> pattern;
  int patW = 0, patH = 0;
  bool patMono = false;
};

struct GdiDC;
struct GdiBitmap : GdiObject {
  GdiBitmap() : GdiObject(OBJ_BITMAP) {}
  ~GdiBitmap() override;
  int GetInfo(int cb, void* pv) const override;
  std::unique_ptr<GdiSurface> surface;  // 1-bpp bitmaps keep one pixel per bit: 0 or 0xFFFFFF
  int bpp = 32;                          // what the bitmap says it is: 1, 24 or 32
  bool dib = false;                      // a DIB section: its bits are visible to the caller
  bool bottomUp = false;
  void* dibBits = nullptr;               // DIB section memory (owned)
  GdiDC* selectedInto = nullptr;         // a bitmap lives in at most one memory DC
  SIZE dimension = {0, 0};               // SetBitmapDimensionEx
  int Width() const { return surface ? surface->Width() : 0; }
  int Height() const { return surface ? surface->Height() : 0; }
};

struct GdiRgnObject : GdiObject {
  GdiRgnObject() : GdiObject(OBJ_REGION) {}
  int GetInfo(int cb, void* pv) const override;
  GdiRegion rgn;
};

// ---------------------------------------------------------------------------------------------
// Device contexts.

enum GdiDCType : int {
  GDI_DC_SURFACE,  // a window DC over a top-level's surface
  GDI_DC_MEMORY,   // CreateCompatibleDC: draws on its selected bitmap
  GDI_DC_DISPLAY,  // CreateDC("DISPLAY"): the screen surface, when there is one
  GDI_DC_PRINTER,  // CreateDC(printer): a page raster written as PDF
  GDI_DC_INFO      // CreateIC: answers questions, draws nothing
};

// Everything SaveDC saves.
struct GdiDCState {
  GdiObject* pen = nullptr;
  GdiObject* brush = nullptr;
  GdiObject* font = nullptr;    // the font object of the text code (NULL until text provides one)
  GdiObject* bitmap = nullptr;  // memory DCs only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int textCharExtra = 0;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int mapMode = MM_TEXT;
  POINT winOrg = {0, 0};
  POINT vpOrg = {0, 0};
  SIZE winExt = {1, 1};
  SIZE vpExt = {1, 1};
  POINT brushOrg = {0, 0};  // device units
  POINT curPos = {0, 0};    // logical units
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  bool hasAppClip = false;
  GdiRegion appClip;        // the application's clip, in device coordinates
};

struct GdiPrintJob;
struct GdiPath;

struct GdiDC : GdiObject {
  GdiDC(int type, int objKind) : GdiObject(objKind), dcType(type) {}
  ~GdiDC() override;

  int dcType;
  GdiSurface* surface = nullptr;  // where pixels go; NULL draws nothing
  // A memory DC with the shared default bitmap selected draws on a pixel of its own, so that DCs
  // of different threads never write one surface.
  std::unique_ptr<GdiSurface> defaultPixel;
  int originX = 0, originY = 0;   // device (0,0) inside the surface
  double devScale = 1;            // GdiSetDCDeviceScale
  bool hasSysClip = false;
  GdiRegion sysClip;              // surface coordinates
  GdiDCState st;
  std::vector<GdiDCState> saved;
  bool mono = false;              // drawing on a 1-bpp bitmap: colours become black or white

  // Device description (GetDeviceCaps).
  int logPixelsX = 96, logPixelsY = 96;
  int horzRes = 0, vertRes = 0;         // drawable area in pixels
  int physWidth = 0, physHeight = 0;    // printers: the whole sheet
  int physOffsetX = 0, physOffsetY = 0;
  int bitsPixel = 32;

  GdiPrintJob* job = nullptr;  // printer DCs
  std::string printQueue;      // printer DCs: the CUPS queue the document goes to; empty: a PDF file
  ABORTPROC abortProc = nullptr;
  GdiPath* path = nullptr;     // BeginPath .. EndPath .. use

  // Derived state, rebuilt on demand.
  bool clipValid = false;
  GdiRegion clip;            // the effective clip in surface coordinates
  int clipSurfW = -1, clipSurfH = -1;  // surface size the clip was made for (surfaces resize)
  bool xformValid = false;
  bool xformIdentityScale = true;  // device = logical + (offX, offY)
  int offX = 0, offY = 0;
  double sx = 1, sy = 1, tx = 0, ty = 0;  // device = logical * s + t

  // Window DCs record the rectangles their drawing touched (surface coordinates), so that only
  // those are shown again: `touchCur` grows while drawing stays close, then joins `touched`.
  bool touching = false;
  RECT touchCur = {0, 0, 0, 0};
  std::vector<RECT> touched;

  void InvalidateClip() { clipValid = false; }
  void InvalidateXform() { xformValid = false; }
};

// What a window DC's drawing touched since the last call (surface coordinates, within its clip),
// as a short list of rectangles, so that the window system shows only that again; the list then
// starts empty. DCs made by GdiCreateSurfaceDC record; a bounding rectangle stands in for many
// scattered small ones.
std::vector<RECT> GdiTakeTouched(HDC hdc);

// Every write of pixels into a DC's surface reports the rectangle it wrote (surface
// coordinates, already clipped). Cheap when the DC does not record.
void GdiTouchRecord(GdiDC* dc, const RECT& r);
inline void GdiTouch(GdiDC* dc, int l, int t, int r, int b) {
  if (dc->touching && l < r && t < b) GdiTouchRecord(dc, RECT{l, t, r, b});
}

// Holds a DC's recording of touched rectangles off while it lives (on when `pause` is false): a
// printed page's drawing that went into its PDF as vectors is not placed again as a picture.
struct GdiTouchPause {
  GdiTouchPause(GdiDC* d, bool pause) : dc(pause ? d : nullptr), was(d->touching) {
    if (dc) dc->touching = false;
  }
  ~GdiTouchPause() {
    if (dc) dc->touching = was;
  }
  GdiTouchPause(const GdiTouchPause&) = delete;
  GdiTouchPause& operator=(const GdiTouchPause&) = delete;
  GdiDC* dc;
  bool was;
};

// The DC a thread asked for last, kept while no DC was destroyed since (a DC made later may sit
// at a destroyed one's address). Painting code makes a dozen calls on one DC for every cell it
// paints, and each would otherwise walk the handle table again; the check is inline, so that the
// calls pay no further call for it.
struct GdiLastDC {
  HDC hdc;
  GdiDC* dc;
  uint64_t destroyed;
};
extern __thread GdiLastDC t_gdiLastDC __attribute__((tls_model("initial-exec")));
extern std::atomic<uint64_t> g_gdiDCDestroyed;  // DCs ever destroyed
GdiDC* GdiGetDCLookup(HDC hdc);

// The DC of a handle (window, memory, printer or info DC), or NULL.
inline GdiDC* GdiGetDC(HDC hdc) {
  const GdiLastDC& last = t_gdiLastDC;
  if (hdc && hdc == last.hdc && g_gdiDCDestroyed.load(std::memory_order_acquire) == last.destroyed) return last.dc;
  return GdiGetDCLookup(hdc);
}
// The effective clip (system clip, application clip and surface bounds) in surface coordinates.
const GdiRegion& GdiGetClip(GdiDC* dc);
void GdiUpdateXform(GdiDC* dc);

// Logical -> device coordinates (device (0,0) is the DC origin, not the surface's), rounding to
// the nearest pixel as GDI does.
inline POINT GdiToDevice(GdiDC* dc, int x, int y) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) return POINT{x + dc->offX, y + dc->offY};
  double fx = x * dc->sx + dc->tx, fy = y * dc->sy + dc->ty;
  return POINT{static_cast<LONG>(fx < 0 ? -static_cast<long long>(-fx + 0.5) : static_cast<long long>(fx + 0.5)),
               static_cast<LONG>(fy < 0 ? -static_cast<long long>(-fy + 0.5) : static_cast<long long>(fy + 0.5))};
}
POINT GdiToLogical(GdiDC* dc, int x, int y);
// A length along x or y (pen widths, font heights) from logical to device units; magnitude only.
int GdiScaleLengthX(GdiDC* dc, int len);
int GdiScaleLengthY(GdiDC* dc, int len);

// COLORREF (0x00BBGGRR, palette flags in the top byte) -> pixel (0x00RRGGBB), and back.
inline uint32_t GdiColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF GdiPixelToColor(uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The pixel a colour becomes on this DC (black or white on a monochrome bitmap).
uint32_t GdiDCPixel(GdiDC* dc, COLORREF c);

// ---------------------------------------------------------------------------------------------
// Device-level drawing for text rendering. Both take device coordinates, ignore ROP2 (text does
// too) and draw through the DC's clip.

// Blends an 8-bit coverage mask (0 = none, 255 = full colour) whose top-left pixel lands on
// (devX, devY); `pitch` is the byte distance between mask rows.
void GdiBlendMask(HDC hdc, int devX, int devY, const uint8_t* coverage, int w, int h, int pitch, COLORREF color);
// Fills a device rectangle with a solid colour (opaque text backgrounds, underlines).
void GdiFillDeviceRect(HDC hdc, const RECT& devRect, COLORREF color);
void GdiFillDeviceRect(GdiDC* dc, const RECT& devRect, COLORREF color);
