#include "miratholm/app/MorvMgr.h"

#include <strings.h>

#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppRegistry.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/common/system/CRegistryKeyCopier.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"
#include "platform/xml/xmltext.h"

BOOL CMorvMgr::InitPre() {
  if (m_worker.IsRunning()) return m_initPreResult;
  m_termed = false;
  // The worker's outcome lives apart from the manager: a worker given up on may end after it.
  auto pre = std::make_shared<PreState>();
  const std::vector<IMorvModule*> modules = m_modules;
  const bool started = m_worker.Start([pre, modules](CStoppableThread& self) {
    BOOL ok = TRUE;
    bool refused = false;
    // One flag for the whole phase: a module that asks the start to stop fails it, and the
    // modules after it still start, seeing the flag cleared.
    BOOL more = TRUE;
    for (IMorvModule* m : modules) {
      if (!m->InitPre(&more)) {
        ok = FALSE;
        refused = true;
        break;
      }
      if (!more) ok = FALSE;
      // Given up on while this module started: the later ones are not started at all.
      std::lock_guard<std::mutex> lk(pre->mu);
      if (pre->givenUp) break;
    }
    {
      std::lock_guard<std::mutex> lk(pre->mu);
      pre->result = ok;
      pre->refused = refused;
      pre->done = true;
    }
    pre->cv.notify_all();
    // The worker stays for the session, asleep until Term: the modules' worker-side exits run
    // here then.
    self.WaitForStop(-1);
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) (*it)->WorkerExit();
  });
  if (!started) {
    GoxMainLog()(GOXLOG_ERROR).Write("Morv InitPre fail: no worker thread could be started");
    m_initPreResult = FALSE;
    return FALSE;
  }
  std::unique_lock<std::mutex> lk(pre->mu);
  if (!pre->cv.wait_for(lk, std::chrono::milliseconds(m_initPreWaitMs), [&] { return pre->done; })) {
    // A module that never finishes its start must not hold the program: the start fails with
    // the reason; the worker starts no further module, and the modules, still being started
    // there, are not terminated under it (Term only stops the worker).
    pre->givenUp = true;
    lk.unlock();
    GoxMainLog()(GOXLOG_ERROR).Write("Morv InitPre fail: the modules did not start within %u ms", m_initPreWaitMs);
    m_initPreResult = FALSE;
    return FALSE;
  }
  m_initDone = true;
  m_initPreResult = pre->result;
  const bool refused = pre->refused;
  lk.unlock();
  // A module that refused to start is told to the user (the UI thread waits here, so the box
  // stands where the worker's would).
  if (refused) TellStartFailure();
  return m_initPreResult;
}

BOOL CMorvMgr::InitPos(HWND parent) {
  m_posRun = true;
  for (IMorvModule* m : m_modules) {
    if (!m->InitPos(parent)) {
      GoxMainLog()(GOXLOG_ERROR).Write("CMorvMgr::InitPos Failed: %s\n", m->Name());
      if (m_closeSplash) m_closeSplash();
      TellStartFailure();
      return FALSE;
    }
  }
  HalpServerOK();
  return TRUE;
}

