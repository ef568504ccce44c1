#include "miratholm/common/controls/CColorSwatchButton.h"

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

BEGIN_MESSAGE_MAP(CColorSwatchButton, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_GOX_COLOR_SELECTED, OnColorSelected)
END_MESSAGE_MAP()

void CColorSwatchButton::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
  rc.DeflateRect(1, 1);
  dc.FillSolidRect(&rc, m_crColor);
}

void CColorSwatchButton::OnLButtonDown(UINT nFlags, CPoint point) {
  OpenPopup();
  CWnd::OnLButtonDown(nFlags, point);
}

void CColorSwatchButton::OpenPopup() {
  COLORREF palette[64] = {};
  if (CColorScheme* scheme = GetPaintHost()->GetColorScheme(this)) scheme->LoadSymbolColors(64, palette, 0);
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  ClientToScreen(&rc);
  auto* popup = new CMyXTColorPopup(TRUE, 0);
  if (!popup->Create(rc, this, 64, palette, m_crColor, RGB(255, 0, 0))) {
    delete popup;
    return;
  }
  // A pop-up that would reach past the parent's right edge is moved left to end there.
  if (CWnd* parent = GetParent()) {
    CRect outer, shown;
    parent->GetWindowRect(&outer);
    popup->GetWindowRect(&shown);
    if (shown.right > outer.right)
      popup->SetWindowPos(nullptr, outer.right - shown.Width(), shown.top, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  popup->SetFocus();
}

LRESULT CColorSwatchButton::OnColorSelected(WPARAM wParam, LPARAM) {
  m_crColor = static_cast<COLORREF>(wParam);
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_SWATCH_COLOR_CHANGED, wParam, 0);
  Invalidate(TRUE);
  return 0;
}
