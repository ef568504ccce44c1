// The maker's logging library: one log object per component, writing one line per call into
// per-day files of the LOG folder of the data root.
//
//   static CGoxLog g_log("C:\\LOG", "Gox", "Gox", TRUE, FALSE);
//   g_log(64).Write("Gox App InitInstance");
//   g_log(8).Write("open %s failed: %d", path, GetLastError());
//
// File: <folder>\<name><yyyymmdd>.log (a daily log) or <folder>\<name>.log. Line:
//   "<sub-name> <yyyy/mm/dd-hh:mm:ss.mmm> <level word> [<thread id>] <text>"
// so the first three words are the component, the time and the level ("error" for 1-8, "warn"
// for 16 and 32, "info" for 64 and 256, "debug" for 128), as the program's log viewer splits
// them. A level is written when its bit is in the level mask of GoxLogInit, and 256 always.
//
// Writes never wait on the disk: a line is formatted on the caller's thread into the log's
// buffer (a short lock) and a background writer flushes the buffers every flush interval, at
// once for level-8 lines (and for every line of a log opened with bFlushEachLine), at
// GoxLogFini or process exit, and when the process dies of a fatal signal (a fault, an abort):
// the lines still waiting are written to their files before the signal takes its course. No secret may reach a log: callers pass passwords, keys and tokens
// through GoxMaskSecret / GoxMaskNamedValues.
#pragma once
#include <string>
#include <string_view>
#include <initializer_list>
#include <cstdarg>
#include <mutex>

#include "platform/win32/wintypes.h"

#define GOXLOG_ERROR 8
#define GOXLOG_INFO 64
#define GOXLOG_DEBUG 128
#define GOXLOG_ALWAYS 256

// Settings for every log of the process; a log opened before the call keeps its folder.
// szFolder: the default folder (Windows path; NULL = "LOG" under the data root); nMaxFileMB: a
// file that grows past it continues in "<name><date>_<n>.log"; nLevelMask: see above;
// bEncrypt: recorded (GoxLogIsEncrypted) but lines are written as text, since the program's own
// log viewer reads them as text and no secret is ever logged; bBackground: FALSE writes each line
// at once on the caller's thread; nKeepDays: files of a daily log older than that are removed
// when the log opens (0 keeps all); nFlushMs: the background flush interval; bFlushOnError:
// level-8 lines are flushed at once.
void GoxLogInit(LPCSTR szFolder, int nMaxFileMB, int nLevelMask, BOOL bEncrypt, BOOL bBackground, int nKeepDays,
                int nFlushMs, BOOL bFlushOnError);
// Flushes and closes every log file and stops the background writer; logs stay usable (they
// reopen their files on the next line, written at once).
void GoxLogFini();
int GoxLogGetLevelMask();
void GoxLogSetLevelMask(int nLevelMask);
BOOL GoxLogIsEncrypted();
// Writes every buffered line now.
void GoxLogFlushAll();

class CGoxLog;

// What the call operator returns: the log at one level.
class CGoxLogLine {
 public:
  CGoxLogLine(CGoxLog* log, int level) : m_log(log), m_level(level) {}
  void Write(LPCSTR fmt, ...) const __attribute__((format(printf, 2, 3)));
  void WriteV(LPCSTR fmt, va_list args) const;
  // A line already formatted: written as it stands (no format characters are read).
  void Text(std::string_view text) const;
  // A line followed by a content block (an answer, a request), each of its lines indented by a
  // tab; nLen -1 means up to the terminator.
  void Content(LPCSTR title, LPCSTR content, int nLen = -1) const;

 private:
  CGoxLog* m_log;
  int m_level;
};

class CGoxLog {
 public:
  CGoxLog();
  // szFolder: Windows path of the folder (NULL or "" = the default of GoxLogInit); szName: the
  // file's name; szSubName: the first word of each line (NULL or "" = szName); bDaily: one file
  // per day (else one file); bFlushEachLine: every line is written to the file at once (trade
  // logs, so that a crash loses none of them).
  CGoxLog(LPCSTR szFolder, LPCSTR szName, LPCSTR szSubName, BOOL bDaily, BOOL bFlushEachLine);
  ~CGoxLog();
  CGoxLog(const CGoxLog&) = delete;
  CGoxLog& operator=(const CGoxLog&) = delete;

  BOOL Open(LPCSTR szFolder, LPCSTR szName, LPCSTR szSubName, BOOL bDaily, BOOL bFlushEachLine);
  void Close();
  BOOL IsOpen() const;

  CGoxLogLine operator()(int nLevel) { return CGoxLogLine(this, nLevel); }
  // At level 64.
  void Write(LPCSTR fmt, ...) __attribute__((format(printf, 2, 3)));
  BOOL IsLevelOn(int nLevel) const;
  void Flush();
  // The POSIX path of the file the next line goes to ("" before Open).
  std::string GetFilePath() const;

  struct Impl;

 private:
  friend class CGoxLogLine;
  void Emit(int level, const char* text, size_t len, const char* content, size_t contentLen);
  Impl* m_impl;
};

// The process's main log ("Gox"): the one the framework and the common helpers write to when no
// component log is at hand. Opened on first use with the defaults.
CGoxLog& GoxMainLog();

// "****" for a non-empty secret ("" for an empty one); with nKeepTail > 0 and a secret longer than
// twice that, the last nKeepTail characters stay visible ("****1234") so that two tokens can be
// told apart in a log.
std::string GoxMaskSecret(LPCSTR secret, int nKeepTail = 0);
// The text with the values of the named fields masked, in the forms "name":"value" (JSON),
// name=value (query strings, INI lines, up to '&', ';', ',', blank or end) and name:value;
// names compare ignoring case.
std::string GoxMaskNamedValues(std::string_view text, std::initializer_list<const char*> names);

// Times a step with the performance counter; when it took longer than the limit, logs at level
// 64 through LogIfOver's format or, for the scope form, the callback given at construction.
//
//   CGoxOverElapse t(log, 16, perfOn);
//   ... the step ...
//   t.LogIfOver("TickPaneWnd Child(%d) OnHalpDataNotify over elapse([%d]millisecs, message=[%d])!",
//               i, t.ElapsedMs(), (int)wParam);
class CGoxOverElapse {
 public:
  CGoxOverElapse(CGoxLog& log, int nLimitMs, bool bEnabled = true);
  ~CGoxOverElapse();
  // Milliseconds (whole, rounded down) since construction or Restart; 0 while disabled.
  int ElapsedMs() const;
  double ElapsedMsExact() const;
  bool IsOver() const;
  bool IsEnabled() const { return m_enabled; }
  void Restart();
  // TRUE when the limit was passed and the line was logged.
  bool LogIfOver(LPCSTR fmt, ...) __attribute__((format(printf, 2, 3)));
  // For the scope form: at destruction, when over the limit, logs fmt with the elapsed ms as its
  // only argument (fmt contains one %d), e.g. "CStockMgr::Relay over elapse(%d ms)".
  void SetScopeMessage(std::string fmtWithOneD);

 private:
  CGoxLog* m_log;
  int m_limit;
  bool m_enabled;
  int64_t m_start;
  std::string m_scopeFmt;
};
