/*
 * Lets the base news window paint and lay out its headlines, then draws a frame along the client
 * edge and shifts the grid inward to leave room for it.
 */
#include "miratholm/tick/hk/CTickNewsHKModuleWnd.h"

#include <algorithm>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/tick/child/CTickNewsHeadlineGrid.h"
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

// The frame is drawn after the base class, whose painting could otherwise cover it.
void CTickNewsHKModuleWnd::OnDraw(CDC* dc) {
  CTickNewsWnd::OnDraw(dc);
  DrawFrame(dc);
}

void CTickNewsHKModuleWnd::DrawBackground(CDC* dc, int scale) {
  CTickNewsWnd::DrawBackground(dc, scale);
  DrawFrame(dc);
}

void CTickNewsHKModuleWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

int CTickNewsHKModuleWnd::LayoutGrid(int cx, int cy) {
  const int width = CTickNewsWnd::LayoutGrid(cx, cy);
  CTickNewsHeadlineGridWnd* grid = GetGrid();
  // For a width of 200 and a height of 100 the grid gets 199 by 98 at (1, 1). The clamp to 0 keeps
  // a tiny window from producing negative sizes.
  if (grid && grid->m_hWnd) grid->MoveWindow(1, 1, std::max(0, width - 1), std::max(0, cy - 2), TRUE);
  return width;
}

void CTickNewsHKModuleWnd::SetColumnWidths(int width) {
  // A negative width stands for the current client width.
  if (width < 0) {
    RECT rc;
    GetClientRect(&rc);
    width = rc.right;
  }
  CTickNewsWnd::SetColumnWidths(width - 1);
}
