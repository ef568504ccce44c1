// The session window's notification-area icons: the session icon shows the login-server
// connection's state (icon, tooltip, a balloon and an animation while connecting) and opens the
// session menu; the trade icon shows the trade connection and flashes with a balloon when a fill
// arrives. The session window hands them the icons' notification (10045) and message 1463.
#pragma once

#include <functional>

#include "miratholm/notify/ActReport.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTTrayIcon.h"

constexpr UINT WM_TRAY_NOTIFY = 10045;
constexpr UINT WM_SHOW_TRAY_MENU = 1463;
constexpr UINT ID_TRAY_DEFAULT = 1940;

enum : UINT {
  IDI_SESSION_STATE0 = 6688,
  IDI_SESSION_CONNECTED = 6687,
  IDI_TRADE_STATE0 = 7020,
  IDI_TRADE_STATE1 = 7021,
  IDI_TRADE_OTHER = 7022,
};

class CSessionTrayIcon : public CXTTrayIcon {
 public:
  BOOL StartAnimation(UINT uElapse = 500) override;
  void StopAnimation() override;
  BOOL IsNoticeAnimating() const { return m_animating; }
  // The icon resource shown (the icons themselves may be absent).
  BOOL SetIconId(UINT id);
  UINT IconId() const { return m_iconId; }

 private:
  BOOL m_animating = FALSE;
  UINT m_iconId = 0;
};

class CSessionTray {
 public:
  // What the icons ask of the rest of the session; any may be empty.
  struct Hooks {
    std::function<void(int state, const CString& tooltip)> commStatus;  // the status dialog
    std::function<void(int kind, const CString& text)> commLog;
    std::function<void()> startScheduler, stopScheduler;  // logged in / disconnected
    // Connected (state 3): the user settings are saved as the quote module has them.
    std::function<void()> saveUserSettings;
    std::function<void(int state)> connectionState;       // the deal manager and the main frames
    std::function<void(const CString& text)> tellLoginServer;
    std::function<BOOL()> loginBusy, anyFrameDisabled;
    std::function<HWND()> activeLoginDialog;
    std::function<int()> tradeConnectionState;  // of the first main frame; -1 when none
    std::function<BOOL(const ActReport&)> canShowActReport;
    std::function<void()> showTradePanes;
    // In the mini view state with the mini window shown: brings the mini window back and
    // TRUE; else FALSE.
    std::function<BOOL()> restoreMiniWindow;
    std::function<void(HMENU)> updateMenu;  // the commands' enabled and checked states
  } m_hooks;

  CSessionTray();
  ~CSessionTray();
  CSessionTray(const CSessionTray&) = delete;
  CSessionTray& operator=(const CSessionTray&) = delete;

  BOOL CreateTrayIcons(HWND session, BOOL editionTag);
  BOOL CreateTradeTrayIcon();
  BOOL ShowTradeTrayIcon();
  void SetConnStateIcon(int state, LPCSTR text);
  CString GetConnStateText(int state) const;
  // The last state SetConnStateIcon was told (-1 before any).
  int ConnState() const { return m_state; }
  void SetTradeIconState(int state, LPCSTR text);
  void OnOrderNotice(const ActReport* report);
  void ShowTradeNotice(BOOL show, UINT elapse, const ActReport* report);
  BOOL StopTradeNoticeIfAnimating();
  static CString FormatOrderNotice(const ActReport* report);
  // The icons' notification: lParam's low word is the mouse message. 1 when handled.
  LRESULT OnTrayNotify(LPARAM lParam);
  // Opens the session menu at the cursor (the icon's place is not known here); its command goes
  // to the session window. flags: TPM_ flags added to TPM_RIGHTBUTTON.
  UINT OnShowTrayMenu(UINT flags = 0);
  // The session menu: the first menu of the main frame's menu bar (menu resource 2).
  HMENU SessionMenu();
  void HideIcons();

  CSessionTrayIcon& SessionIcon() { return m_session; }
  CSessionTrayIcon& TradeIcon() { return m_trade; }

 private:
  HWND m_hwnd = nullptr;
  CSessionTrayIcon m_session, m_trade;
  CStringArray m_tooltips;
  HMENU m_menuBar = nullptr, m_menu = nullptr;
  int m_state = -1;
};
