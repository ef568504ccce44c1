// CSize, CPoint and CRect: the framework's value types over SIZE, POINT and RECT.
//
// They add no data to the Win32 structures, so a CRect* is a RECT* and arrays of CPoint can be
// handed to Polygon. Rectangles follow Win32's conventions: right and bottom are exclusive, a
// rectangle is empty when its width or height is not positive, and intersection and union treat
// empty rectangles as Win32's IntersectRect and UnionRect do.
#pragma once
#include <cstdint>

#include "platform/win32/wintypes.h"

class CSize;
class CPoint;
class CRect;

class CSize : public tagSIZE {
 public:
  CSize() noexcept { cx = cy = 0; }
  CSize(int initCX, int initCY) noexcept {
    cx = initCX;
    cy = initCY;
  }
  CSize(SIZE initSize) noexcept { *static_cast<SIZE*>(this) = initSize; }
  CSize(POINT initPt) noexcept {
    cx = initPt.x;
    cy = initPt.y;
  }
  // Packed as in a message's lParam: cx in the low word, cy in the high word (both signed).
  CSize(DWORD dwSize) noexcept {
    cx = (short)LOWORD(dwSize);
    cy = (short)HIWORD(dwSize);
  }

  BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(SIZE size) const noexcept { return cx != size.cx || cy != size.cy; }
  // Two of this class compare by the same members without a conversion of either side, so the
  // comparison and its reversed form of C++20 are not two equally good choices.
  BOOL operator==(const CSize& size) const noexcept { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(const CSize& size) const noexcept { return cx != size.cx || cy != size.cy; }
  void operator+=(SIZE size) noexcept {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) noexcept {
    cx -= size.cx;
    cy -= size.cy;
  }
  void SetSize(int CX, int CY) noexcept {
    cx = CX;
    cy = CY;
  }

  CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  inline CPoint operator+(POINT point) const noexcept;
  inline CPoint operator-(POINT point) const noexcept;
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CPoint : public tagPOINT {
 public:
  CPoint() noexcept { x = y = 0; }
  CPoint(int initX, int initY) noexcept {
    x = initX;
    y = initY;
  }
  CPoint(POINT initPt) noexcept { *static_cast<POINT*>(this) = initPt; }
  CPoint(SIZE initSize) noexcept {
    x = initSize.cx;
    y = initSize.cy;
  }
  // From a mouse message's lParam: x in the low word, y in the high word, both signed, so
  // positions left of or above a window (during capture) come out negative.
  CPoint(LPARAM dwPoint) noexcept {
    x = (short)LOWORD(dwPoint);
    y = (short)HIWORD(dwPoint);
  }

  void Offset(int xOffset, int yOffset) noexcept {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) noexcept { Offset(point.x, point.y); }
  void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) noexcept {
    x = X;
    y = Y;
  }

  BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
  BOOL operator!=(POINT point) const noexcept { return x != point.x || y != point.y; }
  BOOL operator==(const CPoint& point) const noexcept { return x == point.x && y == point.y; }
  BOOL operator!=(const CPoint& point) const noexcept { return x != point.x || y != point.y; }
  void operator+=(SIZE size) noexcept { Offset(size); }
  void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) noexcept { Offset(point); }
  void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
  CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public tagRECT {
 public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& srcRect) noexcept { *static_cast<RECT*>(this) = srcRect; }
  CRect(LPCRECT lpSrcRect) noexcept { *static_cast<RECT*>(this) = *lpSrcRect; }
  CRect(POINT point, SIZE size) noexcept {
    left = point.x;
    top = point.y;
    right = point.x + size.cx;
    bottom = point.y + size.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    left = topLeft.x;
    top = topLeft.y;
    right = bottomRight.x;
    bottom = bottomRight.y;
  }

