// The handle table and the drawing objects: pens, brushes, stock objects, SelectObject,
// DeleteObject, GetObject.
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/gdi/guiresources.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_private.h"

// The stock fonts belong to the text code (text.cpp).
HFONT GdiGetStockFont(int index);

namespace {

// Handles look like Win32's: 32-bit values. Bit 31 and the low bits 0b10 mark a GDI handle; bits
// 2..21 are the slot index, bits 22..30 a generation that changes each time the slot is reused.
constexpr uintptr_t kTag = 0x80000002u;
// 4096 slots to a chunk and 2^20 / 4096 = 256 chunks, which together cover exactly the 20 index
// bits of a handle.
constexpr int kChunkBits = 12;
constexpr size_t kChunkSize = size_t{1} << kChunkBits;
constexpr size_t kMaxChunks = (size_t{1} << 20) / kChunkSize;

// A free slot has a null obj. The generation outlives the object, which is how a handle to an
// earlier occupant is told apart. Both are atomic because look-ups read them without the table's
// mutex.
struct Slot {
  std::atomic<GdiObject*> obj{nullptr};
  std::atomic<uint32_t> gen{0};
};

// Chunks are allocated on demand and then neither moved nor freed, so a Slot pointer stays valid
// without a lock. The mutex guards freeList, next and all changes to the slots.
struct Table {
  std::atomic<Slot*> chunks[kMaxChunks] = {};
  std::mutex mu;
  std::vector<uint32_t> freeList;
  uint32_t next = 1;  // slot 0 unused: no handle is all-zero in its index
};

// Inline in the look-ups: every drawing call with a handle (SelectObject, a brush) makes one.
inline __attribute__((always_inline)) Table& table() {
  static Table* t = new Table;  // lives for the process: objects may be freed from static destructors
  return *t;
}

// Index 1 with generation 0 gives 0x80000006; the same slot with generation 1 gives 0x80400006.
HANDLE MakeHandle(uint32_t index, uint32_t gen) {
  return reinterpret_cast<HANDLE>(kTag | (static_cast<uintptr_t>(gen & 0x1FF) << 22) | (static_cast<uintptr_t>(index) << 2));
}

// Finds the slot from the handle's bits alone. The slot may be free or reused by now, so the
// caller has to compare genOut with the slot's generation or check the object itself.
inline __attribute__((always_inline)) Slot* SlotOf(HANDLE h, uint32_t* genOut) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if ((v & kTag) != kTag || (v >> 32) != 0) return nullptr;
  // The mask keeps the index below 2^20 and so the chunk number below 256, whatever bits the
  // caller passed in.
  uint32_t index = static_cast<uint32_t>((v >> 2) & 0xFFFFF);
  // Pairs with the release store in GdiInsertObject: whoever sees the chunk pointer also sees its
  // initialised slots.
  Slot* chunk = table().chunks[index >> kChunkBits].load(std::memory_order_acquire);
  if (!chunk) return nullptr;
  *genOut = static_cast<uint32_t>((v >> 22) & 0x1FF);
  return &chunk[index & (kChunkSize - 1)];
}

// Indexed by the stock object constants. The font entries stay null, since GdiStockObject asks the
// text code for those.
struct StockObjects {
  GdiObject* obj[DC_PEN + 1] = {};
  GdiBitmap* defaultBitmap = nullptr;
};

GdiPen* NewPen(UINT style, int width, COLORREF color) {
  auto* p = new GdiPen;
  p->style = style;
  p->fullStyle = style;
  p->width = width < 0 ? -width : width;
  p->color = color;
  return p;
}

GdiBrush* NewSolidBrush(COLORREF color) {
  auto* b = new GdiBrush;
  b->style = BS_SOLID;
  b->color = color;
  return b;
}

