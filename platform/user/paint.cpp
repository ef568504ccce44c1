// Painting: update regions and their propagation to children, WM_PAINT selection, window DCs
// with visible-region clipping, presenting painted pixels, scrolling.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/surface.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// A flag of this file's own: it makes GetDCInternal add clipping of children and siblings
// according to the window's WS_CLIPCHILDREN and WS_CLIPSIBLINGS styles.
constexpr DWORD DCX_USESTYLE = 0x00010000;

// One record for each DC handed out by GetDCInternal and not yet released. ReleaseDC finds it by
// hdc alone. ForgetWindowDcs nulls hwnd and top when the window goes, but the record stays so that
// the DC can still be released.
struct DcRec {
  HDC hdc;
  HWND hwnd;
  HWND top;
  bool screen;
  RECT bounds;  // surface coordinates: what drawing through it may have touched
};

// Allocated once and never freed, so the list stays usable while other statics are being
// destroyed. It is shared by all threads, so it is read and changed under S().lock.
std::vector<DcRec>& Dcs() {
  static auto* v = new std::vector<DcRec>;
  return *v;
}

// The window given to LockWindowUpdate, one at a time for the whole program. ComputeVisible yields
// nothing for it and its descendants. The handle may outlive its window, so it is looked up at
// each use.
HWND g_lockedUpdate = nullptr;

// Three independent reasons for a WM_PAINT. A change to any of them must be followed by
// UpdatePaintFlag, or the queue's paintCount no longer matches its windows.
bool NeedsPaint(const Wnd* w) { return !w->update.IsEmpty() || w->ncDirty || w->internalPaint; }

bool HasNonClient(const Wnd* w) {
  return w->rcWindow.left != w->rcClient.left || w->rcWindow.top != w->rcClient.top ||
         w->rcWindow.right != w->rcClient.right || w->rcWindow.bottom != w->rcClient.bottom;
}

RECT ClientRectOf(const Wnd* w) { return RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top}; }

// Applies the RDW_ flags to w and then, clipped and translated, to its visible children. The
// region is in w's client coordinates; null stands for the whole client area and the frame. Parts
// of the region outside the client area have no place in the update region and only decide whether
// the frame is affected.
void InvalidateRec(Wnd* w, const GdiRegion* rgn, UINT flags) {
  RECT cr = ClientRectOf(w);
  GdiRegion clientPart;
  bool touchesFrame;
  if (rgn) {
    clientPart = *rgn;
    clientPart.IntersectRect(cr);
    const RECT& b = rgn->Box();
    touchesFrame = !rgn->IsEmpty() && (b.left < 0 || b.top < 0 || b.right > cr.right || b.bottom > cr.bottom);
  } else {
    clientPart.SetRect(cr);
    touchesFrame = true;
  }
  if (flags & RDW_INVALIDATE) {
    if (!clientPart.IsEmpty()) {
      // The union is skipped only when the new part is a single rectangle that the update region
      // already contains, which is the common case of repeated invalidation.
      if (w->update.IsEmpty()) w->update = clientPart;
      else if (!w->update.ContainsRect(clientPart.Box()) || !clientPart.IsRect()) w->update.Combine(w->update, clientPart, RGN_OR);
      if (flags & RDW_ERASE) w->erasePending = true;
    }
    if ((flags & RDW_FRAME) && touchesFrame && HasNonClient(w)) w->ncDirty = true;
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  } else if (flags & RDW_VALIDATE) {
    // Validation takes away only the given part. A pending erase goes with the last of the update
    // region, since erasing is clipped to that region and would have nothing left to fill.
    if (rgn) w->update.Combine(w->update, clientPart, RGN_DIFF);
    else w->update.SetEmpty();
    if ((flags & RDW_NOERASE) || w->update.IsEmpty()) w->erasePending = false;
    if ((flags & RDW_NOFRAME) && touchesFrame) w->ncDirty = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  UpdatePaintFlag(w);
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, the style decides: a parent with
  // WS_CLIPCHILDREN does not draw over its children, so they need no repaint on its account.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (Wnd* c = w->firstChild; c; c = c->next) {
    if (!(c->style & WS_VISIBLE)) continue;
    GdiRegion sub;
    // A child's rcWindow is in the parent's client coordinates, and the result is shifted to the
    // child's own. With a child window {10,10,60,40}, client {12,12,58,38} and an invalid
    // {0,0,30,30}, the overlap {10,10,30,30} becomes {-2,-2,18,18}: the negative edges mark the
    // frame, and {0,0,18,18} enters the update region.
    if (rgn) sub = clientPart;
    else sub.SetRect(cr);
    sub.IntersectRect(c->rcWindow);
    if (sub.IsEmpty()) continue;
    sub.Offset(-c->rcClient.left, -c->rcClient.top);
    // A child's frame is part of what the parent's region covers.
    InvalidateRec(c, &sub, flags | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0));
  }
}

