/*
 * Answers the documents' window questions by walking up from the view FindGoxView gives for the
 * document: view, child frame, MDI main frame, and the desktop interface reached through the child
 * frame. A missing link ends the walk with a neutral answer: NULL, 0, -1 or no action.
 */
#include "miratholm/docview/DocViewHost.h"

#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"

namespace {

// A view object can exist without its window, so the handle is tested before the parent frame is
// asked for. The cast gives NULL when the parent is another kind of frame.
CChildFrame* FrameOf(CgoxDoc* pDoc) {
  CgoxView* pView = FindGoxView(pDoc);
  return pView != nullptr && pView->m_hWnd != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
}

}  // namespace

CWnd* CDocViewHost::GetChildFrame(CgoxDoc* pDoc) { return FrameOf(pDoc); }

CWnd* CDocViewHost::GetMainFrame(CgoxDoc* pDoc) {
  CChildFrame* pFrame = FrameOf(pDoc);
  return pFrame != nullptr ? pFrame->GetMDIFrame() : nullptr;
}

CWnd* CDocViewHost::GetChildViewWnd(CgoxDoc* pDoc) {
  CgoxView* pView = FindGoxView(pDoc);
  // Does not go through FrameOf, so a view outside a child frame can still answer.
  return pView != nullptr ? pView->GetHostedWnd() : nullptr;
}

void CDocViewHost::NotifyViewsClosing(CgoxDoc* pDoc) {
  CgoxView* pView = FindGoxView(pDoc);
  if (CChildViewWnd* pChild = pView != nullptr ? pView->GetChildViewWnd() : nullptr) pChild->MarkClosing();
}

void CDocViewHost::UpdateFrameCounts(CgoxDoc* pDoc) {
  if (CChildFrame* pFrame = FrameOf(pDoc)) pFrame->UpdateTitle(FALSE);
}

void CDocViewHost::ShowDocumentDesktop(CgoxDoc* pDoc, BOOL bRedraw) {
  CChildFrame* pFrame = FrameOf(pDoc);
  if (pFrame != nullptr && pFrame->GetDesktopFrame() != nullptr)
    pFrame->GetDesktopFrame()->ActivateDesktop(pFrame->GetDesktopID(), bRedraw, TRUE);
}

int CDocViewHost::GetActiveDesktopID(CgoxDoc* pDoc) {
  CChildFrame* pFrame = FrameOf(pDoc);
  return pFrame != nullptr && pFrame->GetDesktopFrame() != nullptr ? pFrame->GetDesktopFrame()->GetActiveDesktopID()
                                                                    : -1;
}

int CDocViewHost::GetMainFrameMonitorWidth(CgoxDoc* pDoc) {
  CWnd* pMain = GetMainFrame(pDoc);
  if (pMain == nullptr || pMain->m_hWnd == nullptr) return 0;
  HMONITOR hMon = ::MonitorFromWindow(pMain->m_hWnd, MONITOR_DEFAULTTONEAREST);
  // GetMonitorInfo fails unless the structure's size is filled in first.
  MONITORINFO mi = {sizeof(mi)};
  if (hMon == nullptr || !::GetMonitorInfoA(hMon, &mi)) return 0;
  // The whole monitor, not its work area; the subtraction also holds left of the primary monitor:
  // from -1920 to 0 gives 1920.
  return mi.rcMonitor.right - mi.rcMonitor.left;
}
