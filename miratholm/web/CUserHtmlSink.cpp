/*
 * Links an HTML view with the pane that hosts it: clicks and page requests go to the host, and the
 * host's values go back to the page. OnCreate sets up the control and registers the window with
 * the stock manager, and OnDestroy undoes that registration. The host pointer may be null, so it
 * is tested before each call through it.
 */
#include "miratholm/web/CUserHtmlSink.h"

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CUserHtmlSink, CHtmlViewWnd)

BEGIN_MESSAGE_MAP(CUserHtmlSink, CHtmlViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(0x52E, OnParentNotice)
  ON_MESSAGE(0x604, OnColorSetChange)
END_MESSAGE_MAP()

namespace {

// The high bit tells whether the key is down at this moment; the other bits do not matter here.
bool CtrlDown() { return (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

CUserHtmlSink::CUserHtmlSink() = default;
CUserHtmlSink::~CUserHtmlSink() = default;

int CUserHtmlSink::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHtmlViewWnd::OnCreate(lpcs) == -1) return -1;
  // A press in the page activates the pane; its right button is the pane's, not the page's.
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl()) {
    ctrl->Set3DBorder(FALSE);
    ctrl->SetNoticeParent(TRUE);
    ctrl->SetContextMenu(FALSE);
    ctrl->SetScroll(m_bScroll);
  }
  // The page's quote list, single symbols and HTML pieces hear the quote service through the
  // stock manager.
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->AddNotifyWnd(m_hWnd);
  return 0;
}

void CUserHtmlSink::OnDestroy() {
  // The window is taken off the stock manager's list while m_hWnd is still valid, so no notice
  // goes to a dead handle.
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->RemoveNotifyWnd(m_hWnd);
  CHtmlViewWnd::OnDestroy();
}

void CUserHtmlSink::SetScroll(BOOL bShow) {
  // The value is kept even without a control, and OnCreate applies it once there is one.
  m_bScroll = bShow;
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl()) ctrl->SetScroll(bShow);
}

BOOL CUserHtmlSink::Navigate(const CString& url) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return FALSE;
  SetCurrentUrl(url);
  CString headers;
  GetUserKey(url, headers);
  // TRUE means that the navigation was handed to the control, not that the page has loaded.
  ctrl->Navigate(url, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString(), nullptr, 0);
  return TRUE;
}

BOOL CUserHtmlSink::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  CWnd* parent = GetParent();
  if ((m == WM_CONTEXTMENU || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_RBUTTONDBLCLK) && !CtrlDown()) {
    if (parent) {
      // The pane's menu opens where the click was, in the pane's own coordinates.
      LPARAM lp = pMsg->lParam;
      // WM_CONTEXTMENU already carries screen coordinates; the mouse messages carry those of the
      // window hit and need mapping. With that window at (0, 20) in the pane, a click at (5, 5) is
      // sent on as (5, 25).
      if (m != WM_CONTEXTMENU) {
        POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ::MapWindowPoints(pMsg->hwnd, parent->GetSafeHwnd(), &pt, 1);
        lp = MAKELPARAM(pt.x, pt.y);
      }
      parent->SendMessage(m, pMsg->wParam, lp);
    }
    // The message is swallowed even without a parent, so the page never sees it.
    return TRUE;
  }
  // The press activates the pane and still reaches the page, since FALSE lets it through.
  if (m == WM_LBUTTONDOWN && m_pHost) m_pHost->ActivateFromSink();
  return FALSE;
}

LRESULT CUserHtmlSink::OnParentNotice(WPARAM, LPARAM) {
  if (m_pHost) m_pHost->ActivateFromSink();
  return 0;
}

LRESULT CUserHtmlSink::OnColorSetChange(WPARAM, LPARAM) {
  // The style is renewed before the event fires, so a page that reads it in its handler gets the
  // new one.
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->Invalidate(FALSE);
  return 0;
}

void CUserHtmlSink::OnPrint(CDC* pDC, int nKind, int, CPrintInfo*) {
  // DrawToDC is virtual, so a derived sink prints its own content through this same path.
  PrintScaled(pDC, nKind, [this](CDC* dc, int f) { DrawToDC(dc, f); });
}

void CUserHtmlSink::DrawToDC(CDC* pDC, int nScale) { DrawPageForPrint(pDC, nScale); }

void CUserHtmlSink::SetLinkGroup(const int* pGroup) {
  if (!pGroup || !m_pHost) return;
  CString group;
  group.Format("%d", *pGroup);
  m_pHost->PostGroupChange(group);
}

void CUserHtmlSink::OnDocumentComplete(const CString&) {
  // Focus moves into the document only if this view already has it; a page that finishes loading
  // elsewhere must not take the focus from another window.
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl())
    if (ctrl->GetSafeHwnd() && IsWindowVisible() && GetFocus() == this) ctrl->SetFocusToDocument();
}

void CUserHtmlSink::UserHookA(const CString& text) {
  CString request;
  request.LoadString(kStrGroupRequest);
  // Only the exact resource text passes, and a resource that fails to load matches nothing.
  if (!text.IsEmpty() && !request.IsEmpty() && text == request && m_pHost) m_pHost->PostGroupChange(text);
}

void CUserHtmlSink::UserHookB(const CString& name, const CString& value) {
  // An empty value is ignored, so the page cannot clear the filter through this call.
  if (name == "WarrantSearch" && m_pHost && !value.IsEmpty()) m_pHost->SetWarrantFilter(value);
}

void CUserHtmlSink::UserHookC(const CString& name, CString& out) {
  out.Empty();
  if (name == "WarrantSearch" && m_pHost) out = m_pHost->GetWarrantFilter();
}

BOOL CUserHtmlSink::CallNamed(const CString& name, const CString& arg, CString& result) {
  result.Empty();
  // With the parameter "ABC" and the table text "Name" the result is "ABC;Name". TRUE only says
  // that the name was handled: the result stays empty when the parameter is empty or the lookup
  // fails.
  if (name == "GetBaseSymbol") {
    CStockMgr* stocks = CStockMgr::Get();
    if (stocks && !m_strPaneParam.IsEmpty()) {
      CString text;
      if (stocks->LookUpSymbolGetString(2, m_strPaneParam, CString(), text) && !text.IsEmpty())
        result.Format("%s;%s", m_strPaneParam.GetString(), text.GetString());
    }
    return TRUE;
  }
  return CHtmlViewWnd::CallNamed(name, arg, result);
}
