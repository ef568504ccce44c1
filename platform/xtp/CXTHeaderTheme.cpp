/*
 * Paints the parts of a header with system colours, keeping no state between calls; text uses
 * whatever font the caller has selected into the DC.
 */
#include "platform/xtp/CXTHeaderTheme.h"

#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"

void CXTHeaderTheme::DrawBackground(CDC* pDC, const CRect& rcHeader) {
  pDC->FillSolidRect(rcHeader, ::GetSysColor(COLOR_BTNFACE));
}

void CXTHeaderTheme::DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat) {
  CRect text = rcItem;
  text.DeflateRect(6, 0);
  // Right alignment is tested first, and a format with neither flag is drawn left.
  const UINT align = (nFormat & HDF_RIGHT) ? DT_RIGHT : (nFormat & HDF_CENTER) ? DT_CENTER : DT_LEFT;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  pDC->DrawText(strCaption, text, align | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CXTHeaderTheme::DrawDivider(CDC* pDC, const CRect& rcItem) {
  pDC->FillSolidRect(rcItem.right - 1, rcItem.top + 2, 1, rcItem.Height() - 4, ::GetSysColor(COLOR_3DSHADOW));
}

void CXTHeaderTheme::DrawSortArrow(CDC* pDC, const CRect& rcItem, BOOL bAscending) {
  const int cx = rcItem.right - 10, cy = rcItem.top + rcItem.Height() / 2;
  for (int i = 0; i < 4; ++i) {
    // Row i is 2 * i + 1 pixels wide: 1, 3, 5, 7. Ascending puts the narrow row on top at cy - 2,
    // descending puts it at the bottom at cy + 1, so both fill the same four lines.
    const int y = bAscending ? cy - 2 + i : cy + 1 - i;
    pDC->FillSolidRect(cx - i, y, 2 * i + 1, 1, ::GetSysColor(COLOR_3DSHADOW));
  }
}