  // ---- Attributes ----
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(right - left, bottom - top); }
  // References into the rectangle: rc.TopLeft() = pt moves the corner.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
  CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  // Rounds towards zero as the framework's (left + right) / 2 does.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() noexcept { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) noexcept {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  BOOL IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const noexcept {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  // ---- Operations ----
  void SetRect(int x1, int y1, int x2, int y2) noexcept {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
  void CopyRect(LPCRECT lpSrcRect) noexcept { *static_cast<RECT*>(this) = *lpSrcRect; }
  BOOL EqualRect(LPCRECT lpRect) const noexcept {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
  }

  void InflateRect(int x, int y) noexcept {
    left -= x;
    top -= y;
    right += x;
    bottom += y;
  }
  void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT lpRect) noexcept { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void InflateRect(int l, int t, int r, int b) noexcept {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) noexcept { DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void DeflateRect(int l, int t, int r, int b) noexcept {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
  }

  void OffsetRect(int x, int y) noexcept {
    left += x;
    top += y;
    right += x;
    bottom += y;
  }
  void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
  void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
  void MoveToY(int y) noexcept {
    bottom = Height() + y;
    top = y;
  }
  void MoveToX(int x) noexcept {
    right = Width() + x;
    left = x;
  }
  void MoveToXY(int x, int y) noexcept {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }
  // Swaps the sides so that left <= right and top <= bottom.
  void NormalizeRect() noexcept {
    if (left > right) SwapLeftRight();
    if (top > bottom) {
      LONG t = top;
      top = bottom;
      bottom = t;
    }
  }

  // The common part of the two rectangles; when they do not overlap (or either is empty) the
  // rectangle becomes (0,0,0,0) and the answer is FALSE.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    LONG l = lpRect1->left > lpRect2->left ? lpRect1->left : lpRect2->left;
    LONG t = lpRect1->top > lpRect2->top ? lpRect1->top : lpRect2->top;
    LONG r = lpRect1->right < lpRect2->right ? lpRect1->right : lpRect2->right;
    LONG b = lpRect1->bottom < lpRect2->bottom ? lpRect1->bottom : lpRect2->bottom;
    if (IsEmpty(lpRect1) || IsEmpty(lpRect2) || l >= r || t >= b) {
      SetRectEmpty();
      return FALSE;
    }
    SetRect(l, t, r, b);
    return TRUE;
  }
  // The smallest rectangle holding both; empty rectangles are left out. Both empty: (0,0,0,0)
  // and FALSE.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    const bool e1 = IsEmpty(lpRect1), e2 = IsEmpty(lpRect2);
    if (e1 && e2) {
      SetRectEmpty();
      return FALSE;
    }
    if (e1) {
      CopyRect(lpRect2);
      return TRUE;
    }
    if (e2) {
      CopyRect(lpRect1);
      return TRUE;
    }
    SetRect(lpRect1->left < lpRect2->left ? lpRect1->left : lpRect2->left,
            lpRect1->top < lpRect2->top ? lpRect1->top : lpRect2->top,
            lpRect1->right > lpRect2->right ? lpRect1->right : lpRect2->right,
            lpRect1->bottom > lpRect2->bottom ? lpRect1->bottom : lpRect2->bottom);
    return TRUE;
  }
  // lpRectSrc1 less lpRectSrc2 where the remainder is still a rectangle (the second one covers
  // a whole side of the first); otherwise the first rectangle unchanged. FALSE when empty.
  BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept {
    CRect r(lpRectSrc1);
    if (r.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    CRect cut;
    if (cut.IntersectRect(lpRectSrc1, lpRectSrc2)) {
      if (cut.left <= r.left && cut.right >= r.right) {  // spans the width
        if (cut.top <= r.top) r.top = cut.bottom;
        else if (cut.bottom >= r.bottom) r.bottom = cut.top;
      } else if (cut.top <= r.top && cut.bottom >= r.bottom) {  // spans the height
        if (cut.left <= r.left) r.left = cut.right;
        else if (cut.right >= r.right) r.right = cut.left;
      }
    }
    CopyRect(&r);
    if (IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    return TRUE;
  }

  // ---- Operators ----
  CRect& operator=(const RECT& srcRect) noexcept {
    CopyRect(&srcRect);
    return *this;
  }
  BOOL operator==(const RECT& rect) const noexcept { return EqualRect(&rect); }
  BOOL operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
  BOOL operator==(const CRect& rect) const noexcept { return EqualRect(&rect); }
  BOOL operator!=(const CRect& rect) const noexcept { return !EqualRect(&rect); }
  void operator+=(POINT point) noexcept { OffsetRect(point); }
  void operator+=(SIZE size) noexcept { OffsetRect(size); }
  void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
  void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) noexcept { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) noexcept { UnionRect(this, &rect); }

  CRect operator+(POINT pt) const noexcept {
    CRect r(*this);
    r.OffsetRect(pt);
    return r;
  }
  CRect operator-(POINT pt) const noexcept {
    CRect r(*this);
    r.OffsetRect(-pt.x, -pt.y);
    return r;
  }
  CRect operator+(SIZE size) const noexcept {
    CRect r(*this);
    r.OffsetRect(size);
    return r;
  }
  CRect operator-(SIZE size) const noexcept {
    CRect r(*this);
    r.OffsetRect(-size.cx, -size.cy);
    return r;
  }
  CRect operator+(LPCRECT lpRect) const noexcept {
    CRect r(*this);
    r.InflateRect(lpRect);
    return r;
  }
  CRect operator-(LPCRECT lpRect) const noexcept {
    CRect r(*this);
    r.DeflateRect(lpRect);
    return r;
  }
  CRect operator&(const RECT& rect2) const noexcept {
    CRect r;
    r.IntersectRect(this, &rect2);
    return r;
  }
  CRect operator|(const RECT& rect2) const noexcept {
    CRect r;
    r.UnionRect(this, &rect2);
    return r;
  }
  // Every coordinate times nMultiplier / nDivisor, rounded as Win32's MulDiv rounds (half away
  // from zero); a zero divisor gives -1 for each coordinate, as MulDiv does.
  CRect MulDiv(int nMultiplier, int nDivisor) const noexcept {
    return CRect(Scale(left, nMultiplier, nDivisor), Scale(top, nMultiplier, nDivisor),
                 Scale(right, nMultiplier, nDivisor), Scale(bottom, nMultiplier, nDivisor));
  }

 private:
  static bool IsEmpty(LPCRECT r) noexcept { return r->right <= r->left || r->bottom <= r->top; }
  static int Scale(int v, int mul, int div) noexcept {
    if (div == 0) return -1;
    int64_t n = (int64_t)v * mul;
    int64_t d = div;
    if (d < 0) {
      n = -n;
      d = -d;
    }
    int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return (int)q;
  }
};

inline CPoint CSize::operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
