// The logging library: per-component files of one line per call, buffered and written by one
// background writer so that a caller on the UI thread never waits for the disk.
#include "clientlibs/GoxLog/GoxLog.h"

#include <pthread.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/threads.h"
#include "platform/win32/wintime.h"

struct CGoxLog::Impl {
  std::mutex lock;
  std::string folder;  // POSIX
  std::string name;
  std::string subName;
  bool daily = true;
  bool flushEach = false;
  std::string buffer;
  int fd = -1;
  std::string openPath;
  std::string openDay;
  int part = 0;
  off_t fileSize = 0;
  bool cleaned = false;

  // Where the waiting lines go if the process dies before they are flushed: the folder and
  // the file the next flush would open, set when lines start waiting without an open file.
  char crashFolder[512] = {};
  char crashPath[600] = {};

  ~Impl() {
    if (fd >= 0) close(fd);
  }
  void WriteOut();  // lock held
  void SetCrashPath(const SYSTEMTIME& st);  // lock held
  void WriteOutInCrash();  // no lock, no allocation: from a fatal signal
  void CloseFile() {
    if (fd >= 0) close(fd);
    fd = -1;
    openPath.clear();
  }
};

namespace {

struct Settings {
  std::mutex lock;
  std::string folder;  // POSIX; empty = <data root>/LOG
  long long maxFileBytes = 15LL << 20;
  std::atomic<int> levelMask{0xFF};
  bool encrypt = false;
  bool background = true;
  int keepDays = 0;
  // Read by the writer thread under its own lock, set under this one: atomic, as levelMask.
  std::atomic<int> flushMs{200};
  bool flushOnError = true;
};

Settings& TheSettings() {
  static Settings* s = new Settings;
  return *s;
}

// The logs that have lines waiting, and the writer that flushes them.
struct Writer {
  std::mutex lock;
  std::condition_variable cv;
  std::set<CGoxLog::Impl*> logs;
  std::thread thread;
  std::atomic<bool> running{false};
  bool stopping = false;
  bool urgent = false;
  // Lines wait in some log since the last flush: set by the first line after a flush, so the
  // writer sleeps while nothing is logged rather than waking every flush period.
  std::atomic<bool> dirty{false};

  void Start() {  // lock held
    if (running) return;
    stopping = false;
    running = true;
    thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "log-writer");
      Loop();
    });
  }
  void Loop() {
    std::unique_lock lk(lock);
    while (!stopping) {
      cv.wait(lk, [this] { return stopping || urgent || dirty; });
      // The first line waits the flush period for the lines that follow it.
      if (!stopping && !urgent)
        cv.wait_for(lk, std::chrono::milliseconds(TheSettings().flushMs), [this] { return stopping || urgent; });
      urgent = false;
      dirty = false;
      FlushAllLocked(lk);
    }
    FlushAllLocked(lk);
  }
  // Flushes every registered log; the writer lock is let go while a log writes.
  void FlushAllLocked(std::unique_lock<std::mutex>& lk) {
    std::vector<CGoxLog::Impl*> v(logs.begin(), logs.end());
    for (CGoxLog::Impl* l : v) {
      std::lock_guard g(l->lock);  // a log unregisters under its own lock before it goes
      if (!logs.count(l)) continue;
      l->WriteOut();
    }
    (void)lk;
  }
  void Stop() {
    std::unique_lock lk(lock);
    if (!running) return;
    stopping = true;
    cv.notify_all();
    lk.unlock();
    thread.join();
    lk.lock();
    running = false;
  }
};

// At exit the writer stops and writes what is waiting; its memory stays, so that logs that are
// destroyed later (static logs of other files) still find it and write their lines at once.
struct ExitFlush {
  ~ExitFlush();
};

Writer& TheWriter() {
  static Writer* w = new Writer;
  static ExitFlush atExit;
  return *w;
}

// ---- A crash: the fatal signals write what is waiting, then take their usual course ----------
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_previous[std::size(kFatalSignals)];
std::atomic<bool> g_crashing{false};

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!g_crashing.exchange(true)) {
    // Best effort and without locks: a thread that holds one is not coming back.
    for (CGoxLog::Impl* l : TheWriter().logs) l->WriteOutInCrash();
  }
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
  // A fault repeats when the instruction runs again, now to the previous handler; a signal that
  // was sent (abort, kill) is sent again and taken once this handler returns.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

