// The process-wide CryptoAPI wrapper of the request encoding: RC4 keys made from an MD5 of a key
// text, SHA-1 digests, and the derivation of key texts.
//
// The RC4 key of a key text is made once and kept (a few key texts serve every request): each
// use enciphers as one final message, which starts at the beginning of the key stream, under
// the lock of the kept keys, so calls from several threads never share a stream position.
// Operations return 0 on success or a failure code (the system error, or NTE_BAD_DATA for an
// empty key text or text).
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/crypto/wincrypt.h"

class CTradeServiceCrypto {
 public:
  CTradeServiceCrypto() = default;
  ~CTradeServiceCrypto();
  CTradeServiceCrypto(const CTradeServiceCrypto&) = delete;
  CTradeServiceCrypto& operator=(const CTradeServiceCrypto&) = delete;

  // A verify-only context of the RSA full provider in the machine key set; 0 or the error.
  DWORD Acquire();
  void ReleaseProvider();
  bool IsAcquired() const { return provider_ != 0; }

  // The 16-character key text derived from key (RC4 of itself, reversed, RC4 again, reversed,
  // middle 16 characters). Derived once per key and kept: the same few keys serve every request.
  DWORD DeriveKeyText(std::string_view key, std::string* out) const;
  // RC4 of text plus its terminating zero byte under the key of `key`, then Base64.
  DWORD EncryptToBase64(std::string_view key, std::string_view text, std::string* out) const;
  // As above without Base64; the bytes include the enciphered zero byte.
  DWORD EncryptBytes(std::string_view key, std::string_view text, std::vector<BYTE>* out) const;
  // Deciphers in place; the text is the bytes up to the first zero byte (all when none).
  DWORD DecryptBytes(std::string_view key, BYTE* bytes, int length, std::string* out) const;
  // Base64 of the SHA-1 digest of text's bytes.
  DWORD Sha1Base64(std::string_view text, std::string* out) const;

 private:
  DWORD MakeKey(std::string_view key, HCRYPTKEY* out) const;
  // The kept key of a key text, made on first use; call with keysLock_ held.
  DWORD KeptKey(std::string_view key, HCRYPTKEY* out) const;
  void DropKeptKeys() const;

  std::mutex lock_;  // guards the acquisition only
  HCRYPTPROV provider_ = 0;
  mutable std::mutex keysLock_;
  mutable std::unordered_map<std::string, HCRYPTKEY> keys_;
  mutable std::mutex derivedLock_;
  mutable std::unordered_map<std::string, std::string> derived_;  // key -> key text
};
