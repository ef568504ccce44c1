#include "miratholm/common/text/DynFieldText.h"

#include <cctype>
#include <climits>

namespace dynfield {

std::vector<std::string> SplitAtChar(const std::string& text, char sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t from = 0;
  for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  out.push_back(text.substr(from));
  return out;
}

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Reads the code as atoi does (white space, a sign, digits up to the first other character),
// but without overflow: a code beyond 32 bits is refused rather than wrapped onto another code.
bool ReadCode(const std::string& s, int* code) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  size_t digits = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits) {
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  *code = static_cast<int>(v);
  return true;
}

std::unique_ptr<FieldMap> ParseSection(const std::string& section) {
  const std::vector<std::string> pieces = SplitAtChar(section, '\x07');
  if (pieces.empty()) return nullptr;
  auto map = std::make_unique<FieldMap>();
  for (const std::string& p : pieces) AddFieldPair(map.get(), p);
  return map;
}

}  // namespace

bool AddFieldPair(FieldMap* map, const std::string& field) {
  if (map == nullptr || field.empty()) return false;
  const std::vector<std::string> parts = SplitAtChar(field, '\x06');
  if (parts.size() != 2) return false;
  int code = 0;
  if (!ReadCode(parts[0], &code)) return false;
  map->emplace(code, Trim(parts[1]));
  return true;
}

std::unique_ptr<FieldMap> ParseFieldMapHead(const std::string& text) {
  const size_t at = text.find('\x05');
  if (at == std::string::npos || at == 0) return nullptr;
  return ParseSection(text.substr(0, at));
}

std::unique_ptr<FieldMap> ParseFieldMapTail(const std::string& text) {
  if (text.size() < 2 || text.find('\x05', 1) == std::string::npos) return nullptr;
  const std::vector<std::string> sections = SplitAtChar(text, '\x05');
  if (sections.size() != 2) return nullptr;
  return ParseSection(sections[1]);
}

std::string FieldText(const FieldMap* map, int code) {
  if (map == nullptr) return "--";
  const auto it = map->find(code);
  return it == map->end() || it->second.empty() ? "--" : it->second;
}

}  // namespace dynfield
