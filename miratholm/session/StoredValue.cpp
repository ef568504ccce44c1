#include "miratholm/session/StoredValue.h"

#include "platform/crypto/dpapi.h"
#include "platform/win32/globalmem.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string EncodeBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

bool DecodeBase64(const std::string& text, std::string* bytes) {
  if (text.size() % 4 != 0) return false;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int d[4];
    int pads = 0;
    for (int j = 0; j < 4; ++j) {
      char c = text[i + j];
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        d[j] = 0;
        ++pads;
        continue;
      }
      if (pads > 0) return false;
      d[j] = Digit(c);
      if (d[j] < 0) return false;
    }
    unsigned v = (d[0] << 18) | (d[1] << 12) | (d[2] << 6) | d[3];
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pads < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pads < 1) out += static_cast<char>(v & 0xFF);
  }
  *bytes = out;
  return true;
}

std::string EncodeStoredText(const std::string& value) { return EncodeBase64(value); }

std::string DecodeStoredText(const std::string& stored) {
  std::string out;
  if (!DecodeBase64(stored, &out)) return std::string();
  return out;
}

std::string EncodeStoredSecret(const std::string& value) {
  if (value.empty()) return std::string();
  DATA_BLOB in{static_cast<DWORD>(value.size()), reinterpret_cast<BYTE*>(const_cast<char*>(value.data()))};
  DATA_BLOB out{0, nullptr};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return std::string();
  std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return EncodeBase64(bytes);
}

std::string DecodeStoredSecret(const std::string& stored) {
  std::string bytes;
  if (stored.empty() || !DecodeBase64(stored, &bytes)) return std::string();
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
  DATA_BLOB out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return std::string();
  std::string value(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return value;
}
