/*
 * Turns web login messages and command-line launches into changes of the trade settings and calls
 * to the callbacks set on the handoff object. HandOverLaunchLogins sends the same message that a
 * web login uses, and OnWebLoginCommand decodes the text before Handle picks the action by kind.
 * Settings are stored before the login or reload callback runs.
 */
#include "miratholm/app/AppWebLogin.h"

#include "miratholm/app/AppRegistry.h"

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/afxwin.h"

namespace {
bool Attr(const CString& text, const char* name, CString* value) { return CStrUtil::GetAttr(text, name, *value) != FALSE; }
}  // namespace

// One instance serves the whole process, so the token kept from one message can be compared with
// that of the next.
CWebLoginHandoff& GetWebLoginHandoff() {
  static CWebLoginHandoff handoff;
  return handoff;
}

void CWebLoginHandoff::StoreLaunchToken(const CString& text) {
  CTradeSettings& t = m_settings ? *m_settings : GetUserSettings().m_trade;
  t.m_nTradeMethod = 1;
  if (!m_webBranch.IsEmpty()) t.m_strTradeBID = m_webBranch;
  CString v;
  // Absent and empty attributes alike leave the stored values as they are.
  if (Attr(text, "a", &v) && !v.IsEmpty()) {
    t.m_strTradePID = v;
    t.m_strTradePWD = v;
  }
  if (Attr(text, "b", &v) && !v.IsEmpty()) t.m_strTradeFutOptPass = v;
  if (Attr(text, "c", &v) && !v.IsEmpty()) m_token = v;
}

LRESULT CWebLoginHandoff::OnWebLoginCommand(int kind, const CString& text) {
  char* decoded = CUrlEncoder::Decode(text);
  // When decoding yields null, the text is used as received. The copy must be made before the
  // buffer is freed.
  CString t = decoded ? CString(decoded) : text;
  if (decoded) CUrlEncoder::Free(decoded);
  Handle(kind, t);
  return 1;
}

void CWebLoginHandoff::Handle(int kind, const CString& t) {
  CTradeSettings& s = m_settings ? *m_settings : GetUserSettings().m_trade;
  const bool loggedIn = m_isLoggedIn && m_isLoggedIn();
  CString a, b, c;
  const bool hasA = Attr(t, "a", &a), hasB = Attr(t, "b", &b), hasC = Attr(t, "c", &c);
  switch (kind) {
    case 0:
      if (loggedIn) return;
      StoreLaunchToken(t);
      if (m_markWebLogin) m_markWebLogin();
      GoxMainLog()(GOXLOG_INFO).Write("$Launch token: %s", "");
      if (m_login) m_login();
      return;
    case 2:
      // Without an "a" attribute the logout applies to whoever is logged in.
      if (!loggedIn || (hasA && a != s.m_strTradePID)) return;
      if (m_logout) m_logout();
      return;
    case 3:
    case 4:
      StoreLaunchToken(t);
      if (m_reload) m_reload(kind == 3 ? 0 : 1);
      return;
    case 5:
      if (!loggedIn) {
        Handle(0, t);
        return;
      }
      if (!hasA || a != s.m_strTradePID) return;
      // A differing "b" counts only when "c" came too. With tok1 held, "a=A123;c=tok2" for the
      // same user stores tok2 and reloads with 0.
      if ((hasC && c != m_token) || (hasC && hasB && b != s.m_strTradeFutOptPass)) Handle(3, t);
      return;
    default: return;
  }
}

BOOL HandOverLaunchLogins(const std::vector<std::string>& values, HWND session) {
  BOOL handed = FALSE;
  for (const std::string& value : values) {
    GoxMainLog()(GOXLOG_INFO).Write("Launch login command on the command line");
    // True for "" and ",,", but not for "a,". It ends the loop, so later values are dropped as
    // well.
    if (value.find_first_not_of(',') == std::string::npos) break;
    if (session == nullptr || !::IsWindow(session)) break;
    // SendMessage returns only after the window has handled the message, so a pointer to this
    // local is valid throughout.
    const CString text(value.c_str());
    ::SendMessageA(session, kMsgWebLogin, 0, reinterpret_cast<LPARAM>(&text));
    handed = TRUE;
  }
  return handed;
}

CString ReadWebLoginBranch() {
  CString branch = CAppRegistryManager(HKEY_LOCAL_MACHINE, KEY_READ).GetProfileString("Settings", "WebLoginBranch", "");
  branch.Trim();
  return branch;
}
