/*
 * Wraps a GDI device context in an object that holds two handles: m_hDC, which receives the
 * drawing, and m_hAttribDC, which answers queries about colours, mapping and text. Attach makes
 * both the same; SetAttribDC and SetOutputDC can part them, and state setters then act on both so
 * that measuring and drawing agree. A per-thread pair of maps leads from a handle back to its
 * object, permanent for attached DCs and temporary for those FromHandle makes up. The window DC
 * classes obtain their handle in the constructor, and give it back in the destructor before the
 * base class could delete it.
 */
#include "platform/mfc/CDC.h"

#include <utility>

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

// CDC has a default constructor and so can be created from its runtime class; the three window DCs
// need a window to construct, so they get type information only.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() noexcept : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

CDC::~CDC() {
  // Detach runs first, as the argument, so the map entry and both members are gone before the
  // handle dies. Classes whose DC must be released rather than deleted have to detach it in their
  // own destructor, which runs before this one.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// Looks for an attached object first, then for a temporary, and makes a temporary when neither
// exists, so repeated calls give the same pointer until DeleteTempMap. Callers must not keep or
// delete a pointer that may be temporary. NULL comes back for a null handle or when the thread has
// no state.
CDC* PASCAL CDC::FromHandle(HDC hDC) {
  if (hDC == nullptr) return nullptr;
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return nullptr;
  auto it = s->permanentDC.find(hDC);
  if (it != s->permanentDC.end()) return it->second;
  it = s->temporaryDC.find(hDC);
  if (it != s->temporaryDC.end()) return it->second;
  CDC* p = new CDC;
  // The handles are set directly, not through Attach, which would enter this wrapper in
  // permanentDC as if it owned the DC.
  p->m_hDC = p->m_hAttribDC = hDC;
  s->temporaryDC.emplace(hDC, p);
  return p;
}

void PASCAL CDC::DeleteTempMap() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return;
  // The map is emptied before the wrappers are deleted, so the thread's map never holds a pointer
  // to a deleted wrapper while the loop runs.
  auto temps = std::move(s->temporaryDC);
  s->temporaryDC.clear();
  for (auto& [h, p] : temps) {
    // A wrapper does not own its DC: with the handle left in place the destructor would call
    // DeleteDC on a DC that belongs to someone else.
    p->m_hDC = p->m_hAttribDC = nullptr;
    delete p;
  }
}

// Takes over a DC and makes it both output and attribute DC. A null handle gives FALSE and changes
// nothing, which lets the creators below pass on GDI's result unchecked. Call it on an object that
// holds no DC, since the members are simply overwritten.
BOOL CDC::Attach(HDC hDC) {
  if (hDC == nullptr) return FALSE;
  m_hDC = hDC;
  // Without a thread state the object still works, but FromHandle cannot find it.
  if (AfxThreadState* s = AfxGetThreadState()) s->permanentDC[hDC] = this;
  SetAttribDC(m_hDC);
  return TRUE;
}

// Gives the output DC back to the caller, who must then delete or release it, and leaves the
// object empty. Returns NULL if it held none.
HDC CDC::Detach() {
  HDC hDC = m_hDC;
  if (hDC != nullptr) {
    if (AfxThreadState* s = AfxGetThreadState()) {
      auto it = s->permanentDC.find(hDC);
      // The entry is erased only if it names this object: the same handle may since have been
      // attached to another one, or this object may be a temporary that was never in this map.
      if (it != s->permanentDC.end() && it->second == this) s->permanentDC.erase(it);
    }
  }
  ReleaseAttribDC();
  ReleaseOutputDC();
  return hDC;
}

// These four change the members alone: no DC is created or deleted and permanentDC is not updated,
// so FromHandle does not learn of a DC set this way. The destructor still deletes whatever m_hDC
// holds at the end.
void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = nullptr; }
void CDC::ReleaseOutputDC() { m_hDC = nullptr; }

