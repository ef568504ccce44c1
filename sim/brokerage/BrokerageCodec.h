// The brokerage side of the trade-service encoding, written for the double on its own (it shares
// no code with the client library, so a mistake made on both sides still shows): request tokens,
// the enciphered password field, the key-text derivation and the "M1" body cipher, form decoding,
// Base64 and gzip.
//
// The cipher: a key text's RC4 key is MD5 of its bytes cut to 5 bytes and filled with 11 zero
// bytes; every message starts a fresh key stream. The derivation of a key text K:
// A = Base64(RC4(K, K + NUL)) reversed, B = Base64(RC4(K, A + NUL)) reversed, then the 16
// characters of B from (len(B) - 16) / 2 (from 0 when B is shorter).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/brokerage/BrokerageKeys.h"

namespace sim {

class BrokerageCodec {
 public:
  explicit BrokerageCodec(const BrokerageKeys& keys) : keys_(keys) {}

  // Base64 of RC4(key of keyText, text + NUL).
  std::string EncryptToBase64(const std::string& keyText, const std::string& text) const;
  // The inverse; nullopt when the text is not Base64. The result ends at the first NUL.
  std::optional<std::string> DecryptFromBase64(const std::string& keyText, const std::string& b64) const;
  std::string DeriveKeyText(const std::string& keyText) const;

  // The key text of an "M1" body or answer: pass-phrase line N mod 32 of date D (yyyymmdd).
  std::string BodyKeyText(int date, int number) const;
  // The encrypted bytes of text + NUL, and back (the text ends at the first NUL).
  std::string EncryptBody(const std::string& text, int date, int number) const;
  std::string DecryptBody(const std::string& bytes, int date, int number) const;
  // The key number of a moment: minute + second (0 to 118); the date: yyyymmdd.
  static int KeyNumber(int minute, int second) { return minute + second; }
  // "D-N" of an X-Zoph-EncKey header; false without "-" or with a negative part (a part that
  // is not a number counts as 0, as the client reads it).
  static bool ParseEncKey(const std::string& header, int* date, int* number);

  // t1 as the brokerage expects it: the first 16 characters of Base64(SHA-1(u0 + t0 + salt)).
  std::string ExpectedT1(const std::string& u0, const std::string& t0) const;
  // The password carried in u4 (field prefix + field key); nullopt when it does not decipher.
  std::optional<std::string> DecipherField(const std::string& prefix, const std::string& u4) const;
  std::string EncipherField(const std::string& prefix, const std::string& text) const;

  static std::string Base64Encode(const std::string& bytes);
  static std::optional<std::string> Base64Decode(const std::string& text);
  // application/x-www-form-urlencoded: pairs in order, "+" and %XX decoded.
  static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);
  static std::string UrlDecode(const std::string& text);
  static std::string Gzip(const std::string& bytes);

 private:
  const BrokerageKeys& keys_;
};

}  // namespace sim
