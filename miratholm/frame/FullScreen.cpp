// Full-screen mode of the main frame and the bars that follow the active desktop's kind.
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "platform/user/monitor.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {
constexpr int kPageDesktopKind = 1;

// The full-screen toolbar's minimise, restore and close buttons: small glyph buttons in the
// caption-button look (the glyphs a window's caption shows, "0", "2" and "r" of the symbol
// font, drawn here as lines since no such font is installed), on the bar's button face.
class CGlyphButton : public CXTPControlButton {
 public:
  static constexpr int kWidth = 16, kHeight = 15;
  static constexpr DWORD kGlyphFlags = 0x1B;  // right-align, skip-focus, manual-update, not-movable

  CSize GetSize(CDC*) override { return CSize(kWidth, kHeight); }
  void Draw(CDC* pDC) override {
    CXTPCommandBar* bar = GetParent();
    CXTPPaintManager* pm = bar ? bar->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
    const CRect rc = GetRect();
    const int type = bar ? bar->GetType() : 0, position = bar ? bar->GetPosition() : 0;
    pm->DrawRectangle(pDC, rc, GetSelected(), GetPressed(), GetEnabled(), GetChecked(), FALSE, type, position);
    const COLORREF ink = pm->GetRectangleTextColor(GetSelected(), GetPressed(), GetEnabled(), GetChecked(), FALSE, type,
                                                   position);
    // The glyph is 8 x 7 pixels, centred.
    const int x = rc.left + (rc.Width() - 8) / 2, y = rc.top + (rc.Height() - 7) / 2;
    const CString glyph = GetCaption();
    if (glyph == "0") {  // minimise: a thick bar at the foot
      pDC->FillSolidRect(x + 1, y + 5, 6, 2, ink);
    } else if (glyph == "2") {  // restore: a window behind a window
      pDC->FillSolidRect(x + 2, y, 6, 2, ink);
      pDC->FillSolidRect(x + 7, y, 1, 5, ink);
      pDC->FillSolidRect(x, y + 2, 6, 2, ink);
      pDC->FillSolidRect(x, y + 2, 1, 5, ink);
      pDC->FillSolidRect(x + 5, y + 2, 1, 5, ink);
      pDC->FillSolidRect(x, y + 6, 6, 1, ink);
    } else if (glyph == "r") {  // close: a cross, two pixels thick
      for (int i = 0; i < 7; ++i) {
        pDC->FillSolidRect(x + i, y + i, 2, 1, ink);
        pDC->FillSolidRect(x + 6 - i, y + i, 2, 1, ink);
      }
    }
  }
};

}  // namespace

BOOL CMainFrame::CreateFullScreenToolBar() {
  auto* bar = static_cast<CFullScreenToolBar*>(GetCommandBars()->Add(ACP("全螢幕"), xtpBarFloating, RUNTIME_CLASS(CFullScreenToolBar)));
  if (!bar) return FALSE;
  bar->SetBarID(kIdFullScreenToolBar);
  // Full screen hides the menu bar: the delivered top menus go with the window buttons.
  // The window buttons follow as the bar's own content.
  if (!bar->LoadButtons({5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5039})) return FALSE;
  bar->SetVisible(FALSE);
  return TRUE;
}

// After the loaded buttons: the minimise, restore and close buttons at the bar's right end (the
// ones of an earlier load go first, so the bar holds each once).
void CFullScreenToolBar::RemoveGroupPlaceholders() {
  CGoxToolBar::RemoveGroupPlaceholders();
  CXTPControls* controls = GetControls();
  if (controls == nullptr) return;
  const struct {
    UINT id;
    const char* glyph;
    const char* tip;
  } buttons[] = {{kCmdFullScreenMinimize, "0", "最小化"}, {kCmdFullScreenLeave, "2", "還原"}, {kCmdFullScreenClose, "r", "關閉"}};
  for (const auto& b : buttons) {
    while (CXTPControl* old = controls->FindControl(static_cast<int>(b.id))) controls->Remove(old);
    auto* control = new CGlyphButton;
    control->SetID(static_cast<int>(b.id));
    control->SetCaption(b.glyph);
    control->SetTooltip(ACP(b.tip));
    control->SetFlags(CGlyphButton::kGlyphFlags);
    controls->Add(control, static_cast<int>(b.id));
  }
}

