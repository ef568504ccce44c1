// Child processes started with posix_spawn from an argument vector (never a shell), waitable
// process handles with exit codes, the shell's launchers, and the C runtime's command-line rules.
#include "platform/win32/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/handles.h"
#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/modules.h"
#include "platform/win32/threads.h"

// Passed to posix_spawn when the request has no environment of its own, so that the child gets
// this process's variables.
extern char** environ;

using namespace gox::kernel;

namespace gox::kernel {

// One process, shared by its handles and, for a child started here, by the thread that runs Reap.
// Reap records the end of such a child; a process opened by id has no such thread, so Signaled has
// to probe for its end.
class ProcessObject : public KObject {
 public:
  ProcessObject() : KObject(Kind::Process) {}
  bool Waitable() const override { return true; }
  bool NeedsPolling() const override { return foreign; }
  // Signal 0 delivers nothing and only tests whether the pid exists. ESRCH alone means gone: EPERM
  // comes from a living process of another user. Callers hold SyncLock, since this may write
  // exited and exitCode.
  bool Signaled(DWORD) override {
    if (foreign && !exited && kill(pid, 0) != 0 && errno == ESRCH) {
      exited = true;
      exitCode = 0;  // a process that is not our child leaves no status to us
    }
    return exited;
  }
  pid_t pid = 0;
  bool foreign = false;
  bool exited = false;     // under SyncLock
  // Tells Reap to keep the exit code TerminateProcess was given; the wait status would give 128 +
  // 9 = 137 for SIGKILL instead.
  bool terminated = false;
  DWORD exitCode = STILL_ACTIVE;
};

}  // namespace gox::kernel

