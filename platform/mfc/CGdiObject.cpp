/*
 * Wraps GDI handles in C++ objects and maps handles back to those objects. A Create or Load method
 * makes a GDI object and passes the result to Attach, which turns a null handle into FALSE,
 * deletes whatever the wrapper held and records the wrapper in a process-wide owners' map under a
 * lock. Detach undoes that record, and both DeleteObject and the destructor go through it.
 * FromHandle looks among the owners first and then among the calling thread's temporaries, which
 * hold a handle without owning it. Temporaries must have their handle cleared before deletion,
 * because the shared destructor deletes any handle it finds.
 */
#include "platform/mfc/CGdiObject.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user.h"

// FromHandle compares the runtime classes set up here to tell whether a cached temporary still
// fits its handle, so a new kind of wrapper needs its own entry as well as a case in NewTemporary.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Owners of GDI handles, shared by all threads (a font made by one thread is selected by
// another). Never destroyed: objects with static storage may still detach at exit.
std::mutex& OwnersLock() {
  // The mutex is not recursive: code holding it must not call Attach, Detach or DeleteObject on a
  // wrapper that has a handle, since those lock it again.
  static auto* m = new std::mutex;
  return *m;
}
// Holds owning wrappers only, one per handle; temporaries are kept in the thread state instead.
// Use it with OwnersLock held.
std::unordered_map<HGDIOBJ, CGdiObject*>& Owners() {
  static auto* m = new std::unordered_map<HGDIOBJ, CGdiObject*>;
  return *m;
}

// Makes an empty wrapper whose class matches what GDI says the handle is; the caller fills in the
// handle. The typed FromHandle methods, such as CFont::FromHandle, static_cast the result without
// checking it, so the class chosen here has to be right. A type not listed gets a plain
// CGdiObject.
CGdiObject* NewTemporary(HGDIOBJ h) {
  switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return new CPen;
    case OBJ_BRUSH:
      return new CBrush;
    case OBJ_FONT:
      return new CFont;
    case OBJ_BITMAP:
      return new CBitmap;
    case OBJ_REGION:
      return new CRgn;
    default:
      return new CGdiObject;
  }
}

}  // namespace

// Runs for the derived kinds too, none of which declares a destructor. With a null handle it does
// nothing, which is what lets temporaries be deleted without touching GDI.
CGdiObject::~CGdiObject() { DeleteObject(); }

// Returns the owner if the handle has one, otherwise this thread's temporary, made on first
// request. Repeated calls give the same temporary until DeleteTempMap runs or the handle changes
// kind. The result is null for a null handle or when there is no thread state.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (hObject == nullptr) return nullptr;
  {
    // The lock covers only the owners' lookup; the temporaries below belong to the calling
    // thread's state.
    std::lock_guard<std::mutex> lk(OwnersLock());
    auto it = Owners().find(hObject);
    if (it != Owners().end()) return it->second;
  }
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return nullptr;
  // A candidate is built even when a temporary is already cached, because its runtime class shows
  // what kind the handle is now.
  CGdiObject* p = NewTemporary(hObject);
  auto it = s->temporaryGdi.find(hObject);
  if (it != s->temporaryGdi.end()) {
    // The handle may have been deleted and made again as another kind of object since its
    // temporary was made: the temporary must be of the kind the handle is now.
    if (it->second->GetRuntimeClass() == p->GetRuntimeClass()) {
      // The candidate's handle is still null here, so deleting it leaves the GDI object alone.
      delete p;
      return it->second;
    }
    // Clearing the handle keeps the later delete from destroying a GDI object the temporary never
    // owned. The wrapper is parked rather than deleted, since callers may still hold its pointer
    // until the next DeleteTempMap.
    it->second->m_hObject = nullptr;
    s->retiredGdi.push_back(it->second);
    s->temporaryGdi.erase(it);
  }
  // The handle is set directly and not through Attach, which would register the temporary as the
  // owner.
  p->m_hObject = hObject;
  s->temporaryGdi.emplace(hObject, p);
  return p;
}

// Invalidates the temporary pointers FromHandle has given out on this thread; owning wrappers are
// not affected.
void PASCAL CGdiObject::DeleteTempMap() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return;
  // The map is moved to a local and then cleared, since a moved-from container is only guaranteed
  // to be valid, not empty.
  auto temps = std::move(s->temporaryGdi);
  s->temporaryGdi.clear();
  for (auto& [h, p] : temps) {
    // Without this, the destructor would delete a GDI object that belongs to someone else.
    p->m_hObject = nullptr;
    delete p;
  }
  auto retired = std::move(s->retiredGdi);
  s->retiredGdi.clear();
  // Their handles were already cleared when FromHandle retired them.
  for (CGdiObject* p : retired) delete p;
}

