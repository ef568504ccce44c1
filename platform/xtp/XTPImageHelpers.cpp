/*
 * Turns a bitmap into an icon in which the colour of the top-left pixel is see-through, and holds
 * an icon together with the size it is drawn at. ConvertToIcon gets the colour from
 * GetTransparentColor, builds a picture and a mask from it and returns a new icon. Passed to
 * SetIcon, that icon belongs to the holder, which destroys it when it is replaced or the holder
 * goes.
 */
#include "platform/xtp/XTPImageHelpers.h"

#include <vector>

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight) : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight) {}

CXTPImageManagerIcon::~CXTPImageManagerIcon() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

void CXTPImageManagerIcon::SetIcon(HICON hIcon) {
  // Without this, setting the same handle again would destroy the icon and then keep it.
  if (hIcon == m_hIcon) return;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = hIcon;
}

void CXTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, CSize sz) const {
  if (!pDC || !m_hIcon) return;
  ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, m_hIcon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
}

COLORREF CXTPTransparentBitmap::GetTransparentColor() const {
  if (!m_hBitmap) return CLR_NONE;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, m_hBitmap);
  COLORREF c = ::GetPixel(dc, 0, 0);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return c;
}

HICON CXTPTransparentBitmap::ConvertToIcon() const {
  BITMAP bm = {};
  if (!m_hBitmap || !::GetObjectA(m_hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  // Read before the bitmap goes into src, since a bitmap can be selected into only one DC at a
  // time.
  const COLORREF clear = GetTransparentColor();
  HDC screen = ::GetDC(nullptr);
  HDC src = ::CreateCompatibleDC(screen), dst = ::CreateCompatibleDC(screen);
  HBITMAP colour = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  HBITMAP mask = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ oldSrc = ::SelectObject(src, m_hBitmap);
  // The colour picture with the transparent colour black, and the mask white where it was.
  HGDIOBJ oldDst = ::SelectObject(dst, colour);
  ::BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
  // Row by row: in a bitmap 8 wide, pixel (3, 2) is entry 2*8+3 = 19.
  std::vector<bool> clearAt(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x)
      if ((::GetPixel(src, x, y) & 0xFFFFFF) == (clear & 0xFFFFFF)) {
        clearAt[static_cast<size_t>(y) * bm.bmWidth + x] = true;
        ::SetPixelV(dst, x, y, RGB(0, 0, 0));
      }
  ::SelectObject(dst, mask);
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x)
      ::SetPixelV(dst, x, y, clearAt[static_cast<size_t>(y) * bm.bmWidth + x] ? RGB(255, 255, 255) : RGB(0, 0, 0));
  ::SelectObject(dst, oldDst);
  ::SelectObject(src, oldSrc);
  ::DeleteDC(src);
  ::DeleteDC(dst);
  ICONINFO ii = {TRUE, 0, 0, mask, colour};
  // The icon gets copies of both bitmaps, so the originals are deleted here.
  HICON icon = ::CreateIconIndirect(&ii);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}
