// CImageList: the framework's wrapper over an image list of our GDI (HIMAGELIST). The wrapper
// owns the list it created or attached and destroys it with itself; FromHandle gives a
// temporary wrapper, owned by the framework, that never destroys the list it wraps.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/mfc/CObject.h"

class CDC;

class CBitmap;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // From a bitmap resource cut into images cx wide, with crMask as the transparent colour.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }

  // A wrapper for a list the caller keeps: the same object for the same handle until the list
  // of temporaries is cleared (the framework's idle time, or DeleteTempMap).
  static CImageList* FromHandle(HIMAGELIST hImageList);
  static void DeleteTempMap();

  int GetImageCount() const;
  BOOL SetImageCount(UINT uNewCount);
  BOOL GetIconSize(int* cx, int* cy) const;
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HBITMAP hbmImage, HBITMAP hbmMask);
  int Add(HICON hIcon);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon);
  BOOL Remove(int nImage);
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  HICON ExtractIcon(int nImage);
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};
