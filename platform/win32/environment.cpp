// Environment variables, computer and user names, the reported Windows version, memory status,
// debugger output, system error texts and the process command line.
#include "platform/win32/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/globalmem.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/processes.h"

namespace {

// GetVar and SetEnvironmentVariableA both take this lock, and it is not recursive, so code that
// holds it must not call GetVar.
std::mutex g_envLock;  // setenv/getenv are not safe against each other

// Win32's rule: the length without the terminator when it fits, else the size needed with it.
DWORD CopyOut(const std::string& s, DWORD size, LPSTR buf) {
  // A null buffer counts as too small whatever size is given, which makes it a length query. For
  // "OK", size 2 returns 3 and writes nothing, while size 3 copies the text and returns 2. A
  // result of at least the size passed in therefore means nothing was copied.
  if (!buf || size < s.size() + 1) return DWORD(s.size() + 1);
  memcpy(buf, s.c_str(), s.size() + 1);
  return DWORD(s.size());
}

// Copies the value into *out while the lock is still held, because a later setenv may invalidate
// the pointer getenv returned. When the variable is missing, *out keeps its old content, which
// GetUserNameA and the other callers avoid reading by testing the result.
bool GetVar(const char* name, std::string* out) {
  std::lock_guard lk(g_envLock);
  const char* v = getenv(name);
  if (!v) return false;
  *out = v;
  return true;
}

}  // namespace