// Once, when lines first start waiting for the background writer.
void InstallCrashFlush() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
      struct sigaction sa;
      std::memset(&sa, 0, sizeof sa);
      sa.sa_sigaction = OnFatalSignal;
      sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&sa.sa_mask);
      sigaction(kFatalSignals[i], &sa, &g_previous[i]);
    }
  });
}

const char* LevelWord(int level) {
  if (level & 0x0F) return "error";
  if (level & 0x30) return "warn";
  if (level & 0x80) return "debug";
  return "info";
}

std::string DayStamp(const SYSTEMTIME& st) {
  char b[16];
  snprintf(b, sizeof b, "%04u%02u%02u", st.wYear, st.wMonth, st.wDay);
  return b;
}

std::string DefaultFolder() {
  Settings& s = TheSettings();
  std::lock_guard lk(s.lock);
  return s.folder.empty() ? GetDataRoot() + "/LOG" : s.folder;
}

std::string FolderOf(LPCSTR szFolder) {
  if (!szFolder || !*szFolder) return DefaultFolder();
  std::string p = PosixPathFromWin(szFolder);
  return p.empty() ? DefaultFolder() : p;
}

// Removes "<name><yyyymmdd>[_n].log" files older than keepDays.
void RemoveOldFiles(const std::string& folder, const std::string& name, int keepDays) {
  if (keepDays <= 0) return;
  time_t cutoff = time(nullptr) - time_t(keepDays) * 86400;
  struct tm tm;
  localtime_r(&cutoff, &tm);
  char oldest[16];
  strftime(oldest, sizeof oldest, "%Y%m%d", &tm);
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() < name.size() + 12 || strncasecmp(n.c_str(), name.c_str(), name.size()) != 0) continue;
    std::string date = n.substr(name.size(), 8);
    if (date.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string rest = n.substr(name.size() + 8);
    if (rest != ".log" && !(rest.size() > 5 && rest[0] == '_' && rest.compare(rest.size() - 4, 4, ".log") == 0)) continue;
    if (date < oldest) unlink((folder + "/" + n).c_str());
  }
  closedir(d);
}

thread_local std::string t_line;

// Decimal digits, zero-padded to `width`.
char* PutNumber(char* p, unsigned v, int width) {
  char d[10];
  int k = 0;
  do {
    d[k++] = char('0' + v % 10);
    v /= 10;
  } while (v && k < 10);
  while (k < width) d[k++] = '0';
  while (k) *p++ = d[--k];
  return p;
}

// "<yyyy/mm/dd-hh:mm:ss.mmm> <level word> [<thread id>] ", the part of a line after its first
// word; the date and time up to the second are formatted once a second per thread. Returns the
// length (under 64).
int FormatStamp(char* out, const SYSTEMTIME& st, int level) {
  thread_local SYSTEMTIME last{};
  thread_local char stamp[20];
  if (st.wSecond != last.wSecond || st.wMinute != last.wMinute || st.wHour != last.wHour || st.wDay != last.wDay ||
      st.wMonth != last.wMonth || st.wYear != last.wYear) {
    char* p = PutNumber(stamp, st.wYear, 4);
    *p++ = '/';
    p = PutNumber(p, st.wMonth, 2);
    *p++ = '/';
    p = PutNumber(p, st.wDay, 2);
    *p++ = '-';
    p = PutNumber(p, st.wHour, 2);
    *p++ = ':';
    p = PutNumber(p, st.wMinute, 2);
    *p++ = ':';
    PutNumber(p, st.wSecond, 2);
    last = st;
  }
  char* p = out;
  std::memcpy(p, stamp, 19);
  p += 19;
  *p++ = '.';
  p = PutNumber(p, st.wMilliseconds, 3);
  *p++ = ' ';
  const char* word = LevelWord(level);
  const size_t wl = std::strlen(word);
  std::memcpy(p, word, wl);
  p += wl;
  *p++ = ' ';
  *p++ = '[';
  p = PutNumber(p, GetCurrentThreadId(), 1);
  *p++ = ']';
  *p++ = ' ';
  return int(p - out);
}

