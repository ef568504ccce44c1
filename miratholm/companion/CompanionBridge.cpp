#include "miratholm/companion/CompanionBridge.h"

#include <fcntl.h>
#include <json/json.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/win32/codepage.h"
#include "platform/win32/ownfolder.h"
#include "platform/win32/profile.h"

extern char** environ;

namespace {

constexpr char kFromCompanion[] = ";KelvoUSPARAM";
constexpr char kToCompanion[] = ";ZophPARAM";
constexpr size_t kMaxMessage = 4u << 20;

CGoxLog& Log() { return GoxMainLog(); }

// A key in a log line: its length only.
std::string Masked(const CString& key) { return key.IsEmpty() ? std::string() : std::string(static_cast<size_t>(key.GetLength()), '*'); }

bool SamePeer(int fd) {
  ucred cred = {};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// The folder of the sockets: this user's own, and nobody else may add or replace a name in it.
// Empty reason: fit.
std::string FolderFault(const std::string& dir) { return OwnFolderFault(dir, getuid()); }

// A socket name of the folder that may be used: absent, or a socket of this user.
bool OwnSocketOrAbsent(const std::string& path, bool* exists) {
  struct stat st;
  *exists = lstat(path.c_str(), &st) == 0;
  return !*exists || IsOwnSocket(st, getuid());
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

// One whole record of a SOCK_SEQPACKET connection.
bool ReadRecord(int fd, std::string* out) {
  char probe;
  ssize_t n;
  do {
    n = recv(fd, &probe, 1, MSG_PEEK | MSG_TRUNC);
  } while (n < 0 && errno == EINTR);
  if (n <= 0 || static_cast<size_t>(n) > kMaxMessage) return false;
  out->assign(static_cast<size_t>(n), '\0');
  do {
    n = recv(fd, out->data(), out->size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  out->resize(static_cast<size_t>(n));
  return true;
}

Json::Value ParamsOf(const std::string& json, bool* ok) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::string errors;
  std::istringstream in(json);
  // jsoncpp throws on some damage (nesting deeper than its limit) rather than report it: a
  // message of that kind is dropped like any other that does not parse.
  try {
    *ok = Json::parseFromStream(b, in, &root, &errors) && root.isObject();
  } catch (const std::exception&) {
    *ok = false;
  }
  return *ok ? root["params"] : Json::Value();
}

std::string Member(const Json::Value& params, const char* name) {
  const Json::Value& v = params[name];
  return v.isString() ? Utf8ToAcp(v.asString()) : std::string();
}

// Launch text: a JSON string's escapes.
std::string JsonString(const CString& text) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, Json::Value(AcpToUtf8(static_cast<LPCTSTR>(text))));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCompanionBridge, CWnd)
ON_MESSAGE(WM_COMPANION_MESSAGE, OnDoZophAction)
ON_MESSAGE(WM_COMPANION_NOTICE, OnCompanionNotice)
END_MESSAGE_MAP()

CCompanionBridge::CCompanionBridge() = default;

CCompanionBridge::~CCompanionBridge() { Close(); }

BOOL CCompanionBridge::Init(CWnd* pParent, UINT nID, const CString& appId, const std::string& runtimeDir) {
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), pParent, nID)) return FALSE;
  std::string dir = runtimeDir;
  if (dir.empty()) {
    const char* rt = getenv("XDG_RUNTIME_DIR");
    if (rt) dir = rt;
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string fault = FolderFault(dir);
  m_folderOk = fault.empty();
  m_clientPath = dir + "/DataPipeZuredOV_KelvoUS.sock";
  m_serverPath = dir + "/DataPipe" + std::string(static_cast<LPCTSTR>(appId)) + "_Zoph.sock";
  sockaddr_un addr;
  int error = 0;
  bool exists = false;
  if (!m_folderOk) {
    Log()(GOXLOG_ERROR).Write("CKelvoUSNamedPipeMgr::Init() no socket: %s", fault.c_str());
    error = EACCES;
  } else if (!OwnSocketOrAbsent(m_serverPath, &exists)) {
    // Another user's socket (or a file that is no socket) holds the name: it is never taken
    // over nor removed, and the bridge does not listen.
    Log()(GOXLOG_ERROR).Write("CKelvoUSNamedPipeMgr::Init() %s is not this user's socket", m_serverPath.c_str());
    error = EACCES;
  } else if ((m_listen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)) < 0 || !FillAddress(m_serverPath, &addr)) {
    error = m_listen < 0 ? errno : ENAMETOOLONG;
  } else if (int probe = exists ? socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0) : -1;
             probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    // Another bridge of this user serves the name: it is left alone.
    close(probe);
    error = EADDRINUSE;
  } else {
    if (probe >= 0) close(probe);
    if (exists) unlink(m_serverPath.c_str());  // a stale socket of this user's
    // Owner-only from its creation: the session key passes through it.
    mode_t old = umask(0077);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 8) != 0) error = errno;
    umask(old);
  }
  Log()(GOXLOG_INFO).Write("CKelvoUSNamedPipeMgr::Init() CreatePipe status:%d", error);
  if (error && m_listen >= 0) {
    close(m_listen);
    m_listen = -1;
  }
  if (pipe2(m_stopFds, O_CLOEXEC) != 0) {
    Log()(GOXLOG_ERROR).Write("AfxBeginThread fail : Pipe_Zoph StartThread");
    return FALSE;
  }
  m_thread = std::thread([this] { ServerLoop(); });
  return TRUE;
}

