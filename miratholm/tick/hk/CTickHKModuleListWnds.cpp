#include "miratholm/tick/hk/CTickHKModuleListWnds.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHKModuleDerivedWnd, CTickDerivedWnd)
IMPLEMENT_DYNCREATE(CTickHKModuleCompareWnd, CTickCompareWnd)

BEGIN_MESSAGE_MAP(CTickHKModuleDerivedWnd, CTickDerivedWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickHKModuleCompareWnd, CTickCompareWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

CWnd* FindModuleOwnerPane(CWnd* wnd) {
  for (; wnd; wnd = wnd->GetParent())
    if (dynamic_cast<CPaneWnd*>(wnd)) return wnd;
  return nullptr;
}

CWnd* CTickHKModuleDerivedWnd::GetOwnerWnd() { return FindModuleOwnerPane(GetOwnerPane()); }
CWnd* CTickHKModuleCompareWnd::GetOwnerWnd() { return FindModuleOwnerPane(GetOwnerPane()); }

void CTickHKModuleDerivedWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
void CTickHKModuleCompareWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickHKModuleDerivedWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickDerivedWnd::OnLButtonDown(flags, pt);
}

void CTickHKModuleCompareWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickCompareWnd::OnLButtonDown(flags, pt);
}
