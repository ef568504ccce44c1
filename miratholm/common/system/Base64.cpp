/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters. The strict
 * pair, EncodeBase64 and DecodeBase64, carries any bytes; the text pair takes zero-terminated
 * strings, encodes through the strict encoder but decodes with its own lenient loop. Both decoders
 * read characters through Value, whose negative results tell a pad from a foreign byte.
 */
#include "miratholm/common/system/Base64.h"

#include <cstring>
#include <utility>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for the alphabet, -1 for the pad, -2 for any other byte.
int Value(unsigned char c) {
  if (c == '=') return -1;
  // strchr would also find the closing zero of the alphabet and give 64, so a zero byte is ruled
  // out first.
  const char* p = c ? std::strchr(kAlphabet, c) : nullptr;
  return p ? static_cast<int>(p - kAlphabet) : -2;
}

}  // namespace

std::string EncodeBase64(const std::string& bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::string out;
  // Rounded up to whole groups: 4 bytes need 8 characters.
  out.reserve((n + 2) / 3 * 4);
  for (size_t i = 0; i < n; i += 3) {
    // Missing bytes count as zero bits. "f" (0x66) gives 0x660000, whose first two sextets are 25
    // and 32, "Z" and "g"; the other two places become pads: "Zg==".
    const unsigned v = static_cast<unsigned>(s[i]) << 16 | (i + 1 < n ? static_cast<unsigned>(s[i + 1]) << 8 : 0u) |
                       (i + 2 < n ? static_cast<unsigned>(s[i + 2]) : 0u);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < n ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < n ? kAlphabet[v & 63] : '=';
  }
  return out;
}

bool DecodeBase64(const std::string& text, std::string* bytes) {
  if (!bytes || text.size() % 4 != 0) return false;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int d[4];
    int pads = 0;
    for (size_t j = 0; j < 4; ++j) {
      d[j] = Value(static_cast<unsigned char>(text[i + j]));
      // A pad counts as zero bits, and only in the last two places of the last group.
      if (d[j] == -1 && i + 4 == text.size() && j >= 2) {
        d[j] = 0;
        ++pads;
        continue;
      }
      // Refuses foreign bytes and misplaced pads, and also a valid character after a pad, as in
      // "ZG=v".
      if (d[j] < 0 || pads > 0) return false;
    }
    const unsigned v = static_cast<unsigned>(d[0] << 18 | d[1] << 12 | d[2] << 6 | d[3]);
    out += static_cast<char>(v >> 16 & 0xFF);
    // One pad leaves two bytes and two pads leave one: "Zm8=" gives "fo", "Zg==" gives "f".
    if (pads < 2) out += static_cast<char>(v >> 8 & 0xFF);
    if (pads < 1) out += static_cast<char>(v & 0xFF);
  }
  *bytes = std::move(out);
  return true;
}

std::string Base64Encode(const char* text) { return text ? EncodeBase64(text) : std::string(); }

std::string Base64Decode(const char* text) {
  std::string out;
  if (!text) return out;
  const size_t n = std::strlen(text);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n; i += 4) {
    if (n - i < 4) return "";
    const int w = Value(s[i]), x = Value(s[i + 1]), y = Value(s[i + 2]), z = Value(s[i + 3]);
    // -1 passes in the last two places, where a pad is allowed; -2 drops the group.
    if (w < 0 || x < 0 || y < -1 || z < -1) continue;
    out += static_cast<char>((w << 2 | x >> 4) & 0xFF);
    out += y >= 0 ? static_cast<char>((x << 4 | y >> 2) & 0xFF) : '\0';
    out += z >= 0 ? static_cast<char>((y << 6 | z) & 0xFF) : '\0';
  }
  // "Zg==Zm9v" decodes to "f", two zeros and "foo", and is cut to "f". Without a zero, find gives
  // npos and the whole text is kept.
  return out.substr(0, out.find('\0'));
}
