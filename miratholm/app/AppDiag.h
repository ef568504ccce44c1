// The session window's diagnostics: the two communication-log dialogs (kind 0 the real-time
// quote connection, command 1924; kind 1 the trade connection, command 1925) and the log-file
// viewer (command 1923). They are made with the session window's sub-objects, which write the
// start-up line into both logs, and torn down with them, which writes the closing line.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/wintypes.h"

class CCommLogDlg;
class CLogViewDlg;

constexpr UINT kCmdLogViewer = 1923;
constexpr UINT kCmdCommLogRT = 1924;
constexpr UINT kCmdCommLogTrade = 1925;

class CSessionDiag {
 public:
  CSessionDiag();
  ~CSessionDiag();
  CSessionDiag(const CSessionDiag&) = delete;
  CSessionDiag& operator=(const CSessionDiag&) = delete;

  // With the scheduler (settingsKey: the registry key of the session's settings).
  void Create(HWND session, const std::string& settingsKey = std::string());
  void Destroy();
  // TRUE when the command was one of the dialogs'.
  BOOL OnCommand(UINT id);
  // The session window's AddCommLog: the day's file of the kind, and its dialog when open.
  void AddCommLog(int kind, LPCTSTR text, int value = 0);
  CCommLogDlg* CommLogDialog(int kind) { return kind == 1 ? m_trade.get() : m_rt.get(); }
  CLogViewDlg* LogViewer() { return m_viewer.get(); }

 private:
  HWND m_session = nullptr;
  std::unique_ptr<CCommLogDlg> m_rt, m_trade;
  std::unique_ptr<CLogViewDlg> m_viewer;
};

// The session's one instance.
CSessionDiag& GetSessionDiag();
