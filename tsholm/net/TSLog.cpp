#include "tsholm/net/TSLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "clientlibs/GoxLog/GoxLog.h"

namespace {

struct Logs {
  CGoxLog gox;
  CGoxLog ts;
  std::mutex sinkLock;
  TSLogSink sink;
  std::atomic<bool> hasSink{false};  // read without the lock on every line
};

// Made once and never destroyed: the logging library's writer may be gone by the time the
// library's statics are torn down at exit, and it flushes the open logs itself then.
Logs& TheLogs() {
  static Logs* logs = new Logs;
  return *logs;
}

std::string Format(const char* format, va_list args) {
  char area[2048];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(area, sizeof area, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof area) return std::string(area, static_cast<size_t>(n));
  // Exchange lines carry whole request bodies: never cut them at an arbitrary length.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(static_cast<size_t>(n));
  return big;
}

void Emit(TSLogId log, int level, const std::string& line, const std::string* content) {
  Logs& logs = TheLogs();
  CGoxLog& target = log == TSLOG_GOX ? logs.gox : logs.ts;
  if (target.IsOpen()) {
    if (content) {
      target(level).Content(line.c_str(), content->c_str(), static_cast<int>(content->size()));
    } else {
      target(level).Text(std::string_view(line.c_str()));  // up to a NUL, as a "%s" would
    }
  }
  if (!logs.hasSink.load(std::memory_order_acquire)) return;
  TSLogSink sink;
  {
    std::lock_guard<std::mutex> guard(logs.sinkLock);
    sink = logs.sink;
  }
  if (sink) sink(log, level, line, content ? *content : std::string());
}

}  // namespace

void TSLogOpen(const std::string& folder, const char* brokerCode) {
  Logs& logs = TheLogs();
  logs.gox.Open(folder.c_str(), "Gox", brokerCode, TRUE, FALSE);
  // Buffered like the library's other log: lines reach the file on the log's timer, at once for
  // errors, at exit, and from the fatal-signal handler after a crash, so none is lost and a
  // request no longer pays for a write of its own.
  logs.ts.Open(folder.c_str(), "TS", brokerCode, TRUE, FALSE);
}

bool TSLogWanted(TSLogId log, int level) {
  Logs& logs = TheLogs();
  if (logs.hasSink.load(std::memory_order_acquire)) return true;
  const CGoxLog& target = log == TSLOG_GOX ? logs.gox : logs.ts;
  return target.IsOpen() && target.IsLevelOn(level);
}

void TSLogWrite(TSLogId log, int level, const char* format, ...) {
  if (!TSLogWanted(log, level)) return;  // no formatting for a line nobody takes
  va_list args;
  va_start(args, format);
  std::string line = Format(format, args);
  va_end(args);
  Emit(log, level, line, nullptr);
}

void TSLogLine(TSLogId log, int level, const std::string& line) {
  if (!TSLogWanted(log, level)) return;
  const size_t nul = line.find('\0');
  if (nul == std::string::npos) Emit(log, level, line, nullptr);
  else Emit(log, level, line.substr(0, nul), nullptr);
}

void TSLogContent(TSLogId log, int level, const std::string& line, const std::string& content) {
  if (!TSLogWanted(log, level)) return;
  Emit(log, level, line, &content);
}

void TSLogSetSink(TSLogSink sink) {
  Logs& logs = TheLogs();
  std::lock_guard<std::mutex> guard(logs.sinkLock);
  logs.hasSink.store(static_cast<bool>(sink), std::memory_order_release);
  logs.sink = std::move(sink);
}
