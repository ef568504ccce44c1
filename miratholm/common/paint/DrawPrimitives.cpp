/*
 * Draws the small marks, bars, gauges and text of quote cells on a device context, mostly from
 * sizes and values the caller passes. DrawTrendMarks and DrawQuoteStatusMark lead down to the
 * arrow and flat mark, and DrawVolumeRatioBar prepares shares that DrawSplitRatioBar lays out
 * through Shares and DrawGroup. Arrows and triangles share a per-thread cache of regions and
 * brushes, and draw directly when it cannot serve them. Objects selected here go back into the DC
 * before they are destroyed, so these routines can be called in the middle of a caller's own
 * painting.
 */
#include "miratholm/common/paint/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"

namespace {

// The smallest int, which both value bars take to mean that there is nothing to draw.
constexpr int kNo = static_cast<int>(0x80000000u);

// Win32's MulDiv: the product in 64 bits, rounded half away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  // Rounding works on magnitudes and the sign is put back afterwards, so both signs round alike:
  // 10 * 6 / 7 gives (60 + 3) / 7 = 9, and -10 * 6 / 7 gives -9.
  const long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c)
                                          : -((std::llabs(p) + std::llabs(c) / 2) / std::llabs(c));
  return static_cast<int>(q);
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The edges may cross when the rectangle is smaller than the insets, so callers test the result or
// leave it to FillSolid to skip.
void Deflate(RECT& r, int l, int t, int rr, int b) {
  r.left += l;
  r.top += t;
  r.right -= rr;
  r.bottom -= b;
}

void FillSolid(CDC* pDC, const RECT& r, COLORREF c) {
  // Callers rely on this: they collapse a bar with right = left, or let an edge cross, to have
  // nothing painted.
  if (IsEmpty(r)) return;
  CBrush brush;
  if (!brush.CreateSolidBrush(c)) return;
  pDC->FillRect(&r, &brush);
}

// Lines in a one-pixel solid pen, previous pen put back.
class PenScope {
 public:
  PenScope(CDC* pDC, COLORREF c) : m_dc(pDC) {
    // If the pen cannot be made, m_old stays NULL and later lines use whatever pen the DC holds.
    if (m_pen.CreatePen(PS_SOLID, 1, c)) m_old = pDC->SelectObject(&m_pen);
  }
  ~PenScope() {
    // This body runs before m_pen is destroyed, so the pen is out of the DC by the time it is
    // deleted.
    if (m_old) m_dc->SelectObject(m_old);
  }
  bool Ok() const { return m_old != nullptr; }

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old = nullptr;
};

CSize Extent(CDC* pDC, CFontRef* font, const char* text) { return font->DoCalcTextSize(pDC, text); }

int CalcRectWidth(CDC* pDC, const CString& text) {
  CRect r(0, 0, 0, 0);
  // DT_CALCRECT measures into r and draws nothing. The width is that of the font now selected in
  // the DC, so the caller must select its font first.
  pDC->DrawText(text, &r, DT_CALCRECT | DT_VCENTER | DT_CENTER);
  return r.Width();
}

void DrawLetter(CDC* pDC, const RECT& rect, const char* letter, COLORREF color) {
  const COLORREF old = pDC->SetTextColor(color);
  RECT r = rect;
  pDC->DrawText(letter, -1, &r, DT_RIGHT);
  pDC->SetTextColor(old);
}


// The marks a quote cell draws on every change (the up-down arrow, the triangles) come in a few
// sizes and colours: their shapes are kept as regions at the origin and their brushes by colour,
// so that a mark is one offset and one fill instead of a brush, a pen, a polygon or a region made
// and dropped through the framework. Raw handles: nothing here goes through the object maps.
// A thread's own (cells are painted on the UI thread; a printing thread keeps its own).
class MarkShapes {
 public:
  // A cached shape and where it lies now: it is moved to where it is filled and left there, so
  // that a fill moves it once, and not at all where the last fill was.
  struct Placed {
    HRGN rgn = nullptr;
    int x = 0, y = 0;
  };
  ~MarkShapes() { Clear(); }
  // A shape is named by its kind and the sizes it was computed from; make draws it at the origin.
  // NULL when make fails.
  template <class Make>
  Placed* Shape(int kind, int a, int b, int c, Make make) {
    // The colour is not in the key because the brush is chosen at each fill, so one region serves
    // a mark in every colour.
    const auto key = std::make_tuple(kind, a, b, c);
    auto it = m_shapes.find(key);
    // Map nodes stay where they are when others are added, so the pointer holds until Clear drops
    // the shapes.
    if (it != m_shapes.end()) return &it->second;
    // A full cache is emptied as a whole, which ends every Placed pointer handed out before. Use a
    // returned shape before asking for another.
    if (m_shapes.size() >= kMaxShapes) Clear();
    HRGN rgn = make();
    // A failure is not stored, so the next request for the same key tries again.
    if (!rgn) return nullptr;
    return &m_shapes.emplace(key, Placed{rgn, 0, 0}).first->second;
  }
  HBRUSH Brush(COLORREF color) {
    auto it = m_brushes.find(color);
    if (it != m_brushes.end()) return it->second;
    // The 65th colour drops the 64 kept ones. The brushes are passed to FillRgn and are not left
    // selected in a DC, so they can be deleted here.
    if (m_brushes.size() >= kMaxBrushes) {
      for (auto& [c, b] : m_brushes) ::DeleteObject(b);
      m_brushes.clear();
    }
    HBRUSH b = ::CreateSolidBrush(color);
    if (b) m_brushes.emplace(color, b);
    return b;
  }
  // The shape moved to (x, y) and filled.
  static void Fill(HDC dc, Placed& shape, HBRUSH brush, int x, int y) {
    // OffsetRgn moves by a difference, so x and y must record where the region lies now: a shape
    // at (10, 20) wanted at (15, 20) moves by (5, 0).
    if (shape.x != x || shape.y != y) {
      ::OffsetRgn(shape.rgn, x - shape.x, y - shape.y);
      shape.x = x;
      shape.y = y;
    }
    ::FillRgn(dc, shape.rgn, brush);
  }

