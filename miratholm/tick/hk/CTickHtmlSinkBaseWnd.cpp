/*
 * Shows server pages in tick windows that take turns holding the pane's single CTickHtmlSink.
 * SetHtmlSink stores the pointer; OnShowChanged moves the browser window under the page window
 * being shown, sets the page kind and starts the load. Later notices from the pane are passed on
 * to the sink after GetHtmlSink has confirmed that it still exists. The functions at the end
 * register the sink maker and the window class of each tick kind.
 */
#include "miratholm/tick/hk/CTickHtmlSinkBaseWnd.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CTickHtmlSink.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHtmlSinkBaseWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CTickFundWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickBasicInfoWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CBenefitsWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CCapitalWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CStockPriceWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CValueAnysisWnd, CTickHtmlSinkBaseWnd)

BEGIN_MESSAGE_MAP(CTickHtmlSinkBaseWnd, CTickChildWnd)
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_VSCROLL()
  ON_MESSAGE(0x52E, OnActivatePane)
END_MESSAGE_MAP()

CTickHtmlSink* CTickHtmlSinkBaseWnd::GetHtmlSink() {
  // The sink leaves its pane's record when its window is destroyed (and the object with it).
  if (!m_pHtmlSink || CTickHtmlSink::FindForPane(FindOwnerTickPane()) != m_pHtmlSink) return nullptr;
  // The stored pointer is compared, never followed, until the pane's record confirms it, so a sink
  // that has been deleted is not touched.
  return m_pHtmlSink;
}

// A null window or one of another class leaves the pointer null, and HasSinkWindow then turns the
// other methods away.
void CTickHtmlSinkBaseWnd::SetHtmlSink(CWnd* sink) {
  m_pHtmlSink = DYNAMIC_DOWNCAST(CTickHtmlSink, sink);
  if (m_pHtmlSink) m_pHtmlSink->UpdateFontStyle();
}

BOOL CTickHtmlSinkBaseWnd::HasSinkWindow() const {
  CTickHtmlSink* sink = const_cast<CTickHtmlSinkBaseWnd*>(this)->GetHtmlSink();
  return sink && sink->GetSafeHwnd();
}

void CTickHtmlSinkBaseWnd::OnSymbolChanged() {
  if (HasSinkWindow()) GetHtmlSink()->SendMessage(0x601, 0, 0);
}

void CTickHtmlSinkBaseWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  if (HasSinkWindow()) GetHtmlSink()->SendMessage(0x464, kind, data);
}

void CTickHtmlSinkBaseWnd::OnSettingsChanged() {
  if (HasSinkWindow()) GetHtmlSink()->ApplyPaneFont();
}

void CTickHtmlSinkBaseWnd::OnColorSchemeChanged() {
  if (HasSinkWindow()) GetHtmlSink()->PostMessage(0x604, 0, 0);
}

void CTickHtmlSinkBaseWnd::RedrawNow() {
  if (HasSinkWindow()) GetHtmlSink()->PostMessage(0x605, 0, 0);
}

void CTickHtmlSinkBaseWnd::OnShowChanged(BOOL show) {
  if (!show) {
    // Another page window may have taken the sink already; its page data and focus rule must then
    // be left alone.
    if (HasSinkWindow() && GetHtmlSink()->GetParent() == this) {
      GetHtmlSink()->DropHtmlData();
      // The control gets back the focus rule it had when this window took it; the control of a
      // pane being hidden takes no focus at all.
      CTickPaneWnd* pane = FindOwnerTickPane();
      const BOOL paneHidden = pane && !pane->IsShown();
      if (CGoxHtmlCtrl* ctrl = GetHtmlSink()->GetHtmlCtrl()) ctrl->SetNoFocus(paneHidden ? TRUE : m_bSavedNoFocus);
    }
    return;
  }
  if (!HasSinkWindow() || !m_hWnd) return;
  CTickHtmlSink* sink = GetHtmlSink();
  // The new parent comes first, because the sink finds its pane, and through it the symbol and
  // font, by way of its parent.
  sink->SetParent(this);
  // Read before a key typed here can change the rule, so that hiding can restore it.
  if (CGoxHtmlCtrl* ctrl = sink->GetHtmlCtrl()) m_bSavedNoFocus = ctrl->IsNoFocus();
  CRect rc;
  GetClientRect(&rc);
  sink->MoveWindow(0, 0, rc.Width(), rc.Height(), TRUE);
  sink->ShowWindow(SW_SHOW);
  sink->UpdateFontStyle();
  // The kind must be set before OnSymbolChanged, whose message makes the sink build the address
  // from it at once.
  sink->SetPageKind(m_nPageKind);
  OnSymbolChanged();
}

