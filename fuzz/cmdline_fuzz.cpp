// The terminal's command line and the shell links another start hands over: the input's
// NUL-separated parts are the arguments; each link, and each part as a "ShellCmd:" text, goes
// through the shell-link check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "miratholm/app/AppCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts{"miratholm"};
  size_t start = 0;
  for (;;) {
    size_t nul = input.find('\0', start);
    parts.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
    if (nul == std::string::npos || parts.size() > 64) break;
    start = nul + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& p : parts) argv.push_back(p.c_str());
  argv.push_back(nullptr);
  CAppCommandLine line = ParseAppCommandLine(static_cast<int>(parts.size()), argv.data());
  for (const std::string& link : line.links) IsValidShellLink(link);
  IsValidShellLink(line.LinkText());
  for (const std::string& p : parts) IsValidShellLink(p);
  return 0;
}
