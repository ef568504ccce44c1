/*
 * Remembers which window has the frame skin and which paint manager it follows, and makes that
 * window recalculate its frame on each change.
 */
#include "platform/xtp/CXTPOffice2007FrameHook.h"

#include "platform/xtp/CXTPPaintManager.h"

CXTPOffice2007FrameHook::CXTPOffice2007FrameHook() = default;

CXTPOffice2007FrameHook::~CXTPOffice2007FrameHook() = default;

void CXTPOffice2007FrameHook::EnableOffice2007Frame(CWnd* pSite, CXTPPaintManager* pPaintManager) {
  // Read before m_hSite is overwritten, and null if the old window is already gone.
  HWND old = GetSite() ? m_hSite : nullptr;
  m_hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  m_pPaintManager = m_hSite ? pPaintManager : nullptr;
  // The frame left behind and the one served both show their frames anew.
  if (old && old != m_hSite)
    ::SetWindowPos(old, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawFrame();
}

CWnd* CXTPOffice2007FrameHook::GetSite() const {
  // Keeping the handle rather than a CWnd pointer lets a destroyed window be noticed.
  return m_hSite && ::IsWindow(m_hSite) ? CWnd::FromHandle(m_hSite) : nullptr;
}

CXTPPaintManager* CXTPOffice2007FrameHook::GetPaintManager() const {
  // Asked anew each time, so a change of theme is followed.
  return m_pPaintManager ? m_pPaintManager : CXTPPaintManager::XTPPaintManager();
}

void CXTPOffice2007FrameHook::RedrawFrame() {
  if (!GetSite()) return;
  ::SetWindowPos(m_hSite, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
