// The registry, kept per user in one store file under the XDG config folder.
//
// The store is a text file: a header line, then for every key (parents before children, in the
// order of their creation) a "K" line with its escaped path and time, followed by "V" lines for
// its values, and an "END" line with the line count and a CRC-32 of everything before it. A file
// without a valid END line is damaged: it is set aside, never read as an empty registry.
//
// Every change is made under an exclusive lock of registry.lock: the store is read again if
// another process changed it and the change applied to the tree in memory. The whole store is
// written later (see "Changes kept in memory") to a temporary file, flushed, renamed over the old
// one and the folder flushed. A crash at any moment leaves either the old or the new store, both
// whole.
#include "platform/win32/registry.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/environment.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/wintime.h"
#include "platform/win32/setaside.h"

namespace {

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct Key {
  std::string name;
  Key* parent = nullptr;
  std::vector<std::unique_ptr<Key>> subkeys;
  std::vector<Value> values;
  ULONGLONG lastWrite = 0;

  Key* Sub(const std::string& n) const {
    for (auto& k : subkeys)
      if (lstrcmpiA(k->name.c_str(), n.c_str()) == 0) return k.get();
    return nullptr;
  }
  Value* Val(const std::string& n) {
    for (auto& v : values)
      if (lstrcmpiA(v.name.c_str(), n.c_str()) == 0) return &v;
    return nullptr;
  }
};

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

struct Store {
  std::string path;  // the store file whose contents the tree holds
  std::unique_ptr<Key> top;
  bool haveIdentity = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime = {};
};

std::mutex g_regLock;  // guards the store and the handle table
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
Store* g_store_() {
  static Store* p = new Store;
  return p;
}

struct KeyHandle {
  std::vector<std::string> path;  // from the root name down
  REGSAM sam = 0;
};
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::unordered_map<uintptr_t, KeyHandle>* g_handles_() {
  static std::unordered_map<uintptr_t, KeyHandle>* p = new std::unordered_map<uintptr_t, KeyHandle>;
  return p;
}
uintptr_t g_nextHandle = 0x10000;

ULONGLONG NowFileTime() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

std::unique_ptr<Key> EmptyTree() {
  auto top = std::make_unique<Key>();
  for (const char* n : kRootNames) {
    auto k = std::make_unique<Key>();
    k->name = n;
    k->parent = top.get();
    top->subkeys.push_back(std::move(k));
  }
  return top;
}

// ---- The store file ------------------------------------------------------------------------------
std::string ConfigDir() {
  const char* x = getenv("XDG_CONFIG_HOME");
  std::string base;
  if (x && *x) base = x;
  else {
    // Never a shared folder: without a home the store cannot be opened at all.
    std::string home = UserHomeDir();
    base = (home.empty() ? std::string("/nonexistent") : home) + "/.config";
  }
  return base + "/miratholm";
}

std::string Escape(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7F || c == '%' || c == '\\' || c == '-') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out.empty() ? "-" : out;
}

int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  if (s == "-") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int a = HexVal(s[i + 1]), b = HexVal(s[i + 2]);
    if (a < 0 || b < 0) return false;
    *out += char(a * 16 + b);
    i += 2;
  }
  return true;
}

std::string Hex(const std::string& d) {
  static const char hex[] = "0123456789abcdef";
  if (d.empty()) return ".";
  std::string out;
  out.reserve(d.size() * 2);
  for (unsigned char c : d) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

bool Unhex(const std::string& s, std::string* out) {
  out->clear();
  if (s == ".") return true;
  if (s.size() % 2) return false;
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = HexVal(s[i]), b = HexVal(s[i + 1]);
    if (a < 0 || b < 0) return false;
    *out += char(a * 16 + b);
  }
  return true;
}

void SerializeKey(const Key& k, const std::string& path, std::string& out, size_t& lines) {
  char t[32];
  snprintf(t, sizeof t, "%llx", (unsigned long long)k.lastWrite);
  out += "K " + path + " " + t + "\n";
  ++lines;
  for (const Value& v : k.values) {
    out += "V " + std::to_string(v.type) + " " + Escape(v.name) + " " + Hex(v.data) + "\n";
    ++lines;
  }
  for (auto& s : k.subkeys) SerializeKey(*s, path + "\\" + Escape(s->name), out, lines);
}

