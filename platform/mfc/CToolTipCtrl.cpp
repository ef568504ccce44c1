/*
 * Wraps the common-controls tool tip as a CWnd and keeps one shared tip per thread for windows
 * that enable framework tips. For such a window a mouse message goes through a hit test, the tool
 * found replaces the one registered before, and a copy of the message is relayed so the control
 * can show itself. The class methods turn a window and an id into a TOOLINFO key, so a tool must
 * be named by the same pair it was added with.
 */
#include "platform/mfc/CToolTipCtrl.h"

#include <strings.h>
#include <algorithm>
#include <string>
#include <vector>

// ---- The framework's tool tips of EnableToolTips windows --------------------------------------

namespace {

// Holds the tip and the key of the tool registered in it. A null lastHwnd means no tool is
// registered, whatever lastId says.
struct ThreadTip {
  CToolTipCtrl* ctrl = nullptr;
  HWND lastHwnd = nullptr;  // the tool the thread's tip was last given
  UINT_PTR lastId = 0;
  // Runs at thread exit. The window may already have gone with its owner, hence the IsWindow test
  // before the wrapper is deleted.
  ~ThreadTip() {
    if (ctrl) {
      if (ctrl->m_hWnd && ::IsWindow(ctrl->m_hWnd)) ctrl->DestroyWindow();
      delete ctrl;
    }
  }
};
thread_local ThreadTip t_tip;

}  // namespace