void CMorvMgr::TellStartFailure() {
  std::string_view format, title;
  CString text;
  if (FindResourceString(37171, &format))
    text.Format(std::string(format).c_str(), FindResourceString(57344, &title) ? std::string(title).c_str() : "");
  if (m_failureBox) m_failureBox(text);
  else AppTopMostMessageBox(text, nullptr, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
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

void LogKept(const char* what, const std::string& path, const CRegistryKeyCopier& copier) {
  for (const CString& f : copier.Failures())
    GoxMainLog()(GOXLOG_ERROR).Write("Morv registry %s kept %s: %s not copied", what, path.c_str(), (LPCSTR)f);
}

// Moves the tree from the machine to the same path of the user, only when the user's key is
// missing or has neither values nor subkeys; the machine's tree goes once it is copied whole.
void MoveTreeToUser(const std::string& path) {
  CRegistryKeyCopier copier;
  copier.SetKeys(HKEY_LOCAL_MACHINE, path.c_str(), HKEY_CURRENT_USER, path.c_str(), "");
  copier.Copy(TRUE);
  if (!copier.CopiedAll()) LogKept("move", path, copier);
}

// The installer's staging key: each subkey's values move under the application's key. The
// staging key goes only when every value has moved; otherwise it stays for the next run.
void MoveStagingKey(const CAppIdentity& id) {
  const std::string staging = "SOFTWARE\\" + id.company + "\\" + id.product + "\\Morv";
  HKEY src = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, staging.c_str(), 0, KEY_READ, &src) != ERROR_SUCCESS) return;
  std::vector<std::string> names;
  LSTATUS rc = ERROR_SUCCESS;
  for (DWORD i = 0; rc == ERROR_SUCCESS; ++i) {
    char name[260];
    DWORD cch = sizeof name;
    rc = RegEnumKeyExA(src, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_SUCCESS) names.emplace_back(name);
  }
  RegCloseKey(src);
  if (names.empty()) return;
  // A subkey that could not be listed was not moved either.
  bool all = rc == ERROR_NO_MORE_ITEMS;
  for (const std::string& name : names) {
    CRegistryKeyCopier copier;
    copier.SetKeys(HKEY_LOCAL_MACHINE, (staging + "\\" + name).c_str(), HKEY_LOCAL_MACHINE,
                   (id.AppKey() + "\\" + name).c_str(), "");
    if (!copier.MergeValues(FALSE)) {
      all = false;
      LogKept("copy", staging, copier);
    }
  }
  if (!all || !DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, staging.c_str())) {
    GoxMainLog()(GOXLOG_ERROR).Write("Morv registry copy incomplete: %s kept\n", staging.c_str());
    return;
  }
  GoxMainLog()(GOXLOG_INFO).Write("Morv registry copy/delete finish\n");
}

// Replaced whole, so a crash while writing leaves the old file.
bool WriteFileBytes(const std::string& winPath, const std::string& bytes) {
  return AtomicWriteFile(PosixPathFromWin(winPath.c_str()), bytes, 0644) == 0;
}

