// Device contexts: creation, state, SaveDC/RestoreDC, mapping modes, clipping, device caps.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_private.h"
#include "platform/gdi/printjob.h"
#include "platform/gdi/printqueue.h"
#include "platform/win32/lasterror.h"


namespace {

// Keeps the state behind each device context and derives two caches from it: the clip region and
// the logical-to-device transform. Setters store a value and mark the matching cache stale; the
// next call that needs the cache rebuilds it, so a setter that changes clip or mapping state has
// to invalidate. Pens, brushes, fonts and bitmaps are reference counted, and each copy of a state,
// current or saved, holds its own references. Clip coordinates come in two kinds: the application
// clip is relative to the context's origin, while the system clip and the cached result are
// relative to the surface.
std::atomic<int> g_screenW{1920};
std::atomic<int> g_screenH{1080};
// Copied into a display context when it is created, so a later change reaches only contexts made
// after it.
std::atomic<GdiSurface*> g_screenSurface{nullptr};

// The application clip's "everything" when an operation needs a starting region.
constexpr int kHuge = 1 << 27;
// Reaches 134217728 in each direction, far inside 32 bits, so adding an origin to an edge has room
// to spare.
const RECT kHugeRect = {-kHuge, -kHuge, kHuge, kHuge};

// Must follow every plain copy of a state, because copying the struct copies the pointers without
// counting the new holder.
void RetainState(GdiDCState& s) {
  GdiRetain(s.pen);
  GdiRetain(s.brush);
  GdiRetain(s.font);
  GdiRetain(s.bitmap);
}

// The pointers are cleared too, so the state no longer names objects whose references it has given
// up.
void ReleaseState(GdiDCState& s) {
  GdiRelease(s.pen);
  GdiRelease(s.brush);
  GdiRelease(s.font);
  GdiRelease(s.bitmap);
  s.pen = s.brush = s.font = s.bitmap = nullptr;
}

// Overwrites the state without releasing what it held, so a state in use must go through
// ReleaseState first, as GdiResetDC does. The context's type must already be set, since only a
// memory context gets a bitmap.
void DefaultState(GdiDC* dc, GdiDCState& s) {
  s = GdiDCState();
  s.pen = GdiStockObject(BLACK_PEN);
  s.brush = GdiStockObject(WHITE_BRUSH);
  s.font = GdiStockObject(SYSTEM_FONT);
  if (dc->dcType == GDI_DC_MEMORY) s.bitmap = GdiDefaultBitmap();
  RetainState(s);
}

// Copies the screen size of this moment; later size changes do not reach the context. A physWidth
// of zero also matters elsewhere: GetDeviceCaps, GetClipBox and ResetDCA take a positive one to
// mean a printer.
void DescribeScreen(GdiDC* dc) {
  dc->logPixelsX = dc->logPixelsY = 96;
  dc->horzRes = g_screenW.load();
  dc->vertRes = g_screenH.load();
  dc->physWidth = dc->physHeight = 0;
  dc->physOffsetX = dc->physOffsetY = 0;
  dc->bitsPixel = 32;
}

// The window-space point of a device point (the inverse of GdiToDevice), rounded.
LONG RoundHalfAway(double v) { return static_cast<LONG>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// A logical rectangle as a normalised device rectangle.
RECT DeviceRect(GdiDC* dc, int l, int t, int r, int b) {
  // The corners can swap when an axis is flipped or the caller gives them in reverse, hence the
  // min and max. The context's origin is not added here.
  POINT a = GdiToDevice(dc, l, t), c = GdiToDevice(dc, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Goes through GdiGetClip, so the clip functions return the type of the effective clip, already
// cut to the surface and the system clip, rather than that of the application's region alone.
int ClipType(GdiDC* dc) {
  const GdiRegion& c = GdiGetClip(dc);
  return c.Type();
}

// Shrinks one viewport extent and keeps its sign; the window extents stay as set. With a window of
// 254 by 254 and a viewport of 200 by -100, the y scale is smaller, so the viewport becomes 100 by
// -100.
void FixIsotropic(GdiDCState& s) {
  if (s.mapMode != MM_ISOTROPIC) return;
  // The products of two extents below need 64 bits.
  long long wx = std::llabs(s.winExt.cx), wy = std::llabs(s.winExt.cy);
  long long vx = std::llabs(s.vpExt.cx), vy = std::llabs(s.vpExt.cy);
  // No ratio can be formed with a zero extent, so the state is left alone.
  if (!wx || !wy || !vx || !vy) return;
  // Keep one scale for both axes: the smaller one wins.
  if (vx * wy < vy * wx) {
    // Adding half the divisor rounds the quotient to the nearest integer.
    long long ny = (vx * wy + wx / 2) / wx;
    s.vpExt.cy = static_cast<LONG>(s.vpExt.cy < 0 ? -ny : ny);
  } else {
    long long nx = (vy * wx + wy / 2) / wy;
    s.vpExt.cx = static_cast<LONG>(s.vpExt.cx < 0 ? -nx : nx);
  }
}

}  // namespace

void SetLastErrorGdi(DWORD code) { SetLastError(code); }

// Counts destroyed contexts. Each thread's last-lookup entry carries the count it was made under,
// so a changed count shows that the remembered pointer may be stale.
std::atomic<uint64_t> g_gdiDCDestroyed{0};
// __thread: constant-initialised, so other files reach it directly, with no wrapper or guard.
__thread GdiLastDC t_gdiLastDC __attribute__((tls_model("initial-exec"))) = {nullptr, nullptr, 0};

// Any destruction changes the count, which outdates the remembered entries of all threads, even
// those for other contexts.
GdiDC::~GdiDC() { g_gdiDCDestroyed.fetch_add(1, std::memory_order_acq_rel); }

// Does the full handle lookup and remembers a hit for this thread. A failed lookup leaves the
// earlier entry in place.
GdiDC* GdiGetDCLookup(HDC hdc) {
  // Read before the lookup on purpose: if a context dies in between, the entry carries the old
  // count and looks stale. Reading it afterwards could stamp a dead pointer as current.
  const uint64_t destroyed = g_gdiDCDestroyed.load(std::memory_order_acquire);
  GdiDC* dc = GdiLookup<GdiDC>(hdc, OBJ_DC);
  if (dc) t_gdiLastDC = GdiLastDC{hdc, dc, destroyed};
  return dc;
}

// Builds the context completely before GdiInsertObject gives it a handle. For a memory context the
// surface argument is replaced by that of the default bitmap.
GdiDC* GdiNewDC(int type, GdiSurface* surface) {
  auto* dc = new GdiDC(type, type == GDI_DC_MEMORY ? OBJ_MEMDC : OBJ_DC);
  dc->surface = surface;
  DescribeScreen(dc);
  DefaultState(dc, dc->st);
  if (type == GDI_DC_MEMORY) GdiAttachBitmap(dc, static_cast<GdiBitmap*>(dc->st.bitmap));
  if (!GdiInsertObject(dc)) return nullptr;
  return dc;
}

// Points the context at the bitmap's pixels and nothing more: reference counts and selectedInto
// are the caller's business. A null bitmap leaves no surface, which makes the clip empty.
void GdiAttachBitmap(GdiDC* dc, GdiBitmap* bm) {
  // The default bitmap is shared by all memory contexts, so each draws on a private 1 by 1 surface
  // instead. It is made on first use and kept for later.
  if (bm != nullptr && bm == GdiDefaultBitmap()) {
    if (!dc->defaultPixel) {
      dc->defaultPixel = std::make_unique<GdiSurface>(1, 1);
      dc->defaultPixel->Row(0)[0] = 0;  // black, as the default bitmap is
    }
    dc->surface = dc->defaultPixel.get();
  } else {
    dc->surface = bm ? bm->surface.get() : nullptr;
  }
  // GdiDCPixel reads this flag to reduce colours to black or white.
  dc->mono = bm && bm->bpp == 1;
  dc->InvalidateClip();
}

// Builds the clip in surface coordinates from the surface bounds, then the system clip, then the
// application clip. The reference is to the context's own cache, so its contents change with the
// next rebuild.
const GdiRegion& GdiGetClip(GdiDC* dc) {
  GdiSurface* s = dc->surface;
  // The size is compared as well as the flag, so a surface that has changed size gets a new clip
  // even when nobody called InvalidateClip.
  if (dc->clipValid && (!s || (s->Width() == dc->clipSurfW && s->Height() == dc->clipSurfH))) return dc->clip;
  dc->clipValid = true;
  dc->clipSurfW = s ? s->Width() : -1;
  dc->clipSurfH = s ? s->Height() : -1;
  // With nothing to draw on, the clip is empty whatever the other clips say.
  if (!s || s->Width() <= 0 || s->Height() <= 0) {
    dc->clip.SetEmpty();
    return dc->clip;
  }
  RECT bounds{0, 0, s->Width(), s->Height()};
  if (dc->hasSysClip) {
    dc->clip.Combine(dc->sysClip, dc->sysClip, RGN_COPY);
    dc->clip.IntersectRect(bounds);
  } else {
    dc->clip.SetRect(bounds);
  }
  if (dc->st.hasAppClip) {
    // A single rectangle is moved and intersected directly, which saves building a temporary
    // region.
    if (dc->st.appClip.IsRect()) {
      RECT r = dc->st.appClip.Box();
      r.left += dc->originX;
      r.right += dc->originX;
      r.top += dc->originY;
      r.bottom += dc->originY;
      dc->clip.IntersectRect(r);
    } else {
      // The offset is applied to a copy, because the stored clip must stay relative to the origin,
      // which can change later.
      GdiRegion app;
      app.Combine(dc->st.appClip, dc->st.appClip, RGN_COPY);
      app.Offset(dc->originX, dc->originY);
      dc->clip.Combine(dc->clip, app, RGN_AND);
    }
  }
  return dc->clip;
}

// Computes device = logical * s + t for each axis. In MM_LOENGLISH at 96 dpi the window is 100 by
// 100 and the viewport 96 by -96, so sx is 0.96, sy is -0.96 and the point (100, 100) becomes (96,
// -96). The window extents are divisors here, which is why their setters refuse zero.
void GdiUpdateXform(GdiDC* dc) {
  const GdiDCState& s = dc->st;
  dc->xformValid = true;
  // An extra device scale goes through the floating-point form even when the extents match, since
  // the integer offsets cannot express it.
  if (dc->devScale != 1) {
    const double k = dc->devScale;
    dc->xformIdentityScale = false;
    dc->sx = k * s.vpExt.cx / s.winExt.cx;
    dc->sy = k * s.vpExt.cy / s.winExt.cy;
    // Chosen so that the window origin lands exactly on the viewport origin, itself multiplied by
    // the device scale.
    dc->tx = k * s.vpOrg.x - s.winOrg.x * dc->sx;
    dc->ty = k * s.vpOrg.y - s.winOrg.y * dc->sy;
    return;
  }
  // Equal extents mean a pure shift, which integers carry without rounding. The floating-point
  // fields are filled as well, so code that reads sx or tx still gets correct values.
  if (s.winExt.cx == s.vpExt.cx && s.winExt.cy == s.vpExt.cy) {
    dc->xformIdentityScale = true;
    dc->offX = s.vpOrg.x - s.winOrg.x;
    dc->offY = s.vpOrg.y - s.winOrg.y;
    dc->sx = dc->sy = 1;
    dc->tx = dc->offX;
    dc->ty = dc->offY;
    return;
  }
  dc->xformIdentityScale = false;
  dc->sx = static_cast<double>(s.vpExt.cx) / s.winExt.cx;
  dc->sy = static_cast<double>(s.vpExt.cy) / s.winExt.cy;
  dc->tx = s.vpOrg.x - s.winOrg.x * dc->sx;
  dc->ty = s.vpOrg.y - s.winOrg.y * dc->sy;
}

// Inverts the transform, rounding halves away from zero: at a scale of 0.96, device 48 gives 48 /
// 0.96 = 50. The context's origin is not part of it, so a caller with surface coordinates
// subtracts the origin first, as GetClipBox does.
POINT GdiToLogical(GdiDC* dc, int x, int y) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) return POINT{x - dc->offX, y - dc->offY};
  return POINT{RoundHalfAway((x - dc->tx) / dc->sx), RoundHalfAway((y - dc->ty) / dc->sy)};
}

// Returns a magnitude without a sign, also on a flipped axis. A caller that needs a direction must
// restore it, as OffsetClipRgn does.
int GdiScaleLengthX(GdiDC* dc, int len) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) return len < 0 ? -len : len;
  return std::abs(RoundHalfAway(len * dc->sx));
}

