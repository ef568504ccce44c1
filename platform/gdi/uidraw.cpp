// The painting helpers of the window system's side: system colours and their brushes,
// FillRect/FrameRect/InvertRect, the focus rectangle, 3-D edges and frame controls.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/gdi/gdi_private.h"

namespace {

// Draws window-system primitives by reducing each one to pixel rectangles handed to GdiRasterRect.
// A public call looks up its GdiDC, turns the caller's logical rectangle into surface pixels with
// DevRect, and passes that to helpers that work in surface pixels only. FillSolid carries plain
// colours and FillBrush carries brushes, while inverting and focus drawing set up their own
// GdiPaint. Colours come from one process-wide table, in which each system colour is paired with a
// brush of the same index. EdgeRing, DrawEdgeSurface and PushFrame shrink the rectangle they are
// given, so a caller that still needs the original passes a copy.
constexpr int kSysColors = COLOR_MENUBAR + 1;

// The classic Windows scheme.
const COLORREF kDefaultSys[kSysColors] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

// Colour and brush i describe the same system colour and start out equal. The brush pointers are
// set only in the constructor; later changes recolour the objects in place.
struct SysColors {
  // Atomic so that GetSysColor can read without taking `mu`.
  std::atomic<COLORREF> color[kSysColors];
  GdiBrush* brush[kSysColors];
  // Serialises writers in SetSysColors, so two calls can't leave a colour and its brush with
  // values from different callers.
  std::mutex mu;
  SysColors() {
    for (int i = 0; i < kSysColors; ++i) {
      color[i] = kDefaultSys[i];
      auto* b = new GdiBrush;
      b->style = BS_SOLID;
      b->color = kDefaultSys[i];
      b->stock = true;
      GdiInsertObject(b);
      brush[i] = b;
    }
  }
};

// Built on first use, with the language making that initialisation happen once across threads. The
// object is never deleted, so painting during static destruction still finds its colours and
// brushes.
SysColors& sys() {
  static SysColors* s = new SysColors;
  return *s;
}

// A brush argument that may be a system colour index plus one, as window classes pass it.
GdiObject* BrushArg(HBRUSH hbr) {
  uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
  // Index plus one keeps colour 0 distinct from a null brush. COLOR_BTNFACE is 15, so a caller
  // passes 16 and gets brush[15]; a null handle gives v = 0 and goes on to the ordinary lookup.
  if (v >= 1 && v <= static_cast<uintptr_t>(kSysColors)) return sys().brush[v - 1];
  return GdiLookupObject(hbr, OBJ_BRUSH);
}

// Logical rectangle to surface pixels: map both corners, then add the DC's origin. Taking min and
// max puts the corners back in order when the mapping mode flips an axis, but it also turns a
// reversed input rectangle into a proper one, so callers that treat reversed input as empty must
// test the logical rectangle.
RECT DevRect(GdiDC* dc, const RECT& r) {
  POINT a = GdiToDevice(dc, r.left, r.top), b = GdiToDevice(dc, r.right, r.bottom);
  return RECT{std::min(a.x, b.x) + dc->originX, std::min(a.y, b.y) + dc->originY, std::max(a.x, b.x) + dc->originX,
              std::max(a.y, b.y) + dc->originY};
}

// Expects surface coordinates with the origin already added. The colour goes through GdiDCPixel,
// so callers pass an ordinary COLORREF.
void FillSolid(GdiDC* dc, const RECT& surfaceRect, COLORREF c) {
  GdiPaint p;
  p.none = false;
  p.color = GdiDCPixel(dc, c);
  GdiRasterRect(dc, p, surfaceRect);
}

// PATCOPY semantics: the brush as it is, whatever the DC's mix mode.
void FillBrush(GdiDC* dc, GdiObject* b, const RECT& surfaceRect) {
  GdiPaint p;
  GdiBrushPaint(dc, b, &p);
  // Both overrides must follow GdiBrushPaint, which fills in `p` and could otherwise replace them.
  p.SetRop2(R2_COPYPEN);
  p.skipBg = false;
  GdiRasterRect(dc, p, surfaceRect);
}

// x1 is exclusive, and an empty or reversed span draws nothing, so EdgeRing and Arrow can pass
// computed ends unchecked.
void HLine(GdiDC* dc, int x0, int x1, int y, COLORREF c) {
  if (x0 < x1) FillSolid(dc, RECT{x0, y, x1, y + 1}, c);
}
void VLine(GdiDC* dc, int x, int y0, int y1, COLORREF c) {
  if (y0 < y1) FillSolid(dc, RECT{x, y0, x + 1, y1}, c);
}

// One ring of an edge: top-left lines in `tl`, bottom-right lines in `br`; the bottom-right lines
// run the full length so they own the top-right and bottom-left corners.
void EdgeRing(GdiDC* dc, RECT& r, UINT flags, COLORREF tl, COLORREF br) {
  // An empty rectangle is neither drawn nor shrunk. A one-pixel-wide one with all four flags
  // leaves here reversed, and this test then stops the next ring.
  if (r.left >= r.right || r.top >= r.bottom) return;
  // The top and left lines stop one pixel short to leave the shared corners to `br`. For a 10 by
  // 10 rectangle at 0,0 the top line covers x 0 to 8 and the bottom line x 0 to 9.
  if (flags & BF_TOP) HLine(dc, r.left, r.right - 1, r.top, tl);
  if (flags & BF_LEFT) VLine(dc, r.left, r.top, r.bottom - 1, tl);
  if (flags & BF_BOTTOM) HLine(dc, r.left, r.right, r.bottom - 1, br);
  if (flags & BF_RIGHT) VLine(dc, r.right - 1, r.top, r.bottom, br);
  // Shrinking waits until all four lines are drawn, since they share the same bounds. Only flagged
  // sides move in, so the next ring or the middle fill reaches the true edge on a side without a
  // border.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Draws the outer ring, then the inner one inside it, then the middle in whatever is left; `r`
// comes back as that interior. Mono takes precedence over flat, and flat over the raised and
// sunken colours. If both the raised and sunken bits of a ring are set, raised is used.
bool DrawEdgeSurface(GdiDC* dc, RECT& r, UINT edge, UINT flags) {
  auto C = [](int i) { return GetSysColor(i); };
  bool mono = flags & BF_MONO, flat = flags & BF_FLAT, soft = flags & BF_SOFT;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (outer) {
    COLORREF tl, br;
    if (mono) {
      tl = br = C(COLOR_WINDOWFRAME);
    } else if (flat) {
      tl = br = C(COLOR_3DSHADOW);
    } else if (outer & BDR_RAISEDOUTER) {
      // Soft swaps the two light colours between the rings of a raised edge: the highlight moves
      // to the outer ring and the 3-D light colour to the inner one below.
      tl = soft ? C(COLOR_3DHILIGHT) : C(COLOR_3DLIGHT);
      br = C(COLOR_3DDKSHADOW);
    } else {
      tl = C(COLOR_3DSHADOW);
      br = C(COLOR_3DHILIGHT);
    }
    EdgeRing(dc, r, flags, tl, br);
  }
  if (inner) {
    COLORREF tl, br;
    if (mono) {
      tl = br = C(COLOR_WINDOW);
    } else if (flat) {
      tl = br = C(COLOR_3DFACE);
    } else if (inner & BDR_RAISEDINNER) {
      tl = soft ? C(COLOR_3DLIGHT) : C(COLOR_3DHILIGHT);
      br = C(COLOR_3DSHADOW);
    } else {
      tl = soft ? C(COLOR_3DSHADOW) : C(COLOR_3DDKSHADOW);
      br = C(COLOR_3DLIGHT);
    }
    EdgeRing(dc, r, flags, tl, br);
  }
  if ((flags & BF_MIDDLE) && r.left < r.right && r.top < r.bottom)
    FillSolid(dc, r, mono ? C(COLOR_WINDOW) : C(COLOR_3DFACE));
  return true;
}

// Inverse of DevRect: the DC origin comes off before the mapping is undone, and the corners are
// sorted again for flipped axes.
RECT ToLogical(GdiDC* dc, const RECT& s) {
  POINT a = GdiToLogical(dc, s.left - dc->originX, s.top - dc->originY);
  POINT b = GdiToLogical(dc, s.right - dc->originX, s.bottom - dc->originY);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Small glyphs of frame controls, drawn as pixel rows.
void CheckMark(GdiDC* dc, int x, int y, int size, COLORREF c) {
  // A 7-column tick, three pixels tall, scaled from the 13-pixel box.
  static const int base[7] = {2, 3, 4, 3, 2, 1, 0};
  // Whole-number scaling keeps the strokes even: sizes up to 25 use one pixel per unit and 26 uses
  // two. At size 13 the tick is 7 by 7, placed 3 pixels in; its lowest column starts at row 4 and
  // is 3 tall, so it just fits those 7 rows.
  int unit = std::max(1, size / 13);
  int w = 7 * unit, h = 7 * unit;
  int ox = x + (size - w) / 2, oy = y + (size - h) / 2;
  for (int c7 = 0; c7 < 7; ++c7)
    FillSolid(dc, RECT{ox + c7 * unit, oy + base[c7] * unit, ox + (c7 + 1) * unit, oy + (base[c7] + 3) * unit}, c);
}

void Arrow(GdiDC* dc, const RECT& r, int dir, COLORREF c) {
  // A filled triangle pointing up (0), down (1), left (2) or right (3), centred.
  int w = r.right - r.left, h = r.bottom - r.top;
  // A 12 by 12 box gives n = 4 rows, 7, 5, 3 and 1 pixels long. Odd lengths keep the one-pixel tip
  // centred on the axis; the minimum of 2 keeps a recognisable point in tiny boxes.
  int n = std::max(2, std::min(w, h) / 4 + 1);  // rows of the triangle
  int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < n; ++i) {
    // Row i = 0 is the widest. Directions 0 and 2 place it at the far end (bottom or right) and
    // directions 1 and 3 at the near end, which is what turns the triangle round.
    int len = 2 * (n - 1 - i) + 1;
    switch (dir) {
      case 0: HLine(dc, cx - (n - 1 - i), cx - (n - 1 - i) + len, cy - n / 2 + (n - 1 - i), c); break;
      case 1: HLine(dc, cx - (n - 1 - i), cx - (n - 1 - i) + len, cy - n / 2 + i, c); break;
      case 2: VLine(dc, cx - n / 2 + (n - 1 - i), cy - (n - 1 - i), cy - (n - 1 - i) + len, c); break;
      default: VLine(dc, cx - n / 2 + i, cy - (n - 1 - i), cy - (n - 1 - i) + len, c); break;
    }
  }
}

// Uses the largest square that fits, centred in the rectangle, so an oblong rectangle still gives
// a round button.
void RadioButton(GdiDC* dc, const RECT& r, UINT state) {
  int s = std::min(r.right - r.left, r.bottom - r.top);
  if (s <= 0) return;
  int x = r.left + (r.right - r.left - s) / 2, y = r.top + (r.bottom - r.top - s) / 2;
  bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED;
  // Draws one circle `inset` pixels inside the square. Outline pixels are lit by the side of the
  // rising diagonal their centre falls on. With x = y = 0 and s = 12 the centre is 6: pixel (1,2)
  // sums to -8 and takes `ul`, while (8,3) sums to 0 and takes `lr`.
  auto ring = [&](int inset, COLORREF ul, COLORREF lr, COLORREF fill, bool doFill) {
    GdiRowShape sh;
    GdiScanEllipse(x + inset, y + inset, x + s - inset, y + s - inset, sh);
    std::vector<GdiRegion::Span> outline, inside;
    GdiShapeOutline(sh, outline, &inside);
    double c = x + s / 2.0;
    double cyy = y + s / 2.0;
    for (const auto& sp : outline)
      for (int px = sp.x0; px < sp.x1; ++px)
        FillSolid(dc, RECT{px, sp.y, px + 1, sp.y + 1}, (px + 0.5 - c) + (sp.y + 0.5 - cyy) < 0 ? ul : lr);
    if (doFill)
      for (const auto& sp : inside) FillSolid(dc, RECT{sp.x0, sp.y, sp.x1, sp.y + 1}, fill);
  };
  if (state & DFCS_MONO) {
    ring(0, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOW), true);
  } else if (state & DFCS_FLAT) {
    ring(0, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_WINDOW), true);
  } else {
    // The outer ring skips its fill, so the 0 passed as fill colour is unused; the inner ring
    // paints the face.
    ring(0, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT), 0, false);
    ring(1, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT),
         GetSysColor(inactive || pushed ? COLOR_3DFACE : COLOR_WINDOW), true);
  }
  if (state & DFCS_CHECKED) {
    int d = std::max(2, s / 3);
    int ox = x + (s - d) / 2, oy = y + (s - d) / 2;
    GdiRowShape dot;
    GdiScanEllipse(ox, oy, ox + d, oy + d, dot);
    COLORREF c = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    // Rows without a span are skipped through Has, and the x arrays are indexed from the shape's
    // own top row.
    for (int yy = dot.top; yy < dot.bottom; ++yy)
      if (dot.Has(yy)) FillSolid(dc, RECT{dot.x0[yy - dot.top], yy, dot.x1[yy - dot.top], yy + 1}, c);
  }
}

