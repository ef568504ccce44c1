#pragma once
// Which re-query broadcasts a trade desktop view answers.

#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/view/CViewTitleBase.h"

// Whether a re-query reaches the view: its own (wParam or lParam 0) always; another view's
// broadcast only of the view's kind, while the view is the shown tab, and with bTradeDesktopOnly
// only while its frame shows the trade desktop (a view outside a desktop frame hears it anywhere).
inline bool RequeryReaches(CViewTitleBase* pView, WPARAM wParam, LPARAM lParam, LPARAM nKind, bool bTradeDesktopOnly) {
  constexpr int kTradeDesktop = 3;
  if (wParam == 0 || lParam == 0) return true;
  if (pView->GetOwnerActiveTabWnd() != pView || reinterpret_cast<HWND>(wParam) == pView->GetSafeHwnd() || lParam != nKind)
    return false;
  if (!bTradeDesktopOnly) return true;
  IDesktopFrame* frame = FindDesktopFrame(pView);
  return frame == nullptr || frame->GetActiveDesktopID() == kTradeDesktop;
}
