// The status bar's trade-pane switch (pane 5068) and the status bar's operations on it.
#include <algorithm>

#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "platform/win32/codepage.h"

namespace {

// Reads the window's text first and writes only on a difference, so refreshes that change nothing
// do not set the text again. A null or windowless control is skipped, which lets UpdateCaptions
// pass a button that was not created.
void SetTextIfChanged(CWnd* w, const CString& text) {
  if (w == nullptr || !w->GetSafeHwnd()) return;
  CString now;
  w->GetWindowText(now);
  if (now != text) w->SetWindowText(text);
}

// Enabled, not visible, is the mark that a button takes part in the layout: CalcWidth and OnSize
// both go by it.
BOOL IsEnabledButton(const std::unique_ptr<CXTButton>& b) { return b && b->GetSafeHwnd() && b->IsWindowEnabled(); }

}  // namespace

BEGIN_MESSAGE_MAP(CTradePaneSwitchWnd, CXTPStatusBarPaneWnd)
  ON_WM_SIZE()
  ON_COMMAND(kCmdChooseTradePane, OnChooser)
  ON_COMMAND(kCmdToggleTradePane, OnTradeButton)
  ON_COMMAND(kCmdToggleReportPane, OnReportButton)
END_MESSAGE_MAP()

CTradePaneSwitchWnd::~CTradePaneSwitchWnd() {
  DestroyButtons();
  if (GetSafeHwnd()) DestroyWindow();
}

// The switch's own window must exist before this call. A failure part way leaves the indicator and
// some buttons behind; CreateTradePaneSwitch then drops the object and removes the indicator.
BOOL CTradePaneSwitchWnd::CreateButtons(CXTPStatusBar* pBar, int nIndex, CTradePaneMgr* pMgr) {
  if (pBar == nullptr || !GetSafeHwnd()) return FALSE;
  m_pMgr = pMgr;
  int reports = 0;
  const int trades = pMgr != nullptr ? pMgr->CountTradePanes(&reports) : 0;
  CXTPStatusBarPane* pane = pBar->AddIndicator(kIdTradePaneSwitch, nIndex);
  if (pane == nullptr) return FALSE;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_VCENTER;
  // Buttons start with an empty rectangle and get their bounds in OnSize. One without a pane is
  // still created, but disabled and hidden, so it adds nothing to the width and can be enabled
  // later.
  auto make = [&](std::unique_ptr<CXTButton>& b, UINT id, BOOL enabled) {
    b = std::make_unique<CXTButton>();
    if (!b->Create("", style, CRect(0, 0, 0, 0), this, id)) return FALSE;
    b->SetFontEx(pBar->GetFont());
    b->EnableWindow(enabled);
    b->ShowWindow(enabled ? SW_SHOW : SW_HIDE);
    return TRUE;
  };
  // With a single trade pane there is nothing to choose, so m_pChooser stays null and OnSize takes
  // its layout without a chooser.
  if (trades > 1 && !make(m_pChooser, kCmdChooseTradePane, TRUE)) return FALSE;
  if (!make(m_pTrade, kCmdToggleTradePane, trades > 0)) return FALSE;
  if (!make(m_pReport, kCmdToggleReportPane, reports > 0)) return FALSE;
  // Measured after the buttons have their enabled state, since only enabled ones count. The call
  // also stores the widths OnSize divides the room by.
  pane->SetWidth(CalcWidth(pBar, FALSE));
  pane->SetText("");
  pane->SetChild(this);
  UpdateCaptions(TRUE, FALSE, FALSE);
  UpdateCaptions(TRUE, FALSE, TRUE);
  return TRUE;
}

// May run twice: DestroyTradePaneSwitch calls it and the destructor calls it again, finding null
// pointers.
void CTradePaneSwitchWnd::DestroyButtons() {
  for (std::unique_ptr<CXTButton>* b : {&m_pReport, &m_pTrade, &m_pChooser}) {
    if (*b && (*b)->GetSafeHwnd()) (*b)->DestroyWindow();
    b->reset();
  }
}

// Measures sample texts in the bar's font, so the width does not vary with the captions. With a
// button of 60 and a chooser of 80, bAll gives 200; with only the trade and report buttons enabled
// the result is 120. Without a bar window it returns 0 and leaves the stored widths alone.
int CTradePaneSwitchWnd::CalcWidth(CXTPStatusBar* pBar, BOOL bAll) const {
  CXTPStatusBar* bar = pBar != nullptr ? pBar : GetStatusBar();
  if (bar == nullptr || !bar->GetSafeHwnd()) return 0;
  CClientDC dc(bar);
  CFont* old = dc.SelectObject(bar->GetFont());
  const int button = dc.GetTextExtent(CString(ACP("國國國 國國國"))).cx + 8;
  const int chooser = dc.GetTextExtent(CString(ACP("國國國國國 ▼國"))).cx + 8;
  // The bar's font has to be out of the device context before that is released.
  dc.SelectObject(old);
  auto* self = const_cast<CTradePaneSwitchWnd*>(this);
  self->m_nTradeWidth = self->m_nReportWidth = button;
  self->m_nChooserWidth = chooser;
  if (bAll) return button * 2 + chooser;
  int width = 0;
  if (IsEnabledButton(m_pChooser)) width += chooser;
  if (IsEnabledButton(m_pTrade)) width += button;
  if (IsEnabledButton(m_pReport)) width += button;
  return width;
}

