// Process, network and shell helpers: the machine's IPv4 addresses, a program run with its
// arguments (never through a shell) and what it prints, ping and route trace of a checked host
// name, processes by name, a window brought to the front, a web address opened in the desktop's
// browser, and a time-stamped line appended to a log edit box.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// "a.b.c.d " for each address but 0.0.0.0 and 127.0.0.1, as far as the buffer has room.
BOOL GetLocalIpList(char* out, int size);
// Runs args[0] (found on PATH) with its arguments, never through a shell nor a fork of this
// process; out gets what it writes (standard output and error). FALSE when it cannot start.
BOOL RunAndCapture(const std::vector<std::string>& args, std::string* out);
// A host name or address that may become one argument of a network tool: letters, digits, '.',
// '-', ':' (IPv6), not starting with '-', at most 253 characters.
bool IsCheckedHostName(const std::string& host);
BOOL RunPing(const std::string& host, std::string* out);
BOOL RunTracert(const std::string& host, std::string* out);
// The processes whose program name (with or without ".exe") is name, any case.
void FindProcessIds(const std::string& name, std::vector<pid_t>* ids);
BOOL BringWindowToFront(HWND hwnd);
// Opens an http or https address in the desktop's browser. The headers cannot go with it (and
// so the keys they may hold stay in the program); the title and target are not used there.
BOOL OpenUrlInExplorer(const CString& url, const CString& headers, const CString& title, const CString& target);
BOOL AppendLogLine(HWND edit, const CString& text);
