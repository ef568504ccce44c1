/*
 * Loads the right-click menu afresh for each request and fills a toolbar's expand pop-up with
 * clones of its wrapped controls. ContextMenu shows what LoadContextMenu left in its local CMenu,
 * then destroys it.
 */
#include "miratholm/frame/BarsMgr.h"

#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/user/menu.h"

IMPLEMENT_DYNCREATE(CGoxBarsMgr, CXTPCommandBars)

namespace {

constexpr UINT kBarsMenu = 10;
constexpr UINT kBarsMenuDisplayMode1 = 21;

}  // namespace

BOOL CGoxBarsMgr::LoadContextMenu(CMenu& menu) const {
  // With a site that is no CMainFrame, or a status bar without a window, the desktop check is
  // skipped and a menu still loads.
  if (auto* frame = dynamic_cast<CMainFrame*>(GetSite())) {
    CMainStatusBar* bar = frame->GetMainStatusBar();
    if (bar && bar->GetSafeHwnd() && bar->GetDesktopKind(frame->GetActiveDesktopID()) == 3) return FALSE;
  }
  const UINT id = VIdevUvadAzo::SessionDisplayMode() == 1 ? kBarsMenuDisplayMode1 : kBarsMenu;
  if (!menu.Attach(UserLoadResourceMenu(id))) return FALSE;
  CMenu* popup = menu.GetSubMenu(0);
  // Destroyed here so that FALSE leaves no loaded menu with the caller.
  if (!popup) {
    menu.DestroyMenu();
    return FALSE;
  }
  if (!IsFeatureAllowed(14)) {
    popup->DeleteMenu(kCmdMatchReportBar, MF_BYCOMMAND);
    popup->DeleteMenu(kCmdMatchReportSettings, MF_BYCOMMAND);
  }
  return TRUE;
}

void CGoxBarsMgr::FillExpandBar(CXTPToolBar* pToolBar, CXTPPopupBar* pExpandBar) {
  if (!pToolBar || !pExpandBar) return;
  if (pToolBar->IsTextBelowIcons()) pExpandBar->ShowTextBelowIcons(TRUE);
  for (int i = 0; i < pToolBar->GetControlCount(); ++i) {
    CXTPControl* c = pToolBar->GetControl(i);
    // An exact comparison: a control whose flags hold anything besides xtpHideWrap is not copied.
    if (c->GetHideFlags() != xtpHideWrap) continue;
    CXTPControl* clone = pExpandBar->GetControls()->AddClone(c);
    if (!clone) continue;
    clone->SetHideFlags(0);
    clone->SetBeginGroup(FALSE);
  }
}

void CGoxBarsMgr::ContextMenu(CXTPToolBar*, CPoint point) {
  CWnd* site = GetSite();
  CMenu menu;
  if (!site || !site->GetSafeHwnd() || !LoadContextMenu(menu)) return;
  // The submenu exists here, since LoadContextMenu returns TRUE only with one.
  CXTPCommandBars::TrackPopupMenu(menu.GetSubMenu(0), 0, point.x, point.y, site);
  menu.DestroyMenu();
}
