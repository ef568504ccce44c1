// Loadable modules over dlopen, with Windows module names ("tsholm.dll") mapped to shared objects
// (libtsholm.so), and the module file names the program derives its folder from.
#include "platform/win32/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/environment.h"
#include "platform/win32/files.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"

namespace {

struct Module {
  void* dl = nullptr;
  std::string winName;  // "tsholm.dll"
  std::string path;     // the shared object
  int refs = 0;
};

std::mutex g_modLock;
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::map<std::string, Module*>* g_byPath_() {
  static std::map<std::string, Module*>* p = new std::map<std::string, Module*>;
  return p;
}
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::vector<Module*>* g_all_() {
  static std::vector<Module*>* p = new std::vector<Module*>;
  return p;
}  // every handle ever given out stays valid memory

Module* ProgramModule() {
  static Module* m = [] {
    auto* p = new Module;
    p->dl = dlopen(nullptr, RTLD_NOW);
    p->refs = 1;
    return p;
  }();
  return m;
}

Module* FromHandle(HMODULE h) {
  if (!h) return ProgramModule();
  Module* m = reinterpret_cast<Module*>(h);
  if (m == ProgramModule()) return m;
  std::lock_guard lk(g_modLock);
  for (Module* x : *g_all_())
    if (x == m && x->refs > 0) return m;
  return nullptr;
}

bool IsFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

std::string ProgramName() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "program";
  buf[n] = 0;
  const char* slash = strrchr(buf, '/');
  return slash ? slash + 1 : buf;
}

}  // namespace

const char* ProgramBinaryFolder() {
  static const std::string* folder = [] {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string s = n > 0 ? std::string(buf, size_t(n)) : std::string(".");
    size_t slash = s.find_last_of('/');
    return new std::string(slash == std::string::npos ? "." : slash == 0 ? "/" : s.substr(0, slash));
  }();
  return folder->c_str();
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD dwFlags) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  if (dwFlags & LOAD_LIBRARY_AS_DATAFILE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return NULL;
  }
  std::string name(lpLibFileName);
  size_t cut = name.find_last_of("\\/");
  std::string folderWin = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  std::string winName = base;
  std::vector<std::string> files;
  if (EndsWithNoCase(base, ".so")) {
    files.push_back(AcpToUtf8(base));
  } else {
    std::string stem = EndsWithNoCase(base, ".dll") ? base.substr(0, base.size() - 4) : base;
    if (!EndsWithNoCase(winName, ".dll") && winName.find('.') == std::string::npos) winName += ".dll";
    std::string u8 = AcpToUtf8(stem);
    std::string lower = u8;
    for (char& c : lower) c = char(tolower((unsigned char)c));
    files = {"lib" + u8 + ".so", u8 + ".so", "lib" + lower + ".so", lower + ".so"};
  }
  std::vector<std::string> folders;
  if (!folderWin.empty()) {
    std::string f = PosixPathFromWin(folderWin.c_str());
    if (!f.empty()) folders.push_back(f);
  } else {
    folders.push_back(ProgramBinaryFolder());
    std::string libDir = std::string(ProgramBinaryFolder()) + "/../lib";
    folders.push_back(libDir);
    if (const char* extra = getenv("GOX_LIBRARY_PATH")) {
      std::string s = extra;
      for (size_t i = 0; i <= s.size();) {
        size_t j = s.find(':', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) folders.push_back(s.substr(i, j - i));
        i = j + 1;
      }
    }
  }
  std::string found;
  for (const std::string& d : folders) {
    for (const std::string& f : files) {
      std::string p = d + "/" + f;
      if (IsFile(p)) {
        found = p;
        break;
      }
      // The folder may spell the file in another case.
      std::string mapped = PosixPathFromWin((WinPathFromPosix(d) + "\\" + Utf8ToAcp(f)).c_str());
      if (!mapped.empty() && IsFile(mapped)) {
        found = mapped;
        break;
      }
    }
    if (!found.empty()) break;
  }
  char resolved[4096];
  if (!found.empty() && realpath(found.c_str(), resolved)) found = resolved;

  std::lock_guard lk(g_modLock);
  if (!found.empty()) {
    auto it = g_byPath_()->find(found);
    if (it != g_byPath_()->end() && it->second->refs > 0) {
      ++it->second->refs;
      return reinterpret_cast<HMODULE>(it->second);
    }
  }
  void* dl = nullptr;
  if (!found.empty()) dl = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
  else if (folderWin.empty())
    for (const std::string& f : files)
      if ((dl = dlopen(f.c_str(), RTLD_NOW | RTLD_LOCAL))) {
        found = f;
        break;
      }
  if (!dl) {
    const char* why = dlerror();
    if (why && !found.empty()) {
      std::string msg = std::string("LoadLibrary: ") + why + "\n";
      OutputDebugStringA(msg.c_str());
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return NULL;
  }
  // Found through the system's library path: the same object may be loaded already under
  // another spelling of its name.
  if (struct link_map* lm = nullptr; dlinfo(dl, RTLD_DI_LINKMAP, &lm) == 0 && lm && lm->l_name && *lm->l_name) {
    std::string real = lm->l_name;
    if (realpath(real.c_str(), resolved)) real = resolved;
    auto it = g_byPath_()->find(real);
    if (it != g_byPath_()->end() && it->second->refs > 0) {
      dlclose(dl);
      ++it->second->refs;
      return reinterpret_cast<HMODULE>(it->second);
    }
    found = real;
  }
  auto* m = new Module;
  m->dl = dl;
  m->winName = winName;
  m->path = found;
  m->refs = 1;
  (*g_byPath_())[found] = m;
  g_all_()->push_back(m);
  return reinterpret_cast<HMODULE>(m);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  Module* m = FromHandle(hModule);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!lpProcName || reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);  // ordinals are not offered
    return nullptr;
  }
  dlerror();
  void* p = dlsym(m->dl, lpProcName);
  if (!p) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC f;
  static_assert(sizeof f == sizeof p);
  memcpy(&f, &p, sizeof f);
  return f;
}

