// The two logs of the library: "Gox" (start line, transport lines) and "TS" (one line per page
// exchange, keep-alive failures). Levels: 8 failures, 64 normal lines.
#pragma once

#include <functional>
#include <string>

enum TSLogId { TSLOG_GOX = 0, TSLOG_TS = 1 };
enum TSLogLevel { TSLOG_ERROR = 8, TSLOG_INFO = 64 };

// Opens both logs in folder (a path of the program, Windows form allowed) with the broker code
// as their sub-name. Before this, lines go nowhere but to a test sink.
void TSLogOpen(const std::string& folder, const char* brokerCode);
void TSLogWrite(TSLogId log, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Whether a line of that log and level goes anywhere (an open log with the level on, or a test
// sink): callers skip building costly lines that nobody takes.
bool TSLogWanted(TSLogId log, int level);
// A line as it stands, up to a NUL (what TSLogWrite(log, level, "%s", line) writes, without the
// formatting).
void TSLogLine(TSLogId log, int level, const std::string& line);
// A line followed by a block of content (an answer text).
void TSLogContent(TSLogId log, int level, const std::string& line, const std::string& content);

// Tests watch what the library logs: every line (and content) is also handed to the sink.
typedef std::function<void(TSLogId log, int level, const std::string& line, const std::string& content)> TSLogSink;
void TSLogSetSink(TSLogSink sink);