std::string Serialize(const Key& top) {
  std::string out = "MIRATHOLM-REGISTRY 1\n";
  size_t lines = 1;
  for (auto& r : top.subkeys) SerializeKey(*r, Escape(r->name), out, lines);
  char end[64];
  snprintf(end, sizeof end, "END %zu %08lx\n", lines, crc32(0, reinterpret_cast<const Bytef*>(out.data()), uInt(out.size())));
  return out + end;
}

// Parses a store; null when it is damaged.
std::unique_ptr<Key> Parse(const std::string& data) {
  size_t endPos = data.rfind("\nEND ");
  if (data.compare(0, 21, "MIRATHOLM-REGISTRY 1\n") != 0 || endPos == std::string::npos) return nullptr;
  size_t lines = 0;
  unsigned long crc = 0;
  if (sscanf(data.c_str() + endPos + 1, "END %zu %lx", &lines, &crc) != 2) return nullptr;
  if (data.find('\n', endPos + 1) != data.size() - 1) return nullptr;  // text after the END line
  if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(endPos + 1)) != crc) return nullptr;
  auto top = EmptyTree();
  Key* cur = nullptr;
  size_t count = 1;
  size_t pos = 21;
  while (pos < endPos + 1) {
    size_t nl = data.find('\n', pos);
    std::string line = data.substr(pos, nl - pos);
    pos = nl + 1;
    ++count;
    if (line.compare(0, 2, "K ") == 0) {
      size_t sp = line.find(' ', 2);
      if (sp == std::string::npos) return nullptr;
      std::string path = line.substr(2, sp - 2);
      cur = top.get();
      size_t i = 0;
      while (i <= path.size()) {
        size_t j = path.find('\\', i);
        if (j == std::string::npos) j = path.size();
        std::string name;
        if (!Unescape(path.substr(i, j - i), &name)) return nullptr;
        Key* next = cur->Sub(name);
        if (!next) {
          if (cur == top.get()) return nullptr;  // an unknown root
          auto k = std::make_unique<Key>();
          k->name = name;
          k->parent = cur;
          next = k.get();
          cur->subkeys.push_back(std::move(k));
        }
        cur = next;
        i = j + 1;
      }
      cur->lastWrite = strtoull(line.c_str() + sp + 1, nullptr, 16);
    } else if (line.compare(0, 2, "V ") == 0) {
      if (!cur) return nullptr;
      size_t a = line.find(' ', 2), b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos) return nullptr;
      Value v;
      v.type = DWORD(strtoul(line.c_str() + 2, nullptr, 10));
      if (!Unescape(line.substr(a + 1, b - a - 1), &v.name) || !Unhex(line.substr(b + 1), &v.data)) return nullptr;
      cur->values.push_back(std::move(v));
    } else {
      return nullptr;
    }
  }
  if (count != lines) return nullptr;
  return top;
}

bool ReadAll(const std::string& path, std::string* out) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  out->clear();
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

void NoteIdentity(Store& s, const struct stat& st) {
  s.haveIdentity = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
}

