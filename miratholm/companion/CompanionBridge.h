// The bridge to the companion program for US markets: the terminal starts it (with one JSON
// argument; the session key goes to it only through a pipe on its standard input) and drives it
// with short messages over two owner-only local sockets of the runtime folder, one message per
// connection, each "<name>;<separator><JSON>" whose "params" object carries the session key as
// "token":
// - DataPipe<APPID>_Zoph.sock: the terminal's server; the companion sends its actions here
//   ("quote2trade", "refreshallholding", "loginstate", "getlist"; separator ";KelvoUSPARAM").
// - DataPipeZuredOV_KelvoUS.sock: the companion's server; the terminal sends its commands
//   ("openpageno", "exectick", "execk", "syncSymbollist", "closekelvous"; separator
//   ";ZophPARAM").
// The sockets live only in the user's runtime folder ($XDG_RUNTIME_DIR), which must be the
// user's own and writable by nobody else; without one the bridge neither listens nor sends.
// A socket name held by another user is never taken over, connected to or removed, and only a
// peer of the same user (SO_PEERCRED) is read or written to; an action whose token is not the
// session's key is not carried out. A server thread takes each received message into a table
// (ids 1-1000, reused after) and posts 1577 with its id to the bridge window.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mfc/afxwin.h"

constexpr UINT WM_COMPANION_MESSAGE = 1577;
// Shows the notice 61328 (the companion's own notice, sent to the bridge window from outside).
constexpr UINT WM_COMPANION_NOTICE = 1578;
constexpr UINT kCompanionBridgeId = 26077;

struct CompanionSession {
  CString userId, halpKey, appId, tsid, morvVersion;
};
// One exchange of the login's authorisation list: an empty real-time text means delayed data.
struct CompanionAuth {
  int exchange = 0;
  CString realTime;
};
struct CompanionSymbolList {
  CString id, name, symbols;  // symbols: comma-separated "code.market"
};

class CCompanionBridge : public CWnd {
 public:
  CCompanionBridge();
  ~CCompanionBridge() override;

  // What the bridge reads of the session and asks of it; any may be empty.
  std::function<CompanionSession()> m_session;
  std::function<bool(std::vector<CompanionAuth>*)> m_authList;  // false: cannot be read
  std::function<void(const CString& symbol, char side, double price)> m_quote2Trade;
  std::function<std::vector<CompanionSymbolList>(int type)> m_symbolLists;
  std::function<BOOL()> m_askInstall;
  std::function<void()> m_openSetupDialog;
  std::function<void(UINT textId)> m_notice;
  // The companion's registry values (FullPath, ZophHalpKey under UI string 61331's key).
  std::function<CString()> m_companionPath, m_companionKey;
  // Where SetupStatus.ini lies (the program folder).
  std::string m_statusFile;

  // The window under the session window, the server socket and its thread. runtimeDir: the
  // folder of the sockets ($XDG_RUNTIME_DIR by default; never a shared folder such as /tmp).
  BOOL Init(CWnd* pParent, UINT nID, const CString& appId, const std::string& runtimeDir = std::string());
  // Stops the server thread and closes its socket.
  void Close();
  void SetEnabled(BOOL enabled) { m_enabled = enabled; }
  int Status() const { return m_status; }

  BOOL OpenPage(const CString& pageNo);
  BOOL ExecTick(const CString& symbol);
  BOOL Execk(const CString& symbol);
  BOOL SyncSymbolList(int type, const CString& listId, const CString& listName, const CString& symbols);
  BOOL closekelvous();
  BOOL CheckEOD(int exchange) const;
  BOOL CheckInstaller();

  // One command to the companion's server; FALSE when it does not run or the write fails.
  BOOL SendCommand(const CString& command, const std::string& json);
  static std::string BuildParams(const std::vector<std::pair<std::string, std::string>>& members);
  const std::string& ServerPath() const { return m_serverPath; }
  const std::string& ClientPath() const { return m_clientPath; }
  // The received message of an id, taken out of the table (empty when none).
  std::string TakeMessage(int id);
  // Handles one received message (what 1577 does).
  void HandleMessage(const std::string& text);

 protected:
  afx_msg LRESULT OnDoZophAction(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCompanionNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL PrepareCompanion(const CString& request);
  BOOL CheckLanched() const;
  // A connection to the companion's socket, when it is this user's (-1 otherwise).
  int ConnectCompanion() const;
  BOOL Lanch(const CString& request);
  BOOL HandleAction(const std::string& action, const std::string& json);
  void ServerLoop();
  CString Token() const;
  std::string m_serverPath, m_clientPath;
  bool m_folderOk = false;
  int m_listen = -1;
  int m_stopFds[2] = {-1, -1};
  std::thread m_thread;
  std::mutex m_mu;
  std::map<int, std::string> m_received;
  int m_counter = 0;
  std::atomic<int> m_status{0};
  BOOL m_enabled = FALSE;
  CString m_progress;
};