// ---- Construction -----------------------------------------------------------------------------

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}
// A null pDC asks GDI for a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}
BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // As in the destructor, the object forgets the handle before GDI deletes it, so a second call
  // returns FALSE.
  return ::DeleteDC(Detach());
}
// Saves the state of both DCs. With one shared DC the result is its real level. With two DCs the
// levels may differ, say 3 on the output DC and 1 on the attribute DC, so no single number would
// fit both; -1 makes RestoreDC pop the latest level of each. 0 means failure.
int CDC::SaveDC() {
  int nRetVal = 0;
  if (m_hAttribDC != nullptr) nRetVal = ::SaveDC(m_hAttribDC);
  if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0) nRetVal = -1;  // -1: the latest level
  return nRetVal;
}
BOOL CDC::RestoreDC(int nSavedDC) {
  BOOL bRetVal = TRUE;
  if (m_hDC != m_hAttribDC) bRetVal = ::RestoreDC(m_hDC, nSavedDC);
  // If the output DC could not be restored, the && stops here and the attribute DC keeps its
  // present state; the result is then FALSE.
  if (m_hAttribDC != nullptr) bRetVal = (bRetVal && ::RestoreDC(m_hAttribDC, nSavedDC));
  return bRetVal;
}
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
BOOL CDC::ResetDC(const DEVMODE* lpDevMode) { return ::ResetDCA(m_hAttribDC, lpDevMode) != nullptr; }

// ---- Drawing tools ----------------------------------------------------------------------------

CPoint CDC::GetBrushOrg() const {
  POINT pt = {0, 0};
  ::GetBrushOrgEx(m_hDC, &pt);
  return pt;
}
// Returns the previous origin. It matters for pattern brushes, whose pattern is aligned to this
// point, and is set on the output DC only.
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT pt = {0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &pt);
  return pt;
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
// The four current-object queries ask the output DC and wrap the handle through FromHandle, so the
// result may be a temporary object that the caller must not keep.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

CGdiObject* PASCAL CDC::SelectGdiObject(HDC hDC, HGDIOBJ h) { return CGdiObject::FromHandle(::SelectObject(hDC, h)); }

// The base of the other overloads: selects into both DCs when they differ, so that text measured
// on the attribute DC uses the font that is drawn. The old object returned is the attribute DC's
// when there is one, otherwise the output DC's. Selecting that handle again undoes the change.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  HGDIOBJ hOld = nullptr;
  if (m_hDC != m_hAttribDC) hOld = ::SelectObject(m_hDC, hObject);
  if (m_hAttribDC != nullptr) hOld = ::SelectObject(m_hAttribDC, hObject);
  return hOld;
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  // A null object leaves the DC as it is, so restoring with the NULL of an earlier failed
  // selection does nothing.
  if (pObject == nullptr) return nullptr;
  return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}
// The object given back is of the kind selected, or none: the handle the DC held may have been
// deleted since it was selected, and its temporary is then of no kind at all.
CPen* CDC::SelectObject(CPen* pPen) { return dynamic_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen))); }
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return dynamic_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}
CFont* CDC::SelectObject(CFont* pFont) { return dynamic_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont))); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return dynamic_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}
// The conditional yields a plain handle, so the HGDIOBJ overload is called and both DCs get the
// clip.
int CDC::SelectObject(CRgn* pRgn) {
  // Selecting a region sets the clip; GDI answers the region type through the handle.
  return (int)(INT_PTR)SelectObject(pRgn != nullptr ? pRgn->m_hObject : nullptr);
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ h = ::GetStockObject(nIndex);
  if (h == nullptr) return nullptr;
  // Goes through the handle overload, so both DCs get the stock object. The caller has nothing to
  // delete afterwards.
  return CGdiObject::FromHandle(SelectObject(h));
}

// ---- Colours and modes: setters change both DCs, queries ask the attribute DC ----------------

#define AFX_SET_BOTH(call, ...)                                       \
  do {                                                                \
    if (m_hDC != m_hAttribDC) (void)call(m_hDC, __VA_ARGS__);         \
    if (m_hAttribDC != nullptr) return call(m_hAttribDC, __VA_ARGS__); \
  } while (0)

COLORREF CDC::GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
// The macro itself returns the attribute DC's previous value. The return after it is reached only
// when there is no attribute DC, and then gives the error value even though a separate output DC
// has been set. The other setters built on the macro work the same way, each with its own fallback
// value.
COLORREF CDC::SetBkColor(COLORREF crColor) {
  AFX_SET_BOTH(::SetBkColor, crColor);
  return CLR_INVALID;
}
int CDC::SetPolyFillMode(int nPolyFillMode) {
  AFX_SET_BOTH(::SetPolyFillMode, nPolyFillMode);
  return 0;
}
int CDC::SetROP2(int nDrawMode) {
  AFX_SET_BOTH(::SetROP2, nDrawMode);
  return 0;
}
int CDC::SetStretchBltMode(int nStretchMode) {
  AFX_SET_BOTH(::SetStretchBltMode, nStretchMode);
  return 0;
}
COLORREF CDC::SetTextColor(COLORREF crColor) {
  AFX_SET_BOTH(::SetTextColor, crColor);
  return CLR_INVALID;
}
COLORREF CDC::GetDCBrushColor() const { return ::GetDCBrushColor(m_hAttribDC); }
COLORREF CDC::GetDCPenColor() const { return ::GetDCPenColor(m_hAttribDC); }
COLORREF CDC::SetDCPenColor(COLORREF crColor) {
  AFX_SET_BOTH(::SetDCPenColor, crColor);
  return CLR_INVALID;
}