namespace {

// Waits for the child and records its end.
void Reap(std::shared_ptr<ProcessObject> p) {
  int status = 0;
  pid_t r;
  do r = waitpid(p->pid, &status, 0);
  while (r < 0 && errno == EINTR);
  // Taken only after waitpid returns, so a long-running child does not hold up everything else
  // that needs the lock.
  std::lock_guard lk(SyncLock());
  if (!p->terminated) {
    // An exit with 3 is recorded as 3, an end by SIGSEGV (11) as 128 + 11 = 139. When waitpid
    // fails there is no status to read, and 0 is recorded.
    if (r < 0) p->exitCode = 0;
    else if (WIFEXITED(status)) p->exitCode = DWORD(WEXITSTATUS(status));
    else if (WIFSIGNALED(status)) p->exitCode = DWORD(128 + WTERMSIG(status));
  }
  // Set before the wake-up, so that a waiter that looks again finds the process ended.
  p->exited = true;
  p->WakeWaiters();
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // Folders usually carry the execute bit too, so access alone would accept them; the regular-file
  // test keeps them out.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// The program file for a Windows program name: the mapped path, the same without ".exe",
// then the name (with and without ".exe") on PATH. Empty when none is found.
std::string FindProgram(const std::string& winName) {
  // A name with a separator or drive colon is looked up only at that place; PATH is for bare
  // names.
  bool hasDir = winName.find_first_of("\\/:") != std::string::npos;
  std::vector<std::string> names{winName};
  if (EndsWithNoCase(winName, ".exe")) names.push_back(winName.substr(0, winName.size() - 4));
  if (hasDir) {
    for (const std::string& n : names) {
      std::string p = PosixPathFromWin(n.c_str());
      if (!p.empty() && IsExecutableFile(p)) return p;
    }
    return std::string();
  }
  const char* path = getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> folders;
  folders.push_back(ProgramBinaryFolder());
  // Running up to and including the end takes in the last entry. Empty entries are skipped:
  // "/a::/b" gives /a and /b, and not the current directory.
  for (size_t i = 0; i <= dirs.size();) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    if (j > i) folders.push_back(dirs.substr(i, j - i));
    i = j + 1;
  }
  // Names are the outer loop, so "tool.exe" in the last folder still wins over "tool" in the
  // first.
  for (const std::string& n : names) {
    std::string u8 = AcpToUtf8(n);
    for (const std::string& d : folders) {
      std::string p = d + "/" + u8;
      if (IsExecutableFile(p)) return p;
    }
  }
  return std::string();
}

// Spawn passes pointers into these strings to posix_spawn, so the request must stay unchanged
// until that call returns.
struct SpawnRequest {
  std::string program;                 // POSIX path
  std::vector<std::string> args;       // UTF-8
  std::vector<std::string> env;        // UTF-8 "NAME=value"; empty = inherit
  // Decides between the two environments, whatever env holds: when true with an empty env, the
  // child starts with no variables at all.
  bool ownEnv = false;
  std::string cwd;                     // POSIX; empty = inherit
  int stdFds[3] = {-1, -1, -1};        // -1 = inherit
  bool nullStd[3] = {false, false, false};
};

// Starts the child; its pid or -1 (last error set).
pid_t Spawn(const SpawnRequest& rq) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  sigaddset(&def, SIGPIPE);
  // An ignored signal stays ignored across exec. Resetting SIGPIPE lets the child end in the usual
  // way when its reader goes away, even if this process ignores the signal.
  posix_spawnattr_setsigdefault(&attr, &def);
  sigset_t none;
  sigemptyset(&none);
  // The signal mask is inherited as well; a thread that holds a NoSigPipe, for instance, would
  // otherwise start a child with SIGPIPE blocked.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  for (int i = 0; i < 3; ++i) {
    if (rq.stdFds[i] >= 0) posix_spawn_file_actions_adddup2(&fa, rq.stdFds[i], i);
    else if (rq.nullStd[i]) posix_spawn_file_actions_addopen(&fa, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // Runs in the child only. Changing the folder here instead would move the current directory of
  // every thread in this process.
  if (!rq.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, rq.cwd.c_str());
  std::vector<char*> argv;
  for (const std::string& a : rq.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (rq.ownEnv) {
    for (const std::string& e : rq.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  pid_t pid = -1;
  int rc = posix_spawn(&pid, rq.program.c_str(), &fa, &attr, argv.data(), rq.ownEnv ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawn returns its error number and need not set errno, so rc is what gets translated.
    SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT : Win32ErrorFromErrno(rc));
    return -1;
  }
  return pid;
}

// To be called once for each spawned child: without the waitpid in Reap an ended child would stay
// a zombie. The thread shares ownership, so the object outlives its handles until the end is
// recorded. The pid is set before the thread starts, because Reap reads it without the lock.
std::shared_ptr<ProcessObject> Track(pid_t pid) {
  auto p = std::make_shared<ProcessObject>();
  p->pid = pid;
  std::thread(Reap, p).detach();
  return p;
}

// The command that opens documents and URLs: $GOX_OPEN_COMMAND, else xdg-open.
std::string OpenCommand() {
  const char* c = getenv("GOX_OPEN_COMMAND");
  std::string name = c && *c ? c : "xdg-open";
  // A command with a slash is taken as a POSIX path as it stands; a bare name goes through the
  // search in FindProgram.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  return FindProgram(name);
}

std::vector<std::string> SplitArgs(const char* params) {
  if (!params || !*params) return {};
  // The first word of a command line follows the program-name rules, where a backslash never
  // escapes a quote. The dummy "x" takes that place, so the parameters get the argument rules, and
  // is then removed.
  std::vector<std::string> v = SplitCommandLine((std::string("x ") + params).c_str());
  v.erase(v.begin());
  return v;
}

}  // namespace

// ---- Command lines -----------------------------------------------------------------------------
std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> out;
  if (!commandLine) return out;
  const char* p = commandLine;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return out;
  // The program name: quotes group, backslashes are plain characters.
  {
    std::string a;
    // Quotes only switch grouping and are dropped: "C:\My Dir\a.exe" in quotes becomes one name
    // with its blank and its backslashes kept.
    bool q = false;
    while (*p && (q || (*p != ' ' && *p != '\t'))) {
      if (*p == '"') q = !q;
      else a += *p;
      ++p;
    }
    out.push_back(a);
  }
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string a;
    bool q = false;
    while (*p && (q || (*p != ' ' && *p != '\t'))) {
      // Backslashes are special only in front of a quote, so the whole run is counted first. Three
      // and a quote give one backslash and a literal quote; two and a quote give one backslash,
      // and the quote is left for the next round to open or close a group. In C:\a\b they stay as
      // they are.
      if (*p == '\\') {
        size_t n = 0;
        while (*p == '\\') {
          ++n;
          ++p;
        }
        if (*p == '"') {
          a.append(n / 2, '\\');
          if (n % 2) {
            a += '"';
            ++p;
          }
        } else {
          a.append(n, '\\');
        }
        continue;
      }
      if (*p == '"') {
        if (q && p[1] == '"') {  // "" inside quotes is one quote
          a += '"';
          p += 2;
          continue;
        }
        q = !q;
        ++p;
        continue;
      }
      a += *p++;
    }
    // Added even when empty, so that a pair of quotes standing alone gives an empty argument.
    out.push_back(a);
  }
  return out;
}

// The inverse of SplitCommandLine for words after the first: the text returned here is read back
// there as the same single argument.
std::string QuoteCommandLineArg(const std::string& arg) {
  // An empty argument must be quoted or it would vanish. Backslashes alone need no quoting, as no
  // quote follows them.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t bs = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++bs;
      continue;
    }
    if (c == '"') {
      // The pending backslashes are doubled and one more escapes the quote: a single backslash
      // before a quote becomes three, which the splitter halves to one plus a literal quote.
      out.append(bs * 2 + 1, '\\');
      out += '"';
    } else {
      out.append(bs, '\\');
      out += c;
    }
    bs = 0;
  }
  // The closing quote comes next, so trailing backslashes are doubled; otherwise the last one
  // would escape it and the argument would run on.
  out.append(bs * 2, '\\');
  out += '"';
  return out;
}

