/*
 * Turns connection states, order reports and mouse messages into changes on two tray icons, and
 * passes the results to the session through the callbacks in m_hooks, which are tested before each
 * call because any may be unset. CreateTrayIcons comes first: it stores the session window and
 * fills m_tooltips, which SetConnStateIcon later indexes by state. A fill runs from OnOrderNotice
 * through ShowTradeNotice to a flashing trade icon, and the next click ends it through
 * StopTradeNoticeIfAnimating. Other clicks pass a chain of checks in OnTrayNotify before a posted
 * message leads to OnShowTrayMenu.
 */
#include "miratholm/notify/SessionTray.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/user/menu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// An id without a string gives an empty CString. The copy through std::string supplies the
// terminating null, which a string_view does not promise.
CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

CString AppTitle() { return S(57344); }

constexpr UINT kSessionFrames[] = {159, 160, 161, 162};
constexpr UINT kTradeFrames[] = {7023, 7024};
// Indexed by connection state, so the order matters and is not ascending: state 3 reads 37379 and
// state 5 reads 37377.
constexpr UINT kStateTips[] = {37374, 37375, 37376, 37379, 37378, 37377};


}  // namespace

BOOL CSessionTrayIcon::StartAnimation(UINT uElapse) {
  m_animating = TRUE;
  return CXTTrayIcon::StartAnimation(uElapse);
}

void CSessionTrayIcon::StopAnimation() {
  m_animating = FALSE;
  CXTTrayIcon::StopAnimation();
}

// The id is recorded before SetIcon runs, so IconId() tells what was asked for even if the icon
// can't be loaded.
BOOL CSessionTrayIcon::SetIconId(UINT id) {
  m_iconId = id;
  return SetIcon(id);
}

CSessionTray::CSessionTray() = default;

// DestroyMenu also destroys submenus, so m_menu, which is a submenu of m_menuBar, must not be
// destroyed separately.
CSessionTray::~CSessionTray() {
  HideIcons();
  if (m_menuBar) DestroyMenu(m_menuBar);
}

// May be called again: the tooltips are rebuilt from empty, so the indexes stay 0 to 5, and an
// existing session icon is kept. The result speaks for the session icon only.
BOOL CSessionTray::CreateTrayIcons(HWND session, BOOL editionTag) {
  m_hwnd = session;
  m_tooltips.RemoveAll();
  for (UINT id : kStateTips) m_tooltips.Add(AppTitle() + " - " + S(id));
  CWnd* parent = CWnd::FromHandle(session);
  if (!m_session.GetSafeHwnd() && !m_session.Create(AppTitle(), 0, parent, IDI_SESSION_STATE0, 2, ID_TRAY_DEFAULT)) return FALSE;
  m_session.SetCallbackMessage(WM_TRAY_NOTIFY);
  m_session.SetTooltipText(AppTitle());
  m_session.SetAnimationIcons(kSessionFrames, 4);
  m_session.SetIconId(IDI_SESSION_STATE0);
  m_session.ShowIcon();
  if (editionTag) CreateTradeTrayIcon();
  return TRUE;
}

BOOL CSessionTray::CreateTradeTrayIcon() {
  if (m_trade.GetSafeHwnd()) return TRUE;
  CString tip;
  // The casts are needed because Format takes variable arguments and %s expects a character
  // pointer. The temporaries live until the call ends.
  tip.Format("%s %s", (LPCTSTR)AppTitle(), (LPCTSTR)S(37237));
  if (!m_trade.Create(tip, 0, m_hwnd ? CWnd::FromHandle(m_hwnd) : nullptr, IDI_TRADE_STATE0)) return FALSE;
  m_trade.SetCallbackMessage(WM_TRAY_NOTIFY);
  m_trade.SetTooltipText(tip);
  m_trade.SetAnimationIcons(kTradeFrames, 2);
  m_trade.SetIconId(IDI_TRADE_STATE0);
  m_trade.ShowIcon();
  return TRUE;
}

BOOL CSessionTray::ShowTradeTrayIcon() {
  CreateTradeTrayIcon();
  if (m_hooks.showTradePanes) m_hooks.showTradePanes();
  return TRUE;
}

