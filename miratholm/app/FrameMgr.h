// The session window: a hidden top-level window ("MiratFrameMgr" + edition) that owns the main
// frames and the session timers, runs the hand-offs of second starts, and ends the session when
// the last main frame closes.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "miratholm/app/MorvMgr.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/app/SessionTimers.h"
#include "platform/windows.h"

constexpr UINT kMsgNewMainFrame = WM_USER + 900;  // 1924
constexpr UINT kMsgShellLink = 1467;
constexpr UINT kMsgMainFrameClosed = 1461;

class CFrameMgr {
 public:
  // settingsKey: the user's registry key (HKEY_CURRENT_USER) of the session's settings.
  CFrameMgr(CMorvMgr* morv, std::string edition, std::string settingsKey);
  ~CFrameMgr();
  CFrameMgr(const CFrameMgr&) = delete;
  CFrameMgr& operator=(const CFrameMgr&) = delete;

  // Creates the session window, starts timers 4 and 5 and runs the modules' InitPos.
  BOOL Init(int addAP, int timerInterval);
  // Opens count main frames (at least one, at most the frame limit); FALSE when none opened.
  BOOL CreateMainFrames(int count);
  HWND CreateMainFrame();
  // What every main frame opened from now on gets: the login's user configuration, what the
  // user may see, and the connection state.
  void SetFrameTemplate(std::string userConfigXml, CMenuAuthority authority, int connectionState);
  // The connection state shown by every main frame's status bar (and by the next ones).
  void SetConnectionState(int state);
  HWND GetSafeHwnd() const { return m_hWnd; }
  std::string ClassName() const { return "MiratFrameMgr" + m_edition; }
  const std::vector<HWND>& MainFrames() const { return m_frames; }
  int FrameLimit() const { return 2 * std::max(1, m_monitors + m_addAP); }

  // From any thread: a hand-off message of a second start ("1924" or "ShellCmd:<links>").
  void PostHandOff(const std::string& message);
  // The shell links handed over, oldest first (run after login).
  std::vector<std::string> PendingShellCommands() const;

  // Called once the first main frame has painted (the screenshot waits for it).
  void SetFirstPaintHandler(std::function<void(HWND)> h) { m_onFirstPaint = std::move(h); }
  // Closes every main frame (the last first, the first one posted) after noting their number for
  // the next start; the last one's close ends the session.
  void CloseAll();
  bool ExitRequested() const { return m_exitRequested; }
  CSessionTimers& Timers() { return m_timers; }
  CServerClock& Clock() { return m_clock; }

  static LRESULT CALLBACK SessionProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK FrameProc(HWND, UINT, WPARAM, LPARAM);

 private:
  void OnFrameDestroyed(HWND frame);
  void CloseSessionIfLast();
  void OnClose();
  void OnDestroy();

  CMorvMgr* m_morv;
  std::string m_edition, m_settingsKey;
  bool m_exitRequested = false;
  int m_framesClosing = 0;
  HWND m_hWnd = nullptr;
  std::vector<HWND> m_frames;
  int m_addAP = 0, m_monitors = 1;
  bool m_painted = false, m_closing = false;
  std::function<void(HWND)> m_onFirstPaint;
  CSessionTimers m_timers;
  CServerClock m_clock;
  mutable std::mutex m_mu;
  std::vector<std::string> m_inbox, m_pendingShell;
  std::string m_userConfigXml;
  CMenuAuthority m_authority;
  int m_connectionState = 0;
};