void CCompanionBridge::Close() {
  if (m_thread.joinable()) {
    char one = 1;
    ssize_t w = write(m_stopFds[1], &one, 1);
    (void)w;
    m_thread.join();
  }
  for (int& fd : m_stopFds)
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  if (m_listen >= 0) {
    close(m_listen);
    m_listen = -1;
    unlink(m_serverPath.c_str());
  }
  if (GetSafeHwnd()) DestroyWindow();
}

void CCompanionBridge::ServerLoop() {
  Log()(GOXLOG_INFO).Write("Handle_Zoph_Message() : Start");
  while (m_listen >= 0) {
    pollfd pf[2] = {{m_listen, POLLIN, 0}, {m_stopFds[0], POLLIN, 0}};
    if (poll(pf, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (pf[1].revents) break;
    int c = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      Log()(GOXLOG_ERROR).Write("Handle_Zoph_Message() : fFinishRead Error : %d", errno);
      break;
    }
    std::string text;
    // Another user's process is not heard.
    if (SamePeer(c) && ReadRecord(c, &text) && text.find(kFromCompanion) != std::string::npos) {
      int id;
      {
        std::lock_guard<std::mutex> lk(m_mu);
        id = m_counter % 1000 + 1;
        ++m_counter;
        m_received[id] = text;
      }
      Log()(GOXLOG_INFO).Write("Handle_Zoph_Message() : message %d", id);
      if (GetSafeHwnd()) ::PostMessageA(GetSafeHwnd(), WM_COMPANION_MESSAGE, static_cast<WPARAM>(id), 0);
    }
    close(c);
  }
}

std::string CCompanionBridge::TakeMessage(int id) {
  std::lock_guard<std::mutex> lk(m_mu);
  auto it = m_received.find(id);
  if (it == m_received.end()) return std::string();
  std::string text = std::move(it->second);
  m_received.erase(it);
  return text;
}

LRESULT CCompanionBridge::OnCompanionNotice(WPARAM, LPARAM) {
  if (m_notice) m_notice(61328);
  return 0;
}

LRESULT CCompanionBridge::OnDoZophAction(WPARAM wParam, LPARAM) {
  HandleMessage(TakeMessage(static_cast<int>(wParam)));
  return 0;
}

CString CCompanionBridge::Token() const { return m_session ? m_session().halpKey : CString(); }

void CCompanionBridge::HandleMessage(const std::string& text) {
  size_t sep = text.find(kFromCompanion);
  if (sep == std::string::npos) return;
  const std::string action = text.substr(0, sep), json = text.substr(sep + std::strlen(kFromCompanion));
  Log()(GOXLOG_INFO).Write("OnDoZophAction() : %s", action.c_str());
  bool ok = false;
  Json::Value params = ParamsOf(json, &ok);
  if (!ok) {
    Log()(GOXLOG_INFO).Write("OnDoZophAction() parse params fail: %s", action.c_str());
    return;
  }
  if (!params.isObject() || params.empty()) {
    Log()(GOXLOG_INFO).Write("OnDoZophAction() params empty");
    return;
  }
  const std::string token = Member(params, "token");
  if (token.empty()) {
    Log()(GOXLOG_INFO).Write("sHostKelvoUSKey.IsEmpty()");
    return;
  }
  const CString host = Token();
  if (host.IsEmpty() || token != static_cast<LPCTSTR>(host)) {
    Log()(GOXLOG_INFO).Write("HostZophKey = %s, ParamZophKry = %s", Masked(host).c_str(), Masked(token.c_str()).c_str());
    return;
  }
  BOOL handled = HandleAction(action, json);
  Log()(GOXLOG_INFO).Write("HandleAction() %s bHandle:%d", action.c_str(), handled);
}

BOOL CCompanionBridge::HandleAction(const std::string& action, const std::string& json) {
  bool ok = false;
  Json::Value p = ParamsOf(json, &ok);
  if (!ok || !p.isObject()) return FALSE;
  if (action == "quote2trade") {
    std::string symbol = Member(p, "symbolid"), bs = Member(p, "bs");
    if (symbol.empty()) symbol = Member(p, "SymboID");
    if (bs.empty()) bs = Member(p, "BS");
    const char side = bs == "66" ? 'B' : bs == "83" ? 'S' : 'N';
    const double price = std::atof(Member(p, "price").c_str());
    if (symbol.empty() || side == 'N') {
      Log()(GOXLOG_INFO).Write("Quote2Trade() Error !! Symbol:%s BS:%c Price:%f", symbol.c_str(), side, price);
      return FALSE;
    }
    if (m_quote2Trade) m_quote2Trade(symbol.c_str(), side, price);
    return TRUE;
  }
  if (action == "refreshallholding") {
    if (!m_symbolLists) return FALSE;
    for (const CompanionSymbolList& l : m_symbolLists(6)) SyncSymbolList(6, l.id, l.name, l.symbols);
    return TRUE;
  }
  if (action == "loginstate") {
    m_status = Member(p, "state") == "1" ? 6 : 4;
    Log()(GOXLOG_INFO).Write("LoginStatus m_nKelvoUSstatus%d", m_status.load());
    return TRUE;
  }
  if (action == "getlist") {
    CString listId = Member(p, "listid").c_str();
    if (listId.CompareNoCase("ALLUSLIST") != 0) {
      Log()(GOXLOG_INFO).Write("GetList Not Support ListID:%s", static_cast<LPCTSTR>(listId));
      return TRUE;
    }
    std::set<std::string> seen;
    std::string joined;
    if (m_symbolLists)
      for (const CompanionSymbolList& l : m_symbolLists(1)) {
        std::stringstream ss(static_cast<LPCTSTR>(l.symbols));
        for (std::string s; std::getline(ss, s, ',');) {
          size_t dot = s.rfind('.');
          if (dot == std::string::npos) continue;
          CString market = s.substr(dot + 1).c_str();
          if (market.CompareNoCase("US") == 0 && seen.insert(s).second) joined += (joined.empty() ? "" : ",") + s;
        }
      }
    CString name;
    name.LoadString(61335);
    SyncSymbolList(1, "ALLUSLIST", name, joined.c_str());
    return TRUE;
  }
  return FALSE;
}

std::string CCompanionBridge::BuildParams(const std::vector<std::pair<std::string, std::string>>& members) {
  Json::Value root, params(Json::objectValue);
  for (const auto& [k, v] : members) params[k] = AcpToUtf8(v);
  root["params"] = params;
  Json::StreamWriterBuilder w;
  w["indentation"] = "\t";
  return Json::writeString(w, root);
}

int CCompanionBridge::ConnectCompanion() const {
  bool exists = false;
  // Only a socket of this user in this user's own folder is the companion's; the peer's
  // credentials are checked again once connected.
  if (!m_folderOk || !OwnSocketOrAbsent(m_clientPath, &exists) || !exists) return -1;
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr;
  if (fd < 0 || !FillAddress(m_clientPath, &addr) || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      !SamePeer(fd)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

BOOL CCompanionBridge::CheckLanched() const {
  int fd = ConnectCompanion();
  bool up = fd >= 0;
  if (fd >= 0) close(fd);
  if (!up) Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::CheckLanched: zuredov.exe did't running now");
  return up ? TRUE : FALSE;
}

BOOL CCompanionBridge::SendCommand(const CString& command, const std::string& json) {
  if (command.IsEmpty()) return FALSE;
  // The session key is only for the companion of this user.
  int fd = ConnectCompanion();
  if (fd < 0) {
    Log()(GOXLOG_INFO).Write("%s Can't Find KelvoUS Window !!!", "MiratFrameMgrZuredOV");
    return FALSE;
  }
  const std::string message = std::string(static_cast<LPCTSTR>(command)) + kToCompanion + json;
  ssize_t w;
  do {
    w = send(fd, message.data(), message.size(), MSG_NOSIGNAL);
  } while (w < 0 && errno == EINTR);
  close(fd);
  if (w != static_cast<ssize_t>(message.size())) {
    Log()(GOXLOG_INFO).Write("WriteFile Error");
    return FALSE;
  }
  Log()(GOXLOG_INFO).Write("SendData ok!!");
  return TRUE;
}

BOOL CCompanionBridge::CheckInstaller() {
  CString path = m_companionPath ? m_companionPath() : CString();
  path.Trim();
  std::error_code ec;
  if (path.IsEmpty()) {
    Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::CheckInstaller: IntallerPath Is Empty");
  } else if (!std::filesystem::is_regular_file(static_cast<LPCTSTR>(path), ec)) {
    Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::CheckInstaller: No Exe File");
  } else {
    return TRUE;
  }
  m_status = 1;
  return FALSE;
}

BOOL CCompanionBridge::CheckEOD(int exchange) const {
  std::vector<CompanionAuth> list;
  if (!m_authList || !m_authList(&list)) {
    Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::CheckEOD: Get Login Auth Fail!!");
    return FALSE;
  }
  for (const CompanionAuth& a : list)
    if (a.exchange == exchange) return a.realTime.IsEmpty() ? TRUE : FALSE;
  return TRUE;
}

BOOL CCompanionBridge::Lanch(const CString& request) {
  CString path = m_companionPath ? m_companionPath() : CString();
  path.Trim();
  if (path.IsEmpty()) {
    Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::Lanch: No Lanched");
    return FALSE;
  }
  std::vector<CompanionAuth> list;
  if (!m_authList || !m_authList(&list)) {
    Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::Lanch: Get Login Auth Fail!!");
    return FALSE;
  }
  CString realAuth;
  for (const CompanionAuth& a : list) realAuth.AppendFormat("%s%d:%s", realAuth.IsEmpty() ? "" : ",", a.exchange, (LPCTSTR)a.realTime);
  const CompanionSession s = m_session ? m_session() : CompanionSession();
  // The key is left out of the argument (any process may read a command line): it follows on
  // the companion's standard input, a pipe of its own.
  std::string json = "{\"Ver\":\"1.0\",\"ID\":" + JsonString(s.userId) + ",\"HalpKey\":\"\",\"APPID\":" + JsonString(s.appId) +
                     ",\"TSID\":" + JsonString(s.tsid) + ",\"RealAuth\":" + JsonString(realAuth) +
                     ",\"MorvVER\":" + JsonString(s.morvVersion) + ",\"Action\":" + JsonString(request) + "}";
  m_status = 5;
  Log()(GOXLOG_INFO).Write("KelvoUSNamedPipeMgr::Lanch Path:[%s] Param:[%s]", static_cast<LPCTSTR>(path), json.c_str());
  int keyPipe[2];
  if (pipe2(keyPipe, O_CLOEXEC) != 0) return TRUE;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, keyPipe[0], 0);
  std::string exe = static_cast<LPCTSTR>(path);
  char* argv[] = {exe.data(), json.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(keyPipe[0]);
  if (rc == 0) {
    const std::string key = std::string(static_cast<LPCTSTR>(s.halpKey)) + "\n";
    ssize_t w = write(keyPipe[1], key.data(), key.size());
    (void)w;
  }
  close(keyPipe[1]);
  return TRUE;
}

BOOL CCompanionBridge::PrepareCompanion(const CString& request) {
  if (!m_enabled) return FALSE;
  char progress[261] = "";
  GetPrivateProfileStringA("KelvoUS_Setup", "Progress", "NoFile", progress, sizeof progress, m_statusFile.c_str());
  m_progress = progress;
  if (!CheckInstaller() && (m_progress.CompareNoCase("NoFile") == 0 || m_progress.CompareNoCase("End") == 0)) {
    m_progress = m_askInstall && m_askInstall() ? "Begin" : "NoFile";
    WritePrivateProfileStringA("KelvoUS_Setup", "Progress", m_progress, m_statusFile.c_str());
    if (m_progress == "NoFile") return FALSE;
  }
  if (m_progress.CompareNoCase("Begin") == 0) return FALSE;
  if (m_progress.CompareNoCase("Download") == 0) {
    if (m_openSetupDialog) m_openSetupDialog();
    return FALSE;
  }
  if (m_progress.CompareNoCase("Setup") == 0) {
    if (m_notice) m_notice(61327);
    return FALSE;
  }
  if (!CheckLanched()) {
    Lanch(request);
    return FALSE;
  }
  CString key = m_companionKey ? m_companionKey() : CString();
  key.Trim();
  if (key.CompareNoCase(Token()) != 0) {
    if (m_notice) m_notice(61330);
    return FALSE;
  }
  if (m_status != 6) {
    if (m_notice) m_notice(35093);
    return FALSE;
  }
  return TRUE;
}

BOOL CCompanionBridge::OpenPage(const CString& pageNo) {
  if (!PrepareCompanion("openpage?" + pageNo)) return FALSE;
  return SendCommand("openpageno", BuildParams({{"token", static_cast<LPCTSTR>(Token())}, {"pageno", static_cast<LPCTSTR>(pageNo)}}));
}

BOOL CCompanionBridge::ExecTick(const CString& symbol) {
  if (!PrepareCompanion("exectick?" + symbol)) return FALSE;
  return SendCommand("exectick", BuildParams({{"token", static_cast<LPCTSTR>(Token())}, {"id", static_cast<LPCTSTR>(symbol)}}));
}

BOOL CCompanionBridge::Execk(const CString& symbol) {
  if (!PrepareCompanion("execk?" + symbol)) return FALSE;
  return SendCommand("execk", BuildParams({{"token", static_cast<LPCTSTR>(Token())}, {"id", static_cast<LPCTSTR>(symbol)}}));
}

BOOL CCompanionBridge::SyncSymbolList(int type, const CString& listId, const CString& listName, const CString& symbols) {
  if (CheckEOD(12)) return FALSE;
  return SendCommand("syncSymbollist", BuildParams({{"token", static_cast<LPCTSTR>(Token())},
                                                    {"type", std::to_string(type)},
                                                    {"listid", static_cast<LPCTSTR>(listId)},
                                                    {"listname", static_cast<LPCTSTR>(listName)},
                                                    {"symbols", static_cast<LPCTSTR>(symbols)}}));
}

BOOL CCompanionBridge::closekelvous() {
  return SendCommand("closekelvous", BuildParams({{"token", static_cast<LPCTSTR>(Token())}}));
}