int GdiScaleLengthY(GdiDC* dc, int len) {
  if (!dc->xformValid) GdiUpdateXform(dc);
  if (dc->xformIdentityScale) return len < 0 ? -len : len;
  return std::abs(RoundHalfAway(len * dc->sy));
}

uint32_t GdiDCPixel(GdiDC* dc, COLORREF c) {
  if (dc->mono) {
    // The three channels add up to at most 765, and a sum above 382 turns white. A grey of 128
    // sums to 384 and is white; a grey of 127 sums to 381 and is black.
    int sum = static_cast<int>(GetRValue(c)) + GetGValue(c) + GetBValue(c);
    return sum > 382 ? 0xFFFFFFu : 0u;
  }
  // The mask drops the top byte of the COLORREF, leaving just the three colour channels.
  return GdiColorToPixel(c & 0xFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction.

HDC GdiCreateSurfaceDC(GdiSurface* surface) {
  GdiDC* dc = GdiNewDC(GDI_DC_SURFACE, surface);
  if (dc) dc->touching = true;
  return dc ? static_cast<HDC>(dc->handle) : nullptr;
}

namespace {

// Widened before multiplying, so a large rectangle does not overflow.
long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }
RECT Bounds(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Beyond this many rectangles their bounding box is sent instead: a few more pixels cost less
// than many small requests.
constexpr size_t kMaxTouched = 32;
// Two rectangles become their bounding box when it wastes no more than this many pixels: rows of
// one fill, glyphs along a line and dots of a styled line join; the four sides of a frame do not.
constexpr long long kTouchSlack = 64;

}  // namespace

// Collects drawn areas by growing one pending rectangle. Two 10 by 10 glyphs 2 pixels apart have a
// box of 220 pixels against 200 + 64, so they join. The 100 by 1 top and 1 by 100 left side of a
// frame need 10000 against 264, so they stay apart.
void GdiTouchRecord(GdiDC* dc, const RECT& r) {
  RECT& cur = dc->touchCur;
  // An empty pending rectangle means nothing has been recorded since the last take.
  if (cur.right <= cur.left) {
    cur = r;
    return;
  }
  RECT u = Bounds(cur, r);
  if (Area(u) <= Area(cur) + Area(r) + kTouchSlack) {
    cur = u;
    return;
  }
  // Only the pending rectangle is tried for joining, so finished ones are never revisited and may
  // overlap later ones.
  dc->touched.push_back(cur);
  cur = r;
  if (dc->touched.size() >= kMaxTouched) {
    // The box also takes in the pending rectangle, and it becomes the new pending one, so
    // recording goes on with an empty list.
    for (const RECT& t : dc->touched) cur = Bounds(cur, t);
    dc->touched.clear();
  }
}

// Hands over the finished rectangles plus the pending one and starts afresh, so each call reports
// only what was drawn since the last. An invalid handle gives an empty list.
std::vector<RECT> GdiTakeTouched(HDC hdc) {
  std::vector<RECT> out;
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return out;
  out.swap(dc->touched);
  if (dc->touchCur.right > dc->touchCur.left) out.push_back(dc->touchCur);
  dc->touchCur = RECT{0, 0, 0, 0};
  return out;
}

void GdiSetDCDeviceOrigin(HDC hdc, int x, int y) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return;
  dc->originX = x;
  dc->originY = y;
  // The transform leaves the origin out, so only the clip goes stale.
  dc->InvalidateClip();
}

void GdiSetDCDeviceScale(HDC hdc, double scale) {
  GdiDC* dc = GdiGetDC(hdc);
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!dc || !(scale > 0)) return;
  dc->devScale = scale;
  dc->InvalidateXform();
}