// The visible part of w (client area, or the whole window) in surface coordinates.
void ComputeVisible(Wnd* w, bool window, bool clipChildren, bool clipSiblings, GdiRegion* out) {
  // Starts with w's rectangle and only ever cuts it down: by each ancestor's client area, by
  // siblings in front, by the top-level window's bounds, by window shapes and finally by children.
  // A hidden window, or one under the update lock, leaves the result empty.
  out->SetEmpty();
  if (!ReallyVisible(w)) return;
  if (g_lockedUpdate) {
    Wnd* locked = Lookup(g_lockedUpdate);
    if (locked && IsDescendant(locked, w)) return;
  }
  Wnd* top = TopOf(w);
  POINT org = window ? WindowOriginInTop(w) : ClientOriginInTop(w);
  RECT r = window ? RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top}
                  : ClientRectOf(w);
  out->SetRect(Offset(r, org.x, org.y));
  Wnd* cur = w;
  while (!cur->IsTopLevel()) {
    Wnd* p = cur->parent;
    POINT po = ClientOriginInTop(p);
    out->IntersectRect(Offset(ClientRectOf(p), po.x, po.y));
    // The caller's choice applies to w only; each ancestor on the way up follows its own style.
    // Siblings listed before cur lie in front of it, so the loop stops on reaching cur.
    bool clipSib = cur == w ? clipSiblings : (cur->style & WS_CLIPSIBLINGS) != 0;
    if (clipSib)
      for (Wnd* s = p->firstChild; s && s != cur && !out->IsEmpty(); s = s->next) {
        if (!(s->style & WS_VISIBLE)) continue;
        RECT r = Offset(s->rcWindow, po.x, po.y);
        if (!RectEmpty(Intersect(r, out->Box()))) SubtractWindowArea(out, s, POINT{r.left, r.top});
      }
    cur = p;
  }
  out->IntersectRect(RECT{0, 0, top->rcWindow.right - top->rcWindow.left, top->rcWindow.bottom - top->rcWindow.top});
  // Window regions: w's own and each ancestor's cut what shows of it.
  for (Wnd* x = w; x && !out->IsEmpty(); x = x->IsTopLevel() ? nullptr : x->parent) {
    if (const GdiRegion* shape = ActiveShape(x)) {
      GdiRegion t = *shape;
      POINT o = WindowOriginInTop(x);
      t.Offset(o.x, o.y);
      out->Combine(*out, t, RGN_AND);
    }
  }
  // Children are positioned from w's client origin even when the whole window was asked for,
  // because their rcWindow is relative to the client area.
  if (clipChildren) {
    POINT co = ClientOriginInTop(w);
    for (Wnd* c = w->firstChild; c && !out->IsEmpty(); c = c->next) {
      if (!(c->style & WS_VISIBLE)) continue;
      RECT r = Offset(c->rcWindow, co.x, co.y);
      if (!RectEmpty(Intersect(r, out->Box()))) SubtractWindowArea(out, c, POINT{r.left, r.top});
    }
  }
}

// The pointer belongs to the GDI object, so callers copy the region before shifting it. A handle
// that is not a region gives null.
const GdiRegion* RegionOf(HRGN h) {
  auto* r = GdiLookup<GdiRgnObject>(h, OBJ_REGION);
  return r ? &r->rgn : nullptr;
}

// Painted rectangles wait for the next present as a short list: one that lies inside another,
// or that makes a bounding box wasting little with the last one, joins it; beyond a bound the
// list becomes its bounding box, which costs fewer requests than many small pieces.
void MarkDirtyLocked(Wnd* top, const RECT& surfaceRect) {
  // The caller holds S().lock.
  if (RectEmpty(surfaceRect)) return;
  top->queue->hasDirty = true;
  std::vector<RECT>& d = top->dirty;
  auto area = [](const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); };
  for (RECT& r : d) {
    // With 10 by 10 squares, {0,0,10,10} and {10,0,20,10} have a union of 200, equal to their
    // summed areas, so they join. {0,0,10,10} and {20,0,30,10} have a union of 300 against 200, so
    // they stay apart.
    RECT u = Union(r, surfaceRect);
    if (area(u) <= area(r) + area(surfaceRect)) {  // inside, or touching edge to edge
      r = u;
      return;
    }
  }
  d.push_back(surfaceRect);
  constexpr size_t kMaxDirty = 32;
  // The 33rd rectangle triggers this, and the list drops to a single entry.
  if (d.size() > kMaxDirty) {
    RECT box = d[0];
    for (const RECT& r : d) box = Union(box, r);
    d.assign(1, box);
  }
}

