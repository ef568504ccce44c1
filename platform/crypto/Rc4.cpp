/*
 * Setting a key shuffles a 256-byte table, which processing keeps swapping as it draws key stream,
 * so the same call encrypts and decrypts from equal starting states.
 */
#include "platform/crypto/Rc4.h"

#include <openssl/crypto.h>

void Rc4::SetKey(const uint8_t* key, size_t keyLength) {
  if (keyLength > 256) keyLength = 256;
  for (int n = 0; n < 256; ++n) s_[n] = static_cast<uint8_t>(n);
  // With an empty key the modulo below would divide by zero.
  if (keyLength > 0) {
    uint8_t j = 0;
    for (int n = 0; n < 256; ++n) {
      j = static_cast<uint8_t>(j + s_[n] + key[n % keyLength]);
      uint8_t t = s_[n];
      s_[n] = s_[j];
      s_[j] = t;
    }
  }
  i_ = 0;
  j_ = 0;
}

void Rc4::Process(uint8_t* data, size_t length) {
  uint8_t i = i_, j = j_;
  for (size_t n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    uint8_t si = s_[i];
    j = static_cast<uint8_t>(j + si);
    uint8_t sj = s_[j];
    s_[i] = sj;
    s_[j] = si;
    // The sum is an int; the cast wraps it into the table, so 200 + 100 reads entry 44.
    data[n] ^= s_[static_cast<uint8_t>(si + sj)];
  }
  i_ = i;
  j_ = j;
}

void Rc4::Wipe() {
  // A plain memset just before destruction could be optimised away.
  OPENSSL_cleanse(s_, sizeof s_);
  i_ = j_ = 0;
}
