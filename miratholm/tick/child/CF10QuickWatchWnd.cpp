/*
 * Hosts a web profile page inside a tick pane. The outer window makes one view in OnCreate, keeps
 * it at its own client size and hands it the pane's symbol; the view turns the symbol into an
 * address and navigates its html control. Calls come down through the window to the view, while
 * certain keys, clicks and unwanted focus climb back up by way of GetParent and FindOwnerTickPane.
 * The window's m_pView is null before creation and after destruction, so it is tested before use.
 */
#include "miratholm/tick/child/CF10QuickWatchWnd.h"

#include <algorithm>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickF10ProfileView, CF10ProfileView)
IMPLEMENT_DYNCREATE(CF10QuickWatchWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickF10ProfileView, CF10ProfileView)
  ON_WM_VSCROLL()
  ON_WM_SETFOCUS()
  ON_MESSAGE(CGoxHtmlCtrl::kHtmlClickNotice, OnPageClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CF10QuickWatchWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {
constexpr UINT kViewId = 7542;
constexpr UINT kMsgColorScheme = 0x604, kMsgRedraw = 0x605;
}  // namespace

// ---- The profile view of a tick window --------------------------------------------------------

BOOL CTickF10ProfileView::RefreshSymbol(const CString& symbol) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!m_hWnd || !ctrl || !ctrl->GetSafeHwnd()) return FALSE;
  LoadStockKey(symbol);
  // Stored before the checks below, so a symbol that ends on the notice page still replaces the
  // earlier one.
  m_strSymbol = symbol;
  // The page's style follows the pane's font size from the first page on, not only after a
  // settings change.
  TakePaneFont();
  UpdateFontStyle();
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  // Set ahead of the rights check so that the notice page filters keys too.
  ApplyKeyboardFilter();
  // This exit comes before SetCurrentUrl, so GetLoadedUrl keeps the address of the last page
  // loaded.
  if (symbol.IsEmpty() || !HasProfileRight()) {
    ctrl->Navigate("about:blank");
    ShowNoRightPage();
    return FALSE;
  }
  CString url = ProfileUrlFor(symbol);
  // Only a profile address (http-F10) is taken.
  if (url.Find("-F10") != 4) return FALSE;
  PrepareNavigateUrl(url);
  SetCurrentUrl(url);
  CString headers;
  GetUserKey(url, headers);
  ctrl->Navigate(url, 0, nullptr, headers, nullptr, 0);
  FireEvent("OnSetCSS");
  return TRUE;
}

BOOL CTickF10ProfileView::TakePaneFont() {
  // Each link from the view up to the mode data may be missing; the fonts already set then stay.
  auto* host = dynamic_cast<CTickChildWnd*>(GetParent());
  CTickPaneWnd* pane = host ? host->FindOwnerTickPane() : nullptr;
  CTickModeData* md = pane ? pane->GetTickModeData() : nullptr;
  if (!md) return FALSE;
  SetFontSize(md->GetFontSize());
  SetPaneFaces(md->GetTextFontFace(), md->GetDigitFontFace());
  return TRUE;
}

void CTickF10ProfileView::ApplyPaneFonts() {
  // The page's sizes and the strip's faces follow the tick pane's font; the page is laid out
  // again for it.
  TakePaneFont();
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() > 0 && rc.Height() > 0) OnResize(rc.Width(), rc.Height());
  }
  UpdateFontStyle();
  FireEvent("OnSetCSS");
}

BOOL CTickF10ProfileView::OnKeyCommand(UINT vk) {
  if (vk == VK_BACK || vk == VK_SPACE || vk == VK_UP) {
    // Under a parent that is not a tick child window the key counts as not handled.
    auto* host = dynamic_cast<CTickChildWnd*>(GetParent());
    return host ? host->ForwardKeyToPane(vk) : FALSE;
  }
  return CF10ProfileView::OnKeyCommand(vk);
}

void CTickF10ProfileView::OnVScroll(UINT code, UINT, CScrollBar*) {
  // Second hop of a scroll: the tick window sends it to this view, which sends it on to the html
  // control.
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->SendMessage(WM_VSCROLL, code, 0);
}

