#include "platform/xtp/CXTButtonTheme.h"

COLORREF CXTButtonTheme::GetFaceColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) const {
  if (!bEnabled) return ::GetSysColor(COLOR_BTNFACE);
  if (bPressed || bChecked) return ::GetSysColor(COLOR_3DLIGHT);
  return ::GetSysColor(bSelected ? COLOR_3DHILIGHT : COLOR_BTNFACE);
}

void CXTButtonTheme::DrawButtonBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) {
  if (pDC == nullptr || rc.IsRectEmpty()) return;
  pDC->FillSolidRect(rc, GetFaceColor(bSelected, bPressed, bEnabled, bChecked));
  const bool sunken = bEnabled && (bPressed || bChecked);
  pDC->Draw3dRect(rc, ::GetSysColor(sunken ? COLOR_3DSHADOW : COLOR_3DHILIGHT),
                  ::GetSysColor(sunken ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW));
  if (rc.Width() > 2 && rc.Height() > 2) {
    CRect inner = rc;
    inner.DeflateRect(1, 1);
    const COLORREF shade = ::GetSysColor(sunken ? COLOR_BTNFACE : COLOR_3DSHADOW);
    pDC->FillSolidRect(inner.left, inner.bottom - 1, inner.Width(), 1, shade);
    pDC->FillSolidRect(inner.right - 1, inner.top, 1, inner.Height(), shade);
  }
}
