/*
 * Paints the background and the captions of a list header on the device context it is handed,
 * keeping nothing between calls.
 */
#include "miratholm/trade/grid/CListHeaderTheme.h"

#include "miratholm/trade/grid/TradeColors.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/XTPDrawHelpers.h"

void CListHeaderTheme::DrawBackground(CDC* pDC, const CRect& rcHeader) {
  CXTPDrawHelpers::GradientFill(pDC, rcHeader, GetColor(21), GetColor(31), FALSE);
  // The gradient covers the whole rectangle, so both edge lines have to be drawn after it.
  pDC->FillSolidRect(rcHeader.left, rcHeader.top, rcHeader.Width(), 1, ::GetSysColor(COLOR_WINDOWFRAME));
  pDC->FillSolidRect(rcHeader.left, rcHeader.bottom - 1, rcHeader.Width(), 1, GetColor(34));
}

void CListHeaderTheme::DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat) {
  CRect text = rcItem;
  text.DeflateRect(12, 0);
  // Left alignment is the value zero and has no bit to test, so it is what remains once right and
  // centre are ruled out.
  const UINT align = (nFormat & HDF_RIGHT) ? DT_RIGHT : (nFormat & HDF_CENTER) ? DT_CENTER : DT_LEFT;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  pDC->DrawText(strCaption, text, align | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}
