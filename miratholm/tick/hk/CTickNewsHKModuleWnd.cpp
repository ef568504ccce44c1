#include "miratholm/tick/hk/CTickNewsHKModuleWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickNewsHKModuleWnd, CTickNewsWnd)

BEGIN_MESSAGE_MAP(CTickNewsHKModuleWnd, CTickNewsWnd)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

void CTickNewsHKModuleWnd::DrawFrame(CDC* dc) {
  if (!dc || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  CBrush frame(m_pScheme->GetColor(70));
  dc->FrameRect(&client, &frame);
}

void CTickNewsHKModuleWnd::OnDraw(CDC* dc) {
  CTickNewsWnd::OnDraw(dc);
  DrawFrame(dc);
}

void CTickNewsHKModuleWnd::DrawBackground(CDC* dc, int scale) {
  CTickNewsWnd::DrawBackground(dc, scale);
  DrawFrame(dc);
}

void CTickNewsHKModuleWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
