#include "caholm/CASettings.h"

#include <cstdlib>
#include <fstream>

#include "platform/win32/pathmap.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

CASettings CASettings::Load() {
  std::ifstream in;
  if (const char* path = std::getenv("GOX_CAKEYS"); path && *path) {
    in.open(path);
  } else {
    in.open(GetDataRoot() + "/CAKeys.ini");
    if (!in) {
      const char* source = std::getenv("GOX_SOURCE_DIR");
      if (source && *source) in.open(std::string(source) + "/resources/caholm/CAKeys.ini");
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