 private:
  // These caps bound the GDI handles that one thread's cache holds at a time.
  static constexpr size_t kMaxShapes = 256, kMaxBrushes = 64;
  void Clear() {
    for (auto& [k, p] : m_shapes) ::DeleteObject(p.rgn);
    m_shapes.clear();
  }
  std::map<std::tuple<int, int, int, int>, Placed> m_shapes;
  std::map<COLORREF, HBRUSH> m_brushes;
};

MarkShapes& Marks() {
  thread_local MarkShapes marks;
  return marks;
}

// The pixels a polygon drawn with a one-pixel pen and a brush of one colour covers, as a region
// at the origin: drawn once into a scratch bitmap by the same calls, then read back row by row.
HRGN PolygonPixelsRegion(const POINT* pts, int count, int fillMode) {
  // The box starts from the first point, so count must be at least 1. Its right and bottom are the
  // last points themselves, not one past them.
  RECT box = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (int i = 1; i < count; ++i) {
    box.left = std::min<LONG>(box.left, pts[i].x);
    box.top = std::min<LONG>(box.top, pts[i].y);
    box.right = std::max<LONG>(box.right, pts[i].x);
    box.bottom = std::max<LONG>(box.bottom, pts[i].y);
  }
  constexpr int kMargin = 2;
  // Inclusive bounds need the + 1: points from 0 to 6 span 7 pixels, and the margin on both sides
  // makes the bitmap 11 wide.
  const int w = box.right - box.left + 1 + 2 * kMargin, h = box.bottom - box.top + 1 + 2 * kMargin;
  // The callers take NULL as a sign to draw the polygon itself, so an outsized shape costs no
  // scratch bitmap and no pixel scan.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would be monochrome too.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(nullptr, screen);
  HRGN out = nullptr;
  if (dc && bitmap) {
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const RECT all = {0, 0, w, h};
    HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0)), white = ::CreateSolidBrush(RGB(255, 255, 255));
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    ::FillRect(dc, &all, black);
    const HGDIOBJ oldBrush = ::SelectObject(dc, white), oldPen = ::SelectObject(dc, pen);
    ::SetPolyFillMode(dc, fillMode);
    // Moves the polygon's box to start at the margin inside the bitmap. The same offsets are taken
    // off again when the runs are stored.
    const int dx = kMargin - box.left, dy = kMargin - box.top;
    std::vector<POINT> moved(pts, pts + count);
    for (POINT& p : moved) {
      p.x += dx;
      p.y += dy;
    }
    ::Polygon(dc, moved.data(), count);
    std::vector<RECT> rects;
    bool partial = false;
    for (int y = 0; y < h && !partial; ++y) {
      int start = -1;
      // The scan goes one step past the last column and reads black there, so a run that reaches
      // the right edge is closed as well.
      for (int x = 0; x <= w; ++x) {
        const COLORREF c = x < w ? ::GetPixel(dc, x, y) : RGB(0, 0, 0);
        if (c != RGB(0, 0, 0) && c != RGB(255, 255, 255)) partial = true;  // blended: not one colour
        const bool on = c == RGB(255, 255, 255);
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
          // One row's run, back in the polygon's coordinates with right and bottom exclusive. With
          // dx = 2, white pixels 4 to 8 end at x = 9 and become left 2, right 7.
          rects.push_back(RECT{start - dx, y - dy, x - dx, y + 1 - dy});
          start = -1;
        }
      }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(pen);
    ::DeleteObject(white);
    ::DeleteObject(black);
    // A blended pixel cannot be shown by a region filled in one colour, so such a shape gives NULL
    // and is drawn directly.
    if (!partial) {
      // ExtCreateRegion reads a header followed directly by the rectangles, so both are laid out
      // in one byte buffer.
      std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
      auto* rd = reinterpret_cast<RGNDATA*>(data.data());
      rd->rdh.dwSize = sizeof(RGNDATAHEADER);
      rd->rdh.iType = RDH_RECTANGLES;
      rd->rdh.nCount = static_cast<DWORD>(rects.size());
      rd->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
      // Region bounds exclude right and bottom, while box includes them, hence the + 1.
      rd->rdh.rcBound = RECT{box.left, box.top, box.right + 1, box.bottom + 1};
      // An empty vector may have a NULL data pointer, which must not go to memcpy.
      if (!rects.empty()) std::memcpy(rd->Buffer, rects.data(), rects.size() * sizeof(RECT));
      out = ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rd);
    }
  }
  // Both can go now because the DC's own bitmap was selected back above.
  if (bitmap) ::DeleteObject(bitmap);
  if (dc) ::DeleteDC(dc);
  return out;
}

// A kept shape stands for drawing the mark itself where the DC maps logical units to pixels one
// to one and paints by copying (any other drawing mode would combine the pen with the fill).
bool PlainCopyDC(HDC dc) { return dc && ::GetMapMode(dc) == MM_TEXT && ::GetROP2(dc) == R2_COPYPEN; }

}  // namespace

