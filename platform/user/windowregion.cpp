// Window regions: the shape a window is cut to. Painting (paint.cpp's visible regions) and hit
// testing (input.cpp, the FromPoint calls) stay inside it; a top-level's shape goes to the
// desktop, which shows the window only there.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {

const GdiRegion* ActiveShape(const Wnd* w) {
  if (!w->shape || (w->style & WS_MINIMIZE)) return nullptr;
  return w->shape.get();
}

bool InShape(const Wnd* w, int x, int y) {
  const GdiRegion* s = ActiveShape(w);
  return !s || s->Contains(x, y);
}

void SubtractWindowArea(GdiRegion* out, const Wnd* w, POINT origin) {
  if (const GdiRegion* s = ActiveShape(w)) {
    GdiRegion t = *s;
    t.Offset(origin.x, origin.y);
    out->Combine(*out, t, RGN_DIFF);
    return;
  }
  out->SubtractRect(RECT{origin.x, origin.y, origin.x + (w->rcWindow.right - w->rcWindow.left),
                         origin.y + (w->rcWindow.bottom - w->rcWindow.top)});
}

void TellBackendShape(HWND hwnd) {
  std::vector<RECT> rects;
  bool shaped = false;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w || !w->IsTopLevel() || !w->onDesktop) return;
    if (const GdiRegion* s = ActiveShape(w)) {
      shaped = true;
      rects = s->Rects();
    }
  }
  // An empty shape is a list of no rectangles, which must not read as "no shape".
  static const RECT kNothing = {0, 0, 0, 0};
  const RECT* list = !shaped ? nullptr : rects.empty() ? &kNothing : rects.data();
  Backend()->SetTopLevelShape(hwnd, list, static_cast<int>(rects.size()));
}

}  // namespace user

using namespace user;

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
  HWND parent = nullptr;
  RECT inParent = {0, 0, 0, 0};
  bool visible;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    if (hRgn) {
      auto* r = GdiLookup<GdiRgnObject>(hRgn, OBJ_REGION);
      if (!r) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->shape = std::make_unique<GdiRegion>(r->rgn);
    } else {
      w->shape.reset();
    }
    visible = ReallyVisible(w);
    if (!w->IsTopLevel() && w->parent) {
      parent = w->parent->hwnd;
      inParent = w->rcWindow;
    }
  }
  // The window system owns the region from here on: the caller's handle is done with.
  if (hRgn) DeleteObject(hRgn);
  TellBackendShape(hWnd);
  if (bRedraw && visible) {
    // What the window no longer covers belongs to its parent again, and what it still covers
    // is drawn anew.
    if (parent) RedrawWindow(parent, &inParent, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    else RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w || !w->shape) return ERROR;
  auto* r = GdiLookup<GdiRgnObject>(hRgn, OBJ_REGION);
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  r->rgn = *w->shape;
  return r->rgn.Type();
}