void CTradePaneSwitchWnd::OnSize(UINT nType, int cx, int cy) {
  CXTPStatusBarPaneWnd::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0) return;
  const BOOL trade = IsEnabledButton(m_pTrade), report = IsEnabledButton(m_pReport);
  // A width of zero or less collapses the button to an empty rectangle, height included.
  auto place = [cy](const std::unique_ptr<CXTButton>& b, int x, int w) {
    if (b && b->GetSafeHwnd()) b->MoveWindow(x, 0, std::max(0, w), w > 0 ? cy : 0);
  };
  if (m_pChooser && m_pChooser->GetSafeHwnd()) {
    if (trade) {
      // With cx 200 and both button widths 60, the chooser takes 0 to 79, the trade button starts
      // at 80 with width 59 and the report button at 140 with width 60, leaving one pixel between
      // neighbours.
      place(m_pChooser, 0, cx - m_nReportWidth - m_nTradeWidth - 1);
      place(m_pTrade, cx - m_nReportWidth - m_nTradeWidth, m_nTradeWidth - 1);
      place(m_pReport, cx - m_nReportWidth, m_nReportWidth);
    } else {
      place(m_pReport, 0, m_nReportWidth);
    }
    return;
  }
  if (trade && report) {
    place(m_pTrade, 0, cx - m_nReportWidth - 1);
    place(m_pReport, cx - m_nReportWidth, m_nReportWidth);
  } else if (trade) {
    place(m_pTrade, 0, m_nTradeWidth);
    // The disabled button is collapsed so that it does not keep its old place under the other one.
    place(m_pReport, 0, 0);
  } else if (report) {
    place(m_pTrade, 0, 0);
    place(m_pReport, 0, m_nReportWidth);
  }
}

void CTradePaneSwitchWnd::UpdateCaptions(BOOL bHidden, BOOL /*bFromIdle*/, BOOL bReportPane) {
  // The loaded text is itself the format string, so it may hold one %s and no other placeholder.
  // If it is empty the caption is the bare title.
  const CString format = LoadTradePaneText(bHidden ? kIdsPaneHiddenCaption : kIdsPaneShownCaption);
  CString caption;
  caption.Format(format.IsEmpty() ? CString("%s") : format, LoadTradePaneText(bReportPane ? kIdsTradeReportTitle : kIdsTradePaneTitle).GetString());
  SetTextIfChanged(bReportPane ? m_pReport.get() : m_pTrade.get(), caption);
  if (m_pChooser && m_pChooser->GetSafeHwnd() && m_pMgr != nullptr)
    if (const CTradePane* current = m_pMgr->FindTradePane(-1)) {
      CString chooser;
      chooser.Format(ACP(" %s ▼ "), m_pMgr->GetTradePaneTitle(current).GetString());
      SetTextIfChanged(m_pChooser.get(), chooser);
    }
}

// UpdateCaptions takes "hidden", hence the negated shown state. A pane that does not exist leaves
// its button's caption as it was.
void CTradePaneSwitchWnd::RefreshCaptions() {
  if (m_pMgr == nullptr) return;
  if (m_pMgr->FindTradePane(-1) != nullptr) UpdateCaptions(!m_pMgr->IsTradePaneShown(-1), TRUE, FALSE);
  if (m_pMgr->FindPane(kIdTradeReportPane) != nullptr) UpdateCaptions(!m_pMgr->IsTradePaneShown(kIdTradeReportPane), TRUE, TRUE);
}

// The caller must have checked the manager and the pane. bHide wins over bShow; with neither, an
// open pane closes and a closed one shows.
void CTradePaneSwitchWnd::ShowFloatingTradePane(CXTPDockingPane* pPane, BOOL bHide, BOOL bShow) {
  // A floating pane stays where it floats: only its frame hides or shows.
  if (auto* trade = dynamic_cast<CTradePane*>(pPane); trade != nullptr && trade->ShowFloatingFrame(bHide, bShow)) return;
  if (bHide || (!bShow && !pPane->IsClosed())) m_pMgr->ClosePane(pPane);
  else m_pMgr->ShowPane(pPane);
}