void DrawFlatMark(CDC* pDC, COLORREF color, int x, int y, int width, int height) {
  if (!pDC) return;
  PenScope pen(pDC, color);
  // The two lines sit around the thirds of the height: for a height of 12, d is 4 and they lie at
  // y + 5 and y + 8. LineTo leaves out its end point, so a width of 7 covers x + 1 to x + 5.
  const int d = height / 3;
  pDC->MoveTo(x + 1, y + d + 1);
  pDC->LineTo(x + width - 1, y + d + 1);
  pDC->MoveTo(x + 1, y + 2 * d);
  pDC->LineTo(x + width - 1, y + 2 * d);
}

void DrawUpDownArrow(CDC* pDC, BOOL up, COLORREF color, int x, int y, int width, int height, int maxHeight) {
  if (!pDC) return;
  // A mark shorter than maxHeight is centred in it and a taller one is cut to it. A maxHeight of 0
  // sets no limit.
  if (height < maxHeight) y += (maxHeight - height) / 2;
  else if (height > maxHeight && maxHeight != 0) height = maxHeight;
  height -= 2;
  // The head takes about six sevenths of the width and the shaft a third of the head. Width 8
  // gives w = 7, s = 2, and the remainder of 1 brings w down to 6, so the shaft can sit in the
  // middle.
  int w = MulDiv(width, 6, 7), s;
  if (w < 3) {
    w = width;
    s = 1;
  } else {
    s = w / 3;
    if (w % 3 == 1) w = 3 * s;
  }
  // The head is as high as half its width, which gives its sides a slope of about 45 degrees.
  const int half = (w + 1) / 2;
  int h = MulDiv(height, 5, 7);
  // Five sevenths of a low cell would leave too little for a head and a shaft, so the arrow then
  // takes the whole height.
  if (h < 5 || h > height) h = height;
  const int top = y + (height - h + 1) / 2;
  // An up arrow has its apex at the top and its shaft end at the bottom; a down arrow swaps them.
  // Up, with width 8 and height and maxHeight 14 at the origin: height 12, h = 9, top = 2, so apex
  // 2, base 5, end 11.
  const int apex = up ? top : top + h;
  const int base = up ? top + half : top + h - half;
  const int end = up ? top + h : top;
  const int cx = x + (width - 1) / 2;
  const int left = cx - (w - 1) / 2;
  const int right = left + w - 1;
  const int sl = left + (w - s) / 2;
  const int sr = right - (w - s) / 2;
  POINT pts[8] = {{cx, apex}, {left, base}, {sl, base}, {sl, end}, {sr, end}, {sr, base}, {right, base}, {cx + 1, apex}};
  // An even head has no middle pixel, so an eighth point makes the apex two pixels wide. For w = 6
  // the head spans 1 to 6 and the apex covers 3 and 4; an odd head comes to one point and needs
  // seven.
  const int count = w % 2 == 0 ? 8 : 7;
  const HDC hdc = pDC->GetSafeHdc();
  if (PlainCopyDC(hdc)) {
    // Every point is x or y plus a length from the sizes: the shape at the origin moves to (x, y).
    MarkShapes& marks = Marks();
    // y and height were adjusted above, so the offsets from (x, y) no longer depend on the
    // position, and filling at this same y puts the arrow in its centred place. Up and down need
    // their own kinds because their points differ at equal sizes.
    MarkShapes::Placed* shape = marks.Shape(up ? 1 : 2, width, height, maxHeight, [&] {
      POINT at0[8];
      for (int i = 0; i < count; ++i) at0[i] = POINT{pts[i].x - x, pts[i].y - y};
      return PolygonPixelsRegion(at0, count, WINDING);
    });
    // Without a region or a brush, control falls through to the plain polygon below.
    const HBRUSH brush = shape ? marks.Brush(color) : nullptr;
    if (brush) {
      MarkShapes::Fill(hdc, *shape, brush, x, y);
      return;
    }
  }
  CBrush brush;
  if (!brush.CreateSolidBrush(color)) return;
  // The pen has the brush's colour, so the outline becomes part of the arrow; the cached region
  // was taken with a pen as well. Being declared after the brush, it is also the first to go.
  PenScope pen(pDC, color);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  const int oldMode = pDC->SetPolyFillMode(WINDING);
  pDC->Polygon(pts, count);
  pDC->SetPolyFillMode(oldMode);
  pDC->SelectObject(oldBrush);
}

void FillTriangle(CDC* pDC, RECT rect, COLORREF color, BOOL up) {
  if (!pDC) return;
  // Keeps the triangle a pixel inside the cell. A rectangle of 12 by 10 at the origin becomes (1,
  // 1, 11, 9), with the up apex at (6, 1) and the base from (1, 9) to (11, 9).
  Deflate(rect, 1, 1, 1, 1);
  if (IsEmpty(rect)) return;
  POINT pts[3];
  if (up) {
    pts[0] = {rect.left + (rect.right - rect.left) / 2, rect.top};
    pts[1] = {rect.right, rect.bottom};
    pts[2] = {rect.left, rect.bottom};
  } else {
    // The down triangle starts one row lower and its left corner one pixel further in: the same
    // cell gives an apex at (6, 9) and a base from (2, 2) to (11, 2).
    rect.top += 1;
    pts[0] = {rect.left + (rect.right - rect.left) / 2, rect.bottom};
    pts[1] = {rect.left + 1, rect.top};
    pts[2] = {rect.right, rect.top};
  }
  const HDC hdc = pDC->GetSafeHdc();
  // Only the mapping mode matters here: the triangle is a region filled by a brush, with no pen to
  // combine, so the arrow's test of the drawing mode is not needed.
  if (hdc && ::GetMapMode(hdc) == MM_TEXT) {
    // The corners are the rectangle's corner plus lengths from its size and direction.
    MarkShapes& marks = Marks();
    const int x = rect.left, y = rect.top;
    // The size is taken after the down triangle's extra row was cut, and the kind keeps the two
    // directions apart where their sizes agree.
    MarkShapes::Placed* shape = marks.Shape(up ? 3 : 4, rect.right - rect.left, rect.bottom - rect.top, 0, [&] {
      POINT at0[3];
      for (int i = 0; i < 3; ++i) at0[i] = POINT{pts[i].x - x, pts[i].y - y};
      return ::CreatePolygonRgn(at0, 3, ALTERNATE);
    });
    const HBRUSH brush = shape ? marks.Brush(color) : nullptr;
    if (brush) {
      MarkShapes::Fill(hdc, *shape, brush, x, y);
      return;
    }
  }
  CRgn rgn;
  CBrush brush;
  if (!rgn.CreatePolygonRgn(pts, 3, ALTERNATE) || !brush.CreateSolidBrush(color)) return;
  pDC->FillRgn(&rgn, &brush);
}

