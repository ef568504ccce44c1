// The brokerage web site's hand-off of a trade session (message 1462: wParam the kind, lParam a
// CString* of URL-encoded attributes a = trade login identity and password, b = futures and
// options password, c = launch token): 0 log in, 1 nothing, 2 log out (only the same user), 3
// and 4 reload the trade data, 5 log in again when something changed. The attributes go into the
// session's trade settings; the launch token stays in memory and never reaches a log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

class CTradeSettings;

constexpr UINT kMsgWebLogin = 1462;

class CWebLoginHandoff {
 public:
  // The settings the attributes go to (the session's by default) and the web login's branch.
  CTradeSettings* m_settings = nullptr;
  CString m_webBranch;
  std::function<BOOL()> m_isLoggedIn;
  std::function<void()> m_login;         // WM_COMMAND 1940 to the session window
  std::function<void()> m_logout;        // the session closes
  std::function<void(int kind)> m_reload;  // 1379 to the trade API's stock manager (0 or 1)
  std::function<void()> m_markWebLogin;  // the active trade service's web-login flag

  void StoreLaunchToken(const CString& text);
  // text: the attributes still URL-encoded. Returns 1.
  LRESULT OnWebLoginCommand(int kind, const CString& text);
  const CString& LaunchToken() const { return m_token; }

 private:
  void Handle(int kind, const CString& decoded);
  CString m_token;
};

CWebLoginHandoff& GetWebLoginHandoff();

// The branch every web login goes to: the machine setting Settings\WebLoginBranch of the
// application key (empty when unset: the stored branch stays).
CString ReadWebLoginBranch();

// The command line's launches of a trade session (the values of "/launchGorv"), in order: each
// is handed to the session window as a login (1462, kind 0) until an empty value, or one without
// a part between its commas, ends them. TRUE when one was handed over; the values are never
// logged.
BOOL HandOverLaunchLogins(const std::vector<std::string>& values, HWND session);
