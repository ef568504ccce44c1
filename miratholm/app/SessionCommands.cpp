/*
 * Turns session command ids into hook calls and menu states, hands log text between threads, and
 * switches the program between three view states. IsEnabled and OnCommand sort ids independently,
 * so a new command has to be handled in both to be offered and to run; UpdateMenu asks only
 * IsEnabled. While some commands run, CMarkerScope holds the flag that ModalMarker reports. Hot
 * keys and SetViewState meet in MoveTo, which records the new pair of states first, because
 * ApplyFor chooses its work from that pair, and puts the old pair back on refusal.
 */
#include "miratholm/app/SessionCommands.h"

#include <string>
#include <string_view>

#include "platform/win32/resstrings.h"

namespace {

// The end is excluded: with first 1800 and count 10, id 1809 is in and 1810 is out.
bool InRange(UINT id, UINT first, UINT count) { return id >= first && id < first + count; }

CString ResourceText(UINT id) {
  std::string_view s;
  // A string_view need not end in a null character, so the text goes through std::string first. An
  // id that is not found gives an empty string.
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// Sets the marker for the length of a command's own modal operation.
class CMarkerScope {
 public:
  // Keeps a reference, so the flag must outlive the scope. The destructor clears it on early
  // returns and exceptions too.
  explicit CMarkerScope(BOOL& marker) : m_marker(marker) { m_marker = TRUE; }
  ~CMarkerScope() { m_marker = FALSE; }
  // A copy's destructor would clear the flag while the first scope is still running.
  CMarkerScope(const CMarkerScope&) = delete;
  CMarkerScope& operator=(const CMarkerScope&) = delete;

 private:
  BOOL& m_marker;
};

}  // namespace

// The first matching rule decides, so the order counts: single ids that lie inside a range, such
// as 1940, are tested before the ranges. Both out pointers may be null.
BOOL CSessionCommands::IsEnabled(UINT id, BOOL* checked, BOOL* known) const {
  if (checked) *checked = FALSE;
  if (known) *known = TRUE;
  const BOOL in = Call(m_hooks.loggedIn);
  if (id == kSessionCmdLogin) return !in;
  if (id == kSessionCmdLogout || id == kSessionCmdMessageHistory || id == kSessionCmdForward25178) return in;
  if (id == kSessionCmdExit || InRange(id, kSessionCmdExtHelpFirst, 10)) return TRUE;
  if (id == 1920 || id == 1924 || id == 1925) return TRUE;
  if (id == kSessionCmdUpdateDialog || id == 1923) return in;
  if (InRange(id, 1926, 14)) {
    // Must stay inside the 1926-1939 block and before its general answer: AutoPro 2 greys the
    // password command even for a logged-in user.
    if (id == kSessionCmdChangePassword && m_hooks.autoPro && m_hooks.autoPro() == 2) return FALSE;
    return in;
  }
  if (InRange(id, kSessionCmdExtProgFirst, 10)) {
    BOOL enabled = FALSE;
    CString name;
    // The hook's result says that a program exists, its out parameter that it may be started; both
    // are needed.
    return m_hooks.externalProgram && m_hooks.externalProgram(static_cast<int>(id), &enabled, &name) && enabled;
  }
  // A missing hook counts as not connected, which leaves connecting enabled and disconnecting
  // greyed. Id 1953 asks about service 3.
  if (InRange(id, kSessionCmdTradeConnectFirst, 25))
    return !(m_hooks.tradeConnected && m_hooks.tradeConnected(static_cast<int>(id - kSessionCmdTradeConnectFirst)));
  if (InRange(id, kSessionCmdTradeDisconnectFirst, 25))
    return m_hooks.tradeConnected && m_hooks.tradeConnected(static_cast<int>(id - kSessionCmdTradeDisconnectFirst));
  if (id == kSessionCmdToggleShowPopup) {
    if (checked) *checked = m_showPopup;
    return TRUE;
  }
  // The report settings of the session menu belong to an edition whose trade module holds the
  // session (the main frames offer them in every edition).
  if (id == kSessionCmdActReportSettings) return in && m_hooks.editionTag && m_hooks.editionTag();
  if (id == kSessionCmdConnectionSettings) return TRUE;
  if (known) *known = FALSE;
  return FALSE;
}

// TRUE means the id was recognised, not that the work succeeded: an empty or failing hook still
// gives TRUE. IsEnabled is not consulted here.
BOOL CSessionCommands::OnCommand(UINT id) {
  switch (id) {
    case 1920:
    case kSessionCmdUpdateDialog:
    case kSessionCmdMessageHistory:
    case 1923:
    case 1924:
    case 1925:
    case 1933:
      if (m_hooks.showDialog) m_hooks.showDialog(id);
      return TRUE;
    case kSessionCmdChangePassword:
      Call(m_hooks.changePassword);
      return TRUE;
    case kSessionCmdSymbolList:
    case kSessionCmdTitleList: {
      CMarkerScope marker(m_marker);
      const UINT frameCmd = id == kSessionCmdSymbolList ? 6410 : 6411;
      // The dialog is only the fallback when no frame took the command. It gets the session id
      // (1928 or 1929), while the frame gets 6410 or 6411.
      if (!(m_hooks.sendToShownFrame && m_hooks.sendToShownFrame(frameCmd)) && m_hooks.stockMgrDialog)
        m_hooks.stockMgrDialog(id);
      return TRUE;
    }
    case kSessionCmdAlertSetup: {
      CMarkerScope marker(m_marker);
      if (m_hooks.alertSetup) m_hooks.alertSetup(CString());
      return TRUE;
    }
    case kSessionCmdAlertHistory:
      Call(m_hooks.alertHistory);
      return TRUE;
    case 1932: {
      CMarkerScope marker(m_marker);
      Call(m_hooks.dataRefresh);
      return TRUE;
    }
    case kSessionCmdHelpFile:
      Call(m_hooks.openHelpFile);
      return TRUE;
    case kSessionCmdTradeAccounts:
      Call(m_hooks.tradeAccounts);
      return TRUE;
    case kSessionCmdFutPassword:
      Call(m_hooks.futPassword);
      return TRUE;
    case kSessionCmdLogin:
    case kSessionCmdLogout:
      // The guard is asked before the marker is set, so a blocked request leaves no trace. Without
      // a guard hook the dialog counts as allowed. Login and logout make the same call, so the id
      // does not reach closeSession.
      if (m_hooks.modalDialogFree && !m_hooks.modalDialogFree()) return TRUE;
      if (m_hooks.closeSession) {
        CMarkerScope marker(m_marker);
        m_hooks.closeSession(0);
      }
      return TRUE;
    case kSessionCmdExit:
      if (m_hooks.exit) m_hooks.exit();
      return TRUE;
    case kSessionCmdToggleShowPopup:
      ToggleShowPopup();
      return TRUE;
    case kSessionCmdActReportSettings:
      Call(m_hooks.actReportSettings);
      return TRUE;
    case kSessionCmdConnectionSettings:
      Call(m_hooks.connectionSettings);
      return TRUE;
    case kSessionCmdFrames9253:
      if (m_hooks.everyFrame) m_hooks.everyFrame(id);
      return TRUE;
    case kSessionCmdForward25178: {
      CMarkerScope marker(m_marker);
      if (m_hooks.sendToShownFrame) m_hooks.sendToShownFrame(id);
      return TRUE;
    }
    default:
      break;
  }
  if (InRange(id, kSessionCmdExtHelpFirst, 10)) {
    // Help ids lie 100 below their program ids: 1803 launches program 1903 with entry 1. If that
    // fails, the general help file opens instead.
    if (!(m_hooks.launchProgram && m_hooks.launchProgram(static_cast<int>(id + 100), 1))) Call(m_hooks.openHelpFile);
    return TRUE;
  }
  if (InRange(id, kSessionCmdExtProgFirst, 10)) {
    BOOL enabled = FALSE;
    CString name;
    const BOOL exists = m_hooks.externalProgram && m_hooks.externalProgram(static_cast<int>(id), &enabled, &name);
    // The hook may have written a name before answering FALSE; the message must not show it.
    if (!exists) name.Empty();
    if (!exists || !(m_hooks.launchProgram && m_hooks.launchProgram(static_cast<int>(id), 0))) {
      CString text;
      text.Format(ResourceText(37171), static_cast<LPCSTR>(name));
      if (m_hooks.messageBox) m_hooks.messageBox(text, 0);
    }
    return TRUE;
  }
  if (InRange(id, kSessionCmdTradeConnectFirst, 25) || InRange(id, kSessionCmdTradeDisconnectFirst, 25)) {
    // The two ranges touch (1950-1974 and 1975-1999), so one comparison tells them apart. Id 1978
    // becomes index 3, disconnect.
    const BOOL connect = id < kSessionCmdTradeDisconnectFirst;
    const int index = static_cast<int>(id - (connect ? kSessionCmdTradeConnectFirst : kSessionCmdTradeDisconnectFirst));
    const BOOL connected = m_hooks.tradeConnected && m_hooks.tradeConnected(index);
    // Both sides are 0 or 1, since && reduces whatever the hook returned. Equal values mean the
    // service is already as asked, and nothing is sent.
    if (connect != connected && m_hooks.connectTrade) m_hooks.connectTrade(index, connect);
    return TRUE;
  }
  return FALSE;
}

void CSessionCommands::OnAlertSetup(const CString* symbol) {
  if (!symbol) return;
  CMarkerScope marker(m_marker);
  if (m_hooks.alertSetup) m_hooks.alertSetup(*symbol);
}

void CSessionCommands::UpdateMenu(HMENU menu) const {
  if (!menu) return;
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      // A sub-menu is walked by recursion; the entry that opens it has no command id to look up.
      UpdateMenu(sub);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    BOOL checked = FALSE, known = FALSE;
    const BOOL enabled = IsEnabled(id, &checked, &known);
    // Items outside the session's rules keep the state their owner gave them.
    if (!known) continue;
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CSessionCommands::ToggleShowPopup() {
  m_showPopup = !m_showPopup;
  if (m_hooks.storeShowPopup) m_hooks.storeShowPopup(m_showPopup ? 1 : 0);
}

BOOL ApplyActReportOptions(const CString& value, const std::function<void(const char*, int)>& store) {
  // Both characters are checked before either is stored, so a bad value cannot be half applied.
  // "21" stores 2, then 1. An empty store still gives TRUE for a valid value.
  if (value.GetLength() != 2) return FALSE;
  const char a = value[0], s = value[1];
  if (a < '0' || a > '9' || s < '0' || s > '9') return FALSE;
  if (store) {
    store("ActReportAuto", a - '0');
    store("ActReportSound", s - '0');
  }
  return TRUE;
}

void CPendingCommLog::Set(int id, const CString& text) {
  std::lock_guard<std::mutex> lk(m_mu);
  // Flush does not reset the last id, so a repeat is dropped even after its text was written, and
  // even if the new text differs. A new id replaces text still waiting.
  if (id == m_lastId) return;
  m_lastId = id;
  m_text = text;
  m_pending = TRUE;
}

BOOL CPendingCommLog::Flush(const std::function<void(const CString&)>& add) {
  CString text;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    if (!m_pending) return FALSE;
    m_pending = FALSE;
    text = m_text;
  }
  // Called after the lock is released, so add may call Set without deadlock. An entry set
  // meanwhile stays pending for the next Flush.
  if (add) add(text);
  return TRUE;
}

BOOL CTenMinuteStep::OnTick(int secondsOfDay) {
  // Later ticks in the same second stop here, so 36000 seen three times answers TRUE once.
  if (secondsOfDay == m_last) return FALSE;
  m_last = secondsOfDay;
  return secondsOfDay % 600 == 0 ? TRUE : FALSE;
}

int CViewStates::SetViewState(int s) { return MoveTo(s, m_state); }

int CViewStates::MoveTo(int s, int previous) {
  const int keptState = m_state, keptPrevious = m_previous;
  // Both fields are written before the hooks run: ApplyFor reads m_previous, and a hook that asks
  // ViewState sees the target state.
  m_previous = previous;
  m_state = s;
  const int conn = ApplyViewState(s);
  // Repeats the refusal test of ApplyViewState; the two must stay in step, or the state would
  // differ from what is on screen.
  if (s != 0 && conn != 2 && conn != 3) {
    m_state = keptState;
    m_previous = keptPrevious;
    if (m_hooks.refused) m_hooks.refused(conn);
  } else if (m_hooks.changed) {
    m_hooks.changed(m_state);
  }
  return conn;
}

void CViewStates::OnHotKey(int vk) {
  if (vk == m_key1) {
    if (m_state == 2) return;
    MoveTo(m_state == 0 ? 1 : 0, m_state);
  } else if (vk == m_key2) {
    if (m_state == 2)
      MoveTo(m_previous, 2);
    else
      MoveTo(2, m_state);
  }
}

BOOL CViewStates::SetHotKey(int index, int vk) {
  // An index other than 0 or 1 gives a null pointer and changes nothing.
  int* key = index == 0 ? &m_key1 : index == 1 ? &m_key2 : nullptr;
  if (!key || *key == vk) return FALSE;
  *key = vk;
  if (m_state == 0) {
    Run(m_hooks.refreshHotKeyMenus);
    m_refreshPending = FALSE;
  } else {
    m_refreshPending = TRUE;
  }
  return TRUE;
}

int CViewStates::ApplyViewState(int s) {
  // A missing hook counts as state 0, which lets only the normal view through.
  const int conn = m_hooks.quoteConnState ? m_hooks.quoteConnState() : 0;
  // The way back to the normal view is never refused: the frames would stay hidden.
  if (conn != 2 && conn != 3 && s != 0) return conn;
  ApplyFor(s);
  return conn;
}

void CViewStates::ApplyFor(int s) {
  const int p = m_previous;
  if (s != p) Run(m_hooks.changing);
  if (s == 1) {
    // Both ways into the hidden state leave frames and alerts off, so only the tray icons and mini
    // window return.
    if (p == 2) {
      Run(m_hooks.showTrayIcons, TRUE);
      if (m_hooks.showMiniWindow) m_hooks.showMiniWindow(TRUE);
    } else if (p == 0) {
      Run(m_hooks.hidePopups);
      Run(m_hooks.alertMessages, FALSE);
      Run(m_hooks.hidePlugins);
      Run(m_hooks.showPlugins, FALSE);
      Run(m_hooks.showMainFrames, FALSE);
      if (m_hooks.showMiniWindow) m_hooks.showMiniWindow(TRUE);
      Run(m_hooks.cancelTooltips);
    }
  } else if (s == 2) {
    if (p == 1) {
      Run(m_hooks.showTrayIcons, FALSE);
      if (m_hooks.showMiniWindow) m_hooks.showMiniWindow(FALSE);
      Run(m_hooks.showFloatingWindows, FALSE);
      Run(m_hooks.restorePlugins);
    } else if (p == 0) {
      Run(m_hooks.hidePopups);
      Run(m_hooks.alertMessages, FALSE);
      Run(m_hooks.showMainFrames, FALSE);
      Run(m_hooks.showTrayIcons, FALSE);
    }
  } else if (s == 0) {
    // No plug-in call is needed: normal to hidden hides none, and mini to hidden has already
    // restored them.
    if (p == 2) {
      Run(m_hooks.showTrayIcons, TRUE);
      Run(m_hooks.alertMessages, TRUE);
      Run(m_hooks.showMainFrames, TRUE);
    } else if (p == 1) {
      Run(m_hooks.alertMessages, TRUE);
      if (m_hooks.showMiniWindow) m_hooks.showMiniWindow(FALSE);
      Run(m_hooks.showMainFrames, TRUE);
      // The plug-ins the mini view hid come back with the frames.
      Run(m_hooks.restorePlugins);
      Run(m_hooks.cancelTooltips);
      Run(m_hooks.tellTradeStockMgr);
    }
    // Pays the refresh that SetHotKey put off, after the frames are shown again.
    if (m_refreshPending) {
      Run(m_hooks.refreshHotKeyMenus);
      m_refreshPending = FALSE;
    }
  }
}
