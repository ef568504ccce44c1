#include "miratholm/panes/strategy/CTransparentButton.h"

#include "miratholm/trade/CViewBase.h"
#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CTransparentButton, CButton)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CTransparentButton::CTransparentButton()
    : m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_clrBack(::GetSysColor(COLOR_BTNFACE)),
      m_clrDisabledText(::GetSysColor(COLOR_GRAYTEXT)),
      m_clrDisabledBack(::GetSysColor(COLOR_BTNFACE)) {}

HBRUSH CTransparentButton::CtlColor(CDC* pDC, UINT) {
  const BOOL enabled = IsWindowEnabled();
  // Children paint into their top-level's surface and the view clips them out of its own
  // painting: the view's background is drawn here, under the button, as the view draws it.
  if (auto* view = dynamic_cast<CViewBase*>(GetParent())) {
    CRect at;
    GetWindowRect(&at);
    view->ScreenToClient(&at);
    CRect client;
    view->GetClientRect(&client);
    view->ExcludeFooter(client);
    const CPoint origin = pDC->SetViewportOrg(-at.left, -at.top);
    view->PaintBackground(pDC, client);
    pDC->SetViewportOrg(origin);
  }
  pDC->SetTextColor(enabled ? m_clrText : m_clrDisabledText);
  pDC->SetBkColor(enabled ? m_clrBack : m_clrDisabledBack);
  pDC->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