// A DC for hwnd; `extra` (client coordinates) is intersected with the visible region when given.
HDC GetDCInternal(HWND hwnd, HRGN hrgnClip, DWORD flags, const GdiRegion* extra) {
  // A null window means the screen. Its record has no top, so ReleaseDC marks nothing dirty and
  // deletes the DC instead of caching it.
  if (!hwnd) {
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (dc) {
      UserLock lk(S().lock);
      Dcs().push_back(DcRec{dc, nullptr, nullptr, true, RECT{0, 0, 0, 0}});
    }
    return dc;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hwnd);
  if (!w) return nullptr;
  Wnd* top = TopOf(w);
  if (!top->surface) return nullptr;
  bool window = (flags & DCX_WINDOW) != 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) != 0;
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) != 0;
  if (flags & DCX_USESTYLE) {
    clipChildren = clipChildren || (w->style & WS_CLIPCHILDREN);
    clipSiblings = clipSiblings || (w->style & WS_CLIPSIBLINGS);
  }
  GdiRegion vis;
  // The region is built in surface coordinates, with the top-level window's corner at 0,0. The
  // regions combined with it below are shifted to match first.
  if (!(flags & DCX_LOCKWINDOWUPDATE) || !g_lockedUpdate) ComputeVisible(w, window, clipChildren, clipSiblings, &vis);
  POINT org = window ? WindowOriginInTop(w) : ClientOriginInTop(w);
  if (hrgnClip && hrgnClip != reinterpret_cast<HRGN>(1) && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    if (const GdiRegion* r = RegionOf(hrgnClip)) {
      GdiRegion t = *r;
      t.Offset(org.x, org.y);
      vis.Combine(vis, t, (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    }
  }
  // This reads w->update as it stands now, so it suits SendPendingNcPaintErase, which leaves the
  // region in place. BeginPaint has already emptied it and passes its copy as extra.
  if (flags & DCX_INTERSECTUPDATE) {
    GdiRegion t = w->update;
    POINT co = ClientOriginInTop(w);
    t.Offset(co.x, co.y);
    vis.Combine(vis, t, RGN_AND);
  }
  if (extra) {
    POINT co = ClientOriginInTop(w);
    // A plain or empty rectangle takes the cheaper path; only a complex region is copied and
    // combined.
    if (extra->IsRect() || extra->IsEmpty()) {
      vis.IntersectRect(extra->IsEmpty() ? RECT{0, 0, 0, 0} : Offset(extra->Box(), co.x, co.y));
    } else {
      GdiRegion t = *extra;
      t.Offset(co.x, co.y);
      vis.Combine(vis, t, RGN_AND);
    }
  }
  HDC hdc;
  // Cached DCs are kept per top-level window because they are tied to its surface. ReleaseDC
  // resets them before putting them back, so only the origin and clip need setting here.
  if (!top->dcCache.empty()) {
    hdc = top->dcCache.back();
    top->dcCache.pop_back();
  } else {
    hdc = GdiCreateSurfaceDC(top->surface.get());
    if (!hdc) return nullptr;
  }
  // Makes 0,0 in the DC the corner of the window or of its client area, while the pixels land in
  // the surface shared by the whole top-level window.
  GdiSetDCDeviceOrigin(hdc, org.x, org.y);
  static const RECT kNone = {0, 0, 0, 0};
  // An empty visible region has no rectangles, and kNone then supplies a valid pointer to go with
  // the count of 0.
  const std::vector<RECT>& rects = vis.Rects();
  GdiSetDCSystemClip(hdc, rects.empty() ? &kNone : rects.data(), static_cast<int>(rects.size()));
  // The box of the visible region bounds what ReleaseDC will later mark dirty.
  Dcs().push_back(DcRec{hdc, hwnd, top->hwnd, false, vis.Box()});
  return hdc;
}

// Lists parents before their children, so a child paints over what its parent drew. A hidden
// window cuts off its whole subtree, while a window of another queue is left out but its children
// are still visited. Handles are collected rather than pointers, since messages sent later may
// destroy windows.
void CollectNeedingPaint(Wnd* w, ThreadQueue* q, bool children, std::vector<HWND>* out) {
  if (!(w->style & WS_VISIBLE)) return;
  if (w->queue.get() == q && NeedsPaint(w)) out->push_back(w->hwnd);
  if (!children) return;
  for (Wnd* c = w->firstChild; c; c = c->next) CollectNeedingPaint(c, q, true, out);
}

// The filter only switches the check on; the match is made against windows. A window that fails it
// does not end the search, as one of its children may still qualify.
Wnd* FindPaintIn(Wnd* w, ThreadQueue* q, HWND filter, const std::vector<HWND>& windows) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->queue.get() == q && NeedsPaint(w)) {
    bool ok = !filter || std::find(windows.begin(), windows.end(), w->hwnd) != windows.end();
    if (ok) return w;
  }
  for (Wnd* c = w->firstChild; c; c = c->next)
    if (Wnd* f = FindPaintIn(c, q, filter, windows)) return f;
  return nullptr;
}

// Rebuilds the count from the tree, rewriting each countedPaint with it, so the next
// UpdatePaintFlag compares against a true state. The desktop window itself is not counted.
void RecountPaint(ThreadQueue* q) {
  int n = 0;
  std::vector<Wnd*> stack{S().desktop};
  while (!stack.empty()) {
    Wnd* x = stack.back();
    stack.pop_back();
    for (Wnd* c = x->firstChild; c; c = c->next) {
      if (c->queue.get() == q) {
        c->countedPaint = NeedsPaint(c);
        if (c->countedPaint) n++;
      }
      stack.push_back(c);
    }
  }
  q->paintCount = n;
}