bool ReadFileBytes(const std::string& winPath, std::string& bytes) {
  HANDLE h = CreateFileA(winPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  return true;
}

bool FileExistsWin(const std::string& winPath) { return GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The "FileDate" of a page file's "/Page" element; 0 when it has none, -1 when the file is not
// XML.
int PageFileDate(CMemFile& file) {
  const ULONGLONG size = file.GetLength();
  std::string text(static_cast<size_t>(size), '\0');
  file.SeekToBegin();
  if (size && file.Read(text.data(), static_cast<UINT>(size)) != size) return -1;
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  if (!doc.loadXML(text.c_str())) return -1;
  MSXML2::IXMLDOMNode page = doc.selectSingleNode("/Page");
  int date = 0;
  return page && CXmlUtil::GetAttr(page, "FileDate", date) ? date : 0;
}

void UpdateSystemPages() {
  CUIntArray ids;
  goxRcGetRWFileArr(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    CMemFile sys;
    if (!goxRcLoadSysFile(ids[i], &sys)) continue;
    const int sysDate = PageFileDate(sys);
    if (sysDate <= 0) continue;
    CString name;
    if (!goxRcMapIDToFileName(ids[i], name)) continue;
    CMemFile user;
    if (!goxRcLoadRWFile(name, &user)) continue;  // no copy of the user's, or none readable
    const int userDate = PageFileDate(user);
    if (userDate >= 0 && sysDate >= userDate) goxRcDoResetSysFileByName(name);
  }
}

// The earlier program's self-selected lists, as OldBrevList.xml of the user's data folder.
void ImportEarlierLists(const CAppIdentity& id) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + id.earlierProgramKey;
  HKEY h = nullptr;
  if (id.programFolder.empty() || RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
    return;
  // The earlier program's folder may lie deeper than its own 128-byte reader allowed.
  char buf[1024] = {};
  DWORD cb = sizeof buf - 1, type = 0;
  const bool read = RegQueryValueExA(h, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb) ==
                    ERROR_SUCCESS;
  RegCloseKey(h);
  if (!read) return;
  std::string uninstall(buf);
  while (!uninstall.empty() && std::isspace(static_cast<unsigned char>(uninstall.back()))) uninstall.pop_back();
  std::string lower = uninstall;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\\uninstall.exe");
  if (at == std::string::npos) return;
  const std::string earlier = uninstall.substr(0, at + 1);
  const std::string data = id.programFolder + "\\user\\data\\";
  if (FileExistsWin(data + "Added_OldBrevList.xml")) return;
  std::string lists;
  for (int n = 0; n < 6; ++n) {
    std::string bytes;
    if (!ReadFileBytes(earlier + "cfg\\Selfboard" + std::to_string(n) + ".cfg", bytes) || bytes.empty()) continue;
    for (size_t r = 0; r < bytes.size(); r += 68) {
      std::string code = bytes.substr(r, 10);
      while (!code.empty() && (code.back() == ' ' || code.back() == '\0')) code.pop_back();
      if (!code.empty() && std::isdigit(static_cast<unsigned char>(code[0]))) lists += code + ".TW,";
    }
    lists += "|";
  }
  std::string xml = id.regionTitle + "<PymoralUserList>\n";
  int index = 0;
  for (const std::string& piece : Split(lists, '|')) {
    std::string ids = piece;
    while (!ids.empty() && ids.back() == ',') ids.pop_back();
    if (ids.empty()) continue;
    xml += "\t<List Index = '" + std::to_string(index++) + "' IDs = '" + ids + "'>\n\t</List>\n";
  }
  xml += "</PymoralUserList>";
  CreateDirectoryA((id.programFolder + "\\user").c_str(), nullptr);
  CreateDirectoryA((id.programFolder + "\\user\\data").c_str(), nullptr);
  WriteFileBytes(data + "OldBrevList.xml", xml);
}

// Login.xml of the program folder: every value of the machine's login-server key.
void BackUpLogin(const CAppIdentity& id) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (id.AppKey() + "\\Vorn").c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
    return;
  std::string attrs;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    std::vector<BYTE> data(65536);
    DWORD cch = sizeof name, cb = 65535, type = 0;
    LSTATUS rc = RegEnumValueA(h, i, name, &cch, nullptr, &type, data.data(), &cb);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    if (type == REG_SZ) {
      data[cb] = 0;
      std::string text(reinterpret_cast<const char*>(data.data()));
      if (std::string(name).find("Attribute") != std::string::npos)
        for (char& c : text) c = c == '=' ? ':' : c == '&' ? '_' : c;
      attrs += std::string(name) + "='" + XmlAttrEscape(text) + "' ";
    } else if (type == REG_DWORD && cb == sizeof(DWORD)) {
      DWORD v = 0;
      std::memcpy(&v, data.data(), sizeof v);
      attrs += std::string(name) + "='" + std::to_string(static_cast<int>(v)) + "' ";
    }
  }
  RegCloseKey(h);
  if (attrs.empty() || id.programFolder.empty()) return;
  WriteFileBytes(id.programFolder + "\\Login.xml", id.regionTitle + "<VornInfo " + attrs + "/>");
}

// The applications menu's entry for the program: the user's own, in the XDG data folder
// (XDG_DATA_HOME, else ~/.local/share). The key below marks an entry the switches wrote, so that
// /Uninstall never removes one the user or a package put there.
const char kDesktopEntryMark[] = "X-MiratHolm-Registered=true";

std::string UserApplicationsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/applications";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::string();
  return std::string(home) + "/.local/share/applications";
}

std::string DesktopEntryPath(const CAppIdentity& id) {
  const std::string folder = UserApplicationsFolder();
  return folder.empty() ? folder : folder + "/" + id.exeName + ".desktop";
}