// Built on first use, once even with several threads, and kept for the life of the process.
// Building it inserts objects and so takes the table's mutex: do not make the first call while
// holding that lock.
StockObjects& stock() {
  static StockObjects* s = [] {
    auto* so = new StockObjects;
    auto add = [so](int i, GdiObject* o) {
      // Marked before it enters the table, so no look-up can find it without the mark that keeps
      // DeleteObject and GdiDestroyObject away from it.
      o->stock = true;
      GdiInsertObject(o);
      so->obj[i] = o;
    };
    add(WHITE_BRUSH, NewSolidBrush(RGB(255, 255, 255)));
    add(LTGRAY_BRUSH, NewSolidBrush(RGB(192, 192, 192)));
    add(GRAY_BRUSH, NewSolidBrush(RGB(128, 128, 128)));
    add(DKGRAY_BRUSH, NewSolidBrush(RGB(64, 64, 64)));
    add(BLACK_BRUSH, NewSolidBrush(RGB(0, 0, 0)));
    auto* nb = new GdiBrush;
    nb->style = BS_NULL;
    add(NULL_BRUSH, nb);
    add(WHITE_PEN, NewPen(PS_SOLID, 0, RGB(255, 255, 255)));
    add(BLACK_PEN, NewPen(PS_SOLID, 0, RGB(0, 0, 0)));
    add(NULL_PEN, NewPen(PS_NULL, 0, RGB(0, 0, 0)));
    // One object serves all DCs. The colour set for a DC lives in that DC's state, and
    // GdiIsDCBrush and GdiIsDCPen recognise these two by address.
    add(DC_BRUSH, NewSolidBrush(RGB(255, 255, 255)));
    add(DC_PEN, NewPen(PS_SOLID, 0, RGB(0, 0, 0)));
    auto* bm = new GdiBitmap;
    bm->surface = std::make_unique<GdiSurface>(1, 1);
    bm->surface->Row(0)[0] = 0;
    bm->bpp = 1;
    // The stock mark also exempts this bitmap from the rule in SelectObject that a bitmap belongs
    // to one DC at a time.
    bm->stock = true;
    GdiInsertObject(bm);
    so->defaultBitmap = bm;
    return so;
  }();
  return *s;
}

}  // namespace

GdiObject::~GdiObject() = default;

// Takes ownership of obj and gives it its handle. When the table is full, obj is deleted here and
// null is returned.
HANDLE GdiInsertObject(GdiObject* obj) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  uint32_t index;
  if (!t.freeList.empty()) {
    // Freed slots are used before new ones, so next grows only when no freed slot is left.
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    if (t.next >= kMaxChunks * kChunkSize) {
      delete obj;
      SetLastErrorGdi(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    index = t.next++;
    size_t c = index >> kChunkBits;
    // Reached when an index first enters a chunk, such as 1 for chunk 0 or 4096 for chunk 1.
    // Release order makes the new slots visible before the pointer to them.
    if (!t.chunks[c].load(std::memory_order_relaxed)) t.chunks[c].store(new Slot[kChunkSize], std::memory_order_release);
  }
  Slot& s = t.chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
  uint32_t gen = s.gen.load(std::memory_order_relaxed);
  // The handle must be in place before the store that publishes the object, because look-ups take
  // no lock.
  obj->handle = MakeHandle(index, gen);
  s.obj.store(obj, std::memory_order_release);
  return obj->handle;
}

// Kind 0 accepts any object. The result is a bare pointer with no reference taken; a holder that
// keeps it must call GdiRetain.
GdiObject* GdiLookupObject(HANDLE h, int kind) {
  if (!h) return nullptr;
  uint32_t gen;
  Slot* s = SlotOf(h, &gen);
  if (!s) return nullptr;
  GdiObject* o = s->obj.load(std::memory_order_acquire);
  // A handle kept from before the slot was reused carries an older generation and finds nothing,
  // even though the slot is occupied again.
  if (!o || (s->gen.load(std::memory_order_acquire) & 0x1FF) != gen) return nullptr;
  if (kind == 0 || o->kind == kind) return o;
  // The widening goes one way: asking for a pen also finds an extended pen, but asking for
  // OBJ_EXTPEN does not find a plain one. The same holds for DCs and memory DCs.
  if (kind == OBJ_PEN && o->kind == OBJ_EXTPEN) return o;
  if (kind == OBJ_DC && o->kind == OBJ_MEMDC) return o;
  return nullptr;
}

DWORD GetGuiResources(HANDLE, DWORD uiFlags) {
  if (uiFlags != GR_GDIOBJECTS) return 0;
  // Makes the count include the stock objects from the first call on. It must come before the
  // lock, as inserting them takes the same non-recursive mutex.
  stock();
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mu);
  // Slots ever handed out minus those free again: with next at 20 and 3 free, 20 - 1 - 3 = 16
  // objects.
  return static_cast<DWORD>(t.next - 1 - t.freeList.size());
}

