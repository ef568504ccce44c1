/*
 * Finds the settings file and reads it into four plain strings. Load tries the possible places in
 * turn on one stream, then parses whatever opened line by line, remembering the current section.
 * Nothing is cached or reported: if no file opens, the loop does not run and the strings stay
 * empty.
 */
#include "caholm/CASettings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win32/pathmap.h"

namespace {

// Also removes the carriage return that getline leaves at the end of a CRLF line.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// An installed plug-in (PREFIX/lib/miratholm/libcaholm.so) finds the program's resources in
// PREFIX/share/miratholm, wherever the program was started from.
std::string InstalledResourcesDir() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&InstalledResourcesDir), &info) || !info.dli_fname) return {};
  std::error_code ec;
  // Resolves links and relative parts, so that the three steps up start from the real file:
  // PREFIX/lib/miratholm/libcaholm.so, then lib/miratholm, lib and PREFIX.
  std::filesystem::path lib = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) return {};
  return (lib.parent_path().parent_path().parent_path() / "share" / "miratholm").string();
}

}  // namespace

CASettings CASettings::Load() {
  std::ifstream in;
  // A non-empty variable settles the place: if that file cannot be opened, no other is tried.
  if (const char* path = std::getenv("GOX_CAKEYS"); path && *path) {
    in.open(path);
  } else {
    in.open(GetDataRoot() + "/CAKeys.ini");
    // A later successful open clears the stream's failed state, so the same stream serves for each
    // try.
    if (!in) {
      const char* resources = std::getenv("MIRATHOLM_RESOURCES");
      const char* source = std::getenv("GOX_SOURCE_DIR");
      if (resources && *resources) in.open(std::string(resources) + "/caholm/CAKeys.ini");
      if (!in && source && *source) in.open(std::string(source) + "/resources/caholm/CAKeys.ini");
      if (!in) {
        const std::string installed = InstalledResourcesDir();
        if (!installed.empty()) in.open(installed + "/caholm/CAKeys.ini");
      }
    }
  }
  CASettings s;
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // Splits at the first "=", so a value may itself contain one: "Key1=ab=c" gives "ab=c".
    // Section and key names are compared with case, and a repeated key keeps its last value.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (section == "Brokerage" && key == "BusinessNo") s.businessNo = value;
    else if (section == "Brokerage" && key == "HashKey") s.defaultHashKey = value;
    else if (section == "HashKeys" && key == "Key1") s.hashKey1 = value;
    else if (section == "HashKeys" && key == "Key2") s.hashKey2 = value;
  }
  return s;
}