CXTPToolBar* CMainFrame::GetFullScreenToolBar() const {
  return GetCommandBars() ? GetCommandBars()->GetToolBar(kIdFullScreenToolBar) : nullptr;
}

void CMainFrame::RememberShownBars() {
  // Only a page desktop's bars are the user's layout; other desktops show their own.
  if (m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) != kPageDesktopKind &&
      m_nActiveDesktop >= 0)
    return;
  KeepShownBars(m_barState);
}

void CMainFrame::RestoreShownBars() { GiveBackShownBars(m_barState); }

void CMainFrame::HideStatusBar() {
  if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.ShowWindow(SW_HIDE);
}

void CMainFrame::RestoreStatusBar() {
  if (m_wndStatusBar.GetSafeHwnd() && m_bStatusBarVisible) m_wndStatusBar.ShowWindow(SW_SHOW);
}

void CMainFrame::SetDesktopViewEdge(int nDesktop, BOOL bEdge) {
  // An id no child frame carries stands for every desktop, as -1 does.
  bool known = false;
  for (CChildFrame* frame : m_desktopFrames)
    if (frame && frame->GetSafeHwnd() && frame->GetDesktopID() == nDesktop) known = true;
  for (CChildFrame* frame : m_desktopFrames) {
    if (!frame || !frame->GetSafeHwnd() || (known && frame->GetDesktopID() != nDesktop)) continue;
    // The desktop's own view, which fills the child frame; on the trade desktop the active view
    // is the shown tab's, inside it.
    CView* view = frame->GetGoxView();
    if (view == nullptr) view = frame->GetActiveView();
    if (!view || !view->GetSafeHwnd()) continue;
    view->ModifyStyleEx(bEdge ? 0 : WS_EX_CLIENTEDGE, bEdge ? WS_EX_CLIENTEDGE : 0, SWP_FRAMECHANGED);
    view->Invalidate();
  }
}

// The bar takes the place of the window's own caption buttons, the monitor's top right corner,
// off the page's first columns; where the user has moved it since, it stays while it is on the
// frame's monitor.
void CMainFrame::PlaceFullScreenToolBar(CXTPToolBar* bar) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info)) return;
  const CRect monitor(info.rcMonitor);
  const HWND h = bar->GetSafeHwnd();
  CRect now;
  if (h != nullptr) ::GetWindowRect(h, &now);
  if (m_bFullScreenBarPlaced && h != nullptr && monitor.PtInRect(now.TopLeft())) return;
  const CPoint at(monitor.right - (h != nullptr ? now.Width() : 0), monitor.top);
  bar->m_ptFloat = at;
  if (h != nullptr) ::SetWindowPos(h, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_bFullScreenBarPlaced = TRUE;
}