// Takes the object out of the table, then deletes it, without looking at the selection count.
// Callers that must respect selections go through GdiDeleteOrDefer or GdiRelease.
void GdiDestroyObject(GdiObject* obj) {
  if (!obj || obj->stock) return;
  uint32_t gen;
  Slot* s = SlotOf(obj->handle, &gen);
  if (s && s->obj.load(std::memory_order_acquire) == obj) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    s->obj.store(nullptr, std::memory_order_release);
    // Old handles to this slot stop matching from here on. The generation has 9 bits and wraps
    // from 511 to 0.
    s->gen.store((gen + 1) & 0x1FF, std::memory_order_release);
    uintptr_t v = reinterpret_cast<uintptr_t>(obj->handle);
    t.freeList.push_back(static_cast<uint32_t>((v >> 2) & 0xFFFFF));
  }
  // The lock's scope has ended, so a destructor that itself uses the table can take the mutex.
  delete obj;
}

// The selection field holds the number of holders plus the kDeletePending bit, so one atomic
// operation sees both.
void GdiRetain(GdiObject* obj) {
  if (obj) obj->selection.fetch_add(1, std::memory_order_acq_rel);
}

// Drops one hold. For a pen in two DCs that was already passed to DeleteObject, the field goes
// from pending|2 to pending|1 to 0, and the last step destroys it. A failed exchange reloads s,
// and the loop decides again from the new value.
void GdiRelease(GdiObject* obj) {
  if (!obj) return;
  uint32_t s = obj->selection.load(std::memory_order_acquire);
  for (;;) {
    const uint32_t count = s & ~GdiObject::kDeletePending;
    if (count == 0) return;  // released more often than retained: nothing to let go
    // The last release of an object whose deletion was asked for takes it out of use: a
    // DeleteObject racing with it sees no pending mark to add and nothing selected.
    const uint32_t next = count == 1 ? 0 : s - 1;
    if (obj->selection.compare_exchange_weak(s, next, std::memory_order_acq_rel)) {
      // After a successful exchange s still holds the previous value, so this tests the mark as it
      // was before the field became 0.
      if (count == 1 && (s & GdiObject::kDeletePending)) GdiDestroyObject(obj);
      return;
    }
  }
}

// Returns false only for a bitmap that is still selected. Other selected objects are marked and
// count as deleted for the caller, while the last GdiRelease does the work. Asking again while the
// mark is set succeeds without doing anything.
bool GdiDeleteOrDefer(GdiObject* obj) {
  uint32_t s = obj->selection.load(std::memory_order_acquire);
  for (;;) {
    if (s & GdiObject::kDeletePending) return true;  // already on its way
    if (s == 0) {
      // Nothing holds it: freed now (marked first, so that a second DeleteObject of the same
      // handle finds it on its way). A DC that selects it after this used a handle being
      // deleted, which is the caller's fault here as it is on Windows.
      if (!obj->selection.compare_exchange_weak(s, GdiObject::kDeletePending, std::memory_order_acq_rel)) continue;
      GdiDestroyObject(obj);
      return true;
    }
    if (obj->kind == OBJ_BITMAP) return false;  // a bitmap selected into a DC cannot be deleted
    if (obj->selection.compare_exchange_weak(s, s | GdiObject::kDeletePending, std::memory_order_acq_rel)) return true;
  }
}