// Pixels of `moved` (surface coordinates, destination) come from `moved` - (dx, dy).
void MovePixels(GdiSurface* s, const GdiRegion& moved, int dx, int dy) {
  // Source and destination usually overlap, so the pixels are first copied out whole and then
  // written back. For a 100 by 100 area scrolled by dy = -20, moved is {0,0,100,80} and the source
  // is {0,20,100,100}; copying directly could read rows already overwritten. Source pixels outside
  // the surface read as 0.
  if (moved.IsEmpty() || (!dx && !dy)) return;
  RECT box = moved.Box();
  RECT src = Offset(box, -dx, -dy);
  int w = box.right - box.left, h = box.bottom - box.top;
  std::vector<uint32_t> tmp(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    int sy = src.top + y;
    if (sy < 0 || sy >= s->Height()) continue;
    const uint32_t* row = s->Row(sy);
    for (int x = 0; x < w; ++x) {
      int sx = src.left + x;
      tmp[static_cast<size_t>(y) * w + x] = (sx >= 0 && sx < s->Width()) ? row[sx] : 0;
    }
  }
  for (const RECT& r : moved.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      if (y < 0 || y >= s->Height()) continue;
      uint32_t* row = s->Row(y);
      int x0 = std::max<int>(r.left, 0), x1 = std::min<int>(r.right, s->Width());
      if (x1 > x0)
        memcpy(row + x0, &tmp[static_cast<size_t>(y - box.top) * w + (x0 - box.left)],
               static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
  }
}

// Paints only windows that belong to the calling thread's queue. The lock is held to build the
// list and to check each entry, but not while a message is sent, because handlers run program code
// that may call back in.
void UpdateNow(HWND hwnd, bool children) {
  ThreadQueue* q = CurrentQueue();
  std::vector<HWND> list;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w || !ReallyVisible(w)) return;
    CollectNeedingPaint(w, q, children, &list);
  }
  for (HWND h : list) {
    bool need;
    {
      // An earlier handler in this loop may have destroyed, hidden or validated this window, so it
      // is checked again just before its turn.
      UserLock lk(S().lock);
      Wnd* w = Lookup(h);
      need = w && ReallyVisible(w) && NeedsPaint(w);
      if (need) {
        w->internalPaint = false;
        UpdatePaintFlag(w);
      }
    }
    if (!need) continue;
    SendMessageA(h, WM_PAINT, 0, 0);
    // BeginPaint deals with the frame and the background itself. This catches what is left when
    // the handler did not call it.
    SendPendingNcPaintErase(h);
  }
}

// Sends only the frame and background messages. The update region stays, so WM_PAINT is still due.
// Unlike UpdateNow, it goes by the window's own queue, not the caller's.
void EraseNow(HWND hwnd, bool children) {
  std::vector<HWND> list;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w || !ReallyVisible(w)) return;
    CollectNeedingPaint(w, w->queue.get(), children, &list);
  }
  for (HWND h : list) SendPendingNcPaintErase(h);
}

}  // namespace

// ---- Shared with the other files -----------------------------------------------------------

void UpdatePaintFlag(Wnd* w) {
  // The count moves only when the need changes: invalidating a window twice adds 1, not 2. A
  // window of another thread also wakes that thread, which may be waiting for messages.
  bool need = NeedsPaint(w);
  if (need == w->countedPaint) return;
  w->countedPaint = need;
  if (need) {
    w->queue->paintCount++;
    if (w->queue.get() != CurrentQueueIfAny()) WakeQueue(w->queue.get(), QS_PAINT);
  } else {
    w->queue->paintCount--;
  }
}

// Wakes the owner even though no flag has changed, which UpdatePaintFlag would not do for a window
// already counted.
void NotifyPaintOwner(Wnd* w) {
  if (w->queue.get() != CurrentQueueIfAny() && w->queue->paintCount.load() > 0) WakeQueue(w->queue.get(), QS_PAINT);
}

// Invalidating a hidden window is dropped, not remembered, so showing it has to invalidate it
// anew. The caller holds S().lock.
void InvalidateInternal(Wnd* w, const GdiRegion* rgnClient, UINT flags) {
  if (!w || w->isDesktop || w->isMessageRoot || !ReallyVisible(w)) return;
  InvalidateRec(w, rgnClient, flags);
}

void InvalidateNonClient(Wnd* w) {
  if (!ReallyVisible(w) || !HasNonClient(w)) return;
  w->ncDirty = true;
  UpdatePaintFlag(w);
}

// Clears hidden children too, since it does not test visibility.
void ValidateSubtree(Wnd* w) {
  w->update.SetEmpty();
  w->erasePending = false;
  w->ncDirty = false;
  w->internalPaint = false;
  UpdatePaintFlag(w);
  for (Wnd* c = w->firstChild; c; c = c->next) ValidateSubtree(c);
}