// ---- Mapping ----------------------------------------------------------------------------------

int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
int CDC::SetMapMode(int nMapMode) {
  AFX_SET_BOTH(::SetMapMode, nMapMode);
  return 0;
}
CPoint CDC::GetViewportOrg() const {
  POINT pt = {0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &pt);
  return pt;
}
// Both calls write the previous origin to pt, so the attribute DC's value wins when the DCs
// differ. The other origin and extent setters follow this pattern, and give zeros if no call fills
// the value in.
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC) ::SetViewportOrgEx(m_hDC, x, y, &pt);
  if (m_hAttribDC != nullptr) ::SetViewportOrgEx(m_hAttribDC, x, y, &pt);
  return pt;
}
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC) ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt);
  if (m_hAttribDC != nullptr) ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
  return pt;
}
CSize CDC::GetViewportExt() const {
  SIZE size = {0, 0};
  ::GetViewportExtEx(m_hAttribDC, &size);
  return size;
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE size = {0, 0};
  if (m_hDC != m_hAttribDC) ::SetViewportExtEx(m_hDC, cx, cy, &size);
  if (m_hAttribDC != nullptr) ::SetViewportExtEx(m_hAttribDC, cx, cy, &size);
  return size;
}
CSize CDC::SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
// Multiplies each extent by its numerator and then divides by its denominator, so a denominator
// must not be 0. For example, an extent of 100 with 3 and 2 becomes 150. The extent before scaling
// is returned.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE size = {0, 0};
  if (m_hDC != m_hAttribDC) ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
  if (m_hAttribDC != nullptr) ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
  return size;
}
CPoint CDC::GetWindowOrg() const {
  POINT pt = {0, 0};
  ::GetWindowOrgEx(m_hAttribDC, &pt);
  return pt;
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC) ::SetWindowOrgEx(m_hDC, x, y, &pt);
  if (m_hAttribDC != nullptr) ::SetWindowOrgEx(m_hAttribDC, x, y, &pt);
  return pt;
}
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC) ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &pt);
  if (m_hAttribDC != nullptr) ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
  return pt;
}
CSize CDC::GetWindowExt() const {
  SIZE size = {0, 0};
  ::GetWindowExtEx(m_hAttribDC, &size);
  return size;
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE size = {0, 0};
  if (m_hDC != m_hAttribDC) ::SetWindowExtEx(m_hDC, cx, cy, &size);
  if (m_hAttribDC != nullptr) ::SetWindowExtEx(m_hAttribDC, cx, cy, &size);
  return size;
}
CSize CDC::SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE size = {0, 0};
  if (m_hDC != m_hAttribDC) ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
  if (m_hAttribDC != nullptr) ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
  return size;
}
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is four LONGs in the order of two POINTs, left-top and right-bottom, so it converts as an
// array of two. The result is not normalized: where the mapping turns the y axis round, top and
// bottom come out in the opposite order.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
// Sizes convert as the difference of two converted points, so origins drop out.
void CDC::DPtoLP(LPSIZE lpSize) const {
  // With MM_TEXT and a window origin of (10, 10), a width of 5 gives the points 10 and 15, whose
  // difference is 5 again; converting (5, 5) alone would have given 15.
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}
void CDC::LPtoDP(LPSIZE lpSize) const {
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, pts, 2);
  // The sign is kept: with a y axis that points up, a positive logical height comes out as a
  // negative device height.
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