void AFXAPI AfxFilterToolTipMessage(CWnd* pWnd, MSG* pMsg) {
  if (!pWnd || !pMsg) return;
  UINT m = pMsg->message;
  // WM_MOUSELEAVE and WM_NCMOUSEMOVE lie outside the WM_MOUSEFIRST to WM_MOUSELAST range, so they
  // are named apart.
  bool mouse = (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE || m == WM_NCMOUSEMOVE;
  if (!mouse) return;
  // The tool under the point, as the window (or the child it is over) says.
  POINT p = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
  // These two carry screen coordinates. The casts to short above keep points left of or above the
  // origin negative: 0xFFFB is -5.
  if (m == WM_MOUSEWHEEL || m == WM_NCMOUSEMOVE) ::ScreenToClient(pWnd->m_hWnd, &p);
  else if (pMsg->hwnd != pWnd->m_hWnd) ::MapWindowPoints(pMsg->hwnd, pWnd->m_hWnd, &p, 1);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof(ti);
  INT_PTR hit = (m == WM_MOUSELEAVE) ? -1 : pWnd->OnToolHitTest(CPoint(p), &ti);
  if (hit != -1 && ti.hwnd == nullptr) {
    // The default hit test names a child by id: the child is the tool.
    ti.hwnd = pWnd->m_hWnd;
    ti.uFlags |= TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(pWnd->m_hWnd, static_cast<int>(hit)));
    ti.lpszText = LPSTR_TEXTCALLBACKA;
  }
  if (t_tip.ctrl && !::IsWindow(t_tip.ctrl->m_hWnd)) {
    // Its owner was destroyed, and the tip with it: the next tool gets a new one.
    delete t_tip.ctrl;
    t_tip.ctrl = nullptr;
    // Otherwise the same tool would compare equal below and not be added to the new control.
    t_tip.lastHwnd = nullptr;
  }
  if (!t_tip.ctrl) {
    if (hit == -1) return;
    auto* c = new CToolTipCtrl;
    // The top-level parent becomes the owner, so the tip outlives pWnd when pWnd is a child
    // window.
    if (!c->Create(pWnd->GetTopLevelParent() ? pWnd->GetTopLevelParent() : pWnd, TTS_ALWAYSTIP)) {
      delete c;
      return;
    }
    t_tip.ctrl = c;
  }
  HWND tip = t_tip.ctrl->m_hWnd;
  if (!::IsWindow(tip)) return;
  if (hit == -1) {
    if (t_tip.lastHwnd) {
      TOOLINFOA old = {};
      old.cbSize = sizeof(old);
      old.hwnd = t_tip.lastHwnd;
      old.uId = t_tip.lastId;
      ::SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&old));
      t_tip.lastHwnd = nullptr;
    }
    return;
  }
  // Moving from id 9 to id 10 in one window removes 9 and adds 10; further moves over 10 go
  // straight to the relay.
  if (ti.hwnd != t_tip.lastHwnd || ti.uId != t_tip.lastId) {
    if (t_tip.lastHwnd) {
      TOOLINFOA old = {};
      old.cbSize = sizeof(old);
      old.hwnd = t_tip.lastHwnd;
      old.uId = t_tip.lastId;
      ::SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&old));
    }
    // An empty rectangle, as in the zeroed ti when the hit test sets none, is widened to the whole
    // client area.
    if (!(ti.uFlags & TTF_IDISHWND) && (ti.rect.right <= ti.rect.left || ti.rect.bottom <= ti.rect.top)) ::GetClientRect(ti.hwnd, &ti.rect);
    // Messages are relayed by hand here, so a subclassing control would get them twice.
    ti.uFlags &= ~TTF_SUBCLASS;
    ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    t_tip.lastHwnd = ti.hwnd;
    t_tip.lastId = ti.uId;
  }
  // The tip hit-tests in the tool window's coordinates.
  MSG relay = *pMsg;
  // With a child tool at (10, 10) in pWnd, point (15, 15) is relayed as (5, 5). The caller's
  // message stays unchanged.
  HWND toolWnd = (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd;
  POINT tp = p;
  ::MapWindowPoints(pWnd->m_hWnd, toolWnd, &tp, 1);
  relay.hwnd = toolWnd;
  relay.lParam = MAKELPARAM(tp.x, tp.y);
  if (m == WM_MOUSEWHEEL || m == WM_NCMOUSEMOVE) relay.message = m;
  ::SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

// Hides the tip but leaves its tool registered. The argument is ignored.
void AFXAPI AfxCancelToolTips(BOOL) {
  if (t_tip.ctrl && ::IsWindow(t_tip.ctrl->m_hWnd)) ::SendMessageA(t_tip.ctrl->m_hWnd, TTM_POP, 0, 0);
}

// The thread's slot owns the control, and a later AfxFilterToolTipMessage call may delete and
// replace it, so callers should not keep the pointer.
CToolTipCtrl* AFXAPI AfxGetThreadToolTip() { return t_tip.ctrl; }

// ---- CToolTipCtrl -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
  return CWnd::CreateEx(dwStyleEx | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

// Builds the key that identifies a tool. A zero id means pWnd itself and a nonzero one an area
// inside it, so zero cannot name an area.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  memset(&ti, 0, sizeof(ti));
  ti.cbSize = sizeof(ti);
  HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (nIDTool == 0) {
    // The window itself is the tool, kept by its parent.
    ti.hwnd = hwnd ? ::GetParent(hwnd) : nullptr;
    if (!ti.hwnd) ti.hwnd = hwnd;
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
  } else {
    ti.hwnd = hwnd;
    ti.uId = nIDTool;
  }
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // The zeroed buffer makes str empty if the control writes nothing; the size sent leaves room for
  // 255 characters and the terminator.
  char buf[256] = {};
  ti.lpszText = buf;
  SendMessage(TTM_GETTEXT, sizeof buf, (LPARAM)&ti);
  str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* pToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  if (!pToolInfo) return FALSE;
  FillInToolInfo(*pToolInfo, pWnd, nIDTool);
  pToolInfo->lpszText = nullptr;
  return (BOOL)SendMessage(TTM_GETTOOLINFO, 0, (LPARAM)pToolInfo);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRect) ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  return AddTool(pWnd, MAKEINTRESOURCEA(nIDText), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  if (!pWnd) return FALSE;
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  // The client size is taken once; if the window is resized later, SetToolRect must supply the new
  // area.
  if (nIDTool != 0 && !lpRectTool) ::GetClientRect(pWnd->GetSafeHwnd(), &ti.rect);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  // Window tools let the control watch the window itself, while area tools depend on RelayEvent.
  if (nIDTool == 0) ti.uFlags |= TTF_SUBCLASS;
  return (BOOL)SendMessage(TTM_ADDTOOL, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
  TTHITTESTINFO hti = {};
  hti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  hti.pt = pt;
  hti.ti.cbSize = sizeof(TOOLINFO);
  BOOL r = (BOOL)SendMessage(TTM_HITTEST, 0, (LPARAM)&hti);
  if (r && lpToolInfo) *lpToolInfo = hti.ti;
  return r;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  UpdateTipText(MAKEINTRESOURCEA(nIDText), pWnd, nIDTool);
}