// The process environment is handled as UTF-8 and the caller's strings as the active code page, so
// the length is measured after conversion. A variable set to empty text also yields 0 when the
// buffer has room; only a missing one sets ERROR_ENVVAR_NOT_FOUND here.
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  std::string v;
  if (!lpName || !GetVar(AcpToUtf8(lpName).c_str(), &v)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOut(Utf8ToAcp(v), nSize, lpBuffer);
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
  // A plain byte search is enough for double-byte names: '=' is 0x3D, below 0x40, the lowest trail
  // byte in Big5 and GBK.
  if (!lpName || !*lpName || strchr(lpName, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string n = AcpToUtf8(lpName);
  std::lock_guard lk(g_envLock);
  // A null value deletes the variable, while an empty string keeps it with empty text. Deleting a
  // name that does not exist succeeds.
  int r = lpValue ? setenv(n.c_str(), AcpToUtf8(lpValue).c_str(), 1) : unsetenv(n.c_str());
  if (r != 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// Expands in a single pass, so percent signs inside an inserted value are not expanded again. The
// result is the size needed with the terminator, whether or not anything was copied.
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) {
  if (!lpSrc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out;
  const char* p = lpSrc;
  while (*p) {
    if (*p == '%') {
      const char* end = strchr(p + 1, '%');
      // "%%" encloses no name, so it is copied as it stands.
      if (end && end > p + 1) {
        std::string name(p + 1, size_t(end - p - 1));
        std::string v;
        if (GetVar(AcpToUtf8(name).c_str(), &v)) {
          out += Utf8ToAcp(v);
          p = end + 1;
          continue;
        }
      }
    }
    // For an unknown name only the opening '%' is copied and the scan resumes right after it, so
    // its closing '%' can open the next name. With A=1 and X unset, "%X%A%" becomes "%X1".
    out += *p++;
  }
  DWORD need = DWORD(out.size() + 1);
  if (lpDst && nSize >= need) memcpy(lpDst, out.c_str(), need);
  return need;
}

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
  if (!nSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The zeroed array and the size reduced by one keep the name terminated even if gethostname cuts
  // it without adding a terminator.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) strcpy(host, "LOCALHOST");
  std::string n = host;
  // Only the host part is kept, cut to the Win32 limit and upper-cased: "pc7.local" is reported as
  // "PC7".
  size_t dot = n.find('.');
  if (dot != std::string::npos) n.resize(dot);
  if (n.size() > MAX_COMPUTERNAME_LENGTH) n.resize(MAX_COMPUTERNAME_LENGTH);
  for (char& c : n) c = char(toupper((unsigned char)c));
  // On failure the size handed back includes the terminator, on success it does not. GetUserNameA
  // counts the terminator in both cases.
  if (!lpBuffer || *nSize < n.size() + 1) {
    *nSize = DWORD(n.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  memcpy(lpBuffer, n.c_str(), n.size() + 1);
  *nSize = DWORD(n.size());
  return TRUE;
}

BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer) {
  if (!pcbBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string n;
  char buf[1024];
  passwd pw, *res = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. The
  // name points into buf and is copied to n. The fallbacks are USER, then the numeric user id.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &res) == 0 && res) n = res->pw_name;
  else if (!GetVar("USER", &n)) n = std::to_string(getuid());
  n = Utf8ToAcp(n);
  if (!lpBuffer || *pcbBuffer < n.size() + 1) {
    *pcbBuffer = DWORD(n.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  memcpy(lpBuffer, n.c_str(), n.size() + 1);
  *pcbBuffer = DWORD(n.size() + 1);
  return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA v) {
  // The caller must fill in the size field first, since it tells which of the two structures was
  // passed.
  if (!v || (v->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) && v->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // These are fixed values, those of Windows 7 with Service Pack 1, and do not depend on the host.
  v->dwMajorVersion = 6;
  v->dwMinorVersion = 1;
  v->dwBuildNumber = 7601;
  v->dwPlatformId = VER_PLATFORM_WIN32_NT;
  strcpy(v->szCSDVersion, "Service Pack 1");
  // The extended structure begins with the same fields as the basic one. Its extra fields may be
  // written only after the size shows that the caller has room for them.
  if (v->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXA>(v);
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0x0100;  // single user
    ex->wProductType = 1;     // workstation
    ex->wReserved = 0;
  }
  return TRUE;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX m) {
  if (!m || m->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  unsigned long long total = 0, avail = 0, swapTotal = 0, swapFree = 0;
  if (FILE* f = fopen("/proc/meminfo", "r")) {
    char line[256];
    while (fgets(line, sizeof line, f)) {
      unsigned long long kb;
      if (sscanf(line, "MemTotal: %llu kB", &kb) == 1) total = kb * 1024;
      else if (sscanf(line, "MemAvailable: %llu kB", &kb) == 1) avail = kb * 1024;
      else if (sscanf(line, "SwapTotal: %llu kB", &kb) == 1) swapTotal = kb * 1024;
      else if (sscanf(line, "SwapFree: %llu kB", &kb) == 1) swapFree = kb * 1024;
    }
    fclose(f);
  }
  // Total stays 0 if the file could not be opened or had no MemTotal line. Returning here also
  // keeps the division below from dividing by zero.
  if (!total) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // The available share is rounded down, so the load is rounded up: with a third of memory
  // available, 100 - 33 gives 67.
  m->dwMemoryLoad = DWORD(100 - avail * 100 / total);
  m->ullTotalPhys = total;
  m->ullAvailPhys = avail;
  m->ullTotalPageFile = total + swapTotal;
  m->ullAvailPageFile = avail + swapFree;
  m->ullTotalVirtual = 0x7FFFFFFE0000ULL;  // the user address space of a 64-bit process
  m->ullAvailVirtual = m->ullTotalVirtual;
  m->ullAvailExtendedVirtual = 0;
  return TRUE;
}

// There is no result to report failure with, so on failure the caller's structure is left
// untouched. Its dwLength is written here, not checked.
void GlobalMemoryStatus(LPMEMORYSTATUS m) {
  MEMORYSTATUSEX ex = {};
  ex.dwLength = sizeof ex;
  if (!m || !GlobalMemoryStatusEx(&ex)) return;
  m->dwLength = sizeof *m;
  m->dwMemoryLoad = ex.dwMemoryLoad;
  m->dwTotalPhys = SIZE_T(ex.ullTotalPhys);
  m->dwAvailPhys = SIZE_T(ex.ullAvailPhys);
  m->dwTotalPageFile = SIZE_T(ex.ullTotalPageFile);
  m->dwAvailPageFile = SIZE_T(ex.ullAvailPageFile);
  m->dwTotalVirtual = SIZE_T(ex.ullTotalVirtual);
  m->dwAvailVirtual = SIZE_T(ex.ullAvailVirtual);
}

void OutputDebugStringA(LPCSTR s) {
  // Evaluated once, on the first call, so changing GOX_DEBUG later has no effect. Unset, empty and
  // "0" all mean off.
  static const bool on = [] {
    const char* v = getenv("GOX_DEBUG");
    return v && *v && strcmp(v, "0") != 0;
  }();
  if (!on || !s) return;
  std::string u8 = AcpToUtf8(s);
  fputs(u8.c_str(), stderr);
}

namespace {
// The texts carry no line end; FormatMessageA adds it. A null result for an unlisted code becomes
// a failure there.
const char* SystemText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES: return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_WRITE_PROTECT: return "The media is write protected.";
    case ERROR_SHARING_VIOLATION: return "The process cannot access the file because it is being used by another process.";
    case ERROR_HANDLE_EOF: return "Reached the end of the file.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_FILE_EXISTS: return "The file exists.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_BROKEN_PIPE: return "The pipe has been ended.";
    case ERROR_DISK_FULL: return "There is not enough space on the disk.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERROR_DIR_NOT_EMPTY: return "The directory is not empty.";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERROR_ENVVAR_NOT_FOUND: return "The system could not find the environment option that was entered.";
    case ERROR_MORE_DATA: return "More data is available.";
    case ERROR_NO_MORE_ITEMS: return "No more data is available.";
    case ERROR_DIRECTORY: return "The directory name is invalid.";
    case ERROR_PIPE_BUSY: return "All pipe instances are busy.";
    case ERROR_NO_DATA: return "The pipe is being closed.";
    case ERROR_PIPE_NOT_CONNECTED: return "No process is on the other end of the pipe.";
    case ERROR_PIPE_CONNECTED: return "There is a process on other end of the pipe.";
    case ERROR_NOT_OWNER: return "Attempt to release mutex not owned by caller.";
    case ERROR_TOO_MANY_POSTS: return "Too many posts were made to a semaphore.";
    case ERROR_SEM_TIMEOUT: return "The semaphore timeout period has expired.";
    case ERROR_OPERATION_ABORTED: return "The I/O operation has been aborted because of either a thread exit or an application request.";
    case ERROR_TIMEOUT: return "This operation returned because the timeout period expired.";
    case ERROR_CANCELLED: return "The operation was canceled by the user.";
    case ERROR_KEY_DELETED: return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_BADKEY: return "Configuration registry key is invalid.";
    case ERROR_REGISTRY_CORRUPT: return "The structure of one of the files that contains registry data is corrupt.";
    case ERROR_BAD_NETPATH: return "The network path was not found.";
    case ERROR_BAD_EXE_FORMAT: return "The file is not a valid application.";
    case ERROR_NO_ASSOCIATION: return "No application is associated with the specified file for this operation.";
    default: return nullptr;
  }
}
}  // namespace

// The source, language and argument list are ignored.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize, va_list*) {
  if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* t = SystemText(dwMessageId);
  if (!t) {
    SetLastError(317L);  // ERROR_MR_MID_NOT_FOUND
    return 0;
  }
  std::string text = std::string(t) + "\r\n";
  // With this flag lpBuffer is really the address of a pointer that receives the block, and nSize
  // is a minimum size. "Access is denied." has 17 characters, so with nSize 0 the block takes 20
  // bytes and 19 is returned. The caller owns the block and releases it with LocalFree.
  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    HLOCAL h = LocalAlloc(LMEM_FIXED, text.size() + 1 > nSize ? text.size() + 1 : nSize);
    if (!h) return 0;
    memcpy(h, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPSTR*>(lpBuffer) = static_cast<LPSTR>(h);
    return DWORD(text.size());
  }
  if (nSize < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(lpBuffer, text.c_str(), text.size() + 1);
  return DWORD(text.size());
}

// The line is built on the first call and kept for the life of the process, so all callers share
// one writable buffer. It stays in the code page active at that first call, and is empty if the
// file cannot be opened.
LPSTR GetCommandLineA() {
  static std::string* line = [] {
    auto* s = new std::string;
    if (FILE* f = fopen("/proc/self/cmdline", "rb")) {
      std::string all;
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
      fclose(f);
      size_t i = 0;
      bool first = true;
      while (i < all.size()) {
        size_t j = all.find('\0', i);
        // Arguments are separated by NUL bytes; a last one without its NUL runs to the end of the
        // data.
        if (j == std::string::npos) j = all.size();
        // The program name is only wrapped in quotes when it contains a space, because Windows
        // parses it without backslash escapes. Later arguments go through QuoteCommandLineArg,
        // empty ones included.
        std::string a = Utf8ToAcp(all.substr(i, j - i));
        if (!first) *s += ' ';
        *s += first && a.find(' ') != std::string::npos ? "\"" + a + "\"" : first ? a : QuoteCommandLineArg(a);
        first = false;
        i = j + 1;
      }
    }
    return s;
  }();
  return line->data();
}