// ---- Regions and clipping ---------------------------------------------------------------------

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  // The region and brush pointers of the region fills are used without a test, so they must not be
  // null.
  return ::FillRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject);
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  return ::FrameRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject, nWidth, nHeight);
}
BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->m_hObject); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->m_hObject); }
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
// A null pRgn removes the clip region. GDI works with a copy, so the caller may delete the region
// right after the call. ERROR is the result when neither DC is there to take it.
int CDC::SelectClipRgn(CRgn* pRgn) {
  HRGN h = pRgn != nullptr ? (HRGN)pRgn->m_hObject : nullptr;
  int nRetVal = ERROR;
  if (m_hDC != m_hAttribDC) nRetVal = ::SelectClipRgn(m_hDC, h);
  if (m_hAttribDC != nullptr) nRetVal = ::SelectClipRgn(m_hAttribDC, h);
  return nRetVal;
}
// Combines the region with the present clip by nMode, an RGN_ value; a null region is meant for
// RGN_COPY, where it resets the clip.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  HRGN h = pRgn != nullptr ? (HRGN)pRgn->m_hObject : nullptr;
  int nRetVal = ERROR;
  if (m_hDC != m_hAttribDC) nRetVal = ::ExtSelectClipRgn(m_hDC, h, nMode);
  if (m_hAttribDC != nullptr) nRetVal = ::ExtSelectClipRgn(m_hAttribDC, h, nMode);
  return nRetVal;
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  int nRetVal = ERROR;
  if (m_hDC != m_hAttribDC) nRetVal = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != nullptr) nRetVal = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
  return nRetVal;
}
int CDC::ExcludeClipRect(LPCRECT lpRect) {
  return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::ExcludeUpdateRgn(CWnd* pWnd) { return ::ExcludeUpdateRgn(m_hDC, pWnd->m_hWnd); }
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  int nRetVal = ERROR;
  if (m_hDC != m_hAttribDC) nRetVal = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != nullptr) nRetVal = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
  return nRetVal;
}
int CDC::IntersectClipRect(LPCRECT lpRect) {
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::OffsetClipRgn(int x, int y) {
  int nRetVal = ERROR;
  if (m_hDC != m_hAttribDC) nRetVal = ::OffsetClipRgn(m_hDC, x, y);
  if (m_hAttribDC != nullptr) nRetVal = ::OffsetClipRgn(m_hAttribDC, x, y);
  return nRetVal;
}
int CDC::OffsetClipRgn(SIZE size) { return OffsetClipRgn(size.cx, size.cy); }

// ---- Lines and curves -------------------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const {
  POINT pt = {0, 0};
  ::GetCurrentPositionEx(m_hAttribDC, &pt);
  return pt;
}
// Moves both DCs, since GetCurrentPosition asks the attribute DC while LineTo draws from the
// output DC's position. Returns the previous position.
CPoint CDC::MoveTo(int x, int y) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC) ::MoveToEx(m_hDC, x, y, &pt);
  if (m_hAttribDC != nullptr) ::MoveToEx(m_hAttribDC, x, y, &pt);
  return pt;
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) {
  // The attribute DC follows the current position too (it answers GetCurrentPosition).
  if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return ::Arc(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
               ptEnd.y);
}
BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  BOOL ok = ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) {
    // The end point given only fixes a direction from the centre; the arc stops where that ray
    // meets the ellipse. So the real end is read back from the output DC and copied to the
    // attribute DC.
    POINT pt;
    ::GetCurrentPositionEx(m_hDC, &pt);
    ::MoveToEx(m_hAttribDC, pt.x, pt.y, nullptr);
  }
  return ok;
}
BOOL CDC::ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return ArcTo(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount) {
  BOOL ok = ::PolylineTo(m_hDC, lpPoints, (DWORD)nCount);
  // The last point is the new current position. The count is tested before it is used as an index,
  // since 0 would read element -1, and a failed call leaves the attribute DC where it was.
  if (ok && nCount > 0 && m_hAttribDC != nullptr && m_hAttribDC != m_hDC)
    ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
  return ok;
}
BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
  return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, (DWORD)nCount);
}
int CDC::GetArcDirection() const { return ::GetArcDirection(m_hAttribDC); }
int CDC::SetArcDirection(int nArcDirection) {
  AFX_SET_BOTH(::SetArcDirection, nArcDirection);
  return 0;
}

// ---- Simple drawing ---------------------------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject); }
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// Fills with a plain colour and needs no brush. The output DC's background colour stays at crColor
// afterwards, which shows in later opaque text.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor) {
  ::SetBkColor(m_hDC, crColor);
  // The opaque rectangle of ExtTextOut is the fastest solid fill there is; order its sides so
  // that a rectangle given with a negative width (Draw3dRect's right and bottom edges) fills.
  RECT r = *lpRect;
  // A rectangle with left 10 and right 9, made from x = 10 and cx = -1, becomes 9 to 10: the one
  // pixel column just before x.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) {
  RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, crColor);
}
void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}
// Draws a one-pixel border inside the rectangle. At (0, 0) with size 10 x 5, the top line covers x
// 0 to 8, the left line y 0 to 3, the right line is column 9 over y 0 to 4, and the bottom line is
// row 4 over x 0 to 9.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // Top and left take every corner but the top-right and bottom-left, which go to the right and
  // bottom edges.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