// Turns each CR and LF into a blank; memchr finds them a word at a time in the common line
// without any.
void BlankLineBreaks(char* p, size_t len) {
  for (char ch : {'\n', '\r'}) {
    char* at = p;
    char* end = p + len;
    while (at < end) {
      void* hit = std::memchr(at, ch, size_t(end - at));
      if (!hit) break;
      at = static_cast<char*>(hit);
      *at++ = ' ';
    }
  }
}

void VFormat(std::string& out, const char* fmt, va_list args) {
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) {
    out.assign("(bad log format)");
    return;
  }
  if (size_t(n) < sizeof small) {
    out.assign(small, size_t(n));
    return;
  }
  out.resize(size_t(n) + 1);
  vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(size_t(n));
}

}  // namespace

void CGoxLog::Impl::WriteOut() {
  if (buffer.empty()) return;
  SYSTEMTIME st;
  GetLocalTime(&st);
  std::string day = daily ? DayStamp(st) : std::string();
  long long maxBytes;
  int keepDays;
  {
    Settings& s = TheSettings();
    std::lock_guard lk(s.lock);
    maxBytes = s.maxFileBytes;
    keepDays = s.keepDays;
  }
  if (fd >= 0 && (day != openDay || (maxBytes > 0 && fileSize >= maxBytes))) {
    if (day != openDay) part = 0;
    else ++part;
    CloseFile();
  }
  if (fd < 0) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (daily && !cleaned) {
      RemoveOldFiles(folder, name, keepDays);
      cleaned = true;
    }
    for (;;) {
      std::string file = name + day + (part ? "_" + std::to_string(part) : std::string()) + ".log";
      openPath = folder + "/" + file;
      fd = open(openPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      if (fd < 0) break;
      struct stat sb;
      fileSize = fstat(fd, &sb) == 0 ? sb.st_size : 0;
      if (maxBytes <= 0 || fileSize < maxBytes) break;
      close(fd);
      fd = -1;
      ++part;
    }
    openDay = day;
    if (fd < 0) {
      // Nowhere to write: the lines are dropped rather than kept growing in memory.
      fprintf(stderr, "GoxLog: cannot open %s: %s\n", openPath.c_str(), strerror(errno));
      buffer.clear();
      openPath.clear();
      return;
    }
  }
  size_t off = 0;
  while (off < buffer.size()) {
    ssize_t w = write(fd, buffer.data() + off, buffer.size() - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    off += size_t(w);
  }
  fileSize += off_t(off);
  buffer.clear();
}

void CGoxLog::Impl::SetCrashPath(const SYSTEMTIME& st) {
  std::string file = name + (daily ? DayStamp(st) : std::string()) + (part ? "_" + std::to_string(part) : std::string()) +
                     ".log";
  snprintf(crashFolder, sizeof crashFolder, "%s", folder.c_str());
  snprintf(crashPath, sizeof crashPath, "%s/%s", folder.c_str(), file.c_str());
}

void CGoxLog::Impl::WriteOutInCrash() {
  const size_t n = buffer.size();
  if (n == 0) return;
  int f = fd;
  if (f < 0 && crashPath[0]) {
    mkdir(crashFolder, 0700);  // the folder of a log that never wrote may not exist yet
    f = open(crashPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
  if (f < 0) return;
  const char* p = buffer.data();
  size_t off = 0;
  while (off < n) {
    ssize_t w = write(f, p + off, n - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    off += size_t(w);
  }
}

ExitFlush::~ExitFlush() {
  {
    Settings& s = TheSettings();
    std::lock_guard lk(s.lock);
    s.background = false;
  }
  TheWriter().Stop();
}

// ---- Library settings ------------------------------------------------------------------------------
void GoxLogInit(LPCSTR szFolder, int nMaxFileMB, int nLevelMask, BOOL bEncrypt, BOOL bBackground, int nKeepDays,
                int nFlushMs, BOOL bFlushOnError) {
  std::string folder = szFolder && *szFolder ? PosixPathFromWin(szFolder) : std::string();
  Settings& s = TheSettings();
  std::lock_guard lk(s.lock);
  s.folder = folder;
  s.maxFileBytes = nMaxFileMB > 0 ? (long long)nMaxFileMB << 20 : 0;
  s.levelMask = nLevelMask;
  s.encrypt = bEncrypt != FALSE;
  s.background = bBackground != FALSE;
  s.keepDays = nKeepDays;
  s.flushMs = nFlushMs > 0 ? nFlushMs : 200;
  s.flushOnError = bFlushOnError != FALSE;
}

void GoxLogFini() {
  Writer& w = TheWriter();
  w.Stop();
  std::lock_guard lk(w.lock);
  for (CGoxLog::Impl* l : w.logs) {
    std::lock_guard g(l->lock);
    l->WriteOut();
    l->CloseFile();
  }
  Settings& s = TheSettings();
  std::lock_guard sl(s.lock);
  s.background = false;  // from now on each line goes out at once
}

int GoxLogGetLevelMask() { return TheSettings().levelMask; }
void GoxLogSetLevelMask(int nLevelMask) { TheSettings().levelMask = nLevelMask; }

BOOL GoxLogIsEncrypted() {
  Settings& s = TheSettings();
  std::lock_guard lk(s.lock);
  return s.encrypt ? TRUE : FALSE;
}

void GoxLogFlushAll() {
  Writer& w = TheWriter();
  std::unique_lock lk(w.lock);
  w.FlushAllLocked(lk);
}

// ---- CGoxLog ----------------------------------------------------------------------------------------
CGoxLog::CGoxLog() : m_impl(new Impl) {}

CGoxLog::CGoxLog(LPCSTR szFolder, LPCSTR szName, LPCSTR szSubName, BOOL bDaily, BOOL bFlushEachLine) : m_impl(new Impl) {
  Open(szFolder, szName, szSubName, bDaily, bFlushEachLine);
}

CGoxLog::~CGoxLog() {
  Close();
  delete m_impl;
}

BOOL CGoxLog::Open(LPCSTR szFolder, LPCSTR szName, LPCSTR szSubName, BOOL bDaily, BOOL bFlushEachLine) {
  if (!szName || !*szName) return FALSE;
  Close();
  std::string folder = FolderOf(szFolder);
  Writer& w = TheWriter();
  std::lock_guard wl(w.lock);
  std::lock_guard lk(m_impl->lock);
  m_impl->folder = folder;
  m_impl->name = szName;
  m_impl->subName = szSubName && *szSubName ? szSubName : szName;
  for (char& c : m_impl->subName)
    if (c == ' ' || c == '\t') c = '_';  // the first word of a line stays one word
  m_impl->daily = bDaily != FALSE;
  m_impl->flushEach = bFlushEachLine != FALSE;
  m_impl->cleaned = false;
  m_impl->part = 0;
  w.logs.insert(m_impl);
  return TRUE;
}

void CGoxLog::Close() {
  Writer& w = TheWriter();
  std::lock_guard wl(w.lock);
  std::lock_guard lk(m_impl->lock);
  if (!w.logs.erase(m_impl) && m_impl->name.empty()) return;
  m_impl->WriteOut();
  m_impl->CloseFile();
  m_impl->name.clear();
}

BOOL CGoxLog::IsOpen() const {
  std::lock_guard lk(m_impl->lock);
  return !m_impl->name.empty();
}

BOOL CGoxLog::IsLevelOn(int nLevel) const {
  return (nLevel & GOXLOG_ALWAYS) || (nLevel & TheSettings().levelMask) ? TRUE : FALSE;
}

void CGoxLog::Flush() {
  std::lock_guard lk(m_impl->lock);
  m_impl->WriteOut();
}

std::string CGoxLog::GetFilePath() const {
  std::lock_guard lk(m_impl->lock);
  if (m_impl->name.empty()) return std::string();
  if (!m_impl->openPath.empty()) return m_impl->openPath;
  SYSTEMTIME st;
  GetLocalTime(&st);
  return m_impl->folder + "/" + m_impl->name + (m_impl->daily ? DayStamp(st) : std::string()) + ".log";
}

void CGoxLog::Write(LPCSTR fmt, ...) {
  if (!IsLevelOn(GOXLOG_INFO) || !fmt) return;
  va_list a;
  va_start(a, fmt);
  VFormat(t_line, fmt, a);
  va_end(a);
  Emit(GOXLOG_INFO, t_line.data(), t_line.size(), nullptr, 0);
}

void CGoxLog::Emit(int level, const char* text, size_t len, const char* content, size_t contentLen) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  char head[160];
  int n;
  bool urgent, background, flushOnError;
  {
    Settings& s = TheSettings();
    std::lock_guard lk(s.lock);
    background = s.background;
    flushOnError = s.flushOnError;
  }
  n = FormatStamp(head, st, level);
  std::unique_lock lk(m_impl->lock);
  if (m_impl->name.empty()) return;  // not open
  std::string& b = m_impl->buffer;
  if (b.empty() && m_impl->fd < 0) m_impl->SetCrashPath(st);
  b.append(m_impl->subName);
  b += ' ';
  b.append(head, size_t(n));
  // One call is one line: line breaks inside the text become blanks, so that nothing a caller
  // passes on can forge a line of its own.
  size_t start = b.size();
  b.append(text, len);
  BlankLineBreaks(b.data() + start, len);
  b += '\n';
  if (content) {
    // The block's lines, each indented by a tab.
    size_t i = 0;
    while (i < contentLen) {
      const void* nl = std::memchr(content + i, '\n', contentLen - i);
      size_t j = nl ? size_t(static_cast<const char*>(nl) - content) : contentLen;
      size_t e = j;
      if (e > i && content[e - 1] == '\r') --e;
      b += '\t';
      b.append(content + i, e - i);
      b += '\n';
      i = j + 1;
    }
  }
  urgent = m_impl->flushEach || !background || (flushOnError && (level & 0x0F));
  if (urgent) {
    m_impl->WriteOut();
    return;
  }
  if (b.size() >= 65536) {
    m_impl->WriteOut();  // a burst: write it now rather than let memory grow
    return;
  }
  InstallCrashFlush();
  // The background writer starts on first need (never from a static initialiser of ours);
  // the log's lock is let go first, since the writer takes its own lock before a log's.
  Writer& w = TheWriter();
  lk.unlock();
  if (!w.running || !w.dirty.exchange(true)) {
    std::lock_guard g(w.lock);
    if (!w.running && background) w.Start();
    w.dirty = true;
    w.cv.notify_all();
  }
}

// ---- CGoxLogLine -------------------------------------------------------------------------------------
void CGoxLogLine::Write(LPCSTR fmt, ...) const {
  if (!m_log || !fmt || !m_log->IsLevelOn(m_level)) return;
  va_list a;
  va_start(a, fmt);
  VFormat(t_line, fmt, a);
  va_end(a);
  m_log->Emit(m_level, t_line.data(), t_line.size(), nullptr, 0);
}

void CGoxLogLine::WriteV(LPCSTR fmt, va_list args) const {
  if (!m_log || !fmt || !m_log->IsLevelOn(m_level)) return;
  VFormat(t_line, fmt, args);
  m_log->Emit(m_level, t_line.data(), t_line.size(), nullptr, 0);
}

void CGoxLogLine::Text(std::string_view text) const {
  if (!m_log || !m_log->IsLevelOn(m_level)) return;
  m_log->Emit(m_level, text.data(), text.size(), nullptr, 0);
}

void CGoxLogLine::Content(LPCSTR title, LPCSTR content, int nLen) const {
  if (!m_log || !m_log->IsLevelOn(m_level)) return;
  const char* t = title ? title : "";
  size_t cl = content ? (nLen < 0 ? strlen(content) : size_t(nLen)) : 0;
  m_log->Emit(m_level, t, strlen(t), content ? content : "", cl);
}

CGoxLog& GoxMainLog() {
  static CGoxLog* log = new CGoxLog(nullptr, "Gox", "Gox", TRUE, FALSE);
  return *log;
}

// ---- Masking -------------------------------------------------------------------------------------------
std::string GoxMaskSecret(LPCSTR secret, int nKeepTail) {
  if (!secret || !*secret) return std::string();
  size_t n = strlen(secret);
  if (nKeepTail > 0 && n > size_t(nKeepTail) * 2) return "****" + std::string(secret + n - size_t(nKeepTail));
  return "****";
}

std::string GoxMaskNamedValues(std::string_view text, std::initializer_list<const char*> names) {
  std::string out(text);
  const bool* lead = AcpLeadBytes();
  auto isIdent = [](char c) { return isalnum((unsigned char)c) || c == '_'; };
  for (const char* name : names) {
    size_t nl = strlen(name);
    if (!nl) continue;
    size_t pos = 0;
    while (pos + nl <= out.size()) {
      if (strncasecmp(out.c_str() + pos, name, nl) != 0 || (pos > 0 && isIdent(out[pos - 1])) ||
          (pos + nl < out.size() && isIdent(out[pos + nl]))) {
        ++pos;
        continue;
      }
      size_t i = pos + nl;
      if (i < out.size() && out[i] == '"') ++i;
      while (i < out.size() && (out[i] == ' ' || out[i] == '\t')) ++i;
      if (i >= out.size() || (out[i] != ':' && out[i] != '=')) {
        pos += nl;
        continue;
      }
      ++i;
      while (i < out.size() && (out[i] == ' ' || out[i] == '\t')) ++i;
      size_t vs = i, ve;
      if (i < out.size() && out[i] == '"') {
        vs = ++i;
        while (i < out.size() && out[i] != '"') {
          if (lead[(unsigned char)out[i]] && i + 1 < out.size()) i += 2;
          else i += out[i] == '\\' && i + 1 < out.size() ? 2 : 1;
        }
        ve = std::min(i, out.size());
      } else {
        while (i < out.size() && !strchr("&;, \t\r\n}", out[i])) i += (lead[(unsigned char)out[i]] && i + 1 < out.size()) ? 2 : 1;
        ve = std::min(i, out.size());
      }
      if (ve > vs) out.replace(vs, ve - vs, "****");
      pos = vs + 4;
    }
  }
  return out;
}

// ---- CGoxOverElapse -----------------------------------------------------------------------------------
namespace {
int64_t Counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}
double CounterToMs(int64_t ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(ticks) * 1000.0 / double(f.QuadPart);
}
}  // namespace

CGoxOverElapse::CGoxOverElapse(CGoxLog& log, int nLimitMs, bool bEnabled)
    : m_log(&log), m_limit(nLimitMs), m_enabled(bEnabled), m_start(bEnabled ? Counter() : 0) {}

CGoxOverElapse::~CGoxOverElapse() {
  if (m_enabled && !m_scopeFmt.empty() && IsOver()) (*m_log)(GOXLOG_INFO).Write(m_scopeFmt.c_str(), ElapsedMs());
}

double CGoxOverElapse::ElapsedMsExact() const { return m_enabled ? CounterToMs(Counter() - m_start) : 0.0; }
int CGoxOverElapse::ElapsedMs() const { return int(ElapsedMsExact()); }
bool CGoxOverElapse::IsOver() const { return m_enabled && ElapsedMsExact() > double(m_limit); }

void CGoxOverElapse::Restart() {
  if (m_enabled) m_start = Counter();
}

bool CGoxOverElapse::LogIfOver(LPCSTR fmt, ...) {
  if (!IsOver() || !fmt) return false;
  va_list a;
  va_start(a, fmt);
  (*m_log)(GOXLOG_INFO).WriteV(fmt, a);
  va_end(a);
  return true;
}

void CGoxOverElapse::SetScopeMessage(std::string fmtWithOneD) {
  // Only a single %d may be in it (the milliseconds); anything else would read arguments that
  // are not there, so such a text is logged as it stands.
  size_t specs = 0;
  bool ok = true;
  for (size_t i = 0; i < fmtWithOneD.size(); ++i)
    if (fmtWithOneD[i] == '%') {
      if (i + 1 < fmtWithOneD.size() && fmtWithOneD[i + 1] == '%') {
        ++i;
        continue;
      }
      ok &= i + 1 < fmtWithOneD.size() && fmtWithOneD[i + 1] == 'd';
      ++specs;
    }
  if (!ok || specs != 1) {
    std::string escaped;
    for (char c : fmtWithOneD) escaped += c == '%' ? std::string("%%") : std::string(1, c);
    fmtWithOneD = escaped + " (%d ms)";
  }
  m_scopeFmt = std::move(fmtWithOneD);
}