void DrawSortArrow(CDC* pDC, int direction, int x1, int y1, int x2, int y2) {
  // Other directions draw nothing, so a caller can pass one for an unsorted column.
  if (!pDC || (direction != 0 && direction != 1)) return;
  CPen black, white;
  if (!black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)) || !white.CreatePen(PS_SOLID, 1, RGB(255, 255, 255))) return;
  const int mid = x1 + (x2 - x1) / 2;
  const int c = y1 + (y2 - y1) / 3;
  CPen* old = pDC->SelectObject(&black);
  // Direction 1 points up and 0 points down. In both, the left side is black and the right side
  // white; the base is white for up and black for down.
  if (direction == 1) {
    pDC->MoveTo(x1, y2);
    pDC->LineTo(mid, c);
    // Changing the pen keeps the current position, so the next LineTo goes on from the apex. The
    // order of the pen changes and lines is what gives each side its colour.
    pDC->SelectObject(&white);
    pDC->LineTo(x2, y2);
    pDC->LineTo(x1, y2);
  } else {
    pDC->SelectObject(&white);
    pDC->MoveTo(x2, c);
    pDC->LineTo(mid, y2);
    pDC->SelectObject(&black);
    pDC->LineTo(x1 - 1, c);
    pDC->LineTo(x2 - 1, c);
  }
  pDC->SelectObject(old);
}

void DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF fore, COLORREF back) {
  if (!pDC) return;
  WORD rows[8];
  const BYTE r0 = static_cast<BYTE>(~pattern);
  // Row i is the inverted pattern rotated left by i bits, so a column read downwards shows the
  // same sequence as a row. Pattern 0xF0 gives rows 0x0F, 0x1E and so on to 0xF0 at row 4. Each
  // row takes a WORD because CreateBitmap wants word-aligned scan lines.
  for (int i = 0; i < 8; ++i) rows[i] = static_cast<BYTE>((r0 << i) | (r0 >> ((8 - i) & 7)));
  CBitmap bits;
  if (!bits.CreateBitmap(8, 8, 1, 1, rows)) return;
  const bool vertical = x1 == x2;
  if (!pDC->IsPrinting()) {
    CBrush brush;
    if (!brush.CreatePatternBrush(&bits)) return;
    // The pattern starts at the line's own first pixel, not wherever the DC's brush origin happens
    // to fall.
    const CPoint oldOrg = pDC->SetBrushOrg(x1, y1);
    CBrush* old = pDC->SelectObject(&brush);
    const int w = vertical ? 1 : x2 - x1, h = vertical ? y2 - y1 : 1;
    const COLORREF oldText = pDC->SetTextColor(back);
    // A monochrome brush paints 0 bits in the text colour and 1 bits in the background colour.
    // Over two inverting passes the background colour cancels out, so those pixels stay as they
    // were. The 0 bits, which are the set bits of pattern, are combined with back and then fore: a
    // pixel of colour back becomes fore, and drawing the same line again turns it back.
    pDC->PatBlt(x1, y1, w, h, PATINVERT);
    pDC->SetTextColor(fore);
    pDC->PatBlt(x1, y1, w, h, PATINVERT);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
    pDC->SetBrushOrg(oldOrg.x, oldOrg.y);
    return;
  }
  // A printer takes the pattern as a monochrome strip copied in its own colours; the printed line
  // is one pixel longer than the screen's.
  const int len = vertical ? y2 - y1 + 1 : x2 - x1 + 1;
  CDC mem;
  CBitmap strip;
  CBrush brush;
  if (!mem.CreateCompatibleDC(nullptr) || !strip.CreateBitmap(vertical ? 1 : len, vertical ? len : 1, 1, 1, nullptr) ||
      !brush.CreatePatternBrush(&bits))
    return;
  CBitmap* oldBmp = mem.SelectObject(&strip);
  CBrush* oldBrush = mem.SelectObject(&brush);
  mem.PatBlt(0, 0, vertical ? 1 : len, vertical ? len : 1, PATINVERT);
  // In a copy from a monochrome bitmap, 0 bits take the text colour and 1 bits the background
  // colour, so fore and back are set on the target for this one call.
  const COLORREF oldText = pDC->SetTextColor(fore);
  const COLORREF oldBk = pDC->SetBkColor(back);
  pDC->BitBlt(x1, y1, vertical ? 1 : len, vertical ? len : 1, &mem, 0, 0, SRCCOPY);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBk);
  // The brush and the strip are destroyed before mem, since they were declared after it, so they
  // must leave it here.
  mem.SelectObject(oldBrush);
  mem.SelectObject(oldBmp);
}