// An index within the range that has no entry gives null, just as one outside it does.
GdiObject* GdiStockObject(int i) {
  if (i < 0 || i > DC_PEN) return nullptr;
  if (i == OEM_FIXED_FONT || i == ANSI_FIXED_FONT || i == ANSI_VAR_FONT || i == SYSTEM_FONT ||
      i == DEVICE_DEFAULT_FONT || i == SYSTEM_FIXED_FONT || i == DEFAULT_GUI_FONT) {
    return GdiLookupObject(GdiGetStockFont(i), OBJ_FONT);
  }
  return stock().obj[i];
}

GdiBitmap* GdiDefaultBitmap() { return stock().defaultBitmap; }

bool GdiIsDCBrush(const GdiObject* o) { return o && o == stock().obj[DC_BRUSH]; }
bool GdiIsDCPen(const GdiObject* o) { return o && o == stock().obj[DC_PEN]; }

// ---------------------------------------------------------------------------------------------

int GdiPen::GetInfo(int cb, void* pv) const {
  if (kind == OBJ_EXTPEN) {
    int need = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * userStyle.size());
    // EXTLOGPEN already contains room for one style entry, so a pen with none still needs the
    // whole structure. With five entries the size is the offset of the array plus 20 bytes.
    if (need < static_cast<int>(sizeof(EXTLOGPEN))) need = sizeof(EXTLOGPEN);
    if (!pv) return need;
    if (cb < need) return 0;
    EXTLOGPEN e{};
    e.elpPenStyle = fullStyle;
    e.elpWidth = width;
    e.elpBrushStyle = brushStyle;
    e.elpColor = color;
    e.elpHatch = hatch;
    e.elpNumEntries = static_cast<DWORD>(userStyle.size());
    // The structure goes first: its zeroed first entry would otherwise overwrite the first real
    // dash length.
    std::memcpy(pv, &e, sizeof(e));
    if (!userStyle.empty())
      std::memcpy(static_cast<char*>(pv) + offsetof(EXTLOGPEN, elpStyleEntry), userStyle.data(),
                  userStyle.size() * sizeof(DWORD));
    return need;
  }
  if (!pv) return sizeof(LOGPEN);
  if (cb < static_cast<int>(sizeof(LOGPEN))) return 0;
  LOGPEN lp{style, {width, 0}, color};
  std::memcpy(pv, &lp, sizeof(lp));
  return sizeof(LOGPEN);
}