HWND FindPaintWindow(ThreadQueue* q, HWND filter, const std::vector<HWND>& windows, bool remove) {
  UserLock lk(S().lock);
  for (Wnd* t = S().desktop->firstChild; t; t = t->next) {
    if (Wnd* w = FindPaintIn(t, q, filter, windows)) {
      // Only the internal-paint flag is used up here. The update region stays until BeginPaint or
      // a validation empties it, so a window that ignores WM_PAINT is found again.
      if (remove) {
        w->internalPaint = false;
        UpdatePaintFlag(w);
      }
      return w->hwnd;
    }
  }
  // Nothing was found in a full search, so the count is rebuilt. A filtered search proves nothing
  // about windows outside the filter and leaves it alone.
  if (!filter) RecountPaint(q);
  return nullptr;
}

// Collects the dirty rectangles under the lock and calls the display after releasing it.
// Rectangles are clipped to the surface first, and windows with nothing left are skipped.
void FlushPresents(ThreadQueue* q) {
  struct Item {
    HWND hwnd;
    GdiSurface* surface;
    std::vector<RECT> rects;
  };
  std::vector<Item> items;
  {
    UserLock lk(S().lock);
    q->hasDirty = false;
    for (Wnd* t = S().desktop->firstChild; t; t = t->next) {
      if (t->queue.get() != q || t->dirty.empty()) continue;
      if (t->onDesktop && (t->style & WS_VISIBLE)) {
        RECT all = {0, 0, t->surface->Width(), t->surface->Height()};
        Item it{t->hwnd, t->surface.get(), {}};
        for (const RECT& r : t->dirty) {
          RECT c = Intersect(r, all);
          if (!RectEmpty(c)) it.rects.push_back(c);
        }
        if (!it.rects.empty()) items.push_back(std::move(it));
      }
      // Cleared for windows that are not shown as well, so their old rectangles do not pile up.
      t->dirty.clear();
    }
  }
  UserBackend* b = Backend();
  for (const Item& it : items) b->PresentRects(it.hwnd, it.surface, it.rects.data(), static_cast<int>(it.rects.size()));
}

void SendPendingNcPaintErase(HWND hwnd) {
  bool nc = false, erase = false;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w || !ReallyVisible(w)) return;
    // The flag is dropped before the message goes out, so a nested call from the handler does not
    // send WM_NCPAINT again.
    nc = w->ncDirty;
    if (nc) {
      w->ncDirty = false;
      UpdatePaintFlag(w);
    }
    erase = w->erasePending && !w->update.IsEmpty();
  }
  if (nc) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  if (!erase) return;
  // Only the area waiting to be painted is erased. The pending erase is cleared after the DC is
  // obtained, so a failure here leaves it for the next attempt.
  HDC hdc = GetDCInternal(hwnd, nullptr, DCX_USESTYLE | DCX_INTERSECTUPDATE, nullptr);
  if (!hdc) return;
  {
    UserLock lk(S().lock);
    if (Wnd* w = Lookup(hwnd)) w->erasePending = false;
  }
  SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  ReleaseDC(hwnd, hdc);
}

// A DC of a child loses only its hwnd when the child goes, as the surface belongs to the top-level
// window. When that window goes, each DC drawn through it is cut off from the surface.
void ForgetWindowDcs(HWND hwnd) {
  auto& v = Dcs();
  for (DcRec& r : v) {
    if (r.top == hwnd) {
      // An application that still holds a DC of a destroyed window draws nowhere.
      if (GdiDC* dc = GdiGetDC(r.hdc)) {
        dc->surface = nullptr;
        dc->InvalidateClip();
      }
      r.top = nullptr;
    }
    if (r.hwnd == hwnd) r.hwnd = nullptr;
  }
}

void MarkDirty(HWND top, const RECT& surfaceRect) {
  UserLock lk(S().lock);
  if (Wnd* t = Lookup(top)) MarkDirtyLocked(t, surfaceRect);
}

void PaintAllPending(ThreadQueue* q) {
  // Painting one window may invalidate another, so the tree is searched again after each round.
  // The bound of 8 ends the loop when a window never validates itself. Presenting comes last, so
  // the display gets the results of all rounds together.
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<HWND> list;
    {
      UserLock lk(S().lock);
      for (Wnd* t = S().desktop->firstChild; t; t = t->next) CollectNeedingPaint(t, q, true, &list);
    }
    if (list.empty()) break;
    for (HWND h : list) {
      bool need;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(h);
        need = w && ReallyVisible(w) && NeedsPaint(w);
        if (need) {
          w->internalPaint = false;
          UpdatePaintFlag(w);
        }
      }
      if (!need) continue;
      SendMessageA(h, WM_PAINT, 0, 0);
      SendPendingNcPaintErase(h);
    }
  }
  FlushPresents(q);
}

}  // namespace user

using namespace user;