CString DrawTrendMarks(CDC* pDC, CFontRef* font, RECT rect, CString marks, COLORREF flat, COLORREF up,
                       COLORREF down) {
  if (!pDC || !font || marks.IsEmpty()) return CString();
  const CSize s = Extent(pDC, font, "s");
  const int w = s.cx;
  if (w <= 0) return CString();
  // Leaves room for twelve marks at the right edge, but starts no further left than the cell. With
  // marks 6 wide, a cell from 0 to 100 starts at 28; one from 0 to 50 starts at 0 and shows the
  // first eight.
  int x = std::max(static_cast<int>(rect.left), static_cast<int>(rect.right) - 12 * w);
  for (int i = 0; i < marks.GetLength() && x + w <= rect.right; ++i, x += w) {
    switch (marks[i]) {
      case 'U': DrawUpDownArrow(pDC, TRUE, up, x, rect.top, w, s.cy, rect.bottom - rect.top); break;
      case 'D': DrawUpDownArrow(pDC, FALSE, down, x, rect.top, w, s.cy, rect.bottom - rect.top); break;
      case 'E': DrawFlatMark(pDC, flat, x, rect.top, w, s.cy); break;
      // Any other character leaves a gap of one mark, since x still moves on.
      default: break;
    }
  }
  // The result is empty on every path; what the call gives is the drawing.
  return CString();
}

RECT DrawQuoteStatusMark(CDC* pDC, CFontRef* font, CColorScheme* scheme, RECT rect, int status, int value,
                         int reference, COLORREF neutral, COLORREF up, COLORREF down, int exchange, int segment,
                         int, BOOL showStar) {
  if (!pDC || !font || !scheme) return rect;
  IPaintHost* host = GetPaintHost();
  const BOOL sim = host->GetShowSimQuote();
  // The width is measured on the letter that the status calls for, because the rectangle returned
  // to the caller depends on it.
  const char* sample = status == '4' || status == '7' || ((status == '3' || status == '6') && sim) ? "*"
                       : status == '5'                                                           ? "#"
                                                                                                 : "s";
  const int markWidth = Extent(pDC, font, sample).cx;
  rect.right -= 1;
  // The mark takes the right end and the rest is returned for the caller's text. A cell from 0 to
  // 50 with a mark 6 wide gives a mark from 43 to 49 and a rest that ends at 43.
  RECT mark = {rect.right - markWidth, rect.top, rect.right, rect.bottom};
  RECT rest = rect;
  rest.right = mark.left;
  // Too narrow for the mark: nothing is drawn, and the returned rectangle then has its right edge
  // left of its left one.
  if (mark.left < rect.left) return rest;
  // In trading time the state of the exchange's feed comes before the quote's own status, and the
  // first of the three tests that holds decides the letter.
  if (host->IsInTradingTime(status)) {
    if (host->IsEOD(exchange, segment)) {
      DrawLetter(pDC, mark, "e", scheme->GetColor(546));
      return rest;
    }
    if (host->IsDelay(exchange, segment)) {
      DrawLetter(pDC, mark, "d", scheme->GetColor(545));
      return rest;
    }
    if (host->IsTWClose(exchange, segment)) {
      DrawLetter(pDC, mark, "c", scheme->GetColor(547));
      return rest;
    }
  }
  switch (status) {
    case '1': DrawLetter(pDC, mark, "s", neutral); return rest;
    case '2': DrawLetter(pDC, mark, "!", scheme->GetColor(447)); return rest;
    case '4': case '5':
      // Without showStar the letter is left out but its space stays reserved, so the text beside
      // it does not shift.
      if (showStar) DrawLetter(pDC, mark, status == '4' ? "*" : "#", scheme->GetColor(451));
      return rest;
    case '7': DrawLetter(pDC, mark, "*", scheme->GetColor(451)); return rest;
    case '3': case '6':
      if (sim) {
        DrawLetter(pDC, mark, "*", scheme->GetColor(451));
        return rest;
      }
      // Without simulated quotes, these two statuses go on to the price comparison below, as
      // unlisted ones do.
      break;
    default: break;
  }
  // Without a positive reference there is no direction to show, so the space stays blank.
  if (reference > 0) {
    const int h8 = Extent(pDC, font, "8").cy;
    if (value > reference) DrawUpDownArrow(pDC, TRUE, up, mark.left, mark.top, markWidth, h8, mark.bottom - mark.top);
    else if (value < reference)
      DrawUpDownArrow(pDC, FALSE, down, mark.left, mark.top, markWidth, h8, mark.bottom - mark.top);
    else DrawFlatMark(pDC, neutral, mark.left, mark.top, Extent(pDC, font, "s").cx, font->GetHeight());
  }
  return rest;
}