int GdiBrush::GetInfo(int cb, void* pv) const {
  if (!pv) return sizeof(LOGBRUSH);
  if (cb < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  // lbHatch carries either the hatch number or the handle the pattern came from. That bitmap may
  // be deleted by now; the brush works from its own pixels.
  LOGBRUSH lb{style, color, style == BS_HATCHED ? static_cast<ULONG_PTR>(hatch)
                                                : reinterpret_cast<ULONG_PTR>(patternBitmap)};
  std::memcpy(pv, &lb, sizeof(lb));
  return sizeof(LOGBRUSH);
}

int GdiRgnObject::GetInfo(int, void*) const { return 0; }

HGDIOBJ GetStockObject(int i) {
  GdiObject* o = GdiStockObject(i);
  return o ? o->handle : nullptr;
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // Drops the type, cap and join bits, which have no effect on a pen made this way.
  UINT style = static_cast<UINT>(iStyle) & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) style = PS_SOLID;  // user styles and alternate need ExtCreatePen
  return static_cast<HPEN>(GdiInsertObject(NewPen(style, cWidth, color)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// The checks run in sequence and stop at the first failure, so a null plb is not read by the later
// ones. A cosmetic pen must have width 1 and a solid brush; a user style needs 1 to 16 lengths,
// and other styles must come without any.
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plb, DWORD cStyle, const DWORD* pstyle) {
  UINT style = iPenStyle & PS_STYLE_MASK;
  DWORD type = iPenStyle & PS_TYPE_MASK;
  bool bad = !plb || style > PS_ALTERNATE || (type != PS_COSMETIC && type != PS_GEOMETRIC);
  if (!bad && type == PS_COSMETIC) bad = cWidth != 1 || plb->lbStyle != BS_SOLID || (iPenStyle & (PS_ENDCAP_MASK | PS_JOIN_MASK));
  if (!bad && type == PS_GEOMETRIC) bad = style == PS_ALTERNATE;
  if (!bad) bad = (style == PS_USERSTYLE) ? (cStyle == 0 || cStyle > 16 || !pstyle) : (cStyle != 0 || pstyle);
  // Pens drawn with a pattern brush are not supported: only a solid or null colour.
  if (!bad) bad = plb->lbStyle != BS_SOLID && plb->lbStyle != BS_NULL && plb->lbStyle != BS_HOLLOW;
  if (bad) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* p = new GdiPen;
  p->kind = OBJ_EXTPEN;
  // A null brush turns the pen into a null pen for drawing, while fullStyle keeps the requested
  // bits for GetObject.
  p->style = plb->lbStyle == BS_NULL ? PS_NULL : style;
  p->fullStyle = iPenStyle;
  p->width = static_cast<int>(cWidth);
  p->geometric = type == PS_GEOMETRIC;
  p->color = plb->lbColor;
  p->brushStyle = plb->lbStyle;
  p->hatch = plb->lbHatch;
  // Copied, so the caller's array need not outlive the call.
  if (style == PS_USERSTYLE) p->userStyle.assign(pstyle, pstyle + cStyle);
  return static_cast<HPEN>(GdiInsertObject(p));
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(GdiInsertObject(NewSolidBrush(color))); }

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* b = new GdiBrush;
  b->style = BS_HATCHED;
  b->color = color;
  b->hatch = iHatch;
  return static_cast<HBRUSH>(GdiInsertObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto* bm = GdiLookup<GdiBitmap>(hbm, OBJ_BITMAP);
  if (!bm || !bm->surface || bm->Width() <= 0) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The brush keeps its own copy: the bitmap may be deleted or drawn on afterwards.
  auto* b = new GdiBrush;
  b->style = BS_PATTERN;
  // Kept for GetObject to report; no reference to the bitmap is taken.
  b->patternBitmap = hbm;
  b->patW = bm->Width();
  b->patH = bm->Height();
  b->patMono = bm->bpp == 1;
  // Rows are packed without padding: in a 3 by 2 pattern the pixel x = 2, y = 1 is at 1 * 3 + 2 =
  // 5, the last of 6. The cast makes the multiplication run in size_t.
  b->pattern.resize(static_cast<size_t>(b->patW) * b->patH);
  for (int y = 0; y < b->patH; ++y) {
    const uint32_t* src = bm->surface->Row(y);
    for (int x = 0; x < b->patW; ++x) b->pattern[static_cast<size_t>(y) * b->patW + x] = src[x] & 0xFFFFFF;
  }
  return static_cast<HBRUSH>(GdiInsertObject(b));
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// the pattern styles, ignored for the others.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      auto* b = new GdiBrush;
      b->style = BS_NULL;
      return static_cast<HBRUSH>(GdiInsertObject(b));
    }
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
      SetLastErrorGdi(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// Changes the DC's state whether or not the DC brush is selected, and returns the previous colour,
// or CLR_INVALID for a bad DC.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcBrushColor;
  dc->st.dcBrushColor = color;
  return old;
}

COLORREF GetDCBrushColor(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  return dc ? dc->st.dcBrushColor : CLR_INVALID;
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcPenColor;
  dc->st.dcPenColor = color;
  return old;
}

COLORREF GetDCPenColor(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  return dc ? dc->st.dcPenColor : CLR_INVALID;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Puts o into a DC's slot and returns the handle it replaces. Selecting the same object again
// leaves its count unchanged, so each slot accounts for exactly one hold.
HGDIOBJ Swap(GdiObject*& slot, GdiObject* o) {
  GdiObject* old = slot;
  if (old == o) return o->handle;
  GdiRetain(o);
  slot = o;
  // Read before the release, which may destroy the old object if its deletion was pending.
  HGDIOBJ oldHandle = old ? old->handle : nullptr;
  GdiRelease(old);
  return oldHandle;
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiObject* o = GdiLookupObject(h);
  if (!dc || !o) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (o->kind) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return Swap(dc->st.pen, o);
    case OBJ_BRUSH:
      return Swap(dc->st.brush, o);
    case OBJ_FONT:
      return Swap(dc->st.font, o);
    case OBJ_BITMAP: {
      if (dc->dcType != GDI_DC_MEMORY) return nullptr;
      auto* bm = static_cast<GdiBitmap*>(o);
      // A bitmap held by another DC is refused without an error code; the DC keeps what it had.
      if (bm->selectedInto && bm->selectedInto != dc && !bm->stock) return nullptr;  // one DC at a time
      auto* oldBm = static_cast<GdiBitmap*>(dc->st.bitmap);
      if (oldBm == bm) return bm->handle;
      // Cleared while this DC still holds the old bitmap: once Swap has released it, a
      // DeleteObject may free it.
      if (oldBm && oldBm->selectedInto == dc) oldBm->selectedInto = nullptr;
      HGDIOBJ old = Swap(dc->st.bitmap, bm);
      if (!bm->stock) bm->selectedInto = dc;
      GdiAttachBitmap(dc, bm);
      return old;
    }
    case OBJ_REGION: {
      // A region does not occupy a slot and its hold count stays as it is. The result is the
      // clip's complexity code cast to a handle, not a previous object, so callers must not select
      // it back.
      int r = SelectClipRgn(hdc, static_cast<HRGN>(h));
      return r == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    default:
      SetLastErrorGdi(ERROR_INVALID_HANDLE);
      return nullptr;
  }
}

// DCs and the kinds from GDI_KIND_ICON up are refused. A selected pen, brush or font reports TRUE
// although it lives on until its last release; a selected bitmap reports FALSE and stays.
BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = GdiLookupObject(h);
  if (!o || o->kind == OBJ_DC || o->kind == OBJ_MEMDC || o->kind >= GDI_KIND_ICON) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  return GdiDeleteOrDefer(o) ? TRUE : FALSE;
}

int GetObjectA(HANDLE h, int c, LPVOID pv) {
  GdiObject* o = GdiLookupObject(h);
  if (!o || o->kind == OBJ_DC || o->kind == OBJ_MEMDC || o->kind >= GDI_KIND_ICON) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The size matters only when there is a buffer; a null pv is passed on as a request for the
  // size.
  if (pv && c <= 0) return 0;
  return o->GetInfo(c, pv);
}

// Accepts DCs, unlike DeleteObject and GetObjectA, and reports the exact kind, so an extended pen
// gives OBJ_EXTPEN.
DWORD GetObjectType(HGDIOBJ h) {
  GdiObject* o = GdiLookupObject(h);
  if (!o || o->kind >= GDI_KIND_ICON) {
    SetLastErrorGdi(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(o->kind);
}

// Either pen type returns whichever pen is selected. The handle is only lent: no hold is added for
// the caller.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) return nullptr;
  GdiObject* o = nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      o = dc->st.pen;
      break;
    case OBJ_BRUSH:
      o = dc->st.brush;
      break;
    case OBJ_FONT:
      o = dc->st.font;
      break;
    case OBJ_BITMAP:
      o = dc->st.bitmap;
      break;
    default:
      return nullptr;
  }
  return o ? o->handle : nullptr;
}
