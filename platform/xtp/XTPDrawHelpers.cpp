/*
 * Wraps GDI drawing state in scoped objects: constructors select a bitmap, pen, brush or font and
 * remember the previous one, and destructors put it back and delete what was made here. The device
 * context must therefore outlive them, and nested ones must end in reverse order. CXTPDrawHelpers
 * adds colour blending, gradients and triangles on top.
 */
#include "platform/xtp/XTPDrawHelpers.h"

#include <algorithm>
#include <cmath>

CXTPBufferDC::CXTPBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) {
  m_rect.NormalizeRect();
  HDC mem = ::CreateCompatibleDC(hDestDC);
  // On failure the object stays without a handle; callers can test GetSafeHdc, and the destructor
  // then does nothing.
  if (!mem) return;
  // At least 1x1, so an empty rectangle still gives a valid bitmap.
  m_hBitmap = ::CreateCompatibleBitmap(hDestDC, std::max<int>(1, m_rect.Width()), std::max<int>(1, m_rect.Height()));
  if (!m_hBitmap) {
    ::DeleteDC(mem);
    return;
  }
  Attach(mem);
  m_hOldBitmap = ::SelectObject(mem, m_hBitmap);
  // Drawing uses the target's coordinates.
  ::SetViewportOrgEx(mem, -m_rect.left, -m_rect.top, nullptr);
  // The buffer starts as what the target shows, so parts left undrawn keep it.
  ::BitBlt(mem, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), hDestDC, m_rect.left, m_rect.top, SRCCOPY);
}

CXTPBufferDC::~CXTPBufferDC() {
  HDC mem = GetSafeHdc();
  if (!mem) return;
  if (!m_bDiscard)
    ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), mem, m_rect.left, m_rect.top, SRCCOPY);
  ::SelectObject(mem, m_hOldBitmap);
  ::DeleteObject(m_hBitmap);
  // Detached first, so the CDC base does not delete the same handle again.
  Detach();
  ::DeleteDC(mem);
}

CXTMemDC::CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor) : CXTPBufferDC(pDC->GetSafeHdc(), rect) {
  if (GetSafeHdc()) FillSolidRect(rect, clrColor);
}

// m_hPen stays null, so the caller's pen is not deleted here.
CXTPPenDC::CXTPPenDC(HDC hDC, HPEN hPen) : m_hDC(hDC) { m_hOld = ::SelectObject(hDC, hPen); }

CXTPPenDC::CXTPPenDC(HDC hDC, COLORREF crColor) : m_hDC(hDC), m_color(crColor) {
  m_hPen = ::CreatePen(PS_SOLID, 1, crColor);
  m_hOld = ::SelectObject(hDC, m_hPen);
}

CXTPPenDC::~CXTPPenDC() {
  ::SelectObject(m_hDC, m_hOld);
  if (m_hPen) ::DeleteObject(m_hPen);
}

void CXTPPenDC::Color(COLORREF crColor) {
  // The new pen is selected before the old one is deleted, since a selected pen must not be
  // deleted. m_hOld keeps the pen from before this object.
  HPEN pen = ::CreatePen(PS_SOLID, 1, crColor);
  ::SelectObject(m_hDC, pen);
  if (m_hPen) ::DeleteObject(m_hPen);
  m_hPen = pen;
  m_color = crColor;
}

CXTPBrushDC::CXTPBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_hBrush = ::CreateSolidBrush(crColor);
  m_hOld = ::SelectObject(hDC, m_hBrush);
}

CXTPBrushDC::~CXTPBrushDC() {
  ::SelectObject(m_hDC, m_hOld);
  ::DeleteObject(m_hBrush);
}

void CXTPBrushDC::Color(COLORREF crColor) {
  HBRUSH brush = ::CreateSolidBrush(crColor);
  ::SelectObject(m_hDC, brush);
  ::DeleteObject(m_hBrush);
  m_hBrush = brush;
}

CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) {
  if (pDC && pFont) m_pOldFont = pDC->SelectObject(pFont);
}

// The font part is delegated; the old text colour is saved for the destructor.
CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : CXTPFontDC(pDC, pFont) {
  if (pDC) m_clrOldTextColor = pDC->SetTextColor(clrTextColor);
}

CXTPFontDC::~CXTPFontDC() {
  if (!m_pDC) return;
  if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
  // CLR_INVALID means no colour was set, so there is none to restore.
  if (m_clrOldTextColor != CLR_INVALID) m_pDC->SetTextColor(m_clrOldTextColor);
}

void CXTPFontDC::SetFont(CFont* pFont) {
  if (!m_pDC || !pFont) return;
  CFont* old = m_pDC->SelectObject(pFont);
  // Only the first replaced font is kept, so after several calls the destructor still restores the
  // original one.
  if (!m_pOldFont) m_pOldFont = old;
}

CXTPClientRect::CXTPClientRect(HWND hWnd) {
  // A null window gives an empty rectangle.
  SetRectEmpty();
  if (hWnd) ::GetClientRect(hWnd, this);
}
CXTPClientRect::CXTPClientRect(const CWnd* pWnd) : CXTPClientRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}

CXTPWindowRect::CXTPWindowRect(HWND hWnd) {
  SetRectEmpty();
  if (hWnd) ::GetWindowRect(hWnd, this);
}
CXTPWindowRect::CXTPWindowRect(const CWnd* pWnd) : CXTPWindowRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}

COLORREF CXTPDrawHelpers::BlendColors(COLORREF a, COLORREF b, double f) {
  f = std::clamp(f, 0.0, 1.0);
  // Channels are mixed one by one and rounded: 200 and 100 at a weight of 0.25 give 50 + 75 = 125.
  auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x * f + y * (1 - f))); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  if (!pDC || !lpRect) return;
  CRect rc(lpRect);
  if (rc.IsRectEmpty()) return;
  TRIVERTEX v[2] = {};
  v[0].x = rc.left;
  v[0].y = rc.top;
  // TRIVERTEX channels have 16 bits, so the 8-bit value goes in the high byte: 0xFF becomes
  // 0xFF00.
  v[0].Red = static_cast<COLOR16>(GetRValue(crFrom) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(crFrom) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(crFrom) << 8);
  v[1].x = rc.right;
  v[1].y = rc.bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(crTo) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(crTo) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(crTo) << 8);
  // Indexes into v: the upper left and lower right corners.
  GRADIENT_RECT g = {0, 1};
  pDC->GradientFill(v, 2, &g, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz, LPCRECT lpRectClip) {
  if (!pDC) return;
  // Saving and restoring the whole state undoes the clipping, so it does not affect later drawing.
  int saved = pDC->SaveDC();
  if (lpRectClip) pDC->IntersectClipRect(lpRectClip);
  GradientFill(pDC, lpRect, crFrom, crTo, bHorz);
  pDC->RestoreDC(saved);
}

void CXTPDrawHelpers::Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  if (!pDC) return;
  // Polygon outlines with the pen and fills with the brush, so both take the same colour.
  CXTPPenDC pen(pDC->GetSafeHdc(), clr);
  CXTPBrushDC brush(pDC->GetSafeHdc(), clr);
  POINT pts[3] = {pt0, pt1, pt2};
  pDC->Polygon(pts, 3);
}
