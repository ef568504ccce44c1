#include "sim/brokerage/BrokerageKeys.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace sim {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool Exists(const std::string& p) { return !p.empty() && access(p.c_str(), R_OK) == 0; }

}  // namespace

std::string BrokerageKeys::Locate(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = getenv("GOX_TSKEYS"); env && *env) return env;
  if (const char* src = getenv("GOX_SOURCE_DIR"); src && *src) {
    std::string p = std::string(src) + "/resources/tsholm/TSKeys.ini";
    if (Exists(p)) return p;
  }
  std::string prefix;
  for (int up = 0; up < 6; ++up) {
    std::string p = prefix + "resources/tsholm/TSKeys.ini";
    if (Exists(p)) return p;
    prefix += "../";
  }
  return "resources/tsholm/TSKeys.ini";
}

bool BrokerageKeys::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::map<std::string, std::string> keys;
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      section = Trim(line.substr(1, line.find(']') - 1));
      continue;
    }
    if (strcasecmp(section.c_str(), "Keys") != 0) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Values are taken as they stand: pass-phrase lines may hold any printable character.
    keys[Trim(line.substr(0, eq))] = line.substr(eq + 1);
  }
  auto take = [&](const std::string& name, std::string* out) {
    auto it = keys.find(name);
    if (it == keys.end() || it->second.empty()) {
      if (error) *error = path + ": [Keys] " + name + " missing";
      return false;
    }
    *out = it->second;
    return true;
  };
  if (!take("Salt", &salt) || !take("FieldKey", &fieldKey)) return false;
  for (int i = 0; i < 32; ++i)
    if (!take("Line" + std::to_string(i), &lines[i])) return false;
  return true;
}

}  // namespace sim