// A null pointer or negative count removes the system clip. A zero count with a valid pointer
// still installs one. The rectangles are in surface coordinates, which the context's origin does
// not shift.
void GdiSetDCSystemClip(HDC hdc, const RECT* rects, int count) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return;
  if (!rects || count < 0) {
    dc->hasSysClip = false;
    dc->sysClip.SetEmpty();
  } else {
    dc->hasSysClip = true;
    if (count == 1)
      dc->sysClip.SetRect(rects[0]);
    else
      dc->sysClip.SetRects(rects, static_cast<size_t>(count));
  }
  dc->InvalidateClip();
}

// Returns the drawing state to its defaults and drops all saved levels. Settings of the device
// itself, such as origin, scale, system clip and resolution, are kept.
void GdiResetDC(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return;
  for (GdiDCState& s : dc->saved) ReleaseState(s);
  dc->saved.clear();
  // Must come before DefaultState, which overwrites the pointers without releasing them.
  ReleaseState(dc->st);
  DefaultState(dc, dc->st);
  if (dc->dcType == GDI_DC_MEMORY) GdiAttachBitmap(dc, static_cast<GdiBitmap*>(dc->st.bitmap));
  GdiPathFree(dc);
  dc->InvalidateClip();
  dc->InvalidateXform();
}