// The program's path as one argument of an Exec line: quoted, with the characters the desktop
// entry format reserves escaped; empty for a path no Exec line can carry (control characters).
std::string ExecArgument(const std::string& path) {
  std::string out = "\"";
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::string();
    // The argument's escape is itself escaped in the string value: a backslash takes four.
    if (c == '\\') out += "\\\\\\";
    else if (c == '"' || c == '`' || c == '$') out += "\\\\";
    else if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string RunningProgramPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool IsRegisteredEntry(const std::string& path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line == kDesktopEntryMark) return true;
  return false;
}

// Writes the entry that starts this program (and opens its links); false when there is no
// folder for it or it could not be written.
bool WriteDesktopEntry(const CAppIdentity& id, const std::string& program) {
  const std::string path = DesktopEntryPath(id), exec = ExecArgument(program);
  if (path.empty() || exec.empty() || program.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string text = "[Desktop Entry]\nType=Application\nName=" + id.appName +
                           "\nGenericName=Trading Terminal\nExec=" + exec + " %u\nIcon=" + id.exeName +
                           "\nTerminal=false\nCategories=Office;Finance;\nMimeType=x-scheme-handler/" + id.exeName +
                           ";\nStartupNotify=true\n" + kDesktopEntryMark + "\n";
  AtomicFileWriter out;
  return out.Open(path, 0644) == 0 && out.Write(text) == 0 && out.Commit() == 0;
}

std::string LocalToday() {
  char today[16] = {};
  const time_t now = time(nullptr);
  struct tm lt = {};
  localtime_r(&now, &lt);
  strftime(today, sizeof today, "%Y%m%d", &lt);
  return today;
}

const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

}  // namespace

