/*
 * Enciphers and deciphers request tokens, password fields and bodies, and holds the Base64, form
 * and gzip encodings around them. KeyOf turns a key text into an RC4 key and Rc4 changes a string
 * in place; text gets a closing NUL before enciphering and is cut at the first NUL afterwards.
 * Fields travel as Base64, bodies as raw bytes, both under derived key texts. The object holds
 * only a reference to the keys, which must outlive it.
 */
#include "sim/brokerage/BrokerageCodec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// The stream cipher, the brokerage's own copy.
void Rc4(const uint8_t key[16], std::string& data) {
  // The state is rebuilt on each call, so a key gives the same stream from its first byte. The
  // stream is only XORed in, so one function serves both directions.
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 16]) & 255;
    std::swap(s[i], s[j]);
  }
  int i = 0, j = 0;
  for (char& c : data) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    c = static_cast<char>(static_cast<uint8_t>(c) ^ s[(s[i] + s[j]) & 255]);
  }
}

void KeyOf(const std::string& keyText, uint8_t key[16]) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(keyText.data(), keyText.size(), md, &len, EVP_md5(), nullptr);
  memset(key, 0, 16);
  memcpy(key, md, 5);  // 40-bit key, 11 zero bytes of salt
}

// Without a NUL, find gives npos and the whole string comes back.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

}  // namespace

std::string BrokerageCodec::EncryptToBase64(const std::string& keyText, const std::string& text) const {
  uint8_t key[16];
  KeyOf(keyText, key);
  std::string data = text;
  data.push_back('\0');
  Rc4(key, data);
  return Base64Encode(data);
}

// Only malformed Base64 gives nullopt; a wrong key text still yields bytes, cut at their first
// NUL.
std::optional<std::string> BrokerageCodec::DecryptFromBase64(const std::string& keyText, const std::string& b64) const {
  auto data = Base64Decode(b64);
  if (!data) return std::nullopt;
  uint8_t key[16];
  KeyOf(keyText, key);
  Rc4(key, *data);
  return UpToNul(*data);
}

std::string BrokerageCodec::DeriveKeyText(const std::string& keyText) const {
  std::string a = EncryptToBase64(keyText, keyText);
  std::reverse(a.begin(), a.end());
  std::string b = EncryptToBase64(keyText, a);
  std::reverse(b.begin(), b.end());
  // A 20-character key text gives an A of 28 characters and a B of 40, so start is 12 and
  // characters 12 to 27 are kept. The size is tested first because the unsigned subtraction would
  // wrap for a short B.
  size_t start = b.size() > 16 ? (b.size() - 16) / 2 : 0;
  return b.substr(start, 16);
}

std::string BrokerageCodec::BodyKeyText(int date, int number) const {
  char head[64];
  snprintf(head, sizeof head, "%08d-%d-", date, number);
  // The double remainder keeps the index within 0 to 31 for negative numbers too: 118 gives 22, -1
  // gives 31. The head keeps the number unreduced, so 0 and 32 share a line but not the text
  // derived from.
  return DeriveKeyText(head + keys_.lines[((number % 32) + 32) % 32]);
}

std::string BrokerageCodec::EncryptBody(const std::string& text, int date, int number) const {
  uint8_t key[16];
  KeyOf(BodyKeyText(date, number), key);
  std::string data = text;
  data.push_back('\0');
  Rc4(key, data);
  return data;
}

std::string BrokerageCodec::DecryptBody(const std::string& bytes, int date, int number) const {
  uint8_t key[16];
  KeyOf(BodyKeyText(date, number), key);
  std::string data = bytes;
  Rc4(key, data);
  return UpToNul(data);
}

bool BrokerageCodec::ParseEncKey(const std::string& header, int* date, int* number) {
  // The first dash splits, so "20240102--1" gives number -1 and is refused, while "-5" reads as
  // date 0, number 5. Without a dash the outputs stay untouched.
  size_t dash = header.find('-');
  if (dash == std::string::npos) return false;
  *date = atoi(header.substr(0, dash).c_str());
  *number = atoi(header.substr(dash + 1).c_str());
  return *date >= 0 && *number >= 0;
}

std::string BrokerageCodec::ExpectedT1(const std::string& u0, const std::string& t0) const {
  std::string joined = u0 + t0 + keys_.salt;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(joined.data(), joined.size(), md, &len, EVP_sha1(), nullptr);
  // The 20 digest bytes make 28 Base64 characters; the 16 kept cover the first 12 bytes.
  return Base64Encode(std::string(reinterpret_cast<char*>(md), len)).substr(0, 16);
}

std::optional<std::string> BrokerageCodec::DecipherField(const std::string& prefix, const std::string& u4) const {
  return DecryptFromBase64(DeriveKeyText(prefix + keys_.fieldKey), u4);
}

std::string BrokerageCodec::EncipherField(const std::string& prefix, const std::string& text) const {
  return EncryptToBase64(DeriveKeyText(prefix + keys_.fieldKey), text);
}

std::string BrokerageCodec::Base64Encode(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap for an empty string. The uint8_t casts
  // keep a signed char from spreading its sign bits over v.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i + 2]);
    out += abc[v >> 18], out += abc[(v >> 12) & 63], out += abc[(v >> 6) & 63], out += abc[v & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    out += abc[v >> 18], out += abc[(v >> 12) & 63], out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
    out += abc[v >> 18], out += abc[(v >> 12) & 63], out += abc[(v >> 6) & 63], out += '=';
  }
  return out;
}

std::optional<std::string> BrokerageCodec::Base64Decode(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group, and only more padding may
      // follow it, so "Zg=a" is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = value(c)) < 0) {
        return std::nullopt;
      }
    }
    uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return out;
}

std::string BrokerageCodec::UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // Two hex digits are certain here, so stoi cannot throw; a lone % as in "100%" is copied as
      // it stands.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> BrokerageCodec::DecodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  while (pos < body.size()) {
    // Pieces are cut before decoding, so %26 or %3D inside a value does not split it. Only the
    // first "=" counts: "a=b=c" gives "a" and "b=c".
    size_t amp = body.find('&', pos);
    std::string piece = body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    pos = amp == std::string::npos ? body.size() : amp + 1;
    if (piece.empty()) continue;
    size_t eq = piece.find('=');
    out.emplace_back(UrlDecode(piece.substr(0, eq)), eq == std::string::npos ? std::string() : UrlDecode(piece.substr(eq + 1)));
  }
  return out;
}

std::string BrokerageCodec::Gzip(const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // Asked after deflateInit2, since the bound depends on its settings; with this much room one
  // deflate call with Z_FINISH completes the stream.
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace sim
