// The RC4 stream cipher, written here because OpenSSL 3 keeps RC4 only in its legacy provider.
// CryptoAPI's RC4 keys and the trade-service body encryption run on it.
#pragma once

#include <cstddef>
#include <cstdint>

class Rc4 {
 public:
  Rc4() = default;
  Rc4(const uint8_t* key, size_t keyLength) { SetKey(key, keyLength); }
  ~Rc4() { Wipe(); }
  Rc4(const Rc4&) = default;
  Rc4& operator=(const Rc4&) = default;

  // Key schedule; keys of 1 to 256 bytes (a longer key uses its first 256 bytes, an empty key
  // leaves the identity permutation, which callers never ask for).
  void SetKey(const uint8_t* key, size_t keyLength);
  // XORs the key stream into data, in place; the stream continues across calls.
  void Process(uint8_t* data, size_t length);
  // Clears the state (keys are secrets).
  void Wipe();

 private:
  uint8_t s_[256] = {};
  uint8_t i_ = 0, j_ = 0;
};
