/*
 * Parses text lines of the form index=colour into a map and answers lookups by index. SetColor
 * merges into what is already there, and Clear empties the map. One mutex guards the map in every
 * method, so reads and updates may come from different threads.
 */
#include "clientlibs/goxTrade/CTradeColor.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A whole number of the base in [0, hi]; false for anything else.
bool Number(const std::string& s, int base, unsigned long hi, unsigned long* out) {
  // Checking the first character refuses signs, which strtoul would accept: "-1" would otherwise
  // wrap to a huge value.
  if (s.empty() || !std::isxdigit(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long v = std::strtoul(s.c_str(), &end, base);
  // Overflow, trailing characters and values above hi all fail, and *out keeps its former value.
  if (errno != 0 || *end != '\0' || v > hi) return false;
  *out = v;
  return true;
}

bool Entry(const std::string& line, int* index, COLORREF* colour) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  const std::string key = Trimmed(line.substr(0, eq)), value = Trimmed(line.substr(eq + 1));
  unsigned long i = 0, c = 0;
  if (!Number(key, 10, 0x7fffffffUL, &i)) return false;
  if (!value.empty() && value[0] == '#') {
    if (value.size() != 7 || !Number(value.substr(1), 16, 0xffffffUL, &c)) return false;
    // For #FF8000 the parts are 255, 128 and 0, stored as 0x0080FF. A decimal value is taken as a
    // COLORREF directly, so 255 is red while #0000FF is blue.
    c = RGB((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);  // RRGGBB as a COLORREF (BGR)
  } else if (!Number(value, 10, 0xffffffUL, &c)) {
    return false;
  }
  *index = static_cast<int>(i);
  *colour = static_cast<COLORREF>(c);
  return true;
}

}  // namespace

int CTradeColor::SetColor(LPCSTR text) {
  if (text == nullptr) return 0;
  const std::string all(text);
  int taken = 0;
  std::lock_guard<std::mutex> lock(m_mu);
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string line = Trimmed(all.substr(start, end - start));
    // Without a final newline, end is the text's size, so start passes it and the loop ends.
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    int index = 0;
    COLORREF colour = 0;
    // A malformed line is skipped and the others still count.
    if (!Entry(line, &index, &colour)) continue;
    // A repeated index keeps the last colour, yet each line is counted, so the result can exceed
    // the number of new entries.
    m_colors[index] = colour;
    ++taken;
  }
  return taken;
}

BOOL CTradeColor::GetColor(int index, COLORREF* out) const {
  std::lock_guard<std::mutex> lock(m_mu);
  auto it = m_colors.find(index);
  if (it == m_colors.end()) return FALSE;
  if (out != nullptr) *out = it->second;
  return TRUE;
}

int CTradeColor::GetCount() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return static_cast<int>(m_colors.size());
}

void CTradeColor::Clear() {
  std::lock_guard<std::mutex> lock(m_mu);
  m_colors.clear();
}
