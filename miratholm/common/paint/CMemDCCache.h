// CMemDCCache: a reusable off-screen DC for double-buffered painting. Its bitmap grows to the
// largest size asked for and is reused by every smaller paint, unless a caller asks for an exact
// size. Normally a function-local static of a painting routine, shared by all windows it paints;
// the caller paints into the DC and copies it out before the next call. UI thread only.
#pragma once
#include "platform/mfc/CDC.h"

class CMemDCCache {
 public:
  CMemDCCache() = default;
  virtual ~CMemDCCache();
  CMemDCCache(const CMemDCCache&) = delete;
  CMemDCCache& operator=(const CMemDCCache&) = delete;

  // A memory DC with a bitmap of at least cx x cy (exactly, with exact); NULL when the DC or
  // the bitmap cannot be made (the caller then paints directly).
  CDC* GetMemDC(int cx, int cy, BOOL exact);
  // Selects back the bitmap the DC had before ours and deletes ours; the size becomes 0 x 0.
  void ReleaseBitmap();

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

 private:
  int m_width = 0;
  int m_height = 0;
  CDC* m_pDC = nullptr;
  CBitmap* m_pBitmap = nullptr;
  HBITMAP m_hOldBitmap = nullptr;
};