void GdiSetScreenSize(int width, int height) {
  // A size that is not positive is ignored and the previous one stays.
  if (width > 0 && height > 0) {
    g_screenW = width;
    g_screenH = height;
  }
}

void GdiSetScreenSurface(GdiSurface* surface) { g_screenSurface = surface; }

GdiSurface* GdiGetDCSurface(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  return dc ? dc->surface : nullptr;
}

HDC CreateCompatibleDC(HDC hdc) {
  GdiDC* ref = nullptr;
  // A null handle is allowed and gives the screen's resolution; a handle that is given but invalid
  // is an error.
  if (hdc && !(ref = GdiGetDC(hdc))) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  GdiDC* dc = GdiNewDC(GDI_DC_MEMORY, nullptr);
  if (!dc) return nullptr;
  // The physical page size is not copied, so GetDeviceCaps still describes the new context as a
  // display.
  if (ref) {  // a memory DC takes the resolution of its reference device (printers)
    dc->logPixelsX = ref->logPixelsX;
    dc->logPixelsY = ref->logPixelsY;
    dc->horzRes = ref->horzRes;
    dc->vertRes = ref->vertRes;
  }
  return static_cast<HDC>(dc->handle);
}

namespace {

bool IsDisplayName(LPCSTR s) {
  if (!s) return false;
  const char* p = s;
  if (p[0] == '\\' && p[1] == '\\' && p[2] == '.' && p[3] == '\\') p += 4;
  return strcasecmp(p, "DISPLAY") == 0;
}

HDC CreateDevice(LPCSTR driver, LPCSTR device, const DEVMODEA* dm, bool info) {
  // The device name counts as the display only when no driver is given; a driver with another name
  // leads on to the printer path. An information context gets no surface.
  if (IsDisplayName(driver) || (!driver && IsDisplayName(device))) {
    GdiDC* dc = GdiNewDC(info ? GDI_DC_INFO : GDI_DC_DISPLAY, info ? nullptr : g_screenSurface.load());
    return dc ? static_cast<HDC>(dc->handle) : nullptr;
  }
  if (!device || !*device) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // "Printer" is our PDF file printer; any other name is a CUPS queue, to which the document's
  // PDF goes when it ends.
  GdiDC* dc = GdiNewDC(info ? GDI_DC_INFO : GDI_DC_PRINTER, nullptr);
  if (!dc) return nullptr;
  // The name is kept only for contexts that print; an information context describes the device
  // without being tied to a queue.
  if (!info && strcasecmp(device, kFilePrinterName) != 0) dc->printQueue = device;
  GdiPrinterDescribe(dc, dm);
  return static_cast<HDC>(dc->handle);
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* dm) { return CreateDevice(driver, device, dm, false); }

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* dm) { return CreateDevice(driver, device, dm, true); }

