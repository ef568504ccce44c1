// Form-encoded request bodies of the simulated servers ("a=1&b=x%20y").
#pragma once

#include <map>
#include <string>

namespace sim {

// Returns 0 to 15 for a hex digit of either case and -1 for other characters, so a caller can test
// both digits before it combines them.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits at '&' and at the first '=' before decoding, so "a=x%26y" gives "x&y" under "a". A
// repeated name keeps its last value, and a name without '=' gets an empty one.
inline std::map<std::string, std::string> DecodeForm(const std::string& body) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  while (i <= body.size()) {
    size_t amp = body.find('&', i);
    if (amp == std::string::npos) amp = body.size();
    std::string pair = body.substr(i, amp - i);
    size_t eq = pair.find('=');
    auto decode = [](const std::string& s) {
      std::string r;
      for (size_t k = 0; k < s.size(); ++k) {
        // An escape cut short or with a bad digit stays as it stands: "%2" remains "%2", while
        // "%20" gives 2 * 16 + 0 = 32, a space.
        if (s[k] == '+') r += ' ';
        else if (s[k] == '%' && k + 2 < s.size() && HexDigit(s[k + 1]) >= 0 && HexDigit(s[k + 2]) >= 0) {
          r += static_cast<char>(HexDigit(s[k + 1]) * 16 + HexDigit(s[k + 2]));
          k += 2;
        } else r += s[k];
      }
      return r;
    };
    if (!pair.empty()) out[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
    i = amp + 1;
  }
  return out;
}

}  // namespace sim
