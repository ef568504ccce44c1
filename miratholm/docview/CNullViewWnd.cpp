#include "miratholm/docview/CNullViewWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CNullViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CNullViewWnd, CChildViewWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The whole client is painted on every paint, so erasing first would only flicker.
BOOL CNullViewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CNullViewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The scheme is asked at every paint: a change of colour style shows at the next one.
  CColorScheme* pScheme = GetPaintHost()->GetColorScheme(this);
  dc.FillSolidRect(&rc, pScheme != nullptr ? pScheme->GetColor(20) : ::GetSysColor(COLOR_WINDOW));
}
