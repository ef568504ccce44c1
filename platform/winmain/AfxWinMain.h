// The program's entry from main(): the display, the command line, then the application.
//
//   int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
//
// A folder of its own (and inline) so that only the program that starts this way depends on
// the display library: it links platform_display.
#pragma once
#include <string>

#include "platform/display/display.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/modules.h"

// One argument as the Windows command line writes it: bare when it has no blank or quote, else
// in quotes, with inner quotes and the backslashes before them escaped.
inline void AfxAppendCommandLineArgument(std::string& line, const char* arg) {
  std::string a(arg != nullptr ? arg : "");
  if (!line.empty()) line += ' ';
  if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
    line += a;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (char c : a) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

// Picks the display back end (DisplayInit: X11, or headless with --headless), makes the command
// line of the arguments after the program name, runs the application (AfxWinMain) and closes
// the display when it is done. Returns the application's exit code.
inline int AFXAPI AfxWinMain(int argc, char** argv) {
  DisplayInit(argc, argv);
  static std::string commandLine;
  commandLine.clear();
  for (int i = 1; i < argc; ++i) AfxAppendCommandLineArgument(commandLine, argv[i]);
  int nResult = AfxWinMain((HINSTANCE)::GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWNORMAL);
  DisplayShutdown();
  return nResult;
}