// nFlags: 0 toggles, 1 hides, 2 shows, 4 only asks. pHidden receives the state before any change
// and is left untouched when the manager or the pane is missing.
void CTradePaneSwitchWnd::ShowDockedPane(int nFlags, BOOL bReportPane, BOOL* pHidden) {
  if (m_pMgr == nullptr) return;
  CXTPDockingPane* pane = bReportPane ? m_pMgr->FindPane(kIdTradeReportPane) : m_pMgr->FindTradePane(-1);
  if (pane == nullptr) return;
  const int side = bReportPane ? m_pMgr->GetReportDirection() : m_pMgr->GetOrderDirection();
  if (pane->IsFloating() && !pane->IsClosed()) {
    if (pHidden != nullptr) *pHidden = FALSE;
    if (nFlags != 4) ShowFloatingTradePane(pane, nFlags & 1, nFlags & 2);
    RefreshCaptions();
    return;
  }
  // A pane pinned away counts as hidden without being closed, so a toggle brings it back instead
  // of closing it.
  const BOOL hidden = !m_pMgr->IsTradePaneShown(pane);
  if (pHidden != nullptr) *pHidden = hidden;
  if (nFlags == 4) return;
  if (nFlags & 1) {
    if (!pane->IsClosed()) m_pMgr->ClosePane(pane);
  } else if (!hidden && !(nFlags & 2)) {
    m_pMgr->ClosePane(pane);
  } else if (hidden) {
    auto* trade = dynamic_cast<CTradePane*>(pane);
    // Showing in place is only for a pane that is not pinned away; the others are docked anew at
    // their side.
    if (trade != nullptr && trade->m_bShowInPlace && !pane->IsHidden()) m_pMgr->ShowPane(pane);
    else m_pMgr->DockTradePane(pane, side);
    // Posted, not sent, so the report window lays itself out only after this call has finished
    // docking.
    if (CXTPDockingPane* report = m_pMgr->FindPane(kIdTradeReportPane))
      if (CWnd* w = report->GetChild(); w != nullptr && w->GetSafeHwnd()) w->PostMessage(kMsgTradeReportLayout, static_cast<WPARAM>(m_pMgr->GetReportDirection()), 0);
  }
  RefreshCaptions();
}

void CTradePaneSwitchWnd::OnChooser() {
  if (m_pMgr == nullptr || !m_pChooser || !m_pChooser->GetSafeHwnd()) return;
  CRect rc;
  m_pChooser->GetWindowRect(&rc);
  if (CXTPStatusBar* bar = GetStatusBar()) bar->SetWindowText(LoadTradePaneText(kIdsTradePaneChooser));
  ChoosePane(m_pMgr->PopupTradePaneMenu(this, CPoint(rc.right, rc.bottom)));
}

void CTradePaneSwitchWnd::ChoosePane(int nId) {
  if (m_pMgr == nullptr || nId <= 0) return;
  if (nId != m_pMgr->GetActivePaneId() && m_pMgr->FindTradePane(nId) != nullptr) {
    // Must come before the activation: -1 names the active pane, which afterwards is the new one.
    if (CXTPDockingPane* current = m_pMgr->FindTradePane(-1); current != nullptr && !current->IsClosed()) m_pMgr->ClosePane(current);
    m_pMgr->ActivateServicePane(nId);
  }
  UpdateCaptions(TRUE, FALSE, FALSE);
  // Runs even if the chosen pane was already active, so picking it again opens it when hidden.
  ShowDockedPane(2, FALSE, nullptr);
}

// ---- The status bar's side ------------------------------------------------------------------

BOOL CMainStatusBar::CreateTradePaneSwitch(CTradePaneMgr* pMgr) {
  if (!GetSafeHwnd() || m_pTradeSwitch) return FALSE;
  m_pTradeSwitch = std::make_unique<CTradePaneSwitchWnd>();
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (!m_pTradeSwitch->CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kIdTradePaneSwitch) ||
      !m_pTradeSwitch->CreateButtons(this, CommandToIndex(kIdStatusConnection), pMgr)) {
    m_pTradeSwitch.reset();
    RemoveIndicator(kIdTradePaneSwitch);
    return FALSE;
  }
  RecalcLayout();
  return TRUE;
}

void CMainStatusBar::DestroyTradePaneSwitch() {
  if (!m_pTradeSwitch) return;
  m_pTradeSwitch->DestroyButtons();
  // The pane lets go of the switch before the object is deleted, so the bar keeps no pointer to a
  // dead window.
  if (CXTPStatusBarPane* pane = FindPane(kIdTradePaneSwitch)) pane->SetChild(nullptr);
  RemoveIndicator(kIdTradePaneSwitch);
  m_pTradeSwitch.reset();
}

BOOL CMainStatusBar::IsTradePaneSwitchShown() const { return m_pTradeSwitch && m_pTradeSwitch->m_bShown; }

