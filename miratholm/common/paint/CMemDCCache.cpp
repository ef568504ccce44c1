/*
 * Makes one memory DC on first use and replaces the bitmap inside it when a paint needs another
 * size. GetMemDC returns at once if the present bitmap is large enough. Otherwise it drops that
 * one through ReleaseBitmap and selects a new one.
 */
#include "miratholm/common/paint/CMemDCCache.h"

#include <algorithm>

CMemDCCache::~CMemDCCache() {
  ReleaseBitmap();
  delete m_pDC;
}

void CMemDCCache::ReleaseBitmap() {
  // GDI does not delete a bitmap that is still selected into a DC, so the first one goes back in
  // before ours is deleted.
  if (m_pDC && m_pDC->GetSafeHdc() && m_hOldBitmap) ::SelectObject(m_pDC->GetSafeHdc(), m_hOldBitmap);
  m_hOldBitmap = nullptr;
  delete m_pBitmap;
  m_pBitmap = nullptr;
  m_width = m_height = 0;
}

CDC* CMemDCCache::GetMemDC(int cx, int cy, BOOL exact) {
  if (!exact && m_width >= cx && m_height >= cy) return m_pDC;
  // Each side grows on its own: 100 x 50 asked for 80 x 60 becomes 100 x 60.
  const int w = exact ? cx : std::max(m_width, cx);
  const int h = exact ? cy : std::max(m_height, cy);
  HDC hScreen = ::GetDC(nullptr);
  if (!hScreen) return nullptr;
  CDC* screen = CDC::FromHandle(hScreen);
  CDC* result = nullptr;
  do {
    if (!m_pDC) {
      auto* dc = new CDC;
      if (!dc->CreateCompatibleDC(screen)) {
        delete dc;
        break;
      }
      m_pDC = dc;
    }
    ReleaseBitmap();
    auto* bitmap = new CBitmap;
    if (!bitmap->CreateCompatibleBitmap(screen, w, h)) {
      delete bitmap;
      break;
    }
    HGDIOBJ old = ::SelectObject(m_pDC->GetSafeHdc(), bitmap->GetSafeHandle());
    m_hOldBitmap = static_cast<HBITMAP>(old);
    m_pBitmap = bitmap;
    m_width = w;
    m_height = h;
    result = m_pDC;
  } while (false);
  ::ReleaseDC(nullptr, hScreen);
  return result;
}
