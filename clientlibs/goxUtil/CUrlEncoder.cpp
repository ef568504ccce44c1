/*
 * Percent-encodes and decodes text byte by byte, so double-byte characters pass through as
 * separate bytes. Results are malloc'ed copies made by Hand, which the caller owns and gives back
 * through Free.
 */
#include "clientlibs/goxUtil/CUrlEncoder.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* Hand(const std::string& s) {
  // Copies the terminator too, and gives null when memory runs out.
  char* p = (char*)malloc(s.size() + 1);
  if (p != nullptr) memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

char* CUrlEncoder::Encode(LPCSTR szText) {
  if (szText == nullptr) return nullptr;
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = (const unsigned char*)szText; *p; p++) {
    // Unsigned, so that bytes from 0x80 up index the digit table correctly: 0xA5 gives digits 10
    // and 5, "%A5".
    unsigned char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += (char)c;
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return Hand(out);
}

char* CUrlEncoder::Decode(LPCSTR szText) {
  if (szText == nullptr) return nullptr;
  std::string out;
  for (const char* p = szText; *p; p++) {
    // Encode writes a space as "%20" and a plus as "%2B", so reading '+' as a space doesn't
    // disturb its output.
    if (*p == '+') {
      out += ' ';
    } else if (*p == '%' && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
      int v = HexValue(p[1]) * 16 + HexValue(p[2]);
      // A decoded zero byte would end the text early; it stays encoded instead.
      if (v == 0) {
        out.append(p, 3);
      } else {
        out += (char)v;
      }
      // Together with the loop's own step this passes all three characters: "%41" adds 4 * 16 + 1
      // = 65, 'A'.
      p += 2;
    } else {
      out += *p;
    }
  }
  return Hand(out);
}

void CUrlEncoder::Free(char* p) { free(p); }
