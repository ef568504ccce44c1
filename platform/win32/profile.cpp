// INI profiles with Windows' reading rules, written back atomically with lines, comments and
// order kept. Parsed files are cached and re-read when the file on disk changes.
#include "platform/win32/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"

namespace {

enum class LineKind { Other, Comment, Section, Key };

struct Line {
  std::string raw;  // without its line end
  LineKind kind = LineKind::Other;
  std::string name;   // section name or key, trimmed
  std::string value;  // trimmed, quotes kept
};

struct Ini {
  std::vector<Line> lines;
  bool crlf = true;
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime = {};
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

bool SameName(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

Line ParseLine(std::string raw) {
  Line l;
  l.raw = std::move(raw);
  std::string t = Trim(l.raw);
  if (t.empty()) return l;
  if (t[0] == ';') {
    l.kind = LineKind::Comment;
  } else if (t[0] == '[') {
    l.kind = LineKind::Section;
    size_t close = t.find(']');
    l.name = Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
  } else {
    l.kind = LineKind::Key;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      l.name = t;
    } else {
      l.name = Trim(std::string_view(t).substr(0, eq));
      l.value = Trim(std::string_view(t).substr(eq + 1));
    }
  }
  return l;
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

std::mutex g_iniLock;
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::unordered_map<std::string, std::shared_ptr<Ini>>* g_cache_() {
  static std::unordered_map<std::string, std::shared_ptr<Ini>>* p = new std::unordered_map<std::string, std::shared_ptr<Ini>>;
  return p;
}

// The POSIX file of a profile name: a bare name lives in the data root.
std::string ProfilePath(LPCSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::string();
  }
  if (!strpbrk(lpFileName, "\\/:")) return PosixPathFromWin((std::string("C:\\") + lpFileName).c_str());
  return PosixPathFromWin(lpFileName);
}

// The parsed file, from the cache when the file did not change (g_iniLock held).
std::shared_ptr<Ini> Load(const std::string& path) {
  struct stat st;
  bool exists = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  auto& slot = (*g_cache_())[path];
  if (slot && slot->exists == exists &&
      (!exists || (slot->dev == st.st_dev && slot->ino == st.st_ino && slot->size == st.st_size &&
                   slot->mtime.tv_sec == st.st_mtim.tv_sec && slot->mtime.tv_nsec == st.st_mtim.tv_nsec)))
    return slot;
  auto ini = std::make_shared<Ini>();
  ini->exists = exists;
  if (exists) {
    ini->dev = st.st_dev;
    ini->ino = st.st_ino;
    ini->size = st.st_size;
    ini->mtime = st.st_mtim;
    std::string data;
    if (FILE* f = fopen(path.c_str(), "rb")) {
      char buf[65536];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
      fclose(f);
    }
    size_t start = 0;
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    size_t firstNl = data.find('\n', start);
    ini->crlf = firstNl == std::string::npos || (firstNl > 0 && data[firstNl - 1] == '\r');
    while (start < data.size()) {
      size_t nl = data.find('\n', start);
      size_t end = nl == std::string::npos ? data.size() : nl;
      size_t e = end;
      if (e > start && data[e - 1] == '\r') --e;
      ini->lines.push_back(ParseLine(data.substr(start, e - start)));
      start = end + 1;
    }
  }
  if (g_cache_()->size() > 256) g_cache_()->clear();
  (*g_cache_())[path] = ini;
  return ini;
}

// Index of the first section of that name, or -1.
long FindSection(const Ini& ini, const char* section) {
  for (size_t i = 0; i < ini.lines.size(); ++i)
    if (ini.lines[i].kind == LineKind::Section && SameName(ini.lines[i].name, section)) return long(i);
  return -1;
}

// One past the last line of the section that starts at index s.
size_t SectionEnd(const Ini& ini, size_t s) {
  size_t i = s + 1;
  while (i < ini.lines.size() && ini.lines[i].kind != LineKind::Section) ++i;
  return i;
}

// Copies a value with Windows' truncation: at most nSize-1 bytes, never half a double-byte
// character, always terminated. Returns the bytes copied.
DWORD CopyValue(const std::string& v, LPSTR out, DWORD nSize) {
  if (!out || nSize == 0) return 0;
  size_t n = v.size();
  if (n >= nSize) {
    n = nSize - 1;
    const bool* lead = AcpLeadBytes();
    size_t i = 0;
    while (i < n) i += (lead[(unsigned char)v[i]] && i + 1 < v.size()) ? 2 : 1;
    if (i > n) n -= 1;  // the last character would be cut in half
  }
  memcpy(out, v.data(), n);
  out[n] = 0;
  return DWORD(n);
}

// A double-zero list, truncated as Windows does (return nSize-2 when it does not fit).
DWORD CopyList(const std::vector<std::string>& items, LPSTR out, DWORD nSize) {
  if (!out || nSize == 0) return 0;
  std::string all;
  for (const std::string& s : items) {
    all += s;
    all += '\0';
  }
  if (all.size() + 1 <= nSize) {
    memcpy(out, all.data(), all.size());
    out[all.size()] = 0;
    if (all.empty() && nSize > 1) out[1] = 0;
    return DWORD(all.size());
  }
  if (nSize < 2) {
    out[0] = 0;
    return 0;
  }
  memcpy(out, all.data(), nSize - 2);
  out[nSize - 2] = 0;
  out[nSize - 1] = 0;
  return nSize - 2;
}

// Writes the lines to the file atomically: a temporary file beside it, flushed, renamed over it,
// and the folder flushed so the rename itself survives a crash.
bool Save(const std::string& path, Ini& ini) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat dst;
  if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  struct stat old;
  mode_t mode = 0644;
  if (stat(path.c_str(), &old) == 0) {
    if (!(old.st_mode & S_IWUSR)) {
      SetLastError(ERROR_ACCESS_DENIED);  // a read-only file stays as it is
      return false;
    }
    mode = old.st_mode & 07777;
  }
  std::string data;
  const char* eol = ini.crlf ? "\r\n" : "\n";
  for (const Line& l : ini.lines) {
    data += l.raw;
    data += eol;
  }
  if (int err = AtomicWriteFile(path, data, mode)) {
    SetLastErrorFromErrno(err);
    return false;
  }
  g_cache_()->erase(path);  // read back fresh, with the new file's identity
  return true;
}

// Text that would change the file's structure if written (a line break, or a name that would
// read back as something else) is refused.
bool SafeName(const char* s, bool section) {
  for (const char* p = s; *p; ++p)
    if (*p == '\r' || *p == '\n' || (section && *p == ']') || (!section && *p == '=')) return false;
  std::string t = Trim(s);
  if (t.empty()) return false;
  if (!section && (t[0] == '[' || t[0] == ';')) return false;
  return true;
}

bool SafeValue(const char* s) { return !strpbrk(s, "\r\n"); }

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName) {
  std::string path = ProfilePath(lpFileName);
  std::string def = lpDefault ? lpDefault : "";
  while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.pop_back();
  if (path.empty()) return lpAppName && lpKeyName ? CopyValue(def, lpReturnedString, nSize) : CopyList({}, lpReturnedString, nSize);
  std::lock_guard lk(g_iniLock);
  std::shared_ptr<Ini> ini = Load(path);
  if (!ini->exists) SetLastError(ERROR_FILE_NOT_FOUND);
  if (!lpAppName) {
    std::vector<std::string> names;
    for (const Line& l : ini->lines)
      if (l.kind == LineKind::Section) {
        bool dup = false;
        for (const std::string& n : names) dup |= SameName(n, l.name.c_str());
        if (!dup) names.push_back(l.name);
      }
    return CopyList(names, lpReturnedString, nSize);
  }
  long s = FindSection(*ini, lpAppName);
  if (!lpKeyName) {
    std::vector<std::string> keys;
    if (s >= 0)
      for (size_t i = size_t(s) + 1, e = SectionEnd(*ini, size_t(s)); i < e; ++i) {
        const Line& l = ini->lines[i];
        if (l.kind != LineKind::Key) continue;
        bool dup = false;
        for (const std::string& k : keys) dup |= SameName(k, l.name.c_str());
        if (!dup) keys.push_back(l.name);
      }
    return CopyList(keys, lpReturnedString, nSize);
  }
  if (s >= 0)
    for (size_t i = size_t(s) + 1, e = SectionEnd(*ini, size_t(s)); i < e; ++i) {
      const Line& l = ini->lines[i];
      if (l.kind == LineKind::Key && SameName(l.name, lpKeyName)) return CopyValue(Unquote(l.value), lpReturnedString, nSize);
    }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyValue(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  char buf[64];
  if (!lpAppName || !lpKeyName) return UINT(nDefault);
  DWORD n = GetPrivateProfileStringA(lpAppName, lpKeyName, "", buf, sizeof buf, lpFileName);
  if (n == 0) return UINT(nDefault);
  // Decimal digits at the start of the value, with a sign; what follows them is ignored.
  const char* p = buf;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    if (v > 0xFFFFFFFFLL) break;
  }
  return UINT(neg ? -v : v);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  std::string path = ProfilePath(lpFileName);
  if (path.empty() || !lpAppName) return CopyList({}, lpReturnedString, nSize);
  std::lock_guard lk(g_iniLock);
  std::shared_ptr<Ini> ini = Load(path);
  std::vector<std::string> lines;
  long s = FindSection(*ini, lpAppName);
  if (s >= 0)
    for (size_t i = size_t(s) + 1, e = SectionEnd(*ini, size_t(s)); i < e; ++i)
      if (ini->lines[i].kind == LineKind::Key) lines.push_back(Trim(ini->lines[i].raw));
  return CopyList(lines, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName && !lpKeyName && !lpString) {
    // Windows' "flush the cache" form: the next read looks at the file again.
    std::lock_guard lk(g_iniLock);
    g_cache_()->clear();
    return TRUE;
  }
  if (!lpAppName || !SafeName(lpAppName, true) || (lpKeyName && !SafeName(lpKeyName, false)) ||
      (lpString && !SafeValue(lpString))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ProfilePath(lpFileName);
  if (path.empty()) return FALSE;
  std::lock_guard lk(g_iniLock);
  Ini ini = *Load(path);  // a copy: the cached one stays whole if the save fails
  long s = FindSection(ini, lpAppName);
  if (!lpKeyName) {  // delete the section
    if (s < 0) return TRUE;
    ini.lines.erase(ini.lines.begin() + s, ini.lines.begin() + long(SectionEnd(ini, size_t(s))));
    return Save(path, ini) ? TRUE : FALSE;
  }
  std::string key = Trim(lpKeyName);
  if (s < 0) {
    if (!lpString) return TRUE;
    ini.lines.push_back(ParseLine("[" + Trim(lpAppName) + "]"));
    ini.lines.push_back(ParseLine(key + "=" + lpString));
    return Save(path, ini) ? TRUE : FALSE;
  }
  size_t e = SectionEnd(ini, size_t(s));
  size_t lastKey = size_t(s);
  bool done = false;
  for (size_t i = size_t(s) + 1; i < e; ++i) {
    Line& l = ini.lines[i];
    if (l.kind != LineKind::Key) continue;
    if (SameName(l.name, key.c_str())) {
      if (!lpString) {
        ini.lines.erase(ini.lines.begin() + long(i));
        --i;
        --e;
        done = true;
        continue;
      }
      if (!done) {
        l = ParseLine(l.name + "=" + lpString);
        done = true;
      }
    }
    lastKey = i;
  }
  if (!done) {
    if (!lpString) return TRUE;
    ini.lines.insert(ini.lines.begin() + long(lastKey + 1), ParseLine(key + "=" + lpString));
  }
  return Save(path, ini) ? TRUE : FALSE;
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName || !SafeName(lpAppName, true)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!lpString) return WritePrivateProfileStringA(lpAppName, nullptr, nullptr, lpFileName);
  std::vector<Line> add;
  for (const char* p = lpString; *p; p += strlen(p) + 1) {
    if (strpbrk(p, "\r\n")) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    Line l = ParseLine(p);
    if (l.kind == LineKind::Section) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    add.push_back(std::move(l));
  }
  std::string path = ProfilePath(lpFileName);
  if (path.empty()) return FALSE;
  std::lock_guard lk(g_iniLock);
  Ini ini = *Load(path);
  long s = FindSection(ini, lpAppName);
  if (s < 0) {
    ini.lines.push_back(ParseLine("[" + Trim(lpAppName) + "]"));
    ini.lines.insert(ini.lines.end(), add.begin(), add.end());
  } else {
    // The section is rewritten whole: its old lines, comments included, give way to the new ones.
    size_t e = SectionEnd(ini, size_t(s));
    ini.lines.erase(ini.lines.begin() + s + 1, ini.lines.begin() + long(e));
    ini.lines.insert(ini.lines.begin() + s + 1, add.begin(), add.end());
  }
  return Save(path, ini) ? TRUE : FALSE;
}