void DrawPercentGauge(CDC* pDC, RECT rect, COLORREF first, double firstPercent, COLORREF second,
                      double secondPercent, COLORREF frameColor, BOOL noFill) {
  if (!pDC || IsEmpty(rect)) return;
  RECT frame = rect;
  Deflate(frame, 2, 3, 2, 4);
  if (frame.right - frame.left <= 0) return;
  RECT a = rect, b = rect;
  // The bars lie one pixel further in than the frame, so filling them leaves its border visible.
  Deflate(a, 3, 4, 3, 5);
  Deflate(b, 3, 4, 3, 5);
  // Scaled to hundredths of a percent, so that a full share is 10000.
  const double pa = firstPercent * 100, pb = secondPercent * 100;
  // With no shares, the frame is filled solid unless noFill asks for the border alone, and both
  // bars are collapsed.
  if (pa == 0 && pb == 0) {
    if (!noFill) FillSolid(pDC, frame, frameColor);
    a.right = a.left;
    b.right = b.left;
  } else if (pa == 10000) {
    b.right = b.left;
  } else if (pb == 10000) {
    a.right = a.left;
  } else {
    // The first share places the split and the second bar takes the remainder; secondPercent
    // counts only in the tests for zero and full above. A cell from 0 to 106 at 25 percent has a
    // frame 102 wide, so the split is 101 * 0.25 + 3 = 28.
    const int split = static_cast<int>((frame.right - frame.left - 1) * pa * 0.0001 + a.left);
    a.right = split;
    b.left = split;
  }
  CBrush brush;
  if (brush.CreateSolidBrush(frameColor)) pDC->FrameRect(&frame, &brush);
  FillSolid(pDC, a, first);
  FillSolid(pDC, b, second);
}

