/*
 * Hosts an HTML control inside a framed child window and offers small helpers for running script
 * in its page. OnCreate makes the control, OnSize keeps it inside the three-pixel frame that
 * OnPaint draws, and SetHtml and Navigate load it. Mouse messages climb from the control to this
 * window and from here to its parent. The methods that use the control test its handle first, so
 * calls before creation have no effect on a page.
 */
#include "miratholm/web/CHtmlMessageWnd.h"

#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CModeHtmlWnd, CGoxHtmlCtrl)
IMPLEMENT_DYNCREATE(CHtmlMessageWnd, CWnd)

BEGIN_MESSAGE_MAP(CHtmlMessageWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The high bit of GetAsyncKeyState tells that the key is down now; the low bit is masked off
// because it only speaks of an earlier press.
bool CtrlHeld() { return (::GetAsyncKeyState(VK_LCONTROL) & 0x8000) || (::GetAsyncKeyState(VK_RCONTROL) & 0x8000) ||
                         (::GetAsyncKeyState(VK_CONTROL) & 0x8000); }

}  // namespace

// Without CTRL the four right-button messages go to the parent and end here, so the page never
// sees them. A left press is sent to the parent too, but then continues into the page, so links
// still work.
BOOL CModeHtmlWnd::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  CWnd* parent = GetParent();
  if (m == WM_CONTEXTMENU || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_RBUTTONDBLCLK) {
    if (!CtrlHeld()) {
      if (parent) parent->SendMessage(m, pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
  } else if (m == WM_LBUTTONDOWN) {
    if (parent) parent->SendMessage(m, pMsg->wParam, pMsg->lParam);
  }
  return CGoxHtmlCtrl::PreTranslateMessage(pMsg);
}

CHtmlMessageWnd::CHtmlMessageWnd() = default;
CHtmlMessageWnd::~CHtmlMessageWnd() = default;

int CHtmlMessageWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  m_ctrl.EnableScript();
  // A control that cannot be made does not fail the window: returning 0 keeps it alive, and the
  // later methods find no control handle and do nothing.
  if (!m_ctrl.Create(CRect(0, 0, 0, 0), this, kCtrlId, 16, 0, WS_CHILD | WS_VISIBLE)) return 0;
  // A message shows flat in its own frame, with no menu of the page and no text to select.
  m_ctrl.Set3DBorder(FALSE);
  m_ctrl.SetSelection(FALSE);
  m_ctrl.SetContextMenu(FALSE);
  m_ctrl.Navigate("about:blank");
  return 0;
}

void CHtmlMessageWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_ctrl.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(3, 3);
  // A window narrower or lower than 6 pixels would give a negative size after the deflation, so
  // the control gets an empty rectangle instead.
  if (rc.Width() < 0 || rc.Height() < 0) rc.SetRect(0, 0, 0, 0);
  m_ctrl.MoveWindow(rc);
}

void CHtmlMessageWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const COLORREF hi = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                 face = ::GetSysColor(COLOR_BTNFACE);
  dc.Draw3dRect(&rc, hi, shadow);  // raised outer line
  rc.DeflateRect(1, 1);
  dc.Draw3dRect(&rc, face, face);
  rc.DeflateRect(1, 1);
  dc.Draw3dRect(&rc, shadow, hi);  // sunken inner line
}

void CHtmlMessageWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_bFocusDocument && m_ctrl.GetSafeHwnd()) m_ctrl.SetFocusToDocument();
  else CWnd::OnSetFocus(pOldWnd);
}

void CHtmlMessageWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  // The press is sent on with key flags of 0 and the point in this window's own client
  // coordinates.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
  CWnd::OnLButtonDown(nFlags, point);
}

void CHtmlMessageWnd::SetScroll(BOOL bShow) {
  m_bScroll = bShow;
  if (m_ctrl.GetSafeHwnd()) m_ctrl.SetScroll(bShow);
}

long CHtmlMessageWnd::SetHtml(LPCSTR html) {
  if (!m_ctrl.GetSafeHwnd()) return 0;
  return m_ctrl.SetHtml(html ? html : "") ? 1 : 0;
}

int CHtmlMessageWnd::Navigate(LPCSTR url, CString headers, LPCVOID postData, int postLength) {
  if (!m_ctrl.GetSafeHwnd() || !url) return 0;
  // Empty headers leave the standing headers of an earlier call in force, both in the control and
  // in m_strHeaders.
  if (!headers.IsEmpty()) {
    m_strHeaders = headers;
    m_ctrl.SetStandingHeaders(headers);
  }
  m_ctrl.Navigate(url, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString(), postData, postLength);
  return 0;
}

HRESULT CHtmlMessageWnd::AppendHtmlToElement(LPCSTR tag, LPCSTR name, LPCSTR html) {
  if (!m_ctrl.GetSafeHwnd() || !tag || !name || !html) return E_FAIL;
  CString code;
  // The three texts enter the script as quoted literals, so a quote in the HTML cannot end the
  // string. The loop stops at the first element with the matching name.
  code.Format(
      "(function(){var l=document.getElementsByTagName(%s);for(var i=0;i<l.length;++i){"
      "if(l[i].getAttribute('name')===%s){l[i].insertAdjacentHTML('beforeend',%s);break;}}return 1;})()",
      ScriptStringLiteral(tag).GetString(), ScriptStringLiteral(name).GetString(), ScriptStringLiteral(html).GetString());
  return ExecScript(&m_ctrl, code);
}

CString ScriptStringLiteral(const CString& text) {
  CString out = "'";
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '\'' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      CString hex;
      hex.Format("\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "'";
  return out;
}

HRESULT ExecScript(CGoxHtmlCtrl* ctrl, const CString& code) {
  // Both checks give E_FAIL, so a caller cannot tell a missing control from one whose scripts are
  // off.
  if (!ctrl || !ctrl->IsScriptEnabled()) return E_FAIL;
  return ctrl->RunScript(code, nullptr) ? S_OK : E_FAIL;
}

CString AssignIfNotEmpty(CString& target, CString value) {
  if (!value.IsEmpty()) target = value;
  return target;
}