CString CSessionTray::GetConnStateText(int state) const { return state >= 0 && state <= 5 ? S(kStateTips[state]) : CString(); }

void CSessionTray::SetConnStateIcon(int state, LPCSTR text) {
  m_state = state;
  // An empty text takes down the balloon of the previous state, so "connecting" does not linger
  // after the connection is made.
  m_session.ShowBalloonTip("", AppTitle());
  CString logText;
  // State 5 matches neither branch, so it leaves the icon and a running animation as they were and
  // changes only what follows below.
  if (state == 0 || state == 2 || state == 3) {
    m_session.StopAnimation();
    m_session.SetIconId(state == 0 ? IDI_SESSION_STATE0 : IDI_SESSION_CONNECTED);
    if (state == 3 && m_hooks.saveUserSettings) m_hooks.saveUserSettings();
    if (state == 3 && m_hooks.startScheduler) m_hooks.startScheduler();
    // Only states 2 and 0 fill logText; the empty text keeps the others out of the log.
    if (state == 2) logText = GetConnStateText(2);
    if (state == 0) {
      if (m_hooks.stopScheduler) m_hooks.stopScheduler();
      logText = GetConnStateText(0);
    }
  } else if (state == 1 || state == 4) {
    m_session.StartAnimation(200);
    m_session.ShowBalloonTip(m_tooltips[state], AppTitle(), NIIF_INFO, 10);
  }
  // Guards the index into m_tooltips. A state outside 0 to 5 is still stored in m_state and still
  // told to the login server.
  if (state >= 0 && state <= 5) {
    m_session.SetTooltipText(m_tooltips[state]);
    if (m_hooks.commStatus) m_hooks.commStatus(state, m_tooltips[state]);
    if (!logText.IsEmpty() && m_hooks.commLog) {
      m_hooks.commLog(0, logText);
      m_hooks.commLog(1, logText);
    }
    if (m_hooks.connectionState) m_hooks.connectionState(state);
  }
  if (m_hooks.tellLoginServer) {
    CString t;
    // State 1 with "connecting" sends "1 connecting"; a null text leaves just the number and a
    // space.
    t.Format("%d %s", state, text ? text : "");
    m_hooks.tellLoginServer(t);
  }
}

void CSessionTray::SetTradeIconState(int state, LPCSTR text) {
  if (!m_trade.GetSafeHwnd()) return;
  // The flash ends before the new icon is set, so a pending fill notice gives way to the
  // connection state.
  if (m_trade.IsNoticeAnimating()) m_trade.StopAnimation();
  if (state != 0) {
    m_trade.ShowBalloonTip("", AppTitle());
    m_trade.SetIconId(state == 1 ? IDI_TRADE_STATE1 : IDI_TRADE_OTHER);
    m_trade.SetTooltipText(text);
    m_trade.ShowBalloonTip(text, AppTitle(), NIIF_INFO, 10);
  } else {
    m_trade.SetIconId(IDI_TRADE_STATE0);
    m_trade.SetTooltipText(text);
  }
}

CString CSessionTray::FormatOrderNotice(const ActReport* r) {
  if (!r) return CString();
  CString symbol = r->symbolName;
  // Deal types 8 and 10 get a name built from the two symbol ids instead of symbolName.
  if (r->dealType == 8 || r->dealType == 10) symbol = COrderUtil::MakeFutureMProdID(r->symbolId, r->symbolId2);
  char when[16] = "";
  struct tm tmv = {};
  // The report's own time, as the brokerage stamped it.
  if (r->time && localtime_r(&r->time, &tmv)) std::strftime(when, sizeof when, "%H:%M:%S", &tmv);
  CString out;
  // The string resource is itself the format and must take two strings, time first. A report
  // without a time passes an empty one.
  out.Format(S(58115), when, (LPCTSTR)symbol);
  return out;
}

void CSessionTray::OnOrderNotice(const ActReport* r) {
  if (!r || !(r->flags & ACT_FILL)) return;
  if (m_hooks.canShowActReport && !m_hooks.canShowActReport(*r)) return;
  ShowTradeNotice(TRUE, 500, r);
}

