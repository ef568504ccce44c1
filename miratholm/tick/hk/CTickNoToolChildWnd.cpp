#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickNoToolChildWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickNoToolChildWnd, CTickChildWnd)
  ON_MESSAGE(0x607, OnToolBroadcast)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CTickNoToolChildWnd::IsPaneReady() {
  CTickPaneWnd* pane = FindTickPane();
  return pane && pane->IsPaneReady();
}

void CTickNoToolChildWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickNoToolChildWnd::DrawOpenFrame(CDC* dc, const RECT& rc) {
  if (!dc || !m_pScheme) return;
  const COLORREF c = m_pScheme->GetColor(70);
  CPen thin(PS_SOLID, 1, c), thick(PS_SOLID, 2, c);
  CPen* old = dc->SelectObject(&thick);
  dc->MoveTo(rc.left, rc.bottom);
  dc->LineTo(rc.left, rc.top);
  dc->SelectObject(&thin);
  dc->LineTo(rc.right, rc.top);
  dc->SelectObject(&thick);
  dc->LineTo(rc.right, rc.bottom);
  dc->SelectObject(old);
}