HDC ResetDCA(HDC hdc, const DEVMODEA* dm) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return nullptr;
  // A positive physWidth picks out information contexts that describe a printer. Other contexts
  // have nothing to reset and return their handle unchanged.
  if (dc->dcType == GDI_DC_PRINTER || (dc->dcType == GDI_DC_INFO && dc->physWidth > 0)) {
    if (!GdiPrinterReset(dc, dm)) return nullptr;
  }
  return hdc;
}

// Unwinds in order: the running job and the path first, then the marks on bitmaps, then the
// references, and the context itself last.
BOOL DeleteDC(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dc->job) GdiPrinterAbort(dc);
  GdiPathFree(dc);
  auto* bm = static_cast<GdiBitmap*>(dc->st.bitmap);
  // Must precede the release, which may drop the last reference to the bitmap. The mark is cleared
  // only if it names this context, as another may hold the bitmap.
  if (bm && bm->selectedInto == dc) bm->selectedInto = nullptr;
  for (GdiDCState& s : dc->saved) {
    auto* sb = static_cast<GdiBitmap*>(s.bitmap);
    if (sb && sb->selectedInto == dc) sb->selectedInto = nullptr;
    ReleaseState(s);
  }
  ReleaseState(dc->st);
  GdiDestroyObject(dc);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Saved states.

int SaveDC(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  // The copy just pushed shares its pointers with the current state, so it needs references of its
  // own. The level returned below counts from 1.
  RetainState(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

// Restores a level and discards it together with all levels above it. A positive number is a level
// from SaveDC and a negative one counts back from the newest: with three saved, 1 gives index 0
// and -1 gives index 2.
BOOL RestoreDC(HDC hdc, int nSavedDC) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || nSavedDC == 0) return FALSE;
  long idx = nSavedDC < 0 ? static_cast<long>(dc->saved.size()) + nSavedDC : nSavedDC - 1;
  if (idx < 0 || idx >= static_cast<long>(dc->saved.size())) return FALSE;
  GdiObject* oldBitmap = dc->st.bitmap;
  ReleaseState(dc->st);
  // The references move along with the state, so nothing is retained here, and the release loop
  // below starts one entry later.
  dc->st = std::move(dc->saved[idx]);
  for (size_t k = idx + 1; k < dc->saved.size(); ++k) ReleaseState(dc->saved[k]);
  dc->saved.resize(idx);
  // Only a memory context draws on its selected bitmap, so only there must a changed bitmap also
  // switch the surface and the selectedInto marks.
  if (dc->dcType == GDI_DC_MEMORY && dc->st.bitmap != oldBitmap) {
    auto* ob = static_cast<GdiBitmap*>(GdiLookupObject(oldBitmap ? oldBitmap->handle : nullptr, OBJ_BITMAP));
    if (ob && ob->selectedInto == dc) ob->selectedInto = nullptr;
    auto* nb = static_cast<GdiBitmap*>(dc->st.bitmap);
    // Stock bitmaps are shared between contexts and so are never marked as belonging to one.
    if (nb && !nb->stock) nb->selectedInto = dc;
    GdiAttachBitmap(dc, nb);
  }
  dc->InvalidateClip();
  dc->InvalidateXform();
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Simple attributes.

#define DC_OR_RETURN(ret)          \
  GdiDC* dc = GdiGetDC(hdc);       \
  if (!dc) {                       \
    SetLastErrorGdi(ERROR_INVALID_HANDLE); \
    return ret;                    \
  }

// Sets the pattern for the attribute calls below: DC_OR_RETURN declares dc or leaves with the
// given failure value, and a setter returns the previous value so that the caller can put it back.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DC_OR_RETURN(CLR_INVALID);
  COLORREF old = dc->st.textColor;
  dc->st.textColor = color;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  DC_OR_RETURN(CLR_INVALID);
  return dc->st.textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DC_OR_RETURN(CLR_INVALID);
  COLORREF old = dc->st.bkColor;
  dc->st.bkColor = color;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  DC_OR_RETURN(CLR_INVALID);
  return dc->st.bkColor;
}
int SetBkMode(HDC hdc, int mode) {
  DC_OR_RETURN(0);
  // An unknown mode is refused before anything is stored, so the current one stays in force.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = dc->st.bkMode;
  dc->st.bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.bkMode;
}
int SetROP2(HDC hdc, int rop2) {
  DC_OR_RETURN(0);
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = dc->st.rop2;
  dc->st.rop2 = rop2;
  return old;
}
int GetROP2(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.rop2;
}
int SetPolyFillMode(HDC hdc, int mode) {
  DC_OR_RETURN(0);
  if (mode != ALTERNATE && mode != WINDING) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = dc->st.polyFillMode;
  dc->st.polyFillMode = mode;
  return old;
}
int GetPolyFillMode(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.polyFillMode;
}
int SetStretchBltMode(HDC hdc, int mode) {
  DC_OR_RETURN(0);
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = dc->st.stretchMode;
  dc->st.stretchMode = mode;
  return old;
}
int GetStretchBltMode(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.stretchMode;
}
UINT SetTextAlign(HDC hdc, UINT align) {
  DC_OR_RETURN(GDI_ERROR);
  UINT old = dc->st.textAlign;
  // Bits outside the mask are dropped silently instead of failing the call.
  dc->st.textAlign = align & TA_MASK;
  return old;
}
UINT GetTextAlign(HDC hdc) {
  DC_OR_RETURN(GDI_ERROR);
  return dc->st.textAlign;
}
int SetArcDirection(HDC hdc, int dir) {
  DC_OR_RETURN(0);
  if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = dc->st.arcDirection;
  dc->st.arcDirection = dir;
  return old;
}
int GetArcDirection(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.arcDirection;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  // The old origin is written out before it is replaced; a null pointer means the caller does not
  // want it.
  if (lppt) *lppt = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.brushOrg;
  return TRUE;
}
COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  DC_OR_RETURN(CLR_INVALID);
  // Converts to a device pixel and back, so the answer is the colour the context would really
  // draw. On a monochrome one that is black or white.
  return GdiPixelToColor(GdiDCPixel(dc, color));
}