bool SameIdentity(const Store& s, const struct stat& st) {
  return s.haveIdentity && s.dev == st.st_dev && s.ino == st.st_ino && s.size == st.st_size &&
         s.mtime.tv_sec == st.st_mtim.tv_sec && s.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Moves a damaged store out of the way, keeping it for inspection.
void SetAside(const std::string& path) {
  char stamp[32];
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string aside = path + ".damaged-" + stamp + "-" + std::to_string(getpid());
  const bool moved = rename(path.c_str(), aside.c_str()) == 0;
  const int why = errno;
  if (moved)
    fprintf(stderr, "registry: the store %s is damaged; it was set aside as %s and a new store begins\n", path.c_str(),
            aside.c_str());
  else
    fprintf(stderr, "registry: the store %s is damaged and could not be set aside (%s)\n", path.c_str(), strerror(why));
  // The program's log and status bar say so too: the user's settings start over from here.
  NoteSetAside({path, moved ? aside : std::string(),
                moved ? "a new registry store begins: the per-user settings are the defaults"
                      : std::string("the settings are the defaults until it can be replaced (") + strerror(why) + ")"});
}

int LockStore(const std::string& dir) {
  int fd = open((dir + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  return fd;
}

// Brings the tree up to date with the file (g_regLock held). With lockHeld the store lock is
// ours, so a damaged file may be set aside; without it, the damaged file is looked at again
// under the lock first (a writer may just be replacing it).
void Refresh(bool lockHeld) {
  Store& s = *g_store_();
  std::string dir = ConfigDir();
  std::string path = dir + "/registry.dat";
  if (s.path != path) {
    s.path = path;
    s.top.reset();
    s.haveIdentity = false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (!s.top || s.haveIdentity) {
      s.top = EmptyTree();
      s.haveIdentity = false;
    }
    return;
  }
  if (s.top && SameIdentity(s, st)) return;
  std::string data;
  std::unique_ptr<Key> tree;
  if (ReadAll(path, &data)) tree = Parse(data);
  if (tree) {
    s.top = std::move(tree);
    NoteIdentity(s, st);
    return;
  }
  if (!lockHeld) {
    mkdir(dir.c_str(), 0700);
    int lfd = LockStore(dir);
    if (lfd >= 0) {
      s.haveIdentity = false;
      Refresh(true);
      close(lfd);
      return;
    }
  }
  SetAside(path);
  s.top = EmptyTree();
  s.haveIdentity = false;
}

// Writes the tree (store lock and g_regLock held): 0 or an errno value.
int Save() {
  Store& s = *g_store_();
  std::string data = Serialize(*s.top);
  if (int err = AtomicWriteFile(s.path, data, 0600)) return err;
  struct stat st;
  if (stat(s.path.c_str(), &st) == 0) NoteIdentity(s, st);
  return 0;
}

// ---- Changes kept in memory ----------------------------------------------------------------------
// A change goes to the tree at once and the store file is written later: by RegFlushKey, by the
// flusher thread a short time after the first unwritten change, and at exit. From its first
// unwritten change until the file holds it, the process keeps the exclusive store lock; every
// other process takes that lock before it reads or changes the store, so it waits for the file
// and never sees what the tree held before. A killed process loses only the changes of its last
// moments, and the kernel drops its lock.
constexpr auto kFlushDelay = std::chrono::milliseconds(100);
constexpr auto kRetryDelay = std::chrono::seconds(1);

struct Pending {
  int lockFd = -1;        // registry.lock of lockDir, opened once
  std::string lockDir;
  bool held = false;      // the exclusive store lock is ours
  bool dirty = false;     // the tree holds changes the file lacks
  bool failing = false;   // the last write failed (said once on stderr)
  bool flusher = false;   // the flusher thread runs
  std::chrono::steady_clock::time_point due;
};
Pending& g_pending() {
  static Pending* p = new Pending;
  return *p;
}
// Made on first use and never freed: the flusher may still wait on it while the process exits.
std::condition_variable& g_flushCv() {
  static std::condition_variable* c = new std::condition_variable;
  return *c;
}

bool LockFd(int fd, int op) {
  while (flock(fd, op) != 0)
    if (errno != EINTR) return false;
  return true;
}

// The lock file of dir, kept open (g_regLock held); -1 when it cannot be opened.
int StoreLockFd(const std::string& dir) {
  Pending& p = g_pending();
  if (p.lockFd >= 0 && p.lockDir == dir) return p.lockFd;
  if (p.lockFd >= 0) close(p.lockFd);
  p.lockFd = open((dir + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  p.lockDir = p.lockFd >= 0 ? dir : std::string();
  return p.lockFd;
}

void ReleaseStore() {
  Pending& p = g_pending();
  if (p.held && p.lockFd >= 0) LockFd(p.lockFd, LOCK_UN);
  p.held = false;
}

// Writes the unwritten changes (g_regLock held): 0 or an errno value. On failure the changes
// stay in the tree and the lock stays ours, so nothing is lost and no other process reads a
// file that lacks them; a store whose folder was removed takes its changes with it.
int FlushPending() {
  Pending& p = g_pending();
  Store& s = *g_store_();
  if (!p.dirty) {
    ReleaseStore();
    return 0;
  }
  int err = s.top ? Save() : 0;
  if (err == ENOENT) {
    struct stat st;
    std::string dir = s.path.substr(0, s.path.find_last_of('/'));
    if (stat(dir.c_str(), &st) != 0) {
      s.top.reset();
      s.haveIdentity = false;
      err = 0;
    }
  }
  if (err) {
    if (!p.failing)
      fprintf(stderr, "registry: the store %s could not be written (%s); the changes are kept and written later\n",
              s.path.c_str(), strerror(err));
    p.failing = true;
    return err;
  }
  p.failing = false;
  p.dirty = false;
  ReleaseStore();
  return 0;
}

void FlusherLoop() {
  std::unique_lock lk(g_regLock);
  Pending& p = g_pending();
  for (;;) {
    g_flushCv().wait(lk, [&] { return p.dirty; });
    if (g_flushCv().wait_until(lk, p.due, [&] { return !p.dirty; })) continue;
    if (FlushPending() != 0) p.due = std::chrono::steady_clock::now() + kRetryDelay;
  }
}

void FlushAtExit() {
  std::lock_guard lk(g_regLock);
  FlushPending();
}

// A forked child has no flusher and shares the parent's lock: it forgets both, and its tree,
// so that it reads the store afresh (and waits for the parent's changes).
void ForkPrepare() { g_regLock.lock(); }
void ForkParent() { g_regLock.unlock(); }
void ForkChild() {
  Pending& p = g_pending();
  if (p.lockFd >= 0) close(p.lockFd);  // closing a copy leaves the parent's lock in place
  p.lockFd = -1;
  p.lockDir.clear();
  p.held = p.dirty = p.failing = p.flusher = false;
  g_store_()->top.reset();
  g_store_()->haveIdentity = false;
  g_regLock.unlock();
}

// Notes an unwritten change (g_regLock held) and wakes the flusher.
void MarkDirty() {
  Pending& p = g_pending();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    atexit(FlushAtExit);
    pthread_atfork(ForkPrepare, ForkParent, ForkChild);
  }
  if (!p.flusher) {
    p.flusher = true;
    std::thread(FlusherLoop).detach();
  }
  if (!p.dirty) p.due = std::chrono::steady_clock::now() + kFlushDelay;
  p.dirty = true;
  g_flushCv().notify_one();
}

// Makes sure the store in use is the one ConfigDir names, writing the changes of another first.
void SwitchStore(const std::string& dir) {
  Pending& p = g_pending();
  if ((p.held || p.dirty) && p.lockDir != dir) FlushPending();
  if (p.dirty && p.lockDir != dir) {  // could not be written: it is given up rather than mixed in
    p.dirty = false;
    ReleaseStore();
    g_store_()->top.reset();
  }
}

// Brings the tree up to date for a read (g_regLock held).
void FreshForRead() {
  Pending& p = g_pending();
  std::string dir = ConfigDir();
  SwitchStore(dir);
  if (p.held && g_store_()->top) return;  // nobody else can have changed the file
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {  // no store yet: nothing to wait for
    Refresh(false);
    return;
  }
  int fd = StoreLockFd(dir);
  if (fd < 0 || !LockFd(fd, LOCK_EX)) {
    Refresh(false);
    return;
  }
  Refresh(true);
  if (!p.held) LockFd(fd, LOCK_UN);
}

// A change to the store: runs fn on the fresh tree under both locks; a change it makes is
// written later.
template <class F>
LONG Change(F fn) {
  Pending& p = g_pending();
  std::string dir = ConfigDir();
  SwitchStore(dir);
  if (!p.held || !g_store_()->top) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      // The parent may be missing too.
      std::string parent = dir.substr(0, dir.find_last_of('/'));
      mkdir(parent.c_str(), 0700);
      if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return LONG(Win32ErrorFromErrno(errno));
    }
    int fd = StoreLockFd(dir);
    if (fd < 0 || !LockFd(fd, LOCK_EX)) return LONG(Win32ErrorFromErrno(errno));
    p.held = true;
    Refresh(true);
  }
  // A store that cannot be written refuses the change at once, as when every change was written
  // through: a temporary file where this thread's write would put it is made and removed (no
  // flush, so this costs little).
  {
    std::string temp = AtomicTempPath(dir + "/registry.dat");
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
      LONG err = LONG(Win32ErrorFromErrno(errno));
      if (!p.dirty) ReleaseStore();
      return err;
    }
    close(fd);
    unlink(temp.c_str());
  }
  bool changed = false;
  LONG r = fn(&changed);
  if (changed) MarkDirty();
  else if (!p.dirty) ReleaseStore();
  return r;
}

// ---- Handles and paths -----------------------------------------------------------------------
bool IsPredefined(HKEY h, size_t* index) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  for (size_t i = 0; i < 4; ++i)
    if (v == uintptr_t(intptr_t(LONG(0x80000000u + i)))) {
      *index = i;
      return true;
    }
  return false;
}

