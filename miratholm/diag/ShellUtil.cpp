/*
 * Helpers for diagnosis: they list the local IPv4 addresses, run ping and traceroute and collect
 * their text, find processes by program name, and drive windows, the browser and an edit control
 * used as a log. The functions share no state and report failure by their return value, except
 * FindProcessIds, which only fills a list. Both network commands check the host name first and
 * then go through RunAndCapture, which blocks the calling thread until the child has ended.
 */
#include "miratholm/diag/ShellUtil.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/user/user.h"
#include "platform/win32/processes.h"

extern char** environ;

BOOL GetLocalIpList(char* out, int size) {
  if (!out || size <= 0) return FALSE;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return FALSE;
  out[0] = '\0';
  int left = size;
  std::string text;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const uint32_t ip = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if (ip == 0 || ip == htonl(INADDR_LOOPBACK)) continue;
    // s_addr is in network byte order, so its bytes in memory are already in dotted order.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&ip);
    const std::string one = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                            std::to_string(b[3]) + " ";
    // Strictly less, so one byte stays for the terminator and the copy below fits: with size 16, a
    // 13-character entry leaves 3. An address that does not fit is skipped whole, and a shorter
    // one after it may still go in.
    if (static_cast<int>(one.size()) < left) {
      text += one;
      left -= static_cast<int>(one.size());
    }
  }
  freeifaddrs(list);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return TRUE;
}

BOOL RunAndCapture(const std::vector<std::string>& args, std::string* out) {
  if (args.empty() || args[0].empty() || !out) return FALSE;
  out->clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return FALSE;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Both outputs: the network tools here tell their errors (an unknown host) on standard error.
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's write end must be closed before reading, otherwise read would never see the end
  // of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return FALSE;
  }
  char buf[128];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Waits only after the pipe is drained: a child with more output than the pipe holds would
  // block, and the two would wait for each other.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Found but not startable by its loader (a script whose interpreter is missing).
  return out->empty() && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? FALSE : TRUE;
}

bool IsCheckedHostName(const std::string& host) {
  // A leading '-' would be read as an option by the called tool. The ':' allowed below lets IPv6
  // addresses through.
  if (host.empty() || host.size() > 253 || host[0] == '-') return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
  return true;
}

BOOL RunPing(const std::string& host, std::string* out) {
  if (!IsCheckedHostName(host)) return FALSE;
  return RunAndCapture({"ping", "-c", "4", host}, out);
}

BOOL RunTracert(const std::string& host, std::string* out) {
  if (!IsCheckedHostName(host)) return FALSE;
  return RunAndCapture({"traceroute", "-m", "15", "-n", host}, out);
}

void FindProcessIds(const std::string& name, std::vector<pid_t>* ids) {
  if (!ids) return;
  ids->clear();
  std::string want = name;
  for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "Gox.exe" and "gox" both search for "gox".
  if (want.size() > 4 && want.compare(want.size() - 4, 4, ".exe") == 0) want.resize(want.size() - 4);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pidText = e.path().filename().string();
    if (pidText.empty() || !std::isdigit(static_cast<unsigned char>(pidText[0]))) continue;
    // The program's file name (comm is cut to 15 characters).
    std::error_code le;
    // The exe link can be unreadable, as for kernel threads or other users' processes; then comm
    // is used, where a wanted name over 15 characters finds no match.
    std::string prog = std::filesystem::read_symlink(e.path() / "exe", le).filename().string();
    if (le) {
      std::ifstream comm(e.path() / "comm");
      std::getline(comm, prog);
    }
    for (char& c : prog) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (prog == want) ids->push_back(static_cast<pid_t>(std::atoi(pidText.c_str())));
  }
}

BOOL BringWindowToFront(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (IsIconic(hwnd)) {
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd);
  }
  SetForegroundWindow(hwnd);
  return TRUE;
}

BOOL OpenUrlInExplorer(const CString& url, const CString&, const CString&, const CString&) {
  CString lower = url;
  lower.MakeLower();
  // The lower-case copy serves this test only; the URL is opened with its case kept, since paths
  // can depend on it.
  if (lower.Find("http://") != 0 && lower.Find("https://") != 0) return FALSE;
  // No browser to start is a failure the caller hears of, not a page shown.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32 ? TRUE : FALSE;
}

BOOL AppendLogLine(HWND edit, const CString& text) {
  if (!edit) return FALSE;
  const int end = GetWindowTextLengthA(edit);
  // An empty selection at the end makes EM_REPLACESEL insert there and keep the existing text.
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  time_t now = time(nullptr);
  struct tm tmv = {};
  localtime_r(&now, &tmv);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tmv);
  CString line;
  line.Format("%s %s\r\n", stamp, static_cast<LPCTSTR>(text));
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(line)));
  return TRUE;
}