void CTickF10ProfileView::OnResize(int cx, int cy) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd() || !m_hWnd) return;
  // Negative sizes become 0, so a width of -5 gives an empty control.
  ctrl->MoveWindow(0, 0, std::max(0, cx), std::max(0, cy));
}

void CTickF10ProfileView::OnDocumentComplete(const CString&) { RecalcPageScroll(); }

void CTickF10ProfileView::SetNoFocus(BOOL noFocus) {
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl()) ctrl->SetNoFocus(noFocus);
}

LRESULT CTickF10ProfileView::OnPageClicked(WPARAM, LPARAM) {
  auto* host = dynamic_cast<CTickChildWnd*>(GetParent());
  CTickPaneWnd* pane = host ? host->FindOwnerTickPane() : nullptr;
  CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
  if (CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr) view->ActivatePaneFrameOf(frame);
  return 1;
}

void CTickF10ProfileView::OnSetFocus(CWnd* old) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  // The flag set by SetNoFocus decides here; without an html control the base view handles the
  // focus.
  if (!ctrl || !ctrl->IsNoFocus()) {
    CF10ProfileView::OnSetFocus(old);
    return;
  }
  auto* host = dynamic_cast<CTickChildWnd*>(GetParent());
  if (CTickPaneWnd* pane = host ? host->FindOwnerTickPane() : nullptr; pane && pane->m_hWnd) pane->SetFocus();
}

// ---- The tick window ---------------------------------------------------------------------------

int CF10QuickWatchWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  m_pView = new CTickF10ProfileView;
  if (!m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kViewId)) {
    m_pView = nullptr;  // a window that went on creation deleted its view with it
    return -1;
  }
  if (CGoxHtmlCtrl* ctrl = m_pView->GetHtmlCtrl()) ctrl->SetNoticeParent(TRUE);
  return 0;
}

void CF10QuickWatchWnd::OnDestroy() {
  // Destroying the window makes the view delete itself, so the pointer is only cleared and must
  // not be deleted.
  if (m_pView && m_pView->m_hWnd) m_pView->DestroyWindow();
  m_pView = nullptr;
  CWnd::OnDestroy();
}

void CF10QuickWatchWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window leaves the view at its last size.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !(m_pView && m_pView->m_hWnd)) return;
  m_pView->MoveWindow(0, 0, cx, cy, TRUE);
}

void CF10QuickWatchWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (m_pView && m_pView->m_hWnd) m_pView->SendMessage(WM_VSCROLL, code, 0);
}

void CF10QuickWatchWnd::OnSymbolChanged() {
  if (!m_hWnd) return;
  if (m_pScheme) {
    CClientDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_pScheme->GetColor(20));
  }
  // Stays empty without a pane, and RefreshSymbol then shows its notice page.
  CString symbol;
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->GetActiveSymbol(&symbol);
  if (!m_pView) return;
  // The page of the symbol already shown stays as it is (its place in the page with it); only a
  // new symbol loads a page.
  CString shown;
  // Case is ignored, so "2330.tw" matches a shown "2330.TW".
  if (m_pView->GetActiveSymbol(shown) && shown.CompareNoCase(symbol) == 0) return;
  m_pView->RefreshSymbol(symbol);
}

void CF10QuickWatchWnd::OnSettingsChanged() {
  if (!(m_pView && m_pView->m_hWnd)) return;
  m_pView->ApplyPaneFonts();
  m_pView->Invalidate();
}

void CF10QuickWatchWnd::OnColorSchemeChanged() {
  // Posted, not sent: this returns at once and the view acts when the message is taken from the
  // queue.
  if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(kMsgColorScheme, 0, 0);
}

// A hidden page must not take the keyboard from the window the user works in.
void CF10QuickWatchWnd::OnShowChanged(BOOL show) {
  if (m_pView && m_pView->m_hWnd) m_pView->SetNoFocus(!show);
  // Catches up with a symbol changed while hidden; an unchanged one loads nothing.
  if (show && GetTickModeData()) OnSymbolChanged();
}

void CF10QuickWatchWnd::RedrawNow() {
  if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(kMsgRedraw, 0, 0);
}

void CF10QuickWatchWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc) return;
  if (m_pView && m_pView->m_hWnd) m_pView->DrawForPrint(dc, scale);
  else CTickChildWnd::DrawBackground(dc, scale);
}