BOOL CMorvMgr::CheckComponent(const char* documentClass) {
  MSXML2::IXMLDOMDocument doc;
  if (SUCCEEDED(doc.CreateInstance(documentClass))) return TRUE;
  char format[512] = {};
  LoadStringA(nullptr, 38970, format, sizeof format);
  CString text;
  text.Format(format, "C001", "MSXML2 error");
  AppMessageBox(nullptr, text, MB_OK);
  GoxMainLog()(GOXLOG_ERROR).Write("CMorvMgr::CheckComponent() : Create MSXML2 fail(C001)");
  return FALSE;
}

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
      MoveStagingKey(id);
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
    } else if (is(name, "SetMultiVorn")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: SetMultiVorn--");
      MoveStagingKey(id);
      if (arg.empty()) continue;
      const size_t colon = arg.find(':');
      const std::string count = colon == std::string::npos ? arg : arg.substr(colon + 1);
      WriteString(HKEY_LOCAL_MACHINE, vorn, "PrimaryServerCnt", count);
      log(GOXLOG_INFO).Write("Set Vorn PrimaryServerCnt: %s\n", count.c_str());
      const std::string list = colon == std::string::npos ? std::string() : arg.substr(0, colon);
      const size_t ask = list.find('?');
      const std::string backup = ask == std::string::npos ? std::string() : list.substr(ask + 1);
      std::vector<std::string> addresses;
      if (!list.empty() && ask != 0) addresses = Split(list.substr(0, ask), ',');
      size_t n = static_cast<size_t>(std::max(0, std::atoi(count.c_str())));
      if (n == 0 || n > addresses.size()) n = addresses.size();
      for (size_t t = 0; t < addresses.size(); ++t) {
        if (t < n) {
          const std::string value = t == 0 ? "Primary" : "Primary" + std::to_string(t);
          WriteString(HKEY_LOCAL_MACHINE, vorn, value.c_str(), addresses[t]);
          log(GOXLOG_INFO).Write("Set Vorn Server Primary: %s\n", addresses[t].c_str());
        } else {
          const std::string value = "Attribute" + std::to_string(t - 1);
          if (!ReadString(HKEY_LOCAL_MACHINE, vorn, value.c_str()).empty()) continue;
          WriteString(HKEY_LOCAL_MACHINE, vorn, value.c_str(), addresses[t]);
          log(GOXLOG_INFO).Write("Set %s: %s", value.c_str(), addresses[t].c_str());
        }
      }
      if (!backup.empty()) {
        WriteString(HKEY_LOCAL_MACHINE, vorn, "Backup", backup);
        log(GOXLOG_INFO).Write("Set Vorn Server Backup: %s\n", backup.c_str());
      }
    } else if (is(name, "CopyReg")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: CopyReg--");
      MoveTreeToUser(id.AppKey() + "\\Settings");
    } else if (is(name, "CopyVerHist")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: CopyVerHist--");
      MoveTreeToUser("Software\\" + id.company + "\\" + id.product + "\\AppList\\" + id.edition + "\\History");
    } else if (is(name, "AddPrevVerToHist")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: AddPrevVerToHist --");
      const std::string list = "SOFTWARE\\" + id.company + "\\" + id.product + "\\AppList\\" + id.edition;
      std::string joined;
      bool complete = true;
      for (const char* v : {"InstallDate", "Version", "Lang"}) {
        const std::string text = ReadString(HKEY_LOCAL_MACHINE, list, v);
        if (text.empty()) complete = false;
        joined += (joined.empty() ? "" : ",") + text;
      }
      HKEY user = nullptr;
      if (!complete) continue;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, list.c_str(), 0, KEY_READ, &user) == ERROR_SUCCESS) {
        RegCloseKey(user);
        continue;
      }
      HKEY hist = nullptr;
      if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (list + "\\History").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &hist, nullptr) != ERROR_SUCCESS)
        continue;
      DWORD values = 0;
      RegQueryInfoKeyA(hist, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr);
      joined.resize(260, '\0');
      RegSetValueExA(hist, ("Hist" + std::to_string(values)).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(joined.data()), 260);
      RegCloseKey(hist);
    } else if (is(name, "UpdateSysPage")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: UpdateSysPage--");
      UpdateSystemPages();
    } else if (is(name, "TransUserList")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: TransUserList--");
      ImportEarlierLists(id);
    } else if (is(name, "BackUpLogin")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: BackUpLogin--");
      BackUpLogin(id);
    } else if (is(name, "MoveRWDLLs")) {
      log(GOXLOG_INFO).Write("Morv Cmd: MoveRWDLLsToUserFolder");
      // The data libraries' copies in the user folder, made once; later starts keep the user's.
      if (id.programFolder.empty()) continue;
      const std::string user = id.programFolder + "\\User\\";
      CreateDirectoryA(user.c_str(), nullptr);
      for (const auto& [from, to] : {std::pair<const char*, const char*>{"goxRW.dll", "goxSysFile.dll"},
                                     std::pair<const char*, const char*>{"goxRWT.dll", "goxSysTitle.dll"}})
        if (!FileExistsWin(user + to)) CopyFileA((id.programFolder + "\\" + from).c_str(), (user + to).c_str(), TRUE);
    } else if (is(name, "CopyDefFilesToUser")) {
      // Nothing more: the switch only ends the start.
    } else if (is(name, "Install")) {
      // The applications menu stands for the system's program list: the terminal's entry is
      // written there (the plug-in versions the argument names have no entries of their own).
      log(GOXLOG_INFO).Write("--Morv Cmd: Install-- %s", arg.c_str());
      // The files the argument names carry no version block here: only the terminal's own
      // version goes into the application list.
      for (const std::string& path : Split(arg, ','))
        if (!path.empty()) log(GOXLOG_INFO).Write("Make application registry information %s", path.c_str());
      RegisterAppList(id, LocalToday().c_str());
      if (!WriteDesktopEntry(id, m_programPath.empty() ? RunningProgramPath() : m_programPath))
        log(GOXLOG_ERROR).Write("Desktop entry not written: %s", DesktopEntryPath(id).c_str());
    } else if (is(name, "Uninstall")) {
      log(GOXLOG_INFO).Write("--Morv Cmd: Uninstall--");
      log(GOXLOG_INFO).Write("Clean LM registry key: SOFTWARE\\%s\\%s", id.company.c_str(), id.product.c_str());
      const std::string path = DesktopEntryPath(id);
      if (!path.empty() && IsRegisteredEntry(path)) ::unlink(path.c_str());
    }
  }
  return result;
}
