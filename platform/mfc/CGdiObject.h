// CGdiObject and its kinds: CPen, CBrush, CFont, CBitmap, CRgn. Each wraps one GDI handle and
// deletes it when the object goes (or on DeleteObject); Attach/Detach hand a handle over.
//
// Handle maps: an object that owns its handle is found again by FromHandle (for instance the
// old object SelectObject returns). A handle nobody wraps gets a temporary object of the right
// kind (a CFont for a font, a CPen for a pen ...), owned by the calling thread and deleted when
// that thread's message loop next goes idle (the handle itself is never deleted by it): keep the
// handle, not the temporary pointer, across messages. The owners' map is shared by all threads,
// so a font made on one thread is found on another.
//
// GetSafeHandle and the handle conversions need an object: with a pointer that may be NULL,
// test the pointer (calling a member through NULL is undefined and the sanitizers stop on it).
//
// Constructors that create (CPen(style, width, colour), CBrush(colour) ...) throw a
// CResourceException when GDI refuses, as the framework does; the Create* members return FALSE.
#pragma once
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

class CDC;

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  HGDIOBJ m_hObject;

  CGdiObject() noexcept : m_hObject(nullptr) {}
  ~CGdiObject() override;

  operator HGDIOBJ() const noexcept { return m_hObject; }
  HGDIOBJ GetSafeHandle() const noexcept { return m_hObject; }

  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
  // Deletes this thread's temporary objects now (the message loop does it when idle).
  static void PASCAL DeleteTempMap();

  // Takes ownership of the handle; FALSE for NULL.
  BOOL Attach(HGDIOBJ hObject);
  // Gives the handle up without deleting it.
  HGDIOBJ Detach();
  // Deletes the GDI object; FALSE when there is none.
  BOOL DeleteObject();

  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject();

  BOOL operator==(const CGdiObject& obj) const noexcept { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const noexcept { return obj.m_hObject != m_hObject; }
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  static CPen* PASCAL FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }

  CPen() noexcept = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);

  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);

  operator HPEN() const noexcept { return (HPEN)(m_hObject); }
  int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
  int GetExtLogPen(EXTLOGPEN* pLogPen) const { return GetObject(sizeof(EXTLOGPEN), pLogPen); }
};

class CBitmap;

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }

  CBrush() noexcept = default;
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);  // hatched
  explicit CBrush(CBitmap* pBitmap);     // pattern

  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  // The brush of a system colour (shared by GDI: deleting it is harmless, as in Win32).
  BOOL CreateSysColorBrush(int nIndex);

  operator HBRUSH() const noexcept { return (HBRUSH)(m_hObject); }
  int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  static CFont* PASCAL FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

  CFont() noexcept = default;

  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
  // nPointSize in tenths of a point, converted through pDC's resolution and mapping mode (the
  // screen's when pDC is NULL) into a character height.
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
  // lpLogFont->lfHeight in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);

  operator HFONT() const noexcept { return (HFONT)(m_hObject); }
  int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
  }

  CBitmap() noexcept = default;

  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadOEMBitmap(UINT nIDBitmap);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

  operator HBITMAP() const noexcept { return (HBITMAP)(m_hObject); }
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
  CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
  operator HRGN() const noexcept { return (HRGN)(m_hObject); }

  CRgn() noexcept = default;

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
  BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
  BOOL CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode);
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL CreateFromPath(CDC* pDC);
  // lpXForm must be NULL: regions are made untransformed.
  BOOL CreateFromData(const void* lpXForm, int nCount, const RGNDATA* pRgnData);

  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  // This region becomes pRgn1 op pRgn2 (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY); returns the
  // region type (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
  int CopyRgn(const CRgn* pRgnSrc);
  BOOL EqualRgn(const CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point);
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const;
  BOOL RectInRegion(LPCRECT lpRect) const;
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;
};