BOOL GdiFlush() { return TRUE; }

// ---------------------------------------------------------------------------------------------
// Mapping modes.

int SetMapMode(HDC hdc, int mode) {
  DC_OR_RETURN(0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return 0;
  }
  GdiDCState& s = dc->st;
  int old = s.mapMode;
  // Selecting the current mode again changes nothing, so extents set by the caller survive.
  if (mode == old) return old;
  int unitsPerInch = 0;  // logical units per inch of the fixed modes
  switch (mode) {
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    case MM_ISOTROPIC: unitsPerInch = 254; break;  // starts from MM_LOMETRIC's extents
    default: break;
  }
  s.mapMode = mode;
  // MM_ANISOTROPIC matches neither branch and keeps the extents of the previous mode as its
  // starting point. The origins are kept in all modes.
  if (mode == MM_TEXT) {
    s.winExt = SIZE{1, 1};
    s.vpExt = SIZE{1, 1};
  } else if (unitsPerInch) {
    s.winExt = SIZE{unitsPerInch, unitsPerInch};
    // The negative y extent makes y grow upwards. In MM_TWIPS at 96 dpi, 1440 units span 96
    // pixels, so a logical y of 720 lands at device -48.
    s.vpExt = SIZE{dc->logPixelsX, -dc->logPixelsY};
  }
  dc->InvalidateXform();
  return old;
}

int GetMapMode(HDC hdc) {
  DC_OR_RETURN(0);
  return dc->st.mapMode;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.vpOrg;
  dc->st.vpOrg = POINT{x, y};
  // Without this, conversions would go on using the transform cached for the old origin.
  dc->InvalidateXform();
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.vpOrg;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.vpOrg;
  dc->st.vpOrg.x += x;
  dc->st.vpOrg.y += y;
  dc->InvalidateXform();
  return TRUE;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.winOrg;
  dc->st.winOrg = POINT{x, y};
  dc->InvalidateXform();
  return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.winOrg;
  return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DC_OR_RETURN(FALSE);
  if (lppt) *lppt = dc->st.winOrg;
  dc->st.winOrg.x += x;
  dc->st.winOrg.y += y;
  dc->InvalidateXform();
  return TRUE;
}
// The previous extent is reported even when the new one is ignored or refused.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.vpExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;  // fixed modes ignore it
  if (x == 0 || y == 0) return FALSE;
  dc->st.vpExt = SIZE{x, y};
  // In MM_ISOTROPIC this may shrink one of the extents just stored, so GetViewportExtEx can return
  // something other than what was set.
  FixIsotropic(dc->st);
  dc->InvalidateXform();
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.vpExt;
  return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.winExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->st.winExt = SIZE{x, y};
  // It is the viewport that gets adjusted to the new window, so in MM_ISOTROPIC the window extent
  // should be set before the viewport extent.
  FixIsotropic(dc->st);
  dc->InvalidateXform();
  return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.winExt;
  return TRUE;
}
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.vpExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (!xd || !yd) return FALSE;
  // Multiplied in 64 bits before dividing, and the quotient is truncated: 96 scaled by 1/200 gives
  // 0, which is refused below.
  LONG nx = static_cast<LONG>(static_cast<long long>(dc->st.vpExt.cx) * xn / xd);
  LONG ny = static_cast<LONG>(static_cast<long long>(dc->st.vpExt.cy) * yn / yd);
  if (!nx || !ny) return FALSE;
  dc->st.vpExt = SIZE{nx, ny};
  FixIsotropic(dc->st);
  dc->InvalidateXform();
  return TRUE;
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz) {
  DC_OR_RETURN(FALSE);
  if (lpsz) *lpsz = dc->st.winExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (!xd || !yd) return FALSE;
  LONG nx = static_cast<LONG>(static_cast<long long>(dc->st.winExt.cx) * xn / xd);
  LONG ny = static_cast<LONG>(static_cast<long long>(dc->st.winExt.cy) * yn / yd);
  // A zero window extent would become a divisor in GdiUpdateXform.
  if (!nx || !ny) return FALSE;
  dc->st.winExt = SIZE{nx, ny};
  FixIsotropic(dc->st);
  dc->InvalidateXform();
  return TRUE;
}

