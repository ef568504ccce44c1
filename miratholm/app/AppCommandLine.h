// The program's command line: our own switches (--headless, --screenshot FILE, --data DIR, --help,
// --version),
// the installer's maintenance switches ("/Name" or "-Name", each with the following token as its
// argument when that is not a switch itself) and plain arguments, which are shell links.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct CAppCommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string screenshot;
  int screenshotDelayMs = 0;  // --screenshot-delay SECONDS: how long after the first paint
  std::string dataDir;
  // (switch name without its sign, argument) in command-line order; only names of the table.
  std::vector<std::pair<std::string, std::string>> switches;
  // Plain arguments, in order.
  std::vector<std::string> links;
  // The values of "/launchGorv" (or "-launchGorv"; "" when none follows), in order: the brokerage
  // web site's launch of a trade session. They carry passwords and a launch token.
  std::vector<std::string> launchLogins;
  // Why the command line is refused; empty when it is accepted.
  std::string error;

  // The shell-link text: every plain argument followed by a comma ("a,b,").
  std::string LinkText() const;
};

// A shell link: at least three comma-separated parts, a prefix, a kind (tick, k, baseinfo or
// industry, any case) and a symbol that is not empty.
bool IsValidShellLink(const std::string& text);

CAppCommandLine ParseAppCommandLine(int argc, const char* const* argv);
// The switch of the web site's launch of a trade session; its value is never logged.
constexpr const char kLaunchLoginSwitch[] = "launchGorv";
// TRUE for "/launchGorv" or "-launchGorv" (the name exactly).
bool IsLaunchLoginSwitch(const char* token);
// The recognised maintenance switches, in the order their jobs are matched.
const std::vector<const char*>& MaintenanceSwitchNames();
const char* AppUsage();
// The line --version prints: the program's name and version.
std::string AppVersionLine();