void CheckBox(GdiDC* dc, const RECT& r, UINT state) {
  int s = std::min(r.right - r.left, r.bottom - r.top);
  if (s <= 0) return;
  RECT b{r.left + (r.right - r.left - s) / 2, r.top + (r.bottom - r.top - s) / 2, 0, 0};
  b.right = b.left + s;
  b.bottom = b.top + s;
  bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED;
  // DrawEdgeSurface shrinks `in` by one pixel a side for mono and flat, and by two for the sunken
  // 3-D edge, so the fill below starts just inside the border. `b` keeps the full square for
  // placing the tick, which therefore stays put whatever the border's thickness.
  RECT in = b;
  if (state & DFCS_MONO) {
    DrawEdgeSurface(dc, in, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
  } else if (state & DFCS_FLAT) {
    DrawEdgeSurface(dc, in, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  } else {
    DrawEdgeSurface(dc, in, EDGE_SUNKEN, BF_RECT);
  }
  FillSolid(dc, in, GetSysColor(inactive || pushed ? COLOR_3DFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    // The third state shows a grey tick even when the control is enabled.
    bool grey = inactive || (state & DFCS_BUTTON3STATE);
    COLORREF c = GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    CheckMark(dc, b.left, b.top, s, c);
  }
}

// Flat is tested before pushed. In flat style an unpushed button uses an inner ring, which
// DrawEdgeSurface paints in the face colour like the middle, so its border doesn't show; a pushed
// one uses an outer ring in the shadow colour.
void PushFrame(GdiDC* dc, RECT& r, UINT state) {
  if (state & DFCS_FLAT)
    DrawEdgeSurface(dc, r, (state & DFCS_PUSHED) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_FLAT);
  else if (state & DFCS_PUSHED)
    DrawEdgeSurface(dc, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  else
    DrawEdgeSurface(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
}

}  // namespace

DWORD GetSysColor(int i) {
  // An index out of range gives 0, which a caller can't tell from black.
  if (i < 0 || i >= kSysColors) return 0;
  return sys().color[i].load(std::memory_order_relaxed);
}

// Hands out the shared brush itself. The handle stays valid for the same index after SetSysColors,
// and shows the new colour.
HBRUSH GetSysColorBrush(int i) {
  if (i < 0 || i >= kSysColors) return nullptr;
  return static_cast<HBRUSH>(sys().brush[i]->handle);
}

BOOL SetSysColors(int n, const INT* elems, const COLORREF* values) {
  if (n < 0 || (n > 0 && (!elems || !values))) return FALSE;
  SysColors& s = sys();
  std::lock_guard<std::mutex> lock(s.mu);
  for (int k = 0; k < n; ++k) {
    int i = elems[k];
    // Unknown indices are skipped and the call still succeeds. If an index is repeated, the last
    // value stands.
    if (i < 0 || i >= kSysColors) continue;
    // The mask keeps only the three colour bytes: 0x02FF0000 is stored as 0xFF0000.
    s.color[i] = values[k] & 0xFFFFFF;
    s.brush[i]->color = values[k] & 0xFFFFFF;
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiObject* b = BrushArg(hbr);
  if (!dc || !rc || !b) return 0;
  RECT r = DevRect(dc, *rc);
  // Tests the logical rectangle because DevRect has already sorted the corners of `r`, which would
  // hide a reversed input. Empty input counts as success.
  if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
  FillBrush(dc, b, r);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  GdiDC* dc = GdiGetDC(hdc);
  GdiObject* b = BrushArg(hbr);
  if (!dc || !rc || !b) return 0;
  if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
  // One logical unit thick.
  RECT r = DevRect(dc, *rc);
  // At least one device pixel, so the frame doesn't vanish when the mapping shrinks a logical unit
  // below a pixel.
  int tw = std::max(1, GdiScaleLengthX(dc, 1)), th = std::max(1, GdiScaleLengthY(dc, 1));
  // The four strips are clamped so that they don't overlap in small rectangles. With th = 1 and a
  // height of 2, the top takes row 0, the bottom row 1, and the side strips run from 1 to 1 and
  // are empty.
  FillBrush(dc, b, RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + th)});
  FillBrush(dc, b, RECT{r.left, std::max(r.top + th, r.bottom - th), r.right, r.bottom});
  FillBrush(dc, b, RECT{r.left, r.top + th, std::min(r.right, r.left + tw), r.bottom - th});
  FillBrush(dc, b, RECT{std::max(r.left + tw, r.right - tw), r.top + th, r.right, r.bottom - th});
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !rc) return FALSE;
  GdiPaint p;
  p.none = false;
  // R2_NOT inverts the destination without needing a brush, so a second call with the same
  // rectangle restores it.
  p.SetRop2(R2_NOT);
  GdiRasterRect(dc, p, DevRect(dc, *rc));
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !rc) return FALSE;
  RECT r = DevRect(dc, *rc);
  if (r.left >= r.right || r.top >= r.bottom) return TRUE;
  // Every other pixel of the border inverted (a checker pattern XORed), so that drawing the same
  // rectangle again removes it.
  static const uint32_t checker[4] = {0xFFFFFF, 0, 0, 0xFFFFFF};
  GdiPaint p;
  p.none = false;
  p.SetRop2(R2_XORPEN);
  p.pat = checker;
  p.patW = p.patH = 2;
  // Anchoring the pattern to the DC's origin, not the rectangle, makes a repeated call hit the
  // same pixels with the same phase.
  p.orgX = dc->originX;
  p.orgY = dc->originY;
  GdiRasterRect(dc, p, RECT{r.left, r.top, r.right, r.top + 1});
  // Each border pixel must be XORed once only, as a second pass would undo it. A one-row rectangle
  // therefore skips the bottom line, the sides run between the top and bottom rows, and a
  // one-column rectangle skips the right side.
  if (r.bottom - 1 > r.top) GdiRasterRect(dc, p, RECT{r.left, r.bottom - 1, r.right, r.bottom});
  if (r.bottom - r.top > 2) {
    GdiRasterRect(dc, p, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
    if (r.right - 1 > r.left) GdiRasterRect(dc, p, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
  }
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !qrc) return FALSE;
  if (flags & BF_DIAGONAL) {
    SetLastErrorGdi(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  RECT r = DevRect(dc, *qrc);
  DrawEdgeSurface(dc, r, edge, flags);
  // DrawEdgeSurface has shrunk `r` by the rings drawn, so this returns the interior to the caller
  // in logical units.
  if (flags & BF_ADJUST) *qrc = ToLogical(dc, r);
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT type, UINT state) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !lprc) return FALSE;
  RECT r = DevRect(dc, *lprc);
  // The low byte selects the control within its type; flags such as DFCS_PUSHED lie above it.
  // Buttons test it as bits, with the check box as the fallback, while the other types compare it
  // as a whole value.
  UINT kind = state & 0xFF;
  COLORREF glyph = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  switch (type) {
    case DFC_BUTTON:
      if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        RadioButton(dc, r, state);
      } else if (kind & DFCS_BUTTONPUSH) {
        PushFrame(dc, r, state);
      } else {
        CheckBox(dc, r, state);
      }
      break;
    case DFC_SCROLL: {
      if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        // Three diagonal ridges in the bottom-right corner.
        FillSolid(dc, r, GetSysColor(COLOR_3DFACE));
        int s = std::min(r.right - r.left, r.bottom - r.top);
        for (int k = 0; k < 3; ++k) {
          // Each ridge is four pixels shorter than the last: a side of 13 gives 12, 8 and 4. It
          // climbs from the bottom row to the right edge, one highlight pixel per row followed by
          // up to two shadow pixels, cut off at the edge. A side too small gives a length of zero
          // or less and draws no ridge.
          int len = s - 1 - 4 * k;
          for (int i = 0; i < len; ++i) {
            int x = r.right - len + i, y = r.bottom - 1 - i;
            FillSolid(dc, RECT{x, y, x + 1, y + 1}, GetSysColor(COLOR_3DHILIGHT));
            if (x + 1 < r.right) FillSolid(dc, RECT{x + 1, y, std::min<LONG>(x + 3, r.right), y + 1}, GetSysColor(COLOR_3DSHADOW));
          }
        }
        break;
      }
      // PushFrame shrinks its argument, so it gets a copy; the arrow is sized and centred on the
      // full rectangle.
      RECT f = r;
      PushFrame(dc, f, state);
      // Kinds not named here, such as DFCS_SCROLLCOMBOBOX, point down.
      int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
      RECT g = r;
      // Moving all four sides shifts the arrow one pixel right and down with the pressed look,
      // without changing its size.
      if (state & DFCS_PUSHED) {
        ++g.left;
        ++g.top;
        ++g.right;
        ++g.bottom;
      }
      Arrow(dc, g, dir, glyph);
      break;
    }
    case DFC_CAPTION: {
      RECT f = r;
      PushFrame(dc, f, state);
      int w = r.right - r.left, h = r.bottom - r.top;
      // The glyph square is half the shorter side: a 16 by 14 button gives s = 7, placed 4 pixels
      // in and 3 down.
      int s = std::max(4, std::min(w, h) / 2);
      int x = r.left + (w - s) / 2, y = r.top + (h - s) / 2;
      if (state & DFCS_PUSHED) {
        ++x;
        ++y;
      }
      switch (kind) {
        case DFCS_CAPTIONCLOSE:
          for (int i = 0; i < s; ++i) {
            FillSolid(dc, RECT{x + i, y + i, x + i + 2, y + i + 1}, glyph);
            FillSolid(dc, RECT{x + s - 1 - i - 1, y + i, x + s - i, y + i + 1}, glyph);
          }
          break;
        case DFCS_CAPTIONMIN:
          FillSolid(dc, RECT{x, y + s - 2, x + s, y + s}, glyph);
          break;
        case DFCS_CAPTIONMAX:
          FillSolid(dc, RECT{x, y, x + s, y + 2}, glyph);
          FillSolid(dc, RECT{x, y + s - 1, x + s, y + s}, glyph);
          FillSolid(dc, RECT{x, y, x + 1, y + s}, glyph);
          FillSolid(dc, RECT{x + s - 1, y, x + s, y + s}, glyph);
          break;
        case DFCS_CAPTIONRESTORE: {
          // Two overlapping windows, each two thirds of the glyph: s = 9 gives t = 6. The rear
          // one, top right, gets only its top and right sides; the front one, bottom left, gets a
          // full frame starting 3 rows down.
          int t = s * 2 / 3;
          FillSolid(dc, RECT{x + s - t, y, x + s, y + 2}, glyph);
          FillSolid(dc, RECT{x + s - 1, y, x + s, y + t}, glyph);
          FillSolid(dc, RECT{x, y + s - t, x + t, y + s - t + 2}, glyph);
          FillSolid(dc, RECT{x, y + s - 1, x + t, y + s}, glyph);
          FillSolid(dc, RECT{x, y + s - t, x + 1, y + s}, glyph);
          FillSolid(dc, RECT{x + t - 1, y + s - t, x + t, y + s}, glyph);
          break;
        }
        default:
          Arrow(dc, RECT{x, y, x + s, y + s}, 3, glyph);
          break;
      }
      break;
    }
    case DFC_MENU:
    // Colours are fixed here, so neither the system colours nor DFCS_INACTIVE changes the result.
    case DFC_POPUPMENU: {
      // Menu glyphs are drawn black on white, to be used as masks.
      FillSolid(dc, r, RGB(255, 255, 255));
      int s = std::min(r.right - r.left, r.bottom - r.top);
      if (kind == DFCS_MENUCHECK) {
        CheckMark(dc, r.left + (r.right - r.left - s) / 2, r.top + (r.bottom - r.top - s) / 2, s, RGB(0, 0, 0));
      } else if (kind == DFCS_MENUBULLET) {
        int d = std::max(2, s / 3);
        int ox = r.left + (r.right - r.left - d) / 2, oy = r.top + (r.bottom - r.top - d) / 2;
        GdiRowShape dot;
        GdiScanEllipse(ox, oy, ox + d, oy + d, dot);
        for (int yy = dot.top; yy < dot.bottom; ++yy)
          if (dot.Has(yy)) FillSolid(dc, RECT{dot.x0[yy - dot.top], yy, dot.x1[yy - dot.top], yy + 1}, RGB(0, 0, 0));
      } else {
        Arrow(dc, r, 3, RGB(0, 0, 0));
      }
      break;
    }
    default:
      // Reached before anything is drawn, and the caller's rectangle is left as it was.
      SetLastErrorGdi(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (state & DFCS_ADJUSTRECT) {
    // The inset is two device pixels, taken before conversion, so its logical size depends on the
    // DC's mapping.
    RECT in = r;
    in.left += 2;
    in.top += 2;
    in.right -= 2;
    in.bottom -= 2;
    *lprc = ToLogical(dc, in);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------

BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc || !v || !mesh) return FALSE;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) {
    SetLastErrorGdi(ERROR_NOT_SUPPORTED);  // triangles are not drawn
    return FALSE;
  }
  const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // All indices are checked before the first rectangle is painted, so a bad mesh fails without
  // leaving a partial drawing.
  for (ULONG k = 0; k < nm; ++k) {
    if (rects[k].UpperLeft >= nv || rects[k].LowerRight >= nv) return FALSE;
  }
  bool horizontal = mode == GRADIENT_FILL_RECT_H;
  for (ULONG k = 0; k < nm; ++k) {
    // Copies, so the swap below leaves the caller's vertex array alone.
    TRIVERTEX a = v[rects[k].UpperLeft], b = v[rects[k].LowerRight];
    POINT pa = GdiToDevice(dc, a.x, a.y), pb = GdiToDevice(dc, b.x, b.y);
    // Colours follow the vertices: the one further left (or up) starts the ramp.
    if ((horizontal && pa.x > pb.x) || (!horizontal && pa.y > pb.y)) {
      // Vertices and device points swap together; otherwise the colours would run against the
      // positions on a mirrored axis.
      std::swap(a, b);
      std::swap(pa, pb);
    }
    RECT r{std::min(pa.x, pb.x) + dc->originX, std::min(pa.y, pb.y) + dc->originY,
           std::max(pa.x, pb.x) + dc->originX, std::max(pa.y, pb.y) + dc->originY};
    int len = horizontal ? r.right - r.left : r.bottom - r.top;
    if (len <= 0 || r.left >= r.right || r.top >= r.bottom) continue;
    // The first and last pixel take the two vertices' colours exactly.
    for (int i = 0; i < len; ++i) {
      auto lerp = [&](int c0, int c1) {
        // Dividing by len - 1 makes the last pixel land on c1; a single-pixel ramp uses 1 to avoid
        // dividing by zero and takes c0.
        int d = len > 1 ? len - 1 : 1;
        // Channels are 16 bits wide, and the shift after rounding keeps the high byte. From 0 to
        // 0xFF00 over 5 pixels, i = 1 gives (65280 + 2) / 4 = 16320, then 63, and i = 4 gives 255.
        // The rounding term follows the ramp's sign because division truncates toward zero, and
        // long long keeps the product from overflowing on very long ramps.
        return static_cast<int>(c0 + (static_cast<long long>(c1 - c0) * i + (c1 >= c0 ? d / 2 : -(d / 2))) / d) >> 8;
      };
      COLORREF c = RGB(lerp(a.Red, b.Red), lerp(a.Green, b.Green), lerp(a.Blue, b.Blue));
      if (horizontal)
        FillSolid(dc, RECT{r.left + i, r.top, r.left + i + 1, r.bottom}, c);
      else
        FillSolid(dc, RECT{r.left, r.top + i, r.right, r.top + i + 1}, c);
    }
  }
  return TRUE;
}
