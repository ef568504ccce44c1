/*
 * Byte-level text helpers without shared state: URL escaping and its reverse, Base64, XML
 * escaping, joining and number formatting. The two string-returning URL functions are thin
 * wrappers that size a buffer and leave the work to UrlEscapeInto and AppendUrlUnescaped, so both
 * forms follow one set of rules.
 */
#include "tsholm/net/TextUtils.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Lower-case digits give -1 on purpose of the format: AppendUrlUnescaped stops at such an escape,
// so "a%2bb" yields "a".
int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Writes no terminating zero; the returned end is the only sign of how much was written.
char* UrlEscapeInto(char* out, std::string_view text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    if (IsAsciiAlnum(c)) {
      *out++ = ch;
    } else if (c == ' ') {
      *out++ = '+';
    } else {
      *out++ = '%';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 15];
    }
  }
  return out;
}

std::string UrlEscape(std::string_view text) {
  // Sized for the worst case of three bytes per input byte, then cut to what was written: "a b&c"
  // takes 15 bytes and keeps the 7 of "a+b%26c".
  std::string out(text.size() * 3, '\0');
  out.resize(static_cast<size_t>(UrlEscapeInto(out.data(), text) - out.data()));
  return out;
}

// Plain characters are copied in runs, not one by one. In "a%2Bb" the "%" at 1 flushes "a", the
// escape adds "+", and run moves to 4, so the last append brings "b".
void AppendUrlUnescaped(std::string& out, std::string_view text) {
  size_t run = 0;  // start of the plain characters not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\0' && c != '+' && c != '%') continue;
    // The run is flushed before any of the returns below, so the text ahead of a bad escape is
    // kept: "50%" yields "50".
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\0') return;
    if (c == '+') {
      out += ' ';
      continue;
    }
    int hi = i + 1 < text.size() ? UpperHexValue(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? UpperHexValue(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return;
    int value = hi * 16 + lo;
    if (value == 0) return;
    out += static_cast<char>(value);
    i += 2;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

std::string UrlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUrlUnescaped(out, text);
  return out;
}

std::string Base64EncodeBytes(const void* bytes, size_t length) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  // Three bytes make 24 bits, read as four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5 and
  // 46, that is "TWFu".
  for (; i + 3 <= length; i += 3) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over gives two characters and "==", two give three and "=": "M" becomes "TQ==",
  // "Ma" becomes "TWE=".
  if (i < length) {
    unsigned v = p[i] << 16;
    if (i + 1 < length) v |= p[i + 1] << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string XmlEscape(std::string_view text) {
  if (text.find_first_of("&<>\"'") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CDataSection(std::string_view text) {
  std::string out = "<![CDATA[";
  size_t start = 0;
  // In "x]]>y" the match is at 1, so "x]]" goes out and start becomes 3, leaving ">y" for the next
  // section.
  for (size_t at; (at = text.find("]]>", start)) != std::string_view::npos; start = at + 2) {
    // Close after "]]" and reopen before ">": the reader joins the sections back into the text.
    out.append(text.substr(start, at + 2 - start));
    out += "]]><![CDATA[";
  }
  out.append(text.substr(start));
  out += "]]>";
  return out;
}

std::string JoinTexts(const std::vector<std::string>& items, char separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

// Digits are written backwards from the end of the array. The sign counts towards the width: -315
// at width 8 with '0' has length 4 and fill 4, giving "-0000315".
void AppendDecimal(std::string& out, long long value, int width, char pad) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // In unsigned arithmetic, so that the most negative value has its digits too.
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // The test comes last so that 0 still gets its one digit.
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  const size_t length = static_cast<size_t>(end - p) + (value < 0 ? 1 : 0);
  const size_t fill = width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
  // Zeros go between sign and digits, any other pad goes before the sign: -42 at width 6 with
  // blanks is "   -42".
  if (pad == '0') {
    if (value < 0) out += '-';
    out.append(fill, '0');
  } else {
    out.append(fill, pad);
    if (value < 0) out += '-';
  }
  out.append(p, static_cast<size_t>(end - p));
}

// Compares instead of subtracting, so numbers far apart cannot overflow.
int ComparePairs(int a1, int a2, int b1, int b2) {
  if (a1 == b1 && a2 == b2) return 0;
  if (a1 < b1 || (a1 == b1 && a2 < b2)) return -1;
  return 1;
}