void DrawValueBar(CDC* pDC, CDerivedQuoteCache* cache, RECT rect, COLORREF color, int value) {
  if (!pDC || !cache) return;
  Deflate(rect, 2, 4, 2, 5);
  const int width = rect.right - rect.left;
  if (IsEmpty(rect) || width <= 0 || value == kNo || value == 0) return;
  const int mx = cache->GetColumn160Max(), mn = cache->GetColumn160Min();
  RECT bar = rect;
  // In range, the bar is scaled to the maximum: 100 out of 400 in a width of 100 gives 25 pixels.
  // A negative value puts the right edge left of the start, so no bar shows. Out of range, the bar
  // keeps the full width and a sign is written at its right end.
  if (value >= mn && value <= mx) {
    // A range that has no positive maximum has no scale: no bar rather than a division by it.
    if (mx <= 0) return;
    bar.right = rect.left + static_cast<int>(static_cast<long long>(value) * width / mx);
  }
  FillSolid(pDC, bar, color);
  const char* mark = value < mn ? "-" : value > mx ? "+" : nullptr;
  if (mark) pDC->DrawText(mark, -1, &bar, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

void DrawSignedValueBar(CDC* pDC, CDerivedQuoteCache* cache, RECT rect, COLORREF positive, COLORREF negative,
                        int value, COLORREF background) {
  if (!pDC || !cache) return;
  Deflate(rect, 2, 4, 2, 5);
  const int width = rect.right - rect.left;
  if (IsEmpty(rect) || width <= 0 || value == kNo) return;
  const int mx = cache->GetChangeMax(), mn = cache->GetChangeMin();
  // Both signs share one scale, the larger magnitude of the two limits, so bars in the column can
  // be compared by length.
  const int c = std::max(std::abs(mx), std::abs(mn));
  FillSolid(pDC, rect, background);
  RECT bar = rect;
  if (value > 0 && c >= value) {
    bar.right = rect.left + static_cast<int>(static_cast<long long>(value) * width / c);
    FillSolid(pDC, bar, positive);
  } else if (value <= 0 && mn < 0 && value >= mn) {
    // The quotient is negative, so subtracting it lets the bar grow to the right as well, and the
    // colour tells the sign. With limits -400 and 200, -100 in a width of 100 gives 25 pixels.
    bar.right = rect.left - static_cast<int>(static_cast<long long>(value) * width / c);
    FillSolid(pDC, bar, negative);
  }
  // The upper test is against c, not the maximum, because positive bars are scaled up to c. A
  // value above c, or below a negative minimum, shows its sign on the bare background.
  const char* mark = value < mn ? "-" : value > c ? "+" : nullptr;
  if (mark) pDC->DrawText(mark, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

namespace {

// One group's three shares in percent.
void Shares(double x1, double x2, double x3, double* p1, double* p2, double* p3) {
  const double sum = x1 + x2 + x3;
  *p1 = *p2 = *p3 = 0;
  // A group without any amount keeps three zero shares, and DrawGroup then paints nothing.
  if (sum <= 0) return;
  *p1 = x1 * 100 / sum;
  *p3 = x2 == 0 ? 100 - *p1 : x3 * 100 / sum;
  // The middle share is what the other two leave, so rounding cannot make the total differ from
  // 100.
  if (x2 > 0) *p2 = 100 - *p1 - *p3;
}

void DrawGroup(CDC* pDC, const RECT& band, double p1, double p2, double p3, COLORREF firstC, COLORREF midC,
               COLORREF lastC) {
  const int left = band.left, w = band.right - band.left;
  // The end of the first part is worked out on a width two pixels short, which leaves room for the
  // one-pixel gaps. A band from 0 to 102 with shares 50, 20 and 30 gives 0 to 50, 51 to 71 and 72
  // to 102.
  const int end1 = static_cast<int>(p1 * (w - 2) * 0.01 + left);
  const int end2 = static_cast<int>(w * (p1 + p2) * 0.01 + left);
  if (p1 > 0) FillSolid(pDC, {left, band.top, end1, band.bottom}, firstC);
  if (p2 > 0) FillSolid(pDC, {end1 + 1, band.top, end2, band.bottom}, midC);
  // With no middle part, the last one follows the first directly, so there is one gap and not two.
  if (p3 > 0) FillSolid(pDC, {(p2 > 0 ? end2 : end1) + 1, band.top, band.right, band.bottom}, lastC);
}

}  // namespace

void DrawSplitRatioBar(CDC* pDC, CColorScheme* scheme, CString rightText, CString leftText, double a1, double a2,
                       double a3, double b1, double b2, double b3, BOOL secondOnTop, CFontRef* font, RECT rect,
                       BOOL sideBoxes, int colourMode) {
  if (!pDC || !scheme || IsEmpty(rect)) return;
  const COLORREF boxBack = scheme->GetColor(20), neutral = scheme->GetColor(21);
  // Mode 1 exchanges the colours of the first and last parts; the middle colour stays the same.
  const COLORREF firstC = scheme->GetColor(colourMode == 1 ? 33 : 28);
  const COLORREF lastC = scheme->GetColor(colourMode == 1 ? 28 : 33);
  RECT cell = rect;
  if (sideBoxes && font) {
    const int boxW = font->GetLatinWidth() * 6 + 4;
    RECT lbox = {rect.left, rect.top - 1, rect.left + boxW, rect.bottom + 1};
    RECT rbox = {rect.right - boxW, rect.top - 1, rect.right, rect.bottom + 1};
    // The bar gets what lies between the side boxes, with two pixels free on each side.
    cell.left = lbox.right + 2;
    cell.right = rbox.left - 2;
    FillSolid(pDC, lbox, boxBack);
    FillSolid(pDC, rbox, boxBack);
    CFont* f = font->GetFont();
    CFont* old = f ? pDC->SelectObject(f) : nullptr;
    const COLORREF oldText = pDC->SetTextColor(neutral);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(leftText, &lbox, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    pDC->DrawText(rightText, &rbox, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    if (old) pDC->SelectObject(old);
  }
  FillSolid(pDC, cell, scheme->GetColor(301));
  // Middle amounts alone do not make a bar: with all four outer amounts zero, the cell is shown as
  // empty.
  if (a1 == 0 && a3 == 0 && b1 == 0 && b3 == 0) {
    RECT empty = cell;
    Deflate(empty, 1, 0, 1, 1);
    empty.top += 1;
    FillSolid(pDC, empty, scheme->GetColor(302));
    return;
  }
  const bool second = b1 != 0 || b2 != 0 || b3 != 0;
  RECT bar = cell;
  // The bar is drawn inside the cell fill, which stays visible as a border; with two groups the
  // top inset is dropped to gain a row.
  Deflate(bar, 1, second ? 0 : 1, 1, 1);
  double p1, p2, p3, q1, q2, q3;
  Shares(a1, a2, a3, &p1, &p2, &p3);
  Shares(b1, b2, b3, &q1, &q2, &q3);
  if (!second) {
    DrawGroup(pDC, bar, p1, p2, p3, firstC, neutral, lastC);
    return;
  }
  // The second group gets a third of the height but at least 4 pixels, with one row free between
  // the groups. In a bar 18 high the strip is 6: on top it covers 0 to 6 and the first group 7 to
  // 18.
  const int strip = std::max(4, static_cast<int>(bar.bottom - bar.top) / 3);
  RECT top = bar, bottom = bar;
  if (secondOnTop) {
    top.bottom = bar.top + strip;
    bottom.top = top.bottom + 1;
    DrawGroup(pDC, top, q1, q2, q3, firstC, neutral, lastC);
    DrawGroup(pDC, bottom, p1, p2, p3, firstC, neutral, lastC);
  } else {
    bottom.top = bar.bottom - strip;
    top.bottom = bottom.top - 1;
    DrawGroup(pDC, top, p1, p2, p3, firstC, neutral, lastC);
    DrawGroup(pDC, bottom, q1, q2, q3, firstC, neutral, lastC);
  }
}

BOOL IsQuoteSymbolType(CStockAttr* attr) {
  if (!attr) return FALSE;
  switch (attr->GetSymbolType()) {
    // GetTickListKind gives a kind other than 0 for exactly these types. Change both lists
    // together, since DrawVolumeRatioBar admits a key by this one and looks up its ticks by the
    // other.
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 12: case 13: case 15: case 16: return TRUE;
    default: return FALSE;
  }
}

int GetTickListKind(CStockAttr* attr) {
  if (!attr) return 0;
  switch (attr->GetSymbolType()) {
    case 1: case 6: case 9: case 12: case 13: case 16: return 1;
    case 2: case 3: case 4: case 11: case 15: return 5;
    default: return 0;
  }
}

void DrawVolumeRatioBar(CDC* pDC, CColorScheme* scheme, RECT rect, CStockKey* key, CFontRef* font,
                        CString* leftText, CString* rightText, const int* values, int count) {
  if (!pDC || !key || !font || !IsQuoteSymbolType(key)) return;
  CString left, right;
  int v[4] = {0, 0, 0, 0};
  const int type = key->GetSymbolType();
  // Such a key keeps empty texts and zero amounts, so the bar comes out as an empty cell.
  const bool noRights = type == 16 && key->GetExchID() == 7 && !GetPaintHost()->IsRealTimeExchange(7);
  const int kind = GetTickListKind(key);
  if (!noRights && key->GetTickCurrentIndex(kind) > 0) {
    // A NULL array or one with fewer than four values leaves the remaining amounts at zero.
    for (int i = 0; values && i < 4 && i < count; ++i) v[i] = values[i];
    if (v[0] + v[1] == 0) {
      left = right = "0.00%";
    } else {
      // The right text is the field as it comes and the left is its complement to 100: a field of
      // 37.25% gives 62.75. An empty or "--" field puts both at zero.
      key->GetFieldString(80, right, 0);
      if (!right.IsEmpty() && right != "--") {
        CString number = right;
        number.TrimRight('%');
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%.2f", 100 - std::atof(number.GetString()));
        left = buf;
      } else {
        left = right = "0.00%";
      }
    }
  }
  // An empty rectangle skips the drawing, but the texts below are still handed out. The first two
  // amounts form the main group and the other two the strip on top, both without a middle part.
  if (!IsEmpty(rect))
    DrawSplitRatioBar(pDC, scheme, "", "", v[0], 0, v[1], v[2], 0, v[3], TRUE, font, rect, FALSE, 1);
  if (leftText) *leftText = left;
  if (rightText) *rightText = right;
}

void DrawShadowText(CDC* pDC, CString text, RECT rect, COLORREF color, UINT format) {
  if (!pDC) return;
  const COLORREF old = pDC->SetTextColor(color);
  // The text goes down twice in one colour, a pixel to the lower right and a pixel to the upper
  // left. The text at rect itself is left to the caller, who must draw it afterwards to lie on
  // top.
  RECT r = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
  pDC->DrawText(text, &r, format);
  r = {rect.left - 1, rect.top - 1, rect.right - 1, rect.bottom - 1};
  pDC->DrawText(text, &r, format);
  pDC->SetTextColor(old);
}

BOOL FillGradientRect(CDC* pDC, RECT* rect, COLORREF from, COLORREF to, ULONG mode) {
  if (!pDC || !rect || IsEmpty(*rect)) return FALSE;
  TRIVERTEX v[2] = {};
  v[0].x = rect->left;
  v[0].y = rect->top;
  // A vertex channel has 16 bits, so the 8-bit value moves to the high byte: 0x80 becomes 0x8000.
  v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
  v[1].x = rect->right;
  v[1].y = rect->bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
  // The mesh is one rectangle given by vertices 0 and 1, so mode must be one of the rectangle
  // modes, not the triangle one.
  GRADIENT_RECT g = {0, 1};
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const BOOL ok = pDC->GradientFill(v, 2, &g, 1, mode);
  pDC->SetBkMode(oldMode);
  return ok;
}

int MapValueToPixel(int value, int min, int max, int lo, int, int hi) {
  const long long num = static_cast<long long>(hi - lo - 2) * (static_cast<long long>(value) - min);
  // The 5 added to the range keeps the maximum off the upper edge and the divisor above zero when
  // max equals min. With lo 0, hi 102, min 0 and max 95, the value 50 gives 100 * 50 / 100 + 1 =
  // 51. The range must not be reversed.
  int p = lo + 1 + static_cast<int>(static_cast<double>(num) / (static_cast<double>(max) - min + 5));
  // Values outside the range are held at the first or last pixel, lo or hi - 1.
  if (p < lo) p = lo;
  if (p >= hi) p = hi - 1;
  return p;
}

void FitCellText(CDC* pDC, CFontRef* font, CString* text, int* align, RECT rect, int fieldId) {
  if (!text) return;
  // Where nothing can be measured the text is cleared and align keeps the caller's value.
  if (!pDC || !font || IsEmpty(rect)) {
    text->Empty();
    return;
  }
  if (text->IsEmpty()) return;
  CFont* f = font->GetFont();
  CFont* old = f ? pDC->SelectObject(f) : nullptr;
  // All widths are taken while the cell's font is selected, as CalcRectWidth measures with the
  // DC's current font.
  const int tw = CalcRectWidth(pDC, *text), w1dots = CalcRectWidth(pDC, "1..."), wdots = CalcRectWidth(pDC, "...");
  const int w1 = CalcRectWidth(pDC, "1");
  if (old) pDC->SelectObject(old);
  const int avail = rect.right - rect.left;
  int a = 0;
  // Special fields always get alignment 0 and lose their text only where not even the dots would
  // fit.
  if (IsSpecialFieldId(fieldId)) {
    if (avail < wdots) text->Empty();
  } else if (avail > w1dots) {
    a = 2;
  } else {
    // In a cell no wider than "1...", alignment 2 is kept for text that fits whole. Longer text
    // gets 0, and a cell narrower than one digit shows nothing. The text is not shortened here.
    a = tw < avail ? 2 : 0;
    if (avail < w1) text->Empty();
  }
  if (align) *align = a;
}

void EllipsizeTextStart(CDC* pDC, CFontRef* font, CString* text, RECT rect) {
  if (!pDC || !font || !text || text->IsEmpty() || rect.right == rect.left) return;
  const int avail = rect.right - rect.left;
  if (font->DoCalcTextSize(pDC, *text).cx <= avail) return;
  const int n = text->GetLength();
  int start = 0;
  // Looks from the end for the shortest tail that fills the width, measuring each tail whole.
  for (int i = n - 1; i >= 0; --i)
    if (font->DoCalcTextSize(pDC, text->Mid(i)).cx >= avail) {
      start = i;
      break;
    }
  const int dots = font->DoCalcTextSize(pDC, "...").cx;
  // Drops characters from the head of that tail until the dots have room. With characters 6 wide,
  // dots 9 and a width of 30, ABCDEFGHIJ has the tail FGHIJ, loses F and G, and becomes ...HIJ at
  // 27.
  int k = 0;
  while (start + k < n && font->DoCalcTextSize(pDC, text->Mid(start, k)).cx < dots) ++k;
  *text = "..." + text->Mid(start + k);
}

// The text comes back unchanged; the DC, the font and the rectangle have no effect on it.
CString FitTextToRect(CDC*, CFontRef*, CString text, RECT) { return text; }

void BlitInTiles(CDC* pTarget, CDC* pSource, int x1, int y1, int x2, int y2, BOOL direct) {
  CopyDCRect(pTarget, pSource, x1, y1, x2, y2, direct);
}

void CopyBitmapAsDIB(CDC* pTarget, CDC* pMem, int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2) {
  StretchBitmapRect(pTarget, pMem, x1, y1, x2, y2, sx1, sy1, sx2, sy2);
}