// The brush is made on the first call and shared by all later ones, so callers must not delete it.
// If the bitmap cannot be made, the object returned is still not null but holds no brush handle.
CBrush* PASCAL CDC::GetHalftoneBrush() {
  static CBrush* brush = [] {
    // Alternate pixels, shifted by one on every other row: an 8x8 checkerboard.
    WORD grayPattern[8];
    // Even rows get 0x5555 and odd rows 0xAAAA, its complement. Each row of a monochrome bitmap
    // starts on a WORD, so one array element serves one row although only 8 of its bits are used.
    for (int i = 0; i < 8; ++i) grayPattern[i] = (WORD)(0x5555 << (i & 1));
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, grayPattern);
    auto* b = new CBrush;
    if (hBitmap != nullptr) {
      // The pattern brush keeps its own copy of the pixels, so the bitmap can be deleted at once.
      HBRUSH h = ::CreatePatternBrush(hBitmap);
      ::DeleteObject(hBitmap);
      // Kept out of the owners' map on purpose: it lives for the whole process and must not be
      // found (and deleted) through a temporary wrapper.
      b->m_hObject = h;
    }
    return b;
  }();
  return brush;
}

// Draws by PATINVERT, so the same frame drawn twice with the same brush restores the pixels. Pass
// null for lpRectLast on the first call, then exactly the rectangle, size and brush of the call
// before, or traces of the old frame remain. With unchanged arguments the two frames cancel and
// nothing is drawn.
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast) {
  // The frame is the rectangle less its inside: a region to invert. With the previous frame
  // given and the same brush, only the difference of the two frames is inverted, so the old
  // frame disappears and the new one appears in one pass without flicker.
  CRgn rgnNew, rgnOutside, rgnInside;
  rgnOutside.CreateRectRgnIndirect(lpRect);
  CRect rect(lpRect);
  rect.InflateRect(-size.cx, -size.cy);
  // Keeps the inside within the rectangle. If the border is thicker than half the side, for
  // example 6 on a width of 10, the inset edges cross at 6 and 4, the intersection is empty and
  // the frame becomes the whole rectangle.
  rect.IntersectRect(rect, lpRect);
  rgnInside.CreateRectRgnIndirect(rect);
  // CombineRgn needs a destination region that already exists, so an empty one is created first.
  // As the inside lies within the outside, their XOR is just the border.
  rgnNew.CreateRectRgn(0, 0, 0, 0);
  rgnNew.CombineRgn(&rgnOutside, &rgnInside, RGN_XOR);

  if (pBrush == nullptr) pBrush = GetHalftoneBrush();
  // This follows the default for pBrush, so two null brushes both mean the halftone brush and
  // count as the same.
  if (pBrushLast == nullptr) pBrushLast = pBrush;

  CRgn rgnLast, rgnUpdate;
  if (lpRectLast != nullptr) {
    rgnLast.CreateRectRgn(0, 0, 0, 0);
    rgnOutside.SetRectRgn(lpRectLast);
    rect = lpRectLast;
    rect.InflateRect(-sizeLast.cx, -sizeLast.cy);
    rect.IntersectRect(rect, lpRectLast);
    rgnInside.SetRectRgn(rect);
    rgnLast.CombineRgn(&rgnOutside, &rgnInside, RGN_XOR);
    // Handles are compared, not objects, since two wrappers may hold the same brush. Pixels that
    // lie in both frames are already inverted and drop out of the XOR. With different brushes
    // rgnUpdate is never created, which the choice of the clip below relies on.
    if (pBrush->m_hObject == pBrushLast->m_hObject) {
      rgnUpdate.CreateRectRgn(0, 0, 0, 0);
      rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
    }
  }
  if (lpRectLast != nullptr && pBrush->m_hObject != pBrushLast->m_hObject) {
    // Different brushes: erase the old frame with its own brush first.
    SelectClipRgn(&rgnLast);
    // The clip box bounds the frame in logical units, as PatBlt expects; the blit covers the whole
    // box and the clip limits it to the border.
    GetClipBox(&rect);
    HGDIOBJ hOld = SelectObject(pBrushLast->m_hObject);
    PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    SelectObject(hOld);
  }
  // A created rgnUpdate holds the difference of the two frames. Otherwise this is the first frame,
  // or the old one has just been erased, and the new frame is drawn whole.
  SelectClipRgn(rgnUpdate.m_hObject != nullptr ? &rgnUpdate : &rgnNew);
  GetClipBox(&rect);
  HGDIOBJ hOld = SelectObject(pBrush->m_hObject);
  PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  SelectObject(hOld);
  // The DC ends with no clip region selected, so a caller that draws with one of its own must
  // select it again.
  SelectClipRgn(nullptr);
}

