// Windows paths -> POSIX paths (and back), with the case-insensitive look-up of existing
// components, and the per-user data root that stands for the program folder.
#include "platform/win32/pathmap.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerAscii(c);
  return r;
}

// ---- The case look-up cache ----------------------------------------------------------------------
// For each directory looked into: its identity and modification time when listed, and its
// names by their lower-case form. A changed directory is listed again on the next look-up.
struct DirListing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {};
  std::unordered_map<std::string, std::string> byLower;
};

std::mutex g_cacheLock;
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::unordered_map<std::string, DirListing>* g_dirs_() {
  static std::unordered_map<std::string, DirListing>* p = new std::unordered_map<std::string, DirListing>;
  return p;
}

std::string FindCaseInsensitive(const std::string& dir, const std::string& name) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  std::lock_guard lk(g_cacheLock);
  if (g_dirs_()->size() > 4096) g_dirs_()->clear();
  DirListing& l = (*g_dirs_())[dir];
  if (l.dev != st.st_dev || l.ino != st.st_ino || l.mtime.tv_sec != st.st_mtim.tv_sec ||
      l.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    l.byLower.clear();
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    l.mtime = st.st_mtim;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        auto [it, fresh] = l.byLower.emplace(Lower(n), n);
        // Two names that differ in case only: the smallest wins, so the choice is stable.
        if (!fresh && n < it->second) it->second = n;
      }
      closedir(d);
    }
  }
  auto it = l.byLower.find(Lower(name));
  return it == l.byLower.end() ? std::string() : it->second;
}

// Windows drops trailing dots and blanks of a name ("a.txt." is "a.txt").
void TrimComponent(std::string& c) {
  if (c == "." || c == "..") return;
  while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
}

// Splits at '\' and '/' (UTF-8 text, so no byte of a multi-byte character is a separator) and
// applies "." and ".." within the list; ".." never climbs above the start.
void SplitInto(std::string_view s, std::vector<std::string>& parts) {
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = s.size();
    std::string c(s.substr(i, j - i));
    TrimComponent(c);
    if (c.empty() || c == ".") {
    } else if (c == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(std::move(c));
    }
    i = j + 1;
  }
}

std::string Join(const std::string& base, const std::string& name) {
  if (base == "/") return "/" + name;
  return base + "/" + name;
}

std::string CurrentDir() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return "/";
}

std::string HomeDir() { return UserHomeDir(); }

std::string StripSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool MakeDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    SetLastErrorFromErrno(ec.value());
    return false;
  }
  chmod(path.c_str(), 0700);
  return true;
}

}  // namespace

std::string GetDataRoot() {
  std::string root;
  const char* mh = getenv("MIRATHOLM_HOME");
  const char* xd = getenv("XDG_DATA_HOME");
  if (mh && *mh) root = mh;
  else if (xd && *xd) root = std::string(xd) + "/miratholm";
  else root = HomeDir() + "/.local/share/miratholm";
  root = StripSlashes(root);
  static std::mutex lock;
  static std::string* made = new std::string;
  std::lock_guard lk(lock);
  if (*made != root) {
    struct stat st;
    if (stat(root.c_str(), &st) == 0 || MakeDirs(root)) *made = root;
  }
  return root;
}

BOOL SeedDataRoot(const char* resourcesDir) {
  namespace fs = std::filesystem;
  if (!resourcesDir || !*resourcesDir) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::error_code ec;
  fs::path src(resourcesDir);
  if (!fs::is_directory(src, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  fs::path dst(GetDataRoot());
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::path rel = fs::relative(it->path(), src, ec);
    if (ec) break;
    fs::path target = dst / rel;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec) && !fs::exists(target, ec)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) break;
  }
  if (ec) {
    SetLastErrorFromErrno(ec.value());
    return FALSE;
  }
  FlushPathMapCache();
  return TRUE;
}

void FlushPathMapCache() {
  std::lock_guard lk(g_cacheLock);
  g_dirs_()->clear();
}

std::string PosixPathFromWin(LPCSTR winPath) {
  if (!winPath || !*winPath) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::string();
  }
  std::string_view in(winPath);
  std::string utf8;
  bool ascii = true;
  for (unsigned char c : in)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    utf8.assign(in);
  } else {
    utf8 = AcpToUtf8(in);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) {  // a byte the code page does not define
      SetLastError(ERROR_INVALID_NAME);
      return std::string();
    }
  }
  std::string_view s(utf8);
  std::string base;
  std::vector<std::string> parts;
  if (s.size() >= 2 && s[0] == '\\' && (s[1] == '\\' || s[1] == '/')) {
    SetLastError(ERROR_BAD_NETPATH);  // UNC and device paths ("\\server\share", "\\.\pipe")
    return std::string();
  }
  if (s.size() >= 2 && s[1] == ':' && ((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z')) {
    char drive = char(s[0] | 0x20);
    if (drive == 'c') base = GetDataRoot();
    else if (drive == 'z') base = "/";
    else {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return std::string();
    }
    s.remove_prefix(2);
  } else if (s[0] == '\\') {
    base = GetDataRoot();
  } else if (s[0] == '/') {
    base = "/";
  } else {
    // Relative: the current folder's components come first, so ".." may climb out of it.
    base = "/";
    SplitInto(CurrentDir(), parts);
  }
  SplitInto(s, parts);

  std::string cur = base;
  bool onDisk = true;
  for (const std::string& c : parts) {
    std::string cand = Join(cur, c);
    if (onDisk) {
      struct stat st;
      if (lstat(cand.c_str(), &st) == 0) {
        cur = std::move(cand);
        continue;
      }
      std::string real = FindCaseInsensitive(cur, c);
      if (!real.empty()) {
        cur = Join(cur, real);
        continue;
      }
      onDisk = false;
    }
    cur = std::move(cand);
  }
  return cur;
}

std::string WinPathFromPosix(std::string_view posixPath) {
  std::string out;
  if (!posixPath.empty() && posixPath[0] == '/') {
    std::string root = GetDataRoot();
    if (posixPath.substr(0, root.size()) == root &&
        (posixPath.size() == root.size() || posixPath[root.size()] == '/')) {
      out = "C:";
      posixPath.remove_prefix(root.size());
    } else {
      out = "Z:";
    }
    if (posixPath.empty()) posixPath = "/";
  }
  for (char c : posixPath) out += (c == '/') ? '\\' : c;
  bool ascii = true;
  for (unsigned char c : out)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  return ascii ? out : Utf8ToAcp(out);
}

std::string UserHomeDir() {
  const char* h = getenv("HOME");
  if (h && *h) return h;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? size_t(size) : 16384);
  passwd pw;
  passwd* found = nullptr;
  while (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (found && found->pw_dir && *found->pw_dir) return found->pw_dir;
  return std::string();
}