// ---- Update regions -------------------------------------------------------------------------

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  // Handles are copied first because each nested call takes the lock itself and may send messages.
  // A given rectangle or region is applied to each top-level window in that window's own client
  // coordinates.
  if (!hWnd) {
    std::vector<HWND> tops;
    {
      UserLock lk(S().lock);
      for (Wnd* t = S().desktop->firstChild; t; t = t->next) tops.push_back(t->hwnd);
    }
    for (HWND t : tops) RedrawWindow(t, lprcUpdate, hrgnUpdate, flags);
    return TRUE;
  }
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT | RDW_FRAME | RDW_NOFRAME)) {
      GdiRegion r;
      const GdiRegion* rp = nullptr;
      if (hrgnUpdate) {
        if (const GdiRegion* g = RegionOf(hrgnUpdate)) {
          r = *g;
          rp = &r;
        }
      } else if (lprcUpdate) {
        r.SetRect(*lprcUpdate);
        rp = &r;
      }
      UINT f = flags;
      // With RDW_INVALIDATE the flag is left in f, and InvalidateRec sets it on the children it
      // reaches too. Alone, it concerns this window only.
      if ((flags & RDW_INTERNALPAINT) && !(flags & RDW_INVALIDATE)) {
        // Only the flag: no region is added.
        w->internalPaint = true;
        UpdatePaintFlag(w);
        f &= ~static_cast<UINT>(RDW_INTERNALPAINT);
      }
      if (flags & RDW_NOINTERNALPAINT) {
        w->internalPaint = false;
        UpdatePaintFlag(w);
      }
      if (f & (RDW_INVALIDATE | RDW_VALIDATE)) InvalidateInternal(w, rp, f);
    }
  }
  // The messages are sent after the lock is released, and erasing comes before painting so that
  // the background does not cover fresh drawing.
  bool children = !(flags & RDW_NOCHILDREN);
  if (flags & RDW_ERASENOW) EraseNow(hWnd, children);
  if (flags & RDW_UPDATENOW) UpdateNow(hWnd, children);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) { return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE); }

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) { return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE); }

BOOL UpdateWindow(HWND hWnd) {
  // A null handle must be refused here, since RedrawWindow would take it to mean every top-level
  // window.
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The box is in client coordinates. Asking for it does not validate anything, so WM_PAINT remains
// due. The optional erase sends messages and therefore runs before the lock is taken.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  if (bErase) SendPendingNcPaintErase(hWnd);
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return FALSE;
  RECT box = w->update.IsEmpty() ? RECT{0, 0, 0, 0} : w->update.Box();
  if (lpRect) *lpRect = box;
  return !w->update.IsEmpty();
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  if (bErase) SendPendingNcPaintErase(hWnd);
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return ERROR;
  auto* r = GdiLookup<GdiRgnObject>(hRgn, OBJ_REGION);
  if (!r) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  // The caller's region object receives a copy, so later invalidation does not change it.
  r->rgn = w->update;
  return r->rgn.Type();
}

int ExcludeUpdateRgn(HDC hDC, HWND hWnd) {
  GdiRegion upd;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return ERROR;
    upd = w->update;
  }
  int r = NULLREGION;
  for (const RECT& rc : upd.Rects()) r = ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
  // With nothing to exclude, no ExcludeClipRect call has reported the type of the clip, so
  // GetClipBox supplies it.
  if (upd.IsEmpty()) {
    RECT box;
    r = GetClipBox(hDC, &box);
  }
  return r;
}

BOOL LockWindowUpdate(HWND hWndLock) {
  HWND unlocked = nullptr;
  {
    UserLock lk(S().lock);
    if (hWndLock) {
      // A second lock is refused only while the first window still exists; a handle left by a
      // destroyed window is simply replaced.
      if (g_lockedUpdate && Lookup(g_lockedUpdate)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      if (!LookupOrFail(hWndLock)) return FALSE;
      g_lockedUpdate = hWndLock;
      return TRUE;
    }
    // Drawing during the lock was clipped away, so the window and all its children are invalidated
    // once it is lifted.
    unlocked = g_lockedUpdate;
    g_lockedUpdate = nullptr;
    if (Wnd* w = Lookup(unlocked))
      InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

// ---- Painting -------------------------------------------------------------------------------

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  memset(lpPaint, 0, sizeof(*lpPaint));
  bool nc;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return nullptr;
    nc = w->ncDirty;
    if (nc) {
      w->ncDirty = false;
      UpdatePaintFlag(w);
    }
  }
  HideCaretForPaint(hWnd);
  if (nc) SendMessageA(hWnd, WM_NCPAINT, 1, 0);
  GdiRegion upd;
  bool erase;
  {
    UserLock lk(S().lock);
    // The WM_NCPAINT handler may have destroyed the window, so the earlier pointer is not reused.
    // The caret call on failure balances HideCaretForPaint above.
    Wnd* w = Lookup(hWnd);
    if (!w) {
      ShowCaretAfterPaint(hWnd);
      return nullptr;
    }
    // The region is copied and emptied before any drawing. Whatever the program invalidates while
    // it paints then starts a new region and brings another WM_PAINT, instead of being lost.
    upd = w->update;
    upd.IntersectRect(ClientRectOf(w));
    erase = w->erasePending;
    w->update.SetEmpty();
    w->erasePending = false;
    w->internalPaint = false;
    UpdatePaintFlag(w);
  }
  HDC hdc = GetDCInternal(hWnd, nullptr, DCX_USESTYLE, &upd);
  if (!hdc) {
    ShowCaretAfterPaint(hWnd);
    return nullptr;
  }
  lpPaint->hdc = hdc;
  lpPaint->rcPaint = upd.IsEmpty() ? RECT{0, 0, 0, 0} : upd.Box();
  lpPaint->fErase = FALSE;
  // A result of 0 from WM_ERASEBKGND means that the background was not erased, and fErase tells
  // the program to do it.
  if (erase) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  // Releasing the DC is what marks the drawn rectangles dirty; they reach the display at the next
  // FlushPresents.
  if (lpPaint->hdc) ReleaseDC(hWnd, lpPaint->hdc);
  ShowCaretAfterPaint(hWnd);
  return TRUE;
}

// ---- Window DCs -----------------------------------------------------------------------------

HDC GetDC(HWND hWnd) { return GetDCInternal(hWnd, nullptr, DCX_USESTYLE | DCX_CACHE, nullptr); }

// The flags are used as given, so the window's clipping styles count only if the caller passes
// DCX_USESTYLE.
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) { return GetDCInternal(hWnd, hrgnClip, flags, nullptr); }