// ---- Shapes -----------------------------------------------------------------------------------

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return ::Chord(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                 ptEnd.y);
}
// GDI draws this rectangle by XOR, so a second call with the same rectangle removes it.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT lpRect) {
  return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return ::Pie(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
               ptEnd.y);
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) {
  return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT lpRect, POINT point) {
  return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

// ---- Bitmaps ----------------------------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
// A null source DC suits raster operations that use no source, such as PATCOPY or BLACKNESS.
// Otherwise pixels are read from the source's output DC, not from its attribute DC.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                      nSrcWidth, nSrcHeight, dwRop);
}
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
BOOL CDC::SetPixelV(POINT point, COLORREF crColor) { return ::SetPixelV(m_hDC, point.x, point.y, crColor); }
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// ---- Text -------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
// Passes the stored length, so the text is not cut at an embedded null character.
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCTSTR)str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, (LPCTSTR)str, (UINT)str.GetLength(), lpDxWidths);
}
// The rectangle is also an output: with DT_CALCRECT the text is not drawn and lpRect is changed to
// the size it needs.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
}
// Measures on the attribute DC, while GetOutputTextExtent measures on the output DC; the results
// can differ only when the two DCs do. If GDI fails, the size stays 0 x 0.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent((LPCTSTR)str, str.GetLength()); }
CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
  return size;
}
CSize CDC::GetOutputTextExtent(const CString& str) const {
  return GetOutputTextExtent((LPCTSTR)str, str.GetLength());
}
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) {
  AFX_SET_BOTH(::SetTextAlign, nFlags);
  return GDI_ERROR;
}
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }
int CDC::GetTextFace(CString& rString) const {
  // The zeroed buffer makes rString empty if GDI fails, and LF_FACESIZE + 1 leaves room for a full
  // face name and its terminator.
  char face[LF_FACESIZE + 1] = {};
  int n = ::GetTextFaceA(m_hAttribDC, (int)sizeof(face), face);
  rString = face;
  return n;
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}
BOOL CDC::GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  return ::GetCharWidthA(m_hDC, nFirstChar, nLastChar, lpBuffer);
}

// ---- Printing ---------------------------------------------------------------------------------

int CDC::StartDoc(LPDOCINFO lpDocInfo) { return ::StartDocA(m_hDC, lpDocInfo); }
// Starts a print job that needs only a name. The zeroed fields include lpszOutput, so the output
// goes to the DC's device and not to a file.
int CDC::StartDoc(LPCTSTR lpszDocName) {
  DOCINFO di = {};
  di.cbSize = sizeof(di);
  di.lpszDocName = lpszDocName;
  return StartDoc(&di);
}
// Pages go between StartDoc and EndDoc, each enclosed by StartPage and EndPage. AbortDoc ends the
// job in place of EndDoc.
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, lpfn); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
  return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

// ---- Paths ------------------------------------------------------------------------------------

BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
// Drawing calls between BeginPath and EndPath are recorded instead of drawn. Filling, stroking or
// SelectClipPath then needs the closed path and uses it up, so to fill and outline the same shape
// call StrokeAndFillPath, not the two one after the other.
BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
BOOL CDC::SelectClipPath(int nMode) { return ::SelectClipPath(m_hDC, nMode); }

// ---- Window DCs -------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->m_hWnd) {
  // Attach refuses the null handle of a failed BeginPaint. The throw leaves the constructor
  // unfinished, so the destructor and its EndPaint do not run, and the base destructor finds no DC
  // to delete.
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already released the DC; Detach only makes the object forget it, or the base
  // destructor would pass it to DeleteDC.
  Detach();
}

// A null window gives the DC of the whole screen, as GetDC does for a null handle.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}
// Detach clears the handle while the argument is evaluated, so the DC is released once here and
// the base destructor has nothing left to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  // Unlike GetDC, this covers the caption and borders too, and its origin is the window's top left
  // corner, not that of the client area.
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