void CTickHtmlSinkBaseWnd::DrawBackground(CDC* dc, int scale) {
  // Only the window that holds the sink has its page at this place.
  if (!dc || !HasSinkWindow() || GetHtmlSink()->GetParent() != this) {
    CTickChildWnd::DrawBackground(dc, scale);
    return;
  }
  GetHtmlSink()->DrawPageForPrint(dc, scale);
}

void CTickHtmlSinkBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised or empty window leaves the sink at its last size.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0 || !HasSinkWindow()) return;
  CTickHtmlSink* sink = GetHtmlSink();
  if (sink->GetParent() == this) sink->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTickHtmlSinkBaseWnd::OnKeyDown(UINT nChar, UINT, UINT) {
  if (!HasSinkWindow()) return;
  CGoxHtmlCtrl* ctrl = GetHtmlSink()->GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return;
  // A key typed here is meant for the page: the control may take the focus from now on.
  if (m_bSavedNoFocus) ctrl->SetNoFocus(FALSE);
  // The key goes straight to the control. Sent to the sink, it would be handed back to the pane by
  // the sink's own OnKeyDown.
  ctrl->PostMessage(WM_KEYDOWN, nChar, 0);
}

void CTickHtmlSinkBaseWnd::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  if (HasSinkWindow()) GetHtmlSink()->SendMessage(WM_VSCROLL, nSBCode, 0);
}

LRESULT CTickHtmlSinkBaseWnd::OnActivatePane(WPARAM, LPARAM) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
  if (CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr) view->ActivatePaneFrameOf(frame);
  return 1;
}

// Type 16 with sub type 102 is refused and with 202 accepted; type 1 with 102 is accepted, as the
// sub type counts only for type 16.
BOOL CTickBasicInfoWnd::IsOfferedFor(int symbolType, int subType) {
  if (symbolType != 16) return TRUE;
  return subType != 102 && subType != 201 && subType != 203 && subType != 204;
}

// Without a stock key there is nothing to rule the page out, so it counts as available.
BOOL CTickBasicInfoWnd::IsAvailable() {
  CStockKey* key = GetStockKey();
  return !key || IsOfferedFor(key->GetSymbolType(), key->GetSubType());
}

void RegisterTickHtmlSink() {
  SetTickHtmlSinkMaker([](CTickPaneWnd* pane) -> CWnd* { return CTickHtmlSink::ForPane(pane); });
  // A window that is not a CTickHtmlSink, or a sink without a control, is passed over.
  SetTickHtmlSinkNoFocus([](CWnd* sink) {
    if (auto* s = dynamic_cast<CTickHtmlSink*>(sink))
      if (CGoxHtmlCtrl* ctrl = s->GetHtmlCtrl()) ctrl->SetNoFocus(TRUE);
  });
}

// The numbers here are tick kinds, not the page kinds sent in the address: tick kind 22 creates
// CTickBasicInfoWnd, whose constructor sets page kind 11.
void RegisterTickHtmlKinds() {
  RegisterTickHtmlSink();
  SetTickChildClass(20, RUNTIME_CLASS(CTickFundWnd));
  SetTickChildClass(22, RUNTIME_CLASS(CTickBasicInfoWnd));
  SetTickChildClass(23, RUNTIME_CLASS(CBenefitsWnd));
  SetTickChildClass(24, RUNTIME_CLASS(CCapitalWnd));
  SetTickChildClass(25, RUNTIME_CLASS(CStockPriceWnd));
  SetTickChildClass(32, RUNTIME_CLASS(CValueAnysisWnd));
}