// On FALSE the wrapper keeps what it held, so a failed Create leaves the old GDI object in place.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == nullptr) return FALSE;
  // Going on with the same handle would delete the very object being attached.
  if (hObject == m_hObject) return TRUE;
  // The object owns what it held before: a second Create on it replaces the old GDI object.
  DeleteObject();
  m_hObject = hObject;
  // Locked only after DeleteObject, which takes the same mutex inside Detach and would otherwise
  // deadlock.
  std::lock_guard<std::mutex> lk(OwnersLock());
  // The latest wrapper to attach a handle replaces any earlier entry for it.
  Owners()[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h != nullptr) {
    std::lock_guard<std::mutex> lk(OwnersLock());
    auto it = Owners().find(h);
    // The entry is erased only if it names this wrapper. If A and then B attach the same stock
    // handle, the map names B, and detaching A must leave B findable.
    if (it != Owners().end() && it->second == this) Owners().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach runs first, so the map entry is gone before GDI frees the handle and can give the same
  // value to a new object.
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
// The stock handle is held like any other, so it too reaches ::DeleteObject when the wrapper goes.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
// Brush origins are taken from the DC when the brush is used, so there is nothing to reset.
BOOL CGdiObject::UnrealizeObject() { return m_hObject != nullptr; }

// ---- CPen -------------------------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  // Attach reports a failed creation as FALSE, and since a constructor has no return value that
  // becomes an exception.
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  return Attach(::ExtCreatePen((DWORD)nPenStyle, (DWORD)nWidth, pLogBrush, (DWORD)nStyleCount, lpStyle));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

// ---- CBrush -----------------------------------------------------------------------------------

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  if (pBitmap == nullptr) return FALSE;
  return Attach(::CreatePatternBrush((HBITMAP)pBitmap->m_hObject));
}
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

// ---- CFont ------------------------------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                              nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  // Still tenths of a point here; CreatePointFontIndirect turns it into logical units.
  lf.lfHeight = nPointSize;
  if (lpszFaceName != nullptr) {
    size_t i = 0;
    // Copies at most one character less than the array holds, leaving room for the terminator; a
    // longer name is cut short.
    for (; i + 1 < sizeof(lf.lfFaceName) && lpszFaceName[i] != '\0'; ++i) lf.lfFaceName[i] = lpszFaceName[i];
    lf.lfFaceName[i] = '\0';
  }
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  if (lpLogFont == nullptr) return FALSE;
  // The attribute DC is used because resolution and mapping mode are queried, not drawn with.
  HDC hDC = pDC != nullptr ? pDC->m_hAttribDC : ::GetDC(nullptr);
  if (hDC == nullptr) return FALSE;
  // Tenths of a point -> device pixels -> logical units of the DC (so a font for a printer DC
  // or a mapping mode comes out the right size there).
  LOGFONT lf = *lpLogFont;
  POINT pt = {0, 0};
  {
    // 720 is 72 points per inch times ten. At 96 dpi a height of 80 (8 points) gives 7680, plus
    // 360 is 8040, and divided by 720 is 11 pixels (10.67 rounded). The 360 takes the sign of n
    // because integer division truncates toward zero, and 64 bits keep the product from
    // overflowing.
    int64_t n = (int64_t)::GetDeviceCaps(hDC, LOGPIXELSY) * lf.lfHeight;
    pt.y = (LONG)((n >= 0 ? n + 360 : n - 360) / 720);
  }
  ::DPtoLP(hDC, &pt, 1);
  // Converting the device origin as well and subtracting it cancels any window or viewport offset,
  // leaving a pure length.
  POINT ptOrg = {0, 0};
  ::DPtoLP(hDC, &ptOrg, 1);
  // A negative lfHeight asks GDI for character height rather than cell height. The absolute value
  // is needed because the y axis may point up in some mapping modes.
  lf.lfHeight = -std::abs(pt.y - ptOrg.y);
  // Only the screen DC obtained above is released; the caller's DC stays the caller's.
  if (pDC == nullptr) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&lf);
}

// ---- CBitmap ----------------------------------------------------------------------------------

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  // Looks in the application's resources, whereas LoadOEMBitmap passes a null instance to reach
  // the system's predefined bitmaps.
  return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nIDBitmap))); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  if (pDC != nullptr) return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
  // Without a DC the bitmap matches the screen, and the borrowed screen DC is given back whether
  // or not creation succeeded.
  HDC hScreen = ::GetDC(nullptr);
  BOOL ok = Attach(::CreateCompatibleBitmap(hScreen, nWidth, nHeight));
  ::ReleaseDC(nullptr, hScreen);
  return ok;
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
  return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
}
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
  return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits);
}
CSize CBitmap::GetBitmapDimension() const {
  // Zeroed first so that a failed query yields an empty size instead of garbage.
  SIZE size = {0, 0};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
  return size;
}

// ---- CRgn -------------------------------------------------------------------------------------

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
  return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}
BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode) {
  return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreateFromPath(CDC* pDC) {
  if (pDC == nullptr) return FALSE;
  return Attach(::PathToRegion(pDC->m_hDC));
}
BOOL CRgn::CreateFromData(const void* lpXForm, int nCount, const RGNDATA* pRgnData) {
  return Attach(::ExtCreateRegion(lpXForm, (DWORD)nCount, pRgnData));
}
// Reshapes the region already held and creates none, so one of the Create methods must have
// succeeded before; the same goes for CombineRgn and CopyRgn as destinations.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT lpRect) {
  ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
  // A null wrapper becomes a null handle, which suits RGN_COPY, where the second source is not
  // used.
  return ::CombineRgn((HRGN)m_hObject, pRgn1 != nullptr ? (HRGN)pRgn1->m_hObject : nullptr,
                      pRgn2 != nullptr ? (HRGN)pRgn2->m_hObject : nullptr, nCombineMode);
}
int CRgn::CopyRgn(const CRgn* pRgnSrc) {
  if (pRgnSrc == nullptr) return ERROR;
  return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->m_hObject, nullptr, RGN_COPY);
}
BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
  if (pRgn == nullptr) return FALSE;
  return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->m_hObject);
}
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
int CRgn::OffsetRgn(POINT point) { return ::OffsetRgn((HRGN)m_hObject, point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion((HRGN)m_hObject, point.x, point.y); }
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
// The buffer and count are in the opposite order to ::GetRegionData.
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
  return (int)::GetRegionData((HRGN)m_hObject, (DWORD)nCount, lpRgnData);
}