// Converts the points in place. A null array is accepted when the count is zero or less.
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  DC_OR_RETURN(FALSE);
  if (!lppt && c > 0) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = GdiToDevice(dc, lppt[i].x, lppt[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  DC_OR_RETURN(FALSE);
  if (!lppt && c > 0) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = GdiToLogical(dc, lppt[i].x, lppt[i].y);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Clipping.

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DC_OR_RETURN(ERROR);
  GdiDCState& s = dc->st;
  // A null region with RGN_COPY removes the application clip; with the other modes there is
  // nothing to combine.
  if (!hrgn) {
    if (mode != RGN_COPY) {
      SetLastErrorGdi(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    s.hasAppClip = false;
    s.appClip.SetEmpty();
    dc->InvalidateClip();
    return ClipType(dc);
  }
  auto* r = GdiLookup<GdiRgnObject>(hrgn, OBJ_REGION);
  if (!r || mode < RGN_AND || mode > RGN_COPY) {
    SetLastErrorGdi(r ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return ERROR;
  }
  // The region is taken in device units, so the mapping mode does not apply to it; only the device
  // scale does, once, at the time of selection.
  const GdiRegion* rgn = &r->rgn;
  GdiRegion scaled;
  if (dc->devScale != 1) {
    std::vector<RECT> rects = r->rgn.Rects();
    // Edges are rounded one by one, so rectangles that share an edge still meet: at a scale of 1.5
    // an edge at 3 becomes 5 for both neighbours.
    for (RECT& q : rects)
      q = RECT{static_cast<LONG>(std::lround(q.left * dc->devScale)), static_cast<LONG>(std::lround(q.top * dc->devScale)),
               static_cast<LONG>(std::lround(q.right * dc->devScale)), static_cast<LONG>(std::lround(q.bottom * dc->devScale))};
    std::vector<RECT> kept;
    // A scale below 1 can collapse a thin rectangle: at 0.25, the span from 0 to 1 rounds to 0 to
    // 0 and is dropped.
    for (const RECT& q : rects)
      if (q.left < q.right && q.top < q.bottom) kept.push_back(q);
    if (kept.empty()) {
      scaled.SetEmpty();
    } else {
      scaled.SetRect(kept[0]);
      for (size_t i = 1; i < kept.size(); ++i) {
        GdiRegion one;
        one.SetRect(kept[i]);
        scaled.Combine(scaled, one, RGN_OR);
      }
    }
    rgn = &scaled;
  }
  if (mode == RGN_COPY) {
    s.appClip.Combine(*rgn, *rgn, RGN_COPY);
  } else {
    // No application clip means everything is visible, so combining starts from the huge rectangle
    // rather than from an empty region.
    if (!s.hasAppClip) s.appClip.SetRect(kHugeRect);
    s.appClip.Combine(s.appClip, *rgn, mode);
  }
  s.hasAppClip = true;
  dc->InvalidateClip();
  return ClipType(dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC_OR_RETURN(ERROR);
  RECT r = DeviceRect(dc, left, top, right, bottom);
  GdiDCState& s = dc->st;
  if (!s.hasAppClip) {
    s.appClip.SetRect(r);
    // An empty rectangle still counts as a clip: hasAppClip is set and nothing is visible, unlike
    // having no clip at all.
    if (r.left >= r.right || r.top >= r.bottom) s.appClip.SetEmpty();
    s.hasAppClip = true;
  } else {
    s.appClip.IntersectRect(r);
  }
  dc->InvalidateClip();
  return ClipType(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DC_OR_RETURN(ERROR);
  RECT r = DeviceRect(dc, left, top, right, bottom);
  GdiDCState& s = dc->st;
  if (!s.hasAppClip) {
    // Something must exist to cut the hole from, so the clip starts out covering everything.
    s.appClip.SetRect(kHugeRect);
    s.hasAppClip = true;
  }
  if (r.left < r.right && r.top < r.bottom) s.appClip.SubtractRect(r);
  dc->InvalidateClip();
  return ClipType(dc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  DC_OR_RETURN(ERROR);
  if (dc->st.hasAppClip) {
    // The scaled length has lost its sign, so the direction is put back here. The call also brings
    // the transform up to date, which the reads of sx and sy below rely on.
    int dx = GdiScaleLengthX(dc, x) * (x < 0 ? -1 : 1);
    int dy = GdiScaleLengthY(dc, y) * (y < 0 ? -1 : 1);
    if (!dc->xformIdentityScale) {
      // On a flipped axis a positive logical move goes the other way: in MM_LOENGLISH at 96 dpi, y
      // = 50 scales to 48 and moves the clip by -48.
      if (dc->sx < 0) dx = -dx;
      if (dc->sy < 0) dy = -dy;
    }
    dc->st.appClip.Offset(dx, dy);
    dc->InvalidateClip();
  }
  return ClipType(dc);
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  DC_OR_RETURN(ERROR);
  if (!lprect) return ERROR;
  const GdiRegion& c = GdiGetClip(dc);
  RECT b;
  // Without a surface the normal clip is empty, so the box is worked out from the page size and
  // the application clip instead.
  if (!dc->surface && dc->physWidth > 0) {
    // A printer between pages: the page it will draw on.
    GdiRegion page(RECT{0, 0, dc->horzRes, dc->vertRes});
    if (dc->st.hasAppClip) page.Combine(page, dc->st.appClip, RGN_AND);
    if (page.IsEmpty()) {
      *lprect = RECT{0, 0, 0, 0};
      return NULLREGION;
    }
    b = page.Box();
    // Both corners are converted and then sorted, since a flipped axis swaps top and bottom.
    POINT a = GdiToLogical(dc, b.left, b.top), z = GdiToLogical(dc, b.right, b.bottom);
    *lprect = RECT{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
    return page.Type();
  }
  if (c.IsEmpty()) {
    *lprect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  b = c.Box();
  // The clip is in surface coordinates, so the origin comes off before the conversion to logical
  // units.
  POINT a = GdiToLogical(dc, b.left - dc->originX, b.top - dc->originY);
  POINT z = GdiToLogical(dc, b.right - dc->originX, b.bottom - dc->originY);
  *lprect = RECT{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
  return c.Type();
}

// Returns 1 with a copy of the application clip, 0 when there is none, in which case the caller's
// region is left as it was, and -1 on error. The system clip and the surface bounds are not
// included.
int GetClipRgn(HDC hdc, HRGN hrgn) {
  DC_OR_RETURN(-1);
  auto* r = GdiLookup<GdiRgnObject>(hrgn, OBJ_REGION);
  if (!r) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return -1;
  }
  if (!dc->st.hasAppClip) return 0;
  r->rgn.Combine(dc->st.appClip, dc->st.appClip, RGN_COPY);
  return 1;
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  DC_OR_RETURN(FALSE);
  if (!lprect) return FALSE;
  RECT r = DeviceRect(dc, lprect->left, lprect->top, lprect->right, lprect->bottom);
  // Brings the rectangle into the surface coordinates that the cached clip uses.
  r.left += dc->originX;
  r.right += dc->originX;
  r.top += dc->originY;
  r.bottom += dc->originY;
  return GdiGetClip(dc).Intersects(r) ? TRUE : FALSE;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DC_OR_RETURN(FALSE);
  POINT p = GdiToDevice(dc, x, y);
  return GdiGetClip(dc).Contains(p.x + dc->originX, p.y + dc->originY) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------

int GetDeviceCaps(HDC hdc, int index) {
  DC_OR_RETURN(0);
  bool printer = dc->physWidth > 0;
  // Converts pixels to millimetres at 25.4 per inch in integers, with half the divisor added for
  // rounding: 1920 pixels at 96 dpi give (487680 + 480) / 960 = 508. A zero resolution yields 0
  // rather than a division by zero.
  auto mm = [](int px, int dpi) { return dpi ? (px * 254 + dpi * 5) / (dpi * 10) : 0; };
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE: return mm(dc->horzRes, dc->logPixelsX);
    case VERTSIZE: return mm(dc->vertRes, dc->logPixelsY);
    case HORZRES: return dc->horzRes;
    case VERTRES: return dc->vertRes;
    case DESKTOPHORZRES: return dc->horzRes;
    case DESKTOPVERTRES: return dc->vertRes;
    case BITSPIXEL: return dc->bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more than 256 colours
    case NUMFONTS: return 0;
    case NUMMARKERS: return 0;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (printer ? RC_BANDING : RC_FLOODFILL);
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->logPixelsX;
    case LOGPIXELSY: return dc->logPixelsY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return dc->physWidth;
    case PHYSICALHEIGHT: return dc->physHeight;
    case PHYSICALOFFSETX: return dc->physOffsetX;
    case PHYSICALOFFSETY: return dc->physOffsetY;
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    // The display rate is a fixed value, not one measured from a monitor.
    case VREFRESH: return printer ? 0 : 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return 0;
    case COLORMGMTCAPS: return 0;
    // An unknown index gives 0 without an error code, so a caller cannot tell it from a capability
    // whose value is 0.
    default: return 0;
  }
}