// ---- CreateProcess -----------------------------------------------------------------------------
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpProcessInformation || (!lpApplicationName && (!lpCommandLine || !*lpCommandLine))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // posix_spawn starts the child running at once, so a suspended start is refused and not silently
  // ignored.
  if (dwCreationFlags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::vector<std::string> args = SplitCommandLine(lpCommandLine);
  // With an application name given, that name picks the file to run, while the first word of the
  // command line still becomes the child's argv[0].
  std::string programName = lpApplicationName ? std::string(lpApplicationName) : args.empty() ? "" : args[0];
  if (args.empty()) args.push_back(programName);
  SpawnRequest rq;
  rq.program = FindProgram(programName);
  if (rq.program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  for (std::string& a : args) rq.args.push_back(AcpToUtf8(a));
  if (lpEnvironment) {
    rq.ownEnv = true;
    // The block is a row of zero-terminated strings closed by an empty one: "A=1\0B=2\0\0" gives
    // two entries.
    for (const char* e = static_cast<const char*>(lpEnvironment); *e; e += strlen(e) + 1) rq.env.push_back(AcpToUtf8(e));
  }
  if (lpCurrentDirectory && *lpCurrentDirectory) {
    rq.cwd = PosixPathFromWin(lpCurrentDirectory);
    struct stat st;
    // Checked before the spawn, because a failed folder change in the child would come back as
    // ENOENT and look like a missing program.
    if (rq.cwd.empty() || stat(rq.cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES) && bInheritHandles) {
    HANDLE hs[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
    for (int i = 0; i < 3; ++i) {
      if (!hs[i] || hs[i] == INVALID_HANDLE_VALUE) {
        rq.nullStd[i] = true;
        continue;
      }
      // The descriptor is only borrowed: the child gets a duplicate, and the caller still has to
      // close its own handle. For a pipe's write end that must happen before reading to the end,
      // or the end never comes.
      int fd = GetFileDescriptorOfHandle(hs[i]);
      if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      }
      rq.stdFds[i] = fd;
    }
  }
  pid_t pid = Spawn(rq);
  if (pid < 0) return FALSE;
  auto p = Track(pid);
  // The caller closes both handles; doing so does not end the child.
  lpProcessInformation->hProcess = AddHandle(p);
  // The child's "main thread": a second handle on the process, signalled with it.
  lpProcessInformation->hThread = AddHandle(p);
  lpProcessInformation->dwProcessId = DWORD(pid);
  lpProcessInformation->dwThreadId = DWORD(pid);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hProcess == kPseudoProcess) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto p = GetAs<ProcessObject>(hProcess, Kind::Process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  // Probes a process opened by id now, so that its end is noticed even if nobody waits on it; for
  // a child started here it changes nothing.
  p->Signaled(0);
  *lpExitCode = p->exited ? p->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  if (hProcess == kPseudoProcess) ExitProcess(uExitCode);
  auto p = GetAs<ProcessObject>(hProcess, Kind::Process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lk(SyncLock());
  if (p->exited) {
    SetLastError(ERROR_ACCESS_DENIED);  // as Windows for a process that has already ended
    return FALSE;
  }
  if (kill(p->pid, SIGKILL) != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // exited stays false here. A child started by this process counts as running until Reap has
  // collected it, and only then are waiters woken and the code reported.
  p->terminated = true;
  p->exitCode = uExitCode;
  return TRUE;
}

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

DWORD GetProcessId(HANDLE Process) {
  if (Process == kPseudoProcess) return DWORD(getpid());
  auto p = GetAs<ProcessObject>(Process, Kind::Process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return DWORD(p->pid);
}

HANDLE GetCurrentProcess() { return kPseudoProcess; }

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  // Id 0 is refused first because kill would take it as the caller's own process group and
  // succeed.
  if (dwProcessId == 0 || kill(pid_t(dwProcessId), 0) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);  // what Windows reports for a process id that is not there
    return NULL;
  }
  auto p = std::make_shared<ProcessObject>();
  p->pid = pid_t(dwProcessId);
  // waitpid works only on children, so no reaping thread is started and waits have to poll
  // Signaled.
  p->foreign = true;
  return AddHandle(p);
}

void ExitProcess(UINT uExitCode) {
  fflush(nullptr);
  // Runs the atexit handlers and static destructors. A waiting parent sees only the low 8 bits of
  // the code, so 256 arrives as 0.
  exit(int(uExitCode));
}

// ---- The shell's launchers -----------------------------------------------------------------------
namespace {

// The URLs handed to the desktop's opener: web addresses and mail addresses. Anything else with a
// colon is a path or nothing, never text the opener would read as a scheme or an option.
bool IsOpenableUrl(const std::string& f) {
  size_t colon = f.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = f.substr(0, colon);
  if (strcasecmp(scheme.c_str(), "mailto") == 0) return f.size() > colon + 1;
  if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0) return false;
  return f.compare(colon + 1, 2, "//") == 0 && f.size() > colon + 3;
}

// Shared by ShellExecute(Ex): 0 on success (with the child's object when one was started), else
// an SE_ERR_ code.
int Launch(LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, std::shared_ptr<ProcessObject>* child) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return SE_ERR_FNF;
  }
  std::string v = verb ? verb : "open";
  // The accepted verbs, and an empty one, all lead to the same steps below; the verb does not
  // change what is started.
  if (!v.empty() && strcasecmp(v.c_str(), "open") != 0 && strcasecmp(v.c_str(), "edit") != 0 &&
      strcasecmp(v.c_str(), "explore") != 0 && strcasecmp(v.c_str(), "runas") != 0) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return SE_ERR_NOASSOC;
  }
  SpawnRequest rq;
  std::string f(file);
  bool isUrl = IsOpenableUrl(f);
  std::string base = f.substr(f.find_last_of("\\/:") == std::string::npos ? 0 : f.find_last_of("\\/:") + 1);
  bool isEditor = strcasecmp(base.c_str(), "notepad.exe") == 0 || strcasecmp(base.c_str(), "notepad") == 0;
  // URLs and the editor name skip the program search, so they always go to the desktop's opener.
  std::string program = isUrl || isEditor ? std::string() : FindProgram(f);
  if (!program.empty()) {
    rq.program = program;
    rq.args.push_back(AcpToUtf8(f));
    for (const std::string& a : SplitArgs(params)) rq.args.push_back(AcpToUtf8(a));
  } else {
    // A document, a folder or a URL: handed to the desktop's opener as one argument.
    std::string target;
    if (isUrl) target = AcpToUtf8(f);
    else if (isEditor) {
      std::vector<std::string> a = SplitArgs(params);
      if (a.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
      }
      // The first parameter is taken as the document to open; further ones are dropped.
      target = PosixPathFromWin(a[0].c_str());
    } else {
      target = PosixPathFromWin(file);
      struct stat st;
      if (target.empty() || stat(target.c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
      }
    }
    rq.program = OpenCommand();
    if (rq.program.empty()) {
      SetLastError(ERROR_NO_ASSOCIATION);
      return SE_ERR_NOASSOC;
    }
    // The target is one element of the argument vector, so blanks in it need no quoting.
    rq.args = {rq.program, target};
  }
  if (dir && *dir) {
    rq.cwd = PosixPathFromWin(dir);
    struct stat st;
    if (rq.cwd.empty() || stat(rq.cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return SE_ERR_PNF;
    }
  }
  pid_t pid = Spawn(rq);
  if (pid < 0) return GetLastError() == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_ACCESSDENIED;
  // Tracked even when the caller wants no process object, because the child has to be reaped
  // either way.
  auto p = Track(pid);
  if (child) *child = p;
  return 0;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory, INT) {
  int r = Launch(lpOperation, lpFile, lpParameters, lpDirectory, nullptr);
  // Callers of ShellExecute take values above 32 as success; the SE_ERR_ codes lie below that.
  return reinterpret_cast<HINSTANCE>(intptr_t(r == 0 ? 42 : r));
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ProcessObject> child;
  int r = Launch(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, &child);
  info->hInstApp = reinterpret_cast<HINSTANCE>(intptr_t(r == 0 ? 42 : r));
  info->hProcess = nullptr;
  if (r != 0) return FALSE;
  // The handle stands for the process Launch started, which for a document or URL is the opener.
  // The caller closes it.
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) && child) info->hProcess = AddHandle(child);
  return TRUE;
}

UINT WinExec(LPCSTR lpCmdLine, UINT) {
  if (!lpCmdLine || !*lpCmdLine) return ERROR_FILE_NOT_FOUND;
  // CreateProcessA takes a writable command line, so it gets a copy.
  std::string cmd(lpCmdLine);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    DWORD e = GetLastError();
    // WinExec callers take values above 31 as success. ERROR_BAD_EXE_FORMAT is 193 and would pass
    // for one, so ERROR_BAD_FORMAT (11) is returned in its place; errors without a code of their
    // own here give 0.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_BAD_EXE_FORMAT ? UINT(e == ERROR_BAD_EXE_FORMAT ? ERROR_BAD_FORMAT : e) : 0;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 33;
}