// With show TRUE a null report still flashes, but FormatOrderNotice returns empty and no balloon
// appears. With show FALSE, elapse and r are not used, and the icon goes back to the current trade
// state if the hook gives one that is not negative.
void CSessionTray::ShowTradeNotice(BOOL show, UINT elapse, const ActReport* r) {
  if (show) {
    m_trade.ShowBalloonTip("", AppTitle());
    m_trade.StartAnimation(elapse);
    CString text = FormatOrderNotice(r);
    if (!text.IsEmpty()) m_trade.ShowBalloonTip(text, AppTitle(), NIIF_INFO, 10);
    return;
  }
  m_trade.StopAnimation();
  if (!m_hooks.tradeConnectionState) return;
  int state = m_hooks.tradeConnectionState();
  if (state < 0) return;
  m_trade.SetIconId(state == 0 ? IDI_TRADE_STATE0 : state == 1 ? IDI_TRADE_STATE1 : IDI_TRADE_OTHER);
}

// The result tells OnTrayNotify whether the click was used up by ending the flash.
BOOL CSessionTray::StopTradeNoticeIfAnimating() {
  if (!m_trade.IsNoticeAnimating()) return FALSE;
  ShowTradeNotice(FALSE, 500, nullptr);
  return TRUE;
}

LRESULT CSessionTray::OnTrayNotify(LPARAM lParam) {
  const UINT mouse = static_cast<UINT>(lParam & 0xFFFF);
  if (mouse == WM_LBUTTONDBLCLK) return 1;
  // Acts on button release; mouse moves and presses return 0 as not handled.
  if (mouse != WM_LBUTTONUP && mouse != WM_RBUTTONUP) return 0;
  // The order of the checks is the priority: an open login dialog comes to the front before
  // anything else is considered, and the menu is the last resort.
  if (HWND dlg = m_hooks.activeLoginDialog ? m_hooks.activeLoginDialog() : nullptr) {
    if (IsWindow(dlg)) {
      SetForegroundWindow(dlg);
      HWND last = GetLastActivePopup(dlg);
      SetFocus(last ? last : dlg);
    }
    return 1;
  }
  if (m_hooks.loginBusy && m_hooks.loginBusy()) return 1;
  if (m_hooks.anyFrameDisabled && m_hooks.anyFrameDisabled()) return 1;
  if (StopTradeNoticeIfAnimating()) return 1;
  if (m_hooks.restoreMiniWindow && m_hooks.restoreMiniWindow()) return 1;
  // Posted, so the menu's own message loop starts after this notification has returned.
  if (m_hwnd) PostMessageA(m_hwnd, WM_SHOW_TRAY_MENU, 0, 0);
  return 1;
}

HMENU CSessionTray::SessionMenu() {
  if (!m_menu) {
    // A failed load leaves both handles null, so the next call tries again.
    if (!m_menuBar) m_menuBar = UserLoadResourceMenu(2);
    if (m_menuBar) m_menu = GetSubMenu(m_menuBar, 0);
  }
  return m_menu;
}

UINT CSessionTray::OnShowTrayMenu(UINT flags) {
  HMENU menu = SessionMenu();
  if (!menu || !m_hwnd) return 0;
  POINT pt = {};
  GetCursorPos(&pt);
  if (m_hooks.updateMenu) m_hooks.updateMenu(menu);
  // Without the foreground window, a popup menu from a tray icon does not close when the user
  // clicks elsewhere. The WM_NULL posted afterwards belongs to the same Windows rule.
  SetForegroundWindow(m_hwnd);
  // The result is a command id only if flags contain TPM_RETURNCMD; otherwise it is just nonzero
  // for success and the choice arrives as WM_COMMAND.
  UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | flags, pt.x, pt.y, 0, m_hwnd, nullptr));
  PostMessageA(m_hwnd, WM_NULL, 0, 0);
  return cmd;
}

void CSessionTray::HideIcons() {
  if (m_session.GetSafeHwnd()) m_session.HideIcon();
  if (m_trade.GetSafeHwnd()) m_trade.HideIcon();
}
