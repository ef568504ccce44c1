#include "miratholm/app/MorvMgr.h"

#include <strings.h>

#include <cstdlib>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/win32/registry.h"

BOOL CMorvMgr::InitPre() {
  if (m_worker.IsRunning()) return m_initPreResult;
  m_termed = false;
  m_preDone = false;
  m_worker.Start([this](CStoppableThread& self) {
    BOOL ok = TRUE;
    for (IMorvModule* m : m_modules) {
      BOOL more = TRUE;
      if (!m->InitPre(&more)) {
        ok = FALSE;
        break;
      }
      if (!more) break;
    }
    {
      std::lock_guard<std::mutex> lk(m_preMu);
      m_initPreResult = ok;
      m_preDone = true;
    }
    m_preCv.notify_all();
    // The worker stays for the session: the modules' worker-side exits run here at Term.
    while (!self.WaitForStop(1000)) {
    }
    for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) (*it)->WorkerExit();
  });
  std::unique_lock<std::mutex> lk(m_preMu);
  m_preCv.wait(lk, [this] { return m_preDone; });
  m_initDone = true;
  return m_initPreResult;
}

BOOL CMorvMgr::InitPos(HWND parent) {
  m_posRun = true;
  for (IMorvModule* m : m_modules) {
    if (!m->InitPos(parent)) {
      GoxMainLog()(GOXLOG_ERROR).Write("Morv InitPos fail: %s", m->Name());
      return FALSE;
    }
  }
  return TRUE;
}

void CMorvMgr::Term() {
  if (m_termed) return;
  m_termed = true;
  if (m_initDone)
    for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) (*it)->Term();
  m_worker.Stop();
  m_initDone = false;
}

namespace {

std::string ReadString(HKEY root, const std::string& key, const char* name) {
  char buf[1024] = {};
  DWORD cb = sizeof buf - 1;
  DWORD type = 0;
  HKEY h = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "";
  LSTATUS rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb);
  RegCloseKey(h);
  return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(buf) : std::string();
}

bool WriteValue(HKEY root, const std::string& key, const char* name, DWORD type, const void* data, DWORD cb) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return false;
  bool ok = RegSetValueExA(h, name, 0, type, static_cast<const BYTE*>(data), cb) == ERROR_SUCCESS;
  RegCloseKey(h);
  return ok;
}

bool WriteString(HKEY root, const std::string& key, const char* name, const std::string& v) {
  return WriteValue(root, key, name, REG_SZ, v.c_str(), static_cast<DWORD>(v.size() + 1));
}

bool WriteDword(HKEY root, const std::string& key, const char* name, DWORD v) {
  return WriteValue(root, key, name, REG_DWORD, &v, sizeof v);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

}  // namespace

int CMorvMgr::ProcessInstallerCommand(const CAppCommandLine& cmd, const CAppIdentity& id, std::string* console) {
  CGoxLog& log = GoxMainLog();
  const std::string vorn = id.AppKey() + "\\Vorn";
  int result = 0;
  auto is = [](const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; };
  for (const auto& [name, arg] : cmd.switches) {
    if (is(name, "Embedding")) continue;
    result = 1;
    if (is(name, "SetVorn") || is(name, "SetUser") || is(name, "GetUser") || is(name, "GetVorn")) {
      if (is(name, "GetUser")) {
        std::string user = ReadString(HKEY_CURRENT_USER, vorn, "UserAuto");
        if (user.empty()) user = ReadString(HKEY_LOCAL_MACHINE, vorn, "UserAuto");
        *console += "UseID:\t\t\n" + (user.empty() ? std::string("UnDefined") : user);
      } else if (is(name, "GetVorn")) {
        std::string p = ReadString(HKEY_LOCAL_MACHINE, vorn, "Primary");
        std::string b = ReadString(HKEY_LOCAL_MACHINE, vorn, "Backup");
        *console += "ServerIP:\t\t\nPrimary\t- " + (p.empty() ? std::string("UnDefined") : p) + "\nBackup\t- " +
                    (b.empty() ? std::string("UnDefined") : b);
      } else if (is(name, "SetUser")) {
        WriteString(HKEY_LOCAL_MACHINE, vorn, "UserAuto", arg);
        WriteString(HKEY_CURRENT_USER, vorn, "UserAuto", arg);
      } else if (arg.empty()) {
        *console += "* Error *\nUsage: morv.exe /SetVorn <VornIP> or /SetUser <UserID>";
      } else {
        WriteString(HKEY_LOCAL_MACHINE, vorn, "Primary", arg);
        WriteString(HKEY_LOCAL_MACHINE, vorn, "Backup", "");
      }
    } else if (is(name, "Rollback")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: Rollback--");
    } else if (is(name, "Commit")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: Commit--");
      if (arg.empty()) continue;
      std::vector<std::string> v = Split(arg, ',');
      for (size_t t = 0; t < v.size(); ++t) {
        std::string value = t == 0 ? "Primary" : t == 1 ? "Backup" : "Attribute" + std::to_string(t - 1);
        if (!ReadString(HKEY_LOCAL_MACHINE, vorn, value.c_str()).empty()) continue;
        WriteString(HKEY_LOCAL_MACHINE, vorn, value.c_str(), v[t]);
        if (t < 2) log(GOXLOG_INFO).Write("Set Vorn Server %s: %s", value.c_str(), v[t].c_str());
        else log(GOXLOG_INFO).Write("Set %s: %s", value.c_str(), v[t].c_str());
      }
    } else if (is(name, "SetConnLimit")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: SetConnLimit--");
      WriteDword(HKEY_CURRENT_USER, kInternetSettings, "MaxConnectionsPer1_0Server", 12);
      WriteDword(HKEY_CURRENT_USER, kInternetSettings, "MaxConnectionsPerServer", 12);
    } else if (is(name, "SetEnableSelHost")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: SetEnableSelHost--");
      if (!arg.empty())
        WriteDword(HKEY_LOCAL_MACHINE, vorn, "EnableSelectHost", static_cast<DWORD>(std::atoi(arg.c_str())));
    } else if (is(name, "SetTimeOut")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: SetKeepAliveTimeout--");
      WriteDword(HKEY_CURRENT_USER, kInternetSettings, "KeepAliveTimeout", 120000);
    } else if (is(name, "SetApPath")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: SetApPath--");
      if (!id.programFolder.empty()) {
        std::string path = id.programFolder + "\\" + id.exeName;
        path.resize(260, '\0');
        WriteValue(HKEY_CURRENT_USER, id.AppKey() + "\\Setting", "ApPath", REG_SZ, path.data(), 260);
      }
    } else if (is(name, "CheckComponent")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: CheckComponent--");
      CheckComponent();
    } else if (is(name, "CopyDefFilesToUser")) {
      // Nothing more: the switch only ends the start.
    } else {
      // The installer's remaining jobs (version registration, registry moves, file imports) have
      // no counterpart here; the switch is recognised and ends the start.
      log(GOXLOG_INFO).Write("--Morv Cmd: %s--", name.c_str());
    }
  }
  return result;
}