void CMainFrame::SetFullScreenMode(int nMode) {
  if (nMode < 0 || nMode > 2 || nMode == m_nFullScreenMode || !m_hWnd) return;
  const int old = m_nFullScreenMode;
  m_nFullScreenMode = nMode;
  CXTPCommandBars* bars = GetCommandBars();
  CXTPToolBar* fullBar = GetFullScreenToolBar();
  DropPageZoom();
  // The floating symbol-entry bar has no place over a full-screen page nor over the one it left.
  if (CXTPToolBar* floating = GetToolBarSlot(5))
    if (floating->GetSafeHwnd()) floating->SetVisible(FALSE);
  if (nMode != 0) {
    SendMessage(WM_SETREDRAW, FALSE);
    if (old == 0) RememberShownBars();
    m_fullScreenPlacement.length = sizeof(WINDOWPLACEMENT);
    // From full screen to full screen the placement to go back to stays the one before both.
    if (old == 0) GetWindowPlacement(&m_fullScreenPlacement);
    if (old == 0 && IsZoomed()) {
      for (int i = 0; bars && i < bars->GetCount(); ++i) {
        CXTPToolBar* bar = bars->GetAt(i);
        if (bar && bar != fullBar && bar->GetPosition() == xtpBarFloating) bar->SetVisible(FALSE);
      }
      ShowWindow(SW_RESTORE);
    }
    for (int i = 0; bars && i < bars->GetCount(); ++i) {
      CXTPToolBar* bar = bars->GetAt(i);
      if (bar && bar != fullBar) bar->SetVisible(FALSE);
    }
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(0, WS_EX_MDICHILD);
    SetDesktopViewEdge(-1, FALSE);
    if (fullBar) {
      // Its top menus named as delivered before it takes its place by its width.
      if (nMode == 1) fullBar->OnUpdateCmdUI();
      fullBar->SetVisible(nMode == 1);
    }
    ShowWindow(SW_SHOWMAXIMIZED);
    if (fullBar && nMode == 1) PlaceFullScreenToolBar(fullBar);
    HideStatusBar();
    SendMessage(WM_SETREDRAW, TRUE);
  } else {
    if (fullBar) fullBar->SetVisible(FALSE);
    if (bars && bars->GetMenuBar()) bars->GetMenuBar()->SetVisible(TRUE);
    RestoreShownBars();
    ModifyStyle(0, WS_CAPTION | WS_THICKFRAME, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_MDICHILD, 0);
    SetDesktopViewEdge(-1, TRUE);
    if (m_fullScreenPlacement.length == sizeof(WINDOWPLACEMENT)) {
      // Full screen maximised the window without its borders, and a maximised placement leaves a
      // maximised window where it stands: it comes down first, so that the placement maximises it
      // again with its borders off the screen.
      if (IsZoomed()) ShowWindow(SW_RESTORE);
      SetWindowPlacement(&m_fullScreenPlacement);
    }
    RestoreStatusBar();
  }
  BringWindowToTop();
  SetFocus();
  RecalcLayout();
  // Above the frame's other owned windows (the help pane may float at the same corner).
  if (fullBar && nMode == 1 && fullBar->GetSafeHwnd())
    ::SetWindowPos(fullBar->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrame::SwitchDesktopBars(int nDesktopId, BOOL bRecalc) {
  if (!m_wndStatusBar.GetSafeHwnd()) return;
  const int oldKind = m_wndStatusBar.GetDesktopKind(m_nActiveDesktop);
  const int newKind = m_wndStatusBar.GetDesktopKind(nDesktopId);
  if (oldKind == newKind) return;
  SetFullScreenMode(0);
  DropPageZoom();
  if (newKind == kPageDesktopKind) {
    // Whatever layout is shown (also one left for the trade desktop in between) gives back the
    // page desktops' bars.
    if (m_nDesktopLayout == 2) SetMatchReportBars(kPageDesktopKind);
    else if (m_nDesktopLayout >= 4 && m_nDesktopLayout <= 6) SetHtmlBarLayout(kPageDesktopKind);
  } else if (newKind == 2 && oldKind != 3) {
    // From the trade desktop the report bars come once it has given the page bars back.
    SetMatchReportBars(2);
  } else if (newKind >= 4 && newKind <= 6) {
    SetHtmlBarLayout(newKind);
  }
  if (bRecalc) RecalcLayout();
}

void CMainFrame::DropPageZoom() {
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  if (page != nullptr && page->IsZoomed()) page->ToggleZoom();
}

BOOL CMainFrame::CanSwitchFullScreen() const {
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  if (view && view->IsInPrintPreview()) return FALSE;
  return !m_wndStatusBar.GetSafeHwnd() || m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) == kPageDesktopKind;
}

void CMainFrame::OnFullScreen() {
  if (CanSwitchFullScreen()) SetFullScreenMode(m_nFullScreenMode == 1 ? 0 : 1);
}

void CMainFrame::OnFullScreenNoToolBar() {
  if (!CanSwitchFullScreen()) return;
  SetFullScreenMode(m_nFullScreenMode == 2 ? 0 : 2);
  HideAlertBar();
}

void CMainFrame::OnFullScreenToolBarCommand(UINT nID) {
  if (m_nFullScreenMode != 1) return;
  if (nID == kCmdFullScreenMinimize) ShowWindow(SW_MINIMIZE);
  else if (nID == kCmdFullScreenLeave) SetFullScreenMode(0);
  else if (nID == kCmdFullScreenClose) PostMessage(WM_CLOSE);
}
