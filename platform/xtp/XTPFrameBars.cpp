/*
 * Makes the command bars for a frame window, offers them each message ahead of the frame's
 * accelerators, and refreshes the floating ones at idle. Nothing is kept here between calls: the
 * pointer the first function returns is what the other two take, and both accept null.
 */
#include "platform/xtp/XTPFrameBars.h"

#include "platform/xtp/XTControls.h"

IMPLEMENT_DYNAMIC(CXTPEdit, CEdit)

CXTPCommandBars* XTPCreateFrameCommandBars(CWnd* pFrame, CRuntimeClass* pCommandBarsClass) {
  CRuntimeClass* cls = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CXTPCommandBars);
  // Checked before the object is made, so the static_cast below holds for whatever class the
  // caller named.
  if (!cls->IsDerivedFrom(RUNTIME_CLASS(CXTPCommandBars))) return nullptr;
  auto* bars = static_cast<CXTPCommandBars*>(cls->CreateObject());
  if (!bars) return nullptr;
  bars->SetSite(pFrame);
  bars->EnableDocking();
  return bars;
}

int XTPFrameTranslateForBars(HWND hFrame, CXTPCommandBars* pBars, MSG* pMsg) {
  // Escape ends customise mode, wherever the focus is.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && pBars && pBars->IsCustomizeMode()) {
    pBars->SetCustomizeMode(FALSE);
    return TRUE;
  }
  // Keys typed into a bar's edit or combo box are the box's: no accelerator takes them, except
  // Tab, Enter and Escape.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_TAB && pMsg->wParam != VK_RETURN &&
      pMsg->wParam != VK_ESCAPE) {
    // The climb starts at the focus window because the window that has the focus may be a child of
    // the marked control, as with the edit inside a combo box.
    for (HWND h = ::GetFocus(); h && h != hFrame; h = ::GetParent(h))
      if (::GetPropA(h, "XTPControl")) return FALSE;
    if (CWnd* focus = CWnd::FromHandlePermanent(::GetFocus()))
      if (focus->IsKindOf(RUNTIME_CLASS(CXTPEdit))) return FALSE;
  }
  if (pMsg->message == WM_SYSCHAR && pBars && pBars->GetMenuBar() && pBars->GetMenuBar()->IsVisible() &&
      pBars->GetMenuBar()->OpenByMnemonic(static_cast<UINT>(pMsg->wParam)))
    return TRUE;
  return -1;
}

void XTPFrameUpdateFloatingBars(CXTPCommandBars* pBars) {
  if (pBars == nullptr) return;
  for (int i = 0; i < pBars->GetCount(); ++i)
    if (CXTPToolBar* bar = pBars->GetAt(i);
        bar != nullptr && bar->GetPosition() == xtpBarFloating && bar->IsVisible() && bar->GetSafeHwnd() != nullptr)
      bar->OnUpdateCmdUI();
}
