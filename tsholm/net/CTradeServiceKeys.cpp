#include "tsholm/net/CTradeServiceKeys.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Printable ASCII; blanks count as printable only where `blanks` says so (pass-phrase lines).
bool IsPrintableAscii(const std::string& s, bool blanks = false) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < (blanks ? 0x20 : 0x21) || c > 0x7e) return false;
  return true;
}

// 8-4-4-4-12 hexadecimal digit groups.
bool IsGuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string DataRoot() {
  if (const char* home = std::getenv("MIRATHOLM_HOME"); home && *home) return home;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/miratholm";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/miratholm";
  return ".";
}

}  // namespace

BOOL CTradeServiceKeys::Load(const std::string& path) {
  Clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  std::map<std::string, std::string> keys;  // of [Keys], names lower-cased
  bool inKeys = false;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      inKeys = close != std::string::npos && Lower(Trim(t.substr(1, close - 1))) == "keys";
      continue;
    }
    size_t eq = t.find('=');
    if (!inKeys || eq == std::string::npos) continue;
    std::string name = Lower(Trim(t.substr(0, eq)));
    // A value is taken as it stands after "=" (the line's own end trimmed): a pass-phrase line
    // may hold blanks anywhere, as the server reads it.
    if (!keys.count(name)) keys[name] = t.substr(eq + 1);
  }
  std::string lines[kLineCount];
  for (int i = 0; i < kLineCount; ++i) {
    auto it = keys.find("line" + std::to_string(i));
    if (it == keys.end()) return FALSE;
    lines[i] = it->second;
  }
  auto salt = keys.find("salt");
  auto field = keys.find("fieldkey");
  if (salt == keys.end() || field == keys.end()) return FALSE;
  return Set(salt->second, field->second, lines);
}

BOOL CTradeServiceKeys::Set(const std::string& salt, const std::string& fieldKey,
                            const std::string (&lines)[kLineCount]) {
  Clear();
  if (salt.size() != kSaltLength || !IsPrintableAscii(salt) || !IsGuidText(fieldKey)) return FALSE;
  for (int i = 0; i < kLineCount; ++i)
    if (!IsPrintableAscii(lines[i], true)) return FALSE;
  salt_ = salt;
  fieldKey_ = fieldKey;
  for (int i = 0; i < kLineCount; ++i) lines_[i] = lines[i];
  loaded_ = true;
  return TRUE;
}

void CTradeServiceKeys::Clear() {
  loaded_ = false;
  salt_.clear();
  fieldKey_.clear();
  for (std::string& l : lines_) l.clear();
}

std::string CTradeServiceKeys::ResolvePath(const std::string& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("GOX_TSKEYS"); env && *env) return env;
  return DataRoot() + "/TSKeys.ini";
}
