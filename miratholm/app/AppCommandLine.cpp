/*
 * Turns the argument vector into a CAppCommandLine and checks the form of shell links; no switch's
 * job is run here. Tokens are read left to right, and a token that takes a value moves the index
 * past it. The first error stops the parse but leaves the fields set so far, so a caller must look
 * at error before it uses the rest.
 */
#include "miratholm/app/AppCommandLine.h"
#include "miratholm/app/MorvMgr.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

const std::vector<const char*>& MaintenanceSwitchNames() {
  static const std::vector<const char*> names = {
      "Embedding",     "Install",        "Uninstall",    "SetVorn",          "SetUser",    "GetUser",
      "GetVorn",       "Rollback",       "Commit",       "SetConnLimit",     "SetEnableSelHost",
      "SetMultiVorn",  "CopyReg",        "CopyVerHist",  "AddPrevVerToHist", "SetTimeOut", "SetApPath",
      "UpdateSysPage", "TransUserList",  "CheckComponent", "BackUpLogin",    "MoveRWDLLs", "CopyDefFilesToUser"};
  return names;
}

const char* AppUsage() {
  return "MiratHolm, a trading terminal for Taiwan and Hong Kong stocks and Taiwan futures and options.\n"
         "usage: miratholm [--headless] [--screenshot FILE [--screenshot-delay SECONDS]] [--data DIR] [/Switch [ARGUMENT]]... [LINK]...\n"
         "  --headless         no X window even when a display is there\n"
         "  --screenshot FILE  write the first painted main frame to FILE (PNG), then exit\n"
         "  --screenshot-delay SECONDS\n"
         "                     take the screenshot that long after the first paint (0 to 600, default 0)\n"
         "  --data DIR         use DIR as the data root\n"
         "  --help, -h         print this help and exit\n"
         "  --version          print the program's name and version and exit\n"
         "  /Switch            a maintenance switch (/SetVorn ADDRESS, /GetVorn, /SetUser ID, ...): runs its job\n"
         "                     and exits\n"
         "  /launchGorv VALUE  the brokerage web site's launch of a trade session (its attributes, URL-encoded)\n"
         "  LINK               a shell link (prefix,kind,symbol) handed to the running terminal\n";
}

std::string AppVersionLine() { return "miratholm " + CAppIdentity().version + "\n"; }

namespace {

// A lone "/" or "-" is no switch and ends up among the links. Tokens that begin with "--" are
// excluded too, so callers test for those separately.
bool IsSwitchToken(const char* a) { return (a[0] == '/' || a[0] == '-') && a[1] != '\0' && a[1] != '-'; }

// Well-formed UTF-8: no stray or cut sequences, overlong forms, surrogates or values past
// U+10FFFF.
bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0, n = text.size(); i < n;) {
    const unsigned char b = p[i];
    // The lead byte gives the sequence's length. 0x80 to 0xC1 (continuation bytes and overlong
    // two-byte leads) and 0xF5 upwards give 0 and are refused.
    size_t len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // The length is checked against the end before the loop below reads the continuation bytes.
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    if (len >= 3) {
      const unsigned char c = p[i + 1];
      // Some leads narrow the second byte's range: ED A0 80 would be the surrogate U+D800, and F4
      // 90 80 80 would be U+110000.
      if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) || (b == 0xF0 && c < 0x90) || (b == 0xF4 && c > 0x8F))
        return false;
    }
    i += len;
  }
  return true;
}

// Ignores case but returns the table's own spelling, so "-setvorn" is stored as "SetVorn"; nullptr
// means the name is not in the table.
const char* KnownSwitch(const char* name) {
  for (const char* n : MaintenanceSwitchNames())
    if (strcasecmp(n, name) == 0) return n;
  return nullptr;
}

}  // namespace