// The path and rights of a handle (g_regLock held).
bool HandleInfo(HKEY h, std::vector<std::string>* path, REGSAM* sam) {
  size_t root;
  if (IsPredefined(h, &root)) {
    *path = {kRootNames[root]};
    *sam = KEY_ALL_ACCESS;
    return true;
  }
  auto it = g_handles_()->find(reinterpret_cast<uintptr_t>(h));
  if (it == g_handles_()->end()) return false;
  *path = it->second.path;
  *sam = it->second.sam;
  return true;
}

Key* Walk(const std::vector<std::string>& path) {
  Key* k = g_store_()->top.get();
  for (const std::string& n : path) {
    k = k->Sub(n);
    if (!k) return nullptr;
  }
  return k;
}

// Splits a sub-key path at '\' (never inside a double-byte character); empty parts are skipped.
std::vector<std::string> SplitSubKey(LPCSTR sub) {
  std::vector<std::string> out;
  if (!sub) return out;
  const bool* lead = AcpLeadBytes();
  std::string cur;
  for (const char* p = sub; *p; ++p) {
    unsigned char c = *p;
    if (lead[c] && p[1]) {
      cur += *p++;
      cur += *p;
      continue;
    }
    if (c == '\\') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += char(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

HKEY NewHandle(std::vector<std::string> path, REGSAM sam) {
  uintptr_t v = g_nextHandle;
  g_nextHandle += 4;
  (*g_handles_())[v] = KeyHandle{std::move(path), sam};
  return reinterpret_cast<HKEY>(v);
}

// The key of a handle, fresh from the store (g_regLock held). Sets *err when it fails.
Key* Resolve(HKEY h, REGSAM need, std::vector<std::string>* pathOut, LONG* err) {
  std::vector<std::string> path;
  REGSAM sam;
  if (!HandleInfo(h, &path, &sam)) {
    // The roots this store does not keep (performance data, current config) have nothing in them.
    *err = h == HKEY_PERFORMANCE_DATA || h == HKEY_CURRENT_CONFIG ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (need && (sam & need) != need) {
    *err = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  Key* k = Walk(path);
  if (!k) {
    *err = ERROR_KEY_DELETED;
    return nullptr;
  }
  if (pathOut) *pathOut = std::move(path);
  *err = ERROR_SUCCESS;
  return k;
}

bool IsStringType(DWORD t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

// Copies a value's data for a query: Windows' size rules.
LONG CopyData(const Value& v, LPBYTE lpData, LPDWORD lpcbData) {
  DWORD size = DWORD(v.data.size());
  if (!lpcbData) return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!lpData) {
    *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  memcpy(lpData, v.data.data(), size);
  // A string stored without its terminator still reads as a string when there is room.
  if (IsStringType(v.type) && (size == 0 || v.data.back() != 0) && *lpcbData > size) lpData[size] = 0;
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LONG CopyName(const std::string& n, LPSTR out, LPDWORD cch) {
  if (!out || !cch) return ERROR_INVALID_PARAMETER;
  if (*cch < n.size() + 1) return ERROR_MORE_DATA;
  memcpy(out, n.c_str(), n.size() + 1);
  *cch = DWORD(n.size());
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryStorePath() { return ConfigDir() + "/registry.dat"; }

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = NULL;
  std::lock_guard lk(g_regLock);
  FreshForRead();
  std::vector<std::string> path;
  LONG err;
  Key* k = Resolve(hKey, 0, &path, &err);
  if (!k) return err;
  for (const std::string& n : SplitSubKey(lpSubKey)) {
    k = k->Sub(n);
    if (!k) return ERROR_FILE_NOT_FOUND;
    path.push_back(k->name);
  }
  *phkResult = NewHandle(std::move(path), samDesired & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY));
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, const LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = NULL;
  std::vector<std::string> parts = SplitSubKey(lpSubKey);
  std::lock_guard lk(g_regLock);
  std::vector<std::string> path;
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  {
    // A key that is there already is opened as a read opens it: nothing changes, so the store is
    // neither locked for a change nor probed for a write (the framework's every profile read
    // creates its section's key).
    FreshForRead();
    LONG err;
    Key* k = Resolve(hKey, 0, &path, &err);
    for (size_t i = 0; k && i < parts.size(); ++i) {
      k = k->Sub(parts[i]);
      if (k) path.push_back(k->name);
    }
    if (k) {
      *phkResult = NewHandle(std::move(path), samDesired & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY));
      if (lpdwDisposition) *lpdwDisposition = disposition;
      return ERROR_SUCCESS;
    }
    path.clear();
  }
  LONG r = Change([&](bool* changed) -> LONG {
    LONG err;
    REGSAM sam;
    std::vector<std::string> base;
    if (!HandleInfo(hKey, &base, &sam)) return ERROR_INVALID_HANDLE;
    Key* k = Resolve(hKey, 0, &path, &err);
    if (!k) return err;
    for (const std::string& n : parts) {
      Key* next = k->Sub(n);
      if (!next) {
        // Creating below the caller's handle needs the right to create sub-keys on it.
        if (!(sam & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        if (n.size() > 255) return ERROR_INVALID_PARAMETER;
        auto nk = std::make_unique<Key>();
        nk->name = n;
        nk->parent = k;
        nk->lastWrite = NowFileTime();
        next = nk.get();
        k->subkeys.push_back(std::move(nk));
        disposition = REG_CREATED_NEW_KEY;
        *changed = true;
      }
      k = next;
      path.push_back(k->name);
    }
    return ERROR_SUCCESS;
  });
  if (r != ERROR_SUCCESS) return r;
  *phkResult = NewHandle(std::move(path), samDesired & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY));
  if (lpdwDisposition) *lpdwDisposition = disposition;
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
  size_t root;
  if (IsPredefined(hKey, &root)) return ERROR_SUCCESS;
  std::lock_guard lk(g_regLock);
  return g_handles_()->erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY hKey) {
  std::lock_guard lk(g_regLock);
  std::vector<std::string> path;
  REGSAM sam;
  if (!HandleInfo(hKey, &path, &sam)) return ERROR_INVALID_HANDLE;
  SwitchStore(ConfigDir());
  int err = FlushPending();
  return err ? LONG(Win32ErrorFromErrno(err)) : ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  std::lock_guard lk(g_regLock);
  FreshForRead();
  LONG err;
  Key* k = Resolve(hKey, KEY_QUERY_VALUE, nullptr, &err);
  if (!k) return err;
  Value* v = k->Val(lpValueName ? lpValueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  return CopyData(*v, lpData, lpcbData);
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if ((dwType == REG_DWORD || dwType == REG_DWORD_BIG_ENDIAN) && cbData != 4) return ERROR_INVALID_PARAMETER;
  if (dwType == REG_QWORD && cbData != 8) return ERROR_INVALID_PARAMETER;
  if (!lpData && cbData) return ERROR_NOACCESS;
  std::string name = lpValueName ? lpValueName : "";
  if (name.size() > 16383) return ERROR_INVALID_PARAMETER;
  std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
  std::lock_guard lk(g_regLock);
  return Change([&](bool* changed) -> LONG {
    LONG err;
    Key* k = Resolve(hKey, KEY_SET_VALUE, nullptr, &err);
    if (!k) return err;
    Value* v = k->Val(name);
    if (!v) {
      k->values.push_back(Value{name, dwType, data});
    } else {
      v->type = dwType;
      v->data = data;
    }
    k->lastWrite = NowFileTime();
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
  HKEY sub = hKey;
  bool opened = false;
  if (lpSubKey && *lpSubKey) {
    LONG r = RegOpenKeyExA(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &sub);
    if (r != ERROR_SUCCESS) return r;
    opened = true;
  }
  DWORD type = 0, cb = lpcbData ? DWORD(*lpcbData) : 0;
  LONG r = RegQueryValueExA(sub, "", nullptr, &type, reinterpret_cast<LPBYTE>(lpData), lpcbData ? &cb : nullptr);
  if (r == ERROR_FILE_NOT_FOUND) {
    // An unset default value reads as an empty string.
    r = ERROR_SUCCESS;
    if (lpcbData) {
      if (lpData && *lpcbData >= 1) lpData[0] = 0;
      else if (lpData) r = ERROR_MORE_DATA;
      cb = 1;
    }
  } else if (r == ERROR_SUCCESS && type != REG_SZ) {
    r = ERROR_INVALID_DATA;
  }
  if (lpcbData) *lpcbData = LONG(cb);
  if (opened) RegCloseKey(sub);
  return r;
}

LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  HKEY sub = hKey;
  bool opened = false;
  if (lpSubKey && *lpSubKey) {
    LONG r = RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &sub, nullptr);
    if (r != ERROR_SUCCESS) return r;
    opened = true;
  }
  LONG r = RegSetValueExA(sub, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData), DWORD(strlen(lpData) + 1));
  if (opened) RegCloseKey(sub);
  return r;
}

LSTATUS RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                     LPDWORD pcbData) {
  if (pvData && !pcbData) return ERROR_INVALID_PARAMETER;
  HKEY key = hkey;
  bool opened = false;
  if (lpSubKey && *lpSubKey) {
    LONG r = RegOpenKeyExA(hkey, lpSubKey, 0, KEY_QUERY_VALUE, &key);
    if (r != ERROR_SUCCESS) return r;
    opened = true;
  }
  Value v;
  LONG r;
  {
    std::lock_guard lk(g_regLock);
    FreshForRead();
    LONG err;
    Key* k = Resolve(key, KEY_QUERY_VALUE, nullptr, &err);
    Value* found = k ? k->Val(lpValue ? lpValue : "") : nullptr;
    r = !k ? err : found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    if (found) v = *found;
  }
  if (opened) RegCloseKey(key);
  if (r != ERROR_SUCCESS) return r;
  DWORD allowed = dwFlags & RRF_RT_ANY;
  auto typeBit = [](DWORD t) -> DWORD {
    switch (t) {
      case REG_NONE: return RRF_RT_REG_NONE;
      case REG_SZ: return RRF_RT_REG_SZ;
      case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
      case REG_BINARY: return RRF_RT_REG_BINARY;
      case REG_DWORD: return RRF_RT_REG_DWORD;
      case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
      case REG_QWORD: return RRF_RT_REG_QWORD;
      default: return 0;
    }
  };
  if (v.type == REG_EXPAND_SZ && !(dwFlags & RRF_NOEXPAND)) {
    std::string src(v.data.c_str());
    DWORD need = ExpandEnvironmentStringsA(src.c_str(), nullptr, 0);
    std::string out(need, '\0');
    ExpandEnvironmentStringsA(src.c_str(), out.data(), need);
    v.data = out;  // with its terminator
    v.type = REG_SZ;
    if (!(allowed & (RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ))) return 1630L;  // ERROR_UNSUPPORTED_TYPE
  } else if (!(typeBit(v.type) & allowed)) {
    return 1630L;  // ERROR_UNSUPPORTED_TYPE
  }
  if (IsStringType(v.type)) {
    if (v.data.empty() || v.data.back() != 0) v.data += '\0';
    if (v.type == REG_MULTI_SZ && (v.data.size() < 2 || v.data[v.data.size() - 2] != 0)) v.data += '\0';
  }
  if (pdwType) *pdwType = v.type;
  return CopyData(v, static_cast<LPBYTE>(pvData), pcbData);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  std::lock_guard lk(g_regLock);
  FreshForRead();
  LONG err;
  Key* k = Resolve(hKey, KEY_ENUMERATE_SUB_KEYS, nullptr, &err);
  if (!k) return err;
  if (dwIndex >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const Key& s = *k->subkeys[dwIndex];
  LONG r = CopyName(s.name, lpName, lpcchName);
  if (r != ERROR_SUCCESS) return r;
  if (lpClass && lpcchClass && *lpcchClass) {
    lpClass[0] = 0;
    *lpcchClass = 0;
  }
  if (lpftLastWriteTime) {
    lpftLastWriteTime->dwLowDateTime = DWORD(s.lastWrite);
    lpftLastWriteTime->dwHighDateTime = DWORD(s.lastWrite >> 32);
  }
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  std::lock_guard lk(g_regLock);
  FreshForRead();
  LONG err;
  Key* k = Resolve(hKey, KEY_QUERY_VALUE, nullptr, &err);
  if (!k) return err;
  if (dwIndex >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[dwIndex];
  LONG r = CopyName(v.name, lpValueName, lpcchValueName);
  if (r != ERROR_SUCCESS) return r;
  if (lpType) *lpType = v.type;
  return CopyData(v, lpData, lpcbData);
}

LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  std::lock_guard lk(g_regLock);
  FreshForRead();
  LONG err;
  Key* k = Resolve(hKey, KEY_QUERY_VALUE, nullptr, &err);
  if (!k) return err;
  if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  DWORD maxSub = 0, maxName = 0, maxData = 0;
  for (auto& s : k->subkeys) maxSub = std::max<DWORD>(maxSub, DWORD(s->name.size()));
  for (auto& v : k->values) {
    maxName = std::max<DWORD>(maxName, DWORD(v.name.size()));
    maxData = std::max<DWORD>(maxData, DWORD(v.data.size()));
  }
  if (lpcSubKeys) *lpcSubKeys = DWORD(k->subkeys.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSub;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = DWORD(k->values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) {
    lpftLastWriteTime->dwLowDateTime = DWORD(k->lastWrite);
    lpftLastWriteTime->dwHighDateTime = DWORD(k->lastWrite >> 32);
  }
  return ERROR_SUCCESS;
}

namespace {

// Deletes hKey\sub (sub empty: hKey itself); with tree, its whole subtree.
LONG DeleteKey(HKEY hKey, LPCSTR lpSubKey, bool tree) {
  std::vector<std::string> parts = SplitSubKey(lpSubKey);
  std::lock_guard lk(g_regLock);
  return Change([&](bool* changed) -> LONG {
    LONG err;
    Key* k = Resolve(hKey, 0, nullptr, &err);
    if (!k) return err;
    for (const std::string& n : parts) {
      k = k->Sub(n);
      if (!k) return ERROR_FILE_NOT_FOUND;
    }
    if (!k->parent || !k->parent->parent) return ERROR_ACCESS_DENIED;  // a root key stays
    if (!tree && !k->subkeys.empty()) return ERROR_ACCESS_DENIED;
    Key* p = k->parent;
    for (size_t i = 0; i < p->subkeys.size(); ++i)
      if (p->subkeys[i].get() == k) {
        p->subkeys.erase(p->subkeys.begin() + long(i));
        break;
      }
    p->lastWrite = NowFileTime();
    *changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  std::string name = lpValueName ? lpValueName : "";
  std::lock_guard lk(g_regLock);
  return Change([&](bool* changed) -> LONG {
    LONG err;
    Key* k = Resolve(hKey, KEY_SET_VALUE, nullptr, &err);
    if (!k) return err;
    for (size_t i = 0; i < k->values.size(); ++i)
      if (lstrcmpiA(k->values[i].name.c_str(), name.c_str()) == 0) {
        k->values.erase(k->values.begin() + long(i));
        k->lastWrite = NowFileTime();
        *changed = true;
        return ERROR_SUCCESS;
      }
    return ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
  if (lpSubKey && *lpSubKey) return DeleteKey(hKey, lpSubKey, true);
  // No sub-key: everything below hKey goes, the key itself stays.
  std::lock_guard lk(g_regLock);
  return Change([&](bool* changed) -> LONG {
    LONG err;
    Key* k = Resolve(hKey, 0, nullptr, &err);
    if (!k) return err;
    if (k->subkeys.empty() && k->values.empty()) return ERROR_SUCCESS;
    k->subkeys.clear();
    k->values.clear();
    k->lastWrite = NowFileTime();
    *changed = true;
    return ERROR_SUCCESS;
  });
}

DWORD SHDeleteKeyA(HKEY hkey, LPCSTR pszSubKey) {
  if (!pszSubKey || !*pszSubKey) return DeleteKey(hkey, "", true);
  return DeleteKey(hkey, pszSubKey, true);
}
