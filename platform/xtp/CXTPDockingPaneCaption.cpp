// The docking panes' caption buttons: laid out from the caption's right end, and held down.
#include "platform/xtp/CXTPDockingPaneCaption.h"

std::vector<CXTPDockingPaneCaptionButton> LayOutCaptionButtons(const CRect& cap, const std::vector<UINT>& ids,
                                                               const std::function<BOOL(const CXTPDockingPaneCaptionButton&)>& visible,
                                                               UINT hot, UINT pushed, BOOL pushedOver,
                                                               const std::function<DWORD(UINT)>& state) {
  std::vector<CXTPDockingPaneCaptionButton> v;
  int right = cap.right - 2;
  for (UINT id : ids) {
    CXTPDockingPaneCaptionButton b;
    b.nID = id;
    b.rc = CRect(right - 15, cap.top + 2, right, cap.bottom - 2);
    if (state) b.dwState = state(id);
    if (!visible(b)) continue;
    b.bHighlighted = hot == id;
    b.bPushed = pushed == id && pushedOver;
    v.push_back(b);
    right -= 17;
  }
  return v;
}

BOOL CXTPDockingPaneButtonPress::Press(CWnd* pWnd, const std::vector<CXTPDockingPaneCaptionButton>& buttons, CPoint pt) {
  for (const CXTPDockingPaneCaptionButton& b : buttons)
    if (b.rc.PtInRect(pt)) {
      nID = b.nID;
      bOver = TRUE;
      pWnd->SetCapture();
      pWnd->Invalidate(FALSE);
      return TRUE;
    }
  return FALSE;
}

BOOL CXTPDockingPaneButtonPress::Move(CWnd* pWnd, const CRect& rcButton, CPoint pt) {
  if (!nID) return FALSE;
  const BOOL over = rcButton.PtInRect(pt);
  if (over != bOver) {
    bOver = over;
    pWnd->Invalidate(FALSE);
  }
  return TRUE;
}

BOOL CXTPDockingPaneButtonPress::Release(CWnd* pWnd, const CRect& rcButton, CPoint pt, UINT* pClicked) {
  *pClicked = 0;
  if (!nID) return FALSE;
  if (rcButton.PtInRect(pt)) *pClicked = nID;
  nID = 0;
  bOver = FALSE;
  if (::GetCapture() == pWnd->GetSafeHwnd()) ::ReleaseCapture();
  pWnd->Invalidate(FALSE);
  return TRUE;
}

void CXTPDockingPaneButtonPress::Cancel(CWnd* pWnd) {
  if (!nID) return;
  nID = 0;
  bOver = FALSE;
  pWnd->Invalidate(FALSE);
}
