// Icons as the toolkit hands them around: an icon object that draws itself at a size
// (CXTPImageManagerIcon) and the turning of a bitmap into an icon whose top-left pixel's colour
// is transparent (CXTPTransparentBitmap).
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPImageManagerIcon : public CCmdTarget {
 public:
  // The icon of the id, nWidth x nHeight; the object owns the icon it is given.
  CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight);
  ~CXTPImageManagerIcon() override;
  UINT GetID() const { return m_nID; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  // Takes the icon over (the previous one is destroyed).
  void SetIcon(HICON hIcon);
  HICON GetIcon() const { return m_hIcon; }
  // At pt, at its own size or at sz.
  void Draw(CDC* pDC, CPoint pt) const { Draw(pDC, pt, GetExtent()); }
  void Draw(CDC* pDC, CPoint pt, CSize sz) const;

 private:
  UINT m_nID;
  int m_nWidth, m_nHeight;
  HICON m_hIcon = nullptr;
};

class CXTPTransparentBitmap {
 public:
  explicit CXTPTransparentBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
  // The colour taken as transparent: the top-left pixel's (CLR_NONE without a bitmap).
  COLORREF GetTransparentColor() const;
  // A new icon of the bitmap with that colour masked out (the caller destroys it); NULL
  // without a bitmap.
  HICON ConvertToIcon() const;

 private:
  HBITMAP m_hBitmap;
};