HDC GetWindowDC(HWND hWnd) { return GetDCInternal(hWnd, nullptr, DCX_USESTYLE | DCX_WINDOW | DCX_CACHE, nullptr); }

// The DC is matched by its handle alone and hWnd is not checked. An unknown or already released DC
// returns 0.
int ReleaseDC(HWND hWnd, HDC hDC) {
  DcRec rec;
  bool found = false;
  {
    UserLock lk(S().lock);
    auto& v = Dcs();
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->hdc != hDC) continue;
      rec = *it;
      v.erase(it);
      found = true;
      break;
    }
    if (!found) return 0;
    if (!rec.screen) {
      Wnd* top = Lookup(rec.top);
      if (top) {
        // Only what the drawing touched is shown again (a rubber band is four thin lines, not
        // the window), within what the DC could reach.
        for (const RECT& r : GdiTakeTouched(hDC)) MarkDirtyLocked(top, Intersect(r, rec.bounds));
        // Up to four idle DCs are kept per top-level window. Any beyond that, screen DCs and those
        // whose window is gone are deleted below, after the lock is released.
        if (top->dcCache.size() < 4) {
          GdiResetDC(hDC);
          top->dcCache.push_back(hDC);
          return 1;
        }
      }
    }
  }
  DeleteDC(hDC);
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  UserLock lk(S().lock);
  for (const DcRec& r : Dcs())
    if (r.hdc == hDC) return r.hwnd;
  return nullptr;
}

// ---- Scrolling ------------------------------------------------------------------------------

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags) {
  bool caretHere;
  {
    UserLock lk(S().lock);
    if (!LookupOrFail(hWnd)) return ERROR;
    caretHere = S().caret.hwnd == hWnd;
  }
  // The caret is taken off first, or its image would be moved along with the pixels and left
  // behind.
  if (caretHere) HideCaret(hWnd);
  GdiRegion uncovered;
  std::vector<std::pair<HWND, RECT>> moveChildren;
  RECT scroll;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWnd);
    if (!w) return ERROR;
    Wnd* top = TopOf(w);
    RECT cr = ClientRectOf(w);
    scroll = prcScroll ? Intersect(*prcScroll, cr) : cr;
    RECT clip = prcClip ? Intersect(*prcClip, cr) : cr;
    bool children = (flags & SW_SCROLLCHILDREN) != 0;
    GdiRegion vis;
    // Children are left out of the region unless they scroll too; otherwise their pixels would be
    // dragged along while the windows stayed put.
    ComputeVisible(w, false, !children, true, &vis);
    POINT co = ClientOriginInTop(w);
    vis.Offset(-co.x, -co.y);  // client coordinates from here on
    GdiRegion src = vis;
    src.IntersectRect(scroll);
    // For a fully visible 100 by 100 client area and dy = -20, moved is {0,0,100,80} and uncovered
    // is {0,80,100,100}. A spot whose source was hidden behind another window also ends up in
    // uncovered, as there were no pixels to bring there.
    GdiRegion moved = src;
    moved.Offset(dx, dy);
    moved.IntersectRect(clip);
    moved.Combine(moved, vis, RGN_AND);
    GdiRegion area = vis;
    area.IntersectRect(Intersect(scroll, clip));
    uncovered.Combine(area, moved, RGN_DIFF);
    if (top->surface && !moved.IsEmpty()) {
      GdiRegion m = moved;
      m.Offset(co.x, co.y);
      MovePixels(top->surface.get(), m, dx, dy);
      MarkDirtyLocked(top, m.Box());
    }
    // What was waiting to be painted moves with the pixels.
    if (!w->update.IsEmpty()) {
      // Only the pending part inside the scrolled area shifts: with dy = -20, a waiting
      // {0,50,100,60} becomes {0,30,100,40}. Without this, the stale pixels would move while the
      // repaint went to their old place.
      GdiRegion inside = w->update;
      inside.IntersectRect(scroll);
      GdiRegion outside;
      outside.Combine(w->update, inside, RGN_DIFF);
      inside.Offset(dx, dy);
      inside.IntersectRect(clip);
      w->update.Combine(outside, inside, RGN_OR);
    }
    if ((flags & SW_INVALIDATE) && !uncovered.IsEmpty()) {
      w->update.Combine(w->update, uncovered, RGN_OR);
      if (flags & SW_ERASE) w->erasePending = true;
    }
    UpdatePaintFlag(w);
    // Positions are recorded now and the children are moved once the lock is released. Without
    // prcScroll all children move; with it, only those that overlap the scrolled area do.
    if (children)
      for (Wnd* c = w->firstChild; c; c = c->next)
        if (!prcScroll || !RectEmpty(Intersect(c->rcWindow, scroll))) moveChildren.emplace_back(c->hwnd, c->rcWindow);
  }
  // The pixels have already been moved, so the windows are repositioned without redrawing.
  for (auto& [child, rc] : moveChildren)
    SetWindowPosInternal(child, nullptr, rc.left + dx, rc.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW, false);
  if (caretHere) {
    POINT cp;
    // The caret follows only if it stood inside the scrolled area; it is shown again either way,
    // to balance HideCaret.
    if (GetCaretPos(&cp) && PtIn(scroll, cp.x, cp.y)) SetCaretPos(cp.x + dx, cp.y + dy);
    ShowCaret(hWnd);
  }
  if (prcUpdate) *prcUpdate = uncovered.IsEmpty() ? RECT{0, 0, 0, 0} : uncovered.Box();
  if (hrgnUpdate)
    if (auto* r = GdiLookup<GdiRgnObject>(hrgnUpdate, OBJ_REGION)) r->rgn = uncovered;
  return uncovered.Type();
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect) {
  // Children go along only when the whole client area scrolls; a given rectangle leaves them in
  // place.
  UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}

