// The rounds run on SHA-256 states keyed once with the inner and outer pads and copied as plain
// structures, each round two compressions: OpenSSL's own PKCS5_PBKDF2_HMAC goes through its EVP
// layer every round (a context copy, a provider call, a clear and a free each), three times the
// work for the same bytes. A round's message is always one 32-byte digest after a keyed block,
// so its last block (the digest, the padding and the length) is laid out once and each round is
// the bare compression of that block; the padding and length bookkeeping of SHA256_Final would
// otherwise cost as much again. The low-level SHA-256 calls are deprecated in OpenSSL 3 in
// favour of EVP, which is exactly the cost avoided here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "sim/login/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>
#include <initializer_list>

namespace sim {

namespace {

// A state's chaining words as the digest's bytes (big-endian), into the front of a block.
void PutDigest(const SHA256_CTX& c, unsigned char* out) {
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<unsigned char>(c.h[i] >> 24);
    out[4 * i + 1] = static_cast<unsigned char>(c.h[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(c.h[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(c.h[i]);
  }
}

}  // namespace

bool Pbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen, int iterations,
                      unsigned char* out, size_t outLen) {
  if (iterations < 1 || outLen == 0 || outLen > (size_t{SHA256_DIGEST_LENGTH} << 20) || (!password && passwordLen) ||
      (!salt && saltLen))
    return false;
  unsigned char key[SHA256_CBLOCK] = {};
  if (passwordLen > SHA256_CBLOCK) SHA256(static_cast<const unsigned char*>(password), passwordLen, key);
  else if (passwordLen > 0) std::memcpy(key, password, passwordLen);
  unsigned char pad[SHA256_CBLOCK];
  SHA256_CTX inner, outer, c;
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, sizeof pad);
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, sizeof pad);
  unsigned char u[SHA256_DIGEST_LENGTH], t[SHA256_DIGEST_LENGTH];
  // The last block of a round's inner and outer hash: a digest, the 0x80 after it, zeros, and
  // the message's length in bits (a keyed block and a digest, 96 bytes) at the end.
  unsigned char innerBlock[SHA256_CBLOCK] = {}, outerBlock[SHA256_CBLOCK] = {};
  constexpr unsigned kRoundBits = (SHA256_CBLOCK + SHA256_DIGEST_LENGTH) * 8;
  for (unsigned char* b : {innerBlock, outerBlock}) {
    b[SHA256_DIGEST_LENGTH] = 0x80;
    b[SHA256_CBLOCK - 2] = static_cast<unsigned char>(kRoundBits >> 8);
    b[SHA256_CBLOCK - 1] = static_cast<unsigned char>(kRoundBits & 0xffu);
  }
  for (size_t block = 1, done = 0; done < outLen; ++block) {
    const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                    static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
    c = inner;
    if (saltLen > 0) SHA256_Update(&c, salt, saltLen);
    SHA256_Update(&c, index, sizeof index);
    SHA256_Final(u, &c);
    c = outer;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    std::memcpy(t, u, sizeof t);
    std::memcpy(innerBlock, u, sizeof u);
    for (int k = 1; k < iterations; ++k) {
      c = inner;
      SHA256_Transform(&c, innerBlock);
      PutDigest(c, outerBlock);
      c = outer;
      SHA256_Transform(&c, outerBlock);
      PutDigest(c, innerBlock);
      for (size_t i = 0; i < sizeof t; ++i) t[i] ^= innerBlock[i];
    }
    const size_t n = outLen - done < sizeof t ? outLen - done : sizeof t;
    std::memcpy(out + done, t, n);
    done += n;
  }
  // The keyed states and the last rounds are the password's stand-ins: none stays in memory.
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  OPENSSL_cleanse(innerBlock, sizeof innerBlock);
  OPENSSL_cleanse(outerBlock, sizeof outerBlock);
  return true;
}

std::string HexText(const void* bytes, size_t n) {
  static const char* d = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += d[p[i] >> 4];
    out += d[p[i] & 15];
  }
  return out;
}

}  // namespace sim