// Case matters here, unlike in KnownSwitch: "/launchgorv" fails this test and is then refused as
// an unknown switch.
bool IsLaunchLoginSwitch(const char* token) {
  return token != nullptr && (token[0] == '/' || token[0] == '-') && std::strcmp(token + 1, kLaunchLoginSwitch) == 0;
}

// The order of the tests matters: "-h" and the launch switch also look like maintenance switches
// but are not in the table, so they must be matched before it is searched.
CAppCommandLine ParseAppCommandLine(int argc, const char* const* argv) {
  CAppCommandLine c;
  for (int i = 1; i < argc && c.error.empty(); ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      c.help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      c.version = true;
    } else if (std::strcmp(a, "--headless") == 0) {
      c.headless = true;
    } else if (std::strcmp(a, "--screenshot") == 0 || std::strcmp(a, "--data") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        c.error = std::string("a file or folder name must follow the argument ") + a;
        break;
      }
      (a[2] == 's' ? c.screenshot : c.dataDir) = argv[++i];
    } else if (std::strcmp(a, "--screenshot-delay") == 0) {
      char* end = nullptr;
      long v = (i + 1 < argc) ? std::strtol(argv[i + 1], &end, 10) : -1;
      // With no token left, end is still null; the first test keeps it from being read. The empty
      // text needs its own test because strtol turns it into 0 with nothing left over.
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || *end != '\0' || v < 0 || v > 600) {
        c.error = "--screenshot-delay takes a number of seconds from 0 to 600";
        break;
      }
      ++i;
      c.screenshotDelayMs = static_cast<int>(v) * 1000;
    } else if (std::strncmp(a, "--screenshot=", 13) == 0 && a[13]) {
      // An empty value after "=" does not match here or for --data=, and falls through to the
      // unknown-argument error.
      c.screenshot = a + 13;
    } else if (std::strncmp(a, "--data=", 7) == 0 && a[7]) {
      c.dataDir = a + 7;
    } else if (a[0] == '-' && a[1] == '-') {
      c.error = std::string("unknown argument ") + a;
    } else if (IsLaunchLoginSwitch(a)) {
      std::string arg;
      // The value is optional: a following token is left for the next round if it looks like a
      // switch or begins with "--"; otherwise it is consumed, even if it has the form of a link.
      if (i + 1 < argc && !IsSwitchToken(argv[i + 1]) && std::strncmp(argv[i + 1], "--", 2) != 0) arg = argv[++i];
      c.launchLogins.push_back(arg);
    } else if (IsSwitchToken(a)) {
      const char* name = KnownSwitch(a + 1);
      if (!name) {
        c.error = std::string("unknown switch ") + a;
        break;
      }
      std::string arg;
      if (i + 1 < argc && !IsSwitchToken(argv[i + 1]) && std::strncmp(argv[i + 1], "--", 2) != 0) arg = argv[++i];
      c.switches.emplace_back(name, arg);
    } else {
      c.links.emplace_back(a);
    }
  }
  // The data root's name meets the program's own code page through UTF-8: other bytes would
  // become "?" and the program would use a second folder of another name.
  if (c.error.empty() && !c.dataDir.empty() && !IsUtf8(c.dataDir))
    c.error = "the folder given to --data must be named in UTF-8";
  return c;
}

std::string CAppCommandLine::LinkText() const {
  std::string t;
  for (const std::string& l : links) t += l + ",";
  return t;
}

// Splits at the commas and drops empty parts at the end, so the comma LinkText adds does no harm:
// "x,tick,2330," leaves three parts and passes, while "x,tick,," leaves two and fails. The prefix
// is not checked, and parts after the third are ignored.
bool IsValidShellLink(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = text.find(',', start);
    parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  // The size test must come first, as it guards parts[2]. That part can still be empty when a
  // later one is not, as in "x,k,,y".
  if (parts.size() < 3 || parts[2].empty()) return false;
  for (const char* kind : {"tick", "k", "baseinfo", "industry"})
    if (strcasecmp(parts[1].c_str(), kind) == 0) return true;
  return false;
}