void CMainStatusBar::RefreshTradePaneSwitch() {
  if (m_pTradeSwitch) m_pTradeSwitch->RefreshCaptions();
}

void CMainStatusBar::ToggleTradePane() {
  if (m_pTradeSwitch) m_pTradeSwitch->ShowDockedPane(0, FALSE, nullptr);
}

void CMainStatusBar::ToggleReportPane() {
  if (m_pTradeSwitch) m_pTradeSwitch->ShowDockedPane(0, TRUE, nullptr);
}

void CMainStatusBar::UpdateTradePaneCmdUI(CCmdUI* pCmdUI) {
  CTradePaneMgr* mgr = m_pTradeSwitch ? m_pTradeSwitch->GetManager() : nullptr;
  const int id = pCmdUI->m_nID == kCmdToggleTradePane ? static_cast<int>(kIdFirstTradePane) : static_cast<int>(kIdTradeReportPane);
  const BOOL enabled = mgr != nullptr && mgr->FindPane(id) != nullptr;
  pCmdUI->Enable(enabled);
  if (enabled) pCmdUI->SetCheck(mgr->IsTradePaneShown(id) ? 1 : 0);
}

// nWhich 1 is the report button, 2 the chooser and trade button, 3 the whole switch. Hiding saves
// the panes' sides and hidden states and showing restores them, so the calls must alternate: a
// second hide in a row would save the panes as already hidden.
int CMainStatusBar::ShowTradePaneSwitch(BOOL bShow, int nWhich, BOOL bKeepReport) {
  CTradePaneSwitchWnd* sw = m_pTradeSwitch.get();
  if (sw == nullptr || !sw->GetSafeHwnd()) return 0;
  CTradePaneMgr* mgr = sw->GetManager();
  auto showButton = [bShow](CXTButton* b) {
    if (b == nullptr || !b->GetSafeHwnd()) return;
    b->EnableWindow(bShow);
    b->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  };
  const int index = CommandToIndex(kIdTradePaneSwitch);
  if (nWhich == 1 || nWhich == 2) {
    if (nWhich == 1) showButton(sw->GetReportButton());
    else {
      showButton(sw->GetChooser());
      showButton(sw->GetTradeButton());
    }
    // Computed after the buttons changed state. Hiding one of two 60-wide buttons gives 60 - 5 =
    // 55.
    if (index >= 0) SetPaneWidth(index, std::max(0, sw->CalcWidth(this, FALSE) - (bShow ? 0 : 5)));
  } else if (nWhich == 3) {
    sw->m_bShown = bShow;
    // The bar places the windows of its shown panes and would show the switch again.
    if (CXTPStatusBarPane* pane = FindPane(kIdTradePaneSwitch)) pane->SetVisible(bShow);
    sw->EnableWindow(bShow);
    sw->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (index >= 0) SetPaneWidth(index, bShow ? sw->CalcWidth(this, FALSE) : 0);
  }
  if (mgr == nullptr) return 1;
  if (!bShow) {
    // Both sides are saved before the report side is overridden with 3, the bottom.
    sw->m_nReportSide = mgr->GetReportDirection();
    sw->m_nTradeSide = mgr->GetOrderDirection();
    mgr->SetReportDirection(3);
    sw->ShowDockedPane(1, TRUE, &sw->m_bReportHidden);
    sw->ShowDockedPane(1, FALSE, &sw->m_bTradeHidden);
    if (bKeepReport && mgr->m_bReportShownForTrade)
      if (CXTPDockingPane* report = mgr->FindPane(kIdTradeReportPane)) mgr->DockTradePane(report, 3);
  } else {
    // Noted before the panes are restored, because the next hide uses it to decide whether the
    // report pane stays at the bottom.
    if (bKeepReport) mgr->m_bReportShownForTrade = mgr->IsTradePaneShown(kIdTradeReportPane);
    // The sides go back first, since ShowDockedPane asks the manager where to dock.
    mgr->SetOrderDirection(sw->m_nTradeSide);
    mgr->SetReportDirection(sw->m_nReportSide);
    // A report pane the trade desktop kept at the bottom goes back to its own side.
    CXTPDockingPane* report = mgr->FindPane(kIdTradeReportPane);
    // ShowDockedPane would leave a pane that is already shown where it is, so one standing at
    // another side is docked here directly.
    if (!sw->m_bReportHidden && report != nullptr && !report->IsFloating() && mgr->IsTradePaneShown(report) &&
        static_cast<int>(report->GetDirection()) != sw->m_nReportSide)
      mgr->DockTradePane(report, sw->m_nReportSide);
    else
      sw->ShowDockedPane(sw->m_bReportHidden ? 1 : 2, TRUE, nullptr);
    sw->ShowDockedPane(sw->m_bTradeHidden ? 1 : 2, FALSE, nullptr);
  }
  RecalcLayout();
  return 1;
}