// Works like ScrollWindowEx but within the DC's clip, and it invalidates nothing: the caller
// learns the uncovered area and has to repaint it. The distances are applied as pixels, without
// the DC's mapping.
BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate) {
  GdiDC* dc = GdiGetDC(hDC);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  GdiSurface* s = GdiGetDCSurface(hDC);
  // In surface coordinates: the DC's clip is where pixels may be read and written.
  GdiRegion clipRgn = GdiGetClip(dc);
  auto toSurface = [&](const RECT& r) {
    POINT a = GdiToDevice(dc, r.left, r.top), b = GdiToDevice(dc, r.right, r.bottom);
    return RECT{a.x + dc->originX, a.y + dc->originY, b.x + dc->originX, b.y + dc->originY};
  };
  RECT whole = clipRgn.Box();
  RECT scroll = lprcScroll ? toSurface(*lprcScroll) : whole;
  RECT clip = lprcClip ? toSurface(*lprcClip) : whole;
  GdiRegion src = clipRgn;
  src.IntersectRect(scroll);
  GdiRegion moved = src;
  moved.Offset(dx, dy);
  moved.IntersectRect(clip);
  moved.Combine(moved, clipRgn, RGN_AND);
  GdiRegion area = clipRgn;
  area.IntersectRect(Intersect(scroll, clip));
  GdiRegion uncovered;
  uncovered.Combine(area, moved, RGN_DIFF);
  if (s) MovePixels(s, moved, dx, dy);
  {
    // The pixels were changed directly rather than by drawing through the DC, so the destination
    // is marked dirty here. Screen DCs have no top-level window to mark.
    UserLock lk(S().lock);
    for (const DcRec& r : Dcs())
      if (r.hdc == hDC && !r.screen)
        if (Wnd* t = Lookup(r.top)) MarkDirtyLocked(t, moved.Box());
  }
  // Back to logical coordinates for the caller.
  uncovered.Offset(-dc->originX, -dc->originY);
  // Taking off the origin gave device coordinates. The rectangle is further converted to logical
  // ones, while the region below is returned in device units.
  if (lprcUpdate) {
    RECT b = uncovered.IsEmpty() ? RECT{0, 0, 0, 0} : uncovered.Box();
    POINT p[2] = {{b.left, b.top}, {b.right, b.bottom}};
    DPtoLP(hDC, p, 2);
    *lprcUpdate = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
  }
  if (hrgnUpdate)
    if (auto* r = GdiLookup<GdiRgnObject>(hrgnUpdate, OBJ_REGION)) r->rgn = uncovered;
  return TRUE;
}

// ---- For screenshots and tests --------------------------------------------------------------

GdiSurface* UserGetWindowSurface(HWND hwnd) {
  // A child has no surface of its own and gets its top-level window's, so callers must add the
  // child's offset to find its pixels. The window keeps ownership of the surface.
  UserLock lk(S().lock);
  Wnd* w = Lookup(hwnd);
  if (!w) return nullptr;
  return TopOf(w)->surface.get();
}

void UserPaintAllPending() { PaintAllPending(CurrentQueue()); }