BOOL FreeLibrary(HMODULE hLibModule) {
  Module* m = reinterpret_cast<Module*>(hLibModule);
  if (!hLibModule || m == ProgramModule()) return TRUE;
  std::lock_guard lk(g_modLock);
  for (Module* x : *g_all_())
    if (x == m && x->refs > 0) {
      if (--x->refs == 0) {
        dlclose(x->dl);
        x->dl = nullptr;
        g_byPath_()->erase(x->path);
      }
      return TRUE;
    }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return FALSE;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return reinterpret_cast<HMODULE>(ProgramModule());
  std::string name(lpModuleName);
  size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  if (!EndsWithNoCase(name, ".dll") && name.find('.') == std::string::npos) name += ".dll";
  std::lock_guard lk(g_modLock);
  for (Module* x : *g_all_())
    if (x->refs > 0 && strcasecmp(x->winName.c_str(), name.c_str()) == 0) return reinterpret_cast<HMODULE>(x);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return NULL;
}

const char* ModuleWindowsName(HMODULE hModule) {
  Module* m = FromHandle(hModule);
  if (!m) return "";
  if (m == ProgramModule()) {
    static const std::string* n = new std::string(ProgramName() + ".exe");
    return n->c_str();
  }
  return m->winName.c_str();
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  Module* m = FromHandle(hModule);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  // The program and its modules live, as far as the program can tell, in its folder: the
  // data root, drive C.
  std::string full = WinPathFromPosix(GetDataRoot());
  if (full.empty() || full.back() != '\\') full += '\\';
  full += ModuleWindowsName(hModule);
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (full.size() >= nSize) {
    memcpy(lpFilename, full.data(), nSize - 1);
    lpFilename[nSize - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  memcpy(lpFilename, full.c_str(), full.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return DWORD(full.size());
}
